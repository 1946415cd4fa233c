/*
 * Compresses and inflates zlib streams, either whole buffer to vector or piece by piece into a
 * sink. The three loops share one pattern: refill the input, offer output room, call zlib, then
 * count what was written from the drop in avail_out. Both inflating paths enforce the size limit
 * by offering a one-byte probe once the limit is reached, so a stream of exactly the limit still
 * passes.
 */
#include "platform/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>
#include <string>

namespace kc::platform {

namespace {

constexpr size_t kMorceau = size_t{1} << 30;

std::string Message(const z_stream& flux, int code) {
  return std::string("flux zlib invalide (") + std::to_string(code) + (flux.msg ? std::string(", ") + flux.msg : "") +
         ")";
}

// Gives zlib the next piece of the input once it has used the last one
// (its counts are 32-bit).
void Alimenter(z_stream& flux, const uint8_t* octets, size_t taille, size_t& lus) {
  // Refilling while avail_in is not zero would skip unread bytes. `lus` counts bytes handed to
  // zlib, not bytes used, so the input is exhausted only when lus == taille and avail_in == 0.
  if (flux.avail_in != 0 || lus >= taille) return;
  const size_t n = std::min(kMorceau, taille - lus);
  flux.next_in = const_cast<Bytef*>(octets + lus);
  flux.avail_in = static_cast<uInt>(n);
  lus += n;
}

}  // namespace

std::vector<uint8_t> CompresserZlib(const uint8_t* octets, size_t taille) {
  z_stream flux{};
  if (deflateInit(&flux, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::bad_alloc();
  std::vector<uint8_t> sortie;
  // A first guess meant to avoid regrowing: 1,000,000 bytes get 1,001,064. The loop enlarges it if
  // that is not enough.
  sortie.resize(std::min<size_t>(taille + taille / 1000 + 64, std::numeric_limits<uint32_t>::max()));
  size_t ecrits = 0;
  size_t lus = 0;
  int r = Z_OK;
  for (;;) {
    Alimenter(flux, octets, taille, lus);
    if (ecrits == sortie.size()) sortie.resize(sortie.size() * 2 + 64);
    const size_t place = std::min(kMorceau, sortie.size() - ecrits);
    flux.next_out = sortie.data() + ecrits;
    flux.avail_out = static_cast<uInt>(place);
    // Z_FINISH starts with the last piece and, as `lus` no longer changes, is repeated until
    // Z_STREAM_END, as zlib requires. An empty input uses it from the first call.
    r = deflate(&flux, lus == taille ? Z_FINISH : Z_NO_FLUSH);
    ecrits += place - flux.avail_out;
    if (r == Z_STREAM_END) break;
    // Z_BUF_ERROR only means that no progress was possible; the next turn brings more room or
    // input.
    if (r != Z_OK && r != Z_BUF_ERROR) {
      deflateEnd(&flux);
      throw EErreurZlib(Message(flux, r));
    }
  }
  deflateEnd(&flux);
  sortie.resize(ecrits);
  return sortie;
}

std::vector<uint8_t> DecompresserZlib(const uint8_t* octets, size_t taille, size_t tailleMax) {
  z_stream flux{};
  if (inflateInit(&flux) != Z_OK) throw std::bad_alloc();
  // 100 bytes of input start with 400 of output, 10 bytes with 256, both capped by tailleMax. A
  // limit of 0 goes straight to the probe below.
  std::vector<uint8_t> sortie(std::min<size_t>(std::max<size_t>(taille * 4, 256), tailleMax));
  size_t ecrits = 0;
  size_t lus = 0;
  int r = Z_OK;
  for (;;) {
    Alimenter(flux, octets, taille, lus);
    if (ecrits == sortie.size()) {
      if (sortie.size() >= tailleMax) {
        // Full: only the end of the stream may still come, producing nothing.
        for (;;) {
          Alimenter(flux, octets, taille, lus);
          uint8_t sonde = 0;
          flux.next_out = &sonde;
          flux.avail_out = 1;
          r = inflate(&flux, Z_NO_FLUSH);
          const bool produit = flux.avail_out == 0;
          if (r == Z_STREAM_END && !produit) break;
          std::string m;
          if (produit) {
            m = "flux zlib plus grand que la limite de " + std::to_string(tailleMax) + " octets";
          } else if (r == Z_OK) {
            // Z_OK without output means zlib only consumed input, such as part of the trailing
            // checksum, so the probe goes on.
            continue;
          } else if (r == Z_BUF_ERROR && flux.avail_in == 0 && lus == taille) {
            m = "flux zlib tronqué";
          } else {
            m = Message(flux, r);
          }
          inflateEnd(&flux);
          throw EErreurZlib(m);
        }
        break;
      }
      sortie.resize(std::min(tailleMax, sortie.size() * 2));
    }
    const size_t place = std::min(kMorceau, sortie.size() - ecrits);
    flux.next_out = sortie.data() + ecrits;
    flux.avail_out = static_cast<uInt>(place);
    r = inflate(&flux, Z_NO_FLUSH);
    ecrits += place - flux.avail_out;
    if (r == Z_STREAM_END) break;
    // There is always output room at this point, so a stall with all input used can only mean that
    // the stream is cut short.
    if (r == Z_BUF_ERROR && flux.avail_in == 0 && lus == taille) {
      inflateEnd(&flux);
      throw EErreurZlib("flux zlib tronqué");
    }
    if (r != Z_OK && r != Z_BUF_ERROR) {
      const std::string m = Message(flux, r);
      inflateEnd(&flux);
      if (r == Z_MEM_ERROR) throw std::bad_alloc();
      throw EErreurZlib(m);
    }
  }
  inflateEnd(&flux);
  sortie.resize(ecrits);
  return sortie;
}

struct TDecompresseurZlib::TEtat {
  z_stream Flux{};
};

TDecompresseurZlib::TDecompresseurZlib(ISortieZlib& sortie, size_t tailleMax)
    : FEtat(std::make_unique<TEtat>()), FSortie(sortie), FTailleMax(tailleMax) {
  if (inflateInit(&FEtat->Flux) != Z_OK) throw std::bad_alloc();
}

// Defined here because the unique_ptr needs the complete TEtat, which the header only declares.
TDecompresseurZlib::~TDecompresseurZlib() { inflateEnd(&FEtat->Flux); }

void TDecompresseurZlib::Alimenter(const uint8_t* octets, size_t taille) {
  z_stream& flux = FEtat->Flux;
  size_t lus = 0;
  while (!FFini) {
    // Qualified because the member of the same name hides the free function.
    platform::Alimenter(flux, octets, taille, lus);
    // At the limit, a one-byte probe: only the end of the stream may still
    // come, producing nothing.
    const size_t reste = FTailleMax - FProduits;
    uint8_t sonde = 0;
    size_t place = 1;
    uint8_t* cible = &sonde;
    if (reste) {
      cible = FSortie.Place(place);
      // Room of 4096 with 100 bytes left before the limit is cut to 100.
      place = std::min({place, reste, kMorceau});
    }
    flux.next_out = cible;
    flux.avail_out = static_cast<uInt>(place);
    const int r = inflate(&flux, Z_NO_FLUSH);
    const size_t n = place - flux.avail_out;
    if (n && !reste)
      throw EErreurZlib("flux zlib plus grand que la limite de " + std::to_string(FTailleMax) + " octets");
    if (n) {
      FSortie.Ecrits(n);
      FProduits += n;
    }
    // The loop leaves once the input is used and zlib left room unfilled. If the room was filled
    // exactly, more output may be pending, so another turn is made and Z_BUF_ERROR then ends it.
    // Leaving only with the input used up also means zlib keeps no pointer it still has to read in
    // the caller's buffer.
    if (r == Z_STREAM_END) {
      FFini = true;
    } else if (r == Z_MEM_ERROR) {
      throw std::bad_alloc();
    } else if (r != Z_OK && r != Z_BUF_ERROR) {
      throw EErreurZlib(Message(flux, r));
    } else if (flux.avail_in == 0 && lus == taille && (flux.avail_out != 0 || r == Z_BUF_ERROR)) {
      // All the input given is used and zlib has no more output for now.
      return;
    }
  }
}

void TDecompresseurZlib::Terminer() {
  if (!FFini) throw EErreurZlib("flux zlib tronqué");
}

}  // namespace kc::platform
