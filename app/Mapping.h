#pragma once
// TMapping: an ordered association table. The associations sit in an array
// (grown 10 entries at a time); one index array keeps their positions in key
// order and, when asked at Init, a second one in value order (then key
// order), so that lookups are binary searches and iteration follows either
// order, forward or backward. It has value semantics: copies and iterators
// share the arrays until the table changes, and the table then first takes
// its own copy (an iterator walks the state it was created on). There is no
// removal; `Trous` (positions freed by removals) is kept for the layout and
// reused by insertions when filled. A missing key reads as the value type's
// zero (nil, 0, the empty domain, the empty list).
//
// Comparisons are function objects answering <0, 0 or >0. The string-to-
// object instance (TMappingStringObject) compares keys by UTF-16 code units,
// case-sensitive; its values have no order (every comparison answers
// "smaller"), so it is used without the value order.

#include <algorithm>
#include <cstdint>
#include <memory>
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

// An array shared between copies: the first write through Ecrire takes a
// copy of a shared array. Its size() is the allocated length.
template <class T>
class TTableauPartage_ {
 public:
  const std::vector<T>& Lire() const { return FTableau ? *FTableau : Vide(); }
  std::vector<T>& Ecrire() {
    if (!FTableau)
      FTableau = std::make_shared<std::vector<T>>();
    else if (FTableau.use_count() > 1)
      FTableau = std::make_shared<std::vector<T>>(*FTableau);
    return *FTableau;
  }
  std::shared_ptr<const std::vector<T>> Partager() const {
    return FTableau ? std::shared_ptr<const std::vector<T>>(FTableau) : std::shared_ptr<const std::vector<T>>();
  }
  size_t size() const { return FTableau ? FTableau->size() : 0; }
  const T& operator[](size_t i) const { return (*FTableau)[i]; }
  void clear() { FTableau.reset(); }

 private:
  static const std::vector<T>& Vide() {
    static const std::vector<T> v;
    return v;
  }
  std::shared_ptr<std::vector<T>> FTableau;
};

template <class K, class V, class ComparerCle, class ComparerValeur = TComparaisonSansOrdre>
struct TMapping {
  struct TAssoc {
    K Cle{};
    V Valeur{};
  };
  static constexpr int kCroissance = 10;

  TTableauPartage_<TAssoc> Assocs;       // size() is the allocated length
  std::vector<int> Trous;                // free positions of Assocs
  TTableauPartage_<int> IndexParCle;     // size() is the allocated length
  TTableauPartage_<int> IndexParValeur;  // kept only with AvecLookupInverse
  int NbAssocs = 0;                      // positions of Assocs in use, free ones included
  int NbAssocsIndexees = 0;              // the number of associations
  bool AvecLookupInverse = false;

  void Init(bool avecLookupInverse) {
    AvecLookupInverse = avecLookupInverse;
    Assocs.clear();
    IndexParCle.clear();
    IndexParValeur.clear();
    Clear();
  }
  // Empties the table; the arrays keep their storage and the next entry
  // takes position 0.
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
      RemplacerValeur(IndexParCle[p], valeur);
      return;
    }
    int a;
    if (!Trous.empty()) {
      a = Trous.back();
      Trous.pop_back();
    } else {
      std::vector<TAssoc>& assocs = Assocs.Ecrire();
      if (NbAssocs == static_cast<int>(assocs.size())) assocs.resize(assocs.size() + kCroissance);
      a = NbAssocs++;
    }
    TAssoc& nouvelle = Assocs.Ecrire()[a];
    nouvelle.Cle = cle;
    nouvelle.Valeur = valeur;
    const int pv = AvecLookupInverse ? PositionValeur(valeur, cle) : 0;
    InsererIndex(IndexParCle, p, a);
    if (AvecLookupInverse) InsererIndex(IndexParValeur, pv, a);
    ++NbAssocsIndexees;
  }

  // Appends an element to the list of the key (list-valued tables); an absent
  // key gets the one-element list.
  template <class E>
  void AddTo(const K& cle, const E& element) {
    int p = 0;
    if (!ChercherCle(cle, p)) {
      V liste{};
      liste.Append(element);
      SetValue(cle, liste);
      return;
    }
    const int a = IndexParCle[p];
    if (AvecLookupInverse) {
      V liste = Assocs[a].Valeur;
      liste.Append(element);
      RemplacerValeur(a, liste);
    } else {
      Assocs.Ecrire()[a].Valeur.Append(element);
    }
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

  // An iterator over the associations and one index as they are when it is
  // made (it shares them; the table copies them before its next change):
  // forward from the first, or backward from the last. MoveNext, then
  // GetCurrent; also usable in a range-for.
  template <bool DesCles>
  class TIterateurMapping {
   public:
    TIterateurMapping(std::shared_ptr<const std::vector<TAssoc>> assocs, std::shared_ptr<const std::vector<int>> index,
                      int nombre, bool arriere)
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
      const TAssoc& a = (*FAssocs)[(*FIndex)[FCourant]];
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
    std::shared_ptr<const std::vector<TAssoc>> FAssocs;
    std::shared_ptr<const std::vector<int>> FIndex;
    bool FArriere;
    int FCourant;
    int FLimite;
  };

  // In value order when triParValeur and that order is kept, else key order.
  TIterateurMapping<true> Keys(bool triParValeur = false, bool inverse = false) const {
    return TIterateurMapping<true>(Assocs.Partager(), IndexChoisi(triParValeur).Partager(), NbAssocsIndexees, inverse);
  }
  TIterateurMapping<false> Values(bool triParValeur = false, bool inverse = false) const {
    return TIterateurMapping<false>(Assocs.Partager(), IndexChoisi(triParValeur).Partager(), NbAssocsIndexees,
                                    inverse);
  }

 private:
  const TTableauPartage_<int>& IndexChoisi(bool triParValeur) const {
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
  // The new value of the association at position a, moved in the value order
  // when it is kept.
  void RemplacerValeur(int a, const V& valeur) {
    if (AvecLookupInverse) {
      RetirerIndex(IndexParValeur, PositionDans(IndexParValeur.Lire(), a));
      --NbAssocsIndexees;
      Assocs.Ecrire()[a].Valeur = valeur;
      InsererIndex(IndexParValeur, PositionValeur(valeur, Assocs[a].Cle), a);
      ++NbAssocsIndexees;
    } else {
      Assocs.Ecrire()[a].Valeur = valeur;
    }
  }
  int PositionDans(const std::vector<int>& index, int a) const {
    for (int i = 0; i < NbAssocsIndexees; ++i)
      if (index[i] == a) return i;
    return NbAssocsIndexees;
  }
  void InsererIndex(TTableauPartage_<int>& partage, int p, int a) {
    std::vector<int>& index = partage.Ecrire();
    if (NbAssocsIndexees == static_cast<int>(index.size())) index.resize(index.size() + kCroissance);
    std::copy_backward(index.begin() + p, index.begin() + NbAssocsIndexees, index.begin() + NbAssocsIndexees + 1);
    index[p] = a;
  }
  void RetirerIndex(TTableauPartage_<int>& partage, int p) {
    std::vector<int>& index = partage.Ecrire();
    std::copy(index.begin() + p + 1, index.begin() + NbAssocsIndexees, index.begin() + p);
  }
};

class TObjet;
// The string-to-object instance; the objects are not owned by the table.
using TMappingStringObject = TMapping<std::string, TObjet*, TComparaisonOrdinale>;

}  // namespace kc
