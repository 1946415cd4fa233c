// Service descriptions written to a formatter and read back, and their
// traces.
#include "core/base/Exception.h"
#include "core/rpc/ServiceInvocable.h"

namespace kc {

namespace {

// The fewest bytes a description takes in a binary stream: name (4), offset
// (4), modes (1), serialiser ("NIL", 7), two Booleans (2).
constexpr int64_t kTailleMinimaleParametre = 18;
// Name (4), frame size (4), Boolean (1), rights (4), interface offset (4),
// number of parameters (4).
constexpr int64_t kTailleMinimaleMethode = 21;

// A count read from a stream, before anything is allocated for it: refused
// when negative or when the bytes left cannot hold that many items.
void VerifierNombreLu(IFormatter* formateur, int32_t nombre, int64_t tailleMinimale) {
  // The sign is tested on its own because a negative count would give a negative size below, which
  // says nothing about the bytes left.
  if (nombre < 0) throw EReadError();
  // The product is taken in 64 bits: a count of 2147483647 times 21 exceeds 32 bits and would wrap
  // to a small, acceptable size. With 5 methods, 5 * 21 = 105 bytes must be left.
  if (!ControlerTailleLue(formateur, int64_t(nombre) * tailleMinimale)) throw EReadError();
}


}  // namespace

// ---------------------------------------------------------------------------
// TInfoParametreServiceInvocable

void TInfoParametreServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The order of these six writes is the format. Deserialiser reads them in the same order and
  // kTailleMinimaleParametre adds up their smallest sizes, so a field added here has to be added
  // in both places.
  formateur->EcrireString(FNom);
  formateur->EcrireInteger(FOffset);
  formateur->EcrireByte(FModes);
  formateur->EcrireObjet(FSerialisateur.get(), format);
  formateur->EcrireBoolean(FNePasLibererLaValeur);
  formateur->EcrireBoolean(FPlusieursParametres);
}

// Overwrites every field, so a description already in use can be read into again without keeping
// anything of its former content.
void TInfoParametreServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->LireString(FNom);
  formateur->LireInteger(FOffset);
  formateur->LireByte(FModes);
  // The object is read as a plain IInterface since the stream decides its class; the Query below
  // then keeps it if it answers ISerialisateurParametre.
  Intf<IInterface> objet;
  formateur->LireObjet(format, objet);
  FSerialisateur = objet.Query<ISerialisateurParametre>();
  // A function left from an earlier local description would reach into a C++ struct that the
  // values just read need not match.
  FAccesNatif = nullptr;
  formateur->LireBoolean(FNePasLibererLaValeur);
  formateur->LireBoolean(FPlusieursParametres);
}

void TInfoParametreServiceInvocable::SerialiserPourTrace(IFormatter* formateur,
                                                         TypeClasseFormatSerialisation format) {
  EcrireSectionTrace(formateur, "Classe", [&] { formateur->EcrireString("TInfoParametreServiceInvocable"); });
  EcrireSectionTrace(formateur, "Nom", [&] { formateur->EcrireString(FNom); });
  EcrireSectionTrace(formateur, "Offset", [&] { formateur->EcrireInteger(FOffset); });
  // Written as a set of elements 0 to 2, so a trace names modes rather than a number. FModes may
  // come from a stream as a raw byte; masking with 7 drops bits outside that set. For example
  // mpEntrant | mpSortant is 3, bits 0 and 1.
  EcrireSectionTrace(formateur, "Modes", [&] {
    static constexpr TInfoType kModes = FaireInfoTypeEnsemble("TypeModesParametre", 0, 2);
    // In memory: bit 0 mpEntrant, 1 mpSortant, 2 mpParReference.
    uint8_t modes = FModes & 7;
    formateur->EcrireValeur(&modes, kModes);
  });
  // The section is written even when the serialiser answers no IFSPourTrace; it is then empty, and
  // the layout of the trace stays the same.
  EcrireSectionTrace(formateur, "Serialisateur", [&] {
    Intf<IFSPourTrace> trace = FSerialisateur.Query<IFSPourTrace>();
    if (trace) trace->SerialiserPourTrace(formateur, format);
  });
  EcrireSectionTrace(formateur, "NePasLibererLaValeur", [&] { formateur->EcrireBoolean(FNePasLibererLaValeur); });
  EcrireSectionTrace(formateur, "PlusieursParametres", [&] { formateur->EcrireBoolean(FPlusieursParametres); });
}

// ---------------------------------------------------------------------------
// TypeInfoParametresServiceInvocable

void TypeInfoParametresServiceInvocable::Serialiser(IFormatter* formateur,
                                                         TypeClasseFormatSerialisation format) const {
  // The count goes first because the reader has no end mark to look for; it also lets the reader
  // check the size before it allocates.
  formateur->EcrireInteger(static_cast<int32_t>(FInfoParametres.size()));
  for (const auto& info : FInfoParametres) info->Serialiser(formateur, format);
}

void TypeInfoParametresServiceInvocable::Deserialiser(IFormatter* formateur,
                                                           TypeClasseFormatSerialisation format) {
  int32_t nombre = 0;
  // A negative answer from LireInteger means the count itself was not read, which is refused like
  // an impossible count.
  if (formateur->LireInteger(nombre) < 0) throw EReadError();
  VerifierNombreLu(formateur, nombre, kTailleMinimaleParametre);
  // The old list is dropped after the check, so a refused count leaves it as it was. A count of 3
  // needs at least 3 * 18 = 54 bytes to get here.
  Vider();
  for (int32_t i = 0; i < nombre; ++i) AjouterInfoParametre()->Deserialiser(formateur, format);
}

void TypeInfoParametresServiceInvocable::SerialiserPourTrace(IFormatter* formateur,
                                                                  TypeClasseFormatSerialisation format) const {
  // No count is written, unlike in Serialiser: each description has its own "Parametre" section,
  // which already separates them.
  for (const auto& info : FInfoParametres)
    EcrireSectionTrace(formateur, "Parametre", [&] { info->SerialiserPourTrace(formateur, format); });
}

// ---------------------------------------------------------------------------
// TInfoMethodeServiceInvocable

void TInfoMethodeServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) const {
  // Same order as in Deserialiser. The smallest sizes add up to kTailleMinimaleMethode, 4 + 4 + 1
  // + 4 + 4 + 4 = 21, where the last 4 is the parameter count that FInfoParametres writes.
  formateur->EcrireString(FNom);
  formateur->EcrireInteger(FTaillePile);
  formateur->EcrireBoolean(FResultatDansEax);
  formateur->EcrireInteger(FAutorisationsSpeciales);
  formateur->EcrireInteger(FOffsetInterface);
  FInfoParametres.Serialiser(formateur, format);
}

void TInfoMethodeServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->LireString(FNom);
  formateur->LireInteger(FTaillePile);
  formateur->LireBoolean(FResultatDansEax);
  formateur->LireInteger(FAutorisationsSpeciales);
  formateur->LireInteger(FOffsetInterface);
  // Replaces the parameter list rather than adding to it, which lets TInfoServiceInvocable read
  // into method objects it already holds.
  FInfoParametres.Deserialiser(formateur, format);
}

void TInfoMethodeServiceInvocable::SerialiserPourTrace(IFormatter* formateur,
                                                       TypeClasseFormatSerialisation format) const {
  EcrireSectionTrace(formateur, "Classe", [&] { formateur->EcrireString("TInfoMethodeServiceInvocable"); });
  EcrireSectionTrace(formateur, "Nom", [&] { formateur->EcrireString(FNom); });
  EcrireSectionTrace(formateur, "TaillePile", [&] { formateur->EcrireInteger(FTaillePile); });
  EcrireSectionTrace(formateur, "ResultatDansEax", [&] { formateur->EcrireBoolean(FResultatDansEax); });
  EcrireSectionTrace(formateur, "AutorisationsSpeciales", [&] { formateur->EcrireInteger(FAutorisationsSpeciales); });
  EcrireSectionTrace(formateur, "OffsetInterface", [&] { formateur->EcrireInteger(FOffsetInterface); });
  EcrireSectionTrace(formateur, "Parametres", [&] { FInfoParametres.SerialiserPourTrace(formateur, format); });
}

// ---------------------------------------------------------------------------
// TInfoServiceInvocable

void TInfoServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // Methods carry no index of their own: their position in the stream is their position in
  // FMethodes, the index GetInfoMethodeDIndice takes.
  formateur->EcrireGuid(FGuid);
  formateur->EcrireString(FNom);
  formateur->EcrireInteger(static_cast<int32_t>(FMethodes.size()));
  for (const auto& m : FMethodes) m->Serialiser(formateur, format);
}

void TInfoServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->LireGuid(FGuid);
  formateur->LireString(FNom);
  int32_t nombre = 0;
  if (formateur->LireInteger(nombre) < 0) throw EReadError();
  VerifierNombreLu(formateur, nombre, kTailleMinimaleMethode);
  FInfoInterface = nullptr;
  // Existing method objects below the new count are kept and then overwritten field by field. With
  // 5 methods held and 3 read, the last 2 are freed and the first 3 reused.
  SetNombreMethodes(nombre);
  for (const auto& m : FMethodes) m->Deserialiser(formateur, format);
}

void TInfoServiceInvocable::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EcrireSectionTrace(formateur, "GuidService", [&] { formateur->EcrireGuid(FGuid); });
  EcrireSectionTrace(formateur, "NomService", [&] { formateur->EcrireString(FNom); });
  // Sections nest: "Methodes" holds one "Methode" per method, which holds in turn the "Parametres"
  // of that method.
  EcrireSectionTrace(formateur, "Methodes", [&] {
    for (const auto& m : FMethodes)
      EcrireSectionTrace(formateur, "Methode", [&] { m->SerialiserPourTrace(formateur, format); });
  });
}

}  // namespace kc
