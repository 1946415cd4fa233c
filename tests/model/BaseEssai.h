/*
 * Gives model tests a ready-filled base and one-line helpers for adding records to it. A creating
 * helper fills a record, lets the table set defaults first where it calls an initialiser, writes
 * its arguments over them and returns the number from Creer. Those numbers are the thread between
 * helpers: the number of a course goes to Lier, and the number Lier returns goes to Reponse.
 * Records therefore have to be made before the ones that refer to them, above all where a helper
 * looks up a genre or a calendar in a table. The free functions at the end build the sets of weeks
 * that the course helpers take.
 */
#pragma once
// The model's test base: a whole data-model root (TBaseXiKC) as a new base
// has it, every table, query object and parameter block wired and the genre
// map filled, with what the table tests start from:
// - a connected user (number 12) and its copy, `copie` ("Durand");
// - a time grid from Monday 2025-09-01, Monday to Friday, 10 hours of 2
//   places a day (100 places a week);
// - a subject, `matiere`, the built-in weighting (60/60) and typology
//   ("Aucun"), which a new course needs;
// - a marking scale of 20 and a marking genre, `ecrit` ("Écrit").
// The members below name the root's objects, for the tests that derive from
// the fixture; racine gives the others. Built and destroyed in
// tests/model/BaseEssai.cpp (library kc_essais_modele).

#include <initializer_list>
#include <string>

#include "model/Absences.h"
#include "model/Administres.h"
#include "model/AnnulationsCours.h"
#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/CalculMoyenne.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/DemandesReservation.h"
#include "model/Devoirs.h"
#include "model/DisponibilitesRessources.h"
#include "model/Eleves.h"
#include "model/Entetes.h"
#include "model/Entreprises.h"
#include "model/Familles.h"
#include "model/LiensNotation.h"
#include "model/MaquettesBulletinReleve.h"
#include "model/ModelesCours.h"
#include "model/ModelesMessages.h"
#include "model/Oraux.h"
#include "model/PanneauxLumineux.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresNotation.h"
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
#include "model/RequetesVisuIndividus.h"
#include "model/RequetesVisuRessources.h"
#include "model/Responsables.h"
#include "model/Ressources.h"
#include "model/SemaineEtPlace.h"
#include "model/ServicesNotation.h"
#include "model/TrajetsSites.h"

namespace essai {

using namespace kc;

// The connected user of the test bases: number 12.
class TSessionEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  // The constructor gives the "Durand" copy this same number as its NoOriginal; the two must stay
  // equal.
  uint32_t GetNumeroUtilisateur() override { return 12; }
};

// A login record of the individual; its password is "secret-" followed by
// the login.
inline uint32_t CreerAuthentifiant(TXiAuthentifiant& table, uint32_t individu, TypeGenreConnexion connexion,
                                   TypeGenreAuthentifiant genre, const std::string& login) {
  TypeAuthentifiant a;
  // Comes before the assignments so that the defaults can't overwrite them.
  table.InitialiserArticle(a);
  a.NumeroIndividu = individu;
  a.GenreConnexion = connexion;
  a.GenreAuthentifiant = genre;
  // Login and password both go in through the clear-text setter, which leaves their stored form to
  // the field's type.
  a.Login.SetValeurEnClair(login);
  a.MotDePasse.SetValeurEnClair("secret-" + login);
  // The digest is computed on the text read back from the field, so it agrees with what the field
  // returns. With login "abc" that is "secret-abc", 10 bytes. The named string keeps the buffer
  // alive while data() and size() are passed.
  const std::string clair = a.MotDePasse.GetValeurEnClair();
  a.MD5MotDePasse = EmpreinteMD5(clair.data(), clair.size());
  return table.Creer(a);
}

// Test fixtures derive from it and use the members and helpers directly. The creating helpers
// check nothing: they pass on what Creer returns, and a test that depends on a record being
// accepted has to look at that number.
struct TBaseEssai {
  using G = TypeGenreRessource;

  // Must remain the first data member: the references below are initialised from it, and members
  // are initialised in declaration order. Being first, it is also destroyed last.
  TPossede<TBaseXiKC> racine;
  TAssocParGenreValeurEtTable& genres;
  // Parameter blocks.
  TParametresConfiguration& configuration;
  // A reference to the root's own block, so a test that changes a setting changes it for the base
  // of this fixture.
  TParametresNotation& notation;
  TParametresSite& parametresSite;
  TParametresStatutProfesseur& parametresStatuts;
  TParametresTemps& temps;
  // Users, reference tables.
  TXiCopieUtilisateur* copies;
  // This pointer and those that follow are borrowed from the root and must not be deleted. They
  // have no initialiser here; the constructor body assigns them.
  TXiCopieGroupeUtilisateur* groupes;
  TXiAssurance* assurances;
  TXiAutorisationProfesseur* autorisations;
  TXiCivilite* civilites;
  TXiCoutHoraire* couts;
  TXiFichierExterne* fichiers;
  TXiLieu* lieux;
  TXiModaliteAdmission* modalites;
  TXiMotifCotisation* motifsCotisation;
  TXiMutuelle* mutuelles;
  TXiPays* pays;
  TXiProfession* professions;
  TXiProvince* provinces;
  TXiSite* sites;
  TXiSituation* situations;
  TXiStatutProfesseur* statuts;
  TXiEntete* entetes;
  TXiMaquetteBulletin* bulletins;
  TXiMaquetteReleve* releves;
  // Calendars, subjects, courses.
  TXiCalendrier* calendriers;
  TXiPeriode* periodes;
  TXiJourFerie* feries;
  TXiMatiere* matieres;
  TXiRelationMatieres* relationsMatieres;
  TXiPonderation* ponderations;
  TXiRegroupementCours* regroupements;
  TXiTypologieCours* typologies;
  TXiCours* cours;
  // Links a course to a resource over some weeks; Lier fills it.
  TXiRelationCours* relations;
  // Father and son courses, filled by Fils. The kind of each course is held separately, in its
  // ParenteCours.
  TXiRelationParenteCours* parentes;
  TXiDisponibiliteCours* disponibilites;
  TXiDisponibiliteRessource* disponibilitesRessources;
  TXiMotifAnnulation* motifsAnnulation;
  TXiAnnulationCours* annulations;
  TXiRelationAnnulationCoursRessource* ressourcesAnnulations;
  TXiModeleCours* modeles;
  TXiOral* oraux;
  // Individuals and resources.
  TXiRessource* ressources;
  TXiEleve* eleves;
  TXiPersonnel* personnels;
  TXiResponsable* responsables;
  TXiAuthentifiant* authentifiants;
  // Pupils in a resource with entry and exit dates, filled by Membre.
  TXiRelationRessourceEleve* membres;
  // Container and content pairs, filled by Relier; the container is on side 1.
  TXiRelationRessources* relationsRessources;
  TXiPartition* partitions;
  TXiRelationRessourcePartition* relationsPartition;
  TXiRelationRessourceMatiere* ressourcesMatieres;
  TXiLiensPartie* liens;
  TXiTrajetSite* trajets;
  TXiRelationLogisticienSalle* logisticiens;
  TXiLienParente* liensParente;
  TXiRelationEleveResponsable* elevesResponsables;
  TXiQuotitesProfesseur* quotites;
  TXiRelationCoutProfesseur* coutsProfesseurs;
  TXiRelationProfesseurDiplome* diplomes;
  // Display panels.
  TXiPanneauLumineux* panneauxLumineux;
  TXiInfoAfficheePanneauLumineux* infosPanneaux;
  TXiRelationPanneauLumineuxRessource* ressourcesPanneaux;
  // Curricula.
  TXiCursus* cursus;
  TXiModule* modules;
  TXiLibelleMatiereCursus* libelles;
  TXiMatiereCursus* matieresCursus;
  TXiRelationCoursCursus* coursCursus;
  TXiRelationCursusModule* cursusModules;
  TXiRessourceCursus* ressourcesCursus;
  TXiApportCursus* apports;
  TXiPersonnalisationCursus* personnalisations;
  // Companies.
  TXiActiviteEntreprise* activites;
  TXiFonctionDansEntreprise* fonctions;
  TXiEntreprise* entreprises;
  TXiMaitreDeStage* maitres;
  // Families.
  TXiFamille* familles;
  TXiSousFamille* sousFamilles;
  TXiRelationFamille* relationsFamille;
  // Curricula programmes and attached documents.
  TXiProgramme* programmes;
  TXiProgrammeContenu* contenus;
  TXiDocumentJoint* documents;
  TXiRelationDocumentJoint* liensDocuments;
  TXiRelationProgrammeRessource* liensProgrammes;
  TXiURL* urls;
  TXiRelationURLProgrammeContenu* urlsContenus;
  // Booking requests and protections.
  TXiDemandeReservation* demandes;
  TXiDemandeReservationHistoriqueCours* historiques;
  TXiRelationDemandeReservationDestinataire* destinataires;
  TXiRelationDemandeReservationHistoriqueCoursRessource* ressourcesHistoriques;
  // Its rows point to a course relation and not to a course; see Reponse.
  TXiRelationDemandeReservationRelationCours* reponses;
  TXiRelationDemandeReservationSalleInitiale* sallesInitiales;
  TXiRelationDemandeReservationSousFamille* sousFamillesDemandes;
  TXiRelationModeleCoursFamille* modelesFamilles;
  TXiProtectionRessource* protectionsRessources;
  TXiProtectionCours* protectionsCours;
  TXiProtectionModeleCours* protectionsModeles;
  // Messages and absences.
  TXiLettreType* lettresTypes;
  TXiSMSType* smsTypes;
  TXiMotifAbsence* motifsAbsence;
  TXiAbsenceEleve* absences;
  // Marks.
  TXiCalendrierNotation* calendriersNotation;
  TXiPeriodeNotation* periodesNotation;
  TXiGenreNotation* genresNotation;
  TXiServiceNotation* services;
  // Father and son services, filled by SousService; DansModule does not write here.
  TXiRelationServicesNotation* sousServices;
  TXiRelationServiceNotationGenreNotation* genresServices;
  TXiModuleNotation* modulesNotation;
  TXiRelationServiceNotationModuleNotation* servicesModules;
  TXiDevoir* devoirs;
  TXiNoteDEleve* notes;
  TXiRelationDevoirRessourcePeriodeNotation* devoirsPeriodes;
  TXiDecision* decisions;
  TXiRelationCoordinateurPromotion* coordinateurs;
  TXiRelationRessourcePeriodeNotation* ressourcesPeriodes;
  TXiRelationRessourceServiceNotation* ressourcesServices;
  TXiRelationPeriodeNotationServiceNotation* periodesServices;
  TXiRelationPeriodeNotationModuleNotation* periodesModules;
  TXiRelationEleveRessourcePeriodeNotation* elevesPeriodes;
  TXiRelationEleveServiceNotation* elevesServices;
  TXiAppreciation* appreciations;
  // Queries.
  TRequetesAdministre* requetesAdministre;
  TRequetesAdministreUtilisateur* requetesAdministreUtilisateur;
  TRequetesAnnulationCours* requetesAnnulations;
  TRequetesCalculMoyenne* calculMoyenne;
  TRequetesCalendrier* requetesCalendrier;
  TRequetesClasses* requetesClasses;
  TRequetesCours* requetesCours;
  // Comes from RequetesCoursProtectionDemande(), a name that a search for this member won't find.
  TRequetesCoursProtectionDemande* requetesFusion;
  TRequetesCursus* requetesCursus;
  TRequetesDemandeReservation* requetesDemandes;
  TRequetesDisponibilite* requetesDisponibilite;
  TRequetesEleves* requetesEleves;
  TRequetesFamille* requetesFamille;
  TRequetesLiensPartie* requetesLiens;
  TRequetesMatieres* requetesMatieres;
  TRequetesModelesCours* requetesModeles;
  TRequetesNotation* requetesNotation;
  TRequetesPanneauLumineux* requetesPanneaux;
  TRequetesParametresTemps* requetesTemps;
  TRequetesPersonnel* requetesPersonnel;
  TRequetesPhoto* requetesPhoto;
  TRequetesProfesseurs* requetesProfesseurs;
  TRequetesResponsable* requetesResponsable;
  TRequetesRessources* requetesRessources;
  TRequetesRessourcesCours* requetesRessourcesCours;
  TRequetesRessourcesEleves* requetesRessourcesEleves;
  TRequetesSalles* requetesSalles;
  TRequetesSites* requetesSites;
  // Display queries.
  TRequetesVisuClasse* visuClasse;
  TRequetesVisuEleve* visuEleve;
  TRequetesVisuGroupe* visuGroupe;
  TRequetesVisuRessources* visuRessources;
  TRequetesVisuSalle* visuSalle;

  // These three numbers are 0 until the constructor body has created the records.
  uint32_t copie = 0;    // the connected user's copy
  uint32_t matiere = 0;  // the subject of new courses
  uint32_t ecrit = 0;    // a marking genre

  // Once it returns, the helpers below can be called in a derived fixture's own constructor or
  // SetUp.
  TBaseEssai();
  ~TBaseEssai();
  // A copy's references and pointers would still designate the objects of the first fixture's
  // root, so copying is ruled out; declaring this also keeps the compiler from adding a move.
  TBaseEssai(const TBaseEssai&) = delete;
  TBaseEssai& operator=(const TBaseEssai&) = delete;

  // The first date of the year plus `jours` days, plus a fraction of day.
  TDateTime Jour(int jours, double fraction = 0) {
    // Dates count in days, so adding an integer moves by whole days and a fraction moves within
    // the day: Jour(1, 0.5) is noon on 2 September 2025. The first date is read at each call, so a
    // test that sets another grid gets dates from that grid.
    return TDateTime(temps.GetPremiereDate().Valeur() + jours + fraction);
  }
  // Day offset `decalage` (0 Monday) of week `semaine`.
  TDateTime JourSemaine(int semaine, int decalage) { return Jour((semaine - 1) * 7 + decalage); }

  // --- resources, individuals, users
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    TypeRessource r;
    // Resources take their defaults according to genre, so the genre is passed here and not
    // assigned afterwards.
    ressources->InitialiserRessource(r, genre);
    r.Nom = nom;
    return ressources->Creer(r);
  }
  template <class F>
  void ModifierRessource(uint32_t numero, F changer) {
    // Reads the stored record, lets the callable change it and writes the whole record back. The
    // callable must take its argument by reference: by value it would change a copy and the record
    // would go back unchanged. The number must be that of an existing resource.
    TypeRessource r;
    ressources->LireArticleExistant(numero, r);
    changer(r);
    ressources->Modifier(numero, r);
  }
  uint32_t GroupeDeSalles(const std::string& nom, int32_t nombreSalles) {
    // Sets no site, unlike Salle, so the group keeps the site given by the defaults.
    TypeRessource r;
    ressources->InitialiserRessource(r, G::Salle);
    r.Nom = nom;
    r.NombreSalles = nombreSalles;
    return ressources->Creer(r);
  }
  // A room protected against every user but its owner, which it lacks.
  uint32_t SalleInterdite(const std::string& nom = "Protégée") {
    TypeRessource r;
    ressources->InitialiserRessource(r, G::Salle);
    r.Nom = nom;
    r.Protection = TypeProtectionAcces::AccesProtege;
    // Written out so that no owner remains, whatever the defaults gave: the connected user must
    // not get in as owner.
    r.Proprietaire = 0;
    return ressources->Creer(r);
  }
  // A room (or a room group of `nombreSalles` rooms) on a site.
  uint32_t Salle(const std::string& nom, uint32_t site, int32_t nombreSalles = 1) {
    TypeRessource r;
    ressources->InitialiserRessource(r, G::Salle);
    r.Nom = nom;
    r.NumeroSite = site;
    // The default of 1 makes a single room; a larger number makes a room group in the same record.
    r.NombreSalles = nombreSalles;
    return ressources->Creer(r);
  }
  uint32_t Site(const std::string& nom) {
    TypeSite s;
    sites->InitialiserArticle(s);
    s.Nom = nom;
    return sites->Creer(s);
  }
  uint32_t Trajet(uint32_t a, uint32_t b, int32_t duree) {
    // Filled by position, so a change in the field order of TypeTrajetSite would silently swap
    // values. One record is made, with the sites in the order given; nothing here adds the pair b,
    // a.
    TypeTrajetSite t{0, a, b, duree};
    return trajets->Creer(t);
  }
  uint32_t Cout(double valeur) {
    // An hourly cost, also filled by position.
    TypeCoutHoraire c{0, valeur};
    return couts->Creer(c);
  }
  uint32_t Eleve(const std::string& nom) {
    TypeEleve e;
    eleves->InitialiserArticle(e);
    e.Nom = nom;
    return eleves->Creer(e);
  }
  // An usher, a guardian.
  uint32_t Appariteur(const std::string& nom, const std::string& prenoms = {}) {
    TypePersonnel p;
    personnels->InitialiserArticle(p);
    p.Nom = nom;
    // Assigned even when empty, so an omitted first name replaces whatever the defaults held.
    p.Prenoms = prenoms;
    return personnels->Creer(p);
  }
  uint32_t Responsable(const std::string& nom, const std::string& prenoms = {}) {
    TypeResponsable r;
    responsables->InitialiserArticle(r);
    r.Nom = nom;
    r.Prenoms = prenoms;
    return responsables->Creer(r);
  }
  uint32_t Membre(uint32_t eleve, uint32_t ressource, TDateTime entree = TDateTime(),
                  TDateTime sortie = TDateTime()) {
    TypeRelationRessourceEleve m;
    membres->InitialiserArticle(m);
    // The genre is read from the resource itself, so the resource must already exist and the
    // caller can't give a genre that disagrees with it.
    m.GenreRessource = ressources->GetGenre(ressource);
    m.NumeroRessource = ressource;
    m.NumeroEleve = eleve;
    // Omitted dates are stored as default-constructed TDateTime values, replacing what the
    // initialiser set.
    m.DateEntree = entree;
    m.DateSortie = sortie;
    return membres->Creer(m);
  }
  // A relation from a container to what it holds, with the genres of both.
  uint32_t Relier(uint32_t conteneur, uint32_t contenu) {
    // The order of the arguments matters: Relier(5, 8) records resource 5 as the container, on
    // side 1, and 8 as its content, on side 2. Both must exist, since their genres are looked up.
    TypeRelationRessources r;
    relationsRessources->InitialiserArticle(r);
    r.GenreRessource1 = ressources->GetGenre(conteneur);
    r.NumeroRessource1 = conteneur;
    r.GenreRessource2 = ressources->GetGenre(contenu);
    r.NumeroRessource2 = contenu;
    return relationsRessources->Creer(r);
  }
  uint32_t Partition(uint32_t classe, const std::string& nom) {
    // No table initialiser is called: the fields not set here keep the values of the type's
    // default construction.
    TypePartition p;
    p.NumeroClasse = classe;
    p.Nom = nom;
    return partitions->Creer(p);
  }
  uint32_t DansPartition(uint32_t groupe, uint32_t partition) {
    TypeRelationRessourcePartition r;
    // The first argument is the group's resource number and the second comes from Partition; both
    // are uint32_t, so swapping them would compile.
    r.NumeroRessource = groupe;
    r.NumeroPartition = partition;
    return relationsPartition->Creer(r);
  }
  uint32_t Groupe(const std::string& nom, uint32_t original = 0) {
    TypeCopieGroupeUtilisateur g;
    // The number of the original group; left at 0 when the test has no use for it.
    g.NoOriginal = original;
    g.Nom = nom;
    return groupes->Creer(g);
  }
  uint32_t Copie(const std::string& nom, uint32_t original = 0, uint32_t groupe = 0) {
    TypeCopieUtilisateur c;
    c.NoOriginal = original;
    c.Nom = nom;
    // Expects the number returned by Groupe, which is that of the copied group, not the group's
    // NoOriginal.
    c.NoCopieGroupe = groupe;
    return copies->Creer(c);
  }

  // --- courses
  uint32_t Cours(TypeParenteCours parente = TypeParenteCours::CoursSimple) {
    // Sets just the subject and the kind. State, place, duration and weeks stay as the initialiser
    // leaves them; CoursPlace sets those.
    TypeCours c;
    cours->InitialiserArticle(c);
    c.NumeroMatiere = matiere;
    c.ParenteCours = parente;
    return cours->Creer(c);
  }
  // A course of that state on `semaines` (its weeks and its potential
  // weeks, as many weeks wanted) at `place` for `duree` places.
  uint32_t CoursPlace(int32_t place, int32_t duree, TypeDomaine semaines, TypeEtatCours etat = TypeEtatCours::Pose,
                      TypeParenteCours parente = TypeParenteCours::CoursSimple) {
    TypeCours c;
    cours->InitialiserArticle(c);
    c.NumeroMatiere = matiere;
    c.ParenteCours = parente;
    c.Etat = etat;
    c.Place = place;
    // Counted in places: with the fixture's grid of 2 places an hour, 4 means two hours.
    c.Duree = duree;
    c.DomaineCours = semaines;
    // The same weeks as DomaineCours. A test that wants a course with more potential weeks than
    // actual ones must change one of the two afterwards with ModifierCours.
    c.DomainePotentiel = semaines;
    // Derived from the domain so that the count wanted agrees with it: weeks 2, 5 and 9 give 3.
    c.NombreSemaines = semaines.NombreSemaines();
    return cours->Creer(c);
  }
  template <class F>
  void ModifierCours(uint32_t numero, F changer) {
    // Same read, change and write back as ModifierRessource, with the same need for a reference
    // parameter. Nothing is recomputed: a callable that changes DomaineCours must also change
    // DomainePotentiel and NombreSemaines if they are to follow.
    TypeCours c;
    cours->LireArticleExistant(numero, c);
    changer(c);
    cours->Modifier(numero, c);
  }
  uint32_t Lier(uint32_t numeroCours, uint32_t ressource, TypeDomaine semaines, int32_t ordre = 1) {
    TypeRelationCours r;
    relations->InitialiserArticle(r);
    r.NumeroCours = numeroCours;
    r.NumeroRessource = ressource;
    // Stays at 1 unless given, so several resources linked to one course by default share the same
    // order number.
    r.NumeroOrdre = ordre;
    // Stored as given, without comparing it with the weeks of the course, which lets a test link a
    // resource for part of them.
    r.DomaineRelation = semaines;
    return relations->Creer(r);
  }
  uint32_t Fils(uint32_t pere, uint32_t fils) {
    // The father comes first. ParenteCours is not touched on either course, so the caller chooses
    // the kinds when creating them.
    TypeRelationParenteCours r{0, pere, fils};
    return parentes->Creer(r);
  }
  uint32_t Demande(uint32_t numeroCours, TypeDomaine semaines,
                   TypeDemandeurDemandeReservation genre = TypeDemandeurDemandeReservation::ddrUtilisateur,
                   uint32_t demandeur = 0,
                   TypeEtatDemandeReservation etat = TypeEtatDemandeReservation::tdrDemandeAttente) {
    TypeDemandeReservation d;
    demandes->InitialiserArticle(d);
    d.NumeroCours = numeroCours;
    d.DomaineDemande = semaines;
    d.GenreDemandeur = genre;
    // 0 stands for the connected user's copy. That suits the default genre, which is a user; with
    // another genre the requester has to be given, or the copy's number would be stored as a
    // number of that genre.
    d.NumeroDemandeur = demandeur != 0 ? demandeur : copie;
    d.EtatDemande = etat;
    return demandes->Creer(d);
  }
  uint32_t Destinataire(uint32_t demande, TypeGenreAdministre genre, uint32_t numero) {
    TypeRelationDemandeReservationDestinataire r;
    r.NumeroDemandeReservation = demande;
    // The number has a meaning only together with its genre, so the two are set as one value.
    r.Destinataire = {genre, numero};
    return destinataires->Creer(r);
  }
  uint32_t Reponse(uint32_t demande, uint32_t relationCours) {
    // The second argument is the number returned by Lier, not that of the course or of the
    // resource.
    TypeRelationDemandeReservationRelationCours r{0, demande, relationCours};
    return reponses->Creer(r);
  }
  uint32_t Protection(uint32_t numeroCours, TypeGenreAdministre genre, uint32_t numero) {
    // Ties one user or group, given as genre and number, to the course; a second one takes another
    // call.
    TypeProtectionCours p{0, numeroCours, {genre, numero}};
    return protectionsCours->Creer(p);
  }

  // --- absences
  uint32_t Absence(uint32_t eleve, uint32_t sd, int32_t pd, uint32_t sf, int32_t pf, bool reglee = false) {
    // Start and end are each a week and a place in that week, so the end place may be smaller than
    // the start place when the weeks differ: from week 2, place 90 to week 3, place 5.
    TypeAbsenceEleve a;
    absences->InitialiserArticle(a);
    a.NumeroEleve = eleve;
    a.SemaineDebut = sd;
    a.PlaceDebut = pd;
    a.SemaineFin = sf;
    a.PlaceFin = pf;
    a.Reglee = reglee;
    return absences->Creer(a);
  }

  // --- marks
  uint32_t Matiere(const std::string& libelle) {
    // Adds a further subject and leaves the member matiere as it is, so the course helpers go on
    // using the first one.
    TypeMatiere m;
    matieres->InitialiserArticle(m);
    m.Libelle = libelle;
    return matieres->Creer(m);
  }
  uint32_t CalendrierNotation(const std::string& libelle) {
    TypeCalendrierNotation c;
    calendriersNotation->InitialiserArticle(c);
    c.Libelle = libelle;
    return calendriersNotation->Creer(c);
  }
  uint32_t PeriodeNotation(const std::string& libelle, uint32_t calendrier, double debut, double fin = 0) {
    TypePeriodeNotation p;
    periodesNotation->InitialiserArticle(p);
    p.Libelle = libelle;
    // The number returned by CalendrierNotation; RessourcePeriode reads it back from the period.
    p.NumeroCalendrierNotation = calendrier;
    // Dates come in as day counts, so a test passes Jour(n).Valeur(). An omitted end is stored as
    // day count 0.
    p.DateDebut = TDateTime(debut);
    p.DateFin = TDateTime(fin);
    return periodesNotation->Creer(p);
  }
  uint32_t Genre(const std::string& libelle) {
    // Adds another marking genre beside ecrit, to be passed to the Devoir overload that takes one.
    TypeGenreNotation g;
    g.Libelle = libelle;
    return genresNotation->Creer(g);
  }
  // A marking service of the subject (without one, of `matiere`).
  uint32_t ServiceNotation(uint32_t deLaMatiere) {
    // Sets the subject alone: resources are attached with RessourceService, periods with
    // PeriodeService and a father with SousService.
    TypeServiceNotation s;
    services->InitialiserArticle(s);
    s.NumeroMatiere = deLaMatiere;
    return services->Creer(s);
  }
  // An overload and not a default argument, because C++ doesn't allow a non-static member such as
  // matiere as a default argument.
  uint32_t ServiceNotation() { return ServiceNotation(matiere); }
  uint32_t SousService(uint32_t pere, uint32_t fils) {
    TypeRelationServicesNotation r;
    // The father comes first, as in Fils.
    r.NumeroPere = pere;
    r.NumeroFils = fils;
    return sousServices->Creer(r);
  }
  uint32_t ModuleNotation(uint32_t ressource, const std::string& libelle, uint32_t ordre) {
    TypeModuleNotation m;
    modulesNotation->InitialiserArticle(m);
    // The resource to which the module belongs; services are put in the module afterwards by
    // DansModule.
    m.NumeroRessource = ressource;
    m.Libelle = libelle;
    m.Ordre = ordre;
    return modulesNotation->Creer(m);
  }
  uint32_t DansModule(uint32_t service, uint32_t module, uint32_t pere, uint32_t ordre) {
    TypeRelationServiceNotationModuleNotation r;
    r.NumeroServiceNotation = service;
    r.NumeroModuleNotation = module;
    // Records the father within the module alone. The general link between the two services is a
    // separate record, made by SousService.
    r.NumeroServicePere = pere;
    r.Ordre = ordre;
    return servicesModules->Creer(r);
  }
  // An assignment of the genre, coefficient 1, out of 20.
  uint32_t Devoir(uint32_t service, uint32_t genre, double date, double publication = 0) {
    TypeDevoir d;
    devoirs->InitialiserArticle(d);
    d.NumeroServiceNotation = service;
    d.NumeroGenreNotation = genre;
    d.DateDevoir = TDateTime(date);
    d.DatePublication = TDateTime(publication);
    // Both values are in 256ths: 0x0100 is 256, so 1, and 0x1400 is 5120, or 20 times 256, so 20.
    // A coefficient of 1.5 would be 0x0180.
    d.Coefficient = 0x0100;
    d.Bareme = 0x1400;
    return devoirs->Creer(d);
  }
  // Takes the genre ecrit and no publication date. Adding a third argument selects the other
  // overload, where the second is the genre: Devoir(s, d1, d2) would convert the date d1 into a
  // genre number.
  uint32_t Devoir(uint32_t service, double date) { return Devoir(service, ecrit, date); }
  uint32_t DevoirPeriode(uint32_t devoir, uint32_t ressource, uint32_t periode) {
    // Places an assignment in a period for one resource; the assignment, the resource and the
    // period are made beforehand.
    TypeRelationDevoirRessourcePeriodeNotation r;
    r.NumeroDevoir = devoir;
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotation = periode;
    return devoirsPeriodes->Creer(r);
  }
  uint32_t RessourcePeriode(uint32_t ressource, uint32_t periode, bool cloture = false, double debut = 0,
                            double fin = 0) {
    TypeRelationRessourcePeriodeNotation r;
    ressourcesPeriodes->InitialiserArticle(r);
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotation = periode;
    // Looked up from the period, which must already exist, so the calendar can't disagree with it.
    r.NumeroCalendrierNotation = periodesNotation->GetNumeroCalendrierNotation(periode);
    r.EstCloture = cloture;
    // Without arguments both dates are stored as day count 0, over whatever the initialiser set.
    r.DateDebut = TDateTime(debut);
    r.DateFin = TDateTime(fin);
    return ressourcesPeriodes->Creer(r);
  }
  uint32_t RessourceService(uint32_t ressource, uint32_t service) {
    TypeRelationRessourceServiceNotation r;
    // The resource first, then the service; the compiler can't tell the two numbers apart.
    r.NumeroRessource = ressource;
    r.NumeroServiceNotation = service;
    return ressourcesServices->Creer(r);
  }
  uint32_t PeriodeService(uint32_t periode, uint32_t service, bool active, uint32_t calendrier = 0) {
    TypeRelationPeriodeNotationServiceNotation r;
    periodesServices->InitialiserArticle(r);
    r.NumeroPeriodeNotation = periode;
    r.NumeroServiceNotation = service;
    // Unlike RessourcePeriode, nothing is looked up: an omitted calendar is stored as 0, so a test
    // that needs the period's calendar has to pass it.
    r.NumeroCalendrierNotation = calendrier;
    r.PeriodeActive = active;
    return periodesServices->Creer(r);
  }
};

// Weeks a..b.
inline TypeDomaine Semaines(int a, int b) {
  // Suits a continuous run of weeks; Domaine covers weeks with gaps between them.
  TypeDomaine d;
  d.AjouterIntervalle(a, b);
  return d;
}
// The weeks listed.
inline TypeDomaine Domaine(std::initializer_list<int> semaines) {
  TypeDomaine d;
  // Weeks are added one by one, so they needn't follow each other; an empty list returns a
  // default-constructed domain.
  for (int s : semaines) d.AjouterSemaine(s);
  return d;
}
// Shortens the building of a number with its weeks, as an argument or as an expected value in a
// test.
inline TypeCardinalDomaine Paire(uint32_t numero, TypeDomaine semaines) {
  return TypeCardinalDomaine::Creer(numero, semaines);
}

}  // namespace essai
