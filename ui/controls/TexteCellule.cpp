/*
 * Writes cell texts and column titles on a canvas without painting behind the letters. A title is
 * filled, measured, narrowed to its text and drawn once or twice, then the canvas gets back its
 * background mode and font colour. A cell's text goes from the fill to the margins, then through
 * EcrireTexteTransparent to EcrireChaineTransparente, which does the drawing.
 */
#include "ui/controls/TexteCellule.h"

#include "ui/base/CouleursQt.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/UtilitairesAffichage.h"

namespace kc::ui {

namespace texte_cellule {

// The system's 3D highlight, the engraved title's light copy (its text is in
// the 3D shadow colour).
constexpr TColor clBtnHighlight = static_cast<TColor>(0xFF000014);

}  // namespace texte_cellule

void DessinerTitreCentre(TCanvas& canevas, const TRect& rect, const std::string& texte, bool actif) {
  canevas.FillRect(rect);
  if (texte.empty()) return;
  const uint32_t format = DT_CENTER | DT_WORDBREAK;
  TRect mesure = Rect(0, 0, rect.Width(), 0);
  canevas.DrawText(mesure, texte, format | DT_CALCRECT);
  const int air = actif ? 1 : 0;
  TRect zone = rect;
  const int largeurLibre = rect.Width() - mesure.Width() - 4;
  const int hauteurLibre = rect.Height() - mesure.Height();
  // In a rectangle 100 wide, a text measured at 40 leaves 56: inactive, 28 comes off each side and
  // 44 remains; active, 55 / 2 gives 27 and 46 remains. A text with no room to spare keeps the
  // full width.
  if (largeurLibre > 0) {
    zone.Left += (largeurLibre - air) / 2;
    zone.Right -= (largeurLibre - air) / 2;
  }
  if (hauteurLibre > 0) {
    zone.Top += (hauteurLibre - air) / 2;
    zone.Bottom -= (hauteurLibre - air) / 2;
  }
  const TModeFond mode = canevas.ModeFond;
  canevas.ModeFond = TModeFond::Transparent;
  if (actif) {
    canevas.DrawText(zone, texte, format);
  } else {
    const TColor couleur = canevas.Font.Color;
    // The light copy goes first, so that the shadow text covers it where the two overlap.
    TRect decalee = Rect(zone.Left + 1, zone.Top + 1, zone.Right + 1, zone.Bottom + 1);
    canevas.Font.Color = ColorToRGB(texte_cellule::clBtnHighlight);
    canevas.DrawText(decalee, texte, format);
    canevas.Font.Color = ColorToRGB(clBtnShadow);
    canevas.DrawText(zone, texte, format);
    canevas.Font.Color = couleur;
  }
  canevas.ModeFond = mode;
}

void DessinerTexteCellule(TCanvas& canevas, const TRect& rect, int marge, uint32_t format, const std::string& texte,
                          int margeHaut) {
  canevas.FillRect(rect);
  EcrireTexteMarges(canevas, rect, marge, format, texte, margeHaut);
}

void EcrireTexteMarges(TCanvas& canevas, const TRect& rect, int marge, uint32_t format, const std::string& texte,
                       int margeHaut) {
  const TRect zone = Rect(rect.Left + marge, rect.Top + margeHaut, rect.Right - marge, rect.Bottom);
  EcrireTexteTransparent(canevas, zone, texte, format);
}

void EcrireTexteTransparent(TCanvas& canevas, const TRect& rect, const std::string& texte, uint32_t format) {
  EcrireChaineTransparente(canevas, rect, texte, format, true);
}

}  // namespace kc::ui
