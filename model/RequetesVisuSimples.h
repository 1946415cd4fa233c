/*
 * Gathers small query objects that receive pointers at construction and keep them for later
 * lookups. The label queries form a chain: the course and cancellation queries read a typology
 * number from their own record and hand it to the typology query, while the course query also asks
 * a teacher interface for names. The constructors only copy pointers and no class here deletes
 * them, so whoever builds the objects must keep the targets alive and create a query before those
 * that take it.
 */
#pragma once
// The simple display queries: the labels of subjects, course typologies,
// cancellations and of whoever created or changed a course, and the members
// that hold only what the data-model root gives them (no operation reads
// them yet). Each label clears its out text first; it stays empty for a
// number that is no article.

#include <cstdint>
#include <string>

#include "model/AutorisationsProfesseurs.h"  // TypeModifiant
#include "model/BaseXi.h"
#include "model/RequetesVisu.h"

namespace kc {

// Pointers are all this header needs of these types, so declarations are enough; code that calls
// into one of them has to include its full definition.
class TParametresLibelleHeure;
class TParametresTemps;
class TRequetesAnnulationCours;
class TRequetesCours;
class TRequetesElevesCours;
class TRequetesOral;
class TRequetesPanneauLumineux;
class TRequetesParametresTemps;
class TRequetesSeance;
class TRequetesSites;
class TXiAbsenceEleve;
class TXiAnnulationCours;
class TXiAuthentifiant;
class TXiAvantageEnNature;
class TXiCalendrier;
class TXiCivilite;
class TXiCopieUtilisateur;
class TXiCours;
class TXiCursus;
class TXiEleve;
class TXiEntreprise;
class TXiFamille;
class TXiLettreEnvoyee;
class TXiLettreType;
class TXiMaitreDeStage;
class TXiMatiere;
class TXiModule;
class TXiMotifAnnulation;
class TXiOral;
class TXiPeriode;
class TXiPersonnel;
class TXiRelationAnnulationCoursRessource;
class TXiRelationCoursCursus;
class TXiRelationOralEleve;
class TXiRelationStageAvantageEnNature;
class TXiResponsable;
class TXiRessource;
class TXiRessourceCursus;
class TXiSite;
class TXiSMSType;
class TXiSousFamille;
class TXiStage;
class TXiTrajetSite;
class TXiTypologieCours;

// --- subjects
class TRequetesVisuMatiere : public TRequetesVisu {
 public:
  // The pointer must not be null: the label methods look the subject up without testing it.
  explicit TRequetesVisuMatiere(TXiMatiere* matieres) : FMatieres(matieres) {}
  // Code (PAI_Code, even empty), name (PAI_Nom), full name
  // (PAI_LibelleLong), joined with the separator; the subject's colour;
  // white for a subject that does not exist.
  void GetLibelleEtCouleurSelonOptions(uint32_t matiere, TypeParametresAffichage options, TColor& couleur,
                                       const std::string& separateur, std::string& libelle);
  // Same text as the method above, without the colour; it runs that method, so a change to the
  // label rules reaches both.
  void GetLibelleSelonOptions(uint32_t matiere, TypeParametresAffichage options, const std::string& separateur,
                              std::string& libelle);

  TXiMatiere* FMatieres;
};

// --- course typologies
class TRequetesVisuTypologieCours : public TRequetesVisu {
 public:
  // Needs a real table, since GetLibelle uses it both for the record and for the built-in test.
  explicit TRequetesVisuTypologieCours(TXiTypologieCours* typologies) : FTypologies(typologies) {}
  // The typology's name; for the built-in "Aucun", empty when videSiAucun,
  // else the translated "Aucun".
  void GetLibelle(uint32_t typologie, bool videSiAucun, std::string& libelle);

  TXiTypologieCours* FTypologies;
};

// --- the members that hold their objects only
class TRequetesVisuParametresTemps : public TRequetesVisu {
 public:
  // Being explicit keeps a bare TParametresTemps pointer from turning silently into a query
  // object.
  explicit TRequetesVisuParametresTemps(TParametresTemps* temps) : FTemps(temps) {}
  TParametresTemps* FTemps;
};

// The cursus query below takes a pointer to this class, which the declarations at the top do not
// list, so this definition has to stay above it.
class TRequetesVisuCalendrier : public TRequetesVisu {
 public:
  TRequetesVisuCalendrier(TXiCalendrier* calendriers, TXiPeriode* periodes)
      : FCalendriers(calendriers), FPeriodes(periodes) {}
  TXiCalendrier* FCalendriers;
  TXiPeriode* FPeriodes;
};

class TRequetesVisuCursus : public TRequetesVisu {
 public:
  // Calendars and periods arrive twice, directly and inside visuCalendrier. Nothing compares the
  // two, so pass the same tables to both, or the two paths could show different data.
  TRequetesVisuCursus(TXiCursus* cursus, TXiModule* modules, TXiRessourceCursus* ressourcesCursus,
                      TXiRessource* ressources, TXiCalendrier* calendriers, TXiPeriode* periodes,
                      TRequetesVisuCalendrier* visuCalendrier)
      : FCursus(cursus),
        FModules(modules),
        FRessourcesCursus(ressourcesCursus),
        FRessources(ressources),
        FCalendriers(calendriers),
        FPeriodes(periodes),
        FVisuCalendrier(visuCalendrier) {}
  TXiCursus* FCursus;
  TXiModule* FModules;
  TXiRessourceCursus* FRessourcesCursus;
  TXiRessource* FRessources;
  TXiCalendrier* FCalendriers;
  TXiPeriode* FPeriodes;
  TRequetesVisuCalendrier* FVisuCalendrier;
};

class TRequetesVisuFamille : public TRequetesVisu {
 public:
  // Stores the two tables without reading them, so they may still be empty at this point.
  TRequetesVisuFamille(TXiFamille* familles, TXiSousFamille* sousFamilles)
      : FFamilles(familles), FSousFamilles(sousFamilles) {}
  TXiFamille* FFamilles;
  TXiSousFamille* FSousFamilles;
};

class TRequetesVisuLibelleHeure : public TRequetesVisu {
 public:
  // Initialisers run in the order the fields are declared, not in the order they are written. Each
  // one copies a parameter, so the order does not matter as long as none reads another field.
  TRequetesVisuLibelleHeure(TParametresTemps* temps, TParametresLibelleHeure* libellesHeure,
                            TRequetesParametresTemps* requetesTemps)
      : FTemps(temps), FLibellesHeure(libellesHeure), FRequetesTemps(requetesTemps) {}
  TParametresTemps* FTemps;
  TParametresLibelleHeure* FLibellesHeure;
  TRequetesParametresTemps* FRequetesTemps;
};

class TRequetesVisuAbsenceEleve : public TRequetesVisu {
 public:
  // The subject query comes ready made, so it has to be created first; going through it gives
  // absences the same subject label rules as its other callers.
  TRequetesVisuAbsenceEleve(TXiAbsenceEleve* absences, TXiCours* cours, TRequetesElevesCours* elevesCours,
                            TRequetesSeance* seances, TRequetesVisuMatiere* visuMatiere, TParametresTemps* temps)
      : FAbsences(absences),
        FCours(cours),
        FElevesCours(elevesCours),
        FSeances(seances),
        FVisuMatiere(visuMatiere),
        FTemps(temps) {}
  TXiAbsenceEleve* FAbsences;
  TXiCours* FCours;
  TRequetesElevesCours* FElevesCours;
  TRequetesSeance* FSeances;
  TRequetesVisuMatiere* FVisuMatiere;
  TParametresTemps* FTemps;
};

class TRequetesVisuMessage : public TRequetesVisu {
 public:
  // The fields have no default value, so a new table needs a parameter, an initialiser and a field
  // together: a field missing from the list would hold an indeterminate pointer.
  TRequetesVisuMessage(TXiLettreType* lettresTypes, TXiLettreEnvoyee* lettresEnvoyees, TXiSMSType* smsTypes,
                       TXiRessource* ressources, TXiEleve* eleves, TXiResponsable* responsables,
                       TXiCivilite* civilites, TXiPersonnel* personnels, TXiEntreprise* entreprises,
                       TXiMaitreDeStage* maitres, TXiCopieUtilisateur* copies)
      : FLettresTypes(lettresTypes),
        FLettresEnvoyees(lettresEnvoyees),
        FSMSTypes(smsTypes),
        FRessources(ressources),
        FEleves(eleves),
        FResponsables(responsables),
        FCivilites(civilites),
        FPersonnels(personnels),
        FEntreprises(entreprises),
        FMaitres(maitres),
        FCopies(copies) {}
  TXiLettreType* FLettresTypes;
  TXiLettreEnvoyee* FLettresEnvoyees;
  TXiSMSType* FSMSTypes;
  TXiRessource* FRessources;
  TXiEleve* FEleves;
  TXiResponsable* FResponsables;
  TXiCivilite* FCivilites;
  TXiPersonnel* FPersonnels;
  TXiEntreprise* FEntreprises;
  TXiMaitreDeStage* FMaitres;
  TXiCopieUtilisateur* FCopies;
};

// The one display query that is a plain query object.
class TRequetesVisuOral : public TRequetesXi {
 public:
  // This class derives from TRequetesXi directly, so it cannot be handed to code that expects a
  // TRequetesVisu pointer.
  TRequetesVisuOral(TParametresLibelleHeure* libellesHeure, TParametresTemps* temps, TXiOral* oraux,
                    TXiRelationOralEleve* relations, TXiCours* cours, TRequetesOral* requetesOral)
      : FLibellesHeure(libellesHeure),
        FTemps(temps),
        FOraux(oraux),
        FRelations(relations),
        FCours(cours),
        FRequetesOral(requetesOral) {}
  TParametresLibelleHeure* FLibellesHeure;
  TParametresTemps* FTemps;
  TXiOral* FOraux;
  TXiRelationOralEleve* FRelations;
  TXiCours* FCours;
  TRequetesOral* FRequetesOral;
};

class TRequetesVisuPanneauLumineux : public TRequetesVisu {
 public:
  TRequetesVisuPanneauLumineux(TXiAuthentifiant* authentifiants, TRequetesPanneauLumineux* requetesPanneaux)
      : FAuthentifiants(authentifiants), FRequetesPanneaux(requetesPanneaux) {}
  TXiAuthentifiant* FAuthentifiants;
  TRequetesPanneauLumineux* FRequetesPanneaux;
};

class TRequetesVisuSites : public TRequetesVisu {
 public:
  // The time parameters are also held inside visuTemps, as its FTemps. The two pointers are set
  // separately, so give both the same object to keep a single set of parameters.
  TRequetesVisuSites(TXiSite* sites, TXiTrajetSite* trajets, TXiRessource* ressources, TRequetesSites* requetesSites,
                     TRequetesCours* requetesCours, TRequetesVisuParametresTemps* visuTemps, TParametresTemps* temps)
      : FSites(sites),
        FTrajets(trajets),
        FRessources(ressources),
        FRequetesSites(requetesSites),
        FRequetesCours(requetesCours),
        FVisuTemps(visuTemps),
        FTemps(temps) {}
  TXiSite* FSites;
  TXiTrajetSite* FTrajets;
  TXiRessource* FRessources;
  TRequetesSites* FRequetesSites;
  TRequetesCours* FRequetesCours;
  TRequetesVisuParametresTemps* FVisuTemps;
  TParametresTemps* FTemps;
};

class TRequetesVisuStage : public TRequetesVisu {
 public:
  TRequetesVisuStage(TXiStage* stages, TXiAvantageEnNature* avantages, TXiRelationStageAvantageEnNature* relations)
      : FStages(stages), FAvantages(avantages), FRelations(relations) {}
  TXiStage* FStages;
  TXiAvantageEnNature* FAvantages;
  TXiRelationStageAvantageEnNature* FRelations;
};

// Declared next to its one user in this header; the field is a pointer, so the full type is not
// needed.
class TRequetesCalculMoyenne;
// The average computation's display query.
class TRequetesVisuCPCalculMoyenne : public TRequetesVisu {
 public:
  explicit TRequetesVisuCPCalculMoyenne(TRequetesCalculMoyenne* calcul) : FCalcul(calcul) {}
  TRequetesCalculMoyenne* FCalcul;
};

// --- cancellations
class TRequetesVisuAnnulationCours : public TRequetesVisu {
 public:
  // The labels use annulations, motifs and visuTypologies without a null test, so these three must
  // be real objects. The object in temps should be the one visuTemps was built with.
  TRequetesVisuAnnulationCours(TXiAnnulationCours* annulations, TXiMotifAnnulation* motifs,
                               TXiRelationAnnulationCoursRessource* ressourcesAnnulations, TParametresTemps* temps,
                               TParametresLibelleHeure* libellesHeure, TRequetesAnnulationCours* requetesAnnulations,
                               TRequetesParametresTemps* requetesTemps, TRequetesVisuParametresTemps* visuTemps,
                               TRequetesVisuTypologieCours* visuTypologies)
      : FAnnulations(annulations),
        FMotifs(motifs),
        FRessourcesAnnulations(ressourcesAnnulations),
        FTemps(temps),
        FLibellesHeure(libellesHeure),
        FRequetesAnnulations(requetesAnnulations),
        FRequetesTemps(requetesTemps),
        FVisuTemps(visuTemps),
        FVisuTypologies(visuTypologies) {}
  // The typology of the cancelled course; the built-in one gives "".
  void GetLibelleTypologie(uint32_t annulation, std::string& libelle);
  // The label of its cancellation reason.
  void GetLibelleMotif(uint32_t annulation, std::string& libelle);

  // Start of both labels: the record found here supplies the typology number and the reason
  // number. A number without a record ends the lookup with an empty text.
  TXiAnnulationCours* FAnnulations;
  TXiMotifAnnulation* FMotifs;
  TXiRelationAnnulationCoursRessource* FRessourcesAnnulations;
  TParametresTemps* FTemps;
  TParametresLibelleHeure* FLibellesHeure;
  TRequetesAnnulationCours* FRequetesAnnulations;
  TRequetesParametresTemps* FRequetesTemps;
  TRequetesVisuParametresTemps* FVisuTemps;
  // Turns the typology number into text. Cancellations ask it for an empty built-in label, the
  // same choice as courses make, so both show alike.
  TRequetesVisuTypologieCours* FVisuTypologies;
};

// --- courses
class TRequetesVisuCours : public TRequetesVisu {
 public:
  // The teacher labels come from the teacher display query.
  TRequetesVisuCours(TXiCours* cours, TXiCopieUtilisateur* copies, TXiRelationCoursCursus* coursCursus,
                     TParametresTemps* temps, TParametresLibelleHeure* libellesHeure,
                     TRequetesParametresTemps* requetesTemps, TRequetesVisuParametresTemps* visuTemps,
                     ILibelleProfesseur* visuProfesseur, TRequetesVisuTypologieCours* visuTypologies,
                     TRequetesVisuCursus* visuCursus, TRequetesVisuMatiere* visuMatiere)
      : FCours(cours),
        FCopies(copies),
        FCoursCursus(coursCursus),
        FTemps(temps),
        FLibellesHeure(libellesHeure),
        FRequetesTemps(requetesTemps),
        FVisuTemps(visuTemps),
        FVisuProfesseur(visuProfesseur),
        FVisuTypologies(visuTypologies),
        FVisuCursus(visuCursus),
        FVisuMatiere(visuMatiere) {}
  // The typology of the course; the built-in one gives "".
  void GetLibelleTypologie(uint32_t cours, std::string& libelle);
  // A user copy's display name, or the teacher's label (the options, " - "
  // between parts; "Enseignant inconnu" when it is empty).
  void GetLibelleModifiant(const TypeModifiant& modifiant, TypeParametresAffichage options, std::string& libelle);

  // Supplies the typology number; the modifier label works from the TypeModifiant it is given and
  // needs no course record.
  TXiCours* FCours;
  // Gives the name when the modifier is a user; the display options are not passed on to it.
  TXiCopieUtilisateur* FCopies;
  TXiRelationCoursCursus* FCoursCursus;
  TParametresTemps* FTemps;
  TParametresLibelleHeure* FLibellesHeure;
  TRequetesParametresTemps* FRequetesTemps;
  TRequetesVisuParametresTemps* FVisuTemps;
  // May be null: GetLibelleModifiant tests it before use, and without it a teacher shows as the
  // fallback text. The other pointers the labels use are not tested and must be set.
  ILibelleProfesseur* FVisuProfesseur;
  TRequetesVisuTypologieCours* FVisuTypologies;
  TRequetesVisuCursus* FVisuCursus;
  TRequetesVisuMatiere* FVisuMatiere;
};

}  // namespace kc
