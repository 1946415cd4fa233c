/*
 * Gives a described interface a live implementation at run time. Initialiser has the generated
 * code build a proxy bound to the hub, and the helpers in generation pack the proxy's
 * QueryInterface, _AddRef and _Release into frames for Invoquer. TransmettreAppel goes the other
 * way and replays a frame on a target object through the generated dispatcher. For these three
 * methods slot 0 of the frame points to the result and the arguments follow from slot 1.
 * Initialiser must succeed before the proxy or TransmettreAppel can be used.
 */
#include "core/rpc/ConcentrateurInterface.h"

#include <string>

#include "core/base/Exception.h"
#include "core/text/Format.h"

namespace kc {

// Both checks come before the first assignment, so a refused description leaves the hub as it was.
// A null info is refused too, with an empty name in the message.
void TConcentrateurDInterface::Initialiser(const Intf<IInfoServiceInvocable>& info) {
  const TInfoInterfaceType* type = info ? info->GetInfoInterfaceType() : nullptr;
  if (!type || !type->CreerProxy || !type->DetruireProxy || !type->Dispatcher) {
    std::string nom;
    if (info) info->GetNom(nom);
    throw Exception(Format("L'interface %s n'a pas de proxy généré", {nom}));
  }
  // Callers may hold the generated interface: it is never replaced.
  if (FInterfaceGeneree) throw Exception("Concentrateur d'interface déjà initialisé");
  FInfo = info;
  FType = type;
  FInterfaceGeneree = type->CreerProxy(this);
}

TConcentrateurDInterface::~TConcentrateurDInterface() {
  // The hub owns the proxy. FType is set before FInterfaceGeneree, so it is valid whenever there
  // is a proxy to destroy.
  if (FInterfaceGeneree) FType->DetruireProxy(FInterfaceGeneree);
}

void TConcentrateurDInterface::GetInterfaceGeneree(Intf<IInterface>& intf) { intf = Intf<IInterface>(FInterfaceGeneree); }

bool TConcentrateurDInterface::ChercherInterface(const TGUID& iid, void** obj) {
  if (TObjetInterfacable::ChercherInterface(iid, obj)) return true;
  if (FInfo && FInterfaceGeneree) {
    TGUID guid;
    FInfo->GetGuid(guid);
    if (guid == iid) {
      *obj = FInterfaceGeneree;
      // The reference is counted on the hub, where the proxy's _Release also arrives as index 2.
      _AddRef();
      return true;
    }
  }
  return false;
}

int32_t TConcentrateurDInterface::Invoquer(int32_t indice, TCadreAppel& cadre) {
  switch (indice) {
    case 0:
      cadre.A<HRESULT>(0) = QueryInterface(cadre.A<const TGUID>(1), static_cast<void**>(cadre.Valeur(2)));
      return 12;
    case 1:
      cadre.A<int32_t>(0) = _AddRef();
      return 4;
    case 2: {
      // The hub may be gone once released: keep nothing of it afterwards.
      int32_t* resultat = &cadre.A<int32_t>(0);
      *resultat = _Release();
      return 4;
    }
    default:
      return 4;
  }
}

int32_t TConcentrateurDInterface::TransmettreAppel(IInterface* cible, int32_t indice, TCadreAppel& cadre) {
  TInfoMethodeServiceInvocable* methode = FInfo ? FInfo->GetInfoMethodeDIndice(indice) : nullptr;
  if (!methode || !FType) generation::MethodeInconnue("", indice);
  // Read before the dispatch, so that nothing of the hub or its description is needed once the
  // replayed method has run.
  int32_t taille = methode->FTaillePile;
  IInterface* appelee = cadre.Interface();
  // The frame names the target only during the replay; both exits put the previous interface back.
  cadre.SetInterface(cible);
  try {
    FType->Dispatcher(cible, indice, cadre);
  } catch (...) {
    cadre.SetInterface(appelee);
    throw;
  }
  cadre.SetInterface(appelee);
  return taille;
}

namespace generation {

HRESULT ProxyQueryInterface(TConcentrateurDInterface* hub, IInterface* proxy, const TGUID& iid, void** obj) {
  HRESULT resultat = E_NOINTERFACE;
  void* valeurs[3] = {&resultat, const_cast<TGUID*>(&iid), obj};
  TCadreAppel cadre(proxy, valeurs);
  hub->Invoquer(0, cadre);
  return resultat;
}

namespace {
// _AddRef (1) or _Release (2) through the hub.
int32_t AppelerCompteur(TConcentrateurDInterface* hub, IInterface* proxy, int32_t indice) {
  // The count lands in a local, so it can still be returned after index 2 has destroyed the hub.
  int32_t resultat = 0;
  void* valeurs[1] = {&resultat};
  TCadreAppel cadre(proxy, valeurs);
  hub->Invoquer(indice, cadre);
  return resultat;
}
}  // namespace

int32_t ProxyAddRef(TConcentrateurDInterface* hub, IInterface* proxy) { return AppelerCompteur(hub, proxy, 1); }

int32_t ProxyRelease(TConcentrateurDInterface* hub, IInterface* proxy) { return AppelerCompteur(hub, proxy, 2); }

bool DispatcherIInterface(IInterface* cible, int32_t indice, TCadreAppel& cadre) {
  switch (indice) {
    case 0:
      cadre.A<HRESULT>(0) = cible->QueryInterface(cadre.A<const TGUID>(1), static_cast<void**>(cadre.Valeur(2)));
      return true;
    case 1:
      cadre.A<int32_t>(0) = cible->_AddRef();
      return true;
    case 2:
      cadre.A<int32_t>(0) = cible->_Release();
      return true;
    default:
      return false;
  }
}

void MethodeInconnue(const char* interface, int32_t indice) {
  throw Exception(Format("Méthode d'indice %d inconnue de l'interface %s", {indice, std::string(interface)}));
}

}  // namespace generation

}  // namespace kc
