// A planning's settings file prepared before its server starts: the network
// parameters of the set "FichierXcfg", and the credentials by kind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/parametres/PersistanceParametres.h"
#include "clientserver/session/InitialisateurContexte.h"
#include "clientserver/session/ParametresConnexionServiceNT.h"
#include "core/InitialisationCore.h"
#include "tests/clientserver/session/SessionEssai.h"

namespace kc::essai_clientserver_session_initialisateur_contexte {
namespace {

using essai_session::Login;
using essai_session::MotDePasse;

// Checks that preparing a planning leaves a settings file from which the connection can be read
// back. The fixture loads a network parameter set and two pairs of credentials, ordinary and
// extended, then Creer hands them to a TInitialisateurContexteClients. After InitialiserContexte,
// the tests open the planning's file through new objects, so the values compared do not come from
// the ones that were set.
class InitialisateurContexte : public testing::Test {
 protected:
  InitialisateurContexte() : env(testing::UnitTest::GetInstance()->current_test_info()->name()) {
    InitialiserUnitesCore();
    auto fichier = std::make_unique<TParametresReseauClientKcFichierXcfg>(
        NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
            env.Dossier() + "application.xcfg", Intf<IRecuperateurConfiguration>()),
        TClientsParametresReseau{});
    // The address and port must be set before the set is moved into jeux, as fichier is empty
    // after that.
    fichier->GetParametresConnexionAuServeur().SetAdresseIpServeur("10.9.8.7");
    fichier->GetParametresConnexionAuServeur().SetPortTcpServeur("49310");
    jeux.DefinirJeuParametres("FichierXcfg", std::move(fichier));
    infos->SetLogin(Login("ana"));
    infos->SetMotDePasse(MotDePasse("Secret-Ana"));
    infos->SetLoginEtendu(Login("ana-etendu"));
    infos->SetMotDePasseEtendu(MotDePasse("Secret-Etendu"));
  }
  // The initialiser receives the address of jeux, so it must not be used once the fixture is gone.
  Intf<IInitialisateurContexte> Creer(uint8_t genre) {
    return NouvelleInterface<IInitialisateurContexte, TInitialisateurContexteClients>(genre, env.Dossiers, &jeux,
                                                                                     infos);
  }
  // Builds a separate credentials object over the given file, with no invokers and no login
  // manager, to see what was stored there.
  Intf<IParametresConnexionServiceNTClient> Identifiants(const std::string& fichier) {
    return NouvelleInterface<IParametresConnexionServiceNTClient, TParametresConnexionServiceNTClient>(
        NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
            fichier, Intf<IRecuperateurConfiguration>()),
        uint8_t{0}, std::vector<TGestionnaireInvocateursMultiples*>{}, Intf<IGestionnaireLoginClient>());
  }

  // Declared first, so it is built before the other members and destroyed after them; jeux holds
  // parameters whose file lies in its folder.
  essai_session::TEnvironnementSession env;
  TMultiParametresReseau jeux;
  Intf<IInformationsMachineAEtats> infos{Nouveau<TInformationsMachineAEtats>()};
};

TEST_F(InitialisateurContexte, ParametresReseauEtIdentifiantsParGenre) {
  // Kind 1 must store the extended credentials and kind 2 the ordinary ones; the network
  // parameters are the same for both. Each kind has its own planning name, so the second pass does
  // not read the file of the first.
  for (uint8_t genre : {uint8_t{1}, uint8_t{2}}) {
    const std::string planning = "Planning " + std::to_string(genre);
    auto init = Creer(genre);
    init->InitialiserContexte(planning, true);
    // FichierPlanning is reached through the concrete class; the reference cast throws if Creer
    // ever returns another type.
    const std::string fichier =
        dynamic_cast<TInitialisateurContexteClients&>(*init).FichierPlanning(planning);
    ASSERT_TRUE(std::filesystem::exists(fichier)) << fichier;
    TParametresReseauClientKcFichierXcfg relu(
        NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
            fichier, Intf<IRecuperateurConfiguration>()),
        TClientsParametresReseau{});
    // Loads the file into relu before its getters are compared with the fixture's address and
    // port.
    relu.Lire();
    EXPECT_EQ(relu.GetParametresConnexionAuServeur().GetAdresseIpServeur(), "10.9.8.7");
    EXPECT_EQ(relu.GetParametresConnexionAuServeur().GetPortTcpServeur(), "49310");
    auto identifiants = Identifiants(fichier);
    EXPECT_TRUE(identifiants->GetLogin().MemeValeurQue(genre == 1 ? "ana-etendu" : "ana")) << int(genre);
    EXPECT_TRUE(identifiants->GetMotDePasse().MemeValeurQue(genre == 1 ? "Secret-Etendu" : "Secret-Ana"));
  }
}

TEST_F(InitialisateurContexte, SansCopieDesIdentifiants) {
  auto init = Creer(2);
  init->InitialiserContexte("Planning B", false);
  const std::string fichier = dynamic_cast<TInitialisateurContexteClients&>(*init).FichierPlanning("Planning B");
  // With false as second argument the password must not reach the file; the stored field itself is
  // examined, not a comparison through MemeValeurQue.
  EXPECT_TRUE(Identifiants(fichier)->GetMotDePasse().FValeurChiffree.empty());
}

}  // namespace
}  // namespace kc::essai_clientserver_session_initialisateur_contexte
