#pragma once
// TBaseControleSkin<Base>: a Qt control of the skin's own kinds (an edit, a
// combo box, a list...) made skinnable: it keeps its skin data itself
// (IControleSkinPack) and is skinnable through a TNvBSCustomSkinnable
// companion (NvSkinInformations); its first paint looks the skin up among
// its ancestors when it has none, and so does a change of parent. Qt
// controls are plain rectangles: there is no window shape to cut from the
// skin. Base is the Qt class derived; the subclass includes its header.

#include "ui/controls/skin/CompagnonsSkinnables.h"

namespace kc::ui {

template <class Base>
class TBaseControleSkin : public Base, public TAvecSkinnablePack, public IControleSkinPack {
 public:
  TNvbsSkinData* GetSkinDataPack() override { return FSkinDataPack; }
  void SetSkinDataPack(TNvbsSkinData* ASkinData) override {
    FSkinDataPack = ASkinData;
    this->update();
  }

 protected:
  // AHauteur: the height given at creation (none when 0).
  explicit TBaseControleSkin(QWidget* parent, int AHauteur = 0) : Base(parent), TAvecSkinnablePack(this) {
    if (AHauteur > 0) this->resize(this->width(), AHauteur);
  }

  bool event(QEvent* evenement) override {
    NvSkinInformations().TraiterEvenement(*evenement);
    return Base::event(evenement);
  }

 private:
  TNvbsSkinData* FSkinDataPack = nullptr;
};

// The height of the skinned edits, combo and spin boxes at creation.
inline constexpr int HauteurControleSkin = 17;

}  // namespace kc::ui
