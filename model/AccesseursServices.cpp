/*
 * Finds a business service from its interface identifier in the proxy list of a base, and defines
 * one typed accessor per catalogue entry. Each accessor goes through GetServiceDeBase to
 * ChercherServiceBase, then ChercherServiceXi, and the untyped result is queried once more for the
 * exact interface.
 */
#include "model/AccesseursServices.h"

#include <string>

#include "core/base/Exception.h"

#include "model/BaseXiKC.h"
#include "model/services/AbsenceEleve_idl.h"
#include "model/services/AnnulationCours_idl.h"
#include "model/services/Appel_idl.h"
#include "model/services/AutorisationProfesseur_idl.h"
#include "model/services/Calendrier_idl.h"
#include "model/services/Cours_idl.h"
#include "model/services/Cursus_idl.h"
#include "model/services/DemandeReservation_idl.h"
#include "model/services/DemiPension_idl.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/Documents_idl.h"
#include "model/services/Eleve_idl.h"
#include "model/services/Entreprise_idl.h"
#include "model/services/Etablissement_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/FichierExterne_idl.h"
#include "model/services/ImportExport_idl.h"
#include "model/services/JoursFeries_idl.h"
#include "model/services/Libelles_idl.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Maquettes_idl.h"
#include "model/services/Matiere_idl.h"
#include "model/services/Messagerie_idl.h"
#include "model/services/ModeleCours_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "model/services/MotifAbsence_idl.h"
#include "model/services/MotifAnnulation_idl.h"
#include "model/services/Oral_idl.h"
#include "model/services/Parametres_idl.h"
#include "model/services/Partition_idl.h"
#include "model/services/Periode_idl.h"
#include "model/services/PeriodeNotation_idl.h"
#include "model/services/Personnel_idl.h"
#include "model/services/Photo_idl.h"
#include "model/services/Ponderations_idl.h"
#include "model/services/Produits_idl.h"
#include "model/services/ProfilsMessagerie_idl.h"
#include "model/services/Programmes_idl.h"
#include "model/services/Publication_idl.h"
#include "model/services/Responsable_idl.h"
#include "model/services/Ressource_idl.h"
#include "model/services/ServeurDonnees_idl.h"
#include "model/services/ServiceNotation_idl.h"
#include "model/services/Site_idl.h"
#include "model/services/Stage_idl.h"
#include "model/services/StatutProfesseur_idl.h"
#include "model/services/Utilisateurs_idl.h"

namespace kc {

// Kept out of the header's templates so that the header need not include Exception.h. The name is
// appended to a std::string, so it must not be null.
void LeverServiceIndisponible(const char* nomInterface) {
  throw Exception(std::string("Service indisponible : ") + nomInterface);
}

// The conversion to TBaseXi needs the full class definition, which the header, with its forward
// declarations, does not have.
bool ChercherServiceBase(TBaseXiKC* ABaseXi, const TGUID& AIID, Intf<IInterface>& AService) {
  return ChercherServiceXi(ABaseXi, AIID, AService);
}

bool ChercherServiceXi(TBaseXi* ABaseXi, const TGUID& AIID, Intf<IInterface>& AService) {
  // Cleared first, so that an early return does not leave the caller holding a service from a
  // previous call.
  AService = nullptr;
  TListeProxiesServicesAbstraite* liste = ABaseXi ? ABaseXi->ListeProxies() : nullptr;
  if (!liste) return false;
  // The cast goes sideways, from the list to an interface it may implement beside its base class.
  // When it succeeds, that answer is final: a failure there does not fall back to the plain proxy.
  if (auto* chercheur = dynamic_cast<IChercheurServices*>(liste))
    return chercheur->ChercherService(AIID, AService) && AService;
  Intf<IInterface> proxy;
  if (!liste->ChercherProxy(AIID, proxy) || !proxy) return false;
  // The result is typed IInterface although it was queried for AIID, which is why
  // InterrogerService queries again.
  return proxy->QueryInterface(AIID, AService.put()) == S_OK && AService;
}

// For Eleve this defines GetServiceEleve, filling an Intf<IServiceEleve>. The template reads the
// interface's IID, so a new catalogue entry also needs its interface header included above.
#define KC_DEFINIR_ACCESSEUR_SERVICE(N)                                      \
  bool GetService##N(TBaseXiKC* ABaseXi, Intf<IService##N>& AService) { \
    return GetServiceDeBase(ABaseXi, AService);                            \
  }
KC_SERVICES_CATALOGUE(KC_DEFINIR_ACCESSEUR_SERVICE)
#undef KC_DEFINIR_ACCESSEUR_SERVICE

}  // namespace kc
