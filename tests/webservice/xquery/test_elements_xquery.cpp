// The parse-tree and type-tree nodes: rendering, searches, texts, children
// and the lifetime of a tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "webservice/xquery/ElementsXQuery.h"

namespace essai_xquery_elements_xquery {

using namespace kc;
using Noeud = Intf<IElementParserXQuery>;

Noeud N(const std::string& nom, const std::string& texte = "", int32_t colonne = 1, int32_t ligne = 0) {
  Noeud n = NouvelElementParserXQuery(nom, colonne, ligne);
  n->SetTexte(texte);
  return n;
}

// n with its children attached in order; answers n.
Noeud Avec(Noeud n, std::initializer_list<Noeud> fils) {
  for (const Noeud& f : fils) f->AttacherA(n);
  return n;
}

TEST(NoeudsXQuery, Arborescence) {
  struct TCas {
    Noeud racine;
    const char* attendu;
  };
  const TCas cas[] = {
      {N("QName", "x"), "\r\nQName(x)"},
      {N("Vide"), "\r\nVide()"},
      {Avec(N("N"), {N("A"), N("B")}), "\r\nN() -> A B \r\n\r\nA()\r\n\r\nB()"},
      {Avec(N("Module", "m"), {Avec(N("Prolog"), {N("QName", "q")}), N("Body", " b ")}),
       "\r\nModule(m) -> Prolog Body \r\n\r\nProlog() -> QName \r\n\r\nQName(q)\r\n\r\nBody( b )"},
  };
  for (const TCas& c : cas) EXPECT_EQ(c.racine->GetArborescence(), c.attendu);
}

TEST(NoeudsXQuery, ChercherAgainstEstNomme) {
  // EstNomme upper-cases in ASCII only; Chercher compares in the locale,
  // case ignored but accents not.
  struct TCas {
    const char* nom;
    const char* cherche;
    bool nomme;
    bool trouve;
  };
  const TCas cas[] = {
      {"Module", "module", true, true},
      {"Module", "MODULE", true, true},
      {"Module", "Module", true, true},
      {"Élément", "élément", false, true},
      {"étape", "ÉTAPE", false, true},
      {"Module", "Modules", false, false},
      {"Prefixe", "Préfixe", false, false},
      {"xs:integer", "XS:INTEGER", true, true},
      {"xs:integer", "xsinteger", false, false},
  };
  for (const TCas& c : cas) {
    Noeud n = N(c.nom);
    EXPECT_EQ(n->EstNomme(c.cherche), c.nomme) << c.nom << " / " << c.cherche;
    Noeud pere = Avec(N("Racine"), {N("Autre"), n});
    Noeud r = pere->Chercher(c.cherche);
    EXPECT_EQ(r.get() == n.get(), c.trouve) << c.nom << " / " << c.cherche;
    if (!c.trouve) EXPECT_FALSE(r) << c.nom << " / " << c.cherche;
  }
}

TEST(NoeudsXQuery, ChercherOrder) {
  Noeud profond = N("X", "profond");
  Noeud second = N("X", "second");
  Noeud racine = Avec(N("R"), {Avec(N("A"), {Avec(N("A1"), {profond})}), second});
  // Depth first: the first child's subtree before the second child.
  EXPECT_EQ(racine->Chercher("x").get(), profond.get());
  // The node itself first, even when a child bears the same name.
  Noeud x = Avec(N("X", "haut"), {N("X", "bas")});
  EXPECT_EQ(x->Chercher("X").get(), x.get());
  EXPECT_FALSE(racine->Chercher("Y"));
}

TEST(NoeudsXQuery, TextsAreTrimmed) {
  struct TCas {
    const char* avant;
    const char* ajout;
    const char* apres;
  };
  const TCas cas[] = {
      {"", "mot", "mot"},
      {"un", "deux", "un deux"},
      {"  un ", " deux  ", "un  deux"},  // the text added keeps its own blanks inside
      {"a  b", "c", "a  b c"},
      {"\t a\n", "", "a"},
      {"", "", ""},
      {"x", "\x01y\x1F", "x \x01y"},  // controls at the ends go, the one after the blank is inside
  };
  for (const TCas& c : cas) {
    Noeud n = N("T", c.avant);
    n->AjouterTexte(c.ajout);
    EXPECT_EQ(n->GetTexte(), c.apres) << "[" << c.avant << "] + [" << c.ajout << "]";
  }
  Noeud pere = Avec(N("P", "y"), {N("F", "  x  "), N("G", "\tz\r\n")});
  pere->AjouterTexteDuFils(0);
  EXPECT_EQ(pere->GetTexte(), "y x");
  pere->AjouterTexteDuFils(1);
  EXPECT_EQ(pere->GetTexte(), "y x z");
  // Type texts are joined as they are.
  pere->SetType("xs:");
  pere->GetFils(0)->SetType(" integer ");
  pere->AjouterTypeDuFils(0);
  pere->AjouterType("*");
  EXPECT_EQ(pere->GetType(), "xs: integer *");
  pere->SetType("item()");
  EXPECT_EQ(pere->GetType(), "item()");
}

TEST(NoeudsXQuery, ChildrenAndPositions) {
  Noeud n = NouvelElementParserXQuery("ExprSingle", 7, 3);
  EXPECT_EQ(n->GetNom(), "ExprSingle");
  EXPECT_EQ(n->GetColonne(), 7);
  EXPECT_EQ(n->GetLigne(), 3);
  EXPECT_EQ(n->GetType(), "");
  EXPECT_EQ(n->GetTexte(), "");
  EXPECT_EQ(n->NombreFils(), 0);
  Noeud f = N("F");
  EXPECT_EQ(n->AjouterFils(f), 0);
  f->AttacherA(nullptr);
  EXPECT_EQ(n->NombreFils(), 1);
  f->AttacherA(n);  // twice in the list
  EXPECT_EQ(n->NombreFils(), 2);
  EXPECT_EQ(n->GetFils(0).get(), f.get());
  EXPECT_EQ(n->GetFils(1).get(), f.get());
  for (int32_t rang : {-1, 2, 100}) {
    EXPECT_THROW(n->GetFils(rang), ERangeError) << rang;
    EXPECT_THROW(n->AjouterTexteDuFils(rang), ERangeError) << rang;
    EXPECT_THROW(n->AjouterTypeDuFils(rang), ERangeError) << rang;
  }
  // The node answers its interface.
  EXPECT_TRUE(n.Query<IElementParserXQuery>());
  EXPECT_FALSE(n.Query<IElementType>());
}

TEST(NoeudsXQuery, ChercherChemin) {
  using Type = Intf<IElementType>;
  Type r = NouvelElementType("R"), a = NouvelElementType("A"), a1 = NouvelElementType("A1"),
       b = NouvelElementType("B"), b1 = NouvelElementType("B1"), x = NouvelElementType("xs:Décimal");
  a->AttacherA(r);
  a1->AttacherA(a);
  b->AttacherA(r);
  b1->AttacherA(b);
  x->AttacherA(b1);
  x->AttacherA(nullptr);
  const auto noms = [](const std::vector<Type>& l) {
    std::string s;
    for (const Type& t : l) s += t->GetNom() + " ";
    return s;
  };
  std::vector<Type> chemin;
  Type trouve;
  r->ChercherChemin("XS:DÉCIMAL", &chemin, trouve);
  EXPECT_EQ(trouve.get(), x.get());
  EXPECT_EQ(noms(chemin), "R B B1 ");
  // Without a list.
  r->ChercherChemin("a1", nullptr, trouve);
  EXPECT_EQ(trouve.get(), a1.get());
  // The node itself: the list is left as it is.
  chemin = {b};
  r->ChercherChemin("r", &chemin, trouve);
  EXPECT_EQ(trouve.get(), r.get());
  EXPECT_EQ(noms(chemin), "B ");
  // A failed search leaves the list as it was, and answers null.
  r->ChercherChemin("xs:decimal", &chemin, trouve);  // the accent counts
  EXPECT_FALSE(trouve);
  EXPECT_EQ(noms(chemin), "B ");
  a1->ChercherChemin("Z", &chemin, trouve);  // a leaf
  EXPECT_FALSE(trouve);
  EXPECT_EQ(noms(chemin), "B ");
  x->SetNom("Y");
  EXPECT_EQ(x->GetNom(), "Y");
  EXPECT_EQ(a->AjouterFils(b), 1);
}

// Counts the nodes freed.
int gLiberes = 0;
class TNoeudCompte : public TElementParserXQuery {
 public:
  using TElementParserXQuery::TElementParserXQuery;

 protected:
  ~TNoeudCompte() override { ++gLiberes; }
};

Noeud C(const char* nom) { return NouvelleInterface<IElementParserXQuery, TNoeudCompte>(nom, 1, 0); }

TEST(NoeudsXQuery, TreeGoesWithItsLastReference) {
  gLiberes = 0;
  Noeud garde;
  {
    Noeud racine = Avec(C("R"), {Avec(C("A"), {C("A1"), C("A2")}), Avec(C("B"), {C("B1")})});
    garde = racine->GetFils(1);  // "B", taken out of the tree
    EXPECT_EQ(gLiberes, 0);
  }
  // The root, "A" and its two children went; "B" and its child stay.
  EXPECT_EQ(gLiberes, 4);
  EXPECT_EQ(garde->GetFils(0)->GetNom(), "B1");
  garde = nullptr;
  EXPECT_EQ(gLiberes, 6);
  // A failed production's node, never attached, goes with its children.
  {
    Noeud echec = Avec(C("Echec"), {C("F")});
    Noeud pere = C("Pere");
    EXPECT_EQ(pere->NombreFils(), 0);
  }
  EXPECT_EQ(gLiberes, 9);
}

}  // namespace essai_xquery_elements_xquery
