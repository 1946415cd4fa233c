#pragma once
// Window regions of the shaped top-level windows (hint balloons, the ghost):
// a rounded rectangle, a triangle, and the one-pixel outline of a region
// painted on a canvas.

#include "ui/controls/Canevas.h"

class QPoint;
class QRegion;

namespace kc::ui {

// A rounded rectangle from (gauche, haut) to (droite, bas), right and
// bottom excluded, its corners quarter ellipses of that diameter (at most the
// smaller side).
QRegion RegionArrondie(int gauche, int haut, int droite, int bas, int diametre);
// The triangle of three corners.
QRegion RegionTriangle(QPoint a, QPoint b, QPoint c);
// A one-pixel frame along the inside of the region: its pixels with a
// neighbour outside (within largeur x hauteur).
void EncadrerRegion(TCanvas& canvas, const QRegion& region, int largeur, int hauteur, TColor couleur);

}  // namespace kc::ui
