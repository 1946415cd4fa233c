/*
 * Prepares a folder from which the server's side can start and log in to the loopback peer
 * unattended. The environment variables come first, then the planning's web port and public
 * address in the users base, then the settings file with the connection and the credentials. The
 * result is a TDemoBouclage, which LignesDemoBouclage turns into the lines to print. A failed step
 * raises, leaving in place what was already written.
 */
#include "peer/DemoBouclage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/Dossiers.h"
#include "app/InformationApplication.h"
#include "app/parametres/ParametresReseau.h"
#include "app/parametres/PersistanceParametres.h"
#include "clientserver/session/ParametresConnexionServiceNT.h"
#include "core/text/Format.h"

namespace kc {

// Binds a temporary socket and asks the system which port it got. The socket is closed before
// returning, so that the HTTP server can bind the port itself.
uint16_t PortLibreBouclage() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return 0;
  // Zeroing leaves sin_port at 0, which asks the system to choose the port.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  uint16_t port = 0;
  // If either call fails, port stays 0, which callers must treat as "none".
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

TDemoBouclage PreparerDemoBouclage(TDonneesBouclage& donnees, const TFixtureBouclage& fixture, uint16_t portDonnees,
                                   uint16_t portHttp) {
  TDemoBouclage demo;
  // Made absolute because the paths below go into the environment, where a relative one would
  // depend on the reader's working directory.
  demo.Dossier = std::filesystem::absolute(donnees.Dossier()).lexically_normal().string();
  const std::filesystem::path dossier(demo.Dossier);
  demo.Environnement = {{"KC_DOSSIERS_DONNEES", (dossier / "donnees").string()},
                        {"KC_REGLAGES_MACHINE", (dossier / "reglages" / "machine").string()},
                        {"KC_REGLAGES_UTILISATEUR", (dossier / "reglages" / "utilisateur").string()}};
  // The folders and variables must be ready before the application objects below look for the
  // planning's folder. The final 1 makes setenv replace a value inherited from the shell.
  for (const auto& [nom, chemin] : demo.Environnement) {
    std::filesystem::create_directories(chemin);
    ::setenv(nom.c_str(), chemin.c_str(), 1);
  }

  // The planning's web port of this start.
  demo.PortHttp = portHttp ? portHttp : PortLibreBouclage();
  if (!demo.PortHttp) throw Exception("Aucun port libre pour le serveur HTTP");
  TXiServeurSecondaire* plannings = donnees.BaseUtilisateurs().XiServeurSecondaire();
  TypeServeurSecondaire planning;
  // The whole article is read, changed and written back, so the fields not touched here keep their
  // values.
  if (!plannings->LireArticle(fixture.NumeroPlanning, planning)) throw Exception("Planning de la fixture absent");
  planning.ParametresPublication.PortTcpEcoute = std::to_string(demo.PortHttp);
  // Its documents name the service's address: the one this machine serves.
  {
    const TypeParametresPublication& p = planning.ParametresPublication;
    planning.ParametresPublication.AdressePublique =
        "http://" + (p.AdresseIPEcoute.empty() ? std::string("127.0.0.1") : p.AdresseIPEcoute) + ":" +
        p.PortTcpEcoute + "/" + (p.Racine.empty() ? std::string() : p.Racine + "/");
  }
  plannings->Modifier(fixture.NumeroPlanning, planning);
  // Raises if the save fails, so no settings file is written for a port the base did not keep.
  donnees.EnregistrerBaseUtilisateurs();

  // The planning's settings file, where the server's side of that planning
  // reads them.
  Intf<IInformationApplication> information = CreerInformationApplication();
  Intf<IContexteExecution> contexte = CreerContexteExecution(fixture.GuidPlanning);
  auto dossiers = NouvelleInterface<IDossierSpecial, TDossierSpecial>(information, contexte.get());
  std::string dossierPlanning;
  dossiers->DossierDuContexte(contexte.get(), dossierPlanning);
  std::filesystem::create_directories(dossierPlanning);
  demo.FichierReglages = (std::filesystem::path(dossierPlanning) / TDemoBouclage::kNomFichierReglages).string();
  // The plain pointer is kept for Enregistrer and DerniereErreur at the end; persistance on the
  // next lines holds the reference that keeps the object alive.
  auto* fichierReglages =
      Nouveau<TPersistanceParametresApplicatif>(demo.FichierReglages, Intf<IRecuperateurConfiguration>());
  Intf<IPersistanceParametresApplicatif> persistance(static_cast<IPersistanceParametresApplicatif*>(fichierReglages));

  // Built on the same persistance as the credentials below, so both sets of settings end up in one
  // file.
  TParametresReseauClientKcFichierXcfg connexion(persistance, {});
  TParametresConnexionClient& c = connexion.GetParametresConnexionAuServeur();
  c.SetRechercheUdpActivee(false);
  c.SetAdresseIpServeur("127.0.0.1");
  // This is the peer's data port, not the HTTP port chosen above: the two belong to different
  // servers.
  c.SetPortTcpServeur(std::to_string(portDonnees));
  c.SetConnexionTcpAutomatique(true);
  connexion.SetModeConnexion(MC_Direct);
  connexion.SetGuidServeurDonnees(fixture.GuidPlanning);
  // The setters above only prepare the values; the connection settings are written out here,
  // before the credentials are added.
  connexion.Ecrire();

  Intf<IParametresConnexionServiceNTClient> identifiants =
      NouvelleInterface<IParametresConnexionServiceNTClient, TParametresConnexionServiceNTClient>(
          persistance, uint8_t{0}, std::vector<TGestionnaireInvocateursMultiples*>{}, Intf<IGestionnaireLoginClient>());
  identifiants->SetLogin(LoginBouclage(fixture.Login));
  identifiants->SetMotDePasse(MotDePasseBouclage(fixture.MotDePasse));
  // Each setter saved the file, answering nothing of a failure: the last
  // save tells whether the server's side will find these settings.
  if (!fichierReglages->Enregistrer())
    throw Exception(Format("Réglages %s non écrits : %s", {demo.FichierReglages, fichierReglages->DerniereErreur()}));
  return demo;
}

// The order is fixed: PLANNING, LOGIN, HTTP, then the variables in the order they were set, six
// lines for the three variables prepared above. The password is not among them.
std::vector<std::string> LignesDemoBouclage(const TDemoBouclage& demo, const TFixtureBouclage& fixture) {
  std::vector<std::string> lignes = {"PLANNING " + fixture.GuidPlanning, "LOGIN " + fixture.Login,
                                     "HTTP " + std::to_string(demo.PortHttp)};
  for (const auto& [nom, chemin] : demo.Environnement) lignes.push_back("ENV " + nom + "=" + chemin);
  return lignes;
}

}  // namespace kc
