#pragma once
// Parameter serialisers: one class per kind of type. A serialiser creates
// containers that hold one value of its type, copies and resets values, writes
// a value to a formatter and reads it back, and reports the value's memory
// size on the 32-bit platform (what the descriptions carry).
//
// Values are our C++ values (TTypeNatif says how to build and walk them):
// raw kinds are trivially copyable values of at least the raw size (the raw
// bytes are the value's first bytes, little-endian), strings std::string,
// wide strings std::u16string, interfaces Intf<I> (one I*, every interface
// deriving from IInterface by single inheritance), records our structs (each
// field at its own offset), dynamic arrays std::vector, static arrays
// std::array and open arrays std::span.

#include <cstdint>
#include <memory>
#include <string>

#include "core/stream/Formatter.h"
#include "core/stream/ObjetSerialisable.h"
#include "core/rpc/ServiceInvocable.h"

namespace kc {

// A container: one value of a parameter for the length of a call.
class TConteneurParametre {
 public:
  explicit TConteneurParametre(std::string nom) : FNom(std::move(nom)) {}
  TConteneurParametre(const TConteneurParametre&) = delete;
  TConteneurParametre& operator=(const TConteneurParametre&) = delete;
  virtual ~TConteneurParametre() = default;

  std::string FNom;
  void* FAdresseValeur = nullptr;
};

// A container that owns its value: built with the type's C++ operations, or,
// without them, as `taille` zero bytes.
class TConteneurValeur : public TConteneurParametre {
 public:
  TConteneurValeur(std::string nom, const TTypeNatif* natif, size_t taille = 0);
  ~TConteneurValeur() override;

 private:
  const TTypeNatif* FNatif;
  void* FStockage = nullptr;
  size_t FAlignement = 1;
};

// The container of an array: its value and a container for the element being
// processed (which never owns its value: it points into the array).
class TConteneurTableau : public TConteneurValeur {
 public:
  TConteneurTableau(std::string nom, const TTypeNatif* natif) : TConteneurValeur(std::move(nom), natif), FConteneurElement("Elements") {}
  TConteneurParametre FConteneurElement;
};

// The container of an open array: the span and the elements it points to.
class TConteneurTableauOuvert : public TConteneurTableau {
 public:
  TConteneurTableauOuvert(std::string nom, const TTypeNatif* natif, const TTypeNatif* natifElement)
      : TConteneurTableau(std::move(nom), natif), FNatifElement(natifElement) {}
  ~TConteneurTableauOuvert() override { LibererStockage(); }
  // Replaces the elements by n default ones.
  void* AllouerStockage(size_t n);
  void LibererStockage();
  size_t NombreStocke() const { return FNombre; }

 private:
  const TTypeNatif* FNatifElement;
  void* FStockage = nullptr;
  size_t FNombre = 0;
};

// The base of the serialisers. Serialisers are serialisable: a whole service
// description, serialisers included, can be written and read back (what
// each writes of itself is its 32-bit settings) and traced.
class TSerialisateurParametre : public TImplemente<TObjetSerialisable, ISerialisateurParametre, IFSPourTrace> {
  KC_CLASSE(TSerialisateurParametre, TObjetSerialisable)

 public:
  TSerialisateurParametre() : TImplemente(true) {}
  // Section "Classe" (the class name), then what SerialiserPourTraceChamps adds.
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  TConteneurParametre* CreerConteneur(const std::string& nom) override;
  void DetruireConteneur(TConteneurParametre* conteneur, bool libererValeur) override;
  void LireAutresParametresSurPile(TCadreAppel&, TConteneurParametre*) override {}
  void EcrireAutresParametresSurPile(TCadreAppel&, TConteneurParametre*) override {}
  int32_t ConteneurVersFormateur(TConteneurParametre* conteneur, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersConteneur(TConteneurParametre* conteneur, IFormatter* formateur, bool surPlace) override;
  int32_t TailleMinimaleFlux() override { return TailleMemoire(); }

  // Our C++ value of the type; null when unknown (a serialiser read from a
  // stream knows only what travels).
  const TTypeNatif* Natif() const { return FNatif; }
  void SetNatif(const TTypeNatif* natif) { FNatif = natif; }
 protected:
  // The serialiser's own settings in a trace (nothing here).
  virtual void SerialiserPourTraceChamps(IFormatter*, TypeClasseFormatSerialisation) {}
  // FNatif, or an error when values of the type cannot be held.
  const TTypeNatif& NatifRequis() const;

  const TTypeNatif* FNatif = nullptr;
};

// The serialisers' own settings are written by Serialiser (after nothing of
// TObjetSerialisable) and shown by SerialiserPourTraceChamps; the default
// constructors are those of readers.
#define KC_SERIALISATEUR_FLUX                                                              \
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;   \
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override; \
                                                                                           \
 protected:                                                                                \
  void SerialiserPourTraceChamps(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

// T bytes copied as they are. A value may hold fewer bytes than its 32-bit
// size (a set of 3 bytes takes 4 there): built with `octetsValeur`, the value
// is its first octetsValeur bytes, and the rest travels as zeros and is
// dropped when read.
class TSerialisateurParametreRaw : public TSerialisateurParametre {
  KC_CLASSE(TSerialisateurParametreRaw, TSerialisateurParametre)

 public:
  TSerialisateurParametreRaw() : FTaille(0), FOctetsValeur(0) {}
  TSerialisateurParametreRaw(int32_t taille, const TTypeNatif* natif);
  TSerialisateurParametreRaw(int32_t taille, const TTypeNatif* natif, int32_t octetsValeur);
  TConteneurParametre* CreerConteneur(const std::string& nom) override;
  void CopierMemoire(const void* source, void* destination, bool libererDestination) override;
  void ReinitialiserMemoire(void* adresse, bool libererValeur) override;
  int32_t TailleMemoire() override { return FTaille; }
  int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t Taille() const { return FTaille; }
  int32_t OctetsValeur() const { return FOctetsValeur; }
  KC_SERIALISATEUR_FLUX

 private:
  int32_t FTaille;
  int32_t FOctetsValeur;  // bytes of the value itself, at most FTaille
};

// Serialisers of values handled by their C++ operations (copy = assignment,
// reset = default value).
class TSerialisateurParametreValeur : public TSerialisateurParametre {
  KC_CLASSE(TSerialisateurParametreValeur, TSerialisateurParametre)

 public:
  void CopierMemoire(const void* source, void* destination, bool libererDestination) override;
  void ReinitialiserMemoire(void* adresse, bool libererValeur) override;
  int32_t TailleMemoire() override { return 4; }
};

class TSerialisateurParametreString : public TSerialisateurParametreValeur {
  KC_CLASSE(TSerialisateurParametreString, TSerialisateurParametreValeur)

 public:
  TSerialisateurParametreString();
  int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) override;
};

class TSerialisateurParametreWideString : public TSerialisateurParametreValeur {
  KC_CLASSE(TSerialisateurParametreWideString, TSerialisateurParametreValeur)

 public:
  TSerialisateurParametreWideString();
  int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) override;
};

// An interface reference of GUID G. Not in place, the object travels with
// its class name (EcrireObjet, TFSTout); read back, it is kept when it
// answers G, or when the adapter declared for G (DeclarerAdaptateurInterface)
// makes one that does; null stays null, anything else leaves the value
// unchanged. When a family is declared for G (DeclarerClasseAttendueInterface),
// a class outside it is refused (EReadError) before anything is built. In
// place, only the content of the existing object travels.
class TSerialisateurParametreInterface : public TSerialisateurParametreValeur {
  KC_CLASSE(TSerialisateurParametreInterface, TSerialisateurParametreValeur)

 public:
  TSerialisateurParametreInterface();
  TSerialisateurParametreInterface(const TGUID& guid, const TTypeNatif* natif);
  int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t TailleMinimaleFlux() override { return 7; }  // "NIL"
  const TGUID& Guid() const { return FGuid; }
  KC_SERIALISATEUR_FLUX

 private:
  TGUID FGuid;
};

// An object reference (TObjet*). Not in place: EcrireInstance / LireInstance
// (TFSTout); in place: the content of the existing object.
class TSerialisateurParametreObject : public TSerialisateurParametre {
  KC_CLASSE(TSerialisateurParametreObject, TSerialisateurParametre)

 public:
  TSerialisateurParametreObject();
  void CopierMemoire(const void* source, void* destination, bool libererDestination) override;
  void ReinitialiserMemoire(void* adresse, bool libererValeur) override;
  int32_t TailleMemoire() override { return 4; }
  int32_t TailleMinimaleFlux() override { return 7; }  // "NIL"
  int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) override;
};

// A record: one description per field, each with its serialiser.
class TSerialisateurParametreRecord
    : public TImplemente<TSerialisateurParametre, ISerialisateurAvecSousParametres, IFSJustePourTailleMemoire> {
  KC_CLASSE(TSerialisateurParametreRecord, TSerialisateurParametre)

 public:
  TSerialisateurParametreRecord() : FTaille(0) {}
  TSerialisateurParametreRecord(int32_t taille, const TTypeNatif* natif);
  void CopierMemoire(const void* source, void* destination, bool libererDestination) override;
  void ReinitialiserMemoire(void* adresse, bool libererValeur) override;
  int32_t TailleMemoire() override { return FTaille; }
  int32_t TailleMinimaleFlux() override;
  int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) override;
  void GetListeInfoParametreDeNom(const std::string& nom, TypeListeInfoParametresServiceInvocable& liste) override {
    FInfoChamps.GetListeInfoParametreDeNom(nom, liste);
  }
  // With TFSJustePourTailleMemoire: only the size.
  KC_SERIALISATEUR_FLUX

 public:
  int32_t FTaille;
  TypeInfoParametresServiceInvocable FInfoChamps;

 private:
  static void* Champ(void* adresse, const TInfoParametreServiceInvocable& champ);
};

// The base of the array serialisers: one description, "Elements".
class TSerialisateurParametreTableau : public TImplemente<TSerialisateurParametre, ISerialisateurAvecSousParametres> {
  KC_CLASSE(TSerialisateurParametreTableau, TSerialisateurParametre)

 public:
  TSerialisateurParametreTableau();
  void GetListeInfoParametreDeNom(const std::string& nom, TypeListeInfoParametresServiceInvocable& liste) override {
    FInfoElements.GetListeInfoParametreDeNom(nom, liste);
  }
  TConteneurParametre* CreerConteneur(const std::string& nom) override;
  // The container of the element being processed.
  virtual TConteneurParametre* GetConteneurElement(TConteneurParametre* conteneur);
  TInfoParametreServiceInvocable& Elements() { return *FInfoElements[0]; }
  KC_SERIALISATEUR_FLUX

 public:
  TypeInfoParametresServiceInvocable FInfoElements;

 protected:
  // Checks a count read from a stream before anything is allocated: refused
  // ("Erreur de lecture du flux") when negative, when its elements would take
  // more than 4 times the stream's size in memory, or when the bytes left in
  // the stream cannot hold them.
  void VerifierNombre(int64_t nombre, IFormatter* formateur);
  int32_t EcrireElements(void* tableau, size_t nombre, IFormatter* formateur);
  int32_t LireElements(void* tableau, size_t nombre, IFormatter* formateur);
};

class TSerialisateurParametreTableauDynamique : public TSerialisateurParametreTableau {
  KC_CLASSE(TSerialisateurParametreTableauDynamique, TSerialisateurParametreTableau)

 public:
  TSerialisateurParametreTableauDynamique() = default;
  void CopierMemoire(const void* source, void* destination, bool libererDestination) override;
  void ReinitialiserMemoire(void* adresse, bool libererValeur) override;
  int32_t TailleMemoire() override { return 4; }
  int32_t TailleMinimaleFlux() override { return 4; }
  int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) override;
};

class TSerialisateurParametreTableauOuvert : public TSerialisateurParametreTableau {
  KC_CLASSE(TSerialisateurParametreTableauOuvert, TSerialisateurParametreTableau)

 public:
  TSerialisateurParametreTableauOuvert() = default;
  TConteneurParametre* CreerConteneur(const std::string& nom) override;
  void CopierMemoire(const void* source, void* destination, bool libererDestination) override;
  void ReinitialiserMemoire(void* adresse, bool libererValeur) override;
  int32_t TailleMemoire() override { return 8; }
  int32_t TailleMinimaleFlux() override { return 4; }
  int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) override;
  // In place on the caller's span: the count read must be the span's.
  int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) override;
  // Into a container: new elements, which the container's span points to.
  int32_t FormateurVersConteneur(TConteneurParametre* conteneur, IFormatter* formateur, bool surPlace) override;

  // Our C++ element (for the container's storage).
  const TTypeNatif* FNatifElement = nullptr;
};

class TSerialisateurParametreTableauTailleFixe : public TSerialisateurParametreTableau {
  KC_CLASSE(TSerialisateurParametreTableauTailleFixe, TSerialisateurParametreTableau)

 public:
  TSerialisateurParametreTableauTailleFixe() : FNombreElements(0) {}
  TSerialisateurParametreTableauTailleFixe(int32_t nombre, const TTypeNatif* natif);
  void CopierMemoire(const void* source, void* destination, bool libererDestination) override;
  void ReinitialiserMemoire(void* adresse, bool libererValeur) override;
  int32_t TailleMemoire() override;
  int32_t TailleMinimaleFlux() override;
  int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) override;
  KC_SERIALISATEUR_FLUX

 public:
  int32_t FNombreElements;
};

#undef KC_SERIALISATEUR_FLUX

// The serialiser of object references.
Intf<ISerialisateurParametre> CreerSerialisateurObjet(const TTypeNatif* natif);

// Declares the serialiser classes in the meta-information registry, so that
// descriptions can be read before any was written.
void DeclarerSerialisateursParametres();

// The family an object read for an interface parameter of GUID `iid` must
// belong to (the class or one of its descendants); declaring again replaces
// it. Null: none declared, any registered class that answers `iid` is kept.
void DeclarerClasseAttendueInterface(const TGUID& iid, TClasse classe);
TClasse ClasseAttendueInterface(const TGUID& iid);

// Turns an object read for an interface parameter of GUID `iid` that does not
// answer `iid` into one that does (a local adapter over what travelled), or
// answers null. Declared by the layer that owns the interface; declaring
// again replaces it, null removes it.
using TAdaptateurInterface = Intf<IInterface> (*)(const Intf<IInterface>& lu);
void DeclarerAdaptateurInterface(const TGUID& iid, TAdaptateurInterface adaptateur);

}  // namespace kc
