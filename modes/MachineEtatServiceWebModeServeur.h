#pragma once
// The server mode's client state machine: the shared rows (0, 2, 4, 7, 20)
// of TImplMachineEtatServiceWeb, plus the server's own: the controller login
// (11 to 16), the selected planning (8), the start checks of the published
// planning (23), the data-server login (25), the download of the base (27),
// the start of the web service (29) and the "PRM_PUB" tab of the client
// window after each step.
//
// The start checks end the program through the critical stop when they
// fail: no context name, a planning the controller no longer has, one of
// another data server, a planning already launched; a change of this
// machine's name or address, or a listen address that is not this
// machine's, is asked for first (unseen: No, the program ends silently).
// A loopback listen address counts as this machine's.
//
// Without a screen nobody can ask for a new connection: when the attempt to
// connect to the data server (state 21) has not connected after
// kDelaiNouvelleTentative, the data link is deactivated and state 2 is asked
// again, which tries anew (its retry question answers Yes unseen). Refusals
// (AccesRefuse) still stop the attempts. Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modes/MachineEtatServiceWeb.h"
#include "clientserver/session/FenetresServeur.h"
#include "clientserver/session/ModulesClients.h"
#include "core/xi/TablesUtilisateurs.h"

namespace kc {

class TNetBase;

// The published plannings as the controller keeps them, and the changes the
// start asks of it.
struct IPlanningsPublies : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5E2B7C90-1A4D-4C3F-8E67-B0D9F2A41C58}");
  // The planning's number in the users base; 0 when absent.
  virtual uint32_t ChercherParGUID(const std::string& guid) = 0;
  virtual bool Lire(uint32_t planning, TypeServeurSecondaire& record) = 0;
  // Records that the planning runs on this machine; false when refused
  // (already launched elsewhere) or failed.
  virtual bool LancerSurCePoste(uint32_t planning, const std::string& machine) = 0;
  // Forgets the machine associated with the planning.
  virtual void ReinitialiserPoste(uint32_t planning) = 0;
  virtual void ModifierAdresseEcoute(uint32_t planning, const std::string& adresse) = 0;
};

class TImplMachineEtatServiceWebModeServeur : public TImplMachineEtatServiceWeb {
 public:
  TImplMachineEtatServiceWebModeServeur(Intf<IGestionClientDonnees> clientDonnees,
                                        Intf<IGestionClientLicences> clientLicences,
                                        Intf<IVerrouillageAdministrationAuthentification> verrou,
                                        Intf<IGestionnaireLoginClient> login,
                                        Intf<IInformationsMachineAEtats> informations,
                                        Intf<IUtilisateurConnecte> utilisateurConnecte);

  // The published plannings; by default the registered users base's
  // (TPlanningsPubliesUtilisateurs), the launch sent with AdressesMachine.
  // Null: the start checks stop the program.
  void SetPlanningsPublies(Intf<IPlanningsPublies> plannings) { FPlannings = std::move(plannings); }
  // The base rank 0 freshly opened (the displayed base closed first), and
  // the download of the published base into it.
  void SetOuvertureBase(std::function<TNetBase*()> ouvrir) { FOuvrirBase = std::move(ouvrir); }
  void SetTelechargement(TTelechargementBase telecharger) { FTelecharger = std::move(telecharger); }
  // This machine's name and IPv4 addresses (loopback left out); the system's
  // by default.
  std::function<std::string()> NomMachine;
  std::function<std::vector<std::string>()> AdressesMachine;
  // The critical stop (message, journal, end of the program); the product
  // application's by default.
  std::function<void(const std::string& titre, const std::string& message)> ArretCritique;
  // Whether the data link is connected to its server; the link's own state
  // by default.
  std::function<bool()> LienDonneesConnecte;

  // The wait of a connection attempt before the next one: the countdown of
  // the retry question that nobody sees.
  static constexpr std::chrono::milliseconds kDelaiNouvelleTentative{10000};

  ~TImplMachineEtatServiceWebModeServeur() override;

  bool VerifierServeurSecondaire(uint32_t planning, std::string& titre, std::string& message);
  bool VerifierPosteServeurSecondaire(uint32_t planning, std::string& titre, std::string& message);
  bool LancerServeurSecondaireSurCePoste(uint32_t planning, const std::string& machine);
  // The loading of the base on EHC_Logue.
  void ChargerBase();

  static constexpr const char* kTitreLancementImpossible = "Lancement d'KALEIDOCHRONE Service Web impossible";

 protected:
  bool AgirSurEtat(TypeEtatClient etat) override;
  void ApresAction() override;
  // An automatic-progression flag is set.
  bool ProgressionAutomatique() const { return FLoginAutomatique || FReloguerEnAttente; }

 private:
  void LancerServeurPublie();
  void DemarrerServiceWeb();
  void Arreter(const std::string& titre, const std::string& message);
  // Arms the check of the connection attempt (state 21).
  void ArmerNouvelleTentative();
  void AnnulerNouvelleTentative();
  void NouvelleTentative();

  Intf<IPlanningsPublies> FPlannings;
  std::function<TNetBase*()> FOuvrirBase;
  TTelechargementBase FTelecharger;
  uint64_t FMinuterieTentative = 0;
};

}  // namespace kc
