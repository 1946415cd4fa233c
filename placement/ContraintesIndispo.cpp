/*
 * Turns calendar records into start places where the evaluated course is blocked or valued.
 * Appliquer empties the store and calls ChargerIndispos, which reads the base and passes records
 * to AjouterIndispo, where the record's index is written at the start places concerned.
 * CalculerDiagnostic and CalculerValeur go from a place back to the record through that index, so
 * they rely on Appliquer having run and on FIndispos keeping its order. Holidays take a shorter
 * path: weeks are gathered per grid day, then intersected with the weeks under diagnosis. The
 * generators at the end build the constraints, for the course and for its evaluated resources.
 */
#include "placement/ContraintesIndispo.h"

#include <algorithm>
#include <cmath>

#include "model/BaseXiKC.h"
#include "model/DemandesReservation.h"
#include "model/DisponibilitesRessources.h"
#include "model/Jours.h"
#include "model/ParametresTemps.h"
#include "model/Periodes.h"
#include "model/RequetesCours.h"
#include "placement/ContexteEvalCours.h"
#include "placement/EvaluationCours.h"

namespace kc {

// --- Wishes and unavailabilities

TContrainteIndispo::TContrainteIndispo(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
    : TContrainteRessource(AContexte, ARessource) {}

TContrainteIndispo::~TContrainteIndispo() = default;

// The store, the array and the counter are reset together because the store holds indexes into the
// array; an old index kept after a reload would point at another record.
bool TContrainteIndispo::Appliquer() {
  FIndisposParPlace = std::make_unique<TInfosParPlace>(FContexte->FGrilleEval);
  FIndispos.clear();
  FNbIndispos = 0;
  ChargerIndispos();
  return FNbIndispos > 0;
}

// Works on start places, not on the record's own places. With a course of 3 slots and a record
// beginning at slot 10, the first start is 10 + 1 - 3 = 8, since a course at 8 covers 8, 9 and 10.
// A record whose days all lie outside the grid is dropped at once.
void TContrainteIndispo::AjouterIndispo(const TypeIndispo& AIndispo) {
  const TypeGrille& g = FContexte->FGrilleEval;
  if (g.EstVide()) return;
  if (AIndispo.CoordFin.Jour < g.FCoordDebut.Jour || AIndispo.CoordDebut.Jour > g.FCoordFin.Jour) return;
  // The first start place from which the course reaches the record's first
  // place, and the record's last place, both kept within the grid.
  TypeCoordGrille debut =
      CoordGrille(AIndispo.CoordDebut.Jour, AIndispo.CoordDebut.Horaire + 1 - FContexte->FDureeEvaluee);
  // Long courses can push the computed slot before the start of the day, as slot 1 with 4 slots
  // gives -2. It is raised to the grid's first slot so that the search stays on the record's day
  // instead of running into the day before.
  debut.Horaire = std::max(debut.Horaire, g.FCoordDebut.Horaire);
  if (debut.Comparer(g.FCoordDebut) < 0) debut = g.FCoordDebut;
  TypeCoordGrille fin = AIndispo.CoordFin;
  if (fin.Comparer(g.FCoordFin) > 0) fin = g.FCoordFin;
  // Day after day, within a day the grid's slots only.
  if (debut.Horaire > g.FCoordFin.Horaire) debut = CoordGrille(debut.Jour + 1, g.FCoordDebut.Horaire);
  // Stays false when no start place lies between both ends, for instance when debut has moved to
  // the next day and passed fin.
  bool atteint = false;
  // A record over several days takes the days between its ends whole. With grid slots 0 to 9, a
  // course of 2 slots and a record from day 1 slot 8 to day 2 slot 1, the places are slots 7, 8
  // and 9 of day 1, then 0 and 1 of day 2.
  for (TypeCoordGrille p = debut; p.Comparer(fin) <= 0;) {
    // FNbIndispos is the index the record is about to receive below; it must not move before the
    // loop ends.
    FIndisposParPlace->AjouterReferenceSurDomaine(p, FNbIndispos, AIndispo.Diag.Domaine);
    atteint = true;
    if (p.Horaire >= g.FCoordFin.Horaire)
      p = CoordGrille(p.Jour + 1, g.FCoordDebut.Horaire);
    else
      ++p.Horaire;
  }
  // No place refers to the index yet, so it stays free for the next record.
  if (!atteint) return;
  // Grows by blocks of 100. The counter advances by one per record, so one block is enough here,
  // and FIndispos.size() is not the number of records.
  if (static_cast<int32_t>(FIndispos.size()) <= FNbIndispos) FIndispos.resize(FIndispos.size() + 100);
  FIndispos[static_cast<size_t>(FNbIndispos)] = AIndispo;
  ++FNbIndispos;
}

// Concerne only selects the records that meet the weeks asked for; a selected record brings in its
// whole domain, not just the common weeks.
void TContrainteIndispo::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  const TypeDomaine dd = ADiagCible.DomaineDiag();
  if (dd.EstVide() || !FIndisposParPlace) return;
  if (!FCumul) FCumul = std::make_unique<TDomaineParSymptomeEtRessource>();
  // The accumulator is kept between calls to reuse it, so it must be emptied or the weeks of the
  // previous place would be reported here.
  FCumul->Clear();
  for (const TInfoPlace* i = FIndisposParPlace->GetInfo(ACoord); i; i = i->FInfoSuivante)
    if (i->Concerne(dd)) FCumul->AddEltDiag(FIndispos[static_cast<size_t>(i->Reference)].Diag);
  for (const TypeCoupleRessourceSymptomeDomaine& c : *FCumul)
    ADiagCible.Ajouter(TDomaineParSymptomeEtRessource::CoupleToEltDiag(c));
}

namespace {

// Anything other than GRVoeu counts as an unavailability. CalculerValeur later finds the kind
// again from the symptom chosen here, so both must change together.
TypeSymptome SymptomeDisponibilite(TypeGenreDisponibilite AGenre, bool APourRessource) {
  if (AGenre == TypeGenreDisponibilite::GRVoeu)
    return APourRessource ? TypeSymptome::_DVoeuRessource : TypeSymptome::_DVoeuCours;
  return APourRessource ? TypeSymptome::_DIndispoRessource : TypeSymptome::_DIndispoCours;
}

}  // namespace

// Two separate reads: the course's table when FRessource is null, else the table of the resource's
// records. Each record is cut to the evaluated weeks before it is handed on.
void TContrainteIndispoKC::ChargerIndispos() {
  auto* contexte = dynamic_cast<TContexteEvalCours*>(FContexte);
  if (!contexte) return;
  TBaseXiKC* base = contexte->FBaseXi;
  const TContexteMaster* master = FContexte->ContexteMaster();
  const TypeDomaine evalues = FContexte->FDomaineEvalue;
  // Records give their ends as place numbers, which the master grid turns into coordinates;
  // AjouterIndispo then fits them to the evaluation grid.
  auto ajouter = [&](TypeSymptome ASymptome, int32_t APlaceDebut, int32_t APlaceFin, TypeDomaine ADomaine) {
    TypeIndispo i;
    i.CoordDebut = master->PlaceEnCoord(APlaceDebut);
    i.CoordFin = master->PlaceEnCoord(APlaceFin);
    i.Diag.InitPourRessource(ASymptome, FRessource, ADomaine);
    AjouterIndispo(i);
  };

  if (!FRessource) {
    const uint32_t pere = base->RequetesCours()->GetCoursPere(FContexte->FCoursEvalue);
    TXiDisponibiliteCours* table = base->XiDisponibiliteCours();
    for (uint32_t n : table->GetDisponibilitesDuCours(pere)) {
      TypeDisponibiliteCours d;
      if (!table->LireArticle(n, d)) continue;
      const TypeDomaine semaines = d.DomaineDisponibilite * evalues;
      if (semaines.EstVide()) continue;
      ajouter(SymptomeDisponibilite(d.Genre, false), d.PlaceDebut, d.PlaceFin, semaines);
    }
    return;
  }

  auto* ressource = dynamic_cast<TRessourceEvalueeKC*>(FRessource);
  if (!ressource) return;
  TypeDomaine cherchees = evalues;
  if (ressource->EstGroupeSalles()) cherchees = cherchees - contexte->GetDomaineRessource(ressource->FDomainePresenceParEcho);
  // The weeks the resource is away from the course's potential weeks are
  // no concern of this course.
  const TypeDomaine absente = contexte->FContenuCoursEvalue.DomainePotentiel - ressource->FDomainePresence;
  TXiDisponibiliteRessource* table = base->XiDisponibiliteRessource();
  for (uint32_t n : table->GetDisponibilitesDeRessourceSurDomaine(ressource->FNumero, cherchees)) {
    TypeDisponibiliteRessource d;
    if (!table->LireArticle(n, d)) continue;
    TypeDomaine semaines = d.DomaineDisponibilite * evalues;
    if (semaines.EstVide()) continue;
    // With potential weeks 1 to 10 and a resource present on 1 to 6, absente is 7 to 10, so a
    // record on weeks 5 to 8 keeps 5 and 6.
    semaines = semaines - absente;
    ajouter(SymptomeDisponibilite(d.Genre, true), d.PlaceDebut, d.PlaceFin, semaines);
  }
}

// Measures how much of the course falls in each record. A course of 3 slots starting at 8 ends at
// 10, both included, so it shares one cell with a record that begins at 10.
void TContrainteIndispoKC::CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace& ACibleValeur) {
  auto* valeur = dynamic_cast<TValeurPlaceCours*>(&ACibleValeur);
  if (!valeur || !FIndisposParPlace) return;
  const TypeCoordGrille finCours = CoordGrille(ACoord.Jour, ACoord.Horaire + FContexte->FDureeEvaluee - 1);
  for (const TInfoPlace* i = FIndisposParPlace->GetInfo(ACoord); i; i = i->FInfoSuivante) {
    const TypeIndispo& indispo = FIndispos[static_cast<size_t>(i->Reference)];
    const int32_t v = NbPlacesCommunes(ACoord, finCours, indispo.CoordDebut, indispo.CoordFin);
    if (v <= 0) continue;
    TypeGenreValPlace genre;
    switch (indispo.Diag.Symptome) {
      case TypeSymptome::_DIndispoCours:
        genre = TypeGenreValPlace::GVP_IndisposDuresCours;
        break;
      case TypeSymptome::_DIndispoRessource:
        genre = TypeGenreValPlace::GVP_IndisposDuresRessource;
        break;
      case TypeSymptome::_DVoeuCours:
        genre = TypeGenreValPlace::GVP_VoeuxCours;
        break;
      case TypeSymptome::_DVoeuRessource:
        genre = TypeGenreValPlace::GVP_VoeuxRessource;
        break;
      // Symptoms without a value kind are skipped, which also keeps genre from being used unset.
      default:
        continue;
    }
    valeur->AjouterValeur(v, genre, indispo.Diag.Domaine);
  }
}

// --- Public holidays

bool TContrainteJourFerie::Appliquer() {
  // Emptied before any exit, so that a repeated call does not add to the weeks of the previous
  // one.
  FDomaineOuFerie.fill(TypeDomaine{});
  auto* contexte = dynamic_cast<TContexteEvalCours*>(FContexte);
  if (!contexte) return false;
  TBaseXiKC* base = contexte->FBaseXi;
  TParametresTemps* temps = base->ParametresTemps();
  const TJoursOuvres* ouvres = temps->GetJoursOuvres();
  const int premierJour = ouvres->RecupererLePremierJour();
  const int32_t nbJours = FContexte->GrilleMaster().FNbJours;
  // Week 1 is the Monday-to-Sunday week holding the first date: weeks are
  // counted from its Monday, and a date's grid day comes from its day of the
  // week among the working days (a closed day inside the week shifts the
  // columns after it).
  const TDateTime lundi1 = TJourKC::DateDuJourKCDeLaMemeSemaineQueDate(KC_Lundi, temps->GetPremiereDate());
  const int64_t premierJourAnnee = static_cast<int64_t>(std::trunc(lundi1.Valeur()));
  // Both ends are included: 52 weeks are 364 days, so a first day numbered 1000 gives 1363 as the
  // last.
  const int64_t dernierJourAnnee = premierJourAnnee + 52 * 7 - 1;
  bool applique = false;
  TXiJourFerie* table = base->XiJourFerie();
  for (uint32_t n : table->GetNumerosArticles()) {
    TypeJourFerie f;
    if (!table->LireArticle(n, f)) continue;
    // Whole dates; the year's days only (a week outside 1..52 is never
    // evaluated).
    const int64_t debut = std::max(static_cast<int64_t>(std::trunc(f.DateDebut.Valeur())), premierJourAnnee);
    const int64_t fin = std::min(static_cast<int64_t>(std::trunc(f.DateFin.Valeur())), dernierJourAnnee);
    // Once cut to the year, a holiday wholly outside it has debut after fin and the loop does not
    // run.
    for (int64_t j = debut; j <= fin; ++j) {
      const TDateTime date(static_cast<double>(j));
      const int jourKC = TJourKC::JourKCDuJourDeDate(date);
      if (!ouvres->EstUnJourOuvre(jourKC)) continue;
      const int jour = ouvres->IJourKCEnIJourDansLaGrille(jourKC, premierJour);
      // The day must fit both the master grid and the fixed array of 7 entries, as it serves as an
      // index below.
      if (jour < 0 || jour >= nbJours || jour >= static_cast<int>(FDomaineOuFerie.size())) continue;
      int semaine, decalage;
      TMethodesCalendrier::DateEnSemaineEtJour(date, lundi1, semaine, decalage);
      // Weeks that are not evaluated are left out here, so applique becomes true only for a
      // holiday that the evaluation can meet.
      if (semaine < 1 || semaine > 52 || !FContexte->FDomaineEvalue.Contient(semaine)) continue;
      FDomaineOuFerie[static_cast<size_t>(jour)].AjouterSemaine(semaine);
      applique = true;
    }
  }
  return applique;
}

// The slot is not looked at: a holiday blocks its whole day. The array bound is checked first
// because the day of ACoord is used as an index.
void TContrainteJourFerie::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  if (ACoord.Jour < 0 || ACoord.Jour >= static_cast<int32_t>(FDomaineOuFerie.size())) return;
  const TypeDomaine d =
      FContexte->FDomaineEvalue * FDomaineOuFerie[static_cast<size_t>(ACoord.Jour)] * ADiagCible.DomaineDiag();
  if (d.EstVide()) return;
  TypeElementDiagnostic e;
  e.InitPourCours(TypeSymptome::_DJourFerie, d);
  ADiagCible.Ajouter(e);
}

// --- The kinds

namespace {

// The null resource comes first and makes ChargerIndispos read the course's own records. The
// counter n is shared by the successive calls for one list.
TypeListeContraintes GenererIndispo(TContexteEval* AContexte) {
  TypeListeContraintes l;
  int32_t n = 0;
  TMetaContrainte::AjouterALaListe(std::make_unique<TContrainteIndispoKC>(AContexte, nullptr), l, n);
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees())
    TMetaContrainte::AjouterALaListe(std::make_unique<TContrainteIndispoKC>(AContexte, r), l, n);
  return l;
}

TypeListeContraintes GenererJourFerie(TContexteEval* AContexte) {
  TypeListeContraintes l;
  int32_t n = 0;
  TMetaContrainte::AjouterALaListe(std::make_unique<TContrainteJourFerie>(AContexte), l, n);
  return l;
}

}  // namespace

const TMetaContrainte kMetaContrainteIndispo{"Indispo", &GenererIndispo};
const TMetaContrainte kMetaContrainteJourFerie{"JourFerie", &GenererJourFerie};

}  // namespace kc
