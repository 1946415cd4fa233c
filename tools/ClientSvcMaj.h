#pragma once
// The program's side of the machine's update service: the low-level client.
// It opens the local channel "\\.\pipe\Norvel\ServiceMiseAJour\v1.0", offers
// the service two services (INotifClientSvcMaj, IServiceClientSvcMaj), calls
// the service's operations, keeps the update preferences in the application
// settings file (element "TypeParamClientSvcMajV1" under the root), reconnects
// every 30 s once asked to, and stops the program when the service asks it to
// before an installation. Everything runs on the main thread.
//
// The service is accepted only when the listening side of the channel is root
// or the update-service user (machine settings, key "ServiceMiseAJour", value
// "Utilisateur"): whoever else owned the socket could stop the program and
// read its command line.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/Dossiers.h"
#include "app/InformationApplication.h"
#include "platform/Xml.h"
#include "tools/InterlocuteursCanalLocal.h"
#include "tools/ServiceMiseAJour_idl.h"

namespace kc {

inline constexpr const char* kTubeServiceMiseAJour = "\\\\.\\pipe\\Norvel\\ServiceMiseAJour\\v1.0";
// The client kind of a program for the update service, and of the service
// for the program.
inline constexpr uint32_t kTypeClientSvcMaj = 32;
inline constexpr uint32_t kTypeClientServiceMiseAJour = 64;
// The monitor's limit of a call (non-graphical client) and the connection wait.
inline constexpr uint32_t kDureeMaxAppelSvcMaj = 30000;
inline constexpr uint32_t kAttenteConnexionSvcMaj = 3000;
inline constexpr uint32_t kIntervalleReconnexionSvcMaj = 30000;

inline constexpr TypeOptionSvcMaj osmMajAutomatique = TypeOptionSvcMaj::osmMajAutomatique;
inline constexpr TypeOptionSvcMaj osmMajHeureFixe = TypeOptionSvcMaj::osmMajHeureFixe;
inline constexpr TypeOptionSvcMaj osmDerniereVersion = TypeOptionSvcMaj::osmDerniereVersion;

// The update preferences of the process.
struct TypeParamClientSvcMajV1 {
  TypeOptionsSvcMaj OptionsMaj;
  int32_t HeureMaj = 0;  // minutes after midnight
  bool MajDemarrage = false;
  bool operator==(const TypeParamClientSvcMajV1&) const = default;
};

// The defaults of the server and launcher modes: automatic update at a fixed
// time, 02:00, and at start.
TypeParamClientSvcMajV1 ParametresParDefautClientSvcMajServeur();
inline constexpr const char* kTitreClientSvcMaj = "Client du service de mise à jour";

// The settings element "TypeParamClientSvcMajV1": reading raises EConvertError
// on a text that is neither a number nor True/False (Booleans) or not an
// integer (the time); a missing attribute reads as false / 0.
void LireParamClientSvcMaj(const platform::TNoeudXml& element, TypeParamClientSvcMajV1& parametres);
void EcrireParamClientSvcMaj(platform::TNoeudXml& element, const TypeParamClientSvcMajV1& parametres);

// Declares the interfaces of the conversation (idempotent).
void DeclarerInterfacesSvcMaj();

// The registration record's component name of an application kind.
std::string NomComposantSvcMaj(TypeGenreApplicationNorvel genre);
// The process's command line: the arguments joined by blanks, one holding a
// blank, a tab or a double quote written between double quotes with its
// quotes doubled.
std::string LigneDeCommandeProcessus(const std::vector<std::string>& arguments);

// Where the client finds the service and whom it accepts as the service.
struct TConfigurationClientSvcMaj {
  TReglagesCanauxLocaux Reglages;
  TRegleAcces RegleService;  // root, plus the update-service user when set
  static TConfigurationClientSvcMaj Machine();
};

struct IAbonneClientBasNiveauSvcMaj : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{87AE5C1E-082B-4FB0-B295-C196F794376D}");
  // The process accepted to stop for an update (the main loop ends).
  virtual void SurArretPourMaj() = 0;
};

struct IClientBasNiveauSvcMaj : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{04ACE108-3DF2-4D02-9BFC-D3BAC006B3F0}");
  virtual Intf<IInformationApplication> GetInformationApplication() = 0;
  virtual TypeParamClientSvcMajV1 GetParametres() = 0;
  // Stores and saves; tells the service when the effective options changed.
  virtual void SetParametres(const TypeParamClientSvcMajV1& parametres) = 0;
  virtual bool EstConnecte() = 0;
  virtual bool EstLancePourMaj() = 0;
  virtual TypeVersion GetDerniereVersion() = 0;
  virtual void SetDerniereVersion(const TypeVersion& version) = 0;
  // The service calls below raise EAbort while not connected.
  virtual void ChercherDerniereVersion(bool forcer, TypeVersion& version) = 0;
  virtual bool VersionDisponible(const TypeVersion& version) = 0;
  virtual void TelechargerVersion(const TypeVersion& version) = 0;
  virtual int32_t NombreAutresClientsDeMemeExecutable() = 0;
  virtual void InstallerVersion(const TypeVersion& version) = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual bool DroitDEcrireDans(const std::string& chemin) = 0;
  virtual std::string GetJournal(const std::vector<std::string>& categories, int32_t indice) = 0;
  virtual bool InstallerVersionAEchoue(const TypeVersion& version, int32_t intervalle) = 0;
  virtual void DemarrerReconnexionAutomatique() = 0;
  // Waits up to 3 s for the service to register this process.
  virtual void SeConnecter() = 0;
  virtual void Abonner(const Intf<IAbonneClientBasNiveauSvcMaj>& abonne) = 0;
  virtual void Desabonner(const Intf<IAbonneClientBasNiveauSvcMaj>& abonne) = 0;
};

// A wait window of the graphical client (none until windows exist).
struct IFenetrePatienceSvcMaj : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{B0A7C3E2-41D6-4F58-8E9A-2C6D5F71B3A4}");
  virtual void Montrer() = 0;
  virtual bool AnnulationDemandee() = 0;
  virtual void Cacher() = 0;
};
// The questions of the graphical client (none until windows exist).
struct IQuestionsClientSvcMaj : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6E2F9B14-D8A3-4C07-B5E1-93A04F7C2D58}");
  // A confirmation that closes by itself after delaiMs: 5 when cancelled.
  virtual int ConfirmerAvecDelai(const std::string& texte, uint32_t delaiMs) = 0;
  // An edit is in progress.
  virtual bool EstEnSaisie() = 0;
};

class TClientBasNiveauSvcMaj;

// The graphical pending-call monitor: after 1 s of a pending call it shows a
// wait window (when a factory gives one); the window's cancel interrupts the
// pending calls with "Appel interrompu sur demande de l'utilisateur".
Intf<IGestionAttenteMaxInterlocuteurServiceCommunication> CreerPatienceInterlocuteurServiceCommunication(
    bool drapeau, std::function<Intf<IFenetrePatienceSvcMaj>(bool drapeau)> fabrique);

class TClientBasNiveauSvcMaj : public TImplemente<TObjetInterfacable, IClientBasNiveauSvcMaj> {
 public:
  TClientBasNiveauSvcMaj(Intf<IInformationApplication> information, bool connecterMaintenant,
                         Intf<IGestionAttenteMaxInterlocuteurServiceCommunication> gestionAttenteMax,
                         const TypeParamClientSvcMajV1& parametresParDefaut,
                         Intf<IPersistanceParametresApplicatif> persistance,
                         const TConfigurationClientSvcMaj& configuration = TConfigurationClientSvcMaj::Machine());
  ~TClientBasNiveauSvcMaj() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  Intf<IInformationApplication> GetInformationApplication() override { return FInformation; }
  TypeParamClientSvcMajV1 GetParametres() override { return FParametres; }
  void SetParametres(const TypeParamClientSvcMajV1& parametres) override;
  bool EstConnecte() override { return FConnecte; }
  bool EstLancePourMaj() override { return FLancePourMaj; }
  TypeVersion GetDerniereVersion() override { return FDerniereVersion; }
  void SetDerniereVersion(const TypeVersion& version) override { FDerniereVersion = version; }
  void ChercherDerniereVersion(bool forcer, TypeVersion& version) override;
  bool VersionDisponible(const TypeVersion& version) override;
  void TelechargerVersion(const TypeVersion& version) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& version) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const std::string& chemin) override;
  std::string GetJournal(const std::vector<std::string>& categories, int32_t indice) override;
  bool InstallerVersionAEchoue(const TypeVersion& version, int32_t intervalle) override;
  void DemarrerReconnexionAutomatique() override;
  void SeConnecter() override;
  void Abonner(const Intf<IAbonneClientBasNiveauSvcMaj>& abonne) override;
  void Desabonner(const Intf<IAbonneClientBasNiveauSvcMaj>& abonne) override;

  virtual void SurNouvelleVersionDisponible(const TypeVersion&) {}
  virtual void SurProgressionTelechargement(int32_t, int32_t) {}
  virtual bool ArretPossiblePourMaj(std::string& raisonRefus);

  // The registration record with the effective options recomputed.
  TypeInfoMajSvcMaj GetInfoMaj();
  // The update service asks the process to stop before it installs.
  void ArretPourMaj(bool& relancer);
  // The update service has registered the process.
  void PretAServir();
  // The local interlocutor (tests reach the fake service's own services).
  IInterlocuteurLocalServiceCommunication* Interlocuteur() const { return FInterlocuteur.get(); }

  // Re-initialisation of the HTTP settings: the service takes them again.
  void SurReinitParametresHttp();

 private:
  friend class TAbonneSvcMaj;
  friend class TParamAppelSynchroneAttenteSvcMaj;
  Intf<IServiceServeurSvcMaj> Service();
  bool RecalculerOptions();
  void LireOuEcrireParametres(const TypeParamClientSvcMajV1& parDefaut);
  void EnregistrerParametres();
  void RemplirInfoMaj();

  TypeParamClientSvcMajV1 FParametres;
  uint32_t FIdProcessus = 0;
  bool FLancePourMaj = false;
  TypeInfoMajSvcMaj FInfoMaj;
  bool FConnecterMaintenant;
  TConfigurationClientSvcMaj FConfiguration;
  Intf<IInterlocuteurLocalServiceCommunication> FInterlocuteur;
  Intf<IAbonneInterlocuteurServiceCommunication> FAbonne;
  Intf<IServiceServeurSvcMaj> FService;
  bool FConnecte = false;
  bool* FPtrAttente = nullptr;
  TypeVersion FDerniereVersion;
  Intf<IGestionAttenteMaxInterlocuteurServiceCommunication> FGestionAttenteMax;
  Intf<IInformationApplication> FInformation;
  Intf<IPersistanceParametresApplicatif> FPersistance;
  std::vector<Intf<IAbonneClientBasNiveauSvcMaj>> FAbonnes;
  Intf<IServiceNorvel> FReconnexion;
  Intf<IInterface> FAbonneHttp;
};

class TClientBasNiveauSvcMajNonGraphique : public TClientBasNiveauSvcMaj {
 public:
  using TClientBasNiveauSvcMaj::TClientBasNiveauSvcMaj;
};

// Pending calls interrupted after 30 s; refuses to stop while the server is
// in exclusive mode.
class TClientBasNiveauSvcMajNonGraphiqueAvecBase : public TClientBasNiveauSvcMajNonGraphique {
 public:
  TClientBasNiveauSvcMajNonGraphiqueAvecBase(
      Intf<IInformationApplication> information, bool connecterMaintenant,
      const TypeParamClientSvcMajV1& parametresParDefaut, Intf<IPersistanceParametresApplicatif> persistance,
      const TConfigurationClientSvcMaj& configuration = TConfigurationClientSvcMaj::Machine());
  bool ArretPossiblePourMaj(std::string& raisonRefus) override;
};

// Always connects when created; the stop is confirmed by the user when
// interactive (through the questions given, none without windows).
class TClientBasNiveauSvcMajGraphique : public TClientBasNiveauSvcMaj {
 public:
  TClientBasNiveauSvcMajGraphique(Intf<IInformationApplication> information, bool interactif,
                                  const TypeParamClientSvcMajV1& parametresParDefaut,
                                  Intf<IPersistanceParametresApplicatif> persistance,
                                  const TConfigurationClientSvcMaj& configuration = TConfigurationClientSvcMaj::Machine(),
                                  Intf<IQuestionsClientSvcMaj> questions = nullptr);
  bool ArretPossiblePourMaj(std::string& raisonRefus) override;
  bool Interactif() const { return FInteractif; }

 private:
  bool FInteractif;
  Intf<IQuestionsClientSvcMaj> FQuestions;
};

// Refuses to stop while the displayed base holds changes to save.
class TClientBasNiveauSvcMajGraphiqueAvecBase : public TClientBasNiveauSvcMajGraphique {
 public:
  using TClientBasNiveauSvcMajGraphique::TClientBasNiveauSvcMajGraphique;
  bool ArretPossiblePourMaj(std::string& raisonRefus) override;
  // Whether the displayed base has changes to save (none by default).
  std::function<bool()> BaseAEnregistrer;
};

}  // namespace kc
