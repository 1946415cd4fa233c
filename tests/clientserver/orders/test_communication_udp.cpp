// The UDP client on loopback: its broadcasts go to 127.0.0.1, and the test's
// servers are datagram sockets bound to 127.0.0.1.
#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/CommunicationUdp.h"
#include "clientserver/transport/ExceptionsReseau.h"
#include "core/InitialisationCore.h"
#include "platform/BouclePrincipale.h"
#include "platform/Sockets.h"
#include "tests/clientserver/TramesEssai.h"
#include "tests/commun/Boucle.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_orders_communication_udp {

using namespace kc;
using namespace kc::essai;
using std::chrono::milliseconds;

namespace {

const uint32_t kBouclage = htonl(INADDR_LOOPBACK);

// A server of the test: a datagram socket on 127.0.0.1 that keeps the orders
// it receives.
struct TServeurUdp {
  platform::TSocketUdp Socket{platform::TBouclePrincipale::Instance()};
  std::vector<TOrdreDecode> Recus;
  TServeurUdp() {
    EXPECT_EQ(Socket.Ouvrir(kBouclage, 0), 0);
    Socket.DefinirSurDatagramme([this](const uint8_t* p, size_t n, const platform::TPointIp&) {
      for (TOrdreDecode& o : DecoderTrames(TOctets(p, p + n))) Recus.push_back(std::move(o));
    });
  }
  uint16_t Port() const { return Socket.PortLocal(); }
  TAdresseSocket Adresse() const { return {kBouclage, Port()}; }
  void Envoyer(uint16_t port, uint32_t ordre, const TOctets& parametres = {}, TypeInfosEchange infos = {0, GE_Unique}) {
    const TOctets trame = TrameOrdre(ordre, parametres, infos);
    EXPECT_EQ(Socket.EnvoyerVers({kBouclage, port}, trame.data(), trame.size()), 0);
  }
  size_t Nombre(uint32_t ordre) const {
    size_t n = 0;
    for (const TOrdreDecode& o : Recus) n += o.Ordre == ordre;
    return n;
  }
};

TOctets AnnonceServeur(const std::string& fichier, uint16_t port) {
  TEnvoiHostServeur h;
  h.SetGenreProcess(GP_Serveur);
  h.SetGenreProduit(PNV_KC);
  h.SetVersion(TypeVersion{12, 0, 2, 0});
  h.SetStrVersion("12");
  h.SetNomFichier(fichier);
  h.SetHost("hote");
  h.SetPortTcp(port);
  h.SetIdentServeurDonnees(5);
  h.SetIdentifiantBase("id-" + fichier);
  return h.Serialiser(VHS_HostServeur);
}

class CommunicationUdp : public testing::Test {
 protected:
  void SetUp() override {
    InitialiserUnitesCore();
    client.SetAttenteApresArretImminent(0);
    client.SetAdresseDiffusion(kBouclage);
    client.SetPortLocal("0");
    client.SetPortDistant(std::to_string(ecoute.Port()));
    client.SetGenreApplication(GP_ServiceWeb);
    client.SetNomApplication("ServiceWebKC14");
    // The tests drive the ticks themselves.
    client.SetPeriodeControleActivite(std::chrono::hours(1));
    client.SetPeriodeDemandePresence(std::chrono::hours(1));
    client.SurChangementServeursPresents = [this](TCommunicationIp*) { ++changements; };
    client.SurSuppressionInfosDistant = [this](int32_t i, int32_t s) {
      suppressions.push_back(std::to_string(i) + "/" + std::to_string(s));
    };
  }
  void TearDown() override {
    while (platform::TBouclePrincipale::Instance().TraiterUnMessage()) {
    }
  }
  const TXiServeurPresent& Table() { return *client.TableServeurPresent(); }

  // The client tells its events until it is gone: what they fill outlives it.
  int changements = 0;
  std::vector<std::string> suppressions;
  TServeurUdp ecoute;  // where the presence requests go
  TCommunicationUdpClient client;
};

}  // namespace

TEST_F(CommunicationUdp, PortsLocauxRefuses) {
  for (const char* port : {"70000", "-1", "abc", ""}) {
    client.SetPortLocal(port);
    try {
      client.Activer(true);
      ADD_FAILURE() << port;
    } catch (const EConversionPortImpossible& e) {
      EXPECT_EQ(e.Port(), port);
      EXPECT_EQ(e.Message(), EConversionPortImpossible(port).Message());
    }
    EXPECT_FALSE(client.Actif());
  }
  // A port already bound (by the test's server on 127.0.0.1).
  client.SetPortLocal(std::to_string(ecoute.Port()));
  try {
    client.Activer(true);
    ADD_FAILURE();
  } catch (const EActivationImpossible& e) {
    EXPECT_EQ(e.Protocole(), UDP);
    EXPECT_EQ(e.PortNum(), ecoute.Port());
  }
  EXPECT_FALSE(client.Actif());
}

TEST_F(CommunicationUdp, DemandeDePresence) {
  ASSERT_TRUE(client.Activer(true));
  ASSERT_NE(client.PortLocalLie(), 0);
  ASSERT_TRUE(TournerJusqua([&] { return ecoute.Nombre(CM_DEMANDE_PRESENCE) == 1; }));
  const TOrdreDecode& demande = ecoute.Recus[0];
  EXPECT_EQ(demande.Infos, (TypeInfosEchange{0, GE_Diffusion}));
  // The process kind, then the application name cut to 10 characters.
  TOctets attendu{GP_ServiceWeb, 10};
  const std::string nom = "ServiceWeb";
  attendu.insert(attendu.end(), nom.begin(), nom.end());
  EXPECT_EQ(demande.Parametres, attendu);
  // The timer's event asks again.
  client.DemanderServeursPresents();
  ASSERT_TRUE(TournerJusqua([&] { return ecoute.Nombre(CM_DEMANDE_PRESENCE) == 2; }));
}

TEST_F(CommunicationUdp, ServeursPresents) {
  ASSERT_TRUE(client.Activer(true));
  const uint16_t portClient = client.PortLocalLie();
  std::vector<std::string> annonces;
  client.OnReceptionHostServeur = [&](TCommunicationIp*, int32_t i, const TAdresseSocket& a, TEnvoiHostServeur& h) {
    annonces.push_back(std::to_string(i) + " " + a.ToString() + " " + h.NomFichier());
    return true;
  };
  TServeurUdp a, b;
  // Two servers answer: idents 1 and 2 in the order of their first datagrams;
  // the client announces itself to each.
  a.Envoyer(portClient, CM_SIGNALER_PRESENCE);
  ASSERT_TRUE(TournerJusqua([&] { return a.Nombre(CM_ENVOYER_HOST) == 1; }));
  b.Envoyer(portClient, CM_SIGNALER_PRESENCE);
  ASSERT_TRUE(TournerJusqua([&] { return b.Nombre(CM_ENVOYER_HOST) == 1; }));
  ASSERT_EQ(Table().Nombre(), 2u);
  EXPECT_EQ(Table().ParAdresse(a.Adresse())->IdentConnexion, 1);
  EXPECT_EQ(Table().ParAdresse(b.Adresse())->IdentConnexion, 2);
  EXPECT_EQ(a.Recus[0].Infos, (TypeInfosEchange{1, GE_Unique}));
  TEnvoiHostClient annonceClient;
  EXPECT_TRUE(annonceClient.Deserialiser(a.Recus[0].Parametres));
  EXPECT_GE(changements, 2);
  EXPECT_FALSE(Table().ParIdent(1)->Visible);

  // Their announcements make them visible.
  a.Envoyer(portClient, CM_ENVOYER_HOST, AnnonceServeur("alpha", 49300));
  b.Envoyer(portClient, CM_ENVOYER_HOST, AnnonceServeur("beta", 49301));
  ASSERT_TRUE(TournerJusqua([&] { return annonces.size() == 2; }));
  EXPECT_EQ(annonces[0], "1 " + a.Adresse().ToString() + " alpha");
  const TypeServeurIP& serveurA = *Table().ParIdent(1);
  EXPECT_TRUE(serveurA.Visible);
  EXPECT_EQ(serveurA.NomFichier, "alpha");
  EXPECT_EQ(serveurA.IdentBase, "id-alpha");
  EXPECT_EQ(serveurA.PortTCPEcoute, 49300);
  EXPECT_EQ(serveurA.VersionBase, (TypeVersion{12, 0, 2, 0}));
  EXPECT_EQ(serveurA.StrVersion, "12");

  // Frames go to the ident's server only; an unknown ident gets nothing;
  // GE_TousConnectes reaches both.
  client.EnvoyerOrdre({2, GE_Unique}, 0x20);
  client.EnvoyerOrdre({99, GE_Unique}, 0x21);
  client.EnvoyerOrdre({0, GE_TousConnectes}, 0x22);
  ASSERT_TRUE(TournerJusqua([&] { return a.Nombre(0x22) == 1 && b.Nombre(0x22) == 1; }));
  TournerPendant(milliseconds(50));
  EXPECT_EQ(a.Nombre(0x20), 0u);
  EXPECT_EQ(b.Nombre(0x20), 1u);
  EXPECT_EQ(a.Nombre(0x21) + b.Nombre(0x21), 0u);

  // B stays silent; A speaks between the ticks. B leaves on the fourth tick.
  for (int tick = 1; tick <= 4; ++tick) {
    a.Envoyer(portClient, CM_SIGNALER_PRESENCE);
    const size_t annoncesA = a.Nombre(CM_ENVOYER_HOST);
    ASSERT_TRUE(TournerJusqua([&] { return a.Nombre(CM_ENVOYER_HOST) == annoncesA + 1; }));
    client.ControlerActivite();
    EXPECT_EQ(Table().ParIdent(2) != nullptr, tick < 4) << tick;
  }
  EXPECT_EQ(suppressions, (std::vector<std::string>{"2/0"}));
  EXPECT_NE(Table().ParIdent(1), nullptr);

  // CM_DECONNEXION removes A at once.
  a.Envoyer(portClient, CM_DECONNEXION, TOctets(16, 0));
  ASSERT_TRUE(TournerJusqua([&] { return Table().Nombre() == 0; }));
  EXPECT_EQ(suppressions, (std::vector<std::string>{"2/0", "1/0"}));
  // After a reset the next server gets the next ident.
  client.ReinitialiserTable();
  b.Envoyer(portClient, CM_SIGNALER_PRESENCE);
  ASSERT_TRUE(TournerJusqua([&] { return Table().Nombre() == 1; }));
  EXPECT_EQ(Table().ParAdresse(b.Adresse())->IdentConnexion, 3);
  // Deactivation empties the table and tells each removal.
  client.Desactiver(MDA_Aucun, true);
  EXPECT_EQ(client.TableServeurPresent(), nullptr);
  EXPECT_EQ(suppressions.back(), "3/0");
}

TEST_F(CommunicationUdp, SaPropreDemandeRevenantEstIgnoree) {
  ASSERT_TRUE(client.Activer(true));
  ASSERT_TRUE(TournerJusqua([&] { return ecoute.Nombre(CM_DEMANDE_PRESENCE) == 1; }));
  // The broadcast comes back to the client's own port.
  client.SetPortDistant(std::to_string(client.PortLocalLie()));
  client.DemanderServeursPresents();
  // A server's datagram that follows it is read: the request was ignored
  // before it, not lost in a queue.
  TServeurUdp a;
  a.Envoyer(client.PortLocalLie(), CM_SIGNALER_PRESENCE);
  ASSERT_TRUE(TournerJusqua([&] { return Table().Nombre() == 1; }));
  TournerPendant(milliseconds(50));
  EXPECT_EQ(Table().Nombre(), 1u);
  EXPECT_NE(Table().ParAdresse(a.Adresse()), nullptr);
}

TEST_F(CommunicationUdp, TableBornee) {
  ASSERT_TRUE(client.Activer(true));
  changements = 0;
  int32_t ident = 0;
  TypeInfoFluxDonnees flux;
  std::shared_ptr<TBufferDynamique> buffer;
  for (uint32_t i = 0; i < TCommunicationUdpClient::kNombreMaxServeursPresents; ++i)
    ASSERT_TRUE(client.EtatReceptionDistant({kBouclage, static_cast<uint16_t>(1000 + i)}, kFluxReception, ident, flux,
                                            buffer));
  EXPECT_EQ(ident, 256);
  EXPECT_EQ(changements, 256);
  // A new sender beyond the bound is ignored; known ones are still read.
  EXPECT_FALSE(client.EtatReceptionDistant({kBouclage, 2000}, kFluxReception, ident, flux, buffer));
  EXPECT_EQ(Table().Nombre(), 256u);
  EXPECT_TRUE(client.EtatReceptionDistant({kBouclage, 1000}, kFluxReception, ident, flux, buffer));
  EXPECT_EQ(ident, 1);
  // A refused creation adds nothing.
  client.ReinitialiserTable();
  client.SurDemandeCreationInfosDistant = [](const TAdresseSocket&) { return false; };
  EXPECT_FALSE(client.EtatReceptionDistant({kBouclage, 1000}, kFluxReception, ident, flux, buffer));
  EXPECT_EQ(Table().Nombre(), 0u);
}

}  // namespace essai_orders_communication_udp
