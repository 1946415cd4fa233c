/*
 * Runs the four declaration steps of the model in a fixed order: domain, object parameters, domain
 * parameters, external files.
 */
#include "model/InitialisationModel.h"

#include "model/Domaine.h"
#include "model/FichiersExternes.h"
#include "model/ObjetParametres.h"
#include "model/ParametresDomaine.h"

namespace kc {

void InitialiserUnitesModel() {
  TMethodesDomaine_::DeclarerMetaInfo();
  DeclarerObjetParametres();
  DeclarerParametresDomaine();
  DeclarerClassesFichiersExternes();
}

}  // namespace kc
