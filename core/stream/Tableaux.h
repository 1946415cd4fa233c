#pragma once
// Serialisable typed arrays. TCustomArray holds the settings every array
// shares (growth step, ownership of the elements, the order it is known to
// be sorted in, whether it keeps itself sorted, whether equal elements are
// accepted) and the algorithms over element operations: sorting, searching,
// the stored form. TArrayOf<T, Traits> implements the element operations for
// one element type; TArrayOfString is the array of strings, TArrayOfCardinal
// that of 32-bit unsigned values and TArrayOfNumero that of record numbers.
//
// Binary form: capacity, growth step (32-bit), owns (1 byte), sorted
// (1 byte), sort mode (32-bit), sort parameter (an object or "NIL"), keeps
// sorted (1 byte), accepts equal elements (1 byte), count (32-bit), then
// each element.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/stream/Parametres.h"

namespace kc {

class TCustomArray : public TImplemente<TObjetSerialisable, IFSPourTrace> {
  KC_CLASSE(TCustomArray, TObjetSerialisable)

 public:
  explicit TCustomArray(bool libererSurDerniereRef = false) : TImplemente(libererSurDerniereRef) {}

  // Element operations of each element type.
  virtual int32_t GetNombre() const = 0;
  virtual void SetNombre(int32_t nombre) = 0;
  virtual int32_t GetTaille() const = 0;
  virtual void SetTaille(int32_t taille) = 0;
  virtual void LibererElement(int32_t i) = 0;
  // -1, 0 or 1 under a mode and a parameter.
  virtual int32_t ComparerElements(int32_t i, int32_t j, int32_t mode, IInterface* param) = 0;
  virtual void EcrireElement(int32_t i, IFormatter* f, TypeClasseFormatSerialisation format) = 0;
  virtual void LireElement(int32_t i, IFormatter* f, TypeClasseFormatSerialisation format) = 0;
  virtual void SupprimerIndice(int32_t i) = 0;
  virtual bool EstNul(int32_t i) const = 0;
  virtual void Echanger(int32_t i, int32_t j) = 0;
  virtual void Deplacer(int32_t de, int32_t vers) = 0;
  virtual void Vider() = 0;
  // The settings and the elements of another array of the same class.
  virtual void Assign(const TCustomArray& autre);
  virtual Intf<IMetaInfo> GetMetaInfoTypeElements() const = 0;
  // The fewest bytes one element takes in the binary form: a count read from
  // a stream is refused when the bytes left cannot hold that many. Strings
  // and objects take at least the 4-byte length of a text.
  virtual int64_t TailleMinimaleElement() const { return 4; }

  // Settings.
  int32_t IncrementTaille() const { return FIncrementTaille; }
  void SetIncrementTaille(int32_t n) { FIncrementTaille = n < 1 ? 1 : n; }
  bool LibererElements() const { return FLibererElements; }
  void SetLibererElements(bool b) { FLibererElements = b; }
  bool Trie() const { return FTrie; }
  int32_t ModeComparaison() const { return FModeComparaison; }
  IInterface* ParamComparaison() const { return FParamComparaison.get(); }
  bool ToujoursTrie() const { return FToujoursTrie; }
  bool DoublonsAutorises() const { return FDoublonsAutorises; }
  // Sorting under the current mode when turned on; equal elements allowed when turned off.
  void SetToujoursTrie(bool b);
  // Turning it off keeps the array sorted and allows duplicates still when it holds some.
  void SetDoublonsAutorises(bool b);
  void Trier(int32_t mode, IInterface* param);
  bool ADesDoublons(int32_t mode, IInterface* param);
  void InvaliderTri() { FTrie = false; }
  bool TrieSelon(int32_t mode, IInterface* param) const {
    return FTrie && FModeComparaison == mode && FParamComparaison.get() == param;
  }

  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override;
  void SerialiserPourTrace(IFormatter* f, TypeClasseFormatSerialisation format) override;

  // Empty, capacity 0, growth step 100 (the instantiator's array).
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree);

 protected:
  // The capacity and growth step of CreateAvecCapacite.
  void Initialiser(int32_t capacite, int32_t increment) {
    SetIncrementTaille(increment);
    SetTaille(capacite);
  }

  int32_t FIncrementTaille = 100;
  bool FLibererElements = false;
  bool FTrie = true;
  int32_t FModeComparaison = 0;
  Intf<IInterface> FParamComparaison;
  bool FToujoursTrie = false;
  bool FDoublonsAutorises = true;

 private:
  void TriRapide(int32_t bas, int32_t haut, int32_t mode, IInterface* param);
};

// Element traits expected by TArrayOf:
//   using IParametre = ...;           the parameter interface of the type
//   static constexpr bool Identite;   an owning array refuses an element it holds
//   static int32_t Comparer(const T&, const T&, int32_t mode, IInterface* param);
//   static void Liberer(T&, bool liberer);
//   static bool EstNul(const T&);
//   static void Ecrire(const T&, IFormatter*, TypeClasseFormatSerialisation);
//   static void Lire(T&, IFormatter*, TypeClasseFormatSerialisation, std::vector<TPossede<TObjet>>& gardes, bool possede);
//   static Intf<IMetaInfo> MetaInfo();
template <class T, class Traits>
class TArrayOf : public TCustomArray {
 public:
  using TypeElement = T;
  using IParametre = typename Traits::IParametre;

  explicit TArrayOf(bool libererSurDerniereRef = false) : TCustomArray(libererSurDerniereRef) {}
  TArrayOf(int32_t capacite, int32_t increment) : TCustomArray(false) { Initialiser(capacite, increment); }
  ~TArrayOf() override { Vider(); }

  int32_t GetNombre() const override { return FNombre; }
  void SetNombre(int32_t n) override {
    if (n < 0) n = 0;
    while (FNombre > n) SupprimerIndice(FNombre - 1);
    if (n > GetTaille()) SetTaille(n);
    FNombre = n;
  }
  int32_t GetTaille() const override { return static_cast<int32_t>(FElements.size()); }
  void SetTaille(int32_t taille) override {
    if (taille > FNombre) FElements.resize(static_cast<size_t>(taille));
  }
  void LibererElement(int32_t i) override {
    if (Dans(i)) Traits::Liberer(FElements[static_cast<size_t>(i)], FLibererElements);
  }
  int32_t ComparerElements(int32_t i, int32_t j, int32_t mode, IInterface* param) override {
    return Traits::Comparer(FElements[static_cast<size_t>(i)], FElements[static_cast<size_t>(j)], mode, param);
  }
  void EcrireElement(int32_t i, IFormatter* f, TypeClasseFormatSerialisation format) override {
    Traits::Ecrire(FElements[static_cast<size_t>(i)], f, format);
  }
  void LireElement(int32_t i, IFormatter* f, TypeClasseFormatSerialisation format) override {
    Traits::Lire(FElements[static_cast<size_t>(i)], f, format, FGardes, FLibererElements);
  }
  void SupprimerIndice(int32_t i) override {
    if (!Dans(i)) return;
    LibererElement(i);
    Oter(i);
  }
  bool EstNul(int32_t i) const override { return !Dans(i) || Traits::EstNul(FElements[static_cast<size_t>(i)]); }
  void Echanger(int32_t i, int32_t j) override {
    if (i == j || !Dans(i) || !Dans(j)) return;
    std::swap(FElements[static_cast<size_t>(i)], FElements[static_cast<size_t>(j)]);
    FTrie = false;
  }
  // An array that keeps itself sorted does not move its elements.
  void Deplacer(int32_t de, int32_t vers) override {
    if (de == vers || FToujoursTrie || !Dans(de) || !Dans(vers)) return;
    T e = std::move(FElements[static_cast<size_t>(de)]);
    Oter(de);
    Placer(vers, std::move(e));
    FTrie = false;
  }
  void Vider() override {
    for (int32_t i = 0; i < FNombre; ++i) LibererElement(i);
    FElements.clear();
    FNombre = 0;
    FGardes.clear();
  }
  Intf<IMetaInfo> GetMetaInfoTypeElements() const override { return Traits::MetaInfo(); }

  // Settings and elements; an array that shares the elements of an owning
  // array does not own them.
  void Assign(const TCustomArray& autre) override {
    if (&autre == this) return;
    Vider();
    TCustomArray::Assign(autre);
    const auto* source = dynamic_cast<const TArrayOf*>(&autre);
    if (!source) return;
    FElements.assign(source->FElements.begin(), source->FElements.begin() + source->FNombre);
    FNombre = source->FNombre;
    if (Traits::Identite) FLibererElements = false;
  }

  // The element; the empty value outside the array.
  T GetElement(int32_t i) const { return Dans(i) ? FElements[static_cast<size_t>(i)] : T{}; }
  void SetElement(int32_t i, const T& valeur) {
    if (FToujoursTrie || !Dans(i)) return;
    T& e = FElements[static_cast<size_t>(i)];
    if (Traits::Identite && FLibererElements) {
      if (Traits::Comparer(e, valeur, 0, nullptr) == 0) return;  // already there
      if (PositionIdentique(valeur) >= 0) return;                // held at another place
    }
    Traits::Liberer(e, FLibererElements);
    e = valeur;
    FTrie = false;
  }
  // Inserts at a position in 0..count (not in an array that keeps itself sorted).
  void Inserer(T valeur, int32_t i) {
    if (FToujoursTrie || i < 0 || i > FNombre) return;
    if (Traits::Identite && FLibererElements && PositionIdentique(valeur) >= 0) return;
    Placer(i, std::move(valeur));
    FTrie = false;
  }
  // The position of the element added.
  int32_t Ajouter(T valeur) {
    if (Traits::Identite && FLibererElements) {
      int32_t p = PositionIdentique(valeur);
      if (p >= 0) return p;
    }
    if (!FToujoursTrie) {
      Placer(FNombre, std::move(valeur));
      FTrie = false;
      return FNombre - 1;
    }
    int32_t p = 0;
    bool trouve = Chercher(valeur, FModeComparaison, FParamComparaison.get(), p, 0, true);
    if (trouve && !FDoublonsAutorises) return p;
    if (p < 0 || p > FNombre) p = FNombre;
    Placer(p, std::move(valeur));
    return p;
  }
  // Removes up to `nombre` equal elements (all for a negative count); answers how many.
  int32_t Supprimer(const T& valeur, int32_t nombre) {
    int32_t n = 0;
    while (nombre < 0 || n < nombre) {
      int32_t p = 0;
      if (!Chercher(valeur, FModeComparaison, FParamComparaison.get(), p, 0, true)) break;
      SupprimerIndice(p);
      ++n;
    }
    return n;
  }
  bool SupprimerTout(const T& valeur) { return Supprimer(valeur, -1) > 0; }
  void AjouterTous(const TArrayOf& autre) {
    for (int32_t i = 0; i < autre.FNombre; ++i) Ajouter(autre.FElements[static_cast<size_t>(i)]);
  }
  void SupprimerTous(const TArrayOf& autre) {
    std::vector<T> valeurs(autre.FElements.begin(), autre.FElements.begin() + autre.FNombre);
    for (const T& v : valeurs) SupprimerTout(v);
  }
  // Linear (forward or backward from `depart`) unless the array is sorted
  // under this mode and parameter, then a binary search: forward, the first
  // position not lower; backward, the last position not higher.
  bool Chercher(const T& valeur, int32_t mode, IInterface* param, int32_t& pos, int32_t depart, bool enAvant) const {
    if (!Dans(depart)) {
      pos = depart;
      return false;
    }
    if (!TrieSelon(mode, param)) {
      if (enAvant) {
        for (int32_t i = depart; i < FNombre; ++i) {
          int32_t c = Traits::Comparer(FElements[static_cast<size_t>(i)], valeur, mode, param);
          if (c == 0) return pos = i, true;
          if (c < -1 || c > 1) return pos = FNombre, false;
        }
        pos = FNombre;
      } else {
        for (int32_t i = depart; i >= 0; --i) {
          int32_t c = Traits::Comparer(FElements[static_cast<size_t>(i)], valeur, mode, param);
          if (c == 0) return pos = i, true;
          if (c < -1 || c > 1) return pos = -1, false;
        }
        pos = -1;
      }
      return false;
    }
    bool egal = false;
    if (enAvant) {
      int32_t bas = depart, haut = FNombre;
      while (bas < haut) {
        int32_t m = bas + (haut - bas) / 2;
        int32_t c = Traits::Comparer(FElements[static_cast<size_t>(m)], valeur, mode, param);
        if (c < 0) {
          bas = m + 1;
        } else {
          if (c == 0) egal = true;
          haut = m;
        }
      }
      pos = bas;
    } else {
      int32_t bas = -1, haut = depart;
      while (bas < haut) {
        int32_t m = bas + (haut - bas + 1) / 2;
        int32_t c = Traits::Comparer(FElements[static_cast<size_t>(m)], valeur, mode, param);
        if (c > 0) {
          haut = m - 1;
        } else {
          if (c == 0) egal = true;
          bas = m;
        }
      }
      pos = bas;
    }
    return egal;
  }

  // The same operations with the value held by a typed parameter.
  void GetElementDans(int32_t i, IParametre* p) const { p->SetValeur(GetElement(i)); }
  void SetElementDepuis(int32_t i, IParametre* p) { SetElement(i, p->GetValeur()); }
  void InsererParametre(IParametre* p, int32_t i) { Inserer(p->GetValeur(), i); }
  int32_t AjouterParametre(IParametre* p) { return Ajouter(p->GetValeur()); }
  int32_t SupprimerParametre(IParametre* p, int32_t nombre) { return Supprimer(p->GetValeur(), nombre); }
  bool SupprimerToutParametre(IParametre* p) { return SupprimerTout(p->GetValeur()); }
  bool ChercherParametre(IParametre* p, int32_t mode, IInterface* param, int32_t& pos, int32_t depart, bool enAvant) const {
    return Chercher(p->GetValeur(), mode, param, pos, depart, enAvant);
  }

  class TIterateur {
   public:
    explicit TIterateur(const TArrayOf& t) : FTableau(t) {}
    bool MoveNext() { return ++FIndiceCourant < FTableau.GetNombre(); }
    T GetCurrent() const { return FTableau.GetElement(FIndiceCourant); }

   private:
    const TArrayOf& FTableau;
    int32_t FIndiceCourant = -1;
  };
  TIterateur GetIterateur() const { return TIterateur(*this); }

 protected:
  bool Dans(int32_t i) const { return i >= 0 && i < FNombre; }
  int32_t PositionIdentique(const T& valeur) const {
    for (int32_t i = 0; i < FNombre; ++i)
      if (Traits::Comparer(FElements[static_cast<size_t>(i)], valeur, 0, nullptr) == 0) return i;
    return -1;
  }
  void Placer(int32_t p, T valeur) {
    if (FNombre == GetTaille()) FElements.resize(FElements.size() + static_cast<size_t>(FIncrementTaille));
    std::move_backward(FElements.begin() + p, FElements.begin() + FNombre, FElements.begin() + FNombre + 1);
    FElements[static_cast<size_t>(p)] = std::move(valeur);
    ++FNombre;
  }
  // Takes element i out without releasing it.
  void Oter(int32_t i) {
    std::move(FElements.begin() + i + 1, FElements.begin() + FNombre, FElements.begin() + i);
    --FNombre;
    FElements[static_cast<size_t>(FNombre)] = T{};
  }

  std::vector<T> FElements;
  int32_t FNombre = 0;
  // Objects read into an array that does not own its elements: freed with it.
  std::vector<TPossede<TObjet>> FGardes;
};

struct TTraitsElementString {
  using IParametre = IParametreString;
  static constexpr bool Identite = false;
  static int32_t Comparer(const std::string& a, const std::string& b, int32_t mode, IInterface* param) {
    return TMethodesString::Comparer(a, b, mode, param);
  }
  static void Liberer(std::string& v, bool) { std::string().swap(v); }
  static bool EstNul(const std::string& v) { return v.empty(); }
  static void Ecrire(const std::string& v, IFormatter* f, TypeClasseFormatSerialisation) { f->EcrireString(v); }
  static void Lire(std::string& v, IFormatter* f, TypeClasseFormatSerialisation, std::vector<TPossede<TObjet>>&, bool) {
    f->LireString(v);
  }
  static Intf<IMetaInfo> MetaInfo() { return TMethodesString::DeclarerMetaInfo(); }
};

class TArrayOfString : public TArrayOf<std::string, TTraitsElementString> {
  KC_CLASSE(TArrayOfString, TCustomArray)

 public:
  using TArrayOf::TArrayOf;
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
    TCustomArray::DeclarerMetaInfoClasse(entree);
    LierClasseEtType(entree, TTraitsElementString::MetaInfo().get(), true);
  }
};

struct TTraitsElementCardinal {
  using IParametre = IParametreCardinal;
  static constexpr bool Identite = false;
  static int32_t Comparer(uint32_t a, uint32_t b, int32_t mode, IInterface* param) {
    return TMethodesCardinal::Comparer(a, b, mode, param);
  }
  static void Liberer(uint32_t& v, bool liberer) { TMethodesCardinal::Vider(v, liberer); }
  static bool EstNul(uint32_t v) { return v == 0; }
  static void Ecrire(uint32_t v, IFormatter* f, TypeClasseFormatSerialisation format) {
    TMethodesCardinal::Serialiser(v, f, format);
  }
  static void Lire(uint32_t& v, IFormatter* f, TypeClasseFormatSerialisation format, std::vector<TPossede<TObjet>>&,
                   bool) {
    v = TMethodesCardinal::Deserialiser(f, format);
  }
  static Intf<IMetaInfo> MetaInfo() { return TMethodesCardinal::DeclarerMetaInfo(); }
};

class TArrayOfCardinal;

// Walks an array of cardinals from its first element.
class TIterateurArrayOfCardinal {
 public:
  explicit TIterateurArrayOfCardinal(const TArrayOfCardinal& tableau) : FTableau(tableau) {}
  bool MoveNext();
  uint32_t GetCurrent() const;

 private:
  const TArrayOfCardinal& FTableau;
  int32_t FIndiceCourant = -1;
};

// The serialisable array of 32-bit unsigned values.
class TArrayOfCardinal : public TArrayOf<uint32_t, TTraitsElementCardinal> {
  KC_CLASSE(TArrayOfCardinal, TCustomArray)

 public:
  using TArrayOf::TArrayOf;
  using TArrayOf::Supprimer;

  // Removes the element at an index; nothing outside the array.
  void Supprimer(int32_t indice) { SupprimerIndice(indice); }
  // Removes up to `nombre` occurrences (every one when negative); answers how many.
  int32_t SupprimerValeur(uint32_t valeur, int32_t nombre) { return TArrayOf::Supprimer(valeur, nombre); }
  bool SupprimerToutes(uint32_t valeur) { return SupprimerTout(valeur); }
  void AjouterTableau(const TArrayOfCardinal& autre) { AjouterTous(autre); }
  void SupprimerValeursTableau(const TArrayOfCardinal& autre) { SupprimerTous(autre); }
  int32_t Comparer(int32_t i, int32_t j) { return ComparerElements(i, j, FModeComparaison, FParamComparaison.get()); }
  TIterateurArrayOfCardinal GetEnumerator() const { return TIterateurArrayOfCardinal(*this); }

  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
    TCustomArray::DeclarerMetaInfoClasse(entree);
    LierClasseEtType(entree, TTraitsElementCardinal::MetaInfo().get(), true);
  }
};

inline bool TIterateurArrayOfCardinal::MoveNext() { return ++FIndiceCourant < FTableau.GetNombre(); }
inline uint32_t TIterateurArrayOfCardinal::GetCurrent() const { return FTableau.GetElement(FIndiceCourant); }

// Record numbers gathered by the operations on sets of records.
class TArrayOfNumero : public TArrayOfCardinal {
  KC_CLASSE(TArrayOfNumero, TArrayOfCardinal)

 public:
  // An array that refuses duplicates keeps itself sorted whatever `triPermanent` says.
  explicit TArrayOfNumero(bool doublonsAutorises = true, bool triPermanent = false) : TArrayOfCardinal(0, 100) {
    SetDoublonsAutorises(doublonsAutorises);
    if (doublonsAutorises) SetToujoursTrie(triPermanent);
  }

  std::vector<uint32_t> VersTableau() const {
    return std::vector<uint32_t>(FElements.begin(), FElements.begin() + FNombre);
  }
  // The elements become exactly `numeros` (sorted again when the array keeps itself sorted).
  void DepuisTableau(std::span<const uint32_t> numeros) {
    Vider();
    SetTaille(static_cast<int32_t>(numeros.size()));
    FElements.assign(numeros.begin(), numeros.end());
    FNombre = static_cast<int32_t>(numeros.size());
    FTrie = false;
    if (FToujoursTrie) Trier(FModeComparaison, FParamComparaison.get());
  }

  // The element type stays bound to TArrayOfCardinal.
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree) { TCustomArray::DeclarerMetaInfoClasse(entree); }
};

// Registers the array classes of the core.
void DeclarerTableaux();

}  // namespace kc
