#pragma once
// The grid list as lines of delimited text, one line per row, read from
// what its cell drawers write: the list is walked on a recording canvas,
// TCanvasExportCSV, that keeps the texts and the last picture drawn and
// draws nothing. A picture drawn without any text can take a text from a
// hint accessor or a replacement-text provider; the columns whose pictures
// found none are listed. Used with the tab character for the copy of a list
// and with the space for the list search tool.

#include <string>
#include <vector>

#include "ui/controls/Canevas.h"
#include "ui/controls/Evenements.h"

class QObject;

namespace kc::ui {

class TGraphic;
class TVespraCustomAbstractList;
struct IFournisseurTexteRemplacementImage;

class TCanvasExportCSV : public TCanvas {
 public:
  TCanvasExportCSV() = default;

  // Forgets the texts and the picture.
  void ViderInfos();
  // Appends the text, after one space when some text is already there (an
  // empty text after a non-empty one still adds the space).
  void AjouterTexte(const std::string& texte);
  const std::string& GetTexte() const { return FTextes; }
  // The last picture drawn (not owned), null when none.
  const TGraphic* Graphic() const { return FGraphic; }

  void TextOut(int x, int y, const std::string& texte) override;
  void TextRect(const TRect& rect, int x, int y, const std::string& texte) override;
  // Keeps the text unless only measuring (DT_CALCRECT).
  int DrawText(TRect& rect, const std::string& texte, uint32_t drapeaux) override;
  void Draw(int x, int y, const TGraphic& image) override;
  void StretchDraw(const TRect& rect, const TGraphic& image) override;
  // Nothing visible.
  void FillRect(const TRect& rect) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(const TPoint* points, int nombre) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetPixel(int x, int y, TColor couleur) override;

 private:
  std::string FTextes;
  const TGraphic* FGraphic = nullptr;
};

// The text of a picture cell from the skinned list: column (grid column +
// 1), data row number (from 1); ANomCol and ALargeurSup are set by it.
using TSurAccederHintEvent = TPointeurMethode<std::string(QObject* Sender, int AColonne, int ALigne,
                                                          std::string& ANomCol, int& ALargeurSup)>;

// The items joined by the delimiter; an item holding a double quote, the
// delimiter or a character from 1 to 32 is written between double quotes
// with its own double quotes doubled; a single empty item gives "".
std::string TexteDelimite(const std::vector<std::string>& items, char delimiteur);

// One line per row (the title rows first, never the creation row); the
// column count is ColCount. The top-left cell and the drawing canvas are
// put back afterwards, also when a drawer raises. colonnesSansTexte (may be
// null) receives, once each, the names the accessor gave for the picture
// cells that found no text.
void ExporterTexteListe(TVespraCustomAbstractList& liste, char delimiteur, QObject* listeSkinnee,
                        std::vector<std::string>& lignes, std::vector<std::string>* colonnesSansTexte,
                        int& nombreColonnes, const TSurAccederHintEvent& accesseur,
                        IFournisseurTexteRemplacementImage* fournisseur);

}  // namespace kc::ui
