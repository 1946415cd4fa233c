/*
 * Sets up three skinned boxes over Qt's own widgets. The scroll box and the list register a
 * handler in their constructor; when it receives skin data, it takes the light colour from there
 * and gives it to the widget and its viewport.
 */
#include "ui/controls/BoitesSkin.h"

#include "ui/base/CouleursQt.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace boites_skin {

// The widget's and its viewport's background in that colour.
void PeindreFond(QWidget& controle, QWidget& vue, TColor couleur) {
  // The viewport is a separate widget with its own palette, so colouring the control alone would
  // not be enough.
  for (QWidget* w : {&controle, &vue}) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, VersQColor(couleur));
    palette.setColor(QPalette::Base, VersQColor(couleur));
    w->setPalette(palette);
  }
  vue.setAutoFillBackground(true);
}

}  // namespace boites_skin

TNvbsSkinSpinEdit::TNvbsSkinSpinEdit(QWidget* parent) : TBaseControleSkin(parent, HauteurControleSkin) {}

TNvbsSkinScrollBox::TNvbsSkinScrollBox(QWidget* parent) : TBaseControleSkin(parent) {
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvbsSkinScrollBox::InitialiserSkinData));
}

void TNvbsSkinScrollBox::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  boites_skin::PeindreFond(*this, *viewport(), ASkinData->SkinJeuxCouleurs().CouleurLight);
}

TNvbsSkinListBox::TNvbsSkinListBox(QWidget* parent) : TBaseControleSkin(parent) {
  // The list takes ownership of this bar and deletes the one it replaces.
  setVerticalScrollBar(new TNvbsSkinScrollBar(Qt::Vertical, this));
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvbsSkinListBox::InitialiserSkinData));
}

void TNvbsSkinListBox::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  boites_skin::PeindreFond(*this, *viewport(), ASkinData->SkinJeuxCouleurs().CouleurLight);
  // Fired last, so that a handler can still override the colours just set.
  OnPostInitSkinData(ASkinData);
}

}  // namespace kc::ui
