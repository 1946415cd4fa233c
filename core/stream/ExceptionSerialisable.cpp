/*
 * Writes exceptions to a formatter and reads them back field by field, so that an error can cross
 * a stream and be raised again with its own class. The instantiator registered on the class entry
 * creates the empty object, Deserialiser fills it, and LeverExceptionLue raises it.
 */
#include "core/stream/ExceptionSerialisable.h"

namespace kc {

HRESULT EExceptionSerialisable::QueryInterface(const TGUID& iid, void** obj) {
  *obj = nullptr;
  return ChercherInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

bool EExceptionSerialisable::ChercherInterface(const TGUID& iid, void** obj) {
  // IInterface is reachable through both bases, so the cast has to name one; IFSTout is the one
  // AsIInterface uses too.
  if (iid == IInterface::IID || iid == IFSTout::IID)
    *obj = static_cast<IFSTout*>(this);
  else if (iid == IAvecMetaInfoClasse::IID)
    *obj = static_cast<IAvecMetaInfoClasse*>(this);
  else
    return false;
  return true;
}

void EExceptionSerialisable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->EcrireString(FMessage);
}

void EExceptionSerialisable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->LireString(FMessage);
}

void EExceptionSerialisable::DeclarerInstanciateur(IMetaInfoClasse* entree) {
  Intf<IMetaInfoClasse> garde(entree);
  Intf<IAvecConteneur> i(Nouveau<TInstanciateurExceptionSerialisable>(entree->GetClasse()));
  entree->AjouterExtension(IInstanciateur::IID, i.get());
}

void EExceptionSerialisableAvecTitre::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The inherited message goes first; Deserialiser must keep the same order.
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireString(FTitre);
}

void EExceptionSerialisableAvecTitre::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formateur, format);
  formateur->LireString(FTitre);
}

TObjet* TInstanciateurExceptionSerialisable::Instancier() {
  return FClasse && FClasse->Fabrique ? FClasse->Fabrique(false) : nullptr;
}

void LeverExceptionLue(const TPossede<TObjet>& objet) {
  // A null object also ends here quietly, since dynamic_cast of null gives null.
  if (auto* e = dynamic_cast<Exception*>(objet.get())) e->Lever();
}

}  // namespace kc
