#pragma once
// Points and rectangles of the printed pages, in device pixels of the target
// (sizes are TTailleImp, OptionsImpression.h). Plain values, so that headers
// need no Qt header. A rectangle's right and bottom edges are excluded
// (width = Right - Left), as the drawing routines read a QRect.

#include <cstdint>

namespace kc {

struct TPointImp {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPointImp&) const = default;
};

struct TRectImp {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  // No area: right not beyond left, or bottom not below top.
  bool EstVide() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const TRectImp&) const = default;
};

}  // namespace kc
