#pragma once
// Assignments (one marked piece of work of a mark service), students' marks,
// the ties of an assignment to the classes and periods in which it counts,
// the named decisions of report cards and the coordinators of promotions.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/xi/XiClientServeur.h"
#include "model/Eleves.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"

namespace kc {

// --- assignments
struct TypeDevoir {
  uint32_t Ident = 0;
  uint32_t NumeroServiceNotation = 0;
  TDateTime DateDevoir;
  uint16_t Coefficient = 0;  // fixed-point (0x0100 = 1.00)
  bool Verrouille = false;   // its marks can no longer be changed
  bool Facultatif = false;   // its marks count only when they raise the average
  bool Bonus = false;        // only the points above half the scale count
  std::string Commentaire;
  uint16_t Bareme = 0;       // scale of its marks, fixed-point (20.00 is 0x1400)
  bool RamenerSur20 = false; // its marks are brought to the default scale
  TDateTime DatePublication; // day from which the marks are published
  uint32_t NumeroGenreNotation = 0;
};
BOOST_DESCRIBE_STRUCT(TypeDevoir, (),
                      (Ident, NumeroServiceNotation, DateDevoir, Coefficient, Verrouille, Facultatif, Bonus,
                       Commentaire, Bareme, RamenerSur20, DatePublication, NumeroGenreNotation))

class TXiDevoir_Base : public TXiClientServeur<TypeDevoir> {
 public:
  TXiDevoir_Base(TXiGenreNotation* genres, TXiServiceNotation* services);
  void DeclarerReferencements() override;

  // The assignments of a service by date, and those of a mark kind.
  std::vector<uint32_t> GetDevoirsDuService(uint32_t service);
  std::vector<uint32_t> GetDevoirsDuGenre(uint32_t genre);

  TXiGenreNotation* FGenres;
  TXiServiceNotation* FServices;
  TIndexComparaison<TypeDevoir>* FIndexServiceDate;
  TIndexComparaison<TypeDevoir>* FIndexDate;
  TIndexComparaison<TypeDevoir>* FIndexGenre;
};

class TXiDevoir : public TXiDevoir_Base {
 public:
  using TXiDevoir_Base::TXiDevoir_Base;

  // The assignments of the service that have the kind, ascending.
  std::vector<uint32_t> GetDevoirsDuServiceEtDuGenre(uint32_t service, uint32_t genre);
  // 0 or 0.0 when the assignment does not exist.
  uint32_t GetNumeroServiceNotation(uint32_t devoir) const;
  TDateTime GetDateDevoir(uint32_t devoir) const;
  // PasEncoreNote when the assignment does not exist.
  uint16_t GetBareme(uint32_t devoir) const;
  bool EstVerrouille(uint32_t devoir) const;
  // The assignment exists and today (the data model's clock, at midnight) is
  // on or after its publication date.
  bool EstPublie(uint32_t devoir) const;
};

// --- decisions
struct TypeDecision {
  uint32_t Ident = 0;
  std::string Libelle;  // unique
};
BOOST_DESCRIBE_STRUCT(TypeDecision, (), (Ident, Libelle))

class TXiDecision_Base : public TXiClientServeur<TypeDecision> {
 public:
  TXiDecision_Base() { FIndexLibelle = DeclarerIndex(true, {"Libelle"}); }
  TIndexComparaison<TypeDecision>* FIndexLibelle;  // unique
};

class TXiDecision : public TXiDecision_Base {
 public:
  // 0 when no decision has that name.
  uint32_t GetDecisionParLibelle(const std::string& libelle);
};

// --- students' marks: one record per student and assignment
struct TypeNoteDEleve {
  uint32_t Ident = 0;
  uint16_t Note = 0;  // a mark or a code
  uint32_t NumeroEleve = 0;
  uint32_t NumeroDevoir = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNoteDEleve, (), (Ident, Note, NumeroEleve, NumeroDevoir))

class TXiNoteDEleve_Base : public TXiClientServeur<TypeNoteDEleve> {
 public:
  TXiNoteDEleve_Base(TXiDevoir* devoirs, TXiEleve* eleves);
  void DeclarerReferencements() override;

  // The mark record of the student for the assignment; 0 when none.
  uint32_t GetNumeroNoteDEleve(uint32_t devoir, uint32_t eleve);
  // The student's mark; PasEncoreNote when there is no record.
  uint16_t GetNote(uint32_t devoir, uint32_t eleve);
  // The mark records of an assignment by student, of a student by assignment.
  std::vector<uint32_t> GetNotesDuDevoir(uint32_t devoir);
  std::vector<uint32_t> GetNotesDeLEleve(uint32_t eleve);

  TXiDevoir* FDevoirs;
  TXiEleve* FEleves;
  TIndexComparaison<TypeNoteDEleve>* FIndexDevoirEleve;  // unique
  TIndexComparaison<TypeNoteDEleve>* FIndexEleveDevoir;
};

class TXiNoteDEleve : public TXiNoteDEleve_Base {
 public:
  using TXiNoteDEleve_Base::TXiNoteDEleve_Base;
};

// --- an assignment counted in a period for a class or group
struct TypeRelationDevoirRessourcePeriodeNotation {
  uint32_t Ident = 0;
  uint32_t NumeroDevoir = 0;
  uint32_t NumeroRessource = 0;  // the class or group
  uint32_t NumeroPeriodeNotation = 0;
  uint32_t NumeroCalendrierNotation = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationDevoirRessourcePeriodeNotation, (),
                      (Ident, NumeroDevoir, NumeroRessource, NumeroPeriodeNotation, NumeroCalendrierNotation))

class TXiRelationDevoirRessourcePeriodeNotation_Base
    : public TXiClientServeur<TypeRelationDevoirRessourcePeriodeNotation> {
 public:
  TXiRelationDevoirRessourcePeriodeNotation_Base(TXiCalendrierNotation* calendriers, TXiDevoir* devoirs,
                                                 TXiPeriodeNotation* periodes, TXiRessource* ressources);
  void DeclarerReferencements() override;

  // 0 when the assignment is not tied to the resource in the period.
  uint32_t GetRelation(uint32_t devoir, uint32_t ressource, uint32_t periode);
  // The relations of an assignment by resource, then by period.
  std::vector<uint32_t> GetRelationsDuDevoir(uint32_t devoir);
  std::vector<uint32_t> GetRelationsDePeriode(uint32_t periode);
  // The sets below are ascending, each number once.
  // The assignments of a period; with publiesSeulement, those published.
  std::vector<uint32_t> GetDevoirsDePeriode(uint32_t periode, bool publiesSeulement);
  std::vector<uint32_t> GetPeriodesDuDevoir(uint32_t devoir);
  std::vector<uint32_t> GetPeriodesDuDevoirPourRessource(uint32_t ressource, uint32_t devoir);
  std::vector<uint32_t> GetRessourcesDuDevoirPourPeriode(uint32_t periode, uint32_t devoir);

  TXiCalendrierNotation* FCalendriers;
  TXiDevoir* FDevoirs;
  TXiPeriodeNotation* FPeriodes;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationDevoirRessourcePeriodeNotation>* FIndexDevoirRessourcePeriode;  // unique
  TIndexComparaison<TypeRelationDevoirRessourcePeriodeNotation>* FIndexRessourcePeriode;
  TIndexComparaison<TypeRelationDevoirRessourcePeriodeNotation>* FIndexCalendrier;
  TIndexComparaison<TypeRelationDevoirRessourcePeriodeNotation>* FIndexPeriode;
};

class TXiRelationDevoirRessourcePeriodeNotation : public TXiRelationDevoirRessourcePeriodeNotation_Base {
 public:
  using TXiRelationDevoirRessourcePeriodeNotation_Base::TXiRelationDevoirRessourcePeriodeNotation_Base;
};

// --- the coordinator (a teacher) of a promotion
struct TypeRelationCoordinateurPromotion {
  uint32_t Ident = 0;
  uint32_t NumeroCoordinateur = 0;  // a resource: the teacher
  uint32_t NumeroPromotion = 0;     // a resource: one coordinator at most
};
BOOST_DESCRIBE_STRUCT(TypeRelationCoordinateurPromotion, (), (Ident, NumeroCoordinateur, NumeroPromotion))

class TXiRelationCoordinateurPromotion_Base : public TXiClientServeur<TypeRelationCoordinateurPromotion> {
 public:
  explicit TXiRelationCoordinateurPromotion_Base(TXiRessource* ressources);
  void DeclarerReferencements() override;

  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationCoordinateurPromotion>* FIndexPromotion;  // unique
  TIndexComparaison<TypeRelationCoordinateurPromotion>* FIndexCoordinateurPromotion;
  TIndexComparaison<TypeRelationCoordinateurPromotion>* FIndexPromotionCoordinateur;
};

class TXiRelationCoordinateurPromotion : public TXiRelationCoordinateurPromotion_Base {
 public:
  using TXiRelationCoordinateurPromotion_Base::TXiRelationCoordinateurPromotion_Base;

  // 0 when the promotion has no coordinator.
  uint32_t GetRelationDePromotion(uint32_t promotion);
  // The relations of a teacher by promotion.
  std::vector<uint32_t> GetRelationsDeCoordinateur(uint32_t coordinateur);
  // 0 when the relation does not exist.
  uint32_t GetNumeroPromotion(uint32_t relation) const;
};

}  // namespace kc
