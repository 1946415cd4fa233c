// The static types of the query parser: subtypes, quantifiers, the
// arithmetic tables and the operations on type texts.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "webservice/xquery/TypesXQuery.h"

namespace essai_xquery_types_xquery {

using namespace kc;
using Env = TEnvironnementParserXQuery;

// GoogleTest builds a new fixture object for each test, so nothing one test does to env reaches
// the next. Functions that need no environment are called as Env:: statics; the others go through
// env.
class TypesXQuery : public ::testing::Test {
 protected:
  Env env{true};
};

// Checks EstSousType on pairs of plain names, read as "a is a subtype of b". The relation holds
// between a name and itself (xs:integer, item()), ignores case (XS:INTEGER under xs:Decimal) and
// is refused for the unknown xs:inconnu.
TEST_F(TypesXQuery, SimpleSubtypes) {
  struct TCas {
    const char* a;
    const char* b;
    bool attendu;
  };
  // The answers do not follow the type tree alone. TreeOfSimpleTypes shows xs:untypedAtomic above
  // xs:string, xs:duration and xs:integer alike, yet here the first two are refused under it while
  // xs:integer passes. The split matches EstTypeAtomique, which accepts xs:string and xs:duration
  // but not xs:integer.
  const TCas cas[] = {
      {"xs:integer", "xs:decimal", true},
      {"xs:integer", "xs:double", true},
      {"xs:integer", "xs:anyAtomicType", false},  // not an atomic type name
      {"xs:decimal", "xs:anyAtomicType", true},
      {"xs:untypedAtomic", "xs:anyAtomicType", true},
      {"xs:boolean", "xs:anyAtomicType", true},
      {"xs:byte", "xs:integer", true},
      {"xs:integer", "xs:byte", false},
      {"xs:integer", "xs:integer", true},
      {"XS:INTEGER", "xs:Decimal", true},
      {"xs:string", "xs:untypedAtomic", false},
      {"xs:duration", "xs:untypedAtomic", false},
      {"xs:integer", "xs:untypedAtomic", true},
      {"xs:token", "xs:untypedAtomic", true},
      {"xs:dayTimeDuration", "xs:duration", true},
      {"xs:yearMonthDuration", "xs:dayTimeDuration", false},
      {"xs:unsignedByte", "xs:nonNegativeInteger", true},
      {"xs:negativeInteger", "xs:nonNegativeInteger", false},
      {"xs:ID", "xs:string", true},
      {"xs:double", "xs:decimal", false},
      {"xs:float", "xs:double", false},
      {"item()", "item()", true},
      {"xs:inconnu", "xs:untypedAtomic", false},
  };
  // EXPECT keeps the loop going after a failed row, and the streamed pair tells which row it was.
  for (const TCas& c : cas) EXPECT_EQ(env.EstSousType(c.a, c.b), c.attendu) << c.a << " <: " << c.b;
}

// The rows are grouped by what the right-hand type is built with. A quantifier on the left must
// not allow a count that the right one forbids: "xs:integer?" fits "xs:decimal*" but not
// "xs:decimal+", since it may be empty.
TEST_F(TypesXQuery, CompositeSubtypes) {
  struct TCas {
    const char* a;
    const char* b;
    bool attendu;
  };
  // With "," the parts are compared in order and in equal number, so xs:string,xs:integer fails
  // against xs:decimal,xs:string, and a single xs:integer fails against xs:integer,xs:integer.
  // With "&" on the right, the sequence xs:integer,xs:string passes whichever way round the right
  // side is written.
  const TCas cas[] = {
      // "?"
      {"xs:integer", "xs:decimal?", true},
      {"xs:integer?", "xs:decimal?", true},
      {"xs:integer*", "xs:decimal?", false},
      {"xs:integer+", "xs:decimal?", false},
      {"xs:string?", "xs:decimal?", false},
      // "+"
      {"xs:integer+", "xs:decimal+", true},
      {"xs:integer*", "xs:decimal+", false},
      {"xs:integer?", "xs:decimal+", false},
      {"xs:integer", "xs:decimal+", true},
      {"xs:integer,xs:byte", "xs:decimal+", true},
      {"xs:integer,xs:string", "xs:decimal+", false},
      // "*"
      {"xs:integer?", "xs:decimal*", true},
      {"xs:integer+", "xs:decimal*", true},
      {"xs:integer*", "xs:decimal*", true},
      {"xs:integer", "xs:decimal*", true},
      {"xs:integer|xs:byte", "xs:decimal*", true},
      {"xs:string*", "xs:decimal*", false},
      {"item()*", "item()*", true},
      // ","
      {"xs:integer,xs:string", "xs:decimal,xs:string", true},
      {"xs:string,xs:integer", "xs:decimal,xs:string", false},
      {"xs:integer|xs:string", "xs:decimal,xs:string", false},
      {"xs:integer", "xs:integer,xs:integer", false},
      // "&"
      {"xs:integer,xs:string", "xs:string&xs:decimal", true},
      {"xs:integer,xs:string", "xs:decimal&xs:string", true},
      {"xs:integer|xs:byte", "xs:decimal&xs:decimal", false},
      {"xs:integer&xs:byte", "xs:decimal&xs:integer", true},
      {"xs:integer&xs:string", "xs:decimal&xs:string", false},
      {"xs:integer", "xs:integer&xs:integer", false},
      // "|"
      {"xs:integer|xs:string", "xs:string|xs:decimal", true},
      {"xs:boolean|xs:string", "xs:string|xs:decimal", false},
      // One type against a choice: not a subtype (the conversion of operands
      // relies on it).
      {"xs:integer", "xs:string|xs:decimal", false},
      {"xs:integer?", "xs:string|xs:decimal?", false},
      {"xs:integer", "(xs:untypedAtomic|xs:string)", false},
      {"xs:integer", "((((xs:untypedAtomic|xs:string)|xs:decimal)|xs:double)|xs:float)", false},
      {"xs:integer,xs:string", "xs:integer,xs:string|xs:boolean", true},
      {"xs:integer&xs:string", "xs:boolean|xs:string&xs:integer", false},
      // A choice against one type: both branches.
      {"xs:integer|xs:byte", "xs:decimal", true},
      {"xs:integer|xs:string", "xs:decimal", false},
      // Groups and indicators after them.
      {"(xs:integer|xs:byte)*", "xs:decimal*", true},
      {"(xs:integer,xs:string)?", "(xs:decimal,xs:string)?", true},
      {"(xs:integer,xs:string)+", "(xs:decimal,xs:string)?", false},
      {"((xs:integer|xs:byte))", "xs:decimal", true},
      {"xs:integer|xs:string", "((xs:string|xs:decimal))", true},
      // Empty texts.
      {"", "xs:integer?", false},
      {"xs:integer?", "", false},
  };
  for (const TCas& c : cas) EXPECT_EQ(env.EstSousType(c.a, c.b), c.attendu) << c.a << " <: " << c.b;
}

TEST_F(TypesXQuery, ManyBranchesStayCheap) {
  // Thirty branches on each side: every pair of parts is asked once.
  std::string a = "xs:byte", b = "xs:string";
  // Each side ends up with 31 equal branches, one from the initial text and thirty from the loop.
  // No time is measured here; a search that grew exponentially with the branches would show as a
  // test that does not finish.
  for (int i = 0; i < 30; ++i) {
    a += "|xs:byte";
    b += "|xs:string";
  }
  // xs:decimal is the one branch of b that accepts xs:byte, and it comes last, so a match is found
  // only after the xs:string branches have failed. The added xs:boolean fits neither xs:string nor
  // xs:decimal, which makes the second answer false.
  b += "|xs:decimal";
  EXPECT_TRUE(env.EstSousType(a, b));
  EXPECT_FALSE(env.EstSousType(a + "|xs:boolean", b));
}

// DeriveDe takes the ancestor first, the reverse of EstSousType, and is strict: xs:integer does
// not derive from itself, although it is its own subtype.
TEST_F(TypesXQuery, DeriveDe) {
  struct TCas {
    const char* super;
    const char* sous;
    bool attendu;
  };
  // xs:double counts as an ancestor of xs:decimal and xs:byte even though TreeOfSimpleTypes does
  // not list it on the path to xs:byte. xs:float gets no such treatment. Case is ignored here too,
  // as XS:STRING over xs:id shows.
  const TCas cas[] = {
      {"xs:integer", "xs:byte", true},        {"xs:byte", "xs:integer", false},
      {"xs:integer", "xs:integer", false},    {"xs:untypedAtomic", "xs:unsignedByte", true},
      {"xs:double", "xs:decimal", true},      {"xs:double", "xs:byte", true},
      {"xs:double", "xs:string", false},      {"xs:float", "xs:decimal", false},
      {"XS:STRING", "xs:id", true},           {"xs:inconnu", "xs:byte", false},
      {"xs:duration", "xs:dayTimeDuration", true}, {"xs:string", "xs:dayTimeDuration", false},
  };
  for (const TCas& c : cas) EXPECT_EQ(env.DeriveDe(c.super, c.sous), c.attendu) << c.super << " > " << c.sous;
}

// Checks the ancestors that ChercherChemin collects, from the root down to the direct parent. The
// type itself is not in the path but comes back through the last argument: for xs:byte the path
// ends with xs:short.
TEST_F(TypesXQuery, TreeOfSimpleTypes) {
  struct TCas {
    const char* type;
    const char* ancetres;
  };
  const TCas cas[] = {
      {"xs:untypedAtomic", ""},
      {"xs:unsignedByte",
       "xs:untypedAtomic xs:decimal xs:integer xs:nonNegativeInteger xs:unsignedLong xs:unsignedInt "
       "xs:unsignedShort "},
      {"xs:ENTITY", "xs:untypedAtomic xs:string xs:normalizedString xs:token xs:Name xs:NCName "},
      {"xs:language", "xs:untypedAtomic xs:string xs:normalizedString xs:token "},
      {"xs:negativeInteger", "xs:untypedAtomic xs:decimal xs:integer xs:nonPositiveInteger "},
      {"xs:byte", "xs:untypedAtomic xs:decimal xs:integer xs:long xs:int xs:short "},
      {"xs:positiveInteger", "xs:untypedAtomic xs:decimal xs:integer xs:nonNegativeInteger "},
      {"xs:yearMonthDuration", "xs:untypedAtomic xs:duration "},
  };
  for (const TCas& c : cas) {
    // Both are new for each row, so a path or a node found for the previous type cannot pass for
    // this one's.
    std::vector<Intf<IElementType>> chemin;
    Intf<IElementType> trouve;
    env.ArbreTypeSimple()->ChercherChemin(c.type, &chemin, trouve);
    // ASSERT ends the test here, since the path of a type that was not found has nothing to say.
    ASSERT_TRUE(trouve) << c.type;
    std::string noms;
    // A blank follows each name, the last one included, which is why the expected texts end with a
    // blank.
    for (const auto& t : chemin) noms += t->GetNom() + " ";
    EXPECT_EQ(noms, c.ancetres) << c.type;
  }
  // No text has been parsed with this env, so these are the modes it starts with.
  EXPECT_EQ(env.OrderingMode(), "ordered");
  EXPECT_EQ(env.ConstructionMode(), "");
}

// EstTypeSimple looks at the form of the text, not at whether the name is known: "element(a)" and
// "item()" pass with their parentheses, while a single operator or trailing quantifier is enough
// to refuse.
TEST_F(TypesXQuery, SimpleAndAtomicNames) {
  for (const char* t : {"xs:integer", "item()", "empty", "element(a)", ""}) EXPECT_TRUE(Env::EstTypeSimple(t)) << t;
  for (const char* t : {"a,b", "a&b", "a*", "a|b", "a?", "a+"}) EXPECT_FALSE(Env::EstTypeSimple(t)) << t;
  // The atomic names form a fixed set compared without case, so both xs:DateTime and xs:datetime
  // pass.
  for (const char* t : {"xs:string", "xs:boolean", "xs:decimal", "xs:float", "xs:double", "xs:duration",
                        "xs:DateTime", "xs:datetime", "xs:time", "xs:date", "xs:gYearMonth", "xs:gYear",
                        "xs:gMonthDay", "xs:hexBinary", "xs:base64Binary", "xs:anyURI", "xs:QName", "xs:NOTATION",
                        "xs:untypedAtomic", "XS:STRING"})
    EXPECT_TRUE(Env::EstTypeAtomique(t)) << t;
  // Deriving from an atomic type is not enough: xs:integer and xs:byte are refused. The prefix is
  // part of the name, so "string" alone fails. ConvertirOperande shows the effect, leaving
  // xs:untypedAtomic unchanged when xs:normalizedString is expected.
  for (const char* t : {"xs:integer", "xs:byte", "xs:anyAtomicType", "xs:gDay", "string", ""})
    EXPECT_FALSE(Env::EstTypeAtomique(t)) << t;
}

TEST_F(TypesXQuery, QuantifierTables) {
  // This order must match IndiceQuantificateur, because the same index picks the quantifier and
  // its row or column in the tables below.
  const char* q[4] = {"1", "?", "+", "*"};
  // Rows: the first quantifier; columns: the second.
  const char* choix[4] = {"1?+*", "??**", "+*+*", "****"};
  // A sequence of two parts may be empty only if both parts may: "?" with "?" gives "*", but "1"
  // with "?" gives "+". The result is never "1" or "?", since two parts can yield two items.
  const char* sequence[4] = {"++++", "+*+*", "++++", "+*+*"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Env::IndiceQuantificateur(q[i]), i);
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(Env::QuantificateurChoix(q[i], q[j]), std::string(1, choix[i][j])) << q[i] << q[j];
      // Nested quantifiers combine by the same table as a choice. Row "?", column "+" reads "*":
      // an optional group that is repeated may be empty or hold many items.
      EXPECT_EQ(Env::QuantificateurProduit(q[i], q[j]), std::string(1, choix[i][j])) << q[i] << q[j];
      EXPECT_EQ(Env::QuantificateurSequence(q[i], q[j]), std::string(1, sequence[i][j])) << q[i] << q[j];
    }
  }
}

// The quantifier of a whole type is worked out from its parts with the tables of QuantifierTables.
TEST_F(TypesXQuery, Quantificateur) {
  struct TCas {
    const char* type;
    const char* attendu;
  };
  // For "(xs:integer?|xs:string)+", the choice of "?" and "1" gives "?", and its product with the
  // outer "+" gives "*". For "xs:integer?&xs:string", the parts combine as in a sequence: "?" with
  // "1" gives "+". The name "empty" counts as "?", in any case.
  const TCas cas[] = {
      {"xs:integer", "1"},
      {"empty", "?"},
      {"EMPTY", "?"},
      {"xs:integer*", "*"},
      {"xs:integer?", "?"},
      {"xs:integer+", "+"},
      {"(xs:integer)?", "?"},
      {"xs:integer|xs:string?", "?"},
      {"xs:integer,xs:string", "+"},
      {"xs:integer?,xs:string?", "*"},
      {"xs:integer?&xs:string", "+"},
      {"(xs:integer|xs:string)+", "+"},
      {"(xs:integer?|xs:string)+", "*"},
      {"(xs:integer,xs:string)", "+"},
      {"item()*", "*"},
  };
  for (const TCas& c : cas) EXPECT_EQ(Env::Quantificateur(c.type), c.attendu) << c.type;
}

TEST_F(TypesXQuery, AppliquerQuantificateurAndTypePremier) {
  struct TCas {
    const char* type;
    const char* q;
    const char* attendu;
  };
  // Quantifier "1" leaves the text as it is. A simple type gets the sign appended; anything else
  // is put in parentheses first, or the sign would bind to the last part alone. An existing
  // quantifier is kept and not merged: "xs:integer?" with "+" gives "(xs:integer?)+".
  const TCas appliquer[] = {
      {"xs:integer", "?", "xs:integer?"},
      {"xs:integer", "1", "xs:integer"},
      {"xs:integer|xs:string", "*", "(xs:integer|xs:string)*"},
      {"xs:integer?", "+", "(xs:integer?)+"},
      {"item()", "+", "item()+"},
  };
  for (const TCas& c : appliquer) EXPECT_EQ(Env::AppliquerQuantificateur(c.type, c.q), c.attendu) << c.type << c.q;
  struct TPremier {
    const char* type;
    const char* attendu;
  };
  // TypePremier drops the quantifiers and turns a sequence into a choice, so
  // "(xs:integer,xs:string)*" becomes "xs:integer|xs:string". "empty" has no item to describe and
  // gives "none".
  const TPremier premiers[] = {
      {"xs:integer", "xs:integer"},
      {"xs:integer*", "xs:integer"},
      {"empty", "none"},
      {"empty?", "none"},
      {"xs:integer?|xs:string+", "xs:integer|xs:string"},
      {"(xs:integer,xs:string)*", "xs:integer|xs:string"},
      {"item()*", "item()"},
  };
  for (const TPremier& c : premiers) EXPECT_EQ(Env::TypePremier(c.type), c.attendu) << c.type;
}

TEST_F(TypesXQuery, PositionOperateurAndFinParenthese) {
  struct TCas {
    const char* type;
    int32_t position;
  };
  // Positions count from 1. "|" is chosen before ",", and "&" before "," wherever they stand:
  // "a,b&c" gives 4, not 2. Operators inside parentheses are ignored, so "a|(b,c)" gives 2. A text
  // wholly in parentheses gives 0, a trailing quantifier gives its own position, and a text
  // without operator gives its length.
  const TCas positions[] = {
      {"xs:integer", 10},  {"xs:integer*", 11}, {"a|b", 2},        {"a&b,c", 2},   {"a,b&c", 4},
      {"a,b|c", 4},        {"(a|b)", 0},        {"((a))", 0},      {"(a|b)*", 6},  {"(a)|b", 4},
      {"(a)*|b", 5},       {"(a)*,(b)", 5},     {"a|(b,c)", 2},    {"item()", 6},  {"item()*", 7},
      {"item()|a", 7},     {"(a", 2},           {"", 0},
  };
  for (const TCas& c : positions) EXPECT_EQ(Env::PositionOperateur(c.type), c.position) << c.type;
  // The result is the position just after the parenthesis that closes the first one: in "((a)b)c"
  // that one is the sixth character, hence 7. An unclosed "(a" gives its length, 2.
  const TCas fins[] = {{"(a)", 4}, {"(a)|b", 4}, {"((a)b)c", 7}, {"(a", 2}, {"()", 3}, {"", 0}};
  for (const TCas& c : fins) EXPECT_EQ(Env::FinParenthese(c.type), c.position) << c.type;
}

// Checks the type an operand takes when the other side expects a given type. A quantifier "?"
// survives the conversion, as in "xs:untypedAtomic?" becoming "xs:double?".
TEST_F(TypesXQuery, ConvertirOperande) {
  struct TCas {
    const char* type;
    const char* attendu_;
    const char* resultat;
  };
  // An untyped operand facing a numeric type becomes xs:double, not that type: xs:integer,
  // xs:decimal and xs:float all lead there. Facing xs:string, xs:date or xs:boolean it takes the
  // expected type. An operand that is already xs:string or xs:boolean is left alone.
  const TCas cas[] = {
      {"xs:untypedAtomic", "xs:double", "xs:double"},
      {"xs:integer", "xs:double", "xs:double"},  // under the root of the tree
      {"xs:string", "xs:double", "xs:string"},
      {"xs:untypedAtomic", "xs:string", "xs:string"},
      {"xs:untypedAtomic", "xs:integer", "xs:double"},
      {"xs:untypedAtomic?", "xs:decimal", "xs:double?"},
      {"xs:untypedAtomic", "xs:float", "xs:double"},
      {"xs:untypedAtomic", "xs:normalizedString", "xs:untypedAtomic"},  // not an atomic type name
      {"xs:untypedAtomic", "xs:date", "xs:date"},
      {"xs:untypedAtomic*", "xs:integer", "xs:untypedAtomic*"},       // not a subtype of "xs:untypedAtomic?"
      {"xs:untypedAtomic?", "xs:boolean", "xs:boolean?"},
      {"xs:untypedAtomic", "item()", "xs:untypedAtomic"},
      {"xs:integer+", "xs:double", "xs:integer+"},
      {"xs:boolean", "xs:double", "xs:boolean"},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(env.ConvertirOperande(c.type, c.attendu_), c.resultat) << c.type << " " << c.attendu_;
}

TEST_F(TypesXQuery, ArithmeticNumbers) {
  struct TCas {
    const char* type;
    int32_t numero;
  };
  // The numbers start at 1, and 0 means that the type has no row: xs:byte is not raised to
  // xs:integer. The quantifier is ignored, so xs:integer* gives 1. xs:untypedAtomic shares 7 with
  // xs:dayTimeDuration.
  const TCas cas[] = {
      {"xs:integer", 1}, {"xs:decimal", 2}, {"xs:float", 3}, {"xs:double", 4}, {"xs:date", 5},
      {"xs:yearMonthDuration", 6}, {"xs:dayTimeDuration", 7}, {"xs:dateTime", 8}, {"xs:time", 9},
      {"xs:integer*", 1}, {"xs:string", 0}, {"xs:byte", 0}, {"xs:untypedAtomic", 7},
  };
  for (const TCas& c : cas) EXPECT_EQ(env.IndiceArithmetique(c.type), c.numero) << c.type;
}

// Walks 5 operators over 9 by 9 types, 405 combinations in all. The 20 numeric entries and 30 date
// and duration entries have a result; the other 355 must give "empty", so an entry added by
// mistake fails as surely as a missing one.
TEST_F(TypesXQuery, EveryEntryOfTheArithmeticTables) {
  const std::vector<std::string> types = {"xs:integer", "xs:decimal", "xs:float", "xs:double", "xs:date",
                                          "xs:yearMonthDuration", "xs:dayTimeDuration", "xs:dateTime", "xs:time"};
  using Cle = std::tuple<std::string, std::string, std::string>;
  // The key is operator, left type, right type. Order counts, so both (date, duration) and
  // (duration, date) have to be listed for fs:plus.
  std::map<Cle, std::string> nonVides;
  for (const char* op : {"fs:plus", "fs:minus", "fs:times", "fs:div", "fs:mod"})
    for (const char* t : {"xs:integer", "xs:decimal", "xs:float", "xs:double"}) nonVides[{op, t, t}] = t;
  const char* d = "xs:date";
  const char* ym = "xs:yearMonthDuration";
  const char* dt = "xs:dayTimeDuration";
  const char* dtm = "xs:dateTime";
  const char* tm = "xs:time";
  const std::tuple<const char*, const char*, const char*, const char*> entrees[] = {
      {"fs:plus", d, dt, d},       {"fs:plus", d, ym, d},       {"fs:plus", dt, d, d},
      {"fs:plus", dt, tm, tm},     {"fs:plus", dt, dtm, dtm},   {"fs:plus", dt, dt, dt},
      {"fs:plus", dtm, ym, dtm},   {"fs:plus", dtm, dt, dtm},   {"fs:plus", tm, dt, tm},
      {"fs:plus", ym, ym, ym},     {"fs:plus", ym, d, d},       {"fs:plus", ym, dtm, dtm},
      {"fs:minus", d, dt, d},      {"fs:minus", d, ym, d},      {"fs:minus", d, d, d},
      {"fs:minus", tm, tm, tm},    {"fs:minus", tm, dt, tm},    {"fs:minus", ym, ym, ym},
      {"fs:minus", dtm, dtm, dt},  {"fs:minus", dtm, ym, dtm},  {"fs:minus", dtm, dt, dtm},
      {"fs:minus", dt, ym, ym},    {"fs:times", "xs:double", dt, dt}, {"fs:times", "xs:double", ym, ym},
      {"fs:times", dt, "xs:double", dt}, {"fs:times", ym, "xs:double", ym},
      {"fs:div", dt, dt, "xs:decimal"},  {"fs:div", ym, ym, "xs:decimal"},
      {"fs:div", dt, "xs:double", dt},   {"fs:div", ym, "xs:double", ym},
  };
  for (const auto& [op, g, dr, r] : entrees) nonVides[{op, g, dr}] = r;
  for (const char* op : {"fs:plus", "fs:minus", "fs:times", "fs:div", "fs:mod"})
    for (const std::string& g : types)
      for (const std::string& dr : types) {
        // find leaves the map as it is, whereas operator[] would insert an empty text for each
        // missing combination.
        const auto it = nonVides.find({op, g, dr});
        const std::string attendu = it == nonVides.end() ? "empty" : it->second;
        EXPECT_EQ(env.TypeArithmetique(op, g, dr), attendu) << op << " " << g << " " << dr;
      }
}

TEST_F(TypesXQuery, TypeArithmetique) {
  struct TCas {
    const char* op;
    const char* t1;
    const char* t2;
    const char* attendu;
  };
  // The quantifiers of the operands are multiplied and put on the result, "empty" included: "?"
  // and "+" give "xs:integer*", and xs:integer? with xs:string gives "empty?". Mixed numeric types
  // have no entry, so xs:integer plus xs:double is "empty". fs:idiv accepts subtypes of xs:integer
  // such as xs:byte, which the tables do not know.
  const TCas cas[] = {
      {"fs:plus", "xs:integer", "xs:integer", "xs:integer"},
      {"fs:plus", "xs:integer", "xs:double", "empty"},
      {"FS:PLUS", "xs:integer", "xs:integer", "xs:integer"},
      {"fs:minus", "xs:dateTime", "xs:dateTime", "xs:dayTimeDuration"},
      {"fs:plus", "xs:string", "xs:integer", "empty"},
      {"fs:plus", "xs:integer*", "xs:integer", "xs:integer*"},
      {"fs:plus", "xs:integer?", "xs:integer+", "xs:integer*"},
      {"fs:plus", "xs:integer?", "xs:string", "empty?"},
      {"fs:idiv", "xs:integer", "xs:integer", "xs:integer"},
      {"fs:idiv", "xs:byte", "xs:integer", "xs:integer"},
      {"fs:idiv", "xs:decimal", "xs:integer", "empty"},
      {"fs:idiv", "xs:integer?", "xs:integer", "empty?"},
      {"fs:autre", "xs:integer", "xs:integer", "empty"},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(env.TypeArithmetique(c.op, c.t1, c.t2), c.attendu) << c.op << " " << c.t1 << " " << c.t2;
}

}  // namespace essai_xquery_types_xquery
