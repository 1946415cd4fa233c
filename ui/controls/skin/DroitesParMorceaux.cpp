/*
 * Evaluates a curve in three steps: points are kept sorted, segments are built from neighbouring
 * points at the first evaluation after an insertion, and the chosen segment's equation is solved
 * for y.
 */
#include "ui/controls/skin/DroitesParMorceaux.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace kc::ui {

double TPoint2D::GetCoord(int index) const {
  if (index != 0 && index != 1) throw std::out_of_range("TPoint2D : coordonnée hors bornes");
  return FCoord[index];
}

void TPoint2D::SetCoord(int index, double valeur) {
  if (index != 0 && index != 1) throw std::out_of_range("TPoint2D : coordonnée hors bornes");
  FCoord[index] = valeur;
}

TDroite2D::TDroite2D(const TPoint2D& vecteur, const TPoint2D& point, bool estVecteur) {
  if (estVecteur) {
    FVecteur.Assign(vecteur);
    FPoint.Assign(point);
  } else {
    FVecteur.Assign(point.Moins(vecteur));
    FPoint.Assign(vecteur);
  }
}

bool TDroite2D::GetEquationForme(double& a, double& b, double& c) const {
  if (FVecteur.EstVecteurNul()) {
    a = b = c = 0;
    return false;
  }
  a = FVecteur.Y();
  b = -FVecteur.X();
  // Through (20, 40) and (60, 80) the vector is (40, 40), so a = 40, b = -40 and c = 1600 - 800 =
  // 800; at x = 30, y = -(1200 + 800) / -40 = 50.
  c = FVecteur.X() * FPoint.Y() - FPoint.X() * FVecteur.Y();
  return true;
}

bool TDroite2D::CalcYFromX(double x, double& y) const {
  double a, b, c;
  if (!GetEquationForme(a, b, c) || b == 0) return false;
  y = -(a * x + c) / b;
  return true;
}

void TDroitesParMorceaux::AjoutePoint(double x, double y) {
  const auto apres = std::find_if(FListePoints.begin(), FListePoints.end(), [x](const TPoint2D& p) { return p.X() >= x; });
  if (apres != FListePoints.end() && apres->X() == x) return;
  FListePoints.insert(apres, TPoint2D(x, y));
  // The old segments no longer join neighbouring points; the empty list is what makes
  // CalculeYFromX rebuild them.
  FListeEquations.clear();
}

void TDroitesParMorceaux::ConstruireSegments() {
  FListeEquations.clear();
  for (size_t i = 0; i + 1 < FListePoints.size(); ++i)
    FListeEquations.emplace_back(FListePoints[i], FListePoints[i + 1], false);
}

bool TDroitesParMorceaux::CalculeYFromX(double x, double& y) {
  try {
    if (FListePoints.size() < 2) return false;
    if (FListeEquations.empty()) ConstruireSegments();
    // With points at x = 0, 50 and 100, x = -10 uses segment 0, while 50 and 120 both use segment
    // 1.
    size_t segment = FListeEquations.size() - 1;
    for (size_t i = 0; i + 1 < FListePoints.size(); ++i)
      if (FListePoints[i + 1].X() > x) {
        segment = i;
        break;
      }
    return FListeEquations[segment].CalcYFromX(x, y);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace kc::ui
