// The initial articles of the marking references' tables, made through the
// real calendar, period, decision and weighting services on a new base's
// root with real transactions: the four kinds of assessment in order, the
// two decisions, the thirteen weightings with 60/60 as the unit weighting,
// the example calendars; under the no-new-articles flag, the four kinds
// alone and no unit weighting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "model/Devoirs.h"
#include "model/MatieresPonderations.h"
#include "model/PeriodesNotation.h"
#include "model/ServicesNotation.h"
#include "netbase/tables/NetTableKC_Decision.h"
#include "netbase/tables/NetTableKC_GenreNotation.h"
#include "netbase/tables/NetTableKC_PeriodeNotation.h"
#include "netbase/tables/NetTableKC_Ponderation.h"
#include "services/ServiceCalendrierNotation.h"
#include "services/ServiceDecision.h"
#include "services/ServicePeriodeNotation.h"
#include "services/ServicePonderation.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_articles_initiaux_notation {

// Runs the managers of four tables together on one root and checks what each leaves there. SetUp
// creates the services before declaring the managers, and TearDown unties the list of services
// before the base class ends. The helpers turn rows into strings in table order, so a single
// comparison covers content, order and count. The tests then vary the starting rows and the flag.
class ArticlesInitiauxNotation : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Service<TServiceCalendrierNotation>();
    Service<TServicePeriodeNotation>();
    Service<TServiceDecision>();
    Service<TServicePonderation>();
    // The managers the descriptors register, on the root.
    Racine->DeclarerGestionnaireArticlesInitiaux<TXiGenreNotation>(
        Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxGenreNotation>(Racine.get())));
    Racine->DeclarerGestionnaireArticlesInitiaux<TXiDecision>(
        Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxDecision>(Racine.get())));
    Racine->DeclarerGestionnaireArticlesInitiaux<TXiPonderation>(
        Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxPonderation>(Racine.get())));
    Racine->DeclarerGestionnaireArticlesInitiaux<TXiPeriodeNotation>(
        Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxPeriodeNotation>(Racine.get())));
  }
  void TearDown() override {
    // Untied while Liste and the root both exist, before the base class takes them down.
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  // Joins label, abbreviation and colour with bars, so one mismatch prints the whole row.
  std::vector<std::string> Genres() {
    std::vector<std::string> v;
    TXiGenreNotation* t = Racine->XiGenreNotation();
    for (uint32_t n : t->Numeros()) {
      const TypeGenreNotation* g = t->Donnees(n);
      v.push_back(g->Libelle + "|" + g->Abreviation + "|" + std::to_string(g->Couleur));
    }
    return v;
  }
  std::vector<std::string> Decisions() {
    std::vector<std::string> v;
    for (uint32_t n : Racine->XiDecision()->Numeros()) v.push_back(Racine->XiDecision()->Donnees(n)->Libelle);
    return v;
  }
  // Fractions are written as stored, without reduction: 30/60 stays "30/60", so a change of
  // denominator shows even when the ratio is the same.
  std::vector<std::string> Ponderations() {
    std::vector<std::string> v;
    for (uint32_t n : Racine->XiPonderation()->Numeros()) {
      const TypePonderation* p = Racine->XiPonderation()->Donnees(n);
      v.push_back(std::to_string(p->Numerateur) + "/" + std::to_string(p->Denominateur));
    }
    return v;
  }
};

// Colours appear in decimal because to_string writes them so: 16744448 is 0xFF8000, 8453888 is
// 0x80FF00, 16711808 is 0xFF0080 and 255 is 0x0000FF.
const std::vector<std::string> kQuatreGenres = {"Contrôle continu|CC|16744448", "Partiel|PT|8453888",
                                                "Projet|PJ|16711808", "Stage|ST|255"};

TEST_F(ArticlesInitiauxNotation, NewBase) {
  // With nullptr in place of a typeid, one call covers the four declared tables.
  Racine->CreerArticlesInitiaux(nullptr, false);
  EXPECT_EQ(Genres(), kQuatreGenres);
  EXPECT_EQ(Decisions(), (std::vector<std::string>{"Année validée", "Semestre validé"}));
  // 60/60 comes first, out of numerical order; the other twelve then rise from 0/60 to 120/60.
  EXPECT_EQ(Ponderations(), (std::vector<std::string>{"60/60", "0/60", "15/60", "20/60", "30/60", "40/60", "45/60",
                                                      "75/60", "80/60", "90/60", "100/60", "105/60", "120/60"}));
  TXiPonderation* ponderations = Racine->XiPonderation();
  // Zero means that no unit weighting is set, so this must stop the test before the number is used
  // to read a row.
  ASSERT_NE(ponderations->GetPonderationInitiale(), 0u);
  EXPECT_EQ(ponderations->Donnees(ponderations->GetPonderationInitiale())->Numerateur, 60);
  EXPECT_EQ(ponderations->Donnees(ponderations->GetPonderationInitiale())->Denominateur, 60);
  // The calendar service's examples: five calendars with their periods.
  TXiCalendrierNotation* calendriers = Racine->XiCalendrierNotation();
  EXPECT_EQ(calendriers->GetNbArticles(), 5u);
  // The label comes from the program's resource strings, and the loop accepts it at any position,
  // so the order of the calendars is left free.
  bool semestriel = false;
  for (uint32_t n : calendriers->Numeros())
    semestriel = semestriel || calendriers->Donnees(n)->Libelle == rs::CalendrierNotation_RS_Semestriel1();
  EXPECT_TRUE(semestriel);
  // More than five periods for five calendars: a single period apiece would fail.
  EXPECT_GT(Racine->XiPeriodeNotation()->GetNbArticles(), 5u);
  // A second pass over a base that has them creates nothing more.
  Racine->CreerArticlesInitiaux(nullptr, false);
  EXPECT_EQ(Genres().size(), 4u);
  EXPECT_EQ(Decisions().size(), 2u);
  EXPECT_EQ(Ponderations().size(), 13u);
  EXPECT_EQ(calendriers->GetNbArticles(), 5u);
}

// A single row is enough to hold back the four defaults, whatever its label. "Oral" is not one of
// them, yet the table stays at one row and does not grow to five.
TEST_F(ArticlesInitiauxNotation, BaseHoldingOneKindGetsNoOther) {
  TypeGenreNotation oral{0, "Oral", "OR", 0};
  Racine->XiGenreNotation()->Creer(oral);
  Racine->CreerArticlesInitiaux(nullptr, false);
  EXPECT_EQ(Genres(), (std::vector<std::string>{"Oral|OR|0"}));
}

// The flag does not act alike on the tables: the kinds of assessment are still made, while
// decisions, weightings and calendars stay empty.
TEST_F(ArticlesInitiauxNotation, NoNewArticlesFlag) {
  Racine->CreerArticlesInitiaux(nullptr, true);
  EXPECT_EQ(Genres(), kQuatreGenres);
  EXPECT_TRUE(Decisions().empty());
  EXPECT_TRUE(Ponderations().empty());
  // With no weighting made, there is none to serve as the unit, so the number stays 0.
  EXPECT_EQ(Racine->XiPonderation()->GetPonderationInitiale(), 0u);
  EXPECT_EQ(Racine->XiCalendrierNotation()->GetNbArticles(), 0u);
}

}  // namespace kc::essai_articles_initiaux_notation
