#pragma once
// The compatibility of a data server's host announcement with this program:
// whether the link is kept, refused, or leads to an update. Shared by the
// data-client module of the server mode (3 numbers compared, products {0, 4})
// and the update client (4 numbers, its own products).

#include <cstdint>

#include "clientserver/transport/EnvoiHost.h"
#include "clientserver/transport/TypesReseau.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/settings/TypeVersion.h"

namespace kc {

// What the test compares the announcement with: the program's own version
// and country, and whether the country is checked (given by the caller until
// the common product options hold it).
struct TIdentiteApplication {
  TypeVersion Version;
  TypePaysDistribution Pays = TypePaysDistribution::FRANCE;
  bool ControlerPays = false;
};

// Refusals first (product, then country, then the first two numbers, each
// CA_ApplicationsIncompatibles with its reason 5, 7 or 6); then equal
// versions (missing numbers count as 0): CA_MiseAJourInutile; a newer server:
// CA_MiseAJourPossible when the first nombreNumeros numbers are equal, else
// reason 6 and CA_MiseAJourObligatoire; an older one: CA_VersionsCompatibles
// or reason 6 and CA_VersionsIncompatibles. `raison` is left alone when
// there is no reason. `produitsCompatibles`: bit n for product kind n (0 to 15).
TypeCompatibiliteApplications TesterCompatibilite(const TEnvoiHost& host, int nombreNumeros,
                                                  uint16_t produitsCompatibles, uint8_t& raison,
                                                  const TIdentiteApplication& application);

}  // namespace kc
