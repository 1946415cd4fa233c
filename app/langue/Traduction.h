#pragma once
// The translation dictionary: one per process, built from the language
// module in force; every resource string of the program is read through it
// (the accessors kc::rs::KEY() generated from resources/ChainesRessources.txt
// call ChaineRessource). Its operations take its own lock, so lookups from any
// thread are safe against a language switch.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/langue/ChangementDeLangue.h"
#include "app/langue/TableTraductions.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

struct IDictionnaireDeTraductions : INotifiableChangementDeLangue {
  static constexpr TGUID IID = TGUID::Parse("{D3B14E08-5C7A-4A92-B6E1-7F20C98A4D35}");
  // The value of the translation with that key; empty when absent.
  virtual std::string ChercherTraductionParCle(std::string_view cle) = 0;
  // The value of the translation bound to that identifier and module; empty when absent.
  virtual std::string ChercherTraductionParIdRessource(uint32_t idRessource, HMODULE module) = 0;
  virtual void PersonnaliserTraductions(IPersonnalisationTraductions& personnalisation) = 0;
  // False without a language module; else whether identifier 65535 and the
  // key "ChangementDeLangue_RS_LocaleModuleDeRessources" are translated.
  virtual bool ModuleDeRessourcesCorrect() = 0;
};

// The "CHAINES" text: each <chaine cle="KEY">value</chaine>, in order. Keys
// and values are entity-decoded (an entity that does not decode leaves the
// text as written); values get CR LF line breaks; an element closed at once
// has an empty value.
void AnalyserChaines(std::string_view texte, const std::function<void(std::string, std::string)>& traduction);

// The resource-string map ("DRC", Windows-1252): its "#define KEY NNNNN"
// lines in order, and the STRINGTABLE value of a key.
struct TCarteChainesRessources {
  struct TDefinition {
    std::string Cle;
    uint32_t Id;
  };
  std::vector<TDefinition> Definitions;
  std::string Texte;  // the map decoded (UTF-8)
  // Where the lines "\t<key>,\tL\"..." of each key start in Texte, in order:
  // a program start reads thousands of keys, each searched from the top.
  std::map<std::string, std::vector<size_t>, std::less<>> Lignes;
  // The value of the key's STRINGTABLE line, searching forward from
  // `position` (moved past the line found); empty when not found.
  std::string LireValeur(std::string_view cle, size_t& position) const;
};
TCarteChainesRessources AnalyserCarteChainesRessources(std::string_view octets);

// Whether two texts hold the same Format placeholders (argument index and
// type, in any order); "%%" is no placeholder.
bool MemesParametresFormat(std::string_view a, std::string_view b);

// A table built from a module: its "CHAINES" translations, then the
// program's map bound to them. A translation whose placeholders differ from
// the program's text keeps the program's text. Raises "Chaîne de ressource
// dupliquée KEY" when a key is bound twice.
std::unique_ptr<TTableTraductions> CreerTableTraductions(HMODULE module);

class TDictionnaireTraductions : public TImplemente<TObjetInterfacable, IDictionnaireDeTraductions> {
 public:
  explicit TDictionnaireTraductions(HMODULE module);

  bool PreparerChangementDeLangue(HMODULE module) override;
  void AppliquerChangementDeLangue(HMODULE module) override;
  std::string ChercherTraductionParCle(std::string_view cle) override;
  std::string ChercherTraductionParIdRessource(uint32_t idRessource, HMODULE module) override;
  void PersonnaliserTraductions(IPersonnalisationTraductions& personnalisation) override;
  bool ModuleDeRessourcesCorrect() override;

 private:
  std::recursive_mutex FSectionCritique;
  std::unique_ptr<TTableTraductions> FTraductions;
  std::unique_ptr<TTableTraductions> FNouvellesTraductions;
  HMODULE FModule;
  HMODULE FNouveauModule = 0;
};

class TSingletonDictionnaireTraductions {
 public:
  TSingletonDictionnaireTraductions() = delete;
  // The process's dictionary, created on the first request on the main
  // thread; null off the main thread before it exists and while it is being
  // built. After its release, a request on the main thread gets a temporary one.
  static Intf<IDictionnaireDeTraductions> GetDictionnaire();
  static void Finaliser();
};

// A resource string of the program: its translation through the dictionary,
// or `francais` when there is no dictionary.
std::string ChaineRessource(uint32_t idRessource, std::string_view francais);

// The start-up check: raises "Installation incorrecte : impossible de charger
// le module de ressources." when there is no dictionary or no correct module.
void VerifierModuleDeRessources();

}  // namespace kc
