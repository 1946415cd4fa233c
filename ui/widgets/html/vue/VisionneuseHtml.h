#pragma once
// TNvHTMLViewer: a scrolling widget that shows one HTML document drawn in a
// buffered drawing zone. It measures the document at its width (or at a
// layout width of its own), sizes itself up to a maximum height, scrolls
// with keys and wheel, opens web and mail links, and lets the person fill
// text inputs (edited in place), tick check boxes, pick select values from
// a drop-down and press buttons, reported by OnButtonClick.
//  - Resizing lays out again once, 50 ms after the last size change.
//  - Links: only "http:", "https:" and "mailto:" are opened, through the
//    desktop's opener (OuvrirLien, replaceable); any other is ignored.
//  - The debug menu ("Forcer les contours de table", "Voir debugger",
//    "Navigation automatique") is attached to nothing; MenuDebug gives it.

#include <QScrollArea>

#include <functional>
#include <memory>
#include <string>

#include "core/base/PointeurMethode.h"
#include "ui/controls/Canevas.h"
#include "ui/widgets/html/DocumentHtml.h"

class QAction;
class QListWidget;
class QMenu;
class QTimer;
class QUrl;

namespace kc::ui {

class TNvDrawingZone;
class TNvHTMLViewer;
class TFHtmlDebugger;

using TNvHTMLViewerEvent = TPointeurMethode<void(TNvHTMLViewer* ASender, THtmlContent* AHtmlContent)>;
// A mouse event of the viewer: the button (Qt::MouseButton) and the position
// in the document's coordinates.
using TEvenementSourisHtml = TPointeurMethode<void(TNvHTMLViewer* ASender, int ABouton, int AX, int AY)>;
using TEvenementClicHtml = TPointeurMethode<void(TNvHTMLViewer* ASender)>;

class TNvHTMLViewer : public QScrollArea {
 public:
  explicit TNvHTMLViewer(QWidget* parent = nullptr);
  ~TNvHTMLViewer() override;

  // Reads the text and lays it out again.
  void SetHTMLText(const std::string& texte);
  // The layout width and the maximum height (0 = not used), applied by the
  // next Reload.
  void SetSizeLimits(int largeur, int hauteurMax);
  // Reads the document again (true when a node was read), closes the debug
  // window and lays out.
  bool Reload();
  // Measures the document and sizes the viewer and its zone.
  void UpdateLayout();

  bool HTMLFontSize() const { return FHTMLFontSize; }
  void SetHTMLFontSize(bool valeur) { FHTMLFontSize = valeur; }
  bool CompactMode() const { return FCompactMode; }
  void SetCompactMode(bool valeur) { FCompactMode = valeur; }
  TColor Color() const { return FColor; }
  void SetColor(TColor couleur);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& police);

  THtmlDocument& Document() { return FDocument; }
  TNvDrawingZone& Zone() const { return *FZone; }
  QListWidget& ListeDeroulante() const { return *FListe; }
  QMenu& MenuDebug() const { return *FMenuDebug; }
  TFHtmlDebugger* Debugger() const { return FDebugger.get(); }
  bool LayoutReady() const { return FLayoutReady; }
  // The layouts made so far.
  int NombreMisesEnPage() const { return FNombreMisesEnPage; }

  // Opens a link; the desktop's opener unless replaced.
  std::function<void(const QUrl&)> OuvrirLien;

  TNvHTMLViewerEvent OnButtonClick;
  TEvenementClicHtml OnClick;
  TEvenementSourisHtml OnMouseDown;
  TEvenementSourisHtml OnMouseUp;
  TEvenementSourisHtml OnMouseMove;

  // The debug window's reactions, used by the window itself.
  void MontrerNoeud(THtmlContent* noeud);
  void EncadrerNoeud(THtmlContent* noeud);

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void wheelEvent(QWheelEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  THtmlDocument::TypeDrawOptions Options() const;
  void DessinerDocument(TNvDrawingZone* zone, TCanvas& canvas, uint8_t contextes);
  void SourisBouge(int x, int y);
  void SourisEnfoncee(int bouton, int x, int y);
  void SourisRelachee(int bouton, int x, int y);
  void ChoisirValeur();
  void VoirDebugger(bool voir);
  void FermerDebugger();

  THtmlDocument FDocument;
  TNvDrawingZone* FZone;     // owned by the viewer as its widget
  QListWidget* FListe;       // child, hidden: the drop-down of selects
  std::unique_ptr<QMenu> FMenuDebug;
  QAction* FForcerContours = nullptr;
  QAction* FVoirDebugger = nullptr;
  QAction* FNavigationAuto = nullptr;
  std::unique_ptr<TFHtmlDebugger> FDebugger;
  QTimer* FMinuterie;
  THtmlContent* FSelectOuvert = nullptr;
  bool FLayoutReady = false;
  bool FHTMLFontSize = true;
  bool FCompactMode = false;
  int FLargeurMiseEnPage = 0;
  int FHauteurMax = 0;
  int FNombreMisesEnPage = 0;
  bool FEnfonce = false;
  TColor FColor = clWhite;
  TFont FFont;
};

// True for the links the viewer opens: "http:", "https:" and "mailto:",
// the scheme compared ignoring case.
bool LienOuvrable(const std::string& url);

}  // namespace kc::ui
