#pragma once
// The report-card and transcript template services: two twins, each on its
// own table, the operations they share written once (TServiceMaquette).
//
// - Every operation asks PeutCreerMaquette ("Droits insuffisants"); the
//   array operations ask it for each template.
// - Names: the first 50 UTF-16 units, trimmed of blanks and control
//   characters at both ends; an empty result is refused ("Cet article existe
//   déjà" at creation, "Modification impossible" at renaming).
// - ModifierEstParDefaut: designating the current default is refused
//   (TResultatBaseAffectationMaquetteParDefaut); another template takes the
//   flag from it in one transaction, so that a kind always keeps exactly one
//   default template.
// - SupprimerTableau: each template deleted in a transaction of its own
//   (never the default one, nor one a class names).
// - The other array operations ("...Tableau") change one field of each
//   template (it must be modifiable) and answer the modification array
//   result. Texts are cut to their capacity in UTF-16 units and written as
//   cut, except the labels of appreciations, correction and corrected
//   average, left as they are when the cut text is blank. The header must
//   exist (0 refused); the signature must exist unless 0 (none). Once
//   neither absence option is shown, the missed hours are not either.
// - Values outside their enumeration are refused before anything is written
//   ("Modification impossible").

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "model/services/Maquettes_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The operations of both kinds; I is the interface, T the record.
template <class I, class T>
class TServiceMaquette : public TImplemente<TServiceKC, I> {
 public:
  using TImplemente<TServiceKC, I>::TImplemente;

  void Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauMaquettes,
                                   TypeOptionOperationTableau AOption) override;
  void ModifierLibelle(uint32_t ANumeroMaquette, const std::string& ALibelle) override;
  void ModifierEstParDefaut(uint32_t ANumeroMaquette) override;
  Intf<IResultat> ModifierTitreTableau(std::span<const uint32_t> ATableauMaquettes, const std::string& ATitre,
                                       TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierOptionEnteteEtablissementTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeOptionEnteteEtablissementPourReleveEtBulletin AOptionEnteteEtablissement,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierNomEnteteTableau(std::span<const uint32_t> ATableauMaquettes, const std::string& ANomEntete,
                                           TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierNumeroEnteteTableau(std::span<const uint32_t> ATableauMaquettes, uint32_t ANumeroEntete,
                                              TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterOptionsAffichageEleveTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionAffichageElevePourReleveEtBulletin AOptionsAffichageEleve,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverOptionsAffichageEleveTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionAffichageElevePourReleveEtBulletin AOptionsAffichageEleve,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterOptionsAffichageDestinataireTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionAffichageDestinatairePourReleveEtBulletin AOptionsAffichageDestinataire,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverOptionsAffichageDestinataireTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionAffichageDestinatairePourReleveEtBulletin AOptionsAffichageDestinataire,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterOptionsAffichageMentionParticuliereTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionMentionParticulirePourReleveEtBulletin AOptionsAffichageMentionParticuliere,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverOptionsAffichageMentionParticuliereTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionMentionParticulirePourReleveEtBulletin AOptionsAffichageMentionParticuliere,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierLibelleMentionTableau(std::span<const uint32_t> ATableauMaquettes,
                                                const std::string& ALibelleMention,
                                                TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterOptionsAffichageQuelsServicesTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionQuelsServicesPourReleveEtBulletin AOptionsAffichageQuelsServices,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverOptionsAffichageQuelsServicesTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionQuelsServicesPourReleveEtBulletin AOptionsAffichageQuelsServices,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterOptionsAffichageQuelsSousServicesTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionQuelsServicesPourReleveEtBulletin AOptionsAffichageQuelsSousServices,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverOptionsAffichageQuelsSousServicesTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionQuelsServicesPourReleveEtBulletin AOptionsAffichageQuelsSousServices,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterOptionsAffichageZizAzovarezTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionZizAzovarezPourReleveEtBulletin AOptionsAffichageZizAzovarez,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverOptionsAffichageZizAzovarezTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionZizAzovarezPourReleveEtBulletin AOptionsAffichageZizAzovarez,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierAvecSignataireTableau(std::span<const uint32_t> ATableauMaquettes, bool AAvecSignataire,
                                                TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierNomSignataireTableau(std::span<const uint32_t> ATableauMaquettes,
                                               const std::string& ANomSignataire,
                                               TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierNumeroSignatureTableau(std::span<const uint32_t> ATableauMaquettes,
                                                 uint32_t ANumeroSignature,
                                                 TypeOptionOperationTableau AOption) override;

 protected:
  // PeutCreerMaquette; a test may refuse it.
  virtual bool PossedeDroit();
  void ExigerDroit();
  TXiMaquette_<T>* Table();
  // Registers the shared operations' numbers; `numero` names the template
  // parameter of ModifierLibelle and ModifierEstParDefaut; `propres` the
  // array operations of the kind alone.
  void DeclarerMaquettes(const char* numero, std::initializer_list<const char*> propres);
  // The array loop: on each template, the right, the modification check,
  // then `changer(record)`; the record is written when it answers true.
  template <class F>
  Intf<IResultat> ModifierTableau(std::span<const uint32_t> numeros, TypeOptionOperationTableau option, F&& changer);
  // A text field cut to `capacite`; with `blancInchange`, a blank text
  // leaves the field as it is.
  Intf<IResultat> ModifierTexteTableau(std::span<const uint32_t> numeros, std::string T::*champ,
                                       const std::string& texte, int64_t capacite, bool blancInchange,
                                       TypeOptionOperationTableau option);
  // A set field united with (ajouter) or less `valeur`.
  template <class S>
  Intf<IResultat> ModifierOptionsTableau(std::span<const uint32_t> numeros, S T::*champ, const S& valeur, bool ajouter,
                                         TypeOptionOperationTableau option);
};

class TServiceMaquetteBulletin : public TServiceMaquette<IServiceMaquetteBulletin, TypeMaquetteBulletin> {
 public:
  using TServiceMaquette::TServiceMaquette;

  // Left as they are when the text is blank.
  Intf<IResultat> ModifierLibelleAppreciationTableau(std::span<const uint32_t> ATableauMaquettes,
                                                     const std::string& ALibelleAppreciation,
                                                     TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierLibelleCorrectionTableau(std::span<const uint32_t> ATableauMaquettes,
                                                   const std::string& ALibelleCorrection,
                                                   TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierLibelleMoyenneCorrigeeTableau(std::span<const uint32_t> ATableauMaquettes,
                                                        const std::string& ALibelleMoyenneCorrigee,
                                                        TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterOptionsAffichageServiceEtMoyenneTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionServiceEtMoyennePourBulletin AOptionsAffichageServiceEtMoyenne,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverOptionsAffichageServiceEtMoyenneTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionServiceEtMoyennePourBulletin AOptionsAffichageServiceEtMoyenne,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterOptionsAffichageAppreciationTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionAppreciationPourBulletin AOptionsAffichageAppreciation,
      TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverOptionsAffichageAppreciationTableau(
      std::span<const uint32_t> ATableauMaquettes,
      TypeEnsembleOptionAppreciationPourBulletin AOptionsAffichageAppreciation,
      TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceMaquetteReleve : public TServiceMaquette<IServiceMaquetteReleve, TypeMaquetteReleve> {
 public:
  using TServiceMaquette::TServiceMaquette;

  Intf<IResultat> AjouterOptionsAffichageDevoirsTableau(std::span<const uint32_t> ATableauMaquettes,
                                                        TypeEnsembleOptionDevoirsPourReleve AOptionsAffichageDevoirs,
                                                        TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverOptionsAffichageDevoirsTableau(std::span<const uint32_t> ATableauMaquettes,
                                                        TypeEnsembleOptionDevoirsPourReleve AOptionsAffichageDevoirs,
                                                        TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
