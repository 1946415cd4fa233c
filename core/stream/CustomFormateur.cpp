/*
 * Holds the part of reading and writing that does not depend on the representation; strings,
 * numbers and sections come from the derived formatters. Operations answer a count or -1, and
 * Ajouter makes a failure stick through a sum. An object is framed as a section with its class
 * entry's name, then the format object has it write its own content. Reading goes the same way
 * back: the name gives the entry, the entry builds the object, and the format fills it. Both
 * directions must therefore keep the same order and the same choice of operations.
 */
#include "core/stream/CustomFormateur.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "core/text/Format.h"
#include "platform/Utf16.h"

namespace kc {

// Formats

void TCustomFormatSerialisation::SerialiserObjet(TypeClasseFormatSerialisation format, TObjet* objet,
                                                 IFormatter* formateur) {
  // An object that is null or has no IInterface is skipped without an error, whereas
  // EcrireInstance raises for one without the interface.
  if (objet && objet->AsIInterface()) format->Serialiser(objet->AsIInterface(), formateur);
}

void TCustomFormatSerialisation::DeserialiserObjet(TypeClasseFormatSerialisation format, TObjet* objet,
                                                   IFormatter* formateur) {
  if (objet && objet->AsIInterface()) format->Deserialiser(objet->AsIInterface(), formateur);
}

// One shared instance per format, built at the first call. Callers pass its address around as the
// format and must not free it.
TypeClasseFormatSerialisation TFSTout::Classe() {
  static const TFSTout format;
  return &format;
}

void TFSTout::Serialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSTout> fs;
  // An object without IFSTout writes nothing and raises nothing, so inside EcrireObjet its section
  // holds just the class name.
  if (Supports(objet, fs)) fs->Serialiser(formateur, this);
}

void TFSTout::Deserialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSTout> fs;
  if (Supports(objet, fs)) fs->Deserialiser(formateur, this);
}

TypeClasseFormatSerialisation TFSPourTrace::Classe() {
  static const TFSPourTrace format;
  return &format;
}

// Prefers the interface made for traces and falls back on IFSTout. The fallback passes this
// format, not TFSTout, so the object still learns which format was asked for.
void TFSPourTrace::Serialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSPourTrace> fs;
  if (Supports(objet, fs)) {
    fs->SerialiserPourTrace(formateur, this);
    return;
  }
  Intf<IFSTout> tout;
  if (Supports(objet, tout)) tout->Serialiser(formateur, this);
}

TypeClasseFormatSerialisation TFSJustePourTailleMemoire::Classe() {
  static const TFSJustePourTailleMemoire format;
  return &format;
}

// Same preference as for traces: the specific interface first, then IFSTout with this format as
// argument.
void TFSJustePourTailleMemoire::Serialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSJustePourTailleMemoire> fs;
  if (Supports(objet, fs)) {
    fs->Serialiser(formateur, this);
    return;
  }
  Intf<IFSTout> tout;
  if (Supports(objet, tout)) tout->Serialiser(formateur, this);
}

// Tries the interfaces in the same order as Serialiser; otherwise an object that supports both
// would be read through a different method than the one that wrote it.
void TFSJustePourTailleMemoire::Deserialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSJustePourTailleMemoire> fs;
  if (Supports(objet, fs)) {
    fs->Deserialiser(formateur, this);
    return;
  }
  Intf<IFSTout> tout;
  if (Supports(objet, tout)) tout->Deserialiser(formateur, this);
}

// Compares a size taken from the stream with what is left in it, before the caller relies on it:
// 100 with 40 bytes left fails. Zero and negative sizes pass, as they ask for no bytes; a positive
// size without a stream fails.
bool ControlerTailleLue(IFormatter* formateur, int64_t taille) {
  TStream* flux = formateur->GetFlux();
  if (taille <= 0 || (flux && taille <= flux->Restant())) return true;
  if (formateur->GetAvecExceptions()) throw EReadError();
  return false;
}

bool NombreLuAcceptable(IFormatter* formateur, int64_t nombre, int64_t tailleMinimale) {
  if (nombre < 0) return false;
  TStream* flux = formateur->GetFlux();
  // Each element is taken to need at least one byte, even when tailleMinimale is 0. For example
  // 1000 elements of at least 4 bytes need 4000 bytes left. Unlike ControlerTailleLue, a refusal
  // is only answered, whatever the exception setting.
  int64_t besoin = nombre * std::max<int64_t>(tailleMinimale, 1);
  return besoin <= 0 || (flux && besoin <= flux->Restant());
}

// TCustomFormateur

TCustomFormateur::TCustomFormateur(const TEncodage* encodage, bool possedeFlux, TStream* flux)
    : TObjetInterfacable(false),
      FFluxPossede(!flux ? std::make_unique<TMemoryStream>() : possedeFlux ? std::unique_ptr<TStream>(flux) : nullptr),
      FFlux(flux ? flux : FFluxPossede.get()),
      FEncodage(encodage ? encodage : TEncodage::UTF8()) {}

TCustomFormateur::~TCustomFormateur() = default;

bool TCustomFormateur::ChercherInterface(const TGUID& iid, void** obj) {
  *obj = nullptr;
  // IFormatter comes through IBinaryFormatter and not through TObjetInterfacable, so the base
  // search is not relied on for it.
  if (iid == IFormatter::IID) {
    *obj = static_cast<IFormatter*>(this);
    // The caller receives a counted reference and has to release it.
    _AddRef();
    return true;
  }
  return TObjetInterfacable::ChercherInterface(iid, obj);
}

int32_t TCustomFormateur::ErreurLecture() {
  if (FAvecExceptions) throw EReadError();
  return -1;
}

int32_t TCustomFormateur::ErreurEcriture() {
  if (FAvecExceptions) throw EWriteError();
  return -1;
}

// UTF-8, the encoding of every formatter of the program, is checked in one
// pass and copied; other encodings convert.
std::string TCustomFormateur::Encoder(std::string_view texte) const {
  if (FEncodage->PageDeCode() == 65001) return platform::Utf8Valide(texte);
  return FEncodage->VersOctets(texte);
}

std::string TCustomFormateur::Decoder(std::string_view octets) const {
  if (FEncodage->PageDeCode() == 65001) return platform::Utf8Valide(octets);
  return FEncodage->DepuisOctets(octets);
}

// Reads into a local so that v keeps its value unless the read gave a positive count. LireCardinal
// and LireReal work the same way.
int32_t TCustomFormateur::LireInteger(int32_t& v) {
  int32_t t;
  int32_t n = LireLongInt(t);
  if (n > 0) v = t;
  return n;
}

int32_t TCustomFormateur::LireCardinal(uint32_t& v) {
  uint32_t t;
  int32_t n = LireLongWord(t);
  if (n > 0) v = t;
  return n;
}

int32_t TCustomFormateur::LireReal(double& v) {
  double t;
  int32_t n = LireDouble(t);
  if (n > 0) v = t;
  return n;
}

// Goes through EcrireByte for each byte, so the representation of a byte stays with the derived
// class. The answer is the sum of the counts EcrireByte gives, not nombre itself, and the loop
// stops at the first failure.
int32_t TCustomFormateur::EcrireOctets(const void* adresse, int32_t nombre) {
  int32_t total = 0;
  auto* p = static_cast<const uint8_t*>(adresse);
  for (int32_t i = 0; i < nombre && total >= 0; ++i) total = Ajouter(total, EcrireByte(p[i]));
  return total;
}

// Counterpart of EcrireOctets. On a failure the bytes read before it are already stored, so the
// block may be partly filled when -1 comes back.
int32_t TCustomFormateur::LireOctets(void* adresse, int32_t nombre) {
  int32_t total = 0;
  auto* p = static_cast<uint8_t*>(adresse);
  for (int32_t i = 0; i < nombre && total >= 0; ++i) total = Ajouter(total, LireByte(p[i]));
  return total;
}

int32_t TCustomFormateur::EcrireFlux(TStream& flux) {
  int64_t taille = flux.GetSize();
  // The size is a signed 32-bit integer: a longer stream does not fit.
  if (taille > std::numeric_limits<int32_t>::max()) return ErreurEcriture();
  int32_t total = EcrireLongInt(static_cast<int32_t>(taille));
  // An empty stream is written as its size alone, and LireFlux stops at the same point.
  if (total < 0 || taille < 1) return total;
  // The size counts from the start of the stream, so the copy has to start there too.
  flux.SetPosition(0);
  uint8_t tampon[4096];
  // Copies by blocks of at most 4096 bytes: a stream of 10000 goes out as 4096, 4096 and 1808.
  for (int64_t reste = static_cast<int32_t>(taille); reste > 0 && total >= 0;) {
    int32_t n = static_cast<int32_t>(std::min<int64_t>(reste, sizeof tampon));
    flux.ReadBuffer(tampon, n);
    total = Ajouter(total, EcrireOctets(tampon, n));
    reste -= n;
  }
  return total;
}

int32_t TCustomFormateur::LireFlux(TStream& flux) {
  int32_t taille = 0;
  int32_t total = LireLongInt(taille);
  if (total < 0 || taille < 1) return total;
  // Checked before the copy, so a size larger than what is left fails with nothing written to
  // flux.
  if (!ControlerTailleLue(this, taille)) return -1;
  uint8_t tampon[4096];
  for (int32_t reste = taille; reste > 0 && total >= 0;) {
    int32_t n = std::min<int32_t>(reste, sizeof tampon);
    int32_t lu = LireOctets(tampon, n);
    total = Ajouter(total, lu);
    // Only a block read in full is passed on; blocks copied before a failure stay in flux. Writing
    // starts at the current position of flux, which is not rewound here.
    if (lu >= 0) flux.WriteBuffer(tampon, n);
    reste -= n;
  }
  return total;
}

// Meta-information names and class references

int32_t TCustomFormateur::EcrireMetaInfo(IMetaInfo* entree) {
  if (!FSectionsInactives) DebutEcritureSection("NomMetaInfo");
  // "NIL" is the marker that LireMetaInfo turns back into null, so both methods must use the same
  // text. The count answered is that of the name, without the section's.
  int32_t n = EcrireString(entree ? entree->GetNom() : std::string("NIL"));
  if (!FSectionsInactives) FinEcritureSection();
  return n;
}

int32_t TCustomFormateur::LireMetaInfo(Intf<IMetaInfo>& entree) {
  // Cleared first, so that "NIL", a failed read and an unknown name all leave null; the first two
  // differ only by the count.
  entree = nullptr;
  if (!FSectionsInactives) DebutLectureSection("NomMetaInfo");
  std::string nom;
  int32_t n = LireString(nom);
  if (!FSectionsInactives) FinLectureSection();
  if (n < 0 || nom == "NIL") return n;
  // The entry of the name read last on this thread, while the registry has
  // not changed (objects of one class usually follow one another).
  struct TDernierNom {
    uint32_t generation = 0;
    std::string nom;
    IMetaInfo* entree = nullptr;  // held by the registry
  };
  thread_local TDernierNom dernier;
  // Taken before the lookup: if the registry changes in between, the entry is kept under the older
  // number and the next read looks it up again.
  const uint32_t generation = TSingletonMetaInfo::Generation();
  // A run of 1000 reads of the same name needs one lookup. A single name is remembered, so a
  // nested object of another class replaces it.
  if (dernier.generation == generation && dernier.nom == nom) {
    entree = dernier.entree;
    return n;
  }
  entree = TSingletonMetaInfo::GetMetaInfoParNom(nom);
  if (!entree)
    throw Exception(Format("Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.", {nom}));
  // Reached only with an entry found, so a missing name is never remembered and is looked up again
  // next time.
  dernier.generation = generation;
  dernier.nom = nom;
  dernier.entree = entree.get();
  return n;
}

int32_t TCustomFormateur::EcrireClasse(TClasse v) {
  // Held from the lookup until the name is written.
  TSectionCritiqueMetaInfo section;
  Intf<IMetaInfoClasse> entree = TSingletonMetaInfo::GetMetaInfoClasse(v);
  return EcrireMetaInfo(entree.get());
}

int32_t TCustomFormateur::LireClasse(TClasse& v) {
  TSectionCritiqueMetaInfo section;
  Intf<IMetaInfo> entree;
  int32_t n = LireMetaInfo(entree);
  // A null class results from "NIL" as well as from a failed read; the count tells them apart.
  v = nullptr;
  if (!entree) return n;
  Intf<IMetaInfoClasse> classe = entree.Query<IMetaInfoClasse>();
  // The name is known to the registry but belongs to an entry that does not describe a class.
  if (!classe) throw Exception(Format("Le type %s n'est pas une classe", {entree->GetNom()}));
  v = classe->GetClasse();
  return n;
}

// Values described by type information: each kind is copied between the
// address (which may be unaligned) and the typed operation of its width.

namespace {

template <class T>
int32_t EcrireCopie(IFormatter* f, int32_t (IFormatter::*ecrire)(T), const void* adresse) {
  T v;
  std::memcpy(&v, adresse, sizeof v);
  return (f->*ecrire)(v);
}

// Stores the value only when the read succeeded.
template <class T>
int32_t LireCopie(IFormatter* f, int32_t (IFormatter::*lire)(T&), void* adresse) {
  T v{};
  int32_t n = (f->*lire)(v);
  if (n > 0) std::memcpy(adresse, &v, sizeof v);
  return n;
}

}  // namespace

// The type information picks both the width copied and the operation, so adresse must hold a value
// of just that type: SWord copies 2 bytes and calls EcrireSmallInt. A change to a case here needs
// the same change in LireValeur, or the reader loses its place.
int32_t TCustomFormateur::EcrireValeur(const void* adresse, const TInfoType& info) {
  IFormatter* f = this;
  switch (info.Genre) {
    case TGenreType::Entier:
      switch (info.TypeOrdinal) {
        case TTypeOrdinal::SByte: return EcrireCopie<int8_t>(f, &IFormatter::EcrireShortInt, adresse);
        case TTypeOrdinal::UByte: return EcrireCopie<uint8_t>(f, &IFormatter::EcrireByte, adresse);
        case TTypeOrdinal::SWord: return EcrireCopie<int16_t>(f, &IFormatter::EcrireSmallInt, adresse);
        case TTypeOrdinal::UWord: return EcrireCopie<uint16_t>(f, &IFormatter::EcrireWord, adresse);
        case TTypeOrdinal::SLong: return EcrireCopie<int32_t>(f, &IFormatter::EcrireLongInt, adresse);
        case TTypeOrdinal::ULong: return EcrireCopie<uint32_t>(f, &IFormatter::EcrireLongWord, adresse);
      }
      break;
    case TGenreType::Flottant:
      switch (info.TypeFlottant) {
        case TTypeFlottant::Single: return EcrireCopie<float>(f, &IFormatter::EcrireSingle, adresse);
        case TTypeFlottant::Double: return EcrireCopie<double>(f, &IFormatter::EcrireDouble, adresse);
        case TTypeFlottant::Extended: return EcrireCopie<long double>(f, &IFormatter::EcrireExtended, adresse);
        // These two kinds write nothing and answer 0 without an error. LireValeur reads nothing
        // for them either, which keeps the stream in step.
        case TTypeFlottant::Comp:
        case TTypeFlottant::Currency: return 0;
      }
      break;
    // Used in place and not copied through a local, so the address must be that of a real, aligned
    // TClasse; the same goes for the string below.
    case TGenreType::Classe: return EcrireClasse(*static_cast<const TClasse*>(adresse));
    case TGenreType::Int64: return EcrireCopie<int64_t>(f, &IFormatter::EcrireInt64, adresse);
    case TGenreType::Chaine: return EcrireString(*static_cast<const std::string*>(adresse));
    default: break;
  }
  // Also reached by an ordinal or floating kind that none of the inner cases handles.
  throw Exception(Format("%s.Write () ne sait pas écrire une donnée de type %s", {ClassName(), info.NomGenre()}));
}

// Numbers keep their old value when the read gives no positive count. A class reference differs:
// LireClasse sets it to null before it resolves the name.
int32_t TCustomFormateur::LireValeur(void* adresse, const TInfoType& info) {
  IFormatter* f = this;
  switch (info.Genre) {
    case TGenreType::Entier:
      switch (info.TypeOrdinal) {
        case TTypeOrdinal::SByte: return LireCopie<int8_t>(f, &IFormatter::LireShortInt, adresse);
        case TTypeOrdinal::UByte: return LireCopie<uint8_t>(f, &IFormatter::LireByte, adresse);
        case TTypeOrdinal::SWord: return LireCopie<int16_t>(f, &IFormatter::LireSmallInt, adresse);
        case TTypeOrdinal::UWord: return LireCopie<uint16_t>(f, &IFormatter::LireWord, adresse);
        case TTypeOrdinal::SLong: return LireCopie<int32_t>(f, &IFormatter::LireLongInt, adresse);
        case TTypeOrdinal::ULong: return LireCopie<uint32_t>(f, &IFormatter::LireLongWord, adresse);
      }
      break;
    case TGenreType::Flottant:
      switch (info.TypeFlottant) {
        case TTypeFlottant::Single: return LireCopie<float>(f, &IFormatter::LireSingle, adresse);
        case TTypeFlottant::Double: return LireCopie<double>(f, &IFormatter::LireDouble, adresse);
        case TTypeFlottant::Extended: return LireCopie<long double>(f, &IFormatter::LireExtended, adresse);
        case TTypeFlottant::Comp:
        case TTypeFlottant::Currency: return 0;
      }
      break;
    case TGenreType::Classe: return LireClasse(*static_cast<TClasse*>(adresse));
    case TGenreType::Int64: return LireCopie<int64_t>(f, &IFormatter::LireInt64, adresse);
    case TGenreType::Chaine: return LireString(*static_cast<std::string*>(adresse));
    default: break;
  }
  throw Exception(Format("%s.Read () ne sait pas lire une donnée de type %s", {ClassName(), info.NomGenre()}));
}

// Objects

int32_t TCustomFormateur::EcrireObjet(IInterface* objet, TypeClasseFormatSerialisation format) {
  int32_t total = 0;
  // The count starts with the section's own; a -1 here carries through all the sums below.
  if (!FSectionsInactives) total = DebutEcritureSection("Objet");
  try {
    if (!objet) {
      // A null object still gets its full frame, with "NIL" as the name, so the reader meets the
      // same structure.
      total = Ajouter(total, EcrireMetaInfo(nullptr));
    } else {
      Intf<IAvecMetaInfoClasse> avecMetaInfo;
      // Without class information there would be no name to write, and the reader could not build
      // the object.
      if (!Supports(objet, avecMetaInfo)) throw Exception("L'interface ne supporte pas IAvecMetaInfoClasse");
      // The entry is kept with the class information: no lock to take here.
      Intf<IMetaInfoClasse> entree = avecMetaInfo->GetMetaInfoClasse();
      total = Ajouter(total, EcrireMetaInfo(entree.get()));
      // Serialiser answers nothing, so the count gains nothing here and a failure inside is seen
      // only if it raises.
      format->Serialiser(objet, this);
    }
  } catch (...) {
    // Keeps the section calls paired when the content raises, then lets the exception go on.
    if (!FSectionsInactives) FinEcritureSection();
    throw;
  }
  if (!FSectionsInactives) total = Ajouter(total, FinEcritureSection());
  return total;
}

int32_t TCustomFormateur::EcrireInstance(TObjet* objet, TypeClasseFormatSerialisation format) {
  // Null takes the same path as a null interface, so both are written alike.
  if (!objet) return EcrireObjet(nullptr, format);
  IInterface* i = objet->AsIInterface();
  if (!i) throw Exception(Format("La classe %s n'implémente pas IInterface", {objet->ClassName()}));
  return EcrireObjet(i, format);
}

namespace {

// Frees an object that a reader built when its reading fails: a counted
// object goes with its last reference, any other is freed here.
void AbandonnerObjet(TObjet* objet, Intf<IInterface>& interface) {
  auto* compte = dynamic_cast<TObjetInterfacable*>(objet);
  // Worked out before the reference is dropped, since that may destroy the object. The interface
  // is part of the test because without a reference held no release would come to free the object.
  bool libereParCompte = compte && compte->LibererSurDerniereRef() && interface;
  interface = nullptr;
  // After a release that freed the object, the pointer is stale and only compared with null; the
  // flag keeps Free from running a second time.
  if (objet && !libereParCompte) objet->Free();
}

}  // namespace

// Shared by LireObjet and LireInstance, which differ only in who owns the result. Without an
// exception, either both outputs are null (the name was "NIL" or unread, or nothing was built) or
// both are set and the content was read.
int32_t TCustomFormateur::LireObjetInterne(TypeClasseFormatSerialisation format, TClasse attendue, TObjet*& objet,
                                           Intf<IInterface>& interface) {
  objet = nullptr;
  interface = nullptr;
  // Counts the nesting of object reads, as Deserialiser may come back here for inner objects. The
  // destructor lowers the count on each way out, exceptions included, so the formatter stays
  // usable afterwards.
  struct TNiveau {
    int& p;
    explicit TNiveau(int& p) : p(p) { ++p; }
    ~TNiveau() { --p; }
  } niveau(FProfondeurLecture);
  // The outermost object is level 1, so 64 levels pass and the 65th raises, even when exceptions
  // are off.
  if (FProfondeurLecture > kProfondeurObjetsMax) throw EReadError();

  int32_t total = 0;
  if (!FSectionsInactives) total = DebutLectureSection("Objet");
  {
    // The block ends before Deserialiser is called: the section covers the name, the lookup and
    // the building, not the reading of the content and its nested objects.
    TSectionCritiqueMetaInfo section;
    Intf<IMetaInfo> entree;
    total = Ajouter(total, LireMetaInfo(entree));
    if (entree) {
      // The class and the instantiator of the entry met last on this
      // thread, while the registry has not changed: both are held by the
      // entry, which the registry holds.
      struct TDerniereEntree {
        uint32_t generation = 0;
        IMetaInfo* entree = nullptr;
        TClasse classe = nullptr;
        IInstanciateur* instanciateur = nullptr;
      };
      thread_local TDerniereEntree derniere;
      const uint32_t generation = TSingletonMetaInfo::Generation();
      if (derniere.generation != generation || derniere.entree != entree.get()) {
        Intf<IMetaInfoClasse> classe = entree.Query<IMetaInfoClasse>();
        Intf<IInstanciateur> instanciateur = entree.Query<IInstanciateur>();
        // A missing class or instantiator is remembered as null as well, and the two checks below
        // run on each read, remembered or not.
        derniere = {generation, entree.get(), classe ? classe->GetClasse() : nullptr, instanciateur.get()};
      }
      // Tested before Instancier, so no object of an unexpected class is ever built. When a class
      // is expected, an entry that describes none is refused too.
      if (attendue && (!derniere.classe || !derniere.classe->HeriteDe(attendue))) throw EReadError();
      if (!derniere.instanciateur)
        throw Exception(Format("Pas d'instanciateur pour les méta-informations de nom %s", {entree->GetNom()}));
      objet = derniere.instanciateur->Instancier();
    }
  }
  if (objet) {
    try {
      IInterface* i = objet->AsIInterface();
      if (!i) throw Exception("On ne sait desérialiser que des objets interfaçables");
      // The reference is taken before the content is read, so that references taken and released
      // meanwhile cannot be the last ones.
      interface = i;
      format->Deserialiser(i, this);
    } catch (...) {
      // The half-read object is dropped before the exception goes on, and both outputs end up
      // null.
      AbandonnerObjet(objet, interface);
      objet = nullptr;
      throw;
    }
  }
  if (!FSectionsInactives) total = Ajouter(total, FinLectureSection());
  return total;
}

// Reads an object whose lifetime then depends on its references alone.
int32_t TCustomFormateur::LireObjet(TypeClasseFormatSerialisation format, Intf<IInterface>& objet, TClasse attendue) {
  TObjet* o = nullptr;
  Intf<IInterface> i;
  int32_t n = LireObjetInterne(format, attendue, o, i);
  if (o) {
    // Whether the dynamic type is counted and where its counted part lies
    // from the object built, kept for the type met last on this thread:
    // objects of one class usually follow one another, and the cast is the
    // costly step.
    thread_local const std::type_info* dernierType = nullptr;
    thread_local bool dernierCompte = false;
    thread_local std::ptrdiff_t dernierDecalage = 0;
    // Compares addresses, which is cheap; a second address for the same type would merely cost one
    // more cast.
    if (const std::type_info& type = typeid(*o); &type != dernierType) {
      auto* c = dynamic_cast<TObjetInterfacable*>(o);
      dernierCompte = c != nullptr;
      // Objects of one dynamic type share a layout, so the distance holds for the next one: if the
      // counted part lies 16 bytes in, 16 is added to each later address.
      dernierDecalage = c ? reinterpret_cast<char*>(c) - reinterpret_cast<char*>(o) : 0;
      dernierType = &type;
    }
    auto* compte =
        dernierCompte ? reinterpret_cast<TObjetInterfacable*>(reinterpret_cast<char*>(o) + dernierDecalage) : nullptr;
    if (!compte) {
      // Only counted objects can be handed out as an interface.
      AbandonnerObjet(o, i);
      throw Exception("On ne sait desérialiser que des objets interfaçables");
    }
    // Set while i still holds a reference, so the release that frees the object can only come
    // later.
    compte->SetLibererSurDerniereRef(true);
  }
  // Assigned last: an exception above leaves the caller's reference as it was.
  objet = std::move(i);
  return n;
}

// Reads an object for a single owner instead of for counting. The count is not passed on, so with
// exceptions off an unread name gives null just as "NIL" does.
TPossede<TObjet> TCustomFormateur::LireInstance(TypeClasseFormatSerialisation format, TClasse attendue) {
  TObjet* o = nullptr;
  Intf<IInterface> i;
  LireObjetInterne(format, attendue, o, i);
  // The caller owns the object: it must outlive the reference held here.
  if (auto* compte = dynamic_cast<TObjetInterfacable*>(o)) compte->SetLibererSurDerniereRef(false);
  // Must follow the change of flag above: with the flag still on, this release could free the
  // object about to be returned.
  i = nullptr;
  return TPossede<TObjet>(o);
}

}  // namespace kc
