/*
 * Carries out what typed arrays share whatever their element type: settings, sorting, the search
 * for duplicates, and the stored and traced forms. The algorithms reach elements by index alone,
 * through virtual operations such as ComparerElements, Echanger and LireElement, which TArrayOf
 * supplies. FTrie, FModeComparaison and FParamComparaison together tell which order holds;
 * TrieSelon tests all three, and a match spares a new sort. Serialiser and Deserialiser must keep
 * the same field order.
 */
#include "core/stream/Tableaux.h"


namespace kc {

// Copies the settings alone. The TArrayOf override first empties the array under its old ownership
// flag, then calls this, then copies the elements that the copied FTrie describes.
void TCustomArray::Assign(const TCustomArray& autre) {
  FIncrementTaille = autre.FIncrementTaille;
  FLibererElements = autre.FLibererElements;
  FTrie = autre.FTrie;
  FModeComparaison = autre.FModeComparaison;
  FParamComparaison = autre.FParamComparaison;
  FToujoursTrie = autre.FToujoursTrie;
  FDoublonsAutorises = autre.FDoublonsAutorises;
}

void TCustomArray::SetToujoursTrie(bool b) {
  if (b == FToujoursTrie) return;
  FToujoursTrie = b;
  if (b)
    Trier(FModeComparaison, FParamComparaison.get());
  else
    FDoublonsAutorises = true;
}

void TCustomArray::SetDoublonsAutorises(bool b) {
  if (b) {
    FDoublonsAutorises = true;
    return;
  }
  SetToujoursTrie(true);
  // Sorting came first so that comparing neighbours is enough here. The flag takes the result of
  // the scan: 1 2 2 leaves it true, 1 2 3 makes it false.
  FDoublonsAutorises = ADesDoublons(FModeComparaison, FParamComparaison.get());
}

void TCustomArray::Trier(int32_t mode, IInterface* param) {
  if (TrieSelon(mode, param)) return;
  FModeComparaison = mode;
  FParamComparaison = Intf<IInterface>(param);
  TriRapide(0, GetNombre() - 1, mode, param);
  // Set last, because Echanger clears FTrie whenever it swaps two places.
  FTrie = true;
}

// Quicksort with the middle element as pivot; recursion on the smaller side
// only, so its depth stays logarithmic whatever the order.
void TCustomArray::TriRapide(int32_t bas, int32_t haut, int32_t mode, IInterface* param) {
  while (bas < haut) {
    Echanger(bas, bas + (haut - bas) / 2);
    // The pivot waits at bas while dernier marks the last element lower than it. For 5 2 3 1 4 the
    // pivot 3 moves to the front, the pass gives 3 2 1 5 4 with dernier at 2, and the closing swap
    // gives 1 2 3 5 4.
    int32_t dernier = bas;
    for (int32_t i = bas + 1; i <= haut; ++i) {
      int32_t c = ComparerElements(i, bas, mode, param);
      // ADesDoublons relies on this flag to skip its scan, so it must not stay false once equal
      // elements are met.
      if (c == 0) FDoublonsAutorises = true;
      if (c < -1 || c > 1) return;
      if (c < 0) Echanger(++dernier, i);
    }
    Echanger(bas, dernier);
    if (dernier - bas < haut - dernier) {
      TriRapide(bas, dernier - 1, mode, param);
      bas = dernier + 1;
    } else {
      TriRapide(dernier + 1, haut, mode, param);
      haut = dernier - 1;
    }
  }
}

bool TCustomArray::ADesDoublons(int32_t mode, IInterface* param) {
  bool trie = TrieSelon(mode, param);
  if (trie && !FDoublonsAutorises) return false;
  int32_t n = GetNombre();
  if (trie) {
    for (int32_t i = 1; i < n; ++i)
      if (ComparerElements(i - 1, i, mode, param) == 0) return true;
    return false;
  }
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      if (ComparerElements(i, j, mode, param) == 0) return true;
  return false;
}

namespace {
// A capacity read from outside is honoured up to this many slots beyond the
// elements actually read: it reserves memory the stream does not back.
constexpr int32_t kReserveLueMax = 4096;
}  // namespace

void TCustomArray::Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(f, format);
  f->EcrireInteger(GetTaille());
  f->EcrireInteger(FIncrementTaille);
  f->EcrireBoolean(FLibererElements);
  f->EcrireBoolean(FTrie);
  f->EcrireInteger(FModeComparaison);
  f->EcrireObjet(FParamComparaison.get(), format);
  f->EcrireBoolean(FToujoursTrie);
  f->EcrireBoolean(FDoublonsAutorises);
  int32_t n = GetNombre();
  f->EcrireInteger(n);
  for (int32_t i = 0; i < n; ++i) EcrireElement(i, f, format);
}

void TCustomArray::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(f, format);
  // Must come before FLibererElements is replaced: the old elements are released under the old
  // ownership.
  Vider();
  int32_t taille = 0, increment = 100, mode = 0;
  bool liberer = false, trie = true, toujours = false, doublons = true;
  f->LireInteger(taille);
  f->LireInteger(increment);
  f->LireBoolean(liberer);
  f->LireBoolean(trie);
  f->LireInteger(mode);
  Intf<IInterface> param;
  f->LireObjet(format, param);
  f->LireBoolean(toujours);
  f->LireBoolean(doublons);
  // Goes through the setter, which raises a step below 1 to 1; with a step of 0, Placer would find
  // no room in a full array.
  SetIncrementTaille(increment);
  FLibererElements = liberer;
  FTrie = trie;
  FModeComparaison = mode;
  FParamComparaison = param;
  FToujoursTrie = toujours;
  FDoublonsAutorises = doublons;
  int32_t n = 0;
  // When the count is refused the array stays empty, with the settings just read.
  if (!LireNombreElements(f, n, TailleMinimaleElement())) return;
  // With 10 elements, a stored capacity of 1000000 becomes 4106 and a stored capacity of 0 becomes
  // 10.
  SetTaille(std::max(n, std::min(taille, n + kReserveLueMax)));
  SetNombre(n);
  for (int32_t i = 0; i < n; ++i) LireElement(i, f, format);
}

// Writes named sections in an order of its own, so Deserialiser cannot read the result back.
void TCustomArray::SerialiserPourTrace(IFormatter* f, TypeClasseFormatSerialisation format) {
  auto section = [&](const char* nom, auto&& ecrire) {
    f->DebutEcritureSection(nom);
    ecrire();
    f->FinEcritureSection();
  };
  section("Classe", [&] { f->EcrireString(ClassName()); });
  section("NombreElements", [&] { f->EcrireInteger(GetNombre()); });
  section("Taille", [&] { f->EcrireInteger(GetTaille()); });
  section("IncrementTaille", [&] { f->EcrireInteger(FIncrementTaille); });
  section("LibererElements", [&] { f->EcrireBoolean(FLibererElements); });
  section("Trie", [&] { f->EcrireBoolean(FTrie); });
  section("ModeComparaison", [&] { f->EcrireInteger(FModeComparaison); });
  section("ToujoursTrie", [&] { f->EcrireBoolean(FToujoursTrie); });
  section("DoublonsAutorises", [&] { f->EcrireBoolean(FDoublonsAutorises); });
  section("ParamComparaison", [&] { f->EcrireObjet(FParamComparaison.get(), format); });
  section("Elements", [&] {
    for (int32_t i = 0; i < GetNombre(); ++i) {
      f->DebutEcritureSection("Element " + std::to_string(i));
      EcrireElement(i, f, format);
      f->FinEcritureSection();
    }
  });
}

void TCustomArray::DeclarerMetaInfoClasse(IMetaInfoClasse* entree) { TObjetSerialisable::DeclarerMetaInfoClasse(entree); }

void DeclarerTableaux() {
  TSingletonMetaInfo::GetMetaInfo(IAvecMetaInfoTypeElements::IID, "IAvecMetaInfoTypeElements");
  TSingletonMetaInfo::GetMetaInfo(IAvecClasseArray::IID, "IAvecClasseArray");
  TObjetSerialisable::GarantirMetaInfoClasse<TArrayOfString>();
  TObjetSerialisable::GarantirMetaInfoClasse<TArrayOfCardinal>();
  TObjetSerialisable::GarantirMetaInfoClasse<TArrayOfNumero>();
}

}  // namespace kc
