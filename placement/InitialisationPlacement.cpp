/*
 * Declares the result classes first, then hands the placement engine's single conversion object to
 * the time-grid conversion of the network base.
 */
#include "placement/InitialisationPlacement.h"

#include "netbase/GestionConversionGrilleHoraire.h"
#include "placement/PlacementConversionGrille.h"
#include "placement/ResultatsBase.h"

namespace kc {

void InitialiserUnitesPlacement() {
  DeclarerResultatsBase();
  DeclarerResultatsBaseKC();
  EnregistrerPlacementConversionGrille(PlacementConversionGrilleMoteur());
}

}  // namespace kc
