/*
 * Rates the places of a weekly grid for one course and picks the place and weeks that suit it
 * best. EvaluerCoursComplet drives the work: it crosses the weeks asked for with the course's
 * potential weeks, builds a TEvaluationCours on a new master context and, in mode 1, has
 * MeilleurePlaceCours compare the places of the evaluation grid. TableDesPlaces fills a TValPlaces
 * with causes and values when a table is wanted. Weighted contributions gather in
 * TValeurPlaceCours as a weekly estimate, which ranks places and also feeds the choice of weeks.
 * The number of lessons sought and the cached evaluators are state shared during a search, so they
 * are set and dropped together. Weeks run from 1 to 52, their array cells from 0 to 51.
 */
#include "placement/EvaluationCours.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "core/base/MethodesMathematique.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "placement/Cousinages.h"
#include "placement/EvaluateurCours.h"

namespace kc {

namespace {

constexpr size_t Genre(TypeGenreValPlace AGenre) { return static_cast<size_t>(AGenre); }
// The row of FValeurs that holds the weighted sum of the other kinds, the one read when places are
// compared.
constexpr size_t IndiceEstimation = Genre(TypeGenreValPlace::GVP_EstimationAncienneValeur);

// Adds without overflowing: the sums saturate at the bounds of Integer.
void Incrementer(int32_t& AValeur, int32_t AIncrement) {
  TMethodesMathematique::IncrementerSansDebordement(AValeur, AIncrement);
}

// Multiplies in 64 bits before clamping, since the 32-bit product could overflow: 50 x 100,000,000
// gives 5,000,000,000, which comes back as MaxInt. The lower bound is -MaxInt, so the range is
// symmetric.
int32_t Produit(int32_t ACoef, int32_t AValeur) {
  const int64_t p = int64_t{ACoef} * AValeur;
  return static_cast<int32_t>(std::clamp<int64_t>(p, -TMethodesMathematique::MaxInt, TMethodesMathematique::MaxInt));
}

using S = TypeSymptome;
// CategoriserSymptomes tests this set first, so a symptom that also stands in kSymptomesBloquants,
// such as _DGroupeSature, gets category 4 and not 2.
constexpr TypeSymptomes kSymptomesNonForcables{S::_DOccupeVerrouille, S::_DOccupeProtege, S::_DGroupeSature};
// _DOccupeVerrouilleSouple is here but not in the set above: it weighs 2 in automatic placement
// and is raised to 4 in manual placement.
constexpr TypeSymptomes kSymptomesBloquants{
    S::_DOccupe,         S::_DOccupeVerrouille,     S::_DOccupeVerrouilleSouple, S::_DOccupeProtege,
    S::_DGroupeSature,   S::_DEspacementCours,      S::_DIndispoRessource,       S::_DDemiPension,
    S::_DHorsGrille,     S::_DSitesHeureTransition, S::_DSitesDureeTrajet,       S::_DSitesNbTransitions};
// Checked last, so these count only when no graver symptom is present.
constexpr TypeSymptomes kSymptomesToleres{
    S::_DIndispoCours,          S::_DMatieresIncompatibles,    S::_DMaxHeureJourMatiere,
    S::_DMaxHeureHebdoMatiere,  S::_DMaxHeureJourRessource,    S::_DMaxHeureHebdoRessource,
    S::_DMaxJoursAnnuelsRessource, S::_DMaxJoursTravailles,    S::_DMaxDemiJoursTravailles,
    S::_DPauses};

bool Rencontre(const TypeSymptomes& a, const TypeSymptomes& b) { return !(a * b).Vide(); }

}  // namespace

// --- TValeurPlaceCours

TValeurPlaceCours::TValeurPlaceCours() : FCoefs(CoefsDesPonderations(PonderationsParDefaut)) {}

TValeurPlaceCours::TValeurPlaceCours(const TypeCoefsValeurPlace& ACoefs) : FCoefs(ACoefs) {}

// The array starts at zero, so a kind not set below is still stored in its own row but adds
// nothing to the estimate. The course wish comes first in the parameters while the resource wish
// comes first in the enum; the calls rely on the parameter order.
TypeCoefsValeurPlace TValeurPlaceCours::DeclarerCoefs(int32_t ACoefVoeuCours, int32_t ACoefVoeuRessource,
                                                      int32_t ACoefTD, int32_t ACoefRepulsionMatiere) {
  TypeCoefsValeurPlace c{};
  c[Genre(TypeGenreValPlace::GVP_VoeuxRessource)] = ACoefVoeuRessource;
  c[Genre(TypeGenreValPlace::GVP_VoeuxCours)] = ACoefVoeuCours;
  c[Genre(TypeGenreValPlace::GVP_NbTDMemeDuree)] = ACoefTD;
  c[Genre(TypeGenreValPlace::GVP_RepulsionMatiere)] = ACoefRepulsionMatiere;
  // With a factor of 1 the former resource value enters the estimate unscaled.
  c[Genre(TypeGenreValPlace::GVP_AncienneValeurEvalRess)] = 1;
  return c;
}

// The weight of same-duration groups is fixed at 500 here, whatever the weightings say; the other
// three follow APonderations.
TypeCoefsValeurPlace TValeurPlaceCours::CoefsDesPonderations(const TypePonderationsCalculateur& APonderations) {
  using P = TypeGenrePonderationCalculateur;
  auto p = [&](P g) { return APonderations[static_cast<size_t>(g)]; };
  return DeclarerCoefs(p(P::VoeuCours), p(P::VoeuRessource), 500, p(P::RegroupementMatiere));
}

// The sign test bears on the product, not on the coefficient. With coefficient 10, a value of -3
// is stored in its row but its -30 stays out of the estimate; with coefficient -10 the same value
// adds 30.
void TValeurPlaceCours::AjouterValeur(int32_t AValeur, TypeGenreValPlace AGenre, const TypeDomaine& ADomaine) {
  const int32_t estimation = Produit(FCoefs[Genre(AGenre)], AValeur);
  for (int w = 1; w <= 52; ++w) {
    if (!ADomaine.Contient(w)) continue;
    Incrementer(FValeurs[Genre(AGenre)][static_cast<size_t>(w - 1)], AValeur);
    if (estimation > 0) Incrementer(FValeurs[IndiceEstimation][static_cast<size_t>(w - 1)], estimation);
  }
}

// Here the test bears on the coefficient alone, unlike AjouterValeur: with coefficient 10, a
// weekly value of -3 lowers the estimate by 30, and with coefficient -10 the estimate does not
// move at all.
void TValeurPlaceCours::AjouterValeurs(const TypeIntegerParSemaine& AValeurs, TypeGenreValPlace AGenre,
                                       const TypeDomaine& ADomaine) {
  const int32_t coef = FCoefs[Genre(AGenre)];
  for (int w = 1; w <= 52; ++w) {
    if (!ADomaine.Contient(w)) continue;
    const int32_t v = AValeurs[static_cast<size_t>(w - 1)];
    Incrementer(FValeurs[Genre(AGenre)][static_cast<size_t>(w - 1)], v);
    if (coef > 0) Incrementer(FValeurs[IndiceEstimation][static_cast<size_t>(w - 1)], Produit(coef, v));
  }
}

// Zeroes the contributions and the estimate together, which keeps them consistent; the
// coefficients stay, so the value can be filled again.
void TValeurPlaceCours::Clear() { FValeurs = {}; }

TypeIntegerParSemaine TValeurPlaceCours::EstimerAncienneValeur(const TypeDomaine&) const {
  return FValeurs[IndiceEstimation];
}

// A positive result means AVal2 is the better one: estimates of 40 and 55 on a single week give
// 15. Both arguments must be course values, otherwise the reference cast throws std::bad_cast. The
// object's own values play no part.
int32_t TValeurPlaceCours::Comparer(const TValeurPlace& AVal1, const TValeurPlace& AVal2,
                                    const TypeDomaine& ADomaine) const {
  const auto& v1 = dynamic_cast<const TValeurPlaceCours&>(AVal1).FValeurs[IndiceEstimation];
  const auto& v2 = dynamic_cast<const TValeurPlaceCours&>(AVal2).FValeurs[IndiceEstimation];
  // The sum is kept in 64 bits because 52 differences of saturated estimates can exceed 32 bits;
  // it is clamped once at the end, so large terms of opposite sign still cancel out.
  int64_t r = 0;
  for (int w = 1; w <= 52; ++w)
    if (ADomaine.Contient(w)) r += int64_t{v2[static_cast<size_t>(w - 1)]} - v1[static_cast<size_t>(w - 1)];
  return static_cast<int32_t>(std::clamp<int64_t>(r, -TMethodesMathematique::MaxInt, TMethodesMathematique::MaxInt));
}

std::string TValeurPlaceCours::Dump(const TypeDomaine&) const { return "todo"; }

// A week outside 1 to 52 reads as 0, which a caller cannot tell from a week without contribution.
int32_t TValeurPlaceCours::Valeur(TypeGenreValPlace AGenre, int32_t ASemaine) const {
  if (ASemaine < 1 || ASemaine > 52) return 0;
  return FValeurs[Genre(AGenre)][static_cast<size_t>(ASemaine - 1)];
}

// --- TDiagnosticPlaceCours

TDiagnosticPlaceCours::TDiagnosticPlaceCours(const TypeDomaine& ADomaineDiagInitial, bool APourPlacementManuel)
    : TDiagnosticPlace(ADomaineDiagInitial), FPourPlacementManuel(APourPlacementManuel) {}

// The tests go from the gravest category down and the first match wins. A set with _DJourFerie and
// _DOccupe gives 3; adding _DGroupeSature to it gives 4.
TypeCategorieSymptome TDiagnosticPlaceCours::CategoriserSymptomes(const TypeSymptomes& ASymptomes) const {
  if (Rencontre(ASymptomes, kSymptomesNonForcables) ||
      (FPourPlacementManuel && ASymptomes.Contient(S::_DOccupeVerrouilleSouple)))
    return 4;
  if (ASymptomes.Contient(S::_DJourFerie)) return 3;
  if (Rencontre(ASymptomes, kSymptomesBloquants)) return 2;
  if (Rencontre(ASymptomes, kSymptomesToleres)) return 1;
  return 0;
}

TypeDomaine TDiagnosticPlaceCours::DomaineDesSymptomes(const TypeSymptomes& ASymptomes) const {
  return TDiagnosticPlace::DomaineDesSymptomes(ASymptomes) * DomaineInitial();
}

// --- TEvaluationCours

TEvaluationCours::TEvaluationCours(std::unique_ptr<TContexteEval> AContexte, bool APourPlacementManuel)
    : TEvaluation(std::move(AContexte)), FPourPlacementManuel(APourPlacementManuel) {
  // AContexte has been moved into the base class by now, so the check must read FContexte. It also
  // justifies the unchecked cast in ContexteCours.
  auto* contexte = dynamic_cast<TContexteEvalCours*>(FContexte.get());
  if (!contexte) throw std::invalid_argument("TEvaluationCours: the context is not a course context");
  // The coefficients are computed once here; a later change to the master's weightings does not
  // reach this evaluation.
  FCoefs = TValeurPlaceCours::CoefsDesPonderations(contexte->ContexteMasterKC()->PonderationsCalculateur);
}

// The qualified name runs this class's own clean-up, which then calls the inherited one.
TEvaluationCours::~TEvaluationCours() { TEvaluationCours::Nettoyer(); }

TContexteEvalCours* TEvaluationCours::ContexteCours() const { return static_cast<TContexteEvalCours*>(FContexte.get()); }

// Gives the caller a separate value to own, so filling it leaves the FValeurPlace used by
// ValeursEstimees alone.
std::unique_ptr<TValeurPlace> TEvaluationCours::CreerValeurPlace() {
  return TValeurPlace::Creer<TValeurPlaceCours>(FCoefs);
}

std::unique_ptr<TDiagnosticPlace> TEvaluationCours::CreerDiagnosticPlace() {
  return std::make_unique<TDiagnosticPlaceCours>(FContexte->FDomaineEvalue, FPourPlacementManuel);
}

// The work value is created on first need and reused by later estimates until Nettoyer frees it.
void TEvaluationCours::BesoinValeursPlaces() {
  if (!FValeurPlace) FValeurPlace = TValeurPlace::Creer<TValeurPlaceCours>(FCoefs);
}

void TEvaluationCours::Nettoyer() {
  FValeurPlace.reset();
  FNbSemainesMobiles = 0;
  TEvaluation::Nettoyer();
}

// Reads FNbSemainesMobiles at creation time, so evaluators built before that count changes keep
// the old limit. This is why MeilleurePlaceCours empties the cache around its search.
TypeEvaluateursDomaines TEvaluationCours::CreerEvaluateursDomaines() {
  TypeEvaluateursDomaines r = TEvaluation::CreerEvaluateursDomaines();
  const TypeCours& cours = ContexteCours()->FContenuCoursEvalue;
  if (cours.CoursMobile) {
    // Outside a search the count is 0 and the course's own number of weeks is the limit. During
    // one the smaller number holds: 3 lessons sought for a course of 10 weeks gives 3, and 12
    // sought gives 10.
    const int32_t n =
        FNbSemainesMobiles != 0 ? std::min(FNbSemainesMobiles, cours.NombreSemaines) : cours.NombreSemaines;
    r.push_back(std::make_unique<TEvaluateurDomaineMobile>(n));
    // This evaluator keeps a plain pointer to the evaluation and calls back into ValeursEstimees,
    // so it must not outlive it.
    r.push_back(std::make_unique<TEvaluateurDomaineMeilleurePlace>(this));
  }
  return r;
}

// A child evaluation is looked at on the same coordinate as this one, with no shift.
TypeCoordGrille TEvaluationCours::CoordPourFils(const TypeCoordGrille& ACoord, TEvaluation*) { return ACoord; }

// The result is returned by value, so the next call may refill FValeurPlace without changing it.
// ADomaine does not narrow it: callers must pick out the weeks they want.
TypeIntegerParSemaine TEvaluationCours::ValeursEstimees(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine) {
  BesoinValeursPlaces();
  GetValeurPlace(ACoord, *FValeurPlace, false);
  return FValeurPlace->EstimerAncienneValeur(ADomaine);
}

bool TEvaluationCours::GetDiagnosticPlace(int32_t APlace, TDiagnosticPlace& ADiag, bool ACumuler) {
  const int32_t p = ContexteCours()->FBaseXi->ParametresTemps()->GetPlacesParJour();
  // The quotient is the day and the remainder the slot: with 10 slots a day, place 23 is day 2,
  // slot 3. Without slots per day the off-grid coordinate is used, which also avoids dividing by
  // zero.
  const TypeCoordGrille coord = p > 0 ? CoordGrille(APlace / p, APlace % p) : CoordHorsGrille();
  return TEvaluation::GetDiagnosticPlace(coord, ADiag, ACumuler);
}

namespace {

// A candidate of the search for the best place.
struct TypeCandidatPlace {
  // The defaults describe a loser: impossible and without weeks, so the first candidate that is
  // not impossible replaces it.
  bool Impossible = true;
  int32_t NbSemaines = 0;
  // Total means something only once this is true; both travel together when a candidate is copied.
  bool TotalCalcule = false;
  int64_t Total = 0;
  int32_t Priorite = 0;
  int32_t Distance = 0;
  TypeCoordGrille Coord = CoordHorsGrille();
  TypeDomaine Domaine;
};

}  // namespace

// For each place of the evaluation grid, chooses the best weeks, fills the stores, then keeps the
// candidate if it beats the best so far. With an empty ADomaine nothing is visited: the coordinate
// comes back off the grid and the result is false.
bool TEvaluationCours::MeilleurePlaceCours(const TypeDomaine& ADomaine, int32_t ANombreSeances,
                                           bool AAvecDomaineResidu, const TypeEnsembleCardinal& APlacesPrioritaires,
                                           TypeCoordGrille& AMeilleureCoord, TypeDomaine& AMeilleurDomaine,
                                           TypeDomaineParPlace& ADomaineParCoord,
                                           TypeDomaineParPlace& ADomaineImpossibleParCoord,
                                           TypeCategorieSymptomeParPlace& ACategorieParCoord,
                                           TIntegerParSemaineParPlace* AValeursDetaillees) {
  // A guard object, so the count and the evaluators are reset on every way out, exceptions
  // included. Otherwise later week choices would keep the limit of this search.
  struct Remise {
    TEvaluationCours* e;
    ~Remise() {
      e->FNbSemainesMobiles = 0;
      // The evaluators of week choice depend on the number of lessons sought.
      e->FEvaluateursDomaines.clear();
      e->FEvaluateursDomainesEnCache = false;
    }
  } remise{this};
  // The count must be set and the cached evaluators dropped before the first MeilleurDomaine call,
  // so that the evaluators are built again with the limit of this search.
  FNbSemainesMobiles = ANombreSeances;
  FEvaluateursDomaines.clear();
  FEvaluateursDomainesEnCache = false;

  TContexteEvalCours* contexte = ContexteCours();
  TContexteMaster* master = contexte->ContexteMaster();
  TypeCandidatPlace meilleur;
  meilleur.Distance = master->FGrilleMaster.NbCases();
  const TypeCoordGrille courante = master->PlaceEnCoord(contexte->FContenuCoursEvalue.Place);

  TParametresDemiPension* dp = contexte->FBaseXi->ParametresDemiPension();
  const bool autourDP = dp->GetRegroupementAutourDP();
  const int32_t placeDP = dp->GetPlaceDemiJournee();

  // The total is worked out only when two candidates tie on possibility and number of weeks, then
  // remembered, because each one needs a full estimate of the place.
  auto total = [&](TypeCandidatPlace& c) {
    if (c.TotalCalcule) return c.Total;
    const TypeIntegerParSemaine v = ValeursEstimees(c.Coord, c.Domaine);
    c.Total = 0;
    for (int w = 1; w <= 52; ++w)
      if (c.Domaine.Contient(w)) c.Total += v[static_cast<size_t>(w - 1)];
    c.TotalCalcule = true;
    return c.Total;
  };
  // Strictly better, the first difference deciding.
  auto meilleurQue = [&](TypeCandidatPlace& c, TypeCandidatPlace& m) {
    // Possible beats impossible, then more weeks win whatever the value: 8 weeks worth 50 beat 7
    // weeks worth 900. At equal weeks the higher total wins, then the higher priority, then the
    // shorter distance. A complete tie returns false, so the place met first is kept.
    if (c.Impossible != m.Impossible) return !c.Impossible;
    if (c.NbSemaines != m.NbSemaines) return c.NbSemaines > m.NbSemaines;
    const int64_t tc = total(c), tm = total(m);
    if (tc != tm) return tc > tm;
    if (c.Priorite != m.Priorite) return c.Priorite > m.Priorite;
    return c.Distance < m.Distance;
  };

  if (!ADomaine.EstVide()) {
    TypeIterateurGrille it;
    it.Init(contexte->FGrilleEval);
    while (it.MoveNext()) {
      const TypeCoordGrille coord = it.Courante();
      TypeDomaine imp;
      TypeCategoriesSymptomes cat;
      TypeDomaine d = MeilleurDomaine(coord, ADomaine, false, imp, cat);
      // The second attempt, with residual weeks allowed, is made only if the first found some
      // weeks but fewer than the lessons sought, and only for a course that already has a valid
      // place.
      if (AAvecDomaineResidu && !d.EstVide() && !courante.EstInvalide() && d.NombreSemaines() < ANombreSeances)
        d = MeilleurDomaine(coord, ADomaine, true, imp, cat);
      // An empty store means the caller wants no table, so nothing is written to it.
      if (!ADomaineParCoord.FGrille.EstVide()) ADomaineParCoord.SetVal(coord, d);
      if (!ADomaineImpossibleParCoord.FGrille.EstVide()) ADomaineImpossibleParCoord.SetVal(coord, imp);

      TypeCandidatPlace c;
      c.Coord = coord;
      c.Domaine = d;
      // One impossible week among those chosen condemns the place: weeks 3, 4 and 5 with week 5 in
      // imp make it impossible. An empty d meets nothing and so counts as not impossible, which is
      // why the final result also tests for empty weeks.
      c.Impossible = !d.EstDisjoint(imp);
      c.NbSemaines = d.NombreSemaines();
      int32_t position;
      const int32_t place = master->CoordEnPlace(coord);
      // Places named by the caller rank above the course's current place, which ranks above the
      // others; this matters only once the totals are equal.
      if (APlacesPrioritaires.FindPos(static_cast<uint32_t>(place), position))
        c.Priorite = 2;
      else if (coord == courante)
        c.Priorite = 1;
      // Around the half-day place, the nearer end of the course counts: with placeDP 8 and a
      // duration of 2, a start at 5 ends at 7 and scores 1, as does a start at 9. Without that
      // option the slot itself is the distance, so earlier slots win.
      c.Distance = autourDP ? std::min(std::abs(placeDP - coord.Horaire),
                                       std::abs(placeDP - (coord.Horaire + contexte->FDureeEvaluee)))
                            : coord.Horaire;
      if (meilleurQue(c, meilleur)) meilleur = c;

      if (AValeursDetaillees) AValeursDetaillees->SetVals(coord, ValeursEstimees(coord, d));
      // No category at all is stored as a distinct mark, not as 0. Otherwise the loop climbs and
      // each match overwrites the last, so the highest category remains: 1 and 3 together store 3.
      if (cat.Vide())
        ACategorieParCoord.SetVal(coord, kCategorieNonCalculee);
      else
        for (int k = 0; k <= 255; ++k)
          if (cat.Contient(static_cast<TypeCategorieSymptome>(k)))
            ACategorieParCoord.SetVal(coord, static_cast<TypeCategorieSymptome>(k));
    }
  }

  // An impossible winner gives an off-grid coordinate, yet AMeilleurDomaine still receives its
  // weeks; callers must go by the returned flag.
  AMeilleureCoord = meilleur.Impossible ? CoordHorsGrille() : meilleur.Coord;
  AMeilleurDomaine = meilleur.Domaine;
  return !meilleur.Impossible && !meilleur.Domaine.EstVide();
}

// --- Evaluators of week choice

void TEvaluateurDomaineMobile::ContribuerSemaine(int32_t, TypeValeurSemaine&) {}

// With a limit of 3, a set of 0 to 2 weeks lets another in, exactly 3 reports saturation and more
// than 3 is a plain refusal.
TypeAcceptationSemaine TEvaluateurDomaineMobile::AccepterSemaine(int32_t, bool, TypeDomaine ADomaineSupp) {
  const int32_t n = ADomaineSupp.NombreSemaines();
  if (n == FNbSemaines) return TypeAcceptationSemaine::cSemaineRefuseeSaturation;
  if (n > FNbSemaines) return TypeAcceptationSemaine::cSemaineRefusee;
  return TypeAcceptationSemaine::cSemaineAcceptee;
}

TEvaluateurDomaineMeilleurePlace::TEvaluateurDomaineMeilleurePlace(TEvaluationCours* AEvaluation)
    : FEvaluation(AEvaluation) {}

// Must run for a place before its weeks are weighed: ContribuerSemaine reads the estimates stored
// here, and they would otherwise be zeros or those of the previous place.
void TEvaluateurDomaineMeilleurePlace::Initialiser(const TypeCoordGrille& ACoord, TypeDomaine ADomaine) {
  FValeurParSemaine = FEvaluation->ValeursEstimees(ACoord, ADomaine);
}

void TEvaluateurDomaineMeilleurePlace::ContribuerSemaine(int32_t ASemaine, TypeValeurSemaine& AValeur) {
  if (ASemaine < 1 || ASemaine > 52) return;
  Incrementer(AValeur.ValReduite, FValeurParSemaine[static_cast<size_t>(ASemaine - 1)]);
}

// This evaluator influences the order of weeks and refuses none; the limit on their number belongs
// to TEvaluateurDomaineMobile.
TypeAcceptationSemaine TEvaluateurDomaineMeilleurePlace::AccepterSemaine(int32_t, bool, TypeDomaine) {
  return TypeAcceptationSemaine::cSemaineAcceptee;
}

// --- TValPlaces

TValPlaces::TValPlaces(int32_t ANombrePlaces)
    : FNombre(std::max(ANombrePlaces, 0)), FTable(static_cast<size_t>(FNombre)), FDomaineEvaluation(DomainePlein) {}

// Resets the contents and keeps the number of places. The evaluation weeks become full again, so a
// narrower set has to be assigned after this call.
void TValPlaces::Init() {
  std::fill(FTable.begin(), FTable.end(), TypeValPlace{});
  FDomaineEvaluation = DomainePlein;
}

// The bounds check shared by the readers: a place below 0 or from FNombre up gives null, which
// they turn into an empty or zero answer.
const TypeValPlace* TValPlaces::Entree(int32_t APlace) const {
  return APlace >= 0 && APlace < FNombre ? &FTable[static_cast<size_t>(APlace)] : nullptr;
}

// The same check for the writers, which leave the table unchanged when the place lies outside it.
TypeValPlace* TValPlaces::EntreeModifiable(int32_t APlace) {
  return APlace >= 0 && APlace < FNombre ? &FTable[static_cast<size_t>(APlace)] : nullptr;
}

// Interdire stores weeks without clipping them, so the clipping happens on reading: weeks 1 to 10
// forbidden with evaluation weeks 5 to 20 read as 5 to 10.
TypeDomaine TValPlaces::DomaineImpossible(int32_t APlace) const {
  const TypeValPlace* e = Entree(APlace);
  return e ? e->Impossible * FDomaineEvaluation : DomaineVide;
}

TypeDomaine TValPlaces::MeilleurDomaine(int32_t APlace) const {
  const TypeValPlace* e = Entree(APlace);
  return e ? e->MeilleurDomaine * FDomaineEvaluation : DomaineVide;
}

int32_t TValPlaces::ValeurPlace(int32_t APlace, int32_t ASemaine) const {
  const TypeValPlace* e = Entree(APlace);
  return e && ASemaine >= 1 && ASemaine <= 52 ? e->ValInt[static_cast<size_t>(ASemaine - 1)] : 0;
}

bool TValPlaces::PlacePossible(int32_t APlace) const {
  const TypeValPlace* e = Entree(APlace);
  return e && e->PlacePossible;
}

// A place outside the table reads as 0, the same answer as a place without symptoms.
TypeCategorieSymptome TValPlaces::CategorieMeilleurDomaine(int32_t APlace) const {
  const TypeValPlace* e = Entree(APlace);
  return e ? e->CategorieMeilleurDomaine : 0;
}

// Gathers the union of the weekly sets: a cause present on a single week of ADomaine is enough to
// appear. Unlike the two domain readers, it does not clip to the evaluation weeks.
TypeDiagnostics TValPlaces::DiagnosticsALaPlace(int32_t APlace, const TypeDomaine& ADomaine) const {
  TypeDiagnostics r;
  const TypeValPlace* e = Entree(APlace);
  if (!e) return r;
  for (int w = 1; w <= 52; ++w)
    if (ADomaine.Contient(w)) r = r + e->Diagnostics[static_cast<size_t>(w - 1)];
  return r;
}

// A wish is noted as a cause on its weeks but leaves Impossible alone, so the table can explain a
// place without forbidding it.
void TValPlaces::Interdire(int32_t APlace, const TypeDomaine& ADomaine, TypeDiagnostic ACauseDiagno,
                           TypeGenreDiagnostic AGenreDiagno, TDiagnostics* ADiagnostics, uint32_t ANumeroRessource,
                           uint32_t ANumeroRelationCours) {
  if (TypeValPlace* e = EntreeModifiable(APlace)) {
    if (ACauseDiagno != TypeDiagnostic::DAucune && ACauseDiagno != TypeDiagnostic::DVoeuCours &&
        ACauseDiagno != TypeDiagnostic::DVoeuRessource)
      e->Impossible.AjouterDomaine(ADomaine);
    // Causes with an ordinal above 31 stay out of the weekly sets, though they still mark
    // Impossible and reach ADiagnostics.
    if (static_cast<int>(ACauseDiagno) <= 31)
      for (int w = 1; w <= 52; ++w)
        if (ADomaine.Contient(w)) e->Diagnostics[static_cast<size_t>(w - 1)].Inclure(ACauseDiagno);
  }
  // Outside the test on the entry, so ADiagnostics receives the cause even for a place the table
  // does not hold.
  if (ADiagnostics)
    ADiagnostics->Ajouter(APlace, ADomaine, ACauseDiagno, AGenreDiagno, ANumeroRessource, ANumeroRelationCours);
}

// Adds to what is stored and does not replace it: running it twice for a place doubles the values,
// so Init must come before a new filling.
void TValPlaces::IntegrerNouvelleValeur(int32_t APlace, const TypeIntegerParSemaine& AValeurs,
                                        const TypeDomaine& ADomaine) {
  TypeValPlace* e = EntreeModifiable(APlace);
  if (!e) return;
  for (int w = 1; w <= 52; ++w)
    if (ADomaine.Contient(w)) Incrementer(e->ValInt[static_cast<size_t>(w - 1)], AValeurs[static_cast<size_t>(w - 1)]);
}

// Replaces the impossible weeks gathered by Interdire instead of adding to them, so it has to come
// after the causes are recorded.
void TValPlaces::SetMeilleurDomaine(int32_t APlace, int32_t ANbSemainesRequises, const TypeDomaine& AMeilleurDomaine,
                                    const TypeDomaine& ADomaineImpossible,
                                    TypeCategorieSymptome ACategorieMeilleurDomaine) {
  TypeValPlace* e = EntreeModifiable(APlace);
  if (!e) return;
  e->MeilleurDomaine = AMeilleurDomaine * FDomaineEvaluation;
  e->Impossible = ADomaineImpossible * FDomaineEvaluation;
  // Possible needs weeks, none of them impossible, and enough of them after clipping. With 3
  // required, weeks 1 to 3 and week 9 impossible pass; weeks 1 and 2 alone fail. Even when 0 are
  // required, an empty set fails.
  e->PlacePossible = !e->MeilleurDomaine.EstVide() && e->MeilleurDomaine.EstDisjoint(e->Impossible) &&
                     e->MeilleurDomaine.NombreSemaines() >= ANbSemainesRequises;
  e->CategorieMeilleurDomaine = ACategorieMeilleurDomaine;
}

// --- TypeEvaluationCours

TypeDomaine TypeEvaluationCours::GetMeilleurDomaine(int32_t APlace, int32_t ANombrePlaceParJour) const {
  // The guard prevents a division by zero. The place is split into day and slot as in
  // GetDiagnosticPlace.
  if (ANombrePlaceParJour <= 0) return DomaineVide;
  return MeilleurDomaineParPlace.GetVal(CoordGrille(APlace / ANombrePlaceParJour, APlace % ANombrePlaceParJour));
}

TypeCategorieSymptome TypeEvaluationCours::GetCategoriesSymptomes(int32_t APlace, int32_t ANombrePlaceParJour) const {
  if (ANombrePlaceParJour <= 0) return 0;
  return CategoriesSymptomesParPlace.GetVal(CoordGrille(APlace / ANombrePlaceParJour, APlace % ANombrePlaceParJour));
}

// --- Operations on a course

int32_t NbSeancesAPlacer(TBaseXiKC* ABaseXi, uint32_t ACours, TypeDomaine& ADomaine, bool AExclureImposes) {
  TypeCours r;
  ABaseXi->XiCours()->LireArticleExistant(ACours, r);
  if (r.ParenteCours != TypeParenteCours::CoursPere) {
    // In these states the course holds no weeks to set aside, so all its lessons remain to be
    // placed.
    if (r.Etat == TypeEtatCours::EnEchec || r.Etat == TypeEtatCours::APoser || r.Etat == TypeEtatCours::NonPlacable)
      return r.NombreSemaines;
    // Lessons already held outside ADomaine are not to be placed again: 10 weeks on 1 to 10 with
    // ADomaine 1 to 4 leave 10 - 6 = 4.
    return r.NombreSemaines - (r.DomaineCours - ADomaine).NombreSemaines();
  }
  // A parent starts from its full count and each child takes its share off.
  int32_t n = r.NombreSemaines;
  for (uint32_t numeroFils : ABaseXi->RequetesCours()->GetCoursFils(ACours)) {
    TypeCours fils;
    ABaseXi->XiCours()->LireArticleExistant(numeroFils, fils);
    // Imposed children are out of play only when the caller asks for it; otherwise they count like
    // children that can still move.
    const bool horsJeu = fils.Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable) ||
                         fils.Etat == TypeEtatCours::NonPlacable ||
                         (fils.Etat == TypeEtatCours::Impose && AExclureImposes);
    if (horsJeu) {
      n -= fils.NombreSemaines;
      // ADomaine belongs to the caller and shrinks here, so the search that follows avoids these
      // weeks and later children are measured against what is left. Superposable children take off
      // their lessons but leave their weeks available.
      if (fils.Fractionnement != TypeGenreFractionnement::Superposable) ADomaine.EnleverDomaine(fils.DomaineCours);
    } else {
      // A child in play frees its lessons inside ADomaine and takes off those outside: a parent of
      // 10 with a child on weeks 1 to 4 and ADomaine 3 to 20 gives 10 - 2 = 8.
      n -= (fils.DomaineCours - ADomaine).NombreSemaines();
    }
  }
  return n;
}

// Walks the master's grid, which may hold places the evaluation grid lacks. Each place is
// diagnosed, its causes are recorded, then its estimates are added; the table must have been
// initialised beforehand.
void TableDesPlaces(TBaseXiKC* ABaseXi, TValPlaces& AValPlaces, TEvaluationCours& AEvaluation,
                    bool APourPlacementManuel, const TypePonderationsCalculateur&,
                    TDiagnostics* ADiagnostics) {
  TContexteEval* contexte = AEvaluation.Contexte();
  const TypeDomaine ev = contexte->FDomaineEvalue;
  // One diagnosis object serves all the places; passing false for accumulation on each call keeps
  // the symptoms of one place out of the next.
  TDiagnosticPlaceCours diag(ev, APourPlacementManuel);
  // The value takes the evaluation's own coefficients (those of its master
  // context's weightings): nothing shared by the process is changed.
  std::unique_ptr<TValeurPlace> valeur = AEvaluation.CreerValeurPlace();
  auto& valeurCours = static_cast<TValeurPlaceCours&>(*valeur);
  const TypeGrille grille = contexte->GrilleMaster();
  TContexteMaster* master = contexte->ContexteMaster();
  TypeIterateurGrille it;
  it.Init(grille);
  while (it.MoveNext()) {
    const TypeCoordGrille coord = it.Courante();
    const int32_t p = master->CoordEnPlace(coord);
    // A failed diagnosis means the place cannot hold the course: all the evaluated weeks are
    // forbidden and no value is added.
    if (!AEvaluation.TEvaluation::GetDiagnosticPlace(coord, diag, false)) {
      AValPlaces.Interdire(p, ev, TypeDiagnostic::DHorsGrille, TypeGenreDiagnostic::DiagnoPourCours, ADiagnostics, 0,
                           0);
      continue;
    }
    for (const TypeElementDiagnostic& e : diag.TousElements()) {
      const TypeDiagnostic cause = SymptomeEnDiagnostic(e.Symptome);
      // A symptom of the course itself has no resource or relation behind it, hence the two zeros.
      if (e.EstSymptomeCours()) {
        AValPlaces.Interdire(p, e.Domaine, cause, TypeGenreDiagnostic::DiagnoPourCours, ADiagnostics, 0, 0);
        continue;
      }
      auto* ressource = dynamic_cast<TRessourceEvalueeKC*>(e.Ressource);
      if (!ressource) continue;
      // The cause is recorded once per relation of the resource, so that each entry names its own
      // relation: a resource tied by 3 relations gives 3 entries. In the table itself the repeats
      // change nothing.
      for (uint32_t numeroRelation : ressource->FRelationsAssociees) {
        TypeRelationCours relation;
        ABaseXi->XiRelationCours()->LireArticleExistant(numeroRelation, relation);
        AValPlaces.Interdire(p, e.Domaine, cause, TypeGenreDiagnostic::DiagnoPourRessource, ADiagnostics,
                             relation.NumeroRessource, numeroRelation);
      }
    }
    // The value is added even when causes were recorded above, so a forbidden place can still show
    // what it would be worth.
    AEvaluation.GetValeurPlace(coord, *valeur, false);
    AValPlaces.IntegrerNouvelleValeur(p, valeurCours.EstimerAncienneValeur(ev), ev);
  }
}

void EvaluerCoursComplet(TBaseXiKC* ABaseXi, uint32_t ACours, const TypeDomaine& ADomaine,
                         TypeEvaluationCours& AEvaluation, const TypePonderationsCalculateur& APonderations,
                         const TypeDomaine& ADomaineSelfGenantFixe, bool AProtegerFilsVerrouilles,
                         bool AIgnorerJoursFeries, bool APourPlacementManuel, uint8_t AMode,
                         std::unique_ptr<TEvaluationCours>& AEvaluationCours, TDiagnostics* ADiagnostics,
                         TValPlaces* AValPlaces, bool AUneSeance, const TypeDomaine& ADomaineRecherche,
                         TypeHoraire ADuree) {
  AEvaluation.PereNonDeplacable = false;
  // Frees the caller's previous evaluation first, so the pointer stays null if the function
  // returns early.
  AEvaluationCours.reset();
  TypeCours r;
  ABaseXi->XiCours()->LireArticleExistant(ACours, r);
  TParametresTemps* temps = ABaseXi->ParametresTemps();
  const int32_t placesParSemaine = temps->GetPlacesParSemaine();
  const int32_t placesParJour = temps->GetPlacesParJour();

  // The search uses d and the evaluation uses de. With potential weeks 1 to 10 and 5 to 20 asked
  // for, d is 5 to 10; de is 5 to 20 in manual placement, which diagnoses weeks the course would
  // not take by itself, and 5 to 10 otherwise.
  TypeDomaine d = r.DomainePotentiel * ADomaine;
  const TypeDomaine de = APourPlacementManuel ? ADomaine : d;
  // With nothing to evaluate, the best place is set one past the last valid number. The
  // diagnostics and the table are left as the caller passed them.
  if (de.EstVide()) {
    AEvaluation.NumeroCours = ACours;
    AEvaluation.MeilleurePlace = placesParSemaine;
    AEvaluation.MeilleurDomaine = DomaineVide;
    AEvaluation.PlacePossibleToutesSemaines = AEvaluation.MeilleurePlacePossible = AEvaluation.CoursAReplacer = false;
    return;
  }

  if (ADiagnostics) {
    ADiagnostics->Initialiser(r.ParenteCours == TypeParenteCours::CoursPere);
    ADiagnostics->SetDomaineCours(r.DomaineCours);
    ADiagnostics->SetDomainePotentiel(r.DomainePotentiel);
  }
  std::unique_ptr<TValPlaces> valPlacesLocales;
  TValPlaces* vp = AValPlaces;
  // The diagnostics are fed while a table is being filled, so a temporary one is made when the
  // caller gives none; it disappears on return.
  if (!vp && ADiagnostics) {
    valPlacesLocales = std::make_unique<TValPlaces>(placesParSemaine);
    vp = valPlacesLocales.get();
  }
  if (vp) {
    // Init widens the evaluation weeks to all, so the assignment has to follow it.
    vp->Init();
    vp->FDomaineEvaluation = r.DomainePotentiel;
  }

  // The evaluation, on a master context of the base's grid.
  {
    std::vector<const TMetaContrainte*> ignorees;
    if (AIgnorerJoursFeries) ignorees.push_back(&kMetaContrainteJourFerie);
    auto evaluateur = TEvaluateurCours::CreateComplet(
        ABaseXi, ignorees, OptionsContrainte(true, APourPlacementManuel, AProtegerFilsVerrouilles));
    const int32_t nbJours = placesParJour > 0 ? placesParSemaine / placesParJour : 0;
    auto master = std::make_unique<TContexteMasterKC>(ABaseXi, nbJours, placesParJour, de, APonderations);
    // Deposer is applied to the course numbered NumeroCoursCopie on the evaluated weeks, less
    // ADomaineSelfGenantFixe for a superposable course. It must happen before the master context
    // is handed over below.
    if (r.NumeroCoursCopie != 0 && ABaseXi->XiCours()->ArticleExiste(r.NumeroCoursCopie)) {
      TypeDomaine depose = de;
      if (r.Fractionnement == TypeGenreFractionnement::Superposable) depose.EnleverDomaine(ADomaineSelfGenantFixe);
      const uint32_t copie[] = {r.NumeroCoursCopie};
      master->Deposer(copie, depose);
    }
    // The master context belongs to the evaluation from here on; the code further down reaches it
    // through evaluation.Contexte().
    std::unique_ptr<TEvaluation> evaluation =
        evaluateur->CreerEvaluation(ACours, std::move(master), ADuree, ADomaineSelfGenantFixe);
    // Ownership passes to the caller's pointer. The cast is unchecked and relies on the evaluator
    // producing a course evaluation.
    AEvaluationCours.reset(static_cast<TEvaluationCours*>(evaluation.release()));
  }
  TEvaluationCours& evaluation = *AEvaluationCours;

  // Other modes stop at the table: apart from PereNonDeplacable, the fields of AEvaluation keep
  // what the caller had in them.
  if (AMode != 1) {
    if (vp) TableDesPlaces(ABaseXi, *vp, evaluation, APourPlacementManuel, APonderations, ADiagnostics);
    return;
  }

  // Narrows the search but not the evaluation, already built on de, so the table still diagnoses
  // weeks outside ADomaineRecherche.
  if (!ADomaineRecherche.EstVide()) d.Intersecter(ADomaineRecherche);
  // NbSeancesAPlacer may also take weeks out of d, so this comes before d is used below. For a
  // single lesson it is not called and d keeps the weeks of the children. Imposed children are in
  // play only in manual placement without protection of locked children.
  const int32_t n = AUneSeance ? 1 : NbSeancesAPlacer(ABaseXi, ACours, d,
                                                      AProtegerFilsVerrouilles || !APourPlacementManuel);

  TypeEnsembleCardinal prioritaires;
  // A placed course, or one that is not a parent, favours its own place. An unplaced parent
  // favours the places of its placed children that share weeks with d, which keeps lessons
  // together when values are equal.
  if (EstEtatPlace(r.Etat) || r.ParenteCours != TypeParenteCours::CoursPere) {
    prioritaires.Add(static_cast<uint32_t>(r.Place));
  } else {
    for (uint32_t numeroFils : ABaseXi->RequetesCours()->GetCoursFils(ACours)) {
      TypeCours fils;
      ABaseXi->XiCours()->LireArticleExistant(numeroFils, fils);
      if (EstEtatPlace(fils.Etat) && !fils.DomaineCours.EstDisjoint(d)) prioritaires.Add(static_cast<uint32_t>(fils.Place));
    }
  }

  // The per-place stores exist only when a table of places is asked for.
  TypeGrille grilleStockage;
  if (vp)
    grilleStockage = evaluation.Contexte()->FGrilleEval;
  else
    grilleStockage.InitVide();
  AEvaluation.MeilleurDomaineParPlace.Init(grilleStockage);
  AEvaluation.CategoriesSymptomesParPlace.Init(grilleStockage);
  TypeDomaineParPlace impossibles;
  impossibles.Init(grilleStockage);

  TypeCoordGrille coord;
  AEvaluation.MeilleurePlacePossible = evaluation.MeilleurePlaceCours(
      d, n, APourPlacementManuel, prioritaires, coord, AEvaluation.MeilleurDomaine, AEvaluation.MeilleurDomaineParPlace,
      impossibles, AEvaluation.CategoriesSymptomesParPlace, nullptr);
  TContexteMaster* master = evaluation.Contexte()->ContexteMaster();
  AEvaluation.MeilleurePlace = master->CoordEnPlace(coord);

  // The order matters: TableDesPlaces marks impossible weeks from the causes, then
  // SetMeilleurDomaine replaces them with those found by the search.
  if (vp) {
    TableDesPlaces(ABaseXi, *vp, evaluation, APourPlacementManuel, APonderations, ADiagnostics);
    // The places searched only: a place out of the evaluation grid keeps the
    // weeks TableDesPlaces forbade there.
    TypeIterateurGrille it;
    it.Init(grilleStockage);
    while (it.MoveNext()) {
      const TypeCoordGrille c = it.Courante();
      vp->SetMeilleurDomaine(master->CoordEnPlace(c), n, AEvaluation.MeilleurDomaineParPlace.GetVal(c),
                             impossibles.GetVal(c), AEvaluation.CategoriesSymptomesParPlace.GetVal(c));
    }
  }

  AEvaluation.NumeroCours = ACours;
  // Stricter than MeilleurePlacePossible: with 7 lessons to place and a best place offering 5
  // weeks, the place is possible but this is false.
  AEvaluation.PlacePossibleToutesSemaines =
      AEvaluation.MeilleurePlacePossible && AEvaluation.MeilleurDomaine.NombreSemaines() == n;
  // A change of weeks at the same place is enough to ask for a new placement. A course marked
  // NonEvaluable is never reported, whatever the search found.
  AEvaluation.CoursAReplacer = !r.Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable) &&
                               (AEvaluation.MeilleurePlace != r.Place || AEvaluation.MeilleurDomaine != r.DomaineCours);
}

void EvaluerCours(TBaseXiKC* ABaseXi, uint32_t ACours, const TypeDomaine& ADomaine, TypeEvaluationCours& AEvaluation,
                  const TypePonderationsCalculateur& APonderations, const TypeDomaine& ADomaineSelfGenantFixe,
                  bool AProtegerFilsVerrouilles, bool AIgnorerJoursFeries, bool APourPlacementManuel, uint8_t AMode,
                  std::unique_ptr<TEvaluationCours>& AEvaluationCours, TDiagnostics* ADiagnostics,
                  TValPlaces* AValPlaces) {
  // The empty search domain means no restriction, not a search over no weeks.
  EvaluerCoursComplet(ABaseXi, ACours, ADomaine, AEvaluation, APonderations, ADomaineSelfGenantFixe,
                      AProtegerFilsVerrouilles, AIgnorerJoursFeries, APourPlacementManuel, AMode, AEvaluationCours,
                      ADiagnostics, AValPlaces, false, DomaineVide, 0);
}

void EvaluerCoursSansEvaluation(TBaseXiKC* ABaseXi, uint32_t ACours, const TypeDomaine& ADomaine,
                                TypeEvaluationCours& AEvaluation, const TypePonderationsCalculateur& APonderations,
                                const TypeDomaine& ADomaineSelfGenantFixe, bool AProtegerFilsVerrouilles,
                                bool AIgnorerJoursFeries, bool APourPlacementManuel, uint8_t AMode,
                                TDiagnostics* ADiagnostics, TValPlaces* AValPlaces) {
  // This local owner frees the evaluation on return, so callers are left with the results in
  // AEvaluation, the diagnostics and the table.
  std::unique_ptr<TEvaluationCours> evaluation;
  EvaluerCours(ABaseXi, ACours, ADomaine, AEvaluation, APonderations, ADomaineSelfGenantFixe, AProtegerFilsVerrouilles,
               AIgnorerJoursFeries, APourPlacementManuel, AMode, evaluation, ADiagnostics, AValPlaces);
}

}  // namespace kc
