#pragma once
// The application object of one server process: it serves the published
// planning named by the execution context, connects as a client to the data
// server, loads the planning's base and publishes it as a SOAP web service
// through its main window (TFicheSvcWPrincipal). Initialize registers the
// mode's components in a fixed order, LancerApplication checks that no other
// process serves the planning, makes the windows (without a screen), the
// interlocutors and the idle step, and logs in by itself when run as a
// service or restarted by the update service; TerminerApplication and
// Finalize undo it in a fixed order. Components whose classes come with the
// graphical subsystems or with their own work (skins, graphical error
// report, update client and its storage, exclusive mode) are not registered.
// The print definitions are, headless too. Main thread only.

#include <cstdint>
#include <string>

#include "modes/FicheSvcWPrincipal.h"
#include "modes/ModeLanceur.h"
#include "tools/ClientSvcMaj.h"

namespace kc {

class TApplicationServiceWebModeServeur : public TApplicationKCBase {
 public:
  // The exit code when the connection settings give no data server.
  static constexpr int kCodeSortieParametresConnexion = 1;
  // The exit code when another process serves the planning.
  static constexpr int kCodeSortieDejaLance = 1;
  // The exit code when the planning named is not a GUID.
  static constexpr int kCodeSortiePlanningRefuse = 1;
  using TApplicationKCBase::TApplicationKCBase;

  void Initialize() override;
  void LancerApplication() override;
  void TerminerApplication() override;
  void Finalize() override;
  std::string NomCommercial() override;
  int32_t CreerRaccourciServeurSecondaire(int32_t numero) override;
  void TypeUtilisateursInfosDynamiques(uint8_t& typeUtilisateurs, std::string& login) override;

  const TModulesClients& Modules() const { return FModules; }
  // The windows made at start (null before and after).
  const Intf<TEcranClientSansFenetre>& EcranClient() const { return FEcranClient; }
  const Intf<IFenetrePrincipaleServiceWeb>& FichePrincipale() const { return FFichePrincipale; }

  // The name of the single-instance check of a planning.
  static std::string NomInstance(const TypeVersion& version, const std::string& contexte);
  // A published planning is named by its GUID, in braces
  // ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", either case).
  static bool EstNomDePlanning(const std::string& contexte);

 protected:
  // The two client modules (the real links by default; tests give fakes).
  virtual TModulesClients CreerModulesClients();
  // Applies the connection settings and asks the state machine to start
  // searching, as the connection command does; ends the program when the
  // settings give no data server.
  virtual void LancerRecherche();

 private:
  // The remote administration of a server run as a service: its pipe, its
  // entry in the machine's list, its announcement.
  void DemarrerAdministrationADistance();

  TModulesClients FModules;
  Intf<IInterface> FAdministration;
  // Subscribed to the update-service client while the administration manager runs.
  Intf<IAbonneClientBasNiveauSvcMaj> FRelaisArretMaj;
  Intf<TEcranClientSansFenetre> FEcranClient;
  Intf<IFenetrePrincipaleServiceWeb> FFichePrincipale;
  // The second settings persistence (the update client's).
  Intf<IPersistanceParametresApplicatif> FPersistanceMaj;
};

}  // namespace kc
