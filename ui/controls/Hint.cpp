/*
 * Shows tool tips in windows of its own instead of Qt's. THintManager filters the application's
 * events: a mouse at rest for the length of the pause timer leads to MontrerHint, which has
 * OnShowHint choose a window class, then measures, places and shows the window. A second timer,
 * certain events or leaving the control hides it. The window kinds differ in shape and text area.
 * CalcHintRect has to run before activation, because the rounded kinds store their radius there
 * and later use it for the mask and the painting.
 */
#include "ui/controls/Hint.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "ui/controls/RegionsFenetre.h"
#include "ui/controls/TexteDessin.h"

namespace kc::ui {

namespace hints {

bool SurFilPrincipal() {
  return QCoreApplication::instance() != nullptr && QThread::currentThread() == QCoreApplication::instance()->thread();
}

QRect VersQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

void Decaler(TRect& r, int dx, int dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
}

// The control whose tool tip shows over that widget: itself, else its
// nearest ancestor in its window with one (as the toolkit hands an unanswered
// tooltip to the parent); null when none has one.
QWidget* ControleAvecHint(QWidget* widget) {
  // A window is tested itself, then ends the walk, so a dialog does not show its owner's text.
  for (QWidget* w = widget; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget())
    if (!w->toolTip().isEmpty()) return w;
  return nullptr;
}

}  // namespace hints

// --- THintWindow ----------------------------------------------------------------

THintWindow::THintWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
}

THintWindow::~THintWindow() = default;

TRect THintWindow::CalcHintRect(int largeurMax, const std::string& hint) {
  // Measured on an image: 96 DPI whatever the screen.
  QImage support(1, 1, QImage::Format_RGB32);
  QPainter peintre(&support);
  peintre.setFont(VersQFont(Font));
  TRect rect = Rect(0, 0, largeurMax, 0);
  DessinerTexteDrapeaux(peintre, rect, hint, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  // Room for the insets used by Paint: a text of 100 x 16 gives a window of 106 x 18, in which
  // Paint has 102 x 16 for it.
  rect.Right += 6;
  rect.Bottom += 2;
  return rect;
}

void THintWindow::ActivateHint(const TRect& rect, const std::string& hint) {
  FCaption = hint;
  setGeometry(hints::VersQRect(rect));
  // Needs the geometry set just above, since the regions are computed from width() and height().
  FRegion = RegionFenetre();
  // An empty region stands for a plain rectangle; the mask is cleared because the window is reused
  // and may still carry one.
  if (FRegion.isEmpty())
    clearMask();
  else
    setMask(FRegion);
  // A tooltip window shows above the others without being raised.
  show();
  // A window already on screen gets no new paint from show(), so the new text is asked for here.
  update();
}

void THintWindow::ActivateHintData(const TRect& rect, const std::string& hint, std::unique_ptr<TNvHintData>) {
  ActivateHint(rect, hint);
}

bool THintWindow::IsHintMsg(const QEvent& evenement) const {
  // Keys are judged apart because TNvHint can leave them out while keeping the rest. MouseMove is
  // not listed: the manager's event filter deals with moves.
  switch (evenement.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return true;
    default:
      break;
  }
  // The others hide every kind of hint window: TNvHint's answer without keys.
  switch (evenement.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationStateChange:
      return true;
    default:
      return false;
  }
}

void THintWindow::paintEvent(QPaintEvent*) {
  // Off-screen first, copied in one operation.
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    TCanvas canvas(image);
    canvas.Font = Font;
    Paint(canvas);
  }
  QPainter ecran(this);
  ecran.drawImage(0, 0, image);
}

void THintWindow::Paint(TCanvas& canvas) {
  canvas.Brush.Color = Color;
  canvas.Pen.Color = clBlack;
  canvas.Rectangle(0, 0, width(), height());
  canvas.ModeFond = TModeFond::Transparent;
  TRect texte = Rect(3, 1, width() - 1, height() - 1);
  canvas.DrawText(texte, FCaption, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

// --- TNvHint ---------------------------------------------------------------------

TNvHint::TNvHint() = default;

void TNvHint::ActivateHintData(const TRect& rect, const std::string& hint, std::unique_ptr<TNvHintData> data) {
  THintWindow::ActivateHintData(rect, hint, nullptr);
  // The pointer leads to properties held by the manager, not to a copy, so a later change of
  // FSensibleClavier takes effect while the hint shows. Without data, the former pointer stays.
  if (data) FProprietes = data->FProprietes;
}

bool TNvHint::IsHintMsg(const QEvent& evenement) const {
  if (FProprietes == nullptr || FProprietes->FSensibleClavier) return THintWindow::IsHintMsg(evenement);
  if (evenement.type() == QEvent::KeyPress || evenement.type() == QEvent::KeyRelease) return false;
  return THintWindow::IsHintMsg(evenement);
}

bool TNvHint::ShouldHideHint() const { return hints::SurFilPrincipal() && THintWindow::ShouldHideHint(); }

TNvHintSansAnimation::TNvHintSansAnimation() = default;

// --- TNvHintBulle ------------------------------------------------------------------

TNvHintBulle::TNvHintBulle() = default;

TRect TNvHintBulle::CalcHintRect(int, const std::string& hint) {
  TRect rect = TNvHintSansAnimation::CalcHintRect(kLargeurMax, hint);
  // Half of a side is the limit for small texts: 10 x 12 gives a radius of 5, 100 x 18 gives 8.
  FRayon = std::min({8, rect.Width() / 2, rect.Height() / 2});
  rect.Right += 2 * FRayon + kQueue;
  rect.Bottom += kQueue;
  return rect;
}

// Places the hint rectangle r by the control rectangle c, both in screen coordinates, and records
// in FPositionQueue the corner that carries the tail. Rectangles that already overlap vertically
// skip the first step.
TRect TNvHintBulle::Placer(TRect r, const TRect& c) {
  // Against the control vertically.
  if (c.Bottom < r.Top)
    hints::Decaler(r, 0, c.Bottom - r.Top);
  else if (r.Bottom < c.Top)
    hints::Decaler(r, 0, c.Top - r.Bottom);
  // Inside the screen of the top-left corner.
  QScreen* ecran = QGuiApplication::screenAt(QPoint(r.Left, r.Top));
  if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
  if (ecran != nullptr) {
    const QRect m = ecran->geometry();
    const int droite = m.x() + m.width();
    const int bas = m.y() + m.height();
    // Bottom and right come first, so that for a hint larger than the screen the later left and
    // top corrections win.
    if (r.Bottom > bas) hints::Decaler(r, 0, bas - r.Bottom);
    if (r.Right > droite) hints::Decaler(r, droite - r.Right, 0);
    if (r.Left < m.x()) hints::Decaler(r, m.x() - r.Left, 0);
    if (r.Top < m.y()) hints::Decaler(r, 0, m.y() - r.Top);
  }
  bool droiteQueue;
  // A hint wider than the control on both sides ends at the control's middle: control 100 to 140,
  // hint 80 to 200, shift 120 - 200 = -80, so the hint covers 0 to 120 with the tail on its right.
  if (r.Left < c.Left && r.Right > c.Right) {
    hints::Decaler(r, (c.Left + c.Right) / 2 - r.Right, 0);
    droiteQueue = true;
  } else {
    droiteQueue = r.Left < c.Left;
  }
  bool basQueue = false;
  // A hint that starts above the control has its tail at the bottom; if it also reaches below the
  // control, it is raised until it ends at mid-height.
  if (r.Top < c.Top) {
    if (r.Bottom > c.Bottom) hints::Decaler(r, 0, (c.Top + c.Bottom) / 2 - r.Bottom);
    basQueue = true;
  }
  // Codes the corner: 0 top left, 1 top right, 2 bottom left, 3 bottom right; the Queue constants
  // have to carry the same values.
  FPositionQueue = (basQueue ? 2 : 0) + (droiteQueue ? 1 : 0);
  return r;
}

void TNvHintBulle::ActivateHintData(const TRect& rect, const std::string& hint, std::unique_ptr<TNvHintData> data) {
  TRect place = rect;
  if (data && data->FHintControl != nullptr) {
    QWidget* controle = data->FHintControl;
    const QPoint origine = controle->mapToGlobal(QPoint(0, 0));
    place = Placer(rect, Rect(origine.x(), origine.y(), origine.x() + controle->width(),
                              origine.y() + controle->height()));
  }
  // Comes after Placer, because showing the window computes its mask from FPositionQueue. Without
  // a control the rectangle is used as given and the tail stays where it last was.
  TNvHintSansAnimation::ActivateHintData(place, hint, std::move(data));
}

// A rounded body that leaves a strip of kQueue pixels on the tail's two sides, joined to a
// triangle with its tip in the window's corner. With w = 100, q = 10 and r = 8, the top right tail
// has its tip at (100, 0) and its base from (82, 10) to (90, 18).
QRegion TNvHintBulle::RegionFenetre() const {
  const int w = width();
  const int h = height();
  const int r = FRayon;
  const int q = kQueue;
  switch (FPositionQueue) {
    case QueueHautDroite:
      return RegionArrondie(0, q, w - q + 1, h + 1, 2 * r) +
             RegionTriangle({w - r - q, q}, {w, 0}, {w - q, r + q});
    case QueueBasGauche:
      return RegionArrondie(q, 0, w + 1, h - q + 1, 2 * r) +
             RegionTriangle({q, h - r - q}, {0, h}, {r + q, h - q});
    case QueueBasDroite:
      return RegionArrondie(0, 0, w - q + 1, h - q + 1, 2 * r) +
             RegionTriangle({w - q, h - r - q}, {w, h}, {w - r - q, h - q});
    default:
      return RegionArrondie(q, q, w + 1, h + 1, 2 * r) + RegionTriangle({q, r + q}, {0, 0}, {r + q, q});
  }
}

void TNvHintBulle::Paint(TCanvas& canvas) {
  canvas.Brush.Color = Color;
  canvas.FillRect(Rect(0, 0, width(), height()));
  EncadrerRegion(canvas, RegionFenetre(), width(), height(), clBlack);
  TRect texte = Rect(0, 0, width(), height());
  // Takes the tail's strip off the two sides where it lies, so the text stays within the body.
  if (FPositionQueue == QueueHautGauche || FPositionQueue == QueueBasGauche)
    texte.Left += kQueue;
  else
    texte.Right -= kQueue;
  if (FPositionQueue == QueueHautGauche || FPositionQueue == QueueHautDroite)
    texte.Top += kQueue;
  else
    texte.Bottom -= kQueue;
  texte = Rect(texte.Left + FRayon, texte.Top + 1, texte.Right - FRayon, texte.Bottom - 1);
  canvas.ModeFond = TModeFond::Transparent;
  canvas.DrawText(texte, FCaption, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// --- TNvHintArrondi -------------------------------------------------------------

TNvHintArrondi::TNvHintArrondi() = default;

TRect TNvHintArrondi::CalcHintRect(int largeurMax, const std::string& hint) {
  TRect rect = TNvHintSansAnimation::CalcHintRect(largeurMax, hint);
  FRayon = std::min({8, rect.Width() / 2, rect.Height() / 2});
  rect.Right += 2 * FRayon;
  return rect;
}

QRegion TNvHintArrondi::RegionFenetre() const {
  return RegionArrondie(0, 0, width() + 1, height() + 1, 2 * FRayon);
}

void TNvHintArrondi::Paint(TCanvas& canvas) {
  canvas.Brush.Color = Color;
  canvas.FillRect(Rect(0, 0, width(), height()));
  EncadrerRegion(canvas, RegionFenetre(), width(), height(), clBlack);
  TRect texte = Rect(FRayon, 1, width() - FRayon, height() - 1);
  texte.Top += 1;
  DessinerTexte(canvas, texte);
}

void TNvHintArrondi::DessinerTexte(TCanvas& canvas, TRect rect) {
  canvas.ModeFond = TModeFond::Transparent;
  canvas.DrawText(rect, FCaption, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

TNvHintArrondiBlanc::TNvHintArrondiBlanc() = default;

void TNvHintArrondiBlanc::Paint(TCanvas& canvas) {
  // Set at each paint, so another colour given to this kind does not last.
  Color = clWhite;
  TNvHintArrondi::Paint(canvas);
}

// --- THintManager -----------------------------------------------------------------

THintManager::THintManager()
    : FDefautTypeHint(&THintWindow::staticMetaObject), FTimerHint(new QTimer(this)), FTimerCacher(new QTimer(this)) {
  FTimerHint->setSingleShot(true);
  FTimerHint->setInterval(kPauseHint);
  FTimerCacher->setSingleShot(true);
  FTimerCacher->setInterval(kPauseCacher);
  connect(FTimerHint, &QTimer::timeout, this, &THintManager::SurPauseHint);
  connect(FTimerCacher, &QTimer::timeout, this, &THintManager::SurPauseCacher);
}

THintManager::~THintManager() { Desinstaller(); }

void THintManager::Installer() {
  // Does nothing when already installed; without an application FInstalle stays false, so a later
  // call can still succeed.
  if (FInstalle || QCoreApplication::instance() == nullptr) return;
  QCoreApplication::instance()->installEventFilter(this);
  FInstalle = true;
}

void THintManager::Desinstaller() {
  if (!FInstalle) return;
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
  FInstalle = false;
  FTimerHint->stop();
  CacherHint();
}

void THintManager::OnShowHint(std::string& hintStr, bool&, THintInfo& hintInfo) {
  if (hintStr.empty()) return;
  // ClasseObjet() is the answer that counts as no entry. The search goes from the control itself
  // to its class, then to the default.
  const TReferenceClasse absent = ClasseObjet();
  TReferenceClasse classe = FAssociationObjetHint.GetValeur(hintInfo.HintControl);
  if (classe == absent && hintInfo.HintControl != nullptr)
    classe = FAssociationClasseHint.GetValeur(hintInfo.HintControl->metaObject());
  if (classe == absent) classe = FDefautTypeHint;
  hintInfo.HintWindowClass = classe;
  hintInfo.HintData = std::make_unique<TNvHintData>(TNvHintData{&FHintPropriete, hintInfo.HintControl});
}

void THintManager::MontrerHint(QWidget* controle, const QPoint& souris) {
  if (!hints::SurFilPrincipal()) return;
  controle = controle != nullptr ? hints::ControleAvecHint(controle) : nullptr;
  std::string texte = controle != nullptr ? controle->toolTip().toStdString() : std::string();
  if (texte.empty()) {
    CacherHint();
    return;
  }
  bool montrer = true;
  THintInfo info;
  info.HintControl = controle;
  info.HintWindowClass = FDefautTypeHint;
  info.HintPos = {souris.x(), souris.y() + kSousCurseur};
  QScreen* ecran = QGuiApplication::screenAt(souris);
  if (ecran == nullptr) ecran = controle->screen();
  info.HintMaxWidth = ecran != nullptr ? ecran->geometry().width() : 640;
  OnShowHint(texte, montrer, info);
  // A refusal leaves a hint already on screen as it is.
  if (!montrer) return;
  // One window at a time, of the class chosen; a class that is no hint
  // window gives the plain one.
  const QMetaObject* classe = info.HintWindowClass;
  // A window of the same class is reused. After a fall back to the plain one the classes still
  // differ, so the next hint builds a window again.
  if (!FFenetre || FFenetre->metaObject() != classe) {
    CacherHint();
    // newInstance gives null for a class without an invokable constructor; an object of an
    // unsuitable class is freed by the unique_ptr.
    std::unique_ptr<QObject> objet(classe != nullptr ? classe->newInstance() : nullptr);
    if (qobject_cast<THintWindow*>(objet.get()) != nullptr)
      FFenetre.reset(static_cast<THintWindow*>(objet.release()));
    else
      FFenetre = std::make_unique<THintWindow>();
  }
  TRect rect = FFenetre->CalcHintRect(info.HintMaxWidth, texte);
  hints::Decaler(rect, info.HintPos.X, info.HintPos.Y);
  // Set after CacherHint, which clears it, and before the window shows, since the event filter
  // reads it.
  FControleHint = controle;
  FFenetre->ActivateHintData(rect, texte, std::move(info.HintData));
  FTimerCacher->start();
}

void THintManager::CacherHint() {
  FTimerCacher->stop();
  FControleHint = nullptr;
  if (FFenetre) FFenetre->hide();
}

bool THintManager::HintVisible() const { return FFenetre && FFenetre->isVisible(); }

bool THintManager::PauseHintEnCours() const { return FTimerHint->isActive(); }

void THintManager::SurPauseHint() {
  FTimerHint->stop();
  QWidget* controle = FControleAttente;
  FControleAttente = nullptr;
  if (controle != nullptr && controle->isVisible()) MontrerHint(controle, FSourisAttente);
}

void THintManager::SurPauseCacher() {
  if (FFenetre && FFenetre->ShouldHideHint()) CacherHint();
}

bool THintManager::eventFilter(QObject* objet, QEvent* evenement) {
  const QEvent::Type type = evenement->type();
  // The toolkit's own tooltip never shows.
  if (type == QEvent::ToolTip) return true;
  if (!hints::SurFilPrincipal()) return false;
  // Comes before the widget test because some hiding events, such as ApplicationStateChange, go to
  // the application object and not to a widget.
  if (HintVisible() && FFenetre->IsHintMsg(*evenement) && FFenetre->ShouldHideHint()) CacherHint();
  if (!objet->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(objet);
  if (type == QEvent::MouseMove) {
    const auto* souris = static_cast<const QMouseEvent*>(evenement);
    if (souris->buttons() != Qt::NoButton) return false;
    // A move within the control whose hint shows leaves it; elsewhere the
    // hint goes and the pause starts again.
    if (HintVisible() && FControleHint != nullptr && hints::ControleAvecHint(widget) == FControleHint) return false;
    // A move over the hint window does not hide it at once; the pause starts again there as it
    // does over other widgets.
    if (HintVisible() && widget != FFenetre.get()) CacherHint();
    FControleAttente = widget;
    FSourisAttente = souris->globalPosition().toPoint();
    // A further move starts the pause over, so the hint waits for the mouse to rest.
    FTimerHint->start();
  } else if (type == QEvent::Leave) {
    if (widget == FControleAttente) {
      FTimerHint->stop();
      FControleAttente = nullptr;
    }
    if (widget == FControleHint) CacherHint();
  }
  return false;
}

}  // namespace kc::ui
