#pragma once
// The marking-service service: a marking service is the unit in which
// students are marked (one subject, its publics and teachers, its periods,
// its place in each promotion's marking modules, its kinds of marking).
//
// ServiceServiceNotation.cpp: creation, automatic generation, merge and
// deletion, with the module placement.
// ServiceServiceNotationAttributs.cpp: subject, module, order, parent, the
// single-field operations, the publics, the periods and their settings, the
// coefficients and the kinds of marking.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/services/ServiceNotation_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The rights the marking-service operations ask of the current user.
enum class TypeDroitServiceNotation : uint8_t { GererServiceNotation, GererSousServiceNotation, ModifierCalculMoyenne };

class TServiceServiceNotation : public TImplemente<TServiceKC, IServiceServiceNotation> {
 public:
  using TImplemente::TImplemente;

  // --- Creation, generation, merge, structure, deletion -------------------
  void Creer(uint32_t ANumeroMatiere, uint32_t ANumeroServicePere, std::span<const uint32_t> ANumerosPublics,
             std::span<const uint32_t> ANumerosProfs, uint32_t& ANumeroCree) override;
  Intf<IResultat> GenerationAutomatique(std::span<const uint32_t> ANumerosCours,
                                        TypeOptionGenerationServicesNotation AOptionsGeneration,
                                        TypeOptionOperationTableau AOption) override;
  bool Fusionner(std::span<const uint32_t> ANumerosServicesNotation, uint32_t& ANumeroServiceFusionne) override;
  Intf<IResultat> ModifierMatiere(std::span<const uint32_t> ANumerosServicesNotation, uint32_t ANumeroMatiere,
                                  TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierModule(std::span<const uint32_t> ANumerosServicesNotation, uint32_t ANumeroPromotion,
                                 uint32_t ANumeroModuleNotation, TypeOptionOperationTableau AOption) override;
  void ModifierOrdre(uint32_t ANumeroServiceNotation, uint32_t ANumeroPromotion, uint32_t AOrdre) override;
  Intf<IResultat> ModifierPere(std::span<const uint32_t> ANumerosServicesNotation, uint32_t ANumeroPere,
                               TypeOptionOperationTableau AOption) override;
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosServicesNotation,
                            TypeOptionOperationTableau AOption) override;

  // --- Attributes, publics, periods, coefficients, kinds of marking -------
  Intf<IResultat> ModifierEstFacultatif(std::span<const uint32_t> ANumerosServicesNotation, bool AEstFacultatif,
                                        TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierAvecParamParDefaut(std::span<const uint32_t> ANumerosServicesNotation,
                                             bool AAvecParamParDefaut, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierOptionsBulletin(std::span<const uint32_t> ANumerosServicesNotation,
                                          const TypeOptionsAffichageServicesPourBulletin& AOptionsBulletin,
                                          const TypeOptionsAffichageServicesPourBulletin& AMasque,
                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterRessources(std::span<const uint32_t> ANumerosServicesNotation,
                                    std::span<const uint32_t> ANumerosRessources,
                                    TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverRessources(std::span<const uint32_t> ANumerosServicesNotation,
                                    std::span<const uint32_t> ANumerosRessources,
                                    TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterPeriodesNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                          std::span<const uint32_t> ANumerosPeriodesNotation,
                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverPeriodesNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                          std::span<const uint32_t> ANumerosPeriodesNotation,
                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierPeriodesActives(std::span<const uint32_t> ANumerosServicesNotation,
                                          std::span<const uint32_t> ANumerosPeriodesNotation, bool APeriodesActives,
                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierMoyenneEliminatoireECTS(std::span<const uint32_t> ANumerosServicesNotation,
                                                  uint16_t AMoyenneEliminatoireECTS,
                                                  TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierMoyenneParSousMatiereDePeriodeNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                                                 uint32_t ANumeroPeriodeNotation,
                                                                 bool AMoyenneParSousMatiere,
                                                                 TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierAvecBonusDePeriodeNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                                     uint32_t ANumeroPeriodeNotation, bool AAvecBonus,
                                                     TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierCoefficientDePeriodeNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                                       uint32_t ANumeroPeriodeNotation, uint16_t ACoefficient,
                                                       TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierArrondiEleveDePeriodeNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                                        uint32_t ANumeroPeriodeNotation, TypeArrondi AArrondi,
                                                        TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierArrondiClasseDePeriodeNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                                         uint32_t ANumeroPeriodeNotation, TypeArrondi AArrondi,
                                                         TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierCoefficientNoteHauteDePeriodeNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                                                uint32_t ANumeroPeriodeNotation, uint16_t ACoefficient,
                                                                TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierCoefficientNoteBasseDePeriodeNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                                                uint32_t ANumeroPeriodeNotation, uint16_t ACoefficient,
                                                                TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierBonusMalusDEleve(std::span<const uint32_t> ANumerosServicesNotation,
                                           uint32_t ANumeroPeriodeNotation, uint32_t ANumeroEleve,
                                           uint16_t ABonusMalus, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierNombrePointECTS(std::span<const uint32_t> ANumerosServicesNotation, int32_t ANombrePointECTS,
                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierMoyenneSeuilECTS(std::span<const uint32_t> ANumerosServicesNotation,
                                           uint16_t AMoyenneSeuilECTS, TypeOptionOperationTableau AOption) override;
  Intf<IResultat> AjouterGenresDeNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                          std::span<const uint32_t> ANumerosGenresNotation,
                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> EnleverGenresDeNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                          std::span<const uint32_t> ANumerosGenresNotation,
                                          TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierCoefficientDeGenreNotation(std::span<const uint32_t> ANumerosServicesNotation,
                                                     uint32_t ANumeroGenreNotation, uint16_t ACoefficient,
                                                     TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierGenreParDefautDeService(std::span<const uint32_t> ANumerosServicesNotation,
                                                  uint32_t ANumeroGenreNotation,
                                                  TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;

  // The current user holds the right (the accessors of the current user's
  // rights; tests override it).
  virtual bool PossedeDroit(TypeDroitServiceNotation ADroit);
  // A public of a marking service: a grouping, promotion, TD or option.
  static bool EstPublic(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::Groupe || AGenre == TypeGenreRessource::Classe ||
           AGenre == TypeGenreRessource::TD || AGenre == TypeGenreRessource::Option;
  }

  // --- Routines of ServiceServiceNotation.cpp that the other file calls ---
  // Rights of a service judged by its stored parent relation: a service
  // without parent asks GererServiceNotation, a sub-service
  // GererSousServiceNotation; "Droits insuffisants" otherwise.
  void VerifierDroitsService(uint32_t AService);
  // Module placement: the marking module of the service for the public (a
  // promotion, TD or option): the module of the public's promotion that
  // holds the service, else the one labelled like the service's subject as
  // personalised for the promotion (the parent's subject for a
  // sub-service), else a new module of the promotion with that label,
  // created through IServiceModuleNotation.Creer.
  uint32_t ModuleDePlacement(uint32_t AService, uint32_t APublic);
  // The service's entry in the module under that parent, created at the end
  // of the parent's entries when missing.
  void AjouterEntreeModule(uint32_t AService, uint32_t AModule, uint32_t AServicePere);

  // --- Routines of ServiceServiceNotationAttributs.cpp that the other file
  // calls ---
  // Removes a resource of the service as EnleverRessources does (without
  // its array result or transaction); AGarderDernierPublic false skips the
  // rule that keeps the last public of a service that has periods.
  void EnleverRessourceDuService(uint32_t AService, uint32_t ARessource, bool AGarderDernierPublic);
  // Removes a period of the service as EnleverPeriodesNotation does.
  void EnleverPeriodeDuService(uint32_t AService, uint32_t APeriode);
  // Moves the service into the module for the promotion as ModifierModule
  // does for one element (its checks included).
  void ModifierModuleDuService(uint32_t AService, uint32_t APromotion, uint32_t AModule);

 private:
  // --- Private routines of ServiceServiceNotation.cpp ----------------------
  // The generation for one course: each service created (and committed) is
  // appended to ACrees before the next is tried.
  void GenererPourCours(uint32_t ACours, TypeOptionGenerationServicesNotation AOptionsGeneration,
                        std::vector<uint32_t>& ACrees);
  // The deletion of one service: every refusal first (rights, assignments,
  // closed periods, default article), then, in one transaction, the
  // assignments of a sole sub-service handed back to its parent and the
  // deletion with what hangs on the service.
  void SupprimerService(uint32_t AService);

  // --- Private routines of ServiceServiceNotationAttributs.cpp -------------
  void VerifierDroit(TypeDroitServiceNotation ADroit);
  // The stored parent (0 for none) and the sub-services.
  uint32_t PereDe(uint32_t AService);
  std::vector<uint32_t> SousServicesDe(uint32_t AService);
  // The service or one of its sub-services has assignments.
  bool AvecDevoirs(uint32_t AService);
  std::string LibelleMatiereDuService(uint32_t AService);
  // Deletes the module through IServiceModuleNotation when it holds no
  // service any more and bears that label.
  void SupprimerModuleSiVideEtLibelle(uint32_t AModule, const std::string& ALibelle);
  // Reads the service, changes it, writes it back.
  template <class F>
  void EcrireService(uint32_t AService, F&& changer);
  // Every kind relation of the service and of its sub-services is the
  // default exactly for that kind.
  void DefinirGenreParDefaut(uint32_t AService, uint32_t AGenre);
  // A period given to the service (and the year, period 0) when missing: a
  // service without parent copies the coefficient of its lowest period, a
  // sub-service the negation of its parent's average by sub-subject.
  void AjouterPeriodeAuService(uint32_t AService, uint32_t APeriode);
  // An assignment of the service or of its sub-services counts in the period.
  bool AvecDevoirDansPeriode(uint32_t AService, uint32_t APeriode);
  // Sets the period active or not, skipped silently where a sub-service, a
  // closed period or an assignment forbids it (the rights are the caller's).
  void DefinirPeriodeActive(uint32_t AService, uint32_t APeriode, bool AActive);
  // The checks of every setting of a period: right, period open for the
  // service, default article, the period exists (0 allowed).
  void VerifierParametrePeriode(uint32_t AService, uint32_t APeriode);
  // Changes the service's relation with the period, when it exists.
  template <class F>
  void EcrireLienPeriode(uint32_t AService, uint32_t APeriode, F&& changer);
  void DefinirMoyenneParSousMatiere(uint32_t AService, uint32_t APeriode, bool AValeur);
  void ModifierCoefficientNote(uint32_t AService, uint32_t APeriode, uint16_t ACoefficient, bool ANoteHaute);
  // One of the services has a resource whose promotion is that one.
  bool CouvrePromotion(std::span<const uint32_t> AServices, uint32_t APromotion);
  // ModifierPere of one service.
  void ModifierPereDuService(uint32_t AService, uint32_t APere);
  // The periods a resource brings to a service, ascending (a grouping its
  // members' promotions', a TD or option its promotion's); AAjoutable says
  // whether it may join (every promotion concerned has a period; always a
  // teacher).
  std::vector<uint32_t> PeriodesApportees(uint32_t ARessource, bool& AAjoutable);
  // AjouterRessources of one pair, in the caller's transaction.
  void AjouterRessourceAuService(uint32_t AService, uint32_t ARessource);
  // The resource is the service's only public (its groupings, and the
  // promotions, TD and options none of them holds).
  bool EstDernierPublic(uint32_t AService, uint32_t ARessource);
};

}  // namespace kc
