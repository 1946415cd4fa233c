// The report engine: a report of 2,000 pages of text (74 lines a page, one
// block of the whole page each) laid out into QPicture pages, beside the same
// lines drawn directly with QPainter into as many QPictures with the page
// breaks computed beforehand. Both must give the same pages with the same
// text runs at the same places (read back from the pictures).
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "output/impression/ConvertisseurUnitesImp.h"
#include "output/impression/Rapport.h"
#include "output/impression/TextesPage.h"

namespace {
namespace banc_impression_rapport {

using namespace kc;
using kc::bench::TEmpreinte;
using kc::bench::VerifierResultat;

constexpr int kPages = 2000;
// An A4 sheet at 96 dots per inch, margins of 1 cm (38 pixels), no header,
// a footer zone of 11 pixels: 1036 pixels of rows of 14.
constexpr int kLargeur = 794, kHauteur = 1123, kMarge = 38, kHauteurUtile = 1036, kLigne = 14;
constexpr int kLignesParPage = kHauteurUtile / kLigne;

std::unique_ptr<QGuiApplication>& Application() {
  static std::unique_ptr<QGuiApplication> application;
  return application;
}

// Fonts need the application object, on the offscreen platform.
void CreerApplication() {
  if (QGuiApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char nom[] = "kc_bancs";
  static char* argv[] = {nom, nullptr};
  Application() = std::make_unique<QGuiApplication>(argc, argv);
  // The font database is loaded once here, out of both measures.
  QPicture essai;
  QPainter p(&essai);
  QFont police("Arial");
  police.setPixelSize(kLigne - 3);
  p.setFont(police);
  p.drawText(0, 10, QStringLiteral("Ligne"));
}

void LibererApplication() { Application().reset(); }

std::string TexteLigne(int n) { return "Ligne de texte numéro " + std::to_string(n) + " du rapport"; }

class TCibleBanc : public TCibleRapport {
 public:
  using TCibleRapport::TCibleRapport;
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCible>(); }
  void TailleFeuille(TTailleImp& taille) override {
    taille = {kLargeur, kHauteur};
    Rapport().SetTaillePage(taille);
  }
  void TaillePageImprimable(TTailleImp& taille) override { taille = {kLargeur, kHauteur}; }
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override {
    return std::make_unique<TConvertisseurUnitesImp>(TypeResolutionImp{96, 96}, TypeResolutionImp{96, 96});
  }
  void CreerMetafileEtCanvas(std::unique_ptr<QPicture>& metafile, std::unique_ptr<QPainter>& canevas) override {
    metafile = std::make_unique<QPicture>();
    metafile->setBoundingRect(QRect(0, 0, kLargeur, kHauteur));
    canevas = std::make_unique<QPainter>(metafile.get());
  }
  bool Lancer() override { return false; }
};

// Lines of text in blocks of the whole page.
class TTexteBanc : public TImprimable {
 public:
  TTexteBanc(TRapport& rapport, int lignes) : TImprimable(rapport), FLignes(lignes) {}
  bool Imprimer(TBlocImpression& bloc, bool) override {
    QPainter& p = *bloc.Canvas();
    QFont police = p.font();
    police.setPixelSize(kLigne - 3);
    p.setFont(police);
    bloc.SetHauteurCellule(kLigne);
    int k = 0;
    while (bloc.NbLignesLibres() > 0 && FLigne < FLignes) {
      const TRectImp l = bloc.GetLignes(bloc.NumLigneRef(), 1);
      p.drawText(l.Left, l.Bottom - 3, QString::fromStdString(TexteLigne(++FLigne)));
      bloc.AvancerLigneRef(1, true);
      ++k;
    }
    return k > 0;
  }
  void PreparerBloc(bool, bool, TTailleImp& taille, TypeOptionsBloc& options) override {
    taille = Rapport()->DecoupageRegulierDeLaPage(1, 1, nullptr);
    options = tailleFixe;
  }
  void Debuter() override {
    TImprimable::Debuter();
    FLigne = 0;
  }
  void Avancer() override {}
  bool EstTermine() override { return FLigne >= FLignes; }

 private:
  int FLignes;
  int FLigne = 0;
};

// Page count, then each page's runs (text and place).
template <class F>
TEmpreinte EmpreintePages(int nombre, F&& page) {
  TEmpreinte e;
  e.Ajouter(nombre);
  for (int n = 0; n < nombre; ++n) {
    const std::vector<TTexteLuImp> textes = LireTextesPage(page(n));
    e.Ajouter(textes.size());
    for (const TTexteLuImp& t : textes) {
      e.Ajouter(std::string_view(t.Texte));
      e.Ajouter(t.X);
      e.Ajouter(t.Y);
    }
  }
  return e;
}

void BM_ImpressionRapport2000Pages(benchmark::State& state) {
  CreerApplication();
  TRapport rapport;
  TOptionsRapport& o = rapport.Options();
  o.FOrientation = poPortrait;
  o.FAvecDate = o.FAvecPage = o.FAvecBase = o.FAvecEtablissement = false;
  o.FAvecPied = false;
  o.FAvecCopyright = false;
  TCibleBanc cible(rapport);
  rapport.SetCibleRapport(&cible);
  rapport.Creer<TTexteBanc>(kPages * kLignesParPage);
  for (auto _ : state) {
    rapport.LibererPages();
    rapport.GenererPages();
    rapport.ValiderGenerationPage();
  }
  VerifierResultat(state, "pages", EmpreintePages(rapport.NombrePagesApercu(),
                                                 [&](int n) -> const QPicture& { return *rapport.GetPageApercu(n + 1); }));
  rapport.LibererPages();
}
BENCHMARK(BM_ImpressionRapport2000Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImpressionRapport2000Pages_Ancre(benchmark::State& state) {
  CreerApplication();
  std::vector<std::unique_ptr<QPicture>> pages;
  for (auto _ : state) {
    pages.clear();
    int ligne = 0;
    for (int p = 0; p < kPages; ++p) {
      auto page = std::make_unique<QPicture>();
      page->setBoundingRect(QRect(0, 0, kLargeur, kHauteur));
      QPainter painter(page.get());
      QFont police("Arial");
      police.setPixelSize(kLigne - 3);
      painter.setFont(police);
      for (int i = 0; i < kLignesParPage; ++i)
        painter.drawText(kMarge, kMarge + (i + 1) * kLigne - 3, QString::fromStdString(TexteLigne(++ligne)));
      painter.end();
      pages.push_back(std::move(page));
    }
  }
  VerifierResultat(state, "pages", EmpreintePages(static_cast<int>(pages.size()),
                                                 [&](int n) -> const QPicture& { return *pages[static_cast<size_t>(n)]; }));
}
BENCHMARK(BM_ImpressionRapport2000Pages_Ancre)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace banc_impression_rapport
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_ImpressionRapport2000Pages/real_time", "BM_ImpressionRapport2000Pages_Ancre/real_time"}},
                    nullptr, banc_impression_rapport::LibererApplication)
