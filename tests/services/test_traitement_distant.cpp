// A treatment through the remote proxies of a published base: the client's
// root holds the proxies that the serving side hands out, a D treatment is
// one remote call, and only the serving base changes (the client's copy would
// change by the data server's broadcast, which this pair does not send).
#include <gtest/gtest.h>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesBaseCliente.h"
#include "model/services/ServeurDonnees_idl.h"
#include "placement/InitialisationPlacement.h"
#include "placement/TraitementsKC_Matieres.h"
#include "services/ServicePeriode.h"
#include "tests/clientserver/orders/ProxiesEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/services/ServicesRacineEssai.h"

using namespace kc;

namespace {

constexpr TGUID kServicesBase = TGUID::Parse("{5C0E6A1B-2D3F-4E51-8A62-7B93C4D5E6F7}");
constexpr TGUID kInvocateursServeur = TGUID::Parse("{6D1F7B2C-3E40-4F62-9B73-8CA4D5E6F708}");

// The published-base service of the connection: the two identifiers.
class TServiceBasePublieeEssai : public TImplemente<TServiceInvocable, IServiceBasePubliee> {
 public:
  explicit TServiceBasePublieeEssai(TListeProxiesServicesInvocables* liste) : TImplemente(liste) {}
  void IdentifiantsReseauxBasePubliee(TGUID& services, TGUID& invocateurs) override {
    services = kServicesBase;
    invocateurs = kInvocateursServeur;
  }

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceBasePubliee>(); }
};

TEST(TraitementDistant, UnTraitementDModifieSeulementLaBaseServie) {
  static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(),
                            DeclarerInterfaceService<IServiceBasePubliee>(),
                            DeclarerInterfaceService<IServiceTypologieCours>(), true);
  (void)fait;
  // The serving base, with real transactions, and the client's copy: the
  // same typology (same Ident) under another number.
  essai_produit::TBaseProduitEssai serveur, client;
  Intf<essai::TBaseTransEssai> transactions(Nouveau<essai::TBaseTransEssai>(serveur.Xi.get()));
  TSetupBaseXi::SetBaseTrans(*serveur.Xi, transactions.get());
  TypeTypologieCours t;
  serveur.Xi->XiTypologieCours()->InitialiserArticle(t);
  t.Ident = 500;
  t.Nom = "Premiere";
  ASSERT_NE(serveur.Xi->XiTypologieCours()->Inserer(&t), 0u);
  t.Ident = 700;
  t.Nom = "Typologie servie";
  t.Couleur = 0x112233;
  const uint32_t numeroServeur = serveur.Xi->XiTypologieCours()->Inserer(&t);
  ASSERT_NE(numeroServeur, 0u);
  // The client's copy (Idents kept), and an article of the client alone.
  TypeTypologieCours copie = *serveur.Xi->XiTypologieCours()->Donnees(numeroServeur);
  const uint32_t numeroClient = client.Xi->XiTypologieCours()->Inserer(&copie);
  ASSERT_NE(numeroClient, 0u);
  ASSERT_NE(numeroClient, numeroServeur);
  TypeTypologieCours autre;
  client.Xi->XiTypologieCours()->InitialiserArticle(autre);
  autre.Ident = 900;
  autre.Nom = "seulement chez le client";
  const uint32_t seulClient = client.Xi->XiTypologieCours()->Inserer(&autre);
  ASSERT_NE(seulClient, 0u);
  ASSERT_EQ(client.Xi->XiTypologieCours()->IdentDeNumero(numeroClient),
            serveur.Xi->XiTypologieCours()->IdentDeNumero(numeroServeur));

  // A connection paired in the process: the serving side publishes the
  // base's list; the client takes its proxies.
  TListeProxiesServicesInvocables listeServeur, listeClient;
  TGestionnaireInvocateursMultiplesCS notifServeur, notifClient;
  Nouveau<TServiceGestionProxies>(&listeServeur, &notifServeur);
  Intf<essai_proxies::TInterlocuteurEssai> versServeur(
      Nouveau<essai_proxies::TInterlocuteurEssai>(1, &listeClient, &notifClient));
  Intf<essai_proxies::TInterlocuteurEssai> versClient(
      Nouveau<essai_proxies::TInterlocuteurEssai>(1, &listeServeur, &notifServeur));
  essai_proxies::TInterlocuteurEssai::Apparier(*versServeur, *versClient);
  versServeur->SetContexteSerialisation(client.Net->GetContexte());
  versClient->SetContexteSerialisation(serveur.Net->GetContexte());
  TListeProxiesServicesInvocables baseServeur;
  baseServeur.SetIdentifiantReseau(kServicesBase);
  Nouveau<TServiceGestionProxies>(&baseServeur, nullptr);
  Nouveau<TServiceTypologieCours>(&baseServeur, nullptr, serveur.Xi.get());
  versClient->AjouterListeProxies(&baseServeur);
  Nouveau<TServiceBasePublieeEssai>(&listeClient);
  TGestionnaireInvocateursMultiplesCS gestionnaire;
  TProxiesServicesDistantsClientKC proxies(Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(versServeur.get())),
                                           &gestionnaire);
  ASSERT_TRUE(proxies.ProxyRecense(IServiceTypologieCours::IID));
  essai_services::VerifierNumerosDeclares<IServiceTypologieCours>(proxies, {{"ModifierCouleur", "ANumeroTypologieCours", true}});
  essai_services::VerifierNumerosDeclares<IServiceTypologieCours>(baseServeur, {{"ModifierCouleur", "ANumeroTypologieCours", true}});
  client.Xi->SetListeProxies(&proxies);
  SetBaseXiKC(client.Xi.get());

  { Intf<IServiceTypologieCours> s; ASSERT_TRUE(GetServiceDeBase(client.Xi.get(), s)); ASSERT_TRUE(s);
  try { s->ModifierCouleur(numeroClient, 0x445566); } catch (const std::exception& e) { ADD_FAILURE() << "DEBUG " << e.what(); } }
  const size_t requetes = versServeur->FRequetes.size();
  EXPECT_TRUE(TraitementsKC_TypologieCours::ModifierCouleur(numeroClient, 0x445566));
  ASSERT_EQ(versServeur->FRequetes.size(), requetes + 1);
  const std::string& r = versServeur->FRequetes.back();
  EXPECT_NE(r.find(std::string("\xBC\x02\0\0", 4)), std::string::npos) << "ident 700 absent";
  EXPECT_EQ(serveur.Xi->XiTypologieCours()->Donnees(serveur.Xi->XiTypologieCours()->NumeroDeIdent(500))->Couleur, 0) << "Premiere touchee";
  EXPECT_EQ(serveur.Xi->XiTypologieCours()->Donnees(numeroServeur)->Couleur, 0x445566);
  EXPECT_EQ(client.Xi->XiTypologieCours()->Donnees(numeroClient)->Couleur, 0x112233);
  EXPECT_EQ(transactions->FCourante, nullptr);

  // An article the serving base does not hold: refused before the operation,
  // the treatment answers false and nothing changes.
  EXPECT_FALSE(TraitementsKC_TypologieCours::ModifierCouleur(seulClient, 0x778899));
  EXPECT_EQ(serveur.Xi->XiTypologieCours()->Donnees(numeroServeur)->Couleur, 0x445566);

  SetBaseXiKC(nullptr);
  client.Xi->SetListeProxies(nullptr);
  proxies.Vider();
  baseServeur.Vider();
  listeClient.Vider();
  listeServeur.Vider();
  TSetupBaseXi::SetBaseTrans(*serveur.Xi, nullptr);
}

}  // namespace
