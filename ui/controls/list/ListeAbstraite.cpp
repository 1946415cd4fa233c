/*
 * Holds the geometry, scroll position, current cell, selection and colours of a grid list whose
 * fixed rows lie at the top and fixed columns at the left and right, and turns changes into
 * repaints and events. Column widths and row heights sit in blocks created on demand; without a
 * block the defaults apply. Count setters trim the fixed parts, then go through ChangerTaille,
 * which restores the counts on an exception. Cell rectangles come from EtendueColonne and
 * EtendueLigne, joined by BoxRect, and drive partial repaints. Selected rows are numbered from 1,
 * starting at the first row that is not fixed.
 */
#include "ui/controls/list/ListeAbstraite.h"

#include <QDateTime>
#include <QFrame>
#include <QScrollBar>

#include <algorithm>
#include <utility>

#include "app/langue/ChainesRessources.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/Fantome.h"
#include "ui/controls/Frame.h"
#include "ui/controls/list/GestionSaisies.h"

namespace kc::ui {

namespace liste_abstraite {

constexpr TColor kSilver = 0xC0C0C0;

[[noreturn]] void Refuser(const std::string& message) { throw EInvalidListOperation(message); }

}  // namespace liste_abstraite

// --- Extent blocks ----------------------------------------------------------

void ModifierEtendue(TEtendues& bloc, int index, int montant, int defaut) {
  // A positive montant grows the block and a negative one shrinks it; the checks come before any
  // change, so a refusal leaves the block intact. With {10, 20, 30}, index 1, montant 1 and defaut
  // 64 the result is {10, 64, 64, 64}; with montant -1 it is {10, 64}.
  if (montant == 0) return;
  const int ancien = bloc ? int(bloc->size()) : 0;
  if (index < 0 || index > ancien) liste_abstraite::Refuser(rs::ListeVespra_RS_IndexHorsLimites());
  // Computed in 64 bits so that a large montant reaches the limit test below instead of
  // overflowing an int.
  const int64_t nouveau = int64_t(ancien) + montant;
  if (nouveau < 0) liste_abstraite::Refuser(rs::ListeVespra_RS_TropSupprimees());
  if (nouveau > EtendueMax) liste_abstraite::Refuser(rs::ListeVespra_RS_GrilleTropGrande());
  // An empty block is dropped, not kept with size zero, so testing the optional is enough to know
  // whether there are entries.
  if (nouveau == 0) {
    bloc.reset();
    return;
  }
  if (!bloc) bloc.emplace();
  bloc->resize(size_t(nouveau));
  // Every entry from index on is reset, not only the inserted ones (none
  // when the removal ends the block before index).
  if (index < nouveau) std::fill(bloc->begin() + index, bloc->end(), defaut);
}

// Passing the old size as index keeps the existing entries: growth fills only the new tail, and a
// shrink leaves nothing to fill. An absent block is created at full size, except for nombre 0,
// where it stays absent.
void MettreAJourEtendue(TEtendues& bloc, int nombre, int defaut) {
  const int ancien = bloc ? int(bloc->size()) : 0;
  ModifierEtendue(bloc, ancien, nombre - ancien, defaut);
}

void DeplacerEtendue(TEtendues& bloc, int de, int vers) {
  // Without a block every entry equals the default, so there is nothing to move.
  if (!bloc || de == vers) return;
  const int n = int(bloc->size());
  if (de < 0 || vers < 0 || de >= n || vers >= n) liste_abstraite::Refuser(rs::ListeVespra_RS_IndexHorsLimites());
  auto& v = *bloc;
  // The moved entry ends exactly at index vers and those between shift by one: {a, b, c, d} from 0
  // to 2 gives {b, c, a, d}, and from 3 to 1 gives {a, d, b, c}.
  if (de < vers)
    std::rotate(v.begin() + de, v.begin() + de + 1, v.begin() + vers + 1);
  else
    std::rotate(v.begin() + vers, v.begin() + de, v.begin() + de + 1);
}

// An absent block differs from one filled with default values, even though both display the same
// sizes.
bool ComparerEtendues(const TEtendues& a, const TEtendues& b) { return a == b; }

// --- TVespraCustomAbstractList ------------------------------------------------

TVespraCustomAbstractList::TVespraCustomAbstractList(QWidget* parent)
    : QAbstractScrollArea(parent),
      Color(clWindow),
      FFixedColor(clBtnFace),
      FCouleurSelection(clHighlight),
      FCouleurFond(clWindow),
      FCouleurLignes(liste_abstraite::kSilver) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setFocusPolicy(Qt::StrongFocus);  // TabStop
  // With tracking on, Qt reports pointer moves even when no button is held.
  viewport()->setMouseTracking(true);
  // The bars' own actions move the top-left cell; their value only follows.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int a) { ActionAscenseur(true, a); });
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int a) { ActionAscenseur(false, a); });
  connect(verticalScrollBar(), &QScrollBar::sliderReleased, this,
          [this] { ActionAscenseur(true, QAbstractSlider::SliderNoAction); });
  connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this,
          [this] { ActionAscenseur(false, QAbstractSlider::SliderNoAction); });
  resize(FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
  ReinitialiserPosition();
  MettreAJourBarres();
}

// Defined here and not in the header because destroying the owned ghost needs the full TFantome
// type, which Fantome.h supplies.
TVespraCustomAbstractList::~TVespraCustomAbstractList() = default;

// Geometry.

void TVespraCustomAbstractList::AppliquerTaille(int colonnes, int lignes) {
  // Stores the counts without judging them; the setters do the trimming beforehand. Existing sizes
  // are kept for the columns and rows that remain.
  FColCount = colonnes;
  FRowCount = lignes;
  if (FFixedCols + FRightFixedCols > colonnes) {
    FFixedCols = colonnes;
    FRightFixedCols = 0;
  }
  if (FFixedRows > lignes) FFixedRows = lignes;
  if (FColWidths) MettreAJourEtendue(FColWidths, colonnes, FDefaultColWidth);
  // New columns are tab stops by default. The lower bound of 0 keeps a negative count from turning
  // into a huge unsigned size.
  FTabStops.resize(size_t(std::max(colonnes, 0)), true);
  if (FRowHeights) MettreAJourEtendue(FRowHeights, lignes, FDefaultRowHeight);
  viewport()->update();
  MettreAJourBarres();
}

void TVespraCustomAbstractList::ChangerTaille(int nouveauNombreColonnes, int nouveauNombreLignes) {
  const int anciennesColonnes = FColCount;
  const int anciennesLignes = FRowCount;
  // A block over its limit, or an exception from TailleChangee, puts the former counts back before
  // the exception goes on to the caller.
  try {
    AppliquerTaille(nouveauNombreColonnes, nouveauNombreLignes);
    TailleChangee(anciennesColonnes, anciennesLignes);
  } catch (...) {
    AppliquerTaille(anciennesColonnes, anciennesLignes);
    throw;
  }
  viewport()->update();
}

void TVespraCustomAbstractList::SetColCount(int n) {
  // Zero columns is a legal count, whereas a negative one becomes 1. Otherwise at least one
  // scrolling column is kept, and the right fixed columns give way as a whole: with 2 fixed on
  // each side, a count of 4 keeps the 2 on the left and drops both on the right.
  if (n == 0) {
    FFixedCols = 0;
    FRightFixedCols = 0;
  } else {
    if (n < 0) n = 1;
    if (FFixedCols >= n) FFixedCols = n - 1;
    if (FRightFixedCols + FFixedCols >= n) FRightFixedCols = 0;
  }
  ChangerTaille(n, FRowCount);
}

void TVespraCustomAbstractList::SetRowCount(int n) {
  if (n != FRowCount) {
    // Unlike columns, rows never go below 1 here, and the fixed rows may take up the whole grid.
    if (n <= 0) n = 1;
    if (FFixedRows > n) FFixedRows = n;
    ChangerTaille(FColCount, n);
  }
  // Also after an unchanged count.
  NombreLignesChange();
}

void TVespraCustomAbstractList::SetFixedCols(int n) {
  if (n == FFixedCols) return;
  if (n < 0) liste_abstraite::Refuser(rs::ListeVespra_RS_IndiceHorsLimites());
  // Equality is refused so that one scrolling column remains: with 5 columns and 1 fixed at the
  // right, 3 is the highest value accepted.
  if (n + FRightFixedCols >= FColCount) liste_abstraite::Refuser(rs::ListeVespra_RS_ColonnesFixesTropNombreuses());
  FFixedCols = n;
  // The first scrolling cell has changed, so the scroll position and the current cell return to
  // it.
  ReinitialiserPosition();
  viewport()->update();
}

void TVespraCustomAbstractList::SetRightFixedCols(int n) {
  if (n == FRightFixedCols) return;
  if (n < 0) liste_abstraite::Refuser(rs::ListeVespra_RS_IndiceHorsLimites());
  // Equality accepted here.
  if (n + FFixedCols > FColCount) liste_abstraite::Refuser(rs::ListeVespra_RS_ColonnesFixesTropNombreuses());
  FRightFixedCols = n;
  ReinitialiserPosition();
  viewport()->update();
}

void TVespraCustomAbstractList::SetFixedRows(int n) {
  if (n == FFixedRows) return;
  if (n < 0) liste_abstraite::Refuser(rs::ListeVespra_RS_IndiceHorsLimites());
  if (n > FRowCount) liste_abstraite::Refuser(rs::ListeVespra_RS_LignesFixesTropNombreuses());
  FFixedRows = n;
  ReinitialiserPosition();
  viewport()->update();
}

void TVespraCustomAbstractList::SetDefaultColWidth(int n) {
  // Setting the default also discards widths set for single columns, so the whole grid takes the
  // new value.
  FDefaultColWidth = std::max(n, FDefaultMinColWidth);
  FColWidths.reset();
  LargeursColonnesChangees();
  viewport()->update();
}

void TVespraCustomAbstractList::SetDefaultRowHeight(int n) {
  FDefaultRowHeight = n;
  FRowHeights.reset();
  HauteursLignesChangees();
  viewport()->update();
}

void TVespraCustomAbstractList::SetDefaultMinColWidth(int n) {
  if (n == FDefaultMinColWidth) return;
  FDefaultMinColWidth = n;
  // The default is raised before the block is built from it, so a new block already respects the
  // minimum.
  if (FDefaultColWidth < n) FDefaultColWidth = n;
  if (!FColWidths) MettreAJourEtendue(FColWidths, FColCount, FDefaultColWidth);
  // The block can still be absent here: with no columns, MettreAJourEtendue has nothing to create.
  if (FColWidths)
    for (int& largeur : *FColWidths) largeur = std::max(largeur, n);
  LargeursColonnesChangees();
  viewport()->update();
}

void TVespraCustomAbstractList::SetListLineWidth(int n) {
  if (n == FListLineWidth) return;
  FListLineWidth = n;
  viewport()->update();
}

// Reading is lenient where SetColWidths refuses: an index outside the grid gives the default
// width, so layout loops need no check of their own.
int TVespraCustomAbstractList::ColWidths(int index) const {
  if (FColWidths && index >= 0 && index < FColCount && index < int(FColWidths->size()))
    return (*FColWidths)[size_t(index)];
  return FDefaultColWidth;
}

void TVespraCustomAbstractList::SetColWidths(int index, int largeur) {
  if (index < 0 || index >= FColCount) liste_abstraite::Refuser(rs::ListeVespra_RS_IndiceHorsLimites());
  // The first individual width creates entries for all columns. The index check above ensures
  // there is at least one column, so the block exists when it is written below.
  if (!FColWidths) MettreAJourEtendue(FColWidths, FColCount, FDefaultColWidth);
  viewport()->update();
  (*FColWidths)[size_t(index)] = std::max(largeur, FDefaultMinColWidth);
  // Also when the width did not change.
  LargeursColonnesChangees();
}

int TVespraCustomAbstractList::RowHeights(int index) const {
  if (FRowHeights && index >= 0 && index < FRowCount && index < int(FRowHeights->size()))
    return (*FRowHeights)[size_t(index)];
  return FDefaultRowHeight;
}

// Works like SetColWidths, except that the height is stored as given, with no minimum.
void TVespraCustomAbstractList::SetRowHeights(int index, int hauteur) {
  if (index < 0 || index >= FRowCount) liste_abstraite::Refuser(rs::ListeVespra_RS_IndiceHorsLimites());
  if (!FRowHeights) MettreAJourEtendue(FRowHeights, FRowCount, FDefaultRowHeight);
  viewport()->update();
  (*FRowHeights)[size_t(index)] = hauteur;
  HauteursLignesChangees();
}

bool TVespraCustomAbstractList::TabStops(int index) const {
  // An index outside the list counts as a tab stop, the same value new columns receive.
  return index < 0 || index >= int(FTabStops.size()) || FTabStops[size_t(index)];
}

void TVespraCustomAbstractList::SetTabStops(int index, bool valeur) {
  if (index < 0 || index >= FColCount) liste_abstraite::Refuser(rs::ListeVespra_RS_IndiceHorsLimites());
  FTabStops.resize(size_t(FColCount), true);
  FTabStops[size_t(index)] = valeur;
}

void TVespraCustomAbstractList::SetOptions(TListOptions options) {
  if (options == FOptions) return;
  FOptions = options;
  viewport()->update();
}

void TVespraCustomAbstractList::SetVespraOptions(TVespraOptions options) {
  // SansSelection wins when both are given, so multiple selection is never stored together with
  // it.
  if ((options & SansSelection) != 0) options &= TVespraOptions(~AvecMultiSelec);
  // Has to be computed before the new options are stored, since it compares them with the old
  // ones.
  const bool creationNouvelle = (options & AvecCreation) != 0 && (FVespraOptions & AvecCreation) == 0;
  FVespraOptions = options;
  // Creation happens in the last fixed row, the one RequeteCreation accepts. With no fixed row
  // that would be row -1, so one is added.
  if (creationNouvelle && FFixedRows == 0) SetFixedRows(1);
  viewport()->update();
}

void TVespraCustomAbstractList::SetBorderStyle(TBorderStyle style) {
  if (style == FBorderStyle) return;
  FBorderStyle = style;
  if (style == TBorderStyle::bsSingle) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
  } else {
    setFrameStyle(QFrame::NoFrame);
  }
}

void TVespraCustomAbstractList::SetScrollBars(TScrollStyle style) {
  if (style == FScrollBars) return;
  FScrollBars = style;
  MettreAJourBarres();
}

void TVespraCustomAbstractList::SetFixedColor(TColor couleur) {
  if (couleur == FFixedColor) return;
  FFixedColor = couleur;
  viewport()->update();
}

void TVespraCustomAbstractList::SetCreateColor(TColor couleur) {
  if (couleur == FCreateColor) return;
  FCreateColor = couleur;
  viewport()->update();
}

void TVespraCustomAbstractList::DeplacerEtenduesColonne(int de, int vers) {
  // Runs first because it may refuse the indexes, in which case the tab stops have not been
  // touched.
  DeplacerEtendue(FColWidths, de, vers);
  if (de >= 0 && vers >= 0 && de < int(FTabStops.size()) && vers < int(FTabStops.size())) {
    const bool arret = FTabStops[size_t(de)];
    // The insertion index counts after the removal, so the flag ends at vers in both directions
    // and stays with its column.
    FTabStops.erase(FTabStops.begin() + de);
    FTabStops.insert(FTabStops.begin() + vers, arret);
  }
}

// Skinned colours.

TColor TVespraCustomAbstractList::CouleurSelection() const { return AspectSkinne ? FCouleurSelection : clHighlight; }
// Ignored without a skin, as in the setters below; the getters then return a system colour, a
// constant or the list's own colours.
void TVespraCustomAbstractList::SetCouleurSelection(TColor c) {
  if (AspectSkinne) FCouleurSelection = c;
}
TColor TVespraCustomAbstractList::CouleurFond() const { return AspectSkinne ? FCouleurFond : Color; }
void TVespraCustomAbstractList::SetCouleurFond(TColor c) {
  if (AspectSkinne) FCouleurFond = c;
}
TColor TVespraCustomAbstractList::CouleurLignes() const {
  return AspectSkinne ? FCouleurLignes : liste_abstraite::kSilver;
}
void TVespraCustomAbstractList::SetCouleurLignes(TColor c) {
  if (AspectSkinne) FCouleurLignes = c;
}
TColor TVespraCustomAbstractList::CouleurLignesFixes() const { return AspectSkinne ? FCouleurLignesFixes : 0; }
void TVespraCustomAbstractList::SetCouleurLignesFixes(TColor c) {
  if (AspectSkinne) FCouleurLignesFixes = c;
}
TColor TVespraCustomAbstractList::CouleurTexteFixe() const { return AspectSkinne ? FCouleurTexteFixe : Font.Color; }
void TVespraCustomAbstractList::SetCouleurTexteFixe(TColor c) {
  if (AspectSkinne) FCouleurTexteFixe = c;
}
TColor TVespraCustomAbstractList::CouleurTexteCreation() const {
  return AspectSkinne ? FCouleurTexteCreation : Font.Color;
}
void TVespraCustomAbstractList::SetCouleurTexteCreation(TColor c) {
  if (AspectSkinne) FCouleurTexteCreation = c;
}

// Position.

void TVespraCustomAbstractList::ReinitialiserPosition() {
  // Goes to the first cell that is neither in a fixed row nor in a left fixed column. When the
  // fixed rows fill the grid, that row equals FRowCount and lies just past the end, so loops from
  // FLigneHaut do not run.
  FColonneGauche = FFixedCols;
  FLigneHaut = FFixedRows;
  FCourante = FAncre = TListCoord{FFixedCols, FFixedRows};
  // The cell above is just a starting place; the flag turns true when DeplacerCourante sets one.
  FCouranteDefinie = false;
  FTexteRecherche.clear();
  FTempsRecherche = Maintenant();
  MettreAJourBarres();
}

void TVespraCustomAbstractList::DeplacerCourante(TListCoord cellule) {
  if (cellule.X < 0 || cellule.Y < 0 || cellule.X >= FColCount || cellule.Y >= FRowCount)
    liste_abstraite::Refuser(rs::ListeVespra_RS_IndiceHorsLimites());
  // The anchor follows the current cell, which reduces any range between them to one cell. The
  // list is neither scrolled nor is a selection event sent.
  FCourante = FAncre = cellule;
  FCouranteDefinie = true;
  viewport()->update();
}

void TVespraCustomAbstractList::DefinirColonneGauche(int colonne) { DeplacerCoin(colonne, FLigneHaut); }

void TVespraCustomAbstractList::DefinirLigneHaut(int ligne) { DeplacerCoin(FColonneGauche, ligne); }

// Counts the scrolling rows that fit entirely. With a height of 100, one fixed row, rows of 20 and
// a line width of 1, the running bottom goes 21, 42, 63, 84, 105, so the result is 3.
int TVespraCustomAbstractList::VisibleRowCount() const {
  const int hauteur = viewport()->height();
  int y = 0;
  for (int r = 0; r < FFixedRows; ++r) y += RowHeights(r) + FListLineWidth;
  int n = 0;
  for (int r = FLigneHaut; r < FRowCount; ++r) {
    y += RowHeights(r) + FListLineWidth;
    if (y > hauteur) break;
    ++n;
  }
  return n;
}

int TVespraCustomAbstractList::VisibleColCount() const {
  int largeur = viewport()->width();
  // The right fixed columns take their room first; what is left is shared by the left fixed
  // columns and the scrolling ones.
  for (int c = FColCount - FRightFixedCols; c < FColCount; ++c) largeur -= ColWidths(c) + FListLineWidth;
  int x = 0;
  for (int c = 0; c < FFixedCols; ++c) x += ColWidths(c) + FListLineWidth;
  int n = 0;
  for (int c = FColonneGauche; c < FColCount - FRightFixedCols; ++c) {
    x += ColWidths(c) + FListLineWidth;
    if (x > largeur) break;
    ++n;
  }
  return n;
}

// Gives the visible horizontal span, fin excluded, and false when there is none; debut and fin are
// meaningful only on true. Take a width of 300, six columns of 100 without lines, one fixed on
// each side and FColonneGauche 2: column 2 spans 100 to 200, column 5 spans 200 to 300, and
// columns 1 and 3 are hidden.
bool TVespraCustomAbstractList::EtendueColonne(int colonne, int& debut, int& fin) const {
  if (colonne < 0 || colonne >= FColCount) return false;
  // The line width of the paint: 0 when no vertical line is drawn.
  const int lw = (FOptions & (goFixedVertLine | goVertLine)) != 0 ? FListLineWidth : 0;
  const int largeur = viewport()->width();
  const int premiereDroite = FColCount - FRightFixedCols;
  // Becomes the left edge of the right fixed columns, found by going back from the right edge of
  // the viewport.
  int zoneDroite = largeur;
  for (int c = premiereDroite; c < FColCount; ++c) zoneDroite -= ColWidths(c) + lw;
  int x = 0;
  for (int c = 0; c < FFixedCols; ++c) {
    // For a left fixed column the sum stops at its own edge; for the others x ends up just after
    // the left fixed columns.
    if (c == colonne) break;
    x += ColWidths(c) + lw;
  }
  int limite = largeur;
  if (colonne >= premiereDroite) {
    // In a narrow viewport the right fixed columns start after the left ones instead of covering
    // them.
    x = std::max(x, zoneDroite);
    for (int c = premiereDroite; c < colonne; ++c) x += ColWidths(c) + lw;
  } else if (colonne >= FFixedCols) {
    if (colonne < FColonneGauche) return false;
    for (int c = FColonneGauche; c < colonne; ++c) x += ColWidths(c) + lw;
    // The pixel shift applies to scrolling columns alone, and these are cut where the right fixed
    // columns begin.
    x -= FDecalageHorizontal;
    limite = std::min(largeur, zoneDroite);
  }
  debut = x;
  fin = std::min(x + ColWidths(colonne), limite);
  return fin > debut;
}

// The same calculation for rows, but simpler: there are no fixed rows at the bottom and no pixel
// shift, so only the viewport height cuts the span.
bool TVespraCustomAbstractList::EtendueLigne(int ligne, int& debut, int& fin) const {
  if (ligne < 0 || ligne >= FRowCount) return false;
  const int lw = (FOptions & (goFixedHorzLine | goHorzLine)) != 0 ? FListLineWidth : 0;
  int y = 0;
  for (int r = 0; r < FFixedRows && r < ligne; ++r) y += RowHeights(r) + lw;
  if (ligne >= FFixedRows) {
    if (ligne < FLigneHaut) return false;
    for (int r = FLigneHaut; r < ligne; ++r) y += RowHeights(r) + lw;
  }
  debut = y;
  fin = std::min(y + RowHeights(ligne), viewport()->height());
  return fin > debut;
}

// Joins the visible spans of the range, columns and rows separately. If either direction has
// nothing visible, or the range is reversed, the result is the empty rectangle.
TRect TVespraCustomAbstractList::BoxRect(int gauche, int haut, int droite, int bas) const {
  TRect r{};
  bool colonnes = false;
  bool lignes = false;
  for (int c = gauche; c <= droite; ++c) {
    int d = 0, f = 0;
    // Skips instead of stopping, because hidden columns can lie between the left fixed ones and
    // the first one scrolled into view.
    if (!EtendueColonne(c, d, f)) continue;
    r.Left = colonnes ? std::min(r.Left, d) : d;
    r.Right = colonnes ? std::max(r.Right, f) : f;
    colonnes = true;
  }
  for (int l = haut; l <= bas; ++l) {
    int d = 0, f = 0;
    if (!EtendueLigne(l, d, f)) continue;
    r.Top = lignes ? std::min(r.Top, d) : d;
    r.Bottom = lignes ? std::max(r.Bottom, f) : f;
    lignes = true;
  }
  return colonnes && lignes ? r : TRect{};
}

TRect TVespraCustomAbstractList::RectangleCellule(int colonne, int ligne) const {
  return BoxRect(colonne, ligne, colonne, ligne);
}

TRect TVespraCustomAbstractList::RectangleCelluleEcran(int colonne, int ligne) const {
  TRect r = RectangleCellule(colonne, ligne);
  // A hidden cell stays the zero rectangle and is not moved to the viewport's screen origin.
  if (r.Vide()) return r;
  const QPoint origine = viewport()->mapToGlobal(QPoint(0, 0));
  return Rect(r.Left + origine.x(), r.Top + origine.y(), r.Right + origine.x(), r.Bottom + origine.y());
}

TListCoord TVespraCustomAbstractList::MouseCoord(int x, int y) const {
  return CoordDepuisPoint(x, y, CalculerInfosDessin());
}

// The outputs come row first, the reverse of the column, row order used by most methods here.
void TVespraCustomAbstractList::CelluleSousPoint(int x, int y, int& ligne, int& colonne) const {
  const TListCoord cellule = MouseCoord(x, y);
  ligne = cellule.Y;
  colonne = cellule.X;
}

void TVespraCustomAbstractList::MettreAJourBarres() {
  const bool verticale = FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
  const bool horizontale = FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth;
  setVerticalScrollBarPolicy(verticale ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(horizontale ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // The ranges are refreshed even when the policies stay the same, which is why size and position
  // changes call this method.
  MettreAJourPlagesAscenseurs();
}

// Climbs from the parent, so the list itself is never returned. The nearest frame or window wins,
// and a list without a parent gives null.
QWidget* TVespraCustomAbstractList::FicheProprietaire() const {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
    if (w->isWindow() || dynamic_cast<TNvCustomFrame*>(w) != nullptr) return w;
  return nullptr;
}

TCanvas* TVespraCustomAbstractList::GetCanvasDeDessin() const {
  // While a recording canvas is set it takes precedence over the one used for painting.
  return FCanvasEnregistrement != nullptr ? FCanvasEnregistrement : FCanvasPeinture;
}

TCanvas* TVespraCustomAbstractList::DefinirCanvasEnregistrement(TCanvas* canvas) {
  // Returns the former canvas so that the caller can put it back afterwards.
  return std::exchange(FCanvasEnregistrement, canvas);
}

// Selection.

uint32_t TVespraCustomAbstractList::LigneSelectionnee(int index) const {
  // The index starts at 1 as well. A result of 0 means no such entry, which cannot be confused
  // with the numbers SelectionnerLigne stores, as they start at 1.
  if (index <= 0 || index > FSelection.Count()) return 0;
  return FSelection[index - 1];
}

void TVespraCustomAbstractList::DefinirSelection(const TypeEnsembleCardinal& selection) {
  // The union is taken before the selection is replaced, because rows that lose their highlight
  // need repainting as much as those that gain it. Number 3 with 2 fixed rows is grid row 4. No
  // event is sent from here.
  const TypeEnsembleCardinal reunion = FSelection + selection;
  FSelection = selection;
  for (const uint32_t n : reunion) InvaliderLigne(int(n) + FFixedRows - 1);
}

void TVespraCustomAbstractList::SelectionnerLigne(TListCoord cellule) {
  // The range is tested first because RequeteSelection has a side effect: it can end an open edit.
  // A row outside the scrolling part therefore leaves the edit running.
  if (cellule.Y < FFixedRows || cellule.Y >= FRowCount) return;
  if (!RequeteSelection(cellule.X, cellule.Y)) return;
  DefinirSelection(TypeEnsembleCardinal{uint32_t(cellule.Y - FFixedRows + 1)});
  SignalerSelection();
}

void TVespraCustomAbstractList::SignalerSelection() {
  SurSelection(this);
  SurAfficherInfos(this);
}

void TVespraCustomAbstractList::RendreSelectionVisible() {
  if (FSelection.Count() == 0) return;
  const int visibles = VisibleRowCount();
  for (const uint32_t n : FSelection) {
    const int ligne = int(n) + FFixedRows - 1;
    // One selected row already in full view is enough to leave the scroll position alone.
    if (ligne >= FLigneHaut && ligne < FLigneHaut + visibles) return;
  }
  const int premiere = int(FSelection[0]) + FFixedRows - 1;
  // The highest top row that still fills the page: with 20 rows and 5 visible it is 15, showing 15
  // to 19. Counting at least one visible row keeps the top inside the grid, and the lower bound
  // keeps the limits given to clamp in order.
  const int hautMax = std::max(FFixedRows, FRowCount - std::max(1, visibles));
  DefinirLigneHaut(std::clamp(premiere, FFixedRows, hautMax));
}

void TVespraCustomAbstractList::DefinirNombreLignes(int n, int ligneAMontrer, int mode) {
  // Here n leaves out the fixed rows, and ligneAMontrer counts from 1 after them; zero or less
  // leaves the scroll position alone. Mode 2 acts last, so bringing the selection into view
  // prevails over ligneAMontrer.
  ChangerTaille(FColCount, n + FFixedRows);
  NombreLignesChange();
  if (ligneAMontrer > 0) DefinirLigneHaut(ligneAMontrer + FFixedRows - 1);
  if (mode == 2) RendreSelectionVisible();
}

// Requests and notifications.

bool TVespraCustomAbstractList::EditionPossible() const {
  return (FVespraOptions & (AvecCreation | AvecModification)) != 0;
}

void TVespraCustomAbstractList::NombreLignesChange() { OnRowCountChanged(this); }

// Without a handler nothing is created and the answer is false, whereas TerminerCreation answers
// true in that case.
bool TVespraCustomAbstractList::Creation() { return SurCreation ? SurCreation(this) : false; }

void TVespraCustomAbstractList::Modification() { SurModification(this); }

void TVespraCustomAbstractList::Suppression() { SurSuppression(this); }

void TVespraCustomAbstractList::Deplacement(int bouton, uint32_t shift, int x, int y) {
  SurDeplacement(this, bouton, shift, x, y);
}

bool TVespraCustomAbstractList::RequeteCreation(int colonne, int ligne) {
  // Only the last fixed row accepts a creation. Past this test the option alone is enough, unless
  // a handler decides otherwise.
  if ((FVespraOptions & AvecCreation) == 0 || ligne != FFixedRows - 1) return false;
  return SurRequeteCreation ? SurRequeteCreation(this, TListCoord{colonne, ligne}) : true;
}

bool TVespraCustomAbstractList::RequeteModification(int colonne, int ligne) {
  if ((FVespraOptions & AvecModification) == 0) return false;
  return SurRequeteModification ? SurRequeteModification(this, TListCoord{colonne, ligne}) : true;
}

bool TVespraCustomAbstractList::RequeteSuppression(int colonne, int ligne) {
  // Fixed rows and left fixed columns cannot start a deletion; right fixed columns can.
  // RequeteDeplacement applies the same limits.
  if ((FVespraOptions & AvecSuppression) == 0 || ligne < FFixedRows || colonne < FFixedCols) return false;
  return SurRequeteSuppression ? SurRequeteSuppression(this, TListCoord{colonne, ligne}) : true;
}

bool TVespraCustomAbstractList::RequeteDeplacement(int colonne, int ligne) {
  if ((FVespraOptions & AvecDeplacement) == 0 || ligne < FFixedRows || colonne < FFixedCols) return false;
  return SurRequeteDeplacement ? SurRequeteDeplacement(this, TListCoord{colonne, ligne}) : true;
}

bool TVespraCustomAbstractList::RequeteSelection(int colonne, int ligne) {
  // During an edit the request closes it as validated and is itself refused. SortirSiEnSaisie only
  // records the state and the edit's loop ends later, so the selection must not change yet.
  if (EnEdition) {
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
    return false;
  }
  if ((FVespraOptions & SansSelection) != 0 || ligne < FFixedRows) return false;
  if (colonne < FFixedCols && (FVespraOptions & AvecSelectionFixedCol) == 0) return false;
  return SurRequeteSelection ? SurRequeteSelection(this, TListCoord{colonne, ligne}) : true;
}

void TVespraCustomAbstractList::AvantChangementCoin(TListCoord ancien, TListCoord nouveau) {
  OnPreTopLeftChanged(this, ancien, nouveau);
}

void TVespraCustomAbstractList::ModifierNombreLignesColonnes(int index, int montant, bool enLignes) {
  if (montant == 0) return;
  const int ancienNombre = enLignes ? FRowCount : FColCount;
  const int nouveauNombre = ancienNombre + montant;
  // At least index entries must remain: with 10 rows and index 7, removing 3 is accepted and
  // removing 4 is refused.
  if (nouveauNombre < index) liste_abstraite::Refuser(rs::ListeVespra_RS_TropSupprimees());
  TEtendues& bloc = enLignes ? FRowHeights : FColWidths;
  // Done before the counts change, because it can throw and the grid must then still have its old
  // size. Sizes from index onwards return to the default.
  if (bloc) ModifierEtendue(bloc, index, montant, enLignes ? FDefaultRowHeight : FDefaultColWidth);
  const int anciennesColonnes = FColCount;
  const int anciennesLignes = FRowCount;
  TListCoord decalee = FCourante;
  if (enLignes) {
    FRowCount = nouveauNombre;
    // A current cell strictly after index moves with its row: row 8 becomes 10 when 2 rows are
    // inserted at 3. The cell at index itself stays.
    if (decalee.Y > index) decalee.Y += montant;
  } else {
    FColCount = nouveauNombre;
    FTabStops.resize(size_t(std::max(nouveauNombre, 0)), true);
    if (decalee.X > index) decalee.X += montant;
  }
  viewport()->update();
  MettreAJourBarres();
  TailleChangee(anciennesColonnes, anciennesLignes);
  // Left to the end because DeplacerCourante checks the cell against the new counts. It also
  // brings the anchor along and marks the current cell as set.
  if (decalee != FCourante) DeplacerCourante(decalee);
}

void TVespraCustomAbstractList::ColonneDeplacee(int de, int vers) { OnColumnMoved(this, de, vers); }

void TVespraCustomAbstractList::LigneDeplacee(int de, int vers) { OnRowMoved(this, de, vers); }

void TVespraCustomAbstractList::DessinerCellule(int colonne, int ligne, TListVespraDrawState etat, TRect& rect) {
  OnDrawCell(this, colonne, ligne, rect, etat);
}

bool TVespraCustomAbstractList::CelluleSelectionnable(int colonne, int ligne) {
  bool possible = true;
  // The answer starts as true, so a cell is selectable unless the handler says otherwise.
  OnSelectCell(this, colonne, ligne, possible);
  return possible;
}

// Called inside the try of ChangerTaille, where an exception undoes the resize;
// ModifierNombreLignesColonnes calls it without such a rollback.
void TVespraCustomAbstractList::TailleChangee(int, int) {}

void TVespraCustomAbstractList::CoinChange() { OnTopLeftChanged(this); }

void TVespraCustomAbstractList::LargeursColonnesChangees() {
  // The bars are brought up to date before the event, so a handler sees the scroll ranges that
  // match the new widths.
  MettreAJourBarres();
  OnColWidthsChanged(this);
}

void TVespraCustomAbstractList::HauteursLignesChangees() {
  MettreAJourBarres();
  OnRowHeightsChanged(this);
}

// Invalidation.

void TVespraCustomAbstractList::InvaliderZone(int gauche, int haut, int droite, int bas) {
  // The visible part of the range with the grid line after it.
  const TRect r = BoxRect(gauche, haut, droite, bas);
  if (!r.Vide()) viewport()->update(r.Left, r.Top, r.Width() + FListLineWidth, r.Height() + FListLineWidth);
}

void TVespraCustomAbstractList::InvaliderLigne(int ligne) { InvaliderZone(0, ligne, FColCount - 1, ligne); }

void TVespraCustomAbstractList::InvaliderCellule(int colonne, int ligne) {
  InvaliderZone(colonne, ligne, colonne, ligne);
}

void TVespraCustomAbstractList::InvaliderListe() {
  // Closing the ghost also clears FGlisser, so refreshing the list during a drag abandons that
  // drag.
  if (FFantome && FFantome->isVisible()) FermerFantome();
  viewport()->update();
}

// --- TVespraDrawAbstractList ----------------------------------------------------

TVespraDrawAbstractList::TVespraDrawAbstractList(QWidget* parent) : TVespraCustomAbstractList(parent) {}

int TVespraDrawAbstractList::NombreLignesSelectionnees() const { return FSelection.Count(); }

// Changes the set alone, as RetirerLigneSelection does: the caller has to repaint and to signal
// the selection.
bool TVespraDrawAbstractList::AjouterLigneSelection(uint32_t n) { return FSelection.Add(n); }

bool TVespraDrawAbstractList::RetirerLigneSelection(uint32_t n) { return FSelection.Remove(n); }

bool TVespraDrawAbstractList::EstLigneSelectionnee(uint32_t n) const {
  return FSelection.Count() != 0 && FSelection.Contains(n);
}

void TVespraDrawAbstractList::SelectionnerLignes(const std::vector<uint32_t>& valeurs) {
  // Replaces the selection without consulting RequeteSelection and without an event. The full
  // repaint covers both the old rows and the new ones.
  FSelection.Clear();
  for (const uint32_t n : valeurs) FSelection.Add(n);
  viewport()->update();
}

// Hands the former selection to the caller and leaves the set empty, with no repaint either.
TypeEnsembleCardinal TVespraDrawAbstractList::ViderSelectionSansSignal() { return std::exchange(FSelection, {}); }

void TVespraDrawAbstractList::ViderSelection() {
  // Passing through DefinirSelection repaints the rows that were selected; the events follow once
  // the set is empty, and are sent even if it already was.
  DefinirSelection(TypeEnsembleCardinal{});
  SignalerSelection();
}

}  // namespace kc::ui
