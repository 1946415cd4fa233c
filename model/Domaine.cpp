/*
 * Holds the bit-mask operations on week sets, their text and stored forms, and the date arithmetic
 * linking weeks to calendar dates. Dates are reduced to whole day numbers, which the calendar
 * methods turn into week numbers counted from the first day of week 1. Week sets are walked by
 * taking the lowest set bit and clearing it, so weeks come out in ascending order. Text output
 * builds on both: runs come straight from the mask, while date ranges go from first and last week
 * to day numbers and then to formatted dates. No state is kept between calls, so callers pass the
 * first date each time.
 */
#include "model/Domaine.h"

#include <chrono>
#include <cmath>

#include "app/langue/ChainesRessources.h"
#include "core/text/Chaines.h"
#include "core/text/FormatDateTime.h"
#include "platform/Casse.h"

namespace kc {

namespace {

// Drops the time of day by cutting toward zero, so the differences taken below count whole days.
int64_t Tronquer(TDateTime d) { return static_cast<int64_t>(std::trunc(d.Valeur())); }

// Day 0 is 30 December 1899, so day 2 is 1 January 1900. DepuisJours is the exact inverse and must
// keep the same origin.
std::chrono::sys_days EnJours(int64_t jours) {
  using namespace std::chrono;
  return sys_days{year{1899} / December / 30} + days{jours};
}

int64_t DepuisJours(std::chrono::sys_days d) {
  using namespace std::chrono;
  return (d - sys_days{year{1899} / December / 30}).count();
}

std::chrono::year_month_day Ymd(int64_t jours) { return std::chrono::year_month_day{EnJours(jours)}; }

}  // namespace

void TypeDomaine::AjouterIntervalle(int debut, int fin) {
  if (debut > fin) return;
  // Weeks outside 0..63 cannot be stored; the mask then keeps 1..52.
  int a = debut < 0 ? 0 : debut;
  int b = fin > 63 ? 63 : fin;
  if (a > b) return;
  // A full 64-bit span is handled apart because shifting a 64-bit value by 64 is undefined.
  // Otherwise the width gives a block of ones moved up to the first week: 3 to 5 gives 7 << 3, or
  // 0x38.
  uint64_t bits = (b - a == 63) ? ~uint64_t{0} : (((uint64_t{1} << (b - a + 1)) - 1) << a);
  // The union masks the whole result, so bits 0 and 53 to 63 are lost, including any the domain
  // already held.
  AjouterDomaine(TypeDomaine(bits));
}

// With weeks 3, 5 and 9, rank 2 clears week 3 and returns 5; rank 4 runs out of bits and returns
// 0.
int TypeDomaine::SemaineDeRang(int n) const {
  if (n < 1) return 0;
  uint64_t v = FValeur & 0x00FFFFFFFFFFFFFEull;
  for (int i = 1; i < n && v; ++i) v &= v - 1;  // drop the n - 1 lowest weeks
  return v ? __builtin_ctzll(v) : 0;
}

// Only the first day of each week counts, so a week beginning on 30 September adds nothing for
// October.
uint16_t TypeDomaine::MoisCouverts(TDateTime dateSemaine1) const {
  int64_t j0 = Tronquer(dateSemaine1);
  auto d0 = Ymd(j0);
  int y0 = static_cast<int>(d0.year()), m0 = static_cast<int>(static_cast<unsigned>(d0.month()));
  uint16_t resultat = 0;
  uint64_t v = Masque();
  while (v) {
    int w = __builtin_ctzll(v);
    v &= v - 1;
    auto x = Ymd(DepuisJours(EnJours(j0)) + 7 * (w - 1));
    // Year differences are turned into months so ranks continue past December: from a September
    // start, a week beginning the next January gets 12 + 1 - 9 + 1 = 5.
    int rang = (static_cast<int>(x.year()) - y0) * 12 + static_cast<int>(static_cast<unsigned>(x.month())) - m0 + 1;
    // Ranks above 15 have no bit in the 16-bit result and are dropped.
    if (rang >= 0 && rang <= 15) resultat = static_cast<uint16_t>(resultat | (1u << rang));
  }
  return resultat;
}

// Works on the masked value, so raw bits outside 1 to 52 neither extend the run nor make `seul`
// false.
void TypeDomaine::PremierIntervalle(int& debut, int& fin, bool& seul) const {
  debut = fin = 0;
  seul = false;
  uint64_t v = Masque();
  if (!v) return;
  debut = __builtin_ctzll(v);
  fin = debut;
  while (fin + 1 <= 52 && ((v >> (fin + 1)) & 1)) ++fin;
  uint64_t run = ((uint64_t{1} << (fin - debut + 1)) - 1) << debut;
  seul = (run == v);
}

TDomaineDynArray TypeDomaine::EnIntervalles() const {
  TDomaineDynArray resultat;
  TypeDomaine d = *this;
  // Each pass removes the lowest run, which has at least one week while the masked value is not
  // empty, so the loop ends and the runs come out in ascending order.
  while (!(d == DomaineVide)) {
    int a, b;
    bool seul;
    d.PremierIntervalle(a, b, seul);
    TypeDomaine run;
    run.AjouterIntervalle(a, b);
    resultat.push_back(run);
    d = d - run;
  }
  return resultat;
}

std::string TypeDomaine::ToString() const {
  // Runs of the masked value: bit 53 is always clear, so the last run closes.
  uint64_t v = Masque();
  std::string t;
  int r = 0;
  // A run is written when the first clear bit after it is met. For weeks 1, 2, 3 and 5, j = 4
  // writes "1..3" and j = 6 writes "5".
  for (int j = 1; j <= 53; ++j) {
    if ((v >> j) & 1) {
      ++r;
    } else if (r > 0) {
      if (!t.empty()) t += ',';
      if (r > 1) {
        t += std::to_string(j - r);
        t += "..";
      }
      t += std::to_string(j - 1);
      r = 0;
    }
  }
  return "[" + t + "]";
}

int32_t ComparerDomaines(const TypeDomaine& a, const TypeDomaine& b) {
  int64_t x = static_cast<int64_t>(a.Masque()), y = static_cast<int64_t>(b.Masque());
  return x < y ? -1 : (x > y ? 1 : 0);
}

void SerialiserDomaine(int32_t mode, TypeDomaine& d, IFormatter& f) {
  if (mode == 0) {
    f.EcrireInt64(static_cast<int64_t>(d.FValeur));
  } else if (mode == 1) {
    int64_t v = 0;
    // A negative return from the read leaves the domain as it was.
    if (f.LireInt64(v) >= 0) d.FValeur = static_cast<uint64_t>(v);
  }
}

// Bits outside the weeks count here, so two domains equal under == may still compare as different,
// and a value with bit 63 set is negative and sorts lowest in mode 1.
int32_t TMethodesDomaine_::Comparer(const TypeDomaine& a, const TypeDomaine& b, int32_t mode, IInterface*) {
  int64_t x = static_cast<int64_t>(a.FValeur), y = static_cast<int64_t>(b.FValeur);
  int32_t c = x < y ? -1 : (x > y ? 1 : 0);
  return mode == 1 ? c : -c;
}

void TMethodesDomaine_::Serialiser(const TypeDomaine& v, IFormatter* f, TypeClasseFormatSerialisation) {
  f->EcrireInt64(static_cast<int64_t>(v.FValeur));
}

TypeDomaine TMethodesDomaine_::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) {
  int64_t v = 0;
  f->LireInt64(v);
  return TypeDomaine(static_cast<uint64_t>(v));
}

Intf<IMetaInfo> TMethodesDomaine_::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{B4FD8BFA-4CC8-44D2-94F4-409DEE7B6160}"), "TypeDomaine");
}

// Returns the whole masked domain when it has fewer weeks than asked, and an empty one for a count
// of zero or less.
TypeDomaine TMethodesDomaine::PremieresSemaines(TypeDomaine d, int nombreSemaines) {
  TypeDomaine r;
  uint64_t v = d.Masque();
  for (int i = 0; i < nombreSemaines && v; ++i) {
    r.FValeur |= v & (~v + 1);  // lowest week
    v &= v - 1;
  }
  return r;
}

TypeDomaine TMethodesDomaine::CreerDepuisDates(TDateTime debut, TDateTime fin, TDateTime premier) {
  int a = TMethodesCalendrier::NumeroSemaine(debut, premier);
  int c = TMethodesCalendrier::NumeroSemaine(fin, premier);
  TypeDomaine r;
  // A date outside weeks 1 to 52 empties the result; the range is not clipped to the year.
  if (a < 1 || a > 52 || c < 1 || c > 52) return r;
  r.AjouterIntervalle(std::min(a, c), std::max(a, c));
  return r;
}

// Gaps are not shown: weeks 3, 5 and 7 read as 3 - 7.
std::string TMethodesDomaine::ToStrSemaineDomaine(TypeDomaine d, bool calendaires, TDateTime premier) {
  int f = d.PremiereSemaine(), l = d.DerniereSemaine();
  std::string t = TMethodesCalendrier::NumeroSemaineEnChaine(f, calendaires, premier);
  if (l != f) t += " - " + TMethodesCalendrier::NumeroSemaineEnChaine(l, calendaires, premier);
  return rs::Domaine_RS_Semaine() + " " + t;
}

namespace {

// Counts and removes only the letters at the very start, so the caller must ask for them in the
// order the format has them.
int RetirerTete(std::string& f, char c) {
  size_t n = 0;
  while (n < f.size() && f[n] == c) ++n;
  f.erase(0, n);
  SupprimerBlancs(f);
  return static_cast<int>(n);
}

std::string TexteDate(int nJ, int nD, int nM, int nY, int64_t date) {
  // A two-letter month selects slashes, any other length spaces. With no year, "dd/mm/" would end
  // in a slash, which is removed below.
  const char* s = nM == 2 ? "/" : " ";
  std::string motif = std::string(nJ, 'd') + " " + std::string(nD, 'd') + s + std::string(nM, 'm') + s + std::string(nY, 'y');
  SupprimerBlancs(motif);
  if (!motif.empty() && motif.back() == '/') motif.pop_back();
  std::string t = FormatDateTime(motif, TDateTime(static_cast<double>(date)));
  SupprimerBlancs(t);
  return t;
}

}  // namespace

std::string TMethodesDomaine::ToStrDomaineEnDates(TypeDomaine d, int jourDebut, std::string_view format, int jourFin,
                                                  TDateTime dateMax, TDateTime dateMin, TDateTime premier) {
  if (d == DomaineVide) return "?";
  std::string f = platform::MinusculesAscii(format);
  SupprimerBlancs(f);
  std::string prefixe, separateur;
  bool tiret = false;
  bool unJour = d.NombreSemaines() == 1 && jourDebut == jourFin;
  // Keywords are recognised and cut off first; otherwise the "d" of "du" would be counted as a day
  // letter.
  if (f.find("au") != std::string::npos) {
    separateur = rs::Domaine_RS_Au();
    if (f.find("du") != std::string::npos) {
      prefixe = rs::Domaine_RS_Du();
      f.erase(0, std::min<size_t>(4, f.size()));
    } else {
      f.erase(0, std::min<size_t>(2, f.size()));
    }
  } else if (f.find("entrele") != std::string::npos) {
    prefixe = rs::Domaine_RS_EntreLe();
    separateur = rs::Domaine_RS_EtLe();
    f.erase(0, std::min<size_t>(7, f.size()));
  } else if (f.find("tiret") != std::string::npos) {
    separateur = "-";
    tiret = true;
    f.erase(0, std::min<size_t>(5, f.size()));
  }
  if (unJour) {
    separateur.clear();
    if (prefixe == rs::Domaine_RS_Du() || prefixe == rs::Domaine_RS_EntreLe()) prefixe = rs::Domaine_RS_Le();
  }
  if (!prefixe.empty()) prefixe += ' ';
  if (!separateur.empty()) separateur = " " + separateur + " ";
  SupprimerBlancs(f);
  int nJ = f.find('j') != std::string::npos ? RetirerTete(f, 'j') : 0;
  int nD = RetirerTete(f, 'd');
  int nM = RetirerTete(f, 'm');
  int nY = 0;
  // With "fyy" the year count stays 0 here and becomes 2 later only if the range spans two years.
  bool fyy = f.starts_with("fyy");
  if (!fyy && f.find('y') != std::string::npos) nY = RetirerTete(f, 'y');

  int64_t p = Tronquer(premier);
  // Day offsets start at 0, so day 4 of week 3 lies 7 * 2 + 4 = 18 days after the first date.
  int64_t debut = static_cast<int64_t>(std::trunc(premier.Valeur() + 7.0 * (d.PremiereSemaine() - 1) + jourDebut));
  int64_t fin = static_cast<int64_t>(std::trunc(premier.Valeur() + 7.0 * (d.DerniereSemaine() - 1) + jourFin));
  (void)p;
  if (debut < Tronquer(dateMin)) debut = Tronquer(dateMin);
  if (fin > Tronquer(dateMax)) fin = Tronquer(dateMax);
  if (unJour) return prefixe + TexteDate(nJ, nD, nM, nY, debut);

  auto yd = Ymd(debut), yf = Ymd(fin);
  bool memeAnnee = yd.year() == yf.year();
  bool memeMois = memeAnnee && yd.month() == yf.month();
  if (fyy && nY == 0 && !memeAnnee) nY = 2;
  // The end text must be made before the counts are reduced: the end keeps its full date, while
  // the start drops what both share. From 3 to 14 March of one year, with month names, the start
  // shows neither month nor year. Numeric months and the dash form keep everything.
  std::string texteFin = TexteDate(nJ, nD, nM, nY, fin);
  if (!tiret) {
    if (nY > 0 && nM > 2 && memeAnnee) nY = 0;
    if (nM > 2 && memeMois) nM = 0;
  }
  std::string t = prefixe + TexteDate(nJ, nD, nM, nY, debut) + separateur + texteFin;
  SupprimerBlancs(t);
  return t;
}

// The comparison is strict: a value equal to the threshold leaves its week out.
TypeDomaine TMethodesIntegerParSemaine::DomaineDepassantSeuil(const std::vector<int32_t>& valeurs, int32_t seuil,
                                                              TypeDomaine d) {
  TypeDomaine r;
  uint64_t v = d.Masque();
  while (v) {
    int w = __builtin_ctzll(v);
    v &= v - 1;
    // A week beyond the values has none to exceed the threshold.
    if (static_cast<size_t>(w - 1) < valeurs.size() && valeurs[static_cast<size_t>(w - 1)] > seuil) r.AjouterSemaine(w);
  }
  return r;
}

void TMethodesCalendrier::DateEnSemaineEtJour(TDateTime date, TDateTime premier, int& semaine, int& jour) {
  int64_t d = Tronquer(date) - Tronquer(premier);
  // Plain division would round toward zero and put the day before the first date in week 1. Here d
  // = -1 gives q = -1, hence week 0 and day 6, and the day stays within 0 to 6.
  int64_t q = d >= 0 ? d / 7 : -((-d + 6) / 7);  // floor
  semaine = static_cast<int>(q + 1);
  jour = static_cast<int>(d - 7 * q);
}

int TMethodesCalendrier::NumeroSemaine(TDateTime date, TDateTime premier) {
  int s, j;
  DateEnSemaineEtJour(date, premier, s, j);
  return s;
}

int TMethodesCalendrier::JourIso(TDateTime date) {
  return static_cast<int>(std::chrono::weekday{EnJours(Tronquer(date))}.iso_encoding());
}

int TMethodesCalendrier::SemaineIso(TDateTime date) {
  using namespace std::chrono;
  int64_t j = Tronquer(date);
  // The year holding that Thursday owns the week. For Sunday 1 January 2023 it is 29 December
  // 2022, 362 days after 1 January 2022, giving 362 / 7 + 1 = 52.
  int64_t jeudi = j + 4 - JourIso(date);  // the Thursday of the same ISO week
  year y = year_month_day{EnJours(jeudi)}.year();
  int64_t premierJanvier = DepuisJours(sys_days{y / January / 1});
  return static_cast<int>((jeudi - premierJanvier) / 7 + 1);
}

TDateTime TMethodesCalendrier::LundiLePlusProche(TDateTime date) {
  // Counts the days since Friday, so Friday to Sunday move forward 3, 2 and 1 days and Monday to
  // Thursday go back 0 to 3. Entry 0 is unused, as ISO weekdays start at 1.
  static constexpr int k[8] = {0, 3, 4, 5, 6, 0, 1, 2};  // by ISO weekday
  return TDateTime(static_cast<double>(Tronquer(date) + 3 - k[JourIso(date)]));
}

std::string TMethodesCalendrier::NumeroSemaineEnChaine(int numeroSemaine, bool calendaire, TDateTime premier) {
  if (!calendaire) return std::to_string(numeroSemaine);
  return std::to_string(SemaineIso(TDateTime(premier.Valeur() + 7.0 * (numeroSemaine - 1))));
}

std::string TMethodesCalendrier::NomJourToStr(int jour, bool nomLong) {
  // Any other day number gives an empty string.
  if (jour < 1 || jour > 7) return {};
  // 1 January 2023 was a Sunday.
  TDateTime d(EncodeDate(2023, 1, 1).Valeur() + (jour - 1));
  return FormatDateTime(nomLong ? "dddd" : "ddd", d);
}

}  // namespace kc
