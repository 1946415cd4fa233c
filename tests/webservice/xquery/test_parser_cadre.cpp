// The query parser's frame: reading words and literals, comments, error
// lines, the report, the name lists and the function signatures.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "core/object/DictionnaireExtensions.h"
#include "platform/Collation.h"
#include "platform/MagasinReglages.h"
#include "platform/Utf16.h"
#include "tests/commun/Essais.h"
#include "tests/webservice/xquery/ParserXQueryEssai.h"
#include "webservice/xquery/CustomParseurCode.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_xquery_parser_cadre {

using namespace kc;
using kc::essai_xquery::TParserEssai;

// ---------------------------------------------------------------------------
// Literals and words

TEST(ParserXQueryLecture, LireAndNePasLireIgnoreCaseAndNeedTheWholeLiteral) {
  // Lire answers the position just after the literal, or 0 when it is not there. NePasLire is its
  // opposite: the position it was given when the literal is absent, 0 when it is present.
  TParserEssai p;
  p.Charger("XQUERY VERSION");
  ASSERT_EQ(p.MotCourant(), "XQUERY");
  struct Cas {
    const char* litteral;
    int32_t position, lire, nePasLire;
  };
  // Positions count from 1 in the six-letter word: "query" covers letters 2 to 6 and ends at 7.
  // "xqueryx" and "yz" run past the word, so they do not match. An empty literal matches without
  // moving. Position 0, already a failure, stays 0 for both methods.
  const Cas cas[] = {
      {"xquery", 1, 7, 0},  {"XqUeRy", 1, 7, 0}, {"xq", 1, 3, 0},      {"query", 2, 7, 0},
      {"y", 6, 7, 0},       {"xqueryx", 1, 0, 1}, {"yz", 6, 0, 6},      {"a", 1, 0, 1},
      {"x", 0, 0, 0},       {"", 3, 3, 0},        {"Y", 7, 0, 7},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(p.Lire(c.litteral, c.position), c.lire) << c.litteral << " @" << c.position;
    EXPECT_EQ(p.NePasLire(c.litteral, c.position), c.nePasLire) << c.litteral << " @" << c.position;
  }
}

// Case is ignored on accented letters too. Positions count UTF-16 units, not UTF-8 bytes: the
// three letters end at 4, where the five bytes would give 6.
TEST(ParserXQueryLecture, LireComparesAccentedLettersThroughTheLocale) {
  TParserEssai p;
  p.Charger("Été");
  EXPECT_EQ(p.Lire("été", 1), 4);
  EXPECT_EQ(p.Lire("ÉTÉ", 1), 4);
  EXPECT_EQ(p.Lire("ete", 1), 0);  // accents count
  EXPECT_EQ(p.NePasLire("ete", 1), 1);
}

TEST(ParserXQueryLecture, AsciiShortcutAnswersAsTheLocaleComparison) {
  // Every pair of printable ASCII characters, and every pair of two-character
  // texts over letters, digits, blanks and punctuation.
  std::vector<std::string> textes;
  for (char c = 0x20; c < 0x7F; ++c) textes.emplace_back(1, c);
  for (const std::string& a : textes)
    for (const std::string& b : textes)
      ASSERT_EQ(TexteEgalLitteralXQuery(platform::Utf8VersUtf16(a), b), platform::ComparerTexte(a, b) == 0)
          << "'" << a << "' '" << b << "'";
  // Sixteen characters give 256 texts and 65536 pairs. Letters stand beside punctuation because a
  // locale comparison may weigh a hyphen or an apostrophe differently once other characters
  // surround it.
  const std::string alphabet = "aAzZ19 -'(:._,$#";
  std::vector<std::string> paires;
  for (char x : alphabet)
    for (char y : alphabet) paires.push_back(std::string{x, y});
  for (const std::string& a : paires)
    for (const std::string& b : paires)
      ASSERT_EQ(TexteEgalLitteralXQuery(platform::Utf8VersUtf16(a), b), platform::ComparerTexte(a, b) == 0)
          << "'" << a << "' '" << b << "'";
}

TEST(ParserXQueryLecture, WordsSplitAtSpacesAndLineBreaksNotAtTabs) {
  TParserEssai p;
  p.Charger("for\t$x in  (1,2)\r\n  return $x\n\n   \nfin");
  struct Mot {
    const char* texte;
    int32_t ligne, colonne;
    bool fin;
  };
  const Mot attendus[] = {
      {"for\t$x", 0, 7, false}, {"in", 0, 10, false}, {"(1,2)", 0, 17, false}, {"return", 1, 9, false},
      {"$x", 1, 12, false},     {"", 2, 1, false},    {"", 3, 4, false},       {"fin", 4, 4, false},
      {"", 5, 1, true},
  };
  for (size_t i = 0; i < std::size(attendus); ++i) {
    // Charger has already read the first word, so the first entry is checked before any move.
    if (i) p.LireMotSuivant();
    EXPECT_EQ(p.MotCourant(), attendus[i].texte) << i;
    EXPECT_EQ(p.Ligne(), attendus[i].ligne) << i;
    EXPECT_EQ(p.GetColonneCourante(), attendus[i].colonne) << i;
    EXPECT_EQ(p.FFinFichier, attendus[i].fin) << i;
  }
}

// ContinuerMot joins two readings: a position within the word comes back unchanged, and one past
// its last letter moves to the next word that is not empty and becomes 1.
TEST(ParserXQueryLecture, ContinuerMotPassesEmptyWordsAndStopsAtTheEnd) {
  TParserEssai p;
  p.Charger("un\n\n   \ndeux");
  EXPECT_EQ(p.ContinuerMot(2), 2);  // still inside the word
  // 0 passes through without reading a word, so a failed reading is not turned into a success.
  EXPECT_EQ(p.ContinuerMot(0), 0);
  EXPECT_EQ(p.ContinuerMot(3), 1);
  EXPECT_EQ(p.MotCourant(), "deux");
  EXPECT_EQ(p.Ligne(), 3);
  EXPECT_EQ(p.ContinuerMot(5), 1);
  EXPECT_TRUE(p.FFinFichier);
  EXPECT_EQ(p.MotCourant(), "");
  EXPECT_EQ(p.ContinuerMot(7), 7);  // nothing left: the position stays
  // The empty literal, accepted inside a word, is refused at the end of the text.
  EXPECT_EQ(p.Lire("", 1), 0);
}

TEST(ParserXQueryLecture, FirstTokenEndingPastTheLastLineIsTheEnd) {
  TParserEssai p;
  p.ChargerCommeAnalyse("(* jamais\nfermé");
  EXPECT_EQ(p.GetGenreToken(), TypeGenreToken::FIN);
  EXPECT_EQ(p.Ligne(), 2);
  p.LireMotSuivant();
  EXPECT_TRUE(p.FFinFichier);
  EXPECT_EQ(p.MotCourant(), "");
  EXPECT_EQ(p.ParcourirCommentaire(1), 0);
  EXPECT_EQ(p.Sauter(1), 1);
}

TEST(ParserXQueryLecture, CharacterTestsOfNamesDigitsAndLocalFunctions) {
  TParserEssai p;
  p.Charger("local:f1é$=.!-AFa");
  struct Cas {
    int32_t position, caractereNom;
    bool lettre, chiffre;
    int32_t hexa;
  };
  // The word has 17 characters; 0 and 18 test both outsides. Names take "é", "$", "=", "." and
  // "!", but stop at ":" (6) and "-" (14). EstLettre refuses "é", so it is narrower than the name
  // test. Only capitals count as hexadecimal letters: "A" at 15 gives 16, while "f" at 7 and "a"
  // at 17 give 0.
  const Cas cas[] = {
      {0, 0, false, false, 0},  {1, 2, true, false, 0},    {6, 0, false, false, 0},
      {7, 8, true, false, 0},   {8, 9, false, true, 9},    {9, 10, false, false, 0},
      {10, 11, false, false, 0}, {11, 12, false, false, 0}, {12, 13, false, false, 0},
      {13, 14, false, false, 0}, {14, 0, false, false, 0},  {15, 16, true, false, 16},
      {16, 17, true, false, 17}, {17, 18, true, false, 0},  {18, 0, false, false, 0},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(p.LireCaractereNom(c.position), c.caractereNom) << c.position;
    EXPECT_EQ(p.EstLettre(c.position), c.lettre) << c.position;
    EXPECT_EQ(p.EstChiffre(c.position), c.chiffre) << c.position;
    EXPECT_EQ(p.LireChiffreHexa(c.position), c.hexa) << c.position;
  }
  // Every delimiter of names.
  for (const char* d : {"(", ")", "*", "+", ",", "-", "/", ":", ";", "<", ">", "?", "[", "]", "{", "}"}) {
    TParserEssai q;
    q.Charger(std::string("a") + d + "b");
    EXPECT_EQ(q.LireCaractereNom(2), 0) << d;
    EXPECT_EQ(q.LireCaractereNom(1), 2) << d;
  }
  // The second argument bounds the search for the colon: 6, where it stands, is enough, and 5
  // falls short of it.
  EXPECT_TRUE(p.EstFonctionLocale(1, 6));
  EXPECT_TRUE(p.EstFonctionLocale(1, 17));
  EXPECT_FALSE(p.EstFonctionLocale(1, 5));  // the ":" lies after a
  EXPECT_FALSE(p.EstFonctionLocale(2, 6));  // "ocal"
  struct Local {
    const char* mot;
    bool local;
  };
  // The prefix ignores case and must be all that precedes the colon: "locale" is refused though it
  // begins with "local", and "local" after a colon does not count.
  for (const Local& l : {Local{"LOCAL:f", true}, Local{"locale:f", false}, Local{"local", false},
                         Local{"xs:local", false}}) {
    TParserEssai q;
    q.Charger(l.mot);
    EXPECT_EQ(q.EstFonctionLocale(1, q.LongueurMot() + 1), l.local) << l.mot;
  }
}

// ---------------------------------------------------------------------------
// Comments

TEST(ParserXQueryCommentaires, NestedCommentIsOneAndOnlyOneIsSkipped) {
  struct Cas {
    const char* texte;
    int32_t apres;          // Sauter(1)
    const char* motApres;   // the word then
  };
  // A comment that ends inside a word leaves the position after it: "(:a:)" has five characters,
  // hence 6 in the same word. One that ends with its word moves to position 1 of the next, across
  // line breaks too. Only the ":)" that balances the first "(:" closes the comment.
  const Cas cas[] = {
      {"(: a (: b :) c :) x", 1, "x"},
      {"(:a:)x", 6, "(:a:)x"},
      {"(:(::):)y z", 9, "(:(::):)y"},
      {"(: a :) (: b :) x", 1, "(:"},  // two comments: the second stays
      {"(: a\n(: b\n:) :)\nfin", 1, "fin"},
      {"x", 1, "x"},
  };
  for (const Cas& c : cas) {
    TParserEssai p;
    p.Charger(c.texte);
    EXPECT_EQ(p.Sauter(1), c.apres) << c.texte;
    EXPECT_EQ(p.MotCourant(), c.motApres) << c.texte;
    EXPECT_FALSE(p.FErreur) << c.texte << p.FMessageErreur;
  }
}

TEST(ParserXQueryCommentaires, DeepNestingReads) {
  TParserEssai p;
  std::string texte;
  // All the openings and closings form one word of 40000 characters. If each level cost a stack
  // frame, this depth could exhaust the stack.
  for (int i = 0; i < 10000; ++i) texte += "(:";
  for (int i = 0; i < 10000; ++i) texte += ":)";
  p.Charger(texte + " x");
  EXPECT_EQ(p.Sauter(1), 1);
  EXPECT_EQ(p.MotCourant(), "x");
  EXPECT_FALSE(p.FErreur);
}

TEST(ParserXQueryCommentaires, UnclosedCommentIsReportedAtTheEnd) {
  struct Cas {
    const char* texte;
    const char* message;
  };
  const Cas cas[] = {
      {"(: a", "Erreur ligne 2 colonne 1 : \":)\" attendu !\r\n"},
      {"(: a (: b :)\nc", "Erreur ligne 3 colonne 1 : \":)\" attendu !\r\n"},
  };
  for (const Cas& c : cas) {
    TParserEssai p;
    p.Charger(c.texte);
    EXPECT_EQ(p.SauterCommentaire(1), 0) << c.texte;
    EXPECT_TRUE(p.FErreur);
    EXPECT_TRUE(p.FFinFichier);
    EXPECT_EQ(p.FMessageErreur, c.message);
  }
}

// ---------------------------------------------------------------------------
// Errors

TEST(ParserXQueryErreurs, EachFormCarriesItsLineAndColumn) {
  TParserEssai p;
  p.Charger("a\n  xs:integer foo");
  ASSERT_EQ(p.ContinuerMot(2), 1);
  ASSERT_EQ(p.MotCourant(), "xs:integer");
  // Two blanks precede the word, so a column is the position plus 2, even for 11, just past its
  // ten characters.
  EXPECT_EQ(p.Colonne(1), 3);
  EXPECT_EQ(p.Colonne(4), 6);
  EXPECT_EQ(p.Colonne(11), 13);
  // Errors pile up in the order of the calls. Erreur turns a position in the word into a column, 4
  // giving 6; ErreurTexte also quotes the text from 1 up to 3, the second bound left out, hence
  // "xs".
  p.Erreur("\";\" attendu", 4);
  p.ErreurTexte("déjà déclaré", 1, 3);
  p.ErreurNoeud("requête attendue", NouvelElementParserXQuery("QueryBody", 7, 4));
  p.ErreurLigneColonne("50 % faux", 9, 0);
  EXPECT_TRUE(p.FErreur);
  EXPECT_EQ(p.FMessageErreur,
            "Erreur ligne 2 colonne 6 : \";\" attendu !\r\n"
            "Erreur ligne 2 colonne 3 : \"xs\" déjà déclaré !\r\n"
            "Erreur ligne 5 colonne 7 : requête attendue !\r\n"
            "Erreur ligne 1 colonne 9 : 50 % faux !\r\n");
  // Once an error is recorded, nothing is read any more.
  EXPECT_EQ(p.Lire("xs", 1), 0);
  EXPECT_EQ(p.NePasLire("xs", 1), 0);
  // 20 lies past the word and would otherwise move on to "foo" and answer 1; the unchanged
  // position shows that no word was read.
  EXPECT_EQ(p.ContinuerMot(20), 20);
}

// ---------------------------------------------------------------------------
// Report and analysis

namespace {

// Records the messages it is asked to show.
class TMessagesVus : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  int AfficherMessage(bool, const std::string& message, const std::string&, uint8_t genre, uint16_t boutons,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    Messages.push_back(message);
    Genres.push_back(genre);
    Boutons.push_back(boutons);
    return mrOk;
  }
  // Only the text is kept here, so Genres and Boutons would no longer line up with Messages if one
  // test used both forms.
  int AfficherMessageAvecDelai(const std::string& message, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    Messages.push_back(message);
    return mrOk;
  }
  bool MessageEnCours() override { return false; }

  std::vector<std::string> Messages;
  std::vector<int> Genres, Boutons;
};

class ParserXQueryRapport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bare pointer only gives access to the recorded lists. FGardeVus holds the object, so the
    // interface is taken at once, and FVus must not be used after it is released.
    FVus = Nouveau<TMessagesVus>();
    FGardeVus = Intf<IGestionMessageSimple>(FVus);
    auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(FGardeVus);
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  }
  // The dictionary is a singleton; without this, a later test would find the recorder of a
  // finished one.
  void TearDown() override { TSingletonDictionnaireExtensions::Finaliser(); }

  TMessagesVus* FVus = nullptr;
  Intf<IGestionMessageSimple> FGardeVus;
};

}  // namespace

TEST_F(ParserXQueryRapport, ErrorsAreFramedWithTheGrammarsAddress) {
  TParserEssai p;
  p.Charger("x y");
  p.Erreur("premier", 1);
  p.ErreurLigneColonne("second", 4, 2);
  // The frame goes once around all the lines, and FMessageErreur itself is rewritten with it, so
  // this call comes after the last error.
  p.AfficherResultat();
  const std::string trait(71, '-');
  const std::string attendu = trait + "\r\n\r\n" +
                              "Erreur ligne 1 colonne 1 : premier !\r\n"
                              "Erreur ligne 3 colonne 4 : second !\r\n" +
                              "\r\n" + trait + "\r\n\r\n" +
                              "Pour plus de précision, référez-vous à la grammaire du XQuery sur :\r\n\r\n"
                              "https://www.w3.org/TR/xquery/#nt-bnf\r\n";
  EXPECT_EQ(p.FMessageErreur, attendu);
  ASSERT_EQ(FVus->Messages.size(), 1u);
  EXPECT_EQ(FVus->Messages[0], attendu);
  EXPECT_EQ(FVus->Boutons[0], kbOk);
  EXPECT_EQ(FVus->Genres[0], kmFiche);  // the kind without an icon
}

TEST_F(ParserXQueryRapport, WithoutErrorTheFileIsNamed) {
  TParserEssai p;
  const std::string chemin = essai_xquery::FichierRequeteEssai("for $x in y return $x");
  p.SetNomFichier(chemin);
  p.AfficherResultat();
  ASSERT_EQ(FVus->Messages.size(), 1u);
  EXPECT_EQ(FVus->Messages[0], "Aucune Erreur trouvée pour : " + chemin);
  EXPECT_EQ(p.FMessageErreur, "");
}

TEST_F(ParserXQueryRapport, AnalyseShowsTheReportOnlyWhenAsked) {
  const std::string chemin = essai_xquery::FichierRequeteEssai("1 + 2");
  TParserEssai sans;
  sans.Analyse(chemin, false);
  EXPECT_TRUE(FVus->Messages.empty());
  // The tree is kept even though the query ends in an error, so a caller has to look at FErreur
  // and not at the tree alone.
  ASSERT_TRUE(sans.FArbreRequete);
  EXPECT_EQ(sans.FArbreRequete->GetNom(), "Module");
  ASSERT_TRUE(sans.FErreur);
  // The bare lines, without the frame.
  EXPECT_EQ(sans.FMessageErreur.rfind("Erreur ligne 1 colonne 1 : ", 0), 0u) << sans.FMessageErreur;

  TParserEssai avec;
  avec.Analyse(chemin, true);
  ASSERT_EQ(FVus->Messages.size(), 1u);
  EXPECT_EQ(FVus->Messages[0], avec.FMessageErreur);
  // With a start of 0, rfind can match only at the beginning, so 0 means that the text opens with
  // the 71 dashes of the frame.
  EXPECT_EQ(avec.FMessageErreur.rfind(std::string(71, '-'), 0), 0u);
}

TEST(ParserXQueryAnalyse, ReportWithNobodyToSeeItAnswersByItself) {
  // Leaves no message handler registered, so the test passes only if the report returns without
  // anyone to answer it.
  TSingletonDictionnaireExtensions::Finaliser();
  TParserEssai p;
  p.Analyse(essai_xquery::FichierRequeteEssai("x"), true);
  EXPECT_TRUE(p.FErreur);
}

TEST(ParserXQueryAnalyse, UnreadableOrTooLargeFileRaises) {
  TParserEssai p;
  EXPECT_THROW(p.Analyse(essai::DossierEssais() + "absent.xq", false), std::exception);
  EXPECT_FALSE(p.FArbreRequete);

  // A machine setting of 8 bytes: a 9-byte query is refused before it is read.
  essai::TGardeEnv machine("KC_REGLAGES_MACHINE", essai::DossierEssais() + "reglages-xquery");
  platform::TValeurReglage v;
  v.Genre = platform::TValeurReglage::TGenre::Entier;
  v.Entier = 8;
  ASSERT_EQ(platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Machine, "SOFTWARE\\Norvel\\ServiceWeb",
                                                     "TailleMaxFichierXQuery", v),
            platform::kReglageOk);
  TParserEssai q;
  // Caught by type rather than with EXPECT_THROW because the message is checked too; an exception
  // of another type escapes and fails the test.
  try {
    q.Analyse(essai_xquery::FichierRequeteEssai("123456789"), false);
    ADD_FAILURE() << "no exception";
  } catch (const EFichierXQueryTropGrand& e) {
    EXPECT_FALSE(e.Message().empty());
  }
  EXPECT_FALSE(q.FArbreRequete);
  // Exactly 8 bytes pass, so the limit itself is allowed.
  TParserEssai r;
  r.Analyse(essai_xquery::FichierRequeteEssai("12345678"), false);
  EXPECT_TRUE(r.FArbreRequete);
}

// ---------------------------------------------------------------------------
// Name lists and signatures

TEST(ParserXQueryNoms, DeclaredNamesAreNumberedAfterVide) {
  TParserEssai p;
  p.Charger("alpha ALPHA vide");
  std::vector<std::string> liste;
  // The result is the index in the list, and 0 means that the name is not there. That is why a
  // placeholder holds index 0 and the first name gets 1. The bounds are the first position and the
  // one after the last: 1 to 6 is "alpha".
  EXPECT_EQ(p.NumeroNom(1, 6, liste), 0);
  EXPECT_EQ(p.DeclarerNom(1, 6, liste), 1);
  EXPECT_EQ(liste, (std::vector<std::string>{"vide", "alpha"}));
  EXPECT_EQ(p.DeclarerNom(1, 6, liste), 0);  // once only
  EXPECT_EQ(p.NumeroNom(1, 6, liste), 1);
  EXPECT_EQ(p.DeclarerNom(1, 3, liste), 2);  // "al"
  EXPECT_EQ(p.NumeroNom(2, 4, liste), 0);    // "lp"
  // Names are told apart by case, as the language does.
  p.LireMotSuivant();
  EXPECT_EQ(p.NumeroNom(1, 6, liste), 0);
  EXPECT_EQ(p.DeclarerNom(1, 6, liste), 3);
  // A name spelt like the placeholder is a name like the others.
  p.LireMotSuivant();
  // The search must skip index 0, or DeclarerNom would take the placeholder for this name and
  // refuse it.
  EXPECT_EQ(p.NumeroNom(1, 5, liste), 0);
  EXPECT_EQ(p.DeclarerNom(1, 5, liste), 4);
  EXPECT_EQ(p.NumeroNom(1, 5, liste), 4);
  EXPECT_EQ(liste, (std::vector<std::string>{"vide", "alpha", "al", "ALPHA", "vide"}));
  // At the end of the text, no name is found.
  p.LireMotSuivant();
  ASSERT_TRUE(p.FFinFichier);
  EXPECT_EQ(p.NumeroNom(1, 1, liste), 0);
}

TEST(ParserXQueryNoms, AffecterNomSetsAnEntryOnce) {
  TParserEssai p;
  p.Charger("x");
  std::vector<std::string> types;
  EXPECT_EQ(p.AffecterNom(0, "xs:string", types), 0);
  EXPECT_TRUE(types.empty());
  // Setting entry 3 of an empty list first fills 0 to 2 with "vide". Those fillers count as free,
  // so entry 1 can be set further down, while entry 3, now taken, answers 0 and keeps its type.
  EXPECT_EQ(p.AffecterNom(3, "xs:integer", types), 3);
  EXPECT_EQ(types, (std::vector<std::string>{"vide", "vide", "vide", "xs:integer"}));
  EXPECT_EQ(p.AffecterNom(3, "xs:string", types), 0);
  EXPECT_EQ(types[3], "xs:integer");
  EXPECT_EQ(p.AffecterNom(1, "item()*", types), 1);
  EXPECT_EQ(types, (std::vector<std::string>{"vide", "item()*", "vide", "xs:integer"}));
  // The caller gives the name, yet the reading state matters: at the end of the text nothing is
  // set, even in entry 2, which is still free.
  p.LireMotSuivant();
  ASSERT_TRUE(p.FFinFichier);
  EXPECT_EQ(p.AffecterNom(2, "xs:string", types), 0);
  EXPECT_EQ(types[2], "vide");
}

TEST(ParserXQueryNoms, SignaturesAreRefusedWhenOneAlreadyAcceptsThem) {
  TParserEssai p;
  // A signature lists the parameter types and, last, the return type. The function's number is its
  // index, so adding to 2 creates the empty entries 0 and 1. A refusal answers 0.
  EXPECT_EQ(p.AjouterSignature(2, {"xs:decimal", "xs:string"}), 2);
  ASSERT_EQ(p.FListeSignatureFonction.size(), 3u);
  EXPECT_TRUE(p.FListeSignatureFonction[0].empty());
  EXPECT_TRUE(p.FListeSignatureFonction[1].empty());
  // The same parameter types, another return type: the same signature.
  EXPECT_EQ(p.AjouterSignature(2, {"xs:decimal", "xs:boolean"}), 0);
  // A parameter type under the recorded one: accepted by it, refused.
  EXPECT_EQ(p.AjouterSignature(2, {"xs:integer", "item()*"}), 0);
  EXPECT_EQ(p.AjouterSignature(2, {"xs:string", "xs:anyURI"}), 2);
  EXPECT_EQ(p.AjouterSignature(2, {"xs:decimal", "xs:decimal", "xs:string"}), 2);
  EXPECT_EQ(p.FListeSignatureFonction[2].size(), 3u);

  struct Cas {
    int32_t fonction;
    std::vector<std::string> arguments;
    const char* retour;  // null: none found
  };
  // xs:byte derives from xs:decimal by way of xs:integer, so the decimal signature accepts it.
  // Function 1 has an empty entry and 7 lies beyond the three entries; both give null.
  const Cas cas[] = {
      {2, {"xs:byte"}, "xs:string"},               // by supertype, the last that accepts
      {2, {"xs:string"}, "xs:anyURI"},
      {2, {"xs:boolean"}, nullptr},
      {2, {}, nullptr},
      {2, {"xs:integer", "xs:decimal"}, "xs:string"},
      {2, {"xs:decimal", "xs:string"}, "xs:string"},  // as many types: the last one is not compared
      {1, {"xs:string"}, nullptr},                  // no signature
      {7, {"xs:string"}, nullptr},
      {0, {}, nullptr},
  };
  for (const Cas& c : cas) {
    const TSignatureXQuery* s = p.ChercherSignature(c.fonction, c.arguments);
    if (!c.retour) {
      EXPECT_EQ(s, nullptr) << c.fonction << " " << c.arguments.size();
    } else {
      ASSERT_NE(s, nullptr) << c.fonction << " " << c.arguments.size();
      EXPECT_EQ(s->back(), c.retour) << c.fonction << " " << c.arguments.size();
    }
  }
  // The copy is kept: the caller's list may go.
  {
    TSignatureXQuery temporaire{"xs:boolean", "xs:boolean"};
    EXPECT_EQ(p.AjouterSignature(4, temporaire), 4);
  }
  EXPECT_EQ(p.FListeSignatureFonction[4][0], (TSignatureXQuery{"xs:boolean", "xs:boolean"}));
}

TEST(ParserXQueryNoms, QueryExpressionsAreFoundInASubtree) {
  TParserEssai p;
  auto corps = NouvelElementParserXQuery("QueryBody", 1, 0);
  EXPECT_FALSE(p.ContientExpressionRequete(corps));
  auto expr = NouvelElementParserXQuery("Expr", 1, 0);
  expr->AttacherA(corps);
  NouvelElementParserXQuery("AdditiveExpr", 1, 0)->AttacherA(expr);
  EXPECT_FALSE(p.ContientExpressionRequete(corps));
  // The node sought is two levels below the root, so looking at direct children is not enough.
  // Each name gets its own tree, so that one cannot hide the failure of another.
  for (const char* nom : {"FLWORExpr", "QuantifiedExpr", "TypeSwitchExpr"}) {
    auto racine = NouvelElementParserXQuery("QueryBody", 1, 0);
    auto e = NouvelElementParserXQuery("Expr", 1, 0);
    e->AttacherA(racine);
    NouvelElementParserXQuery(nom, 1, 0)->AttacherA(e);
    EXPECT_TRUE(p.ContientExpressionRequete(racine)) << nom;
  }
}

}  // namespace essai_webservice_xquery_parser_cadre
