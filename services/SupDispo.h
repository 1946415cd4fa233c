#pragma once
// A course's availabilities (wishes or unavailabilities) held as one bit per
// place of the week: read from a course, written back onto another course
// through the course service, on the weeks the caller gives. The weeks of
// the availabilities read are not kept. Used by the duplication of courses.

#include <cstdint>
#include <vector>

#include "model/DemandesReservation.h"
#include "model/Domaine.h"

namespace kc {

class TBaseXiKC;
struct IServiceCours;

// The bit set: 32-bit words, bit p of the set for place p of the week.
class TypeOccupation {
 public:
  TypeOccupation() = default;
  // (places / 32 + 1) words, all 0.
  explicit TypeOccupation(int32_t placesParSemaine);

  void Vider();
  // Places outside the set are ignored.
  void Ajouter(int32_t place);
  void AjouterIntervalle(int32_t debut, int32_t fin);
  bool Contient(int32_t place) const;
  // The places the set can hold (32 per word).
  int32_t NombrePlaces() const { return static_cast<int32_t>(FMots.size() * 32); }
  const std::vector<uint32_t>& Mots() const { return FMots; }

 private:
  std::vector<uint32_t> FMots;
};

// A set sized for the places of a week of the base's grid.
TypeOccupation AllouerOccupationSemaine(TBaseXiKC& ABaseXi);

// Clears the set, then sets the places of every availability of that genre
// of the course (with ASurSemaines, of those whose weeks meet them).
void LireDisponibilitesCours(TBaseXiKC& ABaseXi, uint32_t ANumeroCours, TypeGenreDisponibilite AGenre,
                             TypeOccupation& AOccupation, const TypeDomaine* ASurSemaines = nullptr);

// Writes the set as the availabilities of that genre of the course on the
// weeks: first those of the genre go (all of them when the weeks are all
// weeks, else those on the weeks), then each run of set places within one
// day is added. While the base's time grid is being converted, the set is
// read in the old grid and each run converted to the new one (a run that
// does not convert is dropped). The refusals of the service are ignored.
void EcrireDisponibilitesCours(TBaseXiKC& ABaseXi, IServiceCours& AService, uint32_t ANumeroCours,
                               TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine,
                               const TypeOccupation& AOccupation);

}  // namespace kc
