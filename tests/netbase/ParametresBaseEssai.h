#pragma once
// A base with the "PARAMBASE" datum and a parameter block bound to a test
// parameter object, shared by the tests of "MP" and of the loopback data
// server that pushes it.

#include <string>
#include <vector>

#include "netbase/ParametresBaseNet.h"
#include "tests/netbase/BaseNetEssai.h"

namespace essai_net {

using namespace kc;

// A time-settings block: operation 4 sets the places per day.
class TParametresTempsEssai : public TParametresBase {
 public:
  void InitialiserParametres() override { FPlacesParJour = 0; }
  void AppliquerModification(int32_t numero, const TDictionnaireParametres& parametres) override {
    if (numero == 4) FPlacesParJour = parametres.GetCardinal("APlacesParJour");
  }
  uint32_t FPlacesParJour = 0;
};

// A base with "PARAMBASE", the block "TPS" bound to its parameter object
// and "VIDE", a block without one.
struct TBaseParametres {
  TBaseParametres() : Parametres(Nouveau<TParametresTempsEssai>()) {
    Donnee = b.Net->AjouterNouvelleNetDonnee<TNetDonneeParametresBaseKC>(b.Net.get());
    Donnee->AjouterNetParametresBase(
        TPossede<TNetParametresBase>(Nouveau<TNetParametresBase>(b.Net.get(), "TPS", Parametres.get())));
    Donnee->AjouterNetParametresBase(
        TPossede<TNetParametresBase>(Nouveau<TNetParametresBase>(b.Net.get(), "VIDE", nullptr)));
    Donnee->AjouterNetParametresBase(TPossede<TNetParametresBase>());  // ignored
  }
  ~TBaseParametres() { b.Net.reset(); }
  TPossede<TParametresTempsEssai> Parametres;  // outlives the base
  TBaseNetEssai b;
  TNetDonneeParametresBase* Donnee = nullptr;
};

inline Intf<ICustomParametre> ParametreCardinal(uint32_t v, const char* nom) {
  return Intf<ICustomParametre>(CreerParametreCardinal(v, nom).get());
}
inline Intf<ICustomParametre> ParametreChaine(const char* v, const char* nom) {
  return Intf<ICustomParametre>(CreerParametreString(v, nom).get());
}

}  // namespace essai_net
