/*
 * Holds the fixed sets of rights for each kind of group and translates between the stored set and
 * an array of Booleans indexed by position. One table, kCatalogue, drives both directions:
 * encoding walks it to include elements, decoding walks it to test them. A set read from storage
 * goes through EnsembleDroitsDepuisOctets and then DecoderDroits, which first completes a set that
 * lacks the format marker. Going back, EncoderDroits and OctetsDroits produce the bytes. Apart
 * from constant sets built once on first use, no state is kept.
 */
#include "core/xi/DroitsUtilisateurs.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace kc {

namespace {

// The set of the inclusive ranges given.
TypeEnsembleDroits Intervalles(std::initializer_list<std::pair<int, int>> intervalles) {
  TypeEnsembleDroits s;
  // The counter is an int because a uint8_t could never pass an upper bound of 255 and the loop
  // would not end. Example: {{1, 3}, {7, 7}} gives 1, 2, 3 and 7.
  for (const auto& [debut, fin] : intervalles)
    for (int e = debut; e <= fin; ++e) s.Inclure(static_cast<uint8_t>(e));
  return s;
}

}  // namespace

const TypeEnsembleDroits& MasqueDroitsAdministration() {
  // Built on the first call and kept for the life of the program, so the reference returned stays
  // valid. The range includes the format marker, 54, as do the three other constant sets; decoding
  // any of them therefore skips the upgrade.
  static const TypeEnsembleDroits s = Intervalles({{1, 74}, {150, 154}});
  return s;
}

const TypeEnsembleDroits& MasqueDroitsConsultation() {
  static const TypeEnsembleDroits s = Intervalles({{50, 74}, {100, 103}});
  return s;
}

const TypeEnsembleDroits& DroitsParDefautModification() {
  // Compared with the administration mask this leaves out 34 to 37, 41, 66, 72, 74 and 154: SMS
  // sending, HTML pages, reservation requests, hourly costs of both kinds and the password
  // letters.
  static const TypeEnsembleDroits s =
      Intervalles({{1, 33}, {38, 40}, {42, 65}, {67, 71}, {73, 73}, {150, 153}});
  return s;
}

const TypeEnsembleDroits& DroitsParDefautConsultation() {
  // Compared with the consultation mask this leaves out 56 to 61, 66 and 72 to 74, among them
  // printing, PDF and iCal output and the exports.
  static const TypeEnsembleDroits s = Intervalles({{50, 55}, {62, 65}, {67, 71}, {100, 103}});
  return s;
}

TypeEnsembleDroits DroitsParDefaut(TypeGenreAutorisation autorisation) {
  // The result is a copy, so a caller may adjust it without touching the shared constants. A kind
  // added to the enum later would fall into the default branch and get the consulting set.
  switch (autorisation) {
    case TypeGenreAutorisation::GA_Admin:
      return MasqueDroitsAdministration();
    case TypeGenreAutorisation::GA_Modif:
      return DroitsParDefautModification();
    default:
      return DroitsParDefautConsultation();
  }
}

std::vector<uint8_t> OctetsDroits(const TypeEnsembleDroits& droits) {
  // Example: the marker, element 54, is 6 * 8 + 6, so it is bit 6 of byte 6, the value 0x40 there.
  return std::vector<uint8_t>(droits.Octets().begin(), droits.Octets().end());
}

TypeEnsembleDroits EnsembleDroitsDepuisOctets(const std::vector<uint8_t>& octets) {
  // DepuisOctets receives a bare pointer without a length, so it is given a full-size array,
  // zeroed beforehand, and never the vector itself.
  std::array<uint8_t, TypeEnsembleDroits::Taille> copie{};
  std::copy_n(octets.begin(), std::min(octets.size(), copie.size()), copie.begin());
  return TypeEnsembleDroits::DepuisOctets(copie.data());
}

namespace {

// Position must follow TypePositionDroit and be the row's own index. Elements must be distinct, or
// two rights would share one bit and encoding one would grant the other. They are also the stored
// form: renumbering one changes the meaning of sets already saved. The row count must stay at 81,
// because a row left out would be filled with zeros and would tie position 0 to element 0.
constexpr TypeDroitCatalogue kCatalogue[kNombreDroitsUtilisateur] = {
    {0, 1, "ActivationUsageExclusif", "Activer le mode Usage Exclusif", ""},
    {1, 2, "CreationSuppressionCours", "", ""},
    {2, 3, "ReservationDeSalles", "Réserver des salles en créant des cours", "PeutReserverSalles"},
    {3, 4, "RechercheDeSalles", "Rechercher des salles pour les cours existants", ""},
    {4, 5, "AccesSallesDesCoursProteges", "Gérer les salles pour les cours dont l'accès est limité", "PeutGererSallesDesCoursProteges"},
    {5, 100, "ConsultationProfs", "Consulter les enseignants (liste, emplois du temps...)", ""},
    {6, 102, "ConsultationOccProfs", "Accéder à leur occupation", ""},
    {7, 101, "ConsultationCours", "Consulter les cours", ""},
    {8, 50, "ServicesMatieres", "Consulter les décomptes horaires des matières", ""},
    {9, 51, "ServicesEnseignants", "Consulter les décomptes horaires des enseignants", ""},
    {10, 52, "ServicesDiplomes", "Consulter les décomptes horaires des promotions", ""},
    {11, 53, "ServicesSalles", "Consulter les décomptes horaires des salles", ""},
    {12, 6, "CreerMatiere", "Créer des matières", "PeutCreerMatiere"},
    {13, 7, "SupprimerMatiere", "Supprimer des matières", "PeutSupprimerMatiere"},
    {14, 8, "ModifierMatiere", "Modifier des matières", "PeutModifierMatiere"},
    {15, 9, "CreerProf", "Créer des enseignants", "PeutCreerProf"},
    {16, 10, "SupprimerProf", "Supprimer des enseignants", "PeutSupprimerProf"},
    {17, 11, "ModifierProf", "Modifier des enseignants", "PeutModifierProf"},
    {18, 12, "CreerDiplome", "Créer des promotions", "PeutCreerDiplome"},
    {19, 13, "SupprimerDiplome", "Supprimer des promotions", "PeutSupprimerDiplome"},
    {20, 14, "ModifierDiplome", "Modifier des promotions", "PeutModifierDiplome"},
    {21, 15, "CreerTD", "Créer des TD et options", "PeutCreerTD"},
    {22, 16, "SupprimerTD", "Supprimer des TD et options", "PeutSupprimerTD"},
    {23, 17, "ModifierTD", "Modifier des TD et options", "PeutModifierTD"},
    {24, 18, "CreerEleve", "Créer des étudiants", "PeutCreerEleve"},
    {25, 19, "SupprimerEleve", "Supprimer des étudiants", "PeutSupprimerEleve"},
    {26, 20, "ModifierEleve", "Modifier des étudiants", "PeutModifierEleve"},
    {27, 21, "CreerSalle", "Créer des salles", "PeutCreerSalle"},
    {28, 22, "SupprimerSalle", "Supprimer des salles", "PeutSupprimerSalle"},
    {29, 23, "ModifierSalle", "Modifier des salles", "PeutModifierSalle"},
    {30, 24, "CreerCours", "Créer des cours", "PeutCreerCours"},
    {31, 25, "SupprimerCours", "Supprimer des cours", "PeutSupprimerCours"},
    {32, 26, "ModifierCours", "Modifier des cours (sauf les salles)", "PeutModifierCours"},
    {33, 27, "PlacementAutomatique", "Lancer le placement automatique", ""},
    {34, 33, "RepartirSalles", "Répartir les cours dans les salles", ""},
    {35, 28, "ActivationServiceWeb", "Utiliser le Service web", "PeutUtiliserServiceWeb"},
    {36, 103, "VisualisationReservationSalle", "Simuler une recherche de salles", ""},
    {37, 55, "ActivationEnvoiMails", "Autoriser l'envoi d'e-mail", ""},
    {38, 30, "CreerCursus", "Créer des cursus/modules", "PeutCreerCursus"},
    {39, 31, "SupprimerCursus", "Supprimer des cursus/modules", "PeutSupprimerCursus"},
    {40, 32, "ModifierCursus", "Modifier des cursus/modules", "PeutModifierCursus"},
    {41, 56, "ActivationImpressions", "Autoriser les impressions", ""},
    {42, 57, "ActivationGenerationPDF", "Autoriser la génération de fichier PDF", ""},
    {43, 58, "ActivationExportICal", "Autoriser l'export des emplois du temps au format iCal", ""},
    {44, 59, "ActivationLettresEtSMSTypes", "Autoriser l'édition des lettres et SMS types", ""},
    {45, 34, "ActivationEmissionSMS", "Autoriser l'envoi de SMS", ""},
    {46, 35, "ActiverGenerationPagesHTML1", "Autoriser la génération de pages HTML", ""},
    {47, 42, "ActiverCopierBase", "Autoriser la copie de base", ""},
    {48, 67, "CreerCalendriers", "Créer des calendriers", "PeutCreerCalendriers"},
    {49, 60, "ModifierCalendriers", "Modifier des calendriers", "PeutModifierCalendriers"},
    {50, 68, "SupprimerCalendriers", "Supprimer des calendriers", "PeutSupprimerCalendriers"},
    {51, 61, "AutoriserAccesAbsences", "Accéder aux absences", ""},
    {52, 62, "AutoriserAccesPlanning", "Accéder aux plannings", ""},
    {53, 63, "AutoriserAccesEtatsRecap", "Accéder aux états récapitulatifs", ""},
    {54, 64, "AutoriserAccesCourriersSMS", "Accéder aux courriers et SMS", ""},
    {55, 65, "AutoriserAccesStage", "Accéder aux stages", ""},
    {56, 54, "DroitsFormatCourant", "", ""},
    {57, 36, "CreationDemandeReservation2", "Permettre les demandes de réservation pour les salles dont l'accès est limité", "PeutDemanderReservation"},
    {58, 37, "CreationDemandeReservationSiSalleOccupe", "Même si les salles sont occupées", "PeutDemanderReservationSalleOccupee"},
    {59, 38, "CreerParent", "Créer des parents", "PeutCreerParent"},
    {60, 39, "SupprimerParent", "Supprimer des parents", "PeutSupprimerParent"},
    {61, 40, "ModifierParent", "Modifier des parents", "PeutModifierParent"},
    {62, 66, "ConsulterCoutHoraire", "Consulter les coûts horaires", ""},
    {63, 41, "ModifierCoutHoraire", "Consulter/Modifier les coûts horaires", "PeutModifierCoutHoraire"},
    {64, 69, "AccesNotation", "Accéder à la notation", ""},
    {65, 43, "GererCalendrierNotation", "Gérer les calendriers et périodes de notation", "PeutGererCalendrierNotation"},
    {66, 44, "GererServiceNotation", "Gérer les modules et services de notation", "PeutGererServiceNotation"},
    {67, 45, "GererSousServiceNotation", "Gérer les sous-services", "PeutGererSousServiceNotation"},
    {68, 46, "GererDevoirNotation", "Gérer les devoirs", "PeutGererDevoirNotation"},
    {69, 153, "GererNotesNotation", "Gérer les notes", "PeutGererNotesNotation"},
    {70, 47, "ModifierCalculMoyenne", "Modifier les paramètres de calcul des moyennes", "PeutModifierCalculMoyenne"},
    {71, 70, "AccesReleveBulletin", "Consulter les relevés et bulletins de notes", ""},
    {72, 48, "CreerMaquette", "Gérer les maquettes de relevés et de bulletin de notes", "PeutCreerMaquette"},
    {73, 49, "CreerAppreciation", "Saisir les appréciations, observations générales et décisions des enseignants", "PeutCreerAppreciation"},
    {74, 71, "AccesResultat", "Consulter les résultats", ""},
    {75, 72, "AutoriserLettreMDP", "Autoriser l'envoi des courriers et SMS de la catégorie Mot de passe", ""},
    {76, 151, "GererPanneauLumineux", "Gérer les affichages pour panneaux lumineux", "PeutGererPanneauLumineux"},
    {77, 73, "ActiverLesExports", "Autoriser les exports", ""},
    {78, 152, "ActiverLesImports", "Autoriser les imports", ""},
    {79, 74, "ConsulterCoutHoraireSalles", "Consulter les coûts horaires", ""},
    {80, 154, "ModifierCoutHoraireSalles", "Consulter/Modifier les coûts horaires", "PeutModifierCoutHoraireSalles"},
};

// The elements a set written before the format marker lacks: positions 12
// to 29, 32, 38 to 40, the marker (56) and 36.
TypeEnsembleDroits ElementsAjoutesALaMiseANiveau() {
  // Elements 24 and 25 are left out on purpose: DecoderDroits grants them only to a set that held
  // the former right 2. The marker is included so that the completed set counts as current.
  TypeEnsembleDroits s = Intervalles({{6, 23}, {30, 32}});
  s.Inclure(26).Inclure(kElementFormatDroitsCourant).Inclure(103);
  return s;
}

}  // namespace

std::span<const TypeDroitCatalogue, kNombreDroitsUtilisateur> CatalogueDroits() { return kCatalogue; }

// The marker is written only if position 56 is true. Rights built from nothing must set it, or the
// next DecoderDroits takes the set for an old one and adds the upgrade rights to it.
TypeEnsembleDroits EncoderDroits(const TypeDroitsUtilisateur& droits) {
  TypeEnsembleDroits s;
  for (const TypeDroitCatalogue& d : kCatalogue)
    if (droits[d.Position]) s.Inclure(d.Element);
  return s;
}

TypeDroitsUtilisateur DecoderDroits(const TypeEnsembleDroits& droits) {
  TypeEnsembleDroits s = droits;
  // The upgrade works on a copy, so the caller's set keeps its old form until it is encoded again.
  // An empty set has no marker either and comes out with the added rights.
  if (!s.Contient(kElementFormatDroitsCourant)) {
    static const TypeEnsembleDroits ajoutes = ElementsAjoutesALaMiseANiveau();
    s = s + ajoutes;
    // Exclusive use carried automatic placement and the spreading over rooms;
    // the former create-and-delete right, the creation and deletion of courses.
    if (s.Contient(1)) s.Inclure(27).Inclure(33);
    // Example: an old set {2, 50} gains 6 to 23, 26, 30 to 32, 54 and 103, then 24 and 25 here. It
    // does not gain 27 or 33, because 1 is absent.
    if (s.Contient(2)) s.Inclure(24).Inclure(25);
  }
  TypeDroitsUtilisateur r;
  // Elements without a row are dropped here: the administration mask loses 29 and 150.
  for (const TypeDroitCatalogue& d : kCatalogue) r[d.Position] = s.Contient(d.Element);
  return r;
}

}  // namespace kc
