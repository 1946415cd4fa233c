// The check-box message frame: its height from HauteurMin with nothing in
// it, the layout of its texts, the scroll bar and second layout of a tall
// message, the bottom check box's floor, the choices (positions, keys,
// removal, visible names) and the HTML message.
#include <gtest/gtest.h>

#include <QLabel>

#include <string>

#include "ui/controls/CasesACocher.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/PanneauBase.h"
#include "ui/widgets/html/vue/VisionneuseHtml.h"
#include "ui/widgets/messages/FrameNCheckBox.h"

namespace essai_ui_widgets_messages_frame_ncheckbox {

using namespace kc;
using namespace kc::ui;

// Each line ends with a line break, the last one too: Lignes(2) gives "Ligne 0\nLigne 1\n". A
// count of zero or less gives an empty string.
std::string Lignes(int nombre) {
  std::string texte;
  for (int i = 0; i < nombre; ++i) texte += "Ligne " + std::to_string(i) + "\n";
  return texte;
}

TEST(FrameNCheckBox, EmptyIsHauteurMinWithoutScrollBar) {
  TFrameNCheckBox cadre;
  EXPECT_EQ(cadre.width(), 418);
  EXPECT_EQ(cadre.height(), 118);
  EXPECT_TRUE(cadre.ScrollBar()->isHidden());
  EXPECT_TRUE(cadre.PanelCheckBox()->isHidden());
  EXPECT_TRUE(cadre.CheckBoxBas()->isHidden());
  EXPECT_TRUE(cadre.HTMLViewer()->isHidden());
  for (QLabel* label : {cadre.LabelTitreMessage(), cadre.LabelMessage(), cadre.LabelTitreQuestion(),
                        cadre.LabelMessageQuestion()}) {
    EXPECT_TRUE(label->isHidden());
    // A label takes the frame's 418 less 30, which is 388. The next test finds the title at x 15,
    // so 15 also remain on its right.
    EXPECT_EQ(label->width(), 418 - 30);
  }
  EXPECT_TRUE(cadre.LabelTitreMessage()->font().bold());
  EXPECT_FALSE(cadre.LabelMessage()->font().bold());
}

TEST(FrameNCheckBox, TextsStackedFifteenApart) {
  TFrameNCheckBox cadre;
  cadre.SetTitreMessage("Titre");
  cadre.SetTexteMessage("Le message\nsur deux lignes");
  cadre.SetTitreQuestion("Question");
  cadre.SetTexteQuestion("Voulez-vous continuer ?");
  QLabel* titre = cadre.LabelTitreMessage();
  QLabel* message = cadre.LabelMessage();
  QLabel* titreQuestion = cadre.LabelTitreQuestion();
  QLabel* question = cadre.LabelMessageQuestion();
  EXPECT_EQ(titre->geometry().topLeft(), QPoint(15, 0));
  // A text starts 15 below the end of the one before it: a title 16 high would put the message at
  // 31.
  EXPECT_EQ(message->y(), titre->height() + 15);
  EXPECT_GT(message->height(), titre->height());  // two lines
  EXPECT_EQ(titreQuestion->y(), message->y() + message->height() + 15);
  EXPECT_EQ(question->y(), titreQuestion->y() + titreQuestion->height() + 15);
  // The gap of 15 also follows the last text, so the panel's height ends with it.
  const int y = question->y() + question->height() + 15;
  EXPECT_EQ(cadre.PanelMessages()->height(), y);
  // The texts count only once they pass 118: a panel of 90 leaves the frame at 118, one of 140
  // makes it 140 high.
  EXPECT_EQ(cadre.height(), std::max(118, y));
  // An unchanged text lays nothing out again.
  const int mises = cadre.NombreMisesEnPage();
  cadre.SetTitreMessage("Titre");
  EXPECT_EQ(cadre.NombreMisesEnPage(), mises);
}

TEST(FrameNCheckBox, TallMessageBringsTheScrollBarAndASecondLayout) {
  TFrameNCheckBox cadre;
  // Counted after construction, so that the difference below holds only the layouts this text
  // caused.
  const int mises = cadre.NombreMisesEnPage();
  cadre.SetTexteMessage(Lignes(40));
  EXPECT_FALSE(cadre.ScrollBar()->isHidden());
  // The text is found too tall at full width, and the bar then takes part of that width, which
  // calls for another layout. The check sets a minimum and leaves room for more passes.
  EXPECT_GE(cadre.NombreMisesEnPage() - mises, 2);
  // Every label narrowed by the scroll bar's width + 2.
  EXPECT_EQ(cadre.LabelMessage()->width(), 418 - 21 - 30);
  EXPECT_EQ(cadre.PanelMessages()->width(), 418 - 21);
  // The frame stops at 418 while the panel keeps the whole height of the text; the bar covers the
  // difference.
  EXPECT_EQ(cadre.height(), 418);
  const QRect barre = cadre.ScrollBar()->geometry();
  EXPECT_EQ(barre.left(), 400);
  EXPECT_EQ(barre.top(), 0);
  EXPECT_EQ(barre.height(), 418);
  const int y = cadre.PanelMessages()->height();
  // A panel 600 high would give a maximum of 182. As the panel's y is the bar's value negated,
  // that value brings the panel's bottom exactly to the frame's bottom.
  EXPECT_EQ(cadre.ScrollBar()->maximum(), y - 418);
  // Scrolling moves the message panel up.
  cadre.ScrollBar()->setValue(50);
  EXPECT_EQ(cadre.PanelMessages()->y(), -50);
  // A short message again: the scroll bar goes, the labels widen.
  cadre.SetTexteMessage("Court");
  // The bar was at 50 when the short text came in, so it has to go from a scrolled state, not just
  // from its start.
  EXPECT_TRUE(cadre.ScrollBar()->isHidden());
  EXPECT_EQ(cadre.LabelMessage()->width(), 418 - 30);
  EXPECT_EQ(cadre.height(), 118);
}

TEST(FrameNCheckBox, BottomCheckBoxNeverAboveItsFloor) {
  TFrameNCheckBox cadre;
  cadre.SetTexteMessage("Court");
  cadre.SetTexteCheckBoxBas("Ne plus afficher ce message");
  TNvSkinCheckBox* bas = cadre.CheckBoxBas();
  ASSERT_FALSE(bas->isHidden());
  EXPECT_EQ(bas->x(), 7);
  // The floor leaves 4 pixels under the check box in the smallest frame: a box 20 high stands at y
  // 94.
  EXPECT_EQ(bas->y(), 118 - bas->height() - 4);
  EXPECT_EQ(bas->Font().Size, 9);
  // Under a long message it follows the text.
  cadre.SetTexteMessage(Lignes(8));
  // Where the next item under the message would start, with the same gap of 15 as between the
  // texts.
  const int basMessage = cadre.LabelMessage()->y() + cadre.LabelMessage()->height() + 15;
  EXPECT_EQ(bas->y(), std::max(basMessage, 118 - bas->height() - 4));
  // Without this the check above could pass on the floor alone and would not show that the box
  // follows the text.
  EXPECT_GT(basMessage, 118 - bas->height() - 4);
}

TEST(FrameNCheckBox, ChoicesByPositionAndName) {
  TFrameNCheckBox cadre;
  cadre.SetTexteMessage("Choisir");
  // The second argument is the level and the fourth the position: -1 adds at the end, 0 puts the
  // choice first, and 99, past the end, adds it last. For a button the position is the third
  // argument.
  cadre.AjouterCheckBox("Premier ajouté", 0, "a", -1, false, {});
  cadre.AjouterCheckBox("En tête", 1, "b", 0, true, {});
  cadre.AjouterRadioButton("Au bout", 0, "c", 99, false, {});
  cadre.AjouterBouton("Bouton", "d", -1, {});
  EXPECT_FALSE(cadre.PanelCheckBox()->isHidden());
  EXPECT_EQ(cadre.PanelCheckBox()->x(), 30);
  const char* attendus[] = {"b", "a", "c", "d"};
  // Positions count from 1, hence i + 1. Both 0 and 5 fall outside the four choices and give an
  // empty name instead of failing.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(cadre.GetNomIemeChoixVisible(i + 1), attendus[i]);
  EXPECT_EQ(cadre.GetNomIemeChoixVisible(0), "");
  EXPECT_EQ(cadre.GetNomIemeChoixVisible(5), "");
  // Stacked 4 apart, the level 8 pixels in.
  TNvCustomCBRB* b = cadre.GetChoixCBRB("b");
  TNvCustomCBRB* a = cadre.GetChoixCBRB("a");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->y(), 0);
  EXPECT_EQ(b->x(), 8);
  EXPECT_EQ(a->y(), b->height() + 4);
  EXPECT_TRUE(b->Checked());
  // A button is not a check box.
  EXPECT_EQ(cadre.GetChoixCBRB("d"), nullptr);
  // An unknown name gives the same null pointer as a button, so null does not prove that a name is
  // free.
  EXPECT_EQ(cadre.GetChoixCBRB("inconnu"), nullptr);
  // Hidden choices are skipped.
  b->hide();
  EXPECT_EQ(cadre.GetNomIemeChoixVisible(1), "a");
  EXPECT_EQ(cadre.NombreChoixVisibles(), 3);
  // Removal by name; an unknown name is ignored.
  cadre.SupprimerChoix("inconnu");
  cadre.SupprimerChoix("a");
  EXPECT_EQ(cadre.GetChoixCBRB("a"), nullptr);
  // The hidden b counts here, unlike in NombreChoixVisibles: b, c and d remain, and two of them
  // are visible.
  EXPECT_EQ(cadre.NombreChoix(), 3);
  for (const char* nom : {"b", "c", "d"}) cadre.SupprimerChoix(nom);
  // The panel hides itself again with its last choice, as in an empty frame.
  EXPECT_TRUE(cadre.PanelCheckBox()->isHidden());
}

TEST(FrameNCheckBox, UnnamedChoicesAreKeyedByCaption) {
  TFrameNCheckBox cadre;
  // With an empty name the caption becomes the key, and two choices may share it. The lookup gives
  // the first one, and a removal takes away that one alone, after which the same key finds the
  // second.
  TNvCustomCBRB* premiere = cadre.AjouterCheckBox("Même texte", 0, "", -1, false, {});
  TNvCustomCBRB* seconde = cadre.AjouterCheckBox("Même texte", 0, "", -1, true, {});
  EXPECT_EQ(cadre.GetChoixCBRB("Même texte"), premiere);
  cadre.SupprimerChoix("Même texte");
  EXPECT_EQ(cadre.GetChoixCBRB("Même texte"), seconde);
}

TEST(FrameNCheckBox, HtmlMessageThroughTheViewer) {
  TFrameNCheckBox cadre;
  cadre.SetTitreMessage("Titre");
  cadre.SetDisplayHTML(true);
  cadre.SetTexteMessage("<b>Gras</b> et <i>penché</i>");
  TNvHTMLViewer* vue = cadre.HTMLViewer();
  ASSERT_FALSE(vue->isHidden());
  // The viewer's height is known only when its layout is done, so this comes before the checks on
  // geometry.
  ASSERT_TRUE(vue->LayoutReady());
  EXPECT_TRUE(cadre.LabelMessage()->isHidden());
  EXPECT_EQ(vue->x(), 15);
  // The viewer takes the place of the message label: same left margin, same gap under the title.
  EXPECT_EQ(vue->y(), cadre.LabelTitreMessage()->height() + 15);
  // The question's empty texts add no gap of their own, so the panel ends 15 below the viewer.
  EXPECT_EQ(cadre.PanelMessages()->height(), vue->y() + vue->height() + 15);
}

}  // namespace essai_ui_widgets_messages_frame_ncheckbox
