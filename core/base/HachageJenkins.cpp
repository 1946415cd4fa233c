/*
 * Hashes a run of bytes by adding it in 12-byte groups to three 32-bit words, mixing them after
 * each group but the last, which gets the final mix instead.
 */
#include "core/base/HachageJenkins.h"

namespace kc {

namespace {

// k must lie between 1 and 31, since a shift by 32 is undefined.
constexpr uint32_t Rot(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

inline void Melanger(uint32_t& a, uint32_t& b, uint32_t& c) {
  a -= c;
  a ^= Rot(c, 4);
  c += b;
  b -= a;
  b ^= Rot(a, 6);
  a += c;
  c -= b;
  c ^= Rot(b, 8);
  b += a;
  a -= c;
  a ^= Rot(c, 16);
  c += b;
  b -= a;
  b ^= Rot(a, 19);
  a += c;
  c -= b;
  c ^= Rot(b, 4);
  b += a;
}

inline void Finir(uint32_t& a, uint32_t& b, uint32_t& c) {
  c ^= b;
  c -= Rot(b, 14);
  a ^= c;
  a -= Rot(c, 11);
  b ^= a;
  b -= Rot(a, 25);
  c ^= b;
  c -= Rot(b, 16);
  a ^= c;
  a -= Rot(c, 4);
  b ^= a;
  b -= Rot(a, 14);
  c ^= b;
  c -= Rot(b, 24);
}

// Up to 4 bytes from k as a little-endian word.
inline uint32_t Mot(const uint8_t* k, size_t n) {
  uint32_t r = 0;
  for (size_t i = 0; i < n; ++i) r |= uint32_t{k[i]} << (8 * i);
  return r;
}

}  // namespace

uint32_t BobJenkinsHash(const void* donnees, size_t longueur, uint32_t valeurInitiale) {
  const auto* k = static_cast<const uint8_t*>(donnees);
  uint32_t a, b, c;
  a = b = c = 0xDEADBEEFu + static_cast<uint32_t>(longueur) + valeurInitiale;
  // The strict test keeps a full last group for Finir: 24 bytes make one Melanger and one Finir.
  while (longueur > 12) {
    a += Mot(k, 4);
    b += Mot(k + 4, 4);
    c += Mot(k + 8, 4);
    Melanger(a, b, c);
    longueur -= 12;
    k += 12;
  }
  // Reached only for empty input, as the loop leaves 1 to 12 bytes.
  if (longueur == 0) return c;
  // The last 1 to 12 bytes, the missing ones as zeros.
  a += Mot(k, longueur < 4 ? longueur : 4);
  // With 6 bytes left, a takes 4, b takes 2 and c is unchanged.
  if (longueur > 4) b += Mot(k + 4, longueur < 8 ? longueur - 4 : 4);
  if (longueur > 8) c += Mot(k + 8, longueur - 8);
  Finir(a, b, c);
  return c;
}

}  // namespace kc
