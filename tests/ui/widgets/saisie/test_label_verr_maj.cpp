// The caps-lock warning with a key state of the test's own: hidden while the
// key is off, unreadable or held down, shown at the tick after it turns on;
// its size follows picture and text whatever size was set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "app/langue/ChainesRessources.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/widgets/saisie/EtatClavier.h"
#include "ui/widgets/saisie/LabelVerrMaj.h"

namespace essai_ui_widgets_saisie_label_verr_maj {

using namespace kc;
using namespace kc::ui;

// Three answers: true for on, false for off, and nullopt for a state that cannot be read.
struct TEtatClavierEssai : IEtatClavier {
  std::optional<bool> Etat = false;
  std::optional<bool> VerrMajActive() override { return Etat; }
};

// The test's key state in place for the test's life, then the default.
struct EtatEssai {
  // Shared with the installed state, so a test that writes e.Etat->Etat changes what the label
  // reads next. Declare EtatEssai before the window, so that it outlives the label.
  std::shared_ptr<TEtatClavierEssai> Etat = std::make_shared<TEtatClavierEssai>();
  EtatEssai() { SetEtatClavier(Etat); }
  ~EtatEssai() { SetEtatClavier(nullptr); }
};

// sendEvent delivers before it returns, so VerrMajEnfoncee() can be read right after. It tells
// only that the key is held or released; whether caps lock is on comes from TEtatClavierEssai.
void Touche(QWidget& cible, QEvent::Type genre) {
  QKeyEvent evenement(genre, Qt::Key_CapsLock, Qt::NoModifier);
  QApplication::sendEvent(&cible, &evenement);
}

TEST(LabelVerrMaj, ShownOnlyWhileTheKeyIsOnReadableAndNotHeld) {
  EtatEssai e;
  QWidget fenetre;
  auto* label = new TNvLabelVerrMaj(&fenetre);
  EXPECT_TRUE(label->isHidden());
  EXPECT_EQ(label->Minuterie().interval(), 500);
  EXPECT_TRUE(label->Minuterie().isActive());
  struct Cas {
    std::optional<bool> etat;
    bool enfoncee;
    bool visible;
  };
  // One label goes through the rows in order: the last repeats the first, to show that releasing
  // the key brings back the label hidden by the held row.
  for (const Cas& c : {Cas{true, false, true}, Cas{false, false, false}, Cas{std::nullopt, false, false},
                       Cas{true, true, false}, Cas{true, false, true}}) {
    SCOPED_TRACE(::testing::Message() << c.etat.value_or(-1) << " " << c.enfoncee);
    e.Etat->Etat = c.etat;
    Touche(fenetre, c.enfoncee ? QEvent::KeyPress : QEvent::KeyRelease);
    EXPECT_EQ(VerrMajEnfoncee(), c.enfoncee);
    // Called directly so that no row waits for the 500 ms timer.
    label->MettreAJourVisibilite();
    // isHidden() and not isVisible(): the parent window is never shown, so isVisible() would be
    // false in each row.
    EXPECT_EQ(!label->isHidden(), c.visible);
  }
}

TEST(LabelVerrMaj, TheTimerShowsTheLabelAfterTheKeyTurnsOn) {
  EtatEssai e;
  QWidget fenetre;
  auto* label = new TNvLabelVerrMaj(&fenetre);
  ASSERT_TRUE(label->isHidden());
  // Nothing tells the label of this change, so its own timer has to notice it.
  e.Etat->Etat = true;
  // One tick of 500 ms at most.
  QTRY_VERIFY_WITH_TIMEOUT(!label->isHidden(), 1500);
}

TEST(LabelVerrMaj, SizesItselfToPictureAndTextAtEveryPaint) {
  EtatEssai e;
  // Set before the label is built, which must then be shown from the start without waiting for a
  // tick.
  e.Etat->Etat = true;
  QWidget fenetre;
  auto* label = new TNvLabelVerrMaj(&fenetre);
  ASSERT_FALSE(label->isHidden());
  const std::string texte = rs::NvLabelVerrMaj_RS_TexteAvertissement();
  ASSERT_EQ(texte, "La touche Verr. Maj. est active");
  // With a text 180 pixels wide this gives 12 + 180 + 2 = 194. The height is that of a "W", but
  // never under 12.
  const int largeur = 12 + TNvRetaillageObjet::LargeurTexteSelonPolice(label->Font(), texte) + 2;
  const int hauteur = std::max(12, TNvRetaillageObjet::HauteurTexteSelonPolice(label->Font(), "W"));
  for (QSize taille : {QSize(400, 60), QSize(20, 5)}) {
    label->resize(taille);
    // grab() paints the label even though its window is not shown, and the size is corrected
    // during that paint; both starting sizes must end the same.
    label->grab();
    EXPECT_EQ(label->size(), QSize(largeur, hauteur));
  }
  EXPECT_EQ(label->Font().Color, 0x0000FF);
  EXPECT_TRUE(kc::essai::ui::ResembleReference(*label, "label_verr_maj"));
}

TEST(LabelVerrMaj, TheDefaultKeyStateTellsNothingOffscreen) {
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  SetEtatClavier(nullptr);
  EXPECT_EQ(EtatClavier().VerrMajActive(), std::nullopt);
  QWidget fenetre;
  // On the stack after its parent, so it is destroyed first and the parent does not delete it
  // again.
  TNvLabelVerrMaj label(&fenetre);
  EXPECT_TRUE(label.isHidden());
}

}  // namespace essai_ui_widgets_saisie_label_verr_maj
