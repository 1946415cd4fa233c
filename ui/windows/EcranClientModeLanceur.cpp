/*
 * Builds a main window with a one-entry menu and an empty central panel, and tells its owner when
 * it has closed. The wrapper owns the Qt window, which keeps a reference back to it; the menu
 * entry and Fermer both go through close(), so one close handler does the reporting.
 */
#include "ui/windows/EcranClientModeLanceur.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace kc::ui {

// The Qt window itself: closing it is reported to the owner once.
class TEcranClientModeLanceur::TFenetre : public QMainWindow {
 public:
  explicit TFenetre(TEcranClientModeLanceur& proprietaire) : FProprietaire(proprietaire) {}

 protected:
  void closeEvent(QCloseEvent* evenement) override {
    // The base class runs first because the event's accepted state is read just after; a refused
    // close reports nothing.
    QMainWindow::closeEvent(evenement);
    if (!evenement->isAccepted() || FFermee) return;
    // Set before the callback, so a callback that closes the window again does not fire twice. It
    // is not reset: a window shown again and closed again stays silent.
    FFermee = true;
    if (FProprietaire.SurFermeture) FProprietaire.SurFermeture();
  }

 private:
  TEcranClientModeLanceur& FProprietaire;
  bool FFermee = false;
};

TEcranClientModeLanceur::TEcranClientModeLanceur(const std::string& titre) : F(std::make_unique<TFenetre>(*this)) {
  F->setObjectName(QStringLiteral("EcranClientModeLanceur"));
  // The client panel: the whole area below the menu bar.
  auto* panelClient = new QWidget(F.get());
  panelClient->setObjectName(QStringLiteral("PanelClient"));
  panelClient->setAutoFillBackground(true);
  F->setCentralWidget(panelClient);

  QMenu* fichier = F->menuBar()->addMenu(QStringLiteral("Fichier"));
  fichier->setObjectName(QStringLiteral("MenuFichier"));
  QAction* quitter = fichier->addAction(QStringLiteral("Quitter"));
  quitter->setObjectName(QStringLiteral("ActionQuitter"));
  quitter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  QObject::connect(quitter, &QAction::triggered, F.get(), &QWidget::close);

  // The resize that follows adds the menu bar's hinted height: with a bar of 22 pixels the window
  // becomes 834 × 571.
  MettreAJourCaption(titre);
  // The client area is 834 × 549 below the menu bar.
  F->resize(kLargeurClient, kHauteurClient + F->menuBar()->sizeHint().height());
}

TEcranClientModeLanceur::~TEcranClientModeLanceur() {
  // Destroyed without firing: the owner is going away too.
  SurFermeture = nullptr;
}

void TEcranClientModeLanceur::Afficher() { F->show(); }

void TEcranClientModeLanceur::Fermer() { F->close(); }

bool TEcranClientModeLanceur::Visible() const { return F->isVisible(); }

void TEcranClientModeLanceur::MettreAJourCaption(const std::string& titreApplication, const std::string& utilisateur) {
  std::string caption = titreApplication;
  // "Lanceur" and "op1" give "Lanceur - op1 connecté"; without a user the title stands alone.
  if (!utilisateur.empty()) caption += " - " + utilisateur + " connecté";
  F->setWindowTitle(QString::fromStdString(caption));
}

std::string TEcranClientModeLanceur::Caption() const { return F->windowTitle().toStdString(); }

QMainWindow& TEcranClientModeLanceur::Fenetre() const { return *F; }

}  // namespace kc::ui
