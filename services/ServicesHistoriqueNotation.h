#pragma once
// The services of the marking history of past years: history calendars,
// history periods, history marking services and history averages. Each
// creates and deletes its records; none asks a right of the current user
// (they are called by the cascades of other services, which check theirs).
//
// - Creer: a record from the table's initial record with the values given;
//   its number is returned. No transaction of its own. Marks, coefficients
//   and ECTS counts are checked before anything is written ("Contexte
//   d'appel incorrect": hundredths above 99, a negative count).
// - Supprimer: one transaction around the call and a deletion array result
//   on the service's table; under OOT_AnnulerSiErreur the first failure
//   undoes the whole call. Per element:
//   - an average: deleted;
//   - a period (in its own transaction; nothing when it does not exist):
//     its relations with resources, marking modules and marking services,
//     its averages (IServiceMoyenneHistorique.Supprimer, OOT_AnnulerSiErreur),
//     the period, then its calendar when no period is left in it;
//   - a calendar (in its own transaction): its periods
//     (IServicePeriodeNotationHistorique.Supprimer, OOT_AnnulerSiErreur), so
//     the calendar goes with its last period; a calendar without period
//     stays;
//   - a marking service (in its own transaction): its relations with
//     marking modules and with periods, its averages (as for a period),
//     then the service.
//   The services called are taken from the root's list at the call.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Devoirs_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceCalendrierNotationHistorique : public TImplemente<TServiceKC, IServiceCalendrierNotationHistorique> {
 public:
  using TImplemente::TImplemente;

  void Creer(int32_t AAnnee, const std::string& ALibelle, uint32_t& ANumeroCree) override;
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosCalendriersNotationHistoriques,
                            TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServicePeriodeNotationHistorique : public TImplemente<TServiceKC, IServicePeriodeNotationHistorique> {
 public:
  using TImplemente::TImplemente;

  void Creer(int32_t AAnnee, const std::string& ALibelle, TDateTime ADateDebut,
             uint32_t ANumeroCalendrierNotationHistorique, uint32_t& ANumeroCree) override;
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosPeriodesNotationHistorique,
                            TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceServiceNotationHistorique : public TImplemente<TServiceKC, IServiceServiceNotationHistorique> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ALibelleMatiere, bool AFacultatif, uint16_t ACoefficient,
             uint16_t AMoyenneEliminatoireECTS, int32_t ANombrePointsECTS, uint16_t AMoyenneSeuilECTS,
             uint32_t& ANumeroCree) override;
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosServicesNotationHistoriques,
                            TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceMoyenneHistorique : public TImplemente<TServiceKC, IServiceMoyenneHistorique> {
 public:
  using TImplemente::TImplemente;

  // Creates nothing and answers 0 for a mark not given yet (PasEncoreNote)
  // and when the year, service, period and student relation already have an
  // average.
  void Creer(int32_t AAnnee, uint32_t ANumeroServiceNotationHistorique, uint32_t ANumeroPeriodeNotationHistorique,
             uint32_t ANumeroRelationHistoriqueRessourceEleve, uint16_t AMoyenne, uint32_t& ANumeroCree) override;
  Intf<IResultat> Supprimer(std::span<const uint32_t> ANumerosMoyennesHistoriques,
                            TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
