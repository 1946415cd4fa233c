// The loopback data server in the test's process, on 127.0.0.1 and a free
// port, against the TCP client channel and against plain sockets. Every wait
// has a deadline (TournerJusqua).
#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/CommunicationTcp.h"
#include "clientserver/orders/OrdresReseau.h"
#include "core/InitialisationCore.h"
#include "peer/OrdreEchoBouclage.h"
#include "peer/ServeurDonneesBouclage.h"
#include "platform/BouclePrincipale.h"
#include "platform/Sockets.h"
#include "tests/Commande.h"
#include "tests/clientserver/TramesEssai.h"
#include "tests/commun/Boucle.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_peer_serveur_donnees_bouclage {

using namespace kc;
using namespace kc::essai;

namespace {

// Held in network byte order, the form in which SetUp hands it to SetEcoute.
const uint32_t kBouclage = htonl(INADDR_LOOPBACK);
// The server's own ident, written S in these tests. It has to differ from zero, which the server
// refuses (see IdentServeurNulRefuse), and it comes back in the handshake and in the announcement.
constexpr uint32_t kS = 42;

// The client channel, keeping the bytes of the server's announcement.
class TClientEssai : public TCommunicationTcpClient {
 public:
  TClientEssai() { SetAttenteApresArretImminent(0); }
  // Copies the raw parameter bytes before the base class handles them, so that a test can decode
  // them on its own. Connecter also takes a non-empty Annonce as the sign that the server has
  // answered.
  bool TraiterOrdreEnvoyerHost(const TAdresseSocket& a, const TypeInfosEchange& i, uint32_t o, const uint8_t* p,
                               uint32_t n) override {
    Annonce.assign(p, p + n);
    return TCommunicationTcpClient::TraiterOrdreEnvoyerHost(a, i, o, p, n);
  }
  TOctets Annonce;
};

// One reply as the client channel delivered it: the class name of the order, and a copy of its
// serialised bytes, which LireReponseOrdre decodes later.
struct TReponse {
  std::string Nom;
  TOctets Octets;
};

// A plain socket of the platform, gathering what arrives.
class TSocketBrut {
 public:
  // The callbacks capture this, so the object has to stay where it was built: a copy or a move
  // would leave them writing into the old one.
  TSocketBrut() : FSocket(platform::TBouclePrincipale::Instance()) {
    platform::TEvenementsSocketTcp e;
    // Reads until Recevoir gives zero or less, so that one notification takes in everything
    // waiting, even beyond the 4096 bytes of the buffer.
    e.Lecture = [this] {
      uint8_t b[4096];
      int64_t n;
      while ((n = FSocket.Recevoir(b, sizeof b)) > 0) Recu.insert(Recu.end(), b, b + n);
    };
    // Set when the connection ends, which is how the tests see that the server closed it. A
    // failure, such as a refused connection, is kept apart in Erreur.
    e.Deconnexion = [this] { Ferme = true; };
    e.Erreur = [this](platform::TEvenementErreurSocket, int) { Erreur = true; };
    FSocket.DefinirEvenements(std::move(e));
  }
  void Connecter(uint16_t port) { FSocket.Connecter("127.0.0.1", port); }
  bool Connecte() { return FSocket.Connecte(); }
  // The frame must be accepted whole in one call. A failed ASSERT leaves this method only: the
  // calling test goes on to its next line.
  void Envoyer(const TOctets& b) { ASSERT_EQ(FSocket.Envoyer(b.data(), b.size()), static_cast<int64_t>(b.size())); }
  // The whole frames received so far (format 1 or 2), taken out of Recu.
  std::vector<TOctets> Trames() {
    std::vector<TOctets> trames;
    size_t i = 0;
    // A frame is a 6-byte header, with the version in byte 0, the format in byte 1 and the block's
    // length in bytes 2 to 5, followed by the block. With 20 bytes received and a first length of
    // 4, bytes 0 to 9 make one frame. If the header at 10 announces 8 bytes, the second frame
    // would end at 24, so the loop stops there.
    while (i + 6 <= Recu.size()) {
      const uint32_t n = Lire32(&Recu[i + 2]);
      if (i + 6 + n > Recu.size()) break;
      trames.emplace_back(Recu.begin() + static_cast<long>(i), Recu.begin() + static_cast<long>(i + 6 + n));
      i += 6 + n;
    }
    // Removes the whole frames and keeps the incomplete tail, which the next call finds at index 0
    // with whatever arrived since.
    Recu.erase(Recu.begin(), Recu.begin() + static_cast<long>(i));
    return trames;
  }

  TOctets Recu;
  bool Ferme = false;
  bool Erreur = false;

 private:
  // Declared last, so destroyed first: the socket is gone before the members its callbacks write
  // to.
  platform::TSocketTcp FSocket;
};

// Builds the serialised request. Its first byte says whether a reply is wanted, and the class name
// follows with its length; the failure tests write the same layout by hand.
TOctets OrdreEcho(int32_t nombre, const std::string& texte, bool reponseAttendue = true) {
  TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(nullptr);
  o->Nombre = nombre;
  o->Texte = texte;
  return EcrireRequeteOrdre(*o, reponseAttendue, nullptr);
}

// A format-1 frame of order 0x70003 carrying the bytes of an order.
TOctets TrameOrdreReseau(const std::string& classe, const TOctets& ordre, int32_t ident = 1) {
  // The same address, ident and GE_Unique, goes into the block and into the frame around it. The
  // class name is given beside the order's bytes, which also carry their own.
  return TrameOrdre(CM_ENVOYER_OrdreReseau, BlocOrdreReseau(classe, ordre, 0, 1, {ident, GE_Unique}),
                    {ident, GE_Unique});
}

// Each test gets its own server, started by SetUp in the test's process. Exchanges advance while
// TournerJusqua runs the loop, so a check on something received comes after such a wait.
class ServeurDonneesBouclageEssai : public testing::Test {
 protected:
  ServeurDonneesBouclageEssai() : serveur(kS) {}
  void SetUp() override {
    InitialiserUnitesCore();
    InitialiserUnitesOrdresReseau();
    InitialiserUnitesBouclage();
    serveur.SetEnregistrer(true);
    serveur.Journal = [this](const std::string& l) { journal.push_back(l); };
    // Port 0 lets the system pick a free one. The real number is known after Activer, from
    // PortEcoute, and the clients connect to that.
    serveur.SetEcoute(kBouclage, 0);
    ASSERT_TRUE(serveur.Activer(true)) << serveur.ErreurActivation();
    ASSERT_NE(serveur.PortEcoute(), 0);
  }
  // Connects a client and waits for the server's announcement.
  void Connecter(TClientEssai& client) {
    client.SetAdresseDistant("127.0.0.1");
    client.SetPortDistant(std::to_string(serveur.PortEcoute()));
    // Set before Activer, so that no reply can come in unseen. Replies are filed under the
    // client's address, which keeps two clients of one test apart.
    client.OnReceptionReponseOrdre = [this, &client](const TypeInfosEchange&, const std::string& nom,
                                                     const uint8_t* p, uint32_t n) {
      reponses[&client].push_back({nom, TOctets(p, p + n)});
    };
    ASSERT_TRUE(client.Activer(true));
    // The handshake with the idents leaves the server first, ahead of the announcement. Once the
    // announcement is in, the tests can therefore read the connection's idents directly after this
    // call.
    ASSERT_TRUE(TournerJusqua([&] { return !client.Annonce.empty(); }));
  }
  // Sends an echo order from the client (asynchronously).
  void EnvoyerEcho(TClientEssai& client, int32_t nombre, const std::string& texte, bool reponseAttendue = true) {
    TOctets octets = OrdreEcho(nombre, texte, reponseAttendue);
    client.EnvoyerOrdreReseau(client.DuClient(0), TypeChaineCourte128("TOrdreEchoBouclage"), 0, 1, octets);
  }
  // Looks for a part of a line, so a test can leave out what it can't foresee, such as the remote
  // port.
  bool JournalContient(const std::string& texte) const {
    for (const std::string& l : journal)
      if (l.find(texte) != std::string::npos) return true;
    return false;
  }

  // The journal outlives the server, which writes to it when it stops.
  std::vector<std::string> journal;
  // A map keeps its elements in place when others are added, so a test may hold a reference to one
  // client's list while the callback goes on filling it.
  std::map<TCommunicationTcpClient*, std::vector<TReponse>> reponses;
  TServeurDonneesBouclage serveur;
};

}  // namespace

TEST_F(ServeurDonneesBouclageEssai, PoigneeDeMainEtAnnonces) {
  TClientEssai client;
  // Installed before Connecter, because the client's announcement is filled and sent during the
  // connection.
  client.OnRemplirInfosHostClient = [](TCommunicationIp*, int32_t, TEnvoiHostClient& h) {
    h.SetGenreProcess(GP_ServiceWeb);
    h.SetGenreProduit(PNV_KC);
    h.SetVersion(TypeVersion{12, 0, 3, 4});
    h.SetStrVersion("2024 - 0.3");
    h.SetPaysDeDistribution(TypePaysDistribution::BELGIQUE);
  };
  std::vector<std::string> pretes;
  client.SurCommunicationPrete = [&](int32_t l, int32_t d, int32_t s, int32_t r) {
    pretes.push_back(std::to_string(l) + " " + std::to_string(d) + " " + std::to_string(s) + " " + std::to_string(r));
  };
  Connecter(client);
  EXPECT_EQ(client.IdentConnexionDirecte(), 1);
  EXPECT_EQ(client.IdentConnexionServeurDonnees(), static_cast<int32_t>(kS));
  // The four numbers are the handshake's record, joined with spaces: 1 is this connection's ident
  // and 42 is kS. PremiereTrameEtFormat2 checks the same record as bytes.
  EXPECT_EQ(pretes, (std::vector<std::string>{"0 1 42 0"}));

  // The client's announcement was read by the server.
  bool lu = false;
  const TEnvoiHostClient* hc = serveur.HostClient(1, &lu);
  ASSERT_NE(hc, nullptr);
  EXPECT_TRUE(lu);
  EXPECT_EQ(hc->GenreProcess(), GP_ServiceWeb);
  EXPECT_EQ(hc->StrVersion(), "2024 - 0.3");

  // The answer is the XML form, carrying S, the client's version and country.
  TEnvoiHostServeur annonce;
  // Starts with a form other than the expected one, so that the comparison below proves that
  // Deserialiser set it.
  TypeVersionHostServeur forme = VHS_HostServeurOldCR1;
  ASSERT_TRUE(annonce.Deserialiser(client.Annonce, forme));
  EXPECT_EQ(forme, VHS_HostServeur);
  EXPECT_EQ(annonce.GenreProcess(), GP_Serveur);
  EXPECT_EQ(annonce.GenreProduit(), PNV_KC);
  EXPECT_EQ(annonce.IdentServeurDonnees(), kS);
  EXPECT_EQ(annonce.Version(), (TypeVersion{12, 0, 3, 4}));
  EXPECT_EQ(annonce.PaysDeDistribution(), TypePaysDistribution::BELGIQUE);
  EXPECT_EQ(annonce.StrVersion(), "2024 - 0.3");
  EXPECT_EQ(annonce.PortTcp(), serveur.PortEcoute());
  EXPECT_EQ(annonce.Host(), "127.0.0.1");
  EXPECT_FALSE(annonce.NomFichier().empty());
  EXPECT_FALSE(annonce.IdentifiantBase().empty());
  // Its bytes are well-formed XML for a tool of its own.
  const std::string fichier = DossierEssais() + "annonce-serveur.xml";
  // The stream is a temporary: it is closed at the end of this statement, so the file is complete
  // on disk when the command reads it.
  std::ofstream(fichier, std::ios::binary).write(reinterpret_cast<const char*>(client.Annonce.data()),
                                                 static_cast<std::streamsize>(client.Annonce.size()));
  // Starts at -1, so that the check for 0 passes only with a code written by ExecuterCommande.
  int code = -1;
  const std::string sortie = essais::ExecuterCommande("xmllint --noout '" + fichier + "'", code);
  EXPECT_EQ(code, 0) << sortie;

  // A second connection gets the next ident.
  TClientEssai second;
  Connecter(second);
  EXPECT_EQ(second.IdentConnexionDirecte(), 2);
  EXPECT_EQ(serveur.Idents(), (std::vector<int32_t>{1, 2}));
  // The text stops at the colon because the client's own port, which follows, is chosen by the
  // system.
  EXPECT_TRUE(JournalContient("#2 connexion de 127.0.0.1:"));
  // What arrived on the first: the announcement, in a format-1 frame.
  const TArriveesConnexion* a = serveur.Arrivees(1);
  ASSERT_NE(a, nullptr);
  ASSERT_FALSE(a->Ordres.empty());
  EXPECT_EQ(a->Ordres[0].Ordre, CM_ENVOYER_HOST);
  // One entry for each frame received: a single 1 means that the announcement is the one frame
  // that came in so far.
  EXPECT_EQ(a->Formats, (std::vector<uint8_t>{1}));
}

TEST_F(ServeurDonneesBouclageEssai, AnnonceChangeeParUnCrochet) {
  serveur.OnRemplirInfosHostServeur = [](TCommunicationIp*, int32_t, TEnvoiHostServeur& h) {
    h.SetGenreProduit(PNV_VESPRA);
    h.SetVersion(TypeVersion{9, 9, 9, 9});
    h.SetPaysDeDistribution(TypePaysDistribution::SUISSE);
    // Differs from kS on purpose, so that the ident in the announcement and the one in the
    // handshake can be told apart.
    h.SetIdentServeurDonnees(77);
  };
  TClientEssai client;
  std::vector<uint32_t> annonces;
  client.OnReceptionHostServeur = [&](TCommunicationIp*, int32_t, const TAdresseSocket&, TEnvoiHostServeur& h) {
    EXPECT_EQ(h.GenreProduit(), PNV_VESPRA);
    EXPECT_EQ(h.Version(), (TypeVersion{9, 9, 9, 9}));
    EXPECT_EQ(h.PaysDeDistribution(), TypePaysDistribution::SUISSE);
    annonces.push_back(h.IdentServeurDonnees());
    return true;
  };
  Connecter(client);
  // Also proves that the callback ran, and ran once. Without this check, the expectations inside
  // it could be skipped without a failure.
  EXPECT_EQ(annonces, (std::vector<uint32_t>{77}));
  // The handshake keeps the server's own S.
  EXPECT_EQ(client.IdentConnexionServeurDonnees(), static_cast<int32_t>(kS));
}

TEST_F(ServeurDonneesBouclageEssai, OrdresRepondusDansLOrdre) {
  TClientEssai client;
  Connecter(client);
  EnvoyerEcho(client, 1, "un");
  EnvoyerEcho(client, 2, "deux");
  EnvoyerEcho(client, 3, "trois", false);  // reply byte 0: no reply
  EnvoyerEcho(client, 4, "quatre");
  std::vector<TReponse>& recues = reponses[&client];
  // Replies leave in arrival order: once the fourth is in, the third had none.
  ASSERT_TRUE(TournerJusqua([&] { return recues.size() >= 3; }));
  // The wait accepts three or more, so a surplus reply ends it at once and is reported here as a
  // wrong count, not as a missed deadline.
  ASSERT_EQ(recues.size(), 3u);
  std::vector<int32_t> nombres;
  for (const TReponse& r : recues) {
    EXPECT_EQ(r.Nom, "TOrdreEchoBouclage");
    TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(nullptr);
    // Decodes into a fresh order, whose Echo fields are filled from the reply. The request's
    // number is thus found in EchoNombre.
    LireReponseOrdre(*o, r.Octets.data(), r.Octets.size(), nullptr);
    nombres.push_back(o->EchoNombre);
    EXPECT_EQ(o->EchoIdentConnexion, 1);
    EXPECT_FALSE(o->EchoTexte.empty());
  }
  EXPECT_EQ(nombres, (std::vector<int32_t>{1, 2, 4}));
  const TArriveesConnexion* a = serveur.Arrivees(1);
  ASSERT_NE(a, nullptr);
  size_t echos = 0;
  // Adds the truth value of the test, 1 or 0, for each arrival. The announcement counts for 0 and
  // each echo for 1, including the one without a reply, hence 4.
  for (const TArriveeBouclage& o : a->Ordres) echos += o.Ordre == CM_ENVOYER_OrdreReseau && o.Classe == "TOrdreEchoBouclage";
  EXPECT_EQ(echos, 4u);
  EXPECT_TRUE(JournalContient("#1 ordre réseau TOrdreEchoBouclage (sans réponse)"));
}

TEST_F(ServeurDonneesBouclageEssai, EchecsRepondusParLExceptionDistante) {
  TClientEssai client;
  Connecter(client);
  // Preparer sets the server's hook before the order is sent. Ordre is raw bytes, so a case can
  // hold a request that EcrireRequeteOrdre would not write.
  struct TCas {
    const char* Nom;
    std::function<void()> Preparer;
    TOctets Ordre;
    std::string Message;  // empty: any message
  };
  // An order whose class is not registered: the Boolean, then the class name.
  TOctets inconnu{1};
  const std::string nomInconnu = "TORDREINCONNUDUSERVEUR";
  // The length goes before the name as 32 bits: here 1 byte for the Boolean, 4 for the length and
  // 22 for the name, 27 in all.
  Ajouter32(inconnu, static_cast<uint32_t>(nomInconnu.size()));
  inconnu.insert(inconnu.end(), nomInconnu.begin(), nomInconnu.end());
  // A registered class that is not an order.
  TOctets pasUnOrdre{1};
  const std::string nomException = "EEXCEPTIONSERIALISABLE";
  Ajouter32(pasUnOrdre, static_cast<uint32_t>(nomException.size()));
  pasUnOrdre.insert(pasUnOrdre.end(), nomException.begin(), nomException.end());
  // The order of the cases counts: the first installs a hook, the second takes it away, and the
  // last two rely on its absence. The truncated order has its Boolean, then two of the four bytes
  // of the name's length. Each order starts with 1, asking for a reply, so that the failure can
  // come back.
  const std::vector<TCas> cas = {
      {"scripted", [&] { serveur.DefinirCrochet("TOrdreEchoBouclage", TServeurDonneesBouclage::LeverException("Refus scripté")); },
       OrdreEcho(1, "x"), "Refus scripté"},
      {"unregistered class", [&] { serveur.DefinirCrochet("TOrdreEchoBouclage", nullptr); }, inconnu, ""},
      {"not an order", [] {}, pasUnOrdre, ""},
      {"truncated", [] {}, TOctets{1, 200, 0}, ""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    c.Preparer();
    reponses[&client].clear();
    TOctets octets = c.Ordre;
    // Each case is sent under the echo order's name, even when the bytes name another class. The
    // later cases therefore fail on what the server reads inside the bytes.
    client.EnvoyerOrdreReseau(client.DuClient(0), TypeChaineCourte128("TOrdreEchoBouclage"), 0, 1, octets);
    ASSERT_TRUE(TournerJusqua([&] { return !reponses[&client].empty(); }));
    const TReponse r = reponses[&client][0];
    EXPECT_EQ(r.Nom, "TOrdreDeclencherException");
    // Executed on this side, the reply raises the server's exception.
    TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(nullptr);
    // ADD_FAILURE, unlike FAIL, doesn't leave the test: if one reply raises nothing, the remaining
    // cases still run.
    try {
      LireReponseOrdre(*o, r.Octets.data(), r.Octets.size(), nullptr);
      ADD_FAILURE() << "the reply should raise";
    } catch (const EExceptionSerialisable& e) {
      if (!c.Message.empty()) {
        EXPECT_EQ(e.Message(), c.Message);
      }
      // Holds for the cases without an expected message too: whatever the server's text is, it has
      // to arrive.
      EXPECT_FALSE(e.Message().empty());
    }
  }
  // The connection is still served.
  reponses[&client].clear();
  EnvoyerEcho(client, 5, "encore");
  ASSERT_TRUE(TournerJusqua([&] { return !reponses[&client].empty(); }));
  EXPECT_EQ(reponses[&client][0].Nom, "TOrdreEchoBouclage");
}

TEST_F(ServeurDonneesBouclageEssai, ExceptionDUneAutreClasseRevientAvecSaClasse) {
  // The return type is written out because the body only throws: left to deduction it would be
  // void, not the TSuiteOrdre that a hook returns.
  serveur.DefinirCrochet("TOrdreEchoBouclage", [](TOrdreReseau&, int32_t) -> TSuiteOrdre {
    throw EExceptionSerialisableAvecTitre("Message", "Titre");
  });
  TClientEssai client;
  Connecter(client);
  EnvoyerEcho(client, 1, "x");
  ASSERT_TRUE(TournerJusqua([&] { return !reponses[&client].empty(); }));
  const TReponse r = reponses[&client][0];
  TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(nullptr);
  // The handler names the class with a title. If the exception came back as a plain
  // EExceptionSerialisable, it would pass this handler and fail the test.
  try {
    LireReponseOrdre(*o, r.Octets.data(), r.Octets.size(), nullptr);
    FAIL() << "the reply should raise";
  } catch (const EExceptionSerialisableAvecTitre& e) {
    EXPECT_EQ(e.Message(), "Message");
  }
}

TEST_F(ServeurDonneesBouclageEssai, CrochetsRemplirRetenirFermer) {
  TClientEssai client;
  Connecter(client);
  std::vector<TReponse>& recues = reponses[&client];
  // Fill the reply.
  serveur.DefinirCrochet("TOrdreEchoBouclage", [](TOrdreReseau& ordre, int32_t ident) {
    auto& echo = dynamic_cast<TOrdreEchoBouclage&>(ordre);
    echo.EchoNombre = echo.Nombre * 10;
    echo.EchoTexte = "rempli";
    echo.EchoIdentConnexion = ident;
    return TSuiteOrdre::Repondre;
  });
  EnvoyerEcho(client, 3, "x");
  ASSERT_TRUE(TournerJusqua([&] { return recues.size() == 1; }));
  TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(nullptr);
  LireReponseOrdre(*o, recues[0].Octets.data(), recues[0].Octets.size(), nullptr);
  EXPECT_EQ(o->EchoNombre, 30);
  EXPECT_EQ(o->EchoTexte, "rempli");
  // Withhold it: the next order's reply comes alone.
  serveur.DefinirCrochet("TOrdreEchoBouclage", TServeurDonneesBouclage::RetenirReponse());
  EnvoyerEcho(client, 4, "retenu");
  // Arrived (after the announcement and the first order): the hook goes.
  ASSERT_TRUE(TournerJusqua([&] { return serveur.Arrivees(1)->Ordres.size() >= 3; }));
  // Taking the hook away brings back the default echo, so order 5 comes back as 5. Done before
  // order 4 had arrived, it would have let that one be answered as well.
  serveur.DefinirCrochet("TOrdreEchoBouclage", nullptr);
  EnvoyerEcho(client, 5, "suivant");
  ASSERT_TRUE(TournerJusqua([&] { return recues.size() >= 2; }));
  ASSERT_EQ(recues.size(), 2u);
  LireReponseOrdre(*o, recues[1].Octets.data(), recues[1].Octets.size(), nullptr);
  EXPECT_EQ(o->EchoNombre, 5);
  // Close the connection.
  int deconnexions = 0;
  client.SurDeconnexion = [&](TCommunicationTcp*, int32_t, int32_t) { ++deconnexions; };
  serveur.DefinirCrochet("TOrdreEchoBouclage", TServeurDonneesBouclage::FermerLaConnexion());
  EnvoyerEcho(client, 6, "fin");
  ASSERT_TRUE(TournerJusqua([&] { return deconnexions == 1; }));
  // Still two: order 6 closed the connection without a reply. The server has then dropped the
  // ident, and the client is no longer active.
  EXPECT_EQ(recues.size(), 2u);
  EXPECT_TRUE(serveur.Idents().empty());
  EXPECT_FALSE(client.Actif());
}

TEST_F(ServeurDonneesBouclageEssai, InjectionsEtAvis) {
  TClientEssai a;
  TClientEssai b;
  Connecter(a);
  Connecter(b);
  std::vector<std::string> ordresA, ordresB;
  // Builds a receiver that writes each order as one text: class, ident of the address, R if a
  // reply is wanted or a dash if not, then Nombre. Order 7 for the second client gives
  // "TOrdreEchoBouclage 2 R 7".
  auto noter = [](std::vector<std::string>& v) {
    return [&v](TCommunicationIp*, const TAdresseSocket&, const TypeInfosEchange& i, const std::string& nom, int32_t,
                int32_t, std::vector<uint8_t>& octets) {
      bool attendue = false;
      TPossede<TOrdreReseau> o = LireRequeteOrdre(octets.data(), octets.size(), attendue, nullptr);
      v.push_back(nom + " " + std::to_string(i.IdentConnexion) + (attendue ? " R" : " -") + " " +
                  std::to_string(dynamic_cast<TOrdreEchoBouclage&>(*o).Nombre));
    };
  };
  a.ExecuterOrdreReseau = noter(ordresA);
  b.ExecuterOrdreReseau = noter(ordresB);
  TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(nullptr);
  o->Nombre = 7;
  // The address decides who receives: 7 goes to connection 2 alone, 8 to both, 9 to all but 2, 10
  // to nobody and 11 to connection 1. Client a therefore gets 8, 9 and 11, and b gets 7 and 8. The
  // address arrives unchanged, so a reads ident 2, the excluded one, on order 9.
  serveur.InjecterOrdre({2, GE_Unique}, *o, true);
  o->Nombre = 8;
  serveur.InjecterOrdre({0, GE_TousConnectes}, *o, false);
  o->Nombre = 9;
  serveur.InjecterOrdre({2, GE_TousConnectesSauf}, *o, false);
  // Kinds for logged clients reach nobody before a login.
  o->Nombre = 10;
  serveur.InjecterOrdre({0, GE_TousLogues}, *o, false);
  // Sent after 10 on the same connection, so its arrival at a shows that 10 was not merely late.
  o->Nombre = 11;
  serveur.InjecterOrdre({1, GE_Unique}, *o, false);
  ASSERT_TRUE(TournerJusqua([&] { return ordresA.size() == 3 && ordresB.size() == 2; }));
  EXPECT_EQ(ordresA, (std::vector<std::string>{"TOrdreEchoBouclage 0 - 8", "TOrdreEchoBouclage 2 - 9",
                                               "TOrdreEchoBouclage 1 - 11"}));
  EXPECT_EQ(ordresB, (std::vector<std::string>{"TOrdreEchoBouclage 2 R 7", "TOrdreEchoBouclage 0 - 8"}));

  // The client's reply is recorded on its connection.
  o->EchoNombre = 70;
  const TOctets reponse = EcrireReponseOrdre(*o, nullptr);
  b.RepondreOrdreReseau(b.DuClient(0), TypeChaineCourte128("TOrdreEchoBouclage"), reponse.data(),
                        static_cast<uint32_t>(reponse.size()));
  // Stops at the first reply found on connection 2 and compares its bytes with those sent, so the
  // server must have recorded them unaltered.
  auto reponseRecue = [&] {
    for (const TArriveeBouclage& x : serveur.Arrivees(2)->Ordres)
      if (x.Ordre == CM_REPONDRE_OrdreReseau) return x.Classe == "TOrdreEchoBouclage" && x.Octets == reponse;
    return false;
  };
  ASSERT_TRUE(TournerJusqua(reponseRecue));

  // Request notices and an announced disconnection.
  std::vector<int32_t> debuts, fins;
  a.OnReceptionDebutRequete = [&](int32_t e) { debuts.push_back(e); };
  a.OnReceptionFinRequete = [&](int32_t e) { fins.push_back(e); };
  std::vector<int> causes;
  a.OnDeconnexionApplicatif = [&](TCommunicationTcp*, int32_t, TypeModeDeconnexionApplicatif c, TDateTime d) {
    causes.push_back(c);
    EXPECT_EQ(d.Valeur(), 2.5);
  };
  serveur.EnvoyerDebutRequete({1, GE_Unique}, 9);
  serveur.EnvoyerFinRequete({1, GE_Unique}, 9);
  // Sent last on purpose: the three arrive in order, so waiting for the cause alone is enough to
  // have both notices.
  serveur.EnvoyerDeconnexion({1, GE_Unique}, MDA_ArretFonctionServeur, TDateTime(2.5));
  ASSERT_TRUE(TournerJusqua([&] { return !causes.empty(); }));
  EXPECT_EQ(debuts, (std::vector<int32_t>{9}));
  EXPECT_EQ(fins, (std::vector<int32_t>{9}));
  EXPECT_EQ(causes, (std::vector<int>{MDA_ArretFonctionServeur}));
}

TEST_F(ServeurDonneesBouclageEssai, DeconnexionAnnonceeParLeClientJournalisee) {
  TClientEssai client;
  Connecter(client);
  client.Desactiver(MDA_ArretFonctionServeur, true);
  ASSERT_TRUE(TournerJusqua([&] { return serveur.Idents().empty(); }));
  // The journal writes the cause as a number: the 4 is the MDA_ArretFonctionServeur given to
  // Desactiver above.
  EXPECT_TRUE(JournalContient("#1 CM_DECONNEXION cause 4"));
  EXPECT_TRUE(JournalContient("#1 fermée : fermée par le client"));
}

TEST_F(ServeurDonneesBouclageEssai, TrameRefuseeFermeSaConnexionSeulement) {
  TClientEssai client;
  Connecter(client);
  std::vector<std::string> raisons;
  serveur.SurMauvaisFormatEchangeDonnees = [&](const TAdresseSocket&, const std::string&, const std::string& r) {
    raisons.push_back(r);
  };
  struct TCas {
    const char* Nom;
    TOctets Trame;
    std::string Raison;
  };
  // The first two frames are bare headers with a length of 0: version 2 with format 1, then
  // version 1 with format 3. The others are well-formed frames refused for their content: an
  // unknown order, 10 bytes where at least 53 are needed, and one byte of parameters where none is
  // allowed.
  const std::vector<TCas> cas = {
      {"unknown version", TOctets{2, 1, 0, 0, 0, 0}, "Version 2 non supportée"},
      {"unknown format", TOctets{1, 3, 0, 0, 0, 0}, "Format 3 inconnu"},
      {"order without a row", TrameOrdre(5, {}), "Ordre réseau (0x5) non trouvé"},
      {"announcement too short", TrameOrdre(CM_ENVOYER_HOST, TOctets(10, 'x')),
       "Taille erronée (10 hors de [53,102400])pour ordre CM_ENVOYER_HOST (0x6)"},
      {"heartbeat with parameters", TrameOrdre(CM_HEART_BIT, {1}), "Heart bit avec paramètres (taille paramètres = 1)"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    raisons.clear();
    TSocketBrut brut;
    brut.Connecter(serveur.PortEcoute());
    // Waits until the server has accepted the plain socket beside the client, before the frame
    // that will close it is sent.
    ASSERT_TRUE(TournerJusqua([&] { return serveur.Idents().size() == 2; }));
    brut.Envoyer(c.Trame);
    ASSERT_TRUE(TournerJusqua([&] { return brut.Ferme; }));
    EXPECT_EQ(raisons, (std::vector<std::string>{c.Raison}));
    // The client alone is left. The next turn needs this too: its wait for two idents would
    // otherwise be met by the old socket.
    EXPECT_EQ(serveur.Idents(), (std::vector<int32_t>{1}));
  }
  // The other connection is still served; a heartbeat gets nothing.
  raisons.clear();
  client.EnvoyerOrdre(client.DuClient(0), CM_HEART_BIT);
  EnvoyerEcho(client, 1, "toujours");
  ASSERT_TRUE(TournerJusqua([&] { return !reponses[&client].empty(); }));
  EXPECT_EQ(reponses[&client].size(), 1u);
  EXPECT_EQ(reponses[&client][0].Nom, "TOrdreEchoBouclage");
  EXPECT_TRUE(client.Actif());
  EXPECT_TRUE(raisons.empty());
  const std::vector<TArriveeBouclage>& ordres = serveur.Arrivees(1)->Ordres;
  ASSERT_GE(ordres.size(), 3u);
  // The echo went out last, so the heartbeat is the arrival just before it. At least three are
  // expected, counting the announcement.
  EXPECT_EQ(ordres[ordres.size() - 2].Ordre, CM_HEART_BIT);
}

TEST_F(ServeurDonneesBouclageEssai, PremiereTrameEtFormat2) {
  TSocketBrut brut;
  brut.Connecter(serveur.PortEcoute());
  std::vector<TOctets> trames;
  // Trames takes the frames out of the socket's buffer, so each turn has to add them to the list
  // or they would be lost.
  ASSERT_TRUE(TournerJusqua([&] {
    for (TOctets& t : brut.Trames()) trames.push_back(std::move(t));
    return !trames.empty();
  }));
  // The handshake: format 1, addressed (1, GE_Unique), record (0, 1, S, 0).
  std::optional<TOrdreDecode> poignee = DecoderTrame(trames[0]);
  ASSERT_TRUE(poignee);
  EXPECT_EQ(trames[0][1], 1);
  EXPECT_EQ(poignee->Ordre, CM_ENVOYER_IDENT_CONNEXION);
  EXPECT_EQ(poignee->Infos, (TypeInfosEchange{1, GE_Unique}));
  TOctets record;
  for (uint32_t v : {0u, 1u, kS, 0u}) Ajouter32(record, v);
  EXPECT_EQ(poignee->Parametres, record);

  const std::string cle = "clé de flux d'essai";
  // Arms the switch for connection 1: it takes effect once the reply to an order of this class has
  // left. That reply must still be readable without the key.
  serveur.BasculerFormat2ApresReponse(1, "TOrdreEchoBouclage", cle);
  // The reply that switches leaves in format 1.
  brut.Envoyer(TrameOrdreReseau("TOrdreEchoBouclage", OrdreEcho(1, "clair")));
  // Emptied before the wait, or the handshake frame still in the list would end it at once.
  trames.clear();
  ASSERT_TRUE(TournerJusqua([&] {
    for (TOctets& t : brut.Trames()) trames.push_back(std::move(t));
    return !trames.empty();
  }));
  EXPECT_EQ(trames[0][1], 1);
  ASSERT_TRUE(DecoderTrame(trames[0]));
  EXPECT_EQ(DecoderTrame(trames[0])->Ordre, CM_REPONDRE_OrdreReseau);
  // Then both directions are enciphered.
  brut.Envoyer(TCommunicationIp::ChiffrerTrame(TrameOrdreReseau("TOrdreEchoBouclage", OrdreEcho(2, "chiffré")), cle));
  trames.clear();
  ASSERT_TRUE(TournerJusqua([&] {
    for (TOctets& t : brut.Trames()) trames.push_back(std::move(t));
    return !trames.empty();
  }));
  const TOctets& chiffree = trames[0];
  EXPECT_EQ(chiffree[1], 2);
  ASSERT_GT(chiffree.size(), 6u + 40u);
  // A tool of its own deciphers the block: key MD5 of the key text, vector
  // the block's first 16 bytes, cipher text from byte 40.
  auto hexa = [](const uint8_t* p, size_t n) {
    // Writes the high half of each byte, then the low half: 0x3A gives "3a". The command line
    // below takes the vector in this form.
    std::string h;
    const char* c = "0123456789abcdef";
    for (size_t i = 0; i < n; ++i) h += {c[p[i] >> 4], c[p[i] & 15]};
    return h;
  };
  const uint8_t* bloc = chiffree.data() + 6;
  const std::string donnees = DossierEssais() + "bloc.bin";
  const std::string clair = DossierEssais() + "clair.bin";
  const std::string fichierCle = DossierEssais() + "cle.txt";
  std::ofstream(donnees, std::ios::binary)
      .write(reinterpret_cast<const char*>(bloc + 40), static_cast<std::streamsize>(chiffree.size() - 6 - 40));
  // Written without a line end: one more byte would change the MD5 and so the key.
  std::ofstream(fichierCle, std::ios::binary) << cle;
  int code = -1;
  // With -r the digest comes first on the line, and cut keeps its 32 digits, the 16 bytes of an
  // AES-128 key. The && stops the command if the key can't be computed.
  const std::string sortie = essais::ExecuterCommande(
      "K=$(openssl md5 -r < '" + fichierCle + "' | cut -c1-32) && openssl enc -d -aes-128-cbc -K \"$K\" -iv " +
          hexa(bloc, 16) + " -in '" + donnees + "' -out '" + clair + "'",
      code);
  ASSERT_EQ(code, 0) << sortie;
  std::ifstream f(clair, std::ios::binary);
  // The deciphered bytes are again a complete format-1 frame, which DecoderTrame reads as usual.
  // The extra parentheses keep this line from being parsed as a function declaration.
  const TOctets trameClaire((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GE(trameClaire.size(), 6u);
  EXPECT_EQ(trameClaire[1], 1);
  std::optional<TOrdreDecode> reponse = DecoderTrame(trameClaire);
  ASSERT_TRUE(reponse);
  EXPECT_EQ(reponse->Ordre, CM_REPONDRE_OrdreReseau);
  auto [nom, octets] = LireBlocReponse(reponse->Parametres);
  EXPECT_EQ(nom, "TOrdreEchoBouclage");
  TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(nullptr);
  LireReponseOrdre(*o, octets.data(), octets.size(), nullptr);
  EXPECT_EQ(o->EchoNombre, 2);
  EXPECT_EQ(o->EchoTexte, "chiffré");
  // The server saw one frame of each format.
  EXPECT_EQ(serveur.Arrivees(1)->Formats, (std::vector<uint8_t>{1, 2}));
}

TEST_F(ServeurDonneesBouclageEssai, IdentServeurNulRefuse) {
  EXPECT_THROW(TServeurDonneesBouclage(0), Exception);
  EXPECT_THROW(serveur.SetIdentServeurDonnees(0), Exception);
  // The refused call left the earlier ident in place.
  EXPECT_EQ(serveur.IdentServeurDonnees(), kS);
}

TEST_F(ServeurDonneesBouclageEssai, ArretFermeLesConnexions) {
  TClientEssai client;
  Connecter(client);
  int deconnexions = 0;
  client.SurDeconnexion = [&](TCommunicationTcp*, int32_t, int32_t) { ++deconnexions; };
  // Read before the stop, since PortEcoute gives 0 afterwards.
  const uint16_t port = serveur.PortEcoute();
  ASSERT_TRUE(serveur.Desactiver(MDA_Aucun, true));
  EXPECT_EQ(serveur.PortEcoute(), 0);
  ASSERT_TRUE(TournerJusqua([&] { return deconnexions == 1; }));
  // Nothing listens there any more.
  TSocketBrut brut;
  brut.Connecter(port);
  ASSERT_TRUE(TournerJusqua([&] { return brut.Erreur; }));
  EXPECT_FALSE(brut.Connecte());
}

}  // namespace essai_peer_serveur_donnees_bouclage
