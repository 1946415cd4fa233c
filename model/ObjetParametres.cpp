/*
 * Gives object references the operations of a typed value and holds one in a named parameter. The
 * parameter hands freeing, writing and reading to the value methods, and its ownership flag
 * decides whether a replaced object is freed. An object read from a stream gets one owner: the
 * flag's parameter or FLu.
 */
#include "model/ObjetParametres.h"

namespace kc {

void TMethodesObject::Vider(TObjet*& valeur, bool liberer) {
  if (liberer && valeur) valeur->Free();
  valeur = nullptr;
}

int32_t TMethodesObject::Comparer(const TObjet* a, const TObjet* b, int32_t mode, IInterface*) {
  // Compared as integers, since C++ leaves the order of unrelated pointers unspecified.
  auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  int32_t c = x < y ? -1 : (x > y ? 1 : 0);
  return mode == 1 ? -c : c;
}

void TMethodesObject::Serialiser(TObjet* valeur, IFormatter* f, TypeClasseFormatSerialisation format) {
  f->EcrireInstance(valeur, format);
}

TPossede<TObjet> TMethodesObject::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  return f->LireInstance(format);
}

Intf<IMetaInfo> TMethodesObject::DeclarerMetaInfo() {
  Intf<IMetaInfoClasse> m = TSingletonMetaInfo::GetMetaInfoClasse(&TObjet::ClasseInfo());
  return Intf<IMetaInfo>(static_cast<IMetaInfo*>(m.get()));
}

TParametreObject::~TParametreObject() { TMethodesObject::Vider(FValeur, FLibererValeur); }

void TParametreObject::SetValeur(TObjet* const& objet) {
  if (objet == FValeur) return;  // releasing it would free what is kept
  // The argument is a reference, so the pointer is copied before the old object, which might
  // contain it, is freed.
  TObjet* nouveau = objet;
  TMethodesObject::Vider(FValeur, FLibererValeur);
  FValeur = nouveau;
}

void TParametreObject::CopierDepuis(ICustomParametre* parametre) {
  Intf<IParametreObject> source;
  if (!Supports(parametre, source)) throw EIntfCastError();
  // Copying a parameter onto itself would otherwise clear its flag, and nobody would free its
  // object.
  if (static_cast<ICustomParametre*>(source.get()) == static_cast<ICustomParametre*>(static_cast<IParametreObject*>(this)))
    return;
  // An owning source holding an object leaves this flag false; an owning but empty source leaves
  // it true.
  bool sourcePossede = source->GetLibererValeur();
  TObjet* objet = source->GetValeur();
  FNom = source->GetNom();
  // The previous value is released under the previous flag.
  SetValeur(objet);
  // Sharing an object never makes a second owner.
  FLibererValeur = sourcePossede && !objet;
}

void TParametreObject::SerialiserValeur(IFormatter* f, TypeClasseFormatSerialisation format) {
  TMethodesObject::Serialiser(FValeur, f, format);
}

void TParametreObject::DeserialiserValeur(IFormatter* f, TypeClasseFormatSerialisation format) {
  TPossede<TObjet> lu = TMethodesObject::Deserialiser(f, format);
  // The previous reference is replaced without being released.
  FValeur = lu.get();
  // After release() the flag alone governs freeing; otherwise FLu takes the object and frees the
  // one read before it.
  if (FLibererValeur)
    (void)lu.release();
  else
    FLu = std::move(lu);
}

void DeclarerObjetParametres() {
  TSingletonMetaInfo::GetMetaInfo(IParametreObject::IID, "IParametreObject");
  TObjetSerialisable::GarantirMetaInfoClasse<TParametreObject>();
  TObjetSerialisable::GarantirMetaInfoClasse<TArrayOfObject>();
}

}  // namespace kc
