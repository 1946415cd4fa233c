#pragma once
// TCustomFormateur: what every formatter shares whatever its representation:
// the stream and its ownership, the encoding of strings, the error policy, the
// context object, objects framed with their class's name, class references,
// values described by TInfoType, and byte blocks.
//
// A formatter is built with free on last release false: its owner frees it
// (TPossede); CreerFormateur-style factories hand it to reference counting.
//
// In C++ every formatter carries the operations of IBinaryFormatter (one
// IFormatter sub-object, so that a formatter converts to IFormatter* without
// ambiguity), but a formatter answers by QueryInterface only the interfaces
// of its kind: IFormatter here, IFormatterTypesSimples and IBinaryFormatter
// for the binary formatters.

#include <memory>

#include "core/stream/Formatter.h"
#include "core/object/MetaInfo.h"

namespace kc {

class TCustomFormateur : public TObjetInterfacable, public IBinaryFormatter {
  KC_CLASSE(TCustomFormateur, TObjetInterfacable)

 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TObjetInterfacable::QueryInterface(iid, obj); }
  int32_t _AddRef() override { return TObjetInterfacable::_AddRef(); }
  int32_t _Release() override { return TObjetInterfacable::_Release(); }
  IFormatter* AsIFormatter() { return this; }

  // Objects nested deeper than this in a stream are refused (EReadError).
  static constexpr int kProfondeurObjetsMax = 64;

  // With a stream, uses it (and frees it with the formatter when told);
  // without, writes to a memory stream of its own.
  // A null encoding is UTF-8.
  TCustomFormateur(const TEncodage* encodage, bool possedeFlux, TStream* flux);

  TStream* GetFlux() override { return FFlux; }
  const TEncodage* GetEncodage() override { return FEncodage; }
  void SetEncodage(const TEncodage* e) override { FEncodage = e ? e : TEncodage::UTF8(); }
  bool GetAvecExceptions() override { return FAvecExceptions; }
  void SetAvecExceptions(bool v) override { FAvecExceptions = v; }
  Intf<IInterface> GetContexte() override { return FContexte; }
  void SetContexte(IInterface* contexte) override { FContexte = contexte; }

  // The name of an entry, or "NIL" for null, in a "NomMetaInfo" section.
  virtual int32_t EcrireMetaInfo(IMetaInfo* entree);
  // Reads a name: "NIL" gives null; a name without exactly one entry raises.
  // -1 (and null) when the name could not be read and exceptions are off.
  virtual int32_t LireMetaInfo(Intf<IMetaInfo>& entree);
  // Width of the size written before each byte block (0 here).
  virtual int32_t GetTailleEnteteOctets() { return 0; }
  virtual int32_t GetTailleEnteteSection() { return 0; }

  int32_t EcrireInteger(int32_t v) override { return EcrireLongInt(v); }
  int32_t LireInteger(int32_t& v) override;
  int32_t EcrireCardinal(uint32_t v) override { return EcrireLongWord(v); }
  int32_t LireCardinal(uint32_t& v) override;
  int32_t EcrireReal(double v) override { return EcrireDouble(v); }
  int32_t LireReal(double& v) override;

  int32_t EcrireClasse(TClasse v) override;
  int32_t LireClasse(TClasse& v) override;
  int32_t EcrireValeur(const void* adresse, const TInfoType& info) override;
  int32_t LireValeur(void* adresse, const TInfoType& info) override;
  int32_t EcrireOctets(const void* adresse, int32_t nombre) override;
  int32_t LireOctets(void* adresse, int32_t nombre) override;
  int32_t EcrireTampon(const void* adresse, int32_t nombre) override { return EcrireOctets(adresse, nombre); }
  int32_t LireTampon(void* adresse, int32_t nombre) override { return LireOctets(adresse, nombre); }
  // Here: the size with EcrireLongInt, then the bytes with EcrireOctets.
  int32_t EcrireFlux(TStream& flux) override;
  int32_t LireFlux(TStream& flux) override;

  int32_t EcrireObjet(IInterface* objet, TypeClasseFormatSerialisation format) override;
  int32_t LireObjet(TypeClasseFormatSerialisation format, Intf<IInterface>& objet, TClasse attendue = nullptr) override;
  int32_t EcrireInstance(TObjet* objet, TypeClasseFormatSerialisation format) override;
  TPossede<TObjet> LireInstance(TypeClasseFormatSerialisation format, TClasse attendue = nullptr) override;

  // The read and write errors: raise when exceptions are on, else answer -1.
  int32_t ErreurLecture();
  int32_t ErreurEcriture();

 protected:
  ~TCustomFormateur() override;
  bool ChercherInterface(const TGUID& iid, void** obj) override;

  // Adds two counts; -1 once either is -1.
  static int32_t Ajouter(int32_t total, int32_t n) { return total < 0 || n < 0 ? -1 : total + n; }

  bool EstUtf8() const { return FEncodage->PageDeCode() == 65001; }
  // Strings in the formatter's encoding, and back to UTF-8.
  std::string Encoder(std::string_view texte) const;
  std::string Decoder(std::string_view octets) const;

  bool FSectionsInactives = false;

 private:
  // Reads one object; `objet` is the object built (owned by the caller when
  // it is not counted), `interface` its counted IInterface.
  int32_t LireObjetInterne(TypeClasseFormatSerialisation format, TClasse attendue, TObjet*& objet,
                           Intf<IInterface>& interface);

  std::unique_ptr<TStream> FFluxPossede;  // the stream when the formatter owns it
  bool FAvecExceptions = true;
  TStream* FFlux;                         // the stream, owned or not
  const TEncodage* FEncodage;
  Intf<IInterface> FContexte;
  int FProfondeurLecture = 0;
};

}  // namespace kc
