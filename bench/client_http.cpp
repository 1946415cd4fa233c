// The program's HTTP client (TRequeteHttp over the shared session) beside
// bare libcurl (one easy handle reused): 1,000 keep-alive GETs of a 64 KiB
// body from a loopback server per pass. Both must receive the same bodies.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

#include "bench/Ratios.h"
#include "clientserver/transport/RequetesHttp.h"
#include "tests/commun/ServeurHttpEssai.h"

namespace {
namespace banc_client_http {

constexpr int kRequetes = 1000;
constexpr size_t kTaille = 64 * 1024;

// The server is built on the first call, by whichever benchmark runs first, and is not deleted, so
// it still answers when the second one starts.
kc::essai::TServeurHttpEssai& Serveur() {
  static kc::essai::TServeurHttpEssai* serveur = [] {
    auto* s = new kc::essai::TServeurHttpEssai();
    std::string corps(kTaille, ' ');
    // The letters repeat every 26 bytes (byte 26 is 'a' again), so a shifted body shows in the
    // comparison as well as a short one.
    for (size_t i = 0; i < kTaille; ++i) corps[i] = char('a' + i % 26);
    s->Definir("/corps", kc::essai::TServeurHttpEssai::Reponse(200, "OK", corps, "Connection: keep-alive\r\n"));
    return s;
  }();
  return *serveur;
}

void BM_GetKeepAlive_Nous(benchmark::State& etat) {
  const uint16_t port = uint16_t(Serveur().Port());
  size_t total = 0;
  std::string dernier;
  for (auto _ : etat) {
    // Restarted on each pass, so the checked total is that of one pass, 1,000 × 65,536 =
    // 65,536,000 bytes, whatever the number of iterations.
    total = 0;
    for (int i = 0; i < kRequetes; ++i) {
      kc::TClientHttp client(nullptr, "127.0.0.1", port);
      kc::TRequeteHttp requete(client, "GET", "/corps", false, false);
      requete.Executer("", "", false);
      total += requete.Reponse().size();
      // Only the last body of a pass is kept, so the copy is paid once and not 1,000 times.
      if (i + 1 == kRequetes) dernier = requete.Reponse();
    }
  }
  // The inverted rate gives elapsed time divided by requests: 3 passes lasting 3 s make 3,000
  // requests, shown as 1 ms each.
  etat.counters["ns_par_requete"] = benchmark::Counter(double(kRequetes) * double(etat.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  kc::bench::VerifierResultat(etat, "get", std::make_pair(total, dernier));
}

// libcurl may hand over a body in several pieces, hence the append. Returning anything but t * n
// would make it abort the transfer.
size_t Recevoir(char* d, size_t t, size_t n, void* c) {
  static_cast<std::string*>(c)->append(d, t * n);
  return t * n;
}

void BM_GetKeepAlive_Ancre(benchmark::State& etat) {
  const std::string url = Serveur().Url("/corps");
  CURL* c = curl_easy_init();
  std::string corps;
  // Options stay set on the handle between transfers, and reusing the handle is what lets libcurl
  // keep the connection open.
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Recevoir);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &corps);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  size_t total = 0;
  for (auto _ : etat) {
    total = 0;
    for (int i = 0; i < kRequetes; ++i) {
      corps.clear();
      if (curl_easy_perform(c) != CURLE_OK) etat.SkipWithError("curl");
      total += corps.size();
    }
  }
  curl_easy_cleanup(c);
  etat.counters["ns_par_requete"] = benchmark::Counter(double(kRequetes) * double(etat.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  kc::bench::VerifierResultat(etat, "get", std::make_pair(total, corps));
}

BENCHMARK(BM_GetKeepAlive_Nous)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetKeepAlive_Ancre)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace banc_client_http
}  // namespace

// A fixed iteration count becomes part of the benchmark's registered name, so changing
// Iterations(3) means changing these names too.
KC_BENCHMARK_RATIOS({{"BM_GetKeepAlive_Nous/iterations:3", "BM_GetKeepAlive_Ancre/iterations:3"}})
