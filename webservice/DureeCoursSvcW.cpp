// The occupation caches of the operations and the course time of a
// resource (ConversionsSvcW.h).
#include "webservice/CacheOccupationRessources.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"

namespace kc {

namespace {

TBaseXiKC& Racine() { return BaseXiKCDeRacineSvcW(RacineSvcWCourante()); }

}  // namespace

TCacheOccupationRessources* CreerCacheOccupation(const TypeDomaine& ADomaine, const TypeOptionsOccupation& AOptions) {
  return TCacheOccupationRessources::Creer(&Racine(), nullptr, AOptions.CompterCoursNonPlacables,
                                           AOptions.CompterCoursNonPlaces, AOptions.CompterJoursFeries, ADomaine);
}

void LibererCachesOccupation() { LibererCacheOccupationRessources(&Racine()); }

TLiberationCacheOccupation::~TLiberationCacheOccupation() {
  // A destructor does not raise: with no published base there is nothing to free.
  try {
    LibererCachesOccupation();
  } catch (...) {
  }
}

TKcSvcWDuree DureeCoursDeRessource(uint32_t ANumeroRessource, const TypeDomaine& ADomaine,
                                   const TypeOptionsOccupation& AOptions) {
  TCacheOccupationRessources* cache = CreerCacheOccupation(ADomaine, AOptions);
  const TLiberationCacheOccupation liberation;
  return cache->GetTauxOccupation2(ANumeroRessource) / 1440.0;
}

}  // namespace kc
