// The course service: compaction of the children of a parent (merges,
// dissolution of a parent left with one child), the splitting of a course
// into a parent and children, and the placement properties (mobility,
// fractionability) of courses.
#include <algorithm>
#include <vector>

#include "core/base/Exception.h"
#include "model/AccesseursServices.h"
#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/DemandesReservation.h"
#include "model/Familles.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RelationsDemandesReservation.h"
#include "model/RequetesCours.h"
#include "model/services/Famille_idl.h"
#include "placement/BatchCours.h"
#include "placement/PlacementCours.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "placement/SupRelationParenteCours.h"
#include "services/ServiceCours.h"

namespace kc {

namespace {

using P = TypeParenteCours;
using E = TypeEtatCours;
using F = TypeGenreFractionnement;

// The three states that count as placed. APoser, EnEchec and NonPlacable fall outside, and much of
// the domain arithmetic below depends on this split.
bool EtatPlace(E e) { return e == E::Impose || e == E::TjsPose || e == E::Pose; }

Intf<IResultat> NouveauResultat(TResultat* r) { return Intf<IResultat>(static_cast<IResultat*>(r)); }

// The position of an article in a sort index; an absent value (0) comes
// first.
template <class T>
int32_t Rang(TIndexComparaison<T>* AIndex, uint32_t ANumero) {
  // The shift by one keeps a present value of rank 0 apart from an absent one: the first gives 1,
  // the second 0.
  return ANumero == 0 ? 0 : AIndex->RangDuNumero(ANumero) + 1;
}

}  // namespace

// --- the records that hang on a course

void TServiceCours::UnirRelationsRessources(uint32_t ADestination, uint32_t ASource) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationCours* relations = b->XiRelationCours();
  TypeCours k;
  b->XiCours()->LireArticleExistant(ADestination, k);
  // The destination must be a fixed child. Callers that turn a family mobile therefore have to
  // unite the relations before they change the mobility.
  if (k.ParenteCours != P::CoursFils || k.CoursMobile) LeverResultat<TResultatBaseContexteIncorrect>();
  for (uint32_t n : relations->GetRelationsDuCours(ASource)) {
    const TypeRelationCours a = *relations->Donnees(n);
    const std::vector<uint32_t> siennes = relations->GetRelationsRessourceCours(ADestination, a.NumeroRessource);
    // Relations are paired by resource and by order number, which starts at 1: order 2 against
    // three relations of the destination targets siennes[1]. An order beyond the list leads to a
    // new relation instead.
    if (a.NumeroOrdre > 0 && static_cast<size_t>(a.NumeroOrdre) <= siennes.size()) {
      const uint32_t cible = siennes[static_cast<size_t>(a.NumeroOrdre) - 1];
      TypeRelationCours r = *relations->Donnees(cible);
      const TypeDomaine uni = r.DomaineRelation + a.DomaineRelation;
      // The union is empty when both relations are empty. Such a relation is deleted with its
      // links, and one the union does not change is not rewritten.
      if (uni.EstVide()) {
        SupprimerRelationCoursEtLiens(cible);
      } else if (uni != r.DomaineRelation) {
        r.DomaineRelation = uni;
        relations->Modifier(cible, r);
      }
    } else if (!a.DomaineRelation.EstVide()) {
      TypeRelationCours r;
      relations->InitialiserArticle(r);
      r.NumeroCours = ADestination;
      r.NumeroRessource = a.NumeroRessource;
      // The new relation goes to the end of the destination's own sequence, whatever its order was
      // in the source. With one relation already there, a source order of 3 becomes 2.
      r.NumeroOrdre = static_cast<int32_t>(siennes.size()) + 1;
      r.DomaineRelation = a.DomaineRelation;
      relations->Creer(r);
    }
  }
}

// Redirects the reservation links of the source's rooms to the destination's first relation on the
// same room. It must run while the source relations still exist, and after any union of relations
// that gives the destination those rooms.
void TServiceCours::DeplacerLiensReservation(uint32_t ADestination, uint32_t ASource) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationCours* relations = b->XiRelationCours();
  TXiRelationDemandeReservationRelationCours* liens = b->XiRelationDemandeReservationRelationCours();
  for (uint32_t n : relations->GetRelationsDuCours(ASource)) {
    const uint32_t salle = relations->Donnees(n)->NumeroRessource;
    if (b->XiRessource()->GetGenre(salle) != TypeGenreRessource::Salle) continue;
    const std::vector<uint32_t> siennes = relations->GetRelationsRessourceCours(ADestination, salle);
    // Without a relation on that room the destination has nothing to attach the links to, so they
    // stay where they are.
    if (siennes.empty()) continue;
    for (uint32_t l : liens->GetRelationsDeDemande(n))
      ModifierArticle(*liens, l, false,
                      [&](TypeRelationDemandeReservationRelationCours& r) { r.NumeroRelationCours = siennes.front(); });
  }
}

// Recreates the source's cursus relations on the destination and leaves the source's own in place.
void TServiceCours::DeplacerCursus(uint32_t ADestination, uint32_t ASource) {
  TXiRelationCoursCursus* cursus = BaseXiKC()->XiRelationCoursCursus();
  for (uint32_t n : cursus->GetRelationsDuCours(ASource)) {
    const TypeRelationCoursCursus a = *cursus->Donnees(n);
    // The comparison is on the cursus alone, so when the destination is already in it, its module
    // is kept and the source's is not taken over.
    if (!cursus->GetRelationsDuCoursDansCursus(ADestination, a.NumeroCursus).empty()) continue;
    TypeRelationCoursCursus r;
    cursus->InitialiserArticle(r);
    r.NumeroCours = ADestination;
    r.NumeroCursus = a.NumeroCursus;
    r.NumeroModule = a.NumeroModule;
    cursus->Creer(r);
  }
}

// Reassigns the source's roll calls to the destination, whose own take precedence on a shared
// week.
void TServiceCours::DeplacerAppels(uint32_t ADestination, uint32_t ASource) {
  TXiAppel* appels = BaseXiKC()->XiAppel();
  std::vector<uint32_t> semaines;
  for (uint32_t n : appels->GetAppelsDuCours(ADestination)) semaines.push_back(appels->Donnees(n)->Semaine);
  for (uint32_t n : appels->GetAppelsDuCours(ASource)) {
    // With weeks 3 and 4 at the destination and 4 and 5 at the source, the source's call of week 4
    // is deleted and that of week 5 moves.
    if (std::find(semaines.begin(), semaines.end(), appels->Donnees(n)->Semaine) != semaines.end())
      appels->SupprimerArticle(n);
    else
      ModifierArticle(*appels, n, false, [&](TypeAppel& a) { a.NumeroCours = ADestination; });
  }
}

void TServiceCours::DeplacerFamilles(uint32_t ADestination, uint32_t ASource) {
  TXiRelationFamille* familles = BaseXiKC()->XiRelationFamille();
  const std::vector<uint32_t> siennes = familles->GetRelationsElement(ADestination, TypeGenreFamilles::GF_Cours);
  // Two relations are the same when both the family and the subfamily match; another subfamily of
  // the same family is still moved.
  const auto dejaLa = [&](const TypeRelationFamille& a) {
    return std::any_of(siennes.begin(), siennes.end(), [&](uint32_t s) {
      const TypeRelationFamille* r = familles->Donnees(s);
      return r->NumeroFamille == a.NumeroFamille && r->NumeroSousFamille == a.NumeroSousFamille;
    });
  };
  for (uint32_t n : familles->GetRelationsElement(ASource, TypeGenreFamilles::GF_Cours)) {
    if (dejaLa(*familles->Donnees(n)))
      familles->SupprimerArticle(n);
    else
      ModifierArticle(*familles, n, false, [&](TypeRelationFamille& r) { r.NumeroElement = ADestination; });
  }
}

// Requests are reassigned without looking for duplicates, so the destination ends up with its own
// and the source's.
void TServiceCours::DeplacerDemandes(uint32_t ADestination, uint32_t ASource) {
  TXiDemandeReservation* demandes = BaseXiKC()->XiDemandeReservation();
  for (uint32_t n : demandes->GetDemandesDuCours(ASource))
    ModifierArticle(*demandes, n, false, [&](TypeDemandeReservation& d) { d.NumeroCours = ADestination; });
}

void TServiceCours::RestreindreRelations(uint32_t ANumeroCours, const TypeDomaine& ASemaines) {
  TXiRelationCours* relations = BaseXiKC()->XiRelationCours();
  for (uint32_t n : relations->GetRelationsDuCours(ANumeroCours)) {
    TypeRelationCours r = *relations->Donnees(n);
    // The relation is cut to the given weeks. One that already fits is not rewritten, and one left
    // without weeks is deleted with its links rather than kept empty.
    const TypeDomaine coupe = r.DomaineRelation * ASemaines;
    if (coupe == r.DomaineRelation) continue;
    if (coupe.EstVide()) {
      SupprimerRelationCoursEtLiens(n);
    } else {
      r.DomaineRelation = coupe;
      relations->Modifier(n, r);
    }
  }
}

void TServiceCours::ModifierMemoDuCours(uint32_t ANumeroCours, const std::string& AMemo) {
  // The right is demanded on each memo change, so rebuilding a parent or creating a child by a
  // split also goes through this check.
  ExigerDroitModifierCours();
  ModifierArticle(*BaseXiKC()->XiCours(), ANumeroCours, false, [&](TypeCours& c) { c.Memo = AMemo; });
}

// --- parents rebuilt from their children

void TServiceCours::RecalculerCoursPere(uint32_t ANumeroPere) {
  TXiCours* cours = BaseXiKC()->XiCours();
  TypeCours p;
  cours->LireArticleExistant(ANumeroPere, p);
  if (p.ParenteCours != P::CoursPere) LeverResultat<TResultatBaseContexteIncorrect>();
  // Starting values for the accumulation: empty domains, zero sessions, and a state for
  // EtatCoursDominant to compare with the children's. Without this reset a second run would count
  // the sessions twice.
  p.Etat = E::NonPlacable;
  p.DomaineCours = DomaineVide;
  p.DomainePotentiel = DomaineVide;
  p.NombreSemaines = 0;
  p.AppelOblig = false;
  // Must be stored before the loop, since ReporterFilsSurPere reads the parent back from the table
  // for each child.
  cours->Modifier(ANumeroPere, p);
  bool premier = true;
  for (uint32_t fils : BaseXiKC()->XiRelationParenteCours()->GetCoursFils(ANumeroPere)) {
    // The first child in the list supplies the plain fields, such as duration and owner; the
    // following ones are combined with what is there.
    ReporterFilsSurPere(fils, premier);
    premier = false;
  }
}

void TServiceCours::ReporterFilsSurPere(uint32_t ANumeroFils, bool APremier) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TypeCours c;
  cours->LireArticleExistant(ANumeroFils, c);
  if (c.ParenteCours != P::CoursFils) LeverResultat<TResultatBaseContexteIncorrect>();
  const uint32_t pere = b->RequetesCours()->GetCoursPere(ANumeroFils);
  TypeCours p;
  if (APremier) {
    // The memo is written straight to the stored parent, so the parent is read only afterwards.
    // Read earlier, its old memo would come back with the final write.
    ModifierMemoDuCours(pere, c.Memo);
    cours->LireArticleExistant(pere, p);
    p.Duree = c.Duree;
    p.NumeroTypologie = c.NumeroTypologie;
    p.NumeroPonderationAvantApport = c.NumeroPonderationAvantApport;
    p.NumeroPonderationApresApport = c.NumeroPonderationApresApport;
    p.NumeroPonderationT2 = c.NumeroPonderationT2;
    p.Protection = c.Protection;
    p.Proprietaire = c.Proprietaire;
  } else {
    cours->LireArticleExistant(pere, p);
    // A child whose memo differs replaces the parent's, so the last differing one in list order
    // stays. The parent is read again so that the final write keeps it.
    if (c.Memo != p.Memo) {
      ModifierMemoDuCours(pere, c.Memo);
      cours->LireArticleExistant(pere, p);
    }
    // The value that sorts first wins; an absent one sorts before all.
    const auto premierDe = [](auto* index, uint32_t& garde, uint32_t autre) {
      // Ranks 4 then 2 leave the value of rank 2, and a tie keeps the current one. Once a child
      // has no value its rank is 0, which no later child can beat, so the parent ends with none.
      if (Rang(index, autre) < Rang(index, garde)) garde = autre;
    };
    premierDe(b->XiTypologieCours()->FIndexNom, p.NumeroTypologie, c.NumeroTypologie);
    TIndexComparaison<TypePonderation>* ratio = b->XiPonderation()->FIndexRatio;
    premierDe(ratio, p.NumeroPonderationAvantApport, c.NumeroPonderationAvantApport);
    premierDe(ratio, p.NumeroPonderationApresApport, c.NumeroPonderationApresApport);
    premierDe(ratio, p.NumeroPonderationT2, c.NumeroPonderationT2);
  }
  p.EffectifCours = std::max(p.EffectifCours, c.EffectifCours);
  p.Etat = EtatCoursDominant(p.Etat, c.Etat);
  p.Place = b->ParametresTemps()->GetNombrePlacesGrille();
  // The reason of the first failed child that has a known one is kept; later failures do not
  // replace it.
  if (c.Etat == E::EnEchec && p.RaisonEchec == TypeRaisonEchec::Indetermine) p.RaisonEchec = c.RaisonEchec;
  p.DomainePotentiel = p.DomainePotentiel + c.DomainePotentiel;
  p.DomaineCours = p.DomaineCours + c.DomaineCours;
  // Domains are united but sessions are added. Children on weeks 1 to 3 and 3 to 4, with 3 and 2
  // sessions, give a parent 4 weeks and 5 sessions.
  p.NombreSemaines += c.NombreSemaines;
  p.AppelOblig = p.AppelOblig || c.AppelOblig;
  cours->Modifier(pere, p);
}

// Takes the child out of the timetable through the placement engine, then deletes it for good.
// Records worth keeping must have been moved elsewhere beforehand.
void TServiceCours::SupprimerCoursFils(uint32_t ANumeroFils) {
  TBaseXiKC* b = BaseXiKC();
  TypeCours c;
  b->XiCours()->LireArticleExistant(ANumeroFils, c);
  if (c.ParenteCours != P::CoursFils) LeverResultat<TResultatBaseContexteIncorrect>();
  uint32_t numero = ANumeroFils;
  {
    TGardeBatchCours lot;
    TypeResultatPose pose;
    PoserCoursEtEnregistrer(b, ANumeroFils, E::APoser, b->ParametresTemps()->GetNombrePlacesGrille(),
                            c.DomainePotentiel, {}, false, DomainePlein, false, true, DomaineVide, pose);
    // The engine may hand the course back under another number, and the deletion has to follow
    // that one.
    if (pose.NumCoursPose != 0) numero = pose.NumCoursPose;
  }
  SupprimerCoursDefinitivement(numero);
}

// --- merges

bool TServiceCours::FusionnerCours(uint32_t AGarde, uint32_t AAbsorbe, uint32_t& ANumeroGarde,
                                   TypeEnsembleCompactabilite& ARaisons) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  // Stays 0 unless the merge succeeds. ARaisons tells the two refusals apart: it is filled when
  // the courses are not compatible and empty when the merge itself failed.
  ANumeroGarde = 0;
  ARaisons = CompactabiliteCours(b, AGarde, AAbsorbe, kMasqueCompactabiliteComplete);
  if (!ARaisons.Vide()) return false;
  uint32_t garde = 0;
  try {
    ExecuterEnTransaction([&] {
      TypeCours a;
      // This copy of the absorbed course outlives its deletion; its weeks, sessions, state and
      // families are added to the kept course further down.
      cours->LireArticleExistant(AAbsorbe, a);
      // Resources are united for fixed children, where each holds its own weeks.
      // UnirRelationsRessources refuses a mobile destination.
      if (a.ParenteCours == P::CoursFils && !a.CoursMobile) UnirRelationsRessources(AGarde, AAbsorbe);
      // What hangs on the absorbed course has to move before SupprimerCoursFils. The reservation
      // links come after the union above, which may have just created the room relation they
      // attach to.
      DeplacerLiensReservation(AGarde, AAbsorbe);
      DeplacerCursus(AGarde, AAbsorbe);
      DeplacerAppels(AGarde, AAbsorbe);
      DeplacerFamilles(AGarde, AAbsorbe);
      DeplacerDemandes(AGarde, AAbsorbe);
      // An imposed or always-placed course is brought down to plain Pose before it is extracted.
      // The copy in a keeps the original state for the tests below.
      if (a.Etat == E::Impose || a.Etat == E::TjsPose) {
        TypeCours pose = a;
        pose.Etat = E::Pose;
        cours->Modifier(AAbsorbe, pose);
      }
      SupprimerCoursFils(AAbsorbe);

      uint32_t k = AGarde;
      TypeCours kc;
      cours->LireArticleExistant(k, kc);
      // A failure of the absorbed course is passed on to a kept course that was still to be
      // placed. This goes through the engine, which may renumber it, hence the new number and the
      // second read.
      if (kc.Etat == E::APoser && a.Etat == E::EnEchec) {
        TypeResultatPose pose;
        PoserCoursEtEnregistrer(b, k, E::EnEchec, b->ParametresTemps()->GetNombrePlacesGrille(),
                                kc.DomainePotentiel, {}, false, DomainePlein, false, true, DomaineVide, pose);
        if (pose.NumCoursPose != 0) k = pose.NumCoursPose;
        cours->LireArticleExistant(k, kc);
      }
      // A course on weeks 1 to 3 that absorbs one on 5 and 6 ends on five weeks with 3 + 2 = 5
      // sessions.
      kc.DomaineCours = kc.DomaineCours + a.DomaineCours;
      kc.DomainePotentiel = kc.DomainePotentiel + a.DomainePotentiel;
      kc.NombreSemaines += a.NombreSemaines;
      kc.EffectifCours = std::max(kc.EffectifCours, a.EffectifCours);
      kc.AppelOblig = kc.AppelOblig || a.AppelOblig;
      if (kc.Etat == E::EnEchec && kc.RaisonEchec == TypeRaisonEchec::Indetermine) kc.RaisonEchec = a.RaisonEchec;
      kc.Familles = kc.Familles + a.Familles;
      cours->Modifier(k, kc);
      // Potential weeks of mobile siblings exclude those taken by one another, so they are
      // recomputed once the kept course has its enlarged domain. Superposable courses do not
      // depend on this.
      if (kc.CoursMobile && kc.Fractionnement != F::Superposable) MettreAJourDomainePotentielDesCoursFils(b, k);
      garde = k;
    });
  } catch (const Exception&) {
    // The merge was undone whole.
    return false;
  }
  // Reached once the transaction has ended without error, so the caller does not receive the
  // number of a merge that was rolled back.
  ANumeroGarde = garde;
  return true;
}

// Turns a parent with a single child back into a simple course. The parent's record survives and
// the child's is deleted, so the family goes on under the parent's number.
void TServiceCours::DissoudrePere(uint32_t APere, uint32_t AFils, bool ARecalcule, uint32_t& ANumeroResultat) {
  TXiCours* cours = BaseXiKC()->XiCours();
  // The parent must already reflect its child before the child disappears. ARecalcule says the
  // caller has just done this.
  if (!ARecalcule) RecalculerCoursPere(APere);
  DeplacerLiensReservation(APere, AFils);
  DeplacerCursus(APere, AFils);
  DeplacerAppels(APere, AFils);
  DeplacerFamilles(APere, AFils);
  DeplacerDemandes(APere, AFils);
  TypeCours c;
  cours->LireArticleExistant(AFils, c);
  // Same lowering as in a merge: the stored child becomes plain Pose for its extraction, while c
  // keeps the state the parent may inherit.
  if (c.Etat == E::Impose || c.Etat == E::TjsPose) {
    TypeCours pose = c;
    pose.Etat = E::Pose;
    cours->Modifier(AFils, pose);
  }
  SupprimerCoursFils(AFils);
  TypeCours p;
  cours->LireArticleExistant(APere, p);
  // ReporterFilsSurPere does not carry the subject, and it sets the place to the unplaced value.
  // Both are taken from the child's copy here.
  p.NumeroMatiere = c.NumeroMatiere;
  p.Place = c.Place;
  if (p.Etat == E::APoser) p.Etat = c.Etat;
  if (p.Etat == E::EnEchec && p.RaisonEchec == TypeRaisonEchec::Indetermine) p.RaisonEchec = c.RaisonEchec;
  // Without children the course is simple, and compactability has a meaning between members of a
  // family only, so it is emptied.
  p.ParenteCours = P::CoursSimple;
  p.Compactabilite = TypeEnsembleCompactabilite();
  p.Familles = p.Familles + c.Familles;
  cours->Modifier(APere, p);
  ANumeroResultat = APere;
}

void TServiceCours::CompacterCours(uint32_t ANumeroCours, uint32_t& ANumeroResultat,
                                   std::map<uint32_t, uint32_t>* ACorrespondances) {
  // The result defaults to the course itself, and it keeps that value on each path that compacts
  // nothing, including a missing course and batch mode.
  ANumeroResultat = ANumeroCours;
  if (ACorrespondances) ACorrespondances->clear();
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TypeCours c;
  if (!cours->LireArticle(ANumeroCours, c)) return;
  // Nothing is compacted while courses are handled in a batch; the caller gets its own number back
  // without an error.
  if (EstEnModeBatchCours()) return;
  try {
    ExecuterEnTransaction([&] {
      if (c.ParenteCours == P::CoursSimple) return;
      TGardeBatchCours lot;
      const bool fils = c.ParenteCours == P::CoursFils;
      std::vector<uint32_t> l;
      uint32_t pere = ANumeroCours;
      if (fils) {
        pere = b->RequetesCours()->GetCoursPere(ANumeroCours);
        // The requested child goes first in the list, because l[0] is the course that absorbs the
        // others.
        l.push_back(ANumeroCours);
        for (uint32_t f : b->RequetesCours()->GetCoursFreres(ANumeroCours)) l.push_back(f);
      } else {
        l = b->XiRelationParenteCours()->GetCoursFils(ANumeroCours);
      }
      TypeEnsembleCompactabilite raisons;
      bool recalcule = false;
      if (l.size() >= 2) {
        // For a parent each child in turn takes the front and tries those after it. With A, B, C,
        // D, if A absorbs C the list becomes A, B, D, then A leaves and B is tried with D. For a
        // child a single pass is made, with itself in front.
        do {
          size_t i = 1;
          while (i < l.size()) {
            uint32_t g = 0;
            TypeEnsembleCompactabilite r;
            if (FusionnerCours(l[0], l[i], g, r)) {
              if (ACorrespondances) {
                (*ACorrespondances)[l[0]] = g;
                (*ACorrespondances)[l[i]] = g;
              }
              // The next course slides into position i, so the index advances only after a
              // refusal.
              l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
              raisons = raisons + r;
              ++i;
            }
          }
          l.erase(l.begin());
        } while (!fils && l.size() > 1);
        // The parent is rebuilt once, after the merges, and the flag spares DissoudrePere from
        // doing it again.
        RecalculerCoursPere(pere);
        recalcule = true;
      }
      // Read again from the base, since the working list was consumed by the loop and absorbed
      // children have been deleted.
      const std::vector<uint32_t> restants = b->XiRelationParenteCours()->GetCoursFils(pere);
      if (restants.size() == 1) {
        DissoudrePere(pere, restants.front(), recalcule, ANumeroResultat);
        // The last child vanishes with the dissolution, so each number recorded so far has to lead
        // to the parent instead.
        if (ACorrespondances)
          for (auto& [de, vers] : *ACorrespondances) vers = pere;
        return;
      }
      // Being non-identical is not stored as a reason. The remaining reasons come from all refused
      // pairs together, and the same set goes to the parent and to each child.
      raisons.Exclure(TypeGenreCompactabilite::NonIdentique);
      for (uint32_t f : restants) ModifierArticle(*cours, f, false, [&](TypeCours& r) { r.Compactabilite = raisons; });
      ModifierArticle(*cours, pere, false, [&](TypeCours& r) { r.Compactabilite = raisons; });
    });
  } catch (const Exception&) {
    // Rolled back: the family stays as it was.
    ANumeroResultat = ANumeroCours;
  }
}

Intf<IResultat> TServiceCours::CompacterTableau(std::span<const uint32_t> ATableauCours,
                                                TCardinalDynArray& ATableauCoursDest,
                                                TypeOptionOperationTableau AOption) {
  ATableauCoursDest.clear();
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursCompactage);
  Intf<IEditionResultatOperationTableau> resultat;
  CreerResultatModificationTableauPartielle(true, resultat);
  TXiCours* cours = BaseXiKC()->XiCours();
  resultat->SetXi(cours);
  std::vector<uint32_t> rendus;
  for (uint32_t numero : ATableauCours) {
    // Compacting an earlier course of the table may have deleted this one, so a missing number is
    // skipped without counting as an error.
    if (!cours->ArticleExiste(numero)) continue;
    uint32_t r = numero;
    try {
      CompacterCours(numero, r);
      resultat->AjouterSucces();
      rendus.push_back(r);
      JournaliserCours(TypeOperationUtilisateur::TO_CoursCompactage, numero);
    } catch (const Exception& e) {
      // When the collected result does not take the exception for this element, it is thrown on
      // and the remaining courses are not handled.
      if (!resultat->AjouterExceptionElement(e, r, AOption)) throw;
    }
  }
  // The numbers are checked again at the end, because a course returned early may have been
  // absorbed while a later one was compacted.
  for (uint32_t r : rendus)
    if (cours->ArticleExiste(r)) ATableauCoursDest.push_back(r);
  Intf<IResultat> r;
  resultat->GetResultat(r, AOption);
  return r;
}

// Evaluates compactability for a whole family without merging anything. Parent or child may be
// given; a simple course has nothing to update.
Intf<IResultat> TServiceCours::MettreAJourCompactabilite(uint32_t ANumeroCours) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TypeCours c;
  cours->LireArticleExistant(ANumeroCours, c);
  if (c.ParenteCours == P::CoursSimple) return nullptr;
  const uint32_t pere =
      c.ParenteCours == P::CoursPere ? ANumeroCours : b->RequetesCours()->GetCoursPere(ANumeroCours);
  std::vector<uint32_t> l = b->XiRelationParenteCours()->GetCoursFils(pere);
  // Once both of these reasons have been found, the remaining comparisons are skipped, as further
  // pairs are not needed.
  const TypeEnsembleCompactabilite tout = {TypeGenreCompactabilite::NonCompactable,
                                           TypeGenreCompactabilite::NonEvaluable};
  TypeEnsembleCompactabilite raisons;
  while (l.size() > 1) {
    for (size_t i = 1; i < l.size() && raisons != tout; ++i)
      raisons = raisons + CompactabiliteCours(b, l[0], l[i], kMasqueCompactageFils);
    // Dropping the front after each round compares each pair once: children 1, 2, 3 give 1-2, 1-3,
    // then 2-3. With a single child no pair exists and the stored set becomes empty.
    l.erase(l.begin());
  }
  for (uint32_t f : b->XiRelationParenteCours()->GetCoursFils(pere))
    ModifierArticle(*cours, f, false, [&](TypeCours& r) { r.Compactabilite = raisons; });
  ModifierArticle(*cours, pere, false, [&](TypeCours& r) { r.Compactabilite = raisons; });
  return nullptr;
}

// --- splitting

Intf<IResultat> TServiceCours::TesterFractionnable(const TypeCours& ACours, const TypeDomaine& ASemaines,
                                                   int32_t ANombre) {
  const bool superposable = ACours.Fractionnement == F::Superposable;
  const bool place = EtatPlace(ACours.Etat);
  // A fixed or placed course is judged on the weeks it occupies, an unplaced mobile one on the
  // weeks open to it.
  const TypeDomaine d = (!ACours.CoursMobile || place) ? ACours.DomaineCours : ACours.DomainePotentiel;
  // Both parts must keep something. A course of 5 sessions accepts 1 to 4; 0 or 5 is refused. A
  // fixed course must also keep a week outside the requested ones, unless it is superposable.
  const bool refus = ANombre <= 0 || (ASemaines.EstVide() && !superposable) ||
                     ((ASemaines * d).EstVide() && !superposable) ||
                     (!ACours.CoursMobile && !superposable && (d - ASemaines).EstVide()) ||
                     ANombre >= ACours.NombreSemaines;
  // A null result means the split is possible; callers test for a result that is an error.
  if (!refus) return nullptr;
  return NouveauResultat(Nouveau<TResultatBaseFractionnementImpossible>());
}

// Passes a split request into Scinder and its outcome back. Semaines and Nombre are reduced by
// what was split, so what is left in them tells the caller what could not be handled; Dans and
// Hors receive the course inside and outside the weeks.
struct TServiceCours::TypeScission {
  uint32_t Cours = 0;
  TypeDomaine Semaines;
  int32_t Nombre = 0;
  uint32_t Dans = 0;
  uint32_t Hors = 0;
  Intf<IResultat> Resultat;
};

// The weeks and the number given are what the new child does not get. A model of 5 sessions on
// weeks 1 to 5, called with weeks 2 and 3 and the number 2, yields a child of 3 sessions on 1, 4
// and 5.
uint32_t TServiceCours::CreerFilsDepuisModele(uint32_t AModele, uint32_t APere, const TypeDomaine& ASemaines,
                                              int32_t ANombre) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TypeCours m, p;
  cours->LireArticleExistant(AModele, m);
  cours->LireArticleExistant(APere, p);
  if (m.NombreSemaines < ANombre) LeverResultat<TResultatBaseContexteIncorrect>();
  TypeCours n = m;
  n.Ident = 0;
  n.ParenteCours = P::CoursFils;
  n.NombreSemaines -= ANombre;
  n.DomaineCours = n.DomaineCours - ASemaines;
  // The child may use its own weeks plus those of the model the parent does not occupy. With
  // potential weeks 1 to 10, a parent on 1 to 5 and a child left on 4 and 5, the child gets 4 to
  // 10.
  if (n.Fractionnement != F::Superposable) n.DomainePotentiel = n.DomaineCours + (m.DomainePotentiel - p.DomaineCours);
  // A placed state without any week left would be contradictory, so the child goes back to being
  // unplaced.
  if (n.DomaineCours.EstVide() && EtatPlace(n.Etat)) n.Etat = E::APoser;
  const uint32_t nouveau = cours->Creer(n);

  ModifierMemoDuCours(nouveau, m.Memo);
  TypeRelationParenteCours lien;
  b->XiRelationParenteCours()->InitialiserArticle(lien);
  lien.NumeroCoursPere = APere;
  lien.NumeroCoursFils = nouveau;
  b->XiRelationParenteCours()->Creer(lien);

  TXiRelationCours* relations = b->XiRelationCours();
  for (uint32_t r : relations->GetRelationsDuCours(AModele)) {
    TypeRelationCours copie = *relations->Donnees(r);
    // Resources are limited to the parent's potential weeks, and a relation with none of them is
    // not copied.
    copie.DomaineRelation = copie.DomaineRelation * p.DomainePotentiel;
    if (copie.DomaineRelation.EstVide()) continue;
    copie.Ident = 0;
    copie.NumeroCours = nouveau;
    relations->Creer(copie);
  }
  DupliquerDisponibilitesCours(AModele, nouveau);

  TXiRelationCoursCursus* cursus = b->XiRelationCoursCursus();
  for (uint32_t r : cursus->GetRelationsDuCours(AModele)) {
    TypeRelationCoursCursus copie = *cursus->Donnees(r);
    copie.Ident = 0;
    copie.NumeroCours = nouveau;
    cursus->Creer(copie);
  }

  TXiAppel* appels = b->XiAppel();
  if (m.ParenteCours == P::CoursPere) {
    // A model that is a parent gives its roll calls away, while a child model keeps its own and
    // the new child receives copies.
    DeplacerAppels(nouveau, AModele);
  } else {
    for (uint32_t a : appels->GetAppelsDuCours(AModele)) {
      TypeAppel copie = *appels->Donnees(a);
      copie.Ident = 0;
      copie.NumeroCours = nouveau;
      try {
        // Each copy has its own transaction, so a failing one is undone alone and the rest of the
        // split goes on.
        ExecuterEnTransaction([&] { appels->Creer(copie); });
      } catch (const Exception&) {
        // A roll call that cannot be copied is left out.
      }
    }
  }

  // The family service is asked for only when there are families to copy, so a course without any
  // does not require it.
  if (!b->XiRelationFamille()->GetRelationsElement(AModele, TypeGenreFamilles::GF_Cours).empty())
    ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille")
        ->DupliquerPourLElementDuGenre(AModele, TypeGenreFamilles::GF_Cours, nouveau);
  return nouveau;
}

void TServiceCours::RetirerDomaineDuCours(uint32_t ANumeroCours, int32_t ANombre, const TypeDomaine& ASemaines) {
  TBaseXiKC* b = BaseXiKC();
  TypeCours c;
  b->XiCours()->LireArticleExistant(ANumeroCours, c);
  // The weeks on which the siblings are placed are no longer open to this course. Scinder creates
  // the new sibling first so that its weeks are counted here.
  if (c.Fractionnement != F::Superposable)
    c.DomainePotentiel = c.DomainePotentiel - DomainePlaceDesCoursFreres(b, ANumeroCours);
  c.NombreSemaines -= ANombre;
  c.DomaineCours = c.DomaineCours - ASemaines;
  // Keeps the rule that a fixed course has equal potential and actual weeks.
  if (!c.CoursMobile) c.DomainePotentiel = c.DomaineCours;
  b->XiCours()->Modifier(ANumeroCours, c);
  // Comes after the write because the method receives just the course number and works on the
  // stored weeks.
  if (!c.CoursMobile) RestreindreRelationsAuDomaineCours(ANumeroCours);
}

void TServiceCours::Scinder(TypeScission& AScission) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TypeCours c;
  cours->LireArticleExistant(AScission.Cours, c);
  // On every way out, weeks of the course still in the split set make the
  // course itself the part inside.
  struct TSortie {
    TypeScission& S;
    TypeDomaine Domaine;
    ~TSortie() {
      // After a split of a mobile course the weeks treated have been removed from Semaines,
      // nothing is shared, and Dans and Hors stand. After a refusal or an exception they are still
      // there, so the untouched course is reported as the inside part with no outside part.
      if (!(S.Semaines * Domaine).EstVide()) {
        S.Semaines = S.Semaines - Domaine;
        S.Dans = S.Cours;
        S.Hors = 0;
      }
    }
  } sortie{AScission, c.DomainePotentiel};

  AScission.Resultat = TesterFractionnable(c, AScission.Semaines, AScission.Nombre);
  if (AScission.Resultat && AScission.Resultat->EstErreur()) return;
  const bool superposable = c.Fractionnement == F::Superposable;
  const TypeDomaine t = AScission.Semaines * (c.CoursMobile ? c.DomainePotentiel : c.DomaineCours);
  if (t.EstVide()) LeverResultat<TResultatBaseContexteIncorrect>();
  int32_t n = AScission.Nombre;
  if (!superposable) {
    // A course that cannot overlap itself has at most one session per week: 4 sessions asked on 3
    // usable weeks become 3.
    n = std::min(n, static_cast<int32_t>(t.NombreSemaines()));
    if (n > c.NombreSemaines) LeverResultat<TResultatBaseContexteIncorrect>();
  }
  if (c.ParenteCours == P::CoursSimple) {
    // The simple course becomes the parent and is stored at once, since CreerFilsDepuisModele
    // reads both model and parent from the table and treats a parent's roll calls differently.
    c.ParenteCours = P::CoursPere;
    cours->Modifier(AScission.Cours, c);
    // The child outside is built by removing the split weeks, the one inside by removing the
    // others. For 5 sessions on weeks 1 to 5 split at 2 and 3, Hors gets 3 sessions on 1, 4, 5 and
    // Dans gets 2 on 2, 3.
    AScission.Hors = CreerFilsDepuisModele(AScission.Cours, AScission.Cours, t, n);
    AScission.Dans =
        CreerFilsDepuisModele(AScission.Cours, AScission.Cours, c.DomainePotentiel - t, c.NombreSemaines - n);
    TXiRelationCoursCursus* cursus = b->XiRelationCoursCursus();
    // Both children have received their copies by now, so the parent's cursus and family relations
    // can go. Removed earlier, they would not reach the children.
    for (uint32_t r : cursus->GetRelationsDuCours(AScission.Cours)) cursus->SupprimerArticle(r);
    TXiRelationFamille* familles = b->XiRelationFamille();
    for (uint32_t r : familles->GetRelationsElement(AScission.Cours, TypeGenreFamilles::GF_Cours))
      familles->SupprimerArticle(r);
  } else {
    // An existing child is split inside its family: a new sibling takes the outside part and the
    // course itself shrinks to the inside one. Its requests and reservation links go up to the
    // parent first.
    const uint32_t pere = b->RequetesCours()->GetCoursPere(AScission.Cours);
    DeplacerDemandes(pere, AScission.Cours);
    DeplacerLiensReservation(pere, AScission.Cours);
    AScission.Hors = CreerFilsDepuisModele(AScission.Cours, pere, t, n);
    // Removes the complement: from 5 sessions with 2 split off, 3 are taken away and the course
    // keeps 2 on the split weeks.
    RetirerDomaineDuCours(AScission.Cours, c.NombreSemaines - n, c.DomainePotentiel - t);
    AScission.Dans = AScission.Cours;
  }
  // What was handled is subtracted, so the caller sees the remainder, and the exit check above
  // finds no treated week left.
  AScission.Nombre -= n;
  AScission.Semaines = AScission.Semaines - t;
}

Intf<IResultat> TServiceCours::Fractionner(uint32_t ANumeroCours, const TypeDomaine& ADomaineScission,
                                           int32_t ANbSemainesScission, uint32_t& ANumeroCoursDansFraction,
                                           uint32_t& ANumeroCoursHorsFraction) {
  Intf<INotifieurDebutFinOperationCours> operation =
      OuvrirOperation(TypeOperationUtilisateur::TO_CoursFractionnement);
  ANumeroCoursDansFraction = ANumeroCoursHorsFraction = 0;
  TXiCours* cours = BaseXiKC()->XiCours();
  Intf<IResultat> resultat;
  uint32_t dans = 0, hors = 0;
  Intf<ITransactionBase> transaction;
  DebuterTransaction(false, transaction);
  // The guard rolls the transaction back on each early return or exception until it is disarmed
  // just before the commit.
  TGardeTransaction garde{transaction.get()};
  TypeCours c;
  cours->LireArticleExistant(ANumeroCours, c);
  if (c.ParenteCours == P::CoursPere) LeverResultat<TResultatBaseContexteIncorrect>();
  const bool place = EtatPlace(c.Etat);
  const TypeDomaine s = ADomaineScission * c.DomainePotentiel;
  // A fixed course splits off one session per requested week. A placed mobile one splits off the
  // sessions it holds there; an unplaced one takes the smaller of weeks and requested number, so 5
  // asked on 3 weeks give 3.
  int32_t n = s.NombreSemaines();
  if (c.CoursMobile && place)
    n = (ADomaineScission * c.DomaineCours).NombreSemaines();
  else if (c.CoursMobile)
    n = std::min(n, ANbSemainesScission);
  if (s.EstVide()) LeverResultat<TResultatBaseModificationHorsDomaine>();
  // The weeks that must be completely treated by the split. A mobile superposable course has no
  // such reference, as its sessions are not tied to distinct weeks.
  std::optional<TypeDomaine> reference;
  if (!c.CoursMobile)
    reference = c.DomainePotentiel;
  else if (c.Fractionnement != F::Superposable)
    reference = c.DomaineCours;

  resultat = TesterFractionnable(c, s, n);
  if (resultat && resultat->EstErreur()) return resultat;  // rolled back by the guard

  TypeScission scission{ANumeroCours, s, n, 0, 0, nullptr};
  {
    TGardeBatchCours lot;
    Scinder(scission);
  }
  dans = scission.Dans;
  hors = scission.Hors;
  if (scission.Resultat && scission.Resultat->EstErreur()) {
    // The numbers are handed out even when the split is refused; Scinder then gives the course
    // itself as the inside part.
    ANumeroCoursDansFraction = dans;
    ANumeroCoursHorsFraction = hors;
    return scission.Resultat;  // rolled back by the guard
  }
  // A requested week of the reference still left in the request means the split is incomplete, and
  // the exception undoes it whole.
  if (reference && !(scission.Semaines * *reference).EstVide()) LeverResultat<TResultatBaseContexteIncorrect>();
  JournaliserCours(TypeOperationUtilisateur::TO_CoursFractionnement, ANumeroCours);
  // Disarmed first, so that leaving the method does not roll back what has been committed.
  garde.Transaction = nullptr;
  transaction->Commit();
  ANumeroCoursDansFraction = dans;
  ANumeroCoursHorsFraction = hors;
  return nullptr;
}

// --- placement properties

void TServiceCours::ModifierMobiliteCours(uint32_t ANumeroCours, bool AMobile) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TypeCours c;
  cours->LireArticleExistant(ANumeroCours, c);
  // A child does not change alone: its mobility follows its parent's, through the loop at the end.
  if (c.ParenteCours == P::CoursFils || AMobile == c.CoursMobile) return;
  const bool pere = c.ParenteCours == P::CoursPere;
  const bool place = EtatPlace(c.Etat);
  TypeDomaine dp, dq;
  if (pere) {
    // Both domains are taken before the record changes, because the children below are computed
    // from the family's former weeks.
    dp = c.DomainePotentiel;
    dq = c.CoursMobile ? c.DomaineCours : DomainePlaceDesCoursFils(b, ANumeroCours);
  }
  if (AMobile) {
    if (pere)
      c.DomaineCours = dq;
    else if (!place)
      c.DomaineCours = DomaineVide;
  } else if (pere) {
    // A parent that becomes fixed fills up its weeks from the first free potential ones. With 6
    // sessions, weeks 3 to 6 occupied and 1 to 10 possible, 2 are missing and weeks 1 and 2 are
    // added. Overlapping sessions could make the difference negative, hence the floor at 0.
    const int32_t reste = c.NombreSemaines - c.DomaineCours.NombreSemaines();
    c.DomaineCours =
        c.DomaineCours + TMethodesDomaine::PremieresSemaines(c.DomainePotentiel - c.DomaineCours, std::max(reste, 0));
    c.DomainePotentiel = c.DomaineCours;
  } else if (place) {
    c.DomainePotentiel = c.DomaineCours;
  } else {
    // An unplaced course gets its earliest possible weeks: 3 sessions within weeks 2 to 8 become
    // fixed on 2, 3 and 4.
    c.DomaineCours = TMethodesDomaine::PremieresSemaines(c.DomainePotentiel, c.NombreSemaines);
    c.DomainePotentiel = c.DomaineCours;
  }
  c.CoursMobile = AMobile;
  cours->Modifier(ANumeroCours, c);
  if (!pere) return;
  for (uint32_t f : b->XiRelationParenteCours()->GetCoursFils(ANumeroCours)) {
    TypeCours e;
    cours->LireArticleExistant(f, e);
    const bool filsPlace = EtatPlace(e.Etat);
    if (AMobile) {
      if (!filsPlace) e.DomaineCours = DomaineVide;
      // A mobile child may use the family's free weeks and its own. With 1 to 10 possible, 1 to 4
      // occupied and the child placed on 3 and 4, it gets 3 to 10.
      e.DomainePotentiel = (dp - dq) + e.DomaineCours;
    } else {
      if (!filsPlace) e.DomaineCours = dp - dq;
      e.DomainePotentiel = e.DomaineCours;
    }
    e.CoursMobile = AMobile;
    cours->Modifier(f, e);
  }
}

void TServiceCours::ModifierMobiliteSeances(uint32_t ANumeroCours, TypeMobiliteCours AMobilite,
                                            uint32_t& ANumeroResultat) {
  ANumeroResultat = ANumeroCours;
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TypeCours c;
  cours->LireArticleExistant(ANumeroCours, c);
  if (c.ParenteCours == P::CoursFils) LeverResultat<TResultatBaseContexteIncorrect>();
  if (!MobilitesPossibles(b, ANumeroCours).Contient(AMobilite)) LeverResultat<TResultatBaseModificationImpossible>();
  // Determine is the fixed choice; the others are mobile, so going from Mobile to Cumulable
  // changes no mobility and skips ModifierMobiliteCours.
  const bool mobile = AMobilite != TypeMobiliteCours::Determine;
  const bool devientMobile = !c.CoursMobile && mobile;
  const bool devientFixe = c.CoursMobile && !mobile;
  const bool etaitSuperposable = c.Fractionnement == F::Superposable;
  const bool pere = c.ParenteCours == P::CoursPere;
  const std::vector<uint32_t> fils =
      pere ? b->XiRelationParenteCours()->GetCoursFils(ANumeroCours) : std::vector<uint32_t>{};
  if (devientMobile && pere) {
    // Mobile siblings must share the same resources. The forward pass carries relations to the
    // last child and the backward pass brings the total to the first: with three children, 1 into
    // 2, 2 into 3, then 3 into 2, 2 into 1. It has to precede the change, as a mobile destination
    // is refused.
    for (size_t i = 1; i < fils.size(); ++i) UnirRelationsRessources(fils[i], fils[i - 1]);
    for (size_t i = fils.size(); i-- > 1;) UnirRelationsRessources(fils[i - 1], fils[i]);
  } else if (devientFixe && pere) {
    for (uint32_t f : fils) {
      const TypeCours* e = cours->Donnees(f);
      // A fixed child keeps its resources on its own weeks only, those it occupies when placed and
      // its potential ones otherwise.
      RestreindreRelations(f, EtatPlace(e->Etat) ? e->DomaineCours : e->DomainePotentiel);
    }
  }
  if (devientMobile || devientFixe) ModifierMobiliteCours(ANumeroCours, mobile);

  // Read again because ModifierMobiliteCours may have stored new domains, which the older copy
  // would overwrite.
  cours->LireArticleExistant(ANumeroCours, c);
  c.CoursMobile = mobile;
  if (AMobilite == TypeMobiliteCours::Cumulable)
    c.Fractionnement = F::Superposable;
  else if (etaitSuperposable)
    c.Fractionnement = F::SansSuperposition;
  cours->Modifier(ANumeroCours, c);

  if (pere) {
    const TypeDomaine dp = c.DomainePotentiel;
    // After a change of mobility the occupied weeks are taken from the children's placements; when
    // the family was already mobile the parent's stored weeks serve.
    const TypeDomaine dq = (!mobile || devientMobile) ? DomainePlaceDesCoursFils(b, ANumeroCours) : c.DomaineCours;
    for (uint32_t f : fils) {
      TypeCours e;
      cours->LireArticleExistant(f, e);
      e.CoursMobile = mobile;
      if (AMobilite == TypeMobiliteCours::Cumulable || e.Fractionnement == F::Superposable)
        e.Fractionnement = AMobilite == TypeMobiliteCours::Cumulable ? F::Superposable : F::SansSuperposition;
      if (mobile) {
        if (!EtatPlace(e.Etat)) e.DomaineCours = DomaineVide;
        // A superposable child may use all the family's weeks, since overlap is allowed. Any other
        // is limited to the free ones and its own.
        e.DomainePotentiel = dp;
        if (e.Fractionnement != F::Superposable) e.DomainePotentiel = (dp - dq) + e.DomaineCours;
      } else {
        e.DomainePotentiel = e.DomaineCours;
      }
      cours->Modifier(f, e);
    }
    // The parent is read again and its weeks are set last, because DomainePlaceDesCoursFils has to
    // see the children as they were just written.
    cours->LireArticleExistant(ANumeroCours, c);
    if (devientMobile)
      c.DomaineCours = DomainePlaceDesCoursFils(b, ANumeroCours);
    else if (!mobile && c.Fractionnement == F::SansSuperposition)
      c.DomaineCours = c.DomainePotentiel;
    cours->Modifier(ANumeroCours, c);
  }

  // Sessions that were allowed to overlap may now be merged, and compaction can change the course
  // number, hence the result parameter. Other courses just have their compactability evaluated
  // again.
  if (etaitSuperposable)
    CompacterCours(ANumeroCours, ANumeroResultat);
  else
    MettreAJourCompactabilite(ANumeroCours);
}

void TServiceCours::ModifierFractionnable(uint32_t ANumeroCours, bool AFractionnable, uint32_t& ANumeroResultat) {
  ANumeroResultat = ANumeroCours;
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TypeCours c;
  cours->LireArticleExistant(ANumeroCours, c);
  const bool superposable = c.Fractionnement == F::Superposable;
  // Refused for a child, for a request that changes nothing, and for a superposable course that
  // could not be made Determine, since this method takes the superposable kind away.
  if (c.ParenteCours == P::CoursFils || AFractionnable == CoursAPlaceVariable(b, ANumeroCours) ||
      (superposable && !MobilitesPossibles(b, ANumeroCours).Contient(TypeMobiliteCours::Determine)))
    LeverResultat<TResultatBaseModificationImpossible>();
  // Noted before the kind is overwritten; it decides at the end whether compaction is needed.
  const bool superposablePlace = superposable && EtatPlace(c.Etat);
  c.Fractionnement = AFractionnable ? F::SansSuperposition : F::NonFractionnable;
  cours->Modifier(ANumeroCours, c);
  if (c.ParenteCours == P::CoursPere) {
    const TypeDomaine dp = c.DomainePotentiel;
    const TypeDomaine dq = c.CoursMobile ? c.DomaineCours : DomainePlaceDesCoursFils(b, ANumeroCours);
    for (uint32_t f : b->XiRelationParenteCours()->GetCoursFils(ANumeroCours)) {
      TypeCours e;
      cours->LireArticleExistant(f, e);
      e.Fractionnement = c.Fractionnement;
      // Same rule as for mobility: a mobile child gets the family's free weeks plus its own, a
      // fixed one has equal domains.
      e.DomainePotentiel = e.CoursMobile ? (dp - dq) + e.DomaineCours : e.DomaineCours;
      cours->Modifier(f, e);
    }
    if (!c.CoursMobile) {
      cours->LireArticleExistant(ANumeroCours, c);
      c.DomaineCours = c.DomainePotentiel;
      cours->Modifier(ANumeroCours, c);
    }
  }
  if (superposablePlace) CompacterCours(ANumeroCours, ANumeroResultat);
}

void TServiceCours::ModifierProprietesPlacement(uint32_t ANumeroCours, bool AFractionnable,
                                                TypeMobiliteCours AMobilite) {
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TypeOperationUtilisateur::TO_CoursStatutPlace);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    ExigerDroitModifierCours();
    TypeCours c;
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    // Refused when each potential week of the course is locked; one unlocked week is enough to go
    // on.
    if ((c.DomainePotentiel - b->ParametresTemps()->GetDomaineVerrouillage()).EstVide()) LeverResultat<TResultatBaseModificationHorsDomaine>();
    const bool fractionnable = CoursAPlaceVariable(b, ANumeroCours);
    const TypeMobiliteCours mobilite = MobiliteSeancesCours(b, ANumeroCours);
    // Asking for the settings the course already has raises the same result as asking for a
    // combination it does not allow.
    if (c.ParenteCours == P::CoursFils || (AFractionnable == fractionnable && AMobilite == mobilite) ||
        !ProprietesPlacementModifiables(b, ANumeroCours, AFractionnable, AMobilite))
      LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();
    uint32_t r = ANumeroCours;
    // A superposable course changes mobility first, because ModifierFractionnable would replace
    // its kind; the others start with fractionability. Either step may compact the course, so r
    // carries the current number into the next one.
    if (c.Fractionnement == F::Superposable) {
      if (AMobilite != mobilite) ModifierMobiliteSeances(r, AMobilite, r);
      // Evaluated again rather than reused, as the first step can already have changed it: leaving
      // the superposable kind sets SansSuperposition.
      if (AFractionnable != CoursAPlaceVariable(b, r)) ModifierFractionnable(r, AFractionnable, r);
    } else {
      if (AFractionnable != fractionnable) ModifierFractionnable(r, AFractionnable, r);
      if (AMobilite != MobiliteSeancesCours(b, r)) ModifierMobiliteSeances(r, AMobilite, r);
    }
  });
}

Intf<IResultat> TServiceCours::ModifierProprietesPlacementTableau(std::span<const uint32_t> ATableauCours,
                                                                  bool AFractionnable, TypeMobiliteCours AMobilite,
                                                                  TypeOptionOperationTableau AOption) {
  TypeTableauCours t;
  t.Operation = "ModifierProprietesPlacementTableau";
  t.Genre = TypeOperationUtilisateur::TO_CoursStatutPlace;
  // No list of resulting courses is requested. Each course goes through
  // ModifierProprietesPlacement, which opens its own operation and transaction.
  return ExecuterTableauCours(t, ATableauCours, nullptr, AOption, [&](uint32_t n, Intf<IResultat>&) {
    ModifierProprietesPlacement(n, AFractionnable, AMobilite);
    return n;
  });
}

Intf<IResultat> TServiceCours::ModifierMobiliteTableau(std::span<const uint32_t> ATableauCours, bool AMobile,
                                                       TypeOptionOperationTableau AOption) {
  TypeTableauCours t;
  t.Operation = "ModifierMobiliteTableau";
  t.Genre = TypeOperationUtilisateur::TO_CoursStatutPlace;
  return ExecuterTableauCours(t, ATableauCours, nullptr, AOption, [&](uint32_t n, Intf<IResultat>&) {
    // The course's present fractionability is passed back so that mobility alone changes. A course
    // that already has the requested mobility is therefore refused as unchanged, and the choice is
    // between Mobile and Determine, without Cumulable.
    ModifierProprietesPlacement(n, CoursAPlaceVariable(BaseXiKC(), n),
                                AMobile ? TypeMobiliteCours::Mobile : TypeMobiliteCours::Determine);
    return n;
  });
}

}  // namespace kc
