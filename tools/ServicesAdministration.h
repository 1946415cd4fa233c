#pragma once
// The services a server offers the local administration program on its
// administration pipe, and the guarded operations on the users of the users
// base that the users windows call.
//   - TServiceAdministrationApplicatifServeurAS: stop, labels, journal text,
//     HTTP proxy reset, error-report choice, the test exception (raised later
//     on the main loop by a deferred treatment, so that it goes through the
//     error report).
//   - TServiceASGestionUtilisateurs: the SPR account's password (8 characters
//     at least), journalled under "HIST".
//   - The ten user operations: each calls IServiceUtilisateur of the users
//     base registered in the extension registry; true when it returned,
//     false when anything raised (swallowed).
// Main thread only.

#include <cstdint>
#include <string>

#include "clientserver/orders/ServicesInvocables.h"
#include "clientserver/session/TraitementDiffere.h"
#include "core/crypto/LoginChiffre.h"
#include "tools/AdministrationADistance_idl.h"

namespace kc {

// The client kinds of the administration services' proxies.
inline constexpr uint32_t kTypesDeClientAdministration = 128;
// The minimum length of the SPR password.
inline constexpr int kLongueurMinMotDePasseSPR = 8;
// The journal category of the administration's history.
inline constexpr const char* kCategorieHistorique = "HIST";

// The labels of the remote administration, kept by its manager.
struct ILibellesAdministration : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{0C7E5A3B-98D1-4F26-B4E0-6A1D2C9F83B5}");
  virtual void GetLibelles(std::string& nom, std::string& descriptif) = 0;
  // Keeps, saves, updates the service description, declares the server again.
  virtual void AffecterLibelles(const std::string& nom, const std::string& descriptif) = 0;
};

class TServiceAdministrationApplicatifServeurAS
    : public TImplemente<TServiceInvocable, IServiceAdministrationApplicatifServeur> {
 public:
  // `libelles` (not owned, outlives the service) and `differes` may be null.
  TServiceAdministrationApplicatifServeurAS(TListeProxiesServicesInvocables* liste, ILibellesAdministration* libelles,
                                            Intf<IGestionTraitementDiffere> differes);

  void StopperApplication() override;
  void GetLibelles(std::string& ANom, std::string& ADescriptif) override;
  void AffecterLibelles(const std::string& ANom, const std::string& ADescriptif) override;
  // The lines of that journal's file that hold one of the categories (the
  // last 4 MiB of the file at most); empty when the journal has no file.
  std::string GetJournal(std::span<const std::string> ACategories, int32_t AIndiceJournal) override;
  void ReinitParamWinhttp() override;
  bool GetConfigRapportErreur() override;
  void SetConfigRapportErreur(bool ActiveAuto) override;
  void GenererException() override;

 protected:
  void DeclarerService() override;

 private:
  ILibellesAdministration* FLibelles;
  Intf<IGestionTraitementDiffere> FDifferes;
};

class TServiceASGestionUtilisateurs : public TImplemente<TServiceInvocable, IServiceASGestionUtilisateurs> {
 public:
  using TImplemente::TImplemente;
  // The hexadecimal text of a scrambled password; raises the minimum-length
  // message (nothing changed) below 8 characters in clear.
  void AffecterMotDePasseSPR(const std::string& AMotDePasseHexa) override;

 protected:
  void DeclarerService() override;
};

// The deferred treatment whose work raises the test exception.
class TTraitementDiffereException : public TTraitementDiffere {
 protected:
  bool ExecuterTraitement() override;
};

// --- the user operations on the registered users base
bool ModifierLoginUtilisateur(uint32_t numero, const TypeLoginChiffre& login);
bool ModifierNomUtilisateur(uint32_t numero, const std::string& nom);
bool ModifierPrenomUtilisateur(uint32_t numero, const std::string& prenom);
bool ModifierCiviliteUtilisateur(uint32_t numero, const std::string& civilite);
bool ModifierTelephoneFixeUtilisateur(uint32_t numero, const std::string& telephone);
bool ModifierTelephonePortableUtilisateur(uint32_t numero, const std::string& telephone);
bool ModifierMDPModifiableUtilisateur(uint32_t numero, bool modifiable);
bool ModifierAdminPotentielUtilisateur(uint32_t numero, bool adminPotentiel);
// Only for a user that exists and, unless forced, whose password may change.
bool ModifierMotDePasseUtilisateur(uint32_t numero, const TypeMotDePasseChiffre& motDePasse, bool forcer);
bool SupprimerUtilisateur(uint32_t numero);

}  // namespace kc
