#include "ui/controls/list/GestionSaisies.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include <memory>
#include <utility>

namespace kc::ui {

namespace gestion_saisies {

// Watches the application's mouse events for the registered edit.
class TFiltreSouris : public QObject {
 public:
  bool eventFilter(QObject* cible, QEvent* evenement) override;
};

struct TDonnees {
  TEtatSaisie Etat = esInit;
  bool ValideeAuClavier = false;
  Intf<IControleDynamiqueSaisie> Controle;
  // The reference the in-progress test reads.
  Intf<IControleDynamiqueSaisie> ControleTest;
  TSingletonGestionSaisies::TypeTestEnSaisie Test;
  std::unique_ptr<TFiltreSouris> Filtre;
};

void Finaliser() { TSingletonGestionSaisies::Finaliser(); }

constinit TEtatSingleton<TDonnees> gEtat(&Finaliser);

bool TestParDefaut() {
  const TDonnees* d = gEtat.Existant();
  return d != nullptr && d->ControleTest && d->ControleTest->EstVisible();
}

// Whether the event is one of those watched: left press and double click;
// right and middle press, release and double click.
bool Surveille(const QEvent& evenement) {
  switch (evenement.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return true;
    case QEvent::MouseButtonRelease:
      return static_cast<const QMouseEvent&>(evenement).button() != Qt::LeftButton;
    default:
      return false;
  }
}

// Inside: the edit itself or one of its descendants, or any target while a
// modal window other than the edit's own is in front.
bool Dedans(QWidget* cible, QWidget* saisie) {
  if (saisie == nullptr) return false;
  if (cible == saisie || saisie->isAncestorOf(cible)) return true;
  QWidget* modale = QApplication::activeModalWidget();
  return modale != nullptr && modale != saisie->window();
}

bool TFiltreSouris::eventFilter(QObject* cible, QEvent* evenement) {
  // The window objects see the event before their widgets: only widgets
  // are judged.
  if (!Surveille(*evenement) || !cible->isWidgetType()) return false;
  TDonnees* d = gEtat.Existant();
  if (d == nullptr || !d->Controle) return false;
  if (Dedans(static_cast<QWidget*>(cible), d->Controle->HandleSaisie())) return false;
  if (TSingletonGestionSaisies::EstEnSaisie()) TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
  return true;
}

}  // namespace gestion_saisies

void TSingletonGestionSaisies::SetEtatSaisie(TEtatSaisie etat) {
  gestion_saisies::TDonnees& d = gestion_saisies::gEtat.Obtenir();
  d.Etat = etat;
  if (etat == esInit) d.ValideeAuClavier = false;
  if (etat == esValidationParClavier) d.ValideeAuClavier = true;
}

TEtatSaisie TSingletonGestionSaisies::EtatSaisie() {
  const gestion_saisies::TDonnees* d = gestion_saisies::gEtat.Existant();
  return d != nullptr ? d->Etat : esInit;
}

bool TSingletonGestionSaisies::SortirSiEnSaisie(bool abandonner) {
  if (!EstEnSaisie()) return false;
  SetEtatSaisie(abandonner ? esAnnulation : esValidationParSortirSiEnSaisie);
  return true;
}

bool TSingletonGestionSaisies::EstEnSaisie() {
  const gestion_saisies::TDonnees* d = gestion_saisies::gEtat.Existant();
  if (d != nullptr && d->Test) return d->Test();
  return gestion_saisies::TestParDefaut();
}

void TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(const Intf<IControleDynamiqueSaisie>& controle) {
  gestion_saisies::TDonnees& d = gestion_saisies::gEtat.Obtenir();
  if (controle) {
    d.Controle = controle;
    d.ControleTest = controle;
    d.Etat = esInit;
    if (!d.Filtre && QCoreApplication::instance() != nullptr) {
      d.Filtre = std::make_unique<gestion_saisies::TFiltreSouris>();
      QCoreApplication::instance()->installEventFilter(d.Filtre.get());
    }
    return;
  }
  d.Filtre.reset();  // a destroyed filter leaves the application's list
  d.Controle = nullptr;
  d.ControleTest = nullptr;
}

bool TSingletonGestionSaisies::SaisieTermineeAvecClavier() {
  const gestion_saisies::TDonnees* d = gestion_saisies::gEtat.Existant();
  return d != nullptr && d->ValideeAuClavier;
}

TSingletonGestionSaisies::TypeTestEnSaisie TSingletonGestionSaisies::DefinirTestEnSaisie(TypeTestEnSaisie test) {
  return std::exchange(gestion_saisies::gEtat.Obtenir().Test, std::move(test));
}

Intf<IControleDynamiqueSaisie> TSingletonGestionSaisies::ControleDynamiqueSaisie() {
  const gestion_saisies::TDonnees* d = gestion_saisies::gEtat.Existant();
  return d != nullptr ? d->Controle : nullptr;
}

void TSingletonGestionSaisies::Finaliser() { gestion_saisies::gEtat.Liberer(); }

}  // namespace kc::ui
