// The grid list's navigation: the cell under a point and the largest
// top-left cell for a table of layouts, the keys from a given selection,
// type-ahead on a clock the test moves, clicks with Shift, Ctrl and toggle,
// column sizing and moving with the mouse, the wheel, the scroll bars and
// the context menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <string>
#include <vector>

#include "core/xi/Listes.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/list/ListeAbstraite.h"

namespace essai_ui_controls_list_navigation_liste {

using namespace kc;
using namespace kc::ui;

// Answers and records the list's events.
struct TTemoin {
  int Selections = 0;
  std::vector<std::string> Textes;
  // What Parseur will answer: a row to go to, or -1 when nothing matches.
  int Reponse = -1;
  std::vector<TListCoord> Suppressions;
  std::vector<std::pair<int, int>> Deplacees;
  std::vector<int> Decalages;
  bool AutoriserDeplacement = true;
  void Selection(QObject*) { ++Selections; }
  // Keeps the whole text typed so far, as the list passes it, not just the last key.
  int Parseur(QObject*, const std::string& texte) {
    Textes.push_back(texte);
    return Reponse;
  }
  // Refuses each deletion, so the rows and the selection must come out unchanged.
  bool RequeteSuppression(QObject*, TListCoord c) {
    Suppressions.push_back(c);
    return false;
  }
  void Deplacee(QObject*, int de, int vers) { Deplacees.emplace_back(de, vers); }
  // Staying in place is accepted whatever the flag, so a refusal concerns only a real change of
  // position. The refused case still expects the press to enter the moving state.
  bool Autoriser(QObject*, int de, int vers) { return de == vers || AutoriserDeplacement; }
  void Decalage(QObject*, int d) { Decalages.push_back(d); }
};

// 4 columns of 50 (one fixed), a title row and 21 data rows of 20, lines of
// 1, no border: a 250 x 110 client shows data rows 1 to 4 and columns 1 to 3.
struct TListeNav {
  TVespraDrawAbstractList l;
  TTemoin t;
  // Each column takes 50 + 1 pixels and each row 20 + 1. The four columns need 204 of the 250
  // pixels; under the title row 89 pixels remain, which hold four full rows and 5 pixels of a
  // fifth. The expected abscissas and top rows below all come from these sizes.
  explicit TListeNav(TScrollStyle barres = TScrollStyle::ssNone, int lignes = 22) {
    l.SetBorderStyle(TBorderStyle::bsNone);
    l.SetScrollBars(barres);
    l.SetColCount(4);
    // The count includes the title row, so 22 rows make 21 data rows and the last data row is
    // number 21.
    l.SetRowCount(lignes);
    l.SetDefaultColWidth(50);
    l.SetDefaultRowHeight(20);
    l.resize(250, 110);
    l.show();
    // The bars are shown or hidden by a queued call after a range change.
    QApplication::processEvents();
    // Connected last, so that building the list adds nothing to the counter.
    l.SurSelection = TSelectEvent(&t, &TTemoin::Selection);
  }
  // Reads the selected rows through their positions, which count from 1. They come back in rising
  // row order, whatever order they were selected in.
  std::vector<uint32_t> Selection() const {
    std::vector<uint32_t> v;
    for (int i = 1; i <= l.NombreLignesSelectionnees(); ++i) v.push_back(l.LigneSelectionnee(i));
    return v;
  }
  // Goes through a set, so the order of v is lost. Tests that count selection events reset
  // t.Selections after calling this.
  void Selectionner(const std::vector<uint32_t>& v) {
    TypeEnsembleCardinal e;
    for (uint32_t n : v) e.Add(n);
    l.DefinirSelection(e);
  }
  // A mouse event at a client point, sent to the viewport.
  void Souris(QEvent::Type type, QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier,
              Qt::MouseButton bouton = Qt::LeftButton) {
    // Follows Qt's own convention: a release no longer lists its button among those held, and a
    // move has no button of its own but still lists the held one. Passing NoButton with a move
    // makes it a plain hover.
    const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(bouton);
    QMouseEvent e(type, QPointF(p), QPointF(l.viewport()->mapToGlobal(p)), type == QEvent::MouseMove ? Qt::NoButton : bouton,
                  boutons, m);
    // sendEvent runs the handlers before it returns, so a test can check the result on the next
    // line.
    QApplication::sendEvent(l.viewport(), &e);
  }
  void Clic(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Souris(QEvent::MouseButtonPress, p, m);
    Souris(QEvent::MouseButtonRelease, p, m);
  }
  // A point in data row n (from 1) while the top row is 1, in column 1.
  static QPoint PointLigne(int n) { return QPoint(60, 21 + (n - 1) * 21 + 5); }
};

TEST(NavigationListe, CelluleSousUnPointEtCoinMaximal) {
  TListeNav n;
  // The expected cells hold only for this exact client size, so the test stops here if the window
  // gave another.
  ASSERT_EQ(n.l.viewport()->size(), QSize(250, 110));
  const TInfosDessinListe i = n.l.CalculerInfosDessin();
  struct Cas {
    int x, y;
    TListCoord attendu;
  };
  // Columns cover 0 to 50, 51 to 101, 102 to 152 and 153 to 203; row 4 covers 84 to 104. So (203,
  // 104) is the last pixel of cell 3,4, and abscissa 204 is outside. Ordinate 108 falls in row 5,
  // of which only the top is shown.
  const Cas cas[] = {
      {0, 0, {0, 0}},      {50, 20, {0, 0}},     // the line after a cell belongs to it
      {51, 21, {1, 1}},    {203, 104, {3, 4}},   {204, 30, {-1, -1}},  // right of the last column
      {60, 108, {1, 5}},   {-1, 5, {-1, -1}},  // a row partly shown counts
  };
  for (const auto& k : cas) EXPECT_EQ(n.l.CoordDepuisPoint(k.x, k.y, i), k.attendu) << k.x << "," << k.y;
  // For row 21 to be the last of four full rows, the top row must be 21 - 3 = 18. For row 2 the
  // same sum is negative, so the corner stops at row 1, the first below the title.
  EXPECT_EQ(n.l.CalculerCoinMaximal(TListCoord{3, 21}, i), (TListCoord{1, 18}));
  EXPECT_EQ(n.l.CalculerCoinMaximal(TListCoord{3, 2}, i), (TListCoord{1, 1}));
  EXPECT_EQ(n.l.NombreVisibles(), (TListCoord{2, 4}));
  // Scrolling down moves just enough: 10 - 3 = 7 becomes the top row.
  n.l.RendreCelluleVisible(TListCoord{1, 10});
  EXPECT_EQ(n.l.LigneHaut(), 7);  // row 10 the last one shown
  // A row above the view becomes the top row itself.
  n.l.RendreCelluleVisible(TListCoord{1, 3});
  EXPECT_EQ(n.l.LigneHaut(), 3);
  n.l.RendreCelluleVisible(TListCoord{1, 5});
  EXPECT_EQ(n.l.LigneHaut(), 3);  // already shown
}

TEST(NavigationListe, Clavier) {
  struct Cas {
    const char* nom;
    TVespraOptions options;
    std::vector<uint32_t> avant;
    int touche;
    Qt::KeyboardModifiers m;
    std::vector<uint32_t> apres;
    // The current row is checked apart from the selection, because the creation and modification
    // options and the Ctrl keys let the two differ.
    int ligneCourante;
    int ligneHaut;
  };
  // Plain keys move from the first selected row: Up from {3, 5} gives 2. Page Down adds the four
  // full rows, 1 to 5, and stops at the last row, 20 to 21. With Ctrl the selection stays: Down
  // scrolls the view by one row, Page Down takes the current row to 4, the last one fully shown,
  // and End takes it to 21 without scrolling.
  const Cas cas[] = {
      {"bas sans selection", AvecMultiSelec, {}, Qt::Key_Down, Qt::NoModifier, {1}, 1, 1},
      {"bas", AvecMultiSelec, {1}, Qt::Key_Down, Qt::NoModifier, {2}, 2, 1},
      {"bas au bout", AvecMultiSelec, {21}, Qt::Key_Down, Qt::NoModifier, {21}, 21, 18},
      {"haut", AvecMultiSelec, {3, 5}, Qt::Key_Up, Qt::NoModifier, {2}, 2, 1},
      {"haut en tete", AvecMultiSelec, {1}, Qt::Key_Up, Qt::NoModifier, {1}, 1, 1},
      {"page bas", AvecMultiSelec, {1}, Qt::Key_PageDown, Qt::NoModifier, {5}, 5, 5},
      {"page bas a la fin", AvecMultiSelec, {20}, Qt::Key_PageDown, Qt::NoModifier, {21}, 21, 18},
      {"page haut", AvecMultiSelec, {3}, Qt::Key_PageUp, Qt::NoModifier, {1}, 1, 1},
      {"fin", AvecMultiSelec, {2}, Qt::Key_End, Qt::NoModifier, {21}, 21, 18},
      {"debut", AvecMultiSelec, {2}, Qt::Key_Home, Qt::NoModifier, {1}, 1, 1},
      {"creation: la courante reste", AvecMultiSelec | AvecCreation, {1}, Qt::Key_Down, Qt::NoModifier, {2}, 1, 1},
      {"modification: la courante reste", AvecModification, {2}, Qt::Key_End, Qt::NoModifier, {21}, 1, 18},
      {"ctrl bas", AvecMultiSelec, {1}, Qt::Key_Down, Qt::ControlModifier, {1}, 1, 2},
      {"ctrl haut en tete", AvecMultiSelec, {1}, Qt::Key_Up, Qt::ControlModifier, {1}, 1, 1},
      {"ctrl page bas", AvecMultiSelec, {1}, Qt::Key_PageDown, Qt::ControlModifier, {1}, 4, 1},
      {"ctrl fin", AvecMultiSelec, {1}, Qt::Key_End, Qt::ControlModifier, {1}, 21, 1},
  };
  // A new list for each case, so no selection or scroll position carries over and the cases may be
  // reordered.
  for (const auto& k : cas) {
    TListeNav n;
    n.l.SetVespraOptions(k.options);
    n.Selectionner(k.avant);
    // Setting the starting selection may itself raise the event, so the count starts after it.
    n.t.Selections = 0;
    QTest::keyClick(&n.l, Qt::Key(k.touche), k.m);
    EXPECT_EQ(n.Selection(), k.apres) << k.nom;
    EXPECT_EQ(n.l.Courante().Y, k.ligneCourante) << k.nom;
    EXPECT_EQ(n.l.LigneHaut(), k.ligneHaut) << k.nom;
    // A key without modifier signals once even when the selection ends up the same, as with Down
    // on row 21. The Ctrl keys leave the selection alone and signal nothing.
    EXPECT_EQ(n.t.Selections, k.apres != k.avant || (k.m == Qt::NoModifier && k.touche != Qt::Key_Escape) ? 1 : 0)
        << k.nom;
  }
}

TEST(NavigationListe, SuppressionAuClavierOffreLaPremiereLigneSelectionnee) {
  TListeNav n;
  n.l.SetVespraOptions(AvecMultiSelec | AvecSuppression);
  n.l.SurRequeteSuppression = TRequeteEvent(&n.t, &TTemoin::RequeteSuppression);
  // Given out of order on purpose: the list must offer row 2, the first by position, and ask only
  // once although two rows are selected.
  n.Selectionner({4, 2});
  QTest::keyClick(&n.l, Qt::Key_Delete);
  ASSERT_EQ(n.t.Suppressions.size(), 1u);
  EXPECT_EQ(n.t.Suppressions[0], (TListCoord{1, 2}));
  EXPECT_EQ(n.Selection(), (std::vector<uint32_t>{2, 4}));
}

// The time read by Horloge, moved by hand so the test never waits for the type-ahead delay.
int64_t gHorloge = 0;
int64_t Horloge() { return gHorloge; }

TEST(NavigationListe, RechercheAuClavier) {
  TListeNav n;
  // Replaces the list's clock before the first key, so every key is timed by gHorloge.
  n.l.HorlogeRecherche = &Horloge;
  n.l.SurParseur = TParseurEvent(&n.t, &TTemoin::Parseur);
  gHorloge = 10000;
  n.t.Reponse = 3;
  QTest::keyClick(&n.l, Qt::Key_A);
  EXPECT_EQ(n.Selection(), (std::vector<uint32_t>{3}));  // row n + FixedRows - 1
  // 900 after the last key is still the same search, so "b" extends the text to "ab"; the gap of
  // 1001 further down starts a new one with "c".
  gHorloge += 900;
  n.t.Reponse = -1;  // no answer: nothing moves
  QTest::keyClick(&n.l, Qt::Key_B);
  EXPECT_EQ(n.Selection(), (std::vector<uint32_t>{3}));
  // Backspace takes off the last letter and asks the parser again with "a". The answer is still
  // -1, so row 3 stays selected.
  QTest::keyClick(&n.l, Qt::Key_Backspace);
  gHorloge += 1001;
  n.t.Reponse = 500;  // past the end: the last row
  QTest::keyClick(&n.l, Qt::Key_C);
  EXPECT_EQ(n.Selection(), (std::vector<uint32_t>{21}));
  // The view follows the row found: 21 - 3 = 18.
  EXPECT_EQ(n.l.LigneHaut(), 18);
  EXPECT_EQ(n.t.Textes, (std::vector<std::string>{"a", "ab", "a", "c"}));
}

TEST(NavigationListe, Clics) {
  struct Cas {
    const char* nom;
    TVespraOptions options;
    std::vector<uint32_t> avant;
    Qt::KeyboardModifiers m;
    int ligne;
    std::vector<uint32_t> apres;
    // How many selection events the click must raise; zero when it leaves the selection as it was.
    int signaux;
  };
  // Shift selects from the clicked row to the last selected one, or from the first selected one
  // down to a click below: a click on 2 with {1, 3} gives {2, 3}, and on 4 with {1} gives 1 to 4.
  // Ctrl turns a single row on or off, and the toggle option makes a plain click do the same.
  // Without multiple selection a newly chosen row replaces the old one.
  const Cas cas[] = {
      {"simple", AvecMultiSelec, {2}, Qt::NoModifier, 3, {3}, 1},
      {"maj avant", AvecMultiSelec, {2, 3}, Qt::ShiftModifier, 1, {1, 2, 3}, 1},
      {"maj dedans", AvecMultiSelec, {1, 3}, Qt::ShiftModifier, 2, {2, 3}, 1},
      {"maj sur une selectionnee", AvecMultiSelec, {1, 3}, Qt::ShiftModifier, 3, {1, 3}, 0},
      {"maj apres", AvecMultiSelec, {1}, Qt::ShiftModifier, 4, {1, 2, 3, 4}, 1},
      {"maj sans selection", AvecMultiSelec, {}, Qt::ShiftModifier, 2, {}, 0},
      {"maj sans multi", 0, {1}, Qt::ShiftModifier, 3, {3}, 1},
      {"ctrl ajoute", AvecMultiSelec, {1}, Qt::ControlModifier, 3, {1, 3}, 1},
      {"ctrl retire", AvecMultiSelec, {1, 3}, Qt::ControlModifier, 3, {1}, 1},
      {"ctrl sur la seule sans multi", 0, {2}, Qt::ControlModifier, 2, {}, 1},
      {"ctrl ailleurs sans multi", 0, {2}, Qt::ControlModifier, 3, {3}, 1},
      {"bascule", AvecMultiSelec | AvecToggle, {1}, Qt::NoModifier, 2, {1, 2}, 1},
      {"bascule sans multi", AvecToggle, {1}, Qt::NoModifier, 2, {2}, 1},
  };
  for (const auto& k : cas) {
    TListeNav n;
    n.l.SetVespraOptions(k.options);
    n.Selectionner(k.avant);
    n.t.Selections = 0;
    // PointLigne is right only while the top row is 1, which holds here because the list is new
    // and has not scrolled.
    n.Clic(TListeNav::PointLigne(k.ligne), k.m);
    EXPECT_EQ(n.Selection(), k.apres) << k.nom;
    EXPECT_EQ(n.t.Selections, k.signaux) << k.nom;
  }
}

TEST(NavigationListe, LargeurDeColonneALaSouris) {
  struct Cas {
    int relache;  // abscissa of the release
    int largeur;
  };
  // Column 1's border is at 101, its grab zone 98..105.
  const Cas cas[] = {{130, 80}, {51, 50}, {53, 5}};
  for (const auto& k : cas) {
    TListeNav n;
    n.l.SetOptions(TListOptions(OptionsListeParDefaut | goColSizing));
    // A move with no button held only changes the cursor over the grab zone; sizing starts with
    // the press.
    n.Souris(QEvent::MouseMove, QPoint(100, 10), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(n.l.viewport()->cursor().shape(), Qt::SplitHCursor);
    n.Souris(QEvent::MouseButtonPress, QPoint(100, 10));
    // Stops the test if the press did not start the sizing, since the moves that follow would then
    // mean nothing.
    ASSERT_EQ(n.l.EtatSouris, TVespraCustomAbstractList::EtatSourisRedimColonne) << k.relache;
    n.Souris(QEvent::MouseMove, QPoint(k.relache, 10));
    n.Souris(QEvent::MouseButtonRelease, QPoint(k.relache, 10));
    EXPECT_EQ(n.l.ColWidths(1), k.largeur) << k.relache;
    EXPECT_EQ(n.l.EtatSouris, 0);
  }
  // Outside the grab zone a press on a title does not size.
  TListeNav n;
  n.l.SetOptions(TListOptions(OptionsListeParDefaut | goColSizing));
  // 90 is inside column 1's title but left of the grab zone, which starts at 98.
  n.Souris(QEvent::MouseButtonPress, QPoint(90, 10));
  EXPECT_EQ(n.l.EtatSouris, 0);
}

// Keeps the dotted lines drawn, with their abscissa and pen width.
class TCanvasPointilles : public TCanvas {
 public:
  std::vector<std::pair<int, int>> Traits;
  void MoveTo(int x, int) override { FX = x; }
  // Keeps only vertical dotted strokes, those ending at the abscissa of the last MoveTo, so the
  // ordinary grid lines stay out of the record.
  void LineTo(int x, int) override {
    if (Pen.Style == TPenStyle::psDot && x == FX) Traits.emplace_back(x, Pen.Width);
  }
  // The remaining drawing calls do nothing, so a full paint can run and leave only the dotted
  // strokes behind.
  void FillRect(const TRect&) override {}
  void TextOut(int, int, const std::string&) override {}
  int DrawText(TRect&, const std::string&, uint32_t) override { return 0; }

 private:
  int FX = 0;
};

TEST(NavigationListe, LigneDeRedimensionnementEtMarqueurDeDeplacement) {
  TListeNav n;
  n.l.SetOptions(TListOptions(OptionsListeParDefaut | goColSizing | goColMoving));
  // Paints the list once on a recording canvas and returns the strokes. The canvas lives only
  // inside the lambda, so the list must let go of it before the return or it would keep a dangling
  // pointer.
  const auto traits = [&] {
    TCanvasPointilles cv;
    n.l.DefinirCanvasEnregistrement(&cv);
    n.l.Paint();
    n.l.DefinirCanvasEnregistrement(nullptr);
    return cv.Traits;
  };
  EXPECT_TRUE(traits().empty());
  n.Souris(QEvent::MouseButtonPress, QPoint(100, 10));
  n.Souris(QEvent::MouseMove, QPoint(120, 10));
  // The pointer at 120 keeps its one pixel gap from the border, hence a line at 121, one pixel
  // wide.
  EXPECT_EQ(traits(), (std::vector<std::pair<int, int>>{{121, 1}}));
  // The release sets the width to 121 - 51 = 70 and must also clear the line, which the next paint
  // confirms.
  n.Souris(QEvent::MouseButtonRelease, QPoint(120, 10));
  EXPECT_TRUE(traits().empty());
  // Column 1 (51..121 now) moved over column 3 (173..223): the marker at its right edge.
  n.Souris(QEvent::MouseButtonPress, QPoint(80, 10));
  n.Souris(QEvent::MouseMove, QPoint(190, 10));
  // The pointer is at 190 but the marker sits on the edge of the target column, and its pen of 5
  // sets it apart from the sizing line.
  EXPECT_EQ(traits(), (std::vector<std::pair<int, int>>{{223, 5}}));
  n.Souris(QEvent::MouseButtonRelease, QPoint(190, 10));
  EXPECT_TRUE(traits().empty());
}

// The same drag is run twice on a new list, once accepted and once refused by the handler.
TEST(NavigationListe, DeplacementDeColonneALaSouris) {
  for (const bool accepte : {true, false}) {
    TListeNav n;
    n.l.SetOptions(TListOptions(OptionsListeParDefaut | goColMoving));
    // A width of its own makes column 1 recognisable after the move.
    n.l.SetColWidths(1, 60);  // column 1: 51..111, column 3: 163..213
    n.l.OnColumnMoved = TMovedEvent(&n.t, &TTemoin::Deplacee);
    n.l.SurAutoriserDeplacementColonne = TAutoriserDeplacementEvent(&n.t, &TTemoin::Autoriser);
    n.t.AutoriserDeplacement = accepte;
    n.Souris(QEvent::MouseButtonPress, QPoint(80, 10));
    ASSERT_EQ(n.l.EtatSouris, TVespraCustomAbstractList::EtatSourisDeplacementColonne);
    n.Souris(QEvent::MouseMove, QPoint(190, 10));
    n.Souris(QEvent::MouseButtonRelease, QPoint(190, 10));
    if (accepte) {
      EXPECT_EQ(n.t.Deplacees, (std::vector<std::pair<int, int>>{{1, 3}}));
      // The width travels with its column: the 60 is now at position 3, and the former column 2,
      // 50 wide, has slid to position 1.
      EXPECT_EQ(n.l.ColWidths(3), 60);
      EXPECT_EQ(n.l.ColWidths(1), 50);
    } else {
      // A refused move raises no event and leaves the widths in place.
      EXPECT_TRUE(n.t.Deplacees.empty());
      EXPECT_EQ(n.l.ColWidths(1), 60);
    }
  }
}

TEST(NavigationListe, MoletteAuxDeuxBouts) {
  TListeNav n;
  n.Selectionner({2});
  const auto molette = [&](int delta) {
    // The turn is given as the angle delta, with an empty pixel delta. A delta of 120 is one notch
    // upwards and -120 one notch downwards.
    QWheelEvent e(QPointF(60, 40), QPointF(n.l.viewport()->mapToGlobal(QPoint(60, 40))), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(n.l.viewport(), &e);
  };
  molette(120);
  EXPECT_EQ(n.l.LigneHaut(), 1);
  molette(-120);
  EXPECT_EQ(n.l.LigneHaut(), 2);
  // 18 is the highest possible top row, with rows 18 to 21 in view, so a further notch down must
  // change nothing.
  n.l.DefinirLigneHaut(18);
  molette(-120);
  EXPECT_EQ(n.l.LigneHaut(), 18);
  molette(120);
  EXPECT_EQ(n.l.LigneHaut(), 17);
  // The wheel moves the view only; the selected row is still 2.
  EXPECT_EQ(n.Selection(), (std::vector<uint32_t>{2}));
}

TEST(NavigationListe, AscenseurVertical) {
  TListeNav n(TScrollStyle::ssBoth);
  ASSERT_TRUE(n.l.verticalScrollBar()->isVisible());
  ASSERT_FALSE(n.l.horizontalScrollBar()->isVisible());  // every column fits
  ASSERT_EQ(n.l.viewport()->height(), 110);
  // The bar takes its width from the client area, and the list has no border to subtract.
  ASSERT_EQ(n.l.viewport()->width(), 250 - n.l.verticalScrollBar()->width());
  QScrollBar* v = n.l.verticalScrollBar();
  // The range is fixed and does not follow the number of rows. Top rows 1 to 18 make 17 steps
  // spread over 0 to 32767.
  EXPECT_EQ(v->maximum(), 32767);
  n.l.DefinirLigneHaut(10);
  // Top row 10 is 9 steps from the start: 9 * 32767 / 17 = 17347 in whole numbers.
  EXPECT_EQ(v->value(), 9 * 32767 / 17);
  struct Cas {
    QAbstractSlider::SliderAction action;
    int ligneHaut;
  };
  // The actions run one after the other on the same list. A page moves three rows, one less than
  // the four in view: 18 to 15, then 1 to 4. Steps past either end leave the top row where it is.
  const Cas cas[] = {
      {QAbstractSlider::SliderToMaximum, 18},    {QAbstractSlider::SliderSingleStepAdd, 18},
      {QAbstractSlider::SliderPageStepSub, 15},  {QAbstractSlider::SliderSingleStepSub, 14},
      {QAbstractSlider::SliderToMinimum, 1},     {QAbstractSlider::SliderSingleStepSub, 1},
      {QAbstractSlider::SliderPageStepAdd, 4},
  };
  for (const auto& k : cas) {
    v->triggerAction(k.action);
    EXPECT_EQ(n.l.LigneHaut(), k.ligneHaut) << k.action;
    // After each action the bar is set back to the exact place of its top row, for example 14 *
    // 32767 / 17 = 26984 for row 15.
    EXPECT_EQ(v->value(), (k.ligneHaut - 1) * 32767 / 17) << k.action;
  }
  // The thumb dragged to the middle.
  v->setSliderPosition(32767 / 2);
  // Position 16383 corresponds to 8.49 of the 17 steps and is cut to 8, so row 9 comes to the top.
  EXPECT_EQ(n.l.LigneHaut(), 1 + 17 / 2);
}

TEST(NavigationListe, PositionsNullesQuandToutTient) {
  // A title and two data rows fit in the client area, so even with both bars asked for there is
  // nothing to scroll and the range is 0.
  TListeNav n(TScrollStyle::ssBoth, 3);
  n.l.MettreAJourPositionsAscenseurs();
  EXPECT_EQ(n.l.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(n.l.verticalScrollBar()->value(), 0);
  EXPECT_EQ(n.l.horizontalScrollBar()->value(), 0);
}

TEST(NavigationListe, ListeDUneColonneDefileAuPixel) {
  TListeNav n(TScrollStyle::ssHorizontal, 3);
  n.l.SetColCount(1);
  // A single column wider than the client area cannot scroll column by column, so the bar works in
  // pixels here.
  n.l.SetColWidths(0, 600);
  QApplication::processEvents();
  n.l.SurDecalageHorizontal = TDecalageEvent(&n.t, &TTemoin::Decalage);
  QScrollBar* h = n.l.horizontalScrollBar();
  ASSERT_TRUE(h->isVisible());
  // Read after the queued events have run, when the bars have settled and the client size is
  // final.
  const int largeurClient = n.l.viewport()->width();
  EXPECT_EQ(h->maximum(), 600 - largeurClient);
  // One step is the width of a "0" in the list's font. It is measured here because it depends on
  // the fonts of the machine.
  const int zero = EtendueTexte(n.l.Font, "0").cx;
  ASSERT_GT(zero, 0);
  h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(n.l.DecalageHorizontal(), zero);
  h->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(n.l.DecalageHorizontal(), 600 - largeurClient);
  h->triggerAction(QAbstractSlider::SliderPageStepAdd);  // clamped
  EXPECT_EQ(n.l.DecalageHorizontal(), 600 - largeurClient);
  h->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(n.l.DecalageHorizontal(), 0);
  // Four actions but three entries: the page step at the end of the range moves nothing and raises
  // no event.
  EXPECT_EQ(n.t.Decalages, (std::vector<int>{zero, 600 - largeurClient, 0}));
}

struct TCompteurs {
  std::vector<std::string> Vus;
  void Entree(QObject*) { Vus.push_back("entree"); }
  void Sortie(QObject*) { Vus.push_back("sortie"); }
};

TEST(NavigationListe, EntreeEtSortieDuPointeur) {
  TListeNav n;
  TCompteurs c;
  n.l.OnMouseEnter = TNotifyEvent(&c, &TCompteurs::Entree);
  n.l.OnMouseLeave = TNotifyEvent(&c, &TCompteurs::Sortie);
  QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(n.l.mapToGlobal(QPoint(5, 5))));
  // Enter and leave are sent to the list itself, unlike the mouse events above, which go to its
  // viewport.
  QApplication::sendEvent(&n.l, &entree);
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(&n.l, &sortie);
  EXPECT_EQ(c.Vus, (std::vector<std::string>{"entree", "sortie"}));
}

class TMenuTemoin : public TNvPopupMenu {
 public:
  int Ouvertures = 0;
  // Counts the openings in place of showing a menu, which would wait for the user.
  void Popup(int, int) override { ++Ouvertures; }
};

TEST(NavigationListe, MenuContextuelSeulementSurUneLigneSelectionnee) {
  TListeNav n;
  TMenuTemoin menu;
  n.l.PopupMenu = &menu;
  n.Selectionner({2});
  // Sends the request for a context menu at a point of the given row, to the viewport, in the
  // viewport's own coordinates.
  const auto demander = [&](int ligne) {
    const QPoint p = TListeNav::PointLigne(ligne);
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, n.l.viewport()->mapToGlobal(p));
    QApplication::sendEvent(n.l.viewport(), &e);
  };
  // Row 3 is not selected, so no menu opens; row 2 is, and the menu opens once.
  demander(3);
  EXPECT_EQ(menu.Ouvertures, 0);
  demander(2);
  EXPECT_EQ(menu.Ouvertures, 1);
  // The menu is told which list opened it, so its handlers can find the control they act on.
  EXPECT_EQ(menu.PopupComponent, &n.l);
}

}  // namespace essai_ui_controls_list_navigation_liste
