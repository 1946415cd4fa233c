#pragma once
// Base files built byte by byte for the skeleton tests, the fuzz target and
// the benchmark: a 1.4 header, a PARAM section, DATA sections of chosen
// contents and CMD sections, and the server's minimal stream.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace essai_squelette {

struct TOctets {
  std::vector<uint8_t> V;
  template <class T>
  TOctets& N(T v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    V.insert(V.end(), p, p + sizeof(T));
    return *this;
  }
  TOctets& Brut(const std::vector<uint8_t>& o) {
    V.insert(V.end(), o.begin(), o.end());
    return *this;
  }
  TOctets& Chaine(const std::string& s) {
    N<int32_t>(static_cast<int32_t>(s.size()));
    V.insert(V.end(), s.begin(), s.end());
    return *this;
  }
  // A UInt32 length and the bytes.
  TOctets& Bloc(const std::vector<uint8_t>& o) {
    N<uint32_t>(static_cast<uint32_t>(o.size()));
    return Brut(o);
  }
};

// `n` bytes of a pattern that depends on `graine`.
inline std::vector<uint8_t> Motif(size_t n, uint32_t graine) {
  std::vector<uint8_t> o(n);
  uint32_t x = graine * 2654435761u + 1;
  for (auto& b : o) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }
  return o;
}

struct TDonneeEssai {
  std::string Nom;
  std::vector<uint8_t> Contenu;
};

struct TFichierEssai {
  std::vector<uint8_t> Parametres = Motif(40, 7);
  std::vector<TDonneeEssai> Donnees;
  std::vector<std::vector<uint8_t>> Commandes;
  std::string Identifiant = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

  std::vector<uint8_t> Octets() const {
    TOctets o;
    o.V = {0x48, 0x08, 1, 4};
    o.N<uint32_t>(4).N<uint32_t>(13).N<uint32_t>(0);
    o.N<int32_t>(4).N<uint32_t>(12).N<uint32_t>(0).N<uint32_t>(5).N<uint32_t>(1);
    uint8_t base[48] = {};
    const int32_t n = static_cast<int32_t>(Donnees.size());
    const uint32_t flags = 2;
    std::memcpy(base, &n, 4);
    std::memcpy(base + 4, &flags, 4);
    base[8] = static_cast<uint8_t>(Identifiant.size());
    std::memcpy(base + 9, Identifiant.data(), Identifiant.size());
    o.V.insert(o.V.end(), base, base + 48);
    o.Chaine("PARAM").N<int32_t>(static_cast<int32_t>(Parametres.size())).Brut(Parametres);
    for (const auto& d : Donnees)
      o.Chaine("DATA").Chaine(d.Nom).Chaine("TNetEssai").N<int32_t>(static_cast<int32_t>(d.Contenu.size())).Brut(d.Contenu);
    for (const auto& c : Commandes) o.Chaine("CMD").N<int32_t>(static_cast<int32_t>(c.size())).Brut(c);
    return o.V;
  }
};

}  // namespace essai_squelette
