#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ArbreXml.h"
#include "platform/Xml.h"
#include "tests/commun/CheminsEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_platform_xml {

using namespace kc::platform;

TEST(Xml, ParsesAndKeepsWhitespaceNodes) {
  auto doc = TDocumentXml::Charger("<a>\r\n\t<b x=\"1\">t</b>\r\n</a>");
  auto a = doc.ElementDocument();
  ASSERT_TRUE(a);
  EXPECT_EQ(a.Nom(), "a");
  ASSERT_EQ(a.NbFils(), 3u);
  EXPECT_EQ(a.PremierFils().Type(), TTypeNoeudXml::Texte);
  auto b = a.SelectionnerNoeud("b");
  EXPECT_EQ(b.Attribut("x").value(), "1");
  EXPECT_FALSE(b.Attribut("y"));
  EXPECT_EQ(b.SelectionnerNoeud("text()").Valeur().value(), "t");
  EXPECT_EQ(doc.Noeud().SelectionnerNoeuds("//b/@x").size(), 1u);
}

TEST(Xml, RefusesMalformedTextWithAClearError) {
  EXPECT_THROW(TDocumentXml::Charger("<a><b></a>"), EXmlErreur);
  EXPECT_THROW(TDocumentXml::Charger(""), EXmlErreur);
  EXPECT_THROW(TDocumentXml::Charger("<a/>").ElementDocument().SelectionnerNoeuds("(("), EXmlErreur);
}

TEST(Xml, NeverExpandsOrLoadsEntities) {
  // Entity declarations (external or internal) are refused; a DOCTYPE without
  // them is accepted and its external DTD is not loaded.
  const std::string secret = std::string(KC_BINARY_DIR) + "/xml_secret.txt";
  std::ofstream(secret) << "SECRET";
  EXPECT_THROW(TDocumentXml::Charger("<!DOCTYPE a [<!ENTITY e SYSTEM \"file://" + secret + "\">]><a>&e;</a>"),
               EXmlErreur);
  EXPECT_THROW(TDocumentXml::Charger("<!DOCTYPE a [<!ENTITY i \"inner\">]><a>&i;</a>"), EXmlErreur);
  auto doc = TDocumentXml::Charger("<!DOCTYPE a SYSTEM \"file://" + secret + "\"><a>x</a>");
  EXPECT_EQ(doc.ElementDocument().Texte(), "x");
  std::remove(secret.c_str());
}

TEST(Xml, InsertRemoveAndSaveKeepSeparateTextNodes) {
  TDocumentXml doc;
  auto racine = doc.CreerElement("Options");
  doc.SetElementDocument(racine);
  racine.AjouterFils(doc.CreerTexte("\r\n\t"));
  racine.AjouterFils(doc.CreerTexte("\r\n"));
  EXPECT_EQ(racine.NbFils(), 2u);  // adjacent texts stay two nodes
  auto e = racine.InsererAvant(doc.CreerElement("E"), racine.DernierFils());
  e.SetAttribut("nom", "a<b&\"c\"");
  EXPECT_EQ(racine.NbFils(), 3u);
  auto relu = TDocumentXml::Charger(doc.Enregistrer());
  EXPECT_EQ(relu.ElementDocument().SelectionnerNoeud("E").Attribut("nom").value(), "a<b&\"c\"");
  racine.RetirerFils(e);
  EXPECT_EQ(racine.NbFils(), 2u);
  racine.AjouterFils(e);  // a removed node can come back
  EXPECT_EQ(racine.DernierFils(), e);
  EXPECT_THROW(e.AjouterFils(racine), EXmlErreur);
  EXPECT_THROW(doc.CreerElement("1bad"), EXmlErreur);
}

TEST(Xml, SavesToAFileAndReadsItBack) {
  const std::string f = std::string(KC_BINARY_DIR) + "/xml_test_save.xml";
  TDocumentXml doc;
  doc.SetElementDocument(doc.CreerElement("R"));
  doc.ElementDocument().AjouterFils(doc.CreerElement("X")).AjouterFils(doc.CreerTexte("é"));
  doc.EnregistrerFichier(f, true);
  auto relu = TDocumentXml::ChargerFichier(f);
  EXPECT_EQ(relu.ElementDocument().SelectionnerNoeud("X").Texte(), "é");
  std::remove(f.c_str());
  EXPECT_THROW(TDocumentXml::ChargerFichier(f), EXmlErreur);
}

// Bounds checked before parsing: the size of the text, and the attributes of
// one element (the parser's cost grows with their square: 120,000 of them,
// 1.3 MB, would take it half a minute).
TEST(Xml, SizeAndAttributesAreBoundedBeforeParsing) {
  auto element = [](size_t n) {
    std::string r = "<e";
    for (size_t i = 0; i < n; ++i) r += " a" + std::to_string(i) + "=\"1\"";
    return r + "/>";
  };
  try {
    TDocumentXml::Charger(element(120000));
    ADD_FAILURE() << "read";
  } catch (const EXmlErreur& e) {
    EXPECT_STREQ(e.what(), "Invalid XML: an element has more than 256 attributes");
  }
  struct Cas {
    std::string texte;
    bool lu;
  };
  const std::string bruit = "<!-- a=b c=d --><?pi x=1 y=2?><![CDATA[ p=q ]]>";
  const Cas cas[] = {
      {"<r>" + element(256) + "</r>", true},
      {"<r>" + element(257) + "</r>", false},
      {"<r x=\"1\">" + element(255) + "</r>", true},
      // "=" in values, comments, CDATA and instructions count for nothing.
      {"<r a=\"" + std::string(300, '=') + "\" b='=='>" + bruit + bruit + "</r>", true},
      {"<!DOCTYPE r [ <!ELEMENT r ANY> ]><r>" + element(3) + "</r>", true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte.substr(0, 60));
    if (c.lu) EXPECT_NO_THROW(TDocumentXml::Charger(c.texte));
    else EXPECT_THROW(TDocumentXml::Charger(c.texte), EXmlErreur);
  }
  // The same count in a UTF-16 text, either byte order.
  for (bool le : {true, false}) {
    for (size_t n : {256u, 257u}) {
      const std::string utf8 = "<r>" + element(n) + "</r>";
      std::string utf16 = le ? "\xFF\xFE" : "\xFE\xFF";
      for (char c : utf8) utf16 += le ? std::string{c, '\0'} : std::string{'\0', c};
      SCOPED_TRACE(std::to_string(n) + (le ? " LE" : " BE"));
      if (n == 256) EXPECT_NO_THROW(TDocumentXml::Charger(utf16));
      else EXPECT_THROW(TDocumentXml::Charger(utf16), EXmlErreur);
    }
  }
  TLimitesXml petit;
  petit.TailleMax = 10;
  EXPECT_NO_THROW(TDocumentXml::Charger("<r>12345</r>", TLimitesXml{12, 256}));
  try {
    TDocumentXml::Charger("<r>123456</r>", petit);
    ADD_FAILURE() << "read";
  } catch (const EXmlErreur& e) {
    EXPECT_STREQ(e.what(), "XML text too large: 13 bytes, the limit is 10");
  }
  const std::string f = std::string(KC_BINARY_DIR) + "/xml_taille_" + std::to_string(::getpid()) + ".xml";
  { std::ofstream(f) << "<r>123456</r>"; }
  EXPECT_THROW(TDocumentXml::ChargerFichier(f, petit), EXmlErreur);
  EXPECT_NO_THROW(TDocumentXml::ChargerFichier(f));
  std::remove(f.c_str());
  EXPECT_THROW(TDocumentXml::ChargerFichier("/dev/zero"), EXmlErreur);
}

// The element tree of an outside text: the attributes of one element are
// counted before the parser sees the text, elements while it reads.
TEST(ArbreXml, AttributesAndElementsAreBoundedWhileReading) {
  auto element = [](size_t n, std::string_view nom = "a") {
    std::string r = "<e";
    for (size_t i = 0; i < n; ++i) r += " " + std::string(nom) + std::to_string(i) + "=\"1\"";
    return r + "/>";
  };
  auto message = [](std::string_view texte, const TLimitesArbreXml& limites = {}) -> std::string {
    try {
      LireArbreXml(texte, limites);
      return "lu";
    } catch (const EXmlErreur& e) {
      return e.what();
    }
  };
  const std::string trop = "XML : trop d'attributs sur un élément";
  // 60,000 attributes (650 KB) took the parser ten seconds: refused before it.
  EXPECT_EQ(message(element(60000)), trop);
  EXPECT_EQ(message("<r>" + element(256) + "</r>"), "lu");
  EXPECT_EQ(message("<r>" + element(257) + "</r>"), trop);
  // Namespace declarations count, though the tree does not keep them.
  EXPECT_EQ(message("<r>" + element(257, "xmlns:p") + "</r>"), trop);
  const TElementXmlLu lu = LireArbreXml("<r xmlns:p=\"u\" p:a=\"1\" b=\"2\"/>", TLimitesArbreXml{.AttributsMax = 3});
  EXPECT_EQ(lu.Attributs, (std::vector<std::pair<std::string, std::string>>{{"{u}a", "1"}, {"b", "2"}}));
  EXPECT_EQ(message("<r xmlns:p=\"u\" p:a=\"1\" b=\"2\"/>", TLimitesArbreXml{.AttributsMax = 2}), trop);

  // Elements in all, the document element counted.
  std::string liste = "<r>";
  for (int i = 0; i < 9; ++i) liste += "<i/>";
  liste += "</r>";
  EXPECT_EQ(message(liste, TLimitesArbreXml{.ElementsMax = 10}), "lu");
  EXPECT_EQ(message(liste, TLimitesArbreXml{.ElementsMax = 9}), "XML : trop d'éléments");
}

// The attribute scan reads what the parser reads: UTF-8, UTF-16 and declared
// encodings whose bytes below 0x80 are ASCII; any other encoding is refused,
// for the parser would find markup the scan cannot see.
TEST(ArbreXml, EncodingsTheAttributeScanCannotReadAreRefused) {
  auto utf16 = [](std::string_view ascii, bool le, bool marque) {
    std::string r;
    if (marque) r += le ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) {
      r += le ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return r;
  };
  auto element = [](size_t n) {
    std::string r = "<e";
    for (size_t i = 0; i < n; ++i) r += " a" + std::to_string(i) + "=\"1\"";
    return r + "/>";
  };
  auto message = [](std::string_view texte) -> std::string {
    try {
      const TElementXmlLu e = LireArbreXml(texte);
      return "lu " + e.NomLocal + " " + e.Texte;
    } catch (const EXmlErreur& e) {
      return e.what();
    }
  };
  struct Cas {
    std::string texte;
    std::string attendu;
  };
  const Cas cas[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xC3\xA9</r>", "lu r \xC3\xA9"},
      {"\xEF\xBB\xBF<?xml version='1.0' encoding = 'utf-8' ?><r>a</r>", "lu r a"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>", "lu r \xC3\xA9"},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x80</r>", "lu r \xE2\x82\xAC"},
      {utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>a</r>", true, true), "lu r a"},
      {utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>a</r>", false, false), "lu r a"},
      {utf16("<r>" + element(257) + "</r>", true, true), "XML : trop d'attributs sur un élément"},
      {utf16("<r>" + element(257) + "</r>", false, false), "XML : trop d'attributs sur un élément"},
      // In UTF-7 the markup can hide in Base64 runs ("+ADw-" is "<").
      {"<?xml version=\"1.0\" encoding=\"UTF-7\"?><r>+ADw-e/+AD4-</r>", "XML : encodage refusé : utf-7"},
      {"<?xml version=\"1.0\" encoding=\"IBM037\"?><r/>", "XML : encodage refusé : ibm037"},
      {"<?xml version=\"1.0\" encoding=\"latin-greek\"?><r/>", "XML : encodage refusé : latin-greek"},
      // A UTF-16 text may not switch to another encoding, nor to the other byte order.
      {utf16("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", true, true),
       "XML : encodage refusé : iso-8859-1"},
      {utf16("<?xml version=\"1.0\" encoding=\"UTF-16BE\"?><r/>", true, true), "XML : encodage refusé : utf-16be"},
      // Four-byte forms and EBCDIC.
      {std::string("\0\0\0<\0\0\0r\0\0\0/\0\0\0>", 16), "XML : encodage refusé"},
      {std::string("<\0\0\0r\0\0\0/\0\0\0>\0\0\0", 16), "XML : encodage refusé"},
      {"\x4C\x6F\xA7\x94\x93", "XML : encodage refusé"},
      // A declaration whose end cannot be found within the first kilobyte.
      {"<?xml version=\"1.0\"" + std::string(2000, ' ') + "encoding=\"UTF-7\"?><r/>", "XML : déclaration trop longue"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.substr(0, 60));
    EXPECT_EQ(message(c.texte), c.attendu);
  }
}

// The flat reading reads what the tree reader reads, into the same
// elements, and refuses whatever the tree reader refuses (its caller then
// reads the text again as a tree, for the message). An attribute value
// holding "&" is left to the tree reader.
TEST(ArbreXmlCompact, ReadsWhatTheTreeReaderReadsAndRefusesTheRest) {
  const auto enUtf16 = [](std::string_view ascii) {
    std::string r = "\xFF\xFE";
    for (char c : ascii) r += std::string{c, '\0'};
    return r;
  };
  struct Cas {
    std::string texte;
    bool lu;  // by the flat reader
  };
  const TLimitesArbreXml petites{.ProfondeurMax = 3, .ElementsMax = 4};
  constexpr size_t kTexteMax = 10'000'000;  // the parser's own bound on a text node, lifted
  const Cas cas[] = {
      {"<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><k:Op xmlns:k=\"urn:k\"><A>1</A>"
       "<B xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"/></k:Op></e:Body></e:Envelope>",
       true},
      // A text cut by child elements, CDATA, references, blanks, line ends.
      {"<r>a<b>x</b>c<d/>e<f>y<g/>z</f>g</r>", true},
      {"<r><![CDATA[<x>&]]>y<s>t</s><![CDATA[]]>u</r>", true},
      {"<r>&lt;&gt;&amp;&quot;&apos;&#233;&#x20AC;</r>", true},
      {"<r>\r\n <a> </a>\r\n<b>l1\rl2\r\nl3</b></r>", true},
      {"<r xmlns:p=\"u\" xmlns:q=\"v\" p:a=\"1\" b=\"2\" q:c=\"3\"><p:s p:a=\"4\"/><q:s/></r>", true},
      {"<r a=\"&lt;x&gt;\" b=\"&#x9;t&#10;\" c=\" x\r\ny \"/>", true},
      {"<r a=\"x&amp;y\"/>", false},
      {"<r a=\"x&#38;y\"/>", false},
      // The tree's builder checks xml:id values: the XML namespace's
      // attributes are left to it. Texts beyond libxml2's own bound on a text
      // node are read by both.
      {"<r xml:id=\"1 2\"/>", false},
      {"<r xml:lang=\"fr\">t</r>", false},
      {"<r>" + std::string(kTexteMax, 'x') + "</r>", true},
      {"<r>" + std::string(kTexteMax + 1, 'x') + "</r>", true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9t\xE9</r>", true},
      {enUtf16("<r a=\"1\"><s>t</s></r>"), true},
      {"<?xml version=\"1.0\"?><!-- c --><r><?pi x?><!-- d --><s/></r><!-- e -->", true},
      // Refused by both.
      {"<!DOCTYPE r><r/>", false},
      {"<!DOCTYPE r [<!ENTITY x \"y\">]><r>&x;</r>", false},
      {"<r>&x;</r>", false},
      {"<p:r/>", false},
      {"<r><s></r>", false},
      {"<r/><r/>", false},
      {"", false},
      {"texte", false},
      {"<r a=\"1\" a=\"2\"/>", false},
      {"<?xml version=\"1.0\" encoding=\"UTF-32\"?><r/>", false},
  };
  for (const Cas& c : cas) {
    std::string arbre;
    try {
      arbre = DecrireArbreXml(CompacterArbreXml(LireArbreXml(c.texte)));
    } catch (const EXmlErreur& e) {
      arbre = std::string("refus ") + e.what();
    }
    try {
      const TArbreXmlCompact plat = LireArbreXmlCompact(c.texte);
      EXPECT_TRUE(c.lu) << c.texte;
      EXPECT_EQ(DecrireArbreXml(plat), arbre) << c.texte;
    } catch (const EXmlErreur&) {
      EXPECT_FALSE(c.lu) << c.texte;
    }
  }
  // The text cut by child elements stays whole.
  EXPECT_EQ(DecrireArbreXml(LireArbreXmlCompact("<r>a<b>x</b>c<d/>e</r>")), "{}r 2 [ace]\n{}b 0 [x]\n{}d 0 []\n");

  // The bounds, as the tree reader checks them.
  std::string profond = "<a><b><c/></b></a>";
  EXPECT_NO_THROW(LireArbreXmlCompact(profond, petites));
  EXPECT_THROW(LireArbreXmlCompact("<a><b><c><d/></c></b></a>", petites), EXmlErreur);
  EXPECT_NO_THROW(LireArbreXmlCompact("<a><b/><b/><b/></a>", petites));
  EXPECT_THROW(LireArbreXmlCompact("<a><b/><b/><b/><b/></a>", petites), EXmlErreur);
  EXPECT_NO_THROW(LireArbreXmlCompact("<r xmlns:p=\"u\" p:a=\"1\" b=\"2\"/>", TLimitesArbreXml{.AttributsMax = 3}));
  EXPECT_THROW(LireArbreXmlCompact("<r xmlns:p=\"u\" p:a=\"1\" b=\"2\"/>", TLimitesArbreXml{.AttributsMax = 2}),
               EXmlErreur);
  EXPECT_THROW(LireArbreXmlCompact("<r/>", TLimitesArbreXml{.TailleMax = 3}), EXmlErreur);
}

// A thread reads one document after another with the same parser: what a
// refused document (stopped by a bound, malformed, with a DTD) or another
// encoding leaves in it changes nothing for the next, whose reading is the
// one a new thread makes; many different names do not stop the readings.
TEST(ArbreXmlCompact, SuccessiveReadingsOnAThreadAreIndependent) {
  const TLimitesArbreXml petites{.ProfondeurMax = 3, .ElementsMax = 4};
  const std::string utf16 = [] {
    std::string r = "\xFF\xFE";
    for (char c : std::string_view("<u a=\"1\"><v>t</v></u>")) r += std::string{c, '\0'};
    return r;
  }();
  struct Cas {
    std::string texte;
    TLimitesArbreXml limites;
  };
  const Cas cas[] = {
      {"<r xmlns:p=\"u\" p:a=\"1\"><p:s>x</p:s></r>", {}},
      {"<a><b><c><d/></c></b></a>", petites},
      {"<r><s>t", {}},
      {"<r><s></r>", {}},
      {"<!DOCTYPE r><r/>", {}},
      {"<r xmlns=\"w\" b=\"2\"><s/>y</r>", {}},
      {utf16, {}},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9t\xE9</r>", {}},
      {"<r><s a=\"1\"/>z</r>", {}},
      {"", {}},
      {"<q xmlns:p=\"u\"><p:s p:a=\"2\"/></q>", {}},
  };
  const auto lire = [](const Cas& c) {
    try {
      return DecrireArbreXml(LireArbreXmlCompact(c.texte, c.limites));
    } catch (const EXmlErreur&) {
      return std::string("refus");
    }
  };
  // Each document read alone, on a thread of its own.
  std::vector<std::string> seuls;
  for (const Cas& c : cas) {
    std::string r;
    std::thread([&] { r = lire(c); }).join();
    seuls.push_back(r);
  }
  // All of them in turn on this thread, twice.
  for (int tour = 0; tour < 2; ++tour)
    for (size_t i = 0; i < std::size(cas); ++i) EXPECT_EQ(lire(cas[i]), seuls[i]) << "tour " << tour << " : " << i;
  EXPECT_EQ(seuls[1], "refus");
  EXPECT_EQ(seuls[8], "{}r 1 [z]\n{}s 0 {}a=1 []\n");

  for (int i = 0; i < 6000; ++i) {
    const std::string nom = "n" + std::to_string(i);
    ASSERT_EQ(DecrireArbreXml(LireArbreXmlCompact("<" + nom + " " + nom + "=\"v\"/>")), "{}" + nom + " 0 {}" + nom + "=v []\n")
        << i;
  }
  for (size_t i = 0; i < std::size(cas); ++i) EXPECT_EQ(lire(cas[i]), seuls[i]) << i;
}

// A namespace URI is declared once and named by a prefix in each element
// that uses it; the tree copies it into each: a text of 600 KB used to make
// 2,000 copies of a URI of 300 KB (600 MB; one of 32 MB, hundreds of
// gigabytes). The bytes of names, URIs and attribute values copied are
// bounded by twice the text's bound; the flat reader, which copies each URI
// once, refuses the same texts.
TEST(ArbreXml, NamespaceUrisCannotMultiplyATextBeyondItsBound) {
  const auto texte = [](size_t longueurUri, size_t elements, bool attributs) {
    std::string r = "<r xmlns:p=\"urn:" + std::string(longueurUri, 'u') + "\">";
    for (size_t i = 0; i < elements; ++i) r += attributs ? "<a p:x=\"1\"/>" : "<p:a/>";
    return r + "</r>";
  };
  const TLimitesArbreXml limites{.TailleMax = size_t{1} << 20};
  const std::string trop = "XML : arbre trop grand";
  for (bool attributs : {false, true}) {
    // 1,000 copies of 1,000 bytes: read.
    const std::string petit = texte(1000, 1000, attributs);
    EXPECT_EQ(LireArbreXml(petit, limites).Fils.size(), 1000u);
    EXPECT_EQ(LireArbreXmlCompact(petit, limites).Elements.size(), 1001u);
    // 2,000 copies of 300,000 bytes: refused by both.
    const std::string grand = texte(300'000, 2000, attributs);
    try {
      LireArbreXml(grand, limites);
      ADD_FAILURE() << "lu";
    } catch (const EXmlErreur& e) {
      EXPECT_EQ(e.what(), trop);
    }
    EXPECT_THROW(LireArbreXmlCompact(grand, limites), EXmlErreur);
  }
}

// A long text (a photo in base64 of more than 10 MB) is read by both readers
// up to the text's own bound, beyond which both say that bound; it used to
// be refused as "xmlSAX2Characters: huge text node". A document type is
// refused before the parser sees the text (below): what its entities could
// expand to is not bounded for such texts.
TEST(ArbreXml, LongTextsAreReadUpToTheTextsBound) {
  const auto lire = [](const std::string& texte, const TLimitesArbreXml& limites) {
    std::string arbre, plat;
    try {
      arbre = DecrireArbreXml(CompacterArbreXml(LireArbreXml(texte, limites)));
    } catch (const EXmlErreur& e) {
      arbre = e.what();
    }
    try {
      plat = DecrireArbreXml(LireArbreXmlCompact(texte, limites));
    } catch (const EXmlErreur& e) {
      plat = e.what();
    }
    EXPECT_TRUE(arbre == plat) << texte.substr(0, 80) << "\n" << arbre.substr(0, 200) << "\n" << plat.substr(0, 200);
    return arbre;
  };
  const std::string photo(11 << 20, 'A');
  const std::string texte = "<r><p>" + photo + "</p><q>1</q></r>";
  const std::string attendu = "{}r 2 []\n{}p 0 [" + photo + "]\n{}q 0 [1]\n";
  EXPECT_TRUE(lire(texte, {}) == attendu);
  EXPECT_TRUE(lire(texte, TLimitesArbreXml{.TailleMax = texte.size()}) == attendu);
  // One byte beyond the text's bound: refused, the bound said.
  EXPECT_EQ(lire(texte, TLimitesArbreXml{.TailleMax = texte.size() - 1}),
            "texte XML trop grand (plus de " + std::to_string(texte.size() - 1) + " octets)");
}

// A document type anywhere in the prolog, whatever its encoding, is refused
// by both readers before the parser sees it; markup that only looks like one
// is read.
TEST(ArbreXml, DocumentTypesAreRefusedBeforeParsing) {
  auto utf16 = [](std::string_view ascii, bool le, bool marque) {
    std::string r;
    if (marque) r += le ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) r += le ? std::string{c, '\0'} : std::string{'\0', c};
    return r;
  };
  struct Cas {
    std::string texte;
    std::string attendu;
  };
  const std::string dtd = "XML : DTD refusée";
  const Cas cas[] = {
      {"<!DOCTYPE r><r/>", dtd},
      {"<!DOCTYPE r [<!ENTITY a \"x\"><!ATTLIST r x CDATA \"&a;\">]><r/>", dtd},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- c --> <?pi x?>\n<!DOCTYPE r SYSTEM \"r.dtd\"><r/>", dtd},
      {utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE r><r/>", true, true), dtd},
      {utf16("<!DOCTYPE r><r/>", false, false), dtd},
      // Not a document type: in a comment or a processing instruction.
      {"<!-- <!DOCTYPE r> --><r>t</r>", "{}r 0 [t]\n"},
      {"<?pi <!DOCTYPE r>?><r>t</r>", "{}r 0 [t]\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.substr(0, 60));
    for (const bool compacte : {false, true}) {
      std::string r;
      try {
        r = compacte ? DecrireArbreXml(LireArbreXmlCompact(c.texte))
                     : DecrireArbreXml(CompacterArbreXml(LireArbreXml(c.texte)));
      } catch (const EXmlErreur& e) {
        r = e.what();
      }
      EXPECT_EQ(r, c.attendu) << (compacte ? "flat" : "tree");
    }
  }
  try {
    LireArbreXml("<r/><!DOCTYPE r>");
    ADD_FAILURE() << "lu";
  } catch (const EXmlErreur& e) {
    EXPECT_EQ(std::string(e.what()).rfind("XML mal formé", 0), 0u) << e.what();
  }
}

}  // namespace essai_platform_xml
