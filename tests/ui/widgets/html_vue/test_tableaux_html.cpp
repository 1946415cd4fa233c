// The layout of tables: natural column widths, the shrinking rule, captions,
// cell alignment and fills.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "ui/controls/Canevas.h"
#include "ui/widgets/html/DocumentHtml.h"
#include "ui/widgets/html/vue/MiseEnPageHtml.h"

namespace essai_ui_widgets_html_vue_tableaux_html {

using namespace kc::ui;
using TDoc = THtmlDocument;

struct Tableau {
  // R, the table's layout rectangle, is the drawing rectangle less 2 pixels.
  Tableau(const std::string& html, int largeurR) : Image(largeurR + 4, 400, QImage::Format_RGB32), Canvas(Image) {
    Image.fill(Qt::black);
    Doc.SetHTMLString(html);
    if (!Doc.PrepareDocument()) ADD_FAILURE() << "no node read from " << html;
    TRect taille;
    TDoc::TypeDrawErrors erreurs = 0;
    Draw(Doc, Canvas, {0, 0, Image.width(), Image.height()}, taille, erreurs, 0);
  }
  std::vector<THtmlContent*> Noeuds(TypeHtmlBlock type) const {
    std::vector<THtmlContent*> n;
    for (THtmlContent* c : Doc.FlatChildNodes())
      if (TDoc::TestBlockType(c, {type})) n.push_back(c);
    return n;
  }
  // The widths of the first row's columns (a cell's rectangle is one pixel
  // wider than its column).
  std::vector<int> Colonnes() const {
    std::vector<int> l;
    const THtmlContent* ligne = Noeuds(hbTr).at(0);
    for (const auto& c : ligne->ChildNodes()) l.push_back(c->Rects().at(0).Width() - 1);
    return l;
  }
  THtmlContent* Texte(const std::string& texte) const {
    for (THtmlContent* c : Doc.FlatChildNodes())
      if (c->ClearText() == texte) return c;
    ADD_FAILURE() << "no text " << texte;
    return nullptr;
  }
  QImage Image;
  TCanvas Canvas;
  TDoc Doc;
};

// A cell holding one text input has a natural width of 112 whatever the
// font (its box is 102 wide, 2 pixels from the pen and 2 after); two, 218;
// an empty cell 4.
std::string Cellule(int saisies) {
  std::string c = "<td>";
  for (int i = 0; i < saisies; ++i) c += "<input type=\"text\" value=\"\">";
  return c + "</td>";
}

TEST(TableauxHtml, NaturalWidthsAndTheShrinkingRule) {
  struct Cas {
    std::vector<int> Saisies;
    int LargeurR;
    std::vector<int> Attendues;
  };
  const Cas cas[] = {
      {{1, 1}, 400, {112, 112}},          // they fit: natural widths kept
      {{0, 0, 4}, 300, {4, 4, 292}},      // one wide column takes what the narrow ones leave
      {{1, 1, 1}, 300, {100, 100, 100}},  // all wide: an equal share each
      {{0, 2, 2}, 300, {4, 148, 148}},    // two wide columns share the rest
  };
  for (const Cas& c : cas) {
    std::string html = "<table><tr>";
    for (int s : c.Saisies) html += Cellule(s);
    html += "</tr></table>";
    Tableau t(html, c.LargeurR);
    EXPECT_EQ(t.Colonnes(), c.Attendues) << html;
  }
}

TEST(TableauxHtml, AShrunkColumnIsMeasuredAgainAtItsWidth) {
  Tableau t("<table><tr><td></td><td>un deux trois quatre cinq six sept huit neuf dix onze douze</td></tr></table>", 150);
  const int lh = t.Canvas.TextHeight("M");
  EXPECT_EQ(t.Colonnes(), (std::vector<int>{4, 146}));
  const TRect ligne = t.Noeuds(hbTr).at(0)->Rects().at(0);
  EXPECT_GT(ligne.Height(), 3 * lh) << "the row takes the wrapped text's height";
  EXPECT_GT(t.Texte("un deux trois quatre cinq six sept huit neuf dix onze douze")->Rects().back().Top, ligne.Top + lh);
}

TEST(TableauxHtml, ACaptionIsCentredAndPushesTheRowsDown) {
  Tableau t("<table><caption>Titre</caption><tr>" + Cellule(2) + "</tr></table>", 400);
  const int lh = t.Canvas.TextHeight("M");
  const int largeurTitre = t.Canvas.TextWidth("Titre");
  const TRect titre = t.Texte("Titre")->Rects().at(0);
  EXPECT_EQ(titre.Left, 2 + (218 - largeurTitre) / 2);
  EXPECT_EQ(titre.Top, 2);
  EXPECT_EQ(t.Noeuds(hbTr).at(0)->Rects().at(0).Top, 2 + (3 * lh) / 2);
}

TEST(TableauxHtml, RightAndCentredCells) {
  Tableau t("<table><tr>" + Cellule(2) + "</tr><tr><td style=\"text-align:right\">ab</td></tr>"
            "<tr><td style=\"text-align:center\">cd</td></tr></table>", 400);
  const TRect ab = t.Texte("ab")->Rects().at(0);
  EXPECT_EQ(ab.Right, 2 + 218 - 2);
  const TRect cd = t.Texte("cd")->Rects().at(0);
  EXPECT_EQ(cd.Left, 2 + (218 - t.Canvas.TextWidth("cd")) / 2);
}

TEST(TableauxHtml, ACellWithoutBackgroundTakesTheDocumentsNotTheTables) {
  Tableau t("<table style=\"background-color:#FF0000\"><tr>" + Cellule(0) + "<td style=\"background-color:#00FF00\"></td></tr></table>", 400);
  const TRect vide = t.Noeuds(hbTd).at(0)->Rects().at(0);
  const TRect verte = t.Noeuds(hbTd).at(1)->Rects().at(0);
  EXPECT_EQ(QColor(t.Image.pixel(vide.Left + 1, vide.Top + 1)), QColor(Qt::white));
  EXPECT_EQ(QColor(t.Image.pixel(verte.Left + 2, verte.Top + 2)), QColor(0, 255, 0));
}

TEST(TableauxHtml, BordersOnlyWhenAsked) {
  for (const bool bordure : {false, true}) {
    Tableau t(std::string("<table") + (bordure ? " border=\"1\"" : "") + "><tr><td>mot</td></tr></table>", 400);
    const TRect cellule = t.Noeuds(hbTd).at(0)->Rects().at(0);
    EXPECT_EQ(QColor(t.Image.pixel(cellule.Left + 1, cellule.Top)), bordure ? QColor(Qt::black) : QColor(Qt::white));
  }
}

TEST(TableauxHtml, ATableWithoutCellsTakesNoRoom) {
  Tableau t("<table><caption>rien</caption><tr></tr></table>apres", 400);
  EXPECT_EQ(t.Texte("apres")->Rects().at(0).Top, 2);
  EXPECT_TRUE(t.Texte("rien")->Rects().empty());
}

}  // namespace essai_ui_widgets_html_vue_tableaux_html
