#pragma once
// The values that the client state machines share: the server's address and
// port, the version, the login values (scrambled), the requested status and
// the origin of the login for the machines of the modes, and the activity
// times of an update-client run.
// Durations of TesterActivite are in minutes. Main thread only.

#include <cstdint>
#include <string>

#include "core/base/DateTime.h"
#include "core/crypto/LoginChiffre.h"
#include "core/object/ObjetInterfacable.h"
#include "core/settings/TypeVersion.h"

namespace kc {

struct IInformationsMachineAEtats : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{520D4B9E-8ED5-41BF-B4BA-B8D53FADC4E8}");
  virtual std::string GetAdresse() = 0;
  virtual void SetAdresse(const std::string& adresse) = 0;
  virtual std::string GetPort() = 0;
  virtual void SetPort(const std::string& port) = 0;
  virtual TypeVersion GetVersion() = 0;
  virtual void SetVersion(const TypeVersion& version) = 0;
  virtual uint8_t GetModeDeLogin() = 0;
  virtual void SetModeDeLogin(uint8_t mode) = 0;
  virtual TypeLoginChiffre GetLogin() = 0;
  virtual void SetLogin(const TypeLoginChiffre& login) = 0;
  virtual TypeLoginChiffre GetLoginEtendu() = 0;
  virtual void SetLoginEtendu(const TypeLoginChiffre& login) = 0;
  virtual TypeMotDePasseChiffre GetMotDePasse() = 0;
  virtual void SetMotDePasse(const TypeMotDePasseChiffre& motDePasse) = 0;
  virtual TypeMotDePasseChiffre GetMotDePasseEtendu() = 0;
  virtual void SetMotDePasseEtendu(const TypeMotDePasseChiffre& motDePasse) = 0;
  // The status the next login asks for (a TypeStatutConnexion).
  virtual uint8_t GetStatutDemande() = 0;
  virtual void SetStatutDemande(uint8_t statut) = 0;
  // 1 once a login dialog has set the values.
  virtual uint8_t GetOrigineLogin() = 0;
  virtual void SetOrigineLogin(uint8_t origine) = 0;
  // The name of the planning to open.
  virtual std::string GetPlanning() = 0;
  virtual void SetPlanning(const std::string& planning) = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool actif) = 0;
  virtual bool TesterActivite(bool parDureeActivite, double delai, double dureeMax) = 0;
  virtual void MarquerActivite() = 0;
  virtual bool GetPremierLancement() = 0;
  virtual void SetPremierLancement(bool premier) = 0;
};

class TInformationsMachineAEtats : public TImplemente<TObjetInterfacable, IInformationsMachineAEtats> {
 public:
  TInformationsMachineAEtats() : TImplemente(true) {}

  std::string GetAdresse() override { return FAdresse; }
  void SetAdresse(const std::string& adresse) override { FAdresse = adresse; }
  std::string GetPort() override { return FPort; }
  void SetPort(const std::string& port) override { FPort = port; }
  TypeVersion GetVersion() override { return FVersion; }
  void SetVersion(const TypeVersion& version) override { FVersion = version; }
  uint8_t GetModeDeLogin() override { return FModeDeLogin; }
  void SetModeDeLogin(uint8_t mode) override { FModeDeLogin = mode; }
  TypeLoginChiffre GetLogin() override { return FLogin; }
  void SetLogin(const TypeLoginChiffre& login) override { FLogin = login; }
  TypeLoginChiffre GetLoginEtendu() override { return FLoginEtendu; }
  void SetLoginEtendu(const TypeLoginChiffre& login) override { FLoginEtendu = login; }
  TypeMotDePasseChiffre GetMotDePasse() override { return FMotDePasse; }
  void SetMotDePasse(const TypeMotDePasseChiffre& motDePasse) override { FMotDePasse = motDePasse; }
  TypeMotDePasseChiffre GetMotDePasseEtendu() override { return FMotDePasseEtendu; }
  void SetMotDePasseEtendu(const TypeMotDePasseChiffre& motDePasse) override { FMotDePasseEtendu = motDePasse; }
  uint8_t GetStatutDemande() override { return FStatutDemande; }
  void SetStatutDemande(uint8_t statut) override { FStatutDemande = statut; }
  uint8_t GetOrigineLogin() override { return FOrigineLogin; }
  void SetOrigineLogin(uint8_t origine) override { FOrigineLogin = origine; }
  std::string GetPlanning() override { return FPlanning; }
  void SetPlanning(const std::string& planning) override { FPlanning = planning; }
  bool GetActif() override { return FActif; }
  // true: active from now on (start and last activity now); false: inactive.
  void SetActif(bool actif) override;
  // False when inactive, or (then inactive) when dureeMax > 0 minutes have
  // passed since the start; false while the activity lasts (a duration
  // since the start) and the time without activity is below the delay (or,
  // parDureeActivite, below that duration); true otherwise.
  bool TesterActivite(bool parDureeActivite, double delai, double dureeMax) override;
  // When active: the last activity is now.
  void MarquerActivite() override;
  bool GetPremierLancement() override { return FPremierLancement; }
  void SetPremierLancement(bool premier) override { FPremierLancement = premier; }

  TDateTime DebutActivite() const { return FDebutActivite; }
  TDateTime DerniereActivite() const { return FDerniereActivite; }

 private:
  std::string FAdresse;
  std::string FPort;
  TypeVersion FVersion;
  uint8_t FModeDeLogin = 0;
  TypeLoginChiffre FLogin;
  TypeMotDePasseChiffre FMotDePasse;
  TypeLoginChiffre FLoginEtendu;
  TypeMotDePasseChiffre FMotDePasseEtendu;
  uint8_t FStatutDemande = 0;
  uint8_t FOrigineLogin = 0;
  std::string FPlanning;
  bool FActif = false;
  bool FPremierLancement = true;
  TDateTime FDebutActivite;
  TDateTime FDerniereActivite;
};

}  // namespace kc
