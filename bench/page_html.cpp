// The HTML engine reading, measuring and drawing a page of about 100 KB (a
// title, paragraphs with bold, italic and links, a bordered table of 50 rows
// of 5 cells with a header row, more paragraphs) at 800 pixels wide into an
// image of the measured height, beside a plain QTextDocument doing the same
// work on the same HTML (setHtml, setTextWidth, drawContents into an image
// of its own measured height). Both must give the same words in the same
// order: the texts of our text nodes against toPlainText(), split on white
// space. A program of its own (bench_page_html): it needs a QApplication on
// the offscreen platform and only the engine's libraries.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextDocument>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ApplicationQtBanc.h"
#include "bench/Ratios.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/TexteDessin.h"
#include "ui/widgets/html/DocumentHtml.h"
#include "ui/widgets/html/vue/MiseEnPageHtml.h"

namespace {
namespace banc_page_html {

using kc::bench::VerifierResultat;
using namespace kc::ui;
using TDoc = THtmlDocument;

constexpr int kLargeur = 800;
constexpr int kLignesTableau = 50, kColonnesTableau = 5;
constexpr size_t kTailleVisee = 100 * 1024;

// Words drawn from a fixed list by a fixed generator: the page is the same
// on every run. Tags always meet white space or a block's edge, so that a
// word never spans two text nodes.
std::string GenererPage() {
  static const char* const kMots[] = {
      "emploi", "du", "temps", "salle", "cours", "enseignant", "promotion", "semaine", "créneau", "matière",
      "étudiant", "groupe", "séance", "horaire", "calendrier", "réservation", "absence", "note", "module", "période"};
  constexpr size_t kNbMots = sizeof(kMots) / sizeof(kMots[0]);
  uint32_t graine = 12345;
  auto suivant = [&graine] {
    graine = graine * 1103515245u + 12345u;
    return (graine >> 16) & 0x7fff;
  };
  auto paragraphe = [&](std::string& s) {
    s += "<p>";
    const int n = 40 + int(suivant() % 60);
    for (int i = 0; i < n; ++i) {
      if (i > 0) s += ' ';
      const char* mot = kMots[suivant() % kNbMots];
      // The last word is plain: the full stop follows it in the same text.
      switch (i + 1 < n ? suivant() % 12 : 3) {
        case 0: s += std::string("<b>") + mot + "</b>"; break;
        case 1: s += std::string("<i>") + mot + "</i>"; break;
        case 2: s += std::string("<a href=\"http://exemple.org/") + mot + "\">" + mot + "</a>"; break;
        default: s += mot;
      }
    }
    s += ".</p>";
  };
  std::string s = "<h1>Page de mesure</h1>";
  while (s.size() < kTailleVisee / 3) paragraphe(s);
  s += "<table border=\"1\"><tr>";
  for (int c = 1; c <= kColonnesTableau; ++c) s += "<th>Colonne " + std::to_string(c) + "</th>";
  s += "</tr>";
  for (int r = 1; r <= kLignesTableau; ++r) {
    s += "<tr>";
    for (int c = 1; c <= kColonnesTableau; ++c)
      s += "<td>" + std::string(kMots[suivant() % kNbMots]) + " L" + std::to_string(r) + "C" + std::to_string(c) + "</td>";
    s += "</tr>";
  }
  s += "</table>";
  while (s.size() < kTailleVisee) paragraphe(s);
  return s;
}

const std::string& Page() {
  static const std::string p = GenererPage();
  return p;
}

void CreerApplication() { kc::bench::CreerApplicationQt("bench_page_html"); }

// The words of a text, in order, white space of any kind between them.
void AjouterMots(const std::string& texte, std::vector<std::string>& mots) {
  std::istringstream flux(texte);
  std::string mot;
  while (flux >> mot) mots.push_back(mot);
}

// --- Ours -------------------------------------------------------------------

std::vector<std::string> MotsDocument(const TDoc& doc) {
  std::vector<std::string> mots;
  for (const THtmlContent* n : doc.FlatChildNodes())
    if (TDoc::TestInLineType(n, {hiText})) AjouterMots(n->ClearText(), mots);
  return mots;
}

void BM_PageHtml(benchmark::State& state) {
  CreerApplication();
  TDoc doc;
  QImage mesure(1, 1, QImage::Format_RGB32);
  int hauteur = 0;
  TDoc::TypeDrawErrors erreurs = 0;
  for (auto _ : state) {
    doc.SetHTMLString(Page());
    doc.PrepareDocument();
    TRect taille;
    {
      TCanvas canvas(mesure);
      Draw(doc, canvas, {0, 0, kLargeur, 65535}, taille, erreurs, TDoc::doCalcSize);
    }
    hauteur = taille.Height();
    QImage image(kLargeur, hauteur, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(image);
    Draw(doc, canvas, {0, 0, kLargeur, hauteur}, taille, erreurs, 0);
    benchmark::DoNotOptimize(image.constBits());
  }
  if (erreurs != 0) state.SkipWithError("the measured height does not hold the page");
  state.counters["hauteur"] = hauteur;
  state.counters["octets"] = double(Page().size());
  VerifierResultat(state, "mots", MotsDocument(doc));
}
BENCHMARK(BM_PageHtml)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The anchor ---------------------------------------------------------------

void BM_PageHtml_Ancre(benchmark::State& state) {
  CreerApplication();
  const QString html = QString::fromStdString(Page());
  QTextDocument doc;
  doc.setDefaultFont(VersQFont(TFont{}));
  int hauteur = 0;
  for (auto _ : state) {
    doc.setHtml(html);
    doc.setTextWidth(kLargeur);
    hauteur = int(std::ceil(doc.size().height()));
    QImage image(kLargeur, hauteur, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    doc.drawContents(&peintre);
    peintre.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["hauteur"] = hauteur;
  std::vector<std::string> mots;
  AjouterMots(doc.toPlainText().toStdString(), mots);
  VerifierResultat(state, "mots", mots);
}
BENCHMARK(BM_PageHtml_Ancre)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace banc_page_html
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_PageHtml/real_time", "BM_PageHtml_Ancre/real_time"}}, nullptr,
                    kc::bench::LibererApplicationQt)
