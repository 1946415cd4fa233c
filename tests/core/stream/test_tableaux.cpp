/*
 * Checks the string and cardinal arrays as one family: adding, sorting, searching, removing and
 * storing. Small arrays are filled by hand, then their whole contents are compared after each
 * group of calls, through helpers that walk the array's iterator into a plain vector. Storage is
 * tested by a round trip through a memory stream, and the settings are compared as well as the
 * elements. The tests that serialise call InitialiserUnitesCore before they do so.
 */
#include "core/stream/Tableaux.h"

#include <gtest/gtest.h>

#include "core/InitialisationCore.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/FormateurTexte.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_stream_tableaux {

using namespace kc;

namespace {

// The iterator starts before the first element, so MoveNext comes before each GetCurrent and an
// empty array gives an empty vector.
std::vector<std::string> Elements(const TArrayOfString& t) {
  std::vector<std::string> r;
  auto it = t.GetIterateur();
  while (it.MoveNext()) r.push_back(it.GetCurrent());
  return r;
}

using VS = std::vector<std::string>;

// Writes the array whole through the binary formatter and reads it back; null when reading failed.
Intf<IInterface> RelireBinaire(TCustomArray& t, TMemoryStream& flux) {
  TPossede<TBinaryFormatter> f{Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux)};
  f->EcrireObjet(t.AsIInterface(), TFSTout::Classe());
  // Writing leaves the position at the end, so without this rewind the same formatter would have
  // nothing to read. The stream belongs to the caller, who can then check that reading consumed
  // all of it.
  flux.SetPosition(0);
  Intf<IInterface> lu;
  if (f->LireObjet(TFSTout::Classe(), lu, &TCustomArray::ClasseInfo()) <= 0) return nullptr;
  return lu;
}

}  // namespace

TEST(ArrayOfString, NewArrayIsSortedAndAcceptsDuplicates) {
  TArrayOfString t(0, 100);
  EXPECT_TRUE(t.Trie());
  EXPECT_TRUE(t.DoublonsAutorises());
  EXPECT_FALSE(t.ToujoursTrie());
  // Ajouter answers the index taken. With no permanent sorting, "a" goes after "b" at index 1, and
  // that breaks the order Trie reports.
  EXPECT_EQ(t.Ajouter("b"), 0);
  EXPECT_EQ(t.Ajouter("a"), 1);
  EXPECT_FALSE(t.Trie());
  EXPECT_EQ(t.GetElement(-1), "");
  EXPECT_EQ(t.GetElement(2), "");
  // Turning permanent sorting on reorders the elements already present, not just later additions.
  t.SetToujoursTrie(true);
  EXPECT_EQ(Elements(t), (VS{"a", "b"}));
  t.SetDoublonsAutorises(false);
  EXPECT_FALSE(t.DoublonsAutorises());
  EXPECT_EQ(t.Ajouter("B"), 1);  // equal without case: the existing index, nothing added
  EXPECT_EQ(t.GetNombre(), 2);
  EXPECT_EQ(t.Ajouter("c"), 2);
  EXPECT_EQ(t.Ajouter("Ab"), 1);
  EXPECT_EQ(Elements(t), (VS{"a", "Ab", "b", "c"}));
  // No place-changing operation in an array that keeps itself sorted.
  t.SetElement(0, "z");
  t.Inserer("z", 0);
  t.Deplacer(0, 3);
  EXPECT_EQ(Elements(t), (VS{"a", "Ab", "b", "c"}));
}

TEST(ArrayOfString, DuplicatesKeptAllowedWhenPresent) {
  TArrayOfString t;
  for (const char* s : {"x", "y", "x"}) t.Ajouter(s);
  // Refusing duplicates turns permanent sorting on, but "x" is already there twice. Both copies
  // are kept, so the flag still reads true afterwards.
  t.SetDoublonsAutorises(false);
  EXPECT_TRUE(t.ToujoursTrie());
  EXPECT_TRUE(t.DoublonsAutorises());
  EXPECT_EQ(Elements(t), (VS{"x", "x", "y"}));
}

TEST(ArrayOfString, SearchRemoveMoveInsert) {
  TArrayOfString t;
  for (const char* s : {"d", "a", "c", "a", "b"}) t.Ajouter(s);
  int32_t pos = -5;
  // The last two arguments are the starting index and the direction, true being forward. The array
  // is unsorted here, so "c" is found at its actual place, 2.
  EXPECT_TRUE(t.Chercher("c", 0, nullptr, pos, 0, true));
  EXPECT_EQ(pos, 2);
  // Going back from index 4 passes "b" and meets the second "a" at 3, not the first one at 1.
  EXPECT_TRUE(t.Chercher("a", 0, nullptr, pos, 4, false));
  EXPECT_EQ(pos, 3);
  // A failed forward search answers the element count, 5. A start beyond the end, as with 7 below,
  // fails and leaves that start in pos.
  EXPECT_FALSE(t.Chercher("z", 0, nullptr, pos, 0, true));
  EXPECT_EQ(pos, 5);
  EXPECT_FALSE(t.Chercher("a", 0, nullptr, pos, 7, true));
  EXPECT_EQ(pos, 7);
  // The target index is counted once the element has been taken out: "d" leaves 0 and ends at 2,
  // while "a" and "c" shift down.
  t.Deplacer(0, 2);
  EXPECT_EQ(Elements(t), (VS{"a", "c", "d", "a", "b"}));
  // Case is ignored, and the count of 1 limits removal to the first match from the front; the
  // later "a" stays.
  EXPECT_EQ(t.Supprimer("A", 1), 1);
  EXPECT_EQ(Elements(t), (VS{"c", "d", "a", "b"}));
  t.Inserer("e", 4);
  // Index 4 equalled the count just before and so appended "e"; 9 is past the end of five elements
  // and is ignored.
  t.Inserer("f", 9);
  EXPECT_EQ(Elements(t), (VS{"c", "d", "a", "b", "e"}));
  t.Trier(0, nullptr);
  EXPECT_EQ(Elements(t), (VS{"a", "b", "c", "d", "e"}));
  // Sorted under this mode: binary search, lower bound forward.
  EXPECT_FALSE(t.Chercher("bb", 0, nullptr, pos, 0, true));
  // "bb" falls between "b" at 1 and "c" at 2. Forward gives the first greater element, 2; backward
  // gives the last smaller one, 1.
  EXPECT_EQ(pos, 2);
  EXPECT_FALSE(t.Chercher("bb", 0, nullptr, pos, 4, false));
  EXPECT_EQ(pos, 1);
  t.Trier(1, nullptr);
  EXPECT_EQ(Elements(t), (VS{"e", "d", "c", "b", "a"}));
  TArrayOfString autres;
  autres.Ajouter("c");
  autres.Ajouter("a");
  t.SupprimerTous(autres);
  EXPECT_EQ(Elements(t), (VS{"e", "d", "b"}));
  Intf<IParametreString> p = CreerParametreString("d", "P");
  // The boxed "d" serves first as the value to remove. The same parameter then receives element 0
  // of what remains, "e".
  EXPECT_TRUE(t.SupprimerToutParametre(p.get()));
  t.GetElementDans(0, p.get());
  EXPECT_EQ(p->GetValeur(), "e");
}

TEST(ArrayOfString, StoredFormReadBackWhole) {
  InitialiserUnitesCore();
  TArrayOfString t(3, 7);
  for (const char* s : {"b", "a", "é"}) t.Ajouter(s);
  t.SetLibererElements(true);
  t.Trier(1, nullptr);  // reversed French order
  // Comes after the sort so that mode 1 is the one kept. With no equal elements present, the
  // refusal takes effect and brings permanent sorting with it.
  t.SetDoublonsAutorises(false);
  TMemoryStream flux;
  Intf<IInterface> lu = RelireBinaire(t, flux);
  auto* relu = dynamic_cast<TArrayOfString*>(lu.get());
  ASSERT_TRUE(relu);
  EXPECT_EQ(Elements(*relu), (VS{"é", "b", "a"}));
  EXPECT_TRUE(relu->ToujoursTrie());
  EXPECT_TRUE(relu->Trie());
  EXPECT_EQ(relu->ModeComparaison(), 1);
  EXPECT_FALSE(relu->DoublonsAutorises());
  EXPECT_TRUE(relu->LibererElements());
  EXPECT_EQ(relu->IncrementTaille(), 7);
  EXPECT_EQ(relu->GetTaille(), t.GetTaille());
  EXPECT_EQ(flux.Restant(), 0);
  // Still kept sorted in its mode, refusing an equal element.
  EXPECT_EQ(relu->Ajouter("c"), 1);
  // "C" equals the "c" just added at index 1, so that index comes back and the array stays at four
  // elements.
  EXPECT_EQ(relu->Ajouter("C"), 1);
  EXPECT_EQ(Elements(*relu), (VS{"é", "c", "b", "a"}));
}

TEST(ArrayOfString, TraceShowsSettingsThenEachElement) {
  InitialiserUnitesCore();
  TArrayOfString t(2, 5);
  t.Ajouter("b");
  t.Ajouter("a");
  TMemoryStream flux;
  {
    // The inner block ends the formatter's life before the stream's text is examined.
    TPossede<TFormateurTexte> f{Nouveau<TFormateurTexte>(TEncodage::UTF8(), " ", "", false, &flux)};
    t.SerialiserPourTrace(f.get(), TFSPourTrace::Classe());
  }
  const std::string texte(flux.Octets());
  // Each setting in its section, in a fixed order, then the elements in
  // their current order, one section each.
  const char* attendu =
      "Classe\r\n TArrayOfString\r\n"
      "NombreElements\r\n 2\r\n"
      "Taille\r\n";
  // rfind limited to position 0 tests that the text starts with the expected part. That part stops
  // at the "Taille" heading, leaving the capacity's value unchecked.
  EXPECT_EQ(texte.rfind(attendu, 0), 0u) << texte;
  std::size_t pos = 0;
  for (const char* suite : {"IncrementTaille\r\n 5\r\n", "LibererElements\r\n", "Trie\r\n", "ModeComparaison\r\n",
                            "ToujoursTrie\r\n", "DoublonsAutorises\r\n", "ParamComparaison\r\n", "Elements\r\n",
                            " Element 0\r\n  b\r\n", " Element 1\r\n  a\r\n"}) {
    std::size_t trouve = texte.find(suite, pos);
    ASSERT_NE(trouve, std::string::npos) << suite << " after " << pos << " in\n" << texte;
    // Resuming just after the last match enforces the order. It matters because some headings end
    // others: "Elements" also closes "LibererElements", which lies before the resumed position by
    // then.
    pos = trouve + 1;
  }
  EXPECT_EQ(texte.find("Element 2"), std::string::npos) << texte;
}

namespace {

std::vector<uint32_t> Valeurs(const TArrayOfCardinal& t) {
  std::vector<uint32_t> r;
  auto it = t.GetEnumerator();
  while (it.MoveNext()) r.push_back(it.GetCurrent());
  return r;
}

using VC = std::vector<uint32_t>;

// Cardinals where 99 cannot be compared with anything.
struct TTraitsIncomparable : TTraitsElementCardinal {
  // Hides the inherited comparison for arrays built on these traits. The answer 2 stands for no
  // order at all, and 99 gets it even against itself.
  static int32_t Comparer(uint32_t a, uint32_t b, int32_t mode, IInterface* param) {
    if (a == 99 || b == 99) return 2;
    return TMethodesCardinal::Comparer(a, b, mode, param);
  }
};

}  // namespace

TEST(ArrayOfCardinal, AlwaysSortedWithoutDuplicatesAnswersTheSameIndex) {
  // The first argument allows duplicates, the second asks for permanent sorting. Refusing
  // duplicates imposes the sorting even though the second is false.
  TArrayOfNumero t(false, false);
  EXPECT_TRUE(t.ToujoursTrie());
  EXPECT_FALSE(t.DoublonsAutorises());
  EXPECT_EQ(t.IncrementTaille(), 100);
  EXPECT_EQ(t.Ajouter(30), 0);
  // 10 goes in front and pushes 30 to index 1, which is why both repeats of 30 answer 1. Then 20
  // takes index 1 and 30 moves to 2.
  EXPECT_EQ(t.Ajouter(10), 0);
  EXPECT_EQ(t.Ajouter(30), 1);
  EXPECT_EQ(t.Ajouter(30), 1);
  EXPECT_EQ(t.Ajouter(20), 1);
  EXPECT_EQ(Valeurs(t), (VC{10, 20, 30}));
  // Kept in place: no set, no insert, no move.
  t.SetElement(0, 50);
  t.Inserer(5, 0);
  t.Deplacer(0, 2);
  EXPECT_EQ(Valeurs(t), (VC{10, 20, 30}));
}

TEST(ArrayOfCardinal, SortedWithDuplicatesInsertsBeforeTheFirstEqual) {
  TArrayOfNumero t(true, true);
  for (uint32_t v : {5u, 3u, 5u, 1u}) t.Ajouter(v);
  EXPECT_EQ(Valeurs(t), (VC{1, 3, 5, 5}));
  int32_t pos = -7;
  EXPECT_TRUE(t.Chercher(5, 0, nullptr, pos, 0, true));
  EXPECT_EQ(pos, 2);
  // Starting from the last index, the backward search settles on the second 5, where the forward
  // one gave the first.
  EXPECT_TRUE(t.Chercher(5, 0, nullptr, pos, 3, false));
  EXPECT_EQ(pos, 3);
  EXPECT_FALSE(t.Chercher(4, 0, nullptr, pos, 0, true));
  EXPECT_EQ(pos, 2);  // insertion place
}

TEST(ArrayOfCardinal, ElementOperationsOutsideTheArray) {
  TArrayOfNumero t;
  EXPECT_FALSE(t.ToujoursTrie());
  EXPECT_TRUE(t.DoublonsAutorises());
  EXPECT_FALSE(t.GetEnumerator().MoveNext());
  t.DepuisTableau(std::vector<uint32_t>{4, 9, 4});
  EXPECT_FALSE(t.Trie());
  EXPECT_EQ(t.GetElement(-1), 0u);
  EXPECT_EQ(t.GetElement(3), 0u);
  EXPECT_TRUE(t.EstNul(3));
  // With three elements, index 3 is outside for setting and removing, and 4 is outside for
  // inserting. All four calls leave the array as it was.
  t.SetElement(3, 1);
  t.Inserer(1, 4);
  t.Supprimer(-1);
  t.Supprimer(3);
  EXPECT_EQ(t.VersTableau(), (VC{4, 9, 4}));
  t.Inserer(7, 3);  // at the end
  t.SetElement(1, 8);
  EXPECT_EQ(t.VersTableau(), (VC{4, 8, 4, 7}));
  int32_t pos = 0;
  // A start outside the array finds nothing, in either direction, although 4 is present twice.
  EXPECT_FALSE(t.Chercher(4, 0, nullptr, pos, 4, true));
  EXPECT_FALSE(t.Chercher(4, 0, nullptr, pos, -1, false));
}

TEST(ArrayOfCardinal, RemovalOfValuesAndOfArrays) {
  struct Cas {
    const char* nom;
    VC depart;
    uint32_t valeur;
    int32_t nombre;
    int32_t retires;
    VC reste;
  };
  // A count of -1 removes every match and 0 removes none. With a limit, matches go from the front:
  // taking two 4s out of 4, 1, 4, 4 leaves 1, 4.
  const Cas cas[] = {
      {"deux sur trois", {4, 1, 4, 4}, 4, 2, 2, {1, 4}},
      {"toutes", {4, 1, 4, 4}, 4, -1, 3, {1}},
      {"absente", {4, 1}, 7, -1, 0, {4, 1}},
      {"aucune demandee", {4, 1}, 4, 0, 0, {4, 1}},
  };
  for (const Cas& c : cas) {
    TArrayOfNumero t;
    t.DepuisTableau(c.depart);
    EXPECT_EQ(t.SupprimerValeur(c.valeur, c.nombre), c.retires) << c.nom;
    EXPECT_EQ(t.VersTableau(), c.reste) << c.nom;
  }
  TArrayOfNumero a, b;
  a.DepuisTableau(std::vector<uint32_t>{1, 2, 3, 2});
  b.DepuisTableau(std::vector<uint32_t>{2, 5});
  EXPECT_FALSE(a.SupprimerToutes(9));
  // Each value of b is removed wherever it occurs, so both 2s go; 5, absent from a, changes
  // nothing.
  a.SupprimerValeursTableau(b);
  EXPECT_EQ(a.VersTableau(), (VC{1, 3}));
  a.AjouterTableau(b);
  EXPECT_EQ(a.VersTableau(), (VC{1, 3, 2, 5}));
  TArrayOfNumero trie(false, true);
  trie.DepuisTableau(std::vector<uint32_t>{9, 2});
  EXPECT_EQ(trie.VersTableau(), (VC{2, 9}));
  // The added values 1, 3, 2, 5 are each put in their sorted place, and the 2 already there is not
  // doubled.
  trie.AjouterTableau(a);
  EXPECT_EQ(trie.VersTableau(), (VC{1, 2, 3, 5, 9}));
}

TEST(ArrayOfCardinal, ParameterFormsReadAndWriteTheBoxedValue) {
  InitialiserUnitesCore();
  TArrayOfNumero t;
  Intf<IParametreCardinal> p = CreerParametreCardinal(12, "x");
  EXPECT_EQ(t.AjouterParametre(p.get()), 0);
  // Changing the parameter after adding it leaves the stored 12 alone: the array holds the value,
  // not the box.
  p->SetValeur(0xFFFFFFFFu);
  t.InsererParametre(p.get(), 0);
  EXPECT_EQ(t.VersTableau(), (VC{0xFFFFFFFFu, 12}));
  t.GetElementDans(1, p.get());
  EXPECT_EQ(p->GetValeur(), 12u);
  int32_t pos = -1;
  EXPECT_TRUE(t.ChercherParametre(p.get(), 0, nullptr, pos, 0, true));
  EXPECT_EQ(pos, 1);
  EXPECT_TRUE(t.SupprimerToutParametre(p.get()));
  EXPECT_EQ(t.VersTableau(), (VC{0xFFFFFFFFu}));
  // Unsigned order: the largest value sorts last.
  t.Ajouter(3);
  t.Trier(0, nullptr);
  EXPECT_EQ(t.VersTableau(), (VC{3, 0xFFFFFFFFu}));
  EXPECT_LT(t.Comparer(0, 1), 0);
}

TEST(ArrayOfCardinal, BackwardScanGivesUpAtAnIncomparableElement) {
  TArrayOf<uint32_t, TTraitsIncomparable> t(0, 10);
  for (uint32_t v : {5u, 99u, 7u, 8u}) t.Ajouter(v);
  int32_t pos = 0;
  EXPECT_TRUE(t.Chercher(7, 0, nullptr, pos, 3, false));
  EXPECT_EQ(pos, 2);
  // 5 lies behind 99: the scan stops there.
  EXPECT_FALSE(t.Chercher(5, 0, nullptr, pos, 3, false));
  EXPECT_EQ(pos, -1);
  EXPECT_FALSE(t.Chercher(8, 0, nullptr, pos, 0, true));
}

TEST(ArrayOfCardinal, BinaryRoundTripGivesAnEqualArray) {
  InitialiserUnitesCore();
  TArrayOfNumero t(false, true);
  // 70000 does not fit in 16 bits and 0xFFFFFFFE does not fit in a signed 32-bit integer, so a
  // narrowed or signed element would show in the comparison.
  t.DepuisTableau(std::vector<uint32_t>{70000, 3, 0xFFFFFFFEu});
  t.SetIncrementTaille(9);
  TMemoryStream flux;
  Intf<IInterface> lu = RelireBinaire(t, flux);
  auto* relu = dynamic_cast<TArrayOfNumero*>(lu.get());
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->VersTableau(), t.VersTableau());
  EXPECT_TRUE(relu->ToujoursTrie());
  EXPECT_FALSE(relu->DoublonsAutorises());
  EXPECT_EQ(relu->IncrementTaille(), 9);
  EXPECT_EQ(flux.Restant(), 0);
  // The array read back still refuses duplicates: 3, the smallest value, answers its index 0 and
  // the count stays at three.
  EXPECT_EQ(relu->Ajouter(3), 0);
  EXPECT_EQ(relu->GetNombre(), 3);
  // Both classes are registered by name; the element type names the cardinal array.
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom("TArrayOfCardinal"));
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom("TArrayOfNumero"));
  Intf<IAvecClasseArray> lien;
  // Follows the link from the element type's meta information to its array class, which must be
  // TArrayOfCardinal and not TArrayOfNumero.
  ASSERT_TRUE(Supports(static_cast<IInterface*>(TMethodesCardinal::DeclarerMetaInfo().get()), lien));
  ASSERT_TRUE(lien->GetClasse());
  EXPECT_EQ(lien->GetClasse()->GetClasse(), &TArrayOfCardinal::ClasseInfo());
}

}  // namespace essai_core_stream_tableaux
