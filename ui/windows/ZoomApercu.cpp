/*
 * Turns typed text and view sizes into a bounded zoom percentage or page number for the print
 * preview. The two readers share one strict whole-number parser and leave the output argument
 * untouched when they return false. Typed and fitted zooms pass through the same clamp, while the
 * step functions test their limits themselves.
 */
#include "ui/windows/ZoomApercu.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/crypto/LoginChiffre.h"
#include "core/text/Conversions.h"

namespace kc::ui {

namespace zoom_apercu {

int32_t Borner(int32_t zoom) { return std::clamp(zoom, kZoomApercuMin, kZoomApercuMax); }

// A whole number, nothing else (blanks trimmed).
bool LireEntierSeul(std::string_view texte, int32_t& valeur) {
  texte = TrimClassique(texte);
  return !texte.empty() && TryStrToInt(texte, valeur);
}

}  // namespace zoom_apercu

int32_t ZoomApercuPlus(int32_t zoom) { return zoom > 220 ? kZoomApercuMax : zoom + 20; }

int32_t ZoomApercuMoins(int32_t zoom) { return zoom < 40 ? kZoomApercuMin : zoom - 20; }

int32_t ZoomApercuAjuste(int32_t largeurVue, int32_t hauteurVue, int32_t margeX, int32_t margeY,
                         double largeurPageMm, double hauteurPageMm, double pixelsParPouce, bool largeurSeule) {
  if (largeurPageMm <= 0 || hauteurPageMm <= 0 || pixelsParPouce <= 0) return 100;
  const double mmParPixel = 25.4 / pixelsParPouce;
  const double rapportLargeur = (largeurVue - 2 * margeX - 1) * mmParPixel / largeurPageMm;
  const double rapportHauteur = (hauteurVue - 2 * margeY - 1) * mmParPixel / hauteurPageMm;
  const double rapport = largeurSeule ? rapportLargeur : std::min(rapportLargeur, rapportHauteur);
  // With an 800 px view, 10 px margins, 96 pixels per inch and a 210 mm page, 779 px make 206.1
  // mm, a ratio of 0.981, so 98 less 1 gives 97.
  return zoom_apercu::Borner(static_cast<int32_t>(std::floor(rapport * 100)) - 1);
}

bool LireZoomSaisi(const std::string& texte, int32_t& zoom) {
  std::string_view avant(texte);
  const size_t pourcent = avant.find('%');
  if (pourcent != std::string_view::npos) avant = avant.substr(0, pourcent);
  int32_t valeur = 0;
  if (!zoom_apercu::LireEntierSeul(avant, valeur)) return false;
  zoom = zoom_apercu::Borner(valeur);
  return true;
}

bool LirePageSaisie(const std::string& texte, const std::string& motPage, int32_t nombrePages, int32_t& page) {
  std::string_view reste = TrimClassique(texte);
  if (!motPage.empty() && reste.substr(0, motPage.size()) == motPage) reste.remove_prefix(motPage.size());
  // Nine digits at most fit in an int32_t, so a long number is cut instead of overflowing:
  // "12345678901" becomes "345678901", then the last page.
  if (reste.size() > 9) reste = reste.substr(reste.size() - 9);
  int32_t valeur = 0;
  if (!zoom_apercu::LireEntierSeul(reste, valeur)) return false;
  // std::clamp needs ordered bounds, so a page count of 0 or less is taken as 1.
  page = std::clamp(valeur, 1, std::max(nombrePages, 1));
  return true;
}

}  // namespace kc::ui
