#pragma once
// The two long-lived modules that own the links of the program: the data
// module (TModuleClientDonneesKC: the link to the data server, the loading
// of the published base) and the controller module (TModuleClientLicencesKC:
// the link to the controller, deactivated 30 minutes after its search
// started). They do not decide when to connect (the client state machine
// does): they turn the events of their link into state requests, queued or
// shown messages, refreshes of the main window and the closing of windows.
// Collaborators are found in the extension registry when needed (state
// machine, message display, idle processing, login manager, connected user,
// windows, update client); an absent one is skipped. Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/parametres/EtatClient.h"
#include "app/parametres/ParametresReseau.h"
#include "clientserver/orders/ConnexionClientServeur.h"
#include "clientserver/session/MessagesEvenementsReseau.h"
#include "clientserver/session/ModulesClients.h"
#include "clientserver/session/VerrouillageAdmin.h"
#include "clientserver/transport/Minuterie.h"
#include "core/settings/ProduitNorvel.h"
#include "core/settings/TypeVersion.h"

namespace kc {

// The secondary update client (the operations of the update client proper
// come with it): proposes a version; true when the update was accepted.
struct IClientSvcMajSecondaire : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{C082FC95-59FE-437C-8CD9-1DE78707117F}");
  virtual bool ProposerVersion(const TypeVersion& version, bool optionnelle, bool silencieux) = 0;
};

// Whether the program runs from a remote drive: such a program is never
// updated in place. The composition root gives the launch context's answer;
// until then (and with null) the answer is false.
void DefinirTestLanceSurDisqueDistant(std::function<bool()> test);

class TModuleClientKC : public TObjetInterfacable {
 public:
  // The search-time limit of the controller link.
  static constexpr std::chrono::milliseconds kDureeRecherche{1800000};

  TModuleClientKC(TGestionnaireInvocateursMultiples* gestionnaireEvenements,
                  Intf<IGestionMessagesEvenementsReseau> afficheurMessages);

  bool MiseAJourEnCours() const { return FMiseAJourEnCours; }
  bool AccesRefuse() const { return FAccesRefuse; }
  TDateTime DateFinSuspension() const { return FDateFinSuspension; }

 protected:
  // Configures the link: name "KC", ports "49300", the kind given, product
  // 4, keep-alive, address "127.0.0.1", automatic connection.
  void Configurer(TNvClient& client, TypeGenreProcess genreApplication);
  void Abonner(TNvClient& client, bool abonner);

  void Demander(TypeEtatClient etat);
  TypeEtatClient EtatCourant();
  void Enfiler(const std::string& message, const std::string& titre);
  void AfficherPendant(const std::string& message, const std::string& titre, uint32_t secondes);
  void OublierUtilisateurConnecte();

  // Events both links share.
  void SurErreurSocket(platform::TEvenementErreurSocket genre, int code, int32_t ident, const std::string& adresse,
                       const std::string& poste);
  void SurVersionIncompatible(const TEnvoiHost& host, TypeModeDeconnexionApplicatif cause);
  void SurMettreAJour(const TEnvoiHost& host, TypeCompatibiliteApplications compatibilite, bool& reussie);
  virtual std::string TexteMauvaisFormat() const = 0;
  void SurMauvaisFormat(const TAdresseSocket& adresse, const std::string& identMachine, const std::string& raison);
  // The hint appended to a connection failure (data link only).
  virtual std::string ConseilConnexion(platform::TEvenementErreurSocket /*genre*/) { return {}; }
  virtual TNvClient& Lien() = 0;

  TGestionnaireInvocateursMultiples* FGestionnaireEvenements;  // not owned
  bool FMiseAJourEnCours = false;
  Intf<IGestionMessagesEvenementsReseau> FAfficheurMessages;
  TDateTime FDateFinSuspension;
  bool FAccesRefuse = false;
};

class TModuleClientDonneesKC : public TImplemente<TModuleClientKC, IGestionClientDonnees> {
 public:
  TModuleClientDonneesKC(TGestionnaireInvocateursMultiples* gestionnaireEvenements,
                         Intf<IGestionMessagesEvenementsReseau> afficheurMessages, TypeGenreProcess genreApplication);
  ~TModuleClientDonneesKC() override;

  // ---- IGestionClientDonnees ----
  TNvClientDonnees* GetClient() override { return FClient.get(); }
  TDateTime GetDateFinSuspension() override { return FDateFinSuspension; }
  TGestionnaireInvocateursMultiples* GetGestionnaireEvenementsClient() override {
    return FClient->GetGestionnaireInvocateurs();
  }
  bool GetIndicateurComplementaire() override { return false; }
  bool GetAccesRefuse() override { return FAccesRefuse; }
  void AutoriserReconnexion() override { FAccesRefuse = false; }
  // Downloads the published base and reads it into `base` (the base stream
  // starts with a header text: any non-empty one is accepted), then
  // requests 29, or 27 when the registered exclusive-mode state cannot
  // resume (Reprendre false: the base changed meanwhile); a failure logs out, shows "Impossible de charger la base"
  // and requests 23 while the link's TCP channel is up, else requests 10
  // and queues the message. Idle processing and base updates are back on
  // in every case.
  void ChargerBase(TNetBase* base, const TTelechargementBase& telecharger) override;

  // Sends the user parameters of `base` (its user-information writer, in a
  // binary stream) to the data server through the registered transfer
  // manager, described with the connected user's kind and two references
  // and the product; nothing without a transfer manager. Failures raise.
  void EnvoyerParametresUtilisateur(TNetBase& base);

  // The client's current network parameters (the hint of a connection
  // failure is given unless they are in direct mode).
  void SetSourceParametresReseau(std::function<TParametresReseauClientKc*()> source) {
    FSourceParametresReseau = std::move(source);
  }
  const std::string& NomFichierBase() const { return FNomFichierBase; }
  const std::string& IdentifiantBase() const { return FIdentifiantBase; }

  // The module of the process, or null.
  static TModuleClientDonneesKC* Instance();

 protected:
  std::string TexteMauvaisFormat() const override;
  std::string ConseilConnexion(platform::TEvenementErreurSocket genre) override;
  TNvClient& Lien() override { return *FClient; }

 private:
  void SurDesactivationTcp(bool actif);
  void SurConnexion(bool actif, int32_t identConnexion, int32_t identConnexionServeur);
  void SurDeconnexion(bool actif, int32_t identConnexion, int32_t identConnexionServeur);
  bool SurHostServeur(int32_t identConnexion, const TEnvoiHostServeur& host);
  void SurDeconnexionApplicatif(int32_t identConnexion, TypeModeDeconnexionApplicatif mode, TDateTime duree);

  std::unique_ptr<TNvClientDonnees> FClient;
  std::string FNomFichierBase;
  std::string FIdentifiantBase;
  std::function<TParametresReseauClientKc*()> FSourceParametresReseau;
};

class TModuleClientLicencesKC : public TImplemente<TModuleClientKC, IGestionClientLicences> {
 public:
  TModuleClientLicencesKC(TGestionnaireInvocateursMultiples* gestionnaireEvenements,
                          Intf<IGestionMessagesEvenementsReseau> afficheurMessages, TypeGenreProcess genreApplication);
  ~TModuleClientLicencesKC() override;

  // ---- IGestionClientLicences ----
  TNvClient* GetClient() override { return FClient.get(); }
  TDateTime GetDateFinSuspension() override { return FDateFinSuspension; }
  TGestionnaireInvocateursMultiples* GetGestionnaireEvenementsClient() override {
    return FClient->GetGestionnaireInvocateurs();
  }
  bool GetAccesRefuse() override { return FAccesRefuse; }
  void AutoriserReconnexion() override { FAccesRefuse = false; }

  bool DesactivationDemandee() const { return FDesactivationDemandee; }
  const TMinuterie& TimerRecherche() const { return FTimerRecherche; }

  static TModuleClientLicencesKC* Instance();

 protected:
  std::string TexteMauvaisFormat() const override;
  TNvClient& Lien() override { return *FClient; }

 private:
  void DemarrerTimerRecherche();
  void SurTimerRecherche();
  void SurActivationUdp(bool actif);
  void SurActivationTcp(bool actif);
  void SurConnexion(bool actif, int32_t identConnexion, int32_t identConnexionServeur);
  void SurDeconnexion(bool actif, int32_t identConnexion, int32_t identConnexionServeur);
  bool SurHostServeur(int32_t identConnexion, const TEnvoiHostServeur& host);
  void SurDeconnexionApplicatif(int32_t identConnexion, TypeModeDeconnexionApplicatif mode, TDateTime duree);
  void SurQueryDesactivation(const TypeContexteDesactivation& contexte);
  void SurVerrouillage(bool verrou);
  void Desactiver();

  std::unique_ptr<TNvClient> FClient;
  TMinuterie FTimerRecherche;
  bool FDesactivationDemandee = false;
  Intf<IVerrouillageAdministrationAuthentification> FVerrou;
};

}  // namespace kc
