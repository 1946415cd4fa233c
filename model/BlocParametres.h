#pragma once
// The frame of the generated parameter blocks (codegen/kcblocs.py, sources
// model/*.blocs): the names the blocks' code uses for writing, reading,
// defaults and the rollback copy, mapped onto TParametresBase's purposes; the
// steps of a setter; and, per value type, how a value is written, read,
// recorded as a typed parameter and read back from a dictionary.
//
// Representations: Boolean, Integer, Cardinal, string, date-time as
// themselves; a week set as a 64-bit integer (its 8 bytes); an enumeration as
// an Integer (its ordinal, any value read kept); a set of up to 4 bytes as a
// Cardinal whose low bytes are the set.

#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/enumerators.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/stream/Parametres.h"
#include "model/Domaine.h"
#include "model/ParametresBase.h"
#include "model/StructureTable.h"

namespace kc {

template <class T, class = void>
struct TValeurBloc;

// P is the registered parameter class of the value: a change travels (and is
// read back) as an object of that class.
template <class T, class M, class I, class P>
struct TValeurBlocSimple {
  static void Ecrire(IFormatter* f, const T& v) { M::Serialiser(v, f); }
  static void Lire(IFormatter* f, T& v) { v = M::Deserialiser(f); }
  static Intf<ICustomParametre> Parametre(const T& v, std::string_view nom) {
    auto p = NouvelleInterface<I, P>();
    p->SetNom(nom);
    p->SetValeur(v);
    return Intf<ICustomParametre>(p.get());
  }
};

template <>
struct TValeurBloc<bool> : TValeurBlocSimple<bool, TMethodesBooleen, IParametreBooleen, TParametreBooleen> {
  static bool Depuis(const TDictionnaireParametres& d, std::string_view nom) { return d.GetBooleen(nom); }
};
template <>
struct TValeurBloc<int32_t> : TValeurBlocSimple<int32_t, TMethodesInteger, IParametreInteger, TParametreInteger> {
  static int32_t Depuis(const TDictionnaireParametres& d, std::string_view nom) { return d.GetInteger(nom); }
};
template <>
struct TValeurBloc<uint32_t> : TValeurBlocSimple<uint32_t, TMethodesCardinal, IParametreCardinal, TParametreCardinal> {
  static uint32_t Depuis(const TDictionnaireParametres& d, std::string_view nom) { return d.GetCardinal(nom); }
};
template <>
struct TValeurBloc<std::string> : TValeurBlocSimple<std::string, TMethodesString, IParametreString, TParametreString> {
  static std::string Depuis(const TDictionnaireParametres& d, std::string_view nom) { return d.GetString(nom); }
};
template <>
struct TValeurBloc<TDateTime> : TValeurBlocSimple<TDateTime, TMethodesDateTime, IParametreDateTime, TParametreDateTime> {
  static TDateTime Depuis(const TDictionnaireParametres& d, std::string_view nom) { return d.GetDateTime(nom); }
};
template <>
struct TValeurBloc<std::vector<int32_t>>
    : TValeurBlocSimple<std::vector<int32_t>, TMethodesIntegerArray, IParametreIntegerArray, TParametreIntegerArray> {
  static std::vector<int32_t> Depuis(const TDictionnaireParametres& d, std::string_view nom) {
    return d.GetIntegerArray(nom);
  }
};

// A week set: its 8 stored bytes as one 64-bit integer.
template <>
struct TValeurBloc<TypeDomaine> {
  static void Ecrire(IFormatter* f, const TypeDomaine& v) { TMethodesInt64::Serialiser(static_cast<int64_t>(v.FValeur), f); }
  static void Lire(IFormatter* f, TypeDomaine& v) { v = TypeDomaine(static_cast<uint64_t>(TMethodesInt64::Deserialiser(f))); }
  static Intf<ICustomParametre> Parametre(const TypeDomaine& v, std::string_view nom) {
    return TValeurBlocSimple<int64_t, TMethodesInt64, IParametreInt64, TParametreInt64>::Parametre(static_cast<int64_t>(v.FValeur), nom);
  }
  static TypeDomaine Depuis(const TDictionnaireParametres& d, std::string_view nom) {
    return TypeDomaine(static_cast<uint64_t>(d.GetInt64(nom)));
  }
};

// An enumeration: its ordinal as an Integer.
template <class E>
struct TValeurBloc<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Ecrire(IFormatter* f, const E& v) { TValeurBloc<int32_t>::Ecrire(f, static_cast<int32_t>(v)); }
  static void Lire(IFormatter* f, E& v) {
    int32_t i = static_cast<int32_t>(v);
    TValeurBloc<int32_t>::Lire(f, i);
    v = static_cast<E>(i);
  }
  static Intf<ICustomParametre> Parametre(const E& v, std::string_view nom) {
    return TValeurBloc<int32_t>::Parametre(static_cast<int32_t>(v), nom);
  }
  static E Depuis(const TDictionnaireParametres& d, std::string_view nom) { return static_cast<E>(d.GetInteger(nom)); }
};

// A set of up to 4 bytes: a Cardinal whose low bytes are the set (bits
// outside the set's bounds dropped when read).
template <class E, int Min, int Max>
struct TValeurBloc<EnumSet<E, Min, Max>> {
  using T = EnumSet<E, Min, Max>;
  static_assert(T::Taille <= 4, "a set recorded as a Cardinal holds at most 4 bytes");
  static uint32_t EnCardinal(const T& v) {
    uint32_t c = 0;
    for (size_t i = 0; i < T::Taille; ++i) c |= static_cast<uint32_t>(v.Octets()[i]) << (8 * i);
    return c;
  }
  static T DepuisCardinal(uint32_t c) {
    std::array<uint8_t, T::Taille> o{};
    for (size_t i = 0; i < T::Taille; ++i) o[i] = static_cast<uint8_t>(c >> (8 * i));
    return T::DepuisOctets(o.data());
  }
  static void Ecrire(IFormatter* f, const T& v) { TValeurBloc<uint32_t>::Ecrire(f, EnCardinal(v)); }
  static void Lire(IFormatter* f, T& v) {
    uint32_t c = EnCardinal(v);
    TValeurBloc<uint32_t>::Lire(f, c);
    v = DepuisCardinal(c);
  }
  static Intf<ICustomParametre> Parametre(const T& v, std::string_view nom) {
    return TValeurBloc<uint32_t>::Parametre(EnCardinal(v), nom);
  }
  static T Depuis(const TDictionnaireParametres& d, std::string_view nom) { return DepuisCardinal(d.GetCardinal(nom)); }
};

// The name of a value of an enumeration described with BOOST_DESCRIBE_ENUM,
// as written ("FE_HeureFixe"); empty for any other value. The enumerations a
// block source declares have their own NomValeur.
template <class E>
  requires boost::describe::has_describe_enumerators<E>::value
const char* NomValeur(E valeur) {
  return boost::describe::enum_to_string(valeur, "");
}

// The parts of a base's path as the blocks read it: "\" and "/" separate
// folders, ":" only right after a drive letter. DossierDuChemin is the folder
// part up to and including its last separator (empty when none);
// NomDuChemin what follows it.
std::string DossierDuChemin(std::string_view chemin);
std::string NomDuChemin(std::string_view chemin);

// The base of every generated block. Owned by its base (freed by it).
//
// The network base's purposes reach the block's own operations: writing and
// reading of the stored values (EcrireValeurs / LireValeurs), the copy a
// transaction keeps for rollback (EcrireCopie / LireCopie: the stored values,
// then the values the block keeps for itself) and the defaults
// (InitialiserValeurs).
class TParametresBloc : public TImplemente<TParametresBase, IGestionStructureParam> {
 public:
  explicit TParametresBloc(bool libererSurDerniereRef = false) : TImplemente(libererSurDerniereRef) {}

  virtual void EcrireValeurs(IFormatter*, TypeClasseFormatSerialisation) {}
  virtual void LireValeurs(IFormatter*, TypeClasseFormatSerialisation) {}
  virtual void EcrireCopie(IFormatter* f, TypeClasseFormatSerialisation format) { EcrireValeurs(f, format); }
  virtual void LireCopie(IFormatter* f, TypeClasseFormatSerialisation format) { LireValeurs(f, format); }
  virtual void InitialiserValeurs() {}

  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override { EcrireValeurs(f, format); }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override { LireValeurs(f, format); }
  void SerialiserRollback(IFormatter* f, TypeClasseFormatSerialisation format) override { EcrireCopie(f, format); }
  void DeserialiserRollback(IFormatter* f, TypeClasseFormatSerialisation format) override { LireCopie(f, format); }
  void InitialiserParametres() override { InitialiserValeurs(); }

  // No table by default.
  bool DeclarerStructure(TAssociationStringObject*, TStructureTable*) override { return false; }
  void RemplirEnregistrement(TLigneStructure*, int32_t) override {}
  int32_t NombreEnregistrements() override { return 1; }

 protected:
  // Steps 1 to 3 of a setter: false when the value is unchanged; otherwise
  // the block is saved for rollback and the field takes the value.
  template <class T>
  bool Affecter(T& champ, const T& valeur) {
    if (champ == valeur) return false;
    MemoriserPourAnnulation();
    champ = valeur;
    return true;
  }
  // Step 4: the change as typed parameters to the owner, unless PeutModifier
  // answers true.
  void Enregistrer(int32_t indice, std::vector<Intf<ICustomParametre>> parametres) {
    if (!PeutModifier()) NotifierModification(indice, parametres, false);
  }
  // Step 5: "ApresModification" with the field's key and its address.
  void NotifierApresModification(const char* cle, void* adresse) {
    NotifierParametre(cNotifApresModification, cle, adresse);
  }
  // The element of an array field at a position computed from a row
  // number; the empty value outside the array.
  template <class T, size_t N>
  static T Element(const std::array<T, N>& tableau, int64_t position) {
    return position >= 0 && position < static_cast<int64_t>(N) ? tableau[static_cast<size_t>(position)] : T{};
  }
  // Sets a column of the row by name (nothing when the row lacks it).
  template <class T>
  static void Colonne(TLigneStructure* ligne, std::string_view nom, const T& valeur) {
    if (TStructureChamp* c = GetChamp(*ligne, nom)) c->SetValeur(valeur);
  }
};

}  // namespace kc
