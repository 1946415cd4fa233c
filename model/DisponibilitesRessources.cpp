/*
 * Turns availability records, each a range of places on a set of weeks, into answers about the
 * week grid. The record queries select by resource, weeks and genre; the grids turn the result
 * into two flags per colour and place. To fill a grid, the code builds fresh cells for one course
 * or resource, merges them through Fusionner, and sets the grid's weeks last. Reads and edits then
 * go through a bounds-checked cell lookup. The limits are asked from the shared time parameters at
 * each call, so the cell array and those parameters can differ in length, and the lookups allow
 * for it.
 */
#include "model/DisponibilitesRessources.h"

#include <algorithm>

#include "core/base/Exception.h"
#include "model/RequetesCours.h"

namespace kc {

// --- availabilities of resources

TXiDisponibiliteRessource_Base::TXiDisponibiliteRessource_Base(TXiRessource* ressources) : FRessources(ressources) {
  // Neither index is unique: a resource can have several records, even of the same genre.
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
  FIndexRessourceGenre = DeclarerIndex(false, {"NumeroRessource", "Genre"});
}

void TXiDisponibiliteRessource_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

// Reads the two-field index through its first field alone, so that the records of the resource
// come out grouped by genre. The other record queries start from this list and keep its order.
std::vector<uint32_t> TXiDisponibiliteRessource_Base::GetDisponibilitesDeRessource(uint32_t ressource) {
  return FIndexRessourceGenre->ListeNumerosDe(&TypeDisponibiliteRessource::NumeroRessource, ressource);
}

std::vector<uint32_t> TXiDisponibiliteRessource_Base::GetDisponibilitesDeRessourceSelonGenres(
    uint32_t ressource, TypeDomaine domaine, TypeEnsembleGenresDisponibilite genres) {
  std::vector<uint32_t> r;
  for (uint32_t n : GetDisponibilitesDeRessource(ressource)) {
    // The number comes straight from the index, so the record is used without a null test.
    const TypeDisponibiliteRessource* d = Donnees(n);
    // One common week is enough. A record on weeks 5 to 20 is kept for a domain of weeks 1 to 10,
    // and its own weeks are not cut down to the domain.
    if (!d->DomaineDisponibilite.EstDisjoint(domaine) && genres.Contient(d->Genre)) r.push_back(n);
  }
  return r;
}

std::vector<uint32_t> TXiDisponibiliteRessource_Base::GetDisponibilitesDeRessourceSurDomaine(uint32_t ressource,
                                                                                            TypeDomaine domaine) {
  // Restricts the genres to the two that the grids can show; records of another genre are dropped
  // here.
  return GetDisponibilitesDeRessourceSelonGenres(
      ressource, domaine,
      TypeEnsembleGenresDisponibilite{TypeGenreDisponibilite::GRVoeu, TypeGenreDisponibilite::GRDisponibilite});
}

void TXiDisponibiliteRessource_Base::GetDomainesDisponibilitePlace(uint32_t ressource, int32_t place,
                                                                   TypeDomaine domaine, TypeDomaine& voeux,
                                                                   TypeDomaine& indisponibilites) {
  for (uint32_t n : GetDisponibilitesDeRessourceSurDomaine(ressource, domaine)) {
    const TypeDisponibiliteRessource* d = Donnees(n);
    // Both ends are included: a record from place 3 to place 5 covers 3, 4 and 5.
    if (place < d->PlaceDebut || place > d->PlaceFin) continue;
    if (d->Genre == TypeGenreDisponibilite::GRVoeu)
      voeux.AjouterDomaine(d->DomaineDisponibilite);
    else if (d->Genre == TypeGenreDisponibilite::GRDisponibilite)
      indisponibilites.AjouterDomaine(d->DomaineDisponibilite);
  }
}

void TXiDisponibiliteRessource_Base::GetDomainesDisponibilitePlaceRessources(std::span<const uint32_t> ressources,
                                                                             int32_t place, TypeDomaine domaine,
                                                                             TypeDomaine& voeux,
                                                                             TypeDomaine& indisponibilites) {
  // The call made for each resource only adds, so both results must be emptied once, before the
  // loop. Emptying them inside it would keep the last resource alone instead of the union.
  voeux.Vider();
  indisponibilites.Vider();
  for (uint32_t r : ressources) GetDomainesDisponibilitePlace(r, place, domaine, voeux, indisponibilites);
}

TypePlacesParSemaine TRequetesDisponibilite::GetPlacesIndisponiblesParSemaine(uint32_t ressource) {
  // The 52 sets exist from the start, so a week without unavailability gives an empty set and a
  // caller can index by week - 1 without testing the size.
  TypePlacesParSemaine places(52);
  for (uint32_t n : FDisponibilites->GetDisponibilitesDeRessource(ressource)) {
    const TypeDisponibiliteRessource* d = FDisponibilites->Donnees(n);
    if (d->Genre != TypeGenreDisponibilite::GRDisponibilite) continue;
    for (int semaine = 1; semaine <= 52; ++semaine) {
      if (!d->DomaineDisponibilite.Contient(semaine)) continue;
      TypeEnsembleInteger& s = places[static_cast<size_t>(semaine - 1)];
      // The counter is wider than the bounds, so the loop still ends when PlaceFin is the largest
      // 32-bit value. A range whose end lies before its start adds nothing.
      for (int64_t p = d->PlaceDebut; p <= d->PlaceFin; ++p) s.Add(static_cast<int32_t>(p));
    }
  }
  return places;
}

// --- selection grids

TypeCacheCouleur operator+(const TypeCacheCouleur& a, const TypeCacheCouleur& b) {
  // Full means full on both sides, so an empty cell is not neutral here: empty + full gives a
  // hatched cell that is not full. This is why Fusionner copies the first item instead of adding
  // it to a blank grid.
  TypeCacheCouleur c;
  c.Couleur1Pleine = a.Couleur1Pleine && b.Couleur1Pleine;
  c.Couleur1Hachure = a.Couleur1Hachure || b.Couleur1Hachure || (b.Couleur1Pleine && !a.Couleur1Pleine);
  c.Couleur2Pleine = a.Couleur2Pleine && b.Couleur2Pleine;
  c.Couleur2Hachure = a.Couleur2Hachure || b.Couleur2Hachure || (b.Couleur2Pleine && !a.Couleur2Pleine);
  return c;
}

TSelectionPlace::TSelectionPlace(TParametresTemps* temps) : FParametresTemps(temps) {
  // CellulesVides reads FParametresTemps, which the initializer list has already set.
  FTableauSelectionPlace = CellulesVides();
}

TSelectionPlace::TSelectionPlace(TParametresTemps* temps, TypeDomaine domaine, TypeCacheCouleurDynArray cellules)
    : FParametresTemps(temps), FTableauSelectionPlace(std::move(cellules)), FDomaine(domaine) {}

TypeCacheCouleurDynArray TSelectionPlace::CellulesVides() const {
  // A negative count is brought to 0 before the cast; as an unsigned size it would become a huge
  // allocation.
  return TypeCacheCouleurDynArray(static_cast<size_t>(std::max(0, FParametresTemps->GetPlacesParSemaine())));
}

void TSelectionPlace::Assign(const TSelectionPlace& autre) {
  FParametresTemps = autre.FParametresTemps;
  FTableauSelectionPlace = autre.FTableauSelectionPlace;
  FDomaine = autre.FDomaine;
}

std::unique_ptr<TSelectionPlace> TSelectionPlace::Cloner() const {
  return std::make_unique<TSelectionPlace>(FParametresTemps, FDomaine, FTableauSelectionPlace);
}

TypeCacheCouleur* TSelectionPlace::Cellule(int32_t place) {
  // Two limits are tested because the time parameters may have changed since the array was sized:
  // the place must belong to the current week and also have a cell.
  if (place < 0 || place > FParametresTemps->GetDernierePlaceSemaine() ||
      static_cast<size_t>(place) >= FTableauSelectionPlace.size())
    return nullptr;
  return &FTableauSelectionPlace[static_cast<size_t>(place)];
}

TypeCacheCouleur TSelectionPlace::GetCacheCouleur(int32_t place) const {
  // The cast only gives access to the non-const lookup; the cell is copied, not changed.
  const TypeCacheCouleur* c = const_cast<TSelectionPlace*>(this)->Cellule(place);
  return c ? *c : TypeCacheCouleur();
}

TypeCacheCouleur TSelectionPlace::GetCacheCouleur(int jourGrille, int32_t placeDuJour) const {
  // The product is computed on 64 bits and checked before it is narrowed, so a large day number
  // cannot wrap round to a valid place. With 10 places per day, day 2 and place 3 give 23.
  const int64_t place = int64_t{jourGrille} * FParametresTemps->GetPlacesParJour() + placeDuJour;
  if (place < 0 || place > FParametresTemps->GetDernierePlaceSemaine()) return TypeCacheCouleur();
  return GetCacheCouleur(static_cast<int32_t>(place));
}

int32_t TSelectionPlace::GetCouleurIndispo(int jourKC, int32_t placeDuJour) const {
  const int jourGrille = FParametresTemps->GetJoursOuvres()->IJourKCEnIJourDansLaGrille(jourKC, 1);
  const TypeCacheCouleur c = GetCacheCouleur(jourGrille, placeDuJour);
  // The order of the tests sets the priority: a cell carrying both colours reports colour 1, even
  // if that one is only hatched and colour 2 is full.
  if (c.Couleur1Pleine) return 0;
  if (c.Couleur1Hachure) return 1;
  if (c.Couleur2Hachure && c.Couleur2Pleine) return 2;
  if (c.Couleur2Hachure) return 3;
  return -1;
}

// Without places per day the place lies at the start of the first column
// (the grid then has no place: the code is -1).
int32_t TSelectionPlace::GetCouleurIndispo(int32_t place) const {
  const int32_t parJour = FParametresTemps->GetPlacesParJour();
  // With 10 places per day, place 23 is column 2, place 3. The column is then converted to a
  // product day because the overload called expects one and converts it back.
  const int32_t colonne = parJour > 0 ? place / parJour : 0;
  const int32_t placeDuJour = parJour > 0 ? place % parJour : 0;
  return GetCouleurIndispo(FParametresTemps->GetJoursOuvres()->IJourDansLaGrilleEnIJourKC(colonne), placeDuJour);
}

bool TSelectionPlace::IdentiqueA(const TSelectionPlace& autre) const {
  if (!(FDomaine == autre.FDomaine)) return false;
  // The limit is that of this grid. Cells lacking in either grid read as all False, so grids of
  // different lengths can be compared without reading past an array.
  const int32_t derniere = FParametresTemps->GetDernierePlaceSemaine();
  for (int32_t p = 0; p <= derniere; ++p)
    if (!(GetCacheCouleur(p) == autre.GetCacheCouleur(p))) return false;
  return true;
}

void TSelectionPlace::SetCouleur(int32_t place, TypeDomaine domaine, bool valeur, TypeCouleurSelectionPlace couleur) {
  TypeCacheCouleur* c = Cellule(place);
  if (!c) return;
  // Only an exact match with the grid's weeks touches the full flag when setting a colour's own
  // flags; a call on other weeks changes its hatching. FDomaine must therefore be set before cells
  // are coloured.
  const bool pleine = domaine == FDomaine;
  switch (couleur) {
    case TypeCouleurSelectionPlace::csp_Couleur1:
      if (valeur) c->Couleur2Hachure = false;
      if (pleine) {
        if (valeur) c->Couleur2Pleine = false;
        c->Couleur1Pleine = valeur;
      }
      c->Couleur1Hachure = valeur;
      break;
    case TypeCouleurSelectionPlace::csp_Couleur2:
      if (pleine) {
        c->Couleur2Pleine = valeur;
        if (valeur) c->Couleur1Pleine = false;
      }
      c->Couleur2Hachure = valeur;
      if (valeur) c->Couleur1Hachure = false;
      break;
  }
}

// Expects premier to be true for the first item of a filling and false afterwards. The first copy
// also wipes what an earlier filling left; if no item is merged, the old cells stay.
void TSelectionPlace::Fusionner(const TypeCacheCouleurDynArray& cellules, bool premier) {
  const int32_t derniere = FParametresTemps->GetDernierePlaceSemaine();
  // Enlarges the array when the week now has more places than it had when the grid was created. It
  // never shrinks; the lookups ignore the surplus.
  if (derniere >= 0 && FTableauSelectionPlace.size() < static_cast<size_t>(derniere) + 1)
    FTableauSelectionPlace.resize(static_cast<size_t>(derniere) + 1);
  for (int32_t p = 0; p <= derniere && static_cast<size_t>(p) < cellules.size(); ++p) {
    TypeCacheCouleur& c = FTableauSelectionPlace[static_cast<size_t>(p)];
    c = premier ? cellules[static_cast<size_t>(p)] : c + cellules[static_cast<size_t>(p)];
  }
}

TSelectionPlaceMemoire::TSelectionPlaceMemoire(TParametresTemps* temps) : TSelectionPlace(temps) {
  // With every week in the domain, SetCouleur marks a place full only when it is called with all
  // the weeks too.
  FDomaine = DomainePlein;
}

namespace {

// Reads through GetCacheCouleur, so a place without a cell fails the test instead of being read
// out of bounds.
template <class F>
TypeEnsembleInteger PlacesOu(const TSelectionPlace& grille, F test) {
  TypeEnsembleInteger r;
  const int32_t parSemaine = grille.ParametresTemps()->GetPlacesParSemaine();
  for (int32_t p = 0; p < parSemaine; ++p)
    if (test(grille.GetCacheCouleur(p))) r.Add(p);
  return r;
}

}  // namespace

TypeEnsembleInteger TSelectionPlaceMemoire::GetPlaceCouleur1() const {
  return PlacesOu(*this, [](const TypeCacheCouleur& c) { return c.Couleur1Pleine; });
}

TypeEnsembleInteger TSelectionPlaceMemoire::GetPlaceCouleur2() const {
  return PlacesOu(*this, [](const TypeCacheCouleur& c) { return c.Couleur2Pleine; });
}

std::unique_ptr<TSelectionPlace> TVoeuxEtIndispo::Cloner() const {
  // Keeps the class, so that the copy applies the same colour precedence in SetCouleur. The course
  // and resource grids inherit this method: their clone is a plain TVoeuxEtIndispo, without their
  // references.
  return std::make_unique<TVoeuxEtIndispo>(FParametresTemps, FDomaine, FTableauSelectionPlace);
}

void TVoeuxEtIndispo::SetCouleur(int32_t place, TypeDomaine domaine, bool valeur, TypeCouleurSelectionPlace couleur) {
  TypeCacheCouleur* c = Cellule(place);
  if (!c) return;
  const bool pleine = domaine == FDomaine;
  switch (couleur) {
    case TypeCouleurSelectionPlace::csp_Couleur1:
      if (pleine) {
        c->Couleur1Pleine = valeur;
        // Only a full colour 1 removes colour 2. When it is partial, both hatchings can remain on
        // the place, since each may concern different weeks.
        if (valeur) c->Couleur2Hachure = c->Couleur2Pleine = false;
      }
      c->Couleur1Hachure = valeur;
      break;
    case TypeCouleurSelectionPlace::csp_Couleur2:
      if (pleine) {
        // A full colour 2 is refused wherever colour 1 is present, even hatched, and the cell is
        // left untouched. A partial colour 2 is still accepted.
        if (valeur && c->Couleur1Hachure) return;
        c->Couleur2Pleine = valeur;
      }
      c->Couleur2Hachure = valeur;
      break;
  }
}

// --- grids of courses

TVoeuxEtIndispoCours::TVoeuxEtIndispoCours(TParametresTemps* temps, TXiDisponibiliteCours* disponibilites,
                                           TRequetesCours* requetesCours)
    : TVoeuxEtIndispo(temps), FRequetesCours(requetesCours), FXiDisponibiliteCours(disponibilites) {}

void TVoeuxEtIndispoCours::Assign(const TSelectionPlace& autre) {
  const auto* meme = dynamic_cast<const TVoeuxEtIndispoCours*>(&autre);
  // Tested before anything is copied, so a refused assignment leaves this grid unchanged.
  if (!meme) throw EInvalidCast();
  TVoeuxEtIndispo::Assign(autre);
  FRequetesCours = meme->FRequetesCours;
  FXiDisponibiliteCours = meme->FXiDisponibiliteCours;
}

void TVoeuxEtIndispoCours::RemplirVoeuxIndispoCours(std::span<const uint32_t> cours, TypeDomaine) {
  const int32_t derniere = FParametresTemps->GetDernierePlaceSemaine();
  bool premier = true;
  for (uint32_t c : cours) {
    // Each course starts from blank cells; reusing them would carry one course's records into the
    // next and distort the merge.
    TypeCacheCouleurDynArray cellules = CellulesVides();
    for (uint32_t n : FRequetesCours->GetDisponibilitesCours(c)) {
      const TypeDisponibiliteCours* d = FXiDisponibiliteCours->Donnees(n);
      // Clamps the range to the grid, since records may extend beyond it: places -2 to 4 fill
      // cells 0 to 4. Indexing relies on the last place being below the number of places per week,
      // which sizes the cells.
      for (int64_t p = std::max(d->PlaceDebut, 0); p <= d->PlaceFin && p <= derniere; ++p) {
        TypeCacheCouleur& cell = cellules[static_cast<size_t>(p)];
        // Hatched and full are set together because the weeks of the record are not considered. A
        // place lacking the colour in another course ends up hatched after the merge.
        if (d->Genre == TypeGenreDisponibilite::GRDisponibilite)
          cell.Couleur1Hachure = cell.Couleur1Pleine = true;
        else if (d->Genre == TypeGenreDisponibilite::GRVoeu)
          cell.Couleur2Hachure = cell.Couleur2Pleine = true;
      }
    }
    Fusionner(cellules, premier);
    premier = false;
  }
  FDomaine = DomainePlein;
}

// --- grids of resources

TVoeuxEtIndispoRessource::TVoeuxEtIndispoRessource(TParametresTemps* temps, TXiDisponibiliteRessource* disponibilites,
                                                   TRequetesRessources* requetesRessources)
    : TVoeuxEtIndispo(temps), FXiDisponibiliteRessource(disponibilites), FRequetesRessources(requetesRessources) {}

void TVoeuxEtIndispoRessource::Assign(const TSelectionPlace& autre) {
  const auto* meme = dynamic_cast<const TVoeuxEtIndispoRessource*>(&autre);
  // As for courses, the class is checked first so that a failure changes nothing.
  if (!meme) throw EInvalidCast();
  TVoeuxEtIndispo::Assign(autre);
  FXiDisponibiliteRessource = meme->FXiDisponibiliteRessource;
  FRequetesRessources = meme->FRequetesRessources;
}

// A group reads the records of the resources linked to it (never its own):
// at each place, the union of the weeks of those covering it, wishes and
// unavailabilities apart. Each record is read once and spread over its
// places, which gives what asking place by place gives.
void TVoeuxEtIndispoRessource::RemplirVoeuxIndispoRessources(std::span<const TypeRessourceExDomaine> ressources,
                                                             TypeDomaine domaineAffichage) {
  const int32_t derniere = FParametresTemps->GetDernierePlaceSemaine();
  bool premier = true;
  for (const TypeRessourceExDomaine& e : ressources) {
    // Number 0 ends the list: later elements are ignored, but the displayed weeks are still set
    // below.
    if (e.Numero == 0) break;
    TypeCacheCouleurDynArray cellules = CellulesVides();
    switch (e.Genre) {
      case ProfesseurEx:
      case ClasseEx:
      case PartieEx:
      case SalleEx:
        for (uint32_t n : FXiDisponibiliteRessource->GetDisponibilitesDeRessourceSurDomaine(e.Numero, e.Domaine)) {
          const TypeDisponibiliteRessource* d = FXiDisponibiliteRessource->Donnees(n);
          // Full is judged against the weeks asked for this element, not the displayed ones. Asked
          // on weeks 1 to 10, a record on weeks 5 to 20 leaves 1 to 4 uncovered and is only
          // hatched; one on weeks 1 to 20 is full.
          const bool pleine = (e.Domaine - d->DomaineDisponibilite).EstVide();
          for (int64_t p = std::max(d->PlaceDebut, 0); p <= d->PlaceFin && p <= derniere; ++p) {
            TypeCacheCouleur& cell = cellules[static_cast<size_t>(p)];
            if (d->Genre == TypeGenreDisponibilite::GRDisponibilite) {
              cell.Couleur1Hachure = true;
              cell.Couleur1Pleine = pleine;
            } else if (d->Genre == TypeGenreDisponibilite::GRVoeu) {
              cell.Couleur2Hachure = true;
              cell.Couleur2Pleine = pleine;
            }
          }
        }
        break;
      case GroupeEx: {
        const uint32_t groupe[] = {e.Numero};
        // The weeks are gathered per place before any flag is set, because several linked
        // resources can cover the asked weeks together. For weeks 1 to 4, one record on 1 and 2
        // and another on 3 and 4 make the place full, though neither does alone.
        std::vector<TypeDomaine> voeux(cellules.size()), indisponibilites(cellules.size());
        for (uint32_t r : FRequetesRessources->GetRessourcesLiees(groupe)) {
          for (uint32_t n : FXiDisponibiliteRessource->GetDisponibilitesDeRessourceSurDomaine(r, e.Domaine)) {
            const TypeDisponibiliteRessource* d = FXiDisponibiliteRessource->Donnees(n);
            std::vector<TypeDomaine>* cible = d->Genre == TypeGenreDisponibilite::GRVoeu ? &voeux
                                              : d->Genre == TypeGenreDisponibilite::GRDisponibilite
                                                  ? &indisponibilites
                                                  : nullptr;
            if (!cible) continue;
            for (int64_t p = std::max(d->PlaceDebut, 0); p <= d->PlaceFin && p <= derniere; ++p)
              (*cible)[static_cast<size_t>(p)].AjouterDomaine(d->DomaineDisponibilite);
          }
        }
        for (size_t p = 0; p < cellules.size(); ++p) {
          TypeCacheCouleur& cell = cellules[p];
          cell.Couleur1Hachure = !indisponibilites[p].EstVide();
          cell.Couleur1Pleine = (e.Domaine - indisponibilites[p]).EstVide();
          cell.Couleur2Hachure = !voeux[p].EstVide();
          cell.Couleur2Pleine = (e.Domaine - voeux[p]).EstVide();
        }
        break;
      }
      default:  // students, guardians, staff, subjects, partitions, invalid
        // Stops the whole filling, not just this element: what was merged before stays, the
        // elements after it are not read, and the displayed weeks are set here because the return
        // skips the final assignment.
        FDomaine = domaineAffichage;
        return;
    }
    Fusionner(cellules, premier);
    premier = false;
  }
  FDomaine = domaineAffichage;
}

}  // namespace kc
