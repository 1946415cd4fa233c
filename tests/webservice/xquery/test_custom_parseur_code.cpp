// The code scanner: its tokens, positions, saved contexts and the loading of
// query files (encodings, line breaks, the size limit).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/stream/Stream.h"
#include "core/text/Chaines.h"
#include "platform/MagasinReglages.h"
#include "platform/Utf16.h"
#include "tests/commun/Essais.h"
#include "webservice/xquery/CustomParseurCode.h"

namespace essai_xquery_custom_parseur_code {

using namespace kc;
using G = TypeGenreToken;
using TToken = std::pair<G, std::string>;

// A scanner over bytes given as the file's content.
class TScanner : public TCustomParseurCode {
 public:
  // Leaves the scanner with no buffer, a state that EmptyFileAndNoBuffer relies on; the other
  // tests that use it load a file or a stream afterwards.
  TScanner() : TCustomParseurCode(true) {}
  explicit TScanner(std::string_view octets) : TCustomParseurCode(true) { Charger(octets); }
  // The stream dies when this returns, so all later reading must come from the lines held in the
  // scanner's buffer. The content comes from the stream, not from a file called "essai.xq".
  void Charger(std::string_view octets) {
    TMemoryStream flux(octets);
    SetFichier("essai.xq", &flux);
  }
  // Index of the line the scanner keeps at hand, -1 once a change to the buffer has dropped it.
  int32_t LigneCache() const { return FLastLigne; }
  // The scanner's own copy of the line count, which has to follow the buffer's Count() through
  // loading, Ajouter and Clear.
  int32_t NombreLignesCache() const { return FBufferCount; }
};

// A UTF-8 text as a file with its byte-order mark (without one, the bytes
// would read as Windows-1252).
std::string Utf8(std::string_view texte) { return "\xEF\xBB\xBF" + std::string(texte); }

// Every token from the start, in order.
std::vector<TToken> Tokens(std::string_view octets) {
  TScanner s(octets);
  std::vector<TToken> r;
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be used
  // in a function that answers a vector.
  EXPECT_TRUE(s.AllerAuDebut());
  // The loop ends on the kind, not on Avancer's answer, so an empty text gives an empty list and a
  // token left unclosed at the end is not collected.
  while (s.GetGenreToken() != G::FIN) {
    r.emplace_back(s.GetGenreToken(), s.GetToken());
    // Stops at 101 tokens, so a scanner that no longer moves forward fails the comparison instead
    // of looping forever.
    if (r.size() > 100) break;
    s.Avancer();
  }
  return r;
}

// Lets two token lists be compared, and shown on failure, as text: "a" then ":=" gives "IDENT[a]
// SYMBOLE[:=] ". The trailing blank does no harm since both sides are built here.
std::string Decrire(const std::vector<TToken>& tokens) {
  // Indexed by the numeric value of the kind, so the names must stay in the order in which
  // TypeGenreToken declares its values.
  static const char* kNoms[] = {"FIN", "IDENT", "NOMBRE", "CHAINE", "DIRECTIVE", "COMMENTAIRE", "SYMBOLE"};
  std::string r;
  for (const auto& [g, t] : tokens) r += std::string(kNoms[static_cast<int>(g)]) + "[" + t + "] ";
  return r;
}

// Fixes where one token stops and the next begins. A dot continues a number, even after an
// exponent ("7e-2.5"), unless a second dot follows ("1..5"). "^M" is a character code only when no
// letter comes after it, and "é" counts as a letter there.
TEST(ScannerXQuery, TokensOfProgramText) {
  struct TCas {
    const char* texte;
    std::vector<TToken> attendus;
  };
  // Texts are written with "\n" but tokens that span lines come back with "\r\n", since lines are
  // stored without their break and rejoined. A "//" comment stops before the break.
  const TCas cas[] = {
      {"a:=b", {{G::IDENT, "a"}, {G::SYMBOLE, ":="}, {G::IDENT, "b"}}},
      {"x_1 _y2", {{G::IDENT, "x_1"}, {G::IDENT, "_y2"}}},
      {"été", {{G::IDENT, "été"}}},
      {"çaœ9 Émile", {{G::IDENT, "çaœ9"}, {G::SYMBOLE, "É"}, {G::IDENT, "mile"}}},  // capitals are not letters
      {"€", {{G::SYMBOLE, "€"}}},
      // Numbers.
      {"1..5", {{G::NOMBRE, "1"}, {G::SYMBOLE, ".."}, {G::NOMBRE, "5"}}},
      {"1.5E+3", {{G::NOMBRE, "1.5E+3"}}},
      {"2e10;", {{G::NOMBRE, "2e10"}, {G::SYMBOLE, ";"}}},
      {"7e-2.5x", {{G::NOMBRE, "7e-2.5"}, {G::IDENT, "x"}}},
      {"1Ex", {{G::NOMBRE, "1E"}, {G::IDENT, "x"}}},
      {"$FF", {{G::NOMBRE, "$FF"}}},
      {"$1aG+", {{G::NOMBRE, "$1aG"}, {G::SYMBOLE, "+"}}},
      {"12ab", {{G::NOMBRE, "12"}, {G::IDENT, "ab"}}},
      // Strings and character codes.
      {"'it''s'", {{G::CHAINE, "'it''s'"}}},
      {"'a'#13#10'b' c", {{G::CHAINE, "'a'#13#10'b'"}, {G::IDENT, "c"}}},
      {"'a'#9;", {{G::CHAINE, "'a'#9"}, {G::SYMBOLE, ";"}}},
      {"#65", {{G::CHAINE, "#65"}}},
      {"#$4A'x' y", {{G::CHAINE, "#$4A'x'"}, {G::IDENT, "y"}}},
      {"'' x", {{G::CHAINE, "''"}, {G::IDENT, "x"}}},
      {"^M;", {{G::CHAINE, "^M"}, {G::SYMBOLE, ";"}}},
      {"^M", {{G::CHAINE, "^M"}}},
      {"^Mx", {{G::SYMBOLE, "^"}, {G::IDENT, "Mx"}}},
      {"^m", {{G::SYMBOLE, "^"}, {G::IDENT, "m"}}},
      {"^Mé", {{G::SYMBOLE, "^"}, {G::IDENT, "Mé"}}},
      // Comments and directives.
      {"{$R+}", {{G::DIRECTIVE, "{$R+}"}}},
      {"{ x } y", {{G::COMMENTAIRE, "{ x }"}, {G::IDENT, "y"}}},
      {"(* x *)", {{G::COMMENTAIRE, "(* x *)"}}},
      {"(* a } b *)", {{G::COMMENTAIRE, "(* a } b *)"}}},
      {"{ a\nb } c", {{G::COMMENTAIRE, "{ a\r\nb }"}, {G::IDENT, "c"}}},
      {"// x y\nz", {{G::COMMENTAIRE, "// x y"}, {G::IDENT, "z"}}},
      {"a/b", {{G::IDENT, "a"}, {G::SYMBOLE, "/"}, {G::IDENT, "b"}}},
      // Symbols.
      {"<= >= <> < =",
       {{G::SYMBOLE, "<="}, {G::SYMBOLE, ">="}, {G::SYMBOLE, "<>"}, {G::SYMBOLE, "<"}, {G::SYMBOLE, "="}}},
      {"(a)", {{G::SYMBOLE, "("}, {G::IDENT, "a"}, {G::SYMBOLE, ")"}}},
      {"=>:", {{G::SYMBOLE, "="}, {G::SYMBOLE, ">"}, {G::SYMBOLE, ":"}}},
      // Tab is a blank for this lexer.
      {"a\tb", {{G::IDENT, "a"}, {G::IDENT, "b"}}},
  };
  // The mark is needed here: without it "é" and "€" would be read as several Windows-1252
  // characters and the accented cases would split differently.
  for (const TCas& c : cas) EXPECT_EQ(Decrire(Tokens(Utf8(c.texte))), Decrire(c.attendus)) << c.texte;
}

// A string or comment still open when the text ends is not delivered as a token: the kind becomes
// FIN, yet the characters gathered remain readable until the next Avancer.
TEST(ScannerXQuery, UnclosedStringOrCommentEndsWithoutToken) {
  struct TCas {
    const char* texte;
    const char* reste;  // what the token holds when the text ends
  };
  // An open token takes in a "\r\n" for each line it runs over, the last included, so "'abc" with
  // no break at all still holds "'abc\r\n".
  const TCas cas[] = {{"'abc", "'abc\r\n"}, {"{ a\nb", "{ a\r\nb\r\n"}, {"(* x", "(* x\r\n"}, {"x 'a\n", "'a\r\n"}};
  for (const TCas& c : cas) {
    TScanner s(c.texte);
    ASSERT_TRUE(s.AllerAuDebut());
    // In the first three cases AllerAuDebut has already met the end, though it answers true; only
    // "x 'a" has a complete token first and needs one more step.
    if (s.GetGenreToken() != G::FIN) EXPECT_FALSE(s.Avancer()) << c.texte;
    EXPECT_EQ(s.GetGenreToken(), G::FIN) << c.texte;
    EXPECT_EQ(s.GetToken(), c.reste) << c.texte;
    // Past the end: nothing more, and nothing moves.
    const int32_t ligne = s.GetLigneCourante();
    EXPECT_FALSE(s.Avancer());
    EXPECT_EQ(s.GetLigneCourante(), ligne);
    EXPECT_EQ(s.GetToken(), "");
  }
}

// Lines count from 0 and columns from 1. Pre-tokens and tokens put end to end give back the whole
// text, with each break written as "\r\n".
TEST(ScannerXQuery, PreTokenAndPositions) {
  TScanner s("  a\n\n b  c\n");
  ASSERT_TRUE(s.AllerAuDebut());
  EXPECT_EQ(s.GetToken(), "a");
  EXPECT_EQ(s.GetPreToken(), "  ");
  EXPECT_EQ(s.GetLigneCourante(), 0);
  EXPECT_EQ(s.GetColonneCourante(), 4);  // just after the token
  ASSERT_TRUE(s.Avancer());
  EXPECT_EQ(s.GetToken(), "b");
  EXPECT_EQ(s.GetPreToken(), "\r\n\r\n ");
  EXPECT_EQ(s.GetLigneCourante(), 2);
  EXPECT_EQ(s.GetColonneCourante(), 3);
  ASSERT_TRUE(s.Avancer());
  EXPECT_EQ(s.GetToken(), "c");
  EXPECT_EQ(s.GetPreToken(), "  ");
  EXPECT_FALSE(s.Avancer());
  EXPECT_EQ(s.GetGenreToken(), G::FIN);
  EXPECT_EQ(s.GetPreToken(), "\r\n");  // the last line's break
  EXPECT_EQ(s.GetLigneCourante(), 3);  // past the last line
}

TEST(ScannerXQuery, ColumnsCountUtf16Units) {
  // "€" is one UTF-16 unit, "𝄞" two: the identifier after them starts at 4 and 5.
  struct TCas {
    const char* texte;
    int32_t colonneApres;
  };
  // In "€ xy" the symbol takes column 1 and the blank column 2, so "xy" starts at 3 and the
  // position after it is 5. "𝄞" takes columns 1 and 2, which moves both by one, to 4 and 6.
  for (const TCas& c : {TCas{"€ xy", 5}, TCas{"é xy", 5}, TCas{"𝄞 xy", 6}}) {
    TScanner s(Utf8(c.texte));
    ASSERT_TRUE(s.AllerAuDebut());
    // Avancer in the condition does the moving, so the body is empty. The loop makes no assumption
    // on how many tokens come before "xy", and ends at the end of the text if it is not found.
    while (s.GetToken() != "xy" && s.Avancer()) {
    }
    EXPECT_EQ(s.GetToken(), "xy") << c.texte;
    EXPECT_EQ(s.GetColonneCourante(), c.colonneApres) << c.texte;
    // The start is the position after the token less the two units of "xy".
    EXPECT_EQ(s.ContexteDebutToken()->FColonne, c.colonneApres - 2) << c.texte;
  }
}

// Directives are skipped like comments, and everything passed over, blanks and breaks included, is
// kept in the pre-token. When nothing else remains the answer is false, the token is empty and the
// pre-token holds the rest of the text.
TEST(ScannerXQuery, AvancerHorsCommentGathersSkippedText) {
  struct TCas {
    const char* texte;
    const char* token;
    const char* pre;
    bool trouve;
  };
  const TCas cas[] = {
      {"{a} x", "x", "{a} ", true},
      {"(* c *) {$D} // z\n y", "y", "(* c *) {$D} // z\r\n ", true},
      {" x", "x", " ", true},
      {"{a} {b}", "", "{a} {b}\r\n", false},  // the last line's break too
  };
  for (const TCas& c : cas) {
    // Called straight after loading, with no AllerAuDebut: the first call must find the first
    // token by itself.
    TScanner s(c.texte);
    EXPECT_EQ(s.AvancerHorsComment(), c.trouve) << c.texte;
    EXPECT_EQ(s.GetToken(), c.token) << c.texte;
    EXPECT_EQ(s.GetPreToken(), c.pre) << c.texte;
  }
}

TEST(ScannerXQuery, ContexteDebutTokenWalksBackAcrossLines) {
  struct TCas {
    const char* texte;
    int avances;  // Avancer after AllerAuDebut
    const char* token;
    int32_t ligne, colonne;
  };
  const TCas cas[] = {
      {"  abc", 0, "abc", 0, 3},
      {"x { a\nb } y", 1, "{ a\r\nb }", 0, 3},
      {"x\n(* 1\n\n2 *)", 1, "(* 1\r\n\r\n2 *)", 1, 1},
      {"'a'#13#10'b'", 0, "'a'#13#10'b'", 0, 1},
  };
  for (const TCas& c : cas) {
    TScanner s(c.texte);
    ASSERT_TRUE(s.AllerAuDebut());
    for (int i = 0; i < c.avances; ++i) ASSERT_TRUE(s.Avancer());
    ASSERT_EQ(s.GetToken(), c.token);
    const int32_t ligne = s.GetLigneCourante(), colonne = s.GetColonneCourante();
    // A separate context owned by the caller; asking for it must not move the scanner, which the
    // last two checks verify.
    std::unique_ptr<TContexteCustomParseur> debut = s.ContexteDebutToken();
    EXPECT_EQ(debut->FLigne, c.ligne) << c.texte;
    EXPECT_EQ(debut->FColonne, c.colonne) << c.texte;
    EXPECT_EQ(platform::Utf16VersUtf8(debut->FToken), c.token);
    // The scanner's own position is untouched.
    EXPECT_EQ(s.GetLigneCourante(), ligne);
    EXPECT_EQ(s.GetColonneCourante(), colonne);
  }
}

// Covers both ways to keep a position: SauverContexte fills a context the caller supplies,
// ContexteCourant answers a new one. Both must be copies, not views of the scanner's state.
TEST(ScannerXQuery, SavedContextsComeBack) {
  TScanner s("a b\nc d");
  ASSERT_TRUE(s.AllerAuDebut());
  TContexteCustomParseur sauve;
  s.SauverContexte(sauve);
  std::unique_ptr<TContexteCustomParseur> courant = s.ContexteCourant();
  ASSERT_TRUE(s.Avancer());
  ASSERT_TRUE(s.Avancer());
  ASSERT_TRUE(s.Avancer());
  EXPECT_EQ(s.GetToken(), "d");
  // The copies did not follow the scanner.
  EXPECT_EQ(platform::Utf16VersUtf8(courant->FToken), "a");
  EXPECT_EQ(courant->FLigne, 0);
  s.RestaurerContexte(sauve);
  EXPECT_EQ(s.GetToken(), "a");
  EXPECT_EQ(s.GetGenreToken(), G::IDENT);
  EXPECT_EQ(s.GetLigneCourante(), 0);
  EXPECT_EQ(s.GetColonneCourante(), 2);
  // The next read starts from the restored position, the cached line reloaded.
  ASSERT_TRUE(s.Avancer());
  EXPECT_EQ(s.GetToken(), "b");
  ASSERT_TRUE(s.Avancer());
  EXPECT_EQ(s.GetToken(), "c");
  // Copier copies all six fields.
  TContexteCustomParseur a, b;
  // Every field gets a value that differs from the others of its type, so a field missed or
  // exchanged by Copier shows up.
  a.FNomFichier = "f";
  a.FToken = u"t";
  a.FChaineCherchee = "c";
  a.FGenreToken = G::NOMBRE;
  a.FLigne = 3;
  a.FColonne = 7;
  a.Copier(b);
  EXPECT_EQ(b.FNomFichier, "f");
  EXPECT_EQ(b.FToken, u"t");
  EXPECT_EQ(b.FChaineCherchee, "c");
  EXPECT_EQ(b.FGenreToken, G::NOMBRE);
  EXPECT_EQ(b.FLigne, 3);
  EXPECT_EQ(b.FColonne, 7);
}

TEST(ScannerXQuery, RestoringAContextOfAnotherFileLoadsIt) {
  const std::string dossier = essai::DossierEssais() + "scanner-fichiers/";
  std::filesystem::create_directories(dossier);
  const std::string un = dossier + "un.xq", deux = dossier + "deux.xq";
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // scanner opens it.
  std::ofstream(un) << "x1 y1";
  std::ofstream(deux) << "x2 y2";
  TScanner s;
  s.SetNomFichier(un);
  EXPECT_EQ(s.GetNomFichier(), un);
  ASSERT_TRUE(s.AllerAuDebut());
  TContexteCustomParseur sauve;
  s.SauverContexte(sauve);
  s.SetNomFichier(deux);
  ASSERT_TRUE(s.AllerAuDebut());
  EXPECT_EQ(s.GetToken(), "x2");
  s.RestaurerContexte(sauve);
  EXPECT_EQ(s.GetNomFichier(), un);
  // Both files have the same layout, so the saved column fits either one: "y1" shows that the
  // first file was really loaded again, where "y2" would mean that only the name and position had
  // changed.
  ASSERT_TRUE(s.Avancer());
  EXPECT_EQ(s.GetToken(), "y1");
  // A file that cannot be opened raises.
  EXPECT_THROW(s.SetNomFichier(dossier + "absent.xq"), Exception);
}

// Separates two states: an empty file is loaded and has a buffer of zero lines, so AllerAuDebut
// answers true with FIN; a scanner given no file has a null buffer and answers false.
TEST(ScannerXQuery, EmptyFileAndNoBuffer) {
  TScanner vide("");
  EXPECT_TRUE(vide.AllerAuDebut());
  EXPECT_EQ(vide.GetGenreToken(), G::FIN);
  EXPECT_FALSE(vide.Avancer());
  EXPECT_EQ(vide.GetBuffer()->Count(), 0);

  TScanner sans;
  EXPECT_EQ(sans.GetBuffer(), nullptr);
  EXPECT_FALSE(sans.AllerAuDebut());
  EXPECT_FALSE(sans.Avancer());
  EXPECT_FALSE(sans.AvancerHorsComment());
  EXPECT_EQ(sans.GetLigneCourante(), 0);
  EXPECT_EQ(sans.GetColonneCourante(), 0);
}

TEST(ScannerXQuery, EncodingsAndLineBreaks) {
  struct TCas {
    std::string octets;
    uint32_t page;
    std::vector<std::string> lignes;
  };
  // The UTF-16 texts pass their length because their zero bytes would otherwise end the string.
  // Literals are cut in pieces where a letter such as "a" would be taken as part of the
  // hexadecimal escape before it.
  const TCas cas[] = {
      {"\xEF\xBB\xBF\xC3\xA9t\xC3\xA9 x", 65001, {"été x"}},
      {std::string("\xFF\xFE\xE9\x00t\x00\xE9\x00\n\x00y\x00", 12), 1200, {"été", "y"}},
      {std::string("\xFE\xFF\x00\xE9\x00t\x00\xE9", 8), 1201, {"été"}},
      {"\xE9t\xE9", 1252, {"été"}},          // no mark: Windows-1252
      {"\x80 \x9C", 1252, {"€ œ"}},
      {"a\r\nb\rc\nd", 1252, {"a", "b", "c", "d"}},
      {"a\n\nb\n", 1252, {"a", "", "b"}},  // a final break adds no line
      {"\r\n", 1252, {""}},
      // Invalid bytes are replaced, never read past.
      {"\xEF\xBB\xBF" "a\xFF" "b", 65001, {"a\xEF\xBF\xBD" "b"}},
      {"\xEF\xBB\xBF" "a\xC3", 65001, {"a\xEF\xBF\xBD"}},
      {std::string("\xFF\xFE" "a\x00" "b", 5), 1200, {"a\xEF\xBF\xBD"}},
      {std::string("\xFF\xFE\x00\xD8" "a\x00", 6), 1200, {"\xEF\xBF\xBD" "a"}},
  };
  for (const TCas& c : cas) {
    TScanner s(c.octets);
    TSmartBuffer* b = s.GetBuffer();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->FEncodageOrigine, nullptr);
    EXPECT_EQ(b->FEncodageOrigine->PageDeCode(), c.page) << c.octets;
    // ASSERT, because the loop below indexes the expected lines by the buffer's count.
    ASSERT_EQ(b->Count(), static_cast<int32_t>(c.lignes.size())) << c.octets;
    for (int32_t i = 0; i < b->Count(); ++i) EXPECT_EQ(platform::Utf16VersUtf8(b->Ligne(i)), c.lignes[i]) << c.octets;
    // A buffer counts as modified as soon as it is loaded, with no edit made.
    EXPECT_TRUE(b->FModifie);
    EXPECT_EQ(s.NombreLignesCache(), b->Count());
  }
  // The byte E9 of an unmarked file read as "é", one identifier.
  EXPECT_EQ(Decrire(Tokens("\xE9t\xE9 x")), Decrire({{G::IDENT, "été"}, {G::IDENT, "x"}}));
  // The stream is read from its current position.
  TMemoryStream flux(std::string_view("xx\xEF\xBB\xBF" "ab"));
  // Skips "xx", so the mark is the first thing read. From position 0 it would not open the
  // content, and the page would not be 65001.
  flux.Seek(2, TSeekOrigin::soBeginning);
  TScanner s;
  s.SetFichier("f", &flux);
  EXPECT_EQ(s.GetBuffer()->FEncodageOrigine->PageDeCode(), 65001u);
  EXPECT_EQ(platform::Utf16VersUtf8(s.GetBuffer()->Ligne(0)), "ab");
  // The buffer holds one line, so index 1, equal to the count, is already out of range.
  EXPECT_THROW(s.GetBuffer()->Ligne(1), ERangeError);
}

// The buffer is changed directly, behind the scanner, whose cached line and count must follow;
// otherwise it would go on reading lines that are no longer there.
TEST(ScannerXQuery, ChangesDropTheLineCache) {
  TScanner s("a\nb");
  ASSERT_TRUE(s.AllerAuDebut());
  EXPECT_EQ(s.LigneCache(), 0);
  // Cleared first, since loading leaves it true: only then does the check after Ajouter prove
  // anything.
  s.GetBuffer()->FModifie = false;
  s.GetBuffer()->Ajouter("c");
  EXPECT_TRUE(s.GetBuffer()->FModifie);
  EXPECT_EQ(s.LigneCache(), -1);
  EXPECT_EQ(s.NombreLignesCache(), 3);
  s.GetBuffer()->Clear();
  EXPECT_EQ(s.NombreLignesCache(), 0);
  // The scanner had already read "a"; once the buffer is empty it finds nothing more, and the
  // buffer itself remains.
  EXPECT_FALSE(s.Avancer());
}

TEST(ScannerXQuery, FilesAboveTheSizeLimitAreRefused) {
  const std::string dossier = essai::DossierEssais() + "scanner-limite/";
  std::filesystem::create_directories(dossier + "reglages");
  // Kept for the whole test, so that the limits written below go to the test's own settings
  // folder.
  essai::TGardeEnv machine("KC_REGLAGES_MACHINE", dossier + "reglages");
  // Without the setting: 16 MB. A sparse file one byte above is refused
  // before anything is read.
  EXPECT_EQ(TailleMaxFichierXQuery(), int64_t{16} << 20);
  const std::string gros = dossier + "gros.xq";
  std::ofstream(gros) << "x";
  // Extends the one-byte file to 16777217 bytes without writing them, just enough to pass the
  // limit of 16777216.
  std::filesystem::resize_file(gros, (uintmax_t{16} << 20) + 1);
  TScanner s;
  // A try block rather than EXPECT_THROW, because the message is checked too: it must give both
  // the actual size and the limit, in bytes.
  try {
    s.SetNomFichier(gros);
    FAIL() << "a file above the limit was read";
  } catch (const EFichierXQueryTropGrand& e) {
    EXPECT_EQ(e.Message(),
              "Le fichier de requête est trop volumineux : 16777217 octets, pour une taille maximale de 16777216 "
              "octets.");
  }
  // The setting changes the limit: a file of exactly the limit is read.
  platform::TValeurReglage v;
  v.Genre = platform::TValeurReglage::TGenre::Entier;
  v.Entier = 10;
  ASSERT_EQ(platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Machine, "SOFTWARE\\Norvel\\ServiceWeb",
                                                     "TailleMaxFichierXQuery", v),
            platform::kReglageOk);
  // The new value counts from the next call on, with no restart. It also applies to content given
  // as a stream: ten characters pass, eleven raise.
  EXPECT_EQ(TailleMaxFichierXQuery(), 10);
  s.Charger("0123456789");
  EXPECT_EQ(platform::Utf16VersUtf8(s.GetBuffer()->Ligne(0)), "0123456789");
  EXPECT_THROW(s.Charger("0123456789A"), EFichierXQueryTropGrand);
  // A limit that is not positive falls back to the default.
  v.Entier = 0;
  ASSERT_EQ(platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Machine, "SOFTWARE\\Norvel\\ServiceWeb",
                                                     "TailleMaxFichierXQuery", v),
            platform::kReglageOk);
  EXPECT_EQ(TailleMaxFichierXQuery(), int64_t{16} << 20);
}

TEST(ScannerXQuery, CharacterClassesAndDoubleSymbols) {
  struct TCas {
    char16_t c;
    int classe;
  };
  // Class 1 is letters and the underscore, 2 digits, 3 blanks, 4 the characters "*" and "}", 5 the
  // quote, 0 the rest. Only the lower-case accented letters tested are in class 1, which is why
  // "Émile" splits after "É".
  const TCas cas[] = {{u'A', 1}, {u'z', 1}, {u'_', 1}, {u'à', 1}, {u'œ', 1}, {u'ü', 1}, {u'É', 0}, {u'ñ', 0},
                      {u'0', 2}, {u'9', 2}, {u'\t', 3}, {u'\n', 3}, {u'\r', 3}, {u' ', 3}, {u'*', 4}, {u'}', 4},
                      {u'\'', 5}, {u'$', 0}, {u'#', 0}, {u'{', 0}};
  // The cast prints the character's code on failure, as a char16_t is not written to the stream as
  // a character.
  for (const TCas& c : cas) EXPECT_EQ(TCustomParseurCode::ClasseCaractere(c.c), c.classe) << static_cast<int>(c.c);
  for (const char* d : {"..", "<=", ">=", ":=", "<>"})
    EXPECT_TRUE(TCustomParseurCode::EstSymboleDouble(d[0], d[1])) << d;
  // The order of the two characters matters: "<=" is one symbol, "=<" is two.
  for (const char* d : {"=<", "=>", "::", "><", "**", ".:"})
    EXPECT_FALSE(TCustomParseurCode::EstSymboleDouble(d[0], d[1])) << d;
}

}  // namespace essai_xquery_custom_parseur_code
