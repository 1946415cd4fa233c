#pragma once
// An interlocutor of the tests that hands each request, as bytes, to its
// paired interlocutor in the same process, which runs it on its own lists.

#include <map>
#include <string>
#include <vector>

#include "clientserver/orders/Interlocuteur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"

namespace kc::essai_proxies {

// One side's view of the other side. Requests go, as bytes, to the paired
// interlocutor, which runs them on its lists as an interlocutor runs a call
// that arrived from its peer: the notification list, its main list, or a
// published list. The pair is not counted (the test holds both).
class TInterlocuteurEssai : public TImplemente<TObjetInterfacable, IInterlocuteur> {
 public:
  TInterlocuteurEssai(uint32_t genre, TListeProxiesServicesInvocables* principale,
                      TGestionnaireInvocateursMultiplesCS* notifications)
      : TImplemente(true), FGenre(genre), FPrincipale(principale), FNotifications(notifications) {}

  static void Apparier(TInterlocuteurEssai& a, TInterlocuteurEssai& b) {
    a.FPair = &b;
    b.FPair = &a;
  }

  Intf<IInterface> GetContexteSerialisation() override { return FContexte; }
  void SetContexteSerialisation(const Intf<IInterface>& contexte) override { FContexte = contexte; }
  TListeProxiesServicesInvocables* GetListeProxies() override { return FPrincipale; }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursCS() override { return FNotifications; }
  uint32_t GetGenre() override { return FGenre; }
  void AjouterListeProxies(TListeProxiesServicesInvocables* liste) override {
    if (!liste) return;
    if (!FPubliees.emplace(liste->IdentifiantReseau(), liste).second) throw Exception("Liste déjà publiée");
  }
  void RetirerListeProxies(TListeProxiesServicesInvocables* liste) override {
    if (liste) FPubliees.erase(liste->IdentifiantReseau());
  }
  void InvoquerDistant(const TGUID& liste, const TGUID& service, std::string& reponse, bool asynchrone,
                       int32_t autorisations, std::string& annexes, std::string& parametres,
                       int32_t indice) override {
    if (FEnregistrer) {
      FAutorisations.push_back(autorisations);
      FRequetes.push_back(parametres);
    }
    std::string a = std::move(annexes), p = std::move(parametres);
    annexes.clear();
    parametres.clear();
    std::string r;
    FPair->InvoquerLocal(liste, service, r, a, p, indice);
    if (asynchrone)
      reponse.clear();
    else
      reponse = std::move(r);
  }
  void InvoquerLocal(const TGUID& liste, const TGUID& service, std::string& reponse, const std::string& annexes,
                     const std::string& parametres, int32_t indice) override {
    if (liste == kIdentifiantListeNotifications) {
      reponse = FNotifications->InvoquerViaProxy(service, indice, FContexte, parametres, annexes);
      return;
    }
    TListeProxiesServicesInvocables* l = nullptr;
    if (liste == kIdentifiantListePrincipale) {
      l = FPrincipale;
    } else if (auto it = FPubliees.find(liste); it != FPubliees.end()) {
      l = it->second;
    }
    if (!l) throw Exception(Format("Liste proxies non recensée %s", {liste.ToString()}));
    reponse = l->InvoquerViaProxy(service, indice, FContexte, parametres, annexes);
  }

  uint32_t FGenre;
  TListeProxiesServicesInvocables* FPrincipale;
  TGestionnaireInvocateursMultiplesCS* FNotifications;
  TInterlocuteurEssai* FPair = nullptr;
  Intf<IInterface> FContexte;
  std::map<TGUID, TListeProxiesServicesInvocables*> FPubliees;
  // What was sent: the rights and the parameter bytes of each request (when
  // FEnregistrer).
  bool FEnregistrer = true;
  std::vector<int32_t> FAutorisations;
  std::vector<std::string> FRequetes;
};

}  // namespace kc::essai_proxies
