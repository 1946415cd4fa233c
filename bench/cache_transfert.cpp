// The base cache and the stream transfer on 50 MB, each beside a plain anchor
// doing the same work in the same run:
//  - cache: ours compresses a 50 MB base-like image with zlib, wraps a fresh
//    AES key with RSA-2048 and encrypts (ChiffrerFluxCache), then decrypts
//    (DechiffrerFluxCache) and inflates within the limit; the anchor runs
//    compress2, OpenSSL AES-128-CBC both ways and uncompress on the same
//    bytes. The file write itself is left out (same for both).
//  - download: ours receives a 50 MB raw stream from the in-process loopback
//    data server through the client transfer manager (chunks of 64 KiB, one
//    command and its reply each, the server's hooks and stream manager); the
//    anchor reads 50 MB from a bare blocking socket fed by a thread in
//    writes of 64 KiB.
// Each pair checks the bytes both sides ended with (a digest of the image read
// back, of the stream received). Prints the ratios (ours / anchor) and the
// process's peak resident memory.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "Ratios.h"
#include "netbase/ChiffrementRsa.h"
#include "platform/Rsa.h"
#include "platform/Zlib.h"
#include "tests/peer/TransfertFluxEssai.h"

namespace {
namespace banc_cache_transfert {

using namespace kc;

constexpr size_t kTaille = size_t{50} << 20;

// Records of a table: a counter, a few repeated words, some noise.
const std::vector<uint8_t>& Image() {
  static const std::vector<uint8_t> image = [] {
    std::vector<uint8_t> v;
    v.reserve(kTaille);
    uint32_t x = 1;
    const char* mots[] = {"Mathématiques", "Salle 12", "Groupe A", "Professeur"};
    for (uint32_t i = 0; v.size() < kTaille; ++i) {
      const auto* p = reinterpret_cast<const uint8_t*>(&i);
      v.insert(v.end(), p, p + 4);
      const std::string m = mots[i % 4];
      v.insert(v.end(), m.begin(), m.end());
      x = x * 1103515245u + 12345u;
      for (int k = 0; k < 6; ++k) v.push_back(static_cast<uint8_t>(x >> (k * 4)));
    }
    v.resize(kTaille);
    return v;
  }();
  return image;
}

const platform::TCleRsa& Cle() {
  static const platform::TCleRsa cle = platform::TCleRsa::Generer(2048);
  return cle;
}

void PicMemoire(benchmark::State& state) {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["pic_Mo"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The digest of the bytes a side ended with, checked under `cle`.
void VerifierOctets(benchmark::State& state, const char* cle, const std::vector<uint8_t>& octets) {
  bench::TEmpreinte e;
  e.AjouterOctets(octets.data(), octets.size());
  bench::VerifierResultat(state, cle, std::pair(octets.size(), e.Valeur()));
}

void BM_Cache(benchmark::State& state) {
  const std::vector<uint8_t>& image = Image();
  std::vector<uint8_t> relue;
  for (auto _ : state) {
    const std::vector<uint8_t> z = platform::CompresserZlib(image.data(), image.size());
    const std::vector<uint8_t> fichier = ChiffrerFluxCache(z.data(), z.size(), Cle());
    const std::vector<uint8_t> charge = DechiffrerFluxCache(fichier.data(), fichier.size(), Cle());
    relue = platform::DecompresserZlib(charge.data(), charge.size(), size_t{1} << 30);
    benchmark::DoNotOptimize(relue.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTaille));
  PicMemoire(state);
  VerifierOctets(state, "cache", relue);
}

std::vector<uint8_t> Aes(bool chiffrer, const uint8_t* cle, const uint8_t* iv, const std::vector<uint8_t>& entree) {
  EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(c, EVP_aes_128_cbc(), nullptr, cle, iv, chiffrer ? 1 : 0);
  std::vector<uint8_t> sortie(entree.size() + 16);
  int n = 0, m = 0;
  EVP_CipherUpdate(c, sortie.data(), &n, entree.data(), static_cast<int>(entree.size()));
  EVP_CipherFinal_ex(c, sortie.data() + n, &m);
  EVP_CIPHER_CTX_free(c);
  sortie.resize(static_cast<size_t>(n + m));
  return sortie;
}

void BM_AncreCache(benchmark::State& state) {
  const std::vector<uint8_t>& image = Image();
  const uint8_t cle[16] = {1, 2, 3, 4}, iv[16] = {5, 6, 7, 8};
  std::vector<uint8_t> relue;
  for (auto _ : state) {
    uLongf n = compressBound(image.size());
    std::vector<uint8_t> z(n);
    compress2(z.data(), &n, image.data(), image.size(), Z_DEFAULT_COMPRESSION);
    z.resize(n);
    const std::vector<uint8_t> chiffre = Aes(true, cle, iv, z);
    const std::vector<uint8_t> clair = Aes(false, cle, iv, chiffre);
    uLongf t = image.size();
    relue.assign(t, 0);
    if (uncompress(relue.data(), &t, clair.data(), clair.size()) != Z_OK) relue.clear();
    relue.resize(t);
    benchmark::DoNotOptimize(relue.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTaille));
  PicMemoire(state);
  VerifierOctets(state, "cache", relue);
}

void BM_CacheTransfert_Telechargement(benchmark::State& state) {
  kc::essai::TTransfertConnecte transfert;
  if (!transfert.Demarrer()) {
    state.SkipWithError("serveur de bouclage injoignable");
    return;
  }
  transfert.lien.serveur.SetEnregistrer(false);
  TGestionnaireTransfertFluxBouclage* gestionnaire = transfert.gestionnaire.get();
  gestionnaire->Fournir = [](TInfosFlux*, std::vector<uint8_t>& o, TPossede<TInfosFlux>& d) {
    o = Image();
    d.reset(Nouveau<TInfosFlux>());
    d->FBrut = true;
  };
  auto client = NouvelleInterface<IGestionnaireTransfertFluxClient, TGestionnaireTransfertFluxClient>(
      NouvelleInterface<IServiceTransfertFlux, TServiceTransfertFlux>());
  std::vector<uint8_t> octets;
  for (auto _ : state) {
    TPossede<TInfosFlux> demande(Nouveau<TInfosFlux>());
    demande->FBrut = true;
    octets.clear();
    TPossede<TInfosFlux> reponse;
    client->Recevoir(demande.get(), 1, nullptr, 0, octets, reponse);
    gestionnaire->MorceauxDemandes.clear();
    gestionnaire->Fins.clear();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTaille));
  PicMemoire(state);
  transfert.Arreter();
  VerifierOctets(state, "téléchargement", octets);
}

void BM_AncreSocket(benchmark::State& state) {
  const std::vector<uint8_t>& image = Image();
  std::vector<uint8_t> recu;
  for (auto _ : state) {
    const int ecoute = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(ecoute, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(ecoute, 1);
    socklen_t l = sizeof a;
    getsockname(ecoute, reinterpret_cast<sockaddr*>(&a), &l);
    std::thread emetteur([&] {
      const int s = accept(ecoute, nullptr, nullptr);
      for (size_t p = 0; p < image.size();) {
        const ssize_t n = write(s, image.data() + p, std::min<size_t>(65536, image.size() - p));
        if (n <= 0) break;
        p += static_cast<size_t>(n);
      }
      close(s);
    });
    const int c = socket(AF_INET, SOCK_STREAM, 0);
    connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
    recu.clear();
    std::vector<uint8_t> tampon(65536);
    ssize_t n;
    while ((n = read(c, tampon.data(), tampon.size())) > 0) recu.insert(recu.end(), tampon.begin(), tampon.begin() + n);
    close(c);
    emetteur.join();
    close(ecoute);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTaille));
  PicMemoire(state);
  VerifierOctets(state, "téléchargement", recu);
}

BENCHMARK(BM_AncreCache)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Cache)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AncreSocket)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CacheTransfert_Telechargement)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace banc_cache_transfert
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_Cache/iterations:3", "BM_AncreCache/iterations:3"},
                     {"BM_CacheTransfert_Telechargement/iterations:3", "BM_AncreSocket/iterations:3"}})
