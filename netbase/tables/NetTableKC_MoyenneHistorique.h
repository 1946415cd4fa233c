#pragma once
// "MOYENNEHISTORIQUE": the averages of past years, one per archived
// service, period and membership of a student in a resource, the average in
// the 16-bit mark encoding (special codes kept as stored), from file version
// 12.0.0.0 on. The archived memberships are not stored yet: they are written
// as idents and read back without target in another process (reported).

#include <cstdint>

#include "netbase/tables/NetHelperKC_HistoriqueNotes.h"

namespace kc {

struct TypeNetMoyenneHistorique {
  uint32_t Ident = 0;
  int32_t Annee = 0;
  uint16_t Moyenne = 0;
  uint32_t IdentServiceNotationHistorique = 0;
  uint32_t IdentPeriodeNotationHistorique = 0;
  uint32_t IdentRelationHistoriqueRessourceEleve = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetMoyenneHistorique, (),
                      (Ident, Annee, Moyenne, IdentServiceNotationHistorique, IdentPeriodeNotationHistorique,
                       IdentRelationHistoriqueRessourceEleve))

class TNetMoyenneHistorique : public TNetXiKCType<TypeMoyenneHistorique, TypeNetMoyenneHistorique> {
  KC_CLASSE(TNetMoyenneHistorique, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetMoyenneHistorique& f, TypeMoyenneHistorique& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeMoyenneHistorique& a, TypeNetMoyenneHistorique& f,
                                            TypeNetCommande, uint32_t) override;
};

struct TInstanciateurMoyenneHistorique {
  static TDeclarationTable Declaration() {
    return DeclarationHistorique<TNetMoyenneHistorique, TXiMoyenneHistorique>("MOYENNEHISTORIQUE");
  }
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
