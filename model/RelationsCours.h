#pragma once
// The links that tie the timetable together: a resource taking part in a
// course in a set of weeks (one relation per resource, course and order
// number), a student belonging to a class, group, TD or option group from
// an entry date to a leaving date, and a child course belonging to its
// parent course (one parent at most). The linked records hold nothing of
// their links; their tables know the incoming references only to refuse
// deletions.

#include <cstdint>
#include <vector>

#include "core/base/DateTime.h"
#include "core/xi/Listes.h"
#include "core/xi/XiClientServeur.h"
#include "model/CardinalDomaine.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/Eleves.h"
#include "model/GenreRessource.h"
#include "model/Ressources.h"

namespace kc {

// --- course relations
struct TypeRelationCours {
  uint32_t Ident = 0;
  uint32_t NumeroRessource = 0;
  uint32_t NumeroCours = 0;
  int32_t NumeroOrdre = 0;  // among the relations of the same course and resource
  TypeDomaine DomaineRelation;
  TypePersistance Persistance = TypePersistance::epBase;
};
BOOST_DESCRIBE_STRUCT(TypeRelationCours, (),
                      (Ident, NumeroRessource, NumeroCours, NumeroOrdre, DomaineRelation, Persistance))

class TXiRelationCours_Base : public TXiClientServeur<TypeRelationCours> {
 public:
  TXiRelationCours_Base(TXiCours* cours, TXiRessource* ressources);
  void DeclarerReferencements() override;

  // The relation of that course, resource and order; 0 when none.
  uint32_t GetRelation(uint32_t cours, uint32_t ressource, int32_t ordre);
  std::vector<uint32_t> GetRelationsDuCours(uint32_t cours);
  std::vector<uint32_t> GetRelationsDeRessource(uint32_t ressource);
  // The relations of the course whose resource has that genre.
  TypeEnsembleCardinal GetRelationsDeCoursSelonGenre(uint32_t cours, TypeGenreRessource genre);
  // The relations of the course whose resource's genre is in the set and
  // whose weeks meet the given ones, by resource and order.
  std::vector<uint32_t> GetRelationsDuCoursSelonGenresEtDomaine(uint32_t cours, TypeEnsembleGenresRessource genres,
                                                                TypeDomaine domaine);

  TXiCours* FCours;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationCours>* FIndexRessourceCours;     // 1
  TIndexComparaison<TypeRelationCours>* FIndexCoursRessourceOrdre;  // 2, unique
};

class TXiRelationCours : public TXiRelationCours_Base {
 public:
  using TXiRelationCours_Base::TXiRelationCours_Base;
  // Order 1, stored in the base.
  void InitialiserArticle(TypeRelationCours& record) override;

  std::vector<uint32_t> GetRelationsRessourceCours(uint32_t cours, uint32_t ressource);
  int32_t NombreRelationsRessourceCours(uint32_t cours, uint32_t ressource);
  // The relation when the pair has exactly one; else 0.
  uint32_t GetRelationUnique(uint32_t cours, uint32_t ressource);
  // The resource's relations whose weeks meet the given ones (none for the
  // empty set), in course order.
  std::vector<uint32_t> GetRelationsDeRessourceSurDomaine(uint32_t ressource, TypeDomaine domaine);
  // The same over weeks 1 to 52.
  std::vector<uint32_t> GetRelationsDeRessourceSurAnnee(uint32_t ressource);
  // The course of each of the resource's relations whose course is not a
  // parent course (a course once per relation).
  std::vector<uint32_t> GetCoursNonPeresDeRessource(uint32_t ressource);
  // The union of the weeks of the pair's relations; empty when none.
  TypeDomaine GetDomaineRelation(uint32_t cours, uint32_t ressource);
  // The pair's relations with their weeks, sorted by relation.
  TypeCardinalDomaineDynArray GetRelationsEtDomaines(uint32_t cours, uint32_t ressource);
};

// --- resource-student relations
struct TypeRelationRessourceEleve {
  uint32_t Ident = 0;
  TypeGenreRessource GenreRessource = TypeGenreRessource::Professeur;  // kept in the link
  uint32_t NumeroRessource = 0;
  uint32_t NumeroEleve = 0;
  TDateTime DateEntree;  // 0: open
  TDateTime DateSortie;  // 0: open
};
BOOST_DESCRIBE_STRUCT(TypeRelationRessourceEleve, (),
                      (Ident, GenreRessource, NumeroRessource, NumeroEleve, DateEntree, DateSortie))

// The relation's period covers the date (a zero date is open on its side).
bool RelationCouvreDate(const TypeRelationRessourceEleve& relation, TDateTime date);
// The relation's period meets the window [debut, fin] (either may be 0,
// open).
bool RelationRencontrePeriode(const TypeRelationRessourceEleve& relation, TDateTime debut, TDateTime fin);

class TXiRelationRessourceEleve_Base : public TXiClientServeur<TypeRelationRessourceEleve> {
 public:
  TXiRelationRessourceEleve_Base(TXiEleve* eleves, TXiRessource* ressources);
  void DeclarerReferencements() override;

  std::vector<uint32_t> GetRelationsDeEleve(uint32_t eleve);
  std::vector<uint32_t> GetRelationsDeRessourceEleves(uint32_t ressource);
  std::vector<uint32_t> GetRelationsEleveRessource(uint32_t eleve, uint32_t ressource);
  // The distinct resources of the student's relations whose genre is in
  // the set, by resource.
  std::vector<uint32_t> GetRessourcesDeEleve(uint32_t eleve, TypeEnsembleGenresRessource genres);
  std::vector<uint32_t> GetToutesRessourcesDeEleve(uint32_t eleve);
  // The students of the resource (under the genre the resources table
  // gives it).
  TypeEnsembleCardinal GetElevesDeRessource(uint32_t ressource);
  // Empties the set, then adds the student's classes.
  void GetClassesDeEleve(uint32_t eleve, TypeEnsembleCardinal& classes);

  TXiEleve* FEleves;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationRessourceEleve>* FIndexGenreRessourceEleve;  // 1
  TIndexComparaison<TypeRelationRessourceEleve>* FIndexEleveGenreRessource;  // 2
  TIndexComparaison<TypeRelationRessourceEleve>* FIndexEleveRessource;       // 3
  TIndexComparaison<TypeRelationRessourceEleve>* FIndexGenreEleve;           // 4
  TIndexComparaison<TypeRelationRessourceEleve>* FIndexRessource;            // 5
};

class TXiRelationRessourceEleve : public TXiRelationRessourceEleve_Base {
 public:
  using TXiRelationRessourceEleve_Base::TXiRelationRessourceEleve_Base;
  // Of genre Classe.
  void InitialiserArticle(TypeRelationRessourceEleve& record) override;

  // The first of the pair's relations covering the date; 0 when none.
  uint32_t GetRelationALaDate(uint32_t eleve, uint32_t ressource, TDateTime date);
  // Of the pair's relations entered after the date, the one entered first
  // (the first such on a tie); 0 when none.
  uint32_t GetRelationSuivante(uint32_t eleve, uint32_t ressource, TDateTime date);
  TypeEnsembleCardinal GetRelationsEleveRessourceSurPeriode(uint32_t eleve, uint32_t ressource, TDateTime debut,
                                                            TDateTime fin);
  TypeEnsembleCardinal GetRessourcesDeEleveSurPeriode(uint32_t eleve, TDateTime debut, TDateTime fin);
};

// --- course parenthood
struct TypeRelationParenteCours {
  uint32_t Ident = 0;
  uint32_t NumeroCoursPere = 0;
  uint32_t NumeroCoursFils = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationParenteCours, (), (Ident, NumeroCoursPere, NumeroCoursFils))

class TXiRelationParenteCours_Base : public TXiClientServeur<TypeRelationParenteCours> {
 public:
  explicit TXiRelationParenteCours_Base(TXiCours* cours);
  void DeclarerReferencements() override;

  TXiCours* FCours;
  TIndexComparaison<TypeRelationParenteCours>* FIndexPereFils;  // 1
  TIndexComparaison<TypeRelationParenteCours>* FIndexFils;      // 2, unique
};

class TXiRelationParenteCours : public TXiRelationParenteCours_Base {
 public:
  using TXiRelationParenteCours_Base::TXiRelationParenteCours_Base;

  // The parent's children, in index order.
  std::vector<uint32_t> GetCoursFils(uint32_t pere);
  // The child's parent; 0 when none.
  uint32_t GetCoursPere(uint32_t fils);
};

}  // namespace kc
