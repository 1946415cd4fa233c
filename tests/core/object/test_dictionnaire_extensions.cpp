/*
 * Checks the registry that finds shared components by interface GUID. A component is registered
 * under one or several GUIDs, the registry holds a counted reference to it, and a lookup answers
 * with the interface asked for. Removal, duplicates, missing entries and use from other threads
 * are covered. The registry is common to the whole program, so the fixture clears it around each
 * test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "platform/PartageLectures.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_object_dictionnaire_extensions {

using namespace kc;

namespace {

// The IIDs of the three interfaces differ by their last digit alone. They are the keys of the
// registry, so two equal ones would pass for the same extension.
struct IPremier : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6A0B1C52-0D3E-4F10-9A21-3B4C5D6E7F01}");
  virtual int Un() = 0;
};
struct ISecond : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6A0B1C52-0D3E-4F10-9A21-3B4C5D6E7F02}");
  virtual int Deux() = 0;
};
struct IAbsent : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6A0B1C52-0D3E-4F10-9A21-3B4C5D6E7F03}");
};

// Incremented by the destructor of TComposant, it tells whether the last reference to a component
// has really gone.
int gDetruits = 0;

class TComposant : public TImplemente<TObjetInterfacable, IPremier, ISecond> {
 public:
  int Un() override { return 1; }
  int Deux() override { return 2; }
  ~TComposant() override { ++gDetruits; }
};

// Clearing beforehand keeps out what other tests registered, and clearing afterwards drops the
// components of this one. The counter is reset after the clearing, so that components destroyed by
// it are not counted.
class Registre : public ::testing::Test {
 protected:
  void SetUp() override {
    TSingletonDictionnaireExtensions::Finaliser();
    gDetruits = 0;
  }
  void TearDown() override { TSingletonDictionnaireExtensions::Finaliser(); }
};

}  // namespace

TEST_F(Registre, OneComponentUnderTwoGuidsIsRemovedWithAllItsAliases) {
  {
    // The inner block ends the test's own reference, leaving the registry as the sole owner.
    Intf<IPremier> c = NouvelleInterface<IPremier, TComposant>();
    TSingletonDictionnaireExtensions::AjouterExtensions({IPremier::IID, ISecond::IID}, Intf<IInterface>(c.get()));
  }
  auto second = TSingletonDictionnaireExtensions::Get<ISecond>();
  EXPECT_EQ(second->Deux(), 2);
  EXPECT_EQ(TSingletonDictionnaireExtensions::Get<IPremier>()->Un(), 1);
  // This reference would keep the component alive after the removal, and the count of destroyed
  // components would stay at 0.
  second = nullptr;

  // Removing by the second GUID must take the first away with it, since both name the same
  // component.
  TSingletonDictionnaireExtensions::SupprimerExtension(ISecond::IID);
  Intf<IPremier> p;
  EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGet(p));
  EXPECT_FALSE(p);
  // The registry held the last reference: the component is gone.
  EXPECT_EQ(gDetruits, 1);
  EXPECT_EQ(TSingletonDictionnaireExtensions::GetDictionnaireExtensions()->Count(), 0u);
}

TEST_F(Registre, ObjectRegisteredUnderAGuidItDoesNotImplementIsNeverReturned) {
  Intf<IPremier> c = NouvelleInterface<IPremier, TComposant>();
  // Registration accepts the object without asking whether it implements the interface; the
  // mismatch shows at lookup, as false from TryGet and as an exception from Get.
  TSingletonDictionnaireExtensions::AjouterExtension(IAbsent::IID, Intf<IInterface>(c.get()));
  Intf<IAbsent> a;
  EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGet(a));
  EXPECT_THROW(TSingletonDictionnaireExtensions::Get<IAbsent>(), Exception);
}

TEST_F(Registre, GetOfAnUnregisteredInterfaceNamesTheGuid) {
  try {
    TSingletonDictionnaireExtensions::Get<IAbsent>();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Extension non recensée {6A0B1C52-0D3E-4F10-9A21-3B4C5D6E7F03}");
  }
}

TEST_F(Registre, DuplicateRegistrationFailsAndKeepsTheFirst) {
  Intf<IPremier> a = NouvelleInterface<IPremier, TComposant>();
  Intf<IPremier> b = NouvelleInterface<IPremier, TComposant>();
  TSingletonDictionnaireExtensions::AjouterExtension(IPremier::IID, Intf<IInterface>(a.get()));
  EXPECT_THROW(TSingletonDictionnaireExtensions::AjouterExtension(IPremier::IID, Intf<IInterface>(b.get())),
               Exception);
  // Comparing pointers is needed here, because both components answer every call alike.
  EXPECT_EQ(TSingletonDictionnaireExtensions::Get<IPremier>().get(), a.get());
  // Removing what is not registered does nothing.
  TSingletonDictionnaireExtensions::SupprimerExtension(ISecond::IID);
  EXPECT_TRUE(TSingletonDictionnaireExtensions::TryGet<IPremier>());
}

TEST_F(Registre, NoDictionaryOffTheMainThread) {
  Intf<IPremier> c = NouvelleInterface<IPremier, TComposant>();
  TSingletonDictionnaireExtensions::AjouterExtension(IPremier::IID, Intf<IInterface>(c.get()));
  // Each flag starts at the opposite of what is expected, so a thread that did not reach its
  // assignment fails the test.
  bool trouve = true, dictionnaire = true, leve = false;
  std::thread t([&] {
    dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions() != nullptr;
    Intf<IPremier> p;
    trouve = TSingletonDictionnaireExtensions::TryGet(p);
    // Caught inside the thread, because an exception leaving a thread function ends the program.
    try {
      TSingletonDictionnaireExtensions::AjouterExtension(ISecond::IID, nullptr);
    } catch (const Exception&) {
      leve = true;
    }
  });
  // The flags are plain variables; they may be read once join has returned, not before.
  t.join();
  EXPECT_FALSE(dictionnaire);
  EXPECT_FALSE(trouve);
  EXPECT_TRUE(leve);
}

// A thread sharing the main thread's data for reading looks the registry up
// (the main thread runs nothing meanwhile) but still registers nothing.
TEST_F(Registre, AReaderThreadLooksUpButRegistersNothing) {
  Intf<IPremier> c = NouvelleInterface<IPremier, TComposant>();
  TSingletonDictionnaireExtensions::AjouterExtension(IPremier::IID, Intf<IInterface>(c.get()));
  int un = 0;
  bool leve = false;
  std::thread t([&] {
    // The reading share lasts as long as this object, so it is declared first and covers both the
    // lookup and the refused registration.
    const platform::TPartageLectures::TLecture lecture;
    Intf<IPremier> p;
    if (TSingletonDictionnaireExtensions::TryGet(p)) un = p->Un();
    try {
      TSingletonDictionnaireExtensions::AjouterExtension(ISecond::IID, nullptr);
    } catch (const Exception&) {
      leve = true;
    }
  });
  t.join();
  EXPECT_EQ(un, 1);
  EXPECT_TRUE(leve);
  // Asked again from the main thread, to show that the refused registration left nothing behind.
  Intf<ISecond> s;
  EXPECT_FALSE(TSingletonDictionnaireExtensions::TryGet(s));
}

}  // namespace essai_core_object_dictionnaire_extensions
