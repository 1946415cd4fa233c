/*
 * Answers questions about marks by starting from a service, assignment, period or resource number,
 * following the link tables to other numbers and testing the records found there. Two kinds of
 * number must be kept apart: assignments and services are tied to resources as they are (a TD, for
 * instance), while closure and period dates are read for the class, so most methods pass a
 * resource through Classe before asking about a period. Services have one parent level that is
 * taken into account: a sub-service borrows its parent's modules, and a parent gathers the
 * assignments and students of its sub-services. The methods only read, and keep nothing between
 * calls.
 */
#include "model/RequetesNotation.h"

#include <algorithm>
#include <cmath>

#include "core/xi/Listes.h"
#include "model/IntervallesDates.h"
#include "model/RequetesEleves.h"
#include "model/RequetesRessources.h"

namespace kc {

using G = TypeGenreRessource;

// Only stores the pointers and queries nothing. The methods use them without a null check, and the
// objects behind them must outlive this one.
TRequetesNotation::TRequetesNotation(
    TRequetesCalculMoyenne* calculMoyenne, TRequetesEleves* requetesEleves, TRequetesRessources* requetesRessources,
    TRequetesClasses* requetesClasses, TRequetesAbsenceEleve* requetesAbsences, TParametresTemps* temps,
    TParametresNotation* notation, TXiDevoir* devoirs, TXiNoteDEleve* notes, TXiPeriodeNotation* periodes,
    TXiCalendrierNotation* calendriers, TXiServiceNotation* services, TXiRelationServicesNotation* sousServices,
    TXiModuleNotation* modules, TXiMaquetteBulletin* maquettesBulletin,
    TXiRelationPeriodeNotationModuleNotation* periodesModules,
    TXiRelationPeriodeNotationServiceNotation* periodesServices,
    TXiRelationRessourcePeriodeNotation* ressourcesPeriodes, TXiRelationEleveRessourcePeriodeNotation* elevesPeriodes,
    TXiRelationRessourceServiceNotation* ressourcesServices, TXiRelationServiceNotationGenreNotation* genresServices,
    TXiRelationServiceNotationModuleNotation* servicesModules, TXiRelationEleveServiceNotation* elevesServices,
    TXiRelationDevoirRessourcePeriodeNotation* devoirsPeriodes, TXiRelationCoordinateurPromotion* coordinateurs,
    TXiRessource* ressources)
    : FCalculMoyenne(calculMoyenne),
      FRequetesEleves(requetesEleves),
      FRequetesRessources(requetesRessources),
      FRequetesClasses(requetesClasses),
      FRequetesAbsences(requetesAbsences),
      FTemps(temps),
      FNotation(notation),
      FDevoirs(devoirs),
      FNotes(notes),
      FPeriodes(periodes),
      FCalendriers(calendriers),
      FServices(services),
      FSousServices(sousServices),
      FModules(modules),
      FMaquettesBulletin(maquettesBulletin),
      FPeriodesModules(periodesModules),
      FPeriodesServices(periodesServices),
      FRessourcesPeriodes(ressourcesPeriodes),
      FElevesPeriodes(elevesPeriodes),
      FRessourcesServices(ressourcesServices),
      FGenresServices(genresServices),
      FServicesModules(servicesModules),
      FElevesServices(elevesServices),
      FDevoirsPeriodes(devoirsPeriodes),
      FCoordinateurs(coordinateurs),
      FRessources(ressources) {}

// A class or a group maps to itself, so applying this twice to one of them is harmless. A number
// that is no resource gives 0.
uint32_t TRequetesNotation::Classe(uint32_t ressource) { return FRequetesRessources->GetRessourceParente(ressource); }

// --- modules

uint32_t TRequetesNotation::GetModuleDuService(uint32_t ressource, uint32_t service) {
  if (!FServices->ArticleExiste(service)) return 0;
  // Module links are looked up under the parent service, so a sub-service is replaced by its
  // parent first; 0 means the service has no parent and stands for itself.
  uint32_t s = FSousServices->GetServicePere(service);
  if (s == 0) s = service;
  const uint32_t classe = Classe(ressource);
  uint32_t trouve = 0;
  // The loop has no early exit: stopping at the first match would change the module returned when
  // a class has several.
  for (uint32_t module : FServicesModules->GetModulesDuService(s))
    if (const TypeModuleNotation* m = FModules->Donnees(module); m && m->NumeroRessource == classe) trouve = module;
  return trouve;
}

std::vector<uint32_t> TRequetesNotation::GetClassesEtGroupesDuService(uint32_t service) {
  // Only these genres lead to a class or a group; other resources of the service, such as rooms,
  // are left out. With class 5, TD 12 of class 5 and group 30 linked to the service, the result is
  // 5 and 30: the TD folds into its class and the group stays itself.
  const TypeEnsembleGenresRessource genres{G::Groupe, G::Classe, G::TD, G::Option};
  TypeEnsembleCardinal classes;
  for (uint32_t r : FRessourcesServices->GetRessourcesDuService(service))
    if (genres.Contient(FRessources->GetGenre(r)))
      if (const uint32_t c = Classe(r)) classes.Add(c);
  return classes.Items();
}

int32_t TRequetesNotation::GetDernierOrdreDansModule(uint32_t module, uint32_t servicePere) {
  // The size is made signed before 1 is taken off, so an empty list gives -1, which is then raised
  // to 0, instead of wrapping to a huge unsigned value. Three services give 2; one service and
  // none both give 0.
  const auto n = static_cast<int32_t>(FServicesModules->GetServicesDuModuleEtDuPere(module, servicePere).size());
  return std::max(n - 1, 0);
}

// --- assignments

std::vector<uint32_t> TRequetesNotation::GetDevoirsDuServiceEtSousServices(uint32_t service) {
  std::vector<uint32_t> devoirs = FDevoirs->GetDevoirsDuService(service);
  // An assignment already collected is skipped, so the list holds no duplicates before it is
  // sorted through the date index.
  for (uint32_t fils : FSousServices->GetSousServices(service))
    for (uint32_t d : FDevoirs->GetDevoirsDuService(fils))
      if (std::find(devoirs.begin(), devoirs.end(), d) == devoirs.end()) devoirs.push_back(d);
  return FDevoirs->FIndexDate->TrierNumerosArticles(devoirs, false);
}

// The resource given is compared with the class of each linked resource, so it has to be a class
// or group number. An assignment tied to TD 12 of class 5 matches 5 and does not match 12. With no
// link in the period the answer is false, even when the resource is 0.
bool TRequetesNotation::EstDevoirPourPeriode(uint32_t devoir, uint32_t periode, uint32_t ressource) {
  for (uint32_t r : FDevoirsPeriodes->GetRessourcesDuDevoirPourPeriode(periode, devoir))
    if (ressource == 0 || Classe(r) == ressource) return true;
  return false;
}

bool TRequetesNotation::EstDevoirPour(uint32_t devoir, uint32_t calendrier, uint32_t periode, uint32_t ressource) {
  // Existence is tested first because the next line accepts without looking at the assignment.
  if (!FDevoirs->ArticleExiste(devoir)) return false;
  // With neither period nor calendar the resource is not tested either.
  if (periode == 0 && calendrier == 0) return true;
  // A given period wins over the calendar, and is not checked to belong to it.
  if (periode != 0) return EstDevoirPourPeriode(devoir, periode, ressource);
  for (uint32_t p : FPeriodes->GetPeriodesDuCalendrier(calendrier))
    if (EstDevoirPourPeriode(devoir, p, ressource)) return true;
  return false;
}

std::vector<uint32_t> TRequetesNotation::GetDevoirsDuServicePour(uint32_t service, uint32_t calendrier,
                                                                 uint32_t periode, uint32_t ressource) {
  // The set orders by number, so the date order of the source list is lost here.
  TypeEnsembleCardinal devoirs;
  for (uint32_t d : GetDevoirsDuServiceEtSousServices(service))
    if (EstDevoirPour(d, calendrier, periode, ressource)) devoirs.Add(d);
  return devoirs.Items();
}

// --- closure

std::vector<uint32_t> TRequetesNotation::PeriodesActives(uint32_t service) {
  std::vector<uint32_t> periodes = FPeriodesServices->GetPeriodesDuService(service);
  // Erasing in place keeps the order in which the link table returned the periods.
  std::erase_if(periodes, [&](uint32_t p) { return !FPeriodesServices->GetPeriodeActive(p, service); });
  return periodes;
}

// One closed class is enough to make the service not open, and a service without resources counts
// as open. Whether the period is active for the service is not looked at, unlike in the two
// methods that follow.
bool TRequetesNotation::EstServiceOuvertDansPeriode(uint32_t service, uint32_t periode) {
  if (periode == 0) return true;
  for (uint32_t r : FRessourcesServices->GetRessourcesDuService(service))
    if (EstCloturee(periode, r)) return false;
  return true;
}

bool TRequetesNotation::EstServiceSansPeriodeCloturee(uint32_t service) {
  // Read once, since the same resources are tested again for each active period. Without resources
  // or without active periods no pair is tested and the answer is true.
  const std::vector<uint32_t> ressources = FRessourcesServices->GetRessourcesDuService(service);
  for (uint32_t p : PeriodesActives(service))
    for (uint32_t r : ressources)
      if (EstCloturee(p, r)) return false;
  return true;
}

bool TRequetesNotation::AvecDevoirDansPeriodeCloturee(uint32_t service) {
  const std::vector<uint32_t> ressources = FRessourcesServices->GetRessourcesDuService(service);
  // Assignments come from the sub-services too, but the periods and resources tested are those of
  // the service itself.
  const std::vector<uint32_t> devoirs = GetDevoirsDuServiceEtSousServices(service);
  for (uint32_t p : PeriodesActives(service))
    for (uint32_t r : ressources) {
      // Closure is tested before the assignments, so the inner loop runs only for closed pairs. It
      // is read for the class of r, whereas the assignment link below is looked up with r itself.
      if (!EstCloturee(p, r)) continue;
      for (uint32_t d : devoirs)
        if (FDevoirsPeriodes->GetRelation(d, r, p) != 0) return true;
    }
  return false;
}

// Goes through the periods the assignment is really tied to, for each resource of its service, and
// does not filter on active periods.
bool TRequetesNotation::EstDevoirCloture(uint32_t devoir) {
  const uint32_t service = FDevoirs->GetNumeroServiceNotation(devoir);
  for (uint32_t r : FRessourcesServices->GetRessourcesDuService(service))
    for (uint32_t p : FDevoirsPeriodes->GetPeriodesDuDevoirPourRessource(r, devoir))
      if (EstCloturee(p, r)) return true;
  return false;
}

// The number is passed on as given, without going through Classe as in the closure tests above.
bool TRequetesNotation::AUnePeriodeOuverte(uint32_t ressource) {
  return FRessourcesPeriodes->AvecPeriodeNonCloturee(ressource);
}

// --- dates and students

TDateTime TRequetesNotation::DatePeriodePourRessource(uint32_t ressource, uint32_t periode, bool debut) {
  const TypeRelationRessourcePeriodeNotation* lien =
      FRessourcesPeriodes->Donnees(FRessourcesPeriodes->GetRelation(Classe(ressource), periode));
  // A class without a link gets the zero date and not the period's own, so a caller can tell that
  // the period does not apply to it.
  if (!lien) return TDateTime();
  const TDateTime date = debut ? lien->DateDebut : lien->DateFin;
  // A zero date in the link means that none was set there. Start and end fall back separately: a
  // link with only an end date gives the period's own start and the link's end.
  if (date != TDateTime()) return date;
  return debut ? FPeriodes->GetDateDebut(periode) : FPeriodes->GetDateFin(periode);
}

TDateTime TRequetesNotation::GetDateDebutPeriodePourRessource(uint32_t ressource, uint32_t periode) {
  return DatePeriodePourRessource(ressource, periode, true);
}

TDateTime TRequetesNotation::GetDateFinPeriodePourRessource(uint32_t ressource, uint32_t periode) {
  return DatePeriodePourRessource(ressource, periode, false);
}

std::vector<uint32_t> TRequetesNotation::GetElevesDesRessources(std::span<const uint32_t> ressources,
                                                                uint32_t calendrier, uint32_t periode) {
  TypeEnsembleCardinal periodes;
  // The calendar wins when both are given. When both are 0 the set stays empty here and is filled
  // per resource in the loop.
  if (calendrier != 0)
    periodes.AddNotSorted(FPeriodes->GetPeriodesDuCalendrier(calendrier));
  else if (periode != 0)
    periodes.Add(periode);
  TypeEnsembleCardinal eleves;
  for (uint32_t r : ressources) {
    const uint32_t classe = Classe(r);
    if (calendrier == 0 && periode == 0) {
      // Each resource's class has its own periods, so those of the previous resource must be
      // removed first.
      periodes.Clear();
      periodes.AddNotSorted(FRessourcesPeriodes->GetPeriodesDeRessource(classe));
    }
    for (uint32_t p : periodes.Items()) {
      // Without this test an unlinked class would be queried with zero dates for both ends.
      if (FRessourcesPeriodes->GetRelation(classe, p) == 0) continue;
      // The dates are those of the class, but the students are asked of r, so a TD yields its own
      // members and not the whole class.
      eleves.AddNotSorted(FRequetesEleves->GetElevesDeRessourceSurPeriode(
          r, GetDateDebutPeriodePourRessource(classe, p), GetDateFinPeriodePourRessource(classe, p)));
    }
  }
  return eleves.Items();
}

std::vector<uint32_t> TRequetesNotation::GetElevesDuService(uint32_t service, uint32_t calendrier, uint32_t periode) {
  std::vector<uint32_t> ressources = FRessourcesServices->GetRessourcesDuService(service);
  // A resource shared by several of these services may appear twice in the list; that only repeats
  // a query, as the students are gathered in a set.
  for (uint32_t fils : FSousServices->GetSousServices(service)) {
    const std::vector<uint32_t> r = FRessourcesServices->GetRessourcesDuService(fils);
    ressources.insert(ressources.end(), r.begin(), r.end());
  }
  return GetElevesDesRessources(ressources, calendrier, periode);
}

bool TRequetesNotation::EstEleveDuDevoir(uint32_t eleve, uint32_t devoir) {
  const TypeDevoir* d = FDevoirs->Donnees(devoir);
  if (!d) return false;
  // Only the resources of the assignment's own service count, and one membership on that date is
  // enough.
  for (uint32_t r : FRessourcesServices->GetRessourcesDuService(d->NumeroServiceNotation))
    if (FRequetesEleves->EstEleveDeRessourceALaDate(eleve, r, d->DateDevoir)) return true;
  return false;
}

// --- period dates

namespace {

// Periods are compared on whole days: two periods may not share a day,
// whatever the hours their dates carry.
TDateTime Jour(TDateTime d) { return TDateTime(std::floor(d.Valeur())); }

// Flooring makes a shared day count whatever the hours. A period ending at 100.25 and another
// starting at 100.75 do not meet as raw values, but both become day 100 and overlap.
bool JoursSeChevauchent(TDateTime debut1, TDateTime fin1, TDateTime debut2, TDateTime fin2) {
  return IntervallesDeDatesSeChevauchent(Jour(debut1), Jour(fin1), Jour(debut2), Jour(fin2));
}

}  // namespace

bool TRequetesNotation::SontDatesPeriodeValidesPourRessource(uint32_t periode, uint32_t ressource, TDateTime debut,
                                                             TDateTime fin) {
  TypePeriodeNotation p;
  FPeriodes->LireArticleExistant(periode, p);
  // A period outside any calendar has no neighbours to collide with, and is accepted before even
  // the order of the dates is tested.
  if (p.NumeroCalendrierNotation == 0) return true;
  const TDateTime zero;
  // Zero dates are replaced before the checks, so a new start given alone is still compared with
  // the period's own end.
  if (debut == zero) debut = p.DateDebut;
  if (fin == zero) fin = p.DateFin;
  if (Jour(debut) > Jour(fin)) return false;
  for (uint32_t autre : FPeriodes->GetPeriodesDuCalendrier(p.NumeroCalendrierNotation)) {
    // The period being changed would otherwise collide with its own current dates.
    if (autre == periode) continue;
    const TypeRelationRessourcePeriodeNotation* lien =
        FRessourcesPeriodes->Donnees(FRessourcesPeriodes->GetRelation(ressource, autre));
    // A period of the calendar that the resource is not linked to does not restrict it.
    if (!lien) continue;
    // The same fallback as in DatePeriodePourRessource, but the link is that of the resource as
    // given, not of its class.
    const TDateTime autreDebut = lien->DateDebut == zero ? FPeriodes->GetDateDebut(autre) : lien->DateDebut;
    const TDateTime autreFin = lien->DateFin == zero ? FPeriodes->GetDateFin(autre) : lien->DateFin;
    if (JoursSeChevauchent(debut, fin, autreDebut, autreFin)) return false;
  }
  return true;
}

bool TRequetesNotation::SontDatesPeriodeValides(uint32_t periode, TDateTime debut, TDateTime fin) {
  const TypePeriodeNotation* p = FPeriodes->Donnees(periode);
  // A missing period is accepted here, whereas the per-resource check raises. Zero dates are not
  // replaced either: they are compared as given.
  if (!p || p->NumeroCalendrierNotation == 0) return true;
  if (Jour(debut) > Jour(fin)) return false;
  for (uint32_t autre : FPeriodes->GetPeriodesDuCalendrier(p->NumeroCalendrierNotation)) {
    if (autre == periode) continue;
    const TypePeriodeNotation* q = FPeriodes->Donnees(autre);
    if (JoursSeChevauchent(debut, fin, q->DateDebut, q->DateFin)) return false;
  }
  return true;
}

// --- sub-services

bool TRequetesNotation::EstSousService(uint32_t service) { return FSousServices->GetRelationDuSousService(service) != 0; }

// Being a parent follows from the links alone: it ends when the last sub-service is detached.
bool TRequetesNotation::EstServicePere(uint32_t service) { return !FSousServices->GetSousServices(service).empty(); }

}  // namespace kc
