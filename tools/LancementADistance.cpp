/*
 * Works out on first use whether the program runs from a remote drive and which relaunch switches
 * it received, then keeps the answers. The accessors go through Lancement(), which fills a single
 * record from the executable's folder, the library options and the command line; Reinitialiser
 * drops it so that the next accessor reads them again. The remote-drive test asks the replaceable
 * probe first, and examines the path itself when there is no probe or it has no answer. No lock
 * guards the record.
 */
#include "tools/LancementADistance.h"

#include <filesystem>
#include <memory>

#include "app/LigneDeCommande.h"
#include "core/settings/OptionsLibrairies.h"
#include "platform/DisqueDistant.h"

namespace kc {

namespace {

TNvPartition::TypeSonde& Sonde() {
  static TNvPartition::TypeSonde s;
  return s;
}

struct TLancementADistance {
  bool EstLanceSurDisqueDistant = false;
  bool EstInitialementLanceSurDisqueDistant = false;
  std::string ExeOriginalDistant;
};

std::unique_ptr<TLancementADistance>& Instance() {
  static std::unique_ptr<TLancementADistance> instance;
  return instance;
}

// When the link cannot be read the empty result makes EstDisqueDistant answer false, so the
// program then counts as local unless Simuler is set.
std::string DossierProgramme() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

const TLancementADistance& Lancement() {
  auto& i = Instance();
  if (!i) {
    // Filled completely before it moves into Instance(): an exception while reading leaves nothing
    // cached, and the next call starts over.
    auto l = std::make_unique<TLancementADistance>();
    l->EstLanceSurDisqueDistant =
        TNvPartition::EstDisqueDistant(DossierProgramme()) || OptionsLibrairies().LancementADistance.Simuler;
    l->EstInitialementLanceSurDisqueDistant = TLigneDeCommande::ParametrePresent("CopieLocale");
    TLigneDeCommande::ValeurParam("ExeOriginal", l->ExeOriginalDistant);
    i = std::move(l);
  }
  return *i;
}

}  // namespace

bool TNvPartition::EstDisqueDistant(const std::string& chemin) {
  if (chemin.empty()) return false;
  if (Sonde()) {
    if (std::optional<uint64_t> type = Sonde()(chemin)) return platform::TypeSystemeFichiersDistant(*type);
  }
  return platform::SurDisqueDistant(chemin);
}

void TNvPartition::DefinirSondeTypeSystemeFichiers(TypeSonde sonde) { Sonde() = std::move(sonde); }

bool TSingletonLancementADistance::EstLanceSurDisqueDistant() { return Lancement().EstLanceSurDisqueDistant; }

bool TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant() {
  return Lancement().EstInitialementLanceSurDisqueDistant;
}

std::string TSingletonLancementADistance::ExeOriginalDistant() { return Lancement().ExeOriginalDistant; }

// With the parameters -CopieLocale -ExeOriginal /s/app -Contexte 7 -x the result is "/s/app -x ",
// trailing blank included.
std::string TSingletonLancementADistance::LigneDeCommandeOriginale() {
  std::string ligne = Lancement().ExeOriginalDistant + " ";
  const int n = TLigneDeCommande::ParamCount();
  for (int i = 1; i <= n; ++i) {
    if (TLigneDeCommande::IemeParametreEst(i, "CopieLocale")) continue;
    if (TLigneDeCommande::IemeParametreEst(i, "ExeOriginal") || TLigneDeCommande::IemeParametreEst(i, "Contexte")) {
      ++i;  // and its value
      continue;
    }
    ligne += TLigneDeCommande::ParamStr(i) + " ";
  }
  return ligne;
}

void TSingletonLancementADistance::Reinitialiser() { Instance().reset(); }

}  // namespace kc
