// The idle step of the session: one Avancer of the machine per round, none
// in a round whose closing pass closed something.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/session/GestionIdleClient.h"
#include "clientserver/session/MachineEtatClients.h"
#include "clientserver/session/TraitementDiffere.h"
#include "core/InitialisationCore.h"
#include "tests/clientserver/session/SessionEssai.h"

namespace kc::essai_clientserver_session_gestion_idle_client {
namespace {

class TMachineComptee : public TImplMachineEtatClients {
 public:
  TMachineComptee() : TImplMachineEtatClients(nullptr, nullptr, nullptr, nullptr, nullptr) {}
  bool Avancer() override {
    ++Pas;
    return TImplMachineEtatClients::Avancer();
  }
  int Pas = 0;
};

TEST(GestionIdleClient, UnPasDeLaMachineParTour) {
  InitialiserUnitesCore();
  essai_session::TEnvironnementSession env("idle-un-pas");
  auto* machine = Nouveau<TMachineComptee>();
  Intf<IMachineEtatClients> garde(machine);
  auto* idle = Nouveau<TGestionIdleClient>(nullptr, garde);
  Intf<IGestionIdleClient> gardeIdle(idle);
  machine->DemanderServeurSelectionne();
  machine->DemanderEnCoursDeConnexionAuServeur();
  // Each round enters one state and answers that more may follow.
  EXPECT_FALSE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(machine->Pas, 1);
  EXPECT_EQ(machine->GetEtat(), EHC_ServeurSelectionne);
  EXPECT_FALSE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(machine->GetEtat(), EHC_EnCoursDeConnexionAuServeur);
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(machine->Pas, 3);
  // Switched off, the step does not run; Activer answers the previous flag.
  EXPECT_TRUE(idle->Activer(false));
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(machine->Pas, 3);
  EXPECT_FALSE(idle->Activer(true));
}

TEST(GestionIdleClient, LaPasseDeFermeturePasseAvantLaMachine) {
  InitialiserUnitesCore();
  essai_session::TEnvironnementSession env("idle-fermeture");
  auto* machine = Nouveau<TMachineComptee>();
  Intf<IMachineEtatClients> garde(machine);
  auto* idle = Nouveau<TGestionIdleClient>(nullptr, garde);
  Intf<IGestionIdleClient> gardeIdle(idle);
  int ouvertes = 1;
  int passes = 0;
  PasseFermetureFiches() = [&](IInterface*) {
    ++passes;
    if (ouvertes == 0) return false;
    --ouvertes;
    return true;
  };
  // Nothing pending: no pass without force.
  EXPECT_FALSE(idle->FermerSaisiesEtFiches(false));
  EXPECT_EQ(passes, 0);
  machine->DemanderServeurSelectionne();
  idle->DemanderFermeture();
  // A modal form is open: this round closes it and does not step.
  EXPECT_FALSE(idle->Etape());
  EXPECT_EQ(machine->Pas, 0);
  EXPECT_TRUE(idle->FermetureEnAttente());
  // The next pass closes nothing: the closing is over, still no step that round.
  EXPECT_FALSE(idle->Etape());
  EXPECT_EQ(machine->Pas, 0);
  EXPECT_FALSE(idle->FermetureEnAttente());
  EXPECT_FALSE(idle->Etape());
  EXPECT_EQ(machine->Pas, 1);
  EXPECT_EQ(machine->GetEtat(), EHC_ServeurSelectionne);
  // With force the pass always runs.
  EXPECT_TRUE(idle->FermerSaisiesEtFiches(true));
  EXPECT_EQ(passes, 3);
  PasseFermetureFiches() = nullptr;
}

}  // namespace
}  // namespace kc::essai_clientserver_session_gestion_idle_client
