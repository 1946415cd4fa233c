// Teacher authorisations changed by a client through the loopback data
// server: the deletion runs on the peer's base with the teacher service,
// and its commands reach the client's copy before the call returns; an
// array deletion refused at one element changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "clientserver/orders/ProxiesBaseCliente.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Ressources.h"
#include "model/services/AutorisationProfesseur_idl.h"
#include "modes/BaseServiceWeb.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"

namespace kc::essai_autorisations_bouclage {

using O = TypeOrigineCreationAutorisationProfesseur;

// Each test changes authorisations through the client's service proxy, then compares two bases:
// the peer's, where the change runs, and the client's copy, which follows through the commands
// sent back. SetUp builds the data on the peer first and downloads the copy afterwards, so both
// sides start with the same articles. The members a, autre, predefinie and profs hold numbers of
// the peer's base and must be translated before they are used on the copy.
class AutorisationsBouclage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(d.Demarrer("AutorisationsProfesseurs"));
    DeclarerInterfacesServicesLocauxKC();
    d.donnees->DevenirServeurDeDonnees();
    ASSERT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
    // No login is played here: the connection is marked as logged in by hand.
    d.lien.serveur.Connexion(d.C())->Loguee = true;
    TBaseXiKC& b = Serveur();
    TXiAutorisationProfesseur* t = b.XiAutorisationProfesseur();
    predefinie = t->GetAutorisationPredefinie();
    // An authorisation of predefined origin is created only when the base has none yet, shown by
    // the number 0.
    if (predefinie == 0) predefinie = Autorisation(b, "Prédéfinie", O::OCAPr_Pre_Profil1);
    a = Autorisation(b, "Stagiaires");
    autre = Autorisation(b, "Vacataires");
    for (const char* nom : {"P1", "P2", "P3"}) profs.push_back(Professeur(b, nom, a));
    // The download comes after the creations: articles added to the peer later would reach the
    // copy only through broadcast commands.
    essai::TelechargerBaseBouclage(*copie.Net);
    d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
    base = std::make_unique<TProxiesBaseCliente>(d.lien.interlocuteur, 1, 4, &g1);
    autorisations = base->GetService<IServiceAutorisationProfesseur>();
    ASSERT_TRUE(autorisations);
  }
  // Runs even when SetUp stopped at a failed assertion, hence the null tests. The service and the
  // proxies are released while the interlocutor still exists, and the link is stopped last because
  // it destroys the client.
  void TearDown() override {
    autorisations = nullptr;
    if (d.lien.interlocuteur) d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    if (base) base->Vider();
    base.reset();
    if (d.lien.interlocuteur)
      if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
    d.Arreter();
  }

  TBaseXiKC& Serveur() { return *d.donnees->Base().BaseXiKC(); }
  TBaseXiKC& Client() { return *copie.Xi; }
  // Goes from the peer's number to the ident, which both bases share, then to the copy's number; 0
  // means that the copy has no such article.
  template <class T>
  static uint32_t SurLeClient(T* serveur, T* client, uint32_t n) {
    return client->NumeroDeIdent(serveur->IdentDeNumero(n));
  }
  static uint32_t Autorisation(TBaseXiKC& b, const std::string& libelle, O origine = O::OCAPr_Utilisateur) {
    TypeAutorisationProfesseur x;
    b.XiAutorisationProfesseur()->InitialiserArticle(x);
    x.Libelle = libelle;
    x.OrigineCreation = origine;
    return b.XiAutorisationProfesseur()->Creer(x);
  }
  static uint32_t Professeur(TBaseXiKC& b, const std::string& nom, uint32_t autorisation) {
    TypeRessource r;
    b.XiRessource()->InitialiserRessource(r, TypeGenreRessource::Professeur);
    r.Nom = nom;
    r.NumeroAutorisation = autorisation;
    return b.XiRessource()->Creer(r);
  }
  uint32_t Client(TXiAutorisationProfesseur*, uint32_t n) {
    return SurLeClient(Serveur().XiAutorisationProfesseur(), Client().XiAutorisationProfesseur(), n);
  }

  essai::TDonneesConnectees d;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
  Intf<IServiceAutorisationProfesseur> autorisations;
  uint32_t predefinie = 0, a = 0, autre = 0;
  std::vector<uint32_t> profs;
};

// The client's Supprimer returns after the broadcast: its copy no longer
// holds the authorisation and shows the three teachers on the predefined
// one.
TEST_F(AutorisationsBouclage, SuppressionDiffuseeAvantLaReponse) {
  TXiAutorisationProfesseur* t = Client().XiAutorisationProfesseur();
  // The copy's numbers are taken before the deletion, because the translation reads the ident of
  // an article that must still exist on the peer.
  const uint32_t aClient = Client(t, a), predefinieClient = Client(t, predefinie);
  ASSERT_TRUE(aClient && predefinieClient);
  autorisations->Supprimer(aClient);
  // The copy is checked at once, without turning the loop, so a broadcast arriving after the reply
  // would fail here.
  EXPECT_FALSE(t->ArticleExiste(aClient));
  for (uint32_t p : profs) {
    const uint32_t pc = SurLeClient(Serveur().XiRessource(), Client().XiRessource(), p);
    ASSERT_NE(pc, 0u);
    EXPECT_EQ(Client().XiRessource()->Donnees(pc)->NumeroAutorisation, predefinieClient);
    EXPECT_EQ(Serveur().XiRessource()->Donnees(p)->NumeroAutorisation, predefinie);
  }
  EXPECT_FALSE(Serveur().XiAutorisationProfesseur()->ArticleExiste(a));
}

// A remote array deletion under OOT_AnnulerSiErreur with the predefined
// authorisation among the elements deletes nothing on either side, and the
// teachers keep theirs.
TEST_F(AutorisationsBouclage, TableauRefuseNeChangeRien) {
  TXiAutorisationProfesseur* t = Client().XiAutorisationProfesseur();
  // The refused element stands between two deletable ones, so the checks cover an element placed
  // before the refusal as well as one placed after it.
  const uint32_t tableau[] = {Client(t, a), Client(t, predefinie), Client(t, autre)};
  bool leve = false;
  try {
    autorisations->SupprimerTableau(tableau, OOT_AnnulerSiErreur);
  } catch (const Exception&) {
    leve = true;
  }
  // This check does not stop the test, so the state of both bases is still verified when nothing
  // was raised.
  EXPECT_TRUE(leve);
  for (uint32_t n : {a, predefinie, autre}) EXPECT_TRUE(Serveur().XiAutorisationProfesseur()->ArticleExiste(n));
  // The array holds the copy's numbers, so it is checked against the copy's table, whereas the
  // previous loop uses the peer's numbers.
  for (uint32_t n : tableau) EXPECT_TRUE(t->ArticleExiste(n));
  for (uint32_t p : profs) EXPECT_EQ(Serveur().XiRessource()->Donnees(p)->NumeroAutorisation, a);
}

}  // namespace kc::essai_autorisations_bouclage
