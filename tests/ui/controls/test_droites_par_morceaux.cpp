// The geometry of the recolouring curves: a line's equation from a vector or
// from two points, the piecewise-linear curve's sorted points (a second point
// at an existing x ignored), its segments chosen by x and extrapolated beyond
// both end points, and its refusal with fewer than two points.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ui/controls/skin/DroitesParMorceaux.h"

namespace essai_ui_controls_droites_par_morceaux {

using namespace kc::ui;

TEST(Droite2D, EquationFromAVectorOrFromTwoPoints) {
  struct TCas {
    const char* Nom;
    TDroite2D Droite;
    bool Equation;
    double A, B, C;
  };
  const std::vector<TCas> cas = {
      // Direction (2, 1) through (1, 3): x - 2y + 5 = 0.
      {"vector", TDroite2D(TPoint2D(2, 1), TPoint2D(1, 3), true), true, 1, -2, 5},
      // Through (1, 3) and (3, 4): the same line.
      {"two points", TDroite2D(TPoint2D(1, 3), TPoint2D(3, 4), false), true, 1, -2, 5},
      {"null vector", TDroite2D(TPoint2D(0, 0), TPoint2D(1, 3), true), false, 0, 0, 0},
      {"same point twice", TDroite2D(TPoint2D(1, 3), TPoint2D(1, 3), false), false, 0, 0, 0},
      {"nothing", TDroite2D(), false, 0, 0, 0},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    double a = 9, b = 9, cc = 9;
    EXPECT_EQ(c.Droite.GetEquationForme(a, b, cc), c.Equation);
    EXPECT_DOUBLE_EQ(a, c.A);
    EXPECT_DOUBLE_EQ(b, c.B);
    EXPECT_DOUBLE_EQ(cc, c.C);
    double y = 0;
    EXPECT_EQ(c.Droite.CalcYFromX(5, y), c.Equation);
    if (c.Equation) {
      EXPECT_DOUBLE_EQ(y, 5);
    }
  }
}

TEST(Droite2D, VerticalLineHasNoYForAnX) {
  const TDroite2D verticale(TPoint2D(2, 0), TPoint2D(2, 7), false);
  double a, b, c, y = 42;
  EXPECT_TRUE(verticale.GetEquationForme(a, b, c));
  EXPECT_FALSE(verticale.CalcYFromX(2, y));
  EXPECT_EQ(y, 42);
}

TEST(Point2D, CoordinatesByIndexAndDifference) {
  TPoint2D p(5, 7);
  p.SetCoord(1, 9);
  EXPECT_EQ(p.GetCoord(0), 5);
  EXPECT_EQ(p.GetCoord(1), 9);
  EXPECT_THROW(p.GetCoord(2), std::out_of_range);
  EXPECT_THROW(p.SetCoord(-1, 0), std::out_of_range);
  const TPoint2D d = p.Moins(TPoint2D(1, 2));
  EXPECT_EQ(d.X(), 4);
  EXPECT_EQ(d.Y(), 7);
  EXPECT_FALSE(d.EstVecteurNul());
  p.SetNull();
  EXPECT_TRUE(p.EstVecteurNul());
}

TEST(DroitesParMorceaux, SecondPointAtAnExistingXIsIgnored) {
  TDroitesParMorceaux courbe;
  courbe.AjoutePoint(50, 10);
  courbe.AjoutePoint(50, 20);
  ASSERT_EQ(courbe.NombrePoints(), 1);
  EXPECT_EQ(courbe.Point(0).Y(), 10);
  courbe.AjoutePoint(0, 0);
  double y = 0;
  ASSERT_TRUE(courbe.CalculeYFromX(25, y));
  EXPECT_DOUBLE_EQ(y, 5);
}

TEST(DroitesParMorceaux, FewerThanTwoPointsGiveNoY) {
  TDroitesParMorceaux courbe;
  double y = 42;
  EXPECT_FALSE(courbe.CalculeYFromX(0, y));
  courbe.AjoutePoint(10, 10);
  EXPECT_FALSE(courbe.CalculeYFromX(10, y));
  EXPECT_EQ(y, 42);
}

TEST(DroitesParMorceaux, SegmentsByXAndExtrapolatedBeyondBothEnds) {
  TDroitesParMorceaux courbe;
  // Added out of order: kept sorted by x.
  courbe.AjoutePoint(100, 30);
  courbe.AjoutePoint(0, 0);
  courbe.AjoutePoint(50, 10);
  ASSERT_EQ(courbe.NombrePoints(), 3);
  EXPECT_EQ(courbe.Point(0).X(), 0);
  EXPECT_EQ(courbe.Point(1).X(), 50);
  EXPECT_EQ(courbe.Point(2).X(), 100);
  const struct {
    double X, Y;
  } cas[] = {
      {-50, -10},  // before the first point: the first segment goes on
      {0, 0},     {25, 5}, {50, 10}, {75, 20}, {100, 30},
      {150, 50},   // after the last point: the last segment goes on
  };
  for (const auto& c : cas) {
    double y = 0;
    EXPECT_TRUE(courbe.CalculeYFromX(c.X, y)) << c.X;
    EXPECT_DOUBLE_EQ(y, c.Y) << c.X;
  }
  // A point added after a computation: the segments are built again.
  courbe.AjoutePoint(75, 0);
  double y = 0;
  ASSERT_TRUE(courbe.CalculeYFromX(75, y));
  EXPECT_DOUBLE_EQ(y, 0);
  ASSERT_TRUE(courbe.CalculeYFromX(60, y));
  EXPECT_DOUBLE_EQ(y, 6);
}

}  // namespace essai_ui_controls_droites_par_morceaux
