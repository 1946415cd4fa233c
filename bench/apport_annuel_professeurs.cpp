// The yearly service of 1,000 teachers changed through the teacher
// service's ModifierApportAnnuelDuTableau (per teacher, one transaction:
// the right, the checks, the split into T1, T2 and T3 from the status, then
// the weekly quotas shared over the weeks), beside a plain anchor: the same
// resource and weekly-quota records computed and written straight through
// the tables, one transaction per teacher. Both leave the same records.
#include <cstdint>
#include <tuple>
#include <vector>

#include "bench/Ratios.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "core/base/MethodesMathematique.h"
#include "model/BaseXiKC.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/Professeurs.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"
#include "placement/InitialisationPlacement.h"
#include "services/ServiceProfesseur.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_apport_annuel_professeurs {

using namespace kc;

// Both benchmarks loop over this many teachers, and each teacher costs one resource record and one
// weekly-quota record to read and write back.
constexpr int kProfesseurs = 1000;
// Ten times the status's Quotite of 192 set below, so the T3 share divides without a remainder.
constexpr int32_t kApport = 1920;

// Each benchmark builds its own instance, so neither sees records the other has written. The
// constructor fills the tables and keeps a snapshot, which Restaurer writes back before every
// iteration.
struct TBanc {
  TBanc() {
    // The comma expression in a static runs the unit initialisers once per process, although a
    // TBanc is built several times.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Racine = essai_placement::NouvelleRacine();
    Transactions = Intf<::essai::TBaseTransEssai>(Nouveau<::essai::TBaseTransEssai>(Racine.get()));
    TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
    Service = Nouveau<TServiceProfesseur>(&Liste, nullptr, Racine.get());
    // Service is a raw pointer; Garde holds an interface reference to the same object for as long
    // as the bench uses it.
    Garde = Intf<IInterface>(Service->AsIInterface());
    Racine->ParametresStatutProfesseur()->SetT3MinParDefaut(32);
    TypeStatutProfesseur s;
    Racine->XiStatutProfesseur()->InitialiserArticle(s);
    s.Nom = "Standard";
    // Of these 192, T1 takes 128 and T3 32, which leaves 32 for T2 less any T2Forfait.
    s.Quotite = 192;
    s.T1 = 128;
    s.T3 = 32;
    Statut = Racine->XiStatutProfesseur()->Creer(s);
    for (int i = 0; i < kProfesseurs; ++i) {
      TypeRessource r;
      Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Professeur);
      r.Nom = "P" + std::to_string(i);
      r.NumeroStatut = Statut;
      const uint32_t n = Racine->XiRessource()->Creer(r);
      Professeurs.push_back(n);
      TypeQuotitesProfesseur q;
      Racine->XiQuotitesProfesseur()->InitialiserQuotites(n, q);
      // Half of them carry a quota on weeks 1 to 30 only.
      if (i % 2 == 0) {
        TypeDomaine d;
        d.AjouterIntervalle(1, 30);
        // The value 7 only has to be positive: the anchor looks at which weeks hold a positive
        // quota and then overwrites them.
        q.Quotites.Remplir(7, d);
      }
      Racine->XiQuotitesProfesseur()->Creer(q);
    }
    // Taken once all the teachers exist, since Restaurer reads Initiaux with the same index as
    // Professeurs.
    Initiaux = Releve();
  }
  // The proxies and the service reference go first, while the base still has its transactions;
  // only then is the transaction object detached from Racine.
  ~TBanc() {
    Liste.Vider();
    Garde = nullptr;
    TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  }
  // The service was given the address of Liste and the pointer held by Racine, so a copy would
  // refer to another instance's members.
  TBanc(const TBanc&) = delete;
  TBanc& operator=(const TBanc&) = delete;

  // Each teacher's service, split and weekly quotas, in creation order.
  using TypeReleve = std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, TypeIntegerParSemaine>>;
  TypeReleve Releve() {
    TypeReleve r;
    for (uint32_t p : Professeurs) {
      const TypeRessource* x = Racine->XiRessource()->Donnees(p);
      const TypeQuotitesProfesseur* q =
          Racine->XiQuotitesProfesseur()->Donnees(Racine->XiQuotitesProfesseur()->GetQuotitesProfesseur(p));
      // The order of this tuple is relied on by Restaurer, which unpacks the first four values by
      // position and takes the weekly values as element 4.
      r.emplace_back(x->QuotiteService, x->QuotiteT1, x->QuotiteT2, x->QuotiteT3, q->Quotites.FValeurs);
    }
    return r;
  }
  // Back to the records as made.
  void Restaurer() {
    for (size_t i = 0; i < Professeurs.size(); ++i) {
      TypeRessource r = *Racine->XiRessource()->Donnees(Professeurs[i]);
      // The fifth element is ignored here because the weekly values belong to the quota record,
      // restored just below.
      std::tie(r.QuotiteService, r.QuotiteT1, r.QuotiteT2, r.QuotiteT3, std::ignore) = Initiaux[i];
      Racine->XiRessource()->Modifier(Professeurs[i], r);
      const uint32_t n = Racine->XiQuotitesProfesseur()->GetQuotitesProfesseur(Professeurs[i]);
      TypeQuotitesProfesseur q = *Racine->XiQuotitesProfesseur()->Donnees(n);
      q.Quotites.FValeurs = std::get<4>(Initiaux[i]);
      Racine->XiQuotitesProfesseur()->Modifier(n, q);
    }
  }

  // Declared first, hence destroyed last: the list and the interface references are released while
  // the base is still there.
  TPossede<TBaseXiKC> Racine;
  Intf<::essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  TServiceProfesseur* Service = nullptr;
  Intf<IInterface> Garde;
  uint32_t Statut = 0;
  std::vector<uint32_t> Professeurs;
  TypeReleve Initiaux;
};

void BM_ModifierApportAnnuelDuTableau(benchmark::State& state) {
  TBanc banc;
  bool sansEchec = true;
  for (auto _ : state) {
    state.PauseTiming();
    // Restored with the clock stopped, so that each iteration changes the initial records and not
    // ones already set to 1920.
    banc.Restaurer();
    state.ResumeTiming();
    Intf<IResultat> r = banc.Service->ModifierApportAnnuelDuTableau(banc.Professeurs, kApport, OOT_ContinuerSiErreur);
    // A null result counts as success, and one iteration that returns a result is enough to keep
    // the flag false.
    sansEchec = sansEchec && !r;
  }
  bench::Verifier(state, sansEchec, "no teacher refused");
  bench::VerifierResultat(state, "professeurs", banc.Releve());
}
BENCHMARK(BM_ModifierApportAnnuelDuTableau)->Unit(benchmark::kMillisecond);

void BM_ApportAnnuel_EnregistrementsDansLesTables(benchmark::State& state) {
  TBanc banc;
  TBaseXiKC& b = *banc.Racine;
  const int32_t t3Min = b.ParametresStatutProfesseur()->GetT3MinParDefaut();
  for (auto _ : state) {
    state.PauseTiming();
    banc.Restaurer();
    state.ResumeTiming();
    for (uint32_t p : banc.Professeurs) {
      // The transaction sits inside the loop, one per teacher, to match the service's cost; a
      // single one around the loop would make the anchor cheaper.
      banc.Service->ExecuterEnTransaction([&] {
        TypeRessource r = *b.XiRessource()->Donnees(p);
        const TypeStatutProfesseur& s = *b.XiStatutProfesseur()->Donnees(r.NumeroStatut);
        // T2 has no figure of its own in the status: it is what remains of Quotite after T1, T3
        // and the flat part.
        const int32_t t2 = s.Quotite - s.T1 - s.T3 - s.T2Forfait;
        r.QuotiteService = kApport;
        // T3 comes first because T1 is a share of what it leaves: 1920 * 32 / 192 = 320.
        r.QuotiteT3 = MulDiv(kApport, t3Min, s.Quotite);
        // With a T2Forfait of 0 this gives 1600 * 128 / (128 + 32) = 1280.
        r.QuotiteT1 = MulDiv(kApport - r.QuotiteT3 - s.T2Forfait, s.T1, s.T1 + t2);
        r.QuotiteT2 = b.XiStatutProfesseur()->GetT2DepuisT1(r.NumeroStatut, r.QuotiteT1);
        b.XiRessource()->Modifier(p, r);
        const uint32_t n = b.XiQuotitesProfesseur()->GetQuotitesProfesseur(p);
        TypeQuotitesProfesseur q = *b.XiQuotitesProfesseur()->Donnees(n);
        TypeDomaine semaines = q.Quotites.DomaineValeursPositives(DomainePlein);
        // A teacher with no positive week gets the quota over the full domain; one with weeks 1 to
        // 30 filled keeps it to those weeks.
        if (semaines.EstVide()) semaines = DomainePlein;
        // Integer division: 1920 / 52 gives 36, and the remainder of 48 is dropped.
        q.Quotites.Remplir(kApport / 52, semaines);
        b.XiQuotitesProfesseur()->Modifier(n, q);
      });
    }
  }
  // Handed over under the same label as the service's result, after the last iteration.
  bench::VerifierResultat(state, "professeurs", banc.Releve());
}
BENCHMARK(BM_ApportAnnuel_EnregistrementsDansLesTables)->Unit(benchmark::kMillisecond);

}  // namespace banc_apport_annuel_professeurs
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_ModifierApportAnnuelDuTableau", "BM_ApportAnnuel_EnregistrementsDansLesTables"}})
