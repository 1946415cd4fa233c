/*
 * Counts places over a set of weeks by walking the working-day grid week by week. Holidays are
 * looked up through TFeriesDeGrille, built afresh in each call that needs it, so nothing is kept
 * between calls. The count of unavailable places and the count of excluded places are two halves
 * of one sum: the first leaves out the unavailable places that fit in the day's lunch break, and
 * the second adds every lunch break back in full. A change to the lunch rule in one has to be
 * matched in the other, or lunch places are counted twice or lost.
 */
#include "placement/PlacesRessource.h"

#include <algorithm>
#include <array>

#include "model/BaseXiKC.h"
#include "model/DisponibilitesRessources.h"
#include "model/Jours.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresTemps.h"
#include "model/PeriodesFeriees.h"
#include "model/Periodes.h"
#include "model/Ressources.h"

namespace kc {

namespace {

// Sizes the per-week arrays below. A week past this one has no slot in them, so it is treated as
// having no holiday and no lunch break to use up.
constexpr int kSemainesComptees = 52;
constexpr int kJoursGrille = 7;

// Whether the working day of each rank of the grid is a holiday in each
// week, asked once per (rank, week) in a call.
class TFeriesDeGrille {
 public:
  // Holds pointers into the base, so an instance must not outlive it. An empty holiday table is
  // noted once here, which lets EstFerie answer false without computing a date.
  explicit TFeriesDeGrille(TBaseXiKC* base)
      : FFeries(base->XiJourFerie()),
        FJours(base->ParametresTemps()->GetJoursOuvres()),
        FPremiereDate(base->ParametresTemps()->GetPremiereDate()),
        FNombreJours(std::min(FJours->Count(), kJoursGrille)),
        FAucun(base->XiJourFerie()->GetNbArticles() == 0) {
    FConnu.fill(0);
  }
  // The product day (1 to 7) of the rank.
  int JourKC(int rang) const { return FJours->IJourDansLaGrilleEnIJourKC(rang); }
  // The range test comes first because it also protects the array index: rank 2 in week 10 reads
  // slot 2 * 52 + 9 = 113. Anything off the grid, rank -1 included, is simply no holiday.
  bool EstFerie(int rang, int semaine) {
    if (FAucun || rang < 0 || rang >= FNombreJours || semaine < 1 || semaine > kSemainesComptees) return false;
    uint8_t& v = FConnu[static_cast<size_t>(rang * kSemainesComptees + semaine - 1)];
    if (v == 0)
      v = FFeries->EstJourFerie(TJourKC::DateDuJourKCEtDeLaSemaineNumero(JourKC(rang), semaine, FPremiereDate)) ? 2
                                                                                                              : 1;
    return v == 2;
  }

 private:
  TXiJourFerie* FFeries;
  TJoursOuvres* FJours;
  TDateTime FPremiereDate;
  int FNombreJours;  // a place beyond the working days lies on no day
  bool FAucun;
  std::array<uint8_t, kJoursGrille * kSemainesComptees> FConnu{};  // 0 unknown, 1 no, 2 holiday
};

}  // namespace

int32_t NombrePlacesDeDomaine(TBaseXiKC* ABaseXi, const TypeDomaine& ADomaine) {
  return ABaseXi->ParametresTemps()->GetPlacesParSemaine() * ADomaine.NombreSemaines();
}

int32_t NombrePlacesFerieesDeDomaine(TBaseXiKC* ABaseXi, const TypeDomaine& ADomaine, bool AFeriesInclus) {
  if (AFeriesInclus || ADomaine.EstVide()) return 0;
  TParametresTemps* temps = ABaseXi->ParametresTemps();
  const int32_t parJour = temps->GetPlacesParJour();
  const int jours = temps->GetJoursOuvres()->Count();
  // Each holiday takes away a whole day: with 20 places per day and two holidays in the weeks, the
  // answer is 40.
  TFeriesDeGrille feries(ABaseXi);
  int32_t n = 0;
  for (int w = 1; w <= kSemainesComptees; ++w) {
    if (!ADomaine.Contient(w)) continue;
    for (int rang = 0; rang < jours; ++rang)
      if (feries.EstFerie(rang, w)) n += parJour;
  }
  return n;
}

int32_t NombreJoursFeriesOuvresDeDomaine(TBaseXiKC* ABaseXi, const TypeDomaine& ADomaine) {
  TParametresTemps* temps = ABaseXi->ParametresTemps();
  return NombreJoursFeriesOuvres(ABaseXi, ADomaine, temps->GetDerniereDate(),
                                 TJourKC::DateDuJourKCEtDeLaSemaineNumero(1, 1, temps->GetPremiereDate()));
}

bool RessourceSoumiseALaPause(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource) {
  const TypeRessource* r = ABaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return false;
  // The kind is filtered here before the parameters are asked, so a room or a group answers false
  // whatever kinds the parameters name.
  switch (r->Genre) {
    case TypeGenreRessource::Professeur:
    case TypeGenreRessource::Classe:
    case TypeGenreRessource::TD:
    case TypeGenreRessource::Option:
      return ABaseXi->ParametresDemiPension()->GetGenresRessources().Contient(
          GenreRessourceVersGenreRessourceEx(r->Genre));
    default:
      return false;
  }
}

int32_t NombrePlacesIndisponiblesDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource,
                                             const TypeDomaine& ADomaine, bool AFeriesInclus) {
  if (!ABaseXi->XiRessource()->Donnees(ANumeroRessource)) return 0;
  TParametresTemps* temps = ABaseXi->ParametresTemps();
  TParametresDemiPension* demiPension = ABaseXi->ParametresDemiPension();
  const int32_t parJour = temps->GetPlacesParJour();
  // Places per day is the divisor that turns a place into a rank and a position, so zero must
  // leave before the loop.
  if (parJour <= 0) return 0;
  const bool pause = RessourceSoumiseALaPause(ABaseXi, ANumeroRessource);
  const int32_t debutPause = demiPension->GetDebut(), finPause = demiPension->GetFin();
  // The lunch break left on each (rank of the day, week), for the whole call.
  std::array<int32_t, kJoursGrille * kSemainesComptees> pauseRestante;
  // One allowance per day and week, shared by all the unavailabilities of the resource: two
  // records that each cover part of the same lunch window draw on the same break, not on one each.
  pauseRestante.fill(demiPension->GetDuree());
  TFeriesDeGrille feries(ABaseXi);
  TXiDisponibiliteRessource* disponibilites = ABaseXi->XiDisponibiliteRessource();
  int32_t n = 0;
  for (uint32_t numero : disponibilites->GetDisponibilitesDeRessource(ANumeroRessource)) {
    const TypeDisponibiliteRessource* d = disponibilites->Donnees(numero);
    if (!d || d->Genre != TypeGenreDisponibilite::GRDisponibilite) continue;
    const TypeDomaine semaines = d->DomaineDisponibilite * ADomaine;
    if (semaines.EstVide()) continue;
    const int32_t nombreSemaines = semaines.NombreSemaines();
    int rangPrecedent = -1;
    int32_t semainesFeriees = 0;
    for (int32_t p = d->PlaceDebut; p <= d->PlaceFin; ++p) {
      const int rang = p >= 0 ? static_cast<int>(p / parJour) : -1;
      const int32_t position = p >= 0 ? p % parJour : -1;
      // The holiday weeks depend only on the day, so they are counted again only when the place
      // moves on to another rank.
      if (rang != rangPrecedent) {
        rangPrecedent = rang;
        semainesFeriees = 0;
        if (!AFeriesInclus)
          for (int w = 1; w <= kSemainesComptees; ++w)
            if (semaines.Contient(w) && feries.EstFerie(rang, w)) ++semainesFeriees;
      }
      // Without a lunch break all places of a day weigh the same: 10 weeks with 2 holidays on that
      // day add 8 per place.
      if (!pause) {
        n += nombreSemaines - semainesFeriees;
        continue;
      }
      // The window is half open: from 8 to 12 it holds positions 8, 9, 10 and 11.
      const bool dansLaPause = position >= debutPause && position < finPause && rang >= 0 && rang < kJoursGrille;
      for (int w = 1; w <= kDerniereSemaineStockee; ++w) {
        if (!semaines.Contient(w)) continue;
        if (!AFeriesInclus && feries.EstFerie(rang, w)) continue;
        if (dansLaPause && w <= kSemainesComptees) {
          int32_t& reste = pauseRestante[static_cast<size_t>(rang * kSemainesComptees + w - 1)];
          // With a break of 2 and all four window positions unavailable, the first two only bring
          // the allowance to 0 and the other two are counted. NombrePlacesExcluesDeRessource then
          // adds the 2 back, giving 4.
          if (reste > 0) {
            --reste;
            continue;
          }
        }
        ++n;
      }
    }
  }
  return n;
}

int32_t NombrePlacesExcluesDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, const TypeDomaine& ADomaine,
                                       bool AFeriesInclus) {
  const int32_t indisponibles = NombrePlacesIndisponiblesDeRessource(ABaseXi, ANumeroRessource, ADomaine, AFeriesInclus);
  if (!RessourceSoumiseALaPause(ABaseXi, ANumeroRessource)) return indisponibles;
  const int32_t jours = ABaseXi->ParametresTemps()->GetJoursOuvres()->Count();
  const int32_t feries = AFeriesInclus ? 0 : NombreJoursFeriesOuvresDeDomaine(ABaseXi, ADomaine);
  // With a break of 2, 36 weeks of 5 working days and 10 holidays, the lunch part is 2 * (180 -
  // 10) = 340.
  return indisponibles + ABaseXi->ParametresDemiPension()->GetDuree() * (ADomaine.NombreSemaines() * jours - feries);
}

}  // namespace kc
