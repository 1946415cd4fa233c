/*
 * Broadcasts a call made on one interface to a list of listeners. The hub generates that interface
 * from a service description and hands each call to the invoker's Diffuser, which replays it on
 * every listener through the same hub. The factory and the manager at the end create invokers, the
 * manager keeping one per GUID.
 */
#include "core/rpc/InvocateurMultiple.h"

namespace kc {

int32_t TConcentrateurInvocateurMultiple::Invoquer(int32_t indice, TCadreAppel& cadre) {
  // Indices 0 to 2 are the IInterface methods: they act on the hub itself, since broadcasting them
  // would alter the listeners' reference counts.
  if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
  return FInvocateur->Diffuser(indice, cadre);
}

TObjInvocateurMultipleInterface::TObjInvocateurMultipleInterface(Intf<IInfoServiceInvocable> info)
    : TImplemente(true), FConcentrateur(Nouveau<TConcentrateurInvocateurMultiple>(this)), FInfo(std::move(info)) {
  FConcentrateur->SetConteneur(AsIInterface(), false);
  FConcentrateur->Initialiser(FInfo);
}

TObjInvocateurMultipleInterface::~TObjInvocateurMultipleInterface() = default;

void TObjInvocateurMultipleInterface::GetMultiple(Intf<IInterface>& multiple) {
  FConcentrateur->GetInterfaceGeneree(multiple);
}

void TObjInvocateurMultipleInterface::Ajouter(const Intf<IInterface>& ecouteur) {
  if (ecouteur && std::find(FEcouteurs.begin(), FEcouteurs.end(), ecouteur) == FEcouteurs.end())
    FEcouteurs.push_back(ecouteur);
}

void TObjInvocateurMultipleInterface::Retirer(const Intf<IInterface>& ecouteur) {
  auto it = std::find(FEcouteurs.begin(), FEcouteurs.end(), ecouteur);
  if (it != FEcouteurs.end()) FEcouteurs.erase(it);
}

int32_t TObjInvocateurMultipleInterface::Diffuser(int32_t indice, TCadreAppel& cadre) {
  // Keeps the invoker alive if a listener drops the last outside reference to it during the
  // broadcast.
  Intf<IInterface> garde(AsIInterface());
  TInfoMethodeServiceInvocable* methode = FInfo->GetInfoMethodeDIndice(indice);
  // Worked out before the suspension test, because the caller gets the frame size even when
  // nothing is sent; an index without a description answers 4.
  int32_t taille = methode ? methode->FTaillePile : 4;
  if (FSuspension != 0) return taille;
  std::vector<Intf<IInterface>> copie = FEcouteurs;
  for (const Intf<IInterface>& ecouteur : copie) FConcentrateur->TransmettreAppel(ecouteur.get(), indice, cadre);
  return taille;
}

Intf<IInterface> TInvocateurMultiple::CreerPourInterface(const Intf<IInfoServiceInvocable>& info) {
  return Intf<IInterface>(Nouveau<TObjInvocateurMultipleInterface>(info)->AsIInterface());
}

Intf<IInterface> TInvocateurMultiple::CreerPourType(const TInfoTypeService& type) {
  if (type.Genre != TypeGenre::Interface || !type.Interface) return nullptr;
  return CreerPourInterface(NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocableAuto>(type));
}

// A null GUID is never stored by ParGuid, so each such request creates a new invoker. For a known
// GUID the existing invoker is returned and info is not used further.
Intf<IInterface> TGestionnaireInvocateursMultiples::GetInvocateurDeService(const Intf<IInfoServiceInvocable>& info) {
  TGUID guid;
  info->GetGuid(guid);
  return ParGuid(guid, [&] { return TInvocateurMultiple::CreerPourInterface(info); });
}

}  // namespace kc
