/*
 * Serves the model's time from one process-wide override, falling back to Now(). Each guard saves
 * the state it replaces, so nested guards must end in reverse order.
 */
#include "model/Horloge.h"

#include <cmath>

namespace kc {

namespace {
bool gFixe = false;
TDateTime gMoment;
}  // namespace

TDateTime MaintenantModele() { return gFixe ? gMoment : Now(); }

TDateTime AujourdhuiModele() { return TDateTime(std::floor(MaintenantModele().Valeur())); }

THorlogeFixe::THorlogeFixe(TDateTime moment) : FAvaitMoment(gFixe), FMomentPrecedent(gMoment) {
  gFixe = true;
  gMoment = moment;
}

THorlogeFixe::~THorlogeFixe() {
  gFixe = FAvaitMoment;
  gMoment = FMomentPrecedent;
}

}  // namespace kc
