// The text form of a stored component: every kind of value read (strings
// with codes, doubled quotes and "+" continuations, numbers, identifiers,
// sets, dotted names), and a table of cut and malformed texts, each refused
// with EReadError naming its line.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "core/base/Exception.h"
#include "ui/controls/FormeTexte.h"

namespace essai_ui_controls_forme_texte {

using namespace kc;
using namespace kc::ui;

TEST(FormeTexte, EveryKindOfValue) {
  // The text opens with a UTF-8 byte order mark and ends its lines with CR LF; neither may disturb
  // the header or the line numbers checked below.
  const TObjetFormeTexte objet = LireFormeTexte(
      "\xEF\xBB\xBFobject Editeur: TNvTraductionEditeur\r\n"
      "  Titre = 'El'#232've'\r\n"
      "  TexteRiche = \r\n"
      "    '<p>L''aide ' +\r\n"
      "    'suite</p>'#10\r\n"
      "  LargeurEditeur = 320\r\n"
      "  Decalage = -12\r\n"
      "  Aide.Possible = True\r\n"
      "  Confirmation.Boutons = [NvBCancel, NvBOK]\r\n"
      "  Boite.Boutons = []\r\n"
      "end\r\n");
  EXPECT_EQ(objet.Nom, "Editeur");
  EXPECT_EQ(objet.Classe, "TNvTraductionEditeur");
  ASSERT_EQ(objet.Proprietes.size(), 7u);
  const auto& p = objet.Proprietes;
  EXPECT_EQ(p[0].Nom, "Titre");
  // #232 is U+00E8, so it comes back as the two UTF-8 bytes C3 A8.
  EXPECT_EQ(std::get<std::string>(p[0].Valeur), "El\xC3\xA8ve");
  EXPECT_EQ(p[0].Ligne, 2);
  // The doubled quote gives one apostrophe, "+" joins the piece on the next line, and #10 right
  // after the closing quote appends a line feed.
  EXPECT_EQ(std::get<std::string>(p[1].Valeur), "<p>L'aide suite</p>\n");
  EXPECT_EQ(p[2].Nom, "LargeurEditeur");
  EXPECT_EQ(p[2].Ligne, 6);
  EXPECT_EQ(std::get<int32_t>(p[2].Valeur), 320);
  EXPECT_EQ(std::get<int32_t>(p[3].Valeur), -12);
  EXPECT_EQ(p[4].Nom, "Aide.Possible");
  // True stays an identifier; std::get would throw if the reader had stored another kind.
  EXPECT_EQ(std::get<TIdentifiantFormeTexte>(p[4].Valeur).Nom, "True");
  EXPECT_EQ(std::get<TEnsembleFormeTexte>(p[5].Valeur), (TEnsembleFormeTexte{"NvBCancel", "NvBOK"}));
  EXPECT_TRUE(std::get<TEnsembleFormeTexte>(p[6].Valeur).empty());
  // Plain line feeds, no final line break.
  EXPECT_EQ(LireFormeTexte("object A: TB\n  X = 1\nend").Proprietes.size(), 1u);
}

TEST(FormeTexte, CutAndMalformedTextsAreRefusedWithTheirLine) {
  struct Cas {
    std::string texte;
    int ligne;
  };
  const std::string debut = "object A: TB\n";
  std::string tropDeProprietes = debut;
  for (int i = 0; i < 257; ++i) tropDeProprietes += "  X = 1\n";
  std::string tropDElements = debut + "  X = [";
  for (int i = 0; i < 65; ++i) tropDElements += (i ? ", E" : "E");
  tropDElements += "]\nend\n";
  const Cas cas[] = {
      {"", 1},
      {"objet A: TB\nend\n", 1},
      {"object : TB\nend\n", 1},
      {"object A TB\nend\n", 1},
      {"object A:\nend\n", 1},
      {debut, 2},
      {debut + "  X = 1\n", 3},
      {debut + "  X = 'coup\n  Y = 1\nend\n", 2},
      {debut + "  X = 'coup", 2},
      {debut + "  X = 'a' +\nend\n", 3},
      {debut + "  X = 'a' +", 2},
      {debut + "  X = 'a'#\nend\n", 2},
      {debut + "  X = #55296\nend\n", 2},
      {debut + "  X = #0\nend\n", 2},
      {debut + "  X = #99999999999999999999\nend\n", 2},
      {debut + "  X = 2147483648\nend\n", 2},
      {debut + "  X = -\nend\n", 2},
      {debut + "  X = 12ab\nend\n", 2},
      {debut + "  X = [A, ]\nend\n", 2},
      {debut + "  X = [A B]\nend\n", 2},
      {debut + "  X = [A", 2},
      {debut + "  X = ?\nend\n", 2},
      {debut + "  X 1\nend\n", 2},
      {debut + "  X. = 1\nend\n", 2},
      {debut + "  X = 1 2\nend\n", 2},
      {debut + "  object B: TC\n  end\nend\n", 2},
      {debut + "end\nencore\n", 3},
      {debut + "  " + std::string(65, 'N') + " = 1\nend\n", 2},
      {tropDeProprietes + "end\n", 258},
      {tropDElements, 2},
      {debut + "  X = '" + std::string(TailleMaxFormeTexte, 'a') + "'\nend\n", 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.substr(0, 80));
    try {
      LireFormeTexte(c.texte);
      ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
      // The space after the number keeps an expected 2 from matching "ligne 258".
      EXPECT_NE(e.Message().find("ligne " + std::to_string(c.ligne) + " "), std::string::npos) << e.Message();
    }
  }
  // Just within the bounds.
  std::string ensemble = debut + "  X = [";
  for (int i = 0; i < 64; ++i) ensemble += (i ? ", E" : "E");
  EXPECT_EQ(std::get<TEnsembleFormeTexte>(LireFormeTexte(ensemble + "]\nend\n").Proprietes[0].Valeur).size(), 64u);
  // The lowest int32_t is accepted although its digits without the sign are refused above.
  EXPECT_EQ(LireFormeTexte(debut + "  X = -2147483648\nend\n").Proprietes.size(), 1u);
  // The 64-character bound holds for each part between dots: this name has 129 characters and
  // passes, while a single part of 65 is refused.
  const std::string nomLong = std::string(64, 'N') + "." + std::string(64, 'M');
  EXPECT_EQ(LireFormeTexte(debut + "  " + nomLong + " = 1\nend\n").Proprietes[0].Nom, nomLong);
}

}  // namespace essai_ui_controls_forme_texte
