// The time grid and what derives from it, date intervals and hour texts.

#include <gtest/gtest.h>

#include "model/Duree.h"
#include "model/Horloge.h"
#include "model/IntervallesDates.h"
#include "model/ParametresTemps.h"
#include "core/stream/BinaryFormatter.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_parametres_temps {

using namespace kc;

namespace {

// Builds a grid starting on Monday 1 September 2025. The days are given as a bit set: 126 has bits
// 1 to 6 set and makes six days, 62 has bits 1 to 5 and makes five.
TypeDescriptionGrille Grille(int32_t placesParHeure, int32_t heures, uint32_t jours = 126) {
  TypeDescriptionGrille g;
  g.PremiereDate = EncodeDate(2025, 9, 1);
  g.Jours = TJourKC::CardinalEnEnsembleJoursKC(jours);
  g.PlacesParHeure = placesParHeure;
  g.HeuresParJour = heures;
  return g;
}

TEST(ParametresTemps, DerivedValues) {
  // Sets the current time for the test. It has to exist before the grid is applied, because
  // GetDateMajSMS is expected to return this very instant.
  THorlogeFixe horloge(EncodeDateTime(2025, 8, 20, 14, 0, 0, 0));
  TParametresTemps t;
  t.InitialiserDepuisGrille(Grille(5, 6));
  // 5 places an hour over 6 hours give 30 a day, and six days give 180 a week. The last place and
  // last day indexes count from 0, hence 179 and 29.
  EXPECT_EQ(t.GetPlacesParJour(), 30);
  EXPECT_EQ(t.GetHeuresParJour(), 6);
  EXPECT_EQ(t.GetPlacesParSemaine(), 180);
  EXPECT_EQ(t.GetNombrePlacesGrille(), 180);
  EXPECT_EQ(t.GetPlacesParHeure(), 5);
  EXPECT_EQ(t.GetDernierePlaceSemaine(), 179);
  EXPECT_EQ(t.GetDernierePlaceJour(), 29);
  // 180 places at 32 to a word need 5.6 words, rounded up to 6, with 5 as the last index.
  EXPECT_EQ(t.GetNombreMotsPlacesSemaine(), 6);
  EXPECT_EQ(t.GetDernierMotPlacesSemaine(), 5);
  // The year spans 52 weeks from the first date and ends on the last open day of the final week:
  // Saturday 29 August here, Friday 28 in the five-day grid below.
  EXPECT_EQ(t.GetDerniereDate(), EncodeDate(2026, 8, 29));
  EXPECT_EQ(t.GetIntervalleAnnee(), (TIntervalDatetimeDynArray{{EncodeDate(2025, 9, 1), EncodeDate(2026, 8, 29)}}));
  EXPECT_EQ(t.GetDateMajSMS(), EncodeDateTime(2025, 8, 20, 14, 0, 0, 0));
  EXPECT_TRUE(t.GetDomaineVerrouillage().EstVide());
  EXPECT_FALSE(t.GetClotureAutomatique());
  // Monday to Friday, 20 places a day.
  t.InitialiserDepuisGrille(Grille(2, 10, 62));
  EXPECT_EQ(t.GetPlacesParSemaine(), 100);
  EXPECT_EQ(t.GetDernierePlaceSemaine(), 99);
  EXPECT_EQ(t.GetDerniereDate(), EncodeDate(2026, 8, 28));
  // The day set is changed through the object returned, without applying a grid again. The weekly
  // count follows, so it does not stay at its earlier value.
  t.GetJoursOuvres()->SetValeur(TypeEnsembleJoursKC());
  EXPECT_EQ(t.GetPlacesParSemaine(), 0);
}

TEST(ParametresTemps, DefaultGrid) {
  THorlogeFixe horloge(EncodeDateTime(2025, 9, 4, 10, 0, 0, 0));  // a Thursday
  const TypeDescriptionGrille g = DescriptionGrilleParDefaut();
  // Both sides call the same method: this pins down how the default first date is chosen, not
  // which date that is.
  EXPECT_EQ(g.PremiereDate, TMethodesCalendrier::LundiLePlusProche(EncodeDateTime(2025, 9, 4, 10, 0, 0, 0)));
  EXPECT_EQ(TJourKC::EnsembleJoursKCEnCardinal(g.Jours), 126u);
  TParametresTemps t;
  t.InitialiserDepuisGrille(g);
  EXPECT_EQ(t.GetPlacesParJour(), 20);
  EXPECT_EQ(t.GetHeuresParJour(), 10);
  // InitialiserValeurs does nothing for this block.
  t.InitialiserValeurs();
  EXPECT_EQ(t.GetPlacesParJour(), 20);
}

TEST(ParametresTemps, HoursPerDayBelowOneRefused) {
  TParametresTemps t;
  t.InitialiserDepuisGrille(Grille(2, 10));
  // Zero and a negative are refused on three paths: the setter, a whole grid and a replayed
  // change. The grid asks for 4 places an hour, so the 20 places a day still found afterwards show
  // that nothing was applied before the exception.
  for (int32_t h : {0, -3}) {
    EXPECT_THROW(t.SetHeuresParJour(h), ERangeError);
    EXPECT_EQ(t.GetHeuresParJour(), 10);
    EXPECT_THROW(t.InitialiserDepuisGrille(Grille(4, h)), ERangeError);
    EXPECT_EQ(t.GetPlacesParJour(), 20);
    TDictionnaireParametres d;
    // Number 5 and the name "AHeuresParJour" have to match what the block expects for this
    // setting.
    d.Ajouter(CreerParametreInteger(h, "AHeuresParJour").get());
    EXPECT_THROW(t.AppliquerModification(5, d), ERangeError);
  }
  t.SetHeuresParJour(30);  // more than 24 as the data server may send it
  EXPECT_EQ(t.GetHeuresParJour(), 30);
  // Integer division: 20 places over 30 hours give 0 places an hour, so code dividing by this
  // value must expect a zero.
  EXPECT_EQ(t.GetPlacesParHeure(), 0);
  // A stored 0 read from a file.
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  t.SetPlacesParJour(20);
  // Writes through the underscore type without setting the hours, which puts a 0 in the stream
  // that t's own setter would refuse.
  _TParametresTemps brut;
  brut.SetPlacesParJour(20);
  brut.EcrireValeurs(&f, nullptr);
  flux.SetPosition(0);
  t.LireValeurs(&f, nullptr);
  // Reading does not apply the setter's check, so 0 hours can be present in a loaded block. The
  // places per hour are then 0 and there is no division by zero.
  EXPECT_EQ(t.GetHeuresParJour(), 0);
  EXPECT_EQ(t.GetPlacesParHeure(), 0);
}

TEST(ParametresTemps, LockedWeeksCompareMasked) {
  TParametresTemps t;
  TypeDomaine d;
  d.AjouterSemaine(0);  // outside weeks 1 to 52: no change
  t.SetDomaineVerrouillage(d);
  EXPECT_EQ(t.GetDomaineVerrouillage().FValeur, 0u);
  d.AjouterSemaine(3);
  // Week 3 lies within 1 to 52, so this time the value differs from the stored one and is kept.
  t.SetDomaineVerrouillage(d);
  EXPECT_TRUE(t.GetDomaineVerrouillage().Contient(3));
}

// --- date intervals

TypeIntervalDateTime I(double a, double b) { return CreerIntervalDateTime(TDateTime(a), TDateTime(b)); }

TEST(IntervallesDates, Operations) {
  EXPECT_TRUE(IntervalleContient(I(1, 10), TDateTime(10)));
  // Both bounds belong to the interval, but the comparison includes the time of day: 10.5 is past
  // an end of 10.
  EXPECT_FALSE(IntervalleContient(I(1, 10), TDateTime(10.5)));
  EXPECT_TRUE(IntervallesContiennent({I(1, 2), I(5, 6)}, TDateTime(5.5)));
  EXPECT_FALSE(IntervallesContiennent({I(1, 2), I(5, 6)}, TDateTime(3)));
  EXPECT_TRUE(IntervallesSeChevauchent(I(1, 5), I(5, 9)));
  EXPECT_FALSE(IntervallesSeChevauchent(I(1, 5), I(6, 9)));
  // Four dates: a shared end day overlaps, the day before does not; either order.
  EXPECT_TRUE(IntervallesDeDatesSeChevauchent(TDateTime(1), TDateTime(5), TDateTime(5), TDateTime(9)));
  EXPECT_TRUE(IntervallesDeDatesSeChevauchent(TDateTime(5), TDateTime(9), TDateTime(1), TDateTime(5)));
  EXPECT_FALSE(IntervallesDeDatesSeChevauchent(TDateTime(1), TDateTime(4), TDateTime(5), TDateTime(9)));
  EXPECT_FALSE(IntervallesDeDatesSeChevauchent(TDateTime(6), TDateTime(9), TDateTime(1), TDateTime(5)));
  // Each pair that meets gives its own piece, and the pieces are not merged: 8 to 9 is kept
  // although 5 to 10 covers it.
  EXPECT_EQ(IntersecterIntervalles({I(1, 10)}, {I(5, 20), I(8, 9)}), (TIntervalDatetimeDynArray{I(5, 10), I(8, 9)}));
  // Intervals that share a single bound meet there, which gives the one-day piece 2 to 2.
  EXPECT_EQ(IntersecterIntervalles({I(1, 2), I(4, 6)}, {I(2, 5)}), (TIntervalDatetimeDynArray{I(2, 2), I(4, 5)}));
  // Removal works in whole days: without 4 to 6, the left part ends at 3 and the right one starts
  // again at 7.
  EXPECT_EQ(EnleverIntervalle({I(1, 10)}, I(4, 6)), (TIntervalDatetimeDynArray{I(1, 3), I(7, 10)}));
  EXPECT_EQ(EnleverIntervalle({I(1, 10)}, I(2, 6)), (TIntervalDatetimeDynArray{I(7, 10)}));
  EXPECT_EQ(EnleverIntervalle({I(1, 3), I(20, 30)}, I(2, 25)), (TIntervalDatetimeDynArray{I(26, 30)}));
  // A union of nothing is one interval from 0 to 0, not an empty array, so callers cannot test for
  // emptiness by size.
  EXPECT_EQ(UnirIntervallesParJours({}, {}), (TIntervalDatetimeDynArray{I(0, 0)}));
  // Times are cut to days first: 1.5 to 3.2 becomes days 1 to 3, and 4 to 5.9 days 4 to 5.
  // Consecutive days then join, giving 1 to 5, and 8 to 9 joins 10 in the same way.
  EXPECT_EQ(UnirIntervallesParJours({I(1.5, 3.2), I(10, 10)}, {I(4, 5.9), I(8, 9)}),
            (TIntervalDatetimeDynArray{I(1, 5), I(8, 10)}));
  // A long interval is not walked day by day.
  EXPECT_EQ(UnirIntervallesParJours({I(-2000000000, 2000000000)}, {I(3, 4)}),
            (TIntervalDatetimeDynArray{I(-2000000000, 2000000000)}));
  // Days up to two thousand million pass above, within the range of a signed 32-bit integer; 1e12
  // is outside it and is refused.
  EXPECT_THROW(UnirIntervallesParJours({I(0, 1e12)}, {}), ERangeError);
  // The start decides the order, even though this interval ends later than the other.
  EXPECT_TRUE(I(1, 9) < I(2, 3));
  TypeIntervalDateTime v = I(4, 5);
  v.Vider();
  EXPECT_EQ(v, I(0, 0));
}

TEST(IntervallesDates, ListGrowsBySteps) {
  TypeListeIntervalDatetime l;
  l.Append(I(1, 1));
  // FItems is the reserved storage and Items() the part in use: one element, 8 places. The ninth
  // append takes the storage to 12, and Clear keeps it.
  EXPECT_EQ(l.FItems.size(), 8u);
  for (int i = 2; i <= 9; ++i) l.Append(I(i, i));
  EXPECT_EQ(l.FItems.size(), 12u);
  EXPECT_EQ(l.Items().size(), 9u);
  EXPECT_EQ(l.Items()[8], I(9, 9));
  l.Clear();
  EXPECT_TRUE(l.Items().empty());
  EXPECT_EQ(l.FItems.size(), 12u);
}

// --- hour texts

TEST(Duree, FormaterHeure) {
  struct TCas {
    int64_t Secondes;
    TCustomTime::TypeFormatHeure Format;
    const char *Separateur, *H, *M, *S, *Attendu;
  };
  // 3725 seconds are 1 h 2 min 5 s, and 5400 are an hour and a half, hence 1,50 in hundredths.
  // Hours are not limited to a day: 360000 seconds give 100. INT64_MIN has no positive counterpart
  // in 64 signed bits, so its magnitude needs an unsigned type, in line with the uint64_t that
  // FormaterNombre is tested with.
  const TCas cas[] = {
      {3725, TCustomTime::FH_HeuresMinutesSecondes, ":", "00", "00", "00", "01:02:05"},
      {-3725, TCustomTime::FH_HeuresMinutesSecondes, ":", "00", "00", "00", "-01:02:05"},
      {5400, TCustomTime::FH_HeuresMinutes, "h", "", "", "", "1h30"},
      {5400, TCustomTime::FH_CentiemesHeures, "", "", "", "", "1,50"},
      {-5400, TCustomTime::FH_HeuresMinutes, ":", "", "", "", "-1:30"},
      {360000, TCustomTime::FH_HeuresMinutes, "h", "0", "00", "", "100h00"},
      {INT64_MIN, TCustomTime::FH_HeuresMinutes, ":", "", "", "", "-2562047788015215:30"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TCustomTime::FormaterHeure(c.Secondes, c.Format, c.Separateur, c.H, c.M, c.S), c.Attendu) << c.Secondes;
}

TEST(Duree, DigitPatterns) {
  struct TCas {
    uint64_t Nombre;
    const char *Motif, *Attendu;
  };
  // A 0 forces a digit, so 5 under "00" gives 05, while an unused # leaves a space, so 7 under
  // "###" is padded to three characters. Bracketed text appears only when digits remain on its
  // left: 12 gives 1x2, but 5 gives just 5.
  const TCas cas[] = {
      {123, "0", "123"},     {5, "00", "05"},        {0, "00", "00"},       {0, "0", "0"},
      {7, "###", "  7"},     {1234, "#,##0", "1,234"}, {12, "#,##0", " , 12"}, {1234567, "*,**0", "1234567"},
      {5, "[x]0", "5"},      {12, "[x]0", "1x2"},    {0, "a[b]c0", "c0"},   {45, "0 h", "45 h"},
  };
  for (const auto& c : cas) EXPECT_EQ(TCustomTime::FormaterNombre(c.Nombre, c.Motif), c.Attendu) << c.Motif;
}

TEST(Duree, CentiHoursAndTimeOfDay) {
  EXPECT_EQ(TCustomTime::CentihourToMinute(150), 90);
  EXPECT_EQ(TCustomTime::CentihourToMinute(-150), -90);
  // One hundredth of an hour is 0.6 minute and two are 1.2; both give 1, so the result is rounded
  // to the nearest minute, not truncated.
  EXPECT_EQ(TCustomTime::CentihourToMinute(1), 1);
  EXPECT_EQ(TCustomTime::CentihourToMinute(2), 1);
  // An hour of 24 or -1 yields a whole day, 1.0, with no error, whereas 60 minutes raise one.
  EXPECT_EQ(TCustomTime::EncoderHeures(24, 0), TDateTime(1.0));
  EXPECT_EQ(TCustomTime::EncoderHeures(-1, 0), TDateTime(1.0));
  EXPECT_EQ(TCustomTime::EncoderHeures(8, 30), EncodeTime(8, 30, 0, 0));
  EXPECT_THROW(TCustomTime::EncoderHeures(8, 60), EConvertError);
}

TEST(Duree, HourTexts) {
  struct TCas {
    int32_t H, M;
    bool Modulo;
    const char *Car, *Attendu;
  };
  // Minutes carry into the hours, so 8 h 65 becomes 09h05. A negative total wraps back to the
  // previous day even without Modulo, while hours above 24 are reduced only with it: 25 gives
  // 01h00 or 25h00.
  const TCas cas[] = {
      {25, 0, true, "0", "01h00"}, {8, 65, false, "0", "09h05"}, {-1, 0, false, "0", "23h00"},
      {0, -10, false, "0", "23h50"}, {8, 5, false, " ", "8h05"}, {25, 0, false, "0", "25h00"},
  };
  for (const auto& c : cas) EXPECT_EQ(HeuresMinutesEnTexte(c.H, c.M, c.Modulo, c.Car), c.Attendu) << c.H << ":" << c.M;
  struct TLu {
    const char* Texte;
    int32_t H, M;
  };
  // Minutes are read as a number, so "10h5" means 5 minutes and not 50. Spaces are ignored, and
  // text without digits gives 0.
  const TLu lus[] = {{"10h5", 10, 5}, {"8h", 8, 0}, {"abc", 0, 0}, {" 9 h 30 ", 9, 30}, {"12", 12, 0}, {"xhy", 0, 0}};
  for (const auto& l : lus) {
    // Starting from -1 shows that both outputs are written even when the text cannot be read.
    int32_t h = -1, m = -1;
    TexteEnHeuresMinutes(l.Texte, h, m);
    EXPECT_EQ(h, l.H) << l.Texte;
    EXPECT_EQ(m, l.M) << l.Texte;
  }
  // Stricter than the reading above: five characters are required, with a space allowed in place
  // of the first digit, and only h as separator.
  EXPECT_TRUE(EstTexteHeureValide(" 8h05"));
  EXPECT_TRUE(EstTexteHeureValide("18h05"));
  EXPECT_FALSE(EstTexteHeureValide("8h05"));
  EXPECT_FALSE(EstTexteHeureValide("18:05"));
  EXPECT_FALSE(EstTexteHeureValide("x8h05"));
}

}  // namespace

}  // namespace essai_model_parametres_temps
