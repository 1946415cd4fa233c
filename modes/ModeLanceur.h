#pragma once
// The launcher (the program started without any parameter): its application
// object, its state machine, and the service parameters of a published
// planning, which the server and the installation use too.
//  - TParametresServicesNTServeurSecondaire: the service of one published
//    planning: identifier "SVCWEBKC<major><minor><CRC>Service", command line
//    ` -Serveur "<GUID>"`, title "Service Web KC<major><minor> <label>",
//    dependency "HTTP";
//  - TImplMachineEtatServiceWebModeLanceur: the launcher's own states (11,
//    13, 15, 23, 25, 27) over the shared ones;
//  - TApplicationServiceWebModeLanceur: its registrations, in order, and
//    their removal. The client modules come from CreerModulesClients
//    (none by default: the registrations that need them are skipped). With
//    a display it creates the application object before its registrations
//    (so that the skin manager and the image cache are registered, at their
//    places) and destroys it after their removal, and shows its main window:
//    the frame's loop runs until the window closes (exit code 0, as after
//    SIGTERM); without one (or under systemd) its start ends by saying so,
//    with exit code 2, once its registrations are made, and no graphical
//    object (nor skin manager, nor image cache) is ever made.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/ParametresServiceNT.h"
#include "modes/ApplicationKC.h"
#include "modes/MachineEtatServiceWeb.h"
#include "netbase/GestionBaseUtilisateurs.h"
#include "ui/base/Affichage.h"
#include "ui/windows/EcranClientModeLanceur.h"

namespace kc {

inline constexpr const char* kPrefixeServiceServiceWeb = "SVCWEBKC";
inline constexpr const char* kPrefixeTitreServiceWeb = "Service Web KC";
inline constexpr const char* kProduitServiceWeb = "KALEIDOCHRONE";

class TParametresServicesNTServeurSecondaire : public TParametresServicesNTMultiServeur {
 public:
  // Raises for a planning GUID the command line cannot carry.
  TParametresServicesNTServeurSecondaire(const Intf<IInformationApplication>& application,
                                         Intf<IGestionNetBaseUtilisateurs> baseUtilisateurs,
                                         const std::string& planning, std::string executable);
  // No users base: the GUID. An empty planning: "en cours de dev". Otherwise
  // the data server's system name, then " - " and the published name when
  // it is not empty; raises when either record is missing.
  std::string LibelleServeur() override;

 private:
  Intf<IGestionNetBaseUtilisateurs> FBaseUtilisateurs;
};

struct IInstanciateurParametresServiceNT : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{059B4A41-3D4C-444E-8D60-E68145D3AD22}");
  virtual void CreerParametres(const std::string& planning, Intf<IParametresServicesNT>& parametres) = 0;
};

// The parameters of a planning's service (the executable: this program).
Intf<IParametresServicesNT> CreerParametresServiceNT(const Intf<IInformationApplication>& application,
                                                     const Intf<IGestionNetBaseUtilisateurs>& baseUtilisateurs,
                                                     const std::string& planning);

class TInstanciateurParametresServiceNTServiceWebKCModeLanceur
    : public TImplemente<TObjetInterfacable, IInstanciateurParametresServiceNT> {
 public:
  TInstanciateurParametresServiceNTServiceWebKCModeLanceur(Intf<IInformationApplication> application,
                                                           Intf<IGestionNetBaseUtilisateurs> baseUtilisateurs)
      : TImplemente(true), FApplication(std::move(application)), FBaseUtilisateurs(std::move(baseUtilisateurs)) {}
  void CreerParametres(const std::string& planning, Intf<IParametresServicesNT>& parametres) override {
    parametres = CreerParametresServiceNT(FApplication, FBaseUtilisateurs, planning);
  }

 private:
  Intf<IInformationApplication> FApplication;
  Intf<IGestionNetBaseUtilisateurs> FBaseUtilisateurs;
};

class TImplMachineEtatServiceWebModeLanceur : public TImplMachineEtatServiceWeb {
 public:
  using TImplMachineEtatServiceWeb::TImplMachineEtatServiceWeb;

 protected:
  bool AgirSurEtat(TypeEtatClient etat) override;
};

// The two client modules of a mode (either may be null).
struct TModulesClients {
  Intf<IGestionClientDonnees> Donnees;
  Intf<IGestionClientLicences> Licences;
};

class TApplicationServiceWebModeLanceur : public TApplicationKCBase {
 public:
  static constexpr int kCodeSortieSansFenetres = 2;
  using TApplicationKCBase::TApplicationKCBase;
  ~TApplicationServiceWebModeLanceur() override;

  void Initialize() override;
  void LancerApplication() override;
  void TerminerApplication() override;
  void Finalize() override;
  std::string NomCommercial() override;
  int32_t CreerRaccourciServeurSecondaire(int32_t /*numero*/) override { return kRaccourciNonCree; }

  const TModulesClients& Modules() const { return FModules; }
  // The main window while it is open (null otherwise).
  ui::TEcranClientModeLanceur* Ecran() const { return FEcran.get(); }

 protected:
  virtual TModulesClients CreerModulesClients() { return {}; }
  // Whether this process shows windows (the display decision of the
  // process: no -svc here, systemd's variables, the display).
  virtual ui::TAffichage DeciderAffichage();

 private:
  // The application object, made before the registrations (Initialize) and
  // destroyed after their removal (Finalize); the window, opened by
  // LancerApplication and closed by TerminerApplication.
  void CreerApplication();
  void DetruireApplication();
  void OuvrirFenetres();

  TModulesClients FModules;
  std::unique_ptr<ui::TEcranClientModeLanceur> FEcran;
  bool FApplicationGraphique = false;
  ui::TAffichage FAffichage = ui::TAffichage::SansAffichage;
};

}  // namespace kc
