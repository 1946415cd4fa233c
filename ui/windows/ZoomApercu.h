#pragma once
// The print preview's zoom and page rules, without widgets:
//  - the zoom is in percent, from 20 to 240; plus adds 20 (240 above 220),
//    minus takes 20 away (20 below 40); plus is offered up to 220, minus
//    from 40;
//  - the fitting zoom: the view's size less twice the non-printable margins
//    and 1 pixel, in millimetres, over the page's size in millimetres; the
//    smaller ratio (the width's only when fitting the width), in percent,
//    rounded down, less 1, held within 20 to 240;
//  - a typed zoom is the number before any "%", blanks trimmed, held within
//    20 to 240; a typed page drops a leading word (the translated "Page"),
//    keeps at most its last 9 characters and is held within 1 to the page
//    count. Anything else is no whole number (false).

#include <cstdint>
#include <string>

namespace kc::ui {

inline constexpr int32_t kZoomApercuMin = 20;
inline constexpr int32_t kZoomApercuMax = 240;

int32_t ZoomApercuPlus(int32_t zoom);
int32_t ZoomApercuMoins(int32_t zoom);
inline bool ZoomApercuPlusPermis(int32_t zoom) { return zoom <= 220; }
inline bool ZoomApercuMoinsPermis(int32_t zoom) { return zoom >= 40; }

// The view and the margins in screen pixels at pixelsParPouce, the page in
// millimetres.
int32_t ZoomApercuAjuste(int32_t largeurVue, int32_t hauteurVue, int32_t margeX, int32_t margeY,
                         double largeurPageMm, double hauteurPageMm, double pixelsParPouce, bool largeurSeule);

bool LireZoomSaisi(const std::string& texte, int32_t& zoom);
bool LirePageSaisie(const std::string& texte, const std::string& motPage, int32_t nombrePages, int32_t& page);

}  // namespace kc::ui
