#pragma once
// The data-model root's objects built without the root, with the same
// arguments, for the anchor of the root's benchmark (bench/requetes_visu.cpp).
// Built in three units, as the root builds them (each half of the tables
// costs as much to compile as the root's own halves).

#include <memory>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "model/BaseXiKC.h"
#include "model/BaseXiKCListes.h"

namespace essai {

using namespace kc;

class TAncreRacine {
 public:
  TAncreRacine();
  ~TAncreRacine();
  // The tables built (those of the root's list).
  int32_t NbTables() const;

 private:
  void CreerParametresEtTablesDebut();
  void CreerTablesFin();
  void CreerRequetes();

  template <class T>
  struct Classe {};
#define KC_OBJET(N, ...) \
  T##N* F##N = nullptr;  \
  T##N* Objet(Classe<T##N>) const { return F##N; }
  KC_XIKC_PARAMETRES(KC_OBJET)
  KC_XIKC_TABLES(KC_OBJET)
  KC_XIKC_REQUETES(KC_OBJET, KC_OBJET)
  KC_XIKC_REQUETES_VISU(KC_OBJET)
#undef KC_OBJET
  Intf<IGestionUtilisateurConnecte> Objet(Classe<IGestionUtilisateurConnecte>) const { return {}; }
  template <class T, class... A>
  T* Creer() {
    T* p = Nouveau<T>(Objet(Classe<A>())...);
    FObjets.emplace_back(p);
    return p;
  }
  template <class T, class... A>
  T* CreerFabrique() {
    FFabrique = std::make_unique<T>(Objet(Classe<A>())...);
    return FFabrique.get();
  }
  std::vector<TPossede<TObjet>> FObjets;
  std::unique_ptr<TFactoryTypeSemaineEtPlace> FFabrique;
};

}  // namespace essai
