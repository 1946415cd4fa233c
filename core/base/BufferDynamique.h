#pragma once
// TBufferDynamique: a reference-counted queue of bytes made of linked blocks,
// read with a save point so that a message that arrived only in part can be
// read again once the rest has come:
//   Sauver; Get the parts; incomplete: Restaurer and wait; complete: ReInitSauvegarde.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kc {

// What TBufferDynamique needs of a connected socket.
class ISocketFlux {
 public:
  virtual ~ISocketFlux() = default;
  // Bytes waiting to be received (0 or less: none).
  virtual int64_t OctetsEnAttente() = 0;
  // Receives up to `taille` bytes; the count received, negative on failure.
  virtual int64_t Recevoir(void* buffer, size_t taille) = 0;
  // Sends up to `taille` bytes; the count taken, 0 or less when none.
  virtual int64_t Envoyer(const void* buffer, size_t taille) = 0;
};

class TBufferDynamique {
 public:
  static constexpr int32_t kFreeSize = 0x7FFFFFE;

  explicit TBufferDynamique(int32_t tailleBuffer = 0);  // the size is not used
  ~TBufferDynamique();
  TBufferDynamique(const TBufferDynamique&) = delete;
  TBufferDynamique& operator=(const TBufferDynamique&) = delete;

  // The count starts at 1; ReleaseRef deletes the buffer when it reaches 0.
  void AddRef() { ++FRefCount; }
  void ReleaseRef();

  // Appends a copy of the bytes as a new block; always true.
  bool Put(const void* buffer, size_t count);
  // Copies `count` unread bytes out and consumes them; false (nothing read)
  // when fewer remain.
  bool Get(void* buffer, size_t count);

  void Sauver();
  // Back to the save point, which is dropped; nothing when there is none.
  void Restaurer();
  // Frees the blocks read so far and drops the save point.
  void ReInitSauvegarde();
  void Clear();

  bool EstVide() const { return FPremier == nullptr; }
  // Bytes not yet read.
  int64_t Size() const { return FTotal - FLus; }
  int32_t FreeSize() const { return kFreeSize; }

  // Appends what the socket has received; false when nothing was waiting or
  // the receive failed.
  bool LireSocket(ISocketFlux& socket);
  // Sends as much as the socket takes (1024 bytes at a time); the bytes sent
  // are freed, the others stay for the next call. Always true.
  bool EcrireSocket(ISocketFlux& socket);

 private:
  struct TBloc;
  void Lier(std::unique_ptr<TBloc> bloc);
  void Positionner();  // FPremier/FSrc from FLus
  void LibererTete();  // frees the oldest block

  std::unique_ptr<TBloc> FTete;  // oldest block still allocated; each owns the next
  TBloc* FPremier = nullptr;   // first block holding unread bytes; null when all is read
  TBloc* FDernier = nullptr;
  int64_t FSrc = 0;            // read offset in FPremier
  int64_t FTotal = 0;          // bytes of the blocks from FTete
  int64_t FLus = 0;            // bytes read from FTete's start
  int64_t FSauveLus = -1;      // save point, -1 when none
  int32_t FRefCount = 1;
};

}  // namespace kc
