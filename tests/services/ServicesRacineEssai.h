#pragma once
// A new base's root with real transactions and a local proxy list, for the
// tests of the services of services/.

#include <gtest/gtest.h>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "placement/InitialisationPlacement.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace kc::essai_services {

class RacineDesServices : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Racine = essai_placement::NouvelleRacine();
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(Racine.get()));
    TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
  }
  void TearDown() override {
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  }
  // A service of class S on the root; registered in the list when it has an
  // interface, kept by the fixture in any case.
  template <class S>
  S* Service() {
    S* s = Nouveau<S>(&Liste, nullptr, Racine.get());
    Gardes.emplace_back(s->AsIInterface());
    return s;
  }
  bool TransactionOuverte() {
    Intf<ITransactionBase> t;
    Transactions->GetTransactionCourante(t);
    return t != nullptr;
  }

  TPossede<TBaseXiKC> Racine;
  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
};

}  // namespace kc::essai_services
