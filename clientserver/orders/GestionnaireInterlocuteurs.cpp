/*
 * Maps kinds to counted interlocutor references, and lets free functions reach them through the
 * manager registered in the extension dictionary. One interlocutor may sit under several kinds.
 * Lookups report absence as null, while registering a kind twice raises.
 */
#include "clientserver/orders/GestionnaireInterlocuteurs.h"

#include "clientserver/orders/Interlocuteurs.h"
#include "clientserver/orders/ProxiesServices.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"

namespace kc {

void TGestionnaireInterlocuteurs::AjouterInterlocuteur(const std::vector<uint32_t>& genres,
                                                       const Intf<IInterlocuteur>& interlocuteur) {
  // With kinds {2, 4, 8} and 4 already taken, 2 is added, 4 raises and 8 is never reached.
  for (uint32_t genre : genres) {
    if (FInterlocuteurs.count(genre)) throw Exception(Format("Doublon de genre d'interlocuteur %d", {genre}));
    FInterlocuteurs.emplace(genre, interlocuteur);
  }
}

bool TGestionnaireInterlocuteurs::TryGetInterlocuteur(uint32_t genre, Intf<IInterlocuteur>& interlocuteur) {
  auto it = FInterlocuteurs.find(genre);
  interlocuteur = it == FInterlocuteurs.end() ? nullptr : it->second;
  // A kind registered with a null reference reads as absent, yet still blocks a second
  // registration.
  return interlocuteur != nullptr;
}

void TGestionnaireInterlocuteurs::ViderInterlocuteurs() {
  // The map is taken first: emptying a list may release the last reference
  // of an interlocutor.
  std::map<uint32_t, Intf<IInterlocuteur>> interlocuteurs;
  interlocuteurs.swap(FInterlocuteurs);
  // An interlocutor registered under several kinds is visited once for each of them.
  for (auto& [genre, interlocuteur] : interlocuteurs) {
    if (!interlocuteur) continue;
    // The existing main list only: a server interlocutor is not asked to
    // fetch its proxies now.
    auto* objet = dynamic_cast<TInterlocuteur*>(interlocuteur.get());
    TListeProxiesServicesInvocables* liste = objet ? objet->ListeProxiesExistante() : interlocuteur->GetListeProxies();
    if (liste) liste->Vider();
    if (TGestionnaireInvocateursMultiplesCS* g = interlocuteur->GetGestionnaireInvocateursCS()) g->ViderListeProxies();
  }
}

Intf<IInterlocuteur> InterlocuteurEnregistre(uint32_t genre) {
  Intf<IGestionnaireInterlocuteurs> gestionnaire;
  if (!TSingletonDictionnaireExtensions::TryGet(gestionnaire) || !gestionnaire) return nullptr;
  Intf<IInterlocuteur> interlocuteur;
  gestionnaire->TryGetInterlocuteur(genre, interlocuteur);
  return interlocuteur;
}

TListeProxiesServicesInvocables* GetProxiesInterlocuteur(uint32_t genre) {
  Intf<IInterlocuteur> interlocuteur = InterlocuteurEnregistre(genre);
  // The list belongs to the interlocutor, and the local reference ends here: the pointer is valid
  // only while the manager or another holder keeps that interlocutor and its list.
  return interlocuteur ? interlocuteur->GetListeProxies() : nullptr;
}

}  // namespace kc
