// The enrolments of the student service: a student's periods in classes, TD
// and options (TypeRelationRessourceEleve), entered, re-dated, ended,
// transferred and changed in bulk, with the clean-ups that a shortened or
// removed enrolment triggers.
#include <cmath>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/LiensNotation.h"
#include "model/ModelesCours.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/RequetesEleves.h"
#include "model/RequetesNotation.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "model/services/Ressource_idl.h"
#include "placement/CompatibiliteRessources.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"
#include "services/ServiceEleve.h"

namespace kc {

namespace {

using G = TypeGenreRessource;
using TMembres = TXiRelationRessourceEleve;

// The open bound of an enrolment. As an entry date it means from the first day of the year, as an
// exit date up to the last. It compares as the smallest value, which suits entry dates but forces
// every comparison of exit dates to test it separately.
const TDateTime kZero;

// Steps by whole days on the raw value. An open bound would give -1 here and 1 in Lendemain,
// neither of which is a bound any more, so code that compares the result has to treat kZero on its
// own.
TDateTime Veille(TDateTime D) { return TDateTime(D.Valeur() - 1); }
TDateTime Lendemain(TDateTime D) { return TDateTime(D.Valeur() + 1); }

}  // namespace

// --- rights, dates, compatibility

bool TServiceEleve::PossedeDroitInscription(TypeGenreRessource AGenre) {
  // Classes depend on one right, TD and options on another. Any other genre passes without a
  // right, so a newly added genre would be open to everyone until it gets a case here.
  switch (AGenre) {
    case G::Classe: return PeutModifierDiplome();
    case G::TD:
    case G::Option: return PeutModifierTD();
    default: return true;
  }
}

// Raises if the resource does not exist or if its genre is closed to the current user. The genre
// is returned so that a caller such as SupprimerTousDeRessource can branch on it without a second
// read.
TypeGenreRessource TServiceEleve::ExigerDroitInscription(uint32_t ARessource) {
  TypeRessource r;
  BaseXiKC()->XiRessource()->LireArticleExistant(ARessource, r);
  if (!PossedeDroitInscription(r.Genre)) LeverResultat<TResultatBaseDroitsInsuffisants>();
  return r.Genre;
}

// An open bound is accepted at once. Any other date must be a finite whole day inside the year,
// both ends included: with a year from 100 to 400, the values 100 and 400 pass, 100.5 and 401 do
// not. The day arithmetic of Veille and Lendemain relies on dates having no time part.
bool TServiceEleve::DateDansAnnee(TDateTime ADate) {
  if (ADate == kZero) return true;
  const double v = ADate.Valeur();
  if (!std::isfinite(v) || v != std::floor(v)) return false;
  TParametresTemps* temps = BaseXiKC()->ParametresTemps();
  return temps->GetPremiereDate() <= ADate && ADate <= temps->GetDerniereDate();
}

// Tells whether the student's other classes and TD over the period allow this resource as well. An
// open AFin means up to the end of the year. AExclue is a resource to disregard, 0 for none; a
// transfer passes the resource being left, whose enrolment still exists at that moment.
bool TServiceEleve::EleveCompatibleAvecRessource(uint32_t AEleve, uint32_t ARessource, TDateTime ADebut,
                                                 TDateTime AFin, uint32_t AExclue) {
  TBaseXiKC* b = BaseXiKC();
  TXiRessource* ressources = b->XiRessource();
  TypeRessource r;
  ressources->LireArticleExistant(ARessource, r);
  // Options and other genres are never refused; only a class or a TD can conflict, and only with
  // another class or TD, since options are skipped again in the loop.
  if (r.Genre != G::Classe && r.Genre != G::TD) return true;
  TRequetesRessources* requetes = b->RequetesRessources();
  // 0 stands for no parent. It must be excluded below, otherwise two resources without a parent
  // would count as parts of the same one.
  const uint32_t parente = requetes->GetRessourceParente(ARessource);
  for (uint32_t autre : b->XiRelationRessourceEleve()->GetRessourcesDeEleveSurPeriode(AEleve, ADebut, AFin)) {
    if (autre == ARessource || autre == AExclue || !ressources->ArticleExiste(autre)) continue;
    const G genre = ressources->GetGenre(autre);
    if (genre == G::Option) continue;
    bool regle;
    // Two parts of the same parent follow the parent's own LiensSelonEleves, provided neither is a
    // class. All other pairs follow the general setting for other classes. When the rule that
    // applies is off, the pair is accepted without calling RessourcesCompatibles.
    if (parente != 0 && requetes->GetRessourceParente(autre) == parente) {
      const TypeRessource* commune = ressources->Donnees(parente);
      regle = commune && commune->LiensSelonEleves && r.Genre != G::Classe && genre != G::Classe;
    } else {
      regle = b->ParametresConfiguration()->GetLienSelonElevesAutresClasses();
    }
    if (regle && !RessourcesCompatibles(b, ARessource, autre, ADebut, AFin, false)) return false;
  }
  return true;
}

// --- clean-ups

bool TServiceEleve::EstPresentSurPeriode(uint32_t AEleve, uint32_t ARessource, uint32_t APeriode) {
  // The marking period may have its own dates for each resource, so both bounds are asked for with
  // the resource. A bound that is not set falls back to the matching end of the year before the
  // dates are turned into a domain. Being enrolled for part of the period is judged against that
  // domain.
  TBaseXiKC* b = BaseXiKC();
  TParametresTemps* temps = b->ParametresTemps();
  TDateTime debut = b->RequetesNotation()->GetDateDebutPeriodePourRessource(ARessource, APeriode);
  TDateTime fin = b->RequetesNotation()->GetDateFinPeriodePourRessource(ARessource, APeriode);
  if (debut == kZero) debut = temps->GetPremiereDate();
  if (fin == kZero) fin = temps->GetDerniereDate();
  TRequetesEleves* eleves = b->RequetesEleves();
  return eleves->EstEleveDeRessourceSurDomaine(AEleve, ARessource, eleves->GetDomaineDesDates(debut, fin));
}

// An appreciation is tied to a marking period and a service, not directly to a resource. It is
// therefore kept as soon as the student is present during the period in at least one resource of
// the service, and removed when there is none or when the period and service record is missing.
void TServiceEleve::SupprimerAppreciationsInutiles(uint32_t AEleve) {
  TBaseXiKC* b = BaseXiKC();
  TXiAppreciation* appreciations = b->XiAppreciation();
  // Numbers are collected first and deleted afterwards, so the list being walked and the records
  // read through Donnees do not change during the tests. The two clean-ups below work the same
  // way.
  std::vector<uint32_t> inutiles;
  for (uint32_t n : appreciations->GetAppreciationsDeEleve(AEleve)) {
    const TypeRelationPeriodeNotationServiceNotation* ps =
        b->XiRelationPeriodeNotationServiceNotation()->Donnees(
            appreciations->Donnees(n)->NumeroRelationPeriodeNotationServiceNotation);
    bool present = false;
    if (ps)
      for (uint32_t r : b->XiRelationRessourceServiceNotation()->GetRessourcesDuService(ps->NumeroServiceNotation))
        if ((present = EstPresentSurPeriode(AEleve, r, ps->NumeroPeriodeNotation))) break;
    if (!present) inutiles.push_back(n);
  }
  for (uint32_t n : inutiles) appreciations->SupprimerArticle(n);
}

// Same test as for appreciations, but simpler: the record names its resource and period itself, so
// one call to EstPresentSurPeriode decides.
void TServiceEleve::SupprimerRelationsPeriodesInutiles(uint32_t AEleve) {
  TXiRelationEleveRessourcePeriodeNotation* relations = BaseXiKC()->XiRelationEleveRessourcePeriodeNotation();
  std::vector<uint32_t> inutiles;
  for (uint32_t n : relations->GetRelationsDeEleve(AEleve)) {
    const TypeRelationEleveRessourcePeriodeNotation* r = relations->Donnees(n);
    if (!EstPresentSurPeriode(AEleve, r->NumeroRessource, r->NumeroPeriodeNotation)) inutiles.push_back(n);
  }
  for (uint32_t n : inutiles) relations->SupprimerArticle(n);
}

// Removes the marks of assignments that no longer concern the student. The answer depends on the
// enrolments as stored at the time of the call, so a caller that shortens or deletes an enrolment
// must save that change first.
void TServiceEleve::SupprimerNotesInutiles(uint32_t AEleve) {
  TBaseXiKC* b = BaseXiKC();
  TXiNoteDEleve* notes = b->XiNoteDEleve();
  std::vector<uint32_t> inutiles;
  for (uint32_t n : notes->GetNotesDeLEleve(AEleve))
    if (!b->RequetesNotation()->EleveConcerneParDevoir(AEleve, notes->Donnees(n)->NumeroDevoir))
      inutiles.push_back(n);
  for (uint32_t n : inutiles) notes->SupprimerArticle(n);
}

// After a student's enrolment in ARessource has changed, removes the links between that resource
// and parts of other classes that no longer rest on a common student. Links inside a single class
// are kept whatever the students.
void TServiceEleve::SupprimerLiensPartieSansEleveCommun(uint32_t AEleve, uint32_t ARessource) {
  TBaseXiKC* b = BaseXiKC();
  TXiLiensPartie* liens = b->XiLiensPartie();
  Intf<IServiceRessource> service;
  for (uint32_t n : liens->GetRessourcesLiees(ARessource)) {
    // The numbers returned by GetRessourcesLiees are those of link records, not of resources; the
    // two resources are read from the link itself.
    TypeLiensPartie lien;
    liens->LireArticleExistant(n, lien);
    if (!b->RequetesLiensPartie()->LienEntreClassesDifferentes(n) ||
        b->RequetesEleves()->ExisteEleveCommun(lien.NumeroRessource1, lien.NumeroRessource2, AEleve))
      continue;
    // The resource service is requested only when a first link has to go, then reused for the
    // following ones. Most calls need not find it at all if no link is to be removed.
    if (!service) service = ServiceDeBaseRequis<IServiceRessource>(b, "IServiceRessource");
    service->SupprimerLien(lien.NumeroRessource1, lien.NumeroRessource2);
  }
}

// Deletes one enrolment and what depended on it. AVerifierDroits is false for callers that have
// already checked the right on the same resource; a caller that has not must pass true, because
// nothing else here checks it.
void TServiceEleve::SupprimerRelationRessourceEleve(uint32_t ARelation, bool AAvecSuppressionNote,
                                                    bool AVerifierDroits) {
  ExecuterEnTransaction([&] {
    TMembres* membres = BaseXiKC()->XiRelationRessourceEleve();
    // A full copy is taken because the student and resource numbers are still needed after the
    // record has been deleted.
    TypeRelationRessourceEleve m;
    membres->LireArticleExistant(ARelation, m);
    TypeRessource r;
    BaseXiKC()->XiRessource()->LireArticleExistant(m.NumeroRessource, r);
    if (AVerifierDroits && !PossedeDroitInscription(r.Genre)) LeverResultat<TResultatBaseDroitsInsuffisants>();
    // Both while the enrolment still exists.
    SupprimerAppreciationsInutiles(m.NumeroEleve);
    SupprimerRelationsPeriodesInutiles(m.NumeroEleve);
    membres->SupprimerArticle(ARelation);
    // Links and marks are examined only after the deletion. Before it, the student would still
    // count as a member of the resource and this enrolment would keep alive the very links and
    // marks it should release.
    SupprimerLiensPartieSansEleveCommun(m.NumeroEleve, m.NumeroRessource);
    if (AAvecSuppressionNote) SupprimerNotesInutiles(m.NumeroEleve);
  });
}

// --- entry

void TServiceEleve::InsererDansLaRessource(uint32_t ANumeroEleve, uint32_t ANumeroRessource, TDateTime ADateEntree,
                                           uint32_t& ANumeroCree) {
  // Enrols the student from ADateEntree with an open exit, but never leaves two touching
  // enrolments in the same resource: it extends a neighbour where there is one. Right, date,
  // compatibility and absence of an enrolment on that day are all checked before anything is
  // written.
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    TypeRessource r;
    b->XiRessource()->LireArticleExistant(ANumeroRessource, r);
    b->XiEleve()->VerifierArticleExiste(ANumeroEleve);
    if (!PossedeDroitInscription(r.Genre)) LeverResultat<TResultatBaseDroitsInsuffisants>();
    if (!DateDansAnnee(ADateEntree)) LeverResultat<TResultatBaseCreationImpossible>();
    // Compatibility is tested from the entry date to the end of the year, since a new enrolment
    // has no exit date.
    if (!EleveCompatibleAvecRessource(ANumeroEleve, ANumeroRessource, ADateEntree, kZero, 0))
      LeverResultat<TResultatBaseCreationImpossible>();
    TMembres* membres = b->XiRelationRessourceEleve();
    // A student already enrolled on that day is refused rather than silently accepted, so entering
    // the same student twice raises an error.
    if (membres->GetRelationALaDate(ANumeroEleve, ANumeroRessource, ADateEntree) != 0)
      LeverResultat<TResultatBaseCreationImpossible>();
    const uint32_t precedente = membres->GetRelationALaDate(ANumeroEleve, ANumeroRessource, Veille(ADateEntree));
    const uint32_t suivante = membres->GetRelationSuivante(ANumeroEleve, ANumeroRessource, ADateEntree);
    // An enrolment that ends the day before is reopened instead of creating a second one. Entering
    // on day 100 with an existing 50 to 99 gives 50 to open. If another enrolment 150 to 200
    // follows, it is swallowed and the result is 50 to 200.
    if (precedente != 0) {
      TypeRelationRessourceEleve p;
      membres->LireArticleExistant(precedente, p);
      p.DateSortie = kZero;
      if (suivante != 0) {
        // The exit date must be taken from the following enrolment before that record is deleted
        // on the next line.
        p.DateSortie = membres->Donnees(suivante)->DateSortie;
        membres->SupprimerArticle(suivante);
      }
      membres->Modifier(precedente, p);
    } else if (suivante != 0) {
      // With only a later enrolment, its entry is brought forward and its exit kept: entering on
      // day 100 with an existing 150 to 200 gives 100 to 200.
      ModifierArticle(*membres, suivante, false, [&](TypeRelationRessourceEleve& n) { n.DateEntree = ADateEntree; });
    } else {
      TypeRelationRessourceEleve m;
      membres->InitialiserArticle(m);
      m.GenreRessource = r.Genre;
      m.NumeroRessource = ANumeroRessource;
      m.NumeroEleve = ANumeroEleve;
      m.DateEntree = ADateEntree;
      m.DateSortie = kZero;
      const uint32_t cree = membres->Creer(m);
      // Set only when a record is really created. When a neighbour was extended the caller's
      // variable is left untouched, which is why callers initialise it to 0.
      ANumeroCree = cree;
    }
  });
}

Intf<IResultat> TServiceEleve::InsererTableauDansLaRessource(std::span<const uint32_t> ATableauEleves,
                                                             uint32_t ANumeroRessource, TDateTime ADateEntree,
                                                             TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiEleve(), ATableauEleves,
                                  AOption, [&](uint32_t n) {
                                    uint32_t cree = 0;
                                    InsererDansLaRessource(n, ANumeroRessource, ADateEntree, cree);
                                  });
}

Intf<IResultat> TServiceEleve::InsererTableauDansTableauRessource(std::span<const uint32_t> ATableauEleves,
                                                                  std::span<const uint32_t> ATableauRessources,
                                                                  TDateTime ADateEntree,
                                                                  TypeOptionOperationTableau AOption) {
  // Two levels of result: one element per resource, each holding the result of the whole table of
  // students for that resource.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource());
  for (uint32_t r : ATableauRessources) {
    Intf<IResultat> sous;
    try {
      sous = InsererTableauDansLaRessource(ATableauEleves, r, ADateEntree, AOption);
    } catch (const Exception& e) {
      // The resource's failure is recorded, not raised: the next resources
      // are still processed.
      resultat->AjouterExceptionElement(e, r, OOT_ContinuerSiErreur);
      continue;
    }
    Intf<IResultatOperationTableau> tableau;
    // A resource counts as failed only if its result is a table result in error, and that result
    // is then attached under the resource's number. Anything else, a null result included, is
    // counted as a success.
    if (sous && Supports(sous, tableau) && sous->EstErreur())
      resultat->AjouterResultatElement(sous, r, AOption);
    else
      resultat->AjouterSucces();
  }
  return ResultatOperationTableau(*resultat, AOption);
}

// --- re-dating

void TServiceEleve::ModifierDateDansLaPromo(uint32_t ARelation, TDateTime ADate, bool AAvecSuppressionNote,
                                            bool AEntree) {
  // Common body for both dates of an enrolment; AEntree chooses which one moves. The new date may
  // make the enrolment touch others of the same student and resource, which are then merged into
  // it, or overlap them, which is refused.
  ExecuterEnTransaction([&] {
    TMembres* membres = BaseXiKC()->XiRelationRessourceEleve();
    TypeRelationRessourceEleve m;
    membres->LireArticleExistant(ARelation, m);
    ExigerDroitInscription(m.NumeroRessource);
    if (!DateDansAnnee(ADate)) LeverResultat<TResultatBaseModificationImpossible>();
    // Kept before m is altered: the end of the method compares it with the new date to decide
    // whether the clean-ups run.
    const TDateTime ancienne = AEntree ? m.DateEntree : m.DateSortie;
    // The exit may equal the entry, which gives an enrolment of one day, but may not precede it.
    // An open exit has no upper limit, so it is tested before comparing.
    if (AEntree ? (m.DateSortie != kZero && ADate > m.DateSortie) : (ADate != kZero && ADate < m.DateEntree))
      LeverResultat<TResultatBaseModificationImpossible>();
    std::vector<uint32_t> absorbees;
    for (uint32_t n : membres->GetRelationsEleveRessource(m.NumeroEleve, m.NumeroRessource)) {
      if (n == ARelation) continue;
      const TypeRelationRessourceEleve& h = *membres->Donnees(n);
      if (AEntree) {
        // Take A from 10 to 19 and B from 30 to 50. Moving B's entry to 20 touches A, which is
        // absorbed: B becomes 10 to 50. Moving it to 15 overlaps A, as 20 > 15 and 50 >= 10, and
        // is refused. Moving it to 25 leaves a gap and changes B alone.
        if (ADate != kZero && Lendemain(h.DateSortie) == ADate) {
          absorbees.push_back(n);
          m.DateEntree = h.DateEntree;
        } else if (Lendemain(h.DateSortie) > ADate && (m.DateSortie == kZero || m.DateSortie >= h.DateEntree)) {
          LeverResultat<TResultatBaseModificationImpossible>();
        }
      } else {
        // The mirror case, with the same A and B. Moving A's exit to 29 touches B, which is
        // absorbed: A becomes 10 to 50. Moving it to 35 is refused, as 29 < 35 and 50 > 10. The
        // last comparison spares enrolments that lie wholly before this one.
        if (ADate != kZero && Veille(h.DateEntree) == ADate) {
          absorbees.push_back(n);
          m.DateSortie = h.DateSortie;
        } else if ((ADate == kZero || Veille(h.DateEntree) < ADate) &&
                   (h.DateSortie == kZero || h.DateSortie > m.DateEntree)) {
          // An open exit reaches the end of the year: any later enrolment
          // overlaps it.
          LeverResultat<TResultatBaseModificationImpossible>();
        }
      }
    }
    // Absorbed enrolments are deleted after the loop, not inside it, so that a refusal caused by a
    // later neighbour comes before any deletion. They belong to the same resource, whose right has
    // already been checked.
    for (uint32_t n : absorbees) SupprimerRelationRessourceEleve(n, AAvecSuppressionNote, false);
    // After a merge m already carries the outer date of the absorbed enrolment; writing ADate over
    // it would cut the merged period back to the point where the two met.
    if (absorbees.empty()) (AEntree ? m.DateEntree : m.DateSortie) = ADate;
    // Tested on the final period, merges included, and before the record is saved.
    if (!EleveCompatibleAvecRessource(m.NumeroEleve, m.NumeroRessource, m.DateEntree, m.DateSortie, 0))
      LeverResultat<TResultatBaseModificationImpossible>();
    membres->Modifier(ARelation, m);
    SupprimerLiensPartieSansEleveCommun(m.NumeroEleve, m.NumeroRessource);
    // The plain comparison of the two values, 0 the smallest.
    if (AEntree ? ADate > ancienne : ADate < ancienne) {
      SupprimerAppreciationsInutiles(m.NumeroEleve);
      SupprimerRelationsPeriodesInutiles(m.NumeroEleve);
      if (AAvecSuppressionNote) SupprimerNotesInutiles(m.NumeroEleve);
    }
  });
}

void TServiceEleve::ModifierDateEntreeDansLaPromoEleve(uint32_t ANumeroRelationRessourceEleve, TDateTime ADate,
                                                       bool AAvecSuppressionNote) {
  ModifierDateDansLaPromo(ANumeroRelationRessourceEleve, ADate, AAvecSuppressionNote, true);
}

void TServiceEleve::ModifierDateSortieDansLaPromoEleve(uint32_t ANumeroRelationRessourceEleve, TDateTime ADate,
                                                       bool AAvecSuppressionNote) {
  ModifierDateDansLaPromo(ANumeroRelationRessourceEleve, ADate, AAvecSuppressionNote, false);
}

Intf<IResultat> TServiceEleve::ModifierDateEntreeDansTableauPromoEleve(
    std::span<const uint32_t> ATableauRelRessourcesEleves, TDateTime ADate, bool AAvecSuppressionNote,
    TypeOptionOperationTableau AOption) {
  // Checked once for the whole table, so that a date outside the year raises immediately instead
  // of producing the same failure for each enrolment.
  if (!DateDansAnnee(ADate)) LeverResultat<TResultatBaseModificationImpossible>();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRelationRessourceEleve(),
                                  ATableauRelRessourcesEleves, AOption,
                                  [&](uint32_t n) { ModifierDateDansLaPromo(n, ADate, AAvecSuppressionNote, true); });
}

Intf<IResultat> TServiceEleve::ModifierDateSortieDansTableauPromoEleve(
    std::span<const uint32_t> ATableauRelRessourcesEleves, TDateTime ADate, bool AAvecSuppressionNote,
    TypeOptionOperationTableau AOption) {
  if (!DateDansAnnee(ADate)) LeverResultat<TResultatBaseModificationImpossible>();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRelationRessourceEleve(),
                                  ATableauRelRessourcesEleves, AOption,
                                  [&](uint32_t n) { ModifierDateDansLaPromo(n, ADate, AAvecSuppressionNote, false); });
}

// Fits all enrolments to new year dates. For a year from 100 to 300, an enrolment ending on 90 is
// deleted, 80 to 200 becomes open to 200, and 150 to 350 becomes 150 to open. Bounds that are
// already open need no change, as they follow the year.
void TServiceEleve::SupprimerPromotionsAffecteesHorsDate(TDateTime ADateDebut, TDateTime ADateFin) {
  ExecuterEnTransaction([&] {
    TMembres* membres = BaseXiKC()->XiRelationRessourceEleve();
    for (uint32_t n : membres->GetNumerosArticles()) {
      // The numbers were listed before the loop began, and the loop deletes records, so each one
      // is checked again before it is read.
      if (!membres->ArticleExiste(n)) continue;
      TypeRelationRessourceEleve m;
      membres->LireArticleExistant(n, m);
      // Demanded even for enrolments that turn out to need no change, so one genre the user may
      // not modify stops the whole adjustment.
      ExigerDroitInscription(m.NumeroRessource);
      if (m.DateSortie != kZero && m.DateSortie < ADateDebut) {
        // A change of the year's dates keeps the student's marks.
        SupprimerRelationRessourceEleve(n, false, false);
        continue;
      }
      bool change = false;
      if (m.DateEntree != kZero && m.DateEntree < ADateDebut) m.DateEntree = kZero, change = true;
      if (m.DateSortie != kZero && m.DateSortie > ADateFin) m.DateSortie = kZero, change = true;
      if (change) membres->Modifier(n, m);
    }
  });
}

// --- leaving

Intf<IResultat> TServiceEleve::RetirerEleveDeRessource(uint32_t AEleve, uint32_t ARessource,
                                                       TypeOptionOperationTableau AOption, bool AVerifierDroits,
                                                       bool AAvecSuppressionNote) {
  // Removes all the periods of the student in the resource, one result element per enrolment. The
  // right is settled once here, which is why each deletion is called without the check. Without
  // the right check, the resource must at least exist.
  TBaseXiKC* b = BaseXiKC();
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Suppression, b->XiRelationRessourceEleve());
  if (AVerifierDroits)
    ExigerDroitInscription(ARessource);
  else
    b->XiRessource()->VerifierArticleExiste(ARessource);
  for (uint32_t n : b->XiRelationRessourceEleve()->GetRelationsEleveRessource(AEleve, ARessource))
    ExecuterElementTableau(*resultat, n, AOption,
                           [&] { SupprimerRelationRessourceEleve(n, AAvecSuppressionNote, false); });
  return ResultatOperationTableau(*resultat, AOption);
}

Intf<IResultat> TServiceEleve::RetirerDeLaRessource(uint32_t ANumeroEleve, uint32_t ANumeroRessource,
                                                    bool AAvecSuppressionNote, TypeOptionOperationTableau AOption) {
  return RetirerEleveDeRessource(ANumeroEleve, ANumeroRessource, AOption, true, AAvecSuppressionNote);
}

Intf<IResultat> TServiceEleve::RetirerTableauDeLaRessource(std::span<const uint32_t> ATableauEleves,
                                                           uint32_t ANumeroRessource, bool AAvecSuppressionNote,
                                                           TypeOptionOperationTableau AOption) {
  // Each student yields a result of its own, covering several enrolments, hence the variant whose
  // operation returns a result.
  return ExecuterOperationTableauResultats(
      TypeGenreOperationTableau::Suppression, BaseXiKC()->XiEleve(), ATableauEleves, AOption,
      [&](uint32_t n) { return RetirerDeLaRessource(n, ANumeroRessource, AAvecSuppressionNote, AOption); });
}

Intf<IResultat> TServiceEleve::RetirerTableauDuTableauRessources(std::span<const uint32_t> ATableauEleves,
                                                                 std::span<const uint32_t> ATableauRessources,
                                                                 bool AAvecSuppressionNote,
                                                                 TypeOptionOperationTableau AOption) {
  return ExecuterEnTransactionAvecResultat([&] {
    TBaseXiKC* b = BaseXiKC();
    Intf<IEditionResultatOperationTableau> resultat =
        CreerResultatOperationTableau(TypeGenreOperationTableau::Suppression, b->XiRessource());
    for (uint32_t r : ATableauRessources) {
      // Only students with at least one enrolment in the resource are passed on, and a resource
      // with none adds no element to the result. Its right is then not checked either, as that
      // happens during the withdrawal.
      std::vector<uint32_t> inscrits;
      for (uint32_t e : ATableauEleves)
        if (!b->XiRelationRessourceEleve()->GetRelationsEleveRessource(e, r).empty()) inscrits.push_back(e);
      if (inscrits.empty()) continue;
      resultat->AjouterResultatElement(RetirerTableauDeLaRessource(inscrits, r, AAvecSuppressionNote, AOption), r,
                                       AOption);
    }
    return ResultatOperationTableau(*resultat, AOption);
  });
}

Intf<IResultat> TServiceEleve::SupprimerTableauRelationsRessourceEleve(
    std::span<const uint32_t> ATableauRelationsRessourceEleve, bool AAvecSuppressionNote,
    TypeOptionOperationTableau AOption) {
  // The enrolments given may belong to resources of different genres, so the right is checked for
  // each one.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiRelationRessourceEleve(),
                                  ATableauRelationsRessourceEleve, AOption,
                                  [&](uint32_t n) { SupprimerRelationRessourceEleve(n, AAvecSuppressionNote, true); });
}

Intf<IResultat> TServiceEleve::SupprimerToutesLesPromosDesEtudiantsTableau(std::span<const uint32_t> ATableauEleves,
                                                                           bool AAvecSuppressionNote,
                                                                           TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiEleve(), ATableauEleves,
                                  AOption, [&](uint32_t n) {
                                    const std::vector<uint32_t> relations =
                                        BaseXiKC()->XiRelationRessourceEleve()->GetRelationsDeEleve(n);
                                    SupprimerTableauRelationsRessourceEleve(relations, AAvecSuppressionNote, AOption);
                                  });
}

Intf<IResultat> TServiceEleve::SupprimerToutesLesNotesInutilesDesEtudiantsTableau(
    std::span<const uint32_t> ATableauEleves, TypeOptionOperationTableau AOption) {
  // Another process deletes marks only with the right to modify students.
  if (AppelExterieur("SupprimerToutesLesNotesInutilesDesEtudiantsTableau")) ExigerDroit(TypeDroitPersonne::ModifierEleve);
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiEleve(), ATableauEleves,
                                  AOption, [&](uint32_t n) {
                                    // Makes an unknown student number a failure of that element
                                    // instead of a clean-up that finds nothing to do.
                                    BaseXiKC()->XiEleve()->VerifierArticleExiste(n);
                                    SupprimerNotesInutiles(n);
                                  });
}

void TServiceEleve::SupprimerTousDeRessource(uint32_t ARessource) {
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    const G genre = ExigerDroitInscription(ARessource);
    // The list is taken before the first withdrawal, because it is used again for the TD and
    // options once the class is already empty.
    const std::vector<uint32_t> eleves = b->XiRelationRessourceEleve()->GetElevesDeRessource(ARessource).Items();
    RetirerTableauDeLaRessource(eleves, ARessource, true, OOT_AnnulerSiErreur);
    // Only a class has TD and options to empty in turn. This leaves the lambda, not the
    // transaction's caller, so the withdrawals above stand.
    if (genre != G::Classe) return;
    TypeEnsembleCardinal parties;
    b->RequetesClasses()->GetTDEtOptions(ARessource, parties);
    // Students of the class who are not in a given part simply have no enrolment there to remove.
    for (uint32_t p : parties) RetirerTableauDeLaRessource(eleves, p, true, OOT_ContinuerSiErreur);
  });
}

Intf<IResultat> TServiceEleve::SupprimerTousDesRessourcesTableau(std::span<const uint32_t> ATableauRessources,
                                                                 TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption, [&](uint32_t n) { SupprimerTousDeRessource(n); });
}

// --- transfer

Intf<IResultat> TServiceEleve::TransfererTableauVersLaRessource(std::span<const uint32_t> ATableauEleves,
                                                                uint32_t ANumeroRessourceOrigine,
                                                                uint32_t ANumeroRessourceDest,
                                                                TypeOptionOperationTableau AOption) {
  // The right to modify students is always required. The rights attached to the genre are added
  // only for a call from outside; a call from within the program is not held to them here.
  const bool exterieur = AppelExterieur("TransfererTableauVersLaRessource");
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  TXiRessource* ressources = BaseXiKC()->XiRessource();
  TypeRessource origine, destination;
  ressources->LireArticleExistant(ANumeroRessourceOrigine, origine);
  ressources->LireArticleExistant(ANumeroRessourceDest, destination);
  // A moved enrolment keeps its genre: both resources must have the same.
  if (origine.Genre != destination.Genre) LeverResultat<TResultatBaseContexteIncorrect>();
  if (exterieur) {
    ExigerDroitInscription(ANumeroRessourceOrigine);
    ExigerDroitInscription(ANumeroRessourceDest);
  }
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiEleve(), ATableauEleves, AOption,
      [&](uint32_t n) { TransfererEleve(n, ANumeroRessourceOrigine, ANumeroRessourceDest); });
}

// Moves every enrolment of the student from one resource to the other, keeping its record, then
// fuses what overlaps in the destination.
void TServiceEleve::TransfererEleve(uint32_t AEleve, uint32_t AOrigine, uint32_t ADestination) {
  ExecuterEnTransaction([&] {
    TMembres* membres = BaseXiKC()->XiRelationRessourceEleve();
    for (uint32_t n : membres->GetRelationsEleveRessource(AEleve, AOrigine)) {
      TypeRelationRessourceEleve m;
      membres->LireArticleExistant(n, m);
      // The original dates are kept apart because m is widened in the loop below, while the search
      // for overlapping enrolments must use the period actually transferred.
      const TDateTime entree = m.DateEntree, sortie = m.DateSortie;
      if (!EleveCompatibleAvecRessource(AEleve, ADestination, entree, sortie, AOrigine))
        LeverResultat<TResultatBaseCreationImpossible>();
      for (uint32_t g : membres->GetRelationsEleveRessourceSurPeriode(AEleve, ADestination, entree, sortie)) {
        const TypeRelationRessourceEleve& autre = *membres->Donnees(g);
        // Moving 50 to 100 onto an existing 80 to 120 gives 50 to 120. An open entry is the
        // smallest value, so a plain comparison is enough here; an open exit would wrongly look
        // smallest, so it is handled first, and once m is open it stays open.
        if (autre.DateEntree < m.DateEntree) m.DateEntree = autre.DateEntree;
        if (m.DateSortie > kZero) {
          if (autre.DateSortie == kZero)
            m.DateSortie = kZero;
          else if (autre.DateSortie > m.DateSortie)
            m.DateSortie = autre.DateSortie;
        }
        membres->SupprimerArticle(g);
      }
      m.NumeroRessource = ADestination;
      membres->Modifier(n, m);
    }
    // A second pass joins destination enrolments that share a day: 10 to 100 and 100 to 150 become
    // 10 to 150. With 10 to 99 the two stay separate, as 99 < 100.
    for (uint32_t p : membres->GetRelationsEleveRessource(AEleve, ADestination)) {
      // An earlier turn may have deleted this enrolment by merging it into the one before it.
      if (!membres->ArticleExiste(p)) continue;
      TypeRelationRessourceEleve precedente;
      membres->LireArticleExistant(p, precedente);
      const uint32_t g = membres->GetRelationSuivante(AEleve, ADestination, precedente.DateEntree);
      if (g == 0 || g == p) continue;
      const TypeRelationRessourceEleve suivante = *membres->Donnees(g);
      if (!(precedente.DateSortie < suivante.DateEntree) &&
          (precedente.DateEntree < suivante.DateSortie || suivante.DateSortie == kZero)) {
        precedente.DateSortie = suivante.DateSortie;
        membres->Modifier(p, precedente);
        membres->SupprimerArticle(g);
      }
    }
    // Run last, when the student no longer has any enrolment in the origin, so its links are
    // judged on the students who remain.
    SupprimerLiensPartieSansEleveCommun(AEleve, AOrigine);
  });
}

// --- bulk changes

Intf<IResultat> TServiceEleve::ModifierPromotionsTableau(
    std::span<const uint32_t> ATableauEleves, TDateTime ADateChangement,
    std::span<const uint32_t> ATabPromosAAjouterSurAnnee, std::span<const uint32_t> ATabPromosASupprimerSurAnnee,
    std::span<const uint32_t> ATabPromosEntree, std::span<const uint32_t> ATabPromosSortie, bool AAvecSuppressionNote,
    TypeOptionOperationTableau AOption) {
  if (!DateDansAnnee(ADateChangement)) LeverResultat<TResultatBaseModificationImpossible>();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiEleve(), ATableauEleves,
                                  AOption, [&](uint32_t n) {
                                    ModifierPromotionsEleve(n, ADateChangement, ATabPromosAAjouterSurAnnee,
                                                            ATabPromosASupprimerSurAnnee, ATabPromosEntree,
                                                            ATabPromosSortie, AAvecSuppressionNote, AOption);
                                  });
}

void TServiceEleve::ModifierPromotionsEleve(uint32_t AEleve, TDateTime ADateChangement,
                                            std::span<const uint32_t> ATabPromosAAjouterSurAnnee,
                                            std::span<const uint32_t> ATabPromosASupprimerSurAnnee,
                                            std::span<const uint32_t> ATabPromosEntree,
                                            std::span<const uint32_t> ATabPromosSortie, bool AAvecSuppressionNote,
                                            TypeOptionOperationTableau AOption) {
  // Applies four lists to one student in a fixed order: full withdrawals, exits, full-year
  // enrolments, entries. Leaving comes first because entering checks compatibility with the
  // enrolments still stored. For a change of class on day 100, the old one is closed on 99 before
  // the new one is tested from 100.
  ExigerDroit(TypeDroitPersonne::ModifierEleve);
  TBaseXiKC* b = BaseXiKC();
  b->XiEleve()->VerifierArticleExiste(AEleve);
  Intf<IResultat> resultat;
  // A failure of any step fails the student, also one appended under the
  // result of an earlier step.
  bool echec = false;
  const auto garder = [&](const Intf<IResultat>& r) {
    if (!r) return;
    echec = echec || r->EstErreur();
    if (!resultat)
      resultat = r;
    else
      resultat->AjouterResultat(r.get());
  };
  // Runs one operation per resource with the caller's option; the three dated or full-year steps
  // share it.
  const auto parRessource = [&](std::span<const uint32_t> ressources, auto&& operation) {
    return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, b->XiRessource(), ressources, AOption,
                                    operation);
  };
  if (!ATabPromosASupprimerSurAnnee.empty()) {
    const uint32_t un[] = {AEleve};
    garder(RetirerTableauDuTableauRessources(un, ATabPromosASupprimerSurAnnee, AAvecSuppressionNote, AOption));
  }
  if (!ATabPromosSortie.empty()) {
    // Resources in which the student has no enrolment at all are dropped, since
    // SortirDeRessourceALaDate would raise for them. One where the student is enrolled only at
    // other dates stays in the list and does fail.
    std::vector<uint32_t> inscrit;
    for (uint32_t r : ATabPromosSortie)
      if (!b->XiRelationRessourceEleve()->GetRelationsEleveRessource(AEleve, r).empty()) inscrit.push_back(r);
    garder(parRessource(inscrit, [&](uint32_t r) {
      SortirDeRessourceALaDate(AEleve, r, AAvecSuppressionNote, ADateChangement);
    }));
  }
  if (!ATabPromosAAjouterSurAnnee.empty())
    garder(parRessource(ATabPromosAAjouterSurAnnee,
                        [&](uint32_t r) { AffecterSurAnnee(AEleve, r, AAvecSuppressionNote); }));
  if (!ATabPromosEntree.empty())
    garder(parRessource(ATabPromosEntree, [&](uint32_t r) {
      uint32_t cree = 0;
      InsererDansLaRessource(AEleve, r, ADateChangement, cree);
    }));
  // The collected failures become an exception, which is how the operation on the table of
  // students learns that this student failed.
  if (echec) LeverResultat<TResultatBaseModificationImpossible>();
}

// ADate is the first day of absence. Leaving 40 to 200 on day 100 gives 40 to 99. Only the
// enrolment covering ADate is affected; separate later ones in the same resource stay.
void TServiceEleve::SortirDeRessourceALaDate(uint32_t AEleve, uint32_t ARessource, bool AAvecSuppressionNote,
                                             TDateTime ADate) {
  ExecuterEnTransaction([&] {
    ExigerDroitInscription(ARessource);
    TMembres* membres = BaseXiKC()->XiRelationRessourceEleve();
    const uint32_t n = membres->GetRelationALaDate(AEleve, ARessource, ADate);
    if (n == 0) throw EExceptionArticleInexistant(membres, 0);
    TypeRelationRessourceEleve m;
    membres->LireArticleExistant(n, m);
    // Leaving on the day of entry would put the exit before the entry, for example entry 100 and
    // exit 99, so the enrolment is deleted instead. The deletion does its own clean-ups, hence the
    // early return.
    if (Veille(ADate) < m.DateEntree) {
      SupprimerRelationRessourceEleve(n, AAvecSuppressionNote, false);
      return;
    }
    m.DateSortie = Veille(ADate);
    membres->Modifier(n, m);
    // These run after the shortened enrolment is saved, because they test presence against the
    // stored dates.
    SupprimerAppreciationsInutiles(AEleve);
    SupprimerRelationsPeriodesInutiles(AEleve);
    if (AAvecSuppressionNote) SupprimerNotesInutiles(AEleve);
  });
}

// Replaces whatever periods the student has in the resource by a single one open at both ends.
// Existing ones must go first: with 50 to 80 already there, a plain insertion would only move the
// entry back and leave the exit at 80.
void TServiceEleve::AffecterSurAnnee(uint32_t AEleve, uint32_t ARessource, bool AAvecSuppressionNote) {
  ExecuterEnTransaction([&] {
    ExigerDroitInscription(ARessource);
    if (!BaseXiKC()->XiRelationRessourceEleve()->GetRelationsEleveRessource(AEleve, ARessource).empty())
      RetirerDeLaRessource(AEleve, ARessource, AAvecSuppressionNote, OOT_AnnulerSiErreur);
    uint32_t cree = 0;
    // The open entry date, with the open exit that a new enrolment receives, covers the whole
    // year.
    InsererDansLaRessource(AEleve, ARessource, kZero, cree);
  });
}

}  // namespace kc
