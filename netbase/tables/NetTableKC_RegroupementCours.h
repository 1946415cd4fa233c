/*
 * Declares how named course groupings are stored in files, with one record layout for the current
 * format and one for older files. The current class leaves the conversion between record and
 * article to its TNetXiKCCopie base and adds only the SQL side. The older class converts by hand,
 * because its name must first be turned from a short string into ordinary text. The instantiator
 * ties both to the table's tag.
 */
#pragma once
// "REGROUPEMENTCOURS": the named groupings of courses. Files older than
// 11.0.0 held the name in a short string of 8 characters.

#include <cstdint>
#include <string>

#include "core/xi/ChaineCourte.h"
#include "model/MatieresPonderations.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRegroupementCours {
  uint32_t Ident = 0;
  std::string Nom;
};
// The description lists the fields in their declared order; a field added to the struct has to be
// added here too, or code that walks the description will not see it.
BOOST_DESCRIBE_STRUCT(TypeNetRegroupementCours, (), (Ident, Nom))

struct TypeNetRegroupementCoursAvant11_0_0 {
  uint32_t Ident = 0;
  TypeChaineCourte8 Nom;
};
BOOST_DESCRIBE_STRUCT(TypeNetRegroupementCoursAvant11_0_0, (), (Ident, Nom))

class TNetRegroupementCours : public TNetXiKCCopie<TypeRegroupementCours, TypeNetRegroupementCours> {
  KC_CLASSE(TNetRegroupementCours, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetRegroupementCoursAvant11_0_0
    : public TNetXiKCTypeAncien<TypeRegroupementCours, TypeNetRegroupementCoursAvant11_0_0> {
  KC_CLASSE(TNetRegroupementCoursAvant11_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRegroupementCoursAvant11_0_0& f, TypeRegroupementCours& a,
                                            TypeNetCommande) override {
    a.Ident = f.Ident;
    a.Nom = TexteChaineCourte(f.Nom);
    // No reference has to be resolved here, so there is no result to hand back.
    return nullptr;
  }
};

struct TInstanciateurRegroupementCours {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
