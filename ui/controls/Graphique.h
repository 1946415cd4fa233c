#pragma once
// Pictures of the controls: TGraphic and its kinds over a QImage, held behind
// a pointer so that this header stays free of Qt.
//  - TBitmap: 32-bit pixels in the pixel order of TypeCouleurRGB (blue, green,
//    red, a fourth byte: QImage's Format_RGB32), read and written in place
//    through ScanLine. When Transparent, its transparent colour (magenta by
//    default) is drawn as nothing.
//  - TNvPngImage: a PNG picture with its alpha (Format_ARGB32).
//  - TIcon: an icon, with its alpha.
//  - TJPEGImage: a JPEG picture (decoded by the platform's decoder).
// A class reference to a graphic kind (TClasseGraphique) carries the kind's
// name as the class library spells it ("TBitmap", "TNvPngImage"...) and its
// virtual constructor. Pictures are loaded from the program's resources by
// kind and name (":/<kind>/<name>", the kinds "bitmap", "png", "icon",
// "jpeg"; resources/images/).

#include <memory>
#include <string>

#include "core/base/UtilitairesCouleur.h"
#include "model/Couleur.h"
#include "ui/controls/Canevas.h"

class QImage;

namespace kc::ui {

class TGraphic;
class TBitmap;

struct TClasseGraphique {
  const char* Nom;
  // The folder of the kind's resources (":/<Ressources>/<name>").
  const char* Ressources;
  std::unique_ptr<TGraphic> (*Creer)();
};

extern const TClasseGraphique ClasseBitmap;
extern const TClasseGraphique ClassePngImage;
extern const TClasseGraphique ClasseIcon;
extern const TClasseGraphique ClasseJPEGImage;

class TGraphic {
 public:
  virtual ~TGraphic();
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;

  virtual const TClasseGraphique& Classe() const = 0;
  int Width() const;
  int Height() const;
  // Width or height 0.
  bool Empty() const;
  // Resizes the picture; what fits is kept at the top-left corner, the rest
  // is black (opaque) for a bitmap, transparent for a picture with alpha.
  void SetSize(int largeur, int hauteur);
  // Loads the picture from the program's resource of this kind and name;
  // false when it is missing or cannot be decoded (the picture unchanged).
  bool ChargerRessource(const std::string& nom);
  // Takes the other graphic's picture, converted to this kind's pixels.
  void Assign(const TGraphic& source);
  // The picture as it is drawn: a transparent bitmap's transparent colour at
  // alpha 0.
  virtual QImage PourDessin() const;

  QImage& Image() { return *FImage; }
  const QImage& Image() const { return *FImage; }

 protected:
  TGraphic();
  // The image converted to this kind's pixel format.
  virtual QImage AuFormat(const QImage& image) const = 0;
  std::unique_ptr<QImage> FImage;
};

class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(int largeur, int hauteur);
  const TClasseGraphique& Classe() const override { return ClasseBitmap; }
  // Row y's pixels; the picture detaches first (a write is never shared).
  TypeCouleurRGB* ScanLine(int y);
  const TypeCouleurRGB* ScanLine(int y) const;
  bool Transparent = false;
  TColor TransparentColor = clFuchsia;
  QImage PourDessin() const override;

 protected:
  QImage AuFormat(const QImage& image) const override;
};

class TNvPngImage : public TGraphic {
 public:
  TNvPngImage();
  const TClasseGraphique& Classe() const override { return ClassePngImage; }
  // Sizes the bitmap like the picture, fills it with the colour, draws the
  // picture over it and makes the bitmap transparent in that colour.
  void InitTransparentBitmap(TBitmap& bitmap, TColor couleurTransparente) const;

 protected:
  QImage AuFormat(const QImage& image) const override;
};

class TIcon : public TGraphic {
 public:
  TIcon();
  const TClasseGraphique& Classe() const override { return ClasseIcon; }

 protected:
  QImage AuFormat(const QImage& image) const override;
};

class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  const TClasseGraphique& Classe() const override { return ClasseJPEGImage; }

 protected:
  QImage AuFormat(const QImage& image) const override;
};

}  // namespace kc::ui
