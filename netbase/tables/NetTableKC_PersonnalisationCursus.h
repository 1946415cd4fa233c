/*
 * Describes how one chosen contribution of a resource's curriculum is stored in the base file and
 * exported to SQL. The record holds three plain idents, and the table class converts between it
 * and the model article in both directions. The instantiator builds the table's declaration and
 * hands it, with the file base, to the shared kc::Instancier.
 */
#pragma once
// "PERSONNALISATIONCURSUS": the contributions chosen for one resource's
// curriculum, from file version 8.0.0.0 on.

#include <cstdint>

#include "model/Cursus.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetPersonnalisationCursus {
  uint32_t Ident = 0;
  uint32_t IdentRessourceCursus = 0;
  uint32_t IdentApportCursus = 0;
};
// Boost.Describe sees just the members listed here, so a field added to the struct must be added
// to this list too.
BOOST_DESCRIBE_STRUCT(TypeNetPersonnalisationCursus, (), (Ident, IdentRessourceCursus, IdentApportCursus))

class TNetPersonnalisationCursus
    : public TNetXiKCType<TypePersonnalisationCursus, TypeNetPersonnalisationCursus> {
  KC_CLASSE(TNetPersonnalisationCursus, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetPersonnalisationCursus& f, TypePersonnalisationCursus& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypePersonnalisationCursus& a, TypeNetPersonnalisationCursus& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurPersonnalisationCursus {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
