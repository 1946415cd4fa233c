/*
 * Checks framing, socket paths and the life of communication channels by running real services
 * against Unix sockets. Most peers are forked children or sockets opened by the test itself, while
 * the service runs in the test process and reports to a recorder that turns its events into text.
 * Those events arrive while the main loop turns, so a test starts the service, lets a peer act,
 * turns the loop until the expected count is reached, and then compares texts. A peer that waits
 * for the end of its channel is collected after the service has closed it.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <climits>
#include <cstring>
#include <thread>

#include "app/ServicesApplication.h"
#include "tests/commun/Essais.h"
#include "tests/tools/BoucleOisive.h"
#include "tests/commun/SansPrivileges.h"
#include "core/base/Exception.h"
#include "platform/BouclePrincipale.h"
#include "tools/CanalLocal.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_tools_canal_local {

using namespace kc;
using namespace std::chrono_literals;

namespace {

// Every event of the service, as text.
class TEnregistreur : public TAbonneServiceCommunication {
 public:
  // Kept in order of arrival, so tests can compare positions as well as counts.
  std::vector<std::string> Evenements;
  void SurOuvertureCanal(TypeCanal c) override { Evenements.push_back("ouverture " + std::to_string(c)); }
  void SurFermetureCanal(TypeCanal c) override { Evenements.push_back("fermeture " + std::to_string(c)); }
  void SurReceptionDonnees(TypeCanal c, std::string& d) override {
    Evenements.push_back("reception " + std::to_string(c) + " " + d);
  }
  void SurErreur(TypeCanal c, const std::string& t) override {
    Evenements.push_back("erreur " + std::to_string(c) + " " + t);
  }
  void SurArret() override { Evenements.push_back("arret"); }
  // Counts the events that begin with the given text. It is a plain prefix match: "fermeture 1"
  // would also count "fermeture 12".
  size_t Compter(const std::string& debut) const {
    size_t n = 0;
    for (auto& e : Evenements) n += e.rfind(debut, 0) == 0;
    return n;
  }
};

// Writes the value as eight bytes, lowest byte first: 258 gives 2, 1, then six zeros. It applies
// no multiplier, which lets the tests build headers that EnteteTrame would not produce.
std::string Entete(uint64_t v) {
  std::string e(8, '\0');
  for (int i = 0; i < 8; ++i) e[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return e;
}
std::string Trame(const std::string& m) { return EnteteTrame(static_cast<uint32_t>(m.size())) + m; }

// Answers a connected descriptor that the caller must close, or -1. A path too long for the
// address is cut by snprintf, not refused.
int Connecter(const std::string& chemin, int type) {
  int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", chemin.c_str());
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads until the other end closes (or 10 s); answers the number of bytes read.
long LireJusquaFermeture(int fd) {
  long total = 0;
  char b[65536];
  // Each round is either a wait of at most 10 ms or one read, so large transfers use up rounds
  // too.
  for (int i = 0; i < 1000; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10) <= 0) continue;
    ssize_t n = ::recv(fd, b, sizeof b, 0);
    // An error ends the reading like an orderly close, since a socket closed with unread data may
    // report a reset to its peer.
    if (n <= 0) return total;
    total += n;
  }
  // All rounds were used without seeing a close, which callers can tell from a close after 0
  // bytes.
  return -1;
}

// A child process that connects to the socket, writes each piece with a short
// pause between them, then waits for the server to close the channel.
pid_t Pair(const std::string& chemin, int type, std::vector<std::string> morceaux) {
  pid_t pid = ::fork();
  // The child leaves only through _exit, so it never returns into the test framework or runs the
  // parent's cleanup. Its code tells which step failed: 2 for the connection, 3 for an incomplete
  // send.
  if (pid == 0) {
    int fd = Connecter(chemin, type);
    if (fd < 0) ::_exit(2);
    for (auto& m : morceaux) {
      if (::send(fd, m.data(), m.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(m.size())) ::_exit(3);
      ::usleep(50000);
    }
    // Holding the connection open leaves the service to close it, so no early departure of the
    // peer disturbs the recorded events.
    LireJusquaFermeture(fd);
    ::_exit(0);
  }
  return pid;
}

// Blocks until the child ends and answers its exit code, or -1 when a signal killed it. Call it
// once the service has closed the channel, or the child may still be waiting.
int Attendre(pid_t pid) {
  int etat = 0;
  ::waitpid(pid, &etat, 0);
  return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

class CanalLocal : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& boucle = platform::TBouclePrincipale::Instance();
    // The main loop is shared by the whole process, so its idle handler is kept here and put back
    // by TearDown.
    FAncien = boucle.SurInactivite;
    boucle.SurInactivite = [] { return TServicesApplication::Invoquer(dsiIdle); };
    static int numero = 0;
    // The counter gives each test of the run its own folder (canaux1, canaux2 and so on), so a
    // socket left by one test is not met by the next.
    FReglages.DossierSockets = kc::essai::DossierEssais() + "canaux" + std::to_string(++numero);
    // Children forked by the tests keep this user, so the rule admits them unless a test changes
    // one or the other.
    FRegle.Utilisateurs.push_back(::geteuid());
  }
  void TearDown() override {
    // Every service is ended before its reference is dropped and before the idle handler changes
    // back.
    for (auto& s : FServices) static_cast<TServiceCommunication*>(s.get())->Terminer();
    FServices.clear();
    platform::TBouclePrincipale::Instance().SurInactivite = FAncien;
  }
  // The pointer returned is borrowed: FServices holds the reference until TearDown. Each call also
  // installs a new recorder, so E() shows only the events of the latest service.
  TServiceCommunication* Service(Intf<IPointDAttacheCanauxCommunication> p) {
    auto* s = Nouveau<TServiceCommunication>(std::move(p), FReglages);
    FServices.push_back(Intf<IServiceNorvel>(static_cast<IServiceNorvel*>(s)));
    FEnregistreur = NouvelleInterface<IAbonneServiceCommunication, TEnregistreur>();
    s->Abonner(FEnregistreur);
    return s;
  }
  // Valid only after Service(), which creates the object behind the interface as a TEnregistreur.
  TEnregistreur& E() { return *static_cast<TEnregistreur*>(FEnregistreur.get()); }
  // FRegle and FReglages are handed over here, so a test adjusts them first. The tests connect as
  // soon as this returns, without turning the loop in between.
  TServiceCommunication* Serveur(bool modeMessage) {
    auto* s = Service(CreerPointDAttacheServeur(kTube, modeMessage, FRegle, ::getegid(), FReglages));
    s->SetActif(true);
    return s;
  }
  std::string Chemin() const { return CheminSocketTube(kTube, FReglages.DossierSockets); }
  // A plain listening socket of the test, named `nom` in the sockets folder;
  // -1 when it cannot be made.
  int Ecoute(const std::string& nom) {
    ::mkdir(FReglages.DossierSockets.c_str(), 0700);
    const std::string chemin = FReglages.DossierSockets + "/" + nom;
    // A record socket, to match the client endpoints created in message mode.
    int ecoute = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", chemin.c_str());
    // Once listen succeeds, the system completes connections into the queue before accept is
    // called. A test can therefore activate its client and accept afterwards on the same thread.
    if (ecoute < 0 || ::bind(ecoute, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(ecoute, 4) != 0) {
      if (ecoute >= 0) ::close(ecoute);
      return -1;
    }
    return ecoute;
  }

  static constexpr const char* kTube = "\\\\.\\pipe\\Norvel\\Essai\\v1.0";
  TReglagesCanauxLocaux FReglages;
  TRegleAcces FRegle;
  Intf<IAbonneServiceCommunication> FEnregistreur;
  std::vector<Intf<IServiceNorvel>> FServices;
  std::function<bool()> FAncien;
};

}  // namespace

TEST(TrameCanalLocal, ExtractsWholeFramesAndRefusesBadHeaders) {
  struct Cas {
    std::string Octets;
    std::vector<std::string> Messages;
    TResultatTrame Fin;
  };
  // The longest message allowed here: a length of 2^30 is well formed but exceeds it, hence
  // TropLong.
  const uint32_t max = 1000;
  // A header holds the length times kMultiplicateurTrame, so a remainder of 1 makes it incorrect,
  // as does a length of 2^33, beyond 32 bits. Nine bytes of the frame for "abc" are the header and
  // one letter, so extraction waits for more. An empty message still counts as a message.
  std::vector<Cas> cas = {
      {Trame("abc") + Trame("de"), {"abc", "de"}, TResultatTrame::Attente},
      {Trame("abc").substr(0, 9), {}, TResultatTrame::Attente},
      {Trame("") + Trame("x"), {"", "x"}, TResultatTrame::Attente},
      {Trame("ok") + Entete(5ull * kMultiplicateurTrame + 1), {"ok"}, TResultatTrame::EnteteIncorrecte},
      {Entete((1ull << 30) * kMultiplicateurTrame), {}, TResultatTrame::TropLong},
      {Entete((1ull << 33) * kMultiplicateurTrame), {}, TResultatTrame::EnteteIncorrecte},
      {Entete(UINT64_MAX), {}, TResultatTrame::EnteteIncorrecte},
  };
  for (auto& c : cas) {
    // The position carries over from call to call, so successive frames come out of the same
    // buffer. The first result other than Message ends the loop and is the one compared with Fin.
    size_t pos = 0;
    std::vector<std::string> lus;
    std::string m;
    TResultatTrame r;
    while ((r = ExtraireTrame(c.Octets, pos, m, max)) == TResultatTrame::Message) lus.push_back(m);
    EXPECT_EQ(lus, c.Messages);
    EXPECT_EQ(r, c.Fin);
  }
  // An odd multiplier can be inverted modulo 2^64, so two different lengths cannot share a header
  // even if the product wraps.
  EXPECT_EQ(kMultiplicateurTrame % 2, 1u);
}

// The pipe prefix disappears, backslashes separate folders, and ".." parts drop out instead of
// climbing: the last name stays under /run/norvel. The slash ending the root is not doubled.
TEST(TrameCanalLocal, PipeNamesMapUnderTheRootFolder) {
  struct Cas {
    const char* Nom;
    const char* Chemin;
  } cas[] = {
      {"\\\\.\\pipe\\Norvel\\ServiceMiseAJour\\v1.0", "/run/norvel/Norvel/ServiceMiseAJour/v1.0"},
      {"Norvel\\a\\b", "/run/norvel/Norvel/a/b"},
      {"\\\\.\\pipe\\..\\..\\etc\\x", "/run/norvel/etc/x"},
  };
  for (auto& c : cas) EXPECT_EQ(CheminSocketTube(c.Nom, "/run/norvel/"), c.Chemin) << c.Nom;
}

TEST_F(CanalLocal, ByteModeDeliversWholeMessagesInOrder) {
  Serveur(false);
  // Two frames in a single send must come out as two messages.
  pid_t p1 = Pair(Chemin(), SOCK_STREAM, {Trame("un") + Trame("deux")});
  ASSERT_TRUE(kc::essai::TournerOisif([&] { return E().Compter("reception") == 2; }));
  std::string m = Trame(std::string(5000, 'z'));
  // The 5008 bytes are cut into 5, 3000 and 2003: the first cut falls inside the 8-byte header,
  // the second inside the body.
  pid_t p2 = Pair(Chemin(), SOCK_STREAM, {m.substr(0, 5), m.substr(5, 3000), m.substr(3005)});
  ASSERT_TRUE(kc::essai::TournerOisif([&] { return E().Compter("reception") == 3; }));
  std::vector<std::string> recus;
  for (auto& e : E().Evenements)
    if (e.rfind("reception", 0) == 0) recus.push_back(e.substr(e.rfind(' ') + 1));
  EXPECT_EQ(recus, (std::vector<std::string>{"un", "deux", std::string(5000, 'z')}));
  // The condition is never true, so the loop turns for the full 300 ms and a message delivered
  // twice would show in the next count.
  kc::essai::TournerOisif([] { return false; }, 300ms);
  EXPECT_EQ(E().Compter("reception"), 3u);
  // Closes the channels and so releases both children; waiting for them first would stall until
  // their reading gave up.
  FServices[0]->SetActif(false);
  EXPECT_EQ(Attendre(p1), 0);
  EXPECT_EQ(Attendre(p2), 0);
}

TEST_F(CanalLocal, BadHeadersCloseTheChannel) {
  // The first header leaves a remainder of 3, and the second announces 2^30 bytes, which is too
  // long. Each must give its own error text.
  struct Cas {
    std::string Octets;
    std::string Erreur;
  } cas[] = {
      {Entete(7ull * kMultiplicateurTrame + 3) + "1234567", "Entête de message inccorect."},
      {Entete((1ull << 30) * kMultiplicateurTrame), "Le nombre d'octets reçus n'est pas correct."},
  };
  Serveur(false);
  for (auto& c : cas) {
    // One service handles both cases, so the events of the previous one are cleared before
    // counting.
    E().Evenements.clear();
    pid_t p = Pair(Chemin(), SOCK_STREAM, {c.Octets});
    ASSERT_TRUE(kc::essai::TournerOisif([&] { return E().Compter("fermeture") == 1; })) << c.Erreur;
    EXPECT_EQ(E().Compter("reception"), 0u);
    ASSERT_EQ(E().Compter("erreur"), 1u);
    for (auto& e : E().Evenements)
      if (e.rfind("erreur", 0) == 0) EXPECT_NE(e.find(c.Erreur), std::string::npos) << e;
    EXPECT_EQ(Attendre(p), 0);  // the child saw the close
  }
}

TEST_F(CanalLocal, MessageModeDeliversALargeRecordOnce) {
  Serveur(true);
  // The record is sent bare, without a frame header, because a SOCK_SEQPACKET socket keeps message
  // boundaries itself.
  pid_t p = Pair(Chemin(), SOCK_SEQPACKET, {std::string(10000, 'm')});
  ASSERT_TRUE(kc::essai::TournerOisif([&] { return E().Compter("reception") == 1; }));
  kc::essai::TournerOisif([] { return false; }, 200ms);
  EXPECT_EQ(E().Compter("reception"), 1u);
  // Index 0 is the opening of the channel, and the first channel has number 1.
  EXPECT_EQ(E().Evenements[1], "reception 1 " + std::string(10000, 'm'));
  FServices[0]->SetActif(false);
  EXPECT_EQ(Attendre(p), 0);
}

TEST_F(CanalLocal, SocketAndFolderModesAndGroup) {
  Serveur(false);
  struct stat st;
  ASSERT_EQ(::stat(Chemin().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  // The mask keeps the set-user, set-group and sticky bits, so these must be clear too.
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  EXPECT_EQ(st.st_gid, ::getegid());
  std::string dossier = Chemin().substr(0, Chemin().rfind('/'));
  ASSERT_EQ(::stat(dossier.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  EXPECT_EQ(st.st_gid, ::getegid());
}

TEST_F(CanalLocal, APeerOutsideTheRuleIsClosedBeforeAnythingIsRead) {
  // Without root the child cannot change user, so the rule is emptied to refuse the test's own
  // user.
  if (::geteuid() != 0) {
    // Not root: a rule that admits neither this user nor its group.
    FRegle = TRegleAcces{};
  }
  Serveur(false);
  // The loop climbs from the socket's folder to the test folder, included. The + 1 makes up for
  // the final slash: with "/t/e/", the folder "/t/e" gives 4 + 1 >= 5 and is opened, while "/t"
  // ends the loop.
  if (::geteuid() == 0) {
    // The child becomes "nobody": the folders and the socket let it connect,
    // so that only the peer check stands in its way.
    for (std::string d = Chemin().substr(0, Chemin().rfind('/')); d.size() + 1 >= kc::essai::DossierEssais().size();
         d = d.substr(0, d.rfind('/')))
      kc::essai::OuvrirAuxAutres(d);
    ::chmod(Chemin().c_str(), 0666);
  }
  pid_t pid = ::fork();
  if (pid == 0) {
    // The group changes first, because a process that has given up root may no longer change it.
    // Code 4 reports that privileges could not be dropped.
    if (::geteuid() == 0 && (::setgid(kc::essai::kUtilisateurSansPrivileges) != 0 ||
                             ::setuid(kc::essai::kUtilisateurSansPrivileges) != 0 || ::geteuid() == 0))
      ::_exit(4);
    int fd = Connecter(Chemin(), SOCK_STREAM);
    if (fd < 0) ::_exit(2);
    // The send may fail if the service has already closed, so its result is ignored and
    // MSG_NOSIGNAL avoids a fatal signal. The child succeeds only if the channel closes without
    // giving it a byte; a timeout gives code 5.
    std::string m = Trame("interdit");
    (void)!::send(fd, m.data(), m.size(), MSG_NOSIGNAL);
    ::_exit(LireJusquaFermeture(fd) == 0 ? 0 : 5);
  }
  ASSERT_TRUE(kc::essai::TournerOisif([&] { return E().Compter("erreur") == 1; }));
  EXPECT_EQ(Attendre(pid), 0);
  EXPECT_EQ(E().Compter("ouverture"), 0u);
  EXPECT_EQ(E().Compter("reception"), 0u);
  // The refusal is the very first event and names the child by the process number that fork
  // returned.
  EXPECT_NE(E().Evenements[0].find("Connexion refusée au processus " + std::to_string(pid)), std::string::npos)
      << E().Evenements[0];
}

TEST_F(CanalLocal, PeersBeyondTheCapAreClosedAndOthersKeepWorking) {
  // Must precede Serveur(), which passes the settings on.
  FReglages.NombreMaxCanaux = 2;
  Serveur(false);
  int a = Connecter(Chemin(), SOCK_STREAM), b = Connecter(Chemin(), SOCK_STREAM);
  // Both channels must be open before the third peer connects, so that the third is the one over
  // the cap.
  ASSERT_TRUE(kc::essai::TournerOisif([&] { return E().Compter("ouverture") == 2; }));
  int c = Connecter(Chemin(), SOCK_STREAM);
  ASSERT_TRUE(kc::essai::TournerOisif([&] { return E().Compter("erreur") == 1; }));
  // The connection itself succeeds, so the refusal shows as a close with nothing received.
  EXPECT_EQ(LireJusquaFermeture(c), 0);
  EXPECT_NE(E().Evenements.back().find("nombre maximal de canaux (2)"), std::string::npos);
  std::string m = Trame("encore");
  ASSERT_EQ(::send(b, m.data(), m.size(), MSG_NOSIGNAL), static_cast<ssize_t>(m.size()));
  // The second connection became channel 2, and it still receives after the refusal.
  ASSERT_TRUE(kc::essai::TournerOisif([&] { return E().Compter("reception 2 encore") == 1; }));
  ::close(a);
  ::close(b);
  ::close(c);
}

TEST_F(CanalLocal, ClientEndpointYieldsOneChannelAndStopsWithIt) {
  // The listening side is a plain socket of the test.
  int ecoute = Ecoute("serveur");
  ASSERT_GE(ecoute, 0) << std::strerror(errno);
  auto* s = Service(CreerPointDAttacheClient("serveur", true, FRegle, FReglages));
  s->SetActif(true);
  // The connection made during activation is already queued, so this does not wait for the loop.
  int pair = ::accept(ecoute, nullptr, nullptr);
  ASSERT_GE(pair, 0);
  ASSERT_TRUE(kc::essai::TournerOisif([&] { return E().Compter("ouverture") == 1; }));
  std::string d = "bonjour";
  s->EnvoyerDonnees(1, d, 0);
  // The send takes the contents of the caller's string and leaves it empty.
  EXPECT_TRUE(d.empty());
  char b[64];
  // Exactly the seven letters of "bonjour": message mode adds no header.
  ASSERT_EQ(::recv(pair, b, sizeof b, 0), 7);
  ::close(pair);
  // Closing the only channel of a client endpoint stops the whole service, with no call to
  // SetActif(false).
  ASSERT_TRUE(kc::essai::TournerOisif([&] { return E().Compter("arret") == 1; }));
  EXPECT_FALSE(s->EstActif());
  EXPECT_EQ(E().Evenements, (std::vector<std::string>{"ouverture 1", "fermeture 1", "arret"}));
  ::close(ecoute);
}

TEST_F(CanalLocal, APlainLoopSeesTheThreadsEndWithoutAnotherMessage) {
  // The loop of a program: one message or the idle processing, then a wait.
  // The end of the thread is delivered by the idle processing; the loop must
  // see it at once, not wait for a message that never comes. A far timer
  // bounds the wait if it did not.
  int ecoute = Ecoute("serveur");
  ASSERT_GE(ecoute, 0) << std::strerror(errno);
  auto* s = Service(CreerPointDAttacheClient("serveur", true, FRegle, FReglages));
  s->SetActif(true);
  int pair = ::accept(ecoute, nullptr, nullptr);
  ASSERT_GE(pair, 0);
  ::close(pair);
  // The peer has already closed, so what remains is for the loop to notice the end and make the
  // service inactive.
  auto& boucle = platform::TBouclePrincipale::Instance();
  auto debut = boucle.Maintenant();
  uint64_t minuterie = boucle.AjouterMinuterie(20s, [] {}, false);
  while (s->EstActif()) boucle.TraiterMessage();
  // The loop outlives the test, so the timer must not stay on it.
  boucle.SupprimerMinuterie(minuterie);
  // The limit of 10 s lies well between an immediate end and the 20 s timer, so it separates the
  // two outcomes.
  EXPECT_LT(boucle.Maintenant() - debut, 10s) << "the loop waited for the timer";
  EXPECT_FALSE(s->EstActif());
  EXPECT_EQ(E().Compter("arret"), 1u);
  ::close(ecoute);
}

TEST_F(CanalLocal, ActivationAgainstAMissingSocketFails) {
  auto* s = Service(CreerPointDAttacheClient("absent", false, FRegle, FReglages));
  try {
    s->SetActif(true);
    FAIL() << "no error";
  } catch (const Exception& e) {
    // Only the beginning of the text is compared, so the details after the code may vary.
    EXPECT_EQ(std::string(e.what()).rfind("Communication impossible (0x00000002)", 0), 0u) << e.what();
  }
  EXPECT_FALSE(s->EstActif());
  // A path longer than a socket address holds.
  auto* s2 = Service(CreerPointDAttacheClient(std::string(200, 'x'), false, FRegle, FReglages));
  // Activation must refuse the 200-character name with the same kind of error; no particular code
  // is required here.
  try {
    s2->SetActif(true);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Communication impossible", 0), 0u) << e.what();
  }
}

// Numbering needs no connection, so the service is never activated. After INT32_MAX the count
// restarts at 1, and so passes over zero and the negative numbers.
TEST_F(CanalLocal, CallNumbersWrapToOne) {
  auto* s = Service(CreerPointDAttacheClient("absent", false, FRegle, FReglages));
  EXPECT_EQ(s->NouveauNumeroAppel(), 1);
  EXPECT_EQ(s->NouveauNumeroAppel(), 2);
  s->SetDernierNumeroAppel(INT32_MAX - 1);
  EXPECT_EQ(s->NouveauNumeroAppel(), INT32_MAX);
  EXPECT_EQ(s->NouveauNumeroAppel(), 1);
}

TEST_F(CanalLocal, DeactivationLetsAPendingWriteFinish) {
  auto* s = Serveur(false);
  int fd = Connecter(Chemin(), SOCK_STREAM);
  ASSERT_TRUE(kc::essai::TournerOisif([&] { return E().Compter("ouverture") == 1; }));
  // More than the socket buffers hold: the write stays pending until read.
  const size_t taille = 8u * 1024 * 1024;
  std::string d(taille, 'w');
  s->EnvoyerDonnees(1, d, 5);
  long recu = -1;
  // Reading needs its own thread because SetActif(false) holds this one until the write ends. The
  // 200 ms pause lets deactivation begin while data is still pending, and stays far below the 3 s
  // after which it is forced.
  std::thread lecteur([&] {
    std::this_thread::sleep_for(200ms);
    recu = LireJusquaFermeture(fd);
  });
  s->SetActif(false);
  // The join must come before recu is read, since the other thread writes it.
  lecteur.join();
  // Every byte must arrive before the close: the 8388608 of the message plus its frame header.
  EXPECT_EQ(recu, static_cast<long>(taille + kTailleEnteteTrameCanal));
  EXPECT_FALSE(s->EstActif());
  ::close(fd);
}

TEST_F(CanalLocal, DeactivationIsForcedAfterThreeSeconds) {
  auto* s = Serveur(false);
  int fd = Connecter(Chemin(), SOCK_STREAM);
  ASSERT_TRUE(kc::essai::TournerOisif([&] { return E().Compter("ouverture") == 1; }));
  std::string d(8u * 1024 * 1024, 'w');
  s->EnvoyerDonnees(1, d, 0);
  // Nobody reads: the clock passes the 3000 ms during the wait.
  platform::TBouclePrincipale::Instance().Poster(
      [] { platform::TBouclePrincipale::Instance().AvancerHorloge(3001ms); });
  // Measured on the real clock, while the 3000 ms limit follows the loop's clock. The posted call
  // runs only once the loop turns inside SetActif(false), so the jump happens after the wait has
  // begun, and the test ends without lasting three real seconds.
  auto debut = std::chrono::steady_clock::now();
  s->SetActif(false);
  EXPECT_LT(std::chrono::steady_clock::now() - debut, 2500ms);
  EXPECT_FALSE(s->EstActif());
  // The channel is closed once even though the peer still holds its end open and has read nothing.
  EXPECT_EQ(E().Compter("fermeture 1"), 1u);
  ::close(fd);
}

}  // namespace essai_tools_canal_local
