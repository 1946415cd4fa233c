/*
 * Scrambles and unscrambles values with a keystream made by two 16-bit mixing triples and a pool
 * of words. Writing draws a random seed, pads the clear bytes and runs BrouillerMots; reading runs
 * the same routine from the seed stored in front, then checks the padding and cuts it off. The
 * keystream depends on the seed and the constants, not on the data, so both directions need the
 * same constants and exactly the same order of steps.
 */
#include "core/crypto/ChiffrementNorvel.h"

#include <array>
#include <cstring>

#include "core/base/Exception.h"
#include "core/settings/ReglageMachine.h"
#include "core/text/Chaines.h"
#include "core/text/Hexa.h"
#include "platform/Chiffrement.h"
#include "platform/Utf16.h"

namespace kc {

namespace {

constexpr std::string_view kCleReglage = "Software\\Norvel\\Chiffrement";
constexpr std::string_view kNomReglage = "ConstantesBrouilleur";
constexpr const char* kErreurConstantes =
    "Les constantes du brouilleur (réglage \"ConstantesBrouilleur\") sont incorrectes.";
constexpr size_t kTailleGraine = 4;
constexpr size_t kTailleBloc = 16;

constexpr TConstantesBrouilleur kParDefaut{0x6A3D, 0xC517, 0x0B29, 0x93E4, 0x2F81, 0x7D56, 0x0017};

// One mixing step of a triple: the 16-bit sum of the value, the partner and
// the counter, its two bytes swapped; the value takes the old partner, the
// partner the result; the counter goes up by one.
inline uint16_t Etape(uint16_t& valeur, uint16_t& partenaire, uint16_t& compteur) {
  // With the default first triple, 0x6A3D + 0xC517 + 0x0B29 is 0x13A7D, cut to 0x3A7D and swapped
  // to 0x7D3A; the triple then holds 0xC517, 0x7D3A and 0x0B2A.
  uint16_t somme = static_cast<uint16_t>(valeur + partenaire + compteur);
  uint16_t r = static_cast<uint16_t>((somme << 8) | (somme >> 8));
  valeur = partenaire;
  partenaire = r;
  ++compteur;
  return r;
}

// The length counts from debut, so the seed in front does not shift the block boundary. Five bytes
// get eleven bytes of value 11; sixteen bytes, or none, get a whole block of value 16, so a last
// byte always tells how much to remove.
void Padder(std::vector<uint8_t>& v, size_t debut) {
  size_t longueur = v.size() - debut;
  uint8_t p = static_cast<uint8_t>(kTailleBloc - longueur % kTailleBloc);
  v.insert(v.end(), p, p);
}

}  // namespace

bool TConstantesBrouilleur::DepuisTexte(std::string_view texte, TConstantesBrouilleur& c) {
  uint8_t o[14];
  if (texte.size() != 28 || !HexaEnOctets(texte, o, sizeof o)) return false;
  uint16_t n[7];
  for (int i = 0; i < 7; ++i) n[i] = static_cast<uint16_t>(o[2 * i] << 8 | o[2 * i + 1]);
  // The braces fill the members in declaration order, so the struct, this list and the array in
  // EnTexte must keep one order, or stored texts would change meaning.
  TConstantesBrouilleur r{n[0], n[1], n[2], n[3], n[4], n[5], n[6]};
  if (r.TaillePool == 0) return false;
  c = r;
  return true;
}

std::string TConstantesBrouilleur::EnTexte() const {
  const uint16_t n[7] = {Valeur1, Partenaire1, Compteur1, Valeur2, Partenaire2, Compteur2, TaillePool};
  uint8_t o[14];
  for (int i = 0; i < 7; ++i) {
    o[2 * i] = static_cast<uint8_t>(n[i] >> 8);
    o[2 * i + 1] = static_cast<uint8_t>(n[i]);
  }
  return OctetsEnHexa(o, sizeof o);
}

const TConstantesBrouilleur& ConstantesBrouilleurParDefaut() { return kParDefaut; }

namespace {

// One object serves both reading and re-reading, so RelireConstantesBrouilleur acts on the very
// value that ConstantesBrouilleur gives out.
TReglageMachineLuUneFois<TConstantesBrouilleur>& Reglage() {
  static TReglageMachineLuUneFois<TConstantesBrouilleur> r(kCleReglage, kNomReglage, kParDefaut,
                                                           &TConstantesBrouilleur::DepuisTexte, kErreurConstantes);
  return r;
}

}  // namespace

const TConstantesBrouilleur& ConstantesBrouilleur() { return Reglage().Valeur(); }

void RelireConstantesBrouilleur() { Reglage().Relire(); }

void BrouillerMots(const uint8_t* source, uint8_t* destination, size_t longueur, const uint8_t* graine,
                   size_t longueurGraine, const TConstantesBrouilleur& k) {
  if (longueur % 2) throw ERangeError("La mémoire tampon de chiffrement doit être de taille paire");
  if (longueur == 0) return;
  // The pool size is a divisor below, and a caller may pass constants that did not come through
  // DepuisTexte.
  if (k.TaillePool == 0) throw Exception(kErreurConstantes);
  uint16_t v1 = k.Valeur1, p1 = k.Partenaire1, c1 = k.Compteur1;
  uint16_t v2 = k.Valeur2, p2 = k.Partenaire2, c2 = k.Compteur2;
  // Keying: four steps per seed byte, alternating between the triples; each
  // result plus the byte becomes the triple's value, then its partner.
  for (size_t i = 0; i < longueurGraine; ++i) {
    const uint16_t b = graine[i];
    uint16_t r = Etape(v1, p1, c1);
    v1 = static_cast<uint16_t>(r + b);
    r = Etape(v2, p2, c2);
    v2 = static_cast<uint16_t>(r + b);
    r = Etape(v1, p1, c1);
    p1 = static_cast<uint16_t>(r + b);
    r = Etape(v2, p2, c2);
    p2 = static_cast<uint16_t>(r + b);
  }
  // The pool: consecutive results of the first triple.
  std::array<uint16_t, 256> local;
  std::vector<uint16_t> grand;
  uint16_t* pool = local.data();
  if (k.TaillePool > local.size()) {
    grand.resize(k.TaillePool);
    pool = grand.data();
  }
  for (size_t i = 0; i < k.TaillePool; ++i) pool[i] = Etape(v1, p1, c1);
  // Each word: the second triple picks a pool word, which is the keystream
  // word and is replaced by the first triple's next result.
  for (size_t i = 0; i < longueur; i += 2) {
    uint16_t indice = static_cast<uint16_t>(Etape(v2, p2, c2) % k.TaillePool);
    // The word is taken before its slot is refilled; the other order would change the keystream
    // and make stored values unreadable.
    uint16_t flot = pool[indice];
    pool[indice] = Etape(v1, p1, c1);
    // Both source bytes are read before either destination byte is written, which lets the two
    // buffers be one. Words are low byte first whatever the machine.
    uint16_t mot = static_cast<uint16_t>(source[i] | source[i + 1] << 8);
    mot ^= flot;
    destination[i] = static_cast<uint8_t>(mot);
    destination[i + 1] = static_cast<uint8_t>(mot >> 8);
  }
}

void BrouillerMots(const uint8_t* source, uint8_t* destination, size_t longueur, const uint8_t* graine,
                   size_t longueurGraine) {
  // The length is tested before the constants are fetched, so an empty buffer passes even when the
  // setting is malformed.
  if (longueur % 2) throw ERangeError("La mémoire tampon de chiffrement doit être de taille paire");
  if (longueur == 0) return;
  BrouillerMots(source, destination, longueur, graine, longueurGraine, ConstantesBrouilleur());
}

uint32_t GraineAleatoire() {
  uint32_t g;
  platform::OctetsAleatoires(&g, sizeof g);
  return g;
}

std::vector<int32_t> PermutationAleatoire(int32_t n) {
  std::vector<int32_t> restants;
  for (int32_t i = 0; i < n; ++i) restants.push_back(i);
  std::vector<int32_t> r;
  r.reserve(restants.size());
  while (!restants.empty()) {
    uint32_t k = platform::TirageUniforme(static_cast<uint32_t>(restants.size()));
    r.push_back(restants[k]);
    // Removing each drawn number keeps it from coming twice; an n of zero or less gives an empty
    // list.
    restants.erase(restants.begin() + k);
  }
  return r;
}

std::vector<uint8_t> ChiffrerOctets(const uint8_t* octets, size_t taille) {
  const TConstantesBrouilleur& k = ConstantesBrouilleur();
  std::vector<uint8_t> r(kTailleGraine);
  platform::OctetsAleatoires(r.data(), kTailleGraine);
  r.insert(r.end(), octets, octets + taille);
  Padder(r, kTailleGraine);
  // The seed stays unscrambled in front because DechiffrerDans needs it to key the same stream.
  // Five clear bytes give 4 + 16 = 20 bytes.
  BrouillerMots(r.data() + kTailleGraine, r.data() + kTailleGraine, r.size() - kTailleGraine, r.data(), kTailleGraine,
                k);
  return r;
}

std::vector<uint8_t> ChiffrerOctets(const std::vector<uint8_t>& octets) {
  return ChiffrerOctets(octets.data(), octets.size());
}

namespace {

// Unscrambles into a byte container (a vector, or a string so that short
// values need no allocation); false, with the container empty, when the value
// is refused.
template <class C>
bool DechiffrerDans(const uint8_t* octets, size_t taille, C& clair) {
  clair.clear();
  if (taille <= kTailleGraine || (taille - kTailleGraine) % kTailleBloc != 0) return false;
  clair.resize(taille - kTailleGraine);
  auto* d = reinterpret_cast<uint8_t*>(clair.data());
  BrouillerMots(octets + kTailleGraine, d, clair.size(), octets, kTailleGraine);
  const size_t n = clair.size();
  const uint8_t p = d[n - 1];
  // A bad p must be caught here, since n - p + 1 below is unsigned and would wrap for a p above n.
  // With n = 16 and p = 4 the loop compares bytes 13 and 14; byte 15 is p itself and byte 12 is
  // not compared.
  bool valide = p != 0 && p <= kTailleBloc && p <= n;
  // The padding bytes between the first one and the last must be p.
  for (size_t i = n - p + 1; valide && p >= 3 && i + 1 < n; ++i) valide = d[i] == p;
  if (!valide) {
    clair.clear();
    return false;
  }
  // A whole block of padding leaves nothing, so a scrambled empty value succeeds with an empty
  // result; only the return value tells it from a refusal.
  clair.resize(n - p);
  return true;
}

}  // namespace

bool DechiffrerOctets(const uint8_t* octets, size_t taille, std::vector<uint8_t>& resultat) {
  return DechiffrerDans(octets, taille, resultat);
}

bool DechiffrerOctets(const std::vector<uint8_t>& octets, std::vector<uint8_t>& resultat) {
  return DechiffrerOctets(octets.data(), octets.size(), resultat);
}

std::vector<uint8_t> DechiffrerOctetsOuErreur(const std::vector<uint8_t>& octets) {
  std::vector<uint8_t> r;
  if (!DechiffrerOctets(octets, r)) throw Exception(kErreurDechiffrement);
  return r;
}

std::vector<uint8_t> ChiffrerTexte(std::string_view texte) {
  return ChiffrerOctets(reinterpret_cast<const uint8_t*>(texte.data()), texte.size());
}

bool DechiffrerTexte(const std::vector<uint8_t>& octets, std::string& texte) {
  if (!DechiffrerDans(octets.data(), octets.size(), texte)) return false;
  // Bytes that are not UTF-8 (a value scrambled under other constants that
  // happened to pass) become replacement characters.
  if (!platform::EstUtf8Valide(texte)) texte = platform::Utf8Valide(texte);
  return true;
}

std::string DechiffrerTexteOuErreur(const std::vector<uint8_t>& octets) {
  std::string r;
  if (!DechiffrerTexte(octets, r)) throw Exception(kErreurDechiffrement);
  return r;
}

std::string DechiffrerAncienFormat(const uint8_t* octets, size_t taille) {
  if (taille != 68 && taille != 28) throw Exception(kErreurDechiffrement);
  // These records carry no padding to check, so once the size fits, whatever comes out is read as
  // text up to the first null.
  std::vector<uint8_t> clair(taille - kTailleGraine);
  BrouillerMots(octets + kTailleGraine, clair.data(), clair.size(), octets, kTailleGraine);
  std::u16string texte;
  for (size_t i = 0; i + 1 < clair.size(); i += 2) {
    char16_t c = static_cast<char16_t>(clair[i] | clair[i + 1] << 8);
    if (c == 0) break;
    texte.push_back(c);
  }
  return platform::Utf16VersUtf8(texte);
}

int ComparerValeursChiffrees(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint32_t mode) {
  // Two scramblings of one text normally differ because their seeds are random, so unequal bytes
  // prove nothing and both must be unscrambled. Equal bytes answer 0 even when they are not a
  // valid scrambled value.
  if (&a == &b || a == b) return 0;
  std::string ca = DechiffrerTexteOuErreur(a);
  std::string cb = DechiffrerTexteOuErreur(b);
  return ComparerChaines(ca, cb, mode);
}

}  // namespace kc
