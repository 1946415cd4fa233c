#pragma once
// Pictures loaded from the program's resources by kind and name, their
// colour-blind variants, and the image treatments (a picture made by
// transforming a resource: writing a letter over it).
//  - A picture's key is "<kind's class name>-#<name>" ("TNvPngImage-#CocheVerte"),
//    the key of the image cache too.
//  - A declared colour-blind variant of a picture is the resource
//    "Daltonien" + name of the same kind, loaded in its place while the
//    program-wide colour-blind mode is on. The mode is off at start and no
//    setting turns it on yet.
//  - Loading never raises: a missing or undecodable resource gives a 2 x 2
//    picture.
// Main thread only.

#include <memory>
#include <string>

#include "model/Couleur.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Graphique.h"

namespace kc::ui {

std::string CleGraphique(const TClasseGraphique& classe, const std::string& nom);

// Adds the picture's key to the colour-blind variants (keys compared without
// regard to ASCII case, as resource names are).
void DeclarerVarianteDaltonien(const TClasseGraphique& classe, const std::string& nom);
// Whether the key (CleGraphique) is a declared colour-blind variant.
bool EstVarianteDaltonien(const std::string& cle);

bool ModeDaltonien();
void SetModeDaltonien(bool actif);

// A new picture of the kind, loaded from the resource of that name (its
// colour-blind variant when the mode is on and the variant is declared).
// When the resource is missing or cannot be decoded: a PNG takes the picture
// of a new 2 x 2 bitmap, any other kind is sized 2 x 2.
std::unique_ptr<TGraphic> ChargerGraphic(const TClasseGraphique& classe, const std::string& nom);

// Writes the text centred on the picture, on one line, in the font given,
// glyphs only. A picture that is not a bitmap is drawn over magenta on a
// bitmap of its size, the text written there, and takes that picture back;
// a PNG then has its magenta pixels transparent (alpha 0).
void EcrireTexte(TGraphic& graphic, const std::string& texte, const std::string& fontName, TFontStyles fontStyle,
                 TColor fontColor, unsigned fontSize);

// Produces a new picture for the caller.
class TTraitementImage {
 public:
  virtual ~TTraitementImage();
  virtual std::unique_ptr<TGraphic> Traitement() = 0;
};

// The resource of that kind and name with the text written over it
// (EcrireTexte).
class TTraitementImageEcriture : public TTraitementImage {
 public:
  TTraitementImageEcriture(const TClasseGraphique& classGraphic, std::string nomRessource, std::string texte,
                           std::string fontName, unsigned fontSize, TColor fontColor, TFontStyles fontStyle);
  std::unique_ptr<TGraphic> Traitement() override;

  const TClasseGraphique* FClassGraphic;
  std::string FTexte;
  std::string FNomRessource;
  std::string FFontName;
  unsigned FFontSize;
  TColor FFontColor;
  TFontStyles FFontStyle;
};

}  // namespace kc::ui
