/*
 * Maps interface GUIDs to counted references, as a plain class and as one process-wide instance
 * held in gDictionnaire. Registrations and removals reach that instance only on the main thread,
 * which creates it on first use; lookups take a separate path that also admits threads reading
 * shared data. An observer, when set, hears of additions once they have succeeded and of removals
 * before they are attempted.
 */
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObservateurExtensions.h"

#include <memory>

#include "core/object/ClasseFinalisable.h"
#include "core/text/Format.h"
#include "platform/PartageLectures.h"
#include "platform/ThreadPrincipal.h"

namespace kc {

namespace {
TObservateurExtensions& Observateur() {
  static TObservateurExtensions observateur;
  return observateur;
}
}  // namespace

void DefinirObservateurExtensions(TObservateurExtensions observateur) { Observateur() = std::move(observateur); }

void TDictionnaireExtensions::AjouterExtension(const TGUID& guid, const Intf<IInterface>& extension) {
  // try_emplace leaves an existing entry as it was, so a duplicate raises without changing the
  // map.
  if (!FExtensions.try_emplace(guid, extension).second)
    throw Exception(Format("Extension déjà recensée %s", {guid.ToString()}));
}

void TDictionnaireExtensions::AjouterExtensions(std::initializer_list<TGUID> guids, const Intf<IInterface>& extension) {
  // Stops at the first GUID already taken; those earlier in the list stay registered.
  for (const TGUID& g : guids) AjouterExtension(g, extension);
}

void TDictionnaireExtensions::SupprimerExtension(const TGUID& guid) {
  auto it = FExtensions.find(guid);
  if (it == FExtensions.end()) return;
  // Keep the reference alive until every alias is gone: the last removal may
  // destroy the component.
  Intf<IInterface> valeur = it->second;
  // Keys are copied first because erasing inside the range loop would invalidate its iterator.
  // With A and B holding one reference and C another, removing A erases A and B and keeps C.
  std::vector<TGUID> cles;
  for (const auto& [cle, v] : FExtensions)
    if (v == valeur) cles.push_back(cle);
  for (const TGUID& c : cles) FExtensions.erase(c);
}

bool TDictionnaireExtensions::TryGetNonType(const TGUID& guid, Intf<IInterface>& extension) const {
  extension = nullptr;
  auto it = FExtensions.find(guid);
  if (it == FExtensions.end() || !it->second) return false;
  // The slot receives the pointer for the interface guid itself, although it is typed IInterface;
  // the casts in TryGet and Get rely on this. S_OK with a null pointer still counts as failure.
  return it->second->QueryInterface(guid, extension.put()) == S_OK && extension;
}

void TDictionnaireExtensions::GetNonType(const TGUID& guid, Intf<IInterface>& extension) const {
  if (!TryGetNonType(guid, extension)) throw Exception(Format("Extension non recensée %s", {guid.ToString()}));
}

namespace {

constinit TEtatSingleton<TDictionnaireExtensions> gDictionnaire(&TSingletonDictionnaireExtensions::Finaliser);

TDictionnaireExtensions& DictionnaireOuErreur() {
  TDictionnaireExtensions* d = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  if (!d) throw Exception("Le dictionnaire des extensions n'est accessible que depuis le thread principal");
  return *d;
}

}  // namespace

TDictionnaireExtensions* TSingletonDictionnaireExtensions::GetDictionnaireExtensions() {
  // The thread check stands in for a lock, since TEtatSingleton needs its callers serialised.
  if (!platform::EstThreadPrincipal()) return nullptr;
  return &gDictionnaire.Obtenir();
}

void TSingletonDictionnaireExtensions::Finaliser() {
  if (!platform::EstThreadPrincipal()) return;
  // Taken out first: destructors of released components may look the registry up.
  gDictionnaire.Liberer();
}

void TSingletonDictionnaireExtensions::AjouterExtension(const TGUID& guid, const Intf<IInterface>& extension) {
  DictionnaireOuErreur().AjouterExtension(guid, extension);
  if (Observateur()) Observateur()(true, guid);
}

void TSingletonDictionnaireExtensions::AjouterExtensions(std::initializer_list<TGUID> guids,
                                                         const Intf<IInterface>& extension) {
  // Goes through this class's AjouterExtension, not the dictionary's, so that the observer hears
  // of each GUID added.
  for (const TGUID& g : guids) AjouterExtension(g, extension);
}

void TSingletonDictionnaireExtensions::SupprimerExtension(const TGUID& guid) {
  if (Observateur()) Observateur()(false, guid);
  if (TDictionnaireExtensions* d = GetDictionnaireExtensions()) d->SupprimerExtension(guid);
}

namespace {

// For lookups: the main thread's dictionary, also seen by a thread that
// shares the main thread's data for reading (the main thread runs nothing
// meanwhile, platform/PartageLectures.h); never made from there.
const TDictionnaireExtensions* DictionnairePourLecture() {
  // Existant, unlike Obtenir, creates nothing: a reading thread gets null when the main thread has
  // not made the dictionary yet.
  if (platform::TPartageLectures::EnLecture()) return gDictionnaire.Existant();
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
}

}  // namespace

bool TSingletonDictionnaireExtensions::TryGetNonType(const TGUID& guid, Intf<IInterface>& extension) {
  extension = nullptr;
  const TDictionnaireExtensions* d = DictionnairePourLecture();
  return d && d->TryGetNonType(guid, extension);
}

void TSingletonDictionnaireExtensions::GetNonType(const TGUID& guid, Intf<IInterface>& extension) {
  extension = nullptr;
  const TDictionnaireExtensions* d = DictionnairePourLecture();
  if (!d) throw Exception(Format("Extension non recensée %s", {guid.ToString()}));
  d->GetNonType(guid, extension);
}

}  // namespace kc
