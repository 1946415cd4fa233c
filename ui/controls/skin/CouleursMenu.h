#pragma once
// The colours of a popup menu that the skin manager sets from a skin's colour
// set (IGestionSkin::AppliquerCouleursMenu). The skinned popup menu
// implements it.

#include "model/Couleur.h"

namespace kc::ui {

class ICouleursMenu {
 public:
  // A gradient behind the items.
  virtual bool GetDegrade() const = 0;
  virtual void SetDegrade(bool valeur) = 0;
  // The items' background.
  virtual TColor GetColor() const = 0;
  virtual void SetColor(TColor valeur) = 0;
  // The band along the items' left edge.
  virtual TColor GetBarColor() const = 0;
  virtual void SetBarColor(TColor valeur) = 0;
  // The selected item's background and outline.
  virtual TColor GetSelectedColor() const = 0;
  virtual void SetSelectedColor(TColor valeur) = 0;
  virtual TColor GetSelectedBorderColor() const = 0;
  virtual void SetSelectedBorderColor(TColor valeur) = 0;
  virtual TColor GetSeparatorColor() const = 0;
  virtual void SetSeparatorColor(TColor valeur) = 0;

 protected:
  virtual ~ICouleursMenu() = default;
};

}  // namespace kc::ui
