#pragma once
// "RELATIONSERVICENOTATIONGENRENOTATION": the kinds of assessment a mark
// service accepts, with their coefficient, from file version 12.0.0.0 on.
// The services of an older file each receive the first kind (the smallest
// ident) as their default, coefficient 1.

#include <cstdint>

#include "model/ServicesNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRelationServiceNotationGenreNotation {
  uint32_t Ident = 0;
  uint32_t IdentServiceNotation = 0;
  uint32_t IdentGenreNotation = 0;
  uint16_t Coefficient = 0;  // fixed-point
  bool Defaut = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationServiceNotationGenreNotation, (),
                      (Ident, IdentServiceNotation, IdentGenreNotation, Coefficient, Defaut))

// No SQL structure.
class TNetRelationServiceNotationGenreNotation
    : public TNetXiKCType<TypeRelationServiceNotationGenreNotation, TypeNetRelationServiceNotationGenreNotation> {
  KC_CLASSE(TNetRelationServiceNotationGenreNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationServiceNotationGenreNotation& f,
                                            TypeRelationServiceNotationGenreNotation& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationServiceNotationGenreNotation& a,
                                            TypeNetRelationServiceNotationGenreNotation& f, TypeNetCommande,
                                            uint32_t) override;
};

// Registered for files older than 12.0.0.0 only: every service gets the kind
// of smallest ident as its default kind, coefficient 1. Without any kind the
// services are passed over. Creations are made in the table directly; a
// failed one is simply missing.
class TGestionnaireArticlesInitiauxRelationServiceNotationGenreNotation : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool consultationSeule) override;
  // The relation of the record's service and kind; when none and creating
  // is allowed, the one created (0 when the creation fails).
  uint32_t GetOuCreerRelationGenreNotation(bool consultationSeule, TypeRelationServiceNotationGenreNotation& record);
};

struct TInstanciateurRelationServiceNotationGenreNotation {
  // `version`: the version of the file read (the program's for a new base).
  static TDeclarationTable Declaration(const TypeVersion& version);
  static TNetXi* Instancier(TNetBaseTrans& base);
};

}  // namespace kc
