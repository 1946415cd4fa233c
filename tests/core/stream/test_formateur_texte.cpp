#include <gtest/gtest.h>

#include "tests/commun/LocaleFrancaise.h"

#include <clocale>

#include "core/stream/FormateurTexte.h"
#include "core/InitialisationCore.h"
#include "core/stream/Resultat.h"

using namespace kc;

namespace {

enum class TCouleurEssai : uint8_t { Rouge, Vert };
constexpr const char* kNomsCouleurs[] = {"Rouge", "Vert"};
constexpr TInfoType kInfoCouleur =
    FaireInfoTypeEnumerationNommee<TCouleurEssai>("TCouleurEssai", 0, 1, kNomsCouleurs);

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
  t.f->EcrireCardinal(4294967295u);
  t.f->EcrireDateTime(EncodeDateTime(2014, 3, 1, 14, 5, 9, 750));
  t.f->EcrireGuid(TGUID::Parse("{9F05F894-1D75-4419-9290-49726A62FAA8}"));
  TCouleurEssai c = TCouleurEssai::Vert;
  t.f->EcrireValeur(&c, kInfoCouleur);
  t.f->DebutEcritureSection("S");
  t.f->EcrireString("dedans");
  t.f->FinEcritureSection();
  t.f->EcrireString("dehors");
  EXPECT_EQ(t.Texte(),
            "true\r\n-5\r\n4294967295\r\n2014-03-01T14:05:09\r\n{9F05F894-1D75-4419-9290-49726A62FAA8}\r\nVert\r\n"
            "S\r\n  dedans\r\ndehors\r\n");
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
  ASSERT_TRUE(fr.Active()) << essai::TLocaleFrancaise::kAbsente;
  Formateur t;
  t.f->EcrireDouble(0.5);
  t.f->EcrireExtended(1e20L);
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
  EXPECT_EQ(texte.rfind("Objet\r\n  NomMetaInfo\r\n    TERREUR\r\n", 0), 0u) << texte;
  EXPECT_NE(texte.find("\r\n  boum\r\n"), std::string::npos) << texte;

  TMemoryStream flux;
  {
    TPossede<TFormateurXml> x(Nouveau<TFormateurXml>(TFormateurXml::PreambuleXml(), false, &flux));
    x->EcrireObjet(erreur.get(), TFSPourTrace::Classe());
  }
  std::string xml(flux.Octets());
  EXPECT_EQ(xml.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Objet>\r\n  <NomMetaInfo>\r\n", 0), 0u)
      << xml;
  EXPECT_NE(xml.find("<Valeur>boum</Valeur>"), std::string::npos) << xml;
}
