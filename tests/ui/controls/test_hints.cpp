// Hints: the window class chosen by control, by exact class, else the
// default; the balloon placed inside its screen with its tail towards the
// control; a short word's radius; keys ignored or not while a click hides;
// the balloon's mask, body and tail; the pauses driven directly; the
// toolkit's own tooltip eaten.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/Hint.h"

namespace essai_ui_controls_hints {

using namespace kc;
using namespace kc::ui;

QRect EcranPrincipal() {
  QScreen* ecran = QGuiApplication::primaryScreen();
  return ecran != nullptr ? ecran->geometry() : QRect();
}

// A top-level control with a tool tip, shown at that place.
std::unique_ptr<QWidget> Controle(const QRect& place, const char* bulle = "Fermer la fenêtre") {
  auto controle = std::make_unique<QLabel>("x");
  // Without a frame, the window is where it is put, even in a corner.
  controle->setWindowFlag(Qt::FramelessWindowHint);
  controle->setToolTip(QString::fromUtf8(bulle));
  controle->setGeometry(place);
  controle->show();
  return controle;
}

struct TManagerEssai : THintManager {
  TManagerEssai() {
    FDefautTypeHint = &TNvHintBulle::staticMetaObject;
    Installer();
  }
};

TEST(Hints, WindowClassByControlThenByExactClassElseDefault) {
  TManagerEssai manager;
  QLabel parObjet("a"), parClasse("b");
  QFrame sansAssociation;  // QLabel's base: the exact class only counts
  QLineEdit autre;
  manager.FAssociationObjetHint.SetValeur(&parObjet, &TNvHintArrondi::staticMetaObject);
  manager.FAssociationClasseHint.SetValeur(&QLabel::staticMetaObject, &TNvHintArrondiBlanc::staticMetaObject);
  const struct {
    const char* nom;
    QWidget* controle;
    TReferenceClasse attendue;
  } cas[] = {
      {"by object, before its class", &parObjet, &TNvHintArrondi::staticMetaObject},
      {"by class", &parClasse, &TNvHintArrondiBlanc::staticMetaObject},
      {"a base of the class", &sansAssociation, &TNvHintBulle::staticMetaObject},
      {"another class", &autre, &TNvHintBulle::staticMetaObject},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::string texte = "Aide";
    bool montrer = true;
    THintInfo info;
    info.HintControl = c.controle;
    manager.OnShowHint(texte, montrer, info);
    EXPECT_EQ(info.HintWindowClass, c.attendue);
    ASSERT_NE(info.HintData, nullptr);
    EXPECT_EQ(info.HintData->FProprietes, &manager.FHintPropriete);
    EXPECT_EQ(info.HintData->FHintControl, c.controle);
    // Shown through the manager: a window of that class.
    c.controle->setToolTip("Aide");
    manager.MontrerHint(c.controle, QPoint(10, 10));
    ASSERT_NE(manager.FenetreHint(), nullptr);
    EXPECT_EQ(manager.FenetreHint()->metaObject(), c.attendue);
    EXPECT_TRUE(manager.HintVisible());
    EXPECT_EQ(manager.FenetreHint()->Caption(), "Aide");
  }
  // An empty text changes nothing.
  std::string vide;
  bool montrer = true;
  THintInfo info;
  info.HintControl = &parObjet;
  manager.OnShowHint(vide, montrer, info);
  EXPECT_EQ(info.HintWindowClass, nullptr);
  EXPECT_EQ(info.HintData, nullptr);
  // A class reference that is no hint window gives the plain one.
  manager.FDefautTypeHint = &QLineEdit::staticMetaObject;
  manager.MontrerHint(&autre, QPoint(10, 10));
  ASSERT_NE(manager.FenetreHint(), nullptr);
  EXPECT_EQ(manager.FenetreHint()->metaObject(), &THintWindow::staticMetaObject);
}

// In each corner of the screen, the balloon stays inside it, its tail at
// the corner nearest the control, the tail's tip on the control.
TEST(Hints, BalloonInAScreenCornerStaysOnItWithItsTailTowardsTheControl) {
  const QRect ecran = EcranPrincipal();
  ASSERT_TRUE(ecran.isValid()) << "no screen";
  const int l = 40, h = 20;
  const struct {
    const char* nom;
    QPoint coin;
    int queue;
  } cas[] = {
      {"bottom-right", QPoint(ecran.right() - l + 1, ecran.bottom() - h + 1), TNvHintBulle::QueueBasDroite},
      {"bottom-left", QPoint(ecran.left(), ecran.bottom() - h + 1), TNvHintBulle::QueueBasGauche},
      {"top-left", QPoint(ecran.left(), ecran.top()), TNvHintBulle::QueueHautGauche},
  };
  TManagerEssai manager;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    auto controle = Controle(QRect(c.coin, QSize(l, h)), "Une bulle assez longue pour déborder de l'écran");
    const QPoint origine = controle->mapToGlobal(QPoint(0, 0));
    ASSERT_EQ(origine, c.coin) << "the control is not where it was put";
    manager.MontrerHint(controle.get(), origine + QPoint(l / 2, h / 2));
    auto* bulle = qobject_cast<TNvHintBulle*>(manager.FenetreHint());
    ASSERT_NE(bulle, nullptr);
    const QRect place = bulle->geometry();
    EXPECT_TRUE(ecran.contains(place)) << place.x() << "," << place.y() << " " << place.width() << "x"
                                       << place.height();
    EXPECT_EQ(bulle->PositionQueue(), c.queue);
    const bool droite = c.queue == TNvHintBulle::QueueHautDroite || c.queue == TNvHintBulle::QueueBasDroite;
    const bool bas = c.queue >= TNvHintBulle::QueueBasGauche;
    const QPoint pointe(droite ? place.right() : place.left(), bas ? place.bottom() : place.top());
    // On the control or on its edge.
    EXPECT_TRUE(QRect(origine, QSize(l, h)).adjusted(-1, -1, 1, 1).contains(pointe))
        << pointe.x() << "," << pointe.y();
    manager.CacherHint();
  }
}

// The radius is the smallest of 8 and half the plain text rectangle's sides;
// the balloon adds room for the radius and the tail, and wraps at 200 pixels.
TEST(Hints, AShortWordGivesASmallerRadius) {
  const struct {
    const char* nom;
    std::string texte;
    int largeurDemandee;
  } cas[] = {
      {"one short word", "Ok", 800},
      {"one letter", "i", 800},
      {"a long text", "Un texte bien plus long que deux cents pixels, qui passe donc sur plusieurs lignes", 800},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    THintWindow simple;
    const TRect texte = simple.CalcHintRect(TNvHintBulle::kLargeurMax, c.texte);
    TNvHintBulle bulle;
    const TRect rect = bulle.CalcHintRect(c.largeurDemandee, c.texte);
    const int attendu = std::min({8, texte.Width() / 2, texte.Height() / 2});
    EXPECT_EQ(bulle.Rayon(), attendu);
    EXPECT_EQ(rect.Width(), texte.Width() + 2 * attendu + TNvHintBulle::kQueue);
    EXPECT_EQ(rect.Height(), texte.Height() + TNvHintBulle::kQueue);
    EXPECT_LE(texte.Width(), TNvHintBulle::kLargeurMax + 6);
    if (texte.Height() < 16) {
      EXPECT_LT(bulle.Rayon(), 8);
    } else {
      EXPECT_EQ(bulle.Rayon(), 8);
    }
  }
  // The short word is one line of an 8-point font: under 16 pixels high.
  THintWindow simple;
  EXPECT_LT(simple.CalcHintRect(200, "Ok").Height(), 16);
}

TEST(Hints, KeysIgnoredWithoutKeyboardSensitivityWhileAClickHides) {
  auto controle = Controle(QRect(100, 100, 60, 20));
  QKeyEvent touche(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QMouseEvent clic(QEvent::MouseButtonPress, QPointF(5, 5), controle->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QWheelEvent molette(QPointF(5, 5), controle->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
  const struct {
    const char* nom;
    TReferenceClasse classe;
    bool sensible;
    QEvent* evenement;
    bool cache;
  } cas[] = {
      {"key, sensitive", &TNvHintBulle::staticMetaObject, true, &touche, true},
      {"key, not sensitive", &TNvHintBulle::staticMetaObject, false, &touche, false},
      {"key, not sensitive, rounded", &TNvHintArrondi::staticMetaObject, false, &touche, false},
      {"click, not sensitive", &TNvHintBulle::staticMetaObject, false, &clic, true},
      {"wheel, not sensitive", &TNvHintBulle::staticMetaObject, false, &molette, true},
      {"key, the plain window", &THintWindow::staticMetaObject, false, &touche, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TManagerEssai manager;
    manager.FDefautTypeHint = c.classe;
    manager.FHintPropriete.FSensibleClavier = c.sensible;
    manager.MontrerHint(controle.get(), QPoint(110, 110));
    ASSERT_TRUE(manager.HintVisible());
    QApplication::sendEvent(controle.get(), c.evenement);
    EXPECT_EQ(manager.HintVisible(), !c.cache);
  }
}

// Each tail's corner: the body's middle and a point of the tail inside the
// mask, the two other corners of the tail's strips outside.
TEST(Hints, TheBalloonsBodyAndTailInsideItsMask) {
  const TRect r0 = Rect(300, 300, 300, 300);
  const struct {
    const char* nom;
    TRect controle;  // relative to the balloon's top-left corner
    int queue;
  } cas[] = {
      {"top-left", Rect(-50, -50, 10, 0), TNvHintBulle::QueueHautGauche},
      {"top-right", Rect(100, -50, 400, 0), TNvHintBulle::QueueHautDroite},
      {"bottom-left", Rect(-50, 100, 10, 150), TNvHintBulle::QueueBasGauche},
      {"bottom-right", Rect(100, 100, 400, 150), TNvHintBulle::QueueBasDroite},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TNvHintBulle bulle;
    TRect rect = bulle.CalcHintRect(800, "Aide du bouton");
    rect = Rect(r0.Left, r0.Top, r0.Left + rect.Width(), r0.Top + rect.Height());
    const TRect controle =
        Rect(r0.Left + c.controle.Left, r0.Top + c.controle.Top, r0.Left + c.controle.Right, r0.Top + c.controle.Bottom);
    rect = bulle.Placer(rect, controle);
    ASSERT_EQ(bulle.PositionQueue(), c.queue);
    bulle.ActivateHint(rect, "Aide du bouton");
    const QRegion masque = bulle.mask();
    ASSERT_FALSE(masque.isEmpty());
    const int w = bulle.width(), h = bulle.height();
    const bool droite = c.queue == TNvHintBulle::QueueHautDroite || c.queue == TNvHintBulle::QueueBasDroite;
    const bool bas = c.queue >= TNvHintBulle::QueueBasGauche;
    const int xPointe = droite ? w - 1 : 0, yPointe = bas ? h - 1 : 0;
    const int dx = droite ? -1 : 1, dy = bas ? -1 : 1;
    EXPECT_TRUE(masque.contains(QPoint(w / 2, h / 2)));
    EXPECT_TRUE(masque.contains(QPoint(xPointe + 3 * dx, yPointe + 3 * dy)));
    // The far ends of the tail's strips, beside the tail.
    EXPECT_FALSE(masque.contains(QPoint(xPointe + dx, droite == bas ? 2 : h - 3)))
        << "vertical strip";
    EXPECT_FALSE(masque.contains(QPoint(droite ? 2 : w - 3, yPointe + dy))) << "horizontal strip";
    // The body's far corner is rounded.
    EXPECT_FALSE(masque.contains(QPoint(droite ? 0 : w - 1, bas ? 0 : h - 1)));
    bulle.hide();
  }
}

// The toolkit's tooltip event is eaten; a still mouse starts the hint pause,
// whose end shows the hint of the control under it; leaving hides; the hide
// pause hides.
TEST(Hints, PausesAndTheToolkitsTooltip) {
  TManagerEssai manager;
  auto controle = Controle(QRect(200, 200, 60, 20));
  QHelpEvent aide(QEvent::ToolTip, QPoint(5, 5), controle->mapToGlobal(QPoint(5, 5)));
  EXPECT_TRUE(QApplication::sendEvent(controle.get(), &aide));
  EXPECT_FALSE(QToolTip::isVisible());
  EXPECT_FALSE(manager.HintVisible());

  const QPointF local(5, 5);
  QMouseEvent mouvement(QEvent::MouseMove, local, controle->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
  QApplication::sendEvent(controle.get(), &mouvement);
  EXPECT_TRUE(manager.PauseHintEnCours());
  EXPECT_FALSE(manager.HintVisible());
  manager.SurPauseHint();
  ASSERT_TRUE(manager.HintVisible());
  EXPECT_EQ(manager.FenetreHint()->Caption(), "Fermer la fenêtre");
  // A move within the control leaves it.
  QApplication::sendEvent(controle.get(), &mouvement);
  EXPECT_TRUE(manager.HintVisible());
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(controle.get(), &sortie);
  EXPECT_FALSE(manager.HintVisible());

  manager.MontrerHint(controle.get(), QPoint(205, 205));
  ASSERT_TRUE(manager.HintVisible());
  manager.SurPauseCacher();
  EXPECT_FALSE(manager.HintVisible());
  // Over a child without a tool tip, its parent's hint; moving over the
  // child or the parent leaves it, leaving the child alone too.
  QLabel enfant("y", controle.get());
  enfant.setGeometry(0, 0, 10, 10);
  enfant.show();
  const QPointF dansEnfant(2, 2);
  QMouseEvent surEnfant(QEvent::MouseMove, dansEnfant, enfant.mapToGlobal(dansEnfant), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
  QApplication::sendEvent(&enfant, &surEnfant);
  manager.SurPauseHint();
  ASSERT_TRUE(manager.HintVisible());
  EXPECT_EQ(manager.FenetreHint()->Caption(), "Fermer la fenêtre");
  QApplication::sendEvent(&enfant, &surEnfant);
  QApplication::sendEvent(controle.get(), &mouvement);
  QApplication::sendEvent(&enfant, &sortie);
  EXPECT_TRUE(manager.HintVisible());
  EXPECT_FALSE(manager.PauseHintEnCours());
  QApplication::sendEvent(controle.get(), &sortie);
  EXPECT_FALSE(manager.HintVisible());
  // A control without a tool tip shows nothing.
  controle->setToolTip(QString());
  manager.MontrerHint(controle.get(), QPoint(205, 205));
  EXPECT_FALSE(manager.HintVisible());
}

// The painting: a black frame along the window's shape, the background of
// the kind inside (the hint colour, white for the white rounded hint).
TEST(Hints, FramedAlongTheirShapeOnTheirBackground) {
  TNvHintBulle bulle;
  TNvHintArrondiBlanc blanc;
  TNvHintArrondi arrondi;
  const struct {
    const char* nom;
    THintWindow* fenetre;
    TColor fond;
  } cas[] = {
      {"balloon", &bulle, 0xE1FFFF}, {"white rounded", &blanc, clWhite}, {"rounded", &arrondi, 0xE1FFFF}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string texte = "Aide du bouton de fermeture de la fenêtre principale";
    TRect rect = c.fenetre->CalcHintRect(300, texte);
    rect = Rect(100, 100, 100 + rect.Width(), 100 + rect.Height());
    if (c.fenetre == &bulle) rect = bulle.Placer(rect, Rect(50, 50, 110, 100));  // the tail at the top-left
    c.fenetre->ActivateHint(rect, texte);
    const QImage image = c.fenetre->grab().toImage();
    const QRegion region = c.fenetre->mask().intersected(QRect(QPoint(0, 0), image.size()));
    ASSERT_FALSE(region.isEmpty());
    const auto dedans = [&](int x, int y) { return region.contains(QPoint(x, y)); };
    int bord = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (dedans(x, y) && (!dedans(x - 1, y) || !dedans(x + 1, y) || !dedans(x, y - 1) || !dedans(x, y + 1))) {
          ++bord;
          ASSERT_EQ(essai_ui_controls_pixels::CouleurPixel(image, x, y), clBlack) << x << "," << y;
        }
    EXPECT_GT(bord, 2 * (image.width() + image.height()) - 50);
    // Inside, left of the text (which starts after the radius).
    const int gauche = c.fenetre == &bulle ? TNvHintBulle::kQueue + 2 : 2;
    EXPECT_EQ(essai_ui_controls_pixels::CouleurPixel(image, gauche, image.height() - 5), c.fond);
    c.fenetre->hide();
  }
}

}  // namespace essai_ui_controls_hints
