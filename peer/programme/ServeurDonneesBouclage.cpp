// ServeurDonneesBouclage: the loopback data server as a program, for tests.
//
//   ServeurDonneesBouclage [--adresse A] [--port N] [--ident-serveur S] [--duree-max SECONDES]
//
// Listens on A (127.0.0.1 by default; an address that is not a loopback
// address is refused, exit code 1) and port N (49300 by default, 0 for a free
// port); the first line on standard output is "PORT <n>". One line per
// connection, order and reply goes to standard error. SIGTERM or SIGINT
// closes the connections and ends with exit code 0, as does the end of the
// maximum duration (600 s by default). A wrong command line: exit code 2.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/transport/AdressesIp.h"
#include "clientserver/transport/TypesReseau.h"
#include "core/base/Ports.h"
#include "core/InitialisationCore.h"
#include "core/object/ClasseFinalisable.h"
#include "model/InitialisationModel.h"
#include "peer/OrdreEchoBouclage.h"
#include "peer/ServeurDonneesBouclage.h"
#include "placement/InitialisationPlacement.h"
#include "platform/BouclePrincipale.h"

namespace {

constexpr const char* kNom = "ServeurDonneesBouclage";

int Usage(const std::string& message) {
  std::fprintf(stderr, "%s : %s\n", kNom, message.c_str());
  std::fprintf(stderr,
               "usage : %s [--adresse A] [--port N] [--ident-serveur S] [--duree-max SECONDES]\n", kNom);
  return 2;
}

// A whole decimal number within [min, max].
bool Nombre(const std::string& texte, int64_t min, int64_t max, int64_t& valeur) {
  return kc::EntierDecimal(texte, valeur) && valeur >= min && valeur <= max;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kc;
  std::string adresse = "127.0.0.1";
  int64_t port = TServeurDonneesBouclage::kPortParDefaut;
  int64_t identServeur = 1;
  int64_t dureeMax = 600;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) return Usage("valeur manquante après " + option);
    const std::string& valeur = args[++i];
    if (option == "--adresse") {
      adresse = valeur;
    } else if (option == "--port") {
      if (!Nombre(valeur, 0, 65535, port)) return Usage("port invalide : " + valeur);
    } else if (option == "--ident-serveur") {
      if (!Nombre(valeur, 1, INT32_MAX, identServeur)) return Usage("identifiant de serveur invalide : " + valeur);
    } else if (option == "--duree-max") {
      if (!Nombre(valeur, 1, 86400 * 365, dureeMax)) return Usage("durée maximale invalide : " + valeur);
    } else {
      return Usage("option inconnue : " + option);
    }
  }
  // Loopback only: this server is for tests, never for a network.
  const std::optional<TIPAddress> ip = TIPAddress::Parse(adresse);
  if (!ip || !ip->IsLoopback()) {
    std::fprintf(stderr, "%s : adresse refusée (seules les adresses de bouclage 127.x.x.x sont admises) : %s\n", kNom,
                 adresse.c_str());
    return 1;
  }
  // A client gone while its bytes leave, or a closed standard output, must
  // not end the process.
  std::signal(SIGPIPE, SIG_IGN);

  InitialiserUnitesCore();
  InitialiserUnitesModel();
  InitialiserUnitesClientServeur();
  InitialiserUnitesPlacement();
  InitialiserUnitesBouclage();

  int code = 0;
  auto& boucle = platform::TBouclePrincipale::Instance();
  boucle.ArreterSurSignaux(true);
  {
    TServeurDonneesBouclage serveur(static_cast<uint32_t>(identServeur));
    serveur.Journal = [](const std::string& ligne) {
      std::fprintf(stderr, "%s\n", ligne.c_str());
      std::fflush(stderr);
    };
    serveur.SetEcoute(static_cast<uint32_t>(ip->GetAddressBytes()), static_cast<uint16_t>(port));
    if (!serveur.Activer(true)) {
      std::fprintf(stderr, "%s : impossible d'écouter sur %s:%lld : %s\n", kNom, ip->ToString().c_str(),
                   static_cast<long long>(port), serveur.ErreurActivation().c_str());
      code = 1;
    } else {
      std::printf("PORT %u\n", static_cast<unsigned>(serveur.PortEcoute()));
      std::fflush(stdout);
      std::fprintf(stderr, "écoute sur %s:%u, serveur de données #%lld\n", ip->ToString().c_str(),
                   static_cast<unsigned>(serveur.PortEcoute()), static_cast<long long>(identServeur));
      const uint64_t fin = boucle.AjouterMinuterie(
          std::chrono::seconds(dureeMax),
          [&boucle] {
            std::fprintf(stderr, "durée maximale atteinte\n");
            boucle.DemanderFin();
          },
          false);
      while (!boucle.Termine()) boucle.TraiterMessage();
      boucle.SupprimerMinuterie(fin);
      serveur.Desactiver(MDA_Aucun, true);
      std::fprintf(stderr, "arrêt\n");
    }
  }
  boucle.ArreterSurSignaux(false);
  TClasseFinalisable::FinaliserTout();
  return code;
}
