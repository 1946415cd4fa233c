// The TCP client against a listener the test opens on 127.0.0.1. The test's
// server side is a TCommunicationTcp that uses the per-connection operations
// of the channel on the accepted socket.
#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/CommunicationTcp.h"
#include "clientserver/orders/OrdresReseau.h"
#include "core/InitialisationCore.h"
#include "platform/BouclePrincipale.h"
#include "platform/Sockets.h"
#include "tests/clientserver/TramesEssai.h"
#include "tests/commun/Boucle.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_orders_communication_tcp_bouclage {

using namespace kc;
using namespace kc::essai;
using std::chrono::milliseconds;
using Horloge = std::chrono::steady_clock;

namespace {

const uint32_t kBouclage = htonl(INADDR_LOOPBACK);
// The server registers a handler for it that records without answering, so a synchronous order
// with this number stays unanswered unless the test replies.
constexpr uint32_t kOrdreEssai = 0x20;

struct TRecu {
  uint32_t Ordre;
  TypeInfosEchange Infos;
  TOctets Parametres;  // for a reply to a network order: the reply's bytes
  Horloge::time_point Quand;
  std::string Nom;     // the reply's class name
};

// One accepted connection, served by the channel's per-connection operations.
class TServeurEssai : public TCommunicationTcp {
 public:
  // The handlers are in place before the listening starts, so a connection cannot arrive without
  // one. The object is captured by address in them and must stay where it is.
  TServeurEssai() : FEcouteur(platform::TBouclePrincipale::Instance()) {
    SetAttenteApresArretImminent(0);
    DefinirOrdreReseau(kOrdreEssai, "ESSAI", 0, kTailleMaxOrdre, TypeTraitementOrdre(this, &TServeurEssai::Noter));
    OnReceptionReponseOrdre = [this](const TypeInfosEchange& i, const std::string& nom, const uint8_t* p,
                                      uint32_t n) {
      Recus.push_back({CM_REPONDRE_OrdreReseau, i, TOctets(p, p + n), Horloge::now(), nom});
    };
    FEcouteur.DefinirSurConnexionEntrante([this](std::unique_ptr<platform::TSocketTcp> s) {
      // A new connection replaces the previous one: this server serves one client at a time.
      FConnexion = std::make_unique<TSocketConnexionTcpPlateforme>(std::move(s));
      // The socket is wired to the channel before the activation below, so that its events have
      // somewhere to go.
      BrancherSocket(FConnexion.get());
      FSocketValide = true;
      Activer(true);
    });
    // Port 0 lets the system pick a free one, which the clients then read through Port().
    FEcouteur.Ecouter(kBouclage, 0);
  }
  // Closed first, so that no incoming connection calls back into an object being destroyed.
  ~TServeurEssai() override { FEcouteur.Fermer(); }

  std::string GetPortServeur() const override { return std::to_string(FEcouteur.Port()); }
  uint16_t Port() const { return FEcouteur.Port(); }
  // False, not an error, before the first connection is accepted. Fermer has no such check and
  // needs an accepted connection.
  bool Connecte() const { return FConnexion && FConnexion->Connecte(); }
  void Fermer() { FConnexion->Fermer(); }

  // The same answer whatever the socket, since there is only one: ident 1, a default stream state
  // and one buffer for each direction. The direction must be 0 or 1, the size of FBuffers.
  bool EtatFluxConnexion(TSocketConnexionTcp*, size_t sens, int32_t& ident, TypeInfoFluxDonnees& flux,
                         TBufferDynamique*& buffer, std::string& identMachine) override {
    ident = 1;
    flux = {};
    buffer = &FBuffers[sens];
    identMachine.clear();
    return true;
  }
  void EnvoyerTrame(const TypeInfosEchange&, std::vector<uint8_t> trame) override {
    // The addressing plays no part here: all frames go to the one connection.
    EnvoyerTrameSur(FConnexion.get(), std::move(trame));
  }
  // Heartbeats have no handler: they are noted before the dispatch.
  void AvantTraitementOrdre(const TAdresseSocket&, const TypeInfosEchange& infos, uint32_t ordreId) override {
    // Prepares the entry that Noter completes with the parameters. The channel calls this before
    // the handler, which is what ties the two halves to the same order.
    FOrdreEnCours = {ordreId, infos, {}, Horloge::now(), {}};
    if (ordreId == CM_HEART_BIT) Recus.push_back(FOrdreEnCours);
  }
  // Adds only the bytes: the number, addressing and time were stored just before by
  // AvantTraitementOrdre. They are copied, as the pointer is not kept.
  bool Noter(const TAdresseSocket&, const TypeInfosEchange&, uint32_t, const uint8_t* p, uint32_t n) {
    FOrdreEnCours.Parametres.assign(p, p + n);
    Recus.push_back(FOrdreEnCours);
    return true;
  }
  bool TraiterOrdreEnvoyerHost(const TAdresseSocket& a, const TypeInfosEchange& i, uint32_t o, const uint8_t* p,
                               uint32_t n) override {
    // The host announcement is recorded like the test order, so the tests can count it and decode
    // it themselves.
    return Noter(a, i, o, p, n);
  }
  size_t Nombre(uint32_t ordre) const {
    size_t n = 0;
    for (const TRecu& r : Recus) n += r.Ordre == ordre;
    return n;
  }
  // Points into Recus, so the result is good only until the next reception or clearing. Null when
  // no such order came.
  const TRecu* Premier(uint32_t ordre) const {
    for (const TRecu& r : Recus)
      if (r.Ordre == ordre) return &r;
    return nullptr;
  }

  std::vector<TRecu> Recus;

 private:
  platform::TEcouteurTcp FEcouteur;
  std::unique_ptr<TSocketConnexionTcp> FConnexion;
  std::array<TBufferDynamique, 2> FBuffers;
  TRecu FOrdreEnCours;
};

class TClientRefusant : public TCommunicationTcpClient {
 public:
  bool AccepterOrdreReseau(int32_t, const std::string&, int32_t, int32_t) override { return false; }
};

class CommunicationTcpBouclage : public testing::Test {
 protected:
  void SetUp() override {
    InitialiserUnitesCore();
    InitialiserUnitesOrdresReseau();
  }
  void Connecter(TCommunicationTcpClient& client) {
    client.SetAttenteApresArretImminent(0);
    client.SetAdresseDistant("127.0.0.1");
    client.SetPortDistant(std::to_string(serveur.Port()));
    int connexions = 0;
    client.SurConnexion = [&](TCommunicationTcp*, int32_t, int32_t) { ++connexions; };
    ASSERT_TRUE(client.Activer(true));
    // Both ends are awaited because they learn of the connection through separate events of the
    // same loop, in either order.
    ASSERT_TRUE(TournerJusqua([&] { return connexions == 1 && serveur.Connecte(); }));
    EXPECT_TRUE(client.Connecte());
    // The handler refers to a local counter and must go before this function returns.
    client.SurConnexion = nullptr;
  }

  // Belongs to the fixture, so it outlives the clients, which are local to each test.
  TServeurEssai serveur;
};

}  // namespace

TEST_F(CommunicationTcpBouclage, ConnexionEtPoigneeDeMain) {
  TCommunicationTcpClient client;
  Connecter(client);
  std::vector<std::string> pretes;
  client.SurCommunicationPrete = [&](int32_t l, int32_t d, int32_t s, int32_t r) {
    pretes.push_back(std::to_string(l) + " " + std::to_string(d) + " " + std::to_string(s) + " " + std::to_string(r));
  };
  TOctets record;
  for (uint32_t v : {0u, 7u, 9u, 0u}) Ajouter32(record, v);
  serveur.EnvoyerOrdreRecord({7, GE_Unique}, CM_ENVOYER_IDENT_CONNEXION, record.data(),
                             static_cast<uint32_t>(record.size()));
  // The announcement is the client's answer to the ident, so its arrival also proves that the
  // idents checked below are set.
  ASSERT_TRUE(TournerJusqua([&] { return serveur.Nombre(CM_ENVOYER_HOST) == 1; }));
  EXPECT_EQ(client.IdentConnexionDirecte(), 7);
  EXPECT_EQ(client.IdentConnexionServeurDonnees(), 9);
  EXPECT_EQ(pretes, (std::vector<std::string>{"0 7 9 0"}));
  const TRecu& annonce = *serveur.Premier(CM_ENVOYER_HOST);
  EXPECT_EQ(annonce.Infos, (TypeInfosEchange{7, GE_Unique}));
  TEnvoiHostClient host;
  ASSERT_TRUE(host.Deserialiser(annonce.Parametres));
  EXPECT_EQ(host.Host(), NomMachineComplet());

  // The server's announcement goes to OnReceptionHostServeur.
  std::vector<std::string> hotes;
  client.OnReceptionHostServeur = [&](TCommunicationIp*, int32_t i, const TAdresseSocket& a, TEnvoiHostServeur& h) {
    hotes.push_back(std::to_string(i) + " " + a.ToString() + " " + h.NomFichier() + " " +
                    std::to_string(h.IdentServeurDonnees()));
    return true;
  };
  TEnvoiHostServeur serveurHost;
  serveurHost.SetGenreProcess(GP_Serveur);
  serveurHost.SetGenreProduit(PNV_KC);
  serveurHost.SetNomFichier("base.kal");
  serveurHost.SetIdentServeurDonnees(9);
  serveur.EnvoyerHostServeur({7, GE_Unique}, serveurHost, VHS_HostServeur);
  ASSERT_TRUE(TournerJusqua([&] { return !hotes.empty(); }));
  // The 7 comes from the addressing of the frame, the 9 from the announcement itself.
  EXPECT_EQ(hotes, (std::vector<std::string>{"7 127.0.0.1:" + std::to_string(serveur.Port()) + " base.kal 9"}));
}

TEST_F(CommunicationTcpBouclage, DeconnexionAnnonceeEtFermeture) {
  TCommunicationTcpClient client;
  Connecter(client);
  std::vector<int> causes;
  client.OnDeconnexionApplicatif = [&](TCommunicationTcp*, int32_t, TypeModeDeconnexionApplicatif c, TDateTime) {
    causes.push_back(c);
  };
  int deconnexions = 0;
  client.SurDeconnexion = [&](TCommunicationTcp*, int32_t, int32_t) { ++deconnexions; };
  serveur.SignalerArretImminent({0, GE_Unique}, MDA_ArretFonctionServeur, TDateTime(1.0));
  ASSERT_TRUE(TournerJusqua([&] { return !causes.empty(); }));
  EXPECT_EQ(causes, (std::vector<int>{MDA_ArretFonctionServeur}));
  // The announcement alone changes nothing in the link. Only the closing below ends it.
  EXPECT_TRUE(client.Actif());
  // The server closes: the client is told and ends inactive.
  serveur.Fermer();
  ASSERT_TRUE(TournerJusqua([&] { return deconnexions == 1; }));
  EXPECT_FALSE(client.Actif());
  EXPECT_FALSE(client.Connecte());
}

TEST_F(CommunicationTcpBouclage, OrdreRefuseReponduParLExceptionDistante) {
  TClientRefusant client;
  Connecter(client);
  TPossede<TOrdreInvocationService> ordre = CreerOrdre<TOrdreInvocationService>(nullptr);
  // Written as asking for a reply. Without that, the refusal would be silent and the wait below
  // would fail.
  std::vector<uint8_t> octets = EcrireRequeteOrdre(*ordre, true, nullptr);
  serveur.EnvoyerOrdreReseau({3, GE_Unique}, TypeChaineCourte128("TOrdreInvocationService"), 0, 1, octets);
  ASSERT_TRUE(TournerJusqua([&] { return serveur.Nombre(CM_REPONDRE_OrdreReseau) == 1; }));
  const TRecu& recu = *serveur.Premier(CM_REPONDRE_OrdreReseau);
  // The reply's bytes are read back with the order that was sent, as its real sender would do.
  const TOctets reponse = recu.Parametres;
  EXPECT_EQ(recu.Nom, "TOrdreDeclencherException");
  EXPECT_EQ(recu.Infos, (TypeInfosEchange{3, GE_Unique}));
  try {
    LireReponseOrdre(*ordre, reponse.data(), reponse.size(), nullptr);
    FAIL() << "the reply should raise";
  } catch (const EExceptionSerialisable& e) {
    EXPECT_EQ(e.Message(), " Réponse forcée sur requete non autorisée");
  }
}

TEST_F(CommunicationTcpBouclage, OrdreSynchroneSansReponseFinitASonDelai) {
  TCommunicationTcpClient client;
  Connecter(client);
  // Real time here, as the wait goes through actual sockets and the loop's clock is not moved.
  const auto debut = Horloge::now();
  EXPECT_FALSE(client.EnvoyerOrdreSynchrone(client.DuClient(0), kOrdreEssai, 300));
  const auto duree = Horloge::now() - debut;
  EXPECT_GE(duree, milliseconds(300));
  // A wide upper bound, so that a slow machine does not fail the test.
  EXPECT_LT(duree, milliseconds(5000));
  EXPECT_TRUE(client.OrdreSynchroneTermine());
  // The server runs on the same loop as the waiting client, so it received the order during the
  // call.
  EXPECT_EQ(serveur.Nombre(kOrdreEssai), 1u);
  // Answered: validated in the nested loop.
  serveur.Recus.clear();
  bool repondu = false;
  // Runs inside the wait of the synchronous order, every 20 ms, until the order has reached the
  // server. The flag keeps the later ticks from answering twice.
  const uint64_t id = platform::TBouclePrincipale::Instance().AjouterMinuterie(
      milliseconds(20),
      [&] {
        if (repondu || serveur.Nombre(kOrdreEssai) == 0) return;
        repondu = true;
        serveur.EnvoyerOrdreRecord({0, GE_Unique}, CM_REPONDRE_TRAITEMENT_LONG, "\x01", 1);
      },
      true);
  EXPECT_TRUE(client.EnvoyerOrdreSynchrone(client.DuClient(0), kOrdreEssai, 5000));
  // Removed before the flag it refers to goes out of scope.
  platform::TBouclePrincipale::Instance().SupprimerMinuterie(id);
  EXPECT_TRUE(client.TraitementLongAccepte());
}

TEST_F(CommunicationTcpBouclage, BattementApresLaPeriode) {
  TCommunicationTcpClient client;
  client.SetPeriodeKeepAlive(milliseconds(150));
  client.SetKeepAlive(true);
  Connecter(client);
  client.EnvoyerOrdre(client.DuClient(0), kOrdreEssai);
  const auto envoi = Horloge::now();
  ASSERT_TRUE(TournerJusqua([&] { return serveur.Nombre(CM_HEART_BIT) >= 1; }));
  const TRecu& battement = *serveur.Premier(CM_HEART_BIT);
  // The time is taken just after the sending, so the gap can look a little shorter than the
  // period: 140 is accepted for 150.
  EXPECT_GE(battement.Quand - envoi, milliseconds(140));
  EXPECT_TRUE(battement.Parametres.empty());
  // Without keep-alive, no heartbeat.
  client.SetKeepAlive(false);
  const size_t avant = serveur.Nombre(CM_HEART_BIT);
  // More than two periods of 150 ms, enough for a heartbeat still active to show.
  TournerPendant(milliseconds(400));
  EXPECT_EQ(serveur.Nombre(CM_HEART_BIT), avant);
}

}  // namespace essai_orders_communication_tcp_bouclage
