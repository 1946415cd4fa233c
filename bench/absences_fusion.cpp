// AjouterPeriode on a student holding 200 absences (ten places each, 26
// places apart, reasons alternating, 100 places a week), beside a plain
// anchor merging the same interval into a sorted vector of (start, end,
// reason). The period starts and ends inside absences of the other reason
// (both cut) and covers nineteen others (deleted), its own reason's grown
// over none. Each iteration starts from the same 200 absences: ours rolls
// its change back outside the timing (the pauses count against it), the
// anchor copies its vector inside it.
#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "bench/Ratios.h"
#include "clientserver/InitialisationClientServeur.h"
#include "placement/InitialisationPlacement.h"
#include "services/ServiceAbsenceEleve.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"

namespace {
namespace banc_absences_fusion {

using namespace kc;

constexpr int32_t kPlacesSemaine = 100;  // the fixture's grid
constexpr int32_t kAbsences = 200;
constexpr int32_t kPas = 26, kLongueur = 10;
constexpr int32_t kDebutPeriode = 91 * kPas + 4, kFinPeriode = 111 * kPas + 4;

using TAbsencePlate = std::tuple<int32_t, int32_t, uint32_t>;  // start, end, reason (0 or 1)

uint32_t MotifDe(int32_t k) { return static_cast<uint32_t>(k % 2); }

// The anchor: the same walk by end over a sorted vector.
void FusionnerPlate(std::vector<TAbsencePlate>& v, int32_t nd, int32_t nf, uint32_t motif) {
  std::vector<TAbsencePlate> r;
  r.reserve(v.size() + 2);
  for (const auto& [d, f, m] : v) {
    if (nd <= d && f <= nf) continue;
    const bool chevauche = d <= nf && f >= nd;
    if (!chevauche && f + 1 != nd && nf + 1 != d) {
      r.emplace_back(d, f, m);
    } else if (m != motif) {
      if (!chevauche) {
        r.emplace_back(d, f, m);
      } else if (nd >= d) {
        if (nd > d) r.emplace_back(d, nd - 1, m);
        if (nf < f) r.emplace_back(nf + 1, f, m);
      } else {
        r.emplace_back(nf + 1, f, m);
      }
    } else {
      nd = std::min(nd, d);
      nf = std::max(nf, f);
    }
  }
  r.emplace_back(nd, nf, motif);
  std::sort(r.begin(), r.end());
  v = std::move(r);
}

std::vector<TAbsencePlate> AbsencesInitiales() {
  std::vector<TAbsencePlate> v;
  for (int32_t k = 0; k < kAbsences; ++k) v.emplace_back(k * kPas, k * kPas + kLongueur - 1, MotifDe(k));
  return v;
}

struct TBanc : ::essai::TBaseEssai {
  TBanc() {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    Service = Nouveau<TServiceAbsenceEleve>(&Liste, nullptr, racine.get());
    Garde = Intf<IInterface>(Service->AsIInterface());
    for (const char* libelle : {"Maladie", "Retard"}) {
      TypeMotifAbsence m;
      motifsAbsence->InitialiserArticle(m);
      m.Libelle = libelle;
      Motifs.push_back(motifsAbsence->Creer(m));
    }
    NumeroEleve = Eleve("Durand");
    for (const auto& [d, f, m] : AbsencesInitiales()) {
      TypeAbsenceEleve a;
      absences->InitialiserArticle(a);
      a.NumeroEleve = NumeroEleve;
      a.SemaineDebut = static_cast<uint32_t>(d / kPlacesSemaine + 1);
      a.PlaceDebut = d % kPlacesSemaine;
      a.SemaineFin = static_cast<uint32_t>(f / kPlacesSemaine + 1);
      a.PlaceFin = f % kPlacesSemaine;
      a.NumeroMotifAbsence = Motifs[m];
      absences->Creer(a);
    }
  }
  ~TBanc() {
    Garde = nullptr;
    Liste.Vider();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }
  void Ajouter() {
    Service->AjouterPeriode(NumeroEleve, kDebutPeriode / kPlacesSemaine + 1, kDebutPeriode % kPlacesSemaine,
                            kFinPeriode / kPlacesSemaine + 1, kFinPeriode % kPlacesSemaine, false, Motifs[0],
                            TypeModifiant{TypeGenreModifiant::dmUtilisateur, copie});
  }
  std::vector<TAbsencePlate> Lire() {
    std::vector<TAbsencePlate> r;
    for (uint32_t n : absences->GetAbsencesEleve(NumeroEleve)) {
      const TypeAbsenceEleve& a = *absences->Donnees(n);
      r.emplace_back(static_cast<int32_t>(a.SemaineDebut - 1) * kPlacesSemaine + a.PlaceDebut,
                     static_cast<int32_t>(a.SemaineFin - 1) * kPlacesSemaine + a.PlaceFin,
                     a.NumeroMotifAbsence == Motifs[0] ? 0u : 1u);
    }
    std::sort(r.begin(), r.end());
    return r;
  }
  Intf<ITransactionBase> Ouvrir() {
    Intf<ITransactionBase> t;
    Transactions->CreerTransaction(false, t);
    return t;
  }

  Intf<::essai::TBaseTransEssai> Transactions{Nouveau<::essai::TBaseTransEssai>(racine.get())};
  TListeProxiesServicesInvocables Liste;
  TServiceAbsenceEleve* Service = nullptr;
  Intf<IInterface> Garde;
  std::vector<uint32_t> Motifs;
  uint32_t NumeroEleve = 0;
};

void BM_AjouterPeriode(benchmark::State& state) {
  TBanc banc;
  for (auto _ : state) {
    state.PauseTiming();
    Intf<ITransactionBase> t = banc.Ouvrir();
    state.ResumeTiming();
    banc.Ajouter();
    state.PauseTiming();
    t->Rollback();
    state.ResumeTiming();
  }
  // Every iteration started from the 200 absences.
  if (banc.Lire() != AbsencesInitiales()) state.SkipWithError("les absences n'ont pas été rétablies");
  Intf<ITransactionBase> t = banc.Ouvrir();
  banc.Ajouter();
  bench::VerifierResultat(state, "fusion", banc.Lire());
  t->Rollback();
}
BENCHMARK(BM_AjouterPeriode)->Unit(benchmark::kMicrosecond);

void BM_VecteurTrie(benchmark::State& state) {
  const std::vector<TAbsencePlate> initiales = AbsencesInitiales();
  std::vector<TAbsencePlate> v;
  for (auto _ : state) {
    v = initiales;
    FusionnerPlate(v, kDebutPeriode, kFinPeriode, 0);
    benchmark::DoNotOptimize(v.data());
  }
  bench::VerifierResultat(state, "fusion", v);
}
BENCHMARK(BM_VecteurTrie)->Unit(benchmark::kMicrosecond);

}  // namespace banc_absences_fusion
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_AjouterPeriode", "BM_VecteurTrie"}})
