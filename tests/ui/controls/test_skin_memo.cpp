// The skinned memos: the bound bar following the lines (range, page, thumb,
// hidden with every line shown or the memo hidden), the editing menu's
// items and states and a memo's own menu winning, the line limit on Enter
// and on a change, the per-line limit on typing, Backspace and Delete, the
// paste rules (a refused paste leaving text and selection as they were),
// bars kept visible and disabled, and both memos against their references.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWidget>

#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/SkinMemo.h"

namespace essai_ui_controls_skin_memo {

using namespace kc;
using namespace kc::ui;

// The messages shown, answered OK, while it lives.
class TGestionEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  // The texts in the order shown, which the tests compare with the whole list expected: a message
  // too many fails as much as a missing one.
  std::vector<std::string> Messages;
  // Keeps the text alone and answers at once, so no window opens and waits for a click during a
  // test.
  int AfficherMessage(bool, const std::string& message, const std::string&, uint8_t, uint16_t, TControleFenetre*,
                      uint8_t, uint8_t, uint8_t) override {
    Messages.push_back(message);
    return mrOk;
  }
  // Answers OK without recording: a message shown this way would not appear in Messages.
  int AfficherMessageAvecDelai(const std::string&, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
};

// Registers the recording handler for as long as the object lives. The tests declare it before
// their panel, so it is destroyed after it and the panel finds the handler during its whole life.
struct MessagesVus {
  MessagesVus() {
    gestion = NouvelleInterface<IGestionMessageSimple, TGestionEssai>();
    // The extension registered is a stack of handlers built on this one, not the handler itself.
    // The member gestion keeps hold of the handler so that Liste can read its messages.
    auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(gestion);
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  }
  // Without this the handler would stay registered for the tests that follow.
  ~MessagesVus() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  // The cast is valid because the constructor creates gestion as a TGestionEssai.
  const std::vector<std::string>& Liste() const { return static_cast<TGestionEssai*>(gestion.get())->Messages; }
  Intf<IGestionMessageSimple> gestion;
};

// Numbered from 1 with no line break at the end, so n lines give exactly n blocks: Lignes(2) is
// "ligne 1", a break, "ligne 2". Zero gives an empty text.
std::string Lignes(int n) {
  std::string texte;
  for (int i = 1; i <= n; ++i) texte += (i > 1 ? "\n" : "") + std::string("ligne ") + std::to_string(i);
  return texte;
}

// A memo showing exactly three lines, with a bound bar.
struct MemoTroisLignes {
  MemoTroisLignes() {
    fenetre.resize(300, 200);
    // The memo and the bar are children of fenetre, which deletes them; the pointers are valid as
    // long as the fixture lives.
    memo = new TNvSkinMemo(&fenetre);
    barre = new TNvbsSkinScrollBar(Qt::Vertical, &fenetre);
    // Without wrapping, each block is one line, so the counts expected do not depend on the width
    // of the font.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    const int ligne = QFontMetrics(memo->font()).height();
    memo->setGeometry(0, 0, 200, 3 * ligne + 2 + ligne / 2);
    memo->SetVScrollBar(barre);
    fenetre.show();
  }
  QWidget fenetre;
  TNvSkinMemo* memo;
  TNvbsSkinScrollBar* barre;
};

TEST(SkinMemo, BoundBarFollowsTheLines) {
  MemoTroisLignes m;
  // Checks the fixture first: the numbers below hold only with three lines visible.
  ASSERT_EQ(LignesVisiblesMemo(*m.memo), 3);
  m.memo->setPlainText(QString::fromStdString(Lignes(10)));
  EXPECT_EQ(NombreLignesMemo(*m.memo), 10);
  EXPECT_FALSE(m.barre->isHidden());
  EXPECT_EQ(m.barre->minimum(), 0);
  // The maximum is the line count itself, and the page is the three visible lines plus one.
  EXPECT_EQ(m.barre->maximum(), 10);
  EXPECT_EQ(m.barre->pageStep(), 4);
  // The thumb dragged: the memo scrolls there.
  m.barre->setValue(5);
  EXPECT_EQ(PremiereLigneVisibleMemo(*m.memo), 5);
  // The memo scrolled: the thumb follows.
  m.memo->verticalScrollBar()->setValue(2);
  EXPECT_EQ(m.barre->value(), 2);
  m.memo->setPlainText(QString::fromStdString(Lignes(3)));
  // Three lines fit exactly: the bar goes, and its range falls back to zero.
  EXPECT_TRUE(m.barre->isHidden());
  EXPECT_EQ(m.barre->maximum(), 0);
  m.memo->setPlainText(QString::fromStdString(Lignes(10)));
  // The bar must be showing again here, otherwise the check after hide() would prove nothing.
  ASSERT_FALSE(m.barre->isHidden());
  m.memo->hide();
  EXPECT_TRUE(m.barre->isHidden());
}

TEST(SkinMemo, WrappedParagraphsCountAsTheirLines) {
  MemoTroisLignes m;
  m.memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Each of the 200 letters becomes "mot ", giving a single paragraph of 800 characters in a memo
  // 200 pixels wide. Counting blocks would give 1.
  m.memo->setPlainText(QString(200, 'a').replace(QChar('a'), "mot "));
  // The exact number of lines depends on the font, so the test asks just for more than the three
  // visible.
  EXPECT_GT(NombreLignesMemo(*m.memo), 3);
  EXPECT_FALSE(m.barre->isHidden());
}

struct Item {
  std::string Texte;
  bool Actif;
  bool operator==(const Item&) const = default;
};
// GoogleTest finds this function by its name and argument type, and a failed comparison then
// prints "Coller-" for a disabled item instead of raw bytes.
void PrintTo(const Item& i, std::ostream* os) { *os << i.Texte << (i.Actif ? "+" : "-"); }

// Separators are not set apart: they come out as items with the text "-", enabled, and are
// compared like the others.
std::vector<Item> Items(const QMenu& menu) {
  std::vector<Item> items;
  for (QAction* action : menu.actions()) items.push_back({action->text().toStdString(), action->isEnabled()});
  return items;
}

TEST(SkinMemo, EditingMenuItemsAndStates) {
  // Undo follows Modifie, even in a read-only memo. Cut and delete need a selection and a writable
  // memo, copy needs just the selection, paste needs a text on the clipboard and a writable memo,
  // and selecting all is off once everything is selected.
  struct Cas {
    const char* Nom;
    bool LectureSeule, Selection, Tout, PressePapiers, Modifie;
    std::vector<bool> Actifs;  // Annuler, -, Couper, Copier, Coller, Supprimer, -, Sélectionner tout
  } cas[] = {
      {"vierge", false, false, false, false, false, {false, true, false, false, false, false, true, true}},
      {"sélection", false, true, false, true, false, {false, true, true, true, true, true, true, true}},
      {"tout sélectionné", false, true, true, false, true, {true, true, true, true, false, true, true, false}},
      {"lecture seule", true, true, false, true, true, {true, true, false, true, false, false, true, true}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TNvSkinMemo memo;
    memo.setPlainText("un deux trois");
    // setPlainText clears the undo history, so this insertion is what gives Annuler something to
    // undo. It comes before setReadOnly and before the selection, which an insertion would
    // replace.
    if (c.Modifie) memo.insertPlainText(" quatre");
    // The clipboard is shared by the whole application, so each case sets it, with an empty text
    // when nothing is to be pasted.
    QApplication::clipboard()->setText(c.PressePapiers ? "copie" : "");
    memo.setReadOnly(c.LectureSeule);
    if (c.Tout) {
      memo.selectAll();
    } else if (c.Selection) {
      QTextCursor curseur = memo.textCursor();
      // Positions 3 to 7 cover "deux" in the unmodified text; after the insertion they cover other
      // letters, but the states depend just on something being selected.
      curseur.setPosition(3);
      curseur.setPosition(7, QTextCursor::KeepAnchor);
      memo.setTextCursor(curseur);
    }
    QObject* vu = nullptr;
    struct Recepteur {
      QObject** Vu;
      void Popup(QObject* s) { *Vu = s; }
    } recepteur{&vu};
    // The handler must be set before the menu is built, since it is called during the building,
    // with the menu as its sender.
    memo.OnPopup = TNotifyEvent(&recepteur, &Recepteur::Popup);
    TNvSkinPopupMenu* menu = memo.ConstruireMenuContextuel();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(vu, menu);
    const char* textes[] = {"Annuler", "-", "Couper", "Copier", "Coller", "Supprimer", "-", "Sélectionner tout"};
    std::vector<Item> attendus;
    for (size_t i = 0; i < 8; ++i) attendus.push_back({textes[i], c.Actifs[i]});
    EXPECT_EQ(Items(*menu), attendus);
  }
}

TEST(SkinMemo, SupprimerClearsTheSelection) {
  TNvSkinMemo memo;
  memo.setPlainText("un deux trois");
  QTextCursor curseur = memo.textCursor();
  curseur.setPosition(2);
  curseur.setPosition(7, QTextCursor::KeepAnchor);
  memo.setTextCursor(curseur);
  TNvSkinPopupMenu* menu = memo.ConstruireMenuContextuel();
  // Separators count in the index: Annuler 0, separator 1, Couper 2, Copier 3, Coller 4, Supprimer
  // 5. Positions 2 to 7 hold " deux", so the space goes with the word and one space is left.
  menu->actions().at(5)->trigger();
  EXPECT_EQ(memo.toPlainText(), "un trois");
}

TEST(SkinMemo, AMemosOwnMenuWins) {
  TNvSkinMemo memo;
  memo.resize(100, 50);
  memo.show();
  QMenu propre;
  propre.addAction("Propre");
  // From here the memo must open this menu and not build its own, which is why MenuContextuel is
  // still null below.
  memo.PopupMenu = &propre;
  QContextMenuEvent evenement(QContextMenuEvent::Mouse, QPoint(5, 5), memo.mapToGlobal(QPoint(5, 5)));
  // Sent to the viewport, the child widget that receives the mouse in a Qt scroll area. The call
  // returns once the event is handled, so the menu can be checked at once.
  QApplication::sendEvent(memo.viewport(), &evenement);
  EXPECT_TRUE(propre.isVisible());
  EXPECT_EQ(memo.MenuContextuel(), nullptr);
  // Closes the popup before the memo and the menu are destroyed.
  propre.hide();
}

// A memo panel with text, the caret at (line, column).
struct Panneau {
  explicit Panneau(const std::string& texte) {
    p.resize(300, 150);
    p.SetText(texte);
    p.show();
    // The memo inside takes the focus, as the simulated keys are meant for it and not for the
    // panel.
    p.Memo().setFocus();
  }
  // Line and column count from 0, and the line must exist. The caret is placed without a
  // selection.
  void Caret(int ligne, int colonne) {
    QTextCursor curseur(p.Memo().document()->findBlockByNumber(ligne));
    curseur.setPosition(curseur.position() + colonne);
    p.Memo().setTextCursor(curseur);
  }
  std::pair<int, int> PositionCaret() const {
    const QTextCursor curseur = p.Memo().textCursor();
    return {curseur.blockNumber(), curseur.positionInBlock()};
  }
  TNvSkinMemoScrollBars p;
};

TEST(SkinMemoScrollBars, EnterAtTheLineLimit) {
  struct Cas {
    int Ligne;
    std::pair<int, int> CaretApres;
    std::vector<std::string> Messages;
  } cas[] = {
      {2, {2, 3}, {"3 ligne(s) maximum."}},  // the last allowed line: message, caret at its end
      {0, {1, 0}, {}},                       // an earlier line: the caret goes to the next one
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Ligne);
    MessagesVus messages;
    Panneau m("aaa\nbbb\nccc");
    m.p.SetNombreMaxLignes(3);
    m.Caret(c.Ligne, 1);
    QTest::keyClick(&m.p.Memo(), Qt::Key_Return);
    EXPECT_EQ(m.p.Text(), "aaa\nbbb\nccc");
    EXPECT_EQ(m.PositionCaret(), c.CaretApres);
    EXPECT_EQ(messages.Liste(), c.Messages);
  }
}

TEST(SkinMemoScrollBars, LinesPastTheLimitAreDropped) {
  Panneau m("a\nb");
  m.p.SetNombreMaxLignes(3);
  m.Caret(1, 1);
  QTest::keyClick(&m.p.Memo(), Qt::Key_Return);  // a third line is allowed
  // The final line break makes a third, empty line, which fills the limit exactly.
  EXPECT_EQ(m.p.Text(), "a\nb\n");
  // A change that brings more lines keeps the first three.
  QTextCursor curseur = m.p.Memo().textCursor();
  // Inserted through a cursor, with neither key nor paste, so the limit has to act on the change
  // of the text itself. The caret is on the empty third line: the insertion makes five lines, a to
  // e, and the last two go.
  curseur.insertText("c\nd\ne");
  EXPECT_EQ(m.p.Text(), "a\nb\nc");
}

TEST(SkinMemoScrollBars, CharactersPerLine) {
  MessagesVus messages;
  // Lines of 10, 3 and 8 characters, against a limit of 10.
  Panneau m("0123456789\nabc\n01234567");
  m.p.SetNombreMaxCaracteresParLigne(10);
  // A full line takes no more character, silently.
  m.Caret(0, 10);
  QTest::keyClick(&m.p.Memo(), Qt::Key_X);
  EXPECT_EQ(m.p.Text(), "0123456789\nabc\n01234567");
  // A shorter line does.
  m.Caret(1, 3);
  QTest::keyClick(&m.p.Memo(), Qt::Key_X);
  EXPECT_EQ(m.p.Text(), "0123456789\nabcx\n01234567");
  EXPECT_TRUE(messages.Liste().empty());
  // Backspace joining two lines too long together: dropped silently.
  m.Caret(1, 0);
  // Joined, the lines would hold 10 + 4 = 14 characters.
  QTest::keyClick(&m.p.Memo(), Qt::Key_Backspace);
  EXPECT_EQ(m.p.Text(), "0123456789\nabcx\n01234567");
  EXPECT_TRUE(messages.Liste().empty());
  // Delete at the end of a line that would become too long: the message.
  m.Caret(1, 4);
  // 4 + 8 = 12 characters would pass the limit too, but here the refusal is announced, whereas
  // Backspace says nothing.
  QTest::keyClick(&m.p.Memo(), Qt::Key_Delete);
  EXPECT_EQ(m.p.Text(), "0123456789\nabcx\n01234567");
  EXPECT_EQ(messages.Liste(), (std::vector<std::string>{"10 caractères maximum par ligne."}));
}

TEST(SkinMemoScrollBars, PasteRules) {
  const std::string refus =
      "Collage impossible : le nombre de caractères du presse-papier excède celui autorisé sur une ligne.";
  // The line length counts the selected characters as still there: in the first case 5 + 6 = 11 is
  // refused, although replacing "bc" would leave 9. Exactly 10 is accepted (5 + 5). A limit of 0
  // means no limit. A forbidden paste changes nothing and shows no message.
  struct Cas {
    const char* Nom;
    int Limite;
    bool Interdit;
    const char* PressePapiers;
    int Debut, Fin;  // the selection on "abcde"
    const char* Texte;
    const char* Selection;
    std::vector<std::string> Messages;
  } cas[] = {
      {"refusé, avec sélection", 10, false, "123456", 1, 3, "abcde", "bc", {refus}},
      {"refusé, sans sélection", 10, false, "123456", 5, 5, "abcde", "", {refus}},
      {"accepté", 10, false, "12345", 5, 5, "abcde12345", "", {}},
      {"remplace la sélection", 0, false, "XY", 1, 4, "aXYe", "", {}},
      {"jusqu'au dernier caractère", 0, false, "XY", 0, 1, "XYbcde", "", {}},
      {"interdit", 0, true, "XY", 1, 3, "abcde", "bc", {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    MessagesVus messages;
    Panneau m("abcde");
    m.p.SetNombreMaxCaracteresParLigne(c.Limite);
    m.p.SetInterdireEvenementColler(c.Interdit);
    QApplication::clipboard()->setText(c.PressePapiers);
    QTextCursor curseur = m.p.Memo().textCursor();
    curseur.setPosition(c.Debut);
    // KeepAnchor makes the selection; with Debut equal to Fin it is empty and the caret just sits
    // there.
    curseur.setPosition(c.Fin, QTextCursor::KeepAnchor);
    m.p.Memo().setTextCursor(curseur);
    m.p.Memo().paste();
    EXPECT_EQ(m.p.Text(), c.Texte);
    // A refused paste must leave the selection in place, and an accepted one leaves none.
    EXPECT_EQ(m.p.Memo().textCursor().selectedText().toStdString(), c.Selection);
    EXPECT_EQ(messages.Liste(), c.Messages);
  }
}

TEST(SkinMemoScrollBars, BarsKeptVisibleAreDisabled) {
  for (bool tjsVisible : {true, false}) {
    SCOPED_TRACE(tjsVisible);
    Panneau m("court");
    m.p.SetScrollBars(TScrollStyle::ssVertical);
    m.p.SetScrollBarsTjsVisible(tjsVisible);
    EXPECT_EQ(!m.p.VScroll().isHidden(), tjsVisible);
    // ssVertical asks for the vertical bar alone, so keeping the bars visible does not bring out
    // the horizontal one.
    EXPECT_TRUE(m.p.HScroll().isHidden());
    if (tjsVisible) {
      EXPECT_FALSE(m.p.VScroll().isEnabled());
      // The panel is 300 x 150 with one pixel of border on each side, leaving 298 x 148. A visible
      // bar takes its width from the memo, and its right edge is at 298, the last column inside
      // the border.
      EXPECT_EQ(m.p.Memo().geometry(), QRect(1, 1, 298 - m.p.VScroll().width(), 148));
      EXPECT_EQ(m.p.VScroll().geometry().right(), 298);
    } else {
      EXPECT_EQ(m.p.Memo().geometry(), QRect(1, 1, 298, 148));
    }
    // Enough lines: the bar shows, enabled, either way.
    m.p.SetText(Lignes(40));
    EXPECT_FALSE(m.p.VScroll().isHidden());
    EXPECT_TRUE(m.p.VScroll().isEnabled());
    // The same rule as for a bound bar: the maximum is the number of lines.
    EXPECT_EQ(m.p.VScroll().maximum(), 40);
  }
}

TEST(SkinMemo, Pictures) {
  MemoTroisLignes m;
  // The window is cut to the memo and the bar side by side, so the picture holds nothing else.
  m.fenetre.resize(m.memo->width() + m.barre->sizeHint().width(), m.memo->height());
  m.barre->setGeometry(m.memo->width(), 0, m.barre->sizeHint().width(), m.memo->height());
  m.memo->setPlainText(QString::fromStdString(Lignes(10)));
  EXPECT_TRUE(kc::essai::ui::ResembleReference(m.fenetre, "skin_memo_barre"));

  TNvSkinMemoScrollBars p;
  p.resize(160, 90);
  // With wrapping on, the long last line would be folded and would not call for the horizontal
  // bar.
  p.SetWordWrap(false);
  p.SetScrollBars(TScrollStyle::ssBoth);
  p.SetText(Lignes(12) + " avec une ligne nettement plus longue que le champ");
  p.show();
  // Both bars are checked before the comparison, so a missing bar is reported as such and not just
  // as a different picture.
  EXPECT_FALSE(p.VScroll().isHidden());
  EXPECT_FALSE(p.HScroll().isHidden());
  EXPECT_TRUE(kc::essai::ui::ResembleReference(p, "skin_memo_scrollbars"));
}

}  // namespace essai_ui_controls_skin_memo
