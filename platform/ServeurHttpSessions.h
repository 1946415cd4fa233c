#pragma once
// The HTTP listener's connections, shared by the units that instantiate them:
// ServeurHttp.cpp (plain TCP) and ServeurHttpTls.cpp (TLS). Included by these
// two units only.

#include "platform/ServeurHttp.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <poll.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_cat.hpp>
#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include "platform/Casse.h"
#include "platform/Descripteur.h"
#include "platform/Utf16.h"

namespace kc::platform {


namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace http_interne {

inline constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// Bytes kept beyond the headers in the read buffer (body pieces are parsed
// from it as they come).
inline constexpr size_t kMorceau = 16384;
// After the last response of a connection: how long and how much of what the
// client still sends is read and dropped before closing, so that a response
// sent before the request was read whole is not lost to a reset.
inline constexpr std::chrono::milliseconds kDelaiVidange{2000};
inline constexpr size_t kVidangeMax = 256 * 1024;

inline bool EgalSansCasse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (MinusculeAscii(a[i]) != MinusculeAscii(b[i])) return false;
  return true;
}

inline int ValeurHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// RFC 3986, 5.2.4: "." and ".." segments of an absolute path.
inline std::string SansSegmentsPoints(std::string_view chemin) {
  std::vector<std::string_view> parties;
  size_t debut = 1;  // after the leading "/"
  bool finDossier = false;
  while (debut <= chemin.size()) {
    size_t fin = chemin.find('/', debut);
    if (fin == std::string_view::npos) fin = chemin.size();
    std::string_view segment = chemin.substr(debut, fin - debut);
    finDossier = false;
    if (segment == ".") {
      finDossier = true;
    } else if (segment == "..") {
      if (!parties.empty()) parties.pop_back();
      finDossier = true;
    } else {
      parties.push_back(segment);
    }
    debut = fin + 1;
  }
  std::string r;
  for (std::string_view p : parties) {
    r += '/';
    r += p;
  }
  if (finDossier || r.empty()) r += '/';
  return r;
}


inline bool EstJeton(std::string_view nom) {
  if (nom.empty()) return false;
  for (unsigned char c : nom) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

// The client waits for "100 Continue" before it sends the body.
inline bool AttendContinuer(const TRequeteRecueHttp& r) {
  const std::string* attente = r.Entete("Expect");
  return attente && EgalSansCasse(*attente, "100-continue") && (r.VersionMajeure > 1 || r.VersionMineure >= 1);
}

// Control characters (CR and LF above all) never reach the wire inside a value.
inline std::string SansControles(std::string_view v) {
  std::string r(v);
  for (char& c : r)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = ' ';
  return r;
}

// The framing a request's Transfer-Encoding allows: 0 when it has none or
// ends with "chunked" alone (the only coding decoded), 501 when another coding
// comes before it, 400 when the last coding is not exactly "chunked" (the
// length of the body is unknown), when "chunked" comes twice, with a
// Content-Length, in HTTP/1.0, or when a coding is not a token.
inline uint16_t StatutCodagesTransfert(const TRequeteRecueHttp& r) {
  std::vector<std::string_view> codages;
  bool present = false, longueur = false;
  for (const auto& [nom, valeur] : r.Entetes) {
    if (EgalSansCasse(nom, "Content-Length")) longueur = true;
    if (!EgalSansCasse(nom, "Transfer-Encoding")) continue;
    present = true;
    std::string_view reste = valeur;
    while (!reste.empty()) {
      const size_t virgule = reste.find(',');
      std::string_view element = reste.substr(0, virgule);
      reste = virgule == std::string_view::npos ? std::string_view() : reste.substr(virgule + 1);
      while (!element.empty() && (element.front() == ' ' || element.front() == '\t')) element.remove_prefix(1);
      while (!element.empty() && (element.back() == ' ' || element.back() == '\t')) element.remove_suffix(1);
      if (!element.empty()) codages.push_back(element);
    }
  }
  if (!present) return 0;
  if (longueur || r.VersionMajeure < 1 || (r.VersionMajeure == 1 && r.VersionMineure == 0)) return 400;
  if (codages.empty() || !EgalSansCasse(codages.back(), "chunked")) return 400;
  uint16_t statut = 0;
  for (size_t i = 0; i + 1 < codages.size(); ++i) {
    std::string_view nom = codages[i].substr(0, codages[i].find(';'));
    while (!nom.empty() && (nom.back() == ' ' || nom.back() == '\t')) nom.remove_suffix(1);
    if (!EstJeton(nom) || EgalSansCasse(nom, "chunked")) return 400;
    statut = 501;
  }
  return statut;
}

// The request reader: Beast's parser with our bounds, the request in our
// form, the body appended to a destination (or dropped).
class TAnalyseurRequete final : public http::basic_parser<true> {
 public:
  TAnalyseurRequete(size_t tailleMaxEntetes, uint64_t tailleMaxCorps) : FMaxCorps(tailleMaxCorps) {
    header_limit(static_cast<std::uint32_t>(std::min<size_t>(tailleMaxEntetes, UINT32_MAX)));
    body_limit(boost::none);  // ours is checked below, after the owner saw the headers
  }

  TRequeteRecueHttp Requete;
  std::string* Destination = nullptr;  // null: the body is dropped
  // Asked for each chunk of a kept chunked body: false when the bytes held
  // by the listener cannot take it.
  std::function<bool(uint64_t)> Reserver;
  bool Depasse = false;  // the body went beyond its bound
  bool Sature = false;   // the bodies held would go beyond theirs
  bool CheminInvalide = false;
  uint16_t StatutRefus = 0;  // a refused framing (400, 501)

  // What the listener answers by itself for this error.
  uint16_t StatutErreur(const error_code& ec) const {
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow) return 431;
    if (StatutRefus) return StatutRefus;
    if (Depasse) return 413;
    if (Sature) return 503;
    return 400;
  }

 private:
  void on_request_impl(http::verb, beast::string_view methode, beast::string_view cible, int version,
                       error_code&) override {
    Requete.Methode = std::string(methode);
    Requete.Cible = std::string(cible);
    Requete.VersionMajeure = static_cast<uint16_t>(version / 10);
    Requete.VersionMineure = static_cast<uint16_t>(version % 10);
  }
  void on_response_impl(int, beast::string_view, int, error_code&) override {}
  void on_field_impl(http::field, beast::string_view nom, beast::string_view valeur, error_code&) override {
    if (!FEntetesLus) Requete.Entetes.emplace_back(std::string(nom), std::string(valeur));  // trailers are not kept
  }
  void on_header_impl(error_code& ec) override {
    FEntetesLus = true;
    Requete.LongueurAnnoncee = content_length() ? std::optional<uint64_t>(*content_length()) : std::nullopt;
    Requete.CorpsEnMorceaux = chunked();
    Destination = &Requete.Corps;
    if (const uint16_t refus = StatutCodagesTransfert(Requete)) {
      StatutRefus = refus;
      ec = http::error::bad_transfer_encoding;
      return;
    }
    if (!DecoderCheminHttp(Requete.Cible, Requete.Chemin, Requete.ChaineRequete)) {
      CheminInvalide = true;
      ec = http::error::bad_target;
    }
  }
  void on_body_init_impl(boost::optional<std::uint64_t> const&, error_code&) override {}
  size_t on_body_impl(beast::string_view morceau, error_code& ec) override { return Ajouter(morceau, ec); }
  void on_chunk_header_impl(std::uint64_t taille, beast::string_view, error_code& ec) override {
    if (taille > FMaxCorps - FRecu) return Refuser(ec);
    if (taille > 0 && Destination && Reserver && !Reserver(taille)) {
      Sature = true;
      ec = http::error::body_limit;
    }
  }
  size_t on_chunk_body_impl(std::uint64_t, beast::string_view morceau, error_code& ec) override {
    return Ajouter(morceau, ec);
  }
  void on_finish_impl(error_code&) override {}

  size_t Ajouter(beast::string_view morceau, error_code& ec) {
    if (morceau.size() > FMaxCorps - FRecu) {
      Refuser(ec);
      return 0;
    }
    FRecu += morceau.size();
    if (Destination) Destination->append(morceau.data(), morceau.size());
    return morceau.size();
  }
  void Refuser(error_code& ec) {
    Depasse = true;
    ec = http::error::body_limit;
  }

  uint64_t FMaxCorps;
  uint64_t FRecu = 0;
  bool FEntetesLus = false;
};

// A malformed request (answered by the listener), as opposed to a connection
// that closed, failed or timed out (closed quietly).
inline bool EstErreurAnalyse(const error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_target).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message && ec != http::error::need_more;
}

// The response's header as Beast writes it; the body is sent from where the
// owner left it (never copied into Beast's message).
using TReponseBeast = http::response<http::empty_body>;

// Statuses whose answer has no body.
inline bool StatutSansCorps(uint16_t statut) { return statut / 100 == 1 || statut == 204 || statut == 304; }

// Fills `res` from the owner's response. Content-Length from the body (none
// for 1xx, 204, 304), Date when absent, Connection when the connection
// closes (or stays open for HTTP/1.0).
inline void ConstruireReponse(TReponseBeast& res, const TReponseServeurHttp& rep, unsigned version, bool fermer) {
  res.version(version);
  res.result(rep.Statut);
  if (!rep.Raison.empty()) res.reason(SansControles(rep.Raison));
  bool aDate = false, aConnexion = false;
  for (const auto& [nom, valeur] : rep.Entetes) {
    if (!EstJeton(nom) || nom.size() > 1024 || valeur.size() > 60000) continue;
    if (EgalSansCasse(nom, "Content-Length") || EgalSansCasse(nom, "Transfer-Encoding")) continue;
    aDate |= EgalSansCasse(nom, "Date");
    aConnexion |= EgalSansCasse(nom, "Connection");
    res.insert(nom, SansControles(valeur));
  }
  if (!aDate) res.set(http::field::date, DateHttp());
  if (!aConnexion) {
    if (fermer)
      res.set(http::field::connection, "close");
    else if (version == 10)
      res.set(http::field::connection, "keep-alive");
  }
  if (!StatutSansCorps(rep.Statut)) res.content_length(rep.CorpsEnvoye().size());
}

// Bytes counted in `tenus` within `maximum`: false when they would go beyond
// (counted without a lock). `tenus` may already be beyond, by what was
// counted without this check.
inline bool ReserverOctets(std::atomic<uint64_t>& tenus, uint64_t maximum, uint64_t octets) {
  uint64_t t = tenus.load(std::memory_order_relaxed);
  do {
    if (t > maximum || octets > maximum - t) return false;
  } while (!tenus.compare_exchange_weak(t, t + octets, std::memory_order_relaxed));
  return true;
}
inline void LibererOctets(std::atomic<uint64_t>& tenus, uint64_t octets) {
  uint64_t t = tenus.load(std::memory_order_relaxed);
  while (!tenus.compare_exchange_weak(t, t - std::min(octets, t), std::memory_order_relaxed)) {
  }
}

}  // namespace http_interne
using namespace http_interne;

struct TAdresseHttp;
class TSessionHttp;

// A connection's links in a list of idle connections.
struct TLienInactif {
  TSessionHttp* Precedente = nullptr;
  TSessionHttp* Suivante = nullptr;
};

class TSessionHttp : public std::enable_shared_from_this<TSessionHttp> {
 public:
  explicit TSessionHttp(std::string ip) : Ip(std::move(ip)) {}
  virtual ~TSessionHttp() = default;
  virtual void Demarrer() = 0;
  // The owner gave the exchange back after a stage.
  virtual void Reprendre(TEtapeHttp etape, TEchangeHttpPossede echange) = 0;
  // The owner dropped the request: close without answering.
  virtual void Abandonner() = 0;
  // Closed at once to make room for a new connection (it is idle).
  virtual void Evincer() = 0;
  // On its own thread: closed when it holds an answer that its client does
  // not read now (its socket takes nothing more).
  virtual void ExaminerLecture() = 0;

  const std::string Ip;     // the client's address, without the port
  uint64_t RangInactif = 0;  // while idle: its rank among the idle ones (older: smaller); else 0
  size_t Contexte = 0;       // the I/O context (and thread) it runs on
  // Under the core's VerrouSessions: in its bookkeeping, its address's
  // entry there, its places in the idle lists (overall, of its address).
  bool Suivie = false;
  TAdresseHttp* Adresse = nullptr;
  TLienInactif LienInactives;
  TLienInactif LienInactivesAdresse;
  // The bytes of the answer being sent that it holds of its own, its header
  // aside (read by the core from any thread: a connection that holds none is
  // not looked at), and whether a look at its reading is posted.
  std::atomic<uint64_t> SortieTenue{0};
  std::atomic<bool> ExamenDemande{false};

 protected:
  static void MarquerClientParti(TEchangeHttp& e) { e.FClientParti.store(true, std::memory_order_release); }
};

// Idle connections, oldest first, linked through the connections themselves:
// marking one idle or busy, as every request does twice, allocates nothing.
template <TLienInactif TSessionHttp::*Lien>
class TListeInactives {
 public:
  bool empty() const { return FNombre == 0; }
  size_t size() const { return FNombre; }
  TSessionHttp* PlusAncienne() const { return FTete; }
  void Ajouter(TSessionHttp& s) {
    (s.*Lien).Precedente = FQueue;
    (s.*Lien).Suivante = nullptr;
    (FQueue ? (FQueue->*Lien).Suivante : FTete) = &s;
    FQueue = &s;
    ++FNombre;
  }
  void Oter(TSessionHttp& s) {
    TLienInactif& l = s.*Lien;
    (l.Precedente ? (l.Precedente->*Lien).Suivante : FTete) = l.Suivante;
    (l.Suivante ? (l.Suivante->*Lien).Precedente : FQueue) = l.Precedente;
    l = {};
    --FNombre;
  }

 private:
  TSessionHttp* FTete = nullptr;
  TSessionHttp* FQueue = nullptr;
  size_t FNombre = 0;
};

// What the core keeps of one client address.
struct TAdresseHttp {
  size_t Connexions = 0;
  TListeInactives<&TSessionHttp::LienInactivesAdresse> Inactives;
};

// A 503 answer the listener sends by itself: no room for a connection or a
// body. The connection closes after it.
inline std::string Reponse503(const TConfigurationEcouteHttp& c) {
  std::string r = "HTTP/1.1 503 Service Unavailable\r\n";
  if (!c.Serveur.empty()) r += "Server: " + SansControles(c.Serveur) + "\r\n";
  r += "Date: " + DateHttp() + "\r\nRetry-After: " + std::to_string(c.SecondesReessai) +
       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  return r;
}

struct TCoeurEcouteHttp : std::enable_shared_from_this<TCoeurEcouteHttp> {
  TCoeurEcouteHttp(IProprietaireEcouteHttp& p, TConfigurationEcouteHttp c);
  ~TCoeurEcouteHttp() {
    // Connections and queued hand-overs go before the context they use.
    Sessions.clear();
    Accepteurs.clear();
    File.clear();
  }

  IProprietaireEcouteHttp& Proprietaire;
  const TConfigurationEcouteHttp Config;
  std::optional<ssl::context> Tls;  // outlives the streams made on it
  // With Config.FilsEcoute above 1, the contexts of that many more I/O
  // threads, which serve the connections (kept running). They outlive the
  // first context: an accept pending there holds a socket of one of them.
  std::vector<std::unique_ptr<asio::io_context>> IosAutres;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> GardesAutres;
  asio::io_context Io{1};  // the first I/O thread's: it accepts
  std::vector<std::thread> ThreadsAutres;
  size_t ProchainContexte = 0;  // first I/O thread: which of the others takes the next connection
  asio::io_context& IoDe(size_t contexte) { return contexte == 0 ? Io : *IosAutres[contexte - 1]; }
  std::optional<asio::steady_timer> AttenteAcceptation;
  std::vector<std::unique_ptr<tcp::acceptor>> Accepteurs;
  // Connections and their bookkeeping (below), shared by the I/O threads.
  std::mutex VerrouSessions;
  std::unordered_map<TSessionHttp*, std::shared_ptr<TSessionHttp>> Sessions;
  std::atomic<uint64_t> DernierIdRequete{0};
  uint64_t DernierIdConnexion = 0;  // first I/O thread
  std::atomic<bool> Arrete{false};
  std::atomic<uint16_t> Port{0};
  std::atomic<size_t> NombreSessions{0};

  // The bounds in force (the configuration's, or their defaults).
  size_t ConnexionsMax = 0;
  size_t ConnexionsMaxParAdresse = 0;
  uint64_t OctetsCorpsMax = 0;
  uint64_t OctetsSortieMax = 0;
  uint64_t OctetsSortieMaxParConnexion = 0;
  // Under VerrouSessions: the idle connections by rank, overall (each
  // address's list is in its entry), the connections per address (an entry
  // lives while its address has one: the connections point to it).
  TListeInactives<&TSessionHttp::LienInactives> Inactives;
  std::unordered_map<std::string, TAdresseHttp> ParAdresse;
  uint64_t DernierRangInactif = 0;
  // The bytes of the bodies held (counted without the lock).
  std::atomic<uint64_t> OctetsCorps{0};
  // The bytes of the answers being sent that the connections hold of their
  // own (counted without the lock).
  std::atomic<uint64_t> OctetsSortie{0};

  mutable std::mutex Verrou;  // guards the three below
  std::vector<TRemiseHttp> File;
  bool NotifierEcoute = false;
  std::optional<TEchecEcouteHttp> EchecSurvenu;

  std::thread Thread;

  void Enfiler(TRemiseHttp remise) {
    {
      std::lock_guard<std::mutex> garde(Verrou);
      File.push_back(std::move(remise));
    }
    Proprietaire.ReveillerHttp();
  }

  void Echouer(TGenreEchecHttp genre, int64_t code, std::string texte, std::string fichier = {}) {
    {
      std::lock_guard<std::mutex> garde(Verrou);
      if (!EchecSurvenu) EchecSurvenu = TEchecEcouteHttp{genre, code, std::move(texte), std::move(fichier)};
    }
    Proprietaire.ReveillerHttp();
  }

  void Executer();
  // Runs another I/O thread's context.
  void ExecuterAutre(size_t contexte);
  bool Demarrer();
  bool ChargerTls();
  bool LirePem(const std::string& fichier, TGenreEchecHttp genre, std::string& pem);
  bool Ecouter(const tcp::endpoint& point, error_code& ec);
  void Accepter(tcp::acceptor& accepteur);
  void NouvelleSession(tcp::socket socket, size_t contexte);
  // Room for one more connection from `ip`: the oldest idle connection of
  // that address, then overall, closed when a bound is reached; false when
  // a bound is reached and none is idle.
  bool FairePlace(const std::string& ip);
  void Refuser(tcp::socket& socket);
  void MarquerInactive(TSessionHttp& s);
  void MarquerOccupee(TSessionHttp& s);
  void Retirer(TSessionHttp* s);
  // Bytes of a body about to be held: false when they would go beyond the bound.
  bool ReserverCorps(uint64_t octets) { return ReserverOctets(OctetsCorps, OctetsCorpsMax, octets); }
  void LibererCorps(uint64_t octets) { LibererOctets(OctetsCorps, octets); }
  // Bytes of an answer about to be sent that its connection holds of its
  // own: false when they would go beyond the bound (AjouterSortie counts
  // them whatever the bound).
  bool ReserverSortie(uint64_t octets) { return ReserverOctets(OctetsSortie, OctetsSortieMax, octets); }
  void AjouterSortie(uint64_t octets) { OctetsSortie.fetch_add(octets, std::memory_order_relaxed); }
  void LibererSortie(uint64_t octets) { LibererOctets(OctetsSortie, octets); }
  // The answers held went beyond their bound: every connection that holds
  // one is looked at on its own thread, and closed when it does not read.
  void ExaminerLecteurs();

 private:
  void MarquerOccupeeVerrouille(TSessionHttp& s);
  void MarquerInactiveVerrouille(TSessionHttp& s);
  // Takes the connection out of the bookkeeping (VerrouSessions held); its
  // reference, for the caller to keep while it closes it.
  std::shared_ptr<TSessionHttp> OterVerrouille(TSessionHttp* s);

 public:
};

// ---------------------------------------------------------------------------
// One connection: reads requests one after the other, hands them over, sends
// the responses. Flux is a plain TCP stream or a TLS stream over one.

template <class Flux>
class TSessionFlux final : public TSessionHttp {
  static constexpr bool kTls = !std::is_same_v<Flux, beast::tcp_stream>;

 public:
  template <class... A>
  TSessionFlux(TCoeurEcouteHttp& coeur, uint64_t idConnexion, std::string ip, std::string adresse, A&&... args)
      : TSessionHttp(std::move(ip)),
        FCoeur(coeur),
        FFlux(std::forward<A>(args)...),
        FTampon(coeur.Config.TailleMaxEntetes + kMorceau),
        FIdConnexion(idConnexion),
        FAdresse(std::move(adresse)) {
    // The reads take what room the buffer has (512 bytes at least): without
    // room made here a request would come in 512-byte reads, each with its
    // own system call and delay rearmed.
    FTampon.reserve(std::min(kMorceau, FTampon.max_size()));
  }

  void Demarrer() override {
    if constexpr (kTls) {
      FCoeur.MarquerInactive(*this);
      Delai();
      FFlux.async_handshake(ssl::stream_base::server, [s = Moi()](const error_code& ec) {
        if (s->FCoeur.Arrete) return;
        if (ec) return s->Fermer(false);
        s->LireEntetes();
      });
    } else {
      LireEntetes();
    }
  }

  void Reprendre(TEtapeHttp etape, TEchangeHttpPossede echange) override {
    ArreterVeille();
    FEchange = std::move(echange);
    if (FCorpsLuDAvance) {
      // A body read before the headers stage: dropped when the owner refused
      // the request there (the connection then closes after the answer, as
      // when the body is left unread) or asked to ignore it.
      if (etape == TEtapeHttp::Entetes && FEchange->ReponseAEnvoyer.Statut != 0) FRefuseAuxEntetes = true;
      if (FRefuseAuxEntetes || FEchange->IgnorerCorps) {
        std::string().swap(FEchange->RequeteRecue.Corps);
        LibererCorps();
      }
    }
    if (etape == TEtapeHttp::Entetes && FEchange->ReponseAEnvoyer.Statut == 0)
      LireCorps();
    else
      Envoyer();
  }

  void Abandonner() override {
    ArreterVeille();
    Fermer(false);
  }

  void Evincer() override {
    FFerme = true;
    Terminer();
  }

  void ExaminerLecture() override {
    ExamenDemande.store(false, std::memory_order_relaxed);
    if (SortieTenue.load(std::memory_order_relaxed) == 0 || FFerme) return;
    pollfd p{Couche().socket().native_handle(), POLLOUT, 0};
    int n;
    do {
      n = ::poll(&p, 1, 0);
    } while (n < 0 && errno == EINTR);
    if (n == 1 && (p.revents & POLLOUT) && !(p.revents & (POLLERR | POLLHUP))) return;
    // The send pending ends in error, and the connection with it.
    error_code ignore;
    Couche().socket().close(ignore);
  }

 private:
  std::shared_ptr<TSessionFlux> Moi() { return std::static_pointer_cast<TSessionFlux>(shared_from_this()); }
  auto& Couche() { return beast::get_lowest_layer(FFlux); }

  // The delay of what runs now (reading a request, sending an answer...):
  // past the deadline the connection is cut, its pending operations ending
  // in error. One timer per connection, armed when no wait of it is pending
  // or the deadline comes sooner: a busy connection, whose deadline moves
  // at every step, costs a clock reading per step instead of setting and
  // cancelling a timer for every read and write (the stream's own timeouts
  // stay unused).
  void Delai(std::chrono::milliseconds d = std::chrono::milliseconds::zero()) {
    FEcheance = std::chrono::steady_clock::now() + (d.count() ? d : FCoeur.Config.Delai);
    if (!FMinuterieArmee || FMinuterie.expiry() > FEcheance) ArmerMinuterie();
  }
  // No delay: the owner holds the exchange and may take its time.
  void SansDelai() { FEcheance = kSansEcheance; }

  void ArmerMinuterie() {
    FMinuterie.expires_at(FEcheance);  // a wait still pending ends, its generation outdated
    FMinuterieArmee = true;
    FMinuterie.async_wait([w = weak_from_this(), generation = ++FGenerationMinuterie](const error_code& ec) {
      const std::shared_ptr<TSessionHttp> base = w.lock();
      if (!base) return;
      auto* s = static_cast<TSessionFlux*>(base.get());
      if (s->FCoeur.Arrete || generation != s->FGenerationMinuterie) return;
      s->FMinuterieArmee = false;
      if (!ec) s->SurMinuterie();
    });
  }

  void SurMinuterie() {
    if (FEcheance == kSansEcheance) return;  // armed again by the next delay
    if (std::chrono::steady_clock::now() < FEcheance) return ArmerMinuterie();
    error_code ignore;
    Couche().socket().close(ignore);
  }

  // Waits for the next request: idle until its headers are read, all of
  // them within one delay.
  void LireEntetes() {
    FAnalyseur.emplace(FCoeur.Config.TailleMaxEntetes, FCoeur.Config.TailleMaxCorps);
    FAnalyseur->Reserver = [this](uint64_t octets) { return Reserver(octets); };
    FCorpsLuDAvance = false;
    FRefuseAuxEntetes = false;
    FCoeur.MarquerInactive(*this);
    Delai();
    http::async_read_header(FFlux, FTampon, *FAnalyseur, [s = Moi()](const error_code& ec, size_t) {
      if (s->FCoeur.Arrete) return;
      s->SurEntetes(ec);
    });
  }

  void SurEntetes(const error_code& ec) {
    FCoeur.MarquerOccupee(*this);
    if (ec) {
      // A connection closed, reset or idle between requests ends quietly.
      if (!EstErreurAnalyse(ec)) return Fermer(false);
      return RepondreSeul(FAnalyseur->StatutErreur(ec));
    }
    TRequeteRecueHttp& r = FAnalyseur->Requete;
    r.IdRequete = ++FCoeur.DernierIdRequete;
    r.IdConnexion = FIdConnexion;
    r.Https = kTls;
    r.AdresseDistante = FAdresse;
    FEchange = TEchangeHttpPossede(FCoeur.Proprietaire.CreerEchangeHttp(), TLibererEchangeHttp{&FCoeur.Proprietaire});
    FEchange->RequeteRecue = std::move(r);
    if (!LireCorpsDAvance()) Remettre(TEtapeHttp::Entetes);
  }

  // A small body of announced length, that the client sends without waiting
  // for a go-ahead, is read before the headers stage: the request is handed
  // over once (CorpsDejaLu), sparing a round trip through the owner's
  // thread. Counted whole before it is read, within one delay, as any body;
  // without room for it, the headers are handed over first, as for the
  // others. False when the body is not read now.
  bool LireCorpsDAvance() {
    const TRequeteRecueHttp& req = FEchange->RequeteRecue;
    const uint64_t borne = std::min(FCoeur.Config.TailleMaxCorpsLuDAvance, FCoeur.Config.TailleMaxCorps);
    if (FAnalyseur->is_done() || !req.LongueurAnnoncee || *req.LongueurAnnoncee > borne || AttendContinuer(req))
      return false;
    if (!Reserver(*req.LongueurAnnoncee)) return false;
    FCorpsLuDAvance = true;
    FEchange->RequeteRecue.Corps.reserve(static_cast<size_t>(*req.LongueurAnnoncee));
    FAnalyseur->Destination = &FEchange->RequeteRecue.Corps;
    Delai();
    LireMorceau();
    return true;
  }

  void Remettre(TEtapeHttp etape) {
    SansDelai();  // the owner may take its time
    // What the owner may run now: watched until it comes back.
    const bool aVeiller = etape == TEtapeHttp::Requete || FAnalyseur->is_done();
    TEchangeHttp& echange = *FEchange;
    TRemiseHttp remise(etape, std::move(FEchange), weak_from_this(), FCoeur.weak_from_this(), FAnalyseur->is_done());
    if (FCoeur.Config.TraiterSurFilEcoute) {
      // Handled on this thread: most are answered before the call returns
      // (the answer's send is posted behind it), and watching them would
      // cost a peek, a poll registration and its cancelling each. Only one
      // the owner keeps is watched; it is freed on this thread, not before.
      if (FCoeur.Proprietaire.TraiterSurFilEcoute(std::move(remise)) && aVeiller) Veiller(echange);
      return;
    }
    if (aVeiller) Veiller(echange);
    FCoeur.Enfiler(std::move(remise));
  }

  // While the owner holds the exchange nothing reads the socket: it is only
  // peeked at, now and whenever it becomes readable, to tell the owner when
  // the client has gone. Bytes of a next request (in the buffer already, or
  // arriving) end the watch, the client being there; they are read after the
  // response.
  void Veiller(TEchangeHttp& echange) {
    if (FTampon.size() > 0) return;
    FEchangeVeille = &echange;
    Examiner();
  }

  // An end of stream or an error is the client gone; bytes (a next request,
  // a TLS record) are left for the reading to come; nothing yet: wait. The
  // first look is made at once: an end of stream that came right behind the
  // request is seen without waiting.
  void Examiner() {
    char octet;
    ssize_t n;
    do {
      n = ::recv(Couche().socket().native_handle(), &octet, 1, MSG_PEEK | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      Couche().socket().async_wait(tcp::socket::wait_read,
                                   [s = Moi(), generation = FGenerationVeille](const error_code& ec) {
                                     if (s->FCoeur.Arrete || generation != s->FGenerationVeille) return;
                                     if (ec == asio::error::operation_aborted) return;
                                     s->Examiner();
                                   });
      return;
    }
    if (n <= 0) MarquerClientParti(*FEchangeVeille);
    FEchangeVeille = nullptr;
    ++FGenerationVeille;
  }

  // The exchange is back (or dropped, or the connection ends): the wait
  // still pending is cancelled and its handler, run later, does nothing.
  void ArreterVeille() {
    if (!FEchangeVeille) return;
    FEchangeVeille = nullptr;
    ++FGenerationVeille;
    error_code ignore;
    Couche().socket().cancel(ignore);
  }

  void LireCorps() {
    FAnalyseur->Destination = FEchange->IgnorerCorps ? nullptr : &FEchange->RequeteRecue.Corps;
    if (FAnalyseur->is_done()) return Remettre(TEtapeHttp::Requete);
    const auto& longueur = FEchange->RequeteRecue.LongueurAnnoncee;
    if (longueur && *longueur > FCoeur.Config.TailleMaxCorps) {
      FEchange.reset();
      return RepondreSeul(413);
    }
    // A body of known length is counted whole before any of it is read.
    if (longueur && FAnalyseur->Destination && !Reserver(*longueur)) {
      FEchange.reset();
      return RepondreSeul(503);
    }
    // One delay for the whole body, the "100 Continue" included.
    Delai();
    if (AttendContinuer(FEchange->RequeteRecue)) {
      asio::async_write(FFlux, asio::buffer(kContinue.data(), kContinue.size()),
                        [s = Moi()](const error_code& ec, size_t) {
                          if (s->FCoeur.Arrete) return;
                          if (ec) return s->Fermer(false);
                          s->LireMorceau();
                        });
      return;
    }
    LireMorceau();
  }

  void LireMorceau() {
    http::async_read_some(FFlux, FTampon, *FAnalyseur, [s = Moi()](const error_code& ec, size_t) {
      if (s->FCoeur.Arrete) return;
      s->SurMorceau(ec);
    });
  }

  void SurMorceau(const error_code& ec) {
    if (ec) {
      FEchange.reset();  // the request is dropped
      LibererCorps();
      if (!EstErreurAnalyse(ec)) return Fermer(false);
      return RepondreSeul(FAnalyseur->StatutErreur(ec));
    }
    if (FAnalyseur->is_done()) return Remettre(FCorpsLuDAvance ? TEtapeHttp::Entetes : TEtapeHttp::Requete);
    LireMorceau();
  }

  void Envoyer() {
    const TReponseServeurHttp& rep = FEchange->ReponseAEnvoyer;
    if (rep.Statut < 100 || rep.Statut > 999) {
      FEchange.reset();  // nothing that can be sent: the request is dropped
      LibererCorps();
      return Fermer(false);
    }
    const TRequeteRecueHttp& req = FEchange->RequeteRecue;
    const bool fermer = rep.Fermer || !FAnalyseur->keep_alive() || !FAnalyseur->is_done() || FRefuseAuxEntetes;
    const bool sansCorps = req.Methode == "HEAD" || StatutSansCorps(rep.Statut);
    // A shared body is held once for every answer that sends it.
    if (!TenirSortie(sansCorps || rep.CorpsPartage ? 0 : rep.Corps.size())) {
      FEchange.reset();
      LibererCorps();
      return RepondreSeul(503);
    }
    FReponse.emplace();
    try {
      ConstruireReponse(*FReponse, rep, req.VersionMajeure * 10u + req.VersionMineure, fermer);
    } catch (const std::exception&) {
      FEchange.reset();
      LibererCorps();
      LibererSortie();
      return Fermer(false);
    }
    if (sansCorps) {
      // Its length is in the header: nothing of it need be kept.
      std::string().swap(FEchange->ReponseAEnvoyer.Corps);
      FEchange->ReponseAEnvoyer.CorpsPartage.reset();
    }
    FCorpsAEnvoyer = FEchange->ReponseAEnvoyer.CorpsEnvoye();
    Ecrire(fermer);
  }

  // Counts the bytes of an answer that this connection holds of its own while
  // it is sent. Beyond the listener's bound, the connections that do not
  // read theirs are closed, and this answer still goes when it is within the
  // bound of one connection. False when it does not go.
  bool TenirSortie(uint64_t octets) {
    if (octets == 0) return true;
    if (!FCoeur.ReserverSortie(octets)) {
      FCoeur.ExaminerLecteurs();
      if (octets > FCoeur.OctetsSortieMaxParConnexion) return false;
      FCoeur.AjouterSortie(octets);
    }
    FSortie += octets;
    SortieTenue.store(octets, std::memory_order_relaxed);
    return true;
  }
  void LibererSortie() {
    if (FSortie == 0) return;
    FCoeur.LibererSortie(FSortie);
    FSortie = 0;
    SortieTenue.store(0, std::memory_order_relaxed);
  }

  // The listener's own answers: 400, 413 (with the owner's text), 431, 501,
  // 503; the connection closes after them.
  void RepondreSeul(uint16_t statut) {
    TReponseServeurHttp rep;
    rep.Statut = statut;
    if (!FCoeur.Config.Serveur.empty()) rep.Entetes.emplace_back("Server", FCoeur.Config.Serveur);
    if (statut == 413) {
      rep.Entetes.emplace_back("Content-Type", FCoeur.Config.TypeCorps413);
      rep.Corps = FCoeur.Config.Corps413;
    }
    if (statut == 503) rep.Entetes.emplace_back("Retry-After", std::to_string(FCoeur.Config.SecondesReessai));
    FReponse.emplace();
    ConstruireReponse(*FReponse, rep, 11, true);
    // The configuration's text lives as long as the listener.
    FCorpsAEnvoyer = statut == 413 ? std::string_view(FCoeur.Config.Corps413) : std::string_view();
    Ecrire(true);
  }

  // Sends the response built (below).
  void Ecrire(bool fermer);

  // Ends the connection. After a response (`poli`), what the client still
  // sends is read and dropped for a moment first (the connection is idle then).
  void Fermer(bool poli) {
    if (FFerme) return;
    FFerme = true;
    if (poli) FCoeur.MarquerInactive(*this);
    if constexpr (kTls) {
      if (poli) {
        Delai(kDelaiVidange);
        FFlux.async_shutdown([s = Moi()](const error_code&) { s->Terminer(); });
        return;
      }
    } else {
      if (poli) {
        error_code ignore;
        Couche().socket().shutdown(tcp::socket::shutdown_send, ignore);
        FVidange = 0;
        Delai(kDelaiVidange);
        return Vidanger();
      }
    }
    Terminer();
  }

  void Vidanger() {
    Couche().async_read_some(asio::buffer(FJetable), [s = Moi()](const error_code& ec, size_t n) {
      s->FVidange += n;
      if (ec || s->FVidange >= kVidangeMax || s->FCoeur.Arrete) return s->Terminer();
      s->Vidanger();
    });
  }

  void Terminer() {
    ArreterVeille();
    SansDelai();
    error_code ignore;
    FMinuterie.cancel();
    Couche().socket().close(ignore);
    if (FCoeur.Arrete) return;
    LibererCorps();
    LibererSortie();
    FCoeur.Retirer(this);  // last: it may release this connection
  }

  bool Reserver(uint64_t octets) {
    if (!FCoeur.ReserverCorps(octets)) return false;
    FReserve += octets;
    return true;
  }
  void LibererCorps() {
    FCoeur.LibererCorps(FReserve);
    FReserve = 0;
  }

  TCoeurEcouteHttp& FCoeur;
  Flux FFlux;
  beast::flat_buffer FTampon;
  std::optional<TAnalyseurRequete> FAnalyseur;
  TEchangeHttpPossede FEchange;
  std::optional<TReponseBeast> FReponse;
  std::string FEnteteReponse;  // the response's header while it is sent
  // The response's body while it is sent: the exchange's (its own or a
  // shared one) or the configuration's; empty when none is sent.
  std::string_view FCorpsAEnvoyer;
  uint64_t FSortie = 0;  // bytes of it and its header counted in FCoeur.OctetsSortie
  uint64_t FIdConnexion;
  std::string FAdresse;
  bool FFermerApres = false;
  bool FFerme = false;
  // The current request's body was read before its headers stage
  // (LireCorpsDAvance); the owner refused it at that stage.
  bool FCorpsLuDAvance = false;
  bool FRefuseAuxEntetes = false;
  uint64_t FReserve = 0;  // bytes of the current body counted in FCoeur.OctetsCorps
  size_t FVidange = 0;
  std::array<char, 4096> FJetable{};
  // The watch of the client while the owner holds the exchange (I/O thread):
  // the exchange watched for (null: no wait pending), and the generation a
  // wait's handler must find to act.
  TEchangeHttp* FEchangeVeille = nullptr;
  uint64_t FGenerationVeille = 0;
  // The delay (Delai): the deadline, the timer, whether a wait of it is
  // pending and the generation its handler must find to act.
  static constexpr std::chrono::steady_clock::time_point kSansEcheance = std::chrono::steady_clock::time_point::max();
  std::chrono::steady_clock::time_point FEcheance = kSansEcheance;
  asio::steady_timer FMinuterie{FFlux.get_executor()};
  bool FMinuterieArmee = false;
  uint64_t FGenerationMinuterie = 0;
};

// ---------------------------------------------------------------------------

template <class Flux>
void TSessionFlux<Flux>::Ecrire(bool fermer) {
  FFermerApres = fermer;
  Delai();
  // The header as Beast's writer makes it, then the body: one gather write of
  // plain buffers, the bytes Beast's message writer would send (the length is
  // always given, never chunked), for a small part of what its composed write
  // costs to compile over TLS.
  const typename http::fields::writer entete{FReponse->base(), FReponse->version(), FReponse->result_int()};
  FEnteteReponse.clear();
  const auto texte = entete.get();
  for (const asio::const_buffer b : beast::buffers_range_ref(texte))
    FEnteteReponse.append(static_cast<const char*>(b.data()), b.size());
  // The header is held too, whatever the bound (a few hundred bytes).
  FCoeur.AjouterSortie(FEnteteReponse.size());
  FSortie += FEnteteReponse.size();
  // A cat view, not a std::array: Asio writes a pair of buffers by asking
  // for both each time, the first one empty once sent, and Beast's TLS
  // stream then writes nothing when the second is larger than a record; the
  // write ended there, a body beyond 16 KB unsent. The view's writing drops
  // each buffer once it is sent.
  const auto tampons = beast::buffers_cat(asio::buffer(FEnteteReponse),
                                          asio::buffer(FCorpsAEnvoyer.data(), FCorpsAEnvoyer.size()));
  asio::async_write(FFlux, tampons, [s = Moi()](const error_code& ec, size_t) {
    s->FCorpsAEnvoyer = {};
    s->FReponse.reset();
    s->FEchange.reset();  // the exchange ends with its send
    if (s->FCoeur.Arrete) return;
    s->LibererSortie();
    s->LibererCorps();
    if (ec || s->FFermerApres) return s->Fermer(!ec);
    s->LireEntetes();
  });
}

using TFluxTls = beast::ssl_stream<beast::tcp_stream>;

// A connection over TLS, made in its own unit (ServeurHttpTls.cpp).
std::shared_ptr<TSessionHttp> CreerSessionTls(TCoeurEcouteHttp& coeur, uint64_t id, std::string ip,
                                              std::string adresse, tcp::socket socket);

}  // namespace kc::platform
