#pragma once
// A section title of the settings forms: a small bullet, the title text, then
// a thin line running to the right edge, all on the text's bottom line.
//  - TNvCustomPuceTitre: the bullet is Picture. Painted off screen with H
//    the height of "W", tw the text's width, bw x bh the bullet: with
//    VertAutoSize the height is max(H, bh) + 3; the bullet's box is
//    (0, f - bh/2, bw + 6, f + bh/2) with f = Height - H/2, the text follows
//    it, and the line (LargeurTrait thick, CouleurTrait) runs from 2 pixels
//    after the text to the right edge, its bottom 3 pixels above the
//    title's. Right-to-left mirrors it (the line ends 5 pixels before the
//    text). Transparent shows the parent under the title.
//  - TNvSkinPuceTitre: skinnable; the bullet is the skin's element "puce"
//    (its first part's normal rectangle), or without one an 8 x 8 disc in
//    CouleurMoyen1 of "Souris"; the background CouleurLight, the line
//    CouleurMoyen1 and, with UseSkinFont, the skin's font 2.

#include <memory>

#include "model/Couleur.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/PanneauBase.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

namespace kc::ui {

class TNvCustomPuceTitre : public TPanneauBase {
 public:
  explicit TNvCustomPuceTitre(QWidget* parent = nullptr);
  ~TNvCustomPuceTitre() override;

  bool VertAutoSize() const { return FVertAutoSize; }
  void SetVertAutoSize(bool valeur);
  TColor CouleurTrait() const { return FCouleurTrait; }
  void SetCouleurTrait(TColor couleur);
  int LargeurTrait() const { return FLargeurTrait; }
  void SetLargeurTrait(int largeur);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool valeur);
  // The bullet picture; SetPicture copies the graphic.
  const TGraphic& Picture() const { return *FPicture; }
  void SetPicture(const TGraphic& image);

  virtual int LargeurPuce();
  virtual int HauteurPuce();
  virtual const TGraphic& GraphiquePuce();

  // The height VertAutoSize gives the title.
  int HauteurAjustee();

 protected:
  void Paint(TCanvas& canvas) override;
  void FontChanged() override;
  void AjusterHauteur();
  std::unique_ptr<TGraphic> FPicture;

 private:
  bool FVertAutoSize = true;
  TColor FCouleurTrait;
  int FLargeurTrait = 1;
  bool FTransparent = false;
};

class TNvSkinPuceTitre : public TNvCustomPuceTitre, public TAvecSkinnable {
 public:
  explicit TNvSkinPuceTitre(QWidget* parent = nullptr);
  ~TNvSkinPuceTitre() override;

  int LargeurPuce() override;
  int HauteurPuce() override;
  const TGraphic& GraphiquePuce() override;

 protected:
  virtual void InitialiserSkinData(TNvbsSkinData* ASkinData);
  bool event(QEvent* evenement) override;
  void Paint(TCanvas& canvas) override;

 private:
  void ChercherElement();

  std::string FNomElement = "puce";
  bool FElementTrouve = false;
  TRect FRectElement{};
  const TBitmap* FImageElement = nullptr;
};

}  // namespace kc::ui
