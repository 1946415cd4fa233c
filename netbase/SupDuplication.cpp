// Candidate names of copies.
#include "netbase/SupDuplication.h"

#include "app/langue/ChainesRessources.h"
#include "platform/Utf16.h"

namespace kc {

namespace {

// Blanks and control characters at both ends (all below U+0021) go.
std::string SansBlancsAuxBords(const std::string& s) {
  // The unsigned casts keep UTF-8 bytes from 0x80 up, which a signed char would make negative and
  // trim. A string of blanks gives an empty one.
  size_t debut = 0, fin = s.size();
  while (debut < fin && static_cast<unsigned char>(s[debut]) <= ' ') ++debut;
  while (fin > debut && static_cast<unsigned char>(s[fin - 1]) <= ' ') --fin;
  return s.substr(debut, fin - debut);
}

}  // namespace

void TNomCopie::Init(const std::string& nomOrigine, const std::string& repertoire, const std::string& extension,
                     int32_t tailleMaxi, int32_t nombreMaxEssai, bool seulementNumero) {
  FNomOrigine = nomOrigine;
  FNomRepertoire = repertoire;
  FNomExtension = extension;
  // Restarting the count lets one object serve several names in turn.
  FEssai = 0;
  FTailleMaxi = tailleMaxi;
  FNombreMaxEssai = nombreMaxEssai;
  FChaineCopie = seulementNumero ? std::string() : " - " + rs::SupDuplication_RS_Copie() + " ";
}

std::string TNomCopie::ProchainNomDestination() {
  // Counted before the checks, so a call that returns an empty name also uses up a try.
  ++FEssai;
  const int64_t tailleSuffixe = static_cast<int64_t>(platform::LongueurUtf16(FChaineCopie));
  if (FNomOrigine.empty() || FTailleMaxi < tailleSuffixe + 4) return {};
  std::string fin = FChaineCopie;
  if (FChaineCopie.empty() || FEssai > 1) fin += " (" + std::to_string(FEssai) + ")";
  std::u16string origine = platform::Utf8VersUtf16(FNomOrigine);
  // With an origin of 10 units, " (3)" and a maximum of 12, the excess is 10 + 4 - 12 = 2 and the
  // origin keeps 8. An excess reaching the origin's length empties it, avoiding a negative size.
  const int64_t exces =
      static_cast<int64_t>(origine.size()) + static_cast<int64_t>(platform::LongueurUtf16(fin)) - FTailleMaxi;
  if (exces > 0) origine.resize(exces >= static_cast<int64_t>(origine.size()) ? 0 : origine.size() - exces);
  return SansBlancsAuxBords(platform::Utf16VersUtf8(origine) + fin);
}

}  // namespace kc
