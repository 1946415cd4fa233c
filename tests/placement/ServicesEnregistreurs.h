#pragma once
// Recording business services for the treatments' tests: a hub that
// implements any described service interface, records each call (the
// operation's name) and answers as the test programs it, registered in a
// proxy list that a published root holds.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "core/base/Exception.h"
#include "core/rpc/ConcentrateurInterface.h"
#include "model/BaseXiKC.h"
#include "tests/placement/RacineEssai.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"

namespace kc::essai_traitements {

// The message of the Exception that f raises; empty when it raises none.
template <class F>
std::string MessageLeve(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

// One call as the service sees it: its values by parameter name.
class TAppel {
 public:
  TAppel(TInfoMethodeServiceInvocable& methode, TCadreAppel& cadre) : FMethode(methode), FCadre(cadre) {}
  const std::string& Methode() const { return FMethode.FNom; }
  template <class T>
  T& Valeur(const std::string& nom) const {
    for (int32_t i = 0; i < FMethode.GetNombreParametres(); ++i)
      if (FMethode.GetIEmeInfoParametre(i)->FNom == nom) return FCadre.A<T>(static_cast<size_t>(i));
    throw Exception("pas de paramètre " + nom + " dans " + FMethode.FNom);
  }
  std::vector<uint32_t> Tableau(const std::string& nom) const {
    auto t = Valeur<std::span<const uint32_t>>(nom);
    return {t.begin(), t.end()};
  }
  void Repondre(Intf<IResultat> r) const { Valeur<Intf<IResultat>>("Result") = std::move(r); }

 private:
  TInfoMethodeServiceInvocable& FMethode;
  TCadreAppel& FCadre;
};

using TypeComportement = std::function<void(const TAppel&)>;

class TServiceEnregistreur : public TConcentrateurDInterface {
 public:
  TServiceEnregistreur() : TConcentrateurDInterface(true) {}

  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    TInfoMethodeServiceInvocable* m = InfoService()->GetInfoMethodeDIndice(indice);
    TAppel appel(*m, cadre);
    Appels.push_back(m->FNom);
    auto it = Comportements.find(m->FNom);
    if (it != Comportements.end()) it->second(appel);
    return 4;
  }

  std::vector<std::string> Appels;
  std::map<std::string, TypeComportement> Comportements;
};

// A result of class R.
template <class R, class... A>
Intf<IResultat> Resultat(A&&... a) {
  return Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<R>(std::forward<A>(a)...))));
}
template <class R>
[[noreturn]] inline void Lever() {
  Intf<IResultat> r = Resultat<R>();
  r->CreerException()->Lever();
  throw Exception(r->GetMessage());  // not reached: Lever raises
}
// An array result with these successes and failed numbers.
inline Intf<IResultat> ResultatTableau(int32_t succes, std::vector<uint32_t> echecs) {
  Intf<IEditionResultatOperationTableau> e;
  CreerResultatSuppressionTableauPartielle(false, e);
  for (int32_t i = 0; i < succes; ++i) e->AjouterSucces();
  for (uint32_t n : echecs) e->AjouterEchec(n);
  return Intf<IInterface>(static_cast<IInterface*>(e.get())).Query<IResultat>();
}

// A behaviour of an array deletion: records the array parameter `tableau` in
// `faits`, deletes its numbers from `table` but those of `refuses`, and
// answers the array result naming them (none when all went).
inline TypeComportement SuppressionTableau(TXiClientServeur_& table, const char* tableau,
                                           std::vector<std::vector<uint32_t>>& faits,
                                           const std::set<uint32_t>& refuses) {
  return [&table, tableau, &faits, &refuses](const TAppel& a) {
    faits.push_back(a.Tableau(tableau));
    std::vector<uint32_t> echecs;
    int32_t succes = 0;
    for (uint32_t n : faits.back()) {
      if (refuses.count(n)) {
        echecs.push_back(n);
      } else {
        table.Supprimer(n);
        ++succes;
      }
    }
    a.Repondre(echecs.empty() ? nullptr : ResultatTableau(succes, echecs));
  };
}

// A recording service of interface I, registered in `liste`; `gardes` keeps
// it alive.
template <class I>
TServiceEnregistreur& InscrireEnregistreur(TListeProxiesServicesInvocables& liste,
                                           std::vector<Intf<IInterface>>& gardes) {
  auto* hub = Nouveau<TServiceEnregistreur>();
  Intf<IInterface> garde(hub->AsIInterface());
  Intf<IInfoServiceInvocable> info = InfoServiceDe<I>();
  hub->Initialiser(info);
  Intf<IInterface> genere;
  hub->GetInterfaceGeneree(genere);
  Intf<IProxyServiceInvocable> p =
      NouvelleInterface<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(info, false, 4u);
  p->SetService(genere);
  liste.AjouterProxy(p);
  gardes.push_back(garde);
  return *hub;
}

// A published root whose proxy list holds recording services.
class RacineAvecServices : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Racine = essai_placement::NouvelleRacine();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    SetBaseXiKC(Racine.get());
  }
  void TearDown() override {
    SetBaseXiKC(nullptr);
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    Liste.Vider();
    Services.clear();
  }

 public:
  // A recording service of interface I, registered in the list.
  template <class I>
  TServiceEnregistreur& Inscrire() {
    return InscrireEnregistreur<I>(Liste, Services);
  }

  TPossede<TBaseXiKC> Racine;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Services;
};

}  // namespace kc::essai_traitements
