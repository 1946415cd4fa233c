#pragma once
// Names for a copy of something whose name must be unique: a caller makes a
// candidate, tries it, and asks for the next one until one is accepted or
// the tries run out (NombreMaximalEssaiAtteint).

#include <cstdint>
#include <string>

namespace kc {

class TNomCopie {
 public:
  // The copy suffix is " - Copie " unless only a number is added. The folder
  // and the extension are kept and not used.
  void Init(const std::string& nomOrigine, const std::string& repertoire, const std::string& extension,
            int32_t tailleMaxi, int32_t nombreMaxEssai, bool seulementNumero);
  // The next candidate: with a suffix, origin + suffix at the first try, then
  // origin + suffix + " (n)"; without, origin + " (n)" from the first. The
  // origin loses characters at its end so that the whole fits the maximum
  // length (in UTF-16 units); trimmed of blanks and control characters.
  // Empty for an empty origin or a maximum below the suffix's length + 4.
  std::string ProchainNomDestination();
  bool NombreMaximalEssaiAtteint() const { return FEssai >= FNombreMaxEssai; }
  int32_t Essai() const { return FEssai; }

 private:
  std::string FNomOrigine;
  std::string FNomRepertoire;
  std::string FNomExtension;
  int32_t FEssai = 0;
  std::string FChaineCopie;
  int32_t FTailleMaxi = 0;
  int32_t FNombreMaxEssai = 0;
};

}  // namespace kc
