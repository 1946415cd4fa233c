#pragma once
// One business service of class S (interface I) on the model's test base
// (tests/model/BaseEssai.h) with real transactions: `Svc` is the interface
// as the list of proxies gives it.

#include <gtest/gtest.h>

#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"

namespace kc::essai_services {

template <class S, class I>
class ServiceSurBaseEssai : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    S* s = Nouveau<S>(&Liste, nullptr, racine.get());
    Gardes.emplace_back(s->AsIInterface());
    Svc = Liste.GetService<I>();
  }
  void TearDown() override {
    Svc = nullptr;
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }
  bool TransactionOuverte() {
    Intf<ITransactionBase> t;
    Transactions->GetTransactionCourante(t);
    return t != nullptr;
  }
  // The array result, null for none.
  static Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t;
    if (r) Supports(r, t);
    return t;
  }

  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  Intf<I> Svc;
};

}  // namespace kc::essai_services
