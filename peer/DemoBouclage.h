#pragma once
// The demo folder of the loopback data server: what the server's side needs
// to log in unattended at the peer, written into folders of the demo folder
// DIR through the classes that read them:
//   DIR/donnees                  the data folders ($KC_DOSSIERS_DONNEES)
//   DIR/reglages/machine         the machine settings ($KC_REGLAGES_MACHINE)
//   DIR/reglages/utilisateur     the user settings ($KC_REGLAGES_UTILISATEUR)
// In the planning's settings file ("ServiceWeb.xcfg" in the data folder of
// the planning's execution context): the connection settings (direct,
// 127.0.0.1, the peer's data port, the planning's GUID) and the stored
// service credentials ("PARAMETRESSERVICENT": the fixture's login and
// password, scrambled). The planning's web port (`PortTcpEcoute`) takes the
// HTTP port of this start, saved in the peer's users base.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "peer/DonneesBouclage.h"
#include "peer/FixtureBouclage.h"

namespace kc {

struct TDemoBouclage {
  static constexpr const char* kNomFichierReglages = "ServiceWeb.xcfg";

  std::string Dossier;  // absolute
  // The environment the server's side runs with (name, absolute path).
  std::vector<std::pair<std::string, std::string>> Environnement;
  std::string FichierReglages;
  uint16_t PortHttp = 0;
};

// A free TCP port of 127.0.0.1 (0 when none can be had).
uint16_t PortLibreBouclage();

// Prepares the demo folder for this start: sets the environment of this
// process, writes the settings and the planning's web port (portHttp; 0: a
// free one). Raises when something cannot be written.
TDemoBouclage PreparerDemoBouclage(TDonneesBouclage& donnees, const TFixtureBouclage& fixture, uint16_t portDonnees,
                                   uint16_t portHttp);

// The lines the program prints after "PORT n": "PLANNING {GUID}", "LOGIN
// name", "HTTP n", then "ENV NAME=PATH" for each variable.
std::vector<std::string> LignesDemoBouclage(const TDemoBouclage& demo, const TFixtureBouclage& fixture);

}  // namespace kc
