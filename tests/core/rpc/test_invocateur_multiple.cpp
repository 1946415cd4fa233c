/*
 * Exercises the hub that passes one call on to many registered receivers, first for interfaces,
 * then for object-and-method pointers. A manager hands out one invoker per interface GUID or
 * method-pointer type; receivers are added to it, and a call on the broadcasting value obtained
 * from it reaches them in turn. The tests observe this through a journal of strings that the
 * receivers append to, so both the number and the order of calls can be compared. They also cover
 * suspension, removal during a broadcast and lifetimes.
 */
#include <gtest/gtest.h>

#include "core/rpc/InfoTypesDeBase.h"
#include "core/rpc/InvocateurMultiple.h"
#include "tests/core/rpc/ServicesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_rpc_invocateur_multiple {

using namespace kc;
using namespace kc::essai;

namespace {

Intf<IEcouteurEssai> Ecouteur(const char* nom, std::vector<std::string>* journal) {
  return NouvelleInterface<IEcouteurEssai, TEcouteurEssai>(nom, journal);
}

Intf<IInvocateurMultipleInterface> InvocateurEcouteurs() {
  TGestionnaireInvocateursMultiples g;
  // The manager is a local and is gone on return, so the reference returned here is what keeps the
  // invoker usable for the test.
  return g.GetInvocateurInterface<IEcouteurEssai>();
}

// A listener that removes itself from its invoker when called.
class TEcouteurQuiSeRetire : public TEcouteurEssai {
 public:
  using TEcouteurEssai::TEcouteurEssai;
  void Notifier(int32_t Valeur, const std::string& Texte) override {
    // The base call comes first so that the journal records this call before the listener is
    // removed.
    TEcouteurEssai::Notifier(Valeur, Texte);
    // Takes a reference to itself for the length of the removal, which needs an interface
    // reference to find the entry.
    Intf<IEcouteurEssai> moi(this);
    RetirerEcouteur(*FInvocateur, moi);
  }
  // Borrowed, not counted: a counted reference would form a cycle, as the invoker keeps its
  // listeners. It must be set before the first Notifier, which dereferences it.
  IInvocateurMultipleInterface* FInvocateur = nullptr;
};

}  // namespace

TEST(InvocateurMultiple, ListenersAreCalledInOrderOfRegistrationAndOnce) {
  std::vector<std::string> journal;
  Intf<IInvocateurMultipleInterface> inv = InvocateurEcouteurs();
  ASSERT_TRUE(inv);
  auto a = Ecouteur("a", &journal), b = Ecouteur("b", &journal), c = Ecouteur("c", &journal);
  AjouterEcouteur(*inv, b);
  AjouterEcouteur(*inv, a);
  AjouterEcouteur(*inv, b);  // already there
  AjouterEcouteur(*inv, c);
  Intf<IEcouteurEssai> multiple = MultipleDe<IEcouteurEssai>(*inv);
  multiple->Notifier(7, "x");
  EXPECT_EQ(journal, (std::vector<std::string>{"b:7:x", "a:7:x", "c:7:x"}));
  // var parameters reach every listener in turn.
  int32_t total = 0;
  // The second registration of b adds nothing here either: three distinct listeners bring total
  // from 0 to 3.
  multiple->Compter(total);
  EXPECT_EQ(total, 3);
  journal.clear();
  RetirerEcouteur(*inv, b);
  multiple->Notifier(8, "y");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:8:y", "c:8:y"}));
}

TEST(InvocateurMultiple, SuspensionsNest) {
  std::vector<std::string> journal;
  Intf<IInvocateurMultipleInterface> inv = InvocateurEcouteurs();
  AjouterEcouteur(*inv, Ecouteur("a", &journal));
  Intf<IEcouteurEssai> multiple = MultipleDe<IEcouteurEssai>(*inv);
  inv->Suspendre();
  inv->Suspendre();
  // Two suspensions and one resumption leave a depth of one, so the next call is still dropped.
  inv->Reprendre();
  multiple->Notifier(1, "");
  EXPECT_TRUE(journal.empty());
  inv->Reprendre();
  // The call made while suspended is not replayed: after the last resumption the journal holds 2
  // and no 1.
  multiple->Notifier(2, "");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:2:"}));
}

TEST(InvocateurMultiple, ListenerRemovingItselfIsCalledInThisBroadcastOnly) {
  std::vector<std::string> journal;
  Intf<IInvocateurMultipleInterface> inv = InvocateurEcouteurs();
  auto* partant = Nouveau<TEcouteurQuiSeRetire>("partant", &journal);
  partant->FInvocateur = inv.get();
  Intf<IEcouteurEssai> p(static_cast<IEcouteurEssai*>(partant));
  AjouterEcouteur(*inv, p);
  AjouterEcouteur(*inv, Ecouteur("reste", &journal));
  Intf<IEcouteurEssai> multiple = MultipleDe<IEcouteurEssai>(*inv);
  // The listener leaves during this first pass, yet the one after it is still reached; the second
  // pass finds just "reste".
  multiple->Notifier(1, "");
  multiple->Notifier(2, "");
  EXPECT_EQ(journal, (std::vector<std::string>{"partant:1:", "reste:1:", "reste:2:"}));
}

TEST(InvocateurMultiple, BroadcastingInterfaceKeepsTheInvokerAlive) {
  std::vector<std::string> journal;
  Intf<IEcouteurEssai> multiple;
  {
    Intf<IInvocateurMultipleInterface> inv = InvocateurEcouteurs();
    AjouterEcouteur(*inv, Ecouteur("a", &journal));
    multiple = MultipleDe<IEcouteurEssai>(*inv);
    Intf<IAvecInfoServiceInvocable> avecInfo = multiple.Query<IAvecInfoServiceInvocable>();
    EXPECT_FALSE(avecInfo);  // queries of the hub are not delegated to the invoker
  }
  // The local invoker reference has gone out of scope, so this works because the broadcasting
  // interface holds on to the invoker.
  multiple->Notifier(3, "z");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:3:z"}));
}

TEST(GestionnaireInvocateursMultiples, SameInvokerForTheSameTypeAndTheSameGuid) {
  TGestionnaireInvocateursMultiples g;
  Intf<IInterface> a = g.GetInvocateur<IEcouteurEssai>();
  EXPECT_EQ(g.GetInvocateur<IEcouteurEssai>(), a);
  EXPECT_NE(g.GetInvocateur<IServiceEssai>(), a);
  // Another interface type with the same GUID shares it.
  EXPECT_EQ(g.GetInvocateur<IEcouteurHomonyme>(), a);
  // Asked by its description, the same GUID gives the same invoker.
  EXPECT_EQ(g.GetInvocateurDeService(InfoServiceDe<IEcouteurEssai>()), a);
  Intf<IAvecInfoServiceInvocable> avecInfo = a.Query<IAvecInfoServiceInvocable>();
  ASSERT_TRUE(avecInfo);
  Intf<IInfoServiceInvocable> info;
  avecInfo->GetInfoServiceInvocable(info);
  TGUID guid;
  info->GetGuid(guid);
  EXPECT_EQ(guid, IEcouteurEssai::IID);
  using Evenement = TPointeurMethode<void(int)>;
  Intf<IInterface> e = g.GetInvocateur<Evenement>();
  EXPECT_TRUE(e);
  EXPECT_EQ(g.GetInvocateur<Evenement>(), e);
  // An int is neither an interface nor a method pointer, so no invoker is made and the reference
  // is null; the description of an integer gets the same answer.
  EXPECT_FALSE(g.GetInvocateur<int>());
  EXPECT_FALSE(TInvocateurMultiple::CreerPourType(infotype::Integer));
}

namespace {

struct TAbonne {
  std::vector<std::string>* journal;
  std::string nom;
  void Recevoir(int valeur, const std::string& texte) { journal->push_back(nom + ":" + std::to_string(valeur) + texte); }
  void Autre(int valeur, const std::string&) { journal->push_back(nom + "-autre:" + std::to_string(valeur)); }
  void Constante(int valeur, const std::string&) const { journal->push_back(nom + "-const:" + std::to_string(valeur)); }
};

}  // namespace

TEST(InvocateurMultiplePtrMethode, HandlersAreIdentifiedByObjectAndMethod) {
  using Evenement = TPointeurMethode<void(int, const std::string&)>;
  TGestionnaireInvocateursMultiples g;
  auto inv = g.GetInvocateurEvenement<void(int, const std::string&)>();
  ASSERT_TRUE(inv);
  std::vector<std::string> journal;
  TAbonne x{&journal, "x"}, y{&journal, "y"};
  inv->Ajouter(Evenement(&y, &TAbonne::Recevoir));
  inv->Ajouter(Evenement(&x, &TAbonne::Recevoir));
  inv->Ajouter(Evenement(&x, &TAbonne::Autre));
  inv->Ajouter(Evenement(&x, &TAbonne::Recevoir));  // same object and method: once
  inv->Ajouter(Evenement(static_cast<const TAbonne*>(&x), &TAbonne::Constante));
  Evenement multiple;
  inv->GetMultiple(multiple);
  multiple(1, "!");
  EXPECT_EQ(journal, (std::vector<std::string>{"y:1!", "x:1!", "x-autre:1", "x-const:1"}));
  journal.clear();
  inv->Retirer(Evenement(&x, &TAbonne::Recevoir));
  inv->Retirer(Evenement(&y, &TAbonne::Autre));  // not registered: nothing
  inv->Suspendre();
  multiple(2, "?");
  EXPECT_TRUE(journal.empty());
  inv->Reprendre();
  multiple(2, "?");
  EXPECT_EQ(journal, (std::vector<std::string>{"y:2?", "x-autre:2", "x-const:2"}));
}

TEST(InvocateurMultiplePtrMethode, HandlerRemovingItselfDuringBroadcast) {
  using Evenement = TPointeurMethode<void()>;
  Intf<IInterface> i = TInvocateurMultiple::CreerPourType<Evenement>();
  // CreerPourType returns a plain interface, so the typed one comes from a cast; inv borrows it
  // and i must stay alive until the end.
  auto* inv = dynamic_cast<IInvocateurMultiple<Evenement>*>(i.get());
  ASSERT_NE(inv, nullptr);
  struct TPartant {
    IInvocateurMultiple<Evenement>* inv;
    int appels = 0;
    void Appel() {
      ++appels;
      // Rebuilds an equal pointer from the object and the method, which suffices to find the entry
      // because identity rests on that pair.
      inv->Retirer(Evenement(this, &TPartant::Appel));
    }
  } partant{inv};
  inv->Ajouter(Evenement(&partant, &TPartant::Appel));
  Evenement multiple;
  inv->GetMultiple(multiple);
  multiple();
  multiple();
  EXPECT_EQ(partant.appels, 1);
}

}  // namespace essai_core_rpc_invocateur_multiple
