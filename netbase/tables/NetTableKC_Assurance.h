/*
 * Defines the insurer record, an ident and a name, and leaves its conversions to the shared
 * name-list base, adding just the SQL table and key names and the table's declaration.
 */
#pragma once
// "ASSURANCE": the insurers that students' records point to, from file
// version 12.0.0.0 on.

#include <cstdint>
#include <string>

#include "netbase/tables/NetHelperKC_ListesEleves.h"

namespace kc {

struct TypeNetAssurance {
  uint32_t Ident = 0;
  std::string Nom;
};
// Lists the fields for reflection; one added to the struct must be added here to be seen by code
// that walks the description.
BOOST_DESCRIBE_STRUCT(TypeNetAssurance, (), (Ident, Nom))

class TNetAssurance : public TNetListeNom<TypeAssurance, TypeNetAssurance> {
  KC_CLASSE(TNetAssurance, TNetXiKC)

 public:
  using TNetListeNom::TNetListeNom;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override {
    return DeclarerStructureSQLListeNom("KAL_ASSURANCE", "PK_KAL_ASSURANCE", structures, s);
  }
};

struct TInstanciateurAssurance {
  static TDeclarationTable Declaration() { return DeclarationListeNom<TNetAssurance, TXiAssurance>("ASSURANCE"); }
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
