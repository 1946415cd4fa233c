/*
 * Keeps logins and passwords in scrambled form, together with the mode that governs their
 * comparison, and converts them to and from clear text, hexadecimal and the first version's
 * records. Clear text enters through DefinirEnClair, which trims it, scrambles it and sets the
 * mode; the two derived types differ here mainly in the mode they pass. Comparisons go through the
 * scrambled values and a mode, not through the raw bytes.
 */
#include "core/crypto/LoginChiffre.h"

#include "core/base/Exception.h"
#include "core/crypto/ChiffrementNorvel.h"
#include "core/text/Chaines.h"
#include "core/text/Hexa.h"

namespace kc {

// The cast to unsigned keeps UTF-8 bytes from 0x80 up from counting as negative and being trimmed.
// The result is a view into the caller's text.
std::string_view TrimClassique(std::string_view texte) {
  size_t debut = 0, fin = texte.size();
  while (debut < fin && static_cast<unsigned char>(texte[debut]) <= ' ') ++debut;
  while (fin > debut && static_cast<unsigned char>(texte[fin - 1]) <= ' ') --fin;
  return texte.substr(debut, fin - debut);
}

std::string TypeValeurChiffree::GetValeurEnClair() const { return DechiffrerTexteOuErreur(FValeurChiffree); }

std::string TypeValeurChiffree::GetValeurHexa() const {
  const uint8_t mode[4] = {static_cast<uint8_t>(FModeComparaison), static_cast<uint8_t>(FModeComparaison >> 8),
                           static_cast<uint8_t>(FModeComparaison >> 16), static_cast<uint8_t>(FModeComparaison >> 24)};
  return OctetsEnHexa(FValeurChiffree.data(), FValeurChiffree.size()) + OctetsEnHexa(mode, 4);
}

void TypeValeurChiffree::SetValeurHexa(std::string_view texte) {
  // Exactly 8 digits are allowed and give an empty value with a mode.
  if (texte.size() < 8 || texte.size() % 2) throw EConvertError("Valeur héxadécimale incorrecte");
  std::vector<uint8_t> valeur((texte.size() - 8) / 2);
  uint8_t mode[4];
  // Both parts are decoded into locals first, so bad digits leave the record as it was.
  // "AB01000000" gives the single byte AB and mode 1.
  HexaEnOctetsOuErreur(texte.substr(0, texte.size() - 8), valeur.data(), valeur.size());
  HexaEnOctetsOuErreur(texte.substr(texte.size() - 8), mode, 4);
  FValeurChiffree = std::move(valeur);
  FModeComparaison = uint32_t{mode[0]} | uint32_t{mode[1]} << 8 | uint32_t{mode[2]} << 16 | uint32_t{mode[3]} << 24;
}

std::string TypeValeurChiffree::EnClairNormalise() const {
  return NormaliserPourComparaison(GetValeurEnClair(), static_cast<int>(FModeComparaison));
}

// The argument is trimmed because DefinirEnClair trimmed the stored text too.
bool TypeValeurChiffree::MemeValeurQueEnClair(std::string_view enClair) const {
  return ComparerChaines(TrimClassique(enClair), GetValeurEnClair(), FModeComparaison) == 0;
}

int TypeValeurChiffree::ComparerModesCombines(const TypeValeurChiffree& gauche, const TypeValeurChiffree& droite) {
  // A flag set on either side applies to both: modes 0 and 1 compare as 1.
  return ComparerValeursChiffrees(gauche.FValeurChiffree, droite.FValeurChiffree,
                                  gauche.FModeComparaison | droite.FModeComparaison);
}

void TypeValeurChiffree::DefinirEnClair(std::string_view texte, uint32_t mode) {
  FValeurChiffree = ChiffrerTexte(TrimClassique(texte));
  FModeComparaison = mode;
}

void TypeValeurChiffree::DepuisAncienFormat(const uint8_t* octets, size_t taille) {
  DefinirEnClair(DechiffrerAncienFormat(octets, taille), 1);
}

TypeLoginChiffre::TypeLoginChiffre(const TypeLoginChiffreV1& ancien) {
  DepuisAncienFormat(ancien.Octets.data(), ancien.Octets.size());
}

void TypeLoginChiffre::SetValeurEnClair(std::string_view texte) { DefinirEnClair(texte, 1); }

int TypeLoginChiffre::ComparerPourIndex(const TypeLoginChiffre& gauche, const TypeLoginChiffre& droite,
                                        uint32_t modeComparaison) {
  // The records' own modes are left out, so one index keeps a single order whatever modes its
  // records carry.
  return ComparerValeursChiffrees(gauche.FValeurChiffree, droite.FValeurChiffree, modeComparaison);
}

TypeMotDePasseChiffre::TypeMotDePasseChiffre(const TypeMotDePasseChiffreV1& ancien) {
  DepuisAncienFormat(ancien.Octets.data(), ancien.Octets.size());
}

void TypeMotDePasseChiffre::SetValeurEnClair(std::string_view texte) { DefinirEnClair(texte, 0); }


}  // namespace kc
