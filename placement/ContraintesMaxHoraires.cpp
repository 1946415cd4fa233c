/*
 * Limits the hours of a subject or a resource per day or per week, and keeps incompatible subjects
 * apart. The generators at the end choose the resources and subjects concerned and create
 * constraints only where there is something to count. The classes then answer a few questions for
 * the inherited counting: which cousins count, over which zone, above which threshold and under
 * which symptom. Hour thresholds already have the evaluated course's length taken off, so they are
 * compared with the cousins' hours alone. The daily subject limit also gathers repulsion values
 * while cousins are contributed, and CalculerValeur reads them afterwards.
 */
#include "placement/ContraintesMaxHoraires.h"

#include <utility>

#include "model/BaseXiKC.h"
#include "model/RelationsMatieres.h"
#include "model/Ressources.h"
#include "placement/ContexteEvalCours.h"
#include "placement/EvaluationCours.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// The one test for the class family, used both to choose the evaluated resources and to accept
// cousins by subject; widening it changes both.
bool EstGenreClasse(G AGenre) { return AGenre == G::Classe || AGenre == G::TD || AGenre == G::Option; }

// Gives null when the resource is not one of the base; callers must test the result before reading
// FContenu.
const TRessourceEvalueeKC* RessourceKC(const TRessourceEvaluee* ARessource) {
  return dynamic_cast<const TRessourceEvalueeKC*>(ARessource);
}

// The cousin resource of a cousinage of the base; null otherwise.
const TRessourceKC* CousineKC(const TCousinage* ACousinage) {
  return dynamic_cast<const TRessourceKC*>(ACousinage->RessourceCousine);
}

// A class's hour limits count the courses of classes only: the courses of
// its tutorial and option groups are not the whole class's.
bool FiltreClasse(const TRessourceEvaluee* ARessource, const TCousinage* ACousinage) {
  // The filter acts only when the evaluated resource is a whole class. For a teacher, a tutorial
  // or an option group every cousin passes, while for a class a cousin whose resource is unknown
  // is refused.
  const TRessourceEvalueeKC* r = RessourceKC(ARessource);
  if (!r || r->FContenu.Genre != G::Classe) return true;
  const TRessourceKC* c = CousineKC(ACousinage);
  return c && c->FContenu.Genre == G::Classe;
}

// Null for a context that is not a course's, which the callers turn into an empty result or a zero
// limit.
TBaseXiKC* BaseDe(const TContexteEval* AContexte) {
  const auto* c = dynamic_cast<const TContexteEvalCours*>(AContexte);
  return c ? c->FBaseXi : nullptr;
}

// The whole evaluation grid.
TypeGrille ZoneSemaine(const TContexteEval* AContexte) {
  // With the whole grid as zone, a cousin weighs on the places of all days and not just its own,
  // which is what makes a limit weekly.
  TypeGrille g;
  g.InitClone(AContexte->FGrilleEval);
  return g;
}

}  // namespace

// --- Subjects

bool TContrainteMatiere::AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
  // The inherited answer can only be narrowed. A cousin passes if it also belongs to the class
  // family and its course has one of the counted subjects; one that does not come from the base
  // fails the casts and is refused.
  if (!TContrainteSeuilStd::AccepterCousinage(ACousinage, ADependance)) return false;
  const TRessourceKC* cousine = CousineKC(ACousinage);
  const auto* k = dynamic_cast<const TCousinageKC*>(ACousinage);
  return cousine && k && EstGenreClasse(cousine->FContenu.Genre) &&
         FMatieresConcernees.Contains(k->FContenuCours.NumeroMatiere);
}

// Reads the first subject of the set only. That suits the hour limits, whose set holds at most one
// subject, the course's own. AMatiere is meaningful only when the answer is true.
bool TContrainteMatiere::LireMatiere(TypeMatiere& AMatiere) const {
  TBaseXiKC* base = BaseDe(FContexte);
  return base && !FMatieresConcernees.Vide() && base->XiMatiere()->LireArticle(FMatieresConcernees[0], AMatiere);
}

// Adds the class filter to the subject test, so that an hour of this subject given to one tutorial
// group is not charged to the whole class.
bool TContrainteMaxHoraireSemaineMatiere::AccepterCousinage(TCousinage* ACousinage,
                                                            TypeDependanceCousinage ADependance) {
  return TContrainteMatiere::AccepterCousinage(ACousinage, ADependance) && FiltreClasse(FRessource, ACousinage);
}

TypeGrille TContrainteMaxHoraireSemaineMatiere::Zone(const TCousinage*) const { return ZoneSemaine(FContexte); }

// What the cousins may still use. A limit of 6 with a course of 2 gives 4: cousins totalling 4
// fit, since 4 + 2 = 6, and 5 would be too many. The result is negative when the course alone is
// longer than the limit.
int32_t TContrainteMaxHoraireSemaineMatiere::Seuil() const {
  TypeMatiere m;
  return (LireMatiere(m) ? m.MaxHeuresHebdo : 0) - FContexte->FDureeEvaluee;
}

TypeSymptome TContrainteMaxHoraireSemaineMatiere::Symptome() const { return TypeSymptome::_DMaxHeureHebdoMatiere; }

TContrainteMaxHoraireJourMatiere::TContrainteMaxHoraireJourMatiere(TContexteEval* AContexte,
                                                                   TRessourceEvaluee* ARessource,
                                                                   const TypeEnsembleCardinal& AMatieresConcernees)
    : TContrainteMatiere(AContexte, ARessource, true, AMatieresConcernees) {}

TContrainteMaxHoraireJourMatiere::~TContrainteMaxHoraireJourMatiere() = default;

bool TContrainteMaxHoraireJourMatiere::AccepterCousinage(TCousinage* ACousinage,
                                                         TypeDependanceCousinage ADependance) {
  return TContrainteMatiere::AccepterCousinage(ACousinage, ADependance) && FiltreClasse(FRessource, ACousinage);
}

// The same subtraction with the daily limit: 3 allowed and a course of 1 leave 2 for the cousins
// of that day.
int32_t TContrainteMaxHoraireJourMatiere::Seuil() const {
  TypeMatiere m;
  return (LireMatiere(m) ? m.MaxHeuresJour : 0) - FContexte->FDureeEvaluee;
}

TypeSymptome TContrainteMaxHoraireJourMatiere::Symptome() const { return TypeSymptome::_DMaxHeureJourMatiere; }

// Does two things in one pass over the slots of the cousin's day: it counts the cousin towards the
// daily limit, and it marks that day and its neighbours as less attractive for the same subject.
// All slots are visited because the hour within the day does not matter to either.
void TContrainteMaxHoraireJourMatiere::ContribuerCousinageFixe(TCousinage* ACousinage) {
  const TypeGrille& eval = FContexte->FGrilleEval;
  const int32_t jour = ACousinage->CoordCousin.Jour;
  const int32_t nbJoursMaster = FContexte->GrilleMaster().FNbJours;
  const int32_t duree = ACousinage->DureeCousin;
  // The day before the first and the day after the last have no weeks; the tests on jour avoid
  // asking for a day outside the master grid.
  const TypeDomaine veille = jour >= 1 ? ACousinage->GetDomaineCousinage(jour - 1) : TypeDomaine{};
  const TypeDomaine lendemain = jour + 1 < nbJoursMaster ? ACousinage->GetDomaineCousinage(jour + 1) : TypeDomaine{};
  for (TypeHoraire s = eval.FCoordDebut.Horaire; s <= eval.FCoordFin.Horaire; ++s) {
    const TypeCoordGrille p = CoordGrille(jour, s);
    // The limit and the same-day repulsion share these weeks, so a cousin that hinders nothing at
    // this place adds neither.
    const TypeDomaine w = ContribuerGenant(p, ACousinage);
    if (!w.EstVide()) {
      Contribuer(p, w, ACousinage);
      Repousser(p, w, true, duree);
    }
    // Neighbouring days get repulsion only, without counting towards the limit, and on the weeks
    // the cousinage gives for that day rather than on w.
    if (jour >= 1) Repousser(CoordGrille(jour - 1, s), veille, false, duree);
    if (jour + 1 < nbJoursMaster) Repousser(CoordGrille(jour + 1, s), lendemain, false, duree);
  }
}

void TContrainteMaxHoraireJourMatiere::Repousser(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, bool AMemeJour,
                                                 int32_t ANombre) {
  // A neighbouring day can exist in the master grid and still be outside the evaluation grid,
  // hence this test before the store is touched.
  if (!FContexte->FGrilleEval.Contient(ACoord) || ADomaine.EstVide()) return;
  // Makes the same day weigh more than a neighbouring one. On a master grid of 5 days, a cousin
  // lasting 2 adds 2 x 5 = 10 on its own day and 2 on the day before or after.
  if (AMemeJour) ANombre *= FContexte->GrilleMaster().FNbJours;
  // Created with the first value, so a null store means that there is no repulsion at all;
  // CalculerValeur relies on this.
  if (!FSemainesRepulsivesParPlace)
    FSemainesRepulsivesParPlace = std::make_unique<TIntegerParSemaineParPlace>(FContexte->FGrilleEval);
  FSemainesRepulsivesParPlace->Add(ACoord, ADomaine, ANombre);
}

// Hands over the totals per week for the place, limited to the evaluated weeks. It has to come
// after the cousins have been contributed, as nothing is computed here.
void TContrainteMaxHoraireJourMatiere::CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace& ACibleValeur) {
  if (!FSemainesRepulsivesParPlace) return;
  if (auto* v = dynamic_cast<TValeurPlaceCours*>(&ACibleValeur))
    v->AjouterValeurs(FSemainesRepulsivesParPlace->GetVals(ACoord), TypeGenreValPlace::GVP_RepulsionMatiere,
                      FContexte->FDomaineEvalue);
}

// Counts cousins, not hours: the length of an incompatible course does not matter.
int32_t TContrainteIncompatibiliteMatiere::Contribution(const TCousinage*) const { return 1; }

// Zero, without the course's length taken off, so a single accepted cousin, counted as 1, already
// goes beyond it.
int32_t TContrainteIncompatibiliteMatiere::Seuil() const { return 0; }

TypeSymptome TContrainteIncompatibiliteMatiere::Symptome() const { return TypeSymptome::_DMatieresIncompatibles; }

// --- Resources

bool TContrainteMaxHoraireSemaineRessource::AccepterCousinage(TCousinage* ACousinage,
                                                              TypeDependanceCousinage ADependance) {
  return TContrainteSeuilStd::AccepterCousinage(ACousinage, ADependance) && FiltreClasse(FRessource, ACousinage);
}

TypeGrille TContrainteMaxHoraireSemaineRessource::Zone(const TCousinage*) const { return ZoneSemaine(FContexte); }

// Here the limit comes from the resource itself, whatever the subject: 18 allowed in the week and
// a course of 2 leave 16 for its other courses.
int32_t TContrainteMaxHoraireSemaineRessource::Seuil() const {
  const TRessourceEvalueeKC* r = RessourceKC(FRessource);
  return (r ? r->FContenu.MaxHeuresHebdo : 0) - FContexte->FDureeEvaluee;
}

TypeSymptome TContrainteMaxHoraireSemaineRessource::Symptome() const {
  return TypeSymptome::_DMaxHeureHebdoRessource;
}

// No subject test, unlike the constraints above: all courses of the resource count, except that a
// whole class leaves out those of its groups.
bool TContrainteMaxHoraireJourRessource::AccepterCousinage(TCousinage* ACousinage,
                                                           TypeDependanceCousinage ADependance) {
  return TContrainteSeuilStd::AccepterCousinage(ACousinage, ADependance) && FiltreClasse(FRessource, ACousinage);
}

int32_t TContrainteMaxHoraireJourRessource::Seuil() const {
  const TRessourceEvalueeKC* r = RessourceKC(FRessource);
  return (r ? r->FContenu.MaxHeuresJour : 0) - FContexte->FDureeEvaluee;
}

TypeSymptome TContrainteMaxHoraireJourRessource::Symptome() const { return TypeSymptome::_DMaxHeureJourRessource; }

// --- The subjects counted

namespace {

// ALimite points to the member to test, so one function serves the weekly and the daily limit. The
// set is empty when there is no base, when the subject is 0 or cannot be read, or when its limit
// is not above 0; GenererMatiere then creates nothing.
TypeEnsembleCardinal MatiereSiLimite(TBaseXiKC* ABaseXi, uint32_t AMatiere, int32_t TypeMatiere::*ALimite) {
  TypeEnsembleCardinal r;
  TypeMatiere m;
  if (ABaseXi && AMatiere != 0 && ABaseXi->XiMatiere()->LireArticle(AMatiere, m) && m.*ALimite > 0) r.Add(AMatiere);
  return r;
}

}  // namespace

TypeEnsembleCardinal MatieresMaxHoraireSemaine(TBaseXiKC* ABaseXi, uint32_t AMatiere) {
  return MatiereSiLimite(ABaseXi, AMatiere, &TypeMatiere::MaxHeuresHebdo);
}

TypeEnsembleCardinal MatieresMaxHoraireJour(TBaseXiKC* ABaseXi, uint32_t AMatiere) {
  return MatiereSiLimite(ABaseXi, AMatiere, &TypeMatiere::MaxHeuresJour);
}

// Unlike the hour limits, the set holds the other subjects in relation with the course's, possibly
// several, and no limit is read.
TypeEnsembleCardinal MatieresIncompatibles(TBaseXiKC* ABaseXi, uint32_t AMatiere) {
  TypeEnsembleCardinal r;
  if (!ABaseXi || AMatiere == 0) return r;
  for (uint32_t m : ABaseXi->XiRelationMatieres()->GetMatieresEnRelation(AMatiere)) r.Add(m);
  return r;
}

// --- The kinds

namespace {

// One constraint per evaluated class, tutorial or option group by
// superposition, when the course's subject has subjects to count.
template <class T>
TypeListeContraintes GenererMatiere(TContexteEval* AContexte,
                                    TypeEnsembleCardinal (*AMatieresConcernees)(TBaseXiKC*, uint32_t)) {
  TypeListeContraintes l;
  auto* contexte = dynamic_cast<TContexteEvalCours*>(AContexte);
  if (!contexte) return l;
  // The set depends on the course and not on the resource, so it is worked out once and given to
  // every constraint created below.
  const TypeEnsembleCardinal matieres =
      AMatieresConcernees(contexte->FBaseXi, contexte->FContenuCoursEvalue.NumeroMatiere);
  // Without subjects to count, no cousin could be accepted, so the resources are not even visited.
  if (matieres.Vide()) return l;
  int32_t n = 0;
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees()) {
    const TRessourceEvalueeKC* rk = RessourceKC(r);
    if (r->GetCategorie() == TypeCategorieCousinage::cParSuperposition && rk && EstGenreClasse(rk->FContenu.Genre))
      TMetaContrainte::AjouterALaListe(TContrainteCousins::Creer<T>(AContexte, r, matieres), l, n);
  }
  return l;
}

// One constraint per evaluated teacher, class, tutorial or option group by
// superposition whose limit is set.
template <class T>
TypeListeContraintes GenererRessource(TContexteEval* AContexte, int32_t TypeRessource::*ALimite) {
  TypeListeContraintes l;
  int32_t n = 0;
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees()) {
    const TRessourceEvalueeKC* rk = RessourceKC(r);
    if (r->GetCategorie() != TypeCategorieCousinage::cParSuperposition || !rk) continue;
    const G genre = rk->FContenu.Genre;
    // A limit of 0 means none is set. Without this test Seuil would return 0 less the course's
    // length, for example -2, and treat the missing limit as already exceeded.
    if ((genre == G::Professeur || EstGenreClasse(genre)) && rk->FContenu.*ALimite > 0)
      TMetaContrainte::AjouterALaListe(TContrainteCousins::Creer<T>(AContexte, r), l, n);
  }
  return l;
}

// The limit tested by the function passed here must be the one that Seuil of the class reads.
// Paired with the daily function, a subject that has only a daily limit would get a weekly
// threshold of 0 less the course's length.
TypeListeContraintes GenererMaxHoraireSemaineMatiere(TContexteEval* AContexte) {
  return GenererMatiere<TContrainteMaxHoraireSemaineMatiere>(AContexte, &MatieresMaxHoraireSemaine);
}
TypeListeContraintes GenererMaxHoraireJourMatiere(TContexteEval* AContexte) {
  return GenererMatiere<TContrainteMaxHoraireJourMatiere>(AContexte, &MatieresMaxHoraireJour);
}
TypeListeContraintes GenererIncompatibiliteMatiere(TContexteEval* AContexte) {
  return GenererMatiere<TContrainteIncompatibiliteMatiere>(AContexte, &MatieresIncompatibles);
}
// The same pairing holds for resources: the member given here selects them, and Seuil of the class
// reads that member again.
TypeListeContraintes GenererMaxHoraireSemaineRessource(TContexteEval* AContexte) {
  return GenererRessource<TContrainteMaxHoraireSemaineRessource>(AContexte, &TypeRessource::MaxHeuresHebdo);
}
TypeListeContraintes GenererMaxHoraireJourRessource(TContexteEval* AContexte) {
  return GenererRessource<TContrainteMaxHoraireJourRessource>(AContexte, &TypeRessource::MaxHeuresJour);
}

}  // namespace

// Each kind ties a name to the generator that builds its list, so a new limit needs its class, its
// generator and an entry here.
const TMetaContrainte kMetaContrainteMaxHoraireSemaineMatiere{"MaxHoraireSemaineMatiere",
                                                              &GenererMaxHoraireSemaineMatiere};
const TMetaContrainte kMetaContrainteMaxHoraireJourMatiere{"MaxHoraireJourMatiere", &GenererMaxHoraireJourMatiere};
const TMetaContrainte kMetaContrainteIncompatibiliteMatiere{"IncompatibiliteMatiere", &GenererIncompatibiliteMatiere};
const TMetaContrainte kMetaContrainteMaxHoraireSemaineRessource{"MaxHoraireSemaineRessource",
                                                                &GenererMaxHoraireSemaineRessource};
const TMetaContrainte kMetaContrainteMaxHoraireJourRessource{"MaxHoraireJourRessource",
                                                             &GenererMaxHoraireJourRessource};

}  // namespace kc
