// A room-eligibility test run on the loopback data server's base inside a
// real transaction: the local course it builds and removes goes through the
// tables directly, so the transaction gathers no command for it, while a
// stored change made in the same transaction does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/Cours.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "netbase/NetBase.h"
#include "services/SupCoursLocal.h"
#include "tests/model/DomainesEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"
#include "tests/placement/RacineEssai.h"

namespace kc::essai_cours_locaux_bouclage {

using kc::essai::TDonneesConnectees;
using essai_domaines::Intervalle;

class CoursLocauxBouclage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(d.Demarrer("cours-locaux-" + std::to_string(++numero) + "/"));
    d.donnees->DevenirServeurDeDonnees();
  }
  void TearDown() override { d.Arreter(); }
  TBaseXiKC& Serveur() { return *d.donnees->Base().BaseXiKC(); }
  static size_t Commandes(ITransactionBase& t) {
    return static_cast<TNetTransaction*>(Intf<ITransactionBase>(&t).Query<ITransactionNetBase>().get())
        ->Commandes()
        .size();
  }

  TDonneesConnectees d;
  static inline int numero = 0;
};

TEST_F(CoursLocauxBouclage, UneEligibiliteDansUneTransactionNAjouteAucuneCommande) {
  TBaseXiKC& s = Serveur();
  essai_placement::TypeReferencesCours refs;
  TypeMatiere m;
  s.XiMatiere()->InitialiserArticle(m);
  m.CodeMatiere = "LOCAL";
  refs.Matiere = s.XiMatiere()->Creer(m);
  refs.Ponderation = s.XiPonderation()->GetPonderationInitiale();
  TypeTypologieCours ty;
  s.XiTypologieCours()->InitialiserArticle(ty);
  ty.Nom = "Locaux";
  refs.Typologie = s.XiTypologieCours()->Creer(ty);
  TypeRessource r;
  s.XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
  r.Nom = "Salle locale";
  const uint32_t salle = s.XiRessource()->Creer(r);
  // A course holding the room at places 4 and 5 on weeks 2 to 4.
  TypeCours c;
  s.XiCours()->InitialiserArticle(c);
  essai_placement::NommerReferencesCours(refs, c);
  c.ParenteCours = TypeParenteCours::CoursSimple;
  c.Etat = TypeEtatCours::Pose;
  c.Place = 4;
  c.Duree = 2;
  c.DomaineCours = c.DomainePotentiel = Intervalle(2, 4);
  c.NombreSemaines = 3;
  const uint32_t occupant = s.XiCours()->Creer(c);
  essai_placement::CreerRelationCours(s, occupant, salle, Intervalle(2, 4), 1);
  const uint32_t nbCours = s.XiCours()->GetNbArticles(), nbRelations = s.XiRelationCours()->GetNbArticles();

  Intf<ITransactionBase> t = s.CreerTransaction(false);
  ASSERT_TRUE(t);
  ASSERT_FALSE(t->EstSimulation());
  const TypeDroitsDemandeReservation droits{true, false};
  EXPECT_FALSE(SalleEligible(s, 0, Intervalle(1, 10), salle, 5, 2, droits));
  EXPECT_FALSE(SalleEligible(s, occupant, Intervalle(1, 10), salle, 0, 0, droits));
  EXPECT_TRUE(SalleEligible(s, 0, Intervalle(1, 10), salle, 8, 2, droits));
  EXPECT_EQ(Commandes(*t), 0u);
  EXPECT_EQ(s.XiCours()->GetNbArticles(), nbCours);
  EXPECT_EQ(s.XiRelationCours()->GetNbArticles(), nbRelations);
  // A stored change in the same transaction does gather its command.
  essai_placement::CreerRelationCours(s, occupant, salle, Intervalle(6, 7), 2);
  EXPECT_EQ(Commandes(*t), 1u);
  t->Rollback();
  EXPECT_EQ(s.XiRelationCours()->GetNbArticles(), nbRelations);
}

}  // namespace kc::essai_cours_locaux_bouclage
