/*
 * Runs the program's end of a client-server link: opens and closes the UDP and TCP channels, sends
 * orders, pairs them with their replies and executes the orders received. A synchronous send
 * queues its order, sends it and pumps the main loop until PrendreReponse stores the reply, the
 * link falls or a limit passes. Replies are paired by arrival alone, so FOrdresEnAttente must
 * follow the order of the sends. Channel events run inside that wait and end it through shared
 * flags. TNvClient adds the handling of server announcements, and TNvClientDonnees holds
 * modification commands back while the base is locked.
 */
#include "clientserver/orders/ConnexionClientServeur.h"

#include <algorithm>

#include "app/InformationApplication.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/Registre.h"
#include "core/stream/BinaryFormatter.h"
#include "core/text/Format.h"
#include "platform/BouclePrincipale.h"
#include "platform/PartageLectures.h"

namespace kc {

namespace {

using Horloge = std::chrono::steady_clock;

// Returns null when the order has no interlocutor or when it does not support the interface.
// Callers then go on with a null serialisation context and kind 0.
Intf<IInterlocuteur> InterlocuteurDe(const TOrdreReseau& ordre) {
  Intf<IInterlocuteur> i;
  if (ordre.Interlocuteur()) Supports(ordre.Interlocuteur().get(), i);
  return i;
}

void Tracer(const std::string& ligne, int niveau) {
  if (TTraceSimple* t = TraceReseau()) t->Tracer(ligne, niveau);
}

}  // namespace

// ---- the TCP channel of a connection ----

bool TCommunicationTcpClientConnexion::AccepterOrdreReseau(int32_t, const std::string& nomOrdre, int32_t, int32_t) {
  // The name alone decides, before the order's content is read: it must lead to a receivable
  // class.
  if (ClasseOrdreRecevable(nomOrdre)) return true;
  const std::string ligne = "Ordre réseau non autorisé refusé : " + nomOrdre;
  Tracer(ligne, 1);
  if (Journal) Journal(ligne);
  return false;
}

void TCommunicationTcpClientConnexion::RefuserBlocOrdreReseau(const TypeInfosEchange& infos,
                                                              const TBlocOrdreReseau& bloc) {
  // Only the reply-expected byte is read: the refused class is never built.
  const bool reponseAttendue = bloc.Taille == 0 || !bloc.Ordre || bloc.Ordre[0] != 0;
  // A first byte of 0 means that the sender expects nothing. An empty block counts as expecting a
  // reply, so that a sender that may be waiting is still answered.
  if (!reponseAttendue) return;
  Exception refus(kMsgReponseForcee);
  // The refusal travels in the form of a failed execution's reply, so the sender reads it through
  // its ordinary reply path.
  const TReponseOrdre r = ReponseException(refus, nullptr);
  RepondreOrdreReseau(DuClientOuAuClient(infos.IdentConnexion), TypeChaineCourte128(r.Nom), r.Octets.data(),
                      static_cast<uint32_t>(r.Octets.size()));
}

// ---- unknown outcomes ----

namespace {
constinit TIssuesInconnues gIssuesInconnues;
// Per thread: a reader thread's pieces are its own.
constinit thread_local TSuiviEnvois* gSuiviCourant = nullptr;
// Shared by the whole process, unlike the tracker above. DiffererSiAttente reads it only after
// DiffererSiLecteur has turned reader threads away.
constinit int gEnvoisEnAttente = 0;
}  // namespace

// Raised before the order at hand is sent, so the piece that is put off can run again without that
// order leaving twice.
EEnvoiDiffere::EEnvoiDiffere() : Exception("Envoi différé : un autre ordre attend sa réponse") {}

// Trackers form a stack through FParent. The wish to be put off is inherited: inside a tracker
// built with true, one built with false is put off as well.
TSuiviEnvois::TSuiviEnvois(bool differerSiAttente)
    : FParent(gSuiviCourant), FDifferer(differerSiAttente || (gSuiviCourant && gSuiviCourant->FDifferer)) {
  gSuiviCourant = this;
}

// Restores the parent, which requires trackers to be destroyed in the reverse order of their
// construction, as local objects are.
TSuiviEnvois::~TSuiviEnvois() { gSuiviCourant = FParent; }

TSuiviEnvois* TSuiviEnvois::Courant() { return gSuiviCourant; }

int TSuiviEnvois::EnvoisEnAttente() { return gEnvoisEnAttente; }

void TSuiviEnvois::DiffererSiLecteur() {
  // A thread that only reads the main thread's data never sends: its piece
  // runs again on the main thread.
  if (!platform::TPartageLectures::EnLecture()) return;
  DiffererSurLecteur();  // the pieces marked, when there are
  throw EEnvoiDiffere();
}

bool TSuiviEnvois::DiffererSurLecteur() {
  if (!platform::TPartageLectures::EnLecture() || !gSuiviCourant) return false;
  // The whole chain is marked, not just the innermost tracker: an outer piece still learns that it
  // must run again when inner code swallows the exception.
  for (TSuiviEnvois* s = gSuiviCourant; s; s = s->FParent) s->FDiffere = true;
  return true;
}

void TSuiviEnvois::DiffererSiAttente() {
  DiffererSiLecteur();
  // Another send waits for its reply (this one runs among its messages): a
  // piece that asked for it is put off whole rather than nested in that wait.
  TSuiviEnvois* suivi = gSuiviCourant;
  // Without a tracker, or with one that did not ask for it, the send goes on even during another
  // wait; a synchronous one then meets the conflict checks of EnvoyerOrdreSynchrone.
  if (!suivi || !suivi->FDifferer || gEnvoisEnAttente == 0) return;
  for (TSuiviEnvois* s = suivi; s; s = s->FParent) s->FDiffere = true;
  throw EEnvoiDiffere();
}

// Hides the current tracker for the length of the wait. Messages handled meanwhile belong to other
// work, and their deferrals or unknown outcomes must not be charged to the piece that is waiting.
TSuiviEnvois::TAttente::TAttente() : FCache(gSuiviCourant) {
  gSuiviCourant = nullptr;
  ++gEnvoisEnAttente;
}

TSuiviEnvois::TAttente::~TAttente() {
  --gEnvoisEnAttente;
  gSuiviCourant = FCache;
}

// The text is the same as for a plain lost connection; the type and the cause are what tell the
// two apart.
EIssueInconnue::EIssueInconnue(TCauseIssueInconnue cause, std::string nomOrdre)
    : Exception(kMsgPerteConnexion), FCause(cause), FNomOrdre(std::move(nomOrdre)) {}

const TIssuesInconnues& IssuesInconnues() { return gIssuesInconnues; }

void LeverIssueInconnue(TCauseIssueInconnue cause, std::string nomOrdre) {
  ++gIssuesInconnues.Nombre;
  gIssuesInconnues.DerniereCause = cause;
  // Each enclosing tracker counts the outcome: with one tracker nested in another, a single lost
  // reply adds 1 to both. This is done before the throw, so the counts survive a caller that
  // catches it.
  for (TSuiviEnvois* s = gSuiviCourant; s; s = s->FParent) {
    ++s->FIssues;
    s->FDerniereCause = cause;
  }
  throw EIssueInconnue(cause, std::move(nomOrdre));
}

// ---- TNvClientServeur ----

std::chrono::milliseconds DelaiMaxAttenteEnregistre() {
  core::TRegistre registre;
  registre.Racine = kCleReglagesConnexion;
  const int priorite = registre.PrioriteMachine(kNomDerniereSauvegardeConnexion) ? 1 : 0;
  // The stored value is in seconds and the default in milliseconds, hence the division by 1000
  // before the default serves as the fallback.
  const int32_t secondes =
      registre.LireEntierPrioritaire(kValeurDelaiMaxAttente, kDelaiMaxAttenteParDefaut.count() / 1000, priorite);
  // A value out of range (0 or negative included: the wait always has a limit) keeps the default.
  if (secondes < 1 || secondes > kDelaiMaxAttenteMaxSecondes) return kDelaiMaxAttenteParDefaut;
  return std::chrono::seconds(secondes);
}

TNvClientServeur::TNvClientServeur() : TImplemente(false), FDelaiMaxAttente(DelaiMaxAttenteEnregistre()) {
  // Each subscription has its exact counterpart in the destructor. One added here without its
  // removal there would leave the users base calling a destroyed object.
  AbonnerChangementServeursDonnees({this, &TNvClientServeur::SurChangementServeursDonnees});
  AbonnerChangementServeursSecondaires({this, &TNvClientServeur::SurChangementServeursSecondaires});
  AbonnerChangementUtilisateurs({this, &TNvClientServeur::SurChangementUtilisateurs});
  AbonnerChangementGroupesUtilisateurs({this, &TNvClientServeur::SurChangementGroupesUtilisateurs});
  AbonnerChangementAffectationsUtilisateurs({this, &TNvClientServeur::SurChangementAffectationsUtilisateurs});
}

TNvClientServeur::~TNvClientServeur() {
  // Unsubscribed before Terminer, so a change in the users base cannot reach an object whose
  // channels are being released.
  DesabonnerChangementServeursDonnees({this, &TNvClientServeur::SurChangementServeursDonnees});
  DesabonnerChangementServeursSecondaires({this, &TNvClientServeur::SurChangementServeursSecondaires});
  DesabonnerChangementUtilisateurs({this, &TNvClientServeur::SurChangementUtilisateurs});
  DesabonnerChangementGroupesUtilisateurs({this, &TNvClientServeur::SurChangementGroupesUtilisateurs});
  DesabonnerChangementAffectationsUtilisateurs({this, &TNvClientServeur::SurChangementAffectationsUtilisateurs});
  Terminer();
}

// ---- users-base changes

void TNvClientServeur::SurChangementServeursDonnees(TypeGenreModifBU genre, uint32_t ident, TXiServeurDonnees&) {
  // Listeners receive the kind of record, the kind of change and the ident, but not the record
  // itself.
  FGestionnaireInvocateurs.Declencher<TEvenementChangementBaseUtilisateurs>(GT_ServeurDonnees, genre, ident);
}

void TNvClientServeur::SurChangementServeursSecondaires(TypeGenreModifBU genre, uint32_t ident,
                                                        TXiServeurSecondaire&) {
  FGestionnaireInvocateurs.Declencher<TEvenementChangementBaseUtilisateurs>(GT_ServeurSecondaire, genre, ident);
}

void TNvClientServeur::SurChangementUtilisateurs(TypeGenreModifBU genre, uint32_t ident, TXiUtilisateur&) {
  // The directly assigned handler runs before the subscribers; if it raises, they are not told.
  if (SurChangementUtilisateursH) SurChangementUtilisateursH(genre, ident);
  FGestionnaireInvocateurs.Declencher<TEvenementChangementBaseUtilisateurs>(GT_Utilisateur, genre, ident);
}

void TNvClientServeur::SurChangementGroupesUtilisateurs(TypeGenreModifBU genre, uint32_t ident,
                                                        TXiGroupeUtilisateurs&) {
  if (SurChangementGroupesUtilisateursH) SurChangementGroupesUtilisateursH(genre, ident);
  FGestionnaireInvocateurs.Declencher<TEvenementChangementBaseUtilisateurs>(GT_GroupeUtilisateurs, genre, ident);
}

void TNvClientServeur::SurChangementAffectationsUtilisateurs(TypeGenreModifBU genre, uint32_t ident,
                                                             TXiAffectationUtilisateur&) {
  if (SurChangementAffectationsUtilisateursH) SurChangementAffectationsUtilisateursH(genre, ident);
  FGestionnaireInvocateurs.Declencher<TEvenementChangementBaseUtilisateurs>(GT_AffectationUtilisateur, genre,
                                                                          ident);
}

void TNvClientServeur::Terminer() {
  // Called by the destructor of each level, the most derived first, while
  // the overrides the channels' events reach still exist.
  TypeContexteDesactivation contexte;
  contexte.Init({}, MDA_Aucun, false);
  // Destructors call this method, and an exception leaving a destructor ends the program, so
  // whatever a listener of the deactivation raises stops here.
  try {
    if (EstActif()) Desactiver(contexte, false);
  } catch (const std::exception&) {
  }
  FClientTcp.reset();
  FClientUdp.reset();
  FOrdresEnAttente.clear();
}

void TNvClientServeur::Ecrire(const std::string& ligne) {
  Tracer(ligne, 1);
  if (Journal) Journal(ligne);
}

void TNvClientServeur::SetClientUdp(std::unique_ptr<TCommunicationUdpClient> client) {
  FClientUdp = std::move(client);
  // The events are wired each time a channel is set, because the callbacks live in the channel: a
  // replacement starts without them. Null is accepted and leaves the object without that channel.
  if (FClientUdp) BrancherClientUdp();
}

void TNvClientServeur::SetClientTcp(std::unique_ptr<TCommunicationTcpClientConnexion> client) {
  FClientTcp = std::move(client);
  if (FClientTcp) BrancherClientTcp();
}

void TNvClientServeur::BrancherClientUdp() {
  FClientUdp->SurActivation = [this](TCommunicationIp*) {
    if (SurActivationUdp) SurActivationUdp();
    FGestionnaireInvocateurs.Declencher<TEvenementChangementActivationUdp>(true);
  };
  FClientUdp->SurDesactivation = [this](TCommunicationIp*) {
    if (SurDesactivationUdpH) SurDesactivationUdpH();
    FGestionnaireInvocateurs.Declencher<TEvenementChangementActivationUdp>(false);
  };
}

void TNvClientServeur::BrancherClientTcp() {
  // Journal is read at each call and not copied, so it can be assigned or changed after the
  // channel has been wired.
  FClientTcp->Journal = [this](const std::string& l) {
    if (Journal) Journal(l);
  };
  FClientTcp->SurActivation = [this](TCommunicationIp*) {
    if (SurActivationTcp) SurActivationTcp();
    FGestionnaireInvocateurs.Declencher<TEvenementChangementActivationTcp>(true);
  };
  FClientTcp->SurDesactivation = [this](TCommunicationIp*) { SurDesactivationTcp(); };
  FClientTcp->SurEnvoiImpossible = [this] {
    // Two flags, because the failure can come at two moments. During the send itself,
    // FEnvoiImpossible keeps the wait from starting, as Attendre resets FAttenteTerminee; during
    // the wait, FAttenteTerminee ends it.
    FEnvoiImpossible = true;
    FAttenteTerminee = true;
  };
  FClientTcp->SurConnexion = [this](TCommunicationTcp*, int32_t i, int32_t s) { SurConnexionServeur(i, s); };
  FClientTcp->SurDeconnexion = [this](TCommunicationTcp*, int32_t i, int32_t s) { SurDeconnexionServeur(i, s); };
  FClientTcp->SurCommunicationPrete = [this](int32_t l, int32_t d, int32_t s, int32_t c) {
    SurCommunicationTcpPrete(l, d, s, c);
  };
  FClientTcp->OnDeconnexionApplicatif = [this](TCommunicationTcp*, int32_t i, TypeModeDeconnexionApplicatif cause,
                                               TDateTime date) { SurDeconnexionApplicatif(i, cause, date); };
  FClientTcp->SurErreurSocket = [this](TCommunicationTcp*, TSocketConnexionTcp* socket, TEvenementErreurSocket genre,
                                       int& code) {
    // The code is kept because the reference is set to 0 below, while the event must report the
    // one received.
    const int codeRecu = code;
    std::string adresse;
    // The address is read before the socket may be closed.
    if (socket) adresse = socket->AdresseDistante().ToString();
    // Send errors leave the socket open here; any other kind closes it.
    if (genre != TEvenementErreurSocket::Envoi && socket && socket->Ouvert()) socket->Fermer();
    code = 0;
    FGestionnaireInvocateurs.Declencher<TEvenementErreurSocketTCP>(genre, codeRecu, 0, adresse, std::string());
  };
}

void TNvClientServeur::SurDesactivationTcp() {
  // No reply can come over a channel that has been deactivated, so a wait in progress ends now and
  // not at its time limit.
  FAttenteTerminee = true;
  if (SurDesactivationTcpH) SurDesactivationTcpH();
  FGestionnaireInvocateurs.Declencher<TEvenementChangementActivationTcp>(false);
}

void TNvClientServeur::SurConnexionServeur(int32_t identConnexion, int32_t identConnexionServeur) {
  if (SurConnexionServeurH) SurConnexionServeurH(identConnexion, identConnexionServeur);
  FGestionnaireInvocateurs.Declencher<TEvenementConnexionServeur>(true, identConnexion, identConnexionServeur);
}

void TNvClientServeur::SurDeconnexionServeur(int32_t identConnexion, int32_t identConnexionServeur) {
  if (FClientTcp) FClientTcp->DeverrouillerMaJBase(false);
  // Entries of the lost link must go: the first reply on the next one would otherwise be paired
  // with an order sent before the break.
  ViderOrdresEnAttente();
  // Lowered before the handlers below run, so a handler that sends a synchronous order does not
  // meet a conflict with the interrupted one.
  FEnvoiSynchroneEnCours = false;
  FAttenteTerminee = true;
  if (SurDeconnexionServeurH) SurDeconnexionServeurH(identConnexion, identConnexionServeur);
  FGestionnaireInvocateurs.Declencher<TEvenementDeconnexionServeur>(false, identConnexion, identConnexionServeur);
}

void TNvClientServeur::SurDeconnexionApplicatif(int32_t identConnexion, TypeModeDeconnexionApplicatif cause,
                                                TDateTime date) {
  if (SurDeconnexionApplicatifH) SurDeconnexionApplicatifH(identConnexion, cause, date);
  FGestionnaireInvocateurs.Declencher<TEvenementDeconnexionApplicatif>(identConnexion, cause, date);
}

void TNvClientServeur::SurCommunicationTcpPrete(int32_t identLocal, int32_t identDirect, int32_t identServeurDonnees,
                                                int32_t identControleur) {
  // The idents are announced before the channel is declared ready, so a listener that reacts to
  // the ready event already has them.
  FGestionnaireInvocateurs.Declencher<TEvenementIdentConnexionAttribue>(identLocal, identDirect, identServeurDonnees,
                                                                        identControleur);
  if (SurCommunicationTcpPreteH) SurCommunicationTcpPreteH(identDirect);
  FGestionnaireInvocateurs.Declencher<TEvenementCommunicationTcpPrete>(identLocal, identDirect, identServeurDonnees,
                                                                       identControleur);
}

void TNvClientServeur::ViderOrdresEnAttente() { FOrdresEnAttente.clear(); }

// Removes the entry of one order wherever it stands. Nothing happens when its reply has already
// taken it or when the list has been cleared.
void TNvClientServeur::RetirerEntree(TOrdreReseau* ordre) {
  for (auto it = FOrdresEnAttente.begin(); it != FOrdresEnAttente.end(); ++it)
    if (it->Ordre == ordre) {
      FOrdresEnAttente.erase(it);
      return;
    }
}

void TNvClientServeur::SetGenreApplication(TypeGenreProcess genre) {
  // Kept here as well as in the channels, because RemplirInfosHostClient reads it from this object
  // for the announcement.
  FGenreApplication = genre;
  if (FClientUdp) FClientUdp->SetGenreApplication(genre);
  if (FClientTcp) FClientTcp->SetGenreApplication(genre);
}

void TNvClientServeur::SetGenreProduit(TypeProduitNorvel produit) {
  // This copy is also what VerifierCompatibilite compares with the product that a server
  // announces.
  FGenreProduit = produit;
  if (FClientUdp) FClientUdp->SetGenreProduit(produit);
  if (FClientTcp) FClientTcp->SetGenreProduit(produit);
}

void TNvClientServeur::SetNomApplication(const std::string& nom) {
  FNomApplication = nom;
  if (FClientUdp) FClientUdp->SetNomApplication(nom);
  if (FClientTcp) FClientTcp->SetNomApplication(nom);
}

// A version set explicitly comes first, then that of the application's information service; with
// neither, the version returned has no numbers.
TypeVersion TNvClientServeur::VersionApplication() const {
  if (!FVersionApplication.Numeros.empty()) return FVersionApplication;
  Intf<IInformationApplication> info;
  if (TSingletonDictionnaireExtensions::TryGet(info) && info) return info->GetVersion();
  return {};
}

// ---- sending ----

void TNvClientServeur::EnvoyerOrdreSynchrone(TypeDefinitionProtocole protocole, const TypeInfosEchange& infos,
                                             Intf<IResultat>& resultat, int32_t autorisations, TOrdreReseau* ordre) {
  // Cleared first, so that a return or an exception before the reply is read cannot leave the
  // caller with an older result.
  resultat = nullptr;
  auto& boucle = platform::TBouclePrincipale::Instance();
  if (!ordre) return;
  TSuiviEnvois::DiffererSiLecteur();
  // Once the program stops nothing more leaves: the caller must not take
  // the missing reply for an empty result.
  if (boucle.Termine()) throw Exception(kMsgPerteConnexion);
  TSuiviEnvois::DiffererSiAttente();
  Intf<IInterlocuteur> interlocuteur = InterlocuteurDe(*ordre);
  // The same context writes the request and later reads the reply, so it is taken once and held
  // across the wait.
  const Intf<IInterface> contexte = interlocuteur ? interlocuteur->GetContexteSerialisation() : nullptr;
  const int32_t genre = interlocuteur ? static_cast<int32_t>(interlocuteur->GetGenre()) : 0;
  FGestionnaireInvocateurs.Declencher<TEvenementDebugAvantEnvoiOrdreSynchrone>();
  // Only one synchronous order can wait at a time. The second is not sent, and its caller gets an
  // error result naming both orders instead of an exception.
  for (const TInfosOrdreEnAttente& e : FOrdresEnAttente)
    if (e.Mode == MEO_Synchrone) {
      resultat = Erreur(
          Format(kMsgConflitOrdres, {e.Ordre->GetNomOrdre(), ordre->GetNomOrdre()}));
      return;
    }
  // Covers what the list cannot show: entries may not be kept at all, or the reply may have taken
  // the entry while the first send is still finishing. The other order's name is then not known.
  if (FEnvoiSynchroneEnCours) {
    resultat = Erreur(Format(kMsgConflitOrdres, {std::string("????"), ordre->GetNomOrdre()}));
    return;
  }
  FEnvoiSynchroneEnCours = true;
  // Queued before sending, so that a reply arriving during the send already finds its entry.
  if (GarderOrdresEnAttente()) FOrdresEnAttente.push_back({MEO_Synchrone, ordre});
  // Runs on each way out, exceptions included, so that the list never keeps a pointer to an order
  // its caller may destroy.
  struct TFin {
    TNvClientServeur* c;
    TOrdreReseau* ordre;
    ~TFin() {
      // The order is the caller's: it never stays in the list once the send
      // is over (its reply took it, or none will come).
      c->RetirerEntree(ordre);
      c->FReponse.clear();
      c->FReponseRecue = false;
      // An exception must not leave this destructor, and the flag has to fall either way. It falls
      // after the hook, so a synchronous send made from the hook is refused as a conflict.
      try {
        c->ApresEnvoiSynchrone();
      } catch (...) {
        c->FEnvoiSynchroneEnCours = false;
        return;
      }
      c->FEnvoiSynchroneEnCours = false;
    }
  } fin{this, ordre};
  FReponse.clear();
  FReponseRecue = false;
  AvantEnvoiSynchrone();
  // The reply is requested whatever the order itself says, because the wait below depends on it.
  // Asynchronous sends use the order's own setting.
  std::vector<uint8_t> octets = EcrireRequeteOrdre(*ordre, true, contexte.get());
  TCommunicationIp* canal = protocole == TCP ? static_cast<TCommunicationIp*>(FClientTcp.get())
                            : protocole == UDP ? static_cast<TCommunicationIp*>(FClientUdp.get())
                                               : nullptr;
  // Whether the order left, and why no reply came.
  bool parti = false;
  TCauseIssueInconnue cause = TCauseIssueInconnue::LiaisonPerdue;
  if (canal) {
    // The readers go on from here to the reply: packing, sealing and sending
    // the order touch none of the shared data, and what the wait runs takes
    // it back first. It is held again before the reply is read.
    const platform::TPartageLectures::TCession cession;
    // Reset just before the send, which may set it again through SurEnvoiImpossible before
    // returning.
    FEnvoiImpossible = false;
    canal->EnvoyerOrdreReseau(infos, TypeChaineCourte128(std::string(ordre->ClassName())), autorisations, genre,
                              octets);
    // A TCP link still connecting, or one whose send failed, will bring no
    // reply: fail now rather than wait for the time limit.
    const bool enLigne = protocole != TCP || FClientTcp->Connecte();
    parti = canal->Actif() && enLigne && !FEnvoiImpossible;
    // The reply may have come during the send itself. Attendre resets FAttenteTerminee, so waiting
    // now would last until the time limit for a reply already held.
    if (parti && !FReponseRecue) {
      // Limited to this block: the tracker is visible again when LeverIssueInconnue counts the
      // outcome further down.
      const TSuiviEnvois::TAttente attente;
      cause = Attendre();
    }
  }
  if (!FReponseRecue || FReponse.empty()) {
    // When no wait was possible, a plain exception is raised and the count of unknown outcomes
    // does not move. An empty reply to an order that left is treated like a missing one.
    if (!parti) throw Exception(kMsgPerteConnexion);
    // The peer may have run it: the outcome is unknown, and counted so that
    // a caller that swallows the exception can still report it.
    const std::string nom = ordre->GetNomOrdre();
    Ecrire("Ordre sans réponse, issue inconnue : " + nom);
    LeverIssueInconnue(cause, nom);
  }
  const std::vector<uint8_t> reponse = std::move(FReponse);
  FReponse.clear();
  // The reply is read back into the order that was sent, which then supplies the result.
  LireReponseOrdre(*ordre, reponse.data(), reponse.size(), contexte.get());
  resultat = ordre->Resultat();
}

// Pumps the main loop until an event ends the wait. The cause returned means something only when
// no reply came: a normal end also returns LiaisonPerdue, which the caller ignores.
TCauseIssueInconnue TNvClientServeur::Attendre() {
  auto& boucle = platform::TBouclePrincipale::Instance();
  FAttenteTerminee = false;
  bool delaiDepasse = false;
  bool graceEcoulee = false;
  uint64_t minuterieArret = 0;
  std::unique_ptr<IFenetreAttente> fenetre;
  uint64_t minuterieFenetre = 0;
  const bool avecFenetre = AvecFenetreAttente();
  const auto debut = boucle.Maintenant();
  if (DesactiverFenetres) DesactiverFenetres();
  // The event holds delaiDepasse by reference, so the timer must be removed before this function
  // returns; TFin sees to that even when a message handler raises.
  const uint64_t limite = boucle.AjouterMinuterie(
      FDelaiMaxAttente,
      [this, &delaiDepasse] {
        delaiDepasse = true;
        FAttenteTerminee = true;
      },
      false);
  // The event does nothing by itself: it wakes the loop so that the elapsed time is tested even
  // when no other message arrives.
  if (avecFenetre) minuterieFenetre = boucle.AjouterMinuterie(std::chrono::milliseconds(1500), [] {}, true);
  struct TFin {
    platform::TBouclePrincipale& boucle;
    uint64_t limite;
    // The two timer idents and the window are references because they change during the loop; 0
    // means that there is no timer to remove.
    uint64_t& minuterieFenetre;
    uint64_t& minuterieArret;
    std::unique_ptr<IFenetreAttente>& fenetre;
    TNvClientServeur* c;
    ~TFin() {
      boucle.SupprimerMinuterie(limite);
      if (minuterieFenetre) boucle.SupprimerMinuterie(minuterieFenetre);
      if (minuterieArret) boucle.SupprimerMinuterie(minuterieArret);
      if (c->ReactiverFenetres) c->ReactiverFenetres();
      if (fenetre) fenetre->Fermer();
    }
  } fin{boucle, limite, minuterieFenetre, minuterieArret, fenetre, this};
  // The flag is changed by what TraiterMessage runs: the reply, the loss of the link, a failed
  // send or one of the timers.
  while (!FAttenteTerminee) {
    // A stop handled during the wait (the quit request is one of the
    // messages): the order has left and the peer may be running it, so its
    // reply may still come for a short while, never beyond the limit.
    if (boucle.Termine() && !minuterieArret)
      minuterieArret = boucle.AjouterMinuterie(
          std::min(FDelaiGraceArret, FDelaiMaxAttente),
          [this, &graceEcoulee] {
            // Kept apart from delaiDepasse so that a stop and a passed limit give different causes
            // and log lines.
            graceEcoulee = true;
            FAttenteTerminee = true;
          },
          false);
    boucle.TraiterMessage();
    // The window is for long waits only: a reply after 400 ms never shows it, while one still
    // missing after 1500 ms does.
    if (avecFenetre && !fenetre && minuterieFenetre &&
        boucle.Maintenant() - debut > std::chrono::milliseconds(1500)) {
      boucle.SupprimerMinuterie(minuterieFenetre);
      // Setting it to 0 keeps TFin from removing the timer again. It also limits the attempt to
      // one when CreerFenetreAttente returns nothing.
      minuterieFenetre = 0;
      fenetre = CreerFenetreAttente();
      if (fenetre) fenetre->Afficher();
    }
  }
  // The sender may have given the shared data up for the wait; what follows
  // may touch it.
  platform::TPartageLectures::Retenir();
  // A reply that came in just as a timer fired is kept: the link is cut only when there is none.
  if ((delaiDepasse || graceEcoulee) && !FReponseRecue) {
    if (graceEcoulee)
      Ecrire(Format("Arrêt demandé : réponse non reçue après %d ms, liaison TCP désactivée",
                    {static_cast<int64_t>(std::min(FDelaiGraceArret, FDelaiMaxAttente).count())}));
    else
      Ecrire(Format("Délai d'attente de la réponse dépassé (%d ms) : liaison TCP désactivée",
                    {static_cast<int64_t>(FDelaiMaxAttente.count())}));
    // A late reply must not be matched with the next order.
    ViderOrdresEnAttente();
    // Replies carry nothing here that ties them to an order, so closing the link is what keeps the
    // late one from being taken for the next order's.
    if (FClientTcp && FClientTcp->Actif()) FClientTcp->Desactiver(MDA_Aucun, true);
    return graceEcoulee ? TCauseIssueInconnue::Arret : TCauseIssueInconnue::DelaiDepasse;
  }
  return TCauseIssueInconnue::LiaisonPerdue;
}

void TNvClientServeur::EnvoyerOrdreAsynchrone(TypeDefinitionProtocole protocole, const TypeInfosEchange& infos,
                                              Intf<IResultat>& resultat, int32_t autorisations, TOrdreReseau* ordre) {
  resultat = nullptr;
  if (!ordre) return;
  // Nothing leaves from a piece that will run again.
  TSuiviEnvois::DiffererSiAttente();
  Intf<IInterlocuteur> interlocuteur = InterlocuteurDe(*ordre);
  const Intf<IInterface> contexte = interlocuteur ? interlocuteur->GetContexteSerialisation() : nullptr;
  const int32_t genre = interlocuteur ? static_cast<int32_t>(interlocuteur->GetGenre()) : 0;
  std::vector<uint8_t> octets = EcrireRequeteOrdre(*ordre, ordre->ReponseAttendue(), contexte.get());
  TCommunicationIp* canal = protocole == TCP ? static_cast<TCommunicationIp*>(FClientTcp.get())
                            : protocole == UDP ? static_cast<TCommunicationIp*>(FClientUdp.get())
                                               : nullptr;
  // Without a channel for the protocol, the order is dropped silently: nothing is queued and the
  // result stays null.
  if (!canal) return;
  // Only orders that expect a reply are queued. An entry that no reply will ever take would shift
  // the pairing of all those behind it.
  if (GarderOrdresEnAttente() && ordre->ReponseAttendue()) FOrdresEnAttente.push_back({MEO_Asynchrone, ordre});
  canal->EnvoyerOrdreReseau(infos, TypeChaineCourte128(std::string(ordre->ClassName())), autorisations, genre,
                            octets);
}

void TNvClientServeur::PrendreReponse(const uint8_t* octets, uint32_t taille) {
  if (FOrdresEnAttente.empty()) {
    Ecrire("Réponse reçue sans ordre en attente : ignorée");
    return;
  }
  // The oldest entry takes the reply. If an asynchronous order A and then a synchronous order B
  // are waiting, the first reply is read for A and the second ends the wait for B.
  const TInfosOrdreEnAttente entree = FOrdresEnAttente.front();
  FOrdresEnAttente.pop_front();
  if (entree.Mode == MEO_Synchrone) {
    // Copied, because the waiting send reads the reply only after this call has returned to the
    // channel and the loop.
    FReponse.assign(octets, octets + taille);
    FReponseRecue = true;
    FAttenteTerminee = true;
    return;
  }
  try {
    // The stream is a view of the received bytes and not a copy, which holds because everything is
    // read before this method returns. A null pointer gives an empty stream.
    TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(octets), octets ? taille : 0));
    TPossede<TBinaryFormatter> formateur(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    // The reply contains a whole order, rebuilt here. The pointer kept in the entry is not
    // followed, so the order that was sent plays no part.
    TPossede<TObjet> lu = formateur->LireInstance(TFSModeReponse::Classe(), &TOrdreReseau::ClasseInfo());
    auto* ordre = dynamic_cast<TOrdreReseau*>(lu.get());
    if (!ordre) throw EReadError();
    Intf<IResultat> resultat;
    ordre->TraiterReponse(resultat);
  } catch (const std::exception& e) {
    // Raised into the channel it would stop the frames that follow.
    Ecrire(std::string("Réponse à un ordre asynchrone en échec : ") + e.what());
  }
}

// ---- receiving ----

bool TNvClientServeur::IntercepterOrdre(TClasse, const TAdresseSocket&, const std::vector<uint8_t>&, int32_t, int32_t,
                                        const std::string&, const TypeInfosEchange&) {
  // False means not taken: the order is then executed at once. TNvClientDonnees overrides this to
  // hold some orders back.
  return false;
}

void TNvClientServeur::Repondre(TypeDefinitionProtocole protocole, const TReponseOrdre& reponse,
                                int32_t identConnexion) {
  const TypeChaineCourte128 nom(reponse.Nom);
  const auto taille = static_cast<uint32_t>(reponse.Octets.size());
  // The reply leaves by the protocol the order came in on. If that channel has been removed in the
  // meantime, the reply is dropped.
  if (protocole == TCP && FClientTcp)
    FClientTcp->RepondreOrdreReseau(FClientTcp->DuClientOuAuClient(identConnexion), nom, reponse.Octets.data(), taille);
  else if (protocole == UDP && FClientUdp)
    FClientUdp->RepondreOrdreReseau(FClientUdp->AuDestinataire(identConnexion), nom, reponse.Octets.data(), taille);
}

bool TNvClientServeur::RecevoirOrdreTcp(TClasse classe, const TAdresseSocket& adresse, bool essayerInterception,
                                        const std::vector<uint8_t>& octets, int32_t identifiantInterlocuteur,
                                        int32_t autorisations, const std::string& nomOrdre,
                                        const TypeInfosEchange& infos) {
  // A held command that is replayed arrives with false, so it cannot be held a second time.
  if (essayerInterception &&
      IntercepterOrdre(classe, adresse, octets, identifiantInterlocuteur, autorisations, nomOrdre, infos))
    return true;
  return Recevoir(TCP, classe, octets, identifiantInterlocuteur, nomOrdre, infos);
}

bool TNvClientServeur::RecevoirOrdreUdp(TClasse classe, const TAdresseSocket&, const std::vector<uint8_t>& octets,
                                        int32_t identifiantInterlocuteur, int32_t, const std::string& nomOrdre,
                                        const TypeInfosEchange& infos) {
  return Recevoir(UDP, classe, octets, identifiantInterlocuteur, nomOrdre, infos);
}

bool TNvClientServeur::Recevoir(TypeDefinitionProtocole protocole, TClasse classe, const std::vector<uint8_t>& octets,
                                int32_t identifiantInterlocuteur, const std::string& nomOrdre,
                                const TypeInfosEchange& infos) {
  Intf<IInterlocuteur> interlocuteur = InterlocuteurEnregistre(static_cast<uint32_t>(identifiantInterlocuteur));
  // An unknown kind is logged and reported as handled; the order is not run and no reply is sent.
  if (!interlocuteur) {
    Ecrire(Format("Ordre %s ignoré : aucun interlocuteur de genre %d", {nomOrdre, identifiantInterlocuteur}));
    return true;
  }
  // The last callback captures infos by reference, so it can be called only before this method
  // returns.
  ExecuterOrdreRecu(
      {classe, octets.data(), octets.size(), interlocuteur, infos.IdentConnexion},
      [this](TOrdreReseau& o) { AvantExecutionOrdre(o); }, [this](TOrdreReseau& o) { ApresExecutionOrdre(o); },
      [this, protocole, &infos](const TReponseOrdre& r) { Repondre(protocole, r, infos.IdentConnexion); });
  return true;
}

// ---- activation ----

bool TNvClientServeur::Activer(TypeContexteActivation& contexte, bool forcer) {
  // An empty set stands for both protocols. It is written back to the context, so the caller and
  // the listeners of the query see the full set.
  if (contexte.Protocoles.Vide()) contexte.Protocoles = {UDP, TCP};
  const bool udp = contexte.Protocoles.Contient(UDP), tcp = contexte.Protocoles.Contient(TCP);
  // True as soon as one requested protocol is down: with both requested and only UDP active, the
  // activation goes ahead.
  const bool necessaire = (udp && !UdpActif()) || (tcp && !TcpActif());
  try {
    // A listener that fails on the preliminary event does not prevent the activation. One that
    // raises on the query below does: the outer handler closes everything and passes the exception
    // on.
    try {
      FGestionnaireInvocateurs.Declencher<TEvenementChangementActivation>(ECA_Pre, !necessaire, true);
    } catch (const std::exception&) {
    }
    if (necessaire) {
      if (!forcer) FGestionnaireInvocateurs.Declencher<TEvenementQueryActivation>(contexte);
      bool ok = true;
      if (udp && FClientUdp) ok = FClientUdp->Activer(forcer);
      // TCP is tried only after UDP has succeeded. If TCP then fails, UDP is closed again, so that
      // a request for both does not leave half a connection.
      if (ok && tcp && FClientTcp && !FClientTcp->Activer(forcer) && FClientUdp && udp)
        FClientUdp->Desactiver(MDA_Aucun, true);
    }
    if (EstActif()) FGestionnaireInvocateurs.Declencher<TEvenementChangementActivation>(ECA_Post, !necessaire, true);
  } catch (...) {
    TypeContexteDesactivation d;
    // The empty set makes Desactiver close both protocols, not just those that were requested.
    d.Init({}, MDA_Aucun, false);
    try {
      Desactiver(d, true);
    } catch (...) {
    }
    // The first exception is the one passed on; a failure of the cleanup has been swallowed above
    // so as not to replace it.
    throw;
  }
  // A protocol that was not requested does not count: for TCP alone, the state of UDP has no
  // effect on the answer.
  return (!udp || UdpActif()) && (!tcp || TcpActif());
}

bool TNvClientServeur::Desactiver(TypeContexteDesactivation& contexte, bool forcer) {
  if (contexte.Protocoles.Vide()) contexte.Protocoles = {UDP, TCP};
  const bool udp = contexte.Protocoles.Contient(UDP), tcp = contexte.Protocoles.Contient(TCP);
  const bool actif = (udp && UdpActif()) || (tcp && TcpActif());
  FGestionnaireInvocateurs.Declencher<TEvenementChangementActivation>(ECA_Pre, actif, false);
  if (actif) {
    // Forcing skips the question put to the listeners. Unlike in Activer, their exceptions go
    // straight to the caller, and one raised here leaves the channels as they were.
    if (!forcer) FGestionnaireInvocateurs.Declencher<TEvenementQueryDesactivation>(contexte);
    // The channels are always closed with force; the forcer parameter governs only the query
    // above.
    if (udp && FClientUdp) FClientUdp->Desactiver(contexte.Motif, true);
    if (tcp && FClientTcp) FClientTcp->Desactiver(contexte.Motif, true);
  }
  if (!EstActif()) FGestionnaireInvocateurs.Declencher<TEvenementChangementActivation>(ECA_Post, actif, false);
  return !((udp && UdpActif()) || (tcp && TcpActif()));
}

void TNvClientServeur::ReinitialiserPorts() {
  for (TCommunicationIp* c : {static_cast<TCommunicationIp*>(FClientUdp.get()),
                              static_cast<TCommunicationIp*>(FClientTcp.get())})
    if (c) {
      // As a local port, "0" lets the system choose a free one at the next activation.
      c->SetPortLocal("0");
      c->SetPortDistant("0");
    }
}

// ---- the announcement ----

TypeCompatibiliteApplications TNvClientServeur::VerifierCompatibilite(const TEnvoiHostServeur& host,
                                                                      TypeModeDeconnexionApplicatif& cause) {
  // A handler, when set, replaces all the rules below, and setting the cause is then up to it.
  if (SurVerifierCompatibilite) return SurVerifierCompatibilite(host, cause);
  if (host.GenreProduit() != FGenreProduit) {
    cause = MDA_ProduitsIncompatibles;
    return CA_ApplicationsIncompatibles;
  }
  const TypeVersion locale = VersionApplication();
  if (TypeVersion::Comparer(locale, host.Version()) == 0) return CA_MiseAJourInutile;
  if (TypeVersion::Comparer(TypeVersion(locale, 3), TypeVersion(host.Version(), 3)) != 0) {
    cause = MDA_VersionsIncompatibles;
    return CA_MiseAJourObligatoire;
  }
  return CA_MiseAJourPossible;
}

bool TNvClientServeur::DemanderMiseAJour(const TEnvoiHostServeur& host, TypeCompatibiliteApplications compatibilite) {
  // The listener that performs the update reports through this variable. With no listener, or with
  // one that raises, the answer is false and the announcement goes on being examined.
  bool reussie = false;
  try {
    FGestionnaireInvocateurs.Declencher<TEvenementMettreAJour>(static_cast<const TEnvoiHost&>(host), compatibilite,
                                                              reussie);
  } catch (const std::exception&) {
    return false;
  }
  return reussie;
}

void TNvClientServeur::SignalerVersionIncompatible(const TEnvoiHostServeur& host, TypeModeDeconnexionApplicatif cause) {
  FGestionnaireInvocateurs.Declencher<TEvenementVersionServeurIncompatible>(static_cast<const TEnvoiHost&>(host), cause);
}

// ---- TNvClient ----

TNvClient::TNvClient() {
  // Inside this constructor the virtual wiring resolves to TNvClient's version. An override in a
  // further derived class would not be reached, since that part does not exist yet.
  SetClientUdp(std::make_unique<TCommunicationUdpClient>());
  SetClientTcp(std::make_unique<TCommunicationTcpClientConnexion>());
  FConnexionAutomatique = true;
  // No initial port has been recorded yet, so both channels start with "0" on either side.
  ReinitialiserPorts();
}

TNvClient::~TNvClient() { Terminer(); }

void TNvClient::BrancherClientUdp() {
  // The base wiring is kept and extended; leaving it out would lose the activation events.
  TNvClientServeur::BrancherClientUdp();
  FClientUdp->SurChangementServeursPresents = [this](TCommunicationIp*) {
    // The channel raises this in the middle of changing its table, so a listener's failure must
    // not interrupt that change.
    try {
      FGestionnaireInvocateurs.Declencher<TEvenementChangementServeursPresents>();
      if (SurChangementServeursPresents) SurChangementServeursPresents();
    } catch (const std::exception&) {
    }
  };
  FClientUdp->OnRemplirInfosHostClient = [this](TCommunicationIp*, int32_t, TEnvoiHostClient& h) {
    RemplirInfosHostClient(h);
  };
  FClientUdp->OnReceptionHostServeur = [this](TCommunicationIp* s, int32_t i, const TAdresseSocket& a,
                                              TEnvoiHostServeur& h) { return SurReceptionHostServeur(s, i, a, h); };
  FClientUdp->ExecuterOrdreReseau = [this](TCommunicationIp*, const TAdresseSocket& a, const TypeInfosEchange& i,
                                           const std::string& n, int32_t au, int32_t g, std::vector<uint8_t>& o) {
    SurOrdreUdp(a, i, n, au, g, o);
  };
  FClientUdp->OnReceptionReponseOrdre = [this](const TypeInfosEchange& i, const std::string& n, const uint8_t* o,
                                               uint32_t t) { SurReponseUdp(i, n, o, t); };
}

void TNvClient::BrancherClientTcp() {
  TNvClientServeur::BrancherClientTcp();
  FClientTcp->SurMauvaisFormatEchangeDonnees = [this](const TAdresseSocket& a, const std::string& m,
                                                      const std::string& r) {
    FGestionnaireInvocateurs.Declencher<TEvenementMauvaisFormatEchangeDonnees>(a, m, r);
  };
  FClientTcp->OnRemplirInfosHostClient = [this](TCommunicationIp*, int32_t, TEnvoiHostClient& h) {
    RemplirInfosHostClient(h);
  };
  FClientTcp->OnReceptionHostServeur = [this](TCommunicationIp* s, int32_t i, const TAdresseSocket& a,
                                              TEnvoiHostServeur& h) { return SurReceptionHostServeur(s, i, a, h); };
  FClientTcp->ExecuterOrdreReseau = [this](TCommunicationIp*, const TAdresseSocket& a, const TypeInfosEchange& i,
                                           const std::string& n, int32_t au, int32_t g, std::vector<uint8_t>& o) {
    SurOrdreTcp(a, i, n, au, g, o);
  };
  FClientTcp->OnReceptionReponseOrdre = [this](const TypeInfosEchange& i, const std::string& n, const uint8_t* o,
                                               uint32_t t) { SurReponseTcp(i, n, o, t); };
  FClientTcp->OnReceptionDebutRequete = [this](int32_t i) { SurDebutRequete(i); };
  FClientTcp->OnReceptionFinRequete = [this](int32_t i) { SurFinRequete(i); };
  FClientTcp->OnMaJBaseVerrouillee = [this](TCommunicationTcpClient*) { SurMaJBaseVerrouillee(); };
  FClientTcp->OnDeverrouillageMaJBase = [this](bool appliquer) { SurDeverrouillageMaJBase(appliquer); };
}

void TNvClient::SurDesactivationTcp() {
  // The version describes the server of the link that has just closed; the next TCP announcement
  // sets it again.
  FVersionServeur = {};
  TNvClientServeur::SurDesactivationTcp();
}

void TNvClient::SetPortUdpDistant(const std::string& port) {
  FClientUdp->SetPortDistant(port);
  // Only the first non-empty port is remembered as the initial one: after "4000" and then "5000",
  // ReinitialiserPorts goes back to "4000".
  if (!port.empty() && FPortUdpInitial.empty()) FPortUdpInitial = port;
}

void TNvClient::SetPortTcpDistant(const std::string& port) {
  FClientTcp->SetPortDistant(port);
  if (!port.empty() && FPortTcpInitial.empty()) FPortTcpInitial = port;
}

void TNvClient::ReinitialiserPorts() {
  // The base puts "0" everywhere first; the remembered ports then replace it on the remote side
  // only.
  TNvClientServeur::ReinitialiserPorts();
  if (!FPortUdpInitial.empty()) FClientUdp->SetPortDistant(FPortUdpInitial);
  if (!FPortTcpInitial.empty()) FClientTcp->SetPortDistant(FPortTcpInitial);
}

void TNvClient::ConnecterTcp(const std::string& adresse, const std::string& port) {
  TypeContexteDesactivation d;
  d.Init({UDP}, MDA_Silencieux, false);
  // The search for servers stops before the direct connection begins, so that an announcement
  // arriving by UDP cannot redirect the TCP channel meanwhile.
  Desactiver(d, true);
  // Address and port must be set before Activer, which connects with the values it finds.
  FClientTcp->SetAdresseDistant(adresse);
  SetPortTcpDistant(port);
  TypeContexteActivation a;
  a.Init({TCP}, false, false);
  Activer(a, false);
}

namespace {

// Whether an order of this addressing is for this client.
bool PourCeClient(const TypeInfosEchange& infos, int32_t identDirect) {
  switch (infos.Genre) {
    case GE_Unique:
      return infos.IdentConnexion == identDirect;
    case GE_TousConnectesSauf:
    case GE_TousLoguesSauf:
      // The ident names the one client left out: an order for everyone except 7 is run here unless
      // this client is 7.
      return infos.IdentConnexion != identDirect;
    case GE_TousConnectes:
    case GE_TousLogues:
    case GE_TousLoguesAvecBasePublieeDemandee:
    case GE_TousPointNetLoguesEnService:
      return true;
    default:
      // Any other addressing, broadcast included, is not taken as meant for this client.
      return false;
  }
}

}  // namespace

void TNvClient::SurOrdreTcp(const TAdresseSocket& adresse, const TypeInfosEchange& infos, const std::string& nomOrdre,
                            int32_t autorisations, int32_t identifiantInterlocuteur, std::vector<uint8_t>& octets) {
  TClasse classe = ClasseOrdreRecevable(nomOrdre);
  if (!classe) {
    Ecrire("Ordre réseau non autorisé ignoré : " + nomOrdre);
    return;
  }
  // Orders meant for other clients are left without a log line or a reply.
  if (!PourCeClient(infos, FClientTcp->IdentConnexionDirecte())) return;
  RecevoirOrdreTcp(classe, adresse, true, octets, identifiantInterlocuteur, autorisations, nomOrdre, infos);
}

void TNvClient::SurReponseTcp(const TypeInfosEchange&, const std::string&, const uint8_t* octets, uint32_t taille) {
  // Neither the name nor the addressing of the reply is looked at; its place in the order of
  // arrival is what counts.
  PrendreReponse(octets, taille);
}

void TNvClient::SurOrdreUdp(const TAdresseSocket& adresse, const TypeInfosEchange& infos, const std::string& nomOrdre,
                            int32_t autorisations, int32_t identifiantInterlocuteur, std::vector<uint8_t>& octets) {
  // The UDP channel applies no acceptance check of its own to orders, so this test of the class
  // name is what filters them.
  TClasse classe = ClasseOrdreRecevable(nomOrdre);
  if (!classe) {
    Ecrire("Ordre réseau non autorisé ignoré (UDP) : " + nomOrdre);
    return;
  }
  // The ident compared is the one held by the TCP channel: an order received by UDP runs only if
  // it is addressed to exactly that connection.
  if (infos.Genre != GE_Unique || infos.IdentConnexion != FClientTcp->IdentConnexionDirecte()) return;
  RecevoirOrdreUdp(classe, adresse, octets, identifiantInterlocuteur, autorisations, nomOrdre, infos);
}

void TNvClient::SurReponseUdp(const TypeInfosEchange&, const std::string&, const uint8_t* octets, uint32_t taille) {
  // UDP replies draw on the same waiting list as TCP ones.
  PrendreReponse(octets, taille);
}

bool TNvClient::SurReceptionHostServeur(TCommunicationIp* sender, int32_t identConnexion,
                                        const TAdresseSocket& adresse, TEnvoiHostServeur& host) {
  const bool tcp = sender == FClientTcp.get();
  const TypeDefinitionProtocole protocole = tcp ? TCP : UDP;
  // An announcement for another client would be relayed: no relay here.
  if (tcp && identConnexion != FClientTcp->IdentConnexionDirecte()) return true;
  SetIdentServeurDonnees(host.IdentServeurDonnees());
  TypeModeDeconnexionApplicatif cause = MDA_Aucun;
  const TypeCompatibiliteApplications compatibilite = VerifierCompatibilite(host, cause);
  // The tests run from left to right, so an update is requested only when the applications are
  // compatible and the protocol is one that acts on the verdict. A successful update ends the
  // handling here.
  if (compatibilite != CA_ApplicationsIncompatibles && TraiterCompatibilite(protocole, cause) &&
      DemanderMiseAJour(host, compatibilite))
    return false;
  // A merely possible update does not come in here: the connection goes on with the small version
  // difference.
  if ((compatibilite == CA_MiseAJourObligatoire || compatibilite == CA_VersionsIncompatibles ||
       compatibilite == CA_ApplicationsIncompatibles) &&
      TraiterCompatibilite(protocole, cause)) {
    SignalerVersionIncompatible(host, cause);
    TypeContexteDesactivation d;
    // The empty set closes both channels, whichever one the announcement came through.
    d.Init({}, MDA_VersionsIncompatibles, false);
    Desactiver(d, true);
    return false;
  }
  if (tcp) {
    FVersionServeur = TypeVersion(host.Version(), 4);
  } else if (TypeServeurIP* serveur = FClientUdp->TableServeurPresent()
                                          ? FClientUdp->TableServeurPresent()->ParAdresse(adresse)
                                          : nullptr) {
    // The verdict is stored in the server's record, where a list of servers can show it. A sender
    // no longer in the table skips this branch and goes on to the general event.
    serveur->VersionCompatible = compatibilite;
    serveur->CauseIncompatibilite = cause;
    // Without automatic connection, the server just stays in the table and nothing is opened.
    if (!FConnexionAutomatique) return true;
    // Set on the channel directly and not through SetPortTcpDistant, so the announced port is not
    // remembered as the initial one.
    FClientTcp->SetPortDistant(std::to_string(host.PortTcp()));
    // The address is the one the datagram came from, not the host name written in the
    // announcement.
    FClientTcp->SetAdresseDistant(TAdresseSocket{adresse.Adresse, 0}.ToString());
    TypeContexteActivation a;
    a.Init({TCP}, false, false);
    Activer(a, false);
    TypeContexteDesactivation d;
    d.Init({UDP}, MDA_Aucun, false);
    // Closing UDP empties the table and destroys the record, so serveur must not be used from here
    // on.
    Desactiver(d, false);
    return false;
  }
  // Stays true when a listener raises, and in that case the direct handler is not called.
  bool reponse = true;
  try {
    FGestionnaireInvocateurs.Declencher<TEvenementReceptionHostServeur>(protocole,
                                                                        static_cast<const TEnvoiHostServeur&>(host),
                                                                        identConnexion);
    if (SurReceptionHostServeurH) reponse = SurReceptionHostServeurH(identConnexion, host);
  } catch (const std::exception&) {
  }
  return reponse;
}

void TNvClient::RemplirInfosHostClient(TEnvoiHostClient& host) {
  host.SetGenreProcess(FGenreApplication);
  host.SetGenreProduit(FGenreProduit);
  host.SetNomApplication(FNomApplication);
  // The machine name may be impossible to obtain; the announcement then goes out without it
  // instead of failing.
  try {
    host.SetHost(NomMachineComplet());
  } catch (const std::exception&) {
  }
  host.SetVersion(VersionApplication());
  Intf<IInformationApplication> info;
  if (TSingletonDictionnaireExtensions::TryGet(info) && info) {
    host.SetStrVersion(info->TexteVersion(4, 0));
  } else {
    // Without the information service, the text is built from the version numbers themselves.
    host.SetStrVersion(VersionApplication().EnChaine());
  }
}

void TNvClient::SurDebutRequete(int32_t identEmetteur) {
  // Listeners are only being informed here; if one fails, the channel must still go on with the
  // request.
  try {
    FGestionnaireInvocateurs.Declencher<TEvenementAvantExecutionRequete>(identEmetteur);
  } catch (const std::exception&) {
  }
}

void TNvClient::SurFinRequete(int32_t identEmetteur) {
  try {
    FGestionnaireInvocateurs.Declencher<TEvenementApresExecutionRequete>(identEmetteur);
  } catch (const std::exception&) {
  }
}

// ---- TNvClientDonnees ----

TNvClientDonnees::TNvClientDonnees() { FModeRelais = 0; }

TNvClientDonnees::~TNvClientDonnees() { Terminer(); }

void TNvClientDonnees::SurDeconnexionApplicatif(int32_t identConnexion, TypeModeDeconnexionApplicatif cause,
                                                TDateTime date) {
  TypeContexteDesactivation d;
  d.Init({TCP}, MDA_Aucun, false);
  // The link is closed before the handlers are told, so they already find TCP down. UDP is left as
  // it is.
  Desactiver(d, true);
  TNvClient::SurDeconnexionApplicatif(identConnexion, cause, date);
}

void TNvClientDonnees::RemplirInfosHostClient(TEnvoiHostClient& host) {
  // The handler runs first, so the fields that the base method sets afterwards override its
  // values.
  if (SurRemplirInfosHostClient) SurRemplirInfosHostClient(FClientTcp->IdentConnexionDirecte(), host);
  TNvClient::RemplirInfosHostClient(host);
}

bool TNvClientDonnees::IntercepterOrdre(TClasse classe, const TAdresseSocket& adresse,
                                        const std::vector<uint8_t>& octets, int32_t identifiantInterlocuteur,
                                        int32_t autorisations, const std::string& nomOrdre,
                                        const TypeInfosEchange& infos) {
  // The lock and the list are both tested, since the list exists only between the locking event
  // and the unlocking one.
  if (!classe || !FClientTcp->GetMaJBaseVerrouillee() || !FBuffersCommandes) return false;
  // Whether the order is a modification command: asked of the order read.
  try {
    bool reponseAttendue = true;
    // Read once just to learn its type, then discarded. The replay reads it again from the bytes
    // kept below, so execution starts from a fresh object.
    TPossede<TOrdreReseau> ordre = LireOrdreRecu(classe, octets.data(), octets.size(), nullptr, reponseAttendue);
    Intf<ICommandeModification> commande;
    if (!ordre || !Supports(ordre->AsIInterface(), commande)) return false;
  } catch (const Exception&) {
    return false;  // run as any order: its failure is answered
  }
  // The address, addressing and bytes are stored with the command, as the replay happens long
  // after the channel has moved on to other frames.
  FBuffersCommandes->push_back(
      {classe, adresse, infos, nomOrdre, autorisations, identifiantInterlocuteur, octets});
  // Reported as handled although not yet run: its reply, if one is expected, leaves only after the
  // replay.
  return true;
}

void TNvClientDonnees::SurMaJBaseVerrouillee() {
  // A new lock starts with an empty list, and commands still held from a previous one are dropped.
  FBuffersCommandes = std::make_unique<std::vector<TBufferCommandeModification>>();
}

void TNvClientDonnees::SurDeverrouillageMaJBase(bool appliquer) {
  // The list is detached before the replay, so the member is null meanwhile: a command arriving
  // during the replay is run at once and not added to the vector being walked.
  std::unique_ptr<std::vector<TBufferCommandeModification>> commandes = std::move(FBuffersCommandes);
  // Unlocking without applying discards the held commands, and nothing is sent back for them.
  if (!commandes || !appliquer) return;
  for (const TBufferCommandeModification& c : *commandes) {
    // Each command has its own handler: one that fails is logged, and those after it still run in
    // their order of arrival.
    try {
      RecevoirOrdreTcp(c.RequestClass, c.AdresseEmetteur, false, c.Parametre, c.IdentifiantInterlocuteur,
                       c.AutorisationsSpeciales, c.NomOrdre, c.InfosEchange);
    } catch (const std::exception& e) {
      Ecrire(std::string("Commande de modification rejouée en échec : ") + e.what());
    }
  }
}

}  // namespace kc
