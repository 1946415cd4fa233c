// The mark-calendar service on a local root with real transactions. The
// period service it calls is a recorder that journals each call (dates in
// days from the first date of the year, colours in hexadecimal) and writes
// or deletes the period records as the real service would: creation with
// two periods, the built-in examples, duplication (names of the copies,
// their periods, the order of the answer), renaming, change of owner on the
// calendar and its periods, deletion (refused for a calendar given to a
// promotion), the rights, and the registration of the article numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/LiensNotation.h"
#include "model/ParametresTemps.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceCalendrierNotation.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_calendriers_notation {

using essai_services::Refus;
using essai_services::MessageElement;

using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

class TServiceCalendrierNotationEssai : public TServiceCalendrierNotation {
 public:
  using TServiceCalendrierNotation::TServiceCalendrierNotation;
  bool* Refuse = nullptr;

 protected:
  bool PossedeDroit() override { return !Refuse || !*Refuse; }
};

std::string Texte(const std::vector<uint32_t>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
  return s + "]";
}

std::string Hexa(int32_t couleur) {
  char texte[16];
  std::snprintf(texte, sizeof texte, "%06X", static_cast<unsigned>(couleur));
  return texte;
}

Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
  Intf<IResultatOperationTableau> t;
  if (r) Supports(r, t);
  return t;
}

constexpr double kPremiereDate = 45537;  // a Monday of September

class CalendriersNotation : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Racine->ParametresTemps()->SetPremiereDate(TDateTime(kPremiereDate));
    Service<TServiceCalendrierNotationEssai>()->Refuse = &Refuse;
    S = Liste.GetService<IServiceCalendrierNotation>();
    InscrirePeriodes();
  }
  void TearDown() override {
    S = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  static std::string Jour(TDateTime d) {
    return d == TDateTime() ? "0" : std::to_string(std::lround(d.Valeur() - kPremiereDate));
  }

  // The period service: each call journalled, with whether a transaction
  // was open; creation and deletion write the period table.
  void InscrirePeriodes() {
    Periodes = &essai_traitements::InscrireEnregistreur<IServicePeriodeNotation>(Liste, Gardes);
    TXiPeriodeNotation* table = Racine->XiPeriodeNotation();
    Periodes->Comportements["Creer"] = [=, this](const TAppel& a) {
      const std::string libelle = a.Valeur<std::string>("ALibelle");
      const uint32_t calendrier = a.Valeur<uint32_t>("ANumeroCalendrierNotation");
      const TDateTime debut = a.Valeur<TDateTime>("ADateDebut"), fin = a.Valeur<TDateTime>("ADateFin");
      Noter("Creer " + libelle + " " + std::to_string(calendrier) + " " + Jour(debut) + " " + Jour(fin));
      if (EchecCreationPeriode) throw Exception("refus de la période");
      TypePeriodeNotation p;
      table->InitialiserArticle(p);
      p.Libelle = libelle;
      p.NumeroCalendrierNotation = calendrier;
      p.DateDebut = debut;
      p.DateFin = fin;
      a.Valeur<uint32_t>("ANumeroCree") = table->Creer(p);
      if (ApresCreationPeriode) std::exchange(ApresCreationPeriode, nullptr)();
    };
    Periodes->Comportements["ModifierCouleur"] = [=, this](const TAppel& a) {
      const std::vector<uint32_t> t = a.Tableau("ATableauPeriodesNotation");
      const int32_t couleur = a.Valeur<int32_t>("ACouleur");
      Noter("ModifierCouleur " + Texte(t) + " " + Hexa(couleur) + " " +
            std::to_string(a.Valeur<TypeOptionOperationTableau>("AOption")));
      for (uint32_t n : t) ModifierArticle(*table, n, false, [&](TypePeriodeNotation& p) { p.Couleur = couleur; });
    };
    // As the real service does, the deletion of a calendar's last period
    // also deletes the calendar when asked.
    Periodes->Comportements["Supprimer"] = [=, this](const TAppel& a) {
      const std::vector<uint32_t> t = a.Tableau("ANumerosPeriodesNotation");
      Noter("Supprimer " + Texte(t) + " " + std::to_string(a.Valeur<TypeOptionOperationTableau>("AOption")));
      if (EchecSuppressionPeriodes) throw Exception("refus de la suppression");
      for (uint32_t n : t) {
        const uint32_t calendrier = table->GetNumeroCalendrierNotation(n);
        table->SupprimerArticle(n);
        if (SuppressionAvecCalendrier && calendrier && table->NombrePeriodesDuCalendrier(calendrier) == 0)
          Racine->XiCalendrierNotation()->SupprimerArticle(calendrier);
      }
    };
  }
  void Noter(std::string texte) {
    Journal.push_back(std::move(texte));
    EnTransaction.push_back(TransactionOuverte());
  }

  // A calendar and its periods written straight into the tables.
  uint32_t Calendrier(const std::string& libelle, const std::vector<std::string>& periodes = {}) {
    TypeCalendrierNotation c;
    Racine->XiCalendrierNotation()->InitialiserArticle(c);
    c.Libelle = libelle;
    const uint32_t n = Racine->XiCalendrierNotation()->Creer(c);
    int32_t jour = 0;
    for (const std::string& libellePeriode : periodes) {
      TypePeriodeNotation p;
      Racine->XiPeriodeNotation()->InitialiserArticle(p);
      p.Libelle = libellePeriode;
      p.NumeroCalendrierNotation = n;
      p.DateDebut = TDateTime(kPremiereDate + jour);
      p.DateFin = TDateTime(kPremiereDate + jour + 9);
      p.Couleur = 0x102030 + jour;
      Racine->XiPeriodeNotation()->Creer(p);
      jour += 10;
    }
    return n;
  }
  uint32_t Copie(const std::string& nom) {
    TypeCopieUtilisateur c;
    c.NoOriginal = 12;
    c.Nom = nom;
    return Racine->XiCopieUtilisateur()->Creer(c);
  }
  uint32_t Classe(const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserArticle(r);
    r.Genre = TypeGenreRessource::Classe;
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
  // The period given to the resource.
  void Donner(uint32_t ressource, uint32_t periode) {
    TypeRelationRessourcePeriodeNotation r;
    Racine->XiRelationRessourcePeriodeNotation()->InitialiserArticle(r);
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotation = periode;
    r.NumeroCalendrierNotation = Racine->XiPeriodeNotation()->GetNumeroCalendrierNotation(periode);
    Racine->XiRelationRessourcePeriodeNotation()->Creer(r);
  }

  const TypeCalendrierNotation* C(uint32_t n) { return Racine->XiCalendrierNotation()->Donnees(n); }
  const TypePeriodeNotation* P(uint32_t n) { return Racine->XiPeriodeNotation()->Donnees(n); }
  std::vector<uint32_t> PeriodesDe(uint32_t c) { return Racine->XiPeriodeNotation()->GetPeriodesDuCalendrier(c); }
  std::vector<std::string> LibellesPeriodesDe(uint32_t c) {
    std::vector<std::string> l;
    for (uint32_t p : PeriodesDe(c)) l.push_back(P(p)->Libelle);
    return l;
  }
  uint32_t CalendrierNomme(const std::string& libelle) {
    for (uint32_t n : Racine->XiCalendrierNotation()->GetNumerosArticles())
      if (C(n)->Libelle == libelle) return n;
    return 0;
  }
  static std::string Option(TypeOptionOperationTableau o) { return std::to_string(o); }

  Intf<IServiceCalendrierNotation> S;
  TServiceEnregistreur* Periodes = nullptr;
  std::vector<std::string> Journal;
  std::vector<bool> EnTransaction;
  bool Refuse = false;
  // Run once, after the next period created.
  std::function<void()> ApresCreationPeriode;
  bool EchecCreationPeriode = false, EchecSuppressionPeriodes = false, SuppressionAvecCalendrier = false;
};

// --- creation

// Two periods over 364 days from the first date of the year, each created
// then coloured in the calendar's transaction.
TEST_F(CalendriersNotation, CreerLicenceDeuxPeriodesSur364Jours) {
  uint32_t n = 0;
  S->Creer("Licence", n);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(C(n)->Libelle, "Licence");
  const std::vector<uint32_t> periodes = PeriodesDe(n);
  ASSERT_EQ(periodes.size(), 2u);
  const std::string c = std::to_string(n);
  const std::string continuer = Option(OOT_ContinuerSiErreur);
  EXPECT_EQ(Journal, (std::vector<std::string>{
                         "Creer Licence#1 " + c + " 0 181",
                         "ModifierCouleur [" + std::to_string(periodes[0]) + "] ACE3F5 " + continuer,
                         "Creer Licence#2 " + c + " 182 363",
                         "ModifierCouleur [" + std::to_string(periodes[1]) + "] CEF5AC " + continuer,
                     }));
  EXPECT_EQ(EnTransaction, std::vector<bool>(4, true));
  // Day 0 to day 363: 364 days, with no gap and no overlap.
  EXPECT_EQ(P(periodes[0])->DateDebut, TDateTime(kPremiereDate));
  EXPECT_EQ(P(periodes[1])->DateDebut.Valeur() - P(periodes[0])->DateFin.Valeur(), 1.0);
  EXPECT_EQ(P(periodes[1])->DateFin.Valeur() - P(periodes[0])->DateDebut.Valeur() + 1, 364.0);
  EXPECT_FALSE(TransactionOuverte());
}

// A period refused by the period service leaves no calendar behind.
TEST_F(CalendriersNotation, CreerAnnuleSiUnePeriodeEstRefusee) {
  EchecCreationPeriode = true;
  uint32_t n = 99;
  EXPECT_EQ(Refus([&] { S->Creer("Licence", n); }), "refus de la période");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Racine->XiCalendrierNotation()->GetNbArticles(), 0);
  EXPECT_FALSE(TransactionOuverte());
}

// The five calendars and three periods outside calendars, in order, with
// their dates and colours; the periods outside calendars get no colour.
TEST_F(CalendriersNotation, CreerArticlesExemples) {
  S->CreerArticlesExemples();
  const char* calendriers[] = {"Semestriel 1ere année", "Semestriel 2ème année", "Semestriel 3ème année",
                               "Semestriel 4ème année", "Trimestriel"};
  std::vector<uint32_t> numeros;
  for (const char* libelle : calendriers) {
    SCOPED_TRACE(libelle);
    numeros.push_back(CalendrierNomme(libelle));
    ASSERT_NE(numeros.back(), 0u);
  }
  EXPECT_EQ(Racine->XiCalendrierNotation()->GetNbArticles(), 5);
  for (size_t i = 1; i < numeros.size(); ++i) EXPECT_LT(numeros[i - 1], numeros[i]);

  const std::string continuer = Option(OOT_ContinuerSiErreur);
  // Each creation of a calendar's period is followed by its colour.
  std::vector<std::string> attendu;
  std::vector<uint32_t> creees;
  for (uint32_t n : Racine->XiPeriodeNotation()->GetNumerosArticles()) creees.push_back(n);
  ASSERT_EQ(creees.size(), 14u);
  size_t k = 0;
  const auto periode = [&](const std::string& libelle, uint32_t calendrier, const std::string& dates,
                           const char* couleur) {
    attendu.push_back("Creer " + libelle + " " + std::to_string(calendrier) + " " + dates);
    const uint32_t p = creees[k++];
    if (couleur) attendu.push_back("ModifierCouleur [" + std::to_string(p) + "] " + couleur + " " + continuer);
  };
  for (int i = 0; i < 4; ++i) {
    periode("Semestre " + std::to_string(2 * i + 1), numeros[i], "0 139", "ACE3F5");
    periode("Semestre " + std::to_string(2 * i + 2), numeros[i], "140 272", "CEF5AC");
  }
  periode("Trimestre 1", numeros[4], "0 90", "ACE3F5");
  periode("Trimestre 2", numeros[4], "91 181", "CEF5AC");
  periode("Trimestre 3", numeros[4], "182 272", "D0ACF5");
  periode("Partiel 1", 0, "0 0", nullptr);
  periode("Partiel 2", 0, "0 0", nullptr);
  periode("Examens", 0, "0 0", nullptr);
  EXPECT_EQ(Journal, attendu);
  EXPECT_EQ(EnTransaction, std::vector<bool>(attendu.size(), true));
  // The texts come from the string table.
  EXPECT_EQ(rs::CalendrierNotation_RS_Semestriel1(), "Semestriel 1ere année");
  EXPECT_EQ(rs::CalendrierNotation_RS_Examens(), "Examens");
}

// Without a period service nothing is created, and the calendar goes too.
class CalendriersNotationSansPeriodes : public essai_services::RacineDesServices {};

TEST_F(CalendriersNotationSansPeriodes, RienNeResteSansServiceDesPeriodes) {
  TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
  Service<TServiceCalendrierNotationEssai>();
  Intf<IServiceCalendrierNotation> s = Liste.GetService<IServiceCalendrierNotation>();
  uint32_t n = 99;
  EXPECT_EQ(Refus([&] { s->Creer("Licence", n); }), "Service indisponible : IServicePeriodeNotation");
  EXPECT_EQ(Refus([&] { s->CreerArticlesExemples(); }), "Service indisponible : IServicePeriodeNotation");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Racine->XiCalendrierNotation()->GetNbArticles(), 0);
  EXPECT_FALSE(TransactionOuverte());
  s = nullptr;
  TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
}

// --- duplication

// Two copies of one calendar get distinct names, and so do their periods
// (created through the period service with the original's dates, then
// given its colour); the copies come back in ascending order.
TEST_F(CalendriersNotation, DupliquerDeuxFoisDonneDesNomsDistincts) {
  const uint32_t licence = Calendrier("Licence", {"L-S1", "L-S2"});
  const std::vector<uint32_t> originales = PeriodesDe(licence);
  // The copy suffix, then its number after a second blank.
  const std::string copie = " - Copie", deuxieme = " - Copie  (2)";
  const uint32_t tableau[] = {licence};

  TCardinalDynArray premiere{77}, seconde;
  EXPECT_FALSE(S->DupliquerTableau(tableau, premiere, OOT_AnnulerSiErreur));
  ASSERT_EQ(premiere.size(), 1u);
  EXPECT_EQ(C(premiere[0])->Libelle, "Licence" + copie);
  EXPECT_EQ(LibellesPeriodesDe(premiere[0]), (std::vector<std::string>{"L-S1" + copie, "L-S2" + copie}));
  const std::vector<uint32_t> copiees = PeriodesDe(premiere[0]);
  for (size_t i = 0; i < copiees.size(); ++i) {
    EXPECT_EQ(P(copiees[i])->DateDebut, P(originales[i])->DateDebut);
    EXPECT_EQ(P(copiees[i])->DateFin, P(originales[i])->DateFin);
    EXPECT_EQ(P(copiees[i])->Couleur, P(originales[i])->Couleur);
  }
  const std::string c = std::to_string(premiere[0]);
  const std::string continuer = Option(OOT_ContinuerSiErreur);
  EXPECT_EQ(Journal, (std::vector<std::string>{
                         "Creer L-S1" + copie + " " + c + " 0 9",
                         "ModifierCouleur [" + std::to_string(copiees[0]) + "] 102030 " + continuer,
                         "Creer L-S2" + copie + " " + c + " 10 19",
                         "ModifierCouleur [" + std::to_string(copiees[1]) + "] 10203A " + continuer,
                     }));
  EXPECT_EQ(EnTransaction, std::vector<bool>(4, true));

  EXPECT_FALSE(S->DupliquerTableau(tableau, seconde, OOT_AnnulerSiErreur));
  ASSERT_EQ(seconde.size(), 1u);
  EXPECT_EQ(C(seconde[0])->Libelle, "Licence" + deuxieme);
  EXPECT_EQ(LibellesPeriodesDe(seconde[0]), (std::vector<std::string>{"L-S1" + deuxieme, "L-S2" + deuxieme}));
  EXPECT_EQ(LibellesPeriodesDe(licence), (std::vector<std::string>{"L-S1", "L-S2"}));
  EXPECT_FALSE(TransactionOuverte());
}

// The copies of several calendars come back ascending, not in the order
// made; a calendar that does not exist fails alone, as a creation of an
// array.
TEST_F(CalendriersNotation, DupliquerPlusieursCopiesCroissantes) {
  const uint32_t z = Calendrier("Z"), a = Calendrier("A"), b = Calendrier("B", {"B1"});
  const uint32_t absent = b + 50;
  // Z's number is freed while B is copied: A's copy, made after, takes it.
  ApresCreationPeriode = [&] { Racine->XiCalendrierNotation()->SupprimerArticle(z); };
  const uint32_t tableau[] = {b, absent, a};
  TCardinalDynArray copies{1, 2, 3};
  const Intf<IResultat> r = S->DupliquerTableau(tableau, copies, OOT_ContinuerSiErreur);
  const std::string copie = " - Copie";
  const uint32_t copieA = CalendrierNomme("A" + copie), copieB = CalendrierNomme("B" + copie);
  ASSERT_NE(copieA, 0u);
  ASSERT_NE(copieB, 0u);
  ASSERT_LT(copieA, copieB);
  EXPECT_EQ(copies, (TCardinalDynArray{copieA, copieB}));
  const auto t = Tableau(r);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetMessage(), "Erreur(s) lors de la création d'un tableau d'articles");
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{absent}));

  // Under OOT_AnnulerSiErreur the failure is raised, the copies made before
  // it are still answered.
  const uint32_t avant[] = {a, absent};
  copies.clear();
  EXPECT_THROW(S->DupliquerTableau(avant, copies, OOT_AnnulerSiErreur), Exception);
  const uint32_t copieA2 = CalendrierNomme("A - Copie  (2)");
  ASSERT_NE(copieA2, 0u);
  EXPECT_EQ(copies, (TCardinalDynArray{copieA2}));
}

// A period refused by the period service undoes that calendar's copy only.
TEST_F(CalendriersNotation, DupliquerAnnuleLaCopieDontUnePeriodeEstRefusee) {
  const uint32_t a = Calendrier("A", {"A1"});
  const int32_t calendriers = Racine->XiCalendrierNotation()->GetNbArticles();
  EchecCreationPeriode = true;
  const uint32_t tableau[] = {a};
  TCardinalDynArray copies;
  const auto t = Tableau(S->DupliquerTableau(tableau, copies, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{a}));
  EXPECT_TRUE(copies.empty());
  EXPECT_EQ(Racine->XiCalendrierNotation()->GetNbArticles(), calendriers);
  EXPECT_FALSE(TransactionOuverte());
}

// --- renaming

TEST_F(CalendriersNotation, ModifierLibelle) {
  const uint32_t a = Calendrier("A"), b = Calendrier("B");
  S->ModifierLibelle(a, "Master");
  EXPECT_EQ(C(a)->Libelle, "Master");
  // Another calendar's name is refused by the table, and nothing changes.
  EXPECT_THROW(S->ModifierLibelle(b, "Master"), Exception);
  EXPECT_EQ(C(b)->Libelle, "B");
  EXPECT_THROW(S->ModifierLibelle(b + 50, "C"), EExceptionArticleInexistant);
  EXPECT_FALSE(TransactionOuverte());
}

// --- owner

// The owner changes on the calendar and on each of its periods, not on
// another calendar's; a user copy that does not exist is refused, and the
// array result is a modification's.
TEST_F(CalendriersNotation, ModifierProprioCalendriersEtPeriodes) {
  const uint32_t a = Calendrier("A", {"A1", "A2"}), b = Calendrier("B", {"B1"});
  const uint32_t durand = Copie("Durand");
  const uint32_t tableau[] = {a};
  EXPECT_FALSE(S->ModifierProprioCalendriers(tableau, durand, OOT_AnnulerSiErreur));
  EXPECT_EQ(C(a)->Proprietaire, durand);
  for (uint32_t p : PeriodesDe(a)) EXPECT_EQ(P(p)->Proprietaire, durand);
  EXPECT_NE(C(b)->Proprietaire, durand);
  for (uint32_t p : PeriodesDe(b)) EXPECT_NE(P(p)->Proprietaire, durand);

  // 0 takes the owner away.
  EXPECT_FALSE(S->ModifierProprioCalendriers(tableau, 0, OOT_AnnulerSiErreur));
  EXPECT_EQ(C(a)->Proprietaire, 0u);
  for (uint32_t p : PeriodesDe(a)) EXPECT_EQ(P(p)->Proprietaire, 0u);

  // A copy that does not exist: each calendar fails, nothing is written.
  const uint32_t deux[] = {a, b};
  const uint32_t proprioB = C(b)->Proprietaire;
  const Intf<IResultat> r = S->ModifierProprioCalendriers(deux, durand + 50, OOT_ContinuerSiErreur);
  const auto t = Tableau(r);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetMessage(), "Erreur(s) lors de la modification d'un tableau d'articles");
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{a, b}));
  EXPECT_EQ(C(a)->Proprietaire, 0u);
  EXPECT_EQ(C(b)->Proprietaire, proprioB);
  EXPECT_FALSE(TransactionOuverte());
}

// --- deletion

// A calendar one of whose periods a promotion has is not deleted; the
// others' periods go through the period service, all or nothing, then the
// calendar.
TEST_F(CalendriersNotation, SupprimerSaufCalendrierDonneAUnePromotion) {
  const uint32_t donne = Calendrier("Donné", {"D1", "D2"}), libre = Calendrier("Libre", {"L1", "L2"});
  Donner(Classe("Licence 1"), PeriodesDe(donne)[1]);
  const std::vector<uint32_t> periodesLibres = PeriodesDe(libre);
  const uint32_t tableau[] = {donne, libre};
  const auto t = Tableau(S->Supprimer(tableau, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetMessage(), "Erreur(s) lors de la suppression d'un tableau d'articles");
  EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{donne}));
  EXPECT_EQ(MessageElement(Intf<IResultat>(t)), "Erreur(s) lors de la suppression d'un article");
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_NE(C(donne), nullptr);
  EXPECT_EQ(PeriodesDe(donne).size(), 2u);
  EXPECT_EQ(C(libre), nullptr);
  EXPECT_EQ(Journal, (std::vector<std::string>{"Supprimer " + Texte(periodesLibres) + " " +
                                               Option(OOT_AnnulerSiErreur)}));
  EXPECT_EQ(EnTransaction, std::vector<bool>(1, true));
  EXPECT_FALSE(TransactionOuverte());
}

// The period service may take the calendar with its last period; a
// calendar without periods calls nothing; a refusal keeps the calendar.
TEST_F(CalendriersNotation, SupprimerSelonLeServiceDesPeriodes) {
  SuppressionAvecCalendrier = true;
  const uint32_t a = Calendrier("A", {"A1"}), vide = Calendrier("Vide"), b = Calendrier("B", {"B1"});
  const uint32_t deux[] = {a, vide};
  EXPECT_FALSE(S->Supprimer(deux, OOT_AnnulerSiErreur));
  EXPECT_EQ(C(a), nullptr);
  EXPECT_EQ(C(vide), nullptr);
  EXPECT_EQ(Journal.size(), 1u);

  EchecSuppressionPeriodes = true;
  const uint32_t un[] = {b};
  EXPECT_EQ(Refus([&] { S->Supprimer(un, OOT_AnnulerSiErreur); }),
            "Erreur(s) lors de la suppression d'un tableau d'articles");
  EXPECT_NE(C(b), nullptr);
  EXPECT_EQ(PeriodesDe(b).size(), 1u);
  EXPECT_FALSE(TransactionOuverte());
}

// --- rights

// Without the right every operation is refused and changes nothing.
TEST_F(CalendriersNotation, DroitsInsuffisants) {
  const uint32_t a = Calendrier("A", {"A1"});
  const uint32_t durand = Copie("Durand");
  const uint32_t tableau[] = {a};
  Refuse = true;
  struct Cas {
    const char* Nom;
    std::function<Intf<IResultat>()> Appel;
  };
  const Cas cas[] = {
      {"Creer",
       [&] {
         uint32_t n = 0;
         S->Creer("Licence", n);
         return Intf<IResultat>();
       }},
      {"CreerArticlesExemples",
       [&] {
         S->CreerArticlesExemples();
         return Intf<IResultat>();
       }},
      {"DupliquerTableau",
       [&] {
         TCardinalDynArray copies;
         return S->DupliquerTableau(tableau, copies, OOT_ContinuerSiErreur);
       }},
      {"ModifierLibelle",
       [&] {
         S->ModifierLibelle(a, "B");
         return Intf<IResultat>();
       }},
      {"ModifierProprioCalendriers",
       [&] { return S->ModifierProprioCalendriers(tableau, durand, OOT_ContinuerSiErreur); }},
      {"Supprimer", [&] { return S->Supprimer(tableau, OOT_ContinuerSiErreur); }},
  };
  const uint32_t proprio = C(a)->Proprietaire;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Intf<IResultat> r;
    const std::string refus = Refus([&] { r = c.Appel(); });
    // Single operations raise the refusal; arrays report it per element.
    EXPECT_EQ(r ? MessageElement(r) : refus, "Droits insuffisants");
    EXPECT_EQ(Racine->XiCalendrierNotation()->GetNbArticles(), 1);
    EXPECT_EQ(Racine->XiPeriodeNotation()->GetNbArticles(), 1);
    EXPECT_EQ(C(a)->Libelle, "A");
    EXPECT_EQ(C(a)->Proprietaire, proprio);
    EXPECT_TRUE(Journal.empty());
    EXPECT_FALSE(TransactionOuverte());
  }
}

// --- registration

// Each parameter that holds article numbers, at its place in its operation,
// declared on its table; every other parameter keeps the bare serialiser.
TEST_F(CalendriersNotation, NumerosDeclaresSurLeursTables) {
  TXiClientServeur_* const calendriers = Racine->XiCalendrierNotation();
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", calendriers, 1},
      {"DupliquerTableau", "ATableauCalendriersNotation.Elements", calendriers, 0},
      {"DupliquerTableau", "ATableauCalendriersNotationDupliques.Elements", calendriers, 1},
      {"ModifierLibelle", "ANumeroCalendrierNotation", calendriers, 0},
      {"ModifierProprioCalendriers", "ATableauCalendriersNotation.Elements", calendriers, 0},
      {"ModifierProprioCalendriers", "ANumeroCopieUtilisateur", Racine->XiCopieUtilisateur(), 1},
      {"Supprimer", "ATableauCalendriersNotation.Elements", calendriers, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceCalendrierNotation::IID, attendus);
}

}  // namespace kc::essai_calendriers_notation
