/*
 * Converts between bytes and fixed-length hexadecimal text; the digest functions are the same
 * encoding at 16 and 20 bytes, and the raising variant wraps the one that answers false.
 */
#include "core/text/Hexa.h"

#include "core/base/Exception.h"

namespace kc {

namespace {
constexpr char kChiffres[] = "0123456789ABCDEF";
}

std::string OctetsEnHexa(const uint8_t* octets, size_t nombre) {
  std::string r(2 * nombre, '0');
  for (size_t i = 0; i < nombre; ++i) {
    r[2 * i] = kChiffres[octets[i] >> 4];
    r[2 * i + 1] = kChiffres[octets[i] & 0x0F];
  }
  return r;
}

bool ValeurChiffreHexa(char c, int& valeur) {
  if (c >= '0' && c <= '9') {
    valeur = c - '0';
    return true;
  }
  if (c >= 'A' && c <= 'F') {
    valeur = c - 'A' + 10;
    return true;
  }
  return false;
}

bool HexaEnOctets(std::string_view texte, uint8_t* octets, size_t nombre) {
  // Checked before the loop, so both digit reads of a pair stay inside the text; an odd length
  // fails here.
  if (texte.size() != 2 * nombre) return false;
  for (size_t i = 0; i < nombre; ++i) {
    int fort, faible;
    if (!ValeurChiffreHexa(texte[2 * i], fort) || !ValeurChiffreHexa(texte[2 * i + 1], faible)) return false;
    // "3F" gives 3 and 15, hence 3 * 16 + 15 = 63.
    octets[i] = static_cast<uint8_t>(fort << 4 | faible);
  }
  return true;
}

void HexaEnOctetsOuErreur(std::string_view texte, uint8_t* octets, size_t nombre) {
  if (!HexaEnOctets(texte, octets, nombre)) throw EConvertError("Valeur héxadécimale incorrecte");
}

std::string EmpreinteMD5EnHexa(const uint8_t (&octets)[16]) { return OctetsEnHexa(octets, 16); }
std::string EmpreinteSha1EnHexa(const uint8_t (&octets)[20]) { return OctetsEnHexa(octets, 20); }

}  // namespace kc
