#pragma once
// HTTP clients over libcurl: one GET, its status and its body; and the
// general exchange the program's HTTP client is built on (Transferer).
// https is verified (peer certificate and host name); only http and https
// are spoken. EnvoyerGet follows no redirection and refuses a body beyond a
// size given by the caller.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kc::platform {

// A request that could not be made or whose answer was refused (transport
// error, body above the limit, a scheme other than http or https).
class EErreurHttp : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TReponseHttp {
  long Statut = 0;
  std::string Corps;
};

struct TRequeteGet {
  std::string Url;              // http:// or https://, without credentials
  std::string Utilisateur;      // sent as Basic credentials when not empty
  std::string MotDePasse;
  size_t TailleMaxCorps = 1 << 20;
  long DelaiSecondes = 30;      // whole request
};

// Sends "GET" (HTTP/1.1) and answers the status and the body, whatever the
// status. Raises EErreurHttp.
TReponseHttp EnvoyerGet(const TRequeteGet& requete);

}  // namespace kc::platform

namespace kc::platform {

// The parts of a URL to compose.
struct TPartiesUrl {
  std::string Schema;  // "http" or "https"
  std::string Hote;
  long Port = 0;       // 0: none given
  std::string Chemin;  // empty: none
};

// Composes a URL with libcurl's URL parser: each part is checked as it is
// set, so a host or path it refuses raises EErreurHttp instead of making a
// URL that says something else.
std::string ComposerUrl(const TPartiesUrl& parties);

}  // namespace kc::platform

namespace kc::platform {

// The proxy of a session. Genre 0: the system's settings (the environment
// variables http_proxy, https_proxy and no_proxy); 1: no proxy; 3: the named
// proxy Serveurs, either one "host:port" for every scheme or a list
// "http=host:port;https=host:port" split per scheme, and the hosts of
// Exclusions (separated by ";", "," or blanks) reached directly.
struct TProxyHttp {
  uint32_t Genre = 0;
  std::string Serveurs;
  std::string Exclusions;
};

// The proxy URL and bypass list a transfer to a scheme ("http", "https")
// uses: nullopt for the system's settings, an empty Serveur for none.
struct TProxyApplique {
  std::string Serveur;
  std::string Exclusions;
};
std::optional<TProxyApplique> ProxyPourSchema(const TProxyHttp& proxy, std::string_view schema);

// A process-wide share of libcurl state between transfers, on any thread:
// the DNS cache, the open connections (keep-alive) and the TLS sessions.
class TPartageHttp {
 public:
  TPartageHttp();
  ~TPartageHttp();
  TPartageHttp(const TPartageHttp&) = delete;
  TPartageHttp& operator=(const TPartageHttp&) = delete;
  void* Poignee() const;  // the CURLSH
  struct TEtat;

 private:
  std::unique_ptr<TEtat> F;
};

// One HTTP exchange.
struct TTransfertHttp {
  std::string Methode = "GET";
  std::string Url;                 // http:// or https://
  bool Http10 = false;             // HTTP/1.0 instead of HTTP/1.1
  // "Name: value" lines; "Name:" with no value is sent as an empty header.
  std::vector<std::string> Entetes;
  std::string Corps;               // sent whole (with its length) when not empty or not GET
  long DelaiConnexionMs = 60000;   // name resolution and connection
  long DelaiInactiviteMs = 30000;  // no byte sent or received for that long: stop
  // The whole exchange, connection included, however steadily bytes come
  // (0: none): a peer that trickles its answer cannot hold the transfer.
  long DelaiTotalMs = 0;
  size_t TailleMaxCorps = size_t{32} << 20;
  size_t NombreMaxEntetes = 100;
  size_t TailleMaxEntetes = size_t{64} << 10;
  size_t TailleTampon = 0;         // bytes handed over at a time (0: libcurl's)
  std::string CertificatClientPem, CleClientPem;
  // Certificate authorities (PEM) trusted for https besides the system's.
  std::string AutoritesSupplementairesPem;
  TProxyHttp Proxy;
  TPartageHttp* Partage = nullptr;
  // Polled during the transfer (a tenth of a second at most apart): true stops it.
  const std::atomic<bool>* Interrompre = nullptr;
};

// The headers of an answer as they arrive: the status line of each answer
// (an interim or redirected one starts again), then the header lines, kept
// raw with CR LF, within bounds.
class TEntetesReponseHttp {
 public:
  TEntetesReponseHttp(size_t nombreMax, size_t tailleMax) : FNombreMax(nombreMax), FTailleMax(tailleMax) {}
  // One line as received (with or without its CR LF); false when a bound is
  // passed (then nothing more is taken).
  bool AjouterLigne(std::string_view ligne);
  bool Depasse() const { return FDepasse; }
  const std::string& Version() const { return FVersion; }   // "HTTP/1.1"
  long Statut() const { return FStatut; }
  const std::string& TexteStatut() const { return FTexteStatut; }
  const std::string& Brutes() const { return FBrutes; }     // status line and headers, CR LF each
  // The value of the last header of that name (case ignored), trimmed.
  std::string Valeur(std::string_view nom) const;

 private:
  size_t FNombreMax, FTailleMax, FNombre = 0;
  bool FDepasse = false;
  std::string FVersion, FTexteStatut, FBrutes;
  long FStatut = 0;
};

// Splits a status line "HTTP/1.1 404 Not Found"; false when it is not one.
bool AnalyserLigneStatut(std::string_view ligne, std::string& version, long& statut, std::string& texte);

struct TResultatTransfertHttp {
  int Code = 0;            // libcurl's code, 0 when the exchange went through
  std::string Detail;      // libcurl's detailed text of the failure
  bool CorpsTropGrand = false;
  bool EntetesTropGrands = false;
  bool Interrompu = false;
  bool Inactif = false;    // stopped by the inactivity limit
  long Statut = 0;
  std::string Version, TexteStatut, TypeContenu, Entetes, Corps;
};

// Runs the exchange on the calling thread. Redirections are followed (at most
// 10, never from https to http); https is verified. Never raises for the
// transfer's own failures: they are in the result.
TResultatTransfertHttp Transferer(const TTransfertHttp& transfert);

// libcurl's text of one of its codes.
std::string TexteCodeCurl(int code);

}  // namespace kc::platform

namespace kc::platform {

// A URL split into its parts, through libcurl's URL parser.
struct TypeUrlDecomposee {
  bool Https = false;
  std::string Protocole;   // the scheme as written in the URL
  std::string NomServeur;
  uint16_t PortTcp = 0;
  std::string Identifiant;
  std::string MotDePasse;
  std::string ParamUrl;    // the path
  std::string ExtraInfo;   // "?query" and "#fragment"

  // Protocole takes the scheme as written; a scheme other than https is
  // split as http (so "ftp://h/x" gives Protocole "ftp" and port 80). False
  // when the URL cannot be split.
  bool TrySetUrlComplete(std::string_view url);
  // The URL of the parts, its scheme replaced by Protocole when that is set;
  // false and an empty text when the parts make no URL.
  bool TryGetUrlComplete(std::string& url) const;
  // "Authorization: Basic " and the Base64 of "Identifiant:MotDePasse";
  // empty when Identifiant is.
  std::string AutentificationBasique() const;
};

std::string EncoderBase64(std::string_view octets);

}  // namespace kc::platform
