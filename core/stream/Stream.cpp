/*
 * Moves bytes to and from memory or a file behind one interface. TStream builds its helpers on the
 * virtual Read, Write and Seek, so they work for both kinds. A memory stream is in one of two
 * states: with FCapacite at 0 it is empty or looks at outside bytes, otherwise it owns a malloc
 * buffer. Reserver makes the passage from the first to the second and must run before anything is
 * written through FOctets. A file stream keeps no position of its own and relies on the
 * descriptor's.
 */
#include "core/stream/Stream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/text/Format.h"

namespace kc {

// Measures by seeking to the end and back, so the stream must be seekable; the position is
// restored before returning.
int64_t TStream::GetSize() {
  int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  int64_t taille = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return taille;
}

int64_t TStream::Restant() {
  int64_t r = GetSize() - GetPosition();
  return r > 0 ? r : 0;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  // A short read has already advanced the position when the exception leaves; nothing is rewound.
  if (count > 0 && Read(buffer, count) != count) throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count > 0 && Write(buffer, count) != count) throw EWriteError();
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.GetSize();
  }
  uint8_t tampon[65536];
  int64_t reste = count;
  while (reste > 0) {
    // Copying 100000 bytes takes two rounds, 65536 then 34464.
    int64_t n = std::min<int64_t>(reste, sizeof tampon);
    source.ReadBuffer(tampon, n);
    WriteBuffer(tampon, n);
    reste -= n;
  }
  return count;
}

// TMemoryStream

void TMemoryStream::Reserver(size_t taille) {
  // A capacity of 0 never returns early, even for a size of 0: the stream always leaves here with
  // a buffer of its own.
  if (FCapacite && taille <= FCapacite) return;
  // Doubling keeps repeated appends cheap: with 64 bytes full, asking for 65 gives 128. FTaille
  // takes part because outside bytes are copied whole, even when fewer were asked for.
  size_t capacite = std::max<size_t>({taille, FTaille, FCapacite * 2, 64});
  if (FCapacite) {
    // Its own buffer: realloc keeps the bytes (and the block when it can).
    auto* neuf = static_cast<uint8_t*>(std::realloc(FPropre.get(), capacite));
    // When realloc fails the old block is still valid and still owned by FPropre, so the stream is
    // unchanged.
    if (!neuf) throw std::bad_alloc();
    (void)FPropre.release();
    // The old pointer was released first because realloc has already disposed of that block; reset
    // would otherwise free it a second time.
    FPropre.reset(neuf);
  } else {
    // Empty, or outside bytes, copied once.
    std::unique_ptr<uint8_t, TLibererTampon> neuf(static_cast<uint8_t*>(std::malloc(capacite)));
    if (!neuf) throw std::bad_alloc();
    if (FTaille) std::memcpy(neuf.get(), FOctets, FTaille);
    FPropre = std::move(neuf);
  }
  FOctets = FPropre.get();
  FCapacite = capacite;
}

// With 60 bytes in a buffer of 64 and a minimum of 10, the buffer grows to 128 and the room is 68.
// The pointer holds only until the buffer next grows or is replaced.
uint8_t* TMemoryStream::PlaceEnFin(size_t minimum, size_t& taille) {
  if (!FCapacite || FCapacite - FTaille < minimum) Reserver(FTaille + std::max<size_t>(minimum, 1));
  taille = FCapacite - FTaille;
  return FOctets + FTaille;
}

void TMemoryStream::Ajoutes(size_t n) {
  // Clamped to the capacity, so the size never runs past the buffer.
  FTaille += std::min(n, FCapacite - FTaille);
  FPosition = FTaille;
}

void TMemoryStream::Affecter(const void* octets, size_t taille) {
  Reserver(taille);
  if (taille) std::memcpy(FOctets, octets, taille);
  FTaille = taille;
  FPosition = 0;
}

uint8_t* TMemoryStream::Memory() {
  // The caller may write through this pointer, so outside bytes are copied first; the const
  // overload leaves them in place.
  if (!FCapacite && FTaille) Reserver(FTaille);
  return FOctets;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  // Seek allows a position past the end; this test also keeps the subtraction below from wrapping.
  if (count <= 0 || FPosition >= FTaille) return 0;
  size_t n = std::min(static_cast<size_t>(count), FTaille - FPosition);
  std::memcpy(buffer, FOctets + FPosition, n);
  FPosition += n;
  return static_cast<int64_t>(n);
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  size_t n = static_cast<size_t>(count);
  // Writing 2 bytes at position 5 of a 3-byte stream ends at 7: bytes 3 and 4 become zeros and the
  // size becomes 7. A write inside the content leaves the size alone.
  size_t fin = FPosition + n;
  if (fin > FCapacite || !FCapacite) Reserver(fin);
  // A position past the end leaves a gap of zeros.
  if (FPosition > FTaille) std::memset(FOctets + FTaille, 0, FPosition - FTaille);
  std::memcpy(FOctets + FPosition, buffer, n);
  FPosition = fin;
  if (fin > FTaille) FTaille = fin;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == TSeekOrigin::soBeginning ? 0
                 : origin == TSeekOrigin::soCurrent ? static_cast<int64_t>(FPosition)
                                                     : static_cast<int64_t>(FTaille);
  int64_t p = base + offset;
  // A target before the start becomes 0, while one past the end is kept as it is.
  FPosition = p < 0 ? 0 : static_cast<size_t>(p);
  return static_cast<int64_t>(FPosition);
}

void TMemoryStream::SetSize(int64_t size) {
  size_t taille = size < 0 ? 0 : static_cast<size_t>(size);
  if (taille > FTaille) {
    Reserver(taille);
    // Reserver does not clear new room, and a buffer that was shortened earlier still holds its
    // old bytes, so the extension is zeroed here.
    std::memset(FOctets + FTaille, 0, taille - FTaille);
  } else if (!FCapacite && taille) {
    Reserver(taille);
  }
  FTaille = taille;
  if (FPosition > taille) FPosition = taille;
}

void TMemoryStream::Clear() {
  // An own buffer is kept for reuse; a view of outside bytes is dropped.
  if (!FCapacite) FOctets = nullptr;
  FTaille = 0;
  FPosition = 0;
}

void TMemoryStream::Voir(std::string_view octets) {
  // Frees the own buffer, so `octets` must not point into it.
  FPropre.reset();
  FOctets = reinterpret_cast<uint8_t*>(const_cast<char*>(octets.data()));
  FTaille = octets.size();
  // Marks the bytes as not owned, which makes the next write copy them instead of changing them;
  // the const_cast above relies on this.
  FCapacite = 0;
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  int64_t taille = source.GetSize();
  // The size stays 0 until the read has succeeded, so a short source leaves an empty stream, not a
  // half-filled one.
  FTaille = 0;
  FPosition = 0;
  if (taille <= 0) return;
  Reserver(static_cast<size_t>(taille));
  source.ReadBuffer(FOctets, taille);
  FTaille = static_cast<size_t>(taille);
}

void TMemoryStream::LoadFromFile(const std::string& chemin) {
  TFileStream f(chemin, TFileStream::fmOpenRead);
  LoadFromStream(f);
}

void TMemoryStream::SaveToStream(TStream& cible) const {
  // Writes at the target's current position, without rewinding or truncating it.
  cible.WriteBuffer(FOctets, static_cast<int64_t>(FTaille));
}

void TMemoryStream::SaveToFile(const std::string& chemin) const {
  TFileStream f(chemin, TFileStream::fmCreate);
  SaveToStream(f);
}

// TFileStream

TFileStream::TFileStream(const std::string& chemin, TMode mode) : FChemin(chemin) {
  // O_CLOEXEC closes the descriptor in programs started through exec.
  int drapeaux = O_CLOEXEC;
  if (mode == fmCreate)
    drapeaux |= O_RDWR | O_CREAT | O_TRUNC;
  else if (mode == fmOpenWrite)
    drapeaux |= O_WRONLY;
  else if (mode == fmOpenReadWrite)
    drapeaux |= O_RDWR;
  else if (mode == fmOpenOrCreate)
    drapeaux |= O_RDWR | O_CREAT;
  else
    drapeaux |= O_RDONLY;
  FDescripteur = platform::TDescripteur(::open(chemin.c_str(), drapeaux, 0666));
  if (!FDescripteur) {
    // Taken at once, before another call can change errno.
    std::string raison = std::strerror(errno);
    if (mode == fmCreate) throw EFCreateError(Format("Impossible de créer le fichier \"%s\". %s", {chemin, raison}));
    throw EFOpenError(Format("Impossible d'ouvrir le fichier \"%s\". %s", {chemin, raison}));
  }
}

bool TFileStream::VerrouillerExclusif() {
  int r;
  // LOCK_NB makes flock return instead of waiting. Only an interruption by a signal is retried;
  // every other failure answers false.
  do r = ::flock(FDescripteur.Get(), LOCK_EX | LOCK_NB);
  while (r < 0 && errno == EINTR);
  return r == 0;
}

TFileStream::~TFileStream() = default;

int64_t TFileStream::Read(void* buffer, int64_t count) {
  int64_t total = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  while (total < count) {
    // read may give fewer bytes than asked, hence the loop. End of file and an error both stop it,
    // and the caller sees only a total below count.
    ssize_t n = ::read(FDescripteur.Get(), p + total, static_cast<size_t>(count - total));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += n;
  }
  return total;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  int64_t total = 0;
  auto* p = static_cast<const uint8_t*>(buffer);
  while (total < count) {
    ssize_t n = ::write(FDescripteur.Get(), p + total, static_cast<size_t>(count - total));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += n;
  }
  return total;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(FDescripteur.Get(), offset, whence);
  // A refused move leaves the file position where it was, and that position is answered; a memory
  // stream would go to 0 for a negative target.
  if (r < 0) r = ::lseek(FDescripteur.Get(), 0, SEEK_CUR);
  return r;
}

void TFileStream::SetSize(int64_t size) {
  int64_t pos = GetPosition();
  if (::ftruncate(FDescripteur.Get(), size < 0 ? 0 : size) != 0) throw EWriteError();
  // ftruncate does not move the file position: at position 10, cutting to 4 needs this step to
  // bring it back to 4.
  if (pos > size) SetPosition(size);
}

void TFileStream::Synchroniser() {
  // Write may leave the bytes in the system's cache; fsync waits until they are handed to the
  // device.
  if (::fsync(FDescripteur.Get()) != 0) throw EWriteError();
}

}  // namespace kc
