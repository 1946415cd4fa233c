/*
 * Keeps the exclusive mode and its lock, separately for the server and for this client, and tells
 * subscribers when either changes. A change enters through ChangerMode or ChangerVerrou, where
 * AccepterMode or AccepterVerrou stores or refuses it; an accepted one is sent as an event unless
 * notifications are suspended. The client state starts suspended and returns to that on
 * connection, login and base closing events, until Reprendre replays what is still set. The client
 * subscriber reacts to changes requested by others by moving the application to consultation and
 * back, at once or through a deferred treatment.
 */
#include "clientserver/session/ModeExclusif.h"

#include "app/JournalEvenements.h"
#include "app/langue/ChainesRessources.h"
#include "app/parametres/ParametresConnexion.h"
#include "clientserver/orders/EvenementsConnexion.h"
#include "clientserver/session/FenetresServeur.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "core/xi/Xi.h"

namespace kc {

namespace {

// Callers test the result before use, since the extension may not be registered.
template <class I>
Intf<I> Extension() {
  return TSingletonDictionnaireExtensions::TryGet<I>();
}

// A null module or a missing client counts as inactive. SurChangementModeExclusif relies on this
// to use GetClient() without a test of its own.
bool TcpActif(IGestionClientDonnees* module) {
  if (!module) return false;
  TNvClientDonnees* client = module->GetClient();
  return client && client->TcpActif();
}

// The application's modification mode, as a login sets it.
void AppliquerModeModification(bool modification) {
  // The current mode is set first, so it already holds the new value when the windows are told.
  SetModeConnexionCourant(modification ? kModeConnexionModification : kModeConnexionConsultation);
  if (auto fenetres = Extension<IFenetresSessionClient>()) fenetres->ChangerModeModification(modification);
}

}  // namespace

Intf<IConsultationEtatModeExclusif> ConsultationEtatModeExclusif() {
  return Extension<IConsultationEtatModeExclusif>();
}

Intf<IManipulationEtatModeExclusif> EnregistrerEtatModeExclusifClient(TGestionnaireInvocateursMultiples* evenements,
                                                                      Intf<IGestionClientDonnees> clientDonnees,
                                                                      Intf<IGestionnaireLoginClient> login,
                                                                      Intf<IMachineEtatClients> machine) {
  // clientDonnees is copied here and moved only in the next statement, because the subscriber and
  // the state object both need it.
  auto abonne = std::make_unique<TAbonneChangementModeExclusifClientsKC>(evenements, clientDonnees, std::move(machine));
  Intf<IManipulationEtatModeExclusif> etat(static_cast<IManipulationEtatModeExclusif*>(
      Nouveau<TGestionEtatModeExclusifClient>(evenements, std::move(abonne), std::move(clientDonnees),
                                              std::move(login))));
  // One object is entered under both identifiers, so code that reads the state and code that
  // changes it share the same flags.
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IManipulationEtatModeExclusif::IID, IConsultationEtatModeExclusif::IID}, Intf<IInterface>(etat.get()));
  return etat;
}

// Both identifiers lead to the same object; removing only one would leave it reachable through the
// other.
void RetirerEtatModeExclusifClient() {
  TSingletonDictionnaireExtensions::SupprimerExtension(IConsultationEtatModeExclusif::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IManipulationEtatModeExclusif::IID);
}

// Runs inside exception handlers, so nothing may escape from it: without a registered journal it
// returns silently, and the outer catch drops a failure of the formatting or the writing. An
// Exception of the program supplies its own Message(), any other one its what().
void TJournalExceptionJournaux::JournaliserException(const std::exception& e, const std::string& lieu) {
  try {
    Intf<IJournauxEvenements> journaux;
    if (!TSingletonDictionnaireExtensions::TryGet(journaux) || !journaux) return;
    const auto* k = dynamic_cast<const Exception*>(&e);
    journaux->Ecrire(cCategorieInterne, cPrioriteAnomalie,
                     Format(rs::JournalException_RS_Exception_SSS(),
                            {lieu, NomDeClasse(typeid(e)), k ? k->Message() : std::string(e.what())}),
                     "", 1);
  } catch (...) {
  }
}

void EnregistrerJournalException() {
  // The earlier registration is taken out first, so that a repeated call ends with the new object
  // in place.
  TSingletonDictionnaireExtensions::SupprimerExtension(IJournalException::IID);
  TSingletonDictionnaireExtensions::AjouterExtension(
      IJournalException::IID, Intf<IInterface>(static_cast<IJournalException*>(Nouveau<TJournalExceptionJournaux>())));
}

void RetirerJournalException() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournalException::IID); }

// ---- TAbonneChangementModeExclusif

TAbonneChangementModeExclusif::TAbonneChangementModeExclusif(TGestionnaireInvocateursMultiples* evenements,
                                                             TypeAbonnementsChangementModeExclusif abonnements)
    : FGestionnaireEvenements(evenements), FTypeAbonnements(abonnements) {
  if (!FGestionnaireEvenements) return;
  // FTypeAbonnements is a set of bits, one for each event wanted. The destructor tests the same
  // bits, so the value must not change in between, or a handler would stay subscribed to a
  // destroyed object.
  if (FTypeAbonnements & Abonnements(ACME_ModeExclusif))
    FGestionnaireEvenements->GetInvocateurDe<TEvenementChangementModeExclusif>()->Ajouter(
        {this, &TAbonneChangementModeExclusif::SurChangementModeExclusif});
  if (FTypeAbonnements & Abonnements(ACME_Verrou))
    FGestionnaireEvenements->GetInvocateurDe<TEvenementChangementVerrouModeExclusif>()->Ajouter(
        {this, &TAbonneChangementModeExclusif::SurChangementVerrouModeExclusif});
}

TAbonneChangementModeExclusif::~TAbonneChangementModeExclusif() {
  if (!FGestionnaireEvenements) return;
  if (FTypeAbonnements & Abonnements(ACME_ModeExclusif))
    FGestionnaireEvenements->GetInvocateurDe<TEvenementChangementModeExclusif>()->Retirer(
        {this, &TAbonneChangementModeExclusif::SurChangementModeExclusif});
  if (FTypeAbonnements & Abonnements(ACME_Verrou))
    FGestionnaireEvenements->GetInvocateurDe<TEvenementChangementVerrouModeExclusif>()->Retirer(
        {this, &TAbonneChangementModeExclusif::SurChangementVerrouModeExclusif});
}

// ---- TGestionEtatModeExclusif

TGestionEtatModeExclusif::TGestionEtatModeExclusif(TGestionnaireInvocateursMultiples* evenements)
    : TImplemente(true), FGestionnaireEvenements(evenements) {}

// The subscribers were given this object in AjouterAbonne. Clearing them in the body destroys them
// before the members of this class go.
TGestionEtatModeExclusif::~TGestionEtatModeExclusif() { FAbonnes.clear(); }

bool TGestionEtatModeExclusif::ChercherInterface(const TGUID& iid, void** obj) {
  // The read interface is reached through the manipulation interface, which derives from it. The
  // reference is counted here because this path does not go through the base lookup.
  if (iid == IConsultationEtatModeExclusif::IID) {
    *obj = static_cast<IConsultationEtatModeExclusif*>(static_cast<IManipulationEtatModeExclusif*>(this));
    _AddRef();
    return true;
  }
  return TImplemente::ChercherInterface(iid, obj);
}

// Takes ownership; a null subscriber is ignored. The state is handed over before the subscriber
// joins the list.
void TGestionEtatModeExclusif::AjouterAbonne(std::unique_ptr<TAbonneChangementModeExclusif> abonne) {
  if (!abonne) return;
  abonne->SetConsultationEtatModeExclusif(this);
  FAbonnes.push_back(std::move(abonne));
}

// Events raised from now on are dropped, not queued, while the flags keep following accepted
// changes. The resume is allowed again here, even if an earlier validated change had ruled it out.
void TGestionEtatModeExclusif::Suspendre() {
  FNotificationsSuspendues = true;
  FReprisePossible = true;
}

// Returns false, with notifications still suspended, when a resume was ruled out. Example: after
// Suspendre, the server's mode goes to true and then to false with FModificationsValidees set;
// FReprisePossible becomes false, and only another Suspendre sets it back to true.
bool TGestionEtatModeExclusif::Reprendre() {
  if (FReprisePossible) {
    FNotificationsSuspendues = false;
    // The flag must be cleared before this call, otherwise the replayed notifications would be
    // dropped like the others.
    AnnoncerEtat();
  }
  return FReprisePossible;
}

bool TGestionEtatModeExclusif::AccepterMode(bool valeur, TypeGenreProcess genre, int32_t) {
  if (genre != GP_Serveur) return false;
  // The server's lock freezes its mode: with FVerrouServeur set, a request to leave the exclusive
  // mode is refused too, until AccepterVerrou has released the lock. A value equal to the current
  // one is refused, so no event is sent for it.
  if (valeur == FModeExclusifServeur || FVerrouServeur) return false;
  FModeExclusifServeur = valeur;
  return true;
}

bool TGestionEtatModeExclusif::AccepterVerrou(bool valeur, TypeGenreProcess genre, int32_t) {
  if (genre != GP_Serveur || valeur == FVerrouServeur) return false;
  FVerrouServeur = valeur;
  return true;
}

// The new value is stored before anyone is told, so handlers that read the state see it.
// Suspension silences only the event: the server extension, if registered, is still called and the
// result is still true.
bool TGestionEtatModeExclusif::ChangerMode(bool valeur, TypeGenreProcess genre, int32_t identConnexion) {
  if (!AccepterMode(valeur, genre, identConnexion)) return false;
  NotifierModeExclusifModifie(valeur, genre, identConnexion);
  if (auto serveur = Extension<IGestionModeExclusifServeur>()) serveur->ModeChange(valeur, genre, identConnexion);
  return true;
}

bool TGestionEtatModeExclusif::ChangerVerrou(bool valeur, TypeGenreProcess genre, int32_t identConnexion) {
  if (!AccepterVerrou(valeur, genre, identConnexion)) return false;
  NotifierVerrouModeExclusifModifie(valeur, genre, identConnexion);
  if (auto serveur = Extension<IGestionModeExclusifServeur>()) serveur->VerrouChange(valeur, genre, identConnexion);
  return true;
}

void TGestionEtatModeExclusif::NotifierModeExclusifModifie(bool valeur, TypeGenreProcess genre,
                                                           int32_t identConnexion) {
  if (FNotificationsSuspendues) {
    // The server's exclusive mode ended with validated changes while nobody
    // listened: the base now held is stale, so no resume on it.
    if (genre == GP_Serveur && !valeur && FModificationsValidees) FReprisePossible = false;
    return;
  }
  if (FGestionnaireEvenements)
    FGestionnaireEvenements->Declencher<TEvenementChangementModeExclusif>(
        valeur, genre, identConnexion, FModificationsValidees, FAction, FIdentClientDemandeur,
        FIdentUtilisateurDemandeur);
}

void TGestionEtatModeExclusif::NotifierVerrouModeExclusifModifie(bool valeur, TypeGenreProcess genre,
                                                                 int32_t identConnexion) {
  // Unlike the end of the server's mode, a lock change missed during suspension never affects
  // whether a resume is possible.
  if (FNotificationsSuspendues || !FGestionnaireEvenements) return;
  // A standard exception from a handler is journalled and stops here, so ChangerVerrou still goes
  // on to inform the server extension. Mode notifications have no such barrier: their exceptions
  // reach the caller of ChangerMode.
  try {
    FGestionnaireEvenements->Declencher<TEvenementChangementVerrouModeExclusif>(valeur, genre, identConnexion);
  } catch (const std::exception& e) {
    if (auto journal = Extension<IJournalException>()) journal->JournaliserException(e, kLieuNotificationVerrou);
  }
}

// ---- TGestionEtatModeExclusifClient

TGestionEtatModeExclusifClient::TGestionEtatModeExclusifClient(TGestionnaireInvocateursMultiples* evenements,
                                                               std::unique_ptr<TAbonneChangementModeExclusif> abonne,
                                                               Intf<IGestionClientDonnees> clientDonnees,
                                                               Intf<IGestionnaireLoginClient> login)
    : TGestionEtatModeExclusif(evenements), FClientDonnees(std::move(clientDonnees)), FLogin(std::move(login)) {
  AjouterAbonne(std::move(abonne));
  if (FClientDonnees) FEvenementsClient = FClientDonnees->GetGestionnaireEvenementsClient();
  if (FEvenementsClient) {
    FEvenementsClient->GetInvocateurDe<TEvenementChangementActivationTcp>()->Ajouter(
        {this, &TGestionEtatModeExclusifClient::SurActivationTcp});
    FEvenementsClient->GetInvocateurDe<TEvenementChangementsClientsConnectes>()->Ajouter(
        {this, &TGestionEtatModeExclusifClient::SurChangementsClientsConnectes});
    FEvenementsClient->GetInvocateurDe<TEvenementChangementStatut>()->Ajouter(
        {this, &TGestionEtatModeExclusifClient::SurChangementStatut});
  }
  if (FLogin) FEvenementsLogin = FLogin->GetGestionnaireEvenements();
  if (FEvenementsLogin) {
    FEvenementsLogin->GetInvocateurDe<TEvenementReponseLogin>()->Ajouter(
        {this, &TGestionEtatModeExclusifClient::SurReponseLogin});
    FEvenementsLogin->GetInvocateurDe<TEvenementAnnulationLogin>()->Ajouter(
        {this, &TGestionEtatModeExclusifClient::SurAnnulationLogin});
  }
  FAbonneListeBases = std::make_unique<TAbonneurEvenementListeNetBase>(
      -1, nullptr, TEvenementNetBase(this, &TGestionEtatModeExclusifClient::SurEvenementNetBase));
  // Nothing is announced until Reprendre is called; changes accepted before that are only
  // recorded.
  Suspendre();
}

// Removes exactly the pairs added by the constructor, so that no event source keeps a handler on
// this object. The subscribers themselves go later, in the base destructor.
TGestionEtatModeExclusifClient::~TGestionEtatModeExclusifClient() {
  FAbonneListeBases.reset();
  if (FEvenementsLogin) {
    FEvenementsLogin->GetInvocateurDe<TEvenementReponseLogin>()->Retirer(
        {this, &TGestionEtatModeExclusifClient::SurReponseLogin});
    FEvenementsLogin->GetInvocateurDe<TEvenementAnnulationLogin>()->Retirer(
        {this, &TGestionEtatModeExclusifClient::SurAnnulationLogin});
  }
  if (FEvenementsClient) {
    FEvenementsClient->GetInvocateurDe<TEvenementChangementActivationTcp>()->Retirer(
        {this, &TGestionEtatModeExclusifClient::SurActivationTcp});
    FEvenementsClient->GetInvocateurDe<TEvenementChangementsClientsConnectes>()->Retirer(
        {this, &TGestionEtatModeExclusifClient::SurChangementsClientsConnectes});
    FEvenementsClient->GetInvocateurDe<TEvenementChangementStatut>()->Retirer(
        {this, &TGestionEtatModeExclusifClient::SurChangementStatut});
  }
}

// Gives 0 when there is no data client.
int32_t TGestionEtatModeExclusifClient::IdentConnexionClient() {
  TNvClientDonnees* client = FClientDonnees ? FClientDonnees->GetClient() : nullptr;
  return client ? client->IdentConnexionServeurDonnees() : 0;
}

// Server changes follow the base rules. A client change must carry this process's own connection
// number, so the mode of another client is refused, and FVerrouClient plays no part in the
// decision.
bool TGestionEtatModeExclusifClient::AccepterMode(bool valeur, TypeGenreProcess genre, int32_t identConnexion) {
  if (genre != GP_Client) return TGestionEtatModeExclusif::AccepterMode(valeur, genre, identConnexion);
  if (identConnexion != IdentConnexionClient()) return false;
  if (valeur == FModeExclusifClient) return false;
  FModeExclusifClient = valeur;
  return true;
}

bool TGestionEtatModeExclusifClient::AccepterVerrou(bool valeur, TypeGenreProcess genre, int32_t identConnexion) {
  if (genre != GP_Client) return TGestionEtatModeExclusif::AccepterVerrou(valeur, genre, identConnexion);
  // A lock change may also carry 0, which is accepted whatever the current connection number is;
  // AccepterMode has no such exception.
  if (identConnexion != 0 && identConnexion != IdentConnexionClient()) return false;
  if (valeur == FVerrouClient) return false;
  FVerrouClient = valeur;
  return true;
}

// Replays only the flags that are set, straight through the notifiers, since AccepterMode would
// refuse values that are already stored. Example: with FModeExclusifServeur and FVerrouClient set,
// two events leave, the server's mode and then the client's lock, both with connection number 0.
void TGestionEtatModeExclusifClient::AnnoncerEtat() {
  if (FModeExclusifServeur) NotifierModeExclusifModifie(true, GP_Serveur, 0);
  if (FVerrouServeur) NotifierVerrouModeExclusifModifie(true, GP_Serveur, 0);
  if (FModeExclusifClient) NotifierModeExclusifModifie(true, GP_Client, 0);
  if (FVerrouClient) NotifierVerrouModeExclusifModifie(true, GP_Client, 0);
}

// The flags are cleared directly, so subscribers receive no end event for a mode that was active.
// The final Suspendre also makes a resume possible again, starting from this empty state.
void TGestionEtatModeExclusifClient::Reinitialiser() {
  FModeExclusifServeur = false;
  FVerrouServeur = false;
  FModeExclusifClient = false;
  FVerrouClient = false;
  Suspendre();
}

void TGestionEtatModeExclusifClient::SurActivationTcp(bool) { Reinitialiser(); }

void TGestionEtatModeExclusifClient::SurChangementsClientsConnectes() { Reinitialiser(); }

void TGestionEtatModeExclusifClient::SurChangementStatut(TypeStatutConnexion statut) {
  // The test depends on the order of the enumeration: statuses placed after AutoriseConsult reset
  // the state, while AutoriseConsult and those before it leave it alone.
  if (statut > AutoriseConsult) Reinitialiser();
}

void TGestionEtatModeExclusifClient::SurReponseLogin(bool client, int32_t, uint8_t, uint32_t, uint32_t, bool,
                                                     TypeStatutConnexion, TypeStatutConnexion statutObtenu,
                                                     TypeResultatReponseLogin) {
  // Only answers for the client side count, and the decision rests on the status obtained, not on
  // the result code.
  if (client && statutObtenu > AutoriseConsult) Reinitialiser();
}

void TGestionEtatModeExclusifClient::SurAnnulationLogin(bool client, int32_t) {
  if (client) Reinitialiser();
}

void TGestionEtatModeExclusifClient::SurEvenementNetBase(TNetBase*, TypeEvenementNetBase evenement) {
  // The flags are kept here, unlike in Reinitialiser, so that Reprendre can announce them again
  // afterwards.
  if (evenement == evt_AvantFermetureBase) Suspendre();
}

// ---- TAbonneChangementModeExclusifClientsKC

TAbonneChangementModeExclusifClientsKC::TAbonneChangementModeExclusifClientsKC(
    TGestionnaireInvocateursMultiples* evenements, Intf<IGestionClientDonnees> clientDonnees,
    Intf<IMachineEtatClients> machine)
    : TAbonneChangementModeExclusif(evenements, Abonnements(ACME_ModeExclusif)),
      FGestionClient(std::move(clientDonnees)),
      FMachineAEtatsClient(std::move(machine)) {}

TAbonneChangementModeExclusifClientsKC::~TAbonneChangementModeExclusifClientsKC() {
  // The queue may still hold the treatment after this subscriber is gone. ExecuterTraitement does
  // nothing once its FAbonne is null.
  if (FTraitement) FTraitement->Oublier();
}

void TAbonneChangementModeExclusifClientsKC::SurChangementModeExclusif(
    bool modeExclusif, TypeGenreProcess genre, int32_t identConnexion, bool modificationsValidees,
    TypeActionExclusive action, int32_t identClientDemandeur, uint32_t identUtilisateurDemandeur) {
  if (!TcpActif(FGestionClient.get())) return;
  TNvClientDonnees* client = FGestionClient->GetClient();
  // The requester is compared, not identConnexion: a change this process asked for itself takes
  // the short path and never touches the saved copy or the application's mode.
  if (identClientDemandeur == client->IdentConnexionServeurDonnees()) {
    SurModeExclusifPropre();
    return;
  }
  FCMEModeExclusif = modeExclusif;
  FCMEGenreProcess = genre;
  FCMEIdentClient = identConnexion;
  FCMEValider = modificationsValidees;
  FCMEAction = action;
  FCMEIdentClientDemandeur = identClientDemandeur;
  FCMEIdentUtilisateurDemandeur = identUtilisateurDemandeur;

  // A treatment already queued applies this latest copy, in its turn.
  if (FTraitementEnAttente) return;
  const auto& passe = PasseFermetureFiches();
  // The pass runs on each change that gets this far. Its answer leads to a deferral only if the
  // deferred treatment service exists; otherwise the change is applied at once.
  const bool aFermer = passe && passe(nullptr);
  auto gestion = Extension<IGestionTraitementDiffere>();
  if (aFermer && gestion) {
    FChangementModeEnCours = true;
    // Two handles on one object: FTraitementEnAttente keeps it alive and marks that a treatment is
    // pending, FTraitement gives access to its concrete type for the destructor. Both are set
    // before the queue receives it.
    FTraitement = Nouveau<TTraitementSurChangementModeExclusifSubit>(this);
    FTraitementEnAttente = Intf<ITraitementDiffere>(static_cast<ITraitementDiffere*>(FTraitement));
    gestion->Ajouter(FTraitementEnAttente);
    return;
  }
  AppliquerChangementModeExclusif();
}

// Works from the FCME fields rather than from parameters, so the direct call and the deferred one
// share this code and the latest change wins.
void TAbonneChangementModeExclusifClientsKC::AppliquerChangementModeExclusif() {
  FChangementModeEnCours = false;
  if (FCMEModeExclusif) {
    if (auto fenetres = Extension<IFenetresServeur>()) fenetres->SortirSiEnSaisie(false);
    auto utilisateur = Extension<IGestionUtilisateurConnecte>();
    const uint8_t statut = utilisateur ? utilisateur->GetStatut() : static_cast<uint8_t>(NonAutorise);
    // Remembers whether the user had modification rights, for use at the end of the exclusive
    // mode. With AutoriseModif it becomes true and the application drops to consultation; with no
    // connected user module the status counts as NonAutorise and it stays false.
    FAncienModeModification = statut == AutoriseModif || statut == AutoriseModifRestreinte;
    SurModeExclusifSubi(true);
    if (FAncienModeModification) AppliquerModeModification(false);
  } else {
    SurModeExclusifSubi(false);
    // Restores what the start saved: true brings modification back, false leaves consultation. The
    // memory is then cleared, so it cannot serve a second end.
    AppliquerModeModification(FAncienModeModification);
    FAncienModeModification = false;
    // Comes last, once the mode is restored, and only when the exclusive changes were validated.
    if (FCMEValider && FMachineAEtatsClient) FMachineAEtatsClient->DemanderLogue();
  }
}

// Runs at most once for its subscriber: FAbonne is cleared before the work, so another call
// returns true without effect, as it does after the subscriber has gone.
bool TTraitementSurChangementModeExclusifSubit::ExecuterTraitement() {
  TAbonneChangementModeExclusifClientsKC* abonne = FAbonne;
  if (!abonne) return true;
  FAbonne = nullptr;
  // This treatment stays alive for the call (the queue holds it too).
  Intf<ITraitementDiffere> garde = std::move(abonne->FTraitementEnAttente);
  // Both handles of the subscriber are empty before the change is applied, so a new change
  // arriving during the call can queue its own treatment, and the destructor will not reach for
  // this one.
  abonne->FTraitement = nullptr;
  abonne->AppliquerChangementModeExclusif();
  return true;
}

}  // namespace kc
