// Parameter serialisers: containers and memory operations. What they write
// and read is in SerialisateurParametreFlux.cpp.
#include "core/rpc/SerialisateurParametre.h"

#include <cstring>
#include <memory>
#include <limits>
#include <new>
#include <string>

#include "core/base/Exception.h"
#include "core/text/Format.h"

namespace kc {

namespace {

// Gives parameter values typed storage and copies, resets and frees them according to their kind.
// CreerConteneur returns a heap container whose value is built by the TTypeNatif operations, or is
// plain zeroed bytes for a raw kind without them; DetruireConteneur resets that value, then frees
// the container. Records and fixed arrays copy and reset through their field or element
// descriptions, while other kinds use the native operations directly. FNatif links these steps:
// where it is required, NatifRequis throws if it is null.
void* Allouer(size_t taille, size_t alignement) {
  if (taille == 0) taille = 1;
  return ::operator new(taille, std::align_val_t(alignement));
}

// The alignment must be the one given to Allouer for this block: C++ requires aligned new and
// aligned delete to match.
void Liberer(void* p, size_t alignement) { ::operator delete(p, std::align_val_t(alignement)); }

}  // namespace

// ---------------------------------------------------------------------------
// Containers

TConteneurValeur::TConteneurValeur(std::string nom, const TTypeNatif* natif, size_t taille)
    : TConteneurParametre(std::move(nom)), FNatif(natif) {
  if (FNatif) {
    // An alignment of 0 becomes 1, because an alignment has to be a power of two.
    FAlignement = std::max<size_t>(FNatif->Alignement, 1);
    FStockage = Allouer(FNatif->Taille, FAlignement);
    try {
      FNatif->Construire(FStockage);
    } catch (...) {
      // The destructor does not run when a constructor throws, so the block has to be released
      // here.
      Liberer(FStockage, FAlignement);
      throw;
    }
  } else {
    // Without a type nothing says how the bytes will be used, so the block gets the alignment of
    // the strictest scalar type.
    FAlignement = alignof(std::max_align_t);
    FStockage = Allouer(taille, FAlignement);
    // Allouer turns a size of 0 into one byte, and that byte is cleared too.
    std::memset(FStockage, 0, taille ? taille : 1);
  }
  FAdresseValeur = FStockage;
}

TConteneurValeur::~TConteneurValeur() {
  // The value is destroyed before its memory goes back; storage made without a native type has
  // nothing to destroy.
  if (FNatif) FNatif->Detruire(FStockage);
  Liberer(FStockage, FAlignement);
}

// Drops the old elements first, then builds n defaults in one block: with n = 3 and elements of 8
// bytes it takes 24 bytes and builds at offsets 0, 8 and 16. If it throws, the container is left
// with no elements, so a span over the old ones must be detached beforehand.
void* TConteneurTableauOuvert::AllouerStockage(size_t n) {
  LibererStockage();
  if (!FNatifElement) throw Exception("Type des éléments du tableau inconnu");
  size_t taille = FNatifElement->Taille;
  // Dividing the maximum avoids computing n * taille when it would wrap to a small block; the test
  // on 0 avoids a division by zero.
  if (taille != 0 && n > std::numeric_limits<size_t>::max() / taille) throw Exception("Erreur de lecture du flux");
  void* p = Allouer(n * taille, std::max<size_t>(FNatifElement->Alignement, 1));
  size_t construits = 0;
  try {
    for (; construits < n; ++construits) FNatifElement->Construire(static_cast<char*>(p) + construits * taille);
  } catch (...) {
    // Just the elements whose construction finished are destroyed: if the third throws, construits
    // is 2 and the first two are undone.
    for (size_t i = 0; i < construits; ++i) FNatifElement->Detruire(static_cast<char*>(p) + i * taille);
    Liberer(p, std::max<size_t>(FNatifElement->Alignement, 1));
    throw;
  }
  // The fields are set once all elements exist, so LibererStockage never meets a half-built block.
  FStockage = p;
  FNombre = n;
  return p;
}

// Can be called repeatedly, since the pointer is cleared at the end. A block made for zero
// elements is still non-null and is freed here without entering the loop.
void TConteneurTableauOuvert::LibererStockage() {
  if (!FStockage) return;
  size_t taille = FNatifElement->Taille;
  for (size_t i = 0; i < FNombre; ++i) FNatifElement->Detruire(static_cast<char*>(FStockage) + i * taille);
  Liberer(FStockage, std::max<size_t>(FNatifElement->Alignement, 1));
  FStockage = nullptr;
  FNombre = 0;
}

// ---------------------------------------------------------------------------
// TSerialisateurParametre

const TTypeNatif& TSerialisateurParametre::NatifRequis() const {
  // FNatif becomes null when a raw, record or array serialiser is read from a stream; SetNatif
  // must supply a type before operations that come through here.
  if (!FNatif)
    throw Exception(Format("%s : type des valeurs inconnu dans ce processus", {std::string(ClassName())}));
  return *FNatif;
}

// The caller owns the returned container and hands it back through DetruireConteneur.
TConteneurParametre* TSerialisateurParametre::CreerConteneur(const std::string& nom) {
  return new TConteneurValeur(nom, &NatifRequis());
}

// Takes ownership of the container and accepts null. libererValeur is passed to the reset, where
// it decides whether objects referenced by the value are freed or just forgotten.
void TSerialisateurParametre::DetruireConteneur(TConteneurParametre* conteneur, bool libererValeur) {
  if (!conteneur) return;
  std::unique_ptr<TConteneurParametre> garde(conteneur);  // freed even when the reset raises
  // The reset comes before the container goes away, because afterwards the references held in its
  // value could no longer be reached.
  ReinitialiserMemoire(garde->FAdresseValeur, libererValeur);
}

int32_t TSerialisateurParametre::ConteneurVersFormateur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                        bool surPlace) {
  return ValeurVersFormateur(conteneur->FAdresseValeur, formateur, surPlace);
}

// Open arrays override this, because reading one needs new element storage in the container and
// not just the address of the span.
int32_t TSerialisateurParametre::FormateurVersConteneur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                        bool surPlace) {
  return FormateurVersValeur(conteneur->FAdresseValeur, formateur, surPlace);
}

// ---------------------------------------------------------------------------
// Raw

TSerialisateurParametreRaw::TSerialisateurParametreRaw(int32_t taille, const TTypeNatif* natif)
    : TSerialisateurParametreRaw(taille, natif, taille) {}

TSerialisateurParametreRaw::TSerialisateurParametreRaw(int32_t taille, const TTypeNatif* natif, int32_t octetsValeur)
    : FTaille(taille), FOctetsValeur(octetsValeur) {
  if (taille < 0) throw Exception("Taille de valeur négative");
  // This bound keeps the copies made when writing and reading inside a buffer of FTaille bytes.
  if (octetsValeur < 0 || octetsValeur > taille) throw Exception("Taille de valeur hors de sa taille décrite");
  // A larger native value is accepted, since the raw bytes are its first bytes; a smaller one
  // would be read past its end.
  if (natif && natif->Taille < static_cast<size_t>(octetsValeur))
    throw Exception(Format("Valeur de %d octets plus petite que sa taille décrite %d",
                           {static_cast<int>(natif->Taille), octetsValeur}));
  FNatif = natif;
}

// Passes FNatif even when null, unlike the base: a raw value can then live as FTaille zeroed
// bytes.
TConteneurParametre* TSerialisateurParametreRaw::CreerConteneur(const std::string& nom) {
  return new TConteneurValeur(nom, FNatif, static_cast<size_t>(FTaille));
}

// Without a native type FOctetsValeur bytes are moved, not FTaille, because the value may be
// shorter than its described size. memmove allows the two ranges to overlap.
void TSerialisateurParametreRaw::CopierMemoire(const void* source, void* destination, bool) {
  if (FNatif)
    FNatif->Copier(source, destination);
  else
    std::memmove(destination, source, static_cast<size_t>(FOctetsValeur));
}

void TSerialisateurParametreRaw::ReinitialiserMemoire(void* adresse, bool) {
  if (FNatif)
    FNatif->Reinitialiser(adresse);
  else
    std::memset(adresse, 0, static_cast<size_t>(FOctetsValeur));
}

// ---------------------------------------------------------------------------
// Values with their own C++ operations

void TSerialisateurParametreValeur::CopierMemoire(const void* source, void* destination, bool) {
  NatifRequis().Copier(source, destination);
}

void TSerialisateurParametreValeur::ReinitialiserMemoire(void* adresse, bool) { NatifRequis().Reinitialiser(adresse); }

TSerialisateurParametreString::TSerialisateurParametreString() { FNatif = NatifDe<std::string>(); }

TSerialisateurParametreWideString::TSerialisateurParametreWideString() { FNatif = NatifDe<std::u16string>(); }

TSerialisateurParametreInterface::TSerialisateurParametreInterface() : TSerialisateurParametreInterface(TGUID{}, nullptr) {}

TSerialisateurParametreInterface::TSerialisateurParametreInterface(const TGUID& guid, const TTypeNatif* natif)
    : FGuid(guid) {
  // Reading and writing treat the slot as a single interface pointer, which holds only if the
  // smart pointer adds nothing to it.
  static_assert(sizeof(Intf<IInterface>) == sizeof(IInterface*));
  FNatif = natif ? natif : NatifDe<Intf<IInterface>>();
}

// ---------------------------------------------------------------------------
// Object

TSerialisateurParametreObject::TSerialisateurParametreObject() { FNatif = NatifDe<TObjet*>(); }

void TSerialisateurParametreObject::CopierMemoire(const void* source, void* destination, bool libererDestination) {
  const TTypeNatif& natif = NatifRequis();
  TObjet* s = natif.VersObjet(source);
  TObjet* d = natif.VersObjet(destination);
  // When both slots hold the same object, freeing the destination's would destroy the one about to
  // be copied.
  if (s == d) return;
  if (libererDestination && d) d->Free();
  natif.Copier(source, destination);
}

void TSerialisateurParametreObject::ReinitialiserMemoire(void* adresse, bool libererValeur) {
  const TTypeNatif& natif = NatifRequis();
  TObjet* ancien = natif.VersObjet(adresse);
  // The slot is emptied before Free, so it no longer refers to the object while that object is
  // being destroyed.
  natif.Reinitialiser(adresse);
  if (libererValeur && ancien) ancien->Free();
}

Intf<ISerialisateurParametre> CreerSerialisateurObjet(const TTypeNatif* natif) {
  auto* s = Nouveau<TSerialisateurParametreObject>();
  Intf<ISerialisateurParametre> r(s);
  // A native type lacking either conversion is ignored, and the TObjet* type set by the
  // constructor stays.
  if (natif && natif->VersObjet && natif->DepuisObjet) s->SetNatif(natif);
  return r;
}

// ---------------------------------------------------------------------------
// Record

TSerialisateurParametreRecord::TSerialisateurParametreRecord(int32_t taille, const TTypeNatif* natif) : FTaille(taille) {
  FNatif = natif;
}

// Asks the description for the field's address inside this record; a description without an
// accessor throws instead of guessing a position.
void* TSerialisateurParametreRecord::Champ(void* adresse, const TInfoParametreServiceInvocable& champ) {
  if (!champ.FAccesNatif)
    throw Exception(Format("Champ %s : position inconnue dans ce processus", {champ.FNom}));
  return champ.FAccesNatif(adresse);
}

// Goes field by field in description order, so an exception leaves the earlier fields already
// copied.
void TSerialisateurParametreRecord::CopierMemoire(const void* source, void* destination, bool libererDestination) {
  for (const auto& champ : FInfoChamps.FInfoParametres)
    champ->CopierMemoireEx(Champ(const_cast<void*>(source), *champ), Champ(destination, *champ), libererDestination);
}

void TSerialisateurParametreRecord::ReinitialiserMemoire(void* adresse, bool libererValeur) {
  for (const auto& champ : FInfoChamps.FInfoParametres)
    champ->ReinitialiserMemoireEx(Champ(adresse, *champ), libererValeur);
}

// Sums the fields' minimums, counting a field without a serialiser as 0: 4, 7 and none give 11.
int32_t TSerialisateurParametreRecord::TailleMinimaleFlux() {
  int64_t total = 0;
  for (const auto& champ : FInfoChamps.FInfoParametres)
    if (champ->FSerialisateur) total += champ->FSerialisateur->TailleMinimaleFlux();
  return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

// ---------------------------------------------------------------------------
// Arrays

TSerialisateurParametreTableau::TSerialisateurParametreTableau() {
  // Creating the single description here is what lets Elements() dereference index 0 without a
  // check.
  FInfoElements.CreerInfoParametres(1);
  FInfoElements[0]->FNom = "Elements";
  FInfoElements[0]->FPlusieursParametres = true;
}

TConteneurParametre* TSerialisateurParametreTableau::CreerConteneur(const std::string& nom) {
  return new TConteneurTableau(nom, &NatifRequis());
}

// Null for a container that is not an array's. The result is a member of the array container and
// must not be deleted.
TConteneurParametre* TSerialisateurParametreTableau::GetConteneurElement(TConteneurParametre* conteneur) {
  auto* tableau = dynamic_cast<TConteneurTableau*>(conteneur);
  return tableau ? &tableau->FConteneurElement : nullptr;
}

void TSerialisateurParametreTableauDynamique::CopierMemoire(const void* source, void* destination,
                                                            bool libererDestination) {
  const TTypeNatif& natif = NatifRequis();
  // Copying an array onto itself must stop here, or the freeing pass would reset the elements
  // about to be copied.
  if (source == destination) return;
  if (libererDestination) {
    size_t n = natif.Nombre(destination);
    for (size_t i = 0; i < n; ++i) Elements().ReinitialiserMemoireEx(natif.Element(destination, i), true);
  }
  natif.Copier(source, destination);
}

void TSerialisateurParametreTableauDynamique::ReinitialiserMemoire(void* adresse, bool libererValeur) {
  const TTypeNatif& natif = NatifRequis();
  // Referenced objects are freed while the elements can still be walked; the reset below drops the
  // elements themselves.
  if (libererValeur) {
    size_t n = natif.Nombre(adresse);
    for (size_t i = 0; i < n; ++i) Elements().ReinitialiserMemoireEx(natif.Element(adresse, i), true);
  }
  natif.Reinitialiser(adresse);
}

TConteneurParametre* TSerialisateurParametreTableauOuvert::CreerConteneur(const std::string& nom) {
  return new TConteneurTableauOuvert(nom, &NatifRequis(), FNatifElement);
}

void TSerialisateurParametreTableauOuvert::CopierMemoire(const void* source, void* destination, bool) {
  NatifRequis().Copier(source, destination);
}

void TSerialisateurParametreTableauOuvert::ReinitialiserMemoire(void* adresse, bool libererValeur) {
  // Without freeing, nothing changes. With it, the elements are reset in place and the span keeps
  // its address and count.
  if (!libererValeur) return;
  const TTypeNatif& natif = NatifRequis();
  size_t n = natif.Nombre(adresse);
  for (size_t i = 0; i < n; ++i) Elements().ReinitialiserMemoireEx(natif.Element(adresse, i), true);
}

TSerialisateurParametreTableauTailleFixe::TSerialisateurParametreTableauTailleFixe(int32_t nombre,
                                                                                 const TTypeNatif* natif)
    : FNombreElements(nombre) {
  FNatif = natif;
}

void TSerialisateurParametreTableauTailleFixe::CopierMemoire(const void* source, void* destination,
                                                             bool libererDestination) {
  const TTypeNatif& natif = NatifRequis();
  size_t n = static_cast<size_t>(std::max(FNombreElements, 0));
  for (size_t i = 0; i < n; ++i)
    Elements().CopierMemoireEx(natif.Element(const_cast<void*>(source), i), natif.Element(destination, i),
                               libererDestination);
}

void TSerialisateurParametreTableauTailleFixe::ReinitialiserMemoire(void* adresse, bool libererValeur) {
  const TTypeNatif& natif = NatifRequis();
  size_t n = static_cast<size_t>(std::max(FNombreElements, 0));
  for (size_t i = 0; i < n; ++i) Elements().ReinitialiserMemoireEx(natif.Element(adresse, i), libererValeur);
}

int32_t TSerialisateurParametreTableauTailleFixe::TailleMemoire() {
  // The product is computed in 64 bits and capped: 70000 elements of 40000 bytes make 2800000000,
  // reported as 2147483647.
  int64_t t = int64_t(Elements().FSerialisateur ? Elements().TailleMemoireEx() : 0) * std::max(FNombreElements, 0);
  return static_cast<int32_t>(std::min<int64_t>(t, std::numeric_limits<int32_t>::max()));
}

int32_t TSerialisateurParametreTableauTailleFixe::TailleMinimaleFlux() {
  int64_t t = int64_t(Elements().FSerialisateur ? Elements().FSerialisateur->TailleMinimaleFlux() : 0) *
              std::max(FNombreElements, 0);
  return static_cast<int32_t>(std::min<int64_t>(t, std::numeric_limits<int32_t>::max()));
}

}  // namespace kc
