/*
 * Builds the client side of a base from a connection, then checks what it sets up and takes down.
 * A server list is published under one identifier, and a base service placed in the client's own
 * list hands out that identifier together with a second one. The constructor under test fetches
 * its proxies through the first and publishes the manager's list on the connection under the
 * second. The remaining tests cover the base mode given to the invoker and a client without that
 * service.
 */
#include <gtest/gtest.h>

#include "clientserver/orders/ProxiesBaseCliente.h"
#include "model/services/ServeurDonnees_idl.h"
#include "tests/clientserver/orders/BasePublieeEssai.h"
#include "tests/clientserver/orders/ProxiesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_orders_proxies_base_cliente {

using namespace kc;
using namespace kc::essai_proxies;

namespace {

// The two identifiers must differ, or the checks below could not tell them apart if they were
// swapped.
constexpr TGUID kServicesBase = TGUID::Parse("{0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");
constexpr TGUID kInvocateursServeur = TGUID::Parse("{1A2B3C4D-5E6F-4708-9A1B-2C3D4E5F6071}");

// The base's calculation service, offered to the clients of kind 4 only.
class TServiceCalculBase : public TServiceCalculEssai {
 public:
  using TServiceCalculEssai::TServiceCalculEssai;

 protected:
  // The 4 must match the client kind the tested constructor asks for, or no proxy would be
  // fetched.
  void DeclarerService() override { DeclarerServiceDe<IServiceCalculEssai>(false, 4); }
};

TEST(ProxiesBaseCliente, PrendLesDeuxIdentifiantsRecupereLesProxiesEtRemetLaListeDuGestionnaire) {
  // The comma expression makes the declaration run once, when the static is initialised.
  static const bool declare = (DeclarerInterfaceService<IServiceBasePubliee>(), true);
  (void)declare;
  TDeuxCotes d;
  // The server publishes its base's list under the services' identifier.
  TListeProxiesServicesInvocables baseServeur;
  baseServeur.SetIdentifiantReseau(kServicesBase);
  Nouveau<TServiceGestionProxies>(&baseServeur, nullptr);
  Nouveau<TServiceCalculBase>(&baseServeur, "base");
  d.VersClient->AjouterListeProxies(&baseServeur);
  auto* publiee = Nouveau<TServiceBasePublieeEssai>(&d.ListeClient, kServicesBase, kInvocateursServeur);
  d.VersServeur->FAutorisations.clear();

  // Declared outside the block so that its list, published by address, outlives the proxies
  // object.
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  {
    TProxiesServicesDistantsClientKC proxies(Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(d.VersServeur.get())),
                                             &gestionnaire);
    EXPECT_EQ(publiee->Appels, 1);
    EXPECT_EQ(proxies.IdentifiantReseau(), kServicesBase);
    EXPECT_EQ(gestionnaire.ListeProxies().IdentifiantReseau(), kInvocateursServeur);
    // The proxies of kind 4: the calculation service, not the management one.
    ASSERT_EQ(proxies.Nombre(), 1);
    ASSERT_TRUE(proxies.ProxyRecense(IServiceCalculEssai::IID));
    ASSERT_NE(proxies.Invocateur(), nullptr);
    EXPECT_EQ(proxies.Invocateur()->GetTypeDeClient(), 4);
    EXPECT_EQ(proxies.Invocateur()->IdentifiantListeDistante(), kServicesBase);
    EXPECT_EQ(proxies.Invocateur()->GetModeBase(), 1);
    // A call reaches the server's base service.
    std::string t;
    int32_t n = 1;
    EXPECT_EQ(proxies.GetService<IServiceCalculEssai>()->Calculer(2, "ab", t, n), 5);
    // The suffix is the name given to the service at creation, which shows which instance
    // answered.
    EXPECT_EQ(t, "ab!base");
    // The manager's list is published on the connection under its identifier.
    ASSERT_EQ(d.VersServeur->FPubliees.count(kInvocateursServeur), 1u);
    EXPECT_EQ(d.VersServeur->FPubliees[kInvocateursServeur], &gestionnaire.ListeProxies());
    proxies.Vider();
  }
  // Gone with the client list.
  EXPECT_EQ(d.VersServeur->FPubliees.count(kInvocateursServeur), 0u);
  baseServeur.Vider();
}

TEST(ProxiesBaseCliente, ModeDeBaseSelonLeGenre) {
  static const bool declare = (DeclarerInterfaceService<IServiceBasePubliee>(), true);
  (void)declare;
  // Each pair is a genre and its expected mode: 1 gives 1, 2 gives 2, but 3 gives 0.
  for (auto [genre, mode] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 0}}) {
    TDeuxCotes d;
    TListeProxiesServicesInvocables baseServeur;
    baseServeur.SetIdentifiantReseau(kServicesBase);
    Nouveau<TServiceGestionProxies>(&baseServeur, nullptr);
    d.VersClient->AjouterListeProxies(&baseServeur);
    Nouveau<TServiceBasePublieeEssai>(&d.ListeClient, kServicesBase, kInvocateursServeur);
    TGestionnaireInvocateursMultiplesCS gestionnaire;
    TProxiesBaseCliente proxies(Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(d.VersServeur.get())), genre, 16,
                                &gestionnaire);
    EXPECT_EQ(proxies.Invocateur()->GetModeBase(), mode) << genre;
    EXPECT_EQ(proxies.Invocateur()->GetTypeDeClient(), 16);
    proxies.Vider();
    baseServeur.Vider();
  }
}

TEST(ProxiesBaseCliente, SansServiceDeBasePublieeRienNEstCree) {
  TDeuxCotes d;
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  EXPECT_THROW(TProxiesServicesDistantsClientKC(Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(d.VersServeur.get())),
                                                &gestionnaire),
               Exception);
  // A throwing constructor never reaches the object's own destructor, so a list published before
  // the failure would still show here.
  EXPECT_TRUE(d.VersServeur->FPubliees.empty());
}

}  // namespace

}  // namespace essai_clientserver_orders_proxies_base_cliente
