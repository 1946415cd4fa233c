/*
 * Links actions and their list in both directions and derives an action's icon from that link. An
 * action stores a position; the picture comes from its list's pictures, so a change of position,
 * of pictures or of list recomputes the icon. Whichever side is destroyed first clears the link
 * held by the other.
 */
#include "ui/controls/Actions.h"

#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <string>

namespace kc::ui {

TCustomImageList::TCustomImageList(int AWidth, int AHeight, QObject* AOwner)
    : QObject(AOwner), FWidth(AWidth), FHeight(AHeight) {}

TCustomImageList::~TCustomImageList() = default;

int TCustomImageList::Add(const QImage& AImage) {
  if (AImage.width() != FWidth || AImage.height() != FHeight)
    throw EInvalidOperation("Image of " + std::to_string(AImage.width()) + " x " + std::to_string(AImage.height()) +
                            " in a list of " + std::to_string(FWidth) + " x " + std::to_string(FHeight));
  FImages.push_back(AImage);
  return Count() - 1;
}

const QImage& TCustomImageList::Image(int AIndex) const {
  if (!IndiceValide(AIndex)) throw EListError("List index out of bounds (" + std::to_string(AIndex) + ")");
  return FImages[size_t(AIndex)];
}

TCustomAction::TCustomAction(QObject* AOwner) : QAction(AOwner) {}

TCustomAction::~TCustomAction() {
  if (FActionList != nullptr) FActionList->RetirerAction(this);
}

std::string TCustomAction::Caption() const { return text().toStdString(); }

void TCustomAction::SetCaption(const std::string& ACaption) { setText(QString::fromStdString(ACaption)); }

void TCustomAction::SetImageIndex(int AImageIndex) {
  FImageIndex = AImageIndex;
  ActualiserImage();
}

bool TCustomAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

// A position outside the pictures counts as none. The icon is then cleared if there is one, so an
// action without an icon emits no needless change signal.
void TCustomAction::ActualiserImage() {
  TCustomImageList* images = FActionList != nullptr ? FActionList->Images() : nullptr;
  if (images != nullptr && images->IndiceValide(FImageIndex))
    setIcon(QIcon(QPixmap::fromImage(images->Image(FImageIndex))));
  else if (!icon().isNull())
    setIcon(QIcon());
}

TActionList::TActionList(QObject* AOwner) : QObject(AOwner) {}

TActionList::~TActionList() {
  for (TCustomAction* action : FActions) action->FActionList = nullptr;
}

void TActionList::SetImages(TCustomImageList* AImages) {
  FImages = AImages;
  for (TCustomAction* action : FActions) action->ActualiserImage();
}

void TActionList::AjouterAction(TCustomAction* AAction) {
  if (AAction == nullptr || AAction->FActionList == this) return;
  // The old list must let go first: with a single back pointer, the action's destructor could not
  // remove it from two lists.
  if (AAction->FActionList != nullptr) AAction->FActionList->RetirerAction(AAction);
  FActions.push_back(AAction);
  AAction->FActionList = this;
  AAction->ActualiserImage();
}

void TActionList::RetirerAction(TCustomAction* AAction) {
  const auto it = std::find(FActions.begin(), FActions.end(), AAction);
  // An action of another list, or null, stops here, so its back pointer is not touched.
  if (it == FActions.end()) return;
  FActions.erase(it);
  AAction->FActionList = nullptr;
}

}  // namespace kc::ui
