/*
 * Diagnoses two rules for the evaluated resources: a daily window must keep a free run of slots
 * long enough for the half-board service, and the worked days and half-days of a week must stay
 * within limits. The generators at the end choose the resources, and the cousin constraint
 * machinery then feeds in the other courses. The half-board rule lowers run lengths per week in
 * TOccupationDP, while the other gathers day bits per week; CalculerDiagnostic reads that state
 * for one place.
 */
#include "placement/ContraintesDemiPension.h"

#include <algorithm>

#include "model/BaseXiKC.h"
#include "model/ParametresDemiPension.h"
#include "model/Ressources.h"
#include "placement/ContexteEvalCours.h"
#include "placement/EvaluateurCours.h"

namespace kc {

namespace {

size_t Semaine(int w) { return static_cast<size_t>(w - 1); }

// The resource's presence weeks as the course context sees them (all weeks
// for a resource that is not the product's).
TypeDomaine PresenceVueParLeContexte(TContexteEval* AContexte, TRessourceEvaluee* ARessource) {
  const auto* r = dynamic_cast<const TRessourceEvalueeKC*>(ARessource);
  const TypeDomaine presence = r ? r->FDomainePresence : TypeDomaine(MasqueSemaines);
  if (const auto* c = dynamic_cast<const TContexteEvalCours*>(AContexte)) return c->GetDomaineRessource(presence);
  return presence;
}

void AjouterElement(TDiagnosticPlace& ADiag, TypeSymptome ASymptome, TRessourceEvaluee* ARessource,
                    TypeDomaine ADomaine) {
  TypeElementDiagnostic e;
  e.InitPourRessource(ASymptome, ARessource, ADomaine);
  ADiag.Ajouter(e);
}

}  // namespace

TParametresDemiPension* ParametresDemiPensionDuContexte(TContexteEval* AContexte) {
  const auto* c = dynamic_cast<const TContexteEvalCours*>(AContexte);
  return c && c->FBaseXi ? c->FBaseXi->ParametresDemiPension() : nullptr;
}

// --- TOccupationDP

TOccupationDP::TOccupationDP(const TypeGrille& AGrille)
    : FGrille(AGrille), FOccupDP(static_cast<size_t>(AGrille.EstVide() ? 0 : AGrille.NbCases())) {}

// The half-board constraint passes both values as free slots plus one, which the comparisons in
// GetDomainesDansSeuil rely on. Weeks outside ADomaine keep what they held, and a coordinate
// outside the grid is ignored.
void TOccupationDP::Initialiser(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, int32_t AValAvant,
                                int32_t AValApres) {
  int32_t i;
  if (!FGrille._Lineariser(ACoord, i)) return;
  TypeOccup& o = FOccupDP[static_cast<size_t>(i)];
  o.DomaineDP = ADomaine;
  for (int w = 1; w <= 52; ++w)
    if (ADomaine.Contient(w)) {
      o.OccupAvant[Semaine(w)] = AValAvant;
      o.OccupApres[Semaine(w)] = AValApres;
    }
}

TypeIntegerParSemaine TOccupationDP::GetDureeAvant(const TypeCoordGrille& ACoord) const {
  int32_t i;
  return FGrille._Lineariser(ACoord, i) ? FOccupDP[static_cast<size_t>(i)].OccupAvant : TypeIntegerParSemaine{};
}

TypeIntegerParSemaine TOccupationDP::GetDureeApres(const TypeCoordGrille& ACoord) const {
  int32_t i;
  return FGrille._Lineariser(ACoord, i) ? FOccupDP[static_cast<size_t>(i)].OccupApres : TypeIntegerParSemaine{};
}

// Lowers a run and never raises it: a stored 6 with AValeurMax 2 and a weekly 3 becomes min(6,
// max(2, 3)) = 3. The larger cap counts because the service may fit in either gap.
void TOccupationDP::SetCumulMax(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, int32_t AValeurMax,
                                const TypeIntegerParSemaine& AValeursMax, bool AAvant) {
  int32_t i;
  if (!FGrille._Lineariser(ACoord, i)) return;
  TypeIntegerParSemaine& v = AAvant ? FOccupDP[static_cast<size_t>(i)].OccupAvant : FOccupDP[static_cast<size_t>(i)].OccupApres;
  for (int w = 1; w <= 52; ++w)
    if (ADomaine.Contient(w)) v[Semaine(w)] = std::min(v[Semaine(w)], std::max(AValeurMax, AValeursMax[Semaine(w)]));
}

void TOccupationDP::GetDomainesDansSeuil(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, int32_t ADureeService,
                                         bool ADebutBloque, bool AFinBloquee, TypeDomaine& ADomaineBloqueAvant,
                                         TypeDomaine& ADomaineBloqueApres) const {
  ADomaineBloqueAvant = ADebutBloque ? ADomaine : DomaineVide;
  ADomaineBloqueApres = AFinBloquee ? ADomaine : DomaineVide;
  int32_t i;
  if (!FGrille._Lineariser(ACoord, i)) return;
  const TypeOccup& o = FOccupDP[static_cast<size_t>(i)];
  const TypeDomaine d = ADomaine * o.DomaineDP;
  for (int w = 1; w <= 52; ++w) {
    if (!d.Contient(w)) continue;
    // A run is stored as free slots plus one, so >= means too short: 2 free slots are stored as 3,
    // a service of 2 fits (2 >= 3 is false) and one of 3 does not.
    if (!ADebutBloque && ADureeService >= o.OccupAvant[Semaine(w)]) ADomaineBloqueAvant.AjouterSemaine(w);
    if (!AFinBloquee && ADureeService >= o.OccupApres[Semaine(w)]) ADomaineBloqueApres.AjouterSemaine(w);
  }
}

// --- Half-board

TContrainteDemiPension::TContrainteDemiPension(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                               TParametresDemiPension* AParametres)
    : TContrainteCousins(AContexte, ARessource, true), FParametres(AParametres) {
  FGrilleDP.InitVide();
}

TContrainteDemiPension::~TContrainteDemiPension() = default;

// Applicable must come first: it sets the window, the service duration and FGrilleDP, which
// Initialiser and AccepterCousinage use during the base Appliquer.
bool TContrainteDemiPension::Appliquer() { return Applicable() && TContrainteCousins::Appliquer(); }

bool TContrainteDemiPension::Applicable() {
  if (!FParametres) return false;
  FDebutDemiPension = FParametres->GetDebut();
  FFinDemiPension = FParametres->GetFin();
  FDureeService = FParametres->GetDuree();
  const TypeHoraire d = FContexte->FDureeEvaluee;
  const TypeGrille master = FContexte->GrilleMaster();
  const TypeHoraire premier = master.FCoordDebut.Horaire, dernier = master.FCoordFin.Horaire;
  const TypeGrille& eval = FContexte->FGrilleEval;
  // The first start is the earliest that still reaches the window: with a window from slot 4 and a
  // duration of 2, a course starting at 3 fills 3 and 4.
  FGrilleDP.Init(CoordGrille(eval.FCoordDebut.Jour, std::max(FDebutDemiPension - d + 1, premier)),
                 CoordGrille(eval.FCoordFin.Jour, std::min(FFinDemiPension, dernier)));
  if (FGrilleDP.EstVide()) return false;
  // Neither the window nor the rest of the day holds a course and the service.
  if (FFinDemiPension < d + FDureeService && dernier - FDebutDemiPension < d + FDureeService) return false;
  return true;
}

bool TContrainteDemiPension::AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
  if (!TContrainteCousins::AccepterCousinage(ACousinage, ADependance)) return false;
  const TypeCoordGrille c = ACousinage->CoordCousin;
  // The window excludes its end, and touching it is not enough: with a window starting at 4, a
  // cousin at 2 lasting 2 ends at 4 and is refused, while one at 3 lasting 2 is accepted.
  return c.Horaire < FFinDemiPension && c.Horaire + ACousinage->DureeCousin > FDebutDemiPension &&
         FGrilleDP.ContientJour(c.Jour);
}

void TContrainteDemiPension::Initialiser() {
  TContrainteCousins::Initialiser();
  FOccupationDP = std::make_unique<TOccupationDP>(FGrilleDP);
  const TypeDomaine presence = PresenceVueParLeContexte(FContexte, FRessource);
  const TypeHoraire d = FContexte->FDureeEvaluee;
  TypeIterateurGrille it;
  it.Init(FGrilleDP);
  while (it.MoveNext()) {
    const TypeCoordGrille p = it.Courante();
    // Before other courses count, the runs reach the window's edges. In a window from 4 to 10, a
    // one-slot course at 6 has 2 free slots before it, stored as 3, and 3 after it, stored as 10 -
    // 6 - 1 + 1 = 4.
    FOccupationDP->Initialiser(p, presence, std::max(0, p.Horaire - FDebutDemiPension + 1),
                               std::max(0, FFinDemiPension - p.Horaire - d + 1));
  }
}

void TContrainteDemiPension::ContribuerCousinageFixe(TCousinage* ACousinage) {
  const int32_t jour = ACousinage->CoordCousin.Jour;
  const TypeHoraire cs = ACousinage->CoordCousin.Horaire, cd = ACousinage->DureeCousin;
  const TypeHoraire d = FContexte->FDureeEvaluee;
  const TypeDomaine cw = ACousinage->DomaineCousinageMemeJour;
  const TypeHoraire premier = FContexte->GrilleMaster().FCoordDebut.Horaire;
  // Both read before this cousin changes anything.
  const TypeIntegerParSemaine apres = FOccupationDP->GetDureeApres(CoordGrille(jour, cs + cd - d));
  const TypeIntegerParSemaine avant = FOccupationDP->GetDureeAvant(CoordGrille(jour, cs));
  // A course ending before the cousin: its run after ends at the cousin, or
  // goes on after the cousin as the cousin's own run after.
  for (TypeHoraire s = std::max(FDebutDemiPension - d + 1, premier); s <= cs - d; ++s) {
    const TypeCoordGrille p = CoordGrille(jour, s);
    // In a window from 4 to 10, take a one-slot course at 4 and a cousin on slots 6 and 7. The gap
    // between them gives 6 - 4 - 1 + 1 = 2, the cousin's run after is 3 (slots 8 and 9), and the
    // course's run after falls from 6 to 3.
    if (FGrilleDP.Contient(p)) FOccupationDP->SetCumulMax(p, cw, cs - s - d + 1, apres, false);
  }
  // A course starting after the cousin: its run before starts at the cousin.
  for (TypeHoraire s = cs + cd; s <= FFinDemiPension - 1; ++s)
    FOccupationDP->SetCumulMax(CoordGrille(jour, s), cw, s - (cs + cd) + 1, avant, true);
}

void TContrainteDemiPension::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  if (!FOccupationDP || !FGrilleDP.Contient(ACoord)) return;
  TypeDomaine bloqueAvant, bloqueApres;
  // Starting at or before the window's first slot leaves no room before the course, and starting
  // on its last slot or later leaves none after it, whatever the stored runs say.
  FOccupationDP->GetDomainesDansSeuil(ACoord, ADiagCible.DomaineDiag(), FDureeService,
                                      FDebutDemiPension >= ACoord.Horaire, ACoord.Horaire >= FFinDemiPension - 1,
                                      bloqueAvant, bloqueApres);
  // A week is an obstruction only when neither side can hold the service. The presence must be
  // applied here because a side passed as blocked comes back with all the weeks asked for, present
  // or not.
  const TypeDomaine w = bloqueAvant * bloqueApres * PresenceVueParLeContexte(FContexte, FRessource);
  if (!w.EstVide()) AjouterElement(ADiagCible, TypeSymptome::_DDemiPension, FRessource, w);
}

// --- Worked days and half-days

TContrainteDJT::TContrainteDJT(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                               TParametresDemiPension* AParametres, int32_t ASeuilJour, int32_t ASeuilDemiJour)
    : TContrainteCousins(AContexte, ARessource, false),
      FSeuilJour(ASeuilJour),
      FSeuilDemiJour(ASeuilDemiJour),
      FPresenceParPlace(TCumulParPlace::CreateSansDetails(AContexte->FGrilleEval, ARessource)) {
  if (!AParametres) return;
  const auto* r = dynamic_cast<const TRessourceEvalueeKC*>(ARessource);
  const bool avecFenetre = AParametres->GetActivation() && r &&
                           AParametres->GetGenresRessources().Contient(GenreRessourceVersGenreRessourceEx(r->FContenu.Genre)) &&
                           AParametres->GetDebut() < AParametres->GetFin();
  // Both bounds fall on the same half-day place unless the half-board window is active, not empty
  // and meant for this kind of resource. Without parameters the constructor has already left, and
  // the bounds keep their defaults.
  FDebutMidi = avecFenetre ? AParametres->GetDebut() : AParametres->GetPlaceDemiJournee();
  FApresFinMidi = avecFenetre ? AParametres->GetFin() : AParametres->GetPlaceDemiJournee();
}

TContrainteDJT::~TContrainteDJT() = default;

// Packs a course into three bits per day: 4 for presence, 2 for a start no later than FDebutMidi,
// 1 for an end beyond FApresFinMidi. With bounds 5 and 7, a course on day 1 at slot 2 lasting 2
// gives 6, shifted by 3 to 48.
int32_t TContrainteDJT::Masque(int32_t AJour, TypeHoraire AHoraire, TypeHoraire ADuree) const {
  int32_t bits = 4;
  if (AHoraire <= FDebutMidi) bits |= 2;
  if (FApresFinMidi < AHoraire + ADuree) bits |= 1;
  return bits << (3 * AJour);
}

std::pair<int32_t, int32_t> TContrainteDJT::Compter(int32_t AMasque) const {
  int32_t jours = 0, demiJours = 0;
  const auto m = static_cast<uint32_t>(AMasque);
  for (int32_t j = 0; j < FContexte->GrilleMaster().FNbJours && 3 * j < 32; ++j) {
    const uint32_t bits = (m >> (3 * j)) & 7u;
    if (bits & 4u) ++jours;
    // A day with only bit 4, its course lying between the bounds, counts as one half-day. Once a
    // morning course adds bit 2, the day reads 6 and still counts one.
    demiJours += ((bits & 2u) ? 1 : 0) + ((bits & 1u) ? 1 : 0) + (bits == 4u ? 1 : 0);
  }
  return {jours, demiJours};
}

void TContrainteDJT::ContribuerCousinageFixe(TCousinage* ACousinage) {
  const int32_t m = Masque(ACousinage->CoordCousin.Jour, ACousinage->CoordCousin.Horaire, ACousinage->DureeCousin);
  TypeIterateurGrille it;
  it.Init(FContexte->FGrilleEval);
  while (it.MoveNext()) {
    const TypeCoordGrille p = it.Courante();
    // The mask goes to each start place that has weeks left, whatever its day, because the limits
    // run over the whole week. Without the over-diagnosis, weeks where the cousin is already a
    // direct obstruction are not counted.
    const TypeDomaine w = ContribuerGenant(p, ACousinage);
    if (!w.EstVide()) FPresenceParPlace->DisjonctionCumul(p, ACousinage, w, m);
  }
}

void TContrainteDJT::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  const TCumul* c = FPresenceParPlace ? FPresenceParPlace->GetCumul(ACoord) : nullptr;
  if (!c) return;
  const int32_t mc = Masque(ACoord.Jour, ACoord.Horaire, FContexte->FDureeEvaluee);
  const TypeDomaine dd = ADiagCible.DomaineDiag();
  TypeDomaine jours, demiJours;
  for (int w = 1; w <= 52; ++w) {
    if (!dd.Contient(w)) continue;
    const int32_t m = c->CumulParSemaine[Semaine(w)];
    const auto [j0, h0] = Compter(m);
    const auto [j1, h1] = Compter(m | mc);
    // A zero limit switches the test off, and the course must add a day to be reported. With a
    // limit of 4 and days 0 to 3 worked, a course on day 4 makes 5 and is reported; in a week
    // already at 5, a course on one of those days is not.
    if (FSeuilJour > 0 && j1 > FSeuilJour && j1 > j0) jours.AjouterSemaine(w);
    if (FSeuilDemiJour > 0 && h1 > FSeuilDemiJour && h1 > h0) demiJours.AjouterSemaine(w);
  }
  if (!jours.EstVide()) AjouterElement(ADiagCible, TypeSymptome::_DMaxJoursTravailles, FRessource, jours);
  if (!demiJours.EstVide()) AjouterElement(ADiagCible, TypeSymptome::_DMaxDemiJoursTravailles, FRessource, demiJours);
}

// --- The kinds

namespace {

TypeListeContraintes GenererDemiPension(TContexteEval* AContexte) {
  TypeListeContraintes l;
  int32_t n = 0;
  TParametresDemiPension* dp = ParametresDemiPensionDuContexte(AContexte);
  if (!dp || !dp->GetActivation() || dp->GetDebut() >= dp->GetFin()) return l;
  const TypeGenresRessourcesEx genres = dp->GetGenresRessources();
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees()) {
    const auto* rk = dynamic_cast<const TRessourceEvalueeKC*>(r);
    if (rk && genres.Contient(GenreRessourceVersGenreRessourceEx(rk->FContenu.Genre)))
      TMetaContrainte::AjouterALaListe(TContrainteCousins::Creer<TContrainteDemiPension>(AContexte, r, dp), l, n);
  }
  return l;
}

TypeListeContraintes GenererDJT(TContexteEval* AContexte) {
  TypeListeContraintes l;
  int32_t n = 0;
  // A null result does not stop the generation: the weekly limits come from the resource itself,
  // so they are checked even without half-board parameters.
  TParametresDemiPension* dp = ParametresDemiPensionDuContexte(AContexte);
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees()) {
    const auto* rk = dynamic_cast<const TRessourceEvalueeKC*>(r);
    if (!rk || rk->FContenu.Genre != TypeGenreRessource::Professeur) continue;
    const int32_t jours = rk->FContenu.JoursParSemaineMaximum, demiJours = rk->FContenu.DemiJoursParSemaineMaximum;
    if (jours == 0 && demiJours == 0) continue;
    TMetaContrainte::AjouterALaListe(TContrainteCousins::Creer<TContrainteDJT>(AContexte, r, dp, jours, demiJours),
                                     l, n);
  }
  return l;
}

}  // namespace

const TMetaContrainte kMetaContrainteDemiPension{"DemiPension", &GenererDemiPension};
const TMetaContrainte kMetaContrainteDJT{"DJT", &GenererDJT};

}  // namespace kc
