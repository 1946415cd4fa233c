#pragma once
// The query parser opened to the tests: its reading primitives, name lists
// and productions become public, and a text can be loaded as a query file so
// that one production runs on it.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "tests/commun/Essais.h"
#include "webservice/xquery/ParserXQuery.h"

namespace kc::essai_xquery {

// A file of the test process's folder holding exactly these bytes; answers its path.
inline std::string FichierRequeteEssai(const std::string& aOctets) {
  static std::atomic<int> numero{0};
  const std::string chemin = essai::DossierEssais() + "requete-" + std::to_string(++numero) + ".xq";
  std::ofstream f(chemin, std::ios::binary);
  f.write(aOctets.data(), static_cast<std::streamsize>(aOctets.size()));
  f.close();
  EXPECT_TRUE(f.good()) << chemin;
  return chemin;
}

class TParserEssai : public TParserXQuery {
 public:
  static inline const std::string kMarqueUtf8 = "\xEF\xBB\xBF";

  TParserEssai() : TParserXQuery(true) {}

  // Loads aTexte (UTF-8, written with its byte-order mark) and reads its
  // first blank-separated word (not the scanner's first token): productions
  // then run from position 1.
  void Charger(const std::string& aTexte) {
    SetNomFichier(FichierRequeteEssai(kMarqueUtf8 + aTexte));
    Placer(0, 1);
    LireMotSuivant();
  }
  // Loads aTexte and goes to its start as Analyse does: the first word is
  // the scanner's first token.
  void ChargerCommeAnalyse(const std::string& aTexte) {
    SetNomFichier(FichierRequeteEssai(kMarqueUtf8 + aTexte));
    AllerAuDebut();
  }
  // Puts the position at a line and column with no current word.
  void Placer(int32_t aLigne, int32_t aColonne) {
    FContexte->FLigne = aLigne;
    FContexte->FColonne = aColonne;
    SetTokenUtf16(std::u16string());
  }
  std::string MotCourant() { return GetToken(); }
  int32_t Ligne() { return FContexte->FLigne; }

  // A node to hang productions under.
  Intf<IElementParserXQuery> FRacine = NouvelElementParserXQuery("Racine", 0, 0);

  using TParserXQuery::AffecterNom;
  using TParserXQuery::Colonne;
  using TParserXQuery::ContinuerMot;
  using TParserXQuery::DeclarerNom;
  using TParserXQuery::Erreur;
  using TParserXQuery::ErreurLigneColonne;
  using TParserXQuery::ErreurNoeud;
  using TParserXQuery::ErreurTexte;
  using TParserXQuery::EstChiffre;
  using TParserXQuery::EstFonctionLocale;
  using TParserXQuery::EstLettre;
  using TParserXQuery::Lire;
  using TParserXQuery::LireCaractereNom;
  using TParserXQuery::LireChiffreHexa;
  using TParserXQuery::LireMotSuivant;
  using TParserXQuery::LongueurMot;
  using TParserXQuery::NePasLire;
  using TParserXQuery::NumeroNom;
  using TParserXQuery::ParcourirCommentaire;
  using TParserXQuery::Sauter;
  using TParserXQuery::SauterCommentaire;

  using TParserXQuery::LireAPosAttrContentChar;
  using TParserXQuery::LireCharRef;
  using TParserXQuery::LireElementContentChar;
  using TParserXQuery::LireEscapeAPos;
  using TParserXQuery::LireEscapeQuot;
  using TParserXQuery::LireNCName;
  using TParserXQuery::LirePITarget;
  using TParserXQuery::LirePredefinedEntityRef;
  using TParserXQuery::LireQName;
  using TParserXQuery::LireQuotAttrContentChar;
  using TParserXQuery::LireStringLiteral;
  using TParserXQuery::LireURILiteral;
  using TParserXQuery::LireValidationMode;
  using TParserXQuery::LireVarName;

  using TParserXQuery::LireAtomicType;
  using TParserXQuery::LireAttributeTest;
  using TParserXQuery::LireDocumentTest;
  using TParserXQuery::LireElementTest;
  using TParserXQuery::LireItemType;
  using TParserXQuery::LireKindTest;
  using TParserXQuery::LireOccurenceIndicator;
  using TParserXQuery::LirePITest;
  using TParserXQuery::LireSchemaAttributeTest;
  using TParserXQuery::LireSchemaElementTest;
  using TParserXQuery::LireSequenceType;
  using TParserXQuery::LireSingleType;
  using TParserXQuery::LireTypeDeclaration;

  using TParserXQuery::FListeFonction;
  using TParserXQuery::FListeSignatureFonction;
  using TParserXQuery::FListeTypeVariable;
  using TParserXQuery::FListeVariable;
};

// The subtree of a node on one line: Nom[type]{texte}(children...), the parts
// left out when empty.
inline std::string ResumeNoeud(const Intf<IElementParserXQuery>& n) {
  std::string r = n->GetNom();
  if (!n->GetType().empty()) r += "[" + n->GetType() + "]";
  if (!n->GetTexte().empty()) r += "{" + n->GetTexte() + "}";
  if (n->NombreFils()) {
    r += "(";
    for (int32_t i = 0; i < n->NombreFils(); ++i) r += (i ? " " : "") + ResumeNoeud(n->GetFils(i));
    r += ")";
  }
  return r;
}

using FProduction = int32_t (TParserXQuery::*)(int32_t, const Intf<IElementParserXQuery>&);

// One production run from position 1 of the first word of a text.
struct TCasProduction {
  const char* production;
  FProduction lire;
  const char* texte;
  int32_t resultat;     // the position answered
  const char* arbre;    // the parent's subtree afterwards (ResumeNoeud)
  const char* message;  // the error lines recorded
};

inline void VerifierProduction(const TCasProduction& c) {
  TParserEssai p;
  p.Charger(c.texte);
  EXPECT_EQ((p.*c.lire)(1, p.FRacine), c.resultat) << c.production << " " << c.texte;
  EXPECT_EQ(ResumeNoeud(p.FRacine), c.arbre) << c.production << " " << c.texte;
  EXPECT_EQ(p.FMessageErreur, c.message) << c.production << " " << c.texte;
  EXPECT_EQ(p.FErreur, *c.message != '\0') << c.production << " " << c.texte;
}

}  // namespace kc::essai_xquery
