#pragma once
// The in-memory side of one opened base: its Xi tables, query objects and
// parameter objects, the managers that create the articles every table must
// hold, the publisher of its changes, the list of service proxies through
// which its business services are reached, and the link to the transaction
// manager of the network base. A data-model root derives from TBaseXi and
// creates its content in the virtual steps, which TBaseXi::Creer runs in a
// fixed order once the object is built. The network base drives the
// transaction machinery through TSetupBaseXi only.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/rpc/InvocateurMultiple.h"
#include "core/xi/XiClientServeur.h"
#include "model/ObjetTransactionnel.h"
#include "model/ParametresBase.h"
#include "model/PublisherBase.h"
#include "model/TransactionBase.h"

namespace kc {

// The base's list of business-service proxies, looked up by interface GUID.
// The client-server layer gives the concrete lists.
class TListeProxiesServicesAbstraite {
 public:
  virtual ~TListeProxiesServicesAbstraite() = default;
  // The proxy of the service interface `iid`; false when none.
  virtual bool ChercherProxy(const TGUID& iid, Intf<IInterface>& proxy) = 0;
  virtual void Vider() = 0;
};

// The multicast invoker manager of a base. The client-server layer gives its
// descendant through TBaseXi::SetFabriqueGestionnaireInvocateurs.
class TGestionnaireInvocateursBase : public TGestionnaireInvocateursMultiples {
 public:
  // Invokes method `methode` of the service `service` through its registered
  // proxy, given the serialised parameters and the annex data of the call
  // (null: none); answers the result bytes. Raises here: a base without a
  // client-server layer has no proxy.
  virtual void InvoquerViaProxy(const TGUID& service, int32_t methode, const std::vector<uint8_t>* annexes,
                                const std::vector<uint8_t>& parametres, IInterface* contexte,
                                std::vector<uint8_t>& resultat);
};

// The base class of every query object: created once per base with the
// tables it reads, owned by the base.
class TRequetesXi : public TObjetInterfacable {
 public:
  explicit TRequetesXi(bool libererSurDerniereRef = false) : TObjetInterfacable(libererSurDerniereRef) {}
};
// The base class of every display-query object.
class TRequetesVisu : public TRequetesXi {
 public:
  using TRequetesXi::TRequetesXi;
};

// Creates the articles a table must hold (the supervisor, the principal
// header, the default civilities).
struct IGestionnaireArticlesInitiaux : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{285C1DF9-5D94-4112-94BF-313AE83A698F}");
  virtual void Preparer(bool sansCreation) = 0;
  // Finds the mandatory articles and creates those missing when allowed.
  virtual void CreerArticlesObligatoires(bool sansCreation) = 0;
  // Creates default articles when the table held nbArticlesAvant articles
  // (0: it was empty) before the run.
  virtual void CreerArticlesParDefaut(uint32_t nbArticlesAvant) = 0;
};
// Its base class: the three operations do nothing.
class TGestionnaireArticlesInitiaux : public TImplemente<TObjetInterfacable, IGestionnaireArticlesInitiaux> {
 public:
  void Preparer(bool) override {}
  void CreerArticlesObligatoires(bool) override {}
  void CreerArticlesParDefaut(uint32_t) override {}
};

// One open base transaction: a table transaction per table, in table order,
// and the base's singletons.
struct TypeTransactionBaseXi {
  TCollectionSingletonsTransactionnels* FSingletons = nullptr;
  std::vector<TypeTransactionXi> FTransactionsXi;
};

class TBaseXi : public TObjet {
 public:
  // Builds a base of class T and runs its creation steps: parameter objects,
  // tables, genre map, the genre map given to every table, every table's
  // references, then queries and display queries.
  template <class T, class... A>
  static TPossede<T> Creer(A&&... args) {
    TPossede<T> base(Nouveau<T>(std::forward<A>(args)...));
    base->Construire();
    return base;
  }

  // --- registration (from the creation steps); the base owns what it is
  // given and answers it.
  // Appends the block and gives it the base's publisher.
  TParametresBase* AjouterParametres(TPossede<TParametresBase> parametres);
  // Appends the table and keeps it under its exact class (a second table of
  // one class replaces the first there; both stay in the list).
  TXiClientServeur_* AjouterTable(TPossede<TXiClientServeur_> table);
  TRequetesXi* AjouterRequetes(TPossede<TRequetesXi> requetes);
  // The same, building the object of class T from its constructor arguments.
  template <class T, class... A>
  T* AjouterNouveauxParametres(A&&... args) {
    return static_cast<T*>(AjouterParametres(TPossede<TParametresBase>(Nouveau<T>(std::forward<A>(args)...))));
  }
  template <class T, class... A>
  T* AjouterNouvelleTable(A&&... args) {
    return static_cast<T*>(AjouterTable(TPossede<TXiClientServeur_>(Nouveau<T>(std::forward<A>(args)...))));
  }
  template <class T, class... A>
  T* AjouterNouvellesRequetes(A&&... args) {
    return static_cast<T*>(AjouterRequetes(TPossede<TRequetesXi>(Nouveau<T>(std::forward<A>(args)...))));
  }

  // --- tables
  int32_t GetNbTables() const { return static_cast<int32_t>(FTables.size()); }
  TXiClientServeur_* GetTableFromIndex(int32_t index) const { return FTables.at(static_cast<size_t>(index)).get(); }
  // The tables in creation order.
  std::vector<TXiClientServeur_*> Tables() const;
  // The table registered for exactly that class; null when none.
  TXiClientServeur_* GetTableFromType(const std::type_info& classe) const;
  template <class T>
  T* GetTableFromType() const {
    return static_cast<T*>(GetTableFromType(typeid(T)));
  }
  // The table of exactly that class, else the one found before for it, else
  // the first table (creation order) of that class or derived from it, which
  // is remembered; null (not remembered) when none.
  template <class T>
  T* ChercherTable() {
    if (TXiClientServeur_* t = GetTableFromType(typeid(T))) return static_cast<T*>(t);
    auto it = FTablesParAncetre.find(std::type_index(typeid(T)));
    if (it != FTablesParAncetre.end()) return static_cast<T*>(it->second);
    for (const auto& t : FTables) {
      if (T* d = dynamic_cast<T*>(t.get())) {
        FTablesParAncetre.emplace(std::type_index(typeid(T)), t.get());
        return d;
      }
    }
    return nullptr;
  }
  bool AncetreMemorise(const std::type_info& classe) const {
    return FTablesParAncetre.contains(std::type_index(classe));
  }

  // --- initial articles
  // Registers (or replaces) the manager of a table class.
  void DeclarerGestionnaireArticlesInitiaux(const std::type_info& classeTable,
                                            const Intf<IGestionnaireArticlesInitiaux>& gestionnaire);
  template <class T>
  void DeclarerGestionnaireArticlesInitiaux(const Intf<IGestionnaireArticlesInitiaux>& gestionnaire) {
    DeclarerGestionnaireArticlesInitiaux(typeid(T), gestionnaire);
  }
  // For the table of that exact class (every table, in order, when null):
  // the manager's Preparer, CreerArticlesObligatoires, then, unless
  // sansCreation, CreerArticlesParDefaut with the count taken before. A
  // manager that raises skips the rest of its table; the failure is written
  // to the event journal and the next table goes on.
  void CreerArticlesInitiaux(const std::type_info* classeTable, bool sansCreation);
  // Deletes the articles that nothing refers to, in the tables that
  // GetTablesAPurger names; a refused deletion is skipped.
  virtual void PurgerArticlesNonReferences();

  // --- transactions
  // A new transaction of the attached manager (one must be attached).
  Intf<ITransactionBase> CreerTransaction(bool simulation);
  // The manager's answer; false without one.
  bool EstEnSimulation() const;
  IBaseTrans* BaseTrans() const { return FBaseTrans.get(); }
  TCollectionSingletonsTransactionnels& Singletons() { return *FSingletons; }

  // --- auxiliary objects, one per class (the root's caches)
  template <class T>
  T* GetObjetParClasse() const {
    auto it = FObjetsParClasse.find(std::type_index(typeid(T)));
    return it == FObjetsParClasse.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // Keeps the object under its class, owned: the base frees its owned objects
  // last registered first. An object kept before under the class is
  // forgotten (freed when owned).
  template <class T>
  T* AjouterObjetParClasse(std::unique_ptr<T> objet) {
    T* p = objet.get();
    AjouterObjet(std::type_index(typeid(T)), TObjetAux(objet.release(), [](void* o) { std::default_delete<T>()(static_cast<T*>(o)); }));
    return p;
  }
  template <class T>
  T* AjouterObjetParClasse(TPossede<T> objet) {
    T* p = objet.get();
    AjouterObjet(std::type_index(typeid(T)), TObjetAux(objet.release(), [](void* o) { static_cast<T*>(o)->Free(); }));
    return p;
  }
  // Keeps the object under its class, not owned.
  template <class T>
  void AjouterObjetParClasse(T& objet) {
    AjouterObjet(std::type_index(typeid(T)), TObjetAux(&objet, [](void*) {}), false);
  }
  // Frees the object when owned, and forgets it.
  template <class T>
  void LibererObjetParClasse() {
    LibererObjet(std::type_index(typeid(T)));
  }
  int32_t NbObjetsPossedes() const { return static_cast<int32_t>(FClassesPossedees.size()); }

  // --- for the network base
  // Every table's Vider in order, then the singletons re-initialised.
  void ViderTables();
  // Every table's after-load hook, in order.
  void ApresChargementTables();
  // Puts every parameter object back to its defaults (nothing here).
  virtual void InitialiserParametres() {}
  // Run at the end of reading the base from its file (nothing here).
  virtual void ApresLecture() {}

  // --- the rest of the base
  virtual void SetListeProxies(TListeProxiesServicesAbstraite* liste) { FListeProxies = liste; }
  TListeProxiesServicesAbstraite* ListeProxies() const { return FListeProxies; }
  TPublisherBaseXi* Publisher() const { return FPublisher.get(); }
  TGestionnaireInvocateursBase* GestionnaireInvocateurs() const { return FGestionnaireInvocateurs.get(); }
  TAssocParGenreValeurEtTable* AssociationsGenres() const { return FAssocGenres.get(); }
  int32_t NbParametres() const { return static_cast<int32_t>(FParametres.size()); }
  int32_t NbRequetes() const { return static_cast<int32_t>(FRequetes.size()); }
  int32_t Mode() const { return FMode; }

  // The factory of every base's invoker manager (the base class when none).
  using TFabriqueGestionnaireInvocateurs = std::unique_ptr<TGestionnaireInvocateursBase> (*)();
  static void SetFabriqueGestionnaireInvocateurs(TFabriqueGestionnaireInvocateurs fabrique);

 protected:
  // Sets the fields; the creation steps run in Construire (from Creer).
  explicit TBaseXi(int32_t mode);
  // Frees, in order: owned auxiliary objects (last registered first), the
  // managers, the singletons, the queries, the tables, the parameter
  // objects, the publisher, the invoker manager, the genre map.
  ~TBaseXi() override;

  // --- creation steps, in this order
  virtual void CreerParametres() {}
  virtual void CreerTables() = 0;
  virtual void DeclarerAssociationsGenres() {}
  virtual void CreerRequetes() {}
  virtual void CreerRequetesVisu() {}
  // Gives every table the genre map, then calls every table's
  // DeclarerReferencements (both in creation order).
  void DeclarerReferencementsTables();

  // The table classes whose unreferenced articles are purged (none here).
  virtual std::vector<const std::type_info*> GetTablesAPurger() { return {}; }

 private:
  friend class TSetupBaseXi;
  void Construire();
  // An auxiliary object and how it goes (nothing when not owned).
  using TObjetAux = std::unique_ptr<void, void (*)(void*)>;
  void AjouterObjet(std::type_index classe, TObjetAux objet, bool possede = true);
  void LibererObjet(std::type_index classe);
  void CreerArticlesInitiauxTable(const std::type_info& classe, bool sansCreation);

  TListeProxiesServicesAbstraite* FListeProxies = nullptr;  // not owned
  std::unique_ptr<TCollectionSingletonsTransactionnels> FSingletons;
  std::unordered_map<std::type_index, TObjetAux> FObjetsParClasse;
  std::vector<std::type_index> FClassesPossedees;
  std::unordered_map<std::type_index, Intf<IGestionnaireArticlesInitiaux>> FGestionnaires;
  std::unordered_map<std::type_index, TXiClientServeur_*> FTablesParClasse;
  // The same tables by the address of their class's type information: what a
  // lookup meets first (a hash of the address, no hash of the class's name);
  // a class reached through another copy of its type information falls back
  // on the map above.
  std::unordered_map<const std::type_info*, TXiClientServeur_*> FTablesParInfoType;
  std::unordered_map<std::type_index, TXiClientServeur_*> FTablesParAncetre;
  int32_t FMode;
  Intf<IBaseTrans> FBaseTrans;
  std::vector<TPossede<TParametresBase>> FParametres;
  std::vector<TPossede<TXiClientServeur_>> FTables;
  std::vector<TPossede<TRequetesXi>> FRequetes;
  std::unique_ptr<TAssocParGenreValeurEtTable> FAssocGenres;
  std::unique_ptr<TPublisherBaseXi> FPublisher;
  std::unique_ptr<TGestionnaireInvocateursBase> FGestionnaireInvocateurs;
};

// The transaction machinery of a base, for the network base only.
class TSetupBaseXi {
 public:
  TSetupBaseXi() = delete;
  // A transaction level on every table (in table order) and on the
  // singletons.
  static void DebuterTransaction(TBaseXi& base, TypeTransactionBaseXi& transaction);
  // Commit (rollback) of every table transaction in table order, then of the
  // singletons; the record is emptied.
  static void ValiderTransaction(TypeTransactionBaseXi& transaction);
  static void AnnulerTransaction(TypeTransactionBaseXi& transaction);
  // Empties the record without commit or rollback.
  static void OublierTransaction(TypeTransactionBaseXi& transaction);
  static void SetBaseTrans(TBaseXi& base, IBaseTrans* gestionnaire);
  // SetListeProxies only when the list changes.
  static void ChangerListeProxies(TBaseXi& base, TListeProxiesServicesAbstraite* liste);
};

}  // namespace kc
