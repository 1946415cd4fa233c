#pragma once
// Work of a base's reading that needs a business service the base does not
// have yet. A program that makes its services only once its base is read
// (the loopback data server) lets the read keep such work aside for the
// base's root; it runs it, in the order kept, once the services exist.
// Elsewhere nothing is kept and the work goes as it always did.
#include <functional>

#include "core/stream/ExceptionsNet.h"

namespace kc {

class TBaseXiKC;

// From now on (autoriser) work for `base` is kept; without, the kept work
// is forgotten and nothing more is kept.
void AutoriserTravauxDifferes(TBaseXiKC* base, bool autoriser);
// Keeps `travail` when `base` keeps work; false, and nothing kept, else.
bool DiffererTravail(TBaseXiKC* base, std::function<Intf<IResultat>()> travail);
// `travail` kept when the base lacks its service (`avecService` false) and
// keeps work: null then; else run now, its result.
Intf<IResultat> ExecuterOuDifferer(TBaseXiKC* base, bool avecService, std::function<Intf<IResultat>()> travail);
// Runs the kept work of `base` in its order and forgets it (work kept while
// it runs runs too); the errors gathered, null without any.
Intf<IResultat> ExecuterTravauxDifferes(TBaseXiKC* base);

}  // namespace kc
