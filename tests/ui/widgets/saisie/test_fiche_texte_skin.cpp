// The text entry window run modally: each way of closing it (Valider, Enter,
// Annuler, Escape, the title's close button), the text trimmed, the form
// widened by a long label, and the typed text shown or masked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/EditsSkin.h"
#include "ui/controls/FlatBoutonImage.h"
#include "ui/controls/PanelTitre.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/widgets/saisie/FicheTexteSkin.h"

namespace essai_ui_widgets_saisie_fiche_texte_skin {

using namespace kc;
using namespace kc::ui;

// The tool modes' skin manager registered for the test's life.
struct GestionInstallee {
  // Built before the constructor body registers it; the destructor body removes the registration
  // while this reference still holds the manager.
  Intf<IGestionSkin> Gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  GestionInstallee() { TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID, Gestion); }
  ~GestionInstallee() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID); }
};

// Runs the action on the text window once it is shown (from the modal
// loop), for as long as it lives.
class QuandAffichee {
 public:
  // SaisirTexteSkin blocks in its modal loop, so the test can only reach the window from a timer
  // that this loop drives. The object must therefore be built before the call.
  explicit QuandAffichee(std::function<void(TFicheTexteSkin&)> action) : FAction(std::move(action)) {
    FMinuterie.setInterval(5);
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* fiche = dynamic_cast<TFicheTexteSkin*>(w); fiche && fiche->isVisible()) {
          // Stopped before the action, so one object plays its action once: no later tick can run
          // it again on this window or on another one.
          FMinuterie.stop();
          FAction(*fiche);
          // Leaves at once, because the action may have closed windows and the rest of the list
          // must not be looked at after it.
          return;
        }
    });
    FMinuterie.start();
  }

 private:
  std::function<void(TFicheTexteSkin&)> FAction;
  // Declared after FAction and so destroyed first: no tick can reach an action that is already
  // gone.
  QTimer FMinuterie;
};

TEST(SaisirTexteSkin, EachWayOfClosingAndTheTrimmedText) {
  GestionInstallee g;
  struct Cas {
    const char* nom;
    std::function<void(TFicheTexteSkin&)> fermer;
    bool resultat;
  };
  const Cas cas[] = {
      {"Valider", [](TFicheTexteSkin& f) { QTest::mouseClick(f.BtnValider(), Qt::LeftButton); }, true},
      {"Enter", [](TFicheTexteSkin& f) { QTest::keyClick(f.EditTexte(), Qt::Key_Return); }, true},
      {"Annuler", [](TFicheTexteSkin& f) { QTest::mouseClick(f.BtnAnnule(), Qt::LeftButton); }, false},
      {"Escape", [](TFicheTexteSkin& f) { QTest::keyClick(f.EditTexte(), Qt::Key_Escape); }, false},
      {"close button",
       [](TFicheTexteSkin& f) {
         // An ASSERT in a lambda leaves only the lambda. If the button is missing, the close() in
         // the calling action still ends the modal loop.
         TNvFlatBoutonImage* fermer = f.PanelTitre()->BoutonControle(TNvCustomPanelTitre::TBouton::Fermer);
         ASSERT_NE(fermer, nullptr);
         QTest::mouseClick(fermer, Qt::LeftButton, {}, QPoint(5, 5));
       },
       false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A cancelled row must find this value untouched, whatever was typed in the edit.
    std::string texte = "avant";
    std::string legende;
    bool focus = false;
    const QuandAffichee quand([&](TFicheTexteSkin& f) {
      legende = f.PanelTitre()->Caption();
      // Read before anything is typed, to see where the window itself puts the focus when it
      // opens.
      focus = f.focusWidget() == f.EditTexte();
      // The edit opens with the caller's text; without this, an accepted row would give "avant
      // abc" instead of "abc".
      f.EditTexte()->clear();
      QTest::keyClicks(f.EditTexte(), "  abc  ");
      if (f.isVisible()) c.fermer(f);
      // Whatever happened, the loop must end.
      if (f.isVisible()) f.close();
    });
    EXPECT_EQ(SaisirTexteSkin("Renommer la publication", 100, "Nom :", texte, false), c.resultat);
    EXPECT_EQ(texte, c.resultat ? "abc" : "avant");
    EXPECT_EQ(legende, "Renommer la publication");
    EXPECT_TRUE(focus);
  }
}

// A short label in clear and a label of 60 characters masked, each compared with the label's own
// geometry so that the font in use does not matter.
TEST(SaisirTexteSkin, ALongLabelWidensTheFormAndThePasswordIsMasked) {
  GestionInstallee g;
  struct Cas {
    std::string label;
    bool motDePasse;
  };
  for (const Cas& c : {Cas{"Nom :", false}, Cas{std::string(60, 'x'), true}}) {
    SCOPED_TRACE(c.motDePasse);
    int largeurClient = 0, attendue = 0;
    QString affiche;
    int longueurMax = 0;
    std::string texte = "ab";
    const QuandAffichee quand([&](TFicheTexteSkin& f) {
      // Typed without clearing first: "ab" must still be there with the caret behind it, which
      // gives "abcd".
      QTest::keyClicks(f.EditTexte(), "cd");
      const QLabel& label = *f.LabelAffecter();
      largeurClient = f.Client()->width();
      // The client width follows the label's right side: a label 400 pixels wide at x = 10 needs
      // 10 + 400 + 281 + 15 = 706.
      attendue = label.x() + label.width() + 281 + 15;
      affiche = f.EditTexte()->displayText();
      longueurMax = f.EditTexte()->maxLength();
      // The edit and the buttons stay at the right.
      EXPECT_EQ(f.EditTexte()->geometry().right(), largeurClient - 9);
      // QRect::right() is x + width - 1, so this leaves 2 free pixels at the right of the button,
      // and the line above leaves 8 beside the edit.
      EXPECT_EQ(f.BtnValider()->geometry().right(), largeurClient - 3);
      QTest::mouseClick(f.BtnValider(), Qt::LeftButton);
      if (f.isVisible()) f.close();
    });
    ASSERT_TRUE(SaisirTexteSkin("Titre", 10, c.label, texte, c.motDePasse));
    EXPECT_EQ(texte, "abcd");
    EXPECT_EQ(largeurClient, attendue);
    EXPECT_EQ(longueurMax, 10);
    // displayText() is what the edit paints, one mask character for each of the four typed, while
    // the returned text stays "abcd".
    EXPECT_EQ(affiche, c.motDePasse ? QString(4, QChar(u'*')) : QString("abcd"));
  }
}

TEST(SaisirTexteSkin, TheButtonsCaptionsAndNoManagerIsAClearError) {
  // No GestionInstallee in this test: the form can be built without a manager, and only
  // SaisirTexteSkin refuses to run.
  TFicheTexteSkin fiche;
  EXPECT_EQ(fiche.BtnValider()->Caption(), "Valider");
  EXPECT_EQ(fiche.BtnAnnule()->Caption(), "Annuler");
  EXPECT_EQ(fiche.Client()->size(), QSize(576, 82));
  std::string texte = "inchangé";
  // Fails here if another test left its manager registered, since the next call would then open a
  // modal window that nobody closes.
  ASSERT_FALSE(TSingletonDictionnaireExtensions::TryGet<IGestionSkin>());
  EXPECT_THROW(SaisirTexteSkin("T", 10, "L", texte, false), Exception);
  EXPECT_EQ(texte, "inchangé");
}

TEST(TexteSaisiNettoye, BlanksAndControlCharactersAtBothEnds) {
  struct Cas {
    const char* entree;
    const char* sortie;
  };
  // Only the ends are cleaned: the blank inside "abc d" stays. The last row guards the UTF-8 bytes
  // of "é", which are negative in a signed char and must not pass for control characters.
  for (const Cas& c : {Cas{"  abc  ", "abc"}, Cas{"\t\r\nabc d\x01", "abc d"}, Cas{"   ", ""}, Cas{"é ", "é"}}) {
    SCOPED_TRACE(c.entree);
    EXPECT_EQ(TexteSaisiNettoye(c.entree), c.sortie);
  }
}

}  // namespace essai_ui_widgets_saisie_fiche_texte_skin
