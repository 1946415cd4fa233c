/*
 * Rewrites UTF-8 text for markup and for display: escaping, entity decoding and encoding, line
 * break conversion, splitting and wrapping. Functions that look only for ASCII characters work
 * directly on the bytes, since those values do not occur inside a multi-byte UTF-8 sequence.
 * Entity and wrapping functions go through UTF-16, where they compare or count code units, and
 * convert back at the end. The functions share no state and can be called in any order.
 */
#include "core/text/UtilitairesTexte.h"

#include "core/text/Chaines.h"
#include "core/text/EntitesSgml.h"
#include "platform/Utf16.h"

namespace kc {

std::string EchapperCaracteresXml(std::string_view texte, bool avecGuillemets) {
  std::string r;
  r.reserve(texte.size());
  // Reads the source and writes elsewhere, so the "&" of an entity just written is not escaped
  // again.
  for (char c : texte) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"':
        if (avecGuillemets) {
          r += "&quot;";
          break;
        }
        [[fallthrough]];
      default: r += c;
    }
  }
  return r;
}

std::string DecoderEntitesHtml(std::string_view texte, const TEntitesSgml& entites, bool garderAscii) {
  // Names are turned into codes first, which leaves the loop a single form to parse.
  const std::u16string s = platform::Utf8VersUtf16(entites.RemplacerNomsEntitesParCodes(texte));
  // Every entity is now a checked numeric reference "&#digits;".
  std::u16string r;
  bool gardees = false;
  size_t i = 0;
  for (;;) {
    size_t debut = s.find(u"&#", i);
    if (debut == std::u16string::npos) {
      r.append(s, i, std::u16string::npos);
      break;
    }
    r.append(s, i, debut - i);
    size_t fin = s.find(u';', debut);
    int64_t code = 0;
    size_t k = debut + 2;
    bool negatif = k < fin && s[k] == u'-';
    if (k < fin && (s[k] == u'+' || s[k] == u'-')) ++k;
    // For "&#233;" code goes 2, 23, 233. The loop relies on the digits having been checked.
    for (; k < fin; ++k) code = code * 10 + (s[k] - u'0');
    if (negatif) code = -code;
    // With garderAscii, "&#60;" is copied whole as 60 is below 128; a negative code is kept the
    // same way.
    if (!garderAscii || code >= 128) {
      r += static_cast<char16_t>(code);
    } else {
      r.append(s, debut, fin - debut + 1);
      gardees = true;
    }
    i = fin + 1;
  }
  std::string resultat = platform::Utf16VersUtf8(r);
  // The pass back to names runs only if a reference was kept.
  return gardees ? entites.RemplacerCodesEntitesParNoms(resultat) : resultat;
}

std::string EncoderEntitesNonRepresentables(std::string_view texte, const TEncodage& encodage,
                                            const TEntitesSgml& entites) {
  std::u16string s = platform::Utf8VersUtf16(texte);
  for (;;) {
    // The text goes through the encoding and back; the first unit that differs shows a character
    // to replace. Each round replaces one distinct character everywhere, then tests the new text.
    std::u16string converti = platform::Utf8VersUtf16(ConvertirParEncodage(platform::Utf16VersUtf8(s), encodage));
    if (converti == s) break;
    size_t k = 0;
    while (k < s.size() && k < converti.size() && s[k] == converti[k]) ++k;
    if (k >= s.size()) break;  // only the length changed at the end: nothing left to replace
    const char16_t c = s[k];
    const std::u16string entite = platform::Utf8VersUtf16(entites.EntiteDuCaractere(c));
    std::u16string r;
    for (char16_t x : s) {
      if (x == c) r += entite;
      else r += x;
    }
    s = std::move(r);
  }
  return platform::Utf16VersUtf8(s);
}

std::string FinsDeLigneEnHtml(std::string_view texte) {
  std::string r;
  for (size_t i = 0; i < texte.size(); ++i) {
    // A CR or LF on its own is copied without a tag.
    if (texte[i] == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') {
      r += "<br>\r\n";
      ++i;
    } else {
      r += texte[i];
    }
  }
  return r;
}

std::string AjusterFinsDeLigne(std::string_view texte, TTextLineBreakStyle style) {
  const std::string_view fin = style == TTextLineBreakStyle::tlbsCRLF ? "\r\n" : "\n";
  std::string r;
  r.reserve(texte.size());
  for (size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    if (c == '\r') {
      r += fin;
      // Skips the LF of a pair, so CR LF gives one break; LF CR gives two.
      if (i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      r += fin;
    } else {
      r += c;
    }
  }
  return r;
}

std::vector<std::string> LignesDeTexte(std::string_view texte) {
  std::vector<std::string> lignes;
  size_t debut = 0;
  for (size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c != '\r' && c != '\n') continue;
    // Consecutive breaks give empty lines: "a", CR LF, LF, "b" splits into "a", "" and "b".
    lignes.emplace_back(texte.substr(debut, i - debut));
    if (c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    debut = i + 1;
  }
  if (debut < texte.size()) lignes.emplace_back(texte.substr(debut));
  return lignes;
}

namespace {

// Appends one line (without line break) wrapped at the width: cut after the
// last blank at or before the width-th character, else after the width-th
// character. One pass; the rest is never copied.
void CouperLigne(std::u16string_view ligne, size_t largeur, std::u16string_view fin, std::u16string& r) {
  while (ligne.size() > largeur) {
    size_t coupe = largeur;  // after the width-th character
    // At width 10, "bonjour le monde" has its last usable blank in eighth place, so it is cut into
    // "bonjour " and "le monde". The cut is at least 1, so the loop advances.
    for (size_t k = largeur; k > 0; --k) {
      if (ligne[k - 1] == u' ') {
        coupe = k;  // the blank stays at the end of the first line
        break;
      }
    }
    r.append(ligne.substr(0, coupe));
    r.append(fin);
    ligne.remove_prefix(coupe);
  }
  r.append(ligne);
}

}  // namespace

std::string CouperLignes(std::string_view texte, int largeur, std::string_view finDeLigne) {
  // The wrapping loop and the division below both need a width of at least 1.
  if (largeur < 1) return std::string(texte);
  const std::u16string s = platform::Utf8VersUtf16(texte);
  const std::u16string fin = platform::Utf8VersUtf16(finDeLigne);
  const size_t l = static_cast<size_t>(largeur);
  std::u16string r;
  r.reserve(s.size() + s.size() / l * (fin.size() + 1));
  // The existing line breaks are kept; each line between them is wrapped.
  std::u16string_view reste = s;
  for (;;) {
    // An empty break would be found at position 0 without end; the whole text is then treated as
    // one line.
    size_t p = fin.empty() ? std::u16string_view::npos : reste.find(fin);
    if (p == std::u16string_view::npos) {
      CouperLigne(reste, l, fin, r);
      break;
    }
    CouperLigne(reste.substr(0, p), l, fin, r);
    r.append(fin);
    reste.remove_prefix(p + fin.size());
  }
  return platform::Utf16VersUtf8(r);
}

}  // namespace kc
