#include "modes/ModeServeur.h"

#include <cstdlib>
#include <filesystem>

#include "app/JournalEvenements.h"
#include "app/RelanceParSvcMaj.h"
#include "app/ServiceNTNorvel.h"
#include "app/TransfertFlux.h"
#include "app/langue/ChainesRessources.h"
#include "modes/BaseServiceWeb.h"
#include "modes/ChargementBaseServeur.h"
#include "modes/InstallationHebergee.h"
#include "modes/MachineEtatServiceWebModeServeur.h"
#include "modes/ParametresConnexionClientKC.h"
#include "modes/ParametresServiceWeb.h"
#include "modes/Recensement.h"
#include "app/parametres/PersistanceParametres.h"
#include "clientserver/orders/CommandesTransfertFlux.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/NotificationsReseau.h"
#include "clientserver/orders/Interlocuteurs.h"
#include "clientserver/orders/ServiceTransfertFlux.h"
#include "clientserver/session/GestionIdleClient.h"
#include "clientserver/session/GestionReponseLogin.h"
#include "clientserver/session/InitialisateurContexte.h"
#include "clientserver/session/MemorisationServeurPourMaj.h"
#include "clientserver/session/MessagesEvenementsReseau.h"
#include "clientserver/session/ModeExclusif.h"
#include "clientserver/session/ModulesClientsKC.h"
#include "clientserver/session/ParametresConnexionServiceNT.h"
#include "clientserver/session/RapportErreur.h"
#include "clientserver/session/RecuperateurConfiguration.h"
#include "clientserver/session/TraitementDiffere.h"
#include "clientserver/session/UtilisateurConnecte.h"
#include "core/base/Guid.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/rpc/ServiceInvocable.h"
#include "core/text/Format.h"
#include "modes/GestionSkinKC.h"
#include "output/impression/DefinitionImpression.h"
#include "ui/base/ApplicationGraphique.h"
#include "model/services/ServeurDonnees_idl.h"
#include "netbase/Commandes.h"
#include "tools/AdministrationADistance.h"
#include "netbase/GestionCacheNetBase.h"
#include "netbase/NetFormatter.h"
#include "netbase/UtilitairesTransfertBase.h"
#include "tools/ClientSvcMaj.h"
#include "tools/ClientSvcMajPropositions.h"
#include "tools/LancementADistance.h"
#include "tools/StockageConnexionServeurPourMaj.h"

namespace kc {

namespace {

// The texts of the mode.
constexpr const char* kParametresConnexionErrones_S =
    "Paramètres de connexion erronés : aucun serveur de données à joindre ; contexte d'exécution : %s.";
constexpr const char* kDejaLance = "Ce ServiceWeb KALEIDOCHRONE est déjà lancé sur ce poste.";
constexpr const char* kPlanningRefuse_S =
    "Planning refusé : '%s' n'est pas le GUID d'un planning publié ({XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}).";
constexpr const char* kDescriptionRaccourci_S = "Raccourci de Service Web KALEIDOCHRONE vers le planning \"%s\"";
constexpr const char* kNomRaccourci_S = "%s - KC Service Web";

using modes::Recenser;
using modes::Retirer;

using modes::Extension;

constexpr uint32_t kAttenteArretMs = 30000;

// The clear text of a stored login; empty when none was ever stored.
std::string EnClair(const TypeLoginChiffre& login) {
  try {
    return login.GetValeurEnClair();
  } catch (const Exception&) {
    return {};
  }
}
}  // namespace

std::string TApplicationServiceWebModeServeur::NomCommercial() { return rs::ModeLanceur_RS_NomCommercial(); }

std::string TApplicationServiceWebModeServeur::NomInstance(const TypeVersion& version, const std::string& contexte) {
  return Format("ServiceWeb KC %s %s", {std::to_string(version.VersionMajeure()), contexte});
}

bool TApplicationServiceWebModeServeur::EstNomDePlanning(const std::string& contexte) {
  return contexte.size() == 38 && TGUID::TryParse(contexte).has_value();
}

TModulesClients TApplicationServiceWebModeServeur::CreerModulesClients() {
  Intf<IGestionMessagesEvenementsReseau> afficheur = Extension<IGestionMessagesEvenementsReseau>();
  TModulesClients modules;
  modules.Licences = Intf<IGestionClientLicences>(static_cast<IGestionClientLicences*>(
      Nouveau<TModuleClientLicencesKC>(&GetMulticastEventsManager(), afficheur, GP_ServiceWeb)));
  modules.Donnees = Intf<IGestionClientDonnees>(static_cast<IGestionClientDonnees*>(
      Nouveau<TModuleClientDonneesKC>(&GetMulticastEventsManager(), afficheur, GP_ServiceWeb)));
  return modules;
}

// The users-base services the server calls on its data server: their
// proxies are made from these declarations. The network base's classes
// (commands, article serialisers, transfers) are read from the data server
// too.
void DeclarerServicesBaseUtilisateurs() {
  static const bool fait = [] {
    InitialiserUnitesNetBase();
    DeclarerInterfaceService<IServiceBasePubliee>();
    DeclarerInterfaceService<IServiceEtatServeurSecondaire>();
    DeclarerInterfaceService<IServiceServeurSecondaire>();
    DeclarerInterfaceService<IServiceServeurDonnees>();
    DeclarerInterfaceService<IServiceUtilisateur>();
    DeclarerInterfaceService<IServiceGroupeUtilisateurs>();
    DeclarerInterfaceService<IServiceAffectationUtilisateur>();
    DeclarerInterfaceService<IServiceInfosServeur>();
    return true;
  }();
  (void)fait;
}

void TApplicationServiceWebModeServeur::Initialize() {
  DeclarerServicesBaseUtilisateurs();
  TApplicationKCBase::Initialize();
  Intf<IDossierSpecial> dossiers = Extension<IDossierSpecial>();
  Intf<IGestionnaireInterlocuteurs> interlocuteurs = Extension<IGestionnaireInterlocuteurs>();
  Intf<IListePersistanceParametresApplicatif> persistances = Extension<IListePersistanceParametresApplicatif>();
  const std::string contexte = FContexte ? FContexte->GetNom() : std::string();
  const bool service = TSingletonServiceNTNorvel::EstLance();
  // Any other name would never match a planning of the data server: without
  // settings in its folder the server would search for it forever. Nothing
  // is made for it.
  if (!EstNomDePlanning(contexte)) {
    SetCodeDeSortie(kCodeSortiePlanningRefuse);
    throw Exception(Format(kPlanningRefuse_S, {contexte}));
  }

  // 1, 2: the list of network bases and the displayed base's instantiator.
  Intf<IListeNetBases> liste = CreerListeNetBasesServiceWeb(&GetMulticastEventsManager());
  InscrireListeNetBases(liste);
  InscrireInstanciateurGestionNetBaseAffichee(
      NouvelleInterface<IInstanciateurGestionNetBaseAffichee, TInstanciateurGestionNetBaseAfficheeServeurSecondaire>(
          nullptr, liste, dossiers, FInformation));
  // The settings persistence: the XML settings of the planning served, in
  // its context's folder. (The second one only serves the update client's
  // storage, which comes with it.)
  std::string dossierPlanning;
  dossiers->DossierDuContexte(FContexte.get(), dossierPlanning);
  auto persistance = NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
      (std::filesystem::path(dossierPlanning) / (Nom() + ".xcfg")).string(),
      NouvelleInterface<IRecuperateurConfiguration, TRecuperateurConfiguration>(FInformation, dossiers));
  persistances->AjouterPersistance(persistance);
  // 3, 4.
  Recenser(NouvelleInterface<IGestionParametresServiceWeb, TParametresServiceWeb>(persistance));
  Recenser(NouvelleInterface<IGestionMessagesEvenementsReseau, TAfficheurMessagesEvenementsReseau>(service));
  // 5: the skins, only in a process that shows windows (their fonts need
  // the application object): the server never creates it.
  if (ui::ApplicationGraphiqueCreee()) Recenser(CreerGestionSkinKC(&GetMulticastEventsManager()));
  // 6: the administration lock, also the connected user.
  auto verrou = Intf<TVerrouillageApplicationKC>(Nouveau<TVerrouillageApplicationKC>(persistance));
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IVerrouillageAdministrationAuthentification::IID, IUtilisateurConnecte::IID},
      Intf<IInterface>(static_cast<IVerrouillageAdministrationAuthentification*>(verrou.get())));
  // 7, 8: the client modules.
  FModules = CreerModulesClients();
  Recenser(FModules.Licences);
  Recenser(FModules.Donnees);
  // 9: the users base, loaded at once.
  auto gestionBase = NouvelleInterface<IGestionBaseUtilisateurs, TGestionBaseUtilisateurs>(
      NouvelleInterface<IInstanciateurBaseUTI, TInstanciateurBaseUTIKCClient>(2), "", std::function<std::string()>(),
      &GetMulticastEventsManager());
  InscrireGestionBaseUtilisateurs(gestionBase);
  gestionBase->CreerBase();
  // 10: the service parameters of the planning, then the service support.
  Intf<IParametresServicesNT> parametresService =
      CreerParametresServiceNT(FInformation, Extension<IGestionNetBaseUtilisateurs>(), contexte);
  Recenser(parametresService);
  TSingletonServiceNTNorvel::Demarrer(parametresService->Identifiant(), kAttenteArretMs);
  // 11 to 13: the login manager, the service connection's stored
  // credentials, the connected-user manager (made first: the login manager
  // works with it).
  auto utilisateur = NouvelleInterface<IGestionUtilisateurConnecte, TGestionUtilisateurConnecte>(gestionBase);
  TNvClient* clientControleur = FModules.Licences ? FModules.Licences->GetClient() : nullptr;
  TNvClient* clientDonnees = FModules.Donnees ? FModules.Donnees->GetClient() : nullptr;
  auto login = Intf<IGestionnaireLoginClient>(static_cast<IGestionnaireLoginClient*>(Nouveau<TGestionnaireLoginClientsKC>(
      NouvelleInterface<IServiceLoginNorvel, TServiceLoginNorvel>(interlocuteurs), clientControleur, clientDonnees,
      utilisateur)));
  Recenser(login);
  std::vector<TGestionnaireInvocateursMultiples*> evenementsClients;
  for (TNvClient* client : {clientControleur, static_cast<TNvClient*>(clientDonnees)})
    if (client && client->GetGestionnaireInvocateurs()) evenementsClients.push_back(client->GetGestionnaireInvocateurs());
  Recenser(NouvelleInterface<IParametresConnexionServiceNTClient, TParametresConnexionServiceNTClient>(
      persistance, uint8_t{0}, evenementsClients, login, service));
  Recenser(utilisateur);
  // 14: the print definitions, under both of their interfaces.
  auto definitions = Intf<TDefinitionImpressionKC>(Nouveau<TDefinitionImpressionKC>());
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IDefinitionImpression::IID, IDefinitionImpressionKC::IID},
      Intf<IInterface>(static_cast<IDefinitionImpressionKC*>(definitions.get())));
  // 15, 16: the state machine and what it tells the windows.
  auto informations = NouvelleInterface<IInformationsMachineAEtats, TInformationsMachineAEtats>();
  Recenser(informations);
  auto* machine = Nouveau<TImplMachineEtatServiceWebModeServeur>(
      FModules.Donnees, FModules.Licences, Intf<IVerrouillageAdministrationAuthentification>(verrou.get()), login,
      informations, Intf<IUtilisateurConnecte>(verrou.get()));
  Intf<IMachineEtatClients> machineIntf(static_cast<IMachineEtatClients*>(machine));
  RelierChargementBase(*machine, informations);
  machine->SetSourceParametresReseau([]() -> TParametresReseauClientKc* {
    Intf<IGestionParametresConnexionClientKC> p = Extension<IGestionParametresConnexionClientKC>();
    return p ? p->ParametresCourants() : nullptr;
  });
  Recenser(machineIntf);
  // 17, 18: the data server remembered for the update service, in the
  // second settings persistence (the application's, versioned level).
  FPersistanceMaj = NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
      *dossiers, Intf<IRecuperateurConfiguration>(), "config.xcfg", NDS_AppliVersionnee);
  persistances->AjouterPersistance(FPersistanceMaj);
  auto stockageMaj = Intf<IStockageConnexionServeurPourMaj>(static_cast<IStockageConnexionServeurPourMaj*>(
      Nouveau<TStockageConnexionServeurPourMaj>(FPersistanceMaj)));
  Recenser(stockageMaj);
  Recenser(NouvelleInterface<IGestionMemorisationServeurPourMaj, TGestionMemorisationServeurPourMaj>(
      FModules.Donnees, stockageMaj, login->GetGestionnaireEvenements()));
  // 19: the connection settings, read and applied to the data client.
  auto connexion = Intf<IGestionParametresConnexionClientKC>(static_cast<IGestionParametresConnexionClientKC*>(
      Nouveau<TGestionParametresConnexionClientKC>(uint8_t{1}, FModules.Licences, FModules.Donnees, persistance,
                                                   Extension<IGestionMessagesEvenementsReseau>(), "Service web")));
  Recenser(connexion);
  // 20: the planning's context.
  Recenser(NouvelleInterface<IInitialisateurContexte, TInitialisateurContexteClients>(
      uint8_t{2}, dossiers, &connexion->ParametresReseau(), informations));
  // 21, 22 (stream transfers) are the common layer's, registered by its
  // Initialize. 23: the cache of downloaded bases, this mode's alone.
  Recenser(NouvelleInterface<IGestionCacheNetBase, TGestionCacheNetBase>(dossiers, &ListeNetFormatterClassKC(), nullptr));
  // The stream-transfer commands and stream descriptions are read from the
  // network: their meta-information must be there.
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeDemanderInfosFlux>();
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeDemanderFlux>();
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeEnvoyerInfosFlux>();
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeEnvoyerFlux>();
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeSignalerTransfertFluxTermine>();
  TObjetSerialisable::GarantirMetaInfoClasse<TInfosProductionFluxNetBase>();
  TObjetSerialisable::GarantirMetaInfoClasse<TInfosExploitationFluxNetBase>();
  TObjetSerialisable::GarantirMetaInfoClasse<TInfosFluxNetBaseProduit>();
  TObjetSerialisable::GarantirMetaInfoClasse<TInfosFluxParametresUtilisateur>();
  Recenser(NouvelleInterface<IGestionTraitementDiffere, TGestionTraitementDiffere>());
  // 25: the update-service client (it connects now and retries every 30 s;
  // no windows: never interactive). A program run from a remote drive is
  // not updated in place.
  DefinirTestLanceSurDisqueDistant([] { return TSingletonLancementADistance::EstLanceSurDisqueDistant(); });
  try {
    auto* clientMaj = Nouveau<TClientBasNiveauSvcMajGraphiqueAvecBase>(
        FInformation, !TSingletonServiceNTNorvel::EstLance(), ParametresParDefautClientSvcMajServeur(),
        FPersistanceMaj);
    Intf<IClientBasNiveauSvcMaj> basNiveau(static_cast<IClientBasNiveauSvcMaj*>(clientMaj));
    Recenser(basNiveau);
    // The update prompts: a silent question accepted without asking under
    // the service manager, else asked with a countdown (unseen: No).
    EnregistrerClientSvcMaj(
        NouvelleInterface<IClientSvcMaj, TClientSvcMajGraphiqueSecondaire>(basNiveau, TSingletonServiceNTNorvel::EstLance(), true));
  } catch (const EConvertError& e) {
    // Unreadable update preferences: the server runs without the update client.
    if (Intf<IJournauxEvenements> journaux = Extension<IJournauxEvenements>())
      journaux->Ecrire("Application", "Anomalie", kTitreClientSvcMaj, e.Message(), 1);
  }
  // Last, the network notifications.
  TObjetSerialisable::GarantirMetaInfoClasse<TNotificationsReseau>();
}

void TApplicationServiceWebModeServeur::LancerApplication() {
  TApplicationKCBase::LancerApplication();
  const std::string contexte = FContexte ? FContexte->GetNom() : std::string();
  Intf<IGestionnaireLoginClient> login = Extension<IGestionnaireLoginClient>();
  Intf<IMachineEtatClients> machine = Extension<IMachineEtatClients>();
  Intf<IInformationsMachineAEtats> informations = Extension<IInformationsMachineAEtats>();

  // One process per planning and major version on this machine.
  if (!AcquerirInstanceUnique(NomInstance(FInformation->GetVersion(), contexte), "", 1)) {
    // Not started: the exit code says so (the message only interactively).
    SetCodeDeSortie(kCodeSortieDejaLance);
    throw Exception(TSingletonServiceNTNorvel::EstLance() ? std::string() : kDejaLance);
  }

  TContexteReponseLogin reponse;
  reponse.ClientLicences = FModules.Licences;
  reponse.ClientDonnees = FModules.Donnees;
  reponse.UtilisateurConnecte = Extension<IUtilisateurConnecte>();
  reponse.GestionUtilisateurConnecte = Extension<IGestionUtilisateurConnecte>();
  reponse.Machine = machine;
  reponse.Informations = informations;
  Recenser(NouvelleInterface<IGestionReponseLogin, TGestionReponseLoginServiceWebKC>(login, reponse));

  // The windows, without a screen: the client window records what it is
  // asked, the main window owns the web service.
  FEcranClient = Intf<TEcranClientSansFenetre>(Nouveau<TEcranClientSansFenetre>());
  FFichePrincipale = NouvelleInterface<IFenetrePrincipaleServiceWeb, TFicheSvcWPrincipal>(FEcranClient);
  Recenser(FFichePrincipale);
  if (auto* m = dynamic_cast<TImplMachineEtatServiceWeb*>(machine.get()))
    m->SetFenetres(Intf<IFenetresMachineEtatServiceWeb>(FEcranClient.get()));

  // Exclusive mode: the reaction to another client's exclusive mode and the
  // client's state, registered under both of its interfaces.
  EnregistrerEtatModeExclusifClient(&GetMulticastEventsManager(), Extension<IGestionClientDonnees>(), login, machine);
  // A lock subscriber's exception reaches the event journals.
  EnregistrerJournalException();
  // An exception of the main loop may be reported (opt-in: the machine
  // setting, or the windows' question when they exist).
  Recenser(NouvelleInterface<IGestionRapportErreur, TGestionRapportErreurGraphique>(FInformation));
  if (TSingletonServiceNTNorvel::EstLance()) DemarrerAdministrationADistance();

  // The interlocutors: kind 1 over the data link, 2, 8 and 4 over both.
  if (Intf<IGestionnaireInterlocuteurs> gestionnaire = Extension<IGestionnaireInterlocuteurs>()) {
    TNvClient* donnees = FModules.Donnees ? FModules.Donnees->GetClient() : nullptr;
    TNvClient* controleur = FModules.Licences ? FModules.Licences->GetClient() : nullptr;
    auto communiquant = [](TNvClient* c) { return Intf<ICommuniquantReseau>(static_cast<ICommuniquantReseau*>(c)); };
    for (uint32_t genre : {1u, 2u, 8u, 4u}) {
      std::vector<Intf<ICommuniquantReseau>> liens;
      if (donnees) liens.push_back(communiquant(donnees));
      if (genre != 1 && controleur) liens.push_back(communiquant(controleur));
      Intf<IInterlocuteur> interlocuteur;
      CreerInterlocuteurServeur(genre, std::move(liens), interlocuteur, 0);
      gestionnaire->AjouterInterlocuteur({genre}, interlocuteur);
    }
  }

  Recenser(NouvelleInterface<IGestionIdleClient, TGestionIdleClient>(Intf<IInterface>(FFichePrincipale.get()), machine));

  // Unattended login: as a service, or restarted by the update service (a
  // mark honoured only as root or the services' account, forgotten anyway).
  const bool relance = PrendreRelanceParSvcMaj(Nom());
  if (TSingletonServiceNTNorvel::EstLance() || relance) {
    Intf<IParametresConnexionServiceNTClient> stockes = Extension<IParametresConnexionServiceNTClient>();
    if (stockes && informations) {
      const TypeLoginChiffre loginStocke = stockes->GetLogin();
      informations->SetLogin(loginStocke);
      informations->SetMotDePasse(stockes->GetMotDePasse());
      // The controller's credentials: the empty text, scrambled (a value
      // never set would not unscramble).
      TypeLoginChiffre loginVide;
      loginVide.SetValeurEnClair("");
      TypeMotDePasseChiffre motDePasseVide;
      motDePasseVide.SetValeurEnClair("");
      informations->SetLoginEtendu(loginVide);
      informations->SetMotDePasseEtendu(motDePasseVide);
      informations->SetModeDeLogin(3);
      if (machine) machine->SetLoginAutomatique(!EnClair(loginStocke).empty());
    }
  }
  TSingletonServiceNTNorvel::SetStatutDemarre();
  LancerRecherche();
}

namespace {

// Tells the connected administration programs that the update service is
// stopping the server.
class TRelaisArretPourMaj : public TImplemente<TObjetInterfacable, IAbonneClientBasNiveauSvcMaj> {
 public:
  explicit TRelaisArretPourMaj(Intf<INotifieurCSMiseAJour> notifieur) : FNotifieur(std::move(notifieur)) {}
  void SurArretPourMaj() override {
    if (FNotifieur) FNotifieur->SurArretPourMiseAJour();
  }

 private:
  Intf<INotifieurCSMiseAJour> FNotifieur;
};

}  // namespace

void TApplicationServiceWebModeServeur::DemarrerAdministrationADistance() {
  Intf<IParametresServicesNT> service = Extension<IParametresServicesNT>();
  Intf<IDossierSpecial> dossiers = Extension<IDossierSpecial>();
  if (!service || !dossiers) return;
  TParametresAdministrationADistance p = ParametresAdministrationServiceWeb(FInformation, *service, *dossiers);
  p.Parametres = Extension<IPersistanceParametresApplicatif>();
  p.Journal = Extension<IJournauxEvenements>();
  p.Differes = Extension<IGestionTraitementDiffere>();
  auto* gestion = Nouveau<TGestionAdministrationADistance>(std::move(p));
  FAdministration = Intf<IInterface>(static_cast<IGestionAdministrationADistance*>(gestion));
  gestion->Demarrer(kAdminActiverTube | kAdminDeclarerDansListe | kAdminAnnoncer);
  if (Intf<IClientBasNiveauSvcMaj> clientMaj = Extension<IClientBasNiveauSvcMaj>()) {
    FRelaisArretMaj = NouvelleInterface<IAbonneClientBasNiveauSvcMaj, TRelaisArretPourMaj>(
        Intf<INotifieurCSMiseAJour>(static_cast<INotifieurCSMiseAJour*>(gestion)));
    clientMaj->Abonner(FRelaisArretMaj);
  }
}

void TApplicationServiceWebModeServeur::LancerRecherche() {
  Intf<IMachineEtatClients> machine = Extension<IMachineEtatClients>();
  if (!machine) return;
  Intf<IGestionParametresConnexionClientKC> p = Extension<IGestionParametresConnexionClientKC>();
  TParametresReseauClientKc* courants = p ? p->ParametresCourants() : nullptr;
  // Without a screen nobody can mend the settings later: the server ends at
  // once, naming its planning.
  if (!courants || !p->Verifier()) {
    SetCodeDeSortie(kCodeSortieParametresConnexion);
    throw Exception(Format(kParametresConnexionErrones_S, {FContexte ? FContexte->GetNom() : std::string()}));
  }
  courants->Synchroniser();
  machine->Demander(EHC_DeconnecteDuControleur);
}

void TApplicationServiceWebModeServeur::TerminerApplication() {
  TSingletonServiceNTNorvel::SetStatutArretEnCours(kAttenteArretMs);
  TypeContexteDesactivation contexte;
  contexte.Init(TypeEnsembleProtocoles{}, MDA_Silencieux, true);
  for (TNvClient* client : {FModules.Donnees ? static_cast<TNvClient*>(FModules.Donnees->GetClient()) : nullptr,
                            FModules.Licences ? FModules.Licences->GetClient() : nullptr}) {
    if (!client) continue;
    try {
      client->Desactiver(contexte, false);
    } catch (const std::exception&) {
      // The end always completes.
    }
  }
  FermerBaseAfficheeAvecConfirmation(true);
  if (Intf<IGestionBaseUtilisateurs> base = Extension<IGestionBaseUtilisateurs>()) base->LibererBase();
  if (Intf<IGestionnaireInterlocuteurs> i = Extension<IGestionnaireInterlocuteurs>()) i->ViderInterlocuteurs();
  if (Intf<IConsultationEtatModeExclusif> etat = ConsultationEtatModeExclusif()) etat->LibererAbonnes();
  if (FRelaisArretMaj) {
    if (Intf<IClientBasNiveauSvcMaj> clientMaj = Extension<IClientBasNiveauSvcMaj>()) clientMaj->Desabonner(FRelaisArretMaj);
    FRelaisArretMaj = nullptr;
  }
  if (auto* gestion = dynamic_cast<TGestionAdministrationADistance*>(FAdministration.get())) gestion->Terminer();
  FAdministration = nullptr;
  Retirer({IGestionIdleClient::IID});
  // The windows, the main window last (its web service stops with it).
  if (auto* m = dynamic_cast<TImplMachineEtatServiceWeb*>(Extension<IMachineEtatClients>().get())) m->SetFenetres(nullptr);
  FEcranClient = nullptr;
  Retirer({IFenetrePrincipaleServiceWeb::IID});
  FFichePrincipale = nullptr;
  if (Intf<IListeNetBases> liste = ListeNetBasesEnregistree()) liste->ViderListe();
  TApplicationKCBase::TerminerApplication();
}

void TApplicationServiceWebModeServeur::Finalize() {
  RetirerJournalException();
  Retirer({IGestionRapportErreur::IID});
  Retirer({IClientSvcMaj::IID, IClientSvcMajSecondaire::IID, IClientBasNiveauSvcMaj::IID});
  DefinirTestLanceSurDisqueDistant(nullptr);
  Retirer({IConsultationEtatModeExclusif::IID, IManipulationEtatModeExclusif::IID, IGestionTraitementDiffere::IID,
           IGestionCacheNetBase::IID, IGestionReponseLogin::IID, IGestionMemorisationServeurPourMaj::IID, IStockageConnexionServeurPourMaj::IID, IMachineEtatClients::IID, IInformationsMachineAEtats::IID,
           IGestionnaireTransfertFluxClient::IID, IServiceTransfertFlux::IID, IDefinitionImpressionKC::IID, IDefinitionImpression::IID,
           IGestionUtilisateurConnecte::IID,
           IGestionParametresConnexionClientKC::IID, IParametresConnexionServiceNTClient::IID,
           IGestionnaireLoginClient::IID});
  TSingletonServiceNTNorvel::ResetParametresServiceNT();
  Retirer({IParametresServicesNT::IID, IGestionBaseUtilisateurs::IID, IGestionNetBaseUtilisateurs::IID,
           IGestionParametresServiceWeb::IID, IInitialisateurContexte::IID, IGestionClientDonnees::IID});
  DesinscrireGestionBaseUtilisateurs();
  FModules.Donnees = nullptr;
  Retirer({IGestionClientLicences::IID});
  FModules.Licences = nullptr;
  Retirer({IVerrouillageAdministrationAuthentification::IID, IUtilisateurConnecte::IID,
           IGestionMessagesEvenementsReseau::IID, ui::IGestionSkin::IID, IPersistanceParametresApplicatif::IID});
  DesinscrireInstanciateurGestionNetBaseAffichee();
  DesinscrireListeNetBases();
  TApplicationKCBase::Finalize();
}

int32_t TApplicationServiceWebModeServeur::CreerRaccourciServeurSecondaire(int32_t numero) {
  if (!Extension<IGestionParametresConnexionClientKC>()) return kRaccourciEchec;
  Intf<IGestionBaseUtilisateurs> gestion = Extension<IGestionBaseUtilisateurs>();
  TBaseXiUTI* base = gestion ? gestion->GetBaseXiUTI() : nullptr;
  TypeServeurSecondaire planning;
  if (!base || numero <= 0 || !base->XiServeurSecondaire()->LireArticle(static_cast<uint32_t>(numero), planning))
    return kRaccourciEchec;
  return CreerRaccourciBureau(Format(kNomRaccourci_S, {planning.NomPublie}),
                              Format(kDescriptionRaccourci_S, {planning.NomPublie}),
                              Format("-Serveur %s", {planning.GUID}));
}

void TApplicationServiceWebModeServeur::TypeUtilisateursInfosDynamiques(uint8_t& typeUtilisateurs, std::string& login) {
  TApplicationKCBase::TypeUtilisateursInfosDynamiques(typeUtilisateurs, login);
  if (typeUtilisateurs != 0) return;
  Intf<IUtilisateurConnecte> utilisateur = Extension<IUtilisateurConnecte>();
  if (!utilisateur || utilisateur->GetNumeroUtilisateur() == 0) return;
  TypeLoginChiffre chiffre;
  utilisateur->GetLogin(chiffre);
  typeUtilisateurs = 1;
  login = chiffre.GetValeurHexa();
}

}  // namespace kc
