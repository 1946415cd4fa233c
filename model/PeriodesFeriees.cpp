/*
 * Works out how a range of days changes the stored holidays, and how holidays fall on the weeks of
 * a domain, without writing to the table. Every public function reads a copy of the holidays in
 * start-date order, taken by Feries. The merging and removal functions hand back article numbers
 * and new dates for the caller to apply. The two week functions rely on the date order to skip or
 * stop early.
 */
#include "model/PeriodesFeriees.h"

#include <algorithm>

#include "model/BaseXiKC.h"
#include "model/Jours.h"
#include "model/ParametresTemps.h"

namespace kc {

namespace {

TDateTime Decaler(TDateTime d, double jours) { return TDateTime(d.Valeur() + jours); }

// Every holiday, in date order.
std::vector<TypeJourFerie> Feries(TBaseXiKC* base) {
  std::vector<TypeJourFerie> feries;
  TXiJourFerie* table = base->XiJourFerie();
  TIterateurIndexXi it;
  it.Init(table->FIndexDebut);
  while (it.MoveNext()) {
    TypeJourFerie f = *table->Donnees(it.Numero());
    // The number comes from the iterator, so that callers can use Ident to name the article to
    // change or delete.
    f.Ident = it.Numero();
    feries.push_back(f);
  }
  return feries;
}

TypeModifJours Modif(uint32_t numero, TDateTime debut, TDateTime fin) {
  TypeModifJours m;
  m.Numero = numero;
  m.Contenu.Ident = numero;
  m.Contenu.DateDebut = debut;
  m.Contenu.DateFin = fin;
  return m;
}

}  // namespace

void FusionnerJoursFeries(TBaseXiKC* base, std::vector<uint32_t>& numeros, TypeJourFerie& periode, TDateTime debut,
                          TDateTime fin) {
  numeros.clear();
  periode = TypeJourFerie{};
  periode.DateDebut = debut;
  periode.DateFin = fin;
  for (const TypeJourFerie& h : Feries(base)) {
    // For a range of 10 to 12, a holiday ending on 9 or starting on 13 is absorbed, but one ending
    // on 8 is not. The test uses the requested range, not the growing period, so the result does
    // not depend on what was absorbed before.
    if (h.DateDebut <= Decaler(fin, 1) && h.DateFin >= Decaler(debut, -1)) {
      numeros.push_back(h.Ident);
      periode.DateDebut = std::min(periode.DateDebut, h.DateDebut);
      periode.DateFin = std::max(periode.DateFin, h.DateFin);
    }
  }
}

void ModifsSuppressionPeriode(TBaseXiKC* base, std::vector<uint32_t>& numeros, TypeListeModifsJours& modifs,
                              TDateTime debut, TDateTime fin) {
  numeros.clear();
  modifs.clear();
  const TDateTime veille = Decaler(debut, -1), lendemain = Decaler(fin, 1);
  for (const TypeJourFerie& h : Feries(base)) {
    if (!(h.DateDebut <= fin && h.DateFin >= debut)) continue;
    const bool coupeDebut = h.DateDebut < debut, coupeFin = fin < h.DateFin;
    if (!coupeDebut && !coupeFin) {
      numeros.push_back(h.Ident);
    } else if (coupeDebut && coupeFin) {
      // With 4 to 6 removed, a holiday of 1 to 10 keeps its number for 1 to 3, and a new one takes
      // 7 to 10.
      modifs.push_back(Modif(h.Ident, h.DateDebut, veille));
      modifs.push_back(Modif(0, lendemain, h.DateFin));
    } else if (coupeDebut) {
      modifs.push_back(Modif(h.Ident, h.DateDebut, veille));
    } else {
      modifs.push_back(Modif(h.Ident, lendemain, h.DateFin));
    }
  }
}

void ModifsSuppressionHorsDates(TBaseXiKC* base, std::vector<uint32_t>& numeros, TypeListeModifsJours& modifs,
                                TDateTime debut, TDateTime fin) {
  numeros.clear();
  modifs.clear();
  for (const TypeJourFerie& h : Feries(base)) {
    // These leave before the clipping, which would give them a start after their end: a holiday of
    // 1 to 3 against 5 to 9 would become 5 to 3.
    if (h.DateFin < debut || h.DateDebut > fin) {
      numeros.push_back(h.Ident);
      continue;
    }
    const TDateTime d = std::max(h.DateDebut, debut), f = std::min(h.DateFin, fin);
    if (d != h.DateDebut || f != h.DateFin) modifs.push_back(Modif(h.Ident, d, f));
  }
}

TypeDomaine DomaineJoursFeries(TBaseXiKC* base, int jourKC, TypeDomaine domaine, TDateTime premiereDate) {
  TypeDomaine feriees;
  if (domaine.EstVide()) return feriees;
  const std::vector<TypeJourFerie> feries = Feries(base);
  // The cursor only moves forward: the weeks ascend, so a holiday that ended before one week's day
  // cannot hold a later one.
  size_t i = 0;
  for (int semaine = 1; semaine <= 55 && i < feries.size(); ++semaine) {
    if (!domaine.Contient(semaine)) continue;
    const TDateTime date = TJourKC::DateDuJourKCEtDeLaSemaineNumero(jourKC, semaine, premiereDate);
    while (i < feries.size() && feries[i].DateFin < date) ++i;
    if (i < feries.size() && feries[i].DateDebut <= date) feriees.AjouterSemaine(semaine);
  }
  return feriees;
}

int NombreJoursFeriesOuvres(TBaseXiKC* base, TypeDomaine domaine, TDateTime dateFin,
                            TDateTime datePremierJourSemaine1) {
  if (domaine.EstVide()) return 0;
  const TypeEnsembleJoursKC ouvres = base->ParametresTemps()->GetJoursOuvres()->Valeur();
  // The count starts with the first week of the domain: if that is week 3, `depart` is 14 days
  // after the start of week 1.
  const TDateTime depart = Decaler(datePremierJourSemaine1, 7.0 * (domaine.PremiereSemaine() - 1));
  int nombre = 0;
  for (const TypeJourFerie& h : Feries(base)) {
    if (h.DateFin < depart) continue;
    // Starts ascend, so the first holiday beginning after `dateFin` ends the walk.
    if (h.DateDebut > dateFin) break;
    // Days beyond week 55 belong to no week of a domain.
    const double dernier = std::min(h.DateFin.Valeur(), datePremierJourSemaine1.Valeur() + 7.0 * 55);
    for (double j = std::max(h.DateDebut.Valeur(), depart.Valeur()); j <= dernier; j += 1) {
      const TDateTime jour(j);
      if (domaine.Contient(TMethodesCalendrier::NumeroSemaine(jour, datePremierJourSemaine1)) &&
          ouvres.Contient(static_cast<TypeJourKC>(TJourKC::JourKCDuJourDeDate(jour))))
        ++nombre;
    }
  }
  // With 5 working days and a domain of 2 weeks, the result never exceeds 10.
  return std::min(nombre, TJourKC::CompterJours(ouvres) * domaine.NombreSemaines());
}

}  // namespace kc
