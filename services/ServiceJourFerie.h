#pragma once
// The service of public holidays: periods of whole days (both ends
// included) kept disjoint, merged when they touch and cut when days are
// removed. No right is asked.
//
// - Dates are whole days (no time of day, finite) and a range runs forward
//   (start not after end): otherwise "Contexte d'appel incorrect" before
//   anything changes.
// - Ajouter: every period that touches or overlaps the range (a day apart
//   is enough) is deleted and widens it; the merged period is created.
// - SupprimerPeriode removes the days of the range: a period inside goes, a
//   period around it is cut in two (its first part keeps the number), a
//   period across one end is shortened.
// - SupprimerHorsDates keeps only the days of the range: a period wholly
//   outside goes, one across an end is clipped to the range.
// - Each of the three runs in one transaction: a failure anywhere leaves
//   every period as it was. Supprimer deletes one period through the table.

#include <cstdint>

#include "model/services/JoursFeries_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceJourFerie : public TImplemente<TServiceKC, IServiceJourFerie> {
 public:
  using TImplemente::TImplemente;

  void Ajouter(TDateTime ADebut, TDateTime AFin, uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumeroJourFerie) override;
  void SupprimerPeriode(TDateTime ADebut, TDateTime AFin) override;
  void SupprimerHorsDates(TDateTime ADebut, TDateTime AFin) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
