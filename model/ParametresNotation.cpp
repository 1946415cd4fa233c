/*
 * Sets the marking block's defaults: the inherited values come first, then the country's scale and
 * the resit hint are written over them.
 */
#include "model/ParametresNotation.h"

#include "app/langue/ChainesRessources.h"
#include "core/settings/OptionsLibrairies.h"

namespace kc {

void TParametresNotation::InitialiserValeurs() {
  _TParametresNotation::InitialiserValeurs();
  FBaremeNotation = GetBaremeParDefaut();
  FHintRattrapage = rs::ParametresNotation_RS_HintRattrapageDefaut();
}

int32_t TParametresNotation::GetBaremeParDefaut() { return PaysDistribution() == TypePaysDistribution::FRANCE ? 20 : 30; }

}  // namespace kc
