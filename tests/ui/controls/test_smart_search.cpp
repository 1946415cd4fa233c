// The smart search: what typing lists (several words in any order, ASCII
// letters only ignoring case), the window hidden for a too short text, the
// status texts, the keys in the edit and in the list, a press on an entry,
// the minimums of the drop-down sizes, the window's placement, and a
// picture of the list with its highlighted matches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/controls/BoitesSkin.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/SmartSearch.h"

namespace essai_ui_controls_smart_search {

using namespace kc;
using namespace kc::ui;
using kc::essai::ui::ResembleReference;

struct Scene {
  QWidget fenetre;
  TNvbsSkinSmartSearch* edit = new TNvbsSkinSmartSearch(&fenetre);
  std::vector<std::string> demandes;

  explicit Scene(std::vector<std::string> entrees = {"Abbey Road", "CAB", "Other", "Le Grand Bleu", "bleu grandiose",
                                                     "grand seul", "été", "ÉTÉ", "Grand"}) {
    fenetre.setGeometry(100, 100, 300, 60);
    edit->setGeometry(10, 10, 200, 20);
    for (const std::string& e : entrees) edit->Elements().push_back({e, nullptr});
    edit->OnUpdateValueNeeded = [this](TNvbsSkinSmartSearch*, const std::string& texte) { demandes.push_back(texte); };
    fenetre.show();
    fenetre.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    edit->setFocus();
  }
  ~Scene() { edit->Fenetre()->Cacher(); }
  // Types the text over the edit's and lets the queued search run.
  void Taper(const char* texte) {
    edit->clear();
    QCoreApplication::processEvents();
    demandes.clear();
    const QString q = QString::fromUtf8(texte);
    // The toolkit's test keyboard knows ASCII only: the others are inserted as typed.
    if (q.toLatin1() == QByteArray(texte))
      QTest::keyClicks(edit, texte);
    else
      edit->insert(q);
    QCoreApplication::processEvents();
  }
  std::vector<std::string> Resultats() const {
    std::vector<std::string> r;
    for (const TStringItem& e : edit->Fenetre()->Resultats()) r.push_back(e.FString);
    return r;
  }
};

using V = std::vector<std::string>;

TEST(SmartSearch, TypingListsTheEntriesHoldingEveryWord) {
  struct Cas {
    const char* texte;
    V attendus;
    bool visible;
    const char* statut;
  };
  const std::vector<Cas> cas = {
      {"ab", {"Abbey Road", "CAB"}, true, "2 résultats "},
      {"grand bleu", {"Le Grand Bleu", "bleu grandiose"}, true, "2 résultats "},
      {"bleu  grand", {"Le Grand Bleu", "bleu grandiose"}, true, "2 résultats "},
      {"seul gr", {"grand seul"}, true, "1 résultat "},
      // Accented letters keep their case.
      {"ét", {"été"}, true, "1 résultat "},
      {"ÉT", {"ÉTÉ"}, true, "1 résultat "},
      {"zz", {}, false, "Aucun résultat "},
  };
  Scene s;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    s.Taper(c.texte);
    EXPECT_EQ(s.Resultats(), c.attendus);
    EXPECT_EQ(s.edit->Fenetre()->isVisible(), c.visible);
    EXPECT_EQ(s.edit->Fenetre()->Statut()->text().toStdString(), c.statut);
    // One search for the whole typed text, told before it runs.
    ASSERT_FALSE(s.demandes.empty());
    EXPECT_EQ(s.demandes.back(), c.texte);
  }
}

TEST(SmartSearch, TooShortTextHidesTheWindow) {
  Scene s;
  for (const char* court : {"a", "   a", "a  "}) {
    SCOPED_TRACE(std::string("\"") + court + "\"");
    s.Taper("ab");
    ASSERT_TRUE(s.edit->Fenetre()->isVisible());
    s.Taper(court);
    EXPECT_FALSE(s.edit->Fenetre()->isVisible());
  }
}

TEST(SmartSearch, StatusTextCanBeChangedByTheOwner) {
  Scene s;
  std::vector<int> comptes;
  s.edit->OnStatusBarInfo = [&comptes](TNvbsSkinSmartSearch*, int n, std::string& texte) {
    comptes.push_back(n);
    texte = "[" + texte + "]";
  };
  s.Taper("ab");
  EXPECT_EQ(s.edit->Fenetre()->Statut()->text().toStdString(), "[2 résultats ]");
  s.Taper("qq");
  EXPECT_EQ(s.edit->Fenetre()->Statut()->text().toStdString(), "[Aucun résultat ]");
  EXPECT_EQ(comptes, (std::vector<int>{2, 0}));
}

TEST(SmartSearch, KeysInTheEditAndInTheList) {
  Scene s;
  struct TCompteur {
    int n = 0;
    void Choisi(QObject*) { ++n; }
  } compteur;
  const int& choix = compteur.n;
  s.edit->OnItemSelected = TNotifyEvent(&compteur, &TCompteur::Choisi);
  auto* liste = s.edit->Fenetre()->Liste();
  // Escape in the edit hides.
  s.Taper("ab");
  QTest::keyClick(s.edit, Qt::Key_Escape);
  EXPECT_FALSE(s.edit->Fenetre()->isVisible());
  // Down opens on the first entry (none equals the text) and gives the list the focus.
  QTest::keyClick(s.edit, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_TRUE(s.edit->Fenetre()->isVisible());
  EXPECT_EQ(liste->currentRow(), 0);
  // Down and Up move; Up on the first gives the focus back and hides.
  QTest::keyClick(liste, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_EQ(liste->currentRow(), 1);
  QTest::keyClick(liste, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_EQ(liste->currentRow(), 1) << "the last entry stays";
  QTest::keyClick(liste, Qt::Key_Up);
  QCoreApplication::processEvents();
  EXPECT_EQ(liste->currentRow(), 0);
  QTest::keyClick(liste, Qt::Key_Up);
  EXPECT_FALSE(s.edit->Fenetre()->isVisible());
  // Enter in the list chooses: the entry in the edit, the caret at the end, no new search.
  QTest::keyClick(s.edit, Qt::Key_Down);
  QCoreApplication::processEvents();
  QTest::keyClick(liste, Qt::Key_Down);
  QCoreApplication::processEvents();
  s.demandes.clear();
  QTest::keyClick(liste, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(choix, 1);
  EXPECT_EQ(s.edit->text(), "CAB");
  EXPECT_EQ(s.edit->cursorPosition(), 3);
  EXPECT_EQ(s.edit->ElementChoisi().FString, "CAB");
  EXPECT_TRUE(s.demandes.empty());
  EXPECT_FALSE(s.edit->Fenetre()->isVisible());
  // Down with an entry equal to the text (ignoring case) opens on it; Enter in the edit selects it.
  s.Taper("grand");
  QTest::keyClick(s.edit, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_EQ(liste->currentRow(), 3);
  liste->setCurrentRow(0);
  s.edit->activateWindow();
  s.edit->setFocus();
  QTest::keyClick(s.edit, Qt::Key_Return);
  EXPECT_FALSE(s.edit->Fenetre()->isVisible());
  EXPECT_EQ(liste->currentRow(), 3);
  // Down with no entry does nothing.
  s.Taper("qq");
  QTest::keyClick(s.edit, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_FALSE(s.edit->Fenetre()->isVisible());
  // A press on an entry chooses it.
  s.Taper("grand");
  ASSERT_TRUE(s.edit->Fenetre()->isVisible());
  const QRect r = liste->visualItemRect(liste->item(1));
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(s.edit->text(), "bleu grandiose");
  EXPECT_EQ(choix, 2);
  EXPECT_FALSE(s.edit->Fenetre()->isVisible());
  // Escape in the list gives the focus back and hides.
  s.Taper("ab");
  QTest::keyClick(s.edit, Qt::Key_Down);
  QCoreApplication::processEvents();
  QTest::keyClick(liste, Qt::Key_Escape);
  EXPECT_FALSE(s.edit->Fenetre()->isVisible());
  EXPECT_EQ(s.edit->cursorPosition(), 2);
}

TEST(SmartSearch, HighlightChangeIsToldAndTheWatchHidesWithoutFocus) {
  Scene s;
  std::vector<std::string> changes;
  s.edit->OnDropDownChange = [&changes](TNvbsSkinSmartSearch*, const std::string& texte, void*, QObject* apercu) {
    EXPECT_EQ(apercu, nullptr);
    changes.push_back(texte);
  };
  s.Taper("ab");
  EXPECT_TRUE(s.edit->Fenetre()->Minuterie()->isActive());
  EXPECT_EQ(s.edit->Fenetre()->Minuterie()->interval(), 50);
  QTest::keyClick(s.edit, Qt::Key_Down);
  QCoreApplication::processEvents();
  QTest::keyClick(s.edit->Fenetre()->Liste(), Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_EQ(changes, V{"CAB"});
  // The edit keeps the focus: a tick keeps the window; once the focus is
  // elsewhere in the edit's window, a tick hides it and stops the timer.
  auto* autre = new QLineEdit(&s.fenetre);
  autre->setGeometry(10, 35, 100, 20);
  autre->show();
  s.edit->activateWindow();
  s.edit->setFocus();
  QCoreApplication::processEvents();
  s.edit->Fenetre()->Surveiller();
  EXPECT_TRUE(s.edit->Fenetre()->isVisible());
  autre->setFocus();
  QCoreApplication::processEvents();
  s.edit->Fenetre()->Surveiller();
  EXPECT_FALSE(s.edit->Fenetre()->isVisible());
  EXPECT_FALSE(s.edit->Fenetre()->Minuterie()->isActive());
}

TEST(SmartSearch, DropDownSizesHaveMinimums) {
  Scene s;
  struct Cas {
    int hauteur, nombre, hauteurAttendue, nombreAttendu;
  };
  for (const Cas& c : {Cas{10, 2, 16, 4}, Cas{20, 6, 20, 6}, Cas{16, 4, 16, 4}}) {
    s.edit->SetDropDownItemHeight(c.hauteur);
    s.edit->SetDropDownCount(c.nombre);
    EXPECT_EQ(s.edit->DropDownItemHeight(), c.hauteurAttendue);
    EXPECT_EQ(s.edit->DropDownCount(), c.nombreAttendu);
    EXPECT_EQ(s.edit->Fenetre()->DefaultHeight, c.hauteurAttendue * c.nombreAttendu);
  }
}

TEST(SmartSearch, PlacementBelowAboveAndInside) {
  const TRect moniteur = Rect(0, 0, 1000, 800);
  struct Cas {
    const char* nom;
    int x, y;
    TRect attendu;
  };
  // An edit 200 x 20; 100 pixels asked.
  const std::vector<Cas> cas = {
      {"below", 100, 100, Rect(99, 119, 299, 219)},
      {"above near the bottom", 100, 750, Rect(99, 650, 299, 750)},
      {"kept inside on the right", 900, 100, Rect(800, 119, 1000, 219)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(smart_search::PlacementResultats(c.x, c.y, 200, 20, moniteur, 100), c.attendu);
  }
  // The larger room (above here) wins when the asked height does not fit.
  EXPECT_EQ(smart_search::PlacementResultats(100, 300, 200, 20, Rect(0, 0, 1000, 400), 500), Rect(99, 0, 299, 300));
}

TEST(SmartSearch, ResultListWithHighlightedMatches) {
  Scene s({"Le Grand Bleu", "bleu grandiose", "Abbey Road", "Grande Arche bleue"});
  s.edit->SetDropDownItemHeight(18);
  s.Taper("bleu gr");
  auto* liste = s.edit->Fenetre()->Liste();
  ASSERT_EQ(liste->count(), 3);
  liste->setCurrentRow(1);
  s.edit->Fenetre()->resize(200, 100);
  EXPECT_TRUE(ResembleReference(*s.edit->Fenetre(), "smart_search_resultats"));
}

TEST(SmartSearch, OwnerDrawingOfTheRows) {
  Scene s({"Le Grand Bleu", "bleu grandiose"});
  s.edit->SetDropDownItemHeight(18);
  TNvPngImage carre;
  carre.Image() = QImage(18, 18, QImage::Format_ARGB32);
  carre.Image().fill(QColor(0, 160, 0));
  std::vector<int> vus;
  s.edit->OnDropDownDrawItem = [&](TNvbsSkinSmartSearch*, TCanvas&, int i, const std::string&, void*, TRect&, bool,
                                   const TGraphic*& image, bool& parDefaut) {
    vus.push_back(i);
    if (i == 0) image = &carre;
    if (i == 1) parDefaut = false;
  };
  s.Taper("bleu");
  s.edit->Fenetre()->resize(200, 100);
  const QImage vue = s.edit->Fenetre()->Liste()->viewport()->grab().toImage();
  ASSERT_FALSE(vus.empty());
  const QRect r0 = s.edit->Fenetre()->Liste()->visualItemRect(s.edit->Fenetre()->Liste()->item(0));
  const QRect r1 = s.edit->Fenetre()->Liste()->visualItemRect(s.edit->Fenetre()->Liste()->item(1));
  // The picture in a square of the row's height at the text's start.
  EXPECT_EQ(vue.pixelColor(r0.left() + 2 + 9, r0.center().y()), QColor(0, 160, 0));
  // The row the owner drew itself stays as the background left it: white, no text.
  for (int x = r1.left(); x < r1.left() + 60; ++x)
    ASSERT_EQ(vue.pixelColor(x, r1.center().y()), QColor(Qt::white)) << x;
}

}  // namespace essai_ui_controls_smart_search
