#pragma once
// The launch context of a program started from a remote drive, and drive
// information. A program started from a network share runs from a local copy
// that carries the switches "-CopieLocale", "-ExeOriginal <path on the share>"
// and "-Contexte <value>"; the update client reports the first launch.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kc {

class TNvPartition {
 public:
  TNvPartition() = delete;
  // False for an empty name; true when the file or folder lies on a network
  // or FUSE file system or on a removable device.
  static bool EstDisqueDistant(const std::string& chemin);
  // For tests: the file-system type (statfs f_type) of a path, or none to
  // examine the path itself. Null restores the system's answer.
  using TypeSonde = std::function<std::optional<uint64_t>(const std::string&)>;
  static void DefinirSondeTypeSystemeFichiers(TypeSonde sonde);
};

class TSingletonLancementADistance {
 public:
  TSingletonLancementADistance() = delete;
  // The program's folder is on a remote drive, or the library option
  // LancementADistance.Simuler is set.
  static bool EstLanceSurDisqueDistant();
  // The command line carries "-CopieLocale".
  static bool EstInitialementLanceSurDisqueDistant();
  // The value of "-ExeOriginal" (empty when absent).
  static std::string ExeOriginalDistant();
  // The command line of the first launch: the executable on the share, then
  // every parameter but "-CopieLocale", "-ExeOriginal <x>" and "-Contexte <x>",
  // each followed by one blank.
  static std::string LigneDeCommandeOriginale();
  // Forgets the context read (tests: after the command line or the probe
  // changed).
  static void Reinitialiser();
};

}  // namespace kc
