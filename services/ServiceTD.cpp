// The TD service: creation of TD in partitions.
#include "services/ServiceTD.h"

#include "model/BaseXiKC.h"
#include "netbase/SerialisateursArticles.h"

namespace kc {

// The shared resource operations are described first, then those proper to TD. Two tables are
// involved: the partition numbers received belong to the partition table, while the numbers
// returned belong to the resource table, as a TD is a resource.
void TServiceTD::DeclarerService() {
  DeclarerServiceMetier<IServiceTD>([this](IInfoServiceInvocable& info) {
    DecrireOperationsRessource(info);
    TXiRessource* ressources = BaseXiKC()->XiRessource();
    TXiPartition* partitions = BaseXiKC()->XiPartition();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroPartition", partitions);
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", ressources);
    DefinirSerialisateurNumeroArticle(info, "CreerPourTableauPartition", "ATableauPartitions.Elements", partitions);
    DefinirSerialisateurNumeroArticle(info, "CreerPourTableauPartition", "ANumerosCrees.Elements", ressources);
  });
}

void TServiceTD::Creer(const std::string& ACode, const std::string& ANom, int32_t ACouleur, uint32_t ANumeroPartition,
                       bool ACreerRelationsTDs, uint32_t AEffectif, uint32_t& ANumeroCree) {
  // The constants fill parameters of CreerRessource that this operation doesn't offer to its
  // caller.
  CreerRessource(TypeGenreRessource::TD, ACode, ANom, "", ACouleur, ANumeroPartition, ACreerRelationsTDs, AEffectif, 0,
                 false, ANumeroCree);
}

Intf<IResultat> TServiceTD::CreerPourTableauPartition(const std::string& ACode, const std::string& ANom,
                                                      int32_t ACouleur, std::span<const uint32_t> ATableauPartitions,
                                                      bool ACreerRelationsTDs, uint32_t AEffectif,
                                                      TypeOptionOperationTableau AOption,
                                                      TCardinalDynArray& ANumerosCrees) {
  // Every partition goes through Creer with the same code, name, colour and size, so a rule added
  // there applies here too. The lambda returns the new number to the shared routine, and `cree`
  // restarts at 0 for each partition.
  return CreerPartiesPourTableauPartition(ATableauPartitions, AOption, ANumerosCrees, [&](uint32_t partition) {
    uint32_t cree = 0;
    Creer(ACode, ANom, ACouleur, partition, ACreerRelationsTDs, AEffectif, cree);
    return cree;
  });
}

}  // namespace kc
