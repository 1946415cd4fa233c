#pragma once
// Object references as typed values: their value methods (TMethodesObject),
// the named parameter holding one (TParametreObject) and the array of them
// (TArrayOfObject). References compare by address; an owner frees them.
//
// One object is never freed twice: an owning array does not take an object
// it already holds, and a copy of an owning array, or the target of Assign
// from an owning parameter, shares the objects without owning them. Objects
// read from a stream into a holder that does not own them are kept, and
// freed, by that holder.

#include <cstdint>
#include <vector>

#include "core/stream/Tableaux.h"

namespace kc {

struct TMethodesObject {
  using TypeValeur = TObjet*;
  // Frees the object when `liberer`; the reference becomes none.
  static void Vider(TObjet*& valeur, bool liberer);
  static bool EstValeurNulle(const TObjet* valeur) { return valeur == nullptr; }
  // Whole addresses compared: -1, 0, 1; reversed for mode 1.
  static int32_t Comparer(const TObjet* a, const TObjet* b, int32_t mode = 0, IInterface* param = nullptr);
  // The object with its class name ("NIL" for none).
  static void Serialiser(TObjet* valeur, IFormatter* f, TypeClasseFormatSerialisation format);
  // The object read (built by its class's instantiator), owned by the caller.
  static TPossede<TObjet> Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format);
  static Intf<IMetaInfo> DeclarerMetaInfo();
};

struct IParametreObject : ICustomParametre {
  static constexpr TGUID IID = TGUID::Parse("{0EFE5CD3-C97E-4E1B-B966-5FC10B683F84}");
  using TypeValeur = TObjet*;
  virtual TObjet* GetValeur() = 0;
  virtual void SetValeur(TObjet* const& objet) = 0;
};

class TParametreObject : public TImplemente<TCustomParametre, IParametreObject> {
  KC_CLASSE(TParametreObject, TCustomParametre)

 public:
  explicit TParametreObject(bool libererSurDerniereRef = true) : TImplemente(libererSurDerniereRef) {}
  ~TParametreObject() override;

  std::string GetNom() override { return TCustomParametre::GetNom(); }
  void SetNom(std::string_view nom) override { TCustomParametre::SetNom(nom); }
  bool GetLibererValeur() override { return TCustomParametre::GetLibererValeur(); }
  ICustomParametre* SetLibererValeur(bool v) override { return TCustomParametre::SetLibererValeur(v); }
  TObjet* GetValeur() override { return FValeur; }
  // Releases the current object (freed when the parameter owns it), then keeps this one.
  void SetValeur(TObjet* const& objet) override;
  // Name, flag and object of another object parameter (EIntfCastError
  // otherwise); the object is shared, so this parameter does not own it.
  void CopierDepuis(ICustomParametre* parametre) override;
  void Assign(ICustomParametre* parametre) { CopierDepuis(parametre); }
  void SerialiserValeur(IFormatter* f, TypeClasseFormatSerialisation format) override;
  void DeserialiserValeur(IFormatter* f, TypeClasseFormatSerialisation format) override;

  static Intf<IMetaInfo> GetMetaInfoTypeDonnee() { return TMethodesObject::DeclarerMetaInfo(); }
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
    TObjetSerialisable::DeclarerMetaInfoClasse(entree);
    LierClasseEtType(entree, TMethodesObject::DeclarerMetaInfo().get(), false);
  }

 private:
  TObjet* FValeur = nullptr;
  TPossede<TObjet> FLu;  // an object read while the parameter does not own its value
};

struct TTraitsElementObject {
  using IParametre = IParametreObject;
  static constexpr bool Identite = true;
  static int32_t Comparer(const TObjet* a, const TObjet* b, int32_t mode, IInterface* param) {
    return TMethodesObject::Comparer(a, b, mode, param);
  }
  static void Liberer(TObjet*& v, bool liberer) { TMethodesObject::Vider(v, liberer); }
  static bool EstNul(const TObjet* v) { return v == nullptr; }
  static void Ecrire(TObjet* const& v, IFormatter* f, TypeClasseFormatSerialisation format) {
    TMethodesObject::Serialiser(v, f, format);
  }
  static void Lire(TObjet*& v, IFormatter* f, TypeClasseFormatSerialisation format, std::vector<TPossede<TObjet>>& gardes,
                   bool possede) {
    TPossede<TObjet> lu = TMethodesObject::Deserialiser(f, format);
    v = lu.get();
    if (!lu) return;
    if (possede)
      (void)lu.release();
    else
      gardes.push_back(std::move(lu));
  }
  static Intf<IMetaInfo> MetaInfo() { return TMethodesObject::DeclarerMetaInfo(); }
};

class TArrayOfObject : public TArrayOf<TObjet*, TTraitsElementObject> {
  KC_CLASSE(TArrayOfObject, TCustomArray)

 public:
  using TArrayOf::TArrayOf;
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
    TCustomArray::DeclarerMetaInfoClasse(entree);
    LierClasseEtType(entree, TMethodesObject::DeclarerMetaInfo().get(), true);
  }
};

// Registers the object parameter and the object array (model initialisation).
void DeclarerObjetParametres();

}  // namespace kc
