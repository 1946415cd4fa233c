// The skinned combo box: the drop-down width rule over a table of widths,
// the width measured in the list's font and given to the shown list (the
// combo box's own when wide enough, the cap at three times its width),
// AutoListSize off keeping a width given, Vider leaving no selection and no
// item, and the list's white background.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <vector>

#include "ui/controls/ComboSkin.h"

namespace essai_ui_controls_combo_skin {

using namespace kc::ui;

TEST(ComboSkin, RegleDeLargeur) {
  struct Cas {
    int combo, texte, items, lignes, barre, attendu;
  };
  for (const Cas& c : std::vector<Cas>{
           {300, 120, 5, 8, 17, 0},     // wide enough
           {140, 120, 5, 8, 17, 0},     // exactly the text plus 20
           {139, 120, 5, 8, 17, 140},   // one pixel short
           {100, 120, 8, 8, 17, 140},   // as many lines as items: no bar
           {100, 120, 9, 8, 17, 157},   // fewer lines than items: the bar
           {80, 400, 5, 8, 17, 240},    // three times the combo box
           {80, 200, 9, 8, 17, 237},    // just under the cap with the bar
           {80, 220, 9, 8, 17, 240},    // the bar pushes it over the cap
       }) {
    EXPECT_EQ(TNvbsSkinComboBox::LargeurListe(c.combo, c.texte, c.items, c.lignes, c.barre), c.attendu)
        << c.combo << " " << c.texte << " " << c.items << " " << c.lignes;
  }
}

// A text at least that wide in the list's font.
QString TexteDeLargeur(const QFont& police, int largeur) {
  QString texte = "Septembre";
  while (QFontMetrics(police).horizontalAdvance(texte) < largeur) texte += " septembre";
  return texte;
}

TEST(ComboSkin, ListeDeroulee) {
  QWidget fenetre;
  fenetre.resize(600, 300);
  auto* combo = new TNvbsSkinComboBox(&fenetre);
  EXPECT_EQ(combo->height(), 17);
  EXPECT_TRUE(combo->AutoListSize());
  ASSERT_NE(dynamic_cast<TNvbsPopupListBox*>(combo->view()), nullptr);
  fenetre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
  const QFont police = combo->view()->font();

  // Short items in a wide combo box: the list takes its width.
  combo->setGeometry(10, 10, 300, 17);
  combo->addItems({"lundi", "mardi"});
  combo->showPopup();
  EXPECT_EQ(combo->ListBoxWidth(), 0);
  EXPECT_EQ(combo->view()->window()->width(), 300);
  combo->hidePopup();

  // A long item: the measured width plus 20, within three times the width.
  combo->setGeometry(10, 10, 120, 17);
  const QString moyen = TexteDeLargeur(police, 150);
  combo->addItem(moyen);
  combo->showPopup();
  const int attendue = QFontMetrics(police).horizontalAdvance(moyen) + 20;
  EXPECT_EQ(combo->ListBoxWidth(), attendue);
  EXPECT_EQ(combo->view()->window()->width(), attendue);
  combo->hidePopup();

  // Too long: three times the combo box; more items than lines: the bar.
  combo->addItem(TexteDeLargeur(police, 800));
  combo->showPopup();
  EXPECT_EQ(combo->ListBoxWidth(), 360);
  EXPECT_EQ(combo->view()->window()->width(), 360);
  combo->hidePopup();
  combo->SetDropDownCount(2);
  combo->removeItem(3);
  combo->CalculerLargeurListe();
  EXPECT_EQ(combo->ListBoxWidth(), attendue + combo->LargeurBarreListe());
  EXPECT_GT(combo->LargeurBarreListe(), 0);

  // AutoListSize off: the width given stays.
  combo->SetAutoListSize(false);
  combo->SetListBoxWidth(200);
  combo->showPopup();
  EXPECT_EQ(combo->ListBoxWidth(), 200);
  EXPECT_EQ(combo->view()->window()->width(), 200);
  combo->hidePopup();
}

TEST(ComboSkin, Vider) {
  TNvbsSkinComboBox combo;
  combo.addItems({"a", "b", "c"});
  combo.setCurrentIndex(2);
  int changements = 0;
  QObject::connect(&combo, &QComboBox::currentIndexChanged, [&changements](int i) {
    EXPECT_EQ(i, -1);
    ++changements;
  });
  combo.Vider();
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(combo.currentText(), "");
  EXPECT_EQ(changements, 1);
}

TEST(ComboSkin, ListeBlanche) {
  TNvbsPopupListBox liste;
  liste.resize(40, 40);
  const QImage image = liste.viewport()->grab().toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
}

}  // namespace essai_ui_controls_combo_skin
