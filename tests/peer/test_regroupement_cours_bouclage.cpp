// Courses gathered under a parent by a client through the loopback data
// server, for the supervisor of a users base registered in the process:
// without the right to change courses, or to create them where a parent is
// made, both regroupings are refused and nothing changes on either side;
// with the rights the family is on the peer's base and in the client's copy
// by the time the call returns.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/Cours.h"
#include "model/RelationsCours.h"
#include "model/services/Cours_idl.h"
#include "tests/model/DomainesEssai.h"
#include "tests/peer/CoursBouclageEssai.h"
#include "tests/peer/SuperviseurConnecteEssai.h"

namespace kc::essai_regroupement_cours_bouclage {

using kc::essai::Echec;

// Two courses on the peer's base, placed at different places on weeks 1 to
// 5 and 6 to 10; the supervisor connected with the administration group's
// rights, which the test narrows.
class RegroupementCoursBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  void SetUp() override {
    Demarrer("regroupement-cours-" + std::to_string(++numero) + "/", 2, [](TypeCours& c, int i) {
      c.DomaineCours = c.DomainePotentiel = essai_domaines::Intervalle(1 + 5 * i, 5 + 5 * i);
      c.NombreSemaines = 5;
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

  std::vector<uint32_t> TableauClient() { return {CoursClient(IdentsCours[0]), CoursClient(IdentsCours[1])}; }
  // The kinship of each course on each side.
  std::vector<TypeParenteCours> Parentes() {
    std::vector<TypeParenteCours> p;
    for (uint32_t ident : IdentsCours) {
      p.push_back(Serveur().XiCours()->Donnees(CoursServeur(ident))->ParenteCours);
      p.push_back(copie.Xi->XiCours()->Donnees(CoursClient(ident))->ParenteCours);
    }
    return p;
  }

  essai_superviseur::TSuperviseurConnecte Superviseur;
  static inline int numero = 0;
};

TEST_F(RegroupementCoursBouclage, SansLeursDroitsLesRegroupementsNeChangentRien) {
  const std::vector<TypeParenteCours> simples(4, TypeParenteCours::CoursSimple);
  ASSERT_EQ(Parentes(), simples);
  const size_t avant = Serveur().XiCours()->GetNumerosArticles().size();
  for (const auto droit : {DU_ModifierCours, DU_CreerCours}) {
    SCOPED_TRACE(droit == DU_ModifierCours ? "sans modifier" : "sans créer");
    Superviseur.Retirer({droit});
    ASSERT_EQ(PeutModifierCours(), droit != DU_ModifierCours);
    ASSERT_EQ(PeutCreerCours(), droit != DU_CreerCours);
    uint32_t rendu = 0;
    EXPECT_NE(Echec([&] { cours->RegrouperCoursSimpleDansCoursPere(TableauClient(), false, false, false, rendu); })
                  .find("Droits insuffisants"),
              std::string::npos);
    EXPECT_NE(Echec([&] { cours->RegrouperSimpleOuFilsDansPere(TableauClient(), rendu); }).find("Droits insuffisants"),
              std::string::npos);
    EXPECT_EQ(Parentes(), simples);
    EXPECT_EQ(Serveur().XiCours()->GetNumerosArticles().size(), avant);
  }
}

TEST_F(RegroupementCoursBouclage, AvecLesDroitsLaFamilleEstChezLeClientAuRetour) {
  Superviseur.Retirer({});
  uint32_t pere = 0;
  EXPECT_EQ(Echec([&] { cours->RegrouperSimpleOuFilsDansPere(TableauClient(), pere); }), "");
  const uint32_t identPere = IdentsCours[0];
  EXPECT_EQ(pere, CoursClient(identPere));
  EXPECT_EQ(Parentes(), (std::vector<TypeParenteCours>{TypeParenteCours::CoursPere, TypeParenteCours::CoursPere,
                                                      TypeParenteCours::CoursFils, TypeParenteCours::CoursFils}));
  // The parent's children: a copy of the first course and the second.
  const std::vector<uint32_t> serveur = Serveur().XiRelationParenteCours()->GetCoursFils(CoursServeur(identPere));
  const std::vector<uint32_t> client = copie.Xi->XiRelationParenteCours()->GetCoursFils(CoursClient(identPere));
  std::set<uint32_t> identsServeur, identsClient;
  for (uint32_t f : serveur) identsServeur.insert(Serveur().XiCours()->IdentDeNumero(f));
  for (uint32_t f : client) identsClient.insert(copie.Xi->XiCours()->IdentDeNumero(f));
  EXPECT_EQ(identsServeur.size(), 2u);
  EXPECT_TRUE(identsServeur.count(IdentsCours[1]));
  EXPECT_EQ(identsClient, identsServeur);
  EXPECT_EQ(copie.Xi->XiCours()->Donnees(CoursClient(identPere))->DomaineCours, essai_domaines::Intervalle(1, 10));
}

}  // namespace kc::essai_regroupement_cours_bouclage
