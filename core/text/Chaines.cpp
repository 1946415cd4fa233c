/*
 * Edits UTF-8 texts, packs lists into one escaped text and converts text to and from the bytes of
 * five encodings. Routines that match characters from a set go through UTF-16 and back, while
 * cutting, trimming and list packing work directly on bytes. The encoding classes stay private
 * here and are reached through TEncodage, either as shared instances or as new objects from
 * CreerPageDeCode; EstStandard is what lets LibererEncodage tell the two apart. File names and one
 * comparison form are made by sending a text through an encoding and back.
 */
#include "core/text/Chaines.h"

#include <memory>

#include "core/base/Exception.h"
#include "platform/Collation.h"
#include "platform/ConversionTexte.h"
#include "platform/Utf16.h"

namespace kc {

using platform::Utf16VersUtf8;
using platform::Utf8VersUtf16;

void SupprimerCaracteres(std::string& texte, std::string_view ensemble) {
  RemplacerCaracteres(texte, ensemble, "");
}

// All three arguments are decoded before texte is written, so the views may point into texte
// itself. Inserted text is not scanned again: replacing "a" by "aa" turns "aba" into "aabaa". The
// text is re-encoded even when nothing matches.
void RemplacerCaracteres(std::string& texte, std::string_view ensemble, std::string_view remplacement) {
  const std::u16string e = Utf8VersUtf16(ensemble);
  const std::u16string r = Utf8VersUtf16(remplacement);
  const std::u16string t = Utf8VersUtf16(texte);
  std::u16string sortie;
  sortie.reserve(t.size());
  for (char16_t c : t) {
    if (e.find(c) != std::u16string::npos)
      sortie += r;
    else
      sortie += c;
  }
  texte = Utf16VersUtf8(sortie);
}

namespace {
bool EstBlanc(char c) { return c == ' ' || c == '\t'; }
}  // namespace

// Counting bytes is enough here: a blank or a tab is one byte in UTF-8 and never occurs inside a
// longer sequence.
int SupprimerBlancsGauche(std::string& texte) {
  size_t n = 0;
  while (n < texte.size() && EstBlanc(texte[n])) ++n;
  texte.erase(0, n);
  return static_cast<int>(n);
}

int SupprimerBlancsDroite(std::string& texte) {
  size_t n = 0;
  while (n < texte.size() && EstBlanc(texte[texte.size() - 1 - n])) ++n;
  texte.resize(texte.size() - n);
  return static_cast<int>(n);
}

// The two calls may run in either order with the same total. In a text made only of blanks,
// whichever runs first removes them all and the other answers 0.
int SupprimerBlancs(std::string& texte) { return SupprimerBlancsGauche(texte) + SupprimerBlancsDroite(texte); }

void ExtraireElement(std::string& texte, char separateur, std::string& partie) {
  CouperChaine(texte, std::string_view(&separateur, 1), partie);
}

// Only the first separator counts: "a;b;c" gives partie "a" and leaves "b;c". Both "a" and "a;"
// leave texte empty, so a caller looping until then does not see a last empty item. An empty
// separator counts as not found. texte and partie must be different strings.
void CouperChaine(std::string& texte, std::string_view separateur, std::string& partie) {
  size_t p = separateur.empty() ? std::string::npos : texte.find(separateur);
  if (p == std::string::npos) {
    partie = std::move(texte);
    // A moved-from string has unspecified content, so it is emptied explicitly.
    texte.clear();
    return;
  }
  partie = texte.substr(0, p);
  texte.erase(0, p + separateur.size());
}

bool EstChiffre(char16_t c) { return c >= u'0' && c <= u'9'; }

bool CaractereDansChaine(char16_t c, std::string_view chaine) {
  return Utf8VersUtf16(chaine).find(c) != std::u16string::npos;
}

int ComparerChaines(std::string_view a, std::string_view b, uint32_t drapeaux) {
  using platform::TForceCollation;
  // NORM_IGNORENONSPACE is tested first and wins when both flags are set (0x3): the primary
  // strength already ignores case as well as accents.
  TForceCollation force = (drapeaux & NORM_IGNORENONSPACE) ? TForceCollation::Primaire
                          : (drapeaux & NORM_IGNORECASE)   ? TForceCollation::Secondaire
                                                           : TForceCollation::Tertiaire;
  return platform::ComparerTextes(force, a, b);
}

// An empty list gives an empty text, while a list holding one empty item gives ";", so
// SeparerChaines can tell them apart. Separator and escape are compared byte by byte and should be
// two different ASCII characters.
std::string JoindreChaines(const std::vector<std::string>& chaines, char separateur, char echappement) {
  std::string r;
  for (const std::string& s : chaines) {
    for (char c : s) {
      if (c == separateur || c == echappement) r += echappement;
      r += c;
    }
    r += separateur;
  }
  return r;
}

// In "a\;b;c;" the escaped ";" joins the current item, so the items are "a;b" and "c". "a\;" also
// ends on a separator, but an escaped one: courant still holds "a;" after the loop, and the text
// is refused.
std::vector<std::string> SeparerChaines(std::string_view chaine, char separateur, char echappement) {
  std::vector<std::string> r;
  std::string courant;
  for (size_t i = 0; i < chaine.size(); ++i) {
    char c = chaine[i];
    if (c == echappement) {
      // Steps onto the escaped byte and takes it literally, whatever it is.
      if (++i >= chaine.size()) throw Exception("Chaîne de caractères tronquée");
      courant += chaine[i];
    } else if (c == separateur) {
      r.push_back(std::move(courant));
      courant.clear();
    } else {
      courant += c;
    }
  }
  // Anything after the last separator is an item that was never ended.
  if (!chaine.empty() && (chaine.back() != separateur || !courant.empty()))
    throw Exception("Chaîne de caractères tronquée");
  return r;
}

bool ContientNonAscii(std::string_view texte) {
  for (char c : texte)
    if (static_cast<unsigned char>(c) > 127) return true;
  return false;
}

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t k1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0};

class TEncodageAscii : public TEncodage {
 public:
  explicit TEncodageAscii(bool standard) : FStandard(standard) {}
  std::string VersOctets(std::string_view texte) const override { return platform::VersUsAscii(texte); }
  std::string DepuisOctets(std::string_view octets) const override {
    // Each byte above 127 becomes its own "?", so the result is pure ASCII and therefore valid
    // UTF-8.
    std::string r(octets);
    for (char& c : r)
      if (static_cast<unsigned char>(c) > 127) c = '?';
    return r;
  }
  uint32_t PageDeCode() const override { return 20127; }
  bool EstStandard() const override { return FStandard; }

 private:
  // False only for objects made by CreerPageDeCode, which LibererEncodage deletes.
  bool FStandard;
};

class TEncodage1252 : public TEncodage {
 public:
  explicit TEncodage1252(bool standard) : FStandard(standard) {}
  std::string VersOctets(std::string_view texte) const override {
    std::string r;
    for (char16_t c : Utf8VersUtf16(texte)) {
      // These ranges have the same value in Unicode and in Windows-1252. U+0080 to U+009F are left
      // out because the table gives those bytes other characters.
      if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        r += static_cast<char>(c);
        continue;
      }
      // 0 means not found. The table's empty entries cannot match, since c is at least 0x80 here.
      // U+20AC is entry 0 and gives byte 0x80; U+0153 is entry 28 and gives 0x9C. A character
      // without an entry falls back to its US-ASCII replacement.
      char octet = 0;
      for (int i = 0; i < 32; ++i)
        if (k1252[i] == c) octet = static_cast<char>(0x80 + i);
      r += octet ? octet : platform::CaractereUsAscii(c);
    }
    return r;
  }
  std::string DepuisOctets(std::string_view octets) const override {
    std::u16string u;
    for (char ch : octets) {
      unsigned char b = static_cast<unsigned char>(ch);
      // A byte without a character in the table, such as 0x81, keeps its value as U+0081 instead
      // of becoming a null character.
      if (b >= 0x80 && b < 0xA0)
        u += k1252[b - 0x80] ? k1252[b - 0x80] : static_cast<char16_t>(b);
      else
        u += static_cast<char16_t>(b);
    }
    return Utf16VersUtf8(u);
  }
  uint32_t PageDeCode() const override { return 1252; }
  bool EstStandard() const override { return FStandard; }

 private:
  bool FStandard;
};

class TEncodageUtf8 : public TEncodage {
 public:
  explicit TEncodageUtf8(bool standard) : FStandard(standard) {}
  // Invalid sequences become U+FFFD, as a round trip through UTF-16 does;
  // valid text, which that round trip keeps as it is, is copied.
  std::string VersOctets(std::string_view texte) const override {
    if (platform::EstUtf8Valide(texte)) return std::string(texte);
    return Utf16VersUtf8(Utf8VersUtf16(texte));
  }
  // The same repair serves both directions. A leading byte-order mark is kept as text;
  // DetecterEncodage gives the length to skip.
  std::string DepuisOctets(std::string_view octets) const override { return VersOctets(octets); }
  std::string_view Preambule() const override { return "\xEF\xBB\xBF"; }
  uint32_t PageDeCode() const override { return 65001; }
  bool EstStandard() const override { return FStandard; }

 private:
  bool FStandard;
};

class TEncodageUtf16 : public TEncodage {
 public:
  TEncodageUtf16(bool grandBoutiste, bool standard) : FGrandBoutiste(grandBoutiste), FStandard(standard) {}
  std::string VersOctets(std::string_view texte) const override {
    std::string r;
    for (char16_t c : Utf8VersUtf16(texte)) {
      // U+20AC is written AC 20 in little-endian order and 20 AC in big-endian order. No mark is
      // added.
      char fort = static_cast<char>(c >> 8), faible = static_cast<char>(c & 0xFF);
      r += FGrandBoutiste ? fort : faible;
      r += FGrandBoutiste ? faible : fort;
    }
    return r;
  }
  std::string DepuisOctets(std::string_view octets) const override {
    std::u16string u;
    // Reads whole pairs only: an odd last byte is dropped.
    for (size_t i = 0; i + 1 < octets.size(); i += 2) {
      // The bytes are made unsigned before the shift; a negative char would spread its sign over
      // the other half of the unit.
      unsigned char a = static_cast<unsigned char>(octets[i]), b = static_cast<unsigned char>(octets[i + 1]);
      u += static_cast<char16_t>(FGrandBoutiste ? (a << 8 | b) : (b << 8 | a));
    }
    return Utf16VersUtf8(u);
  }
  std::string_view Preambule() const override { return FGrandBoutiste ? "\xFE\xFF" : "\xFF\xFE"; }
  uint32_t PageDeCode() const override { return FGrandBoutiste ? 1201 : 1200; }
  bool EstStandard() const override { return FStandard; }

 private:
  bool FGrandBoutiste;
  bool FStandard;
};

}  // namespace

// Built on first use and shared from then on, as are the four below. Passing true keeps
// LibererEncodage from deleting a static object.
const TEncodage* TEncodage::ASCII() {
  static const TEncodageAscii e(true);
  return &e;
}
const TEncodage* TEncodage::Default() {
  static const TEncodage1252 e(true);
  return &e;
}
const TEncodage* TEncodage::UTF8() {
  static const TEncodageUtf8 e(true);
  return &e;
}
const TEncodage* TEncodage::Unicode() {
  static const TEncodageUtf16 e(false, true);
  return &e;
}
const TEncodage* TEncodage::BigEndianUnicode() {
  static const TEncodageUtf16 e(true, true);
  return &e;
}

const TEncodage* TEncodage::CreerPageDeCode(uint32_t pageDeCode) {
  switch (pageDeCode) {
    case 20127: return new TEncodageAscii(false);
    case 1252: return new TEncodage1252(false);
    case 65001: return new TEncodageUtf8(false);
    case 1200: return new TEncodageUtf16(false, false);
    case 1201: return new TEncodageUtf16(true, false);
    default: return nullptr;
  }
}

std::string ConvertirParEncodage(std::string_view texte, const TEncodage& encodage) {
  return encodage.DepuisOctets(encodage.VersOctets(texte));
}

// A given encodage is never changed, even when the bytes carry another encoding's mark. The bytes
// EF BB BF 41 with a null encodage select UTF-8 and answer 3. Data shorter than a mark simply does
// not match, because substr stops at the end.
int DetecterEncodage(std::string_view octets, const TEncodage*& encodage, const TEncodage* parDefaut) {
  if (encodage) {
    std::string_view p = encodage->Preambule();
    return !p.empty() && octets.substr(0, p.size()) == p ? static_cast<int>(p.size()) : 0;
  }
  for (const TEncodage* e : {TEncodage::UTF8(), TEncodage::Unicode(), TEncodage::BigEndianUnicode()}) {
    std::string_view p = e->Preambule();
    if (octets.substr(0, p.size()) == p) {
      encodage = e;
      return static_cast<int>(p.size());
    }
  }
  encodage = parDefaut;
  return 0;
}

void LibererEncodage(const TEncodage*& encodage) {
  // The virtual destructor makes deleting through the base type valid. A null encodage is
  // accepted.
  if (encodage && !encodage->EstStandard()) delete encodage;
  encodage = nullptr;
}

std::string ChaineVersNomDeFichier(std::string_view texte) {
  // Conversion comes first so that any "?" it puts in is removed by the last step. "a b:c.txt"
  // becomes "a_bc.txt"; a text made only of forbidden characters gives an empty name.
  std::string r = ConvertirParEncodage(texte, *TEncodage::ASCII());
  RemplacerCaracteres(r, " ", "_");
  SupprimerCaracteres(r, "?*,\"~/\\<>:|");
  return r;
}

std::string NormaliserPourComparaison(std::string_view texte, int mode) {
  switch (mode) {
    case 1: return platform::EnMinuscules(texte);
    case 3: return ConvertirParEncodage(platform::EnMinuscules(texte), *TEncodage::ASCII());
    default: return std::string(texte);
  }
}

}  // namespace kc
