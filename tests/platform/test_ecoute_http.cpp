// The HTTP listener on loopback, driven by raw sockets: the bounds on
// connections, on the time of a request, on the bodies held and on the
// answers held for clients that do not read them, the transfer codings it
// refuses, and the client gone while a request is held. The owner runs on a
// thread of the test and answers every request, or holds them when asked.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Descripteur.h"
#include "platform/ServeurHttp.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_ecoute_http {

using namespace kc::platform;
using namespace std::chrono_literals;

namespace {

// Every deadline only stops a hung run.
constexpr auto kDelaiMax = 30s;

class TProprietaire final : public IProprietaireEcouteHttp {
 public:
  TEchangeHttp* CreerEchangeHttp() override { return std::make_unique<TEchangeHttp>().release(); }
  void LibererEchangeHttp(TEchangeHttp* e) noexcept override { std::unique_ptr<TEchangeHttp> libere(e); }
  void ReveillerHttp() noexcept override {
    std::lock_guard<std::mutex> g(FVerrou);
    FReveil = true;
    FCondition.notify_all();
  }
  void Attendre() {
    std::unique_lock<std::mutex> g(FVerrou);
    FCondition.wait_for(g, 100ms, [&] { return FReveil; });
    FReveil = false;
  }

 private:
  std::mutex FVerrou;
  std::condition_variable FCondition;
  bool FReveil = false;
};

// A listener on 127.0.0.1 and its owner's thread: every request is answered
// 200 with "recu N" (N: the body's length), or held while Retenir is set;
// refused 401 at the headers stage while Refuser is set; its body ignored
// while Ignorer is set. "/grand" is answered a body of its own of
// TailleGrand bytes, "/partage" the shared body Partage.
class TServeur {
 public:
  explicit TServeur(TConfigurationEcouteHttp c) {
    c.Hote = "127.0.0.1";
    c.Port = 0;
    c.Serveur = "essai";
    FEcouteur = std::make_unique<TEcouteurHttp>(FProprietaire, std::move(c));
    FThread = std::thread([this] { Boucle(); });
    const auto fin = std::chrono::steady_clock::now() + kDelaiMax;
    while (FEcouteur->PortEcoute() == 0 && !FEcouteur->Echec() && std::chrono::steady_clock::now() < fin)
      std::this_thread::sleep_for(1ms);
  }
  ~TServeur() {
    FFin = true;
    FProprietaire.ReveillerHttp();
    FThread.join();
    {
      std::lock_guard<std::mutex> g(FVerrou);
      FRetenues.clear();
    }
    FEcouteur.reset();
  }

  uint16_t Port() const { return FEcouteur->PortEcoute(); }
  TEcouteurHttp& Ecouteur() { return *FEcouteur; }

  std::atomic<bool> Retenir{false};
  std::atomic<bool> Refuser{false};
  std::atomic<bool> Ignorer{false};
  std::atomic<size_t> TailleGrand{0};
  std::shared_ptr<const std::string> Partage;  // set before the first request
  // Every hand-over as the owner got it: its stage ("headers, body read"
  // when the body came with the headers stage) and its path.
  std::vector<std::string> Remises() {
    std::lock_guard<std::mutex> g(FVerrou);
    return FRemises;
  }
  size_t Retenues() {
    std::lock_guard<std::mutex> g(FVerrou);
    return FRetenues.size();
  }
  // The paths of the requests that reached the request stage.
  std::vector<std::string> Chemins() {
    std::lock_guard<std::mutex> g(FVerrou);
    return FChemins;
  }
  // Their request lines, method and target.
  std::vector<std::string> Lignes() {
    std::lock_guard<std::mutex> g(FVerrou);
    return FLignes;
  }
  // Whether the client of the i-th request held has gone (as the owner sees it).
  bool ClientParti(size_t i) {
    std::lock_guard<std::mutex> g(FVerrou);
    return i < FRetenues.size() && FRetenues[i].Echange().ClientParti();
  }
  // Waits until the client of the i-th request held has gone; false past
  // the deadline.
  bool AttendreClientParti(size_t i) {
    const auto fin = std::chrono::steady_clock::now() + kDelaiMax;
    while (!ClientParti(i) && std::chrono::steady_clock::now() < fin) std::this_thread::sleep_for(1ms);
    return ClientParti(i);
  }
  void RepondreAuxRetenues() {
    std::lock_guard<std::mutex> g(FVerrou);
    for (TRemiseHttp& r : FRetenues) Repondre(r);
    FRetenues.clear();
  }
  // Waits until `n` requests are held; false past the deadline.
  bool AttendreRetenues(size_t n) {
    const auto fin = std::chrono::steady_clock::now() + kDelaiMax;
    while (Retenues() < n && std::chrono::steady_clock::now() < fin) std::this_thread::sleep_for(1ms);
    return Retenues() == n;
  }
  // Waits until `n` connections wait for their next request; false past the
  // deadline.
  bool AttendreInactives(size_t n) {
    const auto fin = std::chrono::steady_clock::now() + kDelaiMax;
    while (FEcouteur->ConnexionsInactives() != n && std::chrono::steady_clock::now() < fin)
      std::this_thread::sleep_for(1ms);
    return FEcouteur->ConnexionsInactives() == n;
  }
  // Waits until `n` requests reached the request stage; false past the deadline.
  bool AttendreChemins(size_t n) {
    const auto fin = std::chrono::steady_clock::now() + kDelaiMax;
    while (Chemins().size() < n && std::chrono::steady_clock::now() < fin) std::this_thread::sleep_for(1ms);
    return Chemins().size() == n;
  }
  // Waits until `n` connections are open; false past the deadline.
  bool AttendreConnexions(size_t n) {
    const auto fin = std::chrono::steady_clock::now() + kDelaiMax;
    while (FEcouteur->ConnexionsOuvertes() != n && std::chrono::steady_clock::now() < fin)
      std::this_thread::sleep_for(1ms);
    return FEcouteur->ConnexionsOuvertes() == n;
  }

 private:
  void Repondre(TRemiseHttp& r) {
    TEchangeHttp& e = r.Echange();
    e.ReponseAEnvoyer.Statut = 200;
    if (e.RequeteRecue.Chemin == "/grand")
      e.ReponseAEnvoyer.Corps.assign(TailleGrand, 'g');
    else if (e.RequeteRecue.Chemin == "/partage")
      e.ReponseAEnvoyer.CorpsPartage = Partage;
    else
      e.ReponseAEnvoyer.Corps = "recu " + std::to_string(e.RequeteRecue.Corps.size());
    r.Terminer();
  }
  void Boucle() {
    while (!FFin) {
      FProprietaire.Attendre();
      for (TRemiseHttp& r : FEcouteur->RecupererRemises()) {
        {
          std::lock_guard<std::mutex> g(FVerrou);
          const char* etape = r.Etape() == TEtapeHttp::Requete ? "request "
                              : r.CorpsDejaLu()                ? "headers, body read "
                                                               : "headers ";
          FRemises.push_back(etape + r.Echange().RequeteRecue.Chemin);
        }
        if (r.Etape() == TEtapeHttp::Entetes) {
          if (Refuser) {
            r.Echange().ReponseAEnvoyer.Statut = 401;
            r.Terminer();
            continue;
          }
          r.Echange().IgnorerCorps = Ignorer;
        }
        if (r.Etape() == TEtapeHttp::Entetes && r.CorpsDejaLu()) r.PasserALaRequete();
        if (r.Etape() == TEtapeHttp::Entetes) {
          r.Terminer();  // read the body
          continue;
        }
        std::lock_guard<std::mutex> g(FVerrou);
        FChemins.push_back(r.Echange().RequeteRecue.Chemin);
        FLignes.push_back(r.Echange().RequeteRecue.Methode + " " + r.Echange().RequeteRecue.Cible);
        if (Retenir)
          FRetenues.push_back(std::move(r));
        else
          Repondre(r);
      }
    }
  }

  TProprietaire FProprietaire;
  std::unique_ptr<TEcouteurHttp> FEcouteur;
  std::atomic<bool> FFin{false};
  std::mutex FVerrou;
  std::vector<TRemiseHttp> FRetenues;
  std::vector<std::string> FChemins;
  std::vector<std::string> FLignes;
  std::vector<std::string> FRemises;
  std::thread FThread;
};

// A client connection from `source` (an address of the loopback network).
class TClient {
 public:
  // With `tamponReception`, the socket's receive buffer is that small: a
  // client that does not read then stops the server's sending at once.
  TClient(uint16_t port, const char* source = "127.0.0.1", int tamponReception = 0)
      : FFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (tamponReception > 0 &&
        ::setsockopt(FFd.Get(), SOL_SOCKET, SO_RCVBUF, &tamponReception, sizeof tamponReception) != 0)
      return;
    timeval t{};
    t.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(kDelaiMax).count();
    ::setsockopt(FFd.Get(), SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &a.sin_addr);
    if (::bind(FFd.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    FConnecte = ::connect(FFd.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  bool Connecte() const { return FConnecte; }
  int Fd() const { return FFd.Get(); }
  // Each send leaves at once, not held until the last one is acknowledged.
  void SansDelai() {
    const int oui = 1;
    ::setsockopt(FFd.Get(), IPPROTO_TCP, TCP_NODELAY, &oui, sizeof oui);
  }

  bool Envoyer(std::string_view octets) {
    while (!octets.empty()) {
      const ssize_t n = ::send(FFd.Get(), octets.data(), octets.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      octets.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  // Reads until the server closes ("<EOF>" appended), resets ("<RESET>") or
  // the deadline passes ("<TIMEOUT>").
  std::string LireJusquALaFin() {
    std::string r;
    char tampon[4096];
    for (;;) {
      const ssize_t n = ::recv(FFd.Get(), tampon, sizeof tampon, 0);
      if (n > 0) {
        r.append(tampon, static_cast<size_t>(n));
        continue;
      }
      if (n == 0) return r + "<EOF>";
      return r + (errno == ECONNRESET ? "<RESET>" : "<TIMEOUT>");
    }
  }
  // Reads one response (headers, then Content-Length bytes unless it answers
  // HEAD); empty when the connection ends first.
  std::string LireReponse(bool tete = false) {
    char tampon[4096];
    for (;;) {
      const size_t fin = FRecu.find("\r\n\r\n");
      if (fin != std::string::npos) {
        size_t longueur = 0;
        const size_t cl = FRecu.find("Content-Length: ");
        if (cl != std::string::npos && cl < fin && !tete) longueur = std::stoul(FRecu.substr(cl + 16, 20));
        if (FRecu.size() >= fin + 4 + longueur) {
          std::string r = FRecu.substr(0, fin + 4 + longueur);
          FRecu.erase(0, r.size());
          return r;
        }
      }
      const ssize_t n = ::recv(FFd.Get(), tampon, sizeof tampon, 0);
      if (n <= 0) return {};
      FRecu.append(tampon, static_cast<size_t>(n));
    }
  }
  // Ends the connection: an orderly close, or a reset (SO_LINGER 0).
  void Fermer() { FFd.Fermer(); }
  void Reinitialiser() {
    const linger l{1, 0};
    ::setsockopt(FFd.Get(), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    FFd.Fermer();
  }
  // Without waiting: the server has closed (end of stream or reset seen).
  bool FermeParLeServeur() {
    pollfd p{FFd.Get(), POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    char c;
    const ssize_t n = ::recv(FFd.Get(), &c, 1, MSG_DONTWAIT | MSG_PEEK);
    return n == 0 || (n < 0 && errno != EAGAIN);
  }

 private:
  TDescripteur FFd;
  bool FConnecte = false;
  std::string FRecu;
};

const std::string kGet = "GET /x HTTP/1.1\r\nHost: h\r\n\r\n";

bool Commence(const std::string& texte, std::string_view debut) { return texte.rfind(debut, 0) == 0; }

// A request on the connection gets its answer.
void VerifierServie(TClient& c, const std::string& nom) {
  SCOPED_TRACE(nom);
  ASSERT_TRUE(c.Envoyer(kGet));
  EXPECT_TRUE(Commence(c.LireReponse(), "HTTP/1.1 200 OK\r\n"));
}

// A self-signed certificate for 127.0.0.1 and its key, written once in the
// test folder; empty names when they could not be made (the listener then
// fails to start).
struct TFichiersTls {
  std::string Certificat, Cle;
};
const TFichiersTls& FichiersTls() {
  static const TFichiersTls fichiers = [] {
    const std::string certificat = kc::essai::DossierEssais() + "ecoute_https_cert.pem";
    const std::string cle = kc::essai::DossierEssais() + "ecoute_https_cle.pem";
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> paire(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> x509(X509_new(), X509_free);
    if (!paire || !x509) return TFichiersTls{};
    X509_NAME* nom = X509_get_subject_name(x509.get());
    const bool fait =
        X509_set_version(x509.get(), 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(x509.get()), 1) == 1 &&
        X509_gmtime_adj(X509_getm_notBefore(x509.get()), -3600) &&
        X509_gmtime_adj(X509_getm_notAfter(x509.get()), 86400) &&
        X509_set_pubkey(x509.get(), paire.get()) == 1 &&
        X509_NAME_add_entry_by_txt(nom, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                                   0) == 1 &&
        X509_set_issuer_name(x509.get(), nom) == 1 && X509_sign(x509.get(), paire.get(), EVP_sha256()) > 0;
    if (!fait) return TFichiersTls{};
    std::unique_ptr<BIO, decltype(&BIO_free)> c(BIO_new_file(certificat.c_str(), "w"), BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> k(BIO_new_file(cle.c_str(), "w"), BIO_free);
    if (!c || !k || PEM_write_bio_X509(c.get(), x509.get()) != 1 ||
        PEM_write_bio_PrivateKey(k.get(), paire.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
      return TFichiersTls{};
    return TFichiersTls{certificat, cle};
  }();
  return fichiers;
}

// https, with the certificate above.
void ActiverTls(TConfigurationEcouteHttp& c) {
  c.Https = true;
  c.FichierCertificat = FichiersTls().Certificat;
  c.FichierCle = FichiersTls().Cle;
}

// A TLS client connection (the certificate is not checked).
class TClientTls {
 public:
  explicit TClientTls(uint16_t port, int tamponReception = 0) : FTcp(port, "127.0.0.1", tamponReception) {
    if (!FTcp.Connecte() || !FContexte) return;
    FTcp.SansDelai();
    FSsl.reset(SSL_new(FContexte.get()));
    FPret = FSsl && SSL_set_fd(FSsl.get(), FTcp.Fd()) == 1 && SSL_connect(FSsl.get()) == 1;
  }
  bool Pret() const { return FPret; }
  TClient& Tcp() { return FTcp; }

  bool Envoyer(std::string_view octets) {
    const int n = static_cast<int>(octets.size());
    return FPret && SSL_write(FSsl.get(), octets.data(), n) == n;
  }
  // Reads one response (headers, then Content-Length bytes unless it answers
  // HEAD); empty when the connection ends first.
  std::string LireReponse(bool tete = false) {
    char tampon[4096];
    for (;;) {
      const size_t fin = FRecu.find("\r\n\r\n");
      if (fin != std::string::npos) {
        size_t longueur = 0;
        const size_t cl = FRecu.find("Content-Length: ");
        if (cl != std::string::npos && cl < fin && !tete) longueur = std::stoul(FRecu.substr(cl + 16, 20));
        if (FRecu.size() >= fin + 4 + longueur) {
          std::string r = FRecu.substr(0, fin + 4 + longueur);
          FRecu.erase(0, r.size());
          return r;
        }
      }
      const int n = FPret ? SSL_read(FSsl.get(), tampon, sizeof tampon) : 0;
      if (n <= 0) return {};
      FRecu.append(tampon, static_cast<size_t>(n));
    }
  }

 private:
  TClient FTcp;
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> FContexte{SSL_CTX_new(TLS_client_method()), SSL_CTX_free};
  std::unique_ptr<SSL, decltype(&SSL_free)> FSsl{nullptr, SSL_free};
  bool FPret = false;
  std::string FRecu;
};

}  // namespace

// With one I/O thread, or several (the connections then spread over them).
static void EvictionALaBorneDAdresse(size_t fils) {
  TConfigurationEcouteHttp c;
  c.FilsEcoute = fils;
  c.ConnexionsMax = 100;
  c.ConnexionsMaxParAdresse = 3;
  TServeur s(c);
  ASSERT_NE(s.Port(), 0);
  TClient a(s.Port());
  ASSERT_TRUE(a.Connecte());
  ASSERT_TRUE(s.AttendreConnexions(1));
  TClient b(s.Port());
  ASSERT_TRUE(s.AttendreConnexions(2));
  TClient c3(s.Port());
  ASSERT_TRUE(s.AttendreConnexions(3));
  // b served: it is idle again, after c3.
  VerifierServie(b, "b");

  // The fourth closes the oldest idle one, a (never sent anything).
  TClient d(s.Port());
  EXPECT_EQ(a.LireJusquALaFin(), "<EOF>");
  VerifierServie(d, "d");
  // The fifth closes c3, idle since before b and d.
  TClient e(s.Port());
  EXPECT_EQ(c3.LireJusquALaFin(), "<EOF>");
  VerifierServie(b, "b again");
  VerifierServie(e, "e");
  EXPECT_EQ(s.Ecouteur().ConnexionsOuvertes(), 3u);
}

TEST(EcouteHttp, AtTheAddressBoundTheOldestIdleConnectionMakesRoom) {
  for (size_t fils : {1, 3}) {
    SCOPED_TRACE("fils " + std::to_string(fils));
    EvictionALaBorneDAdresse(fils);
  }
}

// With one I/O thread, or several (the connections then spread over them).
static void RefusSansConnexionInactive(size_t fils) {
  TConfigurationEcouteHttp c;
  c.FilsEcoute = fils;
  c.ConnexionsMax = 100;
  c.ConnexionsMaxParAdresse = 2;
  TServeur s(c);
  ASSERT_NE(s.Port(), 0);
  s.Retenir = true;
  TClient a(s.Port()), b(s.Port());
  ASSERT_TRUE(a.Envoyer("POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"));
  ASSERT_TRUE(b.Envoyer(kGet));
  ASSERT_TRUE(s.AttendreRetenues(2));  // both busy

  TClient refusee(s.Port());
  const std::string r = refusee.LireJusquALaFin();
  EXPECT_TRUE(Commence(r, "HTTP/1.1 503 Service Unavailable\r\n")) << r;
  EXPECT_NE(r.find("Retry-After: 5\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("Connection: close\r\n"), std::string::npos) << r;
  EXPECT_EQ(r.substr(r.size() - 9), "\r\n\r\n<EOF>") << r;

  // Answered, both are idle again: the next connection takes a's place.
  s.Retenir = false;
  s.RepondreAuxRetenues();
  EXPECT_TRUE(Commence(a.LireReponse(), "HTTP/1.1 200 OK\r\n"));
  EXPECT_TRUE(Commence(b.LireReponse(), "HTTP/1.1 200 OK\r\n"));
  // A connection is idle once its I/O thread waits for its next request,
  // which may come after its client has read the answer: both are, before
  // b is served again.
  ASSERT_TRUE(s.AttendreInactives(2));
  VerifierServie(b, "b");  // idle since after a
  ASSERT_TRUE(s.AttendreInactives(2));
  TClient apres(s.Port());
  VerifierServie(apres, "after");
  EXPECT_EQ(a.LireJusquALaFin(), "<EOF>");
}

TEST(EcouteHttp, WithNoIdleConnectionTheNewOneGets503AndIsClosed) {
  for (size_t fils : {1, 3}) {
    SCOPED_TRACE("fils " + std::to_string(fils));
    RefusSansConnexionInactive(fils);
  }
}

// With one I/O thread, or several (the connections then spread over them).
static void EvictionALaBorneTotale(size_t fils) {
  TConfigurationEcouteHttp c;
  c.FilsEcoute = fils;
  c.ConnexionsMax = 3;
  c.ConnexionsMaxParAdresse = 3;
  TServeur s(c);
  ASSERT_NE(s.Port(), 0);
  // Other addresses of the loopback network as sources.
  TClient a(s.Port(), "127.0.0.2");
  ASSERT_TRUE(a.Connecte()) << "no source address 127.0.0.2 on this host";
  ASSERT_TRUE(s.AttendreConnexions(1));
  TClient b(s.Port(), "127.0.0.3");
  ASSERT_TRUE(b.Connecte());
  ASSERT_TRUE(s.AttendreConnexions(2));
  TClient c3(s.Port(), "127.0.0.1");
  ASSERT_TRUE(s.AttendreConnexions(3));
  TClient d(s.Port(), "127.0.0.4");
  ASSERT_TRUE(d.Connecte());
  EXPECT_EQ(a.LireJusquALaFin(), "<EOF>");
  VerifierServie(d, "d");
  VerifierServie(b, "b");
  VerifierServie(c3, "c3");
}

TEST(EcouteHttp, AtTheOverallBoundTheOldestIdleConnectionOfAnyAddressMakesRoom) {
  for (size_t fils : {1, 3}) {
    SCOPED_TRACE("fils " + std::to_string(fils));
    EvictionALaBorneTotale(fils);
  }
}

// Headers, or a body, sent a byte at a time: the connection is cut once the
// delay has passed since the reading began, however steadily the bytes come.
TEST(EcouteHttp, HeadersAndBodyAreEachReadWithinOneDelay) {
  TConfigurationEcouteHttp c;
  c.Delai = 1s;
  TServeur s(c);
  ASSERT_NE(s.Port(), 0);
  struct Cas {
    const char* nom;
    std::string debut;
  } cas[] = {
      {"headers", "GET /x HTTP/1.1\r\n"},
      {"body", "POST /x HTTP/1.1\r\nContent-Length: 100000\r\n\r\n"},
      // Read before any hand-over: the owner never sees it.
      {"small body", "POST /x HTTP/1.1\r\nContent-Length: 1000\r\n\r\n"},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TClient client(s.Port());
    ASSERT_TRUE(client.Envoyer(k.debut));
    // Up to 30 s of bytes, one each 50 ms (the delay is 1 s).
    bool coupee = false;
    for (int i = 0; i < 600 && !coupee; ++i) {
      coupee = client.FermeParLeServeur() || !client.Envoyer(k.nom[0] == 'h' ? "X-A: b\r\n" : "z");
      if (!coupee) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(coupee);
  }
  EXPECT_TRUE(s.Chemins().empty());
  EXPECT_EQ(s.Remises(), (std::vector<std::string>{"headers /x"}));  // the large body's headers only
}

// The delay runs from each step's start: a connection whose requests keep
// coming is never cut, however long it lives; one whose request the owner
// holds longer than the delay is not cut either; once idle, it is cut.
TEST(EcouteHttp, TheDelayFollowsTheConnectionsSteps) {
  TConfigurationEcouteHttp c;
  c.Delai = 1s;
  TServeur s(c);
  ASSERT_NE(s.Port(), 0);
  TClient client(s.Port());
  client.SansDelai();
  // 2.5 s of requests, one each 250 ms: the first deadline passes meanwhile.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(client.Envoyer(kGet)) << i;
    const std::string r = client.LireReponse();
    ASSERT_TRUE(Commence(r, "HTTP/1.1 200 OK\r\n")) << i << ": " << r;
    std::this_thread::sleep_for(250ms);
  }
  // Held for 1.5 s, then answered on the same connection.
  s.Retenir = true;
  ASSERT_TRUE(client.Envoyer(kGet));
  ASSERT_TRUE(s.AttendreRetenues(1));
  std::this_thread::sleep_for(1500ms);
  EXPECT_FALSE(client.FermeParLeServeur());
  s.RepondreAuxRetenues();
  EXPECT_TRUE(Commence(client.LireReponse(), "HTTP/1.1 200 OK\r\n"));
  // Idle now: cut one delay later (the client's read gives up after 30 s).
  EXPECT_EQ(client.LireJusquALaFin(), "<EOF>");
}

TEST(EcouteHttp, BodiesHeldAtOnceAreBounded) {
  TConfigurationEcouteHttp c;
  c.TailleMaxCorps = 1000;
  c.OctetsCorpsMax = 1500;
  TServeur s(c);
  ASSERT_NE(s.Port(), 0);
  s.Retenir = true;
  TClient a(s.Port());
  ASSERT_TRUE(a.Envoyer("POST /a HTTP/1.1\r\nContent-Length: 1000\r\n\r\n" + std::string(1000, 'a')));
  ASSERT_TRUE(s.AttendreRetenues(1));

  // 1000 + 600 > 1500: answered 503 without reading, whether the length is
  // announced or comes chunk by chunk.
  const std::string refusees[] = {
      "POST /b HTTP/1.1\r\nContent-Length: 600\r\n\r\n" + std::string(600, 'b'),
      "POST /c HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n258\r\n" + std::string(600, 'c') + "\r\n0\r\n\r\n",
  };
  for (const std::string& requete : refusees) {
    SCOPED_TRACE(requete.substr(0, 30));
    TClient b(s.Port());
    ASSERT_TRUE(b.Envoyer(requete));
    const std::string r = b.LireJusquALaFin();
    EXPECT_TRUE(Commence(r, "HTTP/1.1 503 Service Unavailable\r\n")) << r;
    EXPECT_NE(r.find("Retry-After: 5\r\n"), std::string::npos) << r;
    EXPECT_EQ(r.substr(r.size() - 5), "<EOF>") << r;
  }
  // What still fits is read.
  TClient d(s.Port());
  ASSERT_TRUE(d.Envoyer("POST /d HTTP/1.1\r\nContent-Length: 500\r\n\r\n" + std::string(500, 'd')));
  ASSERT_TRUE(s.AttendreRetenues(2));
  EXPECT_EQ(s.Chemins(), (std::vector<std::string>{"/a", "/d"}));

  // The bytes are given back when the exchanges end.
  s.Retenir = false;
  s.RepondreAuxRetenues();
  EXPECT_NE(a.LireReponse().find("recu 1000"), std::string::npos);
  EXPECT_NE(d.LireReponse().find("recu 500"), std::string::npos);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(a.Envoyer("POST /e HTTP/1.1\r\nContent-Length: 1000\r\n\r\n" + std::string(1000, 'e')));
    EXPECT_NE(a.LireReponse().find("recu 1000"), std::string::npos);
  }
}

// Framings the listener refuses by itself, closing the connection: what
// follows is never read as another request.
TEST(EcouteHttp, RefusedTransferCodingsCloseTheConnection) {
  TServeur s(TConfigurationEcouteHttp{});
  ASSERT_NE(s.Port(), 0);
  struct Cas {
    const char* codages;
    const char* statut;
  } cas[] = {
      {"chunked, identity", "HTTP/1.1 400 Bad Request\r\n"},
      {"xchunked", "HTTP/1.1 400 Bad Request\r\n"},
      {"gzip, chunked", "HTTP/1.1 501 Not Implemented\r\n"},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.codages);
    TClient client(s.Port());
    ASSERT_TRUE(client.Envoyer(std::string("POST /a HTTP/1.1\r\nTransfer-Encoding: ") + k.codages +
                               "\r\n\r\n0\r\n\r\nGET /cachee HTTP/1.1\r\n\r\n"));
    const std::string r = client.LireJusquALaFin();
    EXPECT_TRUE(Commence(r, k.statut)) << r;
    EXPECT_EQ(r.find("HTTP/1.1", 5), std::string::npos) << r;  // one answer
    EXPECT_EQ(r.substr(r.size() - 5), "<EOF>") << r;
  }
  EXPECT_TRUE(s.Chemins().empty());
}

// HEAD: the answer's headers, its Content-Length that of the body, which is
// not sent; the connection goes on.
TEST(EcouteHttp, HeadAnswerHasTheLengthButNotTheBody) {
  TServeur s(TConfigurationEcouteHttp{});
  ASSERT_NE(s.Port(), 0);
  TClient client(s.Port());
  ASSERT_TRUE(client.Envoyer("HEAD /x HTTP/1.1\r\nHost: h\r\n\r\n" + kGet));
  const std::string tete = client.LireReponse(true);
  EXPECT_TRUE(Commence(tete, "HTTP/1.1 200 OK\r\n")) << tete;
  EXPECT_NE(tete.find("Content-Length: 6\r\n"), std::string::npos) << tete;
  // The next bytes are the GET's answer: HEAD's body was not sent.
  ASSERT_EQ(tete.substr(tete.size() - 4), "\r\n\r\n");
  const std::string get = client.LireReponse();
  EXPECT_TRUE(Commence(get, "HTTP/1.1 200 OK\r\n")) << get;
  EXPECT_EQ(get.substr(get.size() - 6), "recu 0");
}

// Clients that ask for large answers and never read them (1,024 of them
// once made a server hold gigabytes; 40 here): what the listener holds of those
// answers stays within its bound. Beyond it, the connections that hold an
// answer their client does not read are closed, and a large answer gets 503;
// a client that reads is answered meanwhile, and gets a large answer once
// the silent ones are gone.
TEST(EcouteHttp, UnreadAnswersAreHeldWithinTheirBound) {
  TConfigurationEcouteHttp c;
  c.FilsEcoute = 2;
  c.ConnexionsMax = 1000;
  c.ConnexionsMaxParAdresse = 1000;
  c.OctetsSortieMax = 12 << 20;
  c.OctetsSortieMaxParConnexion = 1 << 20;
  TServeur s(c);
  ASSERT_NE(s.Port(), 0);
  // Larger than what the system's socket buffers take at most (4 MiB).
  s.TailleGrand = 5 << 20;
  constexpr int kMuets = 40;
  // Headers: a few hundred bytes each, held whatever the bound.
  constexpr uint64_t kEntetes = kMuets * 512;
  uint64_t plusTenus = 0;
  const auto noter = [&] { plusTenus = std::max(plusTenus, s.Ecouteur().OctetsSortieTenus()); };
  std::vector<std::unique_ptr<TClient>> muets;
  for (int i = 0; i < kMuets; ++i) {
    muets.push_back(std::make_unique<TClient>(s.Port(), "127.0.0.1", 4096));
    ASSERT_TRUE(muets.back()->Connecte()) << i;
    ASSERT_TRUE(muets.back()->Envoyer("GET /grand HTTP/1.1\r\nHost: h\r\n\r\n")) << i;
    noter();
  }
  // Every request answered, then every connection closed but the two whose
  // answers fit (2 x 5 MiB within 12 MiB): the others got 503, or were
  // closed when a later answer found no room (a busy machine takes its time
  // over these 200 MB).
  const auto fin = std::chrono::steady_clock::now() + 4 * kDelaiMax;
  while ((s.Chemins().size() < kMuets || s.Ecouteur().ConnexionsOuvertes() > 2) &&
         std::chrono::steady_clock::now() < fin) {
    noter();
    std::this_thread::sleep_for(1ms);
  }
  noter();
  ASSERT_EQ(s.Chemins().size(), static_cast<size_t>(kMuets));
  EXPECT_LE(s.Ecouteur().ConnexionsOuvertes(), 2u);
  EXPECT_GE(plusTenus, s.TailleGrand.load());  // large answers were held...
  EXPECT_LE(plusTenus, c.OctetsSortieMax + kEntetes);  // ...within the bound

  // A client that reads: its small answer at once; a large one once the
  // silent connections that hold theirs are closed (its first asks may get
  // 503 meanwhile).
  TClient lecteur(s.Port());
  VerifierServie(lecteur, "reader");
  std::string grand;
  for (int essai = 0; essai < 100 && !Commence(grand, "HTTP/1.1 200 OK\r\n"); ++essai) {
    TClient c2(s.Port());
    ASSERT_TRUE(c2.Envoyer("GET /grand HTTP/1.1\r\nHost: h\r\n\r\n"));
    grand = c2.LireReponse();
    if (!Commence(grand, "HTTP/1.1 200 OK\r\n")) {
      EXPECT_TRUE(Commence(grand, "HTTP/1.1 503 Service Unavailable\r\n")) << grand.substr(0, 200);
      std::this_thread::sleep_for(10ms);
    }
  }
  ASSERT_TRUE(Commence(grand, "HTTP/1.1 200 OK\r\n")) << grand.substr(0, 200);
  EXPECT_EQ(grand.substr(grand.find("\r\n\r\n") + 4), std::string(s.TailleGrand, 'g'));
  noter();
  EXPECT_LE(plusTenus, c.OctetsSortieMax + kEntetes);
}

// A body shared by many answers is held once, whatever the connections that
// send it: clients that never read it cost the listener their headers alone
// and are not closed for it, under a bound far below what copies would
// hold; each client that reads gets the whole text, over https too, and HEAD
// its length.
TEST(EcouteHttp, SharedBodyIsHeldOnceForEveryAnswer) {
  std::string texte(3 << 20, ' ');
  for (size_t i = 0; i < texte.size(); ++i) texte[i] = static_cast<char>('a' + i % 23);
  const auto partage = std::make_shared<const std::string>(texte);
  for (const bool https : {false, true}) {
    SCOPED_TRACE(https ? "https" : "http");
    TConfigurationEcouteHttp c;
    c.ConnexionsMax = 1000;
    c.ConnexionsMaxParAdresse = 1000;
    c.OctetsSortieMax = 1 << 20;
    c.OctetsSortieMaxParConnexion = 64 << 10;
    if (https) ActiverTls(c);
    TServeur s(c);
    ASSERT_FALSE(s.Ecouteur().Echec()) << s.Ecouteur().Echec()->TexteSysteme;
    ASSERT_NE(s.Port(), 0);
    s.Partage = partage;
    constexpr size_t kMuets = 100;
    std::vector<std::unique_ptr<TClient>> muets;
    std::vector<std::unique_ptr<TClientTls>> muetsTls;
    for (size_t i = 0; i < kMuets; ++i) {
      if (https) {
        muetsTls.push_back(std::make_unique<TClientTls>(s.Port(), 4096));
        ASSERT_TRUE(muetsTls.back()->Pret()) << i;
        ASSERT_TRUE(muetsTls.back()->Envoyer("GET /partage HTTP/1.1\r\nHost: h\r\n\r\n")) << i;
      } else {
        muets.push_back(std::make_unique<TClient>(s.Port(), "127.0.0.1", 4096));
        ASSERT_TRUE(muets.back()->Connecte()) << i;
        ASSERT_TRUE(muets.back()->Envoyer("GET /partage HTTP/1.1\r\nHost: h\r\n\r\n")) << i;
      }
      EXPECT_LE(s.Ecouteur().OctetsSortieTenus(), kMuets * 512) << i;
    }
    ASSERT_TRUE(s.AttendreChemins(kMuets));
    EXPECT_LE(s.Ecouteur().OctetsSortieTenus(), kMuets * 512);
    EXPECT_EQ(s.Ecouteur().ConnexionsOuvertes(), kMuets);

    const std::string requetes = "HEAD /partage HTTP/1.1\r\nHost: h\r\n\r\nGET /partage HTTP/1.1\r\nHost: h\r\n\r\n";
    std::string tete, get;
    if (https) {
      TClientTls lecteur(s.Port());
      ASSERT_TRUE(lecteur.Pret());
      ASSERT_TRUE(lecteur.Envoyer(requetes));
      tete = lecteur.LireReponse(true);
      get = lecteur.LireReponse();
    } else {
      TClient lecteur(s.Port());
      ASSERT_TRUE(lecteur.Envoyer(requetes));
      tete = lecteur.LireReponse(true);
      get = lecteur.LireReponse();
    }
    EXPECT_TRUE(Commence(tete, "HTTP/1.1 200 OK\r\n")) << tete;
    EXPECT_NE(tete.find("Content-Length: " + std::to_string(texte.size()) + "\r\n"), std::string::npos) << tete;
    EXPECT_TRUE(tete.ends_with("\r\n\r\n")) << tete;
    ASSERT_TRUE(Commence(get, "HTTP/1.1 200 OK\r\n")) << get.substr(0, 200);
    EXPECT_TRUE(get.substr(get.find("\r\n\r\n") + 4) == texte);
    EXPECT_TRUE(s.AttendreConnexions(kMuets));  // the reader's gone, no silent one closed
  }
}

// A client that closes its connection, or resets it, while the owner holds
// its request (with a body, or without one taken straight to the request
// stage), or that closed it right behind the request, is seen gone by the
// owner; the response sent later fails and the connection ends.
TEST(EcouteHttp, ClientGoneWhileHeldIsSeenByTheOwner) {
  TServeur s(TConfigurationEcouteHttp{});
  ASSERT_NE(s.Port(), 0);
  s.Retenir = true;
  const std::string post = "POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
  enum class Fin { Fermer, Reinitialiser, FermerAussitot };
  struct Cas {
    const char* nom;
    std::string requete;
    Fin fin;
  } cas[] = {
      {"close, body", post, Fin::Fermer},
      {"close, no body", kGet, Fin::Fermer},
      {"reset, body", post, Fin::Reinitialiser},
      {"reset, no body", kGet, Fin::Reinitialiser},
      {"closed behind the request, body", post, Fin::FermerAussitot},
      {"closed behind the request, no body", kGet, Fin::FermerAussitot},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TClient client(s.Port());
    ASSERT_TRUE(client.Envoyer(k.requete));
    if (k.fin == Fin::FermerAussitot) client.Fermer();
    ASSERT_TRUE(s.AttendreRetenues(1));
    if (k.fin == Fin::Fermer) {
      EXPECT_FALSE(s.ClientParti(0));
      client.Fermer();
    } else if (k.fin == Fin::Reinitialiser) {
      EXPECT_FALSE(s.ClientParti(0));
      client.Reinitialiser();
    }
    EXPECT_TRUE(s.AttendreClientParti(0));
    s.RepondreAuxRetenues();
    EXPECT_TRUE(s.AttendreConnexions(0));
  }
}

// A next request sent on the connection while the first is held (with it,
// or after it) is no departure, and is not lost: both are answered in order.
TEST(EcouteHttp, PipelinedRequestWhileHeldIsNoDepartureAndIsKept) {
  const std::string premiere = "POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
  const std::string seconde = "POST /b HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcde";
  for (const bool ensemble : {true, false}) {
    SCOPED_TRACE(ensemble ? "in one send" : "after the first is held");
    TServeur s(TConfigurationEcouteHttp{});
    ASSERT_NE(s.Port(), 0);
    s.Retenir = true;
    TClient client(s.Port());
    client.SansDelai();
    ASSERT_TRUE(client.Envoyer(ensemble ? premiere + seconde : premiere));
    ASSERT_TRUE(s.AttendreRetenues(1));
    if (!ensemble) ASSERT_TRUE(client.Envoyer(seconde));
    // A request served on another connection: by its answer, the listener
    // has seen the bytes sent before it.
    s.Retenir = false;
    TClient temoin(s.Port());
    VerifierServie(temoin, "witness");
    EXPECT_FALSE(s.ClientParti(0));
    s.RepondreAuxRetenues();
    const std::string a = client.LireReponse(), b = client.LireReponse();
    EXPECT_TRUE(Commence(a, "HTTP/1.1 200 OK\r\n")) << a;
    EXPECT_EQ(a.substr(a.size() - 6), "recu 3") << a;
    EXPECT_TRUE(Commence(b, "HTTP/1.1 200 OK\r\n")) << b;
    EXPECT_EQ(b.substr(b.size() - 6), "recu 5") << b;
    VerifierServie(client, "after both");
    EXPECT_EQ(s.Lignes(), (std::vector<std::string>{"POST /a", "GET /x", "POST /b", "GET /x"}));
  }
}

// A client that stays while its request is held is not gone; the exchange
// given back is answered, and the connection goes on: its next request held
// is watched again.
TEST(EcouteHttp, ClientStayingWhileHeldIsNotGone) {
  TServeur s(TConfigurationEcouteHttp{});
  ASSERT_NE(s.Port(), 0);
  s.Retenir = true;
  TClient client(s.Port());
  ASSERT_TRUE(client.Envoyer("POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"));
  ASSERT_TRUE(s.AttendreRetenues(1));
  EXPECT_FALSE(s.ClientParti(0));
  s.RepondreAuxRetenues();
  const std::string r = client.LireReponse();
  EXPECT_TRUE(Commence(r, "HTTP/1.1 200 OK\r\n")) << r;
  EXPECT_EQ(r.substr(r.size() - 6), "recu 3") << r;

  ASSERT_TRUE(client.Envoyer(kGet));
  ASSERT_TRUE(s.AttendreRetenues(1));
  EXPECT_FALSE(s.ClientParti(0));
  client.Fermer();
  EXPECT_TRUE(s.AttendreClientParti(0));
}

// Over https the watch sees only the raw TLS records: a close (without
// close_notify) or a reset is the client gone; a pipelined request is
// bytes, neither a departure nor lost.
TEST(EcouteHttp, ClientGoneOverHttps) {
  TConfigurationEcouteHttp c;
  ActiverTls(c);
  TServeur s(c);
  ASSERT_FALSE(s.Ecouteur().Echec()) << s.Ecouteur().Echec()->TexteSysteme;
  ASSERT_NE(s.Port(), 0);
  const std::string premiere = "POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
  for (const bool reinitialiser : {false, true}) {
    SCOPED_TRACE(reinitialiser ? "reset" : "close");
    s.Retenir = true;
    TClientTls client(s.Port());
    ASSERT_TRUE(client.Pret());
    ASSERT_TRUE(client.Envoyer(premiere));
    ASSERT_TRUE(s.AttendreRetenues(1));
    EXPECT_FALSE(s.ClientParti(0));
    if (reinitialiser)
      client.Tcp().Reinitialiser();
    else
      client.Tcp().Fermer();
    EXPECT_TRUE(s.AttendreClientParti(0));
    s.RepondreAuxRetenues();
    EXPECT_TRUE(s.AttendreConnexions(0));
  }

  s.Retenir = true;
  TClientTls client(s.Port());
  ASSERT_TRUE(client.Pret());
  ASSERT_TRUE(client.Envoyer(premiere));
  ASSERT_TRUE(s.AttendreRetenues(1));
  ASSERT_TRUE(client.Envoyer("POST /b HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcde"));
  s.Retenir = false;
  TClientTls temoin(s.Port());  // by its answer, the bytes sent before it were seen
  ASSERT_TRUE(temoin.Pret());
  ASSERT_TRUE(temoin.Envoyer(kGet));
  EXPECT_TRUE(Commence(temoin.LireReponse(), "HTTP/1.1 200 OK\r\n"));
  EXPECT_FALSE(s.ClientParti(0));
  s.RepondreAuxRetenues();
  const std::string a = client.LireReponse(), b = client.LireReponse();
  EXPECT_TRUE(Commence(a, "HTTP/1.1 200 OK\r\n")) << a;
  EXPECT_EQ(a.substr(a.size() - 6), "recu 3") << a;
  EXPECT_TRUE(Commence(b, "HTTP/1.1 200 OK\r\n")) << b;
  EXPECT_EQ(b.substr(b.size() - 6), "recu 5") << b;
  EXPECT_EQ(s.Lignes().back(), "POST /b");
}

// A small body of announced length is read before the one hand-over, at the
// headers stage, whole; a larger one (or one beyond the body bound), a
// chunked one, one whose client waits for "100 Continue", and any body when
// the bound is 0, go through both stages as before.
TEST(EcouteHttp, SmallBodyIsHandedOverOnceWithTheHeaders) {
  const std::string cent(100, 'c');
  struct Cas {
    const char* nom;
    uint64_t borne;  // TailleMaxCorpsLuDAvance
    std::string requete;
    std::vector<std::string> remises;
    const char* reponse;
  } cas[] = {
      {"small", 100, "POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", {"headers, body read /a"}, "recu 3"},
      {"at the bound", 100, "POST /a HTTP/1.1\r\nContent-Length: 100\r\n\r\n" + cent, {"headers, body read /a"},
       "recu 100"},
      {"above the bound", 100, "POST /a HTTP/1.1\r\nContent-Length: 101\r\n\r\n" + cent + "c",
       {"headers /a", "request /a"}, "recu 101"},
      {"default bound", 64 * 1024, "POST /a HTTP/1.1\r\nContent-Length: 65536\r\n\r\n" + std::string(65536, 'd'),
       {"headers, body read /a"}, "recu 65536"},
      {"above the default bound", 64 * 1024,
       "POST /a HTTP/1.1\r\nContent-Length: 65537\r\n\r\n" + std::string(65537, 'd'), {"headers /a", "request /a"},
       "recu 65537"},
      {"chunked", 100, "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
       {"headers /a", "request /a"}, "recu 3"},
      {"expect", 100, "POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\nabc",
       {"headers /a", "request /a"}, "recu 3"},
      {"bound 0", 0, "POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", {"headers /a", "request /a"}, "recu 3"},
      {"no body", 100, kGet, {"headers, body read /x"}, "recu 0"},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TConfigurationEcouteHttp c;
    c.TailleMaxCorpsLuDAvance = k.borne;
    TServeur s(c);
    ASSERT_NE(s.Port(), 0);
    TClient client(s.Port());
    ASSERT_TRUE(client.Envoyer(k.requete));
    std::string r = client.LireReponse();
    if (Commence(r, "HTTP/1.1 100 Continue\r\n")) r = client.LireReponse();
    EXPECT_TRUE(Commence(r, "HTTP/1.1 200 OK\r\n")) << r;
    EXPECT_TRUE(r.ends_with(k.reponse)) << r;
    EXPECT_EQ(s.Remises(), k.remises);
    VerifierServie(client, "kept alive");
  }
}

// A body beyond the body bound is refused by the listener after the owner saw
// the headers, whatever the bound of the bodies read in advance.
TEST(EcouteHttp, BodyBeyondItsBoundIsStillSeenAtTheHeadersStageThenRefused) {
  TConfigurationEcouteHttp c;
  c.TailleMaxCorps = 50;
  c.TailleMaxCorpsLuDAvance = 100;
  TServeur s(c);
  ASSERT_NE(s.Port(), 0);
  TClient client(s.Port());
  ASSERT_TRUE(client.Envoyer("POST /a HTTP/1.1\r\nContent-Length: 60\r\n\r\n" + std::string(60, 'e')));
  const std::string r = client.LireJusquALaFin();
  EXPECT_TRUE(Commence(r, "HTTP/1.1 413 ")) << r;
  EXPECT_EQ(s.Remises(), (std::vector<std::string>{"headers /a"}));
}

// A small body read in advance and refused at the headers stage: answered,
// the body dropped and the connection closed as when the body was left
// unread (what follows is not read as a request); its bytes are given back.
// A body the owner ignores reaches the request stage empty and the
// connection goes on.
TEST(EcouteHttp, SmallBodyRefusedOrIgnoredAtTheHeadersStage) {
  TConfigurationEcouteHttp c;
  c.TailleMaxCorps = 1000;
  c.OctetsCorpsMax = 1000;
  TServeur s(c);
  ASSERT_NE(s.Port(), 0);
  const std::string post = "POST /a HTTP/1.1\r\nContent-Length: 1000\r\n\r\n" + std::string(1000, 'a');
  s.Refuser = true;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    TClient client(s.Port());
    ASSERT_TRUE(client.Envoyer(post + kGet));
    const std::string r = client.LireJusquALaFin();
    EXPECT_TRUE(Commence(r, "HTTP/1.1 401 Unauthorized\r\n")) << r;
    EXPECT_NE(r.find("Connection: close\r\n"), std::string::npos) << r;
    EXPECT_EQ(r.find("HTTP/1.1", 5), std::string::npos) << r;  // one answer
    EXPECT_EQ(r.substr(r.size() - 5), "<EOF>") << r;
  }
  EXPECT_EQ(s.Remises(), (std::vector<std::string>{"headers, body read /a", "headers, body read /a"}));
  EXPECT_TRUE(s.Chemins().empty());

  // The bytes of the refused bodies were given back: a body of the whole
  // bound is read again; then one ignored, and the connection goes on.
  s.Refuser = false;
  TClient client(s.Port());
  ASSERT_TRUE(client.Envoyer(post));
  std::string r = client.LireReponse();
  EXPECT_TRUE(Commence(r, "HTTP/1.1 200 OK\r\n")) << r;
  EXPECT_TRUE(r.ends_with("recu 1000")) << r;
  s.Ignorer = true;
  ASSERT_TRUE(client.Envoyer(post));
  r = client.LireReponse();
  EXPECT_TRUE(Commence(r, "HTTP/1.1 200 OK\r\n")) << r;
  EXPECT_TRUE(r.ends_with("recu 0")) << r;
  VerifierServie(client, "after the ignored body");
  EXPECT_EQ(s.Chemins(), (std::vector<std::string>{"/a", "/a", "/x"}));
  EXPECT_EQ(s.Remises().size(), 5u);  // one hand-over each
}

// An owner that handles each hand-over on the I/O thread that read it
// (TraiterSurFilEcoute): answered on the spot, or kept (while Garder is
// set) to be answered later from the test's thread.
class TProprietaireSurFil final : public IProprietaireEcouteHttp {
 public:
  TEchangeHttp* CreerEchangeHttp() override { return std::make_unique<TEchangeHttp>().release(); }
  void LibererEchangeHttp(TEchangeHttp* e) noexcept override { std::unique_ptr<TEchangeHttp> libere(e); }
  void ReveillerHttp() noexcept override {}
  bool TraiterSurFilEcoute(TRemiseHttp r) noexcept override {
    r.PasserALaRequete();
    std::lock_guard<std::mutex> g(Verrou);
    if (Garder) {
      Gardees.push_back(std::move(r));
      return true;
    }
    r.Echange().ReponseAEnvoyer.Statut = 200;
    r.Echange().ReponseAEnvoyer.Corps = "recu " + std::to_string(r.Echange().RequeteRecue.Corps.size());
    r.Terminer();
    return false;
  }
  bool ClientParti(size_t i) {
    std::lock_guard<std::mutex> g(Verrou);
    return i < Gardees.size() && Gardees[i].Echange().ClientParti();
  }
  bool Attendre(const std::function<bool()>& condition) {
    const auto fin = std::chrono::steady_clock::now() + kDelaiMax;
    while (!condition() && std::chrono::steady_clock::now() < fin) std::this_thread::sleep_for(1ms);
    return condition();
  }
  size_t NombreGardees() {
    std::lock_guard<std::mutex> g(Verrou);
    return Gardees.size();
  }
  void RepondreAuxGardees() {
    std::lock_guard<std::mutex> g(Verrou);
    for (TRemiseHttp& r : Gardees) {
      r.Echange().ReponseAEnvoyer.Statut = 200;
      r.Echange().ReponseAEnvoyer.Corps = "recu " + std::to_string(r.Echange().RequeteRecue.Corps.size());
      r.Terminer();
    }
    Gardees.clear();
  }

  std::mutex Verrou;
  bool Garder = false;
  std::vector<TRemiseHttp> Gardees;
};

// Handled on the I/O threads: a hand-over answered on the spot is not
// watched, and the connection goes on (a next request, pipelined or not, is
// answered in order); one the owner keeps is watched from then on, so a
// client that leaves meanwhile is seen gone, and one that stays is not.
TEST(EcouteHttp, OnTheIoThreadOnlyAKeptHandOverIsWatched) {
  TProprietaireSurFil proprietaire;
  TConfigurationEcouteHttp c;
  c.Hote = "127.0.0.1";
  c.Port = 0;
  c.FilsEcoute = 2;
  c.TraiterSurFilEcoute = true;
  auto ecouteur = std::make_unique<TEcouteurHttp>(proprietaire, std::move(c));
  ASSERT_TRUE(proprietaire.Attendre([&] { return ecouteur->PortEcoute() != 0 || ecouteur->Echec(); }));
  ASSERT_NE(ecouteur->PortEcoute(), 0);
  const std::string post = "POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";

  // Answered on the spot, twice in one send and once more after.
  TClient client(ecouteur->PortEcoute());
  client.SansDelai();
  ASSERT_TRUE(client.Envoyer(post + post));
  for (int i = 0; i < 2; ++i) {
    const std::string r = client.LireReponse();
    EXPECT_TRUE(Commence(r, "HTTP/1.1 200 OK\r\n")) << r;
    EXPECT_TRUE(r.ends_with("recu 3")) << r;
  }
  VerifierServie(client, "after the answers on the spot");

  // Kept, the client staying: not gone, answered later, the connection goes on.
  {
    std::lock_guard<std::mutex> g(proprietaire.Verrou);
    proprietaire.Garder = true;
  }
  ASSERT_TRUE(client.Envoyer(post));
  ASSERT_TRUE(proprietaire.Attendre([&] { return proprietaire.NombreGardees() == 1; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(proprietaire.ClientParti(0));
  proprietaire.RepondreAuxGardees();
  const std::string r = client.LireReponse();
  EXPECT_TRUE(r.ends_with("recu 3")) << r;

  // Kept, the client leaving (with or without a body): seen gone.
  for (const std::string& requete : {post, kGet}) {
    SCOPED_TRACE(requete);
    TClient partant(ecouteur->PortEcoute());
    ASSERT_TRUE(partant.Envoyer(requete));
    ASSERT_TRUE(proprietaire.Attendre([&] { return proprietaire.NombreGardees() == 1; }));
    EXPECT_FALSE(proprietaire.ClientParti(0));
    partant.Fermer();
    EXPECT_TRUE(proprietaire.Attendre([&] { return proprietaire.ClientParti(0); }));
    proprietaire.RepondreAuxGardees();
  }
  {
    std::lock_guard<std::mutex> g(proprietaire.Verrou);
    proprietaire.Garder = false;
  }
  VerifierServie(client, "after the kept ones");
  ecouteur.reset();
}

}  // namespace essai_platform_ecoute_http
