// Writing, and apart reading, 100,000 file records of 22 fields (every kind
// the codec handles) through the codec and a binary formatter, beside a
// plain anchor: a hand-written codec producing the same bytes into a string
// and reading them back with the same bounds (counts and lengths against the
// bytes left, set bits cleared, Booleans normalised, UTF-8 checked). Both
// writers must give the same bytes; both readers, the same records (written
// again by the anchor's writer outside the measure).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/Ratios.h"
#include "core/stream/BinaryFormatter.h"
#include "platform/Utf16.h"
#include "tests/netbase/EnregistrementFichierEssai.h"

namespace {
namespace banc_codec_enregistrements {

using namespace kc;
using namespace essai_codec;

constexpr int kNombre = 100000;

// Built once and shared by the writers and the checks, so both sides start from the same values.
// Each field is derived from i, which makes the set reproducible from run to run.
const std::vector<TypeNetEssai>& Enregistrements() {
  static const std::vector<TypeNetEssai> v = [] {
    std::vector<TypeNetEssai> r(kNombre);
    for (int i = 0; i < kNombre; ++i) {
      TypeNetEssai& e = r[static_cast<size_t>(i)];
      e.Ident = static_cast<uint32_t>(i + 1);
      e.Teinte = static_cast<TypeTeinteEssai>(i % 3);
      e.Actif = i % 2 == 0;
      e.Mot = static_cast<uint16_t>(i);
      e.Entier = -i;
      e.Cardinal = static_cast<uint32_t>(i) * 7;
      // Widened before the shift: for i = 99,999 the result is 104,856,551,424, which no 32-bit
      // integer holds.
      e.Grand = int64_t{i} << 20;
      e.Reel = i * 0.5;
      e.Date = TDateTime(45000.0 + i);
      e.Ensemble.Inclure(static_cast<uint8_t>(3 + i % 8));
      // Elements stay between 0 and 20, which fit in the three bytes that EcrireMain writes for
      // this set.
      e.EnsembleLarge.Inclure(static_cast<uint8_t>(i % 21));
      e.Domaine.AjouterSemaine(1 + i % 52);
      e.Guid.D1 = static_cast<uint32_t>(i);
      e.Court = TypeChaineCourte8("C" + std::to_string(i % 1000));
      e.Texte = "Salle " + std::to_string(i);
      e.Fixe = {static_cast<uint16_t>(i), 2};
      e.Liste = {i, i + 1, i + 2};
      e.Sous.Code = static_cast<uint16_t>(i % 100);
      e.Sous.Libelle = "Bâtiment " + std::to_string(i % 10);
      e.IdentReference = static_cast<uint32_t>(i / 2);
    }
    return r;
  }();
  return v;
}

// --- the anchor

struct TEcrivain {
  std::string o;
  // Appends the value's memory as it stands, so T must be trivially copyable and its layout and
  // byte order become the format. A smaller n keeps only the leading bytes.
  template <class T>
  void Brut(const T& v, size_t n = sizeof(T)) {
    o.append(reinterpret_cast<const char*>(&v), n);
  }
  // The prefix counts bytes, not characters: "Salle 0" takes 4 + 7 = 11 bytes, and an empty text
  // just the 4 bytes of its zero length.
  void Chaine(const std::string& s) {
    Brut(static_cast<int32_t>(s.size()));
    o.append(s);
  }
};

// Reads forward over a buffer it does not own, which must outlive it. Each advance of p is checked
// first, so p never passes fin and Reste() cannot wrap round.
struct TLecteur {
  const char* p;
  const char* fin;
  size_t Reste() const { return static_cast<size_t>(fin - p); }
  template <class T>
  void Brut(T& v, size_t n = sizeof(T)) {
    if (Reste() < n) throw EReadError();
    std::memcpy(&v, p, n);
    p += n;
  }
  void Chaine(std::string& s) {
    int32_t n = 0;
    Brut(n);
    // The length is checked before assign, so a corrupt one neither reads past the buffer nor asks
    // for a huge allocation. p moves on only once the text has passed the UTF-8 check.
    if (n < 0 || static_cast<size_t>(n) > Reste()) throw EReadError();
    s.assign(p, static_cast<size_t>(n));
    if (!platform::EstUtf8Valide(s)) throw EReadError();
    p += n;
  }
};

// The bytes carry no field names or tags: this order and these widths are the whole format. A
// change here needs the same change in LireMain, and must still match what the codec writes.
void EcrireMain(TEcrivain& w, const TypeNetEssai& e) {
  w.Brut(e.Ident);
  w.Brut(e.Teinte);
  w.Brut(e.Grande);
  w.Brut(e.Actif);
  w.Brut(e.Mot);
  w.Brut(e.Entier);
  w.Brut(e.Cardinal);
  w.Brut(e.Couleur);
  w.Brut(e.Grand);
  w.Brut(e.Reel);
  w.Brut(e.Date);
  w.Brut(e.Ensemble);
  w.Brut(e.EnsembleLarge, 3);
  // Fills the fourth byte of the large set, which the reader takes back as part of a four-byte
  // field.
  w.Brut(uint8_t{0});
  w.Brut(e.Domaine);
  w.Brut(e.Guid);
  w.Brut(e.Empreinte);
  w.Brut(e.Court);
  w.Chaine(e.Texte);
  w.Brut(e.Fixe);
  w.Brut(static_cast<int32_t>(e.Liste.size()));
  for (int32_t v : e.Liste) w.Brut(v);
  w.Brut(e.Sous.Code);
  w.Chaine(e.Sous.Libelle);
  w.Brut(e.IdentReference);
}

void LireMain(TLecteur& r, TypeNetEssai& e) {
  r.Brut(e.Ident);
  r.Brut(e.Teinte);
  r.Brut(e.Grande);
  // Read through a byte because a bool holding anything but 0 or 1 is undefined behaviour; a
  // stored 2 thus becomes true.
  uint8_t b = 0;
  r.Brut(b);
  e.Actif = b != 0;
  r.Brut(e.Mot);
  r.Brut(e.Entier);
  r.Brut(e.Cardinal);
  r.Brut(e.Couleur);
  r.Brut(e.Grand);
  r.Brut(e.Reel);
  r.Brut(e.Date);
  r.Brut(e.Ensemble);
  // The raw read may have set bits that stand for no element, so the set is rebuilt from its own
  // bytes.
  e.Ensemble = TypeEnsembleEssai::DepuisOctets(e.Ensemble.Octets().data());
  uint8_t large[4];
  r.Brut(large, 4);
  e.EnsembleLarge = TypeEnsembleLargeEssai::DepuisOctets(large);
  r.Brut(e.Domaine);
  r.Brut(e.Guid);
  r.Brut(e.Empreinte);
  r.Brut(e.Court);
  r.Chaine(e.Texte);
  r.Brut(e.Fixe);
  int32_t n = 0;
  r.Brut(n);
  // Dividing the bytes left avoids the overflow that n * 4 could cause: with 10 bytes left, at
  // most 2 elements are accepted. The test comes before resize, so a false count allocates
  // nothing.
  if (n < 0 || static_cast<size_t>(n) > r.Reste() / 4) throw EReadError();
  e.Liste.resize(static_cast<size_t>(n));
  for (int32_t& v : e.Liste) r.Brut(v);
  r.Brut(e.Sous.Code);
  r.Chaine(e.Sous.Libelle);
  r.Brut(e.IdentReference);
}

uint64_t EmpreinteOctets(std::string_view octets) {
  kc::bench::TEmpreinte e;
  e.AjouterOctets(octets.data(), octets.size());
  return e.Valeur();
}

// The records as the anchor writes them.
uint64_t EmpreinteEnregistrements(const std::vector<TypeNetEssai>& enregistrements) {
  // Writing the records again compares their field values, where hashing their memory would take
  // in string pointers and padding.
  TEcrivain w;
  for (const TypeNetEssai& e : enregistrements) EcrireMain(w, e);
  return EmpreinteOctets(w.o);
}

// The source records' bytes, written by the codec.
const std::string& OctetsSource() {
  // Both readers take their input from this one buffer. Being static, it outlives the streams and
  // the TLecteur that point into it.
  static const std::string o = [] {
    TMemoryStream flux;
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    for (const TypeNetEssai& e : Enregistrements()) TCodecEnregistrement<TypeNetEssai>::Instance().Ecrire(&f, e);
    return std::string(flux.Octets());
  }();
  return o;
}

void BM_CodecEnregistrements_Ecrire(benchmark::State& state) {
  const auto& codec = TCodecEnregistrement<TypeNetEssai>::Instance();
  const auto& source = Enregistrements();
  // Declared outside the loop so that the last pass's stream is still there to check. Each pass
  // starts with a new, empty stream, and replacing the previous one is part of the measured time.
  std::unique_ptr<TMemoryStream> flux;
  for (auto _ : state) {
    flux = std::make_unique<TMemoryStream>();
    TBinaryFormatter f(TEncodage::UTF8(), false, flux.get());
    for (const TypeNetEssai& e : source) codec.Ecrire(&f, e);
    benchmark::DoNotOptimize(flux->GetSize());
  }
  // The stream is null if the loop body never ran.
  if (flux) kc::bench::VerifierResultat(state, "écrit", EmpreinteOctets(flux->Octets()));
}
BENCHMARK(BM_CodecEnregistrements_Ecrire)->Unit(benchmark::kMillisecond);

void BM_CodecEnregistrements_Lire(benchmark::State& state) {
  const auto& codec = TCodecEnregistrement<TypeNetEssai>::Instance();
  const std::string& octets = OctetsSource();
  // Allocated before the measure and kept between passes, so strings and lists can reuse their
  // storage from the second pass on. The anchor's reader does the same, which keeps the two
  // comparable.
  std::vector<TypeNetEssai> lus(kNombre);
  for (auto _ : state) {
    TMemoryStream flux(TMemoryStream::Vue, octets);
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    for (TypeNetEssai& e : lus) codec.Lire(&f, e);
    benchmark::DoNotOptimize(lus.data());
  }
  // Records vary in length, so a slip anywhere in the reading tends to show in the last one, whose
  // text is "Salle 99999".
  if (lus.back().Texte != Enregistrements().back().Texte) state.SkipWithError("records differ");
  kc::bench::VerifierResultat(state, "lu", EmpreinteEnregistrements(lus));
}
BENCHMARK(BM_CodecEnregistrements_Lire)->Unit(benchmark::kMillisecond);

void BM_CodecEnregistrementsAncre_Ecrire(benchmark::State& state) {
  const auto& source = Enregistrements();
  {
    // The anchor writes the codec's bytes.
    TMemoryStream flux;
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    TEcrivain w;
    // Checked before the timed loop. A hundred records run through the cycles of 3, 8, 21 and 52
    // used to fill the enumeration, the sets and the weeks.
    for (size_t i = 0; i < 100; ++i) {
      TCodecEnregistrement<TypeNetEssai>::Instance().Ecrire(&f, source[i]);
      EcrireMain(w, source[i]);
    }
    if (flux.Octets() != w.o) state.SkipWithError("the anchor's bytes differ from the codec's");
  }
  std::string octets;
  for (auto _ : state) {
    TEcrivain w;
    for (const TypeNetEssai& e : source) EcrireMain(w, e);
    benchmark::DoNotOptimize(w.o.size());
    // Moving the buffer keeps the last pass's bytes for the check without adding a copy to the
    // measure.
    octets = std::move(w.o);
  }
  kc::bench::VerifierResultat(state, "écrit", EmpreinteOctets(octets));
}
BENCHMARK(BM_CodecEnregistrementsAncre_Ecrire)->Unit(benchmark::kMillisecond);

void BM_CodecEnregistrementsAncre_Lire(benchmark::State& state) {
  const std::string& octets = OctetsSource();
  std::vector<TypeNetEssai> lus(kNombre);
  for (auto _ : state) {
    // A new reader on each pass starts again at the first byte.
    TLecteur r{octets.data(), octets.data() + octets.size()};
    for (TypeNetEssai& e : lus) LireMain(r, e);
    benchmark::DoNotOptimize(lus.data());
  }
  if (lus.back().Texte != Enregistrements().back().Texte) state.SkipWithError("records differ");
  kc::bench::VerifierResultat(state, "lu", EmpreinteEnregistrements(lus));
}
BENCHMARK(BM_CodecEnregistrementsAncre_Lire)->Unit(benchmark::kMillisecond);

}  // namespace banc_codec_enregistrements
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_CodecEnregistrements_Ecrire", "BM_CodecEnregistrementsAncre_Ecrire"},
                     {"BM_CodecEnregistrements_Lire", "BM_CodecEnregistrementsAncre_Lire"}})
