// The iCalendar writer on arbitrary texts of the base and arbitrary local-time
// texts: every text value unfolds and unescapes to its input (line breaks
// made one, other control characters dropped), every physical line holds at
// most 75 octets, and a time text either converts or raises the program's
// error, never anything else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/text/ExportIcal.h"
#include "fuzz/LecteurOctets.h"

namespace {

// What a reader must get back from a text value: "\" + "n" and every line
// break read as one line feed, control characters other than the tabulation gone.
std::string Attendu(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      r += '\n';
      ++i;
    } else if (c == '\r') {
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
      r += '\n';
    } else if (c == '\n' || c == '\t' || !(static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) {
      r += c;
    }
  }
  return r;
}

std::string Desechapper(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      r += s[i];
      continue;
    }
    if (++i == s.size()) std::abort();
    switch (s[i]) {
      case 'n': r += '\n'; break;
      case '\\': case ';': case ',': r += s[i]; break;
      default: std::abort();
    }
  }
  return r;
}

class TEcrivain : public kc::TExportIcal {
 public:
  explicit TEcrivain(bool conversion) : TExportIcal(conversion, false, "") {}

 protected:
  kc::TDateTime Maintenant() const override { return kc::EncodeDateTime(2024, 10, 27, 2, 30, 0, 0); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TZ", "Europe/Paris", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TLecteur l{data, size};
  const uint8_t options = l.Octet();
  std::vector<std::string> textes;
  for (int i = 0; i < 6; ++i) textes.push_back(l.Octets(l.Octet() * (i < 4 ? 4u : 1u)));
  // The export writes its time texts itself; without the conversion they go
  // out as given, so they hold no line break here.
  for (int i = 4; i < 6; ++i) std::erase_if(textes[i], [](char c) { return c == '\r' || c == '\n'; });
  kc::TypeEvenementICal e;
  e.Identifiant = textes[0];
  e.Sommaire = textes[1];
  e.Emplacement = textes[2];
  e.Description = textes[3];
  e.StrDateDebut = textes[4];
  e.StrDateFin = textes[5];
  if (options & 2) e.DateDebut = kc::EncodeDate(2024, 12, 23);
  if (options & 4) e.DateFin = kc::EncodeDate(2024, 12, 24);
  TEcrivain ecrivain((options & 1) != 0);
  ecrivain.EcrireEnTete("KALEIDOCHRONE", textes[1], textes[3], kc::EncodeDate(2024, 9, 2), kc::EncodeDate(2025, 6, 27));
  try {
    ecrivain.EcrireEvenement(e);
  } catch (const kc::Exception&) {
    if (!(options & 1)) std::abort();  // only the conversion may refuse
  }
  std::string texte;
  ecrivain.TerminerCalendrier(texte);

  std::vector<std::string> lignes;
  size_t debut = 0;
  while (debut < texte.size()) {
    const size_t fin = texte.find("\r\n", debut);
    if (fin == std::string::npos || fin - debut > 75) std::abort();
    std::string physique = texte.substr(debut, fin - debut);
    if (!physique.empty() && physique[0] == ' ') {
      if (lignes.empty()) std::abort();
      lignes.back() += physique.substr(1);
    } else {
      lignes.push_back(std::move(physique));
    }
    debut = fin + 2;
  }
  for (const auto& ligne : lignes) {
    auto verifier = [&](const std::string& prefixe, const std::string& entree) {
      if (ligne.compare(0, prefixe.size(), prefixe) != 0) return;
      if (Desechapper(ligne.substr(prefixe.size())) != Attendu(entree)) std::abort();
    };
    verifier("SUMMARY;LANGUAGE=fr:", e.Sommaire);
    verifier("LOCATION;LANGUAGE=fr:", e.Emplacement);
    verifier("DESCRIPTION;LANGUAGE=fr:", e.Description);
    verifier("X-WR-CALNAME;LANGUAGE=fr:", textes[1]);
    verifier("X-WR-CALDESC;LANGUAGE=fr:", textes[3]);
    if (ligne.rfind("UID:", 0) == 0 && Desechapper(ligne.substr(4)) != Attendu(e.Identifiant) + "-Norvel")
      std::abort();
  }
  return 0;
}
