#pragma once
// The marking-module service: the ordered, weighted groups of marking
// services of a promotion that report cards average together, with their
// assessment periods, their roundings per period and their ECTS settings.
// The marking-service service creates and deletes modules through it.
//
// - Rights: Creer asks PeutGererServiceNotation or PeutGererSousServiceNotation
//   (those of the marking-service operations that create modules); the
//   label, the order, the ECTS values and the deletion PeutGererServiceNotation;
//   the coefficient and the roundings PeutModifierCalculMoyenne. The periods
//   of modules ask none: the period and marking services call them in their
//   cascades and check their own rights.
// - Orders stay 0..n-1 among the modules of a promotion (the (resource,
//   order) key is unique): a move parks the module met at the target place
//   at 0xFFFFFFFF while the others shift.
// - Values are checked before any write: an ECTS count outside 0..500, a
//   threshold that is a special code other than "not yet marked", a rounding
//   outside its enumeration are "Modification impossible".
// - Array operations report on the modules (the numbers they count): the
//   periods' addition with the creation kind, their removal and the deletion
//   with the deletion kind, the others with the modification kind.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/ModuleNotation_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The rights the marking-module operations ask of the current user.
enum class TypeDroitModuleNotation : uint8_t { GererServiceNotation, GererSousServiceNotation, ModifierCalculMoyenne };

class TServiceModuleNotation : public TImplemente<TServiceKC, IServiceModuleNotation> {
 public:
  using TImplemente::TImplemente;

  // No transaction of its own: a module of the resource's promotion (a
  // class, or the class of a TD or option), last in its order, then the
  // resource's own assessment periods (a period that fails leaves the
  // module). Another kind of resource, or a TD or option without class, is
  // "Modification impossible"; an empty label "Cet article existe déjà".
  void Creer(const std::string& ALibelle, uint32_t ANumeroRessource, uint32_t& ANumeroCree) override;
  // Any text, the empty one included.
  void ModifierLibelle(uint32_t ANumeroModuleNotation, const std::string& ALibelle) override;
  Intf<IResultat> ModifierCoefficient(std::span<const uint32_t> ANumerosModulesNotation, uint16_t ACoefficient,
                                      TypeOptionOperationTableau AOption) override;
  // In a transaction: the module goes to AOrdre (below the number of modules
  // of its promotion, "Modification impossible" otherwise), those between
  // shift by one towards its former place.
  void ModifierOrdre(uint32_t ANumeroModuleNotation, uint32_t AOrdre) override;
  // A relation exists once per (period, module); period 0 is the whole year.
  Intf<IResultat> AjouterPeriodesNotation(std::span<const uint32_t> ANumerosModulesNotation,
                                          std::span<const uint32_t> ANumerosPeriodesNotation,
                                          TypeOptionOperationTableau AOption) override;
  // An absent relation fails its module.
  Intf<IResultat> EnleverPeriodesNotation(std::span<const uint32_t> ANumerosModulesNotation,
                                          std::span<const uint32_t> ANumerosPeriodesNotation,
                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierArrondiEleveDePeriodeNotation(std::span<const uint32_t> ANumerosModulesNotation,
                                                        uint32_t ANumeroPeriodeNotation, TypeArrondi AArrondi,
                                                        TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierArrondiGeneralDePeriodeNotation(std::span<const uint32_t> ANumerosModulesNotation,
                                                          uint32_t ANumeroPeriodeNotation, TypeArrondi AArrondi,
                                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierNombrePointECTS(std::span<const uint32_t> ANumerosModulesNotation, int32_t ANombrePointECTS,
                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierMoyenneSeuilECTS(std::span<const uint32_t> ANumerosModulesNotation,
                                           uint16_t AMoyenneSeuilECTS, TypeOptionOperationTableau AOption) override;
  // Each module in a transaction of its own: moved last (the others close
  // the gap), its top-level marking services deleted through
  // IServiceServiceNotation, its periods removed, then the module.
  Intf<IResultat> Supprimer(std::span<const uint32_t> ATableauModulesNotation,
                            TypeOptionOperationTableau AOption) override;

  // The ECTS credits a module may carry.
  static constexpr int32_t kMaxPointsECTS = 500;
  // The order a module waits at while the others of its promotion move.
  static constexpr uint32_t kOrdreParque = 0xFFFFFFFFu;

 protected:
  void DeclarerService() override;
  // The current user holds the right (tests override it).
  virtual bool PossedeDroit(TypeDroitModuleNotation ADroit);

 private:
  void ExigerDroit(TypeDroitModuleNotation ADroit);
  void AjouterPeriodeAuModule(uint32_t AModule, uint32_t APeriode);
  template <class F>
  Intf<IResultat> ModifierArrondi(std::span<const uint32_t> AModules, uint32_t APeriode, TypeArrondi AArrondi,
                                  TypeOptionOperationTableau AOption, F&& AEcrire);
  void SupprimerModule(uint32_t AModule);
};

}  // namespace kc
