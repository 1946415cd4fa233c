#pragma once
// The initialisation parts of the program's units, run by `main` before the
// program routine, in unit order: they fill the meta-information registry
// (interfaces by GUID and name, serialisable classes by name) so that what
// is read from a stream or received from the data server can be recreated,
// and set a few process-wide defaults.
//
// Each unit keeps a run counter: its initialisation acts on the first run
// only and its finalisation on the last, so that a unit reached from several
// places initialises once and finalises once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kc {

// A unit: its name, its initialisation part and its finalisation part (may
// be null).
struct TUniteProgramme {
  const char* Nom;
  void (*Initialiser)();
  void (*Finaliser)();
};

class TUnitesProgramme {
 public:
  explicit TUnitesProgramme(std::vector<TUniteProgramme> unites);

  // One run of every unit, in order: a unit's initialisation acts on its
  // first run (an exception stops the walk and leaves that unit's count
  // unchanged).
  void Initialiser();
  // One run back, last unit first: a unit's finalisation acts on its last run.
  void Finaliser();
  // The unit's run count (0 for an unknown name).
  int32_t Executions(std::string_view nom) const;
  const std::vector<TUniteProgramme>& Unites() const { return FUnites; }

 private:
  std::vector<TUniteProgramme> FUnites;
  std::vector<int32_t> FExecutions;
};

// The units of ServiceWeb, in their order.
TUnitesProgramme& UnitesServiceWeb();
void InitialiserUnitesServiceWeb();
void FinaliserUnitesServiceWeb();

}  // namespace kc
