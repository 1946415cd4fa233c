#include "core/stream/Tableaux.h"

#include <gtest/gtest.h>

#include "core/InitialisationCore.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/FormateurTexte.h"

using namespace kc;

namespace {

std::vector<std::string> Elements(const TArrayOfString& t) {
  std::vector<std::string> r;
  auto it = t.GetIterateur();
  while (it.MoveNext()) r.push_back(it.GetCurrent());
  return r;
}

using VS = std::vector<std::string>;

}  // namespace

TEST(ArrayOfString, NewArrayIsSortedAndAcceptsDuplicates) {
  TArrayOfString t(0, 100);
  EXPECT_TRUE(t.Trie());
  EXPECT_TRUE(t.DoublonsAutorises());
  EXPECT_FALSE(t.ToujoursTrie());
  EXPECT_EQ(t.Ajouter("b"), 0);
  EXPECT_EQ(t.Ajouter("a"), 1);
  EXPECT_FALSE(t.Trie());
  EXPECT_EQ(t.GetElement(-1), "");
  EXPECT_EQ(t.GetElement(2), "");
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
  t.SetDoublonsAutorises(false);
  EXPECT_TRUE(t.ToujoursTrie());
  EXPECT_TRUE(t.DoublonsAutorises());
  EXPECT_EQ(Elements(t), (VS{"x", "x", "y"}));
}

TEST(ArrayOfString, SearchRemoveMoveInsert) {
  TArrayOfString t;
  for (const char* s : {"d", "a", "c", "a", "b"}) t.Ajouter(s);
  int32_t pos = -5;
  EXPECT_TRUE(t.Chercher("c", 0, nullptr, pos, 0, true));
  EXPECT_EQ(pos, 2);
  EXPECT_TRUE(t.Chercher("a", 0, nullptr, pos, 4, false));
  EXPECT_EQ(pos, 3);
  EXPECT_FALSE(t.Chercher("z", 0, nullptr, pos, 0, true));
  EXPECT_EQ(pos, 5);
  EXPECT_FALSE(t.Chercher("a", 0, nullptr, pos, 7, true));
  EXPECT_EQ(pos, 7);
  t.Deplacer(0, 2);
  EXPECT_EQ(Elements(t), (VS{"a", "c", "d", "a", "b"}));
  EXPECT_EQ(t.Supprimer("A", 1), 1);
  EXPECT_EQ(Elements(t), (VS{"c", "d", "a", "b"}));
  t.Inserer("e", 4);
  t.Inserer("f", 9);
  EXPECT_EQ(Elements(t), (VS{"c", "d", "a", "b", "e"}));
  t.Trier(0, nullptr);
  EXPECT_EQ(Elements(t), (VS{"a", "b", "c", "d", "e"}));
  // Sorted under this mode: binary search, lower bound forward.
  EXPECT_FALSE(t.Chercher("bb", 0, nullptr, pos, 0, true));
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
  t.SetDoublonsAutorises(false);
  TMemoryStream flux;
  TPossede<TBinaryFormatter> f{Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux)};
  f->EcrireObjet(t.AsIInterface(), TFSTout::Classe());
  flux.SetPosition(0);
  Intf<IInterface> lu;
  ASSERT_GT(f->LireObjet(TFSTout::Classe(), lu, &TCustomArray::ClasseInfo()), 0);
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
  EXPECT_EQ(texte.rfind(attendu, 0), 0u) << texte;
  std::size_t pos = 0;
  for (const char* suite : {"IncrementTaille\r\n 5\r\n", "LibererElements\r\n", "Trie\r\n", "ModeComparaison\r\n",
                            "ToujoursTrie\r\n", "DoublonsAutorises\r\n", "ParamComparaison\r\n", "Elements\r\n",
                            " Element 0\r\n  b\r\n", " Element 1\r\n  a\r\n"}) {
    std::size_t trouve = texte.find(suite, pos);
    ASSERT_NE(trouve, std::string::npos) << suite << " after " << pos << " in\n" << texte;
    pos = trouve + 1;
  }
  EXPECT_EQ(texte.find("Element 2"), std::string::npos) << texte;
}
