#include "ui/widgets/saisie/FicheModaleSkin.h"

#include <QDynamicPropertyChangeEvent>
#include <QEventLoop>

#include "ui/controls/BoutonSkin.h"

namespace kc::ui {

TFicheModaleSkin::TFicheModaleSkin(QWidget* parent) : TNvSkinFormArrondie(parent) {}

TFicheModaleSkin::~TFicheModaleSkin() = default;

bool TFicheModaleSkin::event(QEvent* evenement) {
  // A button's modal result closes the form.
  if (evenement->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent*>(evenement)->propertyName() == "ModalResult" &&
      ModalResultForme(this) != 0 && isVisible())
    close();
  return TNvSkinFormArrondie::event(evenement);
}

int TFicheModaleSkin::ShowModal() {
  SetModalResultForme(this, 0);
  setWindowModality(Qt::ApplicationModal);
  QEventLoop boucle;
  show();
  // Closed (by a modal result, Escape or the close button): hidden.
  while (isVisible()) boucle.processEvents(QEventLoop::WaitForMoreEvents);
  return ModalResultForme(this);
}

}  // namespace kc::ui
