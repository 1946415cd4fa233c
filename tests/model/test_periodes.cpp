/*
 * Checks the period table and the public-holiday table: creation, lookup, deletion and week
 * counts. The period tests begin with two calendars made by their fixture, store periods through
 * its helpers and compare the numbers returned with what the lookups find. A small table declared
 * here refers to periods, to show that a reference blocks deletion. The holiday tests own a single
 * table, empty at the start of each test because the framework builds a new fixture object every
 * time.
 */
#include "model/Periodes.h"

#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_periodes {

using namespace kc;

namespace {

struct Periodes : ::testing::Test, essai::TBaseEssai {
  uint32_t annee = 0, semestres = 0;

  // The base class is already built when this body runs, so its tables can be used here.
  Periodes() {
    annee = Calendrier("Année");
    semestres = Calendrier("Semestres");
  }
  uint32_t Calendrier(const std::string& libelle) {
    TypeCalendrier c;
    calendriers->InitialiserArticle(c);
    c.Libelle = libelle;
    return calendriers->Creer(c);
  }
  // A calendar of 0 attaches the period to none. A refused creation throws out of this helper,
  // which the uniqueness checks rely on.
  uint32_t Periode(uint32_t calendrier, const std::string& libelle, uint32_t ordre) {
    TypePeriode p;
    periodes->InitialiserArticle(p);
    p.NumeroCalendrier = calendrier;
    p.Libelle = libelle;
    p.Ordre = ordre;
    return periodes->Creer(p);
  }
};

TEST_F(Periodes, Defaults) {
  TypePeriode p;
  // Other values first, so that the checks on label, rank and weeks prove a reset.
  p.Libelle = "x";
  p.Ordre = 4;
  p.Domaine.AjouterSemaine(3);
  periodes->InitialiserArticle(p);
  EXPECT_EQ(p.Libelle, "");
  EXPECT_EQ(p.Ordre, 0u);
  EXPECT_EQ(p.NumeroCalendrier, 0u);
  EXPECT_TRUE(p.Domaine.EstVide());
  EXPECT_EQ(p.Couleur, 8421504);
}

TEST_F(Periodes, LabelAndRankUniqueInTheirCalendar) {
  const uint32_t s1 = Periode(semestres, "S1", 1);
  const uint32_t s2 = Periode(semestres, "S2", 2);
  EXPECT_THROW(Periode(semestres, "S1", 3), EExceptionCreationImpossible);   // same label
  EXPECT_THROW(Periode(semestres, "S3", 2), EExceptionCreationImpossible);   // same rank
  const uint32_t autre = Periode(annee, "S1", 1);                            // another calendar
  const uint32_t sans = Periode(0, "Hors calendrier", 1);                    // no calendar
  EXPECT_NE(autre, 0u);
  EXPECT_NE(sans, 0u);
  EXPECT_EQ(periodes->GetPeriodeParOrdre(semestres, 2), s2);
  EXPECT_EQ(periodes->GetPeriodeParOrdre(semestres, 3), 0u);
  EXPECT_EQ(periodes->GetPeriodeParOrdre(annee, 1), autre);
  // Rank 0 is accepted, and though created last it is listed first: the order follows the rank (0,
  // 1, 2), not the creation.
  const uint32_t s0 = Periode(semestres, "Rentrée", 0);
  EXPECT_EQ(periodes->GetPeriodesDuCalendrier(semestres), (std::vector<uint32_t>{s0, s1, s2}));
  EXPECT_TRUE(periodes->GetPeriodesDuCalendrier(12345).empty());
  // A calendar with periods cannot go.
  EXPECT_THROW(calendriers->SupprimerArticle(annee), EExceptionReferencementArticleSurSuppression);
}

// A table that refers to periods, as the booking requests do.
struct TypeRenvoi {
  uint32_t Ident = 0;
  uint32_t NumeroPeriode = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRenvoi, (), (Ident, NumeroPeriode))
class TXiRenvoi : public TXiClientServeur<TypeRenvoi> {
 public:
  // Keeps a plain pointer without owning the period table, which must outlive this one.
  explicit TXiRenvoi(TXiPeriode* p) : FPeriodes(p) {}
  // The text must match the member name described above, since the reference is declared by field
  // name.
  void DeclarerReferencements() override { DeclarerReferencement("NumeroPeriode", FPeriodes, true); }
  TXiPeriode* FPeriodes;
};

TEST_F(Periodes, DeletedOnlyWhileNotReferenced) {
  const uint32_t s1 = Periode(semestres, "S1", 1);
  TPossede<TXiRenvoi> renvois{Nouveau<TXiRenvoi>(periodes)};
  renvois->DeclarerReferencements();
  TypeRenvoi r{0, s1};
  const uint32_t n = renvois->Creer(r);
  EXPECT_FALSE(periodes->PeutSupprimerArticle(s1));
  renvois->SupprimerArticle(n);
  EXPECT_TRUE(periodes->PeutSupprimerArticle(s1));
}

struct JoursFeries : ::testing::Test {
  TPossede<TXiJourFerie> feries{Nouveau<TXiJourFerie>()};
  uint32_t Ferie(TDateTime debut, TDateTime fin) {
    TypeJourFerie f{0, debut, fin};
    return feries->Creer(f);
  }
  uint32_t Ferie(int a1, int m1, int j1, int a2, int m2, int j2) {
    return Ferie(EncodeDate(a1, m1, j1), EncodeDate(a2, m2, j2));
  }
  // The school year 2025-2026 (week 1 holds Monday 1 September 2025):
  // school holidays and public holidays, some inside the holidays.
  void AnneeScolaire() {
    Ferie(2025, 10, 18, 2025, 11, 2);
    Ferie(2025, 11, 11, 2025, 11, 11);
    Ferie(2025, 12, 20, 2026, 1, 4);
    Ferie(2026, 2, 21, 2026, 3, 8);
    Ferie(2026, 4, 6, 2026, 4, 6);
    Ferie(2026, 4, 18, 2026, 5, 3);
    // This Friday also lies in the spring holidays, so its week must be counted once for both.
    Ferie(2026, 5, 1, 2026, 5, 1);
    Ferie(2026, 5, 8, 2026, 5, 8);
    Ferie(2026, 5, 14, 2026, 5, 14);
    Ferie(2026, 5, 25, 2026, 5, 25);
    Ferie(2026, 7, 4, 2026, 8, 31);
  }
};

// The end is compared as an instant, not as a whole day. Stored as 2 January at 00:00, it makes
// that midnight a holiday but not 10:00 the same day.
TEST_F(JoursFeries, FullDateTimeComparison) {
  Ferie(2025, 12, 24, 2026, 1, 2);
  struct Cas {
    TDateTime date;
    bool ferie;
  } cas[] = {
      {EncodeDateTime(2026, 1, 1, 10, 0, 0, 0), true},
      {EncodeDate(2026, 1, 2), true},
      {EncodeDateTime(2026, 1, 2, 10, 0, 0, 0), false},
      {EncodeDate(2025, 12, 24), true},
      {EncodeDateTime(2025, 12, 23, 23, 59, 59, 999), false},
      {EncodeDate(2026, 3, 1), false},
  };
  for (const Cas& c : cas) EXPECT_EQ(feries->EstJourFerie(c.date), c.ferie) << c.date.Valeur();
}

TEST_F(JoursFeries, OneHolidayPerBeginning) {
  Ferie(2025, 12, 24, 2026, 1, 2);
  EXPECT_THROW(Ferie(2025, 12, 24, 2025, 12, 26), EExceptionCreationImpossible);
  EXPECT_NE(Ferie(2025, 12, 25, 2026, 1, 2), 0u);  // the same end is accepted
}

// Monday's 18 is 2 weeks in autumn, 2 at Christmas, 2 in winter, 6 April, 2 in spring, 25 May and
// 8 in summer. The last is 24 August in week 52; 31 August falls outside the weeks asked for.
// Weeks 1 to 20 end in mid-January and keep only the first 4.
TEST_F(JoursFeries, WeeksWithAHolidayOverASchoolYear) {
  AnneeScolaire();
  const TDateTime rentree = EncodeDate(2025, 9, 1);
  const TypeEnsembleJoursKC ouvres{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
  TypeDomaine annee;
  annee.AjouterIntervalle(1, 52);
  TypeDomaine premierSemestre;
  premierSemestre.AjouterIntervalle(1, 20);
  struct Cas {
    int jour;
    TypeDomaine semaines;
    // A day outside this set counts for nothing. With Saturday added, the result is 21: 3 for each
    // of the four shorter school holidays and 9 in summer, since all five begin on a Saturday.
    TypeEnsembleJoursKC jours;
    TDateTime date;
    int32_t attendu;
  } cas[] = {
      {KC_Lundi, annee, ouvres, rentree, 18},
      {KC_Mardi, annee, ouvres, rentree, 17},  // 11 November
      {KC_Jeudi, annee, ouvres, rentree, 17},  // Ascension
      {KC_Vendredi, annee, ouvres, rentree, 17},  // 1 May in the spring holidays, 8 May apart
      {KC_Lundi, premierSemestre, ouvres, rentree, 4},
      {KC_Lundi, annee, ouvres, EncodeDate(2025, 9, 3), 18},  // any day of week 1
      {KC_Lundi, DomaineVide, ouvres, rentree, 0},
      {KC_Samedi, annee, ouvres, rentree, 0},  // not a working day, though holidays fall on it
      {KC_Samedi, annee, ouvres + TypeEnsembleJoursKC{KC_Samedi}, rentree, 21},
      {KC_Bidon, annee, ouvres, rentree, 0},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(feries->NombreSemainesFeriees(c.jour, c.semaines, c.jours, c.date), c.attendu) << c.jour;
}

}  // namespace

}  // namespace essai_model_periodes
