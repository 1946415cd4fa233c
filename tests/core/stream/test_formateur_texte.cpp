/*
 * Pins the exact bytes that the text and XML formatters produce in a memory stream. The text
 * formatter puts each value on a line of its own ending in CR LF, indents what an open section
 * holds, and refuses the reads tried on it. The XML formatter turns sections into elements with no
 * blank between them, and its output is read back by a second formatter working on a copy of the
 * bytes. In both, sections have to be opened and closed in pairs, since the open ones decide the
 * indentation or the closing tag.
 */
#include <gtest/gtest.h>

#include "tests/commun/LocaleFrancaise.h"

#include <clocale>

#include "core/stream/FormateurTexte.h"
#include "core/InitialisationCore.h"
#include "core/stream/Resultat.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_stream_formateur_texte {

using namespace kc;

namespace {

enum class TCouleurEssai : uint8_t { Rouge, Vert };
constexpr const char* kNomsCouleurs[] = {"Rouge", "Vert"};
// The bounds 0 and 1 have to match the enumerators and the entries of kNomsCouleurs, because the
// value is written by its name: Vert is 1 and gives the second entry.
constexpr TInfoType kInfoCouleur =
    FaireInfoTypeEnumerationNommee<TCouleurEssai>("TCouleurEssai", 0, 1, kNomsCouleurs);

// The formatter works on the address of flux, so flux is declared first: it is built before f and
// destroyed after it.
struct Formateur {
  TMemoryStream flux;
  TPossede<TFormateurTexte> f{Nouveau<TFormateurTexte>(TEncodage::UTF8(), "  ", "", false, &flux)};
  std::string Texte() const { return std::string(flux.Octets()); }
};

}  // namespace

TEST(FormateurTexte, ValuesOnePerLine) {
  Formateur t;
  t.f->EcrireBoolean(true);
  t.f->EcrireInteger(-5);
  t.f->EcrireString("");  // no line at all
  // The largest 32-bit unsigned value; taken as signed it would come out as -1.
  t.f->EcrireCardinal(4294967295u);
  // The 750 milliseconds do not appear in the expected text: the time stops at 14:05:09 and is not
  // rounded up to 14:05:10.
  t.f->EcrireDateTime(EncodeDateTime(2014, 3, 1, 14, 5, 9, 750));
  t.f->EcrireGuid(TGUID::Parse("{9F05F894-1D75-4419-9290-49726A62FAA8}"));
  TCouleurEssai c = TCouleurEssai::Vert;
  t.f->EcrireValeur(&c, kInfoCouleur);
  // The section name gets its own line at the current level and the lines inside are indented by
  // the two spaces given to the constructor. Closing writes nothing; it only brings the next line
  // back to the margin.
  t.f->DebutEcritureSection("S");
  t.f->EcrireString("dedans");
  t.f->FinEcritureSection();
  t.f->EcrireString("dehors");
  EXPECT_EQ(t.Texte(),
            "true\r\n-5\r\n4294967295\r\n2014-03-01T14:05:09\r\n{9F05F894-1D75-4419-9290-49726A62FAA8}\r\nVert\r\n"
            "S\r\n  dedans\r\ndehors\r\n");
  // The enumeration has a fixed underlying type, so it may hold 7, but only 0 and 1 have names.
  // The write has to fail instead of looking for an eighth name.
  c = static_cast<TCouleurEssai>(7);
  try {
    t.f->EcrireValeur(&c, kInfoCouleur);
    FAIL();
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "Erreur d'écriture dans le flux");
  }
}

TEST(FormateurTexte, FloatsUseAPointWhateverTheLocale) {
  essai::TLocaleFrancaise fr;
  // In the default C locale a point is used anyway, so without the French locale the checks below
  // would prove nothing.
  ASSERT_TRUE(fr.Active()) << essai::TLocaleFrancaise::kAbsente;
  Formateur t;
  t.f->EcrireDouble(0.5);
  t.f->EcrireExtended(1e20L);
  // Fifteen significant digits are kept, hence fifteen 3s, while 1e20 above goes to exponent form
  // with neither a plus sign nor padding.
  t.f->EcrireDouble(1.0 / 3);
  t.f->EcrireSingle(1.5f);
  EXPECT_EQ(t.Texte(), "0.5\r\n1E20\r\n0.333333333333333\r\n1.5\r\n");
}

TEST(FormateurTexte, ReadsAreWriteOnlyErrors) {
  Formateur t;
  bool b;
  char16_t c;
  int32_t i;
  EXPECT_THROW(t.f->LireBoolean(b), EConvertError);
  EXPECT_THROW(t.f->LireChar(c), EConvertError);
  EXPECT_THROW(t.f->LireInteger(i), EConvertError);
}

TEST(FormateurTexte, AnObjectWithItsSections) {
  InitialiserUnitesCore();
  Formateur t;
  Intf<IResultat> erreur(static_cast<IErreur*>(Nouveau<TErreur>(std::string("boum"))));
  t.f->EcrireObjet(erreur.get(), TFSPourTrace::Classe());
  const std::string texte = t.Texte();
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // that the text begins this way.
  EXPECT_EQ(texte.rfind("Objet\r\n  NomMetaInfo\r\n    TERREUR\r\n", 0), 0u) << texte;
  EXPECT_NE(texte.find("\r\n  boum\r\n"), std::string::npos) << texte;

  TMemoryStream flux;
  {
    TPossede<TFormateurXml> x(Nouveau<TFormateurXml>(TFormateurXml::PreambuleXml(), false, &flux));
    x->EcrireObjet(erreur.get(), TFSPourTrace::Classe());
  }
  std::string xml(flux.Octets());
  EXPECT_EQ(xml.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><Objet><NomMetaInfo>TERREUR</NomMetaInfo>", 0),
            0u)
      << xml;
  EXPECT_NE(xml.find("boum</Objet>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find_first_of("\r\n\t "), xml.find(' '));  // no line break; blanks only in the declaration
  EXPECT_GT(xml.find(' '), xml.find("<?xml"));
  // The last space of the whole text still lies inside the declaration, which rules out any
  // indentation by spaces between the elements.
  EXPECT_LT(xml.rfind(' '), xml.find("?>"));
}

// --- the XML formatter

namespace {

// Keeps a writer, its stream and the stream of its reader together. The member order matters: f
// receives the address of flux and is therefore declared after it.
struct FormateurXml {
  explicit FormateurXml(std::string preambule = TFormateurXml::PreambuleXml())
      : f(Nouveau<TFormateurXml>(std::move(preambule), false, &flux)) {}
  std::string Texte() const { return std::string(flux.Octets()); }
  // A new formatter reading the text written.
  TPossede<TFormateurXml> Lecteur() {
    // The returned formatter only points at this copy, which lu keeps alive. A second call
    // replaces the copy, so the earlier reader must no longer be used by then.
    lu = std::make_unique<TMemoryStream>();
    lu->Write(flux.Octets().data(), static_cast<int64_t>(flux.Octets().size()));
    lu->SetPosition(0);
    return TPossede<TFormateurXml>(Nouveau<TFormateurXml>("", false, lu.get()));
  }
  TMemoryStream flux;
  TPossede<TFormateurXml> f;
  std::unique_ptr<TMemoryStream> lu;
};

// The caller keeps flux alive as long as the returned formatter. The rewind is needed because
// writing leaves the position at the end of the text.
TPossede<TFormateurXml> LecteurDe(TMemoryStream& flux, std::string_view texte) {
  flux.Write(texte.data(), static_cast<int64_t>(texte.size()));
  flux.SetPosition(0);
  return TPossede<TFormateurXml>(Nouveau<TFormateurXml>("", false, &flux));
}

}  // namespace

TEST(FormateurXml, SectionsAreElementsAndValuesTheirEscapedText) {
  FormateurXml x;
  x.f->DebutEcritureSection("CARTE");
  x.f->DebutEcritureSection("NOM");
  // In element text the characters <, & and > are escaped, while the quotes stay as they are.
  x.f->EcrireString("a < b & \"c\" > d");
  x.f->FinEcritureSection();
  x.f->DebutEcritureSection("VIDE");
  x.f->EcrireString("");
  x.f->FinEcritureSection();
  x.f->DebutEcritureSection("1 nom");  // not an XML name
  x.f->EcrireBoolean(true);
  x.f->FinEcritureSection();
  x.f->DebutEcritureSection("N");
  x.f->EcrireCardinal(4294967295u);
  x.f->FinEcritureSection();
  x.f->DebutEcritureSection("D");
  x.f->EcrireDateTime(EncodeDateTime(2014, 3, 1, 14, 5, 9, 0));
  x.f->FinEcritureSection();
  x.f->FinEcritureSection();
  EXPECT_EQ(x.Texte(),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><CARTE><NOM>a &lt; b &amp; \"c\" &gt; d</NOM>"
            "<VIDE></VIDE><Section nom=\"1 nom\">true</Section><N>4294967295</N><D>2014-03-01T14:05:09</D></CARTE>");

  TPossede<TFormateurXml> r = x.Lecteur();
  std::string s;
  bool b = false;
  uint32_t n = 0;
  TDateTime d;
  r->DebutLectureSection("CARTE");
  r->DebutLectureSection("NOM");
  r->LireString(s);
  EXPECT_EQ(s, "a < b & \"c\" > d");
  r->FinLectureSection();
  r->DebutLectureSection("VIDE");
  // A value set beforehand shows that the read really empties the string.
  s = "x";
  r->LireString(s);  // no text node: empty, and the next element stays current
  EXPECT_EQ(s, "");
  // The original name is given here too, although the element is called Section and carries it in
  // its nom attribute. From VIDE on no section is closed, and the following ones are still found
  // in order.
  r->DebutLectureSection("1 nom");
  r->LireBoolean(b);
  EXPECT_TRUE(b);
  r->DebutLectureSection("N");
  r->LireCardinal(n);
  EXPECT_EQ(n, 4294967295u);
  r->DebutLectureSection("D");
  r->LireDateTime(d);
  EXPECT_EQ(d, EncodeDateTime(2014, 3, 1, 14, 5, 9, 0));
}

TEST(FormateurXml, ItsThreeMessages) {
  {
    FormateurXml x;
    x.f->DebutEcritureSection("A");
    x.f->FinEcritureSection();
    try {
      // One closing too many: A was the only section open.
      x.f->FinEcritureSection();
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Des balises XML ouvrantes et fermantes ne concordent pas.");
    }
  }
  struct Cas {
    const char* texte;
    const char* message;
  } cas[] = {
      {"<A><B>texte</A>", "XML mal formé"},
      {"", "XML mal formé"},
      {"<A><C>texte</C></A>", "Type de noeud inattendu"},
      {"<A>texte</A>", "Type de noeud inattendu"},
  };
  for (const Cas& c : cas) {
    TMemoryStream flux;
    TPossede<TFormateurXml> r = LecteurDe(flux, c.texte);
    try {
      // Both openings stand in the try block because the cases fail at different places: the empty
      // text has no A at all, while the last two have an A that holds something other than B.
      r->DebutLectureSection("A");
      r->DebutLectureSection("B");
      ADD_FAILURE() << c.texte;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.message) << c.texte;
    }
  }
}

TEST(FormateurXml, WithoutPreambleNothingPrecedesTheFirstElement) {
  // The empty preamble removes the byte order mark as well as the declaration, since both come
  // from PreambuleXml().
  FormateurXml x("");
  x.f->DebutEcritureSection("A");
  x.f->EcrireInteger(-3);
  x.f->FinEcritureSection();
  EXPECT_EQ(x.Texte(), "<A>-3</A>");
}

}  // namespace essai_stream_formateur_texte
