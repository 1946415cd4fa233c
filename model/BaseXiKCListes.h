/*
 * Supplies the data from which the root's declarations and creation code are generated; the macros
 * produce nothing until they are given an X. Objects build up in layers: parameter objects first,
 * then tables, query objects and display queries, each taking earlier objects as constructor
 * arguments. The order within a list is therefore a dependency order. An argument is read from the
 * root's field when its entry is created, so naming an object that comes later still compiles but
 * passes null. Every argument class needs an entry of its own, except the connected-user manager,
 * which the root receives from outside.
 */
#pragma once
// The content of a data-model root, declared once: the parameter objects,
// the tables, the query objects with the week-and-place factory among them,
// and the display queries, each in creation (and registration) order with
// the arguments of its constructor. An entry is X(name, argument classes...)
// where the class is T followed by the name (the root's accessor is the
// name); an argument class stands for the root's object of that class,
// IGestionUtilisateurConnecte for the connected-user manager the root
// receives. The root expands these lists into its fields, its accessors and
// its creation steps (model/BaseXiKC.h); nothing else lists them.
//
// Where a constructor takes fewer objects than the object needs elsewhere
// (the cancellation queries keep the seven they use), the entry gives those,
// in list order.

// clang-format off

// Created by CreerParametres, registered with AjouterParametres.
#define KC_XIKC_PARAMETRES(X) \
  X(ParametresArchivage) \
  X(ParametresConfiguration) \
  X(ParametresExportICAL) \
  X(ParametresExportCarnelis) \
  X(ParametresExportSQL) \
  X(ParametresExportTexte) \
  X(ParametresImportSQL) \
  X(ParametresImportTexte) \
  X(ParametresIndispoParDefaut) \
  X(ParametresModificationTraduction) \
  X(ParametresNotation) \
  X(ParametresProprietes) \
  X(ParametresSauvegarde) \
  X(ParametresSauvegardeMonoposte) \
  X(ParametresStatutProfesseur) \
  X(ParametresTemps) \
  X(ParametresLibelleHeure, TParametresTemps) \
  X(ParametresDemiPension, TParametresLibelleHeure, TParametresTemps) \
  X(ParametresLibelleSequence, TParametresTemps) \
  X(ParametresSite, TParametresTemps)

// Created by CreerTables, registered with AjouterTable.
// Two halves, each built in its own unit (model/BaseXiKCTables*.cpp).
#define KC_XIKC_TABLES(X) KC_XIKC_TABLES_1(X) KC_XIKC_TABLES_2(X)
// Mostly alphabetical, but an entry moves after what it needs: XiCopieUtilisateur comes before
// XiCalendrier, XiGenreEtablissement before XiEtablissement, XiPays before XiLieu. Chains follow
// the same rule: XiServiceNotation, then XiDevoir, then XiNoteDEleve. No entry here takes a table
// of the second half, so this half can be created first. The position also fixes the table's index
// in the base, and with it the order of emptying, reference declaration and transactions; an
// insertion shifts the index of every later table. Each line but the last needs its trailing
// backslash, or the list ends there.
#define KC_XIKC_TABLES_1(X) \
  X(XiActiviteEntreprise) \
  X(XiAssurance) \
  X(XiAutorisationProfesseur) \
  X(XiAvantageEnNature) \
  X(XiCalendrierNotationHistorique) \
  X(XiCivilite) \
  X(XiCopieGroupeUtilisateur) \
  X(XiCopieUtilisateur, IGestionUtilisateurConnecte) \
  X(XiCalendrier, TXiCopieUtilisateur) \
  X(XiCalendrierNotation, TXiCopieUtilisateur) \
  X(XiCoutHoraire) \
  X(XiCursus, TXiCopieUtilisateur) \
  X(XiDecision) \
  X(XiEleveHistorique) \
  X(XiEntete) \
  X(XiFamille, TParametresConfiguration, TXiCopieUtilisateur) \
  X(XiFichierExterne) \
  X(XiFonctionDansEntreprise) \
  X(XiFormatImpression, TXiFichierExterne) \
  X(XiGenreEtablissement) \
  X(XiEtablissement, TXiGenreEtablissement) \
  X(XiGenreNotation) \
  X(XiJourFerie) \
  X(XiLibelleMatiereCursus) \
  X(XiLienParente) \
  X(XiParvanel) \
  X(XiMailType) \
  X(XiMatiere, TXiCopieUtilisateur) \
  X(XiModaliteAdmission) \
  X(XiModificationTraduction) \
  X(XiModule, TXiCopieUtilisateur) \
  X(XiMatiereCursus, TXiCursus, TXiLibelleMatiereCursus, TXiMatiere, TXiModule) \
  X(XiMotifAnnulation) \
  X(XiMotifCotisation) \
  X(XiMutuelle) \
  X(XiPanneauLumineux, TParametresTemps, TXiCopieUtilisateur) \
  X(XiInfoAfficheePanneauLumineux, TXiPanneauLumineux) \
  X(XiPays) \
  X(XiLieu, TXiPays) \
  X(XiPeriode, TXiCalendrier) \
  X(XiPeriodeNotation, TXiCalendrierNotation, TXiCopieUtilisateur) \
  X(XiPeriodeNotationHistorique, TXiCalendrierNotationHistorique) \
  X(XiPersonnel, TXiCivilite, TXiCopieUtilisateur) \
  X(XiPonderation) \
  X(XiProfession) \
  X(XiProvince) \
  X(XiEleve, TParametresConfiguration, TXiAssurance, TXiCivilite, TXiCopieUtilisateur, TXiFichierExterne, TXiLieu,   \
    TXiModaliteAdmission, TXiMotifCotisation, TXiMutuelle, TXiPays, TXiProvince) \
  X(XiEntreprise, TXiActiviteEntreprise, TXiCivilite, TXiCopieUtilisateur, TXiFonctionDansEntreprise, TXiLieu,       \
    TXiPays, TXiProvince) \
  X(XiMaitreDeStage, TXiCivilite, TXiCopieUtilisateur, TXiEntreprise, TXiFonctionDansEntreprise) \
  X(XiPublicationSurInternet) \
  X(XiRapportDImport, TXiFichierExterne) \
  X(XiRegroupementCours) \
  X(XiRelationCursusModule, TXiCursus, TXiModule) \
  X(XiRelationMatieres, TXiMatiere) \
  X(XiRessourceHistorique) \
  X(XiServiceNotation, TParametresNotation, TXiMatiere) \
  X(XiDevoir, TXiGenreNotation, TXiServiceNotation) \
  X(XiNoteDEleve, TXiDevoir, TXiEleve) \
  X(XiRelationPeriodeNotationServiceNotation, TXiCalendrierNotation, TXiPeriodeNotation, TXiServiceNotation) \
  X(XiAppreciation, TXiEleve, TXiRelationPeriodeNotationServiceNotation) \
  X(XiRelationEleveServiceNotation, TXiEleve, TXiRelationPeriodeNotationServiceNotation) \
  X(XiRelationServiceNotationGenreNotation, TXiGenreNotation, TXiServiceNotation) \
  X(XiRelationServicesNotation, TXiServiceNotation) \
  X(XiServiceNotationHistorique) \
  X(XiRelationHistoriquePeriodeNotationServiceNotation, TXiCalendrierNotationHistorique,                             \
    TXiPeriodeNotationHistorique, TXiServiceNotationHistorique) \
  X(XiSignature) \
  X(XiMaquetteBulletin, TXiEntete, TXiSignature) \
  X(XiMaquetteReleve, TXiEntete, TXiSignature) \
  X(XiSite) \
  X(XiSituation) \
  X(XiResponsable, TXiCivilite, TXiLieu, TXiPays, TXiProfession, TXiProvince, TXiSituation) \
  X(XiRelationEleveResponsable, TXiEleve, TXiLienParente, TXiResponsable) \
  X(XiSourceImportAuto) \
  X(XiSousFamille, TParametresConfiguration, TXiFamille)
// Continues the first half and relies on its tables. XiStatutProfesseur leads because XiRessource
// takes it; XiRessource itself takes 3 parameter objects and 13 tables, 12 of them from the first
// half, and comes early because many later entries need it. XiTypologieCours precedes XiCours,
// which precedes XiDemandeReservation, which precedes XiDemandeReservationHistoriqueCours. A
// relation follows both of its ends: XiRelationDemandeReservationRelationCours comes after
// XiDemandeReservation and XiRelationCours, and XiURL stands just before the relation that uses
// it. Arguments are passed in the order written, so they must match the constructor's parameters
// one for one.
#define KC_XIKC_TABLES_2(X) \
  X(XiStatutProfesseur) \
  X(XiRessource, TParametresConfiguration, TParametresNotation, TParametresStatutProfesseur,                         \
    TXiAutorisationProfesseur, TXiCalendrier, TXiCivilite, TXiCopieUtilisateur, TXiCoutHoraire, TXiFichierExterne,   \
    TXiLieu, TXiMaquetteBulletin, TXiMaquetteReleve, TXiPays, TXiProvince, TXiSite, TXiStatutProfesseur) \
  X(XiAuthentifiant, TXiEleve, TXiPersonnel, TXiResponsable, TXiRessource) \
  X(XiDisponibiliteRessource, TXiRessource) \
  X(XiDocumentJoint, TXiFichierExterne, TXiRessource) \
  X(XiLettreType, TXiEntete, TXiFichierExterne) \
  X(XiLettreEnvoyee, TXiEntete, TXiFichierExterne, TXiLettreType) \
  X(XiLiensPartie, TXiRessource) \
  X(XiModuleNotation, TParametresNotation, TXiRessource) \
  X(XiModuleNotationHistorique, TParametresNotation, TXiRessource, TXiRessourceHistorique) \
  X(XiPartition, TXiRessource) \
  X(XiProgramme, TXiRessource) \
  X(XiProgrammeContenu, TXiProgramme) \
  X(XiProtectionRessource, TXiCopieGroupeUtilisateur, TXiCopieUtilisateur, TXiRessource) \
  X(XiQuotitesProfesseur, TParametresConfiguration, TParametresStatutProfesseur, TXiRessource, TXiStatutProfesseur) \
  X(XiRelationCoordinateurPromotion, TXiRessource) \
  X(XiRelationCoutProfesseur, TXiCoutHoraire, TXiRessource) \
  X(XiRelationDevoirRessourcePeriodeNotation, TXiCalendrierNotation, TXiDevoir, TXiPeriodeNotation, TXiRessource) \
  X(XiRelationDocumentJoint, TXiDocumentJoint, TXiProgrammeContenu) \
  X(XiRelationEleveRessourcePeriodeNotation, TXiDecision, TXiEleve, TXiPeriodeNotation, TXiRessource) \
  X(XiRelationHistoriquePeriodeNotationModuleNotation, TXiCalendrierNotationHistorique, TXiModuleNotationHistorique, \
    TXiPeriodeNotationHistorique) \
  X(XiRelationHistoriqueRessourceEleve, TXiEleve, TXiEleveHistorique, TXiRessource, TXiRessourceHistorique) \
  X(XiMoyenneHistorique, TParametresNotation, TXiPeriodeNotationHistorique, TXiRelationHistoriqueRessourceEleve,     \
    TXiServiceNotationHistorique) \
  X(XiRelationHistoriqueRessourcePeriodeNotation, TXiCalendrierNotationHistorique, TXiPeriodeNotationHistorique,     \
    TXiRessource, TXiRessourceHistorique) \
  X(XiRelationHistoriqueServiceNotationModuleNotation, TXiModuleNotationHistorique, TXiServiceNotationHistorique) \
  X(XiRelationLogisticienSalle, TXiPersonnel, TXiRessource) \
  X(XiRelationPanneauLumineuxRessource, TXiPanneauLumineux, TXiRessource) \
  X(XiRelationPeriodeNotationModuleNotation, TXiCalendrierNotation, TXiModuleNotation, TXiPeriodeNotation) \
  X(XiRelationProfesseurDiplome, TXiRessource) \
  X(XiRelationProgrammeRessource, TXiMatiere, TXiProgramme, TXiRessource) \
  X(XiRelationRessourceEleve, TXiEleve, TXiRessource) \
  X(XiRelationRessourceMatiere, TXiMatiere, TXiRessource) \
  X(XiRelationRessourcePartition, TXiPartition, TXiRessource) \
  X(XiRelationRessourcePeriodeNotation, TXiCalendrierNotation, TXiPeriodeNotation, TXiRessource) \
  X(XiRelationRessources, TXiRessource) \
  X(XiRelationRessourceServiceNotation, TXiRessource, TXiServiceNotation) \
  X(XiRelationServiceNotationModuleNotation, TXiModuleNotation, TXiServiceNotation) \
  X(XiRessourceCursus, TXiCursus, TXiPeriode, TXiRessource) \
  X(XiSMSType) \
  X(XiMotifAbsence, TXiLettreType, TXiSMSType) \
  X(XiAbsenceEleve, TXiCopieUtilisateur, TXiEleve, TXiLettreType, TXiMotifAbsence, TXiRessource, TXiSMSType) \
  X(XiSMSEnvoye, TXiSMSType) \
  X(XiStage, TParametresConfiguration, TXiEleve, TXiEntreprise, TXiMaitreDeStage, TXiRessource) \
  X(XiDatesDeStage, TXiStage) \
  X(XiDocumentDeStage, TXiFichierExterne, TXiStage) \
  X(XiRelationStageAvantageEnNature, TXiAvantageEnNature, TXiStage) \
  X(XiTrajetSite, TXiSite) \
  X(XiTypologieCours) \
  X(XiApportCursus, TXiMatiereCursus, TXiTypologieCours) \
  X(XiCours, TParametresTemps, TXiCopieUtilisateur, TXiMatiere, TXiPonderation, TXiRegroupementCours, TXiRessource,  \
    TXiSite, TXiTypologieCours) \
  X(XiRelationParenteCours, TXiCours) \
  X(XiAnnulationCours, TXiCopieUtilisateur, TXiCours, TXiMatiere, TXiMotifAnnulation, TXiPonderation, TXiRessource,  \
    TXiSite, TXiTypologieCours) \
  X(XiAppel, TXiCours) \
  X(XiDemandeReservation, TXiCopieUtilisateur, TXiCours, TXiPeriode, TXiRessource, TXiSite) \
  X(XiDemandeReservationHistoriqueCours, TXiDemandeReservation, TXiMatiere, TXiTypologieCours) \
  X(XiDisponibiliteCours, TXiCours) \
  X(XiModeleCours, TParametresTemps, TXiCopieUtilisateur, TXiPonderation, TXiSite, TXiTypologieCours) \
  X(XiOral, TXiCours, TXiLettreType) \
  X(XiPersonnalisationCursus, TXiApportCursus, TXiRessourceCursus) \
  X(XiProtectionCours, TXiCopieGroupeUtilisateur, TXiCopieUtilisateur, TXiCours) \
  X(XiProtectionModeleCours, TXiCopieGroupeUtilisateur, TXiCopieUtilisateur, TXiModeleCours) \
  X(XiRelationAnnulationCoursRessource, TXiAnnulationCours, TXiRessource) \
  X(XiRelationCours, TXiCours, TXiRessource) \
  X(XiRelationCoursCursus, TXiCours, TXiCursus, TXiModule) \
  X(XiRelationDemandeReservationDestinataire, TXiCopieGroupeUtilisateur, TXiCopieUtilisateur, TXiDemandeReservation) \
  X(XiRelationDemandeReservationHistoriqueCoursRessource, TXiDemandeReservationHistoriqueCours, TXiRessource) \
  X(XiRelationDemandeReservationRelationCours, TXiDemandeReservation, TXiRelationCours) \
  X(XiRelationDemandeReservationSalleInitiale, TXiDemandeReservation, TXiRessource) \
  X(XiRelationDemandeReservationSousFamille, TXiDemandeReservation, TXiSousFamille) \
  X(XiRelationFamille, TXiCalendrier, TXiCalendrierNotation, TXiCours, TXiCursus, TXiEleve, TXiEntreprise,           \
    TXiFamille, TXiMaitreDeStage, TXiMatiere, TXiModule, TXiPanneauLumineux, TXiPeriodeNotation, TXiRessource,       \
    TXiSousFamille) \
  X(XiRelationModeleCoursFamille, TXiModeleCours, TXiSousFamille) \
  X(XiRelationOralEleve, TXiEleve, TXiOral) \
  X(XiURL) \
  X(XiRelationURLProgrammeContenu, TXiProgrammeContenu, TXiURL)

// Created by CreerRequetes, registered with AjouterRequetes; the factory
// (FABRIQUE) is created in its place but kept by the root, not registered.
#define KC_XIKC_REQUETES(X, FABRIQUE) \
  X(RequetesAdministre, TXiMatiere, TXiRessource, TXiEleve, TXiCours, TXiDemandeReservation,                         \
    TXiRelationDemandeReservationDestinataire, TXiCopieUtilisateur, TXiCalendrier, TXiCursus, TXiFamille,            \
    TXiModeleCours, TXiModule) \
  X(RequetesAdministreUtilisateur, TXiCopieUtilisateur, TXiCopieGroupeUtilisateur) \
  X(RequetesCalculMoyenne, TParametresNotation) \
  X(RequetesCalendrier, TXiCalendrier, TXiPeriode) \
  X(RequetesClasses, TXiRessource, TXiRelationRessources, TXiRelationFamille, TXiRelationRessourcePartition,         \
    TXiRelationRessourceEleve, TXiPartition) \
  X(RequetesCursus, TXiCursus, TXiModule, TXiRelationCursusModule, TXiMatiereCursus, TXiApportCursus,                \
    TXiPersonnalisationCursus, TXiRessourceCursus, TXiLibelleMatiereCursus) \
  X(RequetesDisponibilite, TXiDisponibiliteRessource, TParametresTemps) \
  X(RequetesFamille, TXiSousFamille, TXiRelationFamille) \
  X(RequetesJourFerie, TXiJourFerie, TParametresTemps) \
  X(RequetesMessage, TXiFichierExterne, TXiLettreType, TXiLettreEnvoyee, TXiSMSType) \
  X(RequetesModelesCours, TXiModeleCours, TXiCopieGroupeUtilisateur, TXiCopieUtilisateur, TXiProtectionModeleCours,  \
    TParametresTemps) \
  X(RequetesNotationHistorique, TRequetesCalculMoyenne, TXiCalendrierNotationHistorique, TXiEleve,                   \
    TXiEleveHistorique, TXiModuleNotationHistorique, TXiMoyenneHistorique, TXiPeriodeNotationHistorique,             \
    TXiRelationHistoriquePeriodeNotationModuleNotation, TXiRelationHistoriquePeriodeNotationServiceNotation,         \
    TXiRelationHistoriqueRessourcePeriodeNotation, TXiRelationHistoriqueServiceNotationModuleNotation,               \
    TXiRelationHistoriqueRessourceEleve, TXiRelationRessourceEleve, TXiRessource, TXiRessourceHistorique,            \
    TXiServiceNotationHistorique) \
  X(RequetesParametresTemps, TParametresTemps) \
  FABRIQUE(FactoryTypeSemaineEtPlace, TParametresTemps, TParametresLibelleHeure, TRequetesParametresTemps) \
  X(RequetesPersonnel, TXiPersonnel, TXiAuthentifiant, TXiCopieUtilisateur) \
  X(RequetesPhoto, TXiFichierExterne, TXiEleve, TXiRessource) \
  X(RequetesPublicationSurInternet, TXiPublicationSurInternet, TParametresSite, TParametresConfiguration) \
  X(RequetesResponsable, TXiAuthentifiant) \
  X(RequetesSalles, TXiRessource, TXiRelationRessources, TXiAuthentifiant, TXiCoutHoraire) \
  X(RequetesRessources, TParametresConfiguration, TXiRessource, TXiRelationRessources, TXiRelationFamille,           \
    TXiRelationRessourcePartition, TRequetesSalles, TRequetesClasses) \
  X(RequetesCours, TXiCours, TXiRelationParenteCours, TXiRegroupementCours, TXiRelationCours, TXiRessource,          \
    TXiDemandeReservation, TXiJourFerie, TXiPonderation, TXiProgramme, TXiProgrammeContenu,                          \
    TXiRelationProgrammeRessource, TXiRelationDocumentJoint, TRequetesRessources, TRequetesParametresTemps,          \
    TXiDisponibiliteCours, TParametresTemps) \
  X(RequetesCoursProtectionDemande, TXiCours, TXiProtectionCours, TXiRelationParenteCours, TParametresTemps,         \
    TRequetesCours, TXiDisponibiliteCours, TXiOral) \
  X(RequetesDemandeReservation, TXiRessource, TXiDemandeReservation, TXiRelationDemandeReservationSalleInitiale,     \
    TXiRelationDemandeReservationDestinataire, TXiDemandeReservationHistoriqueCours,                                 \
    TXiRelationDemandeReservationHistoriqueCoursRessource, TXiRelationDemandeReservationRelationCours,               \
    TXiCopieUtilisateur, TXiCours, TXiRelationCours, TXiRelationDemandeReservationSousFamille, TParametresTemps,     \
    TRequetesAdministreUtilisateur, TRequetesParametresTemps, TRequetesCours) \
  X(RequetesEleves, TXiEleve, TXiRessource, TXiRelationRessourceEleve, TXiAuthentifiant, TXiPartition,               \
    TXiRelationRessourcePartition, TRequetesRessources, TRequetesClasses, TParametresTemps) \
  X(RequetesElevesCours, TXiEleve, TXiRelationRessourceEleve, TXiRelationCours, TXiCours, TRequetesCours,            \
    TRequetesEleves, TRequetesRessources, TParametresTemps) \
  X(RequetesLiensPartie, TXiLiensPartie, TXiRessource, TParametresConfiguration, TParametresTemps,                   \
    TRequetesRessources, TRequetesEleves) \
  X(RequetesOral, TParametresTemps, TXiOral, TXiRelationOralEleve, TXiCours, TXiMatiere, TRequetesElevesCours,       \
    TRequetesCours) \
  X(RequetesProfesseurs, TXiRessource, TXiCours, TXiMatiere, TXiRelationCours, TXiRelationProfesseurDiplome,         \
    TXiRelationRessourceMatiere, TXiRelationCoutProfesseur, TXiStatutProfesseur, TXiAuthentifiant,                   \
    TXiQuotitesProfesseur, TXiAutorisationProfesseur, TRequetesRessources) \
  X(RequetesRessourcesCours, TXiRessource, TXiCours, TXiRelationCours, TXiRelationRessources, TXiCoutHoraire,        \
    TRequetesCours, TRequetesRessources, TRequetesProfesseurs, TRequetesClasses, TRequetesSalles, TParametresTemps) \
  X(RequetesRessourcesEleves, TXiRessource, TXiEleve, TRequetesRessources, TRequetesEleves) \
  X(RequetesSeance, TXiCours, TXiRelationCours, TXiRelationRessourceEleve, TXiAbsenceEleve, TXiRessource,            \
    TRequetesCours, TRequetesEleves, TRequetesElevesCours, TFactoryTypeSemaineEtPlace, TParametresTemps) \
  X(RequetesAbsenceEleve, TXiAbsenceEleve, TRequetesSeance, TParametresTemps) \
  X(RequetesNotation, TRequetesCalculMoyenne, TRequetesEleves, TRequetesRessources, TRequetesClasses,                \
    TRequetesAbsenceEleve, TParametresTemps, TParametresNotation, TXiDevoir, TXiNoteDEleve, TXiPeriodeNotation,      \
    TXiCalendrierNotation, TXiServiceNotation, TXiRelationServicesNotation, TXiModuleNotation, TXiMaquetteBulletin,  \
    TXiRelationPeriodeNotationModuleNotation, TXiRelationPeriodeNotationServiceNotation,                             \
    TXiRelationRessourcePeriodeNotation, TXiRelationEleveRessourcePeriodeNotation,                                   \
    TXiRelationRessourceServiceNotation, TXiRelationServiceNotationGenreNotation,                                    \
    TXiRelationServiceNotationModuleNotation, TXiRelationEleveServiceNotation,                                       \
    TXiRelationDevoirRessourcePeriodeNotation, TXiRelationCoordinateurPromotion, TXiRessource) \
  X(RequetesSites, TXiCours, TXiRelationCours, TXiRessource, TXiSite, TXiTrajetSite, TRequetesCours,                 \
    TRequetesRessources, TRequetesSalles, TParametresTemps) \
  X(RequetesAnnulationCours, TXiAnnulationCours, TXiRelationAnnulationCoursRessource, TXiRessource,                  \
    TRequetesRessources, TRequetesEleves, TParametresTemps, TRequetesParametresTemps) \
  X(RequetesMatieres, TXiMatiere, TXiRelationRessourceMatiere, TXiRessource, TXiCours, TXiAnnulationCours,           \
    TXiDemandeReservationHistoriqueCours, TXiMatiereCursus, TRequetesEleves, TRequetesCours,                         \
    TRequetesAnnulationCours) \
  X(RequetesCoursCursus, TXiCours, TXiRessource, TXiPeriode, TXiRelationCours, TXiRelationCoursCursus,               \
    TXiRessourceCursus, TXiRelationCursusModule, TXiMatiereCursus, TRequetesMatieres, TRequetesCours,                \
    TRequetesCursus, TRequetesCalendrier) \
  X(RequetesPanneauLumineux, TXiAuthentifiant, TXiRelationPanneauLumineuxRessource, TXiCours, TXiRelationCours,      \
    TXiAnnulationCours, TXiInfoAfficheePanneauLumineux, TXiRessource, TRequetesClasses, TRequetesAnnulationCours) \
  X(RequetesStage, TParametresTemps, TXiStage, TXiDatesDeStage, TXiEntreprise, TXiMaitreDeStage) \
  X(RequetesTypologieCours, TXiTypologieCours, TParametresTemps)

// Created by CreerRequetesVisu, registered with AjouterRequetes.
#define KC_XIKC_REQUETES_VISU(X) \
  X(RequetesVisuCalendrier, TXiCalendrier, TXiPeriode) \
  X(RequetesVisuClasse, TXiRessource, TXiPartition, TXiRelationRessources, TXiRelationRessourcePartition,            \
    TRequetesRessources, TRequetesClasses) \
  X(RequetesVisuCPCalculMoyenne, TRequetesCalculMoyenne) \
  X(RequetesVisuCursus, TXiCursus, TXiModule, TXiRessourceCursus, TXiRessource, TXiCalendrier, TXiPeriode,           \
    TRequetesVisuCalendrier) \
  X(RequetesVisuEntreprise, TXiEntreprise, TXiCivilite, TXiLieu, TXiPays, TXiFonctionDansEntreprise,                 \
    TXiActiviteEntreprise, TXiProvince) \
  X(RequetesVisuFamille, TXiFamille, TXiSousFamille) \
  X(RequetesVisuGroupe, TXiRessource) \
  X(RequetesVisuLibelleHeure, TParametresTemps, TParametresLibelleHeure, TRequetesParametresTemps) \
  X(RequetesVisuMaitreDeStage, TXiMaitreDeStage, TXiCivilite, TXiLieu, TXiPays, TXiEntreprise,                       \
    TXiFonctionDansEntreprise, TXiProvince) \
  X(RequetesVisuMatiere, TXiMatiere) \
  X(RequetesVisuAbsenceEleve, TXiAbsenceEleve, TXiCours, TRequetesElevesCours, TRequetesSeance,                      \
    TRequetesVisuMatiere, TParametresTemps) \
  X(RequetesVisuMessage, TXiLettreType, TXiLettreEnvoyee, TXiSMSType, TXiRessource, TXiEleve, TXiResponsable,        \
    TXiCivilite, TXiPersonnel, TXiEntreprise, TXiMaitreDeStage, TXiCopieUtilisateur) \
  X(RequetesVisuOral, TParametresLibelleHeure, TParametresTemps, TXiOral, TXiRelationOralEleve, TXiCours,            \
    TRequetesOral) \
  X(RequetesVisuPanneauLumineux, TXiAuthentifiant, TRequetesPanneauLumineux) \
  X(RequetesVisuParametresTemps, TParametresTemps) \
  X(RequetesVisuPersonnel, TXiPersonnel, TXiRelationLogisticienSalle, TXiCopieUtilisateur, TXiAuthentifiant,         \
    TXiCivilite, TRequetesPersonnel) \
  X(RequetesVisuResponsable, TXiResponsable, TXiCivilite, TXiLieu, TXiPays, TXiRessource, TXiEleve,                  \
    TXiRelationEleveResponsable, TXiRelationRessourceEleve, TXiAuthentifiant, TXiProvince, TRequetesResponsable) \
  X(RequetesVisuRessources, TXiPartition, TXiRelationRessources, TXiRessource, TXiSite,                              \
    TXiRelationRessourcePartition, TRequetesRessources, TRequetesClasses, TRequetesVisuClasse, TRequetesVisuGroupe) \
  X(RequetesVisuEleve, TXiEleve, TXiRelationRessourceEleve, TXiCivilite, TXiLieu, TXiPays, TXiCopieUtilisateur,      \
    TXiCopieGroupeUtilisateur, TXiAuthentifiant, TXiProvince, TXiModaliteAdmission, TRequetesVisuRessources,         \
    TRequetesVisuClasse, TRequetesVisuGroupe, TRequetesEleves, TRequetesElevesCours, TParametresTemps) \
  X(RequetesVisuProfesseur, TXiRessource, TXiCivilite, TXiLieu, TXiPays, TXiStatutProfesseur, TXiCoutHoraire,        \
    TXiRelationCoutProfesseur, TXiAuthentifiant, TXiProvince, TXiAutorisationProfesseur, TRequetesProfesseurs,       \
    TParametresConfiguration, TRequetesVisuRessources, TRequetesVisuClasse) \
  X(RequetesVisuSalle, TXiRessource, TXiSite, TXiAuthentifiant, TXiCoutHoraire, TParametresSite,                     \
    TParametresConfiguration, TRequetesSalles, TRequetesVisuRessources) \
  X(RequetesVisuDemandeReservation, TXiDemandeReservation, TXiRelationDemandeReservationDestinataire,                \
    TXiCopieGroupeUtilisateur, TXiCopieUtilisateur, TXiRelationCours, TXiDemandeReservationHistoriqueCours,          \
    TXiRelationDemandeReservationHistoriqueCoursRessource, TXiPeriode, TXiRessource, TParametresTemps,               \
    TParametresLibelleHeure, TRequetesParametresTemps, TRequetesAdministreUtilisateur, TRequetesCours,               \
    TRequetesDemandeReservation, TRequetesFamille, TRequetesVisuGroupe, TRequetesVisuClasse, TRequetesVisuSalle,     \
    TRequetesVisuProfesseur, TRequetesVisuFamille) \
  X(RequetesVisuSites, TXiSite, TXiTrajetSite, TXiRessource, TRequetesSites, TRequetesCours,                         \
    TRequetesVisuParametresTemps, TParametresTemps) \
  X(RequetesVisuStage, TXiStage, TXiAvantageEnNature, TXiRelationStageAvantageEnNature) \
  X(RequetesVisuTypologieCours, TXiTypologieCours) \
  X(RequetesVisuAnnulationCours, TXiAnnulationCours, TXiMotifAnnulation, TXiRelationAnnulationCoursRessource,        \
    TParametresTemps, TParametresLibelleHeure, TRequetesAnnulationCours, TRequetesParametresTemps,                   \
    TRequetesVisuParametresTemps, TRequetesVisuTypologieCours) \
  X(RequetesVisuCours, TXiCours, TXiCopieUtilisateur, TXiRelationCoursCursus, TParametresTemps,                      \
    TParametresLibelleHeure, TRequetesParametresTemps, TRequetesVisuParametresTemps, TRequetesVisuProfesseur,        \
    TRequetesVisuTypologieCours, TRequetesVisuCursus, TRequetesVisuMatiere)

// clang-format on
