// The HTTP server on loopback, driven by curl, python3 and xmllint.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <map>
#include <thread>

#include "EssaisHttp.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "core/object/ObjetInterfacable.h"
#include "core/settings/LiaisonsCertificats.h"
#include "core/settings/Registre.h"
#include "platform/Descripteur.h"
#include "platform/PartageLectures.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_serveur_http_echanges {

using namespace kc;
using namespace kc::essai;

namespace {

using Serveur = TPossede<TServeurEssai>;

Serveur NouveauServeur(std::string prefixe = "http://127.0.0.1:0/kc/") {
  return Serveur(Nouveau<TServeurEssai>(std::move(prefixe)));
}

// A TCP connection to the port on loopback; closed when refused.
platform::TDescripteur ConnecterBouclage(uint16_t port) {
  platform::TDescripteur d(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (::connect(d.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) d.Fermer();
  return d;
}

// A GET sent on a connection of its own, kept open: closing the descriptor
// is the client giving up.
platform::TDescripteur EnvoyerGet(uint16_t port, const std::string& chemin) {
  platform::TDescripteur d = ConnecterBouclage(port);
  EXPECT_TRUE(d) << "connexion refusée";
  const std::string requete = "GET " + chemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  EXPECT_EQ(::send(d.Get(), requete.data(), requete.size(), 0), static_cast<ssize_t>(requete.size()));
  return d;
}

}  // namespace

TEST(ServeurHttp, PrefixAndItsPath) {
  Serveur s = NouveauServeur("http://+:8080/KcSvcW/");
  EXPECT_EQ(s->CheminPrefixe(), "/KcSvcW/");
  std::string chemin = "/kcsvcw/wsdl";
  EXPECT_TRUE(s->RetirerPrefixe(chemin));
  EXPECT_EQ(chemin, "wsdl");
  chemin = "/autre/wsdl";
  EXPECT_FALSE(s->RetirerPrefixe(chemin));
  EXPECT_EQ(chemin, "/autre/wsdl");
  chemin = "/kcsvc";
  EXPECT_FALSE(s->RetirerPrefixe(chemin));

  s->SetUrl("https://h\xC3\xB4te:443/\xC3\x89t\xC3\xA9/");  // case of accented letters ignored too
  chemin = "/\xC3\xA9T\xC3\x89/x";
  EXPECT_TRUE(s->RetirerPrefixe(chemin));
  EXPECT_EQ(chemin, "x");
  s->SetUrl("http://+:80");
  EXPECT_EQ(s->CheminPrefixe(), "/");

  for (const char* mauvais : {"ftp://h/", "http:///x/", "http://h:99999/", "http://h:x/", "h:80/"})
    EXPECT_THROW(s->SetUrl(mauvais), Exception) << mauvais;
}

TEST(ServeurHttp, ExchangeHeadersAndEncodings) {
  TPossede<TEchangeServeurHttp> e(Nouveau<TEchangeServeurHttp>());
  e->RequeteRecue.Entetes = {{"accept", "text/html, application/xhtml+xml"},
                             {"X-Nom", "\xE9t\xE9"},  // Windows-1252
                             {"Accept", "*/*"},
                             {"authorization", "Basic x"},
                             {"x-nom", "second"}};
  EXPECT_EQ(e->EnteteConnu(TypeEnteteRequeteHttp::Accept), "text/html, application/xhtml+xml, */*");
  EXPECT_EQ(e->EnteteConnu(TypeEnteteRequeteHttp::Authorization), "Basic x");
  EXPECT_EQ(e->EnteteConnu(TypeEnteteRequeteHttp::ContentLength), "");
  EXPECT_EQ(e->EnteteInconnu("X-NOM"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(e->EnteteInconnu("Accept"), "");  // a known header is not an unknown one
  EXPECT_TRUE(e->AccepteXhtml());
  e->RequeteRecue.Entetes = {{"Accept", "APPLICATION/XHTML+XML"}};
  EXPECT_FALSE(e->AccepteXhtml());

  e->SetStatut(301, "D\xC3\xA9plac\xC3\xA9");
  e->SetAutreEnteteReponse(erhContentDisposition, "attachment");
  e->SetEnteteReponse(TypeEnteteReponseHttp::Location, "http://h/\xC3\xA9");
  e->SetCorpsReponse("abc", "text/plain");
  e->PreparerReponse();
  EXPECT_EQ(e->ReponseAEnvoyer.Raison, "Deplace");  // US-ASCII, best fit
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(e->ReponseAEnvoyer.Entetes, (std::vector<P>{{"Content-Length", "3"},
                                                        {"Content-Type", "text/plain"},
                                                        {"Location", "http://h/e"},
                                                        {"Content-Disposition", "attachment"}}));
}

TEST(ServeurHttp, InternalErrorPage) {
  TPossede<TEchangeServeurHttp> e(Nouveau<TEchangeServeurHttp>());
  e->RepondreErreurInterne("a<b&c");
  EXPECT_EQ(e->Statut(), 500);
  EXPECT_EQ(e->ReponseAEnvoyer.Raison, "Internal Server Error");
  EXPECT_EQ(e->EnteteReponse(TypeEnteteReponseHttp::ContentType), "text/html; charset=utf-8");
  EXPECT_EQ(
      e->CorpsReponse(),
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\r\n"
      "<title>Internal Server Error</title>\r\n</head>\r\n<body>\r\n<p>a&lt;b&amp;c</p>\r\n</body>\r\n</html>\r\n");
}

TEST(ServeurHttp, LargeHeadersAnsweredAndServerHeader) {
  Serveur s = NouveauServeur();
  ASSERT_NE(s->Demarrer(), 0);
  std::string vu;
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    vu = e.EnteteInconnu("X-Grand");
    e.SetStatut(200, "OK");
    e.SetCorpsReponse(e.Requete().Chemin, "text/plain");
  };
  int code = 0;
  const std::string sortie =
      Curl({"-D", "-", "-H", "X-Grand: " + std::string(20000, 'g'), s->Url("%C3%A9t%C3%A9")}, code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(vu, std::string(20000, 'g'));
  EXPECT_NE(sortie.find("HTTP/1.1 200 OK\r\n"), std::string::npos) << sortie;
  EXPECT_NE(sortie.find("Server: 12.0.2.0\r\n"), std::string::npos) << sortie;
  EXPECT_NE(sortie.find("\r\n\r\n/kc/\xC3\xA9t\xC3\xA9"), std::string::npos) << sortie;
}

TEST(ServeurHttp, HeaderAndBodyCaps) {
  Serveur s = NouveauServeur();
  s->SetTailleMaxEntetes(8 * 1024);
  s->SetTailleMaxCorps(1000, "Trop grand pour ce service.");
  ASSERT_NE(s->Demarrer(), 0);
  int appels = 0;
  s->SurEntetes = [&](TEchangeServeurHttp&) { ++appels; };
  int code = 0;
  std::string sortie =
      Curl({"-D", "-", "-o", "/dev/null", "-H", "X-Grand: " + std::string(10000, 'g'), s->Url()}, code);
  EXPECT_NE(sortie.find("HTTP/1.1 431 "), std::string::npos) << sortie;
  EXPECT_NE(sortie.find("Connection: close"), std::string::npos) << sortie;
  EXPECT_EQ(appels, 0);  // never handed over

  const std::string gros = EcrireFichier("gros.bin", std::string(5000, 'x'));
  for (bool enMorceaux : {false, true}) {
    SCOPED_TRACE(enMorceaux);
    std::vector<std::string> args = {"-D", "-", "--data-binary", "@" + gros, "-H", "Expect:"};
    if (enMorceaux) args.insert(args.end(), {"-H", "Transfer-Encoding: chunked"});
    args.push_back(s->Url());
    sortie = Curl(args, code);
    EXPECT_NE(sortie.find("HTTP/1.1 413 "), std::string::npos) << sortie;
    EXPECT_NE(sortie.find("Trop grand pour ce service.\r\n"), std::string::npos) << sortie;
    EXPECT_NE(sortie.find("Connection: close"), std::string::npos) << sortie;
  }
  EXPECT_EQ(appels, 2);  // the headers stage saw each
  EXPECT_TRUE(TournerBoucle([&] { return s->Liberes == s->Crees; }, 5s));

  // A body within the bound is read whole.
  std::string recu;
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    recu = e.CorpsRequete();
    e.SetStatut(200, "OK");
  };
  Curl({"--data-binary", "@" + EcrireFichier("petit.bin", std::string(1000, 'y')), s->Url()}, code);
  EXPECT_EQ(recu, std::string(1000, 'y'));
}

TEST(ServeurHttp, HeadersStageAnswersWithoutReadingTheBody) {
  Serveur s = NouveauServeur();
  ASSERT_NE(s->Demarrer(), 0);
  int requetes = 0;
  bool fermer = true;
  s->SurEntetes = [&](TEchangeServeurHttp& e) {
    e.SetStatut(401, "Unauthorized");
    e.SetEnteteReponse(TypeEnteteReponseHttp::WwwAuthenticate, "Basic realm=\"KcSvcW\"");
    e.SetFermerApresReponse(fermer);
  };
  s->SurRequete = [&](TEchangeServeurHttp&) { ++requetes; };
  const std::string requete = "POST /kc/x HTTP/1.1\r\nHost: h\r\nContent-Length: 10000000\r\n\r\n";
  std::string recu = ClientBrut(s->PortEcoute(), requete);
  EXPECT_EQ(recu.rfind("HTTP/1.1 401 Unauthorized\r\n", 0), 0u) << recu;
  EXPECT_NE(recu.find("WWW-Authenticate: Basic realm=\"KcSvcW\"\r\n"), std::string::npos);
  EXPECT_EQ(recu.substr(recu.size() - 5), "<EOF>") << recu;  // closed, as flagged
  EXPECT_EQ(requetes, 0);

  // Not flagged, with no body: the connection stays open for the next request.
  fermer = false;
  recu = ClientBrut(s->PortEcoute(),
                    "POST /kc/x HTTP/1.1\r\nContent-Length: 0\r\n\r\nGET /kc/y HTTP/1.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(recu.rfind("HTTP/1.1 401 ", 0), 0u) << recu;
  EXPECT_NE(recu.find("HTTP/1.1 401 ", 10), std::string::npos) << recu;  // the second, on the same connection
  EXPECT_EQ(recu.substr(recu.size() - 5), "<EOF>") << recu;
}

TEST(ServeurHttp, ContinueOnlyWhenTheBodyIsRead) {
  Serveur s = NouveauServeur();
  ASSERT_NE(s->Demarrer(), 0);
  bool refuser = true;
  std::string corps;
  s->SurEntetes = [&](TEchangeServeurHttp& e) {
    if (refuser) e.SetStatut(403, "Forbidden");
  };
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    corps = e.CorpsRequete();
    e.SetStatut(200, "OK");
  };
  const std::string requete =
      "POST /kc/ HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
  std::string recu = ClientBrut(s->PortEcoute(), requete, "continue");
  EXPECT_EQ(recu.rfind("HTTP/1.1 403 Forbidden\r\n", 0), 0u) << recu;
  EXPECT_EQ(corps, "");
  refuser = false;
  recu = ClientBrut(s->PortEcoute(), requete, "continue");
  EXPECT_EQ(recu.rfind("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n", 0), 0u) << recu;
  EXPECT_EQ(corps, "hello");
}

// A small POST is handed over once: a single poll of the main loop answers
// it, its body there already at the headers stage. A body above the
// listener's bound, a chunked one and one whose client waits for "100
// Continue" come back for a second hand-over after the first poll.
TEST(ServeurHttp, SmallPostIsHandedOverOnce) {
  Serveur s = NouveauServeur();
  ASSERT_NE(s->Demarrer(), 0);
  std::vector<std::string> vus;
  s->SurEntetes = [&](TEchangeServeurHttp& e) {
    vus.push_back("entetes [" + std::to_string(e.CorpsRequete().size()) + "]");
  };
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    vus.push_back("requete [" + std::to_string(e.CorpsRequete().size()) + "]");
    e.SetStatut(200, "OK");
    e.SetCorpsReponse("ok", "text/plain");
  };
  struct Cas {
    const char* nom;
    size_t taille;
    std::vector<std::string> entetes;
    bool uneRemise;
  } cas[] = {
      {"small", 5, {"-H", "Expect:"}, true},
      {"64 KiB", 64 * 1024, {"-H", "Expect:"}, true},
      {"above 64 KiB", 64 * 1024 + 1, {"-H", "Expect:"}, false},
      {"chunked", 5, {"-H", "Expect:", "-H", "Transfer-Encoding: chunked"}, false},
      {"expect", 5, {"-H", "Expect: 100-continue"}, false},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    vus.clear();
    std::vector<std::string> args = {"curl", "-sS", "--max-time", "20", "-w", " %{http_code}", "--data-binary",
                                     "@" + EcrireFichier("corps.bin", std::string(k.taille, 'c'))};
    args.insert(args.end(), k.entetes.begin(), k.entetes.end());
    args.push_back(s->Url());
    TProcessus client(args);
    ASSERT_TRUE(client.Demarre());
    // The loop does not run: the first hand-over waits, then one poll.
    const auto attendreRemise = [&] {
      const auto fin = std::chrono::steady_clock::now() + 20s;
      while (s->RemisesEnAttente() == 0 && std::chrono::steady_clock::now() < fin) std::this_thread::sleep_for(5ms);
      return s->RemisesEnAttente() == 1;
    };
    ASSERT_TRUE(attendreRemise());
    TServicesApplication::Invoquer(dsiIdle);
    const std::string taille = std::to_string(k.taille);
    if (k.uneRemise) {
      // Answered without another poll.
      ASSERT_TRUE(client.Attendre(20s));
      EXPECT_EQ(s->RemisesEnAttente(), 0u);
      EXPECT_EQ(vus, (std::vector<std::string>{"entetes [" + taille + "]", "requete [" + taille + "]"}));
    } else {
      EXPECT_EQ(vus, (std::vector<std::string>{"entetes [0]"}));
      ASSERT_TRUE(attendreRemise());
      ASSERT_TRUE(client.AttendreEnTournant());
      EXPECT_EQ(vus, (std::vector<std::string>{"entetes [0]", "requete [" + taille + "]"}));
    }
    EXPECT_EQ(client.Sortie(), "ok 200");
  }
}

// A small POST refused at the headers stage is answered at once, its body
// (read already) dropped, and the connection closes as when the body was
// left unread: what follows is not read. One whose body the handler ignores
// reaches the request stage without it, and the connection goes on.
TEST(ServeurHttp, SmallPostRefusedOrIgnoredAtTheHeadersStage) {
  Serveur s = NouveauServeur();
  ASSERT_NE(s->Demarrer(), 0);
  bool refuser = true;
  std::vector<std::string> requetes;
  s->SurEntetes = [&](TEchangeServeurHttp& e) {
    if (!refuser) return e.SetIgnorerCorps(true);
    e.SetStatut(401, "Unauthorized");
    e.SetFermerApresReponse(false);
  };
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    requetes.push_back(e.Requete().Methode + " [" + e.CorpsRequete() + "]");
    e.SetStatut(200, "OK");
    e.SetCorpsReponse("ok", "text/plain");
  };
  const std::string requete =
      "POST /kc/x HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhelloGET /kc/y HTTP/1.1\r\nConnection: close\r\n\r\n";
  std::string recu = ClientBrut(s->PortEcoute(), requete);
  EXPECT_EQ(recu.rfind("HTTP/1.1 401 Unauthorized\r\n", 0), 0u) << recu;
  EXPECT_NE(recu.find("Connection: close\r\n"), std::string::npos) << recu;
  EXPECT_EQ(recu.find("HTTP/1.1 ", 10), std::string::npos) << recu;  // one answer
  EXPECT_EQ(recu.substr(recu.size() - 5), "<EOF>") << recu;
  EXPECT_TRUE(requetes.empty());

  refuser = false;
  recu = ClientBrut(s->PortEcoute(), requete);
  EXPECT_EQ(recu.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << recu;
  EXPECT_NE(recu.find("HTTP/1.1 200 OK\r\n", 10), std::string::npos) << recu;  // the GET, on the same connection
  EXPECT_EQ(recu.substr(recu.size() - 5), "<EOF>") << recu;
  EXPECT_EQ(requetes, (std::vector<std::string>{"POST []", "GET []"}));
  EXPECT_TRUE(TournerBoucle([&] { return s->Liberes == s->Crees; }, 5s));
}

TEST(ServeurHttp, EmptyBodyReachesBothStagesAndKeepAliveSharesTheConnection) {
  Serveur s = NouveauServeur();
  ASSERT_NE(s->Demarrer(), 0);
  std::vector<std::string> etapes;
  std::vector<uint64_t> connexions;
  s->SurEntetes = [&](TEchangeServeurHttp& e) { etapes.push_back("entetes " + e.Requete().Methode); };
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    etapes.push_back("requete " + e.Requete().Methode + " [" + e.CorpsRequete() + "]");
    connexions.push_back(e.Requete().IdConnexion);
    e.SetStatut(200, "OK");
    e.SetCorpsReponse("ok", "text/plain");
  };
  int code = 0;
  Curl({"-o", "/dev/null", "-d", "", s->Url("a")}, code);
  EXPECT_EQ(etapes, (std::vector<std::string>{"entetes POST", "requete POST []"}));

  etapes.clear();
  connexions.clear();
  const std::string sortie =
      Curl({"-o", "/dev/null", "-o", "/dev/null", "-w", "%{num_connects};", s->Url("a"), s->Url("b")}, code);
  EXPECT_EQ(sortie, "1;0;");
  ASSERT_EQ(connexions.size(), 2u);
  EXPECT_EQ(connexions[0], connexions[1]);
  EXPECT_EQ(etapes.size(), 4u);
}

TEST(ServeurHttp, HandlerExceptionGivesTheXhtmlPage) {
  Serveur s = NouveauServeur();
  ASSERT_NE(s->Demarrer(), 0);
  s->SurRequete = [&](TEchangeServeurHttp&) { throw Exception("a<b&c"); };
  const std::string corps = DossierEssais() + "erreur.xhtml";
  int code = 0;
  const std::string entetes = Curl({"-D", "-", "-o", corps, s->Url()}, code);
  EXPECT_EQ(entetes.rfind("HTTP/1.1 500 Internal Server Error\r\n", 0), 0u) << entetes;
  EXPECT_NE(entetes.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos) << entetes;
  std::ifstream f(corps);
  const std::string page((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(page.find("<p>a&lt;b&amp;c</p>"), std::string::npos) << page;
  Executer({"xmllint", "--noout", "--nonet", corps}, code, false);
  EXPECT_EQ(code, 0);
}

// A handler waiting for the data server's reply (a change) runs the loop: the
// requests that come meanwhile are handled by an inner pass. A read is
// answered at once; a change that would send while the first one waits is
// put off before anything leaves, and runs again once the wait is over, in
// its order of arrival; one whose client has gone meanwhile never runs.
TEST(ServeurHttp, ReadsAnsweredWhileAChangeWaitsOtherChangesPutOffInOrder) {
  Serveur s = NouveauServeur();
  const uint16_t port = s->Demarrer();
  ASSERT_NE(port, 0);
  std::vector<std::string> trace;
  std::map<std::string, int> essais;
  std::unique_ptr<TProcessus> lecture, change2, change3;
  platform::TDescripteur parti;
  // Starts a client and handles messages until its request was tried once.
  auto lancer = [&](const std::string& chemin) {
    auto p = std::make_unique<TProcessus>(
        std::vector<std::string>{"curl", "-sS", "--max-time", "20", "-w", " %{http_code}", s->Url(chemin)});
    EXPECT_TRUE(p->Demarre());
    EXPECT_TRUE(TournerBoucle([&] { return essais["/kc/" + chemin] == 1; }, 20s)) << chemin;
    return p;
  };
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    const std::string chemin = e.Requete().Chemin;
    if (chemin == "/kc/lire") {
      trace.push_back("lire");
      e.SetStatut(200, "OK");
      e.SetCorpsReponse("lu", "text/plain");
      return;
    }
    // A change: the send is put off here when another one waits.
    ++essais[chemin];
    TSuiviEnvois::DiffererSiAttente();
    trace.push_back("debut " + chemin);
    {
      const TSuiviEnvois::TAttente attente;
      if (chemin == "/kc/change1") {
        // While it waits: a read, two changes, and a change whose client
        // leaves before the end of the wait.
        lecture = std::make_unique<TProcessus>(
            std::vector<std::string>{"curl", "-sS", "--max-time", "20", "-w", " %{http_code}", s->Url("lire")});
        EXPECT_TRUE(lecture->Demarre());
        EXPECT_TRUE(TournerBoucle([&] { return lecture->Termine(); }, 20s)) << "lecture non répondue";
        change2 = lancer("change2");
        change3 = lancer("change3");
        parti = EnvoyerGet(port, "/kc/change4");
        EXPECT_TRUE(TournerBoucle([&] { return essais["/kc/change4"] == 1; }, 20s));
        parti = platform::TDescripteur();  // the client gives up
        // The listener sees the connection close on its own thread.
        TournerBoucle([] { return false; }, 500ms);
        EXPECT_EQ(s->RequetesDifferees(), 3u);
        // The read was answered while this change still waits.
        EXPECT_EQ(lecture->Sortie(), "lu 200");
      }
    }
    trace.push_back("fin " + chemin);
    e.SetStatut(200, "OK");
    e.SetCorpsReponse("fait " + chemin, "text/plain");
  };
  TProcessus change1({"curl", "-sS", "--max-time", "20", "-w", " %{http_code}", s->Url("change1")});
  ASSERT_TRUE(change1.Demarre());
  ASSERT_TRUE(change1.AttendreEnTournant());
  ASSERT_TRUE(lecture);
  ASSERT_TRUE(change2 && change2->AttendreEnTournant());
  ASSERT_TRUE(change3 && change3->AttendreEnTournant());
  EXPECT_EQ(change1.Sortie(), "fait /kc/change1 200");
  EXPECT_EQ(change2->Sortie(), "fait /kc/change2 200");
  EXPECT_EQ(change3->Sortie(), "fait /kc/change3 200");
  TournerBoucle([&] { return s->RequetesDifferees() == 0; }, 5s);
  EXPECT_EQ(s->RequetesDifferees(), 0u);
  EXPECT_EQ(trace, (std::vector<std::string>{"debut /kc/change1", "lire", "fin /kc/change1", "debut /kc/change2",
                                             "fin /kc/change2", "debut /kc/change3", "fin /kc/change3"}));
  EXPECT_EQ(essais, (std::map<std::string, int>{
                        {"/kc/change1", 1}, {"/kc/change2", 2}, {"/kc/change3", 2}, {"/kc/change4", 1}}));
  // The exchange of the client that left was freed, never answered.
  s->SetActif(false);
  EXPECT_EQ(s->Crees.load(), s->Liberes.load());
}

// The stop while requests are put off: each is refused with 503, none runs.
TEST(ServeurHttp, StoppingRefusesPutOffRequests) {
  Serveur s = NouveauServeur();
  ASSERT_NE(s->Demarrer(), 0);
  int essais = 0;
  std::unique_ptr<TProcessus> change2;
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    ++essais;
    TSuiviEnvois::DiffererSiAttente();
    const TSuiviEnvois::TAttente attente;
    if (e.Requete().Chemin == "/kc/change1") {
      change2 = std::make_unique<TProcessus>(
          std::vector<std::string>{"curl", "-sS", "--max-time", "20", "-w", " %{http_code}", s->Url("change2")});
      EXPECT_TRUE(change2->Demarre());
      EXPECT_TRUE(TournerBoucle([&] { return s->RequetesDifferees() == 1; }, 20s));
      // The program stops while the first change waits.
      s->SetActif(false);
    }
    e.SetStatut(200, "OK");
  };
  TProcessus change1({"curl", "-sS", "--max-time", "20", "-o", "/dev/null", s->Url("change1")});
  ASSERT_TRUE(change1.Demarre());
  ASSERT_TRUE(TournerBoucle([&] { return change2 && change2->Termine(); }, 20s));
  EXPECT_EQ(change2->Sortie(), "Le service web s'arrête : la requête n'a pas été traitée.\r\n 503");
  EXPECT_EQ(essais, 2);
  EXPECT_EQ(s->RequetesDifferees(), 0u);
  ASSERT_TRUE(change1.AttendreEnTournant());
}

namespace {

struct TObservateur {
  std::vector<std::string> Messages;
  int Activations = 0;
  void SurException(const std::string& m) { Messages.push_back(m); }
  void SurActivation() { ++Activations; }
};

}  // namespace

TEST(ServeurHttp, PortInUseFiresTheFailureEvent) {
  platform::TDescripteur occupe(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(occupe.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(occupe.Get(), 1), 0);
  socklen_t l = sizeof a;
  ASSERT_EQ(::getsockname(occupe.Get(), reinterpret_cast<sockaddr*>(&a), &l), 0);
  const std::string prefixe = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/kc/";

  Serveur s = NouveauServeur(prefixe);
  TObservateur o;
  s->GetSurException()->Ajouter(TypeProcSurExceptionServeurHttp(&o, &TObservateur::SurException));
  s->GetSurActivation()->Ajouter(TypeProcSurActivationServeurHttp(&o, &TObservateur::SurActivation));
  s->Demarrer();
  ASSERT_EQ(o.Messages.size(), 1u);
  EXPECT_EQ(o.Messages[0],
            "Arrêt du serveur HTTP (0x00000062) : Address already in use.\r\n"
            "Les raisons possibles sont :\r\n- Le préfixe d'URL " +
                prefixe +
                " n'est pas réservé ou vous n'avez pas les droits nécessaires\r\n"
                "- Une autre application écoute actuellement sur la même adresse");
  EXPECT_EQ(s->Echecs, o.Messages);
  EXPECT_EQ(o.Activations, 0);
  EXPECT_FALSE(s->EstActif());
}

TEST(ServeurHttp, BaseFailureHandlerRaisesToTheLoop) {
  TPossede<TServeurHttp> s(Nouveau<TServeurHttp>("http://192.0.2.1:0/kc/", false));
  s->SetActif(true);
  // The idle handlers are called here, never from the loop's own idle
  // step: the failure must reach this catch, whenever the listener records it.
  bool leve = false;
  const auto fin = std::chrono::steady_clock::now() + 10s;
  while (!leve && std::chrono::steady_clock::now() < fin) {
    try {
      TServicesApplication::Invoquer(dsiIdle);
    } catch (const EExceptionServeurHttp& e) {
      leve = true;
      EXPECT_EQ(e.Message().rfind("Arrêt du serveur HTTP (0x", 0), 0u) << e.Message();
    }
    if (!leve) std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(leve);
  EXPECT_FALSE(s->EstActif());
}

// Requests still queued for the main thread when the server stops (the
// program ending) are refused with 503 and a sentence, never left without an
// answer; none of them is handled.
TEST(ServeurHttp, StoppingRefusesQueuedHandOvers) {
  Serveur s = NouveauServeur();
  ASSERT_NE(s->Demarrer(), 0);
  int traitees = 0;
  s->SurRequete = [&](TEchangeServeurHttp&) { ++traitees; };
  const std::string url = s->Url();
  TProcessus un({"curl", "-sS", "--max-time", "20", "-w", " %{http_code}", url});
  TProcessus deux({"curl", "-sS", "--max-time", "20", "-w", " %{http_code}", url});
  ASSERT_TRUE(un.Demarre());
  ASSERT_TRUE(deux.Demarre());
  // The loop does not run: the hand-overs stay queued.
  const auto fin = std::chrono::steady_clock::now() + 20s;
  while (s->RemisesEnAttente() < 2 && std::chrono::steady_clock::now() < fin) std::this_thread::sleep_for(5ms);
  ASSERT_EQ(s->RemisesEnAttente(), 2u);
  s->SetActif(false);
  EXPECT_EQ(s->Crees, 2);
  EXPECT_EQ(s->Liberes, 2);
  ASSERT_TRUE(un.Attendre());
  ASSERT_TRUE(deux.Attendre());
  const std::string refus = "Le service web s'arrête : la requête n'a pas été traitée.\r\n 503";
  EXPECT_EQ(un.Sortie(), refus);
  EXPECT_EQ(deux.Sortie(), refus);
  EXPECT_EQ(traitees, 0);
  s->SurRequete = nullptr;
  // Started again, it answers.
  ASSERT_NE(s->Demarrer(), 0);
  int code = 0;
  EXPECT_EQ(Curl({s->Url()}, code), "ok");
}

// One request of a batch raises something that is no Exception of ours, at
// either stage: it alone gets the 500 page, the requests queued before and
// after it in the same poll are answered.
TEST(ServeurHttp, ARequestThatRaisesLeavesTheOthersOfItsBatchAnswered) {
  struct Cas {
    const char* nom;
    bool entetes;  // raised by the headers stage, else by the request stage
    std::function<void()> lever;
    const char* message;
  };
  const Cas cas[] = {
      {"bad_alloc, en-têtes", true, [] { throw std::bad_alloc(); }, "std::bad_alloc"},
      {"bad_alloc, requête", false, [] { throw std::bad_alloc(); }, "std::bad_alloc"},
      {"runtime_error, requête", false, [] { throw std::runtime_error("r<e"); }, "r&lt;e"},
      {"entier, en-têtes", true, [] { throw 7; }, "Exception inconnue"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Serveur s = NouveauServeur();
    ASSERT_NE(s->Demarrer(), 0);
    auto jeter = [&](TEchangeServeurHttp& e) {
      if (e.Requete().Chemin == "/kc/jette") c.lever();
    };
    if (c.entetes) s->SurEntetes = jeter;
    s->SurRequete = [&](TEchangeServeurHttp& e) {
      if (!c.entetes) jeter(e);
      e.SetStatut(200, "OK");
      e.SetCorpsReponse("ok " + e.Requete().Chemin, "text/plain; charset=utf-8");
    };
    // Three requests queued in this order while the loop does not run: one
    // poll takes them together.
    std::vector<std::unique_ptr<TProcessus>> clients;
    for (const char* chemin : {"avant", "jette", "apres"}) {
      clients.push_back(std::make_unique<TProcessus>(std::vector<std::string>{
          "curl", "-sS", "--max-time", "20", "-w", " %{http_code}", s->Url(chemin)}));
      ASSERT_TRUE(clients.back()->Demarre());
      const auto fin = std::chrono::steady_clock::now() + 20s;
      while (s->RemisesEnAttente() < clients.size() && std::chrono::steady_clock::now() < fin)
        std::this_thread::sleep_for(5ms);
      ASSERT_EQ(s->RemisesEnAttente(), clients.size());
    }
    for (auto& client : clients) ASSERT_TRUE(client->AttendreEnTournant());
    EXPECT_EQ(clients[0]->Sortie(), "ok /kc/avant 200");
    EXPECT_EQ(clients[2]->Sortie(), "ok /kc/apres 200");
    const std::string jete = clients[1]->Sortie();
    EXPECT_TRUE(jete.ends_with(" 500")) << jete;
    EXPECT_NE(jete.find(std::string("<p>") + c.message + "</p>"), std::string::npos) << jete;
    // Every exchange made was freed (none left behind by the one that raised).
    s->SetActif(false);
    EXPECT_EQ(s->Crees, 3);
    EXPECT_EQ(s->Liberes, 3);
  }
}

TEST(ServeurHttp, Https) {
  const std::string dossier = DossierEssais() + "https/";
  std::filesystem::create_directories(dossier + "reglages");
  TGardeEnv machine("KC_REGLAGES_MACHINE", dossier + "reglages");
  const std::string certificat = dossier + "cert.pem", cle = dossier + "cle.pem";
  int code = 0;
  Executer({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", cle, "-out", certificat, "-days",
            "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
           code, false);
  ASSERT_EQ(code, 0);

  // Without the settings the start fails and says which value is missing.
  {
    Serveur s = NouveauServeur("https://127.0.0.1:0/kc/");
    s->Demarrer();
    ASSERT_EQ(s->Echecs.size(), 1u);
    EXPECT_NE(s->Echecs[0].find("\"CertificatHttps\""), std::string::npos) << s->Echecs[0];
  }
  core::TRegistre r;
  r.Racine = "Software\\Norvel\\Kaleidochrone\\Service web";
  ASSERT_TRUE(r.EcrireChaineHKLM("CertificatHttps", certificat));
  ASSERT_TRUE(r.EcrireChaineHKLM("CleHttps", dossier + "absente.pem"));
  {
    Serveur s = NouveauServeur("https://127.0.0.1:0/kc/");
    s->Demarrer();
    ASSERT_EQ(s->Echecs.size(), 1u);
    EXPECT_NE(s->Echecs[0].find("absente.pem"), std::string::npos) << s->Echecs[0];
    EXPECT_NE(s->Echecs[0].find("(0x00000002) : No such file or directory."), std::string::npos) << s->Echecs[0];
  }
  ASSERT_TRUE(r.EcrireChaineHKLM("CleHttps", cle));
  Serveur s = NouveauServeur("https://127.0.0.1:0/kc/");
  ASSERT_NE(s->Demarrer(), 0);
  ASSERT_TRUE(s->Echecs.empty()) << s->Echecs[0];
  bool https = false;
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    https = e.Requete().Https;
    e.SetStatut(200, "OK");
    e.SetCorpsReponse("chiffré", "text/plain; charset=utf-8");
  };
  const std::string url = "https://127.0.0.1:" + std::to_string(s->PortEcoute()) + "/kc/";
  EXPECT_EQ(Curl({"--cacert", certificat, url}, code), "chiffré");
  EXPECT_TRUE(https);
}

// The binding of the listen port written by the configuration tool gives
// the certificate; the web service's own certificate settings (here another
// certificate that the client does not trust) serve only without one.
TEST(ServeurHttp, HttpsTakesTheCertificateBoundToItsPort) {
  const std::string dossier = DossierEssais() + "https-liaisons/";
  std::filesystem::create_directories(dossier + "reglages");
  TGardeEnv machine("KC_REGLAGES_MACHINE", dossier + "reglages");
  int code = 0;
  for (const char* nom : {"bon", "autre"}) {
    Executer({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dossier + nom + "-cle.pem", "-out",
              dossier + nom + ".pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
             code, false);
    ASSERT_EQ(code, 0);
  }
  const TLiaisonCertificat bon{"", dossier + "bon.pem", dossier + "bon-cle.pem"};
  const TLiaisonCertificat autre{"", dossier + "autre.pem", dossier + "autre-cle.pem"};
  core::TRegistre r;
  r.Racine = "Software\\Norvel\\Kaleidochrone\\Service web";
  ASSERT_TRUE(r.EcrireChaineHKLM("CertificatHttps", autre.FichierCertificat));
  ASSERT_TRUE(r.EcrireChaineHKLM("CleHttps", autre.FichierCle));
  // A port free a moment ago: the binding names the port, so it cannot be 0.
  uint16_t port = 0;
  {
    platform::TDescripteur d(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof a;
    ASSERT_EQ(::bind(d.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::getsockname(d.Get(), reinterpret_cast<sockaddr*>(&a), &l), 0);
    port = ntohs(a.sin_port);
  }
  const std::string p = ":" + std::to_string(port);
  const std::string autrePort = ":" + std::to_string(port == 65535 ? 1 : port + 1);
  struct Cas {
    std::vector<std::pair<std::string, TLiaisonCertificat>> liaisons;
    bool bonCertificat;
  } cas[] = {
      {{{"0.0.0.0" + p, bon}}, true},
      {{{"[::]" + p, bon}}, true},
      {{{"127.0.0.1" + p, bon}, {"0.0.0.0" + p, autre}}, true},
      {{{"0.0.0.0" + autrePort, bon}}, false},
      {{}, false},
  };
  for (const Cas& c : cas) {
    for (const TLiaisonCertificat& l : ListerLiaisonsCertificats()) ASSERT_TRUE(SupprimerLiaisonCertificat(l.MasqueReseau));
    std::string trace;
    for (const auto& [masque, l] : c.liaisons) {
      TLiaisonCertificat liaison = l;
      liaison.MasqueReseau = masque;
      ASSERT_TRUE(CreerLiaisonCertificat(liaison));
      trace += masque + "=" + l.FichierCertificat + " ";
    }
    SCOPED_TRACE(trace);
    Serveur s = NouveauServeur("https://127.0.0.1" + p + "/kc/");
    ASSERT_NE(s->Demarrer(), 0);
    ASSERT_TRUE(s->Echecs.empty()) << s->Echecs[0];
    s->SurRequete = [&](TEchangeServeurHttp& e) {
      e.SetStatut(200, "OK");
      e.SetCorpsReponse("lié", "text/plain; charset=utf-8");
    };
    const std::string url = "https://127.0.0.1" + p + "/kc/";
    // Trusting only the certificate expected: served by the other, curl fails.
    EXPECT_EQ(Curl({"--cacert", (c.bonCertificat ? bon : autre).FichierCertificat, url}, code), "lié");
  }
}

// ---------------------------------------------------------------------------
// Request threads

namespace {

// A GET on loopback with "Connection: close", from the calling thread
// (blocking); answers the whole response.
std::string GetBloquant(uint16_t port, const std::string& chemin) {
  platform::TDescripteur s = ConnecterBouclage(port);
  if (!s) return "(connexion refusée)";
  timeval delai{10, 0};
  ::setsockopt(s.Get(), SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  const std::string requete = "GET " + chemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  if (::send(s.Get(), requete.data(), requete.size(), 0) != static_cast<ssize_t>(requete.size())) return "(envoi)";
  std::string r;
  char tampon[4096];
  for (ssize_t n; (n = ::recv(s.Get(), tampon, sizeof tampon, 0)) > 0;) r.append(tampon, static_cast<size_t>(n));
  return r;
}

std::string Corps(const std::string& reponse) {
  const size_t p = reponse.find("\r\n\r\n");
  return p == std::string::npos ? reponse : reponse.substr(p + 4);
}

}  // namespace

// With request threads, a read is answered while the main thread runs no
// message at all: it only gave up its data for a while.
TEST(ServeurHttp, RequestThreadsAnswerWithoutTheMainLoop) {
  Serveur s = NouveauServeur();
  s->SetFilsRequetes(2);
  const uint16_t port = s->Demarrer();
  ASSERT_NE(port, 0);
  const std::thread::id principal = std::this_thread::get_id();
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    e.SetStatut(200, "OK");
    e.SetCorpsReponse(std::this_thread::get_id() == principal ? "principal" : "fil", "text/plain");
  };
  std::string reponse;
  {
    const platform::TPartageLectures::TCession cession;
    ASSERT_FALSE(platform::TPartageLectures::DetenuIci());
    reponse = GetBloquant(port, "/kc/lire");
  }
  EXPECT_TRUE(platform::TPartageLectures::DetenuIci());
  EXPECT_EQ(Corps(reponse), "fil") << reponse;
  s->SetActif(false);
  EXPECT_FALSE(platform::TPartageLectures::Actif());
  EXPECT_EQ(s->Crees.load(), s->Liberes.load());
}

// A change met on a request thread is put off to the main thread and run
// there from the start, in order of arrival: change1 came first and holds its
// thread until change2 was put off on another; the main thread still runs
// change1 before change2. A read after them is answered on a thread.
TEST(ServeurHttp, ChangesPutOffByRequestThreadsRunOnTheMainThreadInOrder) {
  Serveur s = NouveauServeur();
  s->SetFilsRequetes(3);
  ASSERT_NE(s->Demarrer(), 0);
  const std::thread::id principal = std::this_thread::get_id();
  std::atomic<bool> debut1{false}, refus2{false};
  std::vector<std::string> trace;  // main thread only
  std::atomic<int> essaisSurFil{0};
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    const std::string chemin = e.Requete().Chemin;
    const bool surFil = std::this_thread::get_id() != principal;
    EXPECT_EQ(surFil, platform::TPartageLectures::EnLecture());
    if (chemin == "/kc/lire") {
      e.SetStatut(200, "OK");
      e.SetCorpsReponse(surFil ? "lu sur un fil" : "lu", "text/plain");
      return;
    }
    if (surFil) {
      ++essaisSurFil;
      if (chemin == "/kc/change1") {
        debut1 = true;
        const auto limite = std::chrono::steady_clock::now() + 10s;
        while (!refus2 && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(1ms);
      } else {
        refus2 = true;
      }
      // What a change does first on the shared data; whatever catches the
      // exception, the request is put off.
      try {
        platform::TPartageLectures::RefuserEcriture();
      } catch (const std::exception&) {
      }
      e.SetStatut(500, "Ne doit pas partir");
      return;
    }
    trace.push_back(chemin);
    e.SetStatut(200, "OK");
    e.SetCorpsReponse("fait " + chemin, "text/plain");
  };
  auto curl = [&](const std::string& chemin) {
    return std::make_unique<TProcessus>(
        std::vector<std::string>{"curl", "-sS", "--max-time", "20", "-w", " %{http_code}", s->Url(chemin)});
  };
  // The main thread gives its data up and runs no message until change2 was
  // put off: a message would make it wait for change1's thread, and the
  // threads for it.
  std::unique_ptr<TProcessus> change1, change2;
  {
    const platform::TPartageLectures::TCession cession;
    auto attendre = [](const std::atomic<bool>& b) {
      const auto limite = std::chrono::steady_clock::now() + 20s;
      while (!b && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(1ms);
      return b.load();
    };
    change1 = curl("change1");
    ASSERT_TRUE(attendre(debut1));
    change2 = curl("change2");
    ASSERT_TRUE(attendre(refus2));
  }
  ASSERT_TRUE(change1->AttendreEnTournant());
  ASSERT_TRUE(change2->AttendreEnTournant());
  auto lecture = curl("lire");
  ASSERT_TRUE(lecture->AttendreEnTournant());
  EXPECT_EQ(lecture->Sortie(), "lu sur un fil 200");
  EXPECT_EQ(change1->Sortie(), "fait /kc/change1 200");
  EXPECT_EQ(change2->Sortie(), "fait /kc/change2 200");
  EXPECT_EQ(trace, (std::vector<std::string>{"/kc/change1", "/kc/change2"}));
  EXPECT_EQ(essaisSurFil.load(), 2);
  s->SetActif(false);
  EXPECT_EQ(s->Crees.load(), s->Liberes.load());
}

// With request threads, while a change waits on the main thread: a read is
// answered on a thread, a change put off by a thread runs after the waiting
// one, and a put-off change whose client left during the wait never runs (a
// retry of it would otherwise apply it twice).
TEST(ServeurHttp, RequestThreadsWhileAChangeWaitsReadAndPutOffDroppingTheClientThatLeft) {
  Serveur s = NouveauServeur();
  s->SetFilsRequetes(2);
  const uint16_t port = s->Demarrer();
  ASSERT_NE(port, 0);
  std::vector<std::string> trace;  // main thread only
  std::atomic<int> misDeCote{0};
  std::unique_ptr<TProcessus> lecture, change3;
  platform::TDescripteur parti;
  auto curl = [&](const std::string& chemin) {
    auto p = std::make_unique<TProcessus>(
        std::vector<std::string>{"curl", "-sS", "--max-time", "20", "-w", " %{http_code}", s->Url(chemin)});
    EXPECT_TRUE(p->Demarre());
    return p;
  };
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    const std::string chemin = e.Requete().Chemin;
    if (chemin == "/kc/lire") {
      e.SetStatut(200, "OK");
      e.SetCorpsReponse(platform::TPartageLectures::EnLecture() ? "lu sur un fil" : "lu", "text/plain");
      return;
    }
    if (platform::TPartageLectures::EnLecture()) ++misDeCote;
    TSuiviEnvois::DiffererSiAttente();  // put off on a thread, or behind a waiting send
    trace.push_back(chemin);
    if (chemin == "/kc/change1") {
      const TSuiviEnvois::TAttente attente;
      lecture = curl("lire");
      EXPECT_TRUE(TournerBoucle([&] { return lecture->Termine(); }, 20s)) << "lecture non répondue";
      EXPECT_EQ(lecture->Sortie(), "lu sur un fil 200");
      // A change whose client gives up once a thread put it off.
      parti = EnvoyerGet(port, "/kc/change2");
      EXPECT_TRUE(TournerBoucle([&] { return misDeCote.load() == 2; }, 20s));
      parti = platform::TDescripteur();
      change3 = curl("change3");
      EXPECT_TRUE(TournerBoucle([&] { return misDeCote.load() == 3; }, 20s));
      // The I/O thread sees the connection close on its own.
      TournerBoucle([] { return false; }, 500ms);
      EXPECT_EQ(trace, std::vector<std::string>{"/kc/change1"}) << "un changement a couru pendant l'attente";
    }
    e.SetStatut(200, "OK");
    e.SetCorpsReponse("fait " + chemin, "text/plain");
  };
  auto change1 = curl("change1");
  ASSERT_TRUE(change1->AttendreEnTournant());
  ASSERT_TRUE(change3 && change3->AttendreEnTournant());
  EXPECT_EQ(change1->Sortie(), "fait /kc/change1 200");
  EXPECT_EQ(change3->Sortie(), "fait /kc/change3 200");
  TournerBoucle([&] { return s->RequetesDifferees() == 0; }, 5s);
  EXPECT_EQ(trace, (std::vector<std::string>{"/kc/change1", "/kc/change3"}));
  EXPECT_EQ(misDeCote.load(), 3);
  s->SetActif(false);
  EXPECT_EQ(s->Crees.load(), s->Liberes.load());
}

// A send tried on a request thread is put off the same way, before anything
// leaves.
TEST(ServeurHttp, ASendOnARequestThreadIsPutOff) {
  Serveur s = NouveauServeur();
  s->SetFilsRequetes(1);
  ASSERT_NE(s->Demarrer(), 0);
  std::atomic<int> essais{0};
  bool surPrincipal = false;
  s->SurRequete = [&](TEchangeServeurHttp& e) {
    ++essais;
    TSuiviEnvois::DiffererSiAttente();  // what every send does first
    surPrincipal = !platform::TPartageLectures::EnLecture();
    e.SetStatut(200, "OK");
  };
  TProcessus change({"curl", "-sS", "--max-time", "20", "-w", "%{http_code}", s->Url("change")});
  ASSERT_TRUE(change.AttendreEnTournant());
  EXPECT_EQ(change.Sortie(), "200");
  EXPECT_EQ(essais.load(), 2);
  EXPECT_TRUE(surPrincipal);
}

}  // namespace essai_webservice_serveur_http_echanges
