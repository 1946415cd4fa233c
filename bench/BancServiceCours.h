#pragma once
// A new root of the placement tests with the test transactions and a course
// service on it: the base of the course service's benchmarks.
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "placement/InitialisationPlacement.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace kc::bench {

struct TBancServiceCours {
  TBancServiceCours() {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Racine = essai_placement::NouvelleRacine();
    Transactions = Intf<::essai::TBaseTransEssai>(Nouveau<::essai::TBaseTransEssai>(Racine.get()));
    TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
    // The placement reaches the course service (splits, compaction) through
    // the base's list of services, as on a real root.
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Service = Nouveau<TServiceCours>(&Liste, nullptr, Racine.get());
    Garde = Intf<IInterface>(Service->AsIInterface());
  }
  ~TBancServiceCours() {
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    Liste.Vider();
    Garde = nullptr;
    TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  }
  TBancServiceCours(const TBancServiceCours&) = delete;
  TBancServiceCours& operator=(const TBancServiceCours&) = delete;

  TPossede<TBaseXiKC> Racine;
  Intf<::essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  TServiceCours* Service = nullptr;
  Intf<IInterface> Garde;
};

}  // namespace kc::bench
