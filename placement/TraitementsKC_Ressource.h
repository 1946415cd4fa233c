#pragma once
// The typed treatments of resources, their subjects and their links (placement/Traitements.h gives the shapes).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "placement/Traitements.h"
#include "model/services/Ressource_idl.h"

namespace kc {

namespace TraitementsKC_Ressource {
KC_TRAITEMENT(U, IServiceRessource, ModifierCouleurTableau)
KC_TRAITEMENT(DExceptions, IServiceRessource, ModifierNom)  // lets non-kc objects through
KC_TRAITEMENT(DExceptions, IServiceRessource, ModifierCode)  // lets non-kc objects through
KC_TRAITEMENT(D, IServiceRessource, ModifierMaxHeuresJour)
KC_TRAITEMENT(D, IServiceRessource, ModifierMaxHeuresHebdo)
KC_TRAITEMENT(D, IServiceRessource, ModifierEffectifSaisi)
KC_TRAITEMENT(D, IServiceRessource, ModifierECTSAttributionParModule)
KC_TRAITEMENT(D, IServiceRessource, ModifierECTSAvecRattrapage)
KC_TRAITEMENT(D, IServiceRessource, ModifierECTSNoteSeuilRattrapage)
KC_TRAITEMENT(D, IServiceRessource, ModifierEmail)
KC_TRAITEMENT(D, IServiceRessource, ModifierProprio)
KC_TRAITEMENT(D, IServiceRessource, ModifierIdentifiant)
KC_TRAITEMENT(D, IServiceRessource, ModifierLibelleLong)
// The numbers that could not be deleted, each once, ascending; every number
// given when the call itself failed (nothing is known to be deleted then).
std::vector<uint32_t> SupprimerTableauRessources(std::span<const uint32_t> ATableauRessources);
KC_TRAITEMENT(M, IServiceProfesseur, ModifierReceptionSMS)
KC_TRAITEMENT(M, IServiceProfesseur, ModifierReceptionEMAIL)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierCivilite)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierMotDePasse)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierPrenom)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierNomJF)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierDate)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierAdresse1)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierAdresse2)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierAdresse3)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierAdresse4)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierCodePostal)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierVille)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierProvince)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierPays)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierTelephonePortable)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierTelephonePortableIndicatif)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierTelephoneFixe)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierQuotiteService)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierIdentifiantConnexion)
KC_TRAITEMENT(T, IServiceProfesseur, AjouterDiplomePreferentielTableau)
KC_TRAITEMENT(D, IServiceProfesseur, ModifierIdentifiantCAS)
KC_TRAITEMENT(T, IServiceProfesseur, SupprimerDiplomePreferentielTableau)
KC_TRAITEMENT(D, IServiceSalle, ModifierNombreSalles)
// An empty array answers true without a call.
bool ModifierGroupeDeSalleDuTableau(std::span<const uint32_t> ATableauSalles, uint32_t ANumeroGroupe);
KC_TRAITEMENT(D, IServiceGroupe, AjouterComposante)
// Asked after the change to True: answers whether the change may stay. It
// gets the root, the class as an array of one number, an out flag and two
// flags both true.
using TypeConfirmationLiensSelonEleves =
    std::function<bool(TBaseXiKC* ABaseXi, std::span<const uint32_t> AClasses, bool& AReponse, bool, bool)>;
// False, nothing called, when the base does not manage classes by students.
// When the confirmation refuses, the class is set back (a second call) and
// the answer is false; a failed setting back is written to the journal.
bool ModifierLiensSelonEleves(uint32_t ANumeroRessource, bool ALiensSelonEleves,
                              const TypeConfirmationLiensSelonEleves& AConfirmation = {});
}  // namespace TraitementsKC_Ressource

namespace TraitementsKC_RelationRessourceMatiere {
// The subject without personal subject; the created relation becomes the
// current record of its table.
bool AjouterMatiere(uint32_t ANumeroRessource, uint32_t ANumeroMatiere, TypeGenreRessource AGenreRessource,
                    uint32_t& ANumeroRelationCreee);
KC_TRAITEMENT(D, IServiceRessource, EnleverMatiere)
KC_TRAITEMENT(T, IServiceRessource, ModifierMatierePersoDuTableau)
}  // namespace TraitementsKC_RelationRessourceMatiere

namespace TraitementsKC_LiensPartie {
// True when the created link exists in the link table.
bool AjouterLien(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2, uint32_t& ANumeroCree);
KC_TRAITEMENT(D, IServiceRessource, SupprimerLien)
}  // namespace TraitementsKC_LiensPartie

}  // namespace kc
