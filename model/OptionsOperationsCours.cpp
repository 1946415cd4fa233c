/*
 * Resets the option records of course operations and works out the accepted symptoms, with the
 * default set defined only in the first Clear.
 */
#include "model/OptionsOperationsCours.h"

namespace kc {

void Clear(TypeParametresDiagnostic& parametres) {
  TypeSymptomes s{TypeSymptome::_DEspacementCours, TypeSymptome::_DIndispoCours};
  // Follows the enumeration's order, so a symptom inserted between these bounds becomes accepted
  // too.
  for (int o = static_cast<int>(TypeSymptome::_DMatieresIncompatibles); o <= static_cast<int>(TypeSymptome::_DPauses); ++o)
    s.Inclure(static_cast<TypeSymptome>(o));
  parametres.FSymptomesAcceptes = s;
  parametres.TotalementLibres = false;
}

// Value-initialised records have every week set empty, every flag off and
// every integer 0.
void Clear(TypeParamModifDomaineRessource& parametres) {
  parametres = TypeParamModifDomaineRessource{};
  Clear(parametres.ParametresDiagnostic);
}

void Clear(TypeParamModifExistenceCours& parametres) {
  parametres = TypeParamModifExistenceCours{};
  Clear(parametres.ParametresDiagnostic);
}

TypeSymptomes SymptomesAcceptes(const TypeParametresDiagnostic& parametres) {
  // Added at each call and not stored, so settings without these three still accept them.
  return parametres.FSymptomesAcceptes +
         TypeSymptomes{TypeSymptome::_DAucune, TypeSymptome::_DVoeuCours, TypeSymptome::_DVoeuRessource};
}

}  // namespace kc
