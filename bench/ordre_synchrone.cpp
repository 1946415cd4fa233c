// One synchronous order and its reply over 127.0.0.1 against an echo
// listener (a thread with a main loop of its own that sends every byte back),
// beside a plain anchor doing the same work in the same run:
//  - ours: TCommunicationTcpClient::EnvoyerOrdreSynchrone on the main loop;
//    the echoed frame comes back through the read event, the frame loop and
//    the order table, whose handler validates the order;
//  - anchor: a blocking socket that compresses the same inner frame with
//    compress2, writes it, reads the echoed frame and inflates it.
// Both sides must read back the same order: its id, addressing and length,
// one reply per round trip. Prints round trips per second and the ratio
// (ours / anchor).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "Ratios.h"
#include "clientserver/orders/CommunicationTcp.h"
#include "platform/BouclePrincipale.h"
#include "platform/Sockets.h"

namespace {
namespace banc_ordre_synchrone {

constexpr uint32_t kOrdreEcho = 0x20;
const uint32_t kBouclage = htonl(INADDR_LOOPBACK);

// The echo listener, in its own thread and loop.
class TEcho {
 public:
  TEcho() {
    std::promise<uint16_t> port;
    std::future<uint16_t> f = port.get_future();
    FThread = std::thread([this, &port] { Tourner(port); });
    Port = f.get();
  }
  ~TEcho() {
    FFin = true;
    FBoucle->Poster([] {});
    FThread.join();
  }
  uint16_t Port = 0;

 private:
  void Tourner(std::promise<uint16_t>& port) {
    kc::platform::TBouclePrincipale boucle;
    FBoucle = &boucle;
    kc::platform::TEcouteurTcp ecouteur(boucle);
    std::vector<std::unique_ptr<kc::platform::TSocketTcp>> connexions;
    ecouteur.DefinirSurConnexionEntrante([&](std::unique_ptr<kc::platform::TSocketTcp> s) {
      kc::platform::TSocketTcp* socket = s.get();
      kc::platform::TEvenementsSocketTcp e;
      e.Lecture = [socket] {
        char tampon[65536];
        int64_t n;
        while ((n = socket->Recevoir(tampon, sizeof tampon)) > 0)
          for (int64_t envoye = 0; envoye < n;) {
            int64_t pris = socket->Envoyer(tampon + envoye, static_cast<size_t>(n - envoye));
            if (pris < 0) return;
            envoye += pris;
          }
      };
      socket->DefinirEvenements(e);
      connexions.push_back(std::move(s));
    });
    ecouteur.Ecouter(kBouclage, 0);
    port.set_value(ecouteur.Port());
    while (!FFin)
      if (!boucle.TraiterUnMessage()) boucle.AttendreMessage();
  }

  std::thread FThread;
  std::atomic<bool> FFin{false};
  kc::platform::TBouclePrincipale* FBoucle = nullptr;
};

TEcho& Echo() {
  static TEcho echo;
  return echo;
}

// The client: the echoed order is its own reply.
class TClientBanc : public kc::TCommunicationTcpClient {
 public:
  TClientBanc() {
    DefinirOrdreReseau(kOrdreEcho, "ECHO", 0, 0, kc::TypeTraitementOrdre(this, &TClientBanc::Repondu));
  }
  bool Repondu(const kc::TAdresseSocket&, const kc::TypeInfosEchange& infos, uint32_t ordre, const uint8_t*,
               uint32_t taille) {
    Recu = {ordre, infos.IdentConnexion, static_cast<int>(infos.Genre), taille};
    ++Reponses;
    ValiderOrdreSynchrone();
    return true;
  }
  // The last order read back (id, connection, kind of addressing, length).
  using TRecu = std::tuple<uint32_t, int32_t, int, uint32_t>;
  TRecu Recu{};
  int64_t Reponses = 0;
};

void Verifier(benchmark::State& state, const TClientBanc::TRecu& recu, int64_t reponses) {
  kc::bench::Verifier(state, reponses == static_cast<int64_t>(state.iterations()), "une réponse par aller-retour");
  kc::bench::VerifierResultat(state, "ordre", recu);
}

void BM_OrdreSynchrone(benchmark::State& state) {
  TClientBanc client;
  client.SetAdresseDistant("127.0.0.1");
  client.SetPortDistant(std::to_string(Echo().Port));
  bool connecte = false;
  client.SurConnexion = [&](kc::TCommunicationTcp*, int32_t, int32_t) { connecte = true; };
  auto& boucle = kc::platform::TBouclePrincipale::Instance();
  if (!client.Activer(true)) {
    state.SkipWithError("activation");
    return;
  }
  while (!connecte) boucle.TraiterMessage();
  for (auto _ : state)
    if (!client.EnvoyerOrdreSynchrone(client.DuClient(0), kOrdreEcho, 5000)) {
      state.SkipWithError("no reply");
      break;
    }
  state.counters["allers-retours/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
  client.Desactiver(kc::MDA_Aucun, true);
  Verifier(state, client.Recu, client.Reponses);
}

void Ajouter32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool LireTout(int fd, uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t r = ::read(fd, p, n);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

void BM_AncreSocketBloquante(benchmark::State& state) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int un = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(Echo().Port);
  a.sin_addr.s_addr = kBouclage;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    state.SkipWithError("connect");
    return;
  }
  std::vector<uint8_t> retour(4096), interne(64);
  TClientBanc::TRecu recu{};
  int64_t reponses = 0;
  for (auto _ : state) {
    std::vector<uint8_t> entete{1, 0};
    Ajouter32(entete, kOrdreEcho);
    Ajouter32(entete, 0);  // the connection, as DuClient(0) addresses the server
    entete.push_back(kc::GE_Unique);
    Ajouter32(entete, 0);
    uLongf n = compressBound(static_cast<uLong>(entete.size()));
    std::vector<uint8_t> trame(6 + n);
    compress2(trame.data() + 6, &n, entete.data(), static_cast<uLong>(entete.size()), Z_DEFAULT_COMPRESSION);
    trame.resize(6 + n);
    trame[0] = 1;
    trame[1] = 1;
    std::memcpy(&trame[2], &n, 4);
    if (::write(fd, trame.data(), trame.size()) != static_cast<ssize_t>(trame.size()) ||
        !LireTout(fd, retour.data(), trame.size())) {
      state.SkipWithError("echo");
      break;
    }
    uLongf m = interne.size();
    if (uncompress(interne.data(), &m, retour.data() + 6, static_cast<uLong>(trame.size() - 6)) != Z_OK || m < 15) {
      state.SkipWithError("trame");
      break;
    }
    // The inner frame: version (2), order (4), connection (4), kind (1), length (4).
    uint32_t ordre, ident, taille;
    std::memcpy(&ordre, &interne[2], 4);
    std::memcpy(&ident, &interne[6], 4);
    std::memcpy(&taille, &interne[11], 4);
    recu = {ordre, static_cast<int32_t>(ident), interne[10], taille};
    ++reponses;
    benchmark::DoNotOptimize(interne.data());
  }
  state.counters["allers-retours/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
  ::close(fd);
  Verifier(state, recu, reponses);
}

BENCHMARK(BM_OrdreSynchrone)->UseRealTime();
BENCHMARK(BM_AncreSocketBloquante)->UseRealTime();

}  // namespace banc_ordre_synchrone
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_OrdreSynchrone/real_time", "BM_AncreSocketBloquante/real_time"}})
