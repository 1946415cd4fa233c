#pragma once
// The machine's services of the product, as systemd units: install, remove,
// start, stop, query and list them. A service is one unit
// "<identifier>.service" in the units folder (/etc/systemd/system), of type
// notify, run by a dedicated unprivileged system account (a machine setting,
// created at install when missing) in a sandbox where only the all-users
// data folder, the machine settings folder and the account's home are
// writable. Every command (systemctl, useradd, install) runs from an
// argument vector, never through a shell; the command line of a service is
// split into arguments and each is written with systemd's quoting, so that
// no text given can add arguments or settings.
//
// States (`Etat`): 0 unknown or not registered, 1 stopped (inactive or
// failed), 2 starting, 3 stopping, 4 running, 5 reloading. Start types
// (`ModeDemarrage`): 2 enabled, 3 disabled, 4 masked, 5 unreadable.
// Class operations only; main thread only.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Systemd.h"

namespace kc {

// Why the server stopped; the service-specific exit code (CodeSortieSpecifique)
// goes to the last status text, the process exits with CodeSortieProcessus.
enum TypeRaisonArretServiceNT : uint8_t {
  RA_NonSpecifiee,
  RA_MiseAJour,
  RA_TropInstancesLancees,
  RA_ServeurMemeContexteExecution,
  RA_FichierControleIncorrect,
};
// 0, then 1000 to 1003.
uint32_t CodeSortieSpecifique(TypeRaisonArretServiceNT raison);
// 0, then 100 to 103: the exit status of the process (8 bits).
int CodeSortieProcessus(TypeRaisonArretServiceNT raison);

struct TypeInfosServiceNT {
  std::string Ident;
  std::string Titre;
  std::string Description;
  // The registered command line: the executable in double quotes, then the
  // arguments separated by blanks (those holding a blank in double quotes).
  std::string Executable;
  uint32_t Etat = 0;
  uint32_t ModeDemarrage = 5;
};

inline constexpr uint32_t kEtatServiceInconnu = 0;
inline constexpr uint32_t kEtatServiceArrete = 1;
inline constexpr uint32_t kEtatServiceDemarrageEnCours = 2;
inline constexpr uint32_t kEtatServiceArretEnCours = 3;
inline constexpr uint32_t kEtatServiceDemarre = 4;
inline constexpr uint32_t kEtatServiceRedemarrageEnCours = 5;

// The prefix of the display name of the maker's services.
inline constexpr const char* kPrefixeTitreServiceNorvel = "Norvel - ";

class TServiceControlManager {
 public:
  // Where units go and how commands run; tests replace both.
  struct TEnvironnement {
    std::string DossierUnites = "/etc/systemd/system";
    std::shared_ptr<platform::ICommandesSysteme> Commandes;
  };
  static void DefinirEnvironnement(TEnvironnement environnement);
  // Back to /etc/systemd/system and the real commands.
  static void RetablirEnvironnement();
  static const TEnvironnement& Environnement();

  // The account that runs the services: the machine setting "CompteService"
  // under "SOFTWARE\Norvel\ServiceWeb", "kaleidochrone" by default.
  static std::string CompteService();
  // The folders the unit lets the service write, in order: the all-users
  // data folder of the maker, the machine settings folder, the account's
  // home (/var/lib/<account>).
  static std::vector<std::string> DossiersEcriture(const std::string& compte);

  // The unit text of a service (also what InstallerServiceNT writes). The
  // executable must be an absolute path without a double quote, a backslash
  // or a control character; raises EErreurService otherwise.
  static std::string TexteUnite(const std::string& titre, const std::string& description,
                                const std::string& executable, const std::string& parametresLigneDeCommande,
                                const std::vector<std::string>& dependances, const std::string& compte);

  // Creates the account when missing, the missing writable folders (owned by
  // the account), writes the unit, reloads and enables it. The group is
  // ignored (no load-order groups here). False on any refusal or failure.
  static bool InstallerServiceNT(const std::string& identifiant, const std::string& titre,
                                 const std::string& description, const std::string& executable,
                                 const std::string& parametresLigneDeCommande, const std::string& groupe,
                                 const std::vector<std::string>& dependances);
  // No load-order groups on this system: nothing is written.
  static void ModifierGroupeRegistre(const std::string& groupe);
  // Disables the unit and removes its file (a running service goes on
  // until stopped). False when it was not installed or could not be removed.
  static bool DesinstallerServiceNT(const std::string& identService);
  static bool ServiceNTEstInstalle(const std::string& identService);
  static uint32_t EtatDuServiceNT(const std::string& identService);
  // nouvelEtat 0 (remove), 1 (stop) or 4 (start); waits while the state is
  // pending (10 s without progress at most) and answers whether the last
  // state is the one requested. nouvelEtat receives the last state; a start
  // that did not end running leaves the service's exit status in
  // codeSortieSpecifique.
  static bool ChangerEtatServiceNT(const std::string& identService, uint32_t& nouvelEtat,
                                   uint32_t& codeSortieSpecifique);
  static bool ChangerDescriptionServiceNT(const std::string& identService, const std::string& description);
  static bool GetInfosServiceNT(const std::string& identifiantServiceNT, TypeInfosServiceNT& infos);
  static std::vector<TypeInfosServiceNT> ListerServicesNorvel(const std::string& critereTitre,
                                                              const std::string& fichierExe);
  static bool IlExisteUnServiceNorvel(const std::string& critereTitre, const std::string& fichierExe);
  static void DesinstallerServicesNorvel(const std::string& critereTitre, std::string& message);

  static std::string TexteEtat(uint32_t etat);
  static std::string TexteModeDemarrage(uint32_t mode);
};

// A service that cannot be described (refused executable path, identifier).
class EErreurService : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kc
