#pragma once
// The services of sent letters and of letter templates, each in two levels
// like the headers' (services/ServicesEntetes.h): the common part
// (TServiceLettreEnvoyeeCP, TServiceLettreTypeCP) and the product's class,
// which adds the creation and registers its own interfaces for this
// product's clients.
//
// Documents are external files of the base, stored through the base's
// external-file service (IServiceFichierExterne): sent letters under
// genre 3, templates under genre 2. A file name given by a caller must be
// one plain name (refused before the store is asked); the creation, the
// renaming and the deletions run in one transaction with the store's steps,
// so a refusal leaves no record and no file.
//
// Kinds of person and categories arrive as enumerations and are stored as
// their ordinals: a value outside its type is refused (ERangeError) before
// anything is written.
//
// The single-field setters write without a transaction of their own (a
// served call runs in the serving side's). The array operations record any
// failure of the kc::Exception family against its number.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Messagerie_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TXiFichierExterne;

template <class... I>
class TServiceLettreEnvoyeeDe : public TImplemente<TServiceKC, I...> {
 public:
  using TImplemente<TServiceKC, I...>::TImplemente;

  Intf<IResultat> ModifierLettreType(uint32_t ANumeroLettreEnvoyee, uint32_t ANumeroLettreType) override;
  Intf<IResultat> ModifierLettreTypeTableau(std::span<const uint32_t> ATableauLettresEnvoyees,
                                            uint32_t ANumeroLettreType, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierDateEnvoi(uint32_t ANumeroLettreEnvoyee, TDateTime ADateEnvoi) override;
  Intf<IResultat> ModifierMedia(uint32_t ANumeroLettreEnvoyee, TypeMediaLettreEnvoyee AMedia) override;
  Intf<IResultat> ModifierMediaTableau(std::span<const uint32_t> ATableauLettresEnvoyees, TypeMediaLettreEnvoyee AMedia,
                                       TypeOptionOperationTableau AOption) override;
  // The mode is on when the service is created: a deletion then removes the
  // file from the disk too; off, only the file's record goes.
  Intf<IResultat> ChangeModeSuppressionFichierExterne(bool AOn, bool& AOnPrecedent) override;
  // The letters sent strictly before the limit.
  Intf<IResultat> SupprimerToutesAvant(TDateTime ADateLimite, TypeOptionOperationTableau AOption) override;
  // In a transaction: the letter, then its file (see the mode).
  Intf<IResultat> Supprimer(uint32_t ANumeroLettreEnvoyee) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauLettresEnvoyees,
                                   TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerToutes(TypeOptionOperationTableau AOption) override;
  // The letter's document, checked against its record, in a new stream the
  // caller owns.
  Intf<IResultat> RecupererStreamFichier(uint32_t ANumeroLettreEnvoyee, TFluxSerialisable*& AStreamFichier) override;

 protected:
  void DecrireCommun(IInfoServiceInvocable& info);

 private:
  bool FModeSuppressionFichierExterne = true;
};

class TServiceLettreEnvoyeeCP
    : public TServiceLettreEnvoyeeDe<IServiceLettreEnvoyeeCP, IServiceLettreEnvoyeeServeur> {
 public:
  using TServiceLettreEnvoyeeDe::TServiceLettreEnvoyeeDe;

 protected:
  void DeclarerService() override;
};

class TServiceLettreEnvoyee : public TServiceLettreEnvoyeeDe<IServiceLettreEnvoyee, IServiceLettreEnvoyeeServeur> {
 public:
  using TServiceLettreEnvoyeeDe::TServiceLettreEnvoyeeDe;

  // "Contexte d'appel incorrect" for an empty name or no stream.
  Intf<IResultat> Creer(const std::string& ANomFichier, TFluxSerialisable* AStreamFichier,
                        TypeGenreIndividu AGenreDestinataire, const std::string& ANomDestinataire,
                        uint32_t ANumeroDestinataire, TypeGenreIndividu AGenreCible, const std::string& ANomCible,
                        const std::string& ANomClasseCible, uint32_t ANumeroCible, TypeCategorieMessage ACategorie,
                        TDateTime ADateEnvoi, const std::string& ALibelleLettreType, uint32_t ANumeroLettreType,
                        uint32_t ANumeroEntete, TypeMediaLettreEnvoyee AMedia, uint32_t& ANumeroCree) override;
  // A person is deleted: in one transaction, his number is cleared in the
  // letters sent to him and in those about him; the names stay.
  Intf<IResultat> GererSuppressionCibleOuDestinataire(TypeGenreIndividu AGenreCibleOuDestinataire,
                                                      uint32_t ANumeroCibleOuDestinataire) override;

 protected:
  void DeclarerService() override;
};

template <class... I>
class TServiceLettreTypeDe : public TImplemente<TServiceKC, I...> {
 public:
  using TImplemente<TServiceKC, I...>::TImplemente;

  // In a transaction: the stored name (a plain name) and the file on disk,
  // the label, and the template marked present.
  Intf<IResultat> ModifierNomFichier(uint32_t ANumeroLettreType, const std::string& ANomFichier,
                                     const std::string& ALibelle) override;
  Intf<IResultat> ModifierStreamFichier(uint32_t ANumeroLettreType, TFluxSerialisable* AStreamFichier,
                                        bool AFichierPhysiqueSeulement) override;
  Intf<IResultat> ModifierEnregistrementStreamFichier(uint32_t ANumeroLettreType,
                                                      TFluxSerialisable* AStreamFichier) override;
  Intf<IResultat> ModifierLibelle(uint32_t ANumeroLettreType, const std::string& ALibelle) override;
  // An ordinal outside the origins is refused.
  Intf<IResultat> ModifierOrigineCreation(uint32_t ANumeroLettreType, int32_t A_OrigineCreation) override;
  // The Ident of another template (itself allowed: a repeated reminder), or
  // 0 for none; an Ident that names no template is refused
  // (EExceptionArticleInexistant).
  Intf<IResultat> ModifierIdentLettreTypeSuivante(uint32_t ANumeroLettreType,
                                                  uint32_t AIdentLettreTypeSuivante) override;
  Intf<IResultat> ModifierDelaiLettreTypeSuivante(uint32_t ANumeroLettreType,
                                                  uint32_t ADelaiLettreTypeSuivante) override;
  Intf<IResultat> ModifierProposeeParDefaut(uint32_t ANumeroLettreType, bool AProposeeParDefaut) override;
  Intf<IResultat> ModifierProposeeParDefautTableau(std::span<const uint32_t> ATableauLettresTypes,
                                                   bool AProposeeParDefaut,
                                                   TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierFichierPresent(uint32_t ANumeroLettreType, bool AFichierPresent) override;
  Intf<IResultat> ModifierEntete(uint32_t ANumeroLettreType, uint32_t ANumeroEntete) override;
  // The shipped original (genre 11's folder, the template's file name) back
  // as the template's document.
  Intf<IResultat> RestaurerLettreOriginale(uint32_t ANumeroLettreType) override;
  // In a transaction: the references to the template cleared (follow-ups,
  // sent letters, absences), the template and its file deleted.
  Intf<IResultat> Supprimer(uint32_t ANumeroLettreType) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauLettresTypes,
                                   TypeOptionOperationTableau AOption) override;
  // Every template the table allows to delete.
  Intf<IResultat> SupprimerToutes(TypeOptionOperationTableau AOption) override;
  // The document in a new stream the caller owns; the template marked
  // present or not as the load goes.
  void RecupererStreamFichier(uint32_t ANumeroLettreType, TFluxSerialisable*& AStreamFichier) override;

 protected:
  void DecrireCommun(IInfoServiceInvocable& info);
  // What the product clears before a template goes; nothing here.
  virtual void AvantSuppression(uint32_t /*ANumeroLettreType*/) {}
};

class TServiceLettreTypeCP : public TServiceLettreTypeDe<IServiceLettreTypeCP, IServiceLettreTypeServeur> {
 public:
  using TServiceLettreTypeDe::TServiceLettreTypeDe;

 protected:
  void DeclarerService() override;
};

class TServiceLettreType : public TServiceLettreTypeDe<IServiceLettreType, IServiceLettreTypeServeur> {
 public:
  using TServiceLettreTypeDe::TServiceLettreTypeDe;

  Intf<IResultat> Creer(const std::string& ANomFichier, TFluxSerialisable* AStreamFichier,
                        TypeOrigineCreationLettreType AOrigineCreation, const std::string& ALibelle,
                        TypeCategorieMessage ACategorie, TDateTime ADateCreation,
                        TypeGenreIndividu AGenreDestinataire, TypeGenreIndividu AGenreCible,
                        TypeOptionsVisibiliteMessage AOptionsVisibilite, uint32_t& ANumeroCree) override;
  Intf<IResultat> ModifierCategorie(uint32_t ANumeroLettreType, TypeCategorieMessage ACategorie) override;

 protected:
  void DeclarerService() override;
  // The sent letters and the absences that name the template.
  void AvantSuppression(uint32_t ANumeroLettreType) override;
};

}  // namespace kc
