/*
 * Wraps Boost.Asio TCP, listening and UDP sockets as callbacks run from one io_context. The state
 * of each object is shared with its pending handlers, which lets a handler finish after the object
 * is gone. Closing advances a generation counter, and a handler that captured an older value
 * returns before it fires an event. Waits are one-shot and are armed again as needed. For TCP a
 * wait only signals readiness, and the owner moves the bytes with Recevoir and Envoyer; for UDP
 * the handler reads the datagram itself and passes it on.
 */
#include "platform/Sockets.h"

#include <arpa/inet.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/BouclePrincipale.h"
#include "platform/PartageLectures.h"
#include "platform/Reseau.h"

namespace kc::platform {

namespace asio = boost::asio;
using asio::ip::tcp;
using asio::ip::udp;
using CodeErreur = boost::system::error_code;

namespace {

// Not a failure: a non-blocking socket has nothing to read or no room to write at the moment.
// Callers turn it into a count of 0 or wait again.
bool Bloquerait(const CodeErreur& ec) { return ec == asio::error::would_block || ec == asio::error::try_again; }

// The errno of an error, or EIO when it has none (an error of another
// category, such as the end of a stream).
int CodeSysteme(const CodeErreur& ec) {
  // The category matters as much as the value: Asio's eof has value 2 in its own category, which
  // would pass for ENOENT if returned as an errno.
  if (ec.category() == boost::system::system_category() && ec.value() != 0) return ec.value();
  return EIO;
}

asio::ip::address_v4 AdresseAsio(uint32_t adresseStockee) { return asio::ip::address_v4(ntohl(adresseStockee)); }

// The inverse of AdresseAsio. An address that is not IPv4 gives 0, the same value as 0.0.0.0.
uint32_t AdresseStockee(const asio::ip::address& adresse) {
  return adresse.is_v4() ? htonl(adresse.to_v4().to_uint()) : 0;
}

}  // namespace

// ---- TCP ----

struct TSocketTcp::TEtat : std::enable_shared_from_this<TSocketTcp::TEtat> {
  explicit TEtat(asio::io_context& io) : socket(io) {}
  explicit TEtat(tcp::socket s) : socket(std::move(s)) {}

  tcp::socket socket;
  // The resolution of a host name in progress (Connecter).
  std::optional<tcp::resolver> resolveur;
  TEvenementsSocketTcp evenements;
  // Covers the name resolution as well as the TCP connect, so Ouvert answers true during both.
  bool connexionEnCours = false;
  bool connecte = false;
  // At most one wait is pending in each direction; these flags stop a second one from being armed.
  bool attenteLecture = false;
  bool attenteEcriture = false;
  // Changes at every close: a handler armed before it does nothing.
  uint64_t generation = 0;

  void Preparer() {
    CodeErreur ignore;
    // Recevoir, Envoyer and the peek in ArmerLecture rely on this mode: without it they could
    // stall the loop instead of reporting would_block.
    socket.non_blocking(true, ignore);
    // Orders are small and answered: no waiting to gather bytes.
    socket.set_option(tcp::no_delay(true), ignore);
  }

  void FermerInterne() {
    // Cancelling is not enough, because a completion already queued still runs. The new generation
    // makes it return early, even if the socket has been opened again since.
    ++generation;
    // The wait flags must drop here, as stale handlers return before clearing them; left set, they
    // would keep the next connection from arming its waits.
    connecte = connexionEnCours = attenteLecture = attenteEcriture = false;
    if (resolveur) resolveur->cancel();
    CodeErreur ignore;
    if (socket.is_open()) {
      socket.shutdown(tcp::socket::shutdown_both, ignore);
      socket.close(ignore);
    }
  }

  // The connection ended: the error event when there is an error, then the
  // disconnection, unless the owner opened the socket again meanwhile.
  void Perdue(TEvenementErreurSocket genre, int code) {
    TPartageLectures::Retenir();
    // Closed before the events, so that a callback sees the socket closed and may call Connecter
    // at once.
    FermerInterne();
    // Taken after the close, which advances the counter itself. If the close moves it from 4 to 5,
    // g is 5; a Connecter, Fermer or destruction inside Erreur makes it 6, and the disconnection
    // is not fired.
    const uint64_t g = generation;
    // Code 0 means an orderly end by the peer, which gives the disconnection alone.
    if (code != 0) {
      auto erreur = evenements.Erreur;
      if (erreur) erreur(genre, code);
      if (g != generation) return;
    }
    auto deconnexion = evenements.Deconnexion;
    if (deconnexion) deconnexion();
  }

  // A connection attempt that failed: closed again, then the error event.
  void EchecConnexion(int code) {
    FermerInterne();
    auto erreur = evenements.Erreur;
    if (erreur) erreur(TEvenementErreurSocket::Connexion, code);
  }

  // Needs a closed socket. A failure to open is raised to the caller, while a failure to connect
  // arrives later through EchecConnexion.
  void ConnecterA(const tcp::endpoint& destination) {
    CodeErreur ec;
    socket.open(tcp::v4(), ec);
    if (ec) throw EErreurSystemeReseau(CodeSysteme(ec));
    // Set only once the open has succeeded, so an exception leaves Ouvert false.
    connexionEnCours = true;
    socket.async_connect(destination, [etat = shared_from_this(), g = generation](const CodeErreur& ec) {
      TPartageLectures::Retenir();
      if (g != etat->generation) return;
      etat->connexionEnCours = false;
      if (ec) return etat->EchecConnexion(CodeSysteme(ec));
      etat->connecte = true;
      etat->Preparer();
      etat->ArmerLecture();
      auto connexion = etat->evenements.Connexion;
      if (connexion) connexion();
    });
  }

  void ArmerLecture() {
    // Makes the call harmless at any time: it does nothing when a wait is pending or the
    // connection is not up.
    if (attenteLecture || !connecte) return;
    attenteLecture = true;
    socket.async_wait(tcp::socket::wait_read, [etat = shared_from_this(), g = generation](const CodeErreur& ec) {
      // Only this socket's own state until the events (Perdue takes the
      // data back).
      if (!etat->evenements.LectureSansRetenue) TPartageLectures::Retenir();
      if (g != etat->generation) return;
      etat->attenteLecture = false;
      if (ec) {
        etat->Perdue(TEvenementErreurSocket::Reception, CodeSysteme(ec));
        return;
      }
      CodeErreur ec2;
      const size_t attente = etat->socket.available(ec2);
      if (ec2) {
        etat->Perdue(TEvenementErreurSocket::Reception, CodeSysteme(ec2));
        return;
      }
      if (attente == 0) {
        // Readable with nothing to read: the end of the stream or an error.
        char c;
        // The peek leaves the byte in the socket. If one arrived after available was asked, lu is
        // 1 and the normal path below delivers it through Lecture.
        const size_t lu = etat->socket.receive(asio::buffer(&c, 1), tcp::socket::message_peek, ec2);
        if (Bloquerait(ec2)) {
          // A wake-up with no data behind it: wait again without an event.
          etat->ArmerLecture();
          return;
        }
        if (ec2 == asio::error::eof || (!ec2 && lu == 0)) {
          etat->Perdue(TEvenementErreurSocket::Deconnexion, 0);
          return;
        }
        if (ec2) {
          etat->Perdue(TEvenementErreurSocket::Reception, CodeSysteme(ec2));
          return;
        }
      }
      // Armed again before the event: a handler that waits in the loop for
      // more bytes gets them.
      etat->ArmerLecture();
      // Bytes the owner leaves unread keep the socket readable, so the wait just armed completes
      // and Lecture fires again.
      auto lecture = etat->evenements.Lecture;
      if (lecture) lecture();
    });
  }

  // Armed only after a send that was not taken whole. A socket is writable most of the time, so a
  // permanent wait would fire without pause.
  void ArmerEcriture() {
    if (attenteEcriture || !connecte) return;
    attenteEcriture = true;
    socket.async_wait(tcp::socket::wait_write, [etat = shared_from_this(), g = generation](const CodeErreur& ec) {
      TPartageLectures::Retenir();
      if (g != etat->generation) return;
      etat->attenteEcriture = false;
      if (ec) return;  // the reading side reports a broken connection
      auto ecriture = etat->evenements.Ecriture;
      if (ecriture) ecriture();
    });
  }
};

TSocketTcp::TSocketTcp(TBouclePrincipale& boucle) : F(std::make_shared<TEtat>(boucle.Contexte())) {}

TSocketTcp::TSocketTcp(std::shared_ptr<TEtat> etat) : F(std::move(etat)) {}

TSocketTcp::~TSocketTcp() {
  F->FermerInterne();
  // Pending handlers may hold the state a while longer; dropping the callbacks now releases
  // whatever they captured.
  F->evenements = {};
}

void TSocketTcp::DefinirEvenements(TEvenementsSocketTcp evenements) {
  F->evenements = std::move(evenements);
  // An accepted socket has no read wait before this point. Bytes that came earlier stay in the
  // system's buffer, and the first wait completes at once.
  F->ArmerLecture();
}

void TSocketTcp::Connecter(const std::string& hote, uint16_t port) {
  F->FermerInterne();
  if (std::optional<uint32_t> adresse = AdresseIpv4DepuisTexte(hote))
    return F->ConnecterA(tcp::endpoint(AdresseAsio(*adresse), port));
  // A host name is resolved without blocking the loop (a resolver that does
  // not answer would hold every other event, the web service's included).
  if (!F->resolveur) F->resolveur.emplace(F->socket.get_executor());
  // The socket itself is not open yet, so this flag alone makes Ouvert true while the name
  // resolves.
  F->connexionEnCours = true;
  F->resolveur->async_resolve(
      tcp::v4(), hote, std::to_string(port),
      [etat = F, g = F->generation](const CodeErreur& ec, const tcp::resolver::results_type& resultats) {
        TPartageLectures::Retenir();
        if (g != etat->generation) return;
        etat->connexionEnCours = false;
        if (ec || resultats.empty()) {
          // Resolver errors have their own category, and their values are not errno codes; they
          // become EHOSTUNREACH.
          const bool systeme = ec && ec.category() == boost::system::system_category();
          return etat->EchecConnexion(systeme ? ec.value() : EHOSTUNREACH);
        }
        // No caller is left to catch the exception here: it would leave through the io_context, so
        // it becomes an error event. Only the first address resolved is tried.
        try {
          etat->ConnecterA(resultats.begin()->endpoint());
        } catch (const EErreurSystemeReseau& e) {
          etat->EchecConnexion(e.Code);
        }
      });
}

void TSocketTcp::Fermer() { F->FermerInterne(); }

bool TSocketTcp::Ouvert() const { return F->connecte || F->connexionEnCours; }

bool TSocketTcp::Connecte() const { return F->connecte; }

int64_t TSocketTcp::OctetsEnAttente() {
  if (!F->connecte) return 0;
  CodeErreur ec;
  const size_t n = F->socket.available(ec);
  return ec ? 0 : static_cast<int64_t>(n);
}

int64_t TSocketTcp::Recevoir(void* tampon, size_t taille) {
  if (!F->connecte) return -1;
  if (taille == 0) return 0;
  CodeErreur ec;
  const size_t n = F->socket.read_some(asio::buffer(tampon, taille), ec);
  // The end of the stream also reads as 0. The pending read wait is what detects it and fires
  // Deconnexion.
  if (Bloquerait(ec) || ec == asio::error::eof) return 0;
  if (ec) return -1;
  return static_cast<int64_t>(n);
}

int64_t TSocketTcp::Envoyer(const void* donnees, size_t taille) {
  if (!F->connecte) return -1;
  if (taille == 0) return 0;
  CodeErreur ec;
  size_t pris = F->socket.write_some(asio::buffer(donnees, taille), ec);
  if (Bloquerait(ec))
    pris = 0;
  else if (ec)
    return -1;
  // If 1000 bytes are offered and 600 taken, this returns 600 and Ecriture fires when there is
  // room. Nothing is queued here: the caller keeps the other 400 and sends them again.
  if (pris < taille) F->ArmerEcriture();
  return static_cast<int64_t>(pris);
}

TPointIp TSocketTcp::AdresseLocale() const {
  CodeErreur ec;
  tcp::endpoint e = F->socket.local_endpoint(ec);
  // With no endpoint to report, as on a closed socket, the result is address 0 and port 0.
  if (ec) return {};
  return {AdresseStockee(e.address()), e.port()};
}

TPointIp TSocketTcp::AdresseDistante() const {
  CodeErreur ec;
  tcp::endpoint e = F->socket.remote_endpoint(ec);
  if (ec) return {};
  return {AdresseStockee(e.address()), e.port()};
}

// ---- listener ----

struct TEcouteurTcp::TEtat : std::enable_shared_from_this<TEcouteurTcp::TEtat> {
  explicit TEtat(asio::io_context& io) : io(io), accepteur(io) {}
  asio::io_context& io;
  tcp::acceptor accepteur;
  std::function<void(std::unique_ptr<TSocketTcp>)> surConnexion;
  uint64_t generation = 0;

  void FermerInterne() {
    ++generation;
    CodeErreur ignore;
    if (accepteur.is_open()) accepteur.close(ignore);
  }

  void Accepter() {
    accepteur.async_accept([etat = shared_from_this(), g = generation](const CodeErreur& ec, tcp::socket s) {
      TPartageLectures::Retenir();
      if (g != etat->generation) return;
      if (ec == asio::error::operation_aborted) return;
      // The next accept is queued before the callback, so a callback that closes or destroys the
      // listener also cancels it. It also means that one failed accept does not end the listening.
      etat->Accepter();
      if (ec) return;
      auto nouveau = std::make_shared<TSocketTcp::TEtat>(std::move(s));
      // Set by hand, since an accepted socket never passes through ConnecterA. Reading starts only
      // when the new owner calls DefinirEvenements.
      nouveau->connecte = true;
      nouveau->Preparer();
      // The constructor is private and open to the listener as a friend; make_unique could not
      // call it.
      auto socket = std::unique_ptr<TSocketTcp>(new TSocketTcp(std::move(nouveau)));
      auto surConnexion = etat->surConnexion;
      // With no callback set, the unique_ptr goes out of scope here and its destructor closes the
      // connection.
      if (surConnexion) surConnexion(std::move(socket));
    });
  }
};

TEcouteurTcp::TEcouteurTcp(TBouclePrincipale& boucle) : F(std::make_shared<TEtat>(boucle.Contexte())) {}

TEcouteurTcp::~TEcouteurTcp() {
  F->FermerInterne();
  F->surConnexion = nullptr;
}

void TEcouteurTcp::Ecouter(uint32_t adresse, uint16_t port) {
  F->FermerInterne();
  CodeErreur ec;
  const tcp::endpoint point(AdresseAsio(adresse), port);
  F->accepteur.open(tcp::v4(), ec);
  // Must come before bind to have effect. The first step that fails leaves its error in ec, and
  // the steps after it are skipped.
  if (!ec) F->accepteur.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) F->accepteur.bind(point, ec);
  if (!ec) F->accepteur.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    // The close uses an error code of its own, so ec still holds the original failure for the
    // exception.
    F->FermerInterne();
    throw EErreurSystemeReseau(CodeSysteme(ec));
  }
  F->Accepter();
}

void TEcouteurTcp::Fermer() { F->FermerInterne(); }

bool TEcouteurTcp::Ouvert() const { return F->accepteur.is_open(); }

uint16_t TEcouteurTcp::Port() const {
  CodeErreur ec;
  if (!F->accepteur.is_open()) return 0;
  // Asked of the system rather than remembered, so that listening on port 0 gives the port
  // actually chosen.
  tcp::endpoint e = F->accepteur.local_endpoint(ec);
  return ec ? 0 : e.port();
}

void TEcouteurTcp::DefinirSurConnexionEntrante(std::function<void(std::unique_ptr<TSocketTcp>)> surConnexion) {
  F->surConnexion = std::move(surConnexion);
}

// ---- UDP ----

struct TSocketUdp::TEtat : std::enable_shared_from_this<TSocketUdp::TEtat> {
  explicit TEtat(asio::io_context& io) : socket(io) {}
  udp::socket socket;
  std::function<void(const uint8_t*, size_t, const TPointIp&)> surDatagramme;
  bool attenteLecture = false;
  uint64_t generation = 0;

  void FermerInterne() {
    ++generation;
    attenteLecture = false;
    CodeErreur ignore;
    if (socket.is_open()) socket.close(ignore);
  }

  void ArmerLecture() {
    if (attenteLecture || !socket.is_open()) return;
    attenteLecture = true;
    socket.async_wait(udp::socket::wait_read, [etat = shared_from_this(), g = generation](const CodeErreur& ec) {
      TPartageLectures::Retenir();
      if (g != etat->generation) return;
      etat->attenteLecture = false;
      if (ec) return;
      // One byte more than the largest datagram read: a larger one shows.
      std::vector<uint8_t> octets(kTailleMaxDatagramme + 1);
      udp::endpoint expediteur;
      CodeErreur ec2;
      const size_t n = etat->socket.receive_from(asio::buffer(octets), expediteur, 0, ec2);
      // Armed before the callback, which may close or destroy the socket. The bytes are in a local
      // buffer, so a later read cannot overwrite them.
      etat->ArmerLecture();
      // A datagram of 20482 bytes is delivered. A longer one is cut to the 20483 bytes of the
      // buffer, which exceeds the limit, and is dropped.
      if (ec2 || n == 0 || n > kTailleMaxDatagramme) return;
      auto surDatagramme = etat->surDatagramme;
      // The pointer is valid only during the call: the buffer is freed when the handler returns.
      if (surDatagramme) surDatagramme(octets.data(), n, TPointIp{AdresseStockee(expediteur.address()), expediteur.port()});
    });
  }
};

TSocketUdp::TSocketUdp(TBouclePrincipale& boucle) : F(std::make_shared<TEtat>(boucle.Contexte())) {}

TSocketUdp::~TSocketUdp() {
  F->FermerInterne();
  F->surDatagramme = nullptr;
}

int TSocketUdp::Ouvrir(uint32_t adresse, uint16_t port) {
  F->FermerInterne();
  CodeErreur ec;
  F->socket.open(udp::v4(), ec);
  // Without this option the system refuses to send to a broadcast address.
  if (!ec) F->socket.set_option(asio::socket_base::broadcast(true), ec);
  if (!ec) F->socket.bind(udp::endpoint(AdresseAsio(adresse), port), ec);
  // Keeps receive_from from blocking the loop if a wake-up has no datagram behind it.
  if (!ec) F->socket.non_blocking(true, ec);
  if (ec) {
    F->FermerInterne();
    return CodeSysteme(ec);
  }
  F->ArmerLecture();
  return 0;
}

void TSocketUdp::Fermer() { F->FermerInterne(); }

bool TSocketUdp::Ouvert() const { return F->socket.is_open(); }

uint16_t TSocketUdp::PortLocal() const {
  CodeErreur ec;
  if (!F->socket.is_open()) return 0;
  udp::endpoint e = F->socket.local_endpoint(ec);
  return ec ? 0 : e.port();
}

int TSocketUdp::EnvoyerVers(const TPointIp& destination, const void* donnees, size_t taille) {
  if (!F->socket.is_open()) return EBADF;
  CodeErreur ec;
  F->socket.send_to(asio::buffer(donnees, taille), udp::endpoint(AdresseAsio(destination.Adresse), destination.Port), 0,
                    ec);
  // The socket is non-blocking, so a full send buffer comes back as EAGAIN. The datagram is then
  // not sent, and nothing here retries it.
  return ec ? CodeSysteme(ec) : 0;
}

void TSocketUdp::DefinirSurDatagramme(std::function<void(const uint8_t*, size_t, const TPointIp&)> surDatagramme) {
  F->surDatagramme = std::move(surDatagramme);
}

}  // namespace kc::platform
