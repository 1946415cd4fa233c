/*
 * Builds the outlines of shaped windows as QRegions and paints a frame along them. The rounded
 * rectangle is the union of two crossing bands and four corner ellipses. The frame is worked out
 * pixel by pixel from a mask, so it follows a region of whatever shape.
 */
#include "ui/controls/RegionsFenetre.h"

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <vector>

namespace kc::ui {

// A rounded rectangle from (gauche, haut) to (droite, bas), right and
// bottom excluded, its corners quarter ellipses of that diameter.
QRegion RegionArrondie(int gauche, int haut, int droite, int bas, int diametre) {
  const int largeur = droite - gauche;
  const int hauteur = bas - haut;
  if (largeur <= 0 || hauteur <= 0) return {};
  // The diameter is cut to the smaller side: a 10 x 6 rectangle asked for 8 gets d = 6 and r = 3,
  // so the side-to-side band has no height left.
  const int d = std::min({diametre, largeur, hauteur});
  if (d <= 1) return QRegion(gauche, haut, largeur, hauteur);
  const int r = d / 2;
  QRegion region(gauche + r, haut, largeur - 2 * r, hauteur);
  region += QRegion(gauche, haut + r, largeur, hauteur - 2 * r);
  region += QRegion(QRect(gauche, haut, d, d), QRegion::Ellipse);
  region += QRegion(QRect(droite - d, haut, d, d), QRegion::Ellipse);
  region += QRegion(QRect(gauche, bas - d, d, d), QRegion::Ellipse);
  region += QRegion(QRect(droite - d, bas - d, d, d), QRegion::Ellipse);
  return region;
}

QRegion RegionTriangle(QPoint a, QPoint b, QPoint c) { return QRegion(QPolygon({a, b, c}), Qt::OddEvenFill); }

// A one-pixel frame along the inside of the region: its pixels with a
// neighbour outside.
void EncadrerRegion(TCanvas& canvas, const QRegion& region, int largeur, int hauteur, TColor couleur) {
  // The std::max calls keep a negative size from becoming a huge size_t.
  std::vector<bool> masque(size_t(std::max(0, largeur)) * size_t(std::max(0, hauteur)), false);
  for (const QRect& r : region.intersected(QRect(0, 0, largeur, hauteur)))
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) masque[size_t(y) * size_t(largeur) + size_t(x)] = true;
  // Points beyond the mask count as outside, so a region that touches the edge is framed there
  // too.
  const auto dedans = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < largeur && y < hauteur && masque[size_t(y) * size_t(largeur) + size_t(x)];
  };
  for (int y = 0; y < hauteur; ++y)
    for (int x = 0; x < largeur; ++x)
      if (dedans(x, y) && (!dedans(x - 1, y) || !dedans(x + 1, y) || !dedans(x, y - 1) || !dedans(x, y + 1)))
        canvas.SetPixel(x, y, couleur);
}

}  // namespace kc::ui
