#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "clientserver/transport/RequetesHttp.h"
#include "core/base/Exception.h"
#include "platform/BouclePrincipale.h"
#include "tests/commun/ServeurHttpEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_transport_requetes_http {

using namespace kc;
using kc::essai::TServeurHttpEssai;

namespace {

// A body of n bytes in chunks of at most 1000 bytes.
std::string Fragmente(const std::string& corps) {
  std::string r;
  for (size_t i = 0; i < corps.size(); i += 1000) {
    const std::string morceau = corps.substr(i, 1000);
    char taille[16];
    std::snprintf(taille, sizeof taille, "%zx\r\n", morceau.size());
    r += taille + morceau + "\r\n";
  }
  return r + "0\r\n\r\n";
}

std::string Motif(size_t n) {
  std::string s(n, ' ');
  for (size_t i = 0; i < n; ++i) s[i] = char('a' + (i * 7 + i / 26) % 26);
  return s;
}


Intf<IAttenteRetourAsynchrone> Attente(TAttenteRetourAsynchrone** brut = nullptr) {
  auto* a = Nouveau<TAttenteRetourAsynchrone>();
  if (brut) *brut = a;
  return Intf<IAttenteRetourAsynchrone>(a);
}

}  // namespace

TEST(RequetesHttp, CorpsFragmenteArriveEntierDansLesDeuxModes) {
  TServeurHttpEssai serveur;
  const std::string corps = Motif(20000);
  serveur.Definir("/f", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n" +
                            Fragmente(corps));
  for (bool asynchrone : {false, true}) {
    SCOPED_TRACE(asynchrone);
    TClientHttp client(asynchrone ? Attente() : Intf<IAttenteRetourAsynchrone>(), "127.0.0.1",
                       uint16_t(serveur.Port()));
    TRequeteHttp requete(client, "GET", "/f", false, false);
    requete.Executer("", "", true);
    EXPECT_EQ(requete.Reponse().size(), 20000u);
    EXPECT_EQ(requete.Reponse(), corps);
    EXPECT_EQ(requete.StatutReponse(), "200");
    EXPECT_EQ(requete.StrStatutReponse(), "OK");
    EXPECT_EQ(requete.VersionReponse(), "HTTP/1.1");
    EXPECT_EQ(requete.TypeMimeReponse(), "text/plain");
    EXPECT_EQ(requete.TousLesEntetesReponse(),
              "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n");
  }
}

TEST(RequetesHttp, Statut404NeLeveRien) {
  TServeurHttpEssai serveur;
  TClientHttp client(nullptr, "127.0.0.1", uint16_t(serveur.Port()));
  TRequeteHttp requete(client, "GET", "/absent", false, false);
  ASSERT_NO_THROW(requete.Executer("", "", true));
  EXPECT_EQ(requete.StatutReponse(), "404");
  EXPECT_EQ(requete.StrStatutReponse(), "Not Found");
  EXPECT_EQ(requete.Reponse(), "absent");
}

TEST(RequetesHttp, PostEnvoieCorpsEtEntetes) {
  TServeurHttpEssai serveur;
  serveur.Definir("/p?x=1", TServeurHttpEssai::Reponse(200, "OK", "recu"));
  TClientHttp client(nullptr, "127.0.0.1", uint16_t(serveur.Port()));
  TRequeteHttp requete(client, "POST", "/p?x=1", false, true);
  requete.Executer("<a/>", "Content-Type: application/xml\r\nX-Essai: 1", false);
  EXPECT_EQ(requete.Reponse(), "recu");
  const auto recues = serveur.Requetes();
  ASSERT_EQ(recues.size(), 1u);
  EXPECT_EQ(recues[0].rfind("POST /p?x=1 HTTP/1.1\r\n", 0), 0u) << recues[0];
  EXPECT_NE(recues[0].find("\r\nContent-Type: application/xml\r\n"), std::string::npos);
  EXPECT_NE(recues[0].find("\r\nX-Essai: 1\r\n"), std::string::npos);
  EXPECT_NE(recues[0].find("\r\nPragma: no-cache\r\n"), std::string::npos);
  EXPECT_EQ(recues[0].substr(recues[0].size() - 4), "<a/>");
}

TEST(RequetesHttp, ProxyRefusantHttp11Explique) {
  struct TCas {
    const char* Version;
    int Statut;
    const char* Entetes;
    const char* Attendu;  // start of the message; "" when nothing is raised
  } cas[] = {
      {"HTTP/1.0", 407, "Proxy-Authenticate: NTLM\r\nServer: x (squid/2.6.STABLE21)\r\n",
       "L'authentification Windows a échoué car vous utilisez la version 2.6 de Squid qui ne gère pas HTTP version "
       "1.1\r\nEntêtes HTTP :\r\nHTTP/1.0 407 Proxy\r\n"},
      {"HTTP/1.0", 407, "Proxy-Authenticate: NTLM\r\nServer: x (squid/3.1)\r\n", "L'authentification Windows a échoué car vous utilisez la version 3.1 de Squid"},
      {"HTTP/1.0", 407, "Proxy-Authenticate: NTLM\r\nServer: autre\r\n",
       "L'authentification Windows a échoué car vous utilisez un proxy qui ne gère pas HTTP version 1.1\r\nEntêtes "
       "HTTP :\r\nHTTP/1.0 407 Proxy\r\n"},
      {"HTTP/1.1", 407, "Proxy-Authenticate: NTLM\r\nServer: x (squid/2.6)\r\n", ""},
      {"HTTP/1.0", 407, "Proxy-Authenticate: Basic\r\nServer: x (squid/2.6)\r\n", ""},
      {"HTTP/1.0", 401, "Proxy-Authenticate: NTLM\r\nServer: x (squid/2.6)\r\n", ""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(std::string(c.Version) + " " + c.Entetes);
    TServeurHttpEssai serveur;
    serveur.Definir("/", TServeurHttpEssai::Reponse(c.Statut, "Proxy", "", c.Entetes, c.Version));
    TClientHttp client(nullptr, "127.0.0.1", uint16_t(serveur.Port()));
    TRequeteHttp requete(client, "GET", "/", false, false);
    if (!*c.Attendu) {
      EXPECT_NO_THROW(requete.Executer("", "", true));
      continue;
    }
    try {
      requete.Executer("", "", true);
      ADD_FAILURE() << "nothing raised";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message().rfind(c.Attendu, 0), 0u) << e.Message();
      EXPECT_NE(e.Message().find(c.Entetes), std::string::npos);
    }
    // Without the check, the same answer raises nothing.
    TRequeteHttp sansVerification(client, "GET", "/", false, false);
    EXPECT_NO_THROW(sansVerification.Executer("", "", false));
  }
}

TEST(RequetesHttp, ConnexionRefuseeDonneCodeEtTexte) {
  TClientHttp client(nullptr, "127.0.0.1", uint16_t(TServeurHttpEssai::PortFerme()));
  TRequeteHttp requete(client, "GET", "/", false, false);
  try {
    requete.Executer("", "", false);
    FAIL() << "nothing raised";
  } catch (const EExceptionWinhttp& e) {
    EXPECT_TRUE(e.ACode());
    EXPECT_EQ(e.Code(), 7);  // could not connect
    EXPECT_EQ(e.Message().rfind("Échec de la requête http (0x00000007) : ", 0), 0u) << e.Message();
    EXPECT_GT(e.Message().size(), std::string("Échec de la requête http (0x00000007) : ").size());
  }
}

TEST(RequetesHttp, MessagesDeLException) {
  EXPECT_EQ(EExceptionWinhttp().Message(), "Échec de la requête http");
  EXPECT_EQ(EExceptionWinhttp(0x1c, "").Message(), "Échec de la requête http (0x0000001C) : Erreur non précisée.");
  EXPECT_EQ(EExceptionWinhttp(7, "refusé").Message(), "Échec de la requête http (0x00000007) : refusé");
}

namespace {
// A request whose every answer asks to send it again.
class TRequeteRenvoiPerpetuel : public TRequeteHttp {
 public:
  using TRequeteHttp::TRequeteHttp;
  int Envois = 0;

 protected:
  platform::TResultatTransfertHttp Transferer(const platform::TTransfertHttp&) override {
    ++Envois;
    platform::TResultatTransfertHttp r;
    r.Code = 52;
    return r;
  }
};
}  // namespace

TEST(RequetesHttp, RenvoiLimiteATroisEnvois) {
  for (bool asynchrone : {false, true}) {
    SCOPED_TRACE(asynchrone);
    TClientHttp client(asynchrone ? Attente() : Intf<IAttenteRetourAsynchrone>(), "127.0.0.1", 1);
    TRequeteRenvoiPerpetuel requete(client, "GET", "/", false, false);
    EXPECT_THROW(requete.Executer("", "", false), EExceptionWinhttp);
    EXPECT_EQ(requete.Envois, 3);
  }
}

TEST(RequetesHttp, AttenteInterrompueArreteLeTransfert) {
  TServeurHttpEssai serveur;
  serveur.Definir("/lent", "");
  TAttenteRetourAsynchrone* attente = nullptr;
  TClientHttp client(Attente(&attente), "127.0.0.1", uint16_t(serveur.Port()));
  TRequeteHttp requete(client, "GET", "/lent", false, false);
  // The user's interruption arrives through the main loop once the request waits.
  platform::TBouclePrincipale::Instance().AjouterMinuterie(std::chrono::milliseconds(50), [attente] { attente->Interrompre(); }, false);
  const auto debut = std::chrono::steady_clock::now();
  try {
    requete.Executer("", "", false);
    FAIL() << "nothing raised";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), "Le traitement a été interrompu.");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(10));
}

TEST(RequetesHttp, LimiteDInactivite) {
  TServeurHttpEssai serveur;
  serveur.Definir("/muet", "");
  for (bool asynchrone : {false, true}) {
    SCOPED_TRACE(asynchrone);
    TClientHttp client(asynchrone ? Attente() : Intf<IAttenteRetourAsynchrone>(), "127.0.0.1",
                       uint16_t(serveur.Port()));
    TRequeteHttp requete(client, "GET", "/muet", false, false);
    requete.AffecterTimeOuts(0, 5000, 200, 300);
    try {
      requete.Executer("", "", false);
      ADD_FAILURE() << "nothing raised";
    } catch (const EExceptionWinhttp& e) {
      EXPECT_EQ(e.Code(), 28) << e.Message();  // timed out
    }
  }
}

TEST(RequetesHttp, ReponseBornee) {
  TServeurHttpEssai serveur;
  serveur.Definir("/gros", TServeurHttpEssai::Reponse(200, "OK", Motif(20000)));
  serveur.Definir("/fragmente", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + Fragmente(Motif(20000)));
  std::string entetes;
  for (int i = 0; i < 200; ++i) entetes += "X-" + std::to_string(i) + ": v\r\n";
  serveur.Definir("/entetes", TServeurHttpEssai::Reponse(200, "OK", "", entetes));
  for (const char* chemin : {"/gros", "/fragmente", "/entetes"}) {
    SCOPED_TRACE(chemin);
    TClientHttp client(nullptr, "127.0.0.1", uint16_t(serveur.Port()));
    TRequeteHttp requete(client, "GET", chemin, false, false);
    requete.SetTailleMaxReponse(10000);
    EXPECT_THROW(requete.Executer("", "", false), EExceptionWinhttp);
  }
}

TEST(RequetesHttp, RedirectionSuivie) {
  TServeurHttpEssai serveur;
  serveur.Definir("/a", TServeurHttpEssai::Reponse(302, "Found", "", "Location: /b\r\n"));
  serveur.Definir("/b", TServeurHttpEssai::Reponse(200, "OK", "arrivé"));
  TClientHttp client(nullptr, "127.0.0.1", uint16_t(serveur.Port()));
  TRequeteHttp requete(client, "GET", "/a", false, false);
  requete.Executer("", "", false);
  EXPECT_EQ(requete.StatutReponse(), "200");
  EXPECT_EQ(requete.Reponse(), "arrivé");
  EXPECT_EQ(requete.TousLesEntetesReponse().rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
}

TEST(RequetesHttp, ProxyNommeParSchema) {
  // The proxy is the test server: it receives the absolute URL.
  TServeurHttpEssai proxy;
  proxy.Definir("http://cible.invalid/x", TServeurHttpEssai::Reponse(200, "OK", "par le proxy"));
  const std::string adresse = "127.0.0.1:" + std::to_string(proxy.Port());
  struct TCas {
    TypeInfoProxyHttp Info;
    bool ParProxy;
  } cas[] = {
      {{3, adresse, ""}, true},
      {{3, "http=" + adresse + ";https=127.0.0.1:1", ""}, true},
      {{3, "https=" + adresse, ""}, false},
      {{3, adresse, "autre.invalid;cible.invalid"}, false},
      {{1, adresse, ""}, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Info.ServeurProxy + " / " + c.Info.PasDeProxyPour);
    TSingletonSessionWinHttp::Reinitialiser(c.Info);
    TClientHttp client(nullptr, "cible.invalid", 80);
    TRequeteHttp requete(client, "GET", "/x", false, false);
    requete.AffecterTimeOuts(0, 2000, 2000, 2000);
    if (c.ParProxy) {
      requete.Executer("", "", false);
      EXPECT_EQ(requete.Reponse(), "par le proxy");
    } else {
      EXPECT_THROW(requete.Executer("", "", false), EExceptionWinhttp);
    }
  }
  TSingletonSessionWinHttp::Reinitialiser({});
}

namespace {
class TAbonneEssai : public TImplemente<TObjetInterfacable, IAbonneReinitWinhttp> {
 public:
  explicit TAbonneEssai(bool lever) : TImplemente(true), FLever(lever) {}
  void SurReinitParamWinhttp() override {
    ++Appels;
    if (FLever) throw Exception("abonné en échec");
  }
  int Appels = 0;

 private:
  bool FLever;
};
}  // namespace

TEST(RequetesHttp, ReinitialiserPrevientLesAbonnes) {
  auto* a = Nouveau<TAbonneEssai>(true);
  auto* b = Nouveau<TAbonneEssai>(false);
  Intf<IAbonneReinitWinhttp> ia(a), ib(b);
  TSingletonSessionWinHttp::AbonnerPourReinit(ia);
  TSingletonSessionWinHttp::AbonnerPourReinit(ib);
  EXPECT_NO_THROW(TSingletonSessionWinHttp::Reinitialiser({1, "", ""}));
  EXPECT_EQ(a->Appels, 1);
  EXPECT_EQ(b->Appels, 1);
  EXPECT_EQ(TSingletonSessionWinHttp::InfoProxy().GenreConfig, 1u);
  TSingletonSessionWinHttp::DesabonnerPourReinit(ia);
  TSingletonSessionWinHttp::Reinitialiser({});
  EXPECT_EQ(a->Appels, 1);
  EXPECT_EQ(b->Appels, 2);
  TSingletonSessionWinHttp::DesabonnerPourReinit(ib);
}

TEST(UrlDecomposee, DecoupeEtRecompose) {
  struct TCas {
    const char* Url;
    bool Https;
    const char* Protocole;
    const char* Serveur;
    int Port;
    const char* Identifiant;
    const char* MotDePasse;
    const char* Chemin;
    const char* Extra;
    const char* Recompose;
  } cas[] = {
      {"http://serveur.example/a/b.php", false, "http", "serveur.example", 80, "", "", "/a/b.php", "",
       "http://serveur.example/a/b.php"},
      {"HTTPS://Serveur.example:8443/x?y=1#f", true, "HTTPS", "Serveur.example", 8443, "", "", "/x", "?y=1#f",
       "HTTPS://Serveur.example:8443/x?y=1#f"},
      {"ftp://h.example/f.txt", false, "ftp", "h.example", 80, "", "", "/f.txt", "", "ftp://h.example/f.txt"},
      {"http://jean:s%40cret@h.example:81/", false, "http", "h.example", 81, "jean", "s%40cret", "/", "",
       "http://jean:s%40cret@h.example:81/"},
      {"https://[::1]/p", true, "https", "[::1]", 443, "", "", "/p", "", "https://[::1]/p"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Url);
    platform::TypeUrlDecomposee u;
    ASSERT_TRUE(u.TrySetUrlComplete(c.Url));
    EXPECT_EQ(u.Https, c.Https);
    EXPECT_EQ(u.Protocole, c.Protocole);
    EXPECT_EQ(u.NomServeur, c.Serveur);
    EXPECT_EQ(u.PortTcp, c.Port);
    EXPECT_EQ(u.Identifiant, c.Identifiant);
    EXPECT_EQ(u.MotDePasse, c.MotDePasse);
    EXPECT_EQ(u.ParamUrl, c.Chemin);
    EXPECT_EQ(u.ExtraInfo, c.Extra);
    std::string url;
    ASSERT_TRUE(u.TryGetUrlComplete(url));
    EXPECT_EQ(url, c.Recompose);
  }
  for (const char* invalide : {"http://h.example:99999/", "http://h.example:0/", "serveur.example/a", "http://", "", "http://h ex.example/"}) {
    platform::TypeUrlDecomposee u;
    EXPECT_FALSE(u.TrySetUrlComplete(invalide)) << invalide;
  }
  platform::TypeUrlDecomposee vide;
  std::string url = "x";
  EXPECT_FALSE(vide.TryGetUrlComplete(url));
  EXPECT_EQ(url, "");
}

TEST(UrlDecomposee, AutentificationBasique) {
  struct TCas {
    const char* Identifiant;
    const char* MotDePasse;
    const char* Attendu;
  } cas[] = {
      {"", "secret", ""},
      {"", "", ""},
      {"Aladdin", "open sesame", "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
      {"a", "", "Authorization: Basic YTo="},
      {"é", "b", "Authorization: Basic w6k6Yg=="},
  };
  for (const TCas& c : cas) {
    platform::TypeUrlDecomposee u;
    u.Identifiant = c.Identifiant;
    u.MotDePasse = c.MotDePasse;
    EXPECT_EQ(u.AutentificationBasique(), c.Attendu) << c.Identifiant;
  }
}

}  // namespace essai_clientserver_transport_requetes_http
