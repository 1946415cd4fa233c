/*
 * Exercises the registry behind TSingletonMetaInfo, which hands out entries for classes and
 * interfaces by class, GUID or name, and the list that runs finalisation callbacks. The registry
 * is shared by the tests of the process, so an entry added by one is still there for the next; the
 * interface entries therefore take their own GUIDs and names. The classes declared first give a
 * chain of ancestors and a name that clashes. The last test empties the registry, which drops the
 * entries of the earlier tests too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/base/Exception.h"
#include "core/object/MetaInfo.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_object_meta_info {

using namespace kc;

namespace {

class TAncetreTest : public TObjetInterfacable {
  KC_CLASSE(TAncetreTest, TObjetInterfacable)
  using TObjetInterfacable::TObjetInterfacable;
};
class TEnfantTest : public TAncetreTest {
  KC_CLASSE(TEnfantTest, TAncetreTest)
  using TAncetreTest::TAncetreTest;
};
// Same name as TEnfantTest but for the case.
class TENFANTTEST_ : public TObjetInterfacable {
 public:
  // Written by hand, because the recorded name must match TEnfantTest but for the case, which is
  // not how this class is called in C++. The static local gives the same address at each call, and
  // that address identifies the class.
  static const TInfoClasse& ClasseInfo() {
    static const TInfoClasse info{"tEnfantTest", &TObjetInterfacable::ClasseInfo(), nullptr, nullptr};
    return info;
  }
};

}  // namespace

TEST(MetaInfo, InterfaceEntriesByGuidAndName) {
  const TGUID g = TGUID::Parse("{00000001-0000-0000-0000-0000000000A1}");
  Intf<IMetaInfo> e = TSingletonMetaInfo::GetMetaInfo(g, "IEssaiMeta");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetNom(), "IEssaiMeta");  // the case given is kept
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom("iessaimeta"), e);
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom("IESSAIMETA"), e);
  // The same GUID again: the first entry, the new name is not added.
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfo(g, "IAutreNom"), e);
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom("IAutreNom"));
  // An interface entry is not a class entry: the query comes back empty.
  EXPECT_FALSE(e.Query<IMetaInfoClasse>());
}

TEST(MetaInfo, AliasesFindTheSameEntry) {
  Intf<IMetaInfo> e = TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{00000001-0000-0000-0000-0000000000A2}"),
                                                      "CARDINALESSAI", {"LONGWORDESSAI", "DWORDESSAI", "UINTESSAI"});
  // The aliases follow the same rule as the main name: given in upper case, found in mixed case.
  for (const char* nom : {"CardinalEssai", "LongWordEssai", "DWordEssai", "UIntEssai"})
    EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(nom), e) << nom;
}

TEST(MetaInfo, ClassEntriesAndTheirAncestors) {
  // Only the child is asked for; the test registers no ancestor itself, yet the walk below finds
  // them.
  Intf<IMetaInfoClasse> e = TSingletonMetaInfo::GetMetaInfoClasse<TEnfantTest>();
  ASSERT_TRUE(e);
  // A class entry answers its name in upper case, whereas an interface entry keeps the case it was
  // given.
  EXPECT_EQ(e->GetNom(), "TENFANTTEST");
  EXPECT_EQ(e->GetClasse(), &TEnfantTest::ClasseInfo());
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoClasse<TEnfantTest>(), e);
  // The ancestors up to the root, each linked to its parent.
  std::vector<std::string> noms;
  // The root has no parent, so its null link ends the loop.
  for (Intf<IMetaInfoClasse> c = e; c; c = c->GetMetaInfoClasseParente()) noms.push_back(c->GetNom());
  EXPECT_EQ(noms, (std::vector<std::string>{"TENFANTTEST", "TANCETRETEST", "TOBJETINTERFACABLE", "TOBJET"}));
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoClasse<TAncetreTest>(), e->GetMetaInfoClasseParente());
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoClasse(nullptr));
  // The entry's own class entry.
  Intf<IAvecMetaInfoClasse> avec = e.Query<IAvecMetaInfoClasse>();
  ASSERT_TRUE(avec);
  EXPECT_EQ(avec->GetMetaInfoClasse()->GetNom(), "TMETAINFOCLASSE");
}

TEST(MetaInfo, AmbiguousOrUnknownNamesAnswerNull) {
  TSingletonMetaInfo::GetMetaInfoClasse<TEnfantTest>();
  // Must come before TENFANTTEST_ is registered: from then on the name has two candidates and this
  // lookup would fail.
  ASSERT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom("TEnfantTest"));
  // A class whose name differs only in case: the name becomes ambiguous.
  TSingletonMetaInfo::GetMetaInfoClasse<TENFANTTEST_>();
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom("TEnfantTest"));
  // An interface under a class's name: ambiguous too.
  TSingletonMetaInfo::GetMetaInfoClasse<TAncetreTest>();
  // The GUID is new, so this adds an entry, and its name falls on the key TANCETRETEST already
  // used by the class.
  TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{00000001-0000-0000-0000-0000000000A3}"), "TAncetreTest");
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom("TANCETRETEST"));
}

TEST(MetaInfo, UnknownNameAddsNothing) {
  // Names read from outside must not grow the registry: a looked-up name that
  // was never registered leaves no key behind, so registering it later under
  // a second entry still makes it found.
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom("JAMAISENREGISTRE"));
  Intf<IMetaInfo> e =
      TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{00000001-0000-0000-0000-0000000000A4}"), "JamaisEnregistre");
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom("JAMAISENREGISTRE"), e);
  for (int i = 0; i < 1000; ++i) TSingletonMetaInfo::GetMetaInfoParNom("INCONNU" + std::to_string(i));
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom("INCONNU1"));
}

TEST(MetaInfo, NamesAreUpperCasedBeyondAscii) {
  Intf<IMetaInfo> e =
      TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{00000001-0000-0000-0000-0000000000A5}"), "IÉlève");
  // Folding ASCII letters alone would turn the registered name into "IÉLèVE" and this one into
  // "IéLèVE", and the two would not meet.
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom("iélève"), e);
  EXPECT_EQ(TSingletonMetaInfo::Cle("aé"), "AÉ");
}

TEST(MetaInfo, InstantiatorsAreExtensionsOfTheEntry) {
  class TConstructible : public TObjetInterfacable {
    KC_CLASSE(TConstructible, TObjetInterfacable)
    using TObjetInterfacable::TObjetInterfacable;
  };
  Intf<IMetaInfoClasse> e = TSingletonMetaInfo::GetMetaInfoClasse<TConstructible>();
  EXPECT_FALSE(e.Query<IInstanciateur>());
  Intf<IAvecConteneur> inst(Nouveau<TInstanciateurObjetSerialisable>(e->GetClasse()));
  EXPECT_TRUE(e->AjouterExtension(IInstanciateur::IID, inst.get()));
  // The entry now holds the instantiator alone; the query below shows that it kept it.
  inst = nullptr;
  Intf<IInstanciateur> i = e.Query<IInstanciateur>();
  ASSERT_TRUE(i);
  // Instancier gives a bare object which its last reference does not free, as the check on
  // LibererSurDerniereRef shows, so it needs an owning holder. InstancierInterface is held by an
  // ordinary counted reference instead.
  TPossede<TObjet> o(i->Instancier());
  ASSERT_TRUE(o);
  EXPECT_EQ(o->ClassType(), &TConstructible::ClasseInfo());
  EXPECT_FALSE(static_cast<TObjetInterfacable*>(o.get())->LibererSurDerniereRef());
  Intf<IInterface> parInterface = i->InstancierInterface();
  EXPECT_TRUE(parInterface);
}

TEST(MetaInfo, SectionCanBeEnteredAgainByItsHolder) {
  // Two entries need two exits. With a section that its holder could not enter again, the second
  // call would block the test for good.
  TypeSectionCritiqueGlobale::Entrer();
  TypeSectionCritiqueGlobale::Entrer();  // the same thread again
  std::atomic<bool> entre{false};
  // The flag is set only once the constructor of c has obtained the section. It is atomic because
  // both threads use it.
  std::thread t([&] {
    TSectionCritiqueMetaInfo c;
    entre = true;
  });
  TypeSectionCritiqueGlobale::Sortir();
  // Gives the thread time to get in if the first Sortir had wrongly released everything. A thread
  // that is slow to start leaves the flag false as well.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(entre);  // still held once
  TypeSectionCritiqueGlobale::Sortir();
  t.join();
  EXPECT_TRUE(entre);
}

// Finalisation

namespace {
// The callbacks below capture nothing, so they reach the state of the running test through these
// globals, which must be set before Executer.
std::vector<int>* gOrdre = nullptr;
TListeFinalisations* gListeTest = nullptr;
int gExecutions = 0;
// Registers itself again at each run, so the list would never run out by itself.
void SeReinscrire() {
  ++gExecutions;
  gListeTest->Inscrire(&SeReinscrire);
}
}  // namespace

TEST(Finalisation, ReverseOrderAndExceptionsSwallowed) {
  std::vector<int> ordre;
  gOrdre = &ordre;
  TListeFinalisations liste;
  liste.Inscrire([] { gOrdre->push_back(1); });
  liste.Inscrire([] { throw std::runtime_error("échec"); });
  liste.Inscrire([] { gOrdre->push_back(3); });
  liste.Inscrire([] { throw Exception("échec"); });
  // Run from the last: Exception, 3, runtime_error, 1. Each throw is swallowed and the next
  // callback still runs, hence {3, 1}.
  liste.Executer();
  EXPECT_EQ(ordre, (std::vector<int>{3, 1}));
  EXPECT_EQ(liste.Nombre(), 0u);
}

TEST(Finalisation, StopsAfterTheHundredAndFirstGrowth) {
  TListeFinalisations liste;
  gListeTest = &liste;
  gExecutions = 0;
  liste.Inscrire(&SeReinscrire);
  liste.Executer();
  // The first run comes from the registration above, the others from the callback itself. The one
  // registered by the 101st run is not executed, and the list still ends empty.
  EXPECT_EQ(gExecutions, 101);
  EXPECT_EQ(liste.Nombre(), 0u);
}

TEST(Finalisation, RegistryStartsAgainAfterItsFinalisation) {
  const TGUID g = TGUID::Parse("{00000001-0000-0000-0000-0000000000A6}");
  Intf<IMetaInfo> avant = TSingletonMetaInfo::GetMetaInfo(g, "IAvantFinalisation");
  TSingletonMetaInfo::Finaliser();
  // The entry held here survives; the registry no longer knows it.
  EXPECT_EQ(avant->GetNom(), "IAvantFinalisation");
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom("IAvantFinalisation"));
  Intf<IMetaInfo> apres = TSingletonMetaInfo::GetMetaInfo(g, "IAvantFinalisation");
  // The old entry is still held by avant, so the new one cannot have been given the same address
  // by reuse of its memory.
  EXPECT_NE(apres, avant);
}

}  // namespace essai_core_object_meta_info
