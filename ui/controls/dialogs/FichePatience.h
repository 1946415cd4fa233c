#pragma once
// Two small wait windows, older and simpler than those of Patience.h.
//  - TFichePatience: a skinned rounded form (caption "Patientez", on top)
//    with a text line, an optional trace memo, an optional gauge and one
//    button, "&Interrompre" or, once finished, "&Fermer". FinDeTraitement
//    waits in a nested event loop until the button is pressed or the window
//    hidden. The windowed application shows its messages in it
//    (AfficherMessageFichePatience).
//  - TPatienter: a plain frameless window, a picture over a navy caption
//    band, shown while a start-up job runs (Patienter).
// Both disable the program's other windows while they are shown, and
// enable exactly those again when hidden.

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "ui/controls/Evenements.h"
#include "ui/controls/FormArrondie.h"
#include "ui/controls/PanneauBase.h"

class QEventLoop;
class QLabel;

namespace kc::ui {

class TNvbsSkinButton;
class TNvbsSkinData;
class TNvbsSkinGauge;
class TNvSkinMemo;

class TFichePatience : public TNvSkinFormArrondie {
 public:
  explicit TFichePatience(QWidget* parent = nullptr);
  ~TFichePatience() override;

  // Appends the text to the trace (above it with Prepend), repainted at once.
  void AjouterTrace(const std::string& texte);
  // The button becomes "&Fermer" and enabled, the trace gets "Fin de
  // traitement"; then waits, the events handled, until the button is
  // pressed or the window hidden.
  void FinDeTraitement();

  // The trace's text.
  std::string Trace() const;
  bool Interrompu() const { return FInterrompu; }
  bool Termine() const { return FTermine; }
  bool Prepend() const { return FPrepend; }
  void SetPrepend(bool prepend) { FPrepend = prepend; }
  void SetTermine(bool termine) { FTermine = termine; }

  TPanneauBase* PanelPere() const { return FPanelPere; }
  TPanneauBase* PanelTexte() const { return FPanelTexte; }
  TPanneauBase* PanelTrace() const { return FPanelTrace; }
  TPanneauBase* PanelGauge() const { return FPanelGauge; }
  TPanneauBase* PanelBouton() const { return FPanelBouton; }
  TPanneauBase* PanelPourcent() const { return FPanelPourcent; }
  TNvSkinMemo* Memo1() const { return FMemo; }
  TNvbsSkinGauge* ProgressBar() const { return FProgressBar; }
  TNvbsSkinButton* BtnInterrompre() const { return FBouton; }
  static constexpr int BordurePanelPere = 10;

 protected:
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;

 private:
  void InterrompreClick(QObject*);
  void Interrompre();
  // The client size by the parts shown (see showEvent).
  void Dimensionner();

  TPanneauBase* FPanelPere;
  TPanneauBase* FPanelTexte;
  TPanneauBase* FPanelTrace;
  TPanneauBase* FPanelGauge;
  TPanneauBase* FPanelBouton;
  TPanneauBase* FPanelPourcent;
  TNvSkinMemo* FMemo;
  TNvbsSkinGauge* FProgressBar;
  TNvbsSkinButton* FBouton;
  bool FInterrompu = false;
  bool FTermine = false;
  bool FPrepend = false;
  QEventLoop* FAttente = nullptr;
  std::shared_ptr<void> FFenetresDesactivees;
};

// A new TFichePatience, hidden, set as asked: the skin data (may be null),
// the caption, the text line, the gauge shown, the button enabled
// (interruptible; otherwise finished and captioned "&Fermer"), its panel
// shown with the trace or the button, the trace shown, new trace text
// above the old.
std::unique_ptr<TFichePatience> CreerFichePatience(TNvbsSkinData* skinData, const std::string& caption,
                                                   const std::string& texte, bool gauge, bool interruptible,
                                                   bool trace, bool prepend);

// What the windowed application does with a message: a fiche with the
// caption and the title, the trace holding the message; shown until the
// user presses "&Fermer", then freed. The skin data may be null.
void AfficherMessageFichePatience(TNvbsSkinData* skinData, const std::string& caption, const std::string& titre,
                                  const std::string& message);

// A panel whose OnPaint (the panel as Sender) runs after its own painting;
// Locked is kept for its users.
class TGraphicPanel : public TPanneauBase {
 public:
  using TPanneauBase::TPanneauBase;
  TNotifyEvent OnPaint;
  bool Locked = false;

 protected:
  void ApresPaint(TCanvas& canvas) override;
  // Fires OnPaint.
  virtual void ApresPeinture();
};

class TPatienter : public QWidget {
 public:
  // 172 x 203, the picture over the band; a band narrower than the text's
  // width + 4 makes the window the text's width + 16 wide.
  explicit TPatienter(const std::string& texte, QWidget* parent = nullptr);
  ~TPatienter() override;

  QLabel* Image1() const { return FImage; }
  TGraphicPanel* Texte() const { return FTexte; }
  // Empties the picture (before the window goes).
  void ViderImage();

 protected:
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  // The panel, its picture and its band placed (at each size).
  void Disposer();

  TPanneauBase* FPanel1;
  QLabel* FImage;
  TGraphicPanel* FTexte;
  std::shared_ptr<void> FFenetresDesactivees;
};

// How a job runs inside a wait window: the procedure gets the text and the job.
using TProcedurePatienter = std::function<void(const std::string& texte, const std::function<void()>& travail)>;
// Replaces the procedure (an empty one: the default is installed again at
// the next Patienter when windows exist).
void SetProcedurePatienter(TProcedurePatienter procedure);
// Runs the job inside the installed procedure. With none, and windows
// existing, the default one: a TPatienter with the text, shown and
// repainted, the job, then the window hidden, emptied and freed, also when
// the job fails. Without windows the job runs alone.
void Patienter(const std::string& texte, const std::function<void()>& travail);

}  // namespace kc::ui
