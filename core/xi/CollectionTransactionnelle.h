#pragma once
// Arrays of 32-bit numbers or references whose changes can be undone by
// nested transaction levels: each change journals its inverse operation until
// the level takes a whole-array backup (a Clear or a batch declaration), after
// which nothing more is journaled in that level.

#include <cstdint>
#include <cstring>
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

template <class T>
struct TypeOpRollback {
  TypeGenreRollback Genre;
  TypeOpRollback* Next;  // the operation journaled before this one
  int32_t Position;      // opMove: the new position; opRestore: the element count
  int32_t Position2;     // opMove: the old position
  T Valeur;
  T* Tableau;  // opRestore: the saved array
};

struct TTransaction {
  TTransaction* Next;  // the enclosing level
  void* PrevOp;        // the journal's latest operation when the level opened
  void* FullBackup;    // this level's whole-array backup, none until taken
};

// The journal: its elements are the operations.
template <class T>
class TJournalRollback : public TAllocateurParBloc {
 public:
  using Op = TypeOpRollback<T>;
  TJournalRollback() : TAllocateurParBloc(sizeof(Op), 3) {}
  ~TJournalRollback() override {
    for (Op* op = FOp; op; op = op->Next)
      if (op->Genre == TypeGenreRollback::opRestore) delete[] op->Tableau;
    while (FTransactionCourante) {
      TTransaction* t = FTransactionCourante;
      FTransactionCourante = t->Next;
      delete t;
    }
  }
  void InitNewTrans() {
    FTransactionCourante = new TTransaction{FTransactionCourante, FOp, nullptr};
    ++FNbTrans;
  }
  Op* Journaliser(TypeGenreRollback genre, int32_t p1, int32_t p2, T valeur, T* tableau) {
    Op* op = static_cast<Op*>(Allouer());
    *op = Op{genre, FOp, p1, p2, valeur, tableau};
    FOp = op;
    return op;
  }
  // Gives the latest operation back (its saved array is the caller's).
  void Depiler() {
    Op* op = FOp;
    FOp = op->Next;
    Rendre(op);
  }
  TTransaction* PopTransaction() {
    TTransaction* t = FTransactionCourante;
    FTransactionCourante = t->Next;
    --FNbTrans;
    return t;
  }

  int32_t FNbBackups = 0;
  Op* FOp = nullptr;
  TTransaction* FTransactionCourante = nullptr;
  int32_t FNbTrans = 0;
};

template <class T>
class TCollection_Transactionnelle {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8);

 public:
  using Op = TypeOpRollback<T>;
  TCollection_Transactionnelle() = default;
  TCollection_Transactionnelle(const TCollection_Transactionnelle&) = delete;
  TCollection_Transactionnelle& operator=(const TCollection_Transactionnelle&) = delete;
  virtual ~TCollection_Transactionnelle() {
    delete FJournal;
    delete[] FItems;
  }

  int32_t Count() const { return FCount; }
  T GetVal(int32_t index) const {
    VerifierHorsBatch();
    if (index < 0 || index >= FCount) throw ERangeError();
    return FItems[index];
  }
  // Unchecked read (hot paths).
  T operator[](int32_t index) const { return FItems[index]; }
  const T* Donnees() const { return FItems; }
  std::vector<T> Items() const {
    VerifierHorsBatch();
    return std::vector<T>(FItems, FItems + FCount);
  }
  const T* begin() const { return FItems; }
  const T* end() const { return FItems + FCount; }

  T Delete(int32_t position) {
    VerifierHorsBatch();
    if (position < 0 || position >= FCount) throw ERangeError();
    T v = FItems[position];
    std::memmove(FItems + position, FItems + position + 1, sizeof(T) * static_cast<size_t>(FCount - position - 1));
    --FCount;
    FItems[FCount] = T{};
    if (AJournaliser()) FJournal->Journaliser(TypeGenreRollback::opInsert, position, 0, v, nullptr);
    return v;
  }

  void Clear() {
    VerifierHorsBatch();
    if (FJournal && FJournal->FTransactionCourante) {
      TTransaction* t = FJournal->FTransactionCourante;
      if (!t->FullBackup) {
        t->FullBackup = FJournal->Journaliser(TypeGenreRollback::opRestore, FCount, 0, T{}, FItems);
        ++FJournal->FNbBackups;
      } else {
        delete[] FItems;
      }
      FItems = nullptr;
      FCapacity = 0;
    }
    FCount = 0;
  }

  // Opens a transaction level (the journal is created on first use).
  void InitTrans() {
    if (!FJournal) FJournal = new TJournalRollback<T>();
    FJournal->InitNewTrans();
  }
  bool EnTransaction() const { return FJournal != nullptr; }
  int32_t NbTransactions() const { return FJournal ? FJournal->FNbTrans : 0; }
  int32_t NbBackups() const { return FJournal ? FJournal->FNbBackups : 0; }

  // Commits the innermost level.
  void Commit() {
    if (!FJournal || !FJournal->FTransactionCourante) return;
    if (FJournal->FNbTrans == 1) {
      delete FJournal;
      FJournal = nullptr;
      return;
    }
    TTransaction* t = FJournal->PopTransaction();
    if (t->FullBackup) {
      TTransaction* englobante = FJournal->FTransactionCourante;
      if (!englobante->FullBackup) {
        englobante->FullBackup = t->FullBackup;
      } else {
        Op* b = static_cast<Op*>(t->FullBackup);
        delete[] b->Tableau;
        b->Tableau = nullptr;
        b->Position = 0;
      }
    }
    delete t;
  }

  // Rolls the innermost level back.
  void Rollback() {
    VerifierHorsBatch();
    if (!FJournal || !FJournal->FTransactionCourante) return;
    TJournalRollback<T>* j = FJournal;
    FJournal = nullptr;  // inverse operations are not journaled
    TTransaction* t = j->FTransactionCourante;
    if (t->FullBackup) {
      while (j->FOp != t->FullBackup) {
        Op* op = j->FOp;
        if (op->Genre == TypeGenreRollback::opRestore) {
          delete[] op->Tableau;
          --j->FNbBackups;
        }
        j->Depiler();
      }
    }
    while (j->FOp != t->PrevOp) {
      Op* op = j->FOp;
      if (op->Genre == TypeGenreRollback::opRestore) {
        delete[] FItems;
        FItems = op->Tableau;
        FCount = FCapacity = op->Position;
        if (!FItems) FCount = FCapacity = 0;
        --j->FNbBackups;
      } else {
        AppliquerOp(op->Genre, op->Position, op->Position2, op->Valeur);
      }
      j->Depiler();
    }
    if (j->FNbTrans == 1) {
      delete j;
    } else {
      delete j->PopTransaction();
      FJournal = j;
    }
  }

  // Batch deletion: blanks the given positions at once (after a backup of the
  // array when a level is open); SortirModeBatch removes the blanks.
  void DeclarerModeBatch(std::span<const int32_t> positions) {
    if (FModeBatch) throw EModeBatchInterdit("modes batch imbriqués");
    if (FJournal && FJournal->FTransactionCourante && !FJournal->FTransactionCourante->FullBackup) {
      T* copie = new T[static_cast<size_t>(FCount > 0 ? FCount : 1)];
      if (FCount) std::memcpy(copie, FItems, sizeof(T) * static_cast<size_t>(FCount));
      FJournal->FTransactionCourante->FullBackup =
          FJournal->Journaliser(TypeGenreRollback::opRestore, FCount, 0, T{}, copie);
      ++FJournal->FNbBackups;
    }
    for (int32_t p : positions)
      if (p >= 0 && p < FCount) FItems[p] = T{};
    FModeBatch = true;
  }
  void SortirModeBatch() {
    if (!FModeBatch) return;
    int32_t n = 0;
    for (int32_t i = 0; i < FCount; ++i)
      if (FItems[i] != T{}) FItems[n++] = FItems[i];
    for (int32_t i = n; i < FCount; ++i) FItems[i] = T{};
    FCount = n;
    FModeBatch = false;
  }
  bool ModeBatch() const { return FModeBatch; }

 protected:
  bool AJournaliser() const { return FJournal && FJournal->FTransactionCourante && !FJournal->FTransactionCourante->FullBackup; }
  void VerifierHorsBatch() const {
    if (FModeBatch) throw EModeBatchInterdit("Opération interdite en mode batch suppression");
  }
  void Agrandir() {
    if (FCount < FCapacity) return;
    int32_t n = FCapacity == 0 ? 20 : FCapacity + FCapacity / 2 + 1;
    T* nouveau = new T[static_cast<size_t>(n)]();
    if (FCount) std::memcpy(nouveau, FItems, sizeof(T) * static_cast<size_t>(FCount));
    delete[] FItems;
    FItems = nouveau;
    FCapacity = n;
  }
  void InsererSansControle(int32_t position, T valeur) {
    Agrandir();
    std::memmove(FItems + position + 1, FItems + position, sizeof(T) * static_cast<size_t>(FCount - position));
    FItems[position] = valeur;
    ++FCount;
    if (AJournaliser()) FJournal->Journaliser(TypeGenreRollback::opDel, position, 0, valeur, nullptr);
  }
  void RemplacerSansControle(int32_t position, T valeur) {
    T ancien = FItems[position];
    FItems[position] = valeur;
    if (AJournaliser()) FJournal->Journaliser(TypeGenreRollback::opSet, position, 0, ancien, nullptr);
  }
  void DeplacerSansControle(int32_t de, int32_t vers) {
    if (de == vers) return;
    T v = FItems[de];
    if (de < vers)
      std::memmove(FItems + de, FItems + de + 1, sizeof(T) * static_cast<size_t>(vers - de));
    else
      std::memmove(FItems + vers + 1, FItems + vers, sizeof(T) * static_cast<size_t>(de - vers));
    FItems[vers] = v;
    if (AJournaliser()) FJournal->Journaliser(TypeGenreRollback::opMove, vers, de, v, nullptr);
  }

  // Applies one inverse operation.
  virtual void AppliquerOp(TypeGenreRollback genre, int32_t position, int32_t position2, T valeur) {
    VerifierHorsBatch();
    switch (genre) {
      case TypeGenreRollback::opInsert: InsererSansControle(position, valeur); break;
      case TypeGenreRollback::opDel: Delete(position); break;
      case TypeGenreRollback::opMove: DeplacerSansControle(position, position2); break;
      case TypeGenreRollback::opSet: RemplacerSansControle(position, valeur); break;
      case TypeGenreRollback::opRestore: break;
    }
  }

  int32_t FCount = 0;
  int32_t FCapacity = 0;
  T* FItems = nullptr;
  TJournalRollback<T>* FJournal = nullptr;
  bool FModeBatch = false;
};

// Ordered list with insertion, moves and replacement.
template <class T>
class TListe_Transactionnelle : public TCollection_Transactionnelle<T> {
  using B = TCollection_Transactionnelle<T>;

 public:
  void Insert(int32_t position, T valeur) {
    B::VerifierHorsBatch();
    if (position < 0 || position > B::FCount) throw ERangeError();
    B::InsererSansControle(position, valeur);
  }
  void Add(T valeur) { Insert(B::FCount, valeur); }
  void Set(int32_t position, T valeur) {
    B::VerifierHorsBatch();
    if (position < 0 || position >= B::FCount) throw ERangeError();
    B::RemplacerSansControle(position, valeur);
  }
  void MovePos(int32_t de, int32_t vers) {
    B::VerifierHorsBatch();
    if (de < 0 || de >= B::FCount || vers < 0 || vers >= B::FCount) throw ERangeError();
    B::DeplacerSansControle(de, vers);
  }
  // Removes every occurrence; answers how many.
  int32_t RemoveAll(T valeur) {
    B::VerifierHorsBatch();
    int32_t n = 0;
    for (int32_t i = B::FCount - 1; i >= 0; --i)
      if (B::FItems[i] == valeur) {
        B::Delete(i);
        ++n;
      }
    return n;
  }
};

// Ascending set of unsigned 32-bit numbers without duplicates.
class TEnsemble_Transactionnel : public TCollection_Transactionnelle<uint32_t> {
  using B = TCollection_Transactionnelle<uint32_t>;

 public:
  // Its index, or -(count + 1) when absent.
  int32_t Find(uint32_t valeur) const {
    VerifierHorsBatch();
    int32_t p;
    return Chercher(valeur, p) ? p : -(FCount + 1);
  }
  bool Contains(uint32_t valeur) const {
    int32_t p;
    return Chercher(valeur, p);
  }
  bool Add(uint32_t valeur) {
    VerifierHorsBatch();
    int32_t p;
    if (FCount > 0 && FItems[FCount - 1] < valeur) {
      p = FCount;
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
    int32_t lo = 0, hi = FCount - 1;
    while (lo <= hi) {
      int32_t m = (lo + hi) / 2;
      uint32_t v = FItems[m];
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
  void AppliquerOp(TypeGenreRollback genre, int32_t position, int32_t position2, uint32_t valeur) override {
    B::AppliquerOp(genre, position, position2, valeur);
  }
};

}  // namespace kc
