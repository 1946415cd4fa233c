// The skinned list's skin (its companion, reached through ISkinnable, and
// the skin found among its ancestors), its context menu, the drag ghost's
// colours, drops on its parts, the top-left cell brought back after a
// resize, the grid's events relayed to the list's handlers, and the grid's
// properties on the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>

#include <string>
#include <vector>

#include "ui/controls/Canevas.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/SkinPanel.h"
#include "ui/controls/list/AscenseursListe.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/list/SkinListe.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_list_relais_skin_liste {

using namespace kc;
using namespace kc::ui;

// Writes "column.row" at the cell's top-left corner, so column 1 of row 2 reads "1.2". It draws on
// the canvas the list hands out, and the constructor below gives it to the three columns as both
// of their procedures.
void Texte(TVespraStringList* l, int c, int ligne, TRect& r, TListVespraDrawState) {
  l->GetCanvasDeDessin()->TextOut(r.Left, r.Top, std::to_string(c) + "." + std::to_string(ligne));
}

// A 300 x 200 list of three 60-wide columns and 41 rows (one fixed), shown.
struct ListeEssai : TNvSkinListe {
  // Builds the list but leaves it hidden, so that a test can check what holds before the first
  // show; those that need a settled layout call Montrer. Rows count from 0 with the fixed one
  // first, so data rows run from 1 to 40.
  explicit ListeEssai(QWidget* parent = nullptr) : TNvSkinListe(parent) {
    // Three columns of 60 take 180 of the 300, so at this size nothing needs scrolling sideways.
    // The test on column changes relies on that.
    resize(300, 200);
    for (const char* nom : {"Code", "Nom", "Prenom"})
      Grille()->AjouterColonneAvecProcedures(nom, 60, "", nullptr, &Texte, nullptr, &Texte);
    Grille()->SetRowCount(41);
  }
  // Pending layout and paint events are run here, so that geometry and visibility read just
  // afterwards are those of the shown list.
  void Montrer() {
    show();
    QApplication::processEvents();
  }
};

// The centre of a data row's first cell, in the grid's viewport.
QPoint PointLigne(const TVespraStringList& g, int ligne) {
  // The midpoint is taken in whole pixels: a cell going from 0 to 60 and from 20 to 40 gives (30,
  // 30), well away from its borders.
  const TRect r = g.RectangleCellule(0, ligne);
  return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// The skin is given through the interface, then read back on the list, on its companion and on the
// grid, which shows that the three share one state.
TEST(RelaisSkinListe, SkinDataGivenThroughISkinnableAppliesItsColours) {
  ListeEssai l;
  TNvbsSkinData skin;
  const TJeuxCouleurs bleuet = JeuCouleursPredefini(TypeJeuCouleursPredefini::jcBleuet);
  skin.SetSkinJeuxCouleurs(bleuet);
  // These two are set before the skin is given. The grid must show them afterwards, whereas its
  // fixed colours come from the colour set.
  l.CouleurCreation = TColor(0x00C0FF);
  l.CouleurTexteCreationSkin = TColor(0x123456);
  ISkinnable* skinnable = Skinnable(&l);
  ASSERT_NE(skinnable, nullptr);
  EXPECT_FALSE(skinnable->IsInitialized());
  EXPECT_FALSE(l.AvecSkin());
  // With no skin the light colour is a fixed 0x808080. The same call made once the skin is there
  // must give the set's own CouleurLegere.
  EXPECT_EQ(TNvSkinListe::GetCouleurLegereListe(l.Grille()), TColor(0x808080));
  skinnable->SetNvSkinData(&skin);
  EXPECT_TRUE(l.NvSkinInformations().IsInitialized());
  EXPECT_EQ(skinnable->GetNvSkinData(), &skin);
  EXPECT_TRUE(l.AvecSkin());
  EXPECT_EQ(l.Color(), bleuet.CouleurMoyen1);
  EXPECT_EQ(l.Grille()->FixedColor(), bleuet.CouleurLight);
  EXPECT_EQ(l.Grille()->CouleurTexteFixe(), bleuet.CouleurFoncee);
  EXPECT_EQ(l.Grille()->CreateColor(), TColor(0x00C0FF));
  EXPECT_EQ(l.Grille()->CouleurTexteCreation(), TColor(0x123456));
  EXPECT_EQ(TNvSkinListe::GetCouleurLegereListe(l.Grille()), bleuet.CouleurLegere);
  // The event and the font switch are the companion's.
  skinnable->SetUseSkinFont(false);
  // Written through the interface and read through the companion: a copy kept on either side would
  // show here.
  EXPECT_FALSE(l.NvSkinInformations().GetUseSkinFont());
  EXPECT_TRUE(bool(skinnable->GetOnInitialiseSkinData()));
  // Detaches the skin. It is declared after the list and so is destroyed first; after this call
  // the list no longer points to it.
  skinnable->ResetSkinData(true);
  EXPECT_FALSE(l.IsInitialized());
  EXPECT_EQ(l.GetNvSkinData(), nullptr);
}

// The list is given no skin of its own. It must find the panel's by going up its parents, and do
// so when painted, not when built.
TEST(RelaisSkinListe, FirstPaintTakesTheSkinOfAnAncestor) {
  TNvbsSkinData skin;
  const TJeuxCouleurs bleuet = JeuCouleursPredefini(TypeJeuCouleursPredefini::jcBleuet);
  skin.SetSkinJeuxCouleurs(bleuet);
  TNvSkinPanel panneau;
  panneau.resize(320, 220);
  panneau.SetNvSkinData(&skin);
  // Qt's parent owns the list and deletes it, hence no delete here. The panel is declared after
  // the skin, so panel and list go before the skin they use.
  auto* l = new ListeEssai(&panneau);
  // The panel already has its skin at this point, so a false answer shows that the constructor
  // does not look for one.
  EXPECT_FALSE(l->IsInitialized());
  panneau.show();
  QApplication::processEvents();
  // repaint paints at once, where update would only queue it, so the checks below do not depend on
  // what the show has already painted.
  l->repaint();
  EXPECT_EQ(l->GetNvSkinData(), &skin);
  EXPECT_EQ(l->Grille()->FixedColor(), bleuet.CouleurLight);
}

// A menu that records where it opens instead of running.
class TMenuTemoin : public TNvPopupMenu {
 public:
  // Screen coordinates, one entry per call: the size tells whether the menu opened, and the test
  // compares the point with mapToGlobal.
  std::vector<QPoint> Ouvertures;
  void Popup(int X, int Y) override { Ouvertures.emplace_back(X, Y); }
};

// Plays the form's handler. It counts the requests, keeps the last point and says through traite
// whether it deals with the request itself.
struct Demandeur {
  bool Prendre = false;
  int Appels = 0;
  QPoint Point;
  void Demande(QObject*, QPoint p, bool& traite) {
    ++Appels;
    Point = p;
    // Written on every call, false included, so the answer does not depend on what the caller had
    // put in the reference.
    traite = Prendre;
  }
};

// Each case sends one context menu event to a part of the list, then checks three things: the
// point given to the handler, whether the menu opened, and whether the event was kept or left for
// the parent.
TEST(RelaisSkinListe, ContextMenuFromKeyboardOrOverASelectedRow) {
  enum Ou { Clavier, LigneChoisie, AutreLigne, Panneau };
  struct Cas {
    const char* nom;
    Ou ou;
    bool menu;
    bool autoPopup;
    // Becomes the handler's answer. When true the menu must stay closed even over a selected row,
    // and the event still counts as accepted.
    bool priseParEvenement;
    bool ouvert;
    // Expected state of the event afterwards. Accepted without an opened menu means that the list
    // keeps the request to itself; not accepted means that it goes on to the parent.
    bool accepte;
  };
  const Cas cas[] = {
      {"keyboard opens at the top-left corner", Clavier, true, true, false, true, true},
      {"selected row", LigneChoisie, true, true, false, true, true},
      {"unselected row: taken, not opened", AutreLigne, true, true, false, false, true},
      {"outside the grid: taken, not opened", Panneau, true, true, false, false, true},
      {"the event takes it first", LigneChoisie, true, true, true, false, true},
      {"no auto popup: on to the parent from the grid", LigneChoisie, true, false, false, false, false},
      {"no menu: on to the parent from the grid", AutreLigne, false, true, false, false, false},
      {"no menu, outside the grid: kept", Panneau, false, true, false, false, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ListeEssai l;
    // The vertical bar is asked for so that its panel is visible, as the Panneau case clicks on
    // it.
    l.SetScrollBars(TScrollStyle::ssVertical);
    l.Montrer();
    TVespraStringList& g = *l.Grille();
    // Row 2 is the selected one: LigneChoisie aims at row 2 and AutreLigne at row 3.
    g.AjouterLigneSelection(2);
    TMenuTemoin menu;
    menu.AutoPopup = c.autoPopup;
    if (c.menu) l.PopupMenu = &menu;
    Demandeur d;
    d.Prendre = c.priseParEvenement;
    l.OnContextPopup = TContextPopupEvent(&d, &Demandeur::Demande);
    QWidget* cible = g.viewport();
    QPoint point;
    QPoint pointListe;
    switch (c.ou) {
      case Clavier:
        cible = &l;
        // Deliberately different from the expected (0, 0): for a keyboard request the list must
        // ignore the event's position and use its own corner.
        point = QPoint(40, 50);
        pointListe = QPoint(0, 0);
        break;
      case LigneChoisie:
      case AutreLigne:
        point = PointLigne(g, c.ou == LigneChoisie ? 2 : 3);
        // The event is sent in the viewport's coordinates while the handler receives the list's,
        // so the expected point has to be translated.
        pointListe = g.viewport()->mapTo(&l, point);
        break;
      case Panneau:
        ASSERT_TRUE(l.PanneauV()->isVisible());
        cible = l.PanneauV();
        point = QPoint(5, 150);
        pointListe = l.PanneauV()->mapTo(&l, point);
        break;
    }
    QContextMenuEvent e(c.ou == Clavier ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, point,
                        cible->mapToGlobal(point));
    // Qt creates events accepted. The flag is cleared first so that a true read afterwards comes
    // from the handling.
    e.setAccepted(false);
    QApplication::sendEvent(cible, &e);
    // One call whatever the case, even with no menu set, which also shows that passing through
    // grid and list does not ask the form twice.
    EXPECT_EQ(d.Appels, 1);
    EXPECT_EQ(d.Point, pointListe);
    EXPECT_EQ(e.isAccepted(), c.accepte);
    if (c.ouvert) {
      ASSERT_EQ(menu.Ouvertures.size(), 1u);
      // The menu opens at the very point given to the handler, converted to the screen, and its
      // PopupComponent is the list even when the grid was clicked.
      EXPECT_EQ(menu.Ouvertures[0], l.mapToGlobal(pointListe));
      EXPECT_EQ(menu.PopupComponent, &l);
    } else {
      EXPECT_TRUE(menu.Ouvertures.empty());
    }
  }
}

// The menu is made on the first request and kept: the getter installs it as PopupMenu, and a
// second call gives back the same object.
TEST(RelaisSkinListe, ContextMenuIsCreatedOnceAndBecomesThePopup) {
  ListeEssai l;
  EXPECT_EQ(l.PopupMenu, nullptr);
  TNvPopupMenu* menu = l.GetMenuContextuel();
  // dynamic_cast gives null for a null pointer as well as for another type, so this one check
  // covers both.
  ASSERT_NE(dynamic_cast<TNvSkinPopupMenu*>(menu), nullptr);
  EXPECT_EQ(l.PopupMenu, menu);
  EXPECT_EQ(l.GetMenuContextuel(), menu);
  // Storing another one leaves the popup as it is.
  TMenuTemoin autre;
  l.SetMenuContextuel(&autre);
  EXPECT_EQ(l.GetMenuContextuel(), &autre);
  EXPECT_EQ(l.PopupMenu, menu);
}

// Over the grid the ghost takes the selection colour whatever the state. Outside it, the colour is
// 0x0000FF for a deletion and 0x008000 otherwise, a state of 0 included. The text is white
// throughout.
TEST(RelaisSkinListe, GhostColoursWithoutHandler) {
  ListeEssai l;
  l.Montrer();
  TVespraStringList& g = *l.Grille();
  g.SetCouleurSelection(TColor(0x336699));
  // Both points are in screen coordinates, as CouleursFantomeParDefaut expects: the first lies in
  // the grid's viewport, the second on the vertical panel beside it.
  const QPoint dedans = g.viewport()->mapToGlobal(QPoint(10, 30));
  const QPoint dehors = l.PanneauV()->mapToGlobal(QPoint(3, 3));
  struct Cas {
    QPoint point;
    uint8_t etat;
    TColor fond;
  };
  const Cas cas[] = {
      {dedans, EtatListeGlisserSuppression, TColor(0x336699)},
      {dedans, EtatListeGlisserDeplacement, TColor(0x336699)},
      {dehors, EtatListeGlisserSuppression, TColor(0x0000FF)},
      {dehors, EtatListeGlisserDeplacement, TColor(0x008000)},
      {dehors, 0, TColor(0x008000)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y() << " etat " << int(c.etat));
    g.EtatListe = c.etat;
    // 1 is none of the expected colours, so an output left unwritten makes the checks fail.
    TColor fond = 1;
    TColor texte = 1;
    l.CouleursFantomeParDefaut(c.point, fond, texte);
    EXPECT_EQ(fond, c.fond);
    EXPECT_EQ(texte, clWhite);
  }
  // The grid's request goes there, at the pointer.
  QCursor::setPos(dehors);
  // The relay reads the real pointer. Where the platform does not let a program move it, the test
  // stops here with a clear message instead of failing on a colour.
  ASSERT_EQ(QCursor::pos(), dehors) << "the pointer cannot be placed";
  g.EtatListe = EtatListeGlisserSuppression;
  TColor fond = 1;
  TColor texte = 1;
  g.SurAccederCouleursFantome(&g, fond, texte);
  EXPECT_EQ(fond, TColor(0x0000FF));
  EXPECT_EQ(texte, clWhite);
}

// Answers with two colours that the default rule does not give in the test above, so finding them
// proves that the handler was used.
struct Couleurs {
  QObject* Sender = nullptr;
  void Donner(QObject* s, TColor& fond, TColor& texte) {
    Sender = s;
    fond = TColor(0x010203);
    texte = TColor(0x040506);
  }
};

TEST(RelaisSkinListe, GhostColoursFromTheHandlerWithTheListAsSender) {
  ListeEssai l;
  Couleurs c;
  l.SurAccederCouleursFantome = TColorEvent(&c, &Couleurs::Donner);
  TColor fond = 0;
  TColor texte = 0;
  // The grid names itself as Sender, yet the handler must see the list: the form knows the list,
  // not its inner grid.
  l.Grille()->SurAccederCouleursFantome(l.Grille(), fond, texte);
  EXPECT_EQ(c.Sender, &l);
  EXPECT_EQ(fond, TColor(0x010203));
  EXPECT_EQ(texte, TColor(0x040506));
}

struct Glisser {
  bool Accepter = false;
  std::vector<std::string> Vus;
  void Survol(QObject* s, QObject*, int x, int y, bool& accepte) {
    // A missing sender adds " sans" to the entry, which makes the exact comparison of the log fail
    // without a check of its own.
    Vus.push_back("survol " + std::to_string(x) + "," + std::to_string(y) + (s != nullptr ? "" : " sans"));
    accepte = Accepter;
  }
  void Depot(QObject*, QObject*, int x, int y) { Vus.push_back("depot " + std::to_string(x) + "," + std::to_string(y)); }
};

// Events are sent to the grid's viewport, a part of the list. The form's handlers must still be
// called, with positions translated to the list, and their answer must decide whether the drag is
// accepted.
TEST(RelaisSkinListe, DragOverAPartReachesTheListInItsCoordinates) {
  for (bool accepter : {false, true}) {
    SCOPED_TRACE(accepter);
    ListeEssai l;
    l.Montrer();
    Glisser gl;
    gl.Accepter = accepter;
    l.OnDragOver = TDragOverEvent(&gl, &Glisser::Survol);
    l.OnDragDrop = TDragDropEvent(&gl, &Glisser::Depot);
    QWidget* client = l.Grille()->viewport();
    const QPoint p(30, 40);
    // The same place seen from the list: the handlers must log q, not the p that the viewport
    // receives.
    const QPoint q = client->mapTo(&l, p);
    QMimeData donnees;
    donnees.setText("x");
    QDragEnterEvent entree(p, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(client, &entree);
    EXPECT_EQ(entree.isAccepted(), accepter);
    const std::string survol = "survol " + std::to_string(q.x()) + "," + std::to_string(q.y());
    if (!accepter) {
      // Nothing more is sent after a refusal, since Qt gives no drop to a widget that has refused
      // the drag; the log holds the single hover.
      EXPECT_EQ(gl.Vus, std::vector<std::string>{survol});
      continue;
    }
    QDropEvent depot(QPointF(p), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(client, &depot);
    // Two entries exactly: the drop must not ask the hover handler again.
    EXPECT_EQ(gl.Vus, (std::vector<std::string>{survol, "depot " + std::to_string(q.x()) + "," + std::to_string(q.y())}));
  }
}

// A form compares the source of a drag with its list, so the grid, its viewport and the panels all
// answer the list. A widget from elsewhere, or null, comes back unchanged.
TEST(RelaisSkinListe, DragSourceInsideTheListStandsForTheList) {
  ListeEssai l;
  QWidget ailleurs;
  EXPECT_EQ(l.SourceGlisser(l.Grille()), &l);
  EXPECT_EQ(l.SourceGlisser(l.Grille()->viewport()), &l);
  EXPECT_EQ(l.SourceGlisser(l.PanneauH()), &l);
  EXPECT_EQ(l.SourceGlisser(&ailleurs), &ailleurs);
  EXPECT_EQ(l.SourceGlisser(nullptr), nullptr);
}

// Scrolls to the very end, enlarges the list and checks that the top-left cell moves back so that
// no empty room is left after the last rows or columns. Going back to the small size from the
// first cell must then move nothing.
TEST(RelaisSkinListe, ResizeBringsTheTopLeftCellBack) {
  struct Cas {
    const char* nom;
    QSize avant;
    QSize apres;
    bool colonnes;
  };
  const Cas cas[] = {
      {"taller: the last rows fill the grid", QSize(300, 200), QSize(300, 420), false},
      {"wider: the last columns fill the grid", QSize(120, 200), QSize(200, 200), true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ListeEssai l;
    l.resize(c.avant);
    l.SetScrollBars(TScrollStyle::ssBoth);
    l.Montrer();
    TVespraStringList& g = *l.Grille();
    // Computes the furthest top-left cell from which the last cell can still be seen, for the size
    // at the time of the call. It is called before and after the resize and so gives two different
    // answers.
    const auto maximal = [&] {
      return g.CalculerCoinMaximal(TListCoord{g.ColCount() - 1, g.RowCount() - 1}, g.CalculerInfosDessin());
    };
    g.DeplacerCoin(maximal().X, maximal().Y);
    const TListCoord avant{g.ColonneGauche(), g.LigneHaut()};
    l.resize(c.apres);
    QApplication::processEvents();
    const TListCoord attendu = maximal();
    if (c.colonnes) {
      // Without this the case could pass for nothing: if the larger size showed no extra column,
      // the corner would have no reason to move.
      ASSERT_LT(attendu.X, avant.X) << "the new size must show more columns";
      EXPECT_EQ(g.ColonneGauche(), attendu.X);
    } else {
      ASSERT_LT(attendu.Y, avant.Y) << "the new size must show more rows";
      EXPECT_EQ(g.LigneHaut(), attendu.Y);
    }
    // A list at its first cell stays there.
    g.DeplacerCoin(g.FixedCols(), g.FixedRows());
    l.resize(c.avant);
    EXPECT_EQ(g.ColonneGauche(), g.FixedCols());
    EXPECT_EQ(g.LigneHaut(), g.FixedRows());
  }
}

// Records the Sender of every event and answers what it is told.
struct Temoin {
  // One entry per call, so its size also tells how many times the handler ran.
  std::vector<QObject*> Senders;
  bool Reponse = false;
  void Notifie(QObject* s) { Senders.push_back(s); }
  bool Question(QObject* s) {
    Senders.push_back(s);
    return Reponse;
  }
  bool Requete(QObject* s, TListCoord) {
    Senders.push_back(s);
    return Reponse;
  }
  void Deplace(QObject* s, int, int) { Senders.push_back(s); }
  std::string Hint(QObject* s, int, int) {
    Senders.push_back(s);
    return "h";
  }
};

// The grid's events reach the list's handlers with the list (or, for the
// end of an edit, the grid) as Sender; requests are granted without one.
TEST(RelaisSkinListe, GridEventsReachTheListsHandlers) {
  struct Cas {
    const char* nom;
    // Sets the list's handler (null: leaves it unset).
    void (*relier)(TNvSkinListe&, Temoin*);
    // Fires the grid's event; its answer (true for a notification).
    bool (*declencher)(TVespraStringList&);
    // The answer expected while the list has no handler: true for a granted request or a
    // notification, false for SurCreation and for the hint, whose text is then not "h".
    bool sansHandler;
    bool grilleSender;
    // Set for events that return a bool of their own; the handler's answer must then come back to
    // the grid unchanged.
    bool question = false;
  };
  using L = TNvSkinListe;
  using G = TVespraStringList;
  // The lambdas capture nothing, which lets them convert to the plain function pointers of Cas.
  // For notifications, which return nothing, the comma operator makes the result true.
  const Cas cas[] = {
      {"OnClick", [](L& l, Temoin* t) { l.OnClick = TNotifyEvent(t, &Temoin::Notifie); },
       [](G& g) { return g.OnClick(&g), true; }, true, false},
      {"OnDblClick", [](L& l, Temoin* t) { l.OnDblClick = TNotifyEvent(t, &Temoin::Notifie); },
       [](G& g) { return g.OnDblClick(&g), true; }, true, false},
      {"OnMouseLeave", [](L& l, Temoin* t) { l.OnMouseLeave = TNotifyEvent(t, &Temoin::Notifie); },
       [](G& g) { return g.OnMouseLeave(&g), true; }, true, false},
      {"OnRowMoved", [](L& l, Temoin* t) { l.OnRowMoved = TMovedEvent(t, &Temoin::Deplace); },
       [](G& g) { return g.OnRowMoved(&g, 1, 2), true; }, true, false},
      {"OnColumnMoved", [](L& l, Temoin* t) { l.OnColumnMoved = TMovedEvent(t, &Temoin::Deplace); },
       [](G& g) { return g.OnColumnMoved(&g, 1, 2), true; }, true, false},
      {"SurSelection", [](L& l, Temoin* t) { l.SurSelection = TSelectEvent(t, &Temoin::Notifie); },
       [](G& g) { return g.SurSelection(&g), true; }, true, false},
      {"SurSuppression", [](L& l, Temoin* t) { l.SurSuppression = TSelectEvent(t, &Temoin::Notifie); },
       [](G& g) { return g.SurSuppression(&g), true; }, true, false},
      {"SurModification", [](L& l, Temoin* t) { l.SurModification = TColEvent(t, &Temoin::Notifie); },
       [](G& g) { return g.SurModification(&g), true; }, true, false},
      {"SurSauverPointeurs", [](L& l, Temoin* t) { l.SurSauverPointeurs = TSelectEvent(t, &Temoin::Notifie); },
       [](G& g) { return g.SurSauverPointeurs(&g), true; }, true, false},
      {"SurRestaurerPointeurs", [](L& l, Temoin* t) { l.SurRestaurerPointeurs = TSelectEvent(t, &Temoin::Notifie); },
       [](G& g) { return g.SurRestaurerPointeurs(&g), true; }, true, false},
      {"SurCreation: false without a handler", [](L& l, Temoin* t) { l.SurCreation = TCreationEvent(t, &Temoin::Question); },
       [](G& g) { return g.SurCreation(&g); }, false, false, true},
      {"SurRequeteSelection", [](L& l, Temoin* t) { l.SurRequeteSelection = TRequeteEvent(t, &Temoin::Requete); },
       [](G& g) { return g.SurRequeteSelection(&g, TListCoord{1, 2}); }, true, false, true},
      {"SurRequeteSuppression", [](L& l, Temoin* t) { l.SurRequeteSuppression = TRequeteEvent(t, &Temoin::Requete); },
       [](G& g) { return g.SurRequeteSuppression(&g, TListCoord{1, 2}); }, true, false, true},
      {"SurRequeteModification",
       [](L& l, Temoin* t) { l.SurRequeteModification = TRequeteEvent(t, &Temoin::Requete); },
       [](G& g) { return g.SurRequeteModification(&g, TListCoord{1, 2}); }, true, false, true},
      {"SurRequeteCreation", [](L& l, Temoin* t) { l.SurRequeteCreation = TRequeteEvent(t, &Temoin::Requete); },
       [](G& g) { return g.SurRequeteCreation(&g, TListCoord{1, 2}); }, true, false, true},
      {"SurRequeteDeplacement (shown)",
       [](L& l, Temoin* t) { l.SurRequeteDeplacement = TRequeteEvent(t, &Temoin::Requete); },
       [](G& g) { return g.SurRequeteDeplacement(&g, TListCoord{1, 2}); }, true, false, true},
      {"OnVespraHint", [](L& l, Temoin* t) { l.OnVespraHint = THintEvent(t, &Temoin::Hint); },
       [](G& g) { return g.OnVespraHint(&g, 1, 2) == "h"; }, false, false},
      {"SurTerminerEdition: the grid as Sender",
       [](L& l, Temoin* t) { l.SurTerminerEdition = TVespraTerminerEditionProc(t, &Temoin::Notifie); },
       [](G& g) { return g.SurTerminerEdition(&g), true; }, true, true},
      {"SurTerminerCreation: the grid as Sender, true without a handler",
       [](L& l, Temoin* t) { l.SurTerminerCreation = TVespraTerminerCreationProc(t, &Temoin::Question); },
       [](G& g) { return g.SurTerminerCreation(&g); }, true, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ListeEssai l;
    // The list has to be visible here, as SurRequeteDeplacement is refused while it is hidden.
    l.Montrer();
    TVespraStringList& g = *l.Grille();
    // Done before any handler is attached, since the loop below leaves one in place.
    EXPECT_EQ(c.declencher(g), c.sansHandler);
    // Both answers are tried, because a relay that returned a constant would pass with one of
    // them.
    for (bool reponse : {false, true}) {
      Temoin t;
      t.Reponse = reponse;
      // Attached again at each turn: the previous Temoin has been destroyed, and the list must not
      // call it.
      c.relier(l, &t);
      const bool rendu = c.declencher(g);
      ASSERT_EQ(t.Senders.size(), 1u);
      // The casts give both branches of the conditional the same type, as the grid and the list
      // are of unrelated classes.
      EXPECT_EQ(t.Senders[0], c.grilleSender ? static_cast<QObject*>(&g) : static_cast<QObject*>(&l));
      // A question answers the handler's answer.
      if (c.question) {
        EXPECT_EQ(rendu, reponse);
      }
    }
  }
}

// The handler would agree to everything, so each refusal comes from the list. It checks real
// visibility: a list not hidden itself but in a hidden parent refuses too.
TEST(RelaisSkinListe, MovesAreRefusedWhileTheListOrAParentIsHidden) {
  QWidget parent;
  auto* l = new ListeEssai(&parent);
  Temoin t;
  t.Reponse = true;
  l->SurRequeteDeplacement = TRequeteEvent(&t, &Temoin::Requete);
  TVespraStringList& g = *l->Grille();
  const auto demander = [&] { return g.SurRequeteDeplacement(&g, TListCoord{0, 1}); };
  EXPECT_FALSE(demander());
  parent.show();
  QApplication::processEvents();
  EXPECT_TRUE(demander());
  l->hide();
  EXPECT_FALSE(demander());
  // The list is shown again first, so that the hidden parent is the sole cause of the next
  // refusal.
  l->show();
  parent.hide();
  EXPECT_FALSE(demander());
  // Four requests were made and one reached the handler, the one made while list and parent were
  // both visible.
  EXPECT_EQ(t.Senders.size(), 1u);
}

// A column moved or resized, or rows resized, lays the list out before the
// form hears of it: the horizontal bar already follows the new widths.
TEST(RelaisSkinListe, ColumnChangesLayTheListOutBeforeTheEvent) {
  ListeEssai l;
  l.SetScrollBars(TScrollStyle::ssBoth);
  l.Montrer();
  TVespraStringList& g = *l.Grille();
  ASSERT_FALSE(l.PanneauH()->ScrollBar()->isEnabled()) << "the three columns must fit at first";
  bool barreActive = false;
  struct Ecoute {
    TNvSkinListe* l;
    bool* vu;
    // The bar's state is noted inside the handler. Read after the event it would not tell whether
    // the layout came before or after the call.
    void Taille(QObject*, int) { *vu = l->PanneauH()->ScrollBar()->isEnabled(); }
  } ecoute{&l, &barreActive};
  l.SurTailleColonneChangee = TSizeEvent(&ecoute, &Ecoute::Taille);
  // Fired with no width changed: the bar stays disabled, so the later true is due to the new width
  // alone.
  g.SurTailleColonneChangee(&g, 1);
  EXPECT_FALSE(barreActive);
  // The columns now take 60 + 400 + 60 = 520 for a list 300 wide, so the horizontal bar must
  // become active.
  g.SetColWidths(1, 400);
  g.SurTailleColonneChangee(&g, 1);
  EXPECT_TRUE(barreActive);
}

struct Suite {
  QObject* Sender = nullptr;
  void Continuer(QObject* s, TListCoord, TypeToucheDeValidation, TListCoord& d) {
    Sender = s;
    // An offset that the default rule gives for none of the keys tried below, so it can be told
    // from the grid's own answer.
    d = TListCoord{3, 4};
  }
  int Dessins = 0;
  QObject* SenderDessin = nullptr;
  void Dessin(QObject* s, int, int, TRect&, TListVespraDrawState) {
    SenderDessin = s;
    ++Dessins;
  }
};

// After an in-place edit the list's handler gives the next cell's offset
// (the grid as Sender); without one the grid's own rule applies. Each
// cell painted reaches the list's OnDrawCell.
TEST(RelaisSkinListe, EditContinuationAndCellDrawing) {
  ListeEssai l;
  TVespraStringList& g = *l.Grille();
  struct Cas {
    TypeToucheDeValidation touche;
    TListCoord attendu;
  };
  // With no handler the offset is in columns then rows: Enter goes one row down (0, 1), the left
  // arrow one column back (-1, 0), Tab one column on (1, 0).
  for (const Cas& c : {Cas{tvRetour, {0, 1}}, Cas{tvFlecheGauche, {-1, 0}}, Cas{tvTabulationAvant, {1, 0}}}) {
    // The two offsets start from different values, so they can be equal afterwards only if at
    // least one was written; the expected pair then settles both.
    TListCoord d{9, 9};
    TListCoord parDefaut{8, 8};
    g.SurContinuerEdition(&g, TListCoord{1, 2}, c.touche, d);
    g.DecalageSuivantParDefaut(TListCoord{1, 2}, c.touche, parDefaut);
    EXPECT_EQ(d.X, parDefaut.X);
    EXPECT_EQ(d.Y, parDefaut.Y);
    EXPECT_EQ(d.X, c.attendu.X);
    EXPECT_EQ(d.Y, c.attendu.Y);
  }
  Suite suite;
  l.SurContinuerEdition = TVespraContinuerEditionProc(&suite, &Suite::Continuer);
  l.OnDrawCell = TVespraDrawCellEvent(&suite, &Suite::Dessin);
  TListCoord d{0, 0};
  g.SurContinuerEdition(&g, TListCoord{1, 2}, tvRetour, d);
  EXPECT_EQ(suite.Sender, &g);
  EXPECT_EQ(d.X, 3);
  EXPECT_EQ(d.Y, 4);
  l.Montrer();
  g.viewport()->repaint();
  // The number of cells painted depends on the size and on how often the window paints, hence a
  // lower bound and no exact count.
  EXPECT_GT(suite.Dessins, 0);
  // Drawing names the list as Sender, unlike the continuation of an edit just above, which names
  // the grid.
  EXPECT_EQ(suite.SenderDessin, &l);
}

// The list's column count is the grid's, and the horizontal bar follows it
// at once; disabling the list disables the grid only.
TEST(RelaisSkinListe, ColumnCountAndEnabledAreTheGrids) {
  TNvSkinListe l;
  l.resize(300, 200);
  l.SetScrollBars(TScrollStyle::ssBoth);
  l.SetRowCount(10);
  l.show();
  QApplication::processEvents();
  l.SetColCount(2);
  EXPECT_EQ(l.Grille()->ColCount(), 2);
  EXPECT_FALSE(l.PanneauH()->ScrollBar()->isEnabled());
  // No events are processed between this call and the check of the bar, so the layout must be
  // redone within SetColCount itself.
  l.SetColCount(12);
  EXPECT_EQ(l.ColCount(), 12);
  EXPECT_TRUE(l.PanneauH()->ScrollBar()->isEnabled());
  // Enabled is the list's own property and isEnabled is Qt's. Disabling the Qt widget would
  // disable its children too, scroll bars included; here the person can still scroll a disabled
  // list.
  l.SetEnabled(false);
  EXPECT_FALSE(l.Enabled());
  EXPECT_FALSE(l.Grille()->isEnabled());
  EXPECT_TRUE(l.isEnabled());
  EXPECT_TRUE(l.PanneauV()->isEnabled());
}

}  // namespace essai_ui_controls_list_relais_skin_liste
