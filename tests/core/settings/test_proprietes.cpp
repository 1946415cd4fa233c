/*
 * Exercises TProprietes, a tree of typed values reached by dotted paths whose case doesn't matter,
 * along with the values themselves and the text form of byte sets. The cases build small trees,
 * then read, bind, compare, copy or detach parts of them. A value read for a sub-tree points into
 * the tree and doesn't own it, which is why several cases compare pointers as well as contents:
 * they settle which side frees what.
 */
#include <gtest/gtest.h>

#include "core/settings/Proprietes.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_settings_proprietes {

using namespace kc;
using V = TypeValeurProp;

namespace {

std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "<none>";
}

}  // namespace

TEST(Proprietes, PathsCreateSubTreesAndRefuseDuplicates) {
  TProprietes p;
  p.Ajouter("a.b.c", V::DeInteger(1));
  EXPECT_TRUE(p.ProprieteExiste("a"));
  EXPECT_TRUE(p.ProprieteExiste("a.b"));
  EXPECT_EQ(p.GetAvecException("A.B.C").EnInteger(), 1);
  // Ajouter refuses a path that exists, whereas Affecter overwrites it, here through a path in
  // another case.
  EXPECT_THROW(p.Ajouter("a.b.c", V::DeInteger(2)), EStringListError);
  p.Affecter("a.b.C", V::DeInteger(3));
  EXPECT_EQ(p.GetAvecException("a.b.c").EnInteger(), 3);
  p.Ajouter("x", V::DeInteger(5));
  // x holds an integer, so it can't have children, and the refused call must leave nothing behind.
  // Texts are compared to the letter: the one from Ajouter has no accent on "propriete", unlike
  // the one from GetAvecException.
  EXPECT_EQ(Message([&] { p.Ajouter("x.y", V::DeInteger(1)); }),
            "Path invalide : sous-propriete de type 0 et non 6 (tvProprietes)");
  EXPECT_FALSE(p.ProprieteExiste("x.y"));
  EXPECT_EQ(Message([&] { p.GetAvecException("x.y"); }),
            "Path invalide : sous-propriété de type 0 et non 6 (tvProprietes)");
  EXPECT_EQ(Message([&] { p.GetAvecException("zz"); }), "Propriété non trouvée : zz");
  EXPECT_EQ(Message([&] { p.Ajouter(".x", V::DeInteger(1)); }), "Séparateur \".\" mal placé dans \".x\"");
  EXPECT_EQ(Message([&] { p.GetAvecException("x").EnString(); }), "Type mismatch : 4 attendu 0 trouvé");
  std::string nom;
  V v;
  // The root holds a and x at this point, so valid numbers are 0 and 1 and the count itself is the
  // first one out of range.
  EXPECT_EQ(Message([&] { p.GetPropNumero(p.NbProprietes(), nom, v); }), "Index propriété hors limites (2)");
  p.Ajouter("Marge", V::DeInteger(1));
  EXPECT_THROW(p.Ajouter("MARGE", V::DeInteger(1)), EStringListError);
}

TEST(Proprietes, EnumerationInNameOrder) {
  TProprietes p;
  p.Ajouter("b", V::DeInteger(1));
  p.Ajouter("a.y", V::DeInteger(2));
  p.Ajouter("a.x", V::DeInteger(3));
  // An empty sub-tree has no leaf, so "vide" must not appear in the list; the others come sorted
  // by name, not in the order they were added.
  p.AjouterSousArbre("vide", std::make_unique<TProprietes>());
  std::vector<std::string> chemins;
  for (const auto& c : p.Feuilles()) chemins.push_back(c.PathProp);
  EXPECT_EQ(chemins, (std::vector<std::string>{"a.x", "a.y", "b"}));
}

TEST(Proprietes, BindingReadsAndWrites) {
  TProprietes p;
  int32_t i = 7;
  std::string s = "abc";
  bool b = true;
  uint8_t e = 2;
  // The same call stores or loads depending on its last argument, so one list of bindings can
  // serve both directions.
  p.Lier("n.i", i, TProprietes::sEcrire);
  p.Lier("s", s, TProprietes::sEcrire);
  p.Lier("b", b, TProprietes::sEcrire);
  p.LierEnum("e", e, TProprietes::sEcrire);
  // The variables are wiped so that the values checked below can only come from the tree.
  i = 0, s.clear(), b = false, e = 0;
  std::string absent = "inchangé";
  p.Lier("absent", absent, TProprietes::sLire);
  EXPECT_EQ(absent, "inchangé");
  p.Lier("n.i", i, TProprietes::sLire);
  p.Lier("s", s, TProprietes::sLire);
  p.Lier("b", b, TProprietes::sLire);
  p.LierEnum("e", e, TProprietes::sLire);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(s, "abc");
  EXPECT_TRUE(b);
  EXPECT_EQ(e, 2);
  // Reading a string into an integer variable throws; no conversion is tried.
  EXPECT_THROW(p.Lier("s", i, TProprietes::sLire), EExceptionProprieteTypeMismatch);
}

TEST(Proprietes, EqualityLeavesBothOperandsUntouched) {
  TProprietes p;
  p.Ajouter("a.x", V::DeInteger(1));
  V sousArbre = p.GetAvecException("a");
  // A value built from the live sub-tree, compared and then dropped.
  EXPECT_TRUE(V::DeProprietes(sousArbre.VProprietes) == sousArbre);
  EXPECT_FALSE(V::DeProprietes(sousArbre.VProprietes) == V::DeInteger(1));
  EXPECT_EQ(p.GetAvecException("a.x").EnInteger(), 1);  // the sub-tree is still there
  V blob = V::DeBlob("ab", 2);
  EXPECT_TRUE(blob == V::DeBlob("ab", 2));
  EXPECT_EQ(blob.VTaille(), 2);
  // An 80-bit long double has steps of about 1.1e-19 at 1.0, so these two numbers differ there and
  // match only because reals are compared with a tolerance.
  EXPECT_TRUE(V::DeExtended(1.0L) == V::DeExtended(1.0L + 1e-18L));
  // Unlike property names, string values are compared with their case.
  EXPECT_FALSE(V::DeString("abc") == V::DeString("ABC"));
}

TEST(Proprietes, CopyAndDetach) {
  TProprietes p;
  p.SetValeur("blob", TValeurProp::CreateBlob("xyz", 3), false);
  p.Ajouter("s.t", V::DeString("u"));
  auto copie = p.CreerCopie();
  EXPECT_NE(copie->GetAvecException("s").VProprietes, p.GetAvecException("s").VProprietes);
  EXPECT_TRUE(copie->GetAvecException("blob") == p.GetAvecException("blob"));
  // The sub-tree leaves p but stays usable through the result; a name that doesn't exist gives an
  // empty result, not an exception.
  auto detache = p.DetacherSousPropriete("s");
  ASSERT_TRUE(detache);
  EXPECT_EQ(detache->GetAvecException("t").EnString(), "u");
  EXPECT_FALSE(p.ProprieteExiste("s"));
  EXPECT_FALSE(p.DetacherSousPropriete("absent"));
  copie.reset();  // each frees its own bytes
  EXPECT_EQ(p.GetAvecException("blob").VTaille(), 3);
}

// A value read from a tree points to the tree's sub-tree; storing it stores a
// copy, so each entry frees its own sub-tree and neither sees the other's changes.
TEST(Proprietes, StoringAValueThatPointsToATreeStoresACopy) {
  auto p = std::make_unique<TProprietes>();
  p->Ajouter("a.x", V::DeInteger(1));
  V v;
  ASSERT_TRUE(p->ChercherValeur("a", v));
  p->Affecter("b", v);
  p->Ajouter("c", v);
  EXPECT_NE(p->GetAvecException("b").VProprietes, p->GetAvecException("a").VProprietes);
  EXPECT_NE(p->GetAvecException("c").VProprietes, p->GetAvecException("b").VProprietes);
  // Changed after the copies were made: b.x must stay at 1 while a.x becomes 2.
  p->Affecter("a.x", V::DeInteger(2));
  EXPECT_EQ(p->GetAvecException("b.x").EnInteger(), 1);
  EXPECT_EQ(p->GetAvecException("a.x").EnInteger(), 2);
  // Replacing an entry by a value pointing to its own sub-tree keeps a whole copy.
  ASSERT_TRUE(p->ChercherValeur("a", v));
  // v points into the very sub-tree being replaced, so the copy has to be made before the old one
  // is freed.
  p->Affecter("a", v);
  EXPECT_EQ(p->GetAvecException("a.x").EnInteger(), 2);
  // A tree handed over is the tree stored.
  auto arbre = std::make_unique<TProprietes>();
  arbre->Ajouter("y", V::DeInteger(3));
  // The move below empties arbre, so its address is kept to show that the tree itself was stored,
  // not a copy.
  TProprietes* brut = arbre.get();
  p->AjouterSousArbre("d", std::move(arbre));
  EXPECT_EQ(p->GetAvecException("d").VProprietes, brut);
  EXPECT_EQ(p->GetAvecException("d.y").EnInteger(), 3);
  p.reset();  // every sub-tree freed once (AddressSanitizer checks it)
}

TEST(EncodageSetOf, TextForms) {
  TypeByteSet s{};
  std::string t;
  TEncodageSetOf::EncoderSetOfEnCHaine(t, s);
  EXPECT_EQ(t, "[]");
  // Member m is bit m % 8 of byte m / 8, so 9 sets bit 1 of byte 1. The run 3, 4, 5 is then
  // written as 3..5.
  for (int m : {1, 3, 4, 5, 9}) s[m / 8] |= 1 << (m % 8);
  TEncodageSetOf::EncoderSetOfEnCHaine(t, s);
  EXPECT_EQ(t, "[1,3..5,9]");
  TypeByteSet lu{};
  EXPECT_TRUE(TEncodageSetOf::DecoderChaineEnSetOf(t, lu));
  EXPECT_EQ(lu, s);
  TypeByteSet d{};
  // Bit 7 of byte 31 is 31 * 8 + 7 = 255, the highest member a set can hold.
  d[31] = 0x80;
  TEncodageSetOf::EncoderSetOfEnCHaine(t, d);
  EXPECT_EQ(t, "[255]");
  EXPECT_TRUE(TEncodageSetOf::DecoderChaineEnSetOf(" [ 1 , 3 .. 5 ] ", lu));
  EXPECT_EQ(lu[0], 0b111010);
  // A reversed range is accepted and holds nothing. lu still had 1, 3, 4 and 5 from the line
  // above, so decoding must clear the set first.
  EXPECT_TRUE(TEncodageSetOf::DecoderChaineEnSetOf("[5..3]", lu));
  EXPECT_EQ(lu, TypeByteSet{});
  // Refused: an empty item, missing brackets, a range with three bounds, an item that isn't a
  // number, and a bracket left open.
  for (const char* faux : {"[1,,2]", "1,2", "[1..2..3]", "[a]", "["}) EXPECT_FALSE(TEncodageSetOf::DecoderChaineEnSetOf(faux, lu)) << faux;
}

}  // namespace essai_core_settings_proprietes
