#pragma once
// "MODULENOTATIONHISTORIQUE": the marking modules of past years, each owned
// by a resource named by a genre and an Ident in the table of that genre
// (only year groups are resolved), from file version 12.0.0.0 on.

#include <cstdint>
#include <string>

#include "netbase/tables/NetHelperKC_HistoriqueNotes.h"

namespace kc {

struct TypeNetModuleNotationHistorique {
  uint32_t Ident = 0;
  int32_t Annee = 0;
  std::string Libelle;
  uint8_t GenreRessourceHistorique = 0;  // TypeGenreTableHistorique
  uint32_t IdentRessource = 0;
  uint16_t Coefficient = 0;
  uint32_t Ordre = 0;
  int32_t NombrePointsECTS = 0;
  uint16_t MoyenneSeuilECTS = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetModuleNotationHistorique, (),
                      (Ident, Annee, Libelle, GenreRessourceHistorique, IdentRessource, Coefficient, Ordre,
                       NombrePointsECTS, MoyenneSeuilECTS))

class TNetModuleNotationHistorique
    : public TNetXiKCType<TypeModuleNotationHistorique, TypeNetModuleNotationHistorique> {
  KC_CLASSE(TNetModuleNotationHistorique, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetModuleNotationHistorique& f,
                                            TypeModuleNotationHistorique& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeModuleNotationHistorique& a,
                                            TypeNetModuleNotationHistorique& f, TypeNetCommande, uint32_t) override;
};

struct TInstanciateurModuleNotationHistorique {
  static TDeclarationTable Declaration() {
    return DeclarationHistorique<TNetModuleNotationHistorique, TXiModuleNotationHistorique>(
        "MODULENOTATIONHISTORIQUE");
  }
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
