// 10,000 SMS created through the sent-SMS service's Creer with drawn
// identifiers (the moment, then a draw of 1 to 2^31-1 with the platform's
// random source, drawn again while the table's unique index holds it) into
// a table that already holds 100,000, beside a plain anchor: the same number
// of 22-character identifiers drawn the same way into a std::unordered_set
// holding the same 100,000. Both must end with 110,000 distinct identifiers
// of 22 characters.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "bench/Ratios.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "model/Horloge.h"
#include "model/MessagesEnvoyes.h"
#include "placement/InitialisationPlacement.h"
#include "platform/Chiffrement.h"
#include "services/ServiceSMSEnvoye.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_sms_envoyes {

using namespace kc;

constexpr int kDejaEnvoyes = 100000;
constexpr int kNouveaux = 10000;
constexpr uint32_t kMaxTirage = 2147483647u;

// The identifiers already in the table: one second, draws 1 to 100,000.
std::string IdentifiantExistant(int i) { return IdentifiantSMS(EncodeDateTime(2015, 3, 5, 14, 7, 9, 0), i + 1); }

// The distinct identifiers and whether all have 22 characters.
template <class C>
std::pair<size_t, bool> Bilan(const C& identifiants) {
  std::unordered_set<std::string> distincts(identifiants.begin(), identifiants.end());
  const bool taille = std::all_of(distincts.begin(), distincts.end(), [](const std::string& s) { return s.size() == 22; });
  return {distincts.size(), taille};
}

// A base whose sent-SMS table holds the 100,000, with the service.
struct TBanc {
  TBanc() {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Racine = essai_placement::NouvelleRacine();
    Transactions = Intf<::essai::TBaseTransEssai>(Nouveau<::essai::TBaseTransEssai>(Racine.get()));
    TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    SMS = Nouveau<TServiceSMSEnvoye>(&Liste, nullptr, Racine.get());
    Gardes.emplace_back(SMS->AsIInterface());
    TXiSMSEnvoye* table = Racine->XiSMSEnvoye();
    SMS->ExecuterEnTransaction([&] {
      for (int i = 0; i < kDejaEnvoyes; ++i) {
        TypeSMSEnvoyeCP s;
        table->InitialiserArticle(s);
        s.CRSMID = IdentifiantExistant(i);
        s.TelDestinataire = "0601020304";
        s.Texte = "Votre enfant est absent";
        Existants.push_back(table->Creer(s));
      }
    });
    std::sort(Existants.begin(), Existants.end());
  }
  ~TBanc() {
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  }
  TBanc(const TBanc&) = delete;
  TBanc& operator=(const TBanc&) = delete;

  // Back to the 100,000.
  void Vider() {
    TXiSMSEnvoye* table = Racine->XiSMSEnvoye();
    SMS->ExecuterEnTransaction([&] {
      for (uint32_t n : table->GetNumerosArticles())
        if (!std::binary_search(Existants.begin(), Existants.end(), n)) table->SupprimerArticle(n);
    });
  }
  std::vector<std::string> Identifiants() {
    std::vector<std::string> r;
    for (uint32_t n : Racine->XiSMSEnvoye()->GetNumerosArticles()) r.push_back(Racine->XiSMSEnvoye()->Donnees(n)->CRSMID);
    return r;
  }

  TPossede<TBaseXiKC> Racine;
  Intf<::essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  TServiceSMSEnvoye* SMS = nullptr;
  std::vector<Intf<IInterface>> Gardes;
  std::vector<uint32_t> Existants;
};

void BM_SmsEnvoyes_CreerDuService(benchmark::State& state) {
  TBanc banc;
  int crees = 0;
  for (auto _ : state) {
    state.PauseTiming();
    banc.Vider();
    crees = 0;
    state.ResumeTiming();
    for (int i = 0; i < kNouveaux; ++i) {
      uint32_t cree = 0;
      banc.SMS->Creer("", TDateTime(42000), TypeGenreIndividu::GI_Etudiant, "Paul", "L1", 0,
                      TypeGenreIndividu::GI_Parent, "M. Durand", "0601020304", 0, "Absence", 0,
                      "Votre enfant est absent", cree);
      crees += cree != 0;
    }
  }
  bench::Verifier(state, crees == kNouveaux, "every SMS created");
  bench::VerifierResultat(state, "identifiants", Bilan(banc.Identifiants()));
}
BENCHMARK(BM_SmsEnvoyes_CreerDuService)->Unit(benchmark::kMillisecond);

// The anchor: "yymmddhhnnss" of the clock and ten digits of the draw.
void BM_TiragesDansUnEnsemble(benchmark::State& state) {
  std::unordered_set<std::string> existants;
  for (int i = 0; i < kDejaEnvoyes; ++i) existants.insert(IdentifiantExistant(i));
  std::unordered_set<std::string> ensemble;
  for (auto _ : state) {
    state.PauseTiming();
    ensemble = existants;
    state.ResumeTiming();
    for (int i = 0; i < kNouveaux; ++i) {
      for (;;) {
        const std::time_t maintenant = std::time(nullptr);
        std::tm t;
        localtime_r(&maintenant, &t);
        char texte[40];
        std::snprintf(texte, sizeof texte, "%02d%02d%02d%02d%02d%02d%.10u", t.tm_year % 100, t.tm_mon + 1, t.tm_mday,
                      t.tm_hour, t.tm_min, t.tm_sec, platform::TirageUniforme(kMaxTirage) + 1);
        if (ensemble.insert(texte).second) break;
      }
    }
  }
  bench::VerifierResultat(state, "identifiants", Bilan(ensemble));
}
BENCHMARK(BM_TiragesDansUnEnsemble)->Unit(benchmark::kMillisecond);

}  // namespace banc_sms_envoyes
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_SmsEnvoyes_CreerDuService", "BM_TiragesDansUnEnsemble"}})
