// The skinned page control: without tabs only its background and outline
// (before any skin, with its own skin, with its window's); tabs on each side;
// three tabs under a skin, the selected one drawn last over its neighbours
// and a disabled sheet's tab text in the disabled colour, not bold (against
// a reference); the hot tab; the scroll buttons at the right end exactly
// while tabs are hidden; the colours a skin gives; the sheets' border width.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/CouleurActive.h"
#include "ui/controls/PageControl.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_page_control {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;
using essai_ui_controls_pixels::ZonePixels;

QImage Rendu(QWidget& controle) { return controle.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The colours of the picture's pixels.
std::set<TColor> Couleurs(const QImage& image, const QRect& zone) {
  std::set<TColor> couleurs;
  for (int y = zone.top(); y <= zone.bottom(); ++y)
    for (int x = zone.left(); x <= zone.right(); ++x) couleurs.insert(CouleurPixel(image, x, y));
  return couleurs;
}

// A window of the library: skinnable, nothing else.
class Fenetre : public QWidget, public TAvecSkinnable {
 public:
  Fenetre() : TAvecSkinnable(this) {}
};

TEST(PageControl, WithoutTabsOnlyItsBackgroundAndOutline) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  enum Skin { Aucun, Direct, DepuisLaFenetre };
  for (const Skin source : {Aucun, Direct, DepuisLaFenetre}) {
    SCOPED_TRACE(static_cast<int>(source));
    const bool avecSkin = source != Aucun;
    Fenetre fenetre;
    auto& controle = *new TNvbsSkinPageControl(&fenetre);
    controle.resize(120, 80);
    if (source == Direct) controle.SetNvSkinData(skin);
    if (source == DepuisLaFenetre) fenetre.SetNvSkinData(skin);
    EXPECT_EQ(controle.GetNvSkinData(), avecSkin ? skin : nullptr);
    const TColor fond = avecSkin ? skin->SkinJeuxCouleurs().CouleurLight : VersTColor(VersQColor(clBtnFace));
    const TColor bord = avecSkin ? skin->SkinJeuxCouleurs().CouleurFoncee : 0xB3B3B3;
    ASSERT_NE(fond, bord);
    const QImage image = Rendu(controle);
    EXPECT_EQ(Couleurs(image, image.rect()), (std::set<TColor>{fond, bord}));
    // The two-pixel outline all round, the background inside.
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(119, 40), QPoint(60, 78), QPoint(60, 0)})
      EXPECT_EQ(CouleurPixel(image, p.x(), p.y()), bord) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(2, 2), QPoint(60, 40), QPoint(117, 77)})
      EXPECT_EQ(CouleurPixel(image, p.x(), p.y()), fond) << p.x() << "," << p.y();
  }
}

// Three tabs, the middle one selected, the last one's sheet disabled.
TEST(PageControl, ThreeTabsTheSelectedOneOverItsNeighboursADisabledSheetsTextPlain) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  const TJeuxCouleurs& jeu = skin->SkinJeuxCouleurs();
  TNvbsSkinPageControl controle;
  controle.resize(260, 90);
  controle.AjouterPage("Cours");
  controle.AjouterPage("Salles");
  TNvbsSkinTabSheet* desactivee = controle.AjouterPage("Salles");
  controle.setCurrentIndex(1);
  controle.SetNvSkinData(skin);
  controle.show();
  QApplication::processEvents();
  EXPECT_EQ(controle.CouleurFond(), jeu.CouleurLight);
  EXPECT_EQ(controle.CouleurOngletSelectionne(), jeu.CouleurFoncee);
  EXPECT_EQ(controle.CouleurOnglet(), jeu.CouleurMoyen1);
  EXPECT_EQ(controle.CouleurTexteDesactive(), jeu.CouleurFoncee);
  EXPECT_EQ(controle.CouleurTexteDesactiveSelectionne(), jeu.CouleurMoyen1);

  TNvbsSkinTabBar* barre = controle.BarreOnglets();
  EXPECT_EQ(barre->tabRect(0).height(), 18);
  const auto image = [&controle] { return Rendu(controle); };
  QImage avant = image();
  const auto dansControle = [barre](QPoint p) { return barre->mapTo(barre->parentWidget(), p); };
  // The selected tab, drawn last and 2 pixels wider on each side, covers
  // the last columns of the tab left of it with its colour and the first
  // columns of the one right of it with its own right margin (background).
  const QRect gauche = barre->tabRect(0);
  const QRect selection = barre->tabRect(1);
  const QRect droite = barre->tabRect(2);
  ASSERT_EQ(gauche.right() + 1, selection.left());
  ASSERT_EQ(selection.right() + 1, droite.left());
  const int y = selection.top() + 1;
  for (const int dx : {1, 2}) {
    const QPoint surGauche = dansControle(QPoint(selection.left() - dx, y));
    const QPoint surDroite = dansControle(QPoint(droite.left() + dx - 1, y));
    EXPECT_EQ(CouleurPixel(avant, surGauche.x(), surGauche.y()), jeu.CouleurFoncee) << dx;
    EXPECT_EQ(CouleurPixel(avant, surDroite.x(), surDroite.y()), jeu.CouleurLight) << dx;
  }
  const QPoint dansGauche = dansControle(QPoint(gauche.left() + 1, y));
  const QPoint dansDroite = dansControle(QPoint(droite.left() + 3, y));
  EXPECT_EQ(CouleurPixel(avant, dansGauche.x(), dansGauche.y()), jeu.CouleurMoyen1);
  EXPECT_EQ(CouleurPixel(avant, dansDroite.x(), dansDroite.y()), jeu.CouleurMoyen1);

  // The same caption on the unselected tab of an enabled sheet and of a
  // disabled one: black before, the disabled colour after (nothing near
  // black), and thinner: not bold. The text's pixels are those unlike the
  // tab's colour (smoothed glyphs included).
  struct Encre {
    int Pixels = 0;
    int Sombres = 0;  // near black
  };
  const auto encre = [&](const QImage& img) {
    QRect r = droite.adjusted(3, 1, -3, -1);
    r.moveTopLeft(dansControle(r.topLeft()));
    Encre e;
    for (int yy = r.top(); yy <= r.bottom(); ++yy)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QRgb p = img.pixel(x, yy);
        if (CouleurPixel(img, x, yy) == jeu.CouleurMoyen1) continue;
        ++e.Pixels;
        if (qRed(p) < 0x30 && qGreen(p) < 0x30 && qBlue(p) < 0x30) ++e.Sombres;
      }
    return e;
  };
  // Enabled and not hot: black, plain.
  const Encre active = encre(avant);
  EXPECT_GT(active.Sombres, 0);
  // Hot: bold, more ink.
  const QPointF surDroiteSouris = QPointF(droite.center());
  QMouseEvent mouvement(QEvent::MouseMove, surDroiteSouris, barre->mapToGlobal(surDroiteSouris), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(barre, &mouvement);
  ASSERT_EQ(barre->IndexChaud(), 2);
  const Encre chaude = encre(image());
  EXPECT_GT(chaude.Pixels, active.Pixels);
  // Disabled, still hot: plain, in the disabled colour.
  desactivee->setEnabled(false);
  QApplication::processEvents();
  const QImage apres = image();
  const Encre desactive = encre(apres);
  EXPECT_EQ(desactive.Sombres, 0);
  EXPECT_GT(desactive.Pixels, 0);
  EXPECT_LT(desactive.Pixels, chaude.Pixels);
  EXPECT_TRUE(ZonePixels(apres, [&jeu](TColor c) { return c == jeu.CouleurFoncee; }).intersects(
      QRect(dansControle(droite.topLeft()), droite.size())));
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(barre, &sortie);
  EXPECT_TRUE(kc::essai::ui::ResembleReference(controle, "page_control_trois_onglets"));
}

// Tabs on each side: the selected tab in its colour along its place (left
// and right tabs turned), the strip over that whole side in the background
// colour, the outline on the opposite side.
TEST(PageControl, TabsOnEachSide) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  const TJeuxCouleurs& jeu = skin->SkinJeuxCouleurs();
  const struct {
    QTabWidget::TabPosition position;
    QPoint bande;    // in the strip, away from the tabs
    QPoint opposee;  // on the outline across
  } cas[] = {
      {QTabWidget::North, {195, 4}, {100, 119}},
      {QTabWidget::South, {195, 115}, {100, 0}},
      {QTabWidget::West, {4, 115}, {199, 60}},
      {QTabWidget::East, {195, 115}, {0, 60}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.position));
    TNvbsSkinPageControl controle;
    controle.setTabPosition(c.position);
    controle.resize(200, 120);
    controle.AjouterPage("Cours");
    controle.AjouterPage("Salles");
    controle.SetNvSkinData(skin);
    controle.show();
    QApplication::processEvents();
    TNvbsSkinTabBar* barre = controle.BarreOnglets();
    const bool vertical = c.position == QTabWidget::West || c.position == QTabWidget::East;
    EXPECT_EQ(barre->Vertical(), vertical);
    const QRect onglet = barre->tabRect(0);
    EXPECT_EQ(vertical ? onglet.width() : onglet.height(), 18);
    const QImage image = Rendu(controle);
    for (const QPoint dans : {onglet.topLeft() + QPoint(4, 4), onglet.bottomRight() - QPoint(4, 4)}) {
      const QPoint p = barre->mapTo(&controle, dans);
      EXPECT_EQ(CouleurPixel(image, p.x(), p.y()), jeu.CouleurFoncee) << p.x() << "," << p.y();
    }
    EXPECT_EQ(CouleurPixel(image, c.bande.x(), c.bande.y()), jeu.CouleurLight);
    EXPECT_EQ(CouleurPixel(image, c.opposee.x(), c.opposee.y()), jeu.CouleurFoncee);
  }
}

// The tab under the pointer is drawn hot; changing the tab forgets it.
TEST(PageControl, HotTabUnderThePointer) {
  TNvbsSkinPageControl controle;
  controle.resize(260, 90);
  controle.AjouterPage("Cours");
  controle.AjouterPage("Salles");
  controle.show();
  QApplication::processEvents();
  TNvbsSkinTabBar* barre = controle.BarreOnglets();
  const QPointF point = barre->tabRect(1).center();
  QMouseEvent mouvement(QEvent::MouseMove, point, barre->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
  QApplication::sendEvent(barre, &mouvement);
  EXPECT_EQ(barre->IndexChaud(), 1);
  const QImage image = Rendu(controle);
  const QPoint coin = barre->mapTo(&controle, QPoint(barre->tabRect(1).center().x(), barre->tabRect(1).top() + 1));
  EXPECT_EQ(CouleurPixel(image, coin.x(), coin.y()), 0xD2BDB6);  // RGB B6BDD2
  controle.setCurrentIndex(1);
  EXPECT_EQ(barre->IndexChaud(), -1);
}

// A sheet's picture in the control's list: its tab wider by the picture and
// 4 pixels, the picture drawn in the tab (grey on a disabled sheet); an index
// beyond the list, or none, shows no picture.
TEST(PageControl, TabPicturesFromTheImageList) {
  TCustomImageList images(12, 12);
  QImage rouge(12, 12, QImage::Format_ARGB32);
  rouge.fill(QColor(255, 0, 0));
  images.Add(rouge);
  struct Cas {
    int Index;
    bool Active;
    bool Image;
  };
  for (const Cas& c : {Cas{0, true, true}, Cas{0, false, true}, Cas{1, true, false}, Cas{-1, true, false}}) {
    TNvbsSkinPageControl controle;
    controle.resize(260, 90);
    TNvbsSkinTabSheet* page = controle.AjouterPage("Cours");
    controle.AjouterPage("Salles");
    controle.show();
    QApplication::processEvents();
    TNvbsSkinTabBar* barre = controle.BarreOnglets();
    const int largeurSans = barre->tabSizeHint(0).width();
    controle.SetImages(&images);
    page->SetImageIndex(c.Index);
    page->setEnabled(c.Active);
    controle.setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(barre->tabSizeHint(0).width() - largeurSans, c.Image ? 16 : 0) << c.Index;
    EXPECT_EQ(barre->tabRect(0).width(), barre->tabSizeHint(0).width()) << "the tabs were not laid out again";
    const QImage image = Rendu(controle);
    const QRect onglet(barre->mapTo(&controle, barre->tabRect(0).topLeft()), barre->tabRect(0).size());
    int rouges = 0;
    int gris = 0;
    for (int y = onglet.top(); y <= onglet.bottom(); ++y)
      for (int x = onglet.left(); x <= onglet.right(); ++x) {
        const QColor p = image.pixelColor(x, y);
        if (p == QColor(255, 0, 0)) ++rouges;
        if (p.red() == p.green() && p.green() == p.blue() && p.red() > 40 && p.red() < 160) ++gris;
      }
    EXPECT_EQ(rouges, c.Image && c.Active ? 144 : 0) << c.Index << " " << c.Active;
    if (c.Image && !c.Active) {
      EXPECT_GE(gris, 144);
    }
  }
}

// Narrowed until tabs are hidden: the two scroll buttons at the right end of
// the row, in the background colour; widened again: gone.
TEST(PageControl, ScrollButtonsExactlyWhileTabsAreHidden) {
  const Intf<IGestionSkin> gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  TNvbsSkinData* skin = gestion->GetSkinData(0);
  ASSERT_NE(skin, nullptr);
  TNvbsSkinPageControl controle;
  controle.SetNvSkinData(skin);
  for (const char* titre : {"Emplois du temps", "Salles et materiels", "Enseignants"}) controle.AjouterPage(titre);
  const std::vector<QToolButton*> boutons = controle.BoutonsDefilement();
  ASSERT_EQ(boutons.size(), 2u);
  for (const int largeur : {500, 150, 500, 120}) {
    SCOPED_TRACE(largeur);
    controle.resize(largeur, 100);
    controle.show();
    QApplication::processEvents();
    TNvbsSkinTabBar* barre = controle.BarreOnglets();
    int total = 0;
    for (int i = 0; i < barre->count(); ++i) total += barre->tabSizeHint(i).width();
    const bool caches = total > largeur;
    for (QToolButton* bouton : boutons) {
      EXPECT_EQ(bouton->isVisible(), caches);
      if (!caches) continue;
      // At the right end of the control's row.
      EXPECT_GE(bouton->mapTo(&controle, QPoint(0, 0)).x(), largeur - 2 * bouton->width() - 2);
      EXPECT_EQ(bouton->palette().color(QPalette::Button), VersQColor(skin->SkinJeuxCouleurs().CouleurLight));
    }
  }
}

TEST(PageControl, SheetBorderWidthHasTheOutlinesMinimum) {
  const struct {
    int donnee, attendue;
  } cas[] = {{0, 3}, {2, 3}, {3, 3}, {5, 5}, {12, 12}};
  TNvbsSkinPageControl controle;
  TNvbsSkinTabSheet* page = controle.AjouterPage("Page");
  EXPECT_EQ(page->BorderWidth(), 5);
  for (const auto& c : cas) {
    page->SetBorderWidth(c.donnee);
    EXPECT_EQ(page->BorderWidth(), c.attendue) << c.donnee;
    EXPECT_EQ(page->contentsMargins(), QMargins(c.attendue, c.attendue, c.attendue, c.attendue));
  }
  // Outside a page control nothing raises it.
  TNvbsSkinTabSheet seule;
  seule.SetBorderWidth(0);
  EXPECT_EQ(seule.BorderWidth(), 0);
}

}  // namespace essai_ui_controls_page_control
