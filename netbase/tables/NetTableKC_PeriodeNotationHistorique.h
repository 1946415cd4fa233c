/*
 * Defines the record of an archived marking period and the class that converts it both ways. The
 * conversions resolve the archived calendar through its own table, apart from that of the current
 * calendars. The class declares no SQL methods, and its declaration comes from a template shared
 * by the history tables.
 */
#pragma once
// "PERIODENOTATIONHISTORIQUE": the marking periods of past years, inside an
// archived calendar or on their own, from file version 12.0.0.0 on.

#include <cstdint>
#include <string>

#include "core/base/DateTime.h"
#include "netbase/tables/NetHelperKC_HistoriqueNotes.h"

namespace kc {

// The year is stored beside the start date. Unlike the current marking period, this record holds
// no end date, owner, colour or abbreviation.
struct TypeNetPeriodeNotationHistorique {
  uint32_t Ident = 0;
  int32_t Annee = 0;
  std::string Libelle;
  uint32_t IdentCalendrierNotationHistorique = 0;  // 0: none
  TDateTime DateDebut;
};
BOOST_DESCRIBE_STRUCT(TypeNetPeriodeNotationHistorique, (),
                      (Ident, Annee, Libelle, IdentCalendrierNotationHistorique, DateDebut))

class TNetPeriodeNotationHistorique
    : public TNetXiKCType<TypePeriodeNotationHistorique, TypeNetPeriodeNotationHistorique> {
  KC_CLASSE(TNetPeriodeNotationHistorique, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetPeriodeNotationHistorique& f,
                                            TypePeriodeNotationHistorique& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypePeriodeNotationHistorique& a,
                                            TypeNetPeriodeNotationHistorique& f, TypeNetCommande, uint32_t) override;
};

struct TInstanciateurPeriodeNotationHistorique {
  // The template receives the table class, the model class and the tag.
  static TDeclarationTable Declaration() {
    return DeclarationHistorique<TNetPeriodeNotationHistorique, TXiPeriodeNotationHistorique>(
        "PERIODENOTATIONHISTORIQUE");
  }
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
