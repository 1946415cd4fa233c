#pragma once
// Families: user-defined classifications of the items of a base (subjects,
// teachers, classes, students, rooms, curricula, modules, courses,
// companies, tutors, marking periods, display panels, mark calendars,
// calendars). A family says which kinds of item it classifies and has
// sub-families (its entries); a family relation gives one item one
// sub-family of one family.
//
// While the apprenticeship-centre mode is on, the family "CFA" and its
// sub-families "T1", "T2", "T3", "A1", "A2" can be neither changed nor
// deleted.

#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/XiClientServeur.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/GenreFamilles.h"

namespace kc {

class TParametresConfiguration;
class TXiCalendrier;
class TXiCalendrierNotation;
class TXiCours;
class TXiCursus;
class TXiEleve;
class TXiEntreprise;
class TXiMaitreDeStage;
class TXiMatiere;
class TXiModule;
class TXiPanneauLumineux;
class TXiPeriodeNotation;
class TXiRessource;

// --- families
struct TypeFamille {
  uint32_t Ident = 0;
  TypeGenresFamilles Genres;  // the kinds of item it classifies
  std::string Nom;            // unique
  bool EstPublie = false;
  uint32_t Proprietaire = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeFamille, (), (Ident, Genres, Nom, EstPublie, Proprietaire))

class TXiFamille_Base : public TXiClientServeur<TypeFamille> {
 public:
  // The configuration and the user copies may be none: nothing is then
  // protected, and new families have no owner.
  TXiFamille_Base(TParametresConfiguration* configuration, TXiCopieUtilisateur* copies);
  void DeclarerReferencements() override;

  // The family of that name, as the name index compares (case ignored,
  // accents not); 0 when none.
  uint32_t GetFamilleDeNom(const std::string& nom);
  // GetFamilleDeNom("CFA").
  uint32_t GetFamilleCFA() { return GetFamilleDeNom("CFA"); }
  // Whether the apprenticeship-centre mode is on.
  bool CFAActive();

  TParametresConfiguration* FConfiguration;
  TXiCopieUtilisateur* FCopies;
  TIndexComparaison<TypeFamille>* FIndexNom;  // unique
  TIndexComparaison<TypeFamille>* FIndexProprietaire;
};

class TXiFamille : public TXiFamille_Base {
 public:
  using TXiFamille_Base::TXiFamille_Base;
  // Published, owned by the connected user's copy.
  void InitialiserArticle(TypeFamille& record) override;
  // False for the family "CFA" while the apprenticeship mode is on.
  bool PeutModifierArticle(uint32_t numero) override;
  bool PeutSupprimerArticle(uint32_t numero) override;

  // In index order.
  std::vector<uint32_t> GetFamillesDeProprietaire(uint32_t proprietaire);
  // The families whose genres hold the genre, ascending.
  std::vector<uint32_t> GetFamillesDeGenre(TypeGenreFamilles genre);
  int32_t GetNbFamillesDeGenre(TypeGenreFamilles genre);

 private:
  bool EstProtegee(uint32_t numero);
};

// --- sub-families
struct TypeSousFamille {
  uint32_t Ident = 0;
  uint32_t NumeroFamille = 0;
  std::string Nom;  // unique within the family
};
BOOST_DESCRIBE_STRUCT(TypeSousFamille, (), (Ident, NumeroFamille, Nom))

class TXiSousFamille_Base : public TXiClientServeur<TypeSousFamille> {
 public:
  TXiSousFamille_Base(TParametresConfiguration* configuration, TXiFamille* familles);
  void DeclarerReferencements() override;

  // The sub-family of that family with that name, as the index compares;
  // 0 when none.
  uint32_t GetSousFamilleDeNom(uint32_t famille, const std::string& nom);

  TParametresConfiguration* FConfiguration;
  TXiFamille* FFamilles;
  TIndexComparaison<TypeSousFamille>* FIndexFamilleNom;  // unique
  TIndexComparaison<TypeSousFamille>* FIndexNom;
};

class TXiSousFamille : public TXiSousFamille_Base {
 public:
  using TXiSousFamille_Base::TXiSousFamille_Base;
  // False for the five sub-families of "CFA" while the apprenticeship mode
  // is on.
  bool PeutModifierArticle(uint32_t numero) override;
  bool PeutSupprimerArticle(uint32_t numero) override;

  // The family's sub-families, by name.
  std::vector<uint32_t> GetSousFamillesDeFamille(uint32_t famille);
  // The sub-families "T1" ... "A2" of "CFA"; 0 when missing.
  uint32_t GetSousFamilleT1() { return SousFamilleCFA("T1"); }
  uint32_t GetSousFamilleT2() { return SousFamilleCFA("T2"); }
  uint32_t GetSousFamilleT3() { return SousFamilleCFA("T3"); }
  uint32_t GetSousFamilleA1() { return SousFamilleCFA("A1"); }
  uint32_t GetSousFamilleA2() { return SousFamilleCFA("A2"); }

 private:
  uint32_t SousFamilleCFA(const char* nom) { return GetSousFamilleDeNom(FFamilles->GetFamilleCFA(), nom); }
};

// --- family relations
struct TypeRelationFamille {
  uint32_t Ident = 0;
  uint32_t NumeroElement = 0;  // in the table of GenreFamille
  TypeGenreFamilles GenreFamille = TypeGenreFamilles::GF_Matieres;
  uint32_t NumeroFamille = 0;
  uint32_t NumeroSousFamille = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationFamille, (),
                      (Ident, NumeroElement, GenreFamille, NumeroFamille, NumeroSousFamille))

class TXiRelationFamille_Base : public TXiClientServeur<TypeRelationFamille> {
 public:
  // The tables of the classified items are kept; an element is found
  // through the base's genre map of TypeGenreFamilles.
  TXiRelationFamille_Base(TXiCalendrier* calendriers, TXiCalendrierNotation* calendriersNotation, TXiCours* cours,
                          TXiCursus* cursus, TXiEleve* eleves, TXiEntreprise* entreprises, TXiFamille* familles,
                          TXiMaitreDeStage* maitresDeStage, TXiMatiere* matieres, TXiModule* modules,
                          TXiPanneauLumineux* panneaux, TXiPeriodeNotation* periodesNotation,
                          TXiRessource* ressources, TXiSousFamille* sousFamilles);
  void DeclarerReferencements() override;

  TXiCalendrier* FCalendriers;
  TXiCalendrierNotation* FCalendriersNotation;
  TXiCours* FCours;
  TXiCursus* FCursus;
  TXiEleve* FEleves;
  TXiEntreprise* FEntreprises;
  TXiFamille* FFamilles;
  TXiMaitreDeStage* FMaitresDeStage;
  TXiMatiere* FMatieres;
  TXiModule* FModules;
  TXiPanneauLumineux* FPanneaux;
  TXiPeriodeNotation* FPeriodesNotation;
  TXiRessource* FRessources;
  TXiSousFamille* FSousFamilles;
  TIndexComparaison<TypeRelationFamille>* FIndexElementFamilleGenreSousFamille;  // unique
  TIndexComparaison<TypeRelationFamille>* FIndexFamilleGenreSousFamille;
  TIndexComparaison<TypeRelationFamille>* FIndexFamilleGenreElement;
  TIndexComparaison<TypeRelationFamille>* FIndexFamilleSousFamille;
  TIndexComparaison<TypeRelationFamille>* FIndexElementGenre;
  TIndexComparaison<TypeRelationFamille>* FIndexSousFamille;
};

class TXiRelationFamille : public TXiRelationFamille_Base {
 public:
  using TXiRelationFamille_Base::TXiRelationFamille_Base;

  // Each list follows the order of the index it reads.
  std::vector<uint32_t> GetRelationsElement(uint32_t element, TypeGenreFamilles genre);
  std::vector<uint32_t> GetRelationsFamille(uint32_t famille);
  std::vector<uint32_t> GetRelationsSousFamille(uint32_t sousFamille);
  std::vector<uint32_t> GetRelationsFamilleDeGenre(uint32_t famille, TypeGenreFamilles genre);
  std::vector<uint32_t> GetRelationsFamilleElement(uint32_t famille, uint32_t element, TypeGenreFamilles genre);
  // The distinct sub-families given to the item, first occurrence kept, in
  // the order of the walk.
  std::vector<uint32_t> GetSousFamillesElement(uint32_t element, TypeGenreFamilles genre);
};

}  // namespace kc
