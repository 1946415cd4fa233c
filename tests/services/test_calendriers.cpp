// The calendar service on a local root with real transactions and the real
// period service: a creation with its three standard periods (weeks,
// orders, colours), the refusals of a creation, the copies (names with the
// copy suffix then a number, the source's periods), the change of the
// default calendar (the refusal answered, the administrator rule, a base
// without default calendar), the whole-record change keeping the ident and
// the default mark, the owner, the deletions (a calendar followed by a
// class refused with its periods kept, the default calendar refused), the
// rights, and the registration of the article numbers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/ListesReference.h"
#include "model/Periodes.h"
#include "model/Ressources.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceCalendrier.h"
#include "services/ServicePeriode.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_calendriers {

using essai_services::Refus;
using essai_services::Semaines;
using TDroit = TServiceCalendrier::TypeDroitCalendrier;

// Answers the two right checks from state held by the fixture, so a test can grant or refuse a
// right between two calls on the same service. Both pointers are followed without a null check and
// must be set before the first call that asks for a right.
class TServiceCalendrierEssai : public TServiceCalendrier {
 public:
  using TServiceCalendrier::TServiceCalendrier;
  std::set<TDroit>* Refuses = nullptr;
  bool* Administrateur = nullptr;

 protected:
  // A right is held unless it is listed, so an empty set grants them all.
  bool PossedeDroit(TDroit d) override { return !Refuses->count(d); }
  bool AdministreServeurCourant() override { return *Administrateur; }
};

class Calendriers : public essai_services::RacineDesServices {
 protected:
  // The list of proxies is attached to the root before the services are made. The pointers are
  // then filled in at once, ahead of any call made by a test.
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    auto* s = Service<TServiceCalendrierEssai>();
    s->Refuses = &Refuses;
    s->Administrateur = &Administrateur;
    Service<TServicePeriode>();
    S = Liste.GetService<IServiceCalendrier>();
    ASSERT_TRUE(S);
  }
  // The interface is released and the root's link to the list cut before the base class takes down
  // what they refer to.
  void TearDown() override {
    S = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  // A calendar written straight into the table, with periods of one week
  // each (week w, order i + 1, colour 0x10 + i).
  uint32_t Calendrier(const std::string& libelle, bool parDefaut, const std::vector<std::string>& periodes = {}) {
    // Writing to the table bypasses the service: no right is checked and no standard period is
    // added, so the calendar has exactly the periods named by the caller.
    TypeCalendrier c;
    Racine->XiCalendrier()->InitialiserArticle(c);
    c.Libelle = libelle;
    c.EstParDefaut = parDefaut;
    // The number given by the table is needed before the loop, since each period refers to its
    // calendar by it.
    const uint32_t n = Racine->XiCalendrier()->Creer(c);
    for (size_t i = 0; i < periodes.size(); ++i) {
      TypePeriode p;
      Racine->XiPeriode()->InitialiserArticle(p);
      p.Libelle = periodes[i];
      p.NumeroCalendrier = n;
      // Week, order and colour all vary with i, so periods swapped or mixed up by a copy would
      // show. For {"P1", "P2"}, P1 gets week 40, order 1, colour 0x10, and P2 gets week 41, order
      // 2, colour 0x11.
      p.Domaine = Semaines({static_cast<int>(40 + i)});
      p.Ordre = static_cast<uint32_t>(i + 1);
      p.Couleur = static_cast<TColor>(0x10 + i);
      Racine->XiPeriode()->Creer(p);
    }
    return n;
  }
  // Gives null once the calendar is deleted, which the deletion test relies on. The tests call it
  // again after each change instead of keeping the pointer.
  const TypeCalendrier* C(uint32_t n) { return Racine->XiCalendrier()->Donnees(n); }
  // "libelle:weeks:order:colour" of each period of the calendar, by order.
  std::vector<std::string> Periodes(uint32_t calendrier) {
    std::vector<std::string> r;
    for (uint32_t n : Racine->XiPeriode()->GetPeriodesDuCalendrier(calendrier)) {
      const TypePeriode* p = Racine->XiPeriode()->Donnees(n);
      std::string semaines;
      // Weeks 0 to 63 are probed in ascending order and each is followed by a comma, the same form
      // as Plage. The period P1 above reads "P1:40,:1:000010".
      for (int w = 0; w < 64; ++w)
        if (p->Domaine.Contient(w)) semaines += std::to_string(w) + ",";
      char couleur[16];
      std::snprintf(couleur, sizeof couleur, "%06X", static_cast<unsigned>(p->Couleur));
      r.push_back(p->Libelle + ":" + semaines + ":" + std::to_string(p->Ordre) + ":" + couleur);
    }
    return r;
  }
  uint32_t CalendrierNomme(const std::string& libelle) {
    for (uint32_t n : Racine->XiCalendrier()->GetNumerosArticles())
      if (C(n)->Libelle == libelle) return n;
    return 0;
  }

  Intf<IServiceCalendrier> S;
  // Read by the service through its pointer at each check, so an insertion or a clear takes effect
  // on the next call.
  std::set<TDroit> Refuses;
  bool Administrateur = true;
};

// Both bounds are included: Plage(1, 3) gives "1,2,3,". The trailing comma lets two ranges be
// joined by plain concatenation, as the full-year period needs.
std::string Plage(int debut, int fin) {
  std::string s;
  for (int w = debut; w <= fin; ++w) s += std::to_string(w) + ",";
  return s;
}

TEST_F(Calendriers, CreationAvecLesTroisPeriodesStandard) {
  uint32_t n = 0;
  // Model 0 stands for no model.
  S->Creer("Licence", 0, false, n);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(C(n)->Libelle, "Licence");
  EXPECT_FALSE(C(n)->EstParDefaut);
  // Compares labels, weeks, orders and colours at once. The full year is the union of the two
  // semesters, so weeks 16 to 18 belong to none of the three periods.
  EXPECT_EQ(Periodes(n), (std::vector<std::string>{
                             "Semestre 1:" + Plage(1, 15) + ":1:B5F3B5",
                             "Semestre 2:" + Plage(19, 33) + ":2:FFCC99",
                             "Année complète:" + Plage(1, 15) + Plage(19, 33) + ":3:FFFF99",
                         }));
  // From a model: its other fields, the label and mark given.
  const uint32_t proprietaire = C(n)->Proprietaire;
  uint32_t m = 0;
  // The mark can be given here because the first calendar was created without it; a second default
  // would be refused. The ident must be a new one, not the model's.
  S->Creer("Master", n, true, m);
  EXPECT_EQ(C(m)->Libelle, "Master");
  EXPECT_TRUE(C(m)->EstParDefaut);
  EXPECT_EQ(C(m)->Proprietaire, proprietaire);
  EXPECT_NE(C(m)->Ident, C(n)->Ident);
  EXPECT_EQ(Periodes(m).size(), 3u);
}

TEST_F(Calendriers, CreationRefusee) {
  // This marked calendar is what makes the "second défaut" case fail. It is written without
  // periods, so the period table must still be empty after each case.
  Calendrier("Défaut", true);
  const size_t avant = Racine->XiCalendrier()->GetNumerosArticles().size();
  // Refuse counts only when AvecRefus is true. The message "?" accepts any refusal that has a
  // text, without fixing its wording.
  const struct {
    const char* Nom;
    std::string Libelle;
    uint32_t Modele;
    bool ParDefaut;
    TDroit Refuse;
    bool AvecRefus;
    std::string Message;
  } cas[] = {
      {"droit", "A", 0, false, TDroit::Creation, true, "Droits insuffisants"},
      {"libellé vide", "", 0, false, TDroit::Creation, false, "Contexte d'appel incorrect"},
      {"second défaut", "B", 0, true, TDroit::Creation, false,
       TResultatBaseModificationElementImpossible().GetMessage()},
      {"modèle absent", "C", 999, false, TDroit::Creation, false, "?"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    Refuses.clear();
    if (c.AvecRefus) Refuses.insert(c.Refuse);
    uint32_t n = 77;
    const std::string refus = Refus([&] { S->Creer(c.Libelle, c.Modele, c.ParDefaut, n); });
    if (c.Message == "?")
      EXPECT_NE(refus, "");
    else
      EXPECT_EQ(refus, c.Message);
    // Counting both tables also catches a creation that fails halfway and leaves a calendar or
    // some of its periods behind.
    EXPECT_EQ(Racine->XiCalendrier()->GetNumerosArticles().size(), avant);
    EXPECT_TRUE(Racine->XiPeriode()->GetNumerosArticles().empty());
  }
}

// A copy holds the source's periods, not the standard ones; a second copy
// of the same calendar takes the next name.
TEST_F(Calendriers, DuplicationNommeeAvecLesPeriodesDeLaSource) {
  // Two periods, where the standard set has three, so a copy given the standard set could not pass
  // for a true one.
  const uint32_t source = Calendrier("Cal", false, {"P1", "P2"});
  TCardinalDynArray copies;
  const uint32_t tableau[] = {source};
  EXPECT_EQ(S->DupliquerTableau(tableau, copies, OOT_AnnulerSiErreur), nullptr);
  ASSERT_EQ(copies.size(), 1u);
  const std::string premier = C(copies[0])->Libelle;
  EXPECT_NE(premier, "Cal");
  // A search from the end limited to position 0 is a prefix test: the copy's name must begin with
  // the source's.
  EXPECT_EQ(premier.rfind("Cal", 0), 0u);
  // The period labels are part of the comparison, so they are copied without a suffix; only the
  // calendar's name changes.
  EXPECT_EQ(Periodes(copies[0]), Periodes(source));

  TCardinalDynArray secondes;
  S->DupliquerTableau(tableau, secondes, OOT_ContinuerSiErreur);
  ASSERT_EQ(secondes.size(), 1u);
  const std::string second = C(secondes[0])->Libelle;
  EXPECT_NE(second, premier);
  EXPECT_NE(second.find("(2)"), std::string::npos) << second;
  EXPECT_EQ(Periodes(secondes[0]), Periodes(source));

  // Copies answered in ascending order, those made before a failure
  // included; the failing one leaves nothing.
  const size_t calendriers = Racine->XiCalendrier()->GetNumerosArticles().size();
  // The absent number comes second, so one copy is already made when the failure occurs. The
  // failure is reported even with the option to continue, yet the first copy stays and its number
  // is answered.
  const uint32_t avecAbsent[] = {source, 999};
  TCardinalDynArray faites;
  EXPECT_NE(Refus([&] { S->DupliquerTableau(avecAbsent, faites, OOT_ContinuerSiErreur); }), "");
  ASSERT_EQ(faites.size(), 1u);
  EXPECT_EQ(Racine->XiCalendrier()->GetNumerosArticles().size(), calendriers + 1);
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Calendriers, ChangementDuCalendrierParDefaut) {
  const uint32_t a = Calendrier("A", true), b = Calendrier("B", false);
  // The default given again: answered, not raised, nothing changed.
  Intf<IResultat> r = S->ModifierParDefaut(a);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), "Pour modifier le calendrier par défaut, vous devez désigner le nouveau.");
  // The refusal is an error result handed back to the caller, while the missing rights below are
  // caught through Refus.
  EXPECT_TRUE(r->EstErreur());
  EXPECT_TRUE(C(a)->EstParDefaut);

  // The two conditions are tested one at a time, each with the other satisfied: first no
  // administrator with every right granted, then an administrator without the modification right.
  Administrateur = false;
  EXPECT_EQ(Refus([&] { S->ModifierParDefaut(b); }), "Droits insuffisants");
  Administrateur = true;
  Refuses.insert(TDroit::Modification);
  EXPECT_EQ(Refus([&] { S->ModifierParDefaut(b); }), "Droits insuffisants");
  Refuses.clear();
  EXPECT_TRUE(C(a)->EstParDefaut);
  EXPECT_FALSE(C(b)->EstParDefaut);

  // A null result means success. The mark must leave the old calendar as well as reach the new
  // one.
  EXPECT_EQ(S->ModifierParDefaut(b), nullptr);
  EXPECT_FALSE(C(a)->EstParDefaut);
  EXPECT_TRUE(C(b)->EstParDefaut);
}

// A base without default calendar: the calendar given is marked.
TEST_F(Calendriers, SansCalendrierParDefautLeCalendrierDonneEstMarque) {
  const uint32_t a = Calendrier("A", false), b = Calendrier("B", false);
  EXPECT_EQ(S->ModifierParDefaut(b), nullptr);
  EXPECT_TRUE(C(b)->EstParDefaut);
  EXPECT_FALSE(C(a)->EstParDefaut);
  // The table's own search for the default must agree with the mark on the record.
  EXPECT_EQ(Racine->XiCalendrier()->GetCalendrierParDefaut(), b);
}

TEST_F(Calendriers, ModificationsDuCalendrier) {
  const uint32_t a = Calendrier("A", true);
  const uint32_t ident = C(a)->Ident;
  TypeCalendrier nouveau;
  // This ident and the false mark below are there to be ignored: the record must keep its own
  // ident and stay the default, while the new label is taken.
  nouveau.Ident = ident + 50;
  nouveau.Libelle = "Renommé";
  nouveau.EstParDefaut = false;
  nouveau.Proprietaire = C(a)->Proprietaire;
  S->Modifier(a, nouveau);
  EXPECT_EQ(C(a)->Libelle, "Renommé");
  EXPECT_EQ(C(a)->Ident, ident);
  EXPECT_TRUE(C(a)->EstParDefaut);

  S->ModifierLibelle(a, "Encore");
  EXPECT_EQ(C(a)->Libelle, "Encore");
  Refuses.insert(TDroit::Modification);
  EXPECT_EQ(Refus([&] { S->ModifierLibelle(a, "Non"); }), "Droits insuffisants");
  // The record still carries "Renommé", so a change let through by mistake would show in the label
  // checked next.
  EXPECT_EQ(Refus([&] { S->Modifier(a, nouveau); }), "Droits insuffisants");
  EXPECT_EQ(C(a)->Libelle, "Encore");
  // The owner array records the refusal of each element.
  const uint32_t tableau[] = {a};
  Intf<IResultat> r = S->ModifierProprietaireTableau(tableau, 0, OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  Refuses.clear();
  // Owner 0 leaves the calendar without an owner, and success is again a null result.
  EXPECT_EQ(S->ModifierProprietaireTableau(tableau, 0, OOT_ContinuerSiErreur), nullptr);
  EXPECT_EQ(C(a)->Proprietaire, 0u);
}

TEST_F(Calendriers, SuppressionsRefuseesEtPermises) {
  const uint32_t defaut = Calendrier("Défaut", true, {"D1"});
  const uint32_t suivi = Calendrier("Suivi", false, {"S1", "S2"});
  const uint32_t libre = Calendrier("Libre", false, {"L1"});
  TypeRessource r;
  Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Classe);
  r.Nom = "L1 Info";
  r.Code = "L1I";
  // This reference from a class is what makes the calendar count as in use and blocks its
  // deletion.
  r.NumeroCalendrier = suivi;
  Racine->XiRessource()->Creer(r);

  // Taken before the attempt, so that periods deleted ahead of the refusal and not restored would
  // be noticed.
  const std::vector<std::string> periodesSuivi = Periodes(suivi);
  EXPECT_EQ(Refus([&] { S->Supprimer(suivi); }), "L'élement est déjà affecté");
  EXPECT_TRUE(C(suivi));
  EXPECT_EQ(Periodes(suivi), periodesSuivi);
  EXPECT_EQ(Refus([&] { S->Supprimer(defaut); }), "Le traitement n'est pas autorisé sur un article par défaut");
  EXPECT_TRUE(C(defaut));
  EXPECT_EQ(Periodes(defaut).size(), 1u);
  EXPECT_NE(Refus([&] { S->Supprimer(0); }), "");
  Refuses.insert(TDroit::Suppression);
  EXPECT_EQ(Refus([&] { S->Supprimer(libre); }), "Droits insuffisants");
  const uint32_t tableau[] = {libre};
  // Here the missing right refuses the whole call, even with the option to continue, whereas the
  // owner array records it on each element.
  EXPECT_EQ(Refus([&] { S->SupprimerTableau(tableau, OOT_ContinuerSiErreur); }), "Droits insuffisants");
  EXPECT_TRUE(C(libre));
  Refuses.clear();
  EXPECT_FALSE(TransactionOuverte());

  // The array: the free one goes with its periods, the others are recorded.
  const uint32_t trois[] = {suivi, libre, defaut};
  Intf<IResultat> res = S->SupprimerTableau(trois, OOT_ContinuerSiErreur);
  Intf<IResultatOperationTableau> t;
  ASSERT_TRUE(res && Supports(res, t));
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{suivi, defaut}));
  EXPECT_FALSE(C(libre));
  EXPECT_TRUE(Periodes(libre).empty());
  EXPECT_EQ(Periodes(suivi), periodesSuivi);
}

TEST_F(Calendriers, NumerosDeclares) {
  TXiClientServeur_* calendriers = Racine->XiCalendrier();
  TXiClientServeur_* copies = Racine->XiCopieUtilisateur();
  // Each row gives an operation, a parameter, the table its numbers belong to and the parameter's
  // place counted from 0: in Creer the model is at 1 and the created number at 3. Owners are
  // numbers of user copies, not of calendars.
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroModele", calendriers, 1},
      {"Creer", "ANumeroCree", calendriers, 3},
      {"DupliquerTableau", "ATableauCalendrier.Elements", calendriers, 0},
      {"DupliquerTableau", "ATableauCalendrierDupliques.Elements", calendriers, 1},
      {"Modifier", "ANumeroCalendrier", calendriers, 0},
      {"ModifierLibelle", "ANumeroCalendrier", calendriers, 0},
      {"ModifierParDefaut", "ANumeroCalendrier", calendriers, 0},
      {"ModifierProprietaire", "ANumeroCalendrier", calendriers, 0},
      {"ModifierProprietaire", "ANumeroProprietaire", copies, 1},
      {"ModifierProprietaireTableau", "ATableauCalendriers.Elements", calendriers, 0},
      {"ModifierProprietaireTableau", "ANumeroProprietaire", copies, 1},
      {"Supprimer", "ANumeroCalendrier", calendriers, 0},
      {"SupprimerTableau", "ATableauCalendriers.Elements", calendriers, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceCalendrier::IID, attendus);
}

}  // namespace kc::essai_calendriers
