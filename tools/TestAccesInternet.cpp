/*
 * Probes a host by resolving its name, then sending one GET over HTTP and one over HTTPS, and
 * condenses the outcome into a bit mask; on top of that it searches for proxy settings that give
 * access. ChercherParametresProxy passes each candidate through TesterParametresProxy,
 * TesterAccesInternet and TesterSite down to TesterRequeteHttp, where exceptions of the HTTP
 * client turn into result text. The proxy and the ports travel in a TSessionTestInternet, and the
 * flags come back up by OR. The tracer may be null at each level.
 */
#include "tools/TestAccesInternet.h"

#include <netdb.h>
#include <proxy.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/langue/ChainesRessources.h"
#include "core/stream/Traces.h"
#include "core/text/Format.h"
#include "platform/MagasinReglages.h"

namespace kc {

namespace {

using platform::TMagasinReglages;
using platform::TRacineReglages;
using platform::TValeurReglage;

constexpr const char* kAgentTest = "Test de connexion des paramètres utilisateur";
constexpr size_t kLongueurMaxLignePrefs = 4096;
// 16 MiB; ChercherParametresProxy passes over a larger prefs.js without opening it.
constexpr uintmax_t kTailleMaxPrefs = 16u << 20;

void Tracer(TCustomTraceur* t, std::string_view ligne) {
  if (t) t->TracerChaine(ligne);
}

std::string Asterisques() { return std::string(47, '*'); }

// A failed read and a value of another kind both give an empty name, which TesterSite later treats
// as a failed lookup.
std::string Chaine(std::string_view nom) {
  TValeurReglage v;
  if (TMagasinReglages::LireValeur(TRacineReglages::Machine, kCleSitesTestInternet, nom, v) == 0 &&
      v.Genre == TValeurReglage::TGenre::Chaine)
    return v.Chaine;
  return {};
}

// Only 1 to 65535 is accepted, so the cast cannot wrap (65536 would become 0); anything else gives
// the default.
uint16_t Port(std::string_view nom, uint16_t defaut) {
  TValeurReglage v;
  if (TMagasinReglages::LireValeur(TRacineReglages::Machine, kCleSitesTestInternet, nom, v) == 0 &&
      v.Genre == TValeurReglage::TGenre::Entier && v.Entier > 0 && v.Entier <= 65535)
    return static_cast<uint16_t>(v.Entier);
  return defaut;
}

std::string Rogner(std::string s) {
  const char* blancs = " \t\r\n";
  const size_t d = s.find_first_not_of(blancs);
  // Text made only of blanks has no first character to keep, so it ends here, before the
  // subtraction below.
  if (d == std::string::npos) return {};
  return s.substr(d, s.find_last_not_of(blancs) - d + 1);
}

// The quoted value after the name: user_pref("name", "value");
std::string ValeurCitee(const std::string& ligne) {
  // The pieces split at the double quotes: 0 user_pref( 1 name 2 ", " 3 value.
  std::vector<std::string> morceaux;
  size_t debut = 0;
  // A line with n quotes gives n + 1 pieces: user_pref("a", "b"); has four quotes and five pieces,
  // the last being the closing bracket and semicolon. That is why more than four pieces proves
  // that the value's closing quote is there.
  for (;;) {
    const size_t p = ligne.find('"', debut);
    morceaux.push_back(ligne.substr(debut, p == std::string::npos ? std::string::npos : p - debut));
    if (p == std::string::npos) break;
    debut = p + 1;
  }
  // The value must be closed by its quote (a line cut short gives nothing).
  return morceaux.size() > 4 ? Rogner(morceaux[3]) : std::string();
}

// A port: the third piece of the line split at the double quotes, with ",",
// " ", ";" and ")" removed.
std::string ValeurPort(const std::string& ligne) {
  // The number is not quoted, so it lies after the second quote:
  // user_pref("network.proxy.http_port", 8080); leaves ", 8080);", which is filtered down to 8080.
  // A line with fewer than two quotes gives an empty port. The final trim also drops the CR of a
  // CR LF line end.
  size_t p1 = ligne.find('"');
  size_t p2 = p1 == std::string::npos ? p1 : ligne.find('"', p1 + 1);
  if (p2 == std::string::npos) return {};
  const size_t p3 = ligne.find('"', p2 + 1);
  std::string morceau = ligne.substr(p2 + 1, p3 == std::string::npos ? std::string::npos : p3 - p2 - 1);
  std::string r;
  for (char c : morceau)
    if (c != ',' && c != ' ' && c != ';' && c != ')') r += c;
  return Rogner(r);
}

std::string Entree(const std::string& hote, const std::string& port) {
  return port.empty() || port == "0" ? hote : hote + ":" + port;
}

}  // namespace

TSitesTestInternet TSitesTestInternet::Machine() {
  TSitesTestInternet s;
  s.SiteEditeur = Chaine("SiteEditeur");
  s.SitesTest[0] = Chaine("SiteTest1");
  s.SitesTest[1] = Chaine("SiteTest2");
  s.PortHttp = Port("PortHttp", 80);
  s.PortHttps = Port("PortHttps", 443);
  return s;
}

// A result that was never filled in has an empty status, so a site whose name did not resolve is
// not accessible either.
bool TResultatAccesReelSite::SiteAccessible() const {
  return FResultatRequeteHttp.TexteException.empty() && FResultatRequeteHttp.StatutReponse == "200" &&
         FResultatRequeteHttps.TexteException.empty() && FResultatRequeteHttps.StatutReponse == "200";
}

std::string TResultatAccesReelSite::GetDetails() const {
  // The exception text is tested before the status because a request that raised has no status to
  // show; the last case is an answer other than 200.
  auto ligne = [](const char* protocole, const TypeResultatRequete& r) {
    if (r.TexteException.empty() && r.StatutReponse == "200") return Format(rs::TestAccesInternet_RS_ProtocoleOk_S(), {protocole});
    if (!r.TexteException.empty())
      return Format(rs::TestAccesInternet_RS_ProtocoleErreur_SS(), {protocole, r.TexteException});
    return Format(rs::TestAccesInternet_RS_ProtocoleCode_SSS(), {protocole, r.StatutReponse, r.StrStatutReponse});
  };
  return ligne("http", FResultatRequeteHttp) + "\r\n" + ligne("https", FResultatRequeteHttps);
}

bool TesterRequeteHttp(const TSessionTestInternet& session, bool /*asynchrone*/, const std::string& hote,
                       TCustomTraceur* traceur, TypeResultatRequete& resultat, bool https,
                       const std::string& chemin) {
  // No window to keep responsive: the request runs on this thread.
  resultat = {};
  // The client's construction is inside the try as well, so its failure is reported like that of
  // the request.
  try {
    TClientHttp client(nullptr, hote, https ? session.PortHttps : session.PortHttp);
    TRequeteHttp requete(client, "GET", chemin, https, false, "HTTP/1.1");
    requete.AffecterTimeOuts(2000, 10000, 10000, 10000);
    // Caps the answer at 1 MiB.
    requete.SetTailleMaxReponse(1 << 20);
    // Without a proxy in the session, the request keeps the settings it was created with.
    if (session.Proxy) requete.SetInfoProxy(*session.Proxy);
    requete.Executer("", "User-Agent: " + std::string(kAgentTest), false);
    resultat.StatutReponse = requete.StatutReponse();
    resultat.StrStatutReponse = requete.StrStatutReponse();
  } catch (const std::exception& e) {
    resultat.TexteException = e.what();
    // An empty TexteException means success to SiteAccessible and GetDetails, so an exception
    // without a message still needs some text.
    if (resultat.TexteException.empty()) resultat.TexteException = "?";
    Tracer(traceur, rs::TestAccesInternet_RS_ConnexionEchouee());
    Tracer(traceur, resultat.TexteException);
    return false;
  }
  // Compared as text with "200" alone: a 204 or a 404 is a failure here, with its code kept in
  // resultat and TexteException left empty.
  if (resultat.StatutReponse != "200") {
    Tracer(traceur, rs::TestAccesInternet_RS_ConnexionEchouee());
    Tracer(traceur, Format(rs::TestAccesInternet_RS_CodeHttp_SS(), {resultat.StatutReponse, resultat.StrStatutReponse}));
    return false;
  }
  Tracer(traceur, rs::TestAccesInternet_RS_ConnexionEtablie());
  Tracer(traceur, Format(rs::TestAccesInternet_RS_CodeHttp_SS(), {resultat.StatutReponse, resultat.StrStatutReponse}));
  return true;
}

uint8_t TesterSite(const TSessionTestInternet& session, bool asynchrone, const std::string& hote,
                   TResultatAccesReelSite* site, TCustomTraceur* traceur, const std::string& chemin) {
  Tracer(traceur, rs::TestAccesInternet_RS_TentativeDns() + hote);
  addrinfo indices{};
  indices.ai_socktype = SOCK_STREAM;
  addrinfo* adresses = nullptr;
  // An empty host skips the lookup and takes the same failure path as an unknown name.
  const int erreur = hote.empty() ? EAI_NONAME : ::getaddrinfo(hote.c_str(), nullptr, &indices, &adresses);
  if (erreur != 0) {
    Tracer(traceur, Format(rs::TestAccesInternet_RS_EchecDns_SXS(),
                           {hote, static_cast<unsigned>(erreur), std::string(::gai_strerror(erreur))}));
    // No request is sent after a failed lookup, and site keeps whatever results the caller gave
    // it.
    return 0;
  }
  ::freeaddrinfo(adresses);
  uint8_t r = trDns;
  Tracer(traceur, rs::TestAccesInternet_RS_FinTentativeDns() + hote);
  // One variable serves both requests: TesterRequeteHttp clears it on entry, so nothing of the
  // HTTP outcome shows in the HTTPS one.
  TypeResultatRequete resultat;
  if (traceur) traceur->TracerDebutParagraphe(0, rs::TestAccesInternet_RS_TestHttp() + hote);
  if (TesterRequeteHttp(session, asynchrone, hote, traceur, resultat, false, chemin)) r |= trHttp;
  // Copied on failure too, since GetDetails needs the error text or the code.
  if (site) site->FResultatRequeteHttp = resultat;
  if (traceur) traceur->TracerFinParagraphe(0);
  if (traceur) traceur->TracerDebutParagraphe(0, rs::TestAccesInternet_RS_TestHttps() + hote);
  if (TesterRequeteHttp(session, asynchrone, hote, traceur, resultat, true, chemin)) r |= trHttps;
  if (site) site->FResultatRequeteHttps = resultat;
  if (traceur) traceur->TracerFinParagraphe(0);
  // Full access needs both protocols on this same host. HTTP alone gives 0x01 | 0x04 = 0x05; with
  // HTTPS it is 0x15, and trAcces makes it 0x55.
  if ((r & trHttp) && (r & trHttps)) r |= trAcces;
  return r;
}

uint8_t TesterAccesInternet(const TSessionTestInternet& sessionDonnee, bool asynchrone, TCustomTraceur* traceur,
                            bool avecSitesDeTest, TResultatAccesReelSite* site, const TSitesTestInternet& sites) {
  TSessionTestInternet session = sessionDonnee;
  // The ports of sites replace those of the session received, which therefore contributes only its
  // proxy.
  session.PortHttp = sites.PortHttp;
  session.PortHttps = sites.PortHttps;
  Tracer(traceur, rs::TestAccesInternet_RS_AccesSiteNorvel());
  uint8_t r = TesterSite(session, asynchrone, sites.SiteEditeur, site, traceur, "trs.html");
  // These copies must be made while r holds the flags of the maker's site alone; after the loop
  // below they would mix in the reference sites. A maker's site that passes everything turns 0x55
  // into 0xFF.
  if (r & trDns) r |= trDnsSiteEditeur;
  if (r & trHttp) r |= trHttpSiteEditeur;
  if (r & trHttps) r |= trHttpsSiteEditeur;
  if (r & trAcces) r |= trAccesSiteEditeur;
  if (avecSitesDeTest) {
    // Stops at the first site with full access. trAcces is computed per site, so partial results
    // don't add up to it: a maker's site with HTTP only (0x0F with its copies) and a reference
    // site with HTTPS only (0x11) give 0x1F, without 0x40. The null site keeps the caller's
    // details about the maker's site.
    for (int i = 0; i < 2 && !(r & trAcces); ++i) {
      Tracer(traceur, Format(rs::TestAccesInternet_RS_AccesSiteTest_D(), {i + 1}));
      r |= TesterSite(session, asynchrone, sites.SitesTest[i], nullptr, traceur, "");
    }
  }
  return r;
}

uint8_t TesterSessionCourante(bool asynchrone, TCustomTraceur* traceur, const TSitesTestInternet& sites) {
  Tracer(traceur, Asterisques());
  Tracer(traceur, rs::TestAccesInternet_RS_TestSessionCourante());
  Tracer(traceur, Asterisques());
  // The empty session holds no proxy, so SetInfoProxy is not called for these requests.
  return TesterAccesInternet(TSessionTestInternet{}, asynchrone, traceur, true, nullptr, sites);
}

uint8_t TesterParametresProxy(const TypeInfoProxyHttp& infoProxy, const std::string& titre, bool asynchrone,
                              bool avecSitesDeTest, TResultatAccesReelSite* site, TCustomTraceur* traceur,
                              const TSitesTestInternet& sites) {
  Tracer(traceur, Asterisques());
  Tracer(traceur, titre);
  Tracer(traceur, infoProxy.GenreConfig == 1 ? rs::TestAccesInternet_RS_TestSansProxy()
                                             : rs::TestAccesInternet_RS_TestAvecProxy() + infoProxy.ServeurProxy);
  Tracer(traceur, Asterisques());
  TSessionTestInternet session;
  // Set for each kind of candidate, "no proxy" included, so that the requests don't fall back on
  // their default settings.
  session.Proxy = infoProxy;
  return TesterAccesInternet(session, asynchrone, traceur, avecSitesDeTest, site, sites);
}

std::optional<TypeInfoProxyHttp> TParametresProxyFirefox::InfoProxy() const {
  // An SSL host without an HTTP host is not enough to make a candidate.
  if (Http.empty()) return std::nullopt;
  TypeInfoProxyHttp p;
  p.GenreConfig = 3;
  const std::string http = Entree(Http, HttpPort);
  const std::string ssl = Ssl.empty() ? std::string() : Entree(Ssl, SslPort);
  // Http "p" with port 8080 and the same SSL entry give "p:8080"; SSL host "q" with port 8443
  // gives "http=p:8080;https=q:8443"; no SSL host gives "http=p:8080". The empty ssl never equals
  // http, since Http is not empty here.
  if (ssl == http) {
    p.ServeurProxy = http;
  } else {
    p.ServeurProxy = "http=" + http;
    if (!ssl.empty()) p.ServeurProxy += ";https=" + ssl;
  }
  p.PasDeProxyPour = PasDeProxyPour;
  return p;
}

TParametresProxyFirefox LireParametresProxyFirefox(const std::string& texte) {
  TParametresProxyFirefox r;
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find('\n', debut);
    if (fin == std::string::npos) fin = texte.size();
    // Only the copy is capped: debut still moves past the real line end, so the rest of an
    // overlong line is not taken for a new line.
    const std::string ligne = texte.substr(debut, std::min(fin - debut, kLongueurMaxLignePrefs));
    debut = fin + 1;
    // Matches at the start of the line only, so commented or indented lines are ignored. The
    // closing quote in the prefix keeps "network.proxy.http" from also matching
    // "network.proxy.http_port". When a name occurs twice, the later line wins.
    auto commence = [&](const char* nom) { return ligne.rfind(std::string("user_pref(\"") + nom + "\"", 0) == 0; };
    if (commence("network.proxy.http")) r.Http = ValeurCitee(ligne);
    else if (commence("network.proxy.http_port")) r.HttpPort = ValeurPort(ligne);
    else if (commence("network.proxy.no_proxies_on")) r.PasDeProxyPour = ValeurCitee(ligne);
    else if (commence("network.proxy.ssl")) r.Ssl = ValeurCitee(ligne);
    else if (commence("network.proxy.ssl_port")) r.SslPort = ValeurPort(ligne);
    else if (commence("network.proxy.autoconfig_url")) r.UrlScript = ValeurCitee(ligne);
  }
  return r;
}

std::vector<std::string> FichiersPrefsFirefox() {
  std::vector<std::string> r;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return r;
  std::error_code ec;
  const std::filesystem::path racine = std::filesystem::path(home) / ".mozilla" / "firefox";
  // The error code replaces exceptions: a missing folder gives an empty list, and a failure on the
  // way ends the walk with the files found so far.
  for (std::filesystem::recursive_directory_iterator i(racine, ec), fin; !ec && i != fin; i.increment(ec)) {
    // Entries directly under racine have depth 0. A folder at depth 3 is still entered, so
    // a/b/c/d/prefs.js is found, but nothing deeper.
    if (i.depth() > 3) i.disable_recursion_pending();
    if (i->path().filename() == "prefs.js" && i->is_regular_file(ec)) r.push_back(i->path().string());
  }
  // Directory order is unspecified; sorting makes the order in which profiles are tried
  // repeatable.
  std::sort(r.begin(), r.end());
  return r;
}

bool ResoudreProxyAutoDecouverte(const TSitesTestInternet& sites, TypeInfoProxyHttp& infoProxy) {
  // Without a site there is no URL to ask libproxy about.
  if (sites.SiteEditeur.empty()) return false;
  pxProxyFactory* fabrique = px_proxy_factory_new();
  if (!fabrique) return false;
  const std::string url = "http://" + sites.SiteEditeur + "/trs.html";
  char** proxies = px_proxy_factory_get_proxies(fabrique, url.c_str());
  bool trouve = false;
  if (proxies && proxies[0]) {
    const std::string premier = proxies[0];
    if (premier == "direct://") {
      infoProxy = {1, "", ""};
      trouve = true;
    } else if (premier.rfind("http://", 0) == 0) {
      std::string hote = premier.substr(7);
      if (!hote.empty() && hote.back() == '/') hote.pop_back();
      infoProxy = {3, hote, ""};
      trouve = !hote.empty();
    }
  }
  // Both the list and the factory belong to this function and are released on each path once the
  // factory exists; premier is a copy.
  if (proxies) px_proxy_factory_free_proxies(proxies);
  px_proxy_factory_free(fabrique);
  return trouve;
}

bool ChercherParametresProxy(TypeInfoProxyHttp& infoProxy, bool asynchrone, bool essaisAutomatiques,
                             TCustomTraceur* traceur, const TSitesTestInternet& sites) {
  // Runs the whole test, reference sites included, on one candidate. infoProxy is written only on
  // success, so the caller's value is unchanged when the search returns false.
  auto essayer = [&](const TypeInfoProxyHttp& candidat, const std::string& titre) {
    if (!(TesterParametresProxy(candidat, titre, asynchrone, true, nullptr, traceur, sites) & trAcces)) return false;
    infoProxy = candidat;
    return true;
  };
  // 1. The system's settings: the machine's proxy, else the environment.
  if (essayer(TypeInfoProxyHttp{0, "", ""}, rs::TestAccesInternet_RS_TestsParametresSysteme())) return true;
  // 2. No proxy.
  if (essayer(TypeInfoProxyHttp{1, "", ""}, rs::TestAccesInternet_RS_TestsSansProxy())) return true;
  // 3. Internet Explorer's settings: none on this system.
  // 4. Firefox's settings, profile by profile.
  for (const std::string& fichier : FichiersPrefsFirefox()) {
    std::error_code ec;
    // On error file_size returns the largest value of its type, so an unreadable size is skipped
    // by either condition.
    if (std::filesystem::file_size(fichier, ec) > kTailleMaxPrefs || ec) continue;
    std::ifstream f(fichier, std::ios::binary);
    std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const TParametresProxyFirefox prefs = LireParametresProxyFirefox(texte);
    // A profile with a proxy host is tested; its script URL is traced only when there is no such
    // host and automatic tries are allowed.
    if (auto p = prefs.InfoProxy()) {
      if (essayer(*p, rs::TestAccesInternet_RS_TestsFirefox())) return true;
    } else if (essaisAutomatiques && !prefs.UrlScript.empty()) {
      Tracer(traceur, Format(rs::TestAccesInternet_RS_EssaiImpossible_S(), {prefs.UrlScript}));
    }
  }
  // 5. Automatic discovery.
  if (essaisAutomatiques) {
    // A separate variable, so that a discovered proxy reaches infoProxy only through essayer, once
    // it has passed the test.
    TypeInfoProxyHttp p;
    if (ResoudreProxyAutoDecouverte(sites, p)) {
      if (essayer(p, rs::TestAccesInternet_RS_TestsDecouverte())) return true;
    } else {
      Tracer(traceur, Format(rs::TestAccesInternet_RS_EssaiImpossible_S(), {rs::TestAccesInternet_RS_TestsDecouverte()}));
    }
  }
  return false;
}

}  // namespace kc
