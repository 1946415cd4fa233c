#pragma once
// Sets and lists passed by value: sorted sets of numbers and strings, ordered
// lists of integers, numbers and objects. Copies share their storage until one
// of them is written (copy on write). Positions are 0-based; a negative
// position counts from the end.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/Exception.h"

namespace kc {

// Storage shared between copies: a counted array whose length is the capacity
// and a count of the elements in use.
template <class T>
class TListeBase_ {
 public:
  using value_type = T;

  int32_t Count() const { return FCount; }
  bool Vide() const { return FCount == 0; }

  // The element at position n (negative: from the end); ERangeError outside.
  const T& GetVal(int32_t n) const {
    if (n < 0) n += FCount;
    if (n < 0 || n >= FCount) throw ERangeError();
    return (*FItems)[static_cast<size_t>(n)];
  }
  const T& operator[](int32_t n) const { return GetVal(n); }

  // Count 0, storage kept.
  void Clear() { FCount = 0; }

  // A copy of the elements in use.
  std::vector<T> Items() const {
    if (FCount == 0) return {};
    return std::vector<T>(FItems->begin(), FItems->begin() + FCount);
  }

  // Forward walk over the elements as they were when it began (the walk keeps
  // the storage it shares; writing to the list meanwhile copies it).
  class TIterateurFwd {
   public:
    TIterateurFwd(std::shared_ptr<std::vector<T>> items, int32_t index) : FItems(std::move(items)), FIndex(index) {}
    const T& operator*() const { return (*FItems)[static_cast<size_t>(FIndex)]; }
    TIterateurFwd& operator++() {
      ++FIndex;
      return *this;
    }
    bool operator!=(const TIterateurFwd& o) const { return FIndex != o.FIndex; }
    bool operator==(const TIterateurFwd& o) const { return FIndex == o.FIndex; }

   private:
    std::shared_ptr<std::vector<T>> FItems;
    int32_t FIndex;
  };
  TIterateurFwd begin() const { return TIterateurFwd(FItems, 0); }
  TIterateurFwd end() const { return TIterateurFwd(nullptr, FCount); }

 protected:
  // Capacity (the storage's length).
  int32_t Capacite() const { return FItems ? static_cast<int32_t>(FItems->size()) : 0; }

  // Makes the storage this record's own (copies it when shared).
  void Propre() {
    if (!FItems) {
      FItems = std::make_shared<std::vector<T>>();
    } else if (FItems.use_count() > 1) {
      FItems = std::make_shared<std::vector<T>>(*FItems);
    }
  }
  T* Donnees() {
    Propre();
    return FItems->data();
  }
  const T* DonneesLecture() const { return FItems ? FItems->data() : nullptr; }

  // Room for one more element: 8 while small, else count + count div 2.
  void PreparerAjout() {
    Propre();
    if (FCount >= Capacite()) {
      int32_t n = FCount <= 7 ? 8 : FCount + FCount / 2;
      FItems->resize(static_cast<size_t>(n));
    }
  }
  void Reserver(int32_t n) {
    Propre();
    if (Capacite() < n) FItems->resize(static_cast<size_t>(n));
  }

  void InsererA(int32_t pos, const T& x) {
    PreparerAjout();
    auto& v = *FItems;
    for (int32_t i = FCount; i > pos; --i) v[static_cast<size_t>(i)] = std::move(v[static_cast<size_t>(i - 1)]);
    v[static_cast<size_t>(pos)] = x;
    ++FCount;
  }
  int32_t AjouterFin(const T& x) {
    PreparerAjout();
    (*FItems)[static_cast<size_t>(FCount)] = x;
    return FCount++;
  }
  T SupprimerA(int32_t pos) {
    if (pos < 0) pos += FCount;
    if (pos < 0 || pos >= FCount) throw ERangeError();
    Propre();
    auto& v = *FItems;
    T x = std::move(v[static_cast<size_t>(pos)]);
    for (int32_t i = pos; i + 1 < FCount; ++i) v[static_cast<size_t>(i)] = std::move(v[static_cast<size_t>(i + 1)]);
    --FCount;
    v[static_cast<size_t>(FCount)] = T{};
    return x;
  }
  std::vector<T>& ItemsParRef() {
    Propre();
    FItems->resize(static_cast<size_t>(FCount));
    return *FItems;
  }

  int32_t FCount = 0;
  std::shared_ptr<std::vector<T>> FItems;
};

// Sorted set without duplicates; Cmp(a, b) → negative, 0, positive.
template <class T, class Cmp>
class TEnsembleTrie_ : public TListeBase_<T> {
  using B = TListeBase_<T>;

 public:
  TEnsembleTrie_() = default;
  TEnsembleTrie_(std::initializer_list<T> v) { Assign(std::span<const T>(v.begin(), v.size())); }

  // Binary search over bornInf..count-1: true with the position of x, or false
  // with the position where x would be inserted.
  bool Dichotomy(const T& x, int32_t& position, int32_t borneInf = 0) const {
    int32_t lo = borneInf, hi = B::FCount - 1;
    const T* d = B::DonneesLecture();
    while (lo <= hi) {
      int32_t m = (lo + hi) / 2;
      int32_t c = Cmp::Comparer(d[m], x);
      if (c == 0) {
        position = m;
        return true;
      }
      if (c < 0)
        lo = m + 1;
      else
        hi = m - 1;
    }
    position = lo;
    return false;
  }

  bool Contains(const T& x) const {
    int32_t p;
    return Dichotomy(x, p);
  }

  // True when x was added (false when already there). Appending in ascending
  // order costs no search.
  bool Add(const T& x) {
    if (B::FCount == 0 || Cmp::Comparer(B::DonneesLecture()[B::FCount - 1], x) < 0) {
      B::AjouterFin(x);
      return true;
    }
    int32_t p;
    if (Dichotomy(x, p)) return false;
    B::InsererA(p, x);
    return true;
  }
  void Add(std::span<const T> v) { *this = *this + DepuisValeurs(v); }
  void Add(std::initializer_list<T> v) { Add(std::span<const T>(v.begin(), v.size())); }
  // Adds a set; answers how many elements were added.
  int32_t Add(const TEnsembleTrie_& autre) {
    int32_t avant = B::FCount;
    *this = *this + autre;
    return B::FCount - avant;
  }
  // Adds values given in any order.
  void AddNotSorted(std::span<const T> v) {
    for (const T& x : v) Add(x);
  }
  void Assign(std::span<const T> v) {
    B::FCount = 0;
    B::Reserver(static_cast<int32_t>(v.size()));
    for (const T& x : v) Add(x);
  }
  void Assign(std::initializer_list<T> v) { Assign(std::span<const T>(v.begin(), v.size())); }

  friend TEnsembleTrie_ operator+(const TEnsembleTrie_& a, const TEnsembleTrie_& b) {
    if (b.FCount == 0) return a;
    if (a.FCount == 0) return b;
    TEnsembleTrie_ r;
    r.Reserver(a.FCount + b.FCount);
    const T* x = a.DonneesLecture();
    const T* y = b.DonneesLecture();
    int32_t i = 0, j = 0;
    while (i < a.FCount && j < b.FCount) {
      int32_t c = Cmp::Comparer(x[i], y[j]);
      if (c < 0) {
        r.AjouterFin(x[i++]);
      } else if (c > 0) {
        r.AjouterFin(y[j++]);
      } else {
        r.AjouterFin(x[i++]);
        ++j;
      }
    }
    while (i < a.FCount) r.AjouterFin(x[i++]);
    while (j < b.FCount) r.AjouterFin(y[j++]);
    return r;
  }
  // Same count and same elements in order.
  friend bool operator==(const TEnsembleTrie_& a, const TEnsembleTrie_& b) {
    if (a.FCount != b.FCount) return false;
    for (int32_t i = 0; i < a.FCount; ++i)
      if (Cmp::Comparer(a.DonneesLecture()[i], b.DonneesLecture()[i]) != 0) return false;
    return true;
  }
  friend TEnsembleTrie_ operator-(const TEnsembleTrie_& a, const TEnsembleTrie_& b) {
    if (b.FCount == 0 || a.FCount == 0) return a;
    TEnsembleTrie_ r;
    int32_t borne = 0;
    for (int32_t i = 0; i < a.FCount; ++i) {
      const T& v = a.DonneesLecture()[i];
      int32_t p;
      if (!b.Dichotomy(v, p, borne)) r.AjouterFin(v);
      borne = p;
    }
    return r;
  }

 protected:
  static TEnsembleTrie_ DepuisValeurs(std::span<const T> v) {
    TEnsembleTrie_ e;
    e.Assign(v);
    return e;
  }
};

struct TComparaisonCardinal_ {
  static int32_t Comparer(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
};
struct TComparaisonStringSensibleCasse_ {
  static int32_t Comparer(const std::string& a, const std::string& b);
};

// Sorted set of 32-bit unsigned numbers.
class TypeEnsembleCardinal : public TEnsembleTrie_<uint32_t, TComparaisonCardinal_> {
  using B = TEnsembleTrie_<uint32_t, TComparaisonCardinal_>;

 public:
  using B::B;
  TypeEnsembleCardinal(const B& b) : B(b) {}  // NOLINT: set algebra results

  uint32_t Delete(int32_t position) { return SupprimerA(position); }
  bool Remove(uint32_t x) {
    int32_t p;
    if (!Dichotomy(x, p)) return false;
    SupprimerA(p);
    return true;
  }
  void Remove(std::span<const uint32_t> v) { *this = *this - DepuisValeurs(v); }
  void Remove(std::initializer_list<uint32_t> v) { Remove(std::span<const uint32_t>(v.begin(), v.size())); }
  void Intersect(std::span<const uint32_t> v) { *this = *this * TypeEnsembleCardinal(DepuisValeurs(v)); }
  void Intersect(std::initializer_list<uint32_t> v) { Intersect(std::span<const uint32_t>(v.begin(), v.size())); }
  bool IsEqual(std::span<const uint32_t> v) const;
  bool IsEqual(std::initializer_list<uint32_t> v) const { return IsEqual(std::span<const uint32_t>(v.begin(), v.size())); }
  bool FindPos(uint32_t x, int32_t& position) const { return Dichotomy(x, position); }
  std::vector<uint32_t>& _ItemsByRef() { return ItemsParRef(); }

  friend TypeEnsembleCardinal operator*(const TypeEnsembleCardinal& a, const TypeEnsembleCardinal& b);
};

struct TComparaisonDateTime_ {
  static int32_t Comparer(TDateTime a, TDateTime b) { return a < b ? -1 : (a > b ? 1 : 0); }
};

// Sorted set of date-times compared exactly (two instants of one day are two
// elements).
class TypeEnsembleDateTime : public TEnsembleTrie_<TDateTime, TComparaisonDateTime_> {
  using B = TEnsembleTrie_<TDateTime, TComparaisonDateTime_>;

 public:
  using B::B;
  TypeEnsembleDateTime(const B& b) : B(b) {}  // NOLINT: set algebra results
  using TIterateurFwd = B::TIterateurFwd;
  using B::Capacite;

  // A walk over the elements present now (an Add meanwhile is not seen).
  TIterateurFwd GetEnumerator() const { return begin(); }
};

// Sorted set of strings, case-sensitive, in the program's locale.
class TypeEnsembleString : public TEnsembleTrie_<std::string, TComparaisonStringSensibleCasse_> {
  using B = TEnsembleTrie_<std::string, TComparaisonStringSensibleCasse_>;

 public:
  using B::B;
  TypeEnsembleString(const B& b) : B(b) {}  // NOLINT: set algebra results
};

// Ordered lists with duplicates.
template <class T>
class TListeOrdonnee_ : public TListeBase_<T> {
  using B = TListeBase_<T>;

 public:
  TListeOrdonnee_() = default;
  TListeOrdonnee_(std::initializer_list<T> v) { Append(std::span<const T>(v.begin(), v.size())); }

  int32_t Append(const T& x) { return B::AjouterFin(x); }
  void Append(std::span<const T> v) {
    B::Reserver(B::FCount + static_cast<int32_t>(v.size()));
    for (const T& x : v) B::AjouterFin(x);
  }
  void Append(std::initializer_list<T> v) { Append(std::span<const T>(v.begin(), v.size())); }
  void Assign(std::span<const T> v) {
    B::FCount = 0;
    Append(v);
  }
  void Assign(std::initializer_list<T> v) { Assign(std::span<const T>(v.begin(), v.size())); }
  T Delete(int32_t position) { return B::SupprimerA(position); }
};

template <class T>
class TListeNombres_ : public TListeOrdonnee_<T> {
  using B = TListeOrdonnee_<T>;

 public:
  using B::B;

  // First position at or after debut holding x; -(count + 1) when absent.
  int32_t IndexOf(T x, int32_t debut = 0) const {
    if (debut < 0) debut += B::FCount;
    if (debut < 0) debut = 0;
    const T* d = B::DonneesLecture();
    for (int32_t i = debut; i < B::FCount; ++i)
      if (d[i] == x) return i;
    return -(B::FCount + 1);
  }
  // Last position before apresFin holding x (0 or beyond the end: the count).
  int32_t LastIndexOf(T x, int32_t apresFin = 0) const {
    if (apresFin < 0) apresFin += B::FCount;
    if (apresFin == 0 || apresFin > B::FCount) apresFin = B::FCount;
    const T* d = B::DonneesLecture();
    for (int32_t i = apresFin - 1; i >= 0; --i)
      if (d[i] == x) return i;
    return -(B::FCount + 1);
  }
  bool Contains(T x) const { return IndexOf(x) >= 0; }
  // Deletes one occurrence of x (the last one when depuisFin); its position,
  // or the negative answer of the search.
  int32_t RemoveOnce(T x, bool depuisFin = false) {
    int32_t p = depuisFin ? LastIndexOf(x) : IndexOf(x);
    if (p >= 0) B::Delete(p);
    return p;
  }
};

using TypeListeInteger = TListeNombres_<int32_t>;

class TypeListeCardinal : public TListeNombres_<uint32_t> {
  using B = TListeNombres_<uint32_t>;

 public:
  using B::B;
  using B::Assign;
  using TComparaison = int32_t (*)(void* contexte, uint32_t a, uint32_t b);

  void Assign(const TypeListeCardinal& autre) { *this = autre; }
  void SetItems(std::vector<uint32_t> items) {
    FCount = static_cast<int32_t>(items.size());
    FItems = std::make_shared<std::vector<uint32_t>>(std::move(items));
  }
  // Appends, in ascending order, each value that the list did not hold before
  // the call (a value given twice and absent is appended twice).
  void AddNoDup(std::span<const uint32_t> v);
  void AddNoDup(std::initializer_list<uint32_t> v) { AddNoDup(std::span<const uint32_t>(v.begin(), v.size())); }
  void RemoveEvery(std::span<const uint32_t> v, bool depuisFin = false) {
    for (uint32_t x : v) RemoveOnce(x, depuisFin);
  }
  // Quicksort (not stable); without comparison, ascending unsigned order.
  void SortInPlace(TComparaison comparaison = nullptr, void* contexte = nullptr);
  // Sets the storage length; the count is cut to it.
  void Grow(int32_t longueur) {
    Propre();
    FItems->resize(static_cast<size_t>(longueur < 0 ? 0 : longueur));
    if (FCount > longueur) FCount = longueur < 0 ? 0 : longueur;
  }
  std::vector<uint32_t>& _ItemsByRef() { return ItemsParRef(); }
};

// List of strings in order, duplicates kept (event paths, lists of names).
// Capacity grows to 8, then by half; copies share the array until one writes.
class TypeListeString : public TListeOrdonnee_<std::string> {
  using B = TListeOrdonnee_<std::string>;

 public:
  using B::Append;
  TypeListeString() = default;
  TypeListeString(std::initializer_list<std::string> v) { Append(v); }

  // Appends the other list's strings (the list itself may be given).
  void Append(const TypeListeString& autre) {
    std::vector<std::string> v = autre.Items();
    for (const std::string& s : v) B::AjouterFin(s);
  }
  void Append(std::span<const std::string> v) {
    for (const std::string& s : v) B::AjouterFin(s);
  }
  void Append(std::initializer_list<std::string> v) { Append(std::span<const std::string>(v.begin(), v.size())); }
  // Empties the list, releasing its array, then appends each string.
  void Assign(std::span<const std::string> v) {
    FCount = 0;
    FItems.reset();
    Append(v);
  }
  void Assign(std::initializer_list<std::string> v) { Assign(std::span<const std::string>(v.begin(), v.size())); }
  const std::string& GetItem(int32_t position) const { return GetVal(position); }
  // Negative positions count from the end; ERangeError outside the list.
  void SetItem(int32_t position, std::string x) {
    if (position < 0) position += FCount;
    if (position < 0 || position >= FCount) throw ERangeError();
    Donnees()[position] = std::move(x);
  }
  int32_t Capacite() const { return B::Capacite(); }
};

// List of object references (not owned).
class TypeListeObjet : public TListeOrdonnee_<void*> {
  using B = TListeOrdonnee_<void*>;

 public:
  using B::B;
  // Removes every occurrence of x; answers how many.
  int32_t RemoveAll(void* x);
};

// Greatest common divisor (binary method); PGCD(a, 0) = a.
uint32_t PGCD(uint32_t a, uint32_t b);
// Divides both by their greatest common divisor.
void SimplifierFraction(uint32_t& numerateur, uint32_t& denominateur);

}  // namespace kc
