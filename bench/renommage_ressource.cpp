// Renaming a class that holds 1,000 relations with other resources through
// the resource service (ModifierNom: checks, uniqueness, the record, the
// copies of the name in every relation, in one transaction), beside a plain
// anchor: the same 1,000 relation records rewritten directly in the table.
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/Partitions.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "services/ServiceRessource.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace {

using namespace kc;

constexpr int kRelations = 1000;

struct TBase {
  TPossede<TBaseXiKC> Racine = essai_placement::NouvelleRacine();
  Intf<essai::TBaseTransEssai> Transactions{Nouveau<essai::TBaseTransEssai>(Racine.get())};
  TListeProxiesServicesInvocables Liste;
  TServiceRessource* Service = nullptr;
  Intf<IInterface> Garde;
  uint32_t Classe = 0;

  TBase() {
    TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
    Service = Nouveau<TServiceRessource>(&Liste, nullptr, Racine.get());
    Garde = Service->AsIInterface();
    Classe = Ressource(TypeGenreRessource::Classe, "Classe");
    Service->CreerRelationPropre(Classe);
    // The class in 999 groups, each a relation naming it.
    for (int i = 1; i < kRelations; ++i)
      Service->LierRessources(Ressource(TypeGenreRessource::Groupe, "G" + std::to_string(i)), Classe);
  }
  ~TBase() {
    Liste.Vider();
    Garde = nullptr;
    TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  }
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
};

void BM_ModifierNom(benchmark::State& state) {
  TBase b;
  int i = 0;
  for (auto _ : state) b.Service->ModifierNom(b.Classe, "Classe " + std::to_string(++i));
  state.counters["relations"] = static_cast<double>(b.Racine->RequetesRessources()->GetRelationsDeRessource(b.Classe).size());
}
BENCHMARK(BM_ModifierNom)->Unit(benchmark::kMillisecond);

void BM_RelationsReecrites(benchmark::State& state) {
  TBase b;
  TXiRelationRessources* relations = b.Racine->XiRelationRessources();
  const std::vector<uint32_t> liste = b.Racine->RequetesRessources()->GetRelationsDeRessource(b.Classe);
  int i = 0;
  for (auto _ : state) {
    const std::string nom = "Classe " + std::to_string(++i);
    for (uint32_t n : liste) {
      TypeRelationRessources r = *relations->Donnees(n);
      if (r.NumeroRessource1 == b.Classe) r.NomRessource1 = nom;
      if (r.NumeroRessource2 == b.Classe) r.NomRessource2 = nom;
      relations->Modifier(n, r);
    }
  }
  state.counters["relations"] = static_cast<double>(liste.size());
}
BENCHMARK(BM_RelationsReecrites)->Unit(benchmark::kMillisecond);

}  // namespace

KC_BENCHMARK_MAIN_AVEC_RATIOS({{"BM_ModifierNom", "BM_RelationsReecrites"}})
