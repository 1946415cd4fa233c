// Teachers and teacher statuses changed by a client through the loopback
// data server: the teacher service, its weekly quotas and the status
// service run on the peer's base, and their commands reach the client's
// copy before the call returns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/ProxiesBaseCliente.h"
#include "model/Professeurs.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"
#include "model/services/Ressource_idl.h"
#include "model/services/StatutProfesseur_idl.h"
#include "modes/BaseServiceWeb.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"

namespace kc::essai_professeurs_bouclage {

class ProfesseursBouclage : public testing::Test {
 protected:
  // `preparer` writes on the peer's base before the client downloads it.
  void Demarrer(const std::string& nom, const std::function<void(TBaseXiKC&)>& preparer) {
    ASSERT_TRUE(d.Demarrer(nom));
    DeclarerInterfacesServicesLocauxKC();
    d.donnees->DevenirServeurDeDonnees();
    ASSERT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
    d.lien.serveur.Connexion(d.C())->Loguee = true;
    preparer(Serveur());
    essai::TelechargerBaseBouclage(*copie.Net);
    d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
    base = std::make_unique<TProxiesBaseCliente>(d.lien.interlocuteur, 1, 4, &g1);
    professeurs = base->GetService<IServiceProfesseur>();
    statuts = base->GetService<IServiceStatutProfesseur>();
    ASSERT_TRUE(professeurs && statuts);
  }
  void TearDown() override {
    professeurs = nullptr;
    statuts = nullptr;
    if (d.lien.interlocuteur) d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    if (base) base->Vider();
    base.reset();
    if (d.lien.interlocuteur)
      if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
    d.Arreter();
  }

  TBaseXiKC& Serveur() { return *d.donnees->Base().BaseXiKC(); }
  TBaseXiKC& Client() { return *copie.Xi; }
  // The client's article of the peer's article `n` of that table.
  template <class T>
  static uint32_t SurLeClient(T* serveur, T* client, uint32_t n) {
    return client->NumeroDeIdent(serveur->IdentDeNumero(n));
  }
  static uint32_t Statut(TBaseXiKC& b, const std::string& nom, int32_t quotite, int32_t t1, int32_t t3) {
    TypeStatutProfesseur s;
    b.XiStatutProfesseur()->InitialiserArticle(s);
    s.Nom = nom;
    s.Quotite = quotite;
    s.T1 = t1;
    s.T3 = t3;
    return b.XiStatutProfesseur()->Creer(s);
  }

  essai::TDonneesConnectees d;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
  Intf<IServiceProfesseur> professeurs;
  Intf<IServiceStatutProfesseur> statuts;
};

// The creation goes through the resource layer's call of the weekly
// quotas; the client's copy holds the teacher and his record when the call
// returns.
TEST_F(ProfesseursBouclage, CreationDiffuseeAvantLaReponse) {
  Demarrer("ProfesseursCreation", [](TBaseXiKC&) {});
  uint32_t n = 0;
  professeurs->Creer("DUP", "Dupont", "Jean", 5200, n);
  ASSERT_NE(n, 0u);
  const TypeRessource* client = Client().XiRessource()->Donnees(n);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->Genre, TypeGenreRessource::Professeur);
  EXPECT_EQ(client->Nom, "Dupont");
  EXPECT_EQ(client->Prenom, "Jean");
  const TypeQuotitesProfesseur* q =
      Client().XiQuotitesProfesseur()->Donnees(Client().XiQuotitesProfesseur()->GetQuotitesProfesseur(n));
  ASSERT_NE(q, nullptr);
  for (int32_t v : q->Quotites.FValeurs) EXPECT_EQ(v, 100);
  // The peer holds them too.
  const uint32_t serveur = Serveur().XiRessource()->NumeroDeIdent(Client().XiRessource()->IdentDeNumero(n));
  ASSERT_NE(serveur, 0u);
  EXPECT_NE(Serveur().XiQuotitesProfesseur()->GetQuotitesProfesseur(serveur), 0u);
}

// Deleting a status a teacher holds moves him to the nearest status with
// its weekly quotas; the copy shows it when the call returns.
TEST_F(ProfesseursBouclage, SuppressionDUnStatutDiffuseeAvantLaReponse) {
  uint32_t quartServeur = 0, demiServeur = 0, profServeur = 0;
  Demarrer("ProfesseursStatuts", [&](TBaseXiKC& b) {
    quartServeur = Statut(b, "Quart", 192, 128, 32);
    demiServeur = Statut(b, "Demi", 300, 200, 0);
    TypeRessource r;
    b.XiRessource()->InitialiserRessource(r, TypeGenreRessource::Professeur);
    r.Nom = "Titulaire";
    r.NumeroStatut = quartServeur;
    r.QuotiteService = 400;
    profServeur = b.XiRessource()->Creer(r);
    TypeQuotitesProfesseur q;
    b.XiQuotitesProfesseur()->InitialiserQuotites(profServeur, q);
    b.XiQuotitesProfesseur()->Creer(q);
  });
  TXiStatutProfesseur* st = Client().XiStatutProfesseur();
  const uint32_t quart = SurLeClient(Serveur().XiStatutProfesseur(), st, quartServeur);
  const uint32_t demi = SurLeClient(Serveur().XiStatutProfesseur(), st, demiServeur);
  const uint32_t prof = SurLeClient(Serveur().XiRessource(), Client().XiRessource(), profServeur);
  ASSERT_TRUE(quart && demi && prof);
  statuts->Supprimer(quart);
  EXPECT_FALSE(st->ArticleExiste(quart));
  const TypeRessource* p = Client().XiRessource()->Donnees(prof);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->NumeroStatut, demi);
  EXPECT_EQ(p->QuotiteT1, 200);
  EXPECT_EQ(p->QuotiteT2, 100);
  const TypeQuotitesProfesseur* q =
      Client().XiQuotitesProfesseur()->Donnees(Client().XiQuotitesProfesseur()->GetQuotitesProfesseur(prof));
  ASSERT_NE(q, nullptr);
  for (int w = 1; w <= 52; ++w) EXPECT_EQ(q->Quotites.GetValeur(w), w <= 41 ? 2100 : 0) << w;
}

}  // namespace kc::essai_professeurs_bouclage
