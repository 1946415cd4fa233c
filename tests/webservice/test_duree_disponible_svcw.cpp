// The free time of a resource over weeks, in days, on a grid of Monday to
// Friday, 2 places an hour, 8 hours (16 places a day, 80 a week; a day of
// 24 hours is 48 places).
#include <gtest/gtest.h>

#include "model/BaseXiKC.h"
#include "model/DisponibilitesRessources.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresTemps.h"
#include "model/Periodes.h"
#include "model/Ressources.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcW.h"

using namespace kc;

namespace essai_duree_disponible {

using G = TypeGenreRessource;

TypeDomaine Semaines(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int w : semaines) d.AjouterSemaine(w);
  return d;
}

// A teacher unavailable every Monday of weeks 1 to 3, with a lunch break of
// 2 places; Tuesday of week 2 is a public holiday.
class TDureeDisponible : public essai_traitements::RacineAvecServices {
 protected:
  // Builds a week whose free places can be counted by hand. The unavailability covers places 0 to
  // 15, both ends included, which is the whole of Monday. The lunch break applies to teachers, so
  // it concerns the resource created here.
  void SetUp() override {
    RacineAvecServices::SetUp();
    DefinirRacineSvcW(nullptr);
    TypeDescriptionGrille grille;
    grille.PremiereDate = EncodeDate(2026, 9, 7);
    grille.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
    grille.PlacesParHeure = 2;
    grille.HeuresParJour = 8;
    Racine->ParametresTemps()->InitialiserDepuisGrille(grille);
    Racine->ParametresTemps()->GetJoursOuvres()->SetValeur(grille.Jours);
    ASSERT_EQ(Racine->ParametresTemps()->GetPlacesParSemaine(), 80);
    TParametresDemiPension* dp = Racine->ParametresDemiPension();
    dp->SetDebut(6);
    dp->SetFin(10);
    dp->SetDuree(2);
    dp->SetGenresRessources(TypeGenresRessourcesEx{ProfesseurEx});
    Prof = essai_placement::CreerRessource(*Racine, G::Professeur, "Durand");
    TypeDisponibiliteRessource d;
    Racine->XiDisponibiliteRessource()->InitialiserArticle(d);
    d.Genre = TypeGenreDisponibilite::GRDisponibilite;
    d.NumeroRessource = Prof;
    d.PlaceDebut = 0;
    d.PlaceFin = 15;
    d.DomaineDisponibilite = Semaines({1, 2, 3});
    Racine->XiDisponibiliteRessource()->Creer(d);
    TypeJourFerie f;
    Racine->XiJourFerie()->InitialiserArticle(f);
    f.DateDebut = f.DateFin = EncodeDate(2026, 9, 15);
    Racine->XiJourFerie()->Creer(f);
  }
  // Rewrites both caps at once, so a row of the table does not inherit a cap from the row before.
  // Zero means no cap.
  void Maxima(int32_t jour, int32_t semaine) {
    TypeRessource r;
    Racine->XiRessource()->LireArticleExistant(Prof, r);
    r.MaxHeuresJour = jour;
    r.MaxHeuresHebdo = semaine;
    Racine->XiRessource()->Modifier(Prof, r);
  }
  uint32_t Prof = 0;
};

// Weeks 1 and 3: 80 - (14 + 2 x 5) = 56; week 2: 80 - 16 - (14 + 2 x 4) = 42.
TEST_F(TDureeDisponible, ParSemaineEtPlafonds) {
  // The caps apply week by week, before the sum. A weekly cap of 50 cuts 56 to 50 and leaves the
  // holiday week at 42. A daily cap of 9 gives 9 x 5 = 45, and week 2 stays at 42: its holiday
  // does not lower the multiplier, since 9 x 4 would have given 36.
  struct Cas {
    const char* nom;
    int32_t maxJour, maxSemaine;
    TypeDomaine semaines;
    bool feriesInclus;
    int64_t places;
  };
  const Cas cas[] = {
      {"three weeks, a holiday", 0, 0, Semaines({1, 2, 3}), false, 56 + 42 + 56},
      {"holidays included", 0, 0, Semaines({1, 2, 3}), true, 3 * 56},
      {"a weekly cap cuts two weeks", 0, 50, Semaines({1, 2, 3}), false, 50 + 42 + 50},
      {"a daily cap times the working days", 9, 0, Semaines({1, 2, 3}), false, 45 + 42 + 45},
      {"no week", 0, 0, TypeDomaine(), false, 0},
  };
  for (const Cas& c : cas) {
    Maxima(c.maxJour, c.maxSemaine);
    // Places are turned into days of 24 hours by dividing by 48: the first row gives 154 / 48,
    // about 3.2 days.
    EXPECT_DOUBLE_EQ(DureeDisponibleDeRessource(Racine.get(), Prof, c.semaines, c.feriesInclus),
                     static_cast<double>(c.places) / 48.0)
        << c.nom;
  }
}

TEST_F(TDureeDisponible, RessourceAbsente) {
  // No resource has number 999: the answer is zero, without an exception.
  EXPECT_DOUBLE_EQ(DureeDisponibleDeRessource(Racine.get(), 999, Semaines({1, 2, 3}), false), 0.0);
}

// A week that a resource cannot use at all gives nothing, not less.
TEST_F(TDureeDisponible, SemaineSansPlaceLibre) {
  // Places 16 to 79 complete the Monday already taken, so all 80 places of week 1 are unavailable.
  // If lunch breaks were still subtracted there, week 1 would turn negative and eat into the 56
  // places of week 3. The expected 56 / 48 is week 3 alone.
  TypeDisponibiliteRessource d;
  Racine->XiDisponibiliteRessource()->InitialiserArticle(d);
  d.Genre = TypeGenreDisponibilite::GRDisponibilite;
  d.NumeroRessource = Prof;
  d.PlaceDebut = 16;
  d.PlaceFin = 79;
  d.DomaineDisponibilite = Semaines({1});
  Racine->XiDisponibiliteRessource()->Creer(d);
  EXPECT_DOUBLE_EQ(DureeDisponibleDeRessource(Racine.get(), Prof, Semaines({1, 3}), false), 56.0 / 48.0);
}

}  // namespace essai_duree_disponible
