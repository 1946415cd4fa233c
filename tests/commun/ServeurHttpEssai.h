#pragma once
// A small HTTP server for tests on 127.0.0.1, port chosen by the system: per
// path, the raw answer to write (status line, headers and body as given), or
// silence (the connection is held open without an answer until the server
// ends). It reads one request per connection and closes the connection after
// answering, unless the answer keeps it alive ("Connection: keep-alive" sent
// by the test's own text, then further requests are read on it). An answer
// may also trickle: one byte at a time, a pause between bytes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kc::essai {

class TServeurHttpEssai {
 public:
  TServeurHttpEssai() {
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (FSocket < 0 || ::bind(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(FSocket, 64) != 0)
      throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    socklen_t l = sizeof a;
    ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&a), &l);
    FPort = ntohs(a.sin_port);
    FThread = std::thread([this] { Accepter(); });
  }
  ~TServeurHttpEssai() {
    FFin = true;
    ::shutdown(FSocket, SHUT_RDWR);
    ::close(FSocket);
    FThread.join();
    for (std::thread& t : FConnexions) t.join();
  }
  // The raw answer to a path ("/x"); an empty text: silence.
  void Definir(const std::string& chemin, std::string reponseBrute) {
    std::lock_guard<std::mutex> v(FVerrou);
    FReponses[chemin] = std::move(reponseBrute);
    FPauses.erase(chemin);
  }
  // The answer to a path written one byte at a time, `pause` between bytes,
  // until it is written, the client leaves or the server ends.
  void DefinirGoutteAGoutte(const std::string& chemin, std::string reponseBrute, std::chrono::milliseconds pause) {
    std::lock_guard<std::mutex> v(FVerrou);
    FReponses[chemin] = std::move(reponseBrute);
    FPauses[chemin] = pause;
  }
  // A plain answer with a length.
  static std::string Reponse(int statut, const std::string& texte, const std::string& corps,
                             const std::string& entetes = "", const std::string& version = "HTTP/1.1") {
    return version + " " + std::to_string(statut) + " " + texte + "\r\n" + entetes +
           "Content-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps;
  }
  // The value of a request's header (blanks after the colon skipped),
  // "<absent>" when it has none of that name.
  static std::string ValeurEntete(const std::string& requete, const std::string& nom) {
    size_t i = requete.find("\r\n" + nom + ":");
    if (i == std::string::npos) return "<absent>";
    i += nom.size() + 3;
    while (i < requete.size() && requete[i] == ' ') ++i;
    return requete.substr(i, requete.find("\r\n", i) - i);
  }
  // The requests received, raw (request line, headers and body).
  std::vector<std::string> Requetes() {
    std::lock_guard<std::mutex> v(FVerrou);
    return FRequetes;
  }
  // A port of 127.0.0.1 on which nothing listens (bound, then closed).
  static int PortFerme() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
      throw std::runtime_error("test server: cannot bind on 127.0.0.1");
    socklen_t l = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
    ::close(s);
    return ntohs(a.sin_port);
  }
  int Connexions() const { return FNombreConnexions; }
  int Port() const { return FPort; }
  std::string Url(const std::string& chemin) const { return "http://127.0.0.1:" + std::to_string(FPort) + chemin; }

 private:
  void Accepter() {
    while (!FFin) {
      const int c = ::accept(FSocket, nullptr, nullptr);
      if (c < 0) return;
      ++FNombreConnexions;
      std::lock_guard<std::mutex> v(FVerrou);
      FConnexions.emplace_back([this, c] { Servir(c); });
    }
  }
  // Waits for data up to the end of the server; false at its end.
  bool Attendre(int c) {
    while (!FFin) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }
  void Servir(int c) {
    std::string tampon;
    for (;;) {
      // One request: headers, then the body of its Content-Length.
      size_t finEntetes;
      while ((finEntetes = tampon.find("\r\n\r\n")) == std::string::npos) {
        if (!Attendre(c)) return Fermer(c);
        char buf[4096];
        const ssize_t n = ::read(c, buf, sizeof buf);
        if (n <= 0) return Fermer(c);
        tampon.append(buf, size_t(n));
      }
      size_t longueur = 0;
      const size_t pl = tampon.find("Content-Length: ");
      if (pl != std::string::npos && pl < finEntetes) longueur = std::stoul(tampon.substr(pl + 16));
      while (tampon.size() < finEntetes + 4 + longueur) {
        if (!Attendre(c)) return Fermer(c);
        char buf[4096];
        const ssize_t n = ::read(c, buf, sizeof buf);
        if (n <= 0) return Fermer(c);
        tampon.append(buf, size_t(n));
      }
      const std::string requete = tampon.substr(0, finEntetes + 4 + longueur);
      tampon.erase(0, requete.size());
      const size_t e1 = requete.find(' '), e2 = requete.find(' ', e1 + 1);
      std::string chemin = requete.substr(e1 + 1, e2 - e1 - 1);
      std::string reponse = Reponse(404, "Not Found", "absent", "Connection: close\r\n");
      std::chrono::milliseconds pause{0};
      {
        std::lock_guard<std::mutex> v(FVerrou);
        FRequetes.push_back(requete);
        auto it = FReponses.find(chemin);
        if (it != FReponses.end()) reponse = it->second;
        auto p = FPauses.find(chemin);
        if (p != FPauses.end()) pause = p->second;
      }
      if (reponse.empty()) {  // silence until the end
        while (!FFin) ::usleep(20000);
        return Fermer(c);
      }
      for (size_t ecrit = 0; ecrit < reponse.size();) {
        if (pause.count() > 0 && ecrit > 0) {
          if (FFin) return Fermer(c);
          std::this_thread::sleep_for(pause);
        }
        const size_t morceau = pause.count() > 0 ? 1 : reponse.size() - ecrit;
        const ssize_t n = ::send(c, reponse.data() + ecrit, morceau, MSG_NOSIGNAL);
        if (n <= 0) return Fermer(c);
        ecrit += size_t(n);
      }
      if (reponse.find("Connection: keep-alive") == std::string::npos) return Fermer(c);
    }
  }
  static void Fermer(int c) { ::close(c); }

  int FSocket = -1;
  int FPort = 0;
  std::atomic<bool> FFin{false};
  std::atomic<int> FNombreConnexions{0};
  std::thread FThread;
  std::mutex FVerrou;
  std::vector<std::thread> FConnexions;
  std::map<std::string, std::string> FReponses;
  std::map<std::string, std::chrono::milliseconds> FPauses;
  std::vector<std::string> FRequetes;
};

}  // namespace kc::essai
