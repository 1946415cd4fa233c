/*
 * Converts durations and times of day between numbers and text. FormaterHeure splits seconds into
 * hours, minutes and seconds and passes each part to FormaterNombre, a small pattern formatter
 * that works from the last digit to the first. The remaining functions convert hundredths of an
 * hour, encode a time, and read, write or check hour and minute text, taking the hour letter and
 * layout from the language resources where needed.
 */
#include "model/Duree.h"

#include "app/langue/ChainesRessources.h"
#include "core/crypto/LoginChiffre.h"
#include "core/text/Conversions.h"
#include "core/text/Format.h"
#include "platform/Utf16.h"

namespace kc {

std::string TCustomTime::FormaterNombre(uint64_t n, std::string_view motif) {
  const int64_t premiereEtoile = [&] {
    const size_t p = motif.find('*');
    return p == std::string_view::npos ? int64_t{-1} : static_cast<int64_t>(p);
  }();
  std::string texte;  // built from the right, reversed at the end
  int64_t pos = static_cast<int64_t>(motif.size()) - 1;
  // Once the pattern is used up, remaining digits are treated as under '*', so a number is not cut
  // short: 125 with "00" gives "125", and 5 gives "05".
  while (n != 0 || pos >= 0) {
    const char c = pos >= 0 ? motif[static_cast<size_t>(pos)] : '*';
    switch (c) {
      case '0':
        texte += static_cast<char>('0' + n % 10);
        n /= 10;
        --pos;
        break;
      case '#':
        texte += n == 0 ? ' ' : static_cast<char>('0' + n % 10);
        n /= 10;
        --pos;
        break;
      case '*':
        if (n != 0) {
          texte += static_cast<char>('0' + n % 10);
          n /= 10;
        }
        if (n == 0) {
          if (premiereEtoile < 0) return std::string(texte.rbegin(), texte.rend());
          // Digits are exhausted, so reading resumes left of the leftmost star, skipping anything
          // between several stars.
          pos = premiereEtoile - 1;
        }
        break;
      case ']':
        // A bracketed part is used only while digits remain. With "[0 ]000", 1234 gives "1 234"
        // and 12 gives "012". The depth count lets a skipped part contain nested brackets.
        if (n != 0) {
          --pos;
        } else {
          int profondeur = 0;
          while (pos >= 0) {
            const char d = motif[static_cast<size_t>(pos)];
            if (d == ']') ++profondeur;
            if (d == '[' && --profondeur == 0) break;
            --pos;
          }
          pos -= 2;  // the "[" and the character before it
        }
        break;
      case '[':
        --pos;
        break;
      default:
        texte += c;
        --pos;
        break;
    }
  }
  return std::string(texte.rbegin(), texte.rend());
}

std::string TCustomTime::FormaterHeure(int64_t secondes, TypeFormatHeure format, std::string_view separateur,
                                       std::string_view formatH, std::string_view formatM, std::string_view formatS) {
  const bool negatif = secondes < 0;
  // Negating in unsigned arithmetic keeps the lowest 64-bit value from overflowing.
  const uint64_t s = negatif ? 0 - static_cast<uint64_t>(secondes) : static_cast<uint64_t>(secondes);
  const uint64_t h = s / 3600, m = (s % 3600) / 60, sec = s % 60;
  if (formatH.empty()) formatH = "0";
  if (formatM.empty()) formatM = "00";
  if (formatS.empty()) formatS = "00";
  std::string texte = FormaterNombre(h, formatH);
  switch (format) {
    case FH_HeuresMinutesSecondes:
      texte += std::string(separateur) + FormaterNombre(m, formatM) + std::string(separateur) + FormaterNombre(sec, formatS);
      break;
    case FH_HeuresMinutes:
      texte += std::string(separateur) + FormaterNombre(m, formatM);
      break;
    case FH_CentiemesHeures:
      if (separateur.empty()) separateur = ",";
      // The fraction is cut, not rounded: 30 minutes give 50, and 59 minutes 59 seconds give 99,
      // so it cannot reach 100.
      texte += std::string(separateur) + FormaterNombre(((sec + 60 * m) * 100) / 3600, formatM);
      break;
  }
  return negatif ? "-" + texte : texte;
}

int32_t TCustomTime::CentihourToMinute(int32_t centiheures) {
  const int64_t c = centiheures < 0 ? -static_cast<int64_t>(centiheures) : centiheures;
  // Rounds to the nearest minute on the magnitude, so both signs behave alike: 125 gives 60 +
  // (1500 + 50) / 100 = 75, and -125 gives -75.
  const int64_t minutes = c / 100 * 60 + (c % 100 * 60 + 50) / 100;
  return static_cast<int32_t>(centiheures < 0 ? -minutes : minutes);
}

TDateTime TCustomTime::EncoderHeures(int32_t heures, int32_t minutes) {
  const auto h = static_cast<uint16_t>(heures);
  // A small negative hour wraps to a large unsigned one (-1 becomes 65535), so it yields one full
  // day just as 24 does.
  if (h >= 24) return TDateTime(1.0);
  return EncodeTime(h, minutes, 0, 0);
}

// Without the hour letter the whole text is taken as hours. Each part that cannot be read becomes
// 0 on its own, and neither is checked for range.
void TexteEnHeuresMinutes(std::string_view texte, int32_t& heures, int32_t& minutes) {
  const std::string lettre = rs::Duree_RS_H();
  std::string_view partieH = texte, partieM;
  const size_t p = lettre.empty() ? std::string_view::npos : texte.find(lettre);
  if (p != std::string_view::npos) {
    partieH = texte.substr(0, p);
    partieM = texte.substr(p + lettre.size());
  }
  partieH = TrimClassique(partieH);
  partieM = TrimClassique(partieM);
  if (partieM.empty()) partieM = "0";
  if (!TryStrToInt(partieH, heures)) heures = 0;
  if (!TryStrToInt(partieM, minutes)) minutes = 0;
}

std::string HeuresMinutesEnTexte(int32_t heures, int32_t minutes, bool modulo24, std::string_view caractere) {
  int64_t h = heures, m = minutes;
  // Only one hour is carried, so minutes must lie within -60 to 119. 0 hours and -15 minutes
  // become -1 and 45, then 23 and 45.
  if (m < 0) {
    m += 60;
    --h;
  } else if (m > 59) {
    m -= 60;
    ++h;
  }
  if (h < 0) h += 24;
  std::string texteH = std::to_string(modulo24 ? h % 24 : h);
  if (platform::LongueurUtf16(texteH) < 2) texteH = std::string(caractere) + texteH;
  texteH = std::string(TrimClassique(texteH));
  const std::string texteM = m < 10 ? "0" + std::to_string(m) : std::to_string(m);
  return Format(rs::Duree_RS_FormatHeure(), {texteH, texteM});
}

// Checks the shape only, with a fixed 'h': " 8h30" passes, and so does "99h99".
bool EstTexteHeureValide(std::string_view texte) {
  auto chiffre = [](char c) { return c >= '0' && c <= '9'; };
  return texte.size() == 5 && (texte[0] == ' ' || chiffre(texte[0])) && chiffre(texte[1]) && texte[2] == 'h' &&
         chiffre(texte[3]) && chiffre(texte[4]);
}

}  // namespace kc
