// Courses deleted by a client through the loopback data server, for the
// supervisor of a users base registered in the process: forcing the rights
// from the client does not stand in for the right to delete courses; with
// that right the course goes on the peer's base and from the client's copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/Cours.h"
#include "model/services/Cours_idl.h"
#include "placement/ResultatOperationTableau.h"
#include "tests/model/DomainesEssai.h"
#include "tests/peer/CoursBouclageEssai.h"
#include "tests/peer/SuperviseurConnecteEssai.h"

namespace kc::essai_suppression_cours_bouclage {

using kc::essai::Echec;

// Two courses placed on weeks 1 to 10 on the peer's base; the supervisor
// of a users base connected, with the administration group's rights, which
// the test narrows.
class SuppressionCoursBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  void SetUp() override {
    Demarrer("suppression-cours-" + std::to_string(++numero) + "/", 2, [](TypeCours& c, int i) {
      c.DomaineCours = c.DomainePotentiel = essai_domaines::Intervalle(1, 10);
      c.NombreSemaines = 10;
      c.Etat = TypeEtatCours::Pose;
      c.Place = 2 + 4 * i;
      c.Duree = 1;
    });
    if (HasFatalFailure()) return;
    Superviseur.Installer();
  }
  void TearDown() override {
    Superviseur.Desinstaller();
    CoursBouclage::TearDown();
  }

  essai_superviseur::TSuperviseurConnecte Superviseur;
  static inline int numero = 0;
};

TEST_F(SuppressionCoursBouclage, ForcerLesDroitsDuClientNeRemplacePasLeDroitDeSupprimer) {
  const uint32_t ident = IdentsCours[0];
  ASSERT_NE(CoursClient(ident), 0u);
  ASSERT_NE(CoursServeur(ident), 0u);
  const std::vector<uint32_t> tableau{CoursClient(ident)};

  Superviseur.Retirer({DU_SupprimerCours});
  ASSERT_FALSE(PeutSupprimerCours());
  ASSERT_TRUE(PeutModifierCours());
  Intf<IResultat> r;
  EXPECT_EQ(Echec([&] {
              r = cours->SupprimerTableau(tableau, DomainePlein, true, true, false, 0, OOT_ContinuerSiErreur);
            }),
            "");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  Intf<IResultatOperationTableau> t = r.Query<IResultatOperationTableau>();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), tableau);
  EXPECT_NE(CoursServeur(ident), 0u);
  EXPECT_NE(CoursClient(ident), 0u);

  // With the right, the course goes on both sides by the time the call
  // returns; the other course stays.
  Superviseur.Retirer({});
  ASSERT_TRUE(PeutSupprimerCours());
  EXPECT_EQ(Echec([&] {
              r = cours->SupprimerTableau(tableau, DomainePlein, false, true, false, 0, OOT_ContinuerSiErreur);
            }),
            "");
  EXPECT_FALSE(r && r->EstErreur()) << (r ? r->GetMessage() : "");
  EXPECT_EQ(CoursServeur(ident), 0u);
  EXPECT_EQ(CoursClient(ident), 0u);
  EXPECT_NE(CoursServeur(IdentsCours[1]), 0u);
  EXPECT_NE(CoursClient(IdentsCours[1]), 0u);
}

}  // namespace kc::essai_suppression_cours_bouclage
