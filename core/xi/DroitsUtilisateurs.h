#pragma once
// The rights of a users group as the users base stores them: a set of 256
// elements (32 bytes, element k at bit k mod 8 of byte k div 8), the byte
// array of the first kind of business client in TypeGroupeUtilisateurs.Droits.
// The four constant sets tie each kind of group to its rights: the
// administration mask, the consultation mask and the default sets of the
// modifying and of the consulting kinds.
//
// The catalogue maps the 81 decoded rights (TypeDroitsUtilisateur, position
// i) onto the elements of the set; EncoderDroits and DecoderDroits convert
// between both, DecoderDroits upgrading a set stored before the format
// marker (element 54) existed. Elements 0, 29, 76 to 99, 104 to 149, 150 and
// 155 to 255 carry no right.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/xi/TablesUtilisateurs.h"

namespace kc {

using TypeEnsembleDroits = EnumSet<uint8_t, 0, 255>;

// The administration mask: 1 to 74, 150 to 154.
const TypeEnsembleDroits& MasqueDroitsAdministration();
// The consultation mask: 50 to 74, 100 to 103.
const TypeEnsembleDroits& MasqueDroitsConsultation();
// The default set of GA_Modif: 1 to 33, 38 to 40, 42 to 65, 67 to 71, 73,
// 150 to 153.
const TypeEnsembleDroits& DroitsParDefautModification();
// The default set of GA_ModifRestreinte and GA_Consult: 50 to 55, 62 to 65,
// 67 to 71, 100 to 103.
const TypeEnsembleDroits& DroitsParDefautConsultation();

// GA_Admin: the administration mask; GA_Modif: its default set; any other
// kind: the default set of the consulting kinds.
TypeEnsembleDroits DroitsParDefaut(TypeGenreAutorisation autorisation);

// The 32 bytes of a set, as a group's byte array stores them.
std::vector<uint8_t> OctetsDroits(const TypeEnsembleDroits& droits);
// The set of a stored byte array: its first 32 bytes, padded with zeros when
// it is shorter (an empty or missing entry gives the empty set); never read
// past its end.
TypeEnsembleDroits EnsembleDroitsDepuisOctets(const std::vector<uint8_t>& octets);

// The positions of the decoded rights, in catalogue order.
enum TypePositionDroit : uint8_t {
  DU_ActivationUsageExclusif,
  DU_CreationSuppressionCours,
  DU_ReservationDeSalles,
  DU_RechercheDeSalles,
  DU_AccesSallesDesCoursProteges,
  DU_ConsultationProfs,
  DU_ConsultationOccProfs,
  DU_ConsultationCours,
  DU_ServicesMatieres,
  DU_ServicesEnseignants,
  DU_ServicesDiplomes,
  DU_ServicesSalles,
  DU_CreerMatiere,
  DU_SupprimerMatiere,
  DU_ModifierMatiere,
  DU_CreerProf,
  DU_SupprimerProf,
  DU_ModifierProf,
  DU_CreerDiplome,
  DU_SupprimerDiplome,
  DU_ModifierDiplome,
  DU_CreerTD,
  DU_SupprimerTD,
  DU_ModifierTD,
  DU_CreerEleve,
  DU_SupprimerEleve,
  DU_ModifierEleve,
  DU_CreerSalle,
  DU_SupprimerSalle,
  DU_ModifierSalle,
  DU_CreerCours,
  DU_SupprimerCours,
  DU_ModifierCours,
  DU_PlacementAutomatique,
  DU_RepartirSalles,
  DU_ActivationServiceWeb,
  DU_VisualisationReservationSalle,
  DU_ActivationEnvoiMails,
  DU_CreerCursus,
  DU_SupprimerCursus,
  DU_ModifierCursus,
  DU_ActivationImpressions,
  DU_ActivationGenerationPDF,
  DU_ActivationExportICal,
  DU_ActivationLettresEtSMSTypes,
  DU_ActivationEmissionSMS,
  DU_ActiverGenerationPagesHTML1,
  DU_ActiverCopierBase,
  DU_CreerCalendriers,
  DU_ModifierCalendriers,
  DU_SupprimerCalendriers,
  DU_AutoriserAccesAbsences,
  DU_AutoriserAccesPlanning,
  DU_AutoriserAccesEtatsRecap,
  DU_AutoriserAccesCourriersSMS,
  DU_AutoriserAccesStage,
  DU_DroitsFormatCourant,
  DU_CreationDemandeReservation2,
  DU_CreationDemandeReservationSiSalleOccupe,
  DU_CreerParent,
  DU_SupprimerParent,
  DU_ModifierParent,
  DU_ConsulterCoutHoraire,
  DU_ModifierCoutHoraire,
  DU_AccesNotation,
  DU_GererCalendrierNotation,
  DU_GererServiceNotation,
  DU_GererSousServiceNotation,
  DU_GererDevoirNotation,
  DU_GererNotesNotation,
  DU_ModifierCalculMoyenne,
  DU_AccesReleveBulletin,
  DU_CreerMaquette,
  DU_CreerAppreciation,
  DU_AccesResultat,
  DU_AutoriserLettreMDP,
  DU_GererPanneauLumineux,
  DU_ActiverLesExports,
  DU_ActiverLesImports,
  DU_ConsulterCoutHoraireSalles,
  DU_ModifierCoutHoraireSalles
};

inline constexpr size_t kNombreDroitsUtilisateur = 81;

// The element of the set that marks a set written in the current format.
inline constexpr uint8_t kElementFormatDroitsCourant = 54;

// The 81 decoded rights of a profile.
struct TypeDroitsUtilisateur {
  std::array<bool, kNombreDroitsUtilisateur> Droits{};
  bool operator[](size_t position) const { return Droits[position]; }
  bool& operator[](size_t position) { return Droits[position]; }
  bool operator==(const TypeDroitsUtilisateur&) const = default;
};

// One row of the catalogue: the position of the right, its element in the
// stored set, its name, the caption of its switch in the profiles form
// (empty without a switch) and the accessor that reads it (empty when only
// the form reads it).
struct TypeDroitCatalogue {
  uint8_t Position;
  uint8_t Element;
  const char* Nom;
  const char* Libelle;
  const char* Accesseur;
};

// The 81 rows, by position.
std::span<const TypeDroitCatalogue, kNombreDroitsUtilisateur> CatalogueDroits();

// The empty set plus the element of every position that is true.
TypeEnsembleDroits EncoderDroits(const TypeDroitsUtilisateur& droits);
// A set without the format marker is first upgraded (the rights added since
// it was written, the former rights carried over); then position i is true
// when the element of row i is in the set. Decoding then encoding a marked
// set gives it restricted to the 81 mapped elements.
TypeDroitsUtilisateur DecoderDroits(const TypeEnsembleDroits& droits);

}  // namespace kc
