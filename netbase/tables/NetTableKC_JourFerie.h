/*
 * Stores holidays as records of an identifier and two dates, which the copying base class moves to
 * and from the model article field by field. The class itself adds only the SQL export.
 */
#pragma once
// "JOURFERIE": the public holidays (whole days, both ends included).

#include <cstdint>
#include <string>

#include "model/Periodes.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetJourFerie {
  uint32_t Ident = 0;
  TDateTime DateDebut;  // first day
  TDateTime DateFin;  // last day
};
// Makes the fields visible to code that walks the structure; a new field must be added to this
// list as well.
BOOST_DESCRIBE_STRUCT(TypeNetJourFerie, (), (Ident, DateDebut, DateFin))

class TNetJourFerie : public TNetXiKCCopie<TypeJourFerie, TypeNetJourFerie> {
  KC_CLASSE(TNetJourFerie, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurJourFerie {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
