// The skinned boxes: the list box and the scroll box take their background
// from the skin's CouleurLight (given directly, or found among the ancestors
// at the first paint), the list box then telling its owner; the spin edit's
// height; the lists' skinned scroll bars.
#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "tests/ui/controls/PixelsEssai.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/BoitesSkin.h"
#include "ui/controls/ComboSkin.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/SkinPanel.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_ui_controls_boites_skin {

using namespace kc;
using namespace kc::ui;
using essai_ui_controls_pixels::CouleurPixel;

struct Journal {
  std::vector<TNvbsSkinData*> skins;
  void Apres(TNvbsSkinData* ASkinData) { skins.push_back(ASkinData); }
};

TEST(BoitesSkin, CouleurDuSkin) {
  TNvbsSkinData skin;
  skin.SetSkinJeuxCouleurs(JeuCouleursCaramel());
  const TColor claire = skin.SkinJeuxCouleurs().CouleurLight;

  TNvbsSkinListBox liste;
  Journal journal;
  liste.OnPostInitSkinData = {&journal, &Journal::Apres};
  liste.resize(50, 50);
  liste.SetNvSkinData(&skin);
  EXPECT_EQ(journal.skins, std::vector<TNvbsSkinData*>{&skin});
  EXPECT_EQ(liste.GetSkinDataPack(), &skin);
  const QImage image = liste.grab().toImage();
  EXPECT_EQ(CouleurPixel(image, 25, 25), claire);

  // Found among the ancestors on the first paint.
  TNvSkinPanel panneau;
  panneau.resize(100, 100);
  panneau.SetNvSkinData(&skin);
  auto* boite = new TNvbsSkinScrollBox(&panneau);
  boite->setGeometry(0, 0, 60, 60);
  EXPECT_FALSE(boite->IsInitialized());
  const QImage imageBoite = boite->grab().toImage();
  EXPECT_EQ(boite->GetNvSkinData(), &skin);
  EXPECT_EQ(CouleurPixel(imageBoite, 30, 30), claire);
}

// The lists scroll with the skinned bar.
TEST(BoitesSkin, BarresSkinnees) {
  TNvbsSkinListBox liste;
  TNvbsPopupListBox deroulante;
  EXPECT_NE(dynamic_cast<TNvbsSkinScrollBar*>(liste.verticalScrollBar()), nullptr);
  EXPECT_NE(dynamic_cast<TNvbsSkinScrollBar*>(deroulante.verticalScrollBar()), nullptr);
}

TEST(BoitesSkin, Hauteur) {
  TNvbsSkinSpinEdit spin;
  EXPECT_EQ(spin.height(), 17);
}

}  // namespace essai_ui_controls_boites_skin
