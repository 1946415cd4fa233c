#pragma once
// Cancelled courses: the reasons of cancellations, the cancellations (a
// copy of what the course was, with the cancelled weeks, the reason, the
// date and who cancelled it), the resources of each cancellation, and the
// queries telling which cancellations concern a student, a subject or a
// resource over a period, and on which dates.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/xi/XiClientServeur.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXi.h"
#include "model/CardinalDomaine.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/IntervallesDates.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/RequetesEleves.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "model/SemaineEtPlace.h"
#include "model/SitesStatuts.h"

namespace kc {

// --- reasons
struct TypeMotifAnnulation {
  uint32_t Ident = 0;
  std::string Libelle;
  bool EstDefaut = false;
  std::string LibelleProf;
  std::string LibellePublic;
  std::string LibelleSalle;
  std::string CodeProf;
  std::string CodePublic;
  std::string CodeSalle;
};
BOOST_DESCRIBE_STRUCT(TypeMotifAnnulation, (),
                      (Ident, Libelle, EstDefaut, LibelleProf, LibellePublic, LibelleSalle, CodeProf, CodePublic,
                       CodeSalle))

class TXiMotifAnnulation_Base : public TXiClientServeur<TypeMotifAnnulation> {
 public:
  TXiMotifAnnulation_Base();

  TIndexComparaison<TypeMotifAnnulation>* FIndexLibelle;  // unique
  TIndexComparaison<TypeMotifAnnulation>* FIndexEstDefaut;
};

class TXiMotifAnnulation : public TXiMotifAnnulation_Base {
 public:
  // The first reason marked default, in index order; 0 when none.
  uint32_t GetMotifParDefaut();
  // "" for a number that is no reason.
  std::string GetLibelleMotif(uint32_t motif) const;
};

// --- cancellations
struct TypeAnnulationCours {
  uint32_t Ident = 0;
  uint32_t NumeroCours = 0;  // 0 once the course no longer exists
  TypeDomaine DomaineAnnulation;
  int32_t Place = 0;  // the grid's number of places: none
  int32_t Duree = 0;  // in places
  uint32_t NumeroMatiere = 0;
  uint32_t NumeroTypologie = 0;
  uint32_t NumeroSite = 0;
  uint32_t NumeroPonderationAvantApport = 0;
  uint32_t NumeroPonderationApresApport = 0;
  uint32_t NumeroPonderationT2 = 0;
  uint32_t NumeroMotifAnnulation = 0;
  TDateTime DateAnnulation;
  TypeModifiant Modifiant;  // who cancelled it
};
BOOST_DESCRIBE_STRUCT(TypeAnnulationCours, (),
                      (Ident, NumeroCours, DomaineAnnulation, Place, Duree, NumeroMatiere, NumeroTypologie,
                       NumeroSite, NumeroPonderationAvantApport, NumeroPonderationApresApport, NumeroPonderationT2,
                       NumeroMotifAnnulation, DateAnnulation, Modifiant))

class TXiAnnulationCours_Base : public TXiClientServeur<TypeAnnulationCours> {
 public:
  TXiAnnulationCours_Base(TXiCopieUtilisateur* copies, TXiCours* cours, TXiMatiere* matieres,
                          TXiMotifAnnulation* motifs, TXiPonderation* ponderations, TXiRessource* ressources,
                          TXiSite* sites, TXiTypologieCours* typologies);
  void DeclarerReferencements() override;

  std::vector<uint32_t> GetAnnulationsDeCours(uint32_t cours);
  std::vector<uint32_t> GetAnnulationsDeMatiere(uint32_t matiere);
  std::vector<uint32_t> GetAnnulationsDeMotif(uint32_t motif);

  TXiCopieUtilisateur* FCopies;
  TXiCours* FCours;
  TXiMatiere* FMatieres;
  TXiMotifAnnulation* FMotifs;
  TXiPonderation* FPonderations;
  TXiRessource* FRessources;
  TXiSite* FSites;
  TXiTypologieCours* FTypologies;
  TIndexComparaison<TypeAnnulationCours>* FIndexModifiant;               // 1
  TIndexComparaison<TypeAnnulationCours>* FIndexCours;                   // 2
  TIndexComparaison<TypeAnnulationCours>* FIndexMatiere;                 // 3
  TIndexComparaison<TypeAnnulationCours>* FIndexMotif;                   // 4
  TIndexComparaison<TypeAnnulationCours>* FIndexPonderationApresApport;  // 5
  TIndexComparaison<TypeAnnulationCours>* FIndexPonderationAvantApport;  // 6
  TIndexComparaison<TypeAnnulationCours>* FIndexPonderationT2;           // 7
  TIndexComparaison<TypeAnnulationCours>* FIndexSite;                    // 8
  TIndexComparaison<TypeAnnulationCours>* FIndexTypologie;               // 9
};

class TXiAnnulationCours : public TXiAnnulationCours_Base {
 public:
  using TXiAnnulationCours_Base::TXiAnnulationCours_Base;
};

// --- resources of cancellations
struct TypeRelationAnnulationCoursRessource {
  uint32_t Ident = 0;
  uint32_t NumeroAnnulationCours = 0;
  uint32_t NumeroRessource = 0;
  int32_t NumeroOrdre = 0;  // among the links of the same resource
  TypeDomaine DomaineRelation;
};
BOOST_DESCRIBE_STRUCT(TypeRelationAnnulationCoursRessource, (),
                      (Ident, NumeroAnnulationCours, NumeroRessource, NumeroOrdre, DomaineRelation))

class TXiRelationAnnulationCoursRessource_Base : public TXiClientServeur<TypeRelationAnnulationCoursRessource> {
 public:
  TXiRelationAnnulationCoursRessource_Base(TXiAnnulationCours* annulations, TXiRessource* ressources);
  void DeclarerReferencements() override;

  // By resource, then order.
  std::vector<uint32_t> GetRelationsDeAnnulation(uint32_t annulation);
  std::vector<uint32_t> GetRelationsDeRessource(uint32_t ressource);
  std::vector<uint32_t> GetRelationsAnnulationRessource(uint32_t annulation, uint32_t ressource);
  // The relation when the pair has exactly one; else 0.
  uint32_t GetRelationUnique(uint32_t annulation, uint32_t ressource);

  TXiAnnulationCours* FAnnulations;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationAnnulationCoursRessource>* FIndexAnnulation;                // 1
  TIndexComparaison<TypeRelationAnnulationCoursRessource>* FIndexAnnulationRessourceOrdre;  // 2, unique
  TIndexComparaison<TypeRelationAnnulationCoursRessource>* FIndexRessource;                 // 3
};

class TXiRelationAnnulationCoursRessource : public TXiRelationAnnulationCoursRessource_Base {
 public:
  using TXiRelationAnnulationCoursRessource_Base::TXiRelationAnnulationCoursRessource_Base;
};

// --- queries. A cancellation is placed when its place is not the grid's
// number of places. Sets of pairs are sorted by number (one number may
// come with different weeks); lists keep their order.
class TRequetesAnnulationCours : public TRequetesXi {
 public:
  TRequetesAnnulationCours(TXiAnnulationCours* annulations, TXiRelationAnnulationCoursRessource* relations,
                           TXiRessource* ressources, TRequetesRessources* requetesRessources,
                           TRequetesEleves* requetesEleves, TParametresTemps* temps,
                           TRequetesParametresTemps* requetesTemps);

  bool EstPlacee(int32_t place);
  int32_t GetPlaceNulle();

  // For each relation of the cancellation (by resource, then order) whose
  // weeks meet the domain and whose resource's genre is among the genres:
  // (resource, relation weeks x domain).
  TypeCardinalDomaineDynArray GetRessourcesEtDomainesAnnulation(uint32_t annulation, TypeDomaine domaine,
                                                                TypeEnsembleGenresRessource genres);
  std::vector<uint32_t> GetRessourcesAnnulation(uint32_t annulation, TypeDomaine domaine,
                                                TypeEnsembleGenresRessource genres);
  // The weeks on which the student is concerned by the cancellation
  // through the resource; empty unless they have exactly one relation.
  TypeDomaine GetDomaineEleveDansAnnulation(uint32_t eleve, uint32_t ressource, uint32_t annulation);
  bool EleveConcerneParAnnulation(uint32_t eleve, uint32_t ressource, uint32_t annulation);
  // Through the student's classes, TD and option groups and the groups
  // containing them.
  std::vector<uint32_t> GetAnnulationsDeEleve(uint32_t eleve);
  // The cancelled weeks meet the domain, the first and last week cut at
  // the day (0 to 6) of a placed cancellation. EExceptionArticleInexistant
  // for no cancellation.
  bool AnnulationDansPeriode(uint32_t annulation, TypeDomaine domaine, int premiereSemaine, int derniereSemaine,
                             int premierJour, int dernierJour);
  TypeCardinalDomaineDynArray GetAnnulationsEtDomainesDeEleve(uint32_t eleve, TypeDomaine domaine, TDateTime debut,
                                                              TDateTime fin);
  TypeCardinalDomaineDynArray GetAnnulationsEtDomainesDeMatiere(uint32_t matiere, TypeDomaine domaine,
                                                                TDateTime debut, TDateTime fin);
  // One pair per cancellation, the weeks of its relations with the
  // resource gathered.
  TypeCardinalDomaineDynArray GetAnnulationsEtDomainesDeRessource(uint32_t ressource, TypeDomaine domaine,
                                                                  TDateTime debut, TDateTime fin);
  // No period test.
  TypeCardinalDomaineDynArray GetAnnulationsEtDomainesDeRessources(std::span<const uint32_t> ressources,
                                                                   TypeDomaine domaine);
  // The date of the cancellation's day in each cancelled week of its
  // relations with the resource, each once; empty without cancellation.
  TIntervalDatetimeDynArray GetDatesAnnulationRessource(uint32_t annulation, uint32_t ressource);
  bool AnnulationRessourceDansIntervalles(uint32_t annulation, uint32_t ressource,
                                          const TIntervalDatetimeDynArray& intervalles);

  TXiAnnulationCours* FAnnulations;
  TXiRelationAnnulationCoursRessource* FRelations;
  TXiRessource* FRessources;
  TRequetesRessources* FRequetesRessources;
  TRequetesEleves* FRequetesEleves;
  TParametresTemps* FTemps;
  TRequetesParametresTemps* FRequetesTemps;

 private:
  // The product day of a place: the working day of its column (the first
  // column without places per day).
  int JourDuPlacement(int32_t place);
  // The period test on the cancellation's record, the dates converted.
  bool DansPeriodeDates(uint32_t annulation, TypeDomaine domaine, TDateTime debut, TDateTime fin);
  // The concerned weeks, stopping at the first when `premiere`.
  TypeDomaine DomaineEleve(uint32_t eleve, uint32_t ressource, uint32_t annulation, bool premiere);
};

}  // namespace kc
