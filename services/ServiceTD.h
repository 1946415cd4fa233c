#pragma once
// The TD service: the shared resource operations, then the creation of TD
// (resources of kind TD attached to a partition of a class), one at a time
// or one in each of several partitions. The rules of a new TD are the
// resource layer's (CreerRessource).

#include <cstdint>
#include <span>
#include <string>

#include "services/ServiceRessource.h"

namespace kc {

class TServiceTD : public TServiceRessourceDe<IServiceTD> {
 public:
  using TServiceRessourceDe::TServiceRessourceDe;

  void Creer(const std::string& ACode, const std::string& ANom, int32_t ACouleur, uint32_t ANumeroPartition,
             bool ACreerRelationsTDs, uint32_t AEffectif, uint32_t& ANumeroCree) override;
  // One TD per partition, in array order; under OOT_AnnulerSiErreur all or
  // nothing (ANumerosCrees then empty when it raises). ANumerosCrees: the TD
  // made, in the order of creation. A modification array result on the
  // partitions (its elements).
  Intf<IResultat> CreerPourTableauPartition(const std::string& ACode, const std::string& ANom, int32_t ACouleur,
                                            std::span<const uint32_t> ATableauPartitions, bool ACreerRelationsTDs,
                                            uint32_t AEffectif, TypeOptionOperationTableau AOption,
                                            TCardinalDynArray& ANumerosCrees) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
