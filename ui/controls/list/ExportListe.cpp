/*
 * Turns a grid list into delimited text by running its own cell drawers on a canvas that records
 * instead of drawing. ExporterTexteListe installs that canvas through TRestauration, then walks
 * the rows, emptying the canvas before each cell and reading it after. A data cell that gave only
 * a picture is offered to the accessor, then to the provider. TexteDelimite joins each row's
 * items. The data events must keep the order used in painting: save, first row, advance, restore.
 */
#include "ui/controls/list/ExportListe.h"

#include <algorithm>

#include "ui/controls/TexteDessin.h"
#include "ui/controls/list/ListeAbstraite.h"
#include "ui/controls/skin/GestionCacheImages.h"

namespace kc::ui {

// --- TCanvasExportCSV -------------------------------------------------------

void TCanvasExportCSV::ViderInfos() {
  FTextes.clear();
  FGraphic = nullptr;
}

void TCanvasExportCSV::AjouterTexte(const std::string& texte) {
  if (!FTextes.empty()) FTextes += ' ';
  FTextes += texte;
}

// Positions are dropped, so the words follow the order of the drawer's calls, not their place in
// the cell.
void TCanvasExportCSV::TextOut(int, int, const std::string& texte) { AjouterTexte(texte); }

void TCanvasExportCSV::TextRect(const TRect&, int, int, const std::string& texte) { AjouterTexte(texte); }

int TCanvasExportCSV::DrawText(TRect& rect, const std::string& texte, uint32_t drapeaux) {
  // A measuring call must give real sizes, since a drawer may place its text by them, and must
  // record nothing, or the text would appear twice.
  if ((drapeaux & DT_CALCRECT) != 0) {
    const TSize taille = TextExtent(texte);
    rect.Right = rect.Left + taille.cx;
    rect.Bottom = rect.Top + taille.cy;
    return taille.cy;
  }
  AjouterTexte(texte);
  return TextHeight(texte);
}

void TCanvasExportCSV::Draw(int, int, const TGraphic& image) { FGraphic = &image; }
void TCanvasExportCSV::StretchDraw(const TRect&, const TGraphic& image) { FGraphic = &image; }
void TCanvasExportCSV::FillRect(const TRect&) {}
void TCanvasExportCSV::Rectangle(int, int, int, int) {}
void TCanvasExportCSV::Ellipse(int, int, int, int) {}
void TCanvasExportCSV::Polygon(const TPoint*, int) {}
void TCanvasExportCSV::MoveTo(int, int) {}
void TCanvasExportCSV::LineTo(int, int) {}
void TCanvasExportCSV::SetPixel(int, int, TColor) {}

// --- Delimited text ---------------------------------------------------------

std::string TexteDelimite(const std::vector<std::string>& items, char delimiteur) {
  // The quotes tell a single empty item from an empty list, which gives an empty line.
  if (items.size() == 1 && items[0].empty()) return "\"\"";
  std::string ligne;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) ligne += delimiteur;
    const std::string& s = items[i];
    // The space is in the range, as are tabs and line breaks. With the delimiter ';' the items a,
    // b c and d"e give a;"b c";"d""e".
    const bool guillemets = std::any_of(s.begin(), s.end(), [delimiteur](char c) {
      const auto u = static_cast<unsigned char>(c);
      return c == '"' || c == delimiteur || (u >= 1 && u <= 32);
    });
    if (!guillemets) {
      ligne += s;
      continue;
    }
    ligne += '"';
    for (const char c : s) {
      if (c == '"') ligne += '"';
      ligne += c;
    }
    ligne += '"';
  }
  return ligne;
}

// --- ExporterTexteListe -------------------------------------------------------

namespace export_liste {

// Puts back the top-left cell and the drawing canvas, also on an exception.
class TRestauration {
 public:
  TRestauration(TVespraCustomAbstractList& liste, TCanvas* canevas)
      : FListe(liste), FCoin{liste.ColonneGauche(), liste.LigneHaut()}, FAncien(liste.DefinirCanvasEnregistrement(canevas)) {}
  ~TRestauration() {
    // The canvas goes back first, so that nothing drawn by the move of the corner reaches the
    // recording one.
    FListe.DefinirCanvasEnregistrement(FAncien);
    FListe.ForcerCoin(FCoin);
  }
  TRestauration(const TRestauration&) = delete;
  TRestauration& operator=(const TRestauration&) = delete;

 private:
  TVespraCustomAbstractList& FListe;
  TListCoord FCoin;
  TCanvas* FAncien;
};

}  // namespace export_liste

void ExporterTexteListe(TVespraCustomAbstractList& liste, char delimiteur, QObject* listeSkinnee,
                        std::vector<std::string>& lignes, std::vector<std::string>* colonnesSansTexte,
                        int& nombreColonnes, const TSurAccederHintEvent& accesseur,
                        IFournisseurTexteRemplacementImage* fournisseur) {
  lignes.clear();
  lignes.reserve(size_t(std::max(liste.RowCount(), 0)));
  nombreColonnes = liste.ColCount();
  TCanvasExportCSV canevas;
  canevas.Font = liste.Font;
  export_liste::TRestauration restauration(liste, &canevas);
  // The layout sums start at the top-left cell. With five columns of 100, no lines and two of them
  // scrolled off, the limit would be 300 and the walk below, which starts at column 0, would stop
  // after three.
  liste.ForcerCoin(TListCoord{liste.FixedCols(), liste.FixedRows()});
  constexpr int kTresGrand = 0x3FFFFFFF;  // every column and row counts as visible
  const TInfosDessinListe infos = liste.CalculerInfosDessinXY(kTresGrand, kTresGrand);
  const int fixes = liste.FixedRows();
  const bool avecCreation = (liste.VespraOptions() & AvecCreation) != 0;
  std::vector<std::string> items;
  std::string nomCol;  // the accessor's last answer, from one cell to the next
  bool donneesVues = false;
  int y = 0;
  for (int r = 0; r < liste.RowCount() && y < infos.LimiteGrilleY; ++r) {
    const int h = liste.RowHeights(r);
    const bool ligneDonnees = fixes == 0 || r > fixes - 1;
    if (ligneDonnees) {
      if (!donneesVues) {
        liste.SurSauverPointeurs(&liste);
        liste.SurAccederAuPremier(&liste, TListCoord{0, r});
        donneesVues = true;
      } else {
        liste.SurAvancer(&liste, TListCoord{0, r});
      }
    }
    int x = 0;
    for (int c = 0; c < liste.ColCount() && x < infos.LimiteGrilleX; ++c) {
      const int w = liste.ColWidths(c);
      TRect rect = Rect(x, y, x + w, y + h);
      canevas.ViderInfos();
      liste.DessinerCellule(c, r, 0, rect);
      std::string texte = canevas.GetTexte();
      if (texte.empty() && canevas.Graphic() != nullptr && ligneDonnees) {
        if (accesseur) {
          int largeurSup = 0;
          // Numbers start from 1: with two title rows, grid row 2 is data row 1. The extra width
          // is required by the signature and not used here.
          texte = accesseur(listeSkinnee, c + 1, r - fixes + 1, nomCol, largeurSup);
        }
        if (texte.empty() && fournisseur != nullptr) fournisseur->GetTexteRemplacement(canevas.Graphic(), texte);
        // The caller's list is added to, not cleared, so a name already in it is not repeated.
        if (texte.empty() && colonnesSansTexte != nullptr &&
            std::find(colonnesSansTexte->begin(), colonnesSansTexte->end(), nomCol) == colonnesSansTexte->end())
          colonnesSansTexte->push_back(nomCol);
      }
      items.push_back(std::move(texte));
      x += w + infos.LargeurLigneV;
    }
    // The creation row is walked like the others to keep y right, but its line is dropped.
    if (!(avecCreation && r == fixes - 1)) lignes.push_back(TexteDelimite(items, delimiteur));
    items.clear();
    y += h + infos.LargeurLigneH;
  }
  if (donneesVues) liste.SurRestaurerPointeurs(&liste);
}

}  // namespace kc::ui
