#pragma once
// The library's own check boxes and radio buttons: a small square or circle
// with a flat one-pixel outline, a filled square or dot as the mark, the
// caption beside it, painted off screen in the colours of the skin.
//  - TNvCustomCBRB: what both share (State, Checked, AllowGrayed, the keys,
//    the mouse, the focus, the colours, the change notification OnClick).
//    Checked is true exactly when State is cbChecked.
//  - TNvCustomCheckBox: a click goes unchecked -> checked -> unchecked, or
//    through grayed with AllowGrayed; Space and Enter released click it.
//  - TNvCustomRadioButton: a click checks it; a checked button unchecks the
//    other radio buttons of its parent with the same GroupeIndex, and only
//    the button checked notifies. A TNvCustomRadioButton that takes the focus
//    from another of exactly that class (not a subclass) clicks itself.
//  - TNvSkinCheckBox, TNvSkinRadioButton: skinnable (NvSkinInformations);
//    the skin gives the mark colour, the pressed colour (check boxes), the
//    background (CouleurLight, unless ParentColor) and, with UseSkinFont,
//    the font of index 1 (check boxes) or 0 (radio buttons).
// Alt and the caption's accelerator letter focus and click the control.
// With AutoSize (the default) a control sizes itself to its caption in its
// font. Built in code: nothing is ever "loading".

#include <QWidget>

#include <string>

#include "model/Couleur.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Evenements.h"
#include "ui/controls/PanneauBase.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

namespace kc::ui {

class TBitmap;

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TNvCustomCBRB : public QWidget {
 public:
  ~TNvCustomCBRB() override;

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool valeur);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool valeur);
  bool Checked() const { return FChecked; }
  // Nothing when unchanged and not grayed; otherwise checked or unchecked,
  // repainted, then Changement.
  void SetChecked(bool valeur);
  // The same without Changement: a box set from data.
  void SetCheckedSansEvenement(bool valeur);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool valeur) { FAllowGrayed = valeur; }
  TCheckBoxState State() const { return FState; }
  // Stored (Checked follows), repainted, then Changement, even when unchanged.
  void SetState(TCheckBoxState valeur);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool valeur);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool valeur);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& texte);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& police);
  // The background: the control's own colour, or its parent's while ParentColor.
  TColor Color() const;
  void SetColor(TColor couleur);
  bool ParentColor() const { return FCouleur.ParentColor(); }
  void SetParentColor(bool suivre);

  TColor CouleurMarque() const { return FCouleurMarque; }
  void SetCouleurMarque(TColor couleur);
  TColor CouleurBordure() const { return FCouleurBordure; }
  TColor CouleurBoite() const { return FCouleurBoite; }
  TColor CouleurDesactive() const { return FCouleurDesactive; }
  TColor CouleurPresse() const { return FCouleurPresse; }
  void SetCouleurPresse(TColor couleur);
  bool Presse() const { return FPresse; }

  // A click (mouse, keys, accelerator): Basculer.
  virtual void Click();

  // The change notification (Sender = the control).
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

 protected:
  explicit TNvCustomCBRB(QWidget* parent);

  // Whether the focus rectangle shows: TabStop and focused.
  virtual bool AfficherFocus() const;
  virtual void Changement() = 0;
  virtual void Basculer() = 0;
  virtual bool ReagitAuClavier() const = 0;
  // The size for the caption (AutoSize), then a repaint.
  virtual void Retailler() = 0;
  virtual void Peindre(TCanvas& canvas, TBitmap& image) = 0;

  // The height of "W" in the control's font; the text's height and width for
  // an available width (the caption broken at words with WordWrap).
  int HauteurW() const;
  void MesurerTexte(int largeurDisponible, int& hauteurTexte, int& largeurTexte) const;
  // The caption from x = 17 to Width - 6, in the disabled colour when disabled.
  void PeindreTexte(TCanvas& canvas, int hauteurTexte) const;
  // The focus rectangle for a content width and a focus height.
  void PeindreFocus(TCanvas& canvas, int largeurContenu, int hauteurFocus, bool ajusterVide) const;
  void PeindreFond(TCanvas& canvas);
  bool Creation() const { return FCreation; }

  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void keyReleaseEvent(QKeyEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void focusInEvent(QFocusEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

  bool FChecked = false;
  TCheckBoxState FState = cbUnchecked;
  // Radio buttons take double clicks (OnDblClick) instead of a second press.
  bool FDoubleClics = false;

 private:
  void DeclarerRaccourci();
  void RetaillerSiPossible();

  bool FAutoSize = true;
  bool FWordWrap = false;
  bool FAllowGrayed = false;
  TColor FCouleurMarque;
  TColor FCouleurBordure;
  TColor FCouleurBoite = 0xFFFFFF;
  TColor FCouleurDesactive;
  TColor FCouleurPresse;
  bool FCreation = true;
  bool FTransparent = false;
  bool FPresse = false;
  bool FTabStop = true;
  TCouleurFond FCouleur;
  bool FDestruction = false;
  std::string FCaption;
  TFont FFont;
  int FRaccourci = 0;
};

class TNvCustomCheckBox : public TNvCustomCBRB {
 public:
  static constexpr int HauteurBoite = 11, LargeurBoite = 11, HauteurMarque = 7, LargeurMarque = 7;

  explicit TNvCustomCheckBox(QWidget* parent = nullptr);

 protected:
  void Changement() override;
  // Enabled only: checked -> unchecked, grayed -> checked, unchecked ->
  // grayed with AllowGrayed, else checked; written to State.
  void Basculer() override;
  bool ReagitAuClavier() const override { return true; }
  void Retailler() override;
  void Peindre(TCanvas& canvas, TBitmap& image) override;

 private:
  bool FPeinture = false;
};

class TNvCustomRadioButton : public TNvCustomCBRB {
  Q_OBJECT

 public:
  static constexpr int DiametreCercle = 11, DiametrePoint = 5;

  explicit TNvCustomRadioButton(QWidget* parent = nullptr);
  ~TNvCustomRadioButton() override;

  int GroupeIndex() const { return FGroupeIndex; }
  void SetGroupeIndex(int valeur) { FGroupeIndex = valeur; }

 protected:
  // Checked: TabStop, the others of the parent with the same GroupeIndex
  // unchecked and out of the tab order, then OnClick. Nothing unchecked.
  void Changement() override;
  void Basculer() override;
  bool ReagitAuClavier() const override { return false; }
  void Retailler() override;
  void Peindre(TCanvas& canvas, TBitmap& image) override;

 private:
  int FGroupeIndex = 0;
};

class TNvSkinCheckBox : public TNvCustomCheckBox, public TAvecSkinnable {
 public:
  explicit TNvSkinCheckBox(QWidget* parent = nullptr);
  ~TNvSkinCheckBox() override;

 protected:
  bool event(QEvent* evenement) override;

 private:
  void InitialiserSkinData(TNvbsSkinData* ASkinData);
};

class TNvSkinRadioButton : public TNvCustomRadioButton, public TAvecSkinnable {
  Q_OBJECT

 public:
  explicit TNvSkinRadioButton(QWidget* parent = nullptr);
  ~TNvSkinRadioButton() override;

 protected:
  bool event(QEvent* evenement) override;

 private:
  void InitialiserSkinData(TNvbsSkinData* ASkinData);
};

}  // namespace kc::ui
