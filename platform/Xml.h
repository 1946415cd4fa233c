#pragma once
// A small XML DOM of ours over libxml2: documents, nodes, attributes, XPath.
//
// Parsing never reaches the network, never loads an external DTD and never
// expands entities. Whitespace text nodes are kept as they are in the text,
// so that a document rewritten after a change keeps its layout.
//
// TNoeudXml is a light handle: it keeps its document alive. A node taken out
// of its tree (RetirerFils) or created and not inserted yet stays owned by its
// document and may be inserted again later; the document frees it at the end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kc::platform {

// libxml2's global state, set up once (any thread; the readers of this unit
// and of ArbreXml.h call it before they parse).
void InitialiserLibxml();

// A failing DOM operation or a text that is not well-formed XML.
class EXmlErreur : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TTypeNoeudXml {
  Autre = 0,
  Element = 1,
  Attribut = 2,
  Texte = 3,
  CData = 4,
  InstructionTraitement = 7,
  Commentaire = 8,
  Document = 9,
};

class TDocumentXml;
struct TDocumentXmlImpl;

class TNoeudXml {
 public:
  TNoeudXml() = default;

  explicit operator bool() const { return FNoeud != nullptr; }
  bool operator==(const TNoeudXml& o) const { return FNoeud == o.FNoeud; }

  TTypeNoeudXml Type() const;
  // The DOM's nodeName: the tag of an element or attribute, "#text",
  // "#comment", "#cdata-section", "#document".
  std::string Nom() const;
  // The name without its namespace prefix.
  std::string NomLocal() const;
  // The DOM's nodeValue: the text of a text, CDATA, comment or attribute
  // node; nothing for elements and documents.
  std::optional<std::string> Valeur() const;
  void SetValeur(std::string_view valeur);
  // The DOM's textContent: every text below the node, concatenated.
  std::string Texte() const;

  // Attributes of an element.
  std::optional<std::string> Attribut(std::string_view nom) const;
  void SetAttribut(std::string_view nom, std::string_view valeur);
  void SupprimerAttribut(std::string_view nom);
  std::vector<TNoeudXml> Attributs() const;

  TNoeudXml Parent() const;
  TNoeudXml PremierFils() const;
  TNoeudXml DernierFils() const;
  TNoeudXml Precedent() const;
  TNoeudXml Suivant() const;
  std::vector<TNoeudXml> Fils() const;
  size_t NbFils() const;
  bool AFils() const { return static_cast<bool>(PremierFils()); }
  TDocumentXml Document() const;

  // appendChild: the node is moved when it already sits in a tree.
  TNoeudXml AjouterFils(TNoeudXml noeud);
  // insertBefore: at the end when reference is null.
  TNoeudXml InsererAvant(TNoeudXml noeud, TNoeudXml reference);
  // removeChild: the node leaves the tree and stays owned by the document.
  TNoeudXml RetirerFils(TNoeudXml noeud);

  // XPath evaluated with this node as context node. A bad expression raises.
  std::vector<TNoeudXml> SelectionnerNoeuds(std::string_view xpath) const;
  TNoeudXml SelectionnerNoeud(std::string_view xpath) const;

  // The node written as XML text (no declaration).
  std::string Xml() const;

 private:
  friend class TDocumentXml;
  friend struct TDocumentXmlImpl;
  TNoeudXml(std::shared_ptr<TDocumentXmlImpl> doc, void* noeud) : FDoc(std::move(doc)), FNoeud(noeud) {}
  void Verifier() const;

  std::shared_ptr<TDocumentXmlImpl> FDoc;
  void* FNoeud = nullptr;
};

// True when no start tag of the text holds more than `maximum` attributes
// (namespace declarations included), by one linear pass over the markup made
// before a parser sees the text: libxml2's cost for one element grows with
// the square of its attributes. The bytes are read as an ASCII-compatible
// encoding; a UTF-16 text (see Utf16PetitBoutiste) is read by code units.
bool AttributsXmlAuPlus(std::string_view texte, size_t maximum);
// A UTF-16 text, by its byte-order mark or "<" as its first code unit: true
// for little-endian, false for big-endian; empty for any other text.
std::optional<bool> Utf16PetitBoutiste(std::string_view texte);
// The code units of a UTF-16 text (at most `unitesMax` of them), one byte
// each, those beyond ASCII made "x".
std::string UnitesUtf16EnAscii(std::string_view texte, bool petitBoutiste, size_t unitesMax = SIZE_MAX);

// Bounds of a document read from outside, checked before parsing.
struct TLimitesXml {
  size_t TailleMax = size_t{32} << 20;  // bytes of the text
  size_t AttributsMax = 256;            // attributes of one element
};

class TDocumentXml {
 public:
  // An empty document (no document element).
  TDocumentXml();

  // Parses a UTF-8 (or declared-encoding) text; raises EXmlErreur, also for a
  // text larger than the limit or an element with more attributes than the
  // limit (both checked before parsing: the parser's cost grows with the
  // square of the attributes of one element).
  static TDocumentXml Charger(std::string_view texte, const TLimitesXml& limites = {});
  // The same for a regular file, read up to the size limit.
  static TDocumentXml ChargerFichier(const std::string& chemin, const TLimitesXml& limites = {});

  TNoeudXml Noeud() const;  // the document node
  TNoeudXml ElementDocument() const;
  void SetElementDocument(TNoeudXml element);

  TNoeudXml CreerElement(std::string_view nom) const;
  TNoeudXml CreerTexte(std::string_view texte) const;
  TNoeudXml CreerCommentaire(std::string_view texte) const;

  // The document as UTF-8 text with its XML declaration; indenter adds line
  // breaks and indentation where the document has no text between elements.
  std::string Enregistrer(bool indenter = false) const;
  // Writes Enregistrer(indenter) to a file: temporary file in the same folder,
  // synced, then renamed over the old one.
  void EnregistrerFichier(const std::string& chemin, bool indenter = false) const;

  bool operator==(const TDocumentXml& o) const { return FImpl == o.FImpl; }

 private:
  friend class TNoeudXml;
  explicit TDocumentXml(std::shared_ptr<TDocumentXmlImpl> impl) : FImpl(std::move(impl)) {}
  std::shared_ptr<TDocumentXmlImpl> FImpl;
};

}  // namespace kc::platform
