#pragma once
// Tables of SGML and XML character entities, with the conversions between
// entity names, numeric character references and characters. A character is
// one UTF-16 code unit (0 to 65535); positions in messages are 1-based, in
// UTF-16 code units.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kc {

class TEntitesSgml {
 public:
  // Holds "&quot;" (34), "&amp;" (38), "&lt;" (60) and "&gt;" (62).
  TEntitesSgml();
  virtual ~TEntitesSgml() = default;

  // Adds or replaces the pair; valeur is the complete entity ("&eacute;").
  void SetVal(char16_t caractere, std::string_view valeur);
  // The entity of the character, else its numeric reference "&#%d;".
  std::string EntiteDuCaractere(char16_t caractere) const;
  // Every named entity becomes its numeric reference; numeric references are
  // checked and kept. Raises EConvertError (unterminated, invalid or unknown
  // entity).
  std::string RemplacerNomsEntitesParCodes(std::string_view chaine) const;
  // Every numeric reference whose code has a name becomes that name; the
  // others are checked and kept. Raises EConvertError.
  std::string RemplacerCodesEntitesParNoms(std::string_view chaine) const;

  // The code of a named entity; false when the table lacks it.
  bool CodeDeNom(std::string_view entite, char16_t& code) const;

 private:
  std::string Remplacer(std::string_view chaine, bool nomsVersCodes) const;

  std::map<char16_t, std::string> FDict;
  std::map<std::string, char16_t, std::less<>> FRevDict;
};

// The SGML table plus "&apos;" (39).
class TEntitesXml : public TEntitesSgml {
 public:
  TEntitesXml();
};

// The SGML table plus the 248 other entities of HTML 4.01: 252 in all, each
// with its standard code point.
class TEntitesHtml : public TEntitesSgml {
 public:
  TEntitesHtml();
};

}  // namespace kc
