// The iCalendar writer: 100,000 timed events written into one calendar with
// the conversion of local times to UTC on (Europe/Paris, summer time), beside
// a plain anchor appending the same lines with the times shifted by the fixed
// offset of two hours. Both texts must be equal.
//
// And a promotion's week through the routine of the web service's
// operations, times in UTC, on a school of 2,000 students, 150 teachers, 80
// rooms and 3,000 placed courses (100 promotions of 20 students, 30 one-hour
// courses a week each), beside an anchor writing the same calendar from
// plain vectors of the school's courses (the header's two texts given).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/Ratios.h"
#include "core/text/ExportIcal.h"
#include "model/Horloge.h"
#include "model/ParametresLibelleHeure.h"
#include "placement/CacheLiens.h"
#include "placement/ChoixRendu.h"
#include "tests/model/BaseEssai.h"
#include "webservice/EmploisDuTempsICal.h"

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

// The anchors' first lines, to X-CALEND.
void DebutCalendrierAncre(std::string& t, const std::string& debut, const std::string& fin) {
  for (const std::string& l : {std::string("BEGIN:VCALENDAR"), std::string("VERSION:2.0"),
                               std::string("PRODID:KALEIDOCHRONE"), std::string("METHOD:PUBLISH"), "X-CALSTART:" + debut,
                               "X-CALEND:" + fin}) {
    t += l;
    t += "\r\n";
  }
}

std::string Ancre() {
  std::string t;
  auto ligne = [&t](const std::string& l) {
    t += l;
    t += "\r\n";
  };
  DebutCalendrierAncre(t, Utc(7, 1, 10, 0), Utc(8, 31, 20, 0));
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

// --- a promotion's week on a school

constexpr int kPromotions = 100, kElevesParPromotion = 20, kProfesseurs = 150, kSalles = 80, kMatieres = 30;
constexpr int kCours = 3000, kPlacesParJour = 20;
constexpr int kSemaine = 12;  // 17 to 21 November 2025: winter time, UTC+1

// A course as the anchor keeps it.
struct TCoursPlat {
  uint32_t Ident;
  int32_t Place, Duree;
  std::string Matiere, Professeur, Salle;
};

struct TEcole : ::essai::TBaseEssai {
  ::kc::THorlogeFixe horloge{::kc::EncodeDateTime(2025, 10, 6, 12, 0, 0, 0)};
  std::vector<uint32_t> promotions;
  // The anchor's school: each promotion's courses, by course number.
  std::vector<std::vector<TCoursPlat>> coursPlats;

  TEcole() {
    racine->ParametresLibelleHeure()->CalculerHoraires(0, kc::H_Debut, "08h00", false);
    std::vector<uint32_t> matieresCours, profs, salles;
    std::vector<std::string> nomsMatieres, nomsProfs, nomsSalles;
    for (int i = 0; i < kMatieres; ++i) {
      nomsMatieres.push_back("M" + std::to_string(i));
      kc::TypeMatiere m;
      matieres->InitialiserArticle(m);
      m.Libelle = nomsMatieres.back();
      m.EstPublie = true;
      matieresCours.push_back(matieres->Creer(m));
    }
    for (int i = 0; i < kProfesseurs; ++i) {
      nomsProfs.push_back("P" + std::to_string(i));
      profs.push_back(Ressource(G::Professeur, nomsProfs.back()));
    }
    for (int i = 0; i < kSalles; ++i) {
      nomsSalles.push_back("S" + std::to_string(i));
      salles.push_back(Ressource(G::Salle, nomsSalles.back()));
    }
    for (int i = 0; i < kPromotions; ++i) {
      promotions.push_back(Ressource(G::Classe, "C" + std::to_string(i)));
      for (int k = 0; k < kElevesParPromotion; ++k)
        Membre(Eleve("E" + std::to_string(i) + "-" + std::to_string(k)), promotions.back());
    }
    for (uint32_t r : profs) Relier(r, r);
    for (uint32_t r : salles) Relier(r, r);
    for (uint32_t r : promotions) Relier(r, r);
    coursPlats.resize(kPromotions);
    const kc::TypeDomaine semaines = ::essai::Semaines(1, 44);
    for (int i = 0; i < kCours; ++i) {
      const int p = i % kPromotions, k = i / kPromotions;  // k: 0 to 29
      const int32_t place = (k % 5) * kPlacesParJour + (k / 5) * 3;
      const uint32_t c = CoursPlace(place, 2, semaines);
      ModifierCours(c, [&](kc::TypeCours& x) { x.NumeroMatiere = matieresCours[(i * 7) % kMatieres]; });
      const int prof = (i * 13) % kProfesseurs, salle = (i * 11) % kSalles;
      Lier(c, promotions[p], semaines);
      Lier(c, profs[prof], semaines);
      Lier(c, salles[salle], semaines);
      coursPlats[p].push_back({cours->Donnees(c)->Ident, place, 2, nomsMatieres[(i * 7) % kMatieres], nomsProfs[prof],
                               nomsSalles[salle]});
    }
    kc::TCacheLiens::Creer(nullptr, nullptr, nullptr, racine.get());
  }
};

TEcole& Ecole() {
  static TEcole* e = new TEcole();
  return *e;
}

kc::TOptionsEmploisDuTempsICal OptionsSemaine() {
  kc::TOptionsEmploisDuTempsICal o;
  o.AvecFuseauHoraire = true;
  o.Formats = {1, 1, 0, 0, 0, 0, 1};  // subjects, teachers and rooms by their names
  o.Liens[kc::lciCoursDeLaPromotion] = true;
  return o;
}

// The promotions asked for: a pass over ten of them.
constexpr int kPasPromotions = 10;

void BM_SemainePromotion(benchmark::State& state) {
  TEcole& ecole = Ecole();
  kc::SetBaseXiKC(ecole.racine.get());
  const kc::TKcSvcWTableauSemaines semaine{kSemaine};
  const kc::TOptionsEmploisDuTempsICal options = OptionsSemaine();
  std::vector<std::string> textes(kPasPromotions);
  for (auto _ : state) {
    for (int i = 0; i < kPasPromotions; ++i) {
      const uint32_t p[] = {ecole.promotions[static_cast<size_t>(i * 7)]};
      textes[static_cast<size_t>(i)] =
          kc::PremierEmploiDuTempsICal(kc::EmploisDuTempsICalDeRessources(ecole.racine.get(), p, semaine, options));
    }
    benchmark::DoNotOptimize(textes.data());
  }
  kc::SetBaseXiKC(nullptr);
  state.SetItemsProcessed(state.iterations() * kPasPromotions);
  kc::bench::TEmpreinte e;
  for (const std::string& t : textes) e.Ajouter(std::string_view(t));
  kc::bench::VerifierResultat(state, "semaine", e);
}

// "hhnn" of the place's start or end in its day, 30-minute places from 08h00.
std::string HeureDePlace(int32_t placeDansJour, bool fin) {
  const int minutes = 8 * 60 + (placeDansJour + (fin ? 1 : 0)) * 30;
  return Deux(minutes / 60) + Deux(minutes % 60);
}

void BM_SemainePromotion_Ancre(benchmark::State& state) {
  TEcole& ecole = Ecole();
  // The header's two texts, as the routine makes them for each promotion.
  std::vector<std::pair<std::string, std::string>> entetes;
  {
    kc::SetBaseXiKC(ecole.racine.get());
    const kc::TOptionsEmploisDuTempsICal options = OptionsSemaine();
    for (int i = 0; i < kPasPromotions; ++i) {
      const uint32_t p[] = {ecole.promotions[static_cast<size_t>(i * 7)]};
      const std::string t = kc::PremierEmploiDuTempsICal(
          kc::EmploisDuTempsICalDeRessources(ecole.racine.get(), p, kc::TKcSvcWTableauSemaines{kSemaine}, options));
      const auto valeur = [&](std::string_view debut) {
        const size_t d = t.find(debut) + debut.size();
        std::string v = t.substr(d, t.find("\r\nX-WR-CALDESC", d) - d);
        if (debut.starts_with("X-WR-CALDESC")) v = t.substr(d, t.find("\r\nBEGIN:VEVENT", d) - d);
        return v;
      };
      entetes.emplace_back(valeur("X-WR-CALNAME;LANGUAGE=fr:"), valeur("X-WR-CALDESC;LANGUAGE=fr:"));
    }
    kc::SetBaseXiKC(nullptr);
  }
  // The Monday of the week, local; its UTC day starts an hour before.
  const std::string lundi = "202511";
  const int jourLundi = 17;
  std::vector<std::string> textes(kPasPromotions);
  for (auto _ : state) {
    for (int i = 0; i < kPasPromotions; ++i) {
      const int p = i * 7;
      std::string& t = textes[static_cast<size_t>(i)];
      t.clear();
      const auto ligne = [&t](std::string_view l) {
        t += l;
        t += "\r\n";
      };
      DebutCalendrierAncre(t, lundi + Deux(jourLundi - 1) + "T230000Z", lundi + Deux(jourLundi + 3) + "T230000Z");
      t += "X-WR-CALNAME;LANGUAGE=fr:" + entetes[static_cast<size_t>(i)].first + "\r\n";
      t += "X-WR-CALDESC;LANGUAGE=fr:" + entetes[static_cast<size_t>(i)].second + "\r\n";
      const std::string nom = "C" + std::to_string(p);
      for (const TCoursPlat& c : ecole.coursPlats[static_cast<size_t>(p)]) {
        const int jour = jourLundi + c.Place / kPlacesParJour, debut = c.Place % kPlacesParJour;
        const std::string date = lundi + Deux(jour) + "T";
        const auto utc = [&](std::string hhnn) {  // local winter time minus one hour
          const int h = std::stoi(hhnn.substr(0, 2)) - 1;
          return date + Deux(h) + hhnn.substr(2) + "00Z";
        };
        ligne("BEGIN:VEVENT");
        ligne("CATEGORIES:KALEIDOCHRONE");
        ligne("DTSTAMP:20251006T100000Z");
        ligne("UID:Cours-" + std::to_string(c.Ident) + "-" + std::to_string(kSemaine) + "-" + nom + "-Norvel");
        ligne("DTSTART:" + utc(HeureDePlace(debut, false)));
        ligne("DTEND:" + utc(HeureDePlace(debut + c.Duree - 1, true)));
        ligne("SUMMARY;LANGUAGE=fr:" + c.Matiere + " - " + c.Professeur);
        ligne("LOCATION;LANGUAGE=fr:" + c.Salle);
        ligne("DESCRIPTION;LANGUAGE=fr:Matière : " + c.Matiere + "\\nEnseignant : " + c.Professeur +
              "\\nSalle : " + c.Salle + "\\n");
        ligne("END:VEVENT");
      }
      ligne("END:VCALENDAR");
    }
    benchmark::DoNotOptimize(textes.data());
  }
  state.SetItemsProcessed(state.iterations() * kPasPromotions);
  kc::bench::TEmpreinte e;
  for (const std::string& t : textes) e.Ajouter(std::string_view(t));
  kc::bench::VerifierResultat(state, "semaine", e);
}

BENCHMARK(BM_SemainePromotion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SemainePromotion_Ancre)->Unit(benchmark::kMicrosecond);

// The zone of the run, fixed before the measures (read again, in case
// something read the zone before).
void FixerZone() {
  setenv("TZ", "Europe/Paris", 1);
  tzset();
}

}  // namespace banc_export_ical
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_EvenementsUtc", "BM_EvenementsUtc_Ancre"},
                     {"BM_SemainePromotion", "BM_SemainePromotion_Ancre"}},
                    banc_export_ical::FixerZone)
