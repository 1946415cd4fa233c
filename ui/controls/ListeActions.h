#pragma once
// Menus built from an action list: every action becomes a menu item bound to
// it (TNvMenuItem), and the actions' categories, paths such as
// "Outils/Réseau<4>", become sub-menus with their titles and pictures. The
// first element of a path is not used; each following one names a level of
// sub-menu, outermost first, and may end with a picture's position in angle
// brackets. A category without "/" puts the action directly under the parent.
// THackedAction is the invisible action behind a generated sub-menu: visible
// as soon as one of its items is, then for good. Main thread only.

#include <string>

#include "ui/controls/Actions.h"

class QMenu;

namespace kc::ui {

class TNvMenuItem;

class THackedAction : public TCustomAction {
 public:
  // AOwner: the action list that owns it; ASousMenu: the sub-menu's item.
  THackedAction(QObject* AOwner, TNvMenuItem* ASousMenu);

  // The inherited update; then, when the action is hidden,
  // RecalculerVisibilite. A visible sub-menu action stays visible.
  bool Update() override;
  // Hidden, then visible at the first item of the sub-menu that is visible
  // once its action is updated (the scan stops there).
  void RecalculerVisibilite();

  TNvMenuItem* SousMenu() const { return FSousMenu; }

 private:
  TNvMenuItem* FSousMenu;
};

class TUtilAffichageListeActions {
 public:
  TUtilAffichageListeActions() = delete;

  // A level of a category path: the sub-menu's caption and picture (-1: none).
  struct TypeInfoCategorie {
    std::string FTitre;
    int FIndiceImage = -1;
    bool operator==(const TypeInfoCategorie&) const = default;
  };
  // One element of a path: the text before "<" and the number before the
  // closing ">" (-1 when it is not a number); without "<", the whole text.
  static TypeInfoCategorie LireElementCategorie(const std::string& AElement);

  // With pictures given, they become AMenuPere's SubMenuImages when it has none.
  static void AjouterListeImage(TCustomImageList* AListeImages, QMenu* AMenuPere);
  // Adds the list's actions under AMenuPere (after a separator when
  // AAvecSeparateur and its last item is not one), in the list's order, each
  // in the sub-menu of its category (found, or created where its first
  // action comes); answers the entries added directly under AMenuPere: the
  // separator, each action placed there, and one for each change of target
  // sub-menu between consecutive actions.
  static int ConstruireMenu(TActionList* AListeActions, QMenu* AMenuPere, bool AAvecSeparateur);
};

}  // namespace kc::ui
