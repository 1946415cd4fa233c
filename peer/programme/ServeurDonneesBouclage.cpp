// ServeurDonneesBouclage: the loopback data server as a program, for tests.
//
//   ServeurDonneesBouclage [--adresse A] [--port N] [--ident-serveur S] [--duree-max SECONDES]
//                          [--demo DOSSIER [--port-http N] [--notification avant-reponse|apres-reponse|aucune]]
//                          [--liste-noire-evenement NOM:MALUS[:BONUS]]... [--liste-noire-limite POINTS]
//                          [--liste-noire-privilege DEBUT-FIN]...
//
// Listens on A (127.0.0.1 by default; an address that is not a loopback
// address is refused, exit code 1) and port N (49300 by default, 0 for a free
// port); the first line on standard output is "PORT <n>". One line per
// connection, order and reply goes to standard error. SIGTERM or SIGINT
// closes the connections and ends with exit code 0, as does the end of the
// maximum duration (600 s by default). A wrong command line: exit code 2.
//
// With --demo, the server serves the folder: its fixture is built there
// once (S the data-server ident) and reused, the planning's web port and the
// server's side settings are written at each start (peer/DemoBouclage.h),
// and after "PORT <n>" come "PLANNING {GUID}", "LOGIN name", "HTTP n" and
// "ENV NAME=PATH" for KC_DOSSIERS_DONNEES, KC_REGLAGES_MACHINE and
// KC_REGLAGES_UTILISATEUR. The data port is a free one unless --port is
// given, the web port too unless --port-http is; no maximum duration unless
// --duree-max is given. A folder that cannot be served: exit code 1, the
// file and the cause on standard error (the folder, its base file, its users
// base or the planning's settings file that cannot be written). The
// demo folder's base is served as its data server would: the clients' calls
// to its services change it, its committed changes are appended to its file
// and broadcast to every logged client before the call is answered
// (--notification: 300 ms after the reply, or never, for the tests of that
// order); a change whose append fails is undone, the caller gets the error
// and standard error the file and the cause.
// Each call runs for the user logged on the calling connection, whose rights
// the services check; a connection where nobody is logged calls nothing.
//
// With any --liste-noire-* option the server keeps a blacklisting of the
// peers' addresses: each event named (a malformed frame is "EchangeDonnées",
// the login's steps "Identification" and "Authentification") adds its malus
// to the address on a failure and takes its bonus off on a success; an
// address whose points reach the limit (100 by default) is blacklisted and its
// new connections are closed at once ("connexion de A:P refusée : adresse en
// liste noire" on standard error). Addresses of a privileged range (both ends
// included) are never penalised.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "clientserver/transport/AdressesIp.h"
#include "clientserver/transport/TypesReseau.h"
#include "core/base/Ports.h"
#include "core/InitialisationCore.h"
#include "core/object/ClasseFinalisable.h"
#include "model/InitialisationModel.h"
#include "netbase/Commandes.h"
#include "peer/DemoBouclage.h"
#include "peer/DonneesBouclage.h"
#include "peer/FixtureBouclage.h"
#include "peer/OrdreEchoBouclage.h"
#include "peer/ServeurDonneesBouclage.h"
#include "placement/InitialisationPlacement.h"
#include "platform/BouclePrincipale.h"

namespace {

constexpr const char* kNom = "ServeurDonneesBouclage";

int Usage(const std::string& message) {
  std::fprintf(stderr, "%s : %s\n", kNom, message.c_str());
  std::fprintf(stderr,
               "usage : %s [--adresse A] [--port N] [--ident-serveur S] [--duree-max SECONDES] "
               "[--demo DOSSIER [--port-http N] [--notification avant-reponse|apres-reponse|aucune]] "
               "[--liste-noire-evenement NOM:MALUS[:BONUS]]... [--liste-noire-limite POINTS] "
               "[--liste-noire-privilege DEBUT-FIN]...\n",
               kNom);
  return 2;
}

// "NOM:MALUS[:BONUS]", the numbers whole and not negative.
bool EvenementListeNoire(const std::string& texte, std::string& nom, uint32_t& malus, uint32_t& bonus) {
  const size_t p1 = texte.find(':');
  if (p1 == std::string::npos || p1 == 0) return false;
  const size_t p2 = texte.find(':', p1 + 1);
  int64_t m = 0, b = 0;
  if (!kc::EntierDecimal(texte.substr(p1 + 1, p2 == std::string::npos ? std::string::npos : p2 - p1 - 1), m) ||
      m < 0 || m > UINT32_MAX)
    return false;
  if (p2 != std::string::npos && (!kc::EntierDecimal(texte.substr(p2 + 1), b) || b < 0 || b > UINT32_MAX))
    return false;
  nom = texte.substr(0, p1);
  malus = static_cast<uint32_t>(m);
  bonus = static_cast<uint32_t>(b);
  return true;
}

// A whole decimal number within [min, max].
bool Nombre(const std::string& texte, int64_t min, int64_t max, int64_t& valeur) {
  return kc::EntierDecimal(texte, valeur) && valeur >= min && valeur <= max;
}

// The demo folder served: its fixture read or built; 0, else 1 with the
// reason on standard error.
int OuvrirDemo(kc::TServeurDonneesBouclage& serveur, const std::string& dossier, uint32_t identServeur,
               std::unique_ptr<kc::TDonneesBouclage>& donnees, kc::TFixtureBouclage& fixture) {
  try {
    std::filesystem::create_directories(dossier);
    donnees = std::make_unique<kc::TDonneesBouclage>(serveur, dossier);
    if (!kc::PreparerFixtureBouclage(*donnees, identServeur, fixture))
      throw kc::Exception("fichier \"" + std::string(kc::TFixtureBouclage::kNomMotDePasse) + "\" absent ou vide");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s : dossier de démonstration %s : %s\n", kNom, dossier.c_str(), e.what());
    donnees.reset();
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kc;
  std::string adresse = "127.0.0.1";
  int64_t port = TServeurDonneesBouclage::kPortParDefaut;
  int64_t identServeur = 1;
  std::optional<int64_t> dureeMax;
  std::optional<int64_t> portDonnees;
  std::string demo;
  int64_t portHttp = 0;
  auto diffusion = kc::TDonneesBouclage::TDiffusion::AvantReponse;
  // The blacklisting's settings, applied once the units are initialised.
  struct TEvenementListeNoire {
    std::string Nom;
    uint32_t Malus, Bonus;
  };
  std::vector<TEvenementListeNoire> evenementsListeNoire;
  std::vector<std::pair<std::string, std::string>> privilegesListeNoire;
  std::optional<uint32_t> limiteListeNoire;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) return Usage("valeur manquante après " + option);
    const std::string& valeur = args[++i];
    if (option == "--adresse") {
      adresse = valeur;
    } else if (option == "--port") {
      if (!Nombre(valeur, 0, 65535, port)) return Usage("port invalide : " + valeur);
      portDonnees = port;
    } else if (option == "--demo") {
      if (valeur.empty()) return Usage("dossier de démonstration vide");
      demo = valeur;
    } else if (option == "--port-http") {
      if (!Nombre(valeur, 1, 65535, portHttp)) return Usage("port HTTP invalide : " + valeur);
    } else if (option == "--ident-serveur") {
      if (!Nombre(valeur, 1, INT32_MAX, identServeur)) return Usage("identifiant de serveur invalide : " + valeur);
    } else if (option == "--notification") {
      if (valeur == "avant-reponse")
        diffusion = kc::TDonneesBouclage::TDiffusion::AvantReponse;
      else if (valeur == "apres-reponse")
        diffusion = kc::TDonneesBouclage::TDiffusion::ApresReponse;
      else if (valeur == "aucune")
        diffusion = kc::TDonneesBouclage::TDiffusion::Aucune;
      else
        return Usage("notification invalide : " + valeur);
    } else if (option == "--liste-noire-evenement") {
      std::string nom;
      uint32_t malus = 0, bonus = 0;
      if (!EvenementListeNoire(valeur, nom, malus, bonus)) return Usage("événement de liste noire invalide : " + valeur);
      evenementsListeNoire.push_back({nom, malus, bonus});
    } else if (option == "--liste-noire-limite") {
      int64_t limite = 0;
      if (!Nombre(valeur, 1, UINT32_MAX, limite)) return Usage("limite de liste noire invalide : " + valeur);
      limiteListeNoire = static_cast<uint32_t>(limite);
    } else if (option == "--liste-noire-privilege") {
      const size_t tiret = valeur.find('-');
      if (tiret == std::string::npos || !TIPAddress::Parse(valeur.substr(0, tiret)) ||
          !TIPAddress::Parse(valeur.substr(tiret + 1)))
        return Usage("plage privilégiée invalide : " + valeur);
      privilegesListeNoire.emplace_back(valeur.substr(0, tiret), valeur.substr(tiret + 1));
    } else if (option == "--duree-max") {
      int64_t d = 0;
      if (!Nombre(valeur, 1, 86400 * 365, d)) return Usage("durée maximale invalide : " + valeur);
      dureeMax = d;
    } else {
      return Usage("option inconnue : " + option);
    }
  }
  if (portHttp && demo.empty()) return Usage("--port-http ne va qu'avec --demo");
  if (!demo.empty() && !portDonnees) port = 0;
  if (!dureeMax && demo.empty()) dureeMax = 600;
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

  InitialiserUnitesProgrammeBouclage();
  // The base's invoker managers exchange with the clients: the base's
  // notifications reach them and theirs reach the base.
  kc::TBaseXi::SetFabriqueGestionnaireInvocateurs(&kc::CreerGestionnaireInvocateursMultiplesCS);

  std::unique_ptr<TClassBlackListageClientServeur> listeNoire;
  if (!evenementsListeNoire.empty() || !privilegesListeNoire.empty() || limiteListeNoire) {
    listeNoire = std::make_unique<TClassBlackListageClientServeur>();
    for (const TEvenementListeNoire& e : evenementsListeNoire)
      listeNoire->AjouterEvenement(e.Nom, false, true, e.Malus, e.Bonus);
    for (const auto& [debut, fin] : privilegesListeNoire) {
      try {
        listeNoire->AjouterPrivilege(debut, fin, TClassBlackListageClientServeur::kGenrePrivilegeExempte);
      } catch (const EConvertError&) {
        return Usage("plage privilégiée invalide : " + debut + "-" + fin);
      }
    }
    if (limiteListeNoire) listeNoire->FLimiteBlackListage[EntiteIP] = *limiteListeNoire;
  }

  int code = 0;
  auto& boucle = platform::TBouclePrincipale::Instance();
  boucle.ArreterSurSignaux(true);
  {
    TServeurDonneesBouclage serveur(static_cast<uint32_t>(identServeur));
    serveur.Journal = [](const std::string& ligne) {
      std::fprintf(stderr, "%s\n", ligne.c_str());
      std::fflush(stderr);
    };
    std::unique_ptr<TDonneesBouclage> donnees;
    TFixtureBouclage fixture;
    if (!demo.empty()) code = OuvrirDemo(serveur, demo, static_cast<uint32_t>(identServeur), donnees, fixture);
    serveur.SetEcoute(static_cast<uint32_t>(ip->GetAddressBytes()), static_cast<uint16_t>(port));
    serveur.SetBlackListage(listeNoire.get());
    if (code != 0) {
      // the folder's failure is reported
    } else if (!serveur.Activer(true)) {
      std::fprintf(stderr, "%s : impossible d'écouter sur %s:%lld : %s\n", kNom, ip->ToString().c_str(),
                   static_cast<long long>(port), serveur.ErreurActivation().c_str());
      code = 1;
    } else {
      std::vector<std::string> lignes = {"PORT " + std::to_string(serveur.PortEcoute())};
      if (donnees) {
        try {
          const TDemoBouclage d =
              PreparerDemoBouclage(*donnees, fixture, serveur.PortEcoute(), static_cast<uint16_t>(portHttp));
          for (const std::string& l : LignesDemoBouclage(d, fixture)) lignes.push_back(l);
          // From now on the peer is the data server of its base: the
          // clients' calls change it and their changes are broadcast.
          donnees->Diffusion = diffusion;
          // After the reply means well after it: the client must have read
          // the reply alone.
          donnees->DelaiApresReponse = std::chrono::milliseconds(300);
          donnees->DevenirServeurDeDonnees();
          // The process is the peer's alone: its users base and the caller
          // of each served call are the process's.
          donnees->InscrireDansLeProcessus();
        } catch (const std::exception& e) {
          std::fprintf(stderr, "%s : dossier de démonstration %s : %s\n", kNom, demo.c_str(), e.what());
          code = 1;
        }
      }
      if (code == 0) {
        for (const std::string& l : lignes) std::printf("%s\n", l.c_str());
        std::fflush(stdout);
        std::fprintf(stderr, "écoute sur %s:%u, serveur de données #%u\n", ip->ToString().c_str(),
                     static_cast<unsigned>(serveur.PortEcoute()), serveur.IdentServeurDonnees());
        uint64_t fin = 0;
        if (dureeMax)
          fin = boucle.AjouterMinuterie(
              std::chrono::seconds(*dureeMax),
              [&boucle] {
                std::fprintf(stderr, "durée maximale atteinte\n");
                boucle.DemanderFin();
              },
              false);
        while (!boucle.Termine()) boucle.TraiterMessage();
        if (fin) boucle.SupprimerMinuterie(fin);
      }
      serveur.Desactiver(MDA_Aucun, true);
      std::fprintf(stderr, "arrêt\n");
    }
    donnees.reset();
  }
  boucle.ArreterSurSignaux(false);
  TClasseFinalisable::FinaliserTout();
  return code;
}
