#pragma once
// The postal address of the records of resources, students and guardians:
// four lines, a postal code, and the town, country and province as idents.
// Reading never reports: a town, country or province that no longer exists
// becomes none. Writing reports an article that does not exist (ident 0).
// Both add their errors to those the conversion already holds.

#include <cstdint>
#include <string>

#include "model/Coordonnees.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetAdresse {
  std::string Adresse1;
  std::string Adresse2;
  std::string Adresse3;
  std::string Adresse4;
  std::string CodePostal;
  uint32_t IdentLieu = 0;      // a town ("TXiLieu")
  uint32_t IdentPays = 0;      // "PAYS"
  uint32_t IdentProvince = 0;  // "PROVINCE"
};
BOOST_DESCRIBE_STRUCT(TypeNetAdresse, (),
                      (Adresse1, Adresse2, Adresse3, Adresse4, CodePostal, IdentLieu, IdentPays, IdentProvince))

struct TAdresseNetHelper {
  static void NetAdresseToAdresse(TBaseXi* base, TXiClientServeur_* xi, Intf<IResultat>& erreurs,
                                  TypeAdresse& adresse, const TypeNetAdresse& netAdresse);
  static void AdresseToNetAdresse(TBaseXi* base, TXiClientServeur_* xi, Intf<IResultat>& erreurs,
                                  TypeNetAdresse& netAdresse, const TypeAdresse& adresse);
  // The SQL export's columns "ADRESSE1" to "ADRESSE4", "CODEPOSTAL",
  // "IDENTLIEU", "IDENTPAYS" and "IDENTPROVINCE".
  static void RemplirColonnesSQL(TStructureTable& structure, const TypeNetAdresse& netAdresse);
};

}  // namespace kc
