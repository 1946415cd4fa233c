/*
 * Keeps a date edit, its mask, its validator and its drop-down calendar in step. Typed text passes
 * through the validator to ValiderTexte, which applies EstInterdite once no blank is left. A day
 * clicked in the calendar comes back through JourChoisi and SetDate, the same path a caller uses
 * to show a date. Limits and week days are held both here, for the typed text, and in the
 * calendar; single forbidden dates are kept in the calendar alone, which EstInterdite asks.
 */
#include "ui/controls/EditDateSkin.h"

#include <QDate>
#include <QStringList>
#include <QToolButton>
#include <QValidator>

#include "core/base/Exception.h"
#include "ui/controls/FormatsFrancais.h"

namespace kc::ui {

namespace edit_date_skin {

// The edit's text as it is typed, accepted or refused.
class TValidateurDate : public QValidator {
 public:
  explicit TValidateurDate(TNvbsSkinDateEdit& edit) : QValidator(&edit), FEdit(edit) {}
  State validate(QString& texte, int&) const override {
    // Intermediate is not used: a half-typed date is Acceptable too, so LireDate, not the
    // validator, tells whether the date is complete.
    return FEdit.ValiderTexte(texte) ? Acceptable : Invalid;
  }

 private:
  TNvbsSkinDateEdit& FEdit;
};

bool QueDesChiffres(const QString& texte) {
  if (texte.isEmpty()) return false;
  for (QChar c : texte)
    if (!c.isDigit()) return false;
  return true;
}

// The date-format test: exactly the two separators of the short date.
bool FormatDate(const QString& texte) { return texte.count(QChar(SeparateurDate())) == 2; }

// The Qt mask of the short date: a required digit for each letter.
QString MasqueDate() {
  QString masque = QString::fromLatin1(FormatDateCourte());
  for (QChar& c : masque)
    if (c.isLetter()) c = u'9';
  // The character after the semicolon is the mask's blank; ValiderTexte takes a space to mean a
  // position not yet filled.
  return masque + QStringLiteral("; ");
}

enum class TPartie { Jour, Mois, Annee };

}  // namespace edit_date_skin

using namespace edit_date_skin;

TNvbsSkinDateEdit::TNvbsSkinDateEdit(QWidget* parent, TNvbsSkinMonthCalendar::THorloge AHorloge)
    : TBaseControleSkin(parent, HauteurControleSkin) {
  setInputMask(MasqueDate());
  setValidator(new TValidateurDate(*this));
  FCalendrier = new TNvbsSkinPopupMonthCalendar(this, AHorloge);
  FCalendrier->hide();
  FCalendrier->OnNumberClick = TNotifyEvent(this, &TNvbsSkinDateEdit::JourChoisi);
  FBouton = new QToolButton(this);
  FBouton->setArrowType(Qt::DownArrow);
  FBouton->setFocusPolicy(Qt::NoFocus);
  // Without this the button would inherit the text cursor of the edit around it.
  FBouton->setCursor(Qt::ArrowCursor);
  connect(FBouton, &QToolButton::clicked, this, [this] { DeroulerCalendrier(); });
}

TNvbsSkinDateEdit::~TNvbsSkinDateEdit() = default;

void TNvbsSkinDateEdit::resizeEvent(QResizeEvent* evenement) {
  TBaseControleSkin::resizeEvent(evenement);
  const int cote = height();
  FBouton->setGeometry(width() - cote, 0, cote, cote);
  // Keeps the text clear of the button, which covers a square as wide as the edit is high.
  setTextMargins(0, 0, cote, 0);
}

void TNvbsSkinDateEdit::SetJoursInterdits(TbsDaysOfWeeks AJours) {
  FJoursInterdits = AJours & 0x7F;
  FCalendrier->SetJoursInterdits(FJoursInterdits);
}

void TNvbsSkinDateEdit::SetModeAffichageMois(TypeModeAffichageMois AMode) { FCalendrier->SetModeAffichageMois(AMode); }

bool TNvbsSkinDateEdit::LireDate(TDateTime& ADate) const {
  // displayText keeps the blanks that text() would strip, so a half-filled date fails to parse;
  // ADate is then left untouched.
  const QDate date = QDate::fromString(displayText(), QString::fromLatin1(FormatDateCourte()));
  if (!date.isValid() || date.year() < 1 || date.year() > 9999) return false;
  ADate = EncodeDate(date.year(), date.month(), date.day());
  return true;
}

void TNvbsSkinDateEdit::SetDate(TDateTime ADate) {
  const TDateDecomposee d = DecodeDateTime(calendrier_skin::JourEntier(ADate));
  setText(QDate(d.Annee, d.Mois, d.Jour).toString(QString::fromLatin1(FormatDateCourte())));
}

bool TNvbsSkinDateEdit::EstInterdite(TDateTime ADate) const {
  if (FMinDate.Valeur() != 0 && ADate < FMinDate) return true;
  if (FMaxDate.Valeur() != 0 && ADate > FMaxDate) return true;
  // The minus 1 turns the weekday number into the 0 to 6 bit index that AjouterJourInterdit also
  // sets.
  if (JourDans(FJoursInterdits, calendrier_skin::JourSemaine(ADate) - 1)) return true;
  return FCalendrier->DatesInterdites().Contains(calendrier_skin::JourEntier(ADate));
}

bool TNvbsSkinDateEdit::ValiderTexte(const QString& ATexte) const {
  const QChar separateur(SeparateurDate());
  // In this sample day 31, month 12 and year 9999 all differ, so each value tells which part
  // stands at that position and is also its largest allowed value.
  const QString echantillon = QDate(9999, 12, 31).toString(QString::fromLatin1(FormatDateCourte()));
  QString sansBlancs = ATexte;
  sansBlancs.remove(u' ');
  if (FormatDate(echantillon) != FormatDate(sansBlancs)) return false;
  // Which part is which, from the sample's values.
  const QStringList modele = echantillon.split(separateur);
  const QStringList avecBlancs = ATexte.split(separateur);
  const QStringList parties = sansBlancs.split(separateur);
  if (modele.size() != 3 || avecBlancs.size() != 3 || parties.size() != 3) return false;
  TPartie genres[3];
  int maxima[3];
  bool moisEnLettres = false;
  for (int i = 0; i < 3; ++i) {
    bool nombre = false;
    const int valeur = modele[i].toInt(&nombre);
    maxima[i] = valeur;
    if (!nombre) {
      genres[i] = TPartie::Mois;
      moisEnLettres = true;
    } else if (valeur == 12) {
      genres[i] = TPartie::Mois;
    } else if (valeur == 31) {
      genres[i] = TPartie::Jour;
    } else {
      genres[i] = TPartie::Annee;
    }
  }
  bool valides[3];
  int valeurs[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const QString& partie = parties[i];
    const bool chiffres = QueDesChiffres(partie);
    valeurs[i] = chiffres ? partie.toInt() : 0;
    if (genres[i] == TPartie::Mois && moisEnLettres) {
      valides[i] = true;
    } else if (genres[i] == TPartie::Annee) {
      valides[i] = chiffres && valeurs[i] > 0 && valeurs[i] <= maxima[i];
    } else if (partie.size() == 1) {
      // A lone digit is judged as the first of two: 0 or 1 for a month, 0 to 3 for a day.
      valides[i] = chiffres && valeurs[i] < (genres[i] == TPartie::Mois ? 2 : 4);
    } else {
      valides[i] = chiffres && valeurs[i] > 0 && valeurs[i] <= maxima[i];
    }
  }
  if (!ATexte.contains(u' ')) {
    if (!valides[0] || !valides[1] || !valides[2]) return false;
    int jour = 0, mois = 0, annee = 0;
    for (int i = 0; i < 3; ++i) {
      if (genres[i] == TPartie::Jour) jour = valeurs[i];
      if (genres[i] == TPartie::Mois) mois = valeurs[i];
      if (genres[i] == TPartie::Annee) annee = valeurs[i];
    }
    // The ranges alone would let 31/04 through; the length of that month in that year decides.
    if (mois < 1 || jour < 1 || jour > calendrier_skin::JoursDansMois(annee, mois)) return false;
    return !EstInterdite(EncodeDate(annee, mois, jour));
  }
  for (int i = 0; i < 3; ++i)
    if (!valides[i] && !avecBlancs[i].contains(u' ')) return false;
  return true;
}

void TNvbsSkinDateEdit::AjouterDateInterdite(TDateTime ADate) { FCalendrier->AjouterDateInterdite(ADate); }

void TNvbsSkinDateEdit::AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) {
  FCalendrier->AjouterPeriodeInterdite(ADebut, AFin);
}

void TNvbsSkinDateEdit::AjouterDatesInterdites(std::span<const TDateTime> ADates) {
  FCalendrier->AjouterDatesInterdites(ADates);
}

void TNvbsSkinDateEdit::SetDateMin(TDateTime ADate) {
  FMinDate = ADate;
  FCalendrier->SetDateMin(ADate);
}

void TNvbsSkinDateEdit::SetDateMax(TDateTime ADate) {
  FMaxDate = ADate;
  FCalendrier->SetDateMax(ADate);
}

void TNvbsSkinDateEdit::AjouterJourInterdit(int AJour) {
  FCalendrier->AjouterJourInterdit(AJour);
  // The range test guards the shift; day 6 sets 0x40, the highest bit that SetJoursInterdits
  // keeps.
  if (AJour >= 0 && AJour <= 6) FJoursInterdits |= static_cast<TbsDaysOfWeeks>(1u << AJour);
}

void TNvbsSkinDateEdit::DeroulerCalendrier() {
  TDateTime date;
  FCalendrier->SetDate(LireDate(date) ? date : FCalendrier->Aujourdhui());
  FCalendrier->move(mapToGlobal(QPoint(0, height())));
  FCalendrier->show();
}

void TNvbsSkinDateEdit::JourChoisi(QObject*) {
  SetDate(FCalendrier->Date());
  FCalendrier->hide();
  setFocus();
}

}  // namespace kc::ui
