// The older wait windows: TFichePatience's size by the parts shown, its
// trace, its end of treatment ended by the button or a hiding, the message
// display built on it; TPatienter's width by its text, and Patienter's
// window gone also when the job fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <stdexcept>
#include <string>

#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/dialogs/FichePatience.h"

namespace essai_ui_controls_dialogs_fiche_patience {

using namespace kc;
using namespace kc::ui;

// The shown windows of that class.
template <class T>
int FenetresVisibles() {
  // The cast also accepts classes derived from T. A window that is hidden but not yet freed is not
  // counted, so zero means nothing is on screen, not that the object is gone.
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<T*>(w) && w->isVisible()) ++n;
  return n;
}

// Each part shown adds its own height to a base of 51: 45 for the button panel, 44 for the gauge,
// 300 for the trace. With all three the client is 45 + 44 + 300 + 51 = 440 high. The trace alone
// widens it from 250 to 590.
TEST(FichePatience, ClientSizeByThePartsShown) {
  const struct {
    bool Gauge, Interruptible, Trace;
    int Hauteur, Largeur;
  } cas[] = {
      {false, false, false, 51, 250},
      {false, true, false, 45 + 51, 250},
      {true, false, false, 44 + 51, 250},
      {false, false, true, 300 + 51, 590},
      {true, true, true, 45 + 44 + 300 + 51, 590},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Gauge << c.Interruptible << c.Trace);
    auto fiche = CreerFichePatience(nullptr, "Programme", "Court", c.Gauge, c.Interruptible, c.Trace, false);
    fiche->show();
    EXPECT_EQ(fiche->Client()->height(), c.Hauteur);
    EXPECT_EQ(fiche->Client()->width(), c.Largeur);
    // The button has two roles, to interrupt the job or to close a finished trace, so either
    // option brings the panel. When both are set, interrupting wins the caption.
    EXPECT_EQ(fiche->PanelBouton()->isVisible(), c.Interruptible || c.Trace);
    EXPECT_EQ(fiche->BtnInterrompre()->Caption(), c.Interruptible ? "&Interrompre" : "&Fermer");
    // A window that cannot be interrupted counts as finished from the start, before any call to
    // FinDeTraitement.
    EXPECT_EQ(fiche->Termine(), !c.Interruptible);
    fiche->hide();
  }
  // A text wider than the rule's width sets it: its width + 2 x 10 + 10.
  const std::string long_(50, 'm');  // (within the screen: a wider form is scaled)
  auto fiche = CreerFichePatience(nullptr, "Programme", long_, false, false, false, false);
  fiche->show();
  const int texte =
      QFontMetrics(VersQFont(fiche->PanelTexte()->Font())).horizontalAdvance(QString::fromStdString(long_));
  // Guards the next check: with a font narrow enough to give 250 or less, the default width would
  // apply and the text rule would go untested.
  ASSERT_GT(texte + 30, 250);
  EXPECT_EQ(fiche->Client()->width(), texte + 30);
  EXPECT_EQ(fiche->PanelTexte()->Caption(), long_);
}

TEST(FichePatience, TraceAppendsOrPrepends) {
  for (bool prepend : {false, true}) {
    auto fiche = CreerFichePatience(nullptr, "Programme", "Texte", false, true, true, prepend);
    // The caller supplies the line end; the window joins the pieces as they are. Prepending
    // therefore turns "un\n" then "deux\n" into "deux\nun\n", with the lines still whole.
    fiche->AjouterTrace("un\n");
    fiche->AjouterTrace("deux\n");
    EXPECT_EQ(fiche->Trace(), prepend ? "deux\nun\n" : "un\ndeux\n");
  }
}

TEST(FichePatience, FermerEndsFinDeTraitementAtOnce) {
  // A second window serves as witness: it must be disabled while the wait window is up and usable
  // again after the hiding.
  QWidget autre;
  autre.show();
  auto fiche = CreerFichePatience(nullptr, "Programme", "Titre", false, true, true, false);
  fiche->show();
  // The simulated click aims at the button's centre, so the button needs a real size first.
  ASSERT_GT(fiche->BtnInterrompre()->width(), 0);
  // A press that never lands must not hang the tests: hidden after 5 s.
  bool secours = false;
  QTimer::singleShot(5000, fiche.get(), [&] {
    secours = true;
    fiche->hide();
  });
  EXPECT_FALSE(autre.isEnabled());
  bool vu = false;
  // Queued before the call because FinDeTraitement blocks in its own event loop; the click can
  // come from nowhere but a timer fired inside that loop. The flag vu proves that this happened.
  QTimer::singleShot(0, fiche.get(), [&] {
    vu = true;
    EXPECT_EQ(fiche->BtnInterrompre()->Caption(), "&Fermer");
    EXPECT_TRUE(fiche->BtnInterrompre()->isEnabled());
    // The closing line is already in the trace while the window waits, so the user sees that the
    // job is over before pressing the button.
    EXPECT_TRUE(fiche->Trace().ends_with("Fin de traitement\n"));
    QTest::mouseClick(fiche->BtnInterrompre(), Qt::LeftButton);
  });
  fiche->FinDeTraitement();
  EXPECT_TRUE(vu);
  EXPECT_FALSE(secours);
  EXPECT_TRUE(fiche->Interrompu());
  EXPECT_TRUE(fiche->Termine());
  // Hiding the window ends it too, and gives the other windows back.
  QTimer::singleShot(0, fiche.get(), [&] { fiche->hide(); });
  fiche->FinDeTraitement();
  EXPECT_TRUE(fiche->Interrompu());
  EXPECT_TRUE(autre.isEnabled());
}

TEST(FichePatience, AMessageWaitsForFermerThenGoes) {
  std::string trace;
  // The function called below blocks and hands back no window, so the callback has to find it
  // among the top-level widgets and press its button to let the call return.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* fiche = dynamic_cast<TFichePatience*>(w); fiche && fiche->isVisible()) {
        // Copied now, since the window is no longer reachable once the call has returned.
        trace = fiche->Trace();
        EXPECT_EQ(fiche->PanelTexte()->Caption(), "Erreur Base de données");
        EXPECT_TRUE(fiche->PanelGauge()->isHidden());
        QTest::mouseClick(fiche->BtnInterrompre(), Qt::LeftButton);
      }
  });
  AfficherMessageFichePatience(nullptr, "Programme", "Erreur Base de données", "La base est verrouillée.");
  EXPECT_EQ(trace, "La base est verrouillée.\nFin de traitement\n");
  EXPECT_EQ(FenetresVisibles<TFichePatience>(), 0);
}

TEST(Patienter, WidthFollowsALongText) {
  TPatienter court("Chargement");
  EXPECT_EQ(court.width(), 172);
  EXPECT_EQ(court.height(), 203);
  EXPECT_EQ(court.Texte()->Caption(), "Chargement");
  const std::string texte = "Chargement de la base des emplois du temps en cours";
  TPatienter long_(texte);
  TFont police = long_.Texte()->Font();
  ASSERT_TRUE(police.Style & fsBold);
  ASSERT_EQ(police.Size, 10);
  const int largeur = QFontMetrics(VersQFont(police)).horizontalAdvance(QString::fromStdString(texte));
  // The label is 4 narrower than the window, so 168 at the width of 172 seen above. The text must
  // overflow that for the next check to measure the text and not the minimum.
  ASSERT_GT(largeur + 4, 172 - 4);
  // A text of 300 pixels gives a window of 316 and a label of 312.
  EXPECT_EQ(long_.width(), largeur + 16);
  EXPECT_EQ(long_.Texte()->width(), long_.width() - 4);
}

TEST(Patienter, AFailingJobStillClosesAndFreesTheWindow) {
  // The procedure is shared by the whole process; an empty one selects the built-in window that
  // this test looks for.
  SetProcedurePatienter({});
  QWidget autre;
  autre.show();
  // A QPointer turns null by itself when its widget is destroyed, so the check after the catch
  // tells a freed window from one merely hidden.
  QPointer<QWidget> pendant;
  try {
    Patienter("Démarrage", [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<TPatienter*>(w); p && p->isVisible()) pendant = p;
      // A failed ASSERT leaves the lambda alone, not the test; the job then ends without throwing
      // and the FAIL below is reached.
      ASSERT_FALSE(pendant.isNull());
      EXPECT_EQ(static_cast<TPatienter*>(pendant.data())->Texte()->Caption(), "Démarrage");
      EXPECT_FALSE(autre.isEnabled());
      throw std::runtime_error("échec");
    });
    FAIL() << "the failure was lost";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "échec");
  }
  EXPECT_TRUE(pendant.isNull());
  EXPECT_TRUE(autre.isEnabled());
}

TEST(Patienter, AnInstalledProcedureRunsTheJob) {
  std::string vu;
  // An installed procedure receives the job and has to run it itself; without the call to travail,
  // fait would stay false.
  SetProcedurePatienter([&](const std::string& texte, const std::function<void()>& travail) {
    vu = texte;
    travail();
  });
  bool fait = false;
  Patienter("Texte", [&] { fait = true; });
  EXPECT_TRUE(fait);
  EXPECT_EQ(vu, "Texte");
  EXPECT_EQ(FenetresVisibles<TPatienter>(), 0);
  // The procedure holds a reference to the local vu, so it must be removed before the test
  // returns.
  SetProcedurePatienter({});
}

}  // namespace essai_ui_controls_dialogs_fiche_patience
