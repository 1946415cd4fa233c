#pragma once
// The courses of the timetable: what is taught (subject, typology,
// weightings), for how long, at which place of the week grid, in which
// weeks and in which state of placement. The resources of a course and the
// links between parent and child courses are relations kept elsewhere.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/EnumSet.h"
#include "core/xi/XiClientServeur.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/CauseReparation.h"
#include "model/Couleur.h"
#include "model/Domaine.h"
#include "model/MatieresPonderations.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"

namespace kc {

class TParametresTemps;

enum class TypeParenteCours : uint8_t { CoursPere, CoursFils, CoursSimple };
BOOST_DESCRIBE_ENUM(TypeParenteCours, CoursPere, CoursFils, CoursSimple)
// Placed: Impose, TjsPose and Pose.
enum class TypeEtatCours : uint8_t { EnEchec, Impose, TjsPose, Pose, APoser, NonPlacable };
BOOST_DESCRIBE_ENUM(TypeEtatCours, EnEchec, Impose, TjsPose, Pose, APoser, NonPlacable)
// Whether a course in this state has a place.
inline bool EstEtatPlace(TypeEtatCours e) {
  return e == TypeEtatCours::Impose || e == TypeEtatCours::TjsPose || e == TypeEtatCours::Pose;
}
enum class TypeGenreCompactabilite : uint8_t { NonIdentique, NonCompactable, NonEvaluable };
BOOST_DESCRIBE_ENUM(TypeGenreCompactabilite, NonIdentique, NonCompactable, NonEvaluable)
using TypeEnsembleCompactabilite = EnumSet<TypeGenreCompactabilite, 0, 2>;
enum class TypeGenreFractionnement : uint8_t { NonFractionnable, SansSuperposition, Superposable };
BOOST_DESCRIBE_ENUM(TypeGenreFractionnement, NonFractionnable, SansSuperposition, Superposable)
enum class TypeRaisonEchec : uint8_t {
  Indetermine, AucuneSolution, TropDIndisponibilites, PasAssezPlacesDisponibles, DebordementMHH, DebordementMHJ,
  DebordementMMH, DebordementMMJ, TropDeCoursMemeMatiere
};
BOOST_DESCRIBE_ENUM(TypeRaisonEchec, Indetermine, AucuneSolution, TropDIndisponibilites, PasAssezPlacesDisponibles,
                    DebordementMHH, DebordementMHJ, DebordementMMH, DebordementMMJ, TropDeCoursMemeMatiere)
// A one-byte set of the values 0 to 7 (the families of a course).
using TypeBitsInterval = uint8_t;
using TypeSmallSet = EnumSet<TypeBitsInterval, 0, 7>;
enum class TypePersistance : uint8_t { epBase, epLocale };
BOOST_DESCRIBE_ENUM(TypePersistance, epBase, epLocale)
enum class TypeStatusExportationCarnelis : uint8_t {
  SCR_ExporterNotation, SCR_ExporterVespra, SCR_NonExporte, SCR_ExporterSeulementNotation
};
BOOST_DESCRIBE_ENUM(TypeStatusExportationCarnelis, SCR_ExporterNotation, SCR_ExporterVespra, SCR_NonExporte,
                    SCR_ExporterSeulementNotation)

// Of two states, the one of higher rank (EnEchec 6, APoser 5, Pose 4,
// TjsPose 3, Impose 2, NonPlacable 1; any other value 0); the second on a
// tie.
TypeEtatCours EtatCoursDominant(TypeEtatCours a, TypeEtatCours b);
// The state of a record written before file version 10.0.0: 0 EnEchec,
// 1 Impose, 2 Pose, 3 APoser, any other value NonPlacable.
TypeEtatCours EtatCoursDepuisAvant10(uint8_t etat);

// The texts of the SQL export of courses. A value outside its enumeration
// leaves `texte` as it was.
void EtatCoursEnTexte(TypeEtatCours etat, std::string& texte);
void GenreCompactabiliteEnTexte(TypeGenreCompactabilite genre, std::string& texte);
void GenreFractionnementEnTexte(TypeGenreFractionnement genre, std::string& texte);
void ParenteCoursEnTexte(TypeParenteCours parente, std::string& texte);
void RaisonEchecEnTexte(TypeRaisonEchec raison, std::string& texte);
void StatusExportationCarnelisEnTexte(TypeStatusExportationCarnelis status, std::string& texte);
// The texts of the members in ordinal order, joined by ", "; "" when empty.
std::string EnsembleCompactabiliteEnTexte(TypeEnsembleCompactabilite ensemble);

// The memo shaped for display. Mode 1: each LF CR, then CR LF, then LF, then
// CR becomes the separator. Mode 2: the text before its first CR or LF
// (tronque when there was one). Mode 3: the line of that index (from 0)
// when there is one, else the whole text. Any other mode: the whole text.
std::string MettreEnFormeTexteMemo(const std::string& texte, int32_t mode, const std::string& separateur,
                                   int32_t indiceLigne, bool& tronque);

struct TypeCours {
  uint32_t Ident = 0;
  TypeParenteCours ParenteCours = TypeParenteCours::CoursPere;
  TypeEtatCours Etat = TypeEtatCours::EnEchec;
  TypeDomaine DomaineCours;      // the weeks of a placed course
  TypeDomaine DomainePotentiel;  // the weeks it is to take place in
  bool CoursMobile = false;
  TypeEnsembleCompactabilite Compactabilite;
  TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
  int32_t AnciennePlace = 0;
  int32_t Place = 0;  // the grid's number of places: not placed
  int32_t Duree = 0;  // in places of the grid
  int32_t NombreSemaines = 0;
  uint32_t NumeroMatiere = 0;
  uint32_t NumeroPonderationAvantApport = 0;
  uint32_t NumeroPonderationApresApport = 0;
  uint32_t NumeroPonderationT2 = 0;
  uint32_t NumeroTypologie = 0;
  uint32_t NumeroRegroupement = 0;
  uint32_t NumeroRessourceEchec = 0;  // the resource that made the placement fail
  TColor CouleurRegroupement = 0;
  TypeRaisonEchec RaisonEchec = TypeRaisonEchec::Indetermine;
  TColor Couleur = 0;
  TypeSmallSet Familles;
  TypeProtectionAcces Protection = TypeProtectionAcces::AccesLibre;
  uint32_t Proprietaire = 0;  // a user copy
  std::string Memo;
  uint32_t EffectifCours = 0;
  TypeModifiant Createur;
  TypeModifiant DernierModifiant;
  TDateTime DateModif;
  uint32_t DerniereModif = 0;
  TypeCausesReparation CauseReparation;
  uint32_t NumeroSite = 0;
  TypePersistance Persistance = TypePersistance::epBase;
  uint32_t NumeroCoursCopie = 0;  // the course this one copies
  TypeStatusExportationCarnelis StatusExportationCarnelis = TypeStatusExportationCarnelis::SCR_ExporterNotation;
  bool RespecterPauses = false;
  bool AppelOblig = false;
};
BOOST_DESCRIBE_STRUCT(TypeCours, (),
                      (Ident, ParenteCours, Etat, DomaineCours, DomainePotentiel, CoursMobile, Compactabilite,
                       Fractionnement, AnciennePlace, Place, Duree, NombreSemaines, NumeroMatiere,
                       NumeroPonderationAvantApport, NumeroPonderationApresApport, NumeroPonderationT2,
                       NumeroTypologie, NumeroRegroupement, NumeroRessourceEchec, CouleurRegroupement, RaisonEchec,
                       Couleur, Familles, Protection, Proprietaire, Memo, EffectifCours, Createur,
                       DernierModifiant, DateModif, DerniereModif, CauseReparation, NumeroSite, Persistance,
                       NumeroCoursCopie, StatusExportationCarnelis, RespecterPauses, AppelOblig))

class TXiCours_Base : public TXiClientServeur<TypeCours> {
 public:
  // Any of them may be none: its references are then not checked and the
  // defaults it gives not read.
  TXiCours_Base(TParametresTemps* temps, TXiCopieUtilisateur* copies, TXiMatiere* matieres,
                TXiPonderation* ponderations, TXiRegroupementCours* regroupements, TXiRessource* ressources,
                TXiSite* sites, TXiTypologieCours* typologies);
  void DeclarerReferencements() override;

  TParametresTemps* FTemps;
  TXiCopieUtilisateur* FCopies;
  TXiMatiere* FMatieres;
  TXiPonderation* FPonderations;
  TXiRegroupementCours* FRegroupements;
  TXiRessource* FRessources;
  TXiSite* FSites;
  TXiTypologieCours* FTypologies;

  TIndexComparaison<TypeCours>* FIndexEtatParente;             // 1
  TIndexComparaison<TypeCours>* FIndexMatiere;                 // 2
  TIndexComparaison<TypeCours>* FIndexPlace;                   // 3
  TIndexComparaison<TypeCours>* FIndexDernierModifiantNumero;  // 4
  TIndexComparaison<TypeCours>* FIndexParente;                 // 5
  TIndexComparaison<TypeCours>* FIndexProprietaireProtection;  // 6
  TIndexComparaison<TypeCours>* FIndexCreateur;                // 7
  TIndexComparaison<TypeCours>* FIndexDernierModifiant;        // 8
  TIndexComparaison<TypeCours>* FIndexCoursCopie;              // 9
  TIndexComparaison<TypeCours>* FIndexPonderationApresApport;  // 10
  TIndexComparaison<TypeCours>* FIndexPonderationAvantApport;  // 11
  TIndexComparaison<TypeCours>* FIndexPonderationT2;           // 12
  TIndexComparaison<TypeCours>* FIndexRegroupement;            // 13
  TIndexComparaison<TypeCours>* FIndexRessourceEchec;          // 14
  TIndexComparaison<TypeCours>* FIndexSite;                    // 15
  TIndexComparaison<TypeCours>* FIndexTypologie;               // 16
};

class TXiCours : public TXiCours_Base {
 public:
  using TXiCours_Base::TXiCours_Base;

  // A simple course to place (not placed: Place is the grid's number of
  // places), not split, on subject 1, with the built-in weighting and
  // typology, free access, no site, stored in the base.
  void InitialiserArticle(TypeCours& record) override;

  std::vector<uint32_t> GetCoursCreesPar(uint32_t numero, TypeGenreModifiant genre);
  std::vector<uint32_t> GetCoursModifiesPar(uint32_t numero, TypeGenreModifiant genre);
  std::vector<uint32_t> GetCoursDuProprietaire(uint32_t proprietaire);
  std::vector<uint32_t> GetCopiesDuCours(uint32_t cours);
  std::vector<uint32_t> GetCoursDeMatiere(uint32_t matiere);
  std::vector<uint32_t> GetCoursDePonderationApresApport(uint32_t ponderation);
  std::vector<uint32_t> GetCoursDePonderationAvantApport(uint32_t ponderation);
  std::vector<uint32_t> GetCoursDePonderationT2(uint32_t ponderation);
  std::vector<uint32_t> GetCoursDuRegroupement(uint32_t regroupement);
  std::vector<uint32_t> GetCoursDuSite(uint32_t site);
  // The courses whose ParenteCours has ordinal 0: the parent courses.
  std::vector<uint32_t> GetNumerosCoursSimples();
  int32_t NombreCoursDeParente(TypeParenteCours parente);

  // False for a number without article.
  bool EstImposeOuToujoursPose(uint32_t cours) const;
  bool EstPlace(uint32_t cours) const;
  bool EstCoursPere(uint32_t cours) const;
  bool EstCoursFils(uint32_t cours) const;
  bool EstCoursSimple(uint32_t cours) const;
  bool EstPersistanceBase(uint32_t cours) const;
  bool EstSuperposable(uint32_t cours) const;
  // DomaineCours when placed, else DomainePotentiel; empty for a number
  // without article.
  TypeDomaine GetDomaine(uint32_t cours) const;
  // Mode 0 the full year, 1 the full year minus DomaineCours, 2 DomaineCours,
  // 3 DomainePotentiel; empty for another mode or a number without article.
  TypeDomaine GetDomaineSelonMode(uint32_t cours, int32_t mode) const;
  // The memo shaped by MettreEnFormeTexteMemo; "" for a number without
  // article.
  std::string GetTexteMemoDetaille(uint32_t cours, int32_t mode, const std::string& separateur,
                                   int32_t indiceLigne, bool& tronque) const;
  std::string GetTexteMemo(uint32_t cours, int32_t mode, const std::string& separateur, int32_t indiceLigne) const;
  // The memo's lines, split as a string list splits a text; 0 for a number
  // without article.
  int32_t NombreLignesMemo(uint32_t cours) const;
};

}  // namespace kc
