// Staff changed by a client through the loopback data server: the staff
// service and the authentication service run on the peer's base, and the
// new staff member and his login record reach the client's copy before the
// call returns; so do an usher's rooms.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "clientserver/orders/ProxiesBaseCliente.h"
#include "model/Authentifiants.h"
#include "model/Personnels.h"
#include "model/Ressources.h"
#include "model/services/Personnel_idl.h"
#include "modes/BaseServiceWeb.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"

namespace kc::essai_personnel_bouclage {

class PersonnelBouclage : public testing::Test {
 protected:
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
    personnels = base->GetService<IServicePersonnel>();
    ASSERT_TRUE(personnels);
  }
  void TearDown() override {
    personnels = nullptr;
    if (d.lien.interlocuteur) d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    if (base) base->Vider();
    base.reset();
    if (d.lien.interlocuteur)
      if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
    d.Arreter();
  }

  TBaseXiKC& Serveur() { return *d.donnees->Base().BaseXiKC(); }
  TBaseXiKC& Client() { return *copie.Xi; }

  essai::TDonneesConnectees d;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
  Intf<IServicePersonnel> personnels;
};

TEST_F(PersonnelBouclage, CreationDiffuseeAvantLaReponse) {
  uint32_t salleServeur = 0;
  Demarrer("PersonnelCreation", [&](TBaseXiKC& b) {
    TypeRessource r;
    b.XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
    r.Nom = "Amphi A";
    salleServeur = b.XiRessource()->Creer(r);
  });
  uint32_t n = 0;
  personnels->Creer("Le Gall", "Yann", n);
  ASSERT_NE(n, 0u);
  const TypePersonnel* p = Client().XiPersonnel()->Donnees(n);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Nom, "Le Gall");
  EXPECT_EQ(p->Prenoms, "Yann");
  EXPECT_EQ(p->Genre, TypeGenrePersonnel::GP_Appariteur);
  EXPECT_EQ(p->EspacePNet, TypeEspacePointNet::EPN_Appariteur);
  const uint32_t login = Client().XiAuthentifiant()->GetAuthentifiantNet(n, TypeGenreConnexion::GConnex_Personnel);
  ASSERT_NE(login, 0u);
  EXPECT_EQ(Client().XiAuthentifiant()->Donnees(login)->Login.GetValeurEnClair(), "LeGall");
  // The peer holds them too.
  const uint32_t surServeur = Serveur().XiPersonnel()->NumeroDeIdent(Client().XiPersonnel()->IdentDeNumero(n));
  ASSERT_NE(surServeur, 0u);
  EXPECT_NE(Serveur().XiAuthentifiant()->GetAuthentifiantNet(surServeur, TypeGenreConnexion::GConnex_Personnel), 0u);

  // An usher's room travels as an ident and comes back on the copy.
  const uint32_t salle = Client().XiRessource()->NumeroDeIdent(Serveur().XiRessource()->IdentDeNumero(salleServeur));
  ASSERT_NE(salle, 0u);
  const uint32_t salles[] = {salle};
  personnels->AssocierLesSalles(n, salles);
  EXPECT_EQ(Client().XiRelationLogisticienSalle()->GetSallesDeLogisticien(n), std::vector<uint32_t>{salle});
}

}  // namespace kc::essai_personnel_bouclage
