#pragma once
// Registration helpers of the modes: a component under its interface's GUID
// (nothing for a null one), its lookup, and the removal of several GUIDs in
// order.

#include <initializer_list>

#include "core/object/DictionnaireExtensions.h"

namespace kc::modes {

template <class I>
void Recenser(const Intf<I>& composant) {
  if (composant) TSingletonDictionnaireExtensions::AjouterExtension(I::IID, Intf<IInterface>(composant.get()));
}

// The registered component, null when none.
template <class I>
Intf<I> Extension() {
  return TSingletonDictionnaireExtensions::TryGet<I>();
}

inline void Retirer(std::initializer_list<TGUID> guids) {
  for (const TGUID& g : guids) TSingletonDictionnaireExtensions::SupprimerExtension(g);
}

}  // namespace kc::modes
