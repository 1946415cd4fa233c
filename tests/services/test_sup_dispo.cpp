// A course's availabilities as a bit set of the week's places: read from
// the course table, written back through a recording course service.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/AccesseursServices.h"
#include "model/ParametresTemps.h"
#include "model/services/Cours_idl.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "services/SupDispo.h"
#include "tests/model/DomainesEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"

namespace essai_sup_dispo {

using namespace kc;
using kc::essai_traitements::RacineAvecServices;
using kc::essai_traitements::TAppel;
using kc::essai_traitements::TServiceEnregistreur;

constexpr auto Voeu = TypeGenreDisponibilite::GRVoeu;
// The two genres share every helper below, and a test picks one to show that the other is left out
// of a reading or passed on unchanged to the service.
constexpr auto Indispo = TypeGenreDisponibilite::GRDisponibilite;

// One call of AjouterUneDisponibilite or EnleverUneDisponibilite.
struct TypeAppelDispo {
  std::string Operation;
  uint32_t Cours;
  TypeGenreDisponibilite Genre;
  TypeDomaine Domaine;
  // Days count from 0 within the week and places from 0 within the day, with both ends included.
  // One place at the start of the second day is therefore days 1..1, places 0..0.
  int32_t PremierJour, DernierJour, PlaceDebut, PlaceFin;
  // Equality covers all the fields, so a right run written with the wrong weeks or genre still
  // fails a comparison.
  bool operator==(const TypeAppelDispo&) const = default;
};

// GoogleTest prints a mismatching call through this operator. Any genre other than Voeu shows as
// D.
std::ostream& operator<<(std::ostream& o, const TypeAppelDispo& a) {
  return o << a.Operation << "(" << a.Cours << ", " << (a.Genre == Voeu ? "V" : "D") << ", "
           << a.Domaine.ToString() << ", jours " << a.PremierJour << ".." << a.DernierJour << ", places "
           << a.PlaceDebut << ".." << a.PlaceFin << ")";
}

class SupDispo : public RacineAvecServices {
 protected:
  void SetUp() override {
    RacineAvecServices::SetUp();
    // The recorder is registered before the service is requested below, so that Service is
    // obtained with it in place.
    Enregistreur = &Inscrire<IServiceCours>();
    for (const char* op : {"AjouterUneDisponibilite", "EnleverUneDisponibilite"}) {
      // Both operations take the same argument names, so one body serves them. The lambda copies
      // op, a pointer to a string literal, and so stays valid after the loop ends.
      Enregistreur->Comportements[op] = [this, op](const TAppel& a) {
        Appels.push_back({op, a.Valeur<uint32_t>("ANumeroCours"), a.Valeur<TypeGenreDisponibilite>("AGenreDispo"),
                          a.Valeur<TypeDomaine>("ADomaine"), a.Valeur<int32_t>("APremierJour"),
                          a.Valeur<int32_t>("ADernierJour"), a.Valeur<int32_t>("APlaceJourDebut"),
                          a.Valeur<int32_t>("APlaceJourFin")});
      };
    }
    ASSERT_TRUE(GetServiceDeBase(Racine.get(), Service));
    TParametresTemps* t = Racine->ParametresTemps();
    P = t->GetPlacesParJour();
    // With at least 4 places a day, P + 1 is 5 or more, which keeps the list 2, 3, 4, P + 1 of the
    // reading test ascending and free of duplicates.
    ASSERT_GE(P, 4);
    Jours = t->GetPlacesParSemaine() / P;
    // The case of three whole days reaches day 2. A failed assertion here keeps the test body from
    // running.
    ASSERT_GE(Jours, 3);
    Refs = essai_placement::CreerReferencesCours(*Racine);
  }

  uint32_t Cours() {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.DomainePotentiel = DomainePlein;
    c.Etat = TypeEtatCours::APoser;
    // The number of places in the week is one past the last place index, so the course, in state
    // APoser, starts on no place of the week.
    c.Place = Racine->ParametresTemps()->GetPlacesParSemaine();
    c.Duree = 1;
    return Racine->XiCours()->Creer(c);
  }
  // Writes the row straight into the table, not through the service: Appels stays empty and a test
  // may give bounds beyond the week.
  void Dispo(uint32_t cours, TypeGenreDisponibilite g, int32_t debut, int32_t fin, TypeDomaine semaines) {
    TypeDisponibiliteCours d;
    Racine->XiDisponibiliteCours()->InitialiserArticle(d);
    d.NumeroCours = cours;
    d.Genre = g;
    d.PlaceDebut = debut;
    d.PlaceFin = fin;
    d.DomaineDisponibilite = semaines;
    Racine->XiDisponibiliteCours()->Creer(d);
  }
  // The places set, in order.
  static std::vector<int32_t> Places(const TypeOccupation& o) {
    std::vector<int32_t> p;
    for (int32_t i = 0; i < o.NombrePlaces(); ++i)
      if (o.Contient(i)) p.push_back(i);
    return p;
  }
  // Both ends are included, and the list is empty when a is less than de.
  static std::vector<int32_t> Suite(int32_t de, int32_t a) {
    std::vector<int32_t> p;
    for (int32_t i = de; i <= a; ++i) p.push_back(i);
    return p;
  }
  static TypeDomaine Semaines(int de, int a) { return essai_domaines::Intervalle(de, a); }
  // The expected call for a run inside one day, hence the same first and last day.
  TypeAppelDispo Ajout(uint32_t cours, TypeGenreDisponibilite g, TypeDomaine d, int32_t jour, int32_t debut,
                       int32_t fin) const {
    return {"AjouterUneDisponibilite", cours, g, d, jour, jour, debut, fin};
  }
  std::vector<TypeAppelDispo> Ajouts() const {
    std::vector<TypeAppelDispo> a;
    for (const auto& x : Appels)
      if (x.Operation == "AjouterUneDisponibilite") a.push_back(x);
    return a;
  }

  // Not owned here. Its own Appels lists operation names, while the fixture's Appels below keeps
  // the arguments of the adding and removing calls.
  TServiceEnregistreur* Enregistreur = nullptr;
  Intf<IServiceCours> Service;
  std::vector<TypeAppelDispo> Appels;
  int32_t P = 0, Jours = 0;
  essai_placement::TypeReferencesCours Refs;
};

TEST_F(SupDispo, TheSetHoldsAWordPerThirtyTwoPlacesAndOneMore) {
  struct Cas {
    int32_t places;
    size_t mots;
  } cas[] = {{0, 1}, {31, 1}, {32, 2}, {120, 4}, {128, 5}};
  for (const Cas& c : cas) {
    TypeOccupation o(c.places);
    EXPECT_EQ(o.Mots().size(), c.mots) << c.places;
    EXPECT_TRUE(Places(o).empty());
  }
  const TypeOccupation semaine = AllouerOccupationSemaine(*Racine);
  EXPECT_EQ(semaine.Mots().size(), static_cast<size_t>(Racine->ParametresTemps()->GetPlacesParSemaine() / 32 + 1));
}

TEST_F(SupDispo, ReadingKeepsTheGenreAskedOfTheCourseOnly) {
  const uint32_t cours = Cours(), autre = Cours();
  Dispo(cours, Voeu, 2, 4, Semaines(1, 3));
  // Weeks 10 to 12 do not overlap weeks 1 to 3, yet both rows end up in the same set: the reading
  // merges places whatever their weeks.
  Dispo(cours, Voeu, P + 1, P + 1, Semaines(10, 12));
  Dispo(cours, Indispo, 7, 9, DomainePlein);
  Dispo(autre, Voeu, 20, 22, DomainePlein);

  TypeOccupation o = AllouerOccupationSemaine(*Racine);
  o.Ajouter(P * 2);  // cleared by the reading
  LireDisponibilitesCours(*Racine, cours, Voeu, o);
  std::vector<int32_t> attendu = {2, 3, 4, P + 1};
  EXPECT_EQ(Places(o), attendu);

  // The same set is reused, so any wish left from the first reading would show here.
  LireDisponibilitesCours(*Racine, cours, Indispo, o);
  EXPECT_EQ(Places(o), Suite(7, 9));
}

TEST_F(SupDispo, ReadingIgnoresPlacesOutsideTheSet) {
  const uint32_t cours = Cours();
  TypeOccupation o(40);
  Dispo(cours, Voeu, 60, 70, DomainePlein);
  Dispo(cours, Voeu, 62, 65, DomainePlein);
  Dispo(cours, Voeu, 30, 200, DomainePlein);
  LireDisponibilitesCours(*Racine, cours, Voeu, o);
  // The range that starts at 30 is cut at the last place of the set. That bound is asked of the
  // set, so the test does not depend on how 40 places are rounded.
  EXPECT_EQ(Places(o), Suite(30, o.NombrePlaces() - 1));
}

TEST_F(SupDispo, WritingAddsOneAvailabilityPerRunWithinADay) {
  const uint32_t cours = Cours();
  const TypeDomaine d = Semaines(5, 9);
  struct Cas {
    std::string nom;
    std::vector<std::pair<int32_t, int32_t>> places;
    std::vector<TypeAppelDispo> ajouts;
  };
  const int32_t W = P * Jours;
  // Places are numbered through the week, and a run is cut at each day boundary. With P = 20,
  // places 18 to 21 become day 0, places 18..19, then day 1, places 0..1. Adjacent full days are
  // not merged into one call, although the operation accepts a range of days. With nothing set,
  // only the removal is expected.
  const Cas cas[] = {
      {"nothing set", {}, {}},
      {"over the end of one day and the start of the next",
       {{P - 2, P + 1}},
       {Ajout(cours, Voeu, d, 0, P - 2, P - 1), Ajout(cours, Voeu, d, 1, 0, 1)}},
      {"a whole day", {{P, 2 * P - 1}}, {Ajout(cours, Voeu, d, 1, 0, P - 1)}},
      {"three whole days, one per day",
       {{0, 3 * P - 1}},
       {Ajout(cours, Voeu, d, 0, 0, P - 1), Ajout(cours, Voeu, d, 1, 0, P - 1), Ajout(cours, Voeu, d, 2, 0, P - 1)}},
      {"two runs in one day", {{1, 2}, {5, 5}}, {Ajout(cours, Voeu, d, 0, 1, 2), Ajout(cours, Voeu, d, 0, 5, 5)}},
      {"the last place of the week", {{W - 1, W - 1}}, {Ajout(cours, Voeu, d, Jours - 1, P - 1, P - 1)}},
      {"places past the week are not written", {{W - 2, W + 5}}, {Ajout(cours, Voeu, d, Jours - 1, P - 2, P - 1)}},
  };
  for (const Cas& c : cas) {
    // Both records are cleared, since each case counts its own calls.
    Appels.clear();
    Enregistreur->Appels.clear();
    TypeOccupation o = AllouerOccupationSemaine(*Racine);
    for (auto [de, a] : c.places) o.AjouterIntervalle(de, a);
    EcrireDisponibilitesCours(*Racine, *Service, cours, Voeu, d, o);
    // Stops before front() is called on an empty vector, which is undefined.
    ASSERT_FALSE(Appels.empty()) << c.nom;
    // The genre's availabilities on the weeks go first, over the whole week.
    EXPECT_EQ(Appels.front(), (TypeAppelDispo{"EnleverUneDisponibilite", cours, Voeu, d, 0, Jours - 1, 0, P - 1}))
        << c.nom;
    EXPECT_EQ(Ajouts(), c.ajouts) << c.nom;
    // The extra one is the removal. The recorder also lists operations that do not fill Appels, so
    // this count can reveal a call the other checks miss.
    EXPECT_EQ(Enregistreur->Appels.size(), c.ajouts.size() + 1) << c.nom;
  }
}

TEST_F(SupDispo, WritingOnAllWeeksFirstRemovesTheGenre) {
  const uint32_t cours = Cours();
  std::vector<std::pair<uint32_t, TypeGenreDisponibilite>> suppressions;
  Enregistreur->Comportements["SupprimerDisponibilitesDuGenre"] = [&](const TAppel& a) {
    suppressions.push_back({a.Valeur<uint32_t>("ANumeroCours"), a.Valeur<TypeGenreDisponibilite>("AGenre")});
  };
  TypeOccupation o = AllouerOccupationSemaine(*Racine);
  o.AjouterIntervalle(3, 4);
  EcrireDisponibilitesCours(*Racine, *Service, cours, Indispo, DomainePlein, o);
  // On all weeks the removal by genre takes the place of EnleverUneDisponibilite, which must not
  // appear.
  const std::vector<std::string> ordre = {"SupprimerDisponibilitesDuGenre", "AjouterUneDisponibilite"};
  EXPECT_EQ(Enregistreur->Appels, ordre);
  const std::vector<std::pair<uint32_t, TypeGenreDisponibilite>> attendu = {{cours, Indispo}};
  EXPECT_EQ(suppressions, attendu);
  EXPECT_EQ(Ajouts(), std::vector<TypeAppelDispo>{Ajout(cours, Indispo, DomainePlein, 0, 3, 4)});
}

TEST_F(SupDispo, RefusalsOfTheServiceAreIgnored) {
  const uint32_t cours = Cours();
  // A single week, not all of them, so that the writing goes through EnleverUneDisponibilite, the
  // operation made to refuse.
  const TypeDomaine d = Semaines(2, 2);
  Enregistreur->Comportements["EnleverUneDisponibilite"] = [](const TAppel&) {
    essai_traitements::Lever<TResultatBaseDroitsInsuffisants>();
  };
  int ajouts = 0;
  Enregistreur->Comportements["AjouterUneDisponibilite"] = [&](const TAppel&) {
    // Only the first addition fails. The runs lie on two different days and need two calls, so a
    // count of 2 proves the writing went on after both the refused removal and the failed
    // addition.
    if (++ajouts == 1) essai_traitements::Lever<TResultatBaseAnnulationTraitementAvecErreur>();
  };
  TypeOccupation o = AllouerOccupationSemaine(*Racine);
  o.AjouterIntervalle(1, 1);
  o.AjouterIntervalle(P + 1, P + 1);
  EXPECT_NO_THROW(EcrireDisponibilitesCours(*Racine, *Service, cours, Voeu, d, o));
  EXPECT_EQ(ajouts, 2);
}

TEST_F(SupDispo, DuringAConversionRunsAreReadInTheOldGridAndConverted) {
  // Old grid: 10 places a day at 1 an hour, Monday to Saturday; new one:
  // 20 places a day (the base's), Monday to Friday.
  ASSERT_EQ(P, 20);
  // As bit sets, 126 is bits 1 to 6 and 62 is bits 1 to 5, Monday being bit 1.
  const TypeEnsembleJoursKC lundiASamedi = TJourKC::CardinalEnEnsembleJoursKC(126);
  const TypeEnsembleJoursKC lundiAVendredi = TJourKC::CardinalEnEnsembleJoursKC(62);
  auto g = std::make_unique<TGestionConversionGrilleHoraire>(lundiASamedi, 10, 1);
  g->ChoisirGrille(20, 10, lundiAVendredi);
  // Ownership passes to the root and g is left null, so the new grid has to be chosen before this
  // line.
  Racine->AjouterObjetParClasse(std::move(g));

  const uint32_t cours = Cours();
  const TypeDomaine d = Semaines(1, 4);
  TypeOccupation o = AllouerOccupationSemaine(*Racine);
  o.AjouterIntervalle(3, 4);    // Monday, hours 3 and 4
  o.AjouterIntervalle(8, 11);   // over the end of Monday, two runs in the old grid
  // Place 50 is 50 / 10 = day 5 in the old grid. The old week has 6 x 10 = 60 places, so 60 is the
  // first index beyond it.
  o.AjouterIntervalle(50, 52);  // Saturday, closed in the new grid: dropped
  o.AjouterIntervalle(60, 62);  // past the old week
  EcrireDisponibilitesCours(*Racine, *Service, cours, Voeu, d, o);
  // Each bound is doubled within its day: 3..4 gives 6..8. Places 8 to 11 split at 10 into 8..9 on
  // Monday, giving 16..18, and 0..1 on Tuesday, giving 0..2.
  const std::vector<TypeAppelDispo> attendu = {Ajout(cours, Voeu, d, 0, 6, 8), Ajout(cours, Voeu, d, 0, 16, 18),
                                               Ajout(cours, Voeu, d, 1, 0, 2)};
  EXPECT_EQ(Ajouts(), attendu);
}

}  // namespace essai_sup_dispo
