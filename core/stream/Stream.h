#pragma once
// TStream: a byte stream with a position and a size, as the program's readers
// and writers use it (formatters, hashing, text files). TMemoryStream keeps
// its bytes in memory; TFileStream reads and writes a file.
//
// Read and Write move as many bytes as they can and answer how many; the
// ...Buffer forms raise EReadError / EWriteError when fewer bytes moved.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Exception.h"
#include "platform/Descripteur.h"

namespace kc {

class TMemoryStream;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  // Moves up to count bytes; answers the number moved (0 at the end).
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Moves the position; answers the new position. A position past the end is
  // allowed (a later write fills the gap with zeros in memory streams).
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t GetSize();
  // Truncates or extends (with zeros); the position is kept, clamped to the size.
  virtual void SetSize(int64_t size) = 0;

  int64_t GetPosition() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  // Bytes between the position and the end (0 when the position is past it).
  int64_t Restant();

  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes of source from its position; count 0 copies the whole
  // source from its start. Answers the bytes copied; raises EReadError when
  // the source is short.
  int64_t CopyFrom(TStream& source, int64_t count);
  // The stream as a memory stream, when it is one.
  virtual TMemoryStream* EnMemoire() { return nullptr; }
};

// Its bytes live in one buffer that grows without zero-filling what is about
// to be written; a stream built over outside bytes (Vue) reads them in place
// and copies them only when first changed. The formatters read and write the
// buffer directly through the inline ...Direct operations.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string_view octets) { Affecter(octets.data(), octets.size()); }
  TMemoryStream(const void* octets, size_t taille) { Affecter(octets, taille); }
  ~TMemoryStream() override = default;

  // A stream reading `octets` in place: they must stay live and unchanged
  // while the stream has not been written.
  static constexpr struct TVue {} Vue{};
  TMemoryStream(TVue, std::string_view octets)
      : FOctets(reinterpret_cast<uint8_t*>(const_cast<char*>(octets.data()))), FTaille(octets.size()) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t GetSize() override { return static_cast<int64_t>(FTaille); }
  void SetSize(int64_t size) override;
  TMemoryStream* EnMemoire() override { return this; }

  // Empties the stream (size and position 0).
  void Clear();
  // Reads `octets` in place from now on, as a stream built with Vue (position
  // 0); its own buffer is given back.
  void Voir(std::string_view octets);
  uint8_t* Memory();
  const uint8_t* Memory() const { return FOctets; }
  // The whole content, whatever the position.
  std::string_view Octets() const { return {reinterpret_cast<const char*>(FOctets), FTaille}; }
  void LoadFromStream(TStream& source);
  void LoadFromFile(const std::string& chemin);
  void SaveToStream(TStream& cible) const;
  void SaveToFile(const std::string& chemin) const;

  // Room at the end for at least `minimum` more bytes (the buffer grown, not
  // zero-filled): its start, its size in `taille`. What is written there
  // counts once given to Ajoutes.
  uint8_t* PlaceEnFin(size_t minimum, size_t& taille);
  // The first n bytes of the room PlaceEnFin gave were written: they end the
  // stream, and the position follows them.
  void Ajoutes(size_t n);

  // Writes n bytes at the position (as Write, which never fails short here).
  void EcrireDirect(const void* p, size_t n) {
    if (FPosition <= FTaille && FPosition + n <= FCapacite) {
      std::memcpy(FOctets + FPosition, p, n);
      FPosition += n;
      if (FPosition > FTaille) FTaille = FPosition;
    } else {
      Write(p, static_cast<int64_t>(n));
    }
  }
  // Reads n bytes when the stream holds them past the position; otherwise
  // answers false and moves nothing.
  bool LireDirect(void* p, size_t n) {
    if (FPosition > FTaille || n > FTaille - FPosition) return false;
    std::memcpy(p, FOctets + FPosition, n);
    FPosition += n;
    return true;
  }
  // The n bytes past the position, which it then passes; null (and nothing
  // moved) when fewer are left.
  const char* PrendreDirect(size_t n) {
    if (FPosition > FTaille || n > FTaille - FPosition) return nullptr;
    const char* p = reinterpret_cast<const char*>(FOctets + FPosition);
    FPosition += n;
    return p;
  }

 private:
  void Affecter(const void* octets, size_t taille);
  // Makes room for `taille` bytes in a buffer of its own (copying outside
  // bytes); zero-fills nothing.
  void Reserver(size_t taille);

  struct TLibererTampon {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  // The stream's own buffer, when it has one: from malloc, so that growing it
  // is a realloc (a large block is moved by remapping its pages, not copied).
  std::unique_ptr<uint8_t, TLibererTampon> FPropre;
  uint8_t* FOctets = nullptr;   // the bytes read and written: FPropre, or outside bytes
  size_t FTaille = 0;
  size_t FCapacite = 0;         // size of FPropre; 0 while the bytes are not the stream's own
  size_t FPosition = 0;
};

class TFileStream : public TStream {
 public:
  enum TMode {
    fmOpenRead = 0,
    fmOpenWrite = 1,
    fmOpenReadWrite = 2,
    fmCreate = 0xFF00,  // creates or truncates, then reads and writes
    fmOpenOrCreate = 0xFF01,  // opens, or creates when missing; reads and writes
  };
  // Opens the file (a Linux path); raises EFOpenError or EFCreateError with
  // the system's reason.
  TFileStream(const std::string& chemin, TMode mode);
  ~TFileStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t size) override;
  const std::string& FileName() const { return FChemin; }
  // Flushes the file's data to the disk (before a rename that replaces a file).
  void Synchroniser();
  // Takes the exclusive advisory lock (flock) of the file without waiting,
  // which stands for denying writes to others; false when another open file
  // holds it. It is released when the stream is freed.
  bool VerrouillerExclusif();

 private:
  std::string FChemin;
  platform::TDescripteur FDescripteur;
};

}  // namespace kc
