/*
 * Carries a corner radius and a set of corners down the widget tree, and paints a rectangular
 * border for the controls that have an outline. A setter stores its value, hands an inherited one
 * to the descendants that still follow, marks the region stale and asks for a repaint. The
 * control's painting then calls AppliquerArrondis, which rebuilds the region where needed and
 * frames the rectangle. Outlines hold no pointers to each other: relatives are found by walking
 * the widget tree when a value changes.
 */
#include "ui/controls/Arrondi.h"

#include <QWidget>

#include <functional>

namespace kc::ui {

namespace arrondi_detail {

// Calls action on every outlined descendant of the control: a child with an
// outline is handed over (it reaches its own descendants through its
// setters), a plain child is looked through.
void PourDescendantsArrondis(QWidget* controle, const std::function<void(IArrondissable&)>& action) {
  if (!controle) return;
  // A copy of the child list, because the action runs other controls' setters and the loop must
  // not depend on the live list.
  const QObjectList enfants = controle->children();
  for (QObject* objet : enfants) {
    auto* enfant = qobject_cast<QWidget*>(objet);
    if (!enfant) continue;
    if (IArrondissable* arrondi = Arrondissable(enfant))
      action(*arrondi);
    else
      PourDescendantsArrondis(enfant, action);
  }
}

// A value inherited from the nearest outlined ancestor (radius, corners)
// given to the control: it stops following unless the ancestor has that
// value; the followers among its outlined descendants receive it.
template <class T>
void AffecterHeritee(QWidget* controle, T& champ, bool& suivre, T valeur, T (IArrondissable::*lire)() const,
                     void (IArrondissable::*ecrire)(T), bool (IArrondissable::*suit)() const) {
  // A follower set to 12 under an ancestor at 8 stops following; when the ancestor itself hands
  // down its new 12, the values agree and the link holds. Without an outlined ancestor the control
  // stops following too.
  if (suivre) {
    IArrondissable* ancetre = AncetreArrondi(controle);
    if (!ancetre || (ancetre->*lire)() != valeur) suivre = false;
  }
  // Stored before the descendants are visited, since their setters read this value back through
  // AncetreArrondi. With the old value still here they would see a difference and stop following.
  champ = valeur;
  PourDescendantsArrondis(controle, [&](IArrondissable& enfant) {
    if ((enfant.*suit)()) (enfant.*ecrire)(valeur);
  });
}

// The ancestor's value taken back, when there is an outlined ancestor.
template <class T>
void ReprendreHeritee(QWidget* controle, T& champ, T (IArrondissable::*lire)() const) {
  if (IArrondissable* ancetre = AncetreArrondi(controle)) champ = (ancetre->*lire)();
}

}  // namespace arrondi_detail

IArrondissable* Arrondissable(QWidget* controle) { return dynamic_cast<IArrondissable*>(controle); }

IArrondissable* AncetreArrondi(QWidget* controle) {
  for (QWidget* ancetre = controle ? controle->parentWidget() : nullptr; ancetre; ancetre = ancetre->parentWidget())
    if (IArrondissable* arrondi = Arrondissable(ancetre)) return arrondi;
  return nullptr;
}

void EncadrerRectangle(TCanvas& canvas, const TRect& rect, int largeur) {
  if (rect.Vide() || largeur <= 0) return;
  // The width is capped by the rectangle's own sides. Top and bottom bands take the full width and
  // the side bands fit between them: for 100 x 50 and a width of 2, the sides cover rows 2 to 48,
  // so no corner is filled twice.
  const int horizontal = std::min(largeur, rect.Width());
  const int vertical = std::min(largeur, rect.Height());
  canvas.FillRect(Rect(rect.Left, rect.Top, rect.Right, rect.Top + vertical));
  canvas.FillRect(Rect(rect.Left, rect.Bottom - vertical, rect.Right, rect.Bottom));
  canvas.FillRect(Rect(rect.Left, rect.Top + vertical, rect.Left + horizontal, rect.Bottom - vertical));
  canvas.FillRect(Rect(rect.Right - horizontal, rect.Top + vertical, rect.Right, rect.Bottom - vertical));
}

TNvCustomArrondi::TNvCustomArrondi(QWidget* parent)
    : FCouleurBordure(std::make_unique<TNvCouleurActive>(parent)), FParent(parent) {
  // Both states in B3B3B3 (the colour object alone starts active in black).
  FCouleurBordure->SetCouleurActive(kCouleurBordureDefaut);
}

TNvCustomArrondi::~TNvCustomArrondi() = default;

void TNvCustomArrondi::Repeindre() const {
  if (FParent) FParent->update();
}

void TNvCustomArrondi::SetRayonCourbure(int rayon) {
  if (rayon == FRayonCourbure) return;
  arrondi_detail::AffecterHeritee(FParent, FRayonCourbure, FParentRayonCourbure, rayon,
                                  &IArrondissable::GetRayonCourbure, &IArrondissable::SetRayonCourbure,
                                  &IArrondissable::GetParentRayonCourbure);
  FMAJregion = true;
  Repeindre();
}

void TNvCustomArrondi::SetParentRayonCourbure(bool suivre) {
  // The choice is kept even without an outlined ancestor, in which case the radius stays as it is.
  // Turning it off changes nothing on screen, hence the early return.
  FParentRayonCourbure = suivre;
  if (!suivre) return;
  arrondi_detail::ReprendreHeritee(FParent, FRayonCourbure, &IArrondissable::GetRayonCourbure);
  FMAJregion = true;
  Repeindre();
}

void TNvCustomArrondi::SetCoinsArrondis(TCoinsArrondis coins) {
  if (coins == FCoinsArrondis) return;
  arrondi_detail::AffecterHeritee(FParent, FCoinsArrondis, FParentCoinsArrondis, coins,
                                  &IArrondissable::GetCoinsArrondis, &IArrondissable::SetCoinsArrondis,
                                  &IArrondissable::GetParentCoinsArrondis);
  FMAJregion = true;
  Repeindre();
}

void TNvCustomArrondi::SetParentCoinsArrondis(bool suivre) {
  FParentCoinsArrondis = suivre;
  if (!suivre) return;
  arrondi_detail::ReprendreHeritee(FParent, FCoinsArrondis, &IArrondissable::GetCoinsArrondis);
  FMAJregion = true;
  Repeindre();
}

void TNvCustomArrondi::SetBordure(bool bordure) {
  if (bordure == FBordure) return;
  FBordure = bordure;
  FMAJregion = true;
  Repeindre();
}

void TNvCustomArrondi::SetLargeurBordure(uint32_t largeur) {
  if (largeur == FLargeurBordure) return;
  FLargeurBordure = largeur;
  FMAJregion = true;
  Repeindre();
}

void TNvCustomArrondi::SetCouleurBordure(TNvCouleurActive*) { Repeindre(); }

void TNvCustomArrondi::CalculerRegion(TRegionArrondi& region, const TRect& rect, TCoinsArrondis, int) {
  region = rect;
}

void TNvCustomArrondi::AppliquerArrondis(bool pourContour, TCanvas& canvas, TRegionArrondi& region,
                                         const TRect& rect, bool) {
  // Set while the control's own region is being rebuilt: a nested call made during that time
  // paints nothing.
  if (FWindowRgn) return;
  const TColor brosse = canvas.Brush.Color;
  const TBrushStyle style = canvas.Brush.Style;
  const bool actif = FParent && FParent->isEnabled();
  canvas.Brush.Color = FCouleurBordure ? FCouleurBordure->GetCouleur(actif) : clBlack;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  const bool bordure = FBordure && FLargeurBordure != 0;
  // Capped at 65536 before the conversion, so that a huge unsigned width such as 3000000000 cannot
  // turn into a negative int.
  const int largeur = static_cast<int>(std::min<uint32_t>(FLargeurBordure, 1u << 16));
  if (pourContour && FParent) {
    if (FMAJregion) {
      // The region is the rectangle: nothing to install on the window.
      FWindowRgn = true;
      CalculerRegion(region, rect, FCoinsArrondis, FRayonCourbure);
      FWindowRgn = false;
      FMAJregion = false;
    }
    // The frame follows the control's current size from (0, 0), the canvas's own coordinates, and
    // not the region kept by the caller.
    if (bordure) EncadrerRectangle(canvas, Rect(0, 0, FParent->width(), FParent->height()), largeur);
  } else if (bordure) {
    // The test for a missing region guarantees a value for the dereference below, even when the
    // mark was already cleared.
    if (FMAJregion || !region) {
      CalculerRegion(region, rect, FCoinsArrondis, FRayonCourbure);
      FMAJregion = false;
    }
    EncadrerRectangle(canvas, *region, largeur);
  }
  canvas.Brush.Color = brosse;
  canvas.Brush.Style = style;
}

void TNvCustomArrondi::InvalidateNC() { Repeindre(); }

TAvecArrondi::TAvecArrondi(QWidget* controle) : FArrondi(std::make_unique<TNvCustomArrondi>(controle)) {}

TAvecArrondi::~TAvecArrondi() = default;

}  // namespace kc::ui
