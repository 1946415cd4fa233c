// The test base is built and destroyed here, once, rather than in every test
// unit that uses it.

#include "tests/model/BaseEssai.h"

namespace essai {

// The initialiser list creates the root first, because the references after it are bound by
// dereferencing it. References can't be bound later, so the parameter blocks are taken here, while
// the table and query pointers are assigned in the body. Members are initialised in the header's
// declaration order, whatever the order written here.
TBaseEssai::TBaseEssai()
    : racine(TBaseXiKC::Creer(0, NouvelleInterface<IGestionUtilisateurConnecte, TSessionEssai>())),
      genres(*racine->AssociationsGenres()),
      configuration(*racine->ParametresConfiguration()),
      notation(*racine->ParametresNotation()),
      parametresSite(*racine->ParametresSite()),
      parametresStatuts(*racine->ParametresStatutProfesseur()),
      temps(*racine->ParametresTemps()) {
  // A short name for the root; the pointers below are read from it and stay usable as long as
  // racine holds it.
  TBaseXiKC& r = *racine;
  // The table pointers have no default value in the header, so a member added there must also get
  // its line here: without it the pointer stays indeterminate, and the first helper or test to use
  // it has undefined behaviour.
  copies = r.XiCopieUtilisateur();
  groupes = r.XiCopieGroupeUtilisateur();
  assurances = r.XiAssurance();
  autorisations = r.XiAutorisationProfesseur();
  civilites = r.XiCivilite();
  couts = r.XiCoutHoraire();
  fichiers = r.XiFichierExterne();
  lieux = r.XiLieu();
  modalites = r.XiModaliteAdmission();
  motifsCotisation = r.XiMotifCotisation();
  mutuelles = r.XiMutuelle();
  pays = r.XiPays();
  professions = r.XiProfession();
  provinces = r.XiProvince();
  sites = r.XiSite();
  situations = r.XiSituation();
  statuts = r.XiStatutProfesseur();
  entetes = r.XiEntete();
  bulletins = r.XiMaquetteBulletin();
  releves = r.XiMaquetteReleve();
  calendriers = r.XiCalendrier();
  periodes = r.XiPeriode();
  feries = r.XiJourFerie();
  matieres = r.XiMatiere();
  relationsMatieres = r.XiRelationMatieres();
  ponderations = r.XiPonderation();
  regroupements = r.XiRegroupementCours();
  typologies = r.XiTypologieCours();
  cours = r.XiCours();
  relations = r.XiRelationCours();
  parentes = r.XiRelationParenteCours();
  disponibilites = r.XiDisponibiliteCours();
  disponibilitesRessources = r.XiDisponibiliteRessource();
  motifsAnnulation = r.XiMotifAnnulation();
  annulations = r.XiAnnulationCours();
  ressourcesAnnulations = r.XiRelationAnnulationCoursRessource();
  modeles = r.XiModeleCours();
  oraux = r.XiOral();
  ressources = r.XiRessource();
  eleves = r.XiEleve();
  personnels = r.XiPersonnel();
  responsables = r.XiResponsable();
  authentifiants = r.XiAuthentifiant();
  membres = r.XiRelationRessourceEleve();
  relationsRessources = r.XiRelationRessources();
  partitions = r.XiPartition();
  relationsPartition = r.XiRelationRessourcePartition();
  ressourcesMatieres = r.XiRelationRessourceMatiere();
  liens = r.XiLiensPartie();
  trajets = r.XiTrajetSite();
  logisticiens = r.XiRelationLogisticienSalle();
  liensParente = r.XiLienParente();
  elevesResponsables = r.XiRelationEleveResponsable();
  quotites = r.XiQuotitesProfesseur();
  coutsProfesseurs = r.XiRelationCoutProfesseur();
  diplomes = r.XiRelationProfesseurDiplome();
  panneauxLumineux = r.XiPanneauLumineux();
  infosPanneaux = r.XiInfoAfficheePanneauLumineux();
  ressourcesPanneaux = r.XiRelationPanneauLumineuxRessource();
  cursus = r.XiCursus();
  modules = r.XiModule();
  libelles = r.XiLibelleMatiereCursus();
  matieresCursus = r.XiMatiereCursus();
  coursCursus = r.XiRelationCoursCursus();
  cursusModules = r.XiRelationCursusModule();
  ressourcesCursus = r.XiRessourceCursus();
  apports = r.XiApportCursus();
  personnalisations = r.XiPersonnalisationCursus();
  activites = r.XiActiviteEntreprise();
  fonctions = r.XiFonctionDansEntreprise();
  entreprises = r.XiEntreprise();
  maitres = r.XiMaitreDeStage();
  familles = r.XiFamille();
  sousFamilles = r.XiSousFamille();
  relationsFamille = r.XiRelationFamille();
  programmes = r.XiProgramme();
  contenus = r.XiProgrammeContenu();
  documents = r.XiDocumentJoint();
  liensDocuments = r.XiRelationDocumentJoint();
  liensProgrammes = r.XiRelationProgrammeRessource();
  urls = r.XiURL();
  urlsContenus = r.XiRelationURLProgrammeContenu();
  demandes = r.XiDemandeReservation();
  historiques = r.XiDemandeReservationHistoriqueCours();
  destinataires = r.XiRelationDemandeReservationDestinataire();
  ressourcesHistoriques = r.XiRelationDemandeReservationHistoriqueCoursRessource();
  reponses = r.XiRelationDemandeReservationRelationCours();
  sallesInitiales = r.XiRelationDemandeReservationSalleInitiale();
  sousFamillesDemandes = r.XiRelationDemandeReservationSousFamille();
  modelesFamilles = r.XiRelationModeleCoursFamille();
  protectionsRessources = r.XiProtectionRessource();
  protectionsCours = r.XiProtectionCours();
  protectionsModeles = r.XiProtectionModeleCours();
  lettresTypes = r.XiLettreType();
  smsTypes = r.XiSMSType();
  motifsAbsence = r.XiMotifAbsence();
  absences = r.XiAbsenceEleve();
  calendriersNotation = r.XiCalendrierNotation();
  periodesNotation = r.XiPeriodeNotation();
  genresNotation = r.XiGenreNotation();
  services = r.XiServiceNotation();
  sousServices = r.XiRelationServicesNotation();
  genresServices = r.XiRelationServiceNotationGenreNotation();
  modulesNotation = r.XiModuleNotation();
  servicesModules = r.XiRelationServiceNotationModuleNotation();
  devoirs = r.XiDevoir();
  notes = r.XiNoteDEleve();
  devoirsPeriodes = r.XiRelationDevoirRessourcePeriodeNotation();
  decisions = r.XiDecision();
  coordinateurs = r.XiRelationCoordinateurPromotion();
  ressourcesPeriodes = r.XiRelationRessourcePeriodeNotation();
  ressourcesServices = r.XiRelationRessourceServiceNotation();
  periodesServices = r.XiRelationPeriodeNotationServiceNotation();
  periodesModules = r.XiRelationPeriodeNotationModuleNotation();
  elevesPeriodes = r.XiRelationEleveRessourcePeriodeNotation();
  elevesServices = r.XiRelationEleveServiceNotation();
  appreciations = r.XiAppreciation();
  // From here on come the query objects, taken from the same root as the tables, so that a record
  // created through a table pointer and a query made through one of these concern the same base.
  requetesAdministre = r.RequetesAdministre();
  requetesAdministreUtilisateur = r.RequetesAdministreUtilisateur();
  requetesAnnulations = r.RequetesAnnulationCours();
  calculMoyenne = r.RequetesCalculMoyenne();
  requetesCalendrier = r.RequetesCalendrier();
  requetesClasses = r.RequetesClasses();
  requetesCours = r.RequetesCours();
  requetesFusion = r.RequetesCoursProtectionDemande();
  requetesCursus = r.RequetesCursus();
  requetesDemandes = r.RequetesDemandeReservation();
  requetesDisponibilite = r.RequetesDisponibilite();
  requetesEleves = r.RequetesEleves();
  requetesFamille = r.RequetesFamille();
  requetesLiens = r.RequetesLiensPartie();
  requetesMatieres = r.RequetesMatieres();
  requetesModeles = r.RequetesModelesCours();
  requetesNotation = r.RequetesNotation();
  requetesPanneaux = r.RequetesPanneauLumineux();
  requetesTemps = r.RequetesParametresTemps();
  requetesPersonnel = r.RequetesPersonnel();
  requetesPhoto = r.RequetesPhoto();
  requetesProfesseurs = r.RequetesProfesseurs();
  requetesResponsable = r.RequetesResponsable();
  requetesRessources = r.RequetesRessources();
  requetesRessourcesCours = r.RequetesRessourcesCours();
  requetesRessourcesEleves = r.RequetesRessourcesEleves();
  requetesSalles = r.RequetesSalles();
  requetesSites = r.RequetesSites();
  visuClasse = r.RequetesVisuClasse();
  visuEleve = r.RequetesVisuEleve();
  visuGroupe = r.RequetesVisuGroupe();
  visuRessources = r.RequetesVisuRessources();
  visuSalle = r.RequetesVisuSalle();

  TypeDescriptionGrille g;
  // The first date is a Monday, which JourSemaine counts on when it takes day offset 0 as Monday.
  g.PremiereDate = EncodeDate(2025, 9, 1);
  // 62 is 2+4+8+16+32: bits 1 to 5 are set and bit 0 is clear, which makes five days.
  g.Jours = TJourKC::CardinalEnEnsembleJoursKC(62);  // Monday to Friday
  // Two places an hour make a place half an hour long; ten hours give 20 places a day, and five
  // days give the 100 of the week.
  g.PlacesParHeure = 2;
  g.HeuresParJour = 10;
  // The grid takes effect with this call, so its fields must be filled beforehand. Jour later
  // reads the first date back from temps.
  temps.InitialiserDepuisGrille(g);  // 100 places a week
  notation.SetBaremeNotation(20);
  TypeCopieUtilisateur c;
  // Must equal the number TSessionEssai returns, since that is what ties this copy to the
  // connected user; change both together.
  c.NoOriginal = 12;
  c.Nom = "Durand";
  // The number is kept because Demande uses it as the requester when a test names none.
  copie = copies->Creer(c);
  // What a new course needs: its subject, the built-in weighting and
  // typology.
  TypeMatiere m;
  // Defaults are laid down first and the label set afterwards; in the other order the
  // initialisation could overwrite the label.
  matieres->InitialiserArticle(m);
  m.Libelle = "Mathématiques";
  // Cours, CoursPlace and the ServiceNotation overload without argument attach their records to
  // this subject.
  matiere = matieres->Creer(m);
  TypePonderation p{0, 60, 60};
  // The number from Creer goes straight to the setter and is not kept; a test that needs it has to
  // ask the table.
  ponderations->SetPonderationInitiale(ponderations->Creer(p));
  TypeTypologieCours ty{0, 0, "Aucun"};
  // One record plays two parts below: it is added to the initial typologies and also named as the
  // "none" typology, so both calls need the same number.
  const uint32_t aucun = typologies->Creer(ty);
  typologies->AjouterTypologieInitiale(aucun);
  typologies->SetTypologieAucun(aucun);
  TypeGenreNotation e;
  e.Libelle = "Écrit";
  // Kept as the genre of the assignments made by the Devoir overload that takes no genre.
  ecrit = genresNotation->Creer(e);
}
// Destroying racine is what releases the root. The other members are references, raw pointers and
// numbers, which release nothing themselves, so they must not be used once the fixture is gone.
TBaseEssai::~TBaseEssai() = default;

}  // namespace essai
