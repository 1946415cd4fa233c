// The depth guard of the query parser: a query nested far beyond what the
// stack would bear records one error line and unwinds; a query nested within
// the limit reads as before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/webservice/xquery/GrammaireXQueryEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_xquery_grammaire_profondeur {

using namespace kc;
using essai_xquery::TParserGrammaire;

std::string Repeter(const std::string& motif, int n) {
  std::string r;
  r.reserve(motif.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) r += motif;
  return r;
}

// The first line recorded, and the number of lines.
std::string PremiereLigne(const std::string& message) { return message.substr(0, message.find("\r\n") + 2); }

TEST(GrammaireXQueryProfondeur, DeepNestingRecordsOneLineAndUnwinds) {
  const std::string ligneGarde =
      " : requête trop imbriquée : plus de 1000 productions emboîtées !\r\n";
  struct Cas {
    const char* nom;
    std::string requete;
  };
  const Cas cas[] = {
      {"parentheses", "for $x in " + Repeter("(", 100000) + "1" + Repeter(")", 100000) + " return $x"},
      {"unclosed parentheses", Repeter("(", 100000)},
      {"direct elements", "for $x in (1) return " + Repeter("<a>", 100000)},
      {"enclosed expressions", "for $x in (1) return <a>" + Repeter("{<a>", 50000)},
      {"predicates", "for $x in (1) return a" + Repeter("[a", 100000)},
      {"lines of parentheses", "for $x in\n" + Repeter("(\n", 20000) + "1" + " return $x"},
  };
  for (const Cas& c : cas) {
    TParserGrammaire p;
    p.AnalyserTexte(c.requete);
    ASSERT_TRUE(p.FErreur) << c.nom;
    const std::string premiere = PremiereLigne(p.FMessageErreur);
    EXPECT_EQ(premiere.rfind("Erreur ligne ", 0), 0u) << c.nom << ": " << premiere;
    EXPECT_NE(premiere.find(ligneGarde), std::string::npos) << c.nom << ": " << premiere;
    // One line of the guard, whatever the productions refused while unwinding.
    EXPECT_EQ(p.FMessageErreur.find("imbriquée", premiere.size()), std::string::npos) << c.nom;
    // The partial tree is not attached anywhere.
    EXPECT_EQ(p.FArbreRequete->NombreFils(), 0) << c.nom;
  }
}

TEST(GrammaireXQueryProfondeur, NestingWithinTheLimitReads) {
  // Forty parentheses cost about nine hundred nested productions.
  TParserGrammaire p;
  p.AnalyserTexte("for $x in " + Repeter("(", 40) + "1" + Repeter(")", 40) + " return <a><b><c>{$x}</c></b></a>");
  EXPECT_EQ(p.FMessageErreur, "");
  ASSERT_EQ(p.FArbreRequete->NombreFils(), 1);
  // The variable typed through them.
  EXPECT_EQ(p.FListeTypeVariable, (std::vector<std::string>{"vide", "xs:integer"}));

  // Past the limit by a few parentheses: the guard's line comes first, at
  // the parenthesis where the limit was crossed.
  TParserGrammaire q;
  q.AnalyserTexte("for $x in " + Repeter("(", 60) + "1" + Repeter(")", 60) + " return $x");
  ASSERT_TRUE(q.FErreur);
  EXPECT_EQ(PremiereLigne(q.FMessageErreur).rfind("Erreur ligne 1 colonne ", 0), 0u);
  EXPECT_NE(PremiereLigne(q.FMessageErreur).find("requête trop imbriquée"), std::string::npos) << q.FMessageErreur;
}

}  // namespace essai_webservice_xquery_grammaire_profondeur
