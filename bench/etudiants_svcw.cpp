// The students interface on loopback, keep-alive: NomsTableauDEtudiants of
// 20,000 student keys posted with Basic credentials, by 1 connection, beside
// the anchor, a bare Beast responder giving the same bytes. Requests per
// second are the items per second of the report. Every client of either
// side must end with the body our side gave before the measure.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BancSvcW.h"
#include "bench/BaseBanc.h"
#include "bench/Ratios.h"
#include "core/base/DateTime.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"

namespace {
namespace banc_etudiants_svcw {

using namespace kc::banc;

constexpr int kNombreEtudiants = 20000;

// A published base of 20,000 students (made before our endpoint starts) and
// the keys of the request.
struct TBase {
  TBase() : Base(NouvelleBaseBanc()) {
    for (int i = 1; i <= kNombreEtudiants; ++i) {
      kc::TypeEleve e;
      Base->XiEleve()->InitialiserArticle(e);
      e.Nom = "Etudiant " + std::to_string(i);
      e.Prenom = "Prénom";
      e.NumeroNational = std::to_string(i);
      e.InfoNaissance.Date = kc::EncodeDate(2000, 1, 1);
      const uint32_t n = Base->XiEleve()->Creer(e);
      Cles += "<TKcSvcWCleEtudiant>" + std::to_string(Base->XiEleve()->IdentDeNumero(n)) + "</TKcSvcWCleEtudiant>";
    }
    kc::SetBaseXiKC(Base.get());
  }
  kc::TPossede<kc::TBaseXiKC> Base;
  std::string Cles;
};

struct TBanc {
  TBanc() {
    Post = PostSoapBanc("Etudiants", "IKcSvcWEtudiants", kAutorisationBanc, "NomsTableauDEtudiants",
                        "<ATableau>" + Etudiants.Cles + "</ATableau>");
    CorpsReponse = CorpsVerifieBanc(Serveur, Post, [](const std::string& c) {
      return c.find("Etudiant " + std::to_string(kNombreEtudiants) + "<") != std::string::npos;
    });
  }
  TBase Etudiants;
  TServeurSvcWBanc Serveur;
  std::string Post, CorpsReponse;
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

void Etudiants_Noms(benchmark::State& etat) {
  VerifierCorpsBanc(etat, "noms", MesurerClients(etat, Banc().Serveur.Port(), Banc().Post, 1, true),
                    Banc().CorpsReponse);
}
void Etudiants_Ancre_Noms(benchmark::State& etat) {
  TAncre ancre(Banc().CorpsReponse, "application/soap+xml; charset=utf-8");
  VerifierCorpsBanc(etat, "noms", MesurerClients(etat, ancre.Port(), Banc().Post, 1, false), Banc().CorpsReponse);
}

BENCHMARK(Etudiants_Noms)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Etudiants_Ancre_Noms)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace banc_etudiants_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Etudiants_Noms/real_time", "Etudiants_Ancre_Noms/real_time"}})
