#pragma once
// TNvLabelVerrMaj: the small red warning placed under password fields: a
// warning picture ("AttentionPetit") and "La touche Verr. Maj. est active"
// (Arial 8, red), shown while Caps Lock is on and not held down, hidden
// otherwise. The state is read at construction and every 500 ms
// (EtatClavier.h); on a platform that does not tell it, the label stays
// hidden. Painted off screen, it sizes itself to picture width + text width
// + 2 by max(height of "W", picture height) at every paint.

#include <QWidget>

#include <memory>

#include "ui/controls/Canevas.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/PanneauBase.h"

class QTimer;

namespace kc::ui {

class TNvLabelVerrMaj : public QWidget {
 public:
  explicit TNvLabelVerrMaj(QWidget* parent = nullptr);
  ~TNvLabelVerrMaj() override;

  // Reads the key state and shows or hides the label (the timer's tick).
  void MettreAJourVisibilite();
  // The size the label takes at its next paint.
  int LargeurAjustee() const;
  int HauteurAjustee() const;

  const TFont& Font() const { return FFont; }
  TColor Color() const { return TCouleurFond::Couleur(*this); }
  const QTimer& Minuterie() const { return *FMinuterie; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  QTimer* FMinuterie;
  TNvPngImage FImage;
  TFont FFont;
};

}  // namespace kc::ui
