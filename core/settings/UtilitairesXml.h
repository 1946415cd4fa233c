#pragma once
// Small routines over the XML DOM (platform/Xml.h): selection by XPath, typed
// reads with defaults, attributes, child elements; and TXMLFormateur, which
// inserts and removes elements keeping a tab-indented layout (CR LF then one
// tab per level) intact. "Absent" is never an error for the readers; a
// failing DOM operation raises platform::EXmlErreur.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Xml.h"

namespace kc {

using platform::TDocumentXml;
using platform::TNoeudXml;

std::vector<TNoeudXml> SelectionnerNoeudsXml(const TNoeudXml& noeud, std::string_view xpath);
TNoeudXml SelectionnerNoeudXml(const TNoeudXml& noeud, std::string_view xpath);
bool NoeudXmlExiste(const TNoeudXml& noeud, std::string_view xpath);
// The node value of the selected node; empty when none.
std::string LireValeurNoeudXml(const TNoeudXml& noeud, std::string_view xpath);
// LireValeurNoeudXml of "text()".
std::string LireTexteNoeudXml(const TNoeudXml& noeud);
// The text() of the selected node; the default when nothing is selected.
std::string LireChaineXml(const TNoeudXml& noeud, std::string_view xpath, std::string_view defaut);
// LireChaineXml read as an Integer; the default when absent or not a number.
int32_t LireEntierXml(const TNoeudXml& noeud, std::string_view xpath, int32_t defaut);
// The default when the text is empty or absent; else true when it equals
// "true" ignoring case.
bool LireBooleenXml(const TNoeudXml& noeud, std::string_view xpath, bool defaut);
// The attribute's value; empty when absent.
std::string LireAttributXml(const TNoeudXml& noeud, std::string_view nom);
// Sets the attribute, or removes it when the value is null (nullopt).
void DefinirAttributXml(TNoeudXml noeud, std::string_view nom, const std::optional<std::string>& valeur);
void DefinirAttributXml(TNoeudXml noeud, std::string_view nom, int64_t valeur);
// Creates an element in the parent's document, with a text child when texte
// is not empty, and appends it to the parent.
TNoeudXml AjouterNoeudXml(TNoeudXml parent, std::string_view nom, std::string_view texte = {});
TNoeudXml AjouterNoeudXmlBooleen(TNoeudXml parent, std::string_view nom, bool valeur);
TNoeudXml AjouterNoeudXmlEntier(TNoeudXml parent, std::string_view nom, int32_t valeur);

class TXMLFormateur {
 public:
  // The depth of a node: 0 for the document element, 1 for its children...
  static int Indentation(const TNoeudXml& noeud);
  // Inserts an existing node before `avant` (at the end when null), keeping
  // the layout; answers the node.
  static TNoeudXml AjouterElement(TNoeudXml pere, TNoeudXml source, TNoeudXml avant);
  // Before the child number `position` (counted among all children, texts
  // included); at the end for -1 or a position not below the count.
  static TNoeudXml AjouterElement(TNoeudXml pere, TNoeudXml source, int position);
  // Creates an element named tag in the parent's document, then as above.
  static TNoeudXml AjouterElement(TNoeudXml pere, std::string_view tag, int position);
  // Removes the node and the layout text around it.
  static void SupprimerElement(TNoeudXml noeud);
};

}  // namespace kc
