// The availabilities of a course as a bit set of the week's places.
#include "services/SupDispo.h"

#include <algorithm>

#include "model/BaseXiKC.h"
#include "model/ParametresTemps.h"
#include "model/services/Cours_idl.h"
#include "netbase/GestionConversionGrilleHoraire.h"

namespace kc {

// The division rounds down and one word is added: 60 places give 2 words (64 places), 64 places
// give 3 words (96). The set can therefore hold places past the end of the week, and readers must
// stop at the week's own limit. A negative count is taken as 0.
TypeOccupation::TypeOccupation(int32_t placesParSemaine)
    : FMots(static_cast<size_t>(std::max(placesParSemaine, 0) / 32 + 1), 0u) {}

void TypeOccupation::Vider() { std::fill(FMots.begin(), FMots.end(), 0u); }

void TypeOccupation::Ajouter(int32_t place) {
  if (place < 0 || place >= NombrePlaces()) return;
  // Place 37 is bit 5 of word 1.
  FMots[static_cast<size_t>(place) / 32] |= 1u << (static_cast<uint32_t>(place) % 32);
}

void TypeOccupation::AjouterIntervalle(int32_t debut, int32_t fin) {
  // The bounds are cut to the set first, so an interval partly outside keeps its inner part and a
  // reversed one adds nothing.
  const int32_t d = std::max(debut, 0), f = std::min(fin, NombrePlaces() - 1);
  for (int32_t p = d; p <= f; ++p) Ajouter(p);
}

bool TypeOccupation::Contient(int32_t place) const {
  if (place < 0 || place >= NombrePlaces()) return false;
  return (FMots[static_cast<size_t>(place) / 32] >> (static_cast<uint32_t>(place) % 32)) & 1u;
}

TypeOccupation AllouerOccupationSemaine(TBaseXiKC& ABaseXi) {
  return TypeOccupation(ABaseXi.ParametresTemps()->GetPlacesParSemaine());
}

void LireDisponibilitesCours(TBaseXiKC& ABaseXi, uint32_t ANumeroCours, TypeGenreDisponibilite AGenre,
                             TypeOccupation& AOccupation, const TypeDomaine* ASurSemaines) {
  AOccupation.Vider();
  TXiDisponibiliteCours* table = ABaseXi.XiDisponibiliteCours();
  TypeDisponibiliteCours cle{};
  cle.NumeroCours = ANumeroCours;
  cle.Genre = AGenre;
  for (uint32_t n : table->FIndexCoursGenre->ListeNumeros(cle, 2)) {
    const TypeDisponibiliteCours* d = table->Donnees(n);
    // One common week is enough for all its places to count: an availability on weeks 1-4 is read
    // in full when weeks 4-8 are asked.
    if (ASurSemaines && d->DomaineDisponibilite.EstDisjoint(*ASurSemaines)) continue;
    AOccupation.AjouterIntervalle(d->PlaceDebut, d->PlaceFin);
  }
}

void EcrireDisponibilitesCours(TBaseXiKC& ABaseXi, IServiceCours& AService, uint32_t ANumeroCours,
                               TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine,
                               const TypeOccupation& AOccupation) {
  TParametresTemps* temps = ABaseXi.ParametresTemps();
  const int32_t placesParJour = temps->GetPlacesParJour();
  // Leaves before anything is removed, since the divisions below need a day length.
  if (placesParJour <= 0) return;
  const int32_t dernierJour = temps->GetPlacesParSemaine() / placesParJour - 1;
  TypeResultatModificationDisponibilite resultat;
  // A refused removal does not prevent the additions that follow. Only Exception is caught; other
  // types reach the caller.
  try {
    if (ADomaine == DomainePlein)
      AService.SupprimerDisponibilitesDuGenre(ANumeroCours, AGenre);
    else
      AService.EnleverUneDisponibilite(ANumeroCours, AGenre, ADomaine, 0, dernierJour, 0,
                                       temps->GetDernierePlaceJour(), resultat);
  } catch (const Exception&) {
  }

  // The set is in the grid being converted while a conversion runs: its
  // days and its last place are those of the old grid.
  const TGestionConversionGrilleHoraire* conversion = GetGestionConversionGrilleHoraire(&ABaseXi);
  const int32_t placesParJourLues = conversion ? conversion->FPlacesParJourAConvertir : placesParJour;
  if (placesParJourLues <= 0) return;
  const int32_t dernierePlace = std::min(
      conversion ? conversion->FNONPLACEAConvertir - 1 : temps->GetDernierePlaceSemaine(), AOccupation.NombrePlaces() - 1);

  int32_t i = 0;
  while (i <= dernierePlace) {
    if (!AOccupation.Contient(i)) {
      ++i;
      continue;
    }
    // A run never crosses a day.
    int32_t j = i + 1;
    while (j <= dernierePlace && AOccupation.Contient(j) && j % placesParJourLues != 0) ++j;
    // With 10 places a day, set places 8 to 11 give the runs 8-9 and 10-11, because the scan stops
    // at place 10, a multiple of 10. The second is written as day 1, places 0 to 1.
    int32_t premiere = i, derniere = j - 1;
    // Moved on before the conversion, otherwise a run that does not convert would be read again
    // without end.
    i = j;
    if (conversion && !conversion->ConvertirPlaceDebutEtPlaceFin(premiere, derniere)) continue;
    // Each run has its own try, so one refusal does not lose the later runs.
    try {
      AService.AjouterUneDisponibilite(ANumeroCours, AGenre, ADomaine, premiere / placesParJour,
                                       derniere / placesParJour, premiere % placesParJour, derniere % placesParJour,
                                       resultat);
    } catch (const Exception&) {
    }
  }
}

}  // namespace kc
