// Check boxes and radio buttons: states, Checked and OnClick counts through
// clicks (with and without AllowGrayed), Space and Enter released, a
// disabled control, the Alt accelerator; radio groups by parent and
// GroupeIndex; the focus rule by exact class; the pictures in "Souris"
// (outline, mark, hatched grayed mark, unfilled disabled box, pressed box,
// focus rectangle); AutoSize from the measure of the caption; the skin's
// colours and fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/CasesACocher.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_cases_a_cocher {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;

// A plain window that can carry a skin and hand it to the controls placed in it. The tests set the
// skin both before the controls exist and after, and expect them to have it either way.
class Fenetre : public QWidget, public TAvecSkinnable {
 public:
  Fenetre() : TAvecSkinnable(this) {}
};

// Keeps the sender of each notification and not a bare count, so a test can tell which control
// notified and also notice a notification from an unexpected one.
struct Compteur {
  std::vector<QObject*> Emetteurs;
  void Clic(QObject* emetteur) { Emetteurs.push_back(emetteur); }
  int Nombre(QObject* o) const { return static_cast<int>(std::count(Emetteurs.begin(), Emetteurs.end(), o)); }
};

// A shown, active window holding the controls.
struct FenetreActive {
  QWidget fenetre;
  FenetreActive() { fenetre.resize(300, 200); }
  // Focus and accelerators need an active window, so callers assert this result and stop when the
  // window system does not activate it in time.
  bool Montrer() {
    fenetre.show();
    fenetre.activateWindow();
    return QTest::qWaitForWindowActive(&fenetre);
  }
};

enum class Action { Clic, ClicDroit, Espace, Entree, Alt, EspaceSansFocus };

// Carries out one user action on a control. The mouse actions aim at (5, 8), over the box at the
// left, and the keys are pressed and released, since the control reacts to the release.
void Agir(TNvCustomCBRB& c, Action a) {
  switch (a) {
    case Action::Clic: QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(5, 8)); break;
    case Action::ClicDroit: QTest::mouseClick(&c, Qt::RightButton, {}, QPoint(5, 8)); break;
    case Action::Espace: c.setFocus(); QTest::keyClick(&c, Qt::Key_Space); break;
    case Action::Entree: c.setFocus(); QTest::keyClick(&c, Qt::Key_Return); break;
    // Sent to the window and not to the control, so it is Qt's shortcut handling that finds the
    // control through the "&O" of its caption.
    case Action::Alt: QTest::keyClick(c.window(), Qt::Key_O, Qt::AltModifier); break;
    // The key still reaches the control, as it is sent to it directly; what is tested is that the
    // control ignores it without the focus.
    case Action::EspaceSansFocus: c.clearFocus(); QTest::keyClick(&c, Qt::Key_Space); break;
  }
}

TEST(CasesACocher, StatesCheckedAndNotificationsThroughClicksAndKeys) {
  struct Apres {
    TCheckBoxState state;
    bool checked;
    int clics;
  };
  struct Cas {
    const char* nom;
    bool radio, allowGrayed, actif;
    std::vector<Action> actions;
    std::vector<Apres> apres;  // after each action
  };
  // With AllowGrayed a click goes from unchecked to grayed, then checked, then unchecked again,
  // and grayed reads as not checked. A radio button ignores AllowGrayed and stays checked on a
  // second click, with no new notification. Space and Enter leave radio buttons alone, while the
  // accelerator does check them.
  const std::vector<Cas> cas = {
      {"check box", false, false, true, {Action::Clic, Action::Clic, Action::ClicDroit},
       {{cbChecked, true, 1}, {cbUnchecked, false, 2}, {cbUnchecked, false, 2}}},
      {"check box with grayed", false, true, true, {Action::Clic, Action::Clic, Action::Clic},
       {{cbGrayed, false, 1}, {cbChecked, true, 2}, {cbUnchecked, false, 3}}},
      {"keys", false, false, true, {Action::Espace, Action::Entree, Action::EspaceSansFocus},
       {{cbChecked, true, 1}, {cbUnchecked, false, 2}, {cbUnchecked, false, 2}}},
      {"accelerator", false, true, true, {Action::Alt, Action::Alt}, {{cbGrayed, false, 1}, {cbChecked, true, 2}}},
      {"disabled", false, true, false, {Action::Clic, Action::Espace, Action::Alt},
       {{cbUnchecked, false, 0}, {cbUnchecked, false, 0}, {cbUnchecked, false, 0}}},
      {"radio button", true, true, true, {Action::Clic, Action::Clic}, {{cbChecked, true, 1}, {cbChecked, true, 1}}},
      {"radio keys", true, false, true, {Action::Espace, Action::Entree},
       {{cbUnchecked, false, 0}, {cbUnchecked, false, 0}}},
      {"radio accelerator", true, false, true, {Action::Alt}, {{cbChecked, true, 1}}},
      {"disabled radio", true, false, false, {Action::Clic, Action::Alt}, {{cbUnchecked, false, 0}, {cbUnchecked, false, 0}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    FenetreActive f;
    std::unique_ptr<TNvCustomCBRB> controle;
    // The casts give both branches one type, which the conditional operator needs. The window is
    // the parent and deletes the control with itself.
    TNvCustomCBRB* b = c.radio ? static_cast<TNvCustomCBRB*>(new TNvCustomRadioButton(&f.fenetre))
                               : static_cast<TNvCustomCBRB*>(new TNvCustomCheckBox(&f.fenetre));
    b->SetCaption("&Option");
    b->SetAllowGrayed(c.allowGrayed);
    b->setEnabled(c.actif);
    Compteur compteur;
    b->OnClick = TNotifyEvent(&compteur, &Compteur::Clic);
    ASSERT_TRUE(f.Montrer());
    // The two lists of a case are read with the same index, so a missing result must stop the test
    // before the loop.
    ASSERT_EQ(c.actions.size(), c.apres.size());
    for (size_t i = 0; i < c.actions.size(); ++i) {
      Agir(*b, c.actions[i]);
      EXPECT_EQ(b->State(), c.apres[i].state) << i;
      EXPECT_EQ(b->Checked(), c.apres[i].checked) << i;
      EXPECT_EQ(compteur.Nombre(b), c.apres[i].clics) << i;
      // The same number as for the control alone, which shows that no notification came with
      // another sender.
      EXPECT_EQ(static_cast<int>(compteur.Emetteurs.size()), c.apres[i].clics) << i;
    }
    // An accelerator also moves the focus to its control; a disabled one is left out, as it cannot
    // take the focus.
    if (c.actions[0] == Action::Alt && c.actif) {
      EXPECT_TRUE(b->hasFocus());
    }
  }
}

TEST(CasesACocher, SettersWithAndWithoutNotification) {
  TNvCustomCheckBox b;
  Compteur compteur;
  b.OnClick = TNotifyEvent(&compteur, &Compteur::Clic);
  // Called twice to show that setting the value already held does not notify again.
  b.SetChecked(true);
  b.SetChecked(true);
  EXPECT_EQ(compteur.Nombre(&b), 1);
  // The grayed state can be set by code although AllowGrayed was not turned on; that option
  // governs the cycle of clicks.
  b.SetState(cbGrayed);
  EXPECT_FALSE(b.Checked());
  EXPECT_EQ(compteur.Nombre(&b), 2);
  b.SetChecked(false);  // grayed: unchecked and notified
  EXPECT_EQ(b.State(), cbUnchecked);
  EXPECT_EQ(compteur.Nombre(&b), 3);
  b.resize(60, 17);
  const QImage avant = b.grab().toImage();
  // Changes the state without calling OnClick, but must still repaint: the picture taken before is
  // compared with a new one to catch a box left looking unchecked.
  b.SetCheckedSansEvenement(true);
  EXPECT_EQ(b.State(), cbChecked);
  EXPECT_EQ(compteur.Nombre(&b), 3);
  EXPECT_NE(b.grab().toImage(), avant);
}

TEST(CasesACocher, RadioGroupsByParentAndGroupeIndex) {
  QWidget p1, p2;
  // a, b, c under p1 (c in group 1), d under p2 in group 0.
  auto* a = new TNvCustomRadioButton(&p1);
  auto* b = new TNvCustomRadioButton(&p1);
  // A button of the derived class, so the grouping is shown to work across both classes.
  auto* c = new TNvSkinRadioButton(&p1);
  auto* d = new TNvCustomRadioButton(&p2);
  c->SetGroupeIndex(1);
  std::vector<TNvCustomRadioButton*> boutons = {a, b, c, d};
  Compteur compteur;
  for (auto* r : boutons) r->OnClick = TNotifyEvent(&compteur, &Compteur::Clic);
  // Checked before the rows below, which is why d shows one click and a check mark in each of
  // them: nothing done under p1 may reach a button of another parent.
  d->SetChecked(true);
  struct Ligne {
    TNvCustomRadioButton* clique;
    std::vector<bool> coches;  // a, b, c, d
    std::vector<int> clics;
    std::vector<bool> tabStops;
  };
  // Checking a button unchecks the others with the same parent and index, without notifying them.
  // The tab stop stays on the checked button of the group; c keeps its own while nothing in group
  // 1 is checked. The fourth row clicks b when it is already checked and leaves the counts
  // unchanged.
  const std::vector<Ligne> lignes = {
      {a, {true, false, false, true}, {1, 0, 0, 1}, {true, false, true, true}},
      {b, {false, true, false, true}, {1, 1, 0, 1}, {false, true, true, true}},
      {c, {false, true, true, true}, {1, 1, 1, 1}, {false, true, true, true}},
      {b, {false, true, true, true}, {1, 1, 1, 1}, {false, true, true, true}},
      {a, {true, false, true, true}, {2, 1, 1, 1}, {true, false, true, true}},
  };
  for (size_t i = 0; i < lignes.size(); ++i) {
    lignes[i].clique->Click();
    for (size_t j = 0; j < boutons.size(); ++j) {
      EXPECT_EQ(boutons[j]->Checked(), lignes[i].coches[j]) << i << " " << j;
      EXPECT_EQ(boutons[j]->State(), lignes[i].coches[j] ? cbChecked : cbUnchecked) << i << " " << j;
      EXPECT_EQ(compteur.Nombre(boutons[j]), lignes[i].clics[j]) << i << " " << j;
      EXPECT_EQ(boutons[j]->TabStop(), lignes[i].tabStops[j]) << i << " " << j;
    }
  }
}

TEST(CasesACocher, FocusFromARadioButtonOfExactlyThatClassClicks) {
  struct Cas {
    bool deSkin, versSkin, clic;
  };
  // Whether the click happens depends on the class the focus leaves and not on the one it enters:
  // a TNvCustomRadioButton triggers it, the derived TNvSkinRadioButton does not. A test by
  // inheritance would treat both alike and fail the two rows that start from a skinned button.
  for (const Cas& c : {Cas{false, false, true}, Cas{true, false, false}, Cas{false, true, true}, Cas{true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.deSkin) + std::to_string(c.versSkin));
    FenetreActive f;
    auto creer = [&](bool skin) -> TNvCustomRadioButton* {
      if (skin) return new TNvSkinRadioButton(&f.fenetre);
      return new TNvCustomRadioButton(&f.fenetre);
    };
    TNvCustomRadioButton* de = creer(c.deSkin);
    TNvCustomRadioButton* vers = creer(c.versSkin);
    // The two buttons are in different groups, which shows that the rule does not look at the
    // group.
    vers->SetGroupeIndex(1);
    auto* autre = new TNvCustomCheckBox(&f.fenetre);
    ASSERT_TRUE(f.Montrer());
    de->setFocus();
    ASSERT_TRUE(de->hasFocus());
    vers->setFocus();
    ASSERT_TRUE(vers->hasFocus());
    EXPECT_EQ(vers->Checked(), c.clic);
    EXPECT_FALSE(de->Checked());
    // From a control of another kind: never.
    vers->SetChecked(false);
    // Starts from unchecked again, so a click caused by the focus coming from a check box would be
    // visible.
    autre->setFocus();
    vers->setFocus();
    EXPECT_FALSE(vers->Checked());
  }
}

// Skinned controls under "Souris", caption "Option", on their window.
template <class T>
T* Controle(Fenetre& fenetre, int y, bool actif, const std::function<void(T&)>& regler = {}) {
  auto* c = new T(&fenetre);
  c->SetCaption("Option");
  c->move(2, y);
  c->setEnabled(actif);
  // Runs last, after the caption, the place and the enabled state, so it can override any of them.
  // An empty function, the default, means nothing to adjust.
  if (regler) regler(*c);
  return c;
}

TEST(CasesACocher, PicturesInSouris) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(1);
  ASSERT_NE(skin, nullptr);
  const TJeuxCouleurs& souris = skin->SkinJeuxCouleurs();
  // These two colours confirm that index 1 is the expected skin; the pixel checks below rest on
  // them.
  ASSERT_EQ(souris.CouleurMoyen1, 0xB3B3B3u);
  ASSERT_EQ(souris.CouleurFoncee, 0x737373u);
  for (bool radio : {false, true}) {
    SCOPED_TRACE(radio ? "radio" : "check");
    Fenetre fenetre;
    fenetre.resize(100, 6 * 19);
    QPalette palette;
    // A gray close to white but not equal to it, so that an unfilled box, showing the window, can
    // be told from a box filled with white.
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    fenetre.setPalette(palette);
    fenetre.SetNvSkinData(skin);
    std::vector<TNvCustomCBRB*> c;
    auto creer = [&](bool actif, std::function<void(TNvCustomCBRB&)> regler) {
      // The row comes from the number of controls made so far: 0, 19, 38 and so on to 95, which
      // fits the window's height of six rows.
      const int y = static_cast<int>(c.size()) * 19;
      // Each radio button in a group of its own.
      if (radio)
        c.push_back(Controle<TNvSkinRadioButton>(fenetre, y, actif, [&](TNvSkinRadioButton& r) {
          // The row serves as the group index because it differs for each button; in a shared
          // group, checking one would uncheck the others and spoil the picture.
          r.SetGroupeIndex(y);
          regler(r);
        }));
      else
        c.push_back(Controle<TNvSkinCheckBox>(fenetre, y, actif, [&](TNvSkinCheckBox& r) { regler(r); }));
    };
    // The order fixes the indexes used below: 0 plain, 1 checked, 2 grayed, 3 disabled and
    // checked, 4 to be held down, 5 to receive the focus.
    creer(true, [](TNvCustomCBRB&) {});
    creer(true, [](TNvCustomCBRB& b) { b.SetChecked(true); });
    creer(true, [](TNvCustomCBRB& b) { b.SetState(cbGrayed); });
    creer(false, [](TNvCustomCBRB& b) { b.SetChecked(true); });
    creer(true, [](TNvCustomCBRB&) {});
    creer(true, [](TNvCustomCBRB&) {});
    fenetre.show();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    QTest::mousePress(c[4], Qt::LeftButton, {}, QPoint(5, 8));  // held
    // Among the radio buttons the focus comes from a skinned one, so by the rule of exact class it
    // does not check this button, which stays comparable with the plain one.
    c[5]->setFocus();
    ASSERT_TRUE(c[5]->hasFocus());
    const QImage image = fenetre.grab().toImage();
    ASSERT_EQ(dynamic_cast<ISkinnable*>(c[0])->GetNvSkinData(), skin);
    EXPECT_TRUE(c[4]->Presse());
    // The top of the 11 pixel box, centred in the height of the text plus 6. For a text 14 pixels
    // high it is (14 + 6 - 11) / 2, which gives 4 in whole numbers.
    const int t = c[0]->y() + (TNvRetaillageObjet::HauteurTexteSelonPolice(c[0]->Font(), "W") + 6 - 11) / 2;
    // Reads a pixel by its place in the box of control i: 2 is the left position of the controls
    // in the window, and the difference of the rows moves from the first control to the i-th.
    auto px = [&](int i, int x, int dy) { return CouleurPixel(image, 2 + x, c[i]->y() - c[0]->y() + t + dy); };
    const TColor fond = 0xF5F5F5, blanc = 0xFFFFFF;
    // The outline's left middle pixel; the mark's centre; the box's inside.
    EXPECT_EQ(px(0, 1, 5), souris.CouleurMoyen1);
    EXPECT_EQ(px(0, 6, 5), blanc);
    EXPECT_EQ(px(1, 6, 5), souris.CouleurFoncee);
    EXPECT_EQ(px(3, 1, 5), souris.CouleurMoyen1);  // disabled outline
    EXPECT_EQ(px(3, 6, 5), souris.CouleurMoyen1);  // disabled mark
    EXPECT_EQ(px(4, 6, 5), souris.CouleurMoyen1);  // pressed box
    if (!radio) {
      // Grayed: the mark hatched, both colours inside it; disabled: the box's
      // inside unfilled, the background colour.
      int marque = 0, blancs = 0;
      // Sorts the 49 pixels inside the box into mark and other. A solid mark or an empty box would
      // leave one of the counts near zero, so both must pass 10.
      for (int y = 2; y < 9; ++y)
        for (int x = 3; x < 10; ++x) (px(2, x, y) == souris.CouleurFoncee ? marque : blancs) += 1;
      EXPECT_GT(marque, 10);
      EXPECT_GT(blancs, 10);
      EXPECT_EQ(px(3, 2, 1), fond);
    } else {
      EXPECT_EQ(px(2, 6, 5), blanc);  // a radio button draws no grayed dot
      EXPECT_EQ(px(3, 3, 5), fond);
    }
    // The focus rectangle: dots of black on the focused control only.
    auto noirs = [&](int i) {
      int n = 0;
      for (int y = 0; y < c[i]->height(); ++y)
        for (int x = 0; x < c[i]->width(); ++x) n += CouleurPixel(image, 2 + x, c[i]->y() + y) == 0;
      return n;
    };
    // The caption has black pixels of its own, so the count is compared with the plain control,
    // which has the same caption; the surplus comes from the focus dots.
    EXPECT_GT(noirs(5), noirs(0) + 20);
    // The button was held while the picture was taken. It is released before the window goes away,
    // and the picture already grabbed is not affected.
    QTest::mouseRelease(c[4], Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(kc::essai::ui::ResembleReference(image, radio ? "boutons_radio_souris" : "cases_a_cocher_souris"));
  }
}

TEST(CasesACocher, AutoSizeFromTheMeasureOfTheCaption) {
  const TFont police;  // Arial 8, the controls' font
  const int h = TNvRetaillageObjet::HauteurTexteSelonPolice(police, "W");
  struct Cas {
    std::string caption;
    bool radio;
  };
  for (const Cas& c : {Cas{"", false}, Cas{"Option", false}, Cas{"Un libellé bien plus long", false}, Cas{"", true},
                       Cas{"Option", true}}) {
    SCOPED_TRACE(c.caption + (c.radio ? " radio" : ""));
    std::unique_ptr<TNvCustomCBRB> b;
    if (c.radio)
      b = std::make_unique<TNvCustomRadioButton>();
    else
      b = std::make_unique<TNvCustomCheckBox>();
    // The size before AutoSize is turned on, so the checks below cannot pass merely because
    // nothing changed.
    EXPECT_EQ(b->size(), QSize(93, 17));
    b->SetCaption(c.caption);
    b->SetAutoSize(true);
    const int largeurTexte = TNvRetaillageObjet::LargeurTexteSelonPolice(police, c.caption);
    // The 11 is the box. A check box adds 14 for a caption and 2 without one, a radio button 12 in
    // both cases. For a text 30 pixels wide this makes 55 and 53; empty, 13 and 23.
    const int attendue = largeurTexte + 11 + (c.radio ? 12 : (c.caption.empty() ? 2 : 14));
    EXPECT_EQ(b->width(), attendue);
    // The line of text with 2 more pixels, but at least the height of the box, then 4 for the
    // margins: a text 14 pixels high gives 20.
    EXPECT_EQ(b->height(), std::max(h + 2, 11) + 4);
  }
  TNvCustomCheckBox vide;
  vide.SetAutoSize(true);
  EXPECT_EQ(vide.width(), 13);
  // Word wrap: the width stays, the height follows the lines.
  TNvCustomCheckBox b;
  b.SetWordWrap(true);
  b.resize(80, 17);
  b.SetCaption("Un libellé bien trop long pour une seule ligne de texte");
  EXPECT_EQ(b.width(), 80);
  // The text needs at least three lines in a width of 80. SetAutoSize is not called on this box,
  // yet the height follows the caption.
  EXPECT_GE(b.height(), 3 * h + 6);
  // Turning the wrap off measures the caption as a single line again: the height returns to that
  // of one line and the width, held at 80 until now, grows past 200.
  b.SetWordWrap(false);
  EXPECT_EQ(b.height(), std::max(h + 2, 11) + 4);
  EXPECT_GT(b.width(), 200);
}

TEST(CasesACocher, TheSkinGivesColoursAndFonts) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);  // Caramel
  ASSERT_NE(skin, nullptr);
  const TJeuxCouleurs& jeu = skin->SkinJeuxCouleurs();
  // Fonts 1 and 0 are made different from each other and from the default, so the last check can
  // tell which one a control took.
  skin->GetPolice(1).Size = 10;
  skin->GetPolice(0).Style = fsBold;
  struct Cas {
    bool radio, parentColor, useSkinFont;
  };
  for (const Cas& c : {Cas{false, true, true}, Cas{false, false, false}, Cas{true, true, true}, Cas{true, false, false}}) {
    SCOPED_TRACE(std::to_string(c.radio) + std::to_string(c.parentColor) + std::to_string(c.useSkinFont));
    Fenetre fenetre;
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    fenetre.setPalette(palette);
    TNvCustomCBRB* b;
    ISkinnable* s;
    if (c.radio) {
      auto* r = new TNvSkinRadioButton(&fenetre);
      // The two pointers lead to the same object through two of its bases: one for the colours and
      // the font, the other for the skin.
      s = r, b = r;
    } else {
      auto* r = new TNvSkinCheckBox(&fenetre);
      s = r, b = r;
    }
    // Giving a colour stops the control from following its parent. The value itself does not last:
    // once the skin is set, the background becomes the skin's light colour.
    if (!c.parentColor) b->SetColor(0x123456);
    s->SetUseSkinFont(c.useSkinFont);
    const TFont avant = b->Font();
    fenetre.SetNvSkinData(skin);
    EXPECT_EQ(s->GetNvSkinData(), skin);
    EXPECT_EQ(b->CouleurMarque(), jeu.CouleurFoncee);
    // The pressed colour of a radio button is a fixed gray whatever the skin, while a check box
    // takes it from the skin. Caramel is used here so that the two can differ.
    EXPECT_EQ(b->CouleurPresse(), c.radio ? 0xB3B3B3u : jeu.CouleurMoyen1);
    // The window's colour has red 1, green 2 and blue 3; a TColor keeps red in the low byte, hence
    // 0x030201.
    EXPECT_EQ(b->Color(), c.parentColor ? 0x030201u : jeu.CouleurLight);
    // Check boxes take font 1 and radio buttons font 0. Without UseSkinFont the font must equal
    // the one saved before the skin was set.
    EXPECT_EQ(b->Font(), c.useSkinFont ? skin->GetPolice(c.radio ? 0 : 1) : avant);
  }
}

}  // namespace essai_ui_controls_cases_a_cocher
