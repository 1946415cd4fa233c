#pragma once
// The core of the sorted maps from 32-bit unsigned keys to values that have
// a default value: an absent key reads as the default, and storing the
// default under a key removes it, so only meaningful entries are kept.
//
// Entries live in slots that stay allocated once used (grown 20 at a time);
// a removal resets its slot to the default and pushes it on the free list,
// which the next new entry pops (last freed, first reused). The key order
// holds the live slots sorted by key (unsigned), equal keys by value when
// keys may repeat; the value order, kept on option, holds them sorted by
// value, then key. Both grow 20 at a time.
//
// With the release option, a value that leaves the map is handed to
// LibererValeur once no live entry holds it any more (when its entry is
// removed or given another value, and once per distinct value when the map
// is emptied).
//
// OrdreValeur::Comparer(a, b) answers <0, 0 or >0; 0 is the values'
// equality.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kc {

template <class V, class OrdreValeur>
class TAssociationCardinal_ {
 public:
  struct TEntree {
    uint32_t Cle = 0;
    V Valeur{};
  };
  static constexpr int32_t kPas = 20;

  TAssociationCardinal_(const V& defaut, bool clesUniques, bool libererValeurs, bool ordreValeurs)
      : FDefaut(defaut), FClesUniques(clesUniques), FLibererValeurs(libererValeurs), FAvecOrdreValeurs(ordreValeurs) {}
  virtual ~TAssociationCardinal_() = default;
  TAssociationCardinal_(const TAssociationCardinal_&) = delete;
  TAssociationCardinal_& operator=(const TAssociationCardinal_&) = delete;

  // The value of the key (the first entry of it when keys repeat), or the
  // default value.
  const V& GetValeur(uint32_t cle) const {
    int32_t p;
    return ChercherCle(cle, p) ? FEmplacements[Slot(FOrdreCles, p)].Valeur : FDefaut;
  }
  // The default removes the key's entry; another value adds the key, or
  // changes its value when it differs.
  void SetValeur(uint32_t cle, const V& valeur) {
    int32_t p;
    const bool present = ChercherCle(cle, p);
    if (Egales(valeur, FDefaut)) {
      if (present) RetirerA(p);
      return;
    }
    if (!present) {
      Ajouter(cle, valeur, p);
    } else if (!Egales(FEmplacements[Slot(FOrdreCles, p)].Valeur, valeur)) {
      ChangerA(p, valeur);
    }
  }
  // Removes every entry of the key; answers how many there were.
  int32_t SupprimerCle(uint32_t cle) {
    int32_t p, n = 0;
    if (!ChercherCle(cle, p)) return 0;
    while (p < NombreEntrees() && FEmplacements[Slot(FOrdreCles, p)].Cle == cle) {
      RetirerA(p);
      ++n;
    }
    return n;
  }
  // Releases the values (with the release option), then forgets every
  // entry; the arrays keep their storage.
  void Vider() {
    if (FLibererValeurs) {
      std::vector<V> valeurs;
      for (int32_t s : FOrdreCles)
        if (!Egales(FEmplacements[static_cast<size_t>(s)].Valeur, FDefaut))
          valeurs.push_back(FEmplacements[static_cast<size_t>(s)].Valeur);
      std::stable_sort(valeurs.begin(), valeurs.end(),
                       [](const V& a, const V& b) { return OrdreValeur::Comparer(a, b) < 0; });
      for (size_t i = 0; i < valeurs.size(); ++i)
        if (i == 0 || !Egales(valeurs[i - 1], valeurs[i])) LibererValeur(valeurs[i]);
    }
    for (int32_t i = 0; i < FUtilises; ++i) FEmplacements[static_cast<size_t>(i)] = TEntree{0, FDefaut};
    FOrdreCles.clear();
    FOrdreValeurs.clear();
    FLibres.clear();
    FUtilises = 0;
    FPositionCles = -1;
    FPositionValeurs = -1;
  }

  int32_t NombreEntrees() const { return static_cast<int32_t>(FOrdreCles.size()); }
  // The distinct keys.
  int32_t NombreCles() const {
    if (FClesUniques) return NombreEntrees();
    int32_t n = 0;
    for (int32_t i = 0; i < NombreEntrees(); ++i)
      if (i == 0 || CleA(i) != CleA(i - 1)) ++n;
    return n;
  }
  int32_t NombreEmplacementsUtilises() const { return FUtilises; }
  int32_t CapaciteEmplacements() const { return static_cast<int32_t>(FEmplacements.size()); }
  const V& Defaut() const { return FDefaut; }

  // Walk of the distinct keys in ascending order; false at the end (the
  // walk is then over).
  bool PremiereCle(uint32_t& cle) {
    FPositionCles = NombreEntrees() > 0 ? 0 : -1;
    if (FPositionCles < 0) return false;
    cle = CleA(0);
    return true;
  }
  // Given the current key, moves past the entries that share it.
  bool CleSuivante(uint32_t& cle) {
    if (FPositionCles < 0) return false;
    while (FPositionCles < NombreEntrees() && CleA(FPositionCles) == cle) ++FPositionCles;
    if (FPositionCles >= NombreEntrees()) {
      FPositionCles = -1;
      return false;
    }
    cle = CleA(FPositionCles);
    return true;
  }
  // Walk of every entry in key order.
  bool PremierCouple(uint32_t& cle, V& valeur) {
    FPositionCles = -1;
    return CoupleSuivant(cle, valeur);
  }
  bool CoupleSuivant(uint32_t& cle, V& valeur) {
    if (++FPositionCles >= NombreEntrees()) {
      FPositionCles = -1;
      return false;
    }
    const TEntree& e = FEmplacements[Slot(FOrdreCles, FPositionCles)];
    cle = e.Cle;
    valeur = e.Valeur;
    return true;
  }
  // Walk of the distinct values in value order; false at once without the
  // value order.
  bool PremiereValeur(V& valeur) {
    FPositionValeurs = FOrdreValeurs.empty() ? -1 : 0;
    if (FPositionValeurs < 0) return false;
    valeur = ValeurA(0);
    return true;
  }
  bool ValeurSuivante(V& valeur) {
    if (FPositionValeurs < 0) return false;
    const int32_t n = static_cast<int32_t>(FOrdreValeurs.size());
    const V courante = ValeurA(FPositionValeurs);
    while (FPositionValeurs < n && Egales(ValeurA(FPositionValeurs), courante)) ++FPositionValeurs;
    if (FPositionValeurs >= n) {
      FPositionValeurs = -1;
      return false;
    }
    valeur = ValeurA(FPositionValeurs);
    return true;
  }
  // The live entries in key order.
  std::vector<TEntree> Entrees() const {
    std::vector<TEntree> r;
    r.reserve(FOrdreCles.size());
    for (int32_t s : FOrdreCles) r.push_back(FEmplacements[static_cast<size_t>(s)]);
    return r;
  }

 protected:
  // A value leaves the map (release option only); nothing here.
  virtual void LibererValeur(const V& valeur) { (void)valeur; }

  static bool Egales(const V& a, const V& b) { return OrdreValeur::Comparer(a, b) == 0; }
  static size_t Slot(const std::vector<int32_t>& ordre, int32_t p) {
    return static_cast<size_t>(ordre[static_cast<size_t>(p)]);
  }
  uint32_t CleA(int32_t p) const { return FEmplacements[Slot(FOrdreCles, p)].Cle; }
  const V& ValeurA(int32_t p) const { return FEmplacements[Slot(FOrdreValeurs, p)].Valeur; }

  // Position of the key in the key order: with unique keys the first hit,
  // else the first entry of the key; where it would go when absent.
  bool ChercherCle(uint32_t cle, int32_t& position) const {
    int32_t lo = 0, hi = NombreEntrees() - 1;
    bool trouve = false;
    while (lo <= hi) {
      const int32_t m = lo + (hi - lo) / 2;
      const uint32_t c = CleA(m);
      if (c < cle) {
        lo = m + 1;
      } else {
        if (c == cle) {
          trouve = true;
          if (FClesUniques) {
            position = m;
            return true;
          }
        }
        hi = m - 1;
      }
    }
    position = lo;
    return trouve;
  }
  // The first entry of the value in the value order.
  bool ChercherValeur(const V& valeur, int32_t& position) const {
    int32_t lo = 0, hi = static_cast<int32_t>(FOrdreValeurs.size()) - 1;
    bool trouve = false;
    while (lo <= hi) {
      const int32_t m = lo + (hi - lo) / 2;
      const int32_t c = OrdreValeur::Comparer(ValeurA(m), valeur);
      if (c < 0) {
        lo = m + 1;
      } else {
        if (c == 0) trouve = true;
        hi = m - 1;
      }
    }
    position = lo;
    return trouve;
  }
  // The exact entry (key, value) in the key order.
  bool ChercherCleValeur(uint32_t cle, const V& valeur, int32_t& position) const {
    return Chercher(FOrdreCles, position, [&](const TEntree& e) {
      if (e.Cle != cle) return e.Cle < cle ? -1 : 1;
      return OrdreValeur::Comparer(e.Valeur, valeur);
    });
  }
  // The exact entry (value, key) in the value order.
  bool ChercherValeurCle(const V& valeur, uint32_t cle, int32_t& position) const {
    return Chercher(FOrdreValeurs, position, [&](const TEntree& e) {
      const int32_t c = OrdreValeur::Comparer(e.Valeur, valeur);
      if (c != 0) return c;
      return e.Cle < cle ? -1 : (e.Cle > cle ? 1 : 0);
    });
  }

  // Adds (key, value) at its position in the key order.
  void Ajouter(uint32_t cle, const V& valeur, int32_t positionCle) {
    int32_t s;
    if (!FLibres.empty()) {
      s = FLibres.back();
      FLibres.pop_back();
    } else {
      if (FUtilises == static_cast<int32_t>(FEmplacements.size()))
        FEmplacements.resize(FEmplacements.size() + kPas, TEntree{0, FDefaut});
      s = FUtilises++;
    }
    FEmplacements[static_cast<size_t>(s)] = TEntree{cle, valeur};
    int32_t pv = 0;
    if (FAvecOrdreValeurs) ChercherValeurCle(valeur, cle, pv);
    Inserer(FOrdreCles, positionCle, s);
    if (FAvecOrdreValeurs) Inserer(FOrdreValeurs, pv, s);
  }
  // Removes the entry at that position of the key order.
  void RetirerA(int32_t positionCle) {
    const int32_t s = FOrdreCles[static_cast<size_t>(positionCle)];
    TEntree& e = FEmplacements[static_cast<size_t>(s)];
    int32_t pv = 0;
    if (FAvecOrdreValeurs && ChercherValeurCle(e.Valeur, e.Cle, pv)) FOrdreValeurs.erase(FOrdreValeurs.begin() + pv);
    FOrdreCles.erase(FOrdreCles.begin() + positionCle);
    const V retiree = FLibererValeurs ? e.Valeur : FDefaut;
    e.Valeur = FDefaut;
    if (FLibres.size() == FLibres.capacity()) FLibres.reserve(FLibres.size() + kPas);
    FLibres.push_back(s);
    if (!Egales(retiree, FDefaut) && !EstTenue(retiree)) LibererValeur(retiree);
  }
  // Gives the entry at that position of the key order another value.
  void ChangerA(int32_t positionCle, const V& valeur) {
    const int32_t s = FOrdreCles[static_cast<size_t>(positionCle)];
    TEntree& e = FEmplacements[static_cast<size_t>(s)];
    if (!FClesUniques || FAvecOrdreValeurs) {
      int32_t pv = 0;
      if (FAvecOrdreValeurs && ChercherValeurCle(e.Valeur, e.Cle, pv)) FOrdreValeurs.erase(FOrdreValeurs.begin() + pv);
      FOrdreCles.erase(FOrdreCles.begin() + positionCle);
      int32_t pc;
      ChercherCleValeur(e.Cle, valeur, pc);
      if (FAvecOrdreValeurs) ChercherValeurCle(valeur, e.Cle, pv);
      Inserer(FOrdreCles, pc, s);
      if (FAvecOrdreValeurs) Inserer(FOrdreValeurs, pv, s);
    }
    const V remplacee = e.Valeur;
    e.Valeur = valeur;
    if (FLibererValeurs && !Egales(remplacee, FDefaut) && !EstTenue(remplacee)) LibererValeur(remplacee);
  }
  // Puts the orders back in order after values were changed in place.
  void Reordonner() {
    auto parCle = [&](int32_t a, int32_t b) {
      const TEntree& x = FEmplacements[static_cast<size_t>(a)];
      const TEntree& y = FEmplacements[static_cast<size_t>(b)];
      if (x.Cle != y.Cle) return x.Cle < y.Cle;
      return !FClesUniques && OrdreValeur::Comparer(x.Valeur, y.Valeur) < 0;
    };
    auto parValeur = [&](int32_t a, int32_t b) {
      const TEntree& x = FEmplacements[static_cast<size_t>(a)];
      const TEntree& y = FEmplacements[static_cast<size_t>(b)];
      const int32_t c = OrdreValeur::Comparer(x.Valeur, y.Valeur);
      return c != 0 ? c < 0 : x.Cle < y.Cle;
    };
    if (!FClesUniques) std::stable_sort(FOrdreCles.begin(), FOrdreCles.end(), parCle);
    if (FAvecOrdreValeurs) std::stable_sort(FOrdreValeurs.begin(), FOrdreValeurs.end(), parValeur);
  }

  std::vector<TEntree> FEmplacements;  // size(): the slots allocated
  std::vector<int32_t> FLibres;        // freed slots, a stack
  std::vector<int32_t> FOrdreCles;     // live slots by key
  std::vector<int32_t> FOrdreValeurs;  // live slots by value, then key (option)
  int32_t FUtilises = 0;               // slots used, free ones included
  int32_t FPositionCles = -1;
  int32_t FPositionValeurs = -1;
  V FDefaut;
  bool FClesUniques;
  bool FLibererValeurs;
  bool FAvecOrdreValeurs;

 private:
  template <class C>
  bool Chercher(const std::vector<int32_t>& ordre, int32_t& position, C comparer) const {
    int32_t lo = 0, hi = static_cast<int32_t>(ordre.size()) - 1;
    while (lo <= hi) {
      const int32_t m = lo + (hi - lo) / 2;
      const int32_t c = comparer(FEmplacements[Slot(ordre, m)]);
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
  static void Inserer(std::vector<int32_t>& ordre, int32_t position, int32_t s) {
    if (ordre.size() == ordre.capacity()) ordre.reserve(ordre.size() + kPas);
    ordre.insert(ordre.begin() + position, s);
  }
  // Whether a live entry still holds the value.
  bool EstTenue(const V& valeur) const {
    int32_t p;
    if (FAvecOrdreValeurs) return ChercherValeur(valeur, p);
    for (int32_t s : FOrdreCles)
      if (Egales(FEmplacements[static_cast<size_t>(s)].Valeur, valeur)) return true;
    return false;
  }
};

}  // namespace kc
