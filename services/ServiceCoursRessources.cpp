// The course service: which resources take part in a course and on which
// weeks. Resources are added, removed and replaced course by course; a room
// is replaced by its room group; the publics of a course are named as a new
// group; a parent's relations are rebuilt from its children's.
//
// The weeks of one resource in one course change through its relations
// (ChangerDomaineRessource): the resource's own relation, those of the
// resources it brings along (a group's members) and of the groups of the
// course that contain it; a room group holds one relation per room used,
// each with weeks the one before it also has.
#include <algorithm>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "core/base/Exception.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/OptionsOperationsCours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/RequetesRessources.h"
#include "model/RequetesRessourcesCours.h"
#include "model/Ressources.h"
#include "model/services/Ressource_idl.h"
#include "placement/AccesSalles.h"
#include "placement/BatchCours.h"
#include "placement/GardesCurseurs.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "placement/SupTestsCours.h"
#include "services/ServiceCours.h"
#include "services/UtilitaireKC_EditionRessourcesCours.h"

namespace kc {

namespace {

using G = TypeGenreRessource;
using TUtilitaire = TUtilitaireKCEditionRessourcesCours;

// A group is not a public here, so callers that handle both test G::Groupe separately.
bool EstPublic(G genre) { return genre == G::Classe || genre == G::TD || genre == G::Option; }

// The weeks a course's changes are bounded by: its parent's potential weeks
// for a child, else its own.
TypeDomaine DomaineDeBase(TBaseXiKC* b, uint32_t ANumeroCours, const TypeCours& ACours) {
  // When the parent's record cannot be read, the child falls through to its own potential weeks.
  if (ACours.ParenteCours == TypeParenteCours::CoursFils)
    if (const TypeCours* pere = b->XiCours()->Donnees(b->XiRelationParenteCours()->GetCoursPere(ANumeroCours)))
      return pere->DomainePotentiel;
  return ACours.DomainePotentiel;
}

// The weeks of the relation; empty once it is deleted.
TypeDomaine DomaineDeRelation(TXiRelationCours* ARelations, uint32_t ANumeroRelation) {
  // The null test is what lets callers ask again after a change that may have deleted the
  // relation: they get no weeks back instead of a failure.
  const TypeRelationCours* r = ARelations->Donnees(ANumeroRelation);
  return r ? r->DomaineRelation : TypeDomaine();
}

// Neutral parameters of a change of weeks, every relation in the period.
TypeParamModifExistenceCours ParametresNeutres(const TypeParametresDiagnostic& AParametresDiagnostic) {
  // The full period matters to AjusterRelation, which ignores additions to a relation having no
  // week in PeriodeAffichage. The weeks to add and to remove are left for the caller to fill in
  // after Clear.
  TypeParamModifExistenceCours q;
  Clear(q);
  q.PeriodeAffichage = DomainePlein;
  q.ParametresDiagnostic = AParametresDiagnostic;
  return q;
}

// Does nothing for an empty set or a relation already deleted, so weeks about to be lost must be
// marked before the write that may delete the relation.
void MarquerSemaines(TBaseXiKC* b, uint32_t ANumeroRelation, const TypeDomaine& ASemaines, bool AForcer) {
  if (ASemaines.EstVide() || !b->XiRelationCours()->ArticleExiste(ANumeroRelation)) return;
  MarquerRessourcesDeLaRelation(b, ANumeroRelation, TypeRequeteSuivi{false, ASemaines}, AForcer);
}

}  // namespace

// --- who may add or remove a resource

bool TServiceCours::PeutGererSallesProtegees() { return PeutGererSallesDesCoursProteges(); }

// For anything but a room, access to the course decides. A room the user may not access is refused
// whatever the course; otherwise the right over the rooms of protected courses makes up for a
// forbidden course.
bool TServiceCours::AjoutRessourceAutorise(uint32_t ANumeroRessource, uint32_t ANumeroCours) {
  TBaseXiKC* b = BaseXiKC();
  const bool coursInterdit = AccesCoursInterdit(b, ANumeroCours);
  if (b->XiRessource()->GetGenre(ANumeroRessource) != G::Salle) return !coursInterdit;
  if (AccesSalleInterdit(b, ANumeroRessource)) return false;
  return !coursInterdit || PeutGererSallesProtegees();
}

// Not the mirror of AjoutRessourceAutorise: once the course is accessible, a room the user has no
// access to may still be removed, though it could not be added. Access to the room counts only
// when the course is forbidden.
bool TServiceCours::RetraitRessourceAutorise(uint32_t ANumeroRessource, uint32_t ANumeroCours) {
  TBaseXiKC* b = BaseXiKC();
  const bool coursInterdit = AccesCoursInterdit(b, ANumeroCours);
  if (!coursInterdit) return true;
  return b->XiRessource()->GetGenre(ANumeroRessource) == G::Salle && !AccesSalleInterdit(b, ANumeroRessource) &&
         PeutGererSallesProtegees();
}

// Rooms pass without the right to modify courses; any other resource raises the refusal. Callers
// apply this to calls from outside the service, while the checks on the course itself run for
// internal calls too.
void TServiceCours::ExigerDroitRessource(uint32_t ANumeroRessource) {
  if (PeutModifierLesCours()) return;
  if (BaseXiKC()->XiRessource()->GetGenre(ANumeroRessource) == G::Salle) return;
  LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// --- the weeks of one resource in one course

bool TServiceCours::PreparerParamDomaineRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                                  TypeParamModifDomaineRessource& AParametres, bool AForcer) {
  // Trims the two sets of weeks in place and answers whether anything is left to do. A missing
  // right empties the set concerned rather than raising, so a request that both adds and removes
  // can go through with one half.
  TBaseXiKC* b = BaseXiKC();
  TypeCours c;
  b->XiCours()->LireArticleExistant(ANumeroCours, c);
  if (!AjoutRessourceAutorise(ANumeroRessource, ANumeroCours)) AParametres.DRCAAjouter = TypeDomaine();
  if (!RetraitRessourceAutorise(ANumeroRessource, ANumeroCours)) AParametres.DRCAEnlever = TypeDomaine();
  // A removal that would leave the course without any resource is dropped.
  if (!AParametres.RemplacementRessource && !AForcer && !AParametres.DRCAEnlever.EstVide()) {
    // In a fixed course, weeks outside the course's own do not count as remaining. With a relation
    // on weeks 3 to 5, a course on 3 and 4 and a removal of 3 and 4, week 5 is left but lies
    // outside the course, so the remainder is empty and the removal is dropped unless the course
    // has another resource. The additions are untouched.
    TypeDomaine reste = b->XiRelationCours()->GetDomaineRelation(ANumeroCours, ANumeroRessource) -
                        AParametres.DRCAEnlever;
    if (!c.CoursMobile) reste = reste * c.DomaineCours;
    if (reste.EstVide() && !b->RequetesCours()->CoursAAutresRessources(ANumeroRessource, ANumeroCours))
      AParametres.DRCAEnlever = TypeDomaine();
  }
  // A mobile child is bounded by its parent's potential weeks, a fixed course by its own even when
  // it is a child.
  const TypeDomaine potentiel = c.CoursMobile ? DomaineDeBase(b, ANumeroCours, c) : c.DomainePotentiel;
  AParametres.DRCAAjouter = AParametres.DRCAAjouter * potentiel;
  AParametres.DRCAEnlever = AParametres.DRCAEnlever * potentiel;
  // The final test would give the same answer; leaving here avoids the work on locked and free
  // weeks.
  if (AParametres.DRCAAjouter.EstVide() && AParametres.DRCAEnlever.EstVide()) return false;
  // Locked weeks are taken out of both sets, so a change can neither fill nor empty them.
  const TypeDomaine verrouillees = b->ParametresTemps()->GetDomaineVerrouillage();
  AParametres.DRCAAjouter = AParametres.DRCAAjouter - verrouillees;
  AParametres.DRCAEnlever = AParametres.DRCAEnlever - verrouillees;
  // All or nothing: if weeks 1 to 3 are asked and the resource is free on 1 and 3, the whole
  // change is refused, its removals included. Locked weeks are already out, so they do not cause
  // this refusal.
  if (AParametres.ParametresDiagnostic.TotalementLibres && !AParametres.DRCAAjouter.EstVide()) {
    const TypeDomaine libres = TUtilitaire::DomaineLibertePourRessourceDansCours(
        b, ANumeroRessource, 0, AParametres.ParametresDiagnostic, AParametres.DRCAAjouter, ANumeroCours);
    if (libres != AParametres.DRCAAjouter) return false;
    AParametres.DRCAAjouter = libres;
  }
  return !AParametres.DRCAAjouter.EstVide() || !AParametres.DRCAEnlever.EstVide();
}

bool TServiceCours::ChangerDomaineRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                            const TypeParamModifDomaineRessource& AParametres, bool AForcer) {
  // The weeks are trimmed on a copy because the caller passes the same parameters for each course
  // it goes through, and each course has its own bounds, rights and existing resources.
  TypeParamModifDomaineRessource q = AParametres;
  if (!PreparerParamDomaineRessource(ANumeroCours, ANumeroRessource, q, AForcer)) return false;
  TBaseXiKC* b = BaseXiKC();
  TXiRelationCours* relations = b->XiRelationCours();
  TRequetesRessources* requetes = b->RequetesRessources();
  TypeCours c;
  b->XiCours()->LireArticleExistant(ANumeroCours, c);
  const bool place = b->XiCours()->EstPlace(ANumeroCours);
  const bool zGroupe = b->XiRessource()->GetGenre(ANumeroRessource) == G::Groupe;

  // The resources to change, each with whether it came as a group of the
  // course containing the resource.
  std::vector<std::pair<uint32_t, bool>> aChanger{{ANumeroRessource, false}};
  // The resource itself comes first in the list. For a group its members follow, whether or not
  // they already have a relation in the course; for any other resource, the groups containing it
  // follow, but just those already present in the course.
  if (zGroupe) {
    const uint32_t z[] = {ANumeroRessource};
    for (uint32_t membre : requetes->GetRessourcesLiees(z)) aChanger.emplace_back(membre, false);
  } else {
    for (uint32_t groupe : requetes->GetGroupesContenant(ANumeroRessource))
      if (relations->NombreRelationsRessourceCours(ANumeroCours, groupe) > 0) aChanger.emplace_back(groupe, true);
  }

  // The parameters of a relation's change: a mobile course's potential
  // weeks (and course weeks once placed), a fixed course's course weeks.
  const auto parametres = [&](const TypeDomaine& ajout, const TypeDomaine& retrait) {
    // AjusterRelation reads the DPA pair for a mobile course and the DCA pair for a fixed one, so
    // the weeks must go into the pair that matches the course.
    TypeParamModifExistenceCours p = ParametresNeutres(q.ParametresDiagnostic);
    if (c.CoursMobile) {
      p.DPAAjouter = ajout;
      p.DPAEnlever = retrait;
      if (place) p.DCAAjouter = ajout;
    } else {
      p.DCAAjouter = ajout;
      p.DCAEnlever = retrait;
    }
    return p;
  };
  // An empty set creates no relation, which lets callers pass the result of a search for free
  // weeks without testing it.
  const auto creer = [&](uint32_t ressource, const TypeDomaine& semaines) {
    if (semaines.EstVide()) return;
    uint32_t cree = 0;
    CreerRelationCours(ANumeroCours, ressource, semaines, true, cree);
  };
  // The relation number 0 says that no existing relation is concerned, since these weeks are meant
  // for a relation still to be created.
  const auto libres = [&](uint32_t ressource, const TypeDomaine& semaines) {
    return TUtilitaire::DomaineLibertePourRessourceDansCours(b, ressource, 0, q.ParametresDiagnostic, semaines,
                                                            ANumeroCours);
  };

  for (const auto& [y, parGroupe] : aChanger) {
    // Example with two relations on weeks 1 to 3 and on week 1, adding 2 and 4 and removing 1, all
    // weeks being free. The first already has 2, so it gains 4; the second gains 2. The removal
    // then starts from the second, which loses 1, and the first keeps it: the relations end on
    // weeks 1 to 4 and on week 2.
    if (b->RequetesSalles()->EstGroupeDeSalles(y)) {
      // One relation per room used: the additions go to the relations in
      // order, what none of them takes to a new relation; the removals are
      // taken from the last relation backwards.
      const std::vector<uint32_t> rels = RelationsCoursRessource(ANumeroCours, y);
      TypeDomaine reste = q.DRCAAjouter;
      for (uint32_t rel : rels) {
        if (reste.EstVide()) break;
        // AjusterRelation answers the weeks really gained. Weeks the relation already had, or was
        // not free to take, stay in the remainder for the next one.
        reste = reste - AjusterRelation(rel, parametres(reste, TypeDomaine()), false);
      }
      // Without CreerSiInexistante, weeks that no relation could take are dropped silently. For a
      // placed course, the new relation receives the free weeks among them; otherwise it receives
      // them as they stand.
      if (q.CreerSiInexistante && !reste.EstVide()) creer(y, place ? libres(y, reste) : reste);
      TypeDomaine retrait = q.DRCAEnlever;
      for (auto it = rels.rbegin(); it != rels.rend() && !retrait.EstVide(); ++it) {
        const TypeDomaine avant = DomaineDeRelation(relations, *it);
        // The relation may have been deleted since the list was read, or be empty; it then has
        // nothing to give up.
        if (avant.EstVide()) continue;
        TypeParamModifExistenceCours p = ParametresNeutres(q.ParametresDiagnostic);
        (c.CoursMobile ? p.DPAEnlever : p.DCAEnlever) = retrait;
        AjusterRelation(*it, p, false);
        // The loss is measured by reading the relation again, because AjusterRelation answers
        // gains and would say nothing of a removal. A week is thus taken from one relation at a
        // time and not from each room that uses it.
        retrait = retrait - (avant - DomaineDeRelation(relations, *it));
      }
      // Adding and removing relation by relation can leave a later relation with weeks the one
      // before it lacks, so the order is restored once both passes are done.
      NormaliserRelationsGroupeDeSalles(ANumeroCours, y);
      continue;
    }
    // Outside room groups a resource is changed through its first relation in the course.
    const std::vector<uint32_t> rels = RelationsCoursRessource(ANumeroCours, y);
    if (!rels.empty()) {
      // Fresh copies for each resource: the exceptions below apply to this one and must not shrink
      // the request for those that follow. If a group is removed on weeks 1 and 2 while another
      // group holding the same class is in the course on week 2, the class loses week 1 only.
      TypeDomaine ajout = q.DRCAAjouter, retrait = q.DRCAEnlever;
      // A member keeps the weeks another group of the course brings it.
      if (zGroupe && y != ANumeroRessource && EstPublic(b->XiRessource()->GetGenre(y)))
        for (uint32_t autre : requetes->GetGroupesContenant(y))
          if (autre != ANumeroRessource) retrait = retrait - relations->GetDomaineRelation(ANumeroCours, autre);
      // A group containing the resource only loses weeks.
      if (parGroupe) ajout = TypeDomaine();
      AjusterRelation(rels.front(), parametres(ajout, retrait), false);
    } else if (!q.DRCAAjouter.EstVide()) {
      // Relations changed earlier in the loop are already written at this point. AjouterRessource
      // and SoustraireRessource call from inside a transaction and raise on a false answer.
      if (!q.CreerSiInexistante) return false;
      // A group is given the weeks asked without a search for free ones; its members are searched
      // one by one when their own turn comes. A member with no free week gets no relation, and the
      // change still counts as done.
      const bool groupe = b->XiRessource()->GetGenre(y) == G::Groupe;
      creer(y, groupe ? q.DRCAAjouter : libres(y, q.DRCAAjouter));
    }
  }
  return true;
}

TypeDomaine TServiceCours::AjusterRelation(uint32_t ANumeroRelation, const TypeParamModifExistenceCours& AParametres,
                                           bool ARePlace) {
  // Turns the parameters of a change into one set of weeks to add and one to remove, chosen by
  // whether the course is mobile, then leaves the work to AjusterDomaineRelation and answers the
  // weeks gained.
  TBaseXiKC* b = BaseXiKC();
  TypeRelationCours r;
  b->XiRelationCours()->LireArticleExistant(ANumeroRelation, r);
  TypeCours c;
  b->XiCours()->LireArticleExistant(r.NumeroCours, c);
  // The period limits additions, not removals: a relation wholly outside it can still lose weeks.
  // A relation with no week at all fails this test even for the full period.
  const bool dansLaPeriode = !(r.DomaineRelation * AParametres.PeriodeAffichage).EstVide();
  TypeDomaine ajout, retrait;
  if (c.CoursMobile) {
    if (dansLaPeriode && !AParametres.DPAAjouter.EstVide()) ajout = AParametres.DPAAjouter;
    retrait = AParametres.DPAEnlever;
  } else {
    // With DeplacementDomaineAEnleverVersDomaineAJouter, only a relation
    // that loses weeks receives the added ones.
    if (dansLaPeriode && !AParametres.DCAAjouter.EstVide() &&
        !(AParametres.DeplacementDomaineAEnleverVersDomaineAJouter &&
          (r.DomaineRelation * AParametres.DCAEnlever).EstVide()))
      ajout = AParametres.DCAAjouter;
    // Removals are passed on whole; weeks the relation does not have simply drop out of the set
    // difference later.
    retrait = AParametres.DCAEnlever;
  }
  return AjusterDomaineRelation(ANumeroRelation, ajout, retrait, AParametres.ParametresDiagnostic, ARePlace);
}

TypeDomaine TServiceCours::AjusterDomaineRelation(uint32_t ANumeroRelation, TypeDomaine AAjouter,
                                                  const TypeDomaine& AEnlever,
                                                  const TypeParametresDiagnostic& AParametresDiagnostic,
                                                  bool ARePlace) {
  // The order here matters: the additions are cut down to what is free, lost weeks are marked
  // while the relation still exists, the relation is written, then gained weeks are marked on what
  // it became. The groups containing a public come last.
  TBaseXiKC* b = BaseXiKC();
  TXiRelationCours* relations = b->XiRelationCours();
  TypeRelationCours r;
  relations->LireArticleExistant(ANumeroRelation, r);
  TypeCours c;
  b->XiCours()->LireArticleExistant(r.NumeroCours, c);
  const G genre = b->XiRessource()->GetGenre(r.NumeroRessource);
  if (!AAjouter.EstVide()) {
    // A room the user may not access gains no week, but the removals still go ahead.
    if (genre == G::Salle && AccesSalleInterdit(b, r.NumeroRessource))
      AAjouter = TypeDomaine();
    else
      AAjouter = TUtilitaire::DomaineLibertePourRessourceDansCours(b, r.NumeroRessource, ANumeroRelation,
                                                                   AParametresDiagnostic, AAjouter, r.NumeroCours);
  }
  // A week both added and removed counts as unchanged and is not marked. With weeks 1 and 4 held,
  // 2 and 3 added, 3 and 4 removed, the changed weeks are 2 and 4: week 4 is marked before the
  // write, week 2 after it, and the method answers week 2.
  const TypeDomaine changees = (AAjouter + AEnlever) - (AAjouter * AEnlever);
  const TypeDomaine avant = r.DomaineRelation;
  // This has to come before the write: if the relation is deleted by it, MarquerSemaines would
  // find no record and mark nothing.
  if (!AEnlever.EstVide()) MarquerSemaines(b, ANumeroRelation, changees * avant, ARePlace);

  // In a fixed child or parent course, an emptied relation is not deleted by this rule. Its empty
  // set goes on to the branches below, and for a room group EcrireDomaineRelation then does the
  // deletion.
  const bool videSupprimee = c.CoursMobile || c.ParenteCours == TypeParenteCours::CoursSimple;
  // The relation given the weeks D: deleted when none is left in a mobile
  // or simple course; a room group's written as they stand.
  const auto ecrire = [&](uint32_t relation, uint32_t ressource, const TypeDomaine& d) {
    if (d.EstVide() && videSupprimee)
      SupprimerRelationCoursEtLiens(relation);
    else if (b->RequetesSalles()->EstGroupeDeSalles(ressource))
      EcrireDomaineRelation(relation, d);
    else
      ModifierRelationCours(relation, d);
  };
  // Removal is applied after addition, so a week present in both sets ends up absent.
  const TypeDomaine d = (avant + AAjouter) - AEnlever;
  if (d != avant) ecrire(ANumeroRelation, r.NumeroRessource, d);
  // Read back rather than taken from the computed weeks, because the write may have deleted the
  // relation or kept fewer weeks than it was given.
  const TypeDomaine apres = DomaineDeRelation(relations, ANumeroRelation);
  if (!AAjouter.EstVide()) MarquerSemaines(b, ANumeroRelation, changees * apres, ARePlace);

  // A public losing weeks takes them from the first group of the course
  // that contains it.
  if (!AEnlever.EstVide() && EstPublic(genre)) {
    // Without this step the group would still claim the course on weeks when one of its publics is
    // no longer there.
    const std::vector<uint32_t> groupes = b->RequetesRessources()->GetGroupesContenant(r.NumeroRessource);
    for (uint32_t n : relations->GetRelationsDuCours(r.NumeroCours)) {
      const TypeRelationCours* g = relations->Donnees(n);
      if (std::find(groupes.begin(), groupes.end(), g->NumeroRessource) == groupes.end()) continue;
      // The full removal applies to the group, including weeks the public itself did not have.
      const TypeDomaine reste = g->DomaineRelation - AEnlever;
      if (reste != g->DomaineRelation) ecrire(n, g->NumeroRessource, reste);
      // The search ends at the first matching group even if it had none of the weeks to lose. It
      // also means that neither the record pointer nor the list is used again after a write that
      // may delete the relation.
      break;
    }
  }
  // Gains only: weeks lost do not appear, and a relation that has been deleted answers an empty
  // set.
  return apres - avant;
}

void TServiceCours::AjusterDomaineRelationDeRelation(uint32_t ANumeroRelation, const TypeDomaine& AAjouter,
                                                     const TypeParametresDiagnostic& AParametresDiagnostic,
                                                     const TypeDomaine& AEnlever) {
  // Differs from the path through ChangerDomaineRessource by passing true for ARePlace, which is
  // handed on to the marking of the weeks. The order of the parameters also differs from
  // AjusterDomaineRelation: the removal comes last, after the diagnostic parameters, and both sets
  // have the same type.
  TBaseXiKC* b = BaseXiKC();
  TGardeCurseur<TXiRelationCours> gardeRelations(b->XiRelationCours());
  TGardeCurseur<TXiCours> gardeCours(b->XiCours());
  TGardeCurseur<TXiRessource> gardeRessources(b->XiRessource());
  AjusterDomaineRelation(ANumeroRelation, AAjouter, AEnlever, AParametresDiagnostic, true);
}

// Writes the record directly, without a search for free weeks and without touching groups or
// members. It is meant for weeks already settled by the caller.
void TServiceCours::EcrireDomaineRelation(uint32_t ANumeroRelation, const TypeDomaine& ADomaine) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationCours* relations = b->XiRelationCours();
  TypeRelationCours rel;
  relations->LireArticleExistant(ANumeroRelation, rel);
  TypeCours c;
  b->XiCours()->LireArticleExistant(rel.NumeroCours, c);
  // A fixed course holds no relation beyond its own weeks: given 3 and 4 in a course on 1 to 3,
  // the relation keeps 3. If nothing remains, it is deleted instead of being stored empty.
  const TypeDomaine gardees = c.CoursMobile ? ADomaine : ADomaine * c.DomaineCours;
  if (gardees.EstVide()) {
    SupprimerRelationCours(ANumeroRelation, false);
  } else {
    rel.DomaineRelation = gardees;
    relations->Modifier(ANumeroRelation, rel);
  }
  // The parent's relations are a union of its children's, so any write in a child makes them
  // stale. The course number comes from the local copy of the record, which is still good when the
  // relation has just been deleted.
  if (c.ParenteCours == TypeParenteCours::CoursFils) {
    const uint32_t pere = b->XiRelationParenteCours()->GetCoursPere(rel.NumeroCours);
    if (pere != 0 && b->XiCours()->ArticleExiste(pere)) {
      TGardeCurseur<TXiCours> garde(b->XiCours());
      MAJRelationsCoursPourPere(pere);
    }
  }
}

// Moves weeks from each relation to the one before it when that one lacks them. The number of
// rooms used on a given week does not change, since a week moves only to a relation that did not
// have it.
void TServiceCours::NormaliserRelationsGroupeDeSalles(uint32_t ANumeroCours, uint32_t ANumeroGroupe) {
  TBaseXiKC* b = BaseXiKC();
  if (!b->RequetesSalles()->EstGroupeDeSalles(ANumeroGroupe)) return;
  // A parent's relations are not adjusted here: RefaireRelationsPere rebuilds them from the
  // children by order number.
  if (b->XiCours()->EstCoursPere(ANumeroCours)) return;
  TXiRelationCours* relations = b->XiRelationCours();
  const std::vector<uint32_t> rels = RelationsCoursRessource(ANumeroCours, ANumeroGroupe);
  if (rels.empty()) return;
  uint32_t precedente = rels.front();
  TypeDomaine reference = DomaineDeRelation(relations, precedente);
  for (size_t i = 1; i < rels.size(); ++i) {
    TypeRelationCours courante;
    relations->LireArticleExistant(rels[i], courante);
    // Example with relations on weeks 1 and 2, on 2 and 3, and on 3. The second gives 3 to the
    // first and keeps 2; the third then gives its 3 to the second and is deleted. The result is 1
    // to 3, then 2 and 3: still one room on week 1 and two on weeks 2 and 3.
    const TypeDomaine donnees = courante.DomaineRelation - reference;
    if (!donnees.EstVide()) {
      const TypeDomaine gardees = courante.DomaineRelation * reference;
      if (gardees.EstVide()) {
        SupprimerRelationCours(rels[i], false);
      } else {
        courante.DomaineRelation = gardees;
        relations->Modifier(rels[i], courante);
      }
      // Read again from the table because the previous relation may itself have been rewritten on
      // the turn before.
      TypeRelationCours p;
      relations->LireArticleExistant(precedente, p);
      p.DomaineRelation = p.DomaineRelation + donnees;
      relations->Modifier(precedente, p);
      // The current relation is gone, so the previous one stays the point of comparison, now with
      // the weeks it has just received.
      if (gardees.EstVide()) {
        reference = p.DomaineRelation;
        continue;
      }
    }
    precedente = rels[i];
    reference = DomaineDeRelation(relations, precedente);
  }
}

bool TServiceCours::ChangerRessourceDansCours(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                              const TypeParamModifDomaineRessource& AParametres) {
  // Applies the change to the course or to its children, then brings the parent's relations back
  // in line with them, and finishes with PostEtape for a course that has or is a parent.
  Intf<INotifieurDebutFinOperationCours> operation =
      OuvrirOperation(TypeOperationUtilisateur::TO_CoursPeriodeRessource);
  TBaseXiKC* b = BaseXiKC();
  bool fait = false;
  {
    // The guards are confined to this block, so they are released before the course is read again
    // for the parent's update.
    TGardeCurseur<TXiCours> gardeCours(b->XiCours());
    TGardeCurseur<TXiRessource> gardeRessources(b->XiRessource());
    PourCoursOuFils(ANumeroCours, [&](uint32_t cours) {
      fait = ChangerDomaineRessource(cours, ANumeroRessource, AParametres, false);
    });
  }
  TypeCours c;
  // The course is read after the change because the change may have removed it. A simple course
  // has no parent to rebuild, so the answer is given at once.
  if (!b->XiCours()->LireArticle(ANumeroCours, c) || c.ParenteCours == TypeParenteCours::CoursSimple) return fait;
  const uint32_t pere = c.ParenteCours == TypeParenteCours::CoursPere
                            ? ANumeroCours
                            : b->XiRelationParenteCours()->GetCoursPere(ANumeroCours);
  if (pere != 0 && b->XiCours()->ArticleExiste(pere)) {
    // A change to a group also reaches its members, so all the parent's relations are rebuilt. For
    // any other resource, its own relations are enough, plus those of the groups containing a
    // public, since these can lose weeks along with it.
    const G genre = b->XiRessource()->GetGenre(ANumeroRessource);
    if (genre == G::Groupe) {
      MAJRelationsCoursPourPere(pere);
    } else {
      RefaireRelationsPere(pere, ANumeroRessource);
      if (EstPublic(genre))
        for (uint32_t groupe : b->RequetesRessources()->GetGroupesContenant(ANumeroRessource))
          RefaireRelationsPere(pere, groupe);
    }
  }
  PostEtape(ANumeroCours);
  return fait;
}

// --- adding and removing one resource

void TServiceCours::AjouterRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                     const TypeDomaine& ADomaineAAjouter,
                                     const TypeParametresDiagnostic& AParametresDiagnostic) {
  // The user's right over the resource is required of outside calls, whereas
  // AjoutRessourceAutorise is checked for internal ones as well, such as those made by the
  // replacements.
  const bool exterieur = AppelExterieur("AjouterRessource");
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::To_CoursAjoutRessource);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    TypeCours c;
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    TypeRessource r;
    b->XiRessource()->LireArticleExistant(ANumeroRessource, r);
    if (exterieur) ExigerDroitRessource(ANumeroRessource);
    if (!AjoutRessourceAutorise(ANumeroRessource, ANumeroCours)) LeverResultat<TResultatBaseDroitsInsuffisants>();
    TypeDomaine propres, effectives;
    b->RequetesRessourcesCours()->GetDomainesPresenceRessource(ANumeroRessource, ANumeroCours, 0, propres,
                                                               effectives);
    // The weeks already present are left out of the request: with 1 to 3 asked and 1 present, 2
    // and 3 are added, within the course's bounds. An empty request, or a group already present on
    // all the weeks asked, also takes the first branch, but with nothing to add, and is refused as
    // impossible.
    const TypeDomaine deja = effectives * ADomaineAAjouter;
    if (ADomaineAAjouter.EstVide() || deja != ADomaineAAjouter || r.Genre == G::Groupe) {
      TypeParamModifDomaineRessource q;
      Clear(q);
      q.DRCAAjouter = (ADomaineAAjouter - deja) * DomaineDeBase(b, ANumeroCours, c);
      q.CreerSiInexistante = true;
      q.ParametresDiagnostic = AParametresDiagnostic;
      if (!ChangerRessourceDansCours(ANumeroCours, ANumeroRessource, q))
        LeverResultat<TResultatBaseModificationImpossible>();
    } else if (TRequetesSalles::EstGroupeDeSallesRessource(r) || propres != ADomaineAAjouter) {
      // Every week asked is there already, though not as asked.
      LeverResultat<TResultatBaseModificationElementImpossible>();
    }
    // Also reached when a resource other than a group or room group already had exactly the weeks
    // asked: nothing changes, no error is raised, and the operation is still logged.
    JournaliserCours(TypeOperationUtilisateur::To_CoursAjoutRessource, ANumeroCours);
  });
}

void TServiceCours::SoustraireRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                        const TypeDomaine& ADomaineASoustraire, const TypeDomaine& ADomaineTraitement,
                                        bool ARemplacementRess) {
  const bool exterieur = AppelExterieur("SoustraireRessource");
  Intf<INotifieurDebutFinOperationCours> operation =
      OuvrirOperation(TypeOperationUtilisateur::TO_CoursRetraitRessources);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    TypeCours c;
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    b->XiRessource()->VerifierArticleExiste(ANumeroRessource);
    if (exterieur) ExigerDroitRessource(ANumeroRessource);
    if (!RetraitRessourceAutorise(ANumeroRessource, ANumeroCours)) LeverResultat<TResultatBaseDroitsInsuffisants>();
    TypeParamModifDomaineRessource q;
    Clear(q);
    // The three sets are intersected, so weeks outside the course's bounds or the processing
    // period are ignored rather than refused. If nothing remains, ChangerRessourceDansCours has
    // nothing to do and the call raises.
    q.DRCAEnlever = ADomaineASoustraire * DomaineDeBase(b, ANumeroCours, c) * ADomaineTraitement;
    // Lifts the rule that keeps a course from losing its last resource: in a replacement the new
    // one is added right after.
    q.RemplacementRessource = ARemplacementRess;
    if (!ChangerRessourceDansCours(ANumeroCours, ANumeroRessource, q))
      LeverResultat<TResultatBaseModificationImpossible>();
    JournaliserCours(TypeOperationUtilisateur::TO_CoursRetraitRessources, ANumeroCours);
  });
}

// --- replacements

std::exception_ptr TServiceCours::RemplacerRessourceDansLesCours(const TypeRemplacementRessource& ARemplacement,
                                                                 std::span<const uint32_t> ATableauCours,
                                                                 std::vector<uint32_t>& ACoursModifies) {
  // An old resource of 0 means a plain addition, a new one of 0 a plain removal. Each course has
  // its own transaction, so a refusal undoes that course and leaves the others done; the first
  // refusal is returned to the caller, not thrown.
  TBaseXiKC* b = BaseXiKC();
  TXiRelationCours* relations = b->XiRelationCours();
  const uint32_t ancienne = ARemplacement.Ancienne, nouvelle = ARemplacement.Nouvelle;
  const TypeDomaine& traitement = ARemplacement.DomaineTraitement;
  std::exception_ptr refus;
  for (uint32_t k : ATableauCours) {
    Intf<ITransactionBase> transaction;
    DebuterTransaction(false, transaction);
    // The guard covers each way out of the loop body before the commit, the continue below as well
    // as the exceptions.
    TGardeTransaction garde{transaction.get()};
    try {
      TypeCours c;
      b->XiCours()->LireArticleExistant(k, c);
      const TypeDomaine base = DomaineDeBase(b, k, c);
      // Copied for each course, because the symptoms accepted for a room are added to it further
      // down.
      TypeParametresDiagnostic p = ARemplacement.ParametresDiagnostic;
      // With no new resource these defaults leave the weeks to the processing period and the
      // course's bounds alone.
      TypeDomaine libres = DomainePlein;
      bool complet = true;
      if (nouvelle != 0) {
        // A parent takes no new resource directly: its relations are rebuilt from its children's,
        // and one added here would be lost at the next rebuild.
        if (c.ParenteCours == TypeParenteCours::CoursPere) LeverResultat<TResultatBaseContexteIncorrect>();
        // The weeks of the relation replaced: the one named when it is the
        // course's with the old resource, else the course's first with it.
        TypeDomaine remplacees = DomainePlein;
        uint32_t relation = 0;
        if (ancienne != 0) {
          // One relation number is given for the whole list of courses, and a relation belongs to
          // a single course, so for the others the number must be checked and replaced by a
          // search.
          const TypeRelationCours* nommee = relations->Donnees(ARemplacement.RelationAncienne);
          if (nommee && nommee->NumeroCours == k && nommee->NumeroRessource == ancienne) {
            relation = ARemplacement.RelationAncienne;
          } else {
            const std::vector<uint32_t> siennes = RelationsCoursRessource(k, ancienne);
            if (siennes.empty()) LeverResultat<TResultatBaseModificationElementImpossible>();
            relation = siennes.front();
          }
          remplacees = relations->Donnees(relation)->DomaineRelation;
        }
        // Example: the old resource is there on 1 to 4, the processing period is 2 to 5 and the
        // bounds are 1 to 4, so 2 to 4 are looked for. If the new resource is free on 2 and 4,
        // those two weeks change hands and the old one keeps 1 and 3; with TotalementLibres
        // nothing changes.
        const TypeDomaine cherchees = remplacees * traitement * base;
        libres = TUtilitaire::DomaineLibertePourRessourceDansCours(b, nouvelle, relation, p, cherchees, k);
        // Added after the search for free weeks, so these symptoms do not widen that search; they
        // count for the AjouterRessource call below.
        if (ARemplacement.Remplacement && b->XiRessource()->GetGenre(nouvelle) == G::Salle)
          p.FSymptomesAcceptes = p.FSymptomesAcceptes + TypeSymptomes{TypeSymptome::_DSitesHeureTransition,
                                                                      TypeSymptome::_DSitesDureeTrajet,
                                                                      TypeSymptome::_DSitesNbTransitions};
        complet = libres == cherchees;
        // Not wholly free: the course is left as it was.
        if (p.TotalementLibres && !complet) continue;
      }
      const TypeDomaine semaines = traitement * base * libres;
      bool modifie = false;
      if (ancienne != 0) {
        // Tested before the removal so that a replacement with no week to act on is reported as
        // such for this course.
        if (semaines.EstVide()) LeverResultat<TResultatBaseModificationElementImpossible>();
        SoustraireRessource(k, ancienne, semaines, traitement, ARemplacement.Remplacement);
        modifie = true;
      }
      // Checked after the removal, on the relations really left. A plain removal that empties the
      // course raises here, and the guard puts the resource back.
      if (!ARemplacement.Remplacement && nouvelle == 0 && relations->GetRelationsDuCours(k).empty())
        LeverResultat<TResultatBaseModificationElementImpossible>();
      if (nouvelle != 0 && (complet || !p.TotalementLibres)) {
        AjouterRessource(k, nouvelle, semaines, p);
        modifie = true;
      }
      // The guard is disarmed before the commit so that it does not roll back a transaction that
      // is being closed normally.
      garde.Transaction = nullptr;
      transaction->Commit();
      // Recorded after the commit, so the list holds no course whose change was undone.
      if (modifie) ACoursModifies.push_back(k);
    } catch (const Exception&) {
      // Rolled back by the guard; the first refusal is answered.
      if (!refus) refus = std::current_exception();
    }
  }
  return refus;
}

std::vector<uint32_t> TServiceCours::ExecuterRemplacement(const TypeRemplacementRessource& ARemplacement,
                                                          std::span<const uint32_t> ATableauCours,
                                                          std::exception_ptr& ARefus) {
  using TO = TypeOperationUtilisateur;
  // The old number is tested first: without an old resource it is an addition, with both it is a
  // replacement, and with the old one alone a removal.
  const TO genre = ARemplacement.Ancienne == 0    ? TO::To_CoursAjoutRessource
                   : ARemplacement.Nouvelle != 0 ? TO::TO_CoursRemplacementRessources
                                                 : TO::TO_CoursRetraitRessources;
  std::vector<uint32_t> modifies;
  {
    // The batch and the operation are closed at the end of this block, before PostEtape is run on
    // the courses.
    TGardeBatchCours lot;
    Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(genre);
    ARefus = RemplacerRessourceDansLesCours(ARemplacement, ATableauCours, modifies);
  }
  std::vector<uint32_t> sortie;
  for (uint32_t k : modifies) {
    // A course changed earlier in the run may no longer exist by now.
    if (!BaseXiKC()->XiCours()->ArticleExiste(k)) continue;
    const uint32_t rendu = PostEtape(k);
    // PostEtape may answer the same number for several courses, and the caller receives it once,
    // in the order first met.
    if (std::find(sortie.begin(), sortie.end(), rendu) == sortie.end()) sortie.push_back(rendu);
  }
  return sortie;
}

Intf<IResultat> TServiceCours::RemplacerRessourcesPourTableau(
    std::span<const uint32_t> ATableauCoursSource, TCardinalDynArray& ATableauCoursDest,
    uint32_t ANumeroAncienneRessource, uint32_t ANumeroAncienRelationCours,
    std::span<const uint32_t> ATableauNouvellesRessources, const TypeDomaine& ADomaineTraitement,
    const TypeParametresDiagnostic& AParametresDiagnostic, TypeOptionOperationTableau AOption) {
  const bool exterieur = AppelExterieur("RemplacerRessourcesPourTableau");
  ATableauCoursDest.clear();
  // All rights are checked before any change, on the old resource and on each new one. The output
  // list is already cleared, so it stays empty if a right is missing.
  if (exterieur) {
    if (ANumeroAncienneRessource != 0) ExigerDroitRessource(ANumeroAncienneRessource);
    for (uint32_t n : ATableauNouvellesRessources) ExigerDroitRessource(n);
  }
  // The outcome is recorded per new resource (the old one when none is
  // given): the result converts resource numbers.
  Intf<IEditionResultatOperationTableau> resultat;
  CreerResultatModificationTableauPartielle(true, resultat);
  resultat->SetXi(BaseXiKC()->XiRessource());
  TypeRemplacementRessource remplacement;
  remplacement.Ancienne = ANumeroAncienneRessource;
  remplacement.RelationAncienne = ANumeroAncienRelationCours;
  // Set as soon as a new resource is given. It lets SoustraireRessource take away the last
  // resource of a course and makes RemplacerRessourceDansLesCours widen the symptoms accepted for
  // a room.
  remplacement.Remplacement = !ATableauNouvellesRessources.empty();
  remplacement.ParametresDiagnostic = AParametresDiagnostic;
  remplacement.DomaineTraitement = ADomaineTraitement;
  std::vector<uint32_t> nouvelles(ATableauNouvellesRessources.begin(), ATableauNouvellesRessources.end());
  // The 0 gives the loop one turn when there is no new resource, and that turn does the plain
  // removal.
  if (nouvelles.empty()) nouvelles.push_back(0);
  std::vector<uint32_t> sortie;
  for (uint32_t nouvelle : nouvelles) {
    const uint32_t numero = nouvelle != 0 ? nouvelle : ANumeroAncienneRessource;
    remplacement.Nouvelle = nouvelle;
    try {
      std::exception_ptr refus;
      sortie = ExecuterRemplacement(remplacement, ATableauCoursSource, refus);
      // A course that refused makes the run a failure, its refusal the
      // sub-result.
      if (refus) std::rethrow_exception(refus);
      resultat->AjouterResultatElement(nullptr, numero, AOption);
    } catch (const Exception& e) {
      // When the result does not take the exception for this element, it goes up to the caller and
      // the remaining resources are not tried.
      if (!resultat->AjouterExceptionElement(e, numero, AOption)) throw;
    }
  }
  ATableauCoursDest.assign(sortie.begin(), sortie.end());
  Intf<IResultat> r;
  resultat->GetResultat(r, AOption);
  return r;
}

Intf<IResultat> TServiceCours::RemplacerSallesParGroupeDeSalle(std::span<const uint32_t> ATableauCours,
                                                               std::span<const uint32_t> ATableauSalles,
                                                               const TypeDomaine& ADomaine,
                                                               const TypeParametresDiagnostic& AParametresDiagnostic,
                                                               TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TypeTableauCours tableau;
  tableau.Operation = "RemplacerSallesParGroupeDeSalle";
  tableau.ArretSurRefus = true;
  return ExecuterTableauCours(tableau, ATableauCours, nullptr, AOption, [&](uint32_t k, Intf<IResultat>&) {
    // Each room is replaced in its own transaction, by the group that contains it. A parent is
    // refused at once, before any of its rooms is looked at.
    TypeCours c;
    b->XiCours()->LireArticleExistant(k, c);
    if (c.ParenteCours == TypeParenteCours::CoursPere) LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();
    for (uint32_t salle : ATableauSalles) {
      ExecuterEnTransaction([&] {
        const uint32_t groupe = b->RequetesSalles()->GetGroupeDeSalles(salle);
        // Leaves the lambda, not the loop: a room without a group stays as it is and the next one
        // is tried.
        if (groupe == 0) return;
        TypeRemplacementRessource remplacement;
        remplacement.Ancienne = salle;
        // Names the exact relation to replace; if it does not match this course and room,
        // RemplacerRessourceDansLesCours searches for the first one.
        remplacement.RelationAncienne = b->XiRelationCours()->GetRelationUnique(k, salle);
        remplacement.Nouvelle = groupe;
        remplacement.ParametresDiagnostic = AParametresDiagnostic;
        remplacement.DomaineTraitement = ADomaine;
        std::vector<uint32_t> modifies;
        const uint32_t un[] = {k};
        RemplacerRessourceDansLesCours(remplacement, un, modifies);
        // A course left with no relation stops the work on it, and raising inside the transaction
        // undoes this room's replacement.
        if (b->XiRelationCours()->GetRelationsDuCours(k).empty())
          LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();
      });
    }
    // Done once after the last room, so the parent reflects the child's final relations.
    if (c.ParenteCours == TypeParenteCours::CoursFils) {
      const uint32_t pere = b->XiRelationParenteCours()->GetCoursPere(k);
      if (pere != 0) MAJRelationsCoursPourPere(pere);
    }
    return k;
  });
}

// --- a group of the publics of a course

void TServiceCours::NommerRegroupement(uint32_t ANumeroCours, const TypeDomaine& ADomaine,
                                       const std::string& ALibelle, int32_t ACouleur, uint32_t& ANumeroGroupe) {
  const bool exterieur = AppelExterieur("NommerRegroupement");
  // Publics, common weeks, new group and its addition to the course are handled in one
  // transaction, so a refusal at the end does not leave the steps before it standing on their own.
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    b->XiCours()->VerifierArticleExiste(ANumeroCours);
    if (exterieur) ExigerDroitModifierCours();
    // The publics and their weeks within the domain, each once.
    std::vector<uint32_t> publics;
    std::vector<TypeDomaine> semaines;
    for (const TypeCardinalDomaine& p : b->RequetesCours()->GetRessourcesEtDomainesDuCours(
             ANumeroCours, ADomaine, TypeEnsembleGenresRessource{G::Classe, G::TD, G::Option})) {
      // A public listed several times has its weeks joined: 1 and 2, then 3, count as 1 to 3.
      // Without this it would be counted twice in the minimum of two, and the common weeks would
      // come out too small.
      const auto it = std::find(publics.begin(), publics.end(), p.Numero);
      if (it == publics.end()) {
        publics.push_back(p.Numero);
        semaines.push_back(p.Domaine);
      } else {
        TypeDomaine& d = semaines[static_cast<size_t>(it - publics.begin())];
        d = d + p.Domaine;
      }
    }
    if (publics.size() < 2) LeverResultat<TResultatBaseNommerRegroupementImpossiblePasPublics>();
    // The group is valid where all its publics are present together. With publics on 1 to 3 and 2
    // to 4 and a domain of 1 to 3, it gets 2 and 3; no common week is a refusal.
    TypeDomaine communes = ADomaine;
    for (const TypeDomaine& d : semaines) communes = communes * d;
    if (communes.EstVide()) LeverResultat<TResultatBaseNommerRegroupementImpossibleCauseDomaine>();
    Intf<IServiceGroupe> groupes = ServiceDeBaseRequis<IServiceGroupe>(b, "IServiceGroupe");
    groupes->Creer("", ALibelle, 0, ACouleur, ANumeroGroupe);
    // The members must be in the group before it is added to the course, since the addition looks
    // them up to change their relations too.
    for (uint32_t p : publics) groupes->AjouterComposante(p, ANumeroGroupe);
    TypeParametresDiagnostic parametres;
    Clear(parametres);
    AjouterRessource(ANumeroCours, ANumeroGroupe, communes, parametres);
  });
}

// --- a parent's relations

void TServiceCours::RefaireRelationsPere(uint32_t ANumeroPere, uint32_t ANumeroRessource) {
  // Starts from nothing: the parent's relations with this resource are deleted and new ones made
  // from the children's weeks. A resource no child has any more thus loses its old relations here.
  TBaseXiKC* b = BaseXiKC();
  TXiRelationCours* relations = b->XiRelationCours();
  for (uint32_t n : RelationsCoursRessource(ANumeroPere, ANumeroRessource)) SupprimerRelationCours(n, false);
  // One set of weeks per order number: as many as the rooms of a room
  // group, one for any other resource (more when a child holds a higher
  // order number).
  const TypeRessource* ressource = b->XiRessource()->Donnees(ANumeroRessource);
  // At least one set is kept, even when the resource's record is missing or its number of rooms is
  // 0.
  std::vector<TypeDomaine> parOrdre(static_cast<size_t>(std::max<int32_t>(1, ressource ? ressource->NombreSalles : 1)));
  for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(ANumeroPere))
    for (uint32_t n : relations->GetRelationsRessourceCours(fils, ANumeroRessource)) {
      const TypeRelationCours* rel = relations->Donnees(n);
      // Example: one child with order 1 on weeks 1 and 2 and order 2 on week 1, another with order
      // 1 on week 3. The sets become 1 to 3 and 1. An order number below 1 counts as 1, which
      // keeps the index in range.
      const size_t ordre = static_cast<size_t>(std::max<int32_t>(1, rel->NumeroOrdre));
      // Growing the table keeps the sets already gathered and adds empty ones up to the new order
      // number.
      if (ordre > parOrdre.size()) parOrdre.resize(ordre);
      parOrdre[ordre - 1] = parOrdre[ordre - 1] + rel->DomaineRelation;
    }
  for (const TypeDomaine& semaines : parOrdre) {
    uint32_t cree = 0;
    CreerRelationCours(ANumeroPere, ANumeroRessource, semaines, false, cree);
  }
}

void TServiceCours::MAJRelationsCoursPourPere(uint32_t ANumeroCoursPere) {
  TBaseXiKC* b = BaseXiKC();
  // Rebuilds a parent in one transaction, resource by resource, so that it is not left with some
  // relations updated and others not.
  ExecuterEnTransaction([&] {
    TypeCours pere;
    b->XiCours()->LireArticleExistant(ANumeroCoursPere, pere);
    // Refused for any other kind of course, whose relations are its own and would be deleted by
    // the rebuild.
    if (pere.ParenteCours != TypeParenteCours::CoursPere) LeverResultat<TResultatBaseContexteIncorrect>();
    TRequetesCours* requetes = b->RequetesCours();
    // The resources of the parent and of its children, each once.
    std::vector<uint32_t> ressources = requetes->GetToutesRessourcesDuCours(ANumeroCoursPere, false);
    for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(ANumeroCoursPere))
      for (uint32_t r : requetes->GetToutesRessourcesDuCours(fils, false))
        if (std::find(ressources.begin(), ressources.end(), r) == ressources.end()) ressources.push_back(r);
    // The list is complete before the first rebuild, because RefaireRelationsPere deletes the very
    // relations it was drawn from. Including the parent's own resources is what clears those that
    // no child uses any longer.
    for (uint32_t r : ressources) RefaireRelationsPere(ANumeroCoursPere, r);
  });
}

}  // namespace kc
