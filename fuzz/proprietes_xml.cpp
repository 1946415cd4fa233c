// Option and settings files read from arbitrary bytes: the XML text parsed by
// the DOM layer, then read as a property tree by the XML saver; the entities
// of the text decoded too. Reading must end with a clear error or a result.
// Every class of print options reads itself from a tree that reads; a fault
// there (what they write not reading back the same) is not caught.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/text/EntitesSgml.h"
#include "core/settings/SauvegardeurXml.h"
#include "output/impression/OptionsImpression.h"
#include "core/text/UtilitairesTexte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  kc::TProprietes p;
  bool lu = false;
  try {
    auto doc = kc::platform::TDocumentXml::Charger(texte);
    if (auto racine = doc.ElementDocument()) {
      kc::TSauvegardeurXML::LireXML(p, racine);
      p.Feuilles();
      auto copie = p.CreerCopie();
      lu = true;
    }
  } catch (const std::exception&) {
  }
  if (lu) kc::LireToutesOptionsImpression(p);
  // The entity table is made once: decoding only reads it.
  static const kc::TEntitesXml entites;
  try {
    kc::DecoderEntitesHtml(texte, entites, size % 2 == 0);
  } catch (const std::exception&) {
  }
  kc::CouperLignes(texte, static_cast<int>(size % 17), "\r\n");
  return 0;
}
