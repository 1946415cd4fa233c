/*
 * Sorts a slice of an array in place, driven only by the supplied comparison. Slices under 32
 * elements are finished by CompterRun and InsertionBinaire; longer ones are cut from left to right
 * into runs that Tri stacks and merges. FusionnerA first trims both runs with the gallop searches,
 * then the shorter side is copied to tmp_ and merged from the front or the back. The gallop
 * threshold and the buffer live in Tri and carry over between merges. Each run must be stacked
 * right after its left neighbour, and FusionnerTout must come last.
 */
#pragma once
// TMergeSort<T>: a stable sort (TimSort: natural runs, binary insertion of
// short runs, merges under the run-stack invariants, galloping). Used to place
// index entries, where equal keys must keep their order.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/base/Exception.h"

namespace kc {

template <class T>
class TMergeSort {
 public:
  // A comparison (context, a, b) → negative, 0 or positive.
  using TComparaison = int32_t (*)(void* contexte, const T& a, const T& b);

  // Sorts the elements debut..fin-1 of an array of longueurTableau elements.
  static void SortRange(T* tableau, int32_t longueurTableau, TComparaison comparaison, void* contexte,
                        int32_t fin, int32_t debut = 0) {
    // The lambda captures, so it cannot convert to a function pointer; the call therefore picks
    // the template overload below instead of coming back here.
    SortRange(tableau, longueurTableau, [comparaison, contexte](const T& a, const T& b) {
      return comparaison(contexte, a, b);
    }, fin, debut);
  }
  static void SortRange(std::vector<T>& v, TComparaison comparaison, void* contexte, int32_t fin, int32_t debut = 0) {
    SortRange(v.data(), static_cast<int32_t>(v.size()), comparaison, contexte, fin, debut);
  }

  // The same with any callable (a, b) → int32_t.
  template <class Cmp>
  static void SortRange(T* a, int32_t longueurTableau, Cmp cmp, int32_t fin, int32_t debut = 0) {
    if (debut > fin) throw Exception("fromIndex > toIndex");
    if (debut < 0) throw Exception("fromIndex < 0");
    if (fin > longueurTableau) throw Exception("toIndex > arrayLen");
    int32_t reste = fin - debut;
    // An empty range must stop here, since CompterRun reads the first two elements whenever hi is
    // not lo + 1.
    if (reste < 2) return;
    if (reste < kMinMerge) {
      int32_t run = CompterRun(a, debut, fin, cmp);
      InsertionBinaire(a, debut, fin, debut + run, cmp);
      return;
    }
    Tri<Cmp> tri(a, cmp, reste);
    int32_t minRun = LongueurMinRun(reste);
    int32_t lo = debut;
    do {
      int32_t run = CompterRun(a, lo, fin, cmp);
      if (run < minRun) {
        int32_t force = reste <= minRun ? reste : minRun;
        InsertionBinaire(a, lo, lo + force, lo + run, cmp);
        run = force;
      }
      tri.Empiler(lo, run);
      tri.Fusionner();
      lo += run;
      reste -= run;
    } while (reste != 0);
    tri.FusionnerTout();
  }

 private:
  static constexpr int32_t kMinMerge = 32;
  static constexpr int32_t kMinGallop = 7;
  static constexpr int32_t kTailleTmpInitiale = 256;

  // Halves n until it is below 32 and adds 1 if any bit shifted out was set, giving 16 to 32 for
  // the long ranges that call it. For 1000 it goes 500, 250, 125, 62, 31 with one lost bit, so 32:
  // that makes 31 full runs and a last one of 8, a power of two in all.
  static int32_t LongueurMinRun(int32_t n) {
    int32_t r = 0;
    while (n >= kMinMerge) {
      r |= n & 1;
      n >>= 1;
    }
    return n + r;
  }

  // Expects a[lo..debut) already sorted and inserts the rest one by one; with debut equal to lo,
  // the first element alone counts as sorted.
  template <class Cmp>
  static void InsertionBinaire(T* a, int32_t lo, int32_t hi, int32_t debut, Cmp& cmp) {
    if (debut == lo) ++debut;
    for (; debut < hi; ++debut) {
      T pivot = std::move(a[debut]);
      int32_t gauche = lo, droite = debut;
      while (gauche < droite) {
        int32_t milieu = static_cast<int32_t>((static_cast<uint32_t>(gauche) + static_cast<uint32_t>(droite)) >> 1);
        // An equal pivot goes to the right half and so lands after its equals, which keeps the
        // sort stable.
        if (cmp(pivot, a[milieu]) < 0)
          droite = milieu;
        else
          gauche = milieu + 1;
      }
      std::move_backward(a + gauche, a + debut, a + debut + 1);
      a[gauche] = std::move(pivot);
    }
  }

  // Length of the run starting at lo; a strictly descending run is reversed.
  template <class Cmp>
  static int32_t CompterRun(T* a, int32_t lo, int32_t hi, Cmp& cmp) {
    int32_t runHi = lo + 1;
    if (runHi == hi) return 1;
    if (cmp(a[runHi++], a[lo]) < 0) {
      while (runHi < hi && cmp(a[runHi], a[runHi - 1]) < 0) ++runHi;
      // Only a strict descent may be reversed, as reversing equal elements would swap their order.
      // From 5 3 1 4 the run is 3 long and the array becomes 1 3 5 4.
      std::reverse(a + lo, a + runHi);
    } else {
      while (runHi < hi && cmp(a[runHi], a[runHi - 1]) >= 0) ++runHi;
    }
    return runHi - lo;
  }

  // Position in a[base..base+len) where key goes, before the equal elements.
  template <class Cmp>
  static int32_t GalopGauche(const T& key, const T* a, int32_t base, int32_t len, int32_t hint, Cmp& cmp) {
    // Both gallops widen a step from hint until the key lies between lastOfs and ofs, then search
    // that gap by halves. From hint 0 the probes are 1, 3, 7, 15; a key above element 7 but not
    // above 15 leaves positions 8 to 15 to search.
    int32_t lastOfs = 0, ofs = 1;
    if (cmp(key, a[base + hint]) > 0) {
      int32_t maxOfs = len - hint;
      while (ofs < maxOfs && cmp(key, a[base + hint + ofs]) > 0) {
        lastOfs = ofs;
        ofs = (ofs << 1) + 1;
        if (ofs <= 0) ofs = maxOfs;
      }
      if (ofs > maxOfs) ofs = maxOfs;
      lastOfs += hint;
      ofs += hint;
    } else {
      int32_t maxOfs = hint + 1;
      while (ofs < maxOfs && cmp(key, a[base + hint - ofs]) <= 0) {
        lastOfs = ofs;
        ofs = (ofs << 1) + 1;
        if (ofs <= 0) ofs = maxOfs;
      }
      if (ofs > maxOfs) ofs = maxOfs;
      int32_t tmp = lastOfs;
      lastOfs = hint - ofs;
      ofs = hint - tmp;
    }
    ++lastOfs;
    while (lastOfs < ofs) {
      int32_t m = lastOfs + ((ofs - lastOfs) >> 1);
      if (cmp(key, a[base + m]) > 0)
        lastOfs = m + 1;
      else
        ofs = m;
    }
    return ofs;
  }

  // Position in a[base..base+len) where key goes, after the equal elements.
  template <class Cmp>
  static int32_t GalopDroite(const T& key, const T* a, int32_t base, int32_t len, int32_t hint, Cmp& cmp) {
    int32_t ofs = 1, lastOfs = 0;
    if (cmp(key, a[base + hint]) < 0) {
      int32_t maxOfs = hint + 1;
      while (ofs < maxOfs && cmp(key, a[base + hint - ofs]) < 0) {
        lastOfs = ofs;
        ofs = (ofs << 1) + 1;
        if (ofs <= 0) ofs = maxOfs;
      }
      if (ofs > maxOfs) ofs = maxOfs;
      int32_t tmp = lastOfs;
      lastOfs = hint - ofs;
      ofs = hint - tmp;
    } else {
      int32_t maxOfs = len - hint;
      while (ofs < maxOfs && cmp(key, a[base + hint + ofs]) >= 0) {
        lastOfs = ofs;
        ofs = (ofs << 1) + 1;
        if (ofs <= 0) ofs = maxOfs;
      }
      if (ofs > maxOfs) ofs = maxOfs;
      lastOfs += hint;
      ofs += hint;
    }
    ++lastOfs;
    while (lastOfs < ofs) {
      int32_t m = lastOfs + ((ofs - lastOfs) >> 1);
      if (cmp(key, a[base + m]) < 0)
        ofs = m;
      else
        lastOfs = m + 1;
    }
    return ofs;
  }

  // Reached when a merge empties the run that must keep one element to the end, which only an
  // inconsistent comparison can cause.
  [[noreturn]] static void ViolationContrat() { throw Exception("Comparison method violates its general contract!"); }

  template <class Cmp>
  class Tri {
   public:
    Tri(T* a, Cmp& cmp, int32_t) : a_(a), cmp_(cmp) { tmp_.resize(kTailleTmpInitiale); }

    void Empiler(int32_t base, int32_t len) { runs_.push_back({base, len}); }

    // Merges until each length exceeds the one above it and also the sum of the two above it. With
    // 30, 20, 10 the sum rule fails (30 <= 30), so 20 and 10 merge; 30 and 30 then fail the other
    // rule and become 60.
    void Fusionner() {
      while (runs_.size() > 1) {
        int32_t n = static_cast<int32_t>(runs_.size()) - 2;
        if ((n > 0 && L(n - 1) <= L(n) + L(n + 1)) || (n > 1 && L(n - 2) <= L(n) + L(n - 1))) {
          if (L(n - 1) < L(n + 1)) --n;
        } else if (L(n) > L(n + 1)) {
          break;
        }
        FusionnerA(n);
      }
    }

    void FusionnerTout() {
      while (runs_.size() > 1) {
        int32_t n = static_cast<int32_t>(runs_.size()) - 2;
        if (n > 0 && L(n - 1) < L(n + 1)) --n;
        FusionnerA(n);
      }
    }

   private:
    struct Run {
      int32_t base, len;
    };
    int32_t L(int32_t i) const { return runs_[static_cast<size_t>(i)].len; }

    // Grows to the next power of two, such as 512 for 300. Growing can move the buffer, so a
    // pointer from an earlier call must not be kept.
    T* Tmp(int32_t min) {
      if (static_cast<int32_t>(tmp_.size()) < min) {
        int32_t n = 1;
        while (n < min) n <<= 1;
        tmp_.resize(static_cast<size_t>(n));
      }
      return tmp_.data();
    }

    void FusionnerA(int32_t i) {
      int32_t base1 = runs_[i].base, len1 = runs_[i].len;
      int32_t base2 = runs_[i + 1].base, len2 = runs_[i + 1].len;
      runs_[i].len = len1 + len2;
      runs_.erase(runs_.begin() + i + 1);
      // Elements of run 1 not above the first of run 2 are already in place, as are those of run 2
      // not below the last of run 1. For 1 2 5 8 and 3 6 9, only 5 8 and 3 6 are merged.
      int32_t k = GalopDroite(a_[base2], a_, base1, len1, 0, cmp_);
      base1 += k;
      len1 -= k;
      if (len1 == 0) return;
      len2 = GalopGauche(a_[base1 + len1 - 1], a_, base2, len2, len2 - 1, cmp_);
      if (len2 == 0) return;
      if (len1 <= len2)
        FusionBasse(base1, len1, base2, len2);
      else
        FusionHaute(base1, len1, base2, len2);
    }

    // Works from the front with run 1 in tmp, so writes never overtake unread elements of run 2.
    // The trimming in FusionnerA guarantees that run 2 holds the smallest element and run 1 the
    // largest, hence the first move without a comparison.
    void FusionBasse(int32_t base1, int32_t len1, int32_t base2, int32_t len2) {
      T* a = a_;
      T* tmp = Tmp(len1);
      std::copy(a + base1, a + base1 + len1, tmp);
      int32_t c1 = 0, c2 = base2, dest = base1;
      a[dest++] = a[c2++];
      if (--len2 == 0) {
        std::copy(tmp + c1, tmp + c1 + len1, a + dest);
        return;
      }
      if (len1 == 1) {
        std::copy(a + c2, a + c2 + len2, a + dest);
        a[dest + len2] = tmp[c1];
        return;
      }
      int32_t minGallop = minGallop_;
      for (;;) {
        int32_t n1 = 0, n2 = 0;
        bool fini = false;
        // At least one of the two counters is zero at any time, so their bitwise or is the current
        // winning streak.
        do {
          if (cmp_(a[c2], tmp[c1]) < 0) {
            a[dest++] = a[c2++];
            ++n2;
            n1 = 0;
            if (--len2 == 0) { fini = true; break; }
          } else {
            a[dest++] = tmp[c1++];
            ++n1;
            n2 = 0;
            // The last element of run 1 exceeds all that is left of run 2, so it is kept back for
            // the end.
            if (--len1 == 1) { fini = true; break; }
          }
        } while ((n1 | n2) < minGallop);
        if (fini) break;
        do {
          n1 = GalopDroite(a[c2], tmp, c1, len1, 0, cmp_);
          if (n1 != 0) {
            std::copy(tmp + c1, tmp + c1 + n1, a + dest);
            dest += n1; c1 += n1; len1 -= n1;
            if (len1 <= 1) { fini = true; break; }
          }
          a[dest++] = a[c2++];
          if (--len2 == 0) { fini = true; break; }
          n2 = GalopGauche(tmp[c1], a, c2, len2, 0, cmp_);
          if (n2 != 0) {
            std::copy(a + c2, a + c2 + n2, a + dest);
            dest += n2; c2 += n2; len2 -= n2;
            if (len2 == 0) { fini = true; break; }
          }
          a[dest++] = tmp[c1++];
          if (--len1 == 1) { fini = true; break; }
          // Each full gallop round makes galloping easier to enter, and leaving costs 2: three
          // rounds take 7 to 4, then leaving gives 6.
          --minGallop;
        } while (n1 >= kMinGallop || n2 >= kMinGallop);
        if (fini) break;
        if (minGallop < 0) minGallop = 0;
        minGallop += 2;
      }
      minGallop_ = minGallop < 1 ? 1 : minGallop;
      if (len1 == 1) {
        std::copy(a + c2, a + c2 + len2, a + dest);
        a[dest + len2] = tmp[c1];
      } else if (len1 == 0) {
        ViolationContrat();
      } else {
        std::copy(tmp + c1, tmp + c1 + len1, a + dest);
      }
    }

    // Mirror of FusionBasse: run 2 is in tmp and writing goes from the back. Ties take the element
    // of run 2 first, which puts it after its equal from run 1.
    void FusionHaute(int32_t base1, int32_t len1, int32_t base2, int32_t len2) {
      T* a = a_;
      T* tmp = Tmp(len2);
      std::copy(a + base2, a + base2 + len2, tmp);
      int32_t c1 = base1 + len1 - 1, c2 = len2 - 1, dest = base2 + len2 - 1;
      a[dest--] = a[c1--];
      if (--len1 == 0) {
        std::copy(tmp, tmp + len2, a + dest - (len2 - 1));
        return;
      }
      if (len2 == 1) {
        dest -= len1;
        c1 -= len1;
        // Run 1 shifts right onto itself, so the move must start from its end.
        std::move_backward(a + c1 + 1, a + c1 + 1 + len1, a + dest + 1 + len1);
        a[dest] = tmp[c2];
        return;
      }
      int32_t minGallop = minGallop_;
      for (;;) {
        int32_t n1 = 0, n2 = 0;
        bool fini = false;
        do {
          if (cmp_(tmp[c2], a[c1]) < 0) {
            a[dest--] = a[c1--];
            ++n1;
            n2 = 0;
            if (--len1 == 0) { fini = true; break; }
          } else {
            a[dest--] = tmp[c2--];
            ++n2;
            n1 = 0;
            if (--len2 == 1) { fini = true; break; }
          }
        } while ((n1 | n2) < minGallop);
        if (fini) break;
        do {
          n1 = len1 - GalopDroite(tmp[c2], a, base1, len1, len1 - 1, cmp_);
          if (n1 != 0) {
            dest -= n1; c1 -= n1; len1 -= n1;
            std::move_backward(a + c1 + 1, a + c1 + 1 + n1, a + dest + 1 + n1);
            if (len1 == 0) { fini = true; break; }
          }
          a[dest--] = tmp[c2--];
          if (--len2 == 1) { fini = true; break; }
          n2 = len2 - GalopGauche(a[c1], tmp, 0, len2, len2 - 1, cmp_);
          if (n2 != 0) {
            dest -= n2; c2 -= n2; len2 -= n2;
            std::copy(tmp + c2 + 1, tmp + c2 + 1 + n2, a + dest + 1);
            if (len2 <= 1) { fini = true; break; }
          }
          a[dest--] = a[c1--];
          if (--len1 == 0) { fini = true; break; }
          --minGallop;
        } while (n1 >= kMinGallop || n2 >= kMinGallop);
        if (fini) break;
        if (minGallop < 0) minGallop = 0;
        minGallop += 2;
      }
      minGallop_ = minGallop < 1 ? 1 : minGallop;
      if (len2 == 1) {
        dest -= len1;
        c1 -= len1;
        std::move_backward(a + c1 + 1, a + c1 + 1 + len1, a + dest + 1 + len1);
        a[dest] = tmp[c2];
      } else if (len2 == 0) {
        ViolationContrat();
      } else {
        std::copy(tmp, tmp + len2, a + dest - (len2 - 1));
      }
    }

    T* a_;
    Cmp& cmp_;
    // Carried from merge to merge, so data that galloped well starts the next merge with a lower
    // threshold.
    int32_t minGallop_ = kMinGallop;
    std::vector<T> tmp_;
    std::vector<Run> runs_;
  };
};

}  // namespace kc
