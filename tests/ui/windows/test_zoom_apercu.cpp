// The print preview's zoom and page rules: plus and minus with their limits
// and enabled states, the fitting zooms, and the typed zoom and page.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/windows/ZoomApercu.h"

namespace essai_ui_windows_zoom_apercu {

using namespace kc::ui;

TEST(ZoomApercu, PlusAndMinusWithTheirLimits) {
  struct Cas {
    int32_t FZoom, FPlus, FMoins;
    bool FPlusPermis, FMoinsPermis;
  };
  // A button is enabled only when a full step of 20 fits inside 20 to 240, while the function
  // itself stops at the limit. At 230, plus still returns 240 although 250 would pass the limit,
  // so its button is off; at 30, minus returns 20 with its button off.
  const std::vector<Cas> cas = {
      {20, 40, 20, true, false},   {30, 50, 20, true, false},   {40, 60, 20, true, true},
      {100, 120, 80, true, true},  {200, 220, 180, true, true}, {220, 240, 200, true, true},
      {230, 240, 210, false, true}, {240, 240, 220, false, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.FZoom);
    EXPECT_EQ(ZoomApercuPlus(c.FZoom), c.FPlus);
    EXPECT_EQ(ZoomApercuMoins(c.FZoom), c.FMoins);
    EXPECT_EQ(ZoomApercuPlusPermis(c.FZoom), c.FPlusPermis);
    EXPECT_EQ(ZoomApercuMoinsPermis(c.FZoom), c.FMoinsPermis);
  }
}

TEST(ZoomApercu, FittingZooms) {
  // A4 (210 x 297 mm) at 96 pixels per inch is about 794 x 1123 pixels.
  struct Cas {
    const char* FNom;
    int32_t FLargeur, FHauteur, FMargeX, FMargeY;
    bool FLargeurSeule;
    int32_t FZoom;
  };
  // The last three rows each isolate one rule. With the width alone, the height of 300 is ignored;
  // by the same formula it would give 26 - 1 = 25 instead of 99. The small view works out far
  // below 20 and the huge one far above 240, so they come back as the limits.
  const std::vector<Cas> cas = {
      // The height decides: (1123 - 1) * 25.4 / 96 / 297 = 0.9988 -> 99 - 1.
      {"height", 2000, 1123, 0, 0, false, 98},
      // The width decides: (795 - 1) * 25.4 / 96 / 210 = 1.0004 -> 100 - 1.
      {"width", 795, 5000, 0, 0, false, 99},
      // The margins count twice: (835 - 40 - 1) ... as above.
      {"margins", 835, 5000, 20, 0, false, 99},
      {"width only", 795, 300, 0, 0, true, 99},
      {"small view", 100, 100, 0, 0, false, 20},
      {"huge view", 10000, 10000, 0, 0, false, 240},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.FNom);
    EXPECT_EQ(ZoomApercuAjuste(c.FLargeur, c.FHauteur, c.FMargeX, c.FMargeY, 210, 297, 96, c.FLargeurSeule), c.FZoom);
  }
}

TEST(ZoomApercu, TypedZoom) {
  struct Cas {
    const char* FTexte;
    bool FLu;
    int32_t FZoom;
  };
  // A number out of range is accepted and brought to the nearest limit, so 5 reads as 20. Stray
  // characters refuse the whole text: "12a%" does not read as 12.
  const std::vector<Cas> cas = {
      {"150 %", true, 150}, {"150%", true, 150}, {" 80 ", true, 80},  {"5", true, 20},
      {"999%", true, 240},  {"abc", false, 77},  {"", false, 77},     {"12a%", false, 77},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.FTexte);
    // No accepted row expects 77, so finding it afterwards proves that a refused text leaves the
    // caller's zoom untouched.
    int32_t zoom = 77;
    EXPECT_EQ(LireZoomSaisi(c.FTexte, zoom), c.FLu);
    EXPECT_EQ(zoom, c.FZoom);
  }
}

TEST(ZoomApercu, TypedPage) {
  struct Cas {
    const char* FTexte;
    bool FLu;
    int32_t FPage;
  };
  // The word is optional but its case counts. Page 0 becomes 1 and 999 becomes the last page, 12,
  // yet 1000000004 is expected to read as 4, so a very long number does not follow the plain
  // clamp.
  const std::vector<Cas> cas = {
      {"Page 999", true, 12}, {"Page 3", true, 3},   {"7", true, 7},        {"Page 0", true, 1},
      {"Page", false, 5},     {"Page x", false, 5},  {"page 3", false, 5},  {"Page 1000000004", true, 4},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.FTexte);
    int32_t page = 5;
    EXPECT_EQ(LirePageSaisie(c.FTexte, "Page", 12, page), c.FLu);
    EXPECT_EQ(page, c.FPage);
  }
}

}  // namespace essai_ui_windows_zoom_apercu
