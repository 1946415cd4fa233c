#pragma once
// Frames of the client-server protocol built and read by hand in the tests
// (format 1: version, format, Int32 size, the zlib stream of the inner
// frame: version, flag, order id, 5 addressing bytes, Int32 length,
// parameters).

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/transport/CommunicationIp.h"

namespace kc::essai {

using TOctets = std::vector<uint8_t>;

inline void Ajouter32(TOctets& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline uint32_t Lire32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A format-1 frame of an order.
inline TOctets TrameOrdre(uint32_t ordre, const TOctets& parametres, TypeInfosEchange infos = {0, GE_Unique}) {
  TOctets interne{1, 0};
  Ajouter32(interne, ordre);
  Ajouter32(interne, static_cast<uint32_t>(infos.IdentConnexion));
  interne.push_back(infos.Genre);
  Ajouter32(interne, static_cast<uint32_t>(parametres.size()));
  interne.insert(interne.end(), parametres.begin(), parametres.end());
  uLongf n = compressBound(static_cast<uLong>(interne.size()));
  TOctets z(n);
  compress2(z.data(), &n, interne.data(), static_cast<uLong>(interne.size()), Z_DEFAULT_COMPRESSION);
  TOctets trame{1, 1};
  Ajouter32(trame, static_cast<uint32_t>(n));
  trame.insert(trame.end(), z.begin(), z.begin() + static_cast<long>(n));
  return trame;
}

struct TOrdreDecode {
  uint32_t Ordre = 0;
  TypeInfosEchange Infos;
  TOctets Parametres;
};

// The orders of the format-1 frames that follow each other in the bytes; an
// incomplete frame at the end stays in `reste`.
inline std::vector<TOrdreDecode> DecoderTrames(const TOctets& octets, TOctets* reste = nullptr) {
  std::vector<TOrdreDecode> ordres;
  size_t i = 0;
  while (i + 6 <= octets.size()) {
    const uint32_t taille = Lire32(&octets[i + 2]);
    if (i + 6 + taille > octets.size()) break;
    TOctets interne(1 << 20);
    uLongf n = interne.size();
    if (uncompress(interne.data(), &n, &octets[i + 6], taille) != Z_OK || n < 15) return ordres;
    TOrdreDecode o;
    o.Ordre = Lire32(&interne[2]);
    o.Infos = TypeInfosEchange::Lire(&interne[6]);
    const uint32_t longueur = Lire32(&interne[11]);
    o.Parametres.assign(interne.begin() + 15, interne.begin() + 15 + longueur);
    ordres.push_back(std::move(o));
    i += 6 + taille;
  }
  if (reste) reste->assign(octets.begin() + static_cast<long>(i), octets.end());
  return ordres;
}

inline std::optional<TOrdreDecode> DecoderTrame(const TOctets& trame) {
  std::vector<TOrdreDecode> o = DecoderTrames(trame);
  if (o.size() != 1) return std::nullopt;
  return o[0];
}

// The 277-byte block of order 0x70003 before a serialised order.
inline TOctets BlocOrdreReseau(const std::string& nom, const TOctets& ordre, int32_t autorisations = 0,
                               int32_t interlocuteur = 1, TypeInfosEchange infos = {0, GE_Unique}) {
  TOctets b{1, 0};
  b.resize(277, 0);
  infos.Ecrire(&b[2]);
  b[7] = static_cast<uint8_t>(nom.size());
  for (size_t i = 0; i < nom.size() && i < 128; ++i) b[9 + 2 * i] = static_cast<uint8_t>(nom[i]);
  for (int i = 0; i < 4; ++i) {
    b[265 + i] = static_cast<uint8_t>(static_cast<uint32_t>(autorisations) >> (8 * i));
    b[269 + i] = static_cast<uint8_t>(static_cast<uint32_t>(interlocuteur) >> (8 * i));
    b[273 + i] = static_cast<uint8_t>(ordre.size() >> (8 * i));
  }
  b.insert(b.end(), ordre.begin(), ordre.end());
  return b;
}

// The name and the reply of a 0x70004 block.
inline std::pair<std::string, TOctets> LireBlocReponse(const TOctets& p) {
  const size_t longueur = p[0] | (p[1] << 8);
  std::string nom;
  for (size_t i = 0; i < longueur && i < 128; ++i) nom += static_cast<char>(p[2 + 2 * i]);
  const uint32_t n = Lire32(&p[258]);
  return {nom, TOctets(p.begin() + 262, p.begin() + 262 + n)};
}

}  // namespace kc::essai
