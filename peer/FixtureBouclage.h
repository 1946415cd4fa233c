#pragma once
// The fixture of the loopback data server, written once into its folder by
// the project's own classes, for the tests and the demo:
//   - in the users base: the data server whose Ident is S (its base file
//     kNomBase), a planning of it (a secondary server of the web-service
//     kind: GUID drawn with the folder, published name, no associated
//     machine nor local address, listening on 127.0.0.1 under root "kc"), a
//     user whose password is drawn from the cryptographic generator, a group
//     with GA_Modif and the default rights of that kind, and the user's
//     assignment to that group on S;
//   - in the product base: room groups with their member rooms, rooms on
//     their own, two subjects ("MATH" Mathématiques, "PHYS" Physique), a
//     course typology ("Cours"), a class ("Master 1") with its assessment
//     period kPeriodeNotation (outside calendars), a marking service of
//     Mathématiques (every kind of assessment, the lowest the default), a
//     teacher kEnseignant, the user's copy, and two courses of
//     Mathématiques of the teacher and the class, owned by that copy and
//     placed: Monday's third place on weeks 1 to 4, Tuesday's fifth on weeks
//     2 and 3; a room kSalleProtegee whose access is reserved to that copy,
//     and a course model kModeleCours of the typology owned by it;
//     two students kEleves (first names kPrenomsEleves) owned by that copy
//     and enrolled in the class over open dates (each naming the base's
//     first civility and an insurer, a mutual insurer and a reason for the
//     contribution, made when the base has none), and a guardian
//     kResponsable, first of the first student's guardians;
//     last a course of Mathématiques owned by that copy, not placed, that
//     holds the room kSalleCours (whose deletion is therefore refused);
//   - the password in the file kNomMotDePasse, readable by its owner only.
// A folder that already holds a planning keeps its fixture.

#include <cstdint>
#include <string>

#include "peer/DonneesBouclage.h"

namespace kc {

struct TFixtureBouclage {
  static constexpr const char* kNomMotDePasse = "motdepasse";
  static constexpr const char* kLogin = "demo";
  static constexpr const char* kRacine = "kc";
  static constexpr const char* kPeriodeNotation = "Année de démonstration";
  static constexpr const char* kEnseignant = "Enseignant de démonstration";
  static constexpr const char* kSalleProtegee = "Salle réservée";
  static constexpr const char* kModeleCours = "Modèle de démonstration";
  static constexpr const char* kEleves[2] = {"Durand", "Petit"};
  static constexpr const char* kPrenomsEleves[2] = {"Camille", "Hugo"};
  static constexpr const char* kResponsable = "Durand";
  static constexpr const char* kPrenomsResponsable = "Anne";
  static constexpr const char* kSalleCours = "Salle du cours de démonstration";

  uint32_t IdentServeurDonnees = 0;
  uint32_t NumeroServeurDonnees = 0;
  uint32_t NumeroPlanning = 0;
  std::string GuidPlanning;
  std::string NomPlanning;
  uint32_t IdentUtilisateur = 0;
  std::string Login;
  std::string MotDePasse;
};

// The fixture of the folder the data open: read when the users base holds a
// planning (false when its password file is missing or unreadable), else
// written with S (both bases saved). Either way the server takes the
// fixture's data-server ident.
bool PreparerFixtureBouclage(TDonneesBouclage& donnees, uint32_t identServeurDonnees, TFixtureBouclage& fixture);

}  // namespace kc
