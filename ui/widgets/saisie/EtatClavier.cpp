/*
 * Holds the one shared source of Caps Lock's on/off state and, separately, follows whether the key
 * is held down. EtatClavier makes the X11 source on first use, and again after the source has been
 * set to null. The held state comes from an event filter on the application, so it reads false
 * until SuivreToucheVerrMaj has installed it.
 */
#include "ui/widgets/saisie/EtatClavier.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace kc::ui {

namespace {

std::shared_ptr<IEtatClavier>& EtatCourantClavier() {
  static std::shared_ptr<IEtatClavier> etat;
  return etat;
}

// Follows Caps Lock's presses and releases among the application's events.
class TSuiviVerrMaj : public QObject {
 public:
  explicit TSuiviVerrMaj(QObject* parent) : QObject(parent) {}
  bool Enfoncee = false;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    const QEvent::Type genre = evenement->type();
    if (genre == QEvent::KeyPress || genre == QEvent::KeyRelease) {
      const auto* touche = static_cast<QKeyEvent*>(evenement);
      // Auto-repeat can send further presses and releases while the key stays down; counting them
      // would make Enfoncee flicker.
      if (touche->key() == Qt::Key_CapsLock && !touche->isAutoRepeat()) Enfoncee = genre == QEvent::KeyPress;
    }
    return QObject::eventFilter(objet, evenement);
  }
};

TSuiviVerrMaj* SuiviVerrMaj = nullptr;

}  // namespace

IEtatClavier& EtatClavier() {
  std::shared_ptr<IEtatClavier>& etat = EtatCourantClavier();
  if (!etat) etat = NouvelEtatClavierX11();
  return *etat;
}

void SetEtatClavier(std::shared_ptr<IEtatClavier> etat) { EtatCourantClavier() = std::move(etat); }

void SuivreToucheVerrMaj() {
  QCoreApplication* application = QCoreApplication::instance();
  // Later calls do nothing, so each label can call this from its constructor.
  if (SuiviVerrMaj != nullptr || application == nullptr) return;
  // Owned by the application, gone with it.
  SuiviVerrMaj = new TSuiviVerrMaj(application);
  // Clearing the pointer keeps VerrMajEnfoncee from reading a deleted object and lets a later call
  // start again with a new application.
  QObject::connect(SuiviVerrMaj, &QObject::destroyed, [] { SuiviVerrMaj = nullptr; });
  application->installEventFilter(SuiviVerrMaj);
}

bool VerrMajEnfoncee() { return SuiviVerrMaj != nullptr && SuiviVerrMaj->Enfoncee; }

}  // namespace kc::ui
