// The help sheets: the title line decoded (plain, with character codes,
// continued with "+", malformed), the sheets read only by a plain name, and
// the help-tip service on a known and an unknown sheet: the known one shown
// modally, answering its closing button, nothing shown for the others.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <string>

#include "core/object/ObjetInterfacable.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/FichesAide.h"
#include "ui/controls/dialogs/BoiteDeDialogue.h"
#include "ui/controls/dialogs/CadreEditeur.h"

namespace essai_ui_controls_fiches_aide {

using namespace kc;
using namespace kc::ui;

// Each case pairs a sheet's text with the title expected in UTF-8: 'El'#232've' joins the quoted
// pieces around code 232, which becomes the two bytes C3 A8.
TEST(FichesAide, TitleLinesDecoded) {
  struct Cas {
    const char* texte;
    const char* titre;
  };
  // An empty title is the answer for a continued line, a doubled apostrophe, an unclosed quote, a
  // # without a number, a surrogate (55296 is D800) or a code too large. The title line must
  // follow a line break, but the text may end right after it, as in the last case.
  const Cas cas[] = {
      {"object E: T\r\n  Titre = 'Aide'\r\nend", "Aide"},
      {"object E: T\n  Titre = 'Aide'\nend", "Aide"},
      {"object E: T\r\n  Titre = 'El'#232've'\r\nend", "El\xC3\xA8ve"},
      {"object E: T\r\n  Titre = 'A'#233#232\r\nend", "A\xC3\xA9\xC3\xA8"},
      {"object E: T\r\n  Titre = 'Premi'#232're partie '+\r\n    'suite'\r\nend", ""},
      {"object E: T\r\n  Titre = 'L''aide'\r\nend", ""},
      {"object E: T\r\n  Texte = 'Aide'\r\nend", ""},
      {"  Titre = 'sans saut de ligne avant'\r\n", ""},
      {"object E: T\r\n  Titre = 'coup", ""},
      {"object E: T\r\n  Titre = 'A'#x\r\n", ""},
      {"object E: T\r\n  Titre = 'A'#55296\r\n", ""},
      {"object E: T\r\n  Titre = 'A'#99999999999\r\n", ""},
      {"object E: T\r\n  Titre = 'Fin'", "Fin"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(DecoderTitreFiche(c.texte), c.titre);
  }
}

TEST(FichesAide, SheetsAreReadOnlyByAPlainName) {
  // Checked first and fatally: if the known sheet could not be read, the refusals below would
  // prove nothing.
  ASSERT_TRUE(LireFicheAide("FicheIdentification"));
  // Inconnue is a well-formed name without a sheet; the others are refused for their form, even
  // where they end with the name of a sheet that exists.
  for (const char* nom : {"", "../fiches/FicheIdentification", "sous/FicheIdentification", "..", "Inconnue"}) {
    SCOPED_TRACE(nom);
    EXPECT_FALSE(LireFicheAide(nom));
  }
}

TEST(MonsieurFiche, TitleOfAKnownSheetAndNothingForAnUnknownOne) {
  const Intf<IMonsieurFiche> service = NouvelleInterface<IMonsieurFiche, TMonsieurFiche>();
  std::string titre = "avant";
  service->TitreFiche("FicheIdentification", titre);
  EXPECT_EQ(titre, "Identification");
  // titre still holds the first title here, so an empty result shows that an unknown sheet clears
  // the string instead of leaving it.
  service->TitreFiche("Inconnue", titre);
  EXPECT_EQ(titre, "");
}

TEST(MonsieurFiche, ShowsTheSheetModallyAndAnswersItsClosingButton) {
  const Intf<IMonsieurFiche> service = NouvelleInterface<IMonsieurFiche, TMonsieurFiche>();
  bool vue = false, focus = false;
  std::string titre, texte;
  // Armed before AfficherFiche because that call returns only once the box is closed; the timer
  // fires inside its modal loop, while the box is the active modal window.
  QTimer::singleShot(0, [&] {
    auto* boite = dynamic_cast<TNvMrFicheEditeur*>(QApplication::activeModalWidget());
    if (boite == nullptr) return;
    // What is checked later is copied out now, since the box is gone once AfficherFiche has
    // returned.
    vue = boite->isVisible();
    focus = boite->focusWidget() == boite->Bouton(TNvBDBouton::NvBFermer);
    titre = boite->Caption();
    texte = boite->CadreEditeur()->Editeur()->toPlainText().toStdString();
    // Kept last, as the click closes the box and ends the modal loop.
    QTest::mouseClick(boite->Bouton(TNvBDBouton::NvBFermer), Qt::LeftButton);
  });
  EXPECT_EQ(service->AfficherFiche("FicheIdentification"), BoutonVersModalResult(TNvBDBouton::NvBFermer));
  EXPECT_TRUE(vue);
  EXPECT_TRUE(focus);
  EXPECT_EQ(titre, "Identification");
  EXPECT_NE(texte.find("Valider"), std::string::npos) << texte;
  // Closed by Escape: the box's escape kind, Fermer.
  QTimer::singleShot(0, [] {
    if (QWidget* boite = QApplication::activeModalWidget()) QTest::keyClick(boite, Qt::Key_Escape);
  });
  EXPECT_EQ(service->AfficherFiche("FicheIdentification"), BoutonVersModalResult(TNvBDBouton::NvBFermer));
  // The box went with the editor.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<TNvMrFicheEditeur*>(w), nullptr);
}

TEST(MonsieurFiche, NothingShownForAnUnknownOrEmptyName) {
  const Intf<IMonsieurFiche> service = NouvelleInterface<IMonsieurFiche, TMonsieurFiche>();
  for (const char* nom : {"Inconnue", "", "../fiches/FicheIdentification"}) {
    SCOPED_TRACE(nom);
    bool montree = false;
    // Were a box shown, this would see it and close it.
    QTimer::singleShot(0, [&] {
      if (QWidget* boite = QApplication::activeModalWidget()) {
        montree = true;
        QTest::keyClick(boite, Qt::Key_Escape);
      }
    });
    EXPECT_EQ(service->AfficherFiche(nom), 0);
    // With no modal loop the timer has not fired yet. Running it here lets montree change, and
    // does so while the variable the lambda refers to still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(montree);
  }
}

}  // namespace essai_ui_controls_fiches_aide
