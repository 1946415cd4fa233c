/*
 * Makes a QAction that stands for another action and lends pictures to the items of a menu. A
 * bound item copies the action's state on binding and again at each changed signal, and passes its
 * own trigger on to it. Picture lists hang on the menus through a hidden child object, and the
 * search for one climbs from menu to menu.
 */
#include "ui/controls/MenuItem.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <memory>

#include "ui/controls/Actions.h"
#include "ui/controls/MenuUtilitaires.h"

namespace kc::ui {

namespace menu_item {

// The SubMenuImages of a menu, kept by a child object of the menu.
class TPorteurImages : public QObject {
 public:
  explicit TPorteurImages(QMenu* menu) : QObject(menu) {}
  QPointer<TCustomImageList> Images;
};

// TPorteurImages declares no Q_OBJECT, so it is found by dynamic_cast; qobject_cast would not do.
TPorteurImages* Porteur(const QMenu* menu) {
  if (menu == nullptr) return nullptr;
  for (QObject* enfant : menu->children())
    if (auto* porteur = dynamic_cast<TPorteurImages*>(enfant)) return porteur;
  return nullptr;
}

}  // namespace menu_item

TNvMenuItem::TNvMenuItem(QObject* AOwner) : QAction(AOwner) {
  connect(this, &QAction::triggered, this, [this] {
    // OnClick runs before the action. FAction is tested after it, so an action destroyed by the
    // handler is not triggered.
    OnClick(this);
    if (FAction) FAction->trigger();
  });
}

TNvMenuItem::TNvMenuItem(const std::string& ACaption, QObject* AOwner) : TNvMenuItem(AOwner) { SetCaption(ACaption); }

std::string TNvMenuItem::Caption() const { return text().toStdString(); }

void TNvMenuItem::SetCaption(const std::string& ACaption) {
  setText(QString::fromStdString(ACaption));
  setSeparator(ACaption == "-");
}

void TNvMenuItem::SetAction(QAction* AAction) {
  // Without this the item would go on following the former action as well.
  if (FConnexionAction) disconnect(FConnexionAction);
  FAction = AAction;
  if (AAction == nullptr) return;
  FConnexionAction = connect(AAction, &QAction::changed, this, &TNvMenuItem::RefleterAction);
  RefleterAction();
}

void TNvMenuItem::RefleterAction() {
  QAction* action = FAction.data();
  if (action == nullptr) return;
  SetCaption(action->text().toStdString());
  QIcon icone = action->icon();
  if (icone.isNull())
    if (const auto* personnalisee = dynamic_cast<const TCustomAction*>(action)) {
      QMenu* menu = nullptr;
      // The first menu holding the item decides the pictures. An item in no menu yet finds none
      // here, hence the need to call this again after adding it.
      for (QObject* objet : associatedObjects())
        if ((menu = qobject_cast<QMenu*>(objet)) != nullptr) break;
      const TCustomImageList* images = ListeImagesDe(menu);
      if (images != nullptr && images->IndiceValide(personnalisee->ImageIndex()))
        icone = QIcon(QPixmap::fromImage(images->Image(personnalisee->ImageIndex())));
    }
  setIcon(icone);
  setEnabled(action->isEnabled());
  setVisible(action->isVisible());
  setCheckable(action->isCheckable());
  setChecked(action->isChecked());
}

bool TNvMenuItem::AGestionnaireClic() const { return TMenuUtilitaires::AGestionnaireClic(this); }

TCustomImageList* SubMenuImages(const QMenu* AMenu) {
  const menu_item::TPorteurImages* porteur = menu_item::Porteur(AMenu);
  return porteur != nullptr ? porteur->Images.data() : nullptr;
}

void SetSubMenuImages(QMenu* AMenu, TCustomImageList* AImages) {
  if (AMenu == nullptr) return;
  menu_item::TPorteurImages* porteur = menu_item::Porteur(AMenu);
  // The holder is the menu's child: the menu destroys it.
  if (porteur == nullptr) porteur = std::make_unique<menu_item::TPorteurImages>(AMenu).release();
  porteur->Images = AImages;
}

TCustomImageList* ListeImagesDe(const QMenu* AMenu) {
  // The climb ends at the first parent that is not a QMenu, since the cast then gives null.
  for (const QMenu* menu = AMenu; menu != nullptr; menu = qobject_cast<const QMenu*>(menu->parentWidget()))
    if (TCustomImageList* images = SubMenuImages(menu)) return images;
  return nullptr;
}

void InitiateAction(QAction* AMenuItem) {
  auto* element = dynamic_cast<TNvMenuItem*>(AMenuItem);
  // A null or plain QAction fails the cast, and nothing is updated.
  if (auto* action = dynamic_cast<TCustomAction*>(element != nullptr ? element->Action() : AMenuItem)) action->Update();
}

void InitiateActions(QMenu* AMenu) {
  if (AMenu == nullptr) return;
  for (QAction* element : AMenu->actions()) InitiateAction(element);
}

}  // namespace kc::ui
