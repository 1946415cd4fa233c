// The rounded forms: a new skinned form's size, minimum, buttons and
// centring; Escape; the zones of the band and of the edges with and without
// Resizeable, the band and the grip moving and resizing the form; AvecTitre
// keeping the client's height; the band's height change; BorderWidth's
// minimum; the scale to the work area (none for a form without width or
// height); posted band repaints; active and inactive bands, and an active and
// an inactive skinned form against their references.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/MonsieurFicheEssai.h"
#include "ui/controls/FormArrondie.h"
#include "ui/controls/Hint.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_form_arrondie {

using namespace kc;
using namespace kc::ui;
using TBouton = TNvCustomPanelTitre::TBouton;
using essai_ui_controls_monsieur_fiche::TMonsieurFicheInstalle;

// The primary screen's work area in global coordinates. Without a screen it is a null rectangle,
// which the tests that place or scale a form rule out with isValid before using it.
QRect TravailEcran() {
  QScreen* ecran = QGuiApplication::primaryScreen();
  return ecran ? ecran->availableGeometry() : QRect();
}

// Sends one left-button event straight to the widget, without the event queue. The global point is
// worked out from the widget's position at the time of the call, so the same local point means
// another place on the screen once the form has moved.
void Souris(QWidget& cible, QEvent::Type type, QPoint local) {
  // The buttons still held after the event: none after a release, the left one during a press or a
  // move.
  const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent evenement(type, QPointF(local), QPointF(cible.mapToGlobal(local)), Qt::LeftButton, boutons,
                        Qt::NoModifier);
  QApplication::sendEvent(&cible, &evenement);
}

TEST(FormArrondie, ANewSkinnedFormIsCentredWithOnlyItsCloseButton) {
  const QRect travail = TravailEcran();
  ASSERT_TRUE(travail.isValid());
  TNvSkinFormArrondie forme;
  EXPECT_EQ(forme.size(), QSize(424, 211));
  EXPECT_EQ(forme.minimumSize(), QSize(100, 100));
  EXPECT_TRUE(forme.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(forme.BorderWidth(), 4);
  for (TBouton b : {TBouton::Fermer, TBouton::PleinEcran, TBouton::Maximiser, TBouton::Configuration, TBouton::Aide,
                    TBouton::Punaise, TBouton::Contact, TBouton::Photo, TBouton::Assistant})
    EXPECT_EQ(forme.PanelTitre()->Bouton(b), b == TBouton::Fermer);
  // Border, band (its height + 4), client, border.
  const int bandeau = forme.PanelTitre()->height();
  EXPECT_EQ(bandeau, 22);
  EXPECT_EQ(forme.PanelTitre()->geometry(), QRect(4, 4, 416, 22));
  // The client starts at 4 + 22 + 4 = 30 and keeps 211 - 8 - 26 = 177 of the height; its width is
  // 424 less two borders of 4.
  EXPECT_EQ(forme.Client()->geometry(), QRect(4, 30, 416, 211 - 8 - 26));
  forme.show();
  EXPECT_EQ(forme.size(), QSize(424, 211));
  // The centre is that of the work area, not of the whole screen, hence its origin in the sum. In
  // a work area of 1920 x 1080 at (0, 0) the form stands at (748, 434), the odd half pixel being
  // dropped.
  EXPECT_EQ(forme.pos(), QPoint(travail.x() + (travail.width() - 424) / 2, travail.y() + (travail.height() - 211) / 2));
}

TEST(FormArrondie, EscapeAndTheCloseButtonClose) {
  // Escape to the form, Escape to an edit of its client, the close button.
  enum class Par { Forme, Edition, Bouton };
  // A new form for each way of closing, since each pass ends with the form hidden.
  for (Par par : {Par::Forme, Par::Edition, Par::Bouton}) {
    TNvSkinFormArrondie forme;
    auto* edition = new QLineEdit(forme.Client());
    forme.show();
    ASSERT_TRUE(forme.isVisible());
    std::vector<std::string> journal;
    // Notes the close event, which is expected from the title button alone: Escape hides the form
    // without raising it.
    struct Recepteur {
      std::vector<std::string>* lignes;
      void Fermer(QObject*) { lignes->push_back("close"); }
    } recepteur{&journal};
    forme.OnBoutonFermerTitreClick = TNotifyEvent(&recepteur, &Recepteur::Fermer);
    if (par == Par::Bouton) {
      forme.PanelTitre()->BoutonControle(TBouton::Fermer)->Click();
    } else {
      QKeyEvent touche(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      // The edit gets the key in the second pass, so a control of the client that holds the focus
      // must not keep Escape from closing the form.
      QApplication::sendEvent(par == Par::Forme ? static_cast<QWidget*>(&forme) : edition, &touche);
    }
    EXPECT_FALSE(forme.isVisible());
    EXPECT_EQ(journal, par == Par::Bouton ? std::vector<std::string>{"close"} : std::vector<std::string>{});
  }
}

TEST(FormArrondie, ZonesOfTheBandAndTheEdges) {
  // One point with the zone expected without and with Resizeable. The right border covers x 420 to
  // 423 and the bottom one y 207 to 210, so (422, 209) is in both and gives the corner. Without
  // Resizeable the borders count as client, while the band and its button answer the same either
  // way.
  struct Cas {
    QPoint point;
    TZoneForme sansRedim;
    TZoneForme avecRedim;
  };
  // 424 x 211, border 4, band 22 high at (4, 4); close button at 420 - 26 = 394.
  const std::vector<Cas> cas = {
      {{100, 10}, TZoneForme::Titre, TZoneForme::Titre},
      {{400, 10}, TZoneForme::BoutonTitre, TZoneForme::BoutonTitre},
      {{422, 209}, TZoneForme::Client, TZoneForme::BasDroite},
      {{200, 209}, TZoneForme::Client, TZoneForme::Bas},
      {{422, 100}, TZoneForme::Client, TZoneForme::Droite},
      {{200, 1}, TZoneForme::Client, TZoneForme::Haut},
      {{1, 100}, TZoneForme::Client, TZoneForme::Gauche},
      {{200, 100}, TZoneForme::Client, TZoneForme::Client},
  };
  TNvSkinFormArrondie forme;
  // The same form is switched from one mode to the other, so the zones must follow the current
  // setting and not the one the form was built with.
  for (bool redim : {false, true}) {
    forme.SetResizeable(redim);
    for (const Cas& c : cas)
      EXPECT_EQ(forme.CodeZone(c.point), redim ? c.avecRedim : c.sansRedim)
          << c.point.x() << "," << c.point.y() << (redim ? " resizeable" : "");
  }
}

TEST(FormArrondie, TheBandMovesTheFormAndTheGripResizesItOnlyWhenResizeable) {
  for (bool redim : {false, true}) {
    TNvSkinFormArrondie forme;
    forme.SetResizeable(redim);
    forme.show();
    // Read after show, which centres the form; an earlier reading would give another place.
    const QRect depart = forme.geometry();
    // The band: the platform moves the window, or the form follows the deltas.
    Souris(forme, QEvent::MouseButtonPress, {100, 10});
    Souris(forme, QEvent::MouseMove, {130, 30});
    // Once the form has moved by (30, 20), the same local point lies that much further on the
    // screen. The release must end the drag there without counting as a second move.
    Souris(forme, QEvent::MouseButtonRelease, {130, 30});
    EXPECT_EQ(forme.geometry(), depart.translated(30, 20));
    const QRect deplacee = forme.geometry();
    // The point is in the bottom right corner of the border. Dragging it by (10, 5) takes the form
    // from 424 x 211 to 434 x 216 with its top left corner in place; without Resizeable nothing
    // changes.
    Souris(forme, QEvent::MouseButtonPress, {422, 209});
    Souris(forme, QEvent::MouseMove, {432, 214});
    Souris(forme, QEvent::MouseButtonRelease, {432, 214});
    EXPECT_EQ(forme.geometry(), redim ? deplacee.adjusted(0, 0, 10, 5) : deplacee);
  }
}

TEST(FormArrondie, WithoutTitleTheClientKeepsItsHeight) {
  TNvSkinFormArrondie forme;
  const QRect client = forme.Client()->geometry();
  forme.SetAvecTitre(false);
  // The form has not been shown, so isVisible would be false whatever the setting; isVisibleTo
  // tells whether the band would appear with its form.
  EXPECT_FALSE(forme.PanelTitre()->isVisibleTo(&forme));
  EXPECT_EQ(forme.Client()->geometry(), QRect(4, 4, client.width(), client.height()));
  // The client moves up from 30 to 4 and the form loses the band's 22 + 4: 211 - 26 = 185, which
  // is 177 + 8.
  EXPECT_EQ(forme.height(), client.height() + 8);
  // This point was in the band before; it now falls in the client that took its place.
  EXPECT_EQ(forme.CodeZone({100, 10}), TZoneForme::Client);
  forme.SetAvecTitre(true);
  EXPECT_EQ(forme.Client()->geometry(), client);
  EXPECT_EQ(forme.height(), 211);
}

TEST(FormArrondie, TheBandGrowingMakesTheFormTallerByAsMuch) {
  TNvSkinFormArrondie forme;
  // Narrow enough for the long caption to need several lines, which is what makes the band grow.
  forme.resize(200, 150);
  forme.show();
  const int client = forme.Client()->height();
  forme.SetCaption("Une legende assez longue pour tenir sur plusieurs lignes du bandeau de titre");
  const int bandeau = forme.PanelTitre()->height();
  EXPECT_GT(bandeau, 22);
  // The form takes all of the growth and the client none. With a band of 36, for instance, the
  // form would be 150 + 36 - 22 = 164 high and the client would start at 44.
  EXPECT_EQ(forme.height(), 150 + bandeau - 22);
  EXPECT_EQ(forme.Client()->height(), client);
  EXPECT_EQ(forme.Client()->y(), 4 + bandeau + 4);
}

TEST(FormArrondie, BorderWidthHasTheOutlinesMinimum) {
  struct Cas {
    int demandee, obtenue;
  };
  // Widths below 4 are raised to 4 and larger ones kept. The form stays 424 wide, so a border of
  // 10 leaves the client 404.
  for (const Cas& c : std::vector<Cas>{{1, 4}, {0, 4}, {4, 4}, {10, 10}}) {
    TNvSkinFormArrondie forme;
    forme.SetBorderWidth(c.demandee);
    EXPECT_EQ(forme.BorderWidth(), c.obtenue);
    EXPECT_EQ(forme.Client()->x(), c.obtenue);
    EXPECT_EQ(forme.Client()->width(), 424 - 2 * c.obtenue);
  }
}

TEST(FormArrondie, ScaleToTheWorkArea) {
  struct Cas {
    QSize travail, forme;
    int pourcentage;
  };
  // The smaller of the two ratios wins and is capped at 100. A form of 800 x 600 in 800 x 480 has
  // ratios of 100 and 80, giving 80; one of 424 x 211 in 800 x 600 would fit enlarged, yet stays
  // at 100. A zero width or height, which has no ratio, gives 100.
  const std::vector<Cas> cas = {
      {{800, 600}, {424, 211}, 100}, {{800, 480}, {800, 600}, 80}, {{400, 600}, {800, 600}, 50},
      {{800, 600}, {0, 300}, 100},   {{800, 600}, {300, 0}, 100},  {{800, 600}, {0, 0}, 100},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TNvCustomFormArrondie::PourcentageEchelle(c.travail, c.forme), c.pourcentage)
        << c.forme.width() << "x" << c.forme.height();

  // Shown larger than the work area: scaled down with its children.
  const QRect travail = TravailEcran();
  ASSERT_TRUE(travail.isValid());
  TNvFormArrondie forme;
  // Twice the work area for the client, plus what is not scaled: 8 for the two borders, and in
  // height 26 more for the band and its gap.
  const QSize taille(travail.width() * 2 + 8, travail.height() * 2 + 34);
  forme.resize(taille);
  auto* enfant = new QWidget(forme.Client());
  // The child is placed before show, as showing the form is what scales the client's children.
  enfant->setGeometry(100, 60, 200, 40);
  const int a = TNvCustomFormArrondie::PourcentageEchelle(travail.size(), taille);
  // At 100 the sizes below would match without any scaling having been done.
  ASSERT_LT(a, 100);
  forme.show();
  // The client's size, its children's places and sizes scaled; border and band kept.
  const QSize client = taille - QSize(8, 34);
  // Each product is divided by 100 in whole numbers, dropping the remainder. In a work area of
  // 1920 x 1080 the form is 3848 x 2194, the height's ratio gives 49, and the client goes from
  // 3840 x 2160 to 1881 x 1058.
  EXPECT_EQ(forme.Client()->size(), QSize(client.width() * a / 100, client.height() * a / 100));
  EXPECT_EQ(forme.size(), forme.Client()->size() + QSize(8, 34));
  // At 49 percent the child would go from (100, 60, 200, 40) to (49, 29, 98, 19).
  EXPECT_EQ(enfant->geometry(), QRect(100 * a / 100, 60 * a / 100, 200 * a / 100, 40 * a / 100));

  // Without width or height: shown as it is.
  TNvFormArrondie vide;
  // A minimum size would keep resize from reaching zero.
  vide.setMinimumSize(0, 0);
  vide.resize(0, 0);
  vide.show();
  EXPECT_EQ(vide.Client()->size(), QSize(0, 0));
}

TEST(FormArrondie, BandRepaintsArePostedAndGathered) {
  TNvSkinFormArrondie forme;
  forme.SetMaximiser(true);
  // Runs the repaints already posted by the construction and by SetMaximiser, so that the count
  // read next moves only for the requests below.
  QApplication::processEvents();
  const int avant = forme.RedessinsBandeau();
  forme.RedessinerBandeau();
  forme.RedessinerBandeau();
  forme.AjouterBoutonTitre(-1, "x");
  // Three requests, the last through the new title button, and no repaint yet: the count rises
  // when the events run, once for all three.
  EXPECT_EQ(forme.RedessinsBandeau(), avant);
  QApplication::processEvents();
  EXPECT_EQ(forme.RedessinsBandeau(), avant + 1);
  // Normal state: the maximise picture.
  EXPECT_TRUE(forme.PanelTitre()->BoutonControle(TBouton::Maximiser)->isVisibleTo(forme.PanelTitre()));
  // Maximise and restore are two separate controls, of which the form shows one according to its
  // state.
  EXPECT_FALSE(forme.PanelTitre()->BoutonRestaurer()->isVisibleTo(forme.PanelTitre()));
}

// The mouse moving over the band's buttons: the band follows it and the form
// repaints the band at once (nothing posted) when a button's hover changes;
// the mouse leaving the band ends the hover.
TEST(FormArrondie, TheMouseOverTheBandRepaintsItAtOnceWhenAButtonsHoverChanges) {
  TNvSkinFormArrondie forme;
  forme.SetAide(true);
  forme.show();
  QApplication::processEvents();
  TNvCustomPanelTitre* bande = forme.PanelTitre();
  TNvFlatBoutonImage* fermer = bande->BoutonControle(TBouton::Fermer);
  TNvFlatBoutonImage* aide = bande->BoutonControle(TBouton::Aide);
  ASSERT_NE(aide, nullptr);
  // A point 9 pixels inside the control, in the form's coordinates, because the mouse moves are
  // sent to the form and not to the button.
  const auto centre = [&forme](QWidget* w) { return w->mapTo(&forme, QPoint(9, 9)); };
  const struct {
    const char* nom;
    QPoint point;
    QWidget* survole;
    int redessins;  // at once
  } etapes[] = {
      {"over close", centre(fermer), fermer, 1},
      {"within close", centre(fermer) + QPoint(1, 1), fermer, 0},
      {"over help", centre(aide), aide, 1},
      {"over the caption's room", bande->mapTo(&forme, QPoint(30, 5)), nullptr, 1},
  };
  // The order counts, as each step starts from the hover left by the one before. Moving within the
  // close button changes nothing, hence 0; going from close to help ends one hover and starts
  // another, yet costs a single repaint.
  for (const auto& e : etapes) {
    SCOPED_TRACE(e.nom);
    const int avant = forme.RedessinsBandeau();
    QTest::mouseMove(&forme, e.point);
    EXPECT_EQ(bande->ControleSurvole(), e.survole);
    EXPECT_EQ(forme.RedessinsBandeau() - avant, e.redessins);
  }
  QTest::mouseMove(&forme, centre(fermer));
  // The close button must be hovered first, or the end of the hover checked below would not be
  // seen.
  ASSERT_EQ(bande->ControleSurvole(), fermer);
  // A point near the bottom of the form, in the client and outside the band. The close button must
  // then return to cell 0, its picture at rest.
  QTest::mouseMove(&forme, QPoint(forme.width() / 2, forme.height() - 10));
  EXPECT_EQ(bande->ControleSurvole(), nullptr);
  EXPECT_EQ(fermer->IndexImage(), 0);
}

// The hint manager leaves the band's buttons to the band, not the client's
// controls.
TEST(FormArrondie, TheHintManagerLeavesTheBandAlone) {
  // Declared before the form, the manager is destroyed after it.
  THintManager manager;
  manager.Installer();
  TNvSkinFormArrondie forme;
  forme.SetAide(true);
  // The help button has a hint of its own, so the manager's silence over it is not for want of a
  // text.
  forme.PanelTitre()->SetHintBoutonAide("Aide");
  auto* champ = new QLineEdit(forme.Client());
  champ->setToolTip("Un champ");
  forme.show();
  QApplication::processEvents();
  const struct {
    QWidget* cible;
    bool pause;
  } cas[] = {{forme.PanelTitre()->BoutonControle(TBouton::Aide), false}, {forme.PanelTitre(), false}, {champ, true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cible->metaObject()->className());
    const QPointF local(2, 2);
    QMouseEvent mouvement(QEvent::MouseMove, local, c.cible->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QApplication::sendEvent(c.cible, &mouvement);
    EXPECT_EQ(manager.PauseHintEnCours(), c.pause);
    // Called directly in place of waiting for the pause to end. With no pause running, the call
    // must show nothing.
    manager.SurPauseHint();
    EXPECT_EQ(manager.HintVisible(), c.pause);
    // Puts the manager back at rest, so that no case starts with the hint of the one before.
    manager.CacherHint();
  }
}

// The form's help topic: through the service when registered and the topic
// is set, else the form's event; the band repainted after either.
TEST(FormArrondie, HelpTopicThroughTheServiceWhenRegisteredElseTheEvent) {
  struct Compte {
    int n = 0;
    void Aide(QObject*) { ++n; }
  };
  // The service and a topic are both needed for the service to answer; if either is missing, the
  // event is raised once instead.
  const struct {
    const char* nom;
    bool service;
    std::string identifiant;
    std::string hint;
    int evenements;
  } cas[] = {
      {"no service", false, "Planning", "", 1},
      {"no topic", true, "", "", 1},
      {"a topic", true, "Planning", "Aide du planning", 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Stays empty in the pass without a service. Being declared before the form, an installed
    // service outlives it.
    std::optional<TMonsieurFicheInstalle> installe;
    essai_ui_controls_monsieur_fiche::InstallerSi(c.service, installe);
    TNvSkinFormArrondie forme;
    forme.SetAide(true);
    Compte compte;
    forme.OnBoutonAideTitreClick = TNotifyEvent(&compte, &Compte::Aide);
    forme.SetIdentifiantAide(c.identifiant);
    // Setting the topic is enough to fill the help button's hint from the service; without a
    // service or a topic it stays empty.
    EXPECT_EQ(forme.PanelTitre()->HintBoutonAide(), c.hint);
    // Clears the repaints posted by the settings above, leaving the click's own to be counted.
    QApplication::processEvents();
    const int avant = forme.RedessinsBandeau();
    forme.PanelTitre()->BoutonControle(TBouton::Aide)->Click();
    QApplication::processEvents();
    EXPECT_EQ(compte.n, c.evenements);
    EXPECT_EQ(forme.RedessinsBandeau(), avant + 1);
    // The service must have shown the topic exactly once, or nothing in the pass where the event
    // was raised.
    if (installe) {
      EXPECT_EQ(installe->Fiches().Affichees,
                c.evenements == 0 ? std::vector<std::string>{c.identifiant} : std::vector<std::string>{});
    }
  }
}

// With DblClickTitreMaximiser a double click on the band maximises the form,
// a second one restores it, each after the maximise event; without it
// nothing happens.
TEST(SkinFormArrondie, DoubleClickOnTheBandMaximisesAndRestores) {
  struct Compte {
    int n = 0;
    void Maximiser(QObject*) { ++n; }
  };
  for (const bool maximiser : {true, false}) {
    SCOPED_TRACE(maximiser);
    TNvSkinFormArrondie forme;
    forme.SetMaximiser(true);
    // The double click is off by default, even with the maximise button present.
    EXPECT_FALSE(forme.DblClickTitreMaximiser());
    forme.SetDblClickTitreMaximiser(maximiser);
    EXPECT_EQ(forme.DblClickTitreMaximiser(), maximiser);
    Compte compte;
    forme.OnBoutonMaximiserTitreClick = TNotifyEvent(&compte, &Compte::Maximiser);
    forme.show();
    QApplication::processEvents();
    TNvCustomPanelTitre* bande = forme.PanelTitre();
    // A point on the caption, in the band's coordinates, so that the double click does not land on
    // a title button.
    const QPoint legende = bande->Label()->geometry().center();
    QTest::mouseDClick(bande, Qt::LeftButton, Qt::NoModifier, legende);
    QApplication::processEvents();
    EXPECT_EQ(forme.isMaximized(), maximiser);
    EXPECT_EQ(bande->BoutonRestaurer()->isVisibleTo(bande), maximiser);
    QTest::mouseDClick(bande, Qt::LeftButton, Qt::NoModifier, legende);
    QApplication::processEvents();
    EXPECT_FALSE(forme.isMaximized());
    // The event is raised for the restoring double click as well, hence 2.
    EXPECT_EQ(compte.n, maximiser ? 2 : 0);
  }
}

// The form's picture goes to its band, which is repainted.
TEST(SkinFormArrondie, PictureOnTheBand) {
  TNvSkinFormArrondie forme;
  forme.SetCaption("Titre");
  // The caption has posted a repaint of its own, which must be done before counting the picture's.
  QApplication::processEvents();
  const int avant = forme.RedessinsBandeau();
  TBitmap image(18, 18);
  image.Image().fill(Qt::darkGreen);
  forme.SetImage(&image);
  ASSERT_NE(forme.Titre()->ControleImage(), nullptr);
  EXPECT_EQ(forme.Titre()->ControleImage()->geometry().topLeft().x(), 8);
  // The caption makes room for the picture: 8 before it, its 18 pixels and 8 after it give 34.
  EXPECT_EQ(forme.Titre()->Label()->x(), 34);
  QApplication::processEvents();
  EXPECT_EQ(forme.RedessinsBandeau(), avant + 1);
  forme.SetImage(nullptr);
  EXPECT_EQ(forme.Titre()->ControleImage(), nullptr);
}

TEST(SkinFormArrondie, ActiveAndInactiveForms) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  const TJeuxCouleurs& jeu = skin->SkinJeuxCouleurs();
  std::vector<TNvbsSkinData*> recus;
  struct Recepteur {
    std::vector<TNvbsSkinData*>* recus;
    void Skin(TNvbsSkinData* s) { recus->push_back(s); }
  } recepteur{&recus};
  for (bool actif : {true, false}) {
    TNvSkinFormArrondie forme;
    // Set before SetNvSkinData, which raises it; set later, it would miss the call.
    forme.OnPostInitSkinData = TEventInitSkinData(&recepteur, &Recepteur::Skin);
    forme.resize(200, 120);
    forme.SetCaption(actif ? "Fenetre active" : "Fenetre inactive");
    forme.SetAide(true);
    forme.SetNvSkinData(skin);
    // The form is not shown here, so no window activation reaches the band and its state is set by
    // hand.
    forme.Titre()->SetActive(actif);
    EXPECT_EQ(forme.Color(), jeu.CouleurLight);
    EXPECT_EQ(forme.Arrondi().GetCouleurBordure()->CouleurActive(), jeu.CouleurFoncee);
    // Of the colours checked, this one alone depends on the active state; the form's colour and
    // its active border colour are the same in both passes.
    EXPECT_EQ(forme.Titre()->Color(), actif ? jeu.CouleurFoncee : jeu.CouleurMoyen1);
    EXPECT_TRUE(kc::essai::ui::ResembleReference(forme, actif ? "form_arrondie_active" : "form_arrondie_inactive"));
  }
  // One call for each form, with the very skin that was given to it.
  EXPECT_EQ(recus, (std::vector<TNvbsSkinData*>{skin, skin}));
}

TEST(SkinFormArrondie, TheBandFollowsTheWindowsActivation) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvSkinFormArrondie premiere, seconde;
  premiere.SetNvSkinData(gestion->GetSkinData(0));
  seconde.SetNvSkinData(gestion->GetSkinData(0));
  const TJeuxCouleurs& jeu = gestion->GetSkinData(0)->SkinJeuxCouleurs();
  premiere.show();
  premiere.activateWindow();
  // Activation reaches the form through events, so they are run before the band is looked at.
  QApplication::processEvents();
  ASSERT_TRUE(premiere.isActiveWindow());
  EXPECT_TRUE(premiere.Titre()->Active());
  seconde.show();
  seconde.activateWindow();
  QApplication::processEvents();
  // Fatal, because the band's state means nothing if the platform did not activate the window.
  ASSERT_TRUE(seconde.isActiveWindow());
  // Nothing was called on the first form: losing the activation to the second is enough to turn
  // its band inactive.
  EXPECT_FALSE(premiere.Titre()->Active());
  EXPECT_EQ(premiere.Titre()->Color(), jeu.CouleurMoyen1);
  EXPECT_TRUE(seconde.Titre()->Active());
  premiere.activateWindow();
  QApplication::processEvents();
  EXPECT_TRUE(premiere.Titre()->Active());
  EXPECT_EQ(premiere.Titre()->Color(), jeu.CouleurFoncee);
}

}  // namespace essai_ui_controls_form_arrondie
