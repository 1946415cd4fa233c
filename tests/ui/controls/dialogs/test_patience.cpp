// The wait windows driven through IProgression: values, clamping and the
// refresh throttle (on the main loop's clock), the options' parts and the
// gauge's text, the size rule, the window's lifetime by its references, its
// refusal to close and the windows it disables, and its pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <string>

#include "core/object/ObjetInterfacable.h"
#include "core/object/Progression.h"
#include "platform/BouclePrincipale.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/dialogs/JaugeInfinie.h"
#include "ui/controls/dialogs/Patience.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_dialogs_patience {

using namespace kc;
using namespace kc::ui;

// The window behind a progression (the progression holds it alive).
TNvSkinPatience* Fenetre(const Intf<IProgression>& progression) {
  // Gives null when the progression has no window interface or its window is of another class, so
  // callers assert the result first. The local reference ends on return: the plain pointer is good
  // only while the caller keeps its progression.
  Intf<IFichePatienceVcl> fiche;
  if (!Supports(progression, fiche)) return nullptr;
  return dynamic_cast<TNvSkinPatience*>(fiche->GetFiche());
}

// Moves the clock by hand so that the tests cross the 250 ms delay without sleeping. The main loop
// is one shared instance, so a test can't count on the time it starts from.
void AvancerHorloge(int ms) { platform::TBouclePrincipale::Instance().AvancerHorloge(std::chrono::milliseconds(ms)); }

TEST(Patience, AvancerClampsAndRefreshesAtOnceAtTheBounds) {
  const struct {
    TypeOptionsProgression Options;
    // Unsigned values: counting down 10 from 5 has to stop at 0 instead of wrapping to a huge
    // number, just as 95 + 10 stops at 100 and not 105.
    uint32_t Depart, Pas, Attendu;
    bool Immediat;
  } cas[] = {
      {0, 95, 10, 100, true},
      {0, 40, 10, 50, false},
      {progressionDecompte, 5, 10, 0, true},
      {progressionDecompte, 50, 10, 40, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.Options) << " " << c.Depart << " " << c.Pas);
    Intf<IProgression> p = InstancierProgressionSkinnee("Calcul", c.Options, nullptr);
    TNvSkinPatience* f = Fenetre(p);
    ASSERT_NE(f, nullptr);
    // A refresh now, then the starting value within 250 ms of it: only a
    // bound is shown before the delay has run out.
    AvancerHorloge(1000);
    // The first value must differ from the starting one, hence 60 for the row that starts at 50.
    // It is shown at once because 1000 ms have passed, and it starts a new delay.
    p->SetValeur(c.Depart == 50 ? 60 : 50);
    // What the gauge really shows, which is not the progression's own value: the starting value
    // set next stays undrawn because the clock does not move again.
    const int intermediaire = f->Gauge()->value();
    p->SetValeur(c.Depart);
    // Counted after the starting value is set, so the difference below belongs to Avancer alone.
    const int avant = f->NombreRafraichissements();
    p->Avancer(c.Pas);
    EXPECT_EQ(p->GetValeur(), c.Attendu);
    EXPECT_EQ(f->NombreRafraichissements() - avant, c.Immediat ? 1 : 0);
    // In the last row the gauge showed 60, the start is 50 and the step leads to 40: GetValeur
    // already gives 40 while the gauge stays at 60. In the first row 100 is a bound, so both
    // agree.
    EXPECT_EQ(f->Gauge()->value(), c.Immediat ? static_cast<int>(c.Attendu) : intermediaire);
  }
}

TEST(Patience, TwoValuesWithin250msRefreshOnce) {
  Intf<IProgression> p = InstancierProgressionSkinnee("Calcul", 0, nullptr);
  TNvSkinPatience* f = Fenetre(p);
  ASSERT_NE(f, nullptr);
  // Puts any refresh made while the window was built more than 250 ms in the past, so that 30 is
  // drawn immediately.
  AvancerHorloge(1000);
  const int avant = f->NombreRafraichissements();
  p->SetValeur(30);
  EXPECT_EQ(f->NombreRafraichissements() - avant, 1);
  AvancerHorloge(100);
  p->SetValeur(40);
  EXPECT_EQ(f->NombreRafraichissements() - avant, 1);
  EXPECT_EQ(f->Gauge()->value(), 30);  // not shown yet
  AvancerHorloge(200);                 // 300 ms since the refresh
  // Only 200 ms have passed since 40 was set, but 300 ms since 30 was drawn. The refresh here
  // shows that the delay runs from the last refresh and that a value held back does not restart
  // it.
  p->SetValeur(45);
  EXPECT_EQ(f->NombreRafraichissements() - avant, 2);
  EXPECT_EQ(f->Gauge()->value(), 45);
  // A bound is shown at once, also within the delay.
  p->SetValeur(100);
  EXPECT_EQ(f->NombreRafraichissements() - avant, 3);
  EXPECT_EQ(f->Gauge()->value(), 100);
}

TEST(Patience, OptionsChooseTheParts) {
  const struct {
    TypeOptionsProgression Options;
    bool Jauge, Barre, Info, Bouton;
  } cas[] = {
      {progressionJaugeInfinie, true, false, false, false},
      {0, false, true, false, false},
      {progressionInterruptible | progressionTexteInfo, false, true, true, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(int(c.Options));
    Intf<IProgression> p = InstancierProgressionSkinnee("Calcul", c.Options, nullptr);
    TNvSkinPatience* f = Fenetre(p);
    ASSERT_NE(f, nullptr);
    // The window is never shown in this test, so isVisible would be false for every part. isHidden
    // tells which parts were switched off explicitly.
    EXPECT_EQ(!f->JaugeInfinie()->isHidden(), c.Jauge);
    // The endless gauge may start by itself only when it is the part chosen; otherwise it would
    // animate while hidden.
    EXPECT_EQ(f->JaugeInfinie()->StartAuto(), c.Jauge);
    EXPECT_EQ(!f->Gauge()->isHidden(), c.Barre);
    EXPECT_EQ(!f->LibelleInfo()->isHidden(), c.Info);
    EXPECT_EQ(!f->Bouton()->isHidden(), c.Bouton);
    Intf<IRequeteFenetreDesactivable> requete;
    ASSERT_TRUE(Supports(p, requete));
    // The answer follows the interrupt button: true for the third row, false for the other two.
    EXPECT_EQ(requete->FenetresADesactiver(), c.Bouton);
  }
}

TEST(Patience, TheGaugeShowsTheValueOrWhatRemains) {
  const struct {
    TypeOptionsProgression Options;
    const char* Texte;
  } cas[] = {
      {progressionTexteValeur, "3"},
      {progressionTexteValeur | progressionTexteRestant, "7"},
      // Counting down, the text is the value itself (10 - 3).
      {progressionTexteValeur | progressionTexteRestant | progressionDecompte, "7"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(int(c.Options));
    Intf<IProgression> p = InstancierProgressionSkinnee("Calcul", c.Options, nullptr);
    TNvSkinPatience* f = Fenetre(p);
    ASSERT_NE(f, nullptr);
    p->SetValeurMax(10);
    // Gives 3 counting up and 7 counting down, out of 10. Neither is a bound and the clock stands
    // still, so the gauge may lag until SetOptions forces a refresh. In the third row a text
    // computed as maximum minus value would wrongly read 3.
    p->Avancer(3);
    p->SetValeur(p->GetValeur());  // (a value between the bounds may wait)
    f->SetOptions(c.Options);      // shows it at once
    EXPECT_TRUE(f->Gauge()->isTextVisible());
    EXPECT_EQ(f->Gauge()->text().toStdString(), c.Texte);
  }
  Intf<IProgression> sansTexte = InstancierProgressionSkinnee("Calcul", 0, nullptr);
  EXPECT_FALSE(Fenetre(sansTexte)->Gauge()->isTextVisible());
}

TEST(Patience, SizeRuleAndMinimum) {
  Intf<IProgression> p = InstancierProgressionSkinnee("Court", progressionJaugeInfinie, nullptr);
  TNvSkinPatience* f = Fenetre(p);
  ASSERT_NE(f, nullptr);
  // A short message: the client keeps 400 x 80, the window 416 x 96.
  EXPECT_EQ(f->TailleClient(), QSize(400, 80));
  // The client plus a margin of 8 on each side: 400 + 2 x 8 and 80 + 2 x 8.
  EXPECT_EQ(f->size(), QSize(416, 96));
  EXPECT_EQ(f->minimumSize(), QSize(416, 96));
  // Qt holds a resize to the minimum size, so the smaller request has no effect.
  f->resize(200, 50);
  EXPECT_EQ(f->size(), QSize(416, 96));
  // A long message wraps at 316 pixels and makes the window taller and wider:
  // h = message + gauge + 4, p = "Veuillez patienter.".
  p->SetMessage(std::string(40, 'x') + " " + std::string(40, 'y') + " " + std::string(40, 'z') + " " +
                std::string(40, 'w'));
  const int h = f->LibelleMessage()->height() + f->JaugeInfinie()->height() + 4;
  const int pp = f->LibelleVeuillezPatienter()->height();
  // Makes sure the message wrapped enough to pass the minimum height of 80; below it the height
  // would be the minimum and the sum checked next would not apply.
  ASSERT_GT(h + pp + 4, 80);
  EXPECT_EQ(f->TailleClient().height(), pp + h + 4);
  // The labels' width, the logo's side (the client's height, pp + h + 4) and a gap of 4, which
  // adds up to pp + h + 8. A taller message therefore widens the window too, through its square
  // logo.
  EXPECT_EQ(f->TailleClient().width(), std::max(400, TNvMerePatience::LargeurLibelles + pp + h + 8));
  // Each part in its place: the logo a square of the client's height.
  EXPECT_EQ(f->Logo()->geometry(), QRect(8, 8, f->TailleClient().height(), f->TailleClient().height()));
  EXPECT_EQ(f->LibelleMessage()->x(), 8 + f->TailleClient().height() + 4);
  EXPECT_EQ(f->JaugeInfinie()->y(), 8 + f->LibelleMessage()->height() + 4);
  EXPECT_EQ(f->Gauge()->y(), -100);  // hidden
}

TEST(Patience, UnusedPropertiesReadInutilise) {
  Intf<IProgression> p = InstancierProgressionSkinneeParDefaut(progressionJaugeInfinie, nullptr);
  TNvSkinPatience* f = Fenetre(p);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Caption(), "Traitement en cours...");
  // The setters accept a value and drop it: the getters give the same fixed word whether or not
  // something was set before.
  f->SetColor("rouge");
  f->SetBorderStyle("bsNone");
  EXPECT_EQ(f->Color(), "Inutilisé");
  EXPECT_EQ(f->BorderStyle(), "Inutilisé");
  EXPECT_EQ(f->BorderWidth(), "Inutilisé");
  EXPECT_EQ(f->BorderIcons(), "Inutilisé");
  EXPECT_EQ(f->LibelleVeuillezPatienter()->text().toStdString(), "Veuillez patienter.");
}

TEST(Patience, InterruptButtonAfficherAndDesinterrompre) {
  Intf<IProgression> p = InstancierProgressionSkinnee("Calcul", progressionInterruptible, nullptr);
  TNvSkinPatience* f = Fenetre(p);
  ASSERT_NE(f, nullptr);
  p->Afficher();
  ASSERT_TRUE(p->EstVisible());
  EXPECT_EQ(f->Bouton()->Caption(), "&Interrompre");
  // The click only raises a flag that the running work reads through EstInterrompu; the window
  // stays up until Masquer.
  QTest::mouseClick(f->Bouton(), Qt::LeftButton);
  EXPECT_TRUE(p->EstInterrompu());
  p->Afficher();  // a new showing forgets it
  EXPECT_FALSE(p->EstInterrompu());
  // Raises the same flag from code. Desinterrompre then clears it with the window still on screen,
  // where the earlier case needed a new Afficher.
  f->Interrompre();
  Intf<IDesinterruptible> d;
  ASSERT_TRUE(Supports(p, d));
  d->Desinterrompre();
  EXPECT_FALSE(p->EstInterrompu());
  p->Masquer();
  EXPECT_FALSE(p->EstVisible());
}

TEST(Patience, RefusesToCloseAndDisablesTheOtherWindows) {
  QWidget autre;
  autre.show();
  ASSERT_TRUE(autre.isEnabled());
  Intf<IProgression> p = InstancierProgressionSkinnee("Calcul", progressionJaugeInfinie, nullptr);
  TNvSkinPatience* f = Fenetre(p);
  ASSERT_NE(f, nullptr);
  p->Afficher();
  EXPECT_FALSE(autre.isEnabled());
  EXPECT_TRUE(f->isEnabled());
  EXPECT_TRUE(f->JaugeInfinie()->Anime());  // started by being shown
  // QWidget::close returns false when the close event is ignored. Only Masquer or the release of
  // the progression takes the window away.
  EXPECT_FALSE(f->close());
  EXPECT_TRUE(f->isVisible());
  p->Masquer();
  EXPECT_TRUE(autre.isEnabled());
  EXPECT_FALSE(f->JaugeInfinie()->Anime());
  // Released while shown: the window goes and the others come back.
  p->Afficher();
  EXPECT_FALSE(autre.isEnabled());
  // A QPointer becomes null when its object is destroyed, so the end of the window can be checked
  // without touching f, which dangles after the next line.
  QPointer<QWidget> fenetre(f);
  // This is the last reference, as Fenetre kept none. The window must give the others back when
  // destroyed, since no Masquer has run; otherwise the program would stay disabled.
  p = nullptr;
  EXPECT_TRUE(fenetre.isNull());
  EXPECT_TRUE(autre.isEnabled());
}

TEST(Patience, TheFactoryUsesSkinNumberOne) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(1);
  ASSERT_NE(skin, nullptr);
  // The factory gets the same skin manager as the test, which is why the skin can be compared by
  // its address below.
  Intf<IInstanciateurProgression> instanciateur =
      NouvelleInterface<IInstanciateurProgression, TInstanciateurProgressionSkinnee>(gestion);
  Intf<IProgression> p;
  instanciateur->Instancier("Par la fabrique", progressionJaugeInfinie, p);
  ASSERT_TRUE(p);
  TNvSkinPatience* f = Fenetre(p);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->NvSkinInformations().GetNvSkinData(), skin);
  EXPECT_EQ(f->Caption(), "Par la fabrique");
  EXPECT_EQ(f->Couleur(), skin->SkinJeuxCouleurs().CouleurLight);
  EXPECT_EQ(f->Arrondi().GetCouleurBordure()->CouleurActive(), skin->SkinJeuxCouleurs().CouleurFoncee);
  // The factory only builds the window; showing it is left to the caller through Afficher.
  EXPECT_FALSE(f->isVisible());
}

TEST(Patience, PicturesWithTheBarAndWithTheGauge) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(1);
  ASSERT_NE(skin, nullptr);
  Intf<IProgression> barre =
      InstancierProgressionSkinnee("Export des emplois du temps", progressionInterruptible | progressionTexteInfo, skin);
  barre->SetTexteInfoProgression("Salle B12");
  barre->SetValeur(40);
  TNvSkinPatience* f = Fenetre(barre);
  ASSERT_NE(f, nullptr);
  // The refresh throttle could have held 40 back, and the picture would then show another value.
  ASSERT_EQ(f->Gauge()->value(), 40);
  EXPECT_TRUE(kc::essai::ui::ResembleReference(*f, "patience_barre_40"));

  Intf<IProgression> jauge = InstancierProgressionSkinnee("Lecture de la base", progressionJaugeInfinie, skin);
  TNvSkinPatience* g = Fenetre(jauge);
  ASSERT_NE(g, nullptr);
  g->JaugeInfinie()->Demarrer();
  // The animation is stepped by hand, a fixed 30 times, so the picture does not depend on how fast
  // the test runs. The window is not shown, so the gauge had to be started explicitly.
  for (int i = 0; i < 30; ++i) g->JaugeInfinie()->Pas();
  EXPECT_TRUE(kc::essai::ui::ResembleReference(*g, "patience_jauge"));
  g->JaugeInfinie()->Arreter();
}

}  // namespace essai_ui_controls_dialogs_patience
