#pragma once
// What the product's table descriptors share: the business services of the
// base's proxy list, the initial-article managers over the data-model root,
// the references of "who made a change", and the SQL structure of a table
// told as a list of columns, keys and indexes.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <type_traits>

#include "model/AccesseursServices.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXi.h"
#include "model/GenreRessource.h"
#include "model/StructureTable.h"
#include "model/services/TypesServices.h"
#include "netbase/BaseUtilisateurs.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/NetXiKC.h"

namespace kc {

// The service I of the base's proxy list: the service itself when the list
// runs it in this process (a base's local services), else its proxy; null
// when the base has no list or the list does not know I.
template <class I>
Intf<I> ServiceBase(const TBaseXi* base) {
  Intf<I> service;
  GetServiceXi(const_cast<TBaseXi*>(base), service);
  return service;
}

// What the reading of a base calls: the service I among the base's local
// services (those this process runs for it), whatever list the base works on
// meanwhile (a downloaded copy works on the data server's proxies); null
// when the local list has no such service. A base without a local list
// answers as ServiceBase.
bool ChercherServiceLocalBase(const TBaseXi* base, const TGUID& iid, Intf<IInterface>& service);
template <class I>
Intf<I> ServiceLocalBase(const TBaseXi* base) {
  Intf<IInterface> s;
  Intf<I> service;
  InterrogerService(ChercherServiceLocalBase(base, I::IID, s), s, service);
  return service;
}

// The base's table of class T; null without base or table.
template <class T>
T* TableKC(const TBaseXi* base) {
  return base ? base->GetTableFromType<T>() : nullptr;
}

namespace tablesKC {
constexpr bool MemeNom(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}
template <class T, class D>
using TypeChampDe = std::remove_cvref_t<decltype(std::declval<T&>().*std::remove_cvref_t<D>::pointer)>;
}  // namespace tablesKC

// Copies each field of `source` to the field of `cible` that has its name
// and type (matched at compile time), the fields of the records they build
// on included; the other fields stay as they are.
template <class S, class C>
void CopierChampsHomonymes(const S& source, C& cible) {
  using namespace boost::describe;
  boost::mp11::mp_for_each<describe_members<C, mod_public | mod_inherited>>([&](auto dc) {
    using DC = std::remove_cvref_t<decltype(dc)>;
    boost::mp11::mp_for_each<describe_members<S, mod_public | mod_inherited>>([&](auto ds) {
      using DS = std::remove_cvref_t<decltype(ds)>;
      if constexpr (tablesKC::MemeNom(DS::name, DC::name)) {
        if constexpr (std::is_same_v<tablesKC::TypeChampDe<S, DS>, tablesKC::TypeChampDe<C, DC>>)
          cible.*DC::pointer = source.*DS::pointer;
      }
    });
  });
}

// A table whose file record and data-model record hold the same fields:
// both conversions copy them. `Base` is the typed table it builds on.
template <class Base, class R, class F>
class TNetXiCopieChamps : public Base {
 public:
  using Base::Base;
  Intf<IResultat> EnregistrementVersArticle(const F& f, R& a, TypeNetCommande) override {
    CopierChampsHomonymes(f, a);
    return nullptr;
  }
  Intf<IResultat> ArticleVersEnregistrement(const R& a, F& f, TypeNetCommande, uint32_t) override {
    CopierChampsHomonymes(a, f);
    return nullptr;
  }
};

// Over a product table, and over a table shared with the other products.
template <class R, class F>
class TNetXiKCCopie : public TNetXiCopieChamps<TNetXiKCType<R, F>, R, F> {
 public:
  using TNetXiCopieChamps<TNetXiKCType<R, F>, R, F>::TNetXiCopieChamps;
};
template <class R, class F>
class TNetXiTransCopie : public TNetXiCopieChamps<TNetXiTransType<R, F>, R, F> {
 public:
  using TNetXiCopieChamps<TNetXiTransType<R, F>, R, F>::TNetXiCopieChamps;
};

// The text of a short string of an older record. A stored length beyond its
// size raises the short-string message as a failure of the article: the
// article is reported and left out, and the read goes on.
template <class C>
std::string TexteChaineCourte(const C& chaine) {
  try {
    return chaine.Texte();
  } catch (const Exception& e) {
    throw EExceptionDeserialisationArticle(e.what());
  }
}

// The initial-article manager of a product table: the data-model root.
class TGestionnaireArticlesInitiauxKC : public TGestionnaireArticlesInitiaux {
 public:
  explicit TGestionnaireArticlesInitiauxKC(TBaseXi* base) : FBaseXiKC(RacineKC(base)) {}

 protected:
  TBaseXiKC* FBaseXiKC;
};

// Who made a change, read from its kind and ident: a user copy or a
// resource, required, no article when not found (without error).
TypeModifiant ModifiantDepuisFichier(TBaseXi* base, TypeGenreModifiant genre, uint32_t ident,
                                     TXiClientServeur_* source, Intf<IResultat>& erreurs);
// The table of a modifier's genre: the user copies or the resources.
TXiClientServeur_* TableDuModifiant(TBaseXi* base, TypeGenreModifiant genre);
// A stored modifier's genre; one beyond dmRessource refuses the article
// ("Valeur hors bornes TypeGenreModifiant (%d)").
TypeGenreModifiant GenreModifiantLu(uint8_t stocke);
// Its ident for writing: required, an error when there is none.
uint32_t IdentModifiant(TBaseXi* base, const TypeModifiant& modifiant, TXiClientServeur_* source,
                        Intf<IResultat>& erreurs);

// The resource genre of a stored value: its low byte. A byte beyond the
// last genre refuses the article with a read error naming it.
TypeGenreRessource GenreRessourceLu(uint32_t stocke);
// The genre's name ("Professeur" .. "Salle") for the SQL export.
std::string TexteGenreRessource(TypeGenreRessource genre);

// The name of an enumeration's value, for the SQL export ("" for a value
// it does not name).
template <class E>
std::string NomValeur(E valeur) {
  std::string texte;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    if (d.value == valeur) texte = d.name;
  });
  return texte;
}

// --- SQL structures

enum class TypeColonneSQL : uint8_t {
  Cardinal,
  Chaine,
  Reference,
  Boolean,
  Integer,
  Double,
  Date,
  Couleur,
  Domaine,
  IntegerDynArray
};

struct TColonneSQL {
  const char* Nom;
  TypeColonneSQL Genre;
  int32_t Taille = 0;  // of a text column
  bool NonNul = false;
};
// A foreign key from a column to the "IDENT" column of the table whose Xi
// class is named.
struct TCleEtrangereSQL {
  const char* Nom;
  const char* Colonne;
  const char* ClasseXi;
};
struct TIndexSQL {
  const char* Nom;
  std::vector<const char*> Colonnes;
  bool Unique;
};
struct TDescriptionSQL {
  const char* Table;
  std::vector<TColonneSQL> Colonnes;
  const char* ClePrimaire;  // on "IDENT"
  std::vector<TCleEtrangereSQL> ClesEtrangeres;
  std::vector<TIndexSQL> Index;
};

// Fills the structure: name, columns in order, primary key, the foreign
// keys whose target is among `structures` (the others are left out), the
// indexes. True.
bool DeclarerStructureSQL(const TDescriptionSQL& description, std::map<std::string, TStructureTable*>& structures,
                          TStructureTable& structure);

// Sets the column of that name (nothing when the table has none).
template <class V>
void RemplirColonne(TStructureTable& structure, std::string_view nom, const V& valeur) {
  if (TStructureChamp* c = structure.GetChampDepuisNom(nom)) c->SetValeur(valeur);
}

}  // namespace kc
