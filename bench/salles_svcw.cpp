// The rooms interface on loopback, keep-alive: NomsTableauDeSalles of 100
// room keys posted with Basic credentials over a published base of 100
// rooms, by 1 and by 4 connections of 200 requests each; each beside the
// anchor, a bare Beast responder giving the same bytes. Requests per second
// are the items per second of the report.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/BancSvcW.h"
#include "model/BaseXiKC.h"
#include "model/Ressources.h"

namespace {

using namespace kc::banc;

constexpr int kNombreSalles = 100;

// A published base of 100 rooms (made before our endpoint starts), the
// request naming every room and the body our endpoint gives it.
struct TBase {
  TBase() : Base(kc::TBaseXiKC::Creer(0, nullptr)) {
    Base->InitialiserParametres();
    Base->CreerArticlesInitiaux(nullptr, false);
    for (int i = 1; i <= kNombreSalles; ++i) {
      kc::TypeRessource r;
      Base->XiRessource()->InitialiserRessource(r, kc::TypeGenreRessource::Salle);
      r.Nom = "Salle " + std::to_string(i);
      r.Code = "S" + std::to_string(i);
      r.NombreSalles = 1;
      const uint32_t n = Base->XiRessource()->Creer(r);
      Cles += "<TKcSvcWCleSalle>" + std::to_string(Base->XiRessource()->IdentDeNumero(n)) + "</TKcSvcWCleSalle>";
    }
    kc::SetBaseXiKC(Base.get());
  }
  kc::TPossede<kc::TBaseXiKC> Base;
  std::string Cles;
};

struct TBanc {
  TBanc() {
    const std::string corps =
        "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
        "<k:NomsTableauDeSalles xmlns:k=\"urn:kaleidochrone:kcsvcw\"><ATableau>" +
        Salles.Cles + "</ATableau></k:NomsTableauDeSalles></e:Body></e:Envelope>";
    Post = std::string("POST /kc/Salles HTTP/1.1\r\nHost: banc\r\n") + kAutorisationBanc +
           "Content-Type: application/soap+xml; charset=utf-8; "
           "action=\"urn:KcSvcW2014:IKcSvcWSalles#NomsTableauDeSalles\"\r\nContent-Length: " +
           std::to_string(corps.size()) + "\r\n\r\n" + corps;
    CorpsReponse = Serveur.Corps(Post);
    if (CorpsReponse.find("Salle 100") == std::string::npos) {
      std::fprintf(stderr, "réponse inattendue : %s\n", CorpsReponse.c_str());
      std::abort();
    }
  }
  TBase Salles;
  TServeurSvcWBanc Serveur;
  std::string Post, CorpsReponse;
};

TBanc& Banc() {
  static TBanc banc;
  return banc;
}

void Salles_Noms(benchmark::State& etat) {
  MesurerClients(etat, Banc().Serveur.Port(), Banc().Post, static_cast<int>(etat.range(0)), true);
}
void Ancre_Noms(benchmark::State& etat) {
  TAncre ancre(Banc().CorpsReponse, "application/soap+xml; charset=utf-8");
  MesurerClients(etat, ancre.Port(), Banc().Post, static_cast<int>(etat.range(0)), false);
}

BENCHMARK(Salles_Noms)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_Noms)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#include "bench/Ratios.h"
KC_BENCHMARK_MAIN_AVEC_RATIOS({{"Salles_Noms/1/real_time", "Ancre_Noms/1/real_time"},
                               {"Salles_Noms/4/real_time", "Ancre_Noms/4/real_time"}})
