#pragma once
// The update-client mode's decisions on its data link: the texts of the
// compatibility result and reason traced after the host check, and the
// launch of the update when this program can no longer connect to its data
// server (through IClientSvcMajSecondaire of the extension registry). The
// lines go to the trace "TracesMaJ" ("MisesAJour.traces", level 1). Main
// thread only.

#include <cstdint>
#include <string>

#include "core/base/GenresConnexion.h"
#include "core/settings/TypeVersion.h"

namespace kc {

inline constexpr const char* kNomTraceMaj = "TracesMaJ";
inline constexpr const char* kTraceLancementMaj = "Lancement de la mise à jour.";
inline constexpr const char* kTraceLancementMajReussi = "Lancement de la mise à jour réussi.";
inline constexpr const char* kTraceEchecLancementMaj = "Échec du lancement de la mise à jour.";
inline constexpr const char* kTraceExceptionLancementMaj = "Exception \"%s\" lors du lancement de la mise à jour.";
inline constexpr const char* kTraceResultatCompatibilite = "Résultat du test de compatibilité : %s %s";

// "Mise à jour inutile" ... "Applications incompatibles", "???" otherwise.
std::string TexteResultatCompatibilite(TypeCompatibiliteApplications resultat);
// The reason, only for the results 2, 4 and 5 (empty otherwise):
// "(Produits incompatibles)" for 0 and 5, "(Versions incompatibles)" for 6,
// "(Distributions incompatibles)" for 7, else "(<n>)".
std::string TexteRaisonCompatibilite(TypeCompatibiliteApplications resultat, uint8_t raison);

class TLancementMajClientPourMaj {
 public:
  // The data server announced a version this program must take: launches
  // the update (silent) unless one is in progress or the result is not
  // CA_MiseAJourObligatoire; true when the application is terminating for
  // the installation. A failure is traced and raised again.
  bool SurMettreAJour(const TypeVersion& version, TypeCompatibiliteApplications resultat);
  bool LancementEnCours() const { return FLancementMajEnCours; }

 private:
  bool FLancementMajEnCours = false;
};

}  // namespace kc
