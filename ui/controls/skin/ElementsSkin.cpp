/*
 * Stretches parts of a skin picture over a control and declares which areas of the common skin's
 * pictures those parts occupy. A part is found by name in its element, its state gives a
 * rectangle, and DessinerEtire cuts that source and the target into three spans per axis, then
 * copies the pieces that have an area. DeclarerElementsCommuns works from fixed pixel coordinates
 * and tests for each picture first, so the skin data must hold its pictures before the call: an
 * element whose picture is absent at that moment is not added.
 */
#include "ui/controls/skin/ElementsSkin.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>

#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

const TRect& TEtatsPartie::Pour(TEtatPartie etat) const {
  const TRect* r = &Normal;
  switch (etat) {
    case TEtatPartie::Survol: r = &Survol; break;
    case TEtatPartie::Enfonce: r = &Enfonce; break;
    case TEtatPartie::Desactive: r = &Desactive; break;
    case TEtatPartie::Normal: break;
  }
  // Etats below never fills Survol, so a hovered part of the common elements is drawn from its
  // Normal rectangle.
  return r->Vide() ? Normal : *r;
}

const TEtatsPartie* TElementSkin::Partie(std::string_view nom) const {
  const auto it = Parties.find(nom);
  // The pointer leads into the map and stays good until that part is erased or the element is
  // destroyed.
  return it == Parties.end() ? nullptr : &it->second;
}

namespace elements_skin {

// Cuts [debut, fin) of the source and of the target into three spans: the
// first margin, the stretched middle, the last margin. A target too short for
// both margins shares its length between them.
struct TTroisTranches {
  int Source[4];
  int Cible[4];
};

TTroisTranches Trancher(int sourceDebut, int sourceFin, int cibleDebut, int cibleFin, int marge1, int marge2) {
  // Margins that leave nothing to stretch are not kept.
  const int longueurSource = sourceFin - sourceDebut;
  marge1 = std::max(marge1, 0);
  marge2 = std::max(marge2, 0);
  // A source 6 wide with margins 3 and 3 has no middle left. Both margins become 0, so the outer
  // spans are empty and the middle span carries the whole source.
  if (marge1 + marge2 >= longueurSource) marge1 = marge2 = 0;
  int cible1 = marge1;
  int cible2 = marge2;
  const int longueurCible = cibleFin - cibleDebut;
  if (cible1 + cible2 > longueurCible) {
    // The second half takes the odd pixel: margins 3 and 3 on a target of 5 give 2 and 3, and the
    // middle span is empty.
    cible1 = longueurCible / 2;
    cible2 = longueurCible - cible1;
    // Neither margin may grow past its own size. Margins 1 and 8 on a target of 6 are first split
    // 3 and 3, then capped to 1 and 3, which leaves 2 pixels to the middle.
    cible1 = std::min(cible1, marge1);
    cible2 = std::min(cible2, marge2);
  }
  // Four bounds make three spans. A source 0 to 48 with margins of 2, drawn on 0 to 100, gives 0,
  // 2, 46, 48 and 0, 2, 98, 100.
  return {{sourceDebut, sourceDebut + marge1, sourceFin - marge2, sourceFin},
          {cibleDebut, cibleDebut + cible1, cibleFin - cible2, cibleFin}};
}

void Copier(QPainter& peintre, const QImage& image, int sx1, int sy1, int sx2, int sy2, int cx1, int cy1, int cx2,
            int cy2) {
  // Empty spans are normal here, from zero margins or a short target, and are skipped.
  if (sx2 <= sx1 || sy2 <= sy1 || cx2 <= cx1 || cy2 <= cy1) return;
  peintre.drawImage(QRect(cx1, cy1, cx2 - cx1, cy2 - cy1), image, QRect(sx1, sy1, sx2 - sx1, sy2 - sy1));
}

}  // namespace elements_skin

void DessinerEtire(QPainter& peintre, const QImage& image, const TRect& source, const QRect& cible,
                   TModeEtirement mode, const TMargesEtirement& marges) {
  using namespace elements_skin;
  if (source.Vide() || cible.isEmpty()) return;
  // An axis that the mode does not name gets zero margins and is stretched as one span, so Entier
  // draws a single piece and Horizontal at most three.
  const bool horizontal = mode == TModeEtirement::Complet || mode == TModeEtirement::Horizontal;
  const bool vertical = mode == TModeEtirement::Complet || mode == TModeEtirement::Vertical;
  // The end is left plus width because QRect::right() is one pixel less, while the spans need an
  // exclusive end.
  const TTroisTranches x = Trancher(source.Left, source.Right, cible.left(), cible.left() + cible.width(),
                                    horizontal ? marges.Gauche : 0, horizontal ? marges.Droite : 0);
  const TTroisTranches y = Trancher(source.Top, source.Bottom, cible.top(), cible.top() + cible.height(),
                                    vertical ? marges.Haut : 0, vertical ? marges.Bas : 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      Copier(peintre, image, x.Source[i], y.Source[j], x.Source[i + 1], y.Source[j + 1], x.Cible[i], y.Cible[j],
             x.Cible[i + 1], y.Cible[j + 1]);
}

namespace elements_skin {

TEtatsPartie Etats(TRect normal, TRect enfonce = {}, TRect desactive = {}) {
  TEtatsPartie etats;
  etats.Normal = normal;
  etats.Enfonce = enfonce;
  etats.Desactive = desactive;
  return etats;
}

// Turns a position and a size into edges: (0, 17, 48, 17) becomes left 0, top 17, right 48, bottom
// 34.
TRect Case(int x, int y, int largeur, int hauteur) { return Rect(x, y, x + largeur, y + hauteur); }

TElementSkin Element(const char* nom, const char* image, TModeEtirement mode, TMargesEtirement marges) {
  TElementSkin e;
  e.Nom = nom;
  e.NomImage = image;
  e.Mode = mode;
  e.Marges = marges;
  return e;
}

}  // namespace elements_skin

void DeclarerElementsCommuns(TNvbsSkinData& skinData) {
  using namespace elements_skin;
  // The rectangles follow the pictures drawn by resources/skin/dessiner.py.
  if (skinData.ImageSkin("BarreDefilement") != nullptr) {
    TElementSkin e = Element(NomElementScrollBar, "BarreDefilement", TModeEtirement::Horizontal, {3, 0, 3, 0});
    e.ModeVertical = TModeEtirement::Vertical;
    e.MargesVerticales = {0, 3, 0, 3};
    // The empty second argument means the body has no pressed picture, so Pour answers the normal
    // one for it.
    e.Parties[PartieCorps] = Etats(Case(0, 0, 48, 16), {}, Case(0, 16, 48, 16));
    e.Parties[PartieBouton1] = Etats(Case(48, 0, 16, 16), Case(48, 16, 16, 16));
    e.Parties[PartieBouton2] = Etats(Case(64, 0, 16, 16), Case(64, 16, 16, 16));
    e.Parties[PartieCurseur] = Etats(Case(80, 0, 16, 16), Case(80, 16, 16, 16));
    e.Parties[PartieCorpsV] = Etats(Case(0, 32, 16, 48), {}, Case(16, 32, 16, 48));
    e.Parties[PartieBouton1V] = Etats(Case(32, 32, 16, 16), Case(48, 32, 16, 16));
    e.Parties[PartieBouton2V] = Etats(Case(32, 48, 16, 16), Case(48, 48, 16, 16));
    e.Parties[PartieCurseurV] = Etats(Case(32, 64, 16, 16), Case(48, 64, 16, 16));
    skinData.AjouterElement(std::move(e));
  }
  if (skinData.ImageSkin("Jauge") != nullptr) {
    TElementSkin e = Element(NomElementGauge, "Jauge", TModeEtirement::Complet, {2, 2, 2, 2});
    e.Parties[PartieCorps] = Etats(Case(0, 0, 48, 17));
    e.Parties[PartieProgression] = Etats(Case(0, 17, 48, 17));
    skinData.AjouterElement(std::move(e));
  }
  if (skinData.ImageSkin("Panneau") != nullptr) {
    TElementSkin e = Element(NomElementPanel, "Panneau", TModeEtirement::Complet, {3, 3, 3, 3});
    e.Parties[PartieCorps] = Etats(Case(0, 0, 24, 24));
    skinData.AjouterElement(std::move(e));
  }
  if (skinData.ImageSkin("Glissiere") != nullptr) {
    // ModeVertical keeps its default, Entier, and no part with a "V" name is declared for this
    // element.
    TElementSkin e = Element(NomElementSlider, "Glissiere", TModeEtirement::Horizontal, {3, 0, 3, 0});
    e.Parties[PartieCorps] = Etats(Case(0, 5, 32, 6));
    e.Parties[PartieCurseur] = Etats(Case(32, 0, 8, 16), Case(40, 0, 8, 16));
    skinData.AjouterElement(std::move(e));
  }
}

}  // namespace kc::ui
