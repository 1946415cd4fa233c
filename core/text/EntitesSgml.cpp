#include "core/text/EntitesSgml.h"

#include "core/text/Format.h"
#include "platform/Utf16.h"

namespace kc {

TEntitesSgml::TEntitesSgml() {
  SetVal(34, "&quot;");
  SetVal(38, "&amp;");
  SetVal(60, "&lt;");
  SetVal(62, "&gt;");
}

TEntitesXml::TEntitesXml() { SetVal(39, "&apos;"); }

void TEntitesSgml::SetVal(char16_t caractere, std::string_view valeur) {
  if (auto ancien = FDict.find(caractere); ancien != FDict.end()) FRevDict.erase(ancien->second);
  FDict[caractere] = std::string(valeur);
  FRevDict[std::string(valeur)] = caractere;
}

std::string TEntitesSgml::EntiteDuCaractere(char16_t caractere) const {
  auto it = FDict.find(caractere);
  if (it != FDict.end()) return it->second;
  return Format("&#%d;", {static_cast<int>(caractere)});
}

bool TEntitesSgml::CodeDeNom(std::string_view entite, char16_t& code) const {
  auto it = FRevDict.find(entite);
  if (it == FRevDict.end()) return false;
  code = it->second;
  return true;
}

std::string TEntitesSgml::Remplacer(std::string_view chaine, bool nomsVersCodes) const {
  const std::u16string s = platform::Utf8VersUtf16(chaine);
  const std::u16string cible = nomsVersCodes ? u"&" : u"&#";
  std::u16string r;
  size_t i = 0;
  for (;;) {
    size_t debut = s.find(cible, i);
    if (debut == std::u16string::npos) {
      r.append(s, i, std::u16string::npos);
      break;
    }
    r.append(s, i, debut - i);
    size_t fin = s.find(u';', debut);
    if (fin == std::u16string::npos)
      throw EConvertError(Format("Une entité n'est pas terminée dans la chaîne '%0:s' à la position %1:d",
                                 {chaine, static_cast<int>(debut + 1)}));
    std::u16string entite = s.substr(debut, fin - debut + 1);
    if (entite.size() >= 3 && entite[1] == u'#') {
      std::u16string chiffres = entite.substr(2, entite.size() - 3);
      // The class library's integer conversion: optional sign, decimal digits.
      size_t k = 0;
      bool negatif = false;
      if (k < chiffres.size() && (chiffres[k] == u'+' || chiffres[k] == u'-')) negatif = chiffres[k++] == u'-';
      int64_t code = 0;
      bool ok = k < chiffres.size();
      for (; ok && k < chiffres.size(); ++k) {
        if (chiffres[k] < u'0' || chiffres[k] > u'9' || code > 100000) ok = false;
        else code = code * 10 + (chiffres[k] - u'0');
      }
      if (negatif) code = -code;
      if (!ok || code < 0 || code > 65535)
        throw EConvertError(Format("L'entité '&#%0:s;' est invalide, chaîne '%1:s', position %2:d",
                                   {platform::Utf16VersUtf8(chiffres), chaine, static_cast<int>(debut + 1)}));
      auto nom = FDict.find(static_cast<char16_t>(code));
      if (!nomsVersCodes && nom != FDict.end()) {
        r += platform::Utf8VersUtf16(nom->second);
      } else {
        r += entite;
      }
    } else {
      // A named entity (only searched when names become codes).
      char16_t code = 0;
      std::string nom = platform::Utf16VersUtf8(entite);
      if (!CodeDeNom(nom, code)) throw EConvertError(Format("L'entité '%s' est inconnue", {nom}));
      r += platform::Utf8VersUtf16(Format("&#%d;", {static_cast<int>(code)}));
    }
    i = fin + 1;
  }
  return platform::Utf16VersUtf8(r);
}

std::string TEntitesSgml::RemplacerNomsEntitesParCodes(std::string_view chaine) const { return Remplacer(chaine, true); }

std::string TEntitesSgml::RemplacerCodesEntitesParNoms(std::string_view chaine) const {
  return Remplacer(chaine, false);
}

}  // namespace kc
