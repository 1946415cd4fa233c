#pragma once
// Around the teachers (resources of genre Professeur): a week-by-week
// teaching quota, the hourly cost that applies to a teacher for a given
// promotion when it differs from his own, his preferred diplomas (classes,
// TD or option groups), and the questions asked about them: cost, status,
// resources taught, web rights and logins.
//
// A clear password goes to the caller only: never into a trace, a journal,
// a message or an exception text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Authentifiants.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXi.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/ListesReference.h"
#include "model/RelationsCours.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"

namespace kc {

class TParametresConfiguration;
class TParametresStatutProfesseur;
class TXiMatiere;
class TXiRelationRessourceMatiere;

// 52 values, the value of week 1 first.
using TypeIntegerParSemaine = std::array<int32_t, 52>;

// A value per week of the timetable (weeks 1 to 52); week filters are week
// sets of which only weeks 1 to 52 are read. Stored inline: its field
// writes the 52 Integers week 1 first (208 bytes in a file record).
struct TypeFixedArrayOfValeurHebdomadaire {
  TypeIntegerParSemaine FValeurs{};

  // ERangeError outside weeks 1 to 52.
  int32_t GetValeur(int semaine) const;
  void SetValeur(int semaine, int32_t valeur);
  void Vider() { FValeurs.fill(0); }
  void Copier(const TypeFixedArrayOfValeurHebdomadaire& tableau) { FValeurs = tableau.FValeurs; }
  // Vider, then the value in every week of the filter.
  void Remplir(int32_t valeur, TypeDomaine filtre);
  // Adds the other's value of each week of the filter (wrapping on 32 bits).
  void Ajouter(const TypeFixedArrayOfValeurHebdomadaire& tableau, TypeDomaine filtre);
  // The sum of the values of the weeks of the filter (wrapping on 32 bits).
  int32_t Cumuler(TypeDomaine filtre) const;
  // The weeks of the filter whose value is above 0.
  TypeDomaine DomaineValeursPositives(TypeDomaine filtre) const;

  friend bool operator==(const TypeFixedArrayOfValeurHebdomadaire&,
                         const TypeFixedArrayOfValeurHebdomadaire&) = default;
};

// One field: compared week by week from week 1, text "[v1,v2,...]", stored
// as 52 Integers week 1 first.
template <>
struct TTraitsChamp<TypeFixedArrayOfValeurHebdomadaire> {
  static constexpr TTypeKind Genre = TTypeKind::tkRecord;
  static int32_t Comparer(const TypeFixedArrayOfValeurHebdomadaire& a, const TypeFixedArrayOfValeurHebdomadaire& b);
  static void Texte(const TypeFixedArrayOfValeurHebdomadaire& v, std::string& s);
  static void Serialiser(int32_t mode, TypeFixedArrayOfValeurHebdomadaire& v, IFormatterTypesSimples& f);
};

// --- weekly quotas
struct TypeQuotitesProfesseur {
  uint32_t Ident = 0;
  uint32_t NumeroProfesseur = 0;
  TypeFixedArrayOfValeurHebdomadaire Quotites;
};
BOOST_DESCRIBE_STRUCT(TypeQuotitesProfesseur, (), (Ident, NumeroProfesseur, Quotites))

class TXiQuotitesProfesseur_Base : public TXiClientServeur<TypeQuotitesProfesseur> {
 public:
  TXiQuotitesProfesseur_Base(TParametresConfiguration* configuration, TParametresStatutProfesseur* parametresStatuts,
                             TXiRessource* ressources);
  void DeclarerReferencements() override;

  // The teacher's quota record; 0 when none.
  uint32_t GetQuotitesProfesseur(uint32_t professeur);

  TParametresConfiguration* FConfiguration;
  TParametresStatutProfesseur* FParametresStatuts;
  TXiRessource* FRessources;
  TIndexComparaison<TypeQuotitesProfesseur>* FIndexProfesseur;  // unique
};

class TXiQuotitesProfesseur : public TXiQuotitesProfesseur_Base {
 public:
  TXiQuotitesProfesseur(TParametresConfiguration* configuration, TParametresStatutProfesseur* parametresStatuts,
                        TXiRessource* ressources, TXiStatutProfesseur* statuts)
      : TXiQuotitesProfesseur_Base(configuration, parametresStatuts, ressources), FStatuts(statuts) {}

  // A new quota record for the teacher (0 for none). Without the
  // apprenticeship mode, his service div 52 in each week. With it, the
  // quota Q of the default status over its weeks D, or, when the teacher
  // names an existing status, his service over that status's weeks: Q div
  // the number of weeks of D in each week of D; every week 0 when D has no
  // week. The remainders are not spread.
  void InitialiserQuotites(uint32_t professeur, TypeQuotitesProfesseur& record);

  TXiStatutProfesseur* FStatuts;
};

// --- costs of a teacher for a promotion
struct TypeRelationCoutProfesseur {
  uint32_t Ident = 0;
  uint32_t NumeroProfesseur = 0;
  uint32_t NumeroPromotion = 0;  // a resource; 0 for none
  uint32_t NumeroCout = 0;       // an hourly cost
};
BOOST_DESCRIBE_STRUCT(TypeRelationCoutProfesseur, (), (Ident, NumeroProfesseur, NumeroPromotion, NumeroCout))

class TXiRelationCoutProfesseur_Base : public TXiClientServeur<TypeRelationCoutProfesseur> {
 public:
  TXiRelationCoutProfesseur_Base(TXiCoutHoraire* couts, TXiRessource* ressources);
  void DeclarerReferencements() override;

  // 0 when none.
  uint32_t GetRelationCout(uint32_t professeur, uint32_t promotion);
  // In index order.
  std::vector<uint32_t> GetRelationsDeProfesseur(uint32_t professeur);
  std::vector<uint32_t> GetRelationsDePromotion(uint32_t promotion);
  // The promotions of the teacher's relations, by promotion.
  std::vector<uint32_t> GetPromotionsDeProfesseur(uint32_t professeur);

  TXiCoutHoraire* FCouts;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationCoutProfesseur>* FIndexProfesseurPromotion;  // unique
  TIndexComparaison<TypeRelationCoutProfesseur>* FIndexCout;
  TIndexComparaison<TypeRelationCoutProfesseur>* FIndexPromotion;
};

class TXiRelationCoutProfesseur : public TXiRelationCoutProfesseur_Base {
 public:
  using TXiRelationCoutProfesseur_Base::TXiRelationCoutProfesseur_Base;
};

// --- preferred diplomas
struct TypeRelationProfesseurDiplome {
  uint32_t Ident = 0;
  uint32_t NumeroProfesseur = 0;
  uint32_t NumeroDiplome = 0;  // a class, TD or option group
};
BOOST_DESCRIBE_STRUCT(TypeRelationProfesseurDiplome, (), (Ident, NumeroProfesseur, NumeroDiplome))

class TXiRelationProfesseurDiplome_Base : public TXiClientServeur<TypeRelationProfesseurDiplome> {
 public:
  explicit TXiRelationProfesseurDiplome_Base(TXiRessource* ressources);
  void DeclarerReferencements() override;

  // The teacher's diplomas, by diploma.
  std::vector<uint32_t> GetDiplomesDeProfesseur(uint32_t professeur);
  // Those that exist and have the genre, in the same order.
  std::vector<uint32_t> GetDiplomesDeProfesseurDeGenre(uint32_t professeur, TypeGenreRessource genre);

  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationProfesseurDiplome>* FIndexProfesseurDiplome;  // unique
  TIndexComparaison<TypeRelationProfesseurDiplome>* FIndexDiplome;
};

class TXiRelationProfesseurDiplome : public TXiRelationProfesseurDiplome_Base {
 public:
  using TXiRelationProfesseurDiplome_Base::TXiRelationProfesseurDiplome_Base;
};

// --- teacher queries
class TRequetesProfesseurs : public TRequetesXi {
 public:
  TRequetesProfesseurs(TXiRessource* ressources, TXiCours* cours, TXiMatiere* matieres, TXiRelationCours* relations,
                       TXiRelationProfesseurDiplome* diplomes, TXiRelationRessourceMatiere* ressourcesMatieres,
                       TXiRelationCoutProfesseur* couts, TXiStatutProfesseur* statuts,
                       TXiAuthentifiant* authentifiants, TXiQuotitesProfesseur* quotites,
                       TXiAutorisationProfesseur* autorisations, TRequetesRessources* requetesRessources);

  // The hourly cost (an article of the costs) of the teacher for the
  // promotion: the relation's when there is one, else the teacher's own; 0
  // for no teacher.
  uint32_t GetCoutHoraire(uint32_t professeur, uint32_t promotion);
  // The resources of that genre the teacher teaches: those of his courses,
  // and his preferred diplomas when asked; ascending.
  std::vector<uint32_t> GetRessourcesEnseigneesDeGenre(uint32_t professeur, TypeGenreRessource genre,
                                                       bool avecDiplomes);
  // The same over classes, TD and option groups.
  std::vector<uint32_t> GetRessourcesEnseignees(uint32_t professeur, bool avecDiplomes);
  // 0 for no teacher.
  uint32_t GetStatutProfesseur(uint32_t professeur);
  double GetRatioStatut(uint32_t professeur);
  uint32_t GetAutorisationProfesseur(uint32_t professeur);
  // The web section of the teacher's authorisation; zeros when the teacher
  // or the authorisation does not exist.
  void GetAutorisationsNetProfesseur(uint32_t professeur, TypeRubriqueAutorisationProfesseur& rubrique);

  uint32_t GetAuthentifiantProfesseur(uint32_t professeur);
  uint32_t GetAuthentifiantCASProfesseur(uint32_t professeur);
  uint32_t GetProfesseurDeLoginCAS(std::string_view login);
  // The password of the teacher's Net login in clear, for the caller alone;
  // "" without one.
  std::string GetMotDePasseProfesseur(uint32_t professeur);

  TXiRessource* FRessources;
  TXiCours* FCours;
  TXiMatiere* FMatieres;
  TXiRelationCours* FRelations;
  TXiRelationProfesseurDiplome* FDiplomes;
  TXiRelationRessourceMatiere* FRessourcesMatieres;
  TXiRelationCoutProfesseur* FCouts;
  TXiStatutProfesseur* FStatuts;
  TXiAuthentifiant* FAuthentifiants;
  TXiQuotitesProfesseur* FQuotites;
  TXiAutorisationProfesseur* FAutorisations;
  TRequetesRessources* FRequetesRessources;
};

}  // namespace kc
