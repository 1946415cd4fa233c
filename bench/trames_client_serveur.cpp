// Frames of the client-server protocol, each beside a plain anchor doing the
// same work in the same run, for payloads of 64 KiB and 10 MiB:
//  - building: TCommunicationIp::EnvoyerOrdre (inner header, pieces, zlib,
//    outer header) against a hand-written header and compress2;
//  - reading: the frame loop over a TBufferDynamique (checks, inflation into
//    reused buffers, dispatch) against uncompress into a ready buffer;
//  - the same enciphered (format 2): TCommunicationIp::ChiffrerTrame and the
//    loop's deciphering against direct EVP AES-128-CBC and MD5 calls.
// Prints MB/s of parameters, the allocations per frame, and each pair's ratio
// (ours / anchor). Each pair checks the parameters carried (size and digest):
// those a frame built decodes to (ours read back by the frame loop, the
// anchor's by inflating, and deciphering, its own), and those the reading
// hands over (ours to the order's handler, the anchor's after its inner
// header).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "Ratios.h"
#include "clientserver/transport/CommunicationIp.h"

// Allocations counted, by thread: the frames are built and read on the
// measuring thread, and the other benchmarks of the program (their threads
// too) pay no shared counter. (g++ sees the malloc behind operator new and
// the free behind operator delete and warns of a mismatch.)
namespace {
thread_local uint64_t gAllocations = 0;
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {
namespace banc_trames_client_serveur {

using TOctets = std::vector<uint8_t>;
constexpr const char* kCle = "clé de flux du banc";

void Md5(const uint8_t* p, size_t n, uint8_t* sortie) { EVP_Digest(p, n, sortie, nullptr, EVP_md5(), nullptr); }

// Parameters that compress as serialised records do: repeated field layouts
// with changing numbers and names.
TOctets Parametres(size_t taille) {
  TOctets v(taille);
  uint32_t x = 12345;
  for (size_t i = 0; i < taille; ++i) {
    x = x * 1103515245u + 12345u;
    v[i] = (i % 64 < 40) ? static_cast<uint8_t>("ABCDEFGHIJ0123456789abcdefghijklmnopqrst"[i % 40])
                         : static_cast<uint8_t>(x >> 24);
  }
  return v;
}

class TCanalBanc : public kc::TCommunicationIp {
 public:
  TCanalBanc() {
    DefinirOrdreReseau(0x20, "BANC", 0, 0x0C800000, kc::TypeTraitementOrdre(this, &TCanalBanc::Traiter));
    Activer(true);
  }
  std::string GetPortServeur() const override { return PortDistant(); }
  void EnvoyerTrame(const kc::TypeInfosEchange&, std::vector<uint8_t> trame) override { Derniere = std::move(trame); }
  bool Traiter(const kc::TAdresseSocket&, const kc::TypeInfosEchange&, uint32_t, const uint8_t* p, uint32_t t) {
    benchmark::DoNotOptimize(p);
    Recus += t;
    if (Garder) Gardes.assign(p, p + t);
    return true;
  }
  TOctets Derniere;
  uint64_t Recus = 0;
  bool Garder = false;  // the parameters handed over are kept (outside the measures)
  TOctets Gardes;
};

const kc::TAdresseSocket kAdresse{0x0100007F, 49300};

kc::TypeInfoFluxDonnees Reception(bool chiffre) {
  kc::TypeInfoFluxDonnees reception;
  if (chiffre) reception = {kc::kFormatChiffre, kc::TypeChaineCourte60(kCle)};
  return reception;
}

// The parameters of a frame as our frame loop hands them over.
TOctets LireParNous(const TOctets& trame, bool chiffre) {
  TCanalBanc canal;
  canal.Garder = true;
  kc::TBufferDynamique buffer;
  buffer.Put(trame.data(), trame.size());
  canal.TraiterTramesRecues(buffer, kAdresse, Reception(chiffre), "banc");
  return canal.Gardes;
}

// The size and digest of parameters, under the pair's key.
void VerifierParametres(benchmark::State& etat, const char* quoi, const uint8_t* p, size_t n) {
  kc::bench::TEmpreinte e;
  e.AjouterOctets(p, n);
  const std::string cle = std::string(quoi) + "/" + std::to_string(etat.range(0)) + "/" + std::to_string(etat.range(1));
  kc::bench::VerifierResultat(etat, cle, std::pair(n, e.Valeur()));
}

void Compter(benchmark::State& etat, uint64_t allocationsAvant, size_t taille) {
  etat.SetBytesProcessed(static_cast<int64_t>(etat.iterations() * taille));
  etat.counters["allocs/trame"] = benchmark::Counter(
      static_cast<double>(gAllocations - allocationsAvant) / static_cast<double>(etat.iterations()));
}

// ---- building ----

void BM_Construire_Nous(benchmark::State& etat) {
  const size_t taille = static_cast<size_t>(etat.range(0));
  const bool chiffre = etat.range(1) != 0;
  TCanalBanc canal;
  TOctets parametres = Parametres(taille);
  std::vector<TOctets> pieces;
  const uint64_t avant = gAllocations;
  for (auto _ : etat) {
    pieces.resize(1);
    pieces[0] = parametres;  // the caller's serialised order
    canal.EnvoyerOrdre({1, kc::GE_Unique}, 0x20, pieces);
    if (chiffre) canal.Derniere = kc::TCommunicationIp::ChiffrerTrame(canal.Derniere, kCle);
    benchmark::DoNotOptimize(canal.Derniere.data());
  }
  Compter(etat, avant, taille);
  const TOctets lus = LireParNous(canal.Derniere, chiffre);
  VerifierParametres(etat, "construire", lus.data(), lus.size());
}

// The same work by hand: the inner frame in one buffer, compress2, and for
// format 2 MD5 and AES-128-CBC of the whole frame through EVP.
TOctets AncreChiffrer(const TOctets& clair, const uint8_t (&cle)[16]) {
  TOctets bloc(40 + (clair.size() | 15) + 1 + 6);
  bloc[0] = 1;
  bloc[1] = 2;
  uint8_t* b = bloc.data() + 6;
  RAND_bytes(b, 16);
  Md5(clair.data(), clair.size(), b + 16);
  EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
  int n = 0, m = 0;
  EVP_EncryptInit_ex(c, EVP_aes_128_cbc(), nullptr, cle, b);
  EVP_EncryptUpdate(c, b + 40, &n, clair.data(), static_cast<int>(clair.size()));
  EVP_EncryptFinal_ex(c, b + 40 + n, &m);
  EVP_CIPHER_CTX_free(c);
  return bloc;
}

void BM_Construire_Ancre(benchmark::State& etat) {
  const size_t taille = static_cast<size_t>(etat.range(0));
  const bool chiffre = etat.range(1) != 0;
  TOctets parametres = Parametres(taille);
  uint8_t cle[16];
  Md5(reinterpret_cast<const uint8_t*>(kCle), std::strlen(kCle), cle);
  TOctets interne, derniere;
  const uint64_t avant = gAllocations;
  for (auto _ : etat) {
    TOctets piece = parametres;
    interne.resize(15 + taille);
    std::memset(interne.data(), 0, 15);
    std::memcpy(interne.data() + 15, piece.data(), taille);
    uLongf n = compressBound(static_cast<uLong>(interne.size()));
    TOctets trame(6 + n);
    compress2(trame.data() + 6, &n, interne.data(), static_cast<uLong>(interne.size()), Z_DEFAULT_COMPRESSION);
    trame.resize(6 + n);
    if (chiffre) trame = AncreChiffrer(trame, cle);
    benchmark::DoNotOptimize(trame.data());
    derniere = std::move(trame);
  }
  Compter(etat, avant, taille);
  // The last frame decoded by hand: deciphered, then inflated past its
  // outer header; the parameters follow the inner header.
  TOctets clair = derniere;
  if (chiffre) {
    const uint8_t* b = derniere.data() + 6;
    clair.assign(derniere.size(), 0);
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    int n = 0, m = 0;
    EVP_DecryptInit_ex(c, EVP_aes_128_cbc(), nullptr, cle, b);
    EVP_DecryptUpdate(c, clair.data(), &n, b + 40, static_cast<int>(derniere.size() - 46));
    EVP_DecryptFinal_ex(c, clair.data() + n, &m);
    EVP_CIPHER_CTX_free(c);
    clair.resize(static_cast<size_t>(n + m));
  }
  TOctets lu(15 + taille);
  uLongf n = static_cast<uLongf>(lu.size());
  if (clair.size() < 6 || uncompress(lu.data(), &n, clair.data() + 6, static_cast<uLong>(clair.size() - 6)) != Z_OK ||
      n != lu.size())
    etat.SkipWithError("trame de l'ancre illisible");
  VerifierParametres(etat, "construire", lu.data() + 15, taille);
}

// ---- reading ----

void BM_Lire_Nous(benchmark::State& etat) {
  const size_t taille = static_cast<size_t>(etat.range(0));
  const bool chiffre = etat.range(1) != 0;
  TCanalBanc canal;
  std::vector<TOctets> pieces{Parametres(taille)};
  canal.EnvoyerOrdre({1, kc::GE_Unique}, 0x20, pieces);
  TOctets trame = chiffre ? kc::TCommunicationIp::ChiffrerTrame(canal.Derniere, kCle) : canal.Derniere;
  const kc::TypeInfoFluxDonnees reception = Reception(chiffre);
  kc::TBufferDynamique buffer;
  const uint64_t avant = gAllocations;
  for (auto _ : etat) {
    buffer.Put(trame.data(), trame.size());
    canal.TraiterTramesRecues(buffer, kAdresse, reception, "banc");
  }
  Compter(etat, avant, taille);
  if (canal.Recus != etat.iterations() * taille) etat.SkipWithError("frames not read");
  // One frame more, its parameters kept, through the same loop.
  canal.Garder = true;
  buffer.Put(trame.data(), trame.size());
  canal.TraiterTramesRecues(buffer, kAdresse, reception, "banc");
  VerifierParametres(etat, "lire", canal.Gardes.data(), canal.Gardes.size());
}

void BM_Lire_Ancre(benchmark::State& etat) {
  const size_t taille = static_cast<size_t>(etat.range(0));
  const bool chiffre = etat.range(1) != 0;
  TCanalBanc canal;
  std::vector<TOctets> pieces{Parametres(taille)};
  canal.EnvoyerOrdre({1, kc::GE_Unique}, 0x20, pieces);
  uint8_t cle[16];
  Md5(reinterpret_cast<const uint8_t*>(kCle), std::strlen(kCle), cle);
  TOctets trame = chiffre ? AncreChiffrer(canal.Derniere, cle) : canal.Derniere;
  TOctets copie(trame.size()), clair(trame.size()), interne(15 + taille);
  const uint64_t avant = gAllocations;
  for (auto _ : etat) {
    std::memcpy(copie.data(), trame.data(), trame.size());
    const uint8_t* charge = copie.data() + 6;
    size_t tailleCharge = copie.size() - 6;
    if (chiffre) {
      EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
      int n = 0, m = 0;
      EVP_DecryptInit_ex(c, EVP_aes_128_cbc(), nullptr, cle, charge);
      EVP_DecryptUpdate(c, clair.data(), &n, charge + 40, static_cast<int>(tailleCharge - 40));
      EVP_DecryptFinal_ex(c, clair.data() + n, &m);
      EVP_CIPHER_CTX_free(c);
      uint8_t empreinte[16];
      Md5(clair.data(), static_cast<size_t>(n + m), empreinte);
      benchmark::DoNotOptimize(empreinte);
      charge = clair.data() + 6;
      tailleCharge = static_cast<size_t>(n + m) - 6;
    }
    uLongf n = static_cast<uLongf>(interne.size());
    if (uncompress(interne.data(), &n, charge, static_cast<uLong>(tailleCharge)) != Z_OK || n != interne.size())
      etat.SkipWithError("trame illisible");
    benchmark::DoNotOptimize(interne.data());
  }
  Compter(etat, avant, taille);
  VerifierParametres(etat, "lire", interne.data() + 15, taille);
}

void Tailles(benchmark::internal::Benchmark* b) {
  for (int64_t chiffre : {0, 1})
    for (int64_t taille : {int64_t{64} << 10, int64_t{10} << 20}) b->Args({taille, chiffre});
  b->ArgNames({"octets", "chiffre"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Construire_Nous)->Apply(Tailles);
BENCHMARK(BM_Construire_Ancre)->Apply(Tailles);
BENCHMARK(BM_Lire_Nous)->Apply(Tailles);
BENCHMARK(BM_Lire_Ancre)->Apply(Tailles);

std::vector<std::pair<std::string, std::string>> Paires() {
  std::vector<std::pair<std::string, std::string>> p;
  for (const char* quoi : {"Construire", "Lire"})
    for (const char* args : {"octets:65536/chiffre:0", "octets:10485760/chiffre:0", "octets:65536/chiffre:1",
                             "octets:10485760/chiffre:1"})
      p.emplace_back(std::string("BM_") + quoi + "_Nous/" + args, std::string("BM_") + quoi + "_Ancre/" + args);
  return p;
}

}  // namespace banc_trames_client_serveur
}  // namespace

KC_BENCHMARK_RATIOS(banc_trames_client_serveur::Paires())
