#pragma once
// "GENREETABLISSEMENT": the kinds of establishment, from file version
// 7.0.0.0 on (files older than 11.0.0 held the label in 25 characters). An
// empty table receives "Centre de formation", "Université" and "Lycée".

#include <cstdint>
#include <string>

#include "core/xi/ChaineCourte.h"
#include "model/Etablissements.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetGenreEtablissement {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetGenreEtablissement, (), (Ident, Libelle))

struct TypeNetGenreEtablissementAvant11_0_0 {
  uint32_t Ident = 0;
  TypeChaineCourte25 Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetGenreEtablissementAvant11_0_0, (), (Ident, Libelle))

class TNetGenreEtablissement : public TNetXiKCCopie<TypeGenreEtablissement, TypeNetGenreEtablissement> {
  KC_CLASSE(TNetGenreEtablissement, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetGenreEtablissementAvant11_0_0
    : public TNetXiKCTypeAncien<TypeGenreEtablissement, TypeNetGenreEtablissementAvant11_0_0> {
  KC_CLASSE(TNetGenreEtablissementAvant11_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetGenreEtablissementAvant11_0_0& f, TypeGenreEtablissement& a,
                                            TypeNetCommande) override;
};

// An empty table: each of the three kinds, when no kind has its label,
// asked of the kinds' service (a refusal is skipped).
class TGestionnaireArticlesInitiauxGenreEtablissement : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesParDefaut(uint32_t nombreAvant) override;
};

struct TInstanciateurGenreEtablissement {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
