/*
 * Holds a skin's pictures, named images, elements and fonts, and repaints the pictures when the
 * colour set changes. Pictures come from the decoded asset or are added one by one; the first
 * non-empty set makes pristine copies of them, and a later set copies those back before
 * recolouring. Pictures should therefore be loaded before the first set is given, since loading
 * does not renew the copies. Recolouring funnels into one visitor, which applies a prepared list
 * of colour pairs to whatever kind of image container it receives. Repainting writes into the
 * existing bitmaps, so pointers to them survive a change of set.
 */
#include "ui/controls/skin/SkinData.h"

#include <QImage>

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/base/UtilitairesCouleur.h"
#include "core/text/Format.h"
#include "platform/Casse.h"
#include "platform/Collation.h"
#include "ui/controls/skin/BitmapChangeColor.h"
#include "ui/controls/skin/ChargementGraphiques.h"
#include "ui/controls/skin/SkinCompresse.h"

namespace kc::ui {

namespace skin_data {

bool MemeNom(std::string_view a, std::string_view b) {
  // Secondary strength ignores case but still tells accents apart.
  return platform::ComparerTextes(platform::TForceCollation::Secondaire, a, b) == 0;
}

std::unique_ptr<TBitmap> Copie(const TBitmap& source) {
  auto copie = std::make_unique<TBitmap>();
  copie->Assign(source);
  return copie;
}

// A picture of the skin that recolouring leaves alone.
bool ImageProtegee(const std::string& nom) {
  const std::string majuscules = platform::MajusculesSimples(nom);
  // The marks are sought anywhere in the name, not just at its start: "ci_ok" is protected, and so
  // is "Merci_1".
  return majuscules.find("MASK") != std::string::npos || majuscules.find("CI_") != std::string::npos;
}

void Transparente(TBitmap& bitmap) {
  bitmap.Transparent = true;
  bitmap.TransparentColor = clFuchsia;
}

// The seven colours the recolouring pairs are equal (CouleurLegere2 and the
// name take no part).
bool MemesCouleursRecoloriees(const TJeuxCouleurs& a, const TJeuxCouleurs& b) {
  return a.CouleurSombre == b.CouleurSombre && a.CouleurFoncee == b.CouleurFoncee &&
         a.CouleurMoyen2 == b.CouleurMoyen2 && a.CouleurMoyen1 == b.CouleurMoyen1 &&
         a.CouleurClaire == b.CouleurClaire && a.CouleurLegere == b.CouleurLegere && a.CouleurLight == b.CouleurLight;
}

}  // namespace skin_data

using namespace skin_data;

std::unique_ptr<TBitmap> ChargerBitmapRessource(const std::string& nom) {
  std::unique_ptr<TGraphic> graphic = ChargerGraphic(ClasseBitmap, nom);
  if (auto* bitmap = dynamic_cast<TBitmap*>(graphic.get())) {
    // Ownership passes from the graphic pointer to the returned one; without the release both
    // would delete the same bitmap.
    graphic.release();
    return std::unique_ptr<TBitmap>(bitmap);
  }
  // Another class of graphic was loaded, so its picture is converted into a new bitmap.
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Assign(*graphic);
  return bitmap;
}

int TImagesNommees::IndexOf(std::string_view nom) const {
  for (size_t i = 0; i < FElements.size(); ++i)
    if (MemeNom(FElements[i].first, nom)) return static_cast<int>(i);
  return -1;
}

void TImagesNommees::Ajouter(std::string nom, std::unique_ptr<TBitmap> image) {
  FElements.emplace_back(std::move(nom), std::move(image));
}

TNvbsSkinData::TNvbsSkinData() {
  // Arial 8 throughout: index, style, colour.
  const struct {
    TFontStyles Style;
    TColor Couleur;
  } polices[] = {{0, clBlack}, {0, clBlack}, {0, clBlack}, {fsBold, clWhite}, {0, clBlack}, {fsBold, clBlack},
                 {fsBold, TFont{}.Color}};
  // Table order fixes the indexes GetPolice uses: row 3, bold white, becomes font 3. Inserting a
  // row in the middle would shift the fonts after it.
  for (const auto& p : polices) {
    auto police = std::make_unique<TFont>();
    police->Name = "Arial";
    police->Size = 8;
    police->Style = p.Style;
    police->Color = p.Couleur;
    FPolices.push_back(std::move(police));
  }
}

TNvbsSkinData::~TNvbsSkinData() {
  // Moved out first: an action may withdraw its own registration.
  const auto suivis = std::move(FSuivisLiberation);
  // Leaves the member list empty, so a RetirerSuiviLiberation called from an action finds nothing
  // to erase and cannot disturb the loop below.
  FSuivisLiberation.clear();
  // Runs in registration order, while the members still exist, so an action may still read the
  // skin data. An action must not throw, as an exception leaving a destructor ends the program.
  for (const auto& suivi : suivis) suivi.second();
}

void TNvbsSkinData::AjouterSuiviLiberation(const void* cle, std::function<void()> action) {
  // Keeps one action per key: registering again replaces the earlier action and moves the key to
  // the end.
  RetirerSuiviLiberation(cle);
  FSuivisLiberation.emplace_back(cle, std::move(action));
}

void TNvbsSkinData::RetirerSuiviLiberation(const void* cle) {
  std::erase_if(FSuivisLiberation, [cle](const auto& suivi) { return suivi.first == cle; });
}

TBitmap* TNvbsSkinData::ImageSkin(std::string_view nom) const {
  // Both lists can be changed through their accessors, so the shorter one sets the limit and an
  // entry without a counterpart is ignored.
  for (size_t i = 0; i < FNomsImages.size() && i < FListeImages.size(); ++i)
    if (MemeNom(FNomsImages[i], nom)) return FListeImages[i].get();
  return nullptr;
}

void TNvbsSkinData::ChargerSkinCompresse(std::string_view octets, const std::string& nomAsset) {
  const std::vector<TImageSkinCompresse> images = LireSkinCompresse(octets, nomAsset);
  TListeBitmaps bitmaps;
  std::vector<std::string> noms;
  for (const TImageSkinCompresse& image : images) {
    TNvPngImage png;
    // The decoded size must equal the one read from the header, because the pixel cap was checked
    // against the header alone.
    if (!png.Image().loadFromData(reinterpret_cast<const uchar*>(image.Png.data()), static_cast<int>(image.Png.size()),
                                  "PNG") ||
        png.Image().width() != static_cast<int>(image.Largeur) ||
        png.Image().height() != static_cast<int>(image.Hauteur))
      throw EReadError(Format(rs::SkinCompresse_RS_SkinIncorrect(),
                              {nomAsset, Format(rs::SkinCompresse_RS_ImageIncorrecte(), {image.Nom, PixelsMaxImageSkin})}));
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(png);
    bitmaps.push_back(std::move(bitmap));
    noms.push_back(image.Nom);
  }
  // The members change only from here, once each picture has been decoded; a failure above
  // discards the local lists and leaves the skin as it was.
  FListeImages = std::move(bitmaps);
  FNomsImages = std::move(noms);
  FElements.clear();
  DeclarerElementsCommuns(*this);
}

void TNvbsSkinData::AjouterElement(TElementSkin element) {
  // A replacement keeps the position of the element it replaces.
  for (TElementSkin& present : FElements)
    if (MemeNom(present.Nom, element.Nom)) {
      present = std::move(element);
      return;
    }
  FElements.push_back(std::move(element));
}

// The pointer aims into the vector: adding an element or loading an asset can invalidate it, so it
// should not be kept across those calls.
const TElementSkin* TNvbsSkinData::Element(std::string_view nom) const {
  for (const TElementSkin& element : FElements)
    if (MemeNom(element.Nom, nom)) return &element;
  return nullptr;
}

void TNvbsSkinData::SetSkinJeuxCouleurs(const TJeuxCouleurs& jeu) {
  // An all-zero set passed here leaves the skin without a set, and the next call is again treated
  // as the first.
  if (FSkinJeuxCouleurs.EstVide()) {
    // The first set: what the pictures are drawn in. Copies, nothing recoloured.
    FSkinJeuxCouleurs = jeu;
    FJeuOrigine = jeu;
    FImagesOrigine.clear();
    for (const auto& image : FListeImages) FImagesOrigine.push_back(Copie(*image));
    FImagesNommeesOrigine.Vider();
    for (int i = 0; i < FImagesNommees.Count(); ++i)
      FImagesNommeesOrigine.Ajouter(FImagesNommees.Nom(i), Copie(*FImagesNommees.Image(i)));
    return;
  }
  // Every change starts again from the pristine copies.
  FSkinJeuxCouleurs = FJeuOrigine;
  // Assigns into the existing bitmaps rather than replacing them, so pointers from ImageSkin stay
  // valid. Pictures beyond the shorter list are not restored.
  for (size_t i = 0; i < FListeImages.size() && i < FImagesOrigine.size(); ++i)
    FListeImages[i]->Assign(*FImagesOrigine[i]);
  // Named images and copies are paired by index, not by name. AjouterImage keeps them aligned by
  // adding to both lists once a set exists.
  for (int i = 0; i < FImagesNommees.Count() && i < FImagesNommeesOrigine.Count(); ++i) {
    FImagesNommees.Image(i)->Assign(*FImagesNommeesOrigine.Image(i));
    FImagesNommees.SetNom(i, FImagesNommeesOrigine.Nom(i));
  }
  // Back to the pristine set's colours, the copies are the pictures: a
  // recolouring towards the same colours would move every shade outside the
  // set by a rounding unit of the HSV conversions.
  if (!MemesCouleursRecoloriees(FJeuOrigine, jeu)) {
    TListeDeListesImages tout{&FListeImages, &FImagesNommees};
    // The source is the pristine set, put back as the current one above. Passing false lets shades
    // outside the set be recoloured too.
    ChangerCouleursImages(&tout, FSkinJeuxCouleurs, false, &jeu);
  }
  // Stored even when recolouring was skipped, since the name or CouleurLegere2 may still differ.
  FSkinJeuxCouleurs = jeu;
}

TFont& TNvbsSkinData::GetPolice(int indice) {
  if (indice < 0) throw ERangeError();
  while (static_cast<int>(FPolices.size()) <= indice) FPolices.push_back(std::make_unique<TFont>());
  // Fonts are held by pointer, so growing the list does not move them. With seven fonts, asking
  // for index 9 creates 7, 8 and 9.
  return *FPolices[indice];
}

void TNvbsSkinData::AjouterImage(std::unique_ptr<TBitmap> bitmap, const std::string& nom,
                                 const TJeuxCouleurs* jeuSource, bool changer) {
  Transparente(*bitmap);
  // A skin without a set keeps its pictures as drawn: recolouring towards an
  // all-zero set would drop every pair and turn every colour to hue 0, and
  // the first set would then take that as the pristine picture.
  const bool avecJeu = !FSkinJeuxCouleurs.EstVide();
  // Copied before recolouring, so the copy keeps the picture as drawn. Without a set no copy is
  // needed yet: the first set copies the named images present then.
  if (avecJeu) FImagesNommeesOrigine.Ajouter(nom, Copie(*bitmap));
  if (changer && avecJeu) {
    const TJeuxCouleurs source = jeuSource != nullptr ? *jeuSource : JeuCouleursOlive();
    // With no destination given, the current set is the target. The result is not used: the image
    // is added below even if recolouring fails.
    ChangerCouleursImages(bitmap.get(), source, false);
  }
  FImagesNommees.Ajouter(nom, std::move(bitmap));
}

TBitmap* TNvbsSkinData::GetImageParNom(std::string_view nom) const {
  const int i = FImagesNommees.IndexOf(nom);
  return i < 0 ? nullptr : FImagesNommees.Image(i);
}

void TNvbsSkinData::RechargerImages() {
  std::vector<std::string> noms;
  for (int i = 0; i < FImagesNommees.Count(); ++i) noms.push_back(FImagesNommees.Nom(i));
  for (const std::string& nom : noms) {
    std::unique_ptr<TBitmap> bitmap = ChargerBitmapRessource(nom);
    Transparente(*bitmap);
    // Gives -1 while no set has been given, as there are no pristine copies before that.
    const int origine = FImagesNommeesOrigine.IndexOf(nom);
    if (origine >= 0) FImagesNommeesOrigine.Image(origine)->Assign(*bitmap);
    const int i = FImagesNommees.IndexOf(nom);
    if (i < 0) continue;
    TBitmap* image = FImagesNommees.Image(i);
    // Refills the same bitmap object, so pointers from GetImageParNom remain valid after a reload.
    image->Assign(*bitmap);
    // As AjouterImage: a skin without a set keeps the picture as drawn.
    if (!FSkinJeuxCouleurs.EstVide()) ChangerCouleursImages(image, JeuCouleursOlive(), false);
  }
}

namespace skin_data {

// Recolours each bitmap of the object in turn; false at the first failure
// (the rest untouched), and for anything that is not a list or a bitmap.
struct TRecoloriage {
  TBitmapChangeColor& Changeur;
  const TListeBitmaps* ListeSkin;  // the skin's own picture list
  const std::vector<std::string>& NomsSkin;

  bool operator()(std::monostate) const { return false; }
  bool operator()(TBitmap* bitmap) const { return bitmap != nullptr && Changeur.ChangeImage(*bitmap); }
  // Protection depends on the address of the list: only the skin's own list is filtered by name. A
  // protected picture is skipped without counting as a failure, whereas a null entry stops the
  // run. Bitmaps already recoloured are not put back, and an empty list succeeds.
  bool operator()(TListeBitmaps* liste) const {
    if (liste == nullptr) return false;
    for (size_t i = 0; i < liste->size(); ++i) {
      if (liste == ListeSkin && i < NomsSkin.size() && ImageProtegee(NomsSkin[i])) continue;
      if ((*liste)[i] == nullptr || !Changeur.ChangeImage(*(*liste)[i])) return false;
    }
    return true;
  }
  bool operator()(TImagesNommees* images) const {
    if (images == nullptr) return false;
    for (int i = 0; i < images->Count(); ++i)
      if (!(*this)(images->Image(i))) return false;
    return true;
  }
  bool operator()(TListeDeListesImages* listes) const {
    if (listes == nullptr) return false;
    for (const TListeImagesOuNommees& liste : *listes)
      if (!std::visit(*this, liste)) return false;
    return true;
  }
};

}  // namespace skin_data

bool TNvbsSkinData::ChangerCouleursImages(const TObjetImages& objet, const TJeuxCouleurs& jeuSource,
                                          bool changeSeulementCouleursDuJeu, const TJeuxCouleurs* jeuDestination) {
  // The destination is resolved once, before any bitmap is touched; the pairs built from it then
  // serve all the images.
  const TJeuxCouleurs destination = jeuDestination != nullptr ? *jeuDestination : FSkinJeuxCouleurs;
  TBitmapChangeColor changeur;
  changeur.FChangeSeulementCouleursDuJeuDeCouleur = changeSeulementCouleursDuJeu;
  AjouterCorrespondancesJeux(changeur, jeuSource, destination);
  // The visitor only borrows the changer and the lists, which is enough because it lives no longer
  // than this call.
  return std::visit(TRecoloriage{changeur, &FListeImages, FNomsImages}, objet);
}

// Works without any colour set, but goes through the same visitor, so protected pictures and the
// stop at the first failure behave as in ChangerCouleursImages.
bool TNvbsSkinData::ChangerCouleurImages(const TObjetImages& objet, TColor couleurSource,
                                         bool changeSeulementCouleursDuJeu, TColor couleurDestination) {
  TBitmapChangeColor changeur;
  changeur.FChangeSeulementCouleursDuJeuDeCouleur = changeSeulementCouleursDuJeu;
  changeur.AjouterCouleursEnCorrespondance(couleurSource, couleurDestination);
  return std::visit(TRecoloriage{changeur, &FListeImages, FNomsImages}, objet);
}

}  // namespace kc::ui
