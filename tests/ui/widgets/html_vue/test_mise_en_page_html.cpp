// The layout of HTML documents: sizes, line breaks, cut words, lists,
// inputs, paging and stored sizes, measured and painted on images.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "ui/controls/Canevas.h"
#include "ui/widgets/html/DocumentHtml.h"
#include "ui/widgets/html/vue/MiseEnPageHtml.h"

namespace essai_ui_widgets_html_vue_mise_en_page_html {

using namespace kc::ui;
using TDoc = THtmlDocument;

// A document read from html, and an image to draw it on.
struct Fixture {
  // Members are initialised in the order they are declared, so Image has to stay before Canvas,
  // which is built on it.
  explicit Fixture(const std::string& html, int largeur = 400, int hauteur = 600)
      : Image(largeur, hauteur, QImage::Format_RGB32), Canvas(Image) {
    Image.fill(Qt::white);
    Doc.SetHTMLString(html);
    if (!Doc.PrepareDocument()) ADD_FAILURE() << "no node read from " << html;
  }
  // An empty rectangle stands for the whole image. The returned rectangle is the size Draw
  // reports, and the errors are passed on only when the caller asks for them.
  TRect Dessiner(TDoc::TypeDrawOptions options, TRect rect = {}, TDoc::TypeDrawErrors* erreurs = nullptr) {
    if (rect.Vide()) rect = {0, 0, Image.width(), Image.height()};
    TRect taille;
    TDoc::TypeDrawErrors e = 0;
    Draw(Doc, Canvas, rect, taille, e, options);
    if (erreurs) *erreurs = e;
    return taille;
  }
  // The text nodes in creation order.
  std::vector<THtmlContent*> Textes() const {
    // The pointers belong to Doc. Nodes whose text is empty are left out, so indexes count visible
    // texts only.
    std::vector<THtmlContent*> t;
    for (THtmlContent* n : Doc.FlatChildNodes())
      if (TDoc::TestInLineType(n, {hiText}) && !n->ClearText().empty()) t.push_back(n);
    return t;
  }
  // rang counts from 0 among the nodes of that type: it is decremented only when the type matches,
  // because && stops before it otherwise.
  THtmlContent* Premier(TypeHtmlInLine type, int rang = 0) const {
    for (THtmlContent* n : Doc.FlatChildNodes())
      if (TDoc::TestInLineType(n, {type}) && rang-- == 0) return n;
    ADD_FAILURE() << "no such node";
    return nullptr;
  }
  // The height depends on the font the canvas holds at the time of the call.
  int HauteurLigne() { return Canvas.TextHeight("M"); }
  QImage Image;
  TCanvas Canvas;
  TDoc Doc;
};

TEST(MiseEnPageHtml, OneWordMeasuresItsWidthAndOneLine) {
  Fixture f("Bonjour");
  const int w = f.Canvas.TextWidth("Bonjour");
  const int lh = f.HauteurLigne();
  const TRect taille = f.Dessiner(TDoc::doCalcSize);
  // The layout keeps 2 pixels free on each side, hence the 4 added to the text's width and height.
  EXPECT_EQ(taille.Right, w + 4);
  EXPECT_EQ(taille.Bottom, lh + 4);
  ASSERT_EQ(f.Textes().size(), 1u);
  EXPECT_EQ(f.Textes()[0]->Rects(), (std::vector<TRect>{{2, 2, 2 + w, 2 + lh}}));
}

TEST(MiseEnPageHtml, EmptyDocumentPaintsOnlyTheBackground) {
  QImage image(50, 30, QImage::Format_RGB32);
  image.fill(Qt::black);
  TCanvas canvas(image);
  TDoc doc;
  doc.SetColorBack(0x00FF00);
  TRect taille;
  TDoc::TypeDrawErrors erreurs = 0;
  Draw(doc, canvas, {0, 0, 50, 30}, taille, erreurs, 0);
  // The measured height is that of the content, here none, while the background still fills the
  // rectangle given.
  EXPECT_EQ(taille.Height(), 0);
  EXPECT_EQ(image.pixel(25, 15), QColor(0, 255, 0).rgb());
}

// The line on which the last text starts, in lines of the default font.
TEST(MiseEnPageHtml, LineBreaksNormalAndCompact) {
  struct Cas {
    const char* Html;
    int Normal;
    int Compact;
  };
  const Cas cas[] = {
      {"a<br>b", 1, 1},
      {"a<br><br>b", 2, 1},
      {"a<p>b</p>", 2, 1},
      {"<p>a</p>b", 3, 1},
      {"a<div>b</div>", 1, 1},
      {"a<h3>b</h3>", 1, 1},
  };
  for (const Cas& c : cas) {
    for (bool compact : {false, true}) {
      Fixture f(c.Html);
      f.Dessiner(TDoc::doCalcSize | (compact ? TDoc::doCompactMode : 0));
      // The last text is "b" in each case, and its top tells how many lines were passed.
      const THtmlContent* b = f.Textes().back();
      ASSERT_FALSE(b->Rects().empty()) << c.Html;
      const int lh = f.HauteurLigne();
      // Heading lines are taller: count lines from the tops of the first line.
      const int lignes = (b->Rects()[0].Top - 2 + lh / 2) / (lh + 2);
      EXPECT_EQ(lignes, compact ? c.Compact : c.Normal) << c.Html << (compact ? " compact" : "");
    }
  }
}

TEST(MiseEnPageHtml, AWordWiderThanTheRectangleIsCutOnItsOwnLine) {
  Fixture f("un Anticonstitutionnellement deux", 100, 200);
  const int lh = f.HauteurLigne();
  f.Dessiner(0);
  const THtmlContent* t = f.Textes()[0];
  // A text node has one rectangle for each line it occupies, so three lines give three.
  ASSERT_EQ(t->Rects().size(), 3u);
  const TRect un = t->Rects()[0], long_ = t->Rects()[1], deux = t->Rects()[2];
  EXPECT_EQ(un.Top, 2);
  EXPECT_EQ(long_.Top, 2 + lh + 2);
  EXPECT_EQ(long_.Left, 2);
  EXPECT_EQ(long_.Right, 98);  // cut to the layout width
  EXPECT_EQ(deux.Top, 2 + 2 * (lh + 2));
  EXPECT_EQ(deux.Left, 2);
}

// The left edge of a painted item is its label's left edge in an ordered
// list and its bullet's in an unordered one.
TEST(MiseEnPageHtml, ListLabelsAndBulletsEachListKeepingItsOwnCounter) {
  Fixture f("<ol type=\"I\"><li>un</li><li>deux<ul><li>x</li></ul></li><li>trois</li></ol>");
  f.Dessiner(0);
  const int lh = f.HauteurLigne();
  // The bullet size is a third of the line height, made odd: 16 gives 5, while 18 gives 6 and then
  // 7.
  int s = lh / 3;
  if (s % 2 == 0) ++s;
  // Six bullet sizes separate the list's items from the 2-pixel edge; labels end at x and extend
  // to its left.
  const int x = 2 + 6 * s;
  const THtmlContent* li1 = f.Premier(hiLi, 0);
  const THtmlContent* li2 = f.Premier(hiLi, 1);
  const THtmlContent* interieur = f.Premier(hiLi, 2);
  const THtmlContent* li3 = f.Premier(hiLi, 3);
  // Label widths are measured in the plain style, whatever style the drawing left on the canvas.
  f.Canvas.Font.Style = 0;
  EXPECT_EQ(li1->Rects()[0].Left, x - f.Canvas.TextWidth("I."));
  EXPECT_EQ(li2->Rects()[0].Left, x - f.Canvas.TextWidth("II."));
  // The nested list's margin is the outer item's text margin; its item shows a bullet.
  const int xInterieur = x - f.Canvas.TextWidth("II.") + 2 * s + 6 * s;
  EXPECT_EQ(interieur->Rects()[0].Left, xInterieur + s);
  EXPECT_EQ(li3->Rects()[0].Left, x - f.Canvas.TextWidth("III.")) << "the outer list goes on with its own labels";
  // The item's text starts one bullet size right of its margin.
  EXPECT_EQ(f.Textes()[0]->Rects()[0].Left, x - f.Canvas.TextWidth("I.") + 3 * s);
}

TEST(MiseEnPageHtml, IndentsOfBlockquoteAndFieldset) {
  Fixture f("<blockquote>a</blockquote><fieldset><legend>L</legend>b</fieldset>");
  f.Dessiner(0);
  const int lh = f.HauteurLigne();
  const auto textes = f.Textes();
  ASSERT_EQ(textes.size(), 3u);
  // A blockquote indents by three line heights, a fieldset by half of one, and the fieldset does
  // not inherit the indent of the closed blockquote.
  EXPECT_EQ(textes[0]->Rects()[0].Left, 2 + 3 * lh);
  EXPECT_EQ(textes[1]->Rects()[0].Left, 2 + lh / 2);  // the legend on the frame's line
  EXPECT_EQ(textes[2]->Rects()[0].Left, 2 + lh / 2);
}

TEST(MiseEnPageHtml, BoxesOfInputsAndSelects) {
  Fixture f(
      "<input type=\"text\" value=\"v\"><input type=\"submit\" value=\"OK\"><input type=\"checkbox\" value=\"1\">"
      "<input type=\"hidden\" value=\"h\"><select>un<br>deuxieme</select><hr>");
  f.Dessiner(0);
  const int lh = f.HauteurLigne();
  const TRect texte = f.Premier(hiInput, 0)->Rects().at(0);
  // The pen starts at 2 and the box 2 pixels further, so it runs from 4 to 106. With 2 pixels
  // after it and 2 before the next box, the button starts at 110.
  EXPECT_EQ(texte, (TRect{4, 2, 4 + 102, 2 + lh}));
  const TRect bouton = f.Premier(hiInput, 1)->Rects().at(0);
  EXPECT_EQ(bouton, (TRect{texte.Right + 4, 2, texte.Right + 4 + 102, 2 + lh}));
  // The check box is a square of three quarters of the line height, centred on the line. With lh =
  // 16 its side is 12, its top 2 + 2 = 4 and its bottom 16.
  const int s = 3 * lh / 4;
  // This is the right edge of the square: from the pen, 2 pixels after the button, one side is
  // left empty and the next is the box.
  const int xCase = bouton.Right + 2 + 2 * s;
  EXPECT_EQ(f.Premier(hiInput, 2)->Rects().at(0), (TRect{xCase - s, 2 + (lh - s) / 2, xCase, 2 + (lh - s) / 2 + s}));
  EXPECT_TRUE(f.Premier(hiInput, 3)->Rects().empty());
  const auto& select = f.Premier(hiSelect)->Rects();
  // A select has two rectangles: the value's, then a part one line height wide against its right
  // edge. Both pass the line by a pixel above and below.
  ASSERT_EQ(select.size(), 2u);
  EXPECT_EQ(select[0].Top, 1);
  EXPECT_EQ(select[0].Bottom, 2 + lh + 1);
  EXPECT_EQ(select[1], (TRect{select[0].Right, 1, select[0].Right + lh, 2 + lh + 1}));
  // The width follows the longest option, not the first one.
  EXPECT_GE(select[0].Width(), f.Canvas.TextWidth("deuxieme") + 10);
  // The etched rule, lighter under darker.
  const TRect regle = f.Premier(hiHr)->Rects().at(0);
  const int m = regle.Top + regle.Height() / 2;
  EXPECT_NE(f.Image.pixel(50, m), f.Image.pixel(50, m + 1));
  EXPECT_NE(f.Image.pixel(50, m), QColor(Qt::white).rgb());
}

TEST(MiseEnPageHtml, ACheckedBoxWithoutBackgroundIsMarkedInTheFontColour) {
  Fixture f("<span style=\"color:#0000FF\"><input type=\"checkbox\" value=\"1\"></span>");
  f.Dessiner(0);
  const TRect r = f.Premier(hiInput)->Rects().at(0);
  // The centre of the box lies on the mark, so its pixel gives the mark's colour.
  EXPECT_EQ(QColor(f.Image.pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)), QColor(0, 0, 255));
}

TEST(MiseEnPageHtml, AnOverflowingDrawingGoesOnNextPageFromTheLineThatDidNotFit) {
  Fixture f("L1<br>L2<br>L3<br>L4<br>L5<br>L6<br>L7");
  const int lh = f.HauteurLigne();
  // Room for three lines and half of a fourth. With lh = 16 the page is 66 high and the tops are
  // 2, 20, 38 and 56: the third line ends at 54 and fits, the fourth ends at 72 and does not.
  const TRect page{0, 0, 200, 4 + 3 * (lh + 2) + lh / 2};
  TDoc::TypeDrawErrors erreurs = 0;
  f.Dessiner(0, page, &erreurs);
  EXPECT_EQ(erreurs, TDoc::deNotFinished);
  EXPECT_GT(f.Doc.LastLine(), 0);
  const auto textes = f.Textes();
  // The last line painted on the first page passes the rectangle's bottom.
  size_t k = 0;
  while (k + 1 < textes.size() && !textes[k + 1]->Rects().empty() && textes[k + 1]->Rects()[0].Top > textes[k]->Rects()[0].Top) ++k;
  EXPECT_GT(textes[k]->Rects()[0].Bottom + 2, page.Bottom - 2);
  EXPECT_LE(textes[k - 1]->Rects()[0].Bottom + 2, page.Bottom - 2);
  // The document remembers where the first page stopped, so this call must follow that drawing on
  // the same document. The line that passed the bottom is drawn again, whole, at the top.
  f.Dessiner(TDoc::doNextPage, page, &erreurs);
  ASSERT_FALSE(textes[k]->Rects().empty());
  EXPECT_EQ(textes[k]->Rects()[0].Top, 2) << "the second page starts with " << textes[k]->ClearText();
  // Texts of the earlier page lose their rectangles, so they can no longer be hit.
  EXPECT_TRUE(textes[0]->Rects().empty());
}

TEST(MiseEnPageHtml, AStoredMeasureFixesTheFollowingDrawings) {
  Fixture f("un deux trois quatre cinq six sept", 1000);
  const TRect mesure = f.Dessiner(TDoc::doCalcSize | TDoc::doStoreSize, {0, 0, 120, 100});
  // The stored rectangle starts at the origin and adds the 2-pixel edge to the right and bottom of
  // the measure.
  EXPECT_EQ(f.Doc.StoredRect(), (TRect{0, 0, mesure.Right + 2, mesure.Bottom + 2}));
  // The rectangle given here is ignored: the text starts at 0, not near 50, and wraps as it did at
  // 120 wide.
  f.Dessiner(0, {50, 50, 1000, 600});
  const auto& rects = f.Textes()[0]->Rects();
  EXPECT_EQ(rects.front().Left, 0);
  EXPECT_EQ(rects.front().Top, 0);
  EXPECT_GT(rects.back().Top, 0) << "the text still wraps at the stored width";
  // Measuring without doStoreSize drops the stored rectangle, so later drawings follow their own
  // again.
  f.Dessiner(TDoc::doCalcSize, {0, 0, 1000, 100});
  EXPECT_TRUE(f.Doc.StoredRect().Vide());
}

TEST(MiseEnPageHtml, HitTestPrefersInputsThenInlinesThenBlocks) {
  Fixture f("<p><a href=\"http://exemple.org\">lien</a> et <input type=\"text\" value=\"v\"></p>");
  f.Dessiner(0);
  THtmlContent* trouve = nullptr;
  const TRect lien = f.Textes()[0]->Rects().at(0);
  ASSERT_TRUE(f.Doc.HitTest(lien.Left + 1, lien.Top + 1, trouve));
  EXPECT_EQ(trouve, f.Textes()[0]);
  // The link element has no rectangle of its own; the text inside it is what gets hit, and it
  // answers with the link's URL.
  EXPECT_EQ(trouve->URL(), "http://exemple.org");
  EXPECT_TRUE(f.Premier(hiA)->Rects().empty());
  const TRect saisie = f.Premier(hiInput)->Rects().at(0);
  ASSERT_TRUE(f.Doc.HitTest(saisie.Left + 1, saisie.Top + 1, trouve));
  EXPECT_EQ(trouve, f.Premier(hiInput));
  // Right of the text, on the paragraph's line: the block.
  ASSERT_TRUE(f.Doc.HitTest(390, lien.Top + 1, trouve));
  EXPECT_TRUE(TDoc::TestBlockType(trouve, {hbP}));
  EXPECT_FALSE(f.Doc.HitTest(390, 590, trouve));
  // trouve still held the paragraph from the hit before, so a miss has to clear it.
  EXPECT_EQ(trouve, nullptr);
}

}  // namespace essai_ui_widgets_html_vue_mise_en_page_html
