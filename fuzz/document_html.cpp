// The HTML reader on arbitrary bytes: it never raises, keeps its bounds
// (nodes, depth), and every node of the tree it builds gives its inherited
// style and its debug line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/widgets/html/DocumentHtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kc::ui;
  THtmlDocument document;
  document.SetFont("Arial", 10);
  document.SetHTMLString(std::string(reinterpret_cast<const char*>(data), size));
  const bool pret = document.PrepareDocument();
  if (pret != document.DocumentReady()) std::abort();
  if (document.FlatChildNodes().size() > THtmlDocument::kNoeudsMax) std::abort();
  for (THtmlContent* noeud : document.FlatChildNodes()) {
    if (noeud->Profondeur() > THtmlDocument::kProfondeurMax || noeud->Profondeur() < 1) std::abort();
    std::string nom;
    int taille = 0;
    TColorsArray couleurs;
    TFontStyles styles = 0;
    noeud->GetInheritedStyle(nom, taille, couleurs, styles);
    // The document's name ends every chain.
    if (nom.empty()) std::abort();
    (void)noeud->DebugLine(true);
    (void)noeud->DebugLine(false);
  }
  document.ShowDebugTable(true);
  document.ShowDebugTable(false);
  return 0;
}
