/*
 * Checks the typed reads with their defaults, and the insertion and removal of elements in a
 * document laid out with tabs. The layout tests edit a parsed document through TXMLFormateur and
 * compare the whole saved text, so a stray tab or line end fails. Several edits follow one another
 * on the same document, each expected text building on the one before.
 */
#include <gtest/gtest.h>

#include "core/settings/UtilitairesXml.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_settings_utilitaires_xml {

using namespace kc;

namespace {

std::string Corps(const TDocumentXml& d) {
  std::string s = d.Enregistrer();
  // Skips the XML declaration and the line end after it.
  s = s.substr(s.find("?>") + 3);
  std::string r;  // shown with CR LF line ends, as the layout is given
  for (char c : s) r += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return r;
}

}  // namespace

TEST(UtilitairesXml, TypedReads) {
  auto doc = TDocumentXml::Charger(
      "<r a=\"x\"><b>TRUE</b><c>oui</c><n>42</n><m>4x</m><v></v></r>");
  auto r = doc.ElementDocument();
  EXPECT_TRUE(LireBooleenXml(r, "b", false));
  // Text that is not recognised reads as false even when the default is true; the default serves
  // only for a missing or empty element.
  EXPECT_FALSE(LireBooleenXml(r, "c", true));
  EXPECT_TRUE(LireBooleenXml(r, "absent", true));
  EXPECT_TRUE(LireBooleenXml(r, "v", true));
  EXPECT_EQ(LireEntierXml(r, "n", 0), 42);
  // Digits followed by something else do not count as a number, so the default is returned.
  EXPECT_EQ(LireEntierXml(r, "m", 7), 7);
  EXPECT_EQ(LireEntierXml(r, "absent", 8), 8);
  EXPECT_EQ(LireChaineXml(r, "absent", "def"), "def");
  // Unlike the boolean read, an empty element gives its empty text here, not the default.
  EXPECT_EQ(LireChaineXml(r, "v", "def"), "");
  EXPECT_EQ(LireAttributXml(r, "a"), "x");
  EXPECT_EQ(LireAttributXml(r, "z"), "");
  EXPECT_TRUE(NoeudXmlExiste(r, "n"));
  EXPECT_EQ(LireValeurNoeudXml(r, "@a"), "x");
  // An absent value removes the attribute instead of leaving it empty.
  DefinirAttributXml(r, "a", std::nullopt);
  EXPECT_FALSE(r.Attribut("a"));
  DefinirAttributXml(r, "k", int64_t{5});
  EXPECT_EQ(LireAttributXml(r, "k"), "5");
  auto e = AjouterNoeudXmlEntier(r, "E", -3);
  EXPECT_EQ(LireTexteNoeudXml(e), "-3");
  EXPECT_EQ(AjouterNoeudXml(r, "Vide").NbFils(), 0u);
}

TEST(XMLFormateur, InsertKeepsTheTabLayout) {
  auto doc = TDocumentXml::Charger("<r>\r\n\t<a/>\r\n</r>");
  auto r = doc.ElementDocument();
  EXPECT_EQ(TXMLFormateur::Indentation(r), 0);
  // A position of -1 appends; positions count from 1.
  TXMLFormateur::AjouterElement(r, "b", -1);
  EXPECT_EQ(Corps(doc), "<r>\r\n\t<a/>\r\n\t<b/>\r\n</r>\r\n");
  TXMLFormateur::AjouterElement(r, "c", 1);  // before <a>
  EXPECT_EQ(Corps(doc), "<r>\r\n\t<c/>\r\n\t<a/>\r\n\t<b/>\r\n</r>\r\n");
  auto b = r.SelectionnerNoeud("b");
  EXPECT_EQ(TXMLFormateur::Indentation(b), 1);
  // An empty parent has no layout to copy, so the new element goes one tab deeper than its parent
  // and the closing tag gets a line of its own.
  TXMLFormateur::AjouterElement(b, "d", -1);  // into an empty parent
  EXPECT_EQ(Corps(doc), "<r>\r\n\t<c/>\r\n\t<a/>\r\n\t<b>\r\n\t\t<d/>\r\n\t</b>\r\n</r>\r\n");
}

TEST(XMLFormateur, RemoveTakesTheLayoutAndCommentsAlong) {
  auto doc = TDocumentXml::Charger("<r>\r\n\t<a/>\r\n\t<b/>\r\n\t<c/>\r\n</r>");
  auto r = doc.ElementDocument();
  TXMLFormateur::SupprimerElement(r.SelectionnerNoeud("b"));
  EXPECT_EQ(Corps(doc), "<r>\r\n\t<a/>\r\n\t<c/>\r\n</r>\r\n");
  // The last element: its layout text becomes the closing layout.
  doc = TDocumentXml::Charger("<r>\r\n\t<a/>\r\n\t<b/></r>");
  r = doc.ElementDocument();
  TXMLFormateur::SupprimerElement(r.SelectionnerNoeud("b"));
  EXPECT_EQ(Corps(doc), "<r>\r\n\t<a/>\r\n</r>\r\n");
  // A comment just before an element that ends the list goes with it.
  doc = TDocumentXml::Charger("<r>\r\n\t<a/>\r\n\t<!--x-->\r\n\t<b/><!--y--></r>");
  r = doc.ElementDocument();
  TXMLFormateur::SupprimerElement(r.SelectionnerNoeud("b"));
  // The comment left is the one after <b/>; only the one before it is removed.
  EXPECT_EQ(r.SelectionnerNoeuds("comment()").size(), 1u);
  EXPECT_FALSE(r.SelectionnerNoeud("b"));
}

}  // namespace essai_core_settings_utilitaires_xml
