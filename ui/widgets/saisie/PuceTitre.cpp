/*
 * Paints a bullet, a title and a line, and keeps the widget's height fitted to them. The base
 * class measures and draws through overridable methods giving the bullet's width, height and
 * graphic, so the skinned class changes the bullet without touching the layout. A new skin arrives
 * through InitialiserSkinData, which looks the bullet up again before setting colours, font and
 * height; the element found is then kept until the next skin.
 */
#include "ui/widgets/saisie/PuceTitre.h"

#include <QEvent>
#include <QImage>

#include <algorithm>

#include "ui/controls/Canevas.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/ElementsSkin.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"
#include "ui/widgets/saisie/PoliceSkin.h"

namespace kc::ui {

TNvCustomPuceTitre::TNvCustomPuceTitre(QWidget* parent)
    : TPanneauBase(parent), FPicture(std::make_unique<TNvPngImage>()), FCouleurTrait(JeuCouleursSouris().CouleurMoyen1) {
  // Virtual calls in a constructor stop at this class, so the height comes from the still empty
  // Picture; the skinned constructor adjusts it again once its own bullet size applies.
  resize(width(), HauteurAjustee());
}

TNvCustomPuceTitre::~TNvCustomPuceTitre() = default;

void TNvCustomPuceTitre::SetVertAutoSize(bool valeur) {
  FVertAutoSize = valeur;
  AjusterHauteur();
  update();
}

void TNvCustomPuceTitre::SetCouleurTrait(TColor couleur) {
  FCouleurTrait = couleur;
  update();
}

void TNvCustomPuceTitre::SetLargeurTrait(int largeur) {
  FLargeurTrait = largeur;
  update();
}

void TNvCustomPuceTitre::SetTransparent(bool valeur) {
  FTransparent = valeur;
  update();
}

void TNvCustomPuceTitre::SetPicture(const TGraphic& image) {
  FPicture->Assign(image);
  AjusterHauteur();
  update();
}

int TNvCustomPuceTitre::LargeurPuce() { return FPicture->Width(); }

int TNvCustomPuceTitre::HauteurPuce() { return FPicture->Height(); }

const TGraphic& TNvCustomPuceTitre::GraphiquePuce() { return *FPicture; }

int TNvCustomPuceTitre::HauteurAjustee() {
  return std::max(TNvRetaillageObjet::HauteurTexteSelonPolice(Font(), "W"), HauteurPuce()) + 3;
}

void TNvCustomPuceTitre::AjusterHauteur() {
  if (!FVertAutoSize) return;
  const int hauteur = HauteurAjustee();
  if (hauteur != height()) resize(width(), hauteur);
}

void TNvCustomPuceTitre::FontChanged() { AjusterHauteur(); }

void TNvCustomPuceTitre::Paint(TCanvas& canvas) {
  if (width() <= 0 || height() <= 0) return;
  // The bullet's size may have changed since the last adjustment, so this comes before the height
  // is read for the layout.
  AjusterHauteur();
  const int largeur = width(), hauteur = height();
  const int h = TNvRetaillageObjet::HauteurTexteSelonPolice(Font(), "W");
  const int tw = TNvRetaillageObjet::LargeurTexteSelonPolice(Font(), Caption());
  const int bw = LargeurPuce(), bh = HauteurPuce();
  // f is the middle of the text line, which sits on the bottom edge. Height 19 and H 16 give f =
  // 11: a bullet 8 high spans 7 to 15 and the text 3 to 19.
  const int f = hauteur - h / 2;
  TRect puce{}, texte{}, trait{};
  if (layoutDirection() == Qt::RightToLeft) {
    puce = Rect(largeur - bw - 6, f - bh / 2, largeur - 1, f + bh / 2);
    texte = Rect(std::max(0, puce.Left - tw), hauteur - h, puce.Left, hauteur);
    trait = Rect(0, hauteur - FLargeurTrait - 3, texte.Left - 5, hauteur);
  } else {
    puce = Rect(0, f - bh / 2, bw + 6, f + bh / 2);
    texte = Rect(puce.Right, hauteur - h, puce.Right + tw, hauteur);
    // With height 19 and a thickness of 1 the line spans 15 to 16.
    trait = Rect(texte.Right + 2, hauteur - FLargeurTrait - 3, largeur, hauteur - 3);
  }
  if (FTransparent) {
    TNvDessinerObjet::DoTrans(canvas, this, true);
  } else {
    canvas.Brush.Color = Color();
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect(ClientRect());
  }
  const TGraphic& image = GraphiquePuce();
  if (!image.Empty()) canvas.Draw(puce.Left, puce.Top, image);
  canvas.Brush.Color = FCouleurTrait;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect(trait);
  canvas.Font = Font();
  canvas.ModeFond = TModeFond::Transparent;
  // One line whose height is H: its top is the rectangle's bottom less H.
  const int x = layoutDirection() == Qt::RightToLeft ? texte.Right - tw : texte.Left;
  canvas.TextOut(x, texte.Bottom - h, Caption());
}

TNvSkinPuceTitre::TNvSkinPuceTitre(QWidget* parent) : TNvCustomPuceTitre(parent), TAvecSkinnable(this) {
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvSkinPuceTitre::InitialiserSkinData));
  AjusterHauteur();
}

TNvSkinPuceTitre::~TNvSkinPuceTitre() = default;

// A failed search leaves FElementTrouve false, so the next measure or paint tries again; after a
// success the fields are reused without asking the skin.
void TNvSkinPuceTitre::ChercherElement() {
  if (FElementTrouve) return;
  TNvbsSkinData* skin = GetNvSkinData();
  if (skin == nullptr) return;
  const TElementSkin* element = skin->Element(FNomElement);
  if (element == nullptr) return;
  FElementTrouve = true;
  FImageElement = skin->ImageElement(*element);
  // An element without parts still counts as found, with an empty rectangle, so the bullet
  // measures 0 x 0 instead of 8 x 8.
  FRectElement = element->Parties.empty() ? TRect{} : element->Parties.begin()->second.Normal;
}

int TNvSkinPuceTitre::LargeurPuce() {
  ChercherElement();
  return FElementTrouve ? FRectElement.Width() : 8;
}

int TNvSkinPuceTitre::HauteurPuce() {
  ChercherElement();
  return FElementTrouve ? FRectElement.Height() : 8;
}

// Rebuilds the bullet at each call and stores it in FPicture, because the reference returned must
// outlive the local bitmap. A graphic given to SetPicture is therefore replaced at the next paint.
const TGraphic& TNvSkinPuceTitre::GraphiquePuce() {
  const int largeur = LargeurPuce(), hauteur = HauteurPuce();
  TBitmap image(std::max(0, largeur), std::max(0, hauteur));
  image.Transparent = true;
  image.TransparentColor = clFuchsia;
  if (FElementTrouve && FImageElement != nullptr && !FImageElement->Empty() && largeur > 0 && hauteur > 0) {
    image.Image() = FImageElement->Image().copy(FRectElement.Left, FRectElement.Top, largeur, hauteur);
  } else if (largeur > 0 && hauteur > 0) {
    TCanvas canvas(image.Image());
    // Fuchsia is the transparent colour set above, so the corners around the disc let the
    // background show.
    canvas.Brush.Color = clFuchsia;
    canvas.FillRect(Rect(0, 0, largeur, hauteur));
    canvas.Pen.Style = TPenStyle::psClear;
    canvas.Brush.Color = JeuCouleursSouris().CouleurMoyen1;
    canvas.Ellipse(0, 0, largeur, hauteur);
  }
  FPicture->Assign(image);
  return *FPicture;
}

void TNvSkinPuceTitre::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  // Without this reset the search would return at once and keep the former skin's image and
  // rectangle.
  FElementTrouve = false;
  ChercherElement();
  SetColor(ASkinData->SkinJeuxCouleurs().CouleurLight);
  SetCouleurTrait(ASkinData->SkinJeuxCouleurs().CouleurMoyen1);
  if (NvSkinInformations().GetUseSkinFont()) SetFont(PoliceDepuisSkin(Font(), ASkinData->GetPolice(2)));
  AjusterHauteur();
}

void TNvSkinPuceTitre::Paint(TCanvas& canvas) {
  ChercherElement();
  TNvCustomPuceTitre::Paint(canvas);
}

bool TNvSkinPuceTitre::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return TNvCustomPuceTitre::event(evenement);
}

}  // namespace kc::ui
