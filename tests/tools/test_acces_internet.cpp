// The internet-access test against loopback sites, Firefox's proxy settings,
// and the machine's proxy that the HTTP sessions read for the system's
// settings.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "clientserver/transport/RequetesHttp.h"
#include "core/stream/Traces.h"
#include "platform/MagasinReglages.h"
#include "tests/commun/Essais.h"
#include "tests/commun/ServeurHttpEssai.h"
#include "tools/TestAccesInternet.h"

extern char** environ;

// The file's own names, apart from those of the units compiled with it.
namespace essai_tools_acces_internet {

using namespace kc;

namespace {

// Isolates a test from the machine: its own settings folder, no proxy variables, and a loopback
// server. The members live as long as the fixture object, so the environment guards cover the
// whole test body.
class AccesInternet : public testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the running test's name, so a proxy or an authority file written to the
    // settings by one test is not read by another.
    FDossier = essai::DossierEssais() + "internet_" + testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(FDossier);
    FReglages = std::make_unique<essai::TGardeEnv>("KC_REGLAGES_MACHINE", FDossier + "/reglages");
    // Nothing from the environment of the test run.
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      FEnv.push_back(std::make_unique<essai::TGardeEnv>(v, std::nullopt));
    // Each line as written, its end of line made "\n".
    FTraceur.SetOnTraceChangeEvent([this](TCustomTraceur*, const std::string& l) {
      // The line's own ending is stripped whatever mix of \r and \n it has, then a single \n is
      // added. Expected texts that span two lines, such as a title followed by the proxy line, can
      // then be written with a plain \n.
      std::string ligne = l;
      while (!ligne.empty() && (ligne.back() == '\n' || ligne.back() == '\r')) ligne.pop_back();
      FTraces += ligne + "\n";
    });
    // HTTP goes to the running server. HTTPS goes to a closed port, so an HTTPS request fails
    // until a test replaces PortHttps.
    FSites.PortHttp = static_cast<uint16_t>(FServeur.Port());
    FSites.PortHttps = static_cast<uint16_t>(essai::TServeurHttpEssai::PortFerme());
  }
  // Counts the requests received for exactly this path. The space after the path belongs to the
  // request line: searching "GET / " matches "GET / HTTP/1.1" but not "GET /trs.html HTTP/1.1".
  size_t Compter(const std::string& chemin) {
    size_t n = 0;
    for (const std::string& r : FServeur.Requetes())
      if (r.rfind("GET " + chemin + " ", 0) == 0) ++n;
    return n;
  }

  std::string FDossier;
  std::unique_ptr<essai::TGardeEnv> FReglages;
  // Held through pointers so that one guard per variable lasts until the fixture is destroyed.
  std::vector<std::unique_ptr<essai::TGardeEnv>> FEnv;
  essai::TServeurHttpEssai FServeur;
  TTraceurTexte FTraceur{""};
  std::string FTraces;
  TSitesTestInternet FSites;
};

}  // namespace

TEST_F(AccesInternet, HttpsClosedLeavesAccessOutAndTriesTheReferenceSites) {
  FServeur.Definir("/trs.html", essai::TServeurHttpEssai::Reponse(200, "OK", "ok"));
  FServeur.Definir("/", essai::TServeurHttpEssai::Reponse(200, "OK", "racine"));
  FSites.SiteEditeur = "127.0.0.1";
  FSites.SitesTest[0] = "127.0.0.1";
  FSites.SitesTest[1] = "localhost";
  TResultatAccesReelSite site;
  // The fourth argument asks for the reference sites to be tried when the maker's site does not
  // give full access; the last calls of this test pass false to leave them out.
  const uint8_t r = TesterAccesInternet(TSessionTestInternet{}, false, &FTraceur, true, &site, FSites);
  // DNS and HTTP succeed, both in general and for the maker's site. The HTTPS and access flags
  // stay out: a working HTTP request alone does not count as access.
  EXPECT_EQ(r, trDns | trHttp | trDnsSiteEditeur | trHttpSiteEditeur) << FTraces;
  EXPECT_EQ(Compter("/trs.html"), 1u);
  EXPECT_EQ(Compter("/"), 2u);  // both reference sites, over HTTP
  EXPECT_FALSE(site.SiteAccessible());
  EXPECT_EQ(site.FResultatRequeteHttp.StatutReponse, "200");
  EXPECT_FALSE(site.FResultatRequeteHttps.TexteException.empty());
  const std::string details = site.GetDetails();
  // The details hold one line per protocol separated by \r\n, so the text before the first
  // separator is the HTTP line.
  EXPECT_EQ(details.substr(0, details.find("\r\n")), "Test protocole http : Ok");
  // Both searches must give the same position: the HTTPS line, with the exception's text, comes
  // straight after the first separator.
  EXPECT_EQ(details.find("\r\nTest protocole https : Erreur = " + site.FResultatRequeteHttps.TexteException),
            details.find("\r\n"))
      << details;
  for (const char* attendu :
       {"Tentative d'accès au site d'Norvel", "Tentative résolution DNS de 127.0.0.1",
        "Fin tentative résolution DNS de 127.0.0.1", "Test http sur http://127.0.0.1",
        "La connexion a pu être établie à partir de ce poste.", "Code http 200 (OK)",
        "Test https sur https://127.0.0.1", "La connexion a échoué à partir de ce poste.",
        "Tentative d'accès au site de test n°1", "Tentative d'accès au site de test n°2"})
    EXPECT_NE(FTraces.find(attendu), std::string::npos) << attendu << "\n" << FTraces;
  // Without the reference sites, the maker's site alone.
  EXPECT_EQ(TesterAccesInternet(TSessionTestInternet{}, false, nullptr, false, nullptr, FSites),
            trDns | trHttp | trDnsSiteEditeur | trHttpSiteEditeur);
  // Still the two requests of the first call, so the second call, made without reference sites,
  // did not reach them.
  EXPECT_EQ(Compter("/"), 2u);
}

// A loopback HTTPS site (python3's TLS on a certificate made by openssl),
// trusted through the machine's extra authorities: every flag, and the
// reference sites are not needed.
TEST_F(AccesInternet, TrustedHttpsSiteGivesAccess) {
  const std::string certificat = FDossier + "/site.pem", cle = FDossier + "/site-cle.pem";
  int code = std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                          "subjectAltName=IP:127.0.0.1 -keyout '" + cle + "' -out '" + certificat + "' 2>/dev/null")
                             .c_str());
  ASSERT_EQ(code, 0) << "openssl is needed to make the site's certificate";
  // The script binds port 0, so the system picks a free port, and prints the number on its first
  // line. The flush matters: output to a pipe is buffered, and the reader below would otherwise
  // wait for a line that stays in the script.
  const std::string script = FDossier + "/site.py";
  std::ofstream(script) << "import http.server, ssl, sys\n"
                           "class G(http.server.BaseHTTPRequestHandler):\n"
                           "    def do_GET(self):\n"
                           "        self.send_response(200); self.send_header('Content-Length', '2'); self.end_headers()\n"
                           "        self.wfile.write(b'ok')\n"
                           "    def log_message(self, *a): pass\n"
                           "s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), G)\n"
                           "c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER); c.load_cert_chain(sys.argv[1], sys.argv[2])\n"
                           "s.socket = c.wrap_socket(s.socket, server_side=True)\n"
                           "print(s.server_address[1], flush=True)\n"
                           "s.serve_forever()\n";
  // The site runs until the end of the test; its first line is its port.
  struct TSite {
    // The negative defaults mean "nothing to release". The destructor also runs when an ASSERT
    // leaves the test early, so the python process is stopped and reaped and the pipe closed on
    // those paths too.
    pid_t Pid = -1;
    int Sortie = -1;
    ~TSite() {
      if (Pid > 0) {
        ::kill(Pid, SIGTERM);
        ::waitpid(Pid, nullptr, 0);
      }
      if (Sortie >= 0) ::close(Sortie);
    }
  } serveurHttps;
  // tube[0] is the end read here, tube[1] the end that becomes the child's standard output.
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  // argv points into these strings, so they must stay alive and unmodified until the spawn call
  // has returned.
  std::vector<std::string> mots{"python3", script, certificat, cle};
  std::vector<char*> argv;
  for (std::string& m : mots) argv.push_back(m.data());
  // The spawn call finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  // posix_spawnp returns the error number itself, with 0 for success, and searches PATH for
  // python3.
  const int lance = posix_spawnp(&serveurHttps.Pid, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(tube[1]);
  // The write end has just been closed on this side. If the script dies before printing, the read
  // then meets the end of the pipe instead of blocking forever.
  serveurHttps.Sortie = tube[0];
  ASSERT_EQ(lance, 0) << "python3 is needed for the HTTPS site";
  std::string premiere;
  // Read byte by byte up to the newline, with a cap of 16 characters. No output leaves an empty
  // string, which atoi turns into 0, and the check on the port then stops the test.
  char c = 0;
  while (premiere.size() < 16 && ::read(serveurHttps.Sortie, &c, 1) == 1 && c != '\n') premiere += c;
  const int port = std::atoi(premiere.c_str());
  ASSERT_GT(port, 0) << "the HTTPS site did not start";
  FServeur.Definir("/trs.html", essai::TServeurHttpEssai::Reponse(200, "OK", "ok"));
  FSites.SiteEditeur = "127.0.0.1";
  FSites.SitesTest[0] = "127.0.0.1";
  FSites.SitesTest[1] = "localhost";
  FSites.PortHttps = static_cast<uint16_t>(port);
  // Not trusted: the HTTPS request fails on the certificate.
  TResultatAccesReelSite refuse;
  // Same flags as with a closed HTTPS port: a certificate that cannot be verified counts as a
  // failed HTTPS request, while HTTP to the other port still works.
  EXPECT_EQ(TesterAccesInternet(TSessionTestInternet{}, false, &FTraceur, false, &refuse, FSites),
            trDns | trHttp | trDnsSiteEditeur | trHttpSiteEditeur)
      << FTraces;
  EXPECT_FALSE(refuse.FResultatRequeteHttps.TexteException.empty());
  // Trusted through the machine's extra authorities.
  platform::TValeurReglage v;
  // The setting holds the path of a PEM file, not its contents. The self-signed certificate serves
  // as its own authority.
  v.Chaine = certificat;
  ASSERT_EQ(platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Machine, kCleProxyMachine,
                                                     kValeurFichierAutorites, v),
            platform::kReglageOk);
  TResultatAccesReelSite site;
  const uint8_t r = TesterAccesInternet(TSessionTestInternet{}, false, &FTraceur, true, &site, FSites);
  // The same site now yields the full set of flags, general and maker's, although the only change
  // since the refused attempt is the setting.
  EXPECT_EQ(r, trDns | trHttp | trHttps | trAcces | trDnsSiteEditeur | trHttpSiteEditeur | trHttpsSiteEditeur |
                   trAccesSiteEditeur)
      << FTraces;
  EXPECT_TRUE(site.SiteAccessible());
  EXPECT_EQ(site.GetDetails(), "Test protocole http : Ok\r\nTest protocole https : Ok");
  EXPECT_EQ(Compter("/"), 0u);  // access found: no reference site tried
}

// The .invalid domain is reserved and does not resolve, so these names fail at the DNS step on a
// normal resolver. The result is 0, since not even a DNS flag is earned.
TEST_F(AccesInternet, UnknownHostsGiveNothingAfterBothReferenceSites) {
  FSites.SiteEditeur = "kc-editeur.invalid";
  FSites.SitesTest[0] = "kc-test-1.invalid";
  FSites.SitesTest[1] = "";  // not set
  EXPECT_EQ(TesterSessionCourante(false, &FTraceur, FSites), 0) << FTraces;
  EXPECT_NE(FTraces.find("Échec de la résolution DNS de kc-editeur.invalid (0x"), std::string::npos) << FTraces;
  EXPECT_NE(FTraces.find("Échec de la résolution DNS de kc-test-1.invalid (0x"), std::string::npos) << FTraces;
  // The second reference site is an empty name, yet its attempt is still announced in the traces.
  EXPECT_NE(FTraces.find("Tentative d'accès au site de test n°2"), std::string::npos) << FTraces;
  // The session's title is framed by two rows of 47 asterisks, and the title line begins with a
  // space.
  EXPECT_NE(FTraces.find(std::string(47, '*') + "\n Test sur session courante\n" + std::string(47, '*')),
            std::string::npos)
      << FTraces;
  // Resolution failed first, so no request reached the loopback server.
  EXPECT_TRUE(FServeur.Requetes().empty());
}

// The server answers, but with 404: the DNS flags remain and the HTTP flags are withheld. The
// details show the code and its text instead of an exception.
TEST_F(AccesInternet, StatusOtherThan200IsAFailureShownWithItsCode) {
  FServeur.Definir("/trs.html", essai::TServeurHttpEssai::Reponse(404, "Not Found", "non"));
  FSites.SiteEditeur = "127.0.0.1";
  TResultatAccesReelSite site;
  EXPECT_EQ(TesterAccesInternet(TSessionTestInternet{}, false, &FTraceur, false, &site, FSites),
            trDns | trDnsSiteEditeur);
  const std::string details = site.GetDetails();
  EXPECT_EQ(details.substr(0, details.find("\r\n")), "Test protocole http : Code retour = 404 (Not Found)");
  EXPECT_NE(FTraces.find("Code http 404 (Not Found)"), std::string::npos) << FTraces;
  // Both accessible.
  TResultatAccesReelSite ok;
  // Filled by hand, without a network: status 200 on both protocols and no error text is what
  // makes a site accessible.
  ok.FResultatRequeteHttp = {"", "200", "OK"};
  ok.FResultatRequeteHttps = {"", "200", "OK"};
  EXPECT_TRUE(ok.SiteAccessible());
  EXPECT_EQ(ok.GetDetails(), "Test protocole http : Ok\r\nTest protocole https : Ok");
}

TEST_F(AccesInternet, CandidateProxyAndTheMachinesProxyCarryTheRequests) {
  // The maker's site is reached only through the proxy (the test server):
  // nothing listens on 127.0.0.2 at that port.
  const std::string url = "http://127.0.0.2:" + std::to_string(FServeur.Port()) + "/trs.html";
  // The whole URL is the key because a client that goes through an HTTP proxy puts the absolute
  // address in its request line, where a direct request carries just the path.
  FServeur.Definir(url, essai::TServeurHttpEssai::Reponse(200, "OK", "par le proxy"));
  FSites.SiteEditeur = "127.0.0.2";
  // Kind 3 carries a named proxy. Further down, kind 1 goes without a proxy and kind 0 follows the
  // system's settings.
  const TypeInfoProxyHttp proxy{3, "127.0.0.1:" + std::to_string(FServeur.Port()), ""};
  // Masked with trHttp because the other flags, HTTPS among them, are not the subject here.
  EXPECT_EQ(TesterParametresProxy(proxy, "Titre de l'essai", false, false, nullptr, &FTraceur, FSites) & trHttp,
            trHttp)
      << FTraces;
  EXPECT_NE(FTraces.find("Titre de l'essai\nTest avec proxy : " + proxy.ServeurProxy), std::string::npos) << FTraces;
  // The control case: with no proxy the same address cannot be reached, so the success above did
  // come through the proxy.
  EXPECT_EQ(TesterParametresProxy({1, "", ""}, "Sans", false, false, nullptr, nullptr, FSites) & trHttp, 0);
  // The system's settings: the machine's proxy.
  EXPECT_EQ(TesterParametresProxy({0, "", ""}, "Système", false, false, nullptr, nullptr, FSites) & trHttp, 0);
  // Kind 0 failed just before this write and succeeds after it, with the same arguments. The
  // machine's proxy is therefore read from the settings.
  ASSERT_TRUE(TSingletonSessionWinHttp::EcrireProxyMachine(proxy));
  EXPECT_EQ(TSingletonSessionWinHttp::ProxyMachine().ServeurProxy, proxy.ServeurProxy);
  EXPECT_EQ(TesterParametresProxy({0, "", ""}, "Système", false, false, nullptr, nullptr, FSites) & trHttp, trHttp);
  // The search tries the system's settings first (HTTPS never answers here:
  // nothing is found).
  TypeInfoProxyHttp trouve;
  // Emptied so that the headings found below come from the search and not from the earlier trials.
  FTraces.clear();
  EXPECT_FALSE(ChercherParametresProxy(trouve, false, false, &FTraceur, FSites));
  EXPECT_NE(FTraces.find("Tests avec les paramètres du système"), std::string::npos) << FTraces;
  EXPECT_NE(FTraces.find("Tests sans proxy http\nTest sans proxy"), std::string::npos) << FTraces;
  // Writing kind 0 takes the proxy off again, and the value read back confirms it.
  ASSERT_TRUE(TSingletonSessionWinHttp::EcrireProxyMachine({0, "", ""}));
  EXPECT_EQ(TSingletonSessionWinHttp::ProxyMachine().GenreConfig, 0u);
}

TEST(ParametresFirefox, PrefsGiveTheProxyText) {
  // One preference text with the proxy string and the exclusions expected from it. Spaces around a
  // host are trimmed, and a port of 0 is left out: "P" with 0 gives "http=P".
  struct Cas {
    std::string prefs;
    std::string proxy;  // "" for none
    std::string exclusions;
  } cas[] = {
      {"user_pref(\"network.proxy.http\", \"P\");\nuser_pref(\"network.proxy.http_port\", 3128);\n", "http=P:3128",
       ""},
      {"user_pref(\"network.proxy.http\", \" P \");\nuser_pref(\"network.proxy.http_port\", 3128);\n"
       "user_pref(\"network.proxy.ssl\", \"S\");\nuser_pref(\"network.proxy.ssl_port\", 443);\n"
       "user_pref(\"network.proxy.no_proxies_on\", \"localhost, .local\");\n",
       "http=P:3128;https=S:443", "localhost, .local"},
      {"user_pref(\"network.proxy.ssl_port\", 3128);\nuser_pref(\"network.proxy.ssl\", \"P\");\n"
       "user_pref(\"network.proxy.http\", \"P\");\nuser_pref(\"network.proxy.http_port\", 3128);\n",
       "P:3128", ""},
      {"user_pref(\"network.proxy.http\", \"P\");\nuser_pref(\"network.proxy.http_port\", 0);\n", "http=P", ""},
      {"user_pref(\"network.proxy.ssl\", \"S\");\n", "", ""},
      {"# user_pref(\"network.proxy.http\", \"P\");\n", "", ""},
      {"user_pref(\"network.proxy.http\", \"" + std::string(5000, 'x') + "\");\n", "", ""},  // cut line
      {"", "", ""},
  };
  // The third case names the same host and port for both protocols, with the lines in another
  // order, and gives the short form "P:3128". An SSL proxy alone, a commented line and an overlong
  // line give no proxy.
  for (const Cas& c : cas) {
    auto p = LireParametresProxyFirefox(c.prefs).InfoProxy();
    // An empty expectation means that no proxy information is returned at all, so there is nothing
    // further to compare.
    if (c.proxy.empty()) {
      EXPECT_FALSE(p.has_value()) << c.prefs;
      continue;
    }
    ASSERT_TRUE(p.has_value()) << c.prefs;
    EXPECT_EQ(p->GenreConfig, 3u);
    EXPECT_EQ(p->ServeurProxy, c.proxy) << c.prefs;
    EXPECT_EQ(p->PasDeProxyPour, c.exclusions) << c.prefs;
  }
  // The line ends in \r\n, and neither character may remain in the script's address.
  EXPECT_EQ(LireParametresProxyFirefox("user_pref(\"network.proxy.autoconfig_url\", \"http://w/p.pac\");\r\n").UrlScript,
            "http://w/p.pac");
}

// The profiles are created in the order b, a but expected as a, b, so the result is sorted. The
// profiles.ini file beside them is not taken for a profile.
TEST(ParametresFirefox, ProfilesAreFoundUnderHome) {
  const std::string home = essai::DossierEssais() + "home_firefox";
  std::filesystem::create_directories(home + "/.mozilla/firefox/b.default");
  std::filesystem::create_directories(home + "/.mozilla/firefox/a.autre");
  std::ofstream(home + "/.mozilla/firefox/b.default/prefs.js") << "\n";
  std::ofstream(home + "/.mozilla/firefox/a.autre/prefs.js") << "\n";
  std::ofstream(home + "/.mozilla/firefox/profiles.ini") << "\n";
  // Set once the tree exists and held until the end of the test, since the search starts from
  // HOME.
  essai::TGardeEnv garde("HOME", home);
  const std::vector<std::string> attendu{home + "/.mozilla/firefox/a.autre/prefs.js",
                                         home + "/.mozilla/firefox/b.default/prefs.js"};
  EXPECT_EQ(FichiersPrefsFirefox(), attendu);
}

}  // namespace essai_tools_acces_internet
