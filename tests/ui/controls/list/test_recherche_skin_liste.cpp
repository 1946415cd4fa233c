// The skinned list's search window: F3 in the grid (with the search button
// shown) opens it 500 x 60 centred on the grid with its initial text, and
// the line chosen becomes the grid's top row, selected alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <string>

#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "tests/ui/controls/FicheSmartSearchEssai.h"
#include "ui/controls/BoitesSkin.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/SmartSearch.h"
#include "ui/controls/dialogs/FicheSmartSearch.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/list/SkinListe.h"
#include "ui/controls/skin/GestionSkin.h"

namespace essai_ui_controls_list_recherche_skin_liste {

using namespace kc;
using namespace kc::ui;

void Texte(TVespraStringList* l, int c, int ligne, TRect& r, TListVespraDrawState) {
  l->GetCanvasDeDessin()->TextOut(r.Left, r.Top, (c == 0 ? "C" : "N") + std::to_string(ligne));
}

using essai_ui_controls_fiche_smart_search::FicheOuverte;
using essai_ui_controls_fiche_smart_search::Skins;

void F3(QWidget& w) {
  QKeyEvent e(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

TEST(RechercheSkinListe, F3OpensTheSearchAndTheChosenLineGoesToTheTop) {
  Skins s;
  TNvSkinListe l;
  l.setGeometry(400, 300, 300, 200);
  TVespraStringList& g = *l.Grille();
  g.AjouterColonneAvecProcedures("Code", 60, "", nullptr, &Texte, nullptr, &Texte);
  g.AjouterColonneAvecProcedures("Nom", 60, "", nullptr, &Texte, nullptr, &Texte);
  g.SetRowCount(21);
  l.show();
  QApplication::processEvents();
  g.AjouterLigneSelection(2);
  // Without the search button F3 does nothing.
  F3(g);
  EXPECT_EQ(FicheOuverte(), nullptr);
  l.SetAvecBouton(TypeBoutonListe::Recherche, true);
  QRect geometrie;
  std::string initial;
  QTimer::singleShot(0, [&] {
    TFicheSmartSearch* f = FicheOuverte();
    ASSERT_NE(f, nullptr);
    geometrie = f->geometry();
    TNvbsSkinSmartSearch* e = f->SmartSearch();
    initial = e->text().toStdString();
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClicks(e, "n12");
    QCoreApplication::processEvents();
    QTest::keyClick(e, Qt::Key_Down);
    QCoreApplication::processEvents();
    QTest::keyClick(e->Fenetre()->Liste(), Qt::Key_Return);
    QTest::keyClick(e, Qt::Key_Return);
  });
  F3(g);
  EXPECT_EQ(initial, "<Rechercher dans la liste>");
  // Centred on the grid less its panels: the vertical one (its width from
  // the columns' width) and the horizontal one (17).
  const QPoint origine = g.mapToGlobal(QPoint(0, 0));
  const QRect attendu(origine.x() + (g.width() - l.GetLargeurHorsColonnes() - 500) / 2,
                      origine.y() + (g.height() - 17 - 60) / 2, 500, 60);
  EXPECT_EQ(geometrie, attendu);
  EXPECT_EQ(g.LigneHaut(), 12);
  EXPECT_EQ(g.NombreLignesSelectionnees(), 1);
  EXPECT_TRUE(g.EstLigneSelectionnee(12));
}

}  // namespace essai_ui_controls_list_recherche_skin_liste
