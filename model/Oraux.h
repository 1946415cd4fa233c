#pragma once
// Oral examinations: one oral per course, its students with their rank of
// passage, and the queries comparing an oral with its course as it stands.

#include <cstdint>
#include <vector>

#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesMessages.h"
#include "model/RequetesSeance.h"

namespace kc {

enum class TypeRepartitionOral : uint8_t { ro_alphabetique, ro_aleatoire };
BOOST_DESCRIBE_ENUM(TypeRepartitionOral, ro_alphabetique, ro_aleatoire)

enum class TypeEtatEleveOral : uint8_t {
  eeo_OK, eeo_PresentCoursAbsentOral, eeo_PresentOralAbsentCours, eeo_PresentOralDepassantHoraire,
  eeo_AbsentCoursAbsentOral
};
BOOST_DESCRIBE_ENUM(TypeEtatEleveOral, eeo_OK, eeo_PresentCoursAbsentOral, eeo_PresentOralAbsentCours,
                    eeo_PresentOralDepassantHoraire, eeo_AbsentCoursAbsentOral)
using TypeEtatsEleveOral = EnumSet<TypeEtatEleveOral, 0, 7>;  // one byte

struct TypeOral {
  uint32_t Ident = 0;
  uint32_t NumeroCours = 0;
  int32_t DureeOralParEleve = 0;  // minutes
  TypeRepartitionOral Repartition = TypeRepartitionOral::ro_alphabetique;
  bool EstPublie = false;
  uint32_t NumeroLettreType = 0;
};
BOOST_DESCRIBE_STRUCT(TypeOral, (), (Ident, NumeroCours, DureeOralParEleve, Repartition, EstPublie, NumeroLettreType))

struct TypeRelationOralEleve {
  uint32_t Ident = 0;
  uint32_t NumeroOral = 0;
  uint32_t NumeroEleve = 0;
  int32_t NumeroOrdreOral = 0;  // from 0
};
BOOST_DESCRIBE_STRUCT(TypeRelationOralEleve, (), (Ident, NumeroOral, NumeroEleve, NumeroOrdreOral))

struct TypeEleveOralAvecEtat {
  uint32_t NumeroEleve = 0;
  TypeEtatEleveOral EtatEleveOral = TypeEtatEleveOral::eeo_OK;
  friend bool operator==(const TypeEleveOralAvecEtat&, const TypeEleveOralAvecEtat&) = default;
};
using TEleveOralAvecEtatDynArray = std::vector<TypeEleveOralAvecEtat>;

class TXiOral_Base : public TXiClientServeur<TypeOral> {
 public:
  TXiOral_Base(TXiCours* cours, TXiLettreType* lettresTypes);
  void DeclarerReferencements() override;
  TXiCours* FCours;
  TXiLettreType* FLettresTypes;
  TIndexComparaison<TypeOral>* FIndexCours;  // unique
  TIndexComparaison<TypeOral>* FIndexLettreType;
};

class TXiOral : public TXiOral_Base {
 public:
  using TXiOral_Base::TXiOral_Base;
  uint32_t GetOralDuCours(uint32_t cours);
  // 0 when the oral does not exist.
  uint32_t GetCoursDeOral(uint32_t oral) const;
  // Their orals, ascending, each once.
  std::vector<uint32_t> GetOrauxDesCours(const std::vector<uint32_t>& cours);
};

class TXiRelationOralEleve_Base : public TXiClientServeur<TypeRelationOralEleve> {
 public:
  TXiRelationOralEleve_Base(TXiEleve* eleves, TXiOral* oraux);
  void DeclarerReferencements() override;
  TXiEleve* FEleves;
  TXiOral* FOraux;
  TIndexComparaison<TypeRelationOralEleve>* FIndexOralEleve;  // unique
  TIndexComparaison<TypeRelationOralEleve>* FIndexOralOrdre;  // unique
  TIndexComparaison<TypeRelationOralEleve>* FIndexEleve;
};

class TXiRelationOralEleve : public TXiRelationOralEleve_Base {
 public:
  using TXiRelationOralEleve_Base::TXiRelationOralEleve_Base;
  uint32_t GetRelation(uint32_t oral, uint32_t eleve);
  // In rank order.
  std::vector<uint32_t> GetRelationsDeOral(uint32_t oral);
  std::vector<uint32_t> GetRelationsDeEleve(uint32_t eleve);
  // 0 when the student has no relation.
  int32_t GetOrdreDePassage(uint32_t oral, uint32_t eleve);
};

class TRequetesOral : public TRequetesXi {
 public:
  TRequetesOral(TParametresTemps* temps, TXiOral* oraux, TXiRelationOralEleve* relations, TXiCours* cours,
                TXiMatiere* matieres, TRequetesElevesCours* elevesCours, TRequetesCours* requetesCours)
      : FTemps(temps),
        FOraux(oraux),
        FRelations(relations),
        FCours(cours),
        FMatieres(matieres),
        FElevesCours(elevesCours),
        FRequetesCours(requetesCours) {}

  TEleveOralAvecEtatDynArray GetElevesAvecEtat(uint32_t oral);
  // Minutes after the start of the course, or -1 when the student's turn
  // would end after the course (or the oral or course is missing).
  int32_t GetDecalageDePassage(uint32_t oral, uint32_t eleve);
  TypeEtatsEleveOral GetEtatOral(uint32_t oral);
  bool EstOralComplet(uint32_t oral);
  TypeDomaine GetDomaineOral(uint32_t oral);
  // Flags: 16 all weeks locked (alone), 32 not a simple course, 2 not one
  // week, 1 no student, 4 not placed (when asked), 8 already an oral.
  uint8_t GetDefautsCoursPourOral(uint32_t cours, bool avecCoursPlace);
  bool CoursAUnOral(uint32_t cours) { return FOraux->GetOralDuCours(cours) != 0; }
  // Raises EExceptionArticleInexistant for a missing oral, course or subject.
  bool EstOralPubliable(uint32_t oral);

  TParametresTemps* FTemps;
  TXiOral* FOraux;
  TXiRelationOralEleve* FRelations;
  TXiCours* FCours;
  TXiMatiere* FMatieres;
  TRequetesElevesCours* FElevesCours;
  TRequetesCours* FRequetesCours;
};

}  // namespace kc
