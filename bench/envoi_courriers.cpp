// The SMTP client (TClientSmtp: libcurl connects and greets, the transaction
// commands are ours on its connection) beside bare libcurl (one easy handle,
// one SMTP transfer per command group, its connection reused): 1,000 small
// mails over one session to a loopback server without TLS, RSET before each
// mail but the first, as our client does. The server is the C++ test server
// of tests/output (a Python server would dominate the time of both sides).
// Both must deliver the same messages.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "output/ClientSmtp.h"
#include "tests/output/ServeurSmtpEssai.h"

namespace {
namespace banc_envoi_courriers {

constexpr int kCourriers = 1000;

kc::essai::TServeurSmtpEssai& Serveur() {
  static auto* serveur = new kc::essai::TServeurSmtpEssai();
  return *serveur;
}

std::string Courrier(int i) {
  return "From: <banc@exemple.fr>\r\nTo: <dest@exemple.fr>\r\nSubject: essai " + std::to_string(i) +
         "\r\n\r\nUn petit message.\r\n.ligne avec un point\r\n";
}

// What the server received in this pass: count and the last message.
std::pair<size_t, std::string> Recus(size_t avant) {
  std::vector<std::string> m = Serveur().Messages();
  return {m.size() - avant, m.empty() ? std::string() : m.back()};
}

void BM_MilleCourriers_Nous(benchmark::State& etat) {
  kc::TypeParametresSmtp p = kc::ParametresSmtpParDefaut();
  p.Confirmes = true;
  p.NomServeur = "127.0.0.1";
  p.PortTcpServeur = Serveur().Port();
  p.NomExpediteur = "Banc";
  p.AdresseExpediteur = "banc@exemple.fr";
  std::pair<size_t, std::string> resultat;
  for (auto _ : etat) {
    const size_t avant = Serveur().Messages().size();
    kc::TClientSmtp client(p, nullptr);
    client.DebutSessionSmtp();
    for (int i = 0; i < kCourriers; ++i) client.Envoyer(Courrier(i), {"dest@exemple.fr"});
    client.FinSessionSmtp();
    resultat = Recus(avant);
  }
  etat.counters["ns_par_courrier"] = benchmark::Counter(double(kCourriers) * double(etat.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  kc::bench::VerifierResultat(etat, "courriers", resultat);
}

struct TLecture {
  std::string Texte;
  size_t Position = 0;
};

size_t Lire(char* d, size_t t, size_t n, void* u) {
  auto* l = static_cast<TLecture*>(u);
  size_t k = std::min(t * n, l->Texte.size() - l->Position);
  std::memcpy(d, l->Texte.data() + l->Position, k);
  l->Position += k;
  return k;
}

size_t Ignorer(char*, size_t t, size_t n, void*) { return t * n; }

void BM_MilleCourriers_Ancre(benchmark::State& etat) {
  const std::string url = "smtp://127.0.0.1:" + std::to_string(Serveur().Port()) + "/banc.local";
  std::pair<size_t, std::string> resultat;
  for (auto _ : etat) {
    const size_t avant = Serveur().Messages().size();
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Ignorer);
    curl_slist* destinataires = curl_slist_append(nullptr, "<dest@exemple.fr>");
    TLecture lecture;
    for (int i = 0; i < kCourriers; ++i) {
      if (i > 0) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "RSET");
        if (curl_easy_perform(c) != CURLE_OK) etat.SkipWithError("RSET");
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
      }
      lecture = {Courrier(i), 0};
      curl_easy_setopt(c, CURLOPT_MAIL_FROM, "<banc@exemple.fr>");
      curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinataires);
      curl_easy_setopt(c, CURLOPT_READFUNCTION, &Lire);
      curl_easy_setopt(c, CURLOPT_READDATA, &lecture);
      curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
      if (curl_easy_perform(c) != CURLE_OK) etat.SkipWithError("courrier");
    }
    curl_easy_cleanup(c);  // QUIT
    curl_slist_free_all(destinataires);
    resultat = Recus(avant);
  }
  etat.counters["ns_par_courrier"] = benchmark::Counter(double(kCourriers) * double(etat.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  kc::bench::VerifierResultat(etat, "courriers", resultat);
}

BENCHMARK(BM_MilleCourriers_Nous)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MilleCourriers_Ancre)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace banc_envoi_courriers
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_MilleCourriers_Nous/iterations:3", "BM_MilleCourriers_Ancre/iterations:3"}})
