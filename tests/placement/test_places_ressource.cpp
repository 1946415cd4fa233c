// The place counts over the test base's grid: Monday to Friday, 20 places a
// day, 100 a week.
#include <gtest/gtest.h>

#include "model/DisponibilitesRessources.h"
#include "model/ParametresDemiPension.h"
#include "placement/PlacesRessource.h"
#include "tests/model/BaseEssai.h"

namespace essai_places_ressource {

using namespace kc;
using ::essai::Domaine;

// A teacher and a room; the lunch break, 2 places in the window [8, 12) of
// the day, applies to teachers. Wednesday of week 5 is a public holiday.
struct PlacesRessource : ::testing::Test, essai::TBaseEssai {
  uint32_t prof = 0, salle = 0, classe = 0;
  void SetUp() override {
    ASSERT_EQ(temps.GetPlacesParJour(), 20);
    ASSERT_EQ(temps.GetPlacesParSemaine(), 100);
    prof = Ressource(G::Professeur, "Prof");
    salle = Ressource(G::Salle, "Salle");
    classe = Ressource(G::Classe, "Classe");
    TParametresDemiPension* dp = racine->ParametresDemiPension();
    dp->SetDebut(8);
    dp->SetFin(12);
    dp->SetDuree(2);
    dp->SetGenresRessources(TypeGenresRessourcesEx{ProfesseurEx});
    Ferie(JourSemaine(5, 2), JourSemaine(5, 2));
  }
  void Ferie(TDateTime debut, TDateTime fin) {
    TypeJourFerie f;
    feries->InitialiserArticle(f);
    f.DateDebut = debut;
    f.DateFin = fin;
    feries->Creer(f);
  }
  uint32_t Indisponible(uint32_t ressource, int32_t debut, int32_t fin, TypeDomaine semaines,
                        TypeGenreDisponibilite genre = TypeGenreDisponibilite::GRDisponibilite) {
    TypeDisponibiliteRessource d;
    disponibilitesRessources->InitialiserArticle(d);
    d.Genre = genre;
    d.NumeroRessource = ressource;
    d.PlaceDebut = debut;
    d.PlaceFin = fin;
    d.DomaineDisponibilite = semaines;
    return disponibilitesRessources->Creer(d);
  }
};

TEST_F(PlacesRessource, PlacesEtPlacesFeriees) {
  struct Cas {
    const char* nom;
    TypeDomaine semaines;
    bool feriesInclus;
    int32_t places, feriees;
  };
  const Cas cas[] = {
      {"a week with a holiday on a working day", Domaine({5}), false, 100, 20},
      {"holidays included", Domaine({5}), true, 100, 0},
      {"three weeks", Domaine({4, 5, 6}), false, 300, 20},
      {"no holiday", Domaine({4}), false, 100, 0},
      {"no week", TypeDomaine(), false, 0, 0},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(NombrePlacesDeDomaine(racine.get(), c.semaines), c.places) << c.nom;
    EXPECT_EQ(NombrePlacesFerieesDeDomaine(racine.get(), c.semaines, c.feriesInclus), c.feriees) << c.nom;
  }
}

TEST_F(PlacesRessource, FerieUnJourNonOuvre) {
  Ferie(JourSemaine(6, 5), JourSemaine(6, 6));  // Saturday and Sunday
  EXPECT_EQ(NombrePlacesFerieesDeDomaine(racine.get(), Domaine({6}), false), 0);
  EXPECT_EQ(NombreJoursFeriesOuvresDeDomaine(racine.get(), Domaine({5, 6})), 1);
}

// One unavailability over the whole Monday of week 4: the teacher's lunch
// break takes 2 of its places, the room has none.
TEST_F(PlacesRessource, IndisponibilitesEtPauseDejeuner) {
  Indisponible(prof, 0, 19, Domaine({4}));
  Indisponible(salle, 0, 19, Domaine({4}));
  Indisponible(classe, 0, 19, Domaine({4}));
  // Wishes are not counted.
  Indisponible(prof, 20, 39, Domaine({4}), TypeGenreDisponibilite::GRVoeu);
  struct Cas {
    const char* nom;
    uint32_t ressource;
    TypeDomaine semaines;
    int32_t attendu;
  };
  const Cas cas[] = {
      {"teacher", prof, Domaine({4}), 18},
      {"room", salle, Domaine({4}), 20},
      {"class, its kind not named", classe, Domaine({4}), 20},
      {"other weeks", prof, Domaine({6}), 0},
      {"no resource", 999, Domaine({4}), 0},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(NombrePlacesIndisponiblesDeRessource(racine.get(), c.ressource, c.semaines, false), c.attendu) << c.nom;
}

// An unavailability on the holiday counts only when holidays are included;
// one lunch break per day and week, shared by two unavailabilities.
TEST_F(PlacesRessource, FeriesEtPauseParJour) {
  Indisponible(salle, 40, 45, Domaine({4, 5}));  // Wednesday, 6 places
  EXPECT_EQ(NombrePlacesIndisponiblesDeRessource(racine.get(), salle, Domaine({4, 5}), false), 6);
  EXPECT_EQ(NombrePlacesIndisponiblesDeRessource(racine.get(), salle, Domaine({4, 5}), true), 12);
  Indisponible(prof, 48, 49, Domaine({4, 5}));  // Wednesday, inside the window
  Indisponible(prof, 50, 51, Domaine({4}));     // the same day, the break used up
  EXPECT_EQ(NombrePlacesIndisponiblesDeRessource(racine.get(), prof, Domaine({4, 5}), false), 2);
  EXPECT_EQ(NombrePlacesIndisponiblesDeRessource(racine.get(), prof, Domaine({4, 5}), true), 2);
}

// The lunch break of each working day that is no holiday is added.
TEST_F(PlacesRessource, PlacesExclues) {
  Indisponible(prof, 0, 19, Domaine({4}));
  Indisponible(salle, 0, 19, Domaine({4}));
  struct Cas {
    const char* nom;
    uint32_t ressource;
    TypeDomaine semaines;
    bool feriesInclus;
    int32_t attendu;
  };
  const Cas cas[] = {
      {"teacher, a week with a holiday", prof, Domaine({4, 5}), false, 18 + 2 * (2 * 5 - 1)},
      {"teacher, holidays included", prof, Domaine({4, 5}), true, 18 + 2 * 10},
      {"room", salle, Domaine({4, 5}), false, 20},
      {"no resource", 999, Domaine({4, 5}), false, 0},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(NombrePlacesExcluesDeRessource(racine.get(), c.ressource, c.semaines, c.feriesInclus), c.attendu)
        << c.nom;
}

}  // namespace essai_places_ressource
