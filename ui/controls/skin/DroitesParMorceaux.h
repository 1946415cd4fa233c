#pragma once
// Plane geometry of the recolouring curves: a point (or vector) of two
// doubles, a straight line given by a direction vector and a point, and a
// piecewise-linear curve through points of distinct x, extrapolated beyond
// its end points by its end segments.

#include <vector>

namespace kc::ui {

class TPoint2D {
 public:
  TPoint2D() = default;
  TPoint2D(double x, double y) : FCoord{x, y} {}
  void Assign(const TPoint2D& point) { *this = point; }
  // x at index 0, y at index 1; any other index throws std::out_of_range.
  double GetCoord(int index) const;
  void SetCoord(int index, double valeur);
  double X() const { return FCoord[0]; }
  double Y() const { return FCoord[1]; }
  // self - point.
  TPoint2D Moins(const TPoint2D& point) const { return {FCoord[0] - point.FCoord[0], FCoord[1] - point.FCoord[1]}; }
  void SetNull() { FCoord[0] = FCoord[1] = 0; }
  bool EstVecteurNul() const { return FCoord[0] == 0 && FCoord[1] == 0; }

 private:
  double FCoord[2] = {0, 0};
};

class TDroite2D {
 public:
  // Null vector and point: no line.
  TDroite2D() = default;
  // With estVecteur, the line of direction `vecteur` through `point`;
  // otherwise the line through the two points (direction point - vecteur,
  // through vecteur).
  TDroite2D(const TPoint2D& vecteur, const TPoint2D& point, bool estVecteur);

  // a·x + b·y + c = 0: a = vy, b = -vx, c = vx·py - px·vy; false (and 0, 0,
  // 0) for a null vector.
  bool GetEquationForme(double& a, double& b, double& c) const;
  // y = -(a·x + c) / b; false when there is no equation or the line is
  // vertical (b = 0).
  bool CalcYFromX(double x, double& y) const;

  void SetVecteur(const TPoint2D& vecteur) { FVecteur.Assign(vecteur); }
  void SetPoint(const TPoint2D& point) { FPoint.Assign(point); }
  const TPoint2D& Vecteur() const { return FVecteur; }
  const TPoint2D& Point() const { return FPoint; }

 private:
  TPoint2D FVecteur;
  TPoint2D FPoint;
};

class TDroitesParMorceaux {
 public:
  // Inserts the point before the first point of larger x; a point at the x
  // of an existing one is ignored. The segments are built again on the next
  // computation.
  void AjoutePoint(double x, double y);
  int NombrePoints() const { return static_cast<int>(FListePoints.size()); }
  const TPoint2D& Point(int index) const { return FListePoints.at(static_cast<size_t>(index)); }
  // y on the segment of the first point whose successor lies right of x (the
  // last segment when none does): beyond the end points, the end segments
  // go on. False with fewer than two points or on any failure.
  bool CalculeYFromX(double x, double& y);

 private:
  void ConstruireSegments();

  std::vector<TPoint2D> FListePoints;    // by increasing x, each x once
  std::vector<TDroite2D> FListeEquations;  // segment i joins points i and i + 1
};

}  // namespace kc::ui
