/*
 * Holds pictures in a QImage and keeps each kind in its own pixel format. What comes in by loading
 * or by Assign passes through the kind's AuFormat before it replaces FImage, and SetSize builds
 * its new image in the matching format; PourDessin gives the picture to draw. The kind descriptors
 * serve both as factories and as identities, compared by address.
 */
#include "ui/controls/Graphique.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "platform/Images.h"
#include "ui/base/CouleursQt.h"
#include "ui/base/ImagesQt.h"

namespace kc::ui {

namespace {

template <class T>
std::unique_ptr<TGraphic> CreerGraphique() {
  return std::make_unique<T>();
}

// The bytes of the program's resource ":/<dossier>/<nom>"; empty when missing.
QByteArray LireRessourceGraphique(const char* dossier, const std::string& nom) {
  if (nom.empty()) return {};
  QFile fichier(QStringLiteral(":/%1/%2").arg(QLatin1StringView(dossier), QString::fromStdString(nom)));
  if (!fichier.open(QIODevice::ReadOnly)) return {};
  return fichier.readAll();
}

// Compares addresses, so a copy of a descriptor would not be recognised as its kind.
bool EspeceAvecAlpha(const TClasseGraphique& classe) { return &classe == &ClassePngImage || &classe == &ClasseIcon; }

}  // namespace

const TClasseGraphique ClasseBitmap{"TBitmap", "bitmap", &CreerGraphique<TBitmap>};
const TClasseGraphique ClassePngImage{"TNvPngImage", "png", &CreerGraphique<TNvPngImage>};
const TClasseGraphique ClasseIcon{"TIcon", "icon", &CreerGraphique<TIcon>};
const TClasseGraphique ClasseJPEGImage{"TJPEGImage", "jpeg", &CreerGraphique<TJPEGImage>};

TGraphic::TGraphic() : FImage(std::make_unique<QImage>()) {}
TGraphic::~TGraphic() = default;

int TGraphic::Width() const { return FImage->width(); }
int TGraphic::Height() const { return FImage->height(); }
bool TGraphic::Empty() const { return FImage->width() == 0 || FImage->height() == 0; }

void TGraphic::SetSize(int largeur, int hauteur) {
  largeur = std::max(largeur, 0);
  hauteur = std::max(hauteur, 0);
  if (largeur == Width() && hauteur == Height()) return;
  const bool alpha = EspeceAvecAlpha(Classe());
  QImage nouvelle(largeur, hauteur, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  nouvelle.fill(alpha ? Qt::transparent : Qt::black);
  // A QImage with a zero side is null and cannot be painted on, so the copy is skipped.
  if (!FImage->isNull() && largeur > 0 && hauteur > 0) {
    QPainter peintre(&nouvelle);
    // Copies the pixels with their alpha instead of blending them over the fill.
    peintre.setCompositionMode(QPainter::CompositionMode_Source);
    peintre.drawImage(0, 0, *FImage);
  }
  *FImage = std::move(nouvelle);
}

bool TGraphic::ChargerRessource(const std::string& nom) {
  const QByteArray octets = LireRessourceGraphique(Classe().Ressources, nom);
  if (octets.isEmpty()) return false;
  QImage image;
  // The other kinds, icons and bitmaps included, are read as PNG data.
  if (&Classe() == &ClasseJPEGImage) {
    platform::TImageRGB rgb;
    if (!platform::DecoderJPEG(reinterpret_cast<const uint8_t*>(octets.constData()), size_t(octets.size()), rgb))
      return false;
    image = VersQImage(rgb);
  } else if (!image.loadFromData(octets, "PNG")) {
    return false;
  }
  if (image.isNull()) return false;
  *FImage = AuFormat(image);
  return true;
}

// A kind with alpha takes the picture as drawn (a transparent bitmap's
// colour becomes transparent); a bitmap takes the pixels and the transparency.
void TGraphic::Assign(const TGraphic& source) {
  if (&source == this) return;
  *FImage = AuFormat(EspeceAvecAlpha(Classe()) ? source.PourDessin() : source.Image());
  // The transparency settings pass between two bitmaps; from another kind, the target bitmap keeps
  // its own.
  auto* bitmap = dynamic_cast<TBitmap*>(this);
  const auto* bitmapSource = dynamic_cast<const TBitmap*>(&source);
  if (bitmap != nullptr && bitmapSource != nullptr) {
    bitmap->Transparent = bitmapSource->Transparent;
    bitmap->TransparentColor = bitmapSource->TransparentColor;
  }
}

QImage TGraphic::PourDessin() const { return *FImage; }

TBitmap::TBitmap() = default;

// SetSize asks the virtual Classe, which already answers for TBitmap in this constructor's body.
TBitmap::TBitmap(int largeur, int hauteur) { SetSize(largeur, hauteur); }

TypeCouleurRGB* TBitmap::ScanLine(int y) { return LignePixels(*FImage, y); }
// as_const is needed because the pointer hands out a mutable image even in a const method; it
// keeps a read from going through the mutable access.
const TypeCouleurRGB* TBitmap::ScanLine(int y) const { return LignePixels(std::as_const(*FImage), y); }

QImage TBitmap::PourDessin() const {
  if (!Transparent) return *FImage;
  // rgb() carries an alpha of 0xFF; masking it off here and in the loop compares the colour alone.
  const QRgb transparente = VersQColor(TransparentColor).rgb() & 0xFFFFFF;
  QImage image = FImage->convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((ligne[x] & 0xFFFFFF) == transparente) ligne[x] = 0;
  }
  return image;
}

// Pixels with alpha are laid over black, as a bitmap holds no alpha.
QImage TBitmap::AuFormat(const QImage& image) const {
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  QImage opaque(image.size(), QImage::Format_RGB32);
  // White at alpha 128 comes out as a mid grey, about 128 in each channel.
  opaque.fill(Qt::black);
  QPainter peintre(&opaque);
  peintre.drawImage(0, 0, image);
  // Ends the painting before the image is returned, as a QImage should not be handed on while a
  // painter is active on it.
  peintre.end();
  return opaque;
}

TNvPngImage::TNvPngImage() = default;
QImage TNvPngImage::AuFormat(const QImage& image) const { return image.convertToFormat(QImage::Format_ARGB32); }

TIcon::TIcon() = default;
QImage TIcon::AuFormat(const QImage& image) const { return image.convertToFormat(QImage::Format_ARGB32); }

TJPEGImage::TJPEGImage() = default;
QImage TJPEGImage::AuFormat(const QImage& image) const { return image.convertToFormat(QImage::Format_RGB32); }

}  // namespace kc::ui
