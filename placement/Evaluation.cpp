/*
 * Answers, place by place, what the applied constraints say about a course and which weeks suit it
 * best there. Constraints are added first, then queries walk them in order and pass on to the
 * child evaluations, which write into the same diagnosis or value object. The week choice runs a
 * chain of evaluators in two passes: each week is first given a value, then weeks are offered from
 * best to worst and accepted or refused. The chain is built on first use and kept, so a constraint
 * added after that brings no evaluator to it.
 */
#include "placement/Evaluation.h"

#include <utility>

namespace kc {

// --- TEvaluateurDomaine

void TEvaluateurDomaine::Initialiser(const TypeCoordGrille&, TypeDomaine) {}

void TEvaluateurDomaine::CompleterDiagnosticToutRefuseCauseResidu(TypeDomaine) {}

// --- TEvaluateurDomainePossibilite

TEvaluateurDomainePossibilite::TEvaluateurDomainePossibilite(TEvaluation* AEval)
    : FEval(AEval), FDiag(AEval->CreerDiagnosticPlace()) {
  FEvalSemaine.fill(kCategorieNonCalculee);
  FCategorieNonForcable = FDiag->CategorieNonForcable();
}

// Must run before the weeks of a place are ranked: it forgets the category retained at the
// previous place and the cached week categories, which would otherwise be applied to the new one.
void TEvaluateurDomainePossibilite::Initialiser(const TypeCoordGrille& ACoord, TypeDomaine ADomaine) {
  FMeilleure = kCategorieNonCalculee;
  FDiag->Create(ADomaine);
  FEvalSemaine.fill(kCategorieNonCalculee);
  FEval->GetDiagnosticPlace(ACoord, *FDiag, false);
}

TypeCategorieSymptome TEvaluateurDomainePossibilite::CategorieSemaine(int32_t ASemaine) {
  // The cache holds weeks 1 to 52 at indexes 0 to 51, so other week numbers go straight to the
  // diagnosis rather than outside the array.
  if (ASemaine < 1 || ASemaine > 52) return FDiag->CategoriserSymptomesSemaine(ASemaine);
  TypeCategorieSymptome& c = FEvalSemaine[static_cast<size_t>(ASemaine - 1)];
  if (c == kCategorieNonCalculee) c = FDiag->CategoriserSymptomesSemaine(ASemaine);
  return c;
}

void TEvaluateurDomainePossibilite::ContribuerSemaine(int32_t ASemaine, TypeValeurSemaine& AValeur) {
  const TypeCategorieSymptome c = CategorieSemaine(ASemaine);
  // The comparison is strict, so an equal category keeps the reduced value already gathered. With
  // category 1 and value 5, a week of category 3 gives 3 and 0, while a week of category 1 changes
  // nothing.
  if (AValeur.Categorie < c) {
    AValeur.Categorie = c;
    AValeur.ValReduite = 0;
  }
}

TypeAcceptationSemaine TEvaluateurDomainePossibilite::AccepterSemaine(int32_t ASemaine, bool, TypeDomaine) {
  const TypeCategorieSymptome c = CategorieSemaine(ASemaine);
  // The first forcable week offered fixes the category for the whole place, even if a later
  // evaluator of the chain then refuses that week.
  if (FMeilleure == kCategorieNonCalculee) {
    if (!EstForcable(c)) return TypeAcceptationSemaine::cSemaineRefusee;
    FMeilleure = c;
    return TypeAcceptationSemaine::cSemaineAcceptee;
  }
  if (c == FMeilleure) return TypeAcceptationSemaine::cSemaineAcceptee;
  // Weeks arrive in ascending category, so another forcable category means the better group is
  // exhausted; saturation lets MeilleurDomaine stop there.
  return EstForcable(c) ? TypeAcceptationSemaine::cSemaineRefuseeSaturation : TypeAcceptationSemaine::cSemaineRefusee;
}

// --- TEvaluation

TEvaluation::TEvaluation(std::unique_ptr<TContexteEval> AContexte) : FContexte(std::move(AContexte)) {}

TEvaluation::~TEvaluation() {
  // The children must be released while the master context they share still exists, so the context
  // goes last.
  TEvaluation::Nettoyer();
  FContexte.reset();
}

TypeEvaluateursDomaines TEvaluation::CreerEvaluateursDomaines() {
  TypeEvaluateursDomaines r;
  r.push_back(std::make_unique<TEvaluateurDomainePossibilite>(this));
  return r;
}

TypeCoordGrille TEvaluation::CoordPourFils(const TypeCoordGrille& ACoord, TEvaluation*) { return ACoord; }

void TEvaluation::Nettoyer() {
  FContraintesAppliquees.clear();
  FNbContraintesAppliquees = 0;
  // A child shares this evaluation's master context: it must not free it.
  for (auto& fils : FEvaluationsFils) {
    if (fils && fils->FContexte) fils->FContexte->_DetacherContexteMaster();
    fils.reset();
  }
  FEvaluationsFils.clear();
  FNbEvaluationsFils = 0;
  FEvaluateursDomaines.clear();
  // Must fall together with the chain: left true, it would make EvaluateursDomaines return the
  // emptied list.
  FEvaluateursDomainesEnCache = false;
  FCategoriesContraintes = {};
}

void TEvaluation::AjouterContrainte(std::unique_ptr<TContrainte> AContrainteAppliquee) {
  if (!AContrainteAppliquee) return;
  if (FContraintesAppliquees.size() == FContraintesAppliquees.capacity())
    FContraintesAppliquees.reserve(FContraintesAppliquees.size() + 20);
  // The categories are read before the move, which leaves the parameter null.
  FCategoriesContraintes = FCategoriesContraintes + AContrainteAppliquee->GetCategories();
  FContraintesAppliquees.push_back(std::move(AContrainteAppliquee));
  FNbContraintesAppliquees = static_cast<int32_t>(FContraintesAppliquees.size());
}

void TEvaluation::Finaliser() { FContraintesAppliquees.shrink_to_fit(); }

bool TEvaluation::GetDiagnosticPlace(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiag, bool ACumuler) {
  if (!ACumuler) ADiag.Clear();
  // The grid is tested before completeness so that the answer stays right even when the diagnosis
  // is already full.
  const bool r = FContexte->FGrilleEval.Contient(ACoord);
  if (ADiag.Complet()) return r;
  if (!r) {
    ADiag.SetSymptomeHorsGrille();
    return false;
  }
  for (int32_t i = 0; i < FNbContraintesAppliquees; ++i) {
    FContraintesAppliquees[static_cast<size_t>(i)]->CalculerDiagnostic(ACoord, ADiag);
    if (ADiag.Complet()) break;
  }
  // Children are still called after a complete diagnosis, but each returns before asking its
  // constraints. Accumulating keeps them from clearing what the parent wrote.
  for (int32_t i = 0; i < FNbEvaluationsFils; ++i) {
    TEvaluation* fils = FEvaluationsFils[static_cast<size_t>(i)].get();
    fils->GetDiagnosticPlace(CoordPourFils(ACoord, fils), ADiag, true);
  }
  return r;
}

void TEvaluation::GetValeurPlace(const TypeCoordGrille& ACoord, TValeurPlace& AVP, bool ACumuler) {
  if (!ACumuler) AVP.Clear();
  if (!FContexte->FGrilleEval.Contient(ACoord)) return;
  // Unlike the diagnosis, a value has no early stop: every constraint and child contributes.
  for (int32_t i = 0; i < FNbContraintesAppliquees; ++i)
    FContraintesAppliquees[static_cast<size_t>(i)]->CalculerValeur(ACoord, AVP);
  for (int32_t i = 0; i < FNbEvaluationsFils; ++i) {
    TEvaluation* fils = FEvaluationsFils[static_cast<size_t>(i)].get();
    fils->GetValeurPlace(CoordPourFils(ACoord, fils), AVP, true);
  }
}

TypeNumerosEtDomaines TEvaluation::GetGenantsDirects(const TypeCoordGrille& ACoord, TypeDomaine) const {
  if (!FContexte->FGenantsDirects) return {};
  return FContexte->FGenantsDirects->GetNumerosEtDomaines(ACoord);
}

const TypeEvaluateursDomaines& TEvaluation::EvaluateursDomaines() {
  if (!FEvaluateursDomainesEnCache) {
    // Built in a local list first, so an exception leaves the cache flag false and the next call
    // starts again.
    TypeEvaluateursDomaines chaine = CreerEvaluateursDomaines();
    for (int32_t i = 0; i < FNbContraintesAppliquees; ++i)
      if (auto e = FContraintesAppliquees[static_cast<size_t>(i)]->GetEvaluateurDomaine()) chaine.push_back(std::move(e));
    FEvaluateursDomaines = std::move(chaine);
    FEvaluateursDomainesEnCache = true;
  }
  return FEvaluateursDomaines;
}

TypeDomaine TEvaluation::MeilleurDomaine(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, bool AAvecDomaineResidu,
                                         TypeDomaine& AImpossible, TypeCategoriesSymptomes& ACategories) {
  const TypeDomaine d = ADomaine * FContexte->FDomaineEvalue;
  AImpossible = DomaineVide;
  const TypeEvaluateursDomaines& chaine = EvaluateursDomaines();
  TMappingDeuxIntegersListeInteger semainesParValeur;
  semainesParValeur.Init(false);

  for (const auto& e : chaine) e->Initialiser(ACoord, d);
  for (int w = 1; w <= 52; ++w) {
    if (!d.Contient(w)) continue;
    TypeValeurSemaine v;
    for (const auto& e : chaine) e->ContribuerSemaine(w, v);
    // Weeks with the same value share one key. Category 2 with reduced value 5 gives (2, -5),
    // which sorts before (2, 0) and after any key of category 1.
    semainesParValeur.AddTo(v.EnDeuxIntegers(), w);
    if (v.EstCategorieImpossible()) AImpossible.AjouterSemaine(w);
  }

  TypeDomaine r;
  ACategories = {};
  auto cles = semainesParValeur.Keys();
  auto listes = semainesParValeur.Values();
  while (cles.MoveNext() && listes.MoveNext()) {
    const TypeCategorieSymptome categorie = TypeValeurSemaine::DepuisDeuxIntegers(cles.GetCurrent()).Categorie;
    const TypeListeInteger& semaines = listes.GetCurrent();
    for (int32_t k = 0; k < semaines.Count(); ++k) {
      const int32_t w = semaines.GetVal(k);
      bool acceptee = true;
      for (const auto& e : chaine) {
        const TypeAcceptationSemaine a = e->AccepterSemaine(w, AAvecDomaineResidu, r);
        if (a == TypeAcceptationSemaine::cSemaineAcceptee) continue;
        // With the standard evaluator alone and 4 as the non-forcable category, weeks 1 to 4 of
        // categories 0, 0, 1 and 5 give weeks 1 and 2: week 3 saturates and ends the search, while
        // weeks 3 and 4 are both in AImpossible.
        if (a == TypeAcceptationSemaine::cSemaineRefuseeSaturation) return r;
        // A plain refusal drops this week only; the following ones are still offered.
        acceptee = false;
        break;
      }
      if (acceptee) {
        r.AjouterSemaine(w);
        ACategories.Inclure(categorie);
      }
    }
  }

  if (AAvecDomaineResidu && r.EstVide())
    for (const auto& e : chaine) e->CompleterDiagnosticToutRefuseCauseResidu(ADomaine - AImpossible);
  return r;
}

}  // namespace kc
