#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "core/text/Conversions.h"
#include "core/settings/SauvegardeurXml.h"

using namespace kc;
using platform::TDocumentXml;
using V = TypeValeurProp;

namespace {

TDocumentXml DocumentOptions() {
  TDocumentXml doc;
  doc.SetElementDocument(doc.CreerElement("Options"));
  return doc;
}

// Same names, types and values, sub-trees compared by their entries.
void ExpectEgaux(const TProprietes& a, const TProprietes& b) {
  ASSERT_EQ(a.NbProprietes(), b.NbProprietes());
  for (int i = 0; i < a.NbProprietes(); ++i) {
    std::string na, nb;
    V va, vb;
    a.GetPropNumero(i, na, va);
    b.GetPropNumero(i, nb, vb);
    EXPECT_EQ(na, nb);
    ASSERT_EQ(va.TypeProp, vb.TypeProp) << na;
    if (va.TypeProp == tvProprietes) {
      ExpectEgaux(*va.VProprietes, *vb.VProprietes);
    } else {
      EXPECT_TRUE(va == vb) << na;
    }
  }
}

}  // namespace

TEST(SauvegardeurXml, TenTypesRoundTripAndPassXmllint) {
  TProprietes p;
  p.Ajouter("i", V::DeInteger(-42));
  p.Ajouter("c", V::DeCardinal(4294967295u));
  p.Ajouter("i64", V::DeInt64(-9007199254740993LL));
  p.Ajouter("e", V::DeExtended(1.5L));
  p.Ajouter("s", V::DeString("ligne 1\r\nligne <2> & \"3\"\r\n"));
  p.Ajouter("b", V::DeBoolean(true));
  p.Ajouter("sous.x", V::DeInteger(1));
  p.Ajouter("sous.y", V::DeString("é"));
  TypeByteSet ens{};
  ens[0] = 0x0A;
  ens[31] = 0x80;
  p.Ajouter("set", V::DeSet(ens));
  p.Ajouter("blob", V::DeBlob("\x00\xFF\x10", 3));
  p.SetValeur("vide", TValeurProp::CreateBlobVide(), false);
  p.Ajouter("d", V::DeDateTime(TDateTime(41699.587)));

  TDocumentXml doc = DocumentOptions();
  TSauvegardeurXML::EcrireXML(p, doc.ElementDocument());
  const std::string fichier = std::string(KC_BINARY_DIR) + "/sauvegardeur_" + std::to_string(getpid()) + ".xml";
  doc.EnregistrerFichier(fichier, true);
  EXPECT_EQ(std::system(("xmllint --noout '" + fichier + "'").c_str()), 0);

  TDocumentXml relu = TDocumentXml::ChargerFichier(fichier);
  std::remove(fichier.c_str());
  TProprietes q;
  EXPECT_EQ(TSauvegardeurXML::LireXML(q, relu.ElementDocument()), 0);
  ExpectEgaux(p, q);
  EXPECT_EQ(q.GetAvecException("set").EnSet(), ens);
  EXPECT_EQ(relu.ElementDocument().SelectionnerNoeud("Set").Texte().size(), 64u);
}

TEST(SauvegardeurXml, LayoutOfTheWrittenElements) {
  TProprietes p;
  p.Ajouter("Nom", V::DeString("abc"));
  p.Ajouter("Marges.Haut", V::DeInteger(10));
  p.Ajouter("Actif", V::DeBoolean(true));
  TDocumentXml doc = DocumentOptions();
  TSauvegardeurXML::EcrireXML(p, doc.ElementDocument());
  EXPECT_EQ(doc.ElementDocument().Xml(),
            "<Options><Boolean nom=\"Actif\" val=\"-1\"/><Proprietes nom=\"Marges\"><Integer nom=\"Haut\" "
            "val=\"10\"/></Proprietes><String nom=\"Nom\">abc</String></Options>");
}

TEST(SauvegardeurXml, ReadingRules) {
  TProprietes q;
  q.Ajouter("ancien", V::DeInteger(1));
  auto doc = TDocumentXml::Charger("<O><String nom=\"s\">a\nb</String><Blob nom=\"b\"/><Boolean nom=\"t\" val=\"True\"/>"
                                   "<Integer nom=\"p.q\" val=\"3\"/></O>");
  TSauvegardeurXML::LireXML(q, doc.ElementDocument());
  EXPECT_FALSE(q.ProprieteExiste("ancien"));
  EXPECT_EQ(q.GetAvecException("s").EnString(), "a\r\nb");
  EXPECT_EQ(q.GetAvecException("b").VTaille(), 0);
  EXPECT_TRUE(q.GetAvecException("t").EnBoolean());
  EXPECT_EQ(q.GetAvecException("p.q").EnInteger(), 3);

  for (const char* tag : {"Texte", "string"}) {
    auto d = TDocumentXml::Charger(std::string("<O><") + tag + " nom=\"x\"/></O>");
    try {
      TSauvegardeurXML::LireXML(q, d.ElementDocument());
      ADD_FAILURE();
    } catch (const EExceptionSauvegardeurXML& e) {
      EXPECT_EQ(e.Message(), std::string("Tag de type inconnu : ") + tag);
    }
  }
  EXPECT_THROW(TSauvegardeurXML::LireXML(q, TDocumentXml::Charger("<O><Integer nom=\"x\" val=\"x\"/></O>").ElementDocument()),
               EConvertError);
  EXPECT_THROW(TSauvegardeurXML::LireXML(
                   q, TDocumentXml::Charger("<O><Integer nom=\"x\" val=\"1\"/><Integer nom=\"X\" val=\"2\"/></O>")
                          .ElementDocument()),
               EStringListError);
  EXPECT_EQ(TSauvegardeurXML::LireXML(q, TDocumentXml::Charger("<O/>").ElementDocument()), 0);
  EXPECT_EQ(q.NbProprietes(), 0);
}

TEST(SauvegardeurXml, DeepNestingIsRefused) {
  std::string texte = "<O>";
  for (int i = 0; i < 100; ++i) texte += "<Proprietes nom=\"p\">";
  for (int i = 0; i < 100; ++i) texte += "</Proprietes>";
  texte += "</O>";
  TProprietes q;
  EXPECT_THROW(TSauvegardeurXML::LireXML(q, TDocumentXml::Charger(texte).ElementDocument()), EExceptionSauvegardeurXML);
}

TEST(Conversions, MachineFormats) {
  EXPECT_EQ(FloatToStr(0.5L), "0.5");
  EXPECT_EQ(FloatToStr(1e20L), "1E20");
  EXPECT_EQ(FloatToStr(0.00001L), "1E-5");
  EXPECT_EQ(FloatToStr(-3.0L), "-3");
  EXPECT_EQ(StrToFloat(" 1.25E2 "), 125.0L);
  EXPECT_THROW(StrToFloat("1,5"), EConvertError);
  EXPECT_THROW(StrToFloat("0x10"), EConvertError);
  EXPECT_EQ(StrToInt("$FF"), 255);
  EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
  EXPECT_THROW(StrToInt("2147483648"), EConvertError);
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_TRUE(StrToBool("-1"));
  EXPECT_FALSE(StrToBool("FALSE"));
  EXPECT_THROW(StrToBool("oui"), EConvertError);
}
