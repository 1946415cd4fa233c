// The position list: insertion at the first, a middle, the last and a
// position beyond the end; extraction out of range leaving the list as it
// was; positions of absent nodes; nodes freed with the list but never their
// items (a freed item would be freed twice by the test, and the leak checker
// sees any node left).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/controls/ListePositions.h"

namespace essai_ui_controls_liste_positions {

using namespace kc::ui;

// A list of nodes whose items are the given letters (held by the test).
struct TListeEssai {
  std::vector<std::unique_ptr<char>> Elements;
  TListePositions* Liste = CreerListe();

  explicit TListeEssai(const std::string& lettres) {
    for (char c : lettres) Ajouter(c, Compter(Liste) + 1);
  }
  ~TListeEssai() { DetruireListe(Liste); }

  TNoeudPosition* Ajouter(char c, int position) {
    Elements.push_back(std::make_unique<char>(c));
    TNoeudPosition* noeud = CreerNoeud();
    noeud->Element = Elements.back().get();
    Inserer(noeud, position, Liste);
    return noeud;
  }

  // The letters first to last, checked against the walk from the last node.
  std::string Lettres() const {
    std::string avant;
    for (const TNoeudPosition* n = Liste->Premier; n != nullptr; n = n->Suivant)
      avant += *static_cast<const char*>(n->Element);
    std::string arriere;
    for (const TNoeudPosition* n = Liste->Dernier; n != nullptr; n = n->Precedent)
      arriere.insert(arriere.begin(), *static_cast<const char*>(n->Element));
    EXPECT_EQ(avant, arriere) << "links differ both ways";
    return avant;
  }
};

TEST(ListePositions, InsertionAtAPosition) {
  struct TCas {
    std::string Avant;
    int Position;
    std::string Apres;
  };
  const TCas cas[] = {
      {"", 1, "x"},     {"", 7, "x"},       // an empty list takes it first whatever the position
      {"ab", 1, "xab"}, {"ab", 2, "axb"},   // before the node now there
      {"ab", 3, "abx"}, {"ab", 5, "abx"},   // beyond the end: appended
      {"ab", 0, "abx"}, {"ab", -2, "abx"},  // no node below 1: appended
      {"abc", 3, "abxc"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Avant + " @" + std::to_string(c.Position));
    TListeEssai l(c.Avant);
    TNoeudPosition* x = l.Ajouter('x', c.Position);
    EXPECT_EQ(l.Lettres(), c.Apres);
    EXPECT_EQ(PositionDe(x, l.Liste), int(c.Apres.find('x')) + 1);
    EXPECT_EQ(NoeudA(PositionDe(x, l.Liste), l.Liste), x);
    EXPECT_EQ(Compter(l.Liste), int(c.Apres.size()));
  }
}

TEST(ListePositions, ExtractionAtAPosition) {
  struct TCas {
    std::string Avant;
    int Position;
    char Extrait;  // 0: none
    std::string Apres;
  };
  const TCas cas[] = {
      {"abc", 1, 'a', "bc"}, {"abc", 2, 'b', "ac"}, {"abc", 3, 'c', "ab"}, {"a", 1, 'a', ""},
      {"abc", 0, 0, "abc"},  {"abc", 4, 0, "abc"},  {"", 1, 0, ""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Avant + " @" + std::to_string(c.Position));
    TListeEssai l(c.Avant);
    TNoeudPosition* n = Extraire(c.Position, l.Liste);
    EXPECT_EQ(l.Lettres(), c.Apres);
    if (c.Extrait == 0) {
      EXPECT_EQ(n, nullptr);
      continue;
    }
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(*static_cast<char*>(n->Element), c.Extrait);
    EXPECT_EQ(n->Suivant, nullptr);
    EXPECT_EQ(n->Precedent, nullptr);
    EXPECT_FALSE(Contient(n, l.Liste));
    EXPECT_EQ(c.Apres.empty(), l.Liste->Premier == nullptr && l.Liste->Dernier == nullptr);
    DetruireNoeud(n, l.Liste);
  }
}

TEST(ListePositions, NodesOfAnotherListOrNoneAreAbsent) {
  TListeEssai une("abc");
  TListeEssai autre("de");
  TNoeudPosition* d = autre.Liste->Premier;
  EXPECT_EQ(PositionDe(d, une.Liste), 0);
  EXPECT_FALSE(Contient(d, une.Liste));
  EXPECT_EQ(PositionDe(nullptr, une.Liste), 0);
  EXPECT_EQ(NoeudA(4, une.Liste), nullptr);
  EXPECT_EQ(NoeudA(0, une.Liste), nullptr);
  // Removing it through the wrong list changes neither.
  Retirer(d, une.Liste);
  EXPECT_EQ(une.Lettres(), "abc");
  EXPECT_EQ(autre.Lettres(), "de");
  EXPECT_EQ(PositionDe(d, autre.Liste), 1);
  // A null list reads as empty.
  EXPECT_EQ(Compter(nullptr), 0);
  EXPECT_EQ(Extraire(1, nullptr), nullptr);
  EXPECT_EQ(PositionDe(d, nullptr), 0);
}

TEST(ListePositions, RemovingAndDestroyingNodesKeepsTheLinks) {
  TListeEssai l("abcd");
  TNoeudPosition* b = NoeudA(2, l.Liste);
  Retirer(b, l.Liste);
  EXPECT_EQ(l.Lettres(), "acd");
  EXPECT_EQ(b->Suivant, nullptr);
  EXPECT_EQ(b->Precedent, nullptr);
  // Inserted again elsewhere, then destroyed from inside the list.
  Inserer(b, 4, l.Liste);
  EXPECT_EQ(l.Lettres(), "acdb");
  DetruireNoeud(b, l.Liste);
  EXPECT_EQ(l.Lettres(), "acd");
  DetruireNoeud(l.Liste->Dernier, l.Liste);
  DetruireNoeud(l.Liste->Premier, l.Liste);
  EXPECT_EQ(l.Lettres(), "c");
  EXPECT_EQ(l.Liste->Premier, l.Liste->Dernier);
  DetruireNoeud(nullptr, l.Liste);
  // A node in no list is freed all the same.
  DetruireNoeud(CreerNoeud(), l.Liste);
  EXPECT_EQ(l.Lettres(), "c");
}

TEST(ListePositions, DestroyingTheListFreesItsNodesButNotTheirItems) {
  auto l = std::make_unique<TListeEssai>("abc");
  DetruireListe(l->Liste);
  EXPECT_EQ(l->Liste, nullptr);
  DetruireListe(l->Liste);  // nothing when already null
  // The items are still the test's: reading them is sound, and the test frees them.
  std::string lettres;
  for (const auto& e : l->Elements) lettres += *e;
  EXPECT_EQ(lettres, "abc");
}

}  // namespace essai_ui_controls_liste_positions
