/*
 * Holds a base together: it owns the parameter objects, tables and queries, finds tables by class,
 * creates and purges articles, and opens transactions. Construire must run after the constructor
 * to fill the base, and the destructor takes it down in reverse. Lookups and callers get raw
 * pointers that stay valid only while the base lives. TSetupBaseXi works on the private state from
 * outside, spreading a transaction's start and end over the tables and the singletons.
 */
#include "model/BaseXi.h"

#include <algorithm>
#include <cstdio>

#include "app/JournalEvenements.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"

namespace kc {

namespace {

// Set once by the client-server layer's initialisation; a plain pointer.
constinit TBaseXi::TFabriqueGestionnaireInvocateurs gFabriqueGestionnaireInvocateurs = nullptr;

// Writes an anomaly of the base to the event journal (standard error when the
// program has none).
void JournaliserAnomalie(const std::string& texte1, const std::string& texte2) {
  if (Intf<IJournauxEvenements> j = TSingletonDictionnaireExtensions::TryGet<IJournauxEvenements>())
    j->Ecrire("Base", cPrioriteAnomalie, texte1, texte2, 1);
  else
    std::fprintf(stderr, "Base : %s : %s : %s\n", cPrioriteAnomalie, texte1.c_str(), texte2.c_str());
}

}  // namespace

// Fallback used when no factory was set: any call through a proxy fails, naming the method and
// service.
void TGestionnaireInvocateursBase::InvoquerViaProxy(const TGUID& service, int32_t methode,
                                                    const std::vector<uint8_t>*,
                                                    const std::vector<uint8_t>&, IInterface*,
                                                    std::vector<uint8_t>&) {
  throw Exception(Format("Aucun proxy pour la méthode %d du service %s", {methode, service.ToString()}));
}

// Affects only bases constructed afterwards; the constructor reads the factory once and existing
// bases keep their invoker manager.
void TBaseXi::SetFabriqueGestionnaireInvocateurs(TFabriqueGestionnaireInvocateurs fabrique) {
  gFabriqueGestionnaireInvocateurs = fabrique;
}

TBaseXi::TBaseXi(int32_t mode)
    : FSingletons(std::make_unique<TCollectionSingletonsTransactionnels>()),
      FMode(mode),
      FAssocGenres(std::make_unique<TAssocParGenreValeurEtTable>()),
      FPublisher(std::make_unique<TPublisherBaseXi>(this)),
      FGestionnaireInvocateurs(gFabriqueGestionnaireInvocateurs ? gFabriqueGestionnaireInvocateurs()
                                                                : std::make_unique<TGestionnaireInvocateursBase>()) {}

// The order matters: references are declared by walking the tables, so these must exist first, and
// the genre associations come before the references that may depend on them.
void TBaseXi::Construire() {
  CreerParametres();
  CreerTables();
  DeclarerAssociationsGenres();
  DeclarerReferencementsTables();
  CreerRequetes();
  CreerRequetesVisu();
}

TBaseXi::~TBaseXi() {
  // Bounded by the number of owned classes: each pass removes one.
  while (!FClassesPossedees.empty()) LibererObjet(FClassesPossedees.back());
  // What remains are the objects added with possede false; the owned ones went above, last added
  // first.
  FObjetsParClasse.clear();
  FGestionnaires.clear();
  FSingletons.reset();
  // Queries before the tables they read, tables before the parameter objects;
  // each group last created first.
  while (!FRequetes.empty()) FRequetes.pop_back();
  // The lookup maps hold raw pointers into FTables. Emptying them first means that a search by
  // class made while tables are being destroyed finds nothing instead of a dead table.
  FTablesParClasse.clear();
  FTablesParInfoType.clear();
  FTablesParAncetre.clear();
  while (!FTables.empty()) FTables.pop_back();
  while (!FParametres.empty()) FParametres.pop_back();
  // Released after the parameter objects, which were given its raw pointer in AjouterParametres.
  FPublisher.reset();
  FGestionnaireInvocateurs.reset();
  // Released after the tables, which received its raw pointer in DeclarerReferencementsTables.
  FAssocGenres.reset();
}

// --- registration

TParametresBase* TBaseXi::AjouterParametres(TPossede<TParametresBase> parametres) {
  TParametresBase* p = parametres.get();
  FParametres.push_back(std::move(parametres));
  p->SetPublisher(FPublisher.get());
  return p;
}

// Takes ownership and registers the table under its dynamic class. A second table of the same
// class stays in FTables but replaces the first in the lookups.
TXiClientServeur_* TBaseXi::AjouterTable(TPossede<TXiClientServeur_> table) {
  TXiClientServeur_* t = table.get();
  FTables.push_back(std::move(table));
  FTablesParClasse[std::type_index(typeid(*t))] = t;
  FTablesParInfoType[&typeid(*t)] = t;
  return t;
}

TRequetesXi* TBaseXi::AjouterRequetes(TPossede<TRequetesXi> requetes) {
  FRequetes.push_back(std::move(requetes));
  return FRequetes.back().get();
}

// A separate list of pointers in creation order, so a caller can walk it even if tables are added
// meanwhile.
std::vector<TXiClientServeur_*> TBaseXi::Tables() const {
  std::vector<TXiClientServeur_*> r;
  r.reserve(FTables.size());
  for (const auto& t : FTables) r.push_back(t.get());
  return r;
}

void TBaseXi::DeclarerReferencementsTables() {
  // Two passes: the tables have the genre map before the first one declares its references.
  for (const auto& t : FTables) t->SetAssocGenres(FAssocGenres.get());
  for (const auto& t : FTables) t->DeclarerReferencements();
}

TXiClientServeur_* TBaseXi::GetTableFromType(const std::type_info& classe) const {
  // The address of the type_info is a quick first try. One class can have several type_info
  // objects, for instance across shared libraries, so a miss falls back to comparing the types
  // themselves. Only the exact class matches, not an ancestor.
  if (auto p = FTablesParInfoType.find(&classe); p != FTablesParInfoType.end()) return p->second;
  auto it = FTablesParClasse.find(std::type_index(classe));
  return it == FTablesParClasse.end() ? nullptr : it->second;
}

// --- initial articles

void TBaseXi::DeclarerGestionnaireArticlesInitiaux(const std::type_info& classeTable,
                                                   const Intf<IGestionnaireArticlesInitiaux>& gestionnaire) {
  FGestionnaires[std::type_index(classeTable)] = gestionnaire;
}

// A null class means the whole base, table by table in creation order.
void TBaseXi::CreerArticlesInitiaux(const std::type_info* classeTable, bool sansCreation) {
  if (classeTable) {
    CreerArticlesInitiauxTable(*classeTable, sansCreation);
    return;
  }
  for (TXiClientServeur_* t : Tables()) CreerArticlesInitiauxTable(typeid(*t), sansCreation);
}

void TBaseXi::CreerArticlesInitiauxTable(const std::type_info& classe, bool sansCreation) {
  auto g = FGestionnaires.find(std::type_index(classe));
  TXiClientServeur_* table = GetTableFromType(classe);
  // A table without a manager, or a manager whose table is not in this base, is skipped silently.
  if (g == FGestionnaires.end() || !g->second || !table) return;
  Intf<IGestionnaireArticlesInitiaux> gestionnaire = g->second;
  // Counted before the manager runs, so that mandatory articles do not hide that the table was
  // empty: with 0 articles before and 3 mandatory ones created, CreerArticlesParDefaut still
  // receives 0.
  uint32_t nbAvant = table->GetNbArticles();
  try {
    gestionnaire->Preparer(sansCreation);
    gestionnaire->CreerArticlesObligatoires(sansCreation);
    // With sansCreation the first two steps still run and receive the flag; only the default
    // articles are left out.
    if (!sansCreation) gestionnaire->CreerArticlesParDefaut(nbAvant);
  } catch (const std::exception& e) {
    // The base goes on without this table's articles, but not silently.
    JournaliserAnomalie(table->NomClasse(), e.what());
  }
}

void TBaseXi::PurgerArticlesNonReferences() {
  for (const std::type_info* classe : GetTablesAPurger()) {
    TXiClientServeur_* table = classe ? GetTableFromType(*classe) : nullptr;
    if (!table) continue;
    for (uint32_t n : table->GetNumerosArticles()) {
      // Both tests are made at the moment of deletion, as an earlier deletion may have removed
      // this article or its last reference. There is a single pass, so the order given by
      // GetTablesAPurger matters.
      if (!table->ArticleExiste(n) || table->NbReferencements(n) != 0) continue;
      try {
        table->SupprimerArticle(n);
      } catch (const std::exception&) {
        // A refused deletion leaves the article; the walk goes on.
      }
    }
  }
}

// --- transactions

Intf<ITransactionBase> TBaseXi::CreerTransaction(bool simulation) {
  // The manager comes from TSetupBaseXi::SetBaseTrans, which must have been called first.
  if (!FBaseTrans) throw Exception("TBaseXi.CreerTransaction : aucun gestionnaire de transactions");
  Intf<ITransactionBase> t;
  FBaseTrans->CreerTransaction(simulation, t);
  return t;
}

// Reports whether the transaction manager is busy; a base without one answers false.
bool TBaseXi::EstEnSimulation() const { return FBaseTrans && FBaseTrans->EstOccupee(); }

// --- auxiliary objects

void TBaseXi::AjouterObjet(std::type_index classe, TObjetAux objet, bool possede) {
  // Also drops the old ownership mark, so a replacement added with possede false does not inherit
  // it.
  LibererObjet(classe);  // an object kept before under the class
  FObjetsParClasse.insert_or_assign(classe, std::move(objet));
  if (possede) FClassesPossedees.push_back(classe);
}

void TBaseXi::LibererObjet(std::type_index classe) {
  auto it = FObjetsParClasse.find(classe);
  auto p = std::find(FClassesPossedees.rbegin(), FClassesPossedees.rend(), classe);
  // Done before the return for a missing object, because the destructor's loop ends only if its
  // calls shorten this list. A reverse iterator's base is one place further on: with A, B, C and p
  // on B, p.base() is C and next(p).base() is B, the one to erase.
  if (p != FClassesPossedees.rend()) FClassesPossedees.erase(std::next(p).base());
  if (it == FObjetsParClasse.end()) return;
  // Moved out first, so the object is destroyed on leaving, when the map no longer holds it and
  // can be used again by its destructor.
  TObjetAux o = std::move(it->second);
  FObjetsParClasse.erase(it);
}

// --- for the network base

void TBaseXi::ViderTables() {
  for (const auto& t : FTables) t->Vider();
  FSingletons->Initialiser();
}

void TBaseXi::ApresChargementTables() {
  for (const auto& t : FTables) t->ApresChargement();
}

// --- TSetupBaseXi

void TSetupBaseXi::DebuterTransaction(TBaseXi& base, TypeTransactionBaseXi& transaction) {
  // One record per table, at the same index as in FTables. The list gets its full size before the
  // first Debuter, so started records are not moved by growth.
  transaction.FTransactionsXi.assign(base.FTables.size(), TypeTransactionXi{});
  for (size_t i = 0; i < base.FTables.size(); ++i) transaction.FTransactionsXi[i].Debuter(base.FTables[i].get());
  transaction.FSingletons = base.FSingletons.get();
  transaction.FSingletons->Debuter();
}

void TSetupBaseXi::ValiderTransaction(TypeTransactionBaseXi& transaction) {
  for (TypeTransactionXi& t : transaction.FTransactionsXi) t.Commit();
  transaction.FTransactionsXi.clear();
  // The pointer is cleared before Commit runs, and the table records are gone, so ending the same
  // transaction again does nothing.
  if (transaction.FSingletons) std::exchange(transaction.FSingletons, nullptr)->Commit();
}

// Same order as validation, tables then singletons, with Rollback in place of Commit.
void TSetupBaseXi::AnnulerTransaction(TypeTransactionBaseXi& transaction) {
  for (TypeTransactionXi& t : transaction.FTransactionsXi) t.Rollback();
  transaction.FTransactionsXi.clear();
  if (transaction.FSingletons) std::exchange(transaction.FSingletons, nullptr)->Rollback();
}

// Calls neither Commit nor Rollback; a later ValiderTransaction or AnnulerTransaction on this
// record has nothing left to act on.
void TSetupBaseXi::OublierTransaction(TypeTransactionBaseXi& transaction) {
  transaction.FTransactionsXi.clear();
  transaction.FSingletons = nullptr;
}

void TSetupBaseXi::SetBaseTrans(TBaseXi& base, IBaseTrans* gestionnaire) { base.FBaseTrans = gestionnaire; }

void TSetupBaseXi::ChangerListeProxies(TBaseXi& base, TListeProxiesServicesAbstraite* liste) {
  // Setting the list already in place is skipped, so SetListeProxies runs only on a real change.
  if (base.FListeProxies != liste) base.SetListeProxies(liste);
}

}  // namespace kc
