/*
 * Carries transcript templates between file record, article and SQL row, leaning on the helpers of
 * the report-card header for nearly all of the work. Reading and writing are direct calls to
 * LireChampsMaquette and EcrireChampsMaquette, instantiated on the types of this table. A change
 * to those helpers therefore affects both kinds of template.
 */
#pragma once
// "MAQUETTERELEVE": the transcript templates, from file version 11.0.0.0
// on. Every base holds a default template "Standard".

#include <cstdint>
#include <string>

#include "netbase/tables/NetTableKC_MaquetteBulletin.h"

namespace kc {

// The field names are a contract with the shared templates, which use f.IdentEntete,
// f.OptionsAffichageZizAzovarez and others by name: renaming one breaks the build of those helpers
// for this record.
struct TypeNetMaquetteReleve {
  uint32_t Ident = 0;
  std::string Libelle;
  bool EstParDefaut = false;
  std::string Titre;
  uint32_t OptionEnteteEtablissement = 0;
  std::string NomEntete;
  uint32_t IdentEntete = 0;
  TypeEnsembleOptionAffichageElevePourReleveEtBulletin OptionsAffichageEleve;
  TypeEnsembleOptionAffichageDestinatairePourReleveEtBulletin OptionsAffichageDestinataire;
  TypeEnsembleOptionMentionParticulirePourReleveEtBulletin OptionsAffichageMentionParticuliere;
  std::string LibelleMention;
  // Stands where the report-card record has its service-and-average options. The shared code never
  // names it, so its SQL column is filled apart.
  TypeEnsembleOptionDevoirsPourReleve OptionsAffichageDevoirs;
  TypeEnsembleOptionQuelsServicesPourReleveEtBulletin OptionsAffichageQuelsServices;
  TypeEnsembleOptionQuelsServicesPourReleveEtBulletin OptionsAffichageQuelsSousServices;
  TypeEnsembleOptionZizAzovarezPourReleveEtBulletin OptionsAffichageZizAzovarez;
  bool AvecSignataire = false;
  std::string NomSignataire;
  uint32_t IdentSignature = 0;
};
// Keep this list in step with the structure: a member missing here is unknown to code that works
// from the description.
BOOST_DESCRIBE_STRUCT(TypeNetMaquetteReleve, (),
                      (Ident, Libelle, EstParDefaut, Titre, OptionEnteteEtablissement, NomEntete, IdentEntete,
                       OptionsAffichageEleve, OptionsAffichageDestinataire, OptionsAffichageMentionParticuliere,
                       LibelleMention, OptionsAffichageDevoirs, OptionsAffichageQuelsServices,
                       OptionsAffichageQuelsSousServices, OptionsAffichageZizAzovarez, AvecSignataire, NomSignataire,
                       IdentSignature))

class TNetMaquetteReleve : public TNetXiKCType<TypeMaquetteReleve, TypeNetMaquetteReleve> {
  KC_CLASSE(TNetMaquetteReleve, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetMaquetteReleve& f, TypeMaquetteReleve& a,
                                            TypeNetCommande) override {
    // Here f is the source and a the destination; the writing call below passes them the other way
    // round, since each helper takes its source first.
    return LireChampsMaquette(FBaseXiKC, FXi, f, a);
  }
  Intf<IResultat> ArticleVersEnregistrement(const TypeMaquetteReleve& a, TypeNetMaquetteReleve& f, TypeNetCommande,
                                            uint32_t) override {
    return EcrireChampsMaquette(FBaseXiKC, FXi, a, f);
  }
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TGestionnaireArticlesInitiauxMaquetteReleve : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

struct TInstanciateurMaquetteReleve {
  static TDeclarationTable Declaration();
  // Qualified so that the call reaches the free function and not this member.
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
