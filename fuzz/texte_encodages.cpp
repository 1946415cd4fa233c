// Text files read from arbitrary bytes: the byte-order mark detected, the
// text decoded by it or by a default encoding chosen by the first byte; the
// decoded text written back with each encoding must read back the same
// (UTF-8 and UTF-16) and one conversion through an encoding must be stable.
// The SGML and XML entity conversions run on the decoded text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/text/Chaines.h"
#include "core/text/EntitesSgml.h"
#include "core/base/Exception.h"
#include "core/stream/FluxTexte.h"

namespace {

const kc::TEncodage* EncodageParDefaut(uint8_t choix, bool& cree) {
  cree = false;
  switch (choix % 11) {
    case 0: return nullptr;
    case 1: return kc::TEncodage::ASCII();
    case 2: return kc::TEncodage::Default();
    case 3: return kc::TEncodage::UTF8();
    case 4: return kc::TEncodage::Unicode();
    case 5: return kc::TEncodage::BigEndianUnicode();
    default: {
      static constexpr uint32_t kPages[] = {20127, 1252, 65001, 1200, 1201};
      cree = true;
      return kc::TEncodage::CreerPageDeCode(kPages[choix % 11 - 6]);
    }
  }
}

void Entites(const std::string& texte) {
  static const kc::TEntitesSgml sgml;
  static const kc::TEntitesXml xml;
  for (const kc::TEntitesSgml* t : {&sgml, static_cast<const kc::TEntitesSgml*>(&xml)}) {
    try {
      t->RemplacerNomsEntitesParCodes(texte);
    } catch (const kc::Exception&) {
    }
    try {
      t->RemplacerCodesEntitesParNoms(texte);
    } catch (const kc::Exception&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  bool cree = false;
  const kc::TEncodage* parDefaut = EncodageParDefaut(data[0], cree);
  const std::string_view octets(reinterpret_cast<const char*>(data + 1), size - 1);

  kc::TRessourceTexte ressource(octets);
  std::string texte;
  const kc::TEncodage* effectif = nullptr;
  if (ressource.LireContenu(texte, parDefaut, effectif) != static_cast<int64_t>(octets.size())) std::abort();
  if (!effectif && !octets.empty()) std::abort();  // an empty text has no encoding of its own
  std::string encore;
  kc::TFluxMemoireTexte flux(octets);
  flux.LireContenu(encore, parDefaut);
  if (encore != texte) std::abort();

  for (const kc::TEncodage* e : {kc::TEncodage::ASCII(), kc::TEncodage::Default(), kc::TEncodage::UTF8(),
                                 kc::TEncodage::Unicode(), kc::TEncodage::BigEndianUnicode()}) {
    const std::string une = kc::ConvertirParEncodage(texte, *e);
    if (kc::ConvertirParEncodage(une, *e) != une) std::abort();
    const kc::TEncodage* detecte = e;
    kc::DetecterEncodage(octets, detecte, parDefaut);
    if (e->PageDeCode() == 20127 || e->PageDeCode() == 1252) continue;
    kc::TFluxMemoireTexte ecrit;
    ecrit.EcrireContenu(texte, *e);
    std::string relu;
    const kc::TEncodage* trouve = nullptr;
    ecrit.LireContenu(relu, kc::TEncodage::Default(), trouve);
    if (relu != une) std::abort();
  }
  Entites(texte);
  kc::ChaineVersNomDeFichier(texte);
  kc::NormaliserPourComparaison(texte, 3);
  if (cree) kc::LibererEncodage(parDefaut);
  return 0;
}
