// Queries over a test base: the element and field names bound to the tables
// and record fields, the evaluation of FLWOR expressions, and the text shown.
// Compiled outside the batches of test units (BaseRequetesEssai.h).

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/xi/Xi.h"
#include "model/BaseXiKC.h"
#include "app/MessagesSimples.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "tests/webservice/xquery/ArbresEssai.h"
#include "tests/webservice/xquery/BaseRequetesEssai.h"
#include "tests/webservice/xquery/ParserXQueryEssai.h"
#include "webservice/xquery/ParserXQuery.h"
#include "webservice/xquery/SupSvcWXQuery.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_xquery_requetes_base {

using namespace kc;
using namespace kc::essai_xquery;

// Lower-case spelling of the element names that the first test expects to find. The test without a
// base walks this list, so a name newly bound to a table is covered there once it is added here
// too.
const char* const kNomsElements[] = {"matiere", "module",   "cursus",       "enseignant", "promotion",
                                     "partition", "tdoption", "etudiant",   "regroupement", "salle",
                                     "cours",   "ponderation", "famille",  "rubrique",   "absenceetudiant"};

using NomsElements = BaseRequetes;

// Expected tables are compared as pointers, so a row passes when the lookup returns the very table
// object of the base, not one with equal content. Case folding stops at ASCII: "MATIERE" finds the
// subjects while "MATIÈRE" finds nothing. Blanks are dropped at both ends, tabs and line ends
// included, but "mati ere" with an inner blank stays unknown.
TEST_F(NomsElements, EachNameSelectsItsTableInAnyAsciiCaseAndWithBlanksAround) {
  // Five rows below share this one pointer, since teachers, promotions, options, groupings and
  // rooms are all kept in the resources table.
  TCustomXi* const ressourcesXi = ressources;
  const struct {
    const char* nom;
    TCustomXi* table;
  } cas[] = {
      {"matiere", matieres},
      {"Matiere", matieres},
      {"MATIERE", matieres},
      {" \t matiere\r\n", matieres},
      {"module", modules},
      {"Cursus", cursus},
      {"enseignant", ressourcesXi},
      {"promotion", ressourcesXi},
      {"partition", partitions},
      {"TDOption", ressourcesXi},
      {"etudiant", eleves},
      {"regroupement", ressourcesXi},
      {"salle", ressourcesXi},
      {"cours", racine->XiCours()},
      {"ponderation", ponderations},
      {"famille", familles},
      {"rubrique", sousFamilles},
      {"AbsenceEtudiant", absences},
      // Unknown names: accented, inner blank, plural, the record types' own names.
      {"matière", nullptr},
      {"MATIÈRE", nullptr},
      {"mati ere", nullptr},
      {"matieres", nullptr},
      {"eleve", nullptr},
      {"ressource", nullptr},
      {"", nullptr},
      {"   ", nullptr},
  };
  // The brackets in the failure text make leading and trailing blanks visible, which matters for
  // the rows that differ in nothing else.
  for (const auto& c : cas) EXPECT_EQ(TableDeNomElement(c.nom), c.table) << "[" << c.nom << "]";
}

// Each row is read twice, through the general lookup by element name and through the reader of
// that element, and both must give the same text. An unknown field gives the empty text and raises
// nothing, unlike an unknown record number.
TEST_F(NomsElements, FieldsReadAsTextInAnyAsciiCaseAndWithBlanksAround) {
  // Numbers of several digits: subjects up to 12, a course of the 12th.
  uint32_t douzieme = 0;
  // The base already holds three subjects, so adding those named 4 to 12 makes the last one number
  // 12. The loop keeps that last number.
  for (int i = 4; i <= 12; ++i) douzieme = Matiere("Matière " + std::to_string(i));
  // Stops the test here if numbering differs, because a row below expects the literal text "12".
  ASSERT_EQ(douzieme, 12u);
  const uint32_t coursDouze = Cours();
  // Points the new course at subject 12, so that its NumeroMatiere reads as two digits.
  ModifierCours(coursDouze, [&](TypeCours& c) { c.NumeroMatiere = douzieme; });
  // The two ends of the signed 32-bit range. A conversion that dropped the sign or used a narrower
  // type would fail on -2147483648 or 2147483647.
  TypePonderation extremes{0, INT32_MIN, INT32_MAX};
  const uint32_t ponderationExtremes = ponderations->Creer(extremes);
  TypeCursus cu;
  // Comes before the label is set, so that the initialisation cannot overwrite it, and gives the
  // other fields their starting values.
  cursus->InitialiserArticle(cu);
  cu.Libelle = "Licence";
  // The cursus table of the test base starts empty, so the "cursus" row needs this record.
  const uint32_t licence = cursus->Creer(cu);

  using FLecteur = std::string (*)(uint32_t, const std::string&);
  // The element name may carry blanks and capitals, as " Matiere " does, because the general
  // lookup normalises it. The reader in the same row receives no element name, just the number and
  // the field.
  const struct {
    const char* element;
    FLecteur lecteur;  // the element's own reader; none for an unknown name
    uint32_t numero;
    const char* champ;
    std::string attendu;
  } cas[] = {
      {"matiere", ValeurChampMatiere, histoire, "Libelle", "Histoire"},
      {"matiere", ValeurChampMatiere, histoire, "libelle", "Histoire"},
      {"matiere", ValeurChampMatiere, histoire, "LIBELLE", "Histoire"},
      {"matiere", ValeurChampMatiere, histoire, "  Libelle\t", "Histoire"},
      {" Matiere ", ValeurChampMatiere, geographie, "Libelle", "Géographie"},
      {"matiere", ValeurChampMatiere, histoire, "Nom", ""},
      {"matiere", ValeurChampMatiere, histoire, "Libellé", ""},
      {"matiere", ValeurChampMatiere, histoire, "Lib elle", ""},
      {"matiere", ValeurChampMatiere, histoire, "", ""},
      {"module", ValeurChampModule, unModule, "Libelle", "Tronc commun"},
      {"cursus", ValeurChampCursus, licence, "Libelle", "Licence"},
      {"enseignant", ValeurChampEnseignant, dupond, "Nom", "Dupond"},
      {"promotion", ValeurChampPromotion, promotion, "Nom", "1A"},
      {"partition", ValeurChampPartition, partition, "nom", "Groupes"},
      {"tdoption", ValeurChampTDOption, s101, "Nom", "S101"},
      {"etudiant", ValeurChampEtudiant, martin, "Nom", "Martin"},
      {"etudiant", ValeurChampEtudiant, martin, "NomJeuneFille", "Durand"},
      {"etudiant", ValeurChampEtudiant, martin, "nomjeunefille", "Durand"},
      {"etudiant", ValeurChampEtudiant, martin, "Prenom", "Léa"},
      {"etudiant", ValeurChampEtudiant, martin, "NomJF", ""},
      {"etudiant", ValeurChampEtudiant, martin, "Prénom", ""},
      {"regroupement", ValeurChampRegroupement, dupond, "Nom", "Dupond"},
      {"salle", ValeurChampSalle, promotion, "Nom", "1A"},
      {"cours", ValeurChampCours, cours1, "NumeroMatiere", std::to_string(matiere)},
      {"cours", ValeurChampCours, coursDouze, "numeromatiere", "12"},
      {"ponderation", ValeurChampPonderation, moinsTroisQuarts, "Numerateur", "-3"},
      {"ponderation", ValeurChampPonderation, moinsTroisQuarts, "Denominateur", "4"},
      {"ponderation", ValeurChampPonderation, ponderationExtremes, "numerateur", "-2147483648"},
      {"ponderation", ValeurChampPonderation, ponderationExtremes, "DENOMINATEUR", "2147483647"},
      {"famille", ValeurChampFamille, famille, "Nom", "Langues"},
      {"rubrique", ValeurChampRubrique, rubrique, "Nom", "Anglais"},
      {"absenceetudiant", ValeurChampAbsenceEtudiant, absence, "NumeroEleve", std::to_string(petit)},
      // Unknown element names give the empty text, whatever the field.
      {"eleve", nullptr, martin, "Nom", ""},
      {"matière", nullptr, histoire, "Libelle", ""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(ValeurChampElement(c.element, c.numero, c.champ), c.attendu)
        << c.element << " " << c.numero << " [" << c.champ << "]";
    // Rows with an unknown element name have no reader of their own, so the null pointer must be
    // tested before the call.
    if (c.lecteur) EXPECT_EQ(c.lecteur(c.numero, c.champ), c.attendu) << c.element << " [" << c.champ << "]";
  }
}

// The name chosen does not filter the records: asking for "salle" with the number of the teacher
// Dupond still reads "Dupond". A FLWOR expression over any of these names therefore gives a line
// for each resource.
TEST_F(NomsElements, TheFiveResourceNamesRunOverEveryResourceWhateverItsGenre) {
  for (const char* nom : {"enseignant", "promotion", "tdoption", "regroupement", "salle"}) {
    EXPECT_EQ(TableDeNomElement(nom), static_cast<TCustomXi*>(ressources)) << nom;
    // Three records of different kinds are read under each of the five names, fifteen reads in
    // all.
    for (const auto& [numero, attendu] :
         std::initializer_list<std::pair<uint32_t, const char*>>{{dupond, "Dupond"}, {s101, "S101"}, {promotion, "1A"}})
      EXPECT_EQ(ValeurChampElement(nom, numero, "Nom"), attendu) << nom << " " << numero;
  }
}

// One known and one unknown field are tried. Both must raise, which shows that a missing record is
// not hidden by the empty text an unknown field would give.
TEST_F(NomsElements, ANumberNamingNoRecordRaisesWhateverTheField) {
  for (const char* champ : {"Libelle", "Inconnu"}) {
    EXPECT_THROW(ValeurChampElement("matiere", 999, champ), EExceptionArticleInexistant) << champ;
    // Zero is no record number either, and the element's own reader raises in the same way as the
    // general lookup.
    EXPECT_THROW(ValeurChampMatiere(0, champ), EExceptionArticleInexistant) << champ;
  }
  EXPECT_THROW(ValeurChampEtudiant(999, "Nom"), EExceptionArticleInexistant);
}

// With no base there is no table to search, so reading gives the empty text, where a loaded base
// would raise for a number that names no record.
TEST_F(NomsElements, WithNoBaseLoadedNoNameSelectsATable) {
  // Must precede the calls below, which look the base up at the time they run. The fixture's
  // record numbers are plain integers and stay usable.
  SetBaseXiKC(nullptr);
  for (const char* nom : kNomsElements) {
    EXPECT_EQ(TableDeNomElement(nom), nullptr) << nom;
    EXPECT_EQ(ValeurChampElement(nom, 1, "Nom"), "") << nom;
  }
  // The element's own reader makes the same check for a base, so it can be called without going
  // through the general lookup.
  EXPECT_EQ(ValeurChampMatiere(histoire, "Libelle"), "");
}

// ---------------------------------------------------------------------------
// FLWOR expressions over the test base

// The lines of a FLWOR expression's result: "\r\n<-N-> text" each.
std::string Lignes(std::initializer_list<std::pair<uint32_t, std::string>> lignes) {
  // The line break comes before each line, not after it. Lines {3, "a"} and {7, "b"} give
  // "\r\n<-3-> a\r\n<-7-> b", and an empty list gives the empty text.
  std::string r;
  for (const auto& [numero, texte] : lignes) r += "\r\n<-" + std::to_string(numero) + "-> " + texte;
  return r;
}

// The children keep the order given, which counts: with several for or return clauses the resolver
// uses the last one.
Noeud Flwor(std::initializer_list<Noeud> fils) { return Avec(N("FLWORExpr"), fils); }

using ResolveurFLWOR = BaseRequetes;

// The template is plain text searched for references, each running from a "$" to the next "</".
// The field is what follows the first "/" inside it. In "$m/Libelle et $m/Libelle" that is
// "Libelle et $m/Libelle", no known field, so the whole stretch becomes empty.
TEST_F(ResolveurFLWOR, OneLinePerRecordInAscendingNumberWithTheTemplateFilled) {
  // Each subject's line: the expected text with "@" standing for its label.
  auto sujets = [&](const std::string& texte) {
    std::string r;
    // Listed in ascending record number, the order in which the resolver must write the lines.
    for (const auto& [n, libelle] : std::initializer_list<std::pair<uint32_t, std::string>>{
             {matiere, "Mathématiques"}, {histoire, "Histoire"}, {geographie, "Géographie"}}) {
      std::string ligne;
      // Copying byte by byte is correct for UTF-8 text, because "@" is ASCII and cannot occur
      // inside a multi-byte character. The "é" of "$m/Libé" thus comes through unchanged.
      for (char c : texte) ligne += c == '@' ? libelle : std::string(1, c);
      r += "\r\n<-" + std::to_string(n) + "-> " + ligne;
    }
    return r;
  };
  // A replaced reference must end where the name ends. After "$m/Lib" has been read as a
  // reference, "$m/Lib.x", "$m/Lib_", "$m/Lib-" and "$m/Libé" stay as written, since those
  // characters continue a name. In "$m/Lib/$m/Lib" the slash ends it, so both occurrences vanish
  // and "/" remains.
  const struct {
    const char* modele;
    const char* attendu;
  } cas[] = {
      {"<m>$m/Libelle</m>", "<m>@</m>"},
      {"<m>$m/ libelle </m>", "<m>@</m>"},
      // The variable's name plays no part.
      {"<m>$autre/Libelle</m>", "<m>@</m>"},
      {"sans reference", "sans reference"},
      {"", ""},
      // A reference without "/" is its own field name: none.
      {"<m>$Libelle</m>", "<m></m>"},
      {"<m>$m/Nom</m>", "<m></m>"},
      // Two references with no end tag between them are one.
      {"<m>$m/Libelle et $m/Libelle</m>", "<m></m>"},
      // The same reference twice, replaced at both places.
      {"<a>$m/Libelle</a><b>$m/Libelle</b>", "<a>@</a><b>@</b>"},
      {"<a>$m/Libelle</a><b>$m/Nom</b>", "<a>@</a><b></b>"},
      // An end tag before the first "$" is passed over.
      {"</a>$m/Libelle</b>", "</a>@</b>"},
      // The reference runs from the first "$" to the first "</".
      {"$x <a>$m/Libelle</a>", "@</a>"},
      // A "$" that no "</" follows is left as written.
      {"$m/Libelle", "$m/Libelle"},
      {"<a>$m/Libelle</a> $m/Nom", "<a>@</a> $m/Nom"},
      // Every occurrence of a reference is replaced, after the end tag too,
      // but not the beginning of a longer reference, in either order.
      {"<a>$m/Libelle</a> $m/Libelle", "<a>@</a> @"},
      {"<a>$m/Lib</a><b>$m/Libelle</b>", "<a></a><b>@</b>"},
      {"<b>$m/Libelle</b><a>$m/Lib</a>", "<b>@</b><a></a>"},
      {"<a>$m/Lib</a>$m/Lib.x $m/Lib_ $m/Libé $m/Lib-", "<a></a>$m/Lib.x $m/Lib_ $m/Libé $m/Lib-"},
      {"<a>$m/Lib</a>$m/Lib/$m/Lib", "<a></a>/"},
      {"a$", "a$"},
  };
  for (const auto& c : cas) {
    // A new context for each case, so that no binding or template left by one case can reach the
    // next.
    TDynamicContext contexte;
    const Noeud flwor = Flwor({ForClause("m", "matiere"), Modele(c.modele)});
    // The FLWOR expression is placed in parentheses inside an ordinary expression below the
    // Module, so its lines must climb the whole chain of productions unchanged.
    EXPECT_EQ(contexte.Resoudre(ModuleDe(ExprSingleDe(Chaine({"ParenthesizedExpr", "Expr", "ExprSingle"}, flwor)))),
              sujets(c.attendu))
        << c.modele;
  }
}

// Several references in one template are each filled from the same record. The student Petit has
// neither maiden name nor first name, so those two places become empty while the tags and commas
// around them stay.
TEST_F(ResolveurFLWOR, FieldsOfStudentsWeightingsAndAbsences) {
  // The base's own weighting, 60/60, and -3/4.
  const std::vector<uint32_t> ponderationsLues = ponderations->GetNumerosArticles();
  // Checked before front() and back(), which are undefined on an empty vector.
  ASSERT_EQ(ponderationsLues.size(), 2u);
  ASSERT_EQ(ponderationsLues.back(), moinsTroisQuarts);
  const uint32_t soixante = ponderationsLues.front();
  const struct {
    const char* table;
    const char* modele;
    std::string attendu;
  } cas[] = {
      {"etudiant", "<j>$e/NomJeuneFille</j>,<e>$e/Nom</e>,<p>$e/Prenom</p>",
       Lignes({{martin, "<j>Durand</j>,<e>Martin</e>,<p>Léa</p>"}, {petit, "<j></j>,<e>Petit</e>,<p></p>"}})},
      {"ponderation", "<n>$p/Numerateur</n>/<d>$p/Denominateur</d>",
       Lignes({{soixante, "<n>60</n>/<d>60</d>"}, {moinsTroisQuarts, "<n>-3</n>/<d>4</d>"}})},
      {"absenceetudiant", "<a>$a/NumeroEleve</a>", Lignes({{absence, "<a>" + std::to_string(petit) + "</a>"}})},
      {"cours", "<c>$c/NumeroMatiere</c>", Lignes({{cours1, "<c>" + std::to_string(matiere) + "</c>"}})},
      {" SALLE ", "<r>$r/Nom</r>", Lignes({{dupond, "<r>Dupond</r>"}, {s101, "<r>S101</r>"}, {promotion, "<r>1A</r>"}})},
      // No such table, an empty table: nothing.
      {"eleve", "<e>$e/Nom</e>", ""},
      {"cursus", "<c>$c/Libelle</c>", ""},
  };
  for (const auto& c : cas) {
    TDynamicContext contexte;
    // Starts at the FLWORExpr production and not at the Module. The for clause binds "x" while the
    // templates write $e, $p or $a, which still works because the variable's name is not compared.
    EXPECT_EQ(contexte.ResoudreNoeud("FLWORExpr", Flwor({ForClause("x", c.table), Modele(c.modele)})), c.attendu)
        << c.table;
  }
}

// Seven records are made and five removed, leaving numbers 3 and 7. A loop counting from 1 to the
// number of records would look at 1 and 2 and find neither, so the resolver has to walk the
// numbers that exist.
TEST_F(ResolveurFLWOR, RecordsNumberedThreeAndSevenGiveTwoLines) {
  std::vector<uint32_t> numeros;
  for (int i = 1; i <= 7; ++i) {
    TypeCursus c;
    cursus->InitialiserArticle(c);
    c.Libelle = "C" + std::to_string(i);
    c.Code = "K" + std::to_string(i);
    numeros.push_back(cursus->Creer(c));
  }
  // The expected text below has 3 and 7 written in it, so the test stops if the numbers given are
  // not 1 to 7.
  ASSERT_EQ(numeros, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}));
  for (uint32_t n : {1u, 2u, 4u, 5u, 6u}) cursus->SupprimerArticle(n);
  TDynamicContext contexte;
  // Written out in full and not built with Lignes, so this also pins the line format independently
  // of that helper.
  EXPECT_EQ(contexte.ResoudreNoeud("FLWORExpr", Flwor({ForClause("c", "cursus"), Modele("<c>$c/Libelle</c>")})),
            "\r\n<-3-> <c>C3</c>\r\n<-7-> <c>C7</c>");
}

TEST_F(ResolveurFLWOR, ClausesOtherThanForNeitherBindFilterNorSort) {
  // The condition is a bare name. It removes no line, and its text does not appear in the result.
  const Noeud where = Avec(N("WhereClause"), {ExprSingleNom("faux")});
  // The key and its modifier sit in one OrderSpecListe because an OrderByClause accepts no other
  // child. A different shape would raise the tree error.
  const Noeud orderBy =
      Avec(N("OrderByClause"),
           {Avec(N("OrderSpecListe"), {ExprSingleNom("Libelle"), N("OrderModifier", "descending")})});
  // The let clause names the students' table on purpose: if it bound anything, the lines would
  // come from the students and not from the subjects.
  const Noeud let = Avec(N("LetClause"), {Avec(N("VarName"), {N("QName", "v")}), ExprSingleNom("etudiant")});
  const std::string attendu = Lignes({{matiere, "<m>Mathématiques</m>"}, {histoire, "<m>Histoire</m>"},
                                      {geographie, "<m>Géographie</m>"}});
  // Without a for clause there is no table and so no line. With two, the later table wins, and
  // "$e/Libelle" still reads subjects although e was declared over students. With two return
  // clauses, the earlier template leaves no trace.
  const struct {
    const char* titre;
    Noeud flwor;
    std::string attendu;
  } cas[] = {
      {"let, where, order by", Flwor({ForClause("m", "matiere"), let, where, orderBy, Modele("<m>$m/Libelle</m>")}),
       attendu},
      {"no for clause", Flwor({let, where, Modele("<m>$m/Libelle</m>")}), ""},
      {"two for clauses: the last one's table",
       Flwor({ForClause("e", "etudiant"), ForClause("m", "matiere"), Modele("<m>$e/Libelle</m>")}), attendu},
      {"the last return clause", Flwor({ForClause("m", "matiere"), Modele("<x>$m/Nom</x>"), Modele("<m>$m/Libelle</m>")}),
       attendu},
  };
  for (const auto& c : cas) {
    TDynamicContext contexte;
    EXPECT_EQ(contexte.ResoudreNoeud("FLWORExpr", c.flwor), c.attendu) << c.titre;
  }
}

// Values are inserted without being searched again, so data that looks like a reference stays
// data.
TEST_F(ResolveurFLWOR, AValueHoldingAReferenceIsNotFilledAgain) {
  // The label holds a complete reference, "$m/Libelle" followed by "</". A second pass over the
  // filled text would replace it with the label itself, which holds the reference once more.
  const uint32_t piege = Matiere("Prix $m/Libelle</p>");
  TDynamicContext contexte;
  const std::string r =
      contexte.ResoudreNoeud("FLWORExpr", Flwor({ForClause("m", "matiere"), Modele("<m>$m/Libelle</m>")}));
  // A search and not an equality, because the lines of the other subjects are in the result too.
  EXPECT_NE(r.find(Lignes({{piege, "<m>Prix $m/Libelle</p></m>"}})), std::string::npos) << r;
}

// The missing table is treated like an unknown element name: the result is empty and no error is
// raised.
TEST_F(ResolveurFLWOR, WithNoBaseLoadedAForClauseOverSubjectsGivesNothing) {
  SetBaseXiKC(nullptr);
  TDynamicContext contexte;
  EXPECT_EQ(contexte.Resoudre(ModuleDe(Chaine({"ExprSingle"},
                                              Flwor({ForClause("m", "matiere"), Modele("<m>$m/Libelle</m>")})))),
            "");
}

// ---------------------------------------------------------------------------
// Resolving and showing

// Records the messages it is asked to show; answers Yes.
class TMessagesMontres : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t genre, uint16_t boutons,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    // Keeps the four arguments that the tests check; the window and the remaining options are
    // dropped.
    Vus.push_back({message, titre, genre, boutons});
    return mrYes;
  }
  int AfficherMessageAvecDelai(const std::string& message, const std::string& titre, uint32_t, uint8_t genre,
                               uint16_t boutons, uint8_t, uint8_t) override {
    // Recorded in the same list, so a test sees a message whichever of the two methods was used to
    // show it.
    Vus.push_back({message, titre, genre, boutons});
    return mrYes;
  }
  bool MessageEnCours() override { return false; }

  // Type and buttons are widened to int, so a failed comparison prints them as numbers and not as
  // characters.
  struct TVu {
    std::string message, titre;
    int genre, boutons;
  };
  std::vector<TVu> Vus;
};

// Puts a recorder where the program looks for its message display. The recorder is wrapped in a
// message stack, and the stack is registered as the extension for its interface, so
// ResoudreEtAfficherRequete reaches it without being passed anything.
struct AfficherRequete : BaseRequetes {
  void SetUp() override {
    // The base comes first, as the queries of these tests read its records.
    BaseRequetes::SetUp();
    Montres = Nouveau<TMessagesMontres>();
    Garde = Intf<IGestionMessageSimple>(Montres);
    auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(Garde);
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the extensions first, then the base.
    TSingletonDictionnaireExtensions::Finaliser();
    BaseRequetes::TearDown();
  }
  // The concrete type, needed to read Vus. It names the same object as Garde, which holds it
  // through its interface.
  TMessagesMontres* Montres = nullptr;
  Intf<IGestionMessageSimple> Garde;
};

// The tree is assigned by hand, so no parsing takes place and the test depends on the resolver and
// the display alone.
TEST_F(AfficherRequete, TheTextIsShownForConfirmationWithAnEmptyTitle) {
  TParserXQuery parser(true);
  parser.FArbreRequete =
      ModuleDe(Chaine({"ExprSingle"}, Flwor({ForClause("m", "matiere"), Modele("<m>$m/Libelle</m>")})));
  ResoudreEtAfficherRequete(parser);
  // Asserted before Vus[0] is read, since indexing an empty vector is undefined.
  ASSERT_EQ(Montres->Vus.size(), 1u);
  EXPECT_EQ(Montres->Vus[0].message, Lignes({{matiere, "<m>Mathématiques</m>"},
                                             {histoire, "<m>Histoire</m>"},
                                             {geographie, "<m>Géographie</m>"}}));
  EXPECT_EQ(Montres->Vus[0].titre, "");
  EXPECT_EQ(Montres->Vus[0].genre, kmConfirmation);
  EXPECT_EQ(Montres->Vus[0].boutons, kbOui | kbNon);

  // A tree without a module shows the empty text.
  parser.FArbreRequete = N("Racine");
  ResoudreEtAfficherRequete(parser);
  ASSERT_EQ(Montres->Vus.size(), 2u);
  EXPECT_EQ(Montres->Vus[1].message, "");
}

// An ExprSingle directly under the Module is not among its allowed children. The text is resolved
// completely before anything is shown, so the error leaves the list of messages empty.
TEST_F(AfficherRequete, ATreeErrorReachesTheCallerAndNothingIsShown) {
  TParserXQuery parser(true);
  parser.FArbreRequete = Avec(N("Module"), {N("ExprSingle")});
  EXPECT_EQ(ErreurDe([&] { ResoudreEtAfficherRequete(parser); }), kErreurArbre);
  EXPECT_TRUE(Montres->Vus.empty());
}

// Covers the whole path from a file on disk to the message. The version, the two declarations and
// the comment add nothing to the text, and the element's tags are written back around each label.
TEST_F(AfficherRequete, AQueryFileParsedAndResolvedGivesOneLinePerSubject) {
  const std::string chemin = FichierRequeteEssai(
      "xquery version \"1.0\";\r\n"
      "declare boundary-space strip;\r\n"
      "declare ordering unordered;\r\n"
      "(: every subject, by number :)\r\n"
      "for $m in matiere\r\n"
      "return <matiere>$m/Libelle</matiere>\r\n");
  TParserXQuery parser(true);
  parser.Analyse(chemin, false);
  // The parser reports an error through a flag and not by raising, so the flag is tested before
  // the tree is used.
  ASSERT_FALSE(parser.FErreur) << parser.FMessageErreur;
  ResoudreEtAfficherRequete(parser);
  ASSERT_EQ(Montres->Vus.size(), 1u);
  EXPECT_EQ(Montres->Vus[0].message, Lignes({{matiere, "<matiere>Mathématiques</matiere>"},
                                             {histoire, "<matiere>Histoire</matiere>"},
                                             {geographie, "<matiere>Géographie</matiere>"}}));
}

// Parsed trees must obey the same rules as the hand-built ones. The position variable $i and the
// item() type are accepted, yet neither shows in the lines: text from the for clause itself is
// dropped.
TEST_F(ResolveurFLWOR, ParsedQueriesResolvedOverTheBase) {
  auto sujets = [&](const std::string& avant, const std::string& apres) {
    return Lignes({{matiere, avant + "Mathématiques" + apres},
                   {histoire, avant + "Histoire" + apres},
                   {geographie, avant + "Géographie" + apres}});
  };
  // Attributes and comments vanish while empty elements stay: "<a><!--c--><b/>$m/Libelle</a>"
  // gives "<a><b/>" before each label. An unknown table gives the empty text, but two variables in
  // one for clause raise the tree error although the parser accepts them.
  const struct {
    const char* requete;
    std::string attendu;  // the text, or the error's message
  } cas[] = {
      // Where and order by change nothing; attributes are not written.
      {"for $m in matiere where $m/Libelle = \"x\" order by $m/Libelle descending\n"
       "return <li class =\"s\">$m/Libelle</li>",
       sujets("<li>", "</li>")},
      // A typed variable with its position; a comment, an empty element.
      {"for $m as item() at $i in MATIERE return <a><!--c--><b/>$m/Libelle</a>", sujets("<a><b/>", "</a>")},
      {"for $s in salle return <s>$s/Nom</s>",
       Lignes({{dupond, "<s>Dupond</s>"}, {s101, "<s>S101</s>"}, {promotion, "<s>1A</s>"}})},
      {"for $x in cursus return <c>$x/Libelle</c>", ""},
      {"for $x in inconnu return <c>$x/Libelle</c>", ""},
      // Two variables in one for clause: a for clause in a for clause.
      {"for $e in etudiant, $m in matiere return <m>$m/Libelle</m>", kErreurArbre},
  };
  for (const auto& c : cas) {
    // Declared inside the loop and kept until the end of the case, because the resolver reads the
    // tree held in its FArbreRequete.
    TParserXQuery parser(true);
    parser.Analyse(FichierRequeteEssai(c.requete), false);
    ASSERT_FALSE(parser.FErreur) << c.requete << "\n" << parser.FMessageErreur;
    TDynamicContext contexte;
    std::string resultat;
    const std::string erreur = ErreurDe([&] { resultat = contexte.Resoudre(parser.FArbreRequete); });
    // ErreurDe gives "(rien)" when nothing was raised. The result is compared in that case and the
    // error's message otherwise, so one column can hold both kinds of expectation.
    EXPECT_EQ(erreur == "(rien)" ? resultat : erreur, c.attendu) << c.requete;
  }
}

}  // namespace essai_webservice_xquery_requetes_base
