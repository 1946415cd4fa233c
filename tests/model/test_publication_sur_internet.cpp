/*
 * Checks the text forms of published variables, then the tree of nodes that stores them. The first
 * half sends numbers, colours, week sets and integer sets through THttpChaine, including malformed
 * and oversized text. The second half gives each test a new TXiPublicationSurInternet table, fills
 * it through the fixture's Noeud helper and reads it back by parent, name, index and type. A child
 * names its parent by Ident, not by the record number that Creer returns, so the tests convert one
 * into the other before adding children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/PublicationSurInternet.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_publication_sur_internet {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using H = THttpChaine;
using TV = TypeHttpVariable;

VN Nombres(const TypeEnsembleCardinal& e) { return e.Items(); }

// Scans all 88 positions and not just the 80 a parse may fill, so a stray bit above 80 shows up in
// the comparison. The result is in ascending order, as the expected lists must be.
VN Membres(const TypeEnsembleOctets88& e) {
  VN v;
  for (int i = 0; i <= 87; ++i)
    if (e.Contient(static_cast<uint8_t>(i))) v.push_back(static_cast<uint32_t>(i));
  return v;
}

TEST(HttpChaine, Booleans) {
  EXPECT_EQ(H::BooleanToString(true), "true");
  EXPECT_EQ(H::BooleanToString(false), "false");
}

// The width is a minimum: 7 with width 3 is padded to "007", while 12345 keeps all its digits. A
// zero or negative width pads nothing.
TEST(HttpChaine, CardinalToString) {
  struct Cas {
    uint32_t valeur;
    int32_t largeur;
    const char* attendu;
  } cas[] = {
      {7, 3, "007"}, {12345, 3, "12345"}, {4294967295u, 0, "4294967295"}, {0, 0, "0"}, {0, 4, "0000"}, {5, -2, "5"},
  };
  for (const Cas& c : cas) EXPECT_EQ(H::CardinalToString(c.valeur, c.largeur), c.attendu) << c.valeur;
}

// Unreadable or negative text gives 0, so a caller cannot tell it from a real "0". Beyond 32 bits
// the low 32 are kept: 4294967298 is 2^32 + 2 and gives 2. The twenty-digit number does not fit in
// 64 bits either and gives 0.
TEST(HttpChaine, StringToCardinal) {
  struct Cas {
    const char* texte;
    uint32_t attendu;
  } cas[] = {
      {"abc", 0},  {"-5", 0},          {"", 0},          {"42", 42},          {" 42 ", 42},      {"+8", 8},
      {"$FF", 255}, {"0x10", 16},      {"4294967295", 4294967295u},          {"4294967296", 0}, {"4294967298", 2},
      {"12a", 0},  {"99999999999999999999", 0},          {"-0", 0},
  };
  for (const Cas& c : cas) EXPECT_EQ(H::StringToCardinal(c.texte), c.attendu) << c.texte;
}

// The lowest byte is written first: 0x00123456 gives 56, 34, 12. Values with the top byte set,
// such as -1, have no red, green and blue of their own here and all give the same grey.
TEST(HttpChaine, Colours) {
  struct Cas {
    TColor couleur;
    const char* attendu;
  } cas[] = {
      {0x000000FF, "#FF0000"},  // pure red: the low byte comes first
      {0x0000FF00, "#00FF00"},
      {0x00FF0000, "#0000FF"},
      {0x00123456, "#563412"},
      {0, "#000000"},
      {static_cast<TColor>(0xFF00000F), "#F0F0F0"},  // a system colour
      {-1, "#F0F0F0"},
  };
  for (const Cas& c : cas) EXPECT_EQ(H::TColorToString(c.couleur), c.attendu) << c.couleur;
}

TEST(HttpChaine, WeekSets) {
  TypeDomaine tout;
  tout.AjouterIntervalle(1, 52);
  EXPECT_EQ(H::TypeDomaineToString(tout), std::string(52, '1'));
  TypeDomaine d;
  d.AjouterSemaine(0);
  d.AjouterSemaine(53);
  EXPECT_EQ(H::TypeDomaineToString(d), std::string(52, '0'));  // weeks 0 and 53 are not written
  // Character i stands for week i + 1, so weeks 1 and 3 make the text start with "1010" and week
  // 52 is its last character. Weeks 0 and 53 are still in the set and must not shift the others.
  d.AjouterSemaine(1);
  d.AjouterSemaine(3);
  d.AjouterSemaine(52);
  const std::string s = H::TypeDomaineToString(d);
  // Stops the test on a wrong length, because back() on an empty string is undefined.
  ASSERT_EQ(s.size(), 52u);
  EXPECT_EQ(s.substr(0, 4), "1010");
  EXPECT_EQ(s.back(), '1');
}

// Two or more consecutive numbers become a range, so {4, 5} gives "[4..5]", while {1, 3, 5} stays
// a plain list. The last row ends at the largest 32-bit number, where adding one to look for a
// neighbour would wrap to 0.
TEST(HttpChaine, ListForm) {
  struct Cas {
    VN nombres;
    const char* attendu;
  } cas[] = {
      {{}, "[]"},           {{1, 2, 3, 5}, "[1..3,5]"}, {{4, 5}, "[4..5]"},   {{7}, "[7]"},
      {{1, 3, 5}, "[1,3,5]"}, {{0, 1, 2, 3, 7}, "[0..3,7]"}, {{4294967294u, 4294967295u}, "[4294967294..4294967295]"},
  };
  for (const Cas& c : cas) {
    TypeEnsembleCardinal e;
    e.Assign(c.nombres);
    EXPECT_EQ(H::EnsembleCardinalToString(e), c.attendu);
  }
}

// Text is read as a list only when it starts with "[" and ends with "]"; otherwise each "1" adds
// its position. In "1x1" the "x" adds nothing but still takes a position, hence {0, 2}. A list
// fails as a whole: "[1,,2]" does not even keep the 1.
TEST(HttpChaine, StringToEnsembleCardinal) {
  struct Cas {
    const char* texte;
    bool ok;
    VN attendu;
  } cas[] = {
      {"[]", true, {}},
      {"[,]", false, {}},           // an empty item
      {"[1,,2]", false, {}},
      {"[3..1]", true, {}},         // a reversed range adds nothing
      {"[1,]", true, {1}},          // nothing is read after the last ","
      {"0110", true, {1, 2}},       // "0"/"1" positions count from 0
      {"", true, {}},
      {"[", true, {}},              // too short for a list: "0"/"1" form
      {"1x1", true, {0, 2}},        // other characters are skipped
      {"[1..3,7]", true, {1, 2, 3, 7}},
      {"[5,5,2]", true, {2, 5}},    // sorted, duplicates dropped
      {"[-1]", false, {}},
      {"[1, 2]", true, {1, 2}},     // a leading blank is read with the number
      {"[1..2..3]", false, {}},     // the first ".." splits
      {"[a]", false, {}},
      {"[..3]", false, {}},
      {"[$10]", true, {16}},
      {"[4294967296]", true, {0}},  // low 32 bits
      {"[1]x", true, {1}},          // not ending with "]": "0"/"1" form
      {"[é,1]", false, {}},
  };
  for (const Cas& c : cas) {
    TypeEnsembleCardinal e;
    // A number no row expects: it must be gone afterwards, which shows that the set is replaced
    // even when the parse fails.
    e.Add(99u);
    EXPECT_EQ(H::StringToEnsembleCardinal(c.texte, e), c.ok) << c.texte;
    EXPECT_EQ(Nombres(e), c.attendu) << c.texte;
  }
}

TEST(HttpChaine, BinaryFormCountsUtf16Positions) {
  TypeEnsembleCardinal e;
  // "é" is one character: the "1" after it stands at position 1.
  EXPECT_TRUE(H::StringToEnsembleCardinal("é1", e));
  EXPECT_EQ(Nombres(e), (VN{1}));
  TypeEnsembleOctets88 s;
  H::StringToTypeEnsemble("[x,é1]", s);  // fails as a list: "0"/"1" from 1
  // "[", "x", "," and "é" take positions 1 to 4, so the "1" is at 5. Counting UTF-8 bytes, where
  // "é" takes two, would give 6.
  EXPECT_EQ(Membres(s), (VN{5}));
}

TEST(HttpChaine, ListTooLongFailsBeforeAnythingIsAdded) {
  // The 7 must disappear although the parse fails. The range below would need about 32 GB as
  // 64-bit numbers, so its length has to be checked before the vector is filled.
  std::vector<int64_t> liste{7};
  EXPECT_FALSE(H::ChaineEnListeNombres("[0..4000000000]", liste));
  EXPECT_TRUE(liste.empty());
  // The limit counts the whole list.
  EXPECT_FALSE(H::ChaineEnListeNombres("[5,0..1048575]", liste));
  EXPECT_TRUE(liste.empty());
  // 0 to 1048575 is exactly the permitted count; the extra 5 in the list before made it one too
  // many.
  ASSERT_TRUE(H::ChaineEnListeNombres("[0..1048575]", liste));
  EXPECT_EQ(liste.size(), H::kMaxNombresListe);
  // The count of this range is 2^63, one more than a signed 64-bit number can hold, so the limit
  // check must not overflow on it.
  EXPECT_FALSE(H::ChaineEnListeNombres("[0..9223372036854775807]", liste));
  TypeEnsembleCardinal e;
  EXPECT_FALSE(H::StringToEnsembleCardinal("[1,0..4000000000]", e));
  EXPECT_EQ(e.Count(), 0);
}

// The text is first tried as StringToEnsembleCardinal reads it. If that fails, it is read again as
// "0"/"1" text with positions from 1: in "[1,x]" the "1" is the second character, hence {2}. The
// caller gets no sign of which reading was used.
TEST(HttpChaine, StringToTypeEnsemble) {
  struct Cas {
    const char* texte;
    VN attendu;
  } cas[] = {
      {"[10,90]", {10}},              // stops at the first number above 80
      {"[1,x]", {2}},                 // not a valid list: "0"/"1" counted from 1
      {"[80,81,3]", {3, 80}},         // sorted first, 81 never included
      {"0110", {1, 2}},               // a valid "0"/"1" text counts from 0
      {"", {}},
      {"[0..2]", {0, 1, 2}},
      {"[0..4000000000]", {}},        // too long: then read as "0"/"1", no "1"
  };
  for (const Cas& c : cas) {
    TypeEnsembleOctets88 e;
    e.Inclure(50);
    H::StringToTypeEnsemble(c.texte, e);
    EXPECT_EQ(Membres(e), c.attendu) << c.texte;
  }
  // Only the first 80 characters of an invalid list are read.
  std::string t = "[x" + std::string(100, '1') + "]";
  // The text has 103 characters: "[" and "x" at positions 1 and 2, then ones from 3 to 102.
  // Reading ends at 80, which leaves 3 to 80.
  TypeEnsembleOctets88 e;
  H::StringToTypeEnsemble(t, e);
  VN attendu;
  for (uint32_t i = 3; i <= 80; ++i) attendu.push_back(i);
  EXPECT_EQ(Membres(e), attendu);
  // 11 bytes are the 88 positions that Membres scans, so a change of size stops the build here.
  static_assert(TypeEnsembleOctets88::Taille == 11);
}

// Compares sets and not texts, since the text may change on the way: "0110" comes back as "[1..2]"
// and "[3..1]" as "[]".
TEST(HttpChaine, EveryParseWrittenBackParsesToTheSameSet) {
  const char* textes[] = {"[]", "[3..1]", "[1,]", "0110", "[1..3,7]", "[5,5,2]", "[1, 2]", "[4294967295,0]",
                          "[0..100,200..202]", "111", "[$FFFFFFFF]", "[10,90]"};
  for (const char* t : textes) {
    TypeEnsembleCardinal e;
    ASSERT_TRUE(H::StringToEnsembleCardinal(t, e)) << t;
    TypeEnsembleCardinal f;
    ASSERT_TRUE(H::StringToEnsembleCardinal(H::EnsembleCardinalToString(e), f)) << t;
    EXPECT_EQ(Nombres(f), Nombres(e)) << t;
    TypeEnsembleOctets88 s;
    H::StringToTypeEnsemble(t, s);
    TypeEnsembleCardinal m;
    m.Assign(Membres(s));
    TypeEnsembleOctets88 s2;
    H::StringToTypeEnsemble(H::EnsembleCardinalToString(m), s2);
    EXPECT_EQ(s2, s) << t;
  }
}

TEST(HttpChaine, Labels) {
  EXPECT_EQ(TypeHttpVariableEnTexte(TV::TypeHttpCategorie), "TypeHttpCategorie");
  EXPECT_EQ(TypeHttpVariableEnTexte(TV::TypeHttpColor), "TypeHttpColor");
  EXPECT_EQ(TypeHttpVariableEnTexte(TV::TypeHttpAlignment_Inutilise), "");
  EXPECT_EQ(TypeHttpVariableEnTexte(TV::TypeHttpFontStyles_Inutilise), "");
  EXPECT_EQ(TypeHttpVariableEnTexte(TV::TypeHttpDateTime), "TypeHttpDateTime");
  // The label differs from the enumerator's name here, so labels cannot be derived from the names.
  // Types without a label give an empty text.
  EXPECT_EQ(TypeHttpVariableEnTexte(TV::TypeHttpEnsembleCardinal), "TypeHttpChampsDeBits");
  EXPECT_EQ(TypeHttpVariableEnTexte(TV::TypeHttpEnsemble), "TypeHttpEnsemble");
  EXPECT_EQ(TypeHttpVariableEnTexte(TV::TypeHttpIP), "");
  EXPECT_EQ(TypeHttpVariableEnTexte(TV::TypeHttpHtml), "TypeHttpHtml");
  EXPECT_EQ(TypeHttpVariableEnTexte(TV::TypeHttpEnsembleNombre), "");
  using CC = TypeHttpContenuCours;
  EXPECT_EQ(OngletDeContenuCours(CC::HttpContenuCours_Enseignant), 3);
  EXPECT_EQ(OngletDeContenuCours(CC::HttpContenuCours_Public), 4);
  EXPECT_EQ(OngletDeContenuCours(CC::HttpContenuCours_Salle), 5);
  EXPECT_EQ(OngletDeContenuCours(CC::HttpContenuCours_Typologie), 21);
  // Two contents share tab 2, so a tab number does not lead back to a single content.
  EXPECT_EQ(OngletDeContenuCours(CC::HttpContenuCours_Matiere), 2);
  EXPECT_EQ(OngletDeContenuCours(CC::HttpContenuCours_PeriodeNotation), 2);
}

// --- the variable tree

struct Publication : ::testing::Test {
  TPossede<TXiPublicationSurInternet> table{Nouveau<TXiPublicationSurInternet>()};
  Publication() { table->DeclarerReferencements(); }

  // Adds a node under the parent with this Ident, 0 being the root, and returns its record number.
  // Creer throws if the parent does not exist or if the parent, name and index are already taken
  // together.
  uint32_t Noeud(uint32_t identPere, const std::string& nom, TV type, uint32_t indice = 0, const std::string& valeur = {}) {
    TypePublicationSurInternet p;
    p.IdentPere = identPere;
    p.Nom = nom;
    p.TypeVariable = type;
    p.Indice = indice;
    p.Valeur = valeur;
    return table->Creer(p);
  }
  uint32_t Ident(uint32_t numero) { return table->IdentDeNumero(numero); }
};

TEST_F(Publication, FindsByParentNameAndIndexOrByIdent) {
  const uint32_t espace0 = Noeud(0, "Espace", TV::TypeHttpCategorie, 0);
  const uint32_t espace1 = Noeud(0, "Espace", TV::TypeHttpCategorie, 1);
  const uint32_t onglet = Noeud(Ident(espace1), "Onglet", TV::TypeHttpCardinal, 2, "5");
  EXPECT_EQ(table->ChercherVariable(0, "Espace", 0), espace0);
  EXPECT_EQ(table->ChercherVariable(0, "Espace", 1), espace1);
  EXPECT_EQ(table->ChercherVariable(0, "espace", 1), espace1);  // names compare as the index does
  EXPECT_EQ(table->ChercherVariable(Ident(espace1), "Onglet", 2), onglet);
  // The child is under espace1 with index 2. Another parent or another index finds nothing, which
  // is reported as 0.
  EXPECT_EQ(table->ChercherVariable(Ident(espace0), "Onglet", 2), 0u);
  EXPECT_EQ(table->ChercherVariable(Ident(espace1), "Onglet", 0), 0u);
  // An empty name and index 0: by Ident alone, whatever the parent.
  EXPECT_EQ(table->ChercherVariable(Ident(onglet), "", 0), onglet);
  EXPECT_EQ(table->ChercherVariable(999, "", 0), 0u);
  // An empty name with an index searches the index.
  const uint32_t anonyme = Noeud(0, "", TV::TypeHttpString, 3);
  EXPECT_EQ(table->ChercherVariable(0, "", 3), anonyme);
  // A node is unique by (parent, name, index).
  EXPECT_THROW(Noeud(0, "Espace", TV::TypeHttpString, 1), Exception);
}

TEST_F(Publication, CategoriesAndValuesByType) {
  const uint32_t espace = Noeud(0, "Espace", TV::TypeHttpCategorie, 0);
  const uint32_t ie = Ident(espace);
  Noeud(ie, "Couleur", TV::TypeHttpColor, 0, "#FF0000");
  Noeud(ie, "Titre", TV::TypeHttpString, 0, "Accueil");
  Noeud(ie, "Nombre", TV::TypeHttpCardinal, 0, "12");
  // Gives the Ident, ready to be used as a parent, where ChercherVariable gives the record number.
  // GetIdentEspace is the same search for "Espace" under the root.
  EXPECT_EQ(table->GetIdentCategorie(0, "Espace", 0), ie);
  EXPECT_EQ(table->GetIdentEspace(0), ie);
  EXPECT_EQ(table->GetIdentEspace(1), 0u);
  EXPECT_EQ(table->GetIdentCategorie(ie, "Titre", 0), 0u);  // not a category
  EXPECT_EQ(table->GetValeur(TV::TypeHttpString, ie, "Titre", 0), "Accueil");
  EXPECT_EQ(table->GetValeur(TV::TypeHttpColor, ie, "Titre", 0), "");  // another type
  EXPECT_EQ(table->GetValeur(TV::TypeHttpColor, ie, "Couleur", 0), "#FF0000");
  EXPECT_EQ(table->GetValeur(TV::TypeHttpString, ie, "Absent", 0), "");
  EXPECT_EQ(table->GetValeurCardinal(ie, "Nombre", 0), 12u);
  EXPECT_EQ(table->GetValeurCardinal(ie, "Titre", 0), 0u);
}

TEST_F(Publication, PasswordLengthThroughSpaceZero) {
  EXPECT_EQ(table->GetLongueurMotDePasse(), 0u);  // no space
  const uint32_t espace1 = Noeud(0, "Espace", TV::TypeHttpCategorie, 1);
  Noeud(Ident(espace1), "LongueurMotDePasse", TV::TypeHttpCardinal, 0, "9");
  EXPECT_EQ(table->GetLongueurMotDePasse(), 0u);  // only space 0 counts
  const uint32_t espace0 = Noeud(0, "Espace", TV::TypeHttpCategorie, 0);
  EXPECT_EQ(table->GetLongueurMotDePasse(), 0u);  // no variable
  const uint32_t v = Noeud(Ident(espace0), "LongueurMotDePasse", TV::TypeHttpCardinal, 0, "8");
  EXPECT_EQ(table->GetLongueurMotDePasse(), 8u);
  TypePublicationSurInternet p;
  // The whole article is read first so that only its type changes. The value is still "8", so the
  // 0 that follows comes from the type alone.
  table->LireArticleExistant(v, p);
  p.TypeVariable = TV::TypeHttpString;  // a variable of another type reads as missing
  table->Modifier(v, p);
  EXPECT_EQ(table->GetLongueurMotDePasse(), 0u);
}

TEST_F(Publication, ParentNamedByIdentIsKept) {
  const uint32_t espace = Noeud(0, "Espace", TV::TypeHttpCategorie, 0);
  const uint32_t enfant = Noeud(Ident(espace), "Titre", TV::TypeHttpString);
  EXPECT_TRUE(table->EstReference(espace));
  EXPECT_THROW(table->SupprimerArticle(espace), Exception);
  EXPECT_THROW(Noeud(12345, "Orphelin", TV::TypeHttpString), Exception);  // the parent must exist
  // The child has to go first: while it names the space as its parent, the space counts as
  // referenced and its deletion throws.
  table->SupprimerArticle(enfant);
  EXPECT_FALSE(table->EstReference(espace));
  table->SupprimerArticle(espace);
  EXPECT_EQ(table->ChercherVariable(0, "Espace", 0), 0u);
}

}  // namespace

}  // namespace essai_model_publication_sur_internet
