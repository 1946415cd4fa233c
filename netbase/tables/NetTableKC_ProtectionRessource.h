/*
 * Converts the reservation of a resource between its stored record and the model. It differs from
 * the course and course model reservations by the genre, which the two conversion overrides handle
 * around the calls to TNetProtectionArticle. That base treats the resource reference through the
 * pair NumeroRessource and IdentRessource. The class also describes and fills the SQL table, and
 * the instantiator supplies the declaration.
 */
#pragma once
// "PROTECTIONRESSOURCE": the user and group copies a protected resource is
// reserved to, in every file version.

#include <cstdint>

#include "model/Protections.h"
#include "netbase/tables/NetHelperKC_Administre.h"

namespace kc {

struct TypeNetProtectionRessource {
  uint32_t Ident = 0;
  // A typed enum here, but a record read from a file may hold a number that matches no enumerator,
  // so reading goes through a check before the value is used.
  TypeGenreRessource GenreRessource = TypeGenreRessource::Professeur;
  uint32_t IdentRessource = 0;
  // Concerns who the resource is reserved to and is unrelated to GenreRessource, which concerns
  // the resource itself.
  uint8_t GenreAdministre = 0;  // TypeGenreAdministre
  uint32_t IdentAdministre = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetProtectionRessource, (), (Ident, GenreRessource, IdentRessource, GenreAdministre, IdentAdministre))

// The resource's genre is copied (a stored genre beyond the rooms refuses
// the article).
class TNetProtectionRessource
    : public TNetProtectionArticle<TypeProtectionRessource, TypeNetProtectionRessource, TXiRessource,
                                   &TypeProtectionRessource::NumeroRessource, &TypeNetProtectionRessource::IdentRessource> {
  KC_CLASSE(TNetProtectionRessource, TNetXiKC)

 public:
  using TNetProtectionArticle::TNetProtectionArticle;
  // Overrides the shared conversion only to add the genre, then delegates to it, so a change in
  // the base reaches this table too.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetProtectionRessource& f, TypeProtectionRessource& a,
                                            TypeNetCommande commande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeProtectionRessource& a, TypeNetProtectionRessource& f,
                                            TypeNetCommande commande, uint32_t numero) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

struct TInstanciateurProtectionRessource {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
