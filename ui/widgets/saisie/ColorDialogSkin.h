#pragma once
// TNvbsSkinColorDialog: what a skinned colour-choice dialog needs, held for
// a form: the current colour (black at first), the skin data to paint it
// with (not owned; cleared when that skin data is destroyed), twelve custom
// colours (white at first) and three options without a fixed meaning. No
// window is opened from it.

#include <array>

#include "model/Couleur.h"

namespace kc::ui {

class TNvbsSkinData;

class TNvbsSkinColorDialog {
 public:
  static constexpr int NombreCouleursPerso = 12;

  TNvbsSkinColorDialog();
  ~TNvbsSkinColorDialog();
  TNvbsSkinColorDialog(const TNvbsSkinColorDialog&) = delete;
  TNvbsSkinColorDialog& operator=(const TNvbsSkinColorDialog&) = delete;

  TColor Color() const { return FColor; }
  void SetColor(TColor couleur) { FColor = couleur; }
  TNvbsSkinData* SkinData() const { return FSkinData; }
  void SetSkinData(TNvbsSkinData* skin);
  // The custom colours, then a zero terminator.
  const std::array<TColor, NombreCouleursPerso + 1>& CouleursPerso() const { return FCouleursPerso; }
  void SetCouleurPerso(int indice, TColor couleur);

  std::array<bool, 3> Options{};

 private:
  TColor FColor = 0;
  TNvbsSkinData* FSkinData = nullptr;
  std::array<TColor, NombreCouleursPerso + 1> FCouleursPerso{};
};

}  // namespace kc::ui
