#pragma once
// The enumerations that every network unit shares (processes, disconnection
// causes, compatibility, connection statuses, requested bases), the contexts
// of the activation and deactivation of a client-server connection, and the
// status text of a connection. TypeDefinitionProtocole lives with the port
// texts (core/base/Ports.h), TypeGenreClientMetier with the users-base tables
// (core/xi/TablesUtilisateurs.h).

#include <cstdint>
#include <string>

#include <boost/describe/enum.hpp>

#include "core/base/EnumSet.h"
#include "core/base/Ports.h"

namespace kc {

enum TypeGenreProcess : uint8_t {
  GP_Inconnu,
  GP_Controleur,
  GP_Serveur,
  GP_Client,
  GP_ServeurHttp,
  GP_Relais,
  GP_ServiceWeb,
};
BOOST_DESCRIBE_ENUM(TypeGenreProcess, GP_Inconnu, GP_Controleur, GP_Serveur, GP_Client, GP_ServeurHttp, GP_Relais,
                    GP_ServiceWeb)

using TypeEnsembleProtocoles = EnumSet<TypeDefinitionProtocole, UDP, TCP>;

// The cause of a disconnection; it travels as one byte. 3 and 15 are reserved
// and never produced here.
enum TypeModeDeconnexionApplicatif : uint8_t {
  MDA_Aucun = 0,
  MDA_Silencieux = 1,
  MDA_DeconnexionParAdministrateur = 2,
  MDA_Reserve3 = 3,
  MDA_ArretFonctionServeur = 4,
  MDA_ProduitsIncompatibles = 5,
  MDA_VersionsIncompatibles = 6,
  MDA_DistributionsIncompatibles = 7,
  MDA_AdresseIpInterdite = 8,
  MDA_AdresseIpInterditeACeTypeDeClient = 9,
  MDA_AdresseIpBlacklistee = 10,
  MDA_DeconnexionParAdministrateurAvantRedemarrage = 11,
  MDA_DeconnexionSurMiseEnVeille = 12,
  MDA_DeconnexionSurChangementSessionWindows = 13,
  MDA_TypeClientIncompatible = 14,
  MDA_Reserve15 = 15,
  MDA_ServeurNonConnecteAuControleur = 16,
};

enum TypeCompatibiliteApplications : uint8_t {
  CA_MiseAJourInutile,
  CA_MiseAJourPossible,
  CA_MiseAJourObligatoire,
  CA_VersionsCompatibles,
  CA_VersionsIncompatibles,
  CA_ApplicationsIncompatibles,
};

// Values up to AutoriseConsult are statuses the server grants; the others
// are requests.
enum TypeStatutConnexion : uint8_t {
  AutoriseModif,
  AutoriseModifRestreinte,
  AutoriseConsult,
  DemandeModif,
  DemandeModifRestreinte,
  DemandeConsult,
  NonAutorise,
  DemandeInvite,
  DemandeAdmin,
  DemandeAutomatique,
};

enum TypeGenreBaseDemandee : uint8_t {
  GBD_Nul,
  GBD_BasePubliee,
  GBD_BaseAnneePrecedente,
  GBD_BaseArchive,
  GBD_BaseSauvegarde,
};

struct TypeContexteActivation {
  TypeEnsembleProtocoles Protocoles;
  bool VerifierEmplacementBase = false;
  bool VerifierArchiveSauvegarde = false;

  void Init(TypeEnsembleProtocoles protocoles, bool verifierEmplacementBase, bool verifierArchiveSauvegarde) {
    Protocoles = protocoles;
    VerifierEmplacementBase = verifierEmplacementBase;
    VerifierArchiveSauvegarde = verifierArchiveSauvegarde;
  }
};

struct TypeContexteDesactivation {
  TypeEnsembleProtocoles Protocoles;
  TypeModeDeconnexionApplicatif Motif = MDA_Aucun;
  bool VerifierClients = false;

  void Init(TypeEnsembleProtocoles protocoles, TypeModeDeconnexionApplicatif motif, bool verifierClients) {
    Protocoles = protocoles;
    Motif = motif;
    VerifierClients = verifierClients;
  }
};

// "Connecté en modification", "Connecté en consultation" or "Connexion en cours".
std::string TexteStatutConnexion(TypeStatutConnexion statut);

}  // namespace kc
