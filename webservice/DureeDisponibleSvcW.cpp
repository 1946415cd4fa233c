/*
 * Counts, week by week, the places still open to a resource once holidays and exclusions are
 * removed, limits each week by the resource's maxima, and converts the total to a duration.
 */
#include <algorithm>

#include "model/BaseXiKC.h"
#include "model/ParametresTemps.h"
#include "model/Ressources.h"
#include "placement/PlacesRessource.h"
#include "webservice/ConversionsSvcW.h"

namespace kc {

TKcSvcWDuree DureeDisponibleDeRessource(TBaseXiKC* ARacine, uint32_t ANumeroRessource, const TypeDomaine& ADomaine,
                                        bool AFeriesInclus) {
  const TypeRessource* r = ARacine->XiRessource()->Donnees(ANumeroRessource);
  if (!r || ADomaine.EstVide()) return 0;
  const int32_t maxHebdo = r->MaxHeuresHebdo;
  const int32_t maxJour = r->MaxHeuresJour;
  const int64_t jours = ARacine->ParametresTemps()->GetJoursOuvres()->Count();
  int64_t places = 0;
  for (int w = 1; w <= kDerniereSemaineSvcW; ++w) {
    if (!ADomaine.Contient(w)) continue;
    TypeDomaine semaine;
    semaine.AjouterSemaine(w);
    int64_t libres = int64_t{NombrePlacesDeDomaine(ARacine, semaine)} -
                     NombrePlacesFerieesDeDomaine(ARacine, semaine, AFeriesInclus) -
                     NombrePlacesExcluesDeRessource(ARacine, ANumeroRessource, semaine, AFeriesInclus);
    // A week with nothing left is skipped, so a negative balance does not eat into the other
    // weeks.
    if (libres <= 0) continue;
    // A maximum of 0 sets no limit. With 30 free places, 25 per week and 4 per day over 5 open
    // days, the week counts 20.
    if (maxHebdo > 0) libres = std::min<int64_t>(libres, maxHebdo);
    if (maxJour > 0) libres = std::min<int64_t>(libres, int64_t{maxJour} * jours);
    places += libres;
  }
  return DureeDePlaces(places);
}

}  // namespace kc
