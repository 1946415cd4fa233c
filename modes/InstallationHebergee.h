#pragma once
// The hosted-installation mode ("INSTALLATION_HB"): run by an administrator
// (root or the local channels' administration group), it stores the web
// service's administration port and marks it administrable, optionally
// records the server for remote administration, then installs (and
// optionally starts) or removes the server's systemd unit, and ends.

#include <cstdint>
#include <string>

#include "app/Application.h"
#include "app/ParametresServiceNT.h"
#include "modes/ParamInstallationHebergee.h"
#include "tools/AdministrationADistance.h"

namespace kc {

// FActions' bits.
inline constexpr uint32_t kActionDemarrerService = 1;
inline constexpr uint32_t kActionAdministrationADistance = 2;

// The remote-administration parameters of the web service's server, shared
// by the server mode and the hosted installation.
TParametresAdministrationADistance ParametresAdministrationServiceWeb(const Intf<IInformationApplication>& information,
                                                                      IParametresServicesNT& service,
                                                                      IDossierSpecial& dossiers);

class TApplicationInstallationHebergee : public TApplicationNorvelVcl {
 public:
  // EX_NOPERM: a process exit status cannot carry a larger refusal code.
  static constexpr int kCodeSortieNonAdministrateur = 77;

  // Raises "Paramètre incorrect" (or "Chaîne de caractères tronquée") for a
  // parameter text that does not decode; an empty text gives the defaults.
  TApplicationInstallationHebergee(const std::string& param, uint32_t actions, std::string idComposant,
                                   const Intf<IContexteExecution>& contexte,
                                   Intf<IParametresServicesNT> parametresServicesNT,
                                   const Intf<IInformationApplication>& information);

  void Initialize() override;
  void LancerApplication() override;
  void Finalize() override;

  const TypeParamInstallationHebergee& Param() const { return FParam; }
  uint32_t Actions() const { return FActions; }
  const std::string& IdComposant() const { return FIDComposant; }
  // The application settings file (once initialised).
  const Intf<IPersistanceParametresApplicatif>& Persistance() const { return FPersistance; }

 private:
  Intf<IParametresServicesNT> FParametresServicesNT;
  uint32_t FActions;
  std::string FIDComposant;
  TypeParamInstallationHebergee FParam;
  Intf<IPersistanceParametresApplicatif> FPersistance;
};

}  // namespace kc
