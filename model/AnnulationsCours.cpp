/*
 * Stores the reasons for cancelling courses, the cancellations and the resources each one
 * involves, and works out which cancellations touch a student, a subject or a resource, and in
 * which weeks. The tables supply number lists through their indexes. The queries mostly start from
 * a resource, follow its relations to the cancellations and intersect the weeks of the relation
 * with those asked for. A cancellation that keeps a place also has a day, which serves to cut the
 * ends of a period and to test a student's membership at the exact date.
 */
#include "model/AnnulationsCours.h"

#include <algorithm>

#include "core/xi/Listes.h"

namespace kc {

using G = TypeGenreRessource;

// --- reasons

TXiMotifAnnulation_Base::TXiMotifAnnulation_Base() {
  FIndexLibelle = DeclarerIndex(true, {"Libelle"});
  FIndexEstDefaut = DeclarerIndex(false, {"EstDefaut"});
}

uint32_t TXiMotifAnnulation::GetMotifParDefaut() {
  TypeMotifAnnulation cle;
  // The index holds EstDefaut alone, so the other fields of the key do not matter. Should several
  // reasons be marked as default, one of them is returned.
  cle.EstDefaut = true;
  return FIndexEstDefaut->ChercherNumero(cle);
}

std::string TXiMotifAnnulation::GetLibelleMotif(uint32_t motif) const {
  const TypeMotifAnnulation* m = Donnees(motif);
  // A number without an article gives an empty label instead of a null dereference, so callers may
  // pass a cancellation's reason unchecked.
  return m ? m->Libelle : std::string();
}

// --- cancellations

TXiAnnulationCours_Base::TXiAnnulationCours_Base(TXiCopieUtilisateur* copies, TXiCours* cours, TXiMatiere* matieres,
                                                 TXiMotifAnnulation* motifs, TXiPonderation* ponderations,
                                                 TXiRessource* ressources, TXiSite* sites,
                                                 TXiTypologieCours* typologies)
    : FCopies(copies),
      FCours(cours),
      FMatieres(matieres),
      FMotifs(motifs),
      FPonderations(ponderations),
      FRessources(ressources),
      FSites(sites),
      FTypologies(typologies) {
  // Genre comes before Numero, so the entries of one genre lie together and a number is ordered
  // within its genre.
  FIndexModifiant = DeclarerIndex(false, {"Modifiant.Genre", "Modifiant.Numero"});
  FIndexCours = DeclarerIndex(false, {"NumeroCours"});
  FIndexMatiere = DeclarerIndex(false, {"NumeroMatiere"});
  FIndexMotif = DeclarerIndex(false, {"NumeroMotifAnnulation"});
  FIndexPonderationApresApport = DeclarerIndex(false, {"NumeroPonderationApresApport"});
  FIndexPonderationAvantApport = DeclarerIndex(false, {"NumeroPonderationAvantApport"});
  FIndexPonderationT2 = DeclarerIndex(false, {"NumeroPonderationT2"});
  FIndexSite = DeclarerIndex(false, {"NumeroSite"});
  FIndexTypologie = DeclarerIndex(false, {"NumeroTypologie"});
}

void TXiAnnulationCours_Base::DeclarerReferencements() {
  // The inherited declarations are made first; overriding without this call would lose them.
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCours", FCours, true);
  DeclarerReferencement("NumeroMatiere", FMatieres, false);
  DeclarerReferencement("NumeroMotifAnnulation", FMotifs, true);
  // Three separate fields point into the same weighting table, so each needs its own declaration.
  DeclarerReferencement("NumeroPonderationApresApport", FPonderations, false);
  DeclarerReferencement("NumeroPonderationAvantApport", FPonderations, false);
  DeclarerReferencement("NumeroPonderationT2", FPonderations, false);
  DeclarerReferencement("NumeroSite", FSites, true);
  DeclarerReferencement("NumeroTypologie", FTypologies, false);
  // The target of this reference depends on two fields, the genre and the number, so it goes
  // through a helper instead of naming one fixed table.
  DeclarerReferencementModifiant(*this, "Modifiant.Numero", "Modifiant.Genre", true);
}

std::vector<uint32_t> TXiAnnulationCours_Base::GetAnnulationsDeCours(uint32_t cours) {
  return FIndexCours->ListeNumerosDe(&TypeAnnulationCours::NumeroCours, cours);
}

std::vector<uint32_t> TXiAnnulationCours_Base::GetAnnulationsDeMatiere(uint32_t matiere) {
  return FIndexMatiere->ListeNumerosDe(&TypeAnnulationCours::NumeroMatiere, matiere);
}

std::vector<uint32_t> TXiAnnulationCours_Base::GetAnnulationsDeMotif(uint32_t motif) {
  return FIndexMotif->ListeNumerosDe(&TypeAnnulationCours::NumeroMotifAnnulation, motif);
}

// --- resources of cancellations

TXiRelationAnnulationCoursRessource_Base::TXiRelationAnnulationCoursRessource_Base(TXiAnnulationCours* annulations,
                                                                                   TXiRessource* ressources)
    : FAnnulations(annulations), FRessources(ressources) {
  FIndexAnnulation = DeclarerIndex(false, {"NumeroAnnulationCours"});
  // The field order matters: it allows a search by cancellation alone or by cancellation and
  // resource, and lets NumeroOrdre tell apart several relations of the same pair.
  FIndexAnnulationRessourceOrdre = DeclarerIndex(true, {"NumeroAnnulationCours", "NumeroRessource", "NumeroOrdre"});
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
}

void TXiRelationAnnulationCoursRessource_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroAnnulationCours", FAnnulations, false);
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

std::vector<uint32_t> TXiRelationAnnulationCoursRessource_Base::GetRelationsDeAnnulation(uint32_t annulation) {
  // Searching the three-field index by its leading field brings the relations out by resource,
  // then by NumeroOrdre, which FIndexAnnulation would not ensure.
  return FIndexAnnulationRessourceOrdre->ListeNumerosDe(&TypeRelationAnnulationCoursRessource::NumeroAnnulationCours,
                                                        annulation);
}

std::vector<uint32_t> TXiRelationAnnulationCoursRessource_Base::GetRelationsDeRessource(uint32_t ressource) {
  return FIndexRessource->ListeNumerosDe(&TypeRelationAnnulationCoursRessource::NumeroRessource, ressource);
}

std::vector<uint32_t> TXiRelationAnnulationCoursRessource_Base::GetRelationsAnnulationRessource(uint32_t annulation,
                                                                                              uint32_t ressource) {
  TypeRelationAnnulationCoursRessource cle;
  cle.NumeroAnnulationCours = annulation;
  cle.NumeroRessource = ressource;
  // The 2 limits the comparison to the first two index fields. NumeroOrdre is ignored, so
  // relations of order 0 and 1 for the same pair both come back.
  return FIndexAnnulationRessourceOrdre->ListeNumeros(cle, 2);
}

uint32_t TXiRelationAnnulationCoursRessource_Base::GetRelationUnique(uint32_t annulation, uint32_t ressource) {
  const std::vector<uint32_t> r = GetRelationsAnnulationRessource(annulation, ressource);
  // 0 stands for no relation and also for several, so a caller cannot tell the two apart.
  // DomaineEleve treats both as no concern for the student.
  return r.size() == 1 ? r[0] : 0;
}

// --- queries

TRequetesAnnulationCours::TRequetesAnnulationCours(TXiAnnulationCours* annulations,
                                                   TXiRelationAnnulationCoursRessource* relations,
                                                   TXiRessource* ressources, TRequetesRessources* requetesRessources,
                                                   TRequetesEleves* requetesEleves, TParametresTemps* temps,
                                                   TRequetesParametresTemps* requetesTemps)
    : FAnnulations(annulations),
      FRelations(relations),
      FRessources(ressources),
      FRequetesRessources(requetesRessources),
      FRequetesEleves(requetesEleves),
      FTemps(temps),
      FRequetesTemps(requetesTemps) {}

// Grid places count from 0, so the size of the grid is the first value that is not a place: with
// 60 places, 0 to 59 are real and 60 means unplaced.
int32_t TRequetesAnnulationCours::GetPlaceNulle() { return FTemps->GetNombrePlacesGrille(); }

bool TRequetesAnnulationCours::EstPlacee(int32_t place) { return place != GetPlaceNulle(); }

int TRequetesAnnulationCours::JourDuPlacement(int32_t place) {
  const int32_t parJour = FTemps->GetPlacesParJour();
  // With 10 places per day, place 37 gives 37 / 10 = 3, the fourth day of the grid, which is then
  // mapped to a product day because the grid shows open days only. The unplaced value would give a
  // day past the end of the grid, so callers test EstPlacee first. The guard avoids a division by
  // zero when no places per day are set.
  return FTemps->GetJoursOuvres()->IJourDansLaGrilleEnIJourKC(parJour > 0 ? place / parJour : 0);
}

TypeCardinalDomaineDynArray TRequetesAnnulationCours::GetRessourcesEtDomainesAnnulation(
    uint32_t annulation, TypeDomaine domaine, TypeEnsembleGenresRessource genres) {
  TypeListeCardinalDomaine r;
  for (uint32_t n : FRelations->GetRelationsDeAnnulation(annulation)) {
    const TypeRelationAnnulationCoursRessource* rel = FRelations->Donnees(n);
    // Testing for disjoint weeks first means that no entry has an empty domain. A relation on
    // weeks 1 to 10 asked for weeks 8 to 20 gives weeks 8 to 10.
    if (!rel->DomaineRelation.EstDisjoint(domaine) && genres.Contient(FRessources->GetGenre(rel->NumeroRessource)))
      r.Append(TypeCardinalDomaine::Creer(rel->NumeroRessource, rel->DomaineRelation * domaine));
  }
  return r.Items();
}

std::vector<uint32_t> TRequetesAnnulationCours::GetRessourcesAnnulation(uint32_t annulation, TypeDomaine domaine,
                                                                        TypeEnsembleGenresRessource genres) {
  std::vector<uint32_t> r;
  // Reuses the filter on weeks and genres and keeps only the numbers, in the same order.
  for (const TypeCardinalDomaine& c : GetRessourcesEtDomainesAnnulation(annulation, domaine, genres))
    r.push_back(c.Numero);
  return r;
}

// Unplaced: the cancelled weeks the student's membership covers. Placed:
// the weeks in which the student belongs to the resource on the day of the
// cancelled course.
TypeDomaine TRequetesAnnulationCours::DomaineEleve(uint32_t eleve, uint32_t ressource, uint32_t annulation,
                                                   bool premiere) {
  TypeDomaine resultat;
  const uint32_t relation = FRelations->GetRelationUnique(annulation, ressource);
  // Without exactly one relation for the pair the result is empty, even if several relations cover
  // the weeks.
  if (relation == 0) return resultat;
  TypeAnnulationCours a;
  // A missing cancellation raises here instead of giving an empty domain.
  FAnnulations->LireArticleExistant(annulation, a);
  // The widest answer possible: cancelled weeks 5 to 8 with a relation on weeks 7 to 12 leave
  // weeks 7 and 8. What follows can only remove weeks from it.
  const TypeDomaine d = a.DomaineAnnulation * FRelations->Donnees(relation)->DomaineRelation;
  // Without a place there is no day, hence no date at which to test membership, so it is judged by
  // weeks. With premiere set, the whole of d is returned rather than the exact weeks, which suits
  // a caller that only asks whether the result is empty.
  if (!EstPlacee(a.Place)) {
    if (premiere)
      return FRequetesEleves->EstEleveDeRessourceSurDomaine(eleve, ressource, d) ? d : resultat;
    return d * FRequetesEleves->GetDomaineEleveRessource(eleve, ressource);
  }
  const int jour = JourDuPlacement(a.Place);
  const TDateTime premiereDate = FTemps->GetPremiereDate();
  // Each cancelled week is turned into its real date, because a student may join or leave the
  // resource during the year.
  for (int semaine = 1; semaine <= 52; ++semaine) {
    if (!d.Contient(semaine)) continue;
    const TDateTime date = TJourKC::DateDuJourKCEtDeLaSemaineNumero(jour, semaine, premiereDate);
    if (!FRequetesEleves->EstEleveDeRessourceALaDate(eleve, ressource, date)) continue;
    resultat.AjouterSemaine(semaine);
    // One week is enough to prove that the student is concerned, so the remaining dates need not
    // be tested.
    if (premiere) break;
  }
  return resultat;
}

TypeDomaine TRequetesAnnulationCours::GetDomaineEleveDansAnnulation(uint32_t eleve, uint32_t ressource,
                                                                    uint32_t annulation) {
  // Asks for the exact weeks, so the search does not stop at the first one.
  return DomaineEleve(eleve, ressource, annulation, false);
}

bool TRequetesAnnulationCours::EleveConcerneParAnnulation(uint32_t eleve, uint32_t ressource, uint32_t annulation) {
  // Passing true makes the domain good only for this emptiness test; its weeks may be too many or
  // too few to be used.
  return !DomaineEleve(eleve, ressource, annulation, true).EstVide();
}

std::vector<uint32_t> TRequetesAnnulationCours::GetAnnulationsDeEleve(uint32_t eleve) {
  TypeEnsembleCardinal ressources;
  for (uint32_t r : FRequetesEleves->GetRessourcesDeEleveSelonGenres(
           eleve, TypeEnsembleGenresRessource{G::Classe, G::TD, G::Option}, TDateTime())) {
    ressources.Add(r);
    // The groups containing each resource are added as well, so a cancellation recorded against
    // such a group is found too. Gathering everything in a set first avoids going twice through a
    // group shared by two resources.
    ressources.AddNotSorted(FRequetesRessources->GetGroupesContenant(r));
  }
  TypeEnsembleCardinal r;
  for (uint32_t ressource : ressources) {
    for (uint32_t n : FRelations->GetRelationsDeRessource(ressource)) {
      const uint32_t annulation = FRelations->Donnees(n)->NumeroAnnulationCours;
      // Checking the result first spares the costly membership test for a cancellation already
      // kept. A refusal is not remembered, so another resource of the student can still bring the
      // same cancellation in.
      if (!r.Contains(annulation) && EleveConcerneParAnnulation(eleve, ressource, annulation)) r.Add(annulation);
    }
  }
  return r.Items();
}

// Only the boundary weeks are cut at the day of the placed cancellation
// (its day offset j = product day - 1): the first week when j is before
// the first day, the last when j is after the last day.
bool TRequetesAnnulationCours::AnnulationDansPeriode(uint32_t annulation, TypeDomaine domaine, int premiereSemaine,
                                                     int derniereSemaine, int premierJour, int dernierJour) {
  TypeAnnulationCours a;
  FAnnulations->LireArticleExistant(annulation, a);
  TypeDomaine d = a.DomaineAnnulation;
  if (EstPlacee(a.Place)) {
    const int j = JourDuPlacement(a.Place) - 1;
    // For a period from week 10, day offset 3, to week 12, day offset 1, a cancellation with j = 2
    // in weeks 10 to 12 loses week 10 (2 < 3) and week 12 (2 > 1) and keeps week 11. If the period
    // lies in a single week, both tests apply to that week.
    if (d.Contient(premiereSemaine) && j < premierJour) d.EnleverSemaine(premiereSemaine);
    if (d.Contient(derniereSemaine) && j > dernierJour) d.EnleverSemaine(derniereSemaine);
  }
  // True as soon as one remaining week is also in domaine; an unplaced cancellation arrives here
  // with its weeks uncut.
  return !(d * domaine).EstVide();
}

bool TRequetesAnnulationCours::DansPeriodeDates(uint32_t annulation, TypeDomaine domaine, TDateTime debut,
                                                TDateTime fin) {
  const TDateTime premiere = FTemps->GetPremiereDate();
  int semaine1 = 0, jour1 = 0, semaine2 = 0, jour2 = 0;
  // Both dates are counted from the first date of the year, the same origin that DomaineEleve uses
  // to turn weeks into dates, so week numbers agree.
  TMethodesCalendrier::DateEnSemaineEtJour(debut, premiere, semaine1, jour1);
  TMethodesCalendrier::DateEnSemaineEtJour(fin, premiere, semaine2, jour2);
  return AnnulationDansPeriode(annulation, domaine, semaine1, semaine2, jour1, jour2);
}

TypeCardinalDomaineDynArray TRequetesAnnulationCours::GetAnnulationsEtDomainesDeEleve(uint32_t eleve,
                                                                                      TypeDomaine domaine,
                                                                                      TDateTime debut,
                                                                                      TDateTime fin) {
  TypeEnsembleCardinalDomaine r;
  // Only the student's own resources are followed here; the groups containing them, which
  // GetAnnulationsDeEleve adds, are not.
  for (uint32_t ressource : FRequetesEleves->GetRessourcesDeEleveSelonGenres(
           eleve, TypeEnsembleGenresRessource{G::Classe, G::TD, G::Option}, TDateTime())) {
    for (uint32_t n : FRelations->GetRelationsDeRessource(ressource)) {
      const TypeRelationAnnulationCoursRessource* rel = FRelations->Donnees(n);
      const uint32_t annulation = rel->NumeroAnnulationCours;
      const TypeDomaine w = GetDomaineEleveDansAnnulation(eleve, ressource, annulation);
      // The dates accept or refuse the cancellation as a whole. The weeks returned are then
      // limited by domaine, not by the days at either end of the period.
      if (!DansPeriodeDates(annulation, domaine, debut, fin)) continue;
      // w already lies inside the relation's weeks, so domaine is what narrows it. The result can
      // be empty even for an accepted cancellation, since the period test ignores the student's
      // membership.
      const TypeDomaine semaines = w * rel->DomaineRelation * domaine;
      if (!semaines.EstVide()) r.Add(TypeCardinalDomaine::Creer(annulation, semaines));
    }
  }
  return r.Items();
}

TypeCardinalDomaineDynArray TRequetesAnnulationCours::GetAnnulationsEtDomainesDeMatiere(uint32_t matiere,
                                                                                        TypeDomaine domaine,
                                                                                        TDateTime debut,
                                                                                        TDateTime fin) {
  TypeEnsembleCardinalDomaine r;
  // The weeks come from the cancellation itself, with no resource involved. DansPeriodeDates has
  // already found a week common to both domains, so no empty entry is added.
  for (uint32_t annulation : FAnnulations->GetAnnulationsDeMatiere(matiere))
    if (DansPeriodeDates(annulation, domaine, debut, fin))
      r.Add(TypeCardinalDomaine::Creer(annulation, FAnnulations->Donnees(annulation)->DomaineAnnulation * domaine));
  return r.Items();
}

TypeCardinalDomaineDynArray TRequetesAnnulationCours::GetAnnulationsEtDomainesDeRessource(uint32_t ressource,
                                                                                          TypeDomaine domaine,
                                                                                          TDateTime debut,
                                                                                          TDateTime fin) {
  // The relations of a resource come by cancellation in no particular
  // order: gather the weeks per cancellation first.
  std::vector<TypeCardinalDomaine> cumuls;
  for (uint32_t n : FRelations->GetRelationsDeRessource(ressource)) {
    const TypeRelationAnnulationCoursRessource* rel = FRelations->Donnees(n);
    // This cheap test on the relation's own weeks comes before the period test, which has to read
    // the cancellation and compute its day.
    if (rel->DomaineRelation.EstDisjoint(domaine)) continue;
    if (!DansPeriodeDates(rel->NumeroAnnulationCours, domaine, debut, fin)) continue;
    // Two relations of one cancellation, on weeks 1 to 3 and on week 7, end up as a single entry
    // with weeks 1, 2, 3 and 7. The search is linear over the cancellations gathered so far.
    auto it = std::find_if(cumuls.begin(), cumuls.end(),
                           [&](const TypeCardinalDomaine& c) { return c.Numero == rel->NumeroAnnulationCours; });
    if (it == cumuls.end())
      cumuls.push_back(TypeCardinalDomaine::Creer(rel->NumeroAnnulationCours, rel->DomaineRelation * domaine));
    else
      it->Domaine.AjouterDomaine(rel->DomaineRelation * domaine);
  }
  TypeEnsembleCardinalDomaine r;
  // Each cancellation number occurs once in cumuls, so every Add brings a new one with its
  // complete weeks.
  for (const TypeCardinalDomaine& c : cumuls) r.Add(c);
  return r.Items();
}

TypeCardinalDomaineDynArray TRequetesAnnulationCours::GetAnnulationsEtDomainesDeRessources(
    std::span<const uint32_t> ressources, TypeDomaine domaine) {
  TypeEnsembleCardinalDomaine r;
  for (uint32_t ressource : ressources) {
    for (uint32_t n : FRelations->GetRelationsDeRessource(ressource)) {
      const TypeRelationAnnulationCoursRessource* rel = FRelations->Donnees(n);
      // Only the relation's weeks are compared with domaine: neither dates nor the cancellation's
      // own weeks are looked at, unlike in the query for a single resource.
      if (!rel->DomaineRelation.EstDisjoint(domaine))
        r.Add(TypeCardinalDomaine::Creer(rel->NumeroAnnulationCours, rel->DomaineRelation * domaine));
    }
  }
  return r.Items();
}

TIntervalDatetimeDynArray TRequetesAnnulationCours::GetDatesAnnulationRessource(uint32_t annulation,
                                                                                uint32_t ressource) {
  TIntervalDatetimeDynArray r;
  const TypeAnnulationCours* a = FAnnulations->Donnees(annulation);
  // A missing cancellation gives no dates instead of raising, so
  // AnnulationRessourceDansIntervalles finds no overlap for it.
  if (!a) return r;
  const int jour = FRequetesTemps->JourDePlace(a->Place);
  const TDateTime premiere = FTemps->GetPremiereDate();
  TypeEnsembleDateTime vues;
  // All relations of the pair are used, whereas DomaineEleve gives up when there is more than one.
  for (uint32_t n : FRelations->GetRelationsAnnulationRessource(annulation, ressource)) {
    const TypeDomaine w = FRelations->Donnees(n)->DomaineRelation * a->DomaineAnnulation;
    for (int semaine = 1; semaine <= 52; ++semaine) {
      if (!w.Contient(semaine)) continue;
      const TDateTime d = TJourKC::DateDuJourKCEtDeLaSemaineNumero(jour, semaine, premiere);
      // Relations covering the same week produce the same date, and vues lets it through once.
      // Start and end are equal, so each cancelled session counts as one date and consecutive
      // weeks are not merged.
      if (vues.Add(d)) r.push_back(CreerIntervalDateTime(d, d));
    }
  }
  return r;
}

bool TRequetesAnnulationCours::AnnulationRessourceDansIntervalles(uint32_t annulation, uint32_t ressource,
                                                                  const TIntervalDatetimeDynArray& intervalles) {
  // True when at least one cancelled date of the resource meets one of the given intervals; an
  // empty list on either side leaves nothing to overlap.
  return UnIntervalleChevauche(GetDatesAnnulationRessource(annulation, ressource), intervalles);
}

}  // namespace kc
