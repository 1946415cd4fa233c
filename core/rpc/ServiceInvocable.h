#pragma once
// Descriptions of invocable services: for every method of a service
// interface, its name, its 32-bit frame layout, its special rights and the
// descriptions of its result and parameters, each with the parameter
// serialiser of its type. Proxies, dispatchers, hubs and multiple invokers
// read them to marshal and replay calls; they are serialisable themselves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/rpc/CadreAppel.h"
#include "core/stream/Formatter.h"
#include "core/rpc/InfoTypeInterface.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {
class TConteneurParametre;
struct TypeListeInfoParametresServiceInvocable;

// Modes of a parameter, a set stored in one byte.
enum TypeModeParametre : uint8_t {
  mpEntrant = 1,       // goes from caller to callee
  mpSortant = 2,       // comes back from callee to caller
  mpParReference = 4,  // the 32-bit frame holds the value's address
};
using TypeModesParametre = uint8_t;

// A serialiser of one parameter type (see core/rpc/SerialisateurParametre.h).
struct ISerialisateurParametre : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{BAC53061-D6D5-4963-857D-48129418906F}");
  // A new container holding one (default) value of the type, named `nom`.
  virtual TConteneurParametre* CreerConteneur(const std::string& nom) = 0;
  // Resets the container's value (freeing objects when asked) and frees it.
  virtual void DetruireConteneur(TConteneurParametre* conteneur, bool libererValeur) = 0;
  virtual void LireAutresParametresSurPile(TCadreAppel& cadre, TConteneurParametre* conteneur) = 0;
  virtual void EcrireAutresParametresSurPile(TCadreAppel& cadre, TConteneurParametre* conteneur) = 0;
  // Copies the value at `source` onto the value at `destination`.
  virtual void CopierMemoire(const void* source, void* destination, bool libererDestination) = 0;
  virtual void ReinitialiserMemoire(void* adresse, bool libererValeur) = 0;
  // Writes the container's value; answers the count of the formatter.
  virtual int32_t ConteneurVersFormateur(TConteneurParametre* conteneur, IFormatter* formateur, bool surPlace) = 0;
  // Reads a value into the container; answers the count of the formatter.
  virtual int32_t FormateurVersConteneur(TConteneurParametre* conteneur, IFormatter* formateur, bool surPlace) = 0;
  // The value's memory size on the 32-bit platform.
  virtual int32_t TailleMemoire() = 0;
  // Ours: the same writes and reads on a value at an address (the caller's
  // own variables). Reading an open array in place needs the same count.
  virtual int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) = 0;
  virtual int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) = 0;
  // Ours: the fewest bytes one value takes in a binary stream (bounds the
  // element counts read from a stream).
  virtual int32_t TailleMinimaleFlux() = 0;
};

// Record and array serialisers: their field or element descriptions.
struct ISerialisateurAvecSousParametres : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{1813DCA9-0DCF-4B26-9565-28A6EE57BDB8}");
  virtual void GetListeInfoParametreDeNom(const std::string& nom, TypeListeInfoParametresServiceInvocable& liste) = 0;
};

class TInfoMethodeServiceInvocable;

// A serialiser read from a stream that refers to other parameters of its
// method: taken into the local description of the interface, it finds there
// what the stream cannot carry (how to reach them in our C++ values).
struct ISerialisateurRattachable : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{7B3E91C4-5A2D-4F08-B6E1-2C9D8A4F3E17}");
  virtual void RattacherAMethode(const TInfoMethodeServiceInvocable& methode) = 0;
};

// The description of one parameter, of a method's result, of a record's field
// or of an array's elements.
class TInfoParametreServiceInvocable {
 public:
  TInfoParametreServiceInvocable() = default;
  TInfoParametreServiceInvocable(const TInfoParametreServiceInvocable&) = delete;
  TInfoParametreServiceInvocable& operator=(const TInfoParametreServiceInvocable&) = delete;

  std::string FNom;
  int32_t FOffset = 0;  // 32-bit frame offset; in a record, the field's 32-bit offset
  TypeModesParametre FModes = 0;
  Intf<ISerialisateurParametre> FSerialisateur;
  bool FNePasLibererLaValeur = false;
  bool FPlusieursParametres = false;
  // Not on the wire: how to reach a record field in our C++ struct (null:
  // unknown, as for a description read from a stream).
  void* (*FAccesNatif)(void* enregistrement) = nullptr;

  TConteneurParametre* CreerConteneurEx();
  void DetruireConteneurEx(TConteneurParametre* conteneur, bool libererValeur);
  void ReinitialiserMemoireEx(void* adresse, bool libererValeur);
  void CopierMemoireEx(const void* source, void* destination, bool libererDestination);
  void LireAutresParametresSurPileEx(TCadreAppel& cadre, TConteneurParametre* conteneur);
  void EcrireAutresParametresSurPileEx(TCadreAppel& cadre, TConteneurParametre* conteneur);
  int32_t ConteneurVersFormateurEx(TConteneurParametre* conteneur, IFormatter* formateur, bool surPlace);
  int32_t FormateurVersConteneurEx(TConteneurParametre* conteneur, IFormatter* formateur, bool surPlace);
  int32_t TailleMemoireEx();
  // TailleMemoireEx rounded up to a multiple of 4.
  int32_t TailleSurPile();
  // In-out by value: the value comes back written in place.
  bool RetourSurPlace() const { return FModes == (mpEntrant | mpSortant); }
  void SetSerialisateur(Intf<ISerialisateurParametre> serialisateur) { FSerialisateur = std::move(serialisateur); }

  // Name, offset, modes, the serialiser (as an object, same format) and the
  // two Booleans. Read back, an object that is not a serialiser leaves none.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format);

 private:
  ISerialisateurParametre& Serialisateur();
};

// A view on parameter descriptions owned elsewhere (what a dotted name
// resolves to). It never owns them: the Boolean of its constructor, kept for
// the callers written when one type served both, must be false.
struct TypeListeInfoParametresServiceInvocable {
  TypeListeInfoParametresServiceInvocable() = default;
  explicit TypeListeInfoParametresServiceInvocable(bool proprietaire);

  std::vector<TInfoParametreServiceInvocable*> FInfoParametres;

  void AjouterInfoParametre(TInfoParametreServiceInvocable* info) { FInfoParametres.push_back(info); }
  void Vider() { FInfoParametres.clear(); }
  size_t Nombre() const { return FInfoParametres.size(); }
  TInfoParametreServiceInvocable* operator[](size_t i) const { return FInfoParametres[i]; }
};

// The parameter descriptions of a method, a record or an array, which it owns.
struct TypeInfoParametresServiceInvocable {
  TypeInfoParametresServiceInvocable() = default;
  TypeInfoParametresServiceInvocable(const TypeInfoParametresServiceInvocable&) = delete;
  TypeInfoParametresServiceInvocable& operator=(const TypeInfoParametresServiceInvocable&) = delete;

  std::vector<std::unique_ptr<TInfoParametreServiceInvocable>> FInfoParametres;

  // Appends n new descriptions; answers the index of the first.
  int32_t CreerInfoParametres(int32_t n);
  // Appends a new description and answers it.
  TInfoParametreServiceInvocable* AjouterInfoParametre();
  void Vider() { FInfoParametres.clear(); }
  size_t Nombre() const { return FInfoParametres.size(); }
  TInfoParametreServiceInvocable* operator[](size_t i) const { return FInfoParametres[i].get(); }
  // Resolves a dotted name ("P.C"): the view `resultat` gets the descriptions
  // from the innermost to the outermost. Raises when a part is not found.
  void GetListeInfoParametreDeNom(const std::string& nom, TypeListeInfoParametresServiceInvocable& resultat) const;

  // The count, then each description. Reading checks the count against the
  // stream before anything is allocated, and replaces the list.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) const;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) const;
};

// The description of one method.
class TInfoMethodeServiceInvocable {
 public:
  TInfoMethodeServiceInvocable() = default;
  TInfoMethodeServiceInvocable(const TInfoMethodeServiceInvocable&) = delete;
  TInfoMethodeServiceInvocable& operator=(const TInfoMethodeServiceInvocable&) = delete;

  std::string FNom;
  int32_t FTaillePile = 0;  // argument bytes, interface pointer included
  bool FResultatDansEax = false;
  int32_t FAutorisationsSpeciales = 0;
  int32_t FOffsetInterface = 0;
  TypeInfoParametresServiceInvocable FInfoParametres;  // "Result" first when there is one

  void CreerInfoParametres(int32_t n) { FInfoParametres.CreerInfoParametres(n); }
  // The interface pointer takes the next 4 bytes of the frame.
  void NoterParametreInterface() {
    FOffsetInterface = FTaillePile + 8;
    FTaillePile += 4;
  }
  int32_t GetNombreParametres() const { return static_cast<int32_t>(FInfoParametres.Nombre()); }
  TInfoParametreServiceInvocable* GetIEmeInfoParametre(int32_t i) const;
  void GetListeInfoParametreDeNom(const std::string& nom, TypeListeInfoParametresServiceInvocable& liste) const {
    FInfoParametres.GetListeInfoParametreDeNom(nom, liste);
  }
  // The innermost description of a dotted name.
  TInfoParametreServiceInvocable* GetInfoParametre(const std::string& nom) const;
  void SetSerialisateurParametre(const std::string& nom, Intf<ISerialisateurParametre> serialisateur);

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) const;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) const;
};

struct IInfoServiceInvocable : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{9CD0A60C-5742-45A3-9147-B151E1CAF5DB}");
  virtual void GetGuid(TGUID& guid) = 0;
  // Null when the index is out of range.
  virtual TInfoMethodeServiceInvocable* GetInfoMethodeDIndice(int32_t indice) = 0;
  virtual TInfoMethodeServiceInvocable* GetInfoMethodeDeNom(const std::string& nom) = 0;
  virtual int32_t GetNombreMethodes() = 0;
  virtual void GetNom(std::string& nom) = 0;
  virtual bool SansParametreSortant(bool strict) = 0;
  // GUID, name, number of methods, then each method. Reading checks the
  // number of methods against the stream before anything is allocated.
  virtual void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  // Ours: the generated proxy and dispatcher of the interface; null for a
  // description read from a stream.
  virtual const TInfoInterfaceType* GetInfoInterfaceType() = 0;
};

struct IAvecInfoServiceInvocable : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{AFF270EC-4244-46DB-965F-6E11AC8CDDD3}");
  virtual void GetInfoServiceInvocable(Intf<IInfoServiceInvocable>& info) = 0;
};

// Also answers IFSTout and IFSPourTrace, so that the formats reach it.
class TInfoServiceInvocable : public TImplemente<TObjetInterfacable, IInfoServiceInvocable, IFSTout, IFSPourTrace> {
  KC_CLASSE(TInfoServiceInvocable, TObjetInterfacable)

 public:
  TInfoServiceInvocable() : TImplemente(true) {}

  void GetGuid(TGUID& guid) override { guid = FGuid; }
  TInfoMethodeServiceInvocable* GetInfoMethodeDIndice(int32_t indice) override;
  TInfoMethodeServiceInvocable* GetInfoMethodeDeNom(const std::string& nom) override;
  int32_t GetNombreMethodes() override { return static_cast<int32_t>(FMethodes.size()); }
  void GetNom(std::string& nom) override { nom = FNom; }
  bool SansParametreSortant(bool strict) override;
  const TInfoInterfaceType* GetInfoInterfaceType() override { return FInfoInterface; }
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // A description read from a stream has no generated proxy.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // Frees the methods from index n on, then creates empty ones up to n.
  void SetNombreMethodes(int32_t n);
  void SetGuid(const TGUID& guid) { FGuid = guid; }
  void SetNom(std::string nom) { FNom = std::move(nom); }

 protected:
  ~TInfoServiceInvocable() override;

  TGUID FGuid{};
  std::vector<std::unique_ptr<TInfoMethodeServiceInvocable>> FMethodes;  // owned, in method order
  std::string FNom;
  const TInfoInterfaceType* FInfoInterface = nullptr;
};

// The description of an interface built from its type information.
class TInfoServiceInvocableAuto : public TInfoServiceInvocable {
  KC_CLASSE(TInfoServiceInvocableAuto, TInfoServiceInvocable)

 public:
  explicit TInfoServiceInvocableAuto(const TInfoTypeService& typeInterface);
};

// The description of interface I (generated: I::InfoType()).
template <class I>
Intf<IInfoServiceInvocable> InfoServiceDe() {
  return NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocableAuto>(I::InfoType());
}

// The service interfaces this process knows by GUID, with their generated type
// information. A description read from a peer carries no C++ type: a proxy
// built on one finds here the interface's generated proxy and dispatcher.
// Declared once by the initialisation routine of the library that holds the
// interface; declaring again replaces the entry.
void DeclarerInterfaceService(const TInfoTypeService& type);
template <class I>
void DeclarerInterfaceService() {
  DeclarerInterfaceService(I::InfoType());
}
// Null when no interface of that GUID is declared.
const TInfoTypeService* InterfaceServiceDeGuid(const TGUID& guid);
// The description built from a description's generated type information: the
// description itself when it has one, else the one of the declared interface
// of its GUID; null when neither. A description read from a stream carries
// the serialisers the serving side declared (article numbers as Idents, whole
// articles): where one replaces the default serialiser of a parameter and
// holds values of our C++ size, the local description takes it, down to
// array elements, so calls written here convert as the serving side reads
// them.
Intf<IInfoServiceInvocable> InfoServiceLocale(const Intf<IInfoServiceInvocable>& info);

// The serialiser of a type; null for a kind that is not marshalled.
Intf<ISerialisateurParametre> CreerSerialisateurParametre(const TInfoTypeService* type);
// The serialiser of an open array of `element`; `natifTableau` gives our
// std::span of the element.
Intf<ISerialisateurParametre> CreerSerialisateurTableauOuvert(const TInfoTypeService* element,
                                                               const TTypeNatif* natifTableau);

// A named section of a trace holding what `ecrire` writes.
template <class F>
void EcrireSectionTrace(IFormatter* formateur, const char* nom, F ecrire) {
  formateur->DebutEcritureSection(nom);
  ecrire();
  formateur->FinEcritureSection();
}

// Whether the result of this type comes back in the return register.
bool ResultatDansRegistre(const TInfoTypeService& type);

}  // namespace kc
