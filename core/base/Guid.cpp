/*
 * Turns a TGUID into text and into its 16 bytes and back, and builds new ones from system random
 * bytes. ToBytes and FromBytes are inverses and work by shifts, so the layout does not depend on
 * the byte order of the machine.
 */
#include "core/base/Guid.h"

#include <cstdio>

#include "core/base/Exception.h"
#include "platform/Chiffrement.h"

namespace kc {

std::string TGUID::ToString() const {
  // The text takes 38 characters and its terminator one more.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1, D2, D3, D4[0],
                D4[1], D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
  return buf;
}

std::array<uint8_t, 16> TGUID::ToBytes() const {
  std::array<uint8_t, 16> b{};
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(D1 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[4 + i] = static_cast<uint8_t>(D2 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[6 + i] = static_cast<uint8_t>(D3 >> (8 * i));
  for (int i = 0; i < 8; ++i) b[8 + i] = D4[i];
  return b;
}

TGUID TGUID::FromBytes(const uint8_t* b) {
  TGUID g;
  g.D1 = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  g.D2 = static_cast<uint16_t>(b[4] | b[5] << 8);
  g.D3 = static_cast<uint16_t>(b[6] | b[7] << 8);
  for (int i = 0; i < 8; ++i) g.D4[i] = b[8 + i];
  return g;
}

TGUID NouveauGUID() {
  uint8_t b[16];
  try {
    platform::OctetsAleatoires(b, sizeof b);
  } catch (const platform::EErreurChiffrement& e) {
    throw Exception(std::string("Le générateur aléatoire du système a échoué : ") + e.what());
  }
  // In the little-endian layout byte 7 is the high byte of D3, so 0xA7 becomes 0x47 and the third
  // group of the text starts with 4.
  b[7] = static_cast<uint8_t>((b[7] & 0x0F) | 0x40);  // version 4 (high nibble of D3)
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // variant 1
  return TGUID::FromBytes(b);
}

}  // namespace kc
