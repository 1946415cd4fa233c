/*
 * Writes a property tree to a stream as tagged binary records and rebuilds the tree from them.
 * Small helpers fix the byte order and check lengths; Ecrire and Lire stand on them and must
 * change together, since the layout of each tag is spelled out in both. A nested tree is handled
 * by a new TSauvegardeurTLV on the same stream, so the stream position is the state shared between
 * levels, and each block carries its own header and count. Lire raises on a damaged structure but
 * steps over a single value it cannot use.
 */
#include "core/settings/SauvegardeurTLV.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/text/Format.h"
#include "core/text/Hexa.h"

namespace kc {

namespace {

// The letters of kHeader without its terminating zero, which does not go into the stream.
constexpr size_t kTailleHeader = 6;
// The smallest property record: name length, a one-byte name, the tag.
constexpr int64_t kTailleMinPropriete = 4 + 1 + 1;

[[noreturn]] void Corruption(const std::string& message) { throw EExceptionSauvegardeurTLV(message); }

// Shifts put the low byte first whatever the processor: 258 goes out as 02 01 00 00.
void EcrireInt32(TStream& s, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  const uint8_t o[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                        static_cast<uint8_t>(u >> 24)};
  s.WriteBuffer(o, 4);
}

void EcrireUInt64(TStream& s, uint64_t u) {
  uint8_t o[8];
  for (int i = 0; i < 8; ++i) o[i] = static_cast<uint8_t>(u >> (8 * i));
  s.WriteBuffer(o, 8);
}

// Checks that n bytes are left before reading them.
void Verifier(TStream& s, int64_t n) {
  // A negative n passes this test, so callers refuse negative lengths beforehand.
  const int64_t reste = s.Restant();
  if (n > reste)
    Corruption(Format("Corruption : %d octets annoncés, il en reste %d dans le flux", {static_cast<int64_t>(n), reste}));
}

int32_t LireInt32(TStream& s) {
  Verifier(s, 4);
  uint8_t o[4];
  s.ReadBuffer(o, 4);
  return static_cast<int32_t>(static_cast<uint32_t>(o[0]) | static_cast<uint32_t>(o[1]) << 8 |
                              static_cast<uint32_t>(o[2]) << 16 | static_cast<uint32_t>(o[3]) << 24);
}

// Starts from the last byte, the most significant one, and shifts it up as the others come in.
uint64_t LireUInt64(const uint8_t* o) {
  uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = u << 8 | o[i];
  return u;
}

// The check comes before the allocation, so a damaged length cannot ask for more memory than the
// stream has bytes left.
std::string LireOctets(TStream& s, int64_t n) {
  Verifier(s, n);
  std::string octets(static_cast<size_t>(n), '\0');
  if (n > 0) s.ReadBuffer(octets.data(), n);
  return octets;
}

// Gives -1 for strings and blobs, whose size varies, for nested trees, which carry no length, and
// for unknown tags. Ecrire and Lire both test for a positive result, so a new fixed-size type
// needs its entry here.
constexpr int32_t TailleFixe(uint8_t tag) {
  switch (tag) {
    case tvInteger:
    case tvCardinal:
      return 4;
    case tvInt64:
    case tvTDateTime:
      return 8;
    case tvExtended:
      return 10;
    case tvBoolean:
      return 1;
    case tvSet:
      return 32;
    default:
      return -1;
  }
}

}  // namespace

void TSauvegardeurTLV::ExtendedEnOctets(long double valeur, uint8_t (&octets)[10]) {
#if defined(__x86_64__) || defined(__i386__)
  static_assert(LDBL_MANT_DIG == 64);
  // On x86 a long double already holds this format in its first 10 bytes; the rest is padding and
  // stays out of the stream.
  std::memcpy(octets, &valeur, 10);
#else
  // Sign, 15-bit exponent biased by 16383, 64-bit mantissa with its explicit
  // leading bit.
  uint16_t signeExposant = std::signbit(valeur) ? 0x8000 : 0;
  uint64_t mantisse = 0;
  const long double a = std::fabs(valeur);
  if (std::isnan(a)) {
    signeExposant |= 0x7FFF;
    mantisse = 0xC000000000000000ULL;
  } else if (std::isinf(a)) {
    signeExposant |= 0x7FFF;
    mantisse = 0x8000000000000000ULL;
  } else if (a != 0) {
    int e = 0;
    const long double f = std::frexp(a, &e);  // a = f * 2^e, 0.5 <= f < 1
    // frexp gives a fraction from 0.5 while the format counts from 1, hence the minus one: 1.0
    // comes as f = 0.5 and e = 1, giving exponent 16383 and mantissa 2^63.
    int exposant = e - 1 + 16383;
    if (exposant <= 0) {  // subnormal in the extended format
      // Stored exponent 0 has the same scale as exponent 1, so the mantissa loses low bits
      // instead: at exposant 0 it is f * 2^63 rather than f * 2^64.
      mantisse = static_cast<uint64_t>(std::ldexp(f, 64 + exposant - 1));
      exposant = 0;
    } else {
      mantisse = static_cast<uint64_t>(std::ldexp(f, 64));
    }
    signeExposant |= static_cast<uint16_t>(exposant);
  }
  for (int i = 0; i < 8; ++i) octets[i] = static_cast<uint8_t>(mantisse >> (8 * i));
  octets[8] = static_cast<uint8_t>(signeExposant);
  octets[9] = static_cast<uint8_t>(signeExposant >> 8);
#endif
}

long double TSauvegardeurTLV::OctetsEnExtended(const uint8_t (&octets)[10]) {
#if defined(__x86_64__) || defined(__i386__)
  long double v = 0;
  std::memcpy(&v, octets, 10);
  return v;
#else
  const uint64_t mantisse = LireUInt64(octets);
  const uint16_t signeExposant = static_cast<uint16_t>(octets[8] | octets[9] << 8);
  const int exposant = signeExposant & 0x7FFF;
  // With the highest exponent, shifting out the explicit leading bit separates infinity, which has
  // no other mantissa bit set, from NaN. A stored exponent of 0 is scaled as 1, matching how
  // subnormals are written.
  long double v;
  if (exposant == 0x7FFF)
    v = (mantisse << 1) ? NAN : INFINITY;
  else
    v = std::ldexp(static_cast<long double>(mantisse), (exposant ? exposant : 1) - 16383 - 63);
  return (signeExposant & 0x8000) ? -v : v;
#endif
}

void TSauvegardeurTLV::Ecrire(const TProprietes& props) {
  TStream& s = FSTream;
  s.WriteBuffer(kHeader, kTailleHeader);
  EcrireInt32(s, props.NbProprietes());
  for (int i = 0; i < props.NbProprietes(); ++i) {
    std::string nom;
    TypeValeurProp v;
    props.GetPropNumero(i, nom, v);
    // Lire refuses a name length below 1, so an empty name would make the whole block unreadable.
    if (nom.empty()) throw EExceptionSauvegardeurTLV("EcrireTLV : écriture d'une propriété de nom vide");
    EcrireInt32(s, static_cast<int32_t>(nom.size()));
    s.WriteBuffer(nom.data(), static_cast<int64_t>(nom.size()));
    const uint8_t tag = v.TypeProp;
    s.WriteBuffer(&tag, 1);
    const int32_t fixe = TailleFixe(tag);
    // Strings and blobs write their length in their own cases below; a nested tree has none, its
    // end following from its own count.
    if (fixe > 0) EcrireInt32(s, fixe);
    switch (v.TypeProp) {
      case tvInteger:
        EcrireInt32(s, v.VInteger);
        break;
      case tvCardinal:
        EcrireInt32(s, static_cast<int32_t>(v.VCardinal));
        break;
      case tvInt64:
        EcrireUInt64(s, static_cast<uint64_t>(v.VInt64));
        break;
      case tvExtended: {
        uint8_t o[10];
        ExtendedEnOctets(v.VExtended, o);
        s.WriteBuffer(o, 10);
        break;
      }
      case tvString:
        EcrireInt32(s, static_cast<int32_t>(v.VString.size()));
        if (!v.VString.empty()) s.WriteBuffer(v.VString.data(), static_cast<int64_t>(v.VString.size()));
        break;
      case tvBoolean: {
        const uint8_t b = v.VBoolean ? 1 : 0;
        s.WriteBuffer(&b, 1);
        break;
      }
      case tvProprietes:
        TSauvegardeurTLV(s, FProfondeur + 1).Ecrire(*v.VProprietes);
        break;
      case tvSet:
        s.WriteBuffer(v.VSet.data(), 32);
        break;
      case tvBlob:
        EcrireInt32(s, v.VTaille());
        if (!v.VBuffer.empty()) s.WriteBuffer(v.VBuffer.data(), v.VTaille());
        break;
      case tvTDateTime:
        // The date travels as the bits of its double, so it comes back exactly.
        EcrireUInt64(s, std::bit_cast<uint64_t>(v.VTDateTime.Valeur()));
        break;
      default:
        throw EExceptionSauvegardeurTLV(Format("Tag de type %d inconnu dans EcrireTLV", {static_cast<int>(tag)}));
    }
  }
}

int TSauvegardeurTLV::Lire(TProprietes& props) {
  // The tree is filled as records are read: when a later one raises, the entries already added
  // stay in it.
  props.Vider();
  TStream& s = FSTream;
  if (FProfondeur > kProfondeurMax) Corruption(Format("Corruption : plus de %d niveaux de propriétés imbriqués", {kProfondeurMax}));
  char header[kTailleHeader];
  // The number of bytes obtained is tested too, so a stream shorter than the header is refused and
  // the message shows just what was there.
  const int64_t lus = s.Read(header, kTailleHeader);
  if (lus != static_cast<int64_t>(kTailleHeader) || std::memcmp(header, kHeader, kTailleHeader) != 0)
    Corruption(Format("Header \"%s\" non respecté, trouvé $%s",
                      {kHeader, OctetsEnHexa(reinterpret_cast<const uint8_t*>(header), static_cast<size_t>(lus))}));
  const int32_t nombre = LireInt32(s);
  // Bounds the loop before it starts: with 20 bytes left, 20 / 6 allows 3 records and a count of 4
  // is refused.
  if (nombre < 0 || nombre > s.Restant() / kTailleMinPropriete)
    Corruption(Format("Corruption : header indique %d propriétés", {nombre}));
  int inconnus = 0;
  for (int32_t i = 0; i < nombre; ++i) {
    const int32_t longueurNom = LireInt32(s);
    if (longueurNom < 1) Corruption("Corruption : nom de propriété vide");
    const std::string nom = LireOctets(s, longueurNom);
    Verifier(s, 1);
    uint8_t tag = 0;
    s.ReadBuffer(&tag, 1);
    // Each part of a dotted name but the last opens one level.
    int profondeur = FProfondeur;
    // In a block at depth 0, the name "a.b.c" holds two dots and so reaches depth 2.
    for (char c : nom) profondeur += c == '.';
    if (profondeur > kProfondeurMax) Corruption(Format("Corruption : plus de %d niveaux de propriétés imbriqués", {kProfondeurMax}));
    // Must come before the length is read: a nested tree has no length field, and the start of its
    // header would be taken for one.
    if (tag == tvProprietes) {
      auto sousArbre = std::make_unique<TProprietes>();
      // The inner call tests the increased depth itself and leaves the stream just after its
      // block, where the next record starts.
      inconnus += TSauvegardeurTLV(s, profondeur + 1).Lire(*sousArbre);
      props.AjouterSousArbre(nom, std::move(sousArbre));
      continue;
    }
    const int32_t taille = LireInt32(s);
    if (taille < 0) Corruption("Corruption : taille de propriété vide");
    // Needed for the skip as well as for the read, since Seek moves the position without reading
    // anything.
    Verifier(s, taille);
    const int32_t fixe = TailleFixe(tag);
    // Only unknown tags count in the result. A known type of the wrong size, such as a tvInteger
    // of 8 bytes, is left out of the tree without being counted.
    if (tag > tvTDateTime || (fixe > 0 && taille != fixe)) {
      // A value of another version or of the wrong size: skipped.
      if (tag > tvTDateTime) ++inconnus;
      s.Seek(taille, TSeekOrigin::soCurrent);
      continue;
    }
    // Past the size test, fixed-size values have exactly their expected length, which keeps the
    // fixed offsets into o below within bounds.
    const std::string octets = LireOctets(s, taille);
    const auto* o = reinterpret_cast<const uint8_t*>(octets.data());
    switch (tag) {
      case tvInteger:
      case tvCardinal: {
        const uint32_t u = static_cast<uint32_t>(o[0]) | static_cast<uint32_t>(o[1]) << 8 |
                           static_cast<uint32_t>(o[2]) << 16 | static_cast<uint32_t>(o[3]) << 24;
        props.Ajouter(nom, tag == tvInteger ? TypeValeurProp::DeInteger(static_cast<int32_t>(u))
                                            : TypeValeurProp::DeCardinal(u));
        break;
      }
      case tvInt64:
        props.Ajouter(nom, TypeValeurProp::DeInt64(static_cast<int64_t>(LireUInt64(o))));
        break;
      case tvTDateTime:
        props.Ajouter(nom, TypeValeurProp::DeDateTime(TDateTime(std::bit_cast<double>(LireUInt64(o)))));
        break;
      case tvExtended: {
        uint8_t e[10];
        std::memcpy(e, o, 10);
        props.Ajouter(nom, TypeValeurProp::DeExtended(OctetsEnExtended(e)));
        break;
      }
      case tvString:
        props.Ajouter(nom, TypeValeurProp::DeString(octets));
        break;
      case tvBoolean:
        // Any nonzero byte reads as true, although Ecrire produces only 0 or 1.
        props.Ajouter(nom, TypeValeurProp::DeBoolean(o[0] != 0));
        break;
      case tvSet: {
        TypeByteSet ensemble;
        std::memcpy(ensemble.data(), o, 32);
        props.Ajouter(nom, TypeValeurProp::DeSet(ensemble));
        break;
      }
      case tvBlob:
        props.Ajouter(nom, TypeValeurProp::DeBlob(octets.data(), octets.size()));
        break;
      // Not reached: nested trees and tags above tvTDateTime have already gone on to the next
      // record.
      default:
        break;
    }
  }
  return inconnus;
}

void TSauvegardeurTLV::EcrireTLV(const TProprietes* props, TStream& stream) {
  if (props) TSauvegardeurTLV(stream).Ecrire(*props);
}

// Starts at depth 0 and reads a single block; bytes that follow it stay in the stream for the
// caller.
int TSauvegardeurTLV::LireTLV(TProprietes& props, TStream& stream) { return TSauvegardeurTLV(stream).Lire(props); }

}  // namespace kc
