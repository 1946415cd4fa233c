#pragma once
// An HTTP/1.1 server in place of the system's HTTP server facility.
//  - One I/O thread (an Asio context) accepts connections, reads requests and
//    sends responses (Boost.Beast, OpenSSL for https). It never decides
//    anything: each request is handed to the owner twice, once when its
//    headers have been read (TEtapeHttp::Entetes) and once when its body has
//    been read (TEtapeHttp::Requete). A request without body, or with a small
//    one (a Content-Length of at most TailleMaxCorpsLuDAvance, no "Expect:
//    100-continue"), is handed over once, at the headers stage, its body
//    already read (TRemiseHttp::CorpsDejaLu): the owner goes on to the
//    request stage itself. A hand-over is queued under a lock and
//    the owner is woken; the owner takes the queue (RecupererRemises), fills
//    the response and gives each hand-over back (TRemiseHttp::Terminer), which
//    posts the rest of the work to the I/O thread. The owner's thread never
//    touches a socket, the I/O thread never runs the owner's handlers.
//  - Or, with FilsEcoute above 1, that many I/O threads serve the connections
//    (one more accepts and gives each to them in turn; a connection stays on
//    its thread), and with TraiterSurFilEcoute each hand-over goes to the
//    owner's TraiterSurFilEcoute on the thread that read it, no queue: the
//    owner's handlers then run on the I/O threads, and must be safe there.
//    The connection bounds hold across the threads (one lock); an idle
//    connection evicted to make room leaves the count at once and is closed
//    on its own thread.
//  - After the headers stage, a response status set by the owner is sent at
//    once and the body is not read (a body read already is dropped, and the
//    connection closes as when it is left unread); otherwise the body is read
//    ("100 Continue" first when the client asked for it) and the request
//    handed over again.
//  - Bounds: the request line and headers together at most TailleMaxEntetes
//    bytes (beyond: 431 and the connection closes, no hand-over); the body at
//    most TailleMaxCorps bytes (beyond: reading stops, the owner's 413 answer
//    is sent and the connection closes). A path that does not decode
//    (percent escapes, UTF-8, NUL) is answered 400. A Transfer-Encoding whose
//    last coding is not "chunked", one sent with Content-Length or in an
//    HTTP/1.0 request is answered 400; one with another coding before
//    "chunked" 501 (no coding but chunked is decoded); both close.
//  - Time: the whole of a request's headers (from the wait for its first
//    byte) and the whole of its body are each read within Delai, set when
//    that reading starts and not renewed by each piece; a send and the TLS
//    handshake also end after Delai.
//  - Connections: at most ConnexionsMax open, ConnexionsMaxParAdresse from
//    one client address. At a bound, a new connection closes the oldest idle
//    one (of that address, or overall): idle is waiting for a request's
//    headers (a first one or the next kept-alive one), the TLS handshake, or
//    the last reads before closing. When none is idle, the new connection is
//    answered 503 (Retry-After) at once, without reading it, and closed.
//  - Bodies held: the bodies being read or held by the owner add up to at most
//    OctetsCorpsMax bytes (a Content-Length counted whole before the body is
//    read, a chunked body chunk by chunk). A body that would go beyond is
//    answered 503 (Retry-After) without reading further and the connection
//    closes; a body's bytes count until its exchange ends (its send).
//  - Answers held: the bytes of the answers being sent that the connections
//    hold of their own (header and body; a body shared between answers,
//    CorpsPartage, counts nothing: it is held once for them all) add up to
//    at most OctetsSortieMax. An answer that would go beyond makes the
//    listener close the connections that hold a body of their own and whose
//    client does not read it (their socket takes nothing more now); the answer itself is sent when
//    its own body is within OctetsSortieMaxParConnexion, else replaced by a
//    503 (Retry-After) and the connection closes.
//  - Keep-alive as HTTP/1.1 says; a response flagged Fermer, a request that
//    asks to close, or a body left unread closes the connection after the
//    send.
//  - Client gone: while the owner holds a request-stage hand-over (or a
//    headers stage whose body is read, or absent), the I/O thread watches the
//    socket without reading it (with TraiterSurFilEcoute, from the return of
//    a call that kept the hand-over). An orderly close or a connection error sets
//    the exchange's ClientParti; bytes sent meanwhile (a pipelined request)
//    end the watch, left to be read after the response. Over https the raw
//    bytes are TLS records: only a reset, an error or an end of stream with
//    nothing before it is seen (a close_notify alert ends the watch).
//    A half-closed connection counts as gone.
// No header of Asio, Beast or OpenSSL is seen outside the listener's own units
// (ServeurHttp*.cpp, over the internal header ServeurHttpSessions.h).

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kc::platform {

// One request as read from the wire. Header names are as sent; values are
// the raw bytes (the owner chooses their encoding).
struct TRequeteRecueHttp {
  uint64_t IdRequete = 0;    // unique for the listener, never 0
  uint64_t IdConnexion = 0;  // the same for the requests of one connection
  bool Https = false;
  std::string AdresseDistante;  // "address:port" of the client
  std::string Methode;          // as sent ("GET")
  std::string Cible;            // the request target as sent
  std::string Chemin;           // the absolute path, percent-decoded (UTF-8), dot segments removed
  std::string ChaineRequete;    // the query with its "?", as sent; empty when none
  uint16_t VersionMajeure = 1;
  uint16_t VersionMineure = 1;
  std::vector<std::pair<std::string, std::string>> Entetes;
  std::string Corps;                         // after the body was read (empty when dropped)
  std::optional<uint64_t> LongueurAnnoncee;  // Content-Length, when sent
  bool CorpsEnMorceaux = false;              // chunked transfer coding

  // The value of the first header of that name (ASCII case ignored), null when none.
  const std::string* Entete(std::string_view nom) const;
};

// The response the owner sets. Header values are bytes; CR, LF and other
// control characters in them (and in the reason) are sent as blanks.
// Content-Length is computed from the body; Date is added when not set.
struct TReponseServeurHttp {
  uint16_t Statut = 0;  // 0: none set
  std::string Raison;   // empty: the usual phrase of the status
  std::vector<std::pair<std::string, std::string>> Entetes;
  std::string Corps;
  // When set, the body sent instead of Corps: a text shared by many answers
  // (a document), sent from where it is, never copied per connection.
  std::shared_ptr<const std::string> CorpsPartage;
  bool Fermer = false;  // close the connection once the response is sent

  std::string_view CorpsEnvoye() const { return CorpsPartage ? std::string_view(*CorpsPartage) : Corps; }
};

// One exchange: a request and its response. The owner makes them (it may
// derive from this class); the listener holds each from the arrival of its
// headers to the end of its send.
class TEchangeHttp {
 public:
  virtual ~TEchangeHttp() = default;
  TRequeteRecueHttp RequeteRecue;
  TReponseServeurHttp ReponseAEnvoyer;
  // Set at the headers stage: the body is read but not kept (one read
  // already is dropped before the request stage).
  bool IgnorerCorps = false;
  // Any thread: the client closed or lost its connection while the owner
  // held the exchange (see "Client gone" above); never unset.
  bool ClientParti() const { return FClientParti.load(std::memory_order_acquire); }

 private:
  friend class TSessionHttp;
  std::atomic<bool> FClientParti{false};  // set by the I/O thread only
};

class TRemiseHttp;

// What the owner of a listener provides.
class IProprietaireEcouteHttp {
 public:
  // I/O thread: a new exchange for a request whose headers have arrived.
  virtual TEchangeHttp* CreerEchangeHttp() = 0;
  // Frees an exchange made by CreerEchangeHttp (on the I/O thread, or on the
  // owner's thread for the hand-overs it still held when the listener stopped).
  virtual void LibererEchangeHttp(TEchangeHttp* echange) noexcept = 0;
  // I/O thread: something waits for the owner (a hand-over, the start of
  // listening, a failure). Must only post a wake-up.
  virtual void ReveillerHttp() noexcept = 0;
  // With TraiterSurFilEcoute: a hand-over, on the I/O thread of its
  // connection, instead of the queue; the owner handles it there (or keeps
  // it to hand back later) and gives it back with Terminer. True when the
  // owner kept it: only then is the client watched while it waits (a
  // hand-over answered on the spot has nothing to watch for).
  virtual bool TraiterSurFilEcoute(TRemiseHttp remise) noexcept;

 protected:
  ~IProprietaireEcouteHttp() = default;
};

struct TConfigurationEcouteHttp {
  bool Https = false;
  std::string Hote = "+";         // "+" or "*": every address; else one name or address
  uint16_t Port = 80;             // 0: a free port chosen by the system (see PortEcoute)
  std::string FichierCertificat;  // https: the certificate chain, PEM
  std::string FichierCle;         // https: its private key, PEM
  size_t TailleMaxEntetes = 64 * 1024;
  uint64_t TailleMaxCorps = 32 * 1024 * 1024;
  // A body of announced length up to this (and within TailleMaxCorps), sent
  // without "Expect: 100-continue", is read before the one hand-over of its
  // request; larger or chunked ones go through both stages. 0: never.
  uint64_t TailleMaxCorpsLuDAvance = 64 * 1024;
  std::string Serveur;  // value of "Server" in the answers the listener makes itself
  std::string TypeCorps413 = "text/plain; charset=UTF-8";
  std::string Corps413;  // the body of the 413 answer
  std::chrono::milliseconds Delai{120000};
  // 0: from the descriptor limit (BornesConnexionsParDefaut).
  size_t ConnexionsMax = 0;
  size_t ConnexionsMaxParAdresse = 0;
  // 0: four times TailleMaxCorps.
  uint64_t OctetsCorpsMax = 0;
  // Bytes of the answers being sent that the connections hold of their own
  // (0: 256 MiB); an answer whose own body is larger than
  // OctetsSortieMaxParConnexion (0: 4 MiB) is not sent beyond that total.
  uint64_t OctetsSortieMax = 0;
  uint64_t OctetsSortieMaxParConnexion = 0;
  // The value of Retry-After in the 503 answers, in seconds.
  uint32_t SecondesReessai = 5;
  // I/O threads serving connections: with more than one, one more thread
  // accepts and gives each connection to them in turn (it stays on one).
  size_t FilsEcoute = 1;
  // Hand-overs go to the owner's TraiterSurFilEcoute on the I/O thread
  // rather than to the queue (RecupererRemises then stays empty).
  bool TraiterSurFilEcoute = false;
};

// The default connection bounds for a soft descriptor limit: half of it
// overall (the rest for the process's other descriptors), within 8..16384,
// and a quarter of that per client address, within 4..256.
struct TBornesConnexionsHttp {
  size_t Total = 0;
  size_t ParAdresse = 0;
};
TBornesConnexionsHttp BornesConnexionsParDefaut(uint64_t limiteDescripteurs);

enum class TGenreEchecHttp : uint8_t { Ecoute, Certificat, Cle, Interne };

// Why the I/O thread ended: a system (errno) or TLS library code, its text,
// and the file concerned for Certificat and Cle.
struct TEchecEcouteHttp {
  TGenreEchecHttp Genre = TGenreEchecHttp::Interne;
  int64_t Code = 0;
  std::string TexteSysteme;
  std::string Fichier;
};

enum class TEtapeHttp : uint8_t { Entetes, Requete };

class TSessionHttp;
struct TCoeurEcouteHttp;

// Frees an exchange through its owner.
struct TLibererEchangeHttp {
  IProprietaireEcouteHttp* Proprietaire = nullptr;
  void operator()(TEchangeHttp* e) const noexcept {
    if (e && Proprietaire) Proprietaire->LibererEchangeHttp(e);
  }
};
using TEchangeHttpPossede = std::unique_ptr<TEchangeHttp, TLibererEchangeHttp>;

// One hand-over to the owner; it owns its exchange meanwhile.
class TRemiseHttp {
 public:
  TRemiseHttp(TEtapeHttp etape, TEchangeHttpPossede echange, std::weak_ptr<TSessionHttp> session,
              std::weak_ptr<TCoeurEcouteHttp> coeur, bool corpsDejaLu = false);
  TRemiseHttp(TRemiseHttp&&) noexcept = default;
  TRemiseHttp& operator=(TRemiseHttp&&) noexcept;
  // A hand-over destroyed without Terminer drops its request: the exchange is
  // freed unanswered and the connection is closed.
  ~TRemiseHttp();

  TEtapeHttp Etape() const { return FEtape; }
  TEchangeHttp& Echange() const { return *FEchange; }
  // Headers stage of a request whose body is read already (or that has
  // none): once the owner lets it go on (no status set), it may treat it as
  // the request stage at once, which spares the round trip through the I/O
  // thread. A body the owner asked to ignore is dropped then.
  bool CorpsDejaLu() const { return FCorpsDejaLu; }
  void PasserALaRequete();
  // Gives the exchange back to the I/O thread, which goes on with it (sends
  // the response or reads the body). When the listener has stopped, the
  // exchange is freed unanswered.
  void Terminer();

 private:
  void Abandonner() noexcept;

  TEtapeHttp FEtape;
  TEchangeHttpPossede FEchange;
  std::weak_ptr<TSessionHttp> FSession;
  std::weak_ptr<TCoeurEcouteHttp> FCoeur;
  bool FCorpsDejaLu = false;
};

// The listener: its I/O thread starts at construction.
class TEcouteurHttp {
 public:
  TEcouteurHttp(IProprietaireEcouteHttp& proprietaire, TConfigurationEcouteHttp configuration);
  // Stops the I/O thread (connections closed, nothing more is answered) and
  // waits for it; hand-overs still queued are freed unanswered.
  ~TEcouteurHttp();
  TEcouteurHttp(const TEcouteurHttp&) = delete;
  TEcouteurHttp& operator=(const TEcouteurHttp&) = delete;

  // Takes the queued hand-overs, oldest first.
  std::vector<TRemiseHttp> RecupererRemises();
  size_t RemisesEnAttente() const;
  // True once, after the listener started listening.
  bool PrendreNotificationEcoute();
  // Set when the I/O thread ended on a failure (start or later).
  std::optional<TEchecEcouteHttp> Echec() const;
  // The port listened on; 0 until listening.
  uint16_t PortEcoute() const;
  // Connections open now (closing ones included); any thread.
  size_t ConnexionsOuvertes() const;
  // Connections waiting for their next request now; any thread.
  size_t ConnexionsInactives() const;
  // Bytes of the answers being sent that the connections hold of their own
  // now (see "Answers held"); any thread.
  uint64_t OctetsSortieTenus() const;

 private:
  std::shared_ptr<TCoeurEcouteHttp> F;
};

// --- reading requests, without sockets (also what the fuzz target drives)

// The result of reading one request from bytes: the status the listener
// would answer by itself (0 when the request is acceptable), the request,
// and how many bytes it took.
struct TLectureRequeteHttp {
  uint16_t Statut = 0;    // 0, 400, 413, 431 or 501
  bool Complete = false;  // the whole request (body included) was read
  TRequeteRecueHttp Requete;
  size_t OctetsLus = 0;
};

// Reads one request from `octets`, fed to the reader in pieces of at most
// `morceau` bytes (0: all at once), with the listener's bounds.
TLectureRequeteHttp LireRequeteHttp(std::string_view octets, size_t tailleMaxEntetes, uint64_t tailleMaxCorps,
                                    size_t morceau = 0);

// The current time in the form of the Date header (RFC 1123, in English
// whatever the process locale).
std::string DateHttp();

// The absolute path of a request target, percent-decoded, dot segments
// removed; false when the target is not an absolute path (or an absolute
// URL) or does not decode to UTF-8 without NUL.
bool DecoderCheminHttp(std::string_view cible, std::string& chemin, std::string& chaineRequete);

}  // namespace kc::platform
