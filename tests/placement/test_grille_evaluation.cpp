// The week grid of the engine (coordinates, rectangles, walks), the stores
// that keep one value per place, and the master and evaluation contexts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "placement/ContextesEvaluation.h"
#include "placement/GrilleEvaluation.h"
#include "tests/model/DomainesEssai.h"

using namespace kc;

// Own namespace: the test units are compiled in batches, and these helpers
// hide the like-named ones of other units.
namespace essai_grille_evaluation {
namespace {

using essai_domaines::Semaines;

// Both corners belong to the grid, so Grille(4, 7, 4, 7) holds one place. The corners may also be
// given crossed: the tests rely on Init accepting them and yielding an empty grid.
TypeGrille Grille(int j1, int h1, int j2, int h2) {
  TypeGrille g;
  g.Init(CoordGrille(j1, h1), CoordGrille(j2, h2));
  return g;
}

TypeGrille GrilleVide() {
  TypeGrille g;
  g.InitVide();
  return g;
}

// Returns the places in the order the iterator gives them, so callers can compare order as well as
// content. A null exclue picks the one-argument Init, which lets the same helper cover walks with
// and without an excluded rectangle. The extra MoveNext after the loop checks that a finished
// iterator does not start again.
std::vector<TypeCoordGrille> Parcours(const TypeGrille& g, const TypeGrille* exclue = nullptr) {
  TypeIterateurGrille it;
  if (exclue)
    it.Init(g, *exclue);
  else
    it.Init(g);
  std::vector<TypeCoordGrille> r;
  while (it.MoveNext()) r.push_back(it.Courante());
  EXPECT_FALSE(it.MoveNext());  // stays finished
  return r;
}

// The evaluation context with no resources of its own.
class TContexteEvalEssai : public TContexteEval {
 public:
  using TContexteEval::TContexteEval;
  std::vector<TRessourceEvaluee*> RessourcesEvaluees() override { return {}; }
};

// A master context over days x slots, all weeks evaluated.
TContexteMaster* NouveauMaster(int jours, int horaires) {
  TypeGrille g;
  g.InitMaster(jours, horaires);
  TypeDomaine d;
  d.AjouterIntervalle(1, 52);
  return new TContexteMaster(g, d);
}

// A grid away from the origin: days 1 to 3, slots 2 to 5 (12 places).
const TypeGrille kGrille = Grille(1, 2, 3, 5);

// Places at and beyond each edge of kGrille.
struct TypeCasBord {
  const char* nom;
  TypeCoordGrille coord;
  bool dedans;
  // Rank of the place, counted day by day: (Jour - 1) * 4 + (Horaire - 2) for this grid. The last
  // corner {3, 5} gives 2 * 4 + 3 = 11. The -1 of the outside rows is a filler that is not
  // compared with anything.
  int32_t position;
};
// Each edge is tried on its inner and outer side, for days and for slots separately. The rows of
// two thousand million matter because multiplying such a day by the 4 slots exceeds 32 bits, so
// the bounds have to be tested before a rank is computed.
const TypeCasBord kBords[] = {
    {"premier coin", {1, 2}, true, 0},
    {"dernier coin", {3, 5}, true, 11},
    {"fin du premier jour", {1, 5}, true, 3},
    {"debut du dernier jour", {3, 2}, true, 8},
    {"jour avant", {0, 3}, false, -1},
    {"jour apres", {4, 3}, false, -1},
    {"horaire avant", {2, 1}, false, -1},
    {"horaire apres", {2, 6}, false, -1},
    {"hors grille", {-1, -1}, false, -1},
    {"tres loin", {2000000000, 2000000000}, false, -1},
    {"tres negatif", {-2000000000, -2000000000}, false, -1},
};

}  // namespace

// The day decides first and the slot only breaks ties: {1, 5} comes before {2, 0} although its
// slot is larger. The results are compared with exactly -1, 0 and 1, so a Comparer returning a
// plain difference would fail here.
TEST(CoordGrille, ComparerParJourPuisHoraire) {
  struct {
    TypeCoordGrille a, b;
    int attendu;
  } cas[] = {
      {{1, 5}, {2, 0}, -1}, {{2, 0}, {1, 5}, 1}, {{1, 2}, {1, 3}, -1},
      {{1, 3}, {1, 2}, 1},  {{1, 3}, {1, 3}, 0}, {{-1, -1}, {0, 0}, -1},
  };
  for (const auto& c : cas) EXPECT_EQ(c.a.Comparer(c.b), c.attendu) << c.a.Jour << "," << c.a.Horaire;
  EXPECT_TRUE(CoordHorsGrille().EstInvalide());
  EXPECT_EQ(CoordHorsGrille(), CoordGrille(-1, -1));
  // Only both parts negative make the out-of-grid coordinate.
  EXPECT_FALSE(CoordGrille(-1, 0).EstInvalide());
  EXPECT_FALSE(CoordGrille(0, -1).EstInvalide());
}

// InitMaster takes numbers of days and slots, not corners: 5 and 48 give a last corner of (4, 47)
// and 5 * 48 = 240 places. Init and InitClone work from corners that are included, so days 1 to 3
// count as 3.
TEST(Grille, InitialisationsEtComptes) {
  TypeGrille m;
  m.InitMaster(5, 48);
  EXPECT_EQ(m.FCoordDebut, CoordGrille(0, 0));
  EXPECT_EQ(m.FCoordFin, CoordGrille(4, 47));
  EXPECT_EQ(m.NbCases(), 240);
  EXPECT_FALSE(m.EstVide());
  EXPECT_EQ(kGrille.FNbJours, 3);
  EXPECT_EQ(kGrille.FNbHoraires, 4);
  TypeGrille clone;
  clone.InitClone(kGrille);
  EXPECT_EQ(clone.FCoordDebut, kGrille.FCoordDebut);
  EXPECT_EQ(clone.FCoordFin, kGrille.FCoordFin);
  EXPECT_EQ(clone.NbCases(), 12);
  // An empty grid must refuse the out-of-grid coordinate too. Otherwise a lookup made with "no
  // place" could succeed on a grid that holds nothing.
  const TypeGrille v = GrilleVide();
  EXPECT_TRUE(v.EstVide());
  EXPECT_EQ(v.NbCases(), 0);
  EXPECT_FALSE(v.Contient(CoordGrille(0, 0)));
  EXPECT_FALSE(v.Contient(CoordHorsGrille()));
  // One corner past the other on either axis: empty.
  EXPECT_TRUE(Grille(2, 0, 1, 5).EstVide());
  EXPECT_TRUE(Grille(0, 3, 4, 2).EstVide());
  // Equal corners are the smallest grid that is not empty. Together with the two crossed cases
  // above, this fixes the limit: a grid becomes empty only when an end falls below its start.
  EXPECT_FALSE(Grille(2, 3, 2, 3).EstVide());
  EXPECT_TRUE(kGrille.ContientJour(1));
  EXPECT_TRUE(kGrille.ContientJour(3));
  EXPECT_FALSE(kGrille.ContientJour(0));
  EXPECT_FALSE(kGrille.ContientJour(4));
}

// Contient and _Lineariser have to agree on every row, since the stores further down depend on
// refused coordinates having no rank.
TEST(Grille, ContientEtLineariserAuxBords) {
  for (const TypeCasBord& c : kBords) {
    EXPECT_EQ(kGrille.Contient(c.coord), c.dedans) << c.nom;
    // The value -77 is neither a rank of the grid nor the -1 of the table, so any write to the
    // output by a refused call would show.
    int32_t i = -77;
    EXPECT_EQ(kGrille._Lineariser(c.coord, i), c.dedans) << c.nom;
    EXPECT_EQ(i, c.dedans ? c.position : -77) << c.nom;  // untouched outside
  }
  // An empty grid places nothing, not even its first corner.
  int32_t i = -77;
  EXPECT_FALSE(GrilleVide()._Lineariser(CoordGrille(0, 0), i));
  // Here the days 0 to 4 are in order and only the slots are crossed, 3 to 2. The place (0, 3)
  // equals the first corner, yet it must be refused because the grid has no slot at all.
  EXPECT_FALSE(Grille(0, 3, 4, 2)._Lineariser(CoordGrille(0, 3), i));
  EXPECT_EQ(i, -77);
}

// The expected range is made of the start slots at which something lasting dureeEtudiee would
// overlap the reference. It runs from ref - dureeEtudiee + 1 to ref + dureeRef - 1, then is cut to
// the slots of the grid. For "au milieu", 4 - 2 + 1 = 3 and 4 + 1 - 1 = 4. For "rognee au debut",
// 0 to 2 is cut to 2 to 2. A zero reference length gives 3 to 2, hence an empty range.
TEST(Grille, PlageToucheeBorneeALaGrille) {
  struct {
    const char* nom;
    TypeCoordGrille ref;
    TypeHoraire dureeRef, dureeEtudiee;
    bool vide;
    TypeHoraire debut, fin;
  } cas[] = {
      // kGrille's slots are 2 to 5.
      {"au milieu", {2, 4}, 1, 2, false, 3, 4},
      {"longue reference", {2, 3}, 3, 1, false, 3, 5},
      {"rognee au debut", {2, 2}, 1, 3, false, 2, 2},
      {"rognee a la fin", {2, 5}, 4, 2, false, 4, 5},
      {"avant la grille", {2, 0}, 2, 1, true, 0, 0},
      {"apres la grille", {2, 8}, 1, 2, true, 0, 0},
      {"jour avant", {0, 3}, 1, 1, true, 0, 0},
      {"jour apres", {4, 3}, 1, 1, true, 0, 0},
      {"duree nulle", {2, 3}, 0, 1, true, 0, 0},
  };
  for (const auto& c : cas) {
    const TypeGrille p = kGrille.PlageTouchee(c.ref, c.dureeRef, c.dureeEtudiee);
    ASSERT_EQ(p.EstVide(), c.vide) << c.nom;
    // Whatever made the range empty, the result has the same corners, (0, 0) and (-1, -1), rather
    // than leftovers of the clipping. Code may therefore compare the corners of two empty results.
    if (c.vide) {
      EXPECT_EQ(p.FCoordDebut, CoordGrille(0, 0)) << c.nom;
      EXPECT_EQ(p.FCoordFin, CoordHorsGrille()) << c.nom;
      EXPECT_EQ(p.NbCases(), 0) << c.nom;
    } else {
      EXPECT_EQ(p.FCoordDebut, CoordGrille(c.ref.Jour, c.debut)) << c.nom;
      EXPECT_EQ(p.FCoordFin, CoordGrille(c.ref.Jour, c.fin)) << c.nom;
      EXPECT_EQ(p.FNbJours, 1) << c.nom;
    }
  }
}

// Each range lies within one day and includes both ends, so the expected count is the smaller end
// minus the larger start plus one, and never below zero. Slots 2 to 4 and 3 to 6 share 4 - 3 + 1 =
// 2 places. Ranges on different days share nothing, even with identical slots.
TEST(Grille, NbPlacesCommunes) {
  struct {
    TypeCoordGrille d1, f1, d2, f2;
    int32_t attendu;
  } cas[] = {
      {{0, 2}, {0, 4}, {0, 3}, {0, 6}, 2},  // overlap on one day
      {{0, 2}, {0, 4}, {0, 5}, {0, 6}, 0},  // adjacent
      {{0, 2}, {0, 4}, {0, 4}, {0, 4}, 1},  // touching the last place
      {{0, 2}, {0, 4}, {1, 2}, {1, 4}, 0},  // same slots, other day
      {{1, 0}, {1, 9}, {1, 3}, {1, 3}, 1},  // one place inside
      {{0, 0}, {0, 9}, {0, 0}, {0, 9}, 10}, // identical
      {{2, 5}, {2, 6}, {0, 0}, {0, 1}, 0},  // disjoint, reversed order
  };
  for (const auto& c : cas) {
    EXPECT_EQ(NbPlacesCommunes(c.d1, c.f1, c.d2, c.f2), c.attendu);
    // The same pair is passed the other way round, because the result must not depend on which
    // range is given first.
    EXPECT_EQ(NbPlacesCommunes(c.d2, c.f2, c.d1, c.f1), c.attendu);
  }
}

// The slot moves fastest and the day changes once its slots are used up. This is also the order of
// the ranks given by _Lineariser. Each new day restarts at the first slot of the grid, here 2, not
// at 0.
TEST(IterateurGrille, JourParJourHoraireParHoraire) {
  const std::vector<TypeCoordGrille> attendu{{1, 2}, {1, 3}, {2, 2}, {2, 3}};
  EXPECT_EQ(Parcours(Grille(1, 2, 2, 3)), attendu);
  EXPECT_EQ(Parcours(Grille(4, 7, 4, 7)), (std::vector<TypeCoordGrille>{{4, 7}}));
}

// The three grids are empty in different ways: by InitVide, by crossed slots and by crossed days.
// Init alone must already put the iterator in the finished state, before any MoveNext.
TEST(IterateurGrille, GrilleVideTermineeDEmblee) {
  for (const TypeGrille& g : {GrilleVide(), Grille(0, 5, 3, 2), Grille(3, 0, 1, 4)}) {
    TypeIterateurGrille it;
    it.Init(g);
    EXPECT_EQ(it.FEtat, TypeIterateurGrille::TypeEtat::Termine);
    EXPECT_FALSE(it.MoveNext());
  }
}

// The walked grid is always days 0 to 1 by slots 0 to 2. The excluded rectangle may be empty, may
// lie elsewhere or may extend past the grid on all sides. "premier coin" and "premier jour" check
// that the skip also applies to the very first move, and "tout" that a walk can end without giving
// any place.
TEST(IterateurGrille, GrilleExclue) {
  struct {
    const char* nom;
    TypeGrille exclue;
    std::vector<TypeCoordGrille> attendu;
  } cas[] = {
      {"rien", GrilleVide(), {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
      {"premier coin", Grille(0, 0, 0, 0), {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
      {"dernier coin", Grille(1, 2, 1, 2), {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
      {"une colonne", Grille(0, 1, 1, 1), {{0, 0}, {0, 2}, {1, 0}, {1, 2}}},
      {"premier jour", Grille(0, 0, 0, 2), {{1, 0}, {1, 1}, {1, 2}}},
      {"tout", Grille(-5, -5, 5, 5), {}},
      {"ailleurs", Grille(7, 0, 8, 2), {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
  };
  for (const auto& c : cas) EXPECT_EQ(Parcours(Grille(0, 0, 1, 2), &c.exclue), c.attendu) << c.nom;
}

// The stores share one contract for a coordinate outside their grid: a write does nothing and a
// read gives the neutral value, that is zeros, an empty domain, category 0 or a null entry.
// Callers can thus pass coordinates without testing them first.
TEST(StoresParPlace, LectureNeutreEtEcritureIgnoreeHorsGrille) {
  const TypeDomaine d = Semaines({1, 30, 52});
  // Index i of the array stands for week i + 1, so index 0 is week 1 and index 51 is week 52.
  TypeIntegerParSemaine vals{};
  vals[0] = 4;
  vals[51] = -9;
  for (const TypeCasBord& c : kBords) {
    // The stores are rebuilt for each case. The scan for stray writes below needs stores that no
    // earlier case has filled.
    TIntegerParSemaineParPlace entiers(kGrille);
    TypeDomaineParPlace domaines;
    domaines.Init(kGrille);
    TypeCategorieSymptomeParPlace categories;
    categories.Init(kGrille);
    TInfosParPlace infos(kGrille);
    TDomaineParIdParPlace parId(kGrille);

    // SetVals replaces the whole array while Add sums into it, so the order counts. Week 1 becomes
    // 4 + 3 = 7, week 30 becomes 3 and week 52 becomes -9 + 3 = -6.
    entiers.SetVals(c.coord, vals);
    entiers.Add(c.coord, d, 3);
    domaines.SetVal(c.coord, d);
    categories.SetVal(c.coord, 200);
    infos.AjouterReferenceSurDomaine(c.coord, 5, d);
    // AjouterDomaine returns the domain held for the identifier after the addition. Outside the
    // grid nothing is stored, yet it still returns the domain it was given, so the result alone
    // does not tell whether the entry was kept.
    const TypeDomaine retour = parId.AjouterDomaine(c.coord, 5, d);
    EXPECT_EQ(retour, d) << c.nom;

    TypeIntegerParSemaine attendu{};
    if (c.dedans) {
      attendu = vals;
      attendu[0] += 3;
      attendu[29] += 3;
      attendu[51] += 3;
    }
    EXPECT_EQ(entiers.GetVals(c.coord), attendu) << c.nom;
    EXPECT_EQ(domaines.GetVal(c.coord), c.dedans ? d : TypeDomaine{}) << c.nom;
    EXPECT_EQ(categories.GetVal(c.coord), c.dedans ? 200 : 0) << c.nom;
    EXPECT_EQ(infos.GetInfo(c.coord) != nullptr, c.dedans) << c.nom;
    EXPECT_EQ(infos.NbInfos(c.coord), c.dedans ? 1 : 0) << c.nom;
    EXPECT_EQ(parId.GetDomaine(c.coord, 5), c.dedans ? d : TypeDomaine{}) << c.nom;
    EXPECT_EQ(parId.GetNumerosEtDomaines(c.coord).size(), c.dedans ? 1u : 0u) << c.nom;

    // An out-of-grid write touched no place of the grid.
    if (!c.dedans) {
      // Reading back the refused coordinate is not enough, as a rank computed without a bounds
      // test can fall on another place. For {2, 6} it would be 1 * 4 + 4 = 8, which is the rank of
      // {3, 2}. The whole grid is therefore scanned.
      TypeIterateurGrille it;
      it.Init(kGrille);
      while (it.MoveNext()) {
        EXPECT_EQ(entiers.GetVals(it.Courante()), TypeIntegerParSemaine{}) << c.nom;
        EXPECT_TRUE(domaines.GetVal(it.Courante()).EstVide()) << c.nom;
        EXPECT_EQ(categories.GetVal(it.Courante()), 0) << c.nom;
        EXPECT_EQ(infos.GetInfo(it.Courante()), nullptr) << c.nom;
        EXPECT_EQ(parId.GetInfo(it.Courante()), nullptr) << c.nom;
      }
    }
  }
}

// A store built on an empty grid has no place to hold anything, but it must remain usable:
// additions are dropped and reads stay neutral.
TEST(StoresParPlace, StoresSurGrilleVide) {
  const TypeGrille vide = GrilleVide();
  TIntegerParSemaineParPlace entiers(vide);
  entiers.Add(CoordGrille(0, 0), Semaines({1}), 1);
  EXPECT_EQ(entiers.GetVals(CoordGrille(0, 0)), TypeIntegerParSemaine{});
  TDomaineParIdParPlace parId(vide);
  EXPECT_EQ(parId.AjouterDomaine(CoordGrille(0, 0), 1, Semaines({2})), Semaines({2}));
  EXPECT_TRUE(parId.GetNumerosEtDomaines(CoordGrille(0, 0)).empty());
}

TEST(IntegerParSemaineParPlace, AddParSemaineEtClear) {
  TIntegerParSemaineParPlace s(kGrille);
  const TypeCoordGrille p = CoordGrille(2, 3), autre = CoordGrille(2, 4);
  s.Add(p, Semaines({1, 2, 52}), 2);
  s.Add(p, Semaines({2}), -5);
  s.Add(p, TypeDomaine{}, 100);
  // Bits outside weeks 1 to 52 are no weeks.
  s.Add(p, TypeDomaine(uint64_t{1} | (uint64_t{1} << 53)), 100);
  // Week 2 receives 2 and then -5, which leaves -3. Neither 100 may appear: the first comes with
  // an empty domain, the second with bits 0 and 53 only, on either side of the valid weeks.
  TypeIntegerParSemaine attendu{};
  attendu[0] = 2;
  attendu[1] = -3;
  attendu[51] = 2;
  EXPECT_EQ(s.GetVals(p), attendu);
  EXPECT_EQ(s.GetVals(autre), TypeIntegerParSemaine{});
  // Clear resets the values but keeps the store attached to its grid, so reading needs no new
  // initialisation.
  s.Clear();
  EXPECT_EQ(s.GetVals(p), TypeIntegerParSemaine{});
}

// Each place has a chain of entries followed through FInfoSuivante, with new entries put at the
// head. Entries are not merged: reference 10 is added twice and appears twice, and negative
// references are accepted.
TEST(InfosParPlace, LaPlusRecenteEnTete) {
  TInfosParPlace s(kGrille);
  const TypeCoordGrille p = CoordGrille(3, 5);
  s.AjouterReferenceSurDomaine(p, 10, Semaines({1}));
  s.AjouterReferenceSurDomaine(p, -4, Semaines({2, 3}));
  s.AjouterReferenceSurDomaine(p, 10, Semaines({4}));
  std::vector<int32_t> refs;
  for (const TInfoPlace* e = s.GetInfo(p); e; e = e->FInfoSuivante) refs.push_back(e->Reference);
  EXPECT_EQ(refs, (std::vector<int32_t>{10, -4, 10}));
  EXPECT_EQ(s.NbInfos(p), 3);
  // The second entry of the chain is the one with reference -4 and weeks 2 and 3. One common week
  // is enough for Concerne, here week 3. Weeks 1 and 4 belong to its two neighbours in the chain,
  // so the second check also shows that their domains stay separate.
  const TInfoPlace* e = s.GetInfo(p)->FInfoSuivante;
  EXPECT_TRUE(e->Concerne(Semaines({3, 40})));
  EXPECT_FALSE(e->Concerne(Semaines({1, 4})));
  EXPECT_FALSE(e->Concerne(TypeDomaine{}));
}

// Unlike the chained entries of TInfosParPlace, an identifier has a single entry per place and
// further domains are joined to it. The returned domain is the accumulated one, not just the part
// added by the call.
TEST(DomaineParIdParPlace, UnionPourUnMemeIdentifiant) {
  TDomaineParIdParPlace s(kGrille);
  const TypeCoordGrille p = CoordGrille(1, 2);
  EXPECT_EQ(s.AjouterDomaine(p, 8, Semaines({1, 2})), Semaines({1, 2}));
  EXPECT_EQ(s.AjouterDomaine(p, 8, Semaines({40, 52})), Semaines({1, 2, 40, 52}));
  EXPECT_EQ(s.NbInfos(p), 1);
  EXPECT_EQ(s.GetDomaine(p, 8), Semaines({1, 2, 40, 52}));
  // The missing identifiers 9 and 7 lie on both sides of the stored 8. As entries are kept in
  // ascending order, a search can stop at the end of the chain or at a larger identifier, and must
  // give an empty domain in both cases.
  EXPECT_TRUE(s.GetDomaine(p, 9).EstVide());
  EXPECT_TRUE(s.GetDomaine(p, 7).EstVide());
  // Another place keeps its own entries.
  EXPECT_TRUE(s.GetDomaine(CoordGrille(1, 3), 8).EstVide());
  const TypeNumerosEtDomaines l = s.GetNumerosEtDomaines(p);
  ASSERT_EQ(l.size(), 1u);
  // The last field, NbOccurrences, stays 1 although two additions were made: it does not count the
  // calls.
  EXPECT_EQ(l[0], (TypeNumeroEtDomaine{8, Semaines({1, 2, 40, 52}), 1}));
}

// Identifiers are unsigned and must be compared as such. Read as a signed number, 0x80000001 would
// be negative and would come before 5.
TEST(DomaineParIdParPlace, OrdreCroissantQuelQueSoitLAjout) {
  struct {
    const char* nom;
    std::vector<uint32_t> ajouts;
    std::vector<uint32_t> attendu;
  } cas[] = {
      {"7 3 12", {7, 3, 12}, {3, 7, 12}},
      {"decroissant", {12, 7, 3}, {3, 7, 12}},
      {"croissant", {3, 7, 12}, {3, 7, 12}},
      {"doublons", {7, 3, 7, 12, 3}, {3, 7, 12}},
      {"au-dela de 2^31", {0x80000001u, 5, 0xFFFFFFFFu, 0x7FFFFFFFu}, {5, 0x7FFFFFFFu, 0x80000001u, 0xFFFFFFFFu}},
  };
  for (const auto& c : cas) {
    TDomaineParIdParPlace s(kGrille);
    const TypeCoordGrille p = CoordGrille(2, 5);
    // The week is derived from the identifier, and the remainder plus one keeps it within 1 to 52.
    // Identifier 7 gets week 8. The loop below can then check that each domain stayed with its own
    // identifier, and a repeated addition joins the same week again without changing the entry.
    for (uint32_t id : c.ajouts) s.AjouterDomaine(p, id, Semaines({static_cast<int>(id % 52) + 1}));
    std::vector<uint32_t> numeros;
    for (const TypeNumeroEtDomaine& n : s.GetNumerosEtDomaines(p)) {
      numeros.push_back(n.Numero);
      EXPECT_EQ(n.NbOccurrences, 1) << c.nom;
      EXPECT_EQ(n.Domaine, Semaines({static_cast<int>(n.Numero % 52) + 1})) << c.nom;
      EXPECT_EQ(s.GetDomaine(p, n.Numero), n.Domaine) << c.nom;
    }
    EXPECT_EQ(numeros, c.attendu) << c.nom;
    EXPECT_EQ(s.NbInfos(p), static_cast<int32_t>(c.attendu.size())) << c.nom;
  }
}

// Capacity grows by 10 up to 30 items and by 100 after that: the 11th item brings it to 20, the
// 31st to 130 and the 131st to 230. FItems.size() is this capacity, while FNbItems is the number
// of items in use, so code reading the list must stop at FNbItems.
TEST(ListeNumerosEtDomaines, CroissanceParDixPuisParCent) {
  TypeListeNumerosEtDomaines l;
  struct {
    int apres;
    size_t capacite;
  } paliers[] = {{1, 10}, {10, 10}, {11, 20}, {30, 30}, {31, 130}, {130, 130}, {131, 230}};
  int n = 0;
  for (const auto& p : paliers) {
    // The list and n carry over from one step to the next, so each row adds only the items that
    // are still lacking.
    while (n < p.apres) {
      l.Ajouter(static_cast<uint32_t>(n), Semaines({n % 52 + 1}), n);
      ++n;
    }
    EXPECT_EQ(l.FNbItems, p.apres);
    EXPECT_EQ(l.FItems.size(), p.capacite) << p.apres;
  }
  // Index 130 is the 131st item, the first one written after the last growth.
  EXPECT_EQ(l.FItems[130], (TypeNumeroEtDomaine{130, Semaines({130 % 52 + 1}), 130}));
  l.Clear();
  EXPECT_EQ(l.FNbItems, 0);
  EXPECT_TRUE(l.FItems.empty());
}

// Elements of an array have ascending addresses, so the set must list them in array order whatever
// the order of the additions. That makes the array index the expected position.
TEST(EnsembleObjet, TrieParAdresseSansDoublon) {
  int objets[20];
  TypeEnsembleObjet e;
  // Added from the last to the first: every add inserts at the front.
  for (int i = 19; i >= 0; --i) EXPECT_TRUE(e.Add(&objets[i]));
  // A second addition of the same address is refused by a false result, and the count checked next
  // must still be 20.
  EXPECT_FALSE(e.Add(&objets[7]));
  ASSERT_EQ(e.Count(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(e[i], &objets[i]);
  int32_t pos = -1;
  EXPECT_TRUE(e.Dichotomy(&objets[13], pos));
  EXPECT_EQ(pos, 13);
  // With 10 as the third argument the position found is still counted from the start of the set:
  // 13, not 3.
  EXPECT_TRUE(e.Dichotomy(&objets[13], pos, 10));
  EXPECT_EQ(pos, 13);
  int dehors;
  EXPECT_FALSE(e.Contains(&dehors));
}

TEST(EnsembleObjet, CapaciteEtCopiesIndependantes) {
  int objets[10];
  TypeEnsembleObjet e;
  for (int i = 0; i < 8; ++i) e.Add(&objets[i]);
  EXPECT_EQ(e.Capacite(), 8);
  TypeEnsembleObjet copie = e;
  e.Add(&objets[8]);
  EXPECT_EQ(e.Capacite(), 12);  // 8 + 8 div 2
  EXPECT_EQ(copie.Count(), 8);
  EXPECT_FALSE(copie.Contains(&objets[8]));
  // The independence is checked both ways: e has grown since the copy was made, and now the copy
  // changes in turn. Neither may show the element added to the other.
  copie.Add(&objets[9]);
  EXPECT_FALSE(e.Contains(&objets[9]));
  EXPECT_EQ(e.Count(), 9);
}

// A place number is Jour * 48 + Horaire for this master, so place 239 is 4 * 48 + 47, the last
// slot of the last day. The two conversions are inverse to each other within the grid.
TEST(ContexteMaster, PlacesEtCoordonnees) {
  // No evaluation context takes this master, so the test has to own it.
  std::unique_ptr<TContexteMaster> m(NouveauMaster(5, 48));
  struct {
    int32_t place;
    TypeCoordGrille coord;
  } cas[] = {
      {0, {0, 0}}, {47, {0, 47}}, {48, {1, 0}}, {239, {4, 47}},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(m->PlaceEnCoord(c.place), c.coord) << c.place;
    EXPECT_EQ(m->CoordEnPlace(c.coord), c.place) << c.place;
  }
  // At or beyond the number of places, or negative: out of grid.
  for (int32_t place : {240, 241, 288, 1000000, -1})
    EXPECT_EQ(m->PlaceEnCoord(place), CoordHorsGrille()) << place;
  // The out-of-grid coordinate is the number of places of the master grid.
  EXPECT_EQ(m->CoordEnPlace(CoordHorsGrille()), 240);
  // The number 240 serves as "no place" and survives a round trip: it becomes (-1, -1) and then
  // 240 again. Other numbers outside the grid, such as 288 or -1, also come back as 240.
  EXPECT_EQ(m->CoordEnPlace(m->PlaceEnCoord(240)), 240);
  EXPECT_FALSE(m->FEvaluerValeursPlaces);
  EXPECT_FALSE(m->FControlerPlacementsTmp);
  EXPECT_EQ(m->FGrilleUser.FCoordFin, CoordGrille(4, 47));
}

// The evaluation grid holds start places, not occupied ones. With 10 slots a day the last start is
// 10 - duree, so 4 slots can start at 6 at the latest and 11 slots nowhere. For a single place, 27
// is (2, 7) and 7 + 3 = 10 still fits the day, while 28 is (2, 8) and would run to 11.
TEST(ContexteEval, GrilleEvalSelonLaDuree) {
  struct {
    const char* nom;
    int32_t placeUnique;  // -1: the whole week
    TypeHoraire duree;
    bool vide;
    TypeCoordGrille debut, fin;
  } cas[] = {
      {"semaine, 1 creneau", -1, 1, false, {0, 0}, {4, 9}},
      {"semaine, 4 creneaux", -1, 4, false, {0, 0}, {4, 6}},
      {"semaine, toute la journee", -1, 10, false, {0, 0}, {4, 0}},
      {"semaine, plus longue que la journee", -1, 11, true, {}, {}},
      {"place unique au debut", 20, 3, false, {2, 0}, {2, 0}},
      {"place unique au dernier depart", 27, 3, false, {2, 7}, {2, 7}},
      {"place unique trop tard", 28, 3, true, {}, {}},
      {"place unique en fin de journee", 49, 1, false, {4, 9}, {4, 9}},
      {"place unique, duree de la journee", 30, 10, false, {3, 0}, {3, 0}},
      {"place unique, plus longue que la journee", 30, 11, true, {}, {}},
  };
  for (const auto& c : cas) {
    TContexteMaster* m = NouveauMaster(5, 10);
    // The single place is set on the master before the context is built, since the checks read
    // FGrilleEval straight after construction.
    if (c.placeUnique >= 0) m->SetGrillePlaceUnique(c.placeUnique);
    TContexteEvalEssai e(m, 42, c.duree);
    EXPECT_EQ(e.FGrilleEval.EstVide(), c.vide) << c.nom;
    if (!c.vide) {
      EXPECT_EQ(e.FGrilleEval.FCoordDebut, c.debut) << c.nom;
      EXPECT_EQ(e.FGrilleEval.FCoordFin, c.fin) << c.nom;
    } else {
      // An empty evaluation grid is checked by walking it rather than by its corners: what counts
      // is that an evaluation loop over it does no work.
      TypeIterateurGrille it;
      it.Init(e.FGrilleEval);
      EXPECT_FALSE(it.MoveNext()) << c.nom;
    }
    EXPECT_EQ(e.FCoursEvalue, 42u);
    EXPECT_EQ(e.FDureeEvaluee, c.duree);
    // The restriction to a single place or to valid starts leaves the master grid whole: 5 * 10 =
    // 50 places in every case.
    EXPECT_EQ(e.GrilleMaster().NbCases(), 50);
  }
}

// The context takes its own copy of the weeks when it is constructed. Changing the domain of the
// master later does not alter an evaluation that already exists, so the domain must be set
// beforehand.
TEST(ContexteEval, DomaineCopieALaCreation) {
  TContexteMaster* m = NouveauMaster(2, 3);
  m->FDomaineEvaluation = Semaines({3, 4});
  TContexteEvalEssai e(m, 1, 1);
  m->FDomaineEvaluation = Semaines({9});
  EXPECT_EQ(e.FDomaineEvalue, Semaines({3, 4}));
}

TEST(ContexteEval, GenantsDirectsCreesAuPremierUsage) {
  TContexteEvalEssai e(NouveauMaster(5, 10), 1, 3);
  // The pointer stays null until the first addition, so code reading FGenantsDirects has to allow
  // for null.
  EXPECT_EQ(e.FGenantsDirects, nullptr);
  const TypeCoordGrille p = CoordGrille(1, 4);
  EXPECT_EQ(e.AjouterGenantDirect(p, 9, Semaines({5})), Semaines({5}));
  ASSERT_NE(e.FGenantsDirects, nullptr);
  EXPECT_EQ(e.AjouterGenantDirect(p, 9, Semaines({6})), Semaines({5, 6}));
  // Identifier 2 returns week 7 alone: domains are joined per identifier, not per place.
  EXPECT_EQ(e.AjouterGenantDirect(p, 2, Semaines({7})), Semaines({7}));
  // The store covers the evaluation grid: slot 8 is no start place for 3 slots.
  EXPECT_EQ(e.AjouterGenantDirect(CoordGrille(1, 8), 9, Semaines({5})), Semaines({5}));
  EXPECT_TRUE(e.FGenantsDirects->GetNumerosEtDomaines(CoordGrille(1, 8)).empty());
  const TypeNumerosEtDomaines l = e.FGenantsDirects->GetNumerosEtDomaines(p);
  ASSERT_EQ(l.size(), 2u);
  // Identifier 2 was added after 9 but is listed first, as the list goes by ascending identifier.
  EXPECT_EQ(l[0].Numero, 2u);
  EXPECT_EQ(l[1].Domaine, Semaines({5, 6}));
}

TEST(ContexteEval, RebrancherDeBaseRefuse) {
  TContexteEvalEssai e(NouveauMaster(5, 10), 1, 1);
  // The exception is caught by hand because the message itself is checked, which EXPECT_THROW
  // would not allow. FAIL ends the test by returning, not by throwing, so it does not reach the
  // catch.
  try {
    e.Rebrancher(2, [](TRessourceEvaluee*) { return true; });
    FAIL() << "Rebrancher should raise";
  } catch (const Exception& ex) {
    EXPECT_EQ(ex.Message(), "Pour exploiter cette fonctionnalité il faut l'implémenter.");
  }
  // The refused call must leave the context on its former course, 1, rather than on the 2 that was
  // asked for.
  EXPECT_EQ(e.FCoursEvalue, 1u);
}

TEST(ContexteEval, MaitreDetacheSurvitAuContexte) {
  TContexteMaster* m = NouveauMaster(5, 10);
  {
    // After the detachment the context no longer owns the master, and its own pointer becomes
    // null. The end of this block then destroys the context alone.
    TContexteEvalEssai e(m, 1, 1);
    EXPECT_EQ(e._DetacherContexteMaster(), m);
    EXPECT_EQ(e.ContexteMaster(), nullptr);
  }
  // Still alive (the sanitizer reports a use after free otherwise), and
  // reusable by another evaluation that then owns it.
  m->FEvaluerValeursPlaces = true;
  TContexteEvalEssai autre(m, 2, 2);
  EXPECT_TRUE(autre.ContexteMaster()->FEvaluerValeursPlaces);
}

// Filling each store with 10,000 entries, then destroying it: the leak
// sanitizer of the test builds reports anything left behind.
TEST(StoresParPlace, DixMilleEntreesPuisDestruction) {
  TypeGrille g;
  g.InitMaster(5, 48);
  constexpr int kN = 10000;
  {
    TInfosParPlace infos(g);
    TDomaineParIdParPlace parId(g);
    TIntegerParSemaineParPlace entiers(g);
    TypeDomaineParPlace domaines;
    domaines.Init(g);
    TypeCategorieSymptomeParPlace categories;
    categories.Init(g);
    TypeEnsembleObjet ensemble;
    std::vector<int> objets(kN);
    // A duration of 1 makes every place of the master a valid start. With a longer one the late
    // slots would be refused and the total of kN expected below could not be reached.
    TContexteEvalEssai contexte(NouveauMaster(5, 48), 1, 1);
    for (int i = 0; i < kN; ++i) {
      // The entries go round the 5 * 48 = 240 places: i = 247 falls on day 2 and slot 49 % 48 = 1.
      // Each place therefore receives 41 or 42 entries, which makes chains long enough to test
      // their destruction.
      const TypeCoordGrille p = CoordGrille(i % 5, (i / 5) % 48);
      const TypeDomaine d = Semaines({i % 52 + 1});
      infos.AjouterReferenceSurDomaine(p, i, d);
      // Every i is a new identifier, so no two entries are joined and the totals can be compared
      // with kN.
      parId.AjouterDomaine(p, static_cast<uint32_t>(i), d);
      contexte.AjouterGenantDirect(p, static_cast<uint32_t>(i), d);
      entiers.Add(p, d, 1);
      domaines.SetVal(p, domaines.GetVal(p) + d);
      categories.SetVal(p, static_cast<TypeCategorieSymptome>(i));
      // Addresses are added from the highest to the lowest, so each one goes in front of all those
      // already present.
      ensemble.Add(&objets[static_cast<size_t>(kN - 1 - i)]);
    }
    int32_t total = 0, totalParId = 0, totalGenants = 0;
    TypeIterateurGrille it;
    it.Init(g);
    while (it.MoveNext()) {
      total += infos.NbInfos(it.Courante());
      totalParId += parId.NbInfos(it.Courante());
      totalGenants += contexte.FGenantsDirects->NbInfos(it.Courante());
    }
    EXPECT_EQ(total, kN);
    EXPECT_EQ(totalParId, kN);
    EXPECT_EQ(totalGenants, kN);
    EXPECT_EQ(ensemble.Count(), kN);
    const TypeNumerosEtDomaines l = parId.GetNumerosEtDomaines(CoordGrille(0, 0));
    ASSERT_FALSE(l.empty());
    for (size_t i = 1; i < l.size(); ++i) EXPECT_LT(l[i - 1].Numero, l[i].Numero);
  }
}

}  // namespace essai_grille_evaluation
