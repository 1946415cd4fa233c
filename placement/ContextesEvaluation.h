#pragma once
// The two generic contexts of an evaluation: the master context (the week
// grid, the evaluated weeks, the part of the grid where places are asked
// for) and the evaluation context of one item (its number, its duration, the
// grid of its allowed start places, its direct obstructions per place). The
// course contexts derive from them. A set of objects by address serves both.
//
// Place numbers and coordinates convert with the master grid's slots per
// day. A place at or beyond the master grid's number of places is the
// out-of-grid coordinate, and the out-of-grid coordinate is that number.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/xi/Listes.h"
#include "model/Domaine.h"
#include "placement/GrilleEvaluation.h"

namespace kc {

class TRessourceEvaluee;

// Orders objects by address; the order serves membership only.
struct TComparaisonAdresse_ {
  static int32_t Comparer(const void* a, const void* b) {
    const std::less<const void*> inf;
    return inf(a, b) ? -1 : (inf(b, a) ? 1 : 0);
  }
};

// A set of objects, sorted by address, shared between copies until one of
// them changes. Add answers false when the object is already there; the
// capacity grows to 8, then by half.
class TypeEnsembleObjet : public TEnsembleTrie_<void*, TComparaisonAdresse_> {
  using B = TEnsembleTrie_<void*, TComparaisonAdresse_>;

 public:
  using B::B;
  using B::Capacite;
};

// Whether an evaluated resource is kept when a context is re-targeted.
using TypeFiltreRessource = std::function<bool(TRessourceEvaluee*)>;

// The shared context of one evaluation run.
class TContexteMaster {
 public:
  TContexteMaster(const TypeGrille& AGrilleMaster, TypeDomaine ADomaineEvaluation);
  TContexteMaster(const TContexteMaster&) = delete;
  TContexteMaster& operator=(const TContexteMaster&) = delete;
  virtual ~TContexteMaster() = default;

  // The coordinate of a place number; out of grid at or beyond NbCases.
  TypeCoordGrille PlaceEnCoord(int32_t APlace) const;
  // The place number of a coordinate; NbCases of the master grid for the
  // out-of-grid coordinate.
  int32_t CoordEnPlace(const TypeCoordGrille& ACoord) const;
  // Restricts the user grid to the one place.
  void SetGrillePlaceUnique(int32_t APlace);

  TypeGrille FGrilleMaster;
  bool FEvaluerValeursPlaces = false;
  bool FControlerPlacementsTmp = false;
  TypeDomaine FDomaineEvaluation;
  TypeGrille FGrilleUser;
};

// The context of one evaluated item. It owns its master context unless it
// was detached.
class TContexteEval {
 public:
  TContexteEval(TContexteMaster* AContexteMaster, uint32_t ANumeroEvalue, TypeHoraire ADureeEvaluee);
  TContexteEval(const TContexteEval&) = delete;
  TContexteEval& operator=(const TContexteEval&) = delete;
  virtual ~TContexteEval();

  // Re-targets the context to another item; not available here (raises).
  virtual void Rebrancher(uint32_t ANumeroEvalue, const TypeFiltreRessource& AFiltreRessource);
  virtual std::vector<TRessourceEvaluee*> RessourcesEvaluees() = 0;

  // Records that the item ANumeroCousin is in the way at ACoord on the
  // weeks given; returns all the weeks recorded for it there.
  TypeDomaine AjouterGenantDirect(const TypeCoordGrille& ACoord, uint32_t ANumeroCousin, TypeDomaine ADomaineCousinage);
  TypeGrille GrilleMaster() const { return FContexteMaster->FGrilleMaster; }
  // Gives the master context away: destroying this context keeps it.
  TContexteMaster* _DetacherContexteMaster();
  TContexteMaster* ContexteMaster() const { return FContexteMaster.get(); }

  uint32_t FCoursEvalue = 0;
  TypeGrille FGrilleEval;
  std::unique_ptr<TContexteMaster> FContexteMaster;  // null once detached
  TypeDomaine FDomaineEvalue;
  TypeHoraire FDureeEvaluee = 0;
  std::unique_ptr<TDomaineParIdParPlace> FGenantsDirects;  // null until the first obstruction

 protected:
  // What the constructor sets from the master context: the item, the
  // evaluated weeks and the grid of start places; a re-targeted context
  // runs it again.
  void InitialiserEval(uint32_t ANumeroEvalue, TypeHoraire ADureeEvaluee);
};

}  // namespace kc
