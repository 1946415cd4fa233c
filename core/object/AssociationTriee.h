#pragma once
// A sorted association with a default value: looking up an absent key answers
// the default, and setting a key to the default removes it. Entries live in an
// array whose released slots are reused (last released first); they are found
// through an index of entry numbers sorted by key and, when asked, a second
// index sorted by value then key. Every array grows by 20 elements when full.
//
// TTraits gives the types and their order:
//   using Cle = ...; using Valeur = ...;
//   static int ComparerCles(Cle, Cle);        // -1, 0 or 1
//   static int ComparerValeurs(Valeur, Valeur);
//   static void LibererValeur(Valeur);        // release of an owned value
// An association that owns its values releases a removed value unless another
// key still holds it, and releases every value it holds, each once, when
// emptied or destroyed. Replacing a key's value does not release the old one.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kc {

template <typename TTraits>
class TAssociationTriee {
 public:
  using Cle = typename TTraits::Cle;
  using Valeur = typename TTraits::Valeur;
  static constexpr int32_t kCroissance = 20;

  TAssociationTriee(Valeur defaut, bool indexValeurs, bool possedeValeurs, bool cleUnique)
      : FCleUnique(cleUnique), FPossedeValeurs(possedeValeurs), FIndexValeursActif(indexValeurs), FDefaut(defaut) {}
  TAssociationTriee(const TAssociationTriee&) = delete;
  TAssociationTriee& operator=(const TAssociationTriee&) = delete;
  ~TAssociationTriee() { Vider(); }

  Valeur GetValeur(Cle cle) const {
    int32_t pos;
    if (!ChercherCle(cle, pos)) return FDefaut;
    return FEntrees[FIndexCles[pos]].FValeur;
  }
  bool Existe(Cle cle) const {
    int32_t pos;
    return ChercherCle(cle, pos);
  }
  void SetValeur(Cle cle, Valeur valeur);
  // Releases the owned values, then empties every count and resets the cursors.
  void Vider();

  // Keys in increasing order, each once; false at the end.
  bool PremiereCle(Cle& cle);
  bool CleSuivante(Cle& cle);
  // Distinct values in increasing order (only with the value index).
  bool PremiereValeur(Valeur& valeur);
  bool ValeurSuivante(Valeur& valeur);

  int32_t GetNombre() const { return FNbVivantes; }
  Valeur GetDefaut() const { return FDefaut; }
  bool CleUnique() const { return FCleUnique; }
  bool PossedeValeurs() const { return FPossedeValeurs; }
  bool AIndexValeurs() const { return FIndexValeursActif; }
  // Allocated lengths of the arrays.
  int32_t CapaciteEntrees() const { return static_cast<int32_t>(FEntrees.size()); }
  int32_t CapaciteIndexCles() const { return static_cast<int32_t>(FIndexCles.size()); }
  int32_t CapaciteIndexValeurs() const { return static_cast<int32_t>(FIndexValeurs.size()); }
  int32_t CapaciteLibres() const { return static_cast<int32_t>(FLibres.size()); }
  // Entry slots in use, live and released; the entry number holding a key (-1).
  int32_t NombreEmplacements() const { return FNbEmplacements; }
  int32_t EmplacementDe(Cle cle) const {
    int32_t pos;
    return ChercherCle(cle, pos) ? FIndexCles[pos] : -1;
  }

 private:
  struct TEntree {
    Cle FCle{};
    Valeur FValeur{};
  };

  static void Agrandir(auto& tableau, int32_t utilises) {
    if (utilises >= static_cast<int32_t>(tableau.size())) tableau.resize(tableau.size() + kCroissance);
  }
  static void Inserer(std::vector<int32_t>& index, int32_t& nb, int32_t pos, int32_t numero) {
    Agrandir(index, nb);
    std::copy_backward(index.begin() + pos, index.begin() + nb, index.begin() + nb + 1);
    index[pos] = numero;
    ++nb;
  }
  static void Retirer(std::vector<int32_t>& index, int32_t& nb, int32_t pos) {
    std::copy(index.begin() + pos + 1, index.begin() + nb, index.begin() + pos);
    --nb;
  }

  // Binary search over nb elements of an index; comparer(numero) compares
  // the searched item with the entry numero. With arreterSurEgal the search
  // stops at an equal element; otherwise it answers the first position whose
  // entry is not less. pos is the insertion position; true when equal.
  template <typename F>
  static bool Chercher(const std::vector<int32_t>& index, int32_t nb, bool arreterSurEgal, F comparer, int32_t& pos) {
    int32_t bas = 0, haut = nb - 1;
    bool trouve = false;
    while (bas <= haut) {
      const int32_t milieu = bas + (haut - bas) / 2;
      const int c = comparer(index[milieu]);
      if (c > 0) {
        bas = milieu + 1;
      } else {
        haut = milieu - 1;
        if (c == 0) {
          trouve = true;
          if (arreterSurEgal) {
            bas = milieu;
            break;
          }
        }
      }
    }
    pos = bas;
    return trouve;
  }
  bool ChercherCle(Cle cle, int32_t& pos) const {
    return Chercher(FIndexCles, FNbVivantes, FCleUnique,
                    [&](int32_t n) { return TTraits::ComparerCles(cle, FEntrees[n].FCle); }, pos);
  }
  // Position of (cle, valeur) in the key index: by key alone with unique keys.
  bool ChercherCleValeur(Cle cle, Valeur valeur, int32_t& pos) const {
    if (FCleUnique) return ChercherCle(cle, pos);
    return Chercher(FIndexCles, FNbVivantes, true, [&](int32_t n) {
      const int c = TTraits::ComparerCles(cle, FEntrees[n].FCle);
      return c != 0 ? c : TTraits::ComparerValeurs(valeur, FEntrees[n].FValeur);
    }, pos);
  }
  bool ChercherValeurCle(Valeur valeur, Cle cle, int32_t& pos) const {
    return Chercher(FIndexValeurs, FNbVivantes, true, [&](int32_t n) {
      const int c = TTraits::ComparerValeurs(valeur, FEntrees[n].FValeur);
      return c != 0 ? c : TTraits::ComparerCles(cle, FEntrees[n].FCle);
    }, pos);
  }
  bool ValeurIndexee(Valeur valeur) const {
    int32_t pos;
    return Chercher(FIndexValeurs, FNbVivantes, false,
                    [&](int32_t n) { return TTraits::ComparerValeurs(valeur, FEntrees[n].FValeur); }, pos);
  }
  // Whether a live entry holds valeur.
  bool ValeurEncoreTenue(Valeur valeur) const {
    if (FIndexValeursActif) return ValeurIndexee(valeur);
    for (int32_t i = 0; i < FNbVivantes; ++i)
      if (TTraits::ComparerValeurs(valeur, FEntrees[FIndexCles[i]].FValeur) == 0) return true;
    return false;
  }
  // Puts the entry numero in the indexes, or takes it out, at the position
  // of its key and value.
  void PlacerDansIndex(int32_t numero, bool inserer) {
    const TEntree& e = FEntrees[numero];
    auto placer = [&](std::vector<int32_t>& index, int32_t& nb, int32_t pos) {
      if (inserer)
        Inserer(index, nb, pos, numero);
      else
        Retirer(index, nb, pos);
    };
    int32_t pos;
    int32_t nb = FNbVivantes;
    if (FIndexValeursActif) {
      ChercherValeurCle(e.FValeur, e.FCle, pos);
      placer(FIndexValeurs, nb, pos);
      nb = FNbVivantes;
    }
    ChercherCleValeur(e.FCle, e.FValeur, pos);
    placer(FIndexCles, nb, pos);
    FNbVivantes = nb;
  }
  int32_t PrendreEmplacement() {
    if (FNbLibres > 0) return FLibres[--FNbLibres];
    Agrandir(FEntrees, FNbEmplacements);
    return FNbEmplacements++;
  }
  // A walk of an index: lire gives the walked item of an entry.
  template <typename T, typename L>
  bool Premier(const std::vector<int32_t>& index, int32_t& curseur, T& x, L lire) {
    curseur = FNbVivantes > 0 ? 0 : -1;
    if (curseur < 0) return false;
    x = lire(FEntrees[index[0]]);
    return true;
  }
  // Moves past the entries whose item is x. A cursor that no longer points
  // at x (the association changed, or no walk is under way) starts again
  // from x's place.
  template <typename T, typename C, typename L>
  bool Suivant(const std::vector<int32_t>& index, int32_t& curseur, T& x, C comparer, L lire) {
    int32_t pos = curseur;
    if (pos < 0 || pos >= FNbVivantes || comparer(x, lire(FEntrees[index[pos]])) != 0)
      Chercher(index, FNbVivantes, false, [&](int32_t n) { return comparer(x, lire(FEntrees[n])); }, pos);
    while (pos < FNbVivantes && comparer(x, lire(FEntrees[index[pos]])) >= 0) ++pos;
    if (pos >= FNbVivantes) {
      curseur = -1;
      return false;
    }
    curseur = pos;
    x = lire(FEntrees[index[pos]]);
    return true;
  }
  void ReinitialiserCurseurs() {
    FCurseurValeurs = -1;
    FCurseurCles = -1;
  }

  std::vector<TEntree> FEntrees;
  std::vector<int32_t> FLibres;         // released entry numbers, a stack
  std::vector<int32_t> FIndexCles;      // entry numbers by key (then value)
  std::vector<int32_t> FIndexValeurs;   // entry numbers by value then key
  int32_t FNbEmplacements = 0;          // entry slots in use, live and released
  int32_t FNbVivantes = 0;
  int32_t FNbLibres = 0;
  int32_t FCurseurValeurs = -1;
  int32_t FCurseurCles = -1;
  bool FCleUnique;
  bool FPossedeValeurs;
  bool FIndexValeursActif;
  Valeur FDefaut;
};

template <typename TTraits>
void TAssociationTriee<TTraits>::SetValeur(Cle cle, Valeur valeur) {
  int32_t pos;
  const bool existe = ChercherCle(cle, pos);
  if (TTraits::ComparerValeurs(valeur, FDefaut) == 0) {
    if (!existe) return;
    const int32_t numero = FIndexCles[pos];
    const Valeur ancienne = FEntrees[numero].FValeur;
    PlacerDansIndex(numero, false);
    Agrandir(FLibres, FNbLibres);
    FLibres[FNbLibres++] = numero;
    FEntrees[numero].FValeur = FDefaut;
    ReinitialiserCurseurs();
    if (FPossedeValeurs && !ValeurEncoreTenue(ancienne)) TTraits::LibererValeur(ancienne);
    return;
  }
  if (!existe) {
    const int32_t numero = PrendreEmplacement();
    FEntrees[numero].FCle = cle;
    FEntrees[numero].FValeur = valeur;
    PlacerDansIndex(numero, true);
    ReinitialiserCurseurs();
    return;
  }
  const int32_t numero = FIndexCles[pos];
  if (TTraits::ComparerValeurs(valeur, FEntrees[numero].FValeur) == 0) return;
  if (FCleUnique && !FIndexValeursActif) {
    FEntrees[numero].FValeur = valeur;
    return;
  }
  // The value orders the entry in the indexes: take it out and put it back.
  PlacerDansIndex(numero, false);
  FEntrees[numero].FValeur = valeur;
  PlacerDansIndex(numero, true);
  ReinitialiserCurseurs();
}

template <typename TTraits>
void TAssociationTriee<TTraits>::Vider() {
  // Each distinct owned value once, in value order.
  std::vector<Valeur> valeurs;
  if (FPossedeValeurs) {
    valeurs.reserve(static_cast<size_t>(FNbVivantes));
    for (int32_t i = 0; i < FNbVivantes; ++i) {
      const Valeur v = FEntrees[FIndexValeursActif ? FIndexValeurs[i] : FIndexCles[i]].FValeur;
      if (TTraits::ComparerValeurs(v, FDefaut) != 0) valeurs.push_back(v);
    }
    if (!FIndexValeursActif)
      std::sort(valeurs.begin(), valeurs.end(),
                [](Valeur a, Valeur b) { return TTraits::ComparerValeurs(a, b) < 0; });
  }
  // Emptied before releasing: a release hook that reaches back finds nothing.
  FEntrees.clear();
  FLibres.clear();
  FIndexCles.clear();
  FIndexValeurs.clear();
  FNbEmplacements = FNbVivantes = FNbLibres = 0;
  ReinitialiserCurseurs();
  for (size_t i = 0; i < valeurs.size(); ++i)
    if (i == 0 || TTraits::ComparerValeurs(valeurs[i - 1], valeurs[i]) != 0) TTraits::LibererValeur(valeurs[i]);
}

template <typename TTraits>
bool TAssociationTriee<TTraits>::PremiereCle(Cle& cle) {
  return Premier(FIndexCles, FCurseurCles, cle, [](const TEntree& e) { return e.FCle; });
}

template <typename TTraits>
bool TAssociationTriee<TTraits>::CleSuivante(Cle& cle) {
  return Suivant(FIndexCles, FCurseurCles, cle, TTraits::ComparerCles, [](const TEntree& e) { return e.FCle; });
}

template <typename TTraits>
bool TAssociationTriee<TTraits>::PremiereValeur(Valeur& valeur) {
  if (!FIndexValeursActif) return false;
  return Premier(FIndexValeurs, FCurseurValeurs, valeur, [](const TEntree& e) { return e.FValeur; });
}

template <typename TTraits>
bool TAssociationTriee<TTraits>::ValeurSuivante(Valeur& valeur) {
  if (!FIndexValeursActif) return false;
  return Suivant(FIndexValeurs, FCurseurValeurs, valeur, TTraits::ComparerValeurs,
                 [](const TEntree& e) { return e.FValeur; });
}

}  // namespace kc
