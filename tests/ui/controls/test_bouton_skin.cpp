// The skinned push button: its automatic width and the packing of its
// alignment groups, its keys (space, Enter, Escape on a Cancel button, the
// accelerator) through the window's dialog keys, toggle groups, mouse
// presses inside and outside, the window's modal result; the layout of glyph
// and caption, the dotted focus outline, and the button's pictures with and
// without the skin's element against their references.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/FormArrondie.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/PanneauBase.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_bouton_skin {

using namespace kc;
using namespace kc::ui;

// A window that offers the keys its controls leave to its buttons.
class Fenetre : public QWidget {
 public:
  Fenetre() { resize(400, 120); }

 protected:
  // Qt passes a key event up to the parent when the child ignores it, so this sees what the
  // focused control left. The base class gets the keys that TraiterToucheDialogue refuses, and
  // ignores them in turn.
  void keyPressEvent(QKeyEvent* evenement) override {
    if (!TraiterToucheDialogue(this, evenement)) QWidget::keyPressEvent(evenement);
  }
};

// Counts the clicks of each button it is given.
struct Compteur {
  // Captions are kept instead of a number, so that a test can tell which button clicked and in
  // which order. The cast in Clic requires that the handler be given to TNvbsSkinButton objects
  // only.
  std::vector<std::string> clics;
  void Clic(QObject* emetteur) { clics.push_back(static_cast<TNvbsSkinButton*>(emetteur)->Caption()); }
  // The handler is bound to this object's address, so a counter must not be copied or moved once
  // its event has been handed out.
  TNotifyEvent Evenement() { return TNotifyEvent(this, &Compteur::Clic); }
};

// The key as the application delivers it: up the parents while left.
void Touche(QWidget* cible, QEvent::Type type, int touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier,
            const QString& texte = {}) {
  // sendEvent delivers at once, without the event queue, so the checks can follow the call
  // directly.
  QKeyEvent evenement(type, touche, modificateurs, texte);
  QApplication::sendEvent(cible, &evenement);
}

void Souris(QWidget& cible, QEvent::Type type, QPoint local) {
  // Qt's set of held buttons no longer contains the one being released, whereas the button that
  // caused the event is still the left one; a release must therefore differ in this argument
  // alone.
  const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent evenement(type, QPointF(local), QPointF(cible.mapToGlobal(local)), Qt::LeftButton, boutons,
                        Qt::NoModifier);
  QApplication::sendEvent(&cible, &evenement);
}

// Hovering is simulated by the event alone: the real pointer does not move, so the test does not
// depend on where it is.
void Entrer(QWidget& cible) {
  QEnterEvent evenement(QPointF(5, 5), QPointF(5, 5), QPointF(cible.mapToGlobal(QPoint(5, 5))));
  QApplication::sendEvent(&cible, &evenement);
}

// A widget has the keyboard focus only in the active window, so tests that read hasFocus must
// succeed here first. The wait is bounded and gives false when the window system refuses the
// activation.
bool Activer(QWidget& fenetre) {
  fenetre.show();
  fenetre.activateWindow();
  return QTest::qWaitForWindowActive(&fenetre);
}

// The rule checked is the text's width plus 30, never below 75, and plus 60 for the long captions.
// The captions of 26 and 29 characters take the wider margin, the one of 17 does not.
TEST(BoutonSkin, TheAutomaticWidthFollowsTheCaptionInTheButtonsFont) {
  const TFont police;  // Arial 8, the button's
  const std::string moyen = "Imprimer la liste";
  const std::string long30 = "Exporter toutes les donnees !";  // 29 characters
  const std::string long26 = "Abcdefghijklmnopqrstuvwxyz";     // 26 characters
  ASSERT_EQ(long26.size(), 26u);
  const int mesureMoyen = TNvRetaillageObjet::LargeurTexteSelonPolice(police, moyen);
  // Without this the medium case would meet the minimum of 75 and say nothing about the margin of
  // 30.
  ASSERT_GT(mesureMoyen + 30, 75) << "the medium caption must be wider than the minimum";
  struct Cas {
    std::string caption;
    int largeur;
  };
  const Cas cas[] = {
      {"Valider", 75},
      {"", 75},
      {moyen, mesureMoyen + 30},
      {long26, TNvRetaillageObjet::LargeurTexteSelonPolice(police, long26) + 60},
      {long30, TNvRetaillageObjet::LargeurTexteSelonPolice(police, long30) + 60},
  };
  for (const Cas& c : cas) {
    for (TLeftRight cote : {TLeftRight::taRightJustify, TLeftRight::taLeftJustify}) {
      QWidget parent;
      auto* bouton = new TNvbsSkinButton(&parent);
      bouton->SetGroupeAlignement(cote);
      bouton->move(300, 10);
      // A one-letter caption first brings the button to a known 75 x 26, so the next change starts
      // from a left edge of 300 and a right edge of 375.
      bouton->SetCaption("x");
      ASSERT_EQ(bouton->geometry(), QRect(300, 10, 75, 26));
      bouton->SetCaption(c.caption);
      EXPECT_EQ(bouton->width(), c.largeur) << c.caption;
      // Right-justified, the button grows leftwards and keeps 300 + 75 = 375 as its right edge;
      // otherwise its left edge stays at 300.
      if (cote == TLeftRight::taRightJustify) {
        EXPECT_EQ(bouton->x() + bouton->width(), 375) << c.caption;
      } else {
        EXPECT_EQ(bouton->x(), 300) << c.caption;
      }
    }
  }
  // Off, the width stays; on again, it follows.
  QWidget parent;
  auto* bouton = new TNvbsSkinButton(&parent);
  bouton->SetCharteGraphique(false);
  bouton->SetCaption(long30);
  EXPECT_EQ(bouton->width(), 75);
  // Switching the rule on again must resize by itself, from the caption set while it was off.
  bouton->SetCharteGraphique(true);
  EXPECT_EQ(bouton->width(), cas[4].largeur);
  // A larger font widens it.
  TFont grande;
  grande.Size = 14;
  bouton->SetCaption(moyen);
  // The caption is not set again: the change of font alone has to trigger the new measure.
  bouton->SetFont(grande);
  EXPECT_EQ(bouton->width(), TNvRetaillageObjet::LargeurTexteSelonPolice(grande, moyen) + 30);
}

TEST(BoutonSkin, AlignmentGroupsArePackedAgainAfterACaptionChange) {
  // Wider, but not past its neighbour's left edge (members are ordered by it).
  const std::string longue = "Imprimer toute la liste";
  const int large = TNvRetaillageObjet::LargeurTexteSelonPolice(TFont(), longue) + 30;
  ASSERT_GT(large, 75);
  // The right button's left edge goes from 266 to 341 - large and must stay beyond the middle
  // one's 183, so the growth must be less than 266 - 183 = 83.
  ASSERT_LT(large - 75, 83);
  for (TLeftRight cote : {TLeftRight::taRightJustify, TLeftRight::taLeftJustify}) {
    QWidget parent;
    // Three buttons 8 pixels apart, created out of their order on screen,
    // and a stranger of another group between them.
    auto* milieu = new TNvbsSkinButton(&parent);
    auto* droite = new TNvbsSkinButton(&parent);
    auto* gauche = new TNvbsSkinButton(&parent);
    // It lies at x = 150, between the first two members, so only its different index keeps it out
    // of the packing.
    auto* etranger = new TNvbsSkinButton(&parent);
    gauche->move(100, 0);
    milieu->move(183, 0);
    droite->move(266, 0);
    etranger->move(150, 40);
    for (auto* b : {milieu, droite, gauche}) {
      b->SetGroupeAlignement(cote);
      b->SetGroupeAlignementIndex(1);
    }
    etranger->SetGroupeAlignementIndex(2);
    // Setting the index packs already; the groups are 8 apart again for the check.
    gauche->move(100, 0);
    milieu->move(183, 0);
    droite->move(266, 0);
    if (cote == TLeftRight::taRightJustify) {
      // The group's right edge, 266 + 75 = 341, is the fixed point: the others are set edge to
      // edge to its left, and the gaps of 8 disappear.
      droite->SetCaption(longue);
      EXPECT_EQ(droite->geometry(), QRect(341 - large, 0, large, 26));
      EXPECT_EQ(milieu->geometry(), QRect(341 - large - 75, 0, 75, 26));
      EXPECT_EQ(gauche->geometry(), QRect(341 - large - 150, 0, 75, 26));
    } else {
      // Here the left edge at 100 is the fixed point, and the other two follow to the right
      // without gaps.
      gauche->SetCaption(longue);
      EXPECT_EQ(gauche->geometry(), QRect(100, 0, large, 26));
      EXPECT_EQ(milieu->geometry(), QRect(100 + large, 0, 75, 26));
      EXPECT_EQ(droite->geometry(), QRect(100 + large + 75, 0, 75, 26));
    }
    EXPECT_EQ(etranger->pos(), QPoint(150, 40));
  }
  // The side given to one member reaches the group.
  QWidget parent;
  auto* a = new TNvbsSkinButton(&parent);
  auto* b = new TNvbsSkinButton(&parent);
  a->SetGroupeAlignementIndex(3);
  b->SetGroupeAlignementIndex(3);
  a->SetGroupeAlignement(TLeftRight::taLeftJustify);
  EXPECT_EQ(b->GroupeAlignement(), TLeftRight::taLeftJustify);
}

TEST(BoutonSkin, SpaceEnterAndEscapeThroughTheWindow) {
  Fenetre fenetre;
  auto* valider = new TNvbsSkinButton(&fenetre);
  valider->SetCaption("&Valider");
  valider->SetDefault(true);
  auto* annuler = new TNvbsSkinButton(&fenetre);
  annuler->SetCaption("&Annuler");
  annuler->Cancel = true;
  annuler->move(80, 0);
  auto* autre = new QWidget(&fenetre);
  autre->setFocusPolicy(Qt::StrongFocus);
  autre->setGeometry(0, 40, 50, 20);
  Compteur compteur;
  valider->OnClick = compteur.Evenement();
  annuler->OnClick = compteur.Evenement();
  ASSERT_TRUE(Activer(fenetre));

  // Space: down on the press, up and a click on the release.
  annuler->setFocus();
  ASSERT_TRUE(annuler->hasFocus());
  Touche(annuler, QEvent::KeyPress, Qt::Key_Space);
  EXPECT_TRUE(annuler->Down());
  EXPECT_TRUE(compteur.clics.empty());
  Touche(annuler, QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_FALSE(annuler->Down());
  EXPECT_EQ(compteur.clics, std::vector<std::string>{"&Annuler"});

  // Enter: the focused button clicks itself (not the default one).
  compteur.clics.clear();
  // Actif follows the focus: while another button holds it, the default button is not the active
  // one. Once a plain widget has the focus, the default button becomes active again.
  EXPECT_TRUE(annuler->Actif());
  EXPECT_FALSE(valider->Actif());
  Touche(annuler, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_EQ(compteur.clics, std::vector<std::string>{"&Annuler"});

  // Enter on another control: the default button.
  compteur.clics.clear();
  autre->setFocus();
  ASSERT_TRUE(autre->hasFocus());
  EXPECT_TRUE(valider->Actif());
  // This is the keypad's Enter, a different Qt key from the Key_Return sent above; both must work.
  // The plain widget ignores it, so it climbs to the window.
  Touche(autre, QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(compteur.clics, std::vector<std::string>{"&Valider"});

  // Escape: the Cancel button, not with Shift held.
  compteur.clics.clear();
  Touche(autre, QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_TRUE(compteur.clics.empty());
  Touche(autre, QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_EQ(compteur.clics, std::vector<std::string>{"&Annuler"});

  // Escape without a Cancel button that can take the focus: nothing.
  compteur.clics.clear();
  // A disabled button cannot take the focus, which rules it out as the answer to Escape although
  // its Cancel flag is still set.
  annuler->setEnabled(false);
  Touche(autre, QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_TRUE(compteur.clics.empty());
  annuler->setEnabled(true);

  // Alt and the accelerator: the button takes the focus and clicks.
  Touche(autre, QEvent::KeyPress, Qt::Key_V, Qt::AltModifier, "v");
  EXPECT_EQ(compteur.clics, std::vector<std::string>{"&Valider"});
  EXPECT_TRUE(valider->hasFocus());
  // No caption has X as its accelerator, so the list, not cleared since the previous key, must
  // still hold one click.
  Touche(valider, QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, "x");
  EXPECT_EQ(compteur.clics.size(), 1u);
}

TEST(BoutonSkin, ARoundedFormOffersEnterAndAcceleratorsToItsButtons) {
  TNvSkinFormArrondie forme;
  // The buttons are children of the form's client area and not of the form itself, so the search
  // for the default button and the accelerators has to reach them there.
  auto* valider = new TNvbsSkinButton(forme.Client());
  valider->SetCaption("&Valider");
  valider->SetDefault(true);
  auto* imprimer = new TNvbsSkinButton(forme.Client());
  imprimer->SetCaption("&Imprimer");
  imprimer->move(80, 0);
  // The flag gives Escape a candidate button, without which the last check could not show that the
  // form closes instead of clicking it.
  imprimer->Cancel = true;
  auto* autre = new QWidget(forme.Client());
  autre->setFocusPolicy(Qt::StrongFocus);
  autre->setGeometry(0, 40, 50, 20);
  Compteur compteur;
  valider->OnClick = compteur.Evenement();
  imprimer->OnClick = compteur.Evenement();
  ASSERT_TRUE(Activer(forme));
  autre->setFocus();
  ASSERT_TRUE(autre->hasFocus());
  Touche(autre, QEvent::KeyPress, Qt::Key_Return);
  Touche(autre, QEvent::KeyPress, Qt::Key_I, Qt::AltModifier, "i");
  EXPECT_EQ(compteur.clics, (std::vector<std::string>{"&Valider", "&Imprimer"}));
  // Escape still closes the form, its Cancel button untouched.
  Touche(autre, QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_EQ(compteur.clics.size(), 2u);
  EXPECT_FALSE(forme.isVisible());
}

TEST(BoutonSkin, AcceleratorsOfCaptions) {
  // The answer is in lower case whatever the caption's case, so one comparison serves for both.
  EXPECT_EQ(AccelerateurCaption("&Valider"), U'v');
  EXPECT_EQ(AccelerateurCaption("&Réessayer"), U'r');
  // A doubled ampersand stands for the character itself and marks nothing; the search goes on to
  // the single one before the C.
  EXPECT_EQ(AccelerateurCaption("Voir && &Créer"), U'c');
  EXPECT_EQ(AccelerateurCaption("Sans"), 0u);
  // An ampersand at the very end has no letter to mark, and gives 0 like a caption without any.
  EXPECT_EQ(AccelerateurCaption("Fin&"), 0u);
}

TEST(BoutonSkin, ToggleGroupsWithAndWithoutAllowAllUp) {
  for (bool tousHaut : {false, true}) {
    QWidget parent;
    std::vector<TNvbsSkinButton*> groupe;
    Compteur compteur;
    for (int i = 0; i < 3; ++i) {
      auto* b = new TNvbsSkinButton(&parent);
      b->SetCaption(std::to_string(i));
      b->move(i * 80, 0);
      b->SetGroupIndex(1);
      b->SetAllowAllUp(tousHaut);
      b->OnClick = compteur.Evenement();
      groupe.push_back(b);
    }
    // A button of another group is already down, to show that presses in group 1 do not raise it.
    auto* horsGroupe = new TNvbsSkinButton(&parent);
    horsGroupe->SetGroupIndex(2);
    horsGroupe->SetDown(true);
    // A grouped button does not take the focus, unlike a plain one.
    EXPECT_FALSE(groupe[0]->CanFocused());
    // A grouped button clicks on the press.
    Souris(*groupe[0], QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(compteur.clics, std::vector<std::string>{"0"});
    Souris(*groupe[0], QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(groupe[0]->Down());
    Souris(*groupe[1], QEvent::MouseButtonPress, {5, 5});
    Souris(*groupe[1], QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(groupe[1]->Down());
    // Without AllowAllUp the group keeps one down; with it the others stay.
    EXPECT_EQ(groupe[0]->Down(), tousHaut);
    EXPECT_TRUE(horsGroupe->Down());
    // A second click on the down button raises it only with AllowAllUp.
    compteur.clics.clear();
    Souris(*groupe[1], QEvent::MouseButtonPress, {5, 5});
    Souris(*groupe[1], QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(groupe[1]->Down(), !tousHaut);
    // Without AllowAllUp, pressing the button that is already down changes nothing and must not
    // call OnClick either; with it, the button is raised and clicks once.
    EXPECT_EQ(compteur.clics, tousHaut ? std::vector<std::string>{"1"} : std::vector<std::string>{});
  }
}

TEST(BoutonSkin, MousePressAndReleaseInsideAndOutside) {
  for (bool dedans : {true, false}) {
    Fenetre fenetre;
    auto* bouton = new TNvbsSkinButton(&fenetre);
    bouton->SetCaption("Imprimer");
    Compteur compteur;
    bouton->OnClick = compteur.Evenement();
    Souris(*bouton, QEvent::MouseButtonPress, {10, 10});
    EXPECT_TRUE(bouton->Down());
    EXPECT_TRUE(compteur.clics.empty());
    // Qt sends the release to the pressed widget even when the pointer has left it, so the button
    // must judge the position itself. With a width of 75, x = 70 is inside and x = 90 outside; a
    // caption that widened the button to more than 90 would spoil the second case.
    Souris(*bouton, QEvent::MouseButtonRelease, dedans ? QPoint(70, 20) : QPoint(90, 20));
    EXPECT_FALSE(bouton->Down());
    EXPECT_EQ(compteur.clics.size(), dedans ? 1u : 0u);
  }
}

TEST(BoutonSkin, TheClickGivesTheWindowItsModalResultOnlyWhenCanFocused) {
  for (bool focusable : {true, false}) {
    Fenetre fenetre;
    auto* bouton = new TNvbsSkinButton(&fenetre);
    bouton->ModalResult = mrOk;
    bouton->SetCanFocused(focusable);
    // The window starts with a result other than the button's, so that a click which leaves it
    // alone can be told from one that writes mrOk.
    SetModalResultForme(&fenetre, mrCancel);
    Compteur compteur;
    bouton->OnClick = compteur.Evenement();
    bouton->Click();
    EXPECT_EQ(ModalResultForme(&fenetre), focusable ? mrOk : mrCancel);
    // OnClick is called in both cases: only the modal result depends on CanFocused.
    EXPECT_EQ(compteur.clics.size(), 1u);
    EXPECT_EQ(bouton->focusPolicy(), focusable ? Qt::StrongFocus : Qt::NoFocus);
  }
}

TEST(BoutonSkin, ButtonLayoutsOfGlyphAndText) {
  // Glyph 16 x 16, text 40 x 14, spacing 4.
  using L = TbsButtonLayout;
  struct Cas {
    L layout;
    TRect rect;
    int marge;
    TPoint glyphe, texte;
  };
  // With margin 3 and the glyph on the left, the glyph is at x = 3 and y = (26 - 16) / 2 = 5, and
  // the text at x = 3 + 16 + 4 = 23 and y = (26 - 14) / 2 = 6. A margin of -1 centres the pair:
  // (75 - 16 - 4 - 40) / 2 = 7.
  const TRect r = Rect(0, 0, 75, 26);
  // The same size moved by (10, 4): the results must move with it, since positions are not
  // relative to the rectangle. Contents taller than the rectangle are not clamped, hence the
  // negative ordinates among the cases.
  const TRect decale = Rect(10, 4, 85, 30);
  const Cas cas[] = {
      {L::blGlyphLeft, r, 3, {3, 5}, {23, 6}},
      {L::blGlyphRight, r, 3, {56, 5}, {12, 6}},
      {L::blGlyphTop, r, 3, {29, 3}, {17, 23}},
      {L::blGlyphBottom, r, 3, {29, 7}, {17, -11}},
      {L::blGlyphLeft, r, -1, {7, 5}, {27, 6}},
      {L::blGlyphRight, r, -1, {51, 5}, {7, 6}},
      {L::blGlyphTop, r, -1, {29, -4}, {17, 16}},
      {L::blGlyphBottom, r, -1, {29, 14}, {17, -4}},
      {L::blGlyphLeft, decale, 0, {10, 9}, {30, 10}},
      {L::blGlyphBottom, decale, -1, {39, 18}, {27, 0}},
  };
  for (const Cas& c : cas) {
    const TDispositionBouton d = CalculerDispositionBouton(c.layout, c.rect, 16, 16, 40, 14, c.marge, 4);
    EXPECT_EQ(d, (TDispositionBouton{c.glyphe, c.texte}))
        << int(c.layout) << " margin " << c.marge << ": glyph " << d.Glyphe.X << "," << d.Glyphe.Y << " text "
        << d.Texte.X << "," << d.Texte.Y;
  }
  // Odd sums: halves truncated (25 / 2 = 12, 3 / 2 = 1).
  const TDispositionBouton d = CalculerDispositionBouton(L::blGlyphLeft, Rect(0, 0, 10, 10), 0, 0, 25, 3, -1, 0);
  EXPECT_EQ(d.Texte, (TPoint{-8, 4}));
}

TEST(BoutonSkin, DottedOutlinesOnSmallRectangles) {
  struct Cas {
    TRect rect;
    bool premier;
    std::vector<std::string> attendu;  // 6 x 5 picture, '#' set
  };
  // The right and bottom edges are included: Rect(1, 1, 4, 3) reaches column 4 and row 3. The flag
  // says whether the top left corner is set; the two values give complementary dots around the
  // outline. A rectangle of no width or no height draws nothing, not even a line.
  const Cas cas[] = {
      {Rect(1, 1, 4, 3), true, {"......", ".#.#..", "....#.", ".#.#..", "......"}},
      {Rect(1, 1, 4, 3), false, {"......", "..#.#.", ".#....", "..#.#.", "......"}},
      {Rect(0, 0, 1, 1), true, {"#.....", ".#....", "......", "......", "......"}},
      {Rect(0, 0, 1, 1), false, {".#....", "#.....", "......", "......", "......"}},
      {Rect(2, 1, 2, 4), true, {"......", "......", "......", "......", "......"}},
      {Rect(0, 2, 5, 2), true, {"......", "......", "......", "......", "......"}},
  };
  for (const Cas& c : cas) {
    QImage image = essai_ui_controls_pixels::ImageBlanche(6, 5);
    DessinerRectanglePointille(image, c.rect, 0x0000FF, c.premier);
    std::vector<std::string> obtenu;
    for (int y = 0; y < 5; ++y) {
      std::string ligne;
      // Colours hold red in the low byte, so 0x0000FF is the red passed to the drawing; a pixel of
      // any other shade counts as unset.
      for (int x = 0; x < 6; ++x) ligne += essai_ui_controls_pixels::CouleurPixel(image, x, y) == 0x0000FF ? '#' : '.';
      obtenu.push_back(ligne);
    }
    EXPECT_EQ(obtenu, c.attendu) << c.rect.Left << "," << c.rect.Top << "," << c.rect.Right << "," << c.rect.Bottom;
  }
}

TEST(BoutonSkin, TheGlyphCellFollowsTheState) {
  // Two cells of 10 x 10: red for the normal state, blue for the disabled one.
  TBitmap glyphe(20, 10);
  glyphe.Image().fill(QColor(255, 0, 0));
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) glyphe.Image().setPixel(x, y, qRgb(0, 0, 255));
  QWidget parent;
  auto* bouton = new TNvbsSkinButton(&parent);
  bouton->SetGlyph(&glyphe);
  // The picture, 20 wide, is now cut into two cells of 10; the button must draw one of them and
  // not the whole strip.
  bouton->SetNumGlyphs(2);
  bouton->SetMargin(4);
  bouton->SetLayout(TbsButtonLayout::blGlyphLeft);
  // The glyph at (4, 13 - 5): its centre pixel.
  EXPECT_EQ(essai_ui_controls_pixels::CouleurPixel(bouton->Dessiner(), 9, 13), 0x0000FFu);
  bouton->setEnabled(false);
  EXPECT_EQ(essai_ui_controls_pixels::CouleurPixel(bouton->Dessiner(), 9, 13), 0xFF0000u);
  bouton->SetLayout(TbsButtonLayout::blGlyphRight);
  // On the right, the cell ends 4 pixels before the edge at 75, so its centre is at 75 - 4 - 5 =
  // 66. The button is still disabled, hence blue.
  EXPECT_EQ(essai_ui_controls_pixels::CouleurPixel(bouton->Dessiner(), 75 - 4 - 5, 13), 0xFF0000u);
}

// The five looks of a button side by side over a coloured panel.
QImage Planche(TNvbsSkinData* skin) {
  Fenetre fenetre;
  // Each button takes a column of 85, its 75 and a gap of 10; the height is its 26 with 10 above
  // and below.
  fenetre.resize(5 * 85 + 10, 46);
  auto* panneau = new TPanneauBase(&fenetre);
  panneau->setGeometry(0, 0, fenetre.width(), fenetre.height());
  panneau->SetColor(0x40C0E0);
  std::vector<TNvbsSkinButton*> boutons;
  const char* captions[] = {"&Valider", "&Survol", "&Enfonce", "&Inactif", "&Focus"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new TNvbsSkinButton(panneau);
    b->move(5 + i * 85, 10);
    b->SetCaption(captions[i]);
    if (skin) b->SetNvSkinData(skin);
    boutons.push_back(b);
  }
  // A null image tells the caller that the states could not be set up, so that it fails with that
  // reason and not on a picture difference.
  if (!Activer(fenetre)) return {};
  Entrer(*boutons[1]);
  Entrer(*boutons[2]);
  boutons[2]->SetDown(true);
  boutons[3]->setEnabled(false);
  boutons[4]->setFocus();
  // The states are read back after the last change of focus, since a window that lost its
  // activation or a real pointer event could have undone them.
  if (!boutons[4]->hasFocus() || !boutons[1]->SourisDedans()) return {};
  QImage planche(fenetre.size(), QImage::Format_ARGB32_Premultiplied);
  planche.fill(Qt::transparent);
  QPainter peintre(&planche);
  // Each button's own drawing is placed at its position on a transparent ground, so the panel
  // between the buttons is not part of the picture.
  for (auto* b : boutons) peintre.drawImage(b->pos(), b->Dessiner());
  return planche;
}

TEST(BoutonSkin, PicturesWithAndWithoutTheSkinsElement) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  // Checked before any drawing, so that a skin lacking the button's element fails here and not as
  // an unexplained difference from the reference.
  ASSERT_TRUE(ElementBoutonSkin(skin).has_value());
  EXPECT_FALSE(ElementBoutonSkin(nullptr).has_value());
  const QImage avec = Planche(skin);
  ASSERT_FALSE(avec.isNull()) << "the window could not be activated, or a button not focused or hovered";
  EXPECT_TRUE(kc::essai::ui::ResembleReference(avec, "bouton_skin_avec_skin"));
  const QImage sans = Planche(nullptr);
  ASSERT_FALSE(sans.isNull());
  EXPECT_TRUE(kc::essai::ui::ResembleReference(sans, "bouton_skin_sans_skin"));
  // Unskinned: the pressed fill, the highlighted fill, the face.
  EXPECT_EQ(essai_ui_controls_pixels::CouleurPixel(sans, 5 + 2 * 85 + 3, 10 + 3), 0xB59385u);
  // Button i starts at x = 5 + 85 * i and y = 10; 3 pixels further in, the sample falls on the
  // fill and not on the frame. This one is the hovered button.
  EXPECT_EQ(essai_ui_controls_pixels::CouleurPixel(sans, 5 + 85 + 3, 10 + 3), 0xD2BDB6u);
  // The very corner of the pressed button, without the offset of 3, shows the colour of its frame.
  EXPECT_EQ(essai_ui_controls_pixels::CouleurPixel(sans, 5 + 2 * 85, 10), 0x800000u);
}

}  // namespace essai_ui_controls_bouton_skin
