/*
 * Declares the stored form of a reworded interface text, its table class and the declaration that
 * registers both. The class overrides only the SQL export and leaves the conversion between record
 * and article to its copying base.
 */
#pragma once
// "MODIFICATIONTRADUCTION": the interface texts whose wording the users
// changed, from file version 11.0.0.0 on; exported as "KAL_MODIDFTRADUCTION".

#include <cstdint>
#include <string>

#include "model/ImportsTraductions.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetModificationTraduction {
  uint32_t Ident = 0;
  std::string ValeurDefaut;
  std::string ValeurModifiee;
};
// Reflection sees only the members listed here, so a field added to the struct must be added to
// this list too.
BOOST_DESCRIBE_STRUCT(TypeNetModificationTraduction, (), (Ident, ValeurDefaut, ValeurModifiee))

class TNetModificationTraduction : public TNetXiKCCopie<TypeModificationTraduction, TypeNetModificationTraduction> {
  KC_CLASSE(TNetModificationTraduction, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurModificationTraduction {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
