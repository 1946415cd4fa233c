#pragma once
// Lookups of the resource services in tables whose model headers cannot be
// included beside the service interfaces (both declare some enumerations):
// only numbers cross this header.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kc {

class TBaseXiKC;
class TXiClientServeur_;

// The tables of the article numbers of the shared resource operations, by
// parameter name (arrays by their name, without ".Elements").
std::vector<std::pair<std::string, TXiClientServeur_*>> TablesNumerosRessource(TBaseXiKC* ABaseXi);

// A history resource equal to a class on kind, name, first name and code,
// with what refers to it as a promotion's history: its student relations,
// its relations with marking periods, its marking modules.
struct THistoriqueClasse {
  uint32_t Historique = 0;
  std::vector<uint32_t> Eleves, Periodes, Modules;
};
// In key order.
std::vector<THistoriqueClasse> HistoriquesDeClasse(TBaseXiKC* ABaseXi, const std::string& ANom,
                                                   const std::string& APrenom, const std::string& ACode);

// The staff attached to the room.
std::vector<uint32_t> LogisticiensDeSalle(TBaseXiKC* ABaseXi, uint32_t ASalle);

}  // namespace kc
