/*
 * Draws a box whose outline passes behind its caption, and keeps the widget's contents margins in
 * step with the border width and the font. A change of size, font or border calls
 * SetMAJRegion(true), since the outline that Paint draws with FRegion depends on them. Paint lays
 * down background, outline and caption in that order. The skinnable kind takes the outline colour
 * and, if asked, the font from the skin.
 */
#include "ui/controls/GroupBox.h"

#include <QEvent>

#include <cmath>

#include "ui/controls/TexteDessin.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

TNvCustomGroupBox::TNvCustomGroupBox(QWidget* parent)
    : TPanneauBase(parent),
      TAvecArrondi(this),
      FTransmetteur(this),
      FSuiviActivation(this),
      FCouleurLegendeInactive(kCouleurBordureDefaut) {
  TNvCustomArrondi& arrondi = Arrondi();
  arrondi.SetBordure(true);
  arrondi.SetLargeurBordure(1);
  arrondi.SetMAJRegion(true);
  AjusterMarges();
}

TNvCustomGroupBox::~TNvCustomGroupBox() = default;

void TNvCustomGroupBox::SetCouleurLegendeInactive(TColor couleur) {
  FCouleurLegendeInactive = couleur;
  update();
}

void TNvCustomGroupBox::SetBorderWidth(int largeur) {
  // A border of 1 and a radius of 10 give a minimum of 1 + 3 = 4, so a request for 2 becomes 4.
  // The border is capped at 65536 first, which keeps the conversion to long in range.
  const TNvCustomArrondi& arrondi = Arrondi();
  // Rounded half to even, as the default rounding mode does.
  const long minimum = static_cast<long>(std::min<uint32_t>(arrondi.GetLargeurBordure(), 1u << 16)) +
                       std::lrint(0.3 * arrondi.GetRayonCourbure());
  FBorderWidth = static_cast<int>(std::max<long>(largeur, minimum));
  AjusterMarges();
  Arrondi().SetMAJRegion(true);
  update();
}

int TNvCustomGroupBox::HauteurBandeau() const { return TNvRetaillageObjet::HauteurTexteSelonPolice(Font(), "W"); }

void TNvCustomGroupBox::AjusterMarges() {
  setContentsMargins(FBorderWidth, FBorderWidth + HauteurBandeau(), FBorderWidth, FBorderWidth);
}

void TNvCustomGroupBox::FontChanged() {
  AjusterMarges();
  Arrondi().SetMAJRegion(true);
}

void TNvCustomGroupBox::changeEvent(QEvent* evenement) {
  TPanneauBase::changeEvent(evenement);
  if (evenement->type() == QEvent::EnabledChange) FSuiviActivation.Verifier(&FTransmetteur, FGestionActivation);
}

void TNvCustomGroupBox::resizeEvent(QResizeEvent* evenement) {
  Arrondi().SetMAJRegion(true);
  TPanneauBase::resizeEvent(evenement);
}

void TNvCustomGroupBox::Paint(TCanvas& canvas) {
  const int hauteur = HauteurBandeau();
  const int bord = FBorderWidth;
  // The client rectangle, in its own coordinates.
  const TRect client = Rect(0, 0, width() - 2 * bord, height() - 2 * bord - hauteur);
  canvas.Brush.Color = Color();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect(ClientRect());
  canvas.Font = Font();
  canvas.Font.Color = isEnabled() ? clBlack : FCouleurLegendeInactive;
  canvas.FillRect(Rect(client.Left, client.Top, client.Right + 2 * bord, hauteur + bord));
  // For a 200 x 100 box with a border of 10 and a 16-pixel band, client is 180 x 64 and the
  // outline spans (0, 11) to (200, 100).
  Arrondi().AppliquerArrondis(false, canvas, FRegion,
                              Rect(0, hauteur / 2 + 3, client.Right + 2 * bord, client.Bottom + hauteur + 2 * bord),
                              false);
  if (Caption().empty()) return;
  const bool droiteAGauche = layoutDirection() == Qt::RightToLeft;
  const uint32_t drapeaux = DT_SINGLELINE | (droiteAGauche ? DT_RIGHT : DT_LEFT);
  TRect zone = Rect(0, 0, 0, 0);
  canvas.DrawText(zone, Caption(), drapeaux | DT_CALCRECT);
  // The measured width is kept and the text moved to the right edge: 60 pixels in a 200-pixel box
  // give 140 to 200.
  if (droiteAGauche) {
    const int largeur = zone.Width();
    zone.Right = client.Right + 2 * bord;
    zone.Left = zone.Right - largeur;
  }
  // The opaque background hides the outline behind the caption, so the text has to be drawn last.
  canvas.ModeFond = TModeFond::Opaque;
  canvas.DrawText(zone, Caption(), drapeaux);
}

TNvSkinGroupBox::TNvSkinGroupBox(QWidget* parent) : TNvCustomGroupBox(parent), TAvecSkinnable(this) {
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvSkinGroupBox::InitialiserSkinData));
}

TNvSkinGroupBox::~TNvSkinGroupBox() = default;

void TNvSkinGroupBox::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  Arrondi().GetCouleurBordure()->SetCouleurActive(ASkinData->SkinJeuxCouleurs().CouleurMoyen1);
  if (!NvSkinInformations().GetUseSkinFont()) return;
  const TFont& skin = ASkinData->GetPolice(4);
  // Starts from the box's font, so what the four lines below do not set is kept.
  TFont police = Font();
  police.Name = skin.Name;
  police.Size = skin.Size;
  police.Color = skin.Color;
  police.Style = skin.Style;
  SetFont(police);
}

bool TNvSkinGroupBox::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return TNvCustomGroupBox::event(evenement);
}

}  // namespace kc::ui
