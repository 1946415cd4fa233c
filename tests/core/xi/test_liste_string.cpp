/*
 * Exercises a list of strings whose copies can be changed without touching one another. The tests
 * check contents and capacity through growth, copying, positions counted from the end and the
 * appending of a list to itself. A walk already begun must also go on with the strings it started
 * from.
 */
#include <gtest/gtest.h>

#include "core/xi/Listes.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_liste_string {

using namespace kc;

namespace {

using VS = std::vector<std::string>;

TEST(ListeString, CapaciteHuitPuisDouzeEtItemsALaTaille) {
  TypeListeString l;
  EXPECT_EQ(l.Capacite(), 0);
  l.Append("a");
  EXPECT_EQ(l.Capacite(), 8);
  for (int i = 2; i <= 8; ++i) l.Append(std::to_string(i));
  EXPECT_EQ(l.Capacite(), 8);
  // The first addition made room for 8; the ninth string no longer fits and the capacity grows by
  // half, to 12.
  l.Append("9");
  EXPECT_EQ(l.Capacite(), 12);
  EXPECT_EQ(l.Count(), 9);
  TypeListeString trois{"x", "y", "z"};
  EXPECT_EQ(trois.Capacite(), 8);
  EXPECT_EQ(trois.Items(), (VS{"x", "y", "z"}));
  EXPECT_EQ(trois.Items().size(), 3u);
}

TEST(ListeString, CopieSurEcriture) {
  TypeListeString a{"XICS", "TXiCours"};
  TypeListeString b = a;
  b.Append("ApresModification");
  EXPECT_EQ(a.Items(), (VS{"XICS", "TXiCours"}));
  EXPECT_EQ(b.Items(), (VS{"XICS", "TXiCours", "ApresModification"}));
  TypeListeString c = a;
  c.SetItem(0, "PARAMBASE");
  EXPECT_EQ(a.GetItem(0), "XICS");
  EXPECT_EQ(c.GetItem(0), "PARAMBASE");
  // A walk keeps the strings it began with.
  std::vector<std::string> vus;
  for (const std::string& s : c) {
    vus.push_back(s);
    // The change is made to the list being walked, before its second string is reached, yet the
    // walk still gives "TXiCours".
    if (vus.size() == 1) c.SetItem(1, "change");
  }
  EXPECT_EQ(vus, (VS{"PARAMBASE", "TXiCours"}));
}

TEST(ListeString, PositionsNegativesEtHorsBornes) {
  TypeListeString l{"a", "b", "c"};
  EXPECT_EQ(l.GetItem(-1), "c");
  EXPECT_EQ(l.GetItem(-3), "a");
  // With three strings the valid positions run from -3 to 2, so 3 and -4 are the nearest ones
  // outside.
  for (int32_t p : {3, -4, 100}) {
    EXPECT_THROW(l.GetItem(p), ERangeError) << p;
    EXPECT_THROW(l.SetItem(p, "x"), ERangeError) << p;
  }
  l.SetItem(-2, "B");
  EXPECT_EQ(l.Items(), (VS{"a", "B", "c"}));
  TypeListeString vide;
  EXPECT_THROW(vide.GetItem(0), ERangeError);
}

TEST(ListeString, AppendEtAssign) {
  TypeListeString l{"a"};
  const VS v{"b", "c"};
  l.Append(std::span<const std::string>(v));
  TypeListeString autre{"d"};
  l.Append(autre);
  l.Append(l);  // itself: its strings as they were
  EXPECT_EQ(l.Items(), (VS{"a", "b", "c", "d", "a", "b", "c", "d"}));
  TypeListeString copie = l;
  l.Assign({"z"});
  EXPECT_EQ(l.Items(), VS{"z"});
  EXPECT_EQ(l.Capacite(), 8);  // the array was released, then grown again
  EXPECT_EQ(copie.Count(), 8);
}

}  // namespace

}  // namespace essai_core_xi_liste_string
