#pragma once
// What a calendar lets its users set: its forbidden days (week days, dates
// one by one or by periods), its limits, and which months its month list
// offers. The month calendar implements it; the date edit forwards it to
// its drop-down calendar.

#include <cstdint>
#include <span>

#include "core/base/DateTime.h"
#include "core/base/Guid.h"

namespace kc::ui {

// The week days, Sunday first.
enum TbsDaysOfWeek : uint8_t { Sun, Mon, Tue, Wed, Thu, Fri, Sat };
// A set of week days: bit n for the n-th day.
using TbsDaysOfWeeks = uint8_t;

constexpr bool JourDans(TbsDaysOfWeeks jours, int jour) { return jour >= 0 && jour <= 6 && (jours >> jour) & 1u; }

// MAM_AnneeCivile: the month list shows the months of the current year;
// MAM_TousEntreMinEtMax: every month between the minimum and the maximum
// (with their years), when both are set.
enum class TypeModeAffichageMois : uint8_t { MAM_AnneeCivile, MAM_TousEntreMinEtMax };

class IGestionCalendrier {
 public:
  static constexpr TGUID IID = TGUID::Parse("{8ED1C7BE-EA83-47CD-B60F-952B7C235967}");

  // The whole day of ADate becomes forbidden.
  virtual void AjouterDateInterdite(TDateTime ADate) = 0;
  // Every whole day from the day of ADebut up to AFin.
  virtual void AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) = 0;
  virtual void AjouterDatesInterdites(std::span<const TDateTime> ADates) = 0;
  // The limits (0: none); a date beyond moves to them.
  virtual void SetDateMin(TDateTime ADate) = 0;
  virtual void SetDateMax(TDateTime ADate) = 0;
  virtual void SetModeAffichageMois(TypeModeAffichageMois AMode) = 0;
  // A week day (0 Sunday .. 6 Saturday) becomes forbidden; other values are
  // ignored.
  virtual void AjouterJourInterdit(int AJour) = 0;

 protected:
  virtual ~IGestionCalendrier() = default;
};

}  // namespace kc::ui
