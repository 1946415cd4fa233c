// The iCalendar writer: 100,000 timed events written into one calendar with
// the conversion of local times to UTC on (Europe/Paris, summer time), beside
// a plain anchor appending the same lines with the times shifted by the fixed
// offset of two hours. Both texts must be equal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "core/text/ExportIcal.h"

namespace {
namespace banc_export_ical {

constexpr int kNb = 100000;

struct TSeance {
  int Mois, Jour, Heure, Minute, Duree;  // local start, duration in minutes
};

const std::vector<TSeance>& Seances() {
  static const std::vector<TSeance> v = [] {
    std::vector<TSeance> r;
    r.reserve(kNb);
    for (int i = 0; i < kNb; ++i) r.push_back({7 + i % 2, 1 + i % 28, 8 + i % 10, (i % 4) * 15, 60 + (i % 3) * 30});
    return r;
  }();
  return v;
}

std::string Deux(int n) {
  return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

std::string TexteLocal(int mois, int jour, int heure, int minute) {
  return "2024" + Deux(mois) + Deux(jour) + "T" + Deux(heure) + Deux(minute);
}

class TEcrivain : public kc::TExportIcal {
 public:
  TEcrivain() : TExportIcal(true, false, "") {}

 protected:
  kc::TDateTime Maintenant() const override { return kc::EncodeDateTime(2024, 7, 1, 12, 0, 0, 0); }
};

const char* const kSommaire = "Mathématiques - Dupont - L1 Informatique";
const char* const kEmplacement = "Amphi 3";
// Short enough that no line is folded: the anchor appends lines as they are.
const char* const kDescription = "Matière : Maths\\nEnseignant : M. Dupont";

std::string Nous() {
  TEcrivain ecrivain;
  ecrivain.EcrireEnTete("KALEIDOCHRONE", "KAL - Dupont", "Emploi du temps de Dupont",
                        kc::EncodeDateTime(2024, 7, 1, 10, 0, 0, 0), kc::EncodeDateTime(2024, 8, 31, 20, 0, 0, 0));
  kc::TypeEvenementICal e;
  e.Categorie = "KALEIDOCHRONE";
  e.Sommaire = kSommaire;
  e.Emplacement = kEmplacement;
  e.Description = kDescription;
  int i = 0;
  for (const auto& s : Seances()) {
    e.Identifiant = "Cours-" + std::to_string(i++) + "-1-Dupont";
    const int fin = s.Heure * 60 + s.Minute + s.Duree;
    e.StrDateDebut = TexteLocal(s.Mois, s.Jour, s.Heure, s.Minute) + "00";
    e.StrDateFin = TexteLocal(s.Mois, s.Jour, fin / 60, fin % 60) + "00";
    ecrivain.EcrireEvenement(e);
  }
  std::string texte;
  ecrivain.TerminerCalendrier(texte);
  return texte;
}

// Local summer time minus two hours; every time here is after 02:00.
std::string Utc(int mois, int jour, int heure, int minute) {
  return TexteLocal(mois, jour, heure - 2, minute) + "00Z";
}

std::string Ancre() {
  std::string t;
  auto ligne = [&t](const std::string& l) {
    t += l;
    t += "\r\n";
  };
  ligne("BEGIN:VCALENDAR");
  ligne("VERSION:2.0");
  ligne("PRODID:KALEIDOCHRONE");
  ligne("METHOD:PUBLISH");
  ligne("X-CALSTART:" + Utc(7, 1, 10, 0));
  ligne("X-CALEND:" + Utc(8, 31, 20, 0));
  ligne("X-WR-CALNAME;LANGUAGE=fr:KAL - Dupont");
  ligne("X-WR-CALDESC;LANGUAGE=fr:Emploi du temps de Dupont");
  const std::string stamp = "DTSTAMP:" + Utc(7, 1, 12, 0);
  int i = 0;
  for (const auto& s : Seances()) {
    const int fin = s.Heure * 60 + s.Minute + s.Duree;
    ligne("BEGIN:VEVENT");
    ligne("CATEGORIES:KALEIDOCHRONE");
    ligne(stamp);
    ligne("UID:Cours-" + std::to_string(i++) + "-1-Dupont-Norvel");
    ligne("DTSTART:" + Utc(s.Mois, s.Jour, s.Heure, s.Minute));
    ligne("DTEND:" + Utc(s.Mois, s.Jour, fin / 60, fin % 60));
    ligne(std::string("SUMMARY;LANGUAGE=fr:") + kSommaire);
    ligne(std::string("LOCATION;LANGUAGE=fr:") + kEmplacement);
    ligne(std::string("DESCRIPTION;LANGUAGE=fr:") + kDescription);
    ligne("END:VEVENT");
  }
  ligne("END:VCALENDAR");
  return t;
}

kc::bench::TEmpreinte Empreinte(const std::string& texte) {
  kc::bench::TEmpreinte e;
  e.Ajouter(std::string_view(texte));
  return e;
}

void BM_EvenementsUtc(benchmark::State& state) {
  std::string texte;
  for (auto _ : state) {
    texte = Nous();
    benchmark::DoNotOptimize(texte.data());
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  kc::bench::VerifierResultat(state, "calendrier", Empreinte(texte));
}

void BM_EvenementsUtc_Ancre(benchmark::State& state) {
  std::string texte;
  for (auto _ : state) {
    texte = Ancre();
    benchmark::DoNotOptimize(texte.data());
  }
  state.SetItemsProcessed(state.iterations() * kNb);
  kc::bench::VerifierResultat(state, "calendrier", Empreinte(texte));
}

BENCHMARK(BM_EvenementsUtc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvenementsUtc_Ancre)->Unit(benchmark::kMillisecond);

// The zone of the run, fixed before the measures (read again, in case
// something read the zone before).
void FixerZone() {
  setenv("TZ", "Europe/Paris", 1);
  tzset();
}

}  // namespace banc_export_ical
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_EvenementsUtc", "BM_EvenementsUtc_Ancre"}}, banc_export_ical::FixerZone)
