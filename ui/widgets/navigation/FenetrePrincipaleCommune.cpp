#include "ui/widgets/navigation/FenetrePrincipaleCommune.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/controls/list/GestionSaisies.h"

namespace kc::ui {

TNvFenetrePrincipaleCommune::TNvFenetrePrincipaleCommune(QWidget* AOwner) : QMainWindow(AOwner) {
  // The shortcut map sends its ShortcutOverride to the focus widget, which may
  // be any descendant: the application's filter sees them all.
  qApp->installEventFilter(this);
}

TNvFenetrePrincipaleCommune::~TNvFenetrePrincipaleCommune() {
  if (qApp) qApp->removeEventFilter(this);
}

HRESULT TNvFenetrePrincipaleCommune::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IServiceNorvel::IID || iid == IInterface::IID) {
    *obj = static_cast<IServiceNorvel*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

bool TNvFenetrePrincipaleCommune::Executer() {
  TraitementPeriodique();
  return true;
}

bool TNvFenetrePrincipaleCommune::Entrer() {
  if (FEnExecution != 0) return false;
  FEnExecution = 1;
  return true;
}

bool TNvFenetrePrincipaleCommune::IsShortCut() const {
  if (TSingletonGestionSaisies::EstEnSaisie()) return false;
  if (!isVisible()) return false;
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus->window() == this &&
      (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
       qobject_cast<QAbstractSpinBox*>(focus))) {
    return false;
  }
  return true;
}

bool TNvFenetrePrincipaleCommune::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this && !IsShortCut()) {
    // Accepted: the key goes to the widget as a key press, not to a shortcut.
    event->accept();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace kc::ui
