/*
 * Converts between place numbers and day/slot coordinates and prepares the state of one evaluated
 * item. An evaluation context takes ownership of a master context, copies its weeks and derives
 * the allowed start places from the master and user grids. Direct obstructions are stored over
 * that derived grid, so it must be set before the first one is recorded.
 */
#include "placement/ContextesEvaluation.h"

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"

namespace kc {

TContexteMaster::TContexteMaster(const TypeGrille& AGrilleMaster, TypeDomaine ADomaineEvaluation)
    : FGrilleMaster(AGrilleMaster), FDomaineEvaluation(ADomaineEvaluation) {
  FGrilleUser.InitClone(FGrilleMaster);
}

TypeCoordGrille TContexteMaster::PlaceEnCoord(int32_t APlace) const {
  const int32_t n = FGrilleMaster.FNbHoraires;
  // The test of n comes before the division, which a grid without slots would make a division by
  // zero.
  if (APlace < 0 || n <= 0 || APlace / n >= FGrilleMaster.FNbJours) return CoordHorsGrille();
  // With 10 slots per day, place 23 is day 2, slot 3; CoordEnPlace gives back 2 * 10 + 3 = 23.
  return CoordGrille(APlace / n, APlace % n);
}

int32_t TContexteMaster::CoordEnPlace(const TypeCoordGrille& ACoord) const {
  if (ACoord.EstInvalide()) return FGrilleMaster.NbCases();
  return ACoord.Jour * FGrilleMaster.FNbHoraires + ACoord.Horaire;
}

void TContexteMaster::SetGrillePlaceUnique(int32_t APlace) {
  const TypeCoordGrille c = PlaceEnCoord(APlace);
  FGrilleUser.Init(c, c);
}

TContexteEval::TContexteEval(TContexteMaster* AContexteMaster, uint32_t ANumeroEvalue, TypeHoraire ADureeEvaluee)
    : FContexteMaster(AContexteMaster) {
  InitialiserEval(ANumeroEvalue, ADureeEvaluee);
}

void TContexteEval::InitialiserEval(uint32_t ANumeroEvalue, TypeHoraire ADureeEvaluee) {
  const TContexteMaster* master = FContexteMaster.get();
  FCoursEvalue = ANumeroEvalue;
  FDomaineEvalue = master->FDomaineEvaluation;
  FDureeEvaluee = ADureeEvaluee;
  // The start places from which ADureeEvaluee slots end within the day: the
  // last start slot is clipped by the master grid's last slot, so that even a
  // one-place user grid never lets the item run past the end of the day.
  const TypeGrille& user = master->FGrilleUser;
  // With a last slot of 9 and a duration of 3, the clip is 9 - 3 + 1 = 7: the item fills slots 7,
  // 8 and 9.
  const TypeHoraire dernier =
      std::min(master->FGrilleMaster.FCoordFin.Horaire - ADureeEvaluee + 1, user.FCoordFin.Horaire);
  FGrilleEval.Init(user.FCoordDebut, CoordGrille(user.FCoordFin.Jour, dernier));
}

TContexteEval::~TContexteEval() {
  FCoursEvalue = 0;
  FGenantsDirects.reset();
}

void TContexteEval::Rebrancher(uint32_t, const TypeFiltreRessource&) {
  throw Exception(rs::ContextesEvaluation_RS_NonImplemente());
}

TypeDomaine TContexteEval::AjouterGenantDirect(const TypeCoordGrille& ACoord, uint32_t ANumeroCousin,
                                               TypeDomaine ADomaineCousinage) {
  if (!FGenantsDirects) FGenantsDirects = std::make_unique<TDomaineParIdParPlace>(FGrilleEval);
  return FGenantsDirects->AjouterDomaine(ACoord, ANumeroCousin, ADomaineCousinage);
}

// The caller must destroy the result. GrilleMaster and InitialiserEval dereference the master, so
// they must not run afterwards.
TContexteMaster* TContexteEval::_DetacherContexteMaster() {
  return FContexteMaster.release();
}

}  // namespace kc
