#pragma once
// "AUTORISATIONPROFESSEUR": the authorisation profiles of teachers, from file
// version 12.0.0.0 on. The two rubrics are stored field by field; files
// older than 12.0.1 lacked the secretary's entry right, which they read as
// granted (what teachers could do before the right existed). Every base has
// one predefined profile "Profil 1".

#include <cstdint>
#include <string>

#include "model/AutorisationsProfesseurs.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetAutorisationProfesseur {
  uint32_t Ident = 0;
  TypeOrigineCreationAutorisationProfesseur OrigineCreation =
      TypeOrigineCreationAutorisationProfesseur::OCAPr_Utilisateur;
  std::string Libelle;
  TypeModeAutorisationProfesseur Autorisations;
};
BOOST_DESCRIBE_STRUCT(TypeNetAutorisationProfesseur, (), (Ident, OrigineCreation, Libelle, Autorisations))

struct TypeNetAutorisationProfesseurAvant12_0_1 {
  uint32_t Ident = 0;
  TypeOrigineCreationAutorisationProfesseur OrigineCreation =
      TypeOrigineCreationAutorisationProfesseur::OCAPr_Utilisateur;
  std::string Libelle;
  TypeModeAutorisationProfesseur_Avant12_0_1 Autorisations;
};
BOOST_DESCRIBE_STRUCT(TypeNetAutorisationProfesseurAvant12_0_1, (), (Ident, OrigineCreation, Libelle, Autorisations))

class TNetAutorisationProfesseur : public TNetXiKCCopie<TypeAutorisationProfesseur, TypeNetAutorisationProfesseur> {
  KC_CLASSE(TNetAutorisationProfesseur, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // The origin as its label; the rubrics are not exported.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetAutorisationProfesseurAvant12_0_1
    : public TNetXiKCTypeAncien<TypeAutorisationProfesseur, TypeNetAutorisationProfesseurAvant12_0_1> {
  KC_CLASSE(TNetAutorisationProfesseurAvant12_0_1, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetAutorisationProfesseurAvant12_0_1& f,
                                            TypeAutorisationProfesseur& a, TypeNetCommande) override;
};

// Without a predefined profile: a user profile "Profil 1" becomes the
// predefined one (its rights kept), else a new "Profil 1" with the table's
// default rights is made, both through the profiles' service (a refusal is
// ignored).
class TGestionnaireArticlesInitiauxAutorisationProfesseur : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

struct TInstanciateurAutorisationProfesseur {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
