// The HTML viewer: sizes, the re-layout after resizes, inputs, selects,
// links, keys, cursors and the debug window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <string>
#include <vector>

#include "ui/controls/Canevas.h"
#include "ui/controls/list/GestionSaisies.h"
#include "ui/widgets/html/DocumentHtml.h"
#include "ui/widgets/html/vue/DebuggerHtml.h"
#include "ui/widgets/html/vue/VisionneuseHtml.h"
#include "ui/widgets/html/vue/ZoneDessin.h"

namespace essai_ui_widgets_html_vue_visionneuse_html {

using namespace kc::ui;
using TDoc = THtmlDocument;

// Drives a viewer with simulated mouse, key and resize events and checks what it lays out, edits,
// opens and reports. Most tests use one helper that loads the markup, records button clicks and
// opened links in two lists, and waits for the layout to settle. That wait matters because clicks
// are aimed at node rectangles, which only a layout provides. The rectangles are in the
// coordinates of the viewer's inner zone, so mouse events on nodes go to the zone, while
// navigation keys go to the viewer.
std::string TexteLong(int mots) {
  std::string t;
  for (int i = 0; i < mots; ++i) t += "mot" + std::to_string(i) + " ";
  return t;
}

// The handlers keep a pointer to this object, so it must stay where it was built.
struct Visionneuse {
  explicit Visionneuse(const std::string& html, int largeur = 300, int hauteur = 200) {
    V.resize(largeur, hauteur);
    V.SetHTMLText(html);
    V.OnButtonClick = TNvHTMLViewerEvent(this, &Visionneuse::Bouton);
    // Links are recorded here instead of being opened, so no test starts a browser or a mail
    // program.
    V.OuvrirLien = [this](const QUrl& url) { Ouverts.push_back(url.toString().toStdString()); };
    V.show();
    if (!QTest::qWaitForWindowExposed(&V)) ADD_FAILURE() << "the viewer was not shown";
    Stable();
  }
  // Waits for the layout that showing may have started.
  void Stable() {
    // The viewer lays out again only after a short delay; the wait lets that delay run out.
    QTest::qWait(80);
    QCoreApplication::processEvents();
  }
  void Bouton(TNvHTMLViewer*, THtmlContent* noeud) { Clics.push_back(noeud); }
  THtmlContent* Premier(TypeHtmlInLine type) const {
    for (THtmlContent* n : const_cast<TNvHTMLViewer&>(V).Document().FlatChildNodes())
      if (TDoc::TestInLineType(n, {type})) return n;
    ADD_FAILURE() << "no such node";
    return nullptr;
  }
  // For a node spread over several lines this is the centre of its first rectangle only. A node
  // without a rectangle makes at() throw.
  QPoint Centre(const THtmlContent* n) const {
    const TRect r = n->Rects().at(0);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  TNvHTMLViewer V;
  std::vector<THtmlContent*> Clics;
  std::vector<std::string> Ouverts;
};

TEST(VisionneuseHtml, SizeLimitsGiveAWidthUpToTheLimitAndAScrollingHeight) {
  TNvHTMLViewer v;
  v.resize(500, 500);
  v.SetSizeLimits(300, 100);
  v.SetHTMLText(TexteLong(200));
  // The width lost to the scroll bar and to the frame on both sides; the zone gets what is left of
  // the limit.
  const int a = v.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &v) + 2 * v.frameWidth();
  EXPECT_LE(v.width(), 300);
  // Lines break between words, so the text may stop short of the limit; 60 pixels is the slack
  // allowed for that.
  EXPECT_GT(v.width(), 300 - 60) << "the text fills the width it was measured in";
  EXPECT_EQ(v.height(), 100);
  EXPECT_EQ(v.Zone().width(), 300 - a);
  EXPECT_GT(v.Zone().height(), 300) << "the zone is as tall as the text";
}

TEST(VisionneuseHtml, QuickResizesLayOutOnceAfterTheLast) {
  Visionneuse s(TexteLong(50));
  const int avant = s.V.NombreMisesEnPage();
  for (int i = 1; i <= 5; ++i) {
    s.V.resize(300 + 10 * i, 200);
    // Delivers each resize at once, without leaving time for the layout delay to run out between
    // two of them.
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(s.V.NombreMisesEnPage(), avant);
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.V.NombreMisesEnPage() > avant; }, 2000));
  // Waits once more after the first layout, so that a second one, if any were pending, would be
  // counted below.
  QTest::qWait(80);
  EXPECT_EQ(s.V.NombreMisesEnPage(), avant + 1);
}

TEST(VisionneuseHtml, ACheckboxTogglesOnReleaseAndReportsOnce) {
  Visionneuse s("<input type=\"checkbox\" value=\"0\"> lu");
  auto* caseACocher = static_cast<THtmlInLine*>(s.Premier(hiInput));
  const QPoint p = s.Centre(caseACocher);
  QTest::mousePress(&s.V.Zone(), Qt::LeftButton, {}, p);
  // The press alone changes nothing: both the toggle and the report belong to the release.
  EXPECT_FALSE(caseACocher->Checked());
  EXPECT_TRUE(s.Clics.empty());
  QTest::mouseRelease(&s.V.Zone(), Qt::LeftButton, {}, p);
  EXPECT_TRUE(caseACocher->Checked());
  EXPECT_EQ(s.Clics, std::vector<THtmlContent*>{caseACocher});
}

TEST(VisionneuseHtml, AButtonReportsOnRelease) {
  Visionneuse s("<input type=\"submit\" value=\"Envoyer\">");
  THtmlContent* bouton = s.Premier(hiInput);
  QTest::mousePress(&s.V.Zone(), Qt::LeftButton, {}, s.Centre(bouton));
  EXPECT_TRUE(s.Clics.empty());
  QTest::mouseRelease(&s.V.Zone(), Qt::LeftButton, {}, s.Centre(bouton));
  EXPECT_EQ(s.Clics, std::vector<THtmlContent*>{bouton});
}

TEST(VisionneuseHtml, ATextInputIsEditedInPlace) {
  Visionneuse s("Nom : <input type=\"text\" value=\"avant\">");
  THtmlContent* saisie = s.Premier(hiInput);
  bool vue = false;
  // Armed before the click, because the checks come right after it: the typing has to be done by
  // the time mouseClick returns.
  QTimer::singleShot(0, [&] {
    auto controle = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    QWidget* edition = controle ? controle->HandleSaisie() : nullptr;
    // Leaves vue false, so that the test fails with its own message instead of on a null pointer.
    if (!edition) return;
    vue = true;
    // Selects the old text, so that the typed one replaces it instead of being added to it.
    QTest::keyClick(edition, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edition, "apres");
    // Return ends the edit and writes the value back to the node.
    QTest::keyClick(edition, Qt::Key_Return);
  });
  QTest::mouseClick(&s.V.Zone(), Qt::LeftButton, {}, s.Centre(saisie));
  ASSERT_TRUE(vue) << "no edit was opened over the input";
  EXPECT_EQ(saisie->ClearText(), "apres");
  EXPECT_TRUE(saisie->Updated());
}

TEST(VisionneuseHtml, ASelectValueIsPickedFromTheDropDownAndEscapeClosesIt) {
  // Long text on both sides puts the select far down and leaves room to scroll it near the top of
  // the view.
  Visionneuse s(TexteLong(300) + "<select>rouge<br>vert<br>bleu</select>" + TexteLong(300));
  THtmlContent* select = s.Premier(hiSelect);
  const int haut = select->Rects().at(0).Top;
  // The select has to be in view before the click; this leaves it 20 pixels below the top edge.
  s.V.verticalScrollBar()->setValue(haut - 20);
  QTest::mouseClick(&s.V.Zone(), Qt::LeftButton, {}, s.Centre(select));
  QListWidget& liste = s.V.ListeDeroulante();
  ASSERT_TRUE(liste.isVisible());
  ASSERT_GE(liste.count(), 3);
  QListWidgetItem* vert = liste.findItems("vert", Qt::MatchExactly).value(0);
  ASSERT_NE(vert, nullptr);
  // An item view takes its mouse events on its viewport, and visualItemRect is in that viewport's
  // coordinates.
  QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, liste.visualItemRect(vert).center());
  EXPECT_EQ(select->ClearText(), "vert");
  EXPECT_FALSE(liste.isVisible());
  QTest::mouseClick(&s.V.Zone(), Qt::LeftButton, {}, s.Centre(select));
  ASSERT_TRUE(liste.isVisible());
  // Kept to show that Escape only closes the list and leaves the scroll position alone.
  const int position = s.V.verticalScrollBar()->value();
  QTest::keyClick(&s.V, Qt::Key_Escape);
  EXPECT_FALSE(liste.isVisible());
  EXPECT_EQ(s.V.verticalScrollBar()->value(), position);
}

TEST(VisionneuseHtml, KeysMoveByTheirSteps) {
  Visionneuse s(TexteLong(600));
  QScrollBar* barre = s.V.verticalScrollBar();
  ASSERT_TRUE(barre->isVisible());
  const int page = s.V.viewport()->height();
  struct Cas {
    Qt::Key Touche;
    int Attendue;
  };
  // The steps are chained, each starting where the one before ended: 0, page, page + 10, page, 0,
  // maximum, 0. Changing their order changes the expected values.
  const Cas cas[] = {
      {Qt::Key_PageDown, page}, {Qt::Key_Down, page + 10}, {Qt::Key_Up, page},
      {Qt::Key_PageUp, 0},      {Qt::Key_End, barre->maximum()}, {Qt::Key_Home, 0},
  };
  for (const Cas& c : cas) {
    QTest::keyClick(&s.V, c.Touche);
    EXPECT_EQ(barre->value(), c.Attendue) << c.Touche;
  }
}

TEST(VisionneuseHtml, TheHandOnlyOverInputsAndLinks) {
  Visionneuse s("texte <a href=\"http://exemple.org\">lien</a> <input type=\"checkbox\">");
  struct Cas {
    THtmlContent* Noeud;
    bool Main;
  };
  THtmlContent* texte = nullptr;
  THtmlContent* lien = nullptr;
  for (THtmlContent* n : s.V.Document().FlatChildNodes()) {
    if (n->ClearText() == "texte ") texte = n;
    if (n->ClearText() == "lien") lien = n;
  }
  ASSERT_TRUE(texte && lien);
  // The plain text comes back at the end to check that the hand is taken away again after a link
  // and an input.
  const Cas cas[] = {{texte, false}, {lien, true}, {s.Premier(hiInput), true}, {texte, false}};
  for (const Cas& c : cas) {
    // Goes one pixel off first, so that the next move is a real one even if the pointer was
    // already at the centre.
    QTest::mouseMove(&s.V.Zone(), s.Centre(c.Noeud) + QPoint(0, 1));
    QTest::mouseMove(&s.V.Zone(), s.Centre(c.Noeud));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.V.Zone().cursor().shape() == Qt::PointingHandCursor, c.Main) << c.Noeud->ClearText();
  }
}

TEST(VisionneuseHtml, OnlyWebAndMailLinksAreOpened) {
  struct Cas {
    const char* Url;
    bool Ouvert;
  };
  // The capitals in the second address check that the scheme is compared without regard to case.
  // Local paths, scripts, anchors and other schemes are refused.
  const Cas cas[] = {
      {"http://exemple.org/a", true},  {"HTTPS://exemple.org", true}, {"mailto:x@exemple.org", true},
      {"file:///etc/passwd", false},   {"javascript:alert(1)", false}, {"/usr/bin/xterm", false},
      {"#ancre", false},               {"ftp://exemple.org", false},
  };
  for (const Cas& c : cas) {
    // A new viewer for each address, so that both lists start empty.
    Visionneuse s(std::string("<a href=\"") + c.Url + "\">lien</a>");
    THtmlContent* lien = nullptr;
    for (THtmlContent* n : s.V.Document().FlatChildNodes())
      if (n->ClearText() == "lien") lien = n;
    ASSERT_NE(lien, nullptr);
    QTest::mouseClick(&s.V.Zone(), Qt::LeftButton, {}, s.Centre(lien));
    EXPECT_EQ(s.Ouverts.size(), c.Ouvert ? 1u : 0u) << c.Url;
    EXPECT_TRUE(s.Clics.empty()) << c.Url;
  }
}

TEST(VisionneuseHtml, TheDebugWindowShowsTheTreeAndClosesOnReload) {
  Visionneuse s("<p>un <b>deux</b></p>");
  QMenu& menu = s.V.MenuDebug();
  ASSERT_EQ(menu.actions().size(), 3);
  // The second action opens the debug window; the third is enabled only while that window exists.
  QAction* voir = menu.actions()[1];
  EXPECT_FALSE(menu.actions()[2]->isEnabled());
  voir->trigger();
  ASSERT_NE(s.V.Debugger(), nullptr);
  EXPECT_TRUE(menu.actions()[2]->isEnabled());
  QTreeWidget& arbre = s.V.Debugger()->Arbre();
  ASSERT_EQ(arbre.topLevelItemCount(), 1);
  int noeuds = 0;
  // Some items may stand for no node, so only those that have one are counted.
  for (QTreeWidgetItemIterator it(&arbre); *it; ++it)
    if (TFHtmlDebugger::Noeud(*it)) ++noeuds;
  EXPECT_EQ(static_cast<size_t>(noeuds), s.V.Document().FlatChildNodes().size());
  s.V.Reload();
  // Reloading closes the window, and the menu has to go back to its first state with it.
  EXPECT_EQ(s.V.Debugger(), nullptr);
  EXPECT_FALSE(voir->isChecked());
  EXPECT_FALSE(menu.actions()[2]->isEnabled());
}

TEST(VisionneuseHtml, TheDebugTreeFollowsTheMouseAndScrollsTheViewer) {
  Visionneuse s(TexteLong(400) + "<b>cible</b>");
  s.V.MenuDebug().actions()[1]->trigger();
  ASSERT_NE(s.V.Debugger(), nullptr);
  THtmlContent* cible = nullptr;
  for (THtmlContent* n : s.V.Document().FlatChildNodes())
    if (n->ClearText() == "cible") cible = n;
  ASSERT_NE(cible, nullptr);
  QTreeWidget& arbre = s.V.Debugger()->Arbre();
  // Selected in the tree: the viewer scrolls to 20 pixels above the node.
  for (QTreeWidgetItemIterator it(&arbre); *it; ++it)
    if (TFHtmlDebugger::Noeud(*it) == cible) arbre.setCurrentItem(*it);
  QScrollBar* barre = s.V.verticalScrollBar();
  // The target is at the end of the text, where 20 pixels above it may lie past the bar's end; the
  // bar then stops at its maximum.
  EXPECT_EQ(barre->value(), std::min(barre->maximum(), cible->Rects().at(0).Top - 20));
  // Under the mouse, with automatic navigation: selected in the tree.
  THtmlContent* premier = s.V.Document().FlatChildNodes().front();
  barre->setValue(0);
  // From elsewhere first: a move to where the pointer already is sends nothing.
  QTest::mouseMove(&s.V.Zone(), s.Centre(premier) + QPoint(0, 1));
  QTest::mouseMove(&s.V.Zone(), s.Centre(premier));
  QCoreApplication::processEvents();
  EXPECT_EQ(TFHtmlDebugger::Noeud(arbre.currentItem()), premier);
  EXPECT_EQ(barre->value(), 0) << "a selection from the viewer does not scroll it";
}

}  // namespace essai_ui_widgets_html_vue_visionneuse_html
