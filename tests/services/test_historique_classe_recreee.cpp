// A class created under the identity of a history promotion takes that
// promotion's history back through the real history services (the
// resource service's fixture, its history recorders replaced): the
// student relations, period relations and modules now name the new class
// as a current promotion, and the history promotion is gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/HistoriqueNotes.h"
#include "services/ServicesHistoriqueModules.h"
#include "services/ServicesHistoriqueNotation.h"
#include "tests/services/RessourcesEssai.h"

namespace kc::essai_historique_classe_recreee {

using G = TypeGenreRessource;

class HistoriqueClasseRecreee : public essai_services::Ressources {
 protected:
  void SetUp() override {
    Ressources::SetUp();
    // The real services replace the fixture's recorders of the same
    // interfaces in the root's list.
    Service<TServiceMoyenneHistorique>();
    Service<TServicePeriodeNotationHistorique>();
    Service<TServiceServiceNotationHistorique>();
    Service<TServiceModuleNotationHistorique>();
    Service<TServiceRessourceHistorique>();
    Service<TServiceRelationHistoriqueRessourceEleve>();
    Service<TServiceRelationHistoriqueRessourcePeriodeNotation>();
  }
};

TEST_F(HistoriqueClasseRecreee, LaClasseReprendLHistoriqueDeSaPromotion) {
  auto historiques = Liste.GetService<IServiceRessourceHistorique>();
  uint32_t promo = 0, autre = 0;
  historiques->Creer(G::Classe, "M1", "", "CM1", false, false, 0, promo);
  historiques->Creer(G::Classe, "M2", "", "CM1", false, false, 0, autre);  // another identity
  ASSERT_NE(promo, 0u);
  TypeEleveHistorique e;
  Racine->XiEleveHistorique()->InitialiserArticle(e);
  e.Nom = "Martin";
  const uint32_t eleve = Racine->XiEleveHistorique()->Creer(e);
  uint32_t relation = 0, relationAutre = 0;
  auto relations = Liste.GetService<IServiceRelationHistoriqueRessourceEleve>();
  relations->Creer(2020, promo, TGH::TH_PromoHistorique, eleve, TGH::TH_EleveHistorique, relation);
  relations->Creer(2020, autre, TGH::TH_PromoHistorique, eleve, TGH::TH_EleveHistorique, relationAutre);
  uint32_t periode = 0;
  Liste.GetService<IServicePeriodeNotationHistorique>()->Creer(2020, "S1", TDateTime(43700.0), 0, periode);
  uint32_t relationPeriode = 0;
  Liste.GetService<IServiceRelationHistoriqueRessourcePeriodeNotation>()->Creer(
      promo, TGH::TH_PromoHistorique, periode, 0x0100, TypeArrondi::PasDArrondi, relationPeriode);
  uint32_t module = 0;
  Liste.GetService<IServiceModuleNotationHistorique>()->Creer(2020, "UE1", promo, TGH::TH_PromoHistorique, 0x0100, 0, 6,
                                                              0x0A00, module);
  ASSERT_NE(relation, 0u);
  ASSERT_NE(relationPeriode, 0u);
  ASSERT_NE(module, 0u);

  uint32_t c = 0;
  S->CreerRessource(G::Classe, "CM1", "M1", "", 0, 0, false, 0, 0, false, c);
  ASSERT_NE(c, 0u);
  // None of the history services is a recorder any more.
  EXPECT_EQ(Journal, std::vector<std::string>{"Partition.Creer"});
  const TypeRelationHistoriqueRessourceEleve& r = *Racine->XiRelationHistoriqueRessourceEleve()->Donnees(relation);
  EXPECT_EQ(r.NumeroRessource, c);
  EXPECT_EQ(r.GenreRessourceHistorique, TGH::TH_Promo);
  EXPECT_EQ(r.NumeroEleve, eleve);
  const TypeRelationHistoriqueRessourcePeriodeNotation& p =
      *Racine->XiRelationHistoriqueRessourcePeriodeNotation()->Donnees(relationPeriode);
  EXPECT_EQ(p.NumeroRessource, c);
  EXPECT_EQ(p.GenreRessourceHistorique, TGH::TH_Promo);
  const TypeModuleNotationHistorique& m = *Racine->XiModuleNotationHistorique()->Donnees(module);
  EXPECT_EQ(m.NumeroRessource, c);
  EXPECT_EQ(m.GenreRessourceHistorique, TGH::TH_Promo);
  // The history promotion went, and nothing its history named with it.
  EXPECT_FALSE(Racine->XiRessourceHistorique()->ArticleExiste(promo));
  EXPECT_TRUE(Racine->XiPeriodeNotationHistorique()->ArticleExiste(periode));
  EXPECT_TRUE(Racine->XiEleveHistorique()->ArticleExiste(eleve));
  // The other identity keeps its own.
  EXPECT_TRUE(Racine->XiRessourceHistorique()->ArticleExiste(autre));
  EXPECT_EQ(Racine->XiRelationHistoriqueRessourceEleve()->Donnees(relationAutre)->NumeroRessource, autre);
  EXPECT_FALSE(TransactionOuverte());
}

}  // namespace kc::essai_historique_classe_recreee
