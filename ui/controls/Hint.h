#pragma once
// Hints: the hint manager and the program's hint windows.
//
// THintManager filters the application's events: it eats the toolkit's
// tooltip events (its own tooltip never shows), wakes after the hint pause
// on the control under a still mouse, picks the hint window class (by
// control, then by the control's exact class, else its default) and shows
// one of our hint windows: a top-level tooltip widget painted through a
// TCanvas and, for the rounded kinds, shaped by a window mask. A shown hint
// hides after the hide pause, when the mouse leaves its control or moves to
// another, and on the events its window answers IsHintMsg for. No hint
// animates. Main thread only.

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <string>

#include "ui/controls/Canevas.h"
#include "ui/controls/skin/AssociationClasseClasse.h"

class QEvent;
class QTimer;

namespace kc::ui {

// Shared by every hint the manager shows.
struct TNvHintProprietes {
  // Whether a key press hides the hint.
  bool FSensibleClavier = true;
};

// Handed to the hint window with each hint; the window takes it.
struct TNvHintData {
  TNvHintProprietes* FProprietes = nullptr;  // not owned
  QWidget* FHintControl = nullptr;           // the control showing the hint
};

// The plain hint window: a bordered rectangle in the hint colour, the text
// word-wrapped 2 pixels in. Rectangles are in screen coordinates.
class THintWindow : public QWidget {
  Q_OBJECT

 public:
  Q_INVOKABLE THintWindow();
  ~THintWindow() override;

  // The window's rectangle for the text, from (0, 0), the text wrapped at
  // the width given.
  virtual TRect CalcHintRect(int largeurMax, const std::string& hint);
  // Shows the window over the rectangle with the text.
  virtual void ActivateHint(const TRect& rect, const std::string& hint);
  virtual void ActivateHintData(const TRect& rect, const std::string& hint, std::unique_ptr<TNvHintData> data);
  // Whether this event, seen by the application while the hint shows,
  // hides it: keys, mouse buttons and wheel, a move over a window frame,
  // (de)activation.
  virtual bool IsHintMsg(const QEvent& evenement) const;
  virtual bool ShouldHideHint() const { return true; }

  const std::string& Caption() const { return FCaption; }
  // The window's shape set at the last activation (empty: the rectangle).
  const QRegion& Region() const { return FRegion; }
  TFont Font;
  TColor Color = 0xE1FFFF;  // the hint colour: RGB 255, 255, 225

 protected:
  void paintEvent(QPaintEvent*) override;
  // Draws the whole window on the canvas of its size.
  virtual void Paint(TCanvas& canvas);
  // The window's mask for its current size; an empty region sets none.
  virtual QRegion RegionFenetre() const { return {}; }

  std::string FCaption;
  QRegion FRegion;
};

class TNvHint : public THintWindow {
  Q_OBJECT

 public:
  Q_INVOKABLE TNvHint();

  void ActivateHintData(const TRect& rect, const std::string& hint, std::unique_ptr<TNvHintData> data) override;
  // With FSensibleClavier off, key presses leave the hint shown.
  bool IsHintMsg(const QEvent& evenement) const override;
  // False off the main thread: the hint logic never acts from there.
  bool ShouldHideHint() const override;
  TNvHintProprietes* Proprietes() const { return FProprietes; }

 protected:
  TNvHintProprietes* FProprietes = nullptr;
};

// Without animation (none of our windows animates: the class marks it).
class TNvHintSansAnimation : public TNvHint {
  Q_OBJECT

 public:
  Q_INVOKABLE TNvHintSansAnimation();
};

// A speech balloon with a tail at one corner, pointing at the control.
class TNvHintBulle : public TNvHintSansAnimation {
  Q_OBJECT

 public:
  // The tail's corner.
  enum TPositionQueue : int { QueueHautGauche = 0, QueueHautDroite = 1, QueueBasGauche = 2, QueueBasDroite = 3 };
  static constexpr int kLargeurMax = 200;
  static constexpr int kQueue = 10;  // room left for the tail

  Q_INVOKABLE TNvHintBulle();

  // Wrapped at 200 pixels whatever the width asked; room for the radius
  // and the tail added.
  TRect CalcHintRect(int largeurMax, const std::string& hint) override;
  // Placed against its control (when the data names one) before showing.
  void ActivateHintData(const TRect& rect, const std::string& hint, std::unique_ptr<TNvHintData> data) override;
  // The rectangle moved next to the control (client rectangle in screen
  // coordinates), inside the screen of its top-left corner; sets the tail.
  TRect Placer(TRect rect, const TRect& controle);

  int Rayon() const { return FRayon; }
  int PositionQueue() const { return FPositionQueue; }

 protected:
  void Paint(TCanvas& canvas) override;
  QRegion RegionFenetre() const override;

 private:
  int FPositionQueue = QueueHautGauche;
  int FRayon = 8;
};

// A rounded rectangle.
class TNvHintArrondi : public TNvHintSansAnimation {
  Q_OBJECT

 public:
  Q_INVOKABLE TNvHintArrondi();

  TRect CalcHintRect(int largeurMax, const std::string& hint) override;
  int Rayon() const { return FRayon; }

 protected:
  void Paint(TCanvas& canvas) override;
  QRegion RegionFenetre() const override;
  // The caption in its rectangle, word-wrapped, "&" drawn as such.
  virtual void DessinerTexte(TCanvas& canvas, TRect rect);

 private:
  int FRayon = 8;
};

// A white rounded rectangle (grid and selection lists).
class TNvHintArrondiBlanc : public TNvHintArrondi {
  Q_OBJECT

 public:
  Q_INVOKABLE TNvHintArrondiBlanc();

 protected:
  void Paint(TCanvas& canvas) override;
};

// What the manager decides for one hint.
struct THintInfo {
  QWidget* HintControl = nullptr;
  TReferenceClasse HintWindowClass = nullptr;
  TPoint HintPos;        // the window's top-left corner, screen coordinates
  int HintMaxWidth = 0;  // the width the text wraps at
  std::unique_ptr<TNvHintData> HintData;
};

class THintManager : public QObject {
  Q_OBJECT

 public:
  // The pause of a still mouse before a hint, and how long a hint stays.
  static constexpr int kPauseHint = 500;
  static constexpr int kPauseCacher = 2500;
  // A hint's top-left corner below the mouse.
  static constexpr int kSousCurseur = 20;

  THintManager();
  ~THintManager() override;

  // Starts and stops filtering the application's events.
  void Installer();
  void Desinstaller();

  // Marks (or unmarks) a widget whose owner shows the hints of the widget
  // and its descendants itself (a rounded form's title band): the manager
  // leaves them alone.
  static void DefinirHintsParProprietaire(QWidget* AWidget, bool AParProprietaire);
  // Whether the widget or an ancestor in its window is so marked.
  static bool HintsParProprietaire(const QWidget* AWidget);

  // Chooses the window class and the data of a hint; an empty text changes
  // nothing.
  void OnShowHint(std::string& hintStr, bool& canShow, THintInfo& hintInfo);

  // Shows the control's hint (its tool tip, else its nearest ancestor's in
  // its window) for the mouse at that screen point, as the end of the hint
  // pause does; hides the hint where none has one.
  void MontrerHint(QWidget* controle, const QPoint& souris);
  void CacherHint();
  // The end of the hint pause and of the hide pause, as their timers call them.
  void SurPauseHint();
  void SurPauseCacher();
  bool PauseHintEnCours() const;

  // The window shown (or last shown), null before the first hint.
  THintWindow* FenetreHint() const { return FFenetre.get(); }
  bool HintVisible() const;

  TAssociationObjetClasse FAssociationObjetHint;
  TAssociationClasseClasse FAssociationClasseHint;
  TReferenceClasse FDefautTypeHint;
  TNvHintProprietes FHintPropriete;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  std::unique_ptr<THintWindow> FFenetre;
  QPointer<QWidget> FControleHint;    // the control whose hint shows
  QPointer<QWidget> FControleAttente;  // the control under the waking mouse
  QPoint FSourisAttente;
  QTimer* FTimerHint;
  QTimer* FTimerCacher;
  bool FInstalle = false;
};

}  // namespace kc::ui
