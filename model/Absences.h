#pragma once
// Students' absences (a span of the week grid from a (week, place) to a
// (week, place), with a reason, a settled flag, the templates to use and
// counters of what was sent), the absence reasons, the roll calls, and the
// absence queries of the web service.

#include <cstdint>
#include <string>
#include <vector>

#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXi.h"
#include "model/Couleur.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/Eleves.h"
#include "model/ModelesMessages.h"
#include "model/ParametresTemps.h"
#include "model/Ressources.h"
#include "model/SemaineEtPlace.h"

namespace kc {

class TRequetesSeance;

// --- absence reasons
struct TypeMotifAbsence {
  uint32_t Ident = 0;
  TColor Couleur = 0;
  std::string Libelle;  // unique
  bool EstJustifie = false;
  bool EstParDefaut = false;
  uint32_t LettreTypeEleve = 0;
  uint32_t LettreTypeResponsable = 0;
  uint32_t SMSTypeEleve = 0;
  uint32_t SMSTypeResponsable = 0;
};
BOOST_DESCRIBE_STRUCT(TypeMotifAbsence, (),
                      (Ident, Couleur, Libelle, EstJustifie, EstParDefaut, LettreTypeEleve, LettreTypeResponsable,
                       SMSTypeEleve, SMSTypeResponsable))

class TXiMotifAbsence_Base : public TXiClientServeur<TypeMotifAbsence> {
 public:
  TXiMotifAbsence_Base(TXiLettreType* lettresTypes, TXiSMSType* smsTypes);
  void DeclarerReferencements() override;

  TXiLettreType* FLettresTypes;
  TXiSMSType* FSMSTypes;
  TIndexComparaison<TypeMotifAbsence>* FIndexLibelle;  // unique
  TIndexComparaison<TypeMotifAbsence>* FIndexParDefaut;
  TIndexComparaison<TypeMotifAbsence>* FIndexLettreTypeEleve;
  TIndexComparaison<TypeMotifAbsence>* FIndexLettreTypeResponsable;
  TIndexComparaison<TypeMotifAbsence>* FIndexSMSTypeEleve;
  TIndexComparaison<TypeMotifAbsence>* FIndexSMSTypeResponsable;
};

class TXiMotifAbsence : public TXiMotifAbsence_Base {
 public:
  using TXiMotifAbsence_Base::TXiMotifAbsence_Base;
  // Light green, justified, not the default.
  void InitialiserArticle(TypeMotifAbsence& record) override;
  // The first default reason; 0 when none.
  uint32_t GetMotifParDefaut();
  // The reasons named "Justifié" and "Injustifié"; 0 when missing.
  uint32_t GetMotifJustifie();
  uint32_t GetMotifInjustifie();
  // Empty (False) when the number is no article.
  std::string GetLibelle(uint32_t numero) const;
  bool EstJustifie(uint32_t numero) const;

 private:
  uint32_t MotifDeLibelle(const std::string& libelle);
};

// --- absences
struct TypeAbsenceEleve {
  uint32_t Ident = 0;
  uint32_t SemaineDebut = 0;
  int32_t PlaceDebut = 0;
  uint32_t SemaineFin = 0;
  int32_t PlaceFin = 0;
  uint32_t NumeroEleve = 0;
  bool Reglee = false;
  uint32_t NumeroMotifAbsence = 0;
  uint32_t NumeroLettreTypeEleve = 0;
  uint32_t NumeroLettreTypeResponsable = 0;
  uint32_t NumeroLettreTypeTuteur = 0;
  uint32_t NumeroLettreTypeMaitreDeStage = 0;
  uint32_t NumeroLettreTypeResponsableDeStage = 0;
  uint32_t NumeroSMSTypeEleve = 0;
  uint32_t NumeroSMSTypeResponsable = 0;
  int32_t CompteurLettresEnvoyees = 0;
  int32_t CompteurSMSEnvoyes = 0;
  TypeModifiant Modifiant;
};
BOOST_DESCRIBE_STRUCT(TypeAbsenceEleve, (),
                      (Ident, SemaineDebut, PlaceDebut, SemaineFin, PlaceFin, NumeroEleve, Reglee, NumeroMotifAbsence,
                       NumeroLettreTypeEleve, NumeroLettreTypeResponsable, NumeroLettreTypeTuteur,
                       NumeroLettreTypeMaitreDeStage, NumeroLettreTypeResponsableDeStage, NumeroSMSTypeEleve,
                       NumeroSMSTypeResponsable, CompteurLettresEnvoyees, CompteurSMSEnvoyes, Modifiant))

// The span of an absence (the low byte of each week).
TypeIntervalSemaineEtPlace IntervalleAbsence(const TypeAbsenceEleve& absence);

class TXiAbsenceEleve_Base : public TXiClientServeur<TypeAbsenceEleve> {
 public:
  TXiAbsenceEleve_Base(TXiCopieUtilisateur* copies, TXiEleve* eleves, TXiLettreType* lettresTypes,
                       TXiMotifAbsence* motifs, TXiRessource* ressources, TXiSMSType* smsTypes);
  void DeclarerReferencements() override;

  TXiCopieUtilisateur* FCopies;
  TXiEleve* FEleves;
  TXiLettreType* FLettresTypes;
  TXiMotifAbsence* FMotifs;
  TXiRessource* FRessources;
  TXiSMSType* FSMSTypes;
  TIndexComparaison<TypeAbsenceEleve>* FIndexEleveFin;  // unique
  TIndexComparaison<TypeAbsenceEleve>* FIndexDebut;
  TIndexComparaison<TypeAbsenceEleve>* FIndexFin;
  TIndexComparaison<TypeAbsenceEleve>* FIndexModifiant;
  TIndexComparaison<TypeAbsenceEleve>* FIndexLettreTypeEleve;
  TIndexComparaison<TypeAbsenceEleve>* FIndexLettreTypeMaitreDeStage;
  TIndexComparaison<TypeAbsenceEleve>* FIndexLettreTypeResponsable;
  TIndexComparaison<TypeAbsenceEleve>* FIndexLettreTypeResponsableDeStage;
  TIndexComparaison<TypeAbsenceEleve>* FIndexLettreTypeTuteur;
  TIndexComparaison<TypeAbsenceEleve>* FIndexMotif;
  TIndexComparaison<TypeAbsenceEleve>* FIndexSMSTypeEleve;
  TIndexComparaison<TypeAbsenceEleve>* FIndexSMSTypeResponsable;
};

class TXiAbsenceEleve : public TXiAbsenceEleve_Base {
 public:
  using TXiAbsenceEleve_Base::TXiAbsenceEleve_Base;
  // The student's absences, by end.
  std::vector<uint32_t> GetAbsencesEleve(uint32_t eleve);
  std::vector<uint32_t> GetAbsencesParLettreTypeEleve(uint32_t lettreType);
  std::vector<uint32_t> GetAbsencesParLettreTypeResponsable(uint32_t lettreType);
  std::vector<uint32_t> GetAbsencesParSMSTypeEleve(uint32_t smsType);
  std::vector<uint32_t> GetAbsencesParSMSTypeResponsable(uint32_t smsType);
  // The absences overlapping the interval (both bounds count), by end.
  std::vector<uint32_t> GetAbsencesSurIntervalle(uint32_t semaineDu, int32_t placeDu, uint32_t semaineAu,
                                                 int32_t placeAu);
  // The same for one student, kept by their settled flag.
  std::vector<uint32_t> GetAbsencesEleveSurIntervalle(uint32_t eleve, uint32_t semaineDu, int32_t placeDu,
                                                      uint32_t semaineAu, int32_t placeAu, bool avecReglees,
                                                      bool avecNonReglees);
};

// --- roll calls
struct TypeAppel {
  uint32_t Ident = 0;
  uint32_t NumeroCours = 0;
  uint32_t Semaine = 0;
};
BOOST_DESCRIBE_STRUCT(TypeAppel, (), (Ident, NumeroCours, Semaine))

class TXiAppel_Base : public TXiClientServeur<TypeAppel> {
 public:
  explicit TXiAppel_Base(TXiCours* cours);
  void DeclarerReferencements() override;
  TXiCours* FCours;
  TIndexComparaison<TypeAppel>* FIndexCoursSemaine;  // unique
};

class TXiAppel : public TXiAppel_Base {
 public:
  using TXiAppel_Base::TXiAppel_Base;
  // The course's roll calls, in week order.
  std::vector<uint32_t> GetAppelsDuCours(uint32_t cours);
};

// --- the web service's absence questions
class TRequetesAbsenceEleve : public TRequetesXi {
 public:
  TRequetesAbsenceEleve(TXiAbsenceEleve* absences, TRequetesSeance* seances, TParametresTemps* temps)
      : FAbsences(absences), FSeances(seances), FTemps(temps) {}

  // The absences overlapping the span from (first week of the domain, place
  // from) to (last week, place to): only the domain's two ends count.
  // Ascending numbers.
  std::vector<uint32_t> GetAbsencesSurDomaine(TypeDomaine domaine, int32_t placeDu, int32_t placeAu);
  std::vector<uint32_t> GetAbsencesEleveSurDomaine(uint32_t eleve, TypeDomaine domaine, int32_t placeDu,
                                                   int32_t placeAu, bool avecReglees, bool avecNonReglees);

  TXiAbsenceEleve* FAbsences;
  TRequetesSeance* FSeances;
  TParametresTemps* FTemps;
};

}  // namespace kc
