#pragma once
// What the benchmarks of the HTTP server share: keep-alive clients on
// blocking sockets, the main loop run until a condition, and the anchor: a
// bare Beast responder on its own thread giving fixed bytes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/BouclePrincipale.h"
#include "platform/ServeurHttp.h"

namespace kc::banc {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

inline constexpr int kRequetesParClient = 200;

// A blocking TCP socket connected to 127.0.0.1:port, without delay on
// sends, its reads given up after `secondes`; -1 when it cannot connect.
inline int ConnecterBouclage(uint16_t port, int secondes) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval delai{secondes, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  int un = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A keep-alive client on a blocking socket.
class TClient {
 public:
  TClient(uint16_t port, std::string requete) : FFd(ConnecterBouclage(port, 10)), FRequete(std::move(requete)) {
    FOk = FFd >= 0;
  }
  ~TClient() {
    if (FFd >= 0) ::close(FFd);
  }

  // One request and its whole answer (its body in `corps` when given); false
  // on any failure.
  bool Requete(std::string* corps = nullptr) {
    if (!FOk || ::send(FFd, FRequete.data(), FRequete.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(FRequete.size()))
      return false;
    size_t fin;
    while ((fin = FTampon.find("\r\n\r\n")) == std::string::npos)
      if (!Lire()) return false;
    const size_t cl = FTampon.find("Content-Length: ");
    if (cl == std::string::npos || cl > fin || FTampon.compare(0, 12, "HTTP/1.1 200") != 0) return false;
    const size_t total = fin + 4 + std::stoul(FTampon.substr(cl + 16));
    FTampon.reserve(total);  // a large body read without regrowing the buffer
    while (FTampon.size() < total)
      if (!Lire()) return false;
    if (corps) *corps = FTampon.substr(fin + 4, total - fin - 4);
    FTampon.erase(0, total);
    return true;
  }

 private:
  bool Lire() {
    char t[65536];
    const ssize_t n = ::recv(FFd, t, sizeof t, 0);
    if (n <= 0) return false;
    FTampon.append(t, static_cast<size_t>(n));
    return true;
  }
  int FFd;
  std::string FRequete;
  bool FOk = false;
  std::string FTampon;
};

// Starts `n` clients of kRequetesParClient requests each; `fini` counts those
// done. With `corps` (n bodies), client i leaves there the body of its last
// answer, for the benchmark to check.
inline std::vector<std::thread> LancerClients(uint16_t port, const std::string& requete, int n, std::atomic<int>& fini,
                                              std::atomic<bool>& echec, std::vector<std::string>* corps = nullptr) {
  std::vector<std::thread> clients;
  for (int i = 0; i < n; ++i)
    clients.emplace_back([port, requete, &fini, &echec, dernier = corps ? &(*corps)[static_cast<size_t>(i)] : nullptr] {
      TClient c(port, requete);
      for (int k = 0; k < kRequetesParClient; ++k)
        if (!c.Requete(k + 1 == kRequetesParClient ? dernier : nullptr)) {
          echec = true;
          break;
        }
      ++fini;
      // Wakes the main loop, which waits for a message: the end is seen now,
      // not at its next timer.
      kc::platform::TBouclePrincipale::Instance().Poster([] {});
    });
  return clients;
}

inline void TournerJusqua(const std::function<bool()>& fini) {
  kc::platform::TBouclePrincipale& boucle = kc::platform::TBouclePrincipale::Instance();
  while (!fini()) boucle.TraiterMessage();
}

// Each iteration: `connexions` clients of kRequetesParClient requests on the
// port, the main loop run meanwhile when our server answers (`tourner`);
// the requests are the items. Answers the body of each client's last answer.
template <class Etat>
std::vector<std::string> MesurerClients(Etat& etat, uint16_t port, const std::string& requete, int connexions,
                                        bool tourner) {
  std::vector<std::string> corps(static_cast<size_t>(connexions));
  for (auto _ : etat) {
    std::atomic<int> fini{0};
    std::atomic<bool> echec{false};
    std::vector<std::thread> clients = LancerClients(port, requete, connexions, fini, echec, &corps);
    if (tourner) TournerJusqua([&] { return fini == connexions; });
    for (std::thread& c : clients) c.join();
    if (echec) etat.SkipWithError("a request failed");
  }
  etat.SetItemsProcessed(etat.iterations() * kRequetesParClient * connexions);
  return corps;
}


class TAncre {
 public:
  // Answers every request 200 with this body and content type.
  TAncre(std::string corps, std::string type)
      : FCorps(std::move(corps)), FType(std::move(type)), FAccepteur(FIo, tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    Accepter();
    FThread = std::thread([this] { FIo.run(); });
  }
  ~TAncre() {
    FIo.stop();
    FThread.join();
  }
  uint16_t Port() const { return FAccepteur.local_endpoint().port(); }

 private:
  struct TSession : std::enable_shared_from_this<TSession> {
    // The read buffer starts at 64 KiB: an empty flat_buffer reads 512 bytes
    // at a time, and a large request's body then costs a receive (and a wait
    // on epoll) per 512 bytes.
    TSession(tcp::socket s, const TAncre& a) : Flux(std::move(s)), Ancre(a) { Tampon.reserve(65536); }
    void Lire() {
      Requete = {};
      http::async_read(Flux, Tampon, Requete, [s = shared_from_this()](beast::error_code ec, size_t) {
        if (!ec) s->Repondre();
      });
    }
    void Repondre() {
      Reponse = {};
      Reponse.version(11);
      Reponse.result(http::status::ok);
      Reponse.reason("OK");
      Reponse.set(http::field::content_length, std::to_string(Ancre.FCorps.size()));
      Reponse.set(http::field::content_type, Ancre.FType);
      Reponse.set(http::field::server, "12.0.2.0");
      Reponse.set(http::field::date, kc::platform::DateHttp());
      Reponse.body() = Ancre.FCorps;
      http::async_write(Flux, Reponse, [s = shared_from_this()](beast::error_code ec, size_t) {
        if (!ec) s->Lire();
      });
    }
    beast::tcp_stream Flux;
    const TAncre& Ancre;
    beast::flat_buffer Tampon;
    http::request<http::string_body> Requete;
    http::response<http::string_body> Reponse;
  };

  void Accepter() {
    FAccepteur.async_accept([this](beast::error_code ec, tcp::socket s) {
      if (ec) return;
      std::make_shared<TSession>(std::move(s), *this)->Lire();
      Accepter();
    });
  }

  std::string FCorps, FType;
  asio::io_context FIo;
  tcp::acceptor FAccepteur;
  std::thread FThread;
};

}  // namespace kc::banc
