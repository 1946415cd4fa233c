#pragma once
// Week sets written out in the tests.

#include <initializer_list>

#include "model/Domaine.h"

namespace kc::essai_domaines {

// The weeks listed.
inline TypeDomaine Semaines(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int s : semaines) d.AjouterSemaine(s);
  return d;
}
// Weeks debut..fin.
inline TypeDomaine Intervalle(int debut, int fin) {
  TypeDomaine d;
  d.AjouterIntervalle(debut, fin);
  return d;
}

}  // namespace kc::essai_domaines
