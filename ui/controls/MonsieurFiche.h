#pragma once
// The help-tip service: shows the program's help sheets by name and reads
// their titles. The application registers one in the extension registry
// under IMonsieurFiche; none is registered otherwise, and the title bands
// and rounded forms then fall back to their own help events.
// Main thread only.

#include <string>

#include "core/object/DictionnaireExtensions.h"
#include "core/object/Interface.h"

namespace kc::ui {

struct IMonsieurFiche : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{DA2A1438-2E27-402D-9781-EA0A61FE00FE}");

  // 1. Shows the sheet of that name and answers the modal result of the
  //    button that closed it; 0, nothing shown, for an empty name or a
  //    sheet that cannot be read.
  virtual int AfficherFiche(const std::string& ANom) = 0;
  // 2. The sheet's title; empty when it has none or cannot be read.
  virtual void TitreFiche(const std::string& ANom, std::string& ATitre) = 0;
};

// The registered help-tip service; null when none.
inline Intf<IMonsieurFiche> ServiceMonsieurFiche() { return TSingletonDictionnaireExtensions::TryGet<IMonsieurFiche>(); }

// The hint of a help button for that help topic: the sheet's title when the
// topic is not empty and the service is registered, else empty.
inline std::string HintAideFiche(const std::string& AIdentifiantAide) {
  if (AIdentifiantAide.empty()) return {};
  const Intf<IMonsieurFiche> service = ServiceMonsieurFiche();
  if (!service) return {};
  std::string titre;
  service->TitreFiche(AIdentifiantAide, titre);
  return titre;
}

}  // namespace kc::ui
