#include "core/object/AssociationStringObject.h"

#include <gtest/gtest.h>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_object_association_string_object {

using namespace kc;

namespace {

int gLiberes = 0;

class TObjetCompte : public TObjetInterfacable {
 public:
  TObjetCompte() : TObjetInterfacable(false) {}
  ~TObjetCompte() override { ++gLiberes; }
};

}  // namespace

TEST(AssociationStringObject, OwnsFreesOnceAndKeysAreCaseSensitive) {
  gLiberes = 0;
  {
    TAssociationStringObject a;
    auto* x = new TObjetCompte;
    auto* y = new TObjetCompte;
    a.SetValeur("Cle", x);
    a.SetValeur("cle", y);
    a.SetValeur("autre", x);  // the same object under two keys
    EXPECT_EQ(a.GetNombre(), 3);
    EXPECT_EQ(a.GetValeur("Cle"), x);
    EXPECT_EQ(a.GetValeur("cle"), y);
    EXPECT_EQ(a.GetValeur("CLE"), nullptr);
    std::string cle;
    std::vector<std::string> cles;
    for (bool ok = a.PremiereCle(cle); ok; ok = a.CleSuivante(cle)) cles.push_back(cle);
    EXPECT_EQ(cles, (std::vector<std::string>{"Cle", "autre", "cle"}));
    a.SetValeur("Cle", nullptr);  // "autre" still holds x
    EXPECT_EQ(gLiberes, 0);
    a.SetValeur("cle", nullptr);
    EXPECT_EQ(gLiberes, 1);
    EXPECT_EQ(a.GetNombre(), 1);
  }
  EXPECT_EQ(gLiberes, 2);  // x freed once, at the end
}

TEST(AssociationStringObject, WithoutOwnershipFreesNothing) {
  gLiberes = 0;
  TObjetCompte x;
  {
    TAssociationStringObject a(false);
    a.SetValeur("k", &x);
    a.SetValeur("k", nullptr);
    a.SetValeur("k", &x);
  }
  EXPECT_EQ(gLiberes, 0);
}

}  // namespace essai_core_object_association_string_object
