#pragma once
// The skin data: the pictures a skin paints windows with (a list with a
// parallel list of names, loaded from the skin asset), the colour set they
// are painted in now, a list of named images (the title-band buttons) and
// seven fonts.
// Every picture is drawn in the base set ("Olive"). The first colour set
// given records the pristine copies (pictures and named images) without
// recolouring anything; each later set restores the pristine copies and
// recolours them from the pristine set, so colours never drift through
// repeated changes. Pictures of the skin whose name holds "MASK" or "CI_"
// (in any case) keep their pixels.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "model/Couleur.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/skin/ElementsSkin.h"
#include "ui/controls/skin/JeuxCouleurs.h"

namespace kc::ui {

// A list of bitmaps (owned).
using TListeBitmaps = std::vector<std::unique_ptr<TBitmap>>;

// Named bitmaps, in the order they were added (a name may appear twice: the
// first one is found). Names compared ignoring case.
class TImagesNommees {
 public:
  int Count() const { return static_cast<int>(FElements.size()); }
  const std::string& Nom(int indice) const { return FElements.at(indice).first; }
  TBitmap* Image(int indice) const { return FElements.at(indice).second.get(); }
  void SetNom(int indice, std::string nom) { FElements.at(indice).first = std::move(nom); }
  // The position of the first image of that name; -1 when none.
  int IndexOf(std::string_view nom) const;
  void Ajouter(std::string nom, std::unique_ptr<TBitmap> image);
  void Vider() { FElements.clear(); }

 private:
  std::vector<std::pair<std::string, std::unique_ptr<TBitmap>>> FElements;
};

// A list of lists: each item is a list of bitmaps or a list of named images.
using TListeImagesOuNommees = std::variant<TListeBitmaps*, TImagesNommees*>;
using TListeDeListesImages = std::vector<TListeImagesOuNommees>;

// What the recolouring operations accept: a single bitmap, a list of bitmaps
// (the skin's own picture list keeps its MASK and CI_ pictures), named images,
// or a list of such lists (each handled in turn). Anything else (monostate,
// or a null pointer) answers false. A small variant over our own containers
// in place of an untyped object.
using TObjetImages =
    std::variant<std::monostate, TBitmap*, TListeBitmaps*, TImagesNommees*, TListeDeListesImages*>;

// The bitmap resource of that name (colour-blind variant included), as
// ChargerGraphic loads it (a 2 x 2 picture when missing).
std::unique_ptr<TBitmap> ChargerBitmapRessource(const std::string& nom);

class TNvbsSkinData {
 public:
  TNvbsSkinData();
  ~TNvbsSkinData();
  TNvbsSkinData(const TNvbsSkinData&) = delete;
  TNvbsSkinData& operator=(const TNvbsSkinData&) = delete;

  // The skin itself: its pictures and their parallel names.
  TListeBitmaps& ListeImages() { return FListeImages; }
  const TListeBitmaps& ListeImages() const { return FListeImages; }
  std::vector<std::string>& NomsImages() { return FNomsImages; }
  const std::vector<std::string>& NomsImages() const { return FNomsImages; }
  // The picture of the skin of that name (ignoring case); null when none.
  TBitmap* ImageSkin(std::string_view nom) const;
  // Replaces the skin's pictures by those of a skin asset (SkinCompresse.h)
  // and its elements by the common skin's for those pictures
  // (ElementsSkin.h); raises, the skin unchanged, when the asset is not sound.
  void ChargerSkinCompresse(std::string_view octets, const std::string& nomAsset);

  // The elements of the skin (how its controls are drawn from its pictures).
  // An element added under a name already there replaces it.
  void AjouterElement(TElementSkin element);
  // The element of that name (ignoring case); null when none.
  const TElementSkin* Element(std::string_view nom) const;
  // The picture of the element; null when the skin does not hold it.
  TBitmap* ImageElement(const TElementSkin& element) const { return ImageSkin(element.NomImage); }

  // The skin's effects switch (turned off by the skin manager).
  bool EnableSkinEffects = true;

  // The set the skin is painted in now; all zero until one is given.
  const TJeuxCouleurs& SkinJeuxCouleurs() const { return FSkinJeuxCouleurs; }
  void SetSkinJeuxCouleurs(const TJeuxCouleurs& jeu);
  // The set the pristine copies are drawn in.
  const TJeuxCouleurs& JeuCouleursOrigine() const { return FJeuOrigine; }
  // The pristine copies (empty until the first set).
  const TListeBitmaps& ImagesOrigine() const { return FImagesOrigine; }
  const TImagesNommees& ImagesNommeesOrigine() const { return FImagesNommeesOrigine; }

  // Font of that index (0 radio buttons, 1 check boxes, 2 bulleted titles,
  // 3 main and active dialog title bands, 4 group boxes, 5 secondary title
  // bands, 6 inactive dialog title bands); an index past the list creates
  // default fonts up to it. The reference stays valid as long as the skin
  // data. A negative index raises ERangeError.
  TFont& GetPolice(int indice);

  // The holders of a pointer to this skin data are told when it is
  // destroyed: each action, registered under its holder's key, runs then.
  void AjouterSuiviLiberation(const void* cle, std::function<void()> action);
  void RetirerSuiviLiberation(const void* cle);

  // Makes the bitmap transparent on magenta, copies it to the pristine named
  // images when the pristine copies exist, recolours it from *jeuSource
  // ("Olive" when null) to the current set when `changer` and the skin has a
  // set (a skin without a set keeps it as drawn), then adds it under the name
  // (the skin data owns it).
  void AjouterImage(std::unique_ptr<TBitmap> bitmap, const std::string& nom, const TJeuxCouleurs* jeuSource,
                    bool changer);
  // The first named image of that name; null when none.
  TBitmap* GetImageParNom(std::string_view nom) const;
  const TImagesNommees& ImagesNommees() const { return FImagesNommees; }
  TImagesNommees& ImagesNommees() { return FImagesNommees; }
  // Loads every named image again from the bitmap resource of its name
  // (colour-blind variant included), transparent on magenta; its pristine
  // copy takes it as it is, the named image takes it recoloured from "Olive"
  // to the current set.
  void RechargerImages();

  // Recolours in place from `jeuSource` to *jeuDestination (the current set
  // when null), through the seven pairs of the sets (CouleurLegere2 left
  // out); grey levels are recoloured too when the destination's darkest
  // colour is a grey. True when every bitmap was recoloured; after the first
  // failure the remaining ones are left untouched.
  bool ChangerCouleursImages(const TObjetImages& objet, const TJeuxCouleurs& jeuSource,
                             bool changeSeulementCouleursDuJeu, const TJeuxCouleurs* jeuDestination = nullptr);
  // The same with the one pair (source, destination); an empty list gives true.
  bool ChangerCouleurImages(const TObjetImages& objet, TColor couleurSource, bool changeSeulementCouleursDuJeu,
                            TColor couleurDestination);

 private:
  std::vector<std::pair<const void*, std::function<void()>>> FSuivisLiberation;
  TListeBitmaps FListeImages;
  std::vector<std::string> FNomsImages;
  TJeuxCouleurs FSkinJeuxCouleurs;
  TJeuxCouleurs FJeuOrigine;
  TListeBitmaps FImagesOrigine;
  std::vector<std::unique_ptr<TFont>> FPolices;
  TImagesNommees FImagesNommees;
  TImagesNommees FImagesNommeesOrigine;
  std::vector<TElementSkin> FElements;
};

}  // namespace kc::ui
