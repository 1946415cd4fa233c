#pragma once
// The placement engine's side of the time-grid conversion of a base being
// read (netbase/GestionConversionGrilleHoraire.h): the weeks where a course
// put back at its place overlaps another course (a superposition evaluation
// at that single place), the base's tracking of the last course operation,
// and the course batch (its process-wide counter, the base's event).
// InitialiserUnitesPlacement registers it.

namespace kc {

class IPlacementConversionGrille;

// The engine's one instance, living as long as the process.
IPlacementConversionGrille* PlacementConversionGrilleMoteur();

}  // namespace kc
