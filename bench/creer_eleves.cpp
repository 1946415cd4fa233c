// 1,000 students of the same surname created through the student service's
// Creer (the right asked, one transaction each, the record from the table's
// defaults, a generated password, the first login free among those taken so
// far, the authentication record made through the authentication service),
// beside a plain anchor: the same student and authentication records
// written straight through the tables in one transaction, their logins
// computed beforehand. Both leave the same records (passwords compared by
// their length, as they are drawn at random).
#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "bench/Ratios.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "netbase/tables/GenerationMotDePasse.h"
#include "placement/InitialisationPlacement.h"
#include "services/ServiceAuthentifiant.h"
#include "services/ServiceEleve.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"

namespace {
namespace banc_creer_eleves {

using namespace kc;

constexpr int kEleves = 1000;
const char* const kNom = "Martin";

std::string Prenom(int i) { return "Prenom" + std::to_string(i); }

// A base with the student and authentication services in its list.
struct TBanc {
  TBanc() {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Racine = essai_placement::NouvelleRacine();
    Transactions = Intf<::essai::TBaseTransEssai>(Nouveau<::essai::TBaseTransEssai>(Racine.get()));
    TSetupBaseXi::SetBaseTrans(*Racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Eleves = Nouveau<TServiceEleve>(&Liste, nullptr, Racine.get());
    Gardes.emplace_back(Eleves->AsIInterface());
    Gardes.emplace_back(Nouveau<TServiceAuthentifiant>(&Liste, nullptr, Racine.get())->AsIInterface());
  }
  ~TBanc() {
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    TSetupBaseXi::SetBaseTrans(*Racine, nullptr);
  }
  TBanc(const TBanc&) = delete;
  TBanc& operator=(const TBanc&) = delete;

  void Vider() {
    Eleves->ExecuterEnTransaction([&] {
      for (uint32_t a : Racine->XiAuthentifiant()->GetNumerosArticles()) Racine->XiAuthentifiant()->SupprimerArticle(a);
      for (uint32_t e : Racine->XiEleve()->GetNumerosArticles()) Racine->XiEleve()->SupprimerArticle(e);
    });
  }
  // Each student in creation order: his fields, then his login, the kinds
  // of his authentication record and his password's length.
  using TypeReleve = std::tuple<std::string, std::string, double, bool, bool, bool, std::string, uint32_t, std::string,
                                int, int, size_t>;
  std::vector<TypeReleve> Releve() {
    TXiEleve* eleves = Racine->XiEleve();
    TXiAuthentifiant* auth = Racine->XiAuthentifiant();
    std::vector<uint32_t> numeros = eleves->GetNumerosArticles();
    std::sort(numeros.begin(), numeros.end(),
              [&](uint32_t a, uint32_t b) { return eleves->IdentDeNumero(a) < eleves->IdentDeNumero(b); });
    std::vector<TypeReleve> r;
    for (uint32_t n : numeros) {
      const TypeEleve* e = eleves->Donnees(n);
      const uint32_t a = auth->GetAuthentifiantNet(n, TypeGenreConnexion::GConnex_Eleve);
      const TypeAuthentifiant* x = a ? auth->Donnees(a) : nullptr;
      r.emplace_back(e->Nom, e->Prenom, e->InfoNaissance.Date.Valeur(), e->EstPublie, e->DestinataireEnvoiInfo,
                     e->AvecReceptionSMS, e->Telephone.Portable.Indicatif, e->Proprietaire,
                     x ? x->Login.GetValeurEnClair() : "", x ? static_cast<int>(x->GenreConnexion) : -1,
                     x ? static_cast<int>(x->GenreAuthentifiant) : -1,
                     x ? x->MotDePasse.GetValeurEnClair().size() : 0);
    }
    return r;
  }

  TPossede<TBaseXiKC> Racine;
  Intf<::essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  TServiceEleve* Eleves = nullptr;
  std::vector<Intf<IInterface>> Gardes;
};

void BM_CreerEleves_CreerDuService(benchmark::State& state) {
  TBanc banc;
  int crees = 0;
  for (auto _ : state) {
    state.PauseTiming();
    banc.Vider();
    crees = 0;
    state.ResumeTiming();
    for (int i = 0; i < kEleves; ++i) {
      uint32_t cree = 0;
      banc.Eleves->Creer(kNom, Prenom(i), TDateTime(40000 + i % 7), false, cree);
      crees += cree != 0;
    }
  }
  bench::Verifier(state, crees == kEleves, "every student created");
  bench::VerifierResultat(state, "eleves", banc.Releve());
}
BENCHMARK(BM_CreerEleves_CreerDuService)->Unit(benchmark::kMillisecond);

void BM_CreerEleves_EnregistrementsDansLesTables(benchmark::State& state) {
  TBanc banc;
  TBaseXiKC& b = *banc.Racine;
  // The logins the service would find, computed beforehand.
  std::vector<std::string> logins;
  for (int i = 0; i < kEleves; ++i) logins.push_back(i == 0 ? std::string(kNom) : kNom + std::to_string(i + 1));
  for (auto _ : state) {
    state.PauseTiming();
    banc.Vider();
    state.ResumeTiming();
    banc.Eleves->ExecuterEnTransaction([&] {
      for (int i = 0; i < kEleves; ++i) {
        TypeEleve e;
        b.XiEleve()->InitialiserArticle(e);
        e.Nom = kNom;
        e.Prenom = Prenom(i);
        e.InfoNaissance.Date = TDateTime(40000 + i % 7);
        const uint32_t n = b.XiEleve()->Creer(e);
        TypeAuthentifiant a;
        b.XiAuthentifiant()->InitialiserArticle(a);
        a.NumeroIndividu = n;
        a.GenreConnexion = TypeGenreConnexion::GConnex_Eleve;
        a.GenreAuthentifiant = TypeGenreAuthentifiant::GAut_Net;
        a.Login.SetValeurEnClair(logins[static_cast<size_t>(i)]);
        std::string mdp;
        GenererMotDePasse(&b, mdp);
        a.MotDePasse.SetValeurEnClair(mdp);
        b.XiAuthentifiant()->Creer(a);
      }
    });
  }
  bench::VerifierResultat(state, "eleves", banc.Releve());
}
BENCHMARK(BM_CreerEleves_EnregistrementsDansLesTables)->Unit(benchmark::kMillisecond);

}  // namespace banc_creer_eleves
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_CreerEleves_CreerDuService", "BM_CreerEleves_EnregistrementsDansLesTables"}})
