/*
 * Decides whether a rendered picture matches a stored PNG and turns the answer into a GoogleTest
 * result. The widget form of ResembleReference grabs a picture and hands it to the picture form,
 * which either writes it as the reference or loads the reference and calls ComparerImages. That
 * comparison touches no file: it returns counts and a reason, and fills a difference picture that
 * is saved only when the check fails. No state is kept between calls, and the environment
 * variables are read again each time.
 */
#include "tests/ui/commun/ComparaisonImages.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "tests/commun/CheminsEssai.h"

namespace kc::essai::ui {

namespace {

// Only the exact value "1" turns writing on; unset, empty or "true" still compares, so references
// are not overwritten by a loose setting.
bool ModeRegeneration() {
  const char* v = std::getenv("KC_REFERENCES_IMAGES");
  return v && std::string_view(v) == "1";
}

// Takes the largest of the four channel differences, not their sum: (10, 20, 30, 255) against (14,
// 11, 30, 255) gives 9.
int EcartCanal(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                   std::abs(qAlpha(a) - qAlpha(b))});
}

std::string Taille(const QImage& image) {
  return std::to_string(image.width()) + "x" + std::to_string(image.height());
}

}  // namespace

TComparaisonImages ComparerImages(const QImage& actuelle, const QImage& reference, const TToleranceImage& tolerance,
                                  QImage* difference) {
  // Conformes starts false, so the early returns below are failures that only need a reason.
  TComparaisonImages r;
  if (actuelle.isNull() || reference.isNull()) {
    r.Raison = actuelle.isNull() ? "no actual picture" : "no reference picture";
    return r;
  }
  if (actuelle.size() != reference.size()) {
    r.Raison = "size " + Taille(actuelle) + " instead of " + Taille(reference);
    // Without a common size there is nothing to overlay, so the actual picture itself stands in
    // for the difference.
    if (difference) *difference = actuelle.convertToFormat(QImage::Format_ARGB32);
    return r;
  }
  // Both read as 32-bit ARGB, whatever their stored formats.
  const QImage a = actuelle.convertToFormat(QImage::Format_ARGB32);
  const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
  QImage d;
  // The new picture's pixels are uninitialised; the loop must write every one of them.
  if (difference) d = QImage(b.size(), QImage::Format_ARGB32);
  int pire = 0;
  for (int y = 0; y < b.height(); ++y) {
    const QRgb* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    QRgb* ld = difference ? reinterpret_cast<QRgb*>(d.scanLine(y)) : nullptr;
    for (int x = 0; x < b.width(); ++x) {
      const int ecart = EcartCanal(la[x], lb[x]);
      // The limit itself is accepted: with a tolerance of 8, a difference of 8 passes and 9
      // counts.
      const bool hors = ecart > tolerance.ToleranceCanal;
      if (hors) {
        ++r.PixelsHorsTolerance;
        pire = std::max(pire, ecart);
      }
      // The grey runs from 160 for black to 255 for white (128 gives 160 + 47 = 207), so red
      // stands out. qRgb makes the result opaque even where the reference is transparent.
      if (ld) {
        // Faded grey copy of the reference, the pixels beyond in pure red.
        const int gris = 160 + qGray(lb[x]) * 95 / 255;
        ld[x] = hors ? qRgb(255, 0, 0) : qRgb(gris, gris, gris);
      }
    }
  }
  // Widened before the multiplication, so that a large picture cannot overflow an int.
  const long long pixels = static_cast<long long>(b.width()) * b.height();
  // The division rounds down: 320 x 200 is 64000 pixels and allows 6, while 100 x 50 allows none.
  // A PixelsParEcart of zero or less also allows none and avoids dividing by zero.
  r.PixelsPermis = tolerance.PixelsParEcart > 0 ? pixels / tolerance.PixelsParEcart : 0;
  r.Conformes = r.PixelsHorsTolerance <= r.PixelsPermis;
  if (!r.Conformes)
    r.Raison = std::to_string(r.PixelsHorsTolerance) + " pixels beyond a channel difference of " +
               std::to_string(tolerance.ToleranceCanal) + " (worst " + std::to_string(pire) + "), " +
               std::to_string(r.PixelsPermis) + " allowed";
  // Handed over on a match too, since pixels within the allowance are still marked.
  if (difference) *difference = d;
  return r;
}

std::string CheminReference(const std::string& nom) {
  return std::string(KC_TEST_DATA_DIR) + "/ui/" + nom + ".png";
}

::testing::AssertionResult ResembleReference(QWidget& widget, const std::string& nom,
                                             const TToleranceImage& tolerance) {
  return ResembleReference(widget.grab().toImage(), nom, tolerance);
}

::testing::AssertionResult ResembleReference(const QImage& actuelle, const std::string& nom,
                                             const TToleranceImage& tolerance) {
  const std::string chemin = CheminReference(nom);
  // Comes before any load, so that a reference that does not exist yet can be written.
  if (ModeRegeneration()) {
    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed save just below.
    std::filesystem::create_directories(std::filesystem::path(chemin).parent_path(), ec);
    if (!actuelle.save(QString::fromStdString(chemin), "PNG"))
      return ::testing::AssertionFailure() << "cannot write the reference " << chemin;
    return ::testing::AssertionSuccess() << "reference written: " << chemin;
  }
  QImage reference;
  if (!reference.load(QString::fromStdString(chemin), "PNG"))
    return ::testing::AssertionFailure() << "no reference picture " << chemin
                                         << " (KC_REFERENCES_IMAGES=1 writes it: scripts/references-images)";
  QImage difference;
  const TComparaisonImages c = ComparerImages(actuelle, reference, tolerance, &difference);
  if (c.Conformes) return ::testing::AssertionSuccess();
  // The evidence, beside the build's other outputs.
  const char* echecs = std::getenv("KC_IMAGES_ECHECS");
  // An empty variable counts as unset.
  const std::filesystem::path dossier =
      echecs && *echecs ? std::filesystem::path(echecs) : std::filesystem::path(KC_BINARY_DIR) / "ui-images";
  std::error_code ec;
  // A name may contain subfolders, so the parent of the final path is created, not just the output
  // folder.
  std::filesystem::create_directories((dossier / nom).parent_path(), ec);
  const std::string cheminActuelle = (dossier / (nom + ".actuelle.png")).string();
  const std::string cheminDifference = (dossier / (nom + ".difference.png")).string();
  // A failed write changes only the message, not the verdict. A null actual picture ends up here
  // too, as it cannot be saved.
  const bool ecrites = actuelle.save(QString::fromStdString(cheminActuelle), "PNG") &&
                       difference.save(QString::fromStdString(cheminDifference), "PNG");
  auto echec = ::testing::AssertionFailure();
  echec << nom << " differs from " << chemin << ": " << c.Raison;
  if (ecrites)
    echec << "\n  actual picture: " << cheminActuelle << "\n  difference: " << cheminDifference;
  else
    echec << "\n  (could not write the actual and difference pictures to " << dossier.string() << ")";
  return echec;
}

}  // namespace kc::essai::ui
