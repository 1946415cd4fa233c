/*
 * Stores the insurers as pairs of ident and name through the shared list-of-names support.
 * TNetListeNom carries the conversions, and the class only supplies the SQL names; the
 * instantiator builds the declaration and hands it to kc::Instancier with the base.
 */
#pragma once
// "MUTUELLE": the mutual insurers that students' records point to, from file
// version 12.0.0.0 on.

#include <cstdint>
#include <string>

#include "netbase/tables/NetHelperKC_ListesEleves.h"

namespace kc {

struct TypeNetMutuelle {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeNetMutuelle, (), (Ident, Nom))

class TNetMutuelle : public TNetListeNom<TypeMutuelle, TypeNetMutuelle> {
  KC_CLASSE(TNetMutuelle, TNetXiKC)

 public:
  using TNetListeNom::TNetListeNom;
  // Needs only the two names, since the columns come from the shared helper.
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override {
    return DeclarerStructureSQLListeNom("KAL_MUTUELLE", "PK_KAL_MUTUELLE", structures, s);
  }
};

struct TInstanciateurMutuelle {
  static TDeclarationTable Declaration() { return DeclarationListeNom<TNetMutuelle, TXiMutuelle>("MUTUELLE"); }
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
