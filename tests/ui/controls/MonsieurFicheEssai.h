#pragma once
// A help-tip service for the tests: sheets with titles, the sheets shown
// noted; registered in the extension registry while the guard lives.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "ui/controls/MonsieurFiche.h"

namespace essai_ui_controls_monsieur_fiche {

class TMonsieurFicheEssai : public kc::TImplemente<kc::TObjetInterfacable, kc::ui::IMonsieurFiche> {
 public:
  int AfficherFiche(const std::string& ANom) override {
    Affichees.push_back(ANom);
    return 1;
  }
  void TitreFiche(const std::string& ANom, std::string& ATitre) override {
    const auto it = Titres.find(ANom);
    ATitre = it == Titres.end() ? std::string() : it->second;
  }
  std::map<std::string, std::string> Titres;
  std::vector<std::string> Affichees;
};

// The service registered from construction to destruction.
struct TMonsieurFicheInstalle {
  TMonsieurFicheInstalle() {
    kc::TSingletonDictionnaireExtensions::AjouterExtension(kc::ui::IMonsieurFiche::IID,
                                                           kc::Intf<kc::IInterface>(Service.get()));
  }
  ~TMonsieurFicheInstalle() { kc::TSingletonDictionnaireExtensions::SupprimerExtension(kc::ui::IMonsieurFiche::IID); }
  TMonsieurFicheInstalle(const TMonsieurFicheInstalle&) = delete;
  TMonsieurFicheInstalle& operator=(const TMonsieurFicheInstalle&) = delete;
  TMonsieurFicheEssai& Fiches() { return *static_cast<TMonsieurFicheEssai*>(Service.get()); }

  kc::Intf<kc::ui::IMonsieurFiche> Service =
      kc::NouvelleInterface<kc::ui::IMonsieurFiche, TMonsieurFicheEssai>();
};

// The tests' sheet: "Planning", titled "Aide du planning".
inline constexpr const char* FichePlanning = "Planning";
inline constexpr const char* TitrePlanning = "Aide du planning";

// The service installed (with the tests' sheet) when asked, else none.
inline void InstallerSi(bool avecService, std::optional<TMonsieurFicheInstalle>& installe) {
  if (!avecService) return;
  installe.emplace();
  installe->Fiches().Titres[FichePlanning] = TitrePlanning;
}

}  // namespace essai_ui_controls_monsieur_fiche
