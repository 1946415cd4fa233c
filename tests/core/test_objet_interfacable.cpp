/*
 * Checks when reference-counted objects die, through a counter raised by the destructor of TTest.
 * The tests share that counter, so each one sets it back to zero first. They cover the last
 * release, a release before construction is complete, and an aggregated object whose references
 * move to its container.
 */
#include <gtest/gtest.h>

#include "core/ObjetInterfacable.h"

using namespace kc;

namespace {

struct ITest : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{11111111-2222-3333-4444-555555555555}");
  virtual int Valeur() = 0;
};

int gDetruits = 0;

class TTest : public TImplemente<TObjetInterfacable, ITest> {
 public:
  using TImplemente::TImplemente;
  int Valeur() override { return 42; }
  ~TTest() override { ++gDetruits; }
};

}  // namespace

TEST(ObjetInterfacable, LastReleaseDestroys) {
  gDetruits = 0;
  {
    Intf<ITest> t = NouvelleInterface<ITest, TTest>();
    EXPECT_EQ(t->Valeur(), 42);
    Intf<IAvecConteneur> c = t.Query<IAvecConteneur>();
    ASSERT_TRUE(c);
    Intf<ITest> encore = c.Query<ITest>();
    // Going to another interface and back must give the same pointer, since both belong to one
    // object.
    EXPECT_EQ(encore.get(), t.get());
  }
  EXPECT_EQ(gDetruits, 1);
}

TEST(ObjetInterfacable, ReleaseBeforeConstructionEndsDoesNotDestroy) {
  gDetruits = 0;
  TTest* t = new TTest();
  t->_AddRef();
  // The count goes from 0 to 1 and back to 0, but the object survives because AfterConstruction
  // has not run yet.
  EXPECT_EQ(t->_Release(), 0);
  EXPECT_EQ(gDetruits, 0);
  t->AfterConstruction();
  t->LibererQuandInutilise();  // unreferenced: destroyed at once
  EXPECT_EQ(gDetruits, 1);
}

TEST(ObjetInterfacable, SetConteneurMovesCountsToContainer) {
  gDetruits = 0;
  TTest* conteneur = Nouveau<TTest>();
  TTest* agrege = Nouveau<TTest>();
  Intf<IInterface> refConteneur(conteneur->AsIInterface());
  agrege->_AddRef();
  agrege->_AddRef();
  agrege->_AddRef();
  EXPECT_TRUE(agrege->SetConteneur(conteneur->AsIInterface(), true));
  EXPECT_EQ(agrege->RefCount(), 0);
  // One reference from refConteneur plus the three moved from the aggregate.
  EXPECT_EQ(conteneur->RefCount(), 4);
  // An object that already has a container refuses another call.
  EXPECT_FALSE(agrege->SetConteneur(conteneur->AsIInterface(), false));
  // Queries are delegated: the aggregated object answers as its container.
  Intf<ITest> viaAgrege;
  ASSERT_TRUE(Supports(agrege->AsIInterface(), viaAgrege));
  EXPECT_EQ(static_cast<TTest*>(viaAgrege.get()), conteneur);
  viaAgrege = nullptr;
  // These releases go through to the container: 4 falls to 2, clearing refConteneur leaves 1, and
  // the last release ends both objects.
  agrege->_Release();
  agrege->_Release();
  EXPECT_EQ(gDetruits, 0);
  refConteneur = nullptr;  // the container keeps one reference through the aggregate
  EXPECT_EQ(gDetruits, 0);
  agrege->_Release();  // last one: the aggregate then its container go
  EXPECT_EQ(gDetruits, 2);
}
