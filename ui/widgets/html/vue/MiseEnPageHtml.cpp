/*
 * Lays the node tree out on a canvas by walking it with a pen, whose Left and Top say where the
 * next piece goes, and leaves in the nodes the rectangles that hit tests and frames use.
 * LayoutContent hands each child to LayoutBlock or LayoutInline, which call it again for their own
 * children. Measuring and painting share this path, and IsPainting tells whether to draw.
 * FLineSize holds the height of the line in progress; NewLine closes and counts that line, and
 * stops a painting at the bottom of its rectangle.
 */
#include "ui/widgets/html/vue/MiseEnPageHtml.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/TexteDessin.h"
#include "ui/widgets/html/Numerotation.h"

namespace kc::ui {

namespace mise_en_page_html {

// Colours of the class library's system table, resolved by the canvas.
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clBtnShadow = static_cast<TColor>(0xFF000010);
constexpr TColor clBtnHighlight = static_cast<TColor>(0xFF000014);
constexpr TColor cl3DDkShadow = static_cast<TColor>(0xFF000015);
constexpr TColor cl3DLightHtml = static_cast<TColor>(0xFF000016);
constexpr TColor clSilver = 0xC0C0C0;
constexpr int kHauteurIllimitee = 65535;

// A text cut into words, each followed by the run of separators after it:
// punctuation stays with the word before it.
std::vector<std::string> Morceaux(const std::string& texte) {
  static constexpr std::string_view kSeparateursAscii = " !),-.:?]}";
  static constexpr std::string_view kSeparateursUtf8[] = {"\u00A1", "\u00BB", "\u00BF"};
  const auto separateur = [&](size_t i) -> size_t {  // its length in bytes, 0 when not one
    if (kSeparateursAscii.find(texte[i]) != std::string_view::npos) return 1;
    // The scan goes byte by byte; a UTF-8 lead byte never occurs inside a character, so these
    // compares match only where a character starts.
    for (std::string_view s : kSeparateursUtf8)
      if (texte.compare(i, s.size(), s) == 0) return s.size();
    return 0;
  };
  // "Bonjour, (monde) !" gives "Bonjour, " and "(monde) !", as an opening bracket is no separator.
  // The pieces joined give the text back; separators at the start form a piece of their own, and
  // an empty text gives none.
  std::vector<std::string> morceaux;
  size_t i = 0;
  while (i < texte.size()) {
    const size_t debut = i;
    while (i < texte.size() && separateur(i) == 0) ++i;
    while (i < texte.size()) {
      const size_t n = separateur(i);
      if (n == 0) break;
      i += n;
    }
    morceaux.push_back(texte.substr(debut, i - debut));
  }
  return morceaux;
}

}  // namespace mise_en_page_html

using namespace mise_en_page_html;
using TDoc = THtmlDocument;

void Draw(THtmlDocument& ADocument, TCanvas& ACanvas, const TRect& ARect, TRect& ASize, TDoc::TypeDrawErrors& AErrors,
          TDoc::TypeDrawOptions AOptions) {
  // A new object for each drawing: line number and line height start afresh, and what passes to
  // the next drawing is kept by the document.
  TMiseEnPageHtml(ADocument, ACanvas, AOptions).Draw(ARect, ASize, AErrors);
}

TMiseEnPageHtml::TMiseEnPageHtml(THtmlDocument& ADocument, TCanvas& ACanvas, TDoc::TypeDrawOptions AOptions)
    : FDocument(ADocument), FCanvas(ACanvas), FDrawOptions(AOptions) {}

// False on a continued page until NewLine reaches the line where the previous page stopped and
// puts LastLine back to 0; until then the layout runs without drawing.
bool TMiseEnPageHtml::IsPainting() const { return !Mesure() && FDocument.LastLine() == 0; }

void TMiseEnPageHtml::Draw(const TRect& ARect, TRect& ASize, TDoc::TypeDrawErrors& AErrors) {
  ASize = ARect;
  ASize.Bottom = ASize.Top;
  TRect zone{ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2};
  TRect pen{zone.Left, zone.Top, zone.Left, zone.Top};
  AErrors = 0;
  const TColor police = FCanvas.Font.Color;
  const TBrush pinceau = FCanvas.Brush;
  const TColor crayon = FCanvas.Pen.Color;
  // Called on both ways out, since ApplyFont changes these colours and the brush on the caller's
  // canvas.
  const auto restaurer = [&] {
    FCanvas.Font.Color = police;
    FCanvas.Brush = pinceau;
    FCanvas.Pen.Color = crayon;
  };
  if (IsPainting()) {
    if (FDocument.ColorBack() != clNone) {
      FCanvas.Brush.Color = FDocument.ColorBack();
      FCanvas.Brush.Style = TBrushStyle::bsSolid;
    }
    FCanvas.FillRect(ARect);
  }
  if (!FDocument.DocumentReady()) FDocument.PrepareDocument();
  if (!FDocument.DocumentReady()) {
    restaurer();
    return;
  }
  // Style inheritance ends at the document, so it needs both values; when either is missing the
  // canvas gives both, and the document keeps them for later drawings.
  if (FDocument.FontName().empty() || FDocument.FontSize() == 0) FDocument.SetFont(FCanvas.Font.Name, FCanvas.Font.Size);
  int maxDroite = 0;
  FLineSize = 0;
  FCurrentLine = 1;
  if ((FDrawOptions & TDoc::doNextPage) == 0) FDocument.SetLastLine(0);
  if (Mesure()) {
    FDocument.SetStoredRect({});
    zone.Bottom = kHauteurIllimitee;
  } else if (!FDocument.StoredRect().Vide()) {
    zone = FDocument.StoredRect();
    pen = {zone.Left, zone.Top, zone.Left, zone.Top};
  }
  try {
    LayoutContent(FDocument, zone, maxDroite, pen);
  } catch (const ESizeException&) {
    AErrors |= TDoc::deNotFinished;
    // FCurrentLine still names the line that did not fit; a next drawing with doNextPage starts
    // painting there.
    FDocument.SetLastLine(FCurrentLine);
  }
  restaurer();
  // The pen is at the top of the last line, whose height has yet to be added.
  ASize.Bottom = pen.Top + CurrentLineHeight() + 2;
  ASize.Right = maxDroite + 2;
  if (Mesure() && (FDrawOptions & TDoc::doStoreSize) != 0)
    FDocument.SetStoredRect({ARect.Left, ARect.Top, maxDroite + 4, pen.Top + CurrentLineHeight() + 4});
}

// Puts the node's inherited style on the canvas. The font is complete before "M" is measured, and
// that height can only raise FLineSize, so a line mixing sizes takes the tallest: heights of 12,
// 20 and 12 give 20.
void TMiseEnPageHtml::ApplyFont(THtmlContent& ANode) {
  FCurrContent = &ANode;
  std::string nom;
  int taille = 0;
  TColorsArray couleurs{};
  TFontStyles styles = 0;
  ANode.GetInheritedStyle(nom, taille, couleurs, styles);
  FCanvas.Font.Style = styles;
  FCanvas.Font.Name = nom.empty() ? FDocument.FontName() : nom;
  if (taille > 0 && (FDrawOptions & TDoc::doCanvasFontSize) == 0) FCanvas.Font.Size = taille;
  if (couleurs[Bkg] == clNone) {
    FCanvas.Brush.Style = TBrushStyle::bsClear;
  } else {
    FCanvas.Brush.Style = TBrushStyle::bsSolid;
    FCanvas.Brush.Color = couleurs[Bkg];
  }
  FCanvas.Pen.Color = couleurs[Frame] == clNone ? clBlack : couleurs[Frame];
  FCanvas.Font.Color = couleurs[Font] == clNone ? clBlack : couleurs[Font];
  FCurrH = FCanvas.TextHeight("M");
  FLineSize = std::max(FLineSize, FCurrH);
  ANode.SetLine(FCurrentLine);
}

int TMiseEnPageHtml::CurrentLineHeight() {
  // NewLine leaves 0 here; applying the last node's font again gives the new line its height.
  // Before any font there is nothing to apply, hence the exception.
  if (FLineSize == 0) {
    if (FCurrContent == nullptr) throw EContentException("Null content !");
    ApplyFont(*FCurrContent);
  }
  return FLineSize;
}

void TMiseEnPageHtml::NewLine(const TRect& ARect, TRect& APen) {
  // A line on which no font was applied takes the height of the last one: this is how blank lines
  // get theirs.
  if (FLineSize == 0) FLineSize = FCurrH;
  // With Bottom at 100 and a line of 16, a pen at 80 gives 98 and goes on, a pen at 84 gives 102
  // and stops. The test comes before the pen and the line number change, so both still describe
  // the line that did not fit.
  if (IsPainting() && ARect.Bottom < APen.Top + FLineSize + 2) throw ESizeException("size exceeds");
  ++FCurrentLine;
  APen.Left = ARect.Left;
  APen.Top += FLineSize + 2;
  FLineSize = 0;
  if (FDocument.LastLine() == FCurrentLine) {
    FDocument.SetLastLine(0);
    APen.Left = ARect.Left;
    APen.Top = ARect.Top;
  }
}

void TMiseEnPageHtml::BreakLine(THtmlContent& ANode, const TRect& ARect, TRect& APen, bool ADebut) {
  NewLine(ARect, APen);
  // The node's rectangle was set before this break, so its top follows the pen down to the new
  // line.
  if (ADebut && !ANode.Rects().empty()) ANode.Rects().front().Top = APen.Top;
}

void TMiseEnPageHtml::BreakLineIfStarted(THtmlContent& ANode, const TRect& ARect, TRect& APen, bool ADebut) {
  if (APen.Left > ARect.Left) BreakLine(ANode, ARect, APen, ADebut);
}

// In normal mode the break comes even at the start of a line, and then makes a blank one; compact
// mode breaks only a line already begun.
void TMiseEnPageHtml::EndBlock(THtmlContent& ANode, const TRect& ARect, TRect& APen, bool ADebut) {
  if ((FDrawOptions & TDoc::doCompactMode) != 0)
    BreakLineIfStarted(ANode, ARect, APen, ADebut);
  else
    BreakLine(ANode, ARect, APen, ADebut);
}

// In normal mode a paragraph gets a blank line on each side: before it, one break ends a line
// already begun and EndBlock makes the blank; after it, two breaks do the same. Compact mode
// leaves only EndBlock's break.
void TMiseEnPageHtml::SeparateParagraph(THtmlContent& ANode, const TRect& ARect, TRect& APen, bool ADebut) {
  if ((FDrawOptions & TDoc::doCompactMode) == 0) {
    if (ADebut)
      BreakLineIfStarted(ANode, ARect, APen, ADebut);
    else
      BreakLine(ANode, ARect, APen, ADebut);
  }
  EndBlock(ANode, ARect, APen, ADebut);
}

// Each child starts with no rectangles, so that nothing of the previous layout remains, and finds
// the pen where its sibling left it. AMaxRight gathers the farthest pen position, from which the
// measured width comes.
void TMiseEnPageHtml::LayoutContent(THtmlContent& ANode, const TRect& ARect, int& AMaxRight, TRect& APen) {
  ApplyFont(ANode);
  for (const auto& enfant : ANode.ChildNodes()) {
    enfant->Rects().clear();
    enfant->SetLine(FCurrentLine);
    if (auto* bloc = dynamic_cast<THtmlBlock*>(enfant.get()))
      LayoutBlock(*bloc, ARect, AMaxRight, APen);
    else
      LayoutInline(static_cast<THtmlInLine&>(*enfant), ARect, AMaxRight, APen);
    AMaxRight = std::max(AMaxRight, APen.Left);
  }
}

// Has to follow the layout of the content, since the rectangles are those of the descendants. The
// clear brush keeps the text already painted visible; the pen then moves one pixel on.
void TMiseEnPageHtml::DrawFrame(THtmlContent& ANode, TRect& APen) {
  if (!IsPainting() || !ANode.HasFrame()) return;
  TColor couleur = clNone;
  std::vector<TRect> rects;
  if (!ANode.GetFrameRects(couleur, rects)) return;
  const TPen crayon = FCanvas.Pen;
  const TBrush pinceau = FCanvas.Brush;
  FCanvas.Pen.Color = couleur;
  FCanvas.Pen.Width = 1;
  FCanvas.Brush.Style = TBrushStyle::bsClear;
  for (const TRect& r : rects) FCanvas.Rectangle(r.Left - 2, r.Top, r.Right + 2, r.Bottom + 1);
  FCanvas.Pen = crayon;
  FCanvas.Brush = pinceau;
  APen.Left += 1;
}

void TMiseEnPageHtml::LayoutBlock(THtmlBlock& ANode, const TRect& ARect, int& AMaxRight, TRect& APen) {
  ANode.Rects() = {TRect{ARect.Left, APen.Top, ARect.Right, APen.Top}};
  switch (ANode.BlockType()) {
    case hbDiv:
      BreakLineIfStarted(ANode, ARect, APen, true);
      LayoutContent(ANode, ARect, AMaxRight, APen);
      DrawFrame(ANode, APen);
      break;
    case hbP:
      SeparateParagraph(ANode, ARect, APen, true);
      LayoutContent(ANode, ARect, AMaxRight, APen);
      DrawFrame(ANode, APen);
      SeparateParagraph(ANode, ARect, APen, false);
      break;
    case hbTable: {
      ApplyFont(ANode);
      APen.Left = ARect.Left;
      int largeur = 0;
      APen.Top += LayoutTable(ANode, {ARect.Left, APen.Top, ARect.Right, ARect.Bottom}, largeur);
      AMaxRight = std::max(AMaxRight, largeur);
      ANode.Rects().front().Right = largeur;
      break;
    }
    case hbH1:
    case hbH2:
    case hbH3:
    case hbH4:
    case hbH5:
    case hbH6:
      EndBlock(ANode, ARect, APen, true);
      LayoutContent(ANode, ARect, AMaxRight, APen);
      NewLine(ARect, APen);
      break;
    case hbBlockquote: {
      SeparateParagraph(ANode, ARect, APen, true);
      // With lines of 16 the text is set in by 48 on both sides. NewLine goes back to the left of
      // the rectangle it is given, so the inner rectangle keeps that indent on the following
      // lines.
      const int retrait = 3 * CurrentLineHeight();
      APen.Left = ARect.Left + retrait;
      LayoutContent(ANode, {APen.Left, APen.Top, ARect.Right - retrait, ARect.Bottom}, AMaxRight, APen);
      SeparateParagraph(ANode, ARect, APen, false);
      break;
    }
    case hbFieldSet: LayoutFieldSet(ANode, ARect, AMaxRight, APen); break;
    default: break;  // rows and cells outside a table, head, meta, script, link: not shown
  }
  ANode.Rects().front().Bottom = APen.Top;
}

// The content comes first, with a pen of its own, because the frame's bottom is known only after
// it. The frame's top runs half a line down, level with the middle of the first line.
void TMiseEnPageHtml::LayoutFieldSet(THtmlBlock& ANode, const TRect& ARect, int& AMaxRight, TRect& APen) {
  const int h = CurrentLineHeight();
  const int x0 = APen.Left + h / 2;
  const int y0 = APen.Top + h / 2;
  const int hautInterieur = APen.Top;
  TRect interieur{x0, APen.Top, x0, APen.Top};
  LayoutContent(ANode, {x0, APen.Top, ARect.Right - h, ARect.Bottom}, AMaxRight, interieur);
  APen.Top = interieur.Top;
  APen.Left = interieur.Left;
  EndBlock(ANode, ARect, APen, false);
  APen.Top += 2;
  if (!IsPainting()) return;
  const TBrush pinceau = FCanvas.Brush;
  const TPen crayon = FCanvas.Pen;
  FCanvas.Brush.Style = TBrushStyle::bsClear;
  FCanvas.Pen.Color = clBlack;
  FCanvas.Pen.Width = 1;
  FCanvas.Rectangle(ARect.Left, y0, ARect.Right, APen.Top);
  FCanvas.Brush = pinceau;
  FCanvas.Pen = crayon;
  for (const auto& enfant : ANode.ChildNodes()) {
    if (!TDoc::TestInLineType(enfant.get(), {hiLegend})) continue;
    // Again over the frame's top line, on the document's background so that
    // the line does not cross the legend.
    const TRect fond = enfant->ZoneRect();
    if (!fond.Vide()) {
      FCanvas.Brush.Style = TBrushStyle::bsSolid;
      FCanvas.Brush.Color = FDocument.ColorBack() != clNone ? FDocument.ColorBack() : clWhite;
      FCanvas.FillRect({fond.Left - 2, fond.Top, fond.Right + 2, fond.Bottom});
      FCanvas.Brush = pinceau;
    }
    // A pen and a maximum of their own: this second drawing must not move the flow. Only the first
    // legend gets it.
    TRect penLegende{x0, hautInterieur, x0, hautInterieur};
    int m = 0;
    ApplyFont(*enfant);
    LayoutContent(*enfant, {x0, hautInterieur, ARect.Right - h, ARect.Bottom}, m, penLegende);
    break;
  }
}

void TMiseEnPageHtml::LayoutInline(THtmlInLine& ANode, const TRect& ARect, int& AMaxRight, TRect& APen) {
  switch (ANode.InLineType()) {
    case hiText:
      ApplyFont(ANode);
      DrawTextContent(ANode, ARect, false, AMaxRight, APen);
      break;
    case hiUl:
    case hiOl: {
      ANode.Rects() = {TRect{ARect.Left, APen.Top, ARect.Right, APen.Top}};
      EndBlock(ANode, ARect, APen, true);
      // Each list keeps its own kind and counter: a nested list does not
      // change the labels of the outer one.
      const bool sequence = FOlSequence;
      const int compteur = FLiCounter;
      FOlSequence = ANode.InLineType() == hiOl;
      FLiCounter = 0;
      LayoutContent(ANode, ARect, AMaxRight, APen);
      FOlSequence = sequence;
      FLiCounter = compteur;
      ANode.Rects().front().Bottom = APen.Top;
      break;
    }
    case hiLi: LayoutListItem(ANode, ARect, AMaxRight, APen); break;
    case hiBr: {
      ANode.Rects() = {TRect{ARect.Left, APen.Top, ARect.Right, APen.Top}};
      const int avant = FCurrentLine;
      EndBlock(ANode, ARect, APen, true);
      // After a break the node holds a strip 2 pixels high on the new line. In compact mode
      // nothing breaks at the start of a line, and its rectangle stays empty.
      if (FCurrentLine != avant) ANode.Rects().front().Bottom = APen.Top + 2;
      break;
    }
    case hiHr: LayoutRule(ANode, ARect, APen); break;
    case hiInput: LayoutInput(ANode, ARect, AMaxRight, APen); break;
    case hiSelect: LayoutSelect(ANode, ARect, APen); break;
    case hiLegend:
      ApplyFont(ANode);
      LayoutContent(ANode, ARect, AMaxRight, APen);
      NewLine(ARect, APen);
      break;
    default: LayoutContent(ANode, ARect, AMaxRight, APen); break;
  }
  DrawFrame(ANode, APen);
}

void TMiseEnPageHtml::LayoutListItem(THtmlInLine& ANode, const TRect& ARect, int& AMaxRight, TRect& APen) {
  ApplyFont(ANode);
  // With lines of 16, s is 5: a bullet's box runs from 35 to 40 right of the edge, its text starts
  // at 45 and wrapped lines at 40. With lines of 19, s goes from 6 to 7.
  int s = CurrentLineHeight() / 3;
  if (s % 2 == 0) ++s;
  int x = ARect.Left + 6 * s;
  const int haut = APen.Top;
  ANode.Rects() = {TRect{x, APen.Top, ARect.Right, APen.Top}};
  if (FOlSequence) {
    // Counted even when nothing is painted, so that a continued page goes on with the right
    // number.
    ++FLiCounter;
    std::string etiquette;
    // Both formats come in capitals: item 4 in lower-case Roman goes from "IV" to "iv.".
    const auto lettres = [&](TypeNumerotation type, bool majuscules) {
      std::string t;
      TNumerotation::IntToTypeNumerotation(static_cast<uint32_t>(FLiCounter), type, t);
      for (char& c : t) c = majuscules ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                                       : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return t + ".";
    };
    switch (ANode.OlAttribute()) {
      case TypeOlAttribute::Numeric: etiquette = std::to_string(FLiCounter) + "."; break;
      case TypeOlAttribute::ABCUpper: etiquette = lettres(TypeNumerotation::nABC, true); break;
      case TypeOlAttribute::ABCLower: etiquette = lettres(TypeNumerotation::nABC, false); break;
      case TypeOlAttribute::RomanUpper: etiquette = lettres(TypeNumerotation::NRoman, true); break;
      case TypeOlAttribute::RomanLower: etiquette = lettres(TypeNumerotation::NRoman, false); break;
    }
    // The label ends at x; measured the same way when nothing is painted, so
    // that a measure gives the painted width.
    x -= FCanvas.TextWidth(etiquette);
    if (IsPainting()) FCanvas.TextOut(x, APen.Top, etiquette);
    ANode.Rects().front().Left = x;
  }
  APen.Left = x + 3 * s;
  LayoutContent(ANode, {x + 2 * s, ARect.Top, ARect.Right, ARect.Bottom}, AMaxRight, APen);
  if (APen.Left == x + 2 * s && APen.Top == haut) return;
  // The bullet comes after the content, so it is placed from haut, the top of the first line, and
  // takes the font colour the content left.
  if (!FOlSequence && IsPainting()) {
    const TBrush pinceau = FCanvas.Brush;
    FCanvas.Pen.Width = 1;
    FCanvas.Brush.Style = TBrushStyle::bsSolid;
    FCanvas.Brush.Color = FCanvas.Font.Color;
    const TRect b{x + s, haut + s, x + 2 * s, haut + 2 * s};
    switch (ANode.UlAttribute()) {
      case TypeUlAttribute::Disc: FCanvas.Ellipse(b.Left, b.Top, b.Right, b.Bottom); break;
      case TypeUlAttribute::Square: FCanvas.Rectangle(b.Left, b.Top, b.Right, b.Bottom); break;
      case TypeUlAttribute::Circle:
        FCanvas.Brush.Style = TBrushStyle::bsClear;
        FCanvas.Ellipse(b.Left, b.Top, b.Right, b.Bottom);
        break;
    }
    FCanvas.Brush = pinceau;
    ANode.Rects().front().Left = x + s;
  }
  EndBlock(ANode, ARect, APen, false);
  ANode.Rects().front().Bottom = APen.Top;
}

void TMiseEnPageHtml::LayoutRule(THtmlInLine& ANode, const TRect& ARect, TRect& APen) {
  // Taken before NewLine: with the pen at 10 and a line of 16, y is 12, the new top 28 and the
  // rule at 20.
  const int y = APen.Top + 2;
  NewLine(ARect, APen);
  if (!IsPainting()) return;
  ANode.Rects() = {TRect{ARect.Left, y, ARect.Right, APen.Top}};
  const int m = y + (APen.Top - y) / 2;
  const TPen crayon = FCanvas.Pen;
  FCanvas.Pen.Width = 1;
  FCanvas.Pen.Color = cl3DDkShadow;
  FCanvas.MoveTo(ARect.Left + 3, m);
  FCanvas.LineTo(ARect.Right - 3, m);
  FCanvas.MoveTo(ARect.Left + 3, m + 1);
  FCanvas.LineTo(ARect.Left + 4, m + 1);
  FCanvas.Pen.Color = cl3DLightHtml;
  FCanvas.LineTo(ARect.Right - 3, m + 1);
  FCanvas.Pen = crayon;
}

void TMiseEnPageHtml::DrawButtonFace(const TRect& B) {
  if (!IsPainting()) return;
  const TBrush pinceau = FCanvas.Brush;
  const TPen crayon = FCanvas.Pen;
  FCanvas.Brush.Style = TBrushStyle::bsSolid;
  FCanvas.Brush.Color = clBtnFace;
  FCanvas.FillRect(B);
  FCanvas.Pen.Width = 1;
  FCanvas.Pen.Color = clBtnShadow;
  FCanvas.MoveTo(B.Left, B.Bottom - 1);
  FCanvas.LineTo(B.Right - 1, B.Bottom - 1);
  FCanvas.LineTo(B.Right - 1, B.Top);
  // The stroke goes on from the top right corner in the light colour: shadow below and right,
  // light above and left, make the face look raised.
  FCanvas.Pen.Color = clBtnHighlight;
  FCanvas.LineTo(B.Left, B.Top);
  FCanvas.LineTo(B.Left, B.Bottom - 1);
  FCanvas.Brush = pinceau;
  FCanvas.Pen = crayon;
}

void TMiseEnPageHtml::LayoutInput(THtmlInLine& ANode, const TRect& ARect, int& AMaxRight, TRect& APen) {
  ApplyFont(ANode);
  const TBrush pinceau = FCanvas.Brush;
  FCanvas.Pen.Width = 1;
  switch (ANode.InputType()) {
    case TypeInputAttribute::Text:
    case TypeInputAttribute::Submit:
    case TypeInputAttribute::Button: {
      FCanvas.Brush.Style = TBrushStyle::bsClear;
      FCanvas.Font.Color = clBlack;
      FCanvas.Pen.Color = clBlack;
      TRect B{APen.Left + 2, APen.Top, APen.Left + 202, APen.Top + CurrentLineHeight()};
      // Where the value ends, measured on one line in the 200-pixel box.
      const TDoc::TypeDrawOptions options = FDrawOptions;
      // Measuring is forced even while painting: the box has to be drawn before its text, yet its
      // width comes from that text.
      FDrawOptions |= TDoc::doCalcSize;
      TRect fin{B.Left, B.Top, B.Left, B.Top};
      int m = 0;
      DrawTextContent(ANode, B, true, m, fin);
      FDrawOptions = options;
      // With the pen at 10, B.Left is 12: a value 60 wide ends at 72, under the minimum of 112, so
      // the box ends at 114 and the pen goes on at 116. A value 150 wide gives 164 and 166.
      B.Right = std::max(fin.Left, B.Left + 100) + 2;
      APen.Left = B.Right + 2;
      if (IsPainting()) {
        if (ANode.InputType() == TypeInputAttribute::Text) {
          FCanvas.Brush.Style = TBrushStyle::bsSolid;
          FCanvas.Brush.Color = ANode.ColorBack() == clNone ? clWhite : ANode.ColorBack();
          FCanvas.Rectangle(B.Left - 1, B.Top, B.Right + 1, B.Bottom + 1);
          FCanvas.Brush.Style = TBrushStyle::bsClear;
          TRect t{B.Left + 2, B.Top, B.Right, B.Bottom};
          FCanvas.DrawText(t, ANode.ClearText(), DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS);
        } else {
          DrawButtonFace(B);
          FCanvas.Brush.Style = TBrushStyle::bsClear;
          TRect t = B;
          FCanvas.DrawText(t, ANode.ClearText(), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS);
        }
      }
      ANode.Rects() = {B};
      break;
    }
    case TypeInputAttribute::Checkbox:
    case TypeInputAttribute::Radio: {
      const int h = CurrentLineHeight();
      // With h at 16, s is 12: the shape runs from 12 to 24 right of the pen, 2 below the line's
      // top, and its text starts at 36.
      const int s = 3 * h / 4;
      const int x = APen.Left + 2 * s;
      const int y = APen.Top + (h - s) / 2;
      const bool rond = ANode.InputType() == TypeInputAttribute::Radio;
      const auto forme = [&](int x1, int y1, int x2, int y2) {
        if (rond)
          FCanvas.Ellipse(x1, y1, x2, y2);
        else
          FCanvas.Rectangle(x1, y1, x2, y2);
      };
      if (IsPainting()) {
        const TPen crayon = FCanvas.Pen;
        FCanvas.Pen.Color = clBlack;
        FCanvas.Brush.Style = TBrushStyle::bsSolid;
        FCanvas.Brush.Color = clWhite;
        forme(x - s, y, x, y + s);
        if (ANode.Checked()) {
          // Without a background of its own, the mark takes the font colour.
          FCanvas.Brush.Color = ANode.ColorBack() != clNone ? ANode.ColorBack() : FCanvas.Font.Color;
          FCanvas.Pen.Color = FCanvas.Brush.Color;
          forme(x - s + 2, y + 2, x - 2, y + s - 2);
        }
        FCanvas.Pen = crayon;
      }
      FCanvas.Brush.Style = TBrushStyle::bsClear;
      APen.Left = x + s;
      DrawTextContent(ANode, {x + s, APen.Top, ARect.Right, APen.Top + h}, false, AMaxRight, APen);
      // Set last, since DrawTextContent replaces the node's rectangles with those of the text; a
      // hit counts on the shape alone.
      ANode.Rects() = {TRect{x - s, y, x, y + s}};
      break;
    }
    case TypeInputAttribute::Hidden: break;
  }
  FCanvas.Brush = pinceau;
}

void TMiseEnPageHtml::LayoutSelect(THtmlInLine& ANode, const TRect& ARect, TRect& APen) {
  ApplyFont(ANode);
  const int h = CurrentLineHeight();
  APen.Left += h / 4;
  int w = 0;
  // The widest entry sets the width, whichever one is shown; 10 pixels are added, and the right
  // edge limits the result.
  for (const auto& enfant : ANode.ChildNodes()) w = std::max(w, FCanvas.TextWidth(enfant->ClearText()));
  const int x = APen.Left + std::min(ARect.Right - APen.Left, w + 10);
  const TRect B{APen.Left - 1, APen.Top - 1, x, APen.Top + h + 1};
  if (IsPainting()) {
    const TBrush pinceau = FCanvas.Brush;
    const TPen crayon = FCanvas.Pen;
    FCanvas.Pen.Color = clBlack;
    FCanvas.Pen.Width = 1;
    FCanvas.Font.Color = clBlack;
    FCanvas.Brush.Style = TBrushStyle::bsSolid;
    FCanvas.Brush.Color = clWhite;
    FCanvas.Rectangle(B.Left, B.Top, B.Right, B.Bottom);
    FCanvas.Brush.Color = clSilver;
    FCanvas.Rectangle(x - 1, B.Top, x + h, B.Bottom);
    std::string texte = ANode.ClearText();
    if (texte.empty() && !ANode.ChildNodes().empty()) texte = ANode.ChildNodes().front()->ClearText();
    FCanvas.Brush.Style = TBrushStyle::bsClear;
    TRect t{B.Left + 2, B.Top, x - 1, B.Bottom};
    FCanvas.DrawText(t, texte, DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS);
    const int a = h / 3;
    const int cx = x + h / 2 - FCanvas.Pen.Width;
    const int cy = B.Top + 2 * a + FCanvas.Pen.Width;
    // Two strokes one pixel apart thicken the arrow. With h at 16, a is 5: from the point, one arm
    // rises 5 pixels to the left, the other 5 to the right.
    for (int d = 0; d < 2; ++d) {
      FCanvas.MoveTo(cx, cy + d);
      FCanvas.LineTo(cx - a, cy + d - a);
      FCanvas.MoveTo(cx, cy + d);
      FCanvas.LineTo(cx + a, cy + d - a);
    }
    FCanvas.Brush = pinceau;
    FCanvas.Pen = crayon;
  }
  // Two rectangles, the text box and the arrow's button, so that a hit on either finds the node.
  ANode.Rects() = {B, TRect{x, B.Top, x + h, B.Bottom}};
  APen.Left = x + h + 2;
}

// Places the text piece by piece and keeps one rectangle for each. The caller has to apply the
// font first, as widths and heights are those of the canvas; with ANoWrap the pieces stay on one
// line.
void TMiseEnPageHtml::DrawTextContent(THtmlContent& ANode, const TRect& ARect, bool ANoWrap, int& AMaxRight, TRect& APen) {
  ANode.Rects().clear();
  const int lh = FCanvas.TextHeight("M");
  const int largeurZone = ARect.Width();
  bool coupe = false;
  // When a break raises, the pen stays on the full line, so a later break outside a text raises
  // again and can reach Draw.
  try {
    for (std::string morceau : Morceaux(ANode.ClearText())) {
      if (!Mesure() && !IsPainting()) continue;
      if (coupe && !ANoWrap) NewLine(ARect, APen);
      coupe = false;
      // Room for the slant of the last letter, in the measure as in the drawing.
      if ((FCanvas.Font.Style & fsItalic) != 0) morceau += ' ';
      const int W = FCanvas.TextWidth(morceau);
      // A piece that does not fit in the rest of the line starts a new one; one
      // wider than the whole rectangle too, so that it is cut on its own line.
      if (ARect.Right < APen.Left + W && APen.Left > ARect.Left && !ANoWrap) NewLine(ARect, APen);
      // A piece of 260 in a rectangle of 200 is given 200; DT_WORD_ELLIPSIS shortens it to that,
      // and the next piece goes to a new line.
      TRect r{APen.Left, APen.Top, APen.Left + std::min(W, largeurZone), APen.Top + lh};
      if (ANode.VAlign() == vaAlignBottom) {
        const int taille = FCanvas.Font.Size;
        // The text goes down by what a font 3 larger would add in height: 17 against 13 gives 4.
        // The line's own height does not change.
        FCanvas.Font.Size = taille + 3;
        const int decalage = FCanvas.TextHeight("M") - lh;
        FCanvas.Font.Size = taille;
        r.Top += decalage;
        r.Bottom += decalage;
      }
      if (!Mesure()) {
        TRect t = r;
        FCanvas.DrawText(t, morceau, DT_SINGLELINE | DT_NOPREFIX | DT_WORD_ELLIPSIS);
      }
      ANode.Rects().push_back(r);
      if (W > largeurZone) {
        APen.Left = ARect.Right;
        coupe = true;
      } else {
        APen.Left += W;
        AMaxRight = std::max(AMaxRight, APen.Left);
      }
    }
  } catch (const ESizeException&) {
    // The rest of this text does not fit: it is left out.
  }
}

// The cell is laid out alone from (2, 0), with doCalcSize already set by the caller so that
// nothing is drawn. A text 50 wide on one line of 16 gives 56 by 18. The content's rectangles are
// in these local coordinates until a painting replaces them.
TSize TMiseEnPageHtml::MeasureCell(int AWidth, THtmlContent& ACell) {
  TRect pen{2, 0, 2, 0};
  int maxDroite = 0;
  LayoutContent(ACell, {2, 0, AWidth - 4, kHauteurIllimitee}, maxDroite, pen);
  // Content that took height but no width left the pen on an empty line, which is not counted;
  // otherwise the line in progress is added. A cell without children gives 4 by one line plus 2.
  const int hauteur = maxDroite == 2 && pen.Top != 0 ? pen.Top : FCurrH + pen.Top + 2;
  return {maxDroite + 4, hauteur};
}

namespace mise_en_page_html {

// OrigSize is what the cell measures by itself, FinalSize the width of its column and the height
// of its row; Content is not owned.
struct TypeCellSizes {
  TSize OrigSize;
  TSize FinalSize;
  THtmlContent* Content = nullptr;
};
using TLignesCellules = std::vector<std::vector<TypeCellSizes>>;

// Column widths and row heights from the cells' own sizes; cx and cy their sums.
void TaillesFinales(TLignesCellules& lignes, size_t n, int& cx, int& cy) {
  cx = 0;
  cy = 0;
  // A row shorter than n counts only for the columns it has. Widths of 30 and 50 over 40 and 20
  // give columns of 40 and 50, cx 90.
  for (size_t c = 0; c < n; ++c) {
    int w = 0;
    for (const auto& ligne : lignes)
      if (c < ligne.size()) w = std::max(w, ligne[c].OrigSize.cx);
    for (auto& ligne : lignes)
      if (c < ligne.size()) ligne[c].FinalSize.cx = w;
    cx += w;
  }
  for (auto& ligne : lignes) {
    int h = 0;
    for (const auto& cellule : ligne) h = std::max(h, cellule.OrigSize.cy);
    for (auto& cellule : ligne) cellule.FinalSize.cy = h;
    cy += h;
  }
}

}  // namespace mise_en_page_html

// Works in passes: collect the rows, measure the cells, fit the columns into R, measure the
// caption, then place and paint. Returns the height used, by which the caller moves the pen; 0,
// with ALargeur untouched, when no row has a cell.
int TMiseEnPageHtml::LayoutTable(THtmlBlock& ATable, const TRect& R, int& ALargeur) {
  TLignesCellules lignes;
  std::vector<THtmlContent*> rangees;
  size_t n = 0;
  for (const auto& enfant : ATable.ChildNodes()) {
    if (!TDoc::TestBlockType(enfant.get(), {hbTr})) continue;
    rangees.push_back(enfant.get());
    // Rows without cells are kept too, so that lignes and rangees share one index.
    auto& ligne = lignes.emplace_back();
    for (const auto& cellule : enfant->ChildNodes())
      if (TDoc::TestBlockType(cellule.get(), {hbTd, hbTh})) ligne.push_back({{}, {}, cellule.get()});
    n = std::max(n, ligne.size());
  }
  if (n == 0) return 0;
  const TDoc::TypeDrawOptions options = FDrawOptions;
  // Stays on until the caption has been measured: nothing may be painted before the sizes are
  // final.
  FDrawOptions |= TDoc::doCalcSize;
  const int largeurR = R.Width();
  for (auto& ligne : lignes)
    for (auto& cellule : ligne) cellule.OrigSize = MeasureCell(largeurR, *cellule.Content);
  int cx = 0;
  int cy = 0;
  TaillesFinales(lignes, n, cx, cy);
  if (largeurR < cx) {
    // With 300 for columns of 50, 200 and 250, part is 100: the first keeps its 50, and the 250
    // left give the other two 125 each.
    const int part = largeurR / static_cast<int>(n);
    cx = largeurR;
    const auto pleine = std::find_if(lignes.begin(), lignes.end(), [n](const auto& l) { return l.size() == n; });
    std::vector<bool> large(n, false);
    int k = 0;
    if (pleine != lignes.end()) {
      for (size_t c = 0; c < n; ++c) {
        if ((*pleine)[c].FinalSize.cx > part) {
          large[c] = true;
          ++k;
        } else {
          cx -= (*pleine)[c].FinalSize.cx;
        }
      }
    }
    if (k > 0) {
      const int largeurLarge = static_cast<int>(std::trunc(static_cast<double>(cx) / k));
      for (auto& ligne : lignes)
        for (size_t c = 0; c < ligne.size(); ++c)
          if (large[c]) {
            ligne[c].OrigSize.cx = largeurLarge;
            // A narrower cell wraps into more lines, so its height is measured again before the
            // rows are summed anew.
            ligne[c].OrigSize.cy = MeasureCell(largeurLarge, *ligne[c].Content).cy;
          }
    }
    TaillesFinales(lignes, n, cx, cy);
  }
  ALargeur = std::max(ALargeur, cx);
  THtmlContent* legende = nullptr;
  for (const auto& enfant : ATable.ChildNodes())
    if (TDoc::TestInLineType(enfant.get(), {hiCaption})) {
      legende = enfant.get();
      break;
    }
  TRect penLegende{R.Left, R.Top, R.Left, R.Top};
  int droiteLegende = 0;
  if (legende) {
    legende->Rects().clear();
    LayoutContent(*legende, R, droiteLegende, penLegende);
  }
  FDrawOptions = options;
  int y0 = R.Top;
  if (legende && droiteLegende > R.Left) {
    if (IsPainting()) {
      // Centred on the columns: cx 200 and a caption of 80 give an offset of 60.
      TRect pen{R.Left + (cx - (droiteLegende - R.Left)) / 2, R.Top, 0, 0};
      pen.Right = pen.Left;
      int m = 0;
      LayoutContent(*legende, R, m, pen);
    }
    // From the top of the caption's last line: that line and half a line of gap.
    y0 = penLegende.Top + static_cast<int>(std::trunc(1.5 * FCurrH));
  }
  const bool cadres = ATable.Border() == tbShow || ATable.Border() == tbDebug;
  const TBrush pinceau = FCanvas.Brush;
  const TPen crayon = FCanvas.Pen;
  FCanvas.Pen.Width = 1;
  FCanvas.Brush.Style = TBrushStyle::bsSolid;
  int y = y0;
  for (size_t l = 0; l < lignes.size(); ++l) {
    const int hauteur = lignes[l].empty() ? 0 : lignes[l].front().FinalSize.cy;
    rangees[l]->Rects() = {TRect{R.Left, y, R.Left + cx + 1, y + hauteur + 1}};
    int x = R.Left;
    for (size_t c = 0; c < lignes[l].size(); ++c) {
      TypeCellSizes& cellule = lignes[l][c];
      THtmlContent& contenu = *cellule.Content;
      const int w = cellule.FinalSize.cx;
      TRect C{x + 2, y, x + w - 2, y + hauteur};
      // The extra pixel makes neighbouring cells share a border; in column n the right edge is the
      // table's.
      const TRect rc{x, y, c + 1 == n ? R.Left + cx + 1 : x + w + 1, y + hauteur + 1};
      contenu.Rects() = {rc};
      if (IsPainting()) {
        const bool centre = ATable.HAlign() == haCenter || contenu.HAlign() == haCenter;
        const bool droite = ATable.HAlign() == haRight || contenu.HAlign() == haRight;
        // Only a cell holding a single text narrower than its column is aligned: in 100 pixels, a
        // text of 40 starts at 30 when centred and at 58 on the right.
        if ((centre || droite) && contenu.ChildNodes().size() == 1 &&
            TDoc::TestInLineType(contenu.ChildNodes().front().get(), {hiText})) {
          THtmlContent& texte = *contenu.ChildNodes().front();
          ApplyFont(texte);
          const int largeurTexte = FCanvas.TextWidth(texte.ClearText());
          if (largeurTexte < w) {
            C.Left = centre ? x + (w - largeurTexte) / 2 : x + w - largeurTexte - 2;
            C.Right = x + w;
          }
        }
        FCanvas.Brush.Style = TBrushStyle::bsSolid;
        FCanvas.Brush.Color = contenu.ColorBack() != clNone    ? contenu.ColorBack()
                              : FDocument.ColorBack() != clNone ? FDocument.ColorBack()
                                                                : clWhite;
        FCanvas.FillRect(rc);
        FCanvas.Brush.Style = TBrushStyle::bsClear;
        try {
          TRect pen{C.Left, C.Top, C.Left, C.Top};
          int m = 0;
          LayoutContent(contenu, C, m, pen);
        } catch (const Exception&) {
          // A cell never stops the table.
        }
        if (cadres) {
          FCanvas.Brush.Style = TBrushStyle::bsClear;
          FCanvas.Pen.Width = 1;
          FCanvas.Pen.Color = ATable.ColorFrame();
          FCanvas.Rectangle(rc.Left, rc.Top, rc.Right, rc.Bottom);
        }
      }
      x += w;
    }
    if (l + 1 < lignes.size()) y += hauteur;
  }
  constexpr int p = 1;
  if (IsPainting() && cadres) {
    FCanvas.Brush.Style = TBrushStyle::bsClear;
    FCanvas.Pen.Width = p;
    FCanvas.Pen.Color = ATable.ColorFrame();
    // A double border, its rectangles 2 pixels apart, around the rows but not the caption.
    FCanvas.Rectangle(R.Left - 2, y0 - 2, R.Left + cx + p + 2, y0 + cy + p + 2);
    FCanvas.Rectangle(R.Left, y0, R.Left + cx + p, y0 + cy + p);
  }
  FCanvas.Brush = pinceau;
  FCanvas.Pen = crayon;
  // Without a caption, rows of 54 give 59: the border's pixel and 4 of space are added.
  return p + cy + y0 - R.Top + 4;
}

}  // namespace kc::ui
