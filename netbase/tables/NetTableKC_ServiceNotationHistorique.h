#pragma once
// "SERVICENOTATIONHISTORIQUE": the mark services of past years (the
// subject's name when archived, coefficient and marks in their 16-bit
// encodings), from file version 12.0.0.0 on; both records hold the same
// fields.

#include <cstdint>
#include <string>

#include "netbase/tables/NetHelperKC_HistoriqueNotes.h"

namespace kc {

struct TypeNetServiceNotationHistorique {
  uint32_t Ident = 0;
  std::string LibelleMatiere;
  bool Facultatif = false;
  uint16_t Coefficient = 0;
  uint16_t MoyenneEliminatoireECTS = 0;
  int32_t NombrePointsECTS = 0;
  uint16_t MoyenneSeuilECTS = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetServiceNotationHistorique, (),
                      (Ident, LibelleMatiere, Facultatif, Coefficient, MoyenneEliminatoireECTS, NombrePointsECTS,
                       MoyenneSeuilECTS))

class TNetServiceNotationHistorique
    : public TNetXiKCCopie<TypeServiceNotationHistorique, TypeNetServiceNotationHistorique> {
  KC_CLASSE(TNetServiceNotationHistorique, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
};

struct TInstanciateurServiceNotationHistorique {
  static TDeclarationTable Declaration() {
    return DeclarationHistorique<TNetServiceNotationHistorique, TXiServiceNotationHistorique>(
        "SERVICENOTATIONHISTORIQUE");
  }
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
