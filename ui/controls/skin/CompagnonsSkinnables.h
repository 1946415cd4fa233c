#pragma once
// The companions through which a widget is skinnable (Skinnable.h), and the
// walks that find a skin data among a control's ancestors and hand one down
// to its descendants.
//  - TNvCustomSkinnable keeps the skin data itself: the library's own
//    controls (panels, frames, windows, group boxes...).
//  - TNvBSCustomSkinnable keeps it in the control it serves, through that
//    control's IControleSkinPack: the controls of the skin's own kinds
//    (buttons, edits, lists...), which paint from their skin data.
//  - TSkinnableDelegue<companion> implements ISkinnable for a widget by
//    forwarding to the companion it owns (NvSkinInformations).
// A skinnable widget follows one convention: its constructor creates the
// companion and sets the companion's OnInitialiseSkinData to its own skin
// initialisation; its first paint first initialises the companion from its
// ancestors (Init) when it has no skin yet; once put into another parent it
// does so too (InitSiNecessaire). TraiterEvenement does both from the
// widget's event().
// Main thread only.

#include <memory>

#include "ui/controls/skin/Skinnable.h"

class QEvent;
class QObject;
class QWidget;

namespace kc::ui {

// A control of the skin's own kinds: it keeps its skin data and paints from it.
class IControleSkinPack {
 public:
  virtual TNvbsSkinData* GetSkinDataPack() = 0;
  // The control's own setter (a null skin data also forgets its skin element).
  virtual void SetSkinDataPack(TNvbsSkinData* ASkinData) = 0;

 protected:
  virtual ~IControleSkinPack() = default;
};

// The object's ISkinnable (dynamic_cast); null when it has none.
ISkinnable* Skinnable(QObject* objet);

class TOutilSkinnable {
 public:
  TOutilSkinnable() = delete;

  // The control's own skin data when it is skinnable and initialised;
  // otherwise ChercherSkinDataParents.
  static bool ChercherSkinData(QWidget* AControl, TNvbsSkinData*& AObjetSkinData);
  // Walks up from the control's parent: the first skinnable and initialised
  // ancestor gives its skin data (true); false and null at the top.
  static bool ChercherSkinDataParents(QWidget* AControl, TNvbsSkinData*& ASkinData);
  // For each child widget, in order: a skinnable child is given ASkinData
  // (and hands it down itself) when it has none yet or ASkinData is null; one
  // with a skin keeps it otherwise. A plain child is looked through: the same
  // walk over its own children. Separate windows are not children here.
  static void AppliquerSkinDataEnfants(QWidget* AControl, TNvbsSkinData* ASkinData);
};

// What both companions share: the event, the font switch, the control
// served, and the look-up among the ancestors.
class TCompagnonSkinnable : public ISkinnable {
 public:
  TEventInitSkinData GetOnInitialiseSkinData() override { return FOnInitialiseSkinData; }
  void SetOnInitialiseSkinData(const TEventInitSkinData& AEventInitSkinData) override {
    FOnInitialiseSkinData = AEventInitSkinData;
  }
  bool GetUseSkinFont() override { return FUseSkinFont; }
  void SetUseSkinFont(bool AUseSkinFont) override { FUseSkinFont = AUseSkinFont; }

  // Takes the skin data of the nearest initialised skinnable ancestor;
  // whether one was found.
  bool Init();
  // Init when not initialised.
  void InitSiNecessaire();
  // The convention's events: a paint initialises first when needed, a
  // parent change too.
  void TraiterEvenement(const QEvent& evenement);

  QWidget* Controle() const { return FControl; }

 protected:
  explicit TCompagnonSkinnable(QWidget* AControl) : FControl(AControl) {}

  TEventInitSkinData FOnInitialiseSkinData;
  bool FUseSkinFont = true;
  QWidget* FControl;
};

class TNvCustomSkinnable : public TCompagnonSkinnable {
 public:
  // No skin data, no event, UseSkinFont true. AControl: the control served (not owned).
  explicit TNvCustomSkinnable(QWidget* AControl);

  // False for a null companion; otherwise IsInitialized.
  static bool EstInitialise(const TNvCustomSkinnable* compagnon) { return compagnon && compagnon->FNvSkinData; }

  TNvbsSkinData* GetNvSkinData() override { return FNvSkinData; }
  // Nothing when it is the current one. Otherwise stored, handed down to the
  // descendants (AppliquerSkinDataEnfants), then, when not null,
  // OnInitialiseSkinData fired with it.
  void SetNvSkinData(TNvbsSkinData* ASkinData) override;
  // Whether a skin data is set.
  bool IsInitialized() override { return EstInitialise(this); }
  // With ATraiteControleFils, SetNvSkinData(null) (the descendants forget
  // theirs too); otherwise only its own is forgotten.
  void ResetSkinData(bool ATraiteControleFils) override;

 private:
  TNvbsSkinData* FNvSkinData = nullptr;
};

class TNvBSCustomSkinnable : public TCompagnonSkinnable {
 public:
  // AControl: the control served (not owned); a control without
  // IControleSkinPack keeps nothing.
  explicit TNvBSCustomSkinnable(QWidget* AControl);

  // The served control's skin data (null for another kind of control).
  TNvbsSkinData* GetNvSkinData() override;
  // When different from the control's, written to it and, once written,
  // handed down to the descendants (a null one too, so that they forget
  // theirs). Then, when not null, OnInitialiseSkinData is fired, also when
  // it was already the control's. A control of another kind: nothing.
  void SetNvSkinData(TNvbsSkinData* ASkinData) override;
  bool IsInitialized() override { return GetNvSkinData() != nullptr; }
  // False: null written to the control, nothing handed down; true: SetNvSkinData(null).
  void ResetSkinData(bool ATraiteControleFils) override;

 private:
  void EcrireSkinData(TNvbsSkinData* ASkinData, bool propager);
};

// A widget's ISkinnable forwarded to the companion it owns, published as
// NvSkinInformations. Derive a QWidget subclass from it and give it this.
template <class TCompagnon>
class TSkinnableDelegue : public ISkinnable {
 public:
  TCompagnon& NvSkinInformations() const { return *FCompagnon; }

  TNvbsSkinData* GetNvSkinData() override { return FCompagnon->GetNvSkinData(); }
  void SetNvSkinData(TNvbsSkinData* ASkinData) override { FCompagnon->SetNvSkinData(ASkinData); }
  bool IsInitialized() override { return FCompagnon->IsInitialized(); }
  TEventInitSkinData GetOnInitialiseSkinData() override { return FCompagnon->GetOnInitialiseSkinData(); }
  void SetOnInitialiseSkinData(const TEventInitSkinData& AEventInitSkinData) override {
    FCompagnon->SetOnInitialiseSkinData(AEventInitSkinData);
  }
  bool GetUseSkinFont() override { return FCompagnon->GetUseSkinFont(); }
  void SetUseSkinFont(bool AUseSkinFont) override { FCompagnon->SetUseSkinFont(AUseSkinFont); }
  void ResetSkinData(bool ATraiteControleFils) override { FCompagnon->ResetSkinData(ATraiteControleFils); }

 protected:
  explicit TSkinnableDelegue(QWidget* controle) : FCompagnon(std::make_unique<TCompagnon>(controle)) {}
  ~TSkinnableDelegue() override = default;

 private:
  std::unique_ptr<TCompagnon> FCompagnon;
};

using TAvecSkinnable = TSkinnableDelegue<TNvCustomSkinnable>;
using TAvecSkinnablePack = TSkinnableDelegue<TNvBSCustomSkinnable>;

}  // namespace kc::ui
