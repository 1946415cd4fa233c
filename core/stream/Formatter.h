#pragma once
// IFormatter: writes typed values, named sections and whole objects to a
// stream and reads them back in the same order. What a value looks like in the
// stream is the concrete formatter's business (core/stream/BinaryFormatter.h for the
// binary ones).
//
// Every write and read answers a count: the stream bytes written or read, or
// -1 when the stream was short and exceptions are off (with exceptions on, a
// short stream raises EReadError "Erreur de lecture du flux" or EWriteError
// "Erreur d'écriture dans le flux").
//
// What an object writes of itself depends on a serialisation format
// (TFSTout, TFSPourTrace, TFSJustePourTailleMemoire), passed with the object.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/Chaines.h"
#include "core/base/DateTime.h"
#include "core/stream/InfoType.h"
#include "core/object/ObjetInterfacable.h"
#include "core/stream/Stream.h"

namespace kc {

struct IFormatter;

// A serialisation format: one constant object per format, its address being
// the format's class reference (TypeClasseFormatSerialisation).
class TCustomFormatSerialisation {
 public:
  virtual const char* Nom() const = 0;
  virtual void Serialiser(IInterface* objet, IFormatter* formateur) const = 0;
  virtual void Deserialiser(IInterface* objet, IFormatter* formateur) const = 0;

  // Writes or reads an object's content in place, without the object header.
  static void SerialiserObjet(const TCustomFormatSerialisation* format, TObjet* objet, IFormatter* formateur);
  static void DeserialiserObjet(const TCustomFormatSerialisation* format, TObjet* objet, IFormatter* formateur);

 protected:
  constexpr TCustomFormatSerialisation() = default;
  ~TCustomFormatSerialisation() = default;
};
using TypeClasseFormatSerialisation = const TCustomFormatSerialisation*;


struct IFormatter : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}");

  virtual int32_t EcrireBoolean(bool v) = 0;
  virtual int32_t LireBoolean(bool& v) = 0;
  virtual int32_t EcrireChar(char16_t v) = 0;
  virtual int32_t LireChar(char16_t& v) = 0;
  virtual int32_t EcrireShortInt(int8_t v) = 0;
  virtual int32_t LireShortInt(int8_t& v) = 0;
  virtual int32_t EcrireSmallInt(int16_t v) = 0;
  virtual int32_t LireSmallInt(int16_t& v) = 0;
  virtual int32_t EcrireLongInt(int32_t v) = 0;
  virtual int32_t LireLongInt(int32_t& v) = 0;
  virtual int32_t EcrireInt64(int64_t v) = 0;
  virtual int32_t LireInt64(int64_t& v) = 0;
  virtual int32_t EcrireInteger(int32_t v) = 0;
  // Sets v only when the read succeeded.
  virtual int32_t LireInteger(int32_t& v) = 0;
  virtual int32_t EcrireByte(uint8_t v) = 0;
  virtual int32_t LireByte(uint8_t& v) = 0;
  virtual int32_t EcrireWord(uint16_t v) = 0;
  virtual int32_t LireWord(uint16_t& v) = 0;
  virtual int32_t EcrireLongWord(uint32_t v) = 0;
  virtual int32_t LireLongWord(uint32_t& v) = 0;
  virtual int32_t EcrireCardinal(uint32_t v) = 0;
  // Sets v only when the read succeeded.
  virtual int32_t LireCardinal(uint32_t& v) = 0;
  virtual int32_t EcrireSingle(float v) = 0;
  virtual int32_t LireSingle(float& v) = 0;
  virtual int32_t EcrireDouble(double v) = 0;
  virtual int32_t LireDouble(double& v) = 0;
  // 80-bit extended precision.
  virtual int32_t EcrireExtended(long double v) = 0;
  virtual int32_t LireExtended(long double& v) = 0;
  virtual int32_t EcrireReal(double v) = 0;
  // Sets v only when the read succeeded.
  virtual int32_t LireReal(double& v) = 0;
  virtual int32_t EcrireDateTime(TDateTime v) = 0;
  virtual int32_t LireDateTime(TDateTime& v) = 0;
  virtual int32_t EcrireString(std::string_view v) = 0;
  virtual int32_t LireString(std::string& v) = 0;
  virtual int32_t EcrireClasse(TClasse v) = 0;
  virtual int32_t LireClasse(TClasse& v) = 0;
  virtual int32_t EcrireGuid(const TGUID& v) = 0;
  virtual int32_t LireGuid(TGUID& v) = 0;
  virtual int32_t EcrireOctets(const void* adresse, int32_t nombre) = 0;
  virtual int32_t LireOctets(void* adresse, int32_t nombre) = 0;
  virtual int32_t EcrireValeur(const void* adresse, const TInfoType& info) = 0;
  virtual int32_t LireValeur(void* adresse, const TInfoType& info) = 0;
  virtual int32_t DebutEcritureSection(std::string_view nom) = 0;
  virtual int32_t DebutLectureSection(std::string_view nom) = 0;
  virtual int32_t FinEcritureSection() = 0;
  virtual int32_t FinLectureSection() = 0;

  // The stream currently written or read.
  virtual TStream* GetFlux() = 0;
  // The encoding of strings (TEncodage::UTF8() for every formatter of the
  // program); the formatter does not own it.
  virtual const TEncodage* GetEncodage() = 0;
  virtual void SetEncodage(const TEncodage* e) = 0;
  virtual bool GetAvecExceptions() = 0;
  virtual void SetAvecExceptions(bool v) = 0;
  // An object of the caller's choice that readers use to resolve names.
  virtual Intf<IInterface> GetContexte() = 0;
  virtual void SetContexte(IInterface* contexte) = 0;

  // An object (or null) with the name of its class's entry, then its content
  // as the format writes it.
  virtual int32_t EcrireObjet(IInterface* objet, TypeClasseFormatSerialisation format) = 0;
  // Reads an object written by EcrireObjet; `objet` is null for "NIL". The
  // object is interface-counted: `objet` holds it. When `attendue` is given
  // and the class named in the stream does not derive from it, raises
  // EReadError before anything is built.
  virtual int32_t LireObjet(TypeClasseFormatSerialisation format, Intf<IInterface>& objet,
                            TClasse attendue = nullptr) = 0;
  // EcrireObjet of the object's IInterface; for any object with one, among
  // them serialisable exceptions.
  virtual int32_t EcrireInstance(TObjet* objet, TypeClasseFormatSerialisation format) = 0;
  // Reads an object written by EcrireInstance: the caller owns it (null for
  // "NIL"). On failure the half-read object is freed. `attendue` as LireObjet.
  virtual TPossede<TObjet> LireInstance(TypeClasseFormatSerialisation format, TClasse attendue = nullptr) = 0;
};

struct IFormatterTypesSimples : IFormatter {
  static constexpr TGUID IID = TGUID::Parse("{19CEF9EA-8FAD-4D17-AABF-FB3AC0893777}");
  virtual int32_t EcrireTampon(const void* adresse, int32_t nombre) = 0;
  virtual int32_t LireTampon(void* adresse, int32_t nombre) = 0;
  // A size-prefixed block holding the whole stream.
  virtual int32_t EcrireFlux(TStream& flux) = 0;
  // Appends a size-prefixed block to the stream, at its position.
  virtual int32_t LireFlux(TStream& flux) = 0;
};

struct IBinaryFormatter : IFormatterTypesSimples {
  static constexpr TGUID IID = TGUID::Parse("{8108BB82-8C3D-43F2-9B13-B5E18CE1B96A}");
};

// Format interfaces that objects implement. An object that answers more than
// one of them with the same operation tells the formats apart by the format
// it is given.
struct IFSTout : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{F6766612-2D48-4121-A057-46E58AF0585A}");
  virtual void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

struct IFSPourTrace : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{D4A6F564-CD4E-408B-98B6-96CCB6025934}");
  virtual void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

struct IFSJustePourTailleMemoire : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{DBEA9D74-394D-432C-9693-05C901AE209B}");
  virtual void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

// Writes everything the object has (IFSTout); objects without it write nothing.
class TFSTout : public TCustomFormatSerialisation {
 public:
  static TypeClasseFormatSerialisation Classe();
  const char* Nom() const override { return "TFSTout"; }
  void Serialiser(IInterface* objet, IFormatter* formateur) const override;
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override;
};

// Writes what a trace shows (IFSPourTrace, else as TFSTout); never read back.
class TFSPourTrace : public TCustomFormatSerialisation {
 public:
  static TypeClasseFormatSerialisation Classe();
  const char* Nom() const override { return "TFSPourTrace"; }
  void Serialiser(IInterface* objet, IFormatter* formateur) const override;
  void Deserialiser(IInterface*, IFormatter*) const override {}
};

// Writes only the memory size a parameter needs (IFSJustePourTailleMemoire,
// else as TFSTout).
class TFSJustePourTailleMemoire : public TCustomFormatSerialisation {
 public:
  static TypeClasseFormatSerialisation Classe();
  const char* Nom() const override { return "TFSJustePourTailleMemoire"; }
  void Serialiser(IInterface* objet, IFormatter* formateur) const override;
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override;
};

// Checks a size read from the formatter's stream (a count of bytes or of
// elements, each taking at least one byte) against the bytes the stream still
// holds, before anything is allocated for it. True when it fits; otherwise
// raises EReadError when exceptions are on and answers false when they are off.
bool ControlerTailleLue(IFormatter* formateur, int64_t taille);

// The rule of every count of items read from a stream, checked before
// anything is allocated for them: the count is not negative and the bytes
// left can hold that many items at the fewest bytes one item takes on the
// wire (`tailleMinimale`, at least 1; an empty string takes the 4 bytes of its
// length). Whatever a writer wrote thus reads back, and what is allocated
// stays within a fixed multiple of the bytes left. Raises nothing.
bool NombreLuAcceptable(IFormatter* formateur, int64_t nombre, int64_t tailleMinimale);

}  // namespace kc
