// The translatable-text editor: a new editor previews a help box; a kind
// that may not be chosen keeps or gives the first that may (NvAucun when
// none); new buttons reach a previewed box at once; switching keeps the
// text typed in conception mode and the title; the preview fills the editor;
// a sheet read from its text, and a table of sheets refused with the
// editor unchanged.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <string>

#include "core/base/Exception.h"
#include "ui/controls/PanelTitre.h"
#include "ui/controls/dialogs/BoiteDeDialogue.h"
#include "ui/controls/dialogs/CadreEditeur.h"
#include "ui/controls/dialogs/Messages.h"
#include "ui/controls/dialogs/TraductionEditeur.h"

namespace essai_ui_controls_dialogs_traduction_editeur {

using namespace kc;
using namespace kc::ui;
using T = TNvTypeEditeur;
using B = TNvBDBouton;

// The table of kinds is read and written by plain number, which also lets a test ask for numbers
// outside it.
constexpr int Num(T type) { return static_cast<int>(type); }

TEST(TraductionEditeur, NewEditorPreviewsAHelpBox) {
  TNvTraductionEditeur editeur;
  EXPECT_EQ(editeur.TypeCourant(), T::NvAide);
  // The cast checks the class actually built, which the kind's number alone would not prove.
  ASSERT_NE(dynamic_cast<TNvMrFicheEditeur*>(editeur.Boite()), nullptr);
  EXPECT_EQ(editeur.Boite()->objectName(), "BoiteDialogue");
  EXPECT_EQ(editeur.Boite()->parentWidget(), &editeur);
  EXPECT_FALSE(editeur.Boite()->isWindow());
  EXPECT_EQ(editeur.Cadre()->TypeEditeur(), T::NvAide);
  EXPECT_TRUE(editeur.Cadre()->Apercu());
  // The defaults of the kinds; none outside them.
  EXPECT_EQ(*editeur.Editeur(Num(T::NvAucun)), (TEditeurPossible{false, 0}));
  // Having buttons does not make a kind possible: the flag and the set are separate, and of these
  // kinds only the help box starts with the flag true.
  EXPECT_EQ(*editeur.Editeur(Num(T::NvBoite)), (TEditeurPossible{false, BoutonsBD({B::NvBFermer})}));
  EXPECT_EQ(*editeur.Editeur(Num(T::NvInformation)), (TEditeurPossible{false, BoutonsBD({B::NvBFermer})}));
  EXPECT_EQ(*editeur.Editeur(Num(T::NvConfirmation)), (TEditeurPossible{false, BoutonsBD({B::NvBCancel, B::NvBOK})}));
  EXPECT_EQ(*editeur.Editeur(Num(T::NvAide)), (TEditeurPossible{true, BoutonsBD({B::NvBFermer})}));
  // A number outside the table gives null instead of throwing, so a caller with an unchecked
  // number must test the result.
  EXPECT_EQ(editeur.Editeur(-1), nullptr);
  EXPECT_EQ(editeur.Editeur(5), nullptr);
  // The preview fills the editor, which took its size.
  EXPECT_EQ(editeur.Boite()->geometry(), editeur.rect());
  EXPECT_EQ(editeur.LargeurEditeur(), editeur.Boite()->ClientWidth());
  // Separate: the box is a window of its own, still the editor's.
  TNvTraductionEditeur separe(nullptr, true, nullptr);
  ASSERT_NE(separe.Boite(), nullptr);
  EXPECT_TRUE(separe.Boite()->isWindow());
  // Building a separate editor does not bring its box on screen.
  EXPECT_FALSE(separe.Boite()->isVisible());
}

TEST(TraductionEditeur, KindsThatMayNotBeChosen) {
  TNvTraductionEditeur editeur;
  TNvCustomBoiteDeDialogue* aide = editeur.Boite();
  // Confirmation is not possible by default, so the request is dropped without an error and the
  // current kind stays.
  editeur.SetTypeCourant(T::NvConfirmation);
  EXPECT_EQ(editeur.TypeCourant(), T::NvAide);
  EXPECT_EQ(editeur.Boite(), aide);  // the same box, not rebuilt

  // Aide no longer possible: the first kind that is.
  editeur.SetEditeur(Num(T::NvInformation), {true, BoutonsBD({B::NvBFermer})});
  editeur.SetEditeur(Num(T::NvConfirmation), {true, BoutonsBD({B::NvBYes, B::NvBNo})});
  // The two other kinds had to be allowed first: withdrawing help with nothing else possible would
  // lead to NvAucun. Information is taken because it comes before confirmation in the kinds'
  // order, not because of the order of the calls.
  editeur.SetEditeur(Num(T::NvAide), {false, BoutonsBD({B::NvBFermer})});
  EXPECT_EQ(editeur.TypeCourant(), T::NvInformation);
  ASSERT_NE(editeur.Boite(), nullptr);
  EXPECT_EQ(editeur.Boite()->Boutons(), BoutonsBD({B::NvBFermer}));
  EXPECT_EQ(editeur.Cadre()->TypeEditeur(), T::NvInformation);
  // The information and confirmation kinds preview the message boxes themselves.
  EXPECT_NE(dynamic_cast<TNvInformation*>(editeur.Boite()), nullptr);
  // rfind from position 0 returns 0 only when the caption begins with the prefix. The rest names
  // the running program, so it is not compared.
  EXPECT_EQ(editeur.Boite()->Caption().rfind("Information - ", 0), 0u) << editeur.Boite()->Caption();
  // None possible: the bare frame.
  editeur.SetEditeur(Num(T::NvInformation), {false, BoutonsBD({B::NvBFermer})});
  EXPECT_EQ(editeur.TypeCourant(), T::NvConfirmation);
  EXPECT_NE(dynamic_cast<TNvConfirmation*>(editeur.Boite()), nullptr);
  EXPECT_EQ(editeur.Boite()->Boutons(), BoutonsBD({B::NvBYes, B::NvBNo}));
  // Withdraws the last possible kind. From here Boite is null, while Cadre still exists as a
  // direct child that fills the editor; code using the box must allow for this.
  editeur.SetEditeur(Num(T::NvConfirmation), {false, BoutonsBD({B::NvBYes, B::NvBNo})});
  EXPECT_EQ(editeur.TypeCourant(), T::NvAucun);
  EXPECT_EQ(editeur.Boite(), nullptr);
  ASSERT_NE(editeur.Cadre(), nullptr);
  EXPECT_EQ(editeur.Cadre()->parentWidget(), &editeur);
  EXPECT_EQ(editeur.Cadre()->geometry(), editeur.rect());
  // NvAucun may always be chosen; any other kind gives the bare frame back.
  editeur.SetTypeCourant(T::NvBoite);
  // Here the current kind is already NvAucun, so refusing NvBoite leaves the bare frame in place.
  EXPECT_EQ(editeur.TypeCourant(), T::NvAucun);
}

TEST(TraductionEditeur, NewButtonsReachThePreviewedBoxAtOnce) {
  TNvTraductionEditeur editeur;
  // The kind must be possible before it is chosen, or SetTypeCourant would keep the help box and
  // the test would look at the wrong one.
  editeur.SetEditeur(Num(T::NvConfirmation), {true, BoutonsBD({B::NvBCancel, B::NvBOK})});
  editeur.SetTypeCourant(T::NvConfirmation);
  ASSERT_EQ(editeur.TypeCourant(), T::NvConfirmation);
  TNvCustomBoiteDeDialogue* boite = editeur.Boite();
  ASSERT_NE(boite, nullptr);
  EXPECT_EQ(boite->Boutons(), BoutonsBD({B::NvBCancel, B::NvBOK}));
  editeur.SetEditeur(Num(T::NvConfirmation), {true, BoutonsBD({B::NvBYes, B::NvBNo})});
  // The box is changed in place, so pointers to it stay good. Its buttons are not: the old OK
  // button is gone and Bouton gives null for it.
  EXPECT_EQ(editeur.Boite(), boite);
  EXPECT_EQ(boite->Boutons(), BoutonsBD({B::NvBYes, B::NvBNo}));
  EXPECT_NE(boite->Bouton(B::NvBYes), nullptr);
  EXPECT_EQ(boite->Bouton(B::NvBOK), nullptr);
}

TEST(TraductionEditeur, SwitchingKeepsTypedTextAndTitle) {
  TNvTraductionEditeur editeur;
  editeur.SetEditeur(Num(T::NvBoite), {true, BoutonsBD({B::NvBFermer})});
  editeur.SetTitre("Aide");
  // The literal is cut after the accented letter because a hexadecimal escape takes every hex
  // digit that follows: the b of "but" would be read as part of it. The e further down needs the
  // same cut.
  editeur.SetTexteRiche("<p>D\xC3\xA9" "but</p>");
  editeur.SetMode(TNvModeEditeur::NvMConception);
  auto* aide = dynamic_cast<TNvMrFicheEditeur*>(editeur.Boite());
  ASSERT_NE(aide, nullptr);
  ASSERT_NE(aide->EditTitre(), nullptr);
  EXPECT_EQ(aide->EditTitre()->text(), "Aide");
  editeur.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editeur));
  // Typed in the previewed help box: text and title.
  QTextEdit& texte = *editeur.Cadre()->Editeur();
  texte.setFocus();
  // Without this the keys would go in at the cursor's place, ahead of the existing text.
  texte.moveCursor(QTextCursor::End);
  QTest::keyClicks(&texte, " et fin");
  // Written into the box's own field and not through SetTitre, so the editor has to collect it
  // from there when the kind changes.
  aide->EditTitre()->setText("Aide tap\xC3\xA9" "e");
  // Replaces the help box. The pointers taken from it are not used again: the box, the frame and
  // its text are asked for anew.
  editeur.SetTypeCourant(T::NvBoite);
  ASSERT_EQ(editeur.TypeCourant(), T::NvBoite);
  ASSERT_NE(editeur.Boite(), nullptr);
  EXPECT_EQ(dynamic_cast<TNvMrFicheEditeur*>(editeur.Boite()), nullptr);
  EXPECT_EQ(editeur.Cadre()->Editeur()->toPlainText().toStdString(), "D\xC3\xA9" "but et fin");
  EXPECT_EQ(editeur.Titre(), "Aide tap\xC3\xA9" "e");
  EXPECT_EQ(editeur.Boite()->Caption(), "Aide tap\xC3\xA9" "e");
  EXPECT_EQ(editeur.Cadre()->Mode(), TNvModeEditeur::NvMConception);
  // And back: the help box shows them again; the title follows SetTitre.
  editeur.SetTypeCourant(T::NvAide);
  aide = dynamic_cast<TNvMrFicheEditeur*>(editeur.Boite());
  ASSERT_NE(aide, nullptr);
  EXPECT_EQ(aide->Caption(), "Aide tap\xC3\xA9" "e");
  EXPECT_EQ(editeur.Cadre()->Editeur()->toPlainText().toStdString(), "D\xC3\xA9" "but et fin");
  editeur.SetTitre("Autre");
  // Read through the pointer taken before SetTitre: a new title reaches the present box without
  // rebuilding it.
  EXPECT_EQ(aide->Caption(), "Autre");
}

TEST(TraductionEditeur, PageAndContentSizes) {
  TNvTraductionEditeur editeur;
  // Width, height, then the margins. The size is that of the content; the box adds its own
  // surround, and the editor takes the size of the whole box.
  editeur.SetHeader({260, 70, 4, 4, 4, 4});
  EXPECT_EQ(editeur.LargeurEditeur(), 260);
  EXPECT_EQ(editeur.HauteurEditeur(), 70);
  EXPECT_EQ(editeur.Cadre()->size(), QSize(260, 70));
  EXPECT_EQ(editeur.size(), editeur.Boite()->size());
  editeur.SetLargeurEditeur(300);
  editeur.SetHauteurEditeur(120);
  EXPECT_EQ(editeur.Boite()->ClientWidth(), 300);
  EXPECT_EQ(editeur.Boite()->ClientHeight(), 120);
  EXPECT_EQ(editeur.size(), editeur.Boite()->size());
  // Kept across a switch (saved from the frame).
  editeur.SetEditeur(Num(T::NvAucun), {true, 0});
  editeur.SetTypeCourant(T::NvAucun);
  // Without a box there is no surround, so the frame and the editor both measure exactly the 300 x
  // 120 set above.
  EXPECT_EQ(editeur.Cadre()->size(), QSize(300, 120));
  EXPECT_EQ(editeur.size(), QSize(300, 120));
  // Setting the width and height alone left the margins of the header as they were.
  EXPECT_EQ(editeur.Header().MargeGauche, 4);
}

TEST(TraductionEditeur, SheetReadFromItsText) {
  TNvTraductionEditeur editeur;
  editeur.ChargerDepuisTexte(
      "object NvTraductionEditeur: TNvTraductionEditeur\n"
      "  Titre = 'Pr'#233'sentation'\n"
      "  TexteRiche = '<p>Bonjour</p>'\n"
      "  Header.Largeur = 200\n"
      "  Header.Hauteur = 60\n"
      "  Aide.Possible = False\n"
      "  Confirmation.Possible = True\n"
      "  Confirmation.Boutons = [NvBYes, NvBNo]\n"
      "  TypeCourant = NvConfirmation\n"
      "end\n");
  // The same sheet forbids help and allows confirmation, so the kind it names can be taken.
  EXPECT_EQ(editeur.TypeCourant(), T::NvConfirmation);
  // In the sheet #233 is a character given by its code, placed between two quoted pieces. Code 233
  // is the accented e, held here as the two UTF-8 bytes C3 A9.
  EXPECT_EQ(editeur.Titre(), "Pr\xC3\xA9sentation");
  ASSERT_NE(editeur.Boite(), nullptr);
  EXPECT_EQ(editeur.Boite()->Boutons(), BoutonsBD({B::NvBYes, B::NvBNo}));
  EXPECT_EQ(editeur.Cadre()->Editeur()->toPlainText(), "Bonjour");
  EXPECT_EQ(editeur.LargeurEditeur(), 200);
  EXPECT_EQ(editeur.HauteurEditeur(), 60);
  // A kind the sheet does not allow gives the first it does.
  editeur.ChargerDepuisTexte(
      "object E: TNvTraductionEditeur\n  Boite.Possible = True\n  TypeCourant = NvAide\nend\n");
  // A known kind that is not allowed is replaced, whereas an unknown name such as NvRien makes the
  // whole sheet fail, as the next test shows.
  EXPECT_EQ(editeur.TypeCourant(), T::NvBoite);
  // The help sheet of the program.
  TNvTraductionEditeur fiche(nullptr, true, nullptr);
  fiche.ChargerDepuisRessourceDFM("FicheIdentification");
  EXPECT_EQ(fiche.Titre(), "Identification");
  auto* aide = dynamic_cast<TNvMrFicheEditeur*>(fiche.Boite());
  ASSERT_NE(aide, nullptr);
  EXPECT_EQ(aide->Caption(), "Identification");
  EXPECT_EQ(aide->ClientWidth(), 320);
}

TEST(TraductionEditeur, RefusedSheetsLeaveTheEditorUnchanged) {
  // Each text holds one error: class, property, type of value, kind, boolean, button, range or
  // missing end. Some set a valid title before the error, so an editor that applied properties as
  // it read them would be caught with the title x.
  const char* fiches[] = {
      "object E: TAutreClasse\n  Titre = 'x'\nend\n",
      "object E: TNvTraductionEditeur\n  Titre = 'x'\n  Inconnue = 1\nend\n",
      "object E: TNvTraductionEditeur\n  Titre = 12\nend\n",
      "object E: TNvTraductionEditeur\n  TypeCourant = NvRien\nend\n",
      "object E: TNvTraductionEditeur\n  Aide.Possible = Oui\nend\n",
      "object E: TNvTraductionEditeur\n  Aide.Boutons = [NvBFermer, NvBPlus]\nend\n",
      "object E: TNvTraductionEditeur\n  Aide.Couleur = 1\nend\n",
      "object E: TNvTraductionEditeur\n  Header.Largeur = -1\nend\n",
      "object E: TNvTraductionEditeur\n  Header.Hauteur = 10001\nend\n",
      "object E: TNvTraductionEditeur\n  LargeurEditeur = 'large'\nend\n",
      "object E: TNvTraductionEditeur\n  Titre = 'x'\n",
  };
  TNvTraductionEditeur editeur;
  editeur.SetTitre("Gard\xC3\xA9");
  editeur.SetTexteRiche("<p>Texte gard\xC3\xA9</p>");
  // Kept to check that a refused sheet does not even rebuild the box with the same content.
  TNvCustomBoiteDeDialogue* boite = editeur.Boite();
  for (const char* fiche : fiches) {
    SCOPED_TRACE(fiche);
    // One editor serves for all the sheets, so a change left behind by one refusal would also show
    // in the rounds after it.
    EXPECT_THROW(editeur.ChargerDepuisTexte(fiche), EReadError);
    EXPECT_EQ(editeur.Titre(), "Gard\xC3\xA9");
    EXPECT_EQ(editeur.TypeCourant(), T::NvAide);
    EXPECT_EQ(editeur.Boite(), boite);
    EXPECT_EQ(editeur.Cadre()->Editeur()->toPlainText().toStdString(), "Texte gard\xC3\xA9");
  }
  // The argument is a resource's name and not a path: FicheIdentification loads in the test above
  // but is refused with a directory in front. A failed lookup throws the same exception as a bad
  // sheet, so callers handle one type.
  for (const char* nom : {"Inconnue", "../fiches/FicheIdentification", ""}) {
    SCOPED_TRACE(nom);
    EXPECT_THROW(editeur.ChargerDepuisRessourceDFM(nom), EReadError);
    EXPECT_EQ(editeur.Titre(), "Gard\xC3\xA9");
  }
}

}  // namespace essai_ui_controls_dialogs_traduction_editeur
