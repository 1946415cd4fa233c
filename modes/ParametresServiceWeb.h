#pragma once
// The web service's own settings: the port, the request-size limit (in
// kilobytes) and whether it applies, the deferred SOAP processing, the
// deferred 401 error, the closing of each connection, and the automatic
// publication of the base once it is loaded.
//
// Read at creation from the settings store (key kCleRegistreServiceWeb of
// the machine or the user root, whichever was saved last by "Derniere
// Sauvegarde"), then overridden by the sections
// "PARAMETRESSERVICEWEB" (nodes "PORT", "TAILLELIMITE",
// "APPLIQUERTAILLELIMITE", "DIFFERERTRAITEMENTSOAP", "DIFFERERERREUR401",
// "CONNEXIONCLOSE") and "PARAMETRESPUBLICATIONKC" ("PUBLICATIONAUTOMATIQUE":
// 0 unset, 1 yes, 2 no), version 1, of the application's settings file.
// Values from the file are outside input: a node that does not read as an
// integer keeps the current value, a size limit outside 1..9999999 too, and
// a port text longer than kLongueurMaxPort characters. Booleans are written
// "1" / "0"; "true" and "false" also read. Every write is saved at once.
// An unset automatic publication reads true exactly when the program runs as
// a service (switch "svc").

#include <cstdint>
#include <string>

#include "app/Dossiers.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

struct IGestionParametresServiceWeb : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{83D5D8D1-B4FA-4629-89BD-27ACCE06CC07}");
  virtual std::string GetPortIp() = 0;
  virtual void SetPortIp(const std::string& port) = 0;
  virtual int32_t GetTailleLimite() = 0;
  virtual void SetTailleLimite(int32_t ko) = 0;
  virtual bool GetAppliquerTailleLimite() = 0;
  virtual void SetAppliquerTailleLimite(bool v) = 0;
  virtual bool GetDiffererTraitementSoap() = 0;
  virtual void SetDiffererTraitementSoap(bool v) = 0;
  virtual bool GetDiffererErreur401() = 0;
  virtual void SetDiffererErreur401(bool v) = 0;
  virtual bool GetConnexionClose() = 0;
  virtual void SetConnexionClose(bool v) = 0;
  virtual void SetPublicationAutomatique(bool v) = 0;
  virtual bool GetPublicationAutomatique() = 0;
  virtual void Sauvegarder() = 0;
};

inline constexpr const char* kCleRegistreServiceWeb = "Software\\Norvel\\Kaleidochrone\\Service web";
inline constexpr const char* kSectionParametresServiceWeb = "PARAMETRESSERVICEWEB";
inline constexpr const char* kSectionPublicationKC = "PARAMETRESPUBLICATIONKC";
inline constexpr size_t kLongueurMaxPort = 32;
inline constexpr int32_t kTailleLimiteMax = 9999999;

class TParametresServiceWeb : public TImplemente<TObjetInterfacable, IGestionParametresServiceWeb> {
 public:
  // The registry key may be changed for tests (it is a setting of the store).
  explicit TParametresServiceWeb(Intf<IPersistanceParametresApplicatif> persistance,
                                 std::string cleRegistre = kCleRegistreServiceWeb);

  std::string GetPortIp() override { return FPort; }
  void SetPortIp(const std::string& port) override;
  int32_t GetTailleLimite() override { return FTailleLimite; }
  void SetTailleLimite(int32_t ko) override;
  bool GetAppliquerTailleLimite() override { return FAppliquerTailleLimite; }
  void SetAppliquerTailleLimite(bool v) override;
  bool GetDiffererTraitementSoap() override { return FDiffererTraitementSoap; }
  void SetDiffererTraitementSoap(bool v) override;
  bool GetDiffererErreur401() override { return FDiffererErreur401; }
  void SetDiffererErreur401(bool v) override;
  bool GetConnexionClose() override { return FConnexionClose; }
  void SetConnexionClose(bool v) override;
  void SetPublicationAutomatique(bool v) override;
  bool GetPublicationAutomatique() override;
  void Sauvegarder() override;

  int32_t PublicationAutomatiqueBrute() const { return FPublicationAutomatique; }

 private:
  void LireRegistre(const std::string& cle);
  void Charger();

  Intf<IPersistanceParametresApplicatif> FPersistance;
  std::string FPort = "8080";
  int32_t FTailleLimite = 100;
  bool FAppliquerTailleLimite = false;
  bool FDiffererTraitementSoap = true;
  bool FDiffererErreur401 = true;
  bool FConnexionClose = true;
  int32_t FPublicationAutomatique = 0;
};

// The web service's administration settings: the node
// "PARAMETRESSERVICEWEBADMIN" of the application's settings file with the
// text children "ADMINISTRABLE" (an integer, written only when not 0, read
// with 0 by default) and "PORTTCP". Each setter stores the value, replaces
// the node and saves the file.
struct IGestionParametresServiceWebAdmin : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{2C01F198-1ACB-4707-AA3C-CF213F7B1025}");
  virtual std::string GetPortTcp() = 0;
  virtual void SetPortTcp(const std::string& port) = 0;
  virtual bool EstAdministrable() = 0;
  virtual void SetAdministrable(bool valeur) = 0;
};

inline constexpr const char* kSectionParametresServiceWebAdmin = "PARAMETRESSERVICEWEBADMIN";

class TParametresServiceWebAdmin : public TImplemente<TObjetInterfacable, IGestionParametresServiceWebAdmin> {
 public:
  explicit TParametresServiceWebAdmin(Intf<IPersistanceParametresApplicatif> persistance);
  std::string GetPortTcp() override { return FPortTcp; }
  void SetPortTcp(const std::string& port) override;
  bool EstAdministrable() override { return FAdministrable != 0; }
  void SetAdministrable(bool valeur) override;

 private:
  void Charger();
  void Sauvegarder();

  Intf<IPersistanceParametresApplicatif> FPersistance;
  std::string FPortTcp;
  int32_t FAdministrable = 0;
};

}  // namespace kc
