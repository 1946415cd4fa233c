// The analysis of a set of courses to gather under one parent.
#include "model/AnalyseRegroupementCours.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/Oraux.h"
#include "model/Protections.h"
#include "model/RelationsCours.h"

namespace kc {

namespace {

using PC = TypeParenteCours;

// The course that holds the protection records and availabilities of
// ANumero: its parent for a child.
uint32_t Porteur(TBaseXiKC* b, uint32_t ANumero, const TypeCours& c) {
  if (c.ParenteCours != PC::CoursFils) return ANumero;
  // A child without a recorded parent stands for itself, so callers get a course number to look up
  // in both cases.
  const uint32_t pere = b->XiRelationParenteCours()->GetCoursPere(ANumero);
  return pere != 0 ? pere : ANumero;
}

using TypeAcces = std::set<std::tuple<int, uint32_t>>;
// A set, so neither the order of the protection records nor a repeated party makes two courses
// differ. Genre and number go together, because group 5 and user 5 are different parties.
TypeAcces ListeAcces(TBaseXiKC* b, uint32_t ANumero) {
  TypeAcces a;
  TXiProtectionCours* protections = b->XiProtectionCours();
  for (uint32_t n : protections->GetProtectionsDeCours(ANumero)) {
    const TypeProtectionCours* p = protections->Donnees(n);
    a.emplace(static_cast<int>(p->Administre.Genre), p->Administre.NumeroAdministre);
  }
  return a;
}

using TypeDispos = std::multiset<std::tuple<int, int32_t, int32_t, uint64_t>>;
// A multiset, so repeats count here: a course with two identical availabilities differs from a
// course with one.
TypeDispos Disponibilites(TBaseXiKC* b, uint32_t ANumero) {
  TypeDispos d;
  TXiDisponibiliteCours* dispos = b->XiDisponibiliteCours();
  for (uint32_t n : dispos->GetDisponibilitesDuCours(ANumero)) {
    const TypeDisponibiliteCours* x = dispos->Donnees(n);
    d.emplace(static_cast<int>(x->Genre), x->PlaceDebut, x->PlaceFin, x->DomaineDisponibilite.Masque());
  }
  return d;
}

}  // namespace

// Invalid input stops at once with its single reason; after that, reasons add up as bits so that
// the caller sees them together. Parentage is checked first because it yields the common parent,
// then the weeks and placement of the whole family, then what concerns the given courses alone.
uint32_t AnalyserRegroupementCours(TBaseXiKC* ABase, std::span<const uint32_t> ACours, uint32_t& ANumeroPere) {
  ANumeroPere = 0;
  TXiCours* cours = ABase->XiCours();
  // The set sorts and removes repeats: 7, 3, 7 becomes 3, 7. The reference course taken below is
  // therefore the lowest number, whatever order the caller used.
  const std::set<uint32_t> ensemble(ACours.begin(), ACours.end());
  if (ensemble.size() < 2) return ARC_CoursInvalides;
  std::vector<std::pair<uint32_t, TypeCours>> membres;
  for (uint32_t n : ensemble) {
    const TypeCours* c = cours->Donnees(n);
    if (!c || c->Persistance == TypePersistance::epLocale) return ARC_CoursInvalides;
    membres.emplace_back(n, *c);
  }

  uint32_t raisons = 0;
  bool simple = false;
  std::set<uint32_t> peres;
  for (const auto& [n, c] : membres) {
    if (c.ParenteCours == PC::CoursSimple) simple = true;
    if (c.ParenteCours == PC::CoursPere) raisons |= ARC_PeresDifferents;
    if (c.ParenteCours == PC::CoursFils) peres.insert(ABase->XiRelationParenteCours()->GetCoursPere(n));
  }
  if (!simple) raisons |= ARC_AucunCoursSimple;
  // Children of parents 12 and 15 give this reason and leave ANumeroPere at 0.
  if (peres.size() > 1) raisons |= ARC_PeresDifferents;
  // Filled even when other reasons are found, so a parent in ANumeroPere does not mean that the
  // courses may be gathered.
  if (peres.size() == 1) ANumeroPere = *peres.begin();

  // The family: the set and the common parent's other children.
  std::vector<TypeCours> famille;
  // The given courses come first, and the siblings added below exclude them. A course present
  // twice would overlap its own weeks and count its sessions twice.
  for (const auto& m : membres) famille.push_back(m.second);
  if (ANumeroPere != 0)
    for (uint32_t f : ABase->XiRelationParenteCours()->GetCoursFils(ANumeroPere))
      if (!ensemble.count(f))
        if (const TypeCours* c = cours->Donnees(f)) famille.push_back(*c);

  // Comparing each course with this one is enough, since equality with the same reference makes
  // them equal to each other.
  const TypeCours& premier = membres.front().second;
  const bool superposable = premier.Fractionnement == TypeGenreFractionnement::Superposable;
  int32_t seances = 0;
  TypeDomaine potentiel;
  for (size_t i = 0; i < famille.size(); ++i) {
    const TypeCours& c = famille[i];
    if (c.CoursMobile != premier.CoursMobile || c.Fractionnement != premier.Fractionnement)
      raisons |= ARC_PlacementDifferent;
    if (c.NumeroMatiere != premier.NumeroMatiere || c.Duree != premier.Duree)
      raisons |= ARC_MatiereOuDureeDifferente;
    if (!superposable)
      for (size_t j = 0; j < i; ++j)
        if (!c.DomaineCours.EstDisjoint(famille[j].DomaineCours)) raisons |= ARC_SemainesCommunes;
    seances += c.NombreSemaines;
    potentiel = potentiel + c.DomainePotentiel;
  }
  // Sessions are summed but potential weeks are merged: two mobile courses of 20 weeks each, both
  // limited to weeks 1 to 30, need 40 weeks and have 30, so the reason is set.
  if (premier.CoursMobile && !superposable && static_cast<int32_t>(potentiel.NombreSemaines()) < seances)
    raisons |= ARC_SemainesInsuffisantes;

  const uint32_t porteurPremier = Porteur(ABase, membres.front().first, premier);
  // Falls back to the course itself when the holder has no article, so that tete always refers to
  // something.
  const TypeCours& tete = cours->Donnees(porteurPremier) ? *cours->Donnees(porteurPremier) : premier;
  const TypeAcces acces = ListeAcces(ABase, porteurPremier);
  const TypeDispos dispos = Disponibilites(ABase, porteurPremier);
  for (const auto& [n, c] : membres) {
    if (c.NumeroRegroupement != premier.NumeroRegroupement) raisons |= ARC_RegroupementDifferent;
    if (c.Proprietaire != premier.Proprietaire) raisons |= ARC_ProprietaireDifferent;
    if (c.StatusExportationCarnelis != premier.StatusExportationCarnelis) raisons |= ARC_ExportDifferent;
    if (ABase->XiOral()->GetOralDuCours(n) != 0) raisons |= ARC_LiensInterdits;
    const uint32_t porteur = Porteur(ABase, n, c);
    // Courses with the same holder share its protection and availabilities, so there is nothing to
    // compare. This also skips the first course.
    if (porteur == porteurPremier) continue;
    const TypeCours* t = cours->Donnees(porteur);
    if ((t ? t->Protection : c.Protection) != tete.Protection || ListeAcces(ABase, porteur) != acces)
      raisons |= ARC_ProtectionDifferente;
    if (Disponibilites(ABase, porteur) != dispos) raisons |= ARC_DisponibilitesDifferentes;
  }
  // ARC_Possible is its own bit and is returned only when no reason was found, so it never comes
  // mixed with one and the answer is never 0.
  return raisons == 0 ? ARC_Possible : raisons;
}

}  // namespace kc
