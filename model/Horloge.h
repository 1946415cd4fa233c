#pragma once
// The clock of the data model: "now" and "today" for the defaults of the
// parameter blocks (the next archive date, day numbers, the date of the last
// SMS update). It reads the local time unless a test fixed it.

#include "core/base/DateTime.h"

namespace kc {

// The local date and time, or the fixed moment.
TDateTime MaintenantModele();
// The date alone (midnight) of MaintenantModele.
TDateTime AujourdhuiModele();

// Fixes the clock for its lifetime (tests); the previous state comes back
// when it goes. Main thread only, like the blocks.
class THorlogeFixe {
 public:
  explicit THorlogeFixe(TDateTime moment);
  ~THorlogeFixe();
  THorlogeFixe(const THorlogeFixe&) = delete;
  THorlogeFixe& operator=(const THorlogeFixe&) = delete;

 private:
  bool FAvaitMoment;
  TDateTime FMomentPrecedent;
};

}  // namespace kc
