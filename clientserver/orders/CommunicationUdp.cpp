/*
 * Moves framed orders through UDP datagrams and keeps, on the client side, the table of servers
 * that answer. LireDatagramme is the way in: it asks EtatReceptionDistant for the sender's state,
 * puts the bytes in that sender's buffer and runs the base's frame loop, whose handlers find the
 * server again by address. Two timers drive the rest, one broadcasting the presence request and
 * the other lowering activity counters until a silent server is removed. Owner callbacks run in
 * the middle of table changes, so the receiving path and the activity check look records up again
 * instead of keeping an earlier pointer.
 */
#include "clientserver/orders/CommunicationUdp.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>

#include "clientserver/transport/ExceptionsReseau.h"
#include "core/xi/ChaineCourte.h"
#include "platform/BouclePrincipale.h"
#include "platform/Sockets.h"

namespace kc {

namespace {

constexpr auto kPeriodeParDefaut = std::chrono::milliseconds(5000);
// On a little-endian machine these bytes lie in memory as 7F 00 00 01, so the constant compares
// directly with an address in network order, without ntohl.
constexpr uint32_t kAdresseBouclage = 0x0100007F;  // 127.0.0.1 as stored

// The order of two addresses as the 16 bytes of a sockaddr_in compare:
// the port in network order, then the address's octets.
bool AvantParAdresse(const TAdresseSocket& a, const TAdresseSocket& b) {
  if (a.Port != b.Port) return a.Port < b.Port;
  return ntohl(a.Adresse) < ntohl(b.Adresse);
}

}  // namespace

// ---- the table ----

TypeServeurIP* TXiServeurPresent::Ajouter(std::unique_ptr<TypeServeurIP> serveur) {
  // Both keys are checked before the insertion. On a refusal the record, owned by the parameter,
  // is destroyed with it.
  if (ParAdresse(serveur->Adresse) || ParIdent(serveur->IdentConnexion)) return nullptr;
  // The insertion keeps the vector sorted by ident, which the binary search of ParIdent depends
  // on.
  auto position = std::upper_bound(FServeurs.begin(), FServeurs.end(), serveur->IdentConnexion,
                                   [](int32_t ident, const auto& s) { return ident < s->IdentConnexion; });
  // The pointer stays good when the vector grows or shifts, because the vector holds owners and
  // not the records themselves. It dies with the removal of its record.
  return FServeurs.insert(position, std::move(serveur))->get();
}

// A linear scan, since the vector is sorted by ident and not by address.
TypeServeurIP* TXiServeurPresent::ParAdresse(const TAdresseSocket& adresse) const {
  for (const auto& s : FServeurs)
    if (s->Adresse == adresse) return s.get();
  return nullptr;
}

TypeServeurIP* TXiServeurPresent::ParIdent(int32_t ident) const {
  auto it = std::lower_bound(FServeurs.begin(), FServeurs.end(), ident,
                             [](const auto& s, int32_t i) { return s->IdentConnexion < i; });
  // lower_bound gives the first ident not below the one asked: with idents 1 and 4, asking for 3
  // lands on 4, so equality must still be checked.
  return it != FServeurs.end() && (*it)->IdentConnexion == ident ? it->get() : nullptr;
}

std::unique_ptr<TypeServeurIP> TXiServeurPresent::Retirer(int32_t ident) {
  auto it = std::find_if(FServeurs.begin(), FServeurs.end(), [&](const auto& s) { return s->IdentConnexion == ident; });
  if (it == FServeurs.end()) return nullptr;
  // Ownership leaves the slot before erase destroys it. A caller that ignores the result destroys
  // the record at once.
  std::unique_ptr<TypeServeurIP> serveur = std::move(*it);
  FServeurs.erase(it);
  return serveur;
}

// The list is a copy but the records are not: a pointer in it dangles once its server is removed.
std::vector<TypeServeurIP*> TXiServeurPresent::Serveurs() const {
  std::vector<TypeServeurIP*> r;
  for (const auto& s : FServeurs) r.push_back(s.get());
  return r;
}

std::vector<TypeServeurIP*> TXiServeurPresent::ParOrdreAdresse() const {
  std::vector<TypeServeurIP*> r = Serveurs();
  std::sort(r.begin(), r.end(), [](auto* a, auto* b) { return AvantParAdresse(a->Adresse, b->Adresse); });
  return r;
}

std::vector<TypeServeurIP*> TXiServeurPresent::ParOrdreVisibilite() const {
  std::vector<TypeServeurIP*> r = Serveurs();
  // The stable sort leaves servers of equal visibility and equal file name in ident order.
  std::stable_sort(r.begin(), r.end(), [](auto* a, auto* b) {
    if (a->Visible != b->Visible) return a->Visible;
    return ComparerTextesChaineCourte(a->NomFichier, b->NomFichier) < 0;
  });
  return r;
}

// ---- the channel ----

TCommunicationUdp::TCommunicationUdp(IBlackListageClientServeur* blackList)
    : TCommunicationIp(blackList), FTimerControlActivite(kPeriodeParDefaut, [this] { ControlerActivite(); }) {
  SetProtocole(UDP);
  DefinirOrdresOrdreReseau();
}

TCommunicationUdp::~TCommunicationUdp() {
  // The timer's event captures this, so it is stopped before the members it could reach are
  // destroyed.
  FTimerControlActivite.SetActif(false);
  FSocket.reset();
}

void TCommunicationUdp::AnnoncerClient(int32_t) {}

bool TCommunicationUdp::EtatReceptionDistant(const TAdresseSocket&, size_t, int32_t&, TypeInfoFluxDonnees&,
                                             std::shared_ptr<TBufferDynamique>&) {
  return false;
}

bool TCommunicationUdp::TraiterSignalerPresence(const TAdresseSocket&, const TypeInfosEchange&, uint32_t,
                                                const uint8_t*, uint32_t) {
  return true;
}

uint16_t TCommunicationUdp::PortLocalLie() const { return FSocket ? FSocket->PortLocal() : 0; }

bool TCommunicationUdp::ActiverCommunication() {
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer("TCommunicationUdp(%x).ActiverCommunication (port local = \"%s\", adresse locale = \"%s\") --->",
                         {IdTrace(), PortLocal(), AdresseLocal()}, 1);
  int64_t port = -1;
  // Port 0 passes and lets the system choose a free port when the socket is bound; PortLocalLie
  // then gives the one chosen.
  if (!EntierDecimal(PortLocal(), port) || port < 0 || port > 65535) throw EConversionPortImpossible(PortLocal());
  // The new socket stays in a local until it has opened: a failure below releases it and leaves
  // FSocket as it was.
  auto socket = std::make_unique<platform::TSocketUdp>(platform::TBouclePrincipale::Instance());
  const int code = socket->Ouvrir(0, static_cast<uint16_t>(port));
  if (code != 0) {
    FLastError = code;
    if (code == EADDRINUSE) throw EActivationImpossible(UDP, static_cast<int32_t>(port));
    throw EErreurReseau(code);
  }
  socket->DefinirSurDatagramme([this](const uint8_t* octets, size_t taille, const platform::TPointIp& expediteur) {
    LireDatagramme(octets, taille, expediteur);
  });
  // The socket is in place before the base's activation and the activity timer start, so a send
  // made from either finds it.
  FSocket = std::move(socket);
  TCommunicationIp::ActiverCommunication();
  FTimerControlActivite.SetActif(true);
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer("TCommunicationUdp(%x).ActiverCommunication () <---", {IdTrace()}, 1);
  return true;
}

bool TCommunicationUdp::DesactiverCommunication(TypeModeDeconnexionApplicatif mode) {
  FTimerControlActivite.SetActif(false);
  // The base deactivates while the socket is still open; it is closed only afterwards.
  TCommunicationIp::DesactiverCommunication(mode);
  FSocket.reset();
  return true;
}

void TCommunicationUdp::EnvoyerVers(const TAdresseSocket& destination, const std::vector<uint8_t>& octets) {
  // A closed channel reports EBADF, so that sending without a socket raises the same exception
  // type as a failed send.
  const int code = FSocket ? FSocket->EnvoyerVers({destination.Adresse, destination.Port}, octets.data(), octets.size())
                           : EBADF;
  if (code != 0) {
    FLastError = code;
    throw EErreurReseau(code, destination);
  }
}

void TCommunicationUdp::LireDatagramme(const uint8_t* octets, size_t taille, const platform::TPointIp& expediteur) {
  try {
    const TAdresseSocket adresse{expediteur.Adresse, expediteur.Port};
    // The channel's own broadcast coming back.
    if (expediteur.Port == PortLocalLie()) {
      if (expediteur.Adresse == kAdresseBouclage) return;
      for (int32_t locale : AdressesIpLocalesNumeriques())
        if (static_cast<uint32_t>(locale) == expediteur.Adresse) return;
    }
    if (!AccepterDatagrammes()) return;
    int32_t ident = 0;
    TypeInfoFluxDonnees flux;
    std::shared_ptr<TBufferDynamique> buffer;
    if (!EtatReceptionDistant(adresse, kFluxReception, ident, flux, buffer) || !buffer) return;
    // One buffer per sender keeps the unread bytes of one server from mixing with those of
    // another.
    buffer->Put(octets, taille);
    TraiterTramesRecues(*buffer, adresse, flux, std::string());
  } catch (const std::exception&) {
    // A datagram never stops the channel.
  }
}

// ---- the client ----

TCommunicationUdpClient::TCommunicationUdpClient(IBlackListageClientServeur* blackList)
    : TCommunicationUdp(blackList), FTimerDemandeDePresence(kPeriodeParDefaut, [this] { DemanderServeursPresents(); }) {
  DefinirOrdreReseau(CM_SIGNALER_PRESENCE, "CM_SIGNALER_PRESENCE", 0, 0,
                     TypeTraitementOrdre(this, &TCommunicationUdpClient::TraiterSignalerPresence));
  FTableServeurPresent = std::make_unique<TXiServeurPresent>();
}

TCommunicationUdpClient::~TCommunicationUdpClient() {
  // Deactivated here and not left to the base destructor, where virtual calls would no longer
  // reach this class's overrides.
  if (Actif()) Desactiver(MDA_Aucun, true);
  FTimerDemandeDePresence.SetActif(false);
  // With both callbacks empty, the rest of the teardown cannot call back into the owner.
  SurChangementServeursPresents = nullptr;
  SurSuppressionInfosDistant = nullptr;
  FTableServeurPresent.reset();
}

void TCommunicationUdpClient::SetPortDistant(const std::string& port) {
  // The servers in the table were found through the old port, so they are dropped before the new
  // one is stored.
  ReinitialiserTable();
  TCommunicationUdp::SetPortDistant(port);
  if (Actif()) DemanderServeursPresents();
}

void TCommunicationUdpClient::EnvoyerTrame(const TypeInfosEchange& infos, std::vector<uint8_t> trame) {
  const TypeInfoFluxDonnees& envoi = FInfosFluxDonnees[kFluxEnvoi];
  // Encrypted once, before the destinations are chosen, so that every server receives the same
  // bytes.
  if (envoi.Format == kFormatChiffre) trame = ChiffrerTrame(trame, static_cast<std::string>(envoi.CleFlux));
  switch (infos.Genre) {
    case GE_TousConnectes:
      if (FTableServeurPresent)
        for (TypeServeurIP* s : FTableServeurPresent->ParOrdreAdresse()) EnvoyerVers(s->Adresse, trame);
      break;
    case GE_Unique:
      if (FTableServeurPresent)
        if (TypeServeurIP* s = FTableServeurPresent->ParIdent(infos.IdentConnexion)) EnvoyerVers(s->Adresse, trame);
      break;
    case GE_Diffusion: {
      int64_t port = -1;
      if (!EntierDecimal(PortDistant(), port) || port < 0 || port > 65535) throw EConversionPortImpossible(PortDistant());
      EnvoyerVers({FAdresseDiffusion, static_cast<uint16_t>(port)}, trame);
      break;
    }
    default:
      break;
  }
}

bool TCommunicationUdpClient::ActiverCommunication() {
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer(
        "TCommunicationUdpClient(%x).ActiverCommunication (port serveur = \"%s\", adresse serveur = \"%s\") --->",
        {IdTrace(), PortDistant(), AdresseDistant()}, 1);
  // The table is renewed before the bind, so no server of an earlier activation is left. If the
  // bind raises, the presence timer has not been started.
  ReinitialiserTable();
  TCommunicationUdp::ActiverCommunication();
  FTimerDemandeDePresence.SetActif(true);
  DemanderServeursPresents();
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer("TCommunicationUdpClient(%x).ActiverCommunication () <---", {IdTrace()}, 1);
  return true;
}

bool TCommunicationUdpClient::DesactiverCommunication(TypeModeDeconnexionApplicatif mode) {
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer("TCommunicationUdpClient(%x).DesactiverCommunication () --->", {IdTrace()}, 1);
  // Requests stop first, and the table is emptied last, once the channel is down.
  // FTableServeurPresent is then null, which the other methods test for.
  FTimerDemandeDePresence.SetActif(false);
  TCommunicationUdp::DesactiverCommunication(mode);
  ViderTable();
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer("TCommunicationUdpClient(%x).DesactiverCommunication () <---", {IdTrace()}, 1);
  return true;
}

void TCommunicationUdpClient::DemanderServeursPresents() {
  try {
    // One byte of kind, one of length and ten characters make the 12 bytes. Starting from zeros,
    // no unset byte leaves when the name is shorter than ten.
    uint8_t parametres[kTailleDemandePresence] = {};
    parametres[0] = static_cast<uint8_t>(GenreApplication());
    ChaineVersChaineCourteAnsi(parametres[1], reinterpret_cast<char*>(parametres + 2), NomApplication(), 10);
    EnvoyerOrdreRecord(EnMultiDiffusion(), CM_DEMANDE_PRESENCE, parametres, sizeof parametres);
  } catch (const std::exception&) {
    // The next period asks again.
  }
}

void TCommunicationUdpClient::AnnoncerClient(int32_t identConnexion) {
  EnvoyerHostClient(AuDestinataire(identConnexion), VHC_HostClient);
}

TypeServeurIP* TCommunicationUdpClient::CreerServeur(const TAdresseSocket& adresse) {
  if (!FTableServeurPresent) return nullptr;
  if (SurDemandeCreationInfosDistant && !SurDemandeCreationInfosDistant(adresse)) return nullptr;
  if (FTableServeurPresent->Nombre() >= kNombreMaxServeursPresents) return nullptr;
  auto serveur = std::make_unique<TypeServeurIP>();
  serveur->Adresse = adresse;
  serveur->BuffersCommunication = {std::make_shared<TBufferDynamique>(), std::make_shared<TBufferDynamique>()};
  // An ident is consumed only once the owner's veto and the size limit have been passed.
  serveur->IdentConnexion = FIdentConnexion++;
  serveur->CompteurActivite = kCompteurActivite;
  TypeServeurIP* entre = FTableServeurPresent->Ajouter(std::move(serveur));
  // Told after the insertion, so a listener reading the table finds the new server in it.
  if (entre) SignalerChangement();
  return entre;
}

bool TCommunicationUdpClient::EtatReceptionDistant(const TAdresseSocket& adresse, size_t sens, int32_t& identConnexion,
                                                   TypeInfoFluxDonnees& flux,
                                                   std::shared_ptr<TBufferDynamique>& buffer) {
  if (!FTableServeurPresent) return false;
  TypeServeurIP* serveur = FTableServeurPresent->ParAdresse(adresse);
  if (serveur) {
    // Whatever a known sender's datagram contains, it restores the full count, which puts off
    // removal by ControlerActivite.
    serveur->CompteurActivite = kCompteurActivite;
  } else {
    // The change event may change the table: the record is looked up again.
    if (!CreerServeur(adresse) || !FTableServeurPresent) return false;
    serveur = FTableServeurPresent->ParAdresse(adresse);
    if (!serveur) return false;
  }
  identConnexion = serveur->IdentConnexion;
  // The stream settings belong to the channel and are the same for every server; only the buffers
  // are per server.
  flux = FInfosFluxDonnees[sens];
  buffer = serveur->BuffersCommunication[sens];
  return true;
}

// The sender is normally in the table already, since EtatReceptionDistant entered it before the
// frame was read. CreerServeur serves when it has been removed since.
bool TCommunicationUdpClient::TraiterSignalerPresence(const TAdresseSocket& adresse, const TypeInfosEchange&,
                                                      uint32_t, const uint8_t*, uint32_t) {
  if (!FTableServeurPresent) return true;
  int32_t ident = 0;
  if (TypeServeurIP* serveur = FTableServeurPresent->ParAdresse(adresse))
    ident = serveur->IdentConnexion;
  else if (TypeServeurIP* nouveau = CreerServeur(adresse))
    ident = nouveau->IdentConnexion;
  else
    return true;
  AnnoncerClient(ident);
  return true;
}

bool TCommunicationUdpClient::TraiterOrdreEnvoyerHost(const TAdresseSocket& adresse, const TypeInfosEchange&,
                                                      uint32_t, const uint8_t* parametres, uint32_t taille) {
  TypeServeurIP* serveur = FTableServeurPresent ? FTableServeurPresent->ParAdresse(adresse) : nullptr;
  if (!serveur) return true;
  TEnvoiHostServeur host;
  TypeVersionHostServeur version = VHS_HostServeur;
  // A partly read announcement is passed on as it is.
  host.Deserialiser(parametres, taille, version);
  serveur->NomFichier = host.NomFichier();
  serveur->IdentBase = host.IdentifiantBase();
  serveur->Hote = host.Host();
  serveur->VersionBase = host.Version();
  serveur->StrVersion = host.StrVersion();
  serveur->PortTCPEcoute = host.PortTcp();
  serveur->Visible = true;
  // The ident is copied because the callback below may remove the server; the record is not
  // touched after it.
  const int32_t ident = serveur->IdentConnexion;
  const bool resultat = OnReceptionHostServeur ? OnReceptionHostServeur(this, ident, adresse, host) : true;
  SignalerChangement();
  return resultat;
}

bool TCommunicationUdpClient::TraiterOrdreDeconnexion(const TAdresseSocket& adresse, const TypeInfosEchange&, uint32_t,
                                                      const uint8_t*, uint32_t) {
  if (FTableServeurPresent)
    if (TypeServeurIP* serveur = FTableServeurPresent->ParAdresse(adresse)) SupprimerServeur(serveur->IdentConnexion);
  return false;
}

void TCommunicationUdpClient::SupprimerServeur(int32_t ident) {
  // The callback runs while the record is still in the table, so the ident can still be looked up
  // there. The table is tested again afterwards, as the callback may have dropped it.
  if (SurSuppressionInfosDistant) SurSuppressionInfosDistant(ident, 0);
  if (FTableServeurPresent) FTableServeurPresent->Retirer(ident);
  SignalerChangement();
}

void TCommunicationUdpClient::ControlerActivite() {
  if (!FTableServeurPresent) return;
  std::vector<int32_t> idents;
  for (TypeServeurIP* s : FTableServeurPresent->Serveurs()) idents.push_back(s->IdentConnexion);
  for (int32_t ident : idents) {
    // An event of an earlier removal may have changed the table.
    TypeServeurIP* serveur = FTableServeurPresent ? FTableServeurPresent->ParIdent(ident) : nullptr;
    if (!serveur) continue;
    // From kCompteurActivite, 3, silent ticks bring the counter to 2, 1 and 0, and the fourth tick
    // removes the server. At 5000 ms a tick, that is 15 to 20 seconds after its last datagram.
    if (serveur->CompteurActivite > 0)
      --serveur->CompteurActivite;
    else
      SupprimerServeur(ident);
  }
}

void TCommunicationUdpClient::ViderTable() {
  if (!FTableServeurPresent) return;
  // The table is detached before the callbacks run: they see no table, and a nested call returns
  // at once instead of walking the same records.
  std::unique_ptr<TXiServeurPresent> table = std::move(FTableServeurPresent);
  for (TypeServeurIP* s : table->Serveurs())
    if (SurSuppressionInfosDistant) SurSuppressionInfosDistant(s->IdentConnexion, 0);
  table.reset();
  SignalerChangement();
}

void TCommunicationUdpClient::ReinitialiserTable() {
  ViderTable();
  FTableServeurPresent = std::make_unique<TXiServeurPresent>();
  // When a table existed, listeners are told twice: by ViderTable while there is none, then here
  // with the new empty one.
  SignalerChangement();
}

}  // namespace kc
