/*
 * Implements the nodes of the parse tree and of the simple-type tree, with the text and name
 * helpers they share. A node is made by a factory function, filled from its children by rank, and
 * hangs under a parent once AttacherA puts a counted reference in that parent's list. Searches go
 * depth first from the node asked and compare names by the locale, whereas EstNomme compares in
 * ASCII upper case.
 */
#include "webservice/xquery/ElementsXQuery.h"

#include <algorithm>
#include <utility>

#include "core/base/Exception.h"
#include "platform/Collation.h"

namespace kc {

std::string TrimXQuery(const std::string& texte) {
  // The casts to unsigned keep UTF-8 bytes of 128 and more, which a signed char would make
  // negative and so trim. A text of blanks leaves debut equal to fin, hence an empty result.
  size_t debut = 0, fin = texte.size();
  while (debut < fin && static_cast<unsigned char>(texte[debut]) <= 32) ++debut;
  while (fin > debut && static_cast<unsigned char>(texte[fin - 1]) <= 32) --fin;
  return texte.substr(debut, fin - debut);
}

bool NomsEgauxXQuery(const std::string& a, const std::string& b) {
  return a == b || platform::ComparerTexte(a, b) == 0;
}

namespace {

// ASCII upper case only: accented letters stay as they are.
std::string MajusculesAsciiXQuery(const std::string& texte) {
  std::string r = texte;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

template <class T>
const T& FilsAuRang(const std::vector<T>& fils, int32_t rang) {
  // The reference returned points into the vector, so it holds until the list next changes. An
  // empty list refuses rank 0 too.
  if (rang < 0 || static_cast<size_t>(rang) >= fils.size())
    throw ERangeError("Index de liste hors limites (" + std::to_string(rang) + ")");
  return fils[static_cast<size_t>(rang)];
}

}  // namespace

// ---- TElementParserXQuery ----

TElementParserXQuery::TElementParserXQuery(std::string aNom, int32_t aColonne, int32_t aLigne)
    : FColonneDebut(aColonne), FLigneDebut(aLigne), FNom(std::move(aNom)) {}

Intf<IElementParserXQuery> TElementParserXQuery::Chercher(const std::string& aNom) {
  if (NomsEgauxXQuery(FNom, aNom)) return Intf<IElementParserXQuery>(this);
  for (const auto& f : FFils)
    if (Intf<IElementParserXQuery> r = f->Chercher(aNom)) return r;
  return nullptr;
}

bool TElementParserXQuery::EstNomme(const std::string& aNom) {
  return MajusculesAsciiXQuery(FNom) == MajusculesAsciiXQuery(aNom);
}

int32_t TElementParserXQuery::AjouterFils(const Intf<IElementParserXQuery>& aFils) {
  FFils.push_back(aFils);
  return static_cast<int32_t>(FFils.size()) - 1;
}

void TElementParserXQuery::AttacherA(const Intf<IElementParserXQuery>& aPere) {
  if (aPere) aPere->AjouterFils(Intf<IElementParserXQuery>(this));
}

Intf<IElementParserXQuery> TElementParserXQuery::GetFils(int32_t aRang) { return FilsAuRang(FFils, aRang); }

void TElementParserXQuery::AjouterTypeDuFils(int32_t aRang) { FType += FilsAuRang(FFils, aRang)->GetType(); }

void TElementParserXQuery::AjouterTexte(const std::string& aTexte) {
  // With an empty FTexte the outer trim removes the joining blank. "a" and " b" give "a" + " " + "
  // b", so two blanks stay inside.
  FTexte = TrimXQuery(TrimXQuery(FTexte) + " " + aTexte);
}

void TElementParserXQuery::AjouterTexteDuFils(int32_t aRang) {
  AjouterTexte(TrimXQuery(FilsAuRang(FFils, aRang)->GetTexte()));
}

std::string TElementParserXQuery::GetArborescence() {
  std::string r = "\r\n" + FNom + "(" + FTexte + ")";
  if (FFils.empty()) return r;
  r += " -> ";
  for (const auto& f : FFils) r += f->GetNom() + " ";
  // A child's drawing already begins with "\r\n", so a blank line separates it: A(t) over B gives
  // "\r\nA(t) -> B \r\n\r\nB()".
  for (const auto& f : FFils) r += "\r\n" + f->GetArborescence();
  return r;
}

Intf<IElementParserXQuery> NouvelElementParserXQuery(const std::string& aNom, int32_t aColonne, int32_t aLigne) {
  return NouvelleInterface<IElementParserXQuery, TElementParserXQuery>(aNom, aColonne, aLigne);
}

// ---- TElementType ----

TElementType::TElementType(std::string aNom) : FNom(std::move(aNom)) {}

int32_t TElementType::AjouterFils(const Intf<IElementType>& aFils) {
  FFils.push_back(aFils);
  return static_cast<int32_t>(FFils.size()) - 1;
}

void TElementType::AttacherA(const Intf<IElementType>& aPere) {
  if (aPere) aPere->AjouterFils(Intf<IElementType>(this));
}

void TElementType::ChercherChemin(const std::string& aNom, std::vector<Intf<IElementType>>* aChemin,
                                  Intf<IElementType>& resultat) {
  // Cleared on entry, so that a value left by the caller or by a previous child is not taken for a
  // match.
  resultat = nullptr;
  if (NomsEgauxXQuery(FNom, aNom)) {
    resultat = Intf<IElementType>(this);
    return;
  }
  if (FFils.empty()) return;
  // Pushed before the descent, so the path runs downwards: for R over A over B, a search of "B"
  // from R leaves R, A.
  if (aChemin) aChemin->push_back(Intf<IElementType>(this));
  for (const auto& f : FFils) {
    f->ChercherChemin(aNom, aChemin, resultat);
    if (resultat) return;
  }
  // Nothing below: this node's entry goes (the children left theirs out already).
  if (aChemin) aChemin->pop_back();
}

Intf<IElementType> NouvelElementType(const std::string& aNom) {
  return NouvelleInterface<IElementType, TElementType>(aNom);
}

}  // namespace kc
