#include "model/BaseXi.h"

#include <algorithm>
#include <cstdio>

#include "app/JournalEvenements.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"

namespace kc {

namespace {

TBaseXi::TFabriqueGestionnaireInvocateurs gFabriqueGestionnaireInvocateurs = nullptr;

// Writes an anomaly of the base to the event journal (standard error when the
// program has none).
void JournaliserAnomalie(const std::string& texte1, const std::string& texte2) {
  if (Intf<IJournauxEvenements> j = TSingletonDictionnaireExtensions::TryGet<IJournauxEvenements>())
    j->Ecrire("Base", cPrioriteAnomalie, texte1, texte2, 1);
  else
    std::fprintf(stderr, "Base : %s : %s : %s\n", cPrioriteAnomalie, texte1.c_str(), texte2.c_str());
}

}  // namespace

void TGestionnaireInvocateursBase::InvoquerViaProxy(const TGUID& service, int32_t methode, const void*,
                                                    const std::vector<uint8_t>&, IInterface*,
                                                    std::vector<uint8_t>&) {
  throw Exception(Format("Aucun proxy pour la méthode %d du service %s", {methode, service.ToString()}));
}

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
  FObjetsParClasse.clear();
  FGestionnaires.clear();
  FSingletons.reset();
  // Queries before the tables they read, tables before the parameter objects.
  for (auto it = FRequetes.rbegin(); it != FRequetes.rend(); ++it) (*it)->Free();
  FRequetes.clear();
  FTablesParClasse.clear();
  FTablesParAncetre.clear();
  for (auto it = FTables.rbegin(); it != FTables.rend(); ++it)
    if (*it) (*it)->Free();
  FTables.clear();
  for (auto it = FParametres.rbegin(); it != FParametres.rend(); ++it) (*it)->Free();
  FParametres.clear();
  FPublisher.reset();
  FGestionnaireInvocateurs.reset();
  FAssocGenres.reset();
}

// --- registration

void TBaseXi::AjouterParametres(TParametresBase* parametres) {
  FParametres.push_back(parametres);
  parametres->SetPublisher(FPublisher.get());
}

void TBaseXi::AjouterTable(TXiClientServeur_* table) {
  FTables.push_back(table);
  FTablesParClasse[std::type_index(typeid(*table))] = table;
}

void TBaseXi::AjouterRequetes(TRequetesXi* requetes) { FRequetes.push_back(requetes); }

void TBaseXi::DeclarerReferencementsTables() {
  for (TXiClientServeur_* t : FTables) t->SetAssocGenres(FAssocGenres.get());
  for (TXiClientServeur_* t : FTables) t->DeclarerReferencements();
}

TXiClientServeur_* TBaseXi::GetTableFromType(const std::type_info& classe) const {
  auto it = FTablesParClasse.find(std::type_index(classe));
  return it == FTablesParClasse.end() ? nullptr : it->second;
}

// --- initial articles

void TBaseXi::DeclarerGestionnaireArticlesInitiaux(const std::type_info& classeTable,
                                                   const Intf<IGestionnaireArticlesInitiaux>& gestionnaire) {
  FGestionnaires[std::type_index(classeTable)] = gestionnaire;
}

void TBaseXi::CreerArticlesInitiaux(const std::type_info* classeTable, bool sansCreation) {
  if (classeTable) {
    CreerArticlesInitiauxTable(*classeTable, sansCreation);
    return;
  }
  // A copy: a manager may not add tables, but the walk must not depend on it.
  std::vector<TXiClientServeur_*> tables = FTables;
  for (TXiClientServeur_* t : tables)
    if (t) CreerArticlesInitiauxTable(typeid(*t), sansCreation);
}

void TBaseXi::CreerArticlesInitiauxTable(const std::type_info& classe, bool sansCreation) {
  auto g = FGestionnaires.find(std::type_index(classe));
  TXiClientServeur_* table = GetTableFromType(classe);
  if (g == FGestionnaires.end() || !g->second || !table) return;
  Intf<IGestionnaireArticlesInitiaux> gestionnaire = g->second;
  uint32_t nbAvant = table->GetNbArticles();
  try {
    gestionnaire->Preparer(sansCreation);
    gestionnaire->CreerArticlesObligatoires(sansCreation);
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
  if (!FBaseTrans) throw Exception("TBaseXi.CreerTransaction : aucun gestionnaire de transactions");
  Intf<ITransactionBase> t;
  FBaseTrans->CreerTransaction(simulation, t);
  return t;
}

bool TBaseXi::EstEnSimulation() const { return FBaseTrans && FBaseTrans->EstOccupee(); }

// --- auxiliary objects

void TBaseXi::AjouterObjet(std::type_index classe, void* objet, void (*liberer)(void*)) {
  LibererObjet(classe);  // an object kept before under the class
  FObjetsParClasse[classe] = TObjetAux{objet, liberer};
  if (liberer) FClassesPossedees.push_back(classe);
}

void TBaseXi::LibererObjet(std::type_index classe) {
  auto it = FObjetsParClasse.find(classe);
  auto p = std::find(FClassesPossedees.rbegin(), FClassesPossedees.rend(), classe);
  if (p != FClassesPossedees.rend()) FClassesPossedees.erase(std::next(p).base());
  if (it == FObjetsParClasse.end()) return;
  TObjetAux o = it->second;
  FObjetsParClasse.erase(it);
  if (o.Liberer) o.Liberer(o.Objet);
}

// --- for the network base

void TBaseXi::ViderTables() {
  for (TXiClientServeur_* t : FTables)
    if (t) t->Vider();
  FSingletons->Initialiser();
}

void TBaseXi::ApresChargementTables() {
  for (TXiClientServeur_* t : FTables)
    if (t) t->ApresChargement();
}

// --- TSetupBaseXi

void TSetupBaseXi::DebuterTransaction(TBaseXi& base, TypeTransactionBaseXi& transaction) {
  transaction.FTransactionsXi.assign(base.FTables.size(), TypeTransactionXi{});
  for (size_t i = 0; i < base.FTables.size(); ++i)
    if (base.FTables[i]) transaction.FTransactionsXi[i].Debuter(base.FTables[i]);
  transaction.FSingletons = base.FSingletons.get();
  transaction.FSingletons->Debuter();
}

void TSetupBaseXi::ValiderTransaction(TypeTransactionBaseXi& transaction) {
  for (TypeTransactionXi& t : transaction.FTransactionsXi) t.Commit();
  transaction.FTransactionsXi.clear();
  if (transaction.FSingletons) std::exchange(transaction.FSingletons, nullptr)->Commit();
}

void TSetupBaseXi::AnnulerTransaction(TypeTransactionBaseXi& transaction) {
  for (TypeTransactionXi& t : transaction.FTransactionsXi) t.Rollback();
  transaction.FTransactionsXi.clear();
  if (transaction.FSingletons) std::exchange(transaction.FSingletons, nullptr)->Rollback();
}

void TSetupBaseXi::OublierTransaction(TypeTransactionBaseXi& transaction) {
  transaction.FTransactionsXi.clear();
  transaction.FSingletons = nullptr;
}

void TSetupBaseXi::SetBaseTrans(TBaseXi& base, IBaseTrans* gestionnaire) { base.FBaseTrans = gestionnaire; }

void TSetupBaseXi::ChangerListeProxies(TBaseXi& base, TListeProxiesServicesAbstraite* liste) {
  if (base.FListeProxies != liste) base.SetListeProxies(liste);
}

}  // namespace kc
