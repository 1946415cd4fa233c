// The grid list's navigation: the cell under a point, keeping a cell in
// view, the keyboard and type-ahead, row selection by the mouse, column
// sizing and moving, the wheel and the scroll bars (their positions on a
// 0..32767 scale for cell scrolling, pixels for a one-column list).
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cctype>
#include <functional>

#include "ui/base/ApplicationGraphique.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Fantome.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/list/ListeAbstraite.h"

namespace kc::ui {

namespace navigation_liste {

// Shift, Ctrl and Alt of a Qt event.
bool Maj(Qt::KeyboardModifiers m) { return (m & Qt::ShiftModifier) != 0; }
bool Ctrl(Qt::KeyboardModifiers m) { return (m & Qt::ControlModifier) != 0; }
bool Alt(Qt::KeyboardModifiers m) { return (m & Qt::AltModifier) != 0; }
// The button as the move and delete events number it: left 0, right 1,
// middle 2.
int BoutonSouris(Qt::MouseButton b) { return b == Qt::RightButton ? 1 : b == Qt::MiddleButton ? 2 : 0; }

}  // namespace navigation_liste

// Milliseconds for the type-ahead pause. HorlogeRecherche, when set, replaces the system clock, so
// the pause can be driven without waiting.
int64_t TVespraCustomAbstractList::Maintenant() const {
  return HorlogeRecherche != nullptr ? HorlogeRecherche() : QDateTime::currentMSecsSinceEpoch();
}

// --- Hit testing and layout ---------------------------------------------------

TListCoord TVespraCustomAbstractList::CoordDepuisPoint(int x, int y, const TInfosDessinListe& i) const {
  // The columns form three bands, each measured from its own starting x: fixed left ones from 0,
  // scrolling ones from LimiteFixeX starting at FColonneGauche, fixed right ones from
  // DebutFixesDroite.
  int colonne = -1;
  const auto chercherColonne = [&](int debut, int fin, int depart) {
    int bout = depart;
    for (int c = debut; c < fin; ++c) {
      bout += ColWidths(c) + i.LargeurLigneV;
      // A strict comparison gives the grid line to the column before it. With columns 50 wide and
      // a line of 1 from x = 0, x = 50 is still column 0 and x = 51 is column 1.
      if (bout > x) return c;
    }
    return -1;
  };
  // A negative x also lands in this branch and finds a column; the test at the end of the method
  // turns it into a miss.
  if (x < i.LimiteFixeX)
    colonne = chercherColonne(0, FFixedCols, 0);
  else if (x >= i.DebutFixesDroite)
    colonne = chercherColonne(FColCount - FRightFixedCols, FColCount, i.DebutFixesDroite);
  else
    colonne = chercherColonne(FColonneGauche, FColCount - FRightFixedCols, i.LimiteFixeX);
  int ligne = -1;
  int bout = 0;
  // Rows have two bands only: the fixed ones counted from 0, and the data rows counted from
  // FLigneHaut, whose top edge lies at LimiteFixeY.
  const int debut = y < i.LimiteFixeY ? 0 : FLigneHaut;
  const int fin = y < i.LimiteFixeY ? FFixedRows : FRowCount;
  if (y >= i.LimiteFixeY) bout = i.LimiteFixeY;
  for (int r = debut; r < fin; ++r) {
    bout += RowHeights(r) + i.LargeurLigneH;
    if (bout > y) {
      ligne = r;
      break;
    }
  }
  // A miss on one axis makes the whole result (-1, -1), so callers may test either coordinate
  // alone.
  if (colonne < 0 || ligne < 0 || x < 0 || y < 0) return TListCoord{-1, -1};
  return TListCoord{colonne, ligne};
}

// Finds the furthest top-left cell that still shows the given cell whole, by walking back from it
// and using up the client size. Given the last cell of the grid it yields the scroll limit, which
// the bars, the wheel and the keyboard all use.
TListCoord TVespraCustomAbstractList::CalculerCoinMaximal(TListCoord cellule, const TInfosDessinListe& i) const {
  // At least the cell itself, even when it does not fit.
  TListCoord coin{std::max(FFixedCols, cellule.X - FRightFixedCols), std::max(FFixedRows, cellule.Y)};
  int reste = i.LargeurClient - i.LargeurLigneV;
  // The right fixed columns take their room first, since the scrolling columns cannot use it.
  for (int c = FColCount - FRightFixedCols; c < FColCount; ++c) {
    const int l = ColWidths(c) + i.LargeurLigneV;
    if (l > reste) break;
    reste -= l;
  }
  for (int c = cellule.X - FRightFixedCols; c >= FFixedCols; --c) {
    reste -= ColWidths(c) + i.LargeurLigneV;
    if (reste < i.LimiteFixeX) break;
    coin.X = c;
  }
  // One line width is added because the grid line under the last row may fall outside the client.
  // With a height of 100, lines of 1, LimiteFixeY 21 and rows of 19, the rest goes 81, 61, 41, 21,
  // then 1: four rows fit and coin.Y is cellule.Y - 3.
  int resteH = i.HauteurClient + i.LargeurLigneH;
  for (int r = cellule.Y; r >= FFixedRows; --r) {
    resteH -= RowHeights(r) + i.LargeurLigneH;
    if (resteH < i.LimiteFixeY) break;
    coin.Y = r;
  }
  return coin;
}

// Both counts are at least 1, so that PageUp and PageDown move on even when a single row is taller
// than the view.
TListCoord TVespraCustomAbstractList::NombreVisibles() const {
  const TInfosDessinListe i = CalculerInfosDessin();
  return TListCoord{std::max(1, i.DerniereColonneVisible - FColonneGauche),
                    std::max(1, i.DerniereLigneVisible - FLigneHaut + 1)};
}

// Scrolls as little as possible: an axis on which the cell already shows keeps its corner. A cell
// before the corner becomes the first one shown, and a cell past the end goes through
// CalculerCoinMaximal so that it appears at the far edge.
void TVespraCustomAbstractList::RendreCelluleVisible(TListCoord cellule) {
  // Fixed cells do not scroll, so they are replaced by the nearest cell that does.
  cellule.X = std::max(cellule.X, FFixedCols);
  cellule.Y = std::max(cellule.Y, FFixedRows);
  const TInfosDessinListe i = CalculerInfosDessin();
  if (cellule.X >= FColonneGauche && cellule.X <= i.DerniereColonneVisible && cellule.Y >= FLigneHaut &&
      cellule.Y <= i.DerniereLigneVisible)
    return;
  TListCoord coin{FColonneGauche, FLigneHaut};
  if (cellule.X < FColonneGauche)
    coin.X = cellule.X;
  else if (cellule.X > i.DerniereColonneVisible)
    coin.X = CalculerCoinMaximal(cellule, i).X;
  // With AvecCreation a cell exactly one row above the top does not scroll: with FLigneHaut at 10,
  // row 9 leaves the corner alone and row 8 moves it.
  const int hautVisible = (FVespraOptions & AvecCreation) != 0 ? FLigneHaut - 1 : FLigneHaut;
  if (cellule.Y < hautVisible)
    coin.Y = cellule.Y;
  else if (cellule.Y > i.DerniereLigneVisible)
    coin.Y = CalculerCoinMaximal(cellule, i).Y;
  DeplacerCoin(coin.X, coin.Y);
}

// --- Top-left cell and scrolling ----------------------------------------------

void TVespraCustomAbstractList::DeplacerCoin(int colonne, int ligne) {
  // Nothing else happens for an unchanged corner: no hook, no repaint. The values are stored as
  // given, so keeping them within the scroll limits is up to the caller.
  if (colonne == FColonneGauche && ligne == FLigneHaut) return;
  const TListCoord ancien{FColonneGauche, FLigneHaut};
  FColonneGauche = colonne;
  FLigneHaut = ligne;
  CoinDeplace(ancien);
}

// Everything that follows a corner change, in order: the hook with the old and new corners, the
// bars, the pixels, then CoinChange. The fields already hold the new corner here, which is why the
// old one is passed in.
void TVespraCustomAbstractList::CoinDeplace(TListCoord ancien) {
  AvantChangementCoin(ancien, TListCoord{FColonneGauche, FLigneHaut});
  MettreAJourPositionsAscenseurs();
  const TInfosDessinListe i = CalculerInfosDessin();
  // The pixel shift is the size of the cells between the two corners, negative when the corner
  // moves forward because the picture then moves back. From column 2 to 4, with widths of 50 and
  // lines of 1, dx is -102.
  int dx = 0;
  for (int c = std::min(ancien.X, FColonneGauche); c < std::max(ancien.X, FColonneGauche); ++c)
    dx += ColWidths(c) + i.LargeurLigneV;
  if (FColonneGauche > ancien.X) dx = -dx;
  int dy = 0;
  for (int r = std::min(ancien.Y, FLigneHaut); r < std::max(ancien.Y, FLigneHaut); ++r)
    dy += RowHeights(r) + i.LargeurLigneH;
  if (FLigneHaut > ancien.Y) dy = -dy;
  // QWidget::scroll with a rectangle does not move child widgets, so any child of the viewport
  // calls for a full repaint. So does a shift larger than the scrolling area, which leaves no
  // pixels to reuse.
  const bool enfants = !viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
  if (enfants || std::abs(dx) > i.DebutFixesDroite - i.LimiteFixeX || std::abs(dy) > i.LimiteGrilleY - i.LimiteFixeY)
    viewport()->update();
  else
    DefilerDonnees(dx, dy);
  CoinChange();
}

// Moves the pixels already drawn and leaves Qt to repaint the strips uncovered. The regions differ
// by direction because fixed cells follow the scroll on one axis only.
void TVespraCustomAbstractList::DefilerDonnees(int dx, int dy) {
  const TInfosDessinListe i = CalculerInfosDessin();
  const auto defiler = [this](int ddx, int ddy, int g, int h, int d, int b) {
    // An empty rectangle must not reach QWidget::scroll, whose result is then undefined. It occurs
    // when the fixed cells fill the client.
    if (d > g && b > h) viewport()->scroll(ddx, ddy, QRect(g, h, d - g, b - h));
  };
  // Starts at x = 0, so the fixed columns on the left travel with their rows.
  if (dx == 0) {
    defiler(0, dy, 0, i.LimiteFixeY, i.DebutFixesDroite, i.HauteurClient);
  } else if (dy == 0) {
    // Starts at y = 0, so the header cells travel with their columns.
    defiler(dx, 0, i.LimiteFixeX, 0, i.DebutFixesDroite, i.HauteurClient);
  } else {
    // For a diagonal move the header band shifts sideways, the left fixed band shifts up or down,
    // and the data shifts both ways. The corner where the two fixed bands meet stays still.
    defiler(dx, 0, i.LimiteFixeX, 0, i.DebutFixesDroite, i.LimiteFixeY);
    defiler(0, dy, 0, i.LimiteFixeY, i.LimiteFixeX, i.HauteurClient);
    defiler(dx, dy, i.LimiteFixeX, i.LimiteFixeY, i.DebutFixesDroite, i.HauteurClient);
  }
}

// Recomputes the range of both bars and pulls the corner back when it lies past the new limit, as
// after rows are removed or the view grows.
void TVespraCustomAbstractList::MettreAJourPlagesAscenseurs() {
  // Setting a range can show or hide a bar, which resizes the viewport and brings resizeEvent back
  // here. The flag stops that second entry.
  if (FSynchroBarres) return;
  FSynchroBarres = true;
  const TInfosDessinListe i = CalculerInfosDessin();
  const TListCoord maximal = CalculerCoinMaximal(TListCoord{FColCount - 1, FRowCount - 1}, i);
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  TListCoord coin{FColonneGauche, FLigneHaut};
  if (FColCount == 1) {
    // A single column scrolls by pixels: 500 wide in a client of 300 gives a range of 0 to 200,
    // and 0 when it fits.
    h->setRange(0, std::max(0, ColWidths(0) - i.LargeurClient));
    h->setSingleStep(std::max(1, EtendueTexte(Font, "0").cx));
    h->setPageStep(std::max(1, i.LargeurClient));
    // A shorter range must shorten the offset too, or the column would stay drawn past its end.
    FDecalageHorizontal = std::min(FDecalageHorizontal, h->maximum());
    coin.X = 0;  // the only column (no longer fixed when the count fell to 1)
  } else {
    // With several columns the range is the fixed scale whatever their number, or 0 when there is
    // nothing to scroll.
    h->setRange(0, maximal.X > FFixedCols ? EchelleAscenseur : 0);
    h->setPageStep(1);
    // The fixed count wins over the limit. With one fixed column and a limit of 6, a corner at 9
    // comes back to 6.
    coin.X = std::max(FFixedCols, std::min(coin.X, maximal.X));
    FDecalageHorizontal = 0;
  }
  v->setRange(0, maximal.Y > FFixedRows ? EchelleAscenseur : 0);
  v->setPageStep(1);
  coin.Y = std::max(FFixedRows, std::min(coin.Y, maximal.Y));
  // Cleared before the corner moves, since the ranges are final by now. DeplacerCoin updates the
  // positions itself through CoinDeplace, hence the direct call only when the corner is unchanged.
  FSynchroBarres = false;
  if (coin.X != FColonneGauche || coin.Y != FLigneHaut)
    DeplacerCoin(coin.X, coin.Y);
  else
    MettreAJourPositionsAscenseurs();
}

// Puts both bars where the corner says. The corner is the reference and the bars follow it.
void TVespraCustomAbstractList::MettreAJourPositionsAscenseurs() {
  const TInfosDessinListe i = CalculerInfosDessin();
  const TListCoord maximal = CalculerCoinMaximal(TListCoord{FColCount - 1, FRowCount - 1}, i);
  // A range of 0 (everything fits) is position 0.
  const auto position = [](int valeur, int minimum, int maximum) {
    if (maximum <= minimum) return 0;
    // The product is made in 64 bits because it would pass 32 bits from about 65,000 rows on. With
    // a minimum of 1, a limit of 11 and the corner at 6, the position is 5 * 32767 / 10 = 16383.
    const int64_t p = int64_t(valeur - minimum) * EchelleAscenseur / (maximum - minimum);
    // The corner can lie outside the limits for a moment; the clamp keeps the result within the
    // scale and within an int.
    return int(std::clamp<int64_t>(p, -EchelleAscenseur, EchelleAscenseur));
  };
  const int ph = FColCount == 1 ? FDecalageHorizontal : position(FColonneGauche, FFixedCols, maximal.X);
  const int pv = position(FLigneHaut, FFixedRows, maximal.Y);
  if (horizontalScrollBar()->value() != ph) horizontalScrollBar()->setValue(ph);
  if (verticalScrollBar()->value() != pv) verticalScrollBar()->setValue(pv);
}

// Scrolls by numeric code: 0 and 1 step back and forward, 2 and 3 page back and forward, 4 and 5
// go to the position in valeur. Other codes do nothing.
void TVespraCustomAbstractList::DefilerParCode(bool vertical, int code, int valeur) {
  QScrollBar* barre = vertical ? verticalScrollBar() : horizontalScrollBar();
  switch (code) {
    case 0: ActionAscenseur(vertical, QAbstractSlider::SliderSingleStepSub); break;
    case 1: ActionAscenseur(vertical, QAbstractSlider::SliderSingleStepAdd); break;
    case 2: ActionAscenseur(vertical, QAbstractSlider::SliderPageStepSub); break;
    case 3: ActionAscenseur(vertical, QAbstractSlider::SliderPageStepAdd); break;
    case 4:
    case 5: {
      // Mutes the bar while the position is imposed, so that slots connected to it do not handle
      // the same move a second time.
      const QSignalBlocker bloqueur(barre);
      barre->setSliderPosition(valeur);
      // The imposed position is applied even with goThumbTracking, where a plain SliderNoAction
      // would be dropped.
      ActionAscenseur(vertical, QAbstractSlider::SliderNoAction, true);
      break;
    }
    default: break;
  }
}

// Turns a bar action into a new corner, or into a new pixel offset for the single column. The
// bar's own value is not used for steps and pages: they are counted in cells from the present
// corner, and the bar is then set to match.
void TVespraCustomAbstractList::ActionAscenseur(bool vertical, int action, bool positionImposee) {
  if (EnEdition) return;
  QScrollBar* barre = vertical ? verticalScrollBar() : horizontalScrollBar();
  // Decides which event of a thumb drag counts. With goThumbTracking each SliderMove scrolls and
  // the release does nothing; without it the moves are ignored and SliderNoAction applies the
  // position.
  const bool suivi = (FOptions & goThumbTracking) != 0 && !positionImposee;
  // A thumb release applies the position only when the thumb did not track.
  if (action == QAbstractSlider::SliderNoAction && suivi) return;
  OnBeforeScroll(this);
  if (focusPolicy() != Qt::NoFocus && (FVespraOptions & AvecModification) == 0) setFocus();
  // Read before the list sets the bar again below, which would overwrite the position the user
  // gave.
  const int glisse = barre->sliderPosition();
  // The pixel path for the single column. It never touches FColonneGauche, so it returns before
  // the cell arithmetic.
  if (!vertical && FColCount == 1) {
    const int maximum = barre->maximum();
    int decalage = FDecalageHorizontal;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: decalage += barre->singleStep(); break;
      case QAbstractSlider::SliderSingleStepSub: decalage -= barre->singleStep(); break;
      // A page is the viewport width, so an offset of 100 in a view of 300 goes to 400, then is
      // cut to the bar's maximum.
      case QAbstractSlider::SliderPageStepAdd: decalage += viewport()->width(); break;
      case QAbstractSlider::SliderPageStepSub: decalage -= viewport()->width(); break;
      case QAbstractSlider::SliderToMinimum: decalage = 0; break;
      case QAbstractSlider::SliderToMaximum: decalage = maximum; break;
      case QAbstractSlider::SliderMove:
        if (suivi) decalage = glisse;
        break;
      case QAbstractSlider::SliderNoAction: decalage = glisse; break;
      default: break;
    }
    decalage = std::clamp(decalage, 0, std::max(0, maximum));
    // SurDecalageHorizontal is told of real changes only; a step against either end stays silent.
    if (decalage != FDecalageHorizontal) {
      FDecalageHorizontal = decalage;
      SurDecalageHorizontal(this, decalage);
    }
    barre->setSliderPosition(FDecalageHorizontal);
    viewport()->update();
    return;
  }
  const TInfosDessinListe i = CalculerInfosDessin();
  const TListCoord maximal = CalculerCoinMaximal(TListCoord{FColCount - 1, FRowCount - 1}, i);
  const int minimum = vertical ? FFixedRows : FFixedCols;
  const int maximum = vertical ? maximal.Y : maximal.X;
  const int actuel = vertical ? FLigneHaut : FColonneGauche;
  // From here the unit is one cell, and the result is clamped once after the switch, so the cases
  // may overshoot.
  int nouveau = actuel;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: ++nouveau; break;
    case QAbstractSlider::SliderSingleStepSub: --nouveau; break;
    case QAbstractSlider::SliderPageStepSub: {
      // Back so that the present first cell becomes the last one shown.
      const TListCoord coin = CalculerCoinMaximal(TListCoord{FColonneGauche, FLigneHaut}, i);
      // The distance, at least 1, is what CalculerCoinMaximal gives for the present corner. With
      // row 20 on top and eight rows fitting, that corner is row 13, so the step is 7 and rows 13
      // to 20 show.
      nouveau -= std::max(1, actuel - (vertical ? coin.Y : coin.X));
      break;
    }
    case QAbstractSlider::SliderPageStepAdd:
      // Forward, the last cell shown becomes the first: with rows 20 to 27 in view the step is 7
      // and row 27 comes to the top.
      nouveau += std::max(1, vertical ? i.DerniereLigneVisible - FLigneHaut : i.DerniereColonneVisible - FColonneGauche);
      break;
    case QAbstractSlider::SliderToMinimum: nouveau = minimum; break;
    case QAbstractSlider::SliderToMaximum: nouveau = maximum; break;
    case QAbstractSlider::SliderMove:
      // Without tracking the corner stays put while the thumb is dragged; with it the move shares
      // the computation of the release.
      if (!suivi) break;
      [[fallthrough]];
    case QAbstractSlider::SliderNoAction:
      // The inverse of the scale used for the bar positions, truncated towards the minimum. With a
      // minimum of 1 and a limit of 11, position 0 gives cell 1, 16384 gives 6 and 32767 gives 11.
      nouveau = minimum + int(int64_t(glisse) * (maximum - minimum) / EchelleAscenseur);
      break;
    default: break;
  }
  // The inner max keeps the upper bound from falling below the lower one, a case std::clamp does
  // not allow.
  nouveau = std::clamp(nouveau, minimum, std::max(minimum, maximum));
  if (nouveau != actuel) {
    if (vertical)
      DeplacerCoin(FColonneGauche, nouveau);
    else
      DeplacerCoin(nouveau, FLigneHaut);
  }
  // The bar shows the position of the cell reached, not its own step.
  MettreAJourPositionsAscenseurs();
  // MettreAJourPositionsAscenseurs skips setValue when the value is already right, which would
  // leave the slider position at the bar's own step. Copying the value back covers that case.
  barre->setSliderPosition(barre->value());
  viewport()->update();
}

void TVespraCustomAbstractList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new size changes how many cells fit, hence the ranges and perhaps the corner.
  MettreAJourPlagesAscenseurs();
}

// --- Current cell and selection --------------------------------------------------

void TVespraCustomAbstractList::AllerACellule(int colonne, int ligne, bool ancreAussi) {
  if (colonne < 0 || ligne < 0 || colonne >= FColCount || ligne >= FRowCount)
    DeplacerCourante(TListCoord{colonne, ligne});  // raises
  // A cell that cannot be selected leaves the current cell and the anchor as they were, yet
  // OnClick below is still called.
  if (CelluleSelectionnable(colonne, ligne)) {
    FCourante = TListCoord{colonne, ligne};
    FCouranteDefinie = true;
    // The anchor stays behind only when goRangeSelect is set and the caller asks for it, as the
    // keyboard does with Shift held.
    if (ancreAussi || (FOptions & goRangeSelect) == 0) FAncre = FCourante;
    viewport()->update();
  }
  OnClick(this);
}

// Adds the row to the selection or takes it out, leaving the other rows as they are.
void TVespraCustomAbstractList::BasculerSelection(TListCoord cellule) {
  // The selection numbers data rows from 1, not grid rows: with two fixed rows, grid row 5 is
  // number 4. The way back is n + FFixedRows - 1.
  const uint32_t n = uint32_t(cellule.Y - FFixedRows + 1);
  TypeEnsembleCardinal nouvelle = FSelection;
  if (FSelection.Count() != 0 && FSelection.Contains(n)) {
    nouvelle.Remove(n);
  } else {
    TypeEnsembleCardinal ajout;
    // A refusal leaves ajout empty, so the same selection is set again and still signalled.
    if (RequeteSelection(cellule.X, cellule.Y)) ajout.Add(n);
    nouvelle = ajout + FSelection;
  }
  DefinirSelection(nouvelle);
  SignalerSelection();
}

// Selects a continuous run reaching the clicked row. It needs a selection to start from, and a row
// already selected changes nothing.
void TVespraCustomAbstractList::EtendreSelectionJusqua(TListCoord cellule) {
  const uint32_t n = uint32_t(cellule.Y - FFixedRows + 1);
  if (FSelection.Count() == 0 || FSelection.Contains(n)) return;
  const uint32_t premier = FSelection[0];
  const uint32_t dernier = FSelection[FSelection.Count() - 1];
  // Past the last number the run starts at the first one, otherwise it goes from n to the last.
  // With 3 and 5 selected, a click on 8 gives 3 to 8, on 1 gives 1 to 5, and on 4 gives 4 to 5.
  const uint32_t de = n > dernier ? premier : n;
  const uint32_t a = n > dernier ? n : dernier;
  TypeEnsembleCardinal nouvelle;
  // The set is built anew and each row is asked for again, so a row that RequeteSelection refuses
  // is left as a gap.
  for (uint32_t k = de; k <= a; ++k)
    if (RequeteSelection(cellule.X, int(k) + FFixedRows - 1)) nouvelle.Add(k);
  DefinirSelection(nouvelle);
  SignalerSelection();
}

// The common end of navigation keys and type-ahead: select, scroll, then move the current cell.
// deplace says whether the selection follows; with it false only the corner and the current cell
// may change.
void TVespraCustomAbstractList::AppliquerDeplacement(TListCoord courante, TListCoord coin, bool deplace, bool ancre,
                                                     bool viderRecherche) {
  // Without data rows there is nothing to select or scroll to, and only the focus is taken.
  if (FRowCount > FFixedRows) {
    if (deplace) {
      if (viderRecherche) FTexteRecherche.clear();
      SelectionnerLigne(courante);
      const int page = NombreVisibles().Y;
      // A row outside the page is brought to the top: with the corner at 10 and a page of 8, rows
      // 10 to 17 show and row 18 makes the corner 18. The clamp below then pulls it back near the
      // end of the list.
      if (courante.Y < coin.Y || courante.Y > coin.Y + page - 1) coin.Y = courante.Y;
    }
    const TListCoord maximal = CalculerCoinMaximal(TListCoord{FColCount - 1, FRowCount - 1}, CalculerInfosDessin());
    // Callers may pass a corner one step out of range, as Ctrl+Up does on the first row; it is
    // corrected here.
    coin.X = std::clamp(coin.X, FFixedCols, std::max(FFixedCols, maximal.X));
    coin.Y = std::clamp(coin.Y, FFixedRows, std::max(FFixedRows, maximal.Y));
    if (coin.X != FColonneGauche || coin.Y != FLigneHaut) DeplacerCoin(coin.X, coin.Y);
    // AllerACellule raises on a cell outside the grid, so the target is brought inside first.
    courante.X = std::clamp(courante.X, 0, FColCount - 1);
    courante.Y = std::clamp(courante.Y, 0, FRowCount - 1);
    // While EditionPossible() holds, a change of row alone does not move the current cell; a
    // change of column does.
    if (courante.X != FCourante.X || (courante.Y != FCourante.Y && !EditionPossible()))
      AllerACellule(courante.X, courante.Y, ancre);
  }
  if (focusPolicy() != Qt::NoFocus) setFocus();
}

// --- Keyboard ---------------------------------------------------------------------

bool TVespraCustomAbstractList::event(QEvent* event) {
  // Tabs with goTabs and Enter with goEditing stay with the list.
  if (event->type() == QEvent::KeyPress) {
    auto* touche = static_cast<QKeyEvent*>(event);
    const int k = touche->key();
    // QWidget::event would use Tab to move the focus before keyPressEvent saw it, so the key is
    // handed over directly.
    if (((k == Qt::Key_Tab || k == Qt::Key_Backtab) && (FOptions & goTabs) != 0)) {
      keyPressEvent(touche);
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

// Works in two stages: navigation keys set a target cell and corner for AppliquerDeplacement, and
// keys left over go to type-ahead or to the base class.
void TVespraCustomAbstractList::keyPressEvent(QKeyEvent* event) {
  using namespace navigation_liste;
  const Qt::KeyboardModifiers m = event->modifiers();
  const int k = event->key();
  TListCoord courante = FCourante;
  TListCoord coin{FColonneGauche, FLigneHaut};
  const TInfosDessinListe i = CalculerInfosDessin();
  const int page = NombreVisibles().Y;
  bool deplace = false;
  bool traitee = true;
  // With Ctrl the keys move the current cell or the corner while deplace stays false, so the
  // selection is left alone.
  if (Ctrl(m)) {
    switch (k) {
      case Qt::Key_PageUp: courante.Y = FLigneHaut; break;
      case Qt::Key_PageDown: courante.Y = i.DerniereLigneVisible; break;
      case Qt::Key_End: courante = TListCoord{FColCount - 1, FRowCount - 1}; break;
      case Qt::Key_Home: courante = TListCoord{FFixedCols, FFixedRows}; break;
      // Scrolls by one row without moving the current cell; the limits are applied in
      // AppliquerDeplacement.
      case Qt::Key_Up: --coin.Y; break;
      case Qt::Key_Down: ++coin.Y; break;
      case Qt::Key_Left:
      // Consumed with no movement, so that they do not reach the base class, which would act on
      // the bars.
      case Qt::Key_Right: break;
      default: traitee = false;
    }
  } else {
    const bool selection = FSelection.Count() != 0;
    // Plain keys start from the first selected row, which may differ from the current cell.
    if (selection) courante.Y = int(FSelection[0]) + FFixedRows - 1;
    switch (k) {
      case Qt::Key_Escape:
        // Escape during a creation signals the present selection again.
        if (EditionPossible() && (EtatListe & EtatListeCreation) != 0) SignalerSelection();
        break;
      case Qt::Key_PageUp:
        // Stops at the first data row: from row 5 with a page of 8 and one fixed row, -3 becomes
        // 1.
        courante.Y = courante.Y - page < FFixedRows ? FFixedRows : courante.Y - page;
        deplace = true;
        break;
      case Qt::Key_PageDown:
        courante.Y = courante.Y + page > FRowCount - 1 ? FRowCount - 1 : courante.Y + page;
        deplace = true;
        break;
      case Qt::Key_End:
        courante.Y = FRowCount - 1;
        deplace = true;
        break;
      case Qt::Key_Home:
        courante.Y = FFixedRows;
        deplace = true;
        break;
      case Qt::Key_Up:
        if (courante.Y > FFixedRows) --courante.Y;
        deplace = true;
        break;
      case Qt::Key_Down:
        // With nothing selected the first Down only selects.
        if (courante.Y < FRowCount - 1 && selection) ++courante.Y;
        deplace = true;
        break;
      case Qt::Key_Delete:
        if (selection) {
          const int ligne = int(FSelection[0]) + FFixedRows - 1;
          // The question is put for the first selected row only, and a refusal leaves the list as
          // it is.
          if (RequeteSuppression(FFixedCols, ligne)) {
            // True just while Suppression() runs. It must also fall when an exception passes, or
            // later deletions would count as coming from the keyboard.
            FSuppressionClavier = true;
            try {
              Suppression();
            } catch (...) {
              FSuppressionClavier = false;
              throw;
            }
            FSuppressionClavier = false;
          }
        }
        // The key is consumed even when nothing was deleted.
        event->accept();
        return;
      default: traitee = false;
    }
  }
  if (!traitee) {
    // Type-ahead.
    const bool retour = k == Qt::Key_Return || k == Qt::Key_Enter;
    // Enter is swallowed here while EditionPossible() holds, so it reaches neither the search nor
    // the base class.
    if (retour && EditionPossible()) {
      event->accept();
      return;
    }
    const QString texte = event->text();
    const bool retourArriere = k == Qt::Key_Backspace;
    // A single letter, digit, punctuation mark, symbol or space feeds the search, and Backspace
    // shortens it. Control characters and empty texts do not.
    const bool accepte =
        retourArriere || (texte.size() == 1 && (texte[0].isLetterOrNumber() || texte[0].isPunct() ||
                                                texte[0].isSymbol() || texte[0] == QLatin1Char(' ')));
    if (!SurParseur || !accepte) {
      QAbstractScrollArea::keyPressEvent(event);
      return;
    }
    const bool selection = FSelection.Count() != 0;
    TListCoord travail = FCourante;
    if (selection) travail.Y = int(FSelection[0]) + FFixedRows - 1;
    const int64_t t = Maintenant();
    // A pause of more than 1000 ms starts a new word; at exactly 1000 ms the text still grows.
    if (t - FTempsRecherche > 1000) FTexteRecherche.clear();
    if (retourArriere) {
      // The last character, whole even when it takes several bytes.
      while (!FTexteRecherche.empty() && (uint8_t(FTexteRecherche.back()) & 0xC0) == 0x80) FTexteRecherche.pop_back();
      if (!FTexteRecherche.empty()) FTexteRecherche.pop_back();
    } else {
      FTexteRecherche += texte.toStdString();
    }
    FTempsRecherche = t;
    // The handler gets the whole text typed so far and answers with a data row number counted from
    // 1; a negative answer means no match.
    const int n = SurParseur(this, FTexteRecherche);
    bool trouve = false;
    if (n >= 0) {
      // An answer of 0, or one past the end, is brought to the nearest data row.
      const int ligne = std::clamp(n + FFixedRows - 1, FFixedRows, std::max(FFixedRows, FRowCount - 1));
      // Landing on the row already selected is no move, so it is not selected and signalled again
      // with each letter.
      trouve = ligne != travail.Y || !selection;
      travail.Y = ligne;
    }
    // The search text must survive its own move, hence the last argument, unlike navigation keys,
    // which clear it when they change the row.
    AppliquerDeplacement(travail, coin, trouve, true, false);
    event->accept();
    return;
  }
  // Shift keeps the anchor where it is.
  AppliquerDeplacement(courante, coin, deplace, !Maj(m), true);
  event->accept();
}

// --- Mouse ---------------------------------------------------------------------------

bool TVespraCustomAbstractList::CalculerEtatRedimensionnement(int x, int y) {
  // Tells whether the point is on the right border of a scrolling column, within the fixed rows.
  // On success it fills the three sizing fields, so a caller that only wants the answer has to put
  // them back.
  if ((FOptions & goColSizing) == 0) return false;
  const TInfosDessinListe i = CalculerInfosDessin();
  if (y < 0 || y >= i.LimiteFixeY || x < i.LimiteFixeX || x >= i.DebutFixesDroite) return false;
  const int lw = i.LargeurLigneV;
  // A thin line gets a wider grab zone around it, while a line above 6 pixels is its own zone.
  // With a line of 1, g is 3 and a border at 100 is caught from 97 to 104.
  const int g = (7 - lw) / 2;
  int gauche = i.LimiteFixeX;
  for (int c = FColonneGauche; c < FColCount - FRightFixedCols; ++c) {
    const int bout = gauche + ColWidths(c);
    const int debutZone = lw > 6 ? bout : bout - g;
    const int finZone = lw > 6 ? bout + lw : bout - g + 7;
    if (x >= debutZone && x <= finZone) {
      // A refusal ends the search at once; the next column is not tried.
      if (SurAutoriserRedimensionnementColonne && !SurAutoriserRedimensionnementColonne(this, c)) return false;
      FIndexRedim = c;
      FPositionRedim = bout;
      // The distance from pointer to border, kept for the whole drag so the border does not jump.
      // Grabbed at 98 for a border at 100 it is 2, and a pointer at 118 puts the border at 120.
      FDecalageRedim = bout - x;
      return true;
    }
    gauche = bout + lw;
    // The next borders lie further right, so the search stops once the zone of this column cannot
    // reach back to x.
    if (gauche - g > x || gauche >= i.DebutFixesDroite) break;
  }
  return false;
}

void TVespraCustomAbstractList::InvaliderMarqueur(int position, int largeur) {
  // A negative position stands for no marker, as FMarqueurDeplacement does before a target is
  // chosen.
  if (position < 0) return;
  viewport()->update(QRect(position - largeur, 0, 2 * largeur + 1, viewport()->height()));
}

void TVespraCustomAbstractList::DessinerMarqueurs(const TInfosDessinListe& i) {
  TCanvas* canevas = GetCanvasDeDessin();
  if (canevas == nullptr) return;
  // The pen is set back to solid and width 1 so that what is drawn next on this canvas is not
  // dotted.
  const auto trait = [&](int x, int largeur) {
    canevas->Pen.Color = clBlack;
    canevas->Pen.Style = TPenStyle::psDot;
    canevas->Pen.Width = largeur;
    canevas->MoveTo(x, 0);
    canevas->LineTo(x, i.LimiteGrilleY);
    canevas->Pen.Style = TPenStyle::psSolid;
    canevas->Pen.Width = 1;
  };
  if (EtatSouris == EtatSourisRedimColonne) trait(FPositionRedim, 1);
  if (EtatSouris == EtatSourisDeplacementColonne && FMarqueurDeplacement >= 0) trait(FMarqueurDeplacement, 5);
}

void TVespraCustomAbstractList::LancerBoucle(const std::function<void()>& boucle) {
  // What the loop raises goes to the application's hook here, rather than
  // unwinding through the toolkit's frames.
  try {
    boucle();
  } catch (...) {
    TransmettreException(std::current_exception());
  }
}

// Empty here: a press on the creation row or a double click on an editable row calls these and
// then stops.
void TVespraCustomAbstractList::DemarrerCreation(TListCoord) {}
void TVespraCustomAbstractList::DemarrerModification(TListCoord) {}

void TVespraCustomAbstractList::mousePressEvent(QMouseEvent* event) {
  using namespace navigation_liste;
  // During an edit a press only brings the focus back; neither selection nor drag starts.
  if (EnEdition) {
    setFocus();
    return;
  }
  if (event->button() != Qt::LeftButton || FBulleTitre) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  const Qt::KeyboardModifiers m = event->modifiers();
  const QPoint p = event->position().toPoint();
  // A click ends the word being typed, so the next letter starts a new search.
  FTexteRecherche.clear();
  if (focusPolicy() != Qt::NoFocus) setFocus();
  // Tested before the cell, because the grab zone overlaps the header cells on both sides and
  // would otherwise start a column move.
  if (CalculerEtatRedimensionnement(p.x(), p.y())) {
    EtatSouris = EtatSourisRedimColonne;
    FPositionRedim = p.x() + FDecalageRedim;
    InvaliderMarqueur(FPositionRedim, 1);
    return;
  }
  const TInfosDessinListe i = CalculerInfosDessin();
  const TListCoord cellule = CoordDepuisPoint(p.x(), p.y(), i);
  // Below the last row, or on no cell, the press has no effect on the selection.
  if (p.y() >= i.LimiteGrilleY || cellule.Y < 0) return;
  const bool ligneDonnees = cellule.Y >= FFixedRows;
  if (ligneDonnees && cellule.X >= FFixedCols && event->type() == QEvent::MouseButtonDblClick &&
      (FVespraOptions & AvecModification) != 0 && Editable && !Maj(m) && !Ctrl(m) && !Alt(m)) {
    const uint32_t n = uint32_t(cellule.Y - FFixedRows + 1);
    // A row already selected keeps the selection as it is, several rows included.
    if (FSelection.Count() == 0 || !FSelection.Contains(n)) SelectionnerLigne(cellule);
    LancerBoucle([&] { DemarrerModification(cellule); });
    return;
  }
  if (!ligneDonnees || (cellule.X < FFixedCols && (FVespraOptions & AvecSelectionFixedCol) == 0)) {
    // With AvecCreation the last fixed row is the creation row, and a press on it takes precedence
    // over moving a column.
    if (cellule.Y == FFixedRows - 1 && (FVespraOptions & AvecCreation) != 0 && Editable) {
      LancerBoucle([&] { DemarrerCreation(cellule); });
    } else if (!ligneDonnees && cellule.X >= FFixedCols && (FOptions & goColMoving) != 0 &&
               (!SurAutoriserDeplacementColonne || SurAutoriserDeplacementColonne(this, cellule.X, cellule.X))) {
      EtatSouris = EtatSourisDeplacementColonne;
      // Source and target start equal, which the release reads as no move. The veto above was
      // asked with the same column twice, to learn whether it may move at all.
      FIndexDeplacement = FPositionDeplacement = cellule.X;
      FMarqueurDeplacement = -1;
    }
    return;
  }
  EtatListe = 0;
  // A press on a data row turns goEditing off and goRangeSelect on, and they stay so afterwards;
  // AllerACellule depends on the latter for the anchor.
  FOptions = TListOptions((FOptions & ~goEditing) | goRangeSelect);
  const bool multi = (FVespraOptions & AvecMultiSelec) != 0;
  const uint32_t n = uint32_t(cellule.Y - FFixedRows + 1);
  const bool dejaSelectionnee = FSelection.Count() != 0 && FSelection.Contains(n);
  const QPoint global = event->globalPosition().toPoint();
  const TPoint pointEcran{global.x(), global.y()};
  FMinuterie.reset();
  // Ctrl+Alt comes first, since the Ctrl test further down would take it for a toggle. This branch
  // leaves the selection untouched.
  if (Ctrl(m) && Alt(m)) {
    if ((FVespraOptions & AvecDeplacement) != 0) {
      EtatListe = EtatListeGlisserDeplacement;
      ArmerGlisser(pointEcran, cellule, DelaiGlisserRapide);
    }
  } else if (Maj(m) && multi) {
    EtendreSelectionJusqua(cellule);
  } else if ((Ctrl(m) || (FVespraOptions & AvecToggle) != 0) && (multi || dejaSelectionnee)) {
    // Without AvecMultiSelec this is reached only for a row already selected, to deselect it;
    // another row takes the plain path, which keeps the selection single.
    BasculerSelection(cellule);
  } else {
    SelectionnerLigne(cellule);
    // When both drags are allowed, the one for deletion wins.
    if (Editable && (FVespraOptions & AvecSuppression) != 0)
      EtatListe = EtatListeGlisserSuppression;
    else if ((FVespraOptions & AvecDeplacement) != 0)
      EtatListe = EtatListeGlisserDeplacement;
    if (EtatListe != 0) ArmerGlisser(pointEcran, cellule, DelaiGlisser);
  }
  // Called once the selection is settled, so the handler sees the new one.
  OnClick(this);
}

void TVespraCustomAbstractList::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends the second press of a double click as this event alone, so the press logic is run
  // here; it recognises the case by the event type.
  mousePressEvent(event);
  if (event->button() == Qt::LeftButton) OnDblClick(this);
}

void TVespraCustomAbstractList::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const QPoint global = event->globalPosition().toPoint();
  // A row drag in progress takes the move, and column handling is skipped.
  if (SuivreGlisser(TPoint{global.x(), global.y()}, TPoint{p.x(), p.y()})) {
    QAbstractScrollArea::mouseMoveEvent(event);
    return;
  }
  if (EtatSouris == EtatSourisRedimColonne) {
    // Both the old and the new place are invalidated, or the earlier line would stay on screen.
    InvaliderMarqueur(FPositionRedim, 1);
    FPositionRedim = p.x() + FDecalageRedim;
    InvaliderMarqueur(FPositionRedim, 1);
  } else if (EtatSouris == EtatSourisDeplacementColonne) {
    const TInfosDessinListe i = CalculerInfosDessin();
    // A pointer outside the view counts as one on its edge, so the column there can still be the
    // target.
    const int x = std::clamp(p.x(), 0, std::max(0, i.LargeurClient - 1));
    const int y = std::clamp(p.y(), 0, std::max(0, i.HauteurClient - 1));
    const TListCoord cellule = CoordDepuisPoint(x, y, i);
    // A refused or fixed column leaves the last accepted target in place, and its marker with it.
    if (cellule.X >= FFixedCols && cellule.X != FPositionDeplacement &&
        (!SurAutoriserDeplacementColonne || SurAutoriserDeplacementColonne(this, FIndexDeplacement, cellule.X))) {
      FPositionDeplacement = cellule.X;
      // The marker at the target's right edge when moving to a later place.
      const TRect r = RectangleCellule(cellule.X, 0);
      InvaliderMarqueur(FMarqueurDeplacement, 3);
      FMarqueurDeplacement = cellule.X > FIndexDeplacement ? r.Right : r.Left;
      InvaliderMarqueur(FMarqueurDeplacement, 3);
    }
  } else {
    // The split cursor over a column border that can be sized.
    const int index = FIndexRedim;
    const int position = FPositionRedim;
    const int decalage = FDecalageRedim;
    if (CalculerEtatRedimensionnement(p.x(), p.y()))
      viewport()->setCursor(Qt::SplitHCursor);
    else
      viewport()->unsetCursor();
    // The test above writes these fields even when hovering; they are put back so that a move does
    // not change what a press has set.
    FIndexRedim = index;
    FPositionRedim = position;
    FDecalageRedim = decalage;
  }
  QAbstractScrollArea::mouseMoveEvent(event);
}

void TVespraCustomAbstractList::mouseReleaseEvent(QMouseEvent* event) {
  using namespace navigation_liste;
  const QPoint p = event->position().toPoint();
  const QPoint global = event->globalPosition().toPoint();
  // The end of a row drag comes first and also clears the column state, so no sizing or moving is
  // applied on the same release.
  if (TerminerGlisser(BoutonSouris(event->button()), uint32_t(event->modifiers().toInt()), TPoint{p.x(), p.y()},
                      TPoint{global.x(), global.y()})) {
    EtatSouris = 0;
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  // Cleared before anything is applied, so that code called below already finds the mouse idle and
  // the marker is no longer drawn.
  const uint8_t etat = std::exchange(EtatSouris, uint8_t(0));
  if (etat == EtatSourisRedimColonne) {
    InvaliderMarqueur(FPositionRedim, 1);
    const TInfosDessinListe i = CalculerInfosDessin();
    int debut = i.LimiteFixeX;
    for (int c = FColonneGauche; c < FIndexRedim; ++c) debut += ColWidths(c) + i.LargeurLigneV;
    // The new width runs from the column's left edge to the marker. With LimiteFixeX 21 and a
    // first column of 50 plus a line of 1, the second starts at 72, and a release at 112 makes it
    // 40 wide.
    const int taille = FPositionRedim - debut;
    // A border dragged to the column's left edge or past it leaves the width unchanged.
    if (taille > 1) SetColWidths(FIndexRedim, taille);
  } else if (etat == EtatSourisDeplacementColonne) {
    InvaliderMarqueur(FMarqueurDeplacement, 3);
    FMarqueurDeplacement = -1;
    const int de = FIndexDeplacement;
    const int vers = FPositionDeplacement;
    if (vers != de && vers >= 0) {
      DeplacerEtenduesColonne(de, vers);
      // Maps an old column index to its new one, so the current cell and the anchor stay with
      // their column. Moving 1 to 3 sends 1 to 3, 2 to 1 and 3 to 2; moving 3 to 1 sends 3 to 1, 1
      // to 2 and 2 to 3.
      const auto suivre = [de, vers](int x) {
        if (x == de) return vers;
        if (de < vers && x > de && x <= vers) return x - 1;
        if (vers < de && x >= vers && x < de) return x + 1;
        return x;
      };
      FCourante.X = suivre(FCourante.X);
      FAncre.X = suivre(FAncre.X);
      // Called after the widths, the current cell and the anchor have moved, so it finds them in
      // the new order.
      ColonneDeplacee(de, vers);
      LargeursColonnesChangees();
    }
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void TVespraCustomAbstractList::wheelEvent(QWheelEvent* event) {
  // Accepted in every case, so a parent does not start scrolling when the list reaches its end.
  event->accept();
  if (EnEdition) return;
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  // One event moves one row whatever the size of the delta, and only while the corner is within
  // its limits.
  const TListCoord maximal = CalculerCoinMaximal(TListCoord{FColCount - 1, FRowCount - 1}, CalculerInfosDessin());
  if (delta < 0 && FLigneHaut < maximal.Y)
    DeplacerCoin(FColonneGauche, FLigneHaut + 1);
  else if (delta > 0 && FLigneHaut > FFixedRows)
    DeplacerCoin(FColonneGauche, FLigneHaut - 1);
}

// --- Focus, pointer and menu ---------------------------------------------------

void TVespraCustomAbstractList::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TVespraCustomAbstractList::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // The ghost closes with the focus, unless the focus went to the ghost itself or a drag is under
  // way.
  if (FFantome && FFantome->isVisible() && !FFantome->hasFocus() && !FGlisser) {
    viewport()->releaseMouse();
    FermerFantome();
  }
  viewport()->update();
}

void TVespraCustomAbstractList::enterEvent(QEnterEvent* event) {
  QAbstractScrollArea::enterEvent(event);
  OnMouseEnter(this);
}

void TVespraCustomAbstractList::leaveEvent(QEvent* event) {
  QAbstractScrollArea::leaveEvent(event);
  // A drag's ghost stays until the release.
  if (FFantome && !FGlisser) FermerFantome();
  OnMouseLeave(this);
}

void TVespraCustomAbstractList::contextMenuEvent(QContextMenuEvent* event) {
  // Without a menu the event is ignored, which lets Qt offer it to the parent.
  if (PopupMenu == nullptr) {
    event->ignore();
    return;
  }
  // A keyboard request has no useful pointer position: the menu opens at the viewport's top left
  // and the row test is skipped.
  const bool clavier = event->reason() == QContextMenuEvent::Keyboard;
  // A mouse request comes through the viewport, in its coordinates.
  const QPoint point = clavier ? QPoint(0, 0) : event->pos();
  if (!clavier && !viewport()->rect().contains(point)) {
    event->ignore();
    return;
  }
  event->accept();
  if (!clavier) {
    // Only over a selected row.
    const TListCoord cellule = MouseCoord(point.x(), point.y());
    // The event is already accepted, so a click away from the selected rows shows nothing and does
    // not go on to the parent.
    if (cellule.Y < FFixedRows || FSelection.Count() == 0 ||
        !FSelection.Contains(uint32_t(cellule.Y - FFixedRows + 1)))
      return;
  }
  // Set before Popup, so the list is already known as the menu's origin while it is open.
  PopupMenu->PopupComponent = this;
  const QPoint ecran = viewport()->mapToGlobal(point);
  PopupMenu->Popup(ecran.x(), ecran.y());
}

}  // namespace kc::ui
