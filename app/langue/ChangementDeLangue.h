#pragma once
// Language modules: the language configuration file (".lng" beside the
// program), the choice of the module, its refresh over HTTP against an MD5
// text, its loading, and the switch of every subscriber to it.
//
// A language module is a data file holding the "CHAINES" text (one
// <chaine cle="KEY">value</chaine> per translation), at most 16 MiB. The
// program itself is module kModuleProgramme: its resource-string map ("DRC")
// is linked into it; it has no "CHAINES". Main thread only, except
// TModulesRessources, whose operations take its lock.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/langue/TableTraductions.h"
#include "core/object/Interface.h"

namespace kc {

inline constexpr HMODULE kModuleProgramme = 1;
inline constexpr size_t kTailleMaxModule = 16u << 20;
inline constexpr size_t kTailleMaxConfigurationLng = 64u << 10;
inline constexpr size_t kTailleMaxEmpreinteDistante = 4096;

struct INotifiableChangementDeLangue : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6A0E7C51-93B2-4F1D-8C3E-2B7D5A19F604}");
  // Prepares for the new module; false refuses the change.
  virtual bool PreparerChangementDeLangue(HMODULE module) = 0;
  // The change is made: switch to what was prepared.
  virtual void AppliquerChangementDeLangue(HMODULE module) = 0;
};

// The program's module list: its own image and the language modules loaded
// as data files.
class TModulesRessources {
 public:
  TModulesRessources() = delete;
  // Loads a module file as data: 0 when it cannot be read; raises
  // "Le module de ressources ... dépasse la taille admise" above kTailleMaxModule.
  static HMODULE ChargerCommeDonnees(const std::string& chemin);
  static void Liberer(HMODULE module);
  // A resource of a module: "CHAINES" of a language module, "DRC" of the
  // program. False when the module has none.
  static bool Ressource(HMODULE module, std::string_view nom, std::string& contenu);
  // The language module attached to the program (its resource module); 0
  // when none (the program's own image serves).
  static HMODULE ModuleRessources();
  // Attaches a module, releasing the one attached before.
  static void AttacherModuleRessources(HMODULE module);
};

// What the configuration text says.
struct TConfigurationLng {
  std::vector<std::string> Defauts;  // values of the "Defaut" (or empty-key) lines, in file order
  bool ACheminMiseAJour = false;
  std::string CheminMiseAJour;       // never taken from the first line
};
// Lines separated by CR LF; a key runs to the first "=" of its line.
TConfigurationLng AnalyserConfigurationLng(std::string_view texte);

class TChangementDeLangue {
 public:
  TChangementDeLangue() = delete;

  static void AbonnerAuChangementDeLangue(INotifiableChangementDeLangue* notifiable);
  static void DesabonnerDuChangementDeLangue(INotifiableChangementDeLangue* notifiable);

  // The configuration text (read once per process, Windows-1252; a missing
  // or unreadable file, or one above kTailleMaxConfigurationLng, counts as empty).
  static const std::string& ConfigurationLng();
  // The path of the module to load; empty when the configuration is empty.
  // Raises "Fichier .lng incorrect" when no line can be taken. A value that
  // leaves the program's folder is not taken.
  static std::string NomModulePourLaLocale(bool avecVerifPresenceDll);
  // Refreshes the module file from baseUrl + its file name (the ".md5" text
  // first when the file exists). Every failure is swallowed.
  static void MettreAJour(const std::string& baseUrl, const std::string& fichierModule);
  // Refresh, load, ask, attach, tell; false when refused or not loadable.
  static bool ChargerModuleDeRessources(const std::string& fichierRessources);
  static bool ChargerModuleParDefaut();
  // Why the last load failed (empty when it did not, or when it gave no reason).
  static std::string DerniereErreur();

  // The program's folder (the executable's, a trailing "Win32" or "Win64"
  // sub-folder removed, with a final "/") and the configuration file's path
  // (the executable's name, its extension replaced by ".lng" or ".lng"
  // appended).
  static std::string DossierProgramme();
  static std::string FichierConfiguration();
  // Tests: another program folder and executable name; forgets the cached
  // configuration and the routed loader's run.
  static void DefinirProgramme(const std::string& dossier, const std::string& nomExecutable);
};

// The program's resource module as the routed loader answers it: the first
// call loads the default module (failures swallowed); 0 when none.
HMODULE ModuleDeRessourcesProgramme();

}  // namespace kc
