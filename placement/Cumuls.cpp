/*
 * Accumulates, week by week, what cousin courses bring at a place, and reports the weeks where the
 * total passes a threshold. A constraint goes through Initialiser, then each cousin's zone is
 * walked place by place, ContribuerGenant gives the weeks to count, and the contribution goes down
 * from grid coordinate to linear index to the cumul, which is made on demand. CalculerDiagnostic
 * later reads the same cumul back and names the cousinages kept in its detail list. The
 * contribution path uses the cumuls without testing for them, so Initialiser has to come first.
 */
#include "placement/Cumuls.h"

#include <algorithm>
#include <limits>

#include "core/base/MethodesMathematique.h"
#include "placement/Diagnostics.h"

namespace kc {

namespace {

// The weeks 1 to 52 of a domain, in ascending order, as counter indexes.
template <class F>
void PourChaqueIndexSemaine(TypeDomaine ADomaine, F&& AFaire) {
  // Each turn handles the lowest week left, then m & (m - 1) clears its bit. Bit n stands for week
  // n, hence the - 1: weeks 1 and 3 give the mask 10, whose lowest bits 1 and then 3 yield the
  // indexes 0 and 2.
  for (uint64_t m = ADomaine.Masque(); m; m &= m - 1) AFaire(static_cast<size_t>(__builtin_ctzll(m) - 1));
}

bool NonCouvertePar(const TRessourceEvaluee* ARessource, const TRessourceCousine* ACousine) {
  // A null evaluated resource answers false: once a cumul has lost its resource there is nothing
  // left to compare, and later contributions leave it that way. A null cousin counts as not
  // covered.
  return ARessource != nullptr && (ACousine == nullptr || !ARessource->CouvertePar(ACousine));
}

}  // namespace

// --- TCumul

void TCumul::AjouterDetail(TDetailCumul* ADetail) {
  if (!ADetail) return;
  // The link sits inside the detail itself, so a detail can belong to one cumul only; pushing it
  // on a second one would cut the first list.
  ADetail->DetailSuivant = RefPremierDetail;
  RefPremierDetail = ADetail;
}

void TCumul::Incrementer(TRessourceCousine* ACousine, TypeDomaine ADomaine, int32_t AContribution) {
  if (AContribution == 0 || ADomaine.EstVide()) return;
  // The first foreign cousin is remembered and may contribute again at no cost; a different one
  // clears FRessource, after which Homogene answers false.
  if (NonCouvertePar(FRessource, ACousine)) {
    // One foreign cousin resource keeps the cumul homogeneous; a second one
    // does not.
    if (FRessourcePartielle == nullptr)
      FRessourcePartielle = ACousine;
    else if (FRessourcePartielle != ACousine)
      FRessource = nullptr;
  }
  Domaine.AjouterDomaine(ADomaine);
  PourChaqueIndexSemaine(ADomaine, [&](size_t s) {
    // CumulMax follows the highest week, not the sum over weeks: with week 1 at 2 and week 2 at 0,
    // adding 3 to both gives 5 and 3, and a maximum of 5.
    TMethodesMathematique::IncrementerSansDebordement(CumulParSemaine[s], AContribution);
    CumulMax = std::max(CumulMax, CumulParSemaine[s]);
  });
  // Counts contributions, not weeks: one call over ten weeks adds 1.
  ++NbElems;
}

void TCumul::Disjonction(TRessourceCousine* ACousine, TypeDomaine ADomaine, int32_t AMasque) {
  if (AMasque == 0 || ADomaine.EstVide()) return;
  // Stricter than Incrementer: the first cousin that is not covered already clears the resource.
  if (NonCouvertePar(FRessource, ACousine)) FRessource = nullptr;
  Domaine.AjouterDomaine(ADomaine);
  CumulMax = std::numeric_limits<int32_t>::max();
  // The week holds a set of bits here, not a sum: masks 1 and 4 give 5, and bringing 4 again
  // leaves 5.
  PourChaqueIndexSemaine(ADomaine, [&](size_t s) { CumulParSemaine[s] |= AMasque; });
  ++NbElems;
}

void TCumul::Cumuler(TRessourceCousine* ACousine, const TypeIntegerParSemaine& ACumul, TypeDomaine ADomaine) {
  bool ajoute = false;
  PourChaqueIndexSemaine(ADomaine, [&](size_t s) {
    // A week with a zero count is not marked as reached, so Domaine may receive fewer weeks than
    // ADomaine; if no week is left, the cumul stays untouched, resource included.
    if (ACumul[s] == 0) return;
    TMethodesMathematique::IncrementerSansDebordement(CumulParSemaine[s], ACumul[s]);
    CumulMax = std::max(CumulMax, CumulParSemaine[s]);
    Domaine.AjouterSemaine(static_cast<int>(s) + 1);
    ajoute = true;
  });
  if (!ajoute) return;
  ++NbElems;
  if (NonCouvertePar(FRessource, ACousine)) FRessource = nullptr;
}

void TCumul::SetCumul(const TCumul& AModele) {
  CumulMax = AModele.CumulMax;
  CumulParSemaine = AModele.CumulParSemaine;
  Domaine = AModele.Domaine;
  FRessource = AModele.FRessource;
  NbElems = AModele.NbElems;
  // Details are links owned by the model's arena and chained through the model's list; sharing
  // them would tie this cumul to the lifetime of that arena.
  RefPremierDetail = nullptr;
}

TypeDomaine TCumul::DomaineDepassantSeuil(int32_t ASeuil, TypeDomaine ADomaine) const {
  TypeDomaine r;
  // Only weeks already reached are looked at, and the comparison is strict: with a threshold of 4,
  // a week at 4 is left out and a week at 5 is kept.
  PourChaqueIndexSemaine(ADomaine * Domaine, [&](size_t s) {
    if (CumulParSemaine[s] > ASeuil) r.AjouterSemaine(static_cast<int>(s) + 1);
  });
  return r;
}

// --- TCumuls

TCumuls::TCumuls(int32_t ATaille, TRessourceEvaluee* ARessource) : TCumuls(ATaille, ARessource, true) {}

// An empty grid gives a size of 0: the arenas are still built with at least 1, while FTaille stays
// 0 so that every index is refused.
TCumuls::TCumuls(int32_t ATaille, TRessourceEvaluee* ARessource, bool AAvecDetails)
    : FAvecDetails(AAvecDetails),
      FAllocateurCumul(
          std::make_unique<TAllocateurRawObjects>(OperationsObjetMoteur<TCumul>(), 0, std::max(ATaille, 1))),
      FAllocateurDetails(
          std::make_unique<TAllocateurRawObjects>(OperationsObjetMoteur<TDetailCumul>(), 0, std::max(ATaille, 1))),
      FTaille(std::max(ATaille, 0)),
      FRessource(ARessource) {}

std::unique_ptr<TCumuls> TCumuls::Create(int32_t ATaille, TRessourceEvaluee* ARessource) {
  return std::unique_ptr<TCumuls>(new TCumuls(ATaille, ARessource, true));
}

std::unique_ptr<TCumuls> TCumuls::CreateSansDetails(int32_t ATaille, TRessourceEvaluee* ARessource) {
  return std::unique_ptr<TCumuls>(new TCumuls(ATaille, ARessource, false));
}

TCumuls::~TCumuls() {
  // The cumuls and details go with their arenas.
  FCumuls.clear();
  FAllocateurDetails.reset();
  FAllocateurCumul.reset();
}

TCumul* TCumuls::GetCumul(int32_t AIndex) const {
  // FCumuls has no entry before the first creation, so this bound also covers the unused state;
  // within it, a place without contribution still gives null.
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= FCumuls.size()) return nullptr;
  return FCumuls[static_cast<size_t>(AIndex)];
}

TCumul* TCumuls::GetOrCreateCumul(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= FTaille) return nullptr;
  // The table gets its full length at once and is not resized afterwards, which keeps the
  // reference taken below valid while the cumul is made.
  if (FCumuls.empty()) FCumuls.assign(static_cast<size_t>(FTaille), nullptr);
  TCumul*& c = FCumuls[static_cast<size_t>(AIndex)];
  if (!c) {
    c = AllouerObjetMoteur<TCumul>(*FAllocateurCumul);
    c->FRessource = FRessource;
    // Being empty means that no cumul was ever made; Finaliser relies on this flag.
    FEstVide = false;
  }
  return c;
}

TDetailCumul* TCumuls::NouveauDetail(TCousinage* ACousinage, TypeDomaine ADomaine, int32_t AContrib) {
  // Without details this gives null, which AjouterDetail ignores, so callers need no test of their
  // own.
  if (!FAvecDetails) return nullptr;
  TDetailCumul* d = AllouerObjetMoteur<TDetailCumul>(*FAllocateurDetails);
  d->Cousinage = ACousinage;
  d->Domaine = ADomaine;
  d->Contrib = AContrib;
  return d;
}

void TCumuls::IncrementerCumul(int32_t AIndex, TCousinage* ACousinage, TypeDomaine ADomaine, int32_t AContribution) {
  TCumul* c = GetOrCreateCumul(AIndex);
  if (!c) return;
  // The detail keeps the cousinage by pointer, so the cousinage must live as long as the details
  // are read.
  c->AjouterDetail(NouveauDetail(ACousinage, ADomaine, AContribution));
  c->Incrementer(ACousinage ? ACousinage->RessourceCousine : nullptr, ADomaine, AContribution);
}

void TCumuls::DisjonctionCumul(int32_t AIndex, TCousinage* ACousinage, TypeDomaine ADomaine, int32_t AMasque) {
  TCumul* c = GetOrCreateCumul(AIndex);
  if (!c) return;
  c->AjouterDetail(NouveauDetail(ACousinage, ADomaine, AMasque));
  c->Disjonction(ACousinage ? ACousinage->RessourceCousine : nullptr, ADomaine, AMasque);
}

// --- TCumulParPlace

namespace {
int32_t NbPlaces(const TypeGrille& AGrille) { return AGrille.EstVide() ? 0 : AGrille.NbCases(); }
}  // namespace

TCumulParPlace::TCumulParPlace(const TypeGrille& AGrille, TRessourceEvaluee* ARessource)
    : TCumulParPlace(AGrille, ARessource, true) {}

TCumulParPlace::TCumulParPlace(const TypeGrille& AGrille, TRessourceEvaluee* ARessource, bool AAvecDetails)
    : TCumuls(NbPlaces(AGrille), ARessource, AAvecDetails), FGrille(AGrille) {}

std::unique_ptr<TCumulParPlace> TCumulParPlace::Create(const TypeGrille& AGrille, TRessourceEvaluee* ARessource) {
  return std::unique_ptr<TCumulParPlace>(new TCumulParPlace(AGrille, ARessource, true));
}

std::unique_ptr<TCumulParPlace> TCumulParPlace::CreateSansDetails(const TypeGrille& AGrille,
                                                                  TRessourceEvaluee* ARessource) {
  return std::unique_ptr<TCumulParPlace>(new TCumulParPlace(AGrille, ARessource, false));
}

TCumul* TCumulParPlace::GetCumul(const TypeCoordGrille& ACoord) const {
  int32_t i;
  // _Lineariser refuses a coordinate outside the grid and leaves nothing usable in i, hence the
  // test before any access by index.
  return FGrille._Lineariser(ACoord, i) ? TCumuls::GetCumul(i) : nullptr;
}

TCumul* TCumulParPlace::GetOrCreateCumul(const TypeCoordGrille& ACoord) {
  int32_t i;
  return FGrille._Lineariser(ACoord, i) ? TCumuls::GetOrCreateCumul(i) : nullptr;
}

void TCumulParPlace::IncrementerCumul(const TypeCoordGrille& ACoord, TCousinage* ACousinage, TypeDomaine ADomaine,
                                      int32_t AContribution) {
  int32_t i;
  if (FGrille._Lineariser(ACoord, i)) TCumuls::IncrementerCumul(i, ACousinage, ADomaine, AContribution);
}

void TCumulParPlace::DisjonctionCumul(const TypeCoordGrille& ACoord, TCousinage* ACousinage, TypeDomaine ADomaine,
                                      int32_t AMasque) {
  int32_t i;
  if (FGrille._Lineariser(ACoord, i)) TCumuls::DisjonctionCumul(i, ACousinage, ADomaine, AMasque);
}

// --- TContrainteSeuilStd

void TContrainteSeuilStd::Initialiser() {
  TContrainteCousins::Initialiser();
  // Calling this again replaces the former cumuls and frees their arenas, so pointers to them must
  // not be kept across it.
  FCumulParPlace = TCumulParPlace::Create(FContexte->FGrilleEval, FRessource);
  FSeuil = Seuil();
}

bool TContrainteSeuilStd::AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
  return TContrainteCousins::AccepterCousinage(ACousinage, ADependance) && !Zone(ACousinage).EstVide();
}

void TContrainteSeuilStd::ContribuerCousinageFixe(TCousinage* ACousinage) {
  TypeIterateurGrille it;
  it.Init(Zone(ACousinage));
  while (it.MoveNext()) {
    const TypeCoordGrille p = it.Courante();
    // The weeks are asked for at each place, as the same cousin may be in the way at one slot and
    // not at the next.
    const TypeDomaine w = ContribuerGenant(p, ACousinage);
    if (!w.EstVide()) Contribuer(p, w, ACousinage);
  }
}

bool TContrainteSeuilStd::Finaliser() { return FCumulParPlace && !FCumulParPlace->EstVide(); }

void TContrainteSeuilStd::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  if (!FCumulParPlace) return;
  const TCumul* c = FCumulParPlace->GetCumul(ACoord);
  if (!c) return;
  const TypeDomaine d = ADiagCible.DomaineDiag() * c->Domaine;
  if (d.EstVide()) return;
  // A negative threshold is treated as 0, so only weeks with a positive count can be reported. The
  // maximum then spares the walk over the weeks when none can exceed it.
  const int32_t s = std::max(FSeuil, 0);
  if (c->CumulMax <= s) return;
  const TypeDomaine w = c->DomaineDepassantSeuil(s, d);
  if (w.EstVide()) return;
  TypeElementDiagnostic e;
  e.InitPourRessource(Symptome(), FRessource, w);
  const int32_t i = ADiagCible.Ajouter(e);
  // Every contribution is named with its own weeks, even those outside w. The list runs from the
  // most recent and AjouterGenant pushes at the head, so the diagnosis ends up in order of
  // contribution.
  for (const TDetailCumul* det = c->RefPremierDetail; det; det = det->DetailSuivant)
    ADiagCible.AjouterGenant(i, NumeroCousin(det->Cousinage), det->Domaine, det->Contrib);
}

void TContrainteSeuilStd::Contribuer(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, TCousinage* ACousinage) {
  FCumulParPlace->IncrementerCumul(ACoord, ACousinage, ADomaine, Contribution(ACousinage));
}

TypeGrille TContrainteSeuilStd::Zone(const TCousinage* ACousinage) const {
  TypeGrille g;
  const TypeGrille& eval = FContexte->FGrilleEval;
  if (!eval.ContientJour(ACousinage->CoordCousin.Jour)) {
    g.InitVide();
    return g;
  }
  // One day wide, from the first to the last slot of the evaluation grid: the cousin's own slot
  // plays no part, as a count per day concerns every place of that day.
  g.Init(CoordGrille(ACousinage->CoordCousin.Jour, eval.FCoordDebut.Horaire),
         CoordGrille(ACousinage->CoordCousin.Jour, eval.FCoordFin.Horaire));
  return g;
}

int32_t TContrainteSeuilStd::Contribution(const TCousinage* ACousinage) const { return ACousinage->DureeCousin; }

}  // namespace kc
