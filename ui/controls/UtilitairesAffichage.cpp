#include "ui/controls/UtilitairesAffichage.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <cmath>
#include <cstdint>

#include "ui/controls/Graphique.h"
#include "ui/controls/TexteDessin.h"

namespace kc::ui {

namespace utilitaires_affichage {

// The channel at step pas of longueur from a to b, on 16 bits (the byte
// shifted left by 8), truncated towards a; the pixel keeps the high byte.
uint32_t CanalInterpole(uint32_t a, uint32_t b, int pas, int longueur) {
  const int64_t debut = int64_t(a) << 8;
  const int64_t fin = int64_t(b) << 8;
  const int64_t valeur = debut + (fin - debut) * pas / longueur;
  return uint32_t(valeur >> 8) & 0xFFu;
}

TColor CouleurInterpolee(TColor a, TColor b, int pas, int longueur) {
  uint32_t resultat = 0;
  for (int decalage = 0; decalage <= 16; decalage += 8)
    resultat |= CanalInterpole((uint32_t(a) >> decalage) & 0xFFu, (uint32_t(b) >> decalage) & 0xFFu, pas, longueur)
                << decalage;
  return TColor(resultat);
}

}  // namespace utilitaires_affichage

int TNvRetaillageObjet::LargeurTexteSelonPolice(const TFont& police, const std::string& texte) {
  return EtendueTexte(police, texte).cx;
}

int TNvRetaillageObjet::HauteurTexteSelonPolice(const TFont& police, const std::string& texte) {
  return EtendueTexte(police, texte).cy;
}

void TNvDessinerObjet::DoTrans(TCanvas& canevas, QWidget* controle, bool peindre) {
  if (controle == nullptr) return;
  QWidget* parent = controle->parentWidget();
  QPainter* peintre = canevas.Peintre();
  // A recording canvas has no pixels to receive the parent's.
  if (parent == nullptr || peintre == nullptr) return;
  canevas.Sauver();
  // The parent's coordinates from here on, clipped to its client area.
  canevas.Decaler(-controle->x(), -controle->y());
  const QRect client = parent->rect();
  canevas.Decouper(Rect(0, 0, client.width(), client.height()));
  // Only the part under the control is asked of the parent.
  const QRect dessous = controle->geometry() & client;
  if (!dessous.isEmpty()) {
    if (peindre)
      // Its background and its own painting, none of its children.
      parent->render(peintre, dessous.topLeft(), QRegion(dessous), QWidget::DrawWindowBackground);
    else
      peintre->fillRect(dessous, parent->palette().brush(parent->backgroundRole()));
  }
  canevas.Restaurer();
}

void TNvDessinerObjet::DrawGradient(TCanvas& canevas, const TRect& rect, int nombre, std::span<const TColor> couleurs,
                                    bool horizontal) {
  if (nombre < 1 || couleurs.size() < size_t(nombre) + 1 || rect.Vide()) return;
  const int etendue = horizontal ? rect.Width() : rect.Height();
  const int origine = horizontal ? rect.Left : rect.Top;
  // Rounded halves to even, as every rounding of the controls.
  const auto sommet = [&](int i) { return int(std::nearbyint(double(i) * etendue / nombre)); };
  const TBrush pinceau = canevas.Brush;
  canevas.Brush.Style = TBrushStyle::bsSolid;
  for (int i = 0; i < nombre; ++i) {
    const int debut = sommet(i);
    const int longueur = sommet(i + 1) - debut;
    const TColor de = ColorToRGB(couleurs[i]);
    const TColor vers = ColorToRGB(couleurs[i + 1]);
    // One line of pixels at a time, so that every pixel has its exact colour.
    for (int pas = 0; pas < longueur; ++pas) {
      canevas.Brush.Color = utilitaires_affichage::CouleurInterpolee(de, vers, pas, longueur);
      const int p = origine + debut + pas;
      canevas.FillRect(horizontal ? Rect(p, rect.Top, p + 1, rect.Bottom) : Rect(rect.Left, p, rect.Right, p + 1));
    }
  }
  canevas.Brush = pinceau;
}

void TNvDessinerObjet::DessinerHachures(TBitmap& bitmap, const TRect& rect, TColor couleur, int epaisseur,
                                        int espacement) {
  // Negative widths, or no gap and no paint (a row that would never end), draw nothing.
  if (epaisseur < 0 || espacement < 0 || epaisseur + espacement == 0 || rect.Vide()) return;
  TCanvas canevas(bitmap.Image());
  for (int y = rect.Top; y < rect.Bottom; ++y) {
    int x = rect.Left;
    const auto peindre = [&](int nombre) {
      for (int n = 0; n < nombre && x < rect.Right; ++n, ++x) canevas.SetPixel(x, y, couleur);
    };
    peindre((y - rect.Top + 1) % (espacement + 1));
    while (x < rect.Right) {
      x += epaisseur;
      peindre(espacement);
    }
  }
}

void TNvEcrireTexte::AfficherChaineDansCanvas(TCanvas& canevas, const TRect& rect, uint32_t format,
                                              const std::string& texte) {
  EcrireChaineTransparente(canevas, rect, texte, format, false);
}

void EcrireChaineTransparente(TCanvas& canevas, TRect rect, const std::string& texte, uint32_t format,
                              bool centrageGardeSiCoupure) {
  if ((format & DT_CENTER) != 0 && rect.Width() + 1 < canevas.TextWidth(texte) + 4) {
    rect.Left += 3;
    rect.Right -= 3;
    if (!centrageGardeSiCoupure || (format & DT_WORDBREAK) == 0) format &= ~DT_CENTER;
  }
  if ((format & DT_WORDBREAK) == 0) format |= DT_SINGLELINE;
  format |= DT_NOPREFIX;
  const TModeFond mode = canevas.ModeFond;
  canevas.ModeFond = TModeFond::Transparent;
  canevas.DrawText(rect, texte, format);
  canevas.ModeFond = mode;
}

}  // namespace kc::ui
