#pragma once
// The document model of the HTML engine: a tree of content nodes (blocks,
// inline elements, text runs) read from an HTML text, with the attributes and
// inline styles the engine understands and the style inheritance the layout
// uses. Texts are UTF-8.
//
// Ownership: every node owns its children (FChildNodes); the document is the
// root and also keeps every node, in creation order, in FFlatChildNodes,
// which does not own them. FParent never owns.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Exception.h"
#include "ui/controls/Canevas.h"
#include "ui/widgets/html/CouleursHtml.h"
#include "ui/widgets/html/EntitesHtml.h"

namespace kc::ui {

enum TypeHtmlBlock : uint8_t {
  hbDiv, hbP, hbTable, hbTr, hbTd, hbTh, hbHead, hbMeta, hbScript, hbLink,
  hbH1, hbH2, hbH3, hbH4, hbH5, hbH6, hbBlockquote, hbFieldSet
};
enum TypeHtmlInLine : uint8_t {
  hiSpan, hiA, hiSub, hiSup, hiStrong, hiEm, hiUl, hiOl, hiLi, hiText, hiB, hiI, hiBr, hiHr,
  hiDel, hiIns, hiMark, hiDfn, hiCode, hiCite, hiVar, hiKbd, hiSamp, hiAddress, hiInput,
  hiLegend, hiSelect, hiCaption
};
enum class TypeInputAttribute : uint8_t { Text, Submit, Button, Checkbox, Radio, Hidden };
enum class TypeBlockState : uint8_t { opened, closed };
enum TypeVAlignment : uint8_t { vaNormal, vaAlignTop, vaAlignBottom };
enum TypeHAlignment : uint8_t { haLeft, haRight, haCenter, haInherit };
enum class TypeOlAttribute : uint8_t { Numeric, ABCUpper, ABCLower, RomanUpper, RomanLower };
enum class TypeUlAttribute : uint8_t { Disc, Square, Circle };
enum TypeBorder : uint8_t { tbNot, tbHide, tbShow, tbDebug };
enum TypeFontColorStyle : uint8_t { Bkg, Font, Frame };

using TColorsArray = std::array<TColor, 3>;  // by TypeFontColorStyle

// Raised by the layout: a line past the bottom of the drawing rectangle, and
// a line height asked for before any font was applied.
class ESizeException : public Exception {
 public:
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};
class EContentException : public Exception {
 public:
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};

class THtmlInLine;
class THtmlBlock;
class THtmlDocument;

// The attributes the reader passes to SetAttribute, by number.
enum TypeAttributHtml : uint8_t { atId, atStyle, atHref, atType, atValue, atBorder };

class THtmlContent {
 public:
  THtmlContent();
  virtual ~THtmlContent();
  THtmlContent(const THtmlContent&) = delete;
  THtmlContent& operator=(const THtmlContent&) = delete;

  virtual bool CanHaveChildren() const;
  virtual bool HasFrame() const;
  // One attribute of the tag: its number, the style property's name (empty
  // for the value as a whole) and the value.
  virtual void SetAttribute(std::string_view AName, TypeAttributHtml AAttribute, std::string_view valeur);
  virtual std::string TypeToString() const = 0;
  virtual std::string DebugLine(bool AParentTree) const = 0;

  // A child with the presets of its type, appended to the children. Raises
  // Exception (empty message) when this node cannot have children.
  THtmlInLine& AddInlineChild(TypeHtmlInLine AInLineType);

  THtmlContent* Parent() const { return FParent; }
  // Also copies the parent's vertical alignment and URL into the node.
  void SetParent(THtmlContent* parent);
  const std::vector<std::unique_ptr<THtmlContent>>& ChildNodes() const { return FChildNodes; }

  TColor ColorBack() const { return FColors[Bkg]; }
  TColor ColorFont() const { return FColors[Font]; }
  TColor ColorFrame() const { return FColors[Frame]; }
  void SetColorBack(TColor c) { FColors[Bkg] = c; }
  void SetColorFont(TColor c) { FColors[Font] = c; }
  void SetColorFrame(TColor c) { FColors[Frame] = c; }

  const std::string& ClearText() const { return FClearText; }
  void SetClearText(std::string texte);
  const std::string& URL() const { return FURL; }
  const std::string& Id() const { return FId; }
  bool Updated() const { return FContentModified; }
  int Line() const { return FCurrentLine; }
  void SetLine(int ligne) { FCurrentLine = ligne; }
  TypeBlockState State() const { return FState; }
  TypeVAlignment VAlign() const { return FVAlign; }
  TypeHAlignment HAlign() const { return FHAlign; }
  TypeOlAttribute OlAttribute() const { return FOlAttribute; }
  TypeUlAttribute UlAttribute() const { return FUlAttribute; }
  TypeBorder Border() const { return FBorder; }
  void SetBorder(TypeBorder b) { FBorder = b; }
  const std::string& FontName() const { return ftName; }
  int FontSize() const { return ftSize; }
  TFontStyles FontStyles() const { return ftStyles; }
  void SetFont(std::string nom, int taille) {
    ftName = std::move(nom);
    ftSize = taille;
  }

  // The rectangles of the last layout (set by the layout).
  std::vector<TRect>& Rects() { return FRects; }
  const std::vector<TRect>& Rects() const { return FRects; }
  // The union of the node's non-empty rectangles; without any, that of its
  // children's zones.
  TRect ZoneRect() const;
  // With a frame: its colour and the non-empty rectangles of the
  // descendants but line breaks, those of one line (same top) merged; true
  // when there is at least one.
  bool GetFrameRects(TColor& couleur, std::vector<TRect>& rects) const;

  // The style the node is drawn with: own values first, then the ancestors'
  // up to the document (see the README). Hands the lists' types down into
  // the node.
  void GetInheritedStyle(std::string& nom, int& taille, TColorsArray& couleurs, TFontStyles& styles);

  // The attributes of a tag, from debut to fin in source.
  void ParseAttributes(std::string_view source, size_t debut, size_t fin);
  void ApplyStyleProperty(std::string_view propriete, std::string_view valeur);
  // A length: a leading integer alone, "N%" of base (halves to even) or
  // "Np..."; false (valeur unchanged) otherwise.
  static bool ParseLength(std::string_view texte, int& valeur, int base);

  // Closes the node and its subtree.
  void Fermer();
  int Profondeur() const { return FProfondeur; }

 protected:
  // The indent and tag of the debug lines, and their styles text.
  std::string EtiquetteDebug() const;
  std::string SuffixeDebug() const;
  // Appends a made child; answers it.
  THtmlContent& Adopter(std::unique_ptr<THtmlContent> enfant);

  THtmlContent* FParent = nullptr;
  std::string FId;
  int FCurrentLine = 0;
  TypeVAlignment FVAlign = vaNormal;
  TypeHAlignment FHAlign = haInherit;
  std::vector<TRect> FRects;
  std::vector<std::unique_ptr<THtmlContent>> FChildNodes;
  TypeBlockState FState = TypeBlockState::opened;
  TColorsArray FColors{clNone, clNone, clNone};
  TypeOlAttribute FOlAttribute = TypeOlAttribute::Numeric;
  TypeUlAttribute FUlAttribute = TypeUlAttribute::Disc;
  TypeInputAttribute FInputAttribute = TypeInputAttribute::Text;
  TypeBorder FBorder = tbNot;
  bool FContentModified = false;
  std::string FClearText;
  std::string FURL;
  std::string ftName;
  int ftSize = 0;
  TFontStyles ftStyles = 0;
  int FProfondeur = 0;  // number of ancestors
  // The node's type, -1 for the other kind: tested without a cast.
  int FTypeBloc = -1;
  int FTypeInline = -1;

  friend class THtmlDocument;
};

class THtmlInLine : public THtmlContent {
 public:
  explicit THtmlInLine(TypeHtmlInLine type);
  bool CanHaveChildren() const override;
  bool HasFrame() const override;
  void SetAttribute(std::string_view AName, TypeAttributHtml AAttribute, std::string_view valeur) override;
  std::string TypeToString() const override;
  std::string DebugLine(bool AParentTree) const override;

  TypeHtmlInLine InLineType() const { return FInLineType; }
  TypeInputAttribute InputType() const { return FInputAttribute; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool coche);

 private:
  TypeHtmlInLine FInLineType;
  bool FChecked = false;
};

class THtmlBlock : public THtmlContent {
 public:
  explicit THtmlBlock(TypeHtmlBlock type);
  bool HasFrame() const override;
  void SetAttribute(std::string_view AName, TypeAttributHtml AAttribute, std::string_view valeur) override;
  std::string TypeToString() const override;
  std::string DebugLine(bool AParentTree) const override;

  THtmlBlock& AddBlockChild(TypeHtmlBlock ABlockType);
  TypeHtmlBlock BlockType() const { return FBlockType; }

 private:
  TypeHtmlBlock FBlockType;
};

// The root: a div named "html".
class THtmlDocument : public THtmlBlock {
 public:
  enum TypeDrawOption : uint8_t { doNextPage = 1, doCalcSize = 2, doStoreSize = 4, doCanvasFontSize = 8, doCompactMode = 16 };
  using TypeDrawOptions = uint8_t;
  enum TypeDrawError : uint8_t { deNotFinished = 1 };
  using TypeDrawErrors = uint8_t;

  // The bounds of a reading: the source is read up to kLongueurMaxSource
  // bytes; a node that would have more than kProfondeurMax ancestors, or be
  // node number kNoeudsMax + 1, ends the reading.
  static constexpr size_t kLongueurMaxSource = size_t{1} << 20;
  static constexpr int kProfondeurMax = 512;
  static constexpr size_t kNoeudsMax = 100000;

  THtmlDocument();
  ~THtmlDocument() override;

  std::string TypeToString() const override;

  const std::string& HTMLString() const { return FHTMLString; }
  // Discards the tree, keeps the text.
  void SetHTMLString(std::string texte);
  bool DocumentReady() const { return !FFlatChildNodes.empty(); }
  const std::vector<THtmlContent*>& FlatChildNodes() const { return FFlatChildNodes; }
  const TEntitesHtml& EntitesHtml() const { return *FEntitesHtml; }

  // Builds the tree from HTMLString; true when a node was built. Never
  // raises: what cannot be read is skipped, and a failure or a bound ends
  // the reading with what was built.
  bool PrepareDocument();

  static bool TestBlockType(const THtmlContent* AContent, std::initializer_list<TypeHtmlBlock> ATypes);
  static bool TestInLineType(const THtmlContent* AContent, std::initializer_list<TypeHtmlInLine> ATypes);

  // With AShow, hidden frames (tbHide) show in red (tbDebug); without, they
  // are hidden again.
  void ShowDebugTable(bool AShow);

  // The node at (AX, AY) in the rectangles of the last layout, searched from
  // the last created node: inputs and selects first, then any inline node,
  // then the blocks by their first rectangle. False (nullptr) when none.
  bool HitTest(int AX, int AY, THtmlContent*& AHtmlContent) const;

  // What a drawing leaves for the next one (kept by the layout): the line at
  // which a paged drawing stopped (0 = none) and the size a measuring pass
  // stored (empty = none).
  int LastLine() const { return FLastLine; }
  void SetLastLine(int ligne) { FLastLine = ligne; }
  const TRect& StoredRect() const { return FStoredRect; }
  void SetStoredRect(const TRect& r) { FStoredRect = r; }

 private:
  void Vider();
  THtmlContent* OpenTag(std::string_view AName);
  void CloseTag(std::string_view AName);
  void AddText(std::string_view texte);
  THtmlBlock& LastOpenBlock();
  THtmlContent& LastContainer();
  THtmlContent* LastOpenBlockOfType(TypeHtmlBlock AType);
  THtmlContent* LastOpenInlineOfType(TypeHtmlInLine AType);
  // Checks the bounds before a child of parent is made.
  void VerifierBornes(const THtmlContent& parent) const;
  void Enregistrer(THtmlContent& noeud, bool bloc, int type);

  std::string FHTMLString;
  int FLastLine = 0;
  TRect FStoredRect;
  std::vector<THtmlContent*> FFlatChildNodes;  // not owned
  std::unique_ptr<TEntitesHtml> FEntitesHtml;
  // The nodes still open, in creation order: all of them, the blocks, and by
  // block and inline type. Closed nodes leave them when they reach the end.
  std::vector<THtmlContent*> FOuverts;
  std::vector<THtmlContent*> FBlocsOuverts;
  std::array<std::vector<THtmlContent*>, hbFieldSet + 1> FOuvertsParBloc;
  std::array<std::vector<THtmlContent*>, hiCaption + 1> FOuvertsParInline;
};

}  // namespace kc::ui
