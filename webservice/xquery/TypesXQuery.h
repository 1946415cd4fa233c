#pragma once
// The static environment of the query parser: what a query declares
// (variables, functions and their signatures, namespaces, modes) and the
// static types with which the productions type their nodes.
//
// Types are texts: a name ("xs:integer", "item()*", "empty"), a type followed
// by an occurrence indicator ("?", "*", "+"), two types joined by "," (a
// sequence), "&" (both, in any order) or "|" (a choice), or a type in
// parentheses. Names compare with the locale's case-insensitive comparison.
// Positions in type texts count the bytes of the UTF-8 text from 1 (the
// operators are ASCII, so the texts split where their characters would);
// 0 means "one group to unwrap".

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "webservice/xquery/CustomParseurCode.h"
#include "webservice/xquery/ElementsXQuery.h"

namespace kc {

// One signature of a function: its parameter types, then its return type.
using TSignatureXQuery = std::vector<std::string>;
// The result types of one arithmetic operator, by the numbers of its operands.
using TTableArithmetiqueXQuery = std::array<std::array<std::string, 10>, 10>;

class TEnvironnementParserXQuery : public TCustomParseurCode {
 public:
  explicit TEnvironnementParserXQuery(bool AllouerContexte);
  ~TEnvironnementParserXQuery() override;

  // Type operations.
  // True when the type holds none of ",", "&", "*", "|", "?", "+".
  static bool EstTypeSimple(const std::string& aType);
  // One of the 18 atomic type names.
  static bool EstTypeAtomique(const std::string& aType);
  // The position of the type's operator at the top level: the length of the
  // text for a single type (with or without an occurrence indicator), 0 for
  // one group in parentheses, else the position of the "|", "&" or ",".
  static int32_t PositionOperateur(const std::string& aType);
  // For a text that starts with "(": the position after the matching ")",
  // or the length of the text when none matches.
  static int32_t FinParenthese(const std::string& aTexte);
  // True when aSuper is a proper ancestor of aSous in the tree of the simple
  // types; "xs:double" is taken as an ancestor of "xs:decimal" and its kin.
  bool DeriveDe(const std::string& aSuper, const std::string& aSous);
  // True when a is a subtype of b.
  bool EstSousType(const std::string& a, const std::string& b);
  // The number of "1", "?", "+", "*" (0 to 3); 0 for anything else.
  static int32_t IndiceQuantificateur(const std::string& aQuantificateur);
  static std::string QuantificateurChoix(const std::string& q1, const std::string& q2);
  static std::string QuantificateurProduit(const std::string& q1, const std::string& q2);
  static std::string QuantificateurSequence(const std::string& q1, const std::string& q2);
  // The occurrence of a type: "1", "?", "+" or "*".
  static std::string Quantificateur(const std::string& aType);
  // The type with the quantifier applied ("(" T ")" Q for a composite type).
  static std::string AppliquerQuantificateur(const std::string& aType, const std::string& aQuantificateur);
  // The type without its occurrence indicators; "none" for "empty".
  static std::string TypePremier(const std::string& aType);
  // The type of an operand of type "xs:untypedAtomic" once converted to the
  // expected type aAttendu; the type itself otherwise.
  std::string ConvertirOperande(const std::string& aType, const std::string& aAttendu);
  // The number (0 to 9) of a type in the arithmetic tables.
  int32_t IndiceArithmetique(const std::string& aType);
  // The result type of "fs:plus", "fs:minus", "fs:times", "fs:div",
  // "fs:mod" or "fs:idiv"; a result holding "empty" refuses the operands.
  std::string TypeArithmetique(const std::string& aOperateur, const std::string& t1, const std::string& t2);

  // Read access for the tests and the resolver.
  const Intf<IElementType>& ArbreTypeSimple() const { return FArbreTypeSimple; }
  const std::string& OrderingMode() const { return FOrderingMode; }
  const std::string& ConstructionMode() const { return FConstructionMode; }

 protected:
  bool EstSousTypeOptionnel(const std::string& a, const std::string& b);
  bool EstSousTypePlus(const std::string& a, const std::string& b);
  bool EstSousTypeEtoile(const std::string& a, const std::string& b);
  bool EstSousTypeSequence(const std::string& a, const std::string& b);
  bool EstSousTypeTous(const std::string& a, const std::string& b);
  bool EstSousTypeChoix(const std::string& a, const std::string& b);

  Intf<IElementType> FArbreTypeSimple;
  std::string FConstructionMode;
  TTableArithmetiqueXQuery FDiv;
  std::vector<std::string> FListeFonction;
  std::vector<std::string> FListeModeNameSpace;
  std::vector<std::string> FListeNomNameSpace;
  // At the number of each function, its signatures; entry 0 unused.
  std::vector<std::vector<TSignatureXQuery>> FListeSignatureFonction;
  std::vector<std::string> FListeTypeVariable;
  std::vector<std::string> FListeURINameSpace;
  std::vector<std::string> FListeVariable;
  TTableArithmetiqueXQuery FMinus;
  TTableArithmetiqueXQuery FMod;
  std::string FOrderingMode = "ordered";
  TTableArithmetiqueXQuery FPlus;
  TTableArithmetiqueXQuery FTimes;
  std::string FURIDeBase;

 private:
  // The answers of EstSousType within one outer call: the composite forms
  // ask the same pairs again and again.
  std::map<std::pair<std::string, std::string>, bool> FCacheSousType;
  int32_t FProfondeurSousType = 0;
};

}  // namespace kc
