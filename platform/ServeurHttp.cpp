#include "platform/ServeurHttp.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <cerrno>
#include <cstring>
#include <ctime>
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

namespace {

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// Bytes kept beyond the headers in the read buffer (body pieces are parsed
// from it as they come).
constexpr size_t kMorceau = 16384;
// After the last response of a connection: how long and how much of what the
// client still sends is read and dropped before closing, so that a response
// sent before the request was read whole is not lost to a reset.
constexpr std::chrono::milliseconds kDelaiVidange{2000};
constexpr size_t kVidangeMax = 256 * 1024;

bool EgalSansCasse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (MinusculeAscii(a[i]) != MinusculeAscii(b[i])) return false;
  return true;
}

int ValeurHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// RFC 3986, 5.2.4: "." and ".." segments of an absolute path.
std::string SansSegmentsPoints(std::string_view chemin) {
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


bool EstJeton(std::string_view nom) {
  if (nom.empty()) return false;
  for (unsigned char c : nom) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

// Control characters (CR and LF above all) never reach the wire inside a value.
std::string SansControles(std::string_view v) {
  std::string r(v);
  for (char& c : r)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = ' ';
  return r;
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
  bool Depasse = false;                // the body went beyond its bound
  bool CheminInvalide = false;

  // What the listener answers by itself for this error.
  uint16_t StatutErreur(const error_code& ec) const {
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow) return 431;
    if (Depasse) return 413;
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
    if (!DecoderCheminHttp(Requete.Cible, Requete.Chemin, Requete.ChaineRequete)) {
      CheminInvalide = true;
      ec = http::error::bad_target;
    }
  }
  void on_body_init_impl(boost::optional<std::uint64_t> const&, error_code&) override {}
  size_t on_body_impl(beast::string_view morceau, error_code& ec) override { return Ajouter(morceau, ec); }
  void on_chunk_header_impl(std::uint64_t taille, beast::string_view, error_code& ec) override {
    if (taille > FMaxCorps - FRecu) Refuser(ec);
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
bool EstErreurAnalyse(const error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_target).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message && ec != http::error::need_more;
}

// The response as Beast writes it.
using TReponseBeast = http::response<http::string_body>;

// Fills `res` from the owner's response. Content-Length from the body (none
// for 1xx, 204, 304), Date when absent, Connection when the connection
// closes (or stays open for HTTP/1.0).
void ConstruireReponse(TReponseBeast& res, const TReponseServeurHttp& rep, unsigned version, bool fermer,
                       bool sansCorps) {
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
  const bool pasDeCorps = rep.Statut / 100 == 1 || rep.Statut == 204 || rep.Statut == 304;
  if (!pasDeCorps) {
    res.content_length(rep.Corps.size());
    if (!sansCorps) res.body() = rep.Corps;
  }
}

}  // namespace

// ---------------------------------------------------------------------------

bool DecoderCheminHttp(std::string_view cible, std::string& chemin, std::string& chaineRequete) {
  std::string_view c = cible;
  for (std::string_view schema : {"http://", "https://"}) {
    if (c.size() >= schema.size() && EgalSansCasse(c.substr(0, schema.size()), schema)) {
      c.remove_prefix(schema.size());
      const size_t slash = c.find('/');
      c = slash == std::string_view::npos ? std::string_view("/") : c.substr(slash);
      break;
    }
  }
  if (c.empty() || c.front() != '/') return false;
  const size_t q = c.find('?');
  chaineRequete = q == std::string_view::npos ? std::string() : std::string(c.substr(q));
  const std::string_view brut = c.substr(0, q);
  std::string decode;
  decode.reserve(brut.size());
  for (size_t i = 0; i < brut.size(); ++i) {
    char ch = brut[i];
    if (ch == '%') {
      if (i + 2 >= brut.size()) return false;
      const int h = ValeurHexa(brut[i + 1]), l = ValeurHexa(brut[i + 2]);
      if (h < 0 || l < 0) return false;
      ch = static_cast<char>(h * 16 + l);
      i += 2;
    }
    if (ch == '\0') return false;
    decode += ch;
  }
  if (!EstUtf8Valide(decode)) return false;
  chemin = SansSegmentsPoints(decode);
  return true;
}

std::string DateHttp() {
  static constexpr const char* kJours[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char tampon[40];
  std::snprintf(tampon, sizeof tampon, "%s, %02d %s %04d %02d:%02d:%02d GMT", kJours[tm.tm_wday % 7], tm.tm_mday,
                kMois[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return tampon;
}

const std::string* TRequeteRecueHttp::Entete(std::string_view nom) const {
  for (const auto& [n, v] : Entetes)
    if (EgalSansCasse(n, nom)) return &v;
  return nullptr;
}

TLectureRequeteHttp LireRequeteHttp(std::string_view octets, size_t tailleMaxEntetes, uint64_t tailleMaxCorps,
                                    size_t morceau) {
  TLectureRequeteHttp r;
  TAnalyseurRequete a(tailleMaxEntetes, tailleMaxCorps);
  a.eager(true);
  std::string tampon;  // bytes fed and not consumed yet, bounded like the listener's buffer
  size_t fourni = 0;
  const size_t pas = morceau == 0 ? octets.size() : morceau;
  for (;;) {
    if (!tampon.empty()) {
      error_code ec;
      const size_t n = a.put(asio::buffer(tampon), ec);
      tampon.erase(0, n);
      r.OctetsLus += n;
      if (ec && ec != http::error::need_more) {
        r.Statut = a.StatutErreur(ec);
        break;
      }
      if (a.is_done()) {
        r.Complete = true;
        break;
      }
      if (n > 0 && !ec) continue;
    }
    if (fourni >= octets.size()) break;
    // At least two new bytes a round: after a final chunk that comes first, the
    // parser expects its next look to cover five bytes where it saw three.
    const size_t n = std::min(std::max<size_t>(pas, 2), octets.size() - fourni);
    tampon.append(octets.substr(fourni, n));
    fourni += n;
    if (!a.is_header_done() && tampon.size() > tailleMaxEntetes + kMorceau) {
      r.Statut = 431;
      break;
    }
  }
  r.Requete = std::move(a.Requete);
  return r;
}

// ---------------------------------------------------------------------------
// The listener's state, shared by the I/O thread and the owner's thread.

class TSessionHttp : public std::enable_shared_from_this<TSessionHttp> {
 public:
  virtual ~TSessionHttp() = default;
  virtual void Demarrer() = 0;
  // The owner gave the exchange back after a stage.
  virtual void Reprendre(TEtapeHttp etape, TEchangeHttpPossede echange) = 0;
  // The owner dropped the request: close without answering.
  virtual void Abandonner() = 0;
};

struct TCoeurEcouteHttp : std::enable_shared_from_this<TCoeurEcouteHttp> {
  TCoeurEcouteHttp(IProprietaireEcouteHttp& p, TConfigurationEcouteHttp c) : Proprietaire(p), Config(std::move(c)) {}
  ~TCoeurEcouteHttp() {
    // Connections and queued hand-overs go before the context they use.
    Sessions.clear();
    Accepteurs.clear();
    File.clear();
  }

  IProprietaireEcouteHttp& Proprietaire;
  const TConfigurationEcouteHttp Config;
  std::optional<ssl::context> Tls;  // outlives the streams made on it
  asio::io_context Io{1};
  std::optional<asio::steady_timer> AttenteAcceptation;
  std::vector<std::unique_ptr<tcp::acceptor>> Accepteurs;
  std::unordered_map<TSessionHttp*, std::shared_ptr<TSessionHttp>> Sessions;  // I/O thread
  uint64_t DernierIdRequete = 0;                                              // I/O thread
  uint64_t DernierIdConnexion = 0;                                            // I/O thread
  std::atomic<bool> Arrete{false};
  std::atomic<uint16_t> Port{0};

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
  bool Demarrer();
  bool ChargerTls();
  bool LirePem(const std::string& fichier, TGenreEchecHttp genre, std::string& pem);
  bool Ecouter(const tcp::endpoint& point, error_code& ec);
  void Accepter(tcp::acceptor& accepteur);
  void NouvelleSession(tcp::socket socket);
  void Retirer(TSessionHttp* s) { Sessions.erase(s); }
};

// ---------------------------------------------------------------------------
// One connection: reads requests one after the other, hands them over, sends
// the responses. Flux is a plain TCP stream or a TLS stream over one.

template <class Flux>
class TSessionFlux final : public TSessionHttp {
  static constexpr bool kTls = !std::is_same_v<Flux, beast::tcp_stream>;

 public:
  template <class... A>
  TSessionFlux(TCoeurEcouteHttp& coeur, uint64_t idConnexion, std::string adresse, A&&... args)
      : FCoeur(coeur),
        FFlux(std::forward<A>(args)...),
        FTampon(coeur.Config.TailleMaxEntetes + kMorceau),
        FIdConnexion(idConnexion),
        FAdresse(std::move(adresse)) {}

  void Demarrer() override {
    if constexpr (kTls) {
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
    FEchange = std::move(echange);
    if (etape == TEtapeHttp::Entetes && FEchange->ReponseAEnvoyer.Statut == 0)
      LireCorps();
    else
      Envoyer();
  }

  void Abandonner() override { Fermer(false); }

 private:
  std::shared_ptr<TSessionFlux> Moi() { return std::static_pointer_cast<TSessionFlux>(shared_from_this()); }
  auto& Couche() { return beast::get_lowest_layer(FFlux); }
  void Delai(std::chrono::milliseconds d = std::chrono::milliseconds::zero()) {
    Couche().expires_after(d.count() ? d : FCoeur.Config.Delai);
  }

  void LireEntetes() {
    FAnalyseur.emplace(FCoeur.Config.TailleMaxEntetes, FCoeur.Config.TailleMaxCorps);
    Delai();
    http::async_read_header(FFlux, FTampon, *FAnalyseur, [s = Moi()](const error_code& ec, size_t) {
      if (s->FCoeur.Arrete) return;
      s->SurEntetes(ec);
    });
  }

  void SurEntetes(const error_code& ec) {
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
    Remettre(TEtapeHttp::Entetes);
  }

  void Remettre(TEtapeHttp etape) {
    Couche().expires_never();  // the owner may take its time
    FCoeur.Enfiler(TRemiseHttp(etape, std::move(FEchange), weak_from_this(), FCoeur.weak_from_this(),
                               FAnalyseur->is_done()));
  }

  void LireCorps() {
    FAnalyseur->Destination = FEchange->IgnorerCorps ? nullptr : &FEchange->RequeteRecue.Corps;
    if (FAnalyseur->is_done()) return Remettre(TEtapeHttp::Requete);
    const auto& longueur = FEchange->RequeteRecue.LongueurAnnoncee;
    if (longueur && *longueur > FCoeur.Config.TailleMaxCorps) {
      FEchange.reset();
      return RepondreSeul(413);
    }
    const std::string* attente = FEchange->RequeteRecue.Entete("Expect");
    const TRequeteRecueHttp& req = FEchange->RequeteRecue;
    if (attente && EgalSansCasse(*attente, "100-continue") && (req.VersionMajeure > 1 || req.VersionMineure >= 1)) {
      Delai();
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
    Delai();
    http::async_read_some(FFlux, FTampon, *FAnalyseur, [s = Moi()](const error_code& ec, size_t) {
      if (s->FCoeur.Arrete) return;
      s->SurMorceau(ec);
    });
  }

  void SurMorceau(const error_code& ec) {
    if (ec) {
      FEchange.reset();  // the request is dropped
      if (!EstErreurAnalyse(ec)) return Fermer(false);
      return RepondreSeul(FAnalyseur->StatutErreur(ec));
    }
    if (FAnalyseur->is_done()) return Remettre(TEtapeHttp::Requete);
    LireMorceau();
  }

  void Envoyer() {
    const TReponseServeurHttp& rep = FEchange->ReponseAEnvoyer;
    if (rep.Statut < 100 || rep.Statut > 999) {
      FEchange.reset();  // nothing that can be sent: the request is dropped
      return Fermer(false);
    }
    const TRequeteRecueHttp& req = FEchange->RequeteRecue;
    const bool fermer = rep.Fermer || !FAnalyseur->keep_alive() || !FAnalyseur->is_done();
    FReponse.emplace();
    try {
      ConstruireReponse(*FReponse, rep, req.VersionMajeure * 10u + req.VersionMineure, fermer, req.Methode == "HEAD");
    } catch (const std::exception&) {
      FEchange.reset();
      return Fermer(false);
    }
    Ecrire(fermer);
  }

  // The listener's own answers: 400, 413 (with the owner's text), 431; the
  // connection closes after them.
  void RepondreSeul(uint16_t statut) {
    TReponseServeurHttp rep;
    rep.Statut = statut;
    if (!FCoeur.Config.Serveur.empty()) rep.Entetes.emplace_back("Server", FCoeur.Config.Serveur);
    if (statut == 413) {
      rep.Entetes.emplace_back("Content-Type", FCoeur.Config.TypeCorps413);
      rep.Corps = FCoeur.Config.Corps413;
    }
    FReponse.emplace();
    ConstruireReponse(*FReponse, rep, 11, true, false);
    Ecrire(true);
  }

  void Ecrire(bool fermer) {
    FFermerApres = fermer;
    Delai();
    http::async_write(FFlux, *FReponse, [s = Moi()](const error_code& ec, size_t) {
      s->FReponse.reset();
      s->FEchange.reset();  // the exchange ends with its send
      if (s->FCoeur.Arrete) return;
      if (ec || s->FFermerApres) return s->Fermer(!ec);
      s->LireEntetes();
    });
  }

  // Ends the connection. After a response (`poli`), what the client still
  // sends is read and dropped for a moment first.
  void Fermer(bool poli) {
    if (FFerme) return;
    FFerme = true;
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
    error_code ignore;
    Couche().socket().close(ignore);
    if (!FCoeur.Arrete) FCoeur.Retirer(this);
  }

  TCoeurEcouteHttp& FCoeur;
  Flux FFlux;
  beast::flat_buffer FTampon;
  std::optional<TAnalyseurRequete> FAnalyseur;
  TEchangeHttpPossede FEchange;
  std::optional<TReponseBeast> FReponse;
  uint64_t FIdConnexion;
  std::string FAdresse;
  bool FFermerApres = false;
  bool FFerme = false;
  size_t FVidange = 0;
  std::array<char, 4096> FJetable{};
};

// ---------------------------------------------------------------------------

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

bool TCoeurEcouteHttp::LirePem(const std::string& fichier, TGenreEchecHttp genre, std::string& pem) {
  if (fichier.empty()) {
    Echouer(genre, ENOENT, std::strerror(ENOENT), fichier);
    return false;
  }
  TDescripteur fd(::open(fichier.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (!fd || ::fstat(fd.Get(), &st) != 0) {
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
      const int e = n < 0 ? errno : EIO;
      Echouer(genre, e, std::strerror(e), fichier);
      return false;
    }
    lu += static_cast<size_t>(n);
  }
  return true;
}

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
  OPENSSL_cleanse(cle.data(), cle.size());
  if (!lue) return false;
  if (!ec && SSL_CTX_check_private_key(Tls->native_handle()) != 1)
    ec = error_code(static_cast<int>(ERR_get_error()), asio::error::get_ssl_category());
  if (ec) {
    Echouer(TGenreEchecHttp::Cle, ec.value(), ec.message(), Config.FichierCle);
    return false;
  }
  return true;
}

bool TCoeurEcouteHttp::Ecouter(const tcp::endpoint& point, error_code& ec) {
  auto a = std::make_unique<tcp::acceptor>(Io);
  if (a->open(point.protocol(), ec)) return false;
  a->set_option(asio::socket_base::reuse_address(true), ec);
  if (point.address().is_v6()) a->set_option(asio::ip::v6_only(false), ec);
  if (a->bind(point, ec) || a->listen(asio::socket_base::max_listen_connections, ec)) return false;
  Port = a->local_endpoint(ec).port();
  Accepteurs.push_back(std::move(a));
  return true;
}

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
    if (hote.size() > 2 && hote.front() == '[' && hote.back() == ']') hote = hote.substr(1, hote.size() - 2);
    asio::ip::address adresse = asio::ip::make_address(hote, ec);
    if (ec) {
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
    NotifierEcoute = true;
  }
  Proprietaire.ReveillerHttp();
  for (auto& a : Accepteurs) Accepter(*a);
  return true;
}

void TCoeurEcouteHttp::Accepter(tcp::acceptor& accepteur) {
  accepteur.async_accept([this, &accepteur](const error_code& ec, tcp::socket socket) {
    if (Arrete || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors or memory for a moment: try again shortly.
      AttenteAcceptation->expires_after(std::chrono::milliseconds(100));
      AttenteAcceptation->async_wait([this, &accepteur](const error_code& e) {
        if (!e && !Arrete) Accepter(accepteur);
      });
      return;
    }
    NouvelleSession(std::move(socket));
    Accepter(accepteur);
  });
}

void TCoeurEcouteHttp::NouvelleSession(tcp::socket socket) {
  error_code ec;
  tcp::endpoint distant = socket.remote_endpoint(ec);
  asio::ip::address adresse = distant.address();
  if (adresse.is_v6() && adresse.to_v6().is_v4_mapped())
    adresse = asio::ip::make_address_v4(asio::ip::v4_mapped, adresse.to_v6());
  std::string texte = adresse.is_v6() ? "[" + adresse.to_string() + "]" : adresse.to_string();
  texte += ":" + std::to_string(distant.port());
  const uint64_t id = ++DernierIdConnexion;
  std::shared_ptr<TSessionHttp> s;
  if (Tls)
    s = std::make_shared<TSessionFlux<beast::ssl_stream<beast::tcp_stream>>>(*this, id, std::move(texte),
                                                                             std::move(socket), *Tls);
  else
    s = std::make_shared<TSessionFlux<beast::tcp_stream>>(*this, id, std::move(texte), std::move(socket));
  Sessions.emplace(s.get(), s);
  s->Demarrer();
}

// ---------------------------------------------------------------------------

TRemiseHttp::TRemiseHttp(TEtapeHttp etape, TEchangeHttpPossede echange, std::weak_ptr<TSessionHttp> session,
                         std::weak_ptr<TCoeurEcouteHttp> coeur, bool sansCorps)
    : FEtape(etape),
      FEchange(std::move(echange)),
      FSession(std::move(session)),
      FCoeur(std::move(coeur)),
      FSansCorps(sansCorps && etape == TEtapeHttp::Entetes) {}

TRemiseHttp& TRemiseHttp::operator=(TRemiseHttp&& autre) noexcept {
  if (this != &autre) {
    Abandonner();
    FEtape = autre.FEtape;
    FSansCorps = autre.FSansCorps;
    FEchange = std::move(autre.FEchange);
    FSession = std::move(autre.FSession);
    FCoeur = std::move(autre.FCoeur);
  }
  return *this;
}

TRemiseHttp::~TRemiseHttp() { Abandonner(); }

void TRemiseHttp::Abandonner() noexcept {
  if (!FEchange) return;
  FEchange.reset();
  std::shared_ptr<TCoeurEcouteHttp> coeur = FCoeur.lock();
  if (!coeur || coeur->Arrete) return;
  try {
    asio::post(coeur->Io, [session = FSession] {
      if (auto s = session.lock()) s->Abandonner();
    });
  } catch (...) {
    // Without memory the connection waits for the listener's end.
  }
}

void TRemiseHttp::Terminer() {
  if (!FEchange) return;
  std::shared_ptr<TCoeurEcouteHttp> coeur = FCoeur.lock();
  if (!coeur || coeur->Arrete) {
    FEchange.reset();
    return;
  }
  TCoeurEcouteHttp* c = coeur.get();  // alive while its context runs the work
  asio::post(coeur->Io, [c, etape = FEtape, echange = std::move(FEchange), session = FSession]() mutable {
    if (c->Arrete) return;
    if (auto s = session.lock()) s->Reprendre(etape, std::move(echange));
  });
}

// ---------------------------------------------------------------------------

TEcouteurHttp::TEcouteurHttp(IProprietaireEcouteHttp& proprietaire, TConfigurationEcouteHttp configuration)
    : F(std::make_shared<TCoeurEcouteHttp>(proprietaire, std::move(configuration))) {
  F->Thread = std::thread([c = F.get()] { c->Executer(); });
}

TEcouteurHttp::~TEcouteurHttp() {
  F->Arrete = true;
  F->Io.stop();
  if (F->Thread.joinable()) F->Thread.join();
  F.reset();  // connections, queued hand-overs, then the context
}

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

}  // namespace kc::platform
