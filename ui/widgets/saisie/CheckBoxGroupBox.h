#pragma once
// The group box whose caption is a check box: ticking the caption switches
// what the box holds on or off, and the form reacts through OnCBClick (Sender
// = the check box).
//  - TNvCustomCheckBoxGroupBox: the box's own caption stays empty; Caption
//    reads and writes the check box's. The check box sits at the top left of
//    the caption band (the top right when right-to-left), the band being the
//    height of "W" in the box's font, at least the check box's box height
//    (11). A press and its release on the check box click it once; a double
//    click acts as its first click only (the second press reaches nothing).
//  - CBChecked written in code goes through the check box's SetChecked (so
//    OnCBClick fires) and repaints it; SetCBCheckedSansEvenement does not
//    fire.
//  - TNvSkinCheckBoxGroupBox: skinnable; CouleurLight as background, the
//    mark in CouleurFoncee, pressed in CouleurMoyen1, the outline's active
//    colour CouleurMoyen1, and the skin's font 1 always.

#include <string>

#include "ui/controls/CasesACocher.h"
#include "ui/controls/Evenements.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

namespace kc::ui {

class TNvCustomCheckBoxGroupBox : public TNvCustomGroupBox {
 public:
  explicit TNvCustomCheckBoxGroupBox(QWidget* parent = nullptr);
  ~TNvCustomCheckBoxGroupBox() override;

  const std::string& Caption() const { return FCheckBox->Caption(); }
  void SetCaption(const std::string& texte);
  bool CBChecked() const { return FCheckBox->Checked(); }
  void SetCBChecked(bool valeur);
  void SetCBCheckedSansEvenement(bool valeur);
  TCheckBoxState CBState() const { return FCheckBox->State(); }
  void SetCBState(TCheckBoxState valeur);
  bool CBAllowGrayed() const { return FCheckBox->AllowGrayed(); }
  void SetCBAllowGrayed(bool valeur) { FCheckBox->SetAllowGrayed(valeur); }

  // The caption's check box (owned by the box, one of its children).
  TNvCustomCheckBox& CaseACocher() const { return *FCheckBox; }

  int HauteurBandeau() const override;

  TNotifyEvent OnCBClick;

 protected:
  void FontChanged() override;
  void resizeEvent(QResizeEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void PlacerCase();
  void ClicCase(QObject* Sender);

  TNvCustomCheckBox* FCheckBox;
};

class TNvSkinCheckBoxGroupBox : public TNvCustomCheckBoxGroupBox, public TAvecSkinnable {
 public:
  explicit TNvSkinCheckBoxGroupBox(QWidget* parent = nullptr);
  ~TNvSkinCheckBoxGroupBox() override;

 protected:
  virtual void InitialiserSkinData(TNvbsSkinData* ASkinData);
  bool event(QEvent* evenement) override;
};

}  // namespace kc::ui
