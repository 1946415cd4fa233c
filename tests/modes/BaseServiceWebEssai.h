#pragma once
// The web service's list of network bases for the tests: a data link paired
// in the process (the data server publishes its base's list and answers the
// published-base service; the client's end is the registered interlocutor of
// kind 1), a base cache that records what it is asked, and the list over the
// web service's instantiator and the process-wide root's updater.

#include <memory>
#include <string>
#include <vector>

#include "modes/BaseServiceWeb.h"
#include "modes/InstanciateurBaseServiceWeb.h"
#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/InitialisationModel.h"
#include "model/services/ServeurDonnees_idl.h"
#include "netbase/GestionCacheNetBase.h"
#include "tests/clientserver/orders/BasePublieeEssai.h"
#include "tests/clientserver/orders/InterlocuteurEssai.h"

namespace kc::essai_base_service_web {

using kc::essai_proxies::TInterlocuteurEssai;

constexpr TGUID kServicesBase = TGUID::Parse("{6F0E2D41-93B7-4C58-A1D2-57E8C04B9A13}");
// The identifier under which the client's manager of the n-th base fetched is
// published (each base's own).
inline TGUID InvocateursServeur(int n) {
  TGUID g = TGUID::Parse("{C3A9B7E2-1D54-4F86-9B0A-2E7D5C18F400}");
  g.D4[7] = static_cast<uint8_t>(n);
  return g;
}

using kc::essai_proxies::TServiceBasePublieeEssai;

// The base cache: which bases it was asked to watch.
class TCacheEssai : public TImplemente<TObjetInterfacable, IGestionCacheNetBase> {
 public:
  TCacheEssai() : TImplemente(true) {}
  bool LireCache(const std::string& nomBase, std::vector<uint8_t>&, Intf<IFormatter>&,
                 std::unique_ptr<TSqueletteNetFichier>&) override {
    Lus.push_back(nomBase);
    return false;
  }
  void ReconstruireFlux(const std::vector<uint8_t>&, IFormatter*, std::vector<uint8_t>& octets,
                        const TSqueletteNetFichier*) override {
    octets.clear();
  }
  void SurveillerBase(TNetBase* base) override { Surveillees.push_back(base); }
  void EcrireCache(TNetBase*, IProgression*) override {}
  void GetCheminCache(TNetBase*, std::string& chemin) override { chemin.clear(); }
  std::vector<TNetBase*> Surveillees;
  std::vector<std::string> Lus;
};

// The data link, both ends in the process: the server publishes its base's
// list (proxy management only) and answers the published-base service; the
// client's end is the interlocutor of kind 1 of the registered manager.
struct TLienDonneesEssai {
  TLienDonneesEssai() {
    static const bool fait = [] {
      InitialiserUnitesCore();
      InitialiserUnitesModel();
      InitialiserUnitesClientServeur();
      DeclarerInterfaceService<IServiceBasePubliee>();
      return true;
    }();
    (void)fait;
    TBaseXi::SetFabriqueGestionnaireInvocateurs(&CreerGestionnaireInvocateursMultiplesCS);
    BaseServeur.SetIdentifiantReseau(kServicesBase);
    Nouveau<TServiceGestionProxies>(&BaseServeur, nullptr);
    Publiee = Nouveau<TServiceBasePublieeEssai>(&ListeClient, kServicesBase, InvocateursServeur);
    VersServeur = Intf<TInterlocuteurEssai>(Nouveau<TInterlocuteurEssai>(1, &ListeClient, &NotifClient));
    VersClient = Intf<TInterlocuteurEssai>(Nouveau<TInterlocuteurEssai>(1, &ListeServeur, &NotifServeur));
    TInterlocuteurEssai::Apparier(*VersServeur, *VersClient);
    VersClient->AjouterListeProxies(&BaseServeur);
    Interlocuteurs = NouvelleInterface<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
    Interlocuteurs->AjouterInterlocuteur({1}, Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(VersServeur.get())));
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       Intf<IInterface>(Interlocuteurs.get()));
  }
  ~TLienDonneesEssai() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    ListeClient.Vider();
    BaseServeur.Vider();
    TBaseXi::SetFabriqueGestionnaireInvocateurs(nullptr);
  }

  TListeProxiesServicesInvocables ListeServeur, ListeClient, BaseServeur;
  TGestionnaireInvocateursMultiplesCS NotifServeur, NotifClient;
  TServiceBasePublieeEssai* Publiee = nullptr;  // held by its proxy in ListeClient
  Intf<TInterlocuteurEssai> VersServeur, VersClient;
  Intf<IGestionnaireInterlocuteurs> Interlocuteurs;
};

// The list of network bases over the web service's instantiator and the
// process-wide root's updater, with a base cache registered.
struct TListeServiceWebEssai {
  TListeServiceWebEssai() {
    Cache = Intf<TCacheEssai>(Nouveau<TCacheEssai>());
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheNetBase::IID, Intf<IInterface>(static_cast<IGestionCacheNetBase*>(Cache.get())));
    Liste = NouvelleInterface<IListeNetBases, TListeNetBases>(
        Intf<ICreationBaseRang>(static_cast<ICreationBaseRang*>(Nouveau<TInstanciateurBaseServiceWeb>())),
        NouvelleInterface<IMajGlobalesTablesXi, TMajGlobalesTablesXiKC>());
  }
  ~TListeServiceWebEssai() {
    Liste->ViderListe();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheNetBase::IID);
  }
  TLienDonneesEssai Lien;
  Intf<TCacheEssai> Cache;
  Intf<IListeNetBases> Liste;
};

inline std::vector<TServiceEnAttente*> ServicesLocaux(TNetBase& base) {
  std::vector<TServiceEnAttente*> r;
  auto* liste = dynamic_cast<TListeProxiesServicesInvocables*>(base.ProxiesLocaux());
  if (!liste) return r;
  for (const Intf<IProxyServiceInvocable>& p : liste->TableauProxies(kTousTypesDeClient))
    r.push_back(dynamic_cast<TServiceEnAttente*>(p->GetService().get()));
  return r;
}

}  // namespace kc::essai_base_service_web
