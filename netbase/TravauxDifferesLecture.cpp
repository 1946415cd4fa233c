/*
 * Keeps one queue of closures per base pointer, in a map guarded by a single mutex. The presence
 * of an entry, even an empty one, is what makes a base defer. Work enters through
 * ExecuterOuDifferer and leaves, oldest first, through ExecuterTravauxDifferes.
 */
#include "netbase/TravauxDifferesLecture.h"

#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace kc {

namespace {

std::mutex gVerrou;
std::map<TBaseXiKC*, std::deque<std::function<Intf<IResultat>()>>> gTravaux;

}  // namespace

void AutoriserTravauxDifferes(TBaseXiKC* base, bool autoriser) {
  std::lock_guard<std::mutex> verrou(gVerrou);
  if (autoriser)
    gTravaux[base];
  else
    gTravaux.erase(base);
}

bool DiffererTravail(TBaseXiKC* base, std::function<Intf<IResultat>()> travail) {
  std::lock_guard<std::mutex> verrou(gVerrou);
  auto it = gTravaux.find(base);
  if (it == gTravaux.end() || !travail) return false;
  it->second.push_back(std::move(travail));
  return true;
}

Intf<IResultat> ExecuterOuDifferer(TBaseXiKC* base, bool avecService, std::function<Intf<IResultat>()> travail) {
  if (!avecService && DiffererTravail(base, travail)) return nullptr;
  return travail ? travail() : nullptr;
}

Intf<IResultat> ExecuterTravauxDifferes(TBaseXiKC* base) {
  Intf<IResultat> erreurs;
  for (;;) {
    std::function<Intf<IResultat>()> travail;
    {
      // The lock covers only the removal. std::mutex is not recursive, so an item that defers more
      // work would deadlock if it ran under it.
      std::lock_guard<std::mutex> verrou(gVerrou);
      auto it = gTravaux.find(base);
      // Draining leaves the empty entry, so the base goes on deferring.
      if (it == gTravaux.end() || it->second.empty()) break;
      travail = std::move(it->second.front());
      it->second.pop_front();
    }
    Intf<IResultat> e;
    try {
      e = travail();
    } catch (const std::exception& ex) {
      e = NouvelleErreur(ex.what());
    }
    AjouterErreurSous(erreurs, "Travaux différés de la lecture", e.get());
  }
  return erreurs;
}

}  // namespace kc
