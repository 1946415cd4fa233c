#pragma once
// "SERVICENOTATION": the mark services, from file version 11.0.0.0 on.
// Files older than 12.0.0 kept a kind of service (sub-subject or subject)
// and no ECTS credits: their services take no default parameters, no credit
// and the threshold at half the base's marking scale.

#include <cstdint>

#include "model/ServicesNotation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetServiceNotation {
  uint32_t Ident = 0;
  uint32_t IdentMatiere = 0;
  bool Facultatif = false;
  bool AvecParamParDefaut = false;
  TypeOptionsAffichageServicesPourBulletin OptionsBulletin;
  uint16_t MoyenneEliminatoireECTS = 0;  // a mark
  int32_t NombrePointsECTS = 0;
  uint16_t MoyenneSeuilECTS = 0;  // a mark
};
BOOST_DESCRIBE_STRUCT(TypeNetServiceNotation, (),
                      (Ident, IdentMatiere, Facultatif, AvecParamParDefaut, OptionsBulletin, MoyenneEliminatoireECTS,
                       NombrePointsECTS, MoyenneSeuilECTS))

enum class TypeGenreServiceAvant12_0_0 : uint8_t { GS_SousMatiere, GS_Matiere };
BOOST_DESCRIBE_ENUM(TypeGenreServiceAvant12_0_0, GS_SousMatiere, GS_Matiere)

struct TypeNetServiceNotationAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentMatiere = 0;
  TypeGenreServiceAvant12_0_0 GenreService = TypeGenreServiceAvant12_0_0::GS_SousMatiere;
  bool Facultatif = false;
  TypeOptionsAffichageServicesPourBulletin OptionsBulletin;
  uint16_t MoyenneEliminatoireECTS = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetServiceNotationAvant12_0_0, (),
                      (Ident, IdentMatiere, GenreService, Facultatif, OptionsBulletin, MoyenneEliminatoireECTS))

class TNetServiceNotation : public TNetXiKCType<TypeServiceNotation, TypeNetServiceNotation> {
  KC_CLASSE(TNetServiceNotation, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetServiceNotation& f, TypeServiceNotation& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeServiceNotation& a, TypeNetServiceNotation& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // The ECTS fields are not exported; GENRESERVICE and IDENTPERE stay empty.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetServiceNotationAvant12_0_0
    : public TNetXiKCTypeAncien<TypeServiceNotation, TypeNetServiceNotationAvant12_0_0> {
  KC_CLASSE(TNetServiceNotationAvant12_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  // The kind of service is dropped (a sub-service is told by
  // "RELATIONSERVICENOTATION" alone).
  Intf<IResultat> EnregistrementVersArticle(const TypeNetServiceNotationAvant12_0_0& f, TypeServiceNotation& a,
                                            TypeNetCommande) override;
};

struct TInstanciateurServiceNotation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
