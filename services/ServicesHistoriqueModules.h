#pragma once
// The services of the history of past years' marking modules, resources
// (promotions) and their relations: history modules, history resources, and
// the relations resource-student, resource-period, period-module,
// period-service and service-module. None asks a right of the current user
// (the period and marking services call them in their cascades, under
// their own rights). A resource or student number goes with its kind
// (TypeGenreTableHistorique: a current or a history record).
//
// - Creer: a record from the table's initial record with the values given
//   (checked first: a kind, mark, coefficient, rounding or ECTS count out of
//   range is "Modification impossible"); its number is returned. A
//   period-service relation takes the calendar of its period; a
//   service-module relation goes last in its module (Ordre = the module's
//   relations before it).
// - ModifierRessource: the record must be modifiable; its resource and kind
//   are replaced.
// - Supprimer of an array: under OOT_AnnulerSiErreur the whole call runs in
//   one transaction, otherwise without one; a deletion array result on the
//   service's table. Per element:
//   - a relation resource-period, period-module, period-service or
//     service-module: deleted (an absent one fails);
//   - a module (its own transaction; nothing when absent): its service
//     relations, each service left in no module deleted through
//     IServiceServiceNotationHistorique; its period relations; the module;
//   - a resource-student relation (its own transaction; nothing when
//     absent): its averages (IServiceMoyenneHistorique); the resource's
//     period relations of the relation's year, each period left without
//     resource deleted (IServicePeriodeNotationHistorique); the relation;
//     a history resource left without student deleted
//     (IServiceRessourceHistorique); a history student left without
//     relation deleted (IServiceEleveHistorique).
//   The cascades call with OOT_AnnulerSiErreur: a failure undoes the whole
//   element.
// - TServiceRessourceHistorique::Supprimer, in a transaction: its student
//   relations with their averages, its period relations (a period left
//   without resource deleted), its modules, then the resource.
// - SupprimerAnneeDeRessource, in a transaction: the resource's modules of
//   the year (OOT_ContinuerSiErreur), then its student relations of the
//   year (OOT_AnnulerSiErreur: a failure raises and undoes both); True.
// The services called are taken from the root's list at the call.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/ModuleNotation_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceModuleNotationHistorique : public TImplemente<TServiceKC, IServiceModuleNotationHistorique> {
 public:
  using TImplemente::TImplemente;

  void Creer(int32_t AAnnee, const std::string& ALibelle, uint32_t ANumeroRessource,
             TypeGenreTableHistorique AGenreRessourceHistorique, uint16_t ACoefficient, uint32_t AOrdre,
             int32_t ANombrePointsECTS, uint16_t AMoyenneSeuilECTS, uint32_t& ANumeroCree) override;
  void ModifierRessource(uint32_t ANumeroModuleNotationHistorique, uint32_t ANumeroRessource,
                         TypeGenreTableHistorique AGenreRessourceHistorique) override;
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosModulesNotationHistoriques,
                            TypeOptionOperationTableau AOption) override;
  bool SupprimerAnneeDeRessource(int32_t AAnneeHistorique, uint32_t ANumeroRessource,
                                 TypeGenreTableHistorique AGenreRessourceHistorique) override;

 protected:
  void DeclarerService() override;
};

class TServiceRessourceHistorique : public TImplemente<TServiceKC, IServiceRessourceHistorique> {
 public:
  using TImplemente::TImplemente;

  void Creer(TypeGenreRessource AGenre, const std::string& ANom, const std::string& APrenom, const std::string& ACode,
             bool AECTSAttributionParModule, bool AECTSAvecRattrapage, uint16_t AECTSNoteSeuilRattrapage,
             uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumeroRessourceHistorique) override;

 protected:
  void DeclarerService() override;
};

class TServiceRelationHistoriqueRessourceEleve
    : public TImplemente<TServiceKC, IServiceRelationHistoriqueRessourceEleve> {
 public:
  using TImplemente::TImplemente;

  void Creer(int32_t AAnnee, uint32_t ANumeroRessource, TypeGenreTableHistorique AGenreRessourceHistorique,
             uint32_t ANumeroEleve, TypeGenreTableHistorique AGenreEleveHistorique, uint32_t& ANumeroCree) override;
  void ModifierRessource(uint32_t ANumeroRelationHistoriqueRessourceEleve, uint32_t ANumeroRessource,
                         TypeGenreTableHistorique AGenreRessourceHistorique) override;
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosRelationsHistoriquesRessourceEleve,
                            TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceRelationHistoriqueRessourcePeriodeNotation
    : public TImplemente<TServiceKC, IServiceRelationHistoriqueRessourcePeriodeNotation> {
 public:
  using TImplemente::TImplemente;

  void Creer(uint32_t ANumeroRessource, TypeGenreTableHistorique AGenreRessourceHistorique,
             uint32_t ANumeroPeriodeNotationHistorique, uint16_t ACoefficient, TypeArrondi AArrondi,
             uint32_t& ANumeroCree) override;
  void ModifierRessource(uint32_t ANumeroRelationHistoriqueRessourcePeriodeNotation, uint32_t ANumeroRessource,
                         TypeGenreTableHistorique AGenreRessourceHistorique) override;
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosRelationsHistoriquesRessourcePeriodeNotation,
                            TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceRelationHistoriquePeriodeNotationModuleNotation
    : public TImplemente<TServiceKC, IServiceRelationHistoriquePeriodeNotationModuleNotation> {
 public:
  using TImplemente::TImplemente;

  void Creer(int32_t AAnnee, uint32_t ANumeroModuleNotation, uint32_t ANumeroPeriodeNotation, TypeArrondi AArrondiEleve,
             TypeArrondi AArrondiGeneral, uint32_t& ANumeroCree) override;
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosHistoriquesPeriodeNotationModuleNotation,
                            TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceRelationHistoriquePeriodeNotationServiceNotation
    : public TImplemente<TServiceKC, IServiceRelationHistoriquePeriodeNotationServiceNotation> {
 public:
  using TImplemente::TImplemente;

  void Creer(uint32_t ANumeroServiceNotation, uint32_t ANumeroPeriodeNotation, uint32_t& ANumeroCree) override;
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosHistoriquesPeriodeNotationServiceNotation,
                            TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceRelationHistoriqueServiceNotationModuleNotation
    : public TImplemente<TServiceKC, IServiceRelationHistoriqueServiceNotationModuleNotation> {
 public:
  using TImplemente::TImplemente;

  void Creer(uint32_t ANumeroServiceNotationHistorique, uint32_t ANumeroModuleNotationHistorique,
             uint32_t& ANumeroCree) override;
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosRelationsHistoriquesServiceNotationModuleNotation,
                            TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
