/*
 * Reads and writes the labels under two record layouts. The current layout matches the model
 * article and is copied by the base class, while the older one is converted by hand and is only
 * read. Declaration ties both to the same table, and the file version decides which reader is
 * used.
 */
#pragma once
// "LIBELLEMATIERECURSUS": the choice labels of optional curriculum subjects,
// from file version 8.0.0.0 on. Files older than 12.0.0.0 kept credits on
// the label, dropped on reading.

#include <cstdint>
#include <string>

#include "model/Cursus.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetLibelleMatiereCursus {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetLibelleMatiereCursus, (), (Ident, Libelle))

struct TypeNetLibelleMatiereCursusAvant12_0_0 {
  uint32_t Ident = 0;
  std::string Libelle;
  // Has to stay in the structure although its value is dropped: it is part of the stored record,
  // and the reader must pass over it to reach the next one.
  double ECTS = 0;
};
// The description includes ECTS for the same reason, so that the described fields match what older
// files contain.
BOOST_DESCRIBE_STRUCT(TypeNetLibelleMatiereCursusAvant12_0_0, (), (Ident, Libelle, ECTS))

class TNetLibelleMatiereCursus : public TNetXiKCCopie<TypeLibelleMatiereCursus, TypeNetLibelleMatiereCursus> {
  KC_CLASSE(TNetLibelleMatiereCursus, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Built on the base for old types, so it supplies only the direction from record to article;
// saving uses the current class.
class TNetLibelleMatiereCursusAvant12_0_0
    : public TNetXiKCTypeAncien<TypeLibelleMatiereCursus, TypeNetLibelleMatiereCursusAvant12_0_0> {
  KC_CLASSE(TNetLibelleMatiereCursusAvant12_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetLibelleMatiereCursusAvant12_0_0& f,
                                            TypeLibelleMatiereCursus& a, TypeNetCommande) override;
};

struct TInstanciateurLibelleMatiereCursus {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
