/*
 * Turns HTML source into a tree of block and inline nodes that carry their style, and answers
 * queries on that tree: hit tests, frames, inherited styles, debug lines. PrepareDocument empties
 * the document, prepares the source and walks it once, sending text to AddText and tags to OpenTag
 * or CloseTag; an opened node then reads its own attributes. Parents own their children through
 * FChildNodes, while the flat list and the piles of open nodes hold plain pointers into the tree
 * and are emptied before it. An exception during the walk ends the reading but keeps the nodes
 * built so far.
 */
#include "ui/widgets/html/DocumentHtml.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/text/Format.h"
#include "core/text/UtilitairesTexte.h"
#include "platform/Casse.h"
#include "platform/Utf16.h"

namespace kc::ui {

// Searches the flat list from its end, so a later node wins over an earlier one, and a child over
// its parent. Three passes set the priority: input and select, then inline nodes, then blocks.
// Edges are half-open: a rectangle from 10 to 20 contains x = 10 but not x = 20, so two rectangles
// that touch never both match.
bool THtmlDocument::HitTest(int AX, int AY, THtmlContent*& AHtmlContent) const {
  const auto contient = [AX, AY](const TRect& r) { return AX >= r.Left && AX < r.Right && AY >= r.Top && AY < r.Bottom; };
  const auto unContient = [&](const THtmlContent* n) {
    for (const TRect& r : n->FRects)
      if (contient(r)) return true;
    return false;
  };
  const auto chercher = [&](auto&& accepte) -> THtmlContent* {
    for (auto it = FFlatChildNodes.rbegin(); it != FFlatChildNodes.rend(); ++it)
      if (accepte(*it)) return *it;
    return nullptr;
  };
  AHtmlContent = chercher([&](const THtmlContent* n) { return TestInLineType(n, {hiInput, hiSelect}) && unContient(n); });
  if (!AHtmlContent) AHtmlContent = chercher([&](const THtmlContent* n) { return n->FTypeInline >= 0 && unContient(n); });
  // A block is tested on its first rectangle alone, whereas an inline node is tested on each of
  // its rectangles.
  if (!AHtmlContent)
    AHtmlContent = chercher([&](const THtmlContent* n) { return n->FTypeBloc >= 0 && !n->FRects.empty() && contient(n->FRects.front()); });
  return AHtmlContent != nullptr;
}

namespace document_html {

// The position in the table is the type code: OpenTag casts the index to TypeHtmlBlock and
// TypeToString indexes back, so the order must follow the enumeration. Range tests such as hbH1 to
// hbH6 also need the headings to stay contiguous.
constexpr std::string_view kNomsBlocs[] = {"div", "p",  "table", "tr", "td", "th", "head",       "meta",    "script",
                                           "link", "h1", "h2",    "h3", "h4", "h5", "h6", "blockquote", "fieldset"};
constexpr std::string_view kNomsInline[] = {"span", "a",   "sub",  "sup",  "strong",  "em",    "ul",     "ol",
                                            "li",   "txt", "b",    "i",    "br",      "hr",    "del",    "ins",
                                            "mark", "dfn", "code", "cite", "var",     "kbd",   "samp",   "address",
                                            "input", "legend", "select", "caption"};
// The index is cast to TypeAttributHtml; ParseAttributes steps over an attribute that is not
// listed here.
constexpr std::string_view kNomsAttributs[] = {"id", "style", "href", "type", "value", "border"};
constexpr std::string_view kNomsTypesInput[] = {"text", "submit", "button", "checkbox", "radio", "hidden"};
// Case matters here: "A" and "a", or "I" and "i", are different entries, so the type value is
// compared as written.
constexpr std::string_view kNomsTypesOl[] = {"1", "A", "a", "I", "i"};
constexpr std::string_view kNomsTypesUl[] = {"disc", "square", "circle"};
constexpr std::string_view kNomsAlignements[] = {"left", "right", "center", "inherit"};
// Indexed by the heading type less hbH1: h1 takes 16 and h6 takes 8.
constexpr int kTaillesTitres[] = {16, 14, 12, 10, 9, 8};

template <size_t N>
int IndexNom(const std::string_view (&noms)[N], std::string_view nom) {
  // Compares bytes exactly and returns the first match, so callers lower the case beforehand where
  // it must not count.
  for (size_t i = 0; i < N; ++i)
    if (noms[i] == nom) return static_cast<int>(i);
  return -1;
}

// Ends a reading: a bound reached.
class EBorneLectureHtml : public Exception {
 public:
  using Exception::Exception;
};

// The code point at p of a valid UTF-8 text, and the position after it.
char32_t CodePointUtf8(std::string_view s, size_t& p) {
  const auto octet = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = octet(p);
  // The lead byte gives the number of bytes that follow, and each of them adds six bits. For C3 A9
  // one byte follows, cp starts at 3, and (3 << 6) | 0x29 gives 0xE9.
  int suite = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
  char32_t cp = suite == 0 ? c : suite == 1 ? (c & 0x1F) : suite == 2 ? (c & 0x0F) : (c & 0x07);
  ++p;
  for (; suite > 0 && p < s.size(); --suite, ++p) cp = (cp << 6) | (octet(p) & 0x3F);
  return cp;
}

// Steps over one character: a code point and the non-spacing marks after it.
size_t CaractereSuivant(std::string_view s, size_t p) {
  // p must be below s.size(): the lead byte is read without a test.
  CodePointUtf8(s, p);
  // Marks are not ASCII: a plain byte ends the character at once.
  while (p < s.size() && static_cast<unsigned char>(s[p]) >= 0x80) {
    // q looks ahead so that p moves only past a confirmed mark. An "e" followed by CC 81 (U+0301)
    // is thus one step of three bytes.
    size_t q = p;
    if (!platform::EstMarqueSansChasse(CodePointUtf8(s, q))) break;
    p = q;
  }
  return p;
}

size_t SauterEspaces(std::string_view s, size_t p, size_t fin) {
  while (p < fin && s[p] == ' ') p = CaractereSuivant(s, p);
  return p;
}

TypeHAlignment AlignementDe(std::string_view valeur, TypeHAlignment defaut) {
  // The index becomes a TypeHAlignment, so the table must keep the enumeration's order; an unknown
  // word leaves the default.
  const int i = IndexNom(kNomsAlignements, valeur);
  return i < 0 ? defaut : static_cast<TypeHAlignment>(i);
}

}  // namespace document_html

using namespace document_html;

// ---- THtmlContent

THtmlContent::THtmlContent() = default;
THtmlContent::~THtmlContent() = default;

bool THtmlContent::CanHaveChildren() const { return FState == TypeBlockState::opened; }

// Colour and border state are both needed: a table starts with a frame colour but with tbHide, and
// so has no frame yet.
bool THtmlContent::HasFrame() const { return FColors[Frame] != clNone && (FBorder == tbShow || FBorder == tbDebug); }

void THtmlContent::SetAttribute(std::string_view AName, TypeAttributHtml AAttribute, std::string_view valeur) {
  // A non-empty AName means one property out of a "name: value" list; the id is taken only from a
  // value given whole.
  if (AAttribute == atId && AName.empty()) FId = valeur;
}

// These values are copied once, not looked up later, so a parent's URL must be set before its
// children are added. Text inside a link carries the link's URL this way.
void THtmlContent::SetParent(THtmlContent* parent) {
  FParent = parent;
  if (parent) {
    FVAlign = parent->FVAlign;
    FURL = parent->FURL;
    FProfondeur = parent->FProfondeur + 1;
  }
}

void THtmlContent::SetClearText(std::string texte) {
  FClearText = std::move(texte);
  FContentModified = true;
}

// Takes ownership of the child and throws if this node accepts none. The reference returned stays
// valid when FChildNodes grows, because the vector holds pointers and the nodes themselves do not
// move; the flat list and the piles rely on that.
THtmlContent& THtmlContent::Adopter(std::unique_ptr<THtmlContent> enfant) {
  if (!CanHaveChildren()) throw Exception();
  enfant->SetParent(this);
  FChildNodes.push_back(std::move(enfant));
  return *FChildNodes.back();
}

THtmlInLine& THtmlContent::AddInlineChild(TypeHtmlInLine AInLineType) {
  auto& n = static_cast<THtmlInLine&>(Adopter(std::make_unique<THtmlInLine>(AInLineType)));
  // The presets, after the parent's alignment was copied.
  switch (AInLineType) {
    case hiSub: n.FVAlign = vaAlignBottom; break;
    case hiSup: n.FVAlign = vaAlignTop; break;
    case hiStrong:
    case hiB: n.ftStyles = fsBold; break;
    case hiEm:
    case hiI:
    case hiDfn:
    case hiCite:
    case hiVar:
    case hiAddress: n.ftStyles = fsItalic; break;
    // Text is a leaf: closed from the start, it is kept out of the piles of open nodes by
    // Enregistrer.
    case hiText: n.FState = TypeBlockState::closed; break;
    case hiDel: n.ftStyles = fsStrikeOut; break;
    case hiIns: n.ftStyles = fsUnderline; break;
    case hiMark: n.FColors[Bkg] = clYellow; break;
    case hiCode:
    case hiKbd:
    case hiSamp: n.ftName = "Courier"; break;
    default: break;
  }
  return n;
}

THtmlBlock& THtmlBlock::AddBlockChild(TypeHtmlBlock ABlockType) {
  auto& n = static_cast<THtmlBlock&>(Adopter(std::make_unique<THtmlBlock>(ABlockType)));
  // The frame colour is set but hidden, so a border attribute above 0 only has to switch FBorder
  // to tbShow.
  if (ABlockType == hbTable) {
    n.FBorder = tbHide;
    n.FColors[Frame] = clBlack;
  } else if (ABlockType == hbTh) {
    n.FColors[Bkg] = cl3DLight;
  } else if (ABlockType >= hbH1 && ABlockType <= hbH6) {
    n.ftStyles = fsBold;
    n.ftSize = kTaillesTitres[ABlockType - hbH1];
  }
  return n;
}

// Closing goes down the whole subtree. Adopter refuses children to a closed node, so no open node
// can appear below one afterwards, which is what lets the recursion stop early.
void THtmlContent::Fermer() {
  if (FState == TypeBlockState::closed) return;  // its subtree is closed already
  FState = TypeBlockState::closed;
  for (const auto& enfant : FChildNodes) enfant->Fermer();
}

TRect THtmlContent::ZoneRect() const {
  TRect zone;
  // Tells "nothing yet" from a real rectangle, so that the initial value of zone does not enter
  // the union. From (10,20)-(30,30) and (5,25)-(15,40) the result is (5,20)-(30,40).
  bool vide = true;
  const auto unir = [&](const TRect& r) {
    if (r.Vide()) return;
    if (vide) {
      zone = r;
      vide = false;
      return;
    }
    zone.Left = std::min(zone.Left, r.Left);
    zone.Top = std::min(zone.Top, r.Top);
    zone.Right = std::max(zone.Right, r.Right);
    zone.Bottom = std::max(zone.Bottom, r.Bottom);
  };
  // The node's own rectangles take precedence; the children are consulted only when it has none,
  // and so on downward.
  if (!FRects.empty()) {
    for (const TRect& r : FRects) unir(r);
  } else {
    for (const auto& enfant : FChildNodes) unir(enfant->ZoneRect());
  }
  return zone;
}

namespace document_html {

// Walks the descendants in document order and merges a rectangle into the last one when their tops
// are equal, giving one frame piece per run. (10,0)-(40,12) then (40,0)-(70,14) become
// (10,0)-(70,14). Left stays that of the first rectangle, and only the last piece is compared, so
// the order of the walk matters.
void CollecterRectsCadre(const THtmlContent& noeud, std::vector<TRect>& rects) {
  for (const auto& enfant : noeud.ChildNodes()) {
    if (THtmlDocument::TestInLineType(enfant.get(), {hiBr})) continue;
    for (const TRect& r : enfant->Rects()) {
      if (r.Vide()) continue;
      if (!rects.empty() && rects.back().Top == r.Top) {
        rects.back().Right = std::max(rects.back().Right, r.Right);
        rects.back().Bottom = std::max(rects.back().Bottom, r.Bottom);
      } else {
        rects.push_back(r);
      }
    }
    CollecterRectsCadre(*enfant, rects);
  }
}

}  // namespace document_html

// Both outputs are reset before any test, so a false result leaves no values from an earlier call.
// The frame is built from the descendants' rectangles, not from the node's own.
bool THtmlContent::GetFrameRects(TColor& couleur, std::vector<TRect>& rects) const {
  rects.clear();
  couleur = clNone;
  if (!HasFrame()) return false;
  couleur = FColors[Frame];
  CollecterRectsCadre(*this, rects);
  return !rects.empty();
}

// Fills in what the node leaves unset, marked by an empty name, a size of 0 or clNone; for these
// the nearest ancestor with a value wins. Styles work differently: they add up over the whole
// chain.
void THtmlContent::GetInheritedStyle(std::string& nom, int& taille, TColorsArray& couleurs, TFontStyles& styles) {
  nom = ftName;
  taille = ftSize;
  couleurs = FColors;
  styles = ftStyles;
  int abaissement = 0;
  for (const THtmlContent* a = FParent; a; a = a->FParent) {
    if (taille == 0) taille = a->ftSize;
    styles |= a->ftStyles;
    if (nom.empty()) nom = a->ftName;
    for (size_t i = 0; i < couleurs.size(); ++i)
      if (couleurs[i] == clNone) couleurs[i] = a->FColors[i];
    // Numeric and Disc count as unset here. The value found is written into the node itself, so
    // the call changes its list attributes as well as the outputs.
    if (FOlAttribute == TypeOlAttribute::Numeric) FOlAttribute = a->FOlAttribute;
    if (FUlAttribute == TypeUlAttribute::Disc) FUlAttribute = a->FUlAttribute;
    if (a->FTypeInline == hiSub || a->FTypeInline == hiSup) abaissement += 3;
    if (a->FTypeBloc == hbTh) styles |= fsBold;
  }
  // Subtracted after the loop because the size may come from an ancestor above the sub or sup. A
  // size of 12 under two such ancestors gives 12 - 6 = 6.
  taille -= abaissement;
}

// Accepts bare digits, digits followed by "p" as in "12px" or "12pt", and a percentage of base. On
// failure valeur keeps its old content, which lets a caller pass a field such as ftSize directly.
bool THtmlContent::ParseLength(std::string_view texte, int& valeur, int base) {
  // At most nine digits: every value and product below stays in range.
  size_t i = 0;
  int64_t n = 0;
  while (i < texte.size() && texte[i] >= '0' && texte[i] <= '9') {
    if (i == 9) return false;
    n = n * 10 + (texte[i] - '0');
    ++i;
  }
  if (i == 0) return false;
  if (i == texte.size() || texte[i] == 'p') {
    valeur = static_cast<int>(n);
    return true;
  }
  if (texte[i] != '%') return false;
  const int64_t produit = static_cast<int64_t>(base) * n;
  int64_t q = produit / 100;
  const int64_t r = produit % 100;
  // Rounds to nearest, with halves going to the even number. 150% of 9 is 1350: q is 13, r is 50,
  // and odd 13 becomes 14. 150% of 11 is 1650: q is 16, already even, and stays.
  if (r > 50 || r < -50 || ((r == 50 || r == -50) && q % 2 != 0)) q += r > 0 ? 1 : -1;
  if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return false;
  valeur = static_cast<int>(q);
  return true;
}

void THtmlContent::ApplyStyleProperty(std::string_view propriete, std::string_view brut) {
  static constexpr std::string_view kProprietes[] = {"font-family", "font-size",       "font-style",
                                                     "color",       "background-color", "text-decoration",
                                                     "font-weight", "border-color",     "text-align"};
  // The whole value is lowered, so keywords match in any case; a font name is stored in lower case
  // too.
  const std::string valeur = platform::MinusculesAscii(brut);
  // The node's own size comes first, then the ancestors'. An h3, preset to 12, therefore becomes
  // 14 with "larger" when no sub or sup encloses it.
  const auto tailleHeritee = [&] {
    std::string nom;
    int taille = 0;
    TColorsArray couleurs{};
    TFontStyles styles = 0;
    GetInheritedStyle(nom, taille, couleurs, styles);
    return taille;
  };
  // A colour that cannot be read still sets the role, to the given default: black for text and
  // frame, white for the background.
  const auto couleur = [&](TypeFontColorStyle role, TColor defaut) {
    if (!LireCouleurHtml(valeur, FColors[role])) FColors[role] = defaut;
  };
  switch (IndexNom(kProprietes, propriete)) {
    case 0:
      // Keeps the first family of a comma-separated list; without a comma the whole value is
      // taken.
      ftName = valeur.substr(0, valeur.find(','));
      break;
    case 1: {
      static constexpr std::string_view kMotsCles[] = {"xx-small", "x-small", "small",  "medium",
                                                       "large",    "x-large", "xx-large"};
      // Paired with kMotsCles by index: "medium" gives 11.
      static constexpr int kTailles[] = {7, 8, 9, 11, 14, 16, 18};
      if (const int i = IndexNom(kMotsCles, valeur); i >= 0)
        ftSize = kTailles[i];
      else if (valeur == "smaller")
        ftSize = tailleHeritee() - 2;
      else if (valeur == "larger")
        ftSize = tailleHeritee() + 2;
      else if (valeur != "length" && valeur != "%" && valeur != "inherit")
        ParseLength(valeur, ftSize, tailleHeritee());
      break;
    }
    case 2:
      if (valeur == "normal")
        ftStyles &= static_cast<TFontStyles>(~fsItalic);
      else if (valeur == "italic" || valeur == "oblique")
        ftStyles |= fsItalic;
      break;
    case 3: couleur(Font, clBlack); break;
    case 4: couleur(Bkg, clWhite); break;
    case 5:
      if (valeur == "bold")
        ftStyles |= fsBold;
      else if (valeur == "italic")
        ftStyles |= fsItalic;
      else if (valeur == "underline")
        ftStyles |= fsUnderline;
      else if (valeur == "line-through")
        ftStyles |= fsStrikeOut;
      break;
    case 6: {
      // The digits-only test is needed because ParseLength alone would also take "700px" or "70%".
      // Above 400 is bold; 400 and below clears it.
      int poids = 0;
      if (valeur == "bold" || valeur == "bolder")
        ftStyles |= fsBold;
      else if (valeur == "lighter")
        ftStyles &= static_cast<TFontStyles>(~fsBold);
      else if (valeur.find_first_not_of("0123456789") == std::string::npos && ParseLength(valeur, poids, 0))
        ftStyles = poids > 400 ? (ftStyles | fsBold) : (ftStyles & static_cast<TFontStyles>(~fsBold));
      break;
    }
    case 7:
      couleur(Frame, clBlack);
      // A border colour is enough to make the frame visible, without a border attribute.
      FBorder = tbShow;
      break;
    case 8: FHAlign = AlignementDe(valeur, FHAlign); break;
    default: break;
  }
}

// Applies the name="value" pairs found between debut and fin to this node. The reading stops at a
// name without "=" or a value without an opening quote, and the attributes applied before that
// point remain.
void THtmlContent::ParseAttributes(std::string_view s, size_t debut, size_t fin) {
  fin = std::min(fin, s.size());
  size_t p = debut;
  for (;;) {
    p = SauterEspaces(s, p, fin);
    if (p >= fin) break;
    const size_t debutNom = p;
    while (p < fin && s[p] != '=' && s[p] != '>') p = CaractereSuivant(s, p);
    if (p >= fin || s[p] != '=') break;
    const std::string nom = platform::MinusculesAscii(s.substr(debutNom, p - debutNom));
    p = CaractereSuivant(s, p);
    if (!nom.empty()) {
      if (p >= fin || s[p] != '"') break;
      p = CaractereSuivant(s, p);
      // For an unknown name p stays just after the opening quote, and the scan at the end of the
      // loop finds the closing one. For a known name p normally stands on the closing quote
      // already, so that same scan stops at once.
      if (const int attribut = IndexNom(kNomsAttributs, nom); attribut >= 0) {
        // The value: whole up to the closing quote, or style properties
        // "name: value;" (not in a link's target).
        p = SauterEspaces(s, p, fin);
        size_t debutValeur = p;
        const auto type = static_cast<TypeAttributHtml>(attribut);
        // With style="color: red; font-size: 12px", the colon ends the property name and the
        // semicolon its value: SetAttribute receives color with red, then font-size with 12px,
        // whose closing quote ends the loop.
        while (p < fin) {
          if (s[p] == '"') {
            SetAttribute({}, type, s.substr(debutValeur, p - debutValeur));
            break;
          }
          // In a link target a colon is part of the value, as after a scheme, so it must not start
          // a property.
          if (s[p] != ':' || type == atHref) {
            p = CaractereSuivant(s, p);
            continue;
          }
          const std::string propriete = platform::MinusculesAscii(s.substr(debutValeur, p - debutValeur));
          p = SauterEspaces(s, CaractereSuivant(s, p), fin);
          const size_t debutPropriete = p;
          while (p < fin && s[p] != ';' && s[p] != '"') p = CaractereSuivant(s, p);
          if (p >= fin) break;
          SetAttribute(propriete, type, s.substr(debutPropriete, p - debutPropriete));
          if (s[p] == '"') break;
          p = SauterEspaces(s, CaractereSuivant(s, p), fin);
          debutValeur = p;
        }
      }
    }
    while (p < fin && s[p] != '"' && s[p] != '>') p = CaractereSuivant(s, p);
    if (p >= fin) break;
    p = CaractereSuivant(s, p);
  }
}

std::string THtmlContent::EtiquetteDebug() const {
  // Two spaces of indent per level of depth. The tag is left without its ">", which DebugLine
  // adds.
  return Format("%s<%s", {std::string(static_cast<size_t>(2 * FProfondeur), ' '), TypeToString()});
}

std::string THtmlContent::SuffixeDebug() const {
  static constexpr std::pair<TFontStyle, std::string_view> kStyles[] = {
      {fsBold, "bold"}, {fsItalic, "italic"}, {fsUnderline, "underline"}, {fsStrikeOut, "line-through"}};
  std::string styles;
  for (const auto& [style, nom] : kStyles)
    if (ftStyles & style) {
      // The prefix goes before the first style only, giving for example "Style: bold, italic".
      styles += styles.empty() ? "Style: " : ", ";
      styles += nom;
    }
  return FId.empty() ? styles : Format("ID: %s - %s", {FId, styles});
}

// ---- THtmlInLine

THtmlInLine::THtmlInLine(TypeHtmlInLine type) : FInLineType(type) { FTypeInline = type; }

bool THtmlInLine::CanHaveChildren() const {
  return THtmlContent::CanHaveChildren() && FInLineType != hiText && FInLineType != hiInput;
}

// The listed types follow the common rule; another inline type has no frame even with a colour and
// a visible border.
bool THtmlInLine::HasFrame() const {
  switch (FInLineType) {
    case hiSpan:
    case hiA:
    case hiSub:
    case hiSup:
    case hiUl:
    case hiOl:
    case hiLi: return THtmlContent::HasFrame();
    default: return false;
  }
}

void THtmlInLine::SetAttribute(std::string_view AName, TypeAttributHtml AAttribute, std::string_view valeur) {
  THtmlContent::SetAttribute(AName, AAttribute, valeur);
  if (AAttribute == atStyle) {
    if (!AName.empty() && (FInLineType == hiSpan || FInLineType == hiA || FInLineType == hiUl ||
                           FInLineType == hiOl || FInLineType == hiLi || FInLineType == hiInput))
      ApplyStyleProperty(AName, valeur);
    // A style value without a colon arrives whole, with an empty name, and ends here without
    // effect.
    return;
  }
  if (!AName.empty()) return;
  switch (AAttribute) {
    case atHref:
      if (FInLineType != hiA) break;
      FURL = valeur;
      // An empty target replaces the URL copied from the parent but gives no link appearance.
      // Attributes apply in source order, so a style attribute placed after href can still change
      // the colour set here.
      if (!FURL.empty()) {
        ftStyles = fsUnderline;
        FColors[Font] = FURL[0] == '#' ? clGrayText : clBlue;
      }
      break;
    case atType:
      if (FInLineType == hiUl) {
        if (const int i = IndexNom(kNomsTypesUl, valeur); i >= 0) FUlAttribute = static_cast<TypeUlAttribute>(i);
      } else if (FInLineType == hiOl) {
        if (const int i = IndexNom(kNomsTypesOl, valeur); i >= 0) FOlAttribute = static_cast<TypeOlAttribute>(i);
      } else if (FInLineType == hiInput) {
        if (const int i = IndexNom(kNomsTypesInput, valeur); i >= 0)
          FInputAttribute = static_cast<TypeInputAttribute>(i);
      }
      break;
    case atValue:
      if (FInLineType != hiInput) break;
      // The meaning depends on the input type known at this point: after type="checkbox", a value
      // of "1" checks the box and another value unchecks it. Otherwise the value is the input's
      // text.
      if (FInputAttribute == TypeInputAttribute::Checkbox || FInputAttribute == TypeInputAttribute::Radio)
        FChecked = valeur == "1";
      else
        FClearText = valeur;
      break;
    case atBorder: {
      int largeur = 0;
      // Only a width above 0 has an effect; "0" or unreadable text leaves the border state as it
      // was.
      if (ParseLength(valeur, largeur, 0) && largeur > 0) FBorder = tbShow;
      break;
    }
    default: break;
  }
}

std::string THtmlInLine::TypeToString() const { return std::string(kNomsInline[FInLineType]); }

std::string THtmlInLine::DebugLine(bool AParentTree) const {
  std::string ligne;
  if (AParentTree) {
    // The URL takes precedence over the text, so a node that carries both shows only the URL.
    const std::string etiquette = EtiquetteDebug();
    if (!FURL.empty())
      ligne = Format("%s>  => @%s", {etiquette, FURL});
    else if (!FClearText.empty())
      ligne = Format("%s> [ftName:%s ftSize:%d] => %s", {etiquette, ftName, ftSize, FClearText});
    else
      ligne = Format("%s> [ftName:%s ftSize:%d]", {etiquette, ftName, ftSize});
  } else if (!FURL.empty()) {
    ligne = Format(" => @%s", {FURL});
  } else if (!FClearText.empty()) {
    ligne = Format("[ftName:%s ftSize:%d] => %s", {ftName, ftSize, FClearText});
  } else {
    ligne = Format("[ftName:%s ftSize:%d]", {ftName, ftSize});
  }
  return ligne + SuffixeDebug();
}

void THtmlInLine::SetChecked(bool coche) {
  FChecked = coche;
  // Marks a change made after the reading; the value attribute sets FChecked without this mark.
  FContentModified = true;
}

// ---- THtmlBlock

THtmlBlock::THtmlBlock(TypeHtmlBlock type) : FBlockType(type) { FTypeBloc = type; }

bool THtmlBlock::HasFrame() const {
  return (FBlockType == hbDiv || FBlockType == hbP || FBlockType == hbFieldSet) && THtmlContent::HasFrame();
}

void THtmlBlock::SetAttribute(std::string_view AName, TypeAttributHtml AAttribute, std::string_view valeur) {
  THtmlContent::SetAttribute(AName, AAttribute, valeur);
  if (AAttribute == atStyle) {
    // Relies on the order of the enumeration: div to th are the first six types, and h1 to h6 form
    // the second range. The other blocks ignore style.
    if (!AName.empty() && (FBlockType <= hbTh || (FBlockType >= hbH1 && FBlockType <= hbH6)))
      ApplyStyleProperty(AName, valeur);
  } else if (AAttribute == atBorder && AName.empty()) {
    int largeur = 0;
    if (ParseLength(valeur, largeur, 0) && largeur > 0) FBorder = tbShow;
  }
}

std::string THtmlBlock::TypeToString() const { return std::string(kNomsBlocs[FBlockType]); }

std::string THtmlBlock::DebugLine(bool AParentTree) const {
  const std::string ligne = AParentTree ? Format("%s> [ftName:%s ftSize:%d]", {EtiquetteDebug(), ftName, ftSize})
                                        : Format("[ftName:%s ftSize:%d]", {ftName, ftSize});
  return ligne + SuffixeDebug();
}

// ---- THtmlDocument

THtmlDocument::THtmlDocument() : THtmlBlock(hbDiv), FEntitesHtml(std::make_unique<TEntitesHtml>()) {}

THtmlDocument::~THtmlDocument() {
  // The flat list first (it owns nothing), then the tree: a deep tree's
  // nodes go depth first from the leaves, in bounded recursion.
  FFlatChildNodes.clear();
}

std::string THtmlDocument::TypeToString() const { return "html"; }

void THtmlDocument::SetHTMLString(std::string texte) {
  Vider();
  FHTMLString = std::move(texte);
}

void THtmlDocument::Vider() {
  // Plain pointers go before FChildNodes, which destroys the nodes, so none is left dangling.
  // FHTMLString is kept: PrepareDocument calls this method and then reads the source.
  FFlatChildNodes.clear();
  FOuverts.clear();
  FBlocsOuverts.clear();
  for (auto& pile : FOuvertsParBloc) pile.clear();
  for (auto& pile : FOuvertsParInline) pile.clear();
  FChildNodes.clear();
}

bool THtmlDocument::TestBlockType(const THtmlContent* AContent, std::initializer_list<TypeHtmlBlock> ATypes) {
  // A null node gives false, and so does a node of the other kind, whose type code here is
  // negative.
  return AContent && AContent->FTypeBloc >= 0 &&
         std::find(ATypes.begin(), ATypes.end(), AContent->FTypeBloc) != ATypes.end();
}

bool THtmlDocument::TestInLineType(const THtmlContent* AContent, std::initializer_list<TypeHtmlInLine> ATypes) {
  return AContent && AContent->FTypeInline >= 0 &&
         std::find(ATypes.begin(), ATypes.end(), AContent->FTypeInline) != ATypes.end();
}

// tbDebug records which borders this method has shown, so switching off touches only those and
// leaves a tbShow border alone.
void THtmlDocument::ShowDebugTable(bool AShow) {
  for (THtmlContent* n : FFlatChildNodes) {
    if (AShow && n->FBorder == tbHide) {
      n->FBorder = tbDebug;
      n->FColors[Frame] = clRed;
    } else if (!AShow && n->FBorder == tbDebug) {
      n->FBorder = tbHide;
      n->FColors[Frame] = clNone;
    }
  }
}

namespace document_html {

// The last node of a pile still open; closed ones leave the pile.
THtmlContent* DernierOuvert(std::vector<THtmlContent*>& pile) {
  while (!pile.empty() && pile.back()->State() == TypeBlockState::closed) pile.pop_back();
  // Closed nodes can lie under open ones: in <span><div></span> the div is not a child of the span
  // and stays open above it. Such a node is dropped only once it reaches the top.
  return pile.empty() ? nullptr : pile.back();
}

}  // namespace document_html

THtmlBlock& THtmlDocument::LastOpenBlock() {
  THtmlContent* n = DernierOuvert(FBlocsOuverts);
  // The document is in no pile and serves as the parent when no block is open. The cast holds
  // because Enregistrer puts only blocks into FBlocsOuverts.
  return n ? static_cast<THtmlBlock&>(*n) : *this;
}

THtmlContent& THtmlDocument::LastContainer() {
  THtmlContent* n = DernierOuvert(FOuverts);
  return n ? *n : *this;
}

THtmlContent* THtmlDocument::LastOpenBlockOfType(TypeHtmlBlock AType) { return DernierOuvert(FOuvertsParBloc[AType]); }

THtmlContent* THtmlDocument::LastOpenInlineOfType(TypeHtmlInLine AType) {
  return DernierOuvert(FOuvertsParInline[AType]);
}

// Called before the node is created, so a refused node is in neither the tree nor the flat list.
// The exception ends the reading in PrepareDocument.
void THtmlDocument::VerifierBornes(const THtmlContent& parent) const {
  if (parent.FProfondeur + 1 > kProfondeurMax) throw EBorneLectureHtml("depth");
  if (FFlatChildNodes.size() >= kNoeudsMax) throw EBorneLectureHtml("nodes");
}

void THtmlDocument::Enregistrer(THtmlContent& noeud, bool bloc, int type) {
  FFlatChildNodes.push_back(&noeud);
  // The node's state must be final before this call: a closed node joins the flat list but no
  // pile, and so can never become a container.
  if (!noeud.CanHaveChildren()) return;
  FOuverts.push_back(&noeud);
  if (bloc) {
    FBlocsOuverts.push_back(&noeud);
    FOuvertsParBloc[static_cast<size_t>(type)].push_back(&noeud);
  } else {
    FOuvertsParInline[static_cast<size_t>(type)].push_back(&noeud);
  }
}

THtmlContent* THtmlDocument::OpenTag(std::string_view AName) {
  const std::string nom = platform::MinusculesAscii(AName);
  if (nom.empty()) return nullptr;
  if (const int bloc = IndexNom(kNomsBlocs, nom); bloc >= 0) {
    // A block goes under the last open block, passing over open inline nodes. In <span><div> the
    // div becomes a sibling of the span, and text that follows goes into the div, the container
    // opened last.
    THtmlBlock& parent = LastOpenBlock();
    VerifierBornes(parent);
    THtmlBlock& n = parent.AddBlockChild(static_cast<TypeHtmlBlock>(bloc));
    Enregistrer(n, true, bloc);
    return &n;
  }
  const int type = IndexNom(kNomsInline, nom);
  if (type < 0) return nullptr;
  THtmlContent& parent = LastContainer();
  VerifierBornes(parent);
  THtmlInLine& n = parent.AddInlineChild(static_cast<TypeHtmlInLine>(type));
  // These tags have no content. Closing them before Enregistrer keeps the text that follows from
  // becoming their child.
  if (type == hiBr || type == hiHr || type == hiInput) n.FState = TypeBlockState::closed;
  Enregistrer(n, false, type);
  return &n;
}

void THtmlDocument::CloseTag(std::string_view AName) {
  if (FFlatChildNodes.empty()) return;
  const std::string nom = platform::MinusculesAscii(AName);
  if (const int bloc = IndexNom(kNomsBlocs, nom); bloc >= 0) {
    // Everything still open inside the block is closed with it. A closing tag with no open node of
    // its type is ignored.
    if (THtmlContent* n = LastOpenBlockOfType(static_cast<TypeHtmlBlock>(bloc))) n->Fermer();
    return;
  }
  const int type = IndexNom(kNomsInline, nom);
  if (type < 0) return;
  THtmlContent* n = LastOpenInlineOfType(static_cast<TypeHtmlInLine>(type));
  if (!n) return;
  n->Fermer();
  if (type == hiUl || type == hiOl) OpenTag("br");  // the list ends its line
}

void THtmlDocument::AddText(std::string_view texte) {
  THtmlContent& parent = LastContainer();
  VerifierBornes(parent);
  THtmlInLine& n = parent.AddInlineChild(hiText);
  try {
    n.FClearText = DecoderEntitesHtml(texte, *FEntitesHtml, false);
  } catch (const EConvertError&) {
    // If decoding fails, the text is kept as written rather than lost.
    n.FClearText = texte;
  }
  Enregistrer(n, false, hiText);
}

bool THtmlDocument::PrepareDocument() {
  Vider();
  if (FHTMLString.empty()) return false;
  try {
    // The source is cut to its maximum length first and validated after, because the cut may split
    // a character and CodePointUtf8 needs valid text.
    std::string s = platform::Utf8Valide(std::string_view(FHTMLString).substr(0, kLongueurMaxSource));
    // The first comment only; later ones are read as unknown tags.
    if (const size_t debut = s.find("<!--"); debut != std::string::npos)
      if (const size_t fin = s.find("-->", debut + 4); fin != std::string::npos) s.erase(debut, fin + 3 - debut);
    // Removed everywhere, so the space is the only blank that the scans below test for.
    std::erase_if(s, [](char c) { return c == '\r' || c == '\n' || c == '\t'; });

    const std::string_view v = s;
    const size_t n = v.size();
    size_t p = 0;
    // t marks the start of text not yet sent, while p scans ahead. For "a<b>c", "a" is sent when p
    // is 1, the tag moves t to 4, and "c" is sent when p reaches the end.
    size_t t = 0;
    while (p < n) {
      while (p < n && v[p] != '<') p = CaractereSuivant(v, p);
      if (t < p) AddText(v.substr(t, p - t));
      if (p >= n) break;
      p = CaractereSuivant(v, p);
      if (p < n && v[p] == '/') {
        p = CaractereSuivant(v, p);
        const size_t debut = p;
        while (p < n && v[p] != ' ' && v[p] != '>') p = CaractereSuivant(v, p);
        CloseTag(v.substr(debut, p - debut));
        while (p < n && v[p] != '>') p = CaractereSuivant(v, p);
        if (p < n) p = CaractereSuivant(v, p);
        t = p;
      } else {
        // The name also ends at "/", so <br/> opens a br.
        const size_t debut = p;
        while (p < n && v[p] != ' ' && v[p] != '/' && v[p] != '>') p = CaractereSuivant(v, p);
        THtmlContent* noeud = OpenTag(v.substr(debut, p - debut));
        const size_t apresNom = p;
        while (p < n && v[p] != '>') p = CaractereSuivant(v, p);
        if (p < n) p = CaractereSuivant(v, p);
        t = p;
        // Attributes are read before any child is added, because SetParent copies the URL at that
        // moment. An unknown tag gives no node, and its attributes are skipped with it.
        if (noeud) noeud->ParseAttributes(v, apresNom, t);
      }
    }
  } catch (const std::exception&) {
    // The reading ends with what was built.
  }
  // Also reached after an interrupted reading, so a partial tree is finished like a whole one.
  return DocumentReady();
}

}  // namespace kc::ui
