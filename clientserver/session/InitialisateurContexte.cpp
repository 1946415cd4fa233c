/*
 * Builds a planning's settings file in two steps that share one persistence object: the network
 * parameters are copied in first, then the credentials if the caller wants them. Both steps depend
 * on the path from FichierPlanning, which also creates the folder, so it exists before anything is
 * written.
 */
#include "clientserver/session/InitialisateurContexte.h"

#include <filesystem>

#include "app/InformationApplication.h"
#include "app/parametres/PersistanceParametres.h"
#include "clientserver/session/ParametresConnexionServiceNT.h"
#include "platform/Chemins.h"

namespace kc {

TInitialisateurContexteClients::TInitialisateurContexteClients(uint8_t genre, Intf<IDossierSpecial> dossiers,
                                                               TMultiParametresReseau* parametres,
                                                               Intf<IInformationsMachineAEtats> informations)
    : TImplemente(true),
      FGenre(genre),
      FDossiers(std::move(dossiers)),
      FParametres(parametres),
      FInformations(std::move(informations)) {}

std::string TInitialisateurContexteClients::FichierPlanning(const std::string& planning) {
  Intf<IContexteExecution> contexte = NouvelleInterface<IContexteExecution, TContexteExecution>(uint8_t{1}, planning);
  std::string dossier;
  FDossiers->DossierDuContexte(contexte.get(), dossier);
  dossier = platform::CheminLinux(dossier);
  std::filesystem::create_directories(dossier);
  std::filesystem::path executable(platform::CheminExecutable());
  // The stem drops the folder and last extension: "/opt/serveur.bin" gives "serveur.xcfg". Without
  // an executable path, the fixed name takes its place.
  const std::string nom = executable.empty() ? std::string("ServiceWeb") : executable.stem().string();
  return (std::filesystem::path(dossier) / (nom + ".xcfg")).string();
}

void TInitialisateurContexteClients::InitialiserContexte(const std::string& planning, bool copierIdentifiants) {
  Intf<IPersistanceParametresApplicatif> persistance =
      NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
          FichierPlanning(planning), Intf<IRecuperateurConfiguration>());
  // Null when there are no parameters or the set is of another type; the copy is then skipped, but
  // the credentials step still runs.
  auto* source = dynamic_cast<TParametresReseauClientKc*>(
      FParametres ? FParametres->GetJeuParametres(kJeuParametresFichierXcfg) : nullptr);
  if (source)
    TParametresReseauClientKcFichierXcfg::CreateCopie(*source, source->GetGuidServeurDonnees(), persistance, {})
        ->Ecrire();
  if (!copierIdentifiants || !FInformations) return;
  // Built on the same persistence object as the copy above, so the credentials go to the same
  // planning file.
  Intf<IParametresConnexionServiceNTClient> identifiants =
      NouvelleInterface<IParametresConnexionServiceNTClient, TParametresConnexionServiceNTClient>(
          persistance, uint8_t{0}, std::vector<TGestionnaireInvocateursMultiples*>{}, Intf<IGestionnaireLoginClient>());
  // Any kind other than 1 or 2 stores no credentials.
  if (FGenre == 1) {
    identifiants->SetLogin(FInformations->GetLoginEtendu());
    identifiants->SetMotDePasse(FInformations->GetMotDePasseEtendu());
  } else if (FGenre == 2) {
    identifiants->SetLogin(FInformations->GetLogin());
    identifiants->SetMotDePasse(FInformations->GetMotDePasse());
  }
}

}  // namespace kc
