// The default benefits in kind of the internships, made through the real
// benefits service on a root with real transactions: only the labels the
// table lacks are created, whatever else it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Stages.h"
#include "netbase/tables/NetTableKC_Stage.h"
#include "services/ServicesListesReference.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_articles_initiaux_avantages {

// Runs the manager of initial articles for one table and compares the labels found there with
// those expected. SetUp builds the root, ties the list of services to it, creates the service,
// then declares the manager; TearDown unties the list first. Libelles and Ajouter reach the table
// directly, so the test prepares and reads rows without going through the service.
class ArticlesInitiauxAvantages : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Service<TServiceAvantageEnNature>();
    Racine->DeclarerGestionnaireArticlesInitiaux<TXiAvantageEnNature>(
        Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxAvantageEnNature>(Racine.get())));
  }
  void TearDown() override {
    // The root lets go of Liste before the base class takes the fixture down.
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }
  std::vector<std::string> Libelles() {
    std::vector<std::string> v;
    for (uint32_t n : Racine->XiAvantageEnNature()->Numeros()) v.push_back(Racine->XiAvantageEnNature()->Donnees(n)->Libelle);
    return v;
  }
  void Ajouter(const char* libelle) {
    TypeAvantageEnNature a{0, libelle};
    Racine->XiAvantageEnNature()->Creer(a);
  }
};

TEST_F(ArticlesInitiauxAvantages, OnlyTheMissingLabelsAreMade) {
  struct Cas {
    std::vector<const char*> avant;
    std::vector<std::string> apres;
  };
  const Cas cas[] = {
      {{}, {"Transport", "Tickets restaurant", "Hébergement"}},
      {{"Transport"}, {"Transport", "Tickets restaurant", "Hébergement"}},
      {{"Transport", "Tickets restaurant", "Hébergement"}, {"Transport", "Tickets restaurant", "Hébergement"}},
      {{"Crèche"}, {"Crèche", "Transport", "Tickets restaurant", "Hébergement"}},
  };
  for (const Cas& c : cas) {
    // The numbers are copied first because Supprimer changes the table that Numeros walks.
    std::vector<uint32_t> numeros;
    for (uint32_t n : Racine->XiAvantageEnNature()->Numeros()) numeros.push_back(n);
    for (uint32_t n : numeros) Racine->XiAvantageEnNature()->Supprimer(n);
    for (const char* l : c.avant) Ajouter(l);
    Racine->CreerArticlesInitiaux(nullptr, false);
    // The comparison is ordered: starting from "Crèche" alone, the three defaults must follow it,
    // which gives four labels.
    EXPECT_EQ(Libelles(), c.apres) << c.avant.size();
    EXPECT_FALSE(TransactionOuverte());
  }
}

}  // namespace kc::essai_articles_initiaux_avantages
