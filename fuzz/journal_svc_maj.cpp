// Journal documents of the update service from arbitrary bytes: parsed with
// the journal's limits, then every element read back as an event. Reading
// ends with a clear error, nothing, or an event whose message can be made.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/InitialisationCore.h"
#include "tools/EvenementsSvcMaj.h"

namespace {

void Lire(const kc::platform::TNoeudXml& noeud, int profondeur) {
  if (profondeur > 64) return;
  for (const kc::platform::TNoeudXml& fils : noeud.Fils()) {
    if (fils.Type() != kc::platform::TTypeNoeudXml::Element) continue;
    try {
      kc::Intf<kc::IInterface> lu;
      kc::TFSSerialisationXml::DeserialiserDepuisXml(fils, lu);
      kc::Intf<kc::IEvenementJournal> ev;
      if (kc::Supports(lu, ev)) {
        std::string texte;
        ev->GetTexte(texte);
      }
    } catch (const std::exception&) {
    }
    Lire(fils, profondeur + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool declare = [] {
    kc::InitialiserUnitesCore();
    kc::DeclarerEvenementsSvcMaj();
    return true;
  }();
  (void)declare;
  const std::string texte(reinterpret_cast<const char*>(data), size);
  try {
    kc::platform::TDocumentXml doc = kc::ChargerDocumentJournal(texte);
    if (auto racine = doc.ElementDocument()) Lire(doc.Noeud(), 0);
  } catch (const std::exception&) {
  }
  return 0;
}
