// Parameter serialisers: what they write to a formatter and read back, of a
// value and of themselves.
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/base/Exception.h"
#include "core/object/MetaInfo.h"
#include "core/rpc/SerialisateurParametre.h"
#include "core/stream/Stream.h"
#include "platform/Utf16.h"

namespace kc {

namespace {

// Adds two counts; -1 once either is -1.
int32_t Cumul(int32_t total, int32_t n) { return total < 0 || n < 0 ? -1 : total + n; }

// A section of a trace holding what `ecrire` writes.

}  // namespace

// ---------------------------------------------------------------------------
// Base

void TSerialisateurParametre::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The class name comes first, then the settings that the concrete class adds through the virtual
  // call below.
  EcrireSectionTrace(formateur, "Classe", [&] { formateur->EcrireString(ClassName()); });
  SerialiserPourTraceChamps(formateur, format);
}

// ---------------------------------------------------------------------------
// Raw

int32_t TSerialisateurParametreRaw::ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool) {
  if (FOctetsValeur == FTaille) return formateur->EcrireOctets(adresse, FTaille);
  // A value shorter than its described size is copied into a zeroed buffer, so nothing past its
  // end is read: with FTaille 4 and FOctetsValeur 3, three bytes are followed by one zero.
  std::vector<uint8_t> octets(static_cast<size_t>(FTaille), 0);
  std::memcpy(octets.data(), adresse, static_cast<size_t>(FOctetsValeur));
  return formateur->EcrireOctets(octets.data(), FTaille);
}

int32_t TSerialisateurParametreRaw::FormateurVersValeur(void* adresse, IFormatter* formateur, bool) {
  int32_t n;
  if (FOctetsValeur == FTaille) {
    n = formateur->LireOctets(adresse, FTaille);
  } else {
    // FTaille bytes are taken from the stream to stay aligned with the writer, but through a
    // buffer, because the value has room for just FOctetsValeur of them.
    std::vector<uint8_t> octets(static_cast<size_t>(FTaille), 0);
    n = formateur->LireOctets(octets.data(), FTaille);
    // In this branch a negative result leaves the value as it was.
    if (n >= 0) std::memcpy(adresse, octets.data(), static_cast<size_t>(FOctetsValeur));
  }
  // An optional step of the native type, applied after the bytes are in place and whichever branch
  // read them.
  if (FNatif && FNatif->Normaliser) FNatif->Normaliser(adresse);
  return n;
}

// FOctetsValeur does not travel, so the reader knows the described size alone.
void TSerialisateurParametreRaw::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->EcrireInteger(FTaille);
}

void TSerialisateurParametreRaw::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  int32_t taille = FTaille;
  formateur->LireInteger(taille);
  // Checked on a local copy, so a refused size leaves the serialiser's settings unchanged.
  if (taille < 0) throw EReadError();
  FTaille = taille;
  // The value now fills its whole size: one built as 3 bytes out of 4 is described as 4 out of 4
  // after reading.
  FOctetsValeur = taille;
  FNatif = nullptr;  // a size read from a stream: values held as bytes
}

void TSerialisateurParametreRaw::SerialiserPourTraceChamps(IFormatter* formateur, TypeClasseFormatSerialisation) {
  EcrireSectionTrace(formateur, "Taille", [&] { formateur->EcrireInteger(FTaille); });
}

// ---------------------------------------------------------------------------
// Strings

int32_t TSerialisateurParametreString::ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool) {
  return formateur->EcrireString(*static_cast<const std::string*>(adresse));
}

int32_t TSerialisateurParametreString::FormateurVersValeur(void* adresse, IFormatter* formateur, bool) {
  return formateur->LireString(*static_cast<std::string*>(adresse));
}

int32_t TSerialisateurParametreWideString::ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool) {
  // Wide strings travel as UTF-8 through the same string call as ordinary ones.
  return formateur->EcrireString(platform::Utf16VersUtf8(*static_cast<const std::u16string*>(adresse)));
}

int32_t TSerialisateurParametreWideString::FormateurVersValeur(void* adresse, IFormatter* formateur, bool) {
  std::string texte;
  int32_t n = formateur->LireString(texte);
  // The text is read into a local and converted after a successful read, so a negative count
  // leaves the old value in place.
  if (n >= 0) *static_cast<std::u16string*>(adresse) = platform::Utf8VersUtf16(texte);
  return n;
}

// ---------------------------------------------------------------------------
// Interface

namespace {
// Our Intf<I> holds one I*, which is also the object's IInterface* for I.
IInterface* InterfaceA(const void* adresse) { return *static_cast<IInterface* const*>(adresse); }

// Declarations shared by the whole process. One mutex guards both maps, which are filled
// independently: a GUID may have a class, an adapter, both or neither.
struct TClassesAttendues {
  std::mutex verrou;
  std::unordered_map<TGUID, TClasse, TGUIDHash> classes;
  std::unordered_map<TGUID, TAdaptateurInterface, TGUIDHash> adaptateurs;
};
// Built on first call, which C++ makes thread-safe, so declarations may also come from static
// initialisers of other units.
TClassesAttendues& ClassesAttendues() {
  static TClassesAttendues c;
  return c;
}
}  // namespace

// A null class removes the entry, and ClasseAttendueInterface then answers null for this GUID
// again.
void DeclarerClasseAttendueInterface(const TGUID& iid, TClasse classe) {
  TClassesAttendues& c = ClassesAttendues();
  std::lock_guard<std::mutex> garde(c.verrou);
  if (classe)
    c.classes[iid] = classe;
  else
    c.classes.erase(iid);
}

// The answer is copied out under the lock; a later declaration does not affect a caller that
// already has it.
TClasse ClasseAttendueInterface(const TGUID& iid) {
  TClassesAttendues& c = ClassesAttendues();
  std::lock_guard<std::mutex> garde(c.verrou);
  auto it = c.classes.find(iid);
  return it == c.classes.end() ? nullptr : it->second;
}

void DeclarerAdaptateurInterface(const TGUID& iid, TAdaptateurInterface adaptateur) {
  TClassesAttendues& c = ClassesAttendues();
  std::lock_guard<std::mutex> garde(c.verrou);
  if (adaptateur)
    c.adaptateurs[iid] = adaptateur;
  else
    c.adaptateurs.erase(iid);
}

namespace {
// Returns the function pointer and releases the lock before the adapter is called, so an adapter
// may itself use these declarations without blocking on the non-recursive mutex.
TAdaptateurInterface AdaptateurInterface(const TGUID& iid) {
  TClassesAttendues& c = ClassesAttendues();
  std::lock_guard<std::mutex> garde(c.verrou);
  auto it = c.adaptateurs.find(iid);
  return it == c.adaptateurs.end() ? nullptr : it->second;
}
}  // namespace

int32_t TSerialisateurParametreInterface::ValeurVersFormateur(const void* adresse, IFormatter* formateur,
                                                              bool surPlace) {
  IInterface* objet = InterfaceA(adresse);
  if (!surPlace) return formateur->EcrireObjet(objet, TFSTout::Classe());
  // In place a null reference writes nothing at all, not even a marker, so both ends must agree on
  // which references are null.
  if (objet) TFSTout::Classe()->Serialiser(objet, formateur);
  return 0;
}

int32_t TSerialisateurParametreInterface::FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) {
  if (surPlace) {
    // Mirrors the in-place write: a null reference consumes nothing, and an existing object is
    // refilled without being replaced.
    if (IInterface* objet = InterfaceA(adresse)) TFSTout::Classe()->Deserialiser(objet, formateur);
    return 0;
  }
  Intf<IInterface> lu;
  // The declared family goes along with the read, so the class can be refused before an object is
  // built; null means no restriction was declared.
  int32_t n = formateur->LireObjet(TFSTout::Classe(), lu, ClasseAttendueInterface(FGuid));
  if (!lu) {
    // A null read releases the interface the value held before.
    NatifRequis().Reinitialiser(adresse);
    return n;
  }
  void* garde = nullptr;
  // The value's slot holds an I*, so the pointer has to come from QueryInterface for FGuid; the
  // IInterface pointer that was read cannot simply be stored.
  if (lu->QueryInterface(FGuid, &garde) != S_OK) {
    garde = nullptr;
    if (TAdaptateurInterface adaptateur = AdaptateurInterface(FGuid)) {
      Intf<IInterface> adapte = adaptateur(lu);
      // adapte gives up its own reference at the end of this block; the one counted in garde keeps
      // the adapted object alive.
      if (adapte && adapte->QueryInterface(FGuid, &garde) != S_OK) garde = nullptr;
    }
  }
  if (garde) {
    // `garde` is a counted I*: it replaces the value, which is released.
    NatifRequis().Reinitialiser(adresse);
    *static_cast<void**>(adresse) = garde;
  }
  // The count is returned even when the object is not kept, because its bytes have been consumed
  // from the stream.
  return n;
}

void TSerialisateurParametreInterface::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->EcrireGuid(FGuid);
}

void TSerialisateurParametreInterface::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->LireGuid(FGuid);
  // The concrete interface type is not in the stream, so the value goes back to a plain IInterface
  // reference. Unlike raw, record and array serialisers, this one stays usable without SetNatif.
  FNatif = NatifDe<Intf<IInterface>>();
}

void TSerialisateurParametreInterface::SerialiserPourTraceChamps(IFormatter* formateur, TypeClasseFormatSerialisation) {
  EcrireSectionTrace(formateur, "Guid", [&] { formateur->EcrireGuid(FGuid); });
}

// ---------------------------------------------------------------------------
// Object

int32_t TSerialisateurParametreObject::ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) {
  TObjet* objet = NatifRequis().VersObjet(adresse);
  if (!surPlace) return formateur->EcrireInstance(objet, TFSTout::Classe());
  // In place only an existing object writes its content; null writes nothing, and 0 is returned
  // since no count is available here.
  if (objet) TCustomFormatSerialisation::SerialiserObjet(TFSTout::Classe(), objet, formateur);
  return 0;
}

int32_t TSerialisateurParametreObject::FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) {
  const TTypeNatif& natif = NatifRequis();
  if (surPlace) {
    // The object must already exist on the reading side; its content is refilled and the reference
    // itself does not change.
    if (TObjet* objet = natif.VersObjet(adresse))
      TCustomFormatSerialisation::DeserialiserObjet(TFSTout::Classe(), objet, formateur);
    return 0;
  }
  TPossede<TObjet> lu = formateur->LireInstance(TFSTout::Classe());
  // An object of another class than the parameter's is not kept.
  if (!natif.DepuisObjet(adresse, lu.get())) throw EReadError();
  // Ownership is given up once the value has accepted the pointer; doing it earlier would leak a
  // refused object.
  lu.release();
  // LireInstance gives no byte count, so an object adds 0 to the total of the record or array
  // around it.
  return 0;
}

// ---------------------------------------------------------------------------
// Record

int32_t TSerialisateurParametreRecord::ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool) {
  int32_t total = 0;
  for (const auto& champ : FInfoChamps.FInfoParametres) {
    // Found on reaching the field, so the fields before it have already been written.
    if (!champ->FSerialisateur) throw Exception("Le champ " + champ->FNom + " n'a pas de sérialisateur");
    // Fields are written in full, not in place, whatever the record was asked for. Counts of 4 and
    // 9 give 13; once one is -1 the total stays -1, though the remaining fields are still visited.
    total = Cumul(total, champ->FSerialisateur->ValeurVersFormateur(Champ(const_cast<void*>(adresse), *champ),
                                                                    formateur, false));
  }
  return total;
}

int32_t TSerialisateurParametreRecord::FormateurVersValeur(void* adresse, IFormatter* formateur, bool) {
  int32_t total = 0;
  for (const auto& champ : FInfoChamps.FInfoParametres) {
    if (!champ->FSerialisateur) throw Exception("Le champ " + champ->FNom + " n'a pas de sérialisateur");
    // Fields are read in description order, which must be the writer's order, since neither names
    // nor positions are written between them.
    total = Cumul(total, champ->FSerialisateur->FormateurVersValeur(Champ(adresse, *champ), formateur, false));
  }
  return total;
}

void TSerialisateurParametreRecord::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireInteger(FTaille);
  // In the size-only format the field descriptions are left out, so the reader has to use the same
  // format to stop at the same place.
  if (format != TFSJustePourTailleMemoire::Classe()) FInfoChamps.Serialiser(formateur, format);
}

void TSerialisateurParametreRecord::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  int32_t taille = FTaille;
  formateur->LireInteger(taille);
  if (taille < 0) throw EReadError();
  FTaille = taille;
  // The size-only format leaves the native type and the existing field descriptions as they are.
  if (format != TFSJustePourTailleMemoire::Classe()) {
    FNatif = nullptr;  // fields read from a stream: no C++ struct behind them
    FInfoChamps.Deserialiser(formateur, format);
  }
}

void TSerialisateurParametreRecord::SerialiserPourTraceChamps(IFormatter* formateur,
                                                              TypeClasseFormatSerialisation format) {
  EcrireSectionTrace(formateur, "Taille", [&] { formateur->EcrireInteger(FTaille); });
  EcrireSectionTrace(formateur, "InfoChamps", [&] { FInfoChamps.SerialiserPourTrace(formateur, format); });
}

// ---------------------------------------------------------------------------
// Arrays

void TSerialisateurParametreTableau::VerifierNombre(int64_t nombre, IFormatter* formateur) {
  if (nombre < 0) throw EReadError();
  // Without an element serialiser the minimum is 0. Otherwise it bounds the count from below: 26
  // elements of at least 4 bytes need 104 bytes, which a stream with 100 left cannot hold.
  int64_t minimum = Elements().FSerialisateur ? Elements().FSerialisateur->TailleMinimaleFlux() : 0;
  if (!NombreLuAcceptable(formateur, nombre, minimum)) throw EReadError();
}

namespace {
// Applies `f` (element serialiser, element address) to each element in turn;
// stops at the first -1.
template <class F>
int32_t ParcourirElements(TInfoParametreServiceInvocable& elements, const TTypeNatif& natif, void* tableau,
                          size_t nombre, F f) {
  ISerialisateurParametre* element = elements.FSerialisateur.get();
  // Tested before the loop, so even an empty array is refused when its elements have no
  // serialiser.
  if (!element) throw Exception("Les éléments du tableau n'ont pas de sérialisateur");
  int32_t total = 0;
  // Stopping at -1 avoids going through a large array after the formatter has reported a failure.
  for (size_t i = 0; i < nombre && total >= 0; ++i) total = Cumul(total, f(*element, natif.Element(tableau, i)));
  return total;
}
}  // namespace

// Writes the elements alone; a count, where the kind has one, is written by the caller beforehand.
int32_t TSerialisateurParametreTableau::EcrireElements(void* tableau, size_t nombre, IFormatter* formateur) {
  return ParcourirElements(Elements(), NatifRequis(), tableau, nombre, [&](ISerialisateurParametre& e, void* v) {
    return e.ValeurVersFormateur(v, formateur, false);
  });
}

// The array must already have room for nombre elements, since they are read into their existing
// places.
int32_t TSerialisateurParametreTableau::LireElements(void* tableau, size_t nombre, IFormatter* formateur) {
  return ParcourirElements(Elements(), NatifRequis(), tableau, nombre, [&](ISerialisateurParametre& e, void* v) {
    return e.FormateurVersValeur(v, formateur, false);
  });
}

void TSerialisateurParametreTableau::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  Elements().Serialiser(formateur, format);
}

void TSerialisateurParametreTableau::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The stream describes the elements but no C++ type, so values cannot be handled until SetNatif
  // is called.
  FNatif = nullptr;
  Elements().Deserialiser(formateur, format);
}

void TSerialisateurParametreTableau::SerialiserPourTraceChamps(IFormatter* formateur,
                                                               TypeClasseFormatSerialisation format) {
  EcrireSectionTrace(formateur, "SousParametreElements", [&] { Elements().SerialiserPourTrace(formateur, format); });
}

int32_t TSerialisateurParametreTableauDynamique::ValeurVersFormateur(const void* adresse, IFormatter* formateur,
                                                                     bool) {
  const TTypeNatif& natif = NatifRequis();
  size_t n = natif.Nombre(adresse);
  // The count travels as a signed 32-bit integer; a larger array is refused before anything is
  // written.
  if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw EWriteError();
  int32_t total = formateur->EcrireInteger(static_cast<int32_t>(n));
  return Cumul(total, EcrireElements(const_cast<void*>(adresse), n, formateur));
}

int32_t TSerialisateurParametreTableauDynamique::FormateurVersValeur(void* adresse, IFormatter* formateur, bool) {
  const TTypeNatif& natif = NatifRequis();
  int32_t nombre = 0;
  int32_t total = formateur->LireInteger(nombre);
  if (total < 0) return -1;
  // The count comes from the stream, so it is checked before the array is resized to it.
  VerifierNombre(nombre, formateur);
  // Emptying first makes all the elements fresh defaults. Without it old elements would survive
  // the resize, and a read that leaves its value unchanged, as an interface read can, would show
  // old content.
  natif.Redimensionner(adresse, 0);
  natif.Redimensionner(adresse, static_cast<size_t>(nombre));
  return Cumul(total, LireElements(adresse, static_cast<size_t>(nombre), formateur));
}

int32_t TSerialisateurParametreTableauOuvert::ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool) {
  const TTypeNatif& natif = NatifRequis();
  size_t n = natif.Nombre(adresse);
  if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw EWriteError();
  // An open array travels with its highest index instead of its count: 3 elements write 2, an
  // empty array writes -1.
  int32_t total = formateur->EcrireInteger(static_cast<int32_t>(n) - 1);
  return Cumul(total, EcrireElements(const_cast<void*>(adresse), n, formateur));
}

int32_t TSerialisateurParametreTableauOuvert::FormateurVersValeur(void* adresse, IFormatter* formateur, bool) {
  const TTypeNatif& natif = NatifRequis();
  int32_t dernier = 0;
  int32_t total = formateur->LireInteger(dernier);
  if (total < 0) return -1;
  // Widened before adding 1, because 2147483647 + 1 would overflow 32 bits. An index of -1 gives 0
  // elements; -2 gives -1, which VerifierNombre refuses.
  int64_t nombre = int64_t(dernier) + 1;
  VerifierNombre(nombre, formateur);
  // The caller's array keeps its size: a different count is a bad stream.
  if (static_cast<size_t>(nombre) != natif.Nombre(adresse)) throw EReadError();
  return Cumul(total, LireElements(adresse, static_cast<size_t>(nombre), formateur));
}

int32_t TSerialisateurParametreTableauOuvert::FormateurVersConteneur(TConteneurParametre* conteneur,
                                                                     IFormatter* formateur, bool) {
  auto* ouvert = dynamic_cast<TConteneurTableauOuvert*>(conteneur);
  // Element storage exists only in this container class, so a container made for another kind
  // cannot be used.
  if (!ouvert) throw Exception("Conteneur de tableau ouvert attendu");
  const TTypeNatif& natif = NatifRequis();
  int32_t dernier = 0;
  int32_t total = formateur->LireInteger(dernier);
  if (total < 0) return -1;
  int64_t nombre = int64_t(dernier) + 1;
  VerifierNombre(nombre, formateur);
  // The span is detached first, because AllouerStockage destroys the old elements and may then
  // throw; the span is then empty instead of pointing to freed memory.
  natif.Pointer(ouvert->FAdresseValeur, nullptr, 0);
  void* elements = ouvert->AllouerStockage(static_cast<size_t>(nombre));
  // Must precede LireElements, which finds the elements through the span. The container owns the
  // block and the span merely refers to it.
  natif.Pointer(ouvert->FAdresseValeur, elements, static_cast<size_t>(nombre));
  return Cumul(total, LireElements(ouvert->FAdresseValeur, static_cast<size_t>(nombre), formateur));
}

int32_t TSerialisateurParametreTableauTailleFixe::ValeurVersFormateur(const void* adresse, IFormatter* formateur,
                                                                      bool) {
  // No count is written, so both ends must have the same FNombreElements; a negative number is
  // treated as 0.
  return EcrireElements(const_cast<void*>(adresse), static_cast<size_t>(std::max(FNombreElements, 0)), formateur);
}

int32_t TSerialisateurParametreTableauTailleFixe::FormateurVersValeur(void* adresse, IFormatter* formateur, bool) {
  return LireElements(adresse, static_cast<size_t>(std::max(FNombreElements, 0)), formateur);
}

void TSerialisateurParametreTableauTailleFixe::Serialiser(IFormatter* formateur,
                                                          TypeClasseFormatSerialisation format) {
  // The element description comes first and the count after it; Deserialiser reads them in this
  // order.
  TSerialisateurParametreTableau::Serialiser(formateur, format);
  formateur->EcrireInteger(FNombreElements);
}

void TSerialisateurParametreTableauTailleFixe::Deserialiser(IFormatter* formateur,
                                                            TypeClasseFormatSerialisation format) {
  TSerialisateurParametreTableau::Deserialiser(formateur, format);
  int32_t nombre = FNombreElements;
  formateur->LireInteger(nombre);
  // The count is checked before it is stored, but the element description has already been
  // replaced at this point.
  if (nombre < 0) throw EReadError();
  FNombreElements = nombre;
}

void TSerialisateurParametreTableauTailleFixe::SerialiserPourTraceChamps(IFormatter* formateur,
                                                                         TypeClasseFormatSerialisation format) {
  // The element section comes first in the trace, followed by the count, as in the stream.
  TSerialisateurParametreTableau::SerialiserPourTraceChamps(formateur, format);
  EcrireSectionTrace(formateur, "NombreElements", [&] { formateur->EcrireInteger(FNombreElements); });
}

// ---------------------------------------------------------------------------

void DeclarerSerialisateursParametres() {
  // Registration is by concrete class, so a new serialiser needs its own line here to be readable
  // before one has been written. The shared bases for native values and arrays are not listed.
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurParametreRaw>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurParametreString>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurParametreWideString>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurParametreInterface>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurParametreObject>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurParametreRecord>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurParametreTableauDynamique>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurParametreTableauOuvert>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurParametreTableauTailleFixe>();
}

}  // namespace kc
