/*
 * Reduces an SDDL text to a POSIX file mode. The helpers check the grammar piece by piece;
 * ModeDepuisSddl walks the text once, left to right, with a single index, checking each component
 * as it meets it and collecting group bits from the DACL. Anything the walk does not recognise
 * goes to PasSddl, which raises, so a mode comes back only for a text accepted to its end.
 * TDroitsWindows runs this parse in its constructor and keeps the mode in the descriptor its
 * attributes point to.
 */
#include "core/crypto/DroitsWindows.h"

#include <cerrno>
#include <string>
#include <vector>

#include "core/stream/Empreintes.h"

namespace kc {

namespace {

constexpr const char* kErreurDescripteur = "Le descripteur de sécurité n'a pas pu être créé [0x%0:.8x] : %1:s";

constexpr std::string_view kAliasSid[] = {
    "AA", "AC", "AN", "AO", "AP", "AU", "BA", "BG", "BO", "BU", "CA", "CD", "CG", "CN", "CO", "CY", "DA", "DC",
    "DD", "DG", "DU", "EA", "ED", "EK", "ER", "ES", "HA", "HI", "IS", "IU", "KA", "LA", "LG", "LS", "LU", "LW",
    "ME", "MP", "MU", "NO", "NS", "NU", "OW", "PA", "PO", "PS", "PU", "RA", "RC", "RD", "RE", "RM", "RO", "RS",
    "RU", "SA", "SI", "SO", "SS", "SU", "SY", "UD", "WD", "WR"};
constexpr std::string_view kTypesAce[] = {"A", "D", "OA", "OD", "AU", "AL", "OU", "OL", "ML", "SP", "XA", "XD", "ZA", "XU", "RA", "SA"};
constexpr std::string_view kDrapeauxAce[] = {"CI", "OI", "NP", "IO", "ID", "SA", "FA", "TP", "CR"};
constexpr std::string_view kDroits[] = {"GA", "GR", "GW", "GX", "RC", "SD", "WD", "WO", "RP", "WP", "CC", "DC", "LC", "SW",
                                        "LO", "DT", "CR", "FA", "FR", "FW", "FX", "KA", "KR", "KW", "KX", "NR", "NW", "NX"};

template <size_t N>
bool Parmi(std::string_view s, const std::string_view (&liste)[N]) {
  for (auto e : liste)
    if (e == s) return true;
  return false;
}

// Marked noreturn because the parser carries on after each failed check as if the check held:
// indexes and lengths further down rely on this call not coming back.
[[noreturn]] void PasSddl() { throw CreerExceptionSysteme(kErreurDescripteur, EINVAL); }

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }
bool EstHexa(char c) { return EstChiffre(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A SID: a two-letter alias or "S-1-n-n...".
bool EstSid(std::string_view s) {
  if (Parmi(s, kAliasSid)) return true;
  if (s.size() < 5 || s.substr(0, 4) != "S-1-") return false;
  // True while the last character read is a digit. A dash is accepted only after a digit and the
  // text must end on one, so "S-1-5-32" passes while "S-1-5--32" and "S-1-5-" fail.
  bool chiffre = false;
  for (char c : s.substr(4)) {
    if (EstChiffre(c)) {
      chiffre = true;
    } else if (c == '-' && chiffre) {
      chiffre = false;
    } else {
      return false;
    }
  }
  return chiffre;
}

// Length of the SID at the start of s (the owner and group components are not
// delimited): an alias, or "S-1-" and its numbers.
size_t LongueurSid(std::string_view s) {
  // Only measures; EstSid then judges the piece. In "S-1-5-18G:BA" the scan stops at G and answers
  // 8. An alias is taken as two characters whatever they are, and 0 means too little text is left.
  if (s.size() >= 4 && s.substr(0, 4) == "S-1-") {
    size_t i = 4;
    while (i < s.size() && (EstChiffre(s[i]) || s[i] == '-')) ++i;
    return i;
  }
  return s.size() >= 2 ? 2 : 0;
}

bool EstGuidOuVide(std::string_view s) {
  if (s.empty()) return true;
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    // The dashes of the 8-4-4-4-12 layout; braces are not accepted.
    bool tiret = i == 8 || i == 13 || i == 18 || i == 23;
    if (tiret ? s[i] != '-' : !EstHexa(s[i])) return false;
  }
  return true;
}

// Rights: two-letter codes one after the other, or a number "0x...".
bool EstDroits(std::string_view s) {
  // A bare "0x" has size 2, so it falls through to the pairs and is refused there, as it is not in
  // kDroits.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    for (char c : s.substr(2))
      if (!EstHexa(c)) return false;
    return true;
  }
  if (s.size() % 2) return false;
  for (size_t i = 0; i < s.size(); i += 2)
    if (!Parmi(s.substr(i, 2), kDroits)) return false;
  return true;
}

bool EstDrapeauxAce(std::string_view s) {
  if (s.size() % 2) return false;
  for (size_t i = 0; i < s.size(); i += 2)
    if (!Parmi(s.substr(i, 2), kDrapeauxAce)) return false;
  return true;
}

bool ContientDroit(std::string_view droits, std::string_view code) {
  for (size_t i = 0; i + 1 < droits.size(); i += 2)
    if (droits.substr(i, 2) == code) return true;
  return false;
}

// Keeps empty fields, since an entry's meaning depends on position: "A;;GR;;;WD" gives six fields,
// three of them empty. The views point into s and hold only as long as its text does.
std::vector<std::string_view> Champs(std::string_view s) {
  std::vector<std::string_view> r;
  size_t debut = 0;
  for (size_t p; (p = s.find(';', debut)) != std::string_view::npos; debut = p + 1) r.push_back(s.substr(debut, p - debut));
  r.push_back(s.substr(debut));
  return r;
}

}  // namespace

uint32_t ModeDepuisSddl(std::string_view sddl) {
  uint32_t groupe = 0;
  bool sansControle = false;
  size_t i = 0;
  // An empty text skips the loop and yields 0600.
  while (i < sddl.size()) {
    if (i + 1 >= sddl.size() || sddl[i + 1] != ':') PasSddl();
    char composant = sddl[i];
    i += 2;
    if (composant == 'O' || composant == 'G') {
      size_t n = LongueurSid(sddl.substr(i));
      if (n == 0 || !EstSid(sddl.substr(i, n))) PasSddl();
      i += n;
      continue;
    }
    if (composant != 'D' && composant != 'S') PasSddl();
    // The flags of the list, then its entries.
    while (i < sddl.size() && sddl[i] != '(' && !(i + 1 < sddl.size() && sddl[i + 1] == ':')) {
      // The loop around this stops at an entry or at the letter of the next component, recognised
      // by the colon after it. Flags may follow one another without a separator: "PAI" is read as
      // P, then AI.
      std::string_view reste = sddl.substr(i);
      if (reste.substr(0, 17) == "NO_ACCESS_CONTROL") {
        // In an S component the word is accepted but changes nothing.
        if (composant == 'D') sansControle = true;
        i += 17;
      } else if (reste.substr(0, 2) == "AI" || reste.substr(0, 2) == "AR") {
        i += 2;
      } else if (reste[0] == 'P') {
        i += 1;
      } else {
        PasSddl();
      }
    }
    while (i < sddl.size() && sddl[i] == '(') {
      size_t fin = sddl.find(')', i);
      if (fin == std::string_view::npos) PasSddl();
      auto champs = Champs(sddl.substr(i + 1, fin - i - 1));
      // Flags, rights and both GUIDs may be empty; the type and the SID may not, as no empty
      // string is in their lists.
      if (champs.size() != 6 || !Parmi(champs[0], kTypesAce) || !EstDrapeauxAce(champs[1]) || !EstDroits(champs[2]) ||
          !EstGuidOuVide(champs[3]) || !EstGuidOuVide(champs[4]) || !EstSid(champs[5]))
        PasSddl();
      i = fin + 1;
      // Entries of the S component have been checked for syntax by now, but take no part in the
      // mode.
      if (composant != 'D') continue;
      const std::string_view sid = champs[5];
      if (sid != "WD" && sid != "BU" && sid != "AU") continue;  // SY, BA, NU and the others add nothing
      uint32_t bits = 0;
      if (ContientDroit(champs[2], "GR")) bits |= 040;
      if (ContientDroit(champs[2], "GX")) bits |= 010;
      if (ContientDroit(champs[2], "GA") || ContientDroit(champs[2], "GW")) bits |= 060;
      if (champs[0] == "A") groupe |= bits;
      if (champs[0] == "D") groupe &= ~bits;
    }
  }
  // Wins over whatever the entries gathered, wherever the word stood in the text.
  if (sansControle) return 0660;
  // groupe stays within 070, so others get no bit. "D:(A;;GRGX;;;BU)" gathers 040 and 010 and
  // gives 0650.
  return 0600 | groupe;
}

TDroitsWindows::TDroitsWindows(std::string_view sddl, bool heritable) {
  FDescripteur.Mode = ModeDepuisSddl(sddl);
  // Points to a member of this same object, so the attributes are valid only while the object
  // lives.
  FAttributs.lpSecurityDescriptor = &FDescripteur;
  FAttributs.bInheritHandle = heritable;
}

Intf<IDroitsWindows> CreerDroitsWindows(std::string_view sddl, bool heritable) {
  return NouvelleInterface<IDroitsWindows, TDroitsWindows>(sddl, heritable);
}

}  // namespace kc
