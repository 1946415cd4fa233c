// The grid list (TVespraStringList) painting 10,000 rows of 8 text columns
// at 800 x 600 on the offscreen platform, beside a plain QTableView over a
// QAbstractTableModel of the same strings, same size, font and row height:
// each renders to an image its first page, then after each of 100 page-downs
// and after a jump to the end; both must show the same first and last fully
// visible data rows at each step. A second pair exports every row with the
// tab delimiter beside a plain loop joining the same strings: the lines
// must be equal. A program of its own (bench_liste_grille): it needs a
// QApplication, and builds in seconds where kc_bancs takes long.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/ApplicationQtBanc.h"
#include "bench/Ratios.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/list/ExportListe.h"
#include "ui/controls/list/ListeChaines.h"

namespace {
namespace banc_liste_grille {

using kc::bench::VerifierResultat;
using namespace kc::ui;

constexpr int kLignes = 10000;
constexpr int kColonnes = 8;
constexpr int kLargeur = 800, kHauteur = 600;
constexpr int kHauteurLigne = 19;  // plus the grid line: 20 pixels a row
constexpr int kLargeurColonne = 90;
constexpr int kPagesSuivantes = 100;

const std::vector<std::string>& Donnees() {
  static const std::vector<std::string> d = [] {
    std::vector<std::string> v;
    v.reserve(size_t(kLignes) * kColonnes);
    for (int r = 1; r <= kLignes; ++r)
      for (int c = 1; c <= kColonnes; ++c) v.push_back("L" + std::to_string(r) + "C" + std::to_string(c));
    return v;
  }();
  return d;
}
std::string Titre(int c) { return "Colonne " + std::to_string(c + 1); }

void CreerApplication() {
  kc::bench::CreerApplicationQt("bench_liste_grille");
  Donnees();
}

// --- Ours -------------------------------------------------------------------

void DessinerDonnee(TVespraStringList* l, int c, int r, TRect& rect, TListVespraDrawState) {
  l->GetCanvasDeDessin()->TextOut(rect.Left + 2, rect.Top + 2,
                                  Donnees()[size_t(r - l->FixedRows()) * kColonnes + size_t(c)]);
}
void DessinerTitre(TVespraStringList* l, int c, int, TRect& rect, TListVespraDrawState) {
  l->GetCanvasDeDessin()->TextOut(rect.Left + 2, rect.Top + 2, Titre(c));
}

std::unique_ptr<TVespraStringList> CreerListe() {
  auto l = std::make_unique<TVespraStringList>();
  for (int c = 0; c < kColonnes; ++c)
    l->AjouterColonneAvecProcedures(Titre(c), kLargeurColonne, "", nullptr, &DessinerDonnee, nullptr, &DessinerTitre);
  l->SetFixedCols(0);
  l->SetDefaultRowHeight(kHauteurLigne);
  l->SetRowCount(kLignes + 1);
  l->SetScrollBars(TScrollStyle::ssVertical);
  l->resize(kLargeur, kHauteur);
  l->show();
  QApplication::processEvents();
  return l;
}

// The first and last fully visible data rows (from 1).
std::pair<int, int> VisiblesListe(const TVespraStringList& l) {
  const TInfosDessinListe i = l.CalculerInfosDessin();
  return {l.LigneHaut(), i.DerniereLigneVisible};
}

// --- The anchor ---------------------------------------------------------------

class TModele : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& = {}) const override { return kLignes; }
  int columnCount(const QModelIndex& = {}) const override { return kColonnes; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return QString::fromStdString(Donnees()[size_t(index.row()) * kColonnes + size_t(index.column())]);
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
    return QString::fromStdString(Titre(section));
  }
};

struct TAncre {
  TModele modele;
  QTableView vue;
  TAncre() {
    vue.setModel(&modele);
    // The list's 2-pixel sunken frame.
    vue.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    vue.setLineWidth(2);
    vue.setFont(VersQFont(TFont{}));
    vue.verticalHeader()->hide();
    vue.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vue.verticalHeader()->setDefaultSectionSize(kHauteurLigne + 1);
    vue.horizontalHeader()->setDefaultSectionSize(kLargeurColonne + 1);
    vue.horizontalHeader()->setFixedHeight(kHauteurLigne + 1);
    vue.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vue.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vue.resize(kLargeur, kHauteur);
    vue.show();
    QApplication::processEvents();
  }
  std::pair<int, int> Visibles() const {
    int premiere = vue.rowAt(0);
    // At the end the view shows the last row whole and cuts the first.
    if (vue.rowViewportPosition(premiere) < 0) ++premiere;
    const int hauteur = vue.viewport()->height();
    int derniere = premiere;
    for (int r = premiere; r < kLignes; ++r) {
      if (vue.rowViewportPosition(r) + vue.rowHeight(r) - 1 > hauteur) break;
      derniere = r;
    }
    return {premiere + 1, derniere + 1};
  }
};

void BM_ListeGrillePages(benchmark::State& state) {
  CreerApplication();
  auto l = CreerListe();
  QImage image(kLargeur, kHauteur, QImage::Format_RGB32);
  std::vector<std::pair<int, int>> vues;
  for (auto _ : state) {
    vues.clear();
    l->DefinirLigneHaut(1);
    l->render(&image);
    vues.push_back(VisiblesListe(*l));
    for (int p = 0; p < kPagesSuivantes; ++p) {
      l->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
      l->render(&image);
      vues.push_back(VisiblesListe(*l));
    }
    l->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    l->render(&image);
    vues.push_back(VisiblesListe(*l));
  }
  VerifierResultat(state, "pages", vues);
}
BENCHMARK(BM_ListeGrillePages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListeGrillePages_Ancre(benchmark::State& state) {
  CreerApplication();
  TAncre a;
  QImage image(kLargeur, kHauteur, QImage::Format_RGB32);
  std::vector<std::pair<int, int>> vues;
  QScrollBar* barre = a.vue.verticalScrollBar();
  for (auto _ : state) {
    vues.clear();
    barre->setValue(0);
    a.vue.render(&image);
    vues.push_back(a.Visibles());
    for (int p = 0; p < kPagesSuivantes; ++p) {
      // A page: the last fully visible row becomes the first.
      barre->setValue(a.Visibles().second - 1);
      a.vue.render(&image);
      vues.push_back(a.Visibles());
    }
    barre->setValue(barre->maximum());
    a.vue.render(&image);
    vues.push_back(a.Visibles());
  }
  VerifierResultat(state, "pages", vues);
}
BENCHMARK(BM_ListeGrillePages_Ancre)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListeGrilleExport(benchmark::State& state) {
  CreerApplication();
  auto l = CreerListe();
  std::vector<std::string> lignes;
  int colonnes = 0;
  for (auto _ : state) ExporterTexteListe(*l, '\t', l.get(), lignes, nullptr, colonnes, {}, nullptr);
  VerifierResultat(state, "export", lignes);
}
BENCHMARK(BM_ListeGrilleExport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListeGrilleExport_Ancre(benchmark::State& state) {
  CreerApplication();
  std::vector<std::string> lignes;
  for (auto _ : state) {
    lignes.clear();
    lignes.reserve(kLignes + 1);
    // The titles hold a space: quoted, as the export's rule wants.
    std::string cite;
    for (int c = 0; c < kColonnes; ++c) {
      if (c > 0) cite += '\t';
      cite += '"' + Titre(c) + '"';
    }
    lignes.push_back(std::move(cite));
    for (int r = 0; r < kLignes; ++r) {
      std::string ligne;
      ligne.reserve(64);
      for (int c = 0; c < kColonnes; ++c) {
        if (c > 0) ligne += '\t';
        ligne += Donnees()[size_t(r) * kColonnes + size_t(c)];
      }
      lignes.push_back(std::move(ligne));
    }
  }
  VerifierResultat(state, "export", lignes);
}
BENCHMARK(BM_ListeGrilleExport_Ancre)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace banc_liste_grille
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_ListeGrillePages/real_time", "BM_ListeGrillePages_Ancre/real_time"},
                     {"BM_ListeGrilleExport/real_time", "BM_ListeGrilleExport_Ancre/real_time"}},
                    nullptr, kc::bench::LibererApplicationQt)
