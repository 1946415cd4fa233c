/*
 * Exchanges orders over TCP: a wrapper turns the platform socket's events into replaceable
 * handlers, a base class moves bytes and frames, and a client class holds the single connection to
 * a server. Received bytes go into the connection's reception buffer, from which
 * TraiterTramesRecues takes the frames. A frame to send is encrypted if its flux asks for it, then
 * offered to the socket, and what the socket does not take waits in the send buffer for the next
 * write event. A synchronous order waits by running the main loop, so other handlers can run
 * before it returns.
 */
#include "clientserver/orders/CommunicationTcp.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "clientserver/orders/OrdresBaseUtilisateurs.h"
#include "clientserver/orders/OrdresReseau.h"
#include "clientserver/transport/OctetsPetitBoutiste.h"
#include "platform/BouclePrincipale.h"
#include "platform/PartageLectures.h"
#include "platform/Reseau.h"

namespace kc {

namespace {

TAdresseSocket Adresse(const platform::TPointIp& point) { return {point.Adresse, point.Port}; }

// The message of the reply to an order that the channel refuses.
constexpr const char* kReponseForcee = " Réponse forcée sur requete non autorisée";

}  // namespace

// ---- the platform's socket ----

TSocketConnexionTcpPlateforme::TSocketConnexionTcpPlateforme()
    : FSocket(std::make_unique<platform::TSocketTcp>(platform::TBouclePrincipale::Instance())) {
  Brancher();
}

TSocketConnexionTcpPlateforme::TSocketConnexionTcpPlateforme(std::unique_ptr<platform::TSocketTcp> socket)
    : FSocket(std::move(socket)) {
  Brancher();
}

TSocketConnexionTcpPlateforme::~TSocketConnexionTcpPlateforme() = default;

// The handlers are looked up when an event comes, so replacing or clearing SurLecture and the
// others takes effect without installing the events again. Nothing after the call of f may touch a
// member, since the wrapper may be gone by then.
void TSocketConnexionTcpPlateforme::Brancher() {
  // Each event is a copy of the handler: the handler may free this socket.
  platform::TEvenementsSocketTcp e;
  e.Connexion = [this] {
    auto f = SurConnexion;
    if (f) f();
  };
  e.Deconnexion = [this] {
    auto f = SurDeconnexion;
    if (f) f();
  };
  e.Lecture = [this] {
    // The platform raises this event without the shared data being held (LectureSansRetenue
    // below). It is taken here, unless the owner of the socket has said that it sees to it itself.
    if (!LectureSansRetenue) platform::TPartageLectures::Retenir();
    auto f = SurLecture;
    if (f) f();
  };
  e.LectureSansRetenue = true;
  e.Ecriture = [this] {
    auto f = SurEcriture;
    if (f) f();
  };
  e.Erreur = [this](TEvenementErreurSocket genre, int code) {
    auto f = SurErreur;
    if (f) f(genre, code);
  };
  FSocket->DefinirEvenements(std::move(e));
}

void TSocketConnexionTcpPlateforme::Connecter(const std::string& hote, uint16_t port) {
  try {
    FSocket->Connecter(hote, port);
  } catch (const platform::EErreurSystemeReseau& e) {
    // Turned into the common Exception, so that callers need not know the platform's error class.
    throw Exception(e.what());
  }
}

TAdresseSocket TSocketConnexionTcpPlateforme::AdresseLocale() const { return Adresse(FSocket->AdresseLocale()); }

TAdresseSocket TSocketConnexionTcpPlateforme::AdresseDistante() const { return Adresse(FSocket->AdresseDistante()); }

// ---- TCommunicationTcp ----

TCommunicationTcp::TCommunicationTcp(IBlackListageClientServeur* blackList)
    : TCommunicationIp(blackList), FTimerKeepAlive(kPeriodeKeepAlive, [this] { SendHeartBeat(); }) {
  SetProtocole(TCP);
  DefinirOrdresOrdreReseau();
}

TCommunicationTcp::~TCommunicationTcp() {
  // The timer's callback uses this object and its socket, so it is stopped before the socket is
  // freed.
  FTimerKeepAlive.SetActif(false);
  FSocket.reset();
}

bool TCommunicationTcp::SetTraitementLongEnCoursLocal(bool valeur) {
  // The state is taken at once without asking a peer; the true result lets
  // SetTraitementLongEnCours go on to its notifications.
  FTraitementLongEnCours = valeur;
  return true;
}

bool TCommunicationTcp::SetTraitementLongEnCoursServeur(bool) { return true; }

void TCommunicationTcp::NotifierChangementTraitementLong(bool enCours, TypeGenreProcess genre, int32_t identConnexion) {
  if (OnChangementTraitementLongEnCours) OnChangementTraitementLongEnCours(this, enCours, genre, identConnexion);
}

// This level knows no connection. The false result makes LectureSocket drop the bytes and
// EnvoyerTrameSur send nothing, until a derived class supplies the flux and its buffer.
bool TCommunicationTcp::EtatFluxConnexion(TSocketConnexionTcp*, size_t, int32_t&, TypeInfoFluxDonnees&,
                                          TBufferDynamique*&, std::string&) {
  return false;
}

bool TCommunicationTcp::AccepterOrdreReseau(int32_t, const std::string&, int32_t, int32_t) { return true; }

bool TCommunicationTcp::AccepterOctets(int32_t, const std::string&) { return true; }

void TCommunicationTcp::ConnexionSocket(TSocketConnexionTcp*) {}

void TCommunicationTcp::DeconnexionSocket(TSocketConnexionTcp*) {}

void TCommunicationTcp::ExceptionLecture(TSocketConnexionTcp* socket, const Exception&) {
  FermerSocket(socket, MDA_Aucun);
}

void TCommunicationTcp::FermerSocket(TSocketConnexionTcp* socket, TypeModeDeconnexionApplicatif) {
  if (socket) socket->Fermer();
}

std::unique_ptr<TSocketConnexionTcp> TCommunicationTcp::NouveauSocket() {
  return std::make_unique<TSocketConnexionTcpPlateforme>();
}

void TCommunicationTcp::CreerSocket() {
  // The earlier socket is closed and unhooked first, so that a late event of it cannot be taken
  // for one of the new connection.
  LibererSocket();
  FSocket = NouveauSocket();
  BrancherSocket(FSocket.get());
}

void TCommunicationTcp::LibererSocket() {
  if (!FSocket) return;
  FSocket->Fermer();
  DebrancherSocket(FSocket.get());
  // An event of this socket may be running (a reconnection from a handler):
  // the socket goes once the loop is back.
  std::shared_ptr<TSocketConnexionTcp> ancien(FSocket.release());
  // The closure does nothing when run; the shared pointer it captures is what keeps the old socket
  // alive until the loop has destroyed the closure.
  platform::TBouclePrincipale::Instance().Poster([ancien] {});
}

TypeGenreProcess TCommunicationTcp::GetGenreProcess(int32_t) { return GP_Inconnu; }

// Without a list of clients here, this method and the three that follow narrow their recipients to
// the one connection given.
TypeInfosEchange TCommunicationTcp::DuClientOuATousLesClientsLogues(int32_t identClient) {
  return {identClient, GE_Unique};
}

TypeInfosEchange TCommunicationTcp::DuClientOuATousLesClientsLoguesAvecBasePublieeDemandee(int32_t identClient) {
  return {identClient, GE_Unique};
}

TypeInfosEchange TCommunicationTcp::DuClientOuATousLesClientsConnectes(int32_t identClient) {
  return {identClient, GE_Unique};
}

TypeInfosEchange TCommunicationTcp::DuClientOuAuClient(int32_t identClient) { return {identClient, GE_Unique}; }

TypeInfosFluxDonnees TCommunicationTcp::GetInfosFlux(TSocketConnexionTcp*) { return {}; }

void TCommunicationTcp::SetInfosFlux(TSocketConnexionTcp*, const TypeInfosFluxDonnees&) {}

// Applies the change according to whose long processing it is, and notifies only if it was
// accepted. For GP_Client, identConnexion 0 addresses everybody connected, while 7 addresses what
// DuClientOuAuClient gives for 7. The notification carries the identity found in infos, which may
// differ from the argument. Another kind of process changes nothing and gives false.
bool TCommunicationTcp::SetTraitementLongEnCours(bool valeur, TypeGenreProcess genre, int32_t identConnexion) {
  TypeInfosEchange infos;
  bool fait = false;
  switch (genre) {
    case GP_Serveur:
      fait = SetTraitementLongEnCoursServeur(valeur);
      infos = DuClientOuATousLesClientsLogues(identConnexion);
      break;
    case GP_Client:
      fait = SetTraitementLongEnCoursLocal(valeur);
      infos = identConnexion ? DuClientOuAuClient(identConnexion) : AToutLeMondeConnecte();
      break;
    default:
      return false;
  }
  if (fait) {
    NotifierChangementTraitementLong(valeur, genre, infos.IdentConnexion);
    ApresChangementTraitementLong();
  }
  return fait;
}

void TCommunicationTcp::SetKeepAlive(bool valeur) {
  FKeepAlive = valeur;
  // The wish is remembered without a connection, but the timer runs only over a connected socket.
  FTimerKeepAlive.SetActif(valeur && FSocket && FSocket->Connecte());
}

// ---- network orders ----

void TCommunicationTcp::RefuserBlocOrdreReseau(const TypeInfosEchange& infos, const TBlocOrdreReseau& bloc) {
  // Read with the expected class: bytes that name another class are refused
  // before anything is built, and answered as an unreadable order.
  bool reponseAttendue = true;
  // Only the reply flag of the request is wanted here. If the request cannot be read, or reading
  // it throws, a reply is assumed, so that a peer which waits for one is not left waiting.
  try {
    if (!LireRequeteOrdre(bloc.Ordre, bloc.Taille, reponseAttendue, nullptr)) reponseAttendue = true;
  } catch (const Exception&) {
    reponseAttendue = true;
  }
  if (!reponseAttendue) return;
  Exception refus(kReponseForcee);
  // The refusal goes out as an order of its own, under its own name and not that of the refused
  // order.
  TPossede<TOrdreDeclencherException> reponse(Nouveau<TOrdreDeclencherException>(refus));
  const std::vector<uint8_t> octets = EcrireReponseOrdre(*reponse, nullptr);
  RepondreOrdreReseau(DuClientOuAuClient(infos.IdentConnexion), TypeChaineCourte128(reponse->GetNomOrdre()),
                      octets.data(), static_cast<uint32_t>(octets.size()));
}

// ---- per-connection operations ----

void TCommunicationTcp::BrancherSocket(TSocketConnexionTcp* socket) {
  // The handlers hold bare pointers to this object and to the socket. A socket that outlives this
  // object or its place in FSocket, as in LibererSocket, must therefore be unhooked.
  socket->SurConnexion = [this, socket] { ConnexionSocket(socket); };
  socket->SurDeconnexion = [this, socket] { DeconnexionSocket(socket); };
  socket->SurLecture = [this, socket] { LectureSocket(socket); };
  // Tells the wrapper whether the read event may arrive without the shared data being taken first.
  socket->LectureSansRetenue = LectureHorsPartage();
  socket->SurEcriture = [this, socket] { EcritureSocket(socket); };
  socket->SurErreur = [this, socket](TEvenementErreurSocket genre, int code) { ErreurSocket(socket, genre, code); };
}

void TCommunicationTcp::DebrancherSocket(TSocketConnexionTcp* socket) {
  socket->SurConnexion = nullptr;
  socket->SurDeconnexion = nullptr;
  socket->SurLecture = nullptr;
  socket->LectureSansRetenue = false;
  socket->SurEcriture = nullptr;
  socket->SurErreur = nullptr;
}

void TCommunicationTcp::EnvoyerTrameSur(TSocketConnexionTcp* socket, std::vector<uint8_t> trame) {
  int32_t ident = 0;
  TypeInfoFluxDonnees flux;
  TBufferDynamique* envoi = nullptr;
  std::string identMachine;
  // With no flux or no send buffer for this socket, the frame is dropped without an error.
  if (!EtatFluxConnexion(socket, kFluxEnvoi, ident, flux, envoi, identMachine) || !envoi) return;
  // Encrypted before it is buffered, so that the send buffer holds bytes ready for the wire and
  // EcritureSocket can flush them without knowing the format.
  if (flux.Format == kFormatChiffre) trame = ChiffrerTrame(trame, static_cast<std::string>(flux.CleFlux));
  EcrireOctets(socket, *envoi, std::move(trame));
}

// Sends directly while nothing is waiting, and buffers the rest, so that bytes leave in the order
// they were given. If 100 bytes are offered as one piece and the socket takes 60, the loop stops
// with envoyes at 60 and the last 40 go into the buffer. If bytes were already waiting, they are
// offered first and all 100 new ones are put behind them.
void TCommunicationTcp::EcrireOctets(TSocketConnexionTcp* socket, TBufferDynamique& envoi,
                                     std::vector<uint8_t> octets) {
  FTimerKeepAlive.SetActif(false);
  const uint8_t* p = octets.data();
  const size_t n = octets.size();
  size_t envoyes = 0;
  bool abandon = false;
  if (envoi.Size() == 0) {
    while (envoyes < n) {
      // Tested before each piece, because the connection can be lost between two of them.
      if (!FSocketValide || !socket || !socket->Connecte()) {
        EnvoiImpossible();
        break;
      }
      const size_t morceau = std::min(kTailleMorceauEnvoi, n - envoyes);
      int64_t pris = -1;
      try {
        pris = socket->Envoyer(p + envoyes, morceau);
      } catch (const std::exception&) {
        pris = -1;
      }
      if (pris < 0) {
        // The rest is dropped: the connection is broken.
        abandon = true;
        EnvoiImpossible();
        break;
      }
      envoyes += static_cast<size_t>(pris);
      // A short write means that the socket can take no more for now; insisting would only spin.
      if (static_cast<size_t>(pris) < morceau) break;
    }
  } else if (socket) {
    // The older bytes must go first, or the peer would receive the stream out of order.
    envoi.EcrireSocket(*socket);
  }
  if (!abandon && envoyes < n && socket && socket->Connecte()) {
    // Read before the Put, after which the buffer is no longer empty.
    const bool vide = envoi.Size() == 0;
    envoi.Put(p + envoyes, n - envoyes);
    // Behind bytes the socket just took whole: nothing else would send them.
    if (vide && envoyes == 0) envoi.EcrireSocket(*socket);
    // A peer that stops reading would make this buffer grow without limit, so the connection is
    // closed once more than kTailleMaxOrdre bytes are waiting.
    if (envoi.Size() > static_cast<int64_t>(kTailleMaxOrdre)) FermerSocket(socket, MDA_Aucun);
  }
  RedemarrerKeepAlive();
}

// Runs when the socket can take bytes again, and sends on what EcrireOctets left in the buffer.
void TCommunicationTcp::EcritureSocket(TSocketConnexionTcp* socket) {
  FTimerKeepAlive.SetActif(false);
  int32_t ident = 0;
  TypeInfoFluxDonnees flux;
  TBufferDynamique* envoi = nullptr;
  std::string identMachine;
  if (EtatFluxConnexion(socket, kFluxEnvoi, ident, flux, envoi, identMachine) && envoi) envoi->EcrireSocket(*socket);
  RedemarrerKeepAlive();
}

// The reception buffer belongs to the connection and not to this call, so the start of an
// unfinished frame can stay there until the next read event.
void TCommunicationTcp::LectureSocket(TSocketConnexionTcp* socket) {
  int32_t ident = 0;
  TypeInfoFluxDonnees flux;
  TBufferDynamique* reception = nullptr;
  std::string identMachine;
  // With LectureHorsPartage the main thread's shared data may be given up
  // here: the bytes are received and the frames decoded meanwhile, and
  // TraiterTramesRecues takes the data back before an order runs.
  try {
    // The order of these tests counts: EtatFluxConnexion fills in the identity on which
    // AccepterOctets then decides.
    if (!EtatFluxConnexion(socket, kFluxReception, ident, flux, reception, identMachine) || !reception ||
        !AccepterOctets(ident, identMachine)) {
      // Bytes that are not read are dropped, so that the socket does not
      // keep announcing them.
      uint8_t poubelle[4096];
      while (socket->Recevoir(poubelle, sizeof poubelle) > 0) {
      }
      return;
    }
    reception->LireSocket(*socket);
    TraiterTramesRecues(*reception, socket->AdresseDistante(), flux, identMachine);
  } catch (const Exception& e) {
    // The exception may come while the shared data is given up. It is taken back before
    // ExceptionLecture, which can close the connection and so run the application's handlers.
    platform::TPartageLectures::Retenir();
    ExceptionLecture(socket, e);
  }
}

void TCommunicationTcp::ErreurSocket(TSocketConnexionTcp* socket, TEvenementErreurSocket genre, int code) {
  // An error from a socket that is not marked valid is not passed on and leaves the code at 0.
  if (!FSocketValide) {
    FCodeErreur = 0;
    return;
  }
  FCodeErreur = code;
  FErreurEvenement = genre;
  if (SurErreurSocket) SurErreurSocket(this, socket, genre, FCodeErreur);
}

// ---- TCommunicationTcpClient ----

TCommunicationTcpClient::TCommunicationTcpClient(IBlackListageClientServeur* blackList) : TCommunicationTcp(blackList) {
  using T = TCommunicationTcpClient;
  // The two numbers frame the payload length, here 8 to 16. Handlers that use only some lengths of
  // their range test taille themselves; those declared with a single length read p without a test.
  DefinirOrdreReseau(CM_ENVOYER_IDENT_CONNEXION, "CM_ENVOYER_IDENT_CONNEXION", 8, 16,
                     TypeTraitementOrdre(this, &T::TraiterEnvoyerIdentConnexion));
  DefinirOrdreReseau(CM_DEBUT_REQUETE, "CM_DEBUT_REQUETE", 0, 4, TypeTraitementOrdre(this, &T::TraiterDebutRequete));
  DefinirOrdreReseau(CM_FIN_REQUETE, "CM_FIN_REQUETE", 0, 4, TypeTraitementOrdre(this, &T::TraiterFinRequete));
  DefinirOrdreReseau(CM_REPONDRE_TRAITEMENT_LONG, "CM_REPONDRE_TRAITEMENT_LONG", 1, 1,
                     TypeTraitementOrdre(this, &T::TraiterRepondreTraitementLong));
  DefinirOrdreReseau(CM_TRAITEMENT_LONG_MODIFIE, "CM_TRAITEMENT_LONG_MODIFIE", 403, 403,
                     TypeTraitementOrdre(this, &T::TraiterTraitementLongModifie));
}

TCommunicationTcpClient::~TCommunicationTcpClient() {
  // Done here and not left to the base destructor: by then the client's overrides and members
  // would be gone, and its own DesactiverCommunication could no longer run.
  if (Actif()) Desactiver(MDA_Aucun, true);
  FTimerKeepAlive.SetActif(false);
  // The base destructor frees the socket later; once unhooked, it can no longer call into a client
  // that is already partly destroyed.
  if (FSocket) DebrancherSocket(FSocket.get());
}

void TCommunicationTcpClient::SignalerMauvaisFormatEchange(const TAdresseSocket& adresse,
                                                           const std::string& identMachine,
                                                           const std::string& raison) {
  // The connection is given up before the base class reports the bad exchange.
  Desactiver(MDA_Aucun, false);
  TCommunicationTcp::SignalerMauvaisFormatEchange(adresse, identMachine, raison);
}

void TCommunicationTcpClient::EnvoyerTrame(const TypeInfosEchange& infos, std::vector<uint8_t> trame) {
  // The client has one peer, so a frame meant for a group of connections is not sent.
  if (infos.Genre != GE_Unique) return;
  EnvoyerTrameSur(FSocket.get(), std::move(trame));
}

bool TCommunicationTcpClient::EtatFluxConnexion(TSocketConnexionTcp*, size_t sens, int32_t& identConnexion,
                                                TypeInfoFluxDonnees& flux, TBufferDynamique*& buffer,
                                                std::string& identMachine) {
  // With a single connection the socket does not matter, and the direction alone selects the
  // entry. The flux is handed out as a copy, the buffer as the member itself, so that callers add
  // to it or empty it in place.
  identConnexion = 0;
  flux = FInfosFluxDonnees[sens];
  buffer = &FBuffersCommunication[sens];
  identMachine.clear();
  return true;
}

bool TCommunicationTcpClient::ActiverCommunication() {
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer(
        "TCommunicationTcpClient(%x).ActiverCommunication (port serveur = \"%s\", adresse serveur = \"%s\") --->",
        {IdTrace(), PortDistant(), AdresseDistant()}, 1);
  try {
    CreerSocket();
    FIdentConnexionDirecte = 0;
    FIdentConnexionServeurDonnees = 0;
    // A new connection: nothing of the previous one is kept.
    FBuffersCommunication[kFluxEnvoi].Clear();
    FBuffersCommunication[kFluxReception].Clear();
    int64_t port = -1;
    // The port may be given as a number or as a service name: 8080 is used as it stands, while
    // text that is not a decimal number is looked up among the TCP services. An unknown name fails
    // the activation.
    if (!EntierDecimal(PortDistant(), port)) {
      std::optional<TypeEntreeService> service = ServiceParNom(PortDistant(), "tcp");
      if (!service) return false;
      port = service->Port;
    }
    // Checked before the narrowing cast below, which would silently turn 70000 into 4464.
    if (port < 0 || port > 65535) return false;
    std::string adresse = AdresseDistant();
    // Spaces are removed inside the text as well as at its ends.
    adresse.erase(std::remove(adresse.begin(), adresse.end(), ' '), adresse.end());
    FSocket->Connecter(adresse, static_cast<uint16_t>(port));
    // Says that the attempt was started without an error, not that the connection is up:
    // ConnexionSocket sets FConnecte for that. While this flag is false, EcrireOctets sends
    // nothing directly and ErreurSocket reports nothing.
    FSocketValide = true;
    return TCommunicationTcp::ActiverCommunication();
  } catch (const std::exception& e) {
    if (TTraceSimple* t = TraceReseau())
      t->FormatterEtTracer("TCommunicationTcpClient(%x).ActiverCommunication : %s", {IdTrace(), std::string(e.what())},
                           1);
    // A failure is told by the trace and the false result; standard exceptions do not reach the
    // caller.
    if (FSocket) FSocket->Fermer();
    FSocketValide = false;
    return false;
  }
}

bool TCommunicationTcpClient::DesactiverCommunication(TypeModeDeconnexionApplicatif mode) {
  TCommunicationTcp::DesactiverCommunication(mode);
  FTimerKeepAlive.SetActif(false);
  FTraitementLongEnCours = false;
  // DeconnexionSocket below may call Desactiver again. The socket is closed by then, so this block
  // is not entered a second time and the disconnection is not told twice from here.
  if (FSocket && FSocket->Ouvert()) {
    FSocket->Fermer();
    // Closing the socket tells its disconnection.
    DeconnexionSocket(FSocket.get());
  }
  FSocketValide = false;
  // The format and key of this connection must not be applied to the frames of the next one.
  FInfosFluxDonnees = {};
  // No reply can come any more; abandoning the order lets a wait in EnvoyerOrdreSynchrone end.
  AbandonnerOrdreSynchrone();
  return true;
}

void TCommunicationTcpClient::ConnexionSocket(TSocketConnexionTcp* socket) {
  if (TTraceSimple* t = TraceReseau()) t->Tracer("TCommunicationTcpClient.ConnexionSocket() --->", 2);
  FCodeErreur = 0;
  const TAdresseSocket locale = socket->AdresseLocale();
  const TAdresseSocket distante = socket->AdresseDistante();
  // TCP allows a socket to connect to itself when the local port chosen for it is the very port it
  // aims at. Equal ports alone prove nothing, as two machines may use the same number, so the
  // remote address must also be one of this machine's. In that case the socket is closed before
  // FConnecte is set or SurConnexion called.
  if (locale.Port == distante.Port) {
    bool adresseLocale = TIPAddress(static_cast<int32_t>(distante.Adresse)).IsLoopback();
    if (!adresseLocale)
      for (int32_t a : AdressesIpLocalesNumeriques())
        if (static_cast<uint32_t>(a) == distante.Adresse) adresseLocale = true;
    if (adresseLocale) {
      // Connected to itself: no server is listening there.
      socket->Fermer();
      return;
    }
  }
  FConnecte = true;
  if (SurConnexion) SurConnexion(this, FIdentConnexionDirecte, 0);
  RedemarrerKeepAlive();
  if (TTraceSimple* t = TraceReseau()) t->Tracer("TCommunicationTcpClient.ConnexionSocket() <---", 2);
}

void TCommunicationTcpClient::DeconnexionSocket(TSocketConnexionTcp*) {
  if (TTraceSimple* t = TraceReseau()) t->Tracer("TCommunicationTcpClient.DeconnexionSocket() --->", 2);
  // Cleared first, so that what Desactiver and SurDeconnexion run already sees the client as
  // disconnected. Actif is tested because this method is also called in the course of a
  // deactivation.
  FConnecte = false;
  if (Actif()) Desactiver(MDA_Aucun, true);
  if (SurDeconnexion) SurDeconnexion(this, FIdentConnexionDirecte, 0);
  if (TTraceSimple* t = TraceReseau()) t->Tracer("TCommunicationTcpClient.DeconnexionSocket() <---", 2);
}

void TCommunicationTcpClient::FermerSocket(TSocketConnexionTcp*, TypeModeDeconnexionApplicatif mode) {
  // The client has no other connection to keep, so closing its socket means deactivating the whole
  // communication.
  Desactiver(mode, false);
}

void TCommunicationTcpClient::SendHeartBeat() { EnvoyerOrdre(DuClient(0), CM_HEART_BIT); }

void TCommunicationTcpClient::VerrouillerMaJBase() {
  FVerrouillageMaJBase = true;
  if (OnMaJBaseVerrouillee) OnMaJBaseVerrouillee(this);
}

void TCommunicationTcpClient::DeverrouillerMaJBase(bool jouerCommandes) {
  // Lowers both flags when the method is left, also when the callback throws; otherwise the base
  // would stay locked. They are both still up while the callback runs if VerrouillerMaJBase came
  // before.
  struct TFin {
    TCommunicationTcpClient* c;
    ~TFin() {
      c->FEnMAJBase = false;
      c->FVerrouillageMaJBase = false;
    }
  };
  FEnMAJBase = true;
  TFin fin{this};
  if (OnDeverrouillageMaJBase) OnDeverrouillageMaJBase(jouerCommandes);
}

// ---- synchronous orders ----

void TCommunicationTcpClient::AttendreOrdreSynchrone() {
  // The reply arrives through this same loop, so blocking the thread would keep it from ever
  // coming. Any handler may run during the wait, including one that sends another synchronous
  // order.
  auto& boucle = platform::TBouclePrincipale::Instance();
  while (!FOrdreSynchroneTermine && !boucle.Termine()) boucle.TraiterMessage();
  // The loop has ended: the order will not be answered.
  if (!FOrdreSynchroneTermine) AbandonnerOrdreSynchrone();
}

// Sends an order and returns once it has been validated or abandoned; true means validated. A
// tempsMax of 0 sets no time limit, and another value abandons the order after that many
// milliseconds.
bool TCommunicationTcpClient::EnvoyerOrdreSynchrone(const TypeInfosEchange& infos, uint32_t ordreId, int tempsMax,
                                                    uint8_t version) {
  // The state of a pending order is held in two shared flags, so there can be only one at a time:
  // an earlier one is waited for first.
  AttendreOrdreSynchrone();
  // A handler can send order B after order A was answered but before A's caller has read its
  // result. Putting this value back at the end keeps them apart: if A succeeded and B is
  // abandoned, B returns false and A still reads true.
  const bool precedent = FOrdreSynchroneOK;
  FOrdreSynchroneTermine = false;
  uint64_t delai = 0;
  auto& boucle = platform::TBouclePrincipale::Instance();
  // Whatever happens, the delay goes and no order stays pending.
  struct TFin {
    TCommunicationTcpClient* c;
    platform::TBouclePrincipale& boucle;
    // Held by reference, because the timer is created after this guard; 0 means that there is none
    // to remove.
    uint64_t& delai;
    ~TFin() {
      if (delai) boucle.SupprimerMinuterie(delai);
      if (!c->FOrdreSynchroneTermine) c->AbandonnerOrdreSynchrone();
    }
  } fin{this, boucle, delai};
  EnvoyerOrdre(infos, ordreId, version);
  // The order may already have ended during the sending, and then no timer is needed.
  if (tempsMax != 0 && !FOrdreSynchroneTermine)
    delai = boucle.AjouterMinuterie(std::chrono::milliseconds(tempsMax), [this] { AbandonnerOrdreSynchrone(); }, false);
  AttendreOrdreSynchrone();
  if (delai) {
    boucle.SupprimerMinuterie(delai);
    // Back to 0, so that the guard does not remove the same timer again.
    delai = 0;
  }
  const bool resultat = FOrdreSynchroneOK;
  FOrdreSynchroneOK = precedent;
  return resultat;
}

// ---- handlers of the client's orders ----

bool TCommunicationTcpClient::TraiterEnvoyerIdentConnexion(const TAdresseSocket&, const TypeInfosEchange& infos,
                                                           uint32_t, const uint8_t* p, uint32_t taille) {
  // 8 or 16 bytes; another length changes nothing.
  if (taille != 8 && taille != 16) return true;
  const auto identLocal = static_cast<int32_t>(LireUInt32LE(p));
  const auto identConnexion = static_cast<int32_t>(LireUInt32LE(p + 4));
  // The short form carries two numbers only, and the connection's identity stands in for the two
  // others. Eight bytes holding 0 and 7 thus give 7 for identConnexion, identServeur and reserve.
  const int32_t identServeur = taille == 16 ? static_cast<int32_t>(LireUInt32LE(p + 8)) : identConnexion;
  const int32_t reserve = taille == 16 ? static_cast<int32_t>(LireUInt32LE(p + 12)) : identConnexion;
  // Only a local identity of 0 changes this client's own state; other values just go to the
  // callbacks. The direct identity comes from the exchange's infos and not from the payload.
  if (identLocal == 0) {
    FIdentConnexionServeurDonnees = identServeur;
    FIdentConnexionDirecte = infos.IdentConnexion;
  }
  if (SurAffectationIdentConnexion) SurAffectationIdentConnexion(identLocal, identConnexion);
  if (SurCommunicationPrete) SurCommunicationPrete(identLocal, identConnexion, identServeur, reserve);
  // Sent last, once the identities are stored and both callbacks have run.
  if (identLocal == 0) EnvoyerHostClient(DuClient(0), VHC_HostClient);
  return true;
}

bool TCommunicationTcpClient::TraiterDebutRequete(const TAdresseSocket&, const TypeInfosEchange&, uint32_t,
                                                  const uint8_t* p, uint32_t taille) {
  // An empty payload is accepted as well, but there is then no number to pass on.
  if (taille == 4 && OnReceptionDebutRequete) OnReceptionDebutRequete(static_cast<int32_t>(LireUInt32LE(p)));
  return true;
}

bool TCommunicationTcpClient::TraiterFinRequete(const TAdresseSocket&, const TypeInfosEchange&, uint32_t,
                                                const uint8_t* p, uint32_t taille) {
  if (taille == 4 && OnReceptionFinRequete) OnReceptionFinRequete(static_cast<int32_t>(LireUInt32LE(p)));
  return true;
}

bool TCommunicationTcpClient::TraiterRepondreTraitementLong(const TAdresseSocket&, const TypeInfosEchange&, uint32_t,
                                                            const uint8_t* p, uint32_t) {
  // Stored before the order is validated, so that the answer is in place when the waiting sender
  // resumes.
  FTraitementLongAccepte = p[0] != 0;
  ValiderOrdreSynchrone();
  return true;
}

bool TCommunicationTcpClient::TraiterTraitementLongModifie(const TAdresseSocket&, const TypeInfosEchange&, uint32_t,
                                                           const uint8_t* p, uint32_t) {
  // Goes through the same path as a local change, as GP_Serveur, so the usual notifications
  // follow. Only the first byte of the payload is used.
  SetTraitementLongEnCours(p[0] != 0, GP_Serveur, 0);
  return true;
}

bool TCommunicationTcpClient::TraiterOrdreEnvoyerHost(const TAdresseSocket& adresse, const TypeInfosEchange& infos,
                                                      uint32_t, const uint8_t* p, uint32_t taille) {
  TEnvoiHostServeur host;
  TypeVersionHostServeur version = VHS_HostServeur;
  // A partly read announcement is passed on as it is.
  host.Deserialiser(p, taille, version);
  // With nobody listening, the result is true as if the announcement had been accepted.
  return OnReceptionHostServeur ? OnReceptionHostServeur(this, infos.IdentConnexion, adresse, host) : true;
}

bool TCommunicationTcpClient::TraiterOrdreDeconnexion(const TAdresseSocket&, const TypeInfosEchange& infos, uint32_t,
                                                      const uint8_t* p, uint32_t taille) {
  if (taille == kTailleParametresDeconnexion && OnDeconnexionApplicatif) {
    uint64_t bits = 0;
    // Bytes 8 to 15 hold a double, lowest byte first. Shifting them into place gives the same
    // value whatever the byte order of the machine: 1.5 has the bits 3FF8000000000000, so p[15] is
    // 3F and p[14] is F8. Byte 0 is the mode, and bytes 1 to 7 are not looked at.
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(p[8 + i]) << (8 * i);
    double valeur;
    std::memcpy(&valeur, &bits, sizeof valeur);
    OnDeconnexionApplicatif(this, infos.IdentConnexion, static_cast<TypeModeDeconnexionApplicatif>(p[0]),
                            TDateTime(valeur));
  }
  // False in each case, also when the length is unexpected or no handler is set.
  return false;
}

// This request and the next differ only in the flag given to DemanderBaseUtilisateurs: true for
// the server profiles, false for the users.
bool TCommunicationTcpClient::DemanderInfosProfilsServeurs() { return DemanderBaseUtilisateurs(true); }

bool TCommunicationTcpClient::DemanderInfosUtilisateurs() { return DemanderBaseUtilisateurs(false); }

}  // namespace kc
