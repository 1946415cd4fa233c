/*
 * Runs the program's windowed launcher and makes the service parameters of a published planning.
 * Initialize builds a chain of objects, the later ones made from the earlier, and registers them
 * in the extension dictionary; LancerApplication adds the login-reply handler and opens the
 * window. Between start and end, the state machine answers client states with the next request and
 * a choice of windows. TerminerApplication stops the client links while everything is still
 * registered, and Finalize then removes the registrations, dependents first. FModules, FEcran and
 * FApplicationGraphique carry from one phase to the next what has to be undone.
 */
#include "modes/ModeLanceur.h"

#include <cstdlib>

#include "app/RelanceParSvcMaj.h"
#include "app/langue/ChainesRessources.h"
#include "modes/GestionSkinKC.h"
#include "modes/Recensement.h"
#include "app/parametres/PersistanceParametres.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/session/GestionIdleClient.h"
#include "clientserver/session/GestionReponseLogin.h"
#include "clientserver/session/InitialisateurContexte.h"
#include "clientserver/session/MessagesEvenementsReseau.h"
#include "clientserver/session/ParametresConnexionServiceNT.h"
#include "clientserver/session/RecuperateurConfiguration.h"
#include "clientserver/session/TraitementDiffere.h"
#include "clientserver/session/UtilisateurConnecte.h"
#include "core/object/DictionnaireExtensions.h"
#include "platform/Chemins.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/controls/Curseurs.h"
#include "ui/windows/EcranClientModeLanceur.h"

namespace kc {

// --- service parameters of a published planning ------------------------------

TParametresServicesNTServeurSecondaire::TParametresServicesNTServeurSecondaire(
    const Intf<IInformationApplication>& application, Intf<IGestionNetBaseUtilisateurs> baseUtilisateurs,
    const std::string& planning, std::string executable)
    : TParametresServicesNTMultiServeur(application, planning, kPrefixeServiceServiceWeb, kPrefixeTitreServiceWeb,
                                        rs::ModeLanceur_RS_DescriptionService(), "", std::move(executable),
                                        {"HTTP"}),
      FBaseUtilisateurs(std::move(baseUtilisateurs)) {}

// The planning's GUID is resolved in two steps: it gives the secondary server's record, whose
// NumeroServeurDonnees gives the data server's record. With a system name "SRV1" and a published
// name "Atelier" the label is "SRV1 - Atelier"; with an empty published name it is "SRV1".
std::string TParametresServicesNTServeurSecondaire::LibelleServeur() {
  if (!FBaseUtilisateurs) return FNomServeur;
  if (FNomServeur.empty()) return rs::ModeLanceur_RS_PlanningEnCoursDeDev();
  Intf<IGestionBaseUtilisateurs> gestion;
  // A null at any step here (interface not supported, no base, no table) raises nothing yet: it
  // runs down to the single test below, which throws.
  TBaseXiUTI* base = Supports(FBaseUtilisateurs, gestion) ? gestion->GetBaseXiUTI() : nullptr;
  TXiServeurSecondaire* secondaires = base ? base->XiServeurSecondaire() : nullptr;
  TXiServeurDonnees* serveurs = base ? base->XiServeurDonnees() : nullptr;
  TypeServeurSecondaire secondaire;
  TypeServeurDonnees serveur;
  // 0 stands for "not found", and also for a missing table.
  const uint32_t numero = secondaires ? secondaires->ChercherNumeroParGUID(FNomServeur) : 0;
  // The order of the tests matters: a non-zero numero proves that secondaires is not null, and
  // secondaire must be read before its NumeroServeurDonnees can be used to look up the data
  // server.
  if (!numero || !secondaires->LireArticle(numero, secondaire) || !serveurs ||
      !serveurs->LireArticle(secondaire.NumeroServeurDonnees, serveur))
    throw Exception(rs::ModeLanceur_RS_ServeurSecondaireIntrouvable());
  if (secondaire.NomPublie.empty()) return serveur.NomSysteme;
  return serveur.NomSysteme + " - " + secondaire.NomPublie;
}

Intf<IParametresServicesNT> CreerParametresServiceNT(const Intf<IInformationApplication>& application,
                                                     const Intf<IGestionNetBaseUtilisateurs>& baseUtilisateurs,
                                                     const std::string& planning) {
  return NouvelleInterface<IParametresServicesNT, TParametresServicesNTServeurSecondaire>(
      application, baseUtilisateurs, planning, platform::CheminExecutable());
}

// --- the launcher's state machine ---------------------------------------------

bool TImplMachineEtatServiceWebModeLanceur::AgirSurEtat(TypeEtatClient etat) {
  // Normal path on the controller: login typed, sent, accepted, logged in. Then on the data
  // server: connection ready, login typed or automatic, sent, logged in, editing. Each case
  // handled here returns true; the other states go to the shared machine.
  switch (etat) {
    case EHC_ALoguerAuControleur:
      // The administrator always types the controller login.
      Demander(EHC_EnCoursDeSaisieDuLoginControleur);
      AfficherFenetres(2, 0, 1);
      return true;
    case EHC_LoginControleurSaisi:
      // The in-progress state is requested before the login is sent, so that the reply, however
      // fast, comes after that request.
      Demander(EHC_EnCoursDeLoginAuControleur);
      AfficherFenetres(2, 0, 2);
      EnvoyerLogin();
      return true;
    case EHC_LoginControleurAccepte:
      AfficherFenetres(1, 0, 0);
      ConnecterUtilisateurDuLogin();
      Demander(EHC_LogueAuControleur);
      if (FFenetres) FFenetres->FermerLoginServeur();
      return true;
    case EHC_ConnexionServeurPrete:
      Demander(EHC_EnCoursDeSaisieDuLogin);
      // When this check fails the state has still been handled: the typing state stays requested,
      // but no window changes, no automatic login starts and the current data server is left as it
      // was.
      if (VerifierClientControleur()) {
        // An automatic login skips the typing: it requests EHC_LoginSaisi directly, and that
        // state's case sends the login just as if it had been typed.
        if (FLoginAutomatique) {
          Demander(EHC_LoginSaisi);
          AfficherFenetres(1, 0, 0);
        } else {
          AfficherFenetres(2, 1, 0);
        }
        // Done for both kinds of login, but only when a data client exists.
        if (TNvClient* donnees = ClientDonnees()) SetIdentServeurDonneesCourant(donnees->GetIdentServeurDonnees());
      }
      return true;
    // Windows and request come in the opposite order to the controller's case, but both still
    // precede EnvoyerLogin.
    case EHC_LoginSaisi:
      AfficherFenetres(2, 0, 0);
      Demander(EHC_EnCoursDeLogin);
      EnvoyerLogin();
      return true;
    case EHC_Logue:
      AfficherFenetres(1, 0, 0);
      ConnecterUtilisateurDuLogin();
      // No base is loaded by the launcher.
      Demander(EHC_EnEdition);
      return true;
    default:
      return TImplMachineEtatServiceWeb::AgirSurEtat(etat);
  }
}

// --- the launcher's application object -------------------------------------------

using modes::Recenser;
using modes::Retirer;

// Covers a run that ends without Finalize, for instance when Initialize throws after
// CreerApplication. After a normal Finalize the window is gone and the flag is false, so nothing
// is destroyed twice.
TApplicationServiceWebModeLanceur::~TApplicationServiceWebModeLanceur() { DetruireApplication(); }

std::string TApplicationServiceWebModeLanceur::NomCommercial() { return rs::ModeLanceur_RS_NomCommercial(); }

void TApplicationServiceWebModeLanceur::Initialize() {
  // The application object first: the layers below register the image
  // cache, and this mode the skins, only where it exists.
  FAffichage = DeciderAffichage();
  // The decision is taken once and kept in FAffichage: LancerApplication reads the same value to
  // choose between opening the window and ending.
  if (FAffichage == ui::TAffichage::Fenetres) CreerApplication();
  TApplicationKCBase::Initialize();
  OublierRelanceParSvcMaj();
  Intf<IDossierSpecial> dossiers = TSingletonDictionnaireExtensions::Get<IDossierSpecial>();
  Intf<IGestionnaireInterlocuteurs> interlocuteurs = TSingletonDictionnaireExtensions::Get<IGestionnaireInterlocuteurs>();
  Intf<IListePersistanceParametresApplicatif> persistances =
      TSingletonDictionnaireExtensions::Get<IListePersistanceParametresApplicatif>();

  // This one settings object is shared: the administration lock and the service connection
  // parameters below receive it too.
  auto persistance = NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
      *dossiers, NouvelleInterface<IRecuperateurConfiguration, TRecuperateurConfiguration>(FInformation, dossiers));
  persistances->AjouterPersistance(persistance);

  // With the default CreerModulesClients both modules are null: evenementsClients then stays empty
  // and both client pointers below are null.
  FModules = CreerModulesClients();
  std::vector<TGestionnaireInvocateursMultiples*> evenementsClients;
  if (FModules.Donnees && FModules.Donnees->GetGestionnaireEvenementsClient())
    evenementsClients.push_back(FModules.Donnees->GetGestionnaireEvenementsClient());
  if (FModules.Licences && FModules.Licences->GetGestionnaireEvenementsClient())
    evenementsClients.push_back(FModules.Licences->GetGestionnaireEvenementsClient());

  // Network-event messages, never silent (the launcher is not a service).
  Recenser(NouvelleInterface<IGestionMessagesEvenementsReseau, TAfficheurMessagesEvenementsReseau>(false));
  if (ui::ApplicationGraphiqueCreee()) Recenser(CreerGestionSkinKC(&GetMulticastEventsManager()));
  // One object plays two roles, administration lock and connected user. It is registered under
  // both identifiers and handed twice to the state machine, so both roles share the same state.
  auto verrou = Intf<TVerrouillageApplicationKC>(Nouveau<TVerrouillageApplicationKC>(persistance));
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IVerrouillageAdministrationAuthentification::IID, IUtilisateurConnecte::IID},
      Intf<IInterface>(static_cast<IVerrouillageAdministrationAuthentification*>(verrou.get())));
  // The controller's module is registered before the data module; Finalize removes them in the
  // opposite order.
  Recenser(FModules.Licences);
  Recenser(FModules.Donnees);
  // The login manager passed is empty: the launcher's own is only made further down, once the
  // users base exists.
  Recenser(NouvelleInterface<IParametresConnexionServiceNTClient, TParametresConnexionServiceNTClient>(
      persistance, uint8_t{0}, evenementsClients, Intf<IGestionnaireLoginClient>(), true));
  // The users base comes from the controller: it starts empty.
  auto gestionBase = NouvelleInterface<IGestionBaseUtilisateurs, TGestionBaseUtilisateurs>(
      NouvelleInterface<IInstanciateurBaseUTI, TInstanciateurBaseUTIKCClient>(2), "",
      std::function<std::string()>(), &GetMulticastEventsManager());
  // Must come before the Get below, which reads the users base back from the dictionary under its
  // network interface.
  InscrireGestionBaseUtilisateurs(gestionBase);
  gestionBase->CreerBase();
  Intf<IGestionNetBaseUtilisateurs> netBaseUtilisateurs = TSingletonDictionnaireExtensions::Get<IGestionNetBaseUtilisateurs>();
  // A factory, not a finished set of parameters: the launcher serves no planning of its own, so
  // the planning is named only when CreerParametres is called.
  Recenser(NouvelleInterface<IInstanciateurParametresServiceNT, TInstanciateurParametresServiceNTServiceWebKCModeLanceur>(
      FInformation, netBaseUtilisateurs));
  // Made before the login manager, which takes it as an argument.
  auto utilisateur = NouvelleInterface<IGestionUtilisateurConnecte, TGestionUtilisateurConnecte>(gestionBase);
  Recenser(utilisateur);
  TNvClient* clientControleur = FModules.Licences ? FModules.Licences->GetClient() : nullptr;
  TNvClient* clientDonnees = FModules.Donnees ? FModules.Donnees->GetClient() : nullptr;
  auto login = NouvelleInterface<IGestionnaireLoginClient, TGestionnaireLoginClient>(
      NouvelleInterface<IServiceLoginNorvel, TServiceLoginNorvel>(interlocuteurs), clientControleur, clientDonnees,
      utilisateur);
  Recenser(login);
  // The state machine, the context initialiser and, later, the login-reply handler all work on
  // this same object.
  auto informations = NouvelleInterface<IInformationsMachineAEtats, TInformationsMachineAEtats>();
  Recenser(informations);
  Recenser(NouvelleInterface<IMachineEtatClients, TImplMachineEtatServiceWebModeLanceur>(
      FModules.Donnees, FModules.Licences, Intf<IVerrouillageAdministrationAuthentification>(verrou.get()), login,
      informations, Intf<IUtilisateurConnecte>(verrou.get())));
  Recenser(NouvelleInterface<IInitialisateurContexte, TInitialisateurContexteClients>(uint8_t{2}, dossiers, nullptr,
                                                                                       informations));
  Recenser(NouvelleInterface<IGestionTraitementDiffere, TGestionTraitementDiffere>());
}

void TApplicationServiceWebModeLanceur::LancerApplication() {
  // No single-instance check: several launchers may run at once.
  TApplicationKCBase::LancerApplication();
  // Filled here and not in Initialize, because it gathers what Initialize has registered, the
  // state machine included.
  TContexteReponseLogin contexte;
  contexte.ClientLicences = FModules.Licences;
  contexte.ClientDonnees = FModules.Donnees;
  contexte.UtilisateurConnecte = TSingletonDictionnaireExtensions::TryGet<IUtilisateurConnecte>();
  contexte.GestionUtilisateurConnecte = TSingletonDictionnaireExtensions::TryGet<IGestionUtilisateurConnecte>();
  contexte.Machine = TSingletonDictionnaireExtensions::TryGet<IMachineEtatClients>();
  contexte.Informations = TSingletonDictionnaireExtensions::TryGet<IInformationsMachineAEtats>();
  Recenser(NouvelleInterface<IGestionReponseLogin, TGestionReponseLoginServiceWebKC>(
      TSingletonDictionnaireExtensions::TryGet<IGestionnaireLoginClient>(), contexte));
  // The launcher is its window: without a display (or under systemd) it
  // says so and ends before any graphical object exists.
  if (FAffichage != ui::TAffichage::Fenetres) {
    // The message and the exit code come before the throw: EAbort carries neither of them.
    AfficherMessage("", rs::ModeLanceur_RS_AffichageIndisponible());
    SetCodeDeSortie(kCodeSortieSansFenetres);
    throw EAbort();
  }
  OuvrirFenetres();
}

ui::TAffichage TApplicationServiceWebModeLanceur::DeciderAffichage() {
  return ui::DeciderAffichage(ui::ContexteAffichageCourant(false));
}

void TApplicationServiceWebModeLanceur::CreerApplication() {
  // The program's name alone: the launcher takes no parameter (the
  // application object keeps a copy).
  std::string nom = platform::CheminExecutable();
  // Laid out like the arguments of main: one entry, then a null pointer that nombre does not
  // count.
  char* arguments[] = {nom.data(), nullptr};
  int nombre = 1;
  // The numbered cursors are filled once the application object exists,
  // after the hooks installed before.
  ui::InstallerEnregistrementCurseurs();
  ui::CreerApplicationGraphique(nombre, arguments);
  // Set only once the creation has returned: if it throws, DetruireApplication will not try to
  // destroy an object that was never made.
  FApplicationGraphique = true;
}

// The window goes before the application object it depends on. Clearing the flag lets Finalize and
// the destructor both call this.
void TApplicationServiceWebModeLanceur::DetruireApplication() {
  FEcran.reset();
  if (FApplicationGraphique) ui::DetruireApplicationGraphique();
  FApplicationGraphique = false;
}

void TApplicationServiceWebModeLanceur::OuvrirFenetres() {
  FEcran = std::make_unique<ui::TEcranClientModeLanceur>(StrTitreApplicationKC());
  // Closing the window ("Quitter", Ctrl+Q, the window manager) ends the
  // program through the main loop, as SIGTERM does.
  FEcran->SurFermeture = [] { TApplicationNorvelVcl::Terminer(); };
  FEcran->Afficher();
}

void TApplicationServiceWebModeLanceur::TerminerApplication() {
  // The window goes first, once the loop is over; the application object
  // outlives the skins and pictures, removed by Finalize.
  FEcran.reset();
  TypeContexteDesactivation contexte;
  contexte.Init(TypeEnsembleProtocoles{}, MDA_Silencieux, true);
  // The data link is stopped first, then the controller's; an entry is null when its module is.
  TNvClient* clients[] = {FModules.Donnees ? FModules.Donnees->GetClient() : nullptr,
                          FModules.Licences ? FModules.Licences->GetClient() : nullptr};
  for (TNvClient* client : clients) {
    if (!client) continue;
    // The try is inside the loop, so a failure on one link prevents neither the stop of the other
    // nor the releases that follow.
    try {
      client->Desactiver(contexte, false);
    } catch (const std::exception&) {
      // The launcher is closing: a link that does not stop cleanly is left.
    }
  }
  // The contents are released here, while the objects are still registered; Finalize removes the
  // objects themselves.
  if (Intf<IGestionBaseUtilisateurs> base = TSingletonDictionnaireExtensions::TryGet<IGestionBaseUtilisateurs>())
    base->LibererBase();
  if (Intf<IGestionnaireInterlocuteurs> i = TSingletonDictionnaireExtensions::TryGet<IGestionnaireInterlocuteurs>())
    i->ViderInterlocuteurs();
  Retirer({IGestionIdleClient::IID});
  TApplicationKCBase::TerminerApplication();
}

void TApplicationServiceWebModeLanceur::Finalize() {
  // The reply handler, the state machine and the login manager hold references to the modules, the
  // users base or the connected user, so they are removed ahead of them.
  Retirer({IGestionReponseLogin::IID, IGestionTraitementDiffere::IID, IInitialisateurContexte::IID,
           IMachineEtatClients::IID, IGestionnaireLoginClient::IID, IInformationsMachineAEtats::IID,
           IGestionUtilisateurConnecte::IID, IInstanciateurParametresServiceNT::IID, IGestionBaseUtilisateurs::IID,
           IGestionNetBaseUtilisateurs::IID, IParametresConnexionServiceNTClient::IID, IGestionClientDonnees::IID});
  DesinscrireGestionBaseUtilisateurs();
  Retirer({IGestionClientLicences::IID});
  // Drops this object's own references to the modules, once the dictionary has given up its own.
  FModules = {};
  // The lock was registered under two identifiers and both must be removed. The settings object
  // that it uses comes last in the list.
  Retirer({IVerrouillageAdministrationAuthentification::IID, IUtilisateurConnecte::IID, ui::IGestionSkin::IID,
           IGestionMessagesEvenementsReseau::IID, IPersistanceParametresApplicatif::IID});
  TApplicationKCBase::Finalize();
  DetruireApplication();
}

}  // namespace kc
