/*
 * Stores the translations of a language and finds them by folded key or by resource identifier and
 * module. The vector owns the entries and both lookups point into them; the pointers stay valid as
 * the vector grows because each entry is allocated on its own, and entries are not removed one by
 * one.
 */
#include "app/langue/TableTraductions.h"

#include "platform/ConversionTexte.h"

namespace kc {

namespace {

bool EstAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string TTableTraductions::CleRepliee(std::string_view cle) {
  if (EstAscii(cle)) {  // the usual case, without ICU
    std::string r(cle);
    for (char& c : r)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
  }
  return platform::EnMinuscules(cle);
}

bool TTableTraductions::CreerTraduction(std::string_view cle, uint32_t idRessource, HMODULE module,
                                        std::string valeur) {
  std::string repliee = CleRepliee(cle);
  if (FDictParCle.count(repliee)) return false;
  auto t = std::make_unique<TTraduction>(TTraduction{std::string(cle), idRessource, module, std::move(valeur)});
  TTraduction* p = t.get();
  FTraductions.push_back(std::move(t));
  FDictParCle.emplace(std::move(repliee), p);
  // If the pair is already bound, it now leads to the new entry; the earlier one can still be
  // found by its key.
  if (idRessource != 0 || module != 0) FDictParIdRessource[{idRessource, module}] = p;
  return true;
}

void TTableTraductions::ModifierTraduction(TTraduction& traduction, uint32_t idRessource, HMODULE module) {
  if (traduction.FIdRessource != 0 || traduction.FModule != 0) {
    auto it = FDictParIdRessource.find({traduction.FIdRessource, traduction.FModule});
    // The pair is erased only while it still points to this entry, since a later one may have
    // taken it over. Binding to 0 and 0 simply unbinds.
    if (it != FDictParIdRessource.end() && it->second == &traduction) FDictParIdRessource.erase(it);
  }
  traduction.FIdRessource = idRessource;
  traduction.FModule = module;
  if (idRessource != 0 || module != 0) FDictParIdRessource[{idRessource, module}] = &traduction;
}

TTraduction* TTableTraductions::ChercherTraduction(std::string_view cle) const {
  auto it = FDictParCle.find(CleRepliee(cle));
  return it == FDictParCle.end() ? nullptr : it->second;
}

TTraduction* TTableTraductions::ChercherTraduction(uint32_t idRessource, HMODULE module) const {
  auto it = FDictParIdRessource.find({idRessource, module});
  return it == FDictParIdRessource.end() ? nullptr : it->second;
}

void TTableTraductions::PersonnaliserTraductions(IPersonnalisationTraductions& personnalisation) {
  // Only the value is handed out for change, so the keys and both lookups stay consistent.
  for (auto& t : FTraductions) personnalisation.Personnaliser(t->FValeur);
}

}  // namespace kc
