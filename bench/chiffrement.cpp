// The cipher and the scrambled logins, each beside a plain anchor doing the
// same work in the same run:
//  - AES-128-CBC of 64 KiB buffers (encrypting and decrypting) through
//    TChiffreurAES128, against the same EVP calls made directly;
//  - ComparerPourIndex in mode 3 (the users index by login) of two scrambled
//    logins, against ComparerChaines in mode 3 of the two clear logins: the
//    ratio is the cost of keeping logins scrambled.
// Each pair checks that both sides computed the same bytes (the encrypted
// buffer, the decrypted one) or the same signs (the 999 comparisons of a
// pass, one pass an iteration). Prints each pair's ratio (ours / anchor), the
// throughput and the nanoseconds per comparison.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "core/crypto/ChiffreurAES128.h"
#include "core/crypto/LoginChiffre.h"
#include "core/text/Chaines.h"

namespace {
namespace banc_chiffrement {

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
  kc::bench::VerifierResultat(etat, "chiffrer", sortie);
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
  sortie.resize(static_cast<size_t>(n + m));
  kc::bench::VerifierResultat(etat, chiffrer ? "chiffrer" : "déchiffrer", sortie);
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
  sortie.resize(static_cast<size_t>(n));
  kc::bench::VerifierResultat(etat, "déchiffrer", sortie);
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

int Signe(int r) { return (r > 0) - (r < 0); }

// The nanoseconds of one comparison (an iteration compares each login with
// the next).
void ParComparaison(benchmark::State& etat, const std::vector<int>& signes) {
  etat.counters["ns_par_comparaison"] =
      benchmark::Counter(static_cast<double>(signes.size()) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  kc::bench::VerifierResultat(etat, "comparer", signes);
}

void BM_ComparerPourIndexMode3_Nous(benchmark::State& etat) {
  std::vector<kc::TypeLoginChiffre> logins(LoginsClairs().size());
  for (size_t i = 0; i < logins.size(); ++i) logins[i].SetValeurEnClair(LoginsClairs()[i]);
  std::vector<int> signes(logins.size() - 1);
  for (auto _ : etat) {
    for (size_t i = 0; i + 1 < logins.size(); ++i)
      signes[i] = Signe(kc::TypeLoginChiffre::ComparerPourIndex(logins[i], logins[i + 1], 3));
    benchmark::DoNotOptimize(signes.data());
  }
  ParComparaison(etat, signes);
}

void BM_ComparerPourIndexMode3_Ancre(benchmark::State& etat) {
  const auto& logins = LoginsClairs();
  std::vector<int> signes(logins.size() - 1);
  for (auto _ : etat) {
    for (size_t i = 0; i + 1 < logins.size(); ++i) signes[i] = Signe(kc::ComparerChaines(logins[i], logins[i + 1], 3));
    benchmark::DoNotOptimize(signes.data());
  }
  ParComparaison(etat, signes);
}

BENCHMARK(BM_AesChiffrer_Nous);
BENCHMARK(BM_AesChiffrer_Ancre);
BENCHMARK(BM_AesDechiffrer_Nous);
BENCHMARK(BM_AesDechiffrer_Ancre);
BENCHMARK(BM_ComparerPourIndexMode3_Nous);
BENCHMARK(BM_ComparerPourIndexMode3_Ancre);

}  // namespace banc_chiffrement
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_AesChiffrer_Nous", "BM_AesChiffrer_Ancre"},
                     {"BM_AesDechiffrer_Nous", "BM_AesDechiffrer_Ancre"},
                     {"BM_ComparerPourIndexMode3_Nous", "BM_ComparerPourIndexMode3_Ancre"}})
