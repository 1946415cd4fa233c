#pragma once
// The parameters of the hosted installation, given to the program as one
// escaped-list text: "CIHB1;<action>;<GUID>;<listen address>;<listen port>;".

#include <string>
#include <string_view>

namespace kc {

enum TypeGenreActionInstallationHebergee { GAIH_Aucune, GAIH_Installation, GAIH_Desinstallation };

struct TypeConfigInstallationServiceNT {
  TypeGenreActionInstallationHebergee Action = GAIH_Installation;
  std::string GUID;  // the installed service configuration
};

struct TypeConfigAdministrationDistance {
  std::string AdresseEcoute = "localhost";
  std::string PortEcoute = "8081";
};

struct TypeParamInstallationHebergee {
  TypeConfigInstallationServiceNT ConfigInstallationServiceNT;
  TypeConfigAdministrationDistance ConfigAdministrationDistance;
};

// An empty text gives the defaults (installation, no GUID, localhost:8081).
// Raises "Paramètre incorrect" unless the text has exactly five fields, the
// first being "CIHB1" (and "Chaîne de caractères tronquée" for a text cut
// inside a field). An unknown action name gives GAIH_Aucune.
TypeParamInstallationHebergee DecoderParamInstallationHebergee(std::string_view texte);
std::string EncoderParamInstallationHebergee(const TypeParamInstallationHebergee& param);

}  // namespace kc
