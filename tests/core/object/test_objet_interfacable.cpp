#include <gtest/gtest.h>

#include "core/object/ObjetInterfacable.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_object_objet_interfacable {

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
    EXPECT_EQ(encore.get(), t.get());
  }
  EXPECT_EQ(gDetruits, 1);
}

TEST(ObjetInterfacable, ReleaseBeforeConstructionEndsDoesNotDestroy) {
  gDetruits = 0;
  TTest* t = new TTest();
  t->_AddRef();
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
  EXPECT_EQ(conteneur->RefCount(), 4);
  EXPECT_FALSE(agrege->SetConteneur(conteneur->AsIInterface(), false));
  // Queries are delegated: the aggregated object answers as its container.
  Intf<ITest> viaAgrege;
  ASSERT_TRUE(Supports(agrege->AsIInterface(), viaAgrege));
  EXPECT_EQ(static_cast<TTest*>(viaAgrege.get()), conteneur);
  viaAgrege = nullptr;
  agrege->_Release();
  agrege->_Release();
  EXPECT_EQ(gDetruits, 0);
  refConteneur = nullptr;  // the container keeps one reference through the aggregate
  EXPECT_EQ(gDetruits, 0);
  agrege->_Release();  // last one: the aggregate then its container go
  EXPECT_EQ(gDetruits, 2);
}

TEST(ObjetInterfacable, SetConteneurRefusesNull) {
  TTest* t = Nouveau<TTest>();
  Intf<IInterface> ref(t->AsIInterface());
  EXPECT_FALSE(t->SetConteneur(nullptr, true));
  EXPECT_EQ(t->RefCount(), 1);
}

TEST(ObjetInterfacable, ReleaseDuringDestructionDoesNothing) {
  gDetruits = 0;
  struct TSeRelache : TTest {
    ~TSeRelache() override {
      _AddRef();
      _Release();  // back to 0 while being destroyed: no second destruction
    }
  };
  { Intf<ITest> t = NouvelleInterface<ITest, TSeRelache>(); }
  EXPECT_EQ(gDetruits, 1);
}

TEST(ObjetInterfacable, LibererQuandInutiliseWithOneReference) {
  gDetruits = 0;
  TTest* t = Nouveau<TTest>(false);
  Intf<ITest> ref(static_cast<ITest*>(t));
  t->LibererQuandInutilise();
  EXPECT_EQ(gDetruits, 0);
  ref = nullptr;
  EXPECT_EQ(gDetruits, 1);
}

namespace {

struct IExtension : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{11111111-2222-3333-4444-666666666666}");
  virtual int Numero() = 0;
};

int gExtensionsDetruites = 0;

class TExtension : public TImplemente<TObjetInterfacable, IExtension> {
 public:
  using TImplemente::TImplemente;
  int Numero() override { return 7; }
  ~TExtension() override { ++gExtensionsDetruites; }
};

class TExtensible : public TImplemente<TObjetInterfacableExtensible, ITest> {
 public:
  using TImplemente::TImplemente;
  int Valeur() override { return 1; }
  ~TExtensible() override { ++gDetruits; }
};

}  // namespace

TEST(ObjetInterfacableExtensible, ExtensionsAnswerAsTheContainer) {
  gDetruits = 0;
  gExtensionsDetruites = 0;
  {
    Intf<ITest> conteneur = NouvelleInterface<ITest, TExtensible>();
    Intf<IInterfaceExtensible> ext = conteneur.Query<IInterfaceExtensible>();
    ASSERT_TRUE(ext);
    Intf<IAvecConteneur> extension(Nouveau<TExtension>());
    // Not answered by the extension: refused, nothing stored.
    EXPECT_FALSE(ext->AjouterExtension(ITest::IID, extension.get()));
    EXPECT_FALSE(conteneur.Query<IExtension>());
    EXPECT_TRUE(ext->AjouterExtension(IExtension::IID, extension.get()));
    Intf<IExtension> viaConteneur = conteneur.Query<IExtension>();
    ASSERT_TRUE(viaConteneur);
    EXPECT_EQ(viaConteneur->Numero(), 7);
    // The extension answers as its container.
    EXPECT_EQ(viaConteneur.Query<ITest>(), conteneur);
    // A GUID already present: refused.
    Intf<IAvecConteneur> autre(Nouveau<TExtension>());
    EXPECT_FALSE(ext->AjouterExtension(IExtension::IID, autre.get()));
    autre = nullptr;
    EXPECT_EQ(gExtensionsDetruites, 1);
    // Holding only the extension keeps the container alive.
    conteneur = nullptr;
    ext = nullptr;
    extension = nullptr;
    EXPECT_EQ(gDetruits, 0);
    EXPECT_EQ(viaConteneur->Numero(), 7);
  }
  // The last reference went through the extension: the container and the
  // extension it owns are gone.
  EXPECT_EQ(gDetruits, 1);
  EXPECT_EQ(gExtensionsDetruites, 2);
}

}  // namespace essai_object_objet_interfacable
