// The title bands: the places of the buttons for several sets (from the
// right edge, 26 pixels apart, in their fixed order), maximise and restore
// sharing one place, the caption's ellipsis and the band's height following
// it (SurHauteurChange with the old and new heights), extra buttons, the
// course toggle; the skinned bands' colours and fonts, and a main, a
// secondary and an inactive dialog band against their references.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/MonsieurFicheEssai.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/Hint.h"
#include "ui/controls/PanelTitre.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_panel_titre {

using namespace kc;
using namespace kc::ui;
using TBouton = TNvCustomPanelTitre::TBouton;
using essai_ui_controls_monsieur_fiche::TMonsieurFicheInstalle;

// A window of the library: skinnable, nothing else.
class Fenetre : public QWidget, public TAvecSkinnable {
 public:
  // QWidget is the first base, so it is already built when TAvecSkinnable receives this; swapping
  // the two bases would hand over a widget not yet constructed.
  Fenetre() : TAvecSkinnable(this) {}
};

// Receiver for the bands' events: a test binds its methods to the event fields, then compares what
// was stored. The sender is dropped, so two controls firing the same event leave identical
// entries.
struct Journal {
  std::vector<std::string> Lignes;
  // Pairs of (old height, new height), in the order the changes were reported.
  std::vector<std::pair<int, int>> Hauteurs;
  void Maximiser(QObject*) { Lignes.push_back("maximise"); }
  void Fermer(QObject*) { Lignes.push_back("close"); }
  void Bascule(QObject*) { Lignes.push_back("toggle"); }
  void Aide(QObject*) { Lignes.push_back("help"); }
  void Hauteur(QObject*, int ancienne, int nouvelle) { Hauteurs.emplace_back(ancienne, nouvelle); }
};

// Has spaces, so the label can break it over several lines; the caption of 80 W's used further
// down offers no such place and has to be cut.
const std::string TitreLong = "Emploi du temps de la promotion de premiere annee du departement";

// The band is 300 wide, so the first button lies at 300 - 26 = 274 and the next ones at 248, 222
// and so on. With buttons 18 wide, that leaves 8 pixels between neighbours and 8 at the right
// edge.
TEST(PanelTitre, ButtonsFromTheRightEdgeInTheirOrder) {
  struct Cas {
    std::vector<TBouton> boutons;  // switched on in this order
    bool bascule;
    std::vector<std::string> supplementaires;
    std::vector<int> gauches;  // expected lefts: buttons in their fixed order, toggle, extras
  };
  // The first two cases switch buttons on out of their display order: help comes before close, yet
  // close must still get 274. This shows that places come from the fixed order and not from the
  // order of the calls.
  const std::vector<Cas> cas = {
      {{TBouton::Aide, TBouton::Fermer}, false, {}, {274, 248}},
      {{TBouton::Assistant, TBouton::Configuration, TBouton::Fermer, TBouton::PleinEcran}, false, {}, {274, 248, 222, 196}},
      {{TBouton::Photo, TBouton::Contact, TBouton::Punaise}, true, {"a", "b"}, {274, 248, 222, 196, 170, 144}},
      {{}, true, {"a"}, {274, 248}},
  };
  for (const Cas& c : cas) {
    QWidget parent;
    auto* bande = new TNvPanelTitre(&parent);
    bande->resize(300, 22);
    for (TBouton b : c.boutons) bande->SetBouton(b, true);
    bande->SetBasculeCours(c.bascule);
    // Index -1 appends, so the extras keep the order of the list.
    for (const std::string& nom : c.supplementaires) bande->AjouterBouton(-1, nom);
    std::vector<int> gauches;
    // Walks the fixed order from the right edge. A button that was not switched on gives a null
    // control and is skipped, so the lefts collected line up with the expected ones without gaps.
    for (TBouton b : {TBouton::Fermer, TBouton::PleinEcran, TBouton::Maximiser, TBouton::Configuration, TBouton::Aide,
                      TBouton::Punaise, TBouton::Contact, TBouton::Photo, TBouton::Assistant})
      if (TNvFlatBoutonImage* controle = bande->BoutonControle(b)) {
        EXPECT_EQ(controle->size(), QSize(18, 18));
        // 2 is the margin that centres 18 pixels in a band of 22: (22 - 18) / 2.
        EXPECT_EQ(controle->y(), 2);
        gauches.push_back(controle->x());
      }
    if (bande->BoutonBasculeCours()) gauches.push_back(bande->BoutonBasculeCours()->x());
    for (const auto& [nom, bouton] : bande->BoutonsSupplementaires()) gauches.push_back(bouton->x());
    // For the third case: pin 274, contact 248, photo 222, then the course toggle at 196, then the
    // extras a at 170 and b at 144.
    EXPECT_EQ(gauches, c.gauches);
    // Switching every one off leaves no button.
    for (TBouton b : c.boutons) bande->SetBouton(b, false);
    for (TBouton b : c.boutons) EXPECT_EQ(bande->BoutonControle(b), nullptr);
  }
}

// Each button is a transparent flat image button, 18 x 18, its picture one
// cell; the toggles keep their group's down state and may all be up.
TEST(PanelTitre, ButtonsAreFlatImageButtonsAndTogglesKeepTheirGroup) {
  // Group 0 means a plain push button. The toggles have a different group each, so pressing one of
  // them leaves the others as they are.
  const struct {
    TBouton bouton;
    int groupe;
  } cas[] = {{TBouton::Fermer, 0},  {TBouton::PleinEcran, 5}, {TBouton::Maximiser, 0},
             {TBouton::Configuration, 0}, {TBouton::Aide, 0}, {TBouton::Punaise, 1},
             {TBouton::Contact, 3}, {TBouton::Photo, 2},      {TBouton::Assistant, 4}};
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.bouton));
    QWidget parent;
    auto* bande = new TNvPanelTitre(&parent);
    bande->resize(300, 22);
    bande->SetBouton(c.bouton, true);
    TNvFlatBoutonImage* controle = bande->BoutonControle(c.bouton);
    ASSERT_NE(controle, nullptr);
    EXPECT_TRUE(controle->Transparent());
    EXPECT_EQ(controle->size(), QSize(18, 18));
    EXPECT_EQ(controle->NombreCellules(), 1);
    EXPECT_EQ(controle->GroupIndex(), c.groupe);
    EXPECT_EQ(controle->AllowAllUp(), c.groupe != 0);
    // A toggle stays down after the first click, whereas a button of group 0 comes back up at
    // once.
    controle->Click();
    EXPECT_EQ(controle->GetDown(), c.groupe != 0);
    // The second click can raise a toggle only because its group allows all up; otherwise the one
    // button down in a group would stay down.
    controle->Click();
    EXPECT_FALSE(controle->GetDown());
  }
}

// The pin and the course toggle share group 1: one down raises the other.
TEST(PanelTitre, PinAndCourseToggleShareTheirGroup) {
  QWidget parent;
  auto* bande = new TNvPanelTitre(&parent);
  // Set before the toggle exists: with the selection not shown, the toggle is created down, which
  // gives the pin something to raise.
  bande->SetAfficherCoursSelection(false);
  bande->SetBasculeCours(true);
  bande->SetBouton(TBouton::Punaise, true);
  ASSERT_TRUE(bande->BoutonBasculeCours()->GetDown());
  bande->BoutonControle(TBouton::Punaise)->Click();
  EXPECT_TRUE(bande->BoutonControle(TBouton::Punaise)->GetDown());
  EXPECT_FALSE(bande->BoutonBasculeCours()->GetDown());
}

// The close button's picture: its magenta corners let the band show, its
// disc is drawn.
TEST(PanelTitre, ButtonPictureTransparentAroundItsDisc) {
  QWidget parent;
  auto* bande = new TNvPanelTitre(&parent);
  bande->SetBouton(TBouton::Fermer, true);
  TNvFlatBoutonImage* fermer = bande->BoutonControle(TBouton::Fermer);
  ASSERT_NE(fermer, nullptr);
  // This format has no alpha channel, so the picture is filled first with a colour that stands for
  // the band and can be told from both the disc and the magenta.
  QImage image(fermer->size(), QImage::Format_RGB32);
  image.fill(QColor(0x10, 0x20, 0x30));
  // Empty flags leave out the window background that render() draws by default. Pixels the button
  // does not paint therefore keep the fill colour.
  fermer->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(image.pixelColor(17, 17), QColor(0x10, 0x20, 0x30));
  // Near the top middle, inside the disc: it must be neither the band's colour nor the magenta
  // key.
  EXPECT_NE(image.pixelColor(9, 2), QColor(0x10, 0x20, 0x30));
  EXPECT_NE(image.pixelColor(9, 2), QColor(0xFF, 0x00, 0xFF));
}

TEST(PanelTitre, MaximiseAndRestoreShareOnePlaceOneVisibleAtATime) {
  QWidget parent;
  auto* bande = new TNvPanelTitre(&parent);
  bande->resize(300, 22);
  Journal journal;
  bande->OnMaximiserClick = TNotifyEvent(&journal, &Journal::Maximiser);
  bande->SetBouton(TBouton::Fermer, true);
  // One call creates two controls, maximise and restore, as the null checks below confirm.
  bande->SetBouton(TBouton::Maximiser, true);
  TNvFlatBoutonImage* maximiser = bande->BoutonControle(TBouton::Maximiser);
  TNvFlatBoutonImage* restaurer = bande->BoutonRestaurer();
  ASSERT_NE(maximiser, nullptr);
  ASSERT_NE(restaurer, nullptr);
  // Going back to true at the end checks that the swap works in both directions, and leaves
  // restore hidden for the clicks after the loop.
  for (bool normal : {true, false, true}) {
    bande->AfficherBoutonMaximiser(normal);
    // The parent is never shown, so isVisible() would be false for both buttons; isVisibleTo()
    // asks whether the button would show if the band did.
    EXPECT_EQ(maximiser->isVisibleTo(bande), normal);
    EXPECT_EQ(restaurer->isVisibleTo(bande), !normal);
    // The second place, 300 - 2 * 26 = 248, as close holds the first. Both buttons keep this
    // geometry, including the hidden one.
    EXPECT_EQ(maximiser->geometry(), QRect(248, 2, 18, 18));
    EXPECT_EQ(restaurer->geometry(), maximiser->geometry());
  }
  // Click() acts on the hidden restore button too. Both buttons fire OnMaximiserClick, so the
  // handler must find out for itself which way to go.
  maximiser->Click();
  restaurer->Click();
  EXPECT_EQ(journal.Lignes, (std::vector<std::string>{"maximise", "maximise"}));
  bande->SetBouton(TBouton::Maximiser, false);
  EXPECT_EQ(bande->BoutonRestaurer(), nullptr);
}

TEST(PanelTitre, CaptionEllipsisAndTheHeightFollowingIt) {
  struct Cas {
    std::string titre;
    bool autreEnfant;     // a plain child left of the buttons: no word breaking
    bool vertAutoSize;
    // 0 stands for "more than one": the exact number of lines depends on the font's metrics.
    int lignes;           // lines of the label
    // A negative value means that the band must keep its height and report no change.
    int marge;            // band height - label height
    bool ellipse;         // the last shown line ends with an ellipsis
  };
  // Growing does not depend on vertAutoSize alone: with it off, a short title leaves the height at
  // 40, but a title broken over several lines still changes it. A plain child forces the long
  // title onto one line, which then ends in an ellipsis and has a margin of 28 instead of 8.
  const std::vector<Cas> cas = {
      {"Titre", false, true, 1, 8, false},
      {"Titre", false, false, 1, -1, false},  // height kept (40)
      {TitreLong, false, true, 0, 8, false},  // broken at words, every word shown
      {TitreLong, false, false, 0, 8, false},  // overflowing: the height follows anyway
      {TitreLong, true, true, 1, 28, true},
      {std::string(80, 'W'), false, true, 1, 8, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.titre + (c.autreEnfant ? " with another child" : ""));
    QWidget parent;
    auto* bande = new TNvPanelTitre(&parent);
    bande->resize(200, 40);
    Journal journal;
    // Connected after the resize to 200 x 40, so the first change recorded starts from 40.
    bande->SurHauteurChange = TChangementHauteurTitreEvent(&journal, &Journal::Hauteur);
    bande->SetVertAutoSize(c.vertAutoSize);
    bande->SetBouton(TBouton::Fermer, true);
    // Placed before the caption is set, so the child is already there when the label is laid out.
    if (c.autreEnfant) (new QWidget(bande))->setGeometry(150, 0, 10, 10);
    bande->SetCaption(c.titre);
    TEllipsisLabel* label = bande->Label();
    const std::vector<std::string> lignes = label->LignesAffichees();
    if (c.lignes > 0)
      EXPECT_EQ(static_cast<int>(lignes.size()), c.lignes);
    else
      EXPECT_GT(lignes.size(), 1u);
    EXPECT_EQ(lignes.back().ends_with("\u2026"), c.ellipse) << lignes.back();
    // The label stays left of the buttons.
    EXPECT_LE(label->x() + label->width(), 174);
    if (c.marge < 0) {
      EXPECT_EQ(bande->height(), 40);
      EXPECT_TRUE(journal.Hauteurs.empty());
      continue;
    }
    // The band never goes below 22 here: a label 13 high with a margin of 8 would give 21, and 22
    // is expected.
    const int attendue = std::max(label->height() + c.marge, 22);
    EXPECT_EQ(bande->height(), attendue);
    ASSERT_FALSE(journal.Hauteurs.empty());
    // The height may move in several steps while the caption is laid out, so only the last new
    // height and the first old one are checked, not the number of events.
    EXPECT_EQ(journal.Hauteurs.back().second, attendue);
    EXPECT_EQ(journal.Hauteurs.front().first, 40);
  }
}

TEST(PanelTitre, ExtraButtonsInsertedByIndexAndTheListFreedWhenEmpty) {
  QWidget parent;
  auto* bande = new TNvPanelTitre(&parent);
  bande->resize(300, 22);
  TNvFlatBoutonImage* a = bande->AjouterBouton(-1, "a");
  // An index past the end appends: 5 with a single button in the list puts b after a.
  TNvFlatBoutonImage* b = bande->AjouterBouton(5, "b");
  TNvFlatBoutonImage* c = bande->AjouterBouton(0, "c");
  std::vector<std::string> noms;
  for (const auto& [nom, bouton] : bande->BoutonsSupplementaires()) noms.push_back(nom);
  EXPECT_EQ(noms, (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(c->x(), 274);
  EXPECT_EQ(a->x(), 248);
  EXPECT_EQ(b->x(), 222);
  // Removing a button closes the gap: b moves from 222 to 248, the place a had.
  bande->SupprimerBouton("a");
  EXPECT_EQ(b->x(), 248);
  // An unknown name is ignored and leaves the other buttons alone.
  bande->SupprimerBouton("inconnu");
  bande->SupprimerBouton("c");
  bande->SupprimerBouton("b");
  EXPECT_TRUE(bande->BoutonsSupplementaires().empty());
  // Looks at the band's real children, since an empty list alone would not prove that the controls
  // were destroyed. No event loop runs before this, so a deletion put off until later would be
  // seen here.
  for (QObject* enfant : bande->children()) EXPECT_EQ(dynamic_cast<TNvFlatBoutonImage*>(enfant), nullptr);
}

TEST(PanelTitre, CourseToggleClickedTwiceComesBack) {
  for (bool initial : {true, false}) {
    QWidget parent;
    auto* bande = new TNvPanelTitre(&parent);
    // Set before the toggle is created, to check that the new button takes its down state from the
    // value already held.
    bande->SetAfficherCoursSelection(initial);
    bande->SetBasculeCours(true);
    Journal journal;
    bande->OnBasculeCoursClick = TNotifyEvent(&journal, &Journal::Bascule);
    TNvFlatBoutonImage* bascule = bande->BoutonBasculeCours();
    ASSERT_NE(bascule, nullptr);
    // The state is inverted: the button is down when the course selection is not shown.
    EXPECT_EQ(bascule->GetDown(), !initial);
    bascule->Click();
    EXPECT_EQ(bande->AfficherCoursSelection(), !initial);
    EXPECT_EQ(bascule->GetDown(), initial);
    bascule->Click();
    EXPECT_EQ(bande->AfficherCoursSelection(), initial);
    EXPECT_EQ(bascule->GetDown(), !initial);
    EXPECT_EQ(journal.Lignes, (std::vector<std::string>{"toggle", "toggle"}));
    bande->SetBasculeCours(false);
    // Switching the toggle off removes the control and does not merely hide it.
    EXPECT_EQ(bande->BoutonBasculeCours(), nullptr);
  }
}

// The hover following forwarded moves: the hovered control, the buttons'
// hot state, the answer (a flat image button lost or gained the hover) and
// the show-hint pause started on every change.
TEST(PanelTitre, FollowingTheMouseTellsWhenAButtonsHoverChanged) {
  QWidget parent;
  auto* bande = new TNvPanelTitre(&parent);
  bande->resize(300, 22);
  bande->SetBouton(TBouton::Fermer, true);
  bande->SetBouton(TBouton::Aide, true);
  auto* autre = new QWidget(bande);
  autre->setGeometry(150, 0, 20, 22);
  // A new child counts as hidden until it is shown; this marks it visible within the band although
  // the parent never appears.
  autre->show();
  TNvFlatBoutonImage* fermer = bande->BoutonControle(TBouton::Fermer);
  TNvFlatBoutonImage* aide = bande->BoutonControle(TBouton::Aide);
  ASSERT_EQ(fermer->x(), 274);
  ASSERT_EQ(aide->x(), 248);
  // The order of the steps matters, as each answer compares with the hover left by the step
  // before. Moving from the plain child to the bare band answers false, because no flat image
  // button was involved. Reaching the plain child answers true, because close lost the hover.
  const struct {
    const char* nom;
    QPoint point;
    bool reponse;
    QWidget* survole;
    bool pause;
  } etapes[] = {
      {"over close", {280, 10}, true, fermer, true},
      {"still over close", {282, 12}, false, fermer, true},
      {"over a plain child", {155, 5}, true, autre, true},
      {"over the band itself", {60, 5}, false, nullptr, false},
      {"over help", {250, 10}, true, aide, true},
      {"off the band", {-1, -1}, true, nullptr, false},
  };
  for (const auto& e : etapes) {
    SCOPED_TRACE(e.nom);
    EXPECT_EQ(bande->SuivreSouris(e.point.x(), e.point.y()), e.reponse);
    EXPECT_EQ(bande->ControleSurvole(), e.survole);
    EXPECT_EQ(bande->PauseMontrerHintEnCours(), e.pause);
    // Picture 4 is the hovered state and 0 the normal one.
    EXPECT_EQ(fermer->IndexImage(), e.survole == fermer ? 4 : 0);
    EXPECT_EQ(aide->IndexImage(), e.survole == aide ? 4 : 0);
  }
}

// The pauses: the application's hint pause, then at most 2,500 ms of
// bubble; a balloon for a button with a hint, none for one without; moving
// elsewhere or the hide pause releases it.
TEST(PanelTitre, BalloonHintsOfTheButtons) {
  QWidget parent;
  parent.resize(400, 100);
  auto* bande = new TNvPanelTitre(&parent);
  bande->setGeometry(0, 0, 300, 22);
  bande->SetBouton(TBouton::Fermer, true);
  bande->SetBouton(TBouton::Aide, true);
  bande->SetHintBoutonAide("Aide de la fenetre");
  parent.show();
  EXPECT_EQ(bande->IntervallePauseMontrerHint(), THintManager::kPauseHint);
  EXPECT_EQ(bande->IntervallePauseCacherHint(), 2500);

  // Close has no hint: no balloon.
  bande->SuivreSouris(280, 10);
  // Called directly in place of the timer, so the test need not wait for the pause to elapse.
  bande->SurPauseMontrerHint();
  EXPECT_FALSE(bande->PauseMontrerHintEnCours());
  EXPECT_EQ(bande->Bulle(), nullptr);
  EXPECT_FALSE(bande->PauseCacherHintEnCours());

  // The show-hint timer itself, once (the pause is half a second).
  bande->SuivreSouris(250, 10);
  // qWaitFor runs the event loop so that the timer can fire, and returns as soon as the bubble
  // exists; 5000 ms is only the limit for a slow machine.
  EXPECT_TRUE(QTest::qWaitFor([bande] { return bande->Bulle() != nullptr; }, 5000));
  EXPECT_TRUE(bande->PauseCacherHintEnCours());
  // Leaving the band releases the bubble, so the loop below starts with nothing hovered.
  bande->SuivreSouris(-1, -1);

  for (const bool parLaPause : {true, false}) {
    SCOPED_TRACE(parLaPause ? "hidden by the pause" : "hidden by moving off");
    bande->SuivreSouris(250, 10);
    bande->SurPauseMontrerHint();
    // The cast gives null both when there is no bubble and when it is of another class, so the
    // check below covers the two.
    auto* bulle = qobject_cast<TNvHintBulle*>(bande->Bulle());
    ASSERT_NE(bulle, nullptr);
    EXPECT_TRUE(bulle->isVisible());
    EXPECT_EQ(bulle->Caption(), "Aide de la fenetre");
    // Compares addresses: the bubble uses the band's own hint properties, not a copy, so the band
    // must outlive it.
    EXPECT_EQ(bulle->Proprietes(), &bande->HintProprietes());
    EXPECT_LE(bulle->width(), 250);
    EXPECT_TRUE(bande->PauseCacherHintEnCours());
    if (parLaPause)
      bande->SurPauseCacherHint();
    else
      bande->SuivreSouris(-1, -1);
    EXPECT_EQ(bande->Bulle(), nullptr);
    EXPECT_FALSE(bande->PauseCacherHintEnCours());
    // After the hide pause the help button is still the hovered control. Without this move off,
    // the next round's move to (250, 10) would count as no change.
    bande->SuivreSouris(-1, -1);
  }
}

// The help topic with and without the help-tip service: the help button's
// hint, and what a click does.
TEST(PanelTitre, HelpTopicThroughTheServiceWhenRegisteredElseTheEvent) {
  const struct {
    const char* nom;
    bool service;
    std::string identifiant;
    std::string hint;
    std::vector<std::string> affichees;
    int evenements;
  } cas[] = {
      {"no service", false, "Planning", "", {}, 1},
      {"no topic", true, "", "", {}, 1},
      {"a topic with a title", true, "Planning", "Aide du planning", {"Planning"}, 0},
      {"a topic without a title", true, "Salles", "", {"Salles"}, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Lives for one case, so an installed service does not carry over to the next; it stays empty
    // when the case wants none.
    std::optional<TMonsieurFicheInstalle> installe;
    essai_ui_controls_monsieur_fiche::InstallerSi(c.service, installe);
    QWidget parent;
    auto* bande = new TNvPanelTitre(&parent);
    // A stale hint, which setting the topic must replace: with the topic's title, or with nothing
    // when there is no service, no topic or no title.
    bande->SetHintBoutonAide("ancien");
    bande->SetBouton(TBouton::Aide, true);
    Journal journal;
    bande->OnAideClick = TNotifyEvent(&journal, &Journal::Aide);
    // Set after the button was created, so the new hint must also reach the existing control's
    // tool tip.
    bande->SetIdentifiantAide(c.identifiant);
    EXPECT_EQ(bande->IdentifiantAide(), c.identifiant);
    EXPECT_EQ(bande->HintBoutonAide(), c.hint);
    EXPECT_EQ(bande->BoutonControle(TBouton::Aide)->toolTip().toStdString(), c.hint);
    bande->BoutonControle(TBouton::Aide)->Click();
    // A click goes one way or the other: the event fires only when the service has not displayed
    // the topic.
    EXPECT_EQ(static_cast<int>(journal.Lignes.size()), c.evenements);
    if (installe) {
      EXPECT_EQ(installe->Fiches().Affichees, c.affichees);
    }
  }
}

// The picture at the band's left: 18 x 18 at 8, the caption moved right of
// it; what shows through by the picture's kind and the transparent colour;
// no picture, no control.
TEST(PanelTitre, PictureAtTheLeftTransparentInItsColour) {
  // TColor keeps blue in its high byte and red in its low one, hence VersQColor before any
  // comparison with Qt's colours.
  constexpr TColor Vert = 0x00FF00;
  constexpr TColor Bleu = 0xFF0000;
  const struct {
    const char* nom;
    bool png;
    TColor transparente;
    TColor cachee;    // painted at (2, 2): does not show
    TColor montree;   // painted at (5, 5): shows
  } cas[] = {
      {"bitmap, magenta", false, clFuchsia, clFuchsia, Vert},
      {"bitmap, green", false, Vert, Vert, clFuchsia},
      {"PNG: its clear pixels, not its magenta", true, Vert, Vert, clFuchsia},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    QWidget parent;
    auto* bande = new TNvPanelTitre(&parent);
    bande->resize(300, 22);
    // Without the gradient the band is one plain colour, so the pixels seen through the picture
    // can be compared exactly.
    bande->SetDegrade(false);
    bande->SetColor(Bleu);
    bande->SetCaption("Titre");
    ASSERT_EQ(bande->Label()->x(), 8);
    std::unique_ptr<TGraphic> image;
    if (c.png) {
      auto png = std::make_unique<TNvPngImage>();
      png->SetSize(18, 18);
      png->Image().fill(QColor(0x80, 0x40, 0x20));
      // A fully clear pixel takes the place of the key colour here; the case's cachee value is
      // used by the bitmap branch alone.
      png->Image().setPixel(2, 2, qRgba(0, 0, 0, 0));
      png->Image().setPixel(5, 5, VersQColor(c.montree).rgb());
      image = std::move(png);
    } else {
      auto bitmap = std::make_unique<TBitmap>(18, 18);
      bitmap->Image().fill(QColor(0x80, 0x40, 0x20));
      bitmap->Image().setPixel(2, 2, VersQColor(c.cachee).rgb());
      bitmap->Image().setPixel(5, 5, VersQColor(c.montree).rgb());
      image = std::move(bitmap);
    }
    bande->SetImageTransparentColor(c.transparente);
    bande->SetImage(image.get());
    image.reset();  // the band keeps its copy
    TImageBandeau* controle = bande->ControleImage();
    ASSERT_NE(controle, nullptr);
    EXPECT_EQ(controle->geometry(), QRect(8, 2, 18, 18));
    // 8 before the picture, 18 for the picture and 8 after it give 34.
    EXPECT_EQ(bande->Label()->x(), 34);
    const QImage rendu = bande->grab().toImage();
    // The points are the picture's own, shifted by its corner at (8, 2). The pixel at (2, 2) lets
    // the band's blue through, while (5, 5) and (9, 9) keep the picture's colours.
    EXPECT_EQ(rendu.pixelColor(8 + 2, 2 + 2), VersQColor(Bleu));
    EXPECT_EQ(rendu.pixelColor(8 + 5, 2 + 5), VersQColor(c.montree));
    EXPECT_EQ(rendu.pixelColor(8 + 9, 2 + 9), QColor(0x80, 0x40, 0x20));
    bande->SetImage(nullptr);
    EXPECT_EQ(bande->ControleImage(), nullptr);
    EXPECT_EQ(bande->Label()->x(), 8);
  }
}

// A band of each kind in a skinned window, with its caption and buttons.
template <class T>
T* BandeSkinnee(Fenetre& fenetre, IGestionSkin& gestion, const std::string& titre) {
  auto* bande = new T(&fenetre);
  bande->setGeometry(0, 0, 240, 22);
  bande->SetBouton(TBouton::Fermer, true);
  bande->SetBouton(TBouton::Aide, true);
  bande->SetCaption(titre);
  // Applied last, once the band is a child of the window, so the skin can reach it together with
  // its buttons and caption.
  gestion.AppliquerSkin(&fenetre, 0);
  return bande;
}

TEST(SkinPanelTitre, MainSecondaryAndInactiveDialogBands) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  const TJeuxCouleurs& jeu = skin->SkinJeuxCouleurs();

  Fenetre f1;
  auto* principal = BandeSkinnee<TNvSkinPanelTitre>(f1, *gestion, "Titre principal");
  EXPECT_EQ(principal->Color(), jeu.CouleurFoncee);
  EXPECT_EQ(principal->CouleurDebutDegrade(), jeu.CouleurFoncee);
  EXPECT_EQ(principal->CouleurFinDegrade(), jeu.CouleurMoyen1);
  EXPECT_EQ(principal->Font(), skin->GetPolice(3));
  EXPECT_TRUE(kc::essai::ui::ResembleReference(*principal, "panel_titre_principal"));

  Fenetre f2;
  auto* secondaire = BandeSkinnee<TNvSkinPanelTitre>(f2, *gestion, "Titre secondaire");
  // Changed after the skin was applied: the band must work out its colours and font again from the
  // skin it already holds.
  secondaire->SetTypeTitre(EnumTypeTitre::TT_Secondaire);
  EXPECT_EQ(secondaire->Color(), jeu.CouleurMoyen1);
  EXPECT_EQ(secondaire->CouleurDebutDegrade(), jeu.CouleurMoyen1);
  // Both ends of the gradient are the same colour, so the secondary band looks plain.
  EXPECT_EQ(secondaire->CouleurFinDegrade(), jeu.CouleurMoyen1);
  EXPECT_EQ(secondaire->Font(), skin->GetPolice(5));
  EXPECT_TRUE(kc::essai::ui::ResembleReference(*secondaire, "panel_titre_secondaire"));

  Fenetre f3;
  auto* dialogue = BandeSkinnee<TNvSkinPanelTitreDlg>(f3, *gestion, "Fenetre inactive");
  EXPECT_FALSE(dialogue->Degrade());
  EXPECT_EQ(dialogue->Color(), jeu.CouleurFoncee);
  dialogue->SetActive(false);
  // The caption in the light colour on the medium one.
  EXPECT_EQ(dialogue->Color(), jeu.CouleurMoyen1);
  // Guards the checks that follow: if font 6 already had the light colour, they could not tell an
  // override from the skin's own font.
  ASSERT_NE(skin->GetPolice(6).Color, jeu.CouleurLight);
  EXPECT_EQ(dialogue->Font().Color, jeu.CouleurLight);
  EXPECT_EQ(dialogue->Label()->Font().Color, jeu.CouleurLight);
  // Only the colour is replaced; the typeface still comes from font 6.
  EXPECT_EQ(dialogue->Font().Name, skin->GetPolice(6).Name);
  EXPECT_TRUE(kc::essai::ui::ResembleReference(*dialogue, "panel_titre_dialogue_inactif"));
  // Active again: the skin's font 3.
  dialogue->SetActive(true);
  EXPECT_EQ(dialogue->Color(), jeu.CouleurFoncee);
  // The light colour must not linger after reactivation.
  EXPECT_EQ(dialogue->Font().Color, skin->GetPolice(3).Color);
}

}  // namespace essai_ui_controls_panel_titre
