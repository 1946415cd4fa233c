#pragma once
// "MODULENOTATION": the marking modules of a resource, from file version
// 11.0.0.0 on.

#include <cstdint>
#include <string>

#include "model/ServicesNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetModuleNotation {
  uint32_t Ident = 0;
  std::string Libelle;
  uint32_t IdentRessource = 0;
  uint16_t Coefficient = 0;  // fixed-point, 256 for 1.00
  uint32_t Ordre = 0;        // rank among the resource's modules
  int32_t NombrePointsECTS = 0;
  uint16_t MoyenneSeuilECTS = 0;  // a mark
};
BOOST_DESCRIBE_STRUCT(TypeNetModuleNotation, (),
                      (Ident, Libelle, IdentRessource, Coefficient, Ordre, NombrePointsECTS, MoyenneSeuilECTS))

class TNetModuleNotation : public TNetXiKCType<TypeModuleNotation, TypeNetModuleNotation> {
  KC_CLASSE(TNetModuleNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetModuleNotation& f, TypeModuleNotation& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeModuleNotation& a, TypeNetModuleNotation& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // The coefficient as stored (512 for 2.00), the threshold as a real.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurModuleNotation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
