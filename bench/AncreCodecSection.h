#pragma once
// The plain anchor of the table-section benchmarks: a section's bytes
// (ident counter, count, then each record behind its canary) read and
// written through the record codec of F alone, no table and no conversion.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "core/stream/BinaryFormatter.h"
#include "core/stream/Stream.h"
#include "netbase/CodecEnregistrement.h"
#include "netbase/NetXi.h"

namespace kc::bench {

// Each record of the section, handed to `f` (the same record object, which
// `f` may move from: the next record is decoded into it again).
template <class F, class Fn>
void ParcourirSection(const std::vector<uint8_t>& octets, Fn&& f) {
  TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
  uint32_t entete[2];
  formateur.LireOctets(entete, sizeof(entete));
  F enregistrement;
  uint32_t canary = 0;
  for (uint32_t i = 0; i < entete[1]; ++i) {
    formateur.LireCardinal(canary);
    // The record's read plan straight from memory, as a table reads its body.
    TCodecEnregistrement<F>::Instance().LireEnMemoire(formateur, flux, enregistrement);
    f(enregistrement);
  }
}

// The records of the section, decoded.
template <class F>
std::vector<F> DecoderSection(const std::vector<uint8_t>& octets) {
  std::vector<F> v;
  ParcourirSection<F>(octets, [&](F& e) { v.push_back(std::move(e)); });
  return v;
}

// The ident counter a section's bytes begin with.
inline uint32_t CompteurIdentsSection(const std::vector<uint8_t>& octets) {
  uint32_t compteur = 0;
  if (octets.size() >= sizeof compteur) std::memcpy(&compteur, octets.data(), sizeof compteur);
  return compteur;
}

// The records written as a section behind the ident counter; answers its
// bytes.
template <class F>
std::vector<uint8_t> EcrireSectionCodec(const std::vector<F>& enregistrements, uint32_t compteurIdents) {
  TMemoryStream flux;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    uint32_t entete[2] = {compteurIdents, static_cast<uint32_t>(enregistrements.size())};
    f.EcrireOctets(entete, sizeof(entete));
    for (const F& e : enregistrements) {
      f.EcrireCardinal(kCanaryArticle);
      TCodecEnregistrement<F>::Instance().Ecrire(&f, e);
    }
  }
  const auto* debut = static_cast<const uint8_t*>(flux.Memory());
  return std::vector<uint8_t>(debut, debut + flux.GetSize());
}

}  // namespace kc::bench
