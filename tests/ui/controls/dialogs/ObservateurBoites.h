#pragma once
// Watches the screen for the tests of the message boxes: every few
// milliseconds, a dialog box newly on screen (the active modal widget) is
// recorded and handed to the test, which answers it or not.

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/controls/dialogs/BoiteDeDialogue.h"

namespace essai_ui_observateur_boites {

// The modal dialog box on screen, or null.
inline kc::ui::TNvCustomBoiteDeDialogue* BoiteAffichee() {
  return dynamic_cast<kc::ui::TNvCustomBoiteDeDialogue*>(QApplication::activeModalWidget());
}

// Answers the box with Escape.
inline void Repondre(kc::ui::TNvCustomBoiteDeDialogue& boite) { QTest::keyClick(&boite, Qt::Key_Escape); }

class Observateur {
 public:
  explicit Observateur(std::function<void(kc::ui::TNvCustomBoiteDeDialogue&)> reagir) : FReagir(std::move(reagir)) {
    FMinuterie.setInterval(5);
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] {
      kc::ui::TNvCustomBoiteDeDialogue* boite = BoiteAffichee();
      if (boite == nullptr || boite == FDerniere) return;
      FDerniere = boite;
      Vues.push_back(boite->Caption());
      FReagir(*boite);
    });
    FMinuterie.start();
  }
  // The captions of the boxes seen, in order.
  std::vector<std::string> Vues;

 private:
  std::function<void(kc::ui::TNvCustomBoiteDeDialogue&)> FReagir;
  QPointer<kc::ui::TNvCustomBoiteDeDialogue> FDerniere;
  QTimer FMinuterie;
};

}  // namespace essai_ui_observateur_boites
