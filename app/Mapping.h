#pragma once
// TMapping: an ordered association table. The associations sit in an array
// (grown 10 entries at a time); one index array keeps their positions in key
// order and, when asked at Init, a second one in value order (then key
// order), so that lookups are binary searches and iteration follows either
// order, forward or backward. It has value semantics: a copy owns its own
// arrays. There is no removal; `Trous` (positions freed by removals) is kept
// for the layout and reused by insertions when filled.
//
// Comparisons are function objects answering <0, 0 or >0. The string-to-
// object instance (TMappingStringObject) compares keys by UTF-16 code units,
// case-sensitive; its values have no order (every comparison answers
// "smaller"), so it is used without the value order.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kc {

// Ordinal order of two UTF-8 texts by UTF-16 code units: byte order, except
// that a character above U+FFFF (a surrogate pair, D800..DFFF) sorts before
// U+E000..U+FFFF.
int ComparerOrdinalUtf16(std::string_view a, std::string_view b);

struct TComparaisonOrdinale {
  int operator()(std::string_view a, std::string_view b) const { return ComparerOrdinalUtf16(a, b); }
};

// The order of values that have none: every comparison answers "smaller".
struct TComparaisonSansOrdre {
  template <class T>
  int operator()(const T&, const T&) const {
    return -1;
  }
};

template <class K, class V, class ComparerCle, class ComparerValeur = TComparaisonSansOrdre>
struct TMapping {
  struct TAssoc {
    K Cle{};
    V Valeur{};
  };
  static constexpr int kCroissance = 10;

  std::vector<TAssoc> Assocs;       // size() is the allocated length
  std::vector<int> Trous;           // free positions of Assocs
  std::vector<int> IndexParCle;     // size() is the allocated length
  std::vector<int> IndexParValeur;  // kept only with AvecLookupInverse
  int NbAssocs = 0;                 // positions of Assocs in use, free ones included
  int NbAssocsIndexees = 0;         // the number of associations
  bool AvecLookupInverse = false;

  void Init(bool avecLookupInverse) {
    AvecLookupInverse = avecLookupInverse;
    Assocs.clear();
    IndexParCle.clear();
    IndexParValeur.clear();
    Clear();
  }
  // Empties the table; the arrays keep their storage.
  void Clear() {
    Trous.clear();
    NbAssocs = 0;
    NbAssocsIndexees = 0;
  }

  int Count() const { return NbAssocsIndexees; }
  int Capacite() const { return static_cast<int>(Assocs.size()); }

  // Replaces the value of an existing key, or inserts the association.
  void SetValue(const K& cle, const V& valeur) {
    int p = 0;
    if (ChercherCle(cle, p)) {
      const int a = IndexParCle[p];
      if (AvecLookupInverse) {
        RetirerIndex(IndexParValeur, PositionDans(IndexParValeur, a));
        --NbAssocsIndexees;
        Assocs[a].Valeur = valeur;
        InsererIndex(IndexParValeur, PositionValeur(valeur, cle), a);
        ++NbAssocsIndexees;
      } else {
        Assocs[a].Valeur = valeur;
      }
      return;
    }
    int a;
    if (!Trous.empty()) {
      a = Trous.back();
      Trous.pop_back();
    } else {
      if (NbAssocs == static_cast<int>(Assocs.size())) Assocs.resize(Assocs.size() + kCroissance);
      a = NbAssocs++;
    }
    Assocs[a].Cle = cle;
    Assocs[a].Valeur = valeur;
    const int pv = AvecLookupInverse ? PositionValeur(valeur, cle) : 0;
    InsererIndex(IndexParCle, p, a);
    if (AvecLookupInverse) InsererIndex(IndexParValeur, pv, a);
    ++NbAssocsIndexees;
  }

  // The value, or the type's zero (nil) when the key is absent.
  V GetValue(const K& cle) const {
    int p = 0;
    return ChercherCle(cle, p) ? Assocs[IndexParCle[p]].Valeur : V{};
  }
  bool HasKey(const K& cle) const {
    int p = 0;
    return ChercherCle(cle, p);
  }
  // True with the key's value; false, the value untouched, when absent.
  bool TryGetValue(const K& cle, V& valeur) const {
    int p = 0;
    if (!ChercherCle(cle, p)) return false;
    valeur = Assocs[IndexParCle[p]].Valeur;
    return true;
  }

  // Lower bound of a key in the key order: found or not, and the position
  // where it is or would be inserted.
  bool ChercherCle(const K& cle, int& position) const {
    int lo = 0, hi = NbAssocsIndexees - 1;
    bool trouve = false;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const int c = ComparerCle{}(cle, Assocs[IndexParCle[mid]].Cle);
      if (c <= 0) {
        hi = mid - 1;
        if (c == 0) {
          lo = mid;
          trouve = true;
        }
      } else {
        lo = mid + 1;
      }
    }
    position = lo;
    return trouve;
  }

  // An iterator over a copy of the associations and of one index: forward
  // from the first, or backward from the last. MoveNext, then GetCurrent;
  // also usable in a range-for.
  template <bool DesCles>
  class TIterateurMapping {
   public:
    TIterateurMapping(std::vector<TAssoc> assocs, std::vector<int> index, int nombre, bool arriere)
        : FAssocs(std::move(assocs)), FIndex(std::move(index)), FArriere(arriere) {
      FCourant = arriere ? nombre : -1;
      FLimite = arriere ? 0 : nombre - 1;
    }
    bool MoveNext() {
      if (FCourant == FLimite) return false;
      FCourant += FArriere ? -1 : 1;
      return true;
    }
    const auto& GetCurrent() const {
      const TAssoc& a = FAssocs[FIndex[FCourant]];
      if constexpr (DesCles) return a.Cle;
      else return a.Valeur;
    }
    TIterateurMapping& GetEnumerator() { return *this; }

    // Range-for over what MoveNext walks.
    struct Fin {};
    struct Pas {
      TIterateurMapping* It;
      bool Valide;
      const auto& operator*() const { return It->GetCurrent(); }
      Pas& operator++() {
        Valide = It->MoveNext();
        return *this;
      }
      bool operator!=(Fin) const { return Valide; }
    };
    Pas begin() { return Pas{this, MoveNext()}; }
    Fin end() { return {}; }

   private:
    std::vector<TAssoc> FAssocs;
    std::vector<int> FIndex;
    bool FArriere;
    int FCourant;
    int FLimite;
  };

  // In value order when triParValeur and that order is kept, else key order.
  TIterateurMapping<true> Keys(bool triParValeur = false, bool inverse = false) const {
    return TIterateurMapping<true>(Assocs, IndexChoisi(triParValeur), NbAssocsIndexees, inverse);
  }
  TIterateurMapping<false> Values(bool triParValeur = false, bool inverse = false) const {
    return TIterateurMapping<false>(Assocs, IndexChoisi(triParValeur), NbAssocsIndexees, inverse);
  }

 private:
  const std::vector<int>& IndexChoisi(bool triParValeur) const {
    return triParValeur && AvecLookupInverse ? IndexParValeur : IndexParCle;
  }
  // Lower bound in the value order: values first, keys second.
  int PositionValeur(const V& valeur, const K& cle) const {
    int lo = 0, hi = NbAssocsIndexees - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const TAssoc& m = Assocs[IndexParValeur[mid]];
      int c = ComparerValeur{}(valeur, m.Valeur);
      if (c == 0) c = ComparerCle{}(cle, m.Cle);
      if (c <= 0) {
        hi = mid - 1;
        if (c == 0) lo = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  }
  int PositionDans(const std::vector<int>& index, int a) const {
    for (int i = 0; i < NbAssocsIndexees; ++i)
      if (index[i] == a) return i;
    return NbAssocsIndexees;
  }
  void InsererIndex(std::vector<int>& index, int p, int a) {
    if (NbAssocsIndexees == static_cast<int>(index.size())) index.resize(index.size() + kCroissance);
    std::copy_backward(index.begin() + p, index.begin() + NbAssocsIndexees, index.begin() + NbAssocsIndexees + 1);
    index[p] = a;
  }
  void RetirerIndex(std::vector<int>& index, int p) {
    std::copy(index.begin() + p + 1, index.begin() + NbAssocsIndexees, index.begin() + p);
  }
};

class TObjet;
// The string-to-object instance; the objects are not owned by the table.
using TMappingStringObject = TMapping<std::string, TObjet*, TComparaisonOrdinale>;

}  // namespace kc
