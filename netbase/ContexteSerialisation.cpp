/*
 * Resolves the names met while reading serialised data to objects or interfaces, from two separate
 * maps. The base-aware variant asks the base's items first and falls back on the object map.
 */
#include "netbase/ContexteSerialisation.h"

#include "core/text/Format.h"
#include "netbase/NetBase.h"

namespace kc {

namespace {
[[noreturn]] void Introuvable(const std::string& cle) {
  throw EListError(Format("Élément introuvable dans le contexte de sérialisation : %s", {cle}));
}
}  // namespace

TObjet* TContexteSerialisation::GetObjet(const std::string& cle) {
  auto it = FObjets.find(cle);
  if (it == FObjets.end()) Introuvable(cle);
  return it->second;
}

// Null removes the key, so a later lookup raises EListError instead of returning null.
void TContexteSerialisation::SetObjet(const std::string& cle, TObjet* objet) {
  if (objet)
    FObjets[cle] = objet;
  else
    FObjets.erase(cle);
}

Intf<IInterface> TContexteSerialisation::GetInterface(const std::string& cle) {
  auto it = FInterfaces.find(cle);
  if (it == FInterfaces.end()) Introuvable(cle);
  return it->second;
}

void TContexteSerialisation::SetInterface(const std::string& cle, const Intf<IInterface>& interface) {
  if (interface)
    FInterfaces[cle] = interface;
  else
    FInterfaces.erase(cle);
}

TContexteSerialisationNetBase::TContexteSerialisationNetBase(TNetBase* base) : FBase(base) {
  SetObjet(kCleContexteNetBase, base);
  if (base) SetObjet(kCleContexteBaseXi, base->BaseXi());
}

// An item of the base hides an object registered under the same name.
TObjet* TContexteSerialisationNetBase::GetObjet(const std::string& cle) {
  if (FBase)
    if (TCustomNetDonnee* d = FBase->GetNetDonneeParNom(cle)) return d;
  return TContexteSerialisation::GetObjet(cle);
}

// Entries set under other keys remain; item names are now looked up in the map alone, and raise
// unless registered there.
void TContexteSerialisationNetBase::OublierBase() {
  FBase = nullptr;
  SetObjet(kCleContexteNetBase, nullptr);
  SetObjet(kCleContexteBaseXi, nullptr);
}

}  // namespace kc
