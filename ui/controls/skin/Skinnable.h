#pragma once
// The skinnable protocol: a control, panel, frame or window is skinnable when
// it implements ISkinnable. It holds a skin data (not owned) and repaints
// itself from it; the skin flows downward, from a window to every skinnable
// descendant that has none yet. A widget implements ISkinnable by forwarding
// to a companion object it owns; the skin manager and the companions find
// the interface on a QObject with dynamic_cast. Qt's parents own the widgets:
// no reference counting here.

#include "core/base/Guid.h"
#include "core/base/PointeurMethode.h"

namespace kc::ui {

class TNvbsSkinData;

// Fired when a control has received non-null skin data, so that it takes its
// colours and fonts from it.
using TEventInitSkinData = TPointeurMethode<void(TNvbsSkinData* ANvbsSkinData)>;

class ISkinnable {
 public:
  static constexpr TGUID IID = TGUID::Parse("{ADFAF31E-B697-40A4-917B-A68180A263C9}");

  // The skin data; null when none.
  virtual TNvbsSkinData* GetNvSkinData() = 0;
  virtual void SetNvSkinData(TNvbsSkinData* ASkinData) = 0;
  virtual bool IsInitialized() = 0;
  virtual TEventInitSkinData GetOnInitialiseSkinData() = 0;
  virtual void SetOnInitialiseSkinData(const TEventInitSkinData& AEventInitSkinData) = 0;
  virtual bool GetUseSkinFont() = 0;
  virtual void SetUseSkinFont(bool AUseSkinFont) = 0;
  // Forgets the skin data; with ATraiteControleFils the children's too.
  virtual void ResetSkinData(bool ATraiteControleFils) = 0;

 protected:
  virtual ~ISkinnable() = default;
};

}  // namespace kc::ui
