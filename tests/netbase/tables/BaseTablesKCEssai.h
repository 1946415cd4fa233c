/*
 * Builds one fully populated data-model base from fixed values and turns single tables of it into
 * bytes and back. TBaseTablesKCNue makes the model root and the network base over it;
 * CreerReferences then creates the articles that the rest points to and returns their numbers in a
 * TReferences. RemplirTables takes both and calls the Remplir helpers in dependency order. The
 * base itself is the shared state: many helpers find what an earlier one made by taking the first
 * number of a table, and get 0 when that table is still empty. EcrireSection and LireSection work
 * on one registered TNetXi at a time, so the tables to be written or read must have been
 * instantiated on the network base first.
 */
#pragma once
// A product base for the tests, the fuzz target and the benchmark of the
// table descriptors: the data-model tables they read and write (and those
// these refer to), a network base of a chosen file version, and recording
// business services in the base's proxy list (ServicesTablesKCEssai.h). A
// table section is written and read the way the base file does it.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/stream/BinaryFormatter.h"
#include "model/Absences.h"
#include "model/Administres.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/DemandesReservation.h"
#include "model/Devoirs.h"
#include "model/Entreprises.h"
#include "model/Eleves.h"
#include "model/Entetes.h"
#include "model/Etablissements.h"
#include "model/Familles.h"
#include "model/HistoriqueNotes.h"
#include "model/ImportsTraductions.h"
#include "model/LiensNotation.h"
#include "model/MaquettesBulletinReleve.h"
#include "model/ModelesCours.h"
#include "model/Oraux.h"
#include "model/PanneauxLumineux.h"
#include "model/Protections.h"
#include "model/Partitions.h"
#include "model/Personnels.h"
#include "model/Professeurs.h"
#include "model/Responsables.h"
#include "model/TrajetsSites.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresNotation.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/ParametresTemps.h"
#include "model/Periodes.h"
#include "model/PeriodesNotation.h"
#include "model/Programmes.h"
#include "model/PublicationSurInternet.h"
#include "model/RelationsCours.h"
#include "model/RelationsDemandesReservation.h"
#include "model/RelationsMatieres.h"
#include "model/RequetesMatieres.h"
#include "model/ServicesNotation.h"
#include "model/Stages.h"
#include "model/ListesLibelles.h"
#include "model/MessagesEnvoyes.h"
#include "netbase/NetXiKC.h"
#include "netbase/tables/TablesKC.h"
#include "tests/model/BaseEssai.h"
#include "tests/netbase/BaseNetEssai.h"
#include "tests/netbase/FichierBaseAncienEssai.h"

namespace essai_tables {

using namespace kc;
using ::essai::TSessionEssai;

// The product's data-model root, with handles on the tables and parameter
// objects the descriptors' tests use; its time grid a fixed one (Monday to
// Friday from 1 September 2025, 2 places an hour, 10 hours a day).
class TBaseXiTablesKC : public TBaseXiKC {
 public:
  // Construction only passes the root a new test session as its connected user. The handles below
  // are still null at this point; they get their values when CreerParametres and CreerTables run.
  TBaseXiTablesKC() : TBaseXiKC(0, NouvelleInterface<IGestionUtilisateurConnecte, TSessionEssai>()) {}

  // The four parameter handles are plain pointers to objects obtained from the root's accessors in
  // CreerParametres. This class never deletes them, and they must not be used once the root is
  // gone.
  TParametresConfiguration* Configuration = nullptr;
  TParametresNotation* Notation = nullptr;
  TParametresStatutProfesseur* Statuts = nullptr;
  TParametresTemps* Temps = nullptr;
  // From here on the handles are tables, taken in CreerTables. A new handle needs both a field
  // here and an assignment there; with the field alone it stays null and the first call through it
  // fails.
  TXiCopieUtilisateur* Copies = nullptr;
  TXiAutorisationProfesseur* Autorisations = nullptr;
  TXiCalendrier* Calendriers = nullptr;
  TXiPeriode* Periodes = nullptr;
  TXiJourFerie* JoursFeries = nullptr;
  TXiCivilite* Civilites = nullptr;
  TXiCoutHoraire* Couts = nullptr;
  TXiFichierExterne* Fichiers = nullptr;
  TXiPays* Pays = nullptr;
  TXiLieu* Lieux = nullptr;
  TXiProvince* Provinces = nullptr;
  TXiSite* Sites = nullptr;
  TXiStatutProfesseur* StatutsProfesseurs = nullptr;
  TXiEntete* Entetes = nullptr;
  TXiSignature* Signatures = nullptr;
  TXiMaquetteBulletin* Bulletins = nullptr;
  TXiMaquetteReleve* Releves = nullptr;
  TXiMatiere* Matieres = nullptr;
  TXiPonderation* Ponderations = nullptr;
  TXiRegroupementCours* Regroupements = nullptr;
  TXiTypologieCours* Typologies = nullptr;
  // Teachers, classes and rooms are all articles of this one table, told apart by their
  // TypeGenreRessource. Their numbers therefore come from the same numbering, and a relation with
  // a plain resource number can take any of the three.
  TXiRessource* Ressources = nullptr;
  TXiCours* Cours = nullptr;
  TXiRelationCours* RelationsCours = nullptr;
  TXiRelationParenteCours* RelationsParente = nullptr;
  TXiModeleCours* Modeles = nullptr;
  TXiLienParente* LiensParente = nullptr;
  TXiProfession* Professions = nullptr;
  TXiSituation* Situations = nullptr;
  TXiPublicationSurInternet* Publication = nullptr;
  TXiCopieGroupeUtilisateur* CopiesGroupes = nullptr;
  TXiParvanel* Parvanel = nullptr;
  TXiTrajetSite* Trajets = nullptr;
  TXiGenreEtablissement* GenresEtablissement = nullptr;
  TXiEtablissement* Etablissements = nullptr;
  TXiEleve* Eleves = nullptr;
  TXiPersonnel* Personnels = nullptr;
  TXiResponsable* Responsables = nullptr;
  TXiPanneauLumineux* Panneaux = nullptr;
  TXiAuthentifiant* Authentifiants = nullptr;
  TXiQuotitesProfesseur* Quotites = nullptr;
  TXiRelationProfesseurDiplome* Diplomes = nullptr;
  TXiRelationCoutProfesseur* CoutsProfesseurs = nullptr;
  TXiRelationLogisticienSalle* Logisticiens = nullptr;
  TXiRelationCoordinateurPromotion* Coordinateurs = nullptr;
  TXiRelationRessources* RelationsRessources = nullptr;
  TXiLiensPartie* LiensPartie = nullptr;
  TXiPartition* Partitions = nullptr;
  TXiRelationRessourcePartition* RelationsPartition = nullptr;
  TXiRelationRessourceMatiere* RelationsMatiere = nullptr;
  TXiRessourceHistorique* RessourcesHistorique = nullptr;
  TXiCalendrierNotation* CalendriersNotation = nullptr;
  TXiPeriodeNotation* PeriodesNotation = nullptr;
  TXiGenreNotation* GenresNotation = nullptr;
  TXiDecision* Decisions = nullptr;
  TXiServiceNotation* ServicesNotation = nullptr;
  TXiModuleNotation* ModulesNotation = nullptr;
  TXiRelationServicesNotation* SousServicesNotation = nullptr;
  TXiRelationServiceNotationModuleNotation* ServicesDesModules = nullptr;
  // Taken from the same accessor as ServicesGenres further down, so the two names stand for one
  // relation between marking services and kinds of assessment. A change to the accessor has to be
  // made for both.
  TXiRelationServiceNotationGenreNotation* GenresDesServices = nullptr;
  TXiRelationRessourceServiceNotation* RessourcesDesServices = nullptr;
  TXiRelationMatieres* PairesMatieres = nullptr;
  TXiModule* Modules = nullptr;
  TXiCursus* Cursus = nullptr;
  TXiRelationCursusModule* CursusModules = nullptr;
  TXiLibelleMatiereCursus* LibellesCursus = nullptr;
  TXiMatiereCursus* MatieresCursus = nullptr;
  TXiApportCursus* ApportsCursus = nullptr;
  TXiRessourceCursus* RessourcesCursus = nullptr;
  TXiPersonnalisationCursus* PersonnalisationsCursus = nullptr;
  TXiRelationCoursCursus* CoursCursus = nullptr;
  TXiRelationPeriodeNotationServiceNotation* PeriodesServices = nullptr;
  TXiRelationPeriodeNotationModuleNotation* PeriodesModules = nullptr;
  TXiRelationRessourcePeriodeNotation* PeriodesRessources = nullptr;
  TXiRelationServiceNotationGenreNotation* ServicesGenres = nullptr;
  TXiDevoir* Devoirs = nullptr;
  TXiRelationDevoirRessourcePeriodeNotation* DevoirsPeriodes = nullptr;
  TXiNoteDEleve* NotesEleves = nullptr;
  TXiAppreciation* Appreciations = nullptr;
  TXiRelationEleveServiceNotation* ElevesServices = nullptr;
  TXiRelationEleveRessourcePeriodeNotation* ElevesPeriodes = nullptr;
  TXiOral* Oraux = nullptr;
  TXiRelationOralEleve* OrauxEleves = nullptr;
  TXiProtectionCours* ProtectionsCours = nullptr;
  TXiProtectionModeleCours* ProtectionsModeles = nullptr;
  TXiProtectionRessource* ProtectionsRessources = nullptr;
  TXiDisponibiliteCours* DisponibilitesCours = nullptr;
  TXiDisponibiliteRessource* DisponibilitesRessources = nullptr;
  TXiMotifAnnulation* MotifsAnnulation = nullptr;
  TXiAnnulationCours* Annulations = nullptr;
  TXiRelationAnnulationCoursRessource* RessourcesAnnulations = nullptr;
  TXiAssurance* Assurances = nullptr;
  TXiMutuelle* Mutuelles = nullptr;
  TXiMotifCotisation* MotifsCotisation = nullptr;
  TXiModaliteAdmission* ModalitesAdmission = nullptr;

 protected:
  // The parent's version runs first because the accessors called after it hand out the objects it
  // creates. The grid is set last, once Temps is known, and fixes the scale that the place numbers
  // and durations in the helpers below are counted in.
  void CreerParametres() override {
    TBaseXiKC::CreerParametres();
    Configuration = ParametresConfiguration();
    Notation = ParametresNotation();
    Statuts = ParametresStatutProfesseur();
    Temps = ParametresTemps();
    TypeDescriptionGrille g;
    // 1 September 2025 is a Monday, so the first day of the grid is also the first of its working
    // days, and week 1 is a full week.
    g.PremiereDate = EncodeDate(2025, 9, 1);
    // 62 is 2 + 4 + 8 + 16 + 32, that is bits 1 to 5 set and bit 0 clear: five days, with the day
    // held by bit 0 left out.
    g.Jours = TJourKC::CardinalEnEnsembleJoursKC(62);  // Monday to Friday
    g.PlacesParHeure = 2;
    g.HeuresParJour = 10;
    // The place numbers used below rely on this size: a duration of 2 places is one hour, 4 places
    // are two hours, and a range of 20 places, such as 40 to 59, is as long as a whole day.
    Temps->InitialiserDepuisGrille(g);  // 20 places a day, 100 a week
  }
  // As with the parameters, the parent must create its tables before the accessors are asked for
  // them. Nothing is filled here: the tables get their articles from CreerReferences and
  // RemplirTables.
  void CreerTables() override {
    TBaseXiKC::CreerTables();
    Copies = XiCopieUtilisateur();
    Autorisations = XiAutorisationProfesseur();
    Calendriers = XiCalendrier();
    Periodes = XiPeriode();
    JoursFeries = XiJourFerie();
    Civilites = XiCivilite();
    Couts = XiCoutHoraire();
    Fichiers = XiFichierExterne();
    Pays = XiPays();
    Lieux = XiLieu();
    Provinces = XiProvince();
    Sites = XiSite();
    StatutsProfesseurs = XiStatutProfesseur();
    Entetes = XiEntete();
    Signatures = XiSignature();
    Bulletins = XiMaquetteBulletin();
    Releves = XiMaquetteReleve();
    Matieres = XiMatiere();
    Ponderations = XiPonderation();
    Regroupements = XiRegroupementCours();
    Typologies = XiTypologieCours();
    Ressources = XiRessource();
    Cours = XiCours();
    RelationsCours = XiRelationCours();
    RelationsParente = XiRelationParenteCours();
    Modeles = XiModeleCours();
    LiensParente = XiLienParente();
    Professions = XiProfession();
    Situations = XiSituation();
    Publication = XiPublicationSurInternet();
    CopiesGroupes = XiCopieGroupeUtilisateur();
    Parvanel = XiParvanel();
    Trajets = XiTrajetSite();
    GenresEtablissement = XiGenreEtablissement();
    Etablissements = XiEtablissement();
    Eleves = XiEleve();
    Personnels = XiPersonnel();
    Responsables = XiResponsable();
    Panneaux = XiPanneauLumineux();
    Authentifiants = XiAuthentifiant();
    Quotites = XiQuotitesProfesseur();
    Diplomes = XiRelationProfesseurDiplome();
    CoutsProfesseurs = XiRelationCoutProfesseur();
    Logisticiens = XiRelationLogisticienSalle();
    Coordinateurs = XiRelationCoordinateurPromotion();
    RelationsRessources = XiRelationRessources();
    LiensPartie = XiLiensPartie();
    Partitions = XiPartition();
    RelationsPartition = XiRelationRessourcePartition();
    RelationsMatiere = XiRelationRessourceMatiere();
    RessourcesHistorique = XiRessourceHistorique();
    CalendriersNotation = XiCalendrierNotation();
    PeriodesNotation = XiPeriodeNotation();
    GenresNotation = XiGenreNotation();
    Decisions = XiDecision();
    ServicesNotation = XiServiceNotation();
    ModulesNotation = XiModuleNotation();
    SousServicesNotation = XiRelationServicesNotation();
    ServicesDesModules = XiRelationServiceNotationModuleNotation();
    GenresDesServices = XiRelationServiceNotationGenreNotation();
    RessourcesDesServices = XiRelationRessourceServiceNotation();
    PairesMatieres = XiRelationMatieres();
    Modules = XiModule();
    Cursus = XiCursus();
    CursusModules = XiRelationCursusModule();
    LibellesCursus = XiLibelleMatiereCursus();
    MatieresCursus = XiMatiereCursus();
    ApportsCursus = XiApportCursus();
    RessourcesCursus = XiRessourceCursus();
    PersonnalisationsCursus = XiPersonnalisationCursus();
    CoursCursus = XiRelationCoursCursus();
    PeriodesServices = XiRelationPeriodeNotationServiceNotation();
    PeriodesModules = XiRelationPeriodeNotationModuleNotation();
    PeriodesRessources = XiRelationRessourcePeriodeNotation();
    ServicesGenres = XiRelationServiceNotationGenreNotation();
    Devoirs = XiDevoir();
    DevoirsPeriodes = XiRelationDevoirRessourcePeriodeNotation();
    NotesEleves = XiNoteDEleve();
    Appreciations = XiAppreciation();
    ElevesServices = XiRelationEleveServiceNotation();
    ElevesPeriodes = XiRelationEleveRessourcePeriodeNotation();
    Oraux = XiOral();
    OrauxEleves = XiRelationOralEleve();
    ProtectionsCours = XiProtectionCours();
    ProtectionsModeles = XiProtectionModeleCours();
    ProtectionsRessources = XiProtectionRessource();
    DisponibilitesCours = XiDisponibiliteCours();
    DisponibilitesRessources = XiDisponibiliteRessource();
    MotifsAnnulation = XiMotifAnnulation();
    Annulations = XiAnnulationCours();
    RessourcesAnnulations = XiRelationAnnulationCoursRessource();
    Assurances = XiAssurance();
    Mutuelles = XiMutuelle();
    MotifsCotisation = XiMotifCotisation();
    ModalitesAdmission = XiModaliteAdmission();
  }
};

// A product base of a given file version (empty: a new base of the
// program's version), its proxy list empty.
struct TBaseTablesKCNue {
  // The order matters: the test initialisation comes first, then the model root, then the network
  // base, which is built on a plain pointer to that root. The version and the product are set
  // before any table can be instantiated, since Instancier and InstancierTout can only be called
  // on the finished object.
  explicit TBaseTablesKCNue(const TypeVersion& version = {}) {
    essai_net::TBaseNetEssai::Initialiser();
    Xi = TBaseXi::Creer<TBaseXiTablesKC>();
    Net.reset(Nouveau<TNetBaseTrans>(Xi.get()));
    // The default argument has no version numbers and leads to the network base's own current
    // version. A version with numbers, as a test of an older file would pass, is set as given; the
    // second argument of SetVersionFichier differs between the two cases.
    if (version.Numeros.empty())
      Net->SetVersionFichier(Net->GetVersionCourante(), false);
    else
      Net->SetVersionFichier(version, true);
    // The product is set in both cases, so a base of an older version is still marked as one of
    // PNV_KC.
    Net->SetProduitFichier(PNV_KC);
  }
  // The network base holds a plain pointer to the model root, so it has to go first. The reverse
  // order of the members would also give that; the explicit reset keeps it true if someone
  // reorders them.
  ~TBaseTablesKCNue() { Net.reset(); }
  // The table of the tag, registered by its descriptor.
  TNetXi* Instancier(const std::string& tag) { return InstanciateurTableKC(tag)(*Net); }
  // Every descriptor, in the order of the list.
  void InstancierTout() {
    // Instantiation follows the order of the descriptor list, but Tables is a map sorted by tag,
    // so a loop over it visits the tables in another order. Code that depends on the list's order
    // must walk DescripteursTablesKC() instead. If two entries had the same tag, the later pointer
    // would replace the earlier one.
    for (const TEntreeTableKC& e : DescripteursTablesKC()) Tables[e.Tag] = e.Instancier(*Net);
  }

  // Declared before Net so that it is built earlier and destroyed later than the network base that
  // points to it.
  TPossede<TBaseXiTablesKC> Xi;
  TPossede<TNetBaseTrans> Net;
  // Filled by InstancierTout alone; a table obtained from Instancier is not recorded here. The
  // pointers are not deleted by this map and are of no use after Net has been reset.
  std::map<std::string, TNetXi*> Tables;
};

// The articles the descriptor tables refer to, made the same way in every
// base: a user copy, a subject, two weightings (the first the default), a
// site, a teacher, a town, a class, a room and the main letter header.
struct TReferences {
  // Each field is an article number and 0 means that the article was not made. SousFamille and
  // MembreHistorique stay 0 when CreerReferences is called without students.
  // RemplirTablesStagesDemandes tests SousFamille for this, while RemplirTablesEleves reads the
  // sub-family's article through it and so needs references made with students.
  uint32_t Copie = 0, Matiere = 0, Soixante = 0, Demi = 0, Site = 0, Prof = 0, Ville = 0, Classe = 0, Salle = 0,
           Entete = 0, SousFamille = 0, MembreHistorique = 0;
};

// The two students the marks, appreciations and orals refer to (their
// civilities, insurers and addresses are given by RemplirTablesEleves).
inline void CreerElevesReferences(TBaseXiTablesKC& b) {
  // Two students are needed because RemplirTablesDevoirs gives them different marks and both a
  // passage in the oral. Only the names are set now; RemplirTablesEleves completes the same
  // articles later instead of creating new ones.
  for (const char* nom : {"Lefebvre", "Moreau"}) {
    TypeEleve eleve;
    // The initialisation comes before the name is set, so that it cannot overwrite it. The other
    // helpers keep this order too wherever they call InitialiserArticle.
    b.Eleves->InitialiserArticle(eleve);
    eleve.Nom = nom;
    b.Eleves->Creer(eleve);
  }
}

// A family "Niveaux" of classes and students and its sub-family "L1",
// which the course models' links refer to. The sub-family's number.
inline uint32_t CreerSousFamilleReference(TBaseXiTablesKC& b) {
  TypeFamille famille;
  b.XiFamille()->InitialiserArticle(famille);
  famille.Nom = "Niveaux";
  // The family admits both kinds because RemplirTablesEleves places a class, with GF_Classes, and
  // a student, with GF_Eleves, in its sub-family.
  famille.Genres = TypeGenresFamilles{GF_Classes, GF_Eleves};
  TypeSousFamille sousFamille;
  b.XiSousFamille()->InitialiserArticle(sousFamille);
  // The family is created inside this assignment, so its number exists before the sub-family is
  // created and the sub-family never refers to a missing parent.
  sousFamille.NumeroFamille = b.XiFamille()->Creer(famille);
  sousFamille.Nom = "L1";
  // Only the sub-family's number is returned. Code that needs the family as well reads
  // NumeroFamille from the sub-family's article, as RemplirTablesEleves does.
  return b.XiSousFamille()->Creer(sousFamille);
}

// A student's membership of the class in 2024, which the archived averages
// refer to. Its number.
inline uint32_t CreerMembreHistoriqueReference(TBaseXiTablesKC& b, uint32_t classe) {
  // Takes the first student, or leaves 0 when there is none, which is why CreerReferences creates
  // the students before calling this. PremierNumero does the same search but is declared further
  // down and cannot be called from here.
  uint32_t eleve = 0;
  for (uint32_t n : b.Eleves->Numeros()) {
    eleve = n;
    break;
  }
  // The two TGH values say which table the number after each belongs to: the class as TH_Promo,
  // the student as TH_Eleve. The leading 0, here and in the other brace lists, is not the number
  // to refer to; that is what Creer returns.
  TypeRelationHistoriqueRessourceEleve m{0, 2024, TGH::TH_Promo, classe, TGH::TH_Eleve, eleve};
  return b.XiRelationHistoriqueRessourceEleve()->Creer(m);
}

// `avecEleves` false: without the students, the family and the archived
// membership (a base that reads them from the sections of another).
inline TReferences CreerReferences(TBaseXiTablesKC& b, bool avecEleves = true) {
  // The numbers start at 0 and are filled in as the articles are created. Keep the sequence of
  // creations the same for every base: a section written from one base and read into another only
  // finds its references if the numbers agree.
  TReferences r;
  TypeCopieUtilisateur c;
  c.NoOriginal = 12;
  c.Nom = "Durand";
  r.Copie = b.Copies->Creer(c);
  TypeMatiere m;
  b.Matieres->InitialiserArticle(m);
  m.Libelle = "Mathématiques";
  r.Matiere = b.Matieres->Creer(m);
  // The two weightings hold different pairs, 60 and 60 against 1 and 2, so a course that mixed up
  // its weightings before and after contribution would show it.
  TypePonderation p{0, 60, 60};
  r.Soixante = b.Ponderations->Creer(p);
  // The default is designated by number, so this can only follow the creation. It is done before
  // the second weighting exists, and that one is left as an ordinary weighting.
  b.Ponderations->SetPonderationInitiale(r.Soixante);
  p = {0, 1, 2};
  r.Demi = b.Ponderations->Creer(p);
  TypeSite site;
  site.Nom = "Nord";
  r.Site = b.Sites->Creer(site);
  TypeRessource prof;
  // The genre is given to the initialisation instead of being set afterwards, because the one
  // table Ressources serves teachers, classes and rooms. The class and the room below are made in
  // the same way.
  b.Ressources->InitialiserRessource(prof, TypeGenreRessource::Professeur);
  prof.Nom = "Martin";
  r.Prof = b.Ressources->Creer(prof);
  TypeLieu lieu;
  lieu.Libelle = "Rennes";
  r.Ville = b.Lieux->Creer(lieu);
  TypeRessource classe;
  b.Ressources->InitialiserRessource(classe, TypeGenreRessource::Classe);
  classe.Nom = "L1";
  r.Classe = b.Ressources->Creer(classe);
  TypeRessource salle;
  b.Ressources->InitialiserRessource(salle, TypeGenreRessource::Salle);
  salle.Nom = "B12";
  r.Salle = b.Ressources->Creer(salle);
  TypeEnteteCP entete;
  b.Entetes->InitialiserArticle(entete);
  // The header gets a preset origin as well as being named the main one by number two lines below;
  // the two marks are separate and both are set.
  entete.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
  entete.Libelle = "Principal";
  r.Entete = b.Entetes->Creer(entete);
  b.Entetes->SetNumeroEntetePrincipal(r.Entete);
  // The references returned here still have SousFamille and MembreHistorique at 0. Anything that
  // must exist in both kinds of base has to be created above this line.
  if (!avecEleves) return r;
  CreerElevesReferences(b);
  r.SousFamille = CreerSousFamilleReference(b);
  // Comes after the students and the class, since the membership is made of the first student's
  // number and r.Classe.
  r.MembreHistorique = CreerMembreHistoriqueReference(b, r.Classe);
  return r;
}

// A course on the references: a simple course placed at 3 in weeks 1 to 10.
inline TypeCours CoursEssai(TBaseXiTablesKC& b, const TReferences& r, int i) {
  // Builds the article without creating it. RemplirTables still adds the typology, the grouping
  // and the parentage before it calls Creer. The index i changes the place, the memo and
  // AppelOblig, so that the courses can be told apart when compared.
  TypeCours c;
  b.Cours->InitialiserArticle(c);
  c.Etat = TypeEtatCours::Pose;
  // Course 0 starts at place 3 and course 1 at place 4. Each lasts 2 places, so the two overlap by
  // one place; the data serves to be stored and compared, not to form a feasible timetable.
  c.Place = 3 + i;
  c.Duree = 2;
  // The weeks actually held, 1 to 10, lie inside the potential weeks, 1 to 20. The cancellation on
  // weeks 2 and 3 made by RemplirTablesAnnulations relies on the first range covering them.
  c.DomaineCours.AjouterIntervalle(1, 10);
  c.DomainePotentiel.AjouterIntervalle(1, 20);
  c.Compactabilite = TypeEnsembleCompactabilite{TypeGenreCompactabilite::NonIdentique, TypeGenreCompactabilite::NonEvaluable};
  c.NumeroMatiere = r.Matiere;
  c.NumeroPonderationAvantApport = r.Soixante;
  c.NumeroPonderationApresApport = r.Demi;
  c.NumeroPonderationT2 = r.Demi;
  c.NumeroSite = r.Site;
  c.Proprietaire = r.Copie;
  // The genre decides which table the number beside it belongs to: a user copy here, a resource on
  // the next line. Using both genres makes a course carry one reference of each kind.
  c.Createur = {TypeGenreModifiant::dmUtilisateur, r.Copie};
  c.DernierModifiant = {TypeGenreModifiant::dmRessource, r.Prof};
  c.DateModif = EncodeDate(2025, 10, 2);
  c.DerniereModif = 7;
  c.EffectifCours = 30;
  c.Couleur = 0x00FF8000;
  // The accented letter takes two bytes in UTF-8, so "mémo 0" has 6 characters but 7 bytes. A
  // length counted in characters instead of bytes would break the reading of what follows.
  c.Memo = "mémo " + std::to_string(i);
  c.RespecterPauses = true;
  // Course 0 gets true and course 1 false, so both values of the flag appear as soon as there are
  // two courses.
  c.AppelOblig = (i % 2) == 0;
  return c;
}

// The users' copies, sites, staff and teachers' tables (the civility and
// the hourly cost named by the staff and the teachers' costs). The users'
// copies, sites and places keep the references' articles alone.
inline void RemplirTablesEntourage(TBaseXiTablesKC& b, const TReferences& r, uint32_t civilite, uint32_t cout) {
  // This group copy is found again by its place as first of its table: RemplirTablesProtections
  // and RemplirTablesStagesDemandes take it with PremierNumero. A group created before it would
  // change what they refer to.
  TypeCopieGroupeUtilisateur groupe{0, 0, "Groupe A"};
  b.CopiesGroupes->Creer(groupe);
  TypeParvanel compte;
  b.Parvanel->InitialiserArticle(compte);
  compte.Email = "compte@exemple.fr";
  compte.MotDePasse.SetValeurEnClair("secret du compte");
  compte.Guid = "{0B1C}";
  compte.Etat = TypeEtatParvanel::EPV_Normal;
  b.Parvanel->Creer(compte);
  // The journey goes from the site to itself because the references hold a single site. Adding a
  // second one here would break the rule that the sites keep the references' article alone.
  TypeTrajetSite trajet{0, r.Site, r.Site, 15};
  b.Trajets->Creer(trajet);
  TypeGenreEtablissement lycee{0, "Lycée"};
  // The kind of establishment is created first, as the establishment below stores its number.
  const uint32_t genre = b.GenresEtablissement->Creer(lycee);
  TypeEtablissement etablissement;
  b.Etablissements->InitialiserArticle(etablissement);
  etablissement.Nom = "Lycée du Nord";
  etablissement.NumeroGenreEtablissement = genre;
  etablissement.NumeroRNE = "0350001A";
  etablissement.OrigineConstruction = TypeOrigineConstruction::OC_AUTRE;
  b.Etablissements->Creer(etablissement);
  TypePersonnel personnel;
  personnel.Genre = TypeGenrePersonnel::GP_Appariteur;
  personnel.EspacePNet = TypeEspacePointNet::EPN_Appariteur;
  personnel.NumeroCivilite = civilite;
  personnel.Nom = "Petit";
  personnel.Prenoms = "Jean";
  personnel.TelephonePortable = {"+33", "612345678"};
  // This number is used twice further on: by the login record just below and by the relation
  // between the staff member and the room.
  const uint32_t appariteur = b.Personnels->Creer(personnel);
  TypeAuthentifiant identite;
  identite.NumeroIndividu = appariteur;
  // NumeroIndividu is only a number; the kind of connection says that it is to be looked up among
  // the staff. The two must be changed together.
  identite.GenreConnexion = TypeGenreConnexion::GConnex_Personnel;
  identite.Login.SetValeurEnClair("jpetit");
  identite.MotDePasse.SetValeurEnClair("mot de passe");
  identite.MasquerMDP = true;
  identite.DateModifMDP = EncodeDate(2025, 9, 1);
  b.Authentifiants->Creer(identite);
  TypeQuotitesProfesseur quotites;
  quotites.NumeroProfesseur = r.Prof;
  // Each week gets its own value, 10 for week 1 up to 520 for week 52, so a week lost or shifted
  // by one in the section shows up in a comparison. The loop starts at 1 because weeks are
  // numbered from 1.
  for (int semaine = 1; semaine <= 52; ++semaine) quotites.Quotites.SetValeur(semaine, semaine * 10);
  b.Quotites->Creer(quotites);
  TypeStatutProfesseur statut;
  b.StatutsProfesseurs->InitialiserArticle(statut);
  statut.Nom = "PEG";
  statut.Quotite = 86100;
  statut.Defaut = true;
  b.StatutsProfesseurs->Creer(statut);
  TypeRelationProfesseurDiplome diplome{0, r.Prof, r.Classe};
  b.Diplomes->Creer(diplome);
  // The hourly cost is created by RemplirTables and passed in, which is why that table must be
  // filled before this helper is called.
  TypeRelationCoutProfesseur coutProf{0, r.Prof, r.Classe, cout};
  b.CoutsProfesseurs->Creer(coutProf);
  TypeAutorisationProfesseur profil;
  b.Autorisations->InitialiserArticle(profil);
  // The profile is marked with a preset origin as well as a label of its own, so that the origin's
  // value is part of what gets written.
  profil.OrigineCreation = TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1;
  profil.Libelle = "Profil 1";
  b.Autorisations->Creer(profil);
  TypeRelationLogisticienSalle salle{0, appariteur, r.Salle};
  b.Logisticiens->Creer(salle);
  TypeRelationCoordinateurPromotion coordinateur{0, r.Prof, r.Classe};
  b.Coordinateurs->Creer(coordinateur);
}

// The templates and the tables around the resources, on the references.
inline void RemplirTablesRessources(TBaseXiTablesKC& b, const TReferences& r) {
  TypeMaquetteBulletin bulletin;
  b.Bulletins->InitialiserArticle(bulletin);
  bulletin.Libelle = "Semestriel";
  bulletin.EstParDefaut = true;
  // The option for an entered header goes with NomEntete on the next line: the name is the text
  // that this option announces.
  bulletin.OptionEnteteEtablissement = TypeOptionEnteteEtablissementPourReleveEtBulletin::TOEERB_EnteteSaisi;
  bulletin.NomEntete = "Université du Nord";
  // Two options are put in the set so that its stored form holds more than a single element; the
  // transcript's set below has just one.
  bulletin.OptionsAffichageServiceEtMoyenne =
      TypeEnsembleOptionServiceEtMoyennePourBulletin{TypeOptionsServiceEtMoyennePourBulletin::TOSMB_AfficherECTS,
                                                     TypeOptionsServiceEtMoyennePourBulletin::TOSMB_AfficherMoyennesParGenre};
  bulletin.LibelleCorrection = "Correction";
  bulletin.AvecSignataire = true;
  bulletin.NomSignataire = "Le président du jury";
  b.Bulletins->Creer(bulletin);
  TypeMaquetteReleve releve;
  b.Releves->InitialiserArticle(releve);
  releve.Libelle = "Relevé";
  releve.EstParDefaut = true;
  releve.OptionsAffichageDevoirs =
      TypeEnsembleOptionDevoirsPourReleve{TypeOptionsDevoirsPourReleve::TODR_AfficherDateDevoir};
  b.Releves->Creer(releve);
  TypeRelationRessources relation;
  b.RelationsRessources->InitialiserArticle(relation);
  // The relation joins two numbers of the one resource table, so the class and the room can stand
  // in for whatever pair of resources a real base would hold.
  relation.NumeroRessource1 = r.Classe;
  relation.NumeroRessource2 = r.Salle;
  b.RelationsRessources->Creer(relation);
  // The references contain no part of a class, so the room's number takes the second slot. What is
  // tested is that both numbers are kept, not that the link makes sense in a timetable.
  TypeLiensPartie liens{0, r.Classe, r.Salle};
  b.LiensPartie->Creer(liens);
  TypePartition partition{0, "Langues", r.Classe, 0x00FF00};
  // The partition has to exist before the relation below, which stores its number. Its own owner
  // is the class, while the relation attaches the room to it.
  const uint32_t numeroPartition = b.Partitions->Creer(partition);
  TypeRelationRessourcePartition partie{0, r.Salle, numeroPartition};
  b.RelationsPartition->Creer(partie);
  TypeRelationRessourceMatiere matiere{0, TypeGenreRessource::Professeur, r.Prof, r.Matiere, 0};
  b.RelationsMatiere->Creer(matiere);
  // RemplirTablesHistorique picks this article up as the first archived resource for its archived
  // module, so this helper has to run before that one.
  TypeRessourceHistorique archive{0, TypeGenreRessource::Classe, "L1-2024", "Licence 1", "", true, false, 0x0A00};
  b.RessourcesHistorique->Creer(archive);
}

// The subjects' tables around the references' subject: a pair of it with
// itself (a subject may be related to itself) and a module of the user copy.
inline void RemplirTablesMatieres(TBaseXiTablesKC& b, const TReferences& r) {
  TypeRelationMatieres paire{0, r.Matiere, r.Matiere};
  b.PairesMatieres->Creer(paire);
  // The module is later the first of its table, and RemplirTablesCursus then uses it in its
  // curriculum instead of creating one of its own.
  TypeModule module{0, "UE 1", "UE1", r.Copie};
  b.Modules->Creer(module);
}

// The marking services' tables on the references: two services of the
// subject (the second optional and a sub-service of the first), a module of
// the class holding the first at the top and the second under it, a kind of
// assessment of its own ("Soutenance") used by the first service, the
// teacher attached to the first.
inline void RemplirTablesServicesNotation(TBaseXiTablesKC& b, const TReferences& r) {
  // One variable serves for both services: the second keeps the subject of the first and changes
  // only the option, the bulletin setting and the points.
  TypeServiceNotation service;
  b.ServicesNotation->InitialiserArticle(service);
  service.NumeroMatiere = r.Matiere;
  service.NombrePointsECTS = 6;
  // The number of the first service is kept because the sub-service relation, the module's places,
  // the kind of assessment and the teacher all refer to it.
  const uint32_t pere = b.ServicesNotation->Creer(service);
  service.Facultatif = true;
  service.OptionsBulletin.AppreciationParSousService = true;
  service.NombrePointsECTS = 2;
  const uint32_t fils = b.ServicesNotation->Creer(service);
  // The sub-service comes first and its parent second. Both are plain numbers, so swapping them
  // would compile and silently turn the hierarchy round.
  TypeRelationServicesNotation sousService{0, fils, pere};
  b.SousServicesNotation->Creer(sousService);
  TypeModuleNotation module;
  b.ModulesNotation->InitialiserArticle(module);
  module.Libelle = "UE 1";
  module.NumeroRessource = r.Classe;
  module.Coefficient = 512;
  module.Ordre = 1;
  // 8 is the sum of the points of the two services, 6 and 2, so that the module agrees with its
  // contents.
  module.NombrePointsECTS = 8;
  const uint32_t numeroModule = b.ModulesNotation->Creer(module);
  // The fourth value is the parent service inside the module: 0 puts the first service at the top,
  // and the second one below is given `pere` instead. Both have 1 as last value because each is
  // the first at its own level.
  TypeRelationServiceNotationModuleNotation place{0, pere, numeroModule, 0, 1};
  b.ServicesDesModules->Creer(place);
  place = {0, fils, numeroModule, pere, 1};
  b.ServicesDesModules->Creer(place);
  TypeGenreNotation soutenance{0, "Soutenance", "SO", 0x0000FF};
  // Created through the root's accessor instead of the GenresNotation handle, which was filled
  // from that same accessor. RemplirTables calls this helper before
  // RemplirTablesNotationReferences, so "Soutenance" enters the table before "Oral".
  const uint32_t genre = b.XiGenreNotation()->Creer(soutenance);
  TypeRelationServiceNotationGenreNotation genreDuService{0, pere, genre, 384, true};
  b.GenresDesServices->Creer(genreDuService);
  TypeRelationRessourceServiceNotation prof{0, pere, r.Prof};
  b.RessourcesDesServices->Creer(prof);
}

// The marking references: a calendar of the user copy with a semester, a
// period outside calendars, a kind of assessment and a decision.
inline void RemplirTablesNotationReferences(TBaseXiTablesKC& b, const TReferences& r) {
  TypeCalendrierNotation calendrier{0, "Semestriel", r.Copie};
  // The calendar's number is needed by the semester below, so the calendar is created first.
  const uint32_t numeroCalendrier = b.CalendriersNotation->Creer(calendrier);
  TypePeriodeNotation semestre;
  b.PeriodesNotation->InitialiserArticle(semestre);
  semestre.Libelle = "Semestre 1";
  semestre.NumeroCalendrierNotation = numeroCalendrier;
  // The class's own dates in RemplirTablesPeriodesNotation, 8 September to 23 January, are chosen
  // inside these bounds. Keep them nested if either pair is changed.
  semestre.DateDebut = EncodeDate(2025, 9, 1);
  semestre.DateFin = EncodeDate(2026, 1, 31);
  semestre.Proprietaire = r.Copie;
  semestre.Couleur = 0x00FF8000;
  semestre.Abrev = "S1";
  // The semester is created before the period outside calendars because later helpers work on the
  // first marking period and need one that has a calendar.
  b.PeriodesNotation->Creer(semestre);
  // Starts as a copy of the semester, so the dates and the colour stay the same; the label and the
  // calendar, owner and abbreviation are then replaced.
  TypePeriodeNotation rattrapage = semestre;
  rattrapage.Libelle = "Rattrapage";
  // 0 stands for no calendar. The owner is put at 0 with it and the abbreviation is emptied, which
  // gives the table one article with its optional fields filled and one without.
  rattrapage.NumeroCalendrierNotation = 0;
  rattrapage.Proprietaire = 0;
  rattrapage.Abrev = "";
  b.PeriodesNotation->Creer(rattrapage);
  TypeGenreNotation oral{0, "Oral", "OR", 0x00FF00};
  b.GenresNotation->Creer(oral);
  TypeDecision decision{0, "Année validée"};
  b.Decisions->Creer(decision);
}

// The curricula: a curriculum of one module, an optional subject of the
// curriculum under a label and a compulsory one of the module (the
// references' subject), 90 minutes of "TD" on the first, the class following
// the curriculum in the first period with that contribution chosen, and the
// first course in the module.
inline void RemplirTablesCursus(TBaseXiTablesKC& b, const TReferences& r) {
  TypeCursus cursus;
  b.Cursus->InitialiserArticle(cursus);
  cursus.Libelle = "Licence Informatique";
  cursus.Code = "LI";
  cursus.Proprietaire = r.Copie;
  // Needed by the module's link, the optional subject, the class's enrolment and the course's
  // link, so the curriculum is created before any of them.
  const uint32_t numeroCursus = b.Cursus->Creer(cursus);
  // The first module of the base (CreerReferences makes one while modules
  // have no descriptor).
  uint32_t numeroModule = 0;
  // The loop stops at its first turn and leaves 0 if there are no modules. In a run of
  // RemplirTables it finds the module that RemplirTablesMatieres has just created.
  for (uint32_t n : b.XiModule()->Numeros()) {
    numeroModule = n;
    break;
  }
  // Reached with 0 only when this helper is used on a base without modules; the rest of the
  // curriculum needs one, so it is made here.
  if (numeroModule == 0) {
    TypeModule module;
    b.XiModule()->InitialiserArticle(module);
    module.Libelle = "Algorithmique";
    module.Code = "ALGO";
    numeroModule = b.XiModule()->Creer(module);
  }
  TypeRelationCursusModule contenu{0, numeroCursus, numeroModule};
  b.CursusModules->Creer(contenu);
  TypeLibelleMatiereCursus libelle{0, "Option A"};
  const uint32_t numeroLibelle = b.LibellesCursus->Creer(libelle);
  // The genre of the contribution tells what the number after it means: a curriculum for
  // ApportCursus, a module for ApportModule below. The label is created beforehand because this
  // optional subject stores its number.
  TypeMatiereCursus auChoix{0, r.Matiere, TypeGenreApport::ApportCursus, numeroCursus, TypeNatureApport::NA_AuChoix,
                            numeroLibelle};
  const uint32_t matiereCursus = b.MatieresCursus->Creer(auChoix);
  // The compulsory subject has 0 as its label, meaning none, which gives the table one article
  // with a label and one without.
  TypeMatiereCursus obligatoire{0, r.Matiere, TypeGenreApport::ApportModule, numeroModule,
                                TypeNatureApport::NA_Obligatoire, 0};
  b.MatieresCursus->Creer(obligatoire);
  // The typology is looked up by its name, so RemplirTables must have created "TD" before this
  // helper runs, and renaming it there means renaming it here.
  TypeApportCursus apport{0, matiereCursus, b.Typologies->GetTypologieParNom("TD"), 90};
  const uint32_t numeroApport = b.ApportsCursus->Creer(apport);
  // Takes the first calendar period and leaves 0 when there is none. This is a period of the
  // timetable, not a marking period.
  uint32_t periode = 0;
  for (uint32_t n : b.Periodes->Numeros()) {
    periode = n;
    break;
  }
  TypeRessourceCursus suivi{0, r.Classe, numeroCursus, periode};
  const uint32_t ressourceCursus = b.RessourcesCursus->Creer(suivi);
  // The choice joins the enrolment of the class to the contribution on the optional subject, so
  // both numbers were kept from the creations above.
  TypePersonnalisationCursus choix{0, ressourceCursus, numeroApport};
  b.PersonnalisationsCursus->Creer(choix);
  // The break makes this run once at most: the first course is linked and the others are not. With
  // no courses the loop does nothing and the link table stays empty.
  for (uint32_t cours : b.Cours->Numeros()) {
    TypeRelationCoursCursus lien{0, cours, numeroCursus, numeroModule};
    b.CoursCursus->Creer(lien);
    break;
  }
}

// The first article of a table (0 when empty).
template <class T>
uint32_t PremierNumero(const T& table) {
  // Returns from inside the loop at its first turn, so "first" means first in the order in which
  // the table gives its numbers. The 0 for an empty table works because 0 is used throughout as
  // the number of no article; callers test it or store it as an empty reference.
  for (uint32_t n : table.Numeros()) return n;
  return 0;
}

// The per-period settings on the base's first marking period, service and
// module: the service active in the period (coefficients 1.50, 0.50 and
// 2.00, two roundings) and once more without period, the module's
// roundings, the class's dates, closing and publication in the period.
inline void RemplirTablesPeriodesNotation(TBaseXiTablesKC& b, const TReferences& r) {
  // The semester of RemplirTablesNotationReferences is expected here, which is why that helper
  // runs before this one. The services and modules used below likewise come from
  // RemplirTablesServicesNotation.
  const uint32_t periode = PremierNumero(*b.PeriodesNotation);
  // The calendar is asked from the period instead of being searched for separately, so the two
  // numbers stored together in the relations below always agree.
  const uint32_t calendrier = b.PeriodesNotation->GetNumeroCalendrierNotation(periode);
  TypeRelationPeriodeNotationServiceNotation service;
  b.PeriodesServices->InitialiserArticle(service);
  service.NumeroServiceNotation = PremierNumero(*b.ServicesNotation);
  service.NumeroPeriodeNotation = periode;
  service.NumeroCalendrierNotation = calendrier;
  service.PeriodeActive = true;
  service.MoyenneParSousMatiere = false;
  service.AvecBonus = true;
  service.CoefficientService = 306;
  service.CoefficientNoteBasse = 50;
  service.CoefficientNoteHaute = 512;
  service.Arrondi = TypeArrondi::PointLePlusProche;
  service.ArrondiMoyClasseGroupe = TypeArrondi::DemiPointSuperieur;
  // Created before the relation without period, since RemplirTablesDevoirs hangs its appraisal and
  // its malus on the first article of this table.
  b.PeriodesServices->Creer(service);
  // The same variable is used again: period and calendar go to 0 together, the rounding changes,
  // and the coefficients and options stay as they were.
  service.NumeroPeriodeNotation = 0;
  service.NumeroCalendrierNotation = 0;
  service.Arrondi = TypeArrondi::DixiemePointLePlusProche;
  b.PeriodesServices->Creer(service);
  TypeRelationPeriodeNotationModuleNotation module{0,
                                                   PremierNumero(*b.ModulesNotation),
                                                   periode,
                                                   calendrier,
                                                   TypeArrondi::DemiPointLePlusProche,
                                                   TypeArrondi::PointSuperieur};
  b.PeriodesModules->Creer(module);
  // The dates below narrow the semester for this class, and both publication dates fall after its
  // end on 23 January, the transcript's a week before the bulletin's.
  TypeRelationRessourcePeriodeNotation classe;
  b.PeriodesRessources->InitialiserArticle(classe);
  classe.NumeroRessource = r.Classe;
  classe.NumeroPeriodeNotation = periode;
  classe.NumeroCalendrierNotation = calendrier;
  classe.DateDebut = EncodeDate(2025, 9, 8);
  classe.DateFin = EncodeDate(2026, 1, 23);
  classe.EstCloture = true;
  // EstClotureAuto is given the opposite value of EstCloture, so the two neighbouring flags cannot
  // be confused without a test noticing.
  classe.EstClotureAuto = false;
  classe.DatePublicationReleve = EncodeDate(2026, 2, 2);
  classe.DatePublicationBulletin = EncodeDate(2026, 2, 9);
  classe.Coefficient = 306;
  classe.Arrondi = TypeArrondi::DixiemePointSuperieur;
  b.PeriodesRessources->Creer(classe);
}

// The assignments, marks, appraisals and orals, on the references: an
// assignment of the first service (scale 20, coefficient 2) counted for the
// class in the first marking period, a mark of 12.75 and one of the code -1,
// an appraisal and a malus of 1.50 in the first service-in-period relation
// (one without period is made when the base has none), the student's result
// with the decision, and an oral of the first course (when there is one)
// with both students.
inline void RemplirTablesDevoirs(TBaseXiTablesKC& b, const TReferences& r) {
  // Does the work of PremierNumero inside this function. The lambda has no declared return type,
  // so its two returns must have the same type: a plain 0 would be an int and would not compile
  // beside the uint32_t above.
  const auto premier = [](const auto& table) {
    for (uint32_t n : table.Numeros()) return n;
    return uint32_t{0};
  };
  uint32_t eleve1 = 0, eleve2 = 0;
  // The first number goes to eleve1, because it is still 0, and each later one to eleve2. With
  // students 1 and 2 the result is 1 and 2; a third would replace the second in eleve2, and with a
  // single student eleve2 stays 0.
  for (uint32_t n : b.Eleves->Numeros()) (eleve1 ? eleve2 : eleve1) = n;
  // The service and the period are taken as first articles, so the marking services and the
  // marking periods have to be filled before this helper runs.
  const uint32_t service = premier(*b.ServicesNotation);
  const uint32_t periode = premier(*b.PeriodesNotation);
  TypeDevoir devoir;
  b.Devoirs->InitialiserArticle(devoir);
  devoir.NumeroServiceNotation = service;
  devoir.NumeroGenreNotation = premier(*b.GenresNotation);
  devoir.DateDevoir = EncodeDate(2025, 10, 6);
  // High byte whole part, low byte hundredths: 0x02 and 0x00 give 2.00.
  devoir.Coefficient = 0x0200;
  devoir.Facultatif = true;
  devoir.Commentaire = "Contrôle de mi-parcours";
  // The scale uses the same form: 0x14 is 20 and the low byte is 0, hence 20.00.
  devoir.Bareme = 0x1400;
  devoir.RamenerSur20 = true;
  devoir.DatePublication = EncodeDate(2025, 10, 20);
  const uint32_t numeroDevoir = b.Devoirs->Creer(devoir);
  // Without this relation the assignment would exist but count for no class. The calendar is read
  // from the period so that it matches it.
  TypeRelationDevoirRessourcePeriodeNotation compte{0, numeroDevoir, r.Classe, periode,
                                                    b.PeriodesNotation->GetNumeroCalendrierNotation(periode)};
  b.DevoirsPeriodes->Creer(compte);
  // 3147 is 12 x 256 + 75, that is 12.75 in the form used for the coefficients.
  TypeNoteDEleve note{0, 3147, eleve1, numeroDevoir};
  b.NotesEleves->Creer(note);
  // 0xFFFF is -1 read as a signed 16-bit value: a code in place of a mark. It goes to the second
  // student so that each student has one article and both forms are present.
  TypeNoteDEleve code{0, 0xFFFF, eleve2, numeroDevoir};
  b.NotesEleves->Creer(code);
  uint32_t periodeService = premier(*b.PeriodesServices);
  // The appraisal and the malus below refer to a service within a period, not to the service
  // itself. When RemplirTablesPeriodesNotation has not run, a relation is made here with only the
  // service set, so that they have something to refer to.
  if (periodeService == 0) {
    TypeRelationPeriodeNotationServiceNotation ps;
    b.PeriodesServices->InitialiserArticle(ps);
    ps.NumeroServiceNotation = service;
    periodeService = b.PeriodesServices->Creer(ps);
  }
  TypeAppreciation appreciation{0, eleve1, periodeService, "Bon travail"};
  b.Appreciations->Creer(appreciation);
  // 33074 is 32768 + 306: the top bit marks the malus and the remaining 306 is 1 x 256 + 50, hence
  // 1.50. The same 306 without that bit is the positive coefficient used for the service.
  TypeRelationEleveServiceNotation malus{0, eleve1, periodeService, 33074};
  b.ElevesServices->Creer(malus);
  // The result belongs to the student, the class and the period together, and takes the first
  // decision, made by RemplirTablesNotationReferences. The last value is 12.75 again.
  TypeRelationEleveRessourcePeriodeNotation resultat{0, eleve1, r.Classe, periode, premier(*b.Decisions),
                                                     "Semestre réussi", 3147};
  b.ElevesPeriodes->Creer(resultat);
  // An oral needs a course: none when the base was filled without courses.
  const uint32_t cours = premier(*b.Cours);
  // Everything after this return is skipped when there are no courses, so anything that does not
  // depend on a course must be added above it.
  if (cours == 0) return;
  TypeOral oral{0, cours, 15, TypeRepartitionOral::ro_aleatoire, true, 0};
  const uint32_t numeroOral = b.Oraux->Creer(oral);
  // The last value is the order of passage, counted from 0: the first student has 0 and the second
  // 1.
  TypeRelationOralEleve passage1{0, numeroOral, eleve1, 0};
  b.OrauxEleves->Creer(passage1);
  TypeRelationOralEleve passage2{0, numeroOral, eleve2, 1};
  b.OrauxEleves->Creer(passage2);
}

// A course model of the typology, on the references' weightings, site and
// user copy.
inline uint32_t CreerModeleCours(TBaseXiTablesKC& b, const TReferences& r, uint32_t typologie) {
  // Returns the number so that RemplirTables can pass it on to RemplirTablesProtections, which
  // links the model to the sub-family and protects it.
  TypeModeleCours m;
  b.Modeles->InitialiserArticle(m);
  m.Nom = "CM 2h";
  // With 2 places an hour, 4 places are the two hours announced by the model's name.
  m.Duree = 4;
  m.ProprietaireModele = r.Copie;
  m.NumeroTypologie = typologie;
  m.NumeroPonderationAvantApport = r.Soixante;
  m.NumeroPonderationApresApport = r.Demi;
  m.NumeroSite = r.Site;
  m.Effectif = 40;
  m.RespectDesPauses = true;
  // Default places are given as place numbers of the week, which runs over 100 places. Two
  // neighbouring places and a distant one check that the set is kept as separate places and not as
  // one range.
  m.IndispoParDefaut = {0, 1, 20};
  m.VoeuParDefaut = {5};
  return b.Modeles->Creer(m);
}

// The protections and availabilities: the first course reserved to the
// group copy, the course model to the user copy, the room to both; a wish of
// the first course and an unavailability of the teacher.
inline void RemplirTablesProtections(TBaseXiTablesKC& b, const TReferences& r, uint32_t modele) {
  // The first group copy, made by RemplirTablesEntourage. If it were missing, 0 would be stored as
  // the group in the protections below.
  const uint32_t groupe = PremierNumero(*b.CopiesGroupes);
  const uint32_t cours = PremierNumero(*b.Cours);
  // Only the protection and the wish of a course depend on there being one; the model, the room
  // and the teacher below are treated in any case.
  if (cours != 0) {
    // The inner braces name the holder of the right: a kind and a number, where Grp reads the
    // number as a group copy and User as a user copy. Putting the wrong kind beside a number would
    // point to another article without any error here.
    TypeProtectionCours pc{0, cours, {TypeGenreAdministre::Grp, groupe}};
    b.ProtectionsCours->Creer(pc);
    TypeDisponibiliteCours voeu;
    b.DisponibilitesCours->InitialiserArticle(voeu);
    voeu.NumeroCours = cours;
    voeu.Genre = TypeGenreDisponibilite::GRVoeu;
    voeu.PlaceDebut = 2;
    voeu.PlaceFin = 5;
    voeu.DomaineDisponibilite.AjouterIntervalle(1, 10);
    b.DisponibilitesCours->Creer(voeu);
  }
  // This link has no protection in it, but it needs both the model and the sub-family, and this
  // helper is the one that receives the model's number.
  TypeRelationModeleCoursFamille famille{0, modele, r.SousFamille};
  b.XiRelationModeleCoursFamille()->Creer(famille);
  TypeProtectionModeleCours pm{0, modele, {TypeGenreAdministre::User, r.Copie}};
  b.ProtectionsModeles->Creer(pm);
  // The room is protected twice, once for a group and once for a user, so the table holds two
  // articles on the same resource that differ only by their holder.
  TypeProtectionRessource salleGroupe{0, TypeGenreRessource::Salle, r.Salle, {TypeGenreAdministre::Grp, groupe}};
  b.ProtectionsRessources->Creer(salleGroupe);
  TypeProtectionRessource salleCopie{0, TypeGenreRessource::Salle, r.Salle, {TypeGenreAdministre::User, r.Copie}};
  b.ProtectionsRessources->Creer(salleCopie);
  // Places 40 to 59 are 20 places, as many as one day of the grid has. The empty braces leave the
  // weeks unset; they are added on the next line, before the article is created.
  TypeDisponibiliteRessource indispo{0, TypeGenreDisponibilite::GRDisponibilite, r.Prof, 40, 59, {}};
  indispo.DomaineDisponibilite.AjouterIntervalle(3, 30);
  b.DisponibilitesRessources->Creer(indispo);
}

// A default reason "Grève" and, when there is a course, the first course
// cancelled on weeks 2 and 3 by the user copy, for the teacher.
inline void RemplirTablesAnnulations(TBaseXiTablesKC& b, const TReferences& r) {
  // The reason is created before the test on courses, so it is there even in a base without any.
  TypeMotifAnnulation greve{0, "Grève", true, "Grève", "Grève", "Grève", "GRV", "GRV", "GRV"};
  const uint32_t motif = b.MotifsAnnulation->Creer(greve);
  const uint32_t cours = PremierNumero(*b.Cours);
  if (cours == 0) return;
  // A reference into the course table, not a copy. It is read only up to the creation of the
  // cancellation, and nothing in this function changes the courses in between.
  const TypeCours& c = *b.Cours->Donnees(cours);
  TypeAnnulationCours a;
  b.Annulations->InitialiserArticle(a);
  a.NumeroCours = cours;
  // Weeks 2 and 3 are part of the weeks 1 to 10 that CoursEssai gives to the course, so what is
  // cancelled was really planned.
  a.DomaineAnnulation.AjouterIntervalle(2, 3);
  // From here the cancellation takes over the course's place, duration, subject, typology, site
  // and weightings from the course itself, so it stays consistent if CoursEssai is changed. A
  // value typed in here would not follow.
  a.Place = c.Place;
  a.Duree = c.Duree;
  a.NumeroMatiere = c.NumeroMatiere;
  a.NumeroTypologie = c.NumeroTypologie;
  a.NumeroSite = c.NumeroSite;
  a.NumeroPonderationAvantApport = c.NumeroPonderationAvantApport;
  a.NumeroPonderationApresApport = c.NumeroPonderationApresApport;
  a.NumeroPonderationT2 = c.NumeroPonderationT2;
  a.NumeroMotifAnnulation = motif;
  a.DateAnnulation = EncodeDate(2025, 9, 10);
  a.Modifiant = {TypeGenreModifiant::dmUtilisateur, r.Copie};
  const uint32_t annulation = b.Annulations->Creer(a);
  TypeRelationAnnulationCoursRessource lien;
  b.RessourcesAnnulations->InitialiserArticle(lien);
  lien.NumeroAnnulationCours = annulation;
  lien.NumeroRessource = r.Prof;
  lien.NumeroOrdre = 1;
  // The teacher is concerned for exactly the weeks of the cancellation; copying the domain keeps
  // the two equal.
  lien.DomaineRelation = a.DomaineAnnulation;
  b.RessourcesAnnulations->Creer(lien);
}

// The history of marks of 2024: a calendar and its period, a service, a
// module of the class and one of the archived year group (the first archived
// resource), each module holding the service, the class in the period, the
// service and the module in the period, and an average of the student's
// membership.
inline void RemplirTablesHistorique(TBaseXiTablesKC& b, const TReferences& r) {
  // These tables have their own calendar, period, service and module, separate from the current
  // year's. Their numbers must not be mixed with those of the marking tables, although the types
  // are the same plain integers.
  TypeCalendrierNotationHistorique cal{0, 2024, "Année 2024"};
  const uint32_t calendrier = b.XiCalendrierNotationHistorique()->Creer(cal);
  TypePeriodeNotationHistorique per{0, 2024, "Semestre 1", calendrier, EncodeDate(2024, 9, 2)};
  const uint32_t periode = b.XiPeriodeNotationHistorique()->Creer(per);
  TypeServiceNotationHistorique ser{0, "Mathématiques", true, 0x0200, 0x0800, 6, 0x0A00};
  const uint32_t service = b.XiServiceNotationHistorique()->Creer(ser);
  // TH_Promo says that the resource number is one of the current resource table. The variable is
  // used again below for the archived module, so the values that are not replaced there are shared
  // by both.
  TypeModuleNotationHistorique mod{0, 2024, "UE 1", TGH::TH_Promo, r.Classe, 0x0100, 1, 12, 0x0A00};
  const uint32_t module = b.XiModuleNotationHistorique()->Creer(mod);
  mod.Libelle = "UE archivée";
  // The kind and the number change together: TH_PromoHistorique sends the number to the archived
  // resources, where r.Classe would mean another article or none. The number is that of the
  // archive made by RemplirTablesRessources.
  mod.GenreRessourceHistorique = TGH::TH_PromoHistorique;
  mod.NumeroRessource = PremierNumero(*b.RessourcesHistorique);
  const uint32_t moduleArchive = b.XiModuleNotationHistorique()->Creer(mod);
  // Both modules hold the one service, which gives the relation two articles that differ only by
  // the module.
  for (uint32_t m : {module, moduleArchive}) {
    TypeRelationHistoriqueServiceNotationModuleNotation sm{0, service, m, 1};
    b.XiRelationHistoriqueServiceNotationModuleNotation()->Creer(sm);
  }
  TypeRelationHistoriqueRessourcePeriodeNotation rp{0,          TGH::TH_Promo, r.Classe, periode, calendrier, 0x0100,
                                                    TypeArrondi::DemiPointSuperieur};
  b.XiRelationHistoriqueRessourcePeriodeNotation()->Creer(rp);
  TypeRelationHistoriquePeriodeNotationServiceNotation ps{0, service, periode, calendrier};
  b.XiRelationHistoriquePeriodeNotationServiceNotation()->Creer(ps);
  TypeRelationHistoriquePeriodeNotationModuleNotation pm{
      0, 2024, module, periode, calendrier, TypeArrondi::PointLePlusProche, TypeArrondi::DixiemePointSuperieur};
  b.XiRelationHistoriquePeriodeNotationModuleNotation()->Creer(pm);
  // The average is attached to the student's membership of the class and not to the student. It
  // thus needs the references made with students; otherwise this last number is 0.
  TypeMoyenneHistorique moyenne{0, 2024, 3712, service, periode, r.MembreHistorique};
  b.XiMoyenneHistorique()->Creer(moyenne);
}

// A panel of the user copy and an owner-less one, two lines of the first,
// two resources of the first; two changed texts.
inline void RemplirTablesPanneaux(TBaseXiKC& b, const TReferences& r) {
  // Takes the plain product base and goes through its accessors, so this helper does not need the
  // handles of TBaseXiTablesKC.
  TypePanneauLumineux hall;
  b.XiPanneauLumineux()->InitialiserArticle(hall);
  hall.Nom = "Hall Est";
  hall.NombreHeureAffiche = 4;
  hall.IntervalleDefilement = 10;
  hall.NaturedesCours = {TypeNatureCours::nc_Cours, TypeNatureCours::nc_CoursAnnule};
  hall.Proprietaire = r.Copie;
  hall.NomEtablissement = "Campus Nord";
  // The %d is stored as plain text; nothing here replaces it.
  hall.NomPage = "Cours du %d";
  hall.Theme = TypeTheme::Azur;
  hall.JeuxPolice = TypeJeuxCouleurPolice::jcp_TexteClairFondFonce;
  hall.CoefPolice = 120;
  hall.MemoAffiche = true;
  hall.EstPublie = true;
  const uint32_t panneau = b.XiPanneauLumineux()->Creer(hall);
  TypePanneauLumineux accueil;
  b.XiPanneauLumineux()->InitialiserArticle(accueil);
  accueil.Nom = "Accueil";
  // 0 means no owner. This second panel keeps the table's initial values in the other fields,
  // beside a first one with many of them set.
  accueil.Proprietaire = 0;
  b.XiPanneauLumineux()->Creer(accueil);
  // The two lines differ in their kind, their fourth value and their last flag, so a line read in
  // the place of the other can be recognised.
  TypeInfoAfficheePanneauLumineux salle{0, panneau, TypeGenreAffichePanneau::gap_Salle, 1, 0, true};
  b.XiInfoAfficheePanneauLumineux()->Creer(salle);
  TypeInfoAfficheePanneauLumineux type{0, panneau, TypeGenreAffichePanneau::gap_Type, 6, 0, false};
  b.XiInfoAfficheePanneauLumineux()->Creer(type);
  TypeRelationPanneauLumineuxRessource s{0, r.Salle, panneau};
  b.XiRelationPanneauLumineuxRessource()->Creer(s);
  TypeRelationPanneauLumineuxRessource p{0, r.Prof, panneau};
  b.XiRelationPanneauLumineuxRessource()->Creer(p);
  TypeModificationTraduction t1{0, "Salle", "Amphi"};
  b.XiModificationTraduction()->Creer(t1);
  TypeModificationTraduction t2{0, "Enseignant", "Intervenant"};
  b.XiModificationTraduction()->Creer(t2);
}

// The students' and guardians' tables, the programmes and the families, on
// the references and the lists made before: both students get the civility,
// insurer, mutual insurer, contribution reason, admission mode, an address
// in the town and a mobile "33"; the first joins the class, has a guardian
// at level 1 and the class's programme with one content and its link; an
// archived student of 2023; the class and the first student placed in the
// sub-family "L1".
inline void RemplirTablesEleves(TBaseXiTablesKC& b, const TReferences& r) {
  // Taken from the civilities that RemplirTables creates before it calls this helper.
  const uint32_t civilite = PremierNumero(*b.Civilites);
  uint32_t premier = 0;
  std::vector<uint32_t> eleves;
  // The numbers are copied to a vector first because the loop below modifies the students: the
  // table is then no longer being enumerated while it changes.
  for (uint32_t n : b.Eleves->Numeros()) eleves.push_back(n);
  for (uint32_t n : eleves) {
    // Works on a copy of the stored article, so the name given by CreerElevesReferences is kept,
    // and puts the whole article back with Modifier.
    TypeEleve e = *b.Eleves->Donnees(n);
    e.NumeroCivilite = civilite;
    e.Prenom = "Julie";
    e.Adresse.Adresse1 = "3 rue des Lices";
    e.Adresse.CodePostal = "35000";
    e.Adresse.Ville = r.Ville;
    e.Adresse.NumeroPays = PremierNumero(*b.Pays);
    // The country code has no plus sign here, while the guardian, the staff member and the
    // companies have "+33"; the text is thus stored in both forms.
    e.Telephone.Portable = {"33", "612345678"};
    e.NumeroSecuriteS = "2990135000000";
    e.CleSecuriteS = "42";
    e.Commentaire = "Boursière";
    // `premier` is still 0 while the first student is treated and is set only at the end of the
    // turn, so the first gets TC_Oui and the others TC_Non. Moving that assignment up would give
    // TC_Non to both.
    e.Cotisation = premier == 0 ? TypeCotisation::TC_Oui : TypeCotisation::TC_Non;
    e.NumeroContrat = "C-17";
    // The insurers, mutual insurers, contribution reasons and admission modes are found by first
    // number, so RemplirTables creates them just before this helper. Any that is missing would be
    // stored as 0.
    e.NumeroAssurance = PremierNumero(*b.Assurances);
    e.NumeroMutuelle = PremierNumero(*b.Mutuelles);
    e.MotifCotisation = PremierNumero(*b.MotifsCotisation);
    e.InfoNaissance.Date = EncodeDate(2004, 5, 17);
    e.InfoNaissance.NumeroLieu = r.Ville;
    e.InfoAnnee.Cursus = "Licence";
    e.InfoAnnee.NumeroModaliteAdmission = PremierNumero(*b.ModalitesAdmission);
    e.Proprietaire = r.Copie;
    b.Eleves->Modifier(n, e);
    if (premier == 0) premier = n;
  }
  // Only the first student joins the class; the second remains without one, so both situations
  // exist in the base.
  TypeRelationRessourceEleve membre{0, TypeGenreRessource::Classe, r.Classe, premier, EncodeDate(2025, 9, 1), {}};
  b.XiRelationRessourceEleve()->Creer(membre);
  TypeResponsable parent;
  b.Responsables->InitialiserArticle(parent);
  parent.Nom = "Lefebvre";
  parent.Prenoms = "Anne";
  parent.NumeroCivilite = civilite;
  parent.NumeroProfession = PremierNumero(*b.Professions);
  parent.NumeroSituation = PremierNumero(*b.Situations);
  parent.Adresse.Ville = r.Ville;
  parent.TelephonePortable = {"+33", "698765432"};
  const uint32_t responsable = b.Responsables->Creer(parent);
  // Joins the student and the guardian at level 1 with the first family link. Student and guardian
  // are neighbouring plain numbers, so their order has to be watched.
  TypeRelationEleveResponsable lien{0, premier, responsable, 1, PremierNumero(*b.LiensParente)};
  b.XiRelationEleveResponsable()->Creer(lien);
  TypeEleveHistorique ancien{0, "Moreau", "", "Paul", EncodeDate(2003, 2, 1), "0123456789A"};
  b.XiEleveHistorique()->Creer(ancien);
  TypeProgramme programme{0, "Analyse", r.Classe};
  // The programme, its content and the link form a chain in which each article stores the number
  // of the one before; they can only be created in this order. The content is also the one to
  // which RemplirTablesAbsencesMessagerie attaches a document.
  const uint32_t numeroProgramme = b.XiProgramme()->Creer(programme);
  TypeProgrammeContenu contenu{0, numeroProgramme, "Suites", "Suites réelles", 7, 4, 1};
  const uint32_t numeroContenu = b.XiProgrammeContenu()->Creer(contenu);
  TypeRelationProgrammeRessource affecte{0, numeroProgramme, r.Matiere, r.Prof, 5};
  b.XiRelationProgrammeRessource()->Creer(affecte);
  TypeURL url{0, "https://exemple.fr/suites"};
  const uint32_t numeroUrl = b.XiURL()->Creer(url);
  TypeRelationURLProgrammeContenu lienUrl{0, numeroContenu, numeroUrl};
  b.XiRelationURLProgrammeContenu()->Creer(lienUrl);
  // The family's number is read from the sub-family's article, so the pair stored below is
  // consistent. This needs r.SousFamille to be a real article, hence references created with
  // students.
  const uint32_t famille = b.XiSousFamille()->Donnees(r.SousFamille)->NumeroFamille;
  // The kind beside the number says whether it is a class or a student, and must be one of those
  // the family admits.
  TypeRelationFamille classe{0, r.Classe, GF_Classes, famille, r.SousFamille};
  b.XiRelationFamille()->Creer(classe);
  TypeRelationFamille eleve{0, premier, GF_Eleves, famille, r.SousFamille};
  b.XiRelationFamille()->Creer(eleve);
}

// The companies, internships and booking requests, on the references and
// what RemplirTables made before: an activity, a position, a company of the
// user copy (fax "0299000001", mobile "+33" "611223344") with its manager, a
// supervisor, the first student's internship paid 1200.5 in Swiss francs
// with the teacher as tutor, its dates, a document (the first external
// file) and the benefit "Transport"; a request of the teacher for the room,
// accepted by the user copy, on the first period and course, sent to the
// user copy and to the first group copy, with the room asked for, the
// sub-family, the first course relation, and its course history (the
// room on weeks 1 to 4).
inline void RemplirTablesStagesDemandes(TBaseXiKC& b, const TReferences& r) {
  // The activity, the position, the company, the supervisor and the internship are created in this
  // order because each later one stores numbers of the earlier ones.
  TypeActiviteEntreprise activite{0, "Informatique"};
  const uint32_t numeroActivite = b.XiActiviteEntreprise()->Creer(activite);
  TypeFonctionDansEntreprise fonction{0, "Directeur"};
  const uint32_t numeroFonction = b.XiFonctionDansEntreprise()->Creer(fonction);
  const uint32_t civilite = PremierNumero(*b.XiCivilite());
  TypeEntreprise entreprise;
  b.XiEntreprise()->InitialiserArticle(entreprise);
  entreprise.Nom = "Logiciels de l'Ouest";
  entreprise.Adresse.Adresse1 = "12 quai Duguay-Trouin";
  entreprise.Adresse.CodePostal = "35000";
  entreprise.Adresse.Ville = r.Ville;
  entreprise.TelephoneFixe = "0299000000";
  entreprise.Fax = "0299000001";
  entreprise.TelephonePortable = {"+33", "611223344"};
  entreprise.NumeroActiviteEntreprise = numeroActivite;
  entreprise.APE = "6201Z";
  entreprise.Responsable.NumeroCivilite = civilite;
  entreprise.Responsable.Nom = "Le Goff";
  entreprise.Responsable.NumeroFonction = numeroFonction;
  entreprise.Responsable.TelephonePortable = {"+33", "655443322"};
  entreprise.Responsable.Fax = "0299000002";
  entreprise.Proprietaire = r.Copie;
  const uint32_t numeroEntreprise = b.XiEntreprise()->Creer(entreprise);
  TypeMaitreDeStage maitre;
  b.XiMaitreDeStage()->InitialiserArticle(maitre);
  maitre.NumeroCivilite = civilite;
  maitre.Nom = "Riou";
  maitre.Prenoms = "Anne";
  maitre.TelephonePortable = {"+33", "677889900"};
  maitre.Fax = "0299000003";
  maitre.NumeroEntreprise = numeroEntreprise;
  maitre.NumeroFonction = numeroFonction;
  maitre.Proprietaire = r.Copie;
  const uint32_t numeroMaitre = b.XiMaitreDeStage()->Creer(maitre);
  TypeStage stage;
  b.XiStage()->InitialiserArticle(stage);
  // The first student, the same one that RemplirTablesEleves puts in the class.
  stage.NumeroEtudiant = PremierNumero(*b.XiEleve());
  stage.NumeroEntreprise = numeroEntreprise;
  stage.NumeroMaitreDeStage = numeroMaitre;
  stage.Sujet = "Planification";
  stage.NumeroEnseignantTuteur = r.Prof;
  // A value ending in .5 has an exact binary form, so the amount can be compared for equality
  // after being written and read.
  stage.RemunerationMensuelle = 1200.5;
  stage.Devise = DCH_FrancSuisse;
  const uint32_t numeroStage = b.XiStage()->Creer(stage);
  // The dates are not fields of the internship but an article of their own that refers to it, as
  // are the document and the benefit below.
  TypeDatesDeStage dates{0, numeroStage, EncodeDate(2026, 4, 6), EncodeDate(2026, 6, 26)};
  b.XiDatesDeStage()->Creer(dates);
  // Takes the first stored file, made by RemplirTables before this helper. The files added by
  // RemplirTablesAbsencesMessagerie come later and are not the ones meant.
  TypeDocumentDeStage document{0, numeroStage, PremierNumero(*b.XiFichierExterne()), "C:\\Stages\\convention.pdf"};
  b.XiDocumentDeStage()->Creer(document);
  TypeAvantageEnNature transport{0, "Transport"};
  const uint32_t numeroAvantage = b.XiAvantageEnNature()->Creer(transport);
  TypeRelationStageAvantageEnNature avantage{0, numeroStage, numeroAvantage};
  b.XiRelationStageAvantageEnNature()->Creer(avantage);

  TypeDemandeReservation demande;
  b.XiDemandeReservation()->InitialiserArticle(demande);
  demande.GenreDemandeur = TypeDemandeurDemandeReservation::ddrProfesseur;
  demande.NumeroDemandeur = r.Prof;
  // Weeks 1 to 4 are repeated for the room in the request's course history at the end of this
  // function; change both together.
  demande.DomaineDemande.AjouterIntervalle(1, 4);
  demande.Effectif = 25;
  demande.NumeroSite = r.Site;
  // A period of the timetable's calendar, with weeks, and not a marking period.
  demande.NumeroPeriodeCalendrier = PremierNumero(*b.XiPeriode());
  demande.EtatLorsDemande = TypeEtatLorsDemande::eld_Problemes;
  demande.DateDemande = EncodeDate(2025, 9, 3);
  demande.EtatDemande = TypeEtatDemandeReservation::tdrDemandeValidee;
  demande.DateReponse = EncodeDate(2025, 9, 4);
  // As for the asker above, the kind says which table the number belongs to: teachers for the
  // asker, user copies for the one who handled the request.
  demande.GenreTraiterPar = TypeDemandeurDemandeReservation::ddrUtilisateur;
  demande.TraiteePar = r.Copie;
  // Becomes 0 in a base filled without courses; the request is then accepted but refers to no
  // course.
  demande.NumeroCours = PremierNumero(*b.XiCours());
  demande.CommentaireDemandeur = "Vidéoprojecteur";
  demande.TransfererPar = r.Copie;
  const uint32_t numeroDemande = b.XiDemandeReservation()->Creer(demande);
  // The history keeps its own typology and subject instead of reading them from the course. Its
  // number is kept for the room's relation at the end.
  TypeDemandeReservationHistoriqueCours historique{0, numeroDemande, 4, PremierNumero(*b.XiTypologieCours()), r.Matiere, 7};
  const uint32_t numeroHistorique = b.XiDemandeReservationHistoriqueCours()->Creer(historique);
  TypeRelationDemandeReservationDestinataire copie{0, numeroDemande, {TypeGenreAdministre::User, r.Copie}};
  b.XiRelationDemandeReservationDestinataire()->Creer(copie);
  TypeRelationDemandeReservationDestinataire groupe{
      0, numeroDemande, {TypeGenreAdministre::Grp, PremierNumero(*b.XiCopieGroupeUtilisateur())}};
  b.XiRelationDemandeReservationDestinataire()->Creer(groupe);
  TypeRelationDemandeReservationSalleInitiale salle{0, numeroDemande, r.Salle, TypeEtatRessourceDemande::erd_Affectes};
  b.XiRelationDemandeReservationSalleInitiale()->Creer(salle);
  // 0 means that the references were made without the family, in which case there is no relation
  // to write.
  if (r.SousFamille != 0) {
    TypeRelationDemandeReservationSousFamille sousFamille{0, numeroDemande, r.SousFamille};
    b.XiRelationDemandeReservationSousFamille()->Creer(sousFamille);
  }
  // The relation is declared in the condition, so this block is skipped when it is 0, as happens
  // when no course was created.
  if (const uint32_t relation = PremierNumero(*b.XiRelationCours())) {
    TypeRelationDemandeReservationRelationCours cours{0, numeroDemande, relation};
    b.XiRelationDemandeReservationRelationCours()->Creer(cours);
  }
  TypeRelationDemandeReservationHistoriqueCoursRessource ressource{0, numeroHistorique, r.Salle, {}};
  // The domain was left empty in the braces and is filled before Creer, to match the weeks asked
  // for.
  ressource.DomaineRessource.AjouterIntervalle(1, 4);
  b.XiRelationDemandeReservationHistoriqueCoursRessource()->Creer(ressource);
}

// One or more articles in every table with a descriptor, on the references.
// The absences, the messaging records, the attached documents, the print
// formats and the import records: each table gets one article or two, over
// the students, courses, staff and stored files made before.
inline void RemplirTablesAbsencesMessagerie(TBaseXiKC& b, const TReferences& r) {
  // Creates a stored file on each call and returns its number, so it can be used directly inside
  // the articles below. Only the kind and the path change from call to call; the other two values
  // are the same for each file.
  auto fichier = [&](uint32_t genre, const char* chemin) {
    TypeFichierExterne f{0, genre, chemin, 3, "900150983CD24FB0D6963F7D28E17F72"};
    return b.XiFichierExterne()->Creer(f);
  };
  TypeLettreTypeCP lettre;
  b.XiLettreType()->InitialiserArticle(lettre);
  lettre._OrigineCreation = 2;
  lettre.Libelle = "Relevé d'absences";
  lettre._Categorie = 2;
  lettre.IdentLettreTypeSuivante = 0;
  lettre.DelaiLettreTypeSuivante = 15;
  // The file is created while this line is evaluated, hence before the letter that refers to it.
  lettre.NumeroFichierExterne = fichier(2, "ETU_RELEVEABS.COU");
  lettre.DateCreation = EncodeDate(2025, 9, 2);
  lettre._GenreDestinataire = 1;
  lettre._GenreCible = 1;
  lettre.ProposeeParDefaut = true;
  lettre.ProduitsUtilisateurs = TypeProduitsMessage{PNV_KC};
  lettre._OptionsVisibilite = 1;
  lettre.FichierPresent = true;
  lettre.EstExtrait = true;
  lettre.NumeroEntete = r.Entete;
  // The number is kept because the absence reason, the absence and the letter sent all refer to
  // this letter.
  const uint32_t numeroLettre = b.XiLettreType()->Creer(lettre);
  TypeSMSTypeCP sms;
  b.XiSMSType()->InitialiserArticle(sms);
  sms._OrigineCreation = 0;
  sms._GenreDestinataire = 2;
  sms._Categorie = 2;
  sms.Libelle = "Absence";
  sms.Texte = "«Nom» est absent";
  sms.ProduitsUtilisateurs = TypeProduitsMessage{PNV_KC};
  const uint32_t numeroSMS = b.XiSMSType()->Creer(sms);
  TypeMailTypeCP mail{0, 0, 2, "Rappel", "Cours de «Matière»", "Le «Créneau»", TypeProduitsMessage{PNV_KC}, 1};
  b.XiMailType()->Creer(mail);
  TypeMotifAbsence motif;
  b.XiMotifAbsence()->InitialiserArticle(motif);
  motif.Libelle = "Maladie";
  motif.Couleur = 0x00FF00;
  motif.LettreTypeEleve = numeroLettre;
  motif.SMSTypeResponsable = numeroSMS;
  const uint32_t numeroMotif = b.XiMotifAbsence()->Creer(motif);
  const uint32_t eleve = PremierNumero(*b.XiEleve());
  TypeAbsenceEleve absence;
  b.XiAbsenceEleve()->InitialiserArticle(absence);
  // The absence begins and ends in week 3, from place 4 to place 7, so it stays within one day of
  // 20 places.
  absence.SemaineDebut = 3;
  absence.PlaceDebut = 4;
  absence.SemaineFin = 3;
  absence.PlaceFin = 7;
  absence.NumeroEleve = eleve;
  absence.Reglee = true;
  absence.NumeroMotifAbsence = numeroMotif;
  // The same letter serves for the student and for the tutor. Comparing these two fields with each
  // other therefore cannot reveal an exchange.
  absence.NumeroLettreTypeEleve = numeroLettre;
  absence.NumeroLettreTypeTuteur = numeroLettre;
  absence.NumeroSMSTypeResponsable = numeroSMS;
  absence.CompteurLettresEnvoyees = 2;
  absence.CompteurSMSEnvoyes = 1;
  absence.Modifiant = {TypeGenreModifiant::dmRessource, r.Prof};
  b.XiAbsenceEleve()->Creer(absence);
  // A roll call of the first course, when the base has courses.
  if (const uint32_t cours = PremierNumero(*b.XiCours())) {
    TypeAppel appel{0, cours, 4};
    b.XiAppel()->Creer(appel);
  }
  TypeLettreEnvoyeeCP envoyee;
  b.XiLettreEnvoyee()->InitialiserArticle(envoyee);
  envoyee._GenreDestinataire = 3;
  envoyee.NomDestinataire = "Appariteur";
  // The recipient is the first staff member, and the target below is the student: the two numbers
  // belong to different tables, told apart by their kinds.
  envoyee.NumeroDestinataire = PremierNumero(*b.XiPersonnel());
  envoyee._GenreCible = 1;
  envoyee.NomCible = "Lefebvre";
  envoyee.NomClasseCible = "L1";
  envoyee.NumeroCible = eleve;
  envoyee._Categorie = 2;
  envoyee.DateEnvoi = EncodeDate(2025, 10, 6);
  envoyee.NumeroFichierExterne = fichier(3, "lettre-1.odt");
  // The label is copied from the type letter, and the record also keeps its number. A sent text
  // message below does the same with its own type, so the label and the number describe the same
  // article.
  envoyee.LibelleLettreType = lettre.Libelle;
  envoyee.NumeroLettreType = numeroLettre;
  envoyee.ProduitEnvoyeur = PNV_KC;
  envoyee.NumeroEntete = r.Entete;
  envoyee.Media = TypeMediaLettreEnvoyee{TypeMediaMessage::MLE_Lettre, TypeMediaMessage::MLE_Courriel};
  b.XiLettreEnvoyee()->Creer(envoyee);
  TypeSMSEnvoyeCP envoye;
  b.XiSMSEnvoye()->InitialiserArticle(envoye);
  envoye.CRSMID = "A1B2C3";
  envoye.DateEnvoi = EncodeDate(2025, 10, 7);
  envoye._GenreCible = 1;
  envoye.NomCible = "Lefebvre";
  envoye.NumeroCible = eleve;
  envoye._GenreDestinataire = 0;
  envoye.NomDestinataire = "Martin";
  envoye.TelDestinataire = "0611223344";
  // The teacher of the references, whose name "Martin" is typed in two lines above; renaming one
  // means renaming the other.
  envoye.NumeroDestinataire = r.Prof;
  envoye.LibelleSMSType = sms.Libelle;
  envoye.NumeroSMSType = numeroSMS;
  envoye.Texte = "Lefebvre est absent";
  envoye.CodeStatut = 200;
  envoye.Erreur = "";
  envoye.Cout = 0.07;
  envoye.ProduitEnvoyeur = PNV_KC;
  b.XiSMSEnvoye()->Creer(envoye);
  TypeDocumentJoint document{0, r.Prof, fichier(1, "cours.pdf"), "C:/Cours/cours.pdf"};
  const uint32_t numeroDocument = b.XiDocumentJoint()->Creer(document);
  // The first programme content comes from RemplirTablesEleves, so this helper has to run after
  // it, or the link would hold 0.
  TypeRelationDocumentJoint lien{0, PremierNumero(*b.XiProgrammeContenu()), numeroDocument};
  b.XiRelationDocumentJoint()->Creer(lien);
  TypeFormatImpression format{0, "Planning A3", TypeGenreFormatImpression::GFI_FormatPerso, fichier(4, "Planning A3.mimp"),
                              EncodeDate(2025, 9, 15)};
  b.XiFormatImpression()->Creer(format);
  TypeRapportDImport rapport{0, "Import des étudiants", EncodeDate(2025, 9, 3), 12, fichier(8, "import.xml"),
                             TypeProduitsMessage{PNV_KC}};
  b.XiRapportDImport()->Creer(rapport);
  // The long brace list goes by position, with texts, dates and flags next to one another. When a
  // field is added to the type, check each value here, since many shifts would still compile.
  TypeSourceImportAuto source{0, "Etudiants", EncodeDate(2025, 9, 4), true, 0, "", "/imports", "etudiants.csv",
                              EncodeDate(2025, 9, 1), TypeProduitsMessage{PNV_KC}};
  b.XiSourceImportAuto()->Creer(source);
}

// Fills a base that already holds the references. `nombreCours` may be 0: the articles that need a
// course are then left out or hold 0, and the rest is made as usual. With 1 there is a single
// course without parentage, and from 2 on the first is the parent of the second. The calls further
// down follow the dependencies between the helpers, so a new one belongs after those whose first
// articles it takes.
inline void RemplirTables(TBaseXiTablesKC& b, const TReferences& r, int nombreCours = 2) {
  TypeCalendrier cal;
  cal.Libelle = "Année";
  cal.EstParDefaut = true;
  cal.Proprietaire = r.Copie;
  // Created before the period, which stores its number.
  const uint32_t calendrier = b.Calendriers->Creer(cal);
  TypePeriode per;
  per.Libelle = "Semestre 1";
  per.NumeroCalendrier = calendrier;
  per.Domaine.AjouterIntervalle(1, 20);
  per.Ordre = 1;
  per.Couleur = 0x00B5F3B5;
  b.Periodes->Creer(per);
  // A holiday of one day has the same first and last date.
  TypeJourFerie jf{0, EncodeDate(2025, 11, 11), EncodeDate(2025, 11, 11)};
  b.JoursFeries->Creer(jf);
  TypeCoutHoraire coutHoraire{0, 42.5};
  const uint32_t cout = b.Couts->Creer(coutHoraire);
  TypeRegroupementCours reg{0, "G1"};
  const uint32_t regroupement = b.Regroupements->Creer(reg);
  TypeTypologieCours aucun{0, clBtnFace, "Aucun"};
  // The number must exist before it can be designated as the typology for "none", so the creation
  // is nested in the call. This typology enters the table before "TD".
  b.Typologies->SetTypologieAucun(b.Typologies->Creer(aucun));
  TypeTypologieCours td{0, 0x0000FF, "TD"};
  // Passed to the courses and the course model by number, but found by RemplirTablesCursus under
  // its name "TD".
  const uint32_t typologie = b.Typologies->Creer(td);
  std::vector<uint32_t> cours;
  for (int i = 0; i < nombreCours; ++i) {
    TypeCours c = CoursEssai(b, r, i);
    c.NumeroTypologie = typologie;
    c.NumeroRegroupement = regroupement;
    // The first course becomes a parent only if a second one will follow, so no parent is left
    // without a child. With three courses, the third stays a simple course.
    if (i == 0 && nombreCours > 1) c.ParenteCours = TypeParenteCours::CoursPere;
    if (i == 1) c.ParenteCours = TypeParenteCours::CoursFils;
    cours.push_back(b.Cours->Creer(c));
  }
  // Only the first course gets the teacher, and for weeks 1 to 10, all the weeks in which
  // CoursEssai holds it.
  if (!cours.empty()) {
    TypeRelationCours rel;
    b.RelationsCours->InitialiserArticle(rel);
    rel.NumeroCours = cours[0];
    rel.NumeroRessource = r.Prof;
    rel.DomaineRelation.AjouterIntervalle(1, 10);
    b.RelationsCours->Creer(rel);
  }
  // The relation repeats in its own table the parentage set on the two courses above: the parent
  // first, then the child.
  if (cours.size() > 1) {
    TypeRelationParenteCours parente{0, cours[0], cours[1]};
    b.RelationsParente->Creer(parente);
  }
  TypeCivilite civ{0, "M."};
  const uint32_t civilite = b.Civilites->Creer(civ);
  TypePays pays{0, "FRA", "France", "Française"};
  b.Pays->Creer(pays);
  TypeProvince province{0, "Bretagne"};
  b.Provinces->Creer(province);
  TypeLienParente lien{0, "Père"};
  b.LiensParente->Creer(lien);
  TypeProfession profession{0, "Boulanger"};
  b.Professions->Creer(profession);
  TypeSituation situation{0, "Marié"};
  b.Situations->Creer(situation);
  // The first stored file of the base, to which the internship's document refers later.
  TypeFichierExterne fichier{0, 2, "modeles/lettre.odt", 3, "900150983CD24FB0D6963F7D28E17F72"};
  b.Fichiers->Creer(fichier);
  // Comes before the protections and the booking requests, which look for its group copy, and
  // after the civility and the hourly cost, which it receives as arguments.
  RemplirTablesEntourage(b, r, civilite, cout);
  RemplirTablesRessources(b, r);
  RemplirTablesServicesNotation(b, r);
  RemplirTablesMatieres(b, r);
  RemplirTablesNotationReferences(b, r);
  // Needs the module made by RemplirTablesMatieres, the period, the typology "TD" and the courses,
  // all present by now.
  RemplirTablesCursus(b, r);
  // Runs after the marking services and the marking periods, whose first articles it joins, and
  // before RemplirTablesDevoirs, which takes the first relation it makes.
  RemplirTablesPeriodesNotation(b, r);
  RemplirTablesDevoirs(b, r);
  // The argument is evaluated before the call, so the course model exists when the protections are
  // created.
  RemplirTablesProtections(b, r, CreerModeleCours(b, r, typologie));
  RemplirTablesAnnulations(b, r);
  RemplirTablesHistorique(b, r);
  // The insurer, the mutual insurer, the reason and the admission mode have to be there before
  // RemplirTablesEleves, which gives their first articles to both students.
  TypeAssurance assurance{0, "Assurance du Nord"};
  b.Assurances->Creer(assurance);
  TypeMutuelle mutuelle{0, "Mutuelle étudiante"};
  b.Mutuelles->Creer(mutuelle);
  TypeMotifCotisation cotisation{0, "Boursier"};
  b.MotifsCotisation->Creer(cotisation);
  TypeModaliteAdmission admission{0, "Sur dossier"};
  b.ModalitesAdmission->Creer(admission);
  RemplirTablesPanneaux(b, r);
  RemplirTablesEleves(b, r);
  RemplirTablesStagesDemandes(b, r);
  // Last of the helpers because it draws on the most: students, staff, courses, and the programme
  // content from RemplirTablesEleves.
  RemplirTablesAbsencesMessagerie(b, r);
  // A category of the web publication and a value under it.
  TypePublicationSurInternet categorie{0, 0, "PageAccueil", TypeHttpVariable::TypeHttpCategorie, 0, "", "", true, false};
  // A value of the publication refers to its category by identifier, not by article number, so the
  // new number is converted before it is used as the parent.
  const uint32_t pere = b.Publication->IdentDeNumero(b.Publication->Creer(categorie));
  // The kind is a whole number but the values are given as text, "200" and "150". They differ, as
  // do the two flags from those of the category, so that neighbouring fields can be told apart.
  TypePublicationSurInternet valeur{0,    pere,  "EnteteHauteurFixe", TypeHttpVariable::TypeHttpCardinal, 0, "200",
                                    "150", false, true};
  b.Publication->Creer(valeur);
}

// A table's section as the base file holds it.
// The errors of the articles not written go to `rapport` (else they fail
// the test).
inline std::vector<uint8_t> EcrireSection(TNetXi& table, Intf<IResultat>* rapport = nullptr) {
  // Declared outside the inner block because the formatter writes into it by pointer: the stream
  // has to outlive the formatter, which is destroyed at the end of the block before the bytes are
  // taken out.
  TMemoryStream flux;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    try {
      table.Serialiser(&f, TFSTout::Classe());
    } catch (const EResultat& e) {
      // Without a report, the same exception goes on to the caller. With one, the result is stored
      // and the function continues, returning the bytes that the stream holds at that point. Other
      // kinds of exceptions pass through in both cases.
      if (!rapport) throw;
      *rapport = e.Resultat();
    }
  }
  return essai_net::Octets(flux);
}

// Reads a section into the table; answers the read report (null: none).
// The table's article numbers in order.
template <class T>
std::vector<uint32_t> NumerosDe(const T& table) {
  // The order is the table's own; nothing is sorted here. An empty table gives an empty vector,
  // and two tables can be compared by comparing the vectors.
  std::vector<uint32_t> v;
  for (uint32_t n : table.Numeros()) v.push_back(n);
  return v;
}

// Every message of a report, one a line.
inline std::string Messages(const Intf<IResultat>& r) {
  // A null report, which is what LireSection returns when nothing was raised, gives an empty
  // string. Each message ends with a line break, the last one included.
  std::string s;
  if (r)
    for (auto& e : r->GetTousLesResultats()) s += e->GetMessage() + "\n";
  return s;
}

// The counterpart of EcrireSection: the same encoding, the same formatter setting and the same
// scope are used, and they have to stay equal on both sides. An error result becomes the return
// value instead of an exception, and null means that none was raised; exceptions of other types
// still reach the caller.
inline Intf<IResultat> LireSection(TNetXi& table, const std::vector<uint8_t>& octets) {
  // The stream is opened as a view on the caller's bytes through a string_view, which owns
  // nothing, so `octets` must stay unchanged for the length of the call. The cast only changes the
  // pointer type from unsigned bytes to characters, and an empty vector gives a view of length 0.
  TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  try {
    table.Deserialiser(&f, TFSTout::Classe());
  } catch (const EResultat& e) {
    // The result is handed over as it is, so that a test can turn it into text with Messages.
    return e.Resultat();
  }
  return nullptr;
}

using essai_ancien::SectionDe;

}  // namespace essai_tables
