#pragma once
// The frames: reusable panels of controls placed inside windows, dialog
// boxes and other controls. Their content is built in code.
//  - TNvCustomFrame: a plain widget that paints nothing of its own but its
//    colour once one is set (until then, its parent's background shows);
//    320 x 240 when nothing gives it a content of its own
//    (ChargerDepuisRessource answers false: no frame is read from a stored
//    description). Its object name stays empty, so that any number of one
//    frame class live side by side.
//  - TNvFrame: the frame as windows place it.
//  - TNvSkinFrame: skinnable (its companion, NvSkinInformations); the skin's
//    CouleurLight becomes its colour, then OnPostInitSkinData. Its events, in
//    their order: InitialiserApresCreation and OnCreate at the end of its
//    creation (Creer), OnLoaded when its owner has finished building it
//    (Loaded), the skin's colour then OnPostInitSkinData whenever a skin
//    reaches it, OnShowingChanged on each change of its visibility on
//    screen, OnDestroy first thing in its destruction (children and skin
//    companion still there). Given a parent, it takes its skin from the
//    first skinned ancestor when it has none.

#include <functional>

#include <QWidget>

#include "core/base/PointeurMethode.h"
#include "model/Couleur.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

namespace kc::ui {

class TNvCustomFrame : public QWidget {
 public:
  explicit TNvCustomFrame(QWidget* parent = nullptr);
  ~TNvCustomFrame() override;

  // Whether the frame's content was read from a stored description: never,
  // frames build their content in code.
  virtual bool ChargerDepuisRessource();

  // The colour set by SetColor; until then the parent's background shows
  // through and Color is the palette's window colour.
  TColor Color() const;
  void SetColor(TColor couleur);
};

class TNvFrame : public TNvCustomFrame {
 public:
  using TNvCustomFrame::TNvCustomFrame;
};

using TFrameEvent = TPointeurMethode<void()>;

class TNvSkinFrame : public TNvFrame, public TAvecSkinnable {
 public:
  // Steps of creation that need no subclass: the companion, then the skin
  // data when given (its colour and OnPostInitSkinData at once). Creer
  // completes the creation.
  explicit TNvSkinFrame(QWidget* parent = nullptr, TNvbsSkinData* ASkinData = nullptr);
  // OnDestroy, then the companion is freed, then the children.
  ~TNvSkinFrame() override;

  // Creates a frame of class T (constructed with its parent), lets liaisons
  // wire its events as a designed frame's bindings would be, gives it the
  // skin data when not null, then calls InitialiserApresCreation and fires
  // OnCreate.
  template <class T>
  static T* Creer(QWidget* parent, TNvbsSkinData* ASkinData = nullptr,
                  const std::function<void(T&)>& liaisons = {}) {
    auto* frame = new T(parent);
    if (liaisons) liaisons(*frame);
    if (ASkinData) frame->NvSkinInformations().SetNvSkinData(ASkinData);
    frame->AcheverCreation();
    return frame;
  }

  // Called by whoever builds the frame's owner once that is complete: OnLoaded.
  virtual void Loaded();

  TFrameEvent OnCreate;
  TFrameEvent OnDestroy;
  TFrameEvent OnLoaded;
  TFrameEvent OnShowingChanged;
  TEventInitSkinData OnPostInitSkinData;

 protected:
  // Once, at the end of creation, before OnCreate; for subclasses.
  virtual void InitialiserApresCreation() {}
  // The skin's CouleurLight as the frame's colour, then OnPostInitSkinData.
  virtual void InitialiserSkinData(TNvbsSkinData* ASkinData);

  bool event(QEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;

 private:
  void AcheverCreation();
};

}  // namespace kc::ui
