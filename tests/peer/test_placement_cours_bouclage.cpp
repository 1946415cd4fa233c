// A course placed and then locked by a client through the loopback data
// server: each call names the course as an ident, runs on the peer's base,
// and returns only after its commands reached the client's copy, which
// shows the course placed, then locked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "model/services/Cours_idl.h"
#include "tests/model/DomainesEssai.h"
#include "tests/peer/CoursBouclageEssai.h"

namespace kc::essai_placement_cours_bouclage {

using kc::essai::Echec;

// One course to place on weeks 1 to 10, on the peer's base.
class PlacementCoursBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  void SetUp() override {
    Demarrer("placement-cours-" + std::to_string(++numero) + "/", 1, [this](TypeCours& c, int) {
      c.DomaineCours = c.DomainePotentiel = essai_domaines::Intervalle(1, 10);
      c.NombreSemaines = 10;
      c.Etat = TypeEtatCours::APoser;
      c.Place = Serveur().ParametresTemps()->GetPlacesParSemaine();
      c.Duree = 1;
    });
  }
  TypeCours Client(uint32_t ident) {
    TypeCours c;
    copie.Xi->XiCours()->LireArticleExistant(CoursClient(ident), c);
    return c;
  }
  static inline int numero = 0;
};

TEST_F(PlacementCoursBouclage, PlacedThenLockedOnTheClientsCopyWhenEachCallReturns) {
  const uint32_t ident = IdentsCours[0];
  ASSERT_NE(CoursClient(ident), 0u);
  ASSERT_EQ(Client(ident).Etat, TypeEtatCours::APoser);
  const int32_t place = 5;
  ASSERT_LT(place, Serveur().ParametresTemps()->GetPlacesParSemaine());

  uint32_t dest = 0, hors = 0;
  EXPECT_EQ(Echec([&] {
              cours->ModifierPlace(CoursClient(ident), dest, hors, place, TypeEtatCours::Pose,
                                   essai_domaines::Intervalle(1, 10), false, false, false, true, DomainePlein,
                                   DomaineVide, false);
            }),
            "");
  EXPECT_EQ(dest, CoursClient(ident));
  EXPECT_EQ(hors, 0u);
  TypeCours c = Client(ident);
  EXPECT_EQ(c.Etat, TypeEtatCours::Pose);
  EXPECT_EQ(c.Place, place);
  EXPECT_EQ(c.DomaineCours, essai_domaines::Intervalle(1, 10));

  Intf<IResultat> r;
  EXPECT_EQ(Echec([&] { r = cours->VerrouillerTableau(std::vector<uint32_t>{CoursClient(ident)},
                                                      OOT_ContinuerSiErreur); }),
            "");
  EXPECT_FALSE(r && r->EstErreur()) << (r ? r->GetMessage() : "");
  c = Client(ident);
  EXPECT_EQ(c.Etat, TypeEtatCours::Impose);
  EXPECT_EQ(c.Place, place);
}

}  // namespace kc::essai_placement_cours_bouclage
