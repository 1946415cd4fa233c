// Requests per second through the HTTP server (the listener's thread, the two
// hand-overs to the main loop, the handler) against a plain anchor: a bare
// Beast responder on its own thread giving the same bytes. Both on loopback,
// keep-alive, with 1 and 8 client connections of 200 requests each.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ServicesApplication.h"
#include "core/object/ObjetInterfacable.h"
#include "platform/BouclePrincipale.h"
#include "platform/ServeurHttp.h"
#include "webservice/ServeurHttp.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

constexpr int kRequetesParClient = 200;

// A keep-alive client on a blocking socket.
class TClient {
 public:
  explicit TClient(uint16_t port) : FFd(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval delai{10, 0};
    ::setsockopt(FFd, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
    int un = 1;
    ::setsockopt(FFd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    FOk = ::connect(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~TClient() { ::close(FFd); }

  // One request and its whole answer; false on any failure.
  bool Requete() {
    static constexpr char kRequete[] = "GET /kc/x HTTP/1.1\r\nHost: banc\r\n\r\n";
    if (!FOk || ::send(FFd, kRequete, sizeof kRequete - 1, MSG_NOSIGNAL) != sizeof kRequete - 1) return false;
    size_t fin;
    while ((fin = FTampon.find("\r\n\r\n")) == std::string::npos)
      if (!Lire()) return false;
    const size_t cl = FTampon.find("Content-Length: ");
    if (cl == std::string::npos || cl > fin || FTampon.compare(0, 12, "HTTP/1.1 200") != 0) return false;
    const size_t total = fin + 4 + std::stoul(FTampon.substr(cl + 16));
    while (FTampon.size() < total)
      if (!Lire()) return false;
    FTampon.erase(0, total);
    return true;
  }

 private:
  bool Lire() {
    char t[4096];
    const ssize_t n = ::recv(FFd, t, sizeof t, 0);
    if (n <= 0) return false;
    FTampon.append(t, static_cast<size_t>(n));
    return true;
  }
  int FFd;
  bool FOk = false;
  std::string FTampon;
};

// Starts `n` clients of kRequetesParClient requests each; `fini` counts those done.
std::vector<std::thread> LancerClients(uint16_t port, int n, std::atomic<int>& fini, std::atomic<bool>& echec) {
  std::vector<std::thread> clients;
  for (int i = 0; i < n; ++i)
    clients.emplace_back([port, &fini, &echec] {
      TClient c(port);
      for (int k = 0; k < kRequetesParClient; ++k)
        if (!c.Requete()) {
          echec = true;
          break;
        }
      ++fini;
    });
  return clients;
}

// --- ours

class TServeurBanc : public kc::TServeurHttp {
 public:
  TServeurBanc() : TServeurHttp("http://127.0.0.1:0/kc/", false) {}
  ~TServeurBanc() override { SetActif(false); }

 protected:
  void TraiterRequete(kc::TEchangeServeurHttp& e) override {
    e.SetStatut(200, "OK");
    e.SetCorpsReponse("ok", "text/plain");
  }
};

void TournerJusqua(const std::function<bool()>& fini) {
  kc::platform::TBouclePrincipale& boucle = kc::platform::TBouclePrincipale::Instance();
  while (!fini()) boucle.TraiterMessage();
}

void ServeurHttp_KeepAlive(benchmark::State& etat) {
  kc::platform::TBouclePrincipale& boucle = kc::platform::TBouclePrincipale::Instance();
  boucle.SurInactivite = [] { return kc::TServicesApplication::Invoquer(kc::dsiIdle); };
  const uint64_t tic = boucle.AjouterMinuterie(
      50ms, [] {}, true);
  kc::TPossede<TServeurBanc> serveur(kc::Nouveau<TServeurBanc>());
  serveur->SetActif(true);
  TournerJusqua([&] { return serveur->PortEcoute() != 0; });
  const int n = static_cast<int>(etat.range(0));
  for (auto _ : etat) {
    std::atomic<int> fini{0};
    std::atomic<bool> echec{false};
    std::vector<std::thread> clients = LancerClients(serveur->PortEcoute(), n, fini, echec);
    TournerJusqua([&] { return fini == n; });
    for (std::thread& c : clients) c.join();
    if (echec) etat.SkipWithError("a request failed");
  }
  etat.SetItemsProcessed(etat.iterations() * n * kRequetesParClient);
  serveur.reset();
  boucle.SupprimerMinuterie(tic);
  boucle.SurInactivite = nullptr;
}

// --- the anchor

class TAncre {
 public:
  TAncre() : FAccepteur(FIo, tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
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
    explicit TSession(tcp::socket s) : Flux(std::move(s)) {}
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
      Reponse.set(http::field::content_length, "2");
      Reponse.set(http::field::content_type, "text/plain");
      Reponse.set(http::field::server, "12.0.2.0");
      Reponse.set(http::field::date, kc::platform::DateHttp());
      Reponse.body() = "ok";
      http::async_write(Flux, Reponse, [s = shared_from_this()](beast::error_code ec, size_t) {
        if (!ec) s->Lire();
      });
    }
    beast::tcp_stream Flux;
    beast::flat_buffer Tampon;
    http::request<http::string_body> Requete;
    http::response<http::string_body> Reponse;
  };

  void Accepter() {
    FAccepteur.async_accept([this](beast::error_code ec, tcp::socket s) {
      if (ec) return;
      std::make_shared<TSession>(std::move(s))->Lire();
      Accepter();
    });
  }

  asio::io_context FIo;
  tcp::acceptor FAccepteur;
  std::thread FThread;
};

void Ancre_KeepAlive(benchmark::State& etat) {
  TAncre ancre;
  const int n = static_cast<int>(etat.range(0));
  for (auto _ : etat) {
    std::atomic<int> fini{0};
    std::atomic<bool> echec{false};
    std::vector<std::thread> clients = LancerClients(ancre.Port(), n, fini, echec);
    for (std::thread& c : clients) c.join();
    if (echec) etat.SkipWithError("a request failed");
  }
  etat.SetItemsProcessed(etat.iterations() * n * kRequetesParClient);
}

BENCHMARK(ServeurHttp_KeepAlive)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Ancre_KeepAlive)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#include "bench/Ratios.h"
KC_BENCHMARK_MAIN_AVEC_RATIOS({{"ServeurHttp_KeepAlive/1/real_time", "Ancre_KeepAlive/1/real_time"},
                               {"ServeurHttp_KeepAlive/8/real_time", "Ancre_KeepAlive/8/real_time"}})
