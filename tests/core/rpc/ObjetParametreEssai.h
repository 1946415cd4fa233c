/*
 * Carries an integer and a text through a formatter, after the part that belongs to the base
 * class.
 */
#pragma once
// A serialisable object passed as a parameter of the test interface.

#include <string>

#include "core/stream/ObjetSerialisable.h"

namespace kc {

class TObjetParametreEssai : public TObjetSerialisable {
  KC_CLASSE(TObjetParametreEssai, TObjetSerialisable)

 public:
  explicit TObjetParametreEssai(bool libererSurDerniereRef = false) : TObjetSerialisable(libererSurDerniereRef) {}
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(formateur, format);
    formateur->EcrireInteger(FValeur);
    formateur->EcrireString(FTexte);
  }
  // Reads in the exact order of Serialiser, base part first. A field added to one must be added to
  // the other at the same place, or the following reads are shifted.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(formateur, format);
    formateur->LireInteger(FValeur);
    formateur->LireString(FTexte);
  }

  int32_t FValeur = 0;
  std::string FTexte;
};

}  // namespace kc
