#pragma once
// The iCalendar export block of a base.

#include "model/ParametresExportICAL_blocs.h"

namespace kc {

class TParametresExportICAL : public _TParametresExportICAL {
 public:
  using _TParametresExportICAL::_TParametresExportICAL;
};

}  // namespace kc
