/*
 * Puts a check box in the caption band of a group box and lets it carry the caption, so text, font
 * and tick state are all handed on to FCheckBox. Whatever can change the check box's size, the
 * box's width or the reading direction ends in PlacerCase, which puts it back in its top corner.
 * Clicks come in through ClicCase and leave as OnCBClick. The skinnable subclass passes its events
 * to the skin companion and takes colours and font in InitialiserSkinData.
 */
#include "ui/widgets/saisie/CheckBoxGroupBox.h"

#include <QEvent>

#include <algorithm>

#include "ui/controls/CouleurActive.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/SkinData.h"
#include "ui/widgets/saisie/PoliceSkin.h"

namespace kc::ui {

TNvCustomCheckBoxGroupBox::TNvCustomCheckBoxGroupBox(QWidget* parent)
    : TNvCustomGroupBox(parent), FCheckBox(new TNvCustomCheckBox(this)) {
  // Qualified because this class's own SetCaption writes to the check box; the box itself must
  // have no caption text to draw.
  TPanneauBase::SetCaption("");
  FCheckBox->SetTabStop(false);
  FCheckBox->SetCaption(objectName().toStdString());
  FCheckBox->SetTransparent(false);
  FCheckBox->SetParentColor(true);
  FCheckBox->SetFont(Font());
  // Needed for eventFilter to see the check box's events before the check box does.
  FCheckBox->installEventFilter(this);
  FCheckBox->OnClick = TNotifyEvent(this, &TNvCustomCheckBoxGroupBox::ClicCase);
  AjusterMarges();
  PlacerCase();
}

TNvCustomCheckBoxGroupBox::~TNvCustomCheckBoxGroupBox() {
  // The check box is a child, deleted by QWidget's destructor after this class's part is gone.
  // Unhooking the filter and OnClick here keeps late events from reaching a half-destroyed object.
  FCheckBox->removeEventFilter(this);
  FCheckBox->OnClick = TNotifyEvent();
}

void TNvCustomCheckBoxGroupBox::SetCaption(const std::string& texte) {
  FCheckBox->SetCaption(texte);
  PlacerCase();
  update();
}

void TNvCustomCheckBoxGroupBox::SetCBChecked(bool valeur) {
  FCheckBox->SetChecked(valeur);
  FCheckBox->update();
}

void TNvCustomCheckBoxGroupBox::SetCBCheckedSansEvenement(bool valeur) {
  FCheckBox->SetCheckedSansEvenement(valeur);
  update();
}

void TNvCustomCheckBoxGroupBox::SetCBState(TCheckBoxState valeur) {
  FCheckBox->SetState(valeur);
  FCheckBox->update();
}

int TNvCustomCheckBoxGroupBox::HauteurBandeau() const {
  // A font whose band is 9 high gives 11 here, one of 16 stays 16. The braces make a temporary
  // int, so std::max binds no reference to the class constant itself.
  return std::max(TNvCustomGroupBox::HauteurBandeau(), int{TNvCustomCheckBox::HauteurBoite});
}

void TNvCustomCheckBoxGroupBox::FontChanged() {
  TNvCustomGroupBox::FontChanged();
  if (FCheckBox == nullptr) return;
  FCheckBox->SetFont(Font());
  PlacerCase();
}

void TNvCustomCheckBoxGroupBox::resizeEvent(QResizeEvent* evenement) {
  TNvCustomGroupBox::resizeEvent(evenement);
  PlacerCase();
}

void TNvCustomCheckBoxGroupBox::changeEvent(QEvent* evenement) {
  TNvCustomGroupBox::changeEvent(evenement);
  // A change of reading direction alone alters no size, so resizeEvent does not run and the check
  // box must be moved from here.
  if (evenement->type() == QEvent::LayoutDirectionChange) PlacerCase();
}

void TNvCustomCheckBoxGroupBox::PlacerCase() {
  // In the band, above the client area; at the right edge when right-to-left.
  const int gauche = layoutDirection() == Qt::RightToLeft ? width() - FCheckBox->width() : 0;
  // Right-to-left, a check box 60 wide in a box 200 wide goes to x = 140. The check box's width is
  // read here, so callers set its caption or font first.
  FCheckBox->move(gauche, 0);
  FCheckBox->raise();
}

bool TNvCustomCheckBoxGroupBox::eventFilter(QObject* objet, QEvent* evenement) {
  // The second press of a double click on the check box reaches nothing: a
  // double click acts as its first click only.
  if (objet == FCheckBox && evenement->type() == QEvent::MouseButtonDblClick) return true;
  return TNvCustomGroupBox::eventFilter(objet, evenement);
}

void TNvCustomCheckBoxGroupBox::ClicCase(QObject* Sender) { OnCBClick(Sender); }

TNvSkinCheckBoxGroupBox::TNvSkinCheckBoxGroupBox(QWidget* parent)
    : TNvCustomCheckBoxGroupBox(parent), TAvecSkinnable(this) {
  NvSkinInformations().SetOnInitialiseSkinData(
      TEventInitSkinData(this, &TNvSkinCheckBoxGroupBox::InitialiserSkinData));
}

TNvSkinCheckBoxGroupBox::~TNvSkinCheckBoxGroupBox() = default;

void TNvSkinCheckBoxGroupBox::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  const TJeuxCouleurs& jeu = ASkinData->SkinJeuxCouleurs();
  SetColor(jeu.CouleurLight);
  CaseACocher().SetCouleurMarque(jeu.CouleurFoncee);
  CaseACocher().SetCouleurPresse(jeu.CouleurMoyen1);
  Arrondi().GetCouleurBordure()->SetCouleurActive(jeu.CouleurMoyen1);
  SetFont(PoliceDepuisSkin(Font(), ASkinData->GetPolice(1)));
}

bool TNvSkinCheckBoxGroupBox::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return TNvCustomCheckBoxGroupBox::event(evenement);
}

}  // namespace kc::ui
