/*
 * Converts the reservation of a course between its stored record and the model.
 * TNetProtectionCours hands TNetProtectionArticle two member pointers, the article's NumeroCours
 * and the record's IdentCours, so the shared base knows which fields hold the course. The class
 * itself adds just the SQL side, and the instantiator passes its declaration on to the common
 * Instancier.
 */
#pragma once
// "PROTECTIONCOURS": the user and group copies a protected course is
// reserved to, in every file version.

#include <cstdint>

#include "model/Protections.h"
#include "netbase/tables/NetHelperKC_Administre.h"

namespace kc {

struct TypeNetProtectionCours {
  uint32_t Ident = 0;
  uint32_t IdentCours = 0;
  // Tells which kind of holder IdentAdministre refers to, so the two fields must be read and
  // written together.
  uint8_t GenreAdministre = 0;  // TypeGenreAdministre
  uint32_t IdentAdministre = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetProtectionCours, (), (Ident, IdentCours, GenreAdministre, IdentAdministre))

class TNetProtectionCours
    : public TNetProtectionArticle<TypeProtectionCours, TypeNetProtectionCours, TXiCours,
                                   &TypeProtectionCours::NumeroCours, &TypeNetProtectionCours::IdentCours> {
  KC_CLASSE(TNetProtectionCours, TNetXiKC)

 public:
  using TNetProtectionArticle::TNetProtectionArticle;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurProtectionCours {
  static TDeclarationTable Declaration();
  // Qualified because this static member hides the free function of the same name.
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
