/*
 * Tests whether two resources can share the timetable by comparing intervals of grid places and
 * sets of weeks. OccupationsDeRessource turns a resource's relations into such intervals, which
 * are then compared with those of another resource or with unavailability zones. A TD or an option
 * is brought back to its class through ClasseDePartie, where 0 means that there is no class to
 * add. For existing resources, true means that no clash was found, so an empty list of courses or
 * of unavailabilities passes.
 */
#include "placement/CompatibiliteRessources.h"

#include <algorithm>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DisponibilitesRessources.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/RequetesRessources.h"

namespace kc {

using G = TypeGenreRessource;

namespace {


// A placed course of a resource: its number, its places (both included) and
// the weeks it holds the resource within the weeks asked.
struct TOccupationCours {
  uint32_t Cours;
  int64_t Debut, Fin;
  TypeDomaine Semaines;
};

// The placed courses (parents left out) of the resource over the weeks.
std::vector<TOccupationCours> OccupationsDeRessource(TBaseXiKC* b, uint32_t ressource, const TypeDomaine& semaines) {
  std::vector<TOccupationCours> occupations;
  if (semaines.EstVide()) return occupations;
  TXiCours* cours = b->XiCours();
  TXiRelationCours* relations = b->XiRelationCours();
  // Valid places run from 0 to this number minus 1, so a course whose Place equals it is off the
  // grid and is left out below.
  const int64_t places = b->ParametresTemps()->GetNombrePlacesGrille();
  for (uint32_t n : relations->GetRelationsDeRessource(ressource)) {
    const TypeRelationCours* rel = relations->Donnees(n);
    const TypeCours* c = cours->Donnees(rel->NumeroCours);
    if (!c || c->ParenteCours == TypeParenteCours::CoursPere || c->Place < 0 || c->Place >= places ||
        !cours->EstPlace(rel->NumeroCours))
      continue;
    // The weeks must be common to the relation, the course and the request: with 1-10, 5-20 and
    // 8-30 the course holds the resource on 8-10.
    const TypeDomaine d = rel->DomaineRelation * c->DomaineCours * semaines;
    if (d.EstVide()) continue;
    // The end is included: Place 10 with Duree 3 gives 10 to 12, and a Duree of 0 counts as 1. The
    // sum is made in 64 bits so that it cannot overflow.
    occupations.push_back({rel->NumeroCours, c->Place, int64_t{c->Place} + std::max<int32_t>(c->Duree, 1) - 1, d});
  }
  return occupations;
}

// No placed course of A meets a placed course of X other than itself.
bool AucunCoursNeRencontre(TBaseXiKC* b, uint32_t a, uint32_t x, const TypeDomaine& semaines) {
  const std::vector<TOccupationCours> deA = OccupationsDeRessource(b, a, semaines);
  if (deA.empty()) return true;
  const std::vector<TOccupationCours> deX = OccupationsDeRessource(b, x, semaines);
  for (const TOccupationCours& ca : deA)
    for (const TOccupationCours& cx : deX) {
      if (cx.Cours == ca.Cours) continue;
      // Both ends are included, so 10-12 and 12-13 meet while 10-12 and 13-14 do not; places that
      // meet still need a common week to clash.
      if (cx.Debut <= ca.Fin && ca.Debut <= cx.Fin && !cx.Semaines.EstDisjoint(ca.Semaines)) return false;
    }
  return true;
}

// The class of a TD or an option; 0 for another kind.
uint32_t ClasseDePartie(TBaseXiKC* b, uint32_t ressource) {
  const TypeRessource* r = b->XiRessource()->Donnees(ressource);
  if (!r || !EstPartie(r->Genre)) return 0;
  return b->RequetesRessources()->GetRessourceParente(ressource);
}

}  // namespace

bool RessourcesCompatibles(TBaseXiKC* ABaseXi, uint32_t ARessource1, uint32_t ARessource2, TDateTime ADebut,
                           TDateTime AFin, bool AAvecParents) {
  if (!ABaseXi->XiRessource()->ArticleExiste(ARessource1)) return false;
  TParametresTemps* temps = ABaseXi->ParametresTemps();
  const TDateTime premiere = temps->GetPremiereDate();
  const TDateTime debut = ADebut.Valeur() == 0 ? premiere : ADebut;
  const TDateTime fin = AFin.Valeur() == 0 ? temps->GetDerniereDate() : AFin;
  const TypeDomaine semaines = TMethodesDomaineKC::IntervallesDeDatesEnDomaine({{debut, fin}}, premiere);
  if (!AucunCoursNeRencontre(ABaseXi, ARessource1, ARessource2, semaines)) return false;
  if (!AAvecParents) return true;
  TRequetesRessources* requetes = ABaseXi->RequetesRessources();
  // Two parts of one class have the same parent and stop here, so the courses of their class are
  // not tested against them.
  if (requetes->GetRessourceParente(ARessource1) == requetes->GetRessourceParente(ARessource2)) return true;
  // For a resource that is not a part, ClasseDePartie gives 0 and this test is skipped; its own
  // courses were compared above.
  if (const uint32_t classe1 = ClasseDePartie(ABaseXi, ARessource1))
    if (!AucunCoursNeRencontre(ABaseXi, classe1, ARessource2, semaines)) return false;
  if (const uint32_t classe2 = ClasseDePartie(ABaseXi, ARessource2))
    if (!AucunCoursNeRencontre(ABaseXi, classe2, ARessource1, semaines)) return false;
  return true;
}

bool RessourceDisponiblePourCoursDe(TBaseXiKC* ABaseXi, uint32_t ARessource, uint32_t AAutre) {
  if (!ABaseXi->XiRessource()->ArticleExiste(AAutre)) return false;
  const uint32_t classe = ClasseDePartie(ABaseXi, ARessource);
  // For a part, the unavailabilities are read on its class and not on the part itself.
  const uint32_t porteur = classe != 0 ? classe : ARessource;
  TXiDisponibiliteRessource* zones = ABaseXi->XiDisponibiliteRessource();
  std::vector<const TypeDisponibiliteRessource*> indisponibilites;
  for (uint32_t z : zones->GetDisponibilitesDeRessource(porteur)) {
    const TypeDisponibiliteRessource* d = zones->Donnees(z);
    if (d->Genre == TypeGenreDisponibilite::GRDisponibilite) indisponibilites.push_back(d);
  }
  if (indisponibilites.empty()) return true;
  for (const TOccupationCours& c : OccupationsDeRessource(ABaseXi, AAutre, DomainePlein))
    for (const TypeDisponibiliteRessource* d : indisponibilites)
      if (d->PlaceDebut <= c.Fin && c.Debut <= d->PlaceFin && !d->DomaineDisponibilite.EstDisjoint(c.Semaines))
        return false;
  return true;
}

std::vector<uint32_t> ListeRessourcesRattachees(TBaseXiKC* ABaseXi, uint32_t ARessource) {
  const TypeRessource* r = ABaseXi->XiRessource()->Donnees(ARessource);
  if (!r) return {};
  std::vector<uint32_t> rattachees;
  if (r->Genre == G::Classe) {
    TypeEnsembleCardinal parties;
    ABaseXi->RequetesClasses()->GetTDEtOptions(ARessource, parties);
    rattachees = parties.Items();
  } else if (const uint32_t classe = ClasseDePartie(ABaseXi, ARessource)) {
    rattachees.push_back(classe);
  }
  // Erasing the number before inserting it in front keeps it unique and first, even if the lookup
  // returned it among the attached ones.
  std::erase(rattachees, ARessource);
  rattachees.insert(rattachees.begin(), ARessource);
  return rattachees;
}

}  // namespace kc
