// 1,000 students entered into a TD through the student service's
// InsererTableauDansLaRessource (per student: the enrolment right, one
// transaction, the checks of the date and of an enrolment at that date, and
// the rule of links by students against his other TD of the same class,
// whose LiensSelonEleves is on, the two TD's placed courses compared),
// beside a plain anchor: the same 1,000 enrolment records written straight
// through the table in one transaction. Both leave the same enrolments.
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "bench/Ratios.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceEleve.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_inscriptions_eleves {

using namespace kc;
using G = TypeGenreRessource;

constexpr int kEleves = 1000;

// The service with the rights of an administrator.
class TElevesBanc : public TServiceEleve {
 public:
  using TServiceEleve::TServiceEleve;

 protected:
  bool PossedeDroit(TypeDroitPersonne) override { return true; }
  bool PossedeDroitInscription(TypeGenreRessource) override { return true; }
};

// A class with LiensSelonEleves on, its two TD with a few placed courses
// each (never at the same place), and 1,000 students, each in the second TD.
struct TBanc {
  TBanc() {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Racine = essai_placement::NouvelleRacine();
    Transactions = Intf<::essai::TBaseTransEssai>(Nouveau<::essai::TBaseTransEssai>(Racine.get()));
    TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Eleves = Nouveau<TElevesBanc>(&Liste, nullptr, Racine.get());
    Gardes.emplace_back(Eleves->AsIInterface());
    const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
    Classe = essai_placement::CreerRessource(*Racine, G::Classe, "1A", true);
    ModifierArticle(*Racine->XiRessource(), Classe, false, [](TypeRessource& r) { r.LiensSelonEleves = true; });
    TD1 = essai_placement::CreerPartieDeClasse(*Racine, G::TD, "TD1", Classe, true);
    TD2 = essai_placement::CreerPartieDeClasse(*Racine, G::TD, "TD2", Classe, true);
    int32_t ordre = 0;
    for (int32_t i = 0; i < 10; ++i)
      for (uint32_t td : {TD1, TD2}) {
        TypeCours c;
        Racine->XiCours()->InitialiserArticle(c);
        essai_placement::NommerReferencesCours(refs, c);
        c.DomainePotentiel = DomainePlein;
        c.DomaineCours = DomainePlein;
        c.Etat = TypeEtatCours::Pose;
        c.Place = 2 * i + (td == TD1 ? 0 : 1);
        c.Duree = 1;
        const uint32_t n = Racine->XiCours()->Creer(c);
        essai_placement::CreerRelationCours(*Racine, n, td, c.DomaineCours, ++ordre);
      }
    for (int i = 0; i < kEleves; ++i) {
      TypeEleve e;
      Racine->XiEleve()->InitialiserArticle(e);
      e.Nom = "Eleve" + std::to_string(i);
      NumerosEleves.push_back(Racine->XiEleve()->Creer(e));
      Inscrire(NumerosEleves.back(), TD2);
    }
  }
  ~TBanc() {
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  }
  TBanc(const TBanc&) = delete;
  TBanc& operator=(const TBanc&) = delete;

  void Inscrire(uint32_t eleve, uint32_t td) {
    TypeRelationRessourceEleve m;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(m);
    m.GenreRessource = G::TD;
    m.NumeroRessource = td;
    m.NumeroEleve = eleve;
    Racine->XiRelationRessourceEleve()->Creer(m);
  }
  void Vider() {
    TXiRelationRessourceEleve* membres = Racine->XiRelationRessourceEleve();
    Eleves->ExecuterEnTransaction([&] {
      for (uint32_t n : membres->GetNumerosArticles())
        if (membres->Donnees(n)->NumeroRessource == TD1) membres->SupprimerArticle(n);
    });
  }
  // The enrolments in the first TD, as (student, genre, entry, exit),
  // sorted.
  using TypeReleve = std::tuple<uint32_t, int, double, double>;
  std::vector<TypeReleve> Releve() {
    std::vector<TypeReleve> r;
    TXiRelationRessourceEleve* membres = Racine->XiRelationRessourceEleve();
    for (uint32_t n : membres->GetNumerosArticles()) {
      const TypeRelationRessourceEleve* m = membres->Donnees(n);
      if (m->NumeroRessource == TD1)
        r.emplace_back(m->NumeroEleve, static_cast<int>(m->GenreRessource), m->DateEntree.Valeur(),
                       m->DateSortie.Valeur());
    }
    std::sort(r.begin(), r.end());
    return r;
  }

  TPossede<TBaseXiKC> Racine;
  Intf<::essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  TServiceEleve* Eleves = nullptr;
  std::vector<Intf<IInterface>> Gardes;
  uint32_t Classe = 0, TD1 = 0, TD2 = 0;
  std::vector<uint32_t> NumerosEleves;
};

void BM_InsererTableauDansLaRessource(benchmark::State& state) {
  TBanc banc;
  bool echec = false;
  for (auto _ : state) {
    state.PauseTiming();
    banc.Vider();
    state.ResumeTiming();
    Intf<IResultat> r =
        banc.Eleves->InsererTableauDansLaRessource(banc.NumerosEleves, banc.TD1, TDateTime(), OOT_AnnulerSiErreur);
    echec = echec || (r && r->EstErreur());
  }
  bench::Verifier(state, !echec, "every student entered");
  bench::VerifierResultat(state, "inscriptions", banc.Releve());
}
BENCHMARK(BM_InsererTableauDansLaRessource)->Unit(benchmark::kMillisecond);

void BM_InscriptionsEleves_EnregistrementsDansLaTable(benchmark::State& state) {
  TBanc banc;
  for (auto _ : state) {
    state.PauseTiming();
    banc.Vider();
    state.ResumeTiming();
    banc.Eleves->ExecuterEnTransaction([&] {
      for (uint32_t e : banc.NumerosEleves) banc.Inscrire(e, banc.TD1);
    });
  }
  bench::VerifierResultat(state, "inscriptions", banc.Releve());
}
BENCHMARK(BM_InscriptionsEleves_EnregistrementsDansLaTable)->Unit(benchmark::kMillisecond);

}  // namespace banc_inscriptions_eleves
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_InsererTableauDansLaRessource", "BM_InscriptionsEleves_EnregistrementsDansLaTable"}})
