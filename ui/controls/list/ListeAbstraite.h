#pragma once
// The grid list's model: TVespraCustomAbstractList over a scroll area (its
// viewport the client area, its scroll bars the list's own, ranges and
// positions set by the list), rows and cells of its own rather than an item
// model: the window supplies the content through its column objects and the
// data-cursor events.
//  - Geometry: column and row counts, fixed rows and columns at the left and
//    at the right, default and per-column widths and per-row heights
//    (stored lazily: nothing until one is set), checked with the messages of
//    EInvalidListOperation, the old value kept on a refusal.
//  - Position: current cell, anchor, top-left cell; the options; the set of
//    selected data rows (numbers from 1: row - FixedRows + 1); the request
//    events (answering whether an action is allowed) and the notifications.
// TVespraDrawAbstractList owns the selection-set operations. Main thread
// only. The painting, the keyboard and mouse, and in-place editing build on
// this model.

#include <QAbstractScrollArea>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/xi/Listes.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Evenements.h"
#include "ui/controls/StyleDefilement.h"
#include "ui/controls/list/GestionSaisies.h"

namespace kc::ui {

class TFantome;
class TNvPopupMenu;

struct TListCoord {
  int X = 0;  // column
  int Y = 0;  // row
  bool operator==(const TListCoord&) const = default;
};

// TListOptions: a set of these bits (16 bits).
enum TListOption : uint16_t {
  goFixedVertLine = 1 << 0,
  goFixedHorzLine = 1 << 1,
  goVertLine = 1 << 2,
  goHorzLine = 1 << 3,
  goRangeSelect = 1 << 4,
  goRowSizing = 1 << 5,
  goColSizing = 1 << 6,
  goRowMoving = 1 << 7,
  goColMoving = 1 << 8,
  goEditing = 1 << 9,
  goTabs = 1 << 10,
  goThumbTracking = 1 << 11,
};
using TListOptions = uint16_t;
inline constexpr TListOptions OptionsListeParDefaut =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goThumbTracking;  // 2079

// TVespraOptions: a set of these bits (one byte).
enum TVespraOption : uint8_t {
  AvecMultiSelec = 1 << 0,
  AvecCreation = 1 << 1,
  AvecSuppression = 1 << 2,
  AvecModification = 1 << 3,
  SansSelection = 1 << 4,
  AvecToggle = 1 << 5,
  AvecDeplacement = 1 << 6,
  AvecSelectionFixedCol = 1 << 7,
};
using TVespraOptions = uint8_t;

// TListVespraDrawState: the state passed to the drawing of a cell.
enum TListVespraDrawStateBit : uint8_t { gdSelected = 1 << 0, gdFixed = 1 << 1 };
using TListVespraDrawState = uint8_t;

enum class TBorderStyle : uint8_t { bsNone, bsSingle };

// The states of EtatListe (bits tested by other windows).
inline constexpr uint8_t EtatListeCreation = 2;
inline constexpr uint8_t EtatListeGlisserSuppression = 4;
inline constexpr uint8_t EtatListeModification = 8;
inline constexpr uint8_t EtatListeGlisserDeplacement = 64;

// The drag-start timer: armed by a press on a data cell, it holds the press
// point (screen) and the pressed cell; the drag starts when it fires.
class TListTimer : public QTimer {
  Q_OBJECT

 public:
  TListTimer(TPoint pointEcran, TListCoord cellule, int delai, std::function<void()> surDeclenchement);
  TPoint PointEcran;
  TListCoord Cellule;
  // Until the drag starts or is refused.
  bool Arme = true;
  // What the timeout does (tests fire it without waiting).
  void Declencher();

 private:
  std::function<void()> FSurDeclenchement;
};

class EInvalidListOperation : public Exception {
 public:
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};

using TSelectEvent = TNotifyEvent;
using TColEvent = TNotifyEvent;
using TCountEvent = TNotifyEvent;
using TSizeEvent = TPointeurMethode<void(QObject* Sender, int Numero)>;
using TRequeteEvent = TPointeurMethode<bool(QObject* Sender, TListCoord Cellule)>;
using TCreationEvent = TPointeurMethode<bool(QObject* Sender)>;
using TDeplacementEvent = TPointeurMethode<void(QObject* Sender, int Bouton, uint32_t Shift, int X, int Y)>;
using TMovedEvent = TPointeurMethode<void(QObject* Sender, int FromIndex, int ToIndex)>;
using TVespraDrawCellEvent =
    TPointeurMethode<void(QObject* Sender, int Col, int Row, TRect& Rect, TListVespraDrawState State)>;
using TSelectCellEvent = TPointeurMethode<void(QObject* Sender, int Col, int Row, bool& CanSelect)>;
using TTopLeftEvent = TPointeurMethode<void(QObject* Sender, TListCoord OldTopLeft, TListCoord NewTopLeft)>;
using THintEvent = TPointeurMethode<std::string(QObject* Sender, int ACol, int ARow)>;
using TChaineEvent = TPointeurMethode<std::string(QObject* Sender, int ACol, int ARow)>;
using TColorEvent = TPointeurMethode<void(QObject* Sender, TColor& CouleurFond, TColor& CouleurForme)>;
using TParseurEvent = TPointeurMethode<int(QObject* Sender, const std::string& Chaine)>;
using TAutoriserColonneEvent = TPointeurMethode<bool(QObject* Sender, int Index)>;
using TAutoriserDeplacementEvent = TPointeurMethode<bool(QObject* Sender, int FromIndex, int ToIndex)>;
using TDecalageEvent = TPointeurMethode<void(QObject* Sender, int Decalage)>;
using TVespraContinuerEditionProc = TPointeurMethode<void(QObject* Sender, TListCoord Cellule,
                                                          TypeToucheDeValidation ToucheFinale, TListCoord& OffsetSuivant)>;
using TVespraTerminerEditionProc = TNotifyEvent;
using TVespraTerminerCreationProc = TPointeurMethode<bool(QObject* Sender)>;

// A block of extents (column widths or row heights): absent until one is
// set; its size is its count.
using TEtendues = std::optional<std::vector<int>>;

// The largest count of an extent block.
inline constexpr int EtendueMax = 134217725;

// Inserts (montant > 0) or removes (montant < 0) entries at index; every
// entry from index on takes the default. Raises EInvalidListOperation
// (index outside 0..count, a negative or too large count); the block is
// left as it was then. A count of 0 leaves the block absent.
void ModifierEtendue(TEtendues& bloc, int index, int montant, int defaut);
// Grows or shrinks the block to that count (new entries take the default).
void MettreAJourEtendue(TEtendues& bloc, int nombre, int defaut);
// Moves one entry, shifting those between.
void DeplacerEtendue(TEtendues& bloc, int de, int vers);
// Equal when both are absent or hold the same values.
bool ComparerEtendues(const TEtendues& a, const TEtendues& b);

// The layout of a paint, in client pixels: line widths (0 when the options
// draw no line of that direction), the end of the fixed rows and columns,
// the start of the right-fixed area, the client size, the end of the grid
// and its last visible column and row.
struct TInfosDessinListe {
  int LargeurLigneV = 0;
  int LargeurLigneH = 0;
  int LimiteFixeX = 0;
  int LimiteFixeY = 0;
  int DebutFixesDroite = 0;
  int LargeurClient = 0;
  int HauteurClient = 0;
  int LimiteGrilleX = 0;
  int LimiteGrilleY = 0;
  int DerniereColonneVisible = 0;
  int DerniereLigneVisible = 0;
  int FinDerniereColonne = 0;  // right end of the last full column
  bool operator==(const TInfosDessinListe&) const = default;
};

class TVespraCustomAbstractList : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TVespraCustomAbstractList(QWidget* parent = nullptr);
  ~TVespraCustomAbstractList() override;

  // --- Events -----------------------------------------------------------
  TSelectEvent OnColWidthsChanged;
  TSelectEvent OnRowHeightsChanged;
  TSizeEvent SurTailleColonneChangee;
  TSelectEvent SurAfficherInfos;
  TRequeteEvent SurRequeteCreation;
  TRequeteEvent SurRequeteModification;
  TRequeteEvent SurRequeteSuppression;
  TRequeteEvent SurRequeteDeplacement;
  TRequeteEvent SurRequeteSelection;
  TCreationEvent SurCreation;
  TColEvent SurModification;
  TSelectEvent SurSuppression;
  TDeplacementEvent SurDeplacement;
  TSelectEvent SurSauverPointeurs;
  TSelectEvent SurRestaurerPointeurs;
  TRequeteEvent SurAccederAuPremier;
  TRequeteEvent SurAvancer;
  TChaineEvent SurAccederInfoFantome;
  TColorEvent SurAccederCouleursFantome;
  TParseurEvent SurParseur;
  TNotifyEvent OnBeforeScroll;
  THintEvent OnVespraHint;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMovedEvent OnColumnMoved;
  TMovedEvent OnRowMoved;
  TVespraDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TNotifyEvent OnTopLeftChanged;
  TCountEvent OnRowCountChanged;
  TSelectEvent SurSelection;
  TTopLeftEvent OnPreTopLeftChanged;
  // Optional permissions and the pixel offset of a one-column list.
  TAutoriserColonneEvent SurAutoriserRedimensionnementColonne;
  TAutoriserDeplacementEvent SurAutoriserDeplacementColonne;
  TDecalageEvent SurDecalageHorizontal;
  // After an in-place edit ended with a key: the offset of the next cell.
  TVespraContinuerEditionProc SurContinuerEdition;
  // An in-place creation or modification loop ended.
  TVespraTerminerEditionProc SurTerminerEdition;
  // After each element created in place: true creates another (absent: true).
  TVespraTerminerCreationProc SurTerminerCreation;

  // --- Plain settings -----------------------------------------------------
  bool ShowVespraHint = false;
  bool ShowVespraLigne = false;
  // Whether the list shows its hints (off while a ghost is out).
  bool ShowHint = true;
  bool Editable = true;
  // Every cell filled with its background and the font colour set before
  // it is drawn; SansFillRectImpose keeps the colours but does not fill.
  bool DefaulTVespraDrawing = true;
  bool SansFillRectImpose = false;
  bool RechercherColonneEditable = false;
  bool PeindreCelluleEditee = true;
  std::string LibelleCreationCourt;
  std::string LibelleCreationLong;
  TColor Color = 0;  // clWindow, set by the constructor
  TFont Font;

  // Cells of fixed columns get a highlighted top (and left) edge.
  bool Ctl3D = true;

  // --- Painting (DessinListe.cpp) -------------------------------------------
  // The whole paint on GetCanvasDeDessin: lines, cells, empty area, labels.
  void Paint();
  TInfosDessinListe CalculerInfosDessin() const;
  TInfosDessinListe CalculerInfosDessinXY(int largeur, int hauteur) const;
  // Only the line widths, fixed boundaries and right-fixed start.
  void CalculerInfosFixes(TInfosDessinListe& infos, int largeurControle) const;
  void DessinerLignes(const TInfosDessinListe& infos, bool drapeauV, bool drapeauH, int colonne, int ligne,
                      int gauche, int haut, int droite, int bas, TColor couleurLigne, TColor couleurFond);
  void DessinerCellules(const TInfosDessinListe& infos, int colonne, int ligne, int debutX, int debutY, int finX,
                        int finY, TColor fond, TListVespraDrawState etatInclus);
  void DessinerLibellesCreation(const TInfosDessinListe& infos);
  // The cell under a client point with that layout, (-1, -1) when none.
  TListCoord CoordDepuisPoint(int x, int y, const TInfosDessinListe& infos) const;
  // The smallest top-left cell that still shows the cell at the right and bottom.
  TListCoord CalculerCoinMaximal(TListCoord cellule, const TInfosDessinListe& infos) const;
  // Page sizes: columns and rows shown from the top-left cell (at least 1).
  TListCoord NombreVisibles() const;
  // The horizontal pixel offset of a one-column list.
  int DecalageHorizontal() const { return FDecalageHorizontal; }
  // Sets the top-left cell with no event, scrolling or repaint (the text
  // export walks the whole grid from the first data cell, then puts it back).
  void ForcerCoin(TListCoord coin) {
    FColonneGauche = coin.X;
    FLigneHaut = coin.Y;
  }

  // --- Navigation, selection, scrolling (NavigationListe.cpp) ---------------
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  // Opened by a right click on a selected row (or the menu key).
  TNvPopupMenu* PopupMenu = nullptr;
  // The time in milliseconds type-ahead measures its one-second pause on.
  using THorlogeRecherche = int64_t (*)();
  THorlogeRecherche HorlogeRecherche = nullptr;  // null: the wall clock
  // The scroll bars' scale for cell scrolling.
  static constexpr int EchelleAscenseur = 32767;
  // Scrolls so that the cell shows (nothing when it already does).
  void RendreCelluleVisible(TListCoord cellule);
  // A new top-left cell: scroll positions, scrolled or repainted content.
  void DeplacerCoin(int colonne, int ligne);
  // Moves the current cell (and the anchor when asked or without
  // goRangeSelect), then OnClick. Raises outside the grid.
  void AllerACellule(int colonne, int ligne, bool ancreAussi);
  // Removes the row from the set, or adds it when RequeteSelection accepts;
  // then signalled.
  void BasculerSelection(TListCoord cellule);
  // Every accepted row from the selection's first or last one to this row.
  void EtendreSelectionJusqua(TListCoord cellule);
  void MettreAJourPlagesAscenseurs();
  void MettreAJourPositionsAscenseurs();
  // A scroll step from outside the list (the panels of a skinned list):
  // code 0 line back, 1 line on, 2 page back, 3 page on, 4 and 5 the thumb
  // at valeur (the bars' scale; pixels for a one-column list's horizontal
  // offset), applied whatever goThumbTracking.
  void DefilerParCode(bool vertical, int code, int valeur);
  // The column border under a point on a title row (goColSizing): the
  // sizing state with its index, border and offset; false when none.
  bool CalculerEtatRedimensionnement(int x, int y);
  // The mouse states of EtatSouris.
  static constexpr uint8_t EtatSourisRedimColonne = 2;
  static constexpr uint8_t EtatSourisDeplacementColonne = 5;
  int IndexRedimensionnement() const { return FIndexRedim; }
  int PositionRedimensionnement() const { return FPositionRedim; }
  int PositionDeplacement() const { return FPositionDeplacement; }

  // --- Geometry -----------------------------------------------------------
  int ColCount() const { return FColCount; }
  void SetColCount(int n);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int n);
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int n);
  int RightFixedCols() const { return FRightFixedCols; }
  void SetRightFixedCols(int n);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int n);
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int n);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int n);
  int DefaultMinColWidth() const { return FDefaultMinColWidth; }
  void SetDefaultMinColWidth(int n);
  int ListLineWidth() const { return FListLineWidth; }
  void SetListLineWidth(int n);
  int ColWidths(int index) const;
  void SetColWidths(int index, int largeur);
  int RowHeights(int index) const;
  void SetRowHeights(int index, int hauteur);
  bool TabStops(int index) const;
  void SetTabStops(int index, bool valeur);
  // Whether widths or heights are stored (else every one is the default).
  bool LargeursStockees() const { return FColWidths.has_value(); }
  bool HauteursStockees() const { return FRowHeights.has_value(); }

  TListOptions Options() const { return FOptions; }
  void SetOptions(TListOptions options);
  TVespraOptions VespraOptions() const { return FVespraOptions; }
  // SansSelection drops AvecMultiSelec; AvecCreation newly set with no fixed
  // row makes one.
  void SetVespraOptions(TVespraOptions options);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  // bsSingle: a 2-pixel frame round the client area.
  void SetBorderStyle(TBorderStyle style);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle style);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor couleur);
  TColor CreateColor() const { return FCreateColor; }
  void SetCreateColor(TColor couleur);

  // Skinned colours: stored only while AspectSkinne, defaults read otherwise.
  bool AspectSkinne = false;
  TColor CouleurSelection() const;
  void SetCouleurSelection(TColor c);
  TColor CouleurFond() const;
  void SetCouleurFond(TColor c);
  TColor CouleurLignes() const;
  void SetCouleurLignes(TColor c);
  TColor CouleurLignesFixes() const;
  void SetCouleurLignesFixes(TColor c);
  TColor CouleurTexteFixe() const;
  void SetCouleurTexteFixe(TColor c);
  TColor CouleurTexteCreation() const;
  void SetCouleurTexteCreation(TColor c);

  // --- Position -----------------------------------------------------------
  TListCoord Courante() const { return FCourante; }
  TListCoord Ancre() const { return FAncre; }
  int ColonneGauche() const { return FColonneGauche; }
  int LigneHaut() const { return FLigneHaut; }
  bool CouranteDefinie() const { return FCouranteDefinie; }
  void DefinirColonneGauche(int colonne);
  void DefinirLigneHaut(int ligne);
  // Columns and rows from the top-left cell up to the last fully visible one.
  int VisibleColCount() const;
  int VisibleRowCount() const;
  // Client rectangles (of the viewport) of the visible part of a range of
  // cells, of one cell (empty when not visible), the same in screen
  // coordinates; the cell under a client point, (-1, -1) when none. The
  // right-fixed columns sit one after the other against the client area's
  // right edge.
  TRect BoxRect(int gauche, int haut, int droite, int bas) const;
  TRect RectangleCellule(int colonne, int ligne) const;
  TRect RectangleCelluleEcran(int colonne, int ligne) const;
  TListCoord MouseCoord(int x, int y) const;
  void CelluleSousPoint(int x, int y, int& ligne, int& colonne) const;
  uint8_t EtatListe = 0;
  uint8_t EtatSouris = 0;
  bool EnEdition = false;
  TListCoord CelluleEditee{-1, -1};
  const std::string& TexteRecherche() const { return FTexteRecherche; }

  // The first form, frame or TNvCustomFrame among the ancestors (null).
  QWidget* FicheProprietaire() const;

  // The canvas the cell drawers draw on: the recording canvas while one is
  // set (the text export), else the one of the painting under way.
  TCanvas* GetCanvasDeDessin() const;
  // Sets (null: clears) the recording canvas; gives the previous one.
  TCanvas* DefinirCanvasEnregistrement(TCanvas* canvas);

  // --- Selection ------------------------------------------------------------
  // The index-th smallest selected data row (from 1); 0 outside 1..count.
  uint32_t LigneSelectionnee(int index) const;
  // Keeps the union of the old and the new set, stores the new one and
  // invalidates every row of the union.
  void DefinirSelection(const TypeEnsembleCardinal& selection);
  // When the cell's row is a data row that RequeteSelection accepts, that
  // row alone becomes the selection, signalled.
  void SelectionnerLigne(TListCoord cellule);
  // SurSelection, then SurAfficherInfos.
  void SignalerSelection();
  // Scrolls so that the first selected row shows when none shows.
  void RendreSelectionVisible();
  // n data rows; then the row to show (> 0) at the top; mode 2 makes the
  // selection visible.
  void DefinirNombreLignes(int n, int ligneAMontrer, int mode);

  // --- Requests and notifications -----------------------------------------
  virtual bool EditionPossible() const;
  virtual void NombreLignesChange();
  virtual bool Creation();
  virtual void Modification();
  virtual void Suppression();
  virtual void Deplacement(int bouton, uint32_t shift, int x, int y);
  virtual bool RequeteSuppression(int colonne, int ligne);
  virtual bool RequeteDeplacement(int colonne, int ligne);
  virtual bool RequeteSelection(int colonne, int ligne);
  virtual bool RequeteCreation(int colonne, int ligne);
  virtual bool RequeteModification(int colonne, int ligne);
  virtual void AvantChangementCoin(TListCoord ancien, TListCoord nouveau);
  // Inserts (montant > 0) or removes rows or columns at index.
  virtual void ModifierNombreLignesColonnes(int index, int montant, bool enLignes);
  virtual void ColonneDeplacee(int de, int vers);
  virtual void LigneDeplacee(int de, int vers);
  virtual void DessinerCellule(int colonne, int ligne, TListVespraDrawState etat, TRect& rect);
  virtual bool CelluleSelectionnable(int colonne, int ligne);
  virtual void TailleChangee(int ancienNombreColonnes, int ancienNombreLignes);
  virtual void CoinChange();
  virtual void LargeursColonnesChangees();
  virtual void HauteursLignesChangees();

  // --- In-place loops and drag (GlisserListe.cpp) ---------------------------
  // SurContinuerEdition when set, else DecalageSuivantParDefaut.
  virtual void ContinuerEdition(TListCoord cellule, TypeToucheDeValidation touche, TListCoord& decalage);
  // The next cell's offset for the key: during a creation loop one column on
  // for Enter and Tab, else none; otherwise by the key's direction.
  void DecalageSuivantParDefaut(TListCoord cellule, TypeToucheDeValidation touche, TListCoord& decalage) const;
  virtual void TerminerEdition();
  virtual bool TerminerCreation();
  // Suspends (false) or restores (true) the hints; a repeated call in the
  // same direction does nothing.
  void SuspendreBulles(bool restaurer);
  bool BullesSuspendues() const { return FBullesSuspendues; }
  // Frees the ghost, clears the drag and title-hint flags, restores the hints.
  void FermerFantome();
  // The drag ghost's colours for the pointer at that screen point: white
  // text; green for a move; navy inside the client area, red outside it for
  // a delete.
  void CouleursFantome(TPoint pointEcran, TColor& fond, TColor& texte) const;
  // The drag start: the ghost when the pressed cell may be deleted or moved;
  // the timer is freed in every case.
  void DebuterGlisser();
  // The armed drag-start timer (null when none waits).
  TListTimer* MinuterieGlisser() const { return FMinuterie && FMinuterie->Arme ? FMinuterie.get() : nullptr; }
  TFantome* Fantome() const { return FFantome.get(); }
  bool GlisserEnCours() const { return FGlisser; }
  bool BulleTitreAffichee() const { return FBulleTitre; }
  // The cell painted white under an in-place edit ((-1, -1): none); the old
  // and new cells are repainted.
  TListCoord CelluleBlanche() const { return FCelluleBlanche; }
  void DefinirCelluleBlanche(TListCoord cellule);
  // Delays of the drag-start timer: plain press, Ctrl+Alt.
  static constexpr int DelaiGlisser = 400;
  static constexpr int DelaiGlisserRapide = 10;

  // --- Invalidation -------------------------------------------------------
  // Repaint the visible part of a range of cells (and its grid lines).
  void InvaliderZone(int gauche, int haut, int droite, int bas);
  virtual void InvaliderLigne(int ligne);
  void InvaliderCellule(int colonne, int ligne);
  // Closes a visible ghost, then repaints the whole list.
  void InvaliderListe();

 protected:
  TypeEnsembleCardinal FSelection;
  void paintEvent(QPaintEvent* event) override;
  // Whether a cell's rectangle meets the region being painted.
  bool RectangleAPeindre(const TRect& rect) const;
  // A new top-left cell stored: events, scroll positions, scrolling.
  virtual void CoinDeplace(TListCoord ancien);
  // Scrolls the bands of the client area by (dx, dy) pixels.
  void DefilerDonnees(int dx, int dy);
  // The sizing line and the move marker, drawn at the end of a paint.
  void DessinerMarqueurs(const TInfosDessinListe& infos);
  // The strip a marker at that position covers (repainted when it moves).
  void InvaliderMarqueur(int position, int largeur);
  // What a click on the creation row or a double click on a data row
  // starts; nothing here.
  virtual void DemarrerCreation(TListCoord cellule);
  virtual void DemarrerModification(TListCoord cellule);
  // Runs a loop from a mouse handler: what it raises goes to the
  // application's exception hook.
  static void LancerBoucle(const std::function<void()>& boucle);
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  std::unique_ptr<TFantome> FFantome;
  std::unique_ptr<TListTimer> FMinuterie;
  bool FGlisser = false;
  bool FBulleTitre = false;
  bool FBullesSuspendues = false;
  bool FShowHintSauve = true;
  TListCoord FCelluleBlanche{-1, -1};
  // The cell a row-following ghost shows.
  TListCoord FCelluleFantome{-1, -1};
  // Arms the drag-start timer at that press.
  void ArmerGlisser(TPoint pointEcran, TListCoord cellule, int delai);
  // The ghost follows the pointer during a drag; false when no drag runs.
  bool SuivreGlisser(TPoint pointEcran, TPoint pointClient);
  // The release of a drag: ghost closed, move or delete, state back to 0;
  // false when no drag ran (the timer is freed in every case).
  bool TerminerGlisser(int bouton, uint32_t shift, TPoint pointClient, TPoint pointEcran);
  // Colours and places the drag ghost for the pointer at that screen point.
  void ColorerFantomeGlisser(TPoint pointEcran);

  // Stores the new counts, clamps the fixed counts, resizes the stored
  // extents; restores the old counts when that raises.
  void ChangerTaille(int nouveauNombreColonnes, int nouveauNombreLignes);
  void ReinitialiserPosition();
  void MettreAJourBarres();
  // RightFixedCols set to 0 without its checks.
  void AnnulerColonnesFixesDroites() { FRightFixedCols = 0; }
  // Moves a column's stored width and tab stop.
  void DeplacerEtenduesColonne(int de, int vers);

 private:
  void AppliquerTaille(int colonnes, int lignes);
  // The visible client span [debut, fin) of a column or a row; false when
  // none of it shows.
  bool EtendueColonne(int colonne, int& debut, int& fin) const;
  bool EtendueLigne(int ligne, int& debut, int& fin) const;
  void DeplacerCourante(TListCoord cellule);
  int FColCount = 5;
  int FRowCount = 5;
  int FFixedCols = 1;
  int FRightFixedCols = 0;
  int FFixedRows = 1;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 19;
  int FDefaultMinColWidth = 5;
  int FListLineWidth = 1;
  TEtendues FColWidths;
  TEtendues FRowHeights;
  std::vector<bool> FTabStops;
  TListOptions FOptions = OptionsListeParDefaut;
  TVespraOptions FVespraOptions = AvecMultiSelec;
  TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
  TScrollStyle FScrollBars = TScrollStyle::ssBoth;
  TColor FFixedColor;
  TColor FCreateColor = 0xFFFF80;  // RGB 128, 255, 255
  TColor FCouleurSelection;
  TColor FCouleurFond;
  TColor FCouleurLignes;
  TColor FCouleurLignesFixes = 0;
  TColor FCouleurTexteFixe = 0;
  TColor FCouleurTexteCreation = 0;
  TListCoord FCourante;
  TListCoord FAncre;
  int FColonneGauche = 1;
  int FLigneHaut = 1;
  bool FCouranteDefinie = false;
  std::string FTexteRecherche;
  int64_t FTempsRecherche = 0;
  TCanvas* FCanvasEnregistrement = nullptr;
  TCanvas* FCanvasPeinture = nullptr;
  bool FSynchroBarres = false;
  int FDecalageHorizontal = 0;
  int FIndexRedim = -1;
  int FPositionRedim = 0;
  int FDecalageRedim = 0;
  int FIndexDeplacement = -1;
  int FPositionDeplacement = -1;
  int FMarqueurDeplacement = -1;  // the abscissa of the move marker, -1 none
  bool FSuppressionClavier = false;
  // The keys' tail: top-left and current cell after a move.
  void AppliquerDeplacement(TListCoord courante, TListCoord coin, bool deplace, bool ancre, bool viderRecherche);
  // positionImposee: a thumb position applied without goThumbTracking.
  void ActionAscenseur(bool vertical, int action, bool positionImposee = false);
  int64_t Maintenant() const;
  // The region of the paint under way (null: every cell counts as visible).
  const QRegion* FRegionPeinture = nullptr;
};

// Publishes the generic cell events and owns the selection-set operations.
class TVespraDrawAbstractList : public TVespraCustomAbstractList {
  Q_OBJECT

 public:
  explicit TVespraDrawAbstractList(QWidget* parent = nullptr);

  int NombreLignesSelectionnees() const;
  // True when the row was not there; no repaint, no event.
  bool AjouterLigneSelection(uint32_t n);
  // True when the row was there; no repaint, no event.
  bool RetirerLigneSelection(uint32_t n);
  bool EstLigneSelectionnee(uint32_t n) const;
  // Empties the set, adds each data row number (from 1, stored as given),
  // repaints the list; no event.
  void SelectionnerLignes(const std::vector<uint32_t>& valeurs);
  // Empties the set and returns the old one; no repaint, no event.
  TypeEnsembleCardinal ViderSelectionSansSignal();
  // An empty set through DefinirSelection, then signalled.
  void ViderSelection();
};

}  // namespace kc::ui
