#pragma once
// The export blocks of a base: to Carnelis, to an SQL script, to text files.

#include "model/ParametresExports_blocs.h"

namespace kc {

class TParametresExportCarnelis : public _TParametresExportCarnelis {
 public:
  using _TParametresExportCarnelis::_TParametresExportCarnelis;
};

class TParametresExportSQL : public _TParametresExportSQL {
 public:
  using _TParametresExportSQL::_TParametresExportSQL;
};

class TParametresExportTexte : public _TParametresExportTexte {
 public:
  using _TParametresExportTexte::_TParametresExportTexte;

  // The declared defaults, and the file names "EXPAUTO_" followed by each
  // kind's label.
  void InitialiserValeurs() override;
};

}  // namespace kc
