#include <gtest/gtest.h>

#include <vector>

#include "core/xi/Listes.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_ensemble_datetime {

using namespace kc;

namespace {

std::vector<double> Valeurs(const TypeEnsembleDateTime& e) {
  std::vector<double> v;
  for (TDateTime d : e) v.push_back(d.Valeur());
  return v;
}

TEST(EnsembleDateTime, TriSansDoublon) {
  TypeEnsembleDateTime e;
  EXPECT_FALSE(e.Contains(TDateTime(1.0)));
  EXPECT_TRUE(e.Add(TDateTime(3.0)));
  EXPECT_TRUE(e.Add(TDateTime(1.0)));
  EXPECT_TRUE(e.Add(TDateTime(2.0)));
  EXPECT_FALSE(e.Add(TDateTime(2.0)));
  EXPECT_EQ(Valeurs(e), (std::vector<double>{1.0, 2.0, 3.0}));
  // Compared exactly: two instants of one day are two elements.
  EXPECT_TRUE(e.Add(TDateTime(2.5)));
  EXPECT_TRUE(e.Contains(TDateTime(2.5)));
  EXPECT_FALSE(e.Contains(TDateTime(2.5000001)));
  e.Clear();
  EXPECT_EQ(e.Count(), 0);
  EXPECT_EQ(e.Capacite(), 8);  // the storage stays
}

TEST(EnsembleDateTime, CroissanceDeLaCapacite) {
  TypeEnsembleDateTime e;
  const int attendues[] = {8, 8, 8, 8, 8, 8, 8, 8, 12, 12, 12, 12, 18};
  for (int i = 0; i < 13; ++i) {
    e.Add(TDateTime(100.0 - i));  // each one inserted at the front
    EXPECT_EQ(e.Capacite(), attendues[i]) << "element " << i + 1;
  }
}

TEST(EnsembleDateTime, DichotomieDepuisUneBorne) {
  TypeEnsembleDateTime e;
  for (double d : {10.0, 20.0, 30.0, 40.0}) e.Add(TDateTime(d));
  int32_t p = -1;
  EXPECT_TRUE(e.Dichotomy(TDateTime(30.0), p));
  EXPECT_EQ(p, 2);
  EXPECT_FALSE(e.Dichotomy(TDateTime(25.0), p));
  EXPECT_EQ(p, 2);
  // From a lower bound the elements before it are not looked at.
  EXPECT_FALSE(e.Dichotomy(TDateTime(10.0), p, 2));
  EXPECT_EQ(p, 2);
  EXPECT_TRUE(e.Dichotomy(TDateTime(40.0), p, 2));
  EXPECT_EQ(p, 3);
  EXPECT_FALSE(e.Dichotomy(TDateTime(50.0), p, 1));
  EXPECT_EQ(p, 4);
}

TEST(EnsembleDateTime, CopieEtParcoursGardentLeurValeur) {
  TypeEnsembleDateTime e;
  e.Add(TDateTime(1.0));
  e.Add(TDateTime(3.0));
  const TypeEnsembleDateTime copie = e;
  e.Add(TDateTime(2.0));
  EXPECT_EQ(Valeurs(copie), (std::vector<double>{1.0, 3.0}));
  EXPECT_EQ(Valeurs(e), (std::vector<double>{1.0, 2.0, 3.0}));

  // A walk begun before an Add sees the elements it began with.
  std::vector<double> vus;
  for (TDateTime d : e) {
    vus.push_back(d.Valeur());
    e.Add(TDateTime(d.Valeur() - 0.5));
  }
  EXPECT_EQ(vus, (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(Valeurs(e), (std::vector<double>{0.5, 1.0, 1.5, 2.0, 2.5, 3.0}));
}

}  // namespace

}  // namespace essai_core_xi_ensemble_datetime
