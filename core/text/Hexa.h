#pragma once
// Bytes as hexadecimal text: upper-case digits "0123456789ABCDEF" only, two
// per byte, high nibble first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kc {

std::string OctetsEnHexa(const uint8_t* octets, size_t nombre);
// The value of one upper-case digit; false for anything else.
bool ValeurChiffreHexa(char c, int& valeur);
// False unless texte is exactly 2 * nombre valid digits; the bytes converted
// before a bad digit are left in octets.
bool HexaEnOctets(std::string_view texte, uint8_t* octets, size_t nombre);
// As HexaEnOctets; raises EConvertError "Valeur héxadécimale incorrecte".
void HexaEnOctetsOuErreur(std::string_view texte, uint8_t* octets, size_t nombre);
std::string EmpreinteMD5EnHexa(const uint8_t (&octets)[16]);
std::string EmpreinteSha1EnHexa(const uint8_t (&octets)[20]);

}  // namespace kc
