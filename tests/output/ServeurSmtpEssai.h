#pragma once
// A small SMTP server for tests on 127.0.0.1, port chosen by the system,
// without TLS. It keeps the log of the commands received (AUTH lines
// included, as sent) and the data of each accepted message (dots unstuffed).
// Options: the greeting (written in pieces when it holds "|": a pause at each),
// whether EHLO announces STARTTLS, silence (accepts and never answers), and
// recipients containing "refuse" get 550, and optionally the password is
// refused (535).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <openssl/ssl.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kc::essai {

class TServeurSmtpEssai {
 public:
  struct TOptions {
    std::string Accueil = "220 essai ESMTP pret\r\n";
    bool StartTls = false;
    bool Silence = false;
    // The MAIL FROM reply (pieces separated by "|").
    std::string ReponseMailFrom = "250 ok\r\n";
    // TLS: the server's PEM certificate and key; with them, STARTTLS is
    // offered, or (Implicite) TLS starts with the connection.
    std::string FichierCertificat, FichierCle;
    bool Implicite = false;
    // With it, the server requires a client certificate from that authority.
    std::string FichierAutoritesClients;
    // EHLO offers no AUTH.
    bool SansAuthentification = false;
    // AUTH LOGIN ends with 535 instead of 235.
    bool RefuserMotDePasse = false;
  };

  TServeurSmtpEssai() : TServeurSmtpEssai(TOptions()) {}
  explicit TServeurSmtpEssai(TOptions options) : FOptions(std::move(options)) {
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (FSocket < 0 || ::bind(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(FSocket, 16) != 0)
      throw std::runtime_error("test SMTP server: cannot listen on 127.0.0.1");
    socklen_t l = sizeof a;
    ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&a), &l);
    FPort = ntohs(a.sin_port);
    if (!FOptions.FichierCertificat.empty()) {
      FContexte = SSL_CTX_new(TLS_server_method());
      if (!FContexte || SSL_CTX_use_certificate_chain_file(FContexte, FOptions.FichierCertificat.c_str()) != 1 ||
          SSL_CTX_use_PrivateKey_file(FContexte, FOptions.FichierCle.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("test SMTP server: cannot load the certificate");
      if (!FOptions.FichierAutoritesClients.empty()) {
        STACK_OF(X509_NAME)* noms = SSL_load_client_CA_file(FOptions.FichierAutoritesClients.c_str());
        if (!noms || SSL_CTX_load_verify_locations(FContexte, FOptions.FichierAutoritesClients.c_str(), nullptr) != 1)
          throw std::runtime_error("test SMTP server: cannot load the client authorities");
        SSL_CTX_set_client_CA_list(FContexte, noms);
        SSL_CTX_set_verify(FContexte, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
      }
      FOptions.StartTls = !FOptions.Implicite;
    }
    FThread = std::thread([this] { Accepter(); });
  }
  ~TServeurSmtpEssai() {
    FFin = true;
    ::shutdown(FSocket, SHUT_RDWR);
    ::close(FSocket);
    FThread.join();
    for (std::thread& t : FConnexions) t.join();
    if (FContexte) SSL_CTX_free(FContexte);
  }
  uint16_t Port() const { return FPort; }
  std::vector<std::string> Commandes() {
    std::lock_guard<std::mutex> v(FVerrou);
    return FCommandes;
  }
  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> v(FVerrou);
    return FMessages;
  }

 private:
  void Accepter() {
    while (!FFin) {
      int c = ::accept(FSocket, nullptr, nullptr);
      if (c < 0) return;
      FConnexions.emplace_back([this, c] { Servir(c); });
    }
  }
  // TLS on the connection; false when the handshake fails.
  bool DebutTls(int c, SSL*& ssl) {
    timeval tv{0, 100000};
    ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ssl = SSL_new(FContexte);
    SSL_set_fd(ssl, c);
    for (int i = 0; i < 100 && !FFin; ++i) {
      int r = SSL_accept(ssl);
      if (r == 1) return true;
      int e = SSL_get_error(ssl, r);
      if (e != SSL_ERROR_WANT_READ && !(e == SSL_ERROR_SYSCALL && errno == EAGAIN)) break;
    }
    SSL_free(ssl);
    ssl = nullptr;
    return false;
  }
  bool Ecrire(int c, const std::string& texte) {
    size_t debut = 0;
    while (true) {
      size_t fin = texte.find('|', debut);
      std::string morceau = texte.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
      if (FSsl ? SSL_write(FSsl, morceau.data(), static_cast<int>(morceau.size())) != static_cast<int>(morceau.size())
               : ::send(c, morceau.data(), morceau.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(morceau.size()))
        return false;
      if (fin == std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      debut = fin + 1;
    }
  }
  // A line without its CR LF; false when the connection ends.
  bool Ligne(int c, std::string& tampon, std::string& ligne) {
    while (true) {
      size_t p = tampon.find("\r\n");
      if (p != std::string::npos) {
        ligne = tampon.substr(0, p);
        tampon.erase(0, p + 2);
        return true;
      }
      if (FFin) return false;
      char b[4096];
      ssize_t n;
      if (FSsl) {
        int r = SSL_read(FSsl, b, sizeof b);
        if (r <= 0) {
          int e = SSL_get_error(FSsl, r);
          if (e == SSL_ERROR_WANT_READ || (e == SSL_ERROR_SYSCALL && errno == EAGAIN)) continue;
          return false;
        }
        n = r;
      } else {
        pollfd pf{c, POLLIN, 0};
        if (::poll(&pf, 1, 100) <= 0) continue;
        n = ::recv(c, b, sizeof b, 0);
        if (n <= 0) return false;
      }
      tampon.append(b, static_cast<size_t>(n));
    }
  }
  void Noter(const std::string& commande) {
    std::lock_guard<std::mutex> v(FVerrou);
    FCommandes.push_back(commande);
  }
  void Servir(int c) {
    // A client that refuses the handshake closes while the server writes:
    // the write then fails with EPIPE instead of the signal ending the tests.
    sigset_t tube;
    sigemptyset(&tube);
    sigaddset(&tube, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &tube, nullptr);
    std::string tampon, ligne;
    if (FOptions.Silence) {
      while (Ligne(c, tampon, ligne)) Noter(ligne);
      ::close(c);
      return;
    }
    if (FOptions.Implicite && !DebutTls(c, FSsl)) {
      ::close(c);
      return;
    }
    Ecrire(c, FOptions.Accueil);
    int authentification = 0;
    while (Ligne(c, tampon, ligne)) {
      Noter(ligne);
      if (authentification > 0) {
        Ecrire(c, --authentification > 0 ? "334 UGFzc3dvcmQ6\r\n"
                  : FOptions.RefuserMotDePasse ? "535 5.7.8 identifiants refuses\r\n"
                                               : "235 ok\r\n");
        continue;
      }
      std::string verbe = ligne.substr(0, ligne.find(' '));
      if (verbe == "EHLO")
        Ecrire(c, std::string("250-essai\r\n") + (FOptions.SansAuthentification ? "" : "250-AUTH LOGIN PLAIN\r\n") + (FOptions.StartTls ? "250-STARTTLS\r\n" : "") +
                      "250 8BITMIME\r\n");
      else if (verbe == "STARTTLS" && FContexte) {
        Ecrire(c, "220 go\r\n");
        if (!DebutTls(c, FSsl)) break;
      } else if (verbe == "HELO" || verbe == "RSET")
        Ecrire(c, "250 ok\r\n");
      else if (verbe == "AUTH") {
        authentification = 2;
        Ecrire(c, "334 VXNlcm5hbWU6\r\n");
      } else if (verbe == "MAIL")
        Ecrire(c, FOptions.ReponseMailFrom);
      else if (verbe == "RCPT")
        Ecrire(c, ligne.find("refuse") != std::string::npos ? "550 5.1.1 boite inconnue\r\n" : "250 ok\r\n");
      else if (verbe == "DATA") {
        Ecrire(c, "354 go\r\n");
        std::string message;
        while (Ligne(c, tampon, ligne) && ligne != ".")
          message += (ligne.rfind("..", 0) == 0 ? ligne.substr(1) : ligne) + "\r\n";
        {
          std::lock_guard<std::mutex> v(FVerrou);
          FMessages.push_back(message);
        }
        Ecrire(c, "250 queued\r\n");
      } else if (verbe == "QUIT") {
        Ecrire(c, "221 bye\r\n");
        break;
      } else
        Ecrire(c, "502 unknown\r\n");
    }
    if (FSsl) SSL_free(FSsl);
    FSsl = nullptr;
    ::close(c);
  }

  TOptions FOptions;
  SSL_CTX* FContexte = nullptr;
  // The TLS of the connection being served (the tests open one at a time).
  static inline thread_local SSL* FSsl = nullptr;
  int FSocket = -1;
  uint16_t FPort = 0;
  std::atomic<bool> FFin{false};
  std::thread FThread;
  std::vector<std::thread> FConnexions;
  std::mutex FVerrou;
  std::vector<std::string> FCommandes;
  std::vector<std::string> FMessages;
};

}  // namespace kc::essai
