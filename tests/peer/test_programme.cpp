// The program ServeurDonneesBouclage, started by the test helper on a free
// port of 127.0.0.1, against the TCP client channel.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/orders/CommunicationTcp.h"
#include "clientserver/orders/OrdresReseau.h"
#include "core/InitialisationCore.h"
#include "peer/OrdreEchoBouclage.h"
#include "tests/commun/Boucle.h"
#include "tests/commun/ProgrammeBouclage.h"

using namespace kc;
using namespace kc::essai;

namespace {

class ProgrammeBouclage : public testing::Test {
 protected:
  void SetUp() override {
    InitialiserUnitesCore();
    InitialiserUnitesOrdresReseau();
    InitialiserUnitesBouclage();
  }
};

}  // namespace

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
    client.OnReceptionReponseOrdre = [&](const TypeInfosEchange&, const std::string& nom, const uint8_t* p,
                                         uint32_t n) {
      TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(nullptr);
      LireReponseOrdre(*o, p, n, nullptr);
      reponses.push_back(nom + " " + std::to_string(o->EchoNombre) + " " + o->EchoTexte);
    };
    int deconnexions = 0;
    client.SurDeconnexion = [&](TCommunicationTcp*, int32_t, int32_t) { ++deconnexions; };
    ASSERT_TRUE(client.Activer(true));
    ASSERT_TRUE(TournerJusqua([&] { return !annonces.empty(); })) << programme.Journal();
    EXPECT_EQ(client.IdentConnexionDirecte(), 1);
    EXPECT_EQ(client.IdentConnexionServeurDonnees(), 7);
    EXPECT_EQ(annonces, (std::vector<uint32_t>{7}));
    // The program knows its own order.
    TPossede<TOrdreEchoBouclage> o = CreerOrdre<TOrdreEchoBouclage>(nullptr);
    o->Nombre = 12;
    o->Texte = "écho";
    std::vector<uint8_t> octets = EcrireRequeteOrdre(*o, true, nullptr);
    client.EnvoyerOrdreReseau(client.DuClient(0), TypeChaineCourte128("TOrdreEchoBouclage"), 0, 1, octets);
    ASSERT_TRUE(TournerJusqua([&] { return !reponses.empty(); })) << programme.Journal();
    EXPECT_EQ(reponses, (std::vector<std::string>{"TOrdreEchoBouclage 12 écho"}));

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
  const std::vector<TCas> cas = {
      {{"--adresse", "192.168.1.10"}, 1},
      {{"--adresse", "localhost"}, 1},
      {{"--port", "70000"}, 2},
      {{"--ident-serveur", "0"}, 2},
      {{"--duree-max", "0"}, 2},
      {{"--inconnue", "1"}, 2},
      {{"--port"}, 2},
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
  EXPECT_EQ(programme.AttendreFin(kDelaiProgramme), 0) << programme.Journal();
  EXPECT_NE(programme.Journal().find("durée maximale atteinte"), std::string::npos);
}
