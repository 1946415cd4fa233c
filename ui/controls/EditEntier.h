#pragma once
// TNvEditEntier: a right-aligned one-line edit that takes only a well-formed
// integer while the user types, with optional bounds and an optional minus
// sign, and a placeholder shown when the value is undetermined.
//  - Typing: a character (not a control character) is refused, with Bip(),
//    unless it is a digit, or a "-" when negatives are allowed and the text
//    left once the selection is removed holds none; and unless the text it
//    makes (the selection replaced by it) has at most one "-", only in first
//    position, and, with bounds, is no longer than the relevant bound in
//    decimal (LongueurAcceptable). Backspace and the editing keys pass.
//  - A change of text (the control's own writes excepted): empty, the value
//    becomes 0 when an empty text is allowed; an acceptable text that reads as
//    another integer becomes the value; an unacceptable one (pasted) is
//    replaced by the value. OnChange follows in every case.
//  - Leaving the control shows the value again (a lone "-" disappears),
//    unless the placeholder is shown.
//  - Tab, Enter, Escape and the arrows stay with the control: a dialog
//    around it does not take them.

#include <QLineEdit>

#include "ui/controls/Evenements.h"

namespace kc::ui {

class TNvEditEntier : public QLineEdit {
  Q_OBJECT

 public:
  explicit TNvEditEntier(QWidget* parent = nullptr);

  int Valeur() const { return FValeur; }
  // The value, shown in decimal without the change handling.
  void SetValeur(int AValeur);
  // Negatives, minimum and maximum; a minimum not negative (with bounds)
  // drops the negatives whatever AAvecNegatif says.
  void SetBornes(bool AAvecNegatif, int AMin, int AMax);
  int Minimum() const { return FMin; }
  int Maximum() const { return FMax; }
  bool AvecNegatif() const { return FAvecNegatif; }
  // Bounds apply only when the minimum and the maximum differ.
  bool AvecBornes() const { return FMin != FMax; }
  bool DansBornes() const { return !AvecBornes() || (FMin <= FValeur && FValeur <= FMax); }
  bool EstVide() const { return text().isEmpty(); }
  // Shows the placeholder (ATexte when not empty becomes it) and sets the value to 0.
  void AfficherIndetermine(const QString& ATexte = {});
  // The text is the placeholder, ignoring case.
  bool EstIndetermine() const;
  QString TexteIndetermine() const { return FTexteIndetermine; }
  bool VideAutorise() const { return FVideAutorise; }
  void SetVideAutorise(bool AVideAutorise) { FVideAutorise = AVideAutorise; }

  // Whether that text, made only of digits and "-" and read as an integer,
  // is no longer than the bound it is held to (always true without bounds or
  // when it does not read as an integer). Characters are counted, not the
  // value: with bounds 0 and 59, "99" passes and "100" does not.
  bool LongueurAcceptable(const QString& ATexte) const;

  // After each change of text (but the control's own writes).
  TNotifyEvent OnChange;

 protected:
  bool event(QEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

 private:
  void TexteChange();
  void EcrireTexte(const QString& texte);
  // The text that typing ACaractere would make.
  QString TexteApresFrappe(QChar ACaractere) const;
  bool CaractereAccepte(QChar ACaractere) const;

  int FValeur = 0;
  int FMin = 0;
  int FMax = 0;
  bool FAvecNegatif = false;
  QString FTexteIndetermine = QStringLiteral("XXX");
  bool FVideAutorise = false;
  bool FMiseAJour = false;
};

}  // namespace kc::ui
