// The subject-link service on a local root with real transactions: the
// rights of label creation and of the copy of an element's links, choice
// labels reused (case ignored) or refused where a containing curriculum uses
// the text (exactly), the quota in its four cases, labels deleted with their
// last link, the copy of optional links sharing one label, renaming a label
// to its own text, the failures SupprimerMatieresPourTableau counts, the
// subject service's deletion reaching this service, and the registration of
// the article numbers (by genre for the elements).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/Cursus.h"
#include "model/MatieresPonderations.h"
#include "model/Ressources.h"
#include "model/services/Famille_idl.h"
#include "model/services/JoursFeries_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceMatiere.h"
#include "services/ServiceMatiereCursus.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/CursusEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_matieres_cursus {

using GA = TypeGenreApport;
using NA = TypeNatureApport;
using VN = std::vector<uint32_t>;

// The link service with its answer about rights handed to the test. A function is used rather than
// a set of refused rights because one test needs an answer that changes while an operation is
// running.
class TServiceMatiereCursusEssai : public TServiceMatiereCursus {
 public:
  using TServiceMatiereCursus::TServiceMatiereCursus;
  // Null: every right held.
  std::function<bool(TypeDroitMatiereCursus)>* Droit = nullptr;

 protected:
  // Two ways to hold each right: no pointer at all, or a pointer to a function not yet given. The
  // second is the fixture's normal state, and calling an empty std::function would throw.
  bool PossedeDroit(TypeDroitMatiereCursus d) override { return !Droit || !*Droit || (*Droit)(d); }
};

// The subject service with every right.
class TServiceMatiereSansRefus : public TServiceMatiere {
 public:
  using TServiceMatiere::TServiceMatiere;

 protected:
  // Used in the one test where a subject is deleted; rights of the subject service have their own
  // tests and would only be in the way here.
  bool PossedeDroit(TypeDroitMatiere) override { return true; }
};

// The message of what `appel` raises ("" when it raises nothing).
template <class F>
std::string Refus(F&& appel) {
  // Only the library's Exception and what derives from it is turned into a text. Anything else
  // goes through and fails the test, so an unexpected kind of error is not mistaken for a refusal.
  try {
    appel();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// The number of failures in an array result, or -1 when there is no such result. Expecting 0
// therefore also requires an answer, which is why calls expected to succeed pass
// OOT_ContinuerSiErreurRetourSucces.
int32_t Echecs(const Intf<IResultat>& r) {
  Intf<IResultatOperationTableau> t;
  return r && Supports(r, t) && t ? t->GetNbEchecs() : -1;
}

// Fixture with the real link service on a real root. Helpers write the curricula, modules,
// subjects, labels and links directly, so a test can build states without going through the rules
// it is about to check, then call S and read the tables back.
class MatieresCursus : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    // The service receives the address of the fixture's member, so a later assignment to Droit,
    // even between two calls, takes effect at the next question.
    Service<TServiceMatiereCursusEssai>()->Droit = &Droit;
    S = Liste.GetService<IServiceMatiereCursus>();
  }
  void TearDown() override {
    // The interface goes first and the root then stops naming the list, both before the base
    // fixture takes them down.
    S = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  // The right refused alone.
  void Refuser(TypeDroitMatiereCursus refuse) {
    // The value is captured by copy because the function outlives this call. A new call replaces
    // the previous one: after two calls in a row, only the last right is refused.
    Droit = [refuse](TypeDroitMatiereCursus d) { return d != refuse; };
  }

  uint32_t Cursus(const std::string& libelle) { return essai_services::NouveauCursus(*Racine, libelle); }
  uint32_t Module(const std::string& libelle) { return essai_services::NouveauModule(*Racine, libelle); }
  void Contenir(uint32_t cursus, uint32_t module) { essai_services::ContenirModule(*Racine, cursus, module); }
  uint32_t Matiere(const std::string& code) { return essai_services::NouvelleMatiere(*Racine, code); }
  uint32_t Type(const std::string& nom) {
    // A type of course, such as "CM", is the second key of a quota: a link has at most one
    // contribution looked up for each type in these tests.
    TypeTypologieCours t;
    Racine->XiTypologieCours()->InitialiserArticle(t);
    t.Nom = nom;
    return Racine->XiTypologieCours()->Creer(t);
  }
  // A label record made directly.
  uint32_t Libelle(const std::string& texte) { return essai_services::NouveauLibelleCursus(*Racine, texte); }
  // A link made directly.
  uint32_t Lien(GA genre, uint32_t element, uint32_t matiere, NA nature = NA::NA_Obligatoire, uint32_t libelle = 0) {
    // By default an obligatory link without label; a choice needs both NA_AuChoix and a label
    // number. As the service is not involved, no text is searched or compared, so two labels with
    // the same text can be set up at will.
    TypeMatiereCursus l;
    Racine->XiMatiereCursus()->InitialiserArticle(l);
    l.NumeroMatiere = matiere;
    l.GenreApport = genre;
    l.NumeroElement = element;
    l.Nature = nature;
    l.NumeroLibelle = libelle;
    return Racine->XiMatiereCursus()->Creer(l);
  }
  const TypeMatiereCursus& LienLu(uint32_t n) {
    const TypeMatiereCursus* l = Racine->XiMatiereCursus()->Donnees(n);
    // Raises with the number instead of dereferencing null, so a test that reads a missing link
    // fails with a clear message.
    if (!l) throw Exception("pas de lien " + std::to_string(n));
    return *l;
  }
  std::string TexteLibelle(uint32_t n) {
    // A missing label gives a text of its own, so a comparison fails and shows "(aucun)" instead
    // of crashing.
    const TypeLibelleMatiereCursus* l = Racine->XiLibelleMatiereCursus()->Donnees(n);
    return l ? l->Libelle : "(aucun)";
  }
  uint32_t NombreLibelles() { return Racine->XiLibelleMatiereCursus()->GetNbArticles(); }
  uint32_t NombreLiens() { return Racine->XiMatiereCursus()->GetNbArticles(); }
  VN LiensDe(GA genre, uint32_t element) {
    // Sorted by number so that a whole list can be compared with an expected one, whatever order
    // the table returns.
    VN v = Racine->XiMatiereCursus()->GetMatieresCursusDeElement(element, genre);
    std::sort(v.begin(), v.end());
    return v;
  }

  // Empty until a test sets it, which the service takes as holding all rights.
  std::function<bool(TypeDroitMatiereCursus)> Droit;
  Intf<IServiceMatiereCursus> S;
};

// --- rights

TEST_F(MatieresCursus, CreerLibelleDemandeLeDroitDeModifierLesCursus) {
  const uint32_t avant = NombreLibelles();
  // A starting value other than 0, so that the 0 expected after the refusal has to come from the
  // service.
  uint32_t cree = 7;
  Refuser(TypeDroitMatiereCursus::ModifierCursus);
  EXPECT_EQ(Refus([&] { S->CreerLibelle("Sport", cree); }), "Droits insuffisants");
  EXPECT_EQ(cree, 0u);
  EXPECT_EQ(NombreLibelles(), avant);
  // The right to create curricula is not the one asked.
  Refuser(TypeDroitMatiereCursus::CreerCursus);
  // Works although the right to create curricula is still refused, so the two rights are not
  // confused.
  S->CreerLibelle("Sport", cree);
  EXPECT_EQ(TexteLibelle(cree), "Sport");
  // The empty text is refused too, with a message that speaks of an existing article. The count
  // just after shows that "Sport" is the one label added by the three calls.
  EXPECT_EQ(Refus([&] { S->CreerLibelle("", cree); }), "Cet article existe déjà");
  EXPECT_EQ(NombreLibelles(), avant + 1);
}

TEST_F(MatieresCursus, CopieDesLiensDemandeLeDroitDeCreerLesCursus) {
  const uint32_t source = Module("Langues"), copie = Module("Langues - Copie");
  const uint32_t choix = Libelle("Langue vivante");
  // One link of each kind of risk for a copy: it is a choice and carries a label, so a copy made
  // despite the refusal would show as a link in the target module.
  Lien(GA::ApportModule, source, Matiere("ANG"), NA::NA_AuChoix, choix);
  Refuser(TypeDroitMatiereCursus::CreerCursus);
  EXPECT_EQ(Refus([&] { S->DupliquerLesMatieresDeLElementDuGenre(source, GA::ApportModule, copie); }),
            "Droits insuffisants");
  EXPECT_TRUE(LiensDe(GA::ApportModule, copie).empty());
  // The refused copy must not leave a transaction open, or the accepted copy below would run
  // inside it.
  EXPECT_FALSE(TransactionOuverte());
  // The duplications of curricula and modules hold it: the modification
  // right is not asked.
  Refuser(TypeDroitMatiereCursus::ModifierCursus);
  // Same source and same target as the refused call, with another right withheld: the difference
  // in outcome can come from the right alone.
  S->DupliquerLesMatieresDeLElementDuGenre(source, GA::ApportModule, copie);
  EXPECT_EQ(LiensDe(GA::ApportModule, copie).size(), 1u);
}

TEST_F(MatieresCursus, TableauDeMatieresVideRepondNulMaisDemandeLeDroit) {
  const uint32_t cursus = Cursus("Licence");
  const uint32_t elements[] = {cursus};
  // With no subject to add the answer is null, even under the option that otherwise returns a
  // result on success; a caller must be ready for that.
  EXPECT_EQ(S->AjouterMatieresPourElementsDuGenre({}, GA::ApportCursus, elements, NA::NA_AuChoix, "Sport",
                                                  OOT_ContinuerSiErreurRetourSucces),
            nullptr);
  // Counted after the first call, so it speaks for the refused call that follows.
  const uint32_t avant = NombreLibelles();
  Refuser(TypeDroitMatiereCursus::ModifierCursus);
  // An empty array does not shortcut the right: the refusal comes before the null answer seen
  // above.
  EXPECT_EQ(Refus([&] {
              S->AjouterMatieresPourElementsDuGenre({}, GA::ApportCursus, elements, NA::NA_AuChoix, "Sport",
                                                    OOT_ContinuerSiErreur);
            }),
            "Droits insuffisants");
  EXPECT_EQ(NombreLibelles(), avant);
}

// --- choice labels

TEST_F(MatieresCursus, MatieresAuChoixReutilisentLeLibelleDuCursusSansEgardALaCasse) {
  const uint32_t cursus = Cursus("Licence");
  const uint32_t choix = Libelle("Langue vivante");
  // The label record holds a text and names no curriculum; this link is what makes it one of the
  // curriculum's labels and so lets the service find it.
  Lien(GA::ApportCursus, cursus, Matiere("ANG"), NA::NA_AuChoix, choix);
  const uint32_t all = Matiere("ALL"), esp = Matiere("ESP");
  const uint32_t matieres[] = {all, esp}, elements[] = {cursus};
  const uint32_t avant = NombreLibelles();
  // The text differs from "Langue vivante" by case alone. The label found keeps its number and no
  // new one is created, which the unchanged count confirms.
  Intf<IResultat> r = S->AjouterMatieresPourElementsDuGenre(matieres, GA::ApportCursus, elements, NA::NA_AuChoix,
                                                            "LANGUE VIVANTE", OOT_ContinuerSiErreurRetourSucces);
  EXPECT_EQ(Echecs(r), 0);
  EXPECT_EQ(NombreLibelles(), avant);
  for (uint32_t m : {all, esp}) {
    // Looked up by element and subject, as the call returns no link numbers. Both new links must
    // carry the label that "ANG" already had.
    const uint32_t lien = Racine->XiMatiereCursus()->GetMatiereCursus(GA::ApportCursus, cursus, m);
    ASSERT_NE(lien, 0u);
    EXPECT_EQ(LienLu(lien).NumeroLibelle, choix);
    EXPECT_EQ(LienLu(lien).Nature, NA::NA_AuChoix);
  }
}

TEST_F(MatieresCursus, TexteDUnCursusContenantLeModuleRefuseToutLAppel) {
  const uint32_t cursus = Cursus("Licence"), module = Module("Tronc commun"), autre = Module("Options");
  Contenir(cursus, module);
  // The containing curriculum uses "Sport" for a choice of its own, which is what forbids the same
  // text in the module.
  Lien(GA::ApportCursus, cursus, Matiere("FOOT"), NA::NA_AuChoix, Libelle("Sport"));
  const uint32_t matieres[] = {Matiere("HAND"), Matiere("RUGBY")};
  // The order matters: the free module is treated first and the conflicting one second, so the
  // refusal falls in the middle of the work.
  const uint32_t elements[] = {autre, module};
  // Counted once the test's own records are in place, so the differences below come from the
  // service.
  const uint32_t libelles = NombreLibelles(), liens = NombreLiens();
  // The module in no curriculum comes first: its links and label, made
  // before the refusal, stay (no transaction surrounds the call).
  EXPECT_EQ(Refus([&] {
              S->AjouterMatieresPourElementsDuGenre(matieres, GA::ApportModule, elements, NA::NA_AuChoix, "Sport",
                                                    OOT_ContinuerSiErreur);
            }),
            "Le libellé existe déjà dans les cursus liés");
  // Two subjects in one module make two links; the second module adds none.
  EXPECT_EQ(NombreLiens(), liens + 2);  // those of the first module, made before the refusal
  // The module alone, to separate the refusal itself from what the first module left behind.
  const uint32_t seulModule[] = {module};
  EXPECT_EQ(Refus([&] {
              S->AjouterMatieresPourElementsDuGenre(matieres, GA::ApportModule, seulModule, NA::NA_AuChoix, "Sport",
                                                    OOT_ContinuerSiErreur);
            }),
            "Le libellé existe déjà dans les cursus liés");
  EXPECT_TRUE(LiensDe(GA::ApportModule, module).empty());
  // One label after two refused calls: the conflict is found before a label is created for the
  // module concerned.
  EXPECT_EQ(NombreLibelles(), libelles + 1);  // the first module's only
  // The curricula's texts are compared exactly: another case is another text.
  EXPECT_EQ(Echecs(S->AjouterMatieresPourElementsDuGenre(matieres, GA::ApportModule, seulModule, NA::NA_AuChoix,
                                                         "SPORT", OOT_ContinuerSiErreurRetourSucces)),
            0);
  // "SPORT" passes beside the curriculum's "Sport", while the search for a label to reuse within
  // an element ignores case. The two comparisons differ and must not be merged.
  EXPECT_EQ(LiensDe(GA::ApportModule, module).size(), 2u);
  // The text is stored as given, in capitals, and not aligned with the curriculum's.
  EXPECT_EQ(TexteLibelle(LienLu(LiensDe(GA::ApportModule, module).front()).NumeroLibelle), "SPORT");
}

TEST_F(MatieresCursus, RenommerUnLibelleEnSonPropreTexteReussitToujours) {
  const uint32_t cursus = Cursus("Licence"), module = Module("Tronc commun");
  Contenir(cursus, module);
  // The module has a label with the same text as one of the curriculum's, a state the service
  // itself would refuse to create, hence the direct writing.
  const uint32_t duModule = Libelle("Sport");
  Lien(GA::ApportModule, module, Matiere("FOOT"), NA::NA_AuChoix, duModule);
  // The same text is used by the curriculum under another label.
  Lien(GA::ApportCursus, cursus, Matiere("HAND"), NA::NA_AuChoix, Libelle("Sport"));
  // A second text used by the curriculum, kept for the rename that has to be refused.
  Lien(GA::ApportCursus, cursus, Matiere("PIANO"), NA::NA_AuChoix, Libelle("Musique"));
  const uint32_t libelles[] = {duModule};
  // The curriculum uses "Sport" too, so this would be refused like "Musique" below if the label's
  // own present text were not accepted first.
  EXPECT_EQ(Echecs(S->ModifierTableauLibelles(libelles, "Sport", GA::ApportModule, OOT_ContinuerSiErreurRetourSucces)),
            0);
  EXPECT_EQ(TexteLibelle(duModule), "Sport");
  // Another text that the curriculum uses is refused; a free one is taken.
  EXPECT_EQ(Echecs(S->ModifierTableauLibelles(libelles, "Musique", GA::ApportModule, OOT_ContinuerSiErreur)), 1);
  EXPECT_EQ(TexteLibelle(duModule), "Sport");
  EXPECT_EQ(Echecs(S->ModifierTableauLibelles(libelles, "Arts", GA::ApportModule, OOT_ContinuerSiErreurRetourSucces)),
            0);
  EXPECT_EQ(TexteLibelle(duModule), "Arts");
}

// --- quota

TEST_F(MatieresCursus, ModifierQuotiteDansSesQuatreCas) {
  const uint32_t cursus = Cursus("Licence");
  const uint32_t lien = Lien(GA::ApportCursus, cursus, Matiere("MATH"));
  const uint32_t cm = Type("CM");
  TXiApportCursus* apports = Racine->XiApportCursus();
  // Again a value that no step should leave: the first call creates nothing and must still set it
  // to 0.
  uint32_t cree = 99;
  // None and 0: nothing.
  S->ModifierQuotite(lien, cm, 0, cree);
  EXPECT_EQ(cree, 0u);
  EXPECT_EQ(apports->GetNbArticles(), 0u);
  // None: created.
  S->ModifierQuotite(lien, cm, 90, cree);
  // Kept aside because each further call writes to cree, and the next step has to show that the
  // number is the same.
  const uint32_t apport = cree;
  ASSERT_NE(apport, 0u);
  EXPECT_EQ(apports->GetApport(lien, cm), apport);
  EXPECT_EQ(apports->Donnees(apport)->QuotiteMatiere, 90);
  // Found: changed in place.
  S->ModifierQuotite(lien, cm, 120, cree);
  // The same number as before: the quota goes from 90 to 120 in the existing record, so what
  // refers to that contribution stays valid.
  EXPECT_EQ(cree, apport);
  EXPECT_EQ(apports->Donnees(apport)->QuotiteMatiere, 120);
  // Found and 0: removed with its customisations.
  TypeRessource promo;
  // A class attached to the curriculum, then a customisation that ties this attachment to the
  // contribution. It gives the removal something that depends on the contribution.
  Racine->XiRessource()->InitialiserRessource(promo, TypeGenreRessource::Classe);
  promo.Nom = "L1";
  TypeRessourceCursus rc{0, Racine->XiRessource()->Creer(promo), cursus, 0};
  TypePersonnalisationCursus p{0, Racine->XiRessourceCursus()->Creer(rc), apport};
  Racine->XiPersonnalisationCursus()->Creer(p);
  // A quota of 0 on an existing contribution removes it. The customisation names it by number and
  // has to go as well, or it would refer to a record that no longer exists.
  S->ModifierQuotite(lien, cm, 0, cree);
  EXPECT_EQ(cree, 0u);
  EXPECT_EQ(apports->GetApport(lien, cm), 0u);
  EXPECT_EQ(Racine->XiPersonnalisationCursus()->GetNbArticles(), 0u);
  EXPECT_FALSE(TransactionOuverte());
}

// --- deletion

TEST_F(MatieresCursus, LeDernierLienDUnLibelleEmporteLeLibelle) {
  const uint32_t cursus = Cursus("Licence");
  // One label shared by two links, so that the first deletion and the last can be told apart.
  const uint32_t choix = Libelle("Sport");
  const uint32_t foot = Lien(GA::ApportCursus, cursus, Matiere("FOOT"), NA::NA_AuChoix, choix);
  const uint32_t hand = Lien(GA::ApportCursus, cursus, Matiere("HAND"), NA::NA_AuChoix, choix);
  // The label is still carried by the other link and must stay, text included.
  S->Supprimer(foot);
  EXPECT_EQ(TexteLibelle(choix), "Sport");
  EXPECT_EQ(LiensDe(GA::ApportCursus, cursus), VN{hand});
  // Now no link carries the label, and it goes within the same call, without the caller asking.
  S->Supprimer(hand);
  EXPECT_FALSE(Racine->XiLibelleMatiereCursus()->ArticleExiste(choix));
  EXPECT_TRUE(LiensDe(GA::ApportCursus, cursus).empty());
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(MatieresCursus, SupprimerMatieresPourTableauCompteSesEchecs) {
  const uint32_t cursus = Cursus("Licence");
  // The first label has one link and the second has two. The difference lets the count tell links
  // from labels.
  const uint32_t sport = Libelle("Sport"), musique = Libelle("Musique");
  Lien(GA::ApportCursus, cursus, Matiere("FOOT"), NA::NA_AuChoix, sport);
  Lien(GA::ApportCursus, cursus, Matiere("PIANO"), NA::NA_AuChoix, musique);
  Lien(GA::ApportCursus, cursus, Matiere("CHANT"), NA::NA_AuChoix, musique);
  const uint32_t math = Lien(GA::ApportCursus, cursus, Matiere("MATH"));
  // No record has this number, nor the one after it, in the small tables built here.
  const uint32_t absent = 999;
  int32_t echecs = -1;

  // Only the links failed: their count.
  {
    // The valid link stands between two missing ones: two failures are counted and the middle link
    // is still deleted.
    const uint32_t liens[] = {absent, math, absent + 1};
    S->SupprimerMatieresPourTableau(liens, {}, echecs, OOT_ContinuerSiErreur);
    EXPECT_EQ(echecs, 2);
    EXPECT_FALSE(Racine->XiMatiereCursus()->ArticleExiste(math));
  }
  // A label fails (the right withdrawn once the first label is gone): the
  // links still carrying the labels that stayed are added.
  Droit = [this, sport](TypeDroitMatiereCursus) { return Racine->XiLibelleMatiereCursus()->ArticleExiste(sport); };
  {
    const uint32_t liens[] = {absent};
    // The order of the labels is part of the test. The right holds while the first label exists,
    // so the first is deleted, the second is then refused, and the last has no record.
    const uint32_t libelles[] = {sport, musique, absent};
    S->SupprimerMatieresPourTableau(liens, libelles, echecs, OOT_ContinuerSiErreur);
    // One for the missing link, two for the links of "PIANO" and "CHANT" that still carry
    // "Musique". The missing label adds nothing as no link carries it. Failed labels are thus
    // counted by their links, not one each.
    EXPECT_EQ(echecs, 1 + 2);
    EXPECT_FALSE(Racine->XiLibelleMatiereCursus()->ArticleExiste(sport));
    EXPECT_EQ(TexteLibelle(musique), "Musique");
  }
  EXPECT_FALSE(TransactionOuverte());
}

// --- duplication

TEST_F(MatieresCursus, TroisLiensAuChoixDUnLibelleGardentUnNouveauLibelleCommun) {
  const uint32_t source = Module("Langues"), copie = Module("Langues - Copie");
  const uint32_t choix = Libelle("Langue vivante");
  const uint32_t cm = Type("CM");
  const uint32_t obligatoire = Lien(GA::ApportModule, source, Matiere("FRA"));
  // Three choices under one label, beside the obligatory link above that has none.
  for (const char* code : {"ANG", "ALL", "ESP"}) Lien(GA::ApportModule, source, Matiere(code), NA::NA_AuChoix, choix);
  uint32_t apport = 0;
  // The quota goes on the obligatory link through the service, so the copy has a contribution to
  // carry over.
  S->ModifierQuotite(obligatoire, cm, 60, apport);

  S->DupliquerLesMatieresDeLElementDuGenre(source, GA::ApportModule, copie);
  const VN copies = LiensDe(GA::ApportModule, copie);
  ASSERT_EQ(copies.size(), 4u);
  // A set, so that three links with the same label leave one entry; a copy that made a label for
  // each link would leave three.
  std::set<uint32_t> libelles;
  for (uint32_t n : copies) {
    const TypeMatiereCursus& l = LienLu(n);
    if (l.Nature == NA::NA_AuChoix)
      libelles.insert(l.NumeroLibelle);
    else
      EXPECT_EQ(l.NumeroLibelle, 0u);
  }
  ASSERT_EQ(libelles.size(), 1u);
  const uint32_t nouveau = *libelles.begin();
  // The text is the same but the record is another. If the copy shared the source's label,
  // renaming it in one module would change the other.
  EXPECT_NE(nouveau, choix);
  EXPECT_EQ(TexteLibelle(nouveau), "Langue vivante");
  // Asked from the label's side as well: the three copies carry it and no other link does.
  EXPECT_EQ(Racine->XiMatiereCursus()->GetMatieresCursusDuLibelle(nouveau).size(), 3u);
  // The contribution goes with its link.
  const uint32_t copieObligatoire =
      Racine->XiMatiereCursus()->GetMatiereCursus(GA::ApportModule, copie, LienLu(obligatoire).NumeroMatiere);
  // Found from the copied link and the same type of course, so the contribution was copied with it
  // and not left on the source alone.
  const uint32_t apportCopie = Racine->XiApportCursus()->GetApport(copieObligatoire, cm);
  ASSERT_NE(apportCopie, 0u);
  EXPECT_EQ(Racine->XiApportCursus()->Donnees(apportCopie)->QuotiteMatiere, 60);
  // The source keeps its four links: they were copied, not moved.
  EXPECT_EQ(LiensDe(GA::ApportModule, source).size(), 4u);
}

// --- the subject service's deletion

TEST_F(MatieresCursus, LaSuppressionDUneMatiereEnleveSesLiensParCeService) {
  // Registers a real subject service, which the fixture does not provide. The two recorders below
  // stand for the services that it calls for any deletion; programmes and resources are left out
  // because the subject has none.
  Service<TServiceMatiereSansRefus>();
  essai_traitements::InscrireEnregistreur<IServiceIncompatibiliteMatieres>(Liste, Gardes);
  essai_traitements::InscrireEnregistreur<IServiceFamille>(Liste, Gardes);
  const uint32_t cursus = Cursus("Licence"), module = Module("Tronc commun");
  const uint32_t foot = Matiere("FOOT");
  // A label with a single link, which must disappear with it. Another label with the same text is
  // made below for "HAND", so a search by text rather than by number would be confused here.
  const uint32_t sport = Libelle("Sport");
  const uint32_t lien = Lien(GA::ApportCursus, cursus, foot, NA::NA_AuChoix, sport);
  Lien(GA::ApportModule, module, foot);
  const uint32_t hand = Lien(GA::ApportCursus, cursus, Matiere("HAND"), NA::NA_AuChoix, Libelle("Sport"));
  uint32_t apport = 0;
  // A contribution on the link, one level further down than the subject: it has to be removed
  // although the subject service is not told about it.
  S->ModifierQuotite(lien, Type("CM"), 60, apport);

  // The subject service finds the link service under test through the same list, so the real rules
  // apply to the links and no recorder stands between them.
  Liste.GetService<IServiceMatiere>()->Supprimer(foot);
  EXPECT_FALSE(Racine->XiMatiere()->ArticleExiste(foot));
  // Covers both genres: the link in the curriculum and the one in the module.
  EXPECT_TRUE(Racine->XiMatiereCursus()->GetMatieresCursusDeMatiere(foot).empty());
  EXPECT_EQ(Racine->XiApportCursus()->GetNbArticles(), 0u);
  EXPECT_FALSE(Racine->XiLibelleMatiereCursus()->ArticleExiste(sport));  // its last link went
  // The link of the other subject in the same curriculum stays, so the removal follows the subject
  // and not the element.
  EXPECT_EQ(LiensDe(GA::ApportCursus, cursus), VN{hand});
  EXPECT_FALSE(TransactionOuverte());
}

// --- registration

TEST_F(MatieresCursus, NumerosDeclares) {
  TXiMatiere* matieres = Racine->XiMatiere();
  TXiMatiereCursus* liens = Racine->XiMatiereCursus();
  TXiLibelleMatiereCursus* libelles = Racine->XiLibelleMatiereCursus();
  TXiTypologieCours* types = Racine->XiTypologieCours();
  TXiApportCursus* apports = Racine->XiApportCursus();
  // Each entry gives the operation, the parameter, the table its numbers belong to, and the
  // parameter's position counted from 0. ModifierQuotite(link, type, quota, created), for example,
  // has its numbers at 0, 1 and 3; position 2 is the quota and is not listed.
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"CreerLibelle", "ANumeroCree", libelles, 1},
      {"CreerPourLElementDuGenre", "ANumeroMatiere", matieres, 0},
      {"CreerPourLElementDuGenre", "ANumeroLibelle", libelles, 4},
      {"CreerPourLElementDuGenre", "ANumeroCree", liens, 5},
      {"AjouterMatieresPourElementsDuGenre", "ATableauMatieres.Elements", matieres, 0},
      {"ModifierMatieresDesLibelles", "ATableauMatieresAjoutees.Elements", matieres, 0},
      {"ModifierMatieresDesLibelles", "ATableauMatieresEnlevees.Elements", matieres, 1},
      {"ModifierMatieresDesLibelles", "ATableauLibelles.Elements", libelles, 3},
      {"ModifierNature", "ANumeroMatiereCursus", liens, 0},
      {"ModifierQuotite", "ANumeroMatiereCursus", liens, 0},
      {"ModifierQuotite", "ANumeroType", types, 1},
      {"ModifierQuotite", "ANumeroCree", apports, 3},
      {"ModifierQuotitesPourTableau", "ATableauMatieresCursus.Elements", liens, 0},
      {"ModifierQuotitesPourTableau", "ANumeroType", types, 1},
      {"ModifierTableauLibelles", "ATableauLibelles.Elements", libelles, 0},
      {"ModifierNaturePourTableau", "ATableauMatieresCursus.Elements", liens, 0},
      {"Supprimer", "ANumeroMatiereCursus", liens, 0},
      {"SupprimerTableau", "ATableauMatieresCursus.Elements", liens, 0},
      {"SupprimerMatieresPourTableau", "ATableauMatieresCursus.Elements", liens, 0},
      {"SupprimerMatieresPourTableau", "ATableauLibelles.Elements", libelles, 1},
      {"SupprimerApportDeLElementDuGenreEtMatiere", "ANumeroMatiere", matieres, 2},
      {"SupprimerApportsDeLElementDuGenreEtTableauMatieres", "ATableauMatieres.Elements", matieres, 0},
      {"EnleverApportCursus", "ANumeroApportCursus", apports, 0},
      {"EnleverTableauApportsCursus", "ATableauApportsCursus.Elements", apports, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceMatiereCursus::IID, attendus);

  // The elements: by the genre parameter, among the curricula and the
  // modules in the order of the genres.
  Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceMatiereCursus::IID);
  // The description of the operations is read from the generic proxy, so the cast must succeed
  // before the parameters can be examined.
  auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  // Compared as a whole further down, so the order counts: the genre selects a table by its place,
  // and swapping the two would make a module's number be read as a curriculum's.
  const std::vector<TXiClientServeur_*> tables = {Racine->XiCursus(), Racine->XiModule()};
  // Parameters whose table depends on another argument of the same call. They cannot appear in the
  // list above, where each number has one fixed table.
  const struct {
    const char* Operation;
    const char* Parametre;
  } parGenre[] = {
      {"CreerPourLElementDuGenre", "ANumeroElement"},
      {"AjouterMatieresPourElementsDuGenre", "ATableauElements.Elements"},
      {"DupliquerLesMatieresDeLElementDuGenre", "ANumeroElementADupliquer"},
      {"DupliquerLesMatieresDeLElementDuGenre", "ANumeroNouvelElement"},
      {"SupprimerApportsDeLElementDuGenre", "ANumeroElement"},
      {"SupprimerApportDeLElementDuGenreEtMatiere", "ANumeroElement"},
      {"SupprimerApportsDeLElementDuGenreEtTableauMatieres", "ANumeroElement"},
  };
  for (const auto& c : parGenre) {
    SCOPED_TRACE(std::string(c.Operation) + "." + c.Parametre);
    TInfoMethodeServiceInvocable* methode = nullptr;
    for (int32_t m = 3; m < info->GetNombreMethodes(); ++m)
      if (info->GetInfoMethodeDIndice(m)->FNom == c.Operation) methode = info->GetInfoMethodeDIndice(m);
    // Still null when no operation has this name, so a renamed operation stops the test here
    // instead of being skipped.
    ASSERT_NE(methode, nullptr);
    TInfoParametreServiceInvocable* p = methode->GetInfoParametre(c.Parametre);
    ASSERT_NE(p, nullptr);
    // The cast tells a number declared by genre from one declared on a single table or not
    // declared at all: in those cases it gives null and the message says so.
    auto* s = dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(p->FSerialisateur.get());
    ASSERT_NE(s, nullptr) << "non déclaré par genre";
    EXPECT_EQ(s->Tables(), tables);
    ASSERT_NE(s->PremierGenre(), nullptr);
    // The table is chosen from this parameter, so the declaration must point at the one that
    // really holds the genre in each operation.
    EXPECT_EQ(s->PremierGenre()->FNom, "AGenre");
  }
}

}  // namespace kc::essai_matieres_cursus
