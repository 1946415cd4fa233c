// Positions of the year's timetable (week and place), their intervals, the
// factory that binds them to a base's time parameters and hour labels, and
// the day of a place.

#include <gtest/gtest.h>

#include <vector>

#include "core/InitialisationCore.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresTemps.h"
#include "model/SemaineEtPlace.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_semaine_et_place {

using namespace kc;

namespace {

// A link answering a fixed number of places per week.
TParametresSemaineEtPlace Lien(int32_t placesParSemaine) {
  TParametresSemaineEtPlace p;
  p.PlacesParSemaine = [placesParSemaine] { return placesParSemaine; };
  return p;
}

TypeSemaineEtPlace Position(int semaine, int32_t place, TParametresSemaineEtPlace* p) {
  TypeSemaineEtPlace s;
  s.Initialize(static_cast<TypeIntervalleDomaineHebdomadaire>(semaine), place, p);
  return s;
}

TypeIntervalSemaineEtPlace Intervalle(int du, int32_t placeDu, int au, int32_t placeAu, TParametresSemaineEtPlace* p) {
  TypeIntervalSemaineEtPlace i;
  i.Initialize(static_cast<uint8_t>(du), placeDu, static_cast<uint8_t>(au), placeAu, p);
  return i;
}

TEST(SemaineEtPlace, MovingForwardAndBack) {
  auto lien = Lien(30);
  TypeSemaineEtPlace s = Position(3, 10, &lien);
  s.IncPlace(65);
  EXPECT_EQ(s.Semaine, 5);
  EXPECT_EQ(s.Place, 15);
  s.DecPlace(65);
  EXPECT_EQ(s, Position(3, 10, &lien));
  EXPECT_EQ(Intervalle(3, 10, 5, 15, &lien).DureeEnPlaces(), 66);

  auto quarante = Lien(40);
  s = Position(10, 39, &quarante);
  s.IncPlace(1);
  EXPECT_EQ(s, Position(11, 0, &quarante));
  s.DecPlace(1);
  EXPECT_EQ(s, Position(10, 39, &quarante));
  EXPECT_EQ(Intervalle(10, 5, 11, 4, &quarante).DureeEnPlaces(), 40);
  s.IncPlace(0);
  s.DecPlace(-3);
  EXPECT_EQ(s, Position(10, 39, &quarante));
}

TEST(SemaineEtPlace, MovesGiveWhatSingleStepsGive) {
  // The moves against a place-by-place walk, places in and out of the week,
  // weeks wrapping as a byte, weeks without places.
  struct TCas {
    int32_t ParSemaine;
    int Semaine;
    int32_t Place;
  };
  for (const TCas& c : {TCas{30, 3, 10}, TCas{30, 1, 0}, TCas{30, 255, 29}, TCas{30, 0, 0}, TCas{30, 2, 45},
                        TCas{30, 2, -4}, TCas{1, 4, 0}, TCas{0, 4, 0}, TCas{0, 4, -3}, TCas{-2, 4, -5}}) {
    auto lien = Lien(c.ParSemaine);
    for (int32_t n : {1, 2, 5, 29, 30, 31, 61, 200, 1000}) {
      TypeSemaineEtPlace rapide = Position(c.Semaine, c.Place, &lien), lente = rapide;
      rapide.IncPlace(n);
      for (int32_t k = 0; k < n; ++k) {
        if (lente.Place == c.ParSemaine - 1) {
          lente.Place = 0;
          ++lente.Semaine;
        } else {
          ++lente.Place;
        }
      }
      EXPECT_EQ(rapide, lente) << c.ParSemaine << " " << c.Semaine << " " << c.Place << " +" << n;
      rapide = lente = Position(c.Semaine, c.Place, &lien);
      rapide.DecPlace(n);
      for (int32_t k = 0; k < n; ++k) {
        if (lente.Place == 0) {
          lente.Place = c.ParSemaine - 1;
          --lente.Semaine;
        } else {
          --lente.Place;
        }
      }
      EXPECT_EQ(rapide, lente) << c.ParSemaine << " " << c.Semaine << " " << c.Place << " -" << n;
    }
  }
  // A large count costs no more than a small one.
  auto lien = Lien(30);
  TypeSemaineEtPlace s = Position(1, 0, &lien);
  s.IncPlace(2'000'000'000);
  EXPECT_EQ(s.Place, 2'000'000'000 % 30);
  EXPECT_EQ(s.Semaine, static_cast<uint8_t>(1 + 2'000'000'000 / 30));
}

TEST(SemaineEtPlace, ComparisonsAndIntervals) {
  auto a = Lien(40), b = Lien(40);
  EXPECT_EQ(Position(3, 5, &a), Position(3, 5, &b));  // the link is not compared
  EXPECT_LT(Position(3, 39, &a), Position(4, 0, &a));
  EXPECT_GT(Position(200, 0, &a), Position(100, 5, &a));  // weeks as unsigned bytes
  EXPECT_LE(Position(3, 5, &a), Position(3, 5, &a));

  const auto i1 = Intervalle(3, 0, 3, 9, &a), i2 = Intervalle(3, 10, 4, 2, &a);
  EXPECT_TRUE(TypeIntervalSemaineEtPlace::AreContiguous(i1, i2));
  EXPECT_TRUE(TypeIntervalSemaineEtPlace::AreContiguous(i2, i1));
  EXPECT_FALSE(TypeIntervalSemaineEtPlace::AreContiguous(i1, Intervalle(3, 11, 4, 2, &a)));
  EXPECT_TRUE(TypeIntervalSemaineEtPlace::AreContiguous(Intervalle(3, 30, 3, 39, &a), Intervalle(4, 0, 4, 3, &a)));
  // Nothing follows the last position of the year.
  const auto fin = Intervalle(52, 30, 52, 39, &a);
  EXPECT_FALSE(TypeIntervalSemaineEtPlace::AreContiguous(fin, Intervalle(53, 0, 53, 1, &a)));
  EXPECT_TRUE(TypeIntervalSemaineEtPlace::AreContiguous(fin, Intervalle(52, 20, 52, 29, &a)));

  EXPECT_TRUE(TypeIntervalSemaineEtPlace::Intersects(i1, Intervalle(3, 9, 5, 0, &a)));  // one shared position
  EXPECT_FALSE(TypeIntervalSemaineEtPlace::Intersects(i1, i2));
  const auto disjointes = TypeIntervalSemaineEtPlace::GetIntersection(i1, i2);
  EXPECT_GT(disjointes.Du, disjointes.Au);
  const auto commune = TypeIntervalSemaineEtPlace::GetIntersection(Intervalle(3, 5, 6, 0, &a), Intervalle(2, 0, 4, 7, &b));
  EXPECT_EQ(commune, Intervalle(3, 5, 4, 7, &a));
  EXPECT_EQ(commune.FParametres, &a);  // the later start's
  EXPECT_TRUE(Intervalle(2, 0, 6, 0, &a).FullyContains(commune));
  EXPECT_FALSE(commune.FullyContains(Intervalle(2, 0, 6, 0, &a)));
}

TEST(SemaineEtPlace, FactoryBindsTheBlocks) {
  InitialiserUnitesCore();
  TParametresTemps temps;
  TypeDescriptionGrille g;
  g.PremiereDate = EncodeDate(2025, 9, 1);
  g.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
  g.PlacesParHeure = 3;
  g.HeuresParJour = 2;
  temps.InitialiserDepuisGrille(g);  // 6 places a day, 30 a week
  TParametresLibelleHeure libelles(&temps);
  libelles.InitialiserValeurs();
  TRequetesParametresTemps requetes(&temps);
  TFactoryTypeSemaineEtPlace fabrique(&temps, &libelles, &requetes);
  TParametresSemaineEtPlace* p = fabrique.Parametres();
  EXPECT_EQ(p->PlacesParSemaine(), 30);
  EXPECT_EQ(p->PlacesParJour(), 6);
  EXPECT_EQ(p->PremiereDate(), EncodeDate(2025, 9, 1));
  EXPECT_EQ(p->LibelleHeures(0, 1), "08h20");
  EXPECT_EQ(p->LibelleHeures(1, 1), "08h40");
  EXPECT_EQ(p->LibelleHeures(256, 1), "");
  EXPECT_EQ(p->FuncPlaceDansLaGrilleEnJourKC(13), KC_Mercredi);
  EXPECT_EQ(p->FJoursOuvres, temps.GetJoursOuvres());

  TypeSemaineEtPlace s = fabrique.GetSemaineEtPlace(3, 10);
  EXPECT_EQ(s.Parametres, p);
  s.IncPlace(65);
  EXPECT_EQ(s, fabrique.GetSemaineEtPlace(5, 15));
  EXPECT_EQ(fabrique.GetSemaineEtPlace(), fabrique.GetSemaineEtPlace(0, 0));
  const TypeIntervalSemaineEtPlace zero = fabrique.GetIntervalSemaineEtPlace();
  EXPECT_EQ(zero.FParametres, p);
  EXPECT_EQ(zero.Du.Parametres, p);
  EXPECT_EQ(zero.Au, fabrique.GetSemaineEtPlace(0, 0));
  auto autre = Lien(30);
  const auto inter =
      fabrique.GetIntersectionIntervals(Intervalle(3, 0, 5, 0, &autre), fabrique.GetIntervalSemaineEtPlace(4, 0, 6, 0));
  EXPECT_EQ(inter, fabrique.GetIntervalSemaineEtPlace(4, 0, 5, 0));
  EXPECT_EQ(inter.FParametres, p);
  EXPECT_EQ(inter.Du.Parametres, p);
  EXPECT_EQ(inter.Au.Parametres, p);
  EXPECT_EQ(inter.DureeEnPlaces(), 31);
}

TEST(SemaineEtPlace, DayOfAPlace) {
  TParametresTemps temps;
  temps.SetPlacesParJour(6);
  temps.GetJoursOuvres()->SetValeur(TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi});
  TRequetesParametresTemps requetes(&temps);
  for (int32_t place = 0; place < 30; ++place) EXPECT_EQ(requetes.JourDePlace(place), KC_Lundi + place / 6) << place;
  EXPECT_EQ(requetes.JourDePlace(24), KC_Vendredi);
  EXPECT_EQ(requetes.JourDePlace(30), 1);  // beyond the week: no column
  // Monday to Saturday, 10 places a day.
  temps.SetPlacesParJour(10);
  temps.GetJoursOuvres()->SetValeur(TJourKC::CardinalEnEnsembleJoursKC(126));
  EXPECT_EQ(requetes.JourDePlace(9), KC_Lundi);
  EXPECT_EQ(requetes.JourDePlace(10), KC_Mardi);
  EXPECT_EQ(requetes.JourDePlace(59), KC_Samedi);
  // A grid starting on Tuesday, Monday working: Tuesday's column comes first.
  EXPECT_EQ(requetes.JourDePlaceDepuis(0, KC_Mardi), KC_Mardi);
  EXPECT_EQ(requetes.JourDePlaceDepuis(49, KC_Mardi), KC_Samedi);
  EXPECT_EQ(requetes.JourDePlaceDepuis(50, KC_Mardi), 1);
  // Monday off: place 0 lies on the first working day, Tuesday.
  temps.GetJoursOuvres()->SetValeur(TypeEnsembleJoursKC{KC_Mardi, KC_Jeudi});
  EXPECT_EQ(requetes.JourDePlace(0), KC_Mardi);
  EXPECT_EQ(requetes.JourDePlace(10), KC_Jeudi);
  EXPECT_EQ(requetes.JourDePlace(20), 1);
  EXPECT_EQ(requetes.JourDePlaceDepuis(10, KC_Mercredi), 1);  // one working day from Wednesday on
  // No place a day: the first column.
  temps.SetPlacesParJour(0);
  EXPECT_EQ(requetes.JourDePlace(0), KC_Mardi);
  EXPECT_EQ(requetes.JourDePlace(500), KC_Mardi);
  EXPECT_EQ(requetes.JourDePlaceDepuis(-2'000'000'000, -2'000'000'000), KC_Mardi);
  temps.SetPlacesParJour(1);
  EXPECT_EQ(requetes.JourDePlaceDepuis(-2'000'000'000, 2'000'000'000), 1);  // no such column
  TRequetesParametresTemps sansTemps(nullptr);
  EXPECT_EQ(sansTemps.JourDePlace(3), KC_Lundi);
}

}  // namespace

}  // namespace essai_model_semaine_et_place
