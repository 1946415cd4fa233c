#pragma once
// The services of mail and SMS templates, in two levels like the headers'
// (services/ServicesEntetes.h): the common part (TServiceMailTypeCP,
// TServiceSMSTypeCP) and the product's class, which adds the creation and
// the whole change and registers its own interface for this product's
// clients.
//
// No operation opens a transaction but the deletion of an SMS template,
// which first clears the template in the sent SMS and in the absences
// (through their services). Creating or changing a template as a whole
// makes it this product's alone (ProduitsUtilisateurs). Kinds, categories
// and origins are stored as ordinals: a value outside its type is refused
// (ERangeError) before anything is written. The text of an SMS template
// changes without the table's check (even on a protected template).

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Messagerie_idl.h"
#include "services/ServiceKC.h"

namespace kc {

template <class I>
class TServiceMailTypeDe : public TImplemente<TServiceKC, I> {
 public:
  using TImplemente<TServiceKC, I>::TImplemente;

  Intf<IResultat> ModifierLibelle(uint32_t ANumeroMailType, const std::string& ALibelle) override;
  Intf<IResultat> ModifierObjet(uint32_t ANumeroMailType, const std::string& AObjet) override;
  Intf<IResultat> ModifierTexte(uint32_t ANumeroMailType, const std::string& ATexte) override;
  Intf<IResultat> Supprimer(uint32_t ANumeroMailType) override;

 protected:
  void DecrireCommun(IInfoServiceInvocable& info);
};

class TServiceMailTypeCP : public TServiceMailTypeDe<IServiceMailTypeCP> {
 public:
  using TServiceMailTypeDe::TServiceMailTypeDe;

 protected:
  void DeclarerService() override;
};

class TServiceMailType : public TServiceMailTypeDe<IServiceMailType> {
 public:
  using TServiceMailTypeDe::TServiceMailTypeDe;

  Intf<IResultat> Creer(TypeOrigineCreationMailType AOrigineCreation, TypeCategorieModeleMail ACategorie,
                        const std::string& ALibelle, const std::string& AObjet, const std::string& ATexte,
                        TypeOptionsVisibiliteMessage AOptionsVisibilite, uint32_t& ANumeroCree) override;
  Intf<IResultat> Modifier(uint32_t ANumeroMailType, TypeOrigineCreationMailType AOrigineCreation,
                           TypeCategorieModeleMail ACategorie, const std::string& ALibelle, const std::string& AObjet,
                           const std::string& ATexte, TypeOptionsVisibiliteMessage AOptionsVisibilite) override;

 protected:
  void DeclarerService() override;
};

template <class I>
class TServiceSMSTypeDe : public TImplemente<TServiceKC, I> {
 public:
  using TImplemente<TServiceKC, I>::TImplemente;

  Intf<IResultat> ModifierLibelle(uint32_t ANumeroSMSType, const std::string& ALibelle) override;
  // An ordinal outside the origins is refused.
  Intf<IResultat> ModifierOrigineCreation(uint32_t ANumeroSMSType, int32_t A_OrigineCreation) override;
  Intf<IResultat> ModifierTexte(uint32_t ANumeroSMSType, const std::string& ATexte) override;
  Intf<IResultat> ModifierProposeParDefaut(uint32_t ANumeroSMSType, bool AProposeParDefaut) override;
  Intf<IResultat> ModifierProposeParDefautTableau(std::span<const uint32_t> ATableauSMSTypes, bool AProposeParDefaut,
                                                  TypeOptionOperationTableau AOption) override;
  Intf<IResultat> Supprimer(uint32_t ANumeroSMSType) override;

 protected:
  void DecrireCommun(IInfoServiceInvocable& info);
  // What the product clears before a template goes; nothing here.
  virtual void AvantSuppression(uint32_t /*ANumeroSMSType*/) {}
};

class TServiceSMSTypeCP : public TServiceSMSTypeDe<IServiceSMSTypeCP> {
 public:
  using TServiceSMSTypeDe::TServiceSMSTypeDe;

 protected:
  void DeclarerService() override;
};

class TServiceSMSType : public TServiceSMSTypeDe<IServiceSMSType> {
 public:
  using TServiceSMSTypeDe::TServiceSMSTypeDe;

  Intf<IResultat> Creer(TypeOrigineCreationSMSType AOrigineCreation, TypeGenreIndividu AGenreDestinataire,
                        TypeCategorieMessage ACategorie, const std::string& ALibelle, const std::string& ATexte,
                        TypeOptionsVisibiliteMessage AOptionsVisibilite, uint32_t& ANumeroCree) override;
  Intf<IResultat> Modifier(uint32_t ANumeroSMSType, TypeOrigineCreationSMSType AOrigineCreation,
                           TypeGenreIndividu AGenreDestinataire, TypeCategorieMessage ACategorie,
                           const std::string& ALibelle, const std::string& ATexte, bool AProposeParDefaut,
                           TypeOptionsVisibiliteMessage AOptionsVisibilite) override;
  Intf<IResultat> ModifierGenreDestinataire(uint32_t ANumeroSMSType, TypeGenreIndividu AGenreDestinataire) override;
  Intf<IResultat> ModifierCategorie(uint32_t ANumeroSMSType, TypeCategorieMessage ACategorie) override;

 protected:
  void DeclarerService() override;
  // The sent SMS and the absences that name the template.
  void AvantSuppression(uint32_t ANumeroSMSType) override;
};

}  // namespace kc
