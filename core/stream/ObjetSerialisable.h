#pragma once
// TObjetSerialisable: the base of the objects that cross processes and files
// through the formatters (orders, requests, commands, parameter objects...).
// Each class writes its fields in Serialiser and reads them back, in the same
// order, in Deserialiser, calling the inherited one first. A class is read back
// from its name once it is declared: its entry in the meta-information
// registry then carries its instantiators.

#include "core/stream/Formatter.h"
#include "core/object/MetaInfo.h"

namespace kc {

class TObjetSerialisable : public TImplemente<TObjetInterfacable, IFSTout, IAvecMetaInfoClasse> {
  KC_CLASSE(TObjetSerialisable, TObjetInterfacable)

 public:
  explicit TObjetSerialisable(bool libererSurDerniereRef) : TImplemente(libererSurDerniereRef) {}

  // The fields of the object (nothing here).
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The entry of the object's class, declared on first use.
  Intf<IMetaInfoClasse> GetMetaInfoClasse() override;

  // Attaches to the class entry an instantiator under IInstanciateur and
  // another under IInstanciateurObjetSerialisable.
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree);
  // The class's entry, declared when it is not yet.
  static Intf<IMetaInfoClasse> GarantirMetaInfoClasse(TClasse classe) { return ::kc::GarantirMetaInfoClasse(classe); }
  template <class C>
  static Intf<IMetaInfoClasse> GarantirMetaInfoClasse() {
    return ::kc::GarantirMetaInfoClasse(&C::ClasseInfo());
  }

  // The one-byte marker (false) with which some classes start their fields.
  static int32_t EcrireMarqueur(IFormatter* formateur);
  static int32_t LireMarqueur(IFormatter* formateur);
};

}  // namespace kc
