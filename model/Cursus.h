#pragma once
// The study plans of a base. A curriculum is a named course of study, a
// module a named block of teaching; a curriculum contains modules. Each
// curriculum and module lists subjects (subject links), compulsory or
// optional, optional ones grouped under choice labels; a subject link
// carries minutes of teaching per course type (contributions). Courses are
// attached to a curriculum and possibly one of its modules; promotions, TD
// and option groups follow curricula for the year or for one period; a
// customisation marks one contribution for one resource's curriculum link.

#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/Listes.h"
#include "core/xi/XiClientServeur.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Cours.h"
#include "model/MatieresPonderations.h"
#include "model/Periodes.h"
#include "model/Ressources.h"

namespace kc {

// What a subject link belongs to: a curriculum or a module.
enum class TypeGenreApport : uint8_t { ApportCursus, ApportModule };
BOOST_DESCRIBE_ENUM(TypeGenreApport, ApportCursus, ApportModule)
// A compulsory or an optional subject.
enum class TypeNatureApport : uint8_t { NA_Obligatoire, NA_AuChoix };
BOOST_DESCRIBE_ENUM(TypeNatureApport, NA_Obligatoire, NA_AuChoix)

// The texts the SQL export writes: "ApportCursus", "ApportModule";
// "Obligatoire", "AuChoix". Any other value leaves `texte` as it was.
void GenreApportVersChaine(TypeGenreApport genre, std::string& texte);
void NatureApportVersChaine(TypeNatureApport nature, std::string& texte);

// --- curricula and modules (one layout)
struct TypeCursus {
  uint32_t Ident = 0;
  std::string Libelle;
  std::string Code;
  uint32_t Proprietaire = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeCursus, (), (Ident, Libelle, Code, Proprietaire))

struct TypeModule {
  uint32_t Ident = 0;
  std::string Libelle;
  std::string Code;
  uint32_t Proprietaire = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeModule, (), (Ident, Libelle, Code, Proprietaire))

// The indexes and owner of a curriculum or a module: (Libelle, Code)
// unique, (Code, Libelle), Proprietaire.
template <class T>
class TXiElementCursus_ : public TXiClientServeur<T> {
 public:
  // The user copies may be none: new records then have no owner.
  explicit TXiElementCursus_(TXiCopieUtilisateur* copies) : FCopies(copies) {
    FIndexLibelleCode = this->DeclarerIndex(true, {"Libelle", "Code"});
    FIndexCodeLibelle = this->DeclarerIndex(false, {"Code", "Libelle"});
    FIndexProprietaire = this->DeclarerIndex(false, {"Proprietaire"});
  }
  void DeclarerReferencements() override {
    TXiClientServeur<T>::DeclarerReferencements();
    if (FCopies) this->DeclarerReferencement("Proprietaire", FCopies, true);
  }

  TXiCopieUtilisateur* FCopies;
  TIndexComparaison<T>* FIndexLibelleCode;  // unique
  TIndexComparaison<T>* FIndexCodeLibelle;
  TIndexComparaison<T>* FIndexProprietaire;

 protected:
  // Owned by the connected user's copy.
  void InitialiserProprietaire(T& record) {
    if (FCopies) record.Proprietaire = FCopies->GetCopieUtilisateurCourant();
  }
  std::vector<uint32_t> DuProprietaire(uint32_t proprietaire) {
    return FIndexProprietaire->ListeNumerosDe(&T::Proprietaire, proprietaire);
  }
};

class TXiCursus_Base : public TXiElementCursus_<TypeCursus> {
 public:
  using TXiElementCursus_::TXiElementCursus_;
};

class TXiCursus : public TXiCursus_Base {
 public:
  using TXiCursus_Base::TXiCursus_Base;
  void InitialiserArticle(TypeCursus& record) override;
  std::vector<uint32_t> GetCursusDuProprietaire(uint32_t proprietaire) { return DuProprietaire(proprietaire); }
};

class TXiModule_Base : public TXiElementCursus_<TypeModule> {
 public:
  using TXiElementCursus_::TXiElementCursus_;
};

class TXiModule : public TXiModule_Base {
 public:
  using TXiModule_Base::TXiModule_Base;
  void InitialiserArticle(TypeModule& record) override;
  std::vector<uint32_t> GetModulesDuProprietaire(uint32_t proprietaire) { return DuProprietaire(proprietaire); }
};

// --- choice labels of optional subjects
struct TypeLibelleMatiereCursus {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeLibelleMatiereCursus, (), (Ident, Libelle))

class TXiLibelleMatiereCursus_Base : public TXiClientServeur<TypeLibelleMatiereCursus> {
 public:
  TXiLibelleMatiereCursus_Base() { FIndexLibelle = DeclarerIndex(false, {"Libelle"}); }
  TIndexComparaison<TypeLibelleMatiereCursus>* FIndexLibelle;
};

class TXiLibelleMatiereCursus : public TXiLibelleMatiereCursus_Base {
 public:
  // The labels of that text, as the index compares names (case ignored,
  // accents not), in index order.
  std::vector<uint32_t> ChercherLibelles(const std::string& libelle);
};

// --- subject links
struct TypeMatiereCursus {
  uint32_t Ident = 0;
  uint32_t NumeroMatiere = 0;
  TypeGenreApport GenreApport = TypeGenreApport::ApportCursus;
  uint32_t NumeroElement = 0;  // the curriculum or the module, by GenreApport
  TypeNatureApport Nature = TypeNatureApport::NA_Obligatoire;
  uint32_t NumeroLibelle = 0;  // choice label of an optional subject, 0 for none
};
BOOST_DESCRIBE_STRUCT(TypeMatiereCursus, (), (Ident, NumeroMatiere, GenreApport, NumeroElement, Nature, NumeroLibelle))

class TXiMatiereCursus_Base : public TXiClientServeur<TypeMatiereCursus> {
 public:
  // The element is found through the base's genre map of TypeGenreApport.
  TXiMatiereCursus_Base(TXiCursus* cursus, TXiLibelleMatiereCursus* libelles, TXiMatiere* matieres,
                        TXiModule* modules);
  void DeclarerReferencements() override;

  TXiCursus* FCursus;
  TXiLibelleMatiereCursus* FLibelles;
  TXiMatiere* FMatieres;
  TXiModule* FModules;
  TIndexComparaison<TypeMatiereCursus>* FIndexGenreElementMatiere;  // unique
  TIndexComparaison<TypeMatiereCursus>* FIndexMatiere;
  TIndexComparaison<TypeMatiereCursus>* FIndexLibelle;
};

class TXiMatiereCursus : public TXiMatiereCursus_Base {
 public:
  using TXiMatiereCursus_Base::TXiMatiereCursus_Base;

  // The link; 0 when none.
  uint32_t GetMatiereCursus(TypeGenreApport genre, uint32_t element, uint32_t matiere);
  // The links of that curriculum or module, by subject.
  std::vector<uint32_t> GetMatieresCursusDeElement(uint32_t element, TypeGenreApport genre);
  std::vector<uint32_t> GetMatieresCursusDuLibelle(uint32_t libelle);
  std::vector<uint32_t> GetMatieresCursusDeMatiere(uint32_t matiere);
  int32_t GetNombreMatieresCursusDeMatiere(uint32_t matiere);
  // 0 when the link does not exist.
  uint32_t GetNumeroMatiere(uint32_t matiereCursus) const;
};

// --- courses in curricula
struct TypeRelationCoursCursus {
  uint32_t Ident = 0;
  uint32_t NumeroCours = 0;
  uint32_t NumeroCursus = 0;
  uint32_t NumeroModule = 0;  // 0: attached to the curriculum itself
};
BOOST_DESCRIBE_STRUCT(TypeRelationCoursCursus, (), (Ident, NumeroCours, NumeroCursus, NumeroModule))

class TXiRelationCoursCursus_Base : public TXiClientServeur<TypeRelationCoursCursus> {
 public:
  TXiRelationCoursCursus_Base(TXiCours* cours, TXiCursus* cursus, TXiModule* modules);
  void DeclarerReferencements() override;

  TXiCours* FCours;
  TXiCursus* FCursus;
  TXiModule* FModules;
  TIndexComparaison<TypeRelationCoursCursus>* FIndexCoursCursusModule;  // unique
  TIndexComparaison<TypeRelationCoursCursus>* FIndexCours;
  TIndexComparaison<TypeRelationCoursCursus>* FIndexCursus;
  TIndexComparaison<TypeRelationCoursCursus>* FIndexModule;
};

class TXiRelationCoursCursus : public TXiRelationCoursCursus_Base {
 public:
  using TXiRelationCoursCursus_Base::TXiRelationCoursCursus_Base;

  // 0 when none.
  uint32_t GetRelation(uint32_t cours, uint32_t cursus, uint32_t module);
  std::vector<uint32_t> GetRelationsDuCours(uint32_t cours);
  std::vector<uint32_t> GetRelationsDuCursus(uint32_t cursus);
  // Every module of the course in that curriculum, by module.
  std::vector<uint32_t> GetRelationsDuCoursDansCursus(uint32_t cours, uint32_t cursus);
  // One entry per relation of the course, in the order of
  // GetRelationsDuCours: its curriculum and its module (0 kept); duplicates
  // kept.
  void GetCursusEtModulesDuCours(uint32_t cours, TypeListeCardinal& cursus, TypeListeCardinal& modules);
};

// --- modules of curricula
struct TypeRelationCursusModule {
  uint32_t Ident = 0;
  uint32_t NumeroCursus = 0;
  uint32_t NumeroModule = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationCursusModule, (), (Ident, NumeroCursus, NumeroModule))

class TXiRelationCursusModule_Base : public TXiClientServeur<TypeRelationCursusModule> {
 public:
  TXiRelationCursusModule_Base(TXiCursus* cursus, TXiModule* modules);
  void DeclarerReferencements() override;

  TXiCursus* FCursus;
  TXiModule* FModules;
  TIndexComparaison<TypeRelationCursusModule>* FIndexCursusModule;  // unique
  TIndexComparaison<TypeRelationCursusModule>* FIndexModuleCursus;
};

class TXiRelationCursusModule : public TXiRelationCursusModule_Base {
 public:
  using TXiRelationCursusModule_Base::TXiRelationCursusModule_Base;

  std::vector<uint32_t> GetRelationsDuModule(uint32_t module);
  // Ascending.
  std::vector<uint32_t> GetModulesDuCursus(uint32_t cursus);
  std::vector<uint32_t> GetCursusDuModule(uint32_t module);
};

// --- resources following curricula
struct TypeRessourceCursus {
  uint32_t Ident = 0;
  uint32_t NumeroRessource = 0;
  uint32_t NumeroCursus = 0;
  uint32_t NumeroPeriode = 0;  // 0: the whole year
};
BOOST_DESCRIBE_STRUCT(TypeRessourceCursus, (), (Ident, NumeroRessource, NumeroCursus, NumeroPeriode))

class TXiRessourceCursus_Base : public TXiClientServeur<TypeRessourceCursus> {
 public:
  TXiRessourceCursus_Base(TXiCursus* cursus, TXiPeriode* periodes, TXiRessource* ressources);
  void DeclarerReferencements() override;

  TXiCursus* FCursus;
  TXiPeriode* FPeriodes;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRessourceCursus>* FIndexRessourceCursusPeriode;  // unique
  TIndexComparaison<TypeRessourceCursus>* FIndexRessource;
  TIndexComparaison<TypeRessourceCursus>* FIndexRessourcePeriode;
  TIndexComparaison<TypeRessourceCursus>* FIndexCursus;
  TIndexComparaison<TypeRessourceCursus>* FIndexPeriode;
};

class TXiRessourceCursus : public TXiRessourceCursus_Base {
 public:
  using TXiRessourceCursus_Base::TXiRessourceCursus_Base;

  // 0 when none.
  uint32_t GetRessourceCursus(uint32_t ressource, uint32_t cursus, uint32_t periode);
  std::vector<uint32_t> GetRessourcesCursusDuCursus(uint32_t cursus);
  int32_t GetNombreRessourcesCursusDuCursus(uint32_t cursus);
  // By period.
  std::vector<uint32_t> GetRessourcesCursusDeRessource(uint32_t ressource);
  std::vector<uint32_t> GetRessourcesCursusDeRessourceEtCursus(uint32_t ressource, uint32_t cursus);
  std::vector<uint32_t> GetRessourcesCursusDeRessourcePourPeriode(uint32_t ressource, uint32_t periode);
  // The curriculum of each link of the resource, by curriculum and period,
  // duplicates kept.
  std::vector<uint32_t> GetCursusDeRessource(uint32_t ressource);
  // The curriculum of the resource's first link (by the resource index)
  // for that period (0: the whole year); 0 when none.
  uint32_t GetCursusDeRessourcePourPeriode(uint32_t ressource, uint32_t periode);
  // The resources of every link of the curriculum, ascending, once each.
  std::vector<uint32_t> GetRessourcesDuCursus(uint32_t cursus);
};

// --- minutes of a subject link per course type
struct TypeApportCursus {
  uint32_t Ident = 0;
  uint32_t NumeroMatiereCursus = 0;
  uint32_t NumeroType = 0;  // a course typology
  int32_t QuotiteMatiere = 0;  // minutes
};
BOOST_DESCRIBE_STRUCT(TypeApportCursus, (), (Ident, NumeroMatiereCursus, NumeroType, QuotiteMatiere))

class TXiApportCursus_Base : public TXiClientServeur<TypeApportCursus> {
 public:
  TXiApportCursus_Base(TXiMatiereCursus* matieresCursus, TXiTypologieCours* typologies);
  void DeclarerReferencements() override;

  TXiMatiereCursus* FMatieresCursus;
  TXiTypologieCours* FTypologies;
  TIndexComparaison<TypeApportCursus>* FIndexMatiereCursusType;  // unique
  TIndexComparaison<TypeApportCursus>* FIndexMatiereCursus;
  TIndexComparaison<TypeApportCursus>* FIndexType;
};

class TXiApportCursus : public TXiApportCursus_Base {
 public:
  using TXiApportCursus_Base::TXiApportCursus_Base;
  // 0 when none.
  uint32_t GetApport(uint32_t matiereCursus, uint32_t type);
  std::vector<uint32_t> GetApportsDeMatiereCursus(uint32_t matiereCursus);
};

// --- customisations
struct TypePersonnalisationCursus {
  uint32_t Ident = 0;
  uint32_t NoRessourceCursus = 0;
  uint32_t NoApportCursus = 0;
};
BOOST_DESCRIBE_STRUCT(TypePersonnalisationCursus, (), (Ident, NoRessourceCursus, NoApportCursus))

class TXiPersonnalisationCursus_Base : public TXiClientServeur<TypePersonnalisationCursus> {
 public:
  TXiPersonnalisationCursus_Base(TXiApportCursus* apports, TXiRessourceCursus* ressourcesCursus);
  void DeclarerReferencements() override;

  TXiApportCursus* FApports;
  TXiRessourceCursus* FRessourcesCursus;
  TIndexComparaison<TypePersonnalisationCursus>* FIndexRessourceCursusApport;  // unique
  TIndexComparaison<TypePersonnalisationCursus>* FIndexApport;
};

class TXiPersonnalisationCursus : public TXiPersonnalisationCursus_Base {
 public:
  using TXiPersonnalisationCursus_Base::TXiPersonnalisationCursus_Base;
  // 0 when none.
  uint32_t GetPersonnalisation(uint32_t ressourceCursus, uint32_t apport);
  std::vector<uint32_t> GetPersonnalisationsDeApport(uint32_t apport);
  std::vector<uint32_t> GetPersonnalisationsDeRessourceCursus(uint32_t ressourceCursus);
};

}  // namespace kc
