#pragma once
// The typed treatments of courses (placement/Traitements.h gives the shapes).
// Each calls one operation of IServiceCours and never lets an exception out:
// it answers false, 0, the course it was given or an empty array instead.

#include <cstdint>
#include <span>
#include <string>

#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/services/Cours_idl.h"
#include "placement/Traitements.h"

namespace kc {

namespace TraitementsKC_Cours {

// A resource of a course to create and the weeks it attends.
struct TypeRessourceEtDomaine {
  uint32_t NumeroRessource = 0;
  TypeDomaine Domaine;
};

// Creates a mobile course: no placed weeks, ADomainePotentiel as the weeks it
// may take, ANombreSemaine of them to place. The new course becomes the
// current record of the course table; true when that succeeded. ANumeroCree
// receives the new course's number (0 when anything failed).
bool CreerCoursMobile(uint32_t ANumeroMatiere, int32_t ADuree, std::span<const TypeRessourceEtDomaine> ARessources,
                      bool AEstVariable, const TypeDomaine& ADomainePotentiel, int32_t ANombreSemaine,
                      bool AEstCumulable, uint32_t& ANumeroCree);
// Creates a course fixed on ADomaine (its placed and potential weeks, their
// count as its number of weeks), neither mobile nor cumulable; as above.
bool CreerCoursFixe(uint32_t ANumeroMatiere, int32_t ADuree, std::span<const TypeRessourceEtDomaine> ARessources,
                    bool AEstVariable, const TypeDomaine& ADomaine, uint32_t& ANumeroCree);

// The changes of one course over the treatment weeks: the course that carries
// the change (the first course handed back, possibly one split off for those
// weeks), or the course given when the call raises or hands back none. When
// given, AEchec tells whether the service refused: the call raised or its
// array result is an error.
uint32_t ModifierTypologieCours(uint32_t ANumeroCours, uint32_t ANumeroTypologie,
                                const TypeDomaine& ADomaineTraitement, bool* AEchec = nullptr);
uint32_t ModifierMemoCours(uint32_t ANumeroCours, const std::string& AMemo, const TypeDomaine& ADomaineTraitement,
                           bool* AEchec = nullptr);
uint32_t ModifierDureeCours(uint32_t ANumeroCours, int32_t ADuree, bool AParLeHaut, bool AAutoriseSurIndisp,
                            const TypeDomaine& ADomaineTraitement, bool* AEchec = nullptr);
// One of the course's two weightings (AApresApport: the one after the
// contribution) over the treatment weeks; false when the call raises or its
// array result is an error.
bool ModifierPonderationCours(uint32_t ANumeroCours, uint32_t ANumeroPonderation, bool AApresApport,
                              const TypeDomaine& ADomaineTraitement);
// The curricula and modules the course serves: adds or removes one (curriculum,
// module) pair (module 0: none); false when the call raises.
bool AjouterCursusCours(uint32_t ANumeroCours, uint32_t ANumeroCursus, uint32_t ANumeroModule);
bool EnleverCursusCours(uint32_t ANumeroCours, uint32_t ANumeroCursus, uint32_t ANumeroModule);
// True unless the call raises.
bool ModifierMatiereCours(uint32_t ANumeroCours, uint32_t ANumeroMatiere, const TypeDomaine& ADomaineTraitement,
                          const TypeParametresDiagnostic& AParametresDiagnostic);

// Places the course (IServiceCours::ModifierPlace with no fixed weeks of its
// own hindering it): the course placed, 0 when the call raises (then
// ANumeroCoursHorsPlacement is 0 too).
uint32_t ModifierPlaceCours(uint32_t ANumeroCours, uint32_t& ANumeroCoursHorsPlacement, int32_t APlace,
                            TypeEtatCours AEtat, const TypeDomaine& ADomaine, bool AForcerSurBleu,
                            bool AForcerSurRouge, bool APlacementSurJourFerie, bool ALeVerrouillageEstActif,
                            const TypeDomaine& ADomaineTraitement, bool ASupprimerCoursHorsFraction);

// Deletes the courses over the treatment weeks, the rights not forced. An
// empty array: true, no call. Else true when the service answers no result
// or one that is no error. ANbEchecs receives the number of courses an array
// result lists as failed (0 without one, and when the call raises).
bool SupprimerTableauCours(std::span<const uint32_t> ATableauCours, const TypeDomaine& ADomaineTraitement,
                           bool ALeVerrouillageEstActif, bool AAvecHistorique, uint32_t ANumeroMotifAnnulation,
                           int32_t& ANbEchecs);

// The splitting and mobility of one course; true when the service answers
// no result or one that is no error.
bool ModifierProprietesPlacementCours(uint32_t ANumeroCours, bool AFractionnable, TypeMobiliteCours AMobilite);

// Changes the weeks of the courses. ATableauCoursDest and ANbCoursSupprimes
// are the service's (the array emptied and the count 0 first, and again when
// the call raises).
void ModifierDomainesTableauCours(std::span<const uint32_t> ATableauCours,
                                  const TypeParamModifExistenceCours& AParamModif, bool AAvecHistorique,
                                  uint32_t ANumeroMotifAnnulation, TCardinalDynArray& ATableauCoursDest,
                                  int32_t& ANbCoursSupprimes);

// Relates the resource to the course over the weeks (a protected resource
// refused) and makes the new relation the current record of its table; the
// new relation's number, 0 when anything failed.
uint32_t CreerRelationCoursEtAcceder(uint32_t ANumeroRessource, uint32_t ANumeroCours, const TypeDomaine& ADomaine);
// The weeks of a course relation.
KC_TRAITEMENT(D, IServiceCours, ModifierRelationCours)
// Whether the roll call of the course is compulsory.
inline constexpr auto ModifierAppelObligCours =
    &traitements::TFormeD<IServiceCours, &IServiceCours::ModifierAppelOblig>::Appeler;

}  // namespace TraitementsKC_Cours

}  // namespace kc
