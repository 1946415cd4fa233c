/*
 * Supplies what serialisable classes inherit: empty field methods, which a subclass can call first
 * without adding anything, and the declaration step that attaches two separate instantiator
 * objects to a class entry.
 */
#include "core/stream/ObjetSerialisable.h"

namespace kc {

void TObjetSerialisable::Serialiser(IFormatter*, TypeClasseFormatSerialisation) {}

void TObjetSerialisable::Deserialiser(IFormatter*, TypeClasseFormatSerialisation) {}

Intf<IMetaInfoClasse> TObjetSerialisable::GetMetaInfoClasse() { return ::kc::GarantirMetaInfoClasse(ClassType()); }

void TObjetSerialisable::DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
  Intf<IMetaInfoClasse> garde(entree);
  Intf<IAvecConteneur> a(Nouveau<TInstanciateurObjetSerialisable>(entree->GetClasse()));
  entree->AjouterExtension(IInstanciateur::IID, a.get());
  Intf<IAvecConteneur> b(Nouveau<TInstanciateurObjetSerialisable>(entree->GetClasse()));
  entree->AjouterExtension(IInstanciateurObjetSerialisable::IID, b.get());
}

int32_t TObjetSerialisable::EcrireMarqueur(IFormatter* formateur) { return formateur->EcrireBoolean(false); }

int32_t TObjetSerialisable::LireMarqueur(IFormatter* formateur) {
  // The value read is dropped, so a true marker passes like false; only the call's result reaches
  // the caller.
  bool ignore = false;
  return formateur->LireBoolean(ignore);
}

}  // namespace kc
