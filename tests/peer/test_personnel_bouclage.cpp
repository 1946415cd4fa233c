// Staff changed by a client through the loopback data server: the staff
// service and the authentication service run on the peer's base, and the
// new staff member and his login record reach the client's copy before the
// call returns; so do an usher's rooms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Authentifiants.h"
#include "model/Personnels.h"
#include "model/Ressources.h"
#include "model/services/Personnel_idl.h"
#include "tests/peer/CoursBouclageEssai.h"

namespace kc::essai_personnel_bouclage {

// The peer's base holds one room and no course.
class PersonnelBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  void CompleterBaseServeur(TBaseXiKC& s) override {
    TypeRessource r;
    s.XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
    r.Nom = "Amphi A";
    SalleServeur = s.XiRessource()->Creer(r);
  }
  void TearDown() override {
    personnels = nullptr;
    CoursBouclage::TearDown();
  }
  TBaseXiKC& Client() { return *copie.Xi; }

  uint32_t SalleServeur = 0;
  Intf<IServicePersonnel> personnels;
};

TEST_F(PersonnelBouclage, CreationDiffuseeAvantLaReponse) {
  Demarrer("PersonnelCreation", 0, [](TypeCours&, int) {});
  personnels = base->GetService<IServicePersonnel>();
  ASSERT_TRUE(personnels);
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
  const uint32_t salle = Client().XiRessource()->NumeroDeIdent(Serveur().XiRessource()->IdentDeNumero(SalleServeur));
  ASSERT_NE(salle, 0u);
  const uint32_t salles[] = {salle};
  personnels->AssocierLesSalles(n, salles);
  EXPECT_EQ(Client().XiRelationLogisticienSalle()->GetSallesDeLogisticien(n), std::vector<uint32_t>{salle});
}

}  // namespace kc::essai_personnel_bouclage
