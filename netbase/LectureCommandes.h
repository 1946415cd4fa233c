#pragma once
// TLectureEcritureCommandesModifications applies a block of modification
// commands received from the data server: a run of CMD sections (the layout
// of docs/formats/fichier-base.md), read with the list's default formatter
// class and the serialisation context (the base they apply to).

#include <string_view>

#include "core/stream/Resultat.h"
#include "netbase/NetFormatter.h"

namespace kc {

class TLectureEcritureCommandesModifications {
 public:
  TLectureEcritureCommandesModifications(const TListeNetFormatterClass& liste, Intf<IInterface> contexteSerialisation);
  ~TLectureEcritureCommandesModifications();

  // Reads and applies each command in turn. Reading stops at the first
  // command that cannot be read; a command that fails to apply is reported
  // and the next one applied. Every failure is journalled ("Base",
  // "Anomalie") and gathered in the answer (null when all went well).
  Intf<IResultat> LireCommandes(std::string_view fluxCommandes);

 private:
  const TListeNetFormatterClass& FListeNetFormatterClass;
  Intf<IInterface> FContexteSerialisation;
  TMemoryStream FStreamTravail;
  TPossede<TNetFormatter> FNetFormatter;
};

}  // namespace kc
