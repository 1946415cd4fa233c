/*
 * Keeps bytes as a chain of blocks in order of arrival: Put and LireSocket append through Lier,
 * Get advances a read position without freeing anything, and ReInitSauvegarde frees the blocks
 * that were read to the end. FTotal and FLus both count from the start of the oldest block kept,
 * so freeing a block lowers both by its size. A save point is only a copy of FLus, from which
 * Positionner finds the block and offset again. EcrireSocket uses the same save point, so it
 * replaces one set by its caller.
 */
#include "core/base/BufferDynamique.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kc {

struct TBufferDynamique::TBloc {
  std::unique_ptr<TBloc> Suivant;
  int64_t Taille = 0;
  std::unique_ptr<uint8_t[]> Octets;
};

TBufferDynamique::TBufferDynamique(int32_t) {}

TBufferDynamique::~TBufferDynamique() { Clear(); }

void TBufferDynamique::ReleaseRef() {
  if (--FRefCount == 0) delete this;
}

void TBufferDynamique::Lier(std::unique_ptr<TBloc> bloc) {
  // The raw pointer is taken first because the move below empties bloc. The block must hold at
  // least one byte, as both callers ensure; otherwise EstVide would say false while Size is 0.
  TBloc* b = bloc.get();
  FTotal += b->Taille;
  if (FDernier) {
    FDernier->Suivant = std::move(bloc);
  } else {
    FTete = std::move(bloc);
  }
  FDernier = b;
  // Bytes appended after every byte was read become the unread bytes.
  if (!FPremier) {
    FPremier = b;
    FSrc = 0;
  }
}

// One block at a time: a chain freed through its links would recurse once
// per block.
void TBufferDynamique::LibererTete() { FTete = std::move(FTete->Suivant); }

bool TBufferDynamique::Put(const void* buffer, size_t count) {
  if (count == 0) return true;
  auto bloc = std::make_unique<TBloc>();
  bloc->Taille = static_cast<int64_t>(count);
  bloc->Octets = std::make_unique_for_overwrite<uint8_t[]>(count);
  std::memcpy(bloc->Octets.get(), buffer, count);
  Lier(std::move(bloc));
  return true;
}

bool TBufferDynamique::Get(void* buffer, size_t count) {
  // This test is what lets the loop below follow FPremier without checking it for null.
  if (static_cast<int64_t>(count) > Size()) return false;
  auto* out = static_cast<uint8_t*>(buffer);
  size_t reste = count;
  while (reste > 0) {
    size_t dispo = static_cast<size_t>(FPremier->Taille - FSrc);
    size_t n = std::min(dispo, reste);
    std::memcpy(out, FPremier->Octets.get() + FSrc, n);
    out += n;
    reste -= n;
    FSrc += static_cast<int64_t>(n);
    FLus += static_cast<int64_t>(n);
    // Leaving a finished block at once, not at the next read, keeps FPremier null exactly when
    // nothing is unread.
    if (FSrc == FPremier->Taille) {
      FPremier = FPremier->Suivant.get();
      FSrc = 0;
    }
  }
  return true;
}

void TBufferDynamique::Sauver() { FSauveLus = FLus; }

void TBufferDynamique::Positionner() {
  int64_t debut = 0;
  FPremier = nullptr;
  FSrc = 0;
  for (TBloc* b = FTete.get(); b; b = b->Suivant.get()) {
    // The comparison is strict so that a position on a boundary belongs to the next block: with
    // blocks of 4 and 6 bytes and FLus at 4, the second block is chosen with offset 0.
    if (FLus < debut + b->Taille) {
      FPremier = b;
      FSrc = FLus - debut;
      return;
    }
    debut += b->Taille;
  }
}

void TBufferDynamique::Restaurer() {
  if (FSauveLus < 0) return;
  FLus = FSauveLus;
  FSauveLus = -1;
  Positionner();
}

void TBufferDynamique::ReInitSauvegarde() {
  // A block read only in part stays whole, and FLus then equals the offset in it.
  while (FTete && FTete.get() != FPremier) {
    FTotal -= FTete->Taille;
    FLus -= FTete->Taille;
    LibererTete();
  }
  if (!FTete) {
    FDernier = nullptr;
    FTotal = FLus = 0;
  }
  FSauveLus = -1;
}

void TBufferDynamique::Clear() {
  while (FTete) LibererTete();
  FPremier = FDernier = nullptr;
  FSrc = FTotal = FLus = 0;
  FSauveLus = -1;
}

bool TBufferDynamique::LireSocket(ISocketFlux& socket) {
  int64_t attente = socket.OctetsEnAttente();
  if (attente <= 0) return false;
  auto bloc = std::make_unique<TBloc>();
  bloc->Octets = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(attente));
  int64_t recus = socket.Recevoir(bloc->Octets.get(), static_cast<size_t>(attente));
  if (recus < 0) return false;
  if (recus == 0) return true;
  bloc->Taille = std::min(recus, attente);
  Lier(std::move(bloc));
  return true;
}

bool TBufferDynamique::EcrireSocket(ISocketFlux& socket) {
  uint8_t local[1024];
  for (;;) {
    size_t n = static_cast<size_t>(std::min<int64_t>(Size(), sizeof local));
    if (n == 0) break;
    Sauver();
    Get(local, n);
    int64_t pris = socket.Envoyer(local, n);
    // On a partial send, say 600 bytes taken out of 1024, the read goes back to the save point and
    // only those 600 are consumed again.
    if (pris < static_cast<int64_t>(n)) {
      Restaurer();
      if (pris <= 0) break;
      Sauver();
      Get(local, static_cast<size_t>(pris));
    }
    ReInitSauvegarde();
    if (pris < static_cast<int64_t>(n)) break;
  }
  return true;
}

}  // namespace kc
