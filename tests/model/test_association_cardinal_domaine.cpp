/*
 * Checks a map from unsigned 32-bit numbers to week sets, in which a key that would hold the
 * default value counts as absent. The tests go through writing, adding and removing weeks, the
 * walks by key and by value, the reuse of slots and the release of values. Each map test builds
 * its own map, so no state passes from one to the next. The first and last tests take plain
 * functions instead: the order of week sets, which the value walk agrees with, and the choice
 * between two level and amount pairs.
 */
#include "model/AssociationCardinalDomaine.h"

#include <gtest/gtest.h>

#include <vector>

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_association_cardinal_domaine {

using namespace kc;

namespace {

TypeDomaine Semaines(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int w : semaines) d.AjouterSemaine(w);
  return d;
}
TypeDomaine Intervalle(int debut, int fin) {
  TypeDomaine d;
  d.AjouterIntervalle(debut, fin);
  return d;
}
TypeCardinalDomaine CD(uint32_t n, TypeDomaine d) { return TypeCardinalDomaine::Creer(n, d); }

using TAssociation = TPossede<TAssociationCardinalDomaine>;
// A map built without arguments has the empty set as its default and keeps no value order; tests
// that need either changed call the longer constructor themselves.
TAssociation Nouvelle() { return TAssociation(Nouveau<TAssociationCardinalDomaine>()); }

// Counts the values handed back by a map that releases them.
class TAssociationComptee : public TAssociationCardinalDomaine {
 public:
  // The third argument is true only here, in the one map whose released values are checked.
  explicit TAssociationComptee(bool ordreValeurs)
      : TAssociationCardinalDomaine(DomaineVide, true, true, ordreValeurs) {}
  std::vector<TypeDomaine> Liberees;

 protected:
  // A virtual call made from the base destructor would not reach this override, so the test
  // empties the map with Vider while it is still alive and then reads the list.
  void LibererValeur(const TypeDomaine& valeur) override { Liberees.push_back(valeur); }
};

}  // namespace

// The set that holds the first week on which the two differ comes first. For {1, 4} and {2, 3}
// that week is 1, held by the first set, hence -1; a set also comes before the empty one, which
// holds no week at all.
TEST(AssociationCardinalDomaine, WeekSetOrderIsTheFirstDifferingWeek) {
  struct Cas {
    TypeDomaine a, b;
    int32_t attendu;
  } cas[] = {
      {Semaines({1}), Semaines({2}), -1},
      {Semaines({1, 2}), Semaines({1, 3}), -1},
      {Semaines({1, 4}), Semaines({2, 3}), -1},  // ComparerDomaines says the reverse
      {Semaines({2}), DomaineVide, -1},
      {Semaines({5, 53}), Semaines({5}), 0},  // weeks above 52 do not count
      {Intervalle(1, 52), Intervalle(1, 52), 0},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TOrdreDomaineAssociation_::Comparer(c.a, c.b), c.attendu) << c.a.ToString() << " " << c.b.ToString();
    // Swapping the arguments must flip the sign, and equal sets must give 0 both ways, or a sorted
    // structure built on this order would lose entries.
    EXPECT_EQ(TOrdreDomaineAssociation_::Comparer(c.b, c.a), -c.attendu);
  }
  // The two orders disagree on this pair, so one cannot stand in for the other.
  EXPECT_GT(ComparerDomaines(Semaines({1, 4}), Semaines({2, 3})), 0);
}

TEST(AssociationCardinalDomaine, DefaultValueIsAbsence) {
  TAssociation m = Nouvelle();
  EXPECT_EQ(m->GetValeur(3), DomaineVide);
  m->SetValeur(3, Semaines({1, 2}));
  m->SetValeur(5, Semaines({4}));
  EXPECT_EQ(m->NombreCles(), 2);
  EXPECT_EQ(m->GetValeur(3), Semaines({1, 2}));
  m->SetValeur(3, DomaineVide);
  EXPECT_EQ(m->NombreCles(), 1);
  EXPECT_EQ(m->GetValeur(3), DomaineVide);
  m->SetValeur(9, DomaineVide);  // absent: nothing
  EXPECT_EQ(m->NombreCles(), 1);
  // The freed slot serves the next new key.
  EXPECT_EQ(m->NombreEmplacementsUtilises(), 2);
  m->SetValeur(7, Semaines({8}));
  EXPECT_EQ(m->NombreEmplacementsUtilises(), 2);
  // Pairs come in key order, not slot order: 7 took over the slot freed by 3 and still follows 5.
  EXPECT_EQ(m->GetCouples(), (TypeCardinalDomaineDynArray{CD(5, Semaines({4})), CD(7, Semaines({8}))}));
}

TEST(AssociationCardinalDomaine, AddAndRemoveWeeks) {
  TAssociation m = Nouvelle();
  // AjouterDomaine returns the whole set now held under the key, not just the weeks added.
  EXPECT_EQ(m->AjouterDomaine(4, Semaines({2, 3})), Semaines({2, 3}));
  EXPECT_EQ(m->GetValeur(4), Semaines({2, 3}));
  EXPECT_EQ(m->AjouterDomaine(4, Semaines({3, 9})), Semaines({2, 3, 9}));
  // Adding nothing to an absent key must not create an entry for it.
  EXPECT_EQ(m->AjouterDomaine(6, DomaineVide), DomaineVide);
  EXPECT_EQ(m->NombreCles(), 1);
  m->AjouterDomaine(1, Semaines({2}));
  m->AjouterDomaine(8, Semaines({10, 11}));
  // The weeks are taken from every key: 4 goes from {2, 3, 9} to {9}, 8 from {10, 11} to {11}, and
  // 1 is left empty, so its entry goes.
  m->EnleverDomaine(Semaines({2, 3, 10}));
  EXPECT_EQ(m->GetCouples(), (TypeCardinalDomaineDynArray{CD(4, Semaines({9})), CD(8, Semaines({11}))}));
  EXPECT_EQ(m->NombreCles(), 2);
  m->EnleverDomaine(Intervalle(1, 52));
  EXPECT_EQ(m->NombreCles(), 0);
  EXPECT_TRUE(m->GetCouples().empty());
}

TEST(AssociationCardinalDomaine, KeysWalkedUnsignedAscending) {
  TAssociation m = Nouvelle();
  const uint32_t cles[] = {0xFFFFFFFFu, 1, 0x80000000u, 0, 42};
  // The weeks run from 1 to 50 (key 42 gets week 43), so no value is the empty default and every
  // key is really stored.
  for (uint32_t k : cles) m->SetValeur(k, Semaines({static_cast<int>(k % 50) + 1}));
  std::vector<uint32_t> vues;
  uint32_t k = 0;
  // The returned bool ends the walk, since 0 is a valid key and cannot serve as an end mark. The
  // call reads the current key from k and writes the next one there.
  for (bool ok = m->PremiereCle(k); ok; ok = m->CleSuivante(k)) vues.push_back(k);
  // A signed comparison would put 0x80000000 and 0xFFFFFFFF ahead of 0.
  EXPECT_EQ(vues, (std::vector<uint32_t>{0, 1, 42, 0x80000000u, 0xFFFFFFFFu}));
  std::vector<uint32_t> couples;
  TypeDomaine d;
  for (bool ok = m->PremierCouple(k, d); ok; ok = m->CoupleSuivant(k, d)) {
    couples.push_back(k);
    EXPECT_EQ(d, m->GetValeur(k));
  }
  EXPECT_EQ(couples, vues);
  EXPECT_EQ(m->GetCouples().front().Numero, 0u);
  EXPECT_EQ(m->GetCouples().back().Numero, 0xFFFFFFFFu);
  m->Vider();
  EXPECT_FALSE(m->PremiereCle(k));
  EXPECT_FALSE(m->PremierCouple(k, d));
  EXPECT_EQ(m->NombreCles(), 0);
  EXPECT_EQ(m->GetValeur(42), DomaineVide);
}

// The walk gives each distinct value once: {2} is held by keys 2 and 4 but appears a single time.
TEST(AssociationCardinalDomaine, ValueOrderStaysSortedWhenWeeksAreRemoved) {
  TPossede<TAssociationCardinalDomaine> m(Nouveau<TAssociationCardinalDomaine>(DomaineVide, true, false, true));
  m->SetValeur(1, Semaines({1, 5}));
  m->SetValeur(2, Semaines({2}));
  m->SetValeur(3, Semaines({1}));
  m->SetValeur(4, Semaines({2}));
  std::vector<TypeDomaine> valeurs;
  TypeDomaine v;
  for (bool ok = m->PremiereValeur(v); ok; ok = m->ValeurSuivante(v)) valeurs.push_back(v);
  // {1, 5} before {1}: week 5 is the first difference.
  EXPECT_EQ(valeurs, (std::vector<TypeDomaine>{Semaines({1, 5}), Semaines({1}), Semaines({2})}));
  // Key 1 moves from the front of the value order to its end, so the entry has to be filed again
  // when its weeks change; left in place, it would break the sort that later searches rely on.
  m->EnleverDomaine(Semaines({1}));  // 1 becomes {5}, 3 goes
  valeurs.clear();
  for (bool ok = m->PremiereValeur(v); ok; ok = m->ValeurSuivante(v)) valeurs.push_back(v);
  EXPECT_EQ(valeurs, (std::vector<TypeDomaine>{Semaines({2}), Semaines({5})}));
  // Every entry can still be found and removed through the value order.
  m->SetValeur(1, DomaineVide);
  m->SetValeur(2, DomaineVide);
  m->SetValeur(4, Semaines({6}));
  valeurs.clear();
  for (bool ok = m->PremiereValeur(v); ok; ok = m->ValeurSuivante(v)) valeurs.push_back(v);
  EXPECT_EQ(valeurs, (std::vector<TypeDomaine>{Semaines({6})}));
  EXPECT_EQ(m->NombreCles(), 1);
}

TEST(AssociationCardinalDomaine, NoValueWalkWithoutTheValueOrder) {
  TAssociation m = Nouvelle();
  m->SetValeur(1, Semaines({1}));
  TypeDomaine v;
  EXPECT_FALSE(m->PremiereValeur(v));
}

// The map must notice the last holder of a value both with the value order and without it, so the
// same steps run in both settings.
TEST(AssociationCardinalDomaine, ReleasedValuesOnceNoEntryHoldsThem) {
  for (bool ordreValeurs : {true, false}) {
    TPossede<TAssociationComptee> m(Nouveau<TAssociationComptee>(ordreValeurs));
    m->SetValeur(1, Semaines({3}));
    m->SetValeur(2, Semaines({3}));
    m->SetValeur(3, Semaines({4}));
    m->SetValeur(1, DomaineVide);
    EXPECT_TRUE(m->Liberees.empty());  // key 2 still holds {3}
    m->SetValeur(2, DomaineVide);
    EXPECT_EQ(m->Liberees, (std::vector<TypeDomaine>{Semaines({3})}));
    m->SetValeur(5, Semaines({4}));
    // Drops the {3} recorded above, so that the last check sees only what Vider releases.
    m->Liberees.clear();
    m->Vider();  // {4} under keys 3 and 5: once
    EXPECT_EQ(m->Liberees, (std::vector<TypeDomaine>{Semaines({4})}));
  }
}

TEST(AssociationCardinalDomaine, CustomDefault) {
  // With a non-empty default, an entry emptied by EnleverDomaine goes too,
  // and so does one left holding the default.
  TPossede<TAssociationCardinalDomaine> m(Nouveau<TAssociationCardinalDomaine>(Semaines({7}), true, false, false));
  EXPECT_EQ(m->GetValeur(1), Semaines({7}));
  m->SetValeur(1, Semaines({1}));
  m->SetValeur(2, Semaines({7, 8}));
  m->SetValeur(3, Semaines({2, 9}));
  // Key 1 becomes empty and key 2 becomes {7}, the default, so both go; key 3 keeps {2}.
  m->EnleverDomaine(Semaines({1, 8, 9}));
  EXPECT_EQ(m->GetCouples(), (TypeCardinalDomaineDynArray{CD(3, Semaines({2}))}));
  EXPECT_EQ(m->GetValeur(2), Semaines({7}));
}

// The higher level wins whatever the amounts, so {2, 5} replaces {1, 10}; at equal levels the
// larger amount is kept.
TEST(AssociationCardinalDomaine, GarderCoupleMaximum) {
  struct Cas {
    TypeCoupleNiveauMontant cible, source, attendu;
  } cas[] = {
      {{1, 10}, {2, 5}, {2, 5}},
      {{2, 10}, {2, 15}, {2, 15}},
      {{2, 10}, {2, 5}, {2, 10}},
      {{3, 10}, {2, 50}, {3, 10}},
  };
  // Each case is copied because the function writes its result into its first argument.
  for (Cas c : cas) {
    GarderCoupleMaximum(c.cible, c.source);
    EXPECT_EQ(c.cible.Niveau, c.attendu.Niveau);
    EXPECT_EQ(c.cible.Montant, c.attendu.Montant);
  }
}

}  // namespace essai_model_association_cardinal_domaine
