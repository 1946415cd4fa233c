/*
 * Writes a calendar as iCalendar text. The caller writes the header, then the events, then the
 * end, an order that nothing here checks. AjouterLigne builds a line in FLigne, has its text part
 * escaped and hands it to AjouterLigneIcalPliee, which folds it onto FSourceCalendrier;
 * TerminerCalendrier moves that buffer out and leaves the object ready for another calendar. Local
 * times become milliseconds since 1970, pass through the zone and are broken up again, by a strict
 * route for event times and a tolerant one for stamps.
 */
#include "core/text/ExportIcal.h"

#include <chrono>
#include <cstdint>

#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "core/text/FormatDateTime.h"
#include "platform/FuseauHoraire.h"

namespace kc {

namespace {

constexpr int64_t kMsParJour = 86400000;
// The maker's suffix of every UID (after the escaped identifier).
constexpr std::string_view kSuffixeIdentifiant = "-Norvel";
constexpr std::string_view kMessageHeureRefusee =
    "L'heure %s n'est pas valide ou est ambigüe dans le fuseau horaire \"%s\".";

// Milliseconds since 1 January 1970 of a wall-clock time, and back.
int64_t Millisecondes(const TDateDecomposee& d) {
  using namespace std::chrono;
  // Counts whole days since 1970, then adds the time of day. The day product needs 64 bits, since
  // an int would overflow past 24 days. 2 January 1970 at 01:00 gives 86400000 + 3600000 =
  // 90000000.
  const auto jours = sys_days{year{d.Annee} / month{static_cast<unsigned>(d.Mois)} /
                              day{static_cast<unsigned>(d.Jour)}}.time_since_epoch().count();
  return static_cast<int64_t>(jours) * kMsParJour + d.Heure * int64_t{3600000} + d.Minute * int64_t{60000} +
         d.Seconde * int64_t{1000} + d.Milliseconde;
}

TDateDecomposee Decomposer(int64_t ms) {
  using namespace std::chrono;
  int64_t jours = ms / kMsParJour;
  int64_t reste = ms % kMsParJour;
  // Division truncates toward zero, so a time before 1970 leaves a negative remainder that has to
  // borrow a day: -1 gives day -1 and 86399999 ms, that is 31 December 1969 at 23:59:59.999.
  if (reste < 0) {
    reste += kMsParJour;
    --jours;
  }
  const year_month_day ymd{sys_days{days{jours}}};
  TDateDecomposee d;
  d.Annee = static_cast<int>(ymd.year());
  d.Mois = static_cast<int>(static_cast<unsigned>(ymd.month()));
  d.Jour = static_cast<int>(static_cast<unsigned>(ymd.day()));
  d.Heure = static_cast<int>(reste / 3600000);
  d.Minute = static_cast<int>(reste / 60000 % 60);
  d.Seconde = static_cast<int>(reste / 1000 % 60);
  d.Milliseconde = static_cast<int>(reste % 1000);
  return d;
}

TDateTime Encoder(const TDateDecomposee& d) {
  return EncodeDateTime(d.Annee, d.Mois, d.Jour, d.Heure, d.Minute, d.Seconde, d.Milliseconde);
}

// Writes exactly nb digits, filled from the right: 7 on 2 gives "07". valeur must not be negative
// and nb must not exceed the 8 bytes of tampon; higher digits are dropped.
void AjouterChiffres(std::string& s, int valeur, int nb) {
  char tampon[8];
  for (int i = nb - 1; i >= 0; --i) {
    tampon[i] = static_cast<char>('0' + valeur % 10);
    valeur /= 10;
  }
  s.append(tampon, static_cast<size_t>(nb));
}

// "yyyymmddThhnnssZ"
std::string TexteUtc(const TDateDecomposee& d) {
  std::string s;
  s.reserve(16);
  AjouterChiffres(s, d.Annee, 4);
  AjouterChiffres(s, d.Mois, 2);
  AjouterChiffres(s, d.Jour, 2);
  s += 'T';
  AjouterChiffres(s, d.Heure, 2);
  AjouterChiffres(s, d.Minute, 2);
  AjouterChiffres(s, d.Seconde, 2);
  s += 'Z';
  return s;
}

// Reads digits at a fixed place. A position past the end counts as '\0', so a text that is too
// short raises the same error as a wrong character; the message quotes the whole text, tout.
int Nombre(std::string_view texte, size_t debut, size_t longueur, std::string_view tout) {
  int v = 0;
  for (size_t i = debut; i < debut + longueur; ++i) {
    const char c = i < texte.size() ? texte[i] : '\0';
    if (c < '0' || c > '9') throw EConvertError(Format("'%s' n'est pas une date et heure valide", {tout}));
    v = v * 10 + (c - '0');
  }
  return v;
}

// An empty text is blank too. The unsigned cast matters where char is signed: the bytes of "é"
// would be negative and look blank.
bool EstBlanc(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

}  // namespace

bool TMethodesFuseauHoraire::TryTempsEnTempsUtc(const platform::TFuseauHoraire& AFuseauHoraire,
                                                TDateTime& ATempsUtc, TDateTime ATemps) {
  int64_t utc = 0;
  if (!AFuseauHoraire.LocalVersUtc(Millisecondes(DecodeDateTime(ATemps)), utc)) return false;
  ATempsUtc = Encoder(Decomposer(utc));
  return true;
}

TDateTime TMethodesFuseauHoraire::TempsEnTempsUtc(const platform::TFuseauHoraire& AFuseauHoraire, TDateTime ATemps) {
  TDateTime utc;
  if (!TryTempsEnTempsUtc(AFuseauHoraire, utc, ATemps))
    throw Exception(Format(kMessageHeureRefusee, {FormatDateTime("c", ATemps), AFuseauHoraire.Identifiant()}));
  return utc;
}

TDateTime TMethodesFuseauHoraire::TempsEnTempsUtcOffsetAvant(const platform::TFuseauHoraire& AFuseauHoraire,
                                                             TDateTime ATemps) {
  return Encoder(Decomposer(AFuseauHoraire.LocalVersUtcOffsetAvant(Millisecondes(DecodeDateTime(ATemps)))));
}

std::string EchapperTexteIcal(std::string_view ATexte) {
  std::string r;
  AjouterTexteIcalEchappe(r, ATexte);
  return r;
}

void AjouterTexteIcalEchappe(std::string& r, std::string_view ATexte) {
  r.reserve(r.size() + ATexte.size() + ATexte.size() / 8);
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char c = ATexte[i];
    switch (c) {
      case '\\':
        // This pair is already an escaped line break; doubling the backslash would show the two
        // characters instead of a break. Skipping the "n" keeps it from being added twice.
        if (i + 1 < ATexte.size() && ATexte[i + 1] == 'n') {
          r += "\\n";
          ++i;
        } else {
          r += "\\\\";
        }
        break;
      case ';': r += "\\;"; break;
      case ',': r += "\\,"; break;
      case '\r':
        if (i + 1 < ATexte.size() && ATexte[i + 1] == '\n') ++i;
        r += "\\n";
        break;
      case '\n': r += "\\n"; break;
      case '\t': r += c; break;
      default:
        // The cast lets the bytes of UTF-8 sequences through; as signed chars they would be below
        // 0x20 and accents would vanish.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) break;
        r += c;
    }
  }
}

void AjouterLigneIcalPliee(std::string& ASortie, std::string_view ALigne) {
  size_t limite = 75;  // octets of the physical line, the blank of a continuation included
  bool suite = false;
  while (true) {
    if (suite) ASortie += ' ';
    // The blank of a continuation uses one of the 75 octets, so a line of 200 ASCII characters
    // gives pieces of 75, 74 and 51. A rest that fits exactly ends the line with no empty
    // continuation.
    const size_t place = suite ? limite - 1 : limite;
    if (ALigne.size() <= place) {
      ASortie.append(ALigne);
      ASortie += "\r\n";
      return;
    }
    // Cut before a byte that starts a character; a run of stray continuation
    // bytes (not UTF-8) longer than a character is cut at the limit.
    size_t coupe = place;
    while (coupe > place - 3 && (static_cast<unsigned char>(ALigne[coupe]) & 0xC0) == 0x80) --coupe;
    if ((static_cast<unsigned char>(ALigne[coupe]) & 0xC0) == 0x80) coupe = place;
    // At least place - 3 bytes leave on each pass, so the loop ends. With a two-byte "é" at
    // indexes 74 and 75, the step back stops at 74: the first line has 74 octets and the letter
    // opens the next.
    ASortie.append(ALigne.substr(0, coupe));
    ASortie += "\r\n";
    ALigne.remove_prefix(coupe);
    suite = true;
  }
}

TExportIcal::TExportIcal(bool AGestionFuseauHoraire, bool AAvecDateCreation, std::string ARepertoire)
    : FAvecDateCreation(AAvecDateCreation),
      FRepertoire(std::move(ARepertoire)),
      FGestionFuseauHoraire(AGestionFuseauHoraire),
      FZone(platform::TFuseauHoraire::Machine()) {}

TExportIcal::~TExportIcal() = default;

TDateTime TExportIcal::Maintenant() const {
  return Now();
}

std::string TExportIcal::TexteHorodatage(TDateTime ALocal) const { return TexteHorodatage(FZone.get(), ALocal); }

std::string TExportIcal::TexteHorodatage(const platform::TFuseauHoraire* AZone, TDateTime ALocal) {
  const TDateDecomposee local = DecodeDateTime(ALocal);
  if (!AZone) return TexteUtc(local);
  // A time of 02:30 skipped by a change from +1 to +2 hours is stamped with the +1 offset, as
  // 01:30 UTC.
  return TexteUtc(Decomposer(AZone->LocalVersUtcOffsetAvant(Millisecondes(local))));
}

std::string TExportIcal::TexteHeureEnUtc(std::string_view ATemps) {
  // The temporary shared pointer lives until the end of this statement, so the raw pointer stays
  // valid during the call.
  return TexteHeureEnUtc(platform::TFuseauHoraire::Machine().get(), ATemps);
}

std::string TExportIcal::TexteHeureEnUtc(const platform::TFuseauHoraire* AZone, std::string_view ATemps) {
  TDateDecomposee d;
  // The fields sit at fixed places; the character at index 8, the "T", is skipped without a check.
  // In a zone one hour ahead of UTC, "20240315T1430" becomes "20240315T133000Z".
  d.Annee = Nombre(ATemps, 0, 4, ATemps);
  d.Mois = Nombre(ATemps, 4, 2, ATemps);
  d.Jour = Nombre(ATemps, 6, 2, ATemps);
  d.Heure = Nombre(ATemps, 9, 2, ATemps);
  d.Minute = Nombre(ATemps, 11, 2, ATemps);
  d.Seconde = 0;
  const TDateTime local = Encoder(d);  // EConvertError for a date or time out of range
  if (!AZone) return std::string(ATemps);
  return TexteUtc(DecodeDateTime(TMethodesFuseauHoraire::TempsEnTempsUtc(*AZone, local)));
}

// ABrut and ASuffixe go in unescaped, so property names with their ";" and ":" belong there and
// free text from the event belongs in AEchappe.
void TExportIcal::AjouterLigne(std::string_view ABrut, std::string_view AEchappe, std::string_view ASuffixe) {
  FLigne.assign(ABrut);
  AjouterTexteIcalEchappe(FLigne, AEchappe);
  FLigne.append(ASuffixe);
  AjouterLigneIcalPliee(FSourceCalendrier, FLigne);
}

void TExportIcal::EcrireEnTete(std::string_view AProduit, std::string_view ANomCalendrier,
                               std::string_view ADescription, TDateTime ADebut, TDateTime AFin) {
  AjouterLigne("BEGIN:VCALENDAR");
  AjouterLigne("VERSION:2.0");
  AjouterLigne("PRODID:", AProduit);
  AjouterLigne("METHOD:PUBLISH");
  AjouterLigne("X-CALSTART:" + TexteHorodatage(ADebut));
  AjouterLigne("X-CALEND:" + TexteHorodatage(AFin));
  AjouterLigne("X-WR-CALNAME;LANGUAGE=fr:", ANomCalendrier);
  AjouterLigne("X-WR-CALDESC;LANGUAGE=fr:", ADescription);
}

void TExportIcal::EcrireEvenement(const TypeEvenementICal& AEvenement) {
  // The times first: a refused one leaves no half-written event behind.
  auto borne = [this](TDateTime jour, const std::string& texte, std::string_view nom) {
    // A date above 0 makes this bound an all-day one, such as "DTSTART;VALUE=DATE:20240315", and
    // its time text is ignored. Otherwise the text is converted, or written unchanged when
    // FGestionFuseauHoraire is off.
    if (jour.Valeur() > 0) return std::string(nom) + ";VALUE=DATE:" + FormatDateTime("yyyymmdd", jour);
    return std::string(nom) + ":" + FNomFuseauHoraire + (FGestionFuseauHoraire ? TexteHeureEnUtc(FZone.get(), texte) : texte);
  };
  const std::string debut = borne(AEvenement.DateDebut, AEvenement.StrDateDebut, "DTSTART");
  const std::string fin = borne(AEvenement.DateFin, AEvenement.StrDateFin, "DTEND");

  AjouterLigne("BEGIN:VEVENT");
  AjouterLigne("CATEGORIES:", AEvenement.Categorie);
  if (FHorodatageMaintenant.empty()) FHorodatageMaintenant = TexteHorodatage(Maintenant());
  AjouterLigne("DTSTAMP:", {}, FHorodatageMaintenant);
  if (AEvenement.DateModification.Valeur() > 0)
    AjouterLigne("LAST-MODIFIED:" + TexteHorodatage(AEvenement.DateModification));
  AjouterLigne("UID:", AEvenement.Identifiant, kSuffixeIdentifiant);
  // Already complete and passed raw: escaping would spoil the ";" of ";VALUE=DATE".
  AjouterLigne(debut);
  AjouterLigne(fin);
  if (!EstBlanc(AEvenement.Sommaire)) AjouterLigne("SUMMARY;LANGUAGE=fr:", AEvenement.Sommaire);
  if (!EstBlanc(AEvenement.Emplacement)) AjouterLigne("LOCATION;LANGUAGE=fr:", AEvenement.Emplacement);
  if (!EstBlanc(AEvenement.Description)) AjouterLigne("DESCRIPTION;LANGUAGE=fr:", AEvenement.Description);
  AjouterLigne("END:VEVENT");
}

void TExportIcal::TerminerCalendrier(std::string& AResultat) {
  AjouterLigne("END:VCALENDAR");
  AResultat = std::move(FSourceCalendrier);
  // A moved-from string has unspecified content, so the clear is what guarantees an empty buffer.
  // Clearing the stamp makes the next calendar read the time afresh.
  FSourceCalendrier.clear();
  FHorodatageMaintenant.clear();
}

std::string TExportIcal::ConcatenerAvecSeparateur(std::string_view ATexte1, std::string_view ATexte2,
                                                  std::string_view ASeparateur) {
  const bool vide1 = EstBlanc(ATexte1), vide2 = EstBlanc(ATexte2);
  if (!vide1 && !vide2) return std::string(ATexte1) + std::string(ASeparateur) + std::string(ATexte2);
  if (!vide2) return std::string(ATexte2);
  return std::string(ATexte1);
}

bool TExportIcal::EstMinuit(std::string_view AHeure) {
  return AHeure == "00h00" || AHeure == "0h00";
}

}  // namespace kc
