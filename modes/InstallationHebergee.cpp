/*
 * Carries out a one-shot job: Initialize opens the settings file and publishes the objects that
 * work on it in the process-wide extension dictionary, LancerApplication applies the decoded
 * parameter, and Finalize withdraws those objects. The settings, the remote-administration record
 * and the service action are handled in that order, each under its own condition. The service
 * parameters may be null, in which case the last two are skipped.
 */
#include "modes/InstallationHebergee.h"

#include <filesystem>
#include <system_error>

#include "app/ServiceControlManager.h"
#include "app/langue/ChainesRessources.h"
#include "app/parametres/PersistanceParametres.h"
#include "core/object/DictionnaireExtensions.h"
#include "modes/ParametresServiceWeb.h"
#include "platform/Environnement.h"

namespace kc {

// Leaves Parametres for the caller to fill, as LancerApplication does with its own settings file
// before handing the structure over.
TParametresAdministrationADistance ParametresAdministrationServiceWeb(const Intf<IInformationApplication>& information,
                                                                      IParametresServicesNT& service,
                                                                      IDossierSpecial& dossiers) {
  TParametresAdministrationADistance p;
  p.NomProduit = information->GetNomProduit();
  p.CodeComposant = "SERVICEWEB";
  p.IdentifiantComposant = "serviceweb";
  p.CodeDistribution = information->GetCodePays();
  p.Version = TypeVersion(information->GetVersion(), 4);
  p.IdentifiantService = service.Identifiant();
  p.DescriptionService = service.Description();
  std::error_code ec;
  // The link names the running binary. With the error_code overload a failed read gives an empty
  // path instead of an exception, so CheminExecutable is then empty.
  p.CheminExecutable = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  dossiers.CheminDossier(0, NDS_Application, kOptionCreerDossier, "", p.DossierListe);
  return p;
}

// The parameter text is decoded during construction, so a text that does not decode raises before
// any setting or service has been touched.
TApplicationInstallationHebergee::TApplicationInstallationHebergee(const std::string& param, uint32_t actions,
                                                                   std::string idComposant,
                                                                   const Intf<IContexteExecution>& contexte,
                                                                   Intf<IParametresServicesNT> parametresServicesNT,
                                                                   const Intf<IInformationApplication>& information)
    : TApplicationNorvelVcl(information, contexte),
      FParametresServicesNT(std::move(parametresServicesNT)),
      FActions(actions),
      FIDComposant(std::move(idComposant)),
      FParam(DecoderParamInstallationHebergee(param)) {}

void TApplicationInstallationHebergee::Initialize() {
  TApplicationNorvelVcl::Initialize();
  if (FParametresServicesNT)
    TSingletonDictionnaireExtensions::AjouterExtension(IParametresServicesNT::IID,
                                                       Intf<IInterface>(FParametresServicesNT.get()));
  // The settings file of the planning's server: the one its server mode
  // reads, in the folder of the execution context.
  Intf<IDossierSpecial> dossiers = TSingletonDictionnaireExtensions::Get<IDossierSpecial>();
  // Filled by the next call; the file name is then Nom() followed by ".xcfg" inside that folder.
  std::string dossier;
  dossiers->DossierDuContexte(FContexte.get(), dossier);
  FPersistance = NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
      (std::filesystem::path(dossier) / (Nom() + ".xcfg")).string(), Intf<IRecuperateurConfiguration>());
  TSingletonDictionnaireExtensions::AjouterExtension(IPersistanceParametresApplicatif::IID,
                                                     Intf<IInterface>(FPersistance.get()));
  TSingletonDictionnaireExtensions::Get<IListePersistanceParametresApplicatif>()->AjouterPersistance(FPersistance);
  // Built on the same FPersistance, which must therefore exist by now. No field keeps this object:
  // LancerApplication fetches it back from the dictionary by its interface.
  auto admin = NouvelleInterface<IGestionParametresServiceWebAdmin, TParametresServiceWebAdmin>(FPersistance);
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionParametresServiceWebAdmin::IID,
                                                     Intf<IInterface>(admin.get()));
}

void TApplicationInstallationHebergee::LancerApplication() {
  // Checked before anything is written. The exit code is set ahead of the throw because the throw
  // leaves the method, without reaching Terminer.
  if (!platform::EstAdministrateur()) {
    SetCodeDeSortie(kCodeSortieNonAdministrateur);
    throw Exception(rs::InstallationHebergee_RS_AdministrateurRequis());
  }
  const TypeConfigAdministrationDistance& distance = FParam.ConfigAdministrationDistance;
  // An empty port leaves both settings as they were: the administrable mark is set only together
  // with a port.
  if (!distance.PortEcoute.empty()) {
    Intf<IGestionParametresServiceWebAdmin> admin = TSingletonDictionnaireExtensions::Get<IGestionParametresServiceWebAdmin>();
    admin->SetPortTcp(distance.PortEcoute);
    admin->SetAdministrable(true);
  }
  // FActions is a bit mask: 3 records the server and allows the service to be started, 2 only
  // records it, 1 only allows the start.
  if ((FActions & kActionAdministrationADistance) && FParametresServicesNT) {
    // No journal, no notification sources, no update client: the server is
    // declared in the machine's list and its entries take this version.
    TParametresAdministrationADistance p = ParametresAdministrationServiceWeb(
        FInformation, *FParametresServicesNT, *TSingletonDictionnaireExtensions::Get<IDossierSpecial>());
    p.Parametres = FPersistance;
    auto* gestion = Nouveau<TGestionAdministrationADistance>(std::move(p));
    // Holds the object until the end of the block, while the raw pointer gives access to the
    // class's own methods.
    Intf<IGestionAdministrationADistance> garde(static_cast<IGestionAdministrationADistance*>(gestion));
    gestion->Demarrer(kAdminDeclarerDansListe);
    gestion->MettreAJourVersionInstallation();
    gestion->Terminer();
  }
  if (FParametresServicesNT) {
    IParametresServicesNT& s = *FParametresServicesNT;
    const std::string ident = s.Identifiant();
    // Failures of the service manager are not reported by this mode.
    const auto demarrer = [&] {
      uint32_t etat = kEtatServiceDemarre, code = 0;
      TServiceControlManager::ChangerEtatServiceNT(ident, etat, code);
    };
    switch (FParam.ConfigInstallationServiceNT.Action) {
      case GAIH_Installation:
        // A service already present is not installed again, only started if asked. A new one is
        // started only when its installation succeeded and the start bit is set.
        if (TServiceControlManager::ServiceNTEstInstalle(ident)) {
          if (FActions & kActionDemarrerService) demarrer();
        } else if (TServiceControlManager::InstallerServiceNT(ident, s.Titre(), s.Description(), s.Executable(),
                                                              s.LigneDeCommande(), s.Groupe(), s.Dependances()) &&
                   (FActions & kActionDemarrerService)) {
          demarrer();
        }
        break;
      case GAIH_Desinstallation:
        // The start bit plays no part in a removal, and the result is not looked at.
        TServiceControlManager::DesinstallerServiceNT(ident);
        break;
      case GAIH_Aucune:
        break;
    }
  }
  // Reached with or without service parameters, and whatever the service manager answered, so the
  // mode ends once its single pass is done.
  Terminer();
}

void TApplicationInstallationHebergee::Finalize() {
  FParametresServicesNT = nullptr;
  // The administration object goes before the settings file it was built on. IParametresServicesNT
  // is withdrawn even if Initialize had none to add.
  for (const TGUID& iid : {IGestionParametresServiceWebAdmin::IID, IPersistanceParametresApplicatif::IID,
                           IParametresServicesNT::IID})
    TSingletonDictionnaireExtensions::SupprimerExtension(iid);
  FPersistance = nullptr;
  // The base class comes last, mirroring Initialize, where it came first.
  TApplicationNorvelVcl::Finalize();
}

}  // namespace kc
