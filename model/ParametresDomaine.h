#pragma once
// Week sets as typed values of service operations: the named parameter
// holding one week set (TParametreDomaine), the serialisable array of them
// (TArrayOfDomaine), and the plain growing list of week sets
// (TypeListeDomaine) with its layering.
//
// Both classes are created by name when a stream is read; they join the
// registry in the model's unit initialisation (DeclarerParametresDomaine).

#include <cstdint>
#include <vector>

#include "core/stream/Tableaux.h"
#include "model/Domaine.h"

namespace kc {

struct IParametreDomaine : ICustomParametre {
  static constexpr TGUID IID = TGUID::Parse("{ED90B058-8BD8-4062-9AAF-1826BDFDCDC5}");
  using TypeValeur = TypeDomaine;
  virtual TypeDomaine GetValeur() = 0;
  virtual void SetValeur(const TypeDomaine& valeur) = 0;
  void GetDomaine(TypeDomaine& domaine) { domaine = GetValeur(); }
  void SetDomaine(const TypeDomaine& domaine) { SetValeur(domaine); }
};

// The value methods of week sets in the shape the parameter family expects.
struct TMethodesParametreDomaine : TMethodesDomaine_ {
  using TypeValeur = TypeDomaine;
  static void Vider(TypeDomaine& v, bool) { TMethodesDomaine_::Vider(v); }
};

// Written as the 8 stored bytes of the week set (one 64-bit integer).
class TParametreDomaine : public TParametreType<TMethodesParametreDomaine, IParametreDomaine> {
  KC_CLASSE(TParametreDomaine, TCustomParametre)

 public:
  using TParametreType::TParametreType;
};

Intf<IParametreDomaine> CreerParametreDomaine(TypeDomaine valeur, std::string_view nom);

struct TTraitsElementDomaine {
  using IParametre = IParametreDomaine;
  static constexpr bool Identite = false;
  // Mode 1: ascending raw values; any other mode: descending.
  static int32_t Comparer(const TypeDomaine& a, const TypeDomaine& b, int32_t mode, IInterface* param) {
    return TMethodesDomaine_::Comparer(a, b, mode, param);
  }
  static void Liberer(TypeDomaine& v, bool) { TMethodesDomaine_::Vider(v); }
  static bool EstNul(const TypeDomaine& v) { return TMethodesDomaine_::EstValeurNulle(v); }
  static void Ecrire(const TypeDomaine& v, IFormatter* f, TypeClasseFormatSerialisation format) {
    TMethodesDomaine_::Serialiser(v, f, format);
  }
  static void Lire(TypeDomaine& v, IFormatter* f, TypeClasseFormatSerialisation format, std::vector<TPossede<TObjet>>&,
                   bool) {
    v = TMethodesDomaine_::Deserialiser(f, format);
  }
  static Intf<IMetaInfo> MetaInfo() { return TMethodesDomaine_::DeclarerMetaInfo(); }
};

class TArrayOfDomaine : public TArrayOf<TypeDomaine, TTraitsElementDomaine> {
  KC_CLASSE(TArrayOfDomaine, TCustomArray)

 public:
  using TArrayOf::TArrayOf;
  // Each week set takes its 8 bytes.
  int64_t TailleMinimaleElement() const override { return 8; }
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
    TCustomArray::DeclarerMetaInfoClasse(entree);
    LierClasseEtType(entree, TTraitsElementDomaine::MetaInfo().get(), true);
  }
};

// A list of week sets with a count and a storage that grows by steps: to 8
// places while it holds 7 or fewer, else by half the count.
struct TypeListeDomaine {
  int32_t FCount = 0;
  TDomaineDynArray FItems;  // the storage; its length is the capacity

  // Exactly the FCount week sets.
  TDomaineDynArray Items() const;
  int32_t Count() const { return FCount; }
  int32_t Capacite() const { return static_cast<int32_t>(FItems.size()); }
  // The position of the week set added.
  int32_t Append(const TypeDomaine& domaine);
  void Append(const TDomaineDynArray& domaines);
  // Empties the list, then appends each.
  void Assign(const TDomaineDynArray& domaines);
  // Count 0 (the storage is kept).
  void Clear() { FCount = 0; }
  // The element at a position; a negative position counts from the end
  // (-1 the last). Out of range raises ERangeError.
  TypeDomaine Get(int32_t position) const;
  void Set(int32_t position, const TypeDomaine& domaine);
  // The layers of the list: layer k holds the weeks covered by more than k
  // of its week sets. One week set or none: a copy of the list.
  void EnCouches(TypeListeDomaine& resultat) const;

 private:
  int32_t Indice(int32_t position) const;
};

// Registers the week-set parameter and array (model initialisation).
void DeclarerParametresDomaine();

}  // namespace kc
