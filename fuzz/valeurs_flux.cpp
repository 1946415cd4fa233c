// Values of fixed layout read from arbitrary bytes, as they come from the
// network and from stored records: versions (from a binary stream, with or
// without sizes, and from XML), fixed-capacity strings (read as a string
// from a stream, and as the raw bytes of a stored record). The first byte
// chooses what is read; reading must end with a clear error or a result.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/stream/BinaryFormatter.h"
#include "core/xi/ChaineCourte.h"
#include "core/base/Exception.h"
#include "core/settings/TypeVersion.h"
#include "platform/Xml.h"

namespace {

template <class T>
void Brut(std::string_view octets) {
  T c;
  std::memcpy(static_cast<void*>(&c), octets.data(), std::min(sizeof c, octets.size()));
  try {
    std::string texte = c.Texte();
    T copie(texte);
    if (copie.Texte().size() > texte.size()) std::abort();
  } catch (const kc::Exception&) {
  }
}

template <size_t N>
void LueDuFlux(kc::Intf<kc::IFormatter>& f) {
  kc::TypeChaineCourte<N> c;
  kc::TTraitsChamp<kc::TypeChaineCourte<N>>::Serialiser(1, c, *f.Query<kc::IFormatterTypesSimples>());
  if (c.FLongueur > N) std::abort();
  c.Texte();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const std::string_view octets(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (mode % 4) {
    case 0:
    case 1: {
      kc::TMemoryStream flux(octets);
      kc::Intf<kc::IFormatter> f = mode % 4 == 0
                                       ? kc::TBinaryFormatter::CreerFormateur(kc::TEncodage::UTF8(), &flux, false)
                                       : kc::TBinaryFormatterWithSize::CreerFormateur(kc::TEncodage::UTF8(), &flux, false);
      for (int i = 0; i < 4 && flux.Restant() > 0; ++i) {
        try {
          switch ((mode >> 2) % 4) {
            case 0: {
              kc::TypeVersion v;
              v.Deserialiser(*f);
              v.EnChaine();
              break;
            }
            case 1: LueDuFlux<5>(f); break;
            case 2: LueDuFlux<60>(f); break;
            default: LueDuFlux<200>(f); break;
          }
        } catch (const kc::Exception&) {
          break;
        }
      }
      break;
    }
    case 2: {
      try {
        auto doc = kc::platform::TDocumentXml::Charger(octets);
        if (auto racine = doc.ElementDocument()) {
          kc::TypeVersion v;
          v.DeserialiserDepuisXml(racine);
          kc::TypeVersion relu;
          relu.DeserialiserDepuisXml(v.SerialiserDansXml(racine).Parent());
          if (relu != v) std::abort();
        }
      } catch (const std::exception&) {  // the XML layer's errors and EConvertError
      }
      break;
    }
    default:
      switch ((mode >> 2) % 4) {
        case 0: Brut<kc::TypeChaineCourte8>(octets); break;
        case 1: Brut<kc::TypeChaineCourte200>(octets); break;
        case 2: Brut<kc::TypeChaineCourte31Ansi>(octets); break;
        default: Brut<kc::TypeChaineCourte255Ansi>(octets); break;
      }
      break;
  }
  return 0;
}
