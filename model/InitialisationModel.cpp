#include "model/InitialisationModel.h"

#include "model/Domaine.h"
#include "model/ObjetParametres.h"

namespace kc {

void InitialiserUnitesModel() {
  TMethodesDomaine_::DeclarerMetaInfo();
  DeclarerObjetParametres();
}

}  // namespace kc
