#pragma once
// Whole-buffer zlib streams (RFC 1950) over zlib.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kc::platform {

// A zlib stream that cannot be made or read; the message says why.
class EErreurZlib : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The zlib stream of the bytes at the default compression level (any size;
// zlib's 32-bit counts are fed in pieces).
std::vector<uint8_t> CompresserZlib(const uint8_t* octets, size_t taille);
// The bytes of a whole zlib stream. Raises EErreurZlib for a damaged or
// truncated stream, and as soon as the output would pass `tailleMax` bytes
// (the inflation stops there: nothing larger is ever allocated). Bytes after
// the end of the stream are ignored.
std::vector<uint8_t> DecompresserZlib(const uint8_t* octets, size_t taille, size_t tailleMax);

// Where an inflation as the input arrives writes its bytes.
class ISortieZlib {
 public:
  virtual ~ISortieZlib() = default;
  // Room for at least one more byte after those written: its start, and its
  // size in `taille`.
  virtual uint8_t* Place(size_t& taille) = 0;
  // The first `n` bytes of the room last given were written.
  virtual void Ecrits(size_t n) = 0;
};

// A zlib stream inflated piece by piece as it is received, straight into its
// sink (no copy of the whole compressed stream is needed). The same errors as
// DecompresserZlib: a damaged stream, an output past `tailleMax` (raised
// before anything past it is asked of the sink), a stream that Terminer finds
// unfinished. Bytes after the end of the stream are ignored.
class TDecompresseurZlib {
 public:
  TDecompresseurZlib(ISortieZlib& sortie, size_t tailleMax);
  ~TDecompresseurZlib();
  TDecompresseurZlib(const TDecompresseurZlib&) = delete;
  TDecompresseurZlib& operator=(const TDecompresseurZlib&) = delete;

  void Alimenter(const uint8_t* octets, size_t taille);
  // All the input was given: raises "flux zlib tronqué" when the stream did
  // not end.
  void Terminer();
  bool Fini() const { return FFini; }
  size_t Produits() const { return FProduits; }

 private:
  struct TEtat;
  std::unique_ptr<TEtat> FEtat;
  ISortieZlib& FSortie;
  size_t FTailleMax;
  size_t FProduits = 0;
  bool FFini = false;
};

}  // namespace kc::platform
