// The cumuls per place: contributions, disjunctions and added counts, the
// homogeneity of a cumul against the evaluated resource, the cumuls made on
// first use inside a grid only, and the threshold constraint built on them
// (threshold below 0, discarding, the courses named in its diagnosis).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "placement/Cumuls.h"
#include "tests/placement/EvaluationEssai.h"

using namespace kc;

namespace essai_cumuls {

using namespace kc::essai_moteur;
using D = TypeDependanceCousinage;

// A cousin resource; the evaluated resource covers only its own.
class TCousineEssai : public TRessourceCousine {};

// CouvertePar compares addresses with the member Propre, so every other cousin is foreign, null
// included. Each instance has its own Propre: a test that wants a covered cousin must take it from
// the very instance it gives to the cumul.
class TRessourceCouvrante : public TRessourceEvaluee {
 public:
  TypeCategorieCousinage GetCategorie() const override { return TypeCategorieCousinage::cParOccurrences; }
  bool CouvertePar(const TRessourceCousine* ACousine) const override { return ACousine == &Propre; }
  TCousineEssai Propre;
};

// Reads the counts themselves, as CumulMax at 0 would not show a count written without updating
// the maximum.
bool SansCompte(const TCumul& c) {
  for (int32_t v : c.CumulParSemaine)
    if (v != 0) return false;
  return true;
}

// The cousin given is a foreign one, which a counted contribution would record in
// FRessourcePartielle and a counted disjunction would answer by clearing FRessource. The last two
// checks therefore show that an ignored call leaves the resources alone as well as the counts.
TEST(Cumul, UneContributionNulleOuSansSemaineNeChangeRien) {
  TRessourceCouvrante r;
  TCousineEssai autre;
  struct Cas {
    const char* nom;
    bool disjonction;
    int32_t valeur;
    TypeDomaine semaines;
  };
  // Each operation gets a 0 value with real weeks, then a real value with no week, so that each of
  // the two conditions is tried on its own.
  const Cas cas[] = {
      {"contribution 0", false, 0, Semaines({2, 3})},
      {"contribution sans semaine", false, 4, TypeDomaine{}},
      {"masque 0", true, 0, Semaines({2, 3})},
      {"disjonction sans semaine", true, 8, TypeDomaine{}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TCumul cumul;
    cumul.FRessource = &r;
    if (c.disjonction)
      cumul.Disjonction(&autre, c.semaines, c.valeur);
    else
      cumul.Incrementer(&autre, c.semaines, c.valeur);
    EXPECT_EQ(cumul.NbElems, 0);
    EXPECT_TRUE(cumul.Domaine.EstVide());
    EXPECT_EQ(cumul.CumulMax, 0);
    EXPECT_TRUE(SansCompte(cumul));
    EXPECT_EQ(cumul.FRessource, &r);
    EXPECT_EQ(cumul.FRessourcePartielle, nullptr);
  }
}

// Week 3 is in both calls and reaches 2 + 3 = 5, the maximum; weeks 2 and 9 keep 2 and 3. NbElems
// counts the contributions, here 2, not the three weeks.
TEST(Cumul, IncrementerCompteParSemaineEtSuitLeMaximum) {
  TCumul cumul;
  cumul.Incrementer(nullptr, Semaines({2, 3}), 2);
  cumul.Incrementer(nullptr, Semaines({3, 9}), 3);
  // Counts are indexed from 0 and weeks from 1: week 2 is at index 1, week 9 at index 8.
  EXPECT_EQ(cumul.CumulParSemaine[1], 2);
  EXPECT_EQ(cumul.CumulParSemaine[2], 5);
  EXPECT_EQ(cumul.CumulParSemaine[8], 3);
  EXPECT_EQ(cumul.CumulMax, 5);
  EXPECT_EQ(cumul.Domaine, Semaines({2, 3, 9}));
  EXPECT_EQ(cumul.NbElems, 2);
  // The comparison is strict: week 2 counts exactly 2 and is left out, as is week 10, which has no
  // count.
  EXPECT_EQ(cumul.DomaineDepassantSeuil(2, Semaines({2, 3, 9, 10})), Semaines({3, 9}));
  // The answer stays within the weeks asked for: week 3 counts 5 but is not among them.
  EXPECT_EQ(cumul.DomaineDepassantSeuil(2, Semaines({2, 9})), Semaines({9}));
}

TEST(Cumul, ApresUneDisjonctionLeMaximumEstLePlusGrandEntier) {
  TCumul cumul;
  cumul.Incrementer(nullptr, Semaines({4}), 1);
  // The mask is combined by a bitwise or, not added: week 4 goes from 1 to 7 and week 5 from 0 to
  // 6. Both exceed the threshold of 5 used below. The sum of 1 and 6 would also be 7, as they
  // share no bit.
  cumul.Disjonction(nullptr, Semaines({4, 5}), 0x6);
  EXPECT_EQ(cumul.CumulMax, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(cumul.CumulParSemaine[3], 1 | 0x6);
  EXPECT_EQ(cumul.CumulParSemaine[4], 0x6);
  EXPECT_EQ(cumul.Domaine, Semaines({4, 5}));
  EXPECT_EQ(cumul.NbElems, 2);
  // A threshold diagnosis then always looks at the weeks.
  EXPECT_EQ(cumul.DomaineDepassantSeuil(5, Semaines({4, 5})), Semaines({4, 5}));
}

// A foreign cousin is tolerated when counted, as long as it is the same one each time; a
// disjunction with a foreign cousin ends the homogeneity at once. In the case {1, 0, 2} the
// resource's own cousin comes between the two foreign ones and does not make the cumul forget the
// first.
TEST(Cumul, HomogeneTantQuUneSeuleRessourceEtrangereContribue) {
  struct Cas {
    const char* nom;
    std::vector<int> contributeurs;  // 0: the resource's own, 1 and 2: two foreign ones
    bool disjonction;
    bool homogene;
  };
  const Cas cas[] = {
      {"la sienne seule", {0, 0}, false, true},
      {"une etrangere", {0, 1}, false, true},
      {"la meme etrangere deux fois", {1, 1}, false, true},
      {"deux etrangeres", {1, 0, 2}, false, false},
      {"une etrangere par disjonction", {1}, true, false},
      {"la sienne par disjonction", {0}, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TRessourceCouvrante r;
    // Built anew for each case. Foreign cousins are told apart by address, so the two entries
    // stand for two resources although nothing else distinguishes them.
    TCousineEssai etrangeres[2];
    TCumul cumul;
    cumul.FRessource = &r;
    for (int k : c.contributeurs) {
      TRessourceCousine* cousine = k == 0 ? static_cast<TRessourceCousine*>(&r.Propre) : &etrangeres[k - 1];
      if (c.disjonction)
        cumul.Disjonction(cousine, Semaines({1}), 1);
      else
        cumul.Incrementer(cousine, Semaines({1}), 1);
    }
    EXPECT_EQ(cumul.Homogene(), c.homogene);
    // FRessource carries the answer too: it is cleared when the cumul stops being homogeneous, so
    // code reading it must expect null.
    EXPECT_EQ(cumul.FRessource != nullptr, c.homogene);
  }
}

TEST(Cumul, UneSeuleEtrangereEstGardeeCommePartielle) {
  TRessourceCouvrante r;
  TCousineEssai etrangere;
  TCumul cumul;
  cumul.FRessource = &r;
  // The resource's own cousin comes first to show that it is not taken for a partial one; the
  // foreign cousin then fills FRessourcePartielle while FRessource stays set.
  cumul.Incrementer(&r.Propre, Semaines({1}), 1);
  EXPECT_EQ(cumul.FRessourcePartielle, nullptr);
  cumul.Incrementer(&etrangere, Semaines({1}), 1);
  EXPECT_EQ(cumul.FRessourcePartielle, &etrangere);
  EXPECT_EQ(cumul.FRessource, &r);
}

TEST(Cumul, CumulerNAjouteQueLesSemainesNonNullesDuDomaine) {
  TRessourceCouvrante r;
  // The braces set every week to 0, so weeks 2 and 6 are the only ones with a count.
  TypeIntegerParSemaine valeurs{};
  valeurs[1] = 3;  // week 2
  valeurs[5] = 1;  // week 6, outside the weeks given
  TCumul cumul;
  cumul.FRessource = &r;
  // Only weeks without a count: nothing changes, the resource stays.
  cumul.Cumuler(nullptr, valeurs, Semaines({3, 4}));
  // This call also had a null cousin, yet FRessource is kept: the cousin matters only once a week
  // is really added.
  EXPECT_EQ(cumul.NbElems, 0);
  EXPECT_EQ(cumul.FRessource, &r);
  // Week 2 brings 3, week 3 holds 0 and week 6 is not asked for, so the domain becomes week 2
  // alone and not the two weeks given.
  cumul.Cumuler(nullptr, valeurs, Semaines({2, 3}));
  EXPECT_EQ(cumul.NbElems, 1);
  EXPECT_EQ(cumul.Domaine, Semaines({2}));
  EXPECT_EQ(cumul.CumulMax, 3);
  EXPECT_EQ(cumul.CumulParSemaine[5], 0);
  // No cousin resource is covered by nothing.
  EXPECT_EQ(cumul.FRessource, nullptr);
}

TEST(Cumuls, SetCumulCopieLesComptesSansLesDetails) {
  TRessourceCouvrante r;
  auto cumuls = TCumuls::Create(2, &r);
  TCousinage k;
  k.RessourceCousine = &r.Propre;
  cumuls->IncrementerCumul(0, &k, Semaines({7}), 2);
  // The source must have a detail, or the null check on the copy at the end would prove nothing.
  ASSERT_NE(cumuls->GetCumul(0)->RefPremierDetail, nullptr);
  // Place 1 has no cumul yet; GetOrCreateCumul makes the one that SetCumul then fills.
  TCumul* copie = cumuls->GetOrCreateCumul(1);
  copie->SetCumul(*cumuls->GetCumul(0));
  EXPECT_EQ(copie->CumulMax, 2);
  EXPECT_EQ(copie->CumulParSemaine[6], 2);
  EXPECT_EQ(copie->Domaine, Semaines({7}));
  EXPECT_EQ(copie->NbElems, 1);
  EXPECT_EQ(copie->FRessource, &r);
  EXPECT_EQ(copie->RefPremierDetail, nullptr);
}

TEST(Cumuls, LesDetailsNommentChaqueContributionLaPlusRecenteEnTete) {
  TRessourceCouvrante r;
  TCousinage a, b;
  auto avec = TCumuls::Create(1, &r);
  avec->IncrementerCumul(0, &a, Semaines({1}), 2);
  avec->DisjonctionCumul(0, &b, Semaines({2}), 0x10);
  // Details form a linked list headed by RefPremierDetail. Contrib holds what the call was given,
  // a count for an increment and the mask for a disjunction.
  const TDetailCumul* d = avec->GetCumul(0)->RefPremierDetail;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Cousinage, &b);
  EXPECT_EQ(d->Contrib, 0x10);
  ASSERT_NE(d->DetailSuivant, nullptr);
  EXPECT_EQ(d->DetailSuivant->Cousinage, &a);
  EXPECT_EQ(d->DetailSuivant->Contrib, 2);
  EXPECT_EQ(d->DetailSuivant->DetailSuivant, nullptr);

  // Without details the counting is unchanged and only the list stays empty.
  auto sans = TCumuls::CreateSansDetails(1, &r);
  sans->IncrementerCumul(0, &a, Semaines({1}), 2);
  EXPECT_EQ(sans->GetCumul(0)->RefPremierDetail, nullptr);
  EXPECT_EQ(sans->GetCumul(0)->CumulMax, 2);
}

TEST(CumulParPlace, UnCumulParPlaceDeLaGrilleFaitAuPremierUsage) {
  TRessourceCouvrante r;
  TypeGrille g;
  // Both corners belong to the grid: days 1 to 2, slots 2 to 5. Place (2, 5) is accepted below,
  // while (0, 2), (3, 2) and (1, 6) each lie one step outside.
  g.Init(CoordGrille(1, 2), CoordGrille(2, 5));
  auto cumuls = TCumulParPlace::Create(g, &r);
  // GetCumul only reads: it gives null for a place not used yet and leaves the whole empty, unlike
  // GetOrCreateCumul.
  EXPECT_TRUE(cumuls->EstVide());
  EXPECT_EQ(cumuls->GetCumul(CoordGrille(1, 2)), nullptr);
  // Outside the grid: nothing made, nothing counted.
  TCousinage k;
  cumuls->IncrementerCumul(CoordGrille(0, 2), &k, Semaines({1}), 1);
  cumuls->IncrementerCumul(CoordGrille(1, 6), &k, Semaines({1}), 1);
  EXPECT_EQ(cumuls->GetOrCreateCumul(CoordGrille(3, 2)), nullptr);
  EXPECT_TRUE(cumuls->EstVide());
  cumuls->IncrementerCumul(CoordGrille(2, 5), &k, Semaines({1}), 4);
  EXPECT_FALSE(cumuls->EstVide());
  const TCumul* c = cumuls->GetCumul(CoordGrille(2, 5));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->CumulMax, 4);
  EXPECT_EQ(c->FRessource, &r);
  // These share the day or the slot of the place used, so a mistake in turning a coordinate into
  // an index would show here.
  EXPECT_EQ(cumuls->GetCumul(CoordGrille(2, 4)), nullptr);
  EXPECT_EQ(cumuls->GetCumul(CoordGrille(1, 5)), nullptr);
}

// --- The threshold constraint

class TContrainteSeuilEssai : public TContrainteSeuilStd {
 public:
  // Gives the standard threshold constraint a fixed threshold and the same contribution for every
  // cousin, so that a week's count is the number of its cousins times AContribution.
  TContrainteSeuilEssai(TContexteEval* AContexte, TRessourceEvaluee* ARessource, int32_t ASeuil,
                        int32_t AContribution)
      : TContrainteSeuilStd(AContexte, ARessource, true), FSeuilEssai(ASeuil), FContribution(AContribution) {}
  int32_t Seuil() const override { return FSeuilEssai; }
  TypeSymptome Symptome() const override { return TypeSymptome::_DMaxHeureJourRessource; }
  int32_t Contribution(const TCousinage*) const override { return FContribution; }
  int32_t FSeuilEssai;
  int32_t FContribution;
};

// Owns all that the constraint points to. Members are destroyed in reverse order, so contrainte
// goes first, while the context, the resource and the cousinages still exist; keep it declared
// last.
struct TMontage {
  std::unique_ptr<TContexteEvalEssai> contexte;
  TRessourceCouvrante ressource;
  std::vector<std::unique_ptr<TCousinage>> cousinages;
  std::unique_ptr<TContrainteSeuilEssai> contrainte;

  // Tests that need a narrower evaluation grid give the first and last day; the others leave both
  // at -1.
  TMontage(int32_t ASeuil, int32_t AContribution, int32_t APremierJour = -1, int32_t ADernierJour = -1)
      : contexte(NouveauContexte(Intervalle(1, 10), 7, 5, 8, 1, APremierJour, ADernierJour)) {
    contrainte = TContrainteCousins::Creer<TContrainteSeuilEssai>(contexte.get(), &ressource, ASeuil, AContribution);
  }
  // Tests call this before Appliquer, which looks for the declared cousins. The resource receives
  // a bare pointer that stays valid when the vector grows, as the objects are held by unique_ptr.
  // ASSERT_TRUE leaves this function only, not the calling test.
  void Cousin(uint32_t ANumero, TypeCoordGrille ACoord, TypeDomaine ASemaines) {
    cousinages.push_back(NouveauCousinage(&ressource, ANumero, ACoord, ASemaines, ASemaines));
    cousinages.back()->RessourceCousine = &ressource.Propre;
    ASSERT_TRUE(ressource.DeclarerCousinage(cousinages.back().get(), D::cFixe));
  }
};

TEST(ContrainteSeuilStd, UnSeuilNegatifCompteCommeZero) {
  struct Cas {
    int32_t seuil;
    int32_t contribution;
    TypeDomaine attendu;
  };
  // A contribution below 0 never exceeds a threshold: below 0 it counts as 0.
  const Cas cas[] = {
      {-3, -1, TypeDomaine{}},
      {0, -1, TypeDomaine{}},
      {-3, 1, Semaines({2, 3})},
      {1, 1, TypeDomaine{}},
      {1, 2, Semaines({2, 3})},
  };
  // In the first case -1 is above -3, but the threshold counts as 0 and nothing is reported. With
  // threshold 1, a count of 1 is not reported and a count of 2 is, as the threshold must be
  // exceeded.
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "seuil " << c.seuil << ", contribution " << c.contribution);
    TMontage m(c.seuil, c.contribution);
    m.Cousin(40, CoordGrille(1, 3), Semaines({2, 3}));
    ASSERT_TRUE(m.contrainte->Appliquer());
    // The field keeps the threshold as given, -3 included; the floor at 0 shows only in the
    // diagnosis.
    EXPECT_EQ(m.contrainte->FSeuil, c.seuil);
    TDiagnosticEssai diag;
    diag.Create(Intervalle(1, 10));
    // The cousin is at slot 3 and the place diagnosed at slot 5 of the same day: the count is by
    // day, not by slot.
    m.contrainte->CalculerDiagnostic(CoordGrille(1, 5), diag);
    if (c.attendu.EstVide()) {
      EXPECT_EQ(diag.NbElements(), 0);
    } else {
      ASSERT_EQ(diag.NbElements(), 1);
      EXPECT_EQ(diag.Element(0).Domaine, c.attendu);
      EXPECT_EQ(diag.Element(0).Symptome, TypeSymptome::_DMaxHeureJourRessource);
      EXPECT_EQ(diag.Element(0).Ressource, &m.ressource);
    }
  }
}

TEST(ContrainteSeuilStd, SansCousinDansSaZoneLaContrainteEstEcartee) {
  // The evaluation grid holds days 0 and 1 only; the cousin is on day 3.
  TMontage hors(0, 1, 0, 1);
  hors.Cousin(40, CoordGrille(3, 2), Semaines({2}));
  EXPECT_FALSE(hors.contrainte->Appliquer());

  // The same outside cousin no longer matters once another stands on day 1: one cousin within the
  // grid is enough to keep the constraint.
  TMontage dedans(0, 1, 0, 1);
  dedans.Cousin(40, CoordGrille(3, 2), Semaines({2}));
  dedans.Cousin(41, CoordGrille(1, 2), Semaines({2}));
  EXPECT_TRUE(dedans.contrainte->Appliquer());

  // With no cousin at all the constraint is discarded whatever the grid.
  TMontage aucun(0, 1);
  EXPECT_FALSE(aucun.contrainte->Appliquer());
}

TEST(ContrainteSeuilStd, LeDiagnosticNommeChaqueCoursContribuant) {
  // Threshold 2, one per cousin: on day 2, weeks 2 and 4 count 1 and week 3 counts 3, so week 3
  // alone is reported.
  TMontage m(2, 1);
  m.Cousin(40, CoordGrille(2, 0), Semaines({2, 3}));
  m.Cousin(41, CoordGrille(2, 6), Semaines({3, 4}));
  m.Cousin(42, CoordGrille(2, 7), Semaines({3}));
  m.Cousin(43, CoordGrille(4, 7), Semaines({3}));  // another day
  ASSERT_TRUE(m.contrainte->Appliquer());
  TDiagnosticEssai diag;
  diag.Create(Intervalle(1, 10));
  // Every slot of the day counts the day's cousins.
  m.contrainte->CalculerDiagnostic(CoordGrille(2, 4), diag);
  ASSERT_EQ(diag.NbElements(), 1);
  EXPECT_EQ(diag.Element(0).Domaine, Semaines({3}));
  std::vector<uint32_t> numeros;
  for (const TInfoGenant* g = diag.Element(0).InfoGenants; g; g = g->InfoSuivante) {
    numeros.push_back(g->NumeroCousin);
    EXPECT_EQ(g->Contribution, 1);
  }
  // Sorted because the test does not depend on the order in which the courses are named.
  std::sort(numeros.begin(), numeros.end());
  EXPECT_EQ(numeros, (std::vector<uint32_t>{40, 41, 42}));

  // Weeks outside the diagnosis weeks are not reported.
  TDiagnosticEssai ailleurs;
  // Weeks 2 and 4 count 1 each; week 3, the one above the threshold, is not asked for.
  ailleurs.Create(Semaines({2, 4}));
  m.contrainte->CalculerDiagnostic(CoordGrille(2, 4), ailleurs);
  EXPECT_EQ(ailleurs.NbElements(), 0);
}

}  // namespace essai_cumuls
