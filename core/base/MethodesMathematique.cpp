/*
 * Gathers integer and floating-point helpers that differ in how they treat a value that does not
 * fit: MulDiv returns -1, the conversions to integer stop at a limit, and the narrowing to float
 * or double throws. It also computes checksums from tables built at compile time, and waits for a
 * delay while the message loop keeps running.
 */
#include "core/base/MethodesMathematique.h"

#include <array>
#include <chrono>
#include <cfenv>
#include <cmath>

#include "platform/BouclePrincipale.h"
#include "platform/Utf16.h"

namespace kc {
namespace {

constexpr std::array<uint16_t, 256> TableCrc16() {
  std::array<uint16_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint16_t c = static_cast<uint16_t>(i);
    // Each pass shifts out the low bit and applies the polynomial when that bit was 1, so an entry
    // is the effect of one whole byte.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : static_cast<uint16_t>(c >> 1);
    t[i] = c;
  }
  return t;
}

constexpr std::array<uint32_t, 256> TableCrc32() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
    t[i] = c;
  }
  return t;
}

constexpr auto kTable16 = TableCrc16();
constexpr auto kTable32 = TableCrc32();

// Narrows with the floating-point flags watched; the caller's flags are kept.
template <class T>
T Reduire(long double x) {
  std::fexcept_t anciens;
  std::fegetexceptflag(&anciens, FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  // The volatile variables force the conversion to happen at run time, between the clearing and
  // the reading of the flags.
  volatile long double source = x;
  volatile T r = static_cast<T>(source);
  int leves = std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT);
  std::fesetexceptflag(&anciens, FE_ALL_EXCEPT);
  // Overflow and underflow normally raise the inexact flag too, so inexact has to be tested last.
  // 0.5 passes to float unchanged, while 0.1L throws EInexactResult.
  if (leves & FE_OVERFLOW) throw EOverflow();
  if (leves & FE_UNDERFLOW) throw EUnderflow();
  if (leves & FE_INEXACT) throw EInexactResult();
  return r;
}

}  // namespace

int32_t MulDiv(int32_t nombre, int32_t multiplicateur, int32_t diviseur) {
  // -1 is also a possible true quotient, so the result alone does not tell a failure.
  if (diviseur == 0) return -1;
  // |product| <= 2^62: exact on 64 bits.
  const int64_t produit = int64_t{nombre} * multiplicateur;
  int64_t q = produit / diviseur;
  const int64_t r = produit % diviseur;  // the sign of the product
  // |r| >= |diviseur| - |r|: at or past the half, away from zero. Written
  // without doubling r, which could leave 64 bits for no reason.
  const uint64_t ar = r < 0 ? static_cast<uint64_t>(-r) : static_cast<uint64_t>(r);
  const uint64_t ad = diviseur < 0 ? static_cast<uint64_t>(-int64_t{diviseur}) : static_cast<uint64_t>(diviseur);
  // For 7 * 1 / 2, q is 3 and ar is 1, which reaches 2 - 1, so the result is 4; -7 gives -4. The
  // sign comes from the operands because q may be 0, as in 1 * 1 / -2, which gives -1.
  if (ar != 0 && ar >= ad - ar) q += ((produit < 0) != (diviseur < 0)) ? -1 : 1;
  if (q < INT32_MIN || q > INT32_MAX) return -1;
  return static_cast<int32_t>(q);
}

bool TMethodesMathematique::IncrementerSansDebordement(int32_t& r, int32_t i) {
  // The two extreme values absorb: an r already at one of them stays there whatever i is, and
  // below an i at one of them replaces r.
  if (r == MaxInt) return false;
  if (r == -MaxInt) return true;
  if (i == MaxInt || i == -MaxInt) {
    r = i;
    return i == -MaxInt;
  }
  if (r >= 0) {
    // Compares with MaxInt - i because computing r + i first could overflow, which is undefined
    // for signed integers.
    if (i >= 0 && r > MaxInt - i) {
      r = MaxInt;
    } else {
      r += i;
    }
    return false;
  }
  // r < 0: r + MaxInt cannot overflow.
  if (i < 0 && -static_cast<int64_t>(i) >= static_cast<int64_t>(r) + MaxInt) {
    r = -2147483646;
    return true;
  }
  r += i;
  return false;
}

int32_t TMethodesMathematique::PartieEntiere(long double x) {
  if (x > 2147483647.0L) return MaxInt;
  if (x < -2147483647.0L) return -MaxInt;
  // NaN fails both comparisons above, and must be caught before the cast, which is undefined for
  // it.
  if (std::isnan(x)) return 0;
  long double f = std::floor(x);
  int32_t r = static_cast<int32_t>(f);
  if (static_cast<long double>(r) + 1 <= x && r < MaxInt) ++r;
  return r;
}

int32_t TMethodesMathematique::ReelEnEntier(uint8_t arrondi, long double x) {
  switch (arrondi) {
    case ArrondiParDefaut: return PartieEntiere(x);
    // Halves go upward: 2.5 gives 3 and -2.5 gives -2.
    case ArrondiAuPlusProche: return PartieEntiere(x + 0.5L);
    // Rounding up is the negated floor of the opposite: 2.1 becomes -2.1, then -3, then 3.
    case ArrondiParExces: return -PartieEntiere(-x);
    default: {
      long double r = std::nearbyint(x);  // default rounding mode: half to even
      if (r > 2147483647.0L) return MaxInt;
      if (r < -2147483648.0L) return INT32_MIN;
      return static_cast<int32_t>(r);
    }
  }
}

uint16_t TMethodesMathematique::Crc16(const void* buffer, size_t taille) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  // Starting from 0, leading zero bytes leave the checksum at 0, so they do not change the result;
  // empty input gives 0.
  uint16_t crc = 0;
  for (size_t i = 0; i < taille; ++i) crc = static_cast<uint16_t>((crc >> 8) ^ kTable16[(crc ^ p[i]) & 0xFF]);
  return crc;
}

uint32_t TMethodesMathematique::Crc32(const void* buffer, size_t taille) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  // Starts at 0 with no final inversion, so the values differ from those of zlib's crc32.
  uint32_t crc = 0;
  for (size_t i = 0; i < taille; ++i) crc = (crc >> 8) ^ kTable32[(crc ^ p[i]) & 0xFF];
  return crc;
}

uint32_t TMethodesMathematique::Crc32(std::string_view chaine) {
  // The checksum covers the UTF-16 little-endian bytes, not the UTF-8 ones passed in: "A" is
  // hashed as 41 00.
  std::u16string u = platform::Utf8VersUtf16(chaine);
  std::string octets;
  octets.reserve(u.size() * 2);
  for (char16_t c : u) {
    octets += static_cast<char>(c & 0xFF);
    octets += static_cast<char>(c >> 8);
  }
  return Crc32(octets.data(), octets.size());
}

float TMethodesMathematique::ReelEnSimple(long double x) { return Reduire<float>(x); }
double TMethodesMathematique::ReelEnDouble(long double x) { return Reduire<double>(x); }

uint32_t TMethodesMathematique::NombreTicks() {
  using namespace std::chrono;
  // The cast wraps about every 49.7 days, so only differences between two counts have a meaning.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TMethodesMathematique::AttendreEnTraitantMessages(uint32_t millisecondes) {
  auto& boucle = platform::TBouclePrincipale::Instance();
  // The timer wakes the loop once the delay has run out (one millisecond
  // later, so that the tick count shows it out), and again until it ends.
  const uint64_t minuterie =
      boucle.AjouterMinuterie(std::chrono::milliseconds(static_cast<int64_t>(millisecondes) + 1), [] {}, true);
  const uint32_t debut = NombreTicks();
  try {
    // The delay is checked again after each message, so a slow handler can make the wait longer,
    // and the end of the loop cuts it short.
    while (DelaiNonEcoule(NombreTicks(), debut, millisecondes) && !boucle.Termine()) {
      if (!boucle.TraiterUnMessage()) boucle.AttendreMessage();
    }
  } catch (...) {
    // A message handler may throw through this call; without the removal the repeating timer would
    // go on waking the loop.
    boucle.SupprimerMinuterie(minuterie);
    throw;
  }
  boucle.SupprimerMinuterie(minuterie);
}

}  // namespace kc
