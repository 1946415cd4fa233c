/*
 * Moves typed values between memory and a stream as raw bytes, with a size-prefixed variant that
 * also nests sections. Fixed-size values go straight to the buffer when FMemoire is set and
 * through EcrireOctets / LireOctets otherwise; the second class clears FMemoire and overrides
 * those two to add its prefix. EcrireBrut and LireBrut stay unprefixed beneath both and follow the
 * virtual GetFlux(), which the second class redirects to the innermost section buffer. Methods
 * return the bytes handled, prefix included, or a negative number on failure.
 */
#include "core/stream/BinaryFormatter.h"

#include <algorithm>
#include <limits>

#include "core/text/Format.h"
#include "platform/Utf16.h"

namespace kc {

// EcrireExtended stores the first 10 bytes of the value as they lie in memory. Where long double
// is a plain double, with 53 digits, those bytes would mean something else, so the build stops.
static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10,
              "Extended values need the x87 80-bit long double");

Intf<IFormatter> TBinaryFormatter::CreerFormateur(const TEncodage* encodage, TStream* flux, bool possedeFlux) {
  // The constructor takes the ownership flag before the stream, the reverse of this function's
  // parameters.
  auto* f = Nouveau<TBinaryFormatter>(encodage, possedeFlux, flux);
  // The reference is taken before LibererQuandInutilise, so the object already has a holder when
  // its lifetime passes to reference counting.
  Intf<IFormatter> r(f->AsIFormatter());
  f->LibererQuandInutilise();
  return r;
}

bool TBinaryFormatter::ChercherInterface(const TGUID& iid, void** obj) {
  *obj = nullptr;
  // Each interface may sit at its own offset in the object, so the cast to the exact one must come
  // before the conversion to void*; the caller could not correct the address afterwards.
  if (iid == IFormatterTypesSimples::IID || iid == IBinaryFormatter::IID) {
    *obj = iid == IBinaryFormatter::IID ? static_cast<void*>(static_cast<IBinaryFormatter*>(this))
                                        : static_cast<void*>(static_cast<IFormatterTypesSimples*>(this));
    _AddRef();
    return true;
  }
  return TCustomFormateur::ChercherInterface(iid, obj);
}

int32_t TBinaryFormatter::EcrireBrut(const void* adresse, int32_t nombre) {
  // A count of 0 or less is a success that moves nothing, so callers need no test for empty
  // blocks.
  if (nombre <= 0) return 0;
  if (FMemoire) {
    FMemoire->EcrireDirect(adresse, static_cast<size_t>(nombre));
    return nombre;
  }
  if (GetFlux()->Write(adresse, nombre) != nombre) return ErreurEcriture();
  return nombre;
}

int32_t TBinaryFormatter::LireBrut(void* adresse, int32_t nombre) {
  if (nombre <= 0) return 0;
  // When the direct read refuses, the ordinary Read below takes over, and its short count leads to
  // the read error.
  if (FMemoire && FMemoire->LireDirect(adresse, static_cast<size_t>(nombre))) return nombre;
  if (GetFlux()->Read(adresse, nombre) != nombre) return ErreurLecture();
  return nombre;
}

int32_t TBinaryFormatter::LireBoolean(bool& v) {
  uint8_t b = 0;
  int32_t n = LireValeurBrute(b);
  // Any non-zero byte reads as true; v keeps its old value when the read fails.
  if (n >= 0) v = b != 0;
  return n;
}

int32_t TBinaryFormatter::EcrireExtended(long double v) {
  // long double may take more than 10 bytes, often 16. The rest is padding: it is not stored, and
  // LireExtended fills it with zeros.
  uint8_t b[sizeof(long double)] = {};
  std::memcpy(b, &v, sizeof v);
  return EcrireOctets(b, 10);
}

int32_t TBinaryFormatter::LireExtended(long double& v) {
  uint8_t b[sizeof(long double)] = {};
  int32_t n = LireOctets(b, 10);
  if (n >= 0) std::memcpy(&v, b, sizeof v);
  return n;
}

int32_t TBinaryFormatter::LireDateTime(TDateTime& v) {
  double d = v.Valeur();
  int32_t n = LireDouble(d);
  if (n >= 0) v = TDateTime(d);
  return n;
}

int32_t TBinaryFormatter::EcrireGuid(const TGUID& v) {
  auto b = v.ToBytes();
  return EcrireOctets(b.data(), 16);
}

int32_t TBinaryFormatter::LireGuid(TGUID& v) {
  uint8_t b[16];
  int32_t n = LireOctets(b, 16);
  if (n >= 0) v = TGUID::FromBytes(b);
  return n;
}

int32_t TBinaryFormatter::EcrireBloc(std::string_view octets) {
  // The count is a signed 32-bit integer: a longer value does not fit.
  if (octets.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return ErreurEcriture();
  int32_t taille = static_cast<int32_t>(octets.size());
  if (FMemoire) {
    FMemoire->EcrireDirect(&taille, 4);
    if (taille > 0) FMemoire->EcrireDirect(octets.data(), octets.size());
    return 4 + taille;
  }
  // The count goes through EcrireBrut, not EcrireInteger: in the size-prefixed formatter
  // EcrireInteger would put a second size in front of it.
  if (EcrireBrut(&taille, 4) < 0) return -1;
  if (taille < 1) return 4;
  // The body of a block is written whatever the error policy.
  if (GetFlux()->Write(octets.data(), taille) != taille) throw EWriteError();
  return 4 + taille;
}

int32_t TBinaryFormatter::EcrireString(std::string_view v) {
  if (EstUtf8()) {
    // Checked in place: valid UTF-8 is written as it is, without a copy.
    if (v.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return ErreurEcriture();
    if (platform::EstUtf8Valide(v)) return EcrireBloc(v);
  }
  return EcrireBloc(Encoder(v));
}

int32_t TBinaryFormatter::LireString(std::string& v) {
  v.clear();
  int32_t taille = 0;
  // If the direct read cannot supply 4 bytes, LireBrut tries again and reports the error in the
  // usual way.
  if (!(FMemoire && FMemoire->LireDirect(&taille, 4)) && LireBrut(&taille, 4) < 0) return -1;
  // A zero or negative count is an empty string; only the 4 count bytes were consumed.
  if (taille < 1) return 4;
  // Checked before anything is allocated: the body must be in the stream.
  if (taille > GetFlux()->Restant()) throw EReadError();
  if (FMemoire) {
    // The view points into the stream's buffer, so the bytes are copied or decoded once, with no
    // string in between. The Restant() test above guarantees that they are there.
    std::string_view octets(FMemoire->PrendreDirect(static_cast<size_t>(taille)), static_cast<size_t>(taille));
    if (EstUtf8() && platform::EstUtf8Valide(octets))
      v.assign(octets);
    else
      v = Decoder(octets);
    return 4 + taille;
  }
  std::string octets(static_cast<size_t>(taille), '\0');
  GetFlux()->ReadBuffer(octets.data(), taille);
  if (EstUtf8() && platform::EstUtf8Valide(octets))
    v = std::move(octets);
  else
    v = Decoder(octets);
  return 4 + taille;
}

int32_t TBinaryFormatter::EcrireFlux(TStream& flux) {
  int64_t tailleFlux = flux.GetSize();
  if (tailleFlux > std::numeric_limits<int32_t>::max()) return ErreurEcriture();
  int32_t taille = static_cast<int32_t>(tailleFlux);
  // EcrireBrut writes to GetFlux(), the same target as the CopyFrom below, so count and body stay
  // together even inside a section.
  if (EcrireBrut(&taille, 4) < 0) return -1;
  if (taille < 1) return 4;
  TStream* cible = GetFlux();
  if (cible == &flux) throw EWriteError();
  cible->CopyFrom(flux, 0);
  return 4 + taille;
}

int32_t TBinaryFormatter::LireFlux(TStream& flux) {
  int32_t taille = 0;
  if (LireBrut(&taille, 4) < 0) return -1;
  if (taille < 1) return 4;
  TStream* source = GetFlux();
  if (taille > source->Restant()) throw EReadError();
  flux.CopyFrom(*source, taille);
  return 4 + taille;
}

int32_t TBinaryFormatter::LireFluxSansCopie(TMemoryStream& flux) {
  TMemoryStream* source = GetFlux()->EnMemoire();
  if (!source) {
    // LireFlux appends at the current position, so the old content must go first for the block to
    // replace it.
    flux.Clear();
    return LireFlux(flux);
  }
  // Emptied before anything is read: a failed count or an empty block leaves no view of earlier
  // bytes.
  flux.Voir({});
  int32_t taille = 0;
  if (LireBrut(&taille, 4) < 0) return -1;
  if (taille < 1) return 4;
  const char* octets = source->PrendreDirect(static_cast<size_t>(taille));
  if (!octets) throw EReadError();
  flux.Voir({octets, static_cast<size_t>(taille)});
  return 4 + taille;
}

// Enumerations, sets and dynamic arrays

namespace {

// The fewest bytes a value of the type takes in a binary stream.
int64_t TailleMinimaleFlux(const TInfoType& info) {
  // LireValeur multiplies this by an array's count to judge whether the stream can hold it, so it
  // must never exceed what a value really takes. Strings and arrays need at least their 4-byte
  // count, and an enumeration is stored as a 4-byte Cardinal whatever its size in memory.
  switch (info.Genre) {
    case TGenreType::Entier: return static_cast<int64_t>(info.TailleOrdinal());
    case TGenreType::Caractere: return 2;
    case TGenreType::Flottant:
      switch (info.TypeFlottant) {
        case TTypeFlottant::Single: return 4;
        case TTypeFlottant::Double: return 8;
        case TTypeFlottant::Extended: return 10;
        default: return 0;  // written as nothing
      }
    case TGenreType::Int64: return 8;
    case TGenreType::Ensemble: return static_cast<int64_t>(info.TailleEnsemble());
    case TGenreType::Enumeration:
    case TGenreType::Chaine:
    case TGenreType::Classe:
    case TGenreType::TableauDynamique: return 4;
    default: return 1;
  }
}

// True when a bit is set below the element type's minimum in the first byte
// or above its maximum in the last one.
bool EnsembleHorsBornes(const uint8_t* octets, const TInfoType& info) {
  // With Min = 3 and Max = 12, bas is 3 and haut is 4: bits 0 to 2 of the first byte and bits 5 to
  // 7 of the last must be clear. For haut = 7 the mask 2 << 7 minus 1 is 255, so no bit of the
  // last byte is refused.
  unsigned bas = static_cast<unsigned>(info.Min % 8), haut = static_cast<unsigned>(info.Max % 8);
  return (octets[0] & ((1u << bas) - 1)) != 0 || (octets[info.TailleEnsemble() - 1] & ~((2u << haut) - 1) & 0xFF) != 0;
}

}  // namespace

int32_t TBinaryFormatter::EcrireValeur(const void* adresse, const TInfoType& info) {
  switch (info.Genre) {
    case TGenreType::Enumeration: {
      // Starts at 0 because a 1- or 2-byte enumeration fills only the low bytes.
      uint32_t v = 0;
      std::memcpy(&v, adresse, info.TailleOrdinal());  // little-endian: the low bytes
      // The range is checked on writing only with exceptions on, whereas LireValeur checks it in
      // either mode.
      if (GetAvecExceptions() && (v < static_cast<uint32_t>(info.Min) || v > static_cast<uint32_t>(info.Max)))
        throw ERangeError(SWriteError);
      return EcrireCardinal(v);
    }
    case TGenreType::Ensemble: {
      size_t n = info.TailleEnsemble();
      auto* octets = static_cast<const uint8_t*>(adresse);
      if (GetAvecExceptions() && EnsembleHorsBornes(octets, info)) throw ERangeError(SWriteError);
      return EcrireOctets(octets, static_cast<int32_t>(n));
    }
    case TGenreType::TableauDynamique: {
      if (!info.Element)
        throw Exception(
            Format("Les éléments d'un tableau de type %s n'ont pas d'informations de type à l'exécution", {info.Nom}));
      size_t longueur = info.Longueur(adresse);
      int32_t total = EcrireInteger(static_cast<int32_t>(longueur));
      auto* donnees = static_cast<const uint8_t*>(info.Donnees(const_cast<void*>(adresse)));
      // Elements go back through EcrireValeur, so nested arrays work, each with its own count; the
      // loop stops at the first negative total.
      for (size_t i = 0; i < longueur && total >= 0; ++i)
        total = Ajouter(total, EcrireValeur(donnees + i * info.TailleElement, *info.Element));
      return total;
    }
    default: return TCustomFormateur::EcrireValeur(adresse, info);
  }
}

int32_t TBinaryFormatter::LireValeur(void* adresse, const TInfoType& info) {
  switch (info.Genre) {
    case TGenreType::Enumeration: {
      uint32_t v = 0;
      int32_t n = LireCardinal(v);
      if (n > 0) {
        if (v < static_cast<uint32_t>(info.Min) || v > static_cast<uint32_t>(info.Max)) throw ERangeError(SReadError);
        std::memcpy(adresse, &v, info.TailleOrdinal());
      }
      return n;
    }
    case TGenreType::Ensemble: {
      size_t n = info.TailleEnsemble();
      // Read into a temporary so that the caller's set is not changed by a failed read or an
      // out-of-range bit.
      std::vector<uint8_t> octets(n);
      int32_t lu = LireOctets(octets.data(), static_cast<int32_t>(n));
      if (lu > 0) {
        if (EnsembleHorsBornes(octets.data(), info)) throw ERangeError(SReadError);
        std::memcpy(adresse, octets.data(), n);
      }
      return lu;
    }
    case TGenreType::TableauDynamique: {
      if (!info.Element)
        throw Exception(
            Format("Les éléments d'un tableau de type %s n'ont pas d'informations de type à l'exécution", {info.Nom}));
      int32_t longueur = 0;
      int32_t total = LireInteger(longueur);
      // A count that could not be read is taken as 0, so no element is read and the negative total
      // is what the caller gets.
      if (total < 0) longueur = 0;
      // The count rule of every reader, with the fewest bytes an element takes.
      const int64_t minimum = TailleMinimaleFlux(*info.Element);
      // Must come before SetLongueur: a damaged count would otherwise size the array before any
      // element is known to exist.
      if (!NombreLuAcceptable(this, longueur, minimum)) return ErreurLecture();
      info.SetLongueur(adresse, static_cast<size_t>(longueur));
      auto* donnees = static_cast<uint8_t*>(info.Donnees(adresse));
      for (int32_t i = 0; i < longueur && total >= 0; ++i)
        total = Ajouter(total, LireValeur(donnees + static_cast<size_t>(i) * info.TailleElement, *info.Element));
      return total;
    }
    default: return TCustomFormateur::LireValeur(adresse, info);
  }
}

// TBinaryFormatterWithSize

TBinaryFormatterWithSize::TBinaryFormatterWithSize(const TEncodage* encodage, bool possedeFlux, TStream* flux)
    : TBinaryFormatter(encodage, possedeFlux, flux) {
  FSectionsInactives = true;
  // Every raw value carries its size here: no direct access to the buffer.
  FMemoire = nullptr;
}

Intf<IFormatter> TBinaryFormatterWithSize::CreerFormateur(const TEncodage* encodage, TStream* flux, bool possedeFlux) {
  auto* f = Nouveau<TBinaryFormatterWithSize>(encodage, possedeFlux, flux);
  Intf<IFormatter> r(f->AsIFormatter());
  f->LibererQuandInutilise();
  return r;
}

TStream* TBinaryFormatterWithSize::GetFlux() {
  // FSections may hold more buffers than are open, as closed ones are kept for reuse; only
  // FProfondeurSections tells which one is current.
  return FProfondeurSections > 0 ? FSections[FProfondeurSections - 1].get() : TBinaryFormatter::GetFlux();
}

int32_t TBinaryFormatterWithSize::EcrireOctets(const void* adresse, int32_t nombre) {
  // The size must go through EcrireBrut: with FMemoire null, EcrireInteger would come back to this
  // method without end. An Integer 5 is stored as 04 00 00 00 05 00 00 00 and returns 8.
  if (EcrireBrut(&nombre, 4) < 0) return -1;
  if (EcrireBrut(adresse, nombre) < 0) return -1;
  return 4 + std::max(nombre, 0);
}

int32_t TBinaryFormatterWithSize::LireOctets(void* adresse, int32_t nombre) {
  int32_t taille = 0;
  if (LireBrut(&taille, 4) < 0) return -1;
  if (taille == nombre) {
    if (LireBrut(adresse, nombre) < 0) return -1;
    return 4 + std::max(nombre, 0);
  }
  if (GetAvecExceptions()) throw EReadError();
  // Skips the block, forward only and not past the end.
  TStream* flux = GetFlux();
  // Expecting 4 bytes and finding a size of 8, it skips those 8, so the next read starts at the
  // following block. If only 3 bytes are left it moves by 3, and a negative size moves nothing.
  flux->Seek(std::clamp<int64_t>(taille, 0, flux->Restant()), TSeekOrigin::soCurrent);
  return -1;
}

TMemoryStream& TBinaryFormatterWithSize::Tampon(size_t niveau) {
  // Levels are opened one at a time, so a missing buffer is always the next to append. The
  // unique_ptr keeps each stream at a fixed address when the vector grows.
  if (FSections.size() <= niveau)
    FSections.push_back(std::make_unique<TMemoryStream>());
  else
    FSections[niveau]->Clear();
  return *FSections[niveau];
}

int32_t TBinaryFormatterWithSize::DebutEcritureSection(std::string_view) {
  Tampon(static_cast<size_t>(FProfondeurSections));
  ++FProfondeurSections;
  return 0;
}

int32_t TBinaryFormatterWithSize::FinEcritureSection() {
  if (FProfondeurSections == 0) return -1;
  // The depth drops first so that GetFlux() is the enclosing stream when the buffer is copied out.
  // A section holding one Integer has 8 bytes in its buffer and returns 12: a 4-byte size, then
  // those 8.
  --FProfondeurSections;
  return EcrireFlux(*FSections[static_cast<size_t>(FProfondeurSections)]);
}

int32_t TBinaryFormatterWithSize::DebutLectureSection(std::string_view) {
  TMemoryStream& tampon = Tampon(static_cast<size_t>(FProfondeurSections));
  // Read before the depth goes up, so the block comes from the enclosing stream and not from the
  // buffer being filled.
  int32_t n = LireFlux(tampon);
  // LireFlux leaves the buffer at its end; the section's values are read from the start.
  tampon.SetPosition(0);
  if (n >= 0) ++FProfondeurSections;
  return n;
}

int32_t TBinaryFormatterWithSize::FinLectureSection() {
  if (FProfondeurSections == 0) return -1;
  // The enclosing stream moved past the whole block when the section was opened, so values left
  // unread are dropped and the next read is still aligned.
  --FProfondeurSections;
  return 0;
}

}  // namespace kc
