#pragma once
// The meta-information registry: an entry for every interface, data type and
// class created by name, found by GUID, by name (upper-cased key) or by class.
// A reader recreates an object from a name read from a stream through the
// instantiator attached to the class's entry.
//
// Entries are registered explicitly by the initialisation routines (for the
// core: InitialiserUnitesCore, core/InitialisationCore.h), never by static
// initialisers. Looking up a name that is not registered answers null and
// adds nothing.

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/object/ClasseFinalisable.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

struct IMetaInfo : IInterfaceExtensible {
  static constexpr TGUID IID = TGUID::Parse("{BD0B6898-ECD0-4D46-A6B3-E849B318AFCF}");
  // The name as registered (upper case for class entries).
  virtual std::string GetNom() = 0;
};

struct IMetaInfoClasse : IMetaInfo {
  static constexpr TGUID IID = TGUID::Parse("{1032C9E9-1AF3-4EB9-BB34-476839E930CA}");
  virtual TClasse GetClasse() = 0;
  // The parent class's entry; null for the root class.
  virtual Intf<IMetaInfoClasse> GetMetaInfoClasseParente() = 0;
};

struct IAvecMetaInfoClasse : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{754F21B9-99BF-4CA4-99E3-26A933E11CAA}");
  // The entry of the object's class.
  virtual Intf<IMetaInfoClasse> GetMetaInfoClasse() = 0;
};

struct IInstanciateur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5449CB8D-ED4A-4D07-BB78-D8E2E1175E9C}");
  // A new object, owned by the caller (free it with Free(), or hand it to
  // reference counting); null when the class cannot be built.
  virtual TObjet* Instancier() = 0;
  // A new object's IInterface (counted); null when none was built or the
  // object has no IInterface.
  virtual Intf<IInterface> InstancierInterface() = 0;
};

struct IInstanciateurObjetSerialisable : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{A664AAF8-770B-407F-A93F-BDA33DEF5137}");
  virtual TObjet* InstancierObjet(bool libererSurDerniereRef) = 0;
};

// An entry: GUID (all zeros for classes), whether it was registered by GUID,
// its name. Its extensions carry what other parts attach to it, above all its
// instantiators.
class TMetaInfo : public TImplemente<TObjetInterfacableExtensible, IMetaInfo, IAvecMetaInfoClasse> {
  KC_CLASSE(TMetaInfo, TObjetInterfacableExtensible)

 public:
  TMetaInfo(const TGUID& guid, std::string nom, bool parGuid);
  bool AjouterExtension(const TGUID& iid, IAvecConteneur* extension) override {
    return TObjetInterfacableExtensible::AjouterExtension(iid, extension);
  }
  std::string GetNom() override { return FNom; }
  Intf<IMetaInfoClasse> GetMetaInfoClasse() override;
  const TGUID& GetGuid() const { return FGuid; }
  bool EstParGuid() const { return FParGuid; }

 private:
  TGUID FGuid;
  bool FParGuid;
  std::string FNom;
};

class TMetaInfoClasse : public TImplemente<TMetaInfo, IMetaInfoClasse> {
  KC_CLASSE(TMetaInfoClasse, TMetaInfo)

 public:
  TMetaInfoClasse(TClasse classe, Intf<IMetaInfoClasse> parente);
  bool AjouterExtension(const TGUID& iid, IAvecConteneur* extension) override {
    return TMetaInfo::AjouterExtension(iid, extension);
  }
  std::string GetNom() override { return TMetaInfo::GetNom(); }
  TClasse GetClasse() override { return FClasse; }
  Intf<IMetaInfoClasse> GetMetaInfoClasseParente() override { return FParente; }

 private:
  TClasse FClasse;
  Intf<IMetaInfoClasse> FParente;
};

// Base of the instantiators: the class to build.
class TCustomInstanciateur : public TImplemente<TObjetInterfacable, IInstanciateur> {
  KC_CLASSE(TCustomInstanciateur, TObjetInterfacable)

 public:
  explicit TCustomInstanciateur(TClasse classe) : TImplemente(true), FClasse(classe) {}
  TObjet* Instancier() override = 0;
  Intf<IInterface> InstancierInterface() override;
  TClasse GetClasseInstanciee() const { return FClasse; }

 protected:
  TClasse FClasse;
};

// Builds objects of the serialisable family through the class's factory.
class TInstanciateurObjetSerialisable : public TImplemente<TCustomInstanciateur, IInstanciateurObjetSerialisable> {
  KC_CLASSE(TInstanciateurObjetSerialisable, TCustomInstanciateur)

 public:
  using TImplemente::TImplemente;
  // An object built with free on last release false.
  TObjet* Instancier() override;
  TObjet* InstancierObjet(bool libererSurDerniereRef) override;
};

class TSingletonMetaInfo : public TClasseFinalisable {
 public:
  static void EntrerSectionCritique() { TypeSectionCritiqueGlobale::Entrer(); }
  static void SortirSectionCritique() { TypeSectionCritiqueGlobale::Sortir(); }
  static void FinaliserSectionCritique() { TypeSectionCritiqueGlobale::Finaliser(); }

  // The entry of an interface or data type, created on the first request
  // under its name and each other name. A GUID already registered answers its
  // entry and adds nothing.
  static Intf<IMetaInfo> GetMetaInfo(const TGUID& guid, std::string_view nom,
                                     std::initializer_list<std::string_view> autresNoms = {});
  // The entry of a class, created on the first request with the entries of
  // its ancestors. Null for a null class.
  static Intf<IMetaInfoClasse> GetMetaInfoClasse(TClasse classe);
  template <class C>
  static Intf<IMetaInfoClasse> GetMetaInfoClasse() {
    return GetMetaInfoClasse(&C::ClasseInfo());
  }
  // The one entry registered under the name (any case); null when there is
  // none or more than one. Adds nothing to the registry.
  static Intf<IMetaInfo> GetMetaInfoParNom(std::string_view nom);
  // Frees the registry (end of program); the next lookup starts a new one.
  static void Finaliser();

  // The key of a name: upper-cased.
  static std::string Cle(std::string_view nom);
  // Changes whenever an entry is added or gains its instantiators and when
  // the registry is freed: an entry cached under an older generation must
  // be looked up again.
  static uint32_t Generation();
};

// The class entry with its family's instantiators attached: declares the
// class when its entry answers no IInstanciateur yet. Null for a null class.
Intf<IMetaInfoClasse> GarantirMetaInfoClasse(TClasse classe);

}  // namespace kc
