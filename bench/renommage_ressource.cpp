// Renaming a class that holds 1,000 relations with other resources through
// the resource service (ModifierNom: checks, uniqueness, the record, the
// copies of the name in every relation, in one transaction), beside a plain
// anchor: the class's record and the same 1,000 relation records rewritten
// directly in the tables. Both sides must leave the class and every relation
// naming it with the last name given.
#include <string>
#include <tuple>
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
namespace banc_renommage_ressource {

using namespace kc;

constexpr int kRelations = 1000;

struct TBase {
  TPossede<TBaseXiKC> Racine = essai_placement::NouvelleRacine();
  Intf<::essai::TBaseTransEssai> Transactions{Nouveau<::essai::TBaseTransEssai>(Racine.get())};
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
  // The class holds `nom`; the relations naming the class with it, out of
  // those of the class.
  std::tuple<bool, size_t, size_t> Bilan(const std::string& nom) {
    const std::vector<uint32_t> liste = Racine->RequetesRessources()->GetRelationsDeRessource(Classe);
    size_t aJour = 0;
    for (uint32_t n : liste) {
      const TypeRelationRessources* r = Racine->XiRelationRessources()->Donnees(n);
      aJour += (r->NumeroRessource1 != Classe || r->NomRessource1 == nom) &&
               (r->NumeroRessource2 != Classe || r->NomRessource2 == nom);
    }
    return {Racine->XiRessource()->Donnees(Classe)->Nom == nom, aJour, liste.size()};
  }
};

std::string Nom(int64_t i) { return "Classe " + std::to_string(i); }

void BM_ModifierNom(benchmark::State& state) {
  TBase b;
  int i = 0;
  for (auto _ : state) b.Service->ModifierNom(b.Classe, Nom(++i));
  state.counters["relations"] = static_cast<double>(b.Racine->RequetesRessources()->GetRelationsDeRessource(b.Classe).size());
  bench::VerifierResultat(state, "renommage", b.Bilan(Nom(state.iterations())));
}
BENCHMARK(BM_ModifierNom)->Unit(benchmark::kMillisecond);

void BM_RelationsReecrites(benchmark::State& state) {
  TBase b;
  TXiRelationRessources* relations = b.Racine->XiRelationRessources();
  const std::vector<uint32_t> liste = b.Racine->RequetesRessources()->GetRelationsDeRessource(b.Classe);
  int i = 0;
  for (auto _ : state) {
    const std::string nom = Nom(++i);
    TypeRessource classe = *b.Racine->XiRessource()->Donnees(b.Classe);
    classe.Nom = nom;
    b.Racine->XiRessource()->Modifier(b.Classe, classe);
    for (uint32_t n : liste) {
      TypeRelationRessources r = *relations->Donnees(n);
      if (r.NumeroRessource1 == b.Classe) r.NomRessource1 = nom;
      if (r.NumeroRessource2 == b.Classe) r.NomRessource2 = nom;
      relations->Modifier(n, r);
    }
  }
  state.counters["relations"] = static_cast<double>(liste.size());
  bench::VerifierResultat(state, "renommage", b.Bilan(Nom(state.iterations())));
}
BENCHMARK(BM_RelationsReecrites)->Unit(benchmark::kMillisecond);

}  // namespace banc_renommage_ressource
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_ModifierNom", "BM_RelationsReecrites"}})
