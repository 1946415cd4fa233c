#pragma once
// The display queries of classes, groups, rooms and resource lists over the
// structure tables, as the data-model root builds them, with the site block.

#include "model/ParametresSite.h"
#include "model/RequetesVisuRessources.h"
#include "tests/model/TablesStructureEssai.h"

namespace essai {

using namespace kc;

struct TVisuRessources : TTablesStructure {
  TParametresSite parametresSite{&temps};
  TPossede<TRequetesVisuClasse> visuClasse{
      Nouveau<TRequetesVisuClasse>(ressources.get(), partitions.get(), relationsRessources.get(),
                                   relationsPartition.get(), requetesRessources.get(), requetesClasses.get())};
  TPossede<TRequetesVisuGroupe> visuGroupe{Nouveau<TRequetesVisuGroupe>(ressources.get())};
  TPossede<TRequetesVisuRessources> visuRessources{Nouveau<TRequetesVisuRessources>(
      partitions.get(), relationsRessources.get(), ressources.get(), sites.get(), relationsPartition.get(),
      requetesRessources.get(), requetesClasses.get(), visuClasse.get(), visuGroupe.get())};
  TPossede<TRequetesVisuSalle> visuSalle{Nouveau<TRequetesVisuSalle>(
      ressources.get(), sites.get(), logins.get(), couts.get(), &parametresSite, &configuration,
      requetesSalles.get(), visuRessources.get())};
};

}  // namespace essai
