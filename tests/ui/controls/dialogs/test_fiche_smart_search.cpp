// The search window: Enter answers 1 with the entry chosen, Escape 2 with
// an empty item; the first press in the edit clears the initial text; the
// title band shows the first frame of the magnifying glass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QImage>
#include <QTimer>

#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "tests/ui/controls/FicheSmartSearchEssai.h"
#include "ui/controls/BoitesSkin.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/SmartSearch.h"
#include "ui/controls/dialogs/FicheSmartSearch.h"
#include "ui/controls/skin/GestionSkin.h"

namespace essai_ui_controls_dialogs_fiche_smart_search {

using namespace kc;
using namespace kc::ui;

using essai_ui_controls_fiche_smart_search::FicheOuverte;
using essai_ui_controls_fiche_smart_search::Skins;

// Typing "ab" matches the first two entries when case is ignored, at the start of one and the end
// of the other; "Other" does not contain it.
const std::vector<TStringItem> kEntrees = {{"Abbey Road", nullptr}, {"CAB", nullptr}, {"Other", nullptr}};

TEST(FicheSmartSearch, EnterAnswersTheChosenEntry) {
  Skins s;
  TSmartSearchSettings reglages;
  reglages.SetDefault();
  EXPECT_EQ(reglages.FCaption, "Outil de recherche");
  EXPECT_EQ(reglages.FInitText, "<Taper ici les mots de votre recherche >");
  std::string initial;
  bool effaceAuClic = false;
  // The search window blocks its caller, so the whole scenario is queued first and runs from
  // inside the window's event loop.
  QTimer::singleShot(0, [&] {
    TFicheSmartSearch* f = FicheOuverte();
    ASSERT_NE(f, nullptr);
    TNvbsSkinSmartSearch* e = f->SmartSearch();
    // Read before the click, which wipes it.
    initial = e->text().toStdString();
    // The first press clears the text, without a search.
    QTest::mouseClick(e, Qt::LeftButton);
    effaceAuClic = e->text().isEmpty() && !e->Fenetre()->isVisible();
    QTest::keyClicks(e, "ab");
    // Pending events are handled between keys so that the list has caught up with the text before
    // the next key reaches it.
    QCoreApplication::processEvents();
    QTest::keyClick(e, Qt::Key_Down);
    QCoreApplication::processEvents();
    // The first Down was sent to the edit, this one goes to the list and moves on to the second
    // match, "CAB".
    QTest::keyClick(e->Fenetre()->Liste(), Qt::Key_Down);
    QCoreApplication::processEvents();
    // Two Returns are needed: the one in the list picks the entry, the one in the edit closes the
    // window with mrOk.
    QTest::keyClick(e->Fenetre()->Liste(), Qt::Key_Return);
    QTest::keyClick(e, Qt::Key_Return);
  });
  // Filled beforehand so that a call leaving the result untouched cannot pass.
  TStringItem resultat{"avant", nullptr};
  EXPECT_EQ(TFicheSmartSearch::OuvrirFicheSmartSearch(kEntrees, Rect(50, 50, 600, 90), resultat, reglages), mrOk);
  EXPECT_EQ(initial, reglages.FInitText);
  EXPECT_TRUE(effaceAuClic);
  EXPECT_EQ(resultat.FString, "CAB");
}

TEST(FicheSmartSearch, MagnifyingGlassStripHasSixSquareFrames) {
  TNvPngImage bande;
  ASSERT_TRUE(bande.ChargerRessource("SystemeRechercher"));
  // Square frames side by side make the width a multiple of the height: a strip 20 high would be
  // 120 wide.
  EXPECT_EQ(bande.Image().width(), 6 * bande.Image().height());
}

TEST(FicheSmartSearch, EscapeAnswersCancelWithAnEmptyItem) {
  Skins s;
  TSmartSearchSettings reglages;
  reglages.SetDefault();
  QTimer::singleShot(0, [&] {
    TFicheSmartSearch* f = FicheOuverte();
    ASSERT_NE(f, nullptr);
    TNvbsSkinSmartSearch* e = f->SmartSearch();
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClicks(e, "ab");
    QCoreApplication::processEvents();
    QTest::keyClick(e, Qt::Key_Down);
    QCoreApplication::processEvents();
    // An entry is really picked before Escape, so the test shows that cancelling discards a choice
    // already made, not just that an untouched window answers nothing.
    QTest::keyClick(e->Fenetre()->Liste(), Qt::Key_Return);
    QTest::keyClick(e, Qt::Key_Escape);
  });
  TStringItem resultat{"avant", nullptr};
  EXPECT_EQ(TFicheSmartSearch::OuvrirFicheSmartSearch(kEntrees, Rect(50, 50, 600, 90), resultat, reglages), mrCancel);
  EXPECT_EQ(resultat, TStringItem{});
}

// The form shows over the rectangle it is given (not where a rounded form
// first shows), also after it has shown once.
TEST(FicheSmartSearch, ShowsOverTheRectangleGiven) {
  Skins s;
  TSmartSearchSettings reglages;
  reglages.SetDefault();
  // Three different places in one run, the origin included, so a position remembered from the
  // previous showing would be noticed.
  for (const QRect attendu : {QRect(10, 20, 500, 60), QRect(230, 410, 420, 80), QRect(0, 0, 500, 60)}) {
    SCOPED_TRACE(attendu.x());
    QRect vu;
    QTimer::singleShot(0, [&] {
      TFicheSmartSearch* f = FicheOuverte();
      ASSERT_NE(f, nullptr);
      // Taken while the window is open; if the callback never ran, vu would stay a null rectangle
      // and match none of those expected.
      vu = f->geometry();
      QTest::keyClick(f->SmartSearch(), Qt::Key_Escape);
    });
    TStringItem resultat;
    // QRect's right() is left + width - 1, whereas Rect takes the edge just past the last pixel,
    // hence the + 1. For QRect(10, 20, 500, 60), right() is 509 and bottom() 79, which gives
    // Rect(10, 20, 510, 80).
    TFicheSmartSearch::OuvrirFicheSmartSearch(
        kEntrees, Rect(attendu.left(), attendu.top(), attendu.right() + 1, attendu.bottom() + 1), resultat, reglages);
    EXPECT_EQ(vu, attendu);
  }
}

}  // namespace essai_ui_controls_dialogs_fiche_smart_search
