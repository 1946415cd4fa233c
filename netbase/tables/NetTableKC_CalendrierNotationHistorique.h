#pragma once
// "CALENDRIERNOTATIONHISTORIQUE": the marking calendars of past years, from
// file version 12.0.0.0 on; both records hold the same fields.

#include <cstdint>
#include <string>

#include "netbase/tables/NetHelperKC_HistoriqueNotes.h"

namespace kc {

struct TypeNetCalendrierNotationHistorique {
  uint32_t Ident = 0;
  int32_t Annee = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetCalendrierNotationHistorique, (), (Ident, Annee, Libelle))

class TNetCalendrierNotationHistorique
    : public TNetXiKCCopie<TypeCalendrierNotationHistorique, TypeNetCalendrierNotationHistorique> {
  KC_CLASSE(TNetCalendrierNotationHistorique, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
};

struct TInstanciateurCalendrierNotationHistorique {
  static TDeclarationTable Declaration() {
    return DeclarationHistorique<TNetCalendrierNotationHistorique, TXiCalendrierNotationHistorique>(
        "CALENDRIERNOTATIONHISTORIQUE");
  }
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
