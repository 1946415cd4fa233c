/*
 * Shows an HTML document in a scroll area whose inner zone is painted through Draw. New text at
 * once, or a resize after a short delay, leads to UpdateLayout, which measures the document with
 * doCalcSize, sizes the zone from the result and queues a repaint; the paint callback then runs
 * the same Draw without that option. Mouse events of the zone arrive through an event filter and
 * are matched to nodes with HitTest, in the zone's own coordinates. FLayoutReady keeps the resizes
 * made during a layout from asking for another one.
 */
#include "ui/widgets/html/vue/VisionneuseHtml.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cctype>

#include "app/langue/ChainesRessources.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/list/SaisieEnPlace.h"
#include "ui/widgets/html/vue/DebuggerHtml.h"
#include "ui/widgets/html/vue/MiseEnPageHtml.h"
#include "ui/widgets/html/vue/ZoneDessin.h"

namespace kc::ui {

namespace visionneuse_html {

constexpr TColor clBtnShadowVue = static_cast<TColor>(0xFF000010);
constexpr TColor clBtnHighlightVue = static_cast<TColor>(0xFF000014);
constexpr int kDelaiMiseEnPage = 50;
constexpr int kPasFleche = 10;

// The pointer form of dynamic_cast yields null for a null node or one that is not inline, so
// callers may pass what HitTest found without testing it first.
bool EstSaisie(const THtmlContent* n, std::initializer_list<TypeInputAttribute> types) {
  const auto* s = dynamic_cast<const THtmlInLine*>(n);
  return s && s->InLineType() == hiInput && std::find(types.begin(), types.end(), s->InputType()) != types.end();
}

}  // namespace visionneuse_html

using namespace visionneuse_html;
using TDoc = THtmlDocument;

bool LienOuvrable(const std::string& url) {
  const size_t deuxPoints = url.find(':');
  if (deuxPoints == std::string::npos) return false;
  std::string schema = url.substr(0, deuxPoints);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of non-ASCII text can have where char is signed.
  for (char& c : schema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return schema == "http" || schema == "https" || schema == "mailto";
}

TNvHTMLViewer::TNvHTMLViewer(QWidget* parent)
    : QScrollArea(parent), OuvrirLien([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(false);
  FZone = new TNvDrawingZone(this);
  // Without tracking, Qt sends moves only while a button is held, and the cursor and the
  // debugger's frame could not follow the pointer.
  FZone->setMouseTracking(true);
  FZone->OnCustomDraw = TNvCustomDrawEvent(this, &TNvHTMLViewer::DessinerDocument);
  FZone->installEventFilter(this);
  setWidget(FZone);
  FListe = new QListWidget(this);
  FListe->hide();
  QObject::connect(FListe, &QListWidget::itemClicked, this, [this] { ChoisirValeur(); });
  FMenuDebug = std::make_unique<QMenu>();
  FForcerContours = FMenuDebug->addAction(QString::fromStdString(rs::NvHtmlViewer_RS_ForcerContours()));
  FVoirDebugger = FMenuDebug->addAction(QString::fromStdString(rs::NvHtmlViewer_RS_VoirDebugger()));
  FNavigationAuto = FMenuDebug->addAction(QString::fromStdString(rs::NvHtmlViewer_RS_NavigationAuto()));
  for (QAction* a : {FForcerContours, FVoirDebugger, FNavigationAuto}) a->setCheckable(true);
  FNavigationAuto->setEnabled(false);
  // Connected to triggered, which setChecked does not emit, so code can change the check marks
  // without running these handlers.
  QObject::connect(FForcerContours, &QAction::triggered, this, [this](bool coche) {
    FDocument.ShowDebugTable(coche);
    FZone->Repaint();
  });
  QObject::connect(FVoirDebugger, &QAction::triggered, this, [this](bool coche) { VoirDebugger(coche); });
  FMinuterie = new QTimer(this);
  FMinuterie->setSingleShot(true);
  FMinuterie->setInterval(kDelaiMiseEnPage);
  QObject::connect(FMinuterie, &QTimer::timeout, this, [this] { UpdateLayout(); });
  FZone->SetColor(FColor);
  FZone->SetFont(FFont);
  FDocument.SetColorBack(FColor);
  FDocument.SetColorFont(FFont.Color);
}

// The zone is a child widget and is destroyed by the base class, after this class's own members
// are gone. Its callback and filter are detached first so that it can no longer reach them.
TNvHTMLViewer::~TNvHTMLViewer() {
  FZone->OnCustomDraw = {};
  FZone->removeEventFilter(this);
}

void TNvHTMLViewer::SetColor(TColor couleur) {
  FColor = couleur;
  FZone->SetColor(couleur);
  FDocument.SetColorBack(couleur);
}

void TNvHTMLViewer::SetFont(const TFont& police) {
  FFont = police;
  FDocument.SetColorFont(police.Color);
  FZone->SetFont(police);
}

void TNvHTMLViewer::SetHTMLText(const std::string& texte) {
  FDocument.SetHTMLString(texte);
  Reload();
}

// Stores the limits for the next UpdateLayout and resizes nothing itself. A value of zero or less
// means that no limit applies in that direction.
void TNvHTMLViewer::SetSizeLimits(int largeur, int hauteurMax) {
  FLargeurMiseEnPage = largeur;
  FHauteurMax = hauteurMax;
}

// Answers what PrepareDocument returned. The layout runs in both cases, since UpdateLayout has its
// own branch for a document that is not ready.
bool TNvHTMLViewer::Reload() {
  FListe->hide();
  verticalScrollBar()->setValue(0);
  const bool lu = FDocument.PrepareDocument();
  if (FDebugger) {
    FermerDebugger();
    for (QAction* a : {FForcerContours, FVoirDebugger, FNavigationAuto}) a->setChecked(false);
    FNavigationAuto->setEnabled(false);
  }
  UpdateLayout();
  return lu;
}

TDoc::TypeDrawOptions TNvHTMLViewer::Options() const {
  TDoc::TypeDrawOptions options = 0;
  if (!FHTMLFontSize) options |= TDoc::doCanvasFontSize;
  if (FCompactMode) options |= TDoc::doCompactMode;
  return options;
}

// Must leave FLayoutReady true on every way out, the exception included; otherwise resizeEvent
// would stop starting the timer and later resizes would not be laid out.
void TNvHTMLViewer::UpdateLayout() {
  FLayoutReady = false;
  ++FNombreMisesEnPage;
  const int bords = 2 * frameWidth();
  if (!FDocument.DocumentReady()) {
    // With no document to measure, the height is only capped, never enlarged, and the zone takes
    // the size of the whole widget.
    if (FHauteurMax > 0) resize(width(), std::min(height(), FHauteurMax));
    FZone->resize(width(), height());
    FLayoutReady = true;
    return;
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  FZone->hide();
  // The paint callback is taken off while measuring, because a paint in between would run a second
  // Draw over the same nodes and their recorded rectangles.
  const TNvCustomDrawEvent dessin = FZone->OnCustomDraw;
  FZone->OnCustomDraw = {};
  try {
    // Width kept free for the vertical scroll bar and both frame edges, reserved even when no bar
    // shows. With a 16 pixel bar and a 1 pixel frame, a is 18 and c is 2, so a width d of 400
    // leaves 382 for the text.
    const int a = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + bords;
    const int c = bords;
    const int d = FLargeurMiseEnPage > 0 ? FLargeurMiseEnPage : viewport()->width();
    // Measured on a picture like the zone's, so that its fonts are the same.
    QPixmap support(1, 1);
    TCanvas canvas(support);
    canvas.Font = FFont;
    TRect taille;
    TDoc::TypeDrawErrors erreurs = 0;
    // The width is the real one but the bottom is set very far down, so that taille gives the
    // content's natural height rather than that of the window.
    Draw(FDocument, canvas, {0, 0, d - a, 65535}, taille, erreurs, Options() | TDoc::doCalcSize);
    if (FLargeurMiseEnPage > 0) resize(a + taille.Width(), height());
    // With c at 2 and a maximum of 300, content 500 high gives a widget of 300 and a zone of 500,
    // which scrolls; content 100 high gives 102 and 100, which fits exactly. The zone's height is
    // computed from height() after this resize, so the order matters.
    if (FHauteurMax > 0) resize(width(), std::min(FHauteurMax, c + taille.Height()));
    // The zone gets the width used for measuring, so that painting breaks the lines where the
    // measure did. The minimum of 1 covers a viewport narrower than the reserved margin.
    FZone->resize(std::max(1, d - a), std::max(height() - c, taille.Height()));
  } catch (...) {
    // Undoes the same steps as the normal path before rethrowing; otherwise the zone would stay
    // hidden without its callback and the wait cursor would remain.
    FZone->OnCustomDraw = dessin;
    FZone->show();
    QGuiApplication::restoreOverrideCursor();
    FLayoutReady = true;
    throw;
  }
  FZone->OnCustomDraw = dessin;
  FZone->show();
  // Queued, so the repaint runs once control is back in the event loop, after the layout has
  // ended. Being tied to this object, it is dropped if the viewer is destroyed first.
  QMetaObject::invokeMethod(this, [this] { FZone->Repaint(); }, Qt::QueuedConnection);
  QGuiApplication::restoreOverrideCursor();
  FLayoutReady = true;
}

// Starts at 0, 0 of the zone, whatever the scroll position, which is why mouse positions in the
// zone can go to HitTest unchanged.
void TNvHTMLViewer::DessinerDocument(TNvDrawingZone* zone, TCanvas& canvas, uint8_t) {
  TRect taille;
  TDoc::TypeDrawErrors erreurs = 0;
  Draw(FDocument, canvas, {0, 0, zone->width(), zone->height()}, taille, erreurs, Options());
}

void TNvHTMLViewer::resizeEvent(QResizeEvent* evenement) {
  QScrollArea::resizeEvent(evenement);
  // Each start restarts the single-shot timer, so a burst of resizes while a border is dragged
  // ends in one layout, 50 ms after the last of them.
  if (FLayoutReady) FMinuterie->start();
}

// Escape closes the open value list before anything else. The scrolling keys are taken only while
// the bar is visible; other keys are ignored so that Qt offers them to the parent. Values beyond
// the ends need no check, as the scroll bar clamps them.
void TNvHTMLViewer::keyPressEvent(QKeyEvent* evenement) {
  if (evenement->key() == Qt::Key_Escape && FListe->isVisible()) {
    FListe->hide();
    return;
  }
  QScrollBar* barre = verticalScrollBar();
  if (barre->isVisible()) {
    switch (evenement->key()) {
      case Qt::Key_PageUp: barre->setValue(barre->value() - viewport()->height()); return;
      case Qt::Key_PageDown: barre->setValue(barre->value() + viewport()->height()); return;
      case Qt::Key_Home: barre->setValue(0); return;
      case Qt::Key_End: barre->setValue(barre->maximum()); return;
      case Qt::Key_Up: barre->setValue(barre->value() - kPasFleche); return;
      case Qt::Key_Down: barre->setValue(barre->value() + kPasFleche); return;
      default: break;
    }
  }
  evenement->ignore();
}

void TNvHTMLViewer::wheelEvent(QWheelEvent* evenement) {
  QScrollBar* barre = verticalScrollBar();
  // One notch of a usual wheel is 120 units, taken here as 120 pixels; a positive delta scrolls
  // up.
  if (barre->isVisible()) barre->setValue(barre->value() - evenement->angleDelta().y());
  // Accepted even when there is nothing to scroll, so that the wheel does not move an enclosing
  // scroll area.
  evenement->accept();
}

// Returning true ends the event here, so the zone does not handle these mouse events itself.
// OnClick comes after the release has been handled, and only if a press was seen on the zone
// before.
bool TNvHTMLViewer::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet != FZone) return QScrollArea::eventFilter(objet, evenement);
  switch (evenement->type()) {
    case QEvent::MouseMove: {
      const QPoint p = static_cast<QMouseEvent*>(evenement)->position().toPoint();
      SourisBouge(p.x(), p.y());
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* souris = static_cast<QMouseEvent*>(evenement);
      const QPoint p = souris->position().toPoint();
      FEnfonce = true;
      SourisEnfoncee(souris->button(), p.x(), p.y());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* souris = static_cast<QMouseEvent*>(evenement);
      const QPoint p = souris->position().toPoint();
      SourisRelachee(souris->button(), p.x(), p.y());
      if (FEnfonce && OnClick) OnClick(this);
      FEnfonce = false;
      return true;
    }
    default: return QScrollArea::eventFilter(objet, evenement);
  }
}

void TNvHTMLViewer::SourisBouge(int x, int y) {
  THtmlContent* noeud = nullptr;
  if (FDocument.HitTest(x, y, noeud)) {
    if (TDoc::TestInLineType(noeud, {hiInput}) || !noeud->URL().empty())
      FZone->setCursor(Qt::PointingHandCursor);
    else
      FZone->unsetCursor();
    if (FDebugger) {
      EncadrerNoeud(noeud);
      if (FNavigationAuto->isChecked()) FDebugger->Selectionner(noeud);
    }
  } else {
    if (FDebugger) FZone->RedrawFromBuffer();
    FZone->unsetCursor();
  }
  if (OnMouseMove) OnMouseMove(this, Qt::NoButton, x, y);
}

void TNvHTMLViewer::EncadrerNoeud(THtmlContent* noeud) {
  const bool bloc = dynamic_cast<THtmlBlock*>(noeud) != nullptr;
  std::vector<TRect> rects = noeud->Rects();
  // The rectangles are captured by copy, so the drawing function does not depend on the node. A
  // node can have several, for instance when its text runs over more than one line.
  FZone->DrawOnScreen([rects, bloc](TCanvas& canvas) {
    canvas.Pen.Width = 2;
    canvas.Pen.Color = bloc ? 0x0000FF : 0x00FF00;
    canvas.Brush.Style = TBrushStyle::bsClear;
    for (const TRect& r : rects) canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  });
}

// Scrolls only when the top of the node's first rectangle is outside the view. With the bar at 100
// and a viewport of 300, a top of 250 moves nothing, while 450 scrolls to 430, leaving 20 pixels
// above the node.
void TNvHTMLViewer::MontrerNoeud(THtmlContent* noeud) {
  if (noeud->Rects().empty()) return;
  const int haut = noeud->Rects().front().Top;
  QScrollBar* barre = verticalScrollBar();
  if (haut < barre->value() || haut > barre->value() + viewport()->height()) barre->setValue(haut - 20);
}

void TNvHTMLViewer::SourisEnfoncee(int bouton, int x, int y) {
  FListe->hide();
  setFocus();
  THtmlContent* noeud = nullptr;
  if (bouton == Qt::LeftButton && FDocument.HitTest(x, y, noeud)) {
    if (EstSaisie(noeud, {TypeInputAttribute::Text})) {
      TRect r = noeud->ZoneRect();
      r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
      std::string texte = noeud->ClearText();
      TypeToucheDeValidation touche{};
      // The node's text is replaced, and the zone repainted, only when the input function answers
      // true; otherwise the edited copy is dropped.
      if (SaisirTexteEnPlace(FZone, r, 0, true, false, nullptr, touche, texte)) {
        noeud->SetClearText(texte);
        FZone->Repaint();
      }
    } else if (EstSaisie(noeud, {TypeInputAttribute::Submit, TypeInputAttribute::Button})) {
      const TRect r = noeud->Rects().front();
      // Light lines at the bottom and right with dark ones at the top and left make the button
      // look pressed. This goes to the screen only, and the release over a button redraws from the
      // buffer.
      FZone->DrawOnScreen([r](TCanvas& canvas) {
        canvas.Pen.Width = 1;
        canvas.Pen.Color = clBtnHighlightVue;
        canvas.MoveTo(r.Left, r.Bottom - 1);
        canvas.LineTo(r.Right - 1, r.Bottom - 1);
        canvas.LineTo(r.Right - 1, r.Top);
        canvas.Pen.Color = clBtnShadowVue;
        canvas.LineTo(r.Left, r.Top);
        canvas.LineTo(r.Left, r.Bottom - 1);
      });
    } else if (EstSaisie(noeud, {TypeInputAttribute::Checkbox, TypeInputAttribute::Radio, TypeInputAttribute::Hidden})) {
      // These inputs act on release. Leaving here also skips OnMouseDown.
      return;
    } else if (TDoc::TestInLineType(noeud, {hiSelect})) {
      FListe->clear();
      for (const auto& enfant : noeud->ChildNodes()) FListe->addItem(QString::fromStdString(enfant->ClearText()));
      FSelectOuvert = noeud;
      const TRect r = noeud->Rects().front();
      // The list is a child of the viewer, not of the zone, so the node's position is shifted by
      // the zone's origin. Scrolled down by 50, with no frame, a node at 200 puts the list at 150.
      const QPoint origine = FZone->mapTo(this, QPoint(0, 0));
      // On an empty list sizeHintForRow returns -1, hence the minimum of 1. Three values of 20
      // pixels give a list 80 high, one row more than its content.
      const int hauteurItem = std::max(1, FListe->sizeHintForRow(0));
      FListe->setGeometry(r.Left + origine.x(), r.Top + origine.y(), r.Width() - 1, (FListe->count() + 1) * hauteurItem);
      FListe->show();
      FListe->raise();
    }
  }
  if (OnMouseDown) OnMouseDown(this, bouton, x, y);
}

// Looks the node up again, so what acts is the node under the pointer at release. A text or hidden
// input returns early, without OnMouseUp.
void TNvHTMLViewer::SourisRelachee(int bouton, int x, int y) {
  THtmlContent* noeud = nullptr;
  if (bouton == Qt::LeftButton && FDocument.HitTest(x, y, noeud)) {
    if (EstSaisie(noeud, {TypeInputAttribute::Submit, TypeInputAttribute::Button})) {
      if (OnButtonClick) OnButtonClick(this, noeud);
      FZone->RedrawFromBuffer();
    } else if (EstSaisie(noeud, {TypeInputAttribute::Checkbox, TypeInputAttribute::Radio})) {
      auto* saisie = static_cast<THtmlInLine*>(noeud);
      // The state changes before OnButtonClick is called, so the handler reads the new value.
      saisie->SetChecked(!saisie->Checked());
      FZone->Repaint();
      if (OnButtonClick) OnButtonClick(this, noeud);
    } else if (EstSaisie(noeud, {TypeInputAttribute::Text, TypeInputAttribute::Hidden})) {
      return;
    } else if (!noeud->URL().empty()) {
      // Message texts may carry outside data: only web and mail links open,
      // through the desktop's opener, never a shell.
      if (LienOuvrable(noeud->URL()) && OuvrirLien) OuvrirLien(QUrl(QString::fromStdString(noeud->URL())));
      FZone->RedrawFromBuffer();
    }
  }
  if (OnMouseUp) OnMouseUp(this, bouton, x, y);
}

// The chosen text becomes the text of the select node itself; its child nodes keep theirs and
// refill the list at the next opening.
void TNvHTMLViewer::ChoisirValeur() {
  QListWidgetItem* item = FListe->currentItem();
  if (item && FSelectOuvert) {
    FSelectOuvert->SetClearText(item->text().toStdString());
    FZone->Repaint();
    FListe->hide();
  }
}

void TNvHTMLViewer::VoirDebugger(bool voir) {
  if (!voir) {
    FermerDebugger();
    return;
  }
  FNavigationAuto->setEnabled(true);
  FNavigationAuto->setChecked(true);
  FZone->RedrawFromBuffer();
  // A visible debugger is left as it is. One that exists but is hidden is reused, and its content
  // rebuilt before it is shown again.
  if (FDebugger && FDebugger->isVisible()) return;
  if (!FDebugger) FDebugger = std::make_unique<TFHtmlDebugger>(*this);
  FDebugger->Reconstruire();
  const QRect client = viewport()->rect();
  // QRect's right() is the last column inside, so adding 1 places the window just beside the
  // viewport, in screen coordinates and with the viewport's size.
  const QPoint coin = viewport()->mapToGlobal(QPoint(client.right() + 1, client.top()));
  FDebugger->setGeometry(coin.x(), coin.y(), client.width(), client.height());
  FDebugger->show();
}

// Destroys the window, and the null pointer also stops SourisBouge from framing nodes.
void TNvHTMLViewer::FermerDebugger() { FDebugger.reset(); }

}  // namespace kc::ui
