// The outline and the outlined panel: the defaults of a bare outline and of a
// panel's; radius and corners handed down to the outlined descendants that
// follow their parent's (through plain widgets, again at a second change),
// the changed control itself ceasing to follow; a repaint only for a real
// change; the region always the rectangle; the border in the colour of the
// enabled state, and two bordered panels against their reference pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>

#include <memory>
#include <string>

#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/Arrondi.h"
#include "ui/controls/PanelArrondi.h"

namespace essai_ui_controls_arrondi {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;

TEST(Arrondi, DefaultsOfABareOutlineAndOfAPanel) {
  QWidget controle;
  TNvCustomArrondi nu(&controle);
  TNvPanelArrondi panneau;
  struct Cas {
    const char* Nom;
    const IArrondissable& Arrondi;
    uint32_t Largeur;
  } cas[] = {{"nu", nu, 2}, {"panneau", panneau, 1}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(c.Arrondi.GetRayonCourbure(), 8);
    EXPECT_EQ(c.Arrondi.GetCoinsArrondis(), Coins({akBasGauche, akHautDroit, akBasDroit}));
    EXPECT_FALSE(c.Arrondi.GetBordure());
    EXPECT_EQ(c.Arrondi.GetLargeurBordure(), c.Largeur);
    EXPECT_TRUE(c.Arrondi.GetParentRayonCourbure());
    EXPECT_TRUE(c.Arrondi.GetParentCoinsArrondis());
    EXPECT_TRUE(c.Arrondi.GetMAJRegion());
    ASSERT_NE(c.Arrondi.GetCouleurBordure(), nullptr);
    EXPECT_EQ(c.Arrondi.GetCouleurBordure()->GetCouleur(true), 0xB3B3B3);
    EXPECT_EQ(c.Arrondi.GetCouleurBordure()->GetCouleur(false), 0xB3B3B3);
  }
  EXPECT_EQ(panneau.Font(), TFont{});
  EXPECT_TRUE(panneau.ParentColor());
}

// An outlined panel holding, through a plain widget, a panel that follows
// its parent, another that does not, and a grandchild that follows.
struct Arbre {
  Arbre() {
    suiveur->setParent(intermediaire);
    independant->SetParentRayonCourbure(false);
    independant->SetParentCoinsArrondis(false);
    petitSuiveur->setParent(suiveur);
  }
  TNvPanelArrondi racine;
  QWidget* intermediaire = new QWidget(&racine);
  TNvPanelArrondi* suiveur = new TNvPanelArrondi;
  TNvPanelArrondi* independant = new TNvPanelArrondi(intermediaire);
  TNvPanelArrondi* petitSuiveur = new TNvPanelArrondi;
};

TEST(Arrondi, RadiusHandedDownToTheFollowersAtEveryChange) {
  QWidget haut;
  Arbre arbre;
  arbre.racine.setParent(&haut);
  for (int rayon : {12, 16}) {
    SCOPED_TRACE(rayon);
    arbre.racine.SetRayonCourbure(rayon);
    EXPECT_EQ(arbre.racine.GetRayonCourbure(), rayon);
    EXPECT_EQ(arbre.suiveur->GetRayonCourbure(), rayon);
    EXPECT_EQ(arbre.petitSuiveur->GetRayonCourbure(), rayon);
    EXPECT_EQ(arbre.independant->GetRayonCourbure(), 8);
    EXPECT_TRUE(arbre.suiveur->GetParentRayonCourbure());
    EXPECT_TRUE(arbre.petitSuiveur->GetParentRayonCourbure());
    EXPECT_TRUE(arbre.suiveur->GetMAJRegion());
  }
  // The panel given a radius of its own no longer follows.
  EXPECT_FALSE(arbre.racine.GetParentRayonCourbure());
}

TEST(Arrondi, CornersHandedDownAndFollowersKeepFollowing) {
  Arbre arbre;
  const TCoinsArrondis haut = Coins({akHautGauche, akHautDroit});
  arbre.racine.SetCoinsArrondis(haut);
  EXPECT_EQ(arbre.suiveur->GetCoinsArrondis(), haut);
  EXPECT_EQ(arbre.petitSuiveur->GetCoinsArrondis(), haut);
  EXPECT_EQ(arbre.independant->GetCoinsArrondis(), kCoinsArrondisDefaut);
  EXPECT_TRUE(arbre.suiveur->GetParentCoinsArrondis());

  // A panel put under the root after the change has the default corners but
  // still follows: given its parent's own value, it keeps following; given
  // another one, it stops.
  auto* tardif = new TNvPanelArrondi(&arbre.racine);
  ASSERT_EQ(tardif->GetCoinsArrondis(), kCoinsArrondisDefaut);
  tardif->SetCoinsArrondis(haut);
  EXPECT_TRUE(tardif->GetParentCoinsArrondis());
  tardif->SetCoinsArrondis(Coins({akBasDroit}));
  EXPECT_FALSE(tardif->GetParentCoinsArrondis());

  // Following again takes the ancestor's value back.
  tardif->SetParentCoinsArrondis(true);
  EXPECT_EQ(tardif->GetCoinsArrondis(), haut);
  arbre.independant->SetParentRayonCourbure(false);
  arbre.racine.SetRayonCourbure(5);
  arbre.independant->SetParentRayonCourbure(true);
  EXPECT_EQ(arbre.independant->GetRayonCourbure(), 5);
}

// Counts the paint events a widget receives.
class CompteurPeintures : public QObject {
 public:
  explicit CompteurPeintures(QWidget& cible) { cible.installEventFilter(this); }
  int Nombre = 0;

 protected:
  bool eventFilter(QObject*, QEvent* evenement) override {
    if (evenement->type() == QEvent::Paint) ++Nombre;
    return false;
  }
};

TEST(Arrondi, OnlyARealChangeRepaints) {
  TNvPanelArrondi panneau;
  panneau.resize(40, 30);
  panneau.show();
  QApplication::processEvents();
  CompteurPeintures compteur(panneau);
  struct Cas {
    const char* Nom;
    std::function<void()> Changer;
    bool Repeint;
  } cas[] = {
      {"same radius", [&] { panneau.SetRayonCourbure(8); }, false},
      {"same corners", [&] { panneau.SetCoinsArrondis(kCoinsArrondisDefaut); }, false},
      {"same border", [&] { panneau.SetBordure(false); }, false},
      {"same width", [&] { panneau.SetLargeurBordure(1); }, false},
      {"new radius", [&] { panneau.SetRayonCourbure(3); }, true},
      {"new corners", [&] { panneau.SetCoinsArrondis(Coins({akHautGauche})); }, true},
      {"new border", [&] { panneau.SetBordure(true); }, true},
      {"new width", [&] { panneau.SetLargeurBordure(2); }, true},
      {"border colour", [&] { panneau.GetCouleurBordure()->SetCouleurInactive(0x0000FF); }, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    compteur.Nombre = 0;
    c.Changer();
    QApplication::processEvents();
    EXPECT_EQ(compteur.Nombre > 0, c.Repeint);
  }
}

TEST(Arrondi, RegionIsTheClientRectangleWhateverTheRadius) {
  for (int rayon : {0, 1, 8, 40}) {
    SCOPED_TRACE(rayon);
    TNvPanelArrondi panneau;
    panneau.resize(37, 23);
    panneau.SetRayonCourbure(rayon);
    panneau.SetCoinsArrondis(Coins({akHautGauche, akBasGauche, akHautDroit, akBasDroit}));
    panneau.grab();
    ASSERT_TRUE(panneau.Region().has_value());
    EXPECT_EQ(*panneau.Region(), Rect(0, 0, 37, 23));
    EXPECT_FALSE(panneau.GetMAJRegion());
    // The resize marks the region: the next painting takes the new rectangle.
    panneau.resize(50, 10);
    panneau.grab();
    EXPECT_EQ(*panneau.Region(), Rect(0, 0, 50, 10));
  }
}

// A bordered panel, white, active border red and inactive blue.
std::unique_ptr<TNvPanelArrondi> PanneauBorde(int largeur) {
  auto panneau = std::make_unique<TNvPanelArrondi>();
  panneau->resize(30, 20);
  panneau->SetColor(0xFFFFFF);
  panneau->SetBordure(true);
  panneau->SetLargeurBordure(largeur);
  panneau->GetCouleurBordure()->SetCouleurActive(0x0000FF);
  panneau->GetCouleurBordure()->SetCouleurInactive(0xFF0000);
  return panneau;
}

TEST(Arrondi, BorderInTheColourOfTheEnabledState) {
  struct Cas {
    bool Actif;
    int Largeur;
    TColor Bordure;
  } cas[] = {{true, 1, 0x0000FF}, {false, 1, 0xFF0000}, {true, 3, 0x0000FF}, {false, 2, 0xFF0000}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Actif) + " " + std::to_string(c.Largeur));
    auto panneau = PanneauBorde(c.Largeur);
    panneau->setEnabled(c.Actif);
    const QImage image = panneau->grab().toImage();
    for (int i = 0; i < c.Largeur; ++i) {
      EXPECT_EQ(CouleurPixel(image, 15, i), c.Bordure);
      EXPECT_EQ(CouleurPixel(image, 15, 19 - i), c.Bordure);
      EXPECT_EQ(CouleurPixel(image, i, 10), c.Bordure);
      EXPECT_EQ(CouleurPixel(image, 29 - i, 10), c.Bordure);
    }
    EXPECT_EQ(CouleurPixel(image, c.Largeur, c.Largeur), 0xFFFFFF);
    EXPECT_EQ(CouleurPixel(image, 15, 10), 0xFFFFFF);
  }
  // Without a border nothing frames the panel.
  auto sans = PanneauBorde(1);
  sans->SetBordure(false);
  EXPECT_EQ(CouleurPixel(sans->grab().toImage(), 0, 0), 0xFFFFFF);
}

TEST(Arrondi, BorderedPanelsAgainstTheirReferences) {
  for (bool actif : {true, false}) {
    TNvPanelArrondi panneau;
    panneau.resize(60, 24);
    panneau.SetColor(0xF2F9FF);
    panneau.SetCaption("Salle");
    panneau.SetBordure(true);
    panneau.GetCouleurBordure()->SetCouleurActive(0x136969);
    panneau.setEnabled(actif);
    EXPECT_TRUE(kc::essai::ui::ResembleReference(panneau, actif ? "panel_arrondi_actif" : "panel_arrondi_inactif"));
  }
}

}  // namespace essai_ui_controls_arrondi
