/*
 * Holds a time as masked text of five positions: hours at 0, separator at 2, minutes at 3. The
 * text is the only copy of the time; SetHeure writes it and GetHeure parses it, sharing the digit
 * reader with the key filter. A key press goes through FiltrerTouche, which lets the edit handle
 * it, refuses it, or writes a corrected hour itself.
 */
#include "ui/controls/EditHeure.h"

#include <QKeyEvent>

#include <cmath>

#include "ui/controls/FormatsFrancais.h"

namespace kc::ui {

namespace {

// The characters that have a meaning in a Qt input mask.
bool CaractereDeMasque(QChar c) { return QStringLiteral("AaNnXx90DdHhBb#><![]{}\\;").contains(c); }

// Two characters read as a number, spaces as zeros; false when they are not
// digits.
bool LireDeuxChiffres(const QString& texte, int position, int& valeur) {
  valeur = 0;
  for (int i = position; i < position + 2; ++i) {
    const QChar c = i < texte.size() ? texte[i] : QChar(u' ');
    if (c == u' ') {
      // A blank counts as a zero in its place: "1 " reads as 10 and " 1" as 1.
      valeur *= 10;
    } else if (c.isDigit()) {
      valeur = valeur * 10 + c.digitValue();
    } else {
      return false;
    }
  }
  return true;
}

bool LireHeureMinutes(const QString& texte, int& heures, int& minutes) {
  return LireDeuxChiffres(texte, 0, heures) && LireDeuxChiffres(texte, 3, minutes);
}

QString DeuxChiffres(int valeur) { return QStringLiteral("%1").arg(valeur, 2, 10, QChar(u'0')); }

}  // namespace

TNvEditHeure::TNvEditHeure(QWidget* parent) : QLineEdit(parent), FSeparateur(QChar(SeparateurHeure())) {
  ConstruireMasque(QString());
}

void TNvEditHeure::ConstruireMasque(const QString& texteGarde) {
  // A separator with a meaning of its own in the mask is escaped; the backslash is not displayed,
  // so the positions hold.
  const QString separateur = CaractereDeMasque(FSeparateur) ? QStringLiteral("\\") + FSeparateur : QString(FSeparateur);
  setInputMask(QStringLiteral("09") + separateur + QStringLiteral("99; "));
  setText(QString());
  // Taken from the mask just set, as the reference for EstVide, before any kept time is put back.
  FTexteVide = displayText();
  if (texteGarde.size() >= 5) setText(texteGarde.left(2) + FSeparateur + texteGarde.mid(3, 2));
}

void TNvEditHeure::SetSeparateur(QChar ASeparateur) {
  // Must be read first, since ConstruireMasque clears the text.
  const QString garde = displayText();
  FSeparateur = ASeparateur;
  ConstruireMasque(garde);
}

void TNvEditHeure::SetHeure(TDateTime AHeure) {
  const double jours = AHeure.Valeur();
  const double fraction = jours - std::floor(jours);
  // The small margin keeps an exact minute from falling to the one before through rounding; the
  // modulo brings 1440, reached just before midnight, back to 0.
  const int minutesDuJour = static_cast<int>(std::floor(fraction * 1440 + 1e-6)) % 1440;
  setText(DeuxChiffres(minutesDuJour / 60) + FSeparateur + DeuxChiffres(minutesDuJour % 60));
}

TDateTime TNvEditHeure::GetHeure() {
  int heures = 0;
  int minutes = 0;
  if (!LireHeureMinutes(displayText(), heures, minutes)) heures = minutes = 0;
  const TDateTime heure((heures * 60 + minutes) / 1440.0);
  SetHeure(heure);
  return heure;
}

bool TNvEditHeure::EstVide() const { return displayText().compare(FTexteVide, Qt::CaseInsensitive) == 0; }

bool TNvEditHeure::FiltrerTouche(QKeyEvent* evenement) {
  const int touche = evenement->key();
  if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Backspace) return true;
  const QString frappe = evenement->text();
  if (frappe.size() != 1 || !frappe[0].isPrint()) return true;
  if (hasSelectedText() && selectionLength() > 1) setSelection(selectionStart(), 1);
  int position = hasSelectedText() ? selectionStart() : cursorPosition();
  QString texte = displayText();
  QChar chiffre = frappe[0];
  if (chiffre.isDigit()) {
    if (position < texte.size()) texte[position] = chiffre;
  }
  int heures = 0;
  int minutes = 0;
  if (!LireHeureMinutes(texte, heures, minutes)) return false;
  if (heures <= 23 && minutes <= 59) return true;
  if (heures < 24 || position != 0 || minutes > 59) return false;
  // The hours become 23 on the first digit.
  if (heures >= 30) chiffre = u'2';
  // Typing 5 over blank hours reads as 50, which set chiffre to 2; between 24 and 29 it was 2
  // already.
  texte[0] = chiffre;
  texte[1] = u'3';
  setText(texte);
  setCursorPosition(3);
  // The text is already written, so the edit must not handle the key again.
  return false;
}

void TNvEditHeure::keyPressEvent(QKeyEvent* evenement) {
  if (!FiltrerTouche(evenement)) {
    evenement->accept();
    return;
  }
  QLineEdit::keyPressEvent(evenement);
}

}  // namespace kc::ui
