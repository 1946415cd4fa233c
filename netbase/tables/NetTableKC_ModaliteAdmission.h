#pragma once
// "MODALITEADMISSION": the admission modalities of the students' yearly
// information, from file version 4.0.6.0 on. Files older than 11.0.0 held
// the label in a short string of 60 characters.

#include <cstdint>
#include <string>

#include "core/xi/ChaineCourte.h"
#include "model/Eleves.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetModaliteAdmission {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetModaliteAdmission, (), (Ident, Libelle))

struct TypeNetModaliteAdmissionAvant11_0_0 {
  uint32_t Ident = 0;
  TypeChaineCourte60 Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeNetModaliteAdmissionAvant11_0_0, (), (Ident, Libelle))

class TNetModaliteAdmission : public TNetXiKCCopie<TypeModaliteAdmission, TypeNetModaliteAdmission> {
  KC_CLASSE(TNetModaliteAdmission, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetModaliteAdmissionAvant11_0_0
    : public TNetXiKCTypeAncien<TypeModaliteAdmission, TypeNetModaliteAdmissionAvant11_0_0> {
  KC_CLASSE(TNetModaliteAdmissionAvant11_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  // A stored length above 60 raises the short-string exception.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetModaliteAdmissionAvant11_0_0& f, TypeModaliteAdmission& a,
                                            TypeNetCommande) override;
};

struct TInstanciateurModaliteAdmission {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
