#pragma once
// Date intervals (both ends included) and their list operations.

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "core/base/DateTime.h"

namespace kc {

struct TypeIntervalDateTime {
  TDateTime DateDebut;
  TDateTime DateFin;

  void Vider() { DateDebut = DateFin = TDateTime(); }
  friend bool operator==(const TypeIntervalDateTime&, const TypeIntervalDateTime&) = default;
  // By the start only.
  friend bool operator<(const TypeIntervalDateTime& a, const TypeIntervalDateTime& b) { return a.DateDebut < b.DateDebut; }
};
BOOST_DESCRIBE_STRUCT(TypeIntervalDateTime, (), (DateDebut, DateFin))
using TIntervalDatetimeDynArray = std::vector<TypeIntervalDateTime>;

TypeIntervalDateTime CreerIntervalDateTime(TDateTime debut, TDateTime fin);
bool IntervalleContient(const TypeIntervalDateTime& intervalle, TDateTime date);
bool IntervallesContiennent(const TIntervalDatetimeDynArray& intervalles, TDateTime date);
// b starts before a ends and ends after a starts.
bool IntervallesSeChevauchent(const TypeIntervalDateTime& a, const TypeIntervalDateTime& b);
// The same on four dates: debut1 <= fin2 and fin1 >= debut2, so intervals
// sharing one end date overlap.
inline bool IntervallesDeDatesSeChevauchent(TDateTime debut1, TDateTime fin1, TDateTime debut2, TDateTime fin2) {
  return IntervallesSeChevauchent({debut1, fin1}, {debut2, fin2});
}
// Some interval of A overlaps some interval of B (bounds included).
bool UnIntervalleChevauche(const TIntervalDatetimeDynArray& a, const TIntervalDatetimeDynArray& b);
// The overlap of every overlapping pair (a of A outer, b of B inner), in
// that order, neither merged nor sorted.
TIntervalDatetimeDynArray IntersecterIntervalles(const TIntervalDatetimeDynArray& a, const TIntervalDatetimeDynArray& b);
// The whole days covered by A and B as runs of consecutive days, ascending,
// each end a whole day number; [0, 0] when both are empty.
TIntervalDatetimeDynArray UnirIntervallesParJours(const TIntervalDatetimeDynArray& a, const TIntervalDatetimeDynArray& b);
// A without B: an interval overlapping B keeps the days before B and those
// after it, each piece only when longer than a single point.
TIntervalDatetimeDynArray EnleverIntervalle(const TIntervalDatetimeDynArray& a, const TypeIntervalDateTime& b);
// Periods as sets of whole days (each end a day, both included; an end before
// its start holds no day). The union of A's days and b's days as maximal runs
// of consecutive days, ascending; empty when there is no day. Works on day
// numbers, never day by day.
TIntervalDatetimeDynArray AjouterIntervalleAuxIntervalles(const TIntervalDatetimeDynArray& a,
                                                          const TypeIntervalDateTime& b);
// A's periods in their order, each without b's days: one that misses b stays;
// one overlapping b gives its days before b, then its days after b (either
// may be one day).
TIntervalDatetimeDynArray EnleverIntervalleDesIntervalles(const TIntervalDatetimeDynArray& a,
                                                          const TypeIntervalDateTime& b);

// A list that grows by steps and answers a copy of its elements.
struct TypeListeIntervalDatetime {
  int32_t FCount = 0;
  TIntervalDatetimeDynArray FItems;  // may be longer than the count

  void Clear() { FCount = 0; }
  // Grows to 8 slots when full with at most 7 elements, else by half.
  void Append(const TypeIntervalDateTime& x);
  // Removes the first element equal to x (both dates); false when none.
  bool Remove(const TypeIntervalDateTime& x);
  TIntervalDatetimeDynArray Items() const {
    return TIntervalDatetimeDynArray(FItems.begin(), FItems.begin() + FCount);
  }
};

}  // namespace kc
