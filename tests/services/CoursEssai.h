#pragma once
// The course service of class S (a test subclass of TServiceCours) on the
// model's test base with real transactions, the base's list of services
// holding it, and a journal that keeps each course operation journalled.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "placement/InitialisationPlacement.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/services/JournalCoursEssai.h"

namespace kc::essai_services {

template <class S>
class ServiceCoursSurBaseEssai : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    Service = Nouveau<S>(&Liste, nullptr, racine.get());
    Gardes.emplace_back(Service->AsIInterface());
    racine->AjouterObjetParClasse<TJournalisationOperationCours>(
        std::unique_ptr<TJournalisationOperationCours>(new TJournalCoursEssai(&Entrees)));
  }
  void TearDown() override {
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }

  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  S* Service = nullptr;
  // (kind, course) of each course operation journalled.
  std::vector<std::pair<int32_t, uint32_t>> Entrees;
};

}  // namespace kc::essai_services
