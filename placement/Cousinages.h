#pragma once
// Cousinages: how another course stands in the way of an evaluated course.
// Each resource of the evaluated course is an evaluated resource; a course
// that shares it, or a resource that covers it, is a cousin course reached
// through a cousin resource, on given weeks, with a kind of dependence
// (placed, to be placed at the same time, the course itself, outside the
// evaluated weeks, not placed). The constraints read the cousinages of their
// resource and turn them into obstructions per place.
//
// The generic classes come first, then the product's ones, which carry the
// resource and course records of the base. All of them are made in arenas
// (TAllocateurRawObjects built with OperationsObjetMoteur<T>() and a header
// of 0 bytes) owned by the course evaluation context: an object's address is
// its arena element, destroying it only runs its destructor, and its memory
// goes back when the arena destroys it or is freed.

#include <array>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/xi/AllocateurObjets.h"
#include "core/xi/Listes.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/Ressources.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TBaseXiKC;
class TCousinage;

enum class TypeDependanceCousinage : uint8_t {
  cFixe,             // a cousin already placed
  cSynchrone,        // a cousin to be placed at the same time
  cSynchroneSelf,    // the evaluated course itself, placed at the same time
  cHorsDomaine,      // a cousin outside the evaluated weeks
  cHorsDomaineSelf,  // the evaluated course itself, outside the evaluated weeks
  cNonPlace          // a cousin not placed
};
constexpr int kNbDependancesCousinage = 6;
// One byte.
using TypeDependancesCousinages = EnumSet<TypeDependanceCousinage, 0, 7>;

// By overlap: one course at a time. By occurrences: as many courses as the
// resource has units (a room group with several rooms).
enum class TypeCategorieCousinage : uint8_t { cParSuperposition, cParOccurrences };

using TCousinages = std::vector<TCousinage*>;

// How an arena builds and destroys engine objects of class T (its default
// constructor, its destructor; engine objects are never copied); one
// instance per class, for the lifetime of the program, as the arena keeps a
// reference to it.
template <class T>
const TOperationsRecord& OperationsObjetMoteur() {
  static_assert(std::is_default_constructible_v<T>);
  static const TOperationsRecord ops{sizeof(T),
                                     alignof(T),
                                     false,
                                     [](void* p) { ::new (p) T(); },
                                     [](void* p) { static_cast<T*>(p)->~T(); },
                                     [](const void*, void*) {},
                                     [](void*) {}};
  return ops;
}

// A new object of class T from an arena built with OperationsObjetMoteur<T>()
// and a header of 0 bytes.
template <class T>
T* AllouerObjetMoteur(TAllocateurRawObjects& AAllocateur) {
  return static_cast<T*>(AAllocateur.AllouerObjet());
}

// The cousin side of a cousinage.
class TRessourceCousine {
 public:
  TRessourceCousine() = default;
  TRessourceCousine(const TRessourceCousine&) = delete;
  TRessourceCousine& operator=(const TRessourceCousine&) = delete;
  virtual ~TRessourceCousine() = default;
};

// A resource of the evaluated course, with its cousinages by dependence.
class TRessourceEvaluee {
 public:
  TRessourceEvaluee() = default;
  TRessourceEvaluee(const TRessourceEvaluee&) = delete;
  TRessourceEvaluee& operator=(const TRessourceEvaluee&) = delete;
  virtual ~TRessourceEvaluee() = default;

  virtual TypeCategorieCousinage GetCategorie() const = 0;
  // Whether an occupation of the cousin resource also occupies this one.
  virtual bool CouvertePar(const TRessourceCousine* ACousine) const = 0;

  // The dependences the constraints on this resource read (each cousin
  // constraint adds its own when it is made).
  void AjouterDependancesCousinages(TypeDependancesCousinages ADependances);
  // Appends the cousinage to the list of the dependence. Refused (false) when
  // the dependence is not declared, or when, but for the dependences outside
  // the evaluated weeks, the cousinage has neither a same-day week nor a
  // per-day array.
  bool DeclarerCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance);
  // The cousinages of the dependence, in the order of declaration.
  TCousinages GetCousinages(TypeDependanceCousinage ADependance) const;
  // Empties the six lists; the cousinages stay in their arena.
  void ClearCousinages();
  bool DejaAvecCousinages() const;

  std::array<TypeListeObjet, kNbDependancesCousinage> FCousinages;
  TypeDependancesCousinages FDependencesCousinage;
};

// An evaluated resource related through a cousin resource to a cousin course
// on some weeks.
class TCousinage {
 public:
  TCousinage() = default;
  TCousinage(const TCousinage&) = delete;
  TCousinage& operator=(const TCousinage&) = delete;
  virtual ~TCousinage() = default;

  // The cousin course, or ANumeroSelf when there is none (the evaluated
  // course itself).
  uint32_t NumeroCousin(uint32_t ANumeroSelf) const { return FNumeroCousin != 0 ? FNumeroCousin : ANumeroSelf; }
  // The weeks of the day AJour: its entry of the per-day array when there is
  // one (no week for a day beyond it), else the weeks of all days.
  TypeDomaine GetDomaineCousinage(int32_t AJour) const;

  TRessourceEvaluee* RessourceEvaluee = nullptr;
  TRessourceCousine* RessourceCousine = nullptr;
  TypeHoraire DureeCousin = 0;  // in slots
  TypeCoordGrille CoordCousin = CoordHorsGrille();  // out of the grid: not placed
  TypeDomaine DomaineCousinageTousJours;
  TypeDomaine DomaineCousinageMemeJour;  // on the cousin's own day
  std::vector<TypeDomaine> DomaineCousinageParJour;  // one per day of the master grid, or empty
  uint32_t FNumeroCousin = 0;  // 0: none
};

// --- The product's refinements.

class TRessourceKC : public TRessourceCousine {
 public:
  void Initialiser(uint32_t ANumero, const TypeRessource& AContenu);
  // A room that stands for several rooms.
  bool EstGroupeSalles() const;

  uint32_t FNumero = 0;
  TypeRessource FContenu;
};

class TRessourceEvalueeKC : public TRessourceEvaluee {
 public:
  TypeCategorieCousinage GetCategorie() const override;
  // False for none; true for the same resource, and for a TD or option
  // group whose cousin is a class.
  bool CouvertePar(const TRessourceCousine* ACousine) const override;

  // Takes number and record from ARessource, copies the weeks and the
  // relations, empties the list of rooms.
  void Initialiser(const TRessourceKC& ARessource, std::span<const uint32_t> ARelations,
                   TypeDomaine ADomainePresence, TypeDomaine ADomainePresenceParEcho);
  bool EstGroupeSalles() const;
  // For a room group: the group itself and its evaluated rooms.
  void DeclarerSalleReportGroupe(TRessourceEvalueeKC* ARessourceEvaluee);
  std::vector<TRessourceEvalueeKC*> SallesReportGroupe();
  // Destroys every cousinage of the six lists in the cousinage arena (each
  // once), then this resource in the resource arena: nothing may use it
  // afterwards.
  void FreeAvecCousinages(TAllocateurRawObjects& AAllocateurRessources, TAllocateurRawObjects& AAllocateurCousinages);
  // When the context moves from course ACoursOld to ACoursNew, hands the
  // cousinages of this resource over to the same resource of the new course
  // if both are twins (same resource and weeks, AVers without cousinage, the
  // same relations once each course's own relations count as 0); true when
  // it did.
  bool TransfererCousinagesSiJumelles(TBaseXiKC* ABase, uint32_t ACoursOld, uint32_t ACoursNew,
                                      TRessourceEvalueeKC* AVers);

  uint32_t FNumero = 0;
  TypeRessource FContenu;
  TypeDomaine FDomainePresenceParEcho;  // a room group's weeks through one of its rooms only
  std::vector<uint32_t> FRelationsAssociees;  // the relations of the evaluated course that bring it in
  TypeDomaine FDomainePresence;
  std::vector<TRessourceEvalueeKC*> FSallesReportGroupe;  // its length is the capacity
  int32_t FNbSallesReportGroupe = 0;
};

class TCousinageKC : public TCousinage {
 public:
  // Sets the resources, the relation and course, the place and the weeks,
  // the cousin's duration and record, and whether the cousin course is
  // protected against the current user.
  void Initialiser(TBaseXiKC* ABaseXi, TRessourceEvalueeKC* ARessourceEvaluee, TRessourceKC* ARessourceCousine,
                   uint32_t ANumeroRelation, uint32_t ANumeroCours, TypeCoordGrille ACoordCousin,
                   TypeDomaine ADomaineCousinageTousJours, TypeDomaine ADomaineCousinageMemeJour,
                   std::span<const TypeDomaine> ADomaineCousinageParJour, const TypeCours& AContenuCours);
  // The two resources with their product classes (none when they are not).
  TRessourceEvalueeKC* RessourceEvalueeKC() const;
  TRessourceKC* RessourceCousineKC() const;

  uint32_t FNumeroRelation = 0;  // the cousin course's relation
  TypeCours FContenuCours;
  bool FCousinProtege = false;
};

}  // namespace kc
