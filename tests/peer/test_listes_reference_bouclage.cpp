// The reference lists through the loopback data server: a client's creation
// of a country and of a kinship link (the link travelling as a whole
// record) returns after the broadcast, and the client's copy holds them;
// the student service, whose table does not travel, fails on the client
// and leaves the server's base as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "clientserver/orders/ProxiesBaseCliente.h"
#include "model/Eleves.h"
#include "model/ListesLibelles.h"
#include "model/ListesReference.h"
#include "model/services/Eleve_idl.h"
#include "model/services/ListesReference_idl.h"
#include "modes/BaseServiceWeb.h"
#include "netbase/SerialisateursArticles.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"

namespace kc::essai_listes_reference_bouclage {

class ListesReferenceBouclage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(d.Demarrer("listes-reference-" + std::to_string(++numero) + "/"));
    DeclarerInterfacesServicesLocauxKC();
    d.donnees->DevenirServeurDeDonnees();
    ASSERT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
    d.lien.serveur.Connexion(d.C())->Loguee = true;
    essai::TelechargerBaseBouclage(*copie.Net);
    d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
    base = std::make_unique<TProxiesBaseCliente>(d.lien.interlocuteur, 1, 4, &g1);
  }
  void TearDown() override {
    if (d.lien.interlocuteur) d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    if (base) base->Vider();
    base.reset();
    if (d.lien.interlocuteur)
      if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
    d.Arreter();
  }
  TBaseXiKC& Serveur() { return *d.donnees->Base().BaseXiKC(); }

  essai::TDonneesConnectees d;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
  static inline int numero = 0;
};

TEST_F(ListesReferenceBouclage, ACountryAndAKinshipLinkCreatedByAClientReachItsCopy) {
  Intf<IServicePays> pays = base->GetService<IServicePays>();
  Intf<IServiceLienParente> liens = base->GetService<IServiceLienParente>();
  ASSERT_TRUE(pays);
  ASSERT_TRUE(liens);
  uint32_t numeroPays = 0;
  pays->Creer("Islande", "Islandaise", "IS", numeroPays);
  ASSERT_NE(numeroPays, 0u);
  // The number answered is the client's; its copy holds the country at once.
  const TypePays* p = copie.Xi->XiPays()->Donnees(numeroPays);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Nom, "Islande");
  EXPECT_EQ(p->Nationalite, "Islandaise");
  EXPECT_EQ(p->Code, "IS");
  const uint32_t ident = copie.Xi->XiPays()->IdentDeNumero(numeroPays);
  const uint32_t surServeur = Serveur().XiPays()->NumeroDeIdent(ident);
  ASSERT_NE(surServeur, 0u);
  EXPECT_EQ(Serveur().XiPays()->Donnees(surServeur)->Nom, "Islande");

  TypeLienParente lien;
  lien.Libelle = "Grand-oncle";
  uint32_t numeroLien = 0;
  liens->CreerSurModele(lien, numeroLien);
  ASSERT_NE(numeroLien, 0u);
  const TypeLienParente* l = copie.Xi->XiLienParente()->Donnees(numeroLien);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Libelle, "Grand-oncle");
  EXPECT_NE(Serveur().XiLienParente()->NumeroDeIdent(copie.Xi->XiLienParente()->IdentDeNumero(numeroLien)), 0u);
  // A duplicate comes back as the server's refusal.
  EXPECT_ANY_THROW(pays->Creer("islande", "Autre", "IX", numeroPays));
}

// On the data server, where their tables travel, the records of
// professions, family situations and kinship links are declared as whole
// articles, their numbers as numbers.
TEST_F(ListesReferenceBouclage, TheServerDeclaresTheWholeRecordsOfTheTravellingLists) {
  auto* liste = dynamic_cast<TListeProxiesServicesInvocables*>(Serveur().ListeProxies());
  ASSERT_NE(liste, nullptr);
  const struct {
    TGUID Interface;
    const char* Operation;
    const char* Parametre;
    bool Article;
  } cas[] = {
      {IServiceProfession::IID, "CreerSurModele", "AProfession", true},
      {IServiceProfession::IID, "CreerSurModele", "ANumeroCree", false},
      {IServiceSituation::IID, "CreerSurModele", "ASituation", true},
      {IServiceLienParente::IID, "CreerSurModele", "ALienParente", true},
      {IServiceLienParente::IID, "Modifier", "ALienParente", true},
      {IServiceLienParente::IID, "Modifier", "ANumeroLienParente", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.Operation) + "." + c.Parametre);
    auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(liste->GetProxy(c.Interface).get());
    ASSERT_NE(proxy, nullptr);
    Intf<IInfoServiceInvocable> info = proxy->GetInfoService();
    TInfoMethodeServiceInvocable* methode = nullptr;
    for (int32_t m = 3; m < info->GetNombreMethodes(); ++m)
      if (info->GetInfoMethodeDIndice(m)->FNom == c.Operation) methode = info->GetInfoMethodeDIndice(m);
    ASSERT_NE(methode, nullptr);
    ISerialisateurParametre* s = methode->GetInfoParametre(c.Parametre)->FSerialisateur.get();
    EXPECT_EQ(dynamic_cast<TSerialisateurArticle*>(s) != nullptr, c.Article);
    EXPECT_EQ(dynamic_cast<TSerialisateurNumeroArticle*>(s) != nullptr, !c.Article);
  }
}

TEST_F(ListesReferenceBouclage, AStudentChangeFailsOnTheClient) {
  TXiEleve* eleves = Serveur().XiEleve();
  TypeEleve e;
  eleves->InitialiserArticle(e);
  e.Nom = "Serveur";
  const uint32_t eleve = eleves->Creer(e);
  Intf<IServiceEleve> service = base->GetService<IServiceEleve>();
  ASSERT_TRUE(service);
  EXPECT_ANY_THROW(service->ModifierNom(eleve, "Client"));
  EXPECT_EQ(eleves->Donnees(eleve)->Nom, "Serveur");
}

}  // namespace kc::essai_listes_reference_bouclage
