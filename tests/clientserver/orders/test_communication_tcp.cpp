/*
 * Drives the TCP client without a network, through a fake socket that the client creates and owns
 * while the test keeps a plain pointer to it. Bytes given to Arrivee are decoded by the client
 * during that same call, and what the client sends gathers in Sortie, where it is decoded back
 * into orders. The fixture activates and connects the client before each test, so a test starts on
 * an established link. Sortie, Offres and the event lists keep growing, so tests clear them
 * between steps. The synchronous orders also need the process-wide loop, which is emptied after
 * each test.
 */
#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "clientserver/orders/CommunicationTcp.h"
#include "clientserver/orders/OrdresReseau.h"
#include "core/InitialisationCore.h"
#include "platform/BouclePrincipale.h"
#include "platform/PartageLectures.h"
#include "tests/clientserver/TramesEssai.h"
#include "tests/commun/Boucle.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_orders_communication_tcp {

using namespace kc;
using namespace kc::essai;

namespace {

constexpr uint32_t kOrdreEssai = 0x20;
const uint32_t kBouclage = htonl(INADDR_LOOPBACK);

// A socket the test drives: it takes up to Capacite bytes (then none until
// the test gives room), records each piece it is offered, and hands out the
// bytes the test puts in.
class TSocketFactice : public TSocketConnexionTcp {
 public:
  // Only opens the socket. It counts as connected once the test calls Connexion, so the two states
  // can be told apart.
  void Connecter(const std::string& hote, uint16_t port) override {
    Hote = hote;
    Port = port;
    FOuvert = true;
  }
  // Raises no event, so whatever follows a close comes from the client itself. Repeated calls are
  // counted, not refused.
  void Fermer() override {
    FOuvert = FConnecte = false;
    ++Fermetures;
  }
  bool Ouvert() const override { return FOuvert; }
  bool Connecte() const override { return FConnecte; }
  TAdresseSocket AdresseLocale() const override { return Locale; }
  TAdresseSocket AdresseDistante() const override { return Distante; }
  int64_t OctetsEnAttente() override { return static_cast<int64_t>(FEntree.size()); }
  // Hands out at most what is waiting and removes it, so the rest stays for the next call. With
  // nothing waiting it returns 0.
  int64_t Recevoir(void* tampon, size_t taille) override {
    const size_t n = std::min(taille, FEntree.size());
    std::memcpy(tampon, FEntree.data(), n);
    FEntree.erase(FEntree.begin(), FEntree.begin() + static_cast<long>(n));
    return static_cast<int64_t>(n);
  }
  // The offered size is noted before the cut, so Offres shows what the client tried and Sortie
  // what was taken. Capacite is used up for good: with 600 left, an offer of 1024 takes 600 and
  // the next one takes 0.
  int64_t Envoyer(const void* donnees, size_t taille) override {
    Offres.push_back(taille);
    const size_t pris = std::min(taille, Capacite);
    Capacite -= pris;
    const auto* p = static_cast<const uint8_t*>(donnees);
    Sortie.insert(Sortie.end(), p, p + pris);
    return static_cast<int64_t>(pris);
  }

  // The test's side.
  void Connexion() {
    // Set before the event, so that code run by SurConnexion already sees a connected socket.
    FConnecte = true;
    SurConnexion();
  }
  // Raises one read event even when no bytes are added, which lets a test make the client resume
  // with bytes it has left unread.
  void Arrivee(const TOctets& octets) {
    FEntree.insert(FEntree.end(), octets.begin(), octets.end());
    SurLecture();
  }
  // Decodes all of Sortie from its start, so it must hold whole frames from the first byte on.
  std::vector<TOrdreDecode> OrdresEmis() { return DecoderTrames(Sortie); }

  std::string Hote;
  uint16_t Port = 0;
  // The local and remote ports differ on purpose: equal ports on two loopback addresses would pass
  // for a connection to itself, which the client closes.
  TAdresseSocket Locale{kBouclage, 40001};
  TAdresseSocket Distante{kBouclage, 49300};
  size_t Capacite = std::numeric_limits<size_t>::max();
  std::vector<size_t> Offres;
  TOctets Sortie;
  int Fermetures = 0;

 private:
  bool FOuvert = false;
  bool FConnecte = false;
  TOctets FEntree;
};

// The client with a test socket; it may refuse network orders.
class TClientFactice : public TCommunicationTcpClient {
 public:
  TClientFactice() { SetAttenteApresArretImminent(0); }
  bool AccepterOrdreReseau(int32_t, const std::string&, int32_t, int32_t) override { return Accepter; }
  // The client owns the socket, so this pointer must be fetched again after each new activation.
  TSocketFactice* Socket() { return FDernier; }
  bool Accepter = true;

 protected:
  std::unique_ptr<TSocketConnexionTcp> NouveauSocket() override {
    auto s = std::make_unique<TSocketFactice>();
    // Kept before the return hands the ownership to the client.
    FDernier = s.get();
    return s;
  }

 private:
  TSocketFactice* FDernier = nullptr;
};

// Four bytes for each integer: four values make the 16-byte form of a connection ident order, two
// values the 8-byte form.
TOctets Octets(std::initializer_list<uint32_t> entiers) {
  TOctets b;
  for (uint32_t v : entiers) Ajouter32(b, v);
  return b;
}

class CommunicationTcpFactice : public testing::Test {
 protected:
  void SetUp() override {
    InitialiserUnitesCore();
    InitialiserUnitesOrdresReseau();
    client.SetPortDistant("49300");
    // The spaces inside and around the address are there to be removed: the socket must be given
    // 127.0.0.1.
    client.SetAdresseDistant(" 127.0. 0.1 ");
    ASSERT_TRUE(client.Activer(true));
    socket = client.Socket();
    // Fatal, unlike the two checks below, because the rest of the fixture goes through this
    // pointer.
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->Hote, "127.0.0.1");
    EXPECT_EQ(socket->Port, 49300);
    socket->Connexion();
    ASSERT_TRUE(client.Connecte());
  }
  void TearDown() override {
    // The loop outlives the test. A message left in it would run during a later test, with
    // references to objects that are gone by then.
    while (platform::TBouclePrincipale::Instance().TraiterUnMessage()) {
    }
  }

  TClientFactice client;
  TSocketFactice* socket = nullptr;
};

}  // namespace

TEST_F(CommunicationTcpFactice, SeulesLesTramesUniquesPartent) {
  for (TypeGenreEchange genre : {GE_TousConnectes, GE_TousLogues, GE_TousConnectesSauf, GE_Diffusion})
    client.EnvoyerOrdre({3, genre}, kOrdreEssai);
  // The four group addressings are dropped without an error, even though the link is up.
  EXPECT_TRUE(socket->Sortie.empty());
  client.EnvoyerOrdre({3, GE_Unique}, kOrdreEssai);
  std::vector<TOrdreDecode> emis = socket->OrdresEmis();
  ASSERT_EQ(emis.size(), 1u);
  EXPECT_EQ(emis[0].Ordre, kOrdreEssai);
  EXPECT_EQ(emis[0].Infos, (TypeInfosEchange{3, GE_Unique}));
}

TEST_F(CommunicationTcpFactice, EnvoiEnMorceauxEtTamponDEnvoi) {
  TOctets grande(2500);
  // Neighbouring bytes differ by 7 modulo 256, so a lost or repeated byte breaks the comparison
  // with Sortie.
  for (size_t i = 0; i < grande.size(); ++i) grande[i] = static_cast<uint8_t>(i * 7);
  client.EcrireOctets(socket, client.Buffer(kFluxEnvoi), grande);
  // 2500 bytes go out in pieces of at most 1024: 1024 + 1024 + 452.
  EXPECT_EQ(socket->Offres, (std::vector<size_t>{1024, 1024, 452}));
  EXPECT_EQ(socket->Sortie, grande);

  // The socket takes 600 bytes of the first piece: the 1900 others wait.
  socket->Sortie.clear();
  socket->Offres.clear();
  socket->Capacite = 600;
  client.EcrireOctets(socket, client.Buffer(kFluxEnvoi), grande);
  // A piece taken only in part stops the sending: no second piece is offered, and 2500 - 600 =
  // 1900 bytes go to the buffer.
  EXPECT_EQ(socket->Offres, (std::vector<size_t>{1024}));
  EXPECT_EQ(client.Buffer(kFluxEnvoi).Size(), 1900);
  // A later frame waits behind them.
  client.EnvoyerOrdre({0, GE_Unique}, kOrdreEssai);
  // The 1900 old bytes plus the new frame, whose size is therefore attente - 1900.
  const int64_t attente = client.Buffer(kFluxEnvoi).Size();
  EXPECT_GT(attente, 1900);
  // The socket can take more: the write event sends everything, in order.
  socket->Capacite = std::numeric_limits<size_t>::max();
  socket->SurEcriture();
  EXPECT_EQ(client.Buffer(kFluxEnvoi).Size(), 0);
  // Sortie still holds the 600 bytes taken at first, so the total is the whole block of 2500 and
  // then the frame.
  ASSERT_EQ(socket->Sortie.size(), 2500 + static_cast<size_t>(attente) - 1900);
  EXPECT_TRUE(std::equal(grande.begin(), grande.end(), socket->Sortie.begin()));
  // What follows the first 2500 bytes must be one complete frame. Had it overtaken the waiting
  // bytes, the decoding here would fail.
  TOctets suite(socket->Sortie.begin() + 2500, socket->Sortie.end());
  std::vector<TOrdreDecode> emis = DecoderTrames(suite);
  ASSERT_EQ(emis.size(), 1u);
  EXPECT_EQ(emis[0].Ordre, kOrdreEssai);
}

TEST_F(CommunicationTcpFactice, PoigneeDeMainEtAnnonceDuClient) {
  std::vector<std::string> evenements;
  client.SurAffectationIdentConnexion = [&](int32_t l, int32_t c) {
    evenements.push_back("affectation " + std::to_string(l) + " " + std::to_string(c));
  };
  client.SurCommunicationPrete = [&](int32_t l, int32_t d, int32_t s, int32_t r) {
    evenements.push_back("prete " + std::to_string(l) + " " + std::to_string(d) + " " + std::to_string(s) + " " +
                         std::to_string(r));
  };
  // 16 bytes: the direct ident comes from the addressing.
  socket->Arrivee(TrameOrdre(CM_ENVOYER_IDENT_CONNEXION, Octets({0, 7, 9, 11}), {8, GE_Unique}));
  EXPECT_EQ(client.IdentConnexionDirecte(), 8);
  EXPECT_EQ(client.IdentConnexionServeurDonnees(), 9);
  // The events pass on the integers of the block, hence 7, while IdentConnexionDirecte() keeps the
  // 8 of the addressing.
  EXPECT_EQ(evenements, (std::vector<std::string>{"affectation 0 7", "prete 0 7 9 11"}));
  std::vector<TOrdreDecode> emis = socket->OrdresEmis();
  ASSERT_EQ(emis.size(), 1u);
  EXPECT_EQ(emis[0].Ordre, CM_ENVOYER_HOST);
  // The announcement already carries the ident just received, so the ident is stored before the
  // client answers.
  EXPECT_EQ(emis[0].Infos, (TypeInfosEchange{8, GE_Unique}));
  TEnvoiHostClient annonce;
  ASSERT_TRUE(annonce.Deserialiser(emis[0].Parametres));
  EXPECT_EQ(annonce.Host(), NomMachineComplet());

  // 8 bytes: the connection ident is also the data server's.
  evenements.clear();
  socket->Sortie.clear();
  socket->Arrivee(TrameOrdre(CM_ENVOYER_IDENT_CONNEXION, Octets({0, 5}), {5, GE_Unique}));
  EXPECT_EQ(client.IdentConnexionServeurDonnees(), 5);
  // With only two integers, the single ident 5 fills the three last places of the second event.
  EXPECT_EQ(evenements, (std::vector<std::string>{"affectation 0 5", "prete 0 5 5 5"}));
  // Another connection's ident: told, no announcement, own idents kept.
  evenements.clear();
  socket->Sortie.clear();
  socket->Arrivee(TrameOrdre(CM_ENVOYER_IDENT_CONNEXION, Octets({3, 4, 6, 0}), {12, GE_Unique}));
  EXPECT_EQ(client.IdentConnexionDirecte(), 5);
  // The first integer is 3, not 0, so the idents concern someone else: the addressing of 12 must
  // not replace the client's own 5.
  EXPECT_EQ(evenements, (std::vector<std::string>{"affectation 3 4", "prete 3 4 6 0"}));
  EXPECT_TRUE(socket->Sortie.empty());
  // 12 bytes: nothing.
  evenements.clear();
  socket->Arrivee(TrameOrdre(CM_ENVOYER_IDENT_CONNEXION, Octets({0, 1, 2}), {1, GE_Unique}));
  // The first integer is 0, as for the client's own ident, but a size other than 8 or 16 is enough
  // to ignore the block.
  EXPECT_TRUE(evenements.empty());
  EXPECT_EQ(client.IdentConnexionDirecte(), 5);
}

TEST_F(CommunicationTcpFactice, DebutEtFinDeRequete) {
  std::vector<int32_t> debuts, fins;
  // Unassigned events and short parameters: nothing happens.
  socket->Arrivee(TrameOrdre(CM_DEBUT_REQUETE, Octets({4})));
  client.OnReceptionDebutRequete = [&](int32_t e) { debuts.push_back(e); };
  client.OnReceptionFinRequete = [&](int32_t e) { fins.push_back(e); };
  // Lengths of 0, 2 and 3 bytes, all short of the four that the ident takes.
  for (const TOctets& p : {TOctets{}, TOctets{1, 2}, TOctets{1, 2, 3}}) {
    socket->Arrivee(TrameOrdre(CM_DEBUT_REQUETE, p));
    socket->Arrivee(TrameOrdre(CM_FIN_REQUETE, p));
  }
  EXPECT_TRUE(debuts.empty());
  EXPECT_TRUE(fins.empty());
  socket->Arrivee(TrameOrdre(CM_DEBUT_REQUETE, Octets({42})));
  socket->Arrivee(TrameOrdre(CM_FIN_REQUETE, Octets({43})));
  EXPECT_EQ(debuts, (std::vector<int32_t>{42}));
  EXPECT_EQ(fins, (std::vector<int32_t>{43}));
  // Short parameters are skipped without ending the link, unlike a malformed frame header, which
  // deactivates the client.
  EXPECT_TRUE(client.Actif());
}

TEST_F(CommunicationTcpFactice, TraitementLong) {
  std::vector<std::string> changements;
  client.OnChangementTraitementLongEnCours = [&](TCommunicationTcp*, bool e, TypeGenreProcess g, int32_t i) {
    changements.push_back(std::to_string(e) + " " + std::to_string(g) + " " + std::to_string(i));
  };
  TOctets modifie(403, 0);
  modifie[0] = 1;
  socket->Arrivee(TrameOrdre(CM_TRAITEMENT_LONG_MODIFIE, modifie));
  EXPECT_EQ(changements, (std::vector<std::string>{"1 2 0"}));
  socket->Arrivee(TrameOrdre(CM_REPONDRE_TRAITEMENT_LONG, TOctets{1}));
  EXPECT_TRUE(client.TraitementLongAccepte());
  // Taking the long treatment succeeds once. While it is held, the request below for another kind
  // of process is refused.
  EXPECT_TRUE(client.SetTraitementLongEnCours(true, GP_Client, 0));
  EXPECT_TRUE(client.TraitementLongEnCours());
  EXPECT_FALSE(client.SetTraitementLongEnCours(true, GP_Relais, 0));
  // One change received from the link and one made here. The refused request raises no event.
  EXPECT_EQ(changements.size(), 2u);
}

TEST_F(CommunicationTcpFactice, DeconnexionApplicativeArreteLaLecture) {
  std::vector<std::string> annonces;
  // The cause sits in the first byte and the date, a raw double, in the last eight. The bytes
  // between stay at zero.
  TOctets bloc(16, 0);
  bloc[0] = MDA_DeconnexionParAdministrateur;
  const double date = 45000.5;
  std::memcpy(&bloc[8], &date, 8);
  // Without the event: nothing, and the next frame waits for the next reception.
  TOctets deux = TrameOrdre(CM_DECONNEXION, bloc);
  TOctets debut = TrameOrdre(CM_DEBUT_REQUETE, Octets({1}));
  deux.insert(deux.end(), debut.begin(), debut.end());
  std::vector<int32_t> debuts;
  client.OnReceptionDebutRequete = [&](int32_t e) { debuts.push_back(e); };
  socket->Arrivee(deux);
  // Both frames came in one reception, but the disconnection order ends the reading: the second
  // stays in the buffer, not lost.
  EXPECT_TRUE(debuts.empty());
  // No new bytes: the read event alone makes the client decode the frame it had kept.
  socket->Arrivee({});
  EXPECT_EQ(debuts, (std::vector<int32_t>{1}));
  client.OnDeconnexionApplicatif = [&](TCommunicationTcp*, int32_t i, TypeModeDeconnexionApplicatif c, TDateTime d) {
    annonces.push_back(std::to_string(i) + " " + std::to_string(c) + " " + std::to_string(d.Valeur()));
  };
  socket->Arrivee(TrameOrdre(CM_DECONNEXION, bloc, {6, GE_Unique}));
  // The 6 is the ident of the frame's addressing, not part of the block. The date goes through the
  // same conversion on both sides, so the texts match exactly.
  EXPECT_EQ(annonces, (std::vector<std::string>{"6 2 " + std::to_string(date)}));
}

TEST_F(CommunicationTcpFactice, OrdresReseauAcceptesOuRefuses) {
  std::vector<std::string> executes;
  client.ExecuterOrdreReseau = [&](TCommunicationIp*, const TAdresseSocket& a, const TypeInfosEchange& i,
                                   const std::string& nom, int32_t autorisations, int32_t interlocuteur,
                                   std::vector<uint8_t>& ordre) {
    executes.push_back(a.ToString() + " " + std::to_string(i.IdentConnexion) + " " + nom + " " +
                       std::to_string(autorisations) + " " + std::to_string(interlocuteur) + " " +
                       std::to_string(ordre.size()));
  };
  TPossede<TOrdreInvocationService> invocation = CreerOrdre<TOrdreInvocationService>(nullptr);
  const TOctets avecReponse = EcrireRequeteOrdre(*invocation, true, nullptr);
  const TOctets sansReponse = EcrireRequeteOrdre(*invocation, false, nullptr);
  socket->Arrivee(TrameOrdre(CM_ENVOYER_OrdreReseau, BlocOrdreReseau("TOrdreInvocationService", avecReponse, 256, 8),
                             {4, GE_Unique}));
  // The values 256 and 8 given to the block come out unchanged, and the length is that of the
  // order alone, without its block.
  EXPECT_EQ(executes, (std::vector<std::string>{"127.0.0.1:49300 4 TOrdreInvocationService 256 8 " +
                                                std::to_string(avecReponse.size())}));
  // The order asks for a reply, yet the client sends none by itself once it has accepted: that is
  // left to the handler.
  EXPECT_TRUE(socket->Sortie.empty());
  // A block of another version, or whose length does not fit, is not read.
  TOctets version2 = BlocOrdreReseau("X", avecReponse);
  version2[0] = 2;
  TOctets troplong = BlocOrdreReseau("X", avecReponse);
  troplong[273] = 0xFF;
  // A name of more than 128 units.
  TOctets nomTropLong = BlocOrdreReseau("X", avecReponse);
  // Byte 7 holds the count of name units, and 129 is the first value over the limit.
  nomTropLong[7] = 129;
  for (const TOctets& b : {version2, troplong, nomTropLong}) socket->Arrivee(TrameOrdre(CM_ENVOYER_OrdreReseau, b));
  EXPECT_EQ(executes.size(), 1u);

  // Refused: an order that asks for a reply gets the remote exception.
  client.Accepter = false;
  // Built by hand: a first byte of 1, the name with its length before it, then two zero integers.
  TOctets erreurNonOrdre{1};
  {
    // A registered class that is not an order.
    const std::string n = "TERREUR";
    Ajouter32(erreurNonOrdre, static_cast<uint32_t>(n.size()));
    erreurNonOrdre.insert(erreurNonOrdre.end(), n.begin(), n.end());
    Ajouter32(erreurNonOrdre, 0);
    Ajouter32(erreurNonOrdre, 0);
  }
  struct TCas {
    TOctets Ordre;
    bool Repondu;
  };
  // Only the second case stays silent, a readable order that wants no reply. Content that cannot
  // be read, or that names a class which is not an order, is still answered, so its sender does
  // not wait for nothing.
  for (const TCas& c : {TCas{avecReponse, true}, TCas{sansReponse, false}, TCas{TOctets{1, 0xFF, 0xFF}, true},
                        TCas{erreurNonOrdre, true}}) {
    socket->Sortie.clear();
    socket->Arrivee(TrameOrdre(CM_ENVOYER_OrdreReseau, BlocOrdreReseau("Nom", c.Ordre), {4, GE_Unique}));
    std::vector<TOrdreDecode> emis = socket->OrdresEmis();
    ASSERT_EQ(emis.size(), c.Repondu ? 1u : 0u);
    if (!c.Repondu) continue;
    EXPECT_EQ(emis[0].Ordre, CM_REPONDRE_OrdreReseau);
    // The reply goes back with the addressing of the refused order, which is how it finds its
    // sender.
    EXPECT_EQ(emis[0].Infos, (TypeInfosEchange{4, GE_Unique}));
    auto [nom, reponse] = LireBlocReponse(emis[0].Parametres);
    EXPECT_EQ(nom, "TOrdreDeclencherException");
    // Read as the sender of the refused order reads its reply.
    try {
      LireReponseOrdre(*invocation, reponse.data(), reponse.size(), nullptr);
      // Does not stop the test, so the remaining cases still run.
      ADD_FAILURE() << "the reply should raise";
    } catch (const EExceptionSerialisable& e) {
      EXPECT_EQ(e.Message(), " Réponse forcée sur requete non autorisée");
    }
  }
  // Still the one accepted order: a refused one never reaches the handler.
  EXPECT_EQ(executes.size(), 1u);
}

TEST_F(CommunicationTcpFactice, ReponsesAuxOrdres) {
  std::vector<std::string> reponses;
  client.OnReceptionReponseOrdre = [&](const TypeInfosEchange& i, const std::string& nom, const uint8_t* p,
                                       uint32_t n) {
    reponses.push_back(std::to_string(i.IdentConnexion) + " " + nom + " " + std::string(p, p + n));
  };
  // 2 bytes for the name's count, 128 units of 2 bytes and 4 bytes for the length: 2 + 256 + 4 =
  // 262. The name's letters are thus at 2, 4 and 6, the length at 258, and the reply's bytes
  // follow.
  TOctets bloc(262, 0);
  bloc[0] = 3;
  bloc[2] = 'A';
  bloc[4] = 'b';
  bloc[6] = 'c';
  bloc[258] = 2;
  bloc.push_back('o');
  bloc.push_back('k');
  socket->Arrivee(TrameOrdre(CM_REPONDRE_OrdreReseau, bloc, {2, GE_Unique}));
  EXPECT_EQ(reponses, (std::vector<std::string>{"2 Abc ok"}));
  // A name longer than its 128 units is refused.
  bloc[0] = 129;
  socket->Arrivee(TrameOrdre(CM_REPONDRE_OrdreReseau, bloc));
  EXPECT_EQ(reponses.size(), 1u);
}

TEST_F(CommunicationTcpFactice, TrameMalformeeDesactive) {
  std::vector<std::string> rapports;
  client.SurMauvaisFormatEchangeDonnees = [&](const TAdresseSocket&, const std::string&, const std::string& r) {
    // The state is read during the event, which shows the order of things: the client is already
    // inactive when the report arrives.
    rapports.push_back(r + (client.Actif() ? " actif" : " inactif"));
  };
  int deconnexions = 0;
  client.SurDeconnexion = [&](TCommunicationTcp*, int32_t, int32_t) { ++deconnexions; };
  socket->Arrivee(TOctets{2, 1, 0, 0, 0, 0});
  EXPECT_EQ(rapports, (std::vector<std::string>{"Version 2 non supportée inactif"}));
  EXPECT_FALSE(client.Actif());
  EXPECT_FALSE(client.Connecte());
  EXPECT_EQ(deconnexions, 1);
  // At least one, since the closing may be asked for more than once on the way down.
  EXPECT_GE(socket->Fermetures, 1);
}

TEST_F(CommunicationTcpFactice, VerrouillageDesMisesAJour) {
  int verrouillages = 0;
  client.OnMaJBaseVerrouillee = [&](TCommunicationTcpClient*) { ++verrouillages; };
  client.VerrouillerMaJBase();
  EXPECT_TRUE(client.GetMaJBaseVerrouillee());
  EXPECT_EQ(verrouillages, 1);
  std::vector<std::string> pendant;
  client.OnDeverrouillageMaJBase = [&](bool jouer) {
    // Three digits: the argument, then the two states seen from inside the handler. Both must
    // still be 1 there, as the unlocking ends only after the handler returns.
    pendant.push_back(std::to_string(jouer) + std::to_string(client.EnMAJBase()) +
                      std::to_string(client.GetMaJBaseVerrouillee()));
    // Raised to check that the two states are cleared even when the handler fails, while the
    // exception still reaches the caller.
    if (!jouer) throw Exception("échec");
  };
  client.DeverrouillerMaJBase(true);
  EXPECT_FALSE(client.EnMAJBase());
  EXPECT_FALSE(client.GetMaJBaseVerrouillee());
  client.VerrouillerMaJBase();
  EXPECT_THROW(client.DeverrouillerMaJBase(false), Exception);
  EXPECT_FALSE(client.EnMAJBase());
  EXPECT_FALSE(client.GetMaJBaseVerrouillee());
  EXPECT_EQ(pendant, (std::vector<std::string>{"111", "011"}));
}

TEST_F(CommunicationTcpFactice, OrdreSynchroneValideOuAbandonne) {
  // The answer arrives while the order waits in the loop.
  platform::TBouclePrincipale::Instance().Poster(
      [&] { socket->Arrivee(TrameOrdre(CM_REPONDRE_TRAITEMENT_LONG, TOctets{0})); });
  // The call runs the loop while it waits, so the reply had to be posted first. True means that an
  // answer came, not that it was favourable: the byte received is 0.
  EXPECT_TRUE(client.EnvoyerOrdreSynchrone(client.DuClient(0), kOrdreEssai, 5000));
  EXPECT_TRUE(client.OrdreSynchroneTermine());
  // A socket that is no longer connected: the order is abandoned at once.
  socket->Fermer();
  // The 5000 ms are not waited for here, since nothing could answer.
  EXPECT_FALSE(client.EnvoyerOrdreSynchrone(client.DuClient(0), kOrdreEssai, 5000));
  // The deactivation ends a pending wait.
  platform::TBouclePrincipale::Instance().Poster([&] { client.Desactiver(MDA_Aucun, true); });
  // Connects the fake again so that the order is really sent and waits. The deactivation posted
  // above runs only once the loop turns inside the next call.
  socket->Connexion();
  EXPECT_FALSE(client.EnvoyerOrdreSynchrone(client.DuClient(0), kOrdreEssai, 0));
  EXPECT_FALSE(client.Actif());
  // Deactivation also leaves the sending stream in its clear format, ready for a new link.
  EXPECT_EQ(client.InfosFluxDonnees()[kFluxEnvoi].Format, kFormatClair);
}

TEST_F(CommunicationTcpFactice, ConnexionASoiMemeFermee) {
  client.Desactiver(MDA_Aucun, true);
  ASSERT_TRUE(client.Activer(true));
  // The new activation made a new socket, so the fixture's pointer must not be used from here on.
  TSocketFactice* s = client.Socket();
  s->Locale = {kBouclage, 49300};
  s->Distante = {htonl(0x7F000002), 49300};
  int connexions = 0;
  client.SurConnexion = [&](TCommunicationTcp*, int32_t, int32_t) { ++connexions; };
  s->Connexion();
  EXPECT_FALSE(client.Connecte());
  // The closing happens before anyone is told, so the handler never sees this connection.
  EXPECT_EQ(connexions, 0);
  EXPECT_EQ(s->Fermetures, 1);
}

// With the main thread's data shared with readers (platform/PartageLectures.h),
// the link's reading receives and decodes with the data given up: a partial
// frame leaves it given up. The order of a whole frame runs with the data
// held, once the reader holding a share has ended: a change applied never
// tears a read.
TEST_F(CommunicationTcpFactice, OrdersRunWithTheSharedDataHeldAfterTheReaders) {
  EXPECT_TRUE(socket->LectureSansRetenue);
  platform::TPartageLectures::Activer();
  // A failed ASSERT leaves the test at once. The destructor still ends the sharing, which would
  // otherwise stay on for the tests that follow.
  struct TFin {
    ~TFin() { platform::TPartageLectures::Desactiver(); }
  } fin;
  std::vector<int32_t> debuts;
  bool detenu = false, lecteurFiniAvant = false;
  // Atomic because the reader's thread writes them while this one reads them.
  std::atomic<bool> enLecture{false}, lecteurFini{false};
  client.OnReceptionDebutRequete = [&](int32_t e) {
    debuts.push_back(e);
    // Read inside the handler, as the state that matters is the one at the moment the order runs.
    detenu = platform::TPartageLectures::DetenuIci();
    lecteurFiniAvant = lecteurFini.load();
  };
  const TOctets trame = TrameOrdre(CM_DEBUT_REQUETE, Octets({42}));
  // Declared outside the block so that the thread is joined after the end of the cession, whatever
  // the order did.
  std::thread lecteur;
  {
    const platform::TPartageLectures::TCession cession;
    ASSERT_FALSE(platform::TPartageLectures::DetenuIci());
    lecteur = std::thread([&] {
      const platform::TPartageLectures::TLecture lecture;
      enLecture = true;
      // Long enough for an order run without the data to show.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      lecteurFini = true;
    });
    // A limit, so that a reader that never starts makes the test fail instead of hanging.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!enLecture && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(enLecture.load());
    // Five bytes are not a whole frame: the client stores them and runs nothing.
    socket->Arrivee(TOctets(trame.begin(), trame.begin() + 5));
    EXPECT_FALSE(platform::TPartageLectures::DetenuIci());
    EXPECT_TRUE(debuts.empty());
    // Completes the frame, so the handler runs within this call, after a wait for the reader. The
    // data is then held again, although the cession is still in scope.
    socket->Arrivee(TOctets(trame.begin() + 5, trame.end()));
    EXPECT_TRUE(platform::TPartageLectures::DetenuIci());
  }
  lecteur.join();
  EXPECT_EQ(debuts, (std::vector<int32_t>{42}));
  EXPECT_TRUE(detenu);
  EXPECT_TRUE(lecteurFiniAvant);
}

}  // namespace essai_clientserver_orders_communication_tcp
