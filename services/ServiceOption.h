#pragma once
// The option service: the shared resource operations, then the creation of
// options (resources of kind Option attached to a partition of a class), one
// at a time or one in each of several partitions.

#include <cstdint>
#include <span>
#include <string>

#include "services/ServiceRessource.h"

namespace kc {

class TServiceOption : public TServiceRessourceDe<IServiceOption> {
 public:
  using TServiceRessourceDe::TServiceRessourceDe;

  // CreerRessource of an option in the partition, with its class's links.
  void Creer(const std::string& ACode, const std::string& ANom, int32_t ACouleur, uint32_t ANumeroPartition,
             uint32_t AEffectif, uint32_t& ANumeroCree) override;
  // One option per partition, in array order; under OOT_AnnulerSiErreur all
  // or nothing. ANumerosCrees: the options made, in the order of creation
  // (a failed partition leaves no entry). A modification array result on
  // the partitions (its elements).
  Intf<IResultat> CreerPourTableauPartition(const std::string& ACode, const std::string& ANom, int32_t ACouleur,
                                            std::span<const uint32_t> ATableauPartition, uint32_t AEffectif,
                                            TypeOptionOperationTableau AOption,
                                            TCardinalDynArray& ANumerosCrees) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
