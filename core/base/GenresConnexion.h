#pragma once
// The kinds that a connection to the data server carries and that the
// services describing those connections name: kinds of process,
// disconnection causes, compatibility of applications, connection statuses
// and requested bases. The network layer (clientserver/transport/TypesReseau.h)
// builds on them; the data model's service records name them.

#include <cstdint>

#include <boost/describe/enum.hpp>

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

}  // namespace kc
