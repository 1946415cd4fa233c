// The anchor root: parameters and the first half of the tables, in the root's order.

#include "bench/requetes_visu/AncreRacine.h"
#include "model/BaseXiKC.h"
#include "model/Absences.h"
#include "model/Administres.h"
#include "model/AnnulationsCours.h"
#include "model/Authentifiants.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/CalculMoyenne.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/DemandesReservation.h"
#include "model/Devoirs.h"
#include "model/DisponibilitesRessources.h"
#include "model/Eleves.h"
#include "model/Entetes.h"
#include "model/Entreprises.h"
#include "model/Etablissements.h"
#include "model/Familles.h"
#include "model/FichiersExternes.h"
#include "model/GenreFamilles.h"
#include "model/GenreRessource.h"
#include "model/HistoriqueNotes.h"
#include "model/ImportsTraductions.h"
#include "model/LiensNotation.h"
#include "model/ListesReference.h"
#include "model/MaquettesBulletinReleve.h"
#include "model/MatieresPonderations.h"
#include "model/MessagesEnvoyes.h"
#include "model/ModelesCours.h"
#include "model/ModelesMessages.h"
#include "model/Oraux.h"
#include "model/PanneauxLumineux.h"
#include "model/ParametresArchivage.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresExportICAL.h"
#include "model/ParametresExports.h"
#include "model/ParametresImports.h"
#include "model/ParametresIndispoParDefaut.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresLibelleSequence.h"
#include "model/ParametresModificationTraduction.h"
#include "model/ParametresNotation.h"
#include "model/ParametresProprietes.h"
#include "model/ParametresSauvegarde.h"
#include "model/ParametresSite.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/Periodes.h"
#include "model/PeriodesNotation.h"
#include "model/Personnels.h"
#include "model/Professeurs.h"
#include "model/Programmes.h"
#include "model/Protections.h"
#include "model/PublicationSurInternet.h"
#include "model/RelationsCours.h"
#include "model/RelationsDemandesReservation.h"
#include "model/RelationsMatieres.h"
#include "model/RequetesAdministre.h"
#include "model/RequetesCours.h"
#include "model/RequetesCursus.h"
#include "model/RequetesDemandesReservation.h"
#include "model/RequetesEleves.h"
#include "model/RequetesMatieres.h"
#include "model/RequetesNotation.h"
#include "model/RequetesRessources.h"
#include "model/RequetesRessourcesCours.h"
#include "model/RequetesSeance.h"
#include "model/RequetesVisuDemandeReservation.h"
#include "model/RequetesVisuIndividus.h"
#include "model/RequetesVisuRessources.h"
#include "model/RequetesVisuSimples.h"
#include "model/Responsables.h"
#include "model/Ressources.h"
#include "model/SemaineEtPlace.h"
#include "model/ServicesNotation.h"
#include "model/SitesStatuts.h"
#include "model/Stages.h"
#include "model/TrajetsSites.h"

namespace essai {

// Builds the anchor's objects from the data model's macro lists, counts its tables and frees
// everything in reverse. Each list entry becomes one assignment: Creer makes the object, picks its
// constructor arguments by type through the Objet overloads, and stores the owner in FObjets while
// the typed field keeps a plain pointer. An argument whose field is not yet assigned goes in as
// nullptr with no compile error, so the order of the lists and of the building calls matters.
#define KC_CREER(N, ...) F##N = Creer<T##N __VA_OPT__(, ) __VA_ARGS__>();
#define KC_CREER_FABRIQUE(N, ...) F##N = CreerFabrique<T##N __VA_OPT__(, ) __VA_ARGS__>();

TAncreRacine::TAncreRacine() {
  // The order is fixed: parameters and first tables, then the remaining tables, then the queries,
  // so later objects can receive pointers to earlier ones.
  CreerParametresEtTablesDebut();
  CreerTablesFin();
  CreerRequetes();
}

TAncreRacine::~TAncreRacine() {
  // The factory was given pointers to objects owned by FObjets, so it goes before them. Popping
  // from the back then frees each object before those built earlier, whose pointers it may hold;
  // clearing the vector would not promise that order.
  FFabrique.reset();
  while (!FObjets.empty()) FObjets.pop_back();
}

int32_t TAncreRacine::NbTables() const {
#define KC_COMPTER(N, ...) +(F##N != nullptr)
  // Expands to 0 +(FA != nullptr) +(FB != nullptr) and so on, each test adding 0 or 1. Parameters
  // and queries are not counted.
  return 0 KC_XIKC_TABLES(KC_COMPTER);
#undef KC_COMPTER
}

void TAncreRacine::CreerParametresEtTablesDebut() {
  // Parameters come first so that a table entry naming one finds its field already set.
  KC_XIKC_PARAMETRES(KC_CREER)
  KC_XIKC_TABLES_1(KC_CREER)
}

#undef KC_CREER_FABRIQUE
#undef KC_CREER

}  // namespace essai
