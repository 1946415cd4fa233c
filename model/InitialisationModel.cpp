#include "model/InitialisationModel.h"

#include "model/Domaine.h"
#include "model/FichiersExternes.h"
#include "model/ObjetParametres.h"

namespace kc {

void InitialiserUnitesModel() {
  TMethodesDomaine_::DeclarerMetaInfo();
  DeclarerObjetParametres();
  DeclarerClassesFichiersExternes();
}

}  // namespace kc
