// The skinned list's sort cursors, by mouse: a drop on the other cursor's
// column swaps them (one notification), a drop on its own column inverts, a
// double click sorts again, a hidden column moves its cursor left else
// right, a drag against the band's left end scrolls one column per move, a
// press during an edit only ends it; the pointer hidden by a drag comes
// back however the drag ends; the sort popup and a click in the band.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "ui/controls/Canevas.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/list/CurseurTri.h"
#include "ui/controls/list/GestionSaisies.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/list/SkinListe.h"

namespace essai_ui_controls_list_curseurs_tri {

using namespace kc;
using namespace kc::ui;

void Titre(TVespraStringList* l, int c, int, TRect& r, TListVespraDrawState) {
  l->GetCanvasDeDessin()->TextOut(r.Left, r.Top, l->NomColParRangAffiche(c + 1));
}

// A shown 300 x 200 list of `colonnes` columns K0, K1... 60 pixels wide (no
// fixed column), recording the sort notifications.
struct ListeTri : TNvSkinListe {
  int Tris = 0;
  int Inversions = 0;
  TTrisChanges Changes = 0;
  void Trier(QObject*, TTrisChanges c) {
    ++Tris;
    Changes = c;
  }
  void Inverser(QObject*, TTrisChanges c) {
    ++Inversions;
    Changes = c;
  }
  explicit ListeTri(int colonnes, int tris) {
    resize(300, 200);
    for (int c = 0; c < colonnes; ++c)
      Grille()->AjouterColonneAvecProcedures("K" + std::to_string(c), 60, "", nullptr, &Titre, nullptr, &Titre);
    Grille()->SetFixedCols(0);
    Grille()->SetRowCount(3);
    SetNombreTris(tris);
    show();
    QApplication::processEvents();
    DisposerControles();
    PanneauH()->ActualiserBornes();
    SurTrierColonnes = TTrisChangesEvent(this, &ListeTri::Trier);
    SurInverserTri = TTrisChangesEvent(this, &ListeTri::Inverser);
  }
  void Oublier() {
    Tris = Inversions = 0;
    Changes = 0;
  }
};

constexpr TTrisChanges Bits(int a, int b = 0) { return TTrisChanges((1u << a) | (b ? 1u << b : 0u)); }

void Souris(QWidget& w, QEvent::Type type, int x) {
  const QPoint p(x, 5);
  const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent e(type, QPointF(p), QPointF(w.mapToGlobal(p)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                boutons, {});
  QApplication::sendEvent(&w, &e);
}

void Glisser(TCurseurTri& c, int k) {
  const int depart = c.Image().Width() / 2;
  Souris(c, QEvent::MouseButtonPress, depart);
  // The picture's centre follows the pointer: centre = x + left.
  const int centre = 1 + 61 * k + 30;
  Souris(c, QEvent::MouseMove, centre - c.x());
  Souris(c, QEvent::MouseButtonRelease, centre - c.x());
}

TEST(CurseursTri, CursorsSitOnTheirColumns) {
  ListeTri l(5, 2);
  ASSERT_FALSE(l.BandeTri()->isHidden());
  l.SetNomColParNumTri(1, "K0");
  l.SetNomColParNumTri(2, "K2");
  TCurseurTri& c1 = *l.GetCurseurTri(1);
  ASSERT_GT(c1.Image().Width(), 1);
  EXPECT_EQ(l.GetNomColParNumTri(1), "K0");
  EXPECT_EQ(l.GetNomColParNumTri(2), "K2");
  EXPECT_EQ(c1.x(), 1 + (60 - c1.Image().Width()) / 2);
  EXPECT_EQ(l.GetCurseurTri(2)->x(), 1 + 122 + (60 - c1.Image().Width()) / 2);
  EXPECT_EQ(c1.height(), 13 - 2);
  EXPECT_EQ(l.GetNomColParNumTri(3), "");
}

TEST(CurseursTri, DropOnTheOtherCursorSwapsThemOnce) {
  ListeTri l(5, 2);
  l.SetNomColParNumTri(1, "K0");
  l.SetNomColParNumTri(2, "K2");
  l.Oublier();
  Glisser(*l.GetCurseurTri(1), 2);
  EXPECT_EQ(l.GetNomColParNumTri(1), "K2");
  EXPECT_EQ(l.GetNomColParNumTri(2), "K0");
  EXPECT_EQ(l.Tris, 1);
  EXPECT_EQ(l.Inversions, 0);
  EXPECT_EQ(l.Changes, Bits(1, 2));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(l.ActionUtilisateurTri);
  // To a free column: one sort, cursor 1 alone changed.
  l.Oublier();
  Glisser(*l.GetCurseurTri(1), 4);
  EXPECT_EQ(l.GetNomColParNumTri(1), "K4");
  EXPECT_EQ(l.GetNomColParNumTri(2), "K0");
  EXPECT_EQ(l.Tris, 1);
  EXPECT_EQ(l.Changes, Bits(1));
}

TEST(CurseursTri, DropOnItsOwnColumnInvertsAndDoubleClickSortsAgain) {
  ListeTri l(5, 1);
  l.SetNomColParNumTri(1, "K1");
  l.Oublier();
  Glisser(*l.GetCurseurTri(1), 1);
  EXPECT_EQ(l.Inversions, 1);
  EXPECT_EQ(l.Tris, 0);
  EXPECT_EQ(l.Changes, Bits(1));
  EXPECT_EQ(l.GetNomColParNumTri(1), "K1");
  l.Oublier();
  TCurseurTri& c = *l.GetCurseurTri(1);
  QMouseEvent d(QEvent::MouseButtonDblClick, QPointF(4, 4), QPointF(c.mapToGlobal(QPoint(4, 4))), Qt::LeftButton,
                Qt::LeftButton, {});
  QApplication::sendEvent(&c, &d);
  EXPECT_EQ(l.Tris, 1);
  EXPECT_EQ(l.Inversions, 0);
  EXPECT_EQ(l.Changes, Bits(1));
}

TEST(CurseursTri, HiddenColumnMovesTheCursorLeftElseRight) {
  struct Cas {
    const char* depart;
    const char* cachee;
    const char* arrivee;
  };
  const Cas cas[] = {{"K2", "K2", "K1"}, {"K0", "K0", "K1"}, {"K4", "K4", "K3"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.depart);
    ListeTri l(5, 1);
    l.SetNomColParNumTri(1, c.depart);
    l.Oublier();
    l.SetColVisibleParNom(c.cachee, false);
    EXPECT_EQ(l.GetNomColParNumTri(1), c.arrivee);
    EXPECT_EQ(l.Tris, 1);
  }
  // With two sorts the neighbour the other cursor holds is passed over.
  ListeTri l(5, 2);
  l.SetNomColParNumTri(1, "K2");
  l.SetNomColParNumTri(2, "K1");
  l.SetColVisibleParNom("K2", false);
  EXPECT_EQ(l.GetNomColParNumTri(1), "K0");
  EXPECT_EQ(l.GetNomColParNumTri(2), "K1");
}

TEST(CurseursTri, DragAgainstTheLeftEndScrollsOneColumnPerMove) {
  ListeTri l(10, 1);
  l.Grille()->DefinirColonneGauche(5);
  ASSERT_EQ(l.Grille()->ColonneGauche(), 5);
  l.SetNomColParNumTri(1, "K6");
  TCurseurTri& c = *l.GetCurseurTri(1);
  Souris(c, QEvent::MouseButtonPress, c.Image().Width() / 2);
  ASSERT_TRUE(c.Deplacement());
  for (int attendu : {4, 3, 2}) {
    Souris(c, QEvent::MouseMove, -400);
    EXPECT_EQ(l.Grille()->ColonneGauche(), attendu);
    EXPECT_EQ(c.x(), 1);
  }
  // Without the horizontal bar nothing scrolls.
  l.SetScrollBars(TScrollStyle::ssVertical);
  Souris(c, QEvent::MouseMove, -400);
  EXPECT_EQ(l.Grille()->ColonneGauche(), 2);
  Souris(c, QEvent::MouseButtonRelease, -400);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CurseursTri, PressDuringAnEditOnlyEndsIt) {
  ListeTri l(5, 1);
  l.SetNomColParNumTri(1, "K1");
  int fins = 0;
  auto precedent = TSingletonGestionSaisies::DefinirTestEnSaisie([&fins] {
    ++fins;
    return true;
  });
  TCurseurTri& c = *l.GetCurseurTri(1);
  Souris(c, QEvent::MouseButtonPress, 4);
  TSingletonGestionSaisies::DefinirTestEnSaisie(precedent);
  EXPECT_GE(fins, 1);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParSortirSiEnSaisie);
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  EXPECT_FALSE(c.Deplacement());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CurseursTri, PointerComesBackHoweverTheDragEnds) {
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  struct Cas {
    const char* nom;
    std::function<void(std::unique_ptr<ListeTri>&, TCurseurTri&)> fin;
  };
  const Cas cas[] = {
      {"release", [](auto&, TCurseurTri& c) { Souris(c, QEvent::MouseButtonRelease, 4); }},
      {"list hidden", [](auto& l, TCurseurTri&) { l->hide(); }},
      {"list destroyed", [](auto& l, TCurseurTri&) { l.reset(); }},
      {"grab lost", [](auto&, TCurseurTri& c) {
         QEvent e(QEvent::UngrabMouse);
         QApplication::sendEvent(&c, &e);
       }},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    auto l = std::make_unique<ListeTri>(5, 1);
    l->SetNomColParNumTri(1, "K1");
    TCurseurTri& c = *l->GetCurseurTri(1);
    Souris(c, QEvent::MouseButtonPress, 4);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    k.fin(l, c);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
  }
}

TEST(CurseursTri, SortPopupAndBandClick) {
  ListeTri une(5, 1);
  EXPECT_EQ(une.MenuTris(), nullptr);
  // One sort: a click in the band puts cursor 1 on the column at once.
  une.SetNomColParNumTri(1, "K0");
  une.Oublier();
  const QPoint p(1 + 61 * 3 + 10, 5);
  QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(p), QPointF(une.BandeTri()->mapToGlobal(p)), Qt::LeftButton,
                      Qt::NoButton, {});
  QApplication::sendEvent(une.BandeTri(), &relache);
  EXPECT_EQ(une.NomColonneBande(), "K3");
  EXPECT_EQ(une.GetNomColParNumTri(1), "K3");
  EXPECT_EQ(une.Tris, 1);

  ListeTri deux(5, 2);
  ASSERT_NE(deux.MenuTris(), nullptr);
  deux.SetLibelleParNumTri(2, "Nom");
  const QList<QAction*> items = deux.MenuTris()->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text().toStdString(), "Trier");
  EXPECT_EQ(items[1]->text().toStdString(), "Nom");
  EXPECT_EQ(items[1]->data().toInt(), 2);
  // An item puts its cursor on the column last clicked in the band.
  deux.SetNomColParNumTri(1, "K0");
  deux.SetNomColParNumTri(2, "K1");
  // The popup runs its own loop: it is closed as soon as it opens.
  bool ouvert = false;
  QTimer::singleShot(0, deux.MenuTris(), [&] {
    ouvert = deux.MenuTris()->isVisible();
    deux.MenuTris()->close();
  });
  QApplication::sendEvent(deux.BandeTri(), &relache);
  EXPECT_TRUE(ouvert);
  EXPECT_EQ(deux.NomColonneBande(), "K3");
  deux.Oublier();
  items[1]->trigger();
  EXPECT_EQ(deux.GetNomColParNumTri(2), "K3");
  EXPECT_EQ(deux.Tris, 1);
  EXPECT_EQ(deux.Changes, Bits(2));
}

}  // namespace essai_ui_controls_list_curseurs_tri
