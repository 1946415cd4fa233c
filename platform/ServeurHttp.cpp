/*
 * Implements the accepting and bookkeeping side of an HTTP listener, plus helpers that parse a
 * request without a socket. The listener starts its I/O threads; the first loads TLS material,
 * opens the acceptor and gives each accepted socket to a session on one of the contexts. Sessions
 * are tracked under VerrouSessions, which lets the accepting thread evict an idle one when a
 * connection bound is reached. Requests travel to the owner as TRemiseHttp objects, and Terminer
 * or destruction carries their exchange back to the connection's context. On shutdown Arrete is
 * set first, then the contexts are stopped and the threads joined, and only then is the shared
 * state released.
 */
#include "platform/ServeurHttp.h"

#include "platform/ServeurHttpSessions.h"

#include "platform/LimiteDescripteurs.h"

namespace kc::platform {

// ---------------------------------------------------------------------------

bool DecoderCheminHttp(std::string_view cible, std::string& chemin, std::string& chaineRequete) {
  std::string_view c = cible;
  for (std::string_view schema : {"http://", "https://"}) {
    if (c.size() >= schema.size() && EgalSansCasse(c.substr(0, schema.size()), schema)) {
      c.remove_prefix(schema.size());
      const size_t slash = c.find('/');
      // An absolute URL without a slash after its host names the root, so its path becomes "/".
      c = slash == std::string_view::npos ? std::string_view("/") : c.substr(slash);
      break;
    }
  }
  if (c.empty() || c.front() != '/') return false;
  const size_t q = c.find('?');
  // The query stays percent-encoded; only the path is decoded.
  chaineRequete = q == std::string_view::npos ? std::string() : std::string(c.substr(q));
  const std::string_view brut = c.substr(0, q);
  std::string decode;
  decode.reserve(brut.size());
  for (size_t i = 0; i < brut.size(); ++i) {
    char ch = brut[i];
    if (ch == '%') {
      // Both digits must lie inside the path: "%41" at the end passes (0 + 2 < 3), "%4" fails.
      if (i + 2 >= brut.size()) return false;
      const int h = ValeurHexa(brut[i + 1]), l = ValeurHexa(brut[i + 2]);
      if (h < 0 || l < 0) return false;
      ch = static_cast<char>(h * 16 + l);
      i += 2;
    }
    // Tested after decoding, so that "%00" is refused as well as a raw NUL.
    if (ch == '\0') return false;
    decode += ch;
  }
  // Checked on the whole decoded text, because one character may be spread over several escapes,
  // as in "%C3%A9".
  if (!EstUtf8Valide(decode)) return false;
  // Must come after decoding: "%2e%2e" is by now ".." and is treated as a dot segment like a
  // literal one. Decoding is not repeated, so "%252e" stays the text "%2e".
  chemin = SansSegmentsPoints(decode);
  return true;
}

// The names come from fixed tables rather than strftime, whose day and month names follow the
// locale.
std::string DateHttp() {
  static constexpr const char* kJours[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  // The usual result, such as "Sun, 06 Nov 1994 08:49:37 GMT", takes 29 characters and a
  // terminator; snprintf would cut a longer one rather than overrun the buffer.
  char tampon[40];
  std::snprintf(tampon, sizeof tampon, "%s, %02d %s %04d %02d:%02d:%02d GMT", kJours[tm.tm_wday % 7], tm.tm_mday,
                kMois[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return tampon;
}

// The pointer refers into Entetes and is valid only until that vector changes. With duplicates,
// the first one sent wins.
const std::string* TRequeteRecueHttp::Entete(std::string_view nom) const {
  for (const auto& [n, v] : Entetes)
    if (EgalSansCasse(n, nom)) return &v;
  return nullptr;
}

// Alternates between parsing what is in tampon and adding the next piece. Input that runs out
// early leaves Statut at 0 and Complete false, so a caller has to look at both. Bytes after the
// end of the request are not counted in OctetsLus.
TLectureRequeteHttp LireRequeteHttp(std::string_view octets, size_t tailleMaxEntetes, uint64_t tailleMaxCorps,
                                    size_t morceau) {
  TLectureRequeteHttp r;
  TAnalyseurRequete a(tailleMaxEntetes, tailleMaxCorps);
  // In eager mode Beast's parser goes on into the body within the same put, instead of stopping at
  // the end of the headers.
  a.eager(true);
  std::string tampon;  // bytes fed and not consumed yet, bounded like the listener's buffer
  size_t fourni = 0;
  const size_t pas = morceau == 0 ? octets.size() : morceau;
  for (;;) {
    if (!tampon.empty()) {
      error_code ec;
      const size_t n = a.put(asio::buffer(tampon), ec);
      // The parser may take only part of the buffer; the rest stays at the front and is offered
      // again, joined to the next piece.
      tampon.erase(0, n);
      r.OctetsLus += n;
      // need_more is not a failure: it only asks for a longer buffer, so the loop goes on to add
      // bytes.
      if (ec && ec != http::error::need_more) {
        r.Statut = a.StatutErreur(ec);
        break;
      }
      if (a.is_done()) {
        r.Complete = true;
        break;
      }
      // Progress without an error means the remaining bytes may already be parsable, so they are
      // tried before more are added. With n at 0 a retry on the same bytes would loop forever.
      if (n > 0 && !ec) continue;
    }
    if (fourni >= octets.size()) break;
    // At least two new bytes a round: after a final chunk that comes first, the
    // parser expects its next look to cover five bytes where it saw three.
    const size_t n = std::min(std::max<size_t>(pas, 2), octets.size() - fourni);
    tampon.append(octets.substr(fourni, n));
    fourni += n;
    // Stops headers that never end from piling up in tampon when the parser consumes nothing; the
    // kMorceau margin allows for one read beyond the limit.
    if (!a.is_header_done() && tampon.size() > tailleMaxEntetes + kMorceau) {
      r.Statut = 431;
      break;
    }
  }
  r.Requete = std::move(a.Requete);
  return r;
}

// A limit of 1024 gives 512 in all and 128 per address; a limit of 10 is raised to 8 and 4; 65536
// is cut to 16384 and 256. Clamping is done in 64 bits before the cast, so a huge "unlimited"
// value cannot be truncated.
TBornesConnexionsHttp BornesConnexionsParDefaut(uint64_t limiteDescripteurs) {
  TBornesConnexionsHttp b;
  b.Total = static_cast<size_t>(std::clamp<uint64_t>(limiteDescripteurs / 2, 8, 16384));
  b.ParAdresse = std::clamp<size_t>(b.Total / 4, 4, 256);
  return b;
}

// ---------------------------------------------------------------------------
// The listener's state, shared by the I/O thread and the owner's thread.

TCoeurEcouteHttp::TCoeurEcouteHttp(IProprietaireEcouteHttp& p, TConfigurationEcouteHttp c)
    : Proprietaire(p), Config(std::move(c)) {
  const TBornesConnexionsHttp defaut = BornesConnexionsParDefaut(LimiteDescripteurs());
  ConnexionsMax = Config.ConnexionsMax ? Config.ConnexionsMax : defaut.Total;
  // One address can never be allowed more than the total: with ConnexionsMax set to 50 and a
  // default of 128 per address, the bound becomes 50.
  ConnexionsMaxParAdresse =
      std::min(ConnexionsMax, Config.ConnexionsMaxParAdresse ? Config.ConnexionsMaxParAdresse : defaut.ParAdresse);
  // The default is four times the largest body (32 MiB gives 128 MiB). Where the product would
  // overflow, it saturates at UINT64_MAX instead of wrapping to a small bound.
  OctetsCorpsMax = Config.OctetsCorpsMax ? Config.OctetsCorpsMax
                   : Config.TailleMaxCorps > UINT64_MAX / 4 ? UINT64_MAX
                                                            : Config.TailleMaxCorps * 4;
  OctetsSortieMax = Config.OctetsSortieMax ? Config.OctetsSortieMax : uint64_t{256} << 20;
  OctetsSortieMaxParConnexion =
      Config.OctetsSortieMaxParConnexion ? Config.OctetsSortieMaxParConnexion : uint64_t{4} << 20;
  // FilsEcoute at 4 makes four extra contexts, numbered from 1, beside context 0, which accepts.
  // At 0 or 1 none is made and context 0 does everything.
  for (size_t i = 0; Config.FilsEcoute > 1 && i < Config.FilsEcoute; ++i) {
    IosAutres.push_back(std::make_unique<asio::io_context>(1));
    // The work guard keeps run() from returning while the context has no connection yet, which
    // would end its thread early.
    GardesAutres.emplace_back(IosAutres.back()->get_executor());
  }
}

// Body of the first I/O thread. Exceptions are turned into a recorded failure here, since one that
// left a std::thread's function would terminate the process. Demarrer reports its own failures, so
// a false result needs nothing more.
void TCoeurEcouteHttp::Executer() {
  try {
    if (!Demarrer()) return;
    Io.run();
  } catch (const std::exception& e) {
    Echouer(TGenreEchecHttp::Interne, 0, e.what());
  } catch (...) {
    Echouer(TGenreEchecHttp::Interne, 0, "?");
  }
}

void TCoeurEcouteHttp::ExecuterAutre(size_t contexte) {
  try {
    IoDe(contexte).run();
  } catch (const std::exception& e) {
    Echouer(TGenreEchecHttp::Interne, 0, e.what());
  } catch (...) {
    Echouer(TGenreEchecHttp::Interne, 0, "?");
  }
}

// Reads a whole file into pem, reporting a failure under the given genre. pem may be partly filled
// when the result is false. An empty file is read successfully; it is the later PEM parsing that
// rejects it.
bool TCoeurEcouteHttp::LirePem(const std::string& fichier, TGenreEchecHttp genre, std::string& pem) {
  if (fichier.empty()) {
    Echouer(genre, ENOENT, std::strerror(ENOENT), fichier);
    return false;
  }
  // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO; the regular-file
  // test below then rejects it.
  TDescripteur fd(::open(fichier.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (!fd || ::fstat(fd.Get(), &st) != 0) {
    // errno is copied first, because later calls may change it.
    const int e = errno;
    Echouer(genre, e, std::strerror(e), fichier);
    return false;
  }
  if (!S_ISREG(st.st_mode) || st.st_size > 1024 * 1024) {
    Echouer(genre, EINVAL, std::strerror(EINVAL), fichier);
    return false;
  }
  pem.resize(static_cast<size_t>(st.st_size));
  size_t lu = 0;
  while (lu < pem.size()) {
    const ssize_t n = ::read(fd.Get(), pem.data() + lu, pem.size() - lu);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // An end of file before the size given by fstat means the file shrank meanwhile; read sets
      // no errno for that, so EIO stands in.
      const int e = n < 0 ? errno : EIO;
      Echouer(genre, e, std::strerror(e), fichier);
      return false;
    }
    lu += static_cast<size_t>(n);
  }
  return true;
}

// The certificate chain is loaded before the key, since the final check compares the key with the
// certificate already in the context. Each failure carries the genre and file it concerns.
bool TCoeurEcouteHttp::ChargerTls() {
  Tls.emplace(ssl::context::tls_server);
  SSL_CTX_set_min_proto_version(Tls->native_handle(), TLS1_2_VERSION);
  Tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                   ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::no_compression);
  std::string certificat, cle;
  if (!LirePem(Config.FichierCertificat, TGenreEchecHttp::Certificat, certificat)) return false;
  error_code ec;
  Tls->use_certificate_chain(asio::buffer(certificat), ec);
  if (ec) {
    Echouer(TGenreEchecHttp::Certificat, ec.value(), ec.message(), Config.FichierCertificat);
    return false;
  }
  const bool lue = LirePem(Config.FichierCle, TGenreEchecHttp::Cle, cle);
  if (lue) Tls->use_private_key(asio::buffer(cle), ssl::context::pem, ec);
  // Runs before either return below, so the key's text is wiped from this buffer even when the
  // read failed halfway or the key was rejected.
  OPENSSL_cleanse(cle.data(), cle.size());
  if (!lue) return false;
  // A key can parse well and still belong to another certificate; this finds the mismatch at start
  // rather than at the first handshake.
  if (!ec && SSL_CTX_check_private_key(Tls->native_handle()) != 1)
    ec = error_code(static_cast<int>(ERR_get_error()), asio::error::get_ssl_category());
  if (ec) {
    Echouer(TGenreEchecHttp::Cle, ec.value(), ec.message(), Config.FichierCle);
    return false;
  }
  return true;
}

// Opens one listening socket and keeps it in Accepteurs. On false, ec holds the cause, which
// Demarrer tests in place of the result.
bool TCoeurEcouteHttp::Ecouter(const tcp::endpoint& point, error_code& ec) {
  auto a = std::make_unique<tcp::acceptor>(Io);
  if (a->open(point.protocol(), ec)) return false;
  // Lets a restarted process bind the port while old connections are still in TIME_WAIT.
  a->set_option(asio::socket_base::reuse_address(true), ec);
  // Has to be set before bind; with it off, the IPv6 wildcard socket also receives IPv4 clients as
  // mapped addresses.
  if (point.address().is_v6()) a->set_option(asio::ip::v6_only(false), ec);
  if (a->bind(point, ec) || a->listen(asio::socket_base::max_listen_connections, ec)) return false;
  // Asked from the socket, because a configured port of 0 lets the system choose one.
  Port = a->local_endpoint(ec).port();
  // Held by pointer, so the reference that Accepter captures stays good if the vector grows.
  Accepteurs.push_back(std::move(a));
  return true;
}

// The order matters: TLS is ready before any socket listens, the retry timer exists before the
// first accept, and the owner is told only once the port is known. Clients that connect before
// Accepter runs wait in the system's backlog.
bool TCoeurEcouteHttp::Demarrer() {
  if (Config.Https && !ChargerTls()) return false;
  error_code ec;
  if (Config.Hote == "+" || Config.Hote == "*") {
    // Every address: IPv6 and IPv4 on one socket, IPv4 alone where IPv6 is off.
    if (!Ecouter(tcp::endpoint(tcp::v6(), Config.Port), ec) &&
        (ec == asio::error::address_family_not_supported || ec == boost::system::errc::address_not_available)) {
      ec.clear();
      Ecouter(tcp::endpoint(tcp::v4(), Config.Port), ec);
    }
  } else {
    std::string hote = Config.Hote;
    // An IPv6 host is written in brackets, as in "[::1]", but make_address wants "::1".
    if (hote.size() > 2 && hote.front() == '[' && hote.back() == ']') hote = hote.substr(1, hote.size() - 2);
    asio::ip::address adresse = asio::ip::make_address(hote, ec);
    if (ec) {
      // Not a literal address, so it is resolved as a name. The call blocks, which holds up
      // nothing as no connection exists yet; only the first result is listened on.
      ec.clear();
      tcp::resolver resolveur(Io);
      auto resultats = resolveur.resolve(hote, std::to_string(Config.Port), ec);
      if (!ec && !resultats.empty())
        adresse = resultats.begin()->endpoint().address();
      else if (!ec)
        ec = asio::error::host_not_found;
    }
    if (!ec) Ecouter(tcp::endpoint(adresse, Config.Port), ec);
  }
  if (ec) {
    Echouer(TGenreEchecHttp::Ecoute, ec.value(), ec.message());
    return false;
  }
  AttenteAcceptation.emplace(Io);
  {
    std::lock_guard<std::mutex> garde(Verrou);
    // Set under the lock and before the wake-up, so that an owner woken at once finds it.
    NotifierEcoute = true;
  }
  Proprietaire.ReveillerHttp();
  for (auto& a : Accepteurs) Accepter(*a);
  return true;
}

void TCoeurEcouteHttp::Accepter(tcp::acceptor& accepteur) {
  // Each connection goes to the next of the other I/O threads in turn and
  // stays there; the first one then only accepts (a long request on a
  // connection never holds the accepting).
  size_t contexte = 0;
  if (!IosAutres.empty()) {
    // With three other contexts, connections go to 1, 2, 3, then 1 again.
    contexte = 1 + ProchainContexte;
    ProchainContexte = (ProchainContexte + 1) % IosAutres.size();
  }
  accepteur.async_accept(IoDe(contexte), [this, &accepteur, contexte](const error_code& ec, tcp::socket socket) {
    if (Arrete || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors or memory for a moment: try again shortly.
      AttenteAcceptation->expires_after(std::chrono::milliseconds(100));
      AttenteAcceptation->async_wait([this, &accepteur](const error_code& e) {
        if (!e && !Arrete) Accepter(accepteur);
      });
      return;
    }
    NouvelleSession(std::move(socket), contexte);
    // The next accept is armed only after this connection is registered, so an acceptor has one
    // accept pending at a time and the bounds are checked one connection after another.
    Accepter(accepteur);
  });
}

// Runs on the accepting thread. Other threads may remove sessions between FairePlace and the
// insertion below, but additions are made here, so the room found is still there.
void TCoeurEcouteHttp::NouvelleSession(tcp::socket socket, size_t contexte) {
  error_code ec;
  tcp::endpoint distant = socket.remote_endpoint(ec);
  asio::ip::address adresse = distant.address();
  // A client seen through the dual-stack socket as an IPv4-mapped address is turned back into
  // plain IPv4, so both forms share one count in ParAdresse.
  if (adresse.is_v6() && adresse.to_v6().is_v4_mapped())
    adresse = asio::ip::make_address_v4(asio::ip::v4_mapped, adresse.to_v6());
  std::string ip = adresse.is_v6() ? "[" + adresse.to_string() + "]" : adresse.to_string();
  if (!FairePlace(ip)) return Refuser(socket);
  std::string texte = ip + ":" + std::to_string(distant.port());
  const uint64_t id = ++DernierIdConnexion;
  std::shared_ptr<TSessionHttp> s;
  if (Tls)
    s = CreerSessionTls(*this, id, ip, std::move(texte), std::move(socket));
  else
    s = std::make_shared<TSessionFlux<beast::tcp_stream>>(*this, id, ip, std::move(texte), std::move(socket));
  s->Contexte = contexte;
  {
    std::lock_guard<std::mutex> garde(VerrouSessions);
    Sessions.emplace(s.get(), s);
    s->Suivie = true;
    // This pointer into ParAdresse is kept by the session; the entry must live until
    // OterVerrouille has brought its count to 0.
    s->Adresse = &ParAdresse[ip];
    ++s->Adresse->Connexions;
    // A copy of the map's size for ConnexionsOuvertes, which takes no lock; it has to follow each
    // change to Sessions.
    NombreSessions = Sessions.size();
    // Idle from its acceptance, in acceptance order: its I/O thread may
    // start it after a later connection's.
    MarquerInactiveVerrouille(*s);
  }
  if (contexte == 0) return s->Demarrer();
  // A session is started on the thread of its own context; the captured shared pointer keeps it
  // alive until then, even if it is evicted first.
  asio::post(IoDe(contexte), [this, s] {
    if (!Arrete) s->Demarrer();
  });
}

// False means the connection must be refused. An address at its own bound with nothing idle is
// refused without evicting anyone else's connection.
bool TCoeurEcouteHttp::FairePlace(const std::string& ip) {
  // The oldest idle connection of the address, then overall, leaves the
  // bookkeeping at once (room is made now) and is closed on its own thread.
  std::vector<std::shared_ptr<TSessionHttp>> evincees;
  bool place = true;
  {
    std::lock_guard<std::mutex> garde(VerrouSessions);
    if (auto a = ParAdresse.find(ip); a != ParAdresse.end() && a->second.Connexions >= ConnexionsMaxParAdresse) {
      if (a->second.Inactives.empty())
        place = false;
      else
        evincees.push_back(OterVerrouille(a->second.Inactives.PlusAncienne()));
    }
    // Looks at the size after any eviction above: if that already freed a place, no second
    // connection is evicted.
    if (place && Sessions.size() >= ConnexionsMax) {
      if (Inactives.empty())
        place = false;
      else
        evincees.push_back(OterVerrouille(Inactives.PlusAncienne()));
    }
  }
  // Done outside the lock: Retirer and MarquerOccupee take VerrouSessions themselves, and a
  // std::mutex cannot be locked twice by one thread.
  for (std::shared_ptr<TSessionHttp>& s : evincees) {
    if (s->Contexte == 0) {
      s->Evincer();
    } else {
      asio::post(IoDe(s->Contexte), [this, s] {
        if (!Arrete) s->Evincer();
      });
    }
  }
  return place;
}

void TCoeurEcouteHttp::Refuser(tcp::socket& socket) {
  // At once and without waiting: what the send buffer of a new connection
  // takes; the request, if any, is not read.
  const std::string reponse = Reponse503(Config);
  error_code ec;
  socket.non_blocking(true, ec);
  if (!ec) socket.write_some(asio::buffer(reponse), ec);
  socket.shutdown(tcp::socket::shutdown_both, ec);
  socket.close(ec);
}

void TCoeurEcouteHttp::MarquerInactive(TSessionHttp& s) {
  std::lock_guard<std::mutex> garde(VerrouSessions);
  MarquerInactiveVerrouille(s);
}

// Needs VerrouSessions held. A RangInactif of 0 means "in neither idle list"; otherwise the
// session is in both the overall list and its address's, which must change together. An evicted
// session (Suivie false) is not listed again, as its Adresse is null.
void TCoeurEcouteHttp::MarquerInactiveVerrouille(TSessionHttp& s) {
  // Already idle (a connection not yet started): it keeps its rank.
  if (s.RangInactif != 0 || !s.Suivie) return;
  s.RangInactif = ++DernierRangInactif;
  Inactives.Ajouter(s);
  s.Adresse->Inactives.Ajouter(s);
}

void TCoeurEcouteHttp::MarquerOccupee(TSessionHttp& s) {
  std::lock_guard<std::mutex> garde(VerrouSessions);
  MarquerOccupeeVerrouille(s);
}

// Needs VerrouSessions held; calling it on a session that is already busy does nothing.
void TCoeurEcouteHttp::MarquerOccupeeVerrouille(TSessionHttp& s) {
  if (s.RangInactif == 0) return;
  Inactives.Oter(s);
  s.Adresse->Inactives.Oter(s);
  s.RangInactif = 0;
}

// Needs VerrouSessions held. Returns the map's own reference, so the caller decides when the
// session may be freed. A session already removed gives null, which lets Retirer follow an
// eviction without lowering the counts twice.
std::shared_ptr<TSessionHttp> TCoeurEcouteHttp::OterVerrouille(TSessionHttp* s) {
  if (!s->Suivie) return nullptr;
  auto i = Sessions.find(s);
  // Must precede the erasure from ParAdresse, because it still uses the idle list inside that
  // entry.
  MarquerOccupeeVerrouille(*s);
  if (--s->Adresse->Connexions == 0) ParAdresse.erase(s->Ip);
  s->Adresse = nullptr;
  s->Suivie = false;
  std::shared_ptr<TSessionHttp> garde = std::move(i->second);
  Sessions.erase(i);
  NombreSessions = Sessions.size();
  return garde;
}

void TCoeurEcouteHttp::ExaminerLecteurs() {
  // One look posted per connection at a time, whatever the answers that go
  // beyond meanwhile.
  std::vector<std::shared_ptr<TSessionHttp>> examinees;
  {
    std::lock_guard<std::mutex> garde(VerrouSessions);
    for (const auto& [cle, s] : Sessions)
      if (s->SortieTenue.load(std::memory_order_relaxed) != 0 &&
          !s->ExamenDemande.exchange(true, std::memory_order_relaxed))
        examinees.push_back(s);
  }
  for (std::shared_ptr<TSessionHttp>& s : examinees)
    asio::post(IoDe(s->Contexte), [this, s] {
      if (!Arrete) s->ExaminerLecture();
    });
}

void TCoeurEcouteHttp::Retirer(TSessionHttp* s) {
  std::shared_ptr<TSessionHttp> garde;  // released after the lock: it may free the connection
  std::lock_guard<std::mutex> verrou(VerrouSessions);
  garde = OterVerrouille(s);
}

// ---------------------------------------------------------------------------

namespace {

// The context of a hand-over's connection (the first one's when it is gone).
asio::io_context& ContexteDeSession(TCoeurEcouteHttp& coeur, const std::weak_ptr<TSessionHttp>& session) {
  const std::shared_ptr<TSessionHttp> s = session.lock();
  return coeur.IoDe(s ? s->Contexte : 0);
}

}  // namespace

bool IProprietaireEcouteHttp::TraiterSurFilEcoute(TRemiseHttp remise) noexcept {
  // An owner that asks for it overrides this; otherwise the request is
  // dropped, its connection closed.
  (void)remise;
  return false;
}

// CorpsDejaLu has a meaning at the headers stage only, so it is forced to false for a
// request-stage hand-over.
TRemiseHttp::TRemiseHttp(TEtapeHttp etape, TEchangeHttpPossede echange, std::weak_ptr<TSessionHttp> session,
                         std::weak_ptr<TCoeurEcouteHttp> coeur, bool corpsDejaLu)
    : FEtape(etape),
      FEchange(std::move(echange)),
      FSession(std::move(session)),
      FCoeur(std::move(coeur)),
      FCorpsDejaLu(corpsDejaLu && etape == TEtapeHttp::Entetes) {}

TRemiseHttp& TRemiseHttp::operator=(TRemiseHttp&& autre) noexcept {
  if (this != &autre) {
    // The exchange held until now is dropped as by the destructor, before the new one takes its
    // place.
    Abandonner();
    FEtape = autre.FEtape;
    FCorpsDejaLu = autre.FCorpsDejaLu;
    FEchange = std::move(autre.FEchange);
    FSession = std::move(autre.FSession);
    FCoeur = std::move(autre.FCoeur);
  }
  return *this;
}

TRemiseHttp::~TRemiseHttp() { Abandonner(); }

// Does nothing unless the body was read ahead, so a second call is harmless. The etape changed
// here is what Terminer later passes to the session.
void TRemiseHttp::PasserALaRequete() {
  if (!FCorpsDejaLu || !FEchange) return;
  FEtape = TEtapeHttp::Requete;
  FCorpsDejaLu = false;
  // Swapping with an empty string gives the memory back, where clear() would usually keep the
  // capacity.
  if (FEchange->IgnorerCorps) std::string().swap(FEchange->RequeteRecue.Corps);
}

// While the listener's context lives, a hand-over's exchange is freed on the
// I/O thread, after its connection has stopped watching the client (which
// may set the exchange's ClientParti until then). A listener stopped frees
// it with its context.
void TRemiseHttp::Abandonner() noexcept {
  if (!FEchange) return;
  std::shared_ptr<TCoeurEcouteHttp> coeur = FCoeur.lock();
  // The listener's state is gone, so no thread of its own can be using the exchange; it is freed
  // on the calling thread.
  if (!coeur) return FEchange.reset();
  TCoeurEcouteHttp* c = coeur.get();  // alive while its context runs the work
  try {
    asio::post(ContexteDeSession(*coeur, FSession), [c, echange = std::move(FEchange), session = FSession]() mutable {
      if (c->Arrete) return;
      if (auto s = session.lock()) s->Abandonner();
      echange.reset();
    });
  } catch (...) {
    // Without memory the connection waits for the listener's end.
  }
}

// Works once: the exchange is moved out, so a second call, or the destructor, finds FEchange null
// and returns.
void TRemiseHttp::Terminer() {
  if (!FEchange) return;
  std::shared_ptr<TCoeurEcouteHttp> coeur = FCoeur.lock();
  if (!coeur) return FEchange.reset();
  TCoeurEcouteHttp* c = coeur.get();  // alive while its context runs the work
  // True when a send comes next: at the request stage, or at the headers stage with a status set.
  // It must be worked out before FEchange is moved into the lambda below.
  const bool envoi = FEtape == TEtapeHttp::Requete || FEchange->ReponseAEnvoyer.Statut != 0;
  auto reprendre = [c, etape = FEtape, echange = std::move(FEchange), session = FSession]() mutable {
    if (c->Arrete) return;
    if (auto s = session.lock()) s->Reprendre(etape, std::move(echange));
  };
  asio::io_context& io = ContexteDeSession(*coeur, FSession);
  // An answer given on the connection's own I/O thread (TraiterSurFilEcoute)
  // starts its send at once, without a round through the context's queue.
  // Not a headers stage without status: its body's reading could hand the
  // request over again from within the owner's call.
  if (envoi && io.get_executor().running_in_this_thread()) return reprendre();
  asio::post(io, std::move(reprendre));
}

// ---------------------------------------------------------------------------

TEcouteurHttp::TEcouteurHttp(IProprietaireEcouteHttp& proprietaire, TConfigurationEcouteHttp configuration)
    : F(std::make_shared<TCoeurEcouteHttp>(proprietaire, std::move(configuration))) {
  // Contexts are counted from 1 here, as in Accepter; their threads start first, so they are ready
  // when the accepting thread hands out connections.
  for (size_t i = 1; i <= F->IosAutres.size(); ++i)
    F->ThreadsAutres.emplace_back([c = F.get(), i] { c->ExecuterAutre(i); });
  F->Thread = std::thread([c = F.get()] { c->Executer(); });
}

TEcouteurHttp::~TEcouteurHttp() {
  // Set before the contexts stop, so that work still running sees it and does nothing more. All
  // threads are joined before F is released, since they use it through raw pointers.
  F->Arrete = true;
  F->Io.stop();
  for (auto& io : F->IosAutres) io->stop();
  if (F->Thread.joinable()) F->Thread.join();
  for (std::thread& t : F->ThreadsAutres)
    if (t.joinable()) t.join();
  F.reset();  // connections, queued hand-overs, then the context
}

// The whole queue leaves in one move, so the lock is not held while the owner handles the
// requests.
std::vector<TRemiseHttp> TEcouteurHttp::RecupererRemises() {
  std::lock_guard<std::mutex> garde(F->Verrou);
  std::vector<TRemiseHttp> r = std::move(F->File);
  F->File.clear();
  return r;
}

size_t TEcouteurHttp::RemisesEnAttente() const {
  std::lock_guard<std::mutex> garde(F->Verrou);
  return F->File.size();
}

// Reading and clearing under one lock gives true to a single caller per notification.
bool TEcouteurHttp::PrendreNotificationEcoute() {
  std::lock_guard<std::mutex> garde(F->Verrou);
  const bool r = F->NotifierEcoute;
  F->NotifierEcoute = false;
  return r;
}

std::optional<TEchecEcouteHttp> TEcouteurHttp::Echec() const {
  std::lock_guard<std::mutex> garde(F->Verrou);
  return F->EchecSurvenu;
}

uint16_t TEcouteurHttp::PortEcoute() const { return F->Port; }

size_t TEcouteurHttp::ConnexionsOuvertes() const { return F->NombreSessions; }

// A relaxed read is enough for a figure that orders no other memory access; it may be out of date
// as soon as it is returned.
uint64_t TEcouteurHttp::OctetsSortieTenus() const { return F->OctetsSortie.load(std::memory_order_relaxed); }

size_t TEcouteurHttp::ConnexionsInactives() const {
  std::lock_guard<std::mutex> garde(F->VerrouSessions);
  return F->Inactives.size();
}

}  // namespace kc::platform
