/*
 * Builds and evaluates three kinds of placement limits: the days a teacher is present over the
 * year, the free places between two courses of a day, and the breaks a course may not run across.
 * The generators at the end decide which evaluated resources get a constraint. After Initialiser,
 * the cousins contribute what they occupy at each place, and CalculerDiagnostic turns that into
 * symptoms for a place. The yearly limit also answers week by week through its evaluator, which
 * calls Acceptable and leaves a refusal in the constraint's FDiagSpecial for the diagnosis to pick
 * up.
 */
#include "placement/ContraintesPresenceEtPauses.h"

#include <utility>

#include "model/BaseXiKC.h"
#include "model/ParametresDemiPension.h"
#include "model/Ressources.h"
#include "placement/ContexteEvalCours.h"
#include "placement/ContraintesDemiPension.h"
#include "placement/EvaluateurCours.h"

namespace kc {

namespace {

constexpr TypeDomaine kToutesSemaines{MasqueSemaines};

// Sums the weeks of each day, so the result is a number of days in the year: one day held on weeks
// 1 and 2 and another on week 1 give 3.
int32_t NombreSemaines(const std::vector<TypeDomaine>& AJours) {
  int32_t n = 0;
  for (const TypeDomaine& d : AJours) n += d.NombreSemaines();
  return n;
}

}  // namespace

// --- Yearly presence

TContrainteMaxPresenceAnnuelle::TContrainteMaxPresenceAnnuelle(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                               int32_t ASeuilJours)
    : TContrainteCousins(AContexte, ARessource, false), FSeuilJours(ASeuilJours) {}

TContrainteMaxPresenceAnnuelle::~TContrainteMaxPresenceAnnuelle() = default;

// Cousins outside the evaluated weeks are handled too, because the limit covers the whole year and
// their days use it up.
TypeDependancesCousinages TContrainteMaxPresenceAnnuelle::DependancesGerees() const {
  using D = TypeDependanceCousinage;
  return TypeDependancesCousinages{D::cFixe, D::cSynchrone, D::cHorsDomaine, D::cHorsDomaineSelf};
}

// Whether a week can be taken depends on the other weeks chosen, since they all draw on the same
// yearly total.
TypeCategoriesContraintes TContrainteMaxPresenceAnnuelle::GetCategories() const {
  return TypeCategoriesContraintes{TypeCategorieContrainte::cCategorieContrainteInterSemaine};
}

// The evaluator keeps a plain pointer to this constraint and writes its FDiagSpecial, so it must
// not outlive it.
std::unique_ptr<TEvaluateurDomaine> TContrainteMaxPresenceAnnuelle::GetEvaluateurDomaine() {
  return std::make_unique<TEvaluateurDomaineMaxPresenceAnnuelle>(this);
}

void TContrainteMaxPresenceAnnuelle::Initialiser() {
  TContrainteCousins::Initialiser();
  // A special diagnosis with symptom _DAucune means there is none: CalculerDiagnostic adds it only
  // once the symptom has become _DMaxJoursAnnuelsRessource.
  FDiagSpecial = TypeElementDiagnostic{};
  FDiagSpecial.InitPourRessource(TypeSymptome::_DAucune, nullptr, DomaineVide);
  FPresenceJoursParPlace = TCumulParPlace::CreateSansDetails(FContexte->FGrilleEval, FRessource);
  FPresenceSeancesSoiMeme = TCumulParPlace::CreateSansDetails(FContexte->FGrilleEval, FRessource);
}

void TContrainteMaxPresenceAnnuelle::ContribuerCousinageFixe(TCousinage* ACousinage) {
  const int32_t jour = ACousinage->CoordCousin.Jour;
  // The day becomes a bit of a 32-bit signed mask, so days from 31 up are left out, as are
  // negative ones.
  if (jour < 0 || jour >= 31) return;
  TypeIterateurGrille it;
  it.Init(FContexte->FGrilleEval);
  while (it.MoveNext()) {
    const TypeCoordGrille p = it.Courante();
    // Only the weeks not yet recorded for this cousin at this place are added, which avoids
    // recording it twice.
    AjouterGenantSurPlace(p, ACousinage, ACousinage->DomaineCousinageTousJours - DomaineDejaGenantDirect(p, ACousinage));
    // The bits are joined, not summed, so a day with several courses counts once: two cousins on
    // day 2 both bring 4 and the mask stays 4.
    FPresenceJoursParPlace->DisjonctionCumul(p, ACousinage, ACousinage->DomaineCousinageMemeJour, 1 << jour);
  }
}

void TContrainteMaxPresenceAnnuelle::ContribuerCousinageHorsDomaine(TCousinage* ACousinage, bool AEstSelf) {
  const int32_t jour = ACousinage->CoordCousin.Jour;
  if (jour < 0 || jour >= 31) return;
  const auto* k = dynamic_cast<const TCousinageKC*>(ACousinage);
  // The evaluated weeks the course itself holds, kept apart because Acceptable must count them
  // only on the weeks that are not being tested again.
  const TypeDomaine coursSoiMeme =
      FContexte->FDomaineEvalue * (k ? k->FContenuCours.DomaineCours : ACousinage->DomaineCousinageTousJours);
  TypeIterateurGrille it;
  it.Init(FContexte->FGrilleEval);
  while (it.MoveNext()) {
    const TypeCoordGrille p = it.Courante();
    // The cousin's own weeks lie outside the evaluated ones, so it is recorded as being in the way
    // on all the evaluated weeks.
    AjouterGenantSurPlace(p, ACousinage, FContexte->FDomaineEvalue);
    FPresenceJoursParPlace->DisjonctionCumul(p, ACousinage, ACousinage->DomaineCousinageTousJours, 1 << jour);
    if (AEstSelf) FPresenceSeancesSoiMeme->DisjonctionCumul(p, ACousinage, coursSoiMeme, 1 << jour);
  }
}

// Turns the masks per week into weeks per day: a mask of 5 in week 3 puts week 3 in days 0 and 2.
// The result has one entry per day of the master grid, even for days without presence, and weeks
// outside the cumul's domain bring nothing.
std::vector<TypeDomaine> TContrainteMaxPresenceAnnuelle::JoursDuCumul(const TCumul& ACumul, TypeDomaine ADomaine) const {
  const int32_t nbJours = FContexte->GrilleMaster().FNbJours;
  std::vector<TypeDomaine> jours(static_cast<size_t>(nbJours > 0 ? nbJours : 0));
  const TypeDomaine d = ADomaine * ACumul.Domaine;
  for (int w = 1; w <= 52; ++w) {
    if (!d.Contient(w)) continue;
    const auto m = static_cast<uint32_t>(ACumul.CumulParSemaine[static_cast<size_t>(w - 1)]);
    for (int32_t j = 0; j < nbJours && j < 32; ++j)
      if ((m >> j) & 1u) jours[static_cast<size_t>(j)].AjouterSemaine(w);
  }
  return jours;
}

// A resource of another type has no presence weeks of its own, so no week is excluded for it.
TypeDomaine TContrainteMaxPresenceAnnuelle::DomainePresence() const {
  const auto* r = dynamic_cast<const TRessourceEvalueeKC*>(FRessource);
  return r ? r->FDomainePresence : kToutesSemaines;
}

// Once the total has reached the limit, a further day would exceed it, while a day already counted
// costs nothing. With a limit of 3 and day 0 held on weeks 1 and 2 and day 1 on week 1, a place on
// day 0 is reported for week 3 but not for week 2.
void TContrainteMaxPresenceAnnuelle::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  const TCumul* c = FPresenceJoursParPlace ? FPresenceJoursParPlace->GetCumul(ACoord) : nullptr;
  if (!c) return;
  const std::vector<TypeDomaine> jours = JoursDuCumul(*c, kToutesSemaines);
  const auto* contexte = dynamic_cast<const TContexteEvalCours*>(FContexte);
  // Evaluated weeks outside the course's potential domain are reported even when they are not
  // weeks of presence.
  const TypeDomaine horsPotentiel =
      contexte ? FContexte->FDomaineEvalue - contexte->FContenuCoursEvalue.DomainePotentiel : DomaineVide;
  if (NombreSemaines(jours) >= FSeuilJours) {
    const TypeDomaine dejaCeJour = ACoord.Jour >= 0 && static_cast<size_t>(ACoord.Jour) < jours.size()
                                       ? jours[static_cast<size_t>(ACoord.Jour)]
                                       : DomaineVide;
    const TypeDomaine x = (ADiagCible.DomaineDiag() * (DomainePresence() + horsPotentiel)) - dejaCeJour;
    if (x.EstVide()) return;
    TypeElementDiagnostic e;
    e.InitPourRessource(TypeSymptome::_DMaxJoursAnnuelsRessource, FRessource, x);
    ADiagCible.Ajouter(e);
  }
  if (FDiagSpecial.Symptome == TypeSymptome::_DMaxJoursAnnuelsRessource) ADiagCible.Ajouter(FDiagSpecial);
}

// Compares the yearly total before and after adding the tested weeks on the place's day, and
// refuses only when the total both exceeds the limit and grows. With a limit of 100 and 99 days
// counted, two new days give 101 and are refused; if the teacher already comes on those days, the
// total stays at 99 and they are accepted.
bool TContrainteMaxPresenceAnnuelle::Acceptable(const TypeCoordGrille& ACoord, bool AAvecDomaineResidu,
                                                TypeDomaine ADomaine) const {
  const TypeDomaine d2 = ADomaine * DomainePresence();
  const TCumul* c = FPresenceJoursParPlace ? FPresenceJoursParPlace->GetCumul(ACoord) : nullptr;
  // Weeks outside the presence domain don't count towards the limit, and without a cumul there is
  // nothing to compare.
  if (d2.EstVide() || !c) return true;
  std::vector<TypeDomaine> jours = JoursDuCumul(*c, kToutesSemaines);
  if (AAvecDomaineResidu && FPresenceSeancesSoiMeme)
    if (const TCumul* soi = FPresenceSeancesSoiMeme->GetCumul(ACoord)) {
      // The course's own days are added only on the weeks not being tested, since the tested weeks
      // are counted at the new place instead. Both lists have one entry per day of the master
      // grid, so they share their index.
      const std::vector<TypeDomaine> soiMeme = JoursDuCumul(*soi, kToutesSemaines - d2);
      for (size_t j = 0; j < jours.size(); ++j) jours[j] = jours[j] + soiMeme[j];
    }
  const int32_t avant = NombreSemaines(jours);
  if (ACoord.Jour >= 0 && static_cast<size_t>(ACoord.Jour) < jours.size())
    jours[static_cast<size_t>(ACoord.Jour)] = jours[static_cast<size_t>(ACoord.Jour)] + d2;
  const int32_t apres = NombreSemaines(jours);
  return !(apres > FSeuilJours && apres > avant);
}

void TEvaluateurDomaineMaxPresenceAnnuelle::Initialiser(const TypeCoordGrille& ACoord, TypeDomaine) {
  FCoord = ACoord;
  FSemainesRefusees = DomaineVide;
  // Stays true until AccepterSemaine accepts a first week for this place.
  FToutRefuse = true;
}

void TEvaluateurDomaineMaxPresenceAnnuelle::ContribuerSemaine(int32_t, TypeValeurSemaine&) {}

TypeAcceptationSemaine TEvaluateurDomaineMaxPresenceAnnuelle::AccepterSemaine(int32_t ASemaine,
                                                                              bool AAvecDomaineResidu,
                                                                              TypeDomaine ADomaineSupp) {
  // The week is tested together with the weeks of ADomaineSupp: taken one at a time, each could
  // fit within the limit while their sum goes beyond it.
  TypeDomaine d = ADomaineSupp;
  d.AjouterSemaine(ASemaine);
  if (FContrainte->Acceptable(FCoord, AAvecDomaineResidu, d)) {
    FToutRefuse = false;
    return TypeAcceptationSemaine::cSemaineAcceptee;
  }
  FSemainesRefusees.AjouterSemaine(ASemaine);
  return TypeAcceptationSemaine::cSemaineRefusee;
}

// Acts only if no week was accepted since Initialiser and a tested week was refused. The result
// goes into the constraint, where CalculerDiagnostic reads it, so this has to run first.
void TEvaluateurDomaineMaxPresenceAnnuelle::CompleterDiagnosticToutRefuseCauseResidu(TypeDomaine ADomaineTeste) {
  const TypeDomaine refusees = ADomaineTeste * FSemainesRefusees;
  if (!FToutRefuse || refusees.EstVide()) return;
  FContrainte->FDiagSpecial = TypeElementDiagnostic{};
  FContrainte->FDiagSpecial.InitPourRessource(TypeSymptome::_DMaxJoursAnnuelsRessource, FContrainte->FRessource,
                                              refusees);
}

// --- Spacing

TContrainteEspacementCours::TContrainteEspacementCours(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                       TParametresDemiPension* AParametres)
    : TContrainteCousins(AContexte, ARessource, true), FParametres(AParametres) {}

TypeDependancesCousinages TContrainteEspacementCours::DependancesGerees() const {
  return TypeDependancesCousinages{TypeDependanceCousinage::cFixe};
}

void TContrainteEspacementCours::Initialiser() {
  using G = TypeGenreRessource;
  TContrainteCousins::Initialiser();
  // A spacing of 0 makes the contribution loop empty, so a resource of another genre or missing
  // parameters block nothing.
  FEspacement = 0;
  const auto* r = dynamic_cast<const TRessourceEvalueeKC*>(FRessource);
  if (!r || !FParametres) return;
  const G g = r->FContenu.Genre;
  if (g == G::Professeur) FEspacement = FParametres->GetEspacementMinimumProfesseur();
  else if (g == G::Classe || g == G::TD || g == G::Option) FEspacement = FParametres->GetEspacementMinimumClasse();
}

// Marks the starts that leave fewer than FEspacement free places before or after the cousin. For a
// cousin on places 10 and 11, a course of 2 places and a spacing of 2, starts 8 and 7 are marked
// before it and 12 and 13 after it; start 6 leaves places 8 and 9 free and is allowed. Starts
// outside the evaluation grid are skipped.
void TContrainteEspacementCours::ContribuerCousinageFixe(TCousinage* ACousinage) {
  const int32_t jour = ACousinage->CoordCousin.Jour;
  const TypeHoraire cs = ACousinage->CoordCousin.Horaire, cd = ACousinage->DureeCousin;
  const TypeHoraire d = FContexte->FDureeEvaluee;
  const TypeGrille& eval = FContexte->FGrilleEval;
  for (TypeHoraire k = 0; k < FEspacement; ++k) {
    if (cs - k - d >= eval.FCoordDebut.Horaire) ContribuerGenant(CoordGrille(jour, cs - k - d), ACousinage);
    if (cs + cd + k <= eval.FCoordFin.Horaire) ContribuerGenant(CoordGrille(jour, cs + cd + k), ACousinage);
  }
}

void TContrainteEspacementCours::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  if (!FGenantsParPlace) return;
  const TypeDomaine dd = ADiagCible.DomaineDiag();
  if (dd.EstVide()) return;
  // A place holds a chained list of cousins; those whose weeks don't meet the diagnosed ones are
  // passed over.
  for (const TInfoPlace* i = FGenantsParPlace->GetInfo(ACoord); i; i = i->FInfoSuivante) {
    if (!i->Concerne(dd)) continue;
    if (const TCousinage* c = CousinageDeReference(i->Reference))
      ADiagCible.AjouterCousinageMemeJour(TypeSymptome::_DEspacementCours, *c);
  }
}

// --- Breaks

bool TContrainteRecreation::Appliquer() {
  // The list is rebuilt on each call so that it holds no break twice; without parameters or an
  // active break the constraint does not apply.
  FRecres.clear();
  if (!FParametres) return false;
  for (TypePause p = 1; p <= 4; ++p)
    if (FParametres->GetPauseActive(p)) FRecres.push_back(FParametres->GetPausePlace(p));
  return !FRecres.empty();
}

void TContrainteRecreation::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  const TypeDomaine dd = ADiagCible.DomaineDiag();
  if (dd.EstVide()) return;
  // Last place taken by the course. A break stands just before its place r, so it is crossed when
  // the course starts before r and still covers r: with r = 4, a start at 2 crosses it with 3
  // places but not with 2, and a start at 4 doesn't.
  const TypeHoraire fin = ACoord.Horaire + FContexte->FDureeEvaluee - 1;
  for (TypeHoraire r : FRecres)
    if (ACoord.Horaire < r && r <= fin) {
      TypeElementDiagnostic e;
      e.InitPourCours(TypeSymptome::_DPauses, dd);
      ADiagCible.Ajouter(e);
      // One crossed break is enough, as the symptom covers all the diagnosed weeks.
      return;
    }
}

// --- The kinds

namespace {

// Only teachers with a positive yearly maximum get the constraint; 0 means no limit.
TypeListeContraintes GenererMaxPresenceAnnuelle(TContexteEval* AContexte) {
  TypeListeContraintes l;
  int32_t n = 0;
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees()) {
    const auto* rk = dynamic_cast<const TRessourceEvalueeKC*>(r);
    if (rk && rk->FContenu.Genre == TypeGenreRessource::Professeur && rk->FContenu.JoursParAnMaximum > 0)
      TMetaContrainte::AjouterALaListe(
          TContrainteCousins::Creer<TContrainteMaxPresenceAnnuelle>(AContexte, r, rk->FContenu.JoursParAnMaximum), l, n);
  }
  return l;
}

TypeListeContraintes GenererEspacementCours(TContexteEval* AContexte) {
  using G = TypeGenreRessource;
  TypeListeContraintes l;
  int32_t n = 0;
  TParametresDemiPension* dp = ParametresDemiPensionDuContexte(AContexte);
  if (!dp) return l;
  const bool profs = dp->GetEspacementMinimumProfesseur() > 0, classes = dp->GetEspacementMinimumClasse() > 0;
  // Each spacing is tested for its own genres, so a spacing set for teachers alone makes no
  // constraint for classes.
  if (!profs && !classes) return l;
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees()) {
    const auto* rk = dynamic_cast<const TRessourceEvalueeKC*>(r);
    if (!rk) continue;
    const G g = rk->FContenu.Genre;
    if ((profs && g == G::Professeur) || (classes && (g == G::Classe || g == G::TD || g == G::Option)))
      TMetaContrainte::AjouterALaListe(TContrainteCousins::Creer<TContrainteEspacementCours>(AContexte, r, dp), l, n);
  }
  return l;
}

TypeListeContraintes GenererRecreation(TContexteEval* AContexte) {
  TypeListeContraintes l;
  int32_t n = 0;
  const auto* c = dynamic_cast<const TContexteEvalCours*>(AContexte);
  // Attached to the course rather than to a resource, so there is one at most. The parameters may
  // be null, in which case Appliquer answers false.
  if (c && c->FContenuCoursEvalue.RespecterPauses)
    TMetaContrainte::AjouterALaListe(std::make_unique<TContrainteRecreation>(AContexte, ParametresDemiPensionDuContexte(AContexte)), l, n);
  return l;
}

}  // namespace

const TMetaContrainte kMetaContrainteMaxPresenceAnnuelle{"MaxPresenceAnnuelle", &GenererMaxPresenceAnnuelle};
const TMetaContrainte kMetaContrainteEspacementCours{"EspacementCours", &GenererEspacementCours};
const TMetaContrainte kMetaContrainteRecreation{"Recreation", &GenererRecreation};

}  // namespace kc
