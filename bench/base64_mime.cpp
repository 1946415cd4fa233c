// The base64 of a mail attachment (TObjetMime::EncoderEnBase64: 76
// characters a line, CR LF after each full line) beside OpenSSL's
// EVP_EncodeBlock over the same 50 MB, its output cut into the same lines.
// Both must give the same text. A program of its own (bench_base64_mime):
// it needs only the mail library.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <string>

#include "bench/Ratios.h"
#include "core/stream/Stream.h"
#include "output/ObjetMime.h"

namespace {
namespace banc_base64_mime {

constexpr size_t kTaille = 50 * 1000 * 1000;

// 50 MB of pseudo-random bytes (fixed seed).
const std::string& Donnees() {
  static const std::string d = [] {
    std::string r(kTaille, '\0');
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (char& c : r) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      c = static_cast<char>(x >> 56);
    }
    return r;
  }();
  return d;
}

kc::bench::TEmpreinte Empreinte(const std::string& texte) {
  kc::bench::TEmpreinte e;
  e.Ajouter(std::string_view(texte));
  return e;
}

void BM_Base64Mime_Nous(benchmark::State& etat) {
  kc::TMemoryStream flux(kc::TMemoryStream::Vue, Donnees());
  std::string code;
  for (auto _ : etat) {
    code = kc::TObjetMime::EncoderEnBase64(flux);
    benchmark::DoNotOptimize(code.data());
  }
  etat.SetBytesProcessed(static_cast<int64_t>(kTaille) * etat.iterations());
  kc::bench::VerifierResultat(etat, "base64", Empreinte(code));
}

// The anchor: lines of 57 bytes through EVP_EncodeBlock, each followed by
// CR LF, and so is the last line when it is full (56 bytes make 76
// characters too).
void BM_Base64Mime_Ancre(benchmark::State& etat) {
  const std::string& d = Donnees();
  std::string code;
  for (auto _ : etat) {
    code.assign((d.size() + 2) / 3 * 4 + (d.size() / 57 + 1) * 2, '\0');
    auto* sortie = reinterpret_cast<unsigned char*>(code.data());
    const auto* entree = reinterpret_cast<const unsigned char*>(d.data());
    size_t i = 0;
    for (; i + 57 <= d.size(); i += 57) {
      sortie += EVP_EncodeBlock(sortie, entree + i, 57);
      *sortie++ = '\r';
      *sortie++ = '\n';
    }
    if (i < d.size()) {
      const int n = EVP_EncodeBlock(sortie, entree + i, static_cast<int>(d.size() - i));
      sortie += n;
      if (n == 76) {  // 56 bytes also make a full line
        *sortie++ = '\r';
        *sortie++ = '\n';
      }
    }
    code.resize(static_cast<size_t>(sortie - reinterpret_cast<unsigned char*>(code.data())));
    benchmark::DoNotOptimize(code.data());
  }
  etat.SetBytesProcessed(static_cast<int64_t>(kTaille) * etat.iterations());
  kc::bench::VerifierResultat(etat, "base64", Empreinte(code));
}

BENCHMARK(BM_Base64Mime_Nous)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Base64Mime_Ancre)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace banc_base64_mime
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_Base64Mime_Nous/iterations:5", "BM_Base64Mime_Ancre/iterations:5"}})
