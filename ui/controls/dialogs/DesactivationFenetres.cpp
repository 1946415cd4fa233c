/*
 * Ties the disabling of windows to the life of one object: building it disables and records them,
 * and releasing the last shared pointer enables them again.
 */
#include "ui/controls/dialogs/DesactivationFenetres.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "app/AttenteRetourAsynchrone.h"

namespace kc::ui {

namespace desactivation_fenetres {

struct TListeFenetresDesactivees {
  explicit TListeFenetresDesactivees(QWidget* sauf) {
    for (QWidget* fenetre : QApplication::topLevelWidgets())
      if (fenetre != sauf && fenetre->isEnabled()) {
        // Windows already disabled are not recorded, so a nested hold does not enable what an
        // outer one still keeps disabled.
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
  // A QPointer becomes null when its widget is deleted, which lets the destructor skip it.
  std::vector<QPointer<QWidget>> Fenetres;
};

}  // namespace desactivation_fenetres

std::shared_ptr<void> DesactiverFenetresQt(QWidget* sauf) {
  return std::make_shared<desactivation_fenetres::TListeFenetresDesactivees>(sauf);
}

void InstallerDesactivationFenetresQt() {
  InstallerDesactivationFenetres([] { return DesactiverFenetresQt(); });
}

}  // namespace kc::ui
