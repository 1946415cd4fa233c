// The courses interface on loopback, keep-alive, by 1 connection: over a
// published base of 20,000 courses, TousLesCours (every key) and
// TrierTableauDeCoursParCle of the 20,000 keys shuffled, posted with Basic
// credentials; each beside the anchor, a bare Beast responder giving the
// same bytes. Requests per second are the items per second of the report.
// Before the measure our answers are checked: every key once, and sorted for
// the sort; then every client of either side must end with that body.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/BancSvcW.h"
#include "bench/BaseBanc.h"
#include "bench/Ratios.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_cours_svcw {

using namespace kc::banc;

constexpr int kNombreCours = 20000;

// The numbers of an answer's array, in order: the text of each element that
// holds only digits.
std::vector<uint32_t> ClesDuCorps(const std::string& corps) {
  std::vector<uint32_t> cles;
  for (size_t i = corps.find('>'); i != std::string::npos; i = corps.find('>', i + 1)) {
    size_t j = i + 1;
    while (j < corps.size() && corps[j] >= '0' && corps[j] <= '9') ++j;
    if (j > i + 1 && j < corps.size() && corps[j] == '<')
      cles.push_back(static_cast<uint32_t>(std::stoul(corps.substr(i + 1, j - i - 1))));
  }
  return cles;
}

// A published base of 20,000 one-hour courses of weeks 1 to 52 (made
// before our endpoint starts), their keys, and those keys shuffled.
struct TBase {
  TBase() : Base(NouvelleBaseBanc()) {
    // A course names its subject, type and owner: the base refuses it otherwise.
    const kc::essai_placement::TypeReferencesCours refs = kc::essai_placement::CreerReferencesCours(*Base);
    for (int i = 0; i < kNombreCours; ++i) {
      kc::TypeCours c;
      Base->XiCours()->InitialiserArticle(c);
      kc::essai_placement::NommerReferencesCours(refs, c);
      c.Duree = 4;
      c.DomaineCours.AjouterIntervalle(1, 52);
      c.DomainePotentiel = c.DomaineCours;
      Cles.push_back(Base->XiCours()->IdentDeNumero(Base->XiCours()->Creer(c)));
    }
    kc::SetBaseXiKC(Base.get());
    Melangees = Cles;
    std::shuffle(Melangees.begin(), Melangees.end(), std::mt19937(117));
  }
  kc::TPossede<kc::TBaseXiKC> Base;
  std::vector<uint32_t> Cles, Melangees;
};

std::string PostCours(const std::string& operation, const std::string& parties) {
  return PostSoapBanc("Cours", "IKcSvcWCours", kAutorisationBanc, operation, parties);
}

struct TBanc {
  TBanc() {
    std::vector<uint32_t> triees = Cours.Cles;
    std::sort(triees.begin(), triees.end());
    PostTous = PostCours("TousLesCours", "");
    CorpsTous = CorpsVerifieBanc(Serveur, PostTous, [&](const std::string& c) {
      std::vector<uint32_t> cles = ClesDuCorps(c);
      std::sort(cles.begin(), cles.end());
      return cles == triees;
    });
    std::string tableau;
    for (uint32_t c : Cours.Melangees) tableau += "<TKcSvcWCleCours>" + std::to_string(c) + "</TKcSvcWCleCours>";
    PostTri = PostCours("TrierTableauDeCoursParCle", "<ATableau>" + tableau + "</ATableau>");
    CorpsTri = CorpsVerifieBanc(Serveur, PostTri, [&](const std::string& c) { return ClesDuCorps(c) == triees; });
  }
  TBase Cours;
  TServeurSvcWBanc Serveur;
  std::string PostTous, CorpsTous, PostTri, CorpsTri;
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

void Cours_TousLesCours(benchmark::State& etat) {
  VerifierCorpsBanc(etat, "tous", MesurerClients(etat, Banc().Serveur.Port(), Banc().PostTous, 1, true),
                    Banc().CorpsTous);
}
void Ancre_TousLesCours(benchmark::State& etat) {
  TAncre ancre(Banc().CorpsTous, "application/soap+xml; charset=utf-8");
  VerifierCorpsBanc(etat, "tous", MesurerClients(etat, ancre.Port(), Banc().PostTous, 1, false), Banc().CorpsTous);
}
void Cours_TrierParCle(benchmark::State& etat) {
  VerifierCorpsBanc(etat, "tri", MesurerClients(etat, Banc().Serveur.Port(), Banc().PostTri, 1, true),
                    Banc().CorpsTri);
}
void Ancre_TrierParCle(benchmark::State& etat) {
  TAncre ancre(Banc().CorpsTri, "application/soap+xml; charset=utf-8");
  VerifierCorpsBanc(etat, "tri", MesurerClients(etat, ancre.Port(), Banc().PostTri, 1, false), Banc().CorpsTri);
}

BENCHMARK(Cours_TousLesCours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_TousLesCours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Cours_TrierParCle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_TrierParCle)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace banc_cours_svcw
}  // namespace

KC_BENCHMARK_RATIOS({{"Cours_TousLesCours/real_time", "Ancre_TousLesCours/real_time"},
                     {"Cours_TrierParCle/real_time", "Ancre_TrierParCle/real_time"}})
