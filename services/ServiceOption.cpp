// The option service: creation of options in partitions.
#include "services/ServiceOption.h"

#include "model/BaseXiKC.h"
#include "netbase/SerialisateursArticles.h"

namespace kc {

void TServiceOption::DeclarerService() {
  DeclarerServiceMetier<IServiceOption>([this](IInfoServiceInvocable& info) {
    // The operations shared with the other resource services are described first; the lines below
    // add only the two that create options.
    DecrireOperationsRessource(info);
    TXiRessource* ressources = BaseXiKC()->XiRessource();
    TXiPartition* partitions = BaseXiKC()->XiPartition();
    // The two numbers of one call belong to different tables: the option is created in a
    // partition, but it is itself a record of the resource table.
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroPartition", partitions);
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", ressources);
    DefinirSerialisateurNumeroArticle(info, "CreerPourTableauPartition", "ATableauPartition.Elements", partitions);
    DefinirSerialisateurNumeroArticle(info, "CreerPourTableauPartition", "ANumerosCrees.Elements", ressources);
  });
}

void TServiceOption::Creer(const std::string& ACode, const std::string& ANom, int32_t ACouleur,
                           uint32_t ANumeroPartition, uint32_t AEffectif, uint32_t& ANumeroCree) {
  // An option differs from the other resources by the kind passed here; ANumeroCree is filled by
  // CreerRessource itself.
  CreerRessource(TypeGenreRessource::Option, ACode, ANom, "", ACouleur, ANumeroPartition, true, AEffectif, 0, false,
                 ANumeroCree);
}

Intf<IResultat> TServiceOption::CreerPourTableauPartition(const std::string& ACode, const std::string& ANom,
                                                          int32_t ACouleur,
                                                          std::span<const uint32_t> ATableauPartition,
                                                          uint32_t AEffectif, TypeOptionOperationTableau AOption,
                                                          TCardinalDynArray& ANumerosCrees) {
  return CreerPartiesPourTableauPartition(ATableauPartition, AOption, ANumerosCrees, [&](uint32_t partition) {
    // Creer hands its number back through a parameter, while the shared loop expects it as the
    // return value; this local links the two. Every partition receives the same code, name, colour
    // and headcount.
    uint32_t cree = 0;
    Creer(ACode, ANom, ACouleur, partition, AEffectif, cree);
    return cree;
  });
}

}  // namespace kc
