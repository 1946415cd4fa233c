#pragma once
// The events of a client-server connection, fired on its multicast manager
// (ICommuniquantReseau::GetGestionnaireInvocateurs). Each event is a type of
// its own, so that events with the same parameters (UDP and TCP activation,
// server connected and disconnected, ident given and link ready, request
// begun and ended) keep their own listeners.

#include <cstdint>
#include <string>

#include "clientserver/transport/AdressesIp.h"
#include "clientserver/transport/EnvoiHost.h"
#include "clientserver/transport/NotificationsBaseUtilisateurs.h"
#include "clientserver/transport/TypesReseau.h"
#include "core/base/DateTime.h"
#include "core/rpc/InvocateurMultiple.h"
#include "platform/Sockets.h"

namespace kc {

enum TypeGenreEvenementChangementActivation : uint8_t { ECA_Pre, ECA_Post };

// The channel was activated (true) or deactivated (false).
struct TEvenementChangementActivationUdp : TTypeEvenement<void(bool actif)> {};
struct TEvenementChangementActivationTcp : TTypeEvenement<void(bool actif)> {};
// Before an activation or a deactivation that is not forced (the answer is
// always yes).
struct TEvenementQueryActivation : TTypeEvenement<void(const TypeContexteActivation& contexte)> {};
struct TEvenementQueryDesactivation : TTypeEvenement<void(const TypeContexteDesactivation& contexte)> {};
// Around an activation (actifApres true) or a deactivation.
struct TEvenementChangementActivation
    : TTypeEvenement<void(TypeGenreEvenementChangementActivation genre, bool actifAvant, bool actifApres)> {};
// The TCP connection to the server is up (actif true) or down.
struct TEvenementConnexionServeur
    : TTypeEvenement<void(bool actif, int32_t identConnexion, int32_t identConnexionServeur)> {};
struct TEvenementDeconnexionServeur
    : TTypeEvenement<void(bool actif, int32_t identConnexion, int32_t identConnexionServeur)> {};
// The server announced that it drops this client.
struct TEvenementDeconnexionApplicatif
    : TTypeEvenement<void(int32_t identConnexion, TypeModeDeconnexionApplicatif cause, TDateTime date)> {};
// The server gave this connection its identifiers (local, direct, data
// server, at the controller), then the link is ready.
struct TEvenementIdentConnexionAttribue
    : TTypeEvenement<void(int32_t identLocal, int32_t identDirect, int32_t identServeurDonnees,
                          int32_t identControleur)> {};
struct TEvenementCommunicationTcpPrete
    : TTypeEvenement<void(int32_t identLocal, int32_t identDirect, int32_t identServeurDonnees,
                          int32_t identControleur)> {};
// The users-base table a change concerns.
enum TypeGenreTableBU : uint8_t {
  GT_ServeurDonnees,
  GT_ServeurSecondaire,
  GT_Utilisateur,
  GT_GroupeUtilisateurs,
  GT_AffectationUtilisateur,
};
// A record of the users base changed (through the notifier lists).
struct TEvenementChangementBaseUtilisateurs
    : TTypeEvenement<void(TypeGenreTableBU table, TypeGenreModifBU genre, uint32_t ident)> {};
// An update of this application could follow the server's version.
struct TEvenementMettreAJour
    : TTypeEvenement<void(const TEnvoiHost& host, TypeCompatibiliteApplications compatibilite,
                          bool& miseAJourReussie)> {};
// The server cannot be used with this version.
struct TEvenementVersionServeurIncompatible
    : TTypeEvenement<void(const TEnvoiHost& host, TypeModeDeconnexionApplicatif cause)> {};
// At the start of every synchronous send.
struct TEvenementDebugAvantEnvoiOrdreSynchrone : TTypeEvenement<void()> {};
// A socket error on the TCP channel.
struct TEvenementErreurSocketTCP
    : TTypeEvenement<void(platform::TEvenementErreurSocket evenement, int code, int32_t identConnexion,
                          const std::string& adresse, const std::string& poste)> {};
// A server announcement not otherwise handled.
struct TEvenementReceptionHostServeur
    : TTypeEvenement<void(TypeDefinitionProtocole protocole, const TEnvoiHostServeur& host,
                          int32_t identConnexion)> {};
// The server announced the start and the end of a request.
struct TEvenementAvantExecutionRequete : TTypeEvenement<void(int32_t identEmetteur)> {};
struct TEvenementApresExecutionRequete : TTypeEvenement<void(int32_t identEmetteur)> {};
// The UDP channel's list of present servers changed.
struct TEvenementChangementServeursPresents : TTypeEvenement<void()> {};
// The connection's status changed (a status above AutoriseConsult is a
// request still waiting for the server's answer).
struct TEvenementChangementStatut : TTypeEvenement<void(TypeStatutConnexion statut)> {};
// The table of the clients connected to the server changed.
struct TEvenementChangementsClientsConnectes : TTypeEvenement<void()> {};
// The TCP channel received a malformed exchange.
struct TEvenementMauvaisFormatEchangeDonnees
    : TTypeEvenement<void(const TAdresseSocket& adresse, const std::string& identMachine,
                          const std::string& raison)> {};

}  // namespace kc
