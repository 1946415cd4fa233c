/*
 * Spreads a skin data through a widget tree in two directions: a companion without one pulls it
 * from its ancestors (Init), and one that receives a new one pushes it to its descendants
 * (AppliquerSkinDataEnfants). A skinnable child takes over the descent below itself, so setter and
 * walk call each other down the tree. Skin data are plain pointers, neither owned nor freed here:
 * they must outlive their use or be reset first.
 */
#include "ui/controls/skin/CompagnonsSkinnables.h"

#include <QEvent>
#include <QWidget>

namespace kc::ui {

ISkinnable* Skinnable(QObject* objet) { return dynamic_cast<ISkinnable*>(objet); }

bool TOutilSkinnable::ChercherSkinData(QWidget* AControl, TNvbsSkinData*& AObjetSkinData) {
  if (ISkinnable* skinnable = Skinnable(AControl); skinnable && skinnable->IsInitialized()) {
    AObjetSkinData = skinnable->GetNvSkinData();
    return true;
  }
  return ChercherSkinDataParents(AControl, AObjetSkinData);
}

bool TOutilSkinnable::ChercherSkinDataParents(QWidget* AControl, TNvbsSkinData*& ASkinData) {
  ASkinData = nullptr;
  // The climb goes on past window borders, since parentWidget() of an owned dialog is its owner.
  // The downward walk skips windows, so such a dialog gets its owner's skin through this look-up
  // instead.
  for (QWidget* ancetre = AControl ? AControl->parentWidget() : nullptr; ancetre; ancetre = ancetre->parentWidget()) {
    if (ISkinnable* skinnable = Skinnable(ancetre); skinnable && skinnable->IsInitialized()) {
      ASkinData = skinnable->GetNvSkinData();
      return true;
    }
  }
  return false;
}

void TOutilSkinnable::AppliquerSkinDataEnfants(QWidget* AControl, TNvbsSkinData* ASkinData) {
  if (!AControl) return;
  // A copy: a child's initialisation may add or remove widgets.
  const QObjectList enfants = AControl->children();
  for (QObject* objet : enfants) {
    auto* enfant = qobject_cast<QWidget*>(objet);
    if (!enfant || enfant->isWindow()) continue;
    // A child being destroyed is no longer its subclass: it is looked through.
    if (ISkinnable* skinnable = Skinnable(enfant)) {
      if (!skinnable->IsInitialized() || !ASkinData) skinnable->SetNvSkinData(ASkinData);
    } else {
      AppliquerSkinDataEnfants(enfant, ASkinData);
    }
  }
}

bool TCompagnonSkinnable::Init() {
  TNvbsSkinData* skin = nullptr;
  // Nothing is stored on failure, so the next paint or parent change tries again.
  if (!TOutilSkinnable::ChercherSkinDataParents(FControl, skin)) return false;
  SetNvSkinData(skin);
  return true;
}

void TCompagnonSkinnable::InitSiNecessaire() {
  if (!IsInitialized()) Init();
}

void TCompagnonSkinnable::TraiterEvenement(const QEvent& evenement) {
  if (evenement.type() == QEvent::Paint || evenement.type() == QEvent::ParentChange) InitSiNecessaire();
}

TNvCustomSkinnable::TNvCustomSkinnable(QWidget* AControl) : TCompagnonSkinnable(AControl) {}

void TNvCustomSkinnable::SetNvSkinData(TNvbsSkinData* ASkinData) {
  if (ASkinData == FNvSkinData) return;
  // Stored before the descent, so a descendant that searches its ancestors during its own
  // initialisation already finds it. The control's own event comes last, once the descendants have
  // been served.
  FNvSkinData = ASkinData;
  TOutilSkinnable::AppliquerSkinDataEnfants(FControl, ASkinData);
  if (ASkinData) FOnInitialiseSkinData(ASkinData);
}

void TNvCustomSkinnable::ResetSkinData(bool ATraiteControleFils) {
  if (ATraiteControleFils)
    SetNvSkinData(nullptr);
  else
    FNvSkinData = nullptr;
}

TNvBSCustomSkinnable::TNvBSCustomSkinnable(QWidget* AControl) : TCompagnonSkinnable(AControl) {}

namespace compagnons_skinnables {

IControleSkinPack* ControlePack(QWidget* controle) { return dynamic_cast<IControleSkinPack*>(controle); }

}  // namespace compagnons_skinnables

TNvbsSkinData* TNvBSCustomSkinnable::GetNvSkinData() {
  IControleSkinPack* pack = compagnons_skinnables::ControlePack(FControl);
  return pack ? pack->GetSkinDataPack() : nullptr;
}

void TNvBSCustomSkinnable::EcrireSkinData(TNvbsSkinData* ASkinData, bool propager) {
  IControleSkinPack* pack = compagnons_skinnables::ControlePack(FControl);
  if (!pack) return;
  if (ASkinData != pack->GetSkinDataPack()) {
    pack->SetSkinDataPack(ASkinData);
    if (propager) TOutilSkinnable::AppliquerSkinDataEnfants(FControl, ASkinData);
  }
  // Kept outside the comparison: a control that received this skin through its own setter still
  // gets its initialisation event when the companion is given the same one.
  if (ASkinData) FOnInitialiseSkinData(ASkinData);
}

void TNvBSCustomSkinnable::SetNvSkinData(TNvbsSkinData* ASkinData) { EcrireSkinData(ASkinData, true); }

void TNvBSCustomSkinnable::ResetSkinData(bool ATraiteControleFils) { EcrireSkinData(nullptr, ATraiteControleFils); }

}  // namespace kc::ui
