/*
 * Accepts TCP clients on the main loop and keeps each one in the table FConnexions, which the
 * sends, lookups and closings work from. The listener hands a new socket to Accepter, which
 * refuses it or gives it an ident and an entry. The inherited channel then reaches that entry by
 * socket, address or ident through the overrides here. An entry leaves the table only through
 * FermerConnexion, whatever caused the closing, so its order of steps protects code still running
 * on that connection.
 */
#include "peer/CommunicationTcpServeurBouclage.h"

#include <arpa/inet.h>

#include <algorithm>

#include "platform/BouclePrincipale.h"
#include "platform/Reseau.h"

namespace kc {

// The address is held in network byte order, hence the htonl. The listener's callback captures
// this, so the object must stay at its address while it listens.
TCommunicationTcpServeurBouclage::TCommunicationTcpServeurBouclage()
    : FEcouteur(platform::TBouclePrincipale::Instance()), FAdresseEcoute(htonl(INADDR_LOOPBACK)) {
  SetGenreApplication(GP_Serveur);
  SetAdresseLocal("127.0.0.1");
  // The stop is announced without holding the loop.
  SetAttenteApresArretImminent(0);
  FEcouteur.DefinirSurConnexionEntrante(
      [this](std::unique_ptr<platform::TSocketTcp> socket) { Accepter(std::move(socket)); });
}

// Virtual calls made from here stop at this class: a subclass that wants its ConnexionFermee
// called for the last connections must deactivate in its own destructor.
TCommunicationTcpServeurBouclage::~TCommunicationTcpServeurBouclage() {
  if (Actif()) Desactiver(MDA_Aucun, true);
  FEcouteur.Fermer();
}

// Only stores the values: a listener already open keeps its port until the next
// ActiverCommunication. With port 0 the local port text stays "0", and PortEcoute gives the one
// really bound.
void TCommunicationTcpServeurBouclage::SetEcoute(uint32_t adresse, uint16_t port) {
  FAdresseEcoute = adresse;
  FPortEcoute = port;
  SetAdresseLocal(TIPAddress::EnChaine(static_cast<int32_t>(adresse)));
  SetPortLocal(std::to_string(port));
}

// A listener that cannot open throws; the text is kept in FErreurActivation and the inherited
// activation is not run. The text is cleared first, so an old failure does not outlive a later
// success.
bool TCommunicationTcpServeurBouclage::ActiverCommunication() {
  FErreurActivation.clear();
  try {
    FEcouteur.Ecouter(FAdresseEcoute, FPortEcoute);
  } catch (const std::exception& e) {
    FErreurActivation = e.what();
    return false;
  }
  FSocketValide = true;
  return TCommunicationTcp::ActiverCommunication();
}

bool TCommunicationTcpServeurBouclage::DesactiverCommunication(TypeModeDeconnexionApplicatif mode) {
  // Runs while the table is still full: EnvoyerTrame picks its recipients there, so a stop
  // announced after the closings would reach nobody.
  TCommunicationTcp::DesactiverCommunication(mode);
  // Idents gives a copy, needed because each closing erases from FConnexions. MDA_Aucun keeps
  // FermerConnexion from making an announcement of its own.
  for (int32_t ident : Idents()) FermerConnexion(ident, MDA_Aucun, "arrêt du serveur");
  FEcouteur.Fermer();
  FSocketValide = false;
  return true;
}

// The pointer is kept here and also given to the inherited channel, so the object must outlive its
// use by both or be replaced with null first.
void TCommunicationTcpServeurBouclage::SetBlackListage(TClassBlackListageClientServeur* blackListage) {
  FBlackListage = blackListage;
  SetBlackListageClientServeur(blackListage);
}

void TCommunicationTcpServeurBouclage::Accepter(std::unique_ptr<platform::TSocketTcp> socket) {
  if (!Actif()) return;  // the socket closes with its object
  if (FBlackListage) {
    const platform::TPointIp point = socket->AdresseDistante();
    const TAdresseSocket adresse{point.Adresse, point.Port};
    // The lookup uses port 0 because a client's port changes with each connection: one coming from
    // port 50000 and later from 50001 gives the same key.
    if (FBlackListage->EstBlackliste(TAdresseSocket{adresse.Adresse, 0}.ToString())) {
      socket.reset();
      ConnexionRefusee(adresse);
      return;
    }
  }
  auto connexion = std::make_unique<TConnexionBouclage>();
  // Idents start at 1, which leaves 0 free to mean "all clients" in the DuClientOuATousLesClients
  // methods. A refused connection uses none.
  connexion->Ident = FProchainIdent++;
  connexion->Socket = SocketAccepte(connexion->Ident, std::move(socket));
  // Read through the new wrapper, since the accepted socket was moved into it on the line before.
  connexion->Adresse = connexion->Socket->AdresseDistante();
  BrancherSocket(connexion->Socket.get());
  // The reference stays good after the move: the table takes over the pointer, while the object
  // keeps its place on the heap.
  TConnexionBouclage& c = *connexion;
  FConnexions.push_back(std::move(connexion));
  // Called last, so an override finds the connection in the table and may send on it or close it.
  ConnexionAcceptee(c);
}

// A subclass can wrap the socket differently here; the ident serves only such overrides.
std::unique_ptr<TSocketConnexionTcp> TCommunicationTcpServeurBouclage::SocketAccepte(
    int32_t, std::unique_ptr<platform::TSocketTcp> socket) {
  return std::make_unique<TSocketConnexionTcpPlateforme>(std::move(socket));
}

void TCommunicationTcpServeurBouclage::ConnexionAcceptee(TConnexionBouclage&) {}

void TCommunicationTcpServeurBouclage::ConnexionRefusee(const TAdresseSocket&) {}

void TCommunicationTcpServeurBouclage::ConnexionFermee(int32_t, const std::string&) {}

// The announcement comes before the removal because sending looks the ident up in the table. The
// entry is erased before its socket closes, so a nested call for the same connection finds nothing
// and returns false.
bool TCommunicationTcpServeurBouclage::FermerConnexion(int32_t ident, TypeModeDeconnexionApplicatif mode,
                                                       const std::string& raison) {
  auto it = std::find_if(FConnexions.begin(), FConnexions.end(), [ident](const auto& c) { return c->Ident == ident; });
  if (it == FConnexions.end()) return false;
  if (mode != MDA_Aucun) SignalerArretImminent({ident, GE_Unique}, mode, TDateTime(0.0));
  // Shared ownership lets the task posted below, which must be copyable, hold the connection.
  std::shared_ptr<TConnexionBouclage> connexion(std::move(*it));
  FConnexions.erase(it);
  connexion->Socket->Fermer();
  DebrancherSocket(connexion->Socket.get());
  // A frame loop may be reading this buffer: emptied, it stops there.
  connexion->Buffers[kFluxReception].Clear();
  // The task does nothing but own the connection: pointers to its socket or buffers held by
  // callers further up the stack stay valid until the loop has dropped it.
  platform::TBouclePrincipale::Instance().Poster([connexion] {});
  ConnexionFermee(ident, raison);
  return true;
}

void TCommunicationTcpServeurBouclage::EnvoyerA(TConnexionBouclage& connexion, std::vector<uint8_t> trame) {
  EnvoyerTrameSur(connexion.Socket.get(), std::move(trame));
}

// Picks the recipients first, then sends. With connections 1, 2 and 3, GE_TousConnectesSauf for
// ident 2 gives the list 1, 3: connection 1 gets a copy of the frame and 3, being last, takes the
// original.
void TCommunicationTcpServeurBouclage::EnvoyerTrame(const TypeInfosEchange& infos, std::vector<uint8_t> trame) {
  std::vector<TConnexionBouclage*> destinataires;
  for (const auto& c : FConnexions) {
    bool pour = false;
    switch (infos.Genre) {
      case GE_Unique:
        pour = c->Ident == infos.IdentConnexion;
        break;
      case GE_TousConnectes:
        pour = true;
        break;
      case GE_TousConnectesSauf:
        pour = c->Ident != infos.IdentConnexion;
        break;
      // These three kinds are treated alike: only the Loguee mark counts.
      case GE_TousLogues:
      case GE_TousLoguesAvecBasePublieeDemandee:
      case GE_TousPointNetLoguesEnService:
        pour = c->Loguee;
        break;
      case GE_TousLoguesSauf:
        pour = c->Loguee && c->Ident != infos.IdentConnexion;
        break;
      case GE_Diffusion:
        break;
    }
    if (pour) destinataires.push_back(c.get());
  }
  // A send may close a connection (its buffer overflowing): each is looked
  // up again before its turn.
  std::vector<int32_t> idents;
  for (TConnexionBouclage* c : destinataires) idents.push_back(c->Ident);
  for (size_t i = 0; i < idents.size(); ++i) {
    TConnexionBouclage* c = Connexion(idents[i]);
    if (!c) continue;
    if (i + 1 == idents.size())
      EnvoyerA(*c, std::move(trame));
    else
      EnvoyerA(*c, trame);
  }
}

void TCommunicationTcpServeurBouclage::SignalerMauvaisFormatEchange(const TAdresseSocket& adresse,
                                                                    const std::string& identMachine,
                                                                    const std::string& raison) {
  if (TConnexionBouclage* c = ConnexionDe(adresse)) FermerConnexion(c->Ident, MDA_Aucun, raison);
  TCommunicationTcp::SignalerMauvaisFormatEchange(adresse, identMachine, raison);
}

// On false the outputs are left untouched. On true, flux is a copy, to be written back with
// SetInfosFlux, while buffer points into the connection itself.
bool TCommunicationTcpServeurBouclage::EtatFluxConnexion(TSocketConnexionTcp* socket, size_t sens,
                                                         int32_t& identConnexion, TypeInfoFluxDonnees& flux,
                                                         TBufferDynamique*& buffer, std::string& identMachine) {
  TConnexionBouclage* c = ConnexionDe(socket);
  if (!c || sens > kFluxReception) return false;
  identConnexion = c->Ident;
  flux = c->Flux[sens];
  buffer = &c->Buffers[sens];
  identMachine.clear();
  return true;
}

// No stop is announced, as the client has already gone. A socket no longer in the table is
// ignored, so a late event after a closing does nothing.
void TCommunicationTcpServeurBouclage::DeconnexionSocket(TSocketConnexionTcp* socket) {
  if (TConnexionBouclage* c = ConnexionDe(socket)) FermerConnexion(c->Ident, MDA_Aucun, "fermée par le client");
}

void TCommunicationTcpServeurBouclage::FermerSocket(TSocketConnexionTcp* socket, TypeModeDeconnexionApplicatif mode) {
  if (TConnexionBouclage* c = ConnexionDe(socket)) FermerConnexion(c->Ident, mode, "fermée par le serveur");
}

// Ident 3 gives {3, GE_Unique}; ident 0 gives {0, GE_TousLogues}, which EnvoyerTrame limits to the
// logged connections.
TypeInfosEchange TCommunicationTcpServeurBouclage::DuClientOuATousLesClientsLogues(int32_t identClient) {
  return identClient ? TypeInfosEchange{identClient, GE_Unique} : TypeInfosEchange{0, GE_TousLogues};
}

TypeInfosEchange TCommunicationTcpServeurBouclage::DuClientOuATousLesClientsLoguesAvecBasePublieeDemandee(
    int32_t identClient) {
  return identClient ? TypeInfosEchange{identClient, GE_Unique}
                     : TypeInfosEchange{0, GE_TousLoguesAvecBasePublieeDemandee};
}

// Unlike the two methods above, ident 0 here also reaches clients that have not logged in.
TypeInfosEchange TCommunicationTcpServeurBouclage::DuClientOuATousLesClientsConnectes(int32_t identClient) {
  return identClient ? TypeInfosEchange{identClient, GE_Unique} : TypeInfosEchange{0, GE_TousConnectes};
}

TypeInfosFluxDonnees TCommunicationTcpServeurBouclage::GetInfosFlux(TSocketConnexionTcp* socket) {
  TConnexionBouclage* c = ConnexionDe(socket);
  return c ? c->Flux : TypeInfosFluxDonnees{};
}

// Replaces the settings of both directions at once; an unknown socket is ignored.
void TCommunicationTcpServeurBouclage::SetInfosFlux(TSocketConnexionTcp* socket, const TypeInfosFluxDonnees& infos) {
  if (TConnexionBouclage* c = ConnexionDe(socket)) c->Flux = infos;
}

// The pointer survives later accepts, since the table holds pointers to the entries, but not a
// closing: look the ident up again after any call that may close.
TConnexionBouclage* TCommunicationTcpServeurBouclage::Connexion(int32_t ident) {
  for (const auto& c : FConnexions)
    if (c->Ident == ident) return c.get();
  return nullptr;
}

TConnexionBouclage* TCommunicationTcpServeurBouclage::ConnexionDe(const TAdresseSocket& adresse) {
  for (const auto& c : FConnexions)
    if (c->Adresse == adresse) return c.get();
  return nullptr;
}

TConnexionBouclage* TCommunicationTcpServeurBouclage::ConnexionDe(const TSocketConnexionTcp* socket) {
  for (const auto& c : FConnexions)
    if (c->Socket.get() == socket) return c.get();
  return nullptr;
}

// A snapshot in accept order, which stays usable while connections are closed.
std::vector<int32_t> TCommunicationTcpServeurBouclage::Idents() const {
  std::vector<int32_t> idents;
  for (const auto& c : FConnexions) idents.push_back(c->Ident);
  return idents;
}

}  // namespace kc
