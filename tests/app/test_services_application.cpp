/*
 * Checks how TServicesApplication orders, runs, moves and removes services across its main-loop
 * and idle passes, then how services built over interfaces report results and are created on
 * demand. Test services append their name to a shared journal when a pass runs them, so comparing
 * the journal with an expected list proves both who ran and in what order. The register is static,
 * so the fixture finalises it around each test and empties the journal beforehand. Tests that make
 * several passes clear the journal between them where they need to see one pass alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/ServicesApplication.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_app_services_application {

using namespace kc;

namespace {

std::vector<std::string> gJournal;

class TServiceTest : public TServiceNorvelNonReentrant {
 public:
  explicit TServiceTest(std::string nom, bool reponse = true) : Reponse(reponse), FNom(std::move(nom)) {}
  bool Reponse;
  std::function<void()> Pendant;  // run inside Executer

 protected:
  bool ExecuterService() override {
    gJournal.push_back(FNom);
    // The name is already in the journal here, so a run whose hook throws or removes services is
    // still recorded.
    if (Pendant) Pendant();
    return Reponse;
  }

 private:
  std::string FNom;
};

// The caller keeps a typed handle, which lets a test change Pendant after the service has been
// registered.
Intf<TServiceTest> Service(std::string nom, bool reponse = true) {
  return Intf<TServiceTest>(Nouveau<TServiceTest>(std::move(nom), reponse));
}
Intf<IServiceNorvel> I(const Intf<TServiceTest>& s) { return Intf<IServiceNorvel>(s.get()); }

class Services : public ::testing::Test {
 protected:
  void SetUp() override {
    TServicesApplication::Finaliser();
    gJournal.clear();
  }
  void TearDown() override { TServicesApplication::Finaliser(); }
};

}  // namespace

TEST_F(Services, BandsThenRegistrationOrder) {
  auto a = Service("a"), b = Service("b"), c = Service("c"), d = Service("d");
  EXPECT_TRUE(TServicesApplication::Ajouter(I(a), dsiBouclePrincApp, psiEnDernier, true));
  EXPECT_TRUE(TServicesApplication::Ajouter(I(b), dsiBouclePrincApp, psiIndifferent, true));
  EXPECT_TRUE(TServicesApplication::Ajouter(I(c), dsiBouclePrincApp, psiEnPremier, true));
  EXPECT_TRUE(TServicesApplication::Ajouter(I(d), dsiBouclePrincApp, psiIndifferent, true));
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiBouclePrincApp));
  // Bands come before registration order: c is in the first band, b and d share the middle one in
  // the order they were added, and a is last although it was registered first.
  EXPECT_EQ(gJournal, (std::vector<std::string>{"c", "b", "d", "a"}));
  gJournal.clear();
  // A pass with nothing to run counts as a success.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(gJournal.empty());
}

TEST_F(Services, AddingAgainMovesTheService) {
  auto a = Service("a");
  EXPECT_TRUE(TServicesApplication::Ajouter(I(a), dsiBouclePrincApp, psiEnPremier, true));
  // False means the service was already known, yet its phase does change. The final false does not
  // silence it: the idle pass below still expects one run.
  EXPECT_FALSE(TServicesApplication::Ajouter(I(a), dsiIdle, psiEnDernier, false));
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  EXPECT_TRUE(gJournal.empty());
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(gJournal.size(), 1u);
}

TEST_F(Services, EnleverBeforeAnyAjouterCreatesNothing) {
  auto a = Service("a");
  EXPECT_FALSE(TServicesApplication::Enlever(I(a)));
  EXPECT_FALSE(TServicesApplication::ListesCreees());
  TServicesApplication::Ajouter(I(a), dsiIdle, psiIndifferent, true);
  EXPECT_TRUE(TServicesApplication::Enlever(I(a)));
  EXPECT_FALSE(TServicesApplication::Enlever(I(a)));
}

TEST_F(Services, InactiveAndStoppedServicesDoNotRun) {
  auto a = Service("a", false), b = Service("b", false);
  TServicesApplication::Ajouter(I(a), dsiIdle, psiIndifferent, false);  // registered inactive
  TServicesApplication::Ajouter(I(b), dsiIdle, psiIndifferent, true);
  // Both services would answer false, but a is inactive, so the result comes from b alone.
  EXPECT_FALSE(TServicesApplication::Invoquer(dsiIdle));  // b answers false
  EXPECT_EQ(gJournal, std::vector<std::string>{"b"});
  TServicesApplication::Arreter();
  gJournal.clear();
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(gJournal.empty());
}

TEST_F(Services, RemovalDuringAPassTakesEffectAtTheNext) {
  auto a = Service("a"), b = Service("b");
  // The hook runs while the pass is under way, and b must still run in that pass although it has
  // just been removed.
  a->Pendant = [&] { TServicesApplication::Enlever(I(b)); TServicesApplication::Enlever(I(a)); };
  TServicesApplication::Ajouter(I(a), dsiBouclePrincApp, psiIndifferent, true);
  TServicesApplication::Ajouter(I(b), dsiBouclePrincApp, psiIndifferent, true);
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  EXPECT_EQ(gJournal, (std::vector<std::string>{"a", "b"}));
  gJournal.clear();
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  EXPECT_TRUE(gJournal.empty());
}

TEST_F(Services, NeverReenteredAndLeftAfterAnException) {
  auto a = Service("a");
  int passes = 0;
  a->Pendant = [&] {
    // The count limits nesting to one level: if the guard against re-entry failed, passes would
    // reach 2 and the test would fail instead of recursing without end.
    if (++passes == 1) TServicesApplication::Invoquer(dsiBouclePrincApp);  // nested pass skips a
  };
  TServicesApplication::Ajouter(I(a), dsiBouclePrincApp, psiIndifferent, true);
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  EXPECT_EQ(passes, 1);
  a->Pendant = [] { throw std::runtime_error("x"); };
  EXPECT_THROW(TServicesApplication::Invoquer(dsiBouclePrincApp), std::runtime_error);
  a->Pendant = nullptr;
  gJournal.clear();
  TServicesApplication::Invoquer(dsiBouclePrincApp);  // Sortir ran: a runs again
  EXPECT_EQ(gJournal, std::vector<std::string>{"a"});
}

namespace {

// Reports each result of its list once.
class TServiceARapporter : public TServiceInterfaces {
 public:
  std::vector<Intf<IResultat>> ARapporter;
  int Nettoyages = 0;

 protected:
  Intf<IResultat> InterfaceARapporter() override {
    // Null tells the caller that nothing is left to report.
    if (ARapporter.empty()) return nullptr;
    // Takes its own reference before the erase drops the one held by the list.
    Intf<IResultat> r = ARapporter.front();
    ARapporter.erase(ARapporter.begin());
    return r;
  }
};

struct TAbonne {
  // Raw pointers suffice for comparing identity, since the test holds the result until its last
  // check.
  std::vector<IResultat*> Recus;
  void SurErreur(const Intf<IResultat>& r) { Recus.push_back(r.get()); }
};

}  // namespace

TEST_F(Services, ServiceOverInterfacesReportsToItsSubscribers) {
  Intf<TServiceARapporter> s(Nouveau<TServiceARapporter>());
  Intf<IInterface> a(Nouveau<TServiceTest>("a")->AsIInterface());
  EXPECT_TRUE(s->Ajouter(a));
  // A duplicate is refused and the list keeps a single entry, as the size check confirms.
  EXPECT_FALSE(s->Ajouter(a));
  EXPECT_EQ(s->Interfaces().size(), 1u);
  EXPECT_TRUE(s->Enlever(a));
  EXPECT_FALSE(s->Enlever(a));

  TAbonne abonne;
  s->GetSurErreurService()->Ajouter(TypeProcSurErreurService(&abonne, &TAbonne::SurErreur));
  Intf<IResultat> r(Nouveau<TResultat>());
  s->ARapporter.push_back(r);
  Intf<IServiceNorvel> service = s.Query<IServiceNorvel>();
  ASSERT_TRUE(service);
  EXPECT_TRUE(s.Query<IServiceInterfaces>());
  TServicesApplication::Ajouter(service, dsiBouclePrincApp, psiIndifferent, true);
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiBouclePrincApp));
  // The first pass emptied ARapporter, so this one adds nothing to Recus and the subscriber ends
  // with exactly one result.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiBouclePrincApp));  // nothing left to report
  EXPECT_EQ(abonne.Recus, std::vector<IResultat*>{r.get()});
}

namespace {
struct TSingletonTest : TSingletonServiceInterfaces<TSingletonTest> {
  static Intf<IServiceInterfaces>& Service() {
    static Intf<IServiceInterfaces> s;
    return s;
  }
  // With creer false this may return null, which lets a removal find no service without creating
  // one.
  static Intf<IServiceInterfaces> GetService(bool creer) {
    if (!Service() && creer) Service() = Intf<IServiceInterfaces>(Nouveau<TServiceARapporter>());
    return Service();
  }
};
}  // namespace

TEST_F(Services, SingletonOverInterfacesCreatesItsServiceOnlyToAdd) {
  Intf<IInterface> a(Nouveau<TServiceTest>("a")->AsIInterface());
  EXPECT_FALSE(TSingletonTest::Enlever(a));
  EXPECT_FALSE(TSingletonTest::Service());
  EXPECT_TRUE(TSingletonTest::Ajouter(a));
  EXPECT_TRUE(TSingletonTest::Enlever(a));
  // The static reference outlives the test, so it is cleared to let a repeated run in the same
  // process start with no service again.
  TSingletonTest::Service() = nullptr;
}

}  // namespace essai_app_services_application
