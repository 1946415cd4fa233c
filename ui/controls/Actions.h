#pragma once
// The actions of the windows, small: TCustomImageList (a list of pictures of
// one size), TCustomAction (a QAction with a category, a picture taken by its
// position in its list's pictures, and an update event) and TActionList (the
// actions in their order, with their pictures). Menus are built from them
// (ListeActions.h). Main thread only.

#include <QAction>
#include <QImage>
#include <QPointer>

#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "ui/controls/Evenements.h"

namespace kc::ui {

class TActionList;

// An operation the object cannot do in its state (a picture of the wrong size).
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};

class TCustomImageList : public QObject {
 public:
  // Pictures of AWidth x AHeight pixels; AOwner: the Qt parent.
  TCustomImageList(int AWidth, int AHeight, QObject* AOwner = nullptr);
  ~TCustomImageList() override;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return int(FImages.size()); }
  // Adds a picture of the list's size and answers its position; a picture of
  // another size raises EInvalidOperation and the list stays as it was.
  int Add(const QImage& AImage);
  // Whether the position holds a picture.
  bool IndiceValide(int AIndex) const { return AIndex >= 0 && AIndex < Count(); }
  // The picture at the position; EListError outside the list.
  const QImage& Image(int AIndex) const;

 private:
  int FWidth;
  int FHeight;
  std::vector<QImage> FImages;
};

class TCustomAction : public QAction {
 public:
  explicit TCustomAction(QObject* AOwner = nullptr);
  ~TCustomAction() override;

  std::string Caption() const;
  void SetCaption(const std::string& ACaption);
  // The category, a path of sub-menus for the menus built from the list
  // ("Outils/Réseau<4>").
  const std::string& Category() const { return FCategory; }
  void SetCategory(const std::string& ACategory) { FCategory = ACategory; }
  // The position of the action's picture in its list's pictures (-1: none);
  // the action's icon follows it.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AImageIndex);
  // The list the action belongs to (null: none).
  TActionList* ActionList() const { return FActionList; }

  // Fired with the action by Update.
  TNotifyEvent OnUpdate;
  // Lets the owner update the action's state: OnUpdate, whether it is assigned.
  virtual bool Update();

 protected:
  // The icon of ImageIndex in the list's pictures (none without them).
  void ActualiserImage();

 private:
  friend class TActionList;
  std::string FCategory;
  int FImageIndex = -1;
  TActionList* FActionList = nullptr;
};

class TActionList : public QObject {
 public:
  explicit TActionList(QObject* AOwner = nullptr);
  ~TActionList() override;

  // The actions' pictures (not owned; null: none).
  TCustomImageList* Images() const { return FImages.data(); }
  void SetImages(TCustomImageList* AImages);
  // Puts the action at the end of the list (not owned; an action leaves the
  // list when destroyed, or when put into another list).
  void AjouterAction(TCustomAction* AAction);
  void RetirerAction(TCustomAction* AAction);
  // The actions in their order.
  const std::vector<TCustomAction*>& Actions() const { return FActions; }

 private:
  QPointer<TCustomImageList> FImages;
  std::vector<TCustomAction*> FActions;
};

}  // namespace kc::ui
