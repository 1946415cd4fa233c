/*
 * Checks the hub that, once initialised with the description of an interface, offers a generated
 * one whose calls arrive at Invoquer as a method index and a frame of arguments. References taken
 * on the generated interface count on the hub, or on its container when it has one. TRelais closes
 * the loop by replaying the frames on a real object, which lets the results be compared with those
 * of direct calls. Hubs built with false are not freed by their last reference, so those tests end
 * with Free.
 */
#include <gtest/gtest.h>

#include "core/rpc/ConcentrateurInterface.h"
#include "core/base/Exception.h"
#include "tests/core/rpc/ServicesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_rpc_concentrateur_interface {

using namespace kc;
using namespace kc::essai;

namespace {

// A hub that replays every call on one target: a call through its generated
// interface must behave as the direct call.
class TRelais : public TConcentrateurDInterface {
 public:
  // Holds a counted reference, so the target lives at least as long as the relay.
  explicit TRelais(Intf<IInterface> cible) : TConcentrateurDInterface(true), FCible(std::move(cible)) {}
  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    ++FAppels;
    // The first three indices are the methods of IInterface; the described methods start at 3.
    // Replaying them would send queries and reference counts to the target instead of the hub.
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    return TransmettreAppel(FCible.get(), indice, cadre);
  }
  Intf<IInterface> FCible;
  int FAppels = 0;
};

template <class I>
Intf<I> Generee(TConcentrateurDInterface* hub) {
  Intf<IInterface> g;
  hub->GetInterfaceGeneree(g);
  return Intf<I>(static_cast<I*>(g.get()));
}

}  // namespace

TEST(ConcentrateurDInterface, AnswersTheDescribedGuidWithTheGeneratedInterface) {
  auto* hub = Nouveau<TConcentrateurDInterface>(true);
  Intf<IInterface> garde(hub->AsIInterface());
  hub->Initialiser(InfoServiceDe<IEcouteurEssai>());
  Intf<IEcouteurEssai> e;
  EXPECT_EQ(hub->QueryInterface(IEcouteurEssai::IID, reinterpret_cast<void**>(e.put())), S_OK);
  // The query gives the generated interface itself, not some other interface of the hub.
  EXPECT_EQ(static_cast<IInterface*>(e.get()), hub->InterfaceGeneree());
  Intf<IServiceEssai> s;
  EXPECT_EQ(hub->QueryInterface(IServiceEssai::IID, reinterpret_cast<void**>(s.put())), E_NOINTERFACE);
  EXPECT_FALSE(s);
  // And through the generated interface itself.
  Intf<IAvecConteneur> c = e.Query<IAvecConteneur>();
  EXPECT_TRUE(c);
  EXPECT_FALSE(e.Query<IServiceEssai>());
}

TEST(ConcentrateurDInterface, AddRefThroughTheGeneratedInterfaceCountsOnTheHub) {
  auto* hub = Nouveau<TConcentrateurDInterface>(false);
  hub->Initialiser(InfoServiceDe<IEcouteurEssai>());
  IInterface* g = hub->InterfaceGeneree();
  EXPECT_EQ(g->_AddRef(), 1);
  EXPECT_EQ(hub->RefCount(), 1);
  // The count returns to 0 and the hub is used again below, which is possible only because it was
  // built with false.
  EXPECT_EQ(g->_Release(), 0);
  // Aggregated: the references count on the container.
  auto* conteneur = Nouveau<TConcentrateurDInterface>(false);
  // No reference is outstanding at this point, so the counts checked next come from the calls
  // below alone.
  hub->SetConteneur(conteneur->AsIInterface(), false);
  g->_AddRef();
  EXPECT_EQ(conteneur->RefCount(), 1);
  EXPECT_EQ(hub->RefCount(), 0);
  g->_Release();
  EXPECT_EQ(conteneur->RefCount(), 0);
  hub->Free();
  conteneur->Free();
}

TEST(ConcentrateurDInterface, TwoHubsHaveTheirOwnEntries) {
  auto* a = Nouveau<TConcentrateurDInterface>(false);
  auto* b = Nouveau<TConcentrateurDInterface>(false);
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IEcouteurEssai>();
  // Both hubs share one description, yet each generated interface must lead back to its own hub:
  // the reference taken on a leaves b at 0.
  a->Initialiser(info);
  b->Initialiser(info);
  EXPECT_NE(a->InterfaceGeneree(), b->InterfaceGeneree());
  a->InterfaceGeneree()->_AddRef();
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_EQ(b->RefCount(), 0);
  a->InterfaceGeneree()->_Release();
  a->Free();
  b->Free();
}

TEST(ConcentrateurDInterface, UnhandledMethodsDoNothingAndReportTheirSize) {
  auto* hub = Nouveau<TConcentrateurDInterface>(false);
  hub->Initialiser(InfoServiceDe<IEcouteurEssai>());
  Intf<IEcouteurEssai> e(static_cast<IEcouteurEssai*>(hub->InterfaceGeneree()));
  int32_t total = 5;
  // The hub itself carries out no described method, so the argument passed by reference keeps its
  // 5.
  e->Compter(total);
  EXPECT_EQ(total, 5);
  // A frame made by hand: for a parameter passed by reference, the slot holds the address of the
  // variable.
  void* valeurs[1] = {&total};
  TCadreAppel cadre(hub->InterfaceGeneree(), valeurs);
  // Index 4 is Compter, after the three methods of IInterface and Notifier. The 4 expected back is
  // the size of its parameters, not the index.
  EXPECT_EQ(hub->Invoquer(4, cadre), 4);
  // This reference counts on the hub, so it must be given back before the hub is freed.
  e = nullptr;
  hub->Free();
}

TEST(ConcentrateurDInterface, InitialisedOnce) {
  auto* hub = Nouveau<TConcentrateurDInterface>(false);
  hub->Initialiser(InfoServiceDe<IEcouteurEssai>());
  IInterface* g = hub->InterfaceGeneree();
  EXPECT_THROW(hub->Initialiser(InfoServiceDe<IServiceEssai>()), Exception);
  // The refused second call leaves the first interface in place, at the same address.
  EXPECT_EQ(hub->InterfaceGeneree(), g);
  hub->Free();
}

TEST(ConcentrateurDInterface, DescriptionWithoutGeneratedProxyIsRefused) {
  auto* hub = Nouveau<TConcentrateurDInterface>(false);
  Intf<IInfoServiceInvocable> vide = NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocable>();
  EXPECT_THROW(hub->Initialiser(vide), Exception);
  // The failed initialisation leaves no generated interface behind, and the hub can still be
  // freed.
  EXPECT_EQ(hub->InterfaceGeneree(), nullptr);
  hub->Free();
}

TEST(ConcentrateurDInterface, CallsThroughTheProxyReplayedByTheDispatcherMatchDirectCalls) {
  auto* reel = Nouveau<TServiceEssai>();
  Intf<IServiceEssai> direct(static_cast<IServiceEssai*>(reel));
  // The pointer must be the IInterface part of IServiceEssai itself, because the relay calls it by
  // method index; the one of another base would lead to another method table.
  auto* relais = Nouveau<TRelais>(Intf<IInterface>(static_cast<IInterface*>(direct.get())));
  Intf<IInterface> garde(relais->AsIInterface());
  relais->Initialiser(InfoServiceDe<IServiceEssai>());
  // From here a call goes from the proxy to TRelais::Invoquer, then through TransmettreAppel to
  // the real service.
  Intf<IServiceEssai> proxy = Generee<IServiceEssai>(relais);

  EXPECT_EQ(proxy->Additionner(40, "ab"), direct->Additionner(40, "ab"));
  EXPECT_EQ(proxy->Nom(), direct->Nom());

  std::vector<std::string> journal;
  Intf<IEcouteurEssai> ecouteur = NouvelleInterface<IEcouteurEssai, TEcouteurEssai>("e", &journal);
  // Starts from the same values at each call, so the two tuples can be compared. Either way x
  // becomes 12, y "p/5/6/3", u {107, 108} and l {9, 12}.
  auto echanger = [&](IServiceEssai* s) {
    int32_t x = 3;
    std::string y = "ancien";
    const int32_t t[] = {1, 2, 3};
    int32_t u[] = {7, 8};
    TypePoint p{5, 6, "p"};
    std::vector<int32_t> l = {9};
    Intf<IEcouteurEssai> e2;
    s->Echanger(x, y, t, u, p, l, ecouteur, e2);
    return std::make_tuple(x, y, u[0], u[1], l, e2.get());
  };
  EXPECT_EQ(echanger(proxy.get()), echanger(direct.get()));
  // One notification for each of the two calls, both received by the same listener.
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0], journal[1]);

  std::vector<TypePoint> p1, p2;
  EXPECT_EQ(proxy->LireFichier(u"abc", TypeCouleur::Bleu, p1), direct->LireFichier(u"abc", TypeCouleur::Bleu, p2));
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(proxy->Compter({1, 2, 3}, 4.5, 1LL << 40), direct->Compter({1, 2, 3}, 4.5, 1LL << 40));
  proxy->Rien();
  // Rien was called through the proxy only; the single count on the real object proves that the
  // call got there.
  EXPECT_EQ(reel->FRien, 1);
}

TEST(ConcentrateurDInterface, InheritedMethodsComeFirstAndAreReplayed) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IEcouteurEtendu>();
  // Three methods of IInterface, two of IEcouteurEssai and one of its own.
  ASSERT_EQ(info->GetNombreMethodes(), 6);
  EXPECT_EQ(info->GetInfoMethodeDIndice(3)->FNom, "Notifier");
  EXPECT_EQ(info->GetInfoMethodeDIndice(4)->FNom, "Compter");
  EXPECT_EQ(info->GetInfoMethodeDIndice(5)->FNom, "Terminer");
  EXPECT_TRUE(info->GetInfoMethodeDIndice(5)->FResultatDansEax);  // Boolean

  std::vector<std::string> journal;
  auto* reel = Nouveau<TEcouteurEtendu>("r", &journal);
  Intf<IEcouteurEtendu> direct(static_cast<IEcouteurEtendu*>(reel));
  auto* relais = Nouveau<TRelais>(Intf<IInterface>(static_cast<IInterface*>(direct.get())));
  Intf<IInterface> garde(relais->AsIInterface());
  relais->Initialiser(info);
  Intf<IEcouteurEtendu> proxy = Generee<IEcouteurEtendu>(relais);
  proxy->Notifier(1, "a");
  int32_t total = 1;
  proxy->Compter(total);
  EXPECT_EQ(total, 2);
  EXPECT_FALSE(proxy->Terminer("x"));
  EXPECT_TRUE(proxy->Terminer(""));
  // The journal belongs to the real listener, so these lines show that the three calls reached it
  // in order. Compter writes nothing there.
  EXPECT_EQ(journal, (std::vector<std::string>{"r:1:a", "r fin x", "r fin "}));
  // Through the base interface too: the same entries.
  Intf<IEcouteurEssai> base(static_cast<IEcouteurEssai*>(proxy.get()));
  base->Notifier(2, "b");
  EXPECT_EQ(journal.back(), "r:2:b");
}

}  // namespace essai_core_rpc_concentrateur_interface
