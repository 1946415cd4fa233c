// The update-client mode's launch of an update and its traces, with a fake
// secondary update client; the texts of the compatibility test.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "clientserver/session/ModulesClientsKC.h"
#include "core/InitialisationCore.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/Traces.h"
#include "tests/commun/Essais.h"
#include "tools/LancementMajClientPourMaj.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_tools_lancement_maj_client_pour_maj {

using namespace kc;

namespace {

// Fake secondary client that counts the calls and leaves the verdict to Reponse, which each test
// replaces. Reponse has to be set before a launch reaches ProposerVersion, since calling an empty
// std::function throws. Appels goes up before Reponse runs, so a call that ends in an exception is
// counted too.
class TSecondaireEssai : public TImplemente<TObjetInterfacable, IClientSvcMajSecondaire> {
 public:
  std::function<bool(const TypeVersion&, bool, bool)> Reponse;
  int Appels = 0;
  bool ProposerVersion(const TypeVersion& v, bool optionnelle, bool silencieux) override {
    ++Appels;
    return Reponse(v, optionnelle, silencieux);
  }
};

class LancementMajClientPourMaj : public ::testing::Test {
 protected:
  void SetUp() override {
    InitialiserUnitesCore();
    FFichier = kc::essai::DossierEssais() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".traces";
    // The file bears the name of the running test; removing it first keeps text left by an earlier
    // run from satisfying a search.
    std::remove(FFichier.c_str());
    FTrace = std::make_unique<TTraceSimple>(kNomTraceMaj, FFichier, false, 1, false);
    FTrace->Activer(1);
    FClient = NouvelleInterface<IClientSvcMajSecondaire, TSecondaireEssai>();
    // Second view of the object held by FClient, for access to Reponse and Appels; it owns nothing
    // and is valid only while FClient holds the object.
    Client = static_cast<TSecondaireEssai*>(FClient.get());
    // Lancement is never handed the fake: the dictionary is the only way from one to the other.
    TSingletonDictionnaireExtensions::AjouterExtension(IClientSvcMajSecondaire::IID, Intf<IInterface>(FClient.get()));
  }
  void TearDown() override {
    // The dictionary outlives the fixture, so an entry left here would still be there for the next
    // test.
    TSingletonDictionnaireExtensions::SupprimerExtension(IClientSvcMajSecondaire::IID);
    FTrace.reset();
  }
  // Closes the trace before reading its file, so it has to come after the last launch whose
  // messages are checked.
  std::string Traces() {
    FTrace.reset();
    std::ifstream f(FFichier);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::string FFichier;
  std::unique_ptr<TTraceSimple> FTrace;
  Intf<IClientSvcMajSecondaire> FClient;
  TSecondaireEssai* Client = nullptr;
  TLancementMajClientPourMaj Lancement;
};

}  // namespace

TEST_F(LancementMajClientPourMaj, RequiredVersionIsProposedOnceAndTraced) {
  bool vuEnCours = false;
  Client->Reponse = [&](const TypeVersion& v, bool optionnelle, bool silencieux) {
    EXPECT_EQ(v, (TypeVersion{5, 0, 2, 5}));
    EXPECT_FALSE(optionnelle);
    EXPECT_TRUE(silencieux);
    // Read from inside the callback, while the launch is running; the local carries the answer out
    // and also proves that the callback ran.
    vuEnCours = Lancement.LancementEnCours();
    // A second announcement during the launch does nothing.
    EXPECT_FALSE(Lancement.SurMettreAJour(v, CA_MiseAJourObligatoire));
    return true;
  };
  // Every result but the mandatory update is turned down before the client is reached, which the
  // count of 0 confirms.
  for (auto r : {CA_MiseAJourInutile, CA_MiseAJourPossible, CA_VersionsCompatibles, CA_VersionsIncompatibles,
                 CA_ApplicationsIncompatibles})
    EXPECT_FALSE(Lancement.SurMettreAJour(TypeVersion{5, 0, 2, 5}, r));
  EXPECT_EQ(Client->Appels, 0);
  EXPECT_TRUE(Lancement.SurMettreAJour(TypeVersion{5, 0, 2, 5}, CA_MiseAJourObligatoire));
  EXPECT_TRUE(vuEnCours);
  EXPECT_FALSE(Lancement.LancementEnCours());
  // Still one call: the nested announcement returned false without reaching the client.
  EXPECT_EQ(Client->Appels, 1);
  const std::string t = Traces();
  // The two messages must be adjacent, with a single CRLF between them, so anything traced in
  // between would make the search fail.
  EXPECT_NE(t.find("Lancement de la mise à jour.\r\nLancement de la mise à jour réussi."), std::string::npos) << t;
}

TEST_F(LancementMajClientPourMaj, RefusedOrFailedLaunchIsTracedAndEnds) {
  Client->Reponse = [](const TypeVersion&, bool, bool) { return false; };
  EXPECT_FALSE(Lancement.SurMettreAJour(TypeVersion{6}, CA_MiseAJourObligatoire));
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not convert to a function returning bool.
  Client->Reponse = [](const TypeVersion&, bool, bool) -> bool { throw Exception("service arrêté"); };
  EXPECT_THROW(Lancement.SurMettreAJour(TypeVersion{6}, CA_MiseAJourObligatoire), Exception);
  EXPECT_FALSE(Lancement.LancementEnCours());  // cleared on failure too
  Client->Reponse = [](const TypeVersion&, bool, bool) { return true; };
  // A launch after a refusal and an exception still succeeds; had the running state stayed set, it
  // would be turned down like the nested announcement above.
  EXPECT_TRUE(Lancement.SurMettreAJour(TypeVersion{6}, CA_MiseAJourObligatoire));
  const std::string t = Traces();
  // One search covers the three launches, which fixes their order and leaves no room for other
  // messages between them.
  EXPECT_NE(t.find("Lancement de la mise à jour.\r\nÉchec du lancement de la mise à jour.\r\n"
                   "Lancement de la mise à jour.\r\nException \"service arrêté\" lors du lancement de la mise à jour.\r\n"
                   "Lancement de la mise à jour.\r\nLancement de la mise à jour réussi."),
            std::string::npos)
      << t;
}

TEST(TextesCompatibilite, ResultsAndReasons) {
  // Plain integers, so that 9, which matches no named result, can be cast as well and give the
  // fallback text.
  const std::pair<int, const char*> resultats[] = {
      {0, "Mise à jour inutile"},    {1, "Mise à jour possible"},   {2, "Mise à jour obligatoire"},
      {3, "Versions compatibles"},   {4, "Versions incompatibles"}, {5, "Applications incompatibles"},
      {9, "???"}};
  for (auto [r, texte] : resultats)
    EXPECT_EQ(TexteResultatCompatibilite(static_cast<TypeCompatibiliteApplications>(r)), texte) << r;
  struct Cas {
    TypeCompatibiliteApplications Resultat;
    uint8_t Raison;
    const char* Texte;
  };
  // The text depends on both arguments: reason 6 gives a text with a mandatory update and nothing
  // with a possible one. An incompatible application gives the same text for reasons 5 and 0, and
  // a reason without a text of its own, such as 12, is shown as its number.
  const Cas raisons[] = {
      {CA_ApplicationsIncompatibles, 5, "(Produits incompatibles)"},
      {CA_ApplicationsIncompatibles, 0, "(Produits incompatibles)"},
      {CA_MiseAJourObligatoire, 6, "(Versions incompatibles)"},
      {CA_VersionsIncompatibles, 7, "(Distributions incompatibles)"},
      {CA_VersionsIncompatibles, 12, "(12)"},
      {CA_MiseAJourPossible, 6, ""},
      {CA_VersionsCompatibles, 5, ""},
      {CA_MiseAJourInutile, 7, ""},
  };
  for (const auto& c : raisons) EXPECT_EQ(TexteRaisonCompatibilite(c.Resultat, c.Raison), c.Texte);
}

}  // namespace essai_tools_lancement_maj_client_pour_maj
