// The rich-text frame: the links a click opens (web links only, in both
// modes), the sheet named by FichierRTF (a plain name loads it, any other
// is refused and reads back empty, the content kept), the skin's scroll
// bars shown with a tall page and driving the editor, the two modes, and
// the help box over it (its size from the page, its title edited in
// conception mode) against a reference.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/PanelTitre.h"
#include "ui/controls/dialogs/CadreEditeur.h"
#include "ui/controls/skin/GestionSkin.h"

namespace essai_ui_controls_dialogs_cadre_editeur {

using namespace kc;
using namespace kc::ui;

// The links opened while it lives, instead of the browser.
struct OuvreurEnregistreur {
  OuvreurEnregistreur() {
    FAncien = SetOuvreurLiens([this](const std::string& lien) { Ouverts.push_back(lien); });
  }
  ~OuvreurEnregistreur() { SetOuvreurLiens(FAncien); }
  std::vector<std::string> Ouverts;

 private:
  TOuvreurLiens FAncien;
};

// The centre of the first character of that word in the editor's viewport.
QPoint PositionMot(QTextEdit& editeur, const QString& mot) {
  const QTextCursor trouve = editeur.document()->find(mot);
  if (trouve.isNull()) return {-1, -1};
  QTextCursor debut(editeur.document());
  debut.setPosition(trouve.selectionStart());
  const QRect avant = editeur.cursorRect(debut);
  debut.setPosition(trouve.selectionStart() + 1);
  const QRect apres = editeur.cursorRect(debut);
  return {(avant.x() + apres.x()) / 2, avant.center().y()};
}

TEST(CadreEditeur, OnlyWebLinksAreOpened) {
  struct Cas {
    const char* lien;
    bool ouvert;
  };
  const Cas cas[] = {
      {"http://exemple.fr/page", true},
      {"https://exemple.fr/", true},
      {"HTTPS://exemple.fr/", true},
      {"mailto:secretariat@exemple.fr", false},
      {"file:///bin/sh", false},
      {"file:///tmp/x?http://exemple.fr", false},
      {"cmd:/c calc http://exemple.fr", false},
      {"xhttp://exemple.fr", false},
      {"http:exemple.fr", false},
  };
  for (const TNvModeEditeur mode : {TNvModeEditeur::NvMVisualisation, TNvModeEditeur::NvMConception}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(c.lien) + (mode == TNvModeEditeur::NvMConception ? " conception" : ""));
      OuvreurEnregistreur ouvreur;
      TNvSkinCadreEditeur cadre;
      cadre.resize(300, 200);
      cadre.SetMode(mode);
      cadre.SetTexteRiche(std::string("<p>Voir <a href=\"") + c.lien + "\">ici</a> et ailleurs.</p>");
      cadre.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&cadre));
      QTextEdit& editeur = *cadre.Editeur();
      const QPoint lien = PositionMot(editeur, "ici");
      ASSERT_EQ(editeur.anchorAt(lien).toStdString(), c.lien);
      // A click beside the link opens nothing.
      QTest::mouseClick(editeur.viewport(), Qt::LeftButton, {}, PositionMot(editeur, "ailleurs"));
      EXPECT_TRUE(ouvreur.Ouverts.empty());
      QTest::mouseClick(editeur.viewport(), Qt::LeftButton, {}, lien);
      if (c.ouvert)
        EXPECT_EQ(ouvreur.Ouverts, std::vector<std::string>{c.lien});
      else
        EXPECT_TRUE(ouvreur.Ouverts.empty());
    }
  }
}

TEST(CadreEditeur, FichierRTFLoadsASheetByPlainNameOnly) {
  TNvSkinCadreEditeur cadre;
  cadre.SetFichierRTF("FicheIdentification");
  EXPECT_EQ(cadre.FichierRTF(), "FicheIdentification");
  const QString texte = cadre.Editeur()->toPlainText();
  EXPECT_TRUE(texte.contains("Valider")) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QString::fromUtf8("Après trois essais"))) << texte.toStdString();
  // The sheet's page: 320 x 90, margins of 8.
  EXPECT_EQ(cadre.size(), QSize(320, 90));
  EXPECT_EQ(cadre.FormatPage(), (TFormatPage{320, 90, 8, 8, 8, 8}));
  EXPECT_EQ(cadre.Editeur()->document()->rootFrame()->frameFormat().leftMargin(), 8);

  for (const char* nom : {"../fiches/FicheIdentification", "sous/FicheIdentification", "sous\\FicheIdentification",
                          "..", "/etc/passwd", "Inconnue"}) {
    SCOPED_TRACE(nom);
    cadre.SetTexteRiche("<p>Contenu gard\xC3\xA9</p>");
    const QString avant = cadre.Editeur()->toHtml();
    cadre.SetFichierRTF(nom);
    EXPECT_EQ(cadre.FichierRTF(), "");
    EXPECT_EQ(cadre.Editeur()->toHtml(), avant);
  }
}

TEST(CadreEditeur, TallPageShowsBothBarsThatDriveTheEditor) {
  TNvSkinCadreEditeur cadre;
  cadre.resize(200, 120);
  cadre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cadre));
  cadre.SetTexteRiche("<p>Court.</p>");
  EXPECT_TRUE(cadre.ScrollBarVert()->isHidden());
  EXPECT_TRUE(cadre.ScrollBarHor()->isHidden());
  EXPECT_EQ(cadre.Editeur()->size(), cadre.size());

  std::string long_;
  for (int i = 0; i < 40; ++i) long_ += "<p>Ligne " + std::to_string(i) + "</p>";
  cadre.SetTexteRiche(long_);
  // Taller, not wider: both bars, 18 pixels along the edges, the editor
  // 18 pixels narrower and lower.
  ASSERT_TRUE(cadre.ScrollBarVert()->isVisible());
  EXPECT_TRUE(cadre.ScrollBarHor()->isVisible());
  EXPECT_EQ(cadre.ScrollBarVert()->geometry(), QRect(200 - 18, 0, 18, 120 - 18));
  EXPECT_EQ(cadre.ScrollBarHor()->geometry(), QRect(0, 120 - 18, 200 - 18, 18));
  EXPECT_EQ(cadre.Editeur()->size(), QSize(200 - 18, 120 - 18));
  // The text wraps at the editor's width, never under the bar.
  EXPECT_EQ(cadre.Editeur()->document()->textWidth(), 200 - 18);
  EXPECT_EQ(cadre.Editeur()->horizontalScrollBar()->maximum(), 0);
  QScrollBar& barre = *cadre.ScrollBarVert();
  QScrollBar& interne = *cadre.Editeur()->verticalScrollBar();
  ASSERT_GT(barre.maximum(), 0);
  EXPECT_EQ(barre.maximum(), interne.maximum());
  // The skin's bar moves the editor, the editor's scrolling moves the bar.
  barre.setValue(barre.maximum() / 2);
  EXPECT_EQ(interne.value(), barre.maximum() / 2);
  interne.setValue(7);
  EXPECT_EQ(barre.value(), 7);
  // A caret moved to the end scrolls the editor and the bar follows.
  cadre.SetMode(TNvModeEditeur::NvMConception);
  QTextCursor fin(cadre.Editeur()->document());
  fin.movePosition(QTextCursor::End);
  cadre.Editeur()->setTextCursor(fin);
  cadre.Editeur()->ensureCursorVisible();
  EXPECT_EQ(barre.value(), interne.value());
  EXPECT_GT(barre.value(), 7);

  // Short again: the bars go, the editor takes the whole frame.
  cadre.SetTexteRiche("<p>Court.</p>");
  EXPECT_TRUE(cadre.ScrollBarVert()->isHidden());
  EXPECT_TRUE(cadre.ScrollBarHor()->isHidden());
  EXPECT_EQ(cadre.Editeur()->size(), cadre.size());
}

TEST(CadreEditeur, SkinnedBarsAgainstTheirReference) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  TNvSkinCadreEditeur cadre(nullptr, skin);
  cadre.resize(220, 110);
  std::string texte;
  for (int i = 1; i <= 12; ++i) texte += "<p>Paragraphe " + std::to_string(i) + "</p>";
  cadre.SetTexteRiche(texte);
  cadre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cadre));
  ASSERT_EQ(cadre.ScrollBarVert()->GetSkinDataPack(), skin);
  ASSERT_TRUE(cadre.ScrollBarVert()->isVisible());
  EXPECT_EQ(cadre.Editeur()->document()->textWidth(), 220 - 18);
  // At the end: the last paragraph shown, the thumb at the bottom.
  cadre.ScrollBarVert()->setValue(cadre.ScrollBarVert()->maximum());
  EXPECT_EQ(cadre.Editeur()->verticalScrollBar()->value(), cadre.ScrollBarVert()->maximum());
  EXPECT_TRUE(kc::essai::ui::ResembleReference(cadre, "cadre_editeur_barres"));
}

TEST(CadreEditeur, ConceptionEditsVisualisationOnlyShows) {
  TNvSkinCadreEditeur cadre;
  cadre.resize(300, 100);
  cadre.SetTexteRiche("<p>Texte</p>");
  cadre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cadre));
  QTextEdit& editeur = *cadre.Editeur();
  EXPECT_TRUE(editeur.isReadOnly());
  EXPECT_EQ(editeur.focusPolicy(), Qt::NoFocus);
  QTest::keyClicks(&editeur, "xyz");
  EXPECT_EQ(editeur.toPlainText(), "Texte");

  cadre.SetMode(TNvModeEditeur::NvMConception);
  EXPECT_FALSE(editeur.isReadOnly());
  editeur.setFocus();
  editeur.moveCursor(QTextCursor::End);
  QTest::keyClicks(&editeur, " ajout");
  EXPECT_EQ(editeur.toPlainText(), "Texte ajout");
  // The rich text read back holds what was typed, and goes into another frame.
  TNvSkinCadreEditeur copie;
  copie.SetTexteRiche(cadre.TexteRiche());
  EXPECT_EQ(copie.Editeur()->toPlainText(), "Texte ajout");
}

TEST(MrFicheEditeur, SizedToTheSheetAndTitleEditedInConception) {
  TNvMrFicheEditeur boite(nullptr, "FicheIdentification", nullptr, TNvModeEditeur::NvMVisualisation);
  ASSERT_NE(boite.CadreEditeur(), nullptr);
  EXPECT_EQ(boite.CadreEditeur()->TypeEditeur(), TNvTypeEditeur::NvAide);
  EXPECT_EQ(boite.CadreEditeur()->FichierRTF(), "FicheIdentification");
  EXPECT_EQ(boite.Boutons(), BoutonsBD({TNvBDBouton::NvBFermer}));
  EXPECT_EQ(boite.ClientWidth(), 320);
  EXPECT_EQ(boite.ClientHeight(), 90);
  EXPECT_EQ(boite.CadreEditeur()->size(), QSize(320, 90));
  EXPECT_EQ(boite.EditTitre(), nullptr);

  boite.SetCaption("Aide");
  boite.SetMode(TNvModeEditeur::NvMConception);
  ASSERT_NE(boite.EditTitre(), nullptr);
  EXPECT_EQ(boite.EditTitre()->text(), "Aide");
  EXPECT_EQ(boite.EditTitre()->geometry().topLeft(), QPoint(24, 2));
  EXPECT_EQ(boite.EditTitre()->width(), boite.PanelTitre()->width() - 32);
  EXPECT_FALSE(boite.CadreEditeur()->Editeur()->isReadOnly());
  boite.EditTitre()->setText("Aide modifi\xC3\xA9" "e");
  EXPECT_EQ(boite.Caption(), "Aide modifi\xC3\xA9" "e");
  boite.SetMode(TNvModeEditeur::NvMVisualisation);
  EXPECT_EQ(boite.EditTitre(), nullptr);
  EXPECT_EQ(boite.Caption(), "Aide modifi\xC3\xA9" "e");
  EXPECT_EQ(boite.PanelTitre()->Caption(), "Aide modifi\xC3\xA9" "e");
}

TEST(MrFicheEditeur, SheetWithASkinAgainstItsReference) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  TNvMrFicheEditeur boite(nullptr, "FicheIdentification", skin, TNvModeEditeur::NvMVisualisation);
  boite.SetCaption("Identification");
  boite.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&boite));
  EXPECT_TRUE(kc::essai::ui::ResembleReference(boite, "mr_fiche_editeur"));
}

}  // namespace essai_ui_controls_dialogs_cadre_editeur
