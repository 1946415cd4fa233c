#pragma once
// The table of translations of one language module: each translation by its
// key (case ignored, keys unique; this lookup owns them) and, when bound, by
// its resource identifier and declaring module.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kc {

// A module of the program or a language module, as the module list knows it.
using HMODULE = uintptr_t;

struct TTraduction {
  std::string FCle;            // the key as written
  uint32_t FIdRessource = 0;   // 0 when unbound
  HMODULE FModule = 0;         // 0 when unbound
  std::string FValeur;
};

struct TypeCleParIdRessourceEtModule {
  uint32_t IdRessource = 0;
  HMODULE Module = 0;
  bool operator==(const TypeCleParIdRessourceEtModule&) const = default;
};

struct IPersonnalisationTraductions {
  virtual ~IPersonnalisationTraductions() = default;
  virtual void Personnaliser(std::string& valeur) = 0;
};

class TTableTraductions {
 public:
  // False, and nothing changes, when the key is present; the binding lookup
  // gets the entry only when the identifier or the module is set.
  bool CreerTraduction(std::string_view cle, uint32_t idRessource, HMODULE module, std::string valeur);
  // Moves the entry's binding: the old pair leaves the binding lookup, the
  // new one enters it when set.
  void ModifierTraduction(TTraduction& traduction, uint32_t idRessource, HMODULE module);
  int NombreArticles() const { return static_cast<int>(FTraductions.size()); }
  TTraduction* ChercherTraduction(std::string_view cle) const;
  TTraduction* ChercherTraduction(uint32_t idRessource, HMODULE module) const;
  // Calls the personalisation once per translation, in creation order.
  void PersonnaliserTraductions(IPersonnalisationTraductions& personnalisation);

  // The key folded as the key lookup folds it (lower case, French).
  static std::string CleRepliee(std::string_view cle);

 private:
  struct THachageId {
    size_t operator()(const TypeCleParIdRessourceEtModule& c) const {
      return std::hash<uint64_t>{}((static_cast<uint64_t>(c.Module) << 32) ^ c.IdRessource);
    }
  };
  std::vector<std::unique_ptr<TTraduction>> FTraductions;
  std::unordered_map<std::string, TTraduction*> FDictParCle;
  std::unordered_map<TypeCleParIdRessourceEtModule, TTraduction*, THachageId> FDictParIdRessource;
};

}  // namespace kc
