/*
 * Builds the data-model root and fills it: the static Creer constructs the object, then TBaseXi
 * runs the virtual creation steps, of which the parameter objects and the genre map are written
 * here. The steps share the root's F fields: each step stores the pointers it creates, and later
 * steps read them as constructor arguments or as entries of the genre map. Parameter creation is
 * expanded from the list in BaseXiKCListes.h, while the genre associations and the reset order are
 * written by hand. A process-wide pointer, separate from ownership, lets other layers find the
 * published root.
 */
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

namespace kc {

namespace {

// Main thread only, like the root.
constinit TBaseXiKC* gBaseXiKC = nullptr;

// Associates the table with one value of a genre enumeration; the first
// association of an enumeration makes its array one entry per value of the
// enumeration (all null), indexed by ordinal.
template <class E>
void Associer(TAssocParGenreValeurEtTable& genres, E valeur, TXiClientServeur_* table) {
  // The type information is the key of the map, so equal ordinals in two enumerations never share
  // an entry.
  const TTypeInfo* type = InfoType<E>();
  // The array spans the whole enumeration, from Bas to Haut inclusive: bounds 0 and 5 give 5 - 0 +
  // 1 = 6 entries. A value that is never associated therefore has a null entry rather than none.
  // The test keeps later calls for the same enumeration from defining a fresh array over the
  // associations already made.
  if (!genres.Tables(type))
    genres.Definir(type, std::vector<TXiClientServeur_*>(
                             static_cast<size_t>(TTableauParEnum<E, int>::Haut() - TTableauParEnum<E, int>::Bas() + 1),
                             nullptr));
  // Reached on both paths, so the first value of an enumeration is stored like the others. The
  // pointer is borrowed: the base owns the table through its own table list.
  genres.Associer(valeur, table);
}

}  // namespace

TBaseXiKC* GetBaseXiKC() { return gBaseXiKC; }
// Only the pointer changes: the root held before is not freed and the new one is not retained. The
// root's destructor does not reset it, so the owner must pass null before freeing a published
// root.
void SetBaseXiKC(TBaseXiKC* base) { gBaseXiKC = base; }

// The creation steps are virtual and overridden here, so they cannot run from the TBaseXi
// constructor, where the overrides are not yet reachable. TBaseXi::Creer first completes the
// object, then runs them.
TPossede<TBaseXiKC> TBaseXiKC::Creer(int32_t mode, Intf<IGestionUtilisateurConnecte> gestionUtilisateur) {
  return TBaseXi::Creer<TBaseXiKC>(mode, std::move(gestionUtilisateur));
}

// Stores the manager before any step runs because the creation of XiCopieUtilisateur reads it back
// through Objet. The object pointers are still null at this point, so a root built by this
// constructor alone has no content.
TBaseXiKC::TBaseXiKC(int32_t mode, Intf<IGestionUtilisateurConnecte> gestionUtilisateur)
    : TBaseXi(mode), FGestionUtilisateurConnecte(std::move(gestionUtilisateur)) {}

// This body runs before ~TBaseXi, so the parameter objects and the query object given to the
// factory's constructor still exist when the factory goes.
TBaseXiKC::~TBaseXiKC() {
  // The factory first: the queries that hold it go with the base after it,
  // and nothing uses it while the base is freed.
  FFabrique.reset();
  // This field is a plain alias of what FFabrique owned and would dangle after the reset.
  FFactoryTypeSemaineEtPlace = nullptr;
}

// Creates the parameter objects in list order and records each in its field and in
// FParametresEnregistres. The order matters because an argument is read from its field at the
// moment the entry runs.
void TBaseXiKC::CreerParametres() {
  TBaseXi::CreerParametres();
// X(ParametresSite, TParametresTemps) becomes FParametresSite =
// NouveauxParametres<TParametresSite, TParametresTemps>(). For an entry without arguments, such as
// ParametresArchivage, __VA_OPT__ drops the comma, leaving
// NouveauxParametres<TParametresArchivage>().
#define KC_XIKC_CREER(N, ...) F##N = NouveauxParametres<T##N __VA_OPT__(, ) __VA_ARGS__>();
  // Each entry expands to a full statement, so FParametresTemps is already assigned when
  // ParametresLibelleHeure, further down the list, asks for it.
  KC_XIKC_PARAMETRES(KC_XIKC_CREER)
#undef KC_XIKC_CREER
}

// Copies the current table pointers into the map, so it must run after CreerTables; run earlier,
// it would enter nulls. A table replaced later in its field would not be followed by the map.
void TBaseXiKC::DeclarerAssociationsGenres() {
  TBaseXi::DeclarerAssociationsGenres();
  // The map belongs to TBaseXi and must already exist here, since the pointer is dereferenced at
  // once.
  TAssocParGenreValeurEtTable& g = *AssociationsGenres();
  using D = TypeDemandeurDemandeReservation;
  Associer(g, D::ddrProfesseur, FXiRessource);
  Associer(g, D::ddrUtilisateur, FXiCopieUtilisateur);
  using A = TypeGenreApport;
  Associer(g, A::ApportCursus, FXiCursus);
  Associer(g, A::ApportModule, FXiModule);
  // Teachers, classes and rooms all lead to FXiRessource. The map thus answers which table holds a
  // genre, but a table does not tell which genre was asked for.
  Associer(g, GF_Matieres, FXiMatiere);
  Associer(g, GF_Professeurs, FXiRessource);
  Associer(g, GF_Classes, FXiRessource);
  Associer(g, GF_Eleves, FXiEleve);
  Associer(g, GF_Salles, FXiRessource);
  Associer(g, GF_Cursus, FXiCursus);
  Associer(g, GF_Modules, FXiModule);
  Associer(g, GF_Cours, FXiCours);
  Associer(g, GF_Entreprises, FXiEntreprise);
  Associer(g, GF_MaitresDeStage, FXiMaitreDeStage);
  Associer(g, GF_PeriodesNotation, FXiPeriodeNotation);
  Associer(g, GF_PanneauLumineux, FXiPanneauLumineux);
  Associer(g, GF_CalendriersNotation, FXiCalendrierNotation);
  Associer(g, GF_Calendriers, FXiCalendrier);
  using C = TypeGenreConnexion;
  // The same tables are associated again under another enumeration, because each enumeration has
  // its own array and inherits nothing from the GF_ values above.
  Associer(g, C::GConnex_Personnel, FXiPersonnel);
  Associer(g, C::GConnex_Eleve, FXiEleve);
  Associer(g, C::GConnex_Professeur, FXiRessource);
  Associer(g, C::GConnex_Salle, FXiRessource);
  Associer(g, C::GConnex_PanneauLumineux, FXiPanneauLumineux);
  Associer(g, C::GConnex_Responsable, FXiResponsable);
  Associer(g, TypeGenreAdministre::User, FXiCopieUtilisateur);
  Associer(g, TypeGenreAdministre::Grp, FXiCopieGroupeUtilisateur);
  using R = TypeGenreRessource;
  // One table holds all six kinds, so each ordinal needs its own association. A new kind of
  // resource has to be added to this loop, or its entry stays null.
  for (R r : {R::Professeur, R::Groupe, R::Classe, R::TD, R::Option, R::Salle}) Associer(g, r, FXiRessource);
  using I = TypeGenreIndividu;
  Associer(g, I::GI_Enseignant, FXiRessource);
  Associer(g, I::GI_Etudiant, FXiEleve);
  Associer(g, I::GI_Parent, FXiResponsable);
  Associer(g, I::GI_Personnel, FXiPersonnel);
  // This value leads to the company table itself, whereas the next one has a table of its own.
  Associer(g, I::GI_ResponsableEntreprise, FXiEntreprise);
  Associer(g, I::GI_MaitreDeStage, FXiMaitreDeStage);
  Associer(g, TypeGenreModifiant::dmRessource, FXiRessource);
  Associer(g, TypeGenreModifiant::dmUtilisateur, FXiCopieUtilisateur);
  using H = TypeGenreTableHistorique;
  // Current and historical articles live in different tables, so each has its own value; TH_Promo
  // shares the general resource table.
  Associer(g, H::TH_Eleve, FXiEleve);
  Associer(g, H::TH_EleveHistorique, FXiEleveHistorique);
  Associer(g, H::TH_Promo, FXiRessource);
  Associer(g, H::TH_PromoHistorique, FXiRessourceHistorique);
}

// Resets the existing objects in place; none is created or freed, so pointers taken from the
// accessors stay valid. CreerParametres must have run, as every field is dereferenced.
void TBaseXiKC::InitialiserParametres() {
  TBaseXi::InitialiserParametres();
  FParametresTemps->InitialiserDepuisGrille(DescriptionGrilleParDefaut());
  // Hour labels, sequences, half-board and sites derive their defaults from
  // the time grid: right after it. The SQL import goes back to its defaults
  // too, so that a new base keeps none of the previous one's settings.
  TParametresBase* ordre[] = {
      FParametresLibelleHeure,     FParametresLibelleSequence,        FParametresDemiPension,
      FParametresSite,             FParametresConfiguration,          FParametresProprietes,
      FParametresModificationTraduction, FParametresStatutProfesseur, FParametresExportICAL,
      FParametresExportCarnelis,   FParametresExportSQL,              FParametresExportTexte,
      FParametresImportTexte,      FParametresImportSQL,              FParametresArchivage,
      FParametresSauvegarde,       FParametresSauvegardeMonoposte,    FParametresIndispoParDefaut,
      FParametresNotation};
  // The array is written by hand, not expanded from the list: its 19 entries plus
  // FParametresTemps, reset above, cover the 20 entries of KC_XIKC_PARAMETRES. A parameter object
  // added to that list must be added here too, after those it derives from, or it keeps its old
  // settings.
  for (TParametresBase* p : ordre) p->InitialiserParametres();
}

}  // namespace kc
