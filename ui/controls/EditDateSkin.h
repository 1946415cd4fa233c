#pragma once
// TNvbsSkinDateEdit: the skinned date edit. A one-line edit with the short
// date's input mask ("dd/MM/yyyy", blanks as spaces), 17 pixels high at
// creation, whose text is checked as it is typed (ValiderTexte): a complete
// date must exist and not be forbidden; while blanks remain, each part must
// be valid or still hold a blank (a day "35" or a month "13" is refused at
// once, a day part "12" with the rest blank is accepted). A button at the
// right drops down its TNvbsSkinPopupMonthCalendar; a day clicked there
// becomes the text. Forbidden days: the edit's JoursInterdits, MinDate and
// MaxDate (0: none), and the dates forbidden one by one in the calendar.
// IGestionCalendrier is forwarded to the calendar.

#include <QLineEdit>

#include "ui/controls/BaseControleSkin.h"
#include "ui/controls/CalendrierSkin.h"
#include "ui/controls/PersonnalisationCalendrier.h"

class QToolButton;

namespace kc::ui {

class TNvbsSkinDateEdit : public TBaseControleSkin<QLineEdit>, public IGestionCalendrier {
  Q_OBJECT

 public:
  explicit TNvbsSkinDateEdit(QWidget* parent = nullptr,
                             TNvbsSkinMonthCalendar::THorloge AHorloge = &Now);
  ~TNvbsSkinDateEdit() override;

  TbsDaysOfWeeks JoursInterdits() const { return FJoursInterdits; }
  // Stored and copied to the calendar.
  void SetJoursInterdits(TbsDaysOfWeeks AJours);
  TDateTime MinDate() const { return FMinDate; }
  TDateTime MaxDate() const { return FMaxDate; }
  void SetModeAffichageMois(TypeModeAffichageMois AMode) override;

  // The date shown; false when the text is no complete existing date.
  bool LireDate(TDateTime& ADate) const;
  // Shows the day of ADate.
  void SetDate(TDateTime ADate);

  // The date's own forbidden test (limits, week days, the calendar's dates).
  bool EstInterdite(TDateTime ADate) const;
  // Whether the text (blanks as spaces) is acceptable as typed.
  bool ValiderTexte(const QString& ATexte) const;

  void AjouterDateInterdite(TDateTime ADate) override;
  void AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) override;
  void AjouterDatesInterdites(std::span<const TDateTime> ADates) override;
  void SetDateMin(TDateTime ADate) override;
  void SetDateMax(TDateTime ADate) override;
  // Also forbids that week day in the edit itself (0 to 6 only).
  void AjouterJourInterdit(int AJour) override;

  TNvbsSkinPopupMonthCalendar& Calendrier() const { return *FCalendrier; }
  // Shows the calendar under the edit, on the date shown (today otherwise).
  void DeroulerCalendrier();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void JourChoisi(QObject* Sender);

  TbsDaysOfWeeks FJoursInterdits = 0;
  TDateTime FMinDate;
  TDateTime FMaxDate;
  TNvbsSkinPopupMonthCalendar* FCalendrier;
  QToolButton* FBouton;
};

}  // namespace kc::ui
