/*
 * Turns a date-time value into French text by walking a format string once from left to right. The
 * value is split into its parts a single time, when the writer is built, and the parsing loop
 * appends to one output string. Runs of a letter select a field and its width, while named formats
 * such as the short date re-enter the same loop one level deeper and add to the same output. The
 * result is moved out at the end, so it is taken once, after writing.
 */
#include "core/text/FormatDateTime.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace kc {

namespace {

// Indexed by month number minus 1, so the order of the names matters.
constexpr std::array<const char*, 12> kMoisCourts = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                                                     "juil.", "août", "sept.", "oct.", "nov.", "déc."};
constexpr std::array<const char*, 12> kMoisLongs = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                    "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
// Sunday first, as the class library numbers the days.
constexpr std::array<const char*, 7> kJoursCourts = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
constexpr std::array<const char*, 7> kJoursLongs = {"dimanche", "lundi",    "mardi", "mercredi",
                                                    "jeudi",    "vendredi", "samedi"};
// The named formats are themselves parsed by Ecrire at level 1. They must hold only basic
// specifiers: a c, t or ddddd in them would reach level 2 and print nothing.
constexpr std::string_view kDateCourte = "dd/mm/yyyy";
constexpr std::string_view kDateLongue = "dddd d mmmm yyyy";
constexpr std::string_view kHeureCourte = "hh:nn";
constexpr std::string_view kHeureLongue = "hh:nn:ss";
constexpr char kSeparateurDate = '/';
constexpr char kSeparateurHeure = ':';

// Folds ASCII letters only; the bytes of accented UTF-8 characters pass through unchanged.
char Majuscule(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool CommencePar(std::string_view texte, std::string_view prefixe) {
  if (texte.size() < prefixe.size()) return false;
  for (size_t i = 0; i < prefixe.size(); ++i)
    if (Majuscule(texte[i]) != Majuscule(prefixe[i])) return false;
  return true;
}

class TEcrivain {
 public:
  explicit TEcrivain(TDateTime valeur) : FD(DecodeDateTime(valeur)) {}

  void Ecrire(std::string_view format, int niveau) {
    if (niveau >= 2) return;  // the named formats nest once at most
    // Last letter met outside quotes, used to tell minutes from months. It is local, so a nested
    // format starts without the context of its caller.
    char dernier = ' ';
    size_t i = 0;
    while (i < format.size()) {
      char debut = format[i];
      char jeton = Majuscule(debut);
      if (jeton >= 'A' && jeton <= 'Z') {
        // In "hh:mm mm" the first mm follows H and becomes N, minutes. That N is then remembered,
        // so the second mm is the month again.
        if (jeton == 'M' && dernier == 'H') jeton = 'N';
        dernier = jeton;
      }
      size_t n = Compter(format, i, debut);
      switch (jeton) {
        case 'Y':
          i += n;
          if (n <= 2)
            Nombre(FD.Annee % 100, 2);
          else
            Nombre(FD.Annee, 4);
          break;
        case 'M':
          i += n;
          if (n <= 2)
            Nombre(FD.Mois, static_cast<int>(n));
          else
            FSortie += (n == 3 ? kMoisCourts : kMoisLongs)[FD.Mois - 1];
          break;
        case 'D':
          i += n;
          if (n <= 2)
            Nombre(FD.Jour, static_cast<int>(n));
          else if (n == 3)
            FSortie += kJoursCourts[JourSemaine()];
          else if (n == 4)
            FSortie += kJoursLongs[JourSemaine()];
          else if (n == 5)
            Ecrire(kDateCourte, niveau + 1);
          else
            Ecrire(kDateLongue, niveau + 1);
          break;
        case 'H': {
          i += n;
          int h = FD.Heure;
          // i is already past this run of h, so the search sees only what follows. On the 12-hour
          // clock 0 gives 12, 12 stays 12 and 13 gives 1.
          if (DouzeHeures(format.substr(i))) {
            h %= 12;
            if (h == 0) h = 12;
          }
          Nombre(h, n >= 2 ? 2 : 1);
          break;
        }
        case 'N':
          i += n;
          Nombre(FD.Minute, n >= 2 ? 2 : 1);
          break;
        case 'S':
          i += n;
          Nombre(FD.Seconde, n >= 2 ? 2 : 1);
          break;
        case 'Z':
          i += n;
          // For 7 ms, z gives "7", zz "07" and zzz or longer "007".
          Nombre(FD.Milliseconde, n >= 3 ? 3 : static_cast<int>(n));
          break;
        case 'T':
          i += n;
          Ecrire(n == 1 ? kHeureCourte : kHeureLongue, niveau + 1);
          break;
        case 'C':
          // Advances by one, not by the run, so "cc" writes the value twice.
          i += 1;
          Ecrire(kDateCourte, niveau + 1);
          // Milliseconds count too: half a second past midnight still prints " 00:00:00".
          if (FD.Heure || FD.Minute || FD.Seconde || FD.Milliseconde) {
            FSortie += ' ';
            Ecrire(kHeureLongue, niveau + 1);
          }
          break;
        case 'A':
          i += Marqueur(format.substr(i));
          break;
        case '/':
          i += 1;
          FSortie += kSeparateurDate;
          break;
        case ':':
          i += 1;
          FSortie += kSeparateurHeure;
          break;
        case '"':
        case '\'': {
          // The closing quote must be the same character as the opening one, so the other kind can
          // appear inside. Without a closing quote, the rest of the format is literal.
          size_t fin = format.find(debut, i + 1);
          if (fin == std::string_view::npos) fin = format.size();
          FSortie.append(format.substr(i + 1, fin - i - 1));
          i = fin < format.size() ? fin + 1 : fin;
          break;
        }
        default:
          FSortie += debut;
          i += 1;
          break;
      }
    }
  }

  std::string Resultat() { return std::move(FSortie); }

 private:
  // The length of the run of the same letter (either case) at position i.
  static size_t Compter(std::string_view f, size_t i, char c) {
    size_t j = i + 1;
    while (j < f.size() && Majuscule(f[j]) == Majuscule(c)) ++j;
    return j - i;
  }

  void Nombre(int valeur, int chiffres) {
    char tampon[16];
    // The width is a minimum: a longer value is not cut.
    std::snprintf(tampon, sizeof tampon, "%0*d", chiffres, valeur);
    FSortie += tampon;
  }

  int JourSemaine() const {
    using namespace std::chrono;
    year_month_day ymd{year{FD.Annee}, month{static_cast<unsigned>(FD.Mois)}, day{static_cast<unsigned>(FD.Jour)}};
    // c_encoding counts from 0 for Sunday, which matches the order of the day tables.
    return static_cast<int>(weekday{sys_days{ymd}}.c_encoding());
  }

  // An am/pm marker follows (the hour is then on the 12-hour clock).
  static bool DouzeHeures(std::string_view reste) {
    for (size_t i = 0; i < reste.size(); ++i) {
      char c = Majuscule(reste[i]);
      // A later hour field looks for its own marker, so the search ends there.
      if (c == 'H') return false;
      if (c == 'A' && (CommencePar(reste.substr(i), "am/pm") || CommencePar(reste.substr(i), "a/p") ||
                       CommencePar(reste.substr(i), "ampm")))
        return true;
    }
    return false;
  }

  // Writes the marker that starts the text; answers the characters read.
  size_t Marqueur(std::string_view reste) {
    bool apresMidi = FD.Heure >= 12;
    if (CommencePar(reste, "am/pm")) {
      // The marker is copied from the format and keeps its case: "Am/Pm" gives "Pm" from 12:00 on.
      // The form "ampm" has fixed upper-case output instead.
      std::string_view m = apresMidi ? reste.substr(3, 2) : reste.substr(0, 2);
      FSortie.append(m);
      return 5;
    }
    if (CommencePar(reste, "a/p")) {
      FSortie += apresMidi ? reste[2] : reste[0];
      return 3;
    }
    if (CommencePar(reste, "ampm")) {
      FSortie += apresMidi ? "PM" : "AM";
      return 4;
    }
    // A lone "a" is copied, and the letters after it are read as specifiers again.
    FSortie += reste[0];
    return 1;
  }

  TDateDecomposee FD;
  std::string FSortie;
};

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime valeur) {
  TEcrivain e(valeur);
  e.Ecrire(format, 0);
  return e.Resultat();
}

}  // namespace kc
