/*
 * Wraps libxml2 trees for the program. A TDocumentXmlImpl owns one document together with the
 * nodes that are out of its tree, and a TNoeudXml carries both its node and that owner. Charger
 * checks the size, then the attribute count, then parses and refuses entity declarations before it
 * hands a document out. CreerElement and its like give detached nodes, which InsererAvant moves
 * into the tree and RetirerFils takes out again. Failures are reported as EXmlErreur.
 */
#include "platform/Xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/Fichiers.h"

namespace kc::platform {

void InitialiserLibxml() {
  // With call_once several threads can open their first document together: one runs xmlInitParser
  // and the others wait for it.
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

namespace {

// Swallows libxml2's messages: errors are reported through exceptions.
void SansMessage(void*, xmlErrorPtr) {}

// Line ends as the parser leaves them: CR LF and a lone CR become LF.
std::string FinsDeLigneXml(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      r += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      r += s[i];
    }
  }
  return r;
}

// The pointer borrows from s, so callers keep a named string alive around the libxml2 call;
// libxml2 reads up to the first NUL.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

std::string S(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// Owners of libxml2's objects, each freed by its own function.
struct TLibererXml {
  void operator()(xmlDocPtr p) const { xmlFreeDoc(p); }
  void operator()(xmlParserCtxtPtr p) const { xmlFreeParserCtxt(p); }
  void operator()(xmlXPathContextPtr p) const { xmlXPathFreeContext(p); }
  void operator()(xmlXPathObjectPtr p) const { xmlXPathFreeObject(p); }
  void operator()(xmlBufferPtr p) const { xmlBufferFree(p); }
  void operator()(xmlChar* p) const { xmlFree(p); }
};
template <class T>
using TPossedeXml = std::unique_ptr<T, TLibererXml>;

// Takes over a string libxml2 allocated.
std::string Prendre(xmlChar* s) {
  TPossedeXml<xmlChar> possede(s);
  return S(s);
}

// From the "<" at i, the position of the ">" that closes the tag (or the
// end of the text), quotes stepped over; brackets count too in a declaration
// (its internal subset). egaux counts the "=" outside quotes.
size_t FinBalise(std::string_view t, size_t i, bool declaration, size_t& egaux) {
  // The characters that matter in a tag; the others are stepped over in a
  // tight loop, a quoted value at once (the scan runs on every request).
  static constexpr auto kMarques = [] {
    std::array<bool, 256> m{};
    for (unsigned char c : {'"', '\'', '=', '[', ']', '>'}) m[c] = true;
    return m;
  }();
  const char* const p = t.data();
  const size_t n = t.size();
  // Depth of open brackets. In a DOCTYPE with an internal subset, the closing angle of an inner
  // ELEMENT declaration is met at depth 1 and passed over; the one after the closing bracket, at
  // depth 0, ends the scan.
  int crochets = 0;
  for (++i; i < n; ++i) {
    while (i < n && !kMarques[static_cast<unsigned char>(p[i])]) ++i;
    if (i == n) break;
    const char c = p[i];
    if (c == '"' || c == '\'') {
      // For the attribute b="x=1" the jump to the closing quote hides the inner sign, so egaux
      // grows by 1, not 2. An unclosed quote answers the end of the text, which also ends the
      // caller's loop.
      const void* fin = std::memchr(p + i + 1, c, n - i - 1);
      if (!fin) return n;
      i = static_cast<size_t>(static_cast<const char*>(fin) - p);
    } else if (c == '=') {
      ++egaux;
    } else if (c == '[' || c == ']') {
      if (declaration) crochets += c == '[' ? 1 : -1;
    } else if (crochets <= 0) {
      break;  // '>'
    }
  }
  return i;
}

// One pass over the markup: comments, CDATA sections, processing
// instructions, declarations and end tags are stepped over; in a start tag,
// each "=" outside quotes is one attribute.
bool AttributsAuPlus(std::string_view t, size_t maximum) {
  // Answers the position just past the terminator, or the end of the text when it is missing, so
  // an unfinished comment ends the scan.
  auto sauter = [&](size_t debut, std::string_view fin) {
    size_t j = t.find(fin, debut);
    return j == std::string_view::npos ? t.size() : j + fin.size();
  };
  size_t i = 0;
  while ((i = t.find('<', i)) != std::string_view::npos) {
    const std::string_view reste = t.substr(i);
    size_t egaux = 0;
    // Comments and CDATA are tested before the general "<!" case, which would match them too and
    // then read quotes in their text as delimiters.
    if (reste.substr(0, 4) == "<!--") {
      i = sauter(i + 4, "-->");
    } else if (reste.substr(0, 9) == "<![CDATA[") {
      i = sauter(i + 9, "]]>");
    } else if (reste.substr(0, 2) == "<?") {
      i = sauter(i + 2, "?>");
    } else if (reste.substr(0, 2) == "<!" || reste.substr(0, 2) == "</") {
      i = FinBalise(t, i, true, egaux);
    } else {
      // The count is checked once the tag is read: the scan is linear either way.
      i = FinBalise(t, i, false, egaux);
      if (egaux > maximum) return false;
    }
  }
  return true;
}

// NONET forbids network access; the two others keep libxml2 from printing, while the last error
// stays readable from the parser context.
constexpr int kOptionsLecture = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

}  // namespace

std::optional<bool> Utf16PetitBoutiste(std::string_view t) {
  if (t.size() < 2) return std::nullopt;
  const auto o0 = static_cast<unsigned char>(t[0]), o1 = static_cast<unsigned char>(t[1]);
  // Either a byte order mark or the first "<" tells: the bytes 3C 00 are little-endian, 00 3C
  // big-endian. Other starts answer nullopt and the text is scanned as bytes.
  if ((o0 == 0xFF && o1 == 0xFE) || (o0 == '<' && o1 == 0)) return true;
  if ((o0 == 0xFE && o1 == 0xFF) || (o0 == 0 && o1 == '<')) return false;
  return std::nullopt;
}

std::string UnitesUtf16EnAscii(std::string_view t, bool petitBoutiste, size_t unitesMax) {
  std::string unites;
  unites.reserve(std::min(t.size() / 2, unitesMax));
  for (size_t i = 0; i + 1 < t.size() && unites.size() < unitesMax; i += 2) {
    const unsigned u = petitBoutiste ? static_cast<unsigned char>(t[i]) | static_cast<unsigned char>(t[i + 1]) << 8
                                     : static_cast<unsigned char>(t[i]) << 8 | static_cast<unsigned char>(t[i + 1]);
    // Truncating instead would make false markup: U+013C has the low byte 3C, which is "<". An x
    // is neutral to the scan and keeps one character per unit.
    unites += u < 0x80 ? static_cast<char>(u) : 'x';
  }
  return unites;
}

bool AttributsXmlAuPlus(std::string_view texte, size_t maximum) {
  // The scan looks for byte strings such as "<!--", which the zero bytes of UTF-16 would break up,
  // hence the narrowing first.
  if (const std::optional<bool> le = Utf16PetitBoutiste(texte))
    return AttributsAuPlus(UnitesUtf16EnAscii(texte, *le), maximum);
  return AttributsAuPlus(texte, maximum);
}

// Sole owner of the tree and of the detached nodes. A node is either linked in the tree or listed
// in Detaches, not both; otherwise the destructor would free it twice or not at all.
struct TDocumentXmlImpl {
  xmlDocPtr Doc = nullptr;
  // Nodes out of the tree (created, or removed) that the document still owns.
  std::unordered_set<xmlNodePtr> Detaches;

  ~TDocumentXmlImpl() {
    // Detached nodes go first: xmlFreeNode consults the node's document for the dictionary that
    // may hold its strings, so Doc must still exist.
    for (xmlNodePtr n : Detaches) xmlFreeNode(n);
    if (Doc) xmlFreeDoc(Doc);
  }
  void Detacher(xmlNodePtr n) { Detaches.insert(n); }
  void Rattacher(xmlNodePtr n) { Detaches.erase(n); }
};

namespace {

xmlNodePtr N(void* p) { return static_cast<xmlNodePtr>(p); }

bool EstNoeudArbre(xmlNodePtr n) {
  // XPath can return namespace nodes, which are xmlNs structs and not xmlNode; both keep their
  // type field at the same place, so this test is valid on either.
  return n->type != XML_NAMESPACE_DECL;
}

}  // namespace

// ---------------------------------------------------------------- TNoeudXml

void TNoeudXml::Verifier() const {
  if (!FNoeud) throw EXmlErreur("XML node is null");
}

TTypeNoeudXml TNoeudXml::Type() const {
  Verifier();
  // The node, attribute and document structs of libxml2 begin with the same fields (type, name,
  // links, doc), so one xmlNodePtr serves for all of them as long as other fields are read only
  // after a look at the type.
  switch (N(FNoeud)->type) {
    case XML_ELEMENT_NODE: return TTypeNoeudXml::Element;
    case XML_ATTRIBUTE_NODE: return TTypeNoeudXml::Attribut;
    case XML_TEXT_NODE: return TTypeNoeudXml::Texte;
    case XML_CDATA_SECTION_NODE: return TTypeNoeudXml::CData;
    case XML_PI_NODE: return TTypeNoeudXml::InstructionTraitement;
    case XML_COMMENT_NODE: return TTypeNoeudXml::Commentaire;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return TTypeNoeudXml::Document;
    default: return TTypeNoeudXml::Autre;
  }
}

std::string TNoeudXml::Nom() const {
  Verifier();
  xmlNodePtr n = N(FNoeud);
  switch (n->type) {
    case XML_TEXT_NODE: return "#text";
    case XML_COMMENT_NODE: return "#comment";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return "#document";
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
      if (n->ns && n->ns->prefix) return S(n->ns->prefix) + ":" + S(n->name);
      return S(n->name);
    default: return S(n->name);
  }
}

std::string TNoeudXml::NomLocal() const {
  Verifier();
  xmlNodePtr n = N(FNoeud);
  if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) return S(n->name);
  return Nom();
}

std::optional<std::string> TNoeudXml::Valeur() const {
  Verifier();
  xmlNodePtr n = N(FNoeud);
  switch (n->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: return S(n->content);
    // An attribute keeps its value in child nodes, so libxml2 assembles it into a new string that
    // Prendre frees.
    case XML_ATTRIBUTE_NODE: return Prendre(xmlNodeGetContent(n));
    default: return std::nullopt;
  }
}

void TNoeudXml::SetValeur(std::string_view valeur) {
  Verifier();
  xmlNodePtr n = N(FNoeud);
  std::string v = FinsDeLigneXml(valeur);
  switch (n->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: xmlNodeSetContent(n, nullptr); xmlNodeAddContent(n, X(v)); return;
    case XML_ATTRIBUTE_NODE: {
      // Set as literal text: no entity parsing of the value.
      xmlNodeSetContent(n, nullptr);
      xmlNodePtr t = xmlNewDocText(n->doc, X(v));
      if (!t) throw EXmlErreur("Cannot create an XML text");
      xmlAddChild(n, t);
      return;
    }
    default: throw EXmlErreur("This XML node has no value");
  }
}

std::string TNoeudXml::Texte() const {
  Verifier();
  // An element gives the text of its descendants joined: one holding x and then a child holding y
  // gives xy.
  return Prendre(xmlNodeGetContent(N(FNoeud)));
}

std::optional<std::string> TNoeudXml::Attribut(std::string_view nom) const {
  Verifier();
  xmlNodePtr n = N(FNoeud);
  if (n->type != XML_ELEMENT_NODE) return std::nullopt;
  std::string k(nom);
  xmlAttrPtr a = xmlHasProp(n, X(k));
  // A missing attribute answers nullopt, one set to nothing an empty string.
  if (!a) return std::nullopt;
  return Prendre(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
}

void TNoeudXml::SetAttribut(std::string_view nom, std::string_view valeur) {
  Verifier();
  xmlNodePtr n = N(FNoeud);
  if (n->type != XML_ELEMENT_NODE) throw EXmlErreur("Only an element has attributes");
  std::string k(nom), v(valeur);
  // Checked here because xmlSetProp does not check names; a name such as "a b" would only show up
  // as broken markup in the saved text.
  if (xmlValidateNameValue(X(k)) == 0) throw EXmlErreur("Invalid XML attribute name '" + k + "'");
  // xmlSetProp stores the value as literal text (special characters escaped on output).
  if (!xmlSetProp(n, X(k), X(v))) throw EXmlErreur("Cannot set the XML attribute '" + k + "'");
}

void TNoeudXml::SupprimerAttribut(std::string_view nom) {
  Verifier();
  xmlNodePtr n = N(FNoeud);
  if (n->type != XML_ELEMENT_NODE) return;
  std::string k(nom);
  // The attribute is also freed by xmlRemoveProp, so a TNoeudXml that still points to it must no
  // longer be used.
  if (xmlAttrPtr a = xmlHasProp(n, X(k))) xmlRemoveProp(a);
}

std::vector<TNoeudXml> TNoeudXml::Attributs() const {
  Verifier();
  std::vector<TNoeudXml> r;
  xmlNodePtr n = N(FNoeud);
  if (n->type != XML_ELEMENT_NODE) return r;
  // Namespace declarations do not appear: libxml2 keeps them in a separate list, nsDef.
  for (xmlAttrPtr a = n->properties; a; a = a->next) r.push_back(TNoeudXml(FDoc, a));
  return r;
}

TNoeudXml TNoeudXml::Parent() const {
  Verifier();
  xmlNodePtr p = N(FNoeud)->parent;
  // The document element's parent is the document node; a node just created or removed has none
  // and answers a null node.
  return p ? TNoeudXml(FDoc, p) : TNoeudXml();
}

TNoeudXml TNoeudXml::PremierFils() const {
  Verifier();
  xmlNodePtr n = N(FNoeud);
  // The text nodes under an attribute are the storage of its value and are not shown as children.
  if (n->type == XML_ATTRIBUTE_NODE) return {};
  return n->children ? TNoeudXml(FDoc, n->children) : TNoeudXml();
}

TNoeudXml TNoeudXml::DernierFils() const {
  Verifier();
  xmlNodePtr n = N(FNoeud);
  if (n->type == XML_ATTRIBUTE_NODE) return {};
  return n->last ? TNoeudXml(FDoc, n->last) : TNoeudXml();
}

TNoeudXml TNoeudXml::Precedent() const {
  Verifier();
  xmlNodePtr p = N(FNoeud)->prev;
  return p ? TNoeudXml(FDoc, p) : TNoeudXml();
}

TNoeudXml TNoeudXml::Suivant() const {
  Verifier();
  xmlNodePtr p = N(FNoeud)->next;
  return p ? TNoeudXml(FDoc, p) : TNoeudXml();
}

std::vector<TNoeudXml> TNoeudXml::Fils() const {
  std::vector<TNoeudXml> r;
  // The list is a snapshot, so the caller may move or remove children while going through it;
  // following Suivant on a moved node would continue from its new place.
  for (TNoeudXml f = PremierFils(); f; f = f.Suivant()) r.push_back(f);
  return r;
}

size_t TNoeudXml::NbFils() const {
  size_t n = 0;
  for (TNoeudXml f = PremierFils(); f; f = f.Suivant()) ++n;
  return n;
}

TDocumentXml TNoeudXml::Document() const {
  Verifier();
  return TDocumentXml(FDoc);
}

TNoeudXml TNoeudXml::AjouterFils(TNoeudXml noeud) { return InsererAvant(std::move(noeud), TNoeudXml()); }

// Moves noeud under this node, from the detached set or from elsewhere in the same tree. The
// checks all come before the first change, so a refused insertion leaves the tree as it was.
TNoeudXml TNoeudXml::InsererAvant(TNoeudXml noeud, TNoeudXml reference) {
  Verifier();
  noeud.Verifier();
  if (noeud.FDoc != FDoc) throw EXmlErreur("The XML node belongs to another document");
  xmlNodePtr pere = N(FNoeud);
  xmlNodePtr n = N(noeud.FNoeud);
  if (pere->type == XML_ATTRIBUTE_NODE || pere->type == XML_TEXT_NODE || pere->type == XML_COMMENT_NODE ||
      pere->type == XML_CDATA_SECTION_NODE)
    throw EXmlErreur("This XML node cannot hold children");
  if (n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE)
    throw EXmlErreur("This XML node cannot be inserted as a child");
  // The walk starts at pere itself, so it refuses to put a node under itself or under one of its
  // descendants; either would make a cycle.
  for (xmlNodePtr a = pere; a; a = a->parent)
    if (a == n) throw EXmlErreur("An XML node cannot be inserted under itself");
  if (reference && N(reference.FNoeud)->parent != pere) throw EXmlErreur("The reference node is not a child");
  if (reference && reference.FNoeud == noeud.FNoeud) return noeud;
  if (pere->type == XML_DOCUMENT_NODE && n->type == XML_ELEMENT_NODE && xmlDocGetRootElement(pere->doc) &&
      xmlDocGetRootElement(pere->doc) != n)
    throw EXmlErreur("The document already has a document element");
  // Take the node out of where it is (libxml2 would merge adjacent texts otherwise).
  if (n->parent) {
    xmlUnlinkNode(n);
  } else {
    // From here on the tree frees the node; left in Detaches it would be freed twice.
    FDoc->Rattacher(n);
  }
  // Link by hand so that adjacent text nodes are never merged (layout texts
  // stay separate nodes, as in a DOM).
  xmlNodePtr ref = reference ? N(reference.FNoeud) : nullptr;
  // The neighbours are read after the unlinking: to move B before C in A B C, C's prev is already
  // A, and B goes back between them.
  n->parent = pere;
  n->doc = pere->doc;
  if (ref) {
    n->next = ref;
    n->prev = ref->prev;
    if (ref->prev) ref->prev->next = n; else pere->children = n;
    ref->prev = n;
  } else {
    n->next = nullptr;
    n->prev = pere->last;
    if (pere->last) pere->last->next = n; else pere->children = n;
    pere->last = n;
  }
  return noeud;
}

TNoeudXml TNoeudXml::RetirerFils(TNoeudXml noeud) {
  Verifier();
  noeud.Verifier();
  xmlNodePtr n = N(noeud.FNoeud);
  if (n->parent != N(FNoeud)) throw EXmlErreur("The XML node is not a child of this node");
  xmlUnlinkNode(n);
  // The unlinked node is no longer freed with the tree; the set takes it over, and the returned
  // node can be inserted again.
  FDoc->Detacher(n);
  return noeud;
}

std::vector<TNoeudXml> TNoeudXml::SelectionnerNoeuds(std::string_view xpath) const {
  Verifier();
  xmlNodePtr n = N(FNoeud);
  TPossedeXml<xmlXPathContext> ctx(xmlXPathNewContext(n->doc));
  if (!ctx) throw EXmlErreur("Cannot create an XPath context");
  ctx->error = SansMessage;
  // A relative expression starts at this node; one beginning with / starts at the document.
  ctx->node = n;
  std::string expr(xpath);
  TPossedeXml<xmlXPathObject> res(xmlXPathEvalExpression(X(expr), ctx.get()));
  if (!res) throw EXmlErreur("Invalid XPath expression '" + expr + "'");
  std::vector<TNoeudXml> r;
  // An expression that yields a number, a string or a boolean, such as count(a), gives an empty
  // list, not an error.
  if (res->type == XPATH_NODESET && res->nodesetval) {
    for (int i = 0; i < res->nodesetval->nodeNr; ++i) {
      xmlNodePtr t = res->nodesetval->nodeTab[i];
      if (t && EstNoeudArbre(t)) r.push_back(TNoeudXml(FDoc, t));
    }
  }
  return r;
}

TNoeudXml TNoeudXml::SelectionnerNoeud(std::string_view xpath) const {
  auto r = SelectionnerNoeuds(xpath);
  return r.empty() ? TNoeudXml() : r.front();
}

std::string TNoeudXml::Xml() const {
  Verifier();
  TPossedeXml<xmlBuffer> buf(xmlBufferCreate());
  if (!buf) throw EXmlErreur("Cannot write the XML node");
  xmlNodeDump(buf.get(), N(FNoeud)->doc, N(FNoeud), 0, 0);
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buf.get())),
                     static_cast<size_t>(xmlBufferLength(buf.get())));
}

// -------------------------------------------------------------- TDocumentXml

TDocumentXml::TDocumentXml() : FImpl(std::make_shared<TDocumentXmlImpl>()) {
  InitialiserLibxml();
  FImpl->Doc = xmlNewDoc(BAD_CAST "1.0");
  if (!FImpl->Doc) throw EXmlErreur("Cannot create an XML document");
}

TDocumentXml TDocumentXml::Charger(std::string_view texte, const TLimitesXml& limites) {
  InitialiserLibxml();
  // The parser call takes its length as an int; this cap is what makes the cast below lossless.
  const size_t tailleMax = std::min(limites.TailleMax, static_cast<size_t>(INT32_MAX));
  if (texte.size() > tailleMax)
    throw EXmlErreur("XML text too large: " + std::to_string(texte.size()) + " bytes, the limit is " +
                     std::to_string(tailleMax));
  // Counted on the raw text so that an overloaded tag is refused before the parser builds anything
  // from it.
  if (!AttributsXmlAuPlus(texte, limites.AttributsMax))
    throw EXmlErreur("Invalid XML: an element has more than " + std::to_string(limites.AttributsMax) + " attributes");
  TPossedeXml<xmlParserCtxt> ctxt(xmlNewParserCtxt());
  if (!ctxt) throw EXmlErreur("Cannot create an XML parser");
  // No network, no external DTD, no entity substitution: the defaults of a
  // parser context with none of XML_PARSE_DTDLOAD / NOENT / DTDATTR given.
  TPossedeXml<xmlDoc> doc(xmlCtxtReadMemory(ctxt.get(), texte.data(), static_cast<int>(texte.size()), nullptr,
                                            nullptr, kOptionsLecture));
  if (!doc || !ctxt->wellFormed) {
    std::string msg = "Invalid XML";
    if (xmlErrorPtr e = xmlCtxtGetLastError(ctxt.get()); e && e->message) {
      msg += " (line " + std::to_string(e->line) + "): " + e->message;
      while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r')) msg.pop_back();
    }
    throw EXmlErreur(msg);
  }
  // Entity declarations are refused outright: their references are never
  // expanded, and nothing the program reads needs them.
  if (doc->intSubset && (doc->intSubset->entities || doc->intSubset->pentities))
    throw EXmlErreur("Invalid XML: entity declarations are not accepted");
  auto impl = std::make_shared<TDocumentXmlImpl>();
  // Until this release doc frees the tree on a throw; afterwards impl owns it.
  impl->Doc = doc.release();
  return TDocumentXml(impl);
}

TDocumentXml TDocumentXml::ChargerFichier(const std::string& chemin, const TLimitesXml& limites) {
  std::string octets;
  try {
    octets = LireFichier(chemin, limites.TailleMax);
  } catch (const EErreurFichier& e) {
    throw EXmlErreur(e.what());
  }
  return Charger(octets, limites);
}

TNoeudXml TDocumentXml::Noeud() const { return TNoeudXml(FImpl, reinterpret_cast<xmlNodePtr>(FImpl->Doc)); }

TNoeudXml TDocumentXml::ElementDocument() const {
  xmlNodePtr r = xmlDocGetRootElement(FImpl->Doc);
  return r ? TNoeudXml(FImpl, r) : TNoeudXml();
}

void TDocumentXml::SetElementDocument(TNoeudXml element) {
  element.Verifier();
  if (element.FDoc != FImpl) throw EXmlErreur("The XML node belongs to another document");
  if (element.Type() != TTypeNoeudXml::Element) throw EXmlErreur("The document element must be an element");
  TNoeudXml ancien = ElementDocument();
  if (ancien == element) return;
  // The old element has to leave first, since InsererAvant refuses a second one. It stays usable
  // as a detached node.
  if (ancien) Noeud().RetirerFils(ancien);
  Noeud().AjouterFils(element);
}

TNoeudXml TDocumentXml::CreerElement(std::string_view nom) const {
  std::string k(nom);
  if (xmlValidateNameValue(X(k)) == 0) throw EXmlErreur("Invalid XML element name '" + k + "'");
  xmlNodePtr n = xmlNewDocNode(FImpl->Doc, nullptr, X(k), nullptr);
  if (!n) throw EXmlErreur("Cannot create the XML element '" + k + "'");
  // Without a parent the node belongs to the set: if it is never inserted, it is freed with the
  // document.
  FImpl->Detacher(n);
  return TNoeudXml(FImpl, n);
}

TNoeudXml TDocumentXml::CreerTexte(std::string_view texte) const {
  std::string v = FinsDeLigneXml(texte);
  xmlNodePtr n = xmlNewDocText(FImpl->Doc, X(v));
  if (!n) throw EXmlErreur("Cannot create an XML text");
  FImpl->Detacher(n);
  return TNoeudXml(FImpl, n);
}

TNoeudXml TDocumentXml::CreerCommentaire(std::string_view texte) const {
  std::string v = FinsDeLigneXml(texte);
  xmlNodePtr n = xmlNewDocComment(FImpl->Doc, X(v));
  if (!n) throw EXmlErreur("Cannot create an XML comment");
  FImpl->Detacher(n);
  return TNoeudXml(FImpl, n);
}

std::string TDocumentXml::Enregistrer(bool indenter) const {
  xmlChar* mem = nullptr;
  int taille = 0;
  xmlDocDumpFormatMemoryEnc(FImpl->Doc, &mem, &taille, "UTF-8", indenter ? 1 : 0);
  // Takes the buffer before the check, so it is freed even if building the string throws.
  TPossedeXml<xmlChar> possede(mem);
  if (!mem) throw EXmlErreur("Cannot write the XML document");
  return std::string(reinterpret_cast<const char*>(mem), static_cast<size_t>(taille));
}

void TDocumentXml::EnregistrerFichier(const std::string& chemin, bool indenter) const {
  // The text is complete before the file is touched, so a failure to serialize leaves the file as
  // it was.
  std::string texte = Enregistrer(indenter);
  try {
    EcrireFichierAtomique(chemin, texte);
  } catch (const EErreurFichier& e) {
    throw EXmlErreur(e.what());
  }
}

}  // namespace kc::platform
