// The configuration parameters service: each operation reaches its setter
// with the value the operation gives, the SMS prefix normalised, the
// internships switched off with the management by students.
#include <gtest/gtest.h>

#include <functional>

#include "model/ParametresConfiguration.h"
#include "services/ServiceParametres.h"
#include "tests/services/ServicesRacineEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_parametres_configuration {

using namespace kc;
using essai_services::RacineDesServices;

namespace {

// Fixture that registers the real service in the base's list and gets it back through its
// interface, so the tests call it as a client would. Results are read straight from the root's
// parameter block through C(), not through the service, so a setter that was not reached shows up.
class ParametresConfiguration : public RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    Service<TServiceParametresConfiguration>();
    S = Liste.GetService<IServiceParametresConfiguration>();
    ASSERT_TRUE(S);
    ASSERT_NE(Racine->ParametresConfiguration(), nullptr);
  }
  void TearDown() override {
    // Released before the base fixture tears down, so that no interface is still held while the
    // base takes its services apart.
    S = nullptr;
    RacineDesServices::TearDown();
  }
  TParametresConfiguration& C() { return *Racine->ParametresConfiguration(); }

  Intf<IServiceParametresConfiguration> S;
};

}  // namespace

// The cases run in table order on one root. The currency is set to the Swiss franc and then back
// to the euro, so at least one of the two calls is a real change whatever the initial value. The
// prefix "  +41 " must be stored as "41", without blanks or plus sign.
TEST_F(ParametresConfiguration, ChaqueOperationAtteintSonParametre) {
  struct Cas {
    const char* Nom;
    std::function<void(IServiceParametresConfiguration&)> Faire;
    std::function<bool(TParametresConfiguration&)> Lu;
  } cas[] = {
      {"devise", [](auto& s) { s.ModifierDeviseCoutHoraire(DCH_FrancSuisse); },
       [](auto& c) { return c.GetDeviseCoutHoraire() == DCH_FrancSuisse; }},
      {"devise rendue", [](auto& s) { s.ModifierDeviseCoutHoraire(DCH_Euro); },
       [](auto& c) { return c.GetDeviseCoutHoraire() == DCH_Euro; }},
      {"indicatif", [](auto& s) { s.ModifierIndicatifSMSDefaut("  +41 "); },
       [](auto& c) { return c.GetIndicatifSMSDefaut() == "41"; }},
      {"taille des pièces jointes", [](auto& s) { s.ModifierTailleMaximalePieceJointe(2048); },
       [](auto& c) { return c.GetTailleMaximalePieceJointe() == 2048; }},
      {"jours de journal", [](auto& s) { s.ModifierJoursConservationJournal(45); },
       [](auto& c) { return c.GetJoursConservationJournaux() == 45u; }},
      {"fichier HTML", [](auto& s) { s.ModifierFichierRacineHTML(DossierHTMLProgramme() + "/kc/index.htm"); },
       [](auto& c) { return c.GetNomFichierHTML() == DossierHTMLProgramme() + "/kc/index.htm"; }},
      {"grille", [](auto& s) { s.ModifierGenreLibelleGrille(glg_Sequence); },
       [](auto& c) { return c.GetGenreLibelleGrille() == glg_Sequence; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    c.Faire(*S);
    EXPECT_TRUE(c.Lu(C()));
  }
  // Checked once after the whole table: an operation that left its transaction open would show
  // here.
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(ParametresConfiguration, SansGestionParElevesPasDeStages) {
  S->ModifierGestionParEleves(true);
  S->ModifierGestionDesStages(true);
  ASSERT_TRUE(C().GetGestionDesStages());
  // Repeating true must leave the internships as they are; the change to false below is what
  // switches them off.
  S->ModifierGestionParEleves(true);
  EXPECT_TRUE(C().GetGestionDesStages());
  S->ModifierGestionParEleves(false);
  EXPECT_FALSE(C().GetGestionParEleves());
  EXPECT_FALSE(C().GetGestionDesStages());
}

}  // namespace essai_services_parametres_configuration
