#pragma once
// TNvbsSkinMonthCalendar: the month calendar. A rounded band at the top
// holds a month combo box and a year spin edit (or, in range mode, one combo
// box listing every month of the range with its year); below, the short day
// names and six weeks of days from FirstDayOfWeek, in the colours of the
// skin's colour set (the "Souris" set until a skin comes). The chosen day is
// circled by a filled ring, today by an open one. Forbidden days (before
// DateMin, after DateMax, on JoursInterdits, or listed one by one) are
// shown in italics and refuse clicks; a click on an allowed day sets Date
// and fires OnNumberClick. The calendar paints into an image of its size
// copied to the screen in one operation.
// TNvbsSkinPopupMonthCalendar is the same calendar as a popup window (a
// click outside closes it; showing it does not take the activation) with a
// rounded one-pixel outline.

#include <QWidget>

#include <string>
#include <vector>

#include "core/xi/Listes.h"
#include "ui/controls/Arrondi.h"
#include "ui/controls/BaseControleSkin.h"
#include "ui/controls/Evenements.h"
#include "ui/controls/PersonnalisationCalendrier.h"
#include "ui/controls/skin/JeuxCouleurs.h"

class QImage;

namespace kc::ui {

class TNvbsSkinComboBox;
class TNvbsSkinSpinEdit;
class TNvPanelArrondi;

// The calendar's date arithmetic (whole days from the date's serial number).
namespace calendrier_skin {
// 1 for Sunday .. 7 for Saturday.
int JourSemaine(TDateTime ADate);
int JoursDansMois(int AAnnee, int AMois);
// The date moved by years and months: the month carries into the year both
// ways, the day reduced to the new month's length, the time of day kept.
TDateTime DeplacerDate(TDateTime ADate, int AAnnees, int AMois);
// The number of the first cell of the grid in its month: 2 - c, where c is
// the first day's column (-5 when it falls in the last column).
int PremierNumeroGrille(int AJourSemainePremier, TbsDaysOfWeek AFirstDayOfWeek);
// The day of the date (its time of day dropped).
TDateTime JourEntier(TDateTime ADate);
}  // namespace calendrier_skin

// A month of the month list: its first day.
struct TypeInfosMois {
  TDateTime Date;
  std::string Libelle;
  bool operator==(const TypeInfosMois&) const = default;
};

class TNvbsSkinMonthCalendar : public TBaseControleSkin<QWidget>, public IGestionCalendrier {
  Q_OBJECT

 public:
  using THorloge = TDateTime (*)();

  // AHorloge gives now (the date at creation, today's ring).
  explicit TNvbsSkinMonthCalendar(QWidget* parent = nullptr, THorloge AHorloge = &Now);
  ~TNvbsSkinMonthCalendar() override;

  TDateTime Date() const { return FDate; }
  // Brought within DateMin and DateMax (when set); the header follows.
  void SetDate(TDateTime ADate);
  TbsDaysOfWeeks JoursInterdits() const { return FJoursInterdits; }
  void SetJoursInterdits(TbsDaysOfWeeks AJours);
  TDateTime DateMin() const { return FDateMin; }
  TDateTime DateMax() const { return FDateMax; }
  TypeModeAffichageMois ModeAffichageMois() const { return FModeAffichageMois; }
  TbsDaysOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TbsDaysOfWeek AJour);
  bool BoldDays() const { return FBoldDays; }
  void SetBoldDays(bool ABoldDays);
  const TypeEnsembleDateTime& DatesInterdites() const { return FDatesInterdites; }
  // The month list as the combo box shows it.
  const std::vector<TypeInfosMois>& ListeMois() const { return FListeMois; }
  // Range mode: the range mode asked for, with both limits set.
  bool ModePlage() const;

  // Before DateMin, after DateMax (each when set), on a forbidden week day,
  // or a forbidden whole day.
  bool EstInterdite(TDateTime ADate) const;
  // The date of a cell of the grid (row 0..5, column 0..6).
  TDateTime DateCellule(int ALigne, int AColonne) const;
  // The cell's centre as painted.
  QPoint CentreCellule(int ALigne, int AColonne) const;
  // Today (the day of the calendar's clock).
  TDateTime Aujourdhui() const;

  void AjouterDateInterdite(TDateTime ADate) override;
  void AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) override;
  void AjouterDatesInterdites(std::span<const TDateTime> ADates) override;
  void SetDateMin(TDateTime ADate) override;
  void SetDateMax(TDateTime ADate) override;
  void SetModeAffichageMois(TypeModeAffichageMois AMode) override;
  void AjouterJourInterdit(int AJour) override;

  // The skin data; the combo box and the spin edit get it too; the colour
  // set is copied, the background becomes CouleurLight, the band
  // CouleurFoncee.
  void SetSkinDataPack(TNvbsSkinData* ASkinData) override;
  const TJeuxCouleurs& JeuCouleurs() const { return FJeuCouleurs; }

  TNvbsSkinComboBox& ComboMois() const { return *FComboMois; }
  TNvbsSkinSpinEdit& SpinAnnee() const { return *FSpinAnnee; }
  TNvPanelArrondi& Bandeau() const { return *FBandeau; }

  // A click on an allowed day, after Date was set.
  TNotifyEvent OnNumberClick;
  // The month or the year changed from the header.
  TNotifyEvent OnClick;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  // The calendar's picture, on the image of its size.
  virtual void Dessiner(QImage& AImage);

 private:
  struct TDisposition {
    int LargeurColonne = 0;
    int LigneY = 0;
    int HauteurLigne = 0;
    int NomsY = 0;
  };
  TDisposition Disposition() const;
  void DisposerBandeau();
  void RafraichirEntete();
  std::vector<TypeInfosMois> ConstruireListeMois() const;
  void ComboChange(int AIndice);
  void SpinChange(int AAnnee);

  THorloge FHorloge;
  TDateTime FDate;
  TDateTime FDateMin;
  TDateTime FDateMax;
  TbsDaysOfWeeks FJoursInterdits = 0;
  TypeEnsembleDateTime FDatesInterdites;
  std::vector<TypeInfosMois> FListeMois;
  TypeModeAffichageMois FModeAffichageMois = TypeModeAffichageMois::MAM_AnneeCivile;
  TbsDaysOfWeek FFirstDayOfWeek = Mon;
  bool FBoldDays = false;
  bool FMiseAJourEntete = false;
  TJeuxCouleurs FJeuCouleurs;
  TNvPanelArrondi* FBandeau;
  TNvbsSkinComboBox* FComboMois;
  TNvbsSkinSpinEdit* FSpinAnnee;

 protected:
  // Whether a frame is drawn round the calendar (the popup has its outline).
  bool FCadre = true;
};

class TNvbsSkinPopupMonthCalendar : public TNvbsSkinMonthCalendar, public TAvecArrondi {
  Q_OBJECT

 public:
  explicit TNvbsSkinPopupMonthCalendar(QWidget* parent = nullptr, THorloge AHorloge = &Now);
  ~TNvbsSkinPopupMonthCalendar() override;

  // The outline's border colours become CouleurFoncee too.
  void SetSkinDataPack(TNvbsSkinData* ASkinData) override;

 protected:
  void Dessiner(QImage& AImage) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  TRegionArrondi FRegion;
};

}  // namespace kc::ui
