#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_requetes_eleves {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using ::essai::Domaine;
using ::essai::Semaines;

// A year of a class with a TD group and an option group, a group gathering
// the class and the option group, and students entering and leaving.
struct RequetesEleves : ::testing::Test, essai::TBaseEssai {
  uint32_t classe = 0, td = 0, option = 0, groupe = 0;
  uint32_t ana = 0, bob = 0, cleo = 0, dan = 0, eve = 0, fay = 0;
  void SetUp() override {
    classe = Ressource(G::Classe, "3A");
    td = Ressource(G::TD, "3A-G1");
    option = Ressource(G::Option, "Latin");
    groupe = Ressource(G::Groupe, "Niveau 3");
    Relier(classe, td);
    DansPartition(td, Partition(classe, "Groupes"));
    Relier(groupe, classe);
    Relier(groupe, option);
    ana = Eleve("Ana");
    bob = Eleve("Bob");
    cleo = Eleve("Cléo");
    dan = Eleve("Dan");
    eve = Eleve("Eve");
    fay = Eleve("Fay");
    Membre(ana, classe);
    Membre(ana, td, JourSemaine(6, 0));
    Membre(bob, classe, TDateTime(), JourSemaine(11, 4));  // leaves on Friday of week 11
    Membre(bob, option);
    Membre(cleo, classe, JourSemaine(10, 3));  // enters on Thursday of week 10
    Membre(dan, groupe);                       // on the group itself
    Membre(eve, td);
    Membre(fay, classe, TDateTime(), JourSemaine(4, 4));
    Membre(fay, option, JourSemaine(5, 0));
  }
};

TEST_F(RequetesEleves, GroupesDunEleveAvecEtSansDate) {
  EXPECT_EQ(requetesEleves->GetClassesDeEleve(bob), VN{classe});
  EXPECT_EQ(requetesEleves->GetClassesDeEleve(bob, JourSemaine(12, 0)), VN{});
  // The day of the date is compared: the afternoon of the exit day counts.
  EXPECT_EQ(requetesEleves->GetClassesDeEleve(bob, Jour(7 * 10 + 4, 0.6)), VN{classe});
  EXPECT_EQ(requetesEleves->GetTDDeEleve(ana, JourSemaine(5, 0)), VN{});
  EXPECT_EQ(requetesEleves->GetTDDeEleve(ana, JourSemaine(6, 0)), VN{td});
  EXPECT_EQ(requetesEleves->GetOptionsDeEleve(bob), VN{option});
  EXPECT_EQ(requetesEleves->GetGroupesDeEleve(ana), VN{groupe});
  // Bob has left the class but his option group is in the group.
  EXPECT_EQ(requetesEleves->GetGroupesDeEleve(bob, JourSemaine(12, 0)), VN{groupe});
  EXPECT_EQ(requetesEleves->GetGroupesDeEleve(eve), VN{});
  EXPECT_EQ(requetesEleves->GetRessourcesDeEleveSelonGenres(
                bob, TypeEnsembleGenresRessource{G::Classe, G::Groupe}, TDateTime()),
            (VN{classe, groupe}));
  EXPECT_EQ(requetesEleves->GetRessourcesDeEleveSelonGenres(bob, TypeEnsembleGenresRessource{G::Option},
                                                            TDateTime()),
            VN{option});
  // A membership of a group itself is no class, TD or option group.
  EXPECT_EQ(requetesEleves->GetRessourcesDeEleveSelonGenres(
                dan, TypeEnsembleGenresRessource{G::Groupe, G::Classe}, TDateTime()),
            VN{});
  EXPECT_EQ(requetesEleves->GetRessourcePrincipaleDeEleve(ana), classe);
  EXPECT_EQ(requetesEleves->GetRessourcePrincipaleDeEleve(eve), td);
  EXPECT_EQ(requetesEleves->GetRessourcePrincipaleDeEleve(dan), 0u);
}

TEST_F(RequetesEleves, ElevesDuneRessourceEtDunGroupeALaDate) {
  EXPECT_EQ(requetesEleves->GetElevesDeRessourceALaDate(classe), (VN{ana, bob, cleo, fay}));
  // A group lists the students of what it gathers, never its own.
  EXPECT_EQ(requetesEleves->GetElevesDeRessourceALaDate(groupe), (VN{ana, bob, cleo, fay}));
  EXPECT_EQ(requetesEleves->GetElevesDeRessourceALaDate(groupe, JourSemaine(3, 0)), (VN{ana, bob, fay}));
  EXPECT_EQ(requetesEleves->GetElevesDeRessourceALaDate(groupe, JourSemaine(12, 0)), (VN{ana, bob, cleo, fay}));
  EXPECT_EQ(requetesEleves->GetElevesDeRessourceALaDate(classe, JourSemaine(12, 0)), (VN{ana, cleo}));
  EXPECT_TRUE(requetesEleves->EstEleveDeRessourceALaDate(bob, groupe, JourSemaine(12, 0)));
  EXPECT_FALSE(requetesEleves->EstEleveDeRessourceALaDate(dan, groupe, JourSemaine(12, 0)));
  EXPECT_TRUE(requetesEleves->EstEleveDeRessourceALaDate(cleo, classe, Jour(7 * 9 + 3, 0.5)));
  EXPECT_FALSE(requetesEleves->EstEleveDeRessourceALaDate(cleo, classe, Jour(7 * 9 + 2, 0.99)));
}

// A student who left a group and came back counts on the days of either
// stay only, once.
TEST_F(RequetesEleves, ElevesDuneRessourceQuitteeEtRejointe) {
  const uint32_t gil = Eleve("Gil");
  Membre(gil, td, TDateTime(), JourSemaine(3, 4));
  Membre(gil, td, JourSemaine(8, 0));
  const struct {
    int semaine;
    VN attendus;
  } cas[] = {{2, VN{eve, gil}}, {5, VN{eve}}, {7, VN{ana, eve}}, {9, VN{ana, eve, gil}}};
  for (const auto& c : cas)
    EXPECT_EQ(requetesEleves->GetElevesDeRessourceALaDate(td, JourSemaine(c.semaine, 0)), c.attendus) << c.semaine;
  EXPECT_EQ(requetesEleves->GetElevesDeRessourceALaDate(td), (VN{ana, eve, gil}));
}

// Each step of the period test, on the dates as they are.
TEST_F(RequetesEleves, ElevesSurPeriode) {
  struct Cas {
    const char* nom;
    TDateTime entree, sortie, debut, fin;
    bool compte;
  };
  const TDateTime z;
  const Cas cas[] = {
      {"both open starts", z, Jour(5), z, Jour(1), true},
      {"open entry, left before the start", z, Jour(5), Jour(10), z, false},
      {"entered before, open exit", Jour(3), z, Jour(10), z, true},
      {"entered before, left on the start", Jour(3), Jour(10), Jour(10), z, true},
      {"left in the morning of the start's afternoon", Jour(3), Jour(10, 0.25), Jour(10, 0.5), z, false},
      {"entered inside the period", Jour(20), z, Jour(10), Jour(30), true},
      {"entered after the end", Jour(20), z, Jour(10), Jour(15), false},
      {"entered after an open-ended start", Jour(20), z, Jour(10), z, true},
      {"open start, entered before the end", Jour(20), z, z, Jour(25), true},
      {"open start, entered after the end", Jour(20), z, z, Jour(15), false},
  };
  for (const Cas& c : cas) {
    const uint32_t r = Ressource(G::Classe, c.nom);
    Membre(ana, r, c.entree, c.sortie);
    EXPECT_EQ(requetesEleves->GetElevesDeRessourceSurPeriode(r, c.debut, c.fin), c.compte ? VN{ana} : VN{})
        << c.nom;
  }
  EXPECT_EQ(requetesEleves->GetElevesDeRessourceSurPeriode(groupe, JourSemaine(12, 0), JourSemaine(13, 0)),
            (VN{ana, bob, cleo, fay}));
  EXPECT_EQ(requetesEleves->GetElevesDeRessourceSurPeriode(classe, JourSemaine(12, 0), JourSemaine(13, 0)),
            (VN{ana, cleo}));
}

TEST_F(RequetesEleves, ElevesCommuns) {
  EXPECT_EQ(requetesEleves->GetElevesCommuns(classe, td), VN{ana});
  // Fay left the class before entering the option group.
  EXPECT_EQ(requetesEleves->GetElevesCommuns(classe, option), VN{bob});
  EXPECT_TRUE(requetesEleves->ExisteEleveCommun(classe, option, 0));
  EXPECT_FALSE(requetesEleves->ExisteEleveCommun(classe, option, bob));
  EXPECT_EQ(requetesEleves->GetElevesCommunsSurDomaine(classe, option, Semaines(12, 20)), VN{});
  EXPECT_EQ(requetesEleves->GetElevesCommunsSurDomaine(classe, option, Semaines(5, 8)), VN{bob});
  EXPECT_EQ(requetesEleves->GetElevesCommunsALaDate(classe, option, JourSemaine(3, 0)), VN{bob});
  EXPECT_EQ(requetesEleves->GetElevesCommunsALaDate(classe, option, JourSemaine(12, 0)), VN{});
  // Outside the year: none, whoever is open-ended.
  EXPECT_EQ(requetesEleves->GetElevesCommunsALaDate(classe, td, Jour(-1)), VN{});
  EXPECT_EQ(requetesEleves->GetElevesCommunsALaDate(classe, td, JourSemaine(53, 0)), VN{});
  EXPECT_EQ(requetesEleves->GetElevesCommunsALaDate(classe, td, JourSemaine(52, 4)), VN{ana});

  EXPECT_TRUE(requetesEleves->ExisteEleveCommunAuxDates(classe, 1, 3, groupe, 1, 3));
  EXPECT_FALSE(requetesEleves->ExisteEleveCommunAuxDates(classe, 1, 3, td, 1, 3));
  EXPECT_TRUE(requetesEleves->ExisteEleveCommunAuxDates(classe, 1, 3, td, 1, 7));
  EXPECT_FALSE(requetesEleves->ExisteEleveCommunAuxDates(classe, 1, 3, option, 1, 3));
  EXPECT_FALSE(requetesEleves->ExisteEleveCommunAuxDates(option, 1, 3, classe, 1, 3));
}

TEST_F(RequetesEleves, IntervallesDePresenceEnCommun) {
  const uint32_t r1 = Ressource(G::Classe, "R1"), r2 = Ressource(G::TD, "R2");
  // Yann first: his interval is listed, then Xavier's two memberships in
  // R2 widen it twice.
  const uint32_t yann = Eleve("Yann"), xavier = Eleve("Xavier"), zoe = Eleve("Zoé");
  Membre(yann, r1);
  Membre(yann, r2, JourSemaine(3, 0), JourSemaine(6, 4));
  Membre(xavier, r1, JourSemaine(1, 0), JourSemaine(20, 4));
  Membre(xavier, r2, JourSemaine(2, 0), JourSemaine(4, 4));
  Membre(xavier, r2, JourSemaine(5, 0), JourSemaine(8, 4));
  Membre(zoe, r1, JourSemaine(30, 0));
  Membre(zoe, r2, TDateTime(), JourSemaine(31, 4));
  Membre(zoe, r2, TDateTime(), JourSemaine(29, 4));  // ends before her entry into R1
  const TIntervalDatetimeDynArray attendu = {CreerIntervalDateTime(JourSemaine(2, 0), JourSemaine(8, 4)),
                                             CreerIntervalDateTime(JourSemaine(30, 0), JourSemaine(31, 4))};
  EXPECT_EQ(requetesEleves->GetIntervallesDatePresenceEnCommunDesEtudiants(r1, r2, 0), attendu);
  EXPECT_EQ(requetesEleves->GetIntervallesDatePresenceEnCommunDesEtudiants(r1, r2, zoe),
            TIntervalDatetimeDynArray{attendu[0]});

  // One new interval meeting two listed ones widens each on its own:
  // neither is merged with the other, and both move to the end.
  const uint32_t r3 = Ressource(G::Classe, "R3"), r4 = Ressource(G::TD, "R4");
  const uint32_t a = Eleve("A"), b = Eleve("B"), c = Eleve("C");
  Membre(a, r3);
  Membre(a, r4, JourSemaine(1, 0), JourSemaine(2, 4));
  Membre(b, r3);
  Membre(b, r4, JourSemaine(5, 0), JourSemaine(6, 4));
  Membre(c, r3, JourSemaine(2, 0), JourSemaine(5, 4));
  Membre(c, r4);
  EXPECT_EQ(requetesEleves->GetIntervallesDatePresenceEnCommunDesEtudiants(r3, r4, 0),
            (TIntervalDatetimeDynArray{CreerIntervalDateTime(JourSemaine(1, 0), JourSemaine(5, 4)),
                                       CreerIntervalDateTime(JourSemaine(2, 0), JourSemaine(6, 4))}));

  // Open on every side: the whole year.
  const uint32_t r5 = Ressource(G::Classe, "R5"), r6 = Ressource(G::TD, "R6");
  Membre(a, r5);
  Membre(a, r6);
  EXPECT_EQ(requetesEleves->GetIntervallesDatePresenceEnCommunDesEtudiants(r5, r6, 0),
            TIntervalDatetimeDynArray{CreerIntervalDateTime(temps.GetPremiereDate(), temps.GetDerniereDate())});
}

TEST_F(RequetesEleves, SemainesDesAppartenances) {
  const TDateTime z;
  EXPECT_EQ(requetesEleves->GetDomaineDesDates(z, z), DomainePlein);
  EXPECT_EQ(requetesEleves->GetDomaineDesDates(JourSemaine(3, 2), JourSemaine(5, 0)), Semaines(3, 5));
  EXPECT_EQ(requetesEleves->GetDomaineDesDates(JourSemaine(5, 0), JourSemaine(3, 2)), Semaines(3, 5));
  EXPECT_EQ(requetesEleves->GetDomaineDesDates(z, JourSemaine(5, 0)), Semaines(1, 5));
  EXPECT_EQ(requetesEleves->GetDomaineDesDates(JourSemaine(50, 0), z), Semaines(50, 52));
  EXPECT_TRUE(requetesEleves->GetDomaineDesDates(Jour(-3), JourSemaine(5, 0)).EstVide());
  EXPECT_TRUE(requetesEleves->GetDomaineDesDates(JourSemaine(5, 0), JourSemaine(53, 0)).EstVide());

  EXPECT_EQ(requetesEleves->GetDomaineEleveRessource(cleo, classe), Semaines(10, 52));
  EXPECT_TRUE(requetesEleves->GetDomaineEleveRessource(cleo, option).EstVide());
  // With two memberships the last one visited answers.
  Membre(cleo, option, JourSemaine(2, 0), JourSemaine(3, 0));
  Membre(cleo, option, JourSemaine(40, 0));
  EXPECT_EQ(requetesEleves->GetDomaineEleveRessource(cleo, option), Semaines(40, 52));
  EXPECT_TRUE(requetesEleves->EstEleveDeRessourceSurDomaine(cleo, option, Domaine({3})));
  EXPECT_FALSE(requetesEleves->EstEleveDeRessourceSurDomaine(cleo, option, Semaines(4, 39)));
  EXPECT_TRUE(requetesEleves->EstEleveDeRessourceSurDomaine(bob, classe, Semaines(5, 8)));
  EXPECT_FALSE(requetesEleves->EstEleveDeRessourceSurDomaine(bob, classe, Semaines(12, 20)));

  // Between grid days: Cléo enters on Thursday of week 10.
  EXPECT_FALSE(requetesEleves->EstEleveDeRessourceEntreJours(cleo, classe, Domaine({10}), 0, 1));
  EXPECT_TRUE(requetesEleves->EstEleveDeRessourceEntreJours(cleo, classe, Domaine({10}), 0, 3));
  EXPECT_TRUE(requetesEleves->EstEleveDeRessourceEntreJours(cleo, classe, Semaines(9, 11), 0, 1));
  EXPECT_FALSE(requetesEleves->EstEleveDeRessourceEntreJours(cleo, classe, Semaines(1, 9), 0, 4));
}

// The entry and exit weeks cut at the day of a place (20 places a day,
// Monday to Friday).
TEST_F(RequetesEleves, SemainesDansLaRessourceSelonLaPlace) {
  const uint32_t gil = Eleve("Gil");
  Membre(gil, classe, TDateTime(), JourSemaine(8, 1));  // leaves on Tuesday of week 8
  struct Cas {
    uint32_t eleve;
    int32_t place;
    TypeDomaine attendu;
  };
  const Cas cas[] = {
      {cleo, 40, Semaines(11, 52)},  // Wednesday (day 3): entered after it (3 > 2)
      {cleo, 60, Semaines(10, 52)},  // Thursday (day 4): entered that day
      {cleo, 100, Semaines(10, 52)},  // no place: no cut
      {gil, 40, Semaines(1, 7)},      // Wednesday: left before it (1 < 2)
      {gil, 20, Semaines(1, 8)},      // Tuesday: left that day
      {gil, 0, Semaines(1, 8)},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(requetesEleves->GetDomaineEleveDansRessource(c.eleve, classe, c.place, DomainePlein), c.attendu)
        << "student " << c.eleve << " place " << c.place;
  EXPECT_EQ(requetesEleves->GetDomaineEleveDansRessource(cleo, classe, 60, Semaines(1, 12)), Semaines(10, 12));
  EXPECT_TRUE(requetesEleves->GetDomaineEleveDansRessource(9999, classe, 60, DomainePlein).EstVide());
}

TEST_F(RequetesEleves, IdentifiantEtConnexions) {
  TypeEleve e;
  eleves->LireArticleExistant(bob, e);
  e.Identifiant = "BOB-42";
  eleves->Modifier(bob, e);
  EXPECT_EQ(requetesEleves->GetEleveDIdentifiant("BOB-42"), bob);
  EXPECT_EQ(requetesEleves->GetEleveDIdentifiant("inconnu"), 0u);

  auto creer = [&](uint32_t eleve, TypeGenreAuthentifiant genre, const std::string& login, const std::string& mdp) {
    TypeAuthentifiant a;
    authentifiants->InitialiserArticle(a);
    a.NumeroIndividu = eleve;
    a.GenreConnexion = TypeGenreConnexion::GConnex_Eleve;
    a.GenreAuthentifiant = genre;
    a.Login.SetValeurEnClair(login);
    a.MotDePasse.SetValeurEnClair(mdp);
    return authentifiants->Creer(a);
  };
  const uint32_t net = creer(ana, TypeGenreAuthentifiant::GAut_Net, "ana.net", "mot-de-passe");
  const uint32_t cas = creer(ana, TypeGenreAuthentifiant::GAut_CAS, "ana.cas", "");
  EXPECT_EQ(requetesEleves->GetAuthentifiantEleve(ana), net);
  EXPECT_EQ(requetesEleves->GetAuthentifiantCASEleve(ana), cas);
  EXPECT_EQ(requetesEleves->GetAuthentifiantEleve(bob), 0u);
  EXPECT_EQ(requetesEleves->GetEleveDeLogin(" ANA.NET "), ana);
  EXPECT_EQ(requetesEleves->GetEleveDeLogin("ana.cas"), 0u);
  EXPECT_EQ(requetesEleves->GetEleveDeLoginCAS("ana.cas"), ana);
  EXPECT_EQ(requetesEleves->GetEleveDeLoginCAS("ana.net"), 0u);
  EXPECT_EQ(requetesEleves->GetMotDePasseEleve(ana), "mot-de-passe");
  EXPECT_EQ(requetesEleves->GetMotDePasseEleve(bob), "");
  EXPECT_EQ(requetesRessourcesEleves->FRequetesEleves, requetesEleves);
}

}  // namespace

}  // namespace essai_model_requetes_eleves
