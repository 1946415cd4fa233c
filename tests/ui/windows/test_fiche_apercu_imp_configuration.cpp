// The page-range dialog of the print preview: its state when shown for a
// report of no, one or many pages; the choices of pages and the edits'
// limits; the number of copies; closing by its two buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "ui/controls/BoutonSkin.h"
#include "ui/controls/CasesACocher.h"
#include "ui/controls/EditsSkin.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/PanelTitre.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/windows/FicheApercuImpConfiguration.h"

namespace essai_ui_windows_fiche_apercu_imp_configuration {

using namespace kc::ui;

// Types a text into an edit and leaves it with Enter.
void Saisir(QLineEdit& edit, const char* texte) {
  // Emptying first makes the typed text replace the old value. With an empty text nothing is
  // typed, and Enter then submits an empty edit.
  edit.clear();
  QTest::keyClicks(&edit, texte);
  QTest::keyClick(&edit, Qt::Key_Return);
}

std::string Texte(const QLineEdit& edit) { return edit.text().toStdString(); }

TEST(FicheApercuImpConfiguration, StateWhenShownFollowsThePageCount) {
  struct Cas {
    int32_t FPages;
    int32_t FCourante;
    int32_t FPremiere, FDerniere;
    bool FChoix;
  };
  const std::vector<Cas> cas = {
      {0, 0, 0, 0, false},
      {1, 1, 1, 1, false},
      {12, 5, 1, 12, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.FPages);
    // The dialog keeps working on this document after SetDocument, and the tests read the results
    // straight from it. It is declared before the dialog so that it outlives it.
    TDocumentImprime document;
    document.NombrePage = c.FPages;
    document.PageCourante = c.FCourante;
    document.PremierePage = 3;  // a previous range is forgotten
    document.DernierePage = 4;
    // Unlike the page range, the number of copies is kept: the edit must show this 2.
    document.NombreCopie = 2;
    TFicheApercuImpConfiguration fiche;
    fiche.SetDocument(&document);
    fiche.Preparer();
    EXPECT_EQ(document.PremierePage, c.FPremiere);
    EXPECT_EQ(document.DernierePage, c.FDerniere);
    EXPECT_EQ(Texte(*fiche.EditPremierePageImp()), std::to_string(c.FPremiere));
    EXPECT_EQ(Texte(*fiche.EditDernierePageImp()), std::to_string(c.FDerniere));
    EXPECT_EQ(Texte(*fiche.EditNombreCopies()), "2");
    // The choice of all pages is checked and enabled in every case, even for an empty report. The
    // other two choices and both edits need more than one page.
    EXPECT_TRUE(fiche.RadioBoutonToutesLesPages()->Checked());
    EXPECT_FALSE(fiche.RadioBoutonPageEnCours()->Checked());
    EXPECT_FALSE(fiche.RadioBoutonPagesChoisies()->Checked());
    EXPECT_TRUE(fiche.RadioBoutonToutesLesPages()->isEnabled());
    EXPECT_EQ(fiche.RadioBoutonPageEnCours()->isEnabled(), c.FChoix);
    EXPECT_EQ(fiche.RadioBoutonPagesChoisies()->isEnabled(), c.FChoix);
    EXPECT_EQ(fiche.EditPremierePageImp()->isEnabled(), c.FChoix);
    EXPECT_EQ(fiche.EditDernierePageImp()->isEnabled(), c.FChoix);
    EXPECT_EQ(fiche.RadioBoutonPageEnCours()->Caption(), "Page courante (n°" + std::to_string(c.FCourante) + ")");
  }
}

TEST(FicheApercuImpConfiguration, Captions) {
  TDocumentImprime document;
  document.NombrePage = 3;
  document.PageCourante = 2;
  TFicheApercuImpConfiguration fiche;
  fiche.SetDocument(&document);
  fiche.Preparer();
  EXPECT_EQ(fiche.PanelTitre()->Caption(), "Pages à imprimer");
  EXPECT_EQ(fiche.GroupBoxSelectionPage()->Caption(), " Sélection de pages ");
  EXPECT_EQ(fiche.RadioBoutonToutesLesPages()->Caption(), "Toutes");
  EXPECT_EQ(fiche.RadioBoutonPagesChoisies()->Caption(), "Pages de");
  EXPECT_EQ(fiche.LabelA()->text().toStdString(), "à");
  EXPECT_EQ(fiche.LabelNombreCopies()->text().toStdString(), "Nb. de copies");
  EXPECT_EQ(fiche.BoutonImprimer()->Caption(), "Imprimer");
  EXPECT_EQ(fiche.BoutonFermer()->Caption(), "Fermer");
  // Four characters allow numbers up to 9999; QLineEdit drops what is typed beyond the limit.
  EXPECT_EQ(fiche.EditPremierePageImp()->maxLength(), 4);
  EXPECT_EQ(fiche.EditDernierePageImp()->maxLength(), 4);
  EXPECT_EQ(fiche.EditNombreCopies()->maxLength(), 4);
}

TEST(FicheApercuImpConfiguration, ChoicesOfPagesAndTheEditsLimits) {
  TDocumentImprime document;
  document.NombrePage = 12;
  document.PageCourante = 5;
  TFicheApercuImpConfiguration fiche;
  fiche.SetDocument(&document);
  fiche.Preparer();
  // Choosing the current page narrows the range to 5 to 5, which is the starting point of the
  // table below.
  QTest::mouseClick(fiche.RadioBoutonPageEnCours(), Qt::LeftButton, {}, QPoint(5, 8));
  ASSERT_TRUE(fiche.RadioBoutonPageEnCours()->Checked());
  EXPECT_EQ(document.PremierePage, 5);
  EXPECT_EQ(document.DernierePage, 5);
  EXPECT_EQ(Texte(*fiche.EditPremierePageImp()), "5");

  // Each text left in an edit: the range afterwards and what the edit shows.
  struct Cas {
    bool FPremiereEdit;
    const char* FTexte;
    int32_t FPremiere, FDerniere;
    const char* FAffiche;
  };
  // The rows build on each other, so their order matters. The range goes from 5-5 to 3-5 with the
  // first row, stays there through five refused texts, widens to 3-12, shrinks to 12-12, since
  // equal bounds are allowed, and ends at 7-12. A refused text leaves the document alone and the
  // edit returns to the old value; spaces around a number are dropped.
  const std::vector<Cas> cas = {
      {true, "3", 3, 5, "3"},     // within 1 to the last page
      {true, "6", 3, 5, "3"},     // above the last page: the old value
      {true, "0", 3, 5, "3"},     // below 1
      {true, "abc", 3, 5, "3"},   // not a number
      {false, "13", 3, 5, "5"},   // above the page count
      {false, "2", 3, 5, "5"},    // below the first page
      {false, "12", 3, 12, "12"},
      {true, "12", 12, 12, "12"},
      {true, " 7 ", 7, 12, "7"},
  };
  for (const Cas& c : cas) {
    // The trace names the edit as well as the text, because "12" is typed into both.
    SCOPED_TRACE(std::string(c.FPremiereEdit ? "first " : "last ") + c.FTexte);
    QLineEdit& edit = c.FPremiereEdit ? *fiche.EditPremierePageImp() : *fiche.EditDernierePageImp();
    Saisir(edit, c.FTexte);
    EXPECT_EQ(document.PremierePage, c.FPremiere);
    EXPECT_EQ(document.DernierePage, c.FDerniere);
    EXPECT_EQ(Texte(edit), c.FAffiche);
  }

  // The rows left the range at 7-12, so this click has to bring the first page back to 1.
  QTest::mouseClick(fiche.RadioBoutonToutesLesPages(), Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_EQ(document.PremierePage, 1);
  EXPECT_EQ(document.DernierePage, 12);
  EXPECT_EQ(Texte(*fiche.EditDernierePageImp()), "12");
}

TEST(FicheApercuImpConfiguration, NumberOfCopies) {
  TDocumentImprime document;
  document.NombrePage = 2;
  document.NombreCopie = 4;
  TFicheApercuImpConfiguration fiche;
  fiche.SetDocument(&document);
  fiche.Preparer();
  struct Cas {
    const char* FTexte;
    int32_t FCopies;
    const char* FAffiche;
  };
  // Each row starts from the count left by the one before. An empty text after 3 gives 1, not the
  // old value, while "x" after 12 is refused and keeps 12.
  const std::vector<Cas> cas = {{"3", 3, "3"}, {"", 1, "1"}, {"0", 1, "1"}, {"12", 12, "12"}, {"x", 12, "12"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.FTexte);
    Saisir(*fiche.EditNombreCopies(), c.FTexte);
    EXPECT_EQ(document.NombreCopie, c.FCopies);
    EXPECT_EQ(Texte(*fiche.EditNombreCopies()), c.FAffiche);
  }
}

TEST(FicheApercuImpConfiguration, PrintMarksTheDocumentCloseClearsTheMark) {
  struct Cas {
    bool FImprimer;
    int FResultat;
  };
  for (const Cas c : {Cas{true, 1}, Cas{false, 2}}) {
    SCOPED_TRACE(c.FImprimer);
    TDocumentImprime document;
    document.NombrePage = 4;
    document.PageCourante = 3;
    // The mark starts as the opposite of what the case expects, so the clicked button has to
    // change it for the test to pass.
    document.ImprimerDepuisConfig = !c.FImprimer;
    // Preparer is not called in this test, yet the handler below expects a last page of 4: showing
    // the dialog has to set the range by itself.
    TFicheApercuImpConfiguration fiche;
    fiche.SetDocument(&document);
    bool vue = false;
    QTimer minuterie;
    minuterie.setInterval(5);
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
      if (!fiche.isVisible()) return;
      // Stopped before the clicks, so that the answer is given once even if they let further
      // events run.
      minuterie.stop();
      vue = true;
      // Shown: the whole range, then the current page chosen.
      EXPECT_EQ(document.DernierePage, 4);
      QTest::mouseClick(fiche.RadioBoutonPageEnCours(), Qt::LeftButton, {}, QPoint(5, 8));
      QTest::mouseClick(c.FImprimer ? fiche.BoutonImprimer() : fiche.BoutonFermer(), Qt::LeftButton);
      if (fiche.isVisible()) fiche.close();  // the loop must end whatever happened
    });
    // Started before ShowModal, which returns only once the dialog is closed; the timer fires from
    // the event loop that runs meanwhile.
    minuterie.start();
    EXPECT_EQ(fiche.ShowModal(), c.FResultat);
    // Shows that the handler really ran, so the result comes from its clicks on a visible dialog.
    ASSERT_TRUE(vue);
    EXPECT_EQ(document.ImprimerDepuisConfig, c.FImprimer);
    // The chosen page 3 stays in the document for both buttons: closing clears the print mark but
    // does not restore the range of 1 to 4.
    EXPECT_EQ(document.PremierePage, 3);
    EXPECT_EQ(document.DernierePage, 3);
  }
}

// Shown for a report of twelve pages, the current page being the fifth.
TEST(FicheApercuImpConfiguration, ShownMatchesItsReference) {
  TDocumentImprime document;
  document.NombrePage = 12;
  document.PageCourante = 5;
  TFicheApercuImpConfiguration fiche;
  fiche.SetDocument(&document);
  fiche.show();
  // The picture is compared only after the window is exposed, once it has its final layout on the
  // platform.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
  EXPECT_TRUE(kc::essai::ui::ResembleReference(fiche, "fiche_apercu_imp_configuration"));
}

}  // namespace essai_ui_windows_fiche_apercu_imp_configuration
