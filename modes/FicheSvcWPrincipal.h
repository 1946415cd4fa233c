#pragma once
// The server mode's controller of the web service and its client window:
//  - TEcranClientSansFenetre: the client window without a screen: it records
//    the last window switch the state machine asked for and how many there
//    were (a long-running server switches without end), the caption of the
//    start/stop command, and which commands are enabled;
//  - TFicheSvcWPrincipal: owns the HTTP server of the web service, starts it
//    (on the administrator's command, or when the base is loaded) and stops
//    it, keeps the captions in step, and carries the commands installing or
//    removing the planning's service unit; it is the main window the state
//    machine asks to connect, start and take the credentials;
//  - SupClients: closing the current planning, choosing another one,
//    connecting to a data server or to a published planning.
// Headless, questions go through the message-handler stack and the
// administrator's authentication shows no dialog: a locked administration
// answers false. Main thread only.

#include <cstdint>
#include <string>
#include <utility>

#include "modes/MachineEtatServiceWeb.h"
#include "clientserver/session/FenetresServeur.h"
#include "webservice/ServeurHttpSvcW.h"

namespace kc {

class TEcranClientSansFenetre : public TImplemente<TObjetInterfacable, IFenetresMachineEtatServiceWeb> {
 public:
  TEcranClientSansFenetre() : TImplemente(true) {}
  void AfficherFenetres(uint8_t fenetreClient, uint8_t identification, uint8_t loginServeur) override;
  void FermerLoginServeur() override { Basculer("login serveur fermé"); }
  void Rafraichir() { ++Rafraichissements; }

  // The last switch: "abc" (client window, identification, login), or
  // "login serveur fermé"; empty before the first.
  std::string DerniereBascule;
  uint64_t NombreBascules = 0;
  std::string LibelleDemarrerArreter;
  bool ChoixPlanningActif = true;
  bool CreationServiceActive = false;
  bool SuppressionServiceActive = false;
  bool SuppressionServicesActive = false;
  int Rafraichissements = 0;

 private:
  void Basculer(std::string bascule) {
    DerniereBascule = std::move(bascule);
    ++NombreBascules;
  }
};

class TFicheSvcWPrincipal : public TImplemente<TObjetInterfacable, IFenetrePrincipaleServiceWeb> {
 public:
  // `ecran`: the client window whose captions this keeps (may be null).
  explicit TFicheSvcWPrincipal(Intf<TEcranClientSansFenetre> ecran);
  ~TFicheSvcWPrincipal() override;

  bool EstDemarre() const;
  // The administrator's start/stop command.
  void DemarrerArreter();
  // Starts the web service; a refusal or a failure is reported by message
  // and leaves it stopped.
  void DemarrerServiceWeb() override;
  void ArreterServiceWeb();
  void CreerServiceWindows();
  void SupprimerServiceWindows();
  void SupprimerServicesWindowsKC();
  void ActualiserMenusServices();
  bool AuthentifierAdministrateur();
  void DefinirIdentifiants(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse);

  // ---- IFenetrePrincipaleServiceWeb ----
  void Connecter(const std::string& planning) override;
  void SetIdentifiants(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse) override {
    DefinirIdentifiants(login, motDePasse);
  }
  void RafraichirEtat() override;

  TServeurHttpSvcW& Serveur() { return *FServeur; }
  bool DemarreParAdministrateur() const { return FDemarreParAdministrateur; }
  const Intf<TEcranClientSansFenetre>& Ecran() const { return FEcran; }

  // The HTTP server's callbacks.
  void SurDemarrage();
  void SurArret();

 private:
  class TRappel;
  void SurServeurDemarre();

  Intf<TEcranClientSansFenetre> FEcran;
  TPossede<TRappel> FRappel;  // not freed by its last reference
  TPossede<TServeurHttpSvcW> FServeur;
  bool FDemarreParAdministrateur = false;
};

namespace SupClients {

// True when no planning is left open.
bool FermerPlanningCourant();
// Connects the data client to that data server (its number in the users
// base) when it is in service; else asks whether to try again.
void ConnecterServeurDonnees(uint32_t numero);
void ChoisirPlanning(uint32_t numero);
void ConnecterServeurParGUID(const std::string& guid);
// The published planning's data server; when the planning is missing, the
// program ends after the message.
void ConnecterPublicationParGUID(const std::string& guid);

}  // namespace SupClients

// The main window registered by the server mode (null when none).
TFicheSvcWPrincipal* FicheSvcWPrincipal();

}  // namespace kc
