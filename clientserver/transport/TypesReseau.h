#pragma once
// What every network unit shares: the kinds of a connection (processes,
// disconnection causes, compatibility, connection statuses, requested bases:
// core/base/GenresConnexion.h, where the data model's service records reach
// them too), the contexts of the activation and deactivation of a
// client-server connection, and the status text of a connection.
// TypeDefinitionProtocole lives with the port texts (core/base/Ports.h),
// TypeGenreClientMetier with the users-base tables (core/xi/TablesUtilisateurs.h).

#include <cstdint>
#include <string>

#include "core/base/EnumSet.h"
#include "core/base/GenresConnexion.h"
#include "core/base/Ports.h"

namespace kc {

using TypeEnsembleProtocoles = EnumSet<TypeDefinitionProtocole, UDP, TCP>;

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
