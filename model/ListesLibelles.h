#pragma once
// The lists of labels that describe guardians: professions, family
// situations and family links to a student.

#include <cstdint>
#include <string>

#include "model/ListesReference.h"

namespace kc {

// A list of labels (unique) whose articles may be deleted only while no
// record names them.
template <class T>
class TXiListeLibelles : public TXiListeReference<T> {
 public:
  TXiListeLibelles() { FIndexLibelle = this->DeclarerIndex(true, {"Libelle"}); }
  // "" when the number is no article.
  void GetLibelle(uint32_t numero, std::string& libelle) const { libelle = this->Texte(numero, &T::Libelle); }
  TIndexComparaison<T>* FIndexLibelle;
};

struct TypeProfession {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeProfession, (), (Ident, Libelle))
class TXiProfession : public TXiListeLibelles<TypeProfession> {};

struct TypeSituation {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeSituation, (), (Ident, Libelle))
class TXiSituation : public TXiListeLibelles<TypeSituation> {};

struct TypeLienParente {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeLienParente, (), (Ident, Libelle))
class TXiLienParente : public TXiListeLibelles<TypeLienParente> {};

}  // namespace kc
