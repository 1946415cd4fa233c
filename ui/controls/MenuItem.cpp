#include "ui/controls/MenuItem.h"

#include "ui/controls/MenuUtilitaires.h"

namespace kc::ui {

TNvMenuItem::TNvMenuItem(QObject* AOwner) : QAction(AOwner) {
  connect(this, &QAction::triggered, this, [this] { OnClick(this); });
}

TNvMenuItem::TNvMenuItem(const std::string& ACaption, QObject* AOwner) : TNvMenuItem(AOwner) { SetCaption(ACaption); }

std::string TNvMenuItem::Caption() const { return text().toStdString(); }

void TNvMenuItem::SetCaption(const std::string& ACaption) {
  setText(QString::fromStdString(ACaption));
  setSeparator(ACaption == "-");
}

bool TNvMenuItem::AGestionnaireClic() const { return TMenuUtilitaires::AGestionnaireClic(this); }

}  // namespace kc::ui
