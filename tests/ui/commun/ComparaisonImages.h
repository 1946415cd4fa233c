#pragma once
// Pictures of the UI tests compared with their references (tests/data/ui/).
//  - ComparerImages: two pictures match when they have the same size and
//    every channel (blue, green, red, alpha) of every pixel is within
//    ToleranceCanal, except for at most one pixel in PixelsParEcart (a picture
//    of fewer pixels than that allows none).
//  - ResembleReference: QWidget::grab() of a widget against
//    tests/data/ui/<nom>.png. On failure the actual picture and a difference
//    picture (the pixels beyond the tolerance in red over a faded copy of the
//    reference) are written to <build>/ui-images/ (or $KC_IMAGES_ECHECS)
//    and their paths are in the message. With KC_REFERENCES_IMAGES=1 in the environment the actual
//    picture is written as the reference instead and the check passes
//    (scripts/references-images).

#include <gtest/gtest.h>

#include <string>

class QImage;
class QWidget;

namespace kc::essai::ui {

struct TToleranceImage {
  int ToleranceCanal = 8;
  int PixelsParEcart = 10000;
};

struct TComparaisonImages {
  bool Conformes = false;
  // Pixels with a channel beyond the tolerance, and how many were allowed.
  long long PixelsHorsTolerance = 0;
  long long PixelsPermis = 0;
  // Why they differ, in a line (empty when they match).
  std::string Raison;
};

// difference, when given, receives the difference picture (same size as the
// reference; the actual picture's size when the sizes differ).
TComparaisonImages ComparerImages(const QImage& actuelle, const QImage& reference,
                                  const TToleranceImage& tolerance = {}, QImage* difference = nullptr);

// The reference picture's path: tests/data/ui/<nom>.png.
std::string CheminReference(const std::string& nom);

::testing::AssertionResult ResembleReference(QWidget& widget, const std::string& nom,
                                             const TToleranceImage& tolerance = {});
::testing::AssertionResult ResembleReference(const QImage& actuelle, const std::string& nom,
                                             const TToleranceImage& tolerance = {});

}  // namespace kc::essai::ui
