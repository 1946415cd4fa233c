/*
 * Computes with static types written as text: it splits a type at its top-level operator, tests
 * whether one type is a subtype of another, works out occurrence indicators and gives the result
 * type of an arithmetic operator. PositionOperateur does the splitting, and the recursive
 * operations take the pieces apart until a single name is left. EstSousType then settles names
 * against the tree that the constructor builds, and sends composite types to a helper chosen by
 * the form of the right-hand type; the helpers call it back with shorter texts. The arithmetic
 * tables are also filled in the constructor, and TypeArithmetique reads them through operand
 * numbers that are themselves found by subtype tests.
 */
#include "webservice/xquery/TypesXQuery.h"

#include <initializer_list>
#include <span>
#include <string_view>

namespace kc {

namespace txq {

bool Egal(const std::string& a, const char* b) { return NomsEgauxXQuery(a, b); }

// 1-based position of the first c, 0 when absent.
int32_t Pos(const std::string& t, char c) {
  // Moves from the 0-based index of std::string to the 1-based positions used for type texts,
  // which leaves 0 free to mean "absent".
  const size_t p = t.find(c);
  return p == std::string::npos ? 0 : static_cast<int32_t>(p) + 1;
}

// The '\0' given for an empty text is neither an operator nor an occurrence indicator, so callers
// can test the answer without checking for emptiness first.
char Dernier(const std::string& t) { return t.empty() ? '\0' : t.back(); }
std::string SansDernier(const std::string& t) { return t.empty() ? t : t.substr(0, t.size() - 1); }
// The text inside the parentheses of one group.
std::string SansParentheses(const std::string& t) { return t.size() < 2 ? std::string() : t.substr(1, t.size() - 2); }
bool EstQuantificateur(char c) { return c == '*' || c == '+' || c == '?'; }

// The texts before and after the character at position a.
std::string Avant(const std::string& t, int32_t a) { return t.substr(0, static_cast<size_t>(a - 1)); }
// With 1-based positions, the index a is already the character after the operator: for "a|b" and
// position 2, Avant gives "a" and Apres gives "b".
std::string Apres(const std::string& t, int32_t a) { return t.substr(static_cast<size_t>(a)); }

// The position of the ")" that closes the "(" at position o; 0 when none does.
int32_t Fermeture(const std::string& t, int32_t o) {
  // The "(" at o is counted before the loop starts, so the scan begins just after it. In "(a(b)c)"
  // from 1, position 5 gives two opened and one closed, and position 7 evens the counts and is the
  // answer.
  int32_t ouvertes = 1, fermees = 0;
  for (int32_t i = o + 1; i <= static_cast<int32_t>(t.size()); ++i) {
    if (t[static_cast<size_t>(i - 1)] == '(') ++ouvertes;
    if (t[static_cast<size_t>(i - 1)] == ')') ++fermees;
    if (ouvertes == fermees) return i;
  }
  return 0;
}

// Rows and columns of the quantifier tables: "1", "?", "+", "*".
constexpr const char* kQuantificateurs[4] = {"1", "?", "+", "*"};
// Indexed by the numbers of the two indicators. The result admits whatever either side admits: "?"
// (1) with "+" (2) gives 3, "*". The table is symmetric, so the order of the operands does not
// matter.
constexpr int kChoix[4][4] = {{0, 1, 2, 3}, {1, 1, 3, 3}, {2, 3, 2, 3}, {3, 3, 3, 3}};
// Two types in a row give "+" as soon as one side is "1" or "+", since at least one item is then
// present; "?" and "*" in any pairing give "*".
constexpr int kSequence[4][4] = {{2, 2, 2, 2}, {2, 3, 2, 3}, {2, 2, 2, 2}, {2, 3, 2, 3}};

// Matched by name alone, without looking at the tree: a derived name such as "xs:integer" is not
// in the list and is not found by descent from "xs:decimal".
constexpr const char* kTypesAtomiques[] = {
    "xs:string",      "xs:boolean",   "xs:decimal", "xs:float",     "xs:double",       "xs:duration",
    "xs:DateTime",    "xs:time",      "xs:date",    "xs:gYearMonth", "xs:gYear",       "xs:gMonthDay",
    "xs:hexBinary",   "xs:base64Binary", "xs:anyURI", "xs:QName",    "xs:NOTATION",     "xs:untypedAtomic"};

// The operand numbers of the arithmetic tables, the first subtype test that holds.
struct TIndiceArithmetique {
  const char* Type;
  int32_t Numero;
};
// The order matters because the wider numeric types must be tried first. "xs:integer" is also a
// subtype of "xs:decimal", so if it stood earlier an operand of type "xs:decimal" would get number
// 1 instead of 2. For the same reason "xs:double" stands before "xs:decimal".
constexpr TIndiceArithmetique kIndicesArithmetiques[] = {
    {"xs:time", 9}, {"xs:dateTime", 8}, {"xs:dayTimeDuration", 7}, {"xs:yearMonthDuration", 6}, {"xs:date", 5},
    {"xs:double", 4}, {"xs:float", 3}, {"xs:decimal", 2}, {"xs:integer", 1}};

// These values index both the arithmetic tables and kNomsArithmetiques, and must agree with the
// Numero column above. 0 is kept for an operand that matches no type.
enum : int32_t { kInteger = 1, kDecimal, kFloat, kDouble, kDate, kYearMonth, kDayTime, kDateTime, kTime };
constexpr const char* kNomsArithmetiques[10] = {
    "",        "xs:integer", "xs:decimal", "xs:float", "xs:double", "xs:date", "xs:yearMonthDuration",
    "xs:dayTimeDuration", "xs:dateTime", "xs:time"};

// One cell of an operator's table: row Gauche, column Droite, and the number of the result's name.
struct TEntreeArithmetique {
  int32_t Gauche, Droite, Resultat;
};
// The lookup does not swap operands, so a sum allowed both ways needs two entries, as for a date
// plus a duration and a duration plus a date.
constexpr TEntreeArithmetique kPlus[] = {
    {kDate, kDayTime, kDate},         {kDate, kYearMonth, kDate},         {kDayTime, kDate, kDate},
    {kDayTime, kTime, kTime},         {kDayTime, kDateTime, kDateTime},   {kDayTime, kDayTime, kDayTime},
    {kDateTime, kYearMonth, kDateTime}, {kDateTime, kDayTime, kDateTime}, {kTime, kDayTime, kTime},
    {kYearMonth, kYearMonth, kYearMonth}, {kYearMonth, kDate, kDate},     {kYearMonth, kDateTime, kDateTime}};
// A duration minus a date has no entry here, so that cell keeps "empty" and the operands are
// refused.
constexpr TEntreeArithmetique kMinus[] = {
    {kDate, kDayTime, kDate},           {kDate, kYearMonth, kDate},          {kDate, kDate, kDate},
    {kTime, kTime, kTime},              {kTime, kDayTime, kTime},            {kYearMonth, kYearMonth, kYearMonth},
    {kDateTime, kDateTime, kDayTime},   {kDateTime, kYearMonth, kDateTime},  {kDateTime, kDayTime, kDateTime},
    {kDayTime, kYearMonth, kYearMonth}};
constexpr TEntreeArithmetique kTimes[] = {{kDouble, kDayTime, kDayTime},
                                          {kDouble, kYearMonth, kYearMonth},
                                          {kDayTime, kDouble, kDayTime},
                                          {kYearMonth, kDouble, kYearMonth}};
// Dividing a duration by another of the same kind gives a plain number, "xs:decimal"; dividing it
// by a double keeps the kind of duration.
constexpr TEntreeArithmetique kDiv[] = {{kDayTime, kDayTime, kDecimal},
                                        {kYearMonth, kYearMonth, kDecimal},
                                        {kDayTime, kDouble, kDayTime},
                                        {kYearMonth, kDouble, kYearMonth}};

// Every entry "empty" but the four numeric types with themselves and the
// operator's own entries.
void Remplir(TTableArithmetiqueXQuery& table, std::span<const TEntreeArithmetique> entrees) {
  // The fill comes first because the later steps overwrite cells. Row 0 and column 0 are not
  // touched again, so an operand without a number always meets "empty".
  for (auto& ligne : table) ligne.fill("empty");
  for (int32_t i = kInteger; i <= kDouble; ++i) table[i][i] = kNomsArithmetiques[i];
  for (const TEntreeArithmetique& e : entrees) table[e.Gauche][e.Droite] = kNomsArithmetiques[e.Resultat];
}

// A chain of types, each under the one before it, hung under aPere; answers the last.
Intf<IElementType> Chaine(const Intf<IElementType>& aPere, std::initializer_list<const char*> noms) {
  // Returning the last node lets the caller hang several branches under it. Names passed in one
  // call become descendants of one another, while siblings need separate calls with the same
  // aPere.
  Intf<IElementType> pere = aPere;
  for (const char* nom : noms) {
    Intf<IElementType> e = NouvelElementType(nom);
    e->AttacherA(pere);
    pere = e;
  }
  return pere;
}

}  // namespace txq


TEnvironnementParserXQuery::TEnvironnementParserXQuery(bool AllouerContexte) : TCustomParseurCode(AllouerContexte) {
  FArbreTypeSimple = NouvelElementType("xs:untypedAtomic");
  // The token node is kept because three branches start from it: "xs:language", "xs:NMTOKEN" and
  // "xs:Name".
  const Intf<IElementType> token = txq::Chaine(FArbreTypeSimple, {"xs:string", "xs:normalizedString", "xs:token"});
  txq::Chaine(token, {"xs:language"});
  txq::Chaine(token, {"xs:NMTOKEN"});
  const Intf<IElementType> ncname = txq::Chaine(token, {"xs:Name", "xs:NCName"});
  // One call per name makes the three siblings under "xs:NCName"; a single call with all three
  // would make "xs:IDREF" a kind of "xs:ID".
  for (const char* n : {"xs:ID", "xs:IDREF", "xs:ENTITY"}) txq::Chaine(ncname, {n});
  // "xs:double" and "xs:float" have no node in this tree; DeriveDe adds the link from "xs:decimal"
  // to "xs:double" itself.
  const Intf<IElementType> integer = txq::Chaine(FArbreTypeSimple, {"xs:decimal", "xs:integer"});
  txq::Chaine(integer, {"xs:nonPositiveInteger", "xs:negativeInteger"});
  txq::Chaine(integer, {"xs:long", "xs:int", "xs:short", "xs:byte"});
  const Intf<IElementType> nonNegatif = txq::Chaine(integer, {"xs:nonNegativeInteger"});
  txq::Chaine(nonNegatif, {"xs:positiveInteger"});
  txq::Chaine(nonNegatif, {"xs:unsignedLong", "xs:unsignedInt", "xs:unsignedShort", "xs:unsignedByte"});
  const Intf<IElementType> duree = txq::Chaine(FArbreTypeSimple, {"xs:duration"});
  txq::Chaine(duree, {"xs:yearMonthDuration"});
  txq::Chaine(duree, {"xs:dayTimeDuration"});

  txq::Remplir(FPlus, txq::kPlus);
  txq::Remplir(FMinus, txq::kMinus);
  txq::Remplir(FTimes, txq::kTimes);
  txq::Remplir(FDiv, txq::kDiv);
  // With no entries of its own, this operator keeps just the results for two operands of the same
  // numeric type.
  txq::Remplir(FMod, {});
}

TEnvironnementParserXQuery::~TEnvironnementParserXQuery() = default;

bool TEnvironnementParserXQuery::EstTypeSimple(const std::string& aType) {
  // Parentheses do not count, so "item()" is a simple type and is compared as a name.
  return aType.find_first_of(",&*|?+") == std::string::npos;
}

bool TEnvironnementParserXQuery::EstTypeAtomique(const std::string& aType) {
  for (const char* n : txq::kTypesAtomiques)
    if (txq::Egal(aType, n)) return true;
  return false;
}

int32_t TEnvironnementParserXQuery::FinParenthese(const std::string& aTexte) {
  // The first character is taken to be "(" without a check. "(a|b)*" closes at 5 and gives 6, the
  // place of the "*".
  const int32_t f = aTexte.empty() ? 0 : txq::Fermeture(aTexte, 1);
  return f ? f + 1 : static_cast<int32_t>(aTexte.size());
}

int32_t TEnvironnementParserXQuery::PositionOperateur(const std::string& aType) {
  const int32_t longueur = static_cast<int32_t>(aType.size());
  // A plain name ends here, with or without its indicator: "xs:integer?" gives 11, its whole
  // length.
  if (aType.find_first_of("|&,()") == std::string::npos) return longueur;
  const int32_t o = txq::Pos(aType, '(');
  // Without a group, the first "|", else "&", else ","; an operator before
  // the first group splits there too.
  for (char op : {'|', '&', ','}) {
    // The order of the loop sets the precedence: "|" is looked for first and so binds least.
    // "a,b|c" splits at 4 into "a,b" and "c", although the comma comes earlier. Operators past the
    // first "(" are passed over, as they may lie inside the group: "a,(b|c)" splits at 2.
    const int32_t p = txq::Pos(aType, op);
    if (p > 0 && (o == 0 || p < o)) return p;
  }
  const int32_t ferme = o ? txq::Fermeture(aType, o) : 0;
  if (ferme == 0) return longueur;  // unbalanced: taken as one type
  const int32_t p = ferme + 1;      // just after the group
  // A group that ends the text: the whole text when it opens it, else the
  // parentheses of a name such as "item()".
  if (p > longueur) return o == 1 ? 0 : longueur;
  // An occurrence indicator after the group, then an operator.
  if (p < longueur && txq::EstQuantificateur(aType[static_cast<size_t>(p - 1)])) {
    // In "(a|b)*,c" the group closes at 5, p is 6 on the "*", and the comma after it gives 7, so
    // the "*" stays with the left part. In "(a|b)*" nothing follows, and 6, the length, marks a
    // single type.
    const char suivant = aType[static_cast<size_t>(p)];
    if (suivant == '|' || suivant == ',' || suivant == '&') return p + 1;
  }
  return p;
}

bool TEnvironnementParserXQuery::DeriveDe(const std::string& aSuper, const std::string& aSous) {
  // The tree holds no "xs:double", so this rule stands in for the missing branch. The inner call
  // asks about "xs:decimal" and therefore goes no deeper than one level: "xs:integer" is accepted
  // because "xs:decimal" is on its path.
  if (txq::Egal(aSuper, "xs:double") && (txq::Egal(aSous, "xs:decimal") || DeriveDe("xs:decimal", aSous))) return true;
  std::vector<Intf<IElementType>> chemin;
  Intf<IElementType> trouve;
  FArbreTypeSimple->ChercherChemin(aSous, &chemin, trouve);
  // A name outside the tree, such as "xs:date" or "item()", derives from nothing and can match by
  // equality of names alone.
  if (!trouve) return false;
  for (const Intf<IElementType>& e : chemin)
    if (NomsEgauxXQuery(e->GetNom(), aSuper)) return true;
  return false;
}

bool TEnvironnementParserXQuery::EstSousType(const std::string& a, const std::string& b) {
  // Depth 0 means a call from outside, so the cache lives for one outer question. Nested calls
  // find the depth already raised and keep the answers gathered so far.
  if (FProfondeurSousType == 0) FCacheSousType.clear();
  auto cle = std::make_pair(a, b);
  if (auto it = FCacheSousType.find(cle); it != FCacheSousType.end()) return it->second;
  // Lowers the depth on each way out, exceptions included. If the count stayed above 0, later
  // outer calls would no longer clear the cache.
  struct TProfondeur {
    int32_t& p;
    explicit TProfondeur(int32_t& x) : p(x) { ++p; }
    ~TProfondeur() { --p; }
  } profondeur(FProfondeurSousType);

  bool r = false;
  if (EstTypeSimple(a) && EstTypeSimple(b)) {
    r = NomsEgauxXQuery(a, b) || DeriveDe(b, a);
    // These two corrections must follow the general test, as they override it. "xs:untypedAtomic"
    // is the root, so descent alone would make "xs:string" and "xs:duration" its subtypes;
    // "xs:anyAtomicType" is not in the tree, so descent alone would give it none.
    if (txq::Egal(b, "xs:untypedAtomic") && (txq::Egal(a, "xs:string") || txq::Egal(a, "xs:duration"))) r = false;
    if (txq::Egal(b, "xs:anyAtomicType") && (EstTypeAtomique(a) || txq::Egal(a, "xs:untypedAtomic"))) r = true;
  } else if (a.empty() || b.empty()) {
    // Needed before the split: an empty text has position 0, would be taken for a group, unwrapped
    // to an empty text again, and the recursion would not end.
    r = false;
  } else {
    // Groups are unwrapped first, a before b, so the helpers below receive positions of at least
    // 1. For "xs:integer" against "xs:decimal?", pb is 11, the length of b, and the "?" leads to
    // EstSousTypeOptionnel, which compares the two bare names.
    const int32_t pa = PositionOperateur(a), pb = PositionOperateur(b);
    if (pa == 0) {
      r = EstSousType(txq::SansParentheses(a), b);
    } else if (pb == 0) {
      r = EstSousType(a, txq::SansParentheses(b));
    } else if (pb == static_cast<int32_t>(b.size())) {
      // b is one type: only an occurrence indicator can follow it.
      switch (txq::Dernier(b)) {
        case '?': r = EstSousTypeOptionnel(a, b); break;
        case '+': r = EstSousTypePlus(a, b); break;
        case '*': r = EstSousTypeEtoile(a, b); break;
        default:
          // A choice is a subtype of one type when both its branches are.
          r = a[static_cast<size_t>(pa - 1)] == '|' && pa < static_cast<int32_t>(a.size()) &&
              EstSousType(txq::Avant(a, pa), b) && EstSousType(txq::Apres(a, pa), b);
      }
    } else {
      switch (b[static_cast<size_t>(pb - 1)]) {
        case ',': r = EstSousTypeSequence(a, b); break;
        case '&': r = EstSousTypeTous(a, b); break;
        case '|': r = EstSousTypeChoix(a, b); break;
        default: r = false;
      }
    }
  }
  FCacheSousType.emplace(std::move(cle), r);
  return r;
}

namespace txq {

// The occurrence indicator that a type carries at its top level ('\0' for
// none): a composite type ending with one ("a|b*") carries none.
char QuantificateurPorte(const std::string& t) {
  const char d = Dernier(t);
  // The position must equal the length for the indicator to cover the whole type: "(a|b)*" carries
  // "*", but "a|b*" splits at 2 and its "*" belongs to b.
  return EstQuantificateur(d) && TEnvironnementParserXQuery::PositionOperateur(t) == static_cast<int32_t>(t.size())
             ? d
             : '\0';
}

// The operator of a composite type at its top level ('\0' for none).
char OperateurDe(const std::string& t, int32_t p) {
  // Position 0 is a group and the full length is a single type; neither has an operator at its top
  // level.
  if (p <= 0 || p >= static_cast<int32_t>(t.size())) return '\0';
  const char c = t[static_cast<size_t>(p - 1)];
  return c == '|' || c == '&' || c == ',' ? c : '\0';
}

}  // namespace txq

bool TEnvironnementParserXQuery::EstSousTypeOptionnel(const std::string& a, const std::string& b) {
  const char q = txq::QuantificateurPorte(a);
  // An indicator on both sides cancels out, and a bare type is held against what b allows. "+" and
  // "*" are refused below because they admit several items.
  if (q == '?') return EstSousType(txq::SansDernier(a), txq::SansDernier(b));
  if (q == '\0') return EstSousType(a, txq::SansDernier(b));
  return false;
}

bool TEnvironnementParserXQuery::EstSousTypePlus(const std::string& a, const std::string& b) {
  const char q = txq::QuantificateurPorte(a);
  if (q == '+') return EstSousType(txq::SansDernier(a), txq::SansDernier(b));
  // Both indicators admit no item at all, which "+" excludes.
  if (q == '*' || q == '?') return false;
  if (EstTypeSimple(a)) return EstSousType(a, txq::SansDernier(b));
  const int32_t pa = PositionOperateur(a);
  // The parts are tested against the whole of b, with its "+". "xs:integer,xs:decimal" is accepted
  // by "xs:decimal+" because each half is accepted on its own.
  return EstSousType(txq::Avant(a, pa), b) && EstSousType(txq::Apres(a, pa), b);
}

bool TEnvironnementParserXQuery::EstSousTypeEtoile(const std::string& a, const std::string& b) {
  // "*" admits any number of items, so whichever indicator a carries can be dropped: "xs:integer?"
  // against "xs:decimal*" comes down to "xs:integer" against "xs:decimal".
  if (txq::QuantificateurPorte(a) != '\0') return EstSousType(txq::SansDernier(a), txq::SansDernier(b));
  if (EstTypeSimple(a)) return EstSousType(a, txq::SansDernier(b));
  const int32_t pa = PositionOperateur(a);
  return EstSousType(txq::Avant(a, pa), b) && EstSousType(txq::Apres(a, pa), b);
}

bool TEnvironnementParserXQuery::EstSousTypeSequence(const std::string& a, const std::string& b) {
  const int32_t pa = PositionOperateur(a), pb = PositionOperateur(b);
  if (txq::OperateurDe(a, pa) != ',') return false;
  // Parts are paired from the left, and the rest is compared as a shorter sequence. "a,b" against
  // "a,b,c" ends with "b" against "b,c", which fails because a single type has no comma.
  return EstSousType(txq::Avant(a, pa), txq::Avant(b, pb)) && EstSousType(txq::Apres(a, pa), txq::Apres(b, pb));
}

bool TEnvironnementParserXQuery::EstSousTypeTous(const std::string& a, const std::string& b) {
  const int32_t pa = PositionOperateur(a), pb = PositionOperateur(b);
  const std::string a1 = txq::Avant(a, pa), a2 = txq::Apres(a, pa), b1 = txq::Avant(b, pb), b2 = txq::Apres(b, pb);
  switch (txq::OperateurDe(a, pa)) {
    case '|': return EstSousType(a1, b) && EstSousType(a2, b);
    case ',':
      // A sequence has a fixed order while "&" accepts either one, so both pairings are tried:
      // "a,b" is a subtype of "b&a" through the second.
      return (EstSousType(a1, b1) && EstSousType(a2, b2)) || (EstSousType(a1, b2) && EstSousType(a2, b1));
    case '&':
      return EstSousType(a1, b1) && EstSousType(a1, b2) && EstSousType(a2, b1) && EstSousType(a2, b2);
    default: return false;
  }
}

bool TEnvironnementParserXQuery::EstSousTypeChoix(const std::string& a, const std::string& b) {
  const int32_t pa = PositionOperateur(a), pb = PositionOperateur(b);
  const std::string b1 = txq::Avant(b, pb), b2 = txq::Apres(b, pb);
  if (txq::OperateurDe(a, pa) == '|') {
    const std::string a1 = txq::Avant(a, pa), a2 = txq::Apres(a, pa);
    if ((EstSousType(a1, b1) || EstSousType(a1, b2)) && (EstSousType(a2, b1) || EstSousType(a2, b2))) return true;
    // Covers a choice nested in one branch of b. For "a|b" against "(a|b)|c" the test above fails,
    // since "a" alone is not a subtype of the choice "(a|b)", but the whole of a matches the first
    // branch.
    if (EstSousType(a, b1) || EstSousType(a, b2)) return true;
    return EstSousType(a1, b) && EstSousType(a2, b);
  }
  if (txq::OperateurDe(a, pa) == '&' || txq::OperateurDe(a, pa) == ',') return EstSousType(a, b1) || EstSousType(a, b2);
  // One type against a choice is not a subtype: ConvertirOperande relies on
  // it, its test against "(xs:untypedAtomic|xs:string)" would otherwise take
  // every type of the tree.
  return false;
}

int32_t TEnvironnementParserXQuery::IndiceQuantificateur(const std::string& aQuantificateur) {
  for (int32_t i = 0; i < 4; ++i)
    if (aQuantificateur == txq::kQuantificateurs[i]) return i;
  // An unknown indicator counts as "1", which keeps the index within the 4 by 4 tables.
  return 0;
}

std::string TEnvironnementParserXQuery::QuantificateurChoix(const std::string& q1, const std::string& q2) {
  return txq::kQuantificateurs[txq::kChoix[IndiceQuantificateur(q1)][IndiceQuantificateur(q2)]];
}

std::string TEnvironnementParserXQuery::QuantificateurProduit(const std::string& q1, const std::string& q2) {
  // An indicator applied over another combines by the choice table: "+" under "?" gives "*".
  return QuantificateurChoix(q1, q2);
}

std::string TEnvironnementParserXQuery::QuantificateurSequence(const std::string& q1, const std::string& q2) {
  return txq::kQuantificateurs[txq::kSequence[IndiceQuantificateur(q1)][IndiceQuantificateur(q2)]];
}

std::string TEnvironnementParserXQuery::Quantificateur(const std::string& aType) {
  const int32_t longueur = static_cast<int32_t>(aType.size());
  const int32_t p = PositionOperateur(aType);
  // Testing the length before 0 also stops the recursion for an empty text, where both are 0.
  if (p == longueur) {
    // The inner occurrence is combined with the outer indicator: "(a,b)?" has "+" inside, and with
    // "?" the answer is "*".
    if (txq::EstQuantificateur(txq::Dernier(aType)))
      return QuantificateurProduit(Quantificateur(txq::SansDernier(aType)), std::string(1, txq::Dernier(aType)));
    return txq::Egal(aType, "empty") ? "?" : "1";
  }
  if (p == 0) return Quantificateur(txq::SansParentheses(aType));
  const std::string q1 = Quantificateur(txq::Avant(aType, p)), q2 = Quantificateur(txq::Apres(aType, p));
  // "&" follows the sequence rule, since both of its parts are present whatever their order.
  return aType[static_cast<size_t>(p - 1)] == '|' ? QuantificateurChoix(q1, q2) : QuantificateurSequence(q1, q2);
}

std::string TEnvironnementParserXQuery::AppliquerQuantificateur(const std::string& aType,
                                                                const std::string& aQuantificateur) {
  if (aQuantificateur == "1") return aType;
  // A type that already has an indicator is not simple and gets parentheses, so "xs:integer?" with
  // "*" becomes "(xs:integer?)*" rather than a name ending in two indicators.
  if (EstTypeSimple(aType)) return aType + aQuantificateur;
  return "(" + aType + ")" + aQuantificateur;
}

std::string TEnvironnementParserXQuery::TypePremier(const std::string& aType) {
  const int32_t longueur = static_cast<int32_t>(aType.size());
  const int32_t p = PositionOperateur(aType);
  if (p == longueur) {
    if (txq::EstQuantificateur(txq::Dernier(aType))) return TypePremier(txq::SansDernier(aType));
    return txq::Egal(aType, "empty") ? "none" : aType;
  }
  if (p == 0) return TypePremier(txq::SansParentheses(aType));
  // Whatever the operator was, the parts come back as a choice without groups: "(a,b*)+" gives
  // "a|b".
  return TypePremier(txq::Avant(aType, p)) + "|" + TypePremier(txq::Apres(aType, p));
}

std::string TEnvironnementParserXQuery::ConvertirOperande(const std::string& aType, const std::string& aAttendu) {
  if (!EstSousType(aType, "xs:untypedAtomic?")) return aType;
  // The occurrence is taken before the name is replaced, then put back on the new one.
  // "xs:untypedAtomic?" where "xs:decimal" is expected gives "xs:double?", and where "xs:date" is
  // expected gives "xs:date?".
  const std::string q = Quantificateur(aType);
  if (EstSousType(aAttendu, "(xs:untypedAtomic|xs:string)")) return AppliquerQuantificateur("xs:string", q);
  if (EstSousType(aAttendu, "xs:decimal") || EstSousType(aAttendu, "xs:double") || EstSousType(aAttendu, "xs:float"))
    return AppliquerQuantificateur("xs:double", q);
  if (!EstSousType(aAttendu, "((((xs:untypedAtomic|xs:string)|xs:decimal)|xs:double)|xs:float)") &&
      EstTypeAtomique(aAttendu))
    return AppliquerQuantificateur(aAttendu, q);
  return aType;
}

int32_t TEnvironnementParserXQuery::IndiceArithmetique(const std::string& aType) {
  // The listed type is tested as a subtype of the operand, not the reverse. An operand with an
  // indicator thus finds the number of its bare name: "xs:integer?" gives 1.
  for (const txq::TIndiceArithmetique& i : txq::kIndicesArithmetiques)
    if (EstSousType(i.Type, aType)) return i.Numero;
  return 0;
}

std::string TEnvironnementParserXQuery::TypeArithmetique(const std::string& aOperateur, const std::string& t1,
                                                         const std::string& t2) {
  // Stays in place for an unknown operator, so that operator is refused like a bad pair of
  // operands.
  std::string r = "empty";
  if (txq::Egal(aOperateur, "fs:idiv")) {
    if (EstSousType(t1, "xs:integer") && EstSousType(t2, "xs:integer")) r = "xs:integer";
  } else {
    const TTableArithmetiqueXQuery* table = nullptr;
    if (txq::Egal(aOperateur, "fs:plus")) table = &FPlus;
    else if (txq::Egal(aOperateur, "fs:minus")) table = &FMinus;
    else if (txq::Egal(aOperateur, "fs:div")) table = &FDiv;
    else if (txq::Egal(aOperateur, "fs:times")) table = &FTimes;
    else if (txq::Egal(aOperateur, "fs:mod")) table = &FMod;
    if (table) r = (*table)[IndiceArithmetique(t1)][IndiceArithmetique(t2)];
  }
  // The lookup ignores indicators, so they are put back here: "xs:integer?" plus "xs:integer"
  // gives "xs:integer?". A refusal can also carry one, as in "empty?", so a caller must look for
  // "empty" inside the result and not compare the whole text.
  return AppliquerQuantificateur(r, QuantificateurProduit(Quantificateur(t1), Quantificateur(t2)));
}

}  // namespace kc
