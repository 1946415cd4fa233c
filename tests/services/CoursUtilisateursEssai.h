#pragma once
// A course service of class S on a root with a users base (the connected
// user and another user's copy, tests/placement/UtilisateursEssai.h), real
// transactions, a course-operation journal and the references a course
// record needs: the common ground of the fixtures of the course operations.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "placement/InitialisationPlacement.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/UtilisateursEssai.h"
#include "tests/services/JournalCoursEssai.h"

namespace kc::essai_services {

template <class S>
class TCoursSurRacineUtilisateurs {
 public:
  TBaseXiKC* Racine() { return Monde->Racine.get(); }

  // The fixture's SetUp and TearDown call them.
  void Monter() {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Monde = std::make_unique<essai_utilisateurs::TRacineAvecUtilisateurs>();
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(Racine()));
    TSetupBaseXi::SetBaseTrans(*Racine(), Transactions.get());
    Service = Nouveau<S>(&Liste, nullptr, Racine());
    Garde = Intf<IInterface>(Service->AsIInterface());
    TBaseXiKC* racine = Racine();
    racine->AjouterObjetParClasse<TJournalisationOperationCours>(
        std::unique_ptr<TJournalisationOperationCours>(new TJournalCoursEssai(&Journal)));
    Refs = essai_placement::CreerReferencesCours(*racine);
  }
  void Demonter() {
    Liste.Vider();
    Garde = nullptr;
    TSetupBaseXi::SetBaseTrans(*Racine(), nullptr);
  }

  std::unique_ptr<essai_utilisateurs::TRacineAvecUtilisateurs> Monde;
  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  S* Service = nullptr;
  Intf<IInterface> Garde;
  // (kind, course) of each entry of the journal.
  std::vector<std::pair<int32_t, uint32_t>> Journal;
  essai_placement::TypeReferencesCours Refs;
};

}  // namespace kc::essai_services
