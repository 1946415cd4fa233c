// The hour labels of the places of a day, the half-board defaults computed
// from them, and the sequence labels of the hours.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/InitialisationCore.h"
#include "core/base/Exception.h"
#include "core/stream/BinaryFormatter.h"
#include "model/Duree.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresLibelleSequence.h"
#include "model/ParametresTemps.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_libelles_horaires {

using namespace kc;

namespace {

// A time block of `places` places and `heures` hours a day, with its hour
// labels (not computed).
struct TGrille {
  // Both counts are set after the members are built, so the label block works from the counts in
  // force when it is called, not from those at its construction.
  TGrille(int32_t places, int32_t heures) {
    InitialiserUnitesCore();
    Temps.SetPlacesParJour(places);
    Temps.SetHeuresParJour(heures);
  }
  TParametresTemps Temps;
  // Takes the address of Temps, which must therefore be declared first and live as long as the
  // labels.
  TParametresLibelleHeure Libelles{&Temps};
};

using TLibelles = std::array<std::vector<std::string>, 2>;

// The two positions index the array directly, so H_Debut and H_Fin must be 0 and 1. Each vector
// holds 145 texts, places 0 to 144, whatever the size of the day, so a comparison also catches a
// label written past the last place of the day.
TLibelles TousLesLibelles(TParametresLibelleHeure& l) {
  TLibelles t;
  for (auto p : {H_Debut, H_Fin})
    for (int32_t i = 0; i <= 144; ++i) t[p].push_back(l.GetHoraire(p, i));
  return t;
}

// True only if all four flags are set. Its negation is not CachePartout: with one flag set and
// three clear both return false, so a test that expects a hidden label needs the other helper.
bool VisiblePartout(TParametresLibelleHeure& l, TypePositionPlage p, int32_t place) {
  return l.GetVisibleEcranVespra(p, place) && l.GetVisibleImpressionVespra(p, place) &&
         l.GetVisibleEcranPlanning(p, place) && l.GetVisibleImpressionPlanning(p, place);
}
bool CachePartout(TParametresLibelleHeure& l, TypePositionPlage p, int32_t place) {
  return !l.GetVisibleEcranVespra(p, place) && !l.GetVisibleImpressionVespra(p, place) &&
         !l.GetVisibleEcranPlanning(p, place) && !l.GetVisibleImpressionPlanning(p, place);
}

// Writes the block to memory and returns a copy of the bytes, since the stream dies with the call.
// Comparing two results checks all the values the block writes at once, without a getter for each.
std::string Octets(TParametresBloc& b) {
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  b.EcrireValeurs(&f, nullptr);
  return std::string(flux.Octets());
}

// --- hour labels

TEST(LibellesHeures, ComputedFromAFirstHour) {
  TGrille g(30, 10);  // 3 places an hour, 20 minutes each
  // The first hour is read without a leading zero and written back with one. Each further place
  // adds 20 minutes: place 3 starts at 07h30 + 60 = 08h30.
  g.Libelles.CalculerHoraires(0, H_Debut, "7h30", false);
  EXPECT_EQ(g.Libelles.GetHoraire(H_Debut, 0), "07h30");
  EXPECT_EQ(g.Libelles.GetHoraire(H_Debut, 1), "07h50");
  EXPECT_EQ(g.Libelles.GetHoraire(H_Fin, 1), "08h10");
  EXPECT_EQ(g.Libelles.GetHoraire(H_Debut, 3), "08h30");
  // One start label an hour is shown, at places 0, 3, 6 and so on. The shown end labels sit one
  // place earlier: place 2 ends at 08h30, just where place 3 starts.
  EXPECT_TRUE(VisiblePartout(g.Libelles, H_Debut, 3));
  EXPECT_TRUE(CachePartout(g.Libelles, H_Debut, 4));
  EXPECT_TRUE(VisiblePartout(g.Libelles, H_Fin, 2));
  EXPECT_TRUE(CachePartout(g.Libelles, H_Fin, 3));
  // The last place ends 30 x 20 = 600 minutes after 07h30.
  EXPECT_EQ(g.Libelles.GetHoraire(H_Fin, 29), "17h30");
  // The labels of the day only (and the place after the last).
  EXPECT_EQ(g.Libelles.GetHoraire(H_Debut, 31), "");

  TGrille defaut(20, 10);
  // The default day starts at 08h00, here with places of 30 minutes. Place 3 starts at 08h00 + 90
  // = 09h30, between two full hours, and stays hidden; place 4 starts at 10h00 and is shown.
  defaut.Libelles.InitialiserValeurs();
  EXPECT_EQ(defaut.Libelles.GetHoraire(H_Debut, 3), "09h30");
  EXPECT_TRUE(CachePartout(defaut.Libelles, H_Debut, 3));
  EXPECT_EQ(defaut.Libelles.GetHoraire(H_Debut, 4), "10h00");
  EXPECT_TRUE(VisiblePartout(defaut.Libelles, H_Debut, 4));
  EXPECT_EQ(defaut.Libelles.GetHoraire(H_Fin, 3), "10h00");
  EXPECT_TRUE(VisiblePartout(defaut.Libelles, H_Fin, 3));
  EXPECT_EQ(defaut.Libelles.NombreEnregistrements(), 20);
}

TEST(LibellesHeures, PlacesOfMoreThanAnHourAndDaysWithoutPlaces) {
  // 5 places for 10 hours: a place lasts 120 minutes, every label shown.
  TGrille longues(5, 10);
  longues.Libelles.InitialiserValeurs();
  EXPECT_EQ(longues.Libelles.GetHoraire(H_Debut, 1), "10h00");
  EXPECT_EQ(longues.Libelles.GetHoraire(H_Fin, 1), "12h00");
  // With 120 minutes a place no two starts fall within the same hour, so showing one label an hour
  // hides nothing.
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(VisiblePartout(longues.Libelles, H_Debut, i)) << i;
    EXPECT_TRUE(VisiblePartout(longues.Libelles, H_Fin, i)) << i;
  }
  // No place a day: nothing computed.
  TGrille vide(0, 10);
  vide.Libelles.InitialiserValeurs();
  // A block that was never initialised serves as the reference: the call on an empty day must
  // leave the labels exactly as construction left them.
  TGrille neuve(0, 10);
  EXPECT_EQ(TousLesLibelles(vide.Libelles), TousLesLibelles(neuve.Libelles));
  EXPECT_EQ(vide.Libelles.NombreEnregistrements(), 0);
  EXPECT_TRUE(vide.Libelles.GetPlacesVisiblesEcranVespra().Vide());
}

TEST(LibellesHeures, NoLabelBeyondPlace144) {
  TGrille g(200, 10);  // 20 places an hour, 3 minutes each
  // Place 144 starts 144 x 3 = 432 minutes after 08h00, at 15h12. Places 145 to 199 of this day
  // get no label, so there are 145 records and not 200.
  g.Libelles.InitialiserValeurs();
  EXPECT_EQ(g.Libelles.GetHoraire(H_Debut, 144), "15h12");
  EXPECT_EQ(g.Libelles.GetHoraire(H_Fin, 144), "15h15");
  EXPECT_EQ(g.Libelles.GetHoraire(H_Debut, 145), "");
  EXPECT_EQ(g.Libelles.NombreEnregistrements(), 145);
  EXPECT_EQ(g.Libelles.GetPlacesVisiblesEcranVespra().Count(), 8);  // 0, 20 .. 140
  // Moves the start from 15h12 to 15h20. The 8 minutes carry over to the end of the same place,
  // from 15h15 to 15h23, although no later place has a label.
  g.Libelles.CalculerHoraires(144, H_Debut, "15h20", true, true);
  EXPECT_EQ(g.Libelles.GetHoraire(H_Fin, 144), "15h23");
  // Three calls out of range: a place too high, a negative place, and a position that is neither
  // start nor end. They are ignored without an exception, and place 144 keeps its 15h20.
  g.Libelles.CalculerHoraires(145, H_Debut, "16h00", true, true);
  g.Libelles.CalculerHoraires(-1, H_Debut, "16h00", false);
  g.Libelles.CalculerHoraires(144, static_cast<TypePositionPlage>(2), "16h00", true);
  EXPECT_EQ(g.Libelles.GetHoraire(H_Debut, 144), "15h20");
}

TEST(LibellesHeures, ShiftingTheFollowingLabels) {
  struct TCas {
    int32_t Place;
    TypePositionPlage Position;
    const char* Horaire;
    // Signed difference between the new text and the label it replaces. In the first case place 10
    // starts at 07h30 + 200 = 10h50, so 10h55 gives 5; in the last one place 5 ends at 11h00, so
    // 07h00 gives -240.
    int32_t Decalage;  // minutes
  };
  // 30 places, 10 hours, from 07h30; 20 places, 10 hours, from 08h00.
  const std::vector<std::pair<TCas, std::pair<int32_t, const char*>>> cas = {
      {{10, H_Debut, "10h55", 5}, {30, "7h30"}},
      {{0, H_Debut, "07h45", -15}, {20, "8h"}},
      {{2, H_Fin, "09h40", 10}, {20, "8h"}},
      // More than an hour: still hour texts.
      {{0, H_Debut, "10h30", 150}, {20, "8h"}},
      {{5, H_Fin, "07h00", -240}, {20, "8h"}},
  };
  for (const auto& [c, grille] : cas) {
    TGrille g(grille.first, 10);
    g.Libelles.CalculerHoraires(0, H_Debut, grille.second, false);
    // Taken before the change, because the expected texts are the old labels plus the shift.
    const TLibelles avant = TousLesLibelles(g.Libelles);
    g.Libelles.CalculerHoraires(c.Place, c.Position, c.Horaire, true, true);
    EXPECT_EQ(g.Libelles.GetHoraire(c.Position, c.Place), c.Horaire);
    for (auto p : {H_Debut, H_Fin})
      for (int32_t i = 0; i <= grille.first; ++i) {
        const std::string& a = avant[p][static_cast<size_t>(i)];
        // Later places move whole. At the changed place itself, a new start also moves the end,
        // while a new end leaves the start alone, since that start comes before it.
        const bool decale = i > c.Place || (i == c.Place && (p == H_Fin || c.Position == H_Debut));
        int32_t h = 0, m = 0;
        TexteEnHeuresMinutes(a, h, m);
        // The remainder of a negative number is negative in C++, so a day is added and the
        // remainder taken again. A total of -60 would give 1380, that is 23h00.
        const int32_t total = ((h * 60 + m + c.Decalage) % 1440 + 1440) % 1440;
        const std::string attendu = decale ? HeuresMinutesEnTexte(total / 60, total % 60, true, "0") : a;
        EXPECT_EQ(g.Libelles.GetHoraire(p, i), attendu) << c.Horaire << " " << static_cast<int>(p) << " " << i;
        EXPECT_TRUE(EstTexteHeureValide(g.Libelles.GetHoraire(p, i)));
      }
  }
}

TEST(LibellesHeures, ChangingOneLabel) {
  TGrille g(20, 10);
  g.Libelles.InitialiserValeurs();
  const TLibelles avant = TousLesLibelles(g.Libelles);
  // Without carrying over, or onto an empty label: only that label.
  g.Libelles.CalculerHoraires(4, H_Debut, "10h05", true, false);
  // Place 30 lies beyond the 20 places of this day and has no label yet. Without an old hour there
  // is no difference to carry, so the text is stored and nothing else moves.
  g.Libelles.CalculerHoraires(30, H_Fin, "23h00", true, true);
  TLibelles attendu = avant;
  attendu[H_Debut][4] = "10h05";
  attendu[H_Fin][30] = "23h00";
  EXPECT_EQ(TousLesLibelles(g.Libelles), attendu);
  // The same hour: nothing; an empty text replaces the label.
  g.Libelles.CalculerHoraires(5, H_Debut, "10h30", true, true);
  EXPECT_EQ(TousLesLibelles(g.Libelles), attendu);
  // An empty text gives no difference either, so the later labels stay as they are even though
  // carrying over is asked for.
  g.Libelles.CalculerHoraires(6, H_Fin, "", true, true);
  attendu[H_Fin][6] = "";
  EXPECT_EQ(TousLesLibelles(g.Libelles), attendu);
  // A label that is no hour text is cleared on the way.
  g.Libelles.SetHoraire(H_Debut, 9, "midi");
  // The start goes from 12h00 to 12h10. The text at place 9 cannot be shifted and becomes empty,
  // but the pass goes on: place 10 still moves from 13h00 to 13h10.
  g.Libelles.CalculerHoraires(8, H_Debut, "12h10", true, true);
  EXPECT_EQ(g.Libelles.GetHoraire(H_Debut, 9), "");
  EXPECT_EQ(g.Libelles.GetHoraire(H_Debut, 10), "13h10");
  // Minutes outside 0..59: refused, nothing changed.
  const TLibelles avantRefus = TousLesLibelles(g.Libelles);
  // The 75 minutes are not turned into 10h15. The refusal comes before any label is written, so a
  // caller that catches the exception still has a consistent set.
  EXPECT_THROW(g.Libelles.CalculerHoraires(2, H_Debut, "9h75", true, true), EConvertError);
  EXPECT_EQ(TousLesLibelles(g.Libelles), avantRefus);
}

TEST(LibellesHeures, VisiblePlacesAndEndFlagsOfOlderBlocks) {
  TGrille g(30, 10);
  g.Libelles.InitialiserValeurs();
  EXPECT_EQ(g.Libelles.GetPlacesVisiblesEcranVespra().Items(),
            (std::vector<int32_t>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27}));
  // Place 1 is normally hidden, so the Vespra screen list grows from 10 places to 11. Hiding place
  // 0 takes the planning list down to 9. The flag set for place 30 adds nothing, as the lists stop
  // at the end of the day.
  g.Libelles.SetVisibleEcranVespra(H_Debut, 1, true);
  g.Libelles.SetVisibleEcranPlanning(H_Debut, 0, false);
  g.Libelles.SetVisibleEcranVespra(H_Debut, 30, true);  // beyond the day
  EXPECT_EQ(g.Libelles.GetPlacesVisiblesEcranVespra().Count(), 11);
  EXPECT_EQ(g.Libelles.GetPlacesVisiblesEcranPlanning().Count(), 9);

  for (auto p : {H_Debut, H_Fin})
    for (int32_t i = 0; i < 30; ++i) g.Libelles.SetVisibleImpressionPlanning(p, i, false);
  g.Libelles.SetVisibleImpressionPlanning(H_Debut, 7, true);
  // Each end flag is taken from the start flag of the next place, separately for each display: the
  // start shown at 7 shows the end of 6. Place 29 has no next place in the day and its end is
  // shown regardless.
  g.Libelles.DeduireVisibilitesFin();
  for (int32_t i = 0; i < 30; ++i) {
    const bool attendu = i == 6 || i == 29;  // before a shown start label; the last place
    EXPECT_EQ(g.Libelles.GetVisibleImpressionPlanning(H_Fin, i), attendu) << i;
  }
  // The call also shows the first start label everywhere, although two of its planning flags were
  // cleared above.
  EXPECT_TRUE(VisiblePartout(g.Libelles, H_Debut, 0));
  EXPECT_TRUE(g.Libelles.GetVisibleEcranVespra(H_Fin, 0));  // place 1 is shown
}

// --- half-board

TEST(DemiPension, DefaultsFromTheGridAndTheLabels) {
  struct TCas {
    int32_t Places, Heures;
    int32_t Debut, Fin, Duree, PlaceDemiJournee;
  };
  // With 30 places from 08h00, 12h00 is place 4 x 3 = 12, the end lies six places later at 18, and
  // the duration is one hour, 3 places. The day of 4 places ends at 10h00 and has no 12h00: it
  // starts at its middle, place 2, and ends at its last place, 3.
  for (const TCas& c : {TCas{30, 10, 12, 18, 3, 12}, TCas{20, 10, 8, 12, 2, 8}, TCas{4, 2, 2, 3, 1, 2},
                        TCas{0, 10, 0, 1, 1, 0}, TCas{5, 10, 2, 2, 1, 2}}) {
    TGrille g(c.Places, c.Heures);
    // The labels must be computed first, because the half-board defaults look for the place that
    // starts at 12h00.
    g.Libelles.InitialiserValeurs();
    TParametresDemiPension d(&g.Libelles, &g.Temps);
    d.InitialiserValeurs();
    EXPECT_EQ(d.GetDebut(), c.Debut) << c.Places;
    EXPECT_EQ(d.GetFin(), c.Fin) << c.Places;
    EXPECT_EQ(d.GetDuree(), c.Duree) << c.Places;
    EXPECT_EQ(d.GetPlaceDemiJournee(), c.PlaceDemiJournee) << c.Places;
    EXPECT_FALSE(d.GetActivation());
    EXPECT_TRUE(d.GetRegroupementAutourDP());
    EXPECT_EQ(TMethodesGenresRessources::GenresRessourcesExEnCardinal(d.GetGenresRessources()), 47u);
    EXPECT_EQ(d.GetEspacementMinimumClasse() + d.GetEspacementMinimumProfesseur(), 0);
    // Breaks are numbered from 1 to 4, not from 0.
    for (int32_t p = 1; p <= 4; ++p) {
      EXPECT_FALSE(d.GetPauseActive(p));
      EXPECT_EQ(d.GetPausePlace(p), 0);
    }
  }
}

TEST(DemiPension, AdaptedToANewStep) {
  TGrille g(40, 10);  // after the change: 4 places an hour
  g.Libelles.InitialiserValeurs();
  TParametresDemiPension d(&g.Libelles, &g.Temps);
  d.SetDebut(8);
  d.SetFin(12);
  d.SetDuree(2);
  d.SetPlaceDemiJournee(8);
  d.SetEspacementMinimumClasse(3);
  d.SetEspacementMinimumProfesseur(1);
  const std::array<std::pair<bool, int32_t>, 4> pauses = {{{true, 10}, {false, 25}, {true, 5}, {false, 0}}};
  for (int32_t p = 1; p <= 4; ++p) {
    d.SetPauseActive(p, pauses[static_cast<size_t>(p - 1)].first);
    d.SetPausePlace(p, pauses[static_cast<size_t>(p - 1)].second);
  }
  const std::string avant = Octets(d);
  // The arguments are the new places an hour, then the old ones. The values are scaled by new over
  // old, so an old step of 0 has to leave the block untouched.
  d.AdapterAuPasHoraire(4, 0);  // no old step: nothing
  EXPECT_EQ(Octets(d), avant);

  // Everything is scaled by 4 / 2 = 2. The class spacing of 3 becomes 6 and is then cut to 4,
  // while the teacher spacing of 1 becomes 2 and fits.
  d.AdapterAuPasHoraire(4, 2);
  EXPECT_EQ(d.GetDebut(), 16);
  EXPECT_EQ(d.GetFin(), 24);
  EXPECT_EQ(d.GetDuree(), 4);
  EXPECT_EQ(d.GetPlaceDemiJournee(), 16);
  EXPECT_EQ(d.GetEspacementMinimumClasse(), 4);  // lowered to the places of an hour
  EXPECT_EQ(d.GetEspacementMinimumProfesseur(), 2);
  // The break at 50 left the day; the later ones moved up.
  const std::array<std::pair<bool, int32_t>, 4> attendues = {{{true, 20}, {true, 10}, {false, 0}, {false, 0}}};
  // A break moves up with its flag and its place together, and the slots left free at the end
  // become inactive with place 0.
  for (int32_t p = 1; p <= 4; ++p) {
    EXPECT_EQ(d.GetPauseActive(p), attendues[static_cast<size_t>(p - 1)].first) << p;
    EXPECT_EQ(d.GetPausePlace(p), attendues[static_cast<size_t>(p - 1)].second) << p;
  }
  // Values that no longer fit the day take their defaults.
  d.SetDebut(30);
  d.SetFin(20);
  d.SetDuree(0);
  d.SetPlaceDemiJournee(25);
  // Doubles the values again, though the day keeps its 40 places: 30 gives 60, 20 gives 40 and 25
  // gives 50, all past the last place. A duration of 0 stays 0 when scaled and takes the default
  // hour of 4 places.
  d.AdapterAuPasHoraire(2, 1);
  EXPECT_EQ(d.GetDebut(), 16);  // 60 > 38
  EXPECT_EQ(d.GetFin(), 24);
  EXPECT_EQ(d.GetDuree(), 4);
  EXPECT_EQ(d.GetPlaceDemiJournee(), 16);  // 50 > 40: the place starting at 12h00
}

// --- sequence labels

TEST(LibellesSequences, DefaultsForTheHoursOfTheDay) {
  TGrille g(12, 6);
  TParametresLibelleSequence s(&g.Temps);
  s.InitialiserValeurs();
  // Hours count from 0 but their labels from 1, so hour 5 is labelled 6. The loop runs on to hour
  // 23 to check that unused hours are empty and hidden.
  for (int32_t h = 0; h < 24; ++h) {
    const bool utilisee = h < 6;
    EXPECT_EQ(s.GetHoraire(h), utilisee ? std::to_string(h + 1) : "") << h;
    EXPECT_EQ(s.GetVisibleEcranVespra(h) && s.GetVisibleImpressionVespra(h) && s.GetVisibleEcranPlanning(h) &&
                  s.GetVisibleImpressionPlanning(h),
              utilisee)
        << h;
  }
  EXPECT_EQ(s.NombreEnregistrements(), 6);
  EXPECT_EQ(s.GetSequencesVisiblesEcranVespra(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  // Hours from 6 on are not in use, even when shown.
  s.SetVisibleEcranPlanning(8, true);
  s.SetVisibleEcranPlanning(2, false);
  EXPECT_EQ(s.GetSequencesVisiblesEcranPlanning(), (std::vector<int32_t>{0, 1, 3, 4, 5}));
  // Replaying index 2 with hour 3 and False hides its printed label.
  TDictionnaireParametres d;
  d.Ajouter(CreerParametreInteger(3, "AHeureVisibleImpressionVespra").get());
  d.Ajouter(CreerParametreBooleen(false, "AVisibleImpressionVespra").get());
  // The hour comes from the dictionary and not from the index passed: hour 3 is hidden and hour 2
  // stays shown.
  s.AppliquerModification(2, d);
  EXPECT_FALSE(s.GetVisibleImpressionVespra(3));
  EXPECT_TRUE(s.GetVisibleImpressionVespra(2));
}

TEST(LibellesSequences, AtMost24Hours) {
  TGrille g(60, 30);
  TParametresLibelleSequence s(&g.Temps);
  // The day has 30 hours but the block stops at 24, so the last label is 24, at hour 23, and the
  // lists end there too.
  s.InitialiserValeurs();
  EXPECT_EQ(s.GetHoraire(23), "24");
  EXPECT_EQ(s.NombreEnregistrements(), 24);
  EXPECT_EQ(s.GetSequencesVisiblesEcranVespra().size(), 24u);
  EXPECT_EQ(s.GetSequencesVisiblesEcranPlanning().back(), 23);
  // A null time block counts as a day without hours: initialising it gives no record and no label.
  TParametresLibelleSequence sansTemps(nullptr);
  sansTemps.InitialiserValeurs();
  EXPECT_EQ(sansTemps.NombreEnregistrements(), 0);
  EXPECT_EQ(sansTemps.GetHoraire(0), "");
}

}  // namespace

}  // namespace essai_model_libelles_horaires
