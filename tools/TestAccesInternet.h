#pragma once
// The internet-access test: whether the maker's web site and two reference
// sites answer from this machine over HTTP and HTTPS, with the current proxy
// settings or candidate ones, and the search for proxy settings that work
// (the system's, none, Firefox's, automatic discovery). No test raises: every
// failure becomes flags, result texts and trace lines.
//
// The sites are machine settings (key kCleSitesTestInternet): text values
// "SiteEditeur", "SiteTest1", "SiteTest2" (host names; none built in) and the
// integer values "PortHttp" (80) and "PortHttps" (443).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/transport/RequetesHttp.h"

namespace kc {

class TCustomTraceur;

inline constexpr const char* kCleSitesTestInternet = "Software\\Norvel\\Kaleidochrone\\Test internet";

// Result flags.
inline constexpr uint8_t trDns = 0x01;
inline constexpr uint8_t trDnsSiteEditeur = 0x02;
inline constexpr uint8_t trHttp = 0x04;
inline constexpr uint8_t trHttpSiteEditeur = 0x08;
inline constexpr uint8_t trHttps = 0x10;
inline constexpr uint8_t trHttpsSiteEditeur = 0x20;
inline constexpr uint8_t trAcces = 0x40;
inline constexpr uint8_t trAccesSiteEditeur = 0x80;

struct TSitesTestInternet {
  std::string SiteEditeur;
  std::string SitesTest[2];
  uint16_t PortHttp = 80;
  uint16_t PortHttps = 443;
  static TSitesTestInternet Machine();
};

// A session of the test: the proxy settings its requests use (none: the
// shared sessions' settings) and the sites' ports.
struct TSessionTestInternet {
  std::optional<TypeInfoProxyHttp> Proxy;
  uint16_t PortHttp = 80;
  uint16_t PortHttps = 443;
};

struct TypeResultatRequete {
  std::string TexteException;  // empty when the request went through
  std::string StatutReponse;   // the HTTP status code as text
  std::string StrStatutReponse;
};

class TResultatAccesReelSite {
 public:
  TypeResultatRequete FResultatRequeteHttp;
  TypeResultatRequete FResultatRequeteHttps;
  // Both requests went through with status 200.
  bool SiteAccessible() const;
  // "Test protocole http : ..." then the same for https, CR LF between.
  std::string GetDetails() const;
};

// A GET of the path (time-outs 2 s to resolve, 10 s to connect, send and
// receive); true on status 200.
bool TesterRequeteHttp(const TSessionTestInternet& session, bool asynchrone, const std::string& hote,
                       TCustomTraceur* traceur, TypeResultatRequete& resultat, bool https,
                       const std::string& chemin);
// The name resolved, then HTTP and HTTPS: trDns, trHttp, trHttps, trAcces.
uint8_t TesterSite(const TSessionTestInternet& session, bool asynchrone, const std::string& hote,
                   TResultatAccesReelSite* site, TCustomTraceur* traceur, const std::string& chemin);
// The maker's site ("trs.html"), its flags repeated in the maker-site bits;
// then, when asked and while trAcces is missing, the reference sites.
uint8_t TesterAccesInternet(const TSessionTestInternet& session, bool asynchrone, TCustomTraceur* traceur,
                            bool avecSitesDeTest, TResultatAccesReelSite* site,
                            const TSitesTestInternet& sites = TSitesTestInternet::Machine());
uint8_t TesterSessionCourante(bool asynchrone, TCustomTraceur* traceur,
                              const TSitesTestInternet& sites = TSitesTestInternet::Machine());
uint8_t TesterParametresProxy(const TypeInfoProxyHttp& infoProxy, const std::string& titre, bool asynchrone,
                              bool avecSitesDeTest, TResultatAccesReelSite* site, TCustomTraceur* traceur,
                              const TSitesTestInternet& sites = TSitesTestInternet::Machine());

// Firefox's proxy settings of one prefs.js text (lines of at most 4096
// bytes read; values trimmed).
struct TParametresProxyFirefox {
  std::string Http, HttpPort, Ssl, SslPort, PasDeProxyPour, UrlScript;
  // A named proxy when an HTTP host is set: "host:port" (port left out when
  // empty or "0"), the text alone when the HTTPS entry is the same, else
  // "http=...", then ";https=..." when there is an SSL host.
  std::optional<TypeInfoProxyHttp> InfoProxy() const;
};
TParametresProxyFirefox LireParametresProxyFirefox(const std::string& texte);
// The prefs.js files under ~/.mozilla/firefox/ (HOME), sorted.
std::vector<std::string> FichiersPrefsFirefox();

// Asks libproxy for the proxy of the maker's site (automatic discovery:
// libproxy's own sources, WPAD among them). False when it gives nothing.
bool ResoudreProxyAutoDecouverte(const TSitesTestInternet& sites, TypeInfoProxyHttp& infoProxy);

// Tries, in order: the system's settings, no proxy, Firefox's settings of
// each profile, automatic discovery (when essaisAutomatiques); the first
// whose flags hold trAcces wins. Internet Explorer's settings have no source
// here; a configuration script URL, which libproxy cannot be handed, is
// traced and skipped.
bool ChercherParametresProxy(TypeInfoProxyHttp& infoProxy, bool asynchrone, bool essaisAutomatiques,
                             TCustomTraceur* traceur, const TSitesTestInternet& sites = TSitesTestInternet::Machine());

}  // namespace kc
