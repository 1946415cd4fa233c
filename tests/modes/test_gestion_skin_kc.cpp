// The product's skins: three skins with their named pictures in order
// (skin 2 without five of skin 0's), then the title-band images; the sets
// assigned at registration (0 and 4 "Caramel", 1 "Souris", key 4 only
// stored); the marked pictures kept as drawn while their skin has no set;
// a later set repaints every named picture from its pristine copy.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "modes/GestionSkinKC.h"
#include "tests/commun/Essais.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/skin/ChargementGraphiques.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"

namespace essai_modes_gestion_skin_kc {

using namespace kc;
using namespace kc::ui;

// The skins' fonts need the application object: one, offscreen, for each
// test.
class GestionSkinKC : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ApplicationGraphiqueCreee());
    plateforme.emplace("QT_QPA_PLATFORM", "offscreen");
    CreerApplicationGraphique(argc, argv);
  }
  void TearDown() override {
    DetruireApplicationGraphique();
    plateforme.reset();
  }
  char nom[12] = "ServiceWeb";
  char* argv[2] = {nom, nullptr};
  int argc = 1;
  std::optional<essai::TGardeEnv> plateforme;
};

std::vector<std::string> NomsImages(const TNvbsSkinData& skin) {
  std::vector<std::string> noms;
  for (int i = 0; i < skin.ImagesNommees().Count(); ++i) noms.push_back(skin.ImagesNommees().Nom(i));
  return noms;
}

std::vector<std::string> Noms(const std::vector<TImageSkinKC>& images) {
  std::vector<std::string> noms;
  for (const TImageSkinKC& image : images) noms.push_back(image.Nom);
  return noms;
}

// The bitmap resource as drawn (resources/images/), its pixels only.
QImage Ressource(const std::string& nom) { return ChargerGraphic(ClasseBitmap, nom)->Image(); }

TEST_F(GestionSkinKC, ThreeSkinsWithTheirNamedPicturesInOrderThenTheTitleBand) {
  Intf<IGestionSkin> gestion = CreerGestionSkinKC(nullptr);
  std::vector<std::string> bandeau(std::begin(NomsImagesBandeauTitre), std::end(NomsImagesBandeauTitre));
  const std::vector<std::string> absentes = {"AfficherCours+PromoLiee", "AfficherCours+PromoLieePromo",
                                             "AnciensEtudiantsPourBandeauTitre", "AfficherCoursPere",
                                             "OutilPourListe"};
  const struct {
    int skin;
    size_t nombre;
    const char* premiere;
    const char* derniere;
  } cas[] = {{0, 46, "+AjoutItem", "OutilPourListe"},
             {1, 45, "+AjoutItem", "MasquerCoursAnnules"},
             {2, 41, "+AjoutItem", "PassageAuSuivant"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.skin);
    const std::vector<std::string> produit = Noms(ImagesSkinKC(c.skin));
    ASSERT_EQ(produit.size(), c.nombre);
    EXPECT_EQ(produit.front(), c.premiere);
    EXPECT_EQ(produit.back(), c.derniere);
    std::vector<std::string> attendus = produit;
    attendus.insert(attendus.end(), bandeau.begin(), bandeau.end());
    TNvbsSkinData* skin = gestion->GetSkinData(c.skin);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(NomsImages(*skin), attendus);
    EXPECT_FALSE(skin->EnableSkinEffects);
    // Every picture is the project's own file of that name, not a stand-in
    // for a missing resource.
    for (const std::string& nom : produit) {
      SCOPED_TRACE(nom);
      const TBitmap* image = skin->GetImageParNom(nom);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->Width(), 16);
      EXPECT_TRUE(image->Transparent);
      EXPECT_EQ(image->TransparentColor, clFuchsia);
    }
  }
  // Skin 2 is skin 0 without the five names, in skin 0's order.
  std::vector<std::string> sansCinq;
  for (const std::string& nom : Noms(ImagesSkinKC(0)))
    if (std::find(absentes.begin(), absentes.end(), nom) == absentes.end()) sansCinq.push_back(nom);
  EXPECT_EQ(Noms(ImagesSkinKC(2)), sansCinq);
  for (const std::string& nom : absentes) EXPECT_EQ(gestion->GetImage(nom, 2), nullptr) << nom;
  EXPECT_TRUE(ImagesSkinKC(3).empty());
}

TEST_F(GestionSkinKC, SetsOfTheRegistrationAndKeyFourOnlyStored) {
  Intf<IGestionSkin> gestion = CreerGestionSkinKC(nullptr);
  const TJeuxCouleurs caramel = JeuCouleursCaramel();
  const TJeuxCouleurs souris = JeuCouleursSouris();
  const struct {
    int cle;
    TJeuxCouleurs choisi;
    TJeuxCouleurs peinture;  // the set the skin of that number is painted in
  } cas[] = {{0, caramel, caramel}, {1, souris, souris}, {4, caramel, {}}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cle);
    TJeuxCouleurs jeu;
    gestion->GetJeuCouleurs(c.cle, jeu);
    EXPECT_EQ(jeu, c.choisi);
    if (c.cle < 3) {
      gestion->GetJeuCouleursSkin(c.cle, jeu);
      EXPECT_EQ(jeu, c.peinture);
    }
  }
  // Skin 2 has no chosen set: it stays in the base set.
  TJeuxCouleurs jeu;
  gestion->GetJeuCouleursSkin(2, jeu);
  EXPECT_EQ(jeu, JeuCouleursOlive());
}

TEST_F(GestionSkinKC, MarkedPicturesStayAsDrawnUntilTheSkinIsRepainted) {
  Intf<IGestionSkin> gestion = CreerGestionSkinKC(nullptr);
  // Skin 2 is painted in the base set: every picture as drawn, the marked
  // ones included (added before the skin had any set).
  for (const TImageSkinKC& image : ImagesSkinKC(2)) {
    SCOPED_TRACE(image.Nom);
    EXPECT_EQ(gestion->GetImage(image.Nom, 2)->Image(), Ressource(image.Nom));
  }
  // Skin 0 is painted in "Caramel": the pictures drawn in the base set's
  // colours changed.
  for (const char* nom : {"AfficherCoursPromo+TD", "BtnCoursNonPlaces", "+AjoutItem"}) {
    SCOPED_TRACE(nom);
    EXPECT_NE(gestion->GetImage(nom, 0)->Image(), Ressource(nom));
  }
}

TEST_F(GestionSkinKC, LaterSetRepaintsEveryNamedPictureFromItsPristineCopy) {
  // Skin 0 went through "Caramel" before "Menthe"; another manager's skin 0
  // goes straight from the base set to "Menthe": the same pixels everywhere.
  Intf<IGestionSkin> parCaramel = CreerGestionSkinKC(nullptr);
  Intf<IGestionSkin> direct = NouvelleInterface<IGestionSkin, TGestionSkinKC>(nullptr);
  TJeuxCouleurs menthe;
  ASSERT_TRUE(parCaramel->ChercherJeuCouleurs("Menthe", menthe));
  parCaramel->SetJeuCouleurs(0, menthe);
  parCaramel->SetJeuCouleurs(0, menthe);  // twice: as once
  direct->SetJeuCouleurs(0, menthe);
  const TNvbsSkinData& a = *parCaramel->GetSkinData(0);
  const TNvbsSkinData& b = *direct->GetSkinData(0);
  ASSERT_EQ(a.ImagesNommees().Count(), b.ImagesNommees().Count());
  int changees = 0;
  for (int i = 0; i < a.ImagesNommees().Count(); ++i) {
    SCOPED_TRACE(a.ImagesNommees().Nom(i));
    EXPECT_EQ(a.ImagesNommees().Image(i)->Image(), b.ImagesNommees().Image(i)->Image());
    // The pristine copy is the picture as drawn, untouched by the sets.
    EXPECT_EQ(a.ImagesNommeesOrigine().Image(i)->Image(), b.ImagesNommeesOrigine().Image(i)->Image());
    if (a.ImagesNommees().Image(i)->Image() != a.ImagesNommeesOrigine().Image(i)->Image()) ++changees;
  }
  // The product's pictures are drawn in the base set: each of them changed.
  EXPECT_GE(changees, static_cast<int>(ImagesSkinKC(0).size()));
}

}  // namespace essai_modes_gestion_skin_kc
