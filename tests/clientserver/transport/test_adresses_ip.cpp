#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "clientserver/transport/AdressesIp.h"
#include "clientserver/transport/ExceptionsReseau.h"
#include "clientserver/transport/TypesReseau.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_transport_adresses_ip {

using namespace kc;

namespace {

// A socket of the test program bound on 127.0.0.1 to a port the system
// chooses; closed at the end of the scope.
class TSocketLie {
 public:
  // On any failure the constructor returns with FPort still 0, so callers test Port() against 0
  // before they use it. The destructor closes the descriptor even when the bind failed.
  explicit TSocketLie(int type) : FFd(socket(AF_INET, type, 0)) {
    if (FFd < 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof a;
    // The port in the address is still 0, which asks the system for a free one; getsockname then
    // writes the chosen port back into the same structure. Only a stream socket is put in the
    // listening state, as a datagram socket has none.
    if (bind(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        (type == SOCK_STREAM && listen(FFd, 1) != 0) ||
        getsockname(FFd, reinterpret_cast<sockaddr*>(&a), &l) != 0)
      return;
    FPort = ntohs(a.sin_port);
  }
  ~TSocketLie() {
    if (FFd >= 0) close(FFd);
  }
  uint16_t Port() const { return FPort; }

 private:
  int FFd;
  uint16_t FPort = 0;
};

// Gives the name the Linux kernel keeps for this process, which is cut to 15 characters, so a long
// program name comes out shortened. getline drops the final newline, and an unreadable file gives
// an empty string.
std::string NomCeProgramme() {
  std::ifstream comm("/proc/self/comm");
  std::string nom;
  std::getline(comm, nom);
  return nom;
}

}  // namespace

TEST(TIPAddress, ParseTakesDottedTextsAndRefusesOthers) {
  struct Cas {
    const char* texte;
    std::optional<int32_t> adresse;
  };
  const Cas cas[] = {
      {"127.0.0.1", 0x0100007F},
      {"  192.168. 1.20 ", 0x1401A8C0},
      {"255.255.255.255", -1},
      {" 255.255.255.255", -1},
      {"0.0.0.0", 0},
      {"10.1", 0x0100000A},  // the short forms of the dotted conversion
      {"1.2.3.256", std::nullopt},
      {"1.2.3.4x", std::nullopt},
      {"serveur", std::nullopt},
      {"", std::nullopt},
      {"1..2.3", std::nullopt},
  };
  for (const Cas& c : cas) {
    auto a = TIPAddress::Parse(c.texte);
    // Stops the test on a mismatch, so that the expected value is dereferenced below only when it
    // exists.
    ASSERT_EQ(a.has_value(), c.adresse.has_value()) << c.texte;
    if (a) {
      EXPECT_EQ(a->GetAddressBytes(), *c.adresse) << c.texte;
      EXPECT_EQ(a->AddressFamily(), 2);
    }
  }
}

TEST(TIPAddress, TextsLoopbackAndTryParse) {
  EXPECT_EQ(TIPAddress::Any().ToString(), "0.0.0.0");
  EXPECT_EQ(TIPAddress::Loopback().ToString(), "127.0.0.1");
  EXPECT_EQ(TIPAddress::EnChaine(-1), "255.255.255.255");
  EXPECT_TRUE(TIPAddress::Parse("127.0.0.2")->IsLoopback());
  // 127 must be the first octet: here it is the last one, which lands in the high byte of the
  // integer.
  EXPECT_FALSE(TIPAddress::Parse("128.0.0.127")->IsLoopback());

  std::string formatee;
  // TryParse returns the error, so an empty result means success. The text comes back normalised,
  // without blanks or leading zeros.
  EXPECT_FALSE(TIPAddress::TryParse(" 10.0.0.001 ", formatee));
  EXPECT_EQ(formatee, "10.0.0.1");
  formatee = "inchangé";
  Intf<IErreur> e = TIPAddress::TryParse("pas.une.adresse", formatee);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GetMessage(), "la chaîne pas.une.adresse n'est pas une adresse valide");
  EXPECT_TRUE(e->EstErreur());
  EXPECT_EQ(formatee, "inchangé");
  EXPECT_TRUE(TIPAddress::TryParse("1.2.3.4.5"));
  // In a three-part address the last part fills the two low octets, so the 3 gives 0.3.
  EXPECT_FALSE(TIPAddress::TryParse("1.2.3", formatee));
  EXPECT_EQ(formatee, "1.2.0.3");
  EXPECT_FALSE(TIPAddress::TryParse("1.2.3.4"));
}

TEST(TAdresseSocket, TextWithAndWithoutPort) {
  // The address goes in with the byte order of GetAddressBytes, but the port is an ordinary
  // host-order number. Port 0 means no port and drops the suffix.
  TAdresseSocket a{static_cast<uint32_t>(TIPAddress::Parse("10.2.3.4")->GetAddressBytes()), 8080};
  EXPECT_EQ(a.ToString(), "10.2.3.4:8080");
  a.Port = 0;
  EXPECT_EQ(a.ToString(), "10.2.3.4");
}

TEST(AdressesIpLocales, NoLoopbackAndTextsAgree) {
  auto numeriques = AdressesIpLocalesNumeriques();
  auto textes = AdressesIpLocales();
  // The two lists come from separate calls and are compared index by index, so they must have the
  // same length and order. On a machine with loopback only, both are empty and the joined text is
  // empty too.
  ASSERT_EQ(numeriques.size(), textes.size());
  std::string joint;
  for (size_t i = 0; i < textes.size(); ++i) {
    EXPECT_FALSE(TIPAddress(numeriques[i]).IsLoopback()) << textes[i];
    EXPECT_EQ(TIPAddress::EnChaine(numeriques[i]), textes[i]);
    EXPECT_TRUE(EstAdresseLocale(textes[i]));
    joint += (i ? ", " : "") + textes[i];
  }
  EXPECT_EQ(AdressesIpLocalesEnTexte(), joint);
  EXPECT_TRUE(SontAdressesLocales(textes));
  // An empty list counts as local, since no address in it fails the check.
  EXPECT_TRUE(SontAdressesLocales({}));
  EXPECT_FALSE(EstAdresseLocale("127.0.0.1"));
  EXPECT_FALSE(EstAdresseLocale("pas une adresse"));
  EXPECT_FALSE(SontAdressesLocales({"127.0.0.1"}));
}

TEST(AdressesIpLocales, FullNameStartsWithTheHostName) {
  char hote[256] = {};
  // One byte less than the buffer is offered, so the zero fill ends the name even if it is cut.
  ASSERT_EQ(gethostname(hote, sizeof hote - 1), 0);
  std::string nom = NomMachineComplet();
  ASSERT_FALSE(nom.empty());
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test. A longer name must go on with a dot: for the host "poste", "poste.local" passes and
  // "poste2" does not.
  EXPECT_EQ(nom.rfind(hote, 0), 0u) << nom;
  if (nom.size() > std::string(hote).size()) {
    EXPECT_EQ(nom[std::string(hote).size()], '.') << nom;
  }
}

TEST(ModuleProprietairePort, NamesTheTestProgramForItsOwnPorts) {
  const std::string nous = NomCeProgramme();
  ASSERT_FALSE(nous.empty());
  for (int type : {SOCK_STREAM, SOCK_DGRAM}) {
    TSocketLie s(type);
    ASSERT_NE(s.Port(), 0) << "cannot bind a socket on 127.0.0.1";
    std::string module;
    // TCP and UDP ports are separate spaces, so each type of socket is looked up with its own
    // function while it is still open.
    bool trouve = type == SOCK_STREAM ? ModuleProprietairePortTcp(s.Port(), module)
                                      : ModuleProprietairePortUdp(s.Port(), module);
    ASSERT_TRUE(trouve) << s.Port();
    EXPECT_EQ(module, nous);
  }
}

TEST(ModuleProprietairePort, AFreePortHasNoOwner) {
  uint16_t port;
  {
    // The inner scope closes the socket before the lookup, and the port number is copied out
    // first.
    TSocketLie s(SOCK_STREAM);
    port = s.Port();
    ASSERT_NE(port, 0);
  }
  std::string module = "inchangé";
  EXPECT_FALSE(ModuleProprietairePortTcp(port, module));
  EXPECT_EQ(module, "inchangé");
}

TEST(ExceptionsReseau, ExactMessages) {
  EXPECT_STREQ(EConversionPortImpossible("sport").what(),
               "Impossible d'activer l'application sur le port 'sport'. Vérifier votre configuration réseau ou "
               "essayer avec le n° de port correspondant.");
  EXPECT_EQ(EConversionPortImpossible("sport").Port(), "sport");

  TSocketLie udp(SOCK_DGRAM);
  ASSERT_NE(udp.Port(), 0);
  // The UDP socket is still open here, so the message can name its owner. A port without an owner,
  // or port 0, gets the general advice instead.
  EActivationImpossible tenu(UDP, udp.Port());
  EXPECT_EQ(tenu.Message(), "Impossible d'activer l'application sur le port UDP " + std::to_string(udp.Port()) +
                                " car l'application " + NomCeProgramme() + " utilise ce port.");
  EXPECT_EQ(tenu.Protocole(), UDP);
  EXPECT_EQ(tenu.PortNum(), udp.Port());
  uint16_t libre;
  {
    TSocketLie s(SOCK_STREAM);
    libre = s.Port();
  }
  EXPECT_EQ(EActivationImpossible(TCP, libre).Message(),
            "Impossible d'activer l'application sur le port TCP " + std::to_string(libre) +
                ". Vérifier qu'il n'est pas déjà utilisé par une autre application.");
  EXPECT_EQ(EActivationImpossible(TCP, 0).Message(),
            "Impossible d'activer l'application sur le port TCP 0. Vérifier qu'il n'est pas déjà utilisé par une "
            "autre application.");

  EErreurReseau sans(ECONNREFUSED);
  // 111 and 104 are the Linux values of these error codes. The system's own text is asked of
  // strerror, since its wording is not fixed here.
  EXPECT_EQ(sans.Message(), "Une erreur réseau est survenue (111) : " + std::string(std::strerror(ECONNREFUSED)));
  EXPECT_EQ(sans.CodeErreur(), 111);
  TAdresseSocket distant{static_cast<uint32_t>(TIPAddress::Parse("192.168.1.20")->GetAddressBytes()), 49300};
  EErreurReseau avec(ECONNRESET, distant);
  EXPECT_EQ(avec.Message(), "Une erreur réseau est survenue (104, 192.168.1.20:49300) : " +
                                std::string(std::strerror(ECONNRESET)));
  EXPECT_EQ(avec.AdrDistant(), "192.168.1.20:49300");
  // Thrown through a reference to the base, the exception must keep its derived type, or the
  // handler below would not match it.
  try {
    const EExceptionReseau& base = avec;
    base.Lever();
  } catch (const EErreurReseau& e) {
    EXPECT_EQ(e.CodeErreur(), 104);
  }
}

TEST(TypesReseau, StatusTexts) {
  struct Cas {
    TypeStatutConnexion statut;
    const char* texte;
  };
  // Statuses that are not yet settled, and the refused one, share the text of a connection in
  // progress.
  const Cas cas[] = {
      {AutoriseModif, "Connecté en modification"},   {AutoriseModifRestreinte, "Connecté en modification"},
      {AutoriseConsult, "Connecté en consultation"}, {DemandeModif, "Connexion en cours"},
      {NonAutorise, "Connexion en cours"},           {DemandeAutomatique, "Connexion en cours"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteStatutConnexion(c.statut), c.texte) << int(c.statut);
}

TEST(TypesReseau, WireValuesOfTheDisconnectionCauses) {
  // Plain numbers are compared on purpose: inserting a value in the middle of the enumeration
  // would shift them and fail here.
  EXPECT_EQ(MDA_ArretFonctionServeur, 4);
  EXPECT_EQ(MDA_TypeClientIncompatible, 14);
  EXPECT_EQ(MDA_ServeurNonConnecteAuControleur, 16);
  TypeContexteDesactivation d;
  d.Init({TCP}, MDA_Silencieux, true);
  EXPECT_TRUE(d.Protocoles.Contient(TCP));
  EXPECT_FALSE(d.Protocoles.Contient(UDP));
  EXPECT_EQ(d.Motif, MDA_Silencieux);
  EXPECT_TRUE(d.VerifierClients);
}

}  // namespace essai_clientserver_transport_adresses_ip
