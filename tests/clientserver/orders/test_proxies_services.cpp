#include <gtest/gtest.h>

#include "core/stream/BinaryFormatter.h"
#include "core/rpc/SerialisateurParametre.h"
#include "tests/clientserver/orders/ProxiesEssai.h"
#include "tests/netbase/BaseNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_orders_proxies_services {

using namespace kc;
using namespace kc::essai_proxies;

namespace {

// Little-endian bytes of a test fixture.
std::string Entier(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}
std::string Chaine(const std::string& t) { return Entier(static_cast<int32_t>(t.size())) + t; }

// An invoker that records each call and answers a response given in advance.
class TInvocateurFixe : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  TInvocateurFixe() : TImplemente(true) {}
  void Invoquer(const TGUID& service, int32_t indice, std::string& reponse, bool asynchrone, int32_t autorisations,
                std::string& parametres) override {
    FService = service;
    FIndice = indice;
    FAsynchrone = asynchrone;
    FAutorisations = autorisations;
    FParametres = parametres;
    reponse = asynchrone ? std::string() : FReponse;
  }
  int32_t GetTypeDeClient() override { return 1; }
  int32_t GetNumeroAppel() override { return 0; }
  int32_t GetAutorisationsSupplementaires() override { return 0; }
  void SetAutorisationsSupplementaires(int32_t) override {}
  Intf<IInterface> GetContexteSerialisation() override { return nullptr; }
  Intf<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return nullptr; }
  void SetGestionDonneesAnnexes(const Intf<IGestionDonneesAnnexes>&) override {}

  TGUID FService{};
  int32_t FIndice = -1;
  bool FAsynchrone = false;
  int32_t FAutorisations = -1;
  std::string FParametres, FReponse;
};

// A generic proxy of the calculation service with the given invoker.
Intf<IProxyServiceInvocable> ProxyCalcul(const Intf<IInvocateurService>& invocateur, bool asynchrone = false) {
  auto proxy = NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
      InfoServiceDe<IServiceCalculEssai>(), asynchrone, kTousTypesDeClient);
  proxy->SetInvocateur(invocateur);
  return proxy;
}

template <class I>
Intf<I> Interface(const Intf<IProxyServiceInvocable>& proxy) {
  return Intf<IInterface>(static_cast<IInterface*>(proxy.get())).Query<I>();
}

// An object written as the binary formatter writes it, and read back.
std::string EcrireObjet(IInterface* objet) {
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.EcrireObjet(objet, TFSTout::Classe());
  return std::string(flux.Octets());
}
Intf<IInterface> LireObjet(const std::string& octets, TClasse attendue = nullptr) {
  TMemoryStream flux(TMemoryStream::Vue, octets);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  Intf<IInterface> objet;
  f.LireObjet(TFSTout::Classe(), objet, attendue);
  return objet;
}

class ProxiesServices : public ::testing::Test {
 protected:
  void SetUp() override {
    Initialiser();
    TObjetSerialisable::GarantirMetaInfoClasse<TGestionAnnexesEssai>();
    JournalAnnexes().clear();
  }
};

}  // namespace

TEST_F(ProxiesServices, LocalProxyHandsOutTheLocalService) {
  TListeProxiesServicesInvocables liste;
  auto* service = Nouveau<TServiceCalculEssai>(&liste, "a");
  ASSERT_TRUE(liste.ProxyRecense(IServiceCalculEssai::IID));
  Intf<IServiceCalculEssai> s = liste.GetService<IServiceCalculEssai>();
  EXPECT_EQ(s.get(), static_cast<IServiceCalculEssai*>(service));
  Intf<IProxyServiceInvocable> proxy = liste.GetProxy(IServiceCalculEssai::IID);
  EXPECT_EQ(proxy->GetService().get(), service->AsIInterface());
  EXPECT_EQ(proxy->GetTypesDeClient(), 3u);
  EXPECT_FALSE(proxy->GetAsynchronePossible());
  EXPECT_EQ(service->ListeProxies(), &liste);

  // A second service of the same interface in the same list replaces the first.
  auto* second = Nouveau<TServiceCalculEssai>(&liste, "b");
  EXPECT_EQ(liste.Nombre(), 1);
  EXPECT_EQ(liste.GetService<IServiceCalculEssai>().get(), static_cast<IServiceCalculEssai*>(second));
  std::string t;
  int32_t n = 1;
  liste.GetService<IServiceCalculEssai>()->Calculer(0, "x", t, n);
  EXPECT_EQ(t, "x!b");
}

TEST_F(ProxiesServices, ListLookupsAndOrder) {
  TListeProxiesServicesInvocables liste;
  const TGUID g1 = TGUID::Parse("{0CBD65EB-030D-4D33-B99F-D867ECAFE8F9}");
  const TGUID g2 = TGUID::Parse("{2B2AEB9E-6B22-4DBF-A2B0-5932767ABC36}");
  const TGUID g3 = TGUID::Parse("{3F98A322-3FF2-4241-B397-2AA80EF2E37D}");
  // Proxies of descriptions of the given GUIDs.
  auto creer = [](const TGUID& g, uint32_t types) {
    auto info = NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocable>();
    dynamic_cast<TInfoServiceInvocable*>(info.get())->SetGuid(g);
    return NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(info, false, types);
  };
  auto p1 = creer(g1, 1), p2 = creer(g2, 0x80000000u), p3 = creer(g3, 2 | 0x80000000u);
  liste.AjouterProxy(p1);
  liste.AjouterProxy(p2);
  liste.AjouterProxy(p3);
  try {
    liste.GetProxy(IServiceCalculEssai::IID);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Service non recensé " + IServiceCalculEssai::IID.ToString());
  }
  EXPECT_THROW(liste.GetService<IServiceCalculEssai>(), Exception);

  struct TCas {
    uint32_t types;
    std::vector<IProxyServiceInvocable*> attendus;
  };
  const std::vector<TCas> cas = {
      {0, {}},
      {1, {p1.get()}},
      {0x80000000u, {p2.get(), p3.get()}},
      {32, {}},
      {2048, {}},
      {kTousTypesDeClient, {p1.get(), p2.get(), p3.get()}},
  };
  for (const TCas& c : cas) {
    std::vector<IProxyServiceInvocable*> obtenus;
    for (const auto& p : liste.TableauProxies(c.types)) obtenus.push_back(p.get());
    EXPECT_EQ(obtenus, c.attendus) << c.types;
  }
  // A replacement keeps the place; a null proxy removes the entry.
  auto p2bis = creer(g2, 1);
  liste.AjouterProxy(p2bis);
  liste.SetProxy(g1, nullptr);
  std::vector<IProxyServiceInvocable*> ordre;
  for (const auto& p : liste.TableauProxies(kTousTypesDeClient)) ordre.push_back(p.get());
  EXPECT_EQ(ordre, (std::vector<IProxyServiceInvocable*>{p2bis.get(), p3.get()}));
  EXPECT_FALSE(liste.ProxyRecense(g1));
  Intf<IInterface> trouve;
  EXPECT_TRUE(liste.ChercherProxy(g3, trouve));
  EXPECT_EQ(trouve.get(), static_cast<IInterface*>(p3.get()));
  EXPECT_FALSE(liste.ChercherProxy(g1, trouve));
  // Network identifiers are new for each list.
  TListeProxiesServicesInvocables autre;
  EXPECT_NE(liste.IdentifiantReseau(), autre.IdentifiantReseau());
}

// The request written by the calling side of a remote proxy, and its reading
// of a response, byte for byte.
TEST_F(ProxiesServices, RemoteProxyRequestAndResponseMatchAFixture) {
  auto invocateur = Intf<TInvocateurFixe>(Nouveau<TInvocateurFixe>());
  // Calculer(A, S, out T, var N): inputs A, S, N in declaration order; the
  // response holds N, then T, then the result (last to first).
  invocateur->FReponse = Entier(6) + Chaine("xyz") + Entier(42);
  auto proxy = ProxyCalcul(Intf<IInvocateurService>(static_cast<IInvocateurService*>(invocateur.get())));
  Intf<IServiceCalculEssai> s = Interface<IServiceCalculEssai>(proxy);
  ASSERT_TRUE(s);
  std::string t = "avant";
  int32_t n = 5;
  EXPECT_EQ(s->Calculer(7, "ab", t, n), 42);
  EXPECT_EQ(invocateur->FParametres, Entier(7) + Chaine("ab") + Entier(5));
  EXPECT_EQ(invocateur->FService, IServiceCalculEssai::IID);
  EXPECT_EQ(invocateur->FIndice, 3);
  EXPECT_EQ(invocateur->FAutorisations, 0);
  EXPECT_FALSE(invocateur->FAsynchrone);
  EXPECT_EQ(t, "xyz");
  EXPECT_EQ(n, 6);

  // A method with only output parameters sends an empty block.
  invocateur->FReponse = Chaine("b") + Entier(3);
  int32_t a = 0;
  std::string b;
  s->Sorties(a, b);
  EXPECT_EQ(invocateur->FParametres, "");
  EXPECT_EQ(invocateur->FIndice, 4);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, "b");
  // The special rights of the method go with the call.
  invocateur->FReponse.clear();
  s->Refuser("m");
  EXPECT_EQ(invocateur->FAutorisations, 12);
  EXPECT_EQ(invocateur->FParametres, Chaine("m"));
  // A response too short for the outputs fails.
  invocateur->FReponse = Entier(1);
  EXPECT_THROW(s->Sorties(a, b), EReadError);
}

TEST_F(ProxiesServices, AsynchronousProxyNeverReadsAResponse) {
  auto invocateur = Intf<TInvocateurFixe>(Nouveau<TInvocateurFixe>());
  invocateur->FReponse = Chaine("b") + Entier(3);
  auto proxy = ProxyCalcul(Intf<IInvocateurService>(static_cast<IInvocateurService*>(invocateur.get())), true);
  Intf<IServiceCalculEssai> s = Interface<IServiceCalculEssai>(proxy);
  s->ModifierNom(9, "nom");
  EXPECT_TRUE(invocateur->FAsynchrone);
  EXPECT_EQ(invocateur->FParametres, Entier(9) + Chaine("nom"));
  // Output parameters cannot be read from the empty response.
  int32_t a = 0;
  std::string b;
  EXPECT_THROW(s->Sorties(a, b), EReadError);
}

TEST_F(ProxiesServices, ProxyWithoutInvokerOrLocalServiceRefusesCalls) {
  auto proxy = ProxyCalcul(nullptr);
  Intf<IServiceCalculEssai> s = Interface<IServiceCalculEssai>(proxy);
  EXPECT_THROW(s->ModifierNom(1, "x"), Exception);
  std::string reponse;
  EXPECT_THROW(proxy->InvoquerMethode(7, nullptr, reponse, Entier(1) + Chaine("x")), Exception);
}

// Remote proxy -> invoker -> interlocutor -> the other side's list -> local
// service: the same results and out parameters as a direct call.
TEST_F(ProxiesServices, RemoteCallGivesTheResultsOfADirectCall) {
  TDeuxCotes d;
  auto proxy = ProxyCalcul(d.Invocateur);
  Intf<IServiceCalculEssai> distant = Interface<IServiceCalculEssai>(proxy);
  IServiceCalculEssai* direct = static_cast<IServiceCalculEssai*>(d.Calcul);
  for (auto [a, s, n] : {std::tuple<int32_t, std::string, int32_t>{1, "", 0}, {-5, "é", 7}, {1 << 30, "abc", -3}}) {
    std::string t1, t2;
    int32_t n1 = n, n2 = n;
    EXPECT_EQ(distant->Calculer(a, s, t1, n1), direct->Calculer(a, s, t2, n2));
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(n1, n2);
  }
  std::vector<TypeFicheEssai> f1, f2;
  const std::vector<uint32_t> numeros = {3, 1, 4};
  EXPECT_EQ(distant->Fiches(numeros, f1), direct->Fiches(numeros, f2));
  ASSERT_EQ(f1.size(), 3u);
  for (size_t i = 0; i < f1.size(); ++i) {
    EXPECT_EQ(f1[i].Numero, f2[i].Numero);
    EXPECT_EQ(f1[i].Nom, f2[i].Nom);
  }
  // The service's exception reaches the caller; the rights travel.
  EXPECT_THROW(distant->Refuser("non"), Exception);
  EXPECT_EQ(d.VersServeur->FAutorisations.back(), 12);
  // Extra rights of the invoker are added to every call.
  d.Invocateur->SetAutorisationsSupplementaires(0x100);
  distant->ModifierNom(4, "quatre");
  EXPECT_EQ(d.VersServeur->FAutorisations.back(), 0x100);
  EXPECT_EQ(d.Calcul->FDernierNumero, 4u);
  EXPECT_EQ(d.Calcul->FDernierNom, "quatre");
  // A list the other side does not have.
  auto ailleurs = NouvelleInterface<IInvocateurService, TNetInvocateurService>(
      Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(d.VersServeur.get())), 1,
      TGUID::Parse("{3F98A322-3FF2-4241-B397-2AA80EF2E37D}"));
  auto perdu = ProxyCalcul(ailleurs);
  try {
    Interface<IServiceCalculEssai>(perdu)->ModifierNom(1, "x");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Liste proxies non recensée {3F98A322-3FF2-4241-B397-2AA80EF2E37D}");
  }
  // A published list is reached under its network identifier.
  TListeProxiesServicesInvocables publiee;
  auto* autre = Nouveau<TServiceCalculEssai>(&publiee, "p");
  d.VersClient->AjouterListeProxies(&publiee);
  auto versPubliee = NouvelleInterface<IInvocateurService, TNetInvocateurService>(
      Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(d.VersServeur.get())), 1, publiee.IdentifiantReseau());
  std::string t;
  int32_t n = 0;
  Interface<IServiceCalculEssai>(ProxyCalcul(versPubliee))->Calculer(0, "q", t, n);
  EXPECT_EQ(t, "q!p");
  (void)autre;
}

TEST_F(ProxiesServices, ProxiesOfThePeerAreFetchedWithTheirDescriptions) {
  TDeuxCotes d;
  auto* gestion = Nouveau<TGestionAnnexesEssai>();
  gestion->FMarque = "SIMULATION";
  d.ListeServeur.SetGestionDonneesAnnexes(Intf<IGestionDonneesAnnexes>(static_cast<IGestionDonneesAnnexes*>(gestion)));
  // The server offers one notification proxy.
  auto versClient = NouvelleInterface<IInvocateurService, TNetInvocateurService>(
      Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(d.VersClient.get())), 1, kIdentifiantListeNotifications);
  auto notif = NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
      InfoServiceDe<IEcouteurNotifEssai>(), true, 1);
  notif->SetInvocateur(versClient);
  d.NotifServeur.AjouterProxy(notif, apiInvocateurDelencheProxy);

  RecupererProxiesDistants(d.ListeClient, d.Invocateur, &d.NotifClient);

  // The calculation service (kinds 1|2), not the management one (top bit).
  ASSERT_EQ(d.ListeClient.Nombre(), 1);
  Intf<IProxyServiceInvocable> p = d.ListeClient.GetProxy(IServiceCalculEssai::IID);
  EXPECT_EQ(p->GetInvocateur().get(), d.Invocateur.get());
  EXPECT_FALSE(p->GetService());
  EXPECT_EQ(p->GetTypesDeClient(), kTousTypesDeClient);  // client kinds do not travel
  auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(p.get());
  ASSERT_NE(generique, nullptr);
  std::string nom;
  generique->GetInfoService()->GetNom(nom);
  EXPECT_EQ(nom, "IServiceCalculEssai");
  EXPECT_EQ(generique->GetInfoService()->GetNombreMethodes(), 3 + 5);
  EXPECT_EQ(generique->AutorisationsSpeciales(5), 12);
  // The management call travelled with rights 256, under the client's kind.
  EXPECT_EQ(d.VersServeur->FAutorisations.front(), 256);
  EXPECT_EQ(d.VersServeur->FRequetes.front(), Entier(1));
  // The peer's annex-data manager reached the invoker and goes with every call.
  Intf<IGestionDonneesAnnexes> g = d.Invocateur->GetGestionDonneesAnnexes();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->GetDonneesAnnexes(), "SIMULATION");
  EXPECT_NE(g.get(), static_cast<IGestionDonneesAnnexes*>(gestion));  // a copy read from the bytes
  JournalAnnexes().clear();
  std::string t;
  int32_t n = 2;
  EXPECT_EQ(d.ListeClient.GetService<IServiceCalculEssai>()->Calculer(1, "ab", t, n), 5);
  EXPECT_EQ(t, "ab!");
  EXPECT_EQ(JournalAnnexes(), (std::vector<std::string>{"appliquer:SIMULATION", "terminer:succès"}));
  // The notification proxy reached the client's manager, bound to its
  // multicast invoker.
  ASSERT_EQ(d.NotifClient.TableauProxies(kTousTypesDeClient).size(), 1u);
  Intf<IProxyServiceInvocable> pn = d.NotifClient.ListeProxies().GetProxy(IEcouteurNotifEssai::IID);
  EXPECT_TRUE(pn->GetService());
  EXPECT_FALSE(pn->GetInvocateur());
  EXPECT_TRUE(pn->GetAsynchronePossible());
}

TEST_F(ProxiesServices, ManagementServiceHonoursClientKinds) {
  struct TCas {
    int32_t type;
    int nombre;           // proxies fetched
    bool avecGestion;     // the management proxy among them
  };
  for (const TCas& c : {TCas{1, 1, false}, TCas{2, 1, false}, TCas{32, 0, false}, TCas{2048, 0, false},
                        TCas{static_cast<int32_t>(0x80000000u), 1, true}, TCas{-1, 2, true}}) {
    TDeuxCotes d(c.type);
    RecupererProxiesDistants(d.ListeClient, d.Invocateur, nullptr);
    EXPECT_EQ(d.ListeClient.Nombre(), c.nombre) << c.type;
    EXPECT_EQ(d.ListeClient.ProxyRecense(IServiceGestionProxies::IID), c.avecGestion) << c.type;
  }
  // Asked directly: nothing for a kind no proxy carries, and no manager gives
  // no notification proxies.
  TListeProxiesServicesInvocables liste;
  Nouveau<TServiceGestionProxies>(&liste, nullptr);
  TypeTableauProxies proxies, notif;
  Intf<IGestionDonneesAnnexes> gestion;
  liste.GetService<IServiceGestionProxies>()->RecupererProxies(32, proxies, gestion, notif);
  EXPECT_TRUE(proxies.empty());
  EXPECT_TRUE(notif.empty());
  EXPECT_FALSE(gestion);
  Intf<IProxyServiceInvocable> p = liste.GetProxy(IServiceGestionProxies::IID);
  EXPECT_EQ(p->GetTypesDeClient(), kTypesDeClientGestionProxies);
  EXPECT_EQ(dynamic_cast<TProxyGeneriqueServiceInvocable*>(p.get())->AutorisationsSpeciales(3), 256);
}

TEST_F(ProxiesServices, ClientServerManagerBothWays) {
  TDeuxCotes d;
  auto versClient = NouvelleInterface<IInvocateurService, TNetInvocateurService>(
      Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(d.VersClient.get())), 1, kIdentifiantListeNotifications);
  auto notif = NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
      InfoServiceDe<IEcouteurNotifEssai>(), false, 1);
  notif->SetInvocateur(versClient);
  d.NotifServeur.AjouterProxy(notif, apiInvocateurDelencheProxy);
  RecupererProxiesDistants(d.ListeClient, d.Invocateur, &d.NotifClient);

  // Local subscribers of the client.
  auto e1 = Intf<TEcouteurEssai>(Nouveau<TEcouteurEssai>("un"));
  auto e2 = Intf<TEcouteurEssai>(Nouveau<TEcouteurEssai>("deux"));
  Intf<IInvocateurMultipleInterface> invClient = d.NotifClient.GetInvocateurInterface<IEcouteurNotifEssai>();
  AjouterEcouteur(*invClient, Intf<IEcouteurNotifEssai>(static_cast<IEcouteurNotifEssai*>(e1.get())));
  AjouterEcouteur(*invClient, Intf<IEcouteurNotifEssai>(static_cast<IEcouteurNotifEssai*>(e2.get())));
  // A local subscriber of the server too.
  auto e3 = Intf<TEcouteurEssai>(Nouveau<TEcouteurEssai>("serveur"));
  Intf<IInvocateurMultipleInterface> invServeur = d.NotifServeur.GetInvocateurInterface<IEcouteurNotifEssai>();
  AjouterEcouteur(*invServeur, Intf<IEcouteurNotifEssai>(static_cast<IEcouteurNotifEssai*>(e3.get())));

  // A broadcast on the server reaches its own subscriber and, forwarded by
  // the proxy, every subscriber of the client.
  MultipleDe<IEcouteurNotifEssai>(*invServeur)->Notifier(7, "sept");
  EXPECT_EQ(e3->FRecus, (std::vector<std::string>{"serveur:7:sept"}));
  EXPECT_EQ(e1->FRecus, (std::vector<std::string>{"un:7:sept"}));
  EXPECT_EQ(e2->FRecus, (std::vector<std::string>{"deux:7:sept"}));

  // Emptying the server's manager unsubscribes its proxy: broadcasts stay local.
  d.NotifServeur.ViderListeProxies();
  MultipleDe<IEcouteurNotifEssai>(*invServeur)->Notifier(8, "huit");
  EXPECT_EQ(e3->FRecus.size(), 2u);
  EXPECT_EQ(e1->FRecus.size(), 1u);
  // Emptying the client's manager takes the broadcast out of its proxy: a
  // call arriving for it finds no service any more.
  Intf<IProxyServiceInvocable> pn = d.NotifClient.ListeProxies().GetProxy(IEcouteurNotifEssai::IID);
  d.NotifClient.ViderListeProxies();
  EXPECT_FALSE(pn->GetService());
  EXPECT_EQ(d.NotifClient.ListeProxies().Nombre(), 0);
  std::string reponse;
  EXPECT_THROW(d.NotifClient.InvoquerViaProxy(IEcouteurNotifEssai::IID, 3, nullptr, Entier(1) + Chaine("x"), ""),
               Exception);

  // AbonnerProxies / DesabonnerProxies bind another manager's proxies without
  // listing them.
  TGestionnaireInvocateursMultiplesCS autre;
  auto p = NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
      InfoServiceDe<IEcouteurNotifEssai>(), false, 1);
  p->SetInvocateur(versClient);
  autre.ListeProxies().AjouterProxy(p);
  d.NotifServeur.AbonnerProxies(autre, apiProxyDelencheInvocateur);
  EXPECT_TRUE(p->GetService());
  EXPECT_EQ(d.NotifServeur.ListeProxies().Nombre(), 0);
  std::string r;
  p->InvoquerMethode(3, nullptr, r, Entier(9) + Chaine("neuf"));
  EXPECT_EQ(e3->FRecus.back(), "serveur:9:neuf");
  d.NotifServeur.DesabonnerProxies(autre);
  EXPECT_FALSE(p->GetService());
}

TEST_F(ProxiesServices, AnnexDataManagerAroundAServedCall) {
  TListeProxiesServicesInvocables liste;
  auto* service = Nouveau<TServiceCalculEssai>(&liste);
  liste.SetGestionDonneesAnnexes(Intf<IGestionDonneesAnnexes>(
      static_cast<IGestionDonneesAnnexes*>(Nouveau<TGestionAnnexesEssai>())));
  std::string reponse = liste.InvoquerViaProxy(IServiceCalculEssai::IID, 7, nullptr, Entier(3) + Chaine("trois"), "A1");
  EXPECT_EQ(reponse, "");
  EXPECT_EQ(service->FDernierNom, "trois");
  try {
    liste.InvoquerViaProxy(IServiceCalculEssai::IID, 5, nullptr, Chaine("motif"), "A2");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Refusé : motif");
  }
  EXPECT_EQ(JournalAnnexes(), (std::vector<std::string>{"appliquer:A1", "terminer:succès", "appliquer:A2",
                                                        "terminer:échec"}));
  // An unknown service is refused before the manager is asked.
  JournalAnnexes().clear();
  EXPECT_THROW(liste.InvoquerViaProxy(IEcouteurNotifEssai::IID, 3, nullptr, "", ""), Exception);
  EXPECT_TRUE(JournalAnnexes().empty());
}

TEST_F(ProxiesServices, ProxyTravelsWithItsDescription) {
  auto p = NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
      InfoServiceDe<IServiceCalculEssai>(), true, 5);
  const std::string octets = EcrireObjet(p.get());
  Intf<IProxyServiceInvocable> lu = LireObjet(octets, &TProxyServiceInvocable::ClasseInfo()).Query<IProxyServiceInvocable>();
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->GetGuidService(), IServiceCalculEssai::IID);
  EXPECT_TRUE(lu->GetAsynchronePossible());
  EXPECT_EQ(lu->GetTypesDeClient(), kTousTypesDeClient);
  EXPECT_FALSE(lu->GetService());
  EXPECT_FALSE(lu->GetInvocateur());
  EXPECT_EQ(EcrireObjet(lu.get()), octets);
  // Its calling side marshals with the local description of the interface.
  auto invocateur = Intf<TInvocateurFixe>(Nouveau<TInvocateurFixe>());
  lu->SetInvocateur(Intf<IInvocateurService>(static_cast<IInvocateurService*>(invocateur.get())));
  Interface<IServiceCalculEssai>(lu)->Refuser("r");
  EXPECT_EQ(invocateur->FAutorisations, 12);
  EXPECT_EQ(invocateur->FParametres, Chaine("r"));
  // The trace names its class, its service and its flag.
  TMemoryStream trace;
  TBinaryFormatter f(TEncodage::UTF8(), false, &trace);
  TFSPourTrace::Classe()->Serialiser(lu.get(), &f);
  EXPECT_NE(std::string(trace.Octets()).find("TProxyGeneriqueServiceInvocable"), std::string::npos);
}

TEST_F(ProxiesServices, ProxiesReadFromAPeerAreChecked) {
  // Another class where a proxy is expected is refused before it is built.
  Intf<IInterface> erreur(static_cast<IInterface*>(static_cast<IErreur*>(Nouveau<TErreur>("x"))));
  EXPECT_THROW(LireObjet(EcrireObjet(erreur.get()), &TProxyServiceInvocable::ClasseInfo()), EReadError);
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceGestionProxies>();
  TInfoParametreServiceInvocable* tableau = info->GetInfoMethodeDeNom("RecupererProxies")->GetInfoParametre("ATableauProxies");
  ASSERT_NE(tableau, nullptr);
  {
    const std::string octets = Entier(1) + EcrireObjet(erreur.get());
    TMemoryStream flux(TMemoryStream::Vue, octets);
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    TypeTableauProxies proxies;
    EXPECT_THROW(tableau->FSerialisateur->FormateurVersValeur(&proxies, &f, false), EReadError);
  }
  // A proxy whose description names another interface.
  auto p = NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
      InfoServiceDe<IServiceCalculEssai>(), false, 1);
  std::string octets = EcrireObjet(p.get());
  const std::string guid(reinterpret_cast<const char*>(&IServiceCalculEssai::IID), 16);
  const size_t premier = octets.find(guid);
  ASSERT_NE(premier, std::string::npos);
  octets[premier] ^= 1;
  EXPECT_THROW(LireObjet(octets, &TProxyServiceInvocable::ClasseInfo()), Exception);
}

TEST_F(ProxiesServices, ProxyOfAnInterfaceUnknownHere) {
  // Written by a peer that knows the interface; this process never declared it.
  auto p = NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
      InfoServiceDe<IServiceInconnuEssai>(), false, 1);
  Intf<IProxyServiceInvocable> lu =
      LireObjet(EcrireObjet(p.get()), &TProxyServiceInvocable::ClasseInfo()).Query<IProxyServiceInvocable>();
  ASSERT_TRUE(lu);
  EXPECT_FALSE(Interface<IServiceInconnuEssai>(lu));
  auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(lu.get());
  EXPECT_FALSE(generique->InfoLocale());
  Intf<IInfoServiceInvocable> info;
  generique->GetInfoServiceInvocable(info);
  EXPECT_EQ(info.get(), generique->GetInfoService().get());
  std::string reponse;
  lu->SetService(p);
  EXPECT_THROW(lu->InvoquerMethode(3, nullptr, reponse, ""), Exception);
  lu->SetService(nullptr);
  // It can be listed, not bound to a multicast invoker.
  TGestionnaireInvocateursMultiplesCS g;
  EXPECT_THROW(g.AjouterProxy(lu, apiProxyDelencheInvocateur), Exception);
  EXPECT_EQ(g.ListeProxies().Nombre(), 0);
  TListeProxiesServicesInvocables liste;
  liste.AjouterProxy(lu);
  EXPECT_FALSE(liste.GetService<IServiceInconnuEssai>());
}

namespace {
class TServiceQuiEchoue : public TServiceInvocable {
 public:
  using TServiceInvocable::TServiceInvocable;

 protected:
  void DeclarerService() override { throw Exception("description impossible"); }
};
}  // namespace

TEST_F(ProxiesServices, ServiceThatCannotDeclareItselfIsNotRegistered) {
  TListeProxiesServicesInvocables liste;
  EXPECT_THROW(Nouveau<TServiceQuiEchoue>(&liste), Exception);
  EXPECT_EQ(liste.Nombre(), 0);
  EXPECT_THROW(Nouveau<TServiceCalculEssai>(nullptr), Exception);
}

// The Xi base's invoker manager, made by the hook of this program, runs
// calls replayed through the low interface on the proxies of its list.
TEST_F(ProxiesServices, XiBaseHoldsTheClientServerManager) {
  TBaseXi::SetFabriqueGestionnaireInvocateurs(&CreerGestionnaireInvocateursMultiplesCS);
  auto base = TBaseXi::Creer<essai_net::TBaseXiEssaiNet>();
  TBaseXi::SetFabriqueGestionnaireInvocateurs(nullptr);
  auto* g = dynamic_cast<TGestionnaireInvocateursMultiplesCS*>(base->GestionnaireInvocateurs());
  ASSERT_NE(g, nullptr);
  auto e = Intf<TEcouteurEssai>(Nouveau<TEcouteurEssai>("base"));
  Intf<IInvocateurMultipleInterface> inv = g->GetInvocateurInterface<IEcouteurNotifEssai>();
  AjouterEcouteur(*inv, Intf<IEcouteurNotifEssai>(static_cast<IEcouteurNotifEssai*>(e.get())));
  auto p = NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
      InfoServiceDe<IEcouteurNotifEssai>(), false, 1);
  g->AjouterProxy(p, apiProxyDelencheInvocateur);
  const std::string parametres = Entier(2) + Chaine("deux");
  std::vector<uint8_t> resultat, annexes;
  g->InvoquerViaProxy(IEcouteurNotifEssai::IID, 3, &annexes,
                      std::vector<uint8_t>(parametres.begin(), parametres.end()), nullptr, resultat);
  EXPECT_EQ(e->FRecus, (std::vector<std::string>{"base:2:deux"}));
  EXPECT_TRUE(resultat.empty());
  // The base's list of proxies is the client-server list.
  TListeProxiesServicesInvocables liste;
  Nouveau<TServiceCalculEssai>(&liste);
  base->SetListeProxies(&liste);
  Intf<IInterface> trouve;
  EXPECT_TRUE(base->ListeProxies()->ChercherProxy(IServiceCalculEssai::IID, trouve));
  base->SetListeProxies(nullptr);
}

}  // namespace essai_clientserver_orders_proxies_services
