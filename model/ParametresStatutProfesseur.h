#pragma once
// The teacher-status block of a base.

#include "model/ParametresStatutProfesseur_blocs.h"

namespace kc {

class TParametresStatutProfesseur : public _TParametresStatutProfesseur {
 public:
  using _TParametresStatutProfesseur::_TParametresStatutProfesseur;
};

}  // namespace kc
