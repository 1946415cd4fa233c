#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/BouclePrincipale.h"
#include "platform/PartageLectures.h"
#include "platform/Reseau.h"
#include "platform/Sockets.h"
#include "tests/commun/Boucle.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_sockets {

using namespace kc::platform;
using kc::essai::TournerJusqua;

namespace {

const uint32_t kBouclage = htonl(INADDR_LOOPBACK);

TBouclePrincipale& Boucle() { return TBouclePrincipale::Instance(); }

// A listener on 127.0.0.1 that keeps the connections it accepts.
struct TEcouteEssai {
  TEcouteurTcp ecouteur{Boucle()};
  std::vector<std::unique_ptr<TSocketTcp>> acceptes;
  TEcouteEssai() {
    ecouteur.DefinirSurConnexionEntrante([this](std::unique_ptr<TSocketTcp> s) { acceptes.push_back(std::move(s)); });
    ecouteur.Ecouter(kBouclage, 0);
  }
};

std::string Lire(TSocketTcp& s) {
  std::string r;
  char tampon[4096];
  int64_t n;
  while ((n = s.Recevoir(tampon, sizeof tampon)) > 0) r.append(tampon, static_cast<size_t>(n));
  return r;
}

}  // namespace

TEST(Sockets, TcpConnexionEchangeEtFin) {
  TEcouteEssai ecoute;
  ASSERT_NE(ecoute.ecouteur.Port(), 0);
  TSocketTcp client(Boucle());
  int connexions = 0, deconnexions = 0;
  std::string recu;
  TEvenementsSocketTcp e;
  e.Connexion = [&] { ++connexions; };
  e.Deconnexion = [&] { ++deconnexions; };
  e.Lecture = [&] { recu += Lire(client); };
  client.DefinirEvenements(e);
  client.Connecter("127.0.0.1", ecoute.ecouteur.Port());
  EXPECT_TRUE(client.Ouvert());
  ASSERT_TRUE(TournerJusqua([&] { return connexions == 1 && ecoute.acceptes.size() == 1; }));
  EXPECT_TRUE(client.Connecte());
  EXPECT_EQ(client.AdresseDistante(), (TPointIp{kBouclage, ecoute.ecouteur.Port()}));
  EXPECT_EQ(client.AdresseLocale().Adresse, kBouclage);

  TSocketTcp& serveur = *ecoute.acceptes[0];
  EXPECT_TRUE(serveur.Connecte());
  EXPECT_EQ(serveur.AdresseDistante(), client.AdresseLocale());
  std::string recuServeur;
  int finServeur = 0;
  TEvenementsSocketTcp es;
  es.Lecture = [&] { recuServeur += Lire(serveur); };
  es.Deconnexion = [&] { ++finServeur; };
  serveur.DefinirEvenements(es);

  EXPECT_EQ(client.Envoyer("bonjour", 7), 7);
  ASSERT_TRUE(TournerJusqua([&] { return recuServeur == "bonjour"; }));
  EXPECT_EQ(serveur.Envoyer("salut", 5), 5);
  ASSERT_TRUE(TournerJusqua([&] { return recu == "salut"; }));

  // The peer closes: the client sees the disconnection; closing fires nothing.
  serveur.Fermer();
  ASSERT_TRUE(TournerJusqua([&] { return deconnexions == 1; }));
  EXPECT_FALSE(client.Connecte());
  EXPECT_EQ(finServeur, 0);
  EXPECT_EQ(client.Envoyer("x", 1), -1);
  EXPECT_EQ(client.Recevoir(&recu[0], 1), -1);
}

TEST(Sockets, TcpEnvoiSansAttenteEtEvenementDEcriture) {
  TEcouteEssai ecoute;
  TSocketTcp client(Boucle());
  bool connecte = false;
  int ecritures = 0;
  TEvenementsSocketTcp e;
  e.Connexion = [&] { connecte = true; };
  e.Ecriture = [&] { ++ecritures; };
  client.DefinirEvenements(e);
  client.Connecter("127.0.0.1", ecoute.ecouteur.Port());
  ASSERT_TRUE(TournerJusqua([&] { return connecte && ecoute.acceptes.size() == 1; }));
  // Nobody reads: the socket takes what fits and says so, without waiting.
  const std::vector<char> bloc(1 << 20, 'z');
  int64_t total = 0;
  for (int i = 0; i < 64; ++i) {
    int64_t n = client.Envoyer(bloc.data(), bloc.size());
    ASSERT_GE(n, 0);
    total += n;
    if (n < static_cast<int64_t>(bloc.size())) break;
  }
  ASSERT_LT(total, 64 << 20) << "the socket never refused bytes";
  EXPECT_EQ(ecritures, 0);
  // The reader drains: the write event tells the room.
  TSocketTcp& serveur = *ecoute.acceptes[0];
  int64_t lus = 0;
  TEvenementsSocketTcp es;
  es.Lecture = [&] { lus += static_cast<int64_t>(Lire(serveur).size()); };
  serveur.DefinirEvenements(es);
  ASSERT_TRUE(TournerJusqua([&] { return ecritures >= 1; }));
  ASSERT_TRUE(TournerJusqua([&] { return lus == total; }));
}

TEST(Sockets, TcpConnexionRefusee) {
  // A port that was just free.
  uint16_t port;
  {
    TEcouteurTcp e(Boucle());
    e.Ecouter(kBouclage, 0);
    port = e.Port();
  }
  TSocketTcp client(Boucle());
  int code = 0;
  TEvenementErreurSocket genre = TEvenementErreurSocket::General;
  TEvenementsSocketTcp e;
  e.Erreur = [&](TEvenementErreurSocket g, int c) {
    genre = g;
    code = c;
  };
  client.DefinirEvenements(e);
  client.Connecter("127.0.0.1", port);
  ASSERT_TRUE(TournerJusqua([&] { return code != 0; }));
  EXPECT_EQ(code, ECONNREFUSED);
  EXPECT_EQ(genre, TEvenementErreurSocket::Connexion);
  EXPECT_FALSE(client.Ouvert());
  // A name that does not resolve: the same event, never an exception, and
  // the loop is not held meanwhile.
  code = 0;
  genre = TEvenementErreurSocket::General;
  EXPECT_NO_THROW(client.Connecter("nom-qui-n-existe-pas.invalid", 1));
  EXPECT_TRUE(client.Ouvert());
  ASSERT_TRUE(TournerJusqua([&] { return code != 0; }, std::chrono::milliseconds(30000)));
  EXPECT_EQ(code, EHOSTUNREACH);
  EXPECT_EQ(genre, TEvenementErreurSocket::Connexion);
  EXPECT_FALSE(client.Ouvert());
}

// A connection by host name: resolved, then connected; closed while the
// name resolves, no event comes.
TEST(Sockets, TcpConnexionParNomDHote) {
  TEcouteEssai ecoute;
  TSocketTcp client(Boucle());
  bool connecte = false;
  int code = 0;
  TEvenementsSocketTcp e;
  e.Connexion = [&] { connecte = true; };
  e.Erreur = [&](TEvenementErreurSocket, int c) { code = c; };
  client.DefinirEvenements(e);
  client.Connecter("localhost", ecoute.ecouteur.Port());
  ASSERT_TRUE(TournerJusqua([&] { return connecte || code != 0; }));
  EXPECT_TRUE(connecte) << "erreur " << code;
  EXPECT_TRUE(TournerJusqua([&] { return ecoute.acceptes.size() == 1; }));
  connecte = false;
  client.Connecter("localhost", ecoute.ecouteur.Port());
  client.Fermer();
  kc::essai::TournerPendant(std::chrono::milliseconds(300));
  EXPECT_FALSE(connecte);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(client.Ouvert());
}

TEST(Sockets, TcpDetruitDansSonEvenement) {
  TEcouteEssai ecoute;
  auto client = std::make_unique<TSocketTcp>(Boucle());
  bool fin = false;
  TEvenementsSocketTcp e;
  e.Deconnexion = [&] {
    client.reset();
    fin = true;
  };
  client->DefinirEvenements(e);
  client->Connecter("127.0.0.1", ecoute.ecouteur.Port());
  ASSERT_TRUE(TournerJusqua([&] { return ecoute.acceptes.size() == 1; }));
  ecoute.acceptes.clear();
  ASSERT_TRUE(TournerJusqua([&] { return fin; }));
  EXPECT_EQ(client, nullptr);
}

TEST(Sockets, UdpDatagrammes) {
  TSocketUdp a(Boucle()), b(Boucle());
  ASSERT_EQ(a.Ouvrir(kBouclage, 0), 0);
  ASSERT_EQ(b.Ouvrir(kBouclage, 0), 0);
  std::vector<std::pair<std::string, TPointIp>> recus;
  b.DefinirSurDatagramme([&](const uint8_t* p, size_t n, const TPointIp& de) {
    recus.emplace_back(std::string(reinterpret_cast<const char*>(p), n), de);
  });
  const TPointIp versB{kBouclage, b.PortLocal()};
  EXPECT_EQ(a.EnvoyerVers(versB, "un", 2), 0);
  // Larger than the largest datagram read, and empty: both dropped.
  const std::vector<char> trop(TSocketUdp::kTailleMaxDatagramme + 1, 'x');
  EXPECT_EQ(a.EnvoyerVers(versB, trop.data(), trop.size()), 0);
  EXPECT_EQ(a.EnvoyerVers(versB, "", 0), 0);
  const std::vector<char> juste(TSocketUdp::kTailleMaxDatagramme, 'y');
  EXPECT_EQ(a.EnvoyerVers(versB, juste.data(), juste.size()), 0);
  EXPECT_EQ(a.EnvoyerVers(versB, "deux", 4), 0);
  ASSERT_TRUE(TournerJusqua([&] { return recus.size() == 3; }));
  kc::essai::TournerPendant(std::chrono::milliseconds(50));
  ASSERT_EQ(recus.size(), 3u);
  EXPECT_EQ(recus[0].first, "un");
  EXPECT_EQ(recus[0].second, (TPointIp{kBouclage, a.PortLocal()}));
  EXPECT_EQ(recus[1].first.size(), TSocketUdp::kTailleMaxDatagramme);
  EXPECT_EQ(recus[2].first, "deux");
}

TEST(Sockets, UdpPortOccupe) {
  TSocketUdp a(Boucle()), b(Boucle());
  ASSERT_EQ(a.Ouvrir(kBouclage, 0), 0);
  EXPECT_EQ(b.Ouvrir(kBouclage, a.PortLocal()), EADDRINUSE);
  EXPECT_FALSE(b.Ouvert());
  EXPECT_EQ(b.PortLocal(), 0);
}

// With the main thread's data shared (platform/PartageLectures.h), a reading
// marked LectureSansRetenue starts with the data given up: its bytes are
// received while a reader holds its share, and only its taking the data back
// waits for the reader. Unmarked, the reading waits for the reader before it
// starts. The end of the connection is handled with the data held either way.
TEST(Sockets, AReadingWithoutHoldReceivesWhileAReaderRuns) {
  for (const bool sansRetenue : {false, true}) {
    SCOPED_TRACE(sansRetenue ? "LectureSansRetenue" : "lecture retenue");
    TPartageLectures::Activer();
    struct TFin {
      ~TFin() { TPartageLectures::Desactiver(); }
    } fin;
    TEcouteEssai ecoute;
    // The client: a plain socket, written from the reader's thread.
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    struct TFermer {
      int fd;
      ~TFermer() {
        if (fd >= 0) ::close(fd);
      }
    } fermer{client};
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = kBouclage;
    adresse.sin_port = htons(ecoute.ecouteur.Port());
    ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
    ASSERT_TRUE(TournerJusqua([&] { return ecoute.acceptes.size() == 1; }));
    TSocketTcp& serveur = *ecoute.acceptes[0];
    std::atomic<bool> lu{false}, envoye{false}, luPendantLecture{false};
    bool detenuAuDebut = true, detenuApresRetenue = false, detenuALaFin = false;
    std::string recu;
    int fins = 0;
    TEvenementsSocketTcp es;
    es.LectureSansRetenue = sansRetenue;
    es.Lecture = [&] {
      detenuAuDebut = TPartageLectures::DetenuIci();
      recu += Lire(serveur);
      lu = true;
      TPartageLectures::Retenir();
      detenuApresRetenue = TPartageLectures::DetenuIci();
    };
    es.Deconnexion = [&] {
      detenuALaFin = TPartageLectures::DetenuIci();
      ++fins;
    };
    serveur.DefinirEvenements(es);
    // The reader sends the bytes once it holds its share, and keeps it until
    // they were read or 500 ms passed.
    std::thread lecteur([&] {
      const TPartageLectures::TLecture lecture;
      envoye = ::send(client, "octets", 6, MSG_NOSIGNAL) == 6;
      const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
      while (!lu && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      luPendantLecture = lu.load();
    });
    // The loop waits with the data given up; a timer of its own wakes it
    // only every 2 s (a wake takes the data back, and would then wait for
    // the reader).
    TBouclePrincipale& boucle = Boucle();
    const uint64_t reveil = boucle.AjouterMinuterie(std::chrono::milliseconds(2000), [] {}, true);
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (recu != "octets" && std::chrono::steady_clock::now() < limite)
      if (!boucle.TraiterUnMessage()) boucle.AttendreMessage();
    boucle.SupprimerMinuterie(reveil);
    {
      const TPartageLectures::TCession cession;
      lecteur.join();
    }
    ASSERT_TRUE(envoye.load());
    ASSERT_EQ(recu, "octets");
    EXPECT_EQ(luPendantLecture.load(), sansRetenue);
    EXPECT_EQ(detenuAuDebut, !sansRetenue);
    EXPECT_TRUE(detenuApresRetenue);
    ::close(client);
    fermer.fd = -1;
    ASSERT_TRUE(TournerJusqua([&] { return fins == 1; }));
    EXPECT_TRUE(detenuALaFin);
  }
}

}  // namespace essai_platform_sockets
