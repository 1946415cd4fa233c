/*
 * Paints a month calendar of six weeks by seven days under a header band that holds a month list
 * and a year field, and turns mouse clicks into dates. FDate is the state everything follows: the
 * band, the grid and the clicks are all worked out from its month. A choice in the band or a click
 * on a day goes through SetDate, which holds the date within the bounds, then RafraichirEntete
 * brings the band back in step and repaints. Painting and hit testing share Disposition and
 * DateCellule, so a change to the layout must suit both. The popup variant adds a window without
 * frame and rounded corners to the same drawing.
 */
#include "ui/controls/CalendrierSkin.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/base/CouleursQt.h"
#include "ui/controls/BoitesSkin.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/ComboSkin.h"
#include "ui/controls/FormatsFrancais.h"
#include "ui/controls/PanelArrondi.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace calendrier_skin {

namespace {

// Truncation toward zero gives the right day on both sides of day 0, because before it the time of
// day is counted away from zero: -1.25 is a quarter of the way through day -1.
int64_t NumeroJour(TDateTime ADate) { return static_cast<int64_t>(std::trunc(ADate.Valeur())); }

void Decomposer(TDateTime ADate, int& annee, int& mois, int& jour) {
  const TDateDecomposee d = DecodeDateTime(TDateTime(static_cast<double>(NumeroJour(ADate))));
  annee = d.Annee;
  mois = d.Mois;
  jour = d.Jour;
}

}  // namespace

// Gives 1 for Sunday to 7 for Saturday; callers subtract 1 to get the numbering from 0 of the day
// sets. Day 0 gives 6 % 7 + 1 = 7.
int JourSemaine(TDateTime ADate) {
  // 30 December 1899 was a Saturday.
  const int64_t n = NumeroJour(ADate);
  // The second modulo is for negative day numbers, where % gives a negative remainder: for n = -8,
  // -2 becomes 5, and the result is 6, a Friday.
  return static_cast<int>(((n + 6) % 7 + 7) % 7) + 1;
}

int JoursDansMois(int AAnnee, int AMois) {
  static constexpr std::array<int, 12> jours{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must come before the table is read, since the month is its index; 0 tells the caller that
  // there is no such month.
  if (AMois < 1 || AMois > 12) return 0;
  const bool bissextile = (AAnnee % 4 == 0 && AAnnee % 100 != 0) || AAnnee % 400 == 0;
  return jours[size_t(AMois - 1)] + (AMois == 2 && bissextile ? 1 : 0);
}

// Moves by whole months and keeps the time of day. The date is turned into a count of months, so
// years and months can be added with any sign: November 2023 with +1 year and -9 months gives
// 24286 + 12 - 9 = 24289, which is 2024 * 12 + 1, so February 2024.
TDateTime DeplacerDate(TDateTime ADate, int AAnnees, int AMois) {
  int annee = 0, mois = 0, jour = 0;
  Decomposer(ADate, annee, mois, jour);
  // The time of day, also of a date before 1900 (day minus time).
  const double heure = std::fabs(ADate.Valeur() - std::trunc(ADate.Valeur()));
  const int64_t total = int64_t(annee) * 12 + (mois - 1) + int64_t(AAnnees) * 12 + AMois;
  // Within the years a date can have: 1 to 9999.
  const int64_t borne = std::clamp<int64_t>(total, 12, 9999 * 12 + 11);
  annee = static_cast<int>(borne / 12);
  mois = static_cast<int>(borne % 12) + 1;
  // A day that the target month lacks falls back on its last one: 31 January 2024 plus one month
  // gives 29 February.
  jour = std::min(jour, JoursDansMois(annee, mois));
  const double jourDeplace = EncodeDate(annee, mois, jour).Valeur();
  // The time is added away from zero, so a move across day 0 changes its sign along with the
  // day's.
  return TDateTime(jourDeplace >= 0 ? jourDeplace + heure : jourDeplace - heure);
}

// The number to put in the first cell, where 1 is the first of the month and 0 or less falls in
// the month before. With weeks starting on Monday (1), a month starting on Wednesday (4) gives c =
// 3 and -1, so the third column gets 1. When c is 0 the first of the month is in the last column,
// hence -5.
int PremierNumeroGrille(int AJourSemainePremier, TbsDaysOfWeek AFirstDayOfWeek) {
  const int c = (AJourSemainePremier - int(AFirstDayOfWeek) + 7) % 7;
  return c == 0 ? -5 : 2 - c;
}

int Annee(TDateTime ADate) {
  int a = 0, m = 0, j = 0;
  Decomposer(ADate, a, m, j);
  return a;
}

int Mois(TDateTime ADate) {
  int a = 0, m = 0, j = 0;
  Decomposer(ADate, a, m, j);
  return m;
}

TDateTime PremierDuMois(int AAnnee, int AMois) { return EncodeDate(AAnnee, AMois, 1); }

TDateTime JourEntier(TDateTime ADate) { return TDateTime(std::trunc(ADate.Valeur())); }

// The rectangles of a ring round (x, y): the fifteen common ones, then the
// selection's three (closed) or today's two (open at the top left).
std::vector<TRect> RectanglesAnneau(int x, int y, bool selection) {
  std::vector<TRect> r{
      {x + 2, y - 6, x + 8, y - 4},    {x + 7, y - 5, x + 11, y - 3},  {x + 11, y - 4, x + 13, y - 3},
      {x + 11, y - 3, x + 14, y - 2},  {x + 12, y - 2, x + 14, y + 3}, {x + 10, y + 3, x + 13, y + 4},
      {x + 6, y + 4, x + 11, y + 6},   {x - 10, y + 5, x + 7, y + 7},  {x - 12, y + 4, x - 9, y + 6},
      {x - 14, y + 3, x - 12, y + 5},  {x - 15, y + 2, x - 13, y + 3}, {x - 16, y + 1, x - 14, y + 2},
      {x - 15, y, x - 13, y + 1},      {x - 14, y - 2, x - 12, y},     {x - 12, y - 3, x - 10, y - 1},
  };
  if (selection) {
    r.insert(r.end(), {{x - 10, y - 4, x - 7, y - 2}, {x - 7, y - 5, x - 5, y - 4}, {x - 5, y - 6, x + 2, y - 5}});
  } else {
    r.insert(r.end(), {{x - 10, y - 4, x - 8, y - 2}, {x - 16, y - 7, x + 3, y - 5}});
  }
  return r;
}

// The pixels of the ring and of what a flood fill from (x - 11, y + 1)
// reaches inside it, within the ring's box (x - 16, y - 7) .. (x + 14, y + 7).
std::vector<TPoint> PixelsAnneauPlein(int x, int y) {
  constexpr int gauche = -16, haut = -7, largeur = 30, hauteur = 14;
  // The ring is drawn at the origin and shifted by (gauche, haut) to keep the indices positive.
  // Cells are 0 when free, 1 on the ring and 2 once filled.
  std::array<std::array<uint8_t, largeur>, hauteur> grille{};
  for (const TRect& r : RectanglesAnneau(0, 0, true))
    for (int j = r.Top; j < r.Bottom; ++j)
      for (int i = r.Left; i < r.Right; ++i)
        if (i >= gauche && i < gauche + largeur && j >= haut && j < haut + hauteur) grille[j - haut][i - gauche] = 1;
  std::vector<TPoint> pile{{-11 - gauche, 1 - haut}};
  while (!pile.empty()) {
    const TPoint p = pile.back();
    pile.pop_back();
    // A cell can be stacked several times by its neighbours; those already marked are dropped
    // here, which also ends the loop.
    if (p.X < 0 || p.Y < 0 || p.X >= largeur || p.Y >= hauteur || grille[p.Y][p.X]) continue;
    grille[p.Y][p.X] = 2;
    // Only the four direct neighbours are followed: the ring has corners that touch diagonally,
    // and a fill in eight directions would leak out through them.
    pile.insert(pile.end(), {{p.X + 1, p.Y}, {p.X - 1, p.Y}, {p.X, p.Y + 1}, {p.X, p.Y - 1}});
  }
  std::vector<TPoint> pixels;
  for (int j = 0; j < hauteur; ++j)
    for (int i = 0; i < largeur; ++i)
      if (grille[j][i]) pixels.push_back({x + gauche + i, y + haut + j});
  return pixels;
}

}  // namespace calendrier_skin

using namespace calendrier_skin;

namespace {
constexpr int KHauteurBandeau = 29;
// Zero stands for a bound that is not set, so day 0 itself at midnight cannot serve as a bound.
bool DateDefinie(TDateTime ADate) { return ADate.Valeur() != 0; }
}  // namespace

TNvbsSkinMonthCalendar::TNvbsSkinMonthCalendar(QWidget* parent, THorloge AHorloge)
    : TBaseControleSkin(parent), FHorloge(AHorloge), FJeuCouleurs(JeuCouleursSouris()) {
  resize(200, 150);
  FDate = FHorloge();
  FBandeau = new TNvPanelArrondi(this);
  FBandeau->SetParentRayonCourbure(false);
  FBandeau->SetParentCoinsArrondis(false);
  FBandeau->SetRayonCourbure(8);
  FBandeau->SetCoinsArrondis(Coins({akBasGauche, akBasDroit}));
  FBandeau->SetColor(FJeuCouleurs.CouleurFoncee);
  FComboMois = new TNvbsSkinComboBox(FBandeau);
  FComboMois->SetDropDownCount(12);
  FSpinAnnee = new TNvbsSkinSpinEdit(FBandeau);
  FSpinAnnee->setRange(0, 9999);
  FSpinAnnee->resize(60, 17);
  connect(FComboMois, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!FMiseAJourEntete) ComboChange(i);
  });
  connect(FSpinAnnee, &QSpinBox::valueChanged, this, [this](int annee) {
    if (!FMiseAJourEntete) SpinChange(annee);
  });
  // The band is laid out and filled once both fields exist and are connected; filling it builds
  // the first month list.
  DisposerBandeau();
  RafraichirEntete();
}

TNvbsSkinMonthCalendar::~TNvbsSkinMonthCalendar() = default;

TDateTime TNvbsSkinMonthCalendar::Aujourdhui() const { return JourEntier(FHorloge()); }

// The list runs over all the months between the bounds only when both are set; with one missing,
// the calendar falls back on the months of a single year and the year field.
bool TNvbsSkinMonthCalendar::ModePlage() const {
  return FModeAffichageMois == TypeModeAffichageMois::MAM_TousEntreMinEtMax && DateDefinie(FDateMin) &&
         DateDefinie(FDateMax);
}

// Brings the date back to the nearer bound instead of refusing it. The upper bound is tested last,
// so it wins if the two are crossed.
void TNvbsSkinMonthCalendar::SetDate(TDateTime ADate) {
  if (DateDefinie(FDateMin) && ADate < FDateMin) ADate = FDateMin;
  if (DateDefinie(FDateMax) && ADate > FDateMax) ADate = FDateMax;
  FDate = ADate;
  RafraichirEntete();
}

void TNvbsSkinMonthCalendar::SetJoursInterdits(TbsDaysOfWeeks AJours) {
  // Keeps the seven day bits, bit 0 being Sunday.
  FJoursInterdits = AJours & 0x7F;
  update();
}

void TNvbsSkinMonthCalendar::SetFirstDayOfWeek(TbsDaysOfWeek AJour) {
  FFirstDayOfWeek = AJour;
  update();
}

void TNvbsSkinMonthCalendar::SetBoldDays(bool ABoldDays) {
  FBoldDays = ABoldDays;
  update();
}

// Painting and clicks both ask this method, so a day shown as forbidden cannot be clicked. SetDate
// checks the bounds alone: code can still set a forbidden day.
bool TNvbsSkinMonthCalendar::EstInterdite(TDateTime ADate) const {
  if (DateDefinie(FDateMin) && ADate < FDateMin) return true;
  if (DateDefinie(FDateMax) && ADate > FDateMax) return true;
  if (JourDans(FJoursInterdits, JourSemaine(ADate) - 1)) return true;
  // The set is filled with whole days, so the time must be removed before the search.
  return FDatesInterdites.Contains(JourEntier(ADate));
}

void TNvbsSkinMonthCalendar::AjouterDateInterdite(TDateTime ADate) {
  FDatesInterdites.Add(JourEntier(ADate));
  update();
}

// Both end days are included; a first day later than AFin adds nothing.
void TNvbsSkinMonthCalendar::AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) {
  for (TDateTime jour = JourEntier(ADebut); jour <= AFin; jour = TDateTime(jour.Valeur() + 1))
    FDatesInterdites.Add(jour);
  update();
}

void TNvbsSkinMonthCalendar::AjouterDatesInterdites(std::span<const TDateTime> ADates) {
  for (TDateTime d : ADates) FDatesInterdites.Add(JourEntier(d));
  update();
}

void TNvbsSkinMonthCalendar::SetDateMin(TDateTime ADate) {
  if (ADate == FDateMin) return;
  FDateMin = ADate;
  // FDate moves before the year field gets its new minimum. If that minimum changes the field's
  // value, valueChanged calls SpinChange, which then finds the year of FDate already equal and
  // does nothing.
  if (DateDefinie(ADate) && ADate > FDate) FDate = ADate;
  FSpinAnnee->setMinimum(DateDefinie(ADate) ? Annee(ADate) : 0);
  DisposerBandeau();
  RafraichirEntete();
}

void TNvbsSkinMonthCalendar::SetDateMax(TDateTime ADate) {
  if (ADate == FDateMax) return;
  FDateMax = ADate;
  // As for the minimum, FDate comes first so that SpinChange has nothing to do when the new
  // maximum lowers the field's value.
  if (DateDefinie(ADate) && ADate < FDate) FDate = ADate;
  FSpinAnnee->setMaximum(DateDefinie(ADate) ? Annee(ADate) : 9999);
  DisposerBandeau();
  RafraichirEntete();
}

void TNvbsSkinMonthCalendar::SetModeAffichageMois(TypeModeAffichageMois AMode) {
  if (AMode == FModeAffichageMois) return;
  FModeAffichageMois = AMode;
  // The mode changes the width of the list and whether the year field shows, so the band is laid
  // out again before its contents.
  DisposerBandeau();
  RafraichirEntete();
}

void TNvbsSkinMonthCalendar::AjouterJourInterdit(int AJour) {
  // The seven week days are 0 to 6: any other value names no day.
  if (AJour < 0 || AJour > 6) return;
  FJoursInterdits |= static_cast<TbsDaysOfWeeks>(1u << AJour);
  update();
}

void TNvbsSkinMonthCalendar::SetSkinDataPack(TNvbsSkinData* ASkinData) {
  TBaseControleSkin::SetSkinDataPack(ASkinData);
  // Without a skin, the colours already in use stay.
  if (!ASkinData) return;
  FComboMois->SetNvSkinData(ASkinData);
  FSpinAnnee->SetNvSkinData(ASkinData);
  // A skin without a colour set leaves the present one.
  if (!ASkinData->SkinJeuxCouleurs().EstVide()) FJeuCouleurs = ASkinData->SkinJeuxCouleurs();
  FBandeau->SetColor(FJeuCouleurs.CouleurFoncee);
  update();
}

void TNvbsSkinMonthCalendar::DisposerBandeau() {
  FBandeau->setGeometry(1, 1, width() - 1, KHauteurBandeau);
  // With a range, each label carries its year, so the list is wider and the year field is hidden.
  const bool plage = ModePlage();
  FComboMois->setGeometry(8, (KHauteurBandeau - FComboMois->height()) / 2, plage ? 150 : 100, 17);
  FSpinAnnee->setVisible(!plage);
  // right() in Qt is the last column inside the rectangle, hence the + 1 before the gap of 8: a
  // list at 8 that is 100 wide ends at 107 and the field starts at 116.
  FSpinAnnee->move(FComboMois->geometry().right() + 1 + 8, (KHauteurBandeau - FSpinAnnee->height()) / 2);
}

// Lists the months that can be chosen. Outside range mode these are the months of FDate's year,
// cut by a bound that falls in that same year: with a minimum in March 2024, 2024 starts at March
// and 2025 at January. Crossed bounds can give an empty list.
std::vector<TypeInfosMois> TNvbsSkinMonthCalendar::ConstruireListeMois() const {
  std::vector<TypeInfosMois> liste;
  int annee = 0, mois = 0, anneeFin = 0, moisFin = 0;
  if (ModePlage()) {
    annee = Annee(FDateMin);
    mois = Mois(FDateMin);
    anneeFin = Annee(FDateMax);
    moisFin = Mois(FDateMax);
  } else {
    annee = anneeFin = Annee(FDate);
    mois = DateDefinie(FDateMin) && Annee(FDateMin) == annee ? Mois(FDateMin) : 1;
    moisFin = DateDefinie(FDateMax) && Annee(FDateMax) == annee ? Mois(FDateMax) : 12;
  }
  const bool plage = ModePlage();
  while (annee < anneeFin || (annee == anneeFin && mois <= moisFin)) {
    std::string libelle = NomMoisLong(mois);
    // A range may hold the same month of several years, which the name alone would not tell apart.
    if (plage) libelle += " " + std::to_string(annee);
    liste.push_back({PremierDuMois(annee, mois), std::move(libelle)});
    if (++mois > 12) {
      mois = 1;
      ++annee;
    }
  }
  return liste;
}

// Brings the year field and the month list in step with FDate. While FMiseAJourEntete is set, the
// signals raised by these changes are ignored; otherwise they would come back as choices of the
// user.
void TNvbsSkinMonthCalendar::RafraichirEntete() {
  FMiseAJourEntete = true;
  const int annee = Annee(FDate);
  const int mois = Mois(FDate);
  FSpinAnnee->setValue(annee);
  std::vector<TypeInfosMois> liste = ConstruireListeMois();
  // The entries hold their dates as well as their labels, so a change of year counts as a new list
  // even when the month names are the same.
  const bool change = liste != FListeMois;
  if (change) {
    FListeMois = std::move(liste);
    FComboMois->Vider();
    for (const TypeInfosMois& m : FListeMois) FComboMois->addItem(QString::fromStdString(m.Libelle));
  }
  int indice = -1;
  for (size_t i = 0; i < FListeMois.size(); ++i)
    if (Annee(FListeMois[i].Date) == annee && Mois(FListeMois[i].Date) == mois) indice = int(i);
  // The month of FDate is not in the list: take the nearer end. For a list from March to June
  // 2024, September gives June and January gives March.
  if (indice < 0 && !FListeMois.empty()) {
    const int anneePremier = Annee(FListeMois.front().Date);
    const bool avant = anneePremier < annee || (anneePremier == annee && Mois(FListeMois.front().Date) <= mois);
    indice = avant ? int(FListeMois.size()) - 1 : 0;
  }
  FComboMois->setCurrentIndex(indice);
  FMiseAJourEntete = false;
  // After a new list, FDate follows the month now selected. The flag is already down and
  // FListeMois already replaced, so the nested call made through SetDate finds the same list and
  // stops there. OnClick is raised on this path too, even if the date was set by code.
  if (change && indice >= 0) ComboChange(indice);
  update();
}

// Moves FDate by the gap between its month and the chosen one, which keeps the day where that
// month has it. OnClick is raised even for a gap of zero.
void TNvbsSkinMonthCalendar::ComboChange(int AIndice) {
  if (AIndice < 0 || AIndice >= int(FListeMois.size())) return;
  const TDateTime choisi = FListeMois[size_t(AIndice)].Date;
  const int ecartAnnees = Annee(choisi) - Annee(FDate);
  const int ecartMois = Mois(choisi) - Mois(FDate);
  if (ecartAnnees != 0 || ecartMois != 0) SetDate(DeplacerDate(FDate, ecartAnnees, ecartMois));
  OnClick(this);
}

void TNvbsSkinMonthCalendar::SpinChange(int AAnnee) {
  // Years below 1761 are ignored, so passing values such as 202 while 2024 is being typed do not
  // move the date. The test for the same year stops the field's own updates from coming back.
  if (AAnnee < 1761 || AAnnee > 9999 || AAnnee == Annee(FDate)) return;
  SetDate(DeplacerDate(FDate, AAnnee - Annee(FDate), 0));
  OnClick(this);
}

// The measures shared by painting and clicks. Divisions are truncated, so a few pixels can remain
// at the right and bottom: a width of 200 gives columns of 28. In a very small control the row
// height can be zero or negative.
TNvbsSkinMonthCalendar::TDisposition TNvbsSkinMonthCalendar::Disposition() const {
  TDisposition d;
  d.LargeurColonne = (width() - 4) / 7;
  d.NomsY = KHauteurBandeau + 8;
  TFont police;
  d.LigneY = d.NomsY + TNvRetaillageObjet::HauteurTexteSelonPolice(police, "Wq") + 1;
  d.HauteurLigne = (height() - d.LigneY - 4) / 6;
  return d;
}

// The numbers simply run on past both ends of the month, which gives the days of its neighbours.
// In May 2024, which starts on a Wednesday, with weeks from Monday, the first cell has number -1,
// so the 1st minus 2 days: 29 April.
TDateTime TNvbsSkinMonthCalendar::DateCellule(int ALigne, int AColonne) const {
  const int annee = Annee(FDate);
  const int mois = Mois(FDate);
  const TDateTime premier = PremierDuMois(annee, mois);
  const int numero = PremierNumeroGrille(JourSemaine(premier), FFirstDayOfWeek) + ALigne * 7 + AColonne;
  return TDateTime(premier.Valeur() + numero - 1);
}

QPoint TNvbsSkinMonthCalendar::CentreCellule(int ALigne, int AColonne) const {
  const TDisposition d = Disposition();
  const int gauche = 2 + AColonne * d.LargeurColonne;
  // The 3 pixels under the line must match the top of the grid in mouseReleaseEvent, or clicks
  // would drift from the numbers.
  const int bas = d.LigneY + d.HauteurLigne * (ALigne + 1) + 3;
  return {gauche + d.LargeurColonne / 2, bas - d.HauteurLigne / 2};
}

void TNvbsSkinMonthCalendar::paintEvent(QPaintEvent*) {
  QImage image(size(), QImage::Format_RGB32);
  Dessiner(image);
  QPainter peintre(this);
  peintre.drawImage(0, 0, image);
}

// Draws at the control's own size, so the image must have that size.
void TNvbsSkinMonthCalendar::Dessiner(QImage& AImage) {
  if (AImage.isNull()) return;
  TCanvas canvas(AImage);
  const TRect client{0, 0, width(), height()};
  canvas.Brush.Color = FJeuCouleurs.CouleurLight;
  canvas.FillRect(client);
  if (FCadre) {
    canvas.Brush.Color = FJeuCouleurs.CouleurFoncee;
    EncadrerRectangle(canvas, client, 1);
  }
  // Keeps the text from painting a box over the selection's disc.
  canvas.ModeFond = TModeFond::Transparent;
  const TDisposition d = Disposition();
  // The day names.
  canvas.Font = TFont();
  for (int colonne = 0; colonne < 7; ++colonne) {
    const int jour = (int(FFirstDayOfWeek) + colonne) % 7;
    const std::string nom = NomJourCourt(jour);
    canvas.Font.Color = JourDans(FJoursInterdits, jour) ? FJeuCouleurs.CouleurLegere : clBlack;
    const int gauche = 2 + colonne * d.LargeurColonne;
    canvas.TextOut(gauche + (d.LargeurColonne - canvas.TextWidth(nom)) / 2, d.NomsY, nom);
  }
  canvas.Pen.Color = FJeuCouleurs.CouleurFoncee;
  canvas.MoveTo(1, d.LigneY);
  canvas.LineTo(client.Right - 1, d.LigneY);
  // The days.
  const int mois = Mois(FDate);
  const TDateTime aujourdhui = Aujourdhui();
  for (int ligne = 0; ligne < 6; ++ligne) {
    for (int colonne = 0; colonne < 7; ++colonne) {
      const TDateTime date = DateCellule(ligne, colonne);
      const QPoint centre = CentreCellule(ligne, colonne);
      const bool interdite = EstInterdite(date);
      canvas.Font = TFont();
      canvas.Font.Style = FBoldDays ? fsBold : 0;
      // The order of the cases matters: a forbidden day is shown as such even when it is the
      // current date.
      if (interdite) {
        canvas.Font.Color = FJeuCouleurs.CouleurClaire;
        canvas.Font.Style = fsItalic;
      } else if (date == FDate) {
        canvas.Brush.Color = clHighlight;
        for (const TPoint& p : PixelsAnneauPlein(centre.x(), centre.y()))
          canvas.FillRect({p.X, p.Y, p.X + 1, p.Y + 1});
        canvas.Font.Color = clWhite;
      } else if (Mois(date) == mois) {
        // Comparing the month alone is enough: 42 consecutive days never reach the same month of
        // another year.
        canvas.Font.Color = FJeuCouleurs.CouleurFoncee;
        canvas.Font.Style = 0;
      } else {
        canvas.Font.Color = FJeuCouleurs.CouleurMoyen2;
        canvas.Font.Style = fsItalic;
      }
      int annee = 0, m = 0, jour = 0;
      Decomposer(date, annee, m, jour);
      const std::string numero = std::to_string(jour);
      const TSize taille = canvas.TextExtent(numero);
      canvas.TextOut(centre.x() - taille.cx / 2, centre.y() - taille.cy / 2, numero);
      if (date == aujourdhui) {
        // Drawn last, so today's ring stays visible over the selection and the number.
        canvas.Brush.Color = FJeuCouleurs.CouleurFoncee;
        for (const TRect& r : RectanglesAnneau(centre.x(), centre.y(), false)) canvas.FillRect(r);
      }
    }
  }
}

void TNvbsSkinMonthCalendar::resizeEvent(QResizeEvent* evenement) {
  TBaseControleSkin::resizeEvent(evenement);
  DisposerBandeau();
}

void TNvbsSkinMonthCalendar::mouseReleaseEvent(QMouseEvent* evenement) {
  TBaseControleSkin::mouseReleaseEvent(evenement);
  if (evenement->button() != Qt::LeftButton) return;
  const TDisposition d = Disposition();
  const QPoint p = evenement->position().toPoint();
  const int haut = d.LigneY + 3;
  // Rejects sizes that cannot divide, and points left of or above the grid: division truncates
  // toward zero, so a slightly negative offset would otherwise count as the first column or row.
  if (d.LargeurColonne <= 0 || d.HauteurLigne <= 0 || p.x() < 1 || p.y() < haut) return;
  const int colonne = (p.x() - 1) / d.LargeurColonne;
  const int ligne = (p.y() - haut) / d.HauteurLigne;
  // The pixels left over by the truncated sizes fall here: at a width of 200, x = 197 gives column
  // 7.
  if (colonne > 6 || ligne > 5) return;
  const TDateTime date = DateCellule(ligne, colonne);
  if (EstInterdite(date)) return;
  // Set before the event, so that a handler reads the new date. A day of a neighbouring month also
  // turns the calendar to that month.
  SetDate(date);
  OnNumberClick(this);
}

TNvbsSkinPopupMonthCalendar::TNvbsSkinPopupMonthCalendar(QWidget* parent, THorloge AHorloge)
    : TNvbsSkinMonthCalendar(parent, AHorloge), TAvecArrondi(this) {
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The base's square frame is left out, as the rounded border set below takes its place.
  FCadre = false;
  SetRayonCourbure(8);
  SetCoinsArrondis(Coins({akBasGauche, akHautDroit, akBasDroit}));
  SetParentRayonCourbure(false);
  SetParentCoinsArrondis(false);
  SetBordure(true);
  SetLargeurBordure(1);
  SetMAJRegion(true);
}

TNvbsSkinPopupMonthCalendar::~TNvbsSkinPopupMonthCalendar() = default;

void TNvbsSkinPopupMonthCalendar::SetSkinDataPack(TNvbsSkinData* ASkinData) {
  // The base comes first because it may replace the colour set that the border reads next.
  TNvbsSkinMonthCalendar::SetSkinDataPack(ASkinData);
  if (!ASkinData) return;
  GetCouleurBordure()->SetCouleurActive(JeuCouleurs().CouleurFoncee);
  GetCouleurBordure()->SetCouleurInactive(JeuCouleurs().CouleurFoncee);
}

void TNvbsSkinPopupMonthCalendar::Dessiner(QImage& AImage) {
  // The corners and border go over the finished calendar; drawn earlier, they would be covered by
  // its background.
  TNvbsSkinMonthCalendar::Dessiner(AImage);
  TCanvas canvas(AImage);
  AppliquerArrondis(true, canvas, FRegion, {0, 0, width(), height()}, true);
}

void TNvbsSkinPopupMonthCalendar::resizeEvent(QResizeEvent* evenement) {
  // A new size sets the flag again, as the constructor does, before the base lays out the band.
  SetMAJRegion(true);
  TNvbsSkinMonthCalendar::resizeEvent(evenement);
}

}  // namespace kc::ui
