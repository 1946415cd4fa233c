// The grid list's drag: the drag-start timer fired by the test, a move that
// starts the drag at once, the ghost's colours inside and outside the list,
// the delete on a release outside, the move with its release point, a drag
// refused; and the title hints shown in the ghost on title rows only, with
// a reference picture of the hint ghost.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <tuple>
#include <vector>

#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Fantome.h"
#include "ui/controls/list/ListeAbstraite.h"
#include "ui/controls/list/ListeChaines.h"

namespace essai_ui_controls_list_glisser_liste {

using namespace kc;
using namespace kc::ui;

// Colours are written blue, green, red from the high byte down: 0x0000FF is pure red and 0x800000
// a dark blue.
constexpr TColor kRouge = 0x0000FF;
constexpr TColor kVert = 0x008000;
constexpr TColor kMarine = 0x800000;
constexpr TColor kJaune = 0x00FFFF;

// A mouse event at a client point of the list's viewport (it may lie
// outside); a move carries no button.
void EnvoyerSouris(TVespraStringList& l, QEvent::Type type, QPoint p, Qt::MouseButton bouton,
                   Qt::KeyboardModifiers m) {
  // Qt's buttons() gives the buttons still held after the event, so a release reports none. A move
  // reports the given button here as held, although its button() is empty.
  const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(bouton);
  QMouseEvent e(type, QPointF(p), QPointF(l.viewport()->mapToGlobal(p)),
                type == QEvent::MouseMove ? Qt::NoButton : bouton, boutons, m);
  // Sent straight to the viewport, with no search for the widget under the point, which is how
  // points outside the list still arrive. The call is synchronous: the list has reacted by the
  // time it returns.
  QApplication::sendEvent(l.viewport(), &e);
}

// Columns A to C, 50 wide, no fixed column, a title row and data rows 1 to
// 5, 20 high with lines of 1, no border; the list at (100, 100) on screen.
struct TListeGlisser {
  TVespraStringList l;
  int suppressions = 0;
  std::vector<std::tuple<int, int, int>> deplacements;  // button, x, y
  // One answer for both requests, deletion and move; false makes the list refuse the drag.
  bool accepter = true;
  // The cells the ghost's text was asked for, in order, so a test can count the calls as well as
  // read the result.
  std::vector<TListCoord> infos;
  std::string texteInfo = "Ligne";

  explicit TListeGlisser(TVespraOptions options) {
    // Without border or scroll bars the viewport fills the widget, and the cell positions computed
    // by Point hold.
    l.SetBorderStyle(TBorderStyle::bsNone);
    l.SetScrollBars(TScrollStyle::ssNone);
    for (const char* nom : {"A", "B", "C"}) l.AjouterColonne(std::make_unique<TInfoColonne>(nom, 50, ""));
    l.SetFixedCols(0);
    l.SetRowCount(6);
    l.SetDefaultRowHeight(20);
    l.SetVespraOptions(options);
    // The grid takes 3 * 51 = 153 by 6 * 21 = 126 pixels, so every cell is fully visible in 200 by
    // 140 and nothing has to scroll.
    l.setGeometry(100, 100, 200, 140);
    l.show();
    l.SurSuppression = TNotifyEvent(this, &TListeGlisser::Suppression);
    l.SurDeplacement = TDeplacementEvent(this, &TListeGlisser::Deplacement);
    l.SurRequeteSuppression = TRequeteEvent(this, &TListeGlisser::Requete);
    l.SurRequeteDeplacement = TRequeteEvent(this, &TListeGlisser::Requete);
  }
  void Suppression(QObject*) { ++suppressions; }
  void Deplacement(QObject*, int bouton, uint32_t, int x, int y) { deplacements.emplace_back(bouton, x, y); }
  bool Requete(QObject*, TListCoord) { return accepter; }
  std::string Info(QObject*, int col, int row) {
    infos.push_back(TListCoord{col, row});
    // Row 2 gives "Ligne2". Once texteInfo is cleared the answer is empty, whatever the row, to
    // show what the ghost does without a text.
    return texteInfo.empty() ? "" : texteInfo + std::to_string(row);
  }
  void Souris(QEvent::Type type, QPoint p, Qt::MouseButton bouton = Qt::LeftButton,
              Qt::KeyboardModifiers m = Qt::NoModifier) {
    EnvoyerSouris(l, type, p, bouton, m);
  }
  // The middle of a cell, each column and row taking one more pixel for its line: (1, 2) gives
  // (76, 52), in a cell that spans x 51 to 100 and y 42 to 61.
  static QPoint Point(int col, int row) { return QPoint(col * 51 + 25, row * 21 + 10); }
  void Appuyer(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Souris(QEvent::MouseButtonPress, p, Qt::LeftButton, m);
  }
  void Bouger(QPoint p) { Souris(QEvent::MouseMove, p); }
  void Relacher(QPoint p) { Souris(QEvent::MouseButtonRelease, p); }
  // Fires the armed timer; fails when none is armed.
  bool Declencher() {
    // Calling the timer by hand spares the tests the real delay. The result has to be checked,
    // since false means that the press armed nothing.
    TListTimer* t = l.MinuterieGlisser();
    if (t == nullptr) return false;
    t->Declencher();
    return true;
  }
};

// Client coordinates: x 400 lies past the list's width of 200, while y 60 is still level with its
// rows.
const QPoint kDehors(400, 60);  // right of the list

TEST(GlisserListe, ReleaseBeforeTheTimerDragsNothing) {
  TListeGlisser t(AvecSuppression);
  t.Appuyer(TListeGlisser::Point(1, 2));
  ASSERT_NE(t.l.MinuterieGlisser(), nullptr);
  EXPECT_EQ(t.l.MinuterieGlisser()->interval(), 400);
  EXPECT_TRUE(t.l.MinuterieGlisser()->isActive());
  // Within 5 pixels the drag does not start.
  t.Bouger(TListeGlisser::Point(1, 2) + QPoint(5, -5));
  // The point (5, -5) is about 7 pixels away in a straight line and starts nothing, whereas (6, 0)
  // does in the next test: the limit applies to each axis separately.
  EXPECT_FALSE(t.l.GlisserEnCours());
  // Released outside on purpose: with a drag under way this would delete, so the zero count below
  // also proves that none had started.
  t.Relacher(kDehors);
  EXPECT_EQ(t.l.MinuterieGlisser(), nullptr);
  EXPECT_FALSE(t.l.GlisserEnCours());
  EXPECT_EQ(t.l.Fantome(), nullptr);
  EXPECT_EQ(t.suppressions, 0);
}

TEST(GlisserListe, DragStartsByTheTimerOrAMoveBeyondFivePixels) {
  struct Cas {
    const char* nom;
    TVespraOptions options;
    Qt::KeyboardModifiers m;
    int delai;
    QPoint mouvement;  // (0, 0): the timer fires
    // The kind of drag, already settled by the press and read before the timer fires or the mouse
    // moves.
    uint8_t etat;
  };
  // The two moves go just one pixel past the limit, each on a single axis. In the last row both
  // options are on, and Ctrl+Alt picks the move over the deletion and shortens the delay to 10 ms.
  const Cas cas[] = {
      {"timer, delete", AvecSuppression, Qt::NoModifier, 400, {}, EtatListeGlisserSuppression},
      {"move right, delete", AvecSuppression, Qt::NoModifier, 400, {6, 0}, EtatListeGlisserSuppression},
      {"move up, move", AvecDeplacement, Qt::NoModifier, 400, {0, -6}, EtatListeGlisserDeplacement},
      {"ctrl alt", AvecDeplacement | AvecSuppression, Qt::ControlModifier | Qt::AltModifier, 10, {},
       EtatListeGlisserDeplacement},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TListeGlisser t(c.options);
    const QPoint depart = TListeGlisser::Point(1, 3);
    t.Appuyer(depart, c.m);
    ASSERT_NE(t.l.MinuterieGlisser(), nullptr);
    EXPECT_EQ(t.l.MinuterieGlisser()->interval(), c.delai);
    EXPECT_EQ(t.l.EtatListe, c.etat);
    if (c.mouvement.isNull())
      ASSERT_TRUE(t.Declencher());
    else
      t.Bouger(depart + c.mouvement);
    EXPECT_TRUE(t.l.GlisserEnCours());
    ASSERT_NE(t.l.Fantome(), nullptr);
    EXPECT_TRUE(t.l.Fantome()->isVisible());
    EXPECT_EQ(t.l.Fantome()->Caption, "Sélection");
    EXPECT_EQ(t.l.Fantome()->height(), 20);  // DefaultRowHeight
    EXPECT_TRUE(t.l.BullesSuspendues());
    // The timer is dropped whichever way the drag began; after a start by movement it cannot fire
    // a second start.
    EXPECT_EQ(t.l.MinuterieGlisser(), nullptr);
    // Released inside the list, so the deletion cases end without deleting.
    t.Relacher(depart);
    EXPECT_FALSE(t.l.GlisserEnCours());
    EXPECT_EQ(t.l.Fantome(), nullptr);
    EXPECT_FALSE(t.l.BullesSuspendues());
    EXPECT_EQ(t.l.EtatListe, 0);
  }
}

TEST(GlisserListe, TheTimerItselfStartsTheDrag) {
  // The 10 ms of Ctrl+Alt, waited for once: the timeout is wired.
  TListeGlisser t(AvecDeplacement);
  t.Appuyer(TListeGlisser::Point(1, 2), Qt::ControlModifier | Qt::AltModifier);
  ASSERT_NE(t.l.MinuterieGlisser(), nullptr);
  // Runs the event loop until the drag starts, for 2 seconds at most; a plain check would come
  // before the timer had any chance to fire.
  QTRY_VERIFY_WITH_TIMEOUT(t.l.GlisserEnCours(), 2000);
  EXPECT_EQ(t.l.MinuterieGlisser(), nullptr);
  t.Relacher(TListeGlisser::Point(2, 4));
  // A release reports a move only if a drag was really in progress.
  EXPECT_EQ(t.deplacements.size(), 1u);
}

TEST(GlisserListe, GhostColoursFollowThePointer) {
  struct Cas {
    const char* nom;
    TVespraOptions options;
    bool ligne;  // ShowVespraLigne with SurAccederInfoFantome
    QPoint point;
    TColor fond;
    TColor texte;
  };
  // Client point (127, 94), in another cell than the one pressed.
  const QPoint dedans = TListeGlisser::Point(2, 4);
  const Cas cas[] = {
      {"delete inside", AvecSuppression, false, dedans, kMarine, clWhite},
      {"delete outside", AvecSuppression, false, kDehors, kRouge, clWhite},
      {"move inside", AvecDeplacement, false, dedans, kVert, clWhite},
      {"move outside", AvecDeplacement, false, kDehors, kVert, clWhite},
      {"row ghost inside", AvecSuppression, true, dedans, kJaune, clBlack},
      {"row ghost outside", AvecSuppression, true, kDehors, kRouge, clWhite},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TListeGlisser t(c.options);
    t.l.ShowVespraLigne = c.ligne;
    // Set before the press, so that the handler is in place when the ghost is created.
    if (c.ligne) t.l.SurAccederInfoFantome = TChaineEvent(&t, &TListeGlisser::Info);
    t.Appuyer(TListeGlisser::Point(0, 1));
    ASSERT_TRUE(t.Declencher());
    ASSERT_NE(t.l.Fantome(), nullptr);
    t.Bouger(c.point);
    // Read after the move, as the colours depend on where the pointer is: a deletion ghost turns
    // red once outside, a move ghost stays green, and a row ghost loses its yellow outside.
    EXPECT_EQ(t.l.Fantome()->Color, c.fond);
    EXPECT_EQ(t.l.Fantome()->Font.Color, c.texte);
    // With the viewport at (100, 100) on screen, the inside point (127, 94) becomes (227, 194),
    // and a ghost 20 high is placed at (230, 179).
    const QPoint ecran = t.l.viewport()->mapToGlobal(c.point);
    // At the pointer: 3 pixels right, lifted by three quarters of its height.
    EXPECT_EQ(t.l.Fantome()->geometry().topLeft(), ecran + QPoint(3, -(t.l.Fantome()->height() * 3 / 4)));
    // Back inside before releasing, so that the deletion cases which went outside do not delete.
    t.Relacher(TListeGlisser::Point(0, 1));
  }
}

TEST(GlisserListe, RowGhostShowsThePointedRowAndColoursCanBeChanged) {
  TListeGlisser t(AvecSuppression);
  t.l.ShowVespraLigne = true;
  t.l.SurAccederInfoFantome = TChaineEvent(&t, &TListeGlisser::Info);
  t.Appuyer(TListeGlisser::Point(1, 2));
  ASSERT_TRUE(t.Declencher());
  ASSERT_NE(t.l.Fantome(), nullptr);
  // The text is there as soon as the drag starts, taken from the pressed row without waiting for a
  // move.
  EXPECT_EQ(t.l.Fantome()->Caption, "Ligne2");
  t.Bouger(TListeGlisser::Point(1, 2) + QPoint(3, 3));  // same cell: not asked again
  // From (76, 52) to (79, 55) the pointer stays in cell (1, 2), and the single call is the one
  // made at the start.
  EXPECT_EQ(t.infos.size(), 1u);
  t.Bouger(TListeGlisser::Point(1, 4));
  EXPECT_EQ(t.l.Fantome()->Caption, "Ligne4");
  t.texteInfo.clear();
  t.Bouger(TListeGlisser::Point(1, 5));
  // An empty answer shows as a run of spaces and not as an empty caption.
  EXPECT_EQ(t.l.Fantome()->Caption, "            ");
  t.Relacher(TListeGlisser::Point(1, 5));

  // Without ShowVespraLigne the colours come from SurAccederCouleursFantome.
  struct TCouleurs {
    // Both colours come in holding the list's own choice and go out as the ones to use. The check
    // on the way in shows that the handler is given the deletion colour, not an unset value.
    void Changer(QObject*, TColor& fond, TColor& texte) {
      EXPECT_EQ(fond, kMarine);
      fond = 0x123456;
      texte = clBlack;
    }
  } couleurs;
  TListeGlisser u(AvecSuppression);
  u.l.SurAccederCouleursFantome = TColorEvent(&couleurs, &TCouleurs::Changer);
  u.Appuyer(TListeGlisser::Point(1, 2));
  ASSERT_TRUE(u.Declencher());
  ASSERT_NE(u.l.Fantome(), nullptr);
  // No move is sent first: the handler's colours apply from the moment the ghost appears.
  EXPECT_EQ(u.l.Fantome()->Color, TColor(0x123456));
  EXPECT_EQ(u.l.Fantome()->Font.Color, clBlack);
  EXPECT_FALSE(u.l.Fantome()->Bulle);
  u.Relacher(TListeGlisser::Point(1, 2));

  // A skinned list's ghost is a bubble.
  TListeGlisser v(AvecSuppression);
  // Set before the press, since the ghost is created during the drag that follows.
  v.l.AspectSkinne = true;
  v.Appuyer(TListeGlisser::Point(1, 2));
  ASSERT_TRUE(v.Declencher());
  ASSERT_NE(v.l.Fantome(), nullptr);
  EXPECT_TRUE(v.l.Fantome()->Bulle);
  v.Relacher(TListeGlisser::Point(1, 2));
}

TEST(GlisserListe, ReleaseDeletesOutsideAndMovesWithThePoint) {
  struct Cas {
    const char* nom;
    TVespraOptions options;
    bool accepter;
    QPoint relache;
    int suppressions;
    bool deplacement;
  };
  const Cas cas[] = {
      {"delete inside", AvecSuppression, true, TListeGlisser::Point(2, 5), 0, false},
      {"delete outside", AvecSuppression, true, kDehors, 1, false},
      {"delete refused", AvecSuppression, false, kDehors, 0, false},
      {"move", AvecDeplacement, true, TListeGlisser::Point(2, 5), 0, true},
      {"move refused", AvecDeplacement, false, TListeGlisser::Point(2, 5), 0, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TListeGlisser t(c.options);
    t.accepter = c.accepter;
    t.Appuyer(TListeGlisser::Point(1, 2));
    // True even in the refused cases: the press arms the timer whatever the answer will be, and
    // the refusal shows only afterwards, as no drag and no ghost.
    ASSERT_TRUE(t.Declencher());
    EXPECT_EQ(t.l.GlisserEnCours(), c.accepter);
    EXPECT_EQ(t.l.Fantome() != nullptr, c.accepter);
    t.Bouger(c.relache);
    // Sent in the refused cases too, where it has to do nothing although the point would otherwise
    // delete or move.
    t.Relacher(c.relache);
    // A second release does nothing more.
    t.Relacher(c.relache);
    EXPECT_EQ(t.suppressions, c.suppressions);
    if (c.deplacement) {
      // The point is reported in client coordinates, (127, 115) for cell (2, 5), and the left
      // button as 0.
      EXPECT_EQ(t.deplacements, (std::vector<std::tuple<int, int, int>>{{0, c.relache.x(), c.relache.y()}}));
    } else {
      EXPECT_TRUE(t.deplacements.empty());
    }
    EXPECT_EQ(t.l.Fantome(), nullptr);
  }
}

// Title hints: columns A (hint "Nom de l'élève") and B (none), C with a
// hint; FixedRows 3 with the creation row 2.
struct TListeBulles {
  TVespraStringList l;
  std::string texteVespra;
  explicit TListeBulles(bool skinne = false) {
    l.SetBorderStyle(TBorderStyle::bsNone);
    l.SetScrollBars(TScrollStyle::ssNone);
    for (const char* nom : {"A", "B", "C"}) l.AjouterColonne(std::make_unique<TInfoColonne>(nom, 60, ""));
    l.SetFixedCols(0);
    l.SetRowCount(7);
    // Rows 0 and 1 are titles and row 2 the creation row, so the data starts at row 3.
    l.SetFixedRows(3);
    l.SetDefaultRowHeight(20);
    l.SetDefaultColWidth(60);
    l.SetVespraOptions(AvecCreation);
    l.AspectSkinne = skinne;
    l.ShowVespraHint = true;
    // Columns count from 1 here but from 0 in Point and in the cell rectangles: 1 is column A at
    // index 0, and 3 is column C at index 2.
    l.DefinirHintTitre(1, "Nom");
    l.DefinirHintTitre(3, "Classe");
    l.setGeometry(100, 100, 200, 160);
    l.show();
  }
  // Answers the same text for every cell, so where the hint shows is decided by the list alone.
  std::string Vespra(QObject*, int, int) { return texteVespra; }
  void Souris(QEvent::Type type, QPoint p, Qt::MouseButton bouton) { EnvoyerSouris(l, type, p, bouton, Qt::NoModifier); }
  // The middle of a cell with columns 60 wide and one pixel of line: (2, 1) gives (152, 31).
  static QPoint Point(int col, int row) { return QPoint(col * 61 + 30, row * 21 + 10); }
};

TEST(GlisserListe, TitleHintsOnTitleRowsOnly) {
  struct Cas {
    const char* nom;
    int col;
    int row;
    const char* vespra;  // OnVespraHint's text, or null for none
    const char* texte;   // the ghost's text, or null for no ghost
  };
  // The last two rows differ only by the grid row: the handler's text is used on a title row and
  // ignored on the creation row, even though that row counts among the fixed ones.
  const Cas cas[] = {
      {"title row 0", 0, 0, nullptr, "Nom"},
      {"title row 1", 2, 1, nullptr, "Classe"},
      {"creation row", 0, 2, nullptr, nullptr},
      {"data row", 0, 4, nullptr, nullptr},
      {"column without hint", 1, 0, nullptr, nullptr},
      {"column without hint, OnVespraHint", 1, 1, "Effectif", "Effectif"},
      {"OnVespraHint on the creation row", 1, 2, "Effectif", nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TListeBulles t;
    if (c.vespra != nullptr) {
      t.texteVespra = c.vespra;
      t.l.OnVespraHint = THintEvent(&t, &TListeBulles::Vespra);
    }
    // The hint is opened by the right button and needs no timer: the ghost is checked right after
    // the press.
    t.Souris(QEvent::MouseButtonPress, TListeBulles::Point(c.col, c.row), Qt::RightButton);
    if (c.texte == nullptr) {
      EXPECT_FALSE(t.l.BulleTitreAffichee());
      // Either outcome is accepted, no ghost at all or one left hidden, since the user sees the
      // same thing.
      EXPECT_TRUE(t.l.Fantome() == nullptr || !t.l.Fantome()->isVisible());
      EXPECT_FALSE(t.l.BullesSuspendues());
      continue;
    }
    ASSERT_NE(t.l.Fantome(), nullptr);
    EXPECT_TRUE(t.l.BulleTitreAffichee());
    EXPECT_TRUE(t.l.Fantome()->isVisible());
    EXPECT_EQ(t.l.Fantome()->Caption, c.texte);
    EXPECT_EQ(t.l.Fantome()->Color, TColor(0xE1FFFF));
    EXPECT_EQ(t.l.Fantome()->size(), QSize(60, 20));
    EXPECT_TRUE(t.l.BullesSuspendues());
    // Tall enough: laid over the row below the title cell.
    const TRect r = t.l.RectangleCelluleEcran(c.col, c.row);
    // The extra pixel steps over the line between the rows, so the ghost starts exactly where the
    // next row does.
    EXPECT_EQ(t.l.Fantome()->pos(), QPoint(r.Left, r.Bottom + 1));
    t.Souris(QEvent::MouseButtonRelease, TListeBulles::Point(c.col, c.row), Qt::RightButton);
    EXPECT_EQ(t.l.Fantome(), nullptr);
    EXPECT_FALSE(t.l.BulleTitreAffichee());
    EXPECT_FALSE(t.l.BullesSuspendues());
  }
}

TEST(GlisserListe, TitleHintFollowsThePointer) {
  TListeBulles t;
  t.Souris(QEvent::MouseButtonPress, TListeBulles::Point(0, 0), Qt::RightButton);
  ASSERT_NE(t.l.Fantome(), nullptr);
  // Another title cell with a hint: the ghost takes its text and place.
  t.Souris(QEvent::MouseMove, TListeBulles::Point(2, 0), Qt::NoButton);
  // The moves of this test report no button held, yet the ghost opened by the press keeps
  // following until the pointer leaves the list.
  ASSERT_NE(t.l.Fantome(), nullptr);
  EXPECT_EQ(t.l.Fantome()->Caption, "Classe");
  EXPECT_EQ(t.l.Fantome()->pos().x(), t.l.RectangleCelluleEcran(2, 0).Left);
  EXPECT_TRUE(t.l.Fantome()->isVisible());
  // A data row: hidden and emptied, still there while inside.
  t.Souris(QEvent::MouseMove, TListeBulles::Point(0, 4), Qt::NoButton);
  // Fatal on purpose, as the next lines go through the pointer. The ghost is kept while the
  // pointer is inside, which lets the next title cell show it again.
  ASSERT_NE(t.l.Fantome(), nullptr);
  EXPECT_FALSE(t.l.Fantome()->isVisible());
  EXPECT_EQ(t.l.Fantome()->Caption, "");
  // Back over a title: shown again.
  t.Souris(QEvent::MouseMove, TListeBulles::Point(0, 1), Qt::NoButton);
  EXPECT_TRUE(t.l.Fantome()->isVisible());
  EXPECT_EQ(t.l.Fantome()->Caption, "Nom");
  // Out of the client area: closed.
  t.Souris(QEvent::MouseMove, QPoint(-40, 300), Qt::NoButton);
  // Leaving the list destroys the ghost without any release, and the ordinary hints are allowed
  // again.
  EXPECT_EQ(t.l.Fantome(), nullptr);
  EXPECT_FALSE(t.l.BullesSuspendues());
}

TEST(GlisserListe, TitleHintGhostPictures) {
  struct Cas {
    bool skinne;
    // The skinned ghost is larger than its cell by 21 by 5 pixels, making it 81 by 25.
    QSize taille;
    TColor fond;
    const char* reference;
  };
  const Cas cas[] = {
      {false, QSize(60, 20), TColor(0xE1FFFF), "liste_bulle_titre"},
      {true, QSize(60 + 21, 20 + 5), clWhite, "liste_bulle_titre_skin"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.reference);
    TListeBulles t(c.skinne);
    t.Souris(QEvent::MouseButtonPress, TListeBulles::Point(0, 0), Qt::RightButton);
    ASSERT_NE(t.l.Fantome(), nullptr);
    // Valid only up to the release at the end of the loop, which destroys the ghost.
    TFantome& f = *t.l.Fantome();
    EXPECT_EQ(f.size(), c.taille);
    EXPECT_EQ(f.Color, c.fond);
    EXPECT_EQ(f.Font.Name, "Arial");
    EXPECT_EQ(f.Font.Color, clBlack);
    const TRect r = t.l.RectangleCelluleEcran(0, 0);
    // With a cell 60 wide and a ghost of 81, the offset is -21 / 2 = -10, so the ghost sticks out
    // on both sides. For row 0 it lies above the list itself.
    if (c.skinne) {
      // Centred on the cell, just above it.
      EXPECT_EQ(f.pos(), QPoint(r.Left + (r.Width() - f.width()) / 2, r.Top - f.height()));
    }
    // Compared after the size, colour and font checks, so that a mismatch in one of those is also
    // reported by its value and not just as a different picture.
    EXPECT_TRUE(kc::essai::ui::ResembleReference(f, c.reference));
    t.Souris(QEvent::MouseButtonRelease, TListeBulles::Point(0, 0), Qt::RightButton);
  }
}

}  // namespace essai_ui_controls_list_glisser_liste
