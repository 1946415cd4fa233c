/*
 * Implements the heavier operations of the shared-storage sets and lists, plus fraction reduction.
 * Set intersection and equality rely on ascending, duplicate-free elements, whereas list
 * operations work on unsorted data and use temporary copies or an in-place sort. Mutations go
 * through the base class helpers, which detach shared storage before writing.
 */
#include "core/xi/Listes.h"

#include <algorithm>

#include "platform/Collation.h"

namespace kc {

int32_t TComparaisonStringSensibleCasse_::Comparer(const std::string& a, const std::string& b) {
  return platform::ComparerTexteSensibleCasse(a, b);
}

bool TypeEnsembleCardinal::IsEqual(std::span<const uint32_t> v) const {
  // Checked first, since std::equal reads as many stored elements as v holds. Order counts: {2, 1}
  // does not equal the set {1, 2}.
  if (static_cast<int32_t>(v.size()) != FCount) return false;
  return std::equal(v.begin(), v.end(), DonneesLecture());
}

TypeEnsembleCardinal operator*(const TypeEnsembleCardinal& a, const TypeEnsembleCardinal& b) {
  TypeEnsembleCardinal r;
  const uint32_t* x = a.DonneesLecture();
  const uint32_t* y = b.DonneesLecture();
  int32_t i = 0, j = 0;
  while (i < a.FCount && j < b.FCount) {
    if (x[i] < y[j]) {
      ++i;
    } else if (x[i] > y[j]) {
      ++j;
    } else {
      // Matches come out ascending, so appending keeps r sorted without a search.
      r.AjouterFin(x[i]);
      ++i;
      ++j;
    }
  }
  return r;
}

void TypeListeCardinal::AddNoDup(std::span<const uint32_t> v) {
  std::vector<uint32_t> avant = Items();
  std::sort(avant.begin(), avant.end());
  // Copied before any Append, which may reallocate the storage v could be viewing.
  std::vector<uint32_t> valeurs(v.begin(), v.end());
  std::sort(valeurs.begin(), valeurs.end());
  for (uint32_t x : valeurs)
    if (!std::binary_search(avant.begin(), avant.end(), x)) Append(x);
}

namespace {

void TriRapide(uint32_t* d, int32_t lo, int32_t hi, TypeListeCardinal::TComparaison cmp, void* ctx) {
  auto comparer = [&](uint32_t a, uint32_t b) -> int32_t {
    if (cmp) return cmp(ctx, a, b);
    return a < b ? -1 : (a > b ? 1 : 0);
  };
  while (lo < hi) {
    // Held by value because the swaps below can move the pivot element.
    uint32_t pivot = d[lo + (hi - lo) / 2];
    int32_t i = lo, j = hi;
    while (i <= j) {
      while (comparer(d[i], pivot) < 0) ++i;
      while (comparer(d[j], pivot) > 0) --j;
      if (i <= j) {
        std::swap(d[i], d[j]);
        ++i;
        --j;
      }
    }
    // Recurse into the smaller part, loop on the larger.
    if (j - lo < hi - i) {
      // Taking the smaller part keeps recursion depth logarithmic.
      if (lo < j) TriRapide(d, lo, j, cmp, ctx);
      lo = i;
    } else {
      if (i < hi) TriRapide(d, i, hi, cmp, ctx);
      hi = j;
    }
  }
}

}  // namespace

void TypeListeCardinal::SortInPlace(TComparaison comparaison, void* contexte) {
  // Donnees() detaches shared storage, so other copies keep their order.
  if (FCount > 1) TriRapide(Donnees(), 0, FCount - 1, comparaison, contexte);
}

int32_t TypeListeObjet::RemoveAll(void* x) {
  std::vector<void*> garde;
  garde.reserve(static_cast<size_t>(FCount));
  for (int32_t i = 0; i < FCount; ++i)
    if (DonneesLecture()[i] != x) garde.push_back(DonneesLecture()[i]);
  int32_t retires = FCount - static_cast<int32_t>(garde.size());
  // Skipped when nothing matched, leaving shared storage shared.
  if (retires > 0) Assign(std::span<void* const>(garde.data(), garde.size()));
  return retires;
}

uint32_t PGCD(uint32_t a, uint32_t b) {
  if (a == 0) return b;
  if (b == 0) return a;
  int decalage = 0;
  // Both are nonzero here, so the halving loops end. For 12 and 18: one shared factor of two, then
  // 3 and 9 reduce to 3, and 3 << 1 gives 6.
  while (((a | b) & 1) == 0) {
    a >>= 1;
    b >>= 1;
    ++decalage;
  }
  while ((a & 1) == 0) a >>= 1;
  do {
    while ((b & 1) == 0) b >>= 1;
    if (a > b) std::swap(a, b);
    b -= a;
  } while (b != 0);
  return a << decalage;
}

void SimplifierFraction(uint32_t& numerateur, uint32_t& denominateur) {
  uint32_t g = PGCD(numerateur, denominateur);
  // g is 0 when both are 0, so this also prevents dividing by zero.
  if (g > 1) {
    numerateur /= g;
    denominateur /= g;
  }
}

}  // namespace kc
