// Skeletons, fingerprints and pictures. A 50 MB base file (40 DATA sections
// and a few commands): its skeleton with the SHA-256 of every 32 KB block
// beside a plain SHA-256 of each of the same blocks (their bounds taken from
// a skeleton built before); its rebuild from a minimal
// stream (one changed block in four, the rest from the client's copy, MD5
// checked) beside a plain copy of the bytes and their MD5; a 1024 x 768
// 24-bit BMP made into a JPEG of quality 90 beside libjpeg-turbo encoding
// the same pixels. Each pair checks the same result: the blocks' digests in
// order, the bytes rebuilt, the JPEG's bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "bench/AncreJPEG.h"
#include "bench/Ratios.h"
#include "core/stream/Empreintes.h"
#include "core/stream/ImagesJPEG.h"
#include "core/stream/Stream.h"
#include "netbase/NetFormatter.h"
#include "netbase/SqueletteNetFichier.h"
#include "platform/Images.h"
#include "tests/core/stream/ImagesEssai.h"
#include "tests/netbase/SqueletteEssai.h"

namespace {
namespace banc_squelette {

using namespace kc;

// Every cutter here is given this size, so the block numbers written in Reponse() and the bounds
// hashed by the anchor refer to the same cutting as the skeletons.
constexpr int64_t kBloc = 0x8000;

// The size and digest of bytes, under the pair's key.
void VerifierOctets(benchmark::State& state, const char* cle, const uint8_t* p, size_t n) {
  bench::TEmpreinte e;
  e.AjouterOctets(p, n);
  bench::VerifierResultat(state, cle, std::pair(n, e.Valeur()));
}

// Built on the first call and kept for the whole run; the skeleton and rebuild measures call it
// before their loops, so its cost stays out of their timings. Section i holds 1,280,000 + 17 * i
// bytes. As 1,280,000 is 39 * 32,768 + 2,048 and i stops at 39, no section length is a whole
// number of blocks.
const std::vector<uint8_t>& Fichier() {
  static const std::vector<uint8_t> octets = [] {
    essai_squelette::TFichierEssai f;
    for (int i = 0; i < 40; ++i)
      f.Donnees.push_back({"TABLE" + std::to_string(i), essai_squelette::Motif(1250 * 1024 + 17 * i, i)});
    for (int i = 0; i < 5; ++i) f.Commandes.push_back(essai_squelette::Motif(300, 100 + i));
    return f.Octets();
  }();
  return octets;
}

// Opens a formatter on the bytes and has it build the skeleton. The stream and the formatter end
// with this call while callers keep reading the result; the formatter, declared last, is destroyed
// before the stream it was created on.
std::unique_ptr<TSqueletteNetFichier> Squelette(const std::vector<uint8_t>& octets,
                                                const IDecoupeurDonneesBrutes& decoupeur) {
  TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, nullptr);
  // The cast is to a reference, so a formatter of another class throws std::bad_cast instead of
  // giving a null pointer.
  return dynamic_cast<TNetDatabaseFormatter&>(*f).ConstruireSquelette(&decoupeur);
}

void BM_Squelette_Nous(benchmark::State& state) {
  const auto& octets = Fichier();
  const TDecoupeurDonneesBrutesStandard decoupeur(kBloc);
  std::unique_ptr<TSqueletteNetFichier> s;
  for (auto _ : state) {
    // From the second pass on, this assignment also frees the previous skeleton, which is timed
    // with the rest. The last one survives the loop for the check below.
    s = Squelette(octets, decoupeur);
    std::vector<uint8_t> empreintes = TUtilitairesSqueletteNetFichier::SerialiserEmpreintes(*s);
    benchmark::DoNotOptimize(empreintes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(octets.size()));
  bench::TEmpreinte e;
  for (int32_t i = 0; i < s->GetNombreElements(); ++i)
    for (const TypeInfosDonneesBrute& b : s->GetElement(i)->FInfosDonneesBrute) {
      // A block's start is relative to its element, so the sum is its position in the file: block
      // start 32,768 in an element at 1,000 gives 33,768. Adding it before the digest makes a
      // misplaced block show even when its digest is right.
      e.Ajouter(s->GetElement(i)->FDebut + b.Debut);
      e.AjouterOctets(b.Empreinte.data(), b.Empreinte.size());
    }
  bench::VerifierResultat(state, "empreintes", e);
}
BENCHMARK(BM_Squelette_Nous)->Unit(benchmark::kMillisecond);

void BM_Squelette_Ancre(benchmark::State& state) {
  const auto& octets = Fichier();
  // The blocks' bounds in the file.
  std::vector<std::pair<int64_t, int64_t>> blocs;
  {
    const TDecoupeurDonneesBrutesStandard decoupeur(kBloc);
    // This skeleton only supplies the bounds; it is freed at the end of the scope, before the
    // timing starts.
    auto s = Squelette(octets, decoupeur);
    for (int32_t i = 0; i < s->GetNombreElements(); ++i)
      for (const TypeInfosDonneesBrute& b : s->GetElement(i)->FInfosDonneesBrute)
        blocs.emplace_back(s->GetElement(i)->FDebut + b.Debut, b.Taille);
  }
  std::vector<std::array<uint8_t, 32>> empreintes(blocs.size());
  for (auto _ : state) {
    for (size_t i = 0; i < blocs.size(); ++i)
      empreintes[i] = EmpreinteSHA256(octets.data() + blocs[i].first, static_cast<size_t>(blocs[i].second));
    benchmark::DoNotOptimize(empreintes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(octets.size()));
  bench::TEmpreinte e;
  for (size_t i = 0; i < blocs.size(); ++i) {
    // Position then digest, in the order BM_Squelette_Nous adds them; any other order would make
    // the pair disagree.
    e.Ajouter(blocs[i].first);
    e.AjouterOctets(empreintes[i].data(), empreintes[i].size());
  }
  bench::VerifierResultat(state, "empreintes", e);
}
BENCHMARK(BM_Squelette_Ancre)->Unit(benchmark::kMillisecond);

// The server's answer: the head, then each element partial with one block
// in four sent again (changed), its expected length and digest.
struct TReponse {
  std::vector<uint8_t> Minimal, Attendu;
  std::unique_ptr<TSqueletteNetFichier> Squelette;
};

// Writes the minimal stream and the expected file side by side, element by element: what the
// stream leaves out must come from the client's copy, yet still goes into Attendu. The length and
// MD5 can only be written last, once Attendu is complete.
const TReponse& Reponse() {
  static const TReponse r = [] {
    TReponse r;
    const auto& client = Fichier();
    const TDecoupeurDonneesBrutesStandard decoupeur(kBloc);
    r.Squelette = Squelette(client, decoupeur);
    // The head is everything before the first element, so the file must have at least one.
    const int64_t tete = r.Squelette->GetElement(0)->FDebut;
    essai_squelette::TOctets o;
    o.Bloc(std::vector<uint8_t>(client.begin(), client.begin() + tete));
    r.Attendu.assign(client.begin(), client.begin() + tete);
    o.N<uint32_t>(static_cast<uint32_t>(r.Squelette->GetNombreElements()));
    for (int32_t i = 0; i < r.Squelette->GetNombreElements(); ++i) {
      const TElementSquelette* e = r.Squelette->GetElement(i);
      o.Chaine(e->FNom);
      // An element without raw-data blocks is sent as its name and state alone; its bytes are
      // expected unchanged from the client's copy.
      if (e->FInfosDonneesBrute.empty()) {
        o.N<uint32_t>(SFES_CompletClient);
        r.Attendu.insert(r.Attendu.end(), client.begin() + e->FDebut, client.begin() + e->FDebut + e->FTaille);
        continue;
      }
      const auto& blocs = e->FInfosDonneesBrute;
      uint32_t changes = 0;
      // The count precedes the blocks in the stream, so it is worked out first and must agree with
      // the b % 4 == 0 test below. It rounds up: 41 blocks give 11, numbers 0, 4 and so on to 40.
      for (size_t b = 0; b < blocs.size(); b += 4) ++changes;
      o.N<uint32_t>(SFES_PartielClient).N<uint32_t>(static_cast<uint32_t>(blocs.size())).N<uint32_t>(changes);
      for (size_t b = 0; b < blocs.size(); ++b) {
        std::vector<uint8_t> bloc(client.begin() + e->FDebut + blocs[b].Debut,
                                  client.begin() + e->FDebut + blocs[b].Debut + blocs[b].Taille);
        if (b % 4 == 0) {
          // Flipping all bits of the first byte always changes the block and keeps its length, so
          // a rebuild that wrongly took the client's block would differ from Attendu.
          bloc[0] ^= 0xFF;
          o.N<uint32_t>(static_cast<uint32_t>(b)).Bloc(bloc);
        }
        r.Attendu.insert(r.Attendu.end(), bloc.begin(), bloc.end());
      }
    }
    o.N<uint32_t>(static_cast<uint32_t>(r.Attendu.size())).N<uint8_t>(1);
    const auto md5 = EmpreinteMD5(r.Attendu).Octets();
    o.Brut(std::vector<uint8_t>(md5.begin(), md5.end()));
    r.Minimal = std::move(o.V);
    return r;
  }();
  return r;
}

void BM_Reconstitution_Nous(benchmark::State& state) {
  const TReponse& r = Reponse();
  const auto& client = Fichier();
  std::vector<uint8_t> o;
  for (auto _ : state) {
    TMemoryStream copie(TMemoryStream::Vue,
                        std::string_view(reinterpret_cast<const char*>(client.data()), client.size()));
    o = TUtilitairesSqueletteNetFichier::ReconstituerFluxComplet(r.Minimal, copie, *r.Squelette);
    // The whole result is compared on each pass, inside the timed loop, so this measure includes
    // the comparison.
    if (o != r.Attendu) state.SkipWithError("rebuilt stream differs");
    benchmark::DoNotOptimize(o.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(r.Attendu.size()));
  VerifierOctets(state, "reconstitution", o.data(), o.size());
}
BENCHMARK(BM_Reconstitution_Nous)->Unit(benchmark::kMillisecond);

void BM_Reconstitution_Ancre(benchmark::State& state) {
  const TReponse& r = Reponse();
  std::vector<uint8_t> o;
  for (auto _ : state) {
    // A new vector on each pass, since the rebuild also returns a new one; the allocation and the
    // zero fill are timed.
    o = std::vector<uint8_t>(r.Attendu.size());
    std::memcpy(o.data(), r.Attendu.data(), o.size());
    auto md5 = EmpreinteMD5(o);
    benchmark::DoNotOptimize(&md5);
    benchmark::DoNotOptimize(o.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(r.Attendu.size()));
  VerifierOctets(state, "reconstitution", o.data(), o.size());
}
BENCHMARK(BM_Reconstitution_Ancre)->Unit(benchmark::kMillisecond);

constexpr int kLargeur = 1024, kHauteur = 768;

const std::vector<uint8_t>& Bmp() {
  static const std::vector<uint8_t> bmp = essai_images::BMP(kLargeur, kHauteur, 24);
  return bmp;
}

void BM_BMPVersJPEG_Nous(benchmark::State& state) {
  std::unique_ptr<TJPEGImage> jpeg;
  for (auto _ : state) {
    // No quality is passed, so the pair agrees only while the conversion itself encodes as the
    // anchor does at 90.
    jpeg = ChargerImageJPEGDepuisOctets(Bmp(), ".bmp");
    if (!jpeg) state.SkipWithError("no picture");
    benchmark::DoNotOptimize(jpeg.get());
  }
  // After a failed conversion there are no bytes to read, and only the error is reported.
  if (jpeg) VerifierOctets(state, "jpeg", jpeg->Octets().data(), jpeg->Octets().size());
}
BENCHMARK(BM_BMPVersJPEG_Nous)->Unit(benchmark::kMillisecond);

// libjpeg-turbo alone, on the pixels already in memory.
void BM_BMPVersJPEG_Ancre(benchmark::State& state) {
  std::vector<uint8_t> pixels(static_cast<size_t>(kLargeur) * kHauteur * 3);
  for (int y = 0; y < kHauteur; ++y)
    for (int x = 0; x < kLargeur; ++x) {
      const essai_images::TRGB c = essai_images::Couleur(x, kLargeur);
      // Three bytes per pixel, rows from the top without padding: x = 2, y = 1 starts at (1,024 +
      // 2) * 3 = 3,078.
      uint8_t* p = &pixels[(static_cast<size_t>(y) * kLargeur + static_cast<size_t>(x)) * 3];
      // Red comes first here, while a 24-bit BMP stores blue first. The colour depends on x alone,
      // so all rows are alike and their order cannot matter.
      p[0] = c.R, p[1] = c.G, p[2] = c.B;
    }
  std::vector<uint8_t> jpeg;
  for (auto _ : state) {
    jpeg = bench::EncoderJPEGLibjpeg(pixels, kLargeur, kHauteur, 90);
    benchmark::DoNotOptimize(jpeg.data());
  }
  VerifierOctets(state, "jpeg", jpeg.data(), jpeg.size());
}
BENCHMARK(BM_BMPVersJPEG_Ancre)->Unit(benchmark::kMillisecond);

}  // namespace banc_squelette
}  // namespace

// Each pair names the measure, then its anchor. These are strings matching the registered function
// names, so a renamed function must be renamed here too.
KC_BENCHMARK_RATIOS({{"BM_Squelette_Nous", "BM_Squelette_Ancre"},
                     {"BM_Reconstitution_Nous", "BM_Reconstitution_Ancre"},
                     {"BM_BMPVersJPEG_Nous", "BM_BMPVersJPEG_Ancre"}})
