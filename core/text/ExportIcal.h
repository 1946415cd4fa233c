#pragma once
// The iCalendar writer (RFC 5545, publishing method): the calendar header,
// one event per call and the end, kept as lines and handed over as one text
// (each line folded to 75 octets and ended by CR LF). The timetable export of
// the web service derives from it. TMethodesFuseauHoraire converts a local
// time of the process's zone to UTC and refuses a local time that does not
// exist or exists twice.
//
// Every time written with "Z" is UTC: event times are converted when asked
// (a time skipped or repeated by a change of offset raises), the stamps
// (X-CALSTART, X-CALEND, DTSTAMP, LAST-MODIFIED) always, with the offset in
// force just before such a time. Text values are escaped (EchapperTexteIcal).
// A writer reads the process's zone once, when it is made; the DTSTAMP of a
// calendar's events is "now" read once, at its first event.

#include <memory>
#include <string>
#include <string_view>

#include "core/base/DateTime.h"

namespace kc::platform {
class TFuseauHoraire;
}

namespace kc {

// One event. Timed events give StrDateDebut and StrDateFin (local time as
// "yyyymmddThhnn", more characters ignored); all-day events give DateDebut
// and DateFin (above 0), the end being exclusive.
struct TypeEvenementICal {
  std::string Categorie;
  TDateTime DateModification;  // LAST-MODIFIED when above 0
  std::string Identifiant;     // UID before the maker's suffix
  TDateTime DateDebut;
  std::string StrDateDebut;
  TDateTime DateFin;
  std::string StrDateFin;
  std::string Sommaire;
  std::string Emplacement;
  std::string Description;
};

class TMethodesFuseauHoraire {
 public:
  // The UTC time of a local time of the zone, only when exactly one instant
  // gives it; the milliseconds are kept.
  static bool TryTempsEnTempsUtc(const platform::TFuseauHoraire& AFuseauHoraire, TDateTime& ATempsUtc,
                                 TDateTime ATemps);
  // The same; raises Exception "L'heure %s n'est pas valide ou est ambigüe dans
  // le fuseau horaire "%s"." (the local time, the zone's IANA identifier).
  static TDateTime TempsEnTempsUtc(const platform::TFuseauHoraire& AFuseauHoraire, TDateTime ATemps);
  // The UTC time of a local time with the offset in force just before it:
  // never raises (for stamps).
  static TDateTime TempsEnTempsUtcOffsetAvant(const platform::TFuseauHoraire& AFuseauHoraire, TDateTime ATemps);
};

// A text value escaped for iCalendar: the two characters backslash and "n"
// stay a line break ("\n"), a real line break (CR LF, LF or CR) becomes "\n",
// "\" becomes "\\", ";" "\;" and "," "\,"; control characters other than the
// tabulation are dropped (a text value may not hold them).
std::string EchapperTexteIcal(std::string_view ATexte);
// The same, appended to ASortie.
void AjouterTexteIcalEchappe(std::string& ASortie, std::string_view ATexte);

// Appends a content line folded to 75 octets a physical line (a continuation
// starts with a blank), never inside a UTF-8 sequence, each ended by CR LF.
void AjouterLigneIcalPliee(std::string& ASortie, std::string_view ALigne);

class TExportIcal {
 public:
  TExportIcal(bool AGestionFuseauHoraire, bool AAvecDateCreation, std::string ARepertoire);
  virtual ~TExportIcal();
  TExportIcal(const TExportIcal&) = delete;
  TExportIcal& operator=(const TExportIcal&) = delete;

  // "BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:" + product, "METHOD:PUBLISH",
  // X-CALSTART and X-CALEND (UTC), X-WR-CALNAME and X-WR-CALDESC.
  void EcrireEnTete(std::string_view AProduit, std::string_view ANomCalendrier, std::string_view ADescription,
                    TDateTime ADebut, TDateTime AFin);
  // One VEVENT; with the conversion on, a start or end that is not exactly
  // one instant raises (TMethodesFuseauHoraire) and a malformed time text
  // raises EConvertError.
  void EcrireEvenement(const TypeEvenementICal& AEvenement);
  // Adds "END:VCALENDAR", hands over the whole text and empties the lines.
  void TerminerCalendrier(std::string& AResultat);

  // ATexte1 + ASeparateur + ATexte2 when both are not blank, ATexte2 when only
  // it is not blank, else ATexte1.
  static std::string ConcatenerAvecSeparateur(std::string_view ATexte1, std::string_view ATexte2,
                                              std::string_view ASeparateur);
  // True for the labels "00h00" and "0h00": an end there is midnight of the next day.
  static bool EstMinuit(std::string_view AHeure);

  // A local time text ("yyyymmddThhnn...") converted to UTC in the process's
  // zone as "yyyymmddThhnnssZ"; kept as it is when the zone cannot be read.
  static std::string TexteHeureEnUtc(std::string_view ATemps);
  // The same in the zone given (null: kept as it is).
  static std::string TexteHeureEnUtc(const platform::TFuseauHoraire* AZone, std::string_view ATemps);
  // A stamp (DTSTAMP...) of a local time in the zone given: UTC with the
  // offset in force just before a skipped or repeated time (null: as it is).
  static std::string TexteHorodatage(const platform::TFuseauHoraire* AZone, TDateTime ALocal);

 protected:
  // "Now" of DTSTAMP; the descendant gives the model's clock.
  virtual TDateTime Maintenant() const;

  bool FAvecDateCreation;
  std::string FSourceCalendrier;  // the lines written so far, folded, each ended by CR LF
  std::string FRepertoire;
  bool FGestionFuseauHoraire;
  std::string FNomFuseauHoraire;  // written between "DTSTART:" or "DTEND:" and the time; empty

 private:
  std::string TexteHorodatage(TDateTime ALocal) const;
  // Appends one content line made of the pieces; each escaped piece follows
  // its raw prefix.
  void AjouterLigne(std::string_view ABrut, std::string_view AEchappe = {}, std::string_view ASuffixe = {});

  std::string FLigne;  // the line being made, kept for its capacity
  std::shared_ptr<const platform::TFuseauHoraire> FZone;  // the process's zone when the writer was made
  std::string FHorodatageMaintenant;  // the DTSTAMP time of the calendar being written; empty before its first event
};

}  // namespace kc
