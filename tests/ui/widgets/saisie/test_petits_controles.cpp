// The small skinned pieces of the settings forms: the rounded panel and the
// bulleted title with and without a skin, the check-box group box's caption
// (one toggle per click or double click, the band's height, CBChecked set in
// code), and the colour holder's skin data cleared when it goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "tests/ui/commun/ComparaisonImages.h"
#include "tests/ui/controls/PixelsEssai.h"
#include "ui/controls/CouleurActive.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"
#include "ui/widgets/saisie/CheckBoxGroupBox.h"
#include "ui/widgets/saisie/ColorDialogSkin.h"
#include "ui/widgets/saisie/PuceTitre.h"
#include "ui/widgets/saisie/SkinPanelArrondi.h"

namespace essai_ui_widgets_saisie_petits_controles {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;
using essai_ui_controls_pixels::ZonePixels;

// A window of the library: skinnable, nothing else.
class Fenetre : public QWidget, public TAvecSkinnable {
 public:
  Fenetre() : TAvecSkinnable(this) {}
};

// The program's common skin in the "Menthe" colour set.
struct SkinMenthe {
  Intf<IGestionSkin> Gestion = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  std::unique_ptr<TNvbsSkinData> Skin = Gestion->ChargerSkinCommun();
  TJeuxCouleurs Jeu = JeuCouleursPredefini(TypeJeuCouleursPredefini::jcMenthe);
  SkinMenthe() { Skin->SetSkinJeuxCouleurs(Jeu); }
};

TEST(SkinPanelArrondi, TakesTheSkinOfItsFormAtItsFirstPaintOrKeepsItsOwnColours) {
  SkinMenthe menthe;
  for (bool avecSkin : {true, false}) {
    SCOPED_TRACE(avecSkin);
    Fenetre fenetre;
    fenetre.resize(60, 40);
    if (avecSkin) fenetre.SetNvSkinData(menthe.Skin.get());
    auto* panneau = new TNvSkinPanelArrondi(&fenetre);
    // The outline drawn, so that its colour shows.
    panneau->Arrondi().SetBordure(true);
    panneau->resize(40, 24);
    const QImage image = panneau->grab().toImage();
    const TColor fond = avecSkin ? menthe.Jeu.CouleurLight : panneau->Color();
    const TColor bord = avecSkin ? menthe.Jeu.CouleurFoncee : TColor{0xB3B3B3};
    EXPECT_EQ(CouleurPixel(image, 20, 12), fond);
    EXPECT_EQ(panneau->GetCouleurBordure()->CouleurActive(), bord);
    EXPECT_EQ(panneau->GetCouleurBordure()->CouleurInactive(), bord);
    // The outline: the left edge at mid-height and the bottom edge mid-width.
    EXPECT_EQ(CouleurPixel(image, 0, 12), bord);
    EXPECT_EQ(CouleurPixel(image, 20, 23), bord);
    EXPECT_TRUE(kc::essai::ui::ResembleReference(image, avecSkin ? "panel_arrondi_skin" : "panel_arrondi_sans_skin"));
  }
}

// A box 150 x 80 with a caption, in a skinned window or not.
struct BoiteEssai {
  Fenetre fenetre;
  TNvCustomCheckBoxGroupBox* boite = new TNvCustomCheckBoxGroupBox(&fenetre);
  std::vector<QObject*> clics;
  void Clic(QObject* Sender) { clics.push_back(Sender); }
  BoiteEssai() {
    fenetre.resize(200, 120);
    boite->setGeometry(10, 10, 150, 80);
    boite->SetCaption("Mise à jour");
    boite->OnCBClick = TNotifyEvent(this, &BoiteEssai::Clic);
    fenetre.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&fenetre));
  }
  QPoint SurLaFenetre() const { return boite->CaseACocher().mapTo(&fenetre, QPoint(5, 5)); }
};

TEST(CheckBoxGroupBox, AClickOnTheCaptionTogglesOnceAndADoubleClickActsOnce) {
  BoiteEssai b;
  ASSERT_EQ(b.boite->Caption(), "Mise à jour");
  ASSERT_TRUE(b.boite->Caption() == b.boite->CaseACocher().Caption());
  QTest::mouseClick(&b.boite->CaseACocher(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(b.boite->CBChecked());
  EXPECT_EQ(b.clics, std::vector<QObject*>{&b.boite->CaseACocher()});
  // Far enough in time from the click above not to make a double click.
  QTest::mouseClick(&b.boite->CaseACocher(), Qt::LeftButton, {}, QPoint(5, 5), 2 * QApplication::doubleClickInterval());
  EXPECT_FALSE(b.boite->CBChecked());
  EXPECT_EQ(b.clics.size(), 2u);
  // Through the window, as the platform delivers a double click.
  QTest::mouseDClick(b.fenetre.windowHandle(), Qt::LeftButton, {}, b.SurLaFenetre(),
                     2 * QApplication::doubleClickInterval());
  EXPECT_TRUE(b.boite->CBChecked());
  EXPECT_EQ(b.clics.size(), 3u);
  // A click in the client area reaches nothing of the caption.
  QTest::mouseClick(b.boite, Qt::LeftButton, {}, QPoint(75, 50), 2 * QApplication::doubleClickInterval());
  EXPECT_TRUE(b.boite->CBChecked());
  EXPECT_EQ(b.clics.size(), 3u);
}

TEST(CheckBoxGroupBox, CheckedInCodeFiresAndRepaintsTheSilentVariantDoesNotFire) {
  BoiteEssai b;
  const QImage avant = b.boite->grab().toImage();
  b.boite->SetCBChecked(true);
  EXPECT_EQ(b.clics.size(), 1u);
  const QImage coche = b.boite->grab().toImage();
  EXPECT_NE(avant, coche);
  b.boite->SetCBCheckedSansEvenement(false);
  EXPECT_FALSE(b.boite->CBChecked());
  EXPECT_EQ(b.clics.size(), 1u);
  EXPECT_EQ(b.boite->grab().toImage(), avant);
}

TEST(CheckBoxGroupBox, TheBandIsTheTextsHeightAndAtLeastTheBoxes) {
  struct Cas {
    int taille;
  };
  for (const Cas& c : {Cas{4}, Cas{6}, Cas{8}, Cas{16}}) {
    SCOPED_TRACE(c.taille);
    TNvCustomCheckBoxGroupBox boite;
    TFont police = boite.Font();
    police.Size = c.taille;
    boite.SetFont(police);
    const int h = TNvRetaillageObjet::HauteurTexteSelonPolice(police, "W");
    EXPECT_EQ(boite.HauteurBandeau(), std::max(h, 11));
    // The client area starts below the band.
    EXPECT_EQ(boite.contentsMargins().top(), boite.BorderWidth() + std::max(h, 11));
  }
}

TEST(SkinCheckBoxGroupBox, TakesItsColoursAndTheSkinsFirstFont) {
  SkinMenthe menthe;
  TFont& police = menthe.Skin->GetPolice(1);
  police.Name = "DejaVu Sans";
  police.Size = 10;
  police.Color = 0x123456;
  for (bool policeSkin : {true, false}) {
    SCOPED_TRACE(policeSkin);
    TNvSkinCheckBoxGroupBox boite;
    boite.SetUseSkinFont(policeSkin);
    boite.SetNvSkinData(menthe.Skin.get());
    EXPECT_EQ(boite.Color(), menthe.Jeu.CouleurLight);
    EXPECT_EQ(boite.CaseACocher().CouleurMarque(), menthe.Jeu.CouleurFoncee);
    EXPECT_EQ(boite.CaseACocher().CouleurPresse(), menthe.Jeu.CouleurMoyen1);
    EXPECT_EQ(boite.GetCouleurBordure()->CouleurActive(), menthe.Jeu.CouleurMoyen1);
    // Taken whether UseSkinFont is set or not; the check box follows.
    EXPECT_EQ(boite.Font(), police);
    EXPECT_EQ(boite.CaseACocher().Font(), police);
  }
}

TEST(PuceTitre, BulletTextAndLineWithAndWithoutSkin) {
  SkinMenthe menthe;
  for (bool avecSkin : {false, true}) {
    SCOPED_TRACE(avecSkin);
    Fenetre fenetre;
    if (avecSkin) fenetre.SetNvSkinData(menthe.Skin.get());
    auto* titre = new TNvSkinPuceTitre(&fenetre);
    titre->SetCaption("Titre");
    titre->resize(521, 10);
    // The first picture takes the skin, which sets the height.
    titre->grab();
    const QImage image = titre->grab().toImage();
    const int h = TNvRetaillageObjet::HauteurTexteSelonPolice(titre->Font(), "W");
    const int hauteur = titre->height();
    EXPECT_EQ(hauteur, std::max(h, titre->HauteurPuce()) + 3);
    const TColor fond = avecSkin ? menthe.Jeu.CouleurLight : titre->Color();
    const TColor trait = avecSkin ? menthe.Jeu.CouleurMoyen1 : TColor{0xB3B3B3};
    EXPECT_EQ(titre->CouleurTrait(), trait);
    if (!avecSkin) {
      // The 8 x 8 grey disc, centred on the text line.
      EXPECT_EQ(titre->LargeurPuce(), 8);
      EXPECT_EQ(titre->HauteurPuce(), 8);
      const int f = hauteur - h / 2;
      const QRect disque = ZonePixels(image.copy(0, 0, 10, hauteur), [](TColor c) { return c == 0xB3B3B3; });
      EXPECT_TRUE(QRect(0, f - 4, 8, 8).contains(disque));
      EXPECT_GE(disque.width(), 6);
      EXPECT_GE(disque.height(), 6);
    }
    // The line: from 2 pixels after the text to the right edge, one pixel
    // thick, its bottom 3 pixels above the title's.
    const int tw = TNvRetaillageObjet::LargeurTexteSelonPolice(titre->Font(), "Titre");
    const int debut = titre->LargeurPuce() + 6 + tw + 2;
    const QRect ligne = ZonePixels(image.copy(debut - 1, 0, 521 - debut + 1, hauteur),
                                   [trait](TColor c) { return c == trait; });
    EXPECT_EQ(ligne, QRect(1, hauteur - 4, 521 - debut, 1));
    EXPECT_EQ(CouleurPixel(image, 520, hauteur - 2), fond);
    titre->SetLargeurTrait(3);
    const QImage epais = titre->grab().toImage();
    EXPECT_EQ(ZonePixels(epais.copy(debut, 0, 521 - debut, hauteur), [trait](TColor c) { return c == trait; }),
              QRect(0, hauteur - 6, 521 - debut, 3));
    titre->SetLargeurTrait(1);
    titre->resize(160, titre->height());
    EXPECT_TRUE(kc::essai::ui::ResembleReference(*titre, avecSkin ? "puce_titre_skin" : "puce_titre_sans_skin"));
  }
}

TEST(PuceTitre, VerticalAutoSizeFollowsTheFontAndTheBullet) {
  TNvSkinPuceTitre titre;
  TFont police = titre.Font();
  police.Size = 11;
  titre.SetFont(police);
  const int h = TNvRetaillageObjet::HauteurTexteSelonPolice(police, "W");
  ASSERT_GT(h, 8);
  EXPECT_EQ(titre.height(), h + 3);
  titre.SetVertAutoSize(false);
  titre.resize(100, 40);
  police.Size = 20;
  titre.SetFont(police);
  EXPECT_EQ(titre.height(), 40);
}

TEST(SkinColorDialog, DefaultsAndSkinDataClearedWhenItGoes) {
  TNvbsSkinColorDialog dialogue;
  EXPECT_EQ(dialogue.Color(), 0);
  for (int i = 0; i < TNvbsSkinColorDialog::NombreCouleursPerso; ++i)
    EXPECT_EQ(dialogue.CouleursPerso()[static_cast<size_t>(i)], 0xFFFFFF);
  EXPECT_EQ(dialogue.CouleursPerso().back(), 0);
  auto skin = std::make_unique<TNvbsSkinData>();
  dialogue.SetSkinData(skin.get());
  EXPECT_EQ(dialogue.SkinData(), skin.get());
  skin.reset();
  EXPECT_EQ(dialogue.SkinData(), nullptr);
  // A holder gone first leaves nothing behind in the skin data.
  auto autre = std::make_unique<TNvbsSkinData>();
  {
    TNvbsSkinColorDialog bref;
    bref.SetSkinData(autre.get());
  }
  autre.reset();
}

}  // namespace essai_ui_widgets_saisie_petits_controles
