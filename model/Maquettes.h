#pragma once
// What the resources ask of the report-card and transcript template tables:
// the table itself, target of a class's template references, and its
// default template.

#include <cstdint>

#include "core/xi/XiClientServeur.h"

namespace kc {

// Implemented by each of the two template tables.
class ITableMaquettes {
 public:
  virtual ~ITableMaquettes() = default;
  virtual TXiClientServeur_& TableMaquettes() = 0;
  // The first template whose EstParDefaut is True; 0 when none.
  virtual uint32_t GetMaquetteParDefaut() = 0;
};

}  // namespace kc
