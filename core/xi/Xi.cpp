/*
 * Stores a table's records under article numbers that start at 1, with hooks that can refuse a
 * change and are told once it is made. A write asks the hooks, opens the transaction level that
 * earlier begins left pending, updates the article array and the freed numbers, then notifies the
 * hooks. Each level lists its backups and its created and deleted articles; a commit hands them to
 * the enclosing level or releases them, a rollback undoes them. What shared tables build lazily
 * must be prepared before reader threads run.
 */
#include "core/xi/Xi.h"

#include <algorithm>
#include <atomic>
#include <boost/core/demangle.hpp>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <typeinfo>

#include "platform/PartageLectures.h"

namespace kc {

// ---------------------------------------------------------------------------
// Hooks

THookXi::THookXi(TCustomXi* table) : TObjetInterfacable(false), FTable(table) {}

THookXi::~THookXi() {
  // A hook still listed takes itself off the table, which would otherwise keep a dangling pointer.
  // The table clears FEnregistre before it destroys its own hooks, so they skip this.
  if (FEnregistre && FTable) FTable->RetirerHook(this);
}

void THookXi::Liberer() { Free(); }

// The defaults accept each change and do nothing afterwards, so a hook overrides just the events
// it needs.
bool THookXi::PeutInserer(uint32_t, const void*) { return true; }
void THookXi::ApresInsertion(uint32_t) {}
bool THookXi::PeutModifier(uint32_t, const void*, const void*) { return true; }
void THookXi::ApresModification(uint32_t) {}
bool THookXi::PeutSupprimer(uint32_t, const void*) { return true; }
void THookXi::ApresSuppression(uint32_t) {}
void THookXi::Vider() {}
void THookXi::EntrerModeBatch(std::span<const uint32_t>) {}
void THookXi::SortirModeBatch() {}

std::string NomDeClasse(const std::type_info& ti) {
  std::string n = boost::core::demangle(ti.name());
  // The search for "::" stops at the first '<', so that a namespace inside template arguments is
  // not taken for the class's own: "kc::A<kc::B>" gives "A<kc::B>".
  size_t fin = n.find('<');
  size_t p = n.rfind("::", fin == std::string::npos ? std::string::npos : fin);
  return p == std::string::npos ? n : n.substr(p + 2);
}

std::string TIndexXi::ToString() const {
  std::string r = NomDeClasse(typeid(*this));
  if (FComparateur) r += " " + FComparateur->ToString();
  return r;
}

// ---------------------------------------------------------------------------
// Creation index

TIndexCreation_::TIndexCreation_(TCustomXi* table) : TIndexXi(table) {}

// Converts a rank among the live articles, from 1, into a number by skipping the freed numbers,
// which are sorted. With 2 and 5 freed, the live numbers are 1, 3, 4, 6, and rank 3 gives 4. A
// rank out of range gives 0.
uint32_t TIndexCreation_::NumeroAuRang(int32_t rang) {
  uint32_t n = FTable->GetNbArticles();
  if (rang <= 0 || static_cast<uint32_t>(rang) > n) return 0;
  const TEnsemble_Transactionnel& libres = FTable->NumerosLibres();
  int32_t k = libres.Count();
  uint32_t r = static_cast<uint32_t>(rang);
  if (k == 0) return r;
  const uint32_t* f = libres.Donnees();
  // At or past the highest freed number, all k of them lie below the answer: with 2 and 5 freed,
  // rank 5 gives 7.
  if (r >= f[k - 1]) return r + static_cast<uint32_t>(k);
  // For a few freed numbers a plain walk is enough: the candidate moves up by one for each freed
  // number it reaches.
  if (k <= 7) {
    uint32_t candidat = r;
    for (int32_t i = 0; i < k; ++i) {
      if (candidat < f[i]) return candidat;
      ++candidat;
    }
    return candidat;
  }
  // The number of freed numbers below the answer is the count of freed
  // numbers f[i] with f[i] - i - 1 (the live numbers below f[i]) below r.
  int32_t lo = 0, hi = k;
  while (lo < hi) {
    int32_t m = (lo + hi) / 2;
    if (f[m] - static_cast<uint32_t>(m) - 1 < r)
      lo = m + 1;
    else
      hi = m;
  }
  return r + static_cast<uint32_t>(lo);
}

// Inverse of NumeroAuRang: the rank is the number less the freed numbers below it. With 2 and 5
// freed, number 6 has rank 4. An unknown number gives 0.
int32_t TIndexCreation_::RangDuNumero(uint32_t numero) {
  if (!FTable->ArticleExiste(numero)) return 0;
  const TEnsemble_Transactionnel& libres = FTable->NumerosLibres();
  return static_cast<int32_t>(numero) - libres.BorneInf(numero);
}

void TIndexCreation_::RangSuivant(int32_t& position, uint32_t& courant) {
  ++position;
  courant = NumeroAuRang(position);
}

std::vector<uint32_t> TIndexCreation_::TousLesNumeros() { return FTable->GetNumerosArticles(); }
int32_t TIndexCreation_::NbArticles() { return static_cast<int32_t>(FTable->GetNbArticles()); }

// ---------------------------------------------------------------------------
// Exceptions

EExceptionArticleInexistant::EExceptionArticleInexistant(const TCustomXi* table, uint32_t numero)
    : Exception(OptionsLibrairies().debug && table ? table->NomClasse() + " Article inexistant" : "Article inexistant"),
      FTable(table),
      FNumero(numero) {}

// ---------------------------------------------------------------------------
// Table

namespace {

// The tables to prepare before reader threads read (a table is listed from
// its first mark until it is prepared); reader threads mark and free tables
// of their own meanwhile.
std::mutex& VerrouTables() {
  // Allocated and never deleted, like the set below, so that a table destroyed during static
  // destruction can still use both.
  static std::mutex* v = new std::mutex;
  return *v;
}
std::unordered_set<TCustomXi*>& TablesAPreparer() {
  static auto* t = new std::unordered_set<TCustomXi*>;
  return *t;
}
// Whether TablesAPreparer may hold a table: the main thread gives its data
// up at every wait, mostly with nothing to prepare, and then takes no lock.
std::atomic<bool> gTablesAPreparer{false};
// Reader threads take scratch buffers one at a time (the main thread takes
// them only while no reader runs).
std::mutex gVerrouBuffersLecteurs;

}  // namespace

void PreparerLecturesPartageesTablesXi() {
  if (!gTablesAPreparer.load(std::memory_order_acquire)) return;
  std::vector<TCustomXi*> tables;
  {
    // The list is copied and emptied under the lock, but the tables are prepared after its
    // release: the mutex is not recursive, and a preparation that marked another table would lock
    // it again.
    std::lock_guard<std::mutex> garde(VerrouTables());
    tables.assign(TablesAPreparer().begin(), TablesAPreparer().end());
    TablesAPreparer().clear();
    gTablesAPreparer.store(false, std::memory_order_relaxed);
  }
  // Still marked while it is prepared: what the preparation itself touches
  // does not list it again.
  for (TCustomXi* t : tables) t->PreparerLecturesPartagees();
}

void TCustomXi::MarquerAPreparerLent() {
  std::lock_guard<std::mutex> garde(VerrouTables());
  TablesAPreparer().insert(this);
  gTablesAPreparer.store(true, std::memory_order_release);
  FAPreparer = true;
}

// Builds now what readers would otherwise build lazily, and without a lock, in a const method: the
// field information, then whatever each hook prepares. The mark is cleared last.
void TCustomXi::PreparerLecturesPartagees() {
  GetInfosChamps();
  for (auto& h : FHooks) h->PreparerLecturesPartagees();
  FAPreparer = false;
}

TCustomXi::TCustomXi(const TDescripteurArticle* classe)
    : TObjetInterfacable(false),
      FClasse(classe),
      FAllocBackups(classe->Ops, classe->TailleEntete, 5),
      FAllocArticles(classe->Ops, classe->TailleEntete, 10),
      FAllocBuffers(classe->Ops, 0, 1),
      FPartagee(!platform::TPartageLectures::EnLecture()) {
  // The empty article has a zeroed header and a default-constructed record. GetArticle returns it
  // in place of a missing article, so its contents must stay untouched.
  FIndexCreation.reset(new TIndexCreation_(this));
  size_t taille = classe->TailleEntete + classe->Ops.Taille;
  void* p = ::operator new(taille, std::align_val_t(classe->Ops.Alignement > 8 ? classe->Ops.Alignement : 8));
  FArticleVide = static_cast<TArticleXi_*>(p);
  std::memset(p, 0, classe->TailleEntete);
  FArticleVide->FClasse = classe;
  classe->Ops.Construire(FArticleVide->Donnees());
  MarquerAPreparer();
}

TCustomXi::~TCustomXi() {
  // The list holds raw pointers, so a table still waiting to be prepared has to leave it before it
  // dies.
  if (FAPreparer) {
    std::lock_guard<std::mutex> garde(VerrouTables());
    TablesAPreparer().erase(this);
  }
  try {
    // With pending begins left, AnnulerTransaction would merely count them down; at zero it rolls
    // back the open level at once. The loop then unwinds the enclosing levels, and no exception
    // may leave the destructor.
    FDebutsEnAttente = 0;
    while (FTransaction) AnnulerTransaction();
  } catch (...) {
  }
  FIndexCreation.reset();
  while (!FHooks.empty()) {
    TPossede<THookXi> h = std::move(FHooks.back());
    FHooks.pop_back();
    // Stops the hook's destructor from calling RetirerHook on a table that is itself being
    // destroyed.
    h->FEnregistre = false;
  }
  // Articles still live: destroy their records.
  FAllocArticles.Clear();
  FAllocBackups.Clear();
  FAllocBuffers.Clear();
  FClasse->Ops.Detruire(FArticleVide->Donnees());
  ::operator delete(FArticleVide, std::align_val_t(FClasse->Ops.Alignement > 8 ? FClasse->Ops.Alignement : 8));
}

std::string TCustomXi::NomClasse() const { return NomDeClasse(typeid(*this)); }

// The table takes ownership of the hook. It must be prepared again before shared reads, since the
// new hook has not been.
void TCustomXi::AjouterHook(TPossede<THookXi>&& h) {
  FHooks.push_back(std::move(h));
  FHooks.back()->FEnregistre = true;
  MarquerAPreparer();
}

void TCustomXi::RetirerHook(THookXi* h) {
  auto it = std::find_if(FHooks.begin(), FHooks.end(), [h](const TPossede<THookXi>& p) { return p.get() == h; });
  if (it == FHooks.end()) return;
  (void)it->release();  // being destroyed by its own Free
  // The pointer was released first: erasing an entry that still owned the hook would destroy it a
  // second time.
  FHooks.erase(it);
}

bool TCustomXi::EstHook(const THookXi* h) const {
  return std::any_of(FHooks.begin(), FHooks.end(), [h](const TPossede<THookXi>& p) { return p.get() == h; });
}

// Snapshot taken when a level opens. Its FTransaction is the enclosing level, and this is how
// levels are chained. A table with more state to restore overrides this and AffecterEtat together.
std::unique_ptr<TEtatXi> TCustomXi::CreerEtat() const {
  auto e = std::make_unique<TEtatXi>();
  e->FTransaction = FTransaction;
  e->FDebutsEnAttente = FDebutsEnAttente;
  e->FNbArticles = FNbArticles;
  return e;
}

void TCustomXi::AffecterEtat(const TEtatXi& etat) {
  FTransaction = etat.FTransaction;
  FDebutsEnAttente = etat.FDebutsEnAttente;
  FNbArticles = etat.FNbArticles;
}

void TCustomXi::VerifierEcriture() const {
  // A change met on a reader thread: the whole piece runs again on the main
  // thread.
  if (FPartagee && platform::TPartageLectures::EnLecture()) platform::TPartageLectures::RefuserEcriture();
}

// Only counts the begin. The level opens at the first change, so a transaction that changes
// nothing costs no snapshot.
void TCustomXi::DebuterTransaction() {
  VerifierEcriture();
  ++FDebutsEnAttente;
}

// Opens one real level for all the pending begins and keeps the surplus in the snapshot. Three
// begins followed by an insertion give one level whose snapshot holds 2: the first two commits
// count that down, the third commits the level.
void TCustomXi::OuvrirTransactionEnAttente() {
  if (FDebutsEnAttente <= 0) return;
  --FDebutsEnAttente;
  auto infos = std::make_unique<TInfosTransaction>();
  infos->FCopie = CreerEtat();
  // The step of 4 keeps the FEtat marks of different levels apart: FTampon + 1 means created in
  // the level, FTampon + 2 modified in it. The first level uses 5 and 6, the second 9 and 10.
  infos->FTampon = FTransaction ? FTransaction->FTampon + 4 : 4;
  for (const TPossede<THookXi>& h : FHooks) infos->FEtatsHooks.emplace_back(h.get(), h->SauverEtat());
  FNumerosLibres.InitTrans();
  FArticles.InitTrans();
  FTransaction = infos.release();
  FDebutsEnAttente = 0;
}

// Begins that opened no level are consumed first, then those folded into the open level; the level
// itself is merged only when neither is left.
void TCustomXi::ValiderTransaction() {
  if (FDebutsEnAttente > 0) {
    --FDebutsEnAttente;
    return;
  }
  TInfosTransaction* t = FTransaction;
  if (!t) return;
  if (t->FCopie->FDebutsEnAttente > 0) {
    --t->FCopie->FDebutsEnAttente;
    return;
  }
  ValiderInfos(t);
  FTransaction = t->FCopie->FTransaction;
  std::unique_ptr<TInfosTransaction> fini(t);  // no longer the table's
  FNumerosLibres.Commit();
  FArticles.Commit();
  // A hook may have been removed since the level opened; the saved pointer is used only if the
  // table still lists it.
  for (auto& [h, etat] : t->FEtatsHooks)
    if (EstHook(h)) h->ValiderEtat(etat.get());
}

// Undoes the whole open level at once. AffecterEtat then brings back the surplus begins as pending
// ones: after three begins and an insertion, one rollback removes the article and leaves two
// begins without a level.
void TCustomXi::AnnulerTransaction() {
  if (FDebutsEnAttente > 0) {
    --FDebutsEnAttente;
    return;
  }
  TInfosTransaction* t = FTransaction;
  if (!t) return;
  AnnulerInfos(t);
  for (auto& [h, etat] : t->FEtatsHooks)
    if (EstHook(h)) h->AnnulerEtat(etat.get());
  FNumerosLibres.Rollback();
  AffecterEtat(*t->FCopie);
  // The level is freed at the end of the scope, because its snapshot and hook states are read
  // above.
  std::unique_ptr<TInfosTransaction> fini(t);  // no longer the table's
  FArticles.Rollback();
}

void TCustomXi::LibererArticle(TArticleXi_* a) {
  FClasse->Ops.Detruire(a->Donnees());
  a->FEtat = -1;
  // The record is destroyed: give the element back without running it again.
  FAllocArticles.Rendre(a);
}

// Frees an article now or defers it. Without a level nothing can bring it back. If the same level
// created it, a rollback does not need it either, and it must leave FCrees or it would be freed
// twice. Otherwise it is kept until the level ends.
void TCustomXi::DisposerArticle(TInfosTransaction* t, TArticleXi_* a) {
  if (!t) {
    LibererArticle(a);
  } else if (a->FEtat == t->FTampon + 1) {
    // Searched from the end, where the latest creations are.
    auto it = std::find(t->FCrees.rbegin(), t->FCrees.rend(), a);
    if (it != t->FCrees.rend()) t->FCrees.erase(std::next(it).base());
    LibererArticle(a);
  } else {
    t->FSupprimes.push_back(a);
  }
}

// Merges a level into the enclosing one, e, or makes its changes final when e is null.
void TCustomXi::ValiderInfos(TInfosTransaction* t) {
  TInfosTransaction* e = t->FCopie->FTransaction;
  for (TBackupXi* b : t->FBackups) {
    TArticleXi_* a = b->FArticle;
    // The earlier mark must return before FSupprimes is handled, since DisposerArticle compares it
    // with e's. An article created in level 1 (mark 5), modified in level 2 (mark 10) and deleted
    // there goes back to 5, and is then freed as level 1's own creation.
    a->FEtat = b->FEtatPrecedent;
    if (!e || a->FEtat == e->FTampon + 1 || a->FEtat == e->FTampon + 2) {
      FAllocBackups.DetruireObjet(b);
    } else {
      // The enclosing level had not touched this article, so the backup also holds the content its
      // own rollback needs.
      e->FBackups.push_back(b);
      a->FEtat = e->FTampon + 2;
    }
  }
  t->FBackups.clear();
  for (TArticleXi_* a : t->FSupprimes) DisposerArticle(e, a);
  t->FSupprimes.clear();
  for (TArticleXi_* a : t->FCrees) {
    if (e) {
      a->FEtat = e->FTampon + 1;
      e->FCrees.push_back(a);
    } else {
      a->FEtat = -2;
    }
  }
  t->FCrees.clear();
}

// Copies the backups over the records and frees what the level created. Deleted articles were
// never freed, so forgetting the list is enough: the rollback of FArticles puts their pointers
// back.
void TCustomXi::AnnulerInfos(TInfosTransaction* t) {
  for (TBackupXi* b : t->FBackups) {
    TArticleXi_* a = b->FArticle;
    FClasse->Ops.Copier(reinterpret_cast<char*>(b) + FClasse->TailleEntete, a->Donnees());
    a->FEtat = b->FEtatPrecedent;
    FAllocBackups.DetruireObjet(b);
  }
  t->FBackups.clear();
  for (TArticleXi_* a : t->FCrees) LibererArticle(a);
  t->FCrees.clear();
  t->FSupprimes.clear();
}

void TCustomXi::ReserverInsertions(uint32_t nombre) {
  if (nombre == 0) return;
  VerifierEcriture();
  // Numbers freed earlier are taken first; a count past the array's bound
  // is not reserved (the insertions then grow it as usual).
  const int64_t total = static_cast<int64_t>(FArticles.Count()) + nombre;
  if (total > INT32_MAX) return;
  FArticles.Reserver(static_cast<int32_t>(total));
  const int32_t n = static_cast<int32_t>(nombre);
  for (const TPossede<THookXi>& h : FHooks) h->ReserverInsertions(n);
}

uint32_t TCustomXi::Inserer(const void* record) {
  VerifierEcriture();
  // Freed numbers are reused lowest first. With none left, the live numbers are exactly 1 to
  // FNbArticles, so the next one is free.
  uint32_t numero = FNumerosLibres.Count() > 0 ? FNumerosLibres[0] : FNbArticles + 1;
  for (const TPossede<THookXi>& h : FHooks) {
    // All hooks are asked before anything changes, so a refusal leaves the table and the pending
    // begins as they were.
    if (!h->PeutInserer(numero, record)) {
      FHookRefus = h.get();
      FStatut = kStatutInsertionRefusee;
      return 0;
    }
  }
  FHookRefus = nullptr;
  OuvrirTransactionEnAttente();
  auto* a = static_cast<TArticleXi_*>(FAllocArticles.AllouerObjet());
  a->FClasse = FClasse;
  a->FNumero = numero;
  try {
    FClasse->Ops.Copier(record, a->Donnees());
  } catch (...) {
    // The number is still unclaimed and the article is in no list, so freeing it is all there is
    // to undo.
    LibererArticle(a);
    throw;
  }
  if (FNumerosLibres.Count() > 0) FNumerosLibres.Delete(0);
  if (FTransaction) {
    a->FEtat = FTransaction->FTampon + 1;
    FTransaction->FCrees.push_back(a);
  }
  int32_t i = static_cast<int32_t>(numero - 1);
  // The slot already exists for a reused number, and also after the highest article was deleted,
  // since Supprimer empties a slot without shrinking the array.
  if (i < FArticles.Count())
    FArticles.Set(i, a);
  else
    FArticles.Add(a);
  ++FNbArticles;
  for (const TPossede<THookXi>& h : FHooks) h->ApresInsertion(numero);
  FStatut = kStatutInsere;
  return numero;
}

bool TCustomXi::Remplacer(uint32_t numero, const void* record) {
  VerifierEcriture();
  TArticleXi_* a = GetArticle(numero, 0);
  if (!a) {
    FStatut = kStatutModificationInexistant;
    return false;
  }
  for (const TPossede<THookXi>& h : FHooks) {
    if (!h->PeutModifier(numero, a->Donnees(), record)) {
      FHookRefus = h.get();
      FStatut = kStatutModificationRefusee;
      return false;
    }
  }
  FHookRefus = nullptr;
  OuvrirTransactionEnAttente();
  TInfosTransaction* t = FTransaction;
  // One backup per level is enough, taken before the first change. An article created in this
  // level needs none, as a rollback removes it entirely.
  if (t && a->FEtat != t->FTampon + 1 && a->FEtat != t->FTampon + 2) {
    auto* b = static_cast<TBackupXi*>(FAllocBackups.AllouerObjet());
    b->FArticle = a;
    b->FEtatPrecedent = a->FEtat;
    FClasse->Ops.Copier(a->Donnees(), reinterpret_cast<char*>(b) + FClasse->TailleEntete);
    a->FEtat = t->FTampon + 2;
    t->FBackups.push_back(b);
  }
  if (record != a->Donnees()) FClasse->Ops.Copier(record, a->Donnees());
  for (const TPossede<THookXi>& h : FHooks) h->ApresModification(numero);
  FStatut = kStatutFait;
  return true;
}

void TCustomXi::InitialiserNouvelArticle(void*) {}

bool TCustomXi::Supprimer(uint32_t numero) {
  VerifierEcriture();
  TArticleXi_* a = GetArticle(numero, 0);
  if (!a) {
    FStatut = kStatutSuppressionInexistant;
    return false;
  }
  for (const TPossede<THookXi>& h : FHooks) {
    if (!h->PeutSupprimer(numero, a->Donnees())) {
      FHookRefus = h.get();
      FStatut = kStatutSuppressionInexistant;
      return false;
    }
  }
  FHookRefus = nullptr;
  OuvrirTransactionEnAttente();
  // Freed numbers must all stay below the highest live number; Inserer and NumeroAuRang rely on
  // it. Deleting a lower number adds it to the set. Deleting the highest drops the freed numbers
  // it leaves on top: with 1, 3, 6 live and 2, 4, 5 freed, deleting 6 leaves only 2 freed.
  uint32_t plusHaut = FIndexCreation->NumeroAuRang(static_cast<int32_t>(FNbArticles));
  if (numero < plusHaut) {
    FNumerosLibres.Add(numero);
  } else {
    uint32_t nouveauPlusHaut = FIndexCreation->NumeroAuRang(static_cast<int32_t>(FNbArticles) - 1);
    while (FNumerosLibres.Count() > 0 && FNumerosLibres[FNumerosLibres.Count() - 1] > nouveauPlusHaut)
      FNumerosLibres.Delete(FNumerosLibres.Count() - 1);
  }
  FArticles.Set(static_cast<int32_t>(numero - 1), nullptr);
  DisposerArticle(FTransaction, a);
  // During this call the slot is already empty but FNbArticles still counts the deleted article.
  for (const TPossede<THookXi>& h : FHooks) h->ApresSuppression(numero);
  --FNbArticles;
  FStatut = kStatutFait;
  return true;
}

void TCustomXi::DebuterSuppressionMultiple(std::span<const uint32_t> numeros) {
  if (numeros.size() <= 70) return;
  // The level that pending begins wait for opens first, so that the hooks'
  // batch changes are made inside it and undone by its rollback.
  OuvrirTransactionEnAttente();
  for (const TPossede<THookXi>& h : FHooks) h->EntrerModeBatch(numeros);
}

// Must receive as many numbers as DebuterSuppressionMultiple did: both apply the same threshold,
// which is what pairs entering and leaving batch mode.
void TCustomXi::FinirSuppressionMultiple(std::span<const uint32_t> numeros) {
  if (numeros.size() <= 70) return;
  for (const TPossede<THookXi>& h : FHooks) h->SortirModeBatch();
}

// Stops at the first number that cannot be deleted and returns it, or 0 when all are gone. Earlier
// deletions stay, so a caller that wants all or nothing needs a transaction. A number listed twice
// fails at its second occurrence.
uint32_t TCustomXi::SupprimerNumeros(std::span<const uint32_t> numeros) {
  VerifierEcriture();
  struct Garde {
    TCustomXi* t;
    std::span<const uint32_t> n;
    // Leaves batch mode on an early return or an exception as well; a destructor must not throw,
    // hence the catch.
    ~Garde() {
      try {
        t->FinirSuppressionMultiple(n);
      } catch (...) {
      }
    }
  };
  DebuterSuppressionMultiple(numeros);
  Garde g{this, numeros};
  for (uint32_t n : numeros)
    if (!Supprimer(n)) return n;
  return 0;
}

bool TCustomXi::PeutModifierArticle(uint32_t) { return true; }
bool TCustomXi::PeutSupprimerArticle(uint32_t) { return true; }

// Hooks are emptied without being asked, so PeutSupprimer cannot hold an article back. Within a
// level the articles go through DisposerArticle, so that a rollback can restore them; otherwise
// the allocator drops them together. Numbering restarts at 1.
void TCustomXi::Vider() {
  VerifierEcriture();
  OuvrirTransactionEnAttente();
  for (const TPossede<THookXi>& h : FHooks) h->Vider();
  if (FTransaction) {
    for (int32_t i = 0; i < FArticles.Count(); ++i)
      if (TArticleXi_* a = FArticles[i]) DisposerArticle(FTransaction, a);
  } else {
    FAllocArticles.Clear();
  }
  FNumerosLibres.Clear();
  FArticles.Clear();
  FNbArticles = 0;
  FStatut = kStatutFait;
}

// For an unknown number, mode 0 gives null, 1 throws, and any other value gives the shared empty
// article.
TArticleXi_* TCustomXi::GetArticle(uint32_t numero, int32_t mode) const {
  if (ArticleExiste(numero)) return FArticles[static_cast<int32_t>(numero - 1)];
  switch (mode) {
    case 0: return nullptr;
    case 1: throw EExceptionArticleInexistant(this, numero);
    default: return FArticleVide;
  }
}

// For an unknown number, record receives the empty article's content and the result is false.
bool TCustomXi::LireArticle(uint32_t numero, void* record) const {
  TArticleXi_* a = GetArticle(numero, 3);
  FClasse->Ops.Copier(a->Donnees(), record);
  return a != FArticleVide;
}

const void* TCustomXi::GetDonneesArticle(uint32_t numero) const {
  TArticleXi_* a = GetArticle(numero, 0);
  return a ? a->Donnees() : nullptr;
}

void TCustomXi::VerifierArticleExiste(uint32_t numero, bool zeroAutorise) const {
  if (numero == 0 && zeroAutorise) return;
  if (!ArticleExiste(numero)) throw EExceptionArticleInexistant(this, numero);
}

std::vector<uint32_t> TCustomXi::GetNumerosArticles() const {
  std::vector<uint32_t> r;
  r.reserve(FNbArticles);
  for (uint32_t n : Numeros()) r.push_back(n);
  return r;
}

std::vector<uint32_t> TCustomXi::NumerosExistants(std::span<const uint32_t> numeros) const {
  std::vector<uint32_t> r;
  for (uint32_t n : numeros)
    if (ArticleExiste(n)) r.push_back(n);
  return r;
}

const TInfosChamps& TCustomXi::GetInfosChamps() const {
  // Built on first use without a lock, hence its place in PreparerLecturesPartagees.
  if (!FInfosChamps) FInfosChamps = std::make_unique<TInfosChamps>(FClasse->TypeInfo);
  return *FInfosChamps;
}

void* TCustomXi::PrendreBuffer() {
  if (!platform::TPartageLectures::EnLecture()) return FAllocBuffers.AllouerObjet();
  std::lock_guard<std::mutex> garde(gVerrouBuffersLecteurs);
  return FAllocBuffers.AllouerObjet();
}

void TCustomXi::RendreBuffer(void* buffer) {
  if (!platform::TPartageLectures::EnLecture()) return FAllocBuffers.DetruireObjet(buffer);
  // One lock serves all tables.
  std::lock_guard<std::mutex> garde(gVerrouBuffersLecteurs);
  FAllocBuffers.DetruireObjet(buffer);
}

// ---------------------------------------------------------------------------
// Debug dumps

namespace {

// Frames a dump as a marker, the content's size and the content, both words low byte first: a size
// of 300 is written 2C 01 00 00.
std::vector<uint8_t> Bloc(const TDebugStream& s) {
  std::vector<uint8_t> r;
  auto mot = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) r.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  mot(0xDEADBEEFu);
  mot(static_cast<uint32_t>(s.Octets().size()));
  r.insert(r.end(), s.Octets().begin(), s.Octets().end());
  return r;
}

}  // namespace

std::vector<uint8_t> TDbgXi::NomsChamps(const TCustomXi& table) {
  try {
    TDebugStream s;
    table.GetInfosChamps().AjouterNomsChamps(s);
    return Bloc(s);
  } catch (...) {
    // An empty result means failure: a successful dump holds at least the 8 bytes of its two
    // leading words.
    return {};
  }
}

// Dumps the ranks from rangDebut to rangFin inclusive, in creation order when no index is given. A
// rank past the end is not an error: the creation index answers 0, which is written with the
// content of a missing article.
std::vector<uint8_t> TDbgXi::Contenu(TCustomXi& table, TIndexXi* index, int32_t rangDebut, int32_t rangFin) {
  try {
    if (!index) index = table.IndexCreation();
    const TInfosChamps& ic = table.GetInfosChamps();
    TDebugStream s;
    for (int32_t r = rangDebut; r <= rangFin; ++r) {
      uint32_t n = index->NumeroAuRang(r);
      s.AjouterChaine(std::to_string(n));
      if (const void* d = table.GetDonneesArticle(n))
        ic.AjouterStrContenu(s, d);
      else
        ic.AjouterContenuInexistant(s);
    }
    return Bloc(s);
  } catch (...) {
    return {};
  }
}

}  // namespace kc
