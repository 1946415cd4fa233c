#pragma once
// The data model of one opened base: a TBaseXi that creates, wires and owns
// its parameter objects, tables, query objects (with the week-and-place
// factory) and display queries, and fills its genre map. Every other layer
// reaches the data of the base through it; the web service publishes one
// base per process, whose root GetBaseXiKC answers.
//
// What the root holds is declared once, in model/BaseXiKCListes.h: fields,
// accessors (the class name without its leading T: XiCours(),
// RequetesVisuEleve(), ParametresTemps()) and creation all follow from it.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/xi/TablesUtilisateurs.h"
#include "model/BaseXi.h"
#include "model/BaseXiKCListes.h"

namespace kc {

#define KC_XIKC_DECLARER(N, ...) class T##N;
KC_XIKC_PARAMETRES(KC_XIKC_DECLARER)
KC_XIKC_TABLES(KC_XIKC_DECLARER)
KC_XIKC_REQUETES(KC_XIKC_DECLARER, KC_XIKC_DECLARER)
KC_XIKC_REQUETES_VISU(KC_XIKC_DECLARER)
#undef KC_XIKC_DECLARER

class TBaseXiKC : public TBaseXi {
 public:
  // Builds the root and everything in it. The manager is kept before any
  // creation step runs; the mode goes to TBaseXi unchanged. An exception of
  // any constructor leaves no root.
  static TPossede<TBaseXiKC> Creer(int32_t mode, Intf<IGestionUtilisateurConnecte> gestionUtilisateur);

  // Public for the object factory; use Creer, which runs the creation steps.
  TBaseXiKC(int32_t mode, Intf<IGestionUtilisateurConnecte> gestionUtilisateur);
  // Frees the factory, then everything registered (TBaseXi).
  ~TBaseXiKC() override;
  TBaseXiKC(const TBaseXiKC&) = delete;
  TBaseXiKC& operator=(const TBaseXiKC&) = delete;

  // --- the accessors, one per object (set once during construction)
#define KC_XIKC_ACCESSEUR(N, ...) \
  T##N* N() const { return F##N; }
  KC_XIKC_PARAMETRES(KC_XIKC_ACCESSEUR)
  KC_XIKC_REQUETES(KC_XIKC_ACCESSEUR, KC_XIKC_ACCESSEUR)
  KC_XIKC_REQUETES_VISU(KC_XIKC_ACCESSEUR)
  KC_XIKC_TABLES(KC_XIKC_ACCESSEUR)
#undef KC_XIKC_ACCESSEUR
  IGestionUtilisateurConnecte* GestionUtilisateurConnecte() const { return FGestionUtilisateurConnecte.get(); }
  // The parameter objects and the query objects (display queries last) in
  // the order the root registered them with the base.
  const std::vector<TParametresBase*>& ParametresEnregistres() const { return FParametresEnregistres; }
  const std::vector<TRequetesXi*>& RequetesEnregistrees() const { return FRequetesEnregistrees; }

  // The values of a new base: the default time grid from the clock (the
  // Monday nearest to now, Monday to Saturday, 2 places an hour, 10 hours),
  // then every other parameter object back to its defaults, those derived
  // from the time grid first.
  void InitialiserParametres() override;

 protected:
  void CreerParametres() override;
  void CreerTables() override;
  void DeclarerAssociationsGenres() override;
  void CreerRequetes() override;
  void CreerRequetesVisu() override;

 private:
  // The two halves of CreerTables, each in a unit of its own.
  void CreerTablesDebut();
  void CreerTablesFin();
  // The root's object of a class, for the constructor arguments.
  template <class T>
  struct Classe {};
#define KC_XIKC_OBJET(N, ...) \
  T##N* Objet(Classe<T##N>) const { return F##N; }
  KC_XIKC_PARAMETRES(KC_XIKC_OBJET)
  KC_XIKC_REQUETES(KC_XIKC_OBJET, KC_XIKC_OBJET)
  KC_XIKC_REQUETES_VISU(KC_XIKC_OBJET)
  KC_XIKC_TABLES(KC_XIKC_OBJET)
#undef KC_XIKC_OBJET
  const Intf<IGestionUtilisateurConnecte>& Objet(Classe<IGestionUtilisateurConnecte>) const {
    return FGestionUtilisateurConnecte;
  }

  template <class T, class... A>
  T* NouveauxParametres() {
    T* p = AjouterNouveauxParametres<T>(Objet(Classe<A>())...);
    FParametresEnregistres.push_back(p);
    return p;
  }
  template <class T, class... A>
  T* NouvelleTable() {
    return AjouterNouvelleTable<T>(Objet(Classe<A>())...);
  }
  template <class T, class... A>
  T* NouvellesRequetes() {
    T* r = AjouterNouvellesRequetes<T>(Objet(Classe<A>())...);
    FRequetesEnregistrees.push_back(r);
    return r;
  }
  template <class T, class... A>
  T* NouvelleFabrique() {
    FFabrique = std::make_unique<T>(Objet(Classe<A>())...);
    return FFabrique.get();
  }

#define KC_XIKC_CHAMP(N, ...) T##N* F##N = nullptr;
  KC_XIKC_PARAMETRES(KC_XIKC_CHAMP)
  KC_XIKC_REQUETES(KC_XIKC_CHAMP, KC_XIKC_CHAMP)
  KC_XIKC_REQUETES_VISU(KC_XIKC_CHAMP)
  KC_XIKC_TABLES(KC_XIKC_CHAMP)
#undef KC_XIKC_CHAMP
  Intf<IGestionUtilisateurConnecte> FGestionUtilisateurConnecte;
  std::vector<TParametresBase*> FParametresEnregistres;
  std::vector<TRequetesXi*> FRequetesEnregistrees;
  // Owns the factory FFactoryTypeSemaineEtPlace points at.
  std::unique_ptr<TFactoryTypeSemaineEtPlace> FFabrique;
};

// The root of the base the process publishes; null until the per-base
// binding sets it. Main thread only.
TBaseXiKC* GetBaseXiKC();
// For the per-base binding alone: sets (or, with null, clears) the
// process-wide root. The root is not owned.
void SetBaseXiKC(TBaseXiKC* base);

}  // namespace kc
