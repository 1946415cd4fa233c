// The program ServeurDonneesBouclage, started by the test helper on a free
// port of 127.0.0.1, against the TCP client channel.
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/orders/CommunicationTcp.h"
#include "clientserver/orders/OrdresReseau.h"
#include "core/InitialisationCore.h"
#include "peer/OrdreEchoBouclage.h"
#include "tests/commun/Boucle.h"
#include "tests/commun/ProgrammeBouclage.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_peer_programme {

using namespace kc;
using namespace kc::essai;

namespace {

// The initialisers run in the test's own process before each test, because the client side builds
// and decodes orders there. The server is a separate program that each test starts for itself.
class ProgrammeBouclage : public testing::Test {
 protected:
  void SetUp() override {
    InitialiserUnitesCore();
    InitialiserUnitesOrdresReseau();
    InitialiserUnitesBouclage();
  }
};

// A plain TCP connection to 127.0.0.1 with blocking calls bounded in time.
class TConnexionBrute {
 public:
  // The constructor reports failure only through Connectee, which stays false when either the
  // socket or the connection fails, so callers check it before sending.
  explicit TConnexionBrute(uint16_t port) : FSocket(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port and address must be in network byte order, hence htons and htonl.
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Connectee = FSocket >= 0 && ::connect(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~TConnexionBrute() {
    if (FSocket >= 0) ::close(FSocket);
  }
  // True only when one send takes the whole buffer; a partial send counts as a failure.
  // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
  // that would end the test process.
  bool Envoyer(const std::vector<uint8_t>& octets) {
    return ::send(FSocket, octets.data(), octets.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(octets.size());
  }
  // Reads until the server closes (true) or the delay ends (false).
  bool FermeeParLeServeur(std::chrono::milliseconds delai) {
    // The deadline is fixed once, so bytes received or an interrupted poll do not extend the wait;
    // each turn recomputes what is left.
    const auto fin = std::chrono::steady_clock::now() + delai;
    for (;;) {
      const auto reste =
          std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now()).count();
      // This test also keeps a negative timeout from reaching poll, which would then wait without
      // limit.
      if (reste <= 0) return false;
      pollfd p{FSocket, POLLIN, 0};
      // A timeout or a poll error returns to the top of the loop, where the deadline decides.
      if (::poll(&p, 1, static_cast<int>(reste)) <= 0) continue;
      uint8_t b[4096];
      const ssize_t n = ::recv(FSocket, b, sizeof b, 0);
      // Zero is an orderly close and a negative value an error such as a reset; both count as
      // closed. Received bytes are discarded and the wait goes on.
      if (n <= 0) return true;
    }
  }
  bool Connectee = false;

 private:
  int FSocket;
};

}  // namespace

// Malformed frames from one address get it blacklisted: its next connection
// is closed at once. Without the blacklisting, the same connection is served.
TEST_F(ProgrammeBouclage, ListeNoireFermeLaQuatriemeConnexion) {
  struct TCas {
    const char* Nom;
    std::vector<std::string> Options;
    bool Refusee;
  } cas[] = {
      {"liste noire", {"--liste-noire-evenement", "EchangeDonnées:10", "--liste-noire-limite", "30"}, true},
      {"limite non atteinte", {"--liste-noire-evenement", "EchangeDonnées:10", "--liste-noire-limite", "31"}, false},
      {"plage privilégiée",
       {"--liste-noire-evenement", "EchangeDonnées:10", "--liste-noire-limite", "30", "--liste-noire-privilege",
        "127.0.0.0-127.0.0.1"},
       false},
      {"sans liste noire", {}, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new program for each case starts with no earlier connections, which the "#4" looked for in
    // the journal relies on.
    TProgrammeBouclage programme;
    ASSERT_TRUE(programme.Demarrer(c.Options)) << programme.Erreur();
    // Three connections, each closed by the server on its malformed frame
    // (an unknown version).
    for (int i = 0; i < 3; ++i) {
      TConnexionBrute connexion(programme.Port());
      ASSERT_TRUE(connexion.Connectee);
      ASSERT_TRUE(connexion.Envoyer({2, 1, 0, 0, 0, 0}));
      // Waiting for the close ensures the server has dealt with this frame before the next
      // connection opens.
      ASSERT_TRUE(connexion.FermeeParLeServeur(kDelaiProgramme)) << programme.Journal();
    }
    TConnexionBrute quatrieme(programme.Port());
    // Even a refused connection is established at TCP level first, so a refusal shows as a close
    // and not as a failed connect.
    ASSERT_TRUE(quatrieme.Connectee);
    // A served connection stays open without a frame; a refused one closes
    // at once.
    EXPECT_EQ(quatrieme.FermeeParLeServeur(c.Refusee ? kDelaiProgramme : std::chrono::milliseconds(1500)), c.Refusee)
        << programme.Journal();
    EXPECT_EQ(programme.Arreter(SIGTERM), 0) << programme.Journal();
    const std::string journal = programme.Journal();
    // Comparing with the expected flag checks both ways: the message must be there when refused
    // and absent otherwise.
    EXPECT_EQ(journal.find("refusée : adresse en liste noire") != std::string::npos, c.Refusee) << journal;
    EXPECT_EQ(journal.find("#4 connexion de 127.0.0.1:") != std::string::npos, !c.Refusee) << journal;
  }
}

TEST_F(ProgrammeBouclage, ServeUnClientPuisSArreteSurSignal) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TProgrammeBouclage programme;
    ASSERT_TRUE(programme.Demarrer({"--ident-serveur", "7"})) << programme.Erreur();
    TCommunicationTcpClient client;
    client.SetAttenteApresArretImminent(0);
    client.SetAdresseDistant("127.0.0.1");
    client.SetPortDistant(std::to_string(programme.Port()));
    std::vector<uint32_t> annonces;
    client.OnReceptionHostServeur = [&](TCommunicationIp*, int32_t, const TAdresseSocket&, TEnvoiHostServeur& h) {
      annonces.push_back(h.IdentServeurDonnees());
      return true;
    };
    std::vector<std::string> reponses;
    // The reply is decoded into a fresh order of the same class, then flattened to name, number
    // and text for one comparison.
    client.OnReceptionReponseOrdre = [&](const TypeInfosEchange&, const std::string& nom, const uint8_t* p,
                                         uint32_t n) {
      TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(nullptr);
      LireReponseOrdre(*o, p, n, nullptr);
      reponses.push_back(nom + " " + std::to_string(o->EchoNombre) + " " + o->EchoTexte);
    };
    int deconnexions = 0;
    client.SurDeconnexion = [&](TCommunicationTcp*, int32_t, int32_t) { ++deconnexions; };
    ASSERT_TRUE(client.Activer(true));
    // Activation alone does not mean the server has announced itself; the identifiers checked
    // below are read once the announcement has arrived.
    ASSERT_TRUE(TournerJusqua([&] { return !annonces.empty(); })) << programme.Journal();
    EXPECT_EQ(client.IdentConnexionDirecte(), 1);
    // 7 is the value given to --ident-serveur above.
    EXPECT_EQ(client.IdentConnexionServeurDonnees(), 7);
    EXPECT_EQ(annonces, (std::vector<uint32_t>{7}));
    // The program knows its own order.
    TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(nullptr);
    o->Nombre = 12;
    o->Texte = "écho";
    std::vector<uint8_t> octets = EcrireRequeteOrdre(*o, true, nullptr);
    client.EnvoyerOrdreReseau(client.DuClient(0), TypeChaineCourte128("TOrdreEchoBouclage"), 0, 1, octets);
    ASSERT_TRUE(TournerJusqua([&] { return !reponses.empty(); })) << programme.Journal();
    // Comparing the whole vector also rejects a second reply.
    EXPECT_EQ(reponses, (std::vector<std::string>{"TOrdreEchoBouclage 12 écho"}));

    // The program is stopped while the client is still connected, so the client must see exactly
    // one disconnection.
    EXPECT_EQ(programme.Arreter(signal), 0) << programme.Journal();
    ASSERT_TRUE(TournerJusqua([&] { return deconnexions == 1; }));
    const std::string journal = programme.Journal();
    EXPECT_NE(journal.find("#1 connexion de 127.0.0.1:"), std::string::npos) << journal;
    EXPECT_NE(journal.find("#1 ordre réseau TOrdreEchoBouclage"), std::string::npos) << journal;
    EXPECT_NE(journal.find("#1 réponse TOrdreEchoBouclage"), std::string::npos) << journal;
  }
}

TEST_F(ProgrammeBouclage, LigneDeCommandeRefusee) {
  struct TCas {
    std::vector<std::string> Options;
    int Code;
  };
  // The two refused addresses exit with 1, the other cases with 2: values out of range (70000 is
  // above 65535, 300 above 255), an unknown option, a missing value. Each case needs at least one
  // option, since the first labels the trace.
  const std::vector<TCas> cas = {
      {{"--adresse", "192.168.1.10"}, 1},
      {{"--adresse", "localhost"}, 1},
      {{"--port", "70000"}, 2},
      {{"--ident-serveur", "0"}, 2},
      {{"--duree-max", "0"}, 2},
      {{"--inconnue", "1"}, 2},
      {{"--port"}, 2},
      {{"--liste-noire-evenement", "EchangeDonnées:-1"}, 2},
      {{"--liste-noire-limite", "0"}, 2},
      {{"--liste-noire-privilege", "127.0.0.1-127.0.0.300"}, 2},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Options[0]);
    TProgrammeBouclage programme;
    EXPECT_FALSE(programme.Demarrer(c.Options));
    EXPECT_EQ(programme.AttendreFin(kDelaiProgramme), c.Code) << programme.Journal();
  }
}

TEST_F(ProgrammeBouclage, FinitApresSaDureeMaximale) {
  TProgrammeBouclage programme;
  ASSERT_TRUE(programme.Demarrer({"--duree-max", "1"})) << programme.Erreur();
  // No signal is sent here: the program must end by itself with code 0, within the helper's delay.
  EXPECT_EQ(programme.AttendreFin(kDelaiProgramme), 0) << programme.Journal();
  EXPECT_NE(programme.Journal().find("durée maximale atteinte"), std::string::npos);
}

}  // namespace essai_peer_programme
