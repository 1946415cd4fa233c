/*
 * Describes a plain list of names, each entry an ident and a text, and plugs it into the shared
 * support for such lists. The conversions are left to TNetListeNom; the class adds the names of
 * its SQL table and primary key. The instantiator ties the tag to the stored and in-memory
 * classes.
 */
#pragma once
// "MOTIFCOTISATION": the reasons for a contribution that students' records
// point to, from file version 12.0.0.0 on.

#include <cstdint>
#include <string>

#include "netbase/tables/NetHelperKC_ListesEleves.h"

namespace kc {

struct TypeNetMotifCotisation {
  uint32_t Ident = 0;
  std::string Nom;
};
// A field missing from this list is invisible to code that walks the described members.
BOOST_DESCRIBE_STRUCT(TypeNetMotifCotisation, (), (Ident, Nom))

class TNetMotifCotisation : public TNetListeNom<TypeMotifCotisation, TypeNetMotifCotisation> {
  KC_CLASSE(TNetMotifCotisation, TNetXiKC)

 public:
  using TNetListeNom::TNetListeNom;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override {
    return DeclarerStructureSQLListeNom("KAL_MOTIFCOTISATION", "PK_KAL_MOTIFCOTISATION", structures, s);
  }
};

struct TInstanciateurMotifCotisation {
  static TDeclarationTable Declaration() { return DeclarationListeNom<TNetMotifCotisation, TXiMotifCotisation>("MOTIFCOTISATION"); }
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
