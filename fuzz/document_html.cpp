// The HTML reader on arbitrary bytes: it never raises, keeps its bounds
// (nodes, depth), and every node of the tree it builds gives its inherited
// style and its debug line; the layout measures every document it reads
// (on an image, with one application on the offscreen platform).
#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/controls/Canevas.h"
#include "ui/widgets/html/DocumentHtml.h"
#include "ui/widgets/html/vue/MiseEnPageHtml.h"

namespace {

void ApplicationHorsEcran() {
  static int argc = 1;
  static char nom[] = "fuzz_document_html";
  static char* argv[] = {nom, nullptr};
  static QGuiApplication* application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)application;
}

}  // namespace

// The font libraries' caches, kept for the process's life, are not leaks
// (as in tests/ui/lsan.supp).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n";
}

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
  if (pret) {
    ApplicationHorsEcran();
    QImage image(1, 1, QImage::Format_RGB32);
    TCanvas canvas(image);
    TRect taille;
    THtmlDocument::TypeDrawErrors erreurs = 0;
    Draw(document, canvas, {0, 0, 400, 65535}, taille, erreurs, THtmlDocument::doCalcSize);
    if (erreurs != 0 || taille.Height() < 0) std::abort();
  }
  return 0;
}
