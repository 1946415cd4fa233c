// Rooms deleted by a client through the loopback data server, on the demo
// base: a free room and a room group go from the client's copy and the
// server's base once the call returns, the group's rooms left as simple
// rooms; the room the demo's course holds is refused and stays, its course
// unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/services/Ressource_idl.h"
#include "peer/FixtureBouclage.h"
#include "tests/peer/CoursBouclageEssai.h"
#include "tests/peer/SuperviseurConnecteEssai.h"

namespace kc::essai_suppression_salles_bouclage {

using kc::essai::Chercher;
using kc::essai::Echec;

uint32_t SalleNommee(TBaseXiKC& b, const std::string& nom) {
  return Chercher(b.XiRessource(), [&](const TypeRessource& r) {
    return r.Genre == TypeGenreRessource::Salle && r.Nom == nom;
  });
}

// The demo base on the peer; the supervisor connected with every right of
// the administration group.
class SuppressionSallesBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  void SetUp() override {
    Demarrer("suppression-salles-" + std::to_string(++numero) + "/", 0, [](TypeCours&, int) {});
    if (HasFatalFailure()) return;
    Superviseur.Installer();
    Superviseur.Retirer({});
  }
  void TearDown() override {
    Superviseur.Desinstaller();
    CoursBouclage::TearDown();
  }
  TBaseXiKC& Client() { return *copie.Xi; }

  essai_superviseur::TSuperviseurConnecte Superviseur;
  static inline int numero = 0;
};

TEST_F(SuppressionSallesBouclage, AFreeRoomAndAGroupGoTheCoursesRoomStays) {
  Intf<IServiceRessource> ressources = base->GetService<IServiceRessource>();
  ASSERT_TRUE(ressources);
  const uint32_t libre = SalleNommee(Client(), "Salle 201");
  const uint32_t groupe = SalleNommee(Client(), "Amphithéâtres");
  const uint32_t membre = SalleNommee(Client(), "Amphi A");
  const uint32_t duCours = SalleNommee(Client(), TFixtureBouclage::kSalleCours);
  ASSERT_TRUE(libre && groupe && membre && duCours) << "the demo's rooms";
  ASSERT_EQ(Client().XiRelationCours()->GetRelationsDeRessource(duCours).size(), 1u);
  const uint32_t identLibre = Client().XiRessource()->IdentDeNumero(libre);
  const uint32_t identGroupe = Client().XiRessource()->IdentDeNumero(groupe);

  EXPECT_EQ(Echec([&] { ressources->Supprimer(libre); }), "");
  EXPECT_FALSE(Client().XiRessource()->ArticleExiste(libre));
  EXPECT_EQ(Serveur().XiRessource()->NumeroDeIdent(identLibre), 0u);

  const uint32_t tableau[] = {groupe};
  Intf<IResultat> r;
  EXPECT_EQ(Echec([&] { r = ressources->SupprimerTableau(tableau, OOT_AnnulerSiErreur); }), "");
  EXPECT_FALSE(Client().XiRessource()->ArticleExiste(groupe));
  EXPECT_EQ(Serveur().XiRessource()->NumeroDeIdent(identGroupe), 0u);
  ASSERT_TRUE(Client().XiRessource()->ArticleExiste(membre));
  // The member is in no group any more; its relation with itself stays.
  EXPECT_EQ(Chercher(Client().XiRelationRessources(),
                     [&](const TypeRelationRessources& x) {
                       return x.NumeroRessource2 == membre && x.NumeroRessource1 != membre &&
                              x.GenreRessource1 == TypeGenreRessource::Salle;
                     }),
            0u);
  EXPECT_NE(Client().XiRelationRessources()->ChercherRelationEntre(membre, membre), 0u);

  // The course's room: refused by the server, nothing changes.
  EXPECT_NE(Echec([&] { ressources->Supprimer(duCours); }), "");
  EXPECT_TRUE(Client().XiRessource()->ArticleExiste(duCours));
  EXPECT_EQ(Client().XiRelationCours()->GetRelationsDeRessource(duCours).size(), 1u);
  EXPECT_NE(SalleNommee(Serveur(), TFixtureBouclage::kSalleCours), 0u);
}

}  // namespace kc::essai_suppression_salles_bouclage
