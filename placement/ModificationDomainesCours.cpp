/*
 * Decides whether the weeks of a course may change, and cancels arrays of courses over given
 * weeks. InfosDe derives the limits from a course record; Verifier applies the requested changes
 * one after another to a copy and asks InfosDe again as that copy changes.
 * ClasserCoursPourAnnulation runs this check on the courses to shorten and fills two sets, which
 * AnnulerCoursClasses then passes to the course service. Locked weeks, read from the time
 * parameters, limit each of these decisions.
 */
#include "placement/ModificationDomainesCours.h"

#include <algorithm>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Oraux.h"
#include "model/OptionsOperationsCours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/RequetesDemandesReservation.h"
#include "placement/SupRelationParenteCours.h"
#include "placement/SupTestsCours.h"
#include "placement/TraitementsKC_Cours.h"

namespace kc {

namespace {


// Such a child may use weeks its siblings already hold, so the tests that the family's potential
// weeks suffice do not apply to it.
bool EstSuperposable(const TypeCours& c) { return c.Fractionnement == TypeGenreFractionnement::Superposable; }

// The facts of a course from its record `c` (which may differ from the
// stored one: the check changes a copy); its family is read from the base.
TypeInfosDomainesCours InfosDe(TBaseXiKC* base, uint32_t numero, const TypeCours& c) {
  TXiCours* cours = base->XiCours();
  // Locked weeks are taken out of both authorised sets below, so they can be neither gained nor
  // lost.
  const TypeDomaine verrous = base->ParametresTemps()->GetDomaineVerrouillage();
  TypeInfosDomainesCours infos;
  std::vector<const TypeCours*> fils;
  TypeDomaine domaineDuPere;
  int32_t semainesDesFreres = 0;
  switch (c.ParenteCours) {
    case TypeParenteCours::CoursPere:
      for (uint32_t f : base->RequetesCours()->GetCoursFils(numero))
        if (const TypeCours* r = cours->Donnees(f)) fils.push_back(r);
      domaineDuPere = c.DomaineCours;
      break;
    case TypeParenteCours::CoursFils:
      // When the parent cannot be read, domaineDuPere stays empty and takes no week away below.
      if (const TypeCours* pere = cours->Donnees(base->XiRelationParenteCours()->GetCoursPere(numero)))
        domaineDuPere = pere->DomaineCours;
      // The course weeks of the siblings count against the family's limit: siblings totalling 10
      // leave this child at most 999 - 10 = 989.
      for (uint32_t f : base->RequetesCours()->GetCoursFreres(numero))
        if (const TypeCours* r = cours->Donnees(f)) semainesDesFreres += r->NombreSemaines;
      break;
    case TypeParenteCours::CoursSimple:
      break;
  }
  const bool estPere = c.ParenteCours == TypeParenteCours::CoursPere;
  const bool estFils = c.ParenteCours == TypeParenteCours::CoursFils;
  const int32_t nbFils = static_cast<int32_t>(fils.size());

  // A parent without children gives 0 here, which the check treats like a fixed course and refuses
  // any change of potential weeks.
  if (c.CoursMobile) infos.NbCoursMobiles = estPere ? nbFils : 1;
  if (!c.DomaineCours.EstVide()) {
    if (!estPere)
      infos.NbCoursAvecSemaines = 1;
    else if (c.CoursMobile)
      infos.NbCoursAvecSemaines =
          static_cast<int32_t>(std::count_if(fils.begin(), fils.end(), [](const TypeCours* f) {
            return EstEtatPlace(f->Etat);
          }));
    else
      infos.NbCoursAvecSemaines = nbFils;
  }
  if (estPere) {
    // With both bounds equal, no other number of course weeks passes the check for a parent.
    infos.NbSemainesMin = infos.NbSemainesMax = c.NombreSemaines;
  } else {
    // A placed course cannot have fewer course weeks than the weeks it is placed on: placed on 5
    // weeks, its minimum is 5. Unplaced, it may go down to 1.
    infos.NbSemainesMin = EstEtatPlace(c.Etat) ? c.DomaineCours.NombreSemaines() : 1;
    infos.NbSemainesMax = estFils ? kNbSemainesMaxCours - semainesDesFreres : kNbSemainesMaxCours;
  }
  // The same set limits gains and losses of potential weeks. Since placed weeks are left out of
  // it, a mobile course placed on weeks 1 to 3 cannot lose week 2 from its potential weeks. For a
  // child, the placed weeks of the whole family are left out.
  infos.DomaineAjoutPotentielAutorise =
      c.CoursMobile && !estFils ? DomainePlein - verrous - c.DomaineCours : DomainePlein - domaineDuPere - verrous;
  // In the other cases the set stays empty, so any real change of the placed weeks is refused.
  if (c.Persistance != TypePersistance::epLocale && !estPere && !c.DomaineCours.EstVide()) {
    const TypeDomaine possibles = c.CoursMobile ? c.DomainePotentiel : DomainePlein;
    // A child may not take weeks its siblings hold, but keeps its own. With possible weeks 1 to 8,
    // the parent on 1 to 6 and this child on 1 and 2, the result is 1, 2, 7 and 8.
    const TypeDomaine autorise =
        !estFils || EstSuperposable(c) ? possibles : (possibles - domaineDuPere) + c.DomaineCours;
    infos.DomaineModificationCoursAutorisee = autorise - verrous;
  }
  return infos;
}

// The steps of the check on a copy of the course; the verdict of the first
// step that fails.
uint8_t Verifier(TBaseXiKC* base, uint32_t numero, TypeCours& c, TypeParamModifExistenceCours& p) {
  TXiCours* cours = base->XiCours();
  // Protection and imposed state come before any week computation, so a protected course answers
  // VMD_AccesInterdit whatever weeks are asked.
  if (AccesCoursInterdit(base, numero)) return VMD_AccesInterdit;
  if (c.Etat == TypeEtatCours::Impose && p.LeVerrouillageEstActif) return VMD_CoursImpose;

  // R and d: what the siblings of a child leave it.
  TypeDomaine r;
  // For a simple course or a parent, r stays empty and d stays 0, so the course is measured
  // against its own potential weeks only.
  int32_t d = 0;
  if (c.ParenteCours == TypeParenteCours::CoursFils) {
    const TypeCours* pere = cours->Donnees(base->XiRelationParenteCours()->GetCoursPere(numero));
    if (!pere) return VMD_Impossible;
    r = pere->DomainePotentiel - c.DomainePotentiel;
    d = pere->NombreSemaines - c.NombreSemaines;
  }
  // Whether the family's potential weeks can hold the siblings' course weeks plus `semaines` for
  // this one. With r = weeks 5 to 10, own potential 1 to 4 and d = 5, asking for 4 gives 10 >= 9
  // and passes; asking for 6 gives 10 >= 11 and fails. It reads c at the time of the call, so it
  // sees the changes made by earlier steps.
  const auto potentielSuffisant = [&](int32_t semaines) {
    return (r + c.DomainePotentiel).NombreSemaines() >= d + semaines;
  };
  const bool estOral = base->RequetesOral()->CoursAUnOral(numero);

  TypeInfosDomainesCours infos;
  // Potential weeks gained.
  if (!p.DPAAjouter.EstVide()) {
    infos = InfosDe(base, numero, c);
    if (infos.NbCoursMobiles == 0) return VMD_Impossible;
    // Weeks that are already potential are dropped before the test, so asking for them again is
    // not refused.
    p.DPAAjouter = p.DPAAjouter - c.DomainePotentiel;
    if (!(p.DPAAjouter - infos.DomaineAjoutPotentielAutorise).EstVide()) return VMD_Impossible;
    c.DomainePotentiel = c.DomainePotentiel + p.DPAAjouter;
  }
  // Placed weeks lost.
  const bool avecEnlever = !p.DCAEnlever.EstVide();
  if (avecEnlever) {
    infos = InfosDe(base, numero, c);
    if (infos.NbCoursAvecSemaines == 0) return VMD_Impossible;
    // Only weeks the course really holds are kept. A cancellation over a wide period is thus
    // judged on the course's own weeks.
    p.DCAEnlever = p.DCAEnlever * c.DomaineCours;
    if (!(p.DCAEnlever - infos.DomaineModificationCoursAutorisee).EstVide()) return VMD_Impossible;
    // Losing every placed week is accepted only when weeks are also added, which makes it a move.
    if (p.DCAEnlever == c.DomaineCours && p.DCAAjouter.EstVide())
      return p.RemplacementPeriode ? VMD_Impossible : VMD_PlusAucuneSemaine;
    c.DomaineCours = c.DomaineCours - p.DCAEnlever;
    // The number of course weeks follows the removal, and the step on NouvNbSeances compares with
    // this new value.
    c.NombreSemaines = c.DomaineCours.NombreSemaines();
  }
  // Placed weeks gained.
  if (!p.DCAAjouter.EstVide()) {
    if (estOral) {
      // An oral keeps at most one week: a single week may be added only if the removal leaves
      // none.
      const int ajoutees = p.DCAAjouter.NombreSemaines();
      if (ajoutees > 1 || (ajoutees == 1 && !(c.DomaineCours - p.DCAEnlever).EstVide())) return VMD_CoursOral;
    }
    // After a removal, the facts taken before it are kept on purpose. When a course moves from
    // week 3 to week 5, its copy has no placed week at this point; fresh facts would show 0
    // courses with weeks and an empty authorised set, and the move would be refused.
    if (!avecEnlever) infos = InfosDe(base, numero, c);
    if (infos.NbCoursAvecSemaines == 0) return VMD_Impossible;
    p.DCAAjouter = p.DCAAjouter - c.DomaineCours;
    if (!(p.DCAAjouter - infos.DomaineModificationCoursAutorisee).EstVide()) return VMD_Impossible;
    c.DomaineCours = c.DomaineCours + p.DCAAjouter;
    if (c.DomaineCours.NombreSemaines() > infos.NbSemainesMax || c.DomaineCours.EstVide()) return VMD_Impossible;
    // A fixed course skips this test, as its placed weeks are not drawn from its potential weeks.
    if (c.CoursMobile && !EstSuperposable(c) && !potentielSuffisant(c.DomaineCours.NombreSemaines()))
      return VMD_PotentielInsuffisant;
  }
  // A new number of course weeks.
  if (p.NouvNbSeances > 0 && p.NouvNbSeances != c.NombreSemaines) {
    if (estOral) return VMD_CoursOral;
    infos = InfosDe(base, numero, c);
    if (p.NouvNbSeances < infos.NbSemainesMin || p.NouvNbSeances > infos.NbSemainesMax) return VMD_Impossible;
    // Reached by an unplaced fixed course only: a placed one has its number of placed weeks as
    // NbSemainesMin and has already failed above.
    if (p.NouvNbSeances < c.DomaineCours.NombreSemaines() && !c.CoursMobile) return VMD_TropDeSemaines;
    if (!EstSuperposable(c) && !potentielSuffisant(p.NouvNbSeances)) return VMD_PotentielInsuffisant;
    c.NombreSemaines = p.NouvNbSeances;
  }
  // Potential weeks lost.
  if (!p.DPAEnlever.EstVide()) {
    infos = InfosDe(base, numero, c);
    if (infos.NbCoursMobiles == 0) return VMD_Impossible;
    p.DPAEnlever = p.DPAEnlever * c.DomainePotentiel;
    // The set used for gains applies here too, so locked weeks and weeks already placed cannot be
    // taken out.
    if (!(p.DPAEnlever - infos.DomaineAjoutPotentielAutorise).EstVide()) return VMD_Impossible;
    if (p.DPAEnlever == c.DomainePotentiel) return VMD_PlusAucuneSemaine;
    c.DomainePotentiel = c.DomainePotentiel - p.DPAEnlever;
    // A new number of course weeks asked for in the same change takes precedence over the present
    // one.
    if (!EstSuperposable(c) && !potentielSuffisant(p.NouvNbSeances != 0 ? p.NouvNbSeances : c.NombreSemaines))
      return VMD_PotentielInsuffisant;
  }
  // Something must still attend the course on the weeks concerned.
  TypeDomaine aVerifier =
      p.DPAAjouter.EstVide() && p.DPAEnlever.EstVide() ? c.DomaineCours : c.DomainePotentiel;
  // When potential weeks are gained, a resource or request on any week of the year is enough.
  if (!p.DPAAjouter.EstVide()) aVerifier = DomainePlein;
  if (!p.DCAAjouter.EstVide()) aVerifier = aVerifier + p.PeriodeAffichage;
  // With no week to look at, the test is skipped and the change is accepted.
  if (!aVerifier.EstVide() &&
      base->RequetesCours()->GetRessourcesEtDomainesDuCours(numero, aVerifier, TousGenresRessource()).empty() &&
      base->RequetesDemandeReservation()->GetDemandesDeCours(numero, aVerifier, false, false, true).empty())
    return VMD_SansRessource;
  return VMD_Possible;
}

}  // namespace

void DomaineCommunDesCoursFils(TBaseXiKC* ABaseXi, int32_t AGenre, TypeDomaine& ADomaine) {
  if (AGenre != 1 && AGenre != 2) return;
  TGestionCourant<TypeCours>* courant = ABaseXi->XiCours()->Courant();
  if (courant->NumeroCourant() == 0) return;
  const auto semaines = [AGenre](const TypeCours& c) { return AGenre == 1 ? c.DomaineCours : c.DomainePotentiel; };
  // Starts from the parent's own weeks and only shrinks from there: a parent on weeks 1 to 6 with
  // children on 1 to 3 and 3 to 6 ends with week 3.
  ADomaine = semaines(courant->Fenetre());
  if (ADomaine.EstVide()) return;
  PourChaqueCoursFils(
      ABaseXi,
      [&](TBaseXiKC* b) {
        // The walk makes each child the current course, so its weeks are read through the cursor's
        // window.
        ADomaine = ADomaine * semaines(b->XiCours()->Courant()->Fenetre());
        return ADomaine.EstVide();
      },
      false);
}

void InfosDomainesCours(TBaseXiKC* ABaseXi, TypeInfosDomainesCours& AInfos, uint32_t ANumeroCours) {
  if (const TypeCours* c = ABaseXi->XiCours()->Donnees(ANumeroCours)) AInfos = InfosDe(ABaseXi, ANumeroCours, *c);
}

uint8_t VerifierModificationDomainesCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours,
                                          TypeParamModifExistenceCours& AParam, bool AGarderParametres) {
  const TypeCours* stocke = ABaseXi->XiCours()->Donnees(ANumeroCours);
  if (!stocke) return VMD_Impossible;
  // The steps change this copy only.
  TypeCours c = *stocke;
  // Kept because Verifier trims the week sets of AParam in place.
  const TypeParamModifExistenceCours entree = AParam;
  uint8_t code;
  try {
    code = Verifier(ABaseXi, ANumeroCours, c, AParam);
  } catch (...) {
    if (!AGarderParametres) AParam = entree;
    throw;
  }
  // When the copy has no unlocked potential week left, no choice of weeks could satisfy the
  // request, so the more precise reason gives way to a plain refusal.
  if ((code == VMD_PotentielInsuffisant || code == VMD_TropDeSemaines) &&
      (c.DomainePotentiel - ABaseXi->ParametresTemps()->GetDomaineVerrouillage()).EstVide())
    code = VMD_Impossible;
  if (!AGarderParametres) AParam = entree;
  return code;
}

TypeParamModifExistenceCours ParametresAnnulationSurDomaine(TBaseXiKC* ABaseXi, const TypeDomaine& ADomaine,
                                                            bool ALeVerrouillageEstActif) {
  TypeParamModifExistenceCours p;
  Clear(p);
  p.DCAEnlever = ADomaine;
  p.LeVerrouillageEstActif = ALeVerrouillageEstActif;
  p.PlaceFutur = ABaseXi->ParametresTemps()->GetNombrePlacesGrille();
  p.OnForcePlacementCours = true;
  p.DeplacementDomaineAEnleverVersDomaineAJouter = false;
  p.PeriodeAffichage = DomaineVide;
  return p;
}

void ClasserCoursPourAnnulation(TBaseXiKC* ABaseXi, std::span<const uint32_t> ATableauCours,
                                const TypeDomaine& ADomaine, uint8_t& AFlags, TypeEnsembleCardinal& ACoursAModifier,
                                TypeEnsembleCardinal& ACoursASupprimer, bool ALeVerrouillageEstActif) {
  ACoursAModifier.Clear();
  ACoursASupprimer.Clear();
  AFlags = 0;
  TXiCours* cours = ABaseXi->XiCours();
  const TypeDomaine verrous = ABaseXi->ParametresTemps()->GetDomaineVerrouillage();
  std::vector<uint32_t> aRaccourcir, aSupprimer;
  for (uint32_t numero : ATableauCours) {
    const TypeDomaine semaines = cours->GetDomaine(numero);
    // A course with none of the cancelled weeks has nothing to lose; it is flagged and goes into
    // neither set.
    if (semaines.EstDisjoint(ADomaine)) {
      AFlags |= FAC_HorsSemaines;
      continue;
    }
    // Deletion is only for courses that lie wholly in ADomaine and have no locked week. A course
    // on weeks 3 to 5 with 3 and 4 cancelled is shortened to week 5. With 1 to 10 cancelled and
    // week 4 locked it also goes to the check, where the locked week makes the verdict
    // VMD_Impossible.
    if (!semaines.EstDisjoint(verrous) || !(semaines - ADomaine).EstVide())
      aRaccourcir.push_back(numero);
    else
      aSupprimer.push_back(numero);
  }
  if (PeutSupprimerCours()) {
    for (uint32_t numero : aSupprimer) {
      // Protection is tested first, so a course both protected and locked raises only
      // FAC_CoursProtege.
      if (AccesCoursInterdit(ABaseXi, numero))
        AFlags |= FAC_CoursProtege;
      else if (cours->EstImposeOuToujoursPose(numero))
        AFlags |= FAC_CoursVerrouille;
      else
        ACoursASupprimer.Add(numero);
    }
  } else if (!aSupprimer.empty()) {
    AFlags |= FAC_DroitsInsuffisants;
  }
  // The rights to delete and to modify are independent: without this one, the courses already
  // accepted for deletion stay in their set.
  if (!PeutModifierCours()) {
    if (!aRaccourcir.empty()) AFlags |= FAC_DroitsInsuffisants;
    return;
  }
  for (uint32_t numero : aRaccourcir) {
    TypeParamModifExistenceCours p = ParametresAnnulationSurDomaine(ABaseXi, ADomaine, ALeVerrouillageEstActif);
    // The check writes nothing, so the verdict on one course does not depend on those accepted
    // before it.
    switch (VerifierModificationDomainesCours(ABaseXi, numero, p, false)) {
      case VMD_Possible: ACoursAModifier.Add(numero); break;
      case VMD_Impossible: AFlags |= FAC_ModificationImpossible; break;
      case VMD_AccesInterdit: AFlags |= FAC_CoursProtege; break;
      case VMD_CoursImpose: AFlags |= FAC_CoursVerrouille; break;
      default: break;
    }
  }
}

void AnnulerCoursClasses(TBaseXiKC* ABaseXi, const TypeEnsembleCardinal& ACoursAModifier,
                         const TypeEnsembleCardinal& ACoursASupprimer, int32_t& ANbEchecs,
                         uint32_t ANumeroMotifAnnulation, bool ALeVerrouillageEstActif, const TypeDomaine& ADomaine) {
  ANbEchecs = 0;
  if (!ACoursASupprimer.Vide()) {
    const std::vector<uint32_t> aSupprimer = ACoursASupprimer.Items();
    int32_t echecs = 0;
    // The failures come back in echecs. With 4 courses to delete, a refusal with echecs at 0
    // counts as 4 failures, and one with echecs at 1 counts as 1.
    const bool ok = TraitementsKC_Cours::SupprimerTableauCours(aSupprimer, ADomaine, ALeVerrouillageEstActif, true,
                                                                ANumeroMotifAnnulation, echecs);
    // A refusal that lists no course (or a call that raised) deleted none.
    ANbEchecs += !ok && echecs == 0 ? ACoursASupprimer.Count() : echecs;
  }
  if (!ACoursAModifier.Vide()) {
    const std::vector<uint32_t> aModifier = ACoursAModifier.Items();
    const TypeParamModifExistenceCours p = ParametresAnnulationSurDomaine(ABaseXi, ADomaine, ALeVerrouillageEstActif);
    TCardinalDynArray rendus;
    int32_t supprimes = 0;
    TraitementsKC_Cours::ModifierDomainesTableauCours(aModifier, p, true, ANumeroMotifAnnulation, rendus, supprimes);
    // 5 courses asked and 3 handed back count as 2 failures. The floor at 0 covers a service that
    // hands back more numbers than it was given.
    ANbEchecs += std::max<int32_t>(0, ACoursAModifier.Count() - static_cast<int32_t>(rendus.size()));
  }
}

}  // namespace kc
