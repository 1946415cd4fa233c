#pragma once
// Free-standing routines on texts (UTF-8; where a routine works on
// characters, a character is one UTF-16 code unit, as the rest of the program
// counts them), the escaped list format that packs several texts into one,
// and one-byte encodings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kc {

// Removes from texte every character that occurs in ensemble.
void SupprimerCaracteres(std::string& texte, std::string_view ensemble);
// Replaces every character of ensemble by remplacement.
void RemplacerCaracteres(std::string& texte, std::string_view ensemble, std::string_view remplacement);
// Remove blanks and tabs at the start, the end, or both; answer how many.
int SupprimerBlancsGauche(std::string& texte);
int SupprimerBlancsDroite(std::string& texte);
int SupprimerBlancs(std::string& texte);
// The part before the first separator goes to partie and texte keeps what
// follows the separator; without a separator the whole text goes to partie.
void ExtraireElement(std::string& texte, char separateur, std::string& partie);
void CouperChaine(std::string& texte, std::string_view separateur, std::string& partie);
bool EstChiffre(char16_t c);
bool CaractereDansChaine(char16_t c, std::string_view chaine);

// Windows comparison flags understood by ComparerChaines.
inline constexpr uint32_t NORM_IGNORECASE = 0x1;
inline constexpr uint32_t NORM_IGNORENONSPACE = 0x2;
// Compares in the program's locale (French): -1, 0 or 1. With
// NORM_IGNORENONSPACE case and accents are ignored; with NORM_IGNORECASE case
// only; else the comparison is case-sensitive. Punctuation weighs less than
// letters in every case.
int ComparerChaines(std::string_view a, std::string_view b, uint32_t drapeaux);

// The escaped list: each character equal to the separator or to the escape
// character is written after an escape character, and every item, the last
// included, is followed by the separator: {"a;b", "c"} gives "a\;b;c;".
std::string JoindreChaines(const std::vector<std::string>& chaines, char separateur = ';', char echappement = '\\');
// Reads back what JoindreChaines wrote; raises "Chaîne de caractères tronquée"
// when the text ends inside an item or on an escape character.
std::vector<std::string> SeparerChaines(std::string_view chaine, char separateur = ';', char echappement = '\\');

bool ContientNonAscii(std::string_view texte);

// One text encoding, as the class library's encodings: bytes from and to text.
class TEncodage {
 public:
  virtual ~TEncodage() = default;
  virtual std::string VersOctets(std::string_view texte) const = 0;
  virtual std::string DepuisOctets(std::string_view octets) const = 0;
  // The byte-order mark written before the text (empty for none).
  virtual std::string_view Preambule() const { return {}; }
  virtual uint32_t PageDeCode() const = 0;
  // True for the shared standard encodings, which are never freed.
  virtual bool EstStandard() const { return true; }

  // The standard encodings.
  static const TEncodage* ASCII();             // code page 20127
  static const TEncodage* Default();           // Windows-1252
  static const TEncodage* UTF8();              // with a byte-order mark
  static const TEncodage* Unicode();           // UTF-16 little-endian
  static const TEncodage* BigEndianUnicode();  // UTF-16 big-endian
  // A new encoding of a code page among those above (20127, 1252, 65001,
  // 1200, 1201); the caller frees it with LibererEncodage. Null for others.
  static const TEncodage* CreerPageDeCode(uint32_t pageDeCode);
};

// The text turned into bytes of the encoding and back.
std::string ConvertirParEncodage(std::string_view texte, const TEncodage& encodage);
// Detects the encoding from a byte-order mark (UTF-8, UTF-16 LE or BE) when
// encodage is null and answers the mark's length; without a mark, encodage
// becomes parDefaut and the answer is 0. When encodage is given, answers the
// length of its mark when the bytes start with it, else 0.
int DetecterEncodage(std::string_view octets, const TEncodage*& encodage, const TEncodage* parDefaut);
// Frees an encoding unless it is a standard one, and clears the variable.
void LibererEncodage(const TEncodage*& encodage);

// A text usable as a file name: US-ASCII, blanks as underscores, and none of
// ? * , " ~ / \ < > : |.
std::string ChaineVersNomDeFichier(std::string_view texte);
// Mode 1: lower case; mode 3: lower case then US-ASCII; else unchanged.
std::string NormaliserPourComparaison(std::string_view texte, int mode);

}  // namespace kc
