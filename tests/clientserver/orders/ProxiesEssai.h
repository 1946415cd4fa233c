#pragma once
// Objects of the tests and of the benchmark of service proxies: a service
// registered in a list, an annex-data manager that records what it is asked,
// and an interlocutor that hands each request, as bytes, to its paired
// interlocutor in the same process, which runs it on its own lists.

#include <map>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/Interlocuteur.h"
#include "clientserver/orders/InvocateurService.h"
#include "clientserver/orders/ProxiesServices.h"
#include "clientserver/orders/ServicesInvocables.h"
#include "core/InitialisationCore.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "tests/clientserver/orders/InterfacesProxiesEssai_idl.h"
#include "tests/clientserver/orders/InterlocuteurEssai.h"

namespace kc::essai_proxies {

// The registrations the proxies need, once per process.
inline void Initialiser() {
  static const bool fait = [] {
    InitialiserUnitesCore();
    InitialiserUnitesClientServeur();
    DeclarerInterfaceService<IServiceCalculEssai>();
    DeclarerInterfaceService<IEcouteurNotifEssai>();
    return true;
  }();
  (void)fait;
}

// The calculation service, registered in its list at construction.
class TServiceCalculEssai : public TImplemente<TServiceInvocable, IServiceCalculEssai> {
 public:
  explicit TServiceCalculEssai(TListeProxiesServicesInvocables* liste, std::string marque = "")
      : TImplemente(liste), FMarque(std::move(marque)) {}

  int32_t Calculer(int32_t A, const std::string& S, std::string& T, int32_t& N) override {
    T = S + "!" + FMarque;
    const int32_t r = A + N + static_cast<int32_t>(S.size());
    N *= 2;
    return r;
  }
  void Sorties(int32_t& A, std::string& B) override {
    A = 17;
    B = "sorties";
  }
  void Refuser(const std::string& Motif) override { throw Exception("Refusé : " + Motif); }
  int32_t Fiches(std::span<const uint32_t> Numeros, std::vector<TypeFicheEssai>& Resultat) override {
    Resultat.clear();
    for (uint32_t n : Numeros) Resultat.push_back({n * 10, "fiche " + std::to_string(n)});
    return static_cast<int32_t>(Numeros.size());
  }
  void ModifierNom(uint32_t ANumero, const std::string& ANom) override {
    FDernierNumero = ANumero;
    FDernierNom = ANom;
  }

  std::string FMarque;
  uint32_t FDernierNumero = 0;
  std::string FDernierNom;

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceCalculEssai>(false, 1 | 2); }
};

// A listener of the notifications.
class TEcouteurEssai : public TImplemente<TObjetInterfacable, IEcouteurNotifEssai> {
 public:
  explicit TEcouteurEssai(std::string nom) : TImplemente(true), FNom(std::move(nom)) {}
  void Notifier(int32_t Valeur, const std::string& Texte) override {
    FRecus.push_back(FNom + ":" + std::to_string(Valeur) + ":" + Texte);
  }
  std::string FNom;
  std::vector<std::string> FRecus;
};

// What every annex-data manager of the tests was asked, in order.
inline std::vector<std::string>& JournalAnnexes() {
  static std::vector<std::string> j;
  return j;
}

// An annex-data manager that travels (its mark) and records its calls.
class TGestionAnnexesEssai : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
  KC_CLASSE(TGestionAnnexesEssai, TObjetSerialisable)

 public:
  explicit TGestionAnnexesEssai(bool libererSurDerniereRef = true) : TImplemente(libererSurDerniereRef) {}
  std::string GetDonneesAnnexes() override { return FMarque; }
  Intf<IInterface> AppliquerDonneesAnnexes(const std::string& annexes) override {
    JournalAnnexes().push_back("appliquer:" + annexes);
    return Intf<IInterface>(Nouveau<TObjetInterfacable>(true)->AsIInterface());
  }
  void TerminerTransaction(const Intf<IInterface>& jeton, bool succes) override {
    JournalAnnexes().push_back(std::string(jeton ? "terminer:" : "terminer sans jeton:") +
                               (succes ? "succès" : "échec"));
  }
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(formateur, format);
    formateur->EcrireString(FMarque);
  }
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(formateur, format);
    formateur->LireString(FMarque);
  }
  std::string FMarque = "marque";
};

// A serving side and a client side paired in the process. The server's main
// list holds the proxy-management service and a calculation service; its
// manager the notification proxies it offers. The client reaches the server
// through an invoker on its interlocutor.
struct TDeuxCotes {
  explicit TDeuxCotes(int32_t typeDeClient = 1) {
    Initialiser();
    Nouveau<TServiceGestionProxies>(&ListeServeur, &NotifServeur);
    Calcul = Nouveau<TServiceCalculEssai>(&ListeServeur);
    VersServeur = Intf<TInterlocuteurEssai>(Nouveau<TInterlocuteurEssai>(1, &ListeClient, &NotifClient));
    VersClient = Intf<TInterlocuteurEssai>(Nouveau<TInterlocuteurEssai>(1, &ListeServeur, &NotifServeur));
    TInterlocuteurEssai::Apparier(*VersServeur, *VersClient);
    Invocateur = NouvelleInterface<IInvocateurService, TNetInvocateurService>(
        Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(VersServeur.get())), typeDeClient, kIdentifiantListePrincipale);
  }
  ~TDeuxCotes() {
    // The proxies keep the invokers, which keep the interlocutors: the lists
    // go first.
    NotifClient.ViderListeProxies();
    NotifServeur.ViderListeProxies();
    ListeClient.Vider();
    ListeServeur.Vider();
  }

  TListeProxiesServicesInvocables ListeServeur, ListeClient;
  TGestionnaireInvocateursMultiplesCS NotifServeur, NotifClient;
  TServiceCalculEssai* Calcul = nullptr;  // held by its proxy in ListeServeur
  Intf<TInterlocuteurEssai> VersServeur, VersClient;
  Intf<IInvocateurService> Invocateur;
};

}  // namespace kc::essai_proxies
