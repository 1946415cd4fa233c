/*
 * Moves the links between mark services and resources from file records to articles and back, for
 * two layouts of the record. The current class reads, writes and feeds the SQL table; the older
 * class only converts its own record to the same article type, so the rest of the program sees one
 * form whichever file was opened. Both readers fill the ident and the two references, and the
 * declaration chooses between them by file version.
 */
#pragma once
// "RELATIONRESSOURCESERVICENOTATION": the resources attached to a mark
// service, from file version 11.0.0.0 on. Files older than 12.0.0 also kept
// whether the resource coordinated the service: dropped.

#include <cstdint>

#include "model/LiensNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationRessourceServiceNotation {
  uint32_t Ident = 0;
  uint32_t IdentServiceNotation = 0;
  uint32_t IdentRessource = 0;
};
// The list names the members that description-based code can see, so it has to change together
// with the struct.
BOOST_DESCRIBE_STRUCT(TypeNetRelationRessourceServiceNotation, (), (Ident, IdentServiceNotation, IdentRessource))

struct TypeNetRelationRessourceServiceNotationAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentServiceNotation = 0;
  uint32_t IdentRessource = 0;
  bool EstCoordinateur = false;
};
// EstCoordinateur stays listed although no reader copies it: the list mirrors what the older files
// hold, and the field is part of that layout.
BOOST_DESCRIBE_STRUCT(TypeNetRelationRessourceServiceNotationAvant12_0_0, (),
                      (Ident, IdentServiceNotation, IdentRessource, EstCoordinateur))

class TNetRelationRessourceServiceNotation
    : public TNetXiKCType<TypeRelationRessourceServiceNotation, TypeNetRelationRessourceServiceNotation> {
  KC_CLASSE(TNetRelationRessourceServiceNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationRessourceServiceNotation& f,
                                            TypeRelationRessourceServiceNotation& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationRessourceServiceNotation& a,
                                            TypeNetRelationRessourceServiceNotation& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // ESTCOORDINATEUR stays empty.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Only the reading direction is overridden here. An article read through this class has lost the
// flag, so writing it with the current class cannot bring the flag back.
class TNetRelationRessourceServiceNotationAvant12_0_0
    : public TNetXiKCTypeAncien<TypeRelationRessourceServiceNotation,
                                TypeNetRelationRessourceServiceNotationAvant12_0_0> {
  KC_CLASSE(TNetRelationRessourceServiceNotationAvant12_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationRessourceServiceNotationAvant12_0_0& f,
                                            TypeRelationRessourceServiceNotation& a, TypeNetCommande) override;
};

// Declaration builds a fresh description at each call, and Instancier hands it to the shared
// factory along with the base.
struct TInstanciateurRelationRessourceServiceNotation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
