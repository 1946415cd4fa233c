#pragma once
// TNvLabel: a label whose text is drawn inside its client area less four
// margins (TNvMarges). Measuring ignores the margins, so an auto-sized label
// does not grow by them; margins of 0 draw exactly as a plain label.

#include <QWidget>

#include <string>

#include "ui/controls/Canevas.h"
#include "ui/controls/DessinCanevas.h"

namespace kc::ui {

// The four margins of a label; writing one repaints the owner.
class TNvMarges {
 public:
  explicit TNvMarges(QWidget* owner) : FOwner(owner) {}
  int Top() const { return FValeurs[0]; }
  int Left() const { return FValeurs[1]; }
  int Bottom() const { return FValeurs[2]; }
  int Right() const { return FValeurs[3]; }
  void SetTop(int v) { Ecrire(0, v); }
  void SetLeft(int v) { Ecrire(1, v); }
  void SetBottom(int v) { Ecrire(2, v); }
  void SetRight(int v) { Ecrire(3, v); }

 private:
  void Ecrire(int index, int valeur);
  QWidget* FOwner;
  int FValeurs[4] = {0, 0, 0, 0};
};

enum class TDispositionLabel : uint8_t { tlTop, tlCenter, tlBottom };

class TNvLabel : public QWidget {
 public:
  explicit TNvLabel(QWidget* parent = nullptr);
  ~TNvLabel() override;

  TNvMarges& Marges() { return FMarges; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& texte);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& police);
  // taLeftJustify, taRightJustify or taCenter (DessinCanevas.h).
  int Alignment() const { return FAlignment; }
  void SetAlignment(int a);
  TDispositionLabel Layout() const { return FLayout; }
  void SetLayout(TDispositionLabel l);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool t);
  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool w);
  // Off at construction; on, the label takes its text's measured size.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool a);

  // The text's measured size (margins not counted).
  QSize sizeHint() const override;
  // The rectangle the text is drawn in: the client area narrowed by the margins.
  TRect RectangleTexte() const;
  // What a paint draws, into an image of the label's size.
  QImage Dessiner() const;

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void AjusterTaille();
  uint32_t Drapeaux() const;
  TNvMarges FMarges;
  std::string FCaption;
  TFont FFont;
  int FAlignment = taLeftJustify;
  TDispositionLabel FLayout = TDispositionLabel::tlTop;
  bool FTransparent = false;
  TColor FColor = clBtnFace;
  bool FWordWrap = false;
  bool FAutoSize = false;
};

}  // namespace kc::ui
