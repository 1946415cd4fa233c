#include "modes/ProgrammeServiceWeb.h"

#include "app/LigneDeCommande.h"
#include "app/OptionsApplication.h"
#include "app/langue/ChainesRessources.h"
#include "core/settings/OptionsWrapper.h"
#include "modes/InstallationHebergee.h"
#include "modes/ModeLanceur.h"
#include "modes/ModeServeur.h"
#include "modes/ParamInstallationHebergee.h"
#include "platform/Environnement.h"
#include "tools/ApplicationClientPourMaJ.h"
#include "tools/ConfigAdminWindows.h"

namespace kc {

TApplicationNorvel& ProgrammeServiceWeb() {
  const std::vector<std::string>& bruts = TLigneDeCommande::ParametresBruts();
  auto brut = [&](size_t i) { return i < bruts.size() ? bruts[i] : std::string(); };
  Intf<IInformationApplication> information = CreerInformationApplication();
  std::unique_ptr<TApplicationNorvel> application;

  if (brut(1) == "CONFIG_ADMIN_WINDOWS") {
    // The tool gets its own application information and the encoded
    // parameters of raw parameter 2; no execution context.
    Intf<IInformationApplication> informationOutil = CreerInformationApplication();
    application = std::make_unique<TApplicationConfigAdminWindows>(informationOutil, brut(2));
  } else if (brut(1) == "INSTALLATION_HB") {
    try {
      TypeParamInstallationHebergee param = DecoderParamInstallationHebergee(brut(2));
      const TypeConfigInstallationServiceNT& config = param.ConfigInstallationServiceNT;
      if (config.Action != GAIH_Aucune && config.GUID.empty()) throw Exception("appel incorrect");
      // The service parameters of the planning named by the GUID (no users
      // base); no action bits: install or remove only.
      Intf<IParametresServicesNT> service = CreerParametresServiceNT(information, nullptr, config.GUID);
      Intf<IContexteExecution> contexte = CreerContexteExecution(config.GUID);
      application = std::make_unique<TApplicationInstallationHebergee>(brut(2), 0u, "ADMINSERVICEWEB", contexte,
                                                                       service, information);
    } catch (const std::exception& e) {
      // The text is refused first, as the mode would refuse it for anyone;
      // a user who may not run the mode at all gets the status of that
      // refusal whatever the text, so that a script knows rights are missing.
      if (platform::EstAdministrateur()) throw;
      throw EFinProgramme({e.what(), rs::InstallationHebergee_RS_AdministrateurRequis()},
                          TApplicationInstallationHebergee::kCodeSortieNonAdministrateur);
    }
  } else if (TLigneDeCommande::ParametrePresent("maj") || TLigneDeCommande::ParametrePresent("testmaj")) {
    Intf<IContexteExecution> contexte = CreerContexteExecution("");
    application = std::make_unique<TApplicationClientPourMaJ>(information, contexte, GP_ServiceWeb,
                                                              kProduitsCompatiblesClientPourMaj, "KALEIDOCHRONE", PNV_KC);
  } else if (bruts.size() > 1) {
    std::string serveur;
    TLigneDeCommande::ValeurParam("Serveur", serveur);
    Intf<IContexteExecution> contexte = CreerContexteExecution(serveur);
    application = std::make_unique<TApplicationServiceWebModeServeur>(information, contexte);
  } else {
    application = std::make_unique<TApplicationServiceWebModeLanceur>(information, nullptr);
  }
  TInstanceApplicationNorvel::SetInstance(application);
  return TInstanceApplicationNorvel::GetInstance();
}

void ChargerOptionsProgramme() {
  InstallerLiaisonOptions();
  ChargerOptionsLibrairies();
  InitialiserOptionsDebug();
}

}  // namespace kc
