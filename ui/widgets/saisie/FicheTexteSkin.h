#pragma once
// The one-line text entry window: a skinned rounded form with a caption, a
// label, an edit (masked with "*" for a password) and the buttons Valider
// (default, modal result 1) and Annuler (cancel, modal result 2).
//  - Client area 576 x 82 at first: the label at (3, 11), the edit 281 x 22
//    at (287, 8), the buttons 75 x 25 at (424, 55) and (499, 55), the edit
//    and buttons kept at the right (and the buttons at the bottom).
//  - Run modally (FicheModaleSkin.h); the edit has the focus when shown.
//  - A password edit echoes "*", copies, cuts and drags nothing out.
// SaisirTexteSkin builds the form through the registered skin manager (skin
// 1), widens its client to label left + label width + edit width + 15, and
// on Valider gives back the text with blanks and control characters trimmed
// at both ends; otherwise the text is left as it was. The form is freed in
// every case.

#include <string>

#include "ui/widgets/saisie/FicheModaleSkin.h"

class QLabel;
class QLineEdit;
class QObject;

namespace kc::ui {

class TNvbsSkinButton;
class TNvbsSkinMaskEdit;

class TFicheTexteSkin : public TFicheModaleSkin {
 public:
  explicit TFicheTexteSkin(QWidget* parent = nullptr);
  ~TFicheTexteSkin() override;

  QLabel* LabelAffecter() const { return FLabelAffecter; }
  TNvbsSkinMaskEdit* EditTexte() const { return FEditTexte; }
  TNvbsSkinButton* BtnValider() const { return FBtnValider; }
  TNvbsSkinButton* BtnAnnule() const { return FBtnAnnule; }

  // With a password the edit echoes "*"; without, the text shows.
  void SetMotDePasse(bool motDePasse);
  // The client area's size; the edit and the buttons follow the right edge.
  void SetTailleClient(int largeur, int hauteur);

 protected:
  void showEvent(QShowEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  static constexpr int LargeurInitiale = 576, HauteurInitiale = 82;
  void Ancrer();
  void BtnValiderClick(QObject*) {}
  void BtnAnnulerClick(QObject*) {}

  QLabel* FLabelAffecter;
  TNvbsSkinMaskEdit* FEditTexte;
  TNvbsSkinButton* FBtnValider;
  TNvbsSkinButton* FBtnAnnule;
};

// Makes the edit mask a password with "*"; the style it needs is owned by
// `proprietaire`, which must be destroyed after the edit (its parent).
void AppliquerMasqueEtoile(QLineEdit& edit, QObject& proprietaire);

// Trims blanks and control characters (code below 33) at both ends.
std::string TexteSaisiNettoye(const std::string& texte);

bool SaisirTexteSkin(const std::string& ACaption, int ALongueurMax, const std::string& ALabel, std::string& ATexte,
                     bool AMotDePasse);

}  // namespace kc::ui
