/*
 * Fills the skins' pictures from tables of names and creates the skin manager with its colour
 * sets. For each index from 0 to 2, InitialiserSkins starts from the common skin, loads the
 * bitmaps listed by ImagesSkinKC and hands the finished skin to the manager. Skins 0 and 1 have
 * tables of their own, while skin 2's is computed from skin 0's, so an edit to the first table
 * reaches two skins.
 */
#include "modes/GestionSkinKC.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "ui/controls/Graphique.h"
#include "ui/controls/skin/ChargementGraphiques.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"

namespace kc {

namespace gestion_skin_kc {

// Skin 0's pictures; skin 2 has them all but five.
const std::vector<TImageSkinKC> kImagesSkin0 = {
    {"+AjoutItem", false},
    {"+RetraitItem", false},
    {"BtnVide", false},
    {"Btn3Points", false},
    {"Btn3PointsPetit", false},
    {"ModifEnMultiSelection", false},
    {"FlecheVersLeHautPourListe", false},
    {"FlecheVersLeBasPourListe", false},
    {"crayon", false},
    {"DeployerDetailLigne", false},
    {"choixFamille", false},
    {"IntervertirColonne", false},
    {"CumulSombre", false},
    {"CumulFonce", false},
    {"CumulMoyen", false},
    {"CumulClair", false},
    {"CumulLight", false},
    {"CumulerListe", false},
    {"BtnPeriodeSkine", false},
    {"DeployerPourListe", false},
    {"DeployerDetailLigneFerme", false},
    {"DeployerDetailLigneOuvert", false},
    {"InsererImage", false},
    {"CorrecteurOrthographe", false},
    {"AfficherCoursPromo+TD", true},
    {"AfficherCoursTD+Promo", true},
    {"AfficherCoursTD+TD", true},
    {"AfficherCoursGroupe+Promo+TD", true},
    {"BtnCoursNonPlaces", true},
    {"AfficherCours+PromoLiee", true},
    {"AfficherCours+PromoLieePromo", true},
    {"Corbeille", false},
    {"Duplication", false},
    {"AfficherCours+DemandeReservation", false},
    {"OeilPourScrollInactif", false},
    {"PortraitSilhouette", false},
    {"CumulSombre1Etat", false},
    {"CumulFonce1Etat", false},
    {"CumulMoyen1Etat", false},
    {"CumulClair1Etat", false},
    {"MasquerCoursAnnules", false},
    {"PassageAuPrecedent", false},
    {"PassageAuSuivant", false},
    {"AnciensEtudiantsPourBandeauTitre", false},
    {"AfficherCoursPere", false},
    {"OutilPourListe", false},
};

// Kept by hand, apart from skin 0's table: a picture wanted in every skin must be added to both.
// The contents really differ; for instance TriCurseur is only here and Corbeille only in skin 0.
const std::vector<TImageSkinKC> kImagesSkin1 = {
    {"+AjoutItem", false},
    {"+RetraitItem", false},
    {"BtnVide", false},
    {"BtnListeVide", false},
    {"Btn3Points", false},
    {"Btn3PointsPetit", false},
    {"ModifEnMultiSelection", false},
    {"TriCurseur", false},
    {"FlecheVersLeHautPourListe", false},
    {"FlecheVersLeBasPourListe", false},
    {"AgrandissementFicheCours", false},
    {"crayon", false},
    {"DeployerDetailLigne", false},
    {"CumulFonce", false},
    {"CumulMoyen", false},
    {"CumulClair", false},
    {"CumulLight", false},
    {"CumulerListe", false},
    {"BtnPeriodeSkine", false},
    {"choixFamille", false},
    {"IntervertirColonne", false},
    {"IntervertirLigneDerriere", false},
    {"IntervertirLigneDevant", false},
    {"DeployerPourListe", false},
    {"DeployerDetailLigneFerme", false},
    {"DeployerDetailLigneOuvert", false},
    {"TriPourParametres", false},
    {"TexteCentre", false},
    {"TexteFerGauche", false},
    {"TexteFerDroite", false},
    {"OeilPourScrollInactif", false},
    {"Rotation+90", false},
    {"Rotation-90", false},
    {"PortraitSilhouette", false},
    {"AfficherCoursPere", false},
    {"PassageAuPrecedent", false},
    {"PassageAuSuivant", false},
    {"AfficherCoursPromo+TD", true},
    {"AfficherCoursTD+Promo", true},
    {"AfficherCoursTD+TD", true},
    {"AfficherCoursGroupe+Promo+TD", true},
    {"AfficherCours+PromoLiee", true},
    {"AfficherCours+PromoLieePromo", true},
    {"AfficherCours+DemandeReservation", false},
    {"MasquerCoursAnnules", false},
};

// Skin 0's pictures without the five that skin 2 leaves out.
std::vector<TImageSkinKC> ImagesSkin2() {
  // Names are compared exactly, including case, so an entry must follow any renaming in
  // kImagesSkin0; otherwise it matches nothing and the picture stays in skin 2.
  static const std::string kAbsentes[] = {"AfficherCours+PromoLiee", "AfficherCours+PromoLieePromo",
                                          "AnciensEtudiantsPourBandeauTitre", "AfficherCoursPere", "OutilPourListe"};
  std::vector<TImageSkinKC> images;
  // The order of skin 0 is kept: its 46 entries less these five give 41.
  for (const TImageSkinKC& image : kImagesSkin0)
    if (std::find(std::begin(kAbsentes), std::end(kAbsentes), image.Nom) == std::end(kAbsentes))
      images.push_back(image);
  return images;
}

}  // namespace gestion_skin_kc

const std::vector<TImageSkinKC>& ImagesSkinKC(int indexSkin) {
  // Built once, at the first call for any index, from a table defined earlier in this same source.
  // The references returned stay valid between calls because the lists are static.
  static const std::vector<TImageSkinKC> kImagesSkin2 = gestion_skin_kc::ImagesSkin2();
  static const std::vector<TImageSkinKC> kAucune;
  switch (indexSkin) {
    case 0: return gestion_skin_kc::kImagesSkin0;
    case 1: return gestion_skin_kc::kImagesSkin1;
    case 2: return kImagesSkin2;
    // An unknown index gives an empty list rather than an error, so a loop over it does nothing.
    default: return kAucune;
  }
}

void TGestionSkinKC::InitialiserSkins() {
  // The bound goes with the cases of ImagesSkinKC: a fourth skin needs both changed, or it would
  // get no pictures of its own.
  for (int indexSkin = 0; indexSkin < 3; ++indexSkin) {
    // Loaded afresh on each pass, because the skin is moved away at the end of it and each index
    // needs its own object.
    std::unique_ptr<ui::TNvbsSkinData> skin = ChargerSkinCommun();
    for (const TImageSkinKC& image : ImagesSkinKC(indexSkin)) {
      // The bitmap class makes a TBitmap.
      std::unique_ptr<ui::TBitmap> bitmap(
          static_cast<ui::TBitmap*>(ui::ChargerGraphic(ui::ClasseBitmap, image.Nom).release()));
      // The name serves twice, to load the bitmap and to register it in the skin, which takes over
      // the bitmap. The table's flag goes along as the last argument.
      skin->AjouterImage(std::move(bitmap), image.Nom, nullptr, image.Coloree);
    }
    SetSkinData(indexSkin, std::move(skin));
  }
}

Intf<ui::IGestionSkin> CreerGestionSkinKC(TGestionnaireInvocateursMultiples* multiples) {
  Intf<ui::IGestionSkin> gestion = NouvelleInterface<ui::IGestionSkin, TGestionSkinKC>(multiples);
  // Colour set indexes are not limited to the skins filled above: 4 receives a set although
  // InitialiserSkins stops at 2. Indexes 0 and 4 both take Caramel, and 1 takes Souris.
  gestion->SetJeuCouleurs(0, ui::JeuCouleursCaramel());
  gestion->SetJeuCouleurs(1, ui::JeuCouleursSouris());
  gestion->SetJeuCouleurs(4, ui::JeuCouleursCaramel());
  return gestion;
}

}  // namespace kc
