#pragma once
// The query objects over students, courses, availabilities and
// cancellations, with their tables, over the structure fixture (a grid of
// 2025-09-01, Monday to Friday, 20 places a day of half an hour).

#include <string>

#include "model/RequetesEleves.h"
#include "model/SemaineEtPlace.h"
#include "tests/model/TablesStructureEssai.h"

namespace essai {

using namespace kc;

struct TTablesRequetes : TTablesStructure {
  TPossede<TRequetesParametresTemps> requetesTemps{Nouveau<TRequetesParametresTemps>(&temps)};
  TPossede<TRequetesEleves> requetesEleves{Nouveau<TRequetesEleves>(
      eleves.get(), ressources.get(), membres.get(), logins.get(), partitions.get(), relationsPartition.get(),
      requetesRessources.get(), requetesClasses.get(), &temps)};
  TPossede<TRequetesRessourcesEleves> requetesRessourcesEleves{Nouveau<TRequetesRessourcesEleves>(
      ressources.get(), eleves.get(), requetesRessources.get(), requetesEleves.get())};

  // The first date of the year plus `jours` days, plus a fraction of day.
  TDateTime Jour(int jours, double fraction = 0) {
    return TDateTime(temps.GetPremiereDate().Valeur() + jours + fraction);
  }
  // Day offset `decalage` (0 Monday) of week `semaine`.
  TDateTime JourSemaine(int semaine, int decalage) { return Jour((semaine - 1) * 7 + decalage); }

  uint32_t Membre(uint32_t eleve, uint32_t ressource, TDateTime entree = TDateTime(),
                  TDateTime sortie = TDateTime()) {
    TypeRelationRessourceEleve m;
    membres->InitialiserArticle(m);
    m.GenreRessource = ressources->GetGenre(ressource);
    m.NumeroRessource = ressource;
    m.NumeroEleve = eleve;
    m.DateEntree = entree;
    m.DateSortie = sortie;
    return membres->Creer(m);
  }
};

// Weeks a..b.
inline TypeDomaine Semaines(int a, int b) {
  TypeDomaine d;
  d.AjouterIntervalle(a, b);
  return d;
}

}  // namespace essai
