#pragma once
// Week sets (TypeDomaine) and the calendar of a base's school year.
//
// A domain is the 8 stored bytes read as one little-endian 64-bit mask, bit w
// standing for week w. Only weeks 1 to 52 are weeks: the operators, the
// comparisons, the counts and the text form work on the value ANDed with
// MasqueSemaines, while the single-week operations, EstVide, the value
// methods and the stored form keep the raw bytes as they are. Week 1 begins
// on the base's first date; weeks follow in steps of 7 days.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/DateTime.h"
#include "core/object/MetaInfo.h"
#include "core/stream/Formatter.h"
#include "core/xi/InfosChamps.h"

namespace kc {

using TypeIntervalleDomaineHebdomadaire = uint8_t;  // 1..52
using TypeIntervalleDomaineMensuel = uint8_t;       // 1..13

constexpr uint64_t MasqueSemaines = 0x001FFFFFFFFFFFFEull;  // weeks 1 to 52
constexpr int kDerniereSemaineStockee = 55;                 // the 7 bytes hold bits 0..55

struct TypeDomaine;
using TDomaineDynArray = std::vector<TypeDomaine>;

// The weekly set alone: 7 bytes, bit w of the 56-bit value is week w.
struct TypeDomaineHebdomadaire {
  uint64_t Bits = 0;  // only the low 56 bits are stored
};

struct TypeDomaine {
  uint64_t FValeur = 0;  // the 8 stored bytes, little-endian

  constexpr TypeDomaine() = default;
  constexpr explicit TypeDomaine(uint64_t brut) : FValeur(brut) {}
  // The 7 bytes copied as they are, the eighth byte zero (not masked).
  constexpr TypeDomaine(TypeDomaineHebdomadaire h) : FValeur(h.Bits & 0x00FFFFFFFFFFFFFFull) {}

  constexpr uint64_t Masque() const { return FValeur & MasqueSemaines; }

  friend constexpr bool operator==(TypeDomaine a, TypeDomaine b) { return ((a.FValeur ^ b.FValeur) & MasqueSemaines) == 0; }
  friend constexpr TypeDomaine operator+(TypeDomaine a, TypeDomaine b) { return TypeDomaine((a.FValeur | b.FValeur) & MasqueSemaines); }
  friend constexpr TypeDomaine operator-(TypeDomaine a, TypeDomaine b) { return TypeDomaine(a.FValeur & ~b.FValeur & MasqueSemaines); }
  friend constexpr TypeDomaine operator*(TypeDomaine a, TypeDomaine b) { return TypeDomaine(a.FValeur & b.FValeur & MasqueSemaines); }

  constexpr void Vider() { FValeur = 0; }
  constexpr bool EstVide() const { return FValeur == 0; }
  constexpr void AjouterSemaine(int w) {
    if (w >= 0 && w <= kDerniereSemaineStockee) FValeur |= uint64_t{1} << w;
  }
  constexpr void EnleverSemaine(int w) {
    if (w >= 0 && w <= kDerniereSemaineStockee) FValeur &= ~(uint64_t{1} << w);
  }
  constexpr bool Contient(int w) const { return w >= 0 && w <= kDerniereSemaineStockee && ((FValeur >> w) & 1); }
  constexpr void AjouterDomaine(TypeDomaine d) { FValeur = (FValeur | d.FValeur) & MasqueSemaines; }
  constexpr void EnleverDomaine(TypeDomaine d) { FValeur = FValeur & ~d.FValeur & MasqueSemaines; }
  constexpr void Intersecter(TypeDomaine d) { FValeur = FValeur & d.FValeur & MasqueSemaines; }
  void AjouterIntervalle(int debut, int fin);
  constexpr bool EstDisjoint(TypeDomaine d) const { return (FValeur & d.FValeur & MasqueSemaines) == 0; }
  int NombreSemaines() const { return __builtin_popcountll(FValeur & MasqueSemaines); }
  // The smallest week set (bits 1..55); 0 when none.
  int PremiereSemaine() const {
    uint64_t v = FValeur & 0x00FFFFFFFFFFFFFEull;
    return v ? __builtin_ctzll(v) : 0;
  }
  // The largest week set among 1..52; 0 when none.
  int DerniereSemaine() const {
    uint64_t v = FValeur & MasqueSemaines;
    return v ? 63 - __builtin_clzll(v) : 0;
  }
  // The n-th week (1-based) in ascending order among bits 1..55; 0 when fewer.
  int SemaineDeRang(int n) const;
  // Month ranks (1 = the month of the first date) of the weeks, up to rank 15.
  uint16_t MoisCouverts(TDateTime dateSemaine1) const;
  // The first run of consecutive weeks; `seul` tells whether the domain is
  // exactly that run. All zero when the domain has no week.
  void PremierIntervalle(int& debut, int& fin, bool& seul) const;
  TDomaineDynArray EnIntervalles() const;
  // "[1..3,5]": single weeks and runs of the masked value; "[]" when empty.
  std::string ToString() const;
};

constexpr TypeDomaine DomaineVide{};
// Weeks 1 to 52: the full year.
constexpr TypeDomaine DomainePlein{MasqueSemaines};

// Three-way comparison of the masked values (the later highest differing week
// is the greater).
int32_t ComparerDomaines(const TypeDomaine& a, const TypeDomaine& b);
// Mode 0 writes the 8 bytes as one 64-bit integer, mode 1 reads them, other
// modes do nothing.
void SerialiserDomaine(int32_t mode, TypeDomaine& d, IFormatter& f);

// Value methods of domains for the serialisation framework (raw values).
struct TMethodesDomaine_ {
  static void Vider(TypeDomaine& v) { v = DomaineVide; }
  static bool EstValeurNulle(const TypeDomaine& v) { return v == DomaineVide; }
  // Signed 64-bit comparison of the raw values: as is for mode 1, reversed
  // for every other mode.
  static int32_t Comparer(const TypeDomaine& a, const TypeDomaine& b, int32_t mode, IInterface* param = nullptr);
  static void Serialiser(const TypeDomaine& v, IFormatter* f, TypeClasseFormatSerialisation format = nullptr);
  static TypeDomaine Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format = nullptr);
  static Intf<IMetaInfo> DeclarerMetaInfo();
};

struct TMethodesDomaine {
  static TypeDomaine PremieresSemaines(TypeDomaine d, int nombreSemaines);
  static TypeDomaine CreerDepuisDates(TDateTime debut, TDateTime fin, TDateTime datePremierJourSemaine1);
  // "semaine 3 - 7" (first and last week).
  static std::string ToStrSemaineDomaine(TypeDomaine d, bool avecSemainesCalendaires, TDateTime datePremierJourSemaine1);
  // The domain as a range of dates under a format such as "duau dd mmmm yyyy".
  static std::string ToStrDomaineEnDates(TypeDomaine d, int jourDebut, std::string_view format, int jourFin,
                                         TDateTime dateMax, TDateTime dateMin, TDateTime datePremierJourSemaine1);
};

struct TMethodesIntegerParSemaine {
  // The weeks of the domain whose value (element w - 1 for week w) exceeds the threshold.
  static TypeDomaine DomaineDepassantSeuil(const std::vector<int32_t>& valeurs, int32_t seuil, TypeDomaine d);
};

struct TMethodesCalendrier {
  // Day counts are truncated toward zero; day 0 is the weekday of the first date.
  static void DateEnSemaineEtJour(TDateTime date, TDateTime datePremierJourSemaine1, int& semaine, int& jour);
  static int NumeroSemaine(TDateTime date, TDateTime datePremierJourSemaine1);
  static TDateTime LundiLePlusProche(TDateTime date);
  // The ISO 8601 week number of the week's first day when `calendaire`, else the week itself.
  static std::string NumeroSemaineEnChaine(int numeroSemaine, bool calendaire, TDateTime datePremierJourSemaine1);
  // The day's name (1 = Sunday .. 7 = Saturday), short or long, in French.
  static std::string NomJourToStr(int jour, bool nomLong);
  // ISO weekday (1 = Monday .. 7 = Sunday) and ISO week of a date.
  static int JourIso(TDateTime date);
  static int SemaineIso(TDateTime date);
};

template <>
struct TTraitsChamp<TypeDomaine> {
  static constexpr TTypeKind Genre = TTypeKind::tkRecord;
  static int32_t Comparer(const TypeDomaine& a, const TypeDomaine& b) { return ComparerDomaines(a, b); }
  static void Serialiser(int32_t mode, TypeDomaine& v, IFormatterTypesSimples& f) { SerialiserDomaine(mode, v, f); }
  static void ToStringRepr(const TypeDomaine& v, std::string& texte) { texte = v.ToString(); }
};

}  // namespace kc
