// The number-to-object map: keys, the default object, slot reuse and
// ownership (each object freed once, when no key holds it any more).

#include "model/AssociationCardinalObjet.h"

#include <gtest/gtest.h>

#include <set>

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_association_cardinal_objet {

using namespace kc;

namespace {

struct TObjetSimple : TObjet {};

// Counts the objects alive and refuses a second freeing.
class TObjetCompte : public TObjet {
 public:
  explicit TObjetCompte(std::set<const TObjet*>& vivants) : FVivants(vivants) { FVivants.insert(this); }
  ~TObjetCompte() override {
    if (FVivants.erase(this) != 1) ADD_FAILURE() << "freed twice";
  }

 private:
  std::set<const TObjet*>& FVivants;
};

struct AssociationCardinalObjet : ::testing::Test {
  std::set<const TObjet*> vivants;
  TObjet* Nouvel() { return new TObjetCompte(vivants); }
  TPossede<TAssociationCardinalObjet> Creer(bool proprietaire, bool unique = false, bool parObjet = true,
                                            TObjet* defaut = nullptr) {
    return TPossede<TAssociationCardinalObjet>(
        Nouveau<TAssociationCardinalObjet>(defaut, unique, proprietaire, parObjet));
  }
};

TEST_F(AssociationCardinalObjet, KeysDefaultAndSlots) {
  TObjetSimple defaut;
  auto a = Creer(false, false, true, &defaut);
  TObjetSimple x, y;
  EXPECT_EQ(a->GetValeur(5), &defaut);
  a->SetValeur(5, &defaut);  // absent: nothing
  EXPECT_EQ(a->NombreCles(), 0);
  a->SetValeur(0xFFFFFFFFu, &x);
  a->SetValeur(0, &y);
  a->SetValeur(7, &x);
  EXPECT_EQ(a->GetValeur(0xFFFFFFFFu), &x);
  EXPECT_EQ(a->GetValeur(0), &y);
  EXPECT_EQ(a->GetValeur(7), &x);
  EXPECT_EQ(a->NombreCles(), 3);
  EXPECT_EQ(a->NombreEmplacementsUtilises(), 3);
  a->SetValeur(0, &defaut);  // removes the key
  EXPECT_EQ(a->GetValeur(0), &defaut);
  a->SetValeur(12, &y);  // reuses the freed slot
  EXPECT_EQ(a->NombreEmplacementsUtilises(), 3);
  EXPECT_EQ(a->GetValeur(12), &y);
  a->SetValeur(12, &x);
  EXPECT_EQ(a->GetValeur(12), &x);
  for (uint32_t k = 100; k < 160; ++k) a->SetValeur(k, (k % 2) ? &x : &y);
  for (uint32_t k = 100; k < 160; ++k) EXPECT_EQ(a->GetValeur(k), (k % 2) ? &x : &y);
  a->Vider();
  EXPECT_EQ(a->NombreCles(), 0);
  EXPECT_EQ(a->GetValeur(7), &defaut);
}

TEST_F(AssociationCardinalObjet, OwnedObjectFreedWhenNoKeyHoldsIt) {
  for (bool parObjet : {true, false}) {
    auto a = Creer(true, false, parObjet);
    TObjet* o = Nouvel();
    a->SetValeur(1, o);
    a->SetValeur(2, o);
    a->SetValeur(1, nullptr);
    EXPECT_EQ(vivants.count(o), 1u) << parObjet;
    a->SetValeur(2, nullptr);
    EXPECT_EQ(vivants.count(o), 0u) << parObjet;
    // Emptied with an object under two keys: freed once.
    TObjet* p = Nouvel();
    a->SetValeur(3, p);
    a->SetValeur(4, p);
    a->SetValeur(5, Nouvel());
    a->Vider();
    EXPECT_TRUE(vivants.empty()) << parObjet;
  }
}

TEST_F(AssociationCardinalObjet, ReplacedObjectFreedWhenNoOtherKeyHoldsIt) {
  for (bool parObjet : {true, false}) {
    auto a = Creer(true, false, parObjet);
    TObjet* o = Nouvel();
    a->SetValeur(7, o);
    a->SetValeur(9, o);
    TObjet* p = Nouvel();
    a->SetValeur(7, p);
    EXPECT_EQ(vivants.count(o), 1u);  // still under 9
    EXPECT_EQ(a->GetValeur(9), o);
    a->SetValeur(9, Nouvel());
    EXPECT_EQ(vivants.count(o), 0u);
    a->SetValeur(7, p);  // the same object: nothing
    EXPECT_EQ(vivants.count(p), 1u);
  }
  EXPECT_TRUE(vivants.empty());  // the destructor freed the rest
}

TEST_F(AssociationCardinalObjet, WithoutOwnershipNothingIsFreed) {
  auto a = Creer(false);
  TObjet* o = Nouvel();
  a->SetValeur(1, o);
  a->SetValeur(1, nullptr);
  a->SetValeur(2, o);
  a->SetValeur(2, Nouvel());
  a->Vider();
  a.reset();
  EXPECT_EQ(vivants.size(), 2u);
  for (const TObjet* v : std::set<const TObjet*>(vivants)) const_cast<TObjet*>(v)->Free();
}

TEST_F(AssociationCardinalObjet, UniqueKeysAndTheShortConstructor) {
  TPossede<TAssociationCardinalObjet> a(Nouveau<TAssociationCardinalObjet>(true, true));
  EXPECT_EQ(a->Defaut(), nullptr);
  TObjet* o = Nouvel();
  a->SetValeur(3, o);
  a->SetValeur(3, Nouvel());
  EXPECT_EQ(vivants.count(o), 0u);
  EXPECT_EQ(a->NombreCles(), 1);
}

}  // namespace

}  // namespace essai_model_association_cardinal_objet
