/*
 * Reads a whole stream as text and, for memory streams, replaces the content with encoded text.
 * The three stream classes share one reading routine.
 */
#include "core/stream/FluxTexte.h"

namespace kc {

int64_t LireContenuFlux(TStream& flux, std::string& contenu, const TEncodage* parDefaut, const TEncodage*& effectif) {
  flux.SetPosition(0);
  const int64_t taille = flux.GetSize();
  contenu.clear();
  // Set before the size test, so an empty stream gives an empty text and hands back parDefaut,
  // even when it is null.
  effectif = parDefaut;
  if (taille <= 0) return 0;
  std::string octets(static_cast<size_t>(taille), '\0');
  octets.resize(static_cast<size_t>(flux.Read(octets.data(), taille)));
  const TEncodage* detecte = nullptr;
  int marque = DetecterEncodage(octets, detecte, parDefaut);
  // A detected encoding wins over parDefaut, and UTF-8 serves when there is neither.
  effectif = detecte ? detecte : parDefaut;
  if (!effectif) effectif = TEncodage::UTF8();
  // The mark is skipped but still counts in the answer: 12 bytes with a 3-byte mark decode 9 and
  // answer 12.
  contenu = effectif->DepuisOctets(std::string_view(octets).substr(static_cast<size_t>(marque)));
  return taille;
}

namespace {

// The overload without the effective encoding frees one it did not get.
int64_t LireEtLiberer(TStream& flux, std::string& contenu, const TEncodage* parDefaut) {
  const TEncodage* effectif = nullptr;
  int64_t n = LireContenuFlux(flux, contenu, parDefaut, effectif);
  // The caller's own encoding is never freed here.
  if (effectif != parDefaut) LibererEncodage(effectif);
  return n;
}

}  // namespace

int64_t TFluxMemoireTexte::LireContenu(std::string& contenu, const TEncodage* parDefaut) {
  return LireEtLiberer(*this, contenu, parDefaut);
}
int64_t TFichierTexte::LireContenu(std::string& contenu, const TEncodage* parDefaut) {
  return LireEtLiberer(*this, contenu, parDefaut);
}
int64_t TRessourceTexte::LireContenu(std::string& contenu, const TEncodage* parDefaut) {
  return LireEtLiberer(*this, contenu, parDefaut);
}

int64_t TFluxMemoireTexte::EcrireContenu(std::string_view contenu, const TEncodage& encodage) {
  Clear();
  if (contenu.empty()) return 0;
  std::string octets(encodage.Preambule());
  octets += encodage.VersOctets(contenu);
  WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  return static_cast<int64_t>(octets.size());
}

}  // namespace kc
