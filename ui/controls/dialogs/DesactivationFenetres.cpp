#include "ui/controls/dialogs/DesactivationFenetres.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "app/AttenteRetourAsynchrone.h"

namespace kc::ui {

namespace desactivation_fenetres {

struct TListeFenetresDesactivees {
  TListeFenetresDesactivees() {
    for (QWidget* fenetre : QApplication::topLevelWidgets())
      if (fenetre->isEnabled()) {
        fenetre->setEnabled(false);
        Fenetres.push_back(fenetre);
      }
  }
  ~TListeFenetresDesactivees() {
    for (const QPointer<QWidget>& fenetre : Fenetres)
      if (fenetre) fenetre->setEnabled(true);
  }
  TListeFenetresDesactivees(const TListeFenetresDesactivees&) = delete;
  TListeFenetresDesactivees& operator=(const TListeFenetresDesactivees&) = delete;
  std::vector<QPointer<QWidget>> Fenetres;
};

}  // namespace desactivation_fenetres

std::shared_ptr<void> DesactiverFenetresQt() {
  return std::make_shared<desactivation_fenetres::TListeFenetresDesactivees>();
}

void InstallerDesactivationFenetresQt() { InstallerDesactivationFenetres(DesactiverFenetresQt); }

}  // namespace kc::ui
