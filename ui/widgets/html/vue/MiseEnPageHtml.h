#pragma once
// The layout of an HTML document on a canvas: one recursive walk that moves a
// pen through a layout rectangle line by line and paints as it goes (or only
// measures), recording in every node the rectangles it occupied. Tables are
// laid out by the same walk, each cell's content by LayoutContent again.

#include "ui/controls/Canevas.h"
#include "ui/widgets/html/DocumentHtml.h"

namespace kc::ui {

// Lays out the document in ARect on the canvas: paints it, or with doCalcSize
// only measures it (the canvas then needs no device). ASize receives the
// extent used; AErrors deNotFinished when the content did not fit (a
// following Draw with doNextPage goes on from there, at the rectangle's top).
void Draw(THtmlDocument& ADocument, TCanvas& ACanvas, const TRect& ARect, TRect& ASize,
          THtmlDocument::TypeDrawErrors& AErrors, THtmlDocument::TypeDrawOptions AOptions);

// The state of one drawing. The pen is a rectangle of which Left and Top are
// used; the maximum right is the largest pen Left reached.
class TMiseEnPageHtml {
 public:
  TMiseEnPageHtml(THtmlDocument& ADocument, TCanvas& ACanvas, THtmlDocument::TypeDrawOptions AOptions);

  void Draw(const TRect& ARect, TRect& ASize, THtmlDocument::TypeDrawErrors& AErrors);

  void LayoutContent(THtmlContent& ANode, const TRect& ARect, int& AMaxRight, TRect& APen);
  void DrawTextContent(THtmlContent& ANode, const TRect& ARect, bool ANoWrap, int& AMaxRight, TRect& APen);
  void ApplyFont(THtmlContent& ANode);
  void NewLine(const TRect& ARect, TRect& APen);
  int CurrentLineHeight();
  bool IsPainting() const;
  void DrawButtonFace(const TRect& ARect);

  // A table at the pen line ARect.Top: lays out its rows and cells, widens
  // ALargeur to the table's width and answers the height used.
  int LayoutTable(THtmlBlock& ATable, const TRect& ARect, int& ALargeur);
  // The natural size of a cell's content laid out in AWidth.
  TSize MeasureCell(int AWidth, THtmlContent& ACell);

 private:
  bool Mesure() const { return (FDrawOptions & THtmlDocument::doCalcSize) != 0; }
  // The breaks of the blocks. Those that open a node (ADebut) also move the
  // Top of its first rectangle to the new line.
  void BreakLine(THtmlContent& ANode, const TRect& ARect, TRect& APen, bool ADebut);
  void BreakLineIfStarted(THtmlContent& ANode, const TRect& ARect, TRect& APen, bool ADebut);
  void EndBlock(THtmlContent& ANode, const TRect& ARect, TRect& APen, bool ADebut);
  void SeparateParagraph(THtmlContent& ANode, const TRect& ARect, TRect& APen, bool ADebut);
  void LayoutBlock(THtmlBlock& ANode, const TRect& ARect, int& AMaxRight, TRect& APen);
  void LayoutInline(THtmlInLine& ANode, const TRect& ARect, int& AMaxRight, TRect& APen);
  void LayoutListItem(THtmlInLine& ANode, const TRect& ARect, int& AMaxRight, TRect& APen);
  void LayoutRule(THtmlInLine& ANode, const TRect& ARect, TRect& APen);
  void LayoutInput(THtmlInLine& ANode, const TRect& ARect, int& AMaxRight, TRect& APen);
  void LayoutSelect(THtmlInLine& ANode, const TRect& ARect, TRect& APen);
  void LayoutFieldSet(THtmlBlock& ANode, const TRect& ARect, int& AMaxRight, TRect& APen);
  void DrawFrame(THtmlContent& ANode, TRect& APen);

  THtmlDocument& FDocument;
  TCanvas& FCanvas;
  THtmlDocument::TypeDrawOptions FDrawOptions;
  int FCurrH = 0;
  int FLineSize = 0;
  THtmlContent* FCurrContent = nullptr;
  int FCurrentLine = 1;
  int FLiCounter = 0;
  bool FOlSequence = false;
};

}  // namespace kc::ui
