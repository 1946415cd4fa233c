/*
 * Builds the connection settings set kept in the settings file and gives access to it by name. The
 * set reaches the data client through TClientDonneesParametres, which looks up the module's client
 * at each request. Verifier then checks the current set and reports a failure.
 */
#include "modes/ParametresConnexionClientKC.h"

#include "app/parametres/PersistanceParametres.h"
#include "clientserver/orders/ConnexionClientServeur.h"

namespace kc {

// Null when there is no module or the module has no client yet; the answer is not cached, so a
// client made later is found.
Intf<IConnexionClientServeur> TClientDonneesParametres::GetConnexion() {
  TNvClientDonnees* client = FModule ? FModule->GetClient() : nullptr;
  return client ? Intf<IConnexionClientServeur>(static_cast<IConnexionClientServeur*>(client)) : nullptr;
}

TGestionParametresConnexionClientKC::TGestionParametresConnexionClientKC(
    uint8_t mode, Intf<IGestionClientLicences> /*licences*/, Intf<IGestionClientDonnees> donnees,
    Intf<IPersistanceParametresApplicatif> persistance, Intf<IGestionMessagesEvenementsReseau> messages,
    std::string texte)
    : TImplemente(true), FMessages(std::move(messages)), FMode(mode), FTexte(std::move(texte)) {
  // The controller is reached through the data server's address here: only
  // the data client takes the set's values.
  TClientsParametresReseau clients;
  if (donnees) clients.ClientDonnees = NouvelleInterface<IClientDonnees, TClientDonneesParametres>(donnees);
  // The set is initialised and read before ownership passes to FJeux; jeu is empty after the move,
  // so later access goes through FJeux.
  auto jeu = std::make_unique<TParametresReseauClientKcFichierXcfg>(std::move(persistance), clients);
  jeu->Initialiser();
  jeu->Lire();
  FJeux.DefinirJeuParametres(kNomJeuFichier, std::move(jeu));
  FJeux.SetNomJeuCourant(kNomJeuFichier);
  FJeux.SetNomJeuParDefaut(kNomJeuFichier);
}

bool TGestionParametresConnexionClientKC::Verifier() {
  TParametresReseauClientKc* courant = ParametresCourants();
  if (courant && courant->Verifier()) return true;
  if (FMessages) FMessages->AjouterMessage(GM_Deconnexion, "Paramètres de connexion erronés.", "Connexion impossible");
  return false;
}

TParametresReseauClientKc* TGestionParametresConnexionClientKC::ParametresCourants() {
  // Null when there is no current set or it is of another type, which Verifier treats as a failed
  // check.
  return dynamic_cast<TParametresReseauClientKc*>(FJeux.GetCourants());
}

TParametresReseauClientKc* TGestionParametresConnexionClientKC::ParametresParDefaut() {
  return dynamic_cast<TParametresReseauClientKc*>(FJeux.GetParDefaut());
}

}  // namespace kc
