#pragma once
// Arrays (of 32-bit numbers or references, in the Xi tables) whose changes
// can be undone by nested transaction levels: each change journals its
// inverse operation until the level takes a whole-array backup (a Clear or a
// batch declaration), after which nothing more is journaled in that level.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "core/xi/AllocateurObjets.h"
#include "core/base/Exception.h"

namespace kc {

class EModeBatchInterdit : public Exception {
 public:
  using Exception::Exception;
};

enum class TypeGenreRollback : uint8_t { opInsert, opDel, opMove, opRestore, opSet };

// The elements of a transactional array: Capacity slots, the first Count in
// use. Growth: 20 slots, then n + n div 2 + 1, or what Reserver asked. Slots
// past Count are never read: they are not filled when storage is made.
template <class T>
struct TTableauTransactionnel {
  std::unique_ptr<T[]> Items;
  int32_t Count = 0;
  int32_t Capacity = 0;

  // A copy holding the count first elements of source in capacite slots.
  static TTableauTransactionnel Copie(const T* source, int32_t count, int32_t capacite) {
    TTableauTransactionnel t;
    if (capacite > 0) t.Items = std::make_unique_for_overwrite<T[]>(static_cast<size_t>(capacite));
    if (count > 0) std::copy(source, source + count, t.Items.get());
    t.Count = count;
    t.Capacity = capacite;
    return t;
  }
  // At least capacite slots (the elements kept).
  void Reserver(int32_t capacite) {
    if (capacite <= Capacity) return;
    auto nouveau = std::make_unique_for_overwrite<T[]>(static_cast<size_t>(capacite));
    if (Count) std::copy(Items.get(), Items.get() + Count, nouveau.get());
    Items = std::move(nouveau);
    Capacity = capacite;
  }
  void Agrandir() {
    if (Count < Capacity) return;
    Reserver(Capacity == 0 ? 20 : Capacity + Capacity / 2 + 1);
  }
  void Inserer(int32_t position, const T& valeur) {
    Agrandir();
    T* p = Items.get();
    std::copy_backward(p + position, p + Count, p + Count + 1);
    p[position] = valeur;
    ++Count;
  }
  void Supprimer(int32_t position) {
    T* p = Items.get();
    std::copy(p + position + 1, p + Count, p + position);
    --Count;
    p[Count] = T{};
  }
  void Deplacer(int32_t de, int32_t vers) {
    if (de == vers) return;
    T* p = Items.get();
    T v = p[de];
    if (de < vers)
      std::copy(p + de + 1, p + vers + 1, p + de);
    else
      std::copy_backward(p + vers, p + de, p + de + 1);
    p[vers] = v;
  }
};

template <class T>
struct TypeOpRollback {
  TypeGenreRollback Genre;
  TypeOpRollback* Next;  // the operation journaled before this one
  int32_t Position;      // opMove: the new position; opRestore: the element count
  int32_t Position2;     // opMove: the old position
  T Valeur;
  std::unique_ptr<T[]> Tableau;  // opRestore: the saved array (none when empty)
};

// A transaction level.
template <class T>
struct TTransaction {
  TypeOpRollback<T>* PrevOp;      // the journal's latest operation when the level opened
  TypeOpRollback<T>* FullBackup;  // this level's whole-array backup, none until taken
};

// The journal: its elements are the operations, built and destroyed in the
// allocator's elements; the levels, innermost last.
template <class T>
class TJournalRollback : public TAllocateurParBloc {
 public:
  using Op = TypeOpRollback<T>;
  static_assert(alignof(Op) <= 8);
  TJournalRollback() : TAllocateurParBloc(sizeof(Op), 3) {}
  ~TJournalRollback() override {
    while (FOp) Depiler();
  }
  void InitNewTrans() { FTransactions.push_back({FOp, nullptr}); }
  TTransaction<T>* Courante() { return FTransactions.empty() ? nullptr : &FTransactions.back(); }
  // Journals an operation; raises std::bad_alloc with nothing journaled.
  // A saved array passes to the operation only once it is journaled.
  Op* Journaliser(TypeGenreRollback genre, int32_t p1, int32_t p2, const T& valeur,
                  std::unique_ptr<T[]>&& tableau = nullptr) {
    void* place = Allouer();
    Op* op;
    try {
      op = ::new (place) Op{genre, FOp, p1, p2, valeur, std::move(tableau)};
    } catch (...) {
      Rendre(place);
      throw;
    }
    FOp = op;
    return op;
  }
  // Destroys the latest operation (and its saved array).
  void Depiler() noexcept {
    Op* op = FOp;
    FOp = op->Next;
    op->~Op();
    Rendre(op);
  }
  void PopTransaction() { FTransactions.pop_back(); }
  int32_t NbTrans() const { return static_cast<int32_t>(FTransactions.size()); }

  int32_t FNbBackups = 0;
  Op* FOp = nullptr;

 private:
  std::vector<TTransaction<T>> FTransactions;
};

// Every change leaves the array as it was when it raises (an element's copy
// that throws, memory), and journals nothing then. Elements that copy without
// throwing are changed in place; others on a copy that replaces the array.
template <class T>
class TCollection_Transactionnelle {
  static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>);

 public:
  using Op = TypeOpRollback<T>;
  TCollection_Transactionnelle() = default;
  TCollection_Transactionnelle(const TCollection_Transactionnelle&) = delete;
  TCollection_Transactionnelle& operator=(const TCollection_Transactionnelle&) = delete;
  virtual ~TCollection_Transactionnelle() = default;

  int32_t Count() const { return FTab.Count; }
  int32_t Capacite() const { return FTab.Capacity; }
  T GetVal(int32_t index) const {
    VerifierHorsBatch();
    if (index < 0 || index >= FTab.Count) throw ERangeError();
    return FTab.Items[index];
  }
  // Unchecked read (hot paths).
  T operator[](int32_t index) const { return FTab.Items[index]; }
  const T* Donnees() const { return FTab.Items.get(); }
  std::vector<T> Items() const {
    VerifierHorsBatch();
    return std::vector<T>(begin(), end());
  }
  const T* begin() const { return FTab.Items.get(); }
  const T* end() const { return FTab.Items.get() + FTab.Count; }

  T Delete(int32_t position) {
    VerifierHorsBatch();
    if (position < 0 || position >= FTab.Count) throw ERangeError();
    T v = FTab.Items[position];
    Changer(TypeGenreRollback::opInsert, position, 0, v, [&](TTableauTransactionnel<T>& t) { t.Supprimer(position); });
    return v;
  }

  void Clear() {
    VerifierHorsBatch();
    if (TTransaction<T>* t = FJournal ? FJournal->Courante() : nullptr) {
      if (!t->FullBackup) {
        // The array itself becomes the level's backup.
        t->FullBackup = FJournal->Journaliser(TypeGenreRollback::opRestore, FTab.Count, 0, T{}, std::move(FTab.Items));
        ++FJournal->FNbBackups;
      }
      FTab = {};
    }
    FTab.Count = 0;
  }
  // Room for at least `capacite` elements, so that adding up to that count
  // makes no copy (a table read announces its record count). Changes no
  // element and journals nothing; raises std::bad_alloc with the array as it
  // was.
  void Reserver(int32_t capacite) { FTab.Reserver(capacite); }
  // As Clear; outside a transaction, storage beyond `garder` slots is also
  // given back: a set emptied after a bulk use would keep its peak size.
  void ClearEtLiberer(int32_t garder) {
    Clear();
    if (FTab.Capacity > garder && !(FJournal && FJournal->Courante())) FTab = {};
  }

  // Opens a transaction level (the journal is created on first use).
  void InitTrans() {
    if (!FJournal) FJournal = std::make_unique<TJournalRollback<T>>();
    FJournal->InitNewTrans();
  }
  bool EnTransaction() const { return FJournal != nullptr; }
  int32_t NbTransactions() const { return FJournal ? FJournal->NbTrans() : 0; }
  int32_t NbBackups() const { return FJournal ? FJournal->FNbBackups : 0; }

  // Commits the innermost level.
  void Commit() {
    if (!FJournal || !FJournal->Courante()) return;
    if (FJournal->NbTrans() == 1) {
      FJournal.reset();
      return;
    }
    TTransaction<T> t = *FJournal->Courante();
    FJournal->PopTransaction();
    if (t.FullBackup) {
      TTransaction<T>* englobante = FJournal->Courante();
      if (!englobante->FullBackup) {
        englobante->FullBackup = t.FullBackup;
      } else {
        t.FullBackup->Tableau.reset();
        t.FullBackup->Position = 0;
      }
    }
  }

  // Rolls the innermost level back, whole, or not at all when it raises (an
  // element's copy that throws, memory): then the array, the journal and the
  // level are as they were. The array of the level's start is built aside
  // from the journal, then replaces the array.
  void Rollback() {
    VerifierHorsBatch();
    TTransaction<T>* t = FJournal ? FJournal->Courante() : nullptr;
    if (!t) return;
    // Operations above the level's backup (from inner levels) are dropped.
    Op* debut = t->FullBackup ? t->FullBackup : FJournal->FOp;
    TTableauTransactionnel<T> travail;
    bool construit = false;
    for (Op* op = debut; op != t->PrevOp; op = op->Next) {
      if (op->Genre == TypeGenreRollback::opRestore) {
        travail = TTableauTransactionnel<T>::Copie(op->Tableau.get(), op->Tableau ? op->Position : 0,
                                                   op->Tableau ? op->Position : 0);
      } else {
        if (!construit) travail = TTableauTransactionnel<T>::Copie(FTab.Items.get(), FTab.Count, FTab.Capacity);
        Inverser(travail, *op);
      }
      construit = true;
    }
    // Nothing below raises.
    if (construit) FTab = std::move(travail);
    while (FJournal->FOp != t->PrevOp) {
      if (FJournal->FOp->Genre == TypeGenreRollback::opRestore) --FJournal->FNbBackups;
      FJournal->Depiler();
    }
    if (FJournal->NbTrans() == 1)
      FJournal.reset();
    else
      FJournal->PopTransaction();
  }

  // Batch deletion: blanks the given positions at once (after a backup of the
  // array when a level is open); SortirModeBatch removes the blanks.
  void DeclarerModeBatch(std::span<const int32_t> positions) {
    if (FModeBatch) throw EModeBatchInterdit("modes batch imbriqués");
    TTransaction<T>* t = FJournal ? FJournal->Courante() : nullptr;
    if (t && !t->FullBackup) {
      auto copie = TTableauTransactionnel<T>::Copie(FTab.Items.get(), FTab.Count, FTab.Count > 0 ? FTab.Count : 1);
      t->FullBackup = FJournal->Journaliser(TypeGenreRollback::opRestore, FTab.Count, 0, T{}, std::move(copie.Items));
      ++FJournal->FNbBackups;
    }
    for (int32_t p : positions)
      if (p >= 0 && p < FTab.Count) FTab.Items[p] = T{};
    FModeBatch = true;
  }
  void SortirModeBatch() {
    if (!FModeBatch) return;
    T* items = FTab.Items.get();
    int32_t n = 0;
    for (int32_t i = 0; i < FTab.Count; ++i)
      if (items[i] != T{}) {
        if (n != i) items[n] = items[i];
        ++n;
      }
    for (int32_t i = n; i < FTab.Count; ++i) items[i] = T{};
    FTab.Count = n;
    FModeBatch = false;
  }
  bool ModeBatch() const { return FModeBatch; }

 protected:
  bool AJournaliser() const {
    TTransaction<T>* t = FJournal ? FJournal->Courante() : nullptr;
    return t && !t->FullBackup;
  }
  void VerifierHorsBatch() const {
    if (FModeBatch) throw EModeBatchInterdit("Opération interdite en mode batch suppression");
  }
  // Journals the inverse operation, then applies the change; when the change
  // raises, the array is as it was and the operation leaves the journal.
  template <class F>
  void Changer(TypeGenreRollback inverse, int32_t p1, int32_t p2, const T& valeur, F&& changement) {
    bool journal = AJournaliser();
    if (journal) FJournal->Journaliser(inverse, p1, p2, valeur);
    try {
      if constexpr (std::is_nothrow_copy_constructible_v<T> && std::is_nothrow_copy_assignable_v<T>) {
        changement(FTab);
      } else {
        auto copie = TTableauTransactionnel<T>::Copie(FTab.Items.get(), FTab.Count, FTab.Capacity);
        changement(copie);
        FTab = std::move(copie);
      }
    } catch (...) {
      if (journal) FJournal->Depiler();
      throw;
    }
  }
  void InsererSansControle(int32_t position, const T& valeur) {
    Changer(TypeGenreRollback::opDel, position, 0, valeur,
            [&](TTableauTransactionnel<T>& t) { t.Inserer(position, valeur); });
  }
  void RemplacerSansControle(int32_t position, const T& valeur) {
    T ancien = FTab.Items[position];
    Changer(TypeGenreRollback::opSet, position, 0, ancien,
            [&](TTableauTransactionnel<T>& t) { t.Items[position] = valeur; });
  }
  void DeplacerSansControle(int32_t de, int32_t vers) {
    if (de == vers) return;
    T v = FTab.Items[de];
    Changer(TypeGenreRollback::opMove, vers, de, v, [&](TTableauTransactionnel<T>& t) { t.Deplacer(de, vers); });
  }

  // Applies one inverse operation to an array being rolled back.
  static void Inverser(TTableauTransactionnel<T>& t, const Op& op) {
    switch (op.Genre) {
      case TypeGenreRollback::opInsert: t.Inserer(op.Position, op.Valeur); break;
      case TypeGenreRollback::opDel: t.Supprimer(op.Position); break;
      case TypeGenreRollback::opMove: t.Deplacer(op.Position, op.Position2); break;
      case TypeGenreRollback::opSet: t.Items[op.Position] = op.Valeur; break;
      case TypeGenreRollback::opRestore: break;
    }
  }

  TTableauTransactionnel<T> FTab;
  std::unique_ptr<TJournalRollback<T>> FJournal;
  bool FModeBatch = false;
};

// Ordered list with insertion, moves and replacement.
template <class T>
class TListe_Transactionnelle : public TCollection_Transactionnelle<T> {
  using B = TCollection_Transactionnelle<T>;

 public:
  void Insert(int32_t position, T valeur) {
    B::VerifierHorsBatch();
    if (position < 0 || position > B::Count()) throw ERangeError();
    B::InsererSansControle(position, valeur);
  }
  void Add(T valeur) { Insert(B::Count(), valeur); }
  void Set(int32_t position, T valeur) {
    B::VerifierHorsBatch();
    if (position < 0 || position >= B::Count()) throw ERangeError();
    B::RemplacerSansControle(position, valeur);
  }
  void MovePos(int32_t de, int32_t vers) {
    B::VerifierHorsBatch();
    if (de < 0 || de >= B::Count() || vers < 0 || vers >= B::Count()) throw ERangeError();
    B::DeplacerSansControle(de, vers);
  }
  // Removes every occurrence; answers how many.
  int32_t RemoveAll(T valeur) {
    B::VerifierHorsBatch();
    int32_t n = 0;
    for (int32_t i = B::Count() - 1; i >= 0; --i)
      if (B::FTab.Items[i] == valeur) {
        B::Delete(i);
        ++n;
      }
    return n;
  }
};

// Ascending set of unsigned 32-bit numbers without duplicates.
class TEnsemble_Transactionnel : public TCollection_Transactionnelle<uint32_t> {
 public:
  // Its index, or -(count + 1) when absent.
  int32_t Find(uint32_t valeur) const {
    VerifierHorsBatch();
    int32_t p;
    return Chercher(valeur, p) ? p : -(FTab.Count + 1);
  }
  bool Contains(uint32_t valeur) const {
    int32_t p;
    return Chercher(valeur, p);
  }
  bool Add(uint32_t valeur) {
    VerifierHorsBatch();
    int32_t p;
    if (FTab.Count > 0 && FTab.Items[FTab.Count - 1] < valeur) {
      p = FTab.Count;
    } else if (Chercher(valeur, p)) {
      return false;
    }
    InsererSansControle(p, valeur);
    return true;
  }
  bool Remove(uint32_t valeur) {
    VerifierHorsBatch();
    int32_t p;
    if (!Chercher(valeur, p)) return false;
    Delete(p);
    return true;
  }
  // Position of the first element not below valeur.
  int32_t BorneInf(uint32_t valeur) const {
    int32_t p;
    Chercher(valeur, p);
    return p;
  }

 protected:
  bool Chercher(uint32_t valeur, int32_t& position) const {
    int32_t lo = 0, hi = FTab.Count - 1;
    while (lo <= hi) {
      int32_t m = (lo + hi) / 2;
      uint32_t v = FTab.Items[m];
      if (v == valeur) {
        position = m;
        return true;
      }
      if (v < valeur)
        lo = m + 1;
      else
        hi = m - 1;
    }
    position = lo;
    return false;
  }
};

}  // namespace kc
