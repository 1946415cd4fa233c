// Treatments and service calls through the remote proxies of a published
// base: the client's root holds the proxies that the serving side hands out,
// a change is one remote call, and only the serving base changes (the
// client's copy would change by the data server's broadcast, which this pair
// does not send). Both bases hold the same articles (same Idents) under other
// numbers, so a number that travelled unconverted would change another
// article.
#include <gtest/gtest.h>

#include <functional>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesBaseCliente.h"
#include "model/services/ServeurDonnees_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/InitialisationPlacement.h"
#include "placement/TraitementsKC_Matieres.h"
#include "services/ServiceMatiere.h"
#include "services/ServicePeriode.h"
#include "tests/clientserver/orders/BasePublieeEssai.h"
#include "tests/clientserver/orders/ProxiesEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/services/RessourcesEssai.h"
#include "tests/services/ServicesRacineEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_traitement_distant {

using namespace kc;

namespace {

constexpr TGUID kServicesBase = TGUID::Parse("{5C0E6A1B-2D3F-4E51-8A62-7B93C4D5E6F7}");
constexpr TGUID kInvocateursServeur = TGUID::Parse("{6D1F7B2C-3E40-4F62-9B73-8CA4D5E6F708}");

// The serving base (real transactions) and the client's copy, a connection
// paired in the process, and the client's root on the remote proxies.
class TraitementDistant : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitialiserUnitesClientServeur();
    InitialiserUnitesPlacement();
    DeclarerInterfaceService<IServiceBasePubliee>();
    DeclarerInterfaceService<IServiceTypologieCours>();
    DeclarerInterfaceService<IServiceSalle>();
    DeclarerInterfaceService<IServiceMatiere>();
  }

  void SetUp() override {
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(Serveur.Xi.get()));
    TSetupBaseXi::SetBaseTrans(*Serveur.Xi, Transactions.get());
  }

  // The serving side publishes the base's list with the services `inscrire`
  // registers; the client takes its proxies.
  void Connecter(const std::function<void(TListeProxiesServicesInvocables&)>& inscrire) {
    Nouveau<TServiceGestionProxies>(&ListeServeur, &NotifServeur);
    VersServeur = Intf<essai_proxies::TInterlocuteurEssai>(
        Nouveau<essai_proxies::TInterlocuteurEssai>(1, &ListeClient, &NotifClient));
    VersClient = Intf<essai_proxies::TInterlocuteurEssai>(
        Nouveau<essai_proxies::TInterlocuteurEssai>(1, &ListeServeur, &NotifServeur));
    essai_proxies::TInterlocuteurEssai::Apparier(*VersServeur, *VersClient);
    VersServeur->SetContexteSerialisation(Client.Net->GetContexte());
    VersClient->SetContexteSerialisation(Serveur.Net->GetContexte());
    BaseServeur.SetIdentifiantReseau(kServicesBase);
    Nouveau<TServiceGestionProxies>(&BaseServeur, nullptr);
    inscrire(BaseServeur);
    VersClient->AjouterListeProxies(&BaseServeur);
    Nouveau<essai_proxies::TServiceBasePublieeEssai>(&ListeClient, kServicesBase, kInvocateursServeur);
    Proxies = std::make_unique<TProxiesServicesDistantsClientKC>(
        Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(VersServeur.get())), &Gestionnaire);
    Client.Xi->SetListeProxies(Proxies.get());
    SetBaseXiKC(Client.Xi.get());
  }

  void TearDown() override {
    SetBaseXiKC(nullptr);
    Client.Xi->SetListeProxies(nullptr);
    if (Proxies) Proxies->Vider();
    BaseServeur.Vider();
    ListeClient.Vider();
    ListeServeur.Vider();
    TSetupBaseXi::SetBaseTrans(*Serveur.Xi, nullptr);
  }

  // The serialiser the client writes parameter `parametre` of `methode` with.
  template <class I>
  ISerialisateurParametre* SerialisateurClient(const char* methode, const char* parametre) {
    auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(Proxies->GetProxy(I::IID).get());
    if (!proxy || !proxy->InfoLocale()) return nullptr;
    return proxy->InfoLocale()->GetInfoMethodeDeNom(methode)->GetInfoParametre(parametre)->FSerialisateur.get();
  }

  static bool Contient(const std::string& octets, uint32_t ident) {
    const char le[4] = {static_cast<char>(ident), static_cast<char>(ident >> 8), static_cast<char>(ident >> 16),
                        static_cast<char>(ident >> 24)};
    return octets.find(std::string(le, 4)) != std::string::npos;
  }

  essai_produit::TBaseProduitEssai Serveur, Client;
  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables ListeServeur, ListeClient, BaseServeur;
  TGestionnaireInvocateursMultiplesCS NotifServeur, NotifClient, Gestionnaire;
  Intf<essai_proxies::TInterlocuteurEssai> VersServeur, VersClient;
  std::unique_ptr<TProxiesServicesDistantsClientKC> Proxies;
};

TEST_F(TraitementDistant, UnTraitementDModifieSeulementLaBaseServie) {
  TXiTypologieCours* typologiesServeur = Serveur.Xi->XiTypologieCours();
  TXiTypologieCours* typologiesClient = Client.Xi->XiTypologieCours();
  TypeTypologieCours t;
  typologiesServeur->InitialiserArticle(t);
  t.Ident = 500;
  t.Nom = "Premiere";
  const uint32_t premiere = typologiesServeur->Inserer(&t);
  ASSERT_NE(premiere, 0u);
  t.Ident = 700;
  t.Nom = "Typologie servie";
  t.Couleur = 0x112233;
  const uint32_t numeroServeur = typologiesServeur->Inserer(&t);
  ASSERT_NE(numeroServeur, 0u);
  // The client's copy (Idents kept), and an article of the client alone.
  TypeTypologieCours copie = *typologiesServeur->Donnees(numeroServeur);
  const uint32_t numeroClient = typologiesClient->Inserer(&copie);
  ASSERT_NE(numeroClient, numeroServeur);
  ASSERT_EQ(typologiesClient->IdentDeNumero(numeroClient), 700u);
  TypeTypologieCours autre;
  typologiesClient->InitialiserArticle(autre);
  autre.Ident = 900;
  autre.Nom = "seulement chez le client";
  const uint32_t seulClient = typologiesClient->Inserer(&autre);
  ASSERT_NE(seulClient, 0u);
  Connecter([&](TListeProxiesServicesInvocables& l) { Nouveau<TServiceTypologieCours>(&l, nullptr, Serveur.Xi.get()); });
  ASSERT_TRUE(Proxies->ProxyRecense(IServiceTypologieCours::IID));
  essai_services::VerifierNumerosDeclares<IServiceTypologieCours>(*Proxies, {{"ModifierCouleur", "ANumeroTypologieCours", true}});

  // The client writes its calls with the serialisers the serving side
  // declared, on its own table: scalars and array elements.
  for (const auto& [methode, parametre] : {std::pair{"ModifierCouleur", "ANumeroTypologieCours"},
                                           std::pair{"SupprimerTableau", "ATableauTypologieCours.Elements"}}) {
    SCOPED_TRACE(parametre);
    auto* numero = dynamic_cast<TSerialisateurNumeroArticle*>(SerialisateurClient<IServiceTypologieCours>(methode, parametre));
    ASSERT_NE(numero, nullptr);
    EXPECT_EQ(numero->Table(), typologiesClient);
  }
  const int32_t couleurPremiere = typologiesServeur->Donnees(premiere)->Couleur;
  const size_t requetes = VersServeur->FRequetes.size();
  EXPECT_TRUE(TraitementsKC_TypologieCours::ModifierCouleur(numeroClient, 0x445566));
  ASSERT_EQ(VersServeur->FRequetes.size(), requetes + 1);
  EXPECT_TRUE(Contient(VersServeur->FRequetes.back(), 700)) << "the Ident does not travel";
  EXPECT_EQ(typologiesServeur->Donnees(premiere)->Couleur, couleurPremiere);
  EXPECT_EQ(typologiesServeur->Donnees(numeroServeur)->Couleur, 0x445566);
  EXPECT_EQ(typologiesClient->Donnees(numeroClient)->Couleur, 0x112233);
  EXPECT_EQ(Transactions->FCourante, nullptr);

  // An article the serving base does not hold: refused before the operation,
  // the treatment answers false and nothing changes.
  EXPECT_FALSE(TraitementsKC_TypologieCours::ModifierCouleur(seulClient, 0x778899));
  EXPECT_EQ(typologiesServeur->Donnees(numeroServeur)->Couleur, 0x445566);
}

// A whole record travels as its article: the serving side's resource of the
// same Ident changes, the client's copy does not.
TEST_F(TraitementDistant, UnArticleEntierModifieLaRessourceDeMemeIdent) {
  TXiRessource* serveur = Serveur.Xi->XiRessource();
  TXiRessource* client = Client.Xi->XiRessource();
  const auto salle = [](TXiRessource* table, uint32_t ident, const std::string& nom) {
    TypeRessource r;
    table->InitialiserArticle(r);
    r.Genre = TypeGenreRessource::Salle;
    r.Ident = ident;
    r.Nom = nom;
    r.EffectifSaisi = 30;
    return table->Inserer(&r);
  };
  const uint32_t autreServeur = salle(serveur, 41, "Autre");
  const uint32_t numeroServeur = salle(serveur, 42, "Amphi");
  const uint32_t numeroClient = salle(client, 42, "Amphi");
  salle(client, 41, "Autre");
  ASSERT_NE(numeroClient, numeroServeur);
  Connecter([&](TListeProxiesServicesInvocables& l) {
    Nouveau<essai_services::TServiceSalleEssai>(&l, nullptr, Serveur.Xi.get());
  });
  ASSERT_NE(dynamic_cast<TSerialisateurArticle*>(SerialisateurClient<IServiceSalle>("Modifier", "ARessource")), nullptr);
  ASSERT_NE(dynamic_cast<TSerialisateurNumeroArticle*>(SerialisateurClient<IServiceSalle>("Modifier", "ANumeroRessource")),
            nullptr);

  Intf<IServiceSalle> salles;
  ASSERT_TRUE(GetServiceDeBase(Client.Xi.get(), salles));
  TypeRessource r = *client->Donnees(numeroClient);
  r.EffectifSaisi = 120;
  const size_t requetes = VersServeur->FRequetes.size();
  salles->Modifier(numeroClient, r);
  ASSERT_EQ(VersServeur->FRequetes.size(), requetes + 1);
  EXPECT_EQ(serveur->Donnees(numeroServeur)->EffectifSaisi, 120u);
  EXPECT_EQ(serveur->Donnees(numeroServeur)->Nom, "Amphi");
  EXPECT_EQ(serveur->Donnees(autreServeur)->EffectifSaisi, 30u);
  EXPECT_EQ(client->Donnees(numeroClient)->EffectifSaisi, 30u);
  EXPECT_EQ(Transactions->FCourante, nullptr);
}

// A subject's number travels as its Ident: the serving base's subject of
// the same Ident changes, not the one that bears the client's number; the
// client's copy changes only by the broadcast, which this pair does not send.
TEST_F(TraitementDistant, UnNumeroDeMatierePartCommeSonIdent) {
  TXiMatiere* serveur = Serveur.Xi->XiMatiere();
  TXiMatiere* client = Client.Xi->XiMatiere();
  const auto matiere = [](TXiMatiere* table, uint32_t ident, const std::string& libelle) {
    TypeMatiere m;
    table->InitialiserArticle(m);
    m.Ident = ident;
    m.Libelle = libelle;
    return table->Inserer(&m);
  };
  const uint32_t numeroServeur = matiere(serveur, 300, "Maths");
  matiere(client, 301, "Autre");
  const uint32_t numeroClient = matiere(client, 300, "Maths");
  ASSERT_NE(numeroClient, numeroServeur);
  // On the serving side, another subject: it may bear the client's number.
  const uint32_t autreServeur = matiere(serveur, 302, "Physique");
  Connecter([&](TListeProxiesServicesInvocables& l) { Nouveau<TServiceMatiere>(&l, nullptr, Serveur.Xi.get()); });
  ASSERT_TRUE(Proxies->ProxyRecense(IServiceMatiere::IID));
  ASSERT_NE(dynamic_cast<TSerialisateurNumeroArticle*>(
                SerialisateurClient<IServiceMatiere>("ModifierCouleur", "ANumeroMatiere")),
            nullptr);

  const TColor couleurClient = client->Donnees(numeroClient)->CouleurMatiere;
  const size_t requetes = VersServeur->FRequetes.size();
  EXPECT_TRUE(TraitementsKC_Matiere::ModifierCouleur(numeroClient, 0x445566));
  ASSERT_EQ(VersServeur->FRequetes.size(), requetes + 1);
  EXPECT_TRUE(Contient(VersServeur->FRequetes.back(), 300)) << "the Ident does not travel";
  EXPECT_EQ(serveur->Donnees(numeroServeur)->CouleurMatiere, 0x445566);
  EXPECT_NE(serveur->Donnees(autreServeur)->CouleurMatiere, 0x445566);
  EXPECT_EQ(client->Donnees(numeroClient)->CouleurMatiere, couleurClient);
  Intf<IServiceMatiere> matieres;
  ASSERT_TRUE(GetServiceDeBase(Client.Xi.get(), matieres));
  matieres->ModifierNomComplet(numeroClient, "Mathématiques");
  EXPECT_EQ(serveur->Donnees(numeroServeur)->NomComplet, "Mathématiques");
}

}  // namespace

}  // namespace essai_services_traitement_distant
