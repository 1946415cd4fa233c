// The HTML reader: the tree built from the edge cases of formatted message
// texts, attributes and inline styles, style inheritance, the bounds kept on
// outside texts, node extents and the debug lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "ui/widgets/html/DocumentHtml.h"

namespace essai_ui_widgets_html_document_html {

using namespace kc;
using namespace kc::ui;

// The tree as text: each node by its tag, a text node's text in quotes, the
// children in brackets.
std::string Arbre(const THtmlContent& noeud) {
  // The root also goes through here, so each expected string starts with "html", the name the
  // document gives for its own type.
  std::string r = noeud.TypeToString();
  // Quotes inside the text are not escaped, so a case whose text holds one would be ambiguous.
  // Nodes other than text show only their tag; an input's value does not appear.
  if (THtmlDocument::TestInLineType(&noeud, {hiText})) r += "'" + noeud.ClearText() + "'";
  if (!noeud.ChildNodes().empty()) {
    r += "[";
    // The recursion goes depth first, in document order, with one space between siblings. For
    // "a<br></br>b" the root has three children and gives "html[txt'a' br txt'b']".
    for (size_t i = 0; i < noeud.ChildNodes().size(); ++i) r += (i ? " " : "") + Arbre(*noeud.ChildNodes()[i]);
    r += "]";
  }
  return r;
}

// The result of PrepareDocument is dropped, so a source that builds nothing comes back as the bare
// "html". The tree dies with the local document, which is why a string is returned and not the
// nodes.
std::string ArbreLu(const std::string& source) {
  THtmlDocument document;
  document.SetHTMLString(source);
  document.PrepareDocument();
  return Arbre(document);
}

// The first node of the document made by a tag of that name.
THtmlContent& Premier(THtmlDocument& document, const std::string& nom) {
  // The flat list holds the nodes of all levels in document order, so a nested tag is found as
  // well as a top-level one. The reference belongs to the document and must not outlive it or its
  // next SetHTMLString.
  for (THtmlContent* n : document.FlatChildNodes())
    if (n->TypeToString() == nom) return *n;
  // There is no node to return a reference to; the exception makes googletest fail the calling
  // test at once.
  throw Exception("no node " + nom);
}

// One source text and the tree expected from it, in the notation of Arbre.
struct CasArbre {
  const char* Source;
  const char* Arbre;
};

TEST(LectureHtml, TreesOfTheEdgeCases) {
  const CasArbre cas[] = {
      {"avant<b>gras</b>apr\xC3\xA8s", "html[txt'avant' b[txt'gras'] txt'apr\xC3\xA8s']"},
      {"<p>un</p></p>deux", "html[p[txt'un'] txt'deux']"},
      {"ligne1\r\nligne2\tfin", "html[txt'ligne1ligne2fin']"},
      // The first comment is removed; the next is an unknown tag ending at
      // its first ">".
      {"<!-- un -->a<!-- deux -->b", "html[txt'a' txt'b']"},
      {"<!-- un -->a<!-- x > y -->b", "html[txt'a' txt' y -->b']"},
      {"texte<abc", "html[txt'texte']"},
      {"<DIV>x</DIV>", "html[div[txt'x']]"},
      {"<font>a<center>b</center></font><u>c</u><img src=\"x\">d<pre>e</pre><tbody>f",
       "html[txt'a' txt'b' txt'c' txt'd' txt'e' txt'f']"},
      {"<ul><li>a</ul>b", "html[ul[li[txt'a']] br txt'b']"},
      {"a<br></br>b", "html[txt'a' br txt'b']"},
      {"<select><option>Un</option> <option>Deux</option></select>",
       "html[select[txt'Un' txt' ' txt'Deux']]"},
      {"&lt;b&gt;x&lt;/b&gt;", "html[txt'<b>x</b>']"},
      {"a &#12x; b", "html[txt'a &#12x; b']"},
      {"a &inconnu; &eacute;", "html[txt'a &inconnu; &eacute;']"},
      {"&eacute;&euro;", "html[txt'\xC3\xA9\xE2\x82\xAC']"},
      // A block goes to the nearest open block, text to the nearest open node.
      {"<span>a<div>b</div>c</span>", "html[span[txt'a' txt'c'] div[txt'b']]"},
      {"<p>a<p>b", "html[p[txt'a' p[txt'b']]]"},
      {"<b>a<i>b</b>c", "html[b[txt'a' i[txt'b']] txt'c']"},
      {"<txt>x<input type=\"text\">y", "html[txt'' txt'x' input txt'y']"},
      {"a  <b> b </b>", "html[txt'a  ' b[txt' b ']]"},
      // Bytes that are not UTF-8 become U+FFFD and never end a tag early.
      {"\xC3<b>x\xFF</b>", "html[txt'\xEF\xBF\xBD' b[txt'x\xEF\xBF\xBD']]"},
      {"<b\xFF>x", "html[txt'x']"},
      // A non-spacing mark belongs to the character before it.
      {"e\xCC\x81<\xCC\x81i>x", "html[txt'e\xCC\x81' i[txt'x']]"},
  };
  // EXPECT and not ASSERT, so that one wrong tree does not hide the others; the source is printed
  // to tell which case failed.
  for (const CasArbre& c : cas) EXPECT_EQ(ArbreLu(c.Source), c.Arbre) << c.Source;
}

TEST(LectureHtml, EmptyTextBuildsNothingAndANewTextDiscardsTheTree) {
  THtmlDocument document;
  EXPECT_FALSE(document.PrepareDocument());
  // The comment is removed before anything is built, so a text of comments alone counts as empty.
  document.SetHTMLString("<!-- seul -->");
  EXPECT_FALSE(document.PrepareDocument());
  document.SetHTMLString("<b>x</b>");
  EXPECT_TRUE(document.PrepareDocument());
  // The b and its text: the document itself is not in its flat list.
  EXPECT_EQ(document.FlatChildNodes().size(), 2u);
  // Setting a text only stores it: the old nodes go immediately, and the new ones come with the
  // next PrepareDocument. A node reference taken before this line is dead after it.
  document.SetHTMLString("y");
  EXPECT_FALSE(document.DocumentReady());
  EXPECT_TRUE(document.ChildNodes().empty());
  EXPECT_EQ(document.HTMLString(), "y");
}

TEST(LectureHtml, LinksByAttributeSpelling) {
  struct Cas {
    const char* Source;
    const char* Url;
    TColor Couleur;
  };
  // The attribute's name is read in either case and at any position, but its value only in double
  // quotes directly after the equals sign. With single quotes or spaces around the sign, the tag
  // still makes an a node, with no link, colour or underline. A target starting with "#" is a link
  // too, in grey instead of blue.
  const Cas cas[] = {
      {"<a href=\"http://x\">l</a>", "http://x", clBlue},
      {"<a HREF=\"http://x\">l</a>", "http://x", clBlue},
      {"<a href=\"#ici\">l</a>", "#ici", clGrayText},
      {"<a href='http://x'>l</a>", "", clNone},
      {"<a href = \"http://x\">l</a>", "", clNone},
      {"<a title=\"t\" href=\"h:1\">l</a>", "h:1", clBlue},
  };
  for (const Cas& c : cas) {
    THtmlDocument document;
    document.SetHTMLString(c.Source);
    ASSERT_TRUE(document.PrepareDocument()) << c.Source;
    THtmlContent& a = Premier(document, "a");
    EXPECT_EQ(a.URL(), c.Url) << c.Source;
    EXPECT_EQ(a.ColorFont(), c.Couleur) << c.Source;
    // An empty expected address stands for "not a link", which must leave the node without the
    // underline.
    EXPECT_EQ(a.FontStyles(), *c.Url ? fsUnderline : 0) << c.Source;
    // The text inside carries the link.
    EXPECT_EQ(a.ChildNodes().at(0)->URL(), c.Url) << c.Source;
  }
}

TEST(LectureHtml, FontSizes) {
  struct Cas {
    const char* Valeur;
    int Taille;  // the inner span's own size, inside a 10-point span
  };
  // Percentages are taken of the outer 10 points and rounded half to even: 125% is 12.5 and gives
  // 12, 135% is 13.5 and gives 14. A number keeps its value with px, pt or no unit. A value that
  // can't be read, like "inherit", leaves 0, meaning no size of its own. Smaller and larger move 2
  // points from the outer size.
  const Cas cas[] = {
      {"150%", 15},  {"125%", 12}, {"135%", 14},   {"12px", 12},   {"12pt", 12}, {"12", 12},
      {"12em", 0},   {"abc", 0},   {"x-small", 8}, {"xx-large", 18}, {"smaller", 8}, {"larger", 12},
      {"inherit", 0}, {"LARGE", 14},
  };
  for (const Cas& c : cas) {
    THtmlDocument document;
    document.SetHTMLString(std::string("<span style=\"font-size: 10pt\"><span id=\"i\" style=\"font-size: ") +
                           c.Valeur + "\">x</span></span>");
    ASSERT_TRUE(document.PrepareDocument());
    // Index 0 is the outer span and index 1 the inner one; the id check below makes sure of it
    // before the size is compared.
    const THtmlContent& interieur = *document.FlatChildNodes().at(1);
    ASSERT_EQ(interieur.Id(), "i");
    EXPECT_EQ(interieur.FontSize(), c.Taille) << c.Valeur;
  }
}

// The fields hold what the node itself carries after reading, before any inheritance: clNone, 0,
// haInherit and tbNot mean that nothing was set.
TEST(LectureHtml, StylePropertiesAndAttributes) {
  struct Cas {
    const char* Source;
    TColor Police, Fond, Cadre;
    TFontStyles Styles;
    TypeHAlignment Alignement;
    TypeBorder Bordure;
  };
  // A TColor keeps red in its low byte, while the source puts it first: decimal 255 is 0x0000FF,
  // read as blue, so 0xFF0000 is expected. 4278190335 is 0xFF0000FF and only its low 24 bits
  // count, hence the same blue. A colour that can't be read falls back to black for text and frame
  // and to white for a background. The space in "red ;" is part of the value and makes it
  // unreadable.
  const Cas cas[] = {
      {"<span style=\"color: #FF0000\">", clRed, clNone, clNone, 0, haInherit, tbNot},
      {"<span style=\"color: x00FF00\">", 0x00FF00, clNone, clNone, 0, haInherit, tbNot},
      {"<span style=\"color: Navy\">", 0x800000, clNone, clNone, 0, haInherit, tbNot},
      {"<span style=\"color: 255\">", 0xFF0000, clNone, clNone, 0, haInherit, tbNot},
      {"<span style=\"color: 4278190335\">", 0xFF0000, clNone, clNone, 0, haInherit, tbNot},
      {"<span style=\"color: #GG0000\">", clBlack, clNone, clNone, 0, haInherit, tbNot},
      {"<span style=\"color: red ;\">", clBlack, clNone, clNone, 0, haInherit, tbNot},
      {"<span style=\"color: red;\">", clRed, clNone, clNone, 0, haInherit, tbNot},
      {"<span style=\"background-color: rebeccapurple\">", clNone, clWhite, clNone, 0, haInherit, tbNot},
      {"<span style=\"background-color: yellow; border-color: blue\">", clNone, clYellow, clBlue, 0, haInherit,
       tbShow},
      {"<span style=\"border-color: ?\">", clNone, clNone, clBlack, 0, haInherit, tbShow},
      {"<span style=\"font-weight: 700\">", clNone, clNone, clNone, fsBold, haInherit, tbNot},
      {"<span style=\"font-weight: bold; font-weight: 400\">", clNone, clNone, clNone, 0, haInherit, tbNot},
      {"<span style=\"font-weight: bolder\">", clNone, clNone, clNone, fsBold, haInherit, tbNot},
      {"<b style=\"font-weight: lighter; color: red\">", clNone, clNone, clNone, fsBold, haInherit, tbNot},
      {"<span style=\"text-decoration: underline;text-decoration: line-through\">", clNone, clNone, clNone,
       fsUnderline | fsStrikeOut, haInherit, tbNot},
      {"<span style=\"font-style: italic\">", clNone, clNone, clNone, fsItalic, haInherit, tbNot},
      {"<i style=\"font-style: normal\">", clNone, clNone, clNone, fsItalic, haInherit, tbNot},
      {"<span style=\"text-align: center\">", clNone, clNone, clNone, 0, haCenter, tbNot},
      {"<p style=\"text-align: right\">", clNone, clNone, clNone, 0, haRight, tbNot},
      {"<span style=\"text-align: middle\">", clNone, clNone, clNone, 0, haInherit, tbNot},
      {"<span style=\"COLOR: red\">", clRed, clNone, clNone, 0, haInherit, tbNot},
      {"<span style=\"colour: red\">", clNone, clNone, clNone, 0, haInherit, tbNot},
      {"<mark>", clNone, clYellow, clNone, 0, haInherit, tbNot},
      {"<table border=\"1\">", clNone, clNone, clBlack, 0, haInherit, tbShow},
      {"<table border=\"0\">", clNone, clNone, clBlack, 0, haInherit, tbHide},
      {"<th>", clNone, cl3DLight, clNone, 0, haInherit, tbNot},
      {"<h2>", clNone, clNone, clNone, fsBold, haInherit, tbNot},
  };
  for (const Cas& c : cas) {
    THtmlDocument document;
    // The tag is left open, so the x becomes its child and the node under test is the first of the
    // flat list.
    document.SetHTMLString(std::string(c.Source) + "x");
    ASSERT_TRUE(document.PrepareDocument()) << c.Source;
    const THtmlContent& n = *document.FlatChildNodes().at(0);
    EXPECT_EQ(n.ColorFont(), c.Police) << c.Source;
    EXPECT_EQ(n.ColorBack(), c.Fond) << c.Source;
    EXPECT_EQ(n.ColorFrame(), c.Cadre) << c.Source;
    // Decorations add up, while a later font-weight replaces an earlier one. Neither "lighter" nor
    // "font-style: normal" takes away the style that the b or i tag brings, and the colour written
    // after "lighter" is not applied.
    EXPECT_EQ(n.FontStyles(), c.Styles) << c.Source;
    EXPECT_EQ(n.HAlign(), c.Alignement) << c.Source;
    EXPECT_EQ(n.Border(), c.Bordure) << c.Source;
  }
}

TEST(LectureHtml, ListTypesAndInputs) {
  struct CasOl {
    const char* Type;
    TypeOlAttribute Attendu;
  };
  // The case of the letter matters here, unlike in attribute names: "A" and "a" are two different
  // numberings. An unknown type such as "Z" falls back to numbers.
  for (const CasOl& c : {CasOl{"A", TypeOlAttribute::ABCUpper}, CasOl{"a", TypeOlAttribute::ABCLower},
                         CasOl{"I", TypeOlAttribute::RomanUpper}, CasOl{"i", TypeOlAttribute::RomanLower},
                         CasOl{"1", TypeOlAttribute::Numeric}, CasOl{"Z", TypeOlAttribute::Numeric}}) {
    THtmlDocument document;
    document.SetHTMLString(std::string("<ol type=\"") + c.Type + "\"><li>x</ol>");
    ASSERT_TRUE(document.PrepareDocument());
    EXPECT_EQ(Premier(document, "ol").OlAttribute(), c.Attendu) << c.Type;
  }
  THtmlDocument document;
  // Attributes take effect in the order they are written. A value is read as a tick only if the
  // type before it was checkbox or radio, and then only "1" ticks the box; "true" does not.
  document.SetHTMLString(
      "<ul type=\"circle\"><li>x</ul><input type=\"checkbox\" value=\"1\"><input type=\"checkbox\" value=\"true\">"
      "<input type=\"radio\" value=\"1\"><input type=\"text\" value=\"mot\"><input value=\"1\" type=\"checkbox\">");
  ASSERT_TRUE(document.PrepareDocument());
  EXPECT_EQ(Premier(document, "ul").UlAttribute(), TypeUlAttribute::Circle);
  std::vector<const THtmlInLine*> entrees;
  // The static_cast is valid only because the test before it has established that the node is an
  // inline input.
  for (THtmlContent* n : document.FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {hiInput})) entrees.push_back(static_cast<const THtmlInLine*>(n));
  ASSERT_EQ(entrees.size(), 5u);
  EXPECT_TRUE(entrees[0]->Checked());
  EXPECT_FALSE(entrees[1]->Checked());
  EXPECT_TRUE(entrees[2]->Checked());
  EXPECT_EQ(entrees[2]->InputType(), TypeInputAttribute::Radio);
  EXPECT_EQ(entrees[3]->ClearText(), "mot");
  EXPECT_FALSE(entrees[3]->Checked());
  // The value read before the type is a text value.
  EXPECT_FALSE(entrees[4]->Checked());
  EXPECT_EQ(entrees[4]->ClearText(), "1");
  // Filling an input from the source does not count as a change; SetClearText does, as
  // ChildrenOnlyForOpenNodes checks.
  for (const THtmlInLine* e : entrees) EXPECT_FALSE(e->Updated());
}

// Gathers the four output arguments of GetInheritedStyle, so that a test can hold the results of
// several nodes side by side.
struct Style {
  std::string Nom;
  int Taille = 0;
  TColorsArray Couleurs{};
  TFontStyles Styles = 0;
};

// The node is not const because the call also writes to it: a list item takes over the numbering
// and bullet of the lists around it.
Style Herite(THtmlContent& n) {
  Style s;
  n.GetInheritedStyle(s.Nom, s.Taille, s.Couleurs, s.Styles);
  return s;
}

TEST(LectureHtml, InheritedStyles) {
  THtmlDocument document;
  // The document's font is the end of the inheritance chain: a text whose ancestors set no name or
  // size gets Arial 12.
  document.SetFont("Arial", 12);
  document.SetHTMLString(
      "<span style=\"font-family: Verdana, sans-serif; color: red\"><span style=\"font-size: 20px\"><b>gras</b>"
      "</span></span>plain<sub>bas<sup>haut</sup></sub><table><tr><th>titre</th></tr></table>"
      "<ol type=\"I\"><li>un<ul><li>deux</li></ul></li></ol><h1>grand</h1>");
  ASSERT_TRUE(document.PrepareDocument());
  // Searches by exact content, so each text in the source above has to be different from the
  // others.
  const auto texte = [&](const std::string& t) -> THtmlContent& {
    for (THtmlContent* n : document.FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {hiText}) && n->ClearText() == t) return *n;
    throw Exception("no text " + t);
  };
  // Each value comes from a different ancestor: bold from the b, 20 from the inner span, name and
  // colour from the outer span. Only the first name of the font list is kept.
  const Style gras = Herite(texte("gras"));
  EXPECT_EQ(gras.Nom, "verdana");  // property values are lower-cased
  EXPECT_EQ(gras.Taille, 20);
  EXPECT_EQ(gras.Couleurs[Font], clRed);
  EXPECT_EQ(gras.Couleurs[Bkg], clNone);
  EXPECT_EQ(gras.Styles, fsBold);

  const Style plain = Herite(texte("plain"));
  EXPECT_EQ(plain.Nom, "Arial");
  EXPECT_EQ(plain.Taille, 12);
  EXPECT_EQ(plain.Styles, 0);

  // The reductions build on each other: 12 becomes 9 in the sub, and the sup nested in it brings
  // that down to 6. The alignment does not combine; the nearest of the two tags decides.
  EXPECT_EQ(Herite(texte("bas")).Taille, 9);
  EXPECT_EQ(texte("bas").VAlign(), vaAlignBottom);
  EXPECT_EQ(Herite(texte("haut")).Taille, 6);
  EXPECT_EQ(texte("haut").VAlign(), vaAlignTop);

  const Style titre = Herite(texte("titre"));
  EXPECT_EQ(titre.Styles, fsBold);
  EXPECT_EQ(titre.Couleurs[Bkg], cl3DLight);
  EXPECT_EQ(titre.Couleurs[Frame], clBlack);  // the table's

  // The parent of the text is the li. It starts with the default numbering and has the ol's only
  // once Herite has run on it, so the checks must stay in this order.
  THtmlContent& un = *texte("un").Parent();
  EXPECT_EQ(un.OlAttribute(), TypeOlAttribute::Numeric);
  Herite(un);
  EXPECT_EQ(un.OlAttribute(), TypeOlAttribute::RomanUpper);
  THtmlContent& deux = *texte("deux").Parent();
  Herite(deux);
  // The numbering of the outer ol reaches the inner li through the ul, while the bullet comes from
  // the ul itself. Both are set on the same node.
  EXPECT_EQ(deux.OlAttribute(), TypeOlAttribute::RomanUpper);
  EXPECT_EQ(deux.UlAttribute(), TypeUlAttribute::Disc);

  const Style grand = Herite(texte("grand"));
  EXPECT_EQ(grand.Taille, 16);
  EXPECT_EQ(grand.Styles, fsBold);
}

TEST(LectureHtml, OutsideTextsAreReadWithinBounds) {
  {
    // Read up to 1 MiB: a tag past it is not seen.
    THtmlDocument document;
    // The filler takes up the whole allowance, so the b tag starts on the first byte beyond it.
    // What remains is a single text node of exactly the maximum length.
    document.SetHTMLString(std::string(THtmlDocument::kLongueurMaxSource, 'a') + "<b>x</b>");
    ASSERT_TRUE(document.PrepareDocument());
    ASSERT_EQ(document.FlatChildNodes().size(), 1u);
    EXPECT_EQ(document.FlatChildNodes()[0]->ClearText().size(), THtmlDocument::kLongueurMaxSource);
  }
  {
    // Nesting: the node that would have a 513th ancestor ends the reading.
    std::string source;
    for (int i = 0; i < 600; ++i) source += "<span>";
    THtmlDocument document;
    document.SetHTMLString(source + "x");
    ASSERT_TRUE(document.PrepareDocument());
    // The document has depth 0 and each span is one deeper, so the number of nodes and the depth
    // of the last one are the same limit. The reading stops there, so the final x makes no node
    // either.
    ASSERT_EQ(document.FlatChildNodes().size(), size_t(THtmlDocument::kProfondeurMax));
    EXPECT_EQ(document.FlatChildNodes().back()->Profondeur(), THtmlDocument::kProfondeurMax);
    EXPECT_TRUE(THtmlDocument::TestInLineType(document.FlatChildNodes().back(), {hiSpan}));
  }
  {
    // Unclosed paragraphs of an ordinary text are read whole.
    std::string source;
    // Each p opens inside the one before, giving a depth of about 400, which must stay below the
    // nesting limit. 400 paragraphs and 400 texts make the 800 nodes.
    for (int i = 0; i < 400; ++i) source += "<p>ligne";
    THtmlDocument document;
    document.SetHTMLString(source);
    ASSERT_TRUE(document.PrepareDocument());
    EXPECT_EQ(document.FlatChildNodes().size(), 800u);
  }
  {
    std::string source;
    // The br nodes are all siblings, so neither nesting nor text length is reached first; the ten
    // extra tags must be dropped without making PrepareDocument fail.
    for (size_t i = 0; i < THtmlDocument::kNoeudsMax + 10; ++i) source += "<br>";
    THtmlDocument document;
    document.SetHTMLString(source);
    ASSERT_TRUE(document.PrepareDocument());
    EXPECT_EQ(document.FlatChildNodes().size(), THtmlDocument::kNoeudsMax);
  }
}

TEST(NoeudHtml, ChildrenOnlyForOpenNodes) {
  THtmlDocument document;
  // The Add methods return a reference to a node that its parent owns, so these stay valid as long
  // as the document keeps its tree.
  THtmlInLine& texte = document.AddInlineChild(hiText);
  EXPECT_FALSE(texte.CanHaveChildren());
  EXPECT_THROW(texte.AddInlineChild(hiB), Exception);
  THtmlInLine& span = document.AddInlineChild(hiSpan);
  // A closed span refuses children though its type allows them; the text above refuses them by its
  // type, without being closed.
  span.Fermer();
  EXPECT_THROW(span.AddInlineChild(hiB), Exception);
  THtmlBlock& div = document.AddBlockChild(hbDiv);
  THtmlInLine& b = div.AddInlineChild(hiB);
  EXPECT_EQ(b.Parent(), &div);
  EXPECT_EQ(div.ChildNodes().front().get(), &b);
  EXPECT_EQ(b.Profondeur(), 2);
  texte.SetClearText("changé");
  EXPECT_TRUE(texte.Updated());
}

TEST(NoeudHtml, ZoneAndFrameRectanglesOfHandSetLayouts) {
  THtmlDocument document;
  THtmlInLine& span = document.AddInlineChild(hiSpan);
  THtmlInLine& t1 = span.AddInlineChild(hiText);
  THtmlInLine& br = span.AddInlineChild(hiBr);
  THtmlInLine& b = span.AddInlineChild(hiB);
  THtmlInLine& t2 = b.AddInlineChild(hiText);
  // The third rectangle has no width. It lies within the others and must not show up in the zone
  // or the frames.
  t1.Rects() = {Rect(0, 0, 10, 10), Rect(10, 0, 20, 12), Rect(5, 5, 5, 9)};
  br.Rects() = {Rect(0, 12, 100, 14)};
  t2.Rects() = {Rect(20, 0, 25, 11), Rect(0, 14, 30, 24)};

  // The union over all descendants: the right edge 100 comes from the br, the bottom 24 from the
  // second rectangle of t2.
  EXPECT_EQ(span.ZoneRect(), Rect(0, 0, 100, 24));
  EXPECT_EQ(t1.ZoneRect(), Rect(0, 0, 20, 12));
  b.Rects() = {Rect(1, 1, 2, 2)};  // own rectangles win over the children's
  EXPECT_EQ(b.ZoneRect(), Rect(1, 1, 2, 2));
  // Without this the hand-set rectangle would replace those of t2 in the frame of the span.
  b.Rects().clear();

  // Starts as a colour other than the frame's, so that blue after the successful call proves that
  // the call wrote it.
  TColor couleur = clRed;
  std::vector<TRect> rects;
  EXPECT_FALSE(span.GetFrameRects(couleur, rects));  // no frame colour
  span.SetColorFrame(clBlue);
  EXPECT_FALSE(span.GetFrameRects(couleur, rects));  // no border
  span.SetBorder(tbShow);
  ASSERT_TRUE(span.GetFrameRects(couleur, rects));
  EXPECT_EQ(couleur, clBlue);
  // One rectangle per line of text: those of t1 and the first of t2 join into 0 to 25 by 0 to 12,
  // and the second of t2 stands alone. The br, 100 wide, does not widen the frame.
  EXPECT_EQ(rects, (std::vector<TRect>{Rect(0, 0, 25, 12), Rect(0, 14, 30, 24)}));
  // A b element has no frame of its own.
  b.SetColorFrame(clBlue);
  b.SetBorder(tbShow);
  EXPECT_FALSE(b.GetFrameRects(couleur, rects));
}

TEST(NoeudHtml, DebugLinesAndTheDebugTable) {
  THtmlDocument document;
  document.SetHTMLString(
      "<p id=\"x\"><b>gras</b><a href=\"u\">lien</a><code style=\"color: red\">c</code></p><table></table>");
  ASSERT_TRUE(document.PrepareDocument());
  std::vector<std::string> arbre, lignes;
  for (THtmlContent* n : document.FlatChildNodes()) {
    arbre.push_back(n->DebugLine(true));
    lignes.push_back(n->DebugLine(false));
  }
  // Two spaces of indent per level of depth. The font shown is the node's own, not the inherited
  // one, so most sizes are 0. Nodes carrying a link show its address after an @ in place of the
  // font.
  EXPECT_EQ(arbre, (std::vector<std::string>{
                       "  <p> [ftName: ftSize:0]ID: x - ",
                       "    <b> [ftName: ftSize:0]Style: bold",
                       "      <txt> [ftName: ftSize:0] => gras",
                       "    <a>  => @uStyle: underline",
                       "      <txt>  => @u",
                       "    <code> [ftName:Courier ftSize:0]",
                       "      <txt> [ftName: ftSize:0] => c",
                       "  <table> [ftName: ftSize:0]",
                   }));
  // With false, the indent, the tag and the space after it are left out.
  EXPECT_EQ(lignes[1], "[ftName: ftSize:0]Style: bold");
  EXPECT_EQ(lignes[3], " => @uStyle: underline");
  EXPECT_EQ(lignes[2], "[ftName: ftSize:0] => gras");
  EXPECT_EQ(document.DebugLine(true), "<html> [ftName: ftSize:0]");

  THtmlContent& table = Premier(document, "table");
  THtmlContent& p = Premier(document, "p");
  // Gives the paragraph a border beforehand, to show that the debug switch touches tables and
  // leaves other blocks alone.
  p.SetBorder(tbShow);
  document.ShowDebugTable(true);
  EXPECT_EQ(table.Border(), tbDebug);
  EXPECT_EQ(table.ColorFrame(), clRed);
  EXPECT_EQ(p.Border(), tbShow);
  document.ShowDebugTable(false);
  // Switching off sets a hidden border and no colour.
  EXPECT_EQ(table.Border(), tbHide);
  EXPECT_EQ(table.ColorFrame(), clNone);
}

}  // namespace essai_ui_widgets_html_document_html
