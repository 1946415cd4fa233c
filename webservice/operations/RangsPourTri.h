#pragma once
// The rank records of a sort, kept for one call and freed with it: added in
// input order, walked by their ranks (`Rangs()`, compared in order), equal
// ranks in insertion order. Internal to webservice/operations.

#include <algorithm>
#include <vector>

namespace kc {

template <class T>
class TTableRangsPourTri {
 public:
  void Ajouter(const T& rangs) { FArticles.push_back(rangs); }
  std::vector<T> DansLOrdreDeLIndex() const {
    std::vector<T> r = FArticles;
    std::stable_sort(r.begin(), r.end(), [](const T& a, const T& b) { return a.Rangs() < b.Rangs(); });
    return r;
  }

 private:
  std::vector<T> FArticles;
};

}  // namespace kc
