#pragma once
// The machine configuration tool's parameters and its launch: the record that
// says what the tool shows and does, its one-text form "CAW1" (the
// command-line parameter of the elevated instance), the administrator test,
// the elevated start through pkexec and the tool's application mode.
//
// The record comes from the command line of a process that may run with
// more rights than its caller: before it is used, the configuration folder
// must lie under the product's configuration root and a service to install
// must run this very program (VerifierParamConfigAdminWindows).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/Application.h"
#include "clientserver/transport/RequetesHttp.h"
#include "platform/Environnement.h"

namespace kc {

namespace platform {
class ICommandesSysteme;
}

// The pages of the tool (bits of Affichages).
enum TypeAffichageConfigAdminWindows : uint8_t { cawServeurHttp, cawProxyWinhttp, cawServices };
inline constexpr uint8_t kAffichagesConfigAdminWindowsTous = 0x07;

enum TypeGenreActionServiceWindows : uint8_t {
  GASW_Aucune,
  GASW_Creation,
  GASW_CreationDemarrage,
  GASW_Suppression,
  GASW_SuppressionServicesWindowsNorvel,
  GASW_Demarrage,
  GASW_Arret,
};

struct TypeParamGestionServiceWindows {
  TypeGenreActionServiceWindows Action = GASW_Aucune;
  std::string NomApplication;
  std::string Identifiant;  // the service's name
  std::string Titre;        // its display name
  std::string Description;
  std::string Executable;
  std::string LigneDeCommande;
  std::string Groupe;
  std::string CritereTitre;  // title filter of the bulk deletion
  std::vector<std::string> Dependances;
  bool operator==(const TypeParamGestionServiceWindows&) const = default;
};

struct TypeParamConfigAdminWindows {
  bool ModeSilencieux = false;
  uint8_t Affichages = 0;  // bits of TypeAffichageConfigAdminWindows
  std::string Titre;
  std::string DossierConfig;
  std::string UrlAReserver;
  std::string FiltreReservations;
  TypeInfoProxyHttp InfoProxyHttp;
  TypeParamGestionServiceWindows ServiceWindows;
  bool operator==(const TypeParamConfigAdminWindows& autre) const;
  // True when the record asks the tool to change the machine (a folder, a
  // reservation, a proxy or a service action).
  bool DemandeModification() const;
};

// The enumeration name of an action ("GASW_Creation"); an unknown name
// reads as GASW_Aucune.
std::string NomActionServiceWindows(TypeGenreActionServiceWindows action);
TypeGenreActionServiceWindows ActionServiceWindowsDepuisNom(std::string_view nom);

// "CAW1;" then 19 fields, each followed by ";", ";" and "\" escaped by "\";
// the dependencies written with the same rule inside the last field.
std::string EncoderParamConfigAdminWindows(const TypeParamConfigAdminWindows& param);
// Raises "Chaîne de caractères tronquée" for a text cut inside a field or on
// a lone "\", "Paramètre incorrect" unless there are exactly 20 fields, the
// first is "CAW1" and the pages fit in 0..7 (two hexadecimal digits), the
// proxy kind is a number and the action is one of the names.
TypeParamConfigAdminWindows DecoderParamConfigAdminWindows(std::string_view texte);

// The refusal of a record that the elevated tool must not act on: raises
// "Paramètre incorrect" when DossierConfig is not empty and does not lie
// under racineConfig once both are made absolute and normal (".." and
// symbolic links resolved as far as they exist), or when the service action
// installs a service whose executable is not `executable` (the same file).
void VerifierParamConfigAdminWindows(const TypeParamConfigAdminWindows& param, const std::string& racineConfig,
                                     const std::string& executable);
// The product's configuration root: the all-users data folder of the product
// (IDossierSpecial, root 0, product level).
std::string RacineConfigurationProduit();

// Root, or a member of the local channels' administration group.
using platform::EstAdministrateur;

// The elevated start: runs "pkexec <this executable> CONFIG_ADMIN_WINDOWS
// <CAW1 text>" (an argument vector, no shell) and waits for it. True when it
// ran and ended with status 0; false when pkexec is missing, the user refused
// or the tool failed (the caller then opens the tool in this process).
bool LancerConfigAdminWindowsEleve(const TypeParamConfigAdminWindows& param, platform::ICommandesSysteme& systeme,
                                   const std::string& executable);

// What the window of the tool would be given: the tool opens in this process
// when it is not elevated elsewhere. Returns false when nothing was shown.
struct IFenetreConfigAdminWindows : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{3C6E1F24-8B07-4D59-A2E3-7F14C05D9B68}");
  virtual bool Configurer(const TypeParamConfigAdminWindows& param) = 0;
};

// Opens the tool for a record: unless an administrator, elevated through
// pkexec; when that fails, in this process (the window registered as
// IFenetreConfigAdminWindows, none on a headless server); at the end, when
// the proxy page was shown or a proxy is given, the shared HTTP sessions take
// the record's proxy settings.
void LancerConfigAdminWindows(const TypeParamConfigAdminWindows& param, platform::ICommandesSysteme& systeme);

// The tool's mode ("CONFIG_ADMIN_WINDOWS"): decodes its text (empty: every
// page, the executable's name as title), refuses a record it must not act on
// and, unless an administrator, any change; then hands the record to the
// window. Without a window it says so and ends with exit code 2.
class TApplicationConfigAdminWindows : public TApplicationNorvelVcl {
 public:
  static constexpr int kCodeSortieSansFenetre = 2;
  static constexpr int kCodeSortieRefus = 1;
  TApplicationConfigAdminWindows(const Intf<IInformationApplication>& information, std::string texte);
  void LancerApplication() override;
  const TypeParamConfigAdminWindows& Param() const { return FParam; }

 private:
  std::string FTexte;
  TypeParamConfigAdminWindows FParam;
};

}  // namespace kc
