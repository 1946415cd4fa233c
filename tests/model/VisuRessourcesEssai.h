/*
 * Extends the structure tables with display queries in two layers, one for resources and one that
 * adds students on top of it. Each query receives plain pointers to the tables and to the queries
 * it builds on, so the members must stay in dependency order. Construction links everything, and a
 * test only has to fill the tables it needs.
 */
#pragma once
// The display queries of classes, groups, rooms and resource lists over the
// structure tables, as the data-model root builds them, with the site block;
// with the student queries and the students' display query.

#include "model/ParametresSite.h"
#include "model/RequetesEleves.h"
#include "model/RequetesVisuIndividus.h"
#include "model/RequetesVisuRessources.h"
#include "tests/model/TablesStructureEssai.h"

namespace essai {

using namespace kc;

struct TVisuRessources : TTablesStructure {
  // Held by value and passed by address to the room display query, so it must stay declared above
  // it.
  TParametresSite parametresSite{&temps};
  TPossede<TRequetesVisuClasse> visuClasse{
      Nouveau<TRequetesVisuClasse>(ressources.get(), partitions.get(), relationsRessources.get(),
                                   relationsPartition.get(), requetesRessources.get(), requetesClasses.get())};
  TPossede<TRequetesVisuGroupe> visuGroupe{Nouveau<TRequetesVisuGroupe>(ressources.get())};
  // Combines the class and group display queries above, and is itself handed to the room query
  // below.
  TPossede<TRequetesVisuRessources> visuRessources{Nouveau<TRequetesVisuRessources>(
      partitions.get(), relationsRessources.get(), ressources.get(), sites.get(), relationsPartition.get(),
      requetesRessources.get(), requetesClasses.get(), visuClasse.get(), visuGroupe.get())};
  TPossede<TRequetesVisuSalle> visuSalle{Nouveau<TRequetesVisuSalle>(
      ressources.get(), sites.get(), logins.get(), couts.get(), &parametresSite, &configuration,
      requetesSalles.get(), visuRessources.get())};
  TVisuRessources();
  ~TVisuRessources();
};

struct TVisuEleves : TVisuRessources {
  TPossede<TRequetesEleves> requetesEleves{Nouveau<TRequetesEleves>(
      eleves.get(), ressources.get(), membres.get(), logins.get(), partitions.get(), relationsPartition.get(),
      requetesRessources.get(), requetesClasses.get(), &temps)};
  // Takes the three resource display queries from the base struct, hence the inheritance. The two
  // null arguments stand for collaborators this fixture does not build.
  TPossede<TRequetesVisuEleve> visuEleve{Nouveau<TRequetesVisuEleve>(
      eleves.get(), membres.get(), civilites.get(), lieux.get(), pays.get(), copies.get(), nullptr, logins.get(),
      provinces.get(), modalites.get(), visuRessources.get(), visuClasse.get(), visuGroupe.get(),
      requetesEleves.get(), nullptr, &temps)};
  TVisuEleves();
  ~TVisuEleves();
};

}  // namespace essai
