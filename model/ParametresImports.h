#pragma once
// The import blocks of a base: from an SQL source and from text files.

#include "model/ParametresImports_blocs.h"

namespace kc {

class TParametresImportSQL : public _TParametresImportSQL {
 public:
  using _TParametresImportSQL::_TParametresImportSQL;
};

class TParametresImportTexte : public _TParametresImportTexte {
 public:
  using _TParametresImportTexte::_TParametresImportTexte;
};

}  // namespace kc
