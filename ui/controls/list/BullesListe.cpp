// The grid list's title hints: with ShowVespraHint, a right-button press on
// a title cell shows its hint in the ghost until the button is released,
// and the pointer over title cells changes the cursor and the ghost's text.
#include <QMouseEvent>

#include <memory>

#include "ui/controls/Curseurs.h"
#include "ui/controls/Fantome.h"
#include "ui/controls/list/ListeAbstraite.h"
#include "ui/controls/list/ListeChaines.h"

namespace kc::ui {

namespace bulles_liste {

constexpr TColor kJauneClair = 0xE1FFFF;  // RGB 255, 255, 225

}  // namespace bulles_liste

bool TVespraStringList::LigneAvecBulleTitre(int ligne) const {
  const int limite = FixedRows() - ((VespraOptions() & AvecCreation) != 0 ? 1 : 0);
  return ligne == 0 || (ligne >= 0 && ligne < limite);
}

void TVespraStringList::PlacerBulleTitre(TListCoord c) {
  TFantome& f = *FFantome;
  const TRect r = RectangleCelluleEcran(c.X, c.Y);
  if (AspectSkinne) {
    f.move(r.Left + (r.Width() - f.width()) / 2, r.Top - f.height());
  } else if (height() >= (FixedRows() + 1) * DefaultRowHeight()) {
    // The row below, as far as the grid's line.
    f.move(r.Left, r.Bottom + ListLineWidth());
  } else {
    f.move(r.Left, r.Top);
  }
}

void TVespraStringList::AfficherBulleTitre(TListCoord c) {
  if (c.X < 0 || c.Y < 0 || !LigneAvecBulleTitre(c.Y)) return;
  // HintCellule counts columns by display rank (grid column + 1).
  const std::string texte = HintCellule(c.X + 1, c.Y);
  if (texte.empty()) return;
  SuspendreBulles(false);
  LibererFantome(FFantome);
  FFantome = std::make_unique<TFantome>();
  TFantome& f = *FFantome;
  if (AspectSkinne)
    f.resize(DefaultColWidth() + 21, DefaultRowHeight() + 5);
  else
    f.resize(DefaultColWidth(), DefaultRowHeight());
  f.Font = Font;
  f.Font.Name = "Arial";
  f.Font.Color = clBlack;
  f.Font.Style = 0;
  f.Color = AspectSkinne ? clWhite : bulles_liste::kJauneClair;
  f.Caption = texte;
  // A window above all others: shown, it is in front.
  PlacerBulleTitre(c);
  if (viewport()->isVisible()) viewport()->grabMouse();
  f.show();
  FBulleTitre = true;
}

void TVespraStringList::SuivreBulleTitre(int x, int y) {
  const TListCoord c = MouseCoord(x, y);
  const std::string texte = c.X >= 0 && LigneAvecBulleTitre(c.Y) ? HintCellule(c.X + 1, c.Y) : std::string();
  if (!texte.empty()) {
    AppliquerCurseur(*viewport(), HintCursor);
    if (FBulleTitre && FFantome && FFantome->Caption != texte) {
      FFantome->Caption = texte;
      PlacerBulleTitre(c);
      if (viewport()->isVisible()) viewport()->grabMouse();
      FFantome->show();
      FFantome->update();
    }
    return;
  }
  if (FFantome && FFantome->isVisible()) {
    FFantome->hide();
    FFantome->Caption.clear();
    viewport()->releaseMouse();
    if (!viewport()->rect().contains(x, y)) FermerFantome();
  }
  AppliquerCurseur(*viewport(), NormalCursor);
}

void TVespraStringList::mousePressEvent(QMouseEvent* event) {
  if (!EnEdition && ShowVespraHint && event->button() == Qt::RightButton) {
    const QPoint p = event->position().toPoint();
    AfficherBulleTitre(MouseCoord(p.x(), p.y()));
    event->accept();
    return;
  }
  TVespraDrawAbstractList::mousePressEvent(event);
}

void TVespraStringList::mouseMoveEvent(QMouseEvent* event) {
  const bool libre = !GlisserEnCours() && MinuterieGlisser() == nullptr && EtatSouris == 0;
  TVespraDrawAbstractList::mouseMoveEvent(event);
  if (libre && ShowVespraHint) {
    const QPoint p = event->position().toPoint();
    SuivreBulleTitre(p.x(), p.y());
  }
}

void TVespraStringList::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && FBulleTitre) {
    viewport()->releaseMouse();
    FermerFantome();
    event->accept();
    return;
  }
  TVespraDrawAbstractList::mouseReleaseEvent(event);
}

}  // namespace kc::ui
