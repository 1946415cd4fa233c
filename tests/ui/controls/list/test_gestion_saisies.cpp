// The edit-in-progress tracker: leaving an edit from code, the in-progress
// test following the control's visibility, the keyboard flag, and the mouse
// watched while an edit is registered: presses outside end the edit and are
// not delivered, presses on the edit's children and a left release pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <memory>

#include "core/object/ObjetInterfacable.h"
#include "ui/controls/list/GestionSaisies.h"

namespace essai_ui_controls_list_gestion_saisies {

using namespace kc;
using namespace kc::ui;
using G = TSingletonGestionSaisies;

// A widget that counts the mouse events it receives.
class TCompteur : public QWidget {
 public:
  using QWidget::QWidget;
  // Double clicks are counted here as well, since the tests only ask whether something reached the
  // widget.
  int Appuis = 0;
  int Relachements = 0;

 protected:
  // None of the three handlers calls QWidget's own, which would ignore the event and let it climb
  // to the parent. An event on the child is therefore counted there alone and not a second time on
  // the edit around it.
  void mousePressEvent(QMouseEvent*) override { ++Appuis; }
  void mouseDoubleClickEvent(QMouseEvent*) override { ++Appuis; }
  void mouseReleaseEvent(QMouseEvent*) override { ++Relachements; }
};

// Presents a plain widget to the tracker as an edit control. Visibility is read from the widget at
// each call, so a test ends or resumes the edit just by hiding or showing it.
class TControleEssai : public TImplemente<TObjetInterfacable, IControleDynamiqueSaisie> {
 public:
  explicit TControleEssai(QWidget* saisie) : FSaisie(saisie) {}
  bool EstVisible() override { return FSaisie->isVisible(); }
  QWidget* HandleSaisie() override { return FSaisie; }
  bool EstVide() override { return true; }

 private:
  // Not owned: the widget belongs to its parent window, so this control has to be unregistered
  // before that window is destroyed.
  QWidget* FSaisie;
};

// A window with the edit (and a child of it) and another control; a second
// window.
struct Scene {
  // Has to stay the first member: the initialisers below pass its address as parent, and members
  // are built in declaration order. It also deletes the three child widgets.
  QWidget fenetre;
  TCompteur* saisie = new TCompteur(&fenetre);
  TCompteur* enfant = new TCompteur(saisie);
  TCompteur* autre = new TCompteur(&fenetre);
  TCompteur autreFenetre;

  Scene() {
    fenetre.setGeometry(10, 10, 300, 200);
    // The edit covers x 10 to 129 of the window and the other control starts at x 150, so they do
    // not overlap. The child starts at (5, 5) inside the edit, which leaves the edit's own point
    // (2, 2) uncovered.
    saisie->setGeometry(10, 10, 120, 60);
    enfant->setGeometry(5, 5, 40, 30);
    autre->setGeometry(150, 10, 100, 100);
    autreFenetre.setGeometry(400, 10, 100, 100);
    fenetre.show();
    autreFenetre.show();
    // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be used
    // in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&autreFenetre));
  }
  // The tracker is static and outlives the scene. This body runs before the members are destroyed,
  // so the tracker lets go of the control while its widget still exists, and the next test starts
  // with nothing registered.
  ~Scene() { G::AffecterControleDynamiqueSaisie(nullptr); }
  void Enregistrer() {
    G::AffecterControleDynamiqueSaisie(NouvelleInterface<IControleDynamiqueSaisie, TControleEssai>(saisie));
  }
};

TEST(GestionSaisies, LeavingWithoutAnEditChangesNothing) {
  G::AffecterControleDynamiqueSaisie(nullptr);
  // A state other than esInit is set first, so that a refused exit which reset it would be
  // noticed.
  G::SetEtatSaisie(esValidationParClavier);
  EXPECT_FALSE(G::EstEnSaisie());
  EXPECT_FALSE(G::SortirSiEnSaisie(false));
  EXPECT_FALSE(G::SortirSiEnSaisie(true));
  EXPECT_EQ(G::EtatSaisie(), esValidationParClavier);
}

TEST(GestionSaisies, LeavingAnEditAbandonsOrValidates) {
  Scene s;
  for (const bool abandonner : {true, false}) {
    // The second pass starts from the esAnnulation left by the first, so the esInit read next
    // shows that registering a control resets the state.
    s.Enregistrer();
    EXPECT_EQ(G::EtatSaisie(), esInit);
    EXPECT_TRUE(G::SortirSiEnSaisie(abandonner));
    EXPECT_EQ(G::EtatSaisie(), abandonner ? esAnnulation : esValidationParSortirSiEnSaisie);
  }
}

TEST(GestionSaisies, InProgressFollowsTheControlsVisibility) {
  Scene s;
  s.Enregistrer();
  EXPECT_TRUE(G::EstEnSaisie());
  s.saisie->hide();
  EXPECT_FALSE(G::EstEnSaisie());
  EXPECT_FALSE(G::SortirSiEnSaisie(false));
  s.saisie->show();
  EXPECT_TRUE(G::EstEnSaisie());
  G::AffecterControleDynamiqueSaisie(nullptr);
  EXPECT_FALSE(G::EstEnSaisie());
  // A test of the caller's own replaces the default, and gives it back.
  auto ancien = G::DefinirTestEnSaisie([] { return true; });
  // No control is registered at this point and the default test has just answered false, so the
  // true can only come from the lambda.
  EXPECT_TRUE(G::EstEnSaisie());
  // The test is held statically; without giving the default back, the later tests would see an
  // edit in progress all the time.
  G::DefinirTestEnSaisie(std::move(ancien));
  EXPECT_FALSE(G::EstEnSaisie());
}

TEST(GestionSaisies, KeyboardFlagFollowsTheEndingState) {
  Scene s;
  G::SetEtatSaisie(esValidationParClavier);
  EXPECT_TRUE(G::SaisieTermineeAvecClavier());
  // Registering a control leaves the flag; esInit set as a state clears it.
  s.Enregistrer();
  EXPECT_TRUE(G::SaisieTermineeAvecClavier());
  G::SetEtatSaisie(esValidationParClickAilleurs);
  EXPECT_TRUE(G::SaisieTermineeAvecClavier());
  G::SetEtatSaisie(esInit);
  EXPECT_FALSE(G::SaisieTermineeAvecClavier());
  // The same state gave true a few lines above and gives false here: the flag remembers an earlier
  // keyboard ending and is not worked out from the current state.
  G::SetEtatSaisie(esValidationParClickAilleurs);
  EXPECT_FALSE(G::SaisieTermineeAvecClavier());
}

enum class Action { Appui, Relachement, DoubleClic };

TEST(GestionSaisies, ClicksElsewhereEndTheEditAndAreSwallowed) {
  Scene s;
  struct Cas {
    const char* nom;
    // A pointer to member, so the table names a widget of the scene without holding an address; it
    // is resolved on the scene inside the loop.
    TCompteur* Scene::*cible;
    Qt::MouseButton bouton;
    Action action;
    // Whether the target widget receives the event, as opposed to the tracker keeping it.
    bool livre;
    TEtatSaisie etat;
  };
  const Cas cas[] = {
      {"gauche ailleurs", &Scene::autre, Qt::LeftButton, Action::Appui, false, esValidationParClickAilleurs},
      {"droit ailleurs", &Scene::autre, Qt::RightButton, Action::Appui, false, esValidationParClickAilleurs},
      {"milieu relâché ailleurs", &Scene::autre, Qt::MiddleButton, Action::Relachement, false,
       esValidationParClickAilleurs},
      {"double clic ailleurs", &Scene::autre, Qt::LeftButton, Action::DoubleClic, false, esValidationParClickAilleurs},
      {"gauche relâché ailleurs", &Scene::autre, Qt::LeftButton, Action::Relachement, true, esInit},
      {"gauche sur un enfant de la saisie", &Scene::enfant, Qt::LeftButton, Action::Appui, true, esInit},
      {"droit sur la saisie", &Scene::saisie, Qt::RightButton, Action::Appui, true, esInit},
  };
  for (const Cas& c : cas) {
    s.Enregistrer();
    TCompteur* cible = s.*(c.cible);
    // The scene is shared by all the rows and its counters keep growing, so delivery is judged by
    // the change and not by the total.
    const int avant = cible->Appuis + cible->Relachements;
    const QPoint p(2, 2);
    switch (c.action) {
      case Action::Appui: QTest::mousePress(cible, c.bouton, {}, p); break;
      case Action::Relachement: QTest::mouseRelease(cible, c.bouton, {}, p); break;
      case Action::DoubleClic: QTest::mouseDClick(cible, c.bouton, {}, p); break;
    }
    EXPECT_EQ(cible->Appuis + cible->Relachements > avant, c.livre) << c.nom;
    EXPECT_EQ(G::EtatSaisie(), c.etat) << c.nom;
    // Release what was pressed, out of the tracker's sight.
    G::AffecterControleDynamiqueSaisie(nullptr);
    if (c.action == Action::Appui) QTest::mouseRelease(cible, c.bouton, {}, p);
  }
}

TEST(GestionSaisies, PressInAnotherWindowEndsTheEdit) {
  Scene s;
  s.Enregistrer();
  QTest::mousePress(&s.autreFenetre, Qt::LeftButton, {}, QPoint(5, 5));
  // The first press was kept from the window, so the count of 1 checked further down comes solely
  // from the press sent after unregistering.
  EXPECT_EQ(s.autreFenetre.Appuis, 0);
  EXPECT_EQ(G::EtatSaisie(), esValidationParClickAilleurs);
  // Not watched once the control is unregistered.
  G::AffecterControleDynamiqueSaisie(nullptr);
  QTest::mouseRelease(&s.autreFenetre, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mousePress(&s.autreFenetre, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(s.autreFenetre.Appuis, 1);
  QTest::mouseRelease(&s.autreFenetre, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST(GestionSaisies, PressOutsideWithoutAnEditInProgressIsSwallowedAndChangesNothing) {
  Scene s;
  s.Enregistrer();
  // The control stays registered while hidden: the mouse is still watched and the press swallowed,
  // but there is no edit in progress to end, hence the unchanged esInit.
  s.saisie->hide();
  QTest::mousePress(s.autre, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(s.autre->Appuis, 0);
  EXPECT_EQ(G::EtatSaisie(), esInit);
  G::AffecterControleDynamiqueSaisie(nullptr);
  QTest::mouseRelease(s.autre, Qt::LeftButton, {}, QPoint(2, 2));
}

TEST(GestionSaisies, AnotherModalWindowInFrontCountsAsInside) {
  Scene s;
  TCompteur modale;
  // Qt applies a modality change only when the window is next shown, so this has to come before
  // show().
  modale.setWindowModality(Qt::ApplicationModal);
  modale.setGeometry(600, 10, 80, 80);
  modale.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&modale));
  ASSERT_EQ(QApplication::activeModalWidget(), &modale);
  s.Enregistrer();
  QTest::mousePress(&modale, Qt::LeftButton, {}, QPoint(5, 5));
  // Unlike the press in an ordinary second window, this one is delivered and leaves the edit open.
  EXPECT_EQ(modale.Appuis, 1);
  EXPECT_EQ(G::EtatSaisie(), esInit);
  QTest::mouseRelease(&modale, Qt::LeftButton, {}, QPoint(5, 5));
  modale.hide();
}

}  // namespace essai_ui_controls_list_gestion_saisies
