/*
 * Describes the stored form of a service's rank within an archived module and the table class that
 * converts it. Each record joins one service to one module, so a module with three services takes
 * three records, told apart by their service and ordered by Ordre. The conversions swap Idents for
 * row numbers on reading and back on writing.
 */
#pragma once
// "RELATIONHISTORIQUESERVICENOTATIONMODULENOTATION": the place of an
// archived mark service in an archived module, from file version 12.0.0.0
// on.

#include <cstdint>

#include "netbase/tables/NetHelperKC_HistoriqueNotes.h"

namespace kc {

struct TypeNetRelationHistoriqueServiceNotationModuleNotation {
  uint32_t Ident = 0;
  uint32_t IdentServiceNotationHistorique = 0;  // required
  uint32_t IdentModuleNotationHistorique = 0;   // required
  // Rank of the service, carried over as is in both directions.
  uint32_t Ordre = 0;
};
// Keep this list in step with the struct, since a field left out is not seen through
// Boost.Describe.
BOOST_DESCRIBE_STRUCT(TypeNetRelationHistoriqueServiceNotationModuleNotation, (),
                      (Ident, IdentServiceNotationHistorique, IdentModuleNotationHistorique, Ordre))

class TNetRelationHistoriqueServiceNotationModuleNotation
    : public TNetXiKCType<TypeRelationHistoriqueServiceNotationModuleNotation,
                          TypeNetRelationHistoriqueServiceNotationModuleNotation> {
  KC_CLASSE(TNetRelationHistoriqueServiceNotationModuleNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  // Both references are required: a missing service or module goes into the returned result.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationHistoriqueServiceNotationModuleNotation& f,
                                            TypeRelationHistoriqueServiceNotationModuleNotation& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationHistoriqueServiceNotationModuleNotation& a,
                                            TypeNetRelationHistoriqueServiceNotationModuleNotation& f,
                                            TypeNetCommande, uint32_t) override;
};

struct TInstanciateurRelationHistoriqueServiceNotationModuleNotation {
  static TDeclarationTable Declaration() {
    return DeclarationHistorique<TNetRelationHistoriqueServiceNotationModuleNotation,
                                 TXiRelationHistoriqueServiceNotationModuleNotation>(
        "RELATIONHISTORIQUESERVICENOTATIONMODULENOTATION");
  }
  // Qualified with kc:: because this member hides the namespace function of the same name.
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
