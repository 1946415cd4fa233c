/*
 * Tests, intersects, merges and cuts date intervals. Two kinds of arithmetic live side by side:
 * the tests, the intersection and EnleverIntervalle work on the dates as given, while the unions
 * and EnleverIntervalleDesIntervalles first turn each end into a whole day number. Both unions
 * hand their lists to RunsDeJours, which sorts and merges them. The list type at the end keeps its
 * count apart from its storage, and only the slots below the count hold elements.
 */
#include "model/IntervallesDates.h"

#include <algorithm>
#include <cmath>

#include "core/base/Exception.h"

namespace kc {

namespace {

// The whole day of a date (truncated toward zero); a date that is no day
// number raises ERangeError.
int64_t NumeroJour(TDateTime date) {
  const double j = std::trunc(date.Valeur());
  // Written as a negated range test so that NaN, which fails both comparisons, raises too.
  if (!(j >= -2147483648.0 && j <= 2147483647.0)) throw ERangeError();
  return static_cast<int64_t>(j);
}

}  // namespace

TypeIntervalDateTime CreerIntervalDateTime(TDateTime debut, TDateTime fin) { return {debut, fin}; }

bool IntervalleContient(const TypeIntervalDateTime& intervalle, TDateTime date) {
  return intervalle.DateDebut <= date && date <= intervalle.DateFin;
}

bool IntervallesContiennent(const TIntervalDatetimeDynArray& intervalles, TDateTime date) {
  return std::any_of(intervalles.begin(), intervalles.end(),
                     [&](const TypeIntervalDateTime& i) { return IntervalleContient(i, date); });
}

bool IntervallesSeChevauchent(const TypeIntervalDateTime& a, const TypeIntervalDateTime& b) {
  return b.DateDebut <= a.DateFin && b.DateFin >= a.DateDebut;
}

bool UnIntervalleChevauche(const TIntervalDatetimeDynArray& a, const TIntervalDatetimeDynArray& b) {
  for (const TypeIntervalDateTime& x : a)
    for (const TypeIntervalDateTime& y : b)
      if (IntervallesSeChevauchent(x, y)) return true;
  return false;
}

TIntervalDatetimeDynArray IntersecterIntervalles(const TIntervalDatetimeDynArray& a, const TIntervalDatetimeDynArray& b) {
  TIntervalDatetimeDynArray r;
  for (const auto& x : a)
    for (const auto& y : b)
      if (x.DateDebut <= y.DateFin && x.DateFin >= y.DateDebut)
        r.push_back({std::max(x.DateDebut, y.DateDebut), std::min(x.DateFin, y.DateFin)});
  return r;
}

namespace {

TDateTime DateDeJour(int64_t jour) { return TDateTime(static_cast<double>(jour)); }

// The whole days of the intervals of the lists, as maximal runs of
// consecutive days, ascending; compares day numbers, never walks the days.
TIntervalDatetimeDynArray RunsDeJours(std::initializer_list<const TIntervalDatetimeDynArray*> listes) {
  std::vector<std::pair<int64_t, int64_t>> plages;
  for (const auto* liste : listes)
    for (const auto& i : *liste) {
      const int64_t debut = NumeroJour(i.DateDebut), fin = NumeroJour(i.DateFin);
      if (debut <= fin) plages.emplace_back(debut, fin);
    }
  // Sorting by start lets one pass merge: [4, 6], [9, 9], [1, 3] become [1, 6] and [9, 9], because
  // day 4 follows day 3.
  std::sort(plages.begin(), plages.end());
  TIntervalDatetimeDynArray r;
  int64_t fin = 0;
  for (const auto& [d, f] : plages) {
    if (!r.empty() && d <= fin + 1) {
      // The larger end wins, since a run can hold a shorter later one: after [1, 10], [2, 3] must
      // not pull the end back.
      fin = std::max(fin, f);
      r.back().DateFin = DateDeJour(fin);
    } else {
      fin = f;
      r.push_back({DateDeJour(d), DateDeJour(f)});
    }
  }
  return r;
}

}  // namespace

TIntervalDatetimeDynArray UnirIntervallesParJours(const TIntervalDatetimeDynArray& a, const TIntervalDatetimeDynArray& b) {
  // Only two empty lists give the default interval; lists whose intervals hold no day give an
  // empty result.
  if (a.empty() && b.empty()) return {TypeIntervalDateTime{}};
  return RunsDeJours({&a, &b});
}

TIntervalDatetimeDynArray AjouterIntervalleAuxIntervalles(const TIntervalDatetimeDynArray& a,
                                                          const TypeIntervalDateTime& b) {
  const TIntervalDatetimeDynArray un{b};
  return RunsDeJours({&a, &un});
}

TIntervalDatetimeDynArray EnleverIntervalleDesIntervalles(const TIntervalDatetimeDynArray& a,
                                                          const TypeIntervalDateTime& b) {
  const int64_t bd = NumeroJour(b.DateDebut), bf = NumeroJour(b.DateFin);
  TIntervalDatetimeDynArray r;
  for (const auto& x : a) {
    const int64_t xd = NumeroJour(x.DateDebut), xf = NumeroJour(x.DateFin);
    if (bd > bf || xd > bf || xf < bd) {
      // Nothing of it is removed (an empty b removes no day).
      if (xd <= xf) r.push_back({DateDeJour(xd), DateDeJour(xf)});
      continue;
    }
    // With b = [4, 6], [1, 10] leaves [1, 3] and [7, 10], and [3, 5] leaves the single day [3, 3].
    if (xd < bd) r.push_back({DateDeJour(xd), DateDeJour(bd - 1)});
    if (xf > bf) r.push_back({DateDeJour(bf + 1), DateDeJour(xf)});
  }
  return r;
}

TIntervalDatetimeDynArray EnleverIntervalle(const TIntervalDatetimeDynArray& a, const TypeIntervalDateTime& b) {
  TIntervalDatetimeDynArray r;
  const double bd = b.DateDebut.Valeur(), bf = b.DateFin.Valeur();
  for (const auto& x : a) {
    if (!IntervallesSeChevauchent(x, b)) {
      r.push_back(x);
      continue;
    }
    // The strict tests drop one-point pieces: with b = [4, 6], [1, 10] leaves [1, 3] and [7, 10],
    // but [3, 5] leaves nothing.
    if (x.DateDebut.Valeur() < bd - 1) r.push_back({x.DateDebut, TDateTime(bd - 1)});
    if (x.DateFin.Valeur() > bf + 1) r.push_back({TDateTime(bf + 1), x.DateFin});
  }
  return r;
}

void TypeListeIntervalDatetime::Append(const TypeIntervalDateTime& x) {
  // Slots are reused after Clear or Remove, so the storage grows only when the count reaches its
  // size: 8 slots become 12.
  if (FCount >= static_cast<int32_t>(FItems.size()))
    FItems.resize(FCount <= 7 ? 8 : static_cast<size_t>(FCount + FCount / 2));
  FItems[static_cast<size_t>(FCount++)] = x;
}

bool TypeListeIntervalDatetime::Remove(const TypeIntervalDateTime& x) {
  for (int32_t i = 0; i < FCount; ++i) {
    if (!(FItems[static_cast<size_t>(i)] == x)) continue;
    // Shifts the later elements down, which keeps their order; the storage keeps its size and the
    // last slot is no longer counted.
    std::move(FItems.begin() + i + 1, FItems.begin() + FCount, FItems.begin() + i);
    --FCount;
    return true;
  }
  return false;
}

}  // namespace kc
