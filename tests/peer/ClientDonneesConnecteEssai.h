#pragma once
// A data client connected over TCP to a loopback data server of the test
// process, with the interlocutor manager registered (the server's
// interlocutor under kinds 1 and 8). Every wait has a deadline.

#include <arpa/inet.h>

#include <memory>
#include <string>

#include "clientserver/orders/ConnexionClientServeur.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/Interlocuteurs.h"
#include "core/object/DictionnaireExtensions.h"
#include "peer/ServeurDonneesBouclage.h"
#include "tests/commun/Boucle.h"

namespace kc::essai {

struct TClientDonneesConnecte {
  // False when the server cannot listen or the link does not come up.
  bool Demarrer() {
    serveur.SetEnregistrer(true);
    serveur.SetEcoute(htonl(INADDR_LOOPBACK), 0);
    if (!serveur.Activer(true)) return false;
    interlocuteurs = NouvelleInterface<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       Intf<IInterface>(interlocuteurs.get()));
    client = std::make_unique<TNvClientDonnees>();
    client->SetGenreProduit(PNV_KC);
    client->SetVersionApplication({10, 0, 3, 2});
    client->ClientTcp()->SetAttenteApresArretImminent(0);
    CreerInterlocuteurServeur(1, {Intf<ICommuniquantReseau>(static_cast<ICommuniquantReseau*>(client.get()))},
                              interlocuteur, 0);
    interlocuteurs->AjouterInterlocuteur({1, 8}, interlocuteur);
    client->ConnecterTcp("127.0.0.1", std::to_string(serveur.PortEcoute()));
    return TournerJusqua([&] { return !client->VersionServeur().Numeros.empty(); });
  }
  void Arreter() {
    if (interlocuteurs) interlocuteurs->ViderInterlocuteurs();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    interlocuteur = nullptr;
    client.reset();
  }

  TServeurDonneesBouclage serveur{3};
  Intf<IGestionnaireInterlocuteurs> interlocuteurs;
  std::unique_ptr<TNvClientDonnees> client;
  Intf<IInterlocuteur> interlocuteur;
};

}  // namespace kc::essai
