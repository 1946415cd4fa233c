#pragma once
// A read-only tree of the elements of an XML text from outside (SOAP
// messages): names with their namespace URIs, attributes, text. Read by
// libxml2's streaming reader with no DTD, no entity, no network. The limits
// are checked before an element joins the tree: the attributes of one element
// by a scan of the text before the parser sees it (the parser's cost grows
// with their square), the depth and the count of elements while reading, so
// that a text beyond them is refused before it is built. Names, namespace
// URIs and attribute values are copied into each element: their bytes are
// bounded by twice TailleMax (a URI declared once may be named by every
// element).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Xml.h"

namespace kc::platform {

struct TElementXmlLu {
  std::string NomLocal;
  std::string Espace;  // namespace URI, empty when none
  std::vector<std::pair<std::string, std::string>> Attributs;  // {"{uri}local" or "local", value}
  std::string Texte;   // the element's own text and CDATA, concatenated
  std::vector<TElementXmlLu> Fils;

  // The first child with this local name (any namespace), or null.
  const TElementXmlLu* FilsNomme(std::string_view nomLocal) const;
  // The child elements only (text children are kept in Texte).
  bool AFils() const { return !Fils.empty(); }
};

struct TLimitesArbreXml {
  size_t TailleMax = size_t{32} << 20;  // bytes of the text
  size_t ProfondeurMax = 32;            // nested elements, the document element being 1
  size_t ElementsMax = size_t{1} << 22; // elements in all
  size_t AttributsMax = 256;            // attributes of one element, namespace declarations included
};

// Raises EXmlErreur for a text that is not well-formed, that holds a DTD or
// an entity other than the five predefined ones and character references, or
// that goes beyond a limit. The text is UTF-8 or UTF-16, or declares an
// encoding whose bytes below 0x80 are ASCII (ISO-8859-x, Windows-125x):
// any other (four-byte forms, EBCDIC, UTF-7...) is refused, since the
// attribute scan could not read what the parser reads.
TElementXmlLu LireArbreXml(std::string_view texte, const TLimitesArbreXml& limites = {});

// The same elements in one flat table, their names, namespaces, attribute
// values and texts in one buffer: a few allocations per text instead of
// several per element. Attributes keep their namespace apart ("{uri}local"
// of the tree is Espace + NomLocal here).
struct TArbreXmlCompact {
  struct TPlage {
    uint32_t Debut = 0;
    uint32_t Longueur = 0;
  };
  static constexpr uint32_t kAucun = UINT32_MAX;
  struct TElement {
    TPlage NomLocal, Espace, Texte;
    uint32_t PremierAttribut = 0, NbAttributs = 0;
    uint32_t PremierFils = kAucun, FrereSuivant = kAucun, NbFils = 0;
  };
  struct TAttribut {
    TPlage NomLocal, Espace, Valeur;
  };
  std::string Octets;
  std::vector<TElement> Elements;  // in document order, [0] the document element
  std::vector<TAttribut> Attributs;

  std::string_view Vue(TPlage p) const { return std::string_view(Octets).substr(p.Debut, p.Longueur); }
};

// Reads as LireArbreXml, with the same parser and limits, by callbacks
// (no node of the parser's own). Raises EXmlErreur for anything the tree
// reader would refuse, and, to be safe, for an attribute value holding "&"
// (the parser hands those on re-escaped): the caller reads the text again
// with LireArbreXml, whose errors are the ones reported. What this reader
// accepts, LireArbreXml reads into the same elements.
TArbreXmlCompact LireArbreXmlCompact(std::string_view texte, const TLimitesArbreXml& limites = {});
// The tree in the flat form.
TArbreXmlCompact CompacterArbreXml(const TElementXmlLu& racine);
// The flat tree as text, to compare two readings: each element in document
// order with its child count, its attributes and its text, one per line.
std::string DecrireArbreXml(const TArbreXmlCompact& arbre);

}  // namespace kc::platform
