// The cipher and the scrambled logins, each beside a plain anchor doing the
// same work in the same run:
//  - AES-128-CBC of 64 KiB buffers (encrypting and decrypting) through
//    TChiffreurAES128, against the same EVP calls made directly;
//  - ComparerPourIndex in mode 3 (the users index by login) of two scrambled
//    logins, against ComparerChaines in mode 3 of the two clear logins: the
//    ratio is the cost of keeping logins scrambled.
// Prints each pair's ratio (ours / anchor), the throughput in MiB/s and the
// nanoseconds per comparison.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/crypto/ChiffreurAES128.h"
#include "core/crypto/LoginChiffre.h"
#include "core/text/Chaines.h"

namespace {

constexpr size_t kTaille = 64 * 1024;
const uint8_t kCle[16] = {0x2B, 0x7E, 0x15, 0x16, 0x28, 0xAE, 0xD2, 0xA6, 0xAB, 0xF7, 0x15, 0x88, 0x09, 0xCF, 0x4F, 0x3C};
const uint8_t kVecteur[16] = {};

std::vector<uint8_t> Clair() {
  std::vector<uint8_t> v(kTaille);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 31 + 7);
  return v;
}

void BM_AesChiffrer_Nous(benchmark::State& etat) {
  kc::TChiffreurAES128 c(kc::TGUID::FromBytes(kCle), kc::TChiffreurAES128::kModeCBC);
  auto clair = Clair();
  std::vector<uint8_t> sortie(kTaille + 16);
  for (auto _ : etat) {
    c.Chiffrer(clair.data(), kTaille, sortie.data(), static_cast<int64_t>(sortie.size()));
    benchmark::DoNotOptimize(sortie.data());
  }
  etat.SetBytesProcessed(etat.iterations() * static_cast<int64_t>(kTaille));
}

void AesAncre(benchmark::State& etat, bool chiffrer) {
  EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
  auto clair = Clair();
  std::vector<uint8_t> chiffre(kTaille + 16), sortie(kTaille + 16);
  int n = 0, m = 0;
  {
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex2(c, aes, kCle, kVecteur, nullptr);
    EVP_EncryptUpdate(c, chiffre.data(), &n, clair.data(), static_cast<int>(kTaille));
    EVP_EncryptFinal_ex(c, chiffre.data() + n, &m);
    EVP_CIPHER_CTX_free(c);
  }
  for (auto _ : etat) {
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    if (chiffrer) {
      EVP_EncryptInit_ex2(c, aes, kCle, kVecteur, nullptr);
      EVP_EncryptUpdate(c, sortie.data(), &n, clair.data(), static_cast<int>(kTaille));
      EVP_EncryptFinal_ex(c, sortie.data() + n, &m);
    } else {
      EVP_DecryptInit_ex2(c, aes, kCle, kVecteur, nullptr);
      EVP_DecryptUpdate(c, sortie.data(), &n, chiffre.data(), static_cast<int>(kTaille + 16));
      EVP_DecryptFinal_ex(c, sortie.data() + n, &m);
    }
    EVP_CIPHER_CTX_free(c);
    benchmark::DoNotOptimize(sortie.data());
  }
  EVP_CIPHER_free(aes);
  etat.SetBytesProcessed(etat.iterations() * static_cast<int64_t>(kTaille));
}
void BM_AesChiffrer_Ancre(benchmark::State& etat) { AesAncre(etat, true); }

void BM_AesDechiffrer_Nous(benchmark::State& etat) {
  kc::TChiffreurAES128 c(kc::TGUID::FromBytes(kCle), kc::TChiffreurAES128::kModeCBC);
  auto chiffre = c.Chiffrer(Clair());
  std::vector<uint8_t> sortie(chiffre.size());
  int64_t n = 0;
  for (auto _ : etat) {
    c.TryDechiffrer(chiffre.data(), sortie.data(), static_cast<int64_t>(chiffre.size()), n);
    benchmark::DoNotOptimize(sortie.data());
  }
  etat.SetBytesProcessed(etat.iterations() * static_cast<int64_t>(kTaille));
}
void BM_AesDechiffrer_Ancre(benchmark::State& etat) { AesAncre(etat, false); }

// 1,000 logins of a users base, compared with their neighbours.
const std::vector<std::string>& LoginsClairs() {
  static const std::vector<std::string> logins = [] {
    const char* prenoms[] = {"élodie", "Jean-Marc", "FRANÇOIS", "anne", "Zoé", "mathieu", "Hélène", "paul"};
    std::vector<std::string> r;
    for (int i = 0; i < 1000; ++i) r.push_back(std::string(prenoms[i % 8]) + "." + std::to_string(1000 + i * 7 % 997));
    return r;
  }();
  return logins;
}

void BM_ComparerPourIndexMode3_Nous(benchmark::State& etat) {
  std::vector<kc::TypeLoginChiffre> logins(LoginsClairs().size());
  for (size_t i = 0; i < logins.size(); ++i) logins[i].SetValeurEnClair(LoginsClairs()[i]);
  size_t i = 0;
  for (auto _ : etat) {
    benchmark::DoNotOptimize(kc::TypeLoginChiffre::ComparerPourIndex(logins[i], logins[i + 1], 3));
    i = i + 2 < logins.size() ? i + 1 : 0;
  }
}

void BM_ComparerPourIndexMode3_Ancre(benchmark::State& etat) {
  const auto& logins = LoginsClairs();
  size_t i = 0;
  for (auto _ : etat) {
    benchmark::DoNotOptimize(kc::ComparerChaines(logins[i], logins[i + 1], 3));
    i = i + 2 < logins.size() ? i + 1 : 0;
  }
}

BENCHMARK(BM_AesChiffrer_Nous);
BENCHMARK(BM_AesChiffrer_Ancre);
BENCHMARK(BM_AesDechiffrer_Nous);
BENCHMARK(BM_AesDechiffrer_Ancre);
BENCHMARK(BM_ComparerPourIndexMode3_Nous);
BENCHMARK(BM_ComparerPourIndexMode3_Ancre);

// Collects the runs; at the end prints, per pair, ours / anchor.
class TRatios : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto& m = FMesures[r.benchmark_name()];
      m.ns = r.GetAdjustedRealTime();
      auto it = r.counters.find("bytes_per_second");
      m.mio = it == r.counters.end() ? 0 : it->second.value / (1024.0 * 1024.0);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* paire : {"BM_AesChiffrer", "BM_AesDechiffrer", "BM_ComparerPourIndexMode3"}) {
      const TMesure& nous = FMesures[std::string(paire) + "_Nous"];
      const TMesure& ancre = FMesures[std::string(paire) + "_Ancre"];
      if (ancre.ns <= 0) continue;
      std::printf("ratio %-28s %6.2f  (%.1f ns / %.1f ns", paire, nous.ns / ancre.ns, nous.ns, ancre.ns);
      if (nous.mio > 0) std::printf(", %.0f MiB/s / %.0f MiB/s", nous.mio, ancre.mio);
      std::printf(")\n");
    }
  }

 private:
  struct TMesure {
    double ns = 0;
    double mio = 0;
  };
  std::map<std::string, TMesure> FMesures;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatios rapport;
  benchmark::RunSpecifiedBenchmarks(&rapport);
  benchmark::Shutdown();
  return 0;
}
