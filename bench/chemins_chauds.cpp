// The hot paths of the foundation, each measured beside a plain anchor doing
// the same work on the same data in the same run:
//  - a 21-field record written and read by the binary formatter, against a
//    hand-written codec of the same bytes (same bounds and UTF-8 checks);
//  - the same record as an object, written (EcrireObjet) and apart read
//    (LireObjet), against the class name and fields written and read by hand;
//  - a marshalled service call (3 integers and 2 strings in, a string out,
//    an integer result), against the same request and response bytes
//    marshalled by hand (and, for information, a direct call);
//  - a lookup of a string index (French names), against a std::multimap keyed
//    by the collator's sort keys, the looked-up key's sort key computed per
//    lookup;
//  - the placement of 100,000 pending entries of that index, against the
//    same keys as the index's (the collator's first half, the texts compared
//    when two are equal) computed once and a stable sort;
//  - a lookup of the unique Ident index, against a std::unordered_map.
// Runs alternate (random interleaving) and each pair prints the ratio of the
// medians, with its limit. Each side hands what it computed (sums, bytes,
// orders) to VerifierResultat (Ratios.h): a pair whose sides differ fails. The peak memory of the 100,000-record, 10-index
// table is measured by xi_index (kc_bancs: BM_InsertionEtPlacement, pic_Mo).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Ratios.h"
#include "bench/ServiceBanc_idl.h"
#include "core/InitialisationCore.h"
#include "core/rpc/ExecuteurServiceInvocable.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/ObjetSerialisable.h"
#include "core/xi/XiClientServeur.h"
#include "platform/Collation.h"
#include "platform/Utf16.h"

// Heap allocations counted while gCompter is set (the executing side of a call).
namespace {
// Both variables are thread_local, so the flag and the count belong to the thread that makes the
// call: allocations on other threads are not mixed in, and plain increments need no atomic.
thread_local bool gCompter = false;
thread_local uint64_t gAllocations = 0;
}  // namespace

// The replacements pair malloc with free themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t taille) {
  if (gCompter) ++gAllocations;
  // A size of 0 becomes 1 because malloc(0) may return null, which would be taken for exhausted
  // memory and thrown as bad_alloc.
  if (void* p = std::malloc(taille ? taille : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace kc;

// ---------------------------------------------------------------------------
// Data

struct TFiche {
  uint32_t Ident = 0;
  std::string Nom;
  std::string Prenom;
  std::string Ville;
  std::string Courriel;
  uint32_t Classe = 0;
  uint32_t Groupe = 0;
  int32_t Rang = 0;
  double DateNaissance = 0;
  double DateEntree = 0;
  double Moyenne = 0;
  bool Boursier = false;
  bool Interne = false;
  bool Redoublant = false;
  uint16_t Annee = 0;
  uint16_t Option = 0;
  uint32_t Responsable = 0;
  uint32_t Regime = 0;
  int64_t Identifiant = 0;
  uint32_t Couleur = 0;
  uint8_t Niveau = 0;
};
// Boost.Describe sees only the members listed here. A field added to TFiche must be added to this
// list as well, and to the four functions below that write and read a record field by field.
BOOST_DESCRIBE_STRUCT(TFiche, (), (Ident, Nom, Prenom, Ville, Courriel, Classe, Groupe, Rang, DateNaissance,
                                   DateEntree, Moyenne, Boursier, Interne, Redoublant, Annee, Option, Responsable,
                                   Regime, Identifiant, Couleur, Niveau))

const std::vector<std::string> kNoms{"Dupont",  "Lefèvre", "Éluard",   "Martin-Dubois", "Noël",    "Bœuf",
                                     "Çelik",   "Moreau",  "Gaëlle",   "Le Goff",       "O'Neil",  "Dàvila",
                                     "Lambert", "Roux",    "Fournier", "Girard-Léger",  "Bonnet",  "Mercier",
                                     "Blanc",   "Guérin",  "Muller",   "Henry",         "Rousseau", "Nicolas",
                                     "Perrin",  "Morin",   "Mathieu",  "Clément",       "Gauthier", "Dumont",
                                     "Lopez",   "Fontaine", "Chevalier", "Robin",       "Masson",  "Sánchez",
                                     "Æbischer", "Faure",  "André",    "Lœvenbruck"};
const std::vector<std::string> kPrenoms{"Élodie", "jean",   "Zoé",    "Anaïs",  "François", "marc-antoine",
                                        "Léa",    "Hélène", "Noé",    "Chloé",  "Jérôme",   "Inès",
                                        "Ève",    "Agnès",  "Cécile", "Loïc",   "Maël",     "Bérénice",
                                        "Théo",   "Aurélie", "René",  "Joël",   "Grégoire", "Sœur"};
const std::vector<std::string> kParticules{"", "de ", "D'", "le ", "Mac", "van ", "da ", "l'", "DE LA ", "Saint-"};

// About 100,000 distinct names (particle, name, given name, a number for the rest).
std::string NomPersonne(uint32_t i) {
  // The index is split like a number with mixed digits: i % 10 picks the particle, the next digit
  // (base 40) the name, the next (base 24) the given name. What is left counts full rounds of 10 *
  // 40 * 24 = 9600. For i = 9611: particle 1, name 961 % 40 = 1, given name 24 % 24 = 0, remainder
  // 1, which gives "de Lefèvre Élodie 1".
  const std::string& p = kParticules[i % kParticules.size()];
  const std::string& n = kNoms[(i / kParticules.size()) % kNoms.size()];
  const std::string& q = kPrenoms[(i / (kParticules.size() * kNoms.size())) % kPrenoms.size()];
  uint32_t reste = i / static_cast<uint32_t>(kParticules.size() * kNoms.size() * kPrenoms.size());
  std::string r = p + n + " " + q;
  // The suffix keeps names distinct beyond the first 9600. With indexes below 100,000 it goes from
  // 1 to 10.
  if (reste) r += " " + std::to_string(reste);
  return r;
}

// Builds record i from i alone, so both sides of a pair work on identical data and two runs see
// the same records. The moduli differ from field to field so that the values do not all repeat
// together.
TFiche Fiche(uint32_t i) {
  TFiche f;
  f.Ident = i + 1;
  f.Nom = kParticules[i % kParticules.size()] + kNoms[i % kNoms.size()];
  f.Prenom = kPrenoms[i % kPrenoms.size()];
  f.Ville = i % 3 ? "Saint-Étienne" : "Paris";
  f.Courriel = "eleve" + std::to_string(i) + "@universite.example";
  f.Classe = i % 40;
  f.Groupe = i % 977;
  // The cast comes before the subtraction so that it is done on signed values: i = 0 gives -3, and
  // the range is -3 to 31. Negative numbers thus go through both codecs too.
  f.Rang = static_cast<int32_t>(i % 35) - 3;
  f.DateNaissance = 36000.5 + i % 4000;
  f.DateEntree = 44000.25 + i % 900;
  f.Moyenne = (i % 200) / 10.0;
  f.Boursier = i % 2;
  f.Interne = i % 3 == 0;
  f.Redoublant = i % 7 == 0;
  f.Annee = static_cast<uint16_t>(2000 + i % 25);
  f.Option = static_cast<uint16_t>(i % 12);
  f.Responsable = i * 3;
  f.Regime = i % 4;
  // i is widened before the multiplication. In 32 bits the product would wrap from i = 4295 on,
  // since 4295 * 1000003 = 4295012885 exceeds 4294967295.
  f.Identifiant = int64_t(i) * 1000003;
  f.Couleur = 0xFF00FF ^ i;
  f.Niveau = static_cast<uint8_t>(i % 5);
  return f;
}

constexpr uint32_t kNbFiches = 1000;

// The records are built once, on the first call, and shared afterwards. The benchmarks call this
// before their timing loop, so the construction is not measured.
const std::vector<TFiche>& Fiches() {
  static const std::vector<TFiche> v = [] {
    std::vector<TFiche> r;
    for (uint32_t i = 0; i < kNbFiches; ++i) r.push_back(Fiche(i));
    return r;
  }();
  return v;
}

// ---------------------------------------------------------------------------
// The formatter against a hand-written codec

void EcrireFiche(IFormatter* f, const TFiche& x) {
  // No field name or tag is passed, so a value is recognised by its position alone. This order
  // must stay the same in LireFiche, EcrireFicheMain and LireFicheMain; swapping two fields in one
  // of them breaks the round trip or the byte comparison with the anchor.
  f->EcrireCardinal(x.Ident);
  f->EcrireString(x.Nom);
  f->EcrireString(x.Prenom);
  f->EcrireString(x.Ville);
  f->EcrireString(x.Courriel);
  f->EcrireCardinal(x.Classe);
  f->EcrireCardinal(x.Groupe);
  f->EcrireInteger(x.Rang);
  f->EcrireDouble(x.DateNaissance);
  f->EcrireDouble(x.DateEntree);
  f->EcrireDouble(x.Moyenne);
  f->EcrireBoolean(x.Boursier);
  f->EcrireBoolean(x.Interne);
  f->EcrireBoolean(x.Redoublant);
  f->EcrireWord(x.Annee);
  f->EcrireWord(x.Option);
  f->EcrireCardinal(x.Responsable);
  f->EcrireCardinal(x.Regime);
  f->EcrireInt64(x.Identifiant);
  f->EcrireCardinal(x.Couleur);
  f->EcrireByte(x.Niveau);
}

void LireFiche(IFormatter* f, TFiche& x) {
  // Mirrors EcrireFiche call for call. The target record is overwritten in full, which lets the
  // benchmarks reuse one TFiche for all the reads.
  f->LireCardinal(x.Ident);
  f->LireString(x.Nom);
  f->LireString(x.Prenom);
  f->LireString(x.Ville);
  f->LireString(x.Courriel);
  f->LireCardinal(x.Classe);
  f->LireCardinal(x.Groupe);
  f->LireInteger(x.Rang);
  f->LireDouble(x.DateNaissance);
  f->LireDouble(x.DateEntree);
  f->LireDouble(x.Moyenne);
  f->LireBoolean(x.Boursier);
  f->LireBoolean(x.Interne);
  f->LireBoolean(x.Redoublant);
  f->LireWord(x.Annee);
  f->LireWord(x.Option);
  f->LireCardinal(x.Responsable);
  f->LireCardinal(x.Regime);
  f->LireInt64(x.Identifiant);
  f->LireCardinal(x.Couleur);
  f->LireByte(x.Niveau);
}

// The anchor: raw little-endian values appended to a string, strings as a
// 32-bit count and UTF-8 checked in place; reads check every bound.
struct TEcrivainMain {
  // The writer only refers to the string and appends to it. The string must outlive the writer,
  // and clearing it between passes is up to the caller.
  std::string& o;
  template <class T>
  void Brut(T v) {
    // The value's own bytes are copied, so the layout follows the machine's byte order, and the
    // type of the argument fixes how many bytes are written. That is why callers cast explicitly:
    // int32_t for a count, uint8_t for a boolean.
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    o.append(b, sizeof(T));
  }
  void Texte(const std::string& s) {
    if (!platform::EstUtf8Valide(s)) {
      // Invalid text is repaired, then written by a second call. The recursion ends because the
      // repaired text passes the check; it relies on Utf8Valide returning text that EstUtf8Valide
      // accepts.
      Texte(platform::Utf8Valide(s));
      return;
    }
    // The count is in bytes, not characters: "Paris" takes 4 + 5 = 9 bytes, while "Noël" has a
    // count of 5.
    Brut(static_cast<int32_t>(s.size()));
    o.append(s);
  }
};

struct TLecteurMain {
  // p is the next unread byte and fin is one past the last. The reads below keep p <= fin, so fin
  // - p is never negative and can be compared as a size. The bytes are not owned and must outlive
  // the reader.
  const char* p;
  const char* fin;
  template <class T>
  void Brut(T& v) {
    // The bound is checked before the copy, so a truncated input throws with p and v unchanged.
    if (static_cast<size_t>(fin - p) < sizeof(T)) throw EReadError();
    std::memcpy(&v, p, sizeof(T));
    p += sizeof(T);
  }
  void Texte(std::string& s) {
    int32_t n = 0;
    Brut(n);
    // A zero or negative count gives an empty string and consumes nothing beyond the count itself.
    // Dealing with negatives here also makes the later cast of n to size_t lossless.
    if (n < 1) {
      s.clear();
      return;
    }
    // p is already past the count here, so n is compared with the bytes that really follow. The
    // view is formed only after this test and cannot reach beyond fin.
    if (n > fin - p) throw EReadError();
    std::string_view v(p, static_cast<size_t>(n));
    p += n;
    if (platform::EstUtf8Valide(v))
      s.assign(v);
    else
      s = platform::Utf8Valide(v);
  }
  void Booleen(bool& b) {
    // The byte is read as an integer and then compared with 0. Copying it straight into a bool
    // would be undefined for values other than 0 and 1; this way any nonzero byte reads as true.
    uint8_t o = 0;
    Brut(o);
    b = o != 0;
  }
};

void EcrireFicheMain(TEcrivainMain& e, const TFiche& x) {
  // The fixed-width fields and the four string counts add up to 84 bytes per record; the rest is
  // the text of Nom, Prenom, Ville and Courriel.
  e.Brut(x.Ident);
  e.Texte(x.Nom);
  e.Texte(x.Prenom);
  e.Texte(x.Ville);
  e.Texte(x.Courriel);
  e.Brut(x.Classe);
  e.Brut(x.Groupe);
  e.Brut(x.Rang);
  e.Brut(x.DateNaissance);
  e.Brut(x.DateEntree);
  e.Brut(x.Moyenne);
  e.Brut(static_cast<uint8_t>(x.Boursier));
  e.Brut(static_cast<uint8_t>(x.Interne));
  e.Brut(static_cast<uint8_t>(x.Redoublant));
  e.Brut(x.Annee);
  e.Brut(x.Option);
  e.Brut(x.Responsable);
  e.Brut(x.Regime);
  e.Brut(x.Identifiant);
  e.Brut(x.Couleur);
  e.Brut(x.Niveau);
}

void LireFicheMain(TLecteurMain& l, TFiche& x) {
  l.Brut(x.Ident);
  l.Texte(x.Nom);
  l.Texte(x.Prenom);
  l.Texte(x.Ville);
  l.Texte(x.Courriel);
  l.Brut(x.Classe);
  l.Brut(x.Groupe);
  l.Brut(x.Rang);
  l.Brut(x.DateNaissance);
  l.Brut(x.DateEntree);
  l.Brut(x.Moyenne);
  l.Booleen(x.Boursier);
  l.Booleen(x.Interne);
  l.Booleen(x.Redoublant);
  l.Brut(x.Annee);
  l.Brut(x.Option);
  l.Brut(x.Responsable);
  l.Brut(x.Regime);
  l.Brut(x.Identifiant);
  l.Brut(x.Couleur);
  l.Brut(x.Niveau);
}

uint64_t EmpreinteOctets(std::string_view octets) {
  kc::bench::TEmpreinte e;
  e.AjouterOctets(octets.data(), octets.size());
  return e.Valeur();
}

// Every field of a record, as the hand-written codec writes it.
uint64_t EmpreinteFiche(const TFiche& x) {
  std::string octets;
  // The digest is taken on the encoded bytes, not on the struct in memory, so padding and string
  // pointers cannot influence it. Two records with the same field values give the same digest.
  TEcrivainMain e{octets};
  EcrireFicheMain(e, x);
  return EmpreinteOctets(octets);
}

void BM_Formateur_Nous(benchmark::State& state) {
  const auto& fiches = Fiches();
  TMemoryStream flux;
  TFiche lue;
  uint64_t somme = 0;
  for (auto _ : state) {
    // The stream and the record are declared outside the loop and reused, so buffers they have
    // already grown can serve again. The anchor does the same with its string and its record.
    flux.Clear();
    {
      // The inner scope ends the writing formatter before the stream is rewound, so the two
      // formatters are never on the stream at the same time.
      TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
      IFormatter* i = f.AsIFormatter();
      for (const TFiche& x : fiches) EcrireFiche(i, x);
    }
    flux.SetPosition(0);
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    IFormatter* i = f.AsIFormatter();
    // Reset on each pass, so the sum handed to the check is that of one pass and does not depend
    // on how many iterations ran.
    somme = 0;
    for (size_t k = 0; k < fiches.size(); ++k) {
      LireFiche(i, lue);
      somme += lue.Ident + lue.Nom.size();
    }
    benchmark::DoNotOptimize(somme);
  }
  // The check runs after the loop and is not timed. lue holds the last record read, so its digest
  // covers that record in full, while the sum covers the Ident and the name length of all 1000.
  // The second check compares the whole encoded output.
  kc::bench::VerifierResultat(state, "formateur", std::make_pair(somme, EmpreinteFiche(lue)));
  kc::bench::VerifierResultat(state, "formateur octets", EmpreinteOctets(flux.Octets()));
  state.SetItemsProcessed(state.iterations() * kNbFiches);
}

void BM_Formateur_Ancre(benchmark::State& state) {
  const auto& fiches = Fiches();
  std::string octets;
  TFiche lue;
  uint64_t somme = 0;
  for (auto _ : state) {
    // clear() keeps the capacity of the string, so after the first pass the anchor writes without
    // growing its buffer again.
    octets.clear();
    TEcrivainMain e{octets};
    for (const TFiche& x : fiches) EcrireFicheMain(e, x);
    TLecteurMain l{octets.data(), octets.data() + octets.size()};
    somme = 0;
    for (size_t k = 0; k < fiches.size(); ++k) {
      LireFicheMain(l, lue);
      somme += lue.Ident + lue.Nom.size();
    }
    benchmark::DoNotOptimize(somme);
  }
  kc::bench::VerifierResultat(state, "formateur", std::make_pair(somme, EmpreinteFiche(lue)));
  kc::bench::VerifierResultat(state, "formateur octets", EmpreinteOctets(octets));
  state.SetItemsProcessed(state.iterations() * kNbFiches);
}

// ---------------------------------------------------------------------------
// Objects

class TFicheObjet : public TObjetSerialisable {
  KC_CLASSE(TFicheObjet, TObjetSerialisable)

 public:
  explicit TFicheObjet(bool libererSurDerniereRef = true) : TObjetSerialisable(libererSurDerniereRef) {}
  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    // The base class goes first here and in Deserialiser; the two must keep the same order. The
    // anchor writes nothing between the class name and the fields, so the "objets écrits" check
    // would fail if the base put bytes of its own there.
    TObjetSerialisable::Serialiser(f, format);
    EcrireFiche(f, FFiche);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(f, format);
    LireFiche(f, FFiche);
  }
  TFiche FFiche;
};

const std::vector<Intf<IInterface>>& Objets() {
  static const std::vector<Intf<IInterface>> v = [] {
    std::vector<Intf<IInterface>> r;
    // Each object receives a copy of a record. The vector is static and holds a reference on each
    // object, so the raw pointers obtained from it later stay valid while the benchmarks run.
    for (const TFiche& x : Fiches()) {
      auto* o = Nouveau<TFicheObjet>(true);
      o->FFiche = x;
      r.emplace_back(o->AsIInterface());
    }
    return r;
  }();
  return v;
}

// The objects' bytes as EcrireObjet writes them.
std::string OctetsObjets() {
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  for (const auto& o : Objets()) f.EcrireObjet(o.get(), TFSTout::Classe());
  // The bytes are copied out because the stream is local and ends with the function.
  return std::string(flux.Octets());
}

// The anchor writes this name before each record and compares it when reading. It must be the name
// EcrireObjet writes for TFicheObjet; after a change to the class name the "objets écrits" check
// fails until this constant follows.
const std::string kNomClasseFiche = "TFICHEOBJET";

// The same bytes written by hand.
void EcrireObjetsMain(std::string& octets) {
  TEcrivainMain e{octets};
  for (const auto& o : Objets()) {
    // The cast result is used without a test, which relies on Objets() containing nothing but
    // TFicheObjet instances.
    auto* x = dynamic_cast<TFicheObjet*>(o.get());
    e.Texte(kNomClasseFiche);
    EcrireFicheMain(e, x->FFiche);
  }
}

// What was read: the sum of the numbers and a digest of every record.
std::pair<uint64_t, uint64_t> ResultatLecture(const std::vector<Intf<IInterface>>& lus) {
  // The records are encoded again with the hand-written codec, one after the other, so the digest
  // covers each field and also the order in which the objects were read.
  std::string octets;
  TEcrivainMain e{octets};
  uint64_t somme = 0;
  for (const auto& o : lus) {
    const TFiche& x = dynamic_cast<TFicheObjet*>(o.get())->FFiche;
    somme += x.Ident;
    EcrireFicheMain(e, x);
  }
  return {somme, EmpreinteOctets(octets)};
}

void BM_ObjetsEcrire_Nous(benchmark::State& state) {
  const auto& objets = Objets();
  TMemoryStream flux;
  for (auto _ : state) {
    flux.Clear();
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    for (const auto& o : objets) f.EcrireObjet(o.get(), TFSTout::Classe());
    benchmark::DoNotOptimize(flux.GetSize());
  }
  kc::bench::VerifierResultat(state, "objets écrits", EmpreinteOctets(flux.Octets()));
  state.SetItemsProcessed(state.iterations() * kNbFiches);
}

void BM_ObjetsEcrire_Ancre(benchmark::State& state) {
  std::string octets;
  for (auto _ : state) {
    octets.clear();
    EcrireObjetsMain(octets);
    benchmark::DoNotOptimize(octets.size());
  }
  kc::bench::VerifierResultat(state, "objets écrits", EmpreinteOctets(octets));
  state.SetItemsProcessed(state.iterations() * kNbFiches);
}

void BM_ObjetsLire_Nous(benchmark::State& state) {
  // The bytes are prepared before the loop and not modified, so each pass decodes the same input
  // and no writing is timed.
  const std::string octets = OctetsObjets();
  // The slots start empty and are filled again on each pass. From the second pass on, each read
  // finds the previous object in its slot, and replacing it is part of the measured time, as in
  // the anchor.
  std::vector<Intf<IInterface>> lus(kNbFiches);
  uint64_t somme = 0;
  for (auto _ : state) {
    TMemoryStream flux(TMemoryStream::Vue, octets);
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    somme = 0;
    for (Intf<IInterface>& lu : lus) {
      f.LireObjet(TFSTout::Classe(), lu, &TFicheObjet::ClasseInfo());
      somme += dynamic_cast<TFicheObjet*>(lu.get())->FFiche.Ident;
    }
    benchmark::DoNotOptimize(somme);
  }
  kc::bench::VerifierResultat(state, "objets lus", ResultatLecture(lus));
  state.SetItemsProcessed(state.iterations() * kNbFiches);
}

void BM_ObjetsLire_Ancre(benchmark::State& state) {
  std::string octets;
  EcrireObjetsMain(octets);
  std::vector<Intf<IInterface>> lus(kNbFiches);
  uint64_t somme = 0;
  for (auto _ : state) {
    TLecteurMain l{octets.data(), octets.data() + octets.size()};
    somme = 0;
    std::string nom;
    for (Intf<IInterface>& lu : lus) {
      l.Texte(nom);
      if (nom != kNomClasseFiche) throw EReadError();
      auto* x = Nouveau<TFicheObjet>(true);
      // The reference is stored before the fields are read. If LireFicheMain throws on a truncated
      // input, the new object already has a holder.
      lu = Intf<IInterface>(x->AsIInterface());
      LireFicheMain(l, x->FFiche);
      somme += x->FFiche.Ident;
    }
    benchmark::DoNotOptimize(somme);
  }
  kc::bench::VerifierResultat(state, "objets lus", ResultatLecture(lus));
  state.SetItemsProcessed(state.iterations() * kNbFiches);
}

// ---------------------------------------------------------------------------
// Marshalled calls

class TServiceBanc : public TImplemente<TObjetInterfacable, IServiceBanc> {
 public:
  TServiceBanc() : TImplemente(true) {}
  int32_t Traiter(int32_t A, int32_t B, int32_t C, const std::string& Nom, const std::string& Texte,
                  std::string& Reponse) override {
    // The answer depends on all the arguments, so one lost or altered on the way shows up in the
    // check. With the benchmark's values the result is 1 + 2 + 3 + 15 = 21, "Lefèvre-Martin" being
    // 15 bytes in UTF-8.
    Reponse = Texte;
    return A + B + C + static_cast<int32_t>(Nom.size());
  }
};

struct TAppels {
  // Members are initialised in this order, and service is built from reel, so the two must not be
  // swapped. service is the reference that holds the object; reel is a bare pointer to it.
  TServiceBanc* reel = Nouveau<TServiceBanc>();
  Intf<IServiceBanc> service{static_cast<IServiceBanc*>(reel)};
  std::unique_ptr<TExecuteurServiceInvocable> executant =
      std::make_unique<TExecuteurServiceInvocable>(InfoServiceDe<IServiceBanc>());
  Intf<IServiceBanc> proxy;

  TAppels() {
    // A call on proxy goes to the hub, which hands the encoded request to this lambda; executant
    // decodes it, calls service and fills the response, which the hub's side decodes. The lambda
    // captures this, so a TAppels must stay at its address as long as proxy is in use.
    auto* hub = Nouveau<TConcentrateurServiceInvocable>(
        InfoServiceDe<IServiceBanc>(), [this](int32_t indice, int32_t, std::string& requete) {
          std::string reponse;
          // The flag is raised around Executer alone, so building the request and decoding the
          // response on the calling side are not counted.
          gCompter = true;
          executant->Executer(service.get(), indice, requete, nullptr, reponse);
          gCompter = false;
          return reponse;
        });
    proxy = Intf<IServiceBanc>(static_cast<IServiceBanc*>(hub->InterfaceGeneree()));
  }
};

TAppels& Appels() {
  // A single static instance serves the three call benchmarks. It is built on first use and never
  // moves, as the lambda above requires.
  static TAppels a;
  return a;
}

const std::string kNomAppel = "Lefèvre-Martin";
const std::string kTexteAppel = "Cours de théorie des graphes, salle B-204";

void BM_Appel_Nous(benchmark::State& state) {
  TAppels& a = Appels();
  std::string reponse;
  int32_t r = 0;
  for (auto _ : state) {
    r = a.proxy->Traiter(1, 2, 3, kNomAppel, kTexteAppel, reponse);
    benchmark::DoNotOptimize(r);
  }
  if (reponse != kTexteAppel) state.SkipWithError("réponse fausse");
  kc::bench::VerifierResultat(state, "appel", std::make_pair(r, reponse));
  // Allocations of the executing side for one call of 7 values (result, 6
  // parameters): the response's buffer and string and the strings' own bytes.
  gAllocations = 0;
  a.proxy->Traiter(1, 2, 3, kNomAppel, kTexteAppel, reponse);
  state.counters["allocations_executant"] = static_cast<double>(gAllocations);
}

// The anchor: the same request and response bytes, written and read by hand,
// through a transport of the same shape.
void BM_Appel_Ancre(benchmark::State& state) {
  TAppels& a = Appels();
  IServiceBanc* service = a.service.get();
  // A std::function gives the anchor an indirect call, like the callback handed to the hub. Its
  // two integers are ignored and are there for the shape of the signature.
  std::function<std::string(int32_t, int32_t, const std::string&)> transport =
      [service](int32_t, int32_t, const std::string& requete) {
        TLecteurMain l{requete.data(), requete.data() + requete.size()};
        int32_t A, B, C;
        std::string nom, texte, rep;
        l.Brut(A);
        l.Brut(B);
        l.Brut(C);
        l.Texte(nom);
        l.Texte(texte);
        int32_t r = service->Traiter(A, B, C, nom, texte, rep);
        std::string reponse;
        TEcrivainMain e{reponse};
        // The string goes before the result, and the caller below reads them in that order. The
        // response takes 4 + 42 + 4 = 50 bytes, the text being 42 bytes in UTF-8.
        e.Texte(rep);
        e.Brut(r);
        return reponse;
      };
  std::string reponse;
  int32_t r = 0;
  for (auto _ : state) {
    // The request is a new string on each pass, as are the strings inside the transport, so the
    // anchor pays for its own allocations on each call. The request is 12 + 19 + 46 = 77 bytes:
    // three integers, then each text with its count.
    std::string requete;
    TEcrivainMain e{requete};
    e.Brut(int32_t{1});
    e.Brut(int32_t{2});
    e.Brut(int32_t{3});
    e.Texte(kNomAppel);
    e.Texte(kTexteAppel);
    std::string octets = transport(3, 0, requete);
    TLecteurMain l{octets.data(), octets.data() + octets.size()};
    r = 0;
    l.Texte(reponse);
    l.Brut(r);
    benchmark::DoNotOptimize(r);
  }
  if (reponse != kTexteAppel) state.SkipWithError("réponse fausse");
  kc::bench::VerifierResultat(state, "appel", std::make_pair(r, reponse));
}

void BM_Appel_Direct(benchmark::State& state) {
  IServiceBanc* service = Appels().service.get();
  std::string reponse;
  int32_t r = 0;
  for (auto _ : state) {
    // No marshalling here: the arguments are passed by reference and Reponse is assigned directly,
    // so this gives the bare cost of the virtual call and the copy of the text.
    r = service->Traiter(1, 2, 3, kNomAppel, kTexteAppel, reponse);
    benchmark::DoNotOptimize(r);
  }
  kc::bench::VerifierResultat(state, "appel", std::make_pair(r, reponse));
}

// ---------------------------------------------------------------------------
// Indexes

constexpr uint32_t kNbArticles = 100000;

struct TPersonne {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t Groupe = 0;
};
BOOST_DESCRIBE_STRUCT(TPersonne, (), (Ident, Nom, Groupe))

const std::vector<std::string>& NomsPersonnes() {
  static const std::vector<std::string> v = [] {
    std::vector<std::string> r;
    for (uint32_t i = 0; i < kNbArticles; ++i) r.push_back(NomPersonne(i));
    // The fixed seed gives the same order on each run with a given standard library. This order
    // also numbers the entries, so the index and its anchor must both be filled from this vector
    // in sequence.
    std::shuffle(r.begin(), r.end(), std::mt19937(42));
    return r;
  }();
  return v;
}

// The looked-up names: every tenth name of the table, in another order.
const std::vector<std::string>& NomsCherches() {
  static const std::vector<std::string> v = [] {
    std::vector<std::string> r;
    const auto& noms = NomsPersonnes();
    // 7919 shares no factor with 100,000, so the 10,000 positions are all different multiples of
    // 10, visited out of order: i = 10 gives 79190, i = 20 gives 158380 % 100000 = 58380.
    for (size_t i = 0; i < noms.size(); i += 10) r.push_back(noms[(i * 7919) % noms.size()]);
    return r;
  }();
  return v;
}

class TXiPersonnes : public TXi<TPersonne> {
 public:
  // The field is given by its name as text, which must match a member described for TPersonne.
  TXiPersonnes() { FIndexNom = DeclarerIndex(false, {"Nom"}); }
  TIndexComparaison<TPersonne>* FIndexNom;
};

TXiPersonnes& TablePersonnes() {
  static TXiPersonnes* t = [] {
    // The table is allocated once and kept until the process ends, so no destruction runs at exit.
    auto* x = new TXiPersonnes();
    TPersonne p;
    for (const std::string& n : NomsPersonnes()) {
      p.Nom = n;
      x->Creer(p);
    }
    // Asking for the count makes the index place its pending entries, the work BM_Placement_Nous
    // measures. Doing it here keeps that cost out of the first timed lookup.
    x->FIndexNom->NbArticles();
    return x;
  }();
  return *t;
}

void BM_IndexTexte_Nous(benchmark::State& state) {
  TXiPersonnes& t = TablePersonnes();
  const auto& cherches = NomsCherches();
  TPersonne cle;
  uint64_t somme = 0;
  for (auto _ : state) {
    somme = 0;
    for (const std::string& n : cherches) {
      cle.Nom = n;
      // The sum of the numbers found is compared with the anchor's, so both sides must settle on
      // the same entry when several names compare equal.
      somme += t.FIndexNom->ChercherNumero(cle);
    }
    benchmark::DoNotOptimize(somme);
  }
  kc::bench::VerifierResultat(state, "index texte", somme);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cherches.size()));
}

void BM_IndexTexte_Ancre(benchmark::State& state) {
  static const std::multimap<std::string, uint32_t> carte = [] {
    // The map is static, so it is built once and not for each repetition. Numbers start at 1 and
    // follow the insertion order of the names.
    std::multimap<std::string, uint32_t> m;
    uint32_t n = 0;
    for (const std::string& nom : NomsPersonnes())
      m.emplace(platform::ClefDeTri(platform::TForceCollation::Secondaire, nom), ++n);
    return m;
  }();
  const auto& cherches = NomsCherches();
  std::string clef;
  uint64_t somme = 0;
  for (auto _ : state) {
    somme = 0;
    for (const std::string& n : cherches) {
      clef.clear();
      platform::AjouterClefDeTri(platform::TForceCollation::Secondaire, n, clef);
      // lower_bound returns the first of several equal keys, and a multimap keeps equal keys in
      // insertion order, so the lowest number is chosen. The key must then be compared, because
      // lower_bound also returns a position when the key is absent.
      auto it = carte.lower_bound(clef);
      if (it != carte.end() && it->first == clef) somme += it->second;
    }
    benchmark::DoNotOptimize(somme);
  }
  kc::bench::VerifierResultat(state, "index texte", somme);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cherches.size()));
}

void BM_Placement_Nous(benchmark::State& state) {
  const auto& noms = NomsPersonnes();
  std::vector<uint32_t> ordre;
  for (auto _ : state) {
    // Filling the table is kept off the clock, and so are reading the order and freeing the table.
    // What remains timed is the NbArticles call, which places the 100,000 pending entries in one
    // go.
    state.PauseTiming();
    auto* t = new TXiPersonnes();
    TPersonne p;
    for (const std::string& n : noms) {
      p.Nom = n;
      t->Creer(p);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(t->FIndexNom->NbArticles());
    state.PauseTiming();
    // The complete order is compared with the anchor's, not just the count. It must be copied out
    // before Free.
    ordre = t->FIndexNom->TousLesNumeros();
    t->Free();
    state.ResumeTiming();
  }
  kc::bench::VerifierResultat(state, "placement", ordre);
  state.SetItemsProcessed(state.iterations() * kNbArticles);
}

void BM_Placement_Ancre(benchmark::State& state) {
  const auto& noms = NomsPersonnes();
  std::vector<uint32_t> ordre;
  for (auto _ : state) {
    // The index's key: the collator's half, the texts compared only when
    // two such keys are equal.
    std::vector<std::pair<std::string, uint32_t>> v;
    v.reserve(noms.size());
    uint32_t n = 0;
    for (const std::string& nom : noms) {
      std::string clef;
      platform::AjouterClefPrincipale(platform::TForceCollation::Secondaire, nom, clef);
      // Numbers start at 1 while positions in noms start at 0, hence the "- 1" in the comparison
      // below. Computing the keys is part of the timed work.
      v.emplace_back(std::move(clef), ++n);
    }
    // The sort must be stable: names that compare equal even as texts stay in the order of their
    // numbers. With an unstable sort the order could differ from one library to another and fail
    // the comparison with the index.
    std::stable_sort(v.begin(), v.end(), [&noms](const auto& a, const auto& b) {
      if (const int c = a.first.compare(b.first); c != 0) return c < 0;
      return platform::ComparerTextes(platform::TForceCollation::Secondaire, noms[a.second - 1], noms[b.second - 1]) < 0;
    });
    benchmark::DoNotOptimize(v.data());
    // Extracting the numbers serves the check alone, so the clock is stopped meanwhile.
    state.PauseTiming();
    ordre.clear();
    for (const auto& [clef, numero] : v) ordre.push_back(numero);
    state.ResumeTiming();
  }
  kc::bench::VerifierResultat(state, "placement", ordre);
  state.SetItemsProcessed(state.iterations() * kNbArticles);
}

class TXiPersonnesCS : public TXiClientServeur<TPersonne> {
 public:
  TXiPersonnesCS() : TXiClientServeur<TPersonne>(1) {}
};

TXiPersonnesCS& TableIdents() {
  static TXiPersonnesCS* t = [] {
    auto* x = new TXiPersonnesCS();
    TPersonne p;
    for (uint32_t i = 0; i < kNbArticles; ++i) {
      p.Nom = "P" + std::to_string(i);
      x->Creer(p);
    }
    return x;
  }();
  return *t;
}

std::vector<uint32_t> IdentsCherches() {
  std::vector<uint32_t> v;
  // Goes through each value from 1 to 100,000 once, out of order: i = 1 gives 7920, i = 13 gives
  // 102947 % 100000 + 1 = 2948. The largest product, 99999 * 7919 = 791892081, fits in 32 bits.
  for (uint32_t i = 0; i < kNbArticles; ++i) v.push_back((i * 7919u) % kNbArticles + 1);
  return v;
}

void BM_Ident_Nous(benchmark::State& state) {
  TXiPersonnesCS& t = TableIdents();
  auto idents = IdentsCherches();
  uint64_t somme = 0;
  for (auto _ : state) {
    somme = 0;
    for (uint32_t id : idents) somme += t.NumeroDeIdent(id);
    benchmark::DoNotOptimize(somme);
  }
  kc::bench::VerifierResultat(state, "ident", somme);
  state.SetItemsProcessed(state.iterations() * kNbArticles);
}

void BM_Ident_Ancre(benchmark::State& state) {
  TXiPersonnesCS& t = TableIdents();
  std::unordered_map<uint32_t, uint32_t> carte;
  // The map is filled from the table itself, pairing each record's actual Ident with its number,
  // so no assumption is made here about how the table assigns them. This happens before the loop
  // and is not timed.
  for (uint32_t n : t.Numeros()) carte.emplace(t.Donnees(n)->Ident, n);
  auto idents = IdentsCherches();
  uint64_t somme = 0;
  for (auto _ : state) {
    somme = 0;
    for (uint32_t id : idents) {
      auto it = carte.find(id);
      // An absent Ident adds 0 instead of stopping the run; the sum compared afterwards would then
      // show the difference.
      somme += it == carte.end() ? 0 : it->second;
    }
    benchmark::DoNotOptimize(somme);
  }
  kc::bench::VerifierResultat(state, "ident", somme);
  state.SetItemsProcessed(state.iterations() * kNbArticles);
}

// ---------------------------------------------------------------------------
// Pairs and ratios

struct TPaire {
  const char* libelle;
  // nous and ancre are benchmark function names as text and must match the registered functions
  // exactly: main looks them up in the medians and leaves out a pair it cannot find. limite is the
  // largest ratio aimed at and is shown in the table; 0 means the pair is for information and has
  // none.
  const char* nous;
  const char* ancre;
  double limite;
};

const TPaire kPaires[] = {
    {"formateur : fiche de 21 champs écrite et lue", "BM_Formateur_Nous", "BM_Formateur_Ancre", 1.5},
    {"objets : EcrireObjet", "BM_ObjetsEcrire_Nous", "BM_ObjetsEcrire_Ancre", 2.0},
    {"objets : LireObjet", "BM_ObjetsLire_Nous", "BM_ObjetsLire_Ancre", 2.0},
    {"appel sérialisé (3 entiers, 2 chaînes)", "BM_Appel_Nous", "BM_Appel_Ancre", 2.0},
    {"appel sérialisé / appel direct (information)", "BM_Appel_Nous", "BM_Appel_Direct", 0},
    {"index texte : recherche", "BM_IndexTexte_Nous", "BM_IndexTexte_Ancre", 1.15},
    {"index texte : placement de 100 000 entrées", "BM_Placement_Nous", "BM_Placement_Ancre", 1.2},
    {"index Ident unique : recherche", "BM_Ident_Nous", "BM_Ident_Ancre", 3.0},
};

// Keeps the median time of each benchmark; notes a run that failed its checks.
class TRapporteur : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.error_occurred)
        FEchec = true;
      else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        FMedianes[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> FMedianes;
  bool FEchec = false;
};

// The median of 7 repetitions is less sensitive to an isolated slow run than a mean. The macro
// ends without a semicolon so that further settings can be chained to it, as the placement
// benchmarks do.
#define KC_BANC(nom) BENCHMARK(nom)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)
KC_BANC(BM_Formateur_Nous);
KC_BANC(BM_Formateur_Ancre);
KC_BANC(BM_ObjetsEcrire_Nous);
KC_BANC(BM_ObjetsEcrire_Ancre);
KC_BANC(BM_ObjetsLire_Nous);
KC_BANC(BM_ObjetsLire_Ancre);
KC_BANC(BM_Appel_Nous);
KC_BANC(BM_Appel_Ancre);
KC_BANC(BM_Appel_Direct);
KC_BANC(BM_IndexTexte_Nous);
KC_BANC(BM_IndexTexte_Ancre);
// The count is fixed because the library otherwise picks it from the timed part alone, while each
// pass also creates 100,000 records with the clock stopped.
KC_BANC(BM_Placement_Nous)->Iterations(3);
KC_BANC(BM_Placement_Ancre)->Iterations(3);
KC_BANC(BM_Ident_Nous);
KC_BANC(BM_Ident_Ancre);

}  // namespace

int main(int argc, char** argv) {
  InitialiserUnitesCore();
  // Prepares the class information of TFicheObjet before a benchmark writes or reads such objects.
  TObjetSerialisable::GarantirMetaInfoClasse<TFicheObjet>();
  // Ours and the anchors alternate unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  std::string entrelacer = "--benchmark_enable_random_interleaving=true";
  // The option goes right after the program name and ahead of the user's arguments, so the same
  // option given on the command line is parsed later and wins. args holds a bare pointer into
  // entrelacer, which must therefore live as long as args is used.
  args.insert(args.begin() + 1, entrelacer.data());
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  TRapporteur rapporteur;
  benchmark::RunSpecifiedBenchmarks(&rapporteur);
  std::printf("\n%-48s %12s %12s %8s %8s\n", "chemin (médianes, µs)", "nous", "ancre", "rapport", "limite");
  for (const TPaire& p : kPaires) {
    auto a = rapporteur.FMedianes.find(p.nous), b = rapporteur.FMedianes.find(p.ancre);
    // A pair is skipped when one of its medians is absent, for instance when a filter on the
    // command line left a benchmark out. The test on b also rules out a division by zero.
    if (a == rapporteur.FMedianes.end() || b == rapporteur.FMedianes.end() || b->second <= 0) continue;
    // Above 1, our side is slower than the anchor: 300 µs against 200 µs prints 1.50x.
    double rapport = a->second / b->second;
    // to_string gives six decimals, of which four characters are kept: 1.15 becomes "1.150000",
    // then "1.15x". The temporary string lives until the end of the full expression, so its
    // c_str() is valid throughout the printf call.
    std::printf("%-48s %12.3f %12.3f %7.2fx %7s\n", p.libelle, a->second, b->second, rapport,
                p.limite > 0 ? (std::to_string(p.limite).substr(0, 4) + "x").c_str() : "-");
  }
  benchmark::Shutdown();
  if (rapporteur.FEchec) std::printf("ÉCHEC : une mesure n'a pas passé ses vérifications\n");
  // The exit code reflects failed checks alone. A ratio above its limit is visible in the table
  // but does not change the code.
  return rapporteur.FEchec ? 1 : 0;
}
