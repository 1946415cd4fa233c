/*
 * Converts the reservation of a course model between its stored record and the model. The work on
 * the reference and on the holder lies in TNetProtectionArticle, which is told through member
 * pointers to pair NumeroModeleCours with IdentModeleCours. What remains here is the SQL export
 * and the declaration that Instancier uses to create the converter.
 */
#pragma once
// "PROTECTIONMODELECOURS": the user and group copies a protected course
// model is reserved to, in every file version.

#include <cstdint>

#include "model/Protections.h"
#include "netbase/tables/NetHelperKC_Administre.h"

namespace kc {

struct TypeNetProtectionModeleCours {
  uint32_t Ident = 0;
  uint32_t IdentModeleCours = 0;
  // Qualifies IdentAdministre: the same number can mean a user or a group, depending on this
  // field.
  uint8_t GenreAdministre = 0;  // TypeGenreAdministre
  uint32_t IdentAdministre = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetProtectionModeleCours, (), (Ident, IdentModeleCours, GenreAdministre, IdentAdministre))

class TNetProtectionModeleCours
    : public TNetProtectionArticle<TypeProtectionModeleCours, TypeNetProtectionModeleCours, TXiModeleCours,
                                   &TypeProtectionModeleCours::NumeroModeleCours, &TypeNetProtectionModeleCours::IdentModeleCours> {
  KC_CLASSE(TNetProtectionModeleCours, TNetXiKC)

 public:
  using TNetProtectionArticle::TNetProtectionArticle;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurProtectionModeleCours {
  static TDeclarationTable Declaration();
  // Builds a fresh declaration on each call, so no state is shared between bases.
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
