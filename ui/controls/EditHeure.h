#pragma once
// TNvEditHeure: a masked hours-and-minutes edit ("hh<sep>mm", the hours'
// first digit optional, blanks shown as spaces) that refuses, while the user
// types, a digit that would make an impossible time. Its key filter runs
// before the edit handles the key:
//  - Enter and Backspace pass; a selection longer than one character is
//    reduced to its first; a digit is tried over the character at the caret
//    (the mask never leaves the caret on the separator);
//  - a time up to 23:59 passes; with wrong minutes the key is refused; with
//    24 hours or more it is refused too, except on the first character, where
//    the hours become 23 when the minutes allow it (typing 5 there gives 23).
// An incomplete time is no error when the edit is left.

#include <QLineEdit>

#include "core/base/DateTime.h"

namespace kc::ui {

class TNvEditHeure : public QLineEdit {
  Q_OBJECT

 public:
  // The separator is ":" (the program's time separator).
  explicit TNvEditHeure(QWidget* parent = nullptr);

  QChar Separateur() const { return FSeparateur; }
  // Rebuilds the mask with that separator; the time shown is kept.
  void SetSeparateur(QChar ASeparateur);
  // Shows the time of day of AHeure as hours, separator, minutes.
  void SetHeure(TDateTime AHeure);
  // The hours and minutes shown (blanks read as zeros) as a time of day,
  // shown again normalised.
  TDateTime GetHeure();
  // The text is the empty mask's, ignoring case.
  bool EstVide() const;
  // The text of the empty mask ("  :  ").
  QString TexteVide() const { return FTexteVide; }

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;

 private:
  void ConstruireMasque(const QString& texteGarde);
  // False when the key is refused.
  bool FiltrerTouche(QKeyEvent* evenement);

  QChar FSeparateur;
  QString FTexteVide;
};

}  // namespace kc::ui
