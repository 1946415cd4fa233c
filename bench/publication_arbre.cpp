// One run of the web-publication settings' manager on a complete, unchanged
// tree (every node of the default tree ensured, nothing to change, no
// service called), beside a plain anchor looking the same keys (parent
// ident, name, index) up in the table's unique index. Both give the article
// numbers of the whole tree. The manager's run is the cost of the tree at
// each opening of a base.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/Ratios.h"
#include "clientserver/InitialisationClientServeur.h"
#include "model/PublicationSurInternet.h"
#include "netbase/tables/NetTableKC_PublicationSurInternet.h"
#include "placement/InitialisationPlacement.h"
#include "services/ServicesPublication.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"

namespace {
namespace banc_publication_arbre {

using namespace kc;

struct TBanc : ::essai::TBaseEssai {
  TBanc() {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    Garde = Intf<IInterface>(Nouveau<TServicePublicationSurInternet>(&Liste, nullptr, racine.get())->AsIInterface());
    Gestionnaire = Intf<TGestionnaireArticlesInitiauxPublicationSurInternet>(
        Nouveau<TGestionnaireArticlesInitiauxPublicationSurInternet>(racine.get(), TypeVersion{14, 0, 0, 0}));
    // The tree made once.
    Gestionnaire->CreerArticlesObligatoires(false);
  }
  ~TBanc() {
    Gestionnaire = nullptr;
    Garde = nullptr;
    Liste.Vider();
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }
  std::vector<uint32_t> Attendus() const {
    return std::vector<uint32_t>(Gestionnaire->Attendus().begin(), Gestionnaire->Attendus().end());
  }

  Intf<::essai::TBaseTransEssai> Transactions{Nouveau<::essai::TBaseTransEssai>(racine.get())};
  TListeProxiesServicesInvocables Liste;
  Intf<IInterface> Garde;
  Intf<TGestionnaireArticlesInitiauxPublicationSurInternet> Gestionnaire;
};

void BM_GestionnaireArbreComplet(benchmark::State& state) {
  TBanc banc;
  const size_t articles = banc.racine->XiPublicationSurInternet()->GetNbArticles();
  for (auto _ : state) banc.Gestionnaire->CreerArticlesObligatoires(false);
  if (banc.racine->XiPublicationSurInternet()->GetNbArticles() != articles)
    state.SkipWithError("le gestionnaire a changé l'arbre");
  bench::VerifierResultat(state, "arbre", banc.Attendus());
}
BENCHMARK(BM_GestionnaireArbreComplet)->Unit(benchmark::kMillisecond);

void BM_RechercheIndex(benchmark::State& state) {
  TBanc banc;
  TXiPublicationSurInternet& t = *banc.racine->XiPublicationSurInternet();
  const std::vector<TNoeudPublicationParDefaut>& arbre = ArbrePublicationParDefaut();
  std::vector<uint32_t> idents(arbre.size()), numeros;
  TypePublicationSurInternet cle;
  for (auto _ : state) {
    numeros.clear();
    for (size_t i = 0; i < arbre.size(); ++i) {
      cle.IdentPere = arbre[i].Pere < 0 ? 0 : idents[static_cast<size_t>(arbre[i].Pere)];
      cle.Nom = arbre[i].Nom;
      cle.Indice = arbre[i].Indice;
      const uint32_t n = t.FIndexPereNomIndice->ChercherNumero(cle);
      idents[i] = n ? t.Donnees(n)->Ident : 0;
      if (n) numeros.push_back(n);
    }
    benchmark::DoNotOptimize(numeros.data());
  }
  std::sort(numeros.begin(), numeros.end());
  bench::VerifierResultat(state, "arbre", numeros);
}
BENCHMARK(BM_RechercheIndex)->Unit(benchmark::kMillisecond);

}  // namespace banc_publication_arbre
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_GestionnaireArbreComplet", "BM_RechercheIndex"}})
