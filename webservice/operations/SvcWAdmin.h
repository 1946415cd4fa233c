#pragma once
// TSvcWAdmin: the administration interface (service "KcSvcWAdmin"): the
// version, conversions between the SOAP scalar types and their parts, the
// flags of the iCalendar texts, the total time of weeks, the currency of
// hourly costs and the first day of the base.

#include "webservice/KcSvcW_Admin_soap.h"
#include "webservice/operations/InvocableBaseXi.h"

namespace kc {

class TSvcWAdmin : public IKcSvcWAdmin, public TSvcWInvokableBaseXi {
 public:
  std::string Version() override;
  TKcSvcWTableauSemaines SemaineEnTableauSemaines(TKcSvcWSemaine ASemaine) override;
  TKcSvcWTableauSemaines AjouterSemaineAuTableauSemaines(TKcSvcWSemaine ASemaine,
                                                         const TKcSvcWTableauSemaines& ATableau) override;
  TKcSvcWTableauSemaines EnleverSemaineAuTableauSemaines(TKcSvcWSemaine ASemaine,
                                                         const TKcSvcWTableauSemaines& ATableau) override;
  TKcSvcWTableauSemaines AnneeComplete() override;
  TKcSvcWDuree HeureMinuteEnKcSvcWDuree(uint8_t AHeure, uint8_t AMinute) override;
  // A duration that is not a number, negative, or of more than 255 hours is refused.
  void KcSvcWDureeEnHeureMinute(TKcSvcWDuree ADuree, uint8_t& AHeure, uint8_t& AMinute) override;
  TKcSvcWCouleur RGBEnKcSvcWCouleur(uint8_t R, uint8_t G, uint8_t B) override;
  void KcSvcWCouleurEnRGB(TKcSvcWCouleur ACouleur, uint8_t& R, uint8_t& G, uint8_t& B) override;
  TKcSvcWFormatTexteICAL FormatTexteICAL(bool AAvecLibelle, bool AAvecCode, bool AAvecLibelleLong) override;
  TKcSvcWFormatTexteICAL FormatTexteICALEnseignant(bool AAvecNom, bool AAvecNomMajuscule, bool AAvecPrenomComplet,
                                                   bool AAvecPrenomInitiale, bool AAvecCode,
                                                   bool AAvecCivilite) override;
  TKcSvcWDuree DureeTotale(const TKcSvcWTableauSemaines& ADomaine) override;
  TKcSvcWDevise DeviseCoutsHoraires() override;
  void ModifierDeviseCoutsHoraires(TKcSvcWDevise ADevise) override;
  TDateSoap DatePremierJourBase() override;
};

// Gives the SOAP run time the factory of every implemented class
// (TRegistreInvocablesSoap::DefinirFabrique).
void DefinirFabriquesSvcW();

}  // namespace kc
