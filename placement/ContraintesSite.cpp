/*
 * Derives placement limits from the sites where the evaluated course and its cousins take place:
 * travel within a day, travel over days or weeks, changes of site allowed only at breaks, and the
 * number of changes in a day. The generators read the course's sites once and create a constraint
 * for each suitable resource. For a cousin, AccepterCousinage must run first, because it loads
 * FSitesDuCousin, which the contribution then reads. Contributions fill tables or lists per place,
 * and CalculerDiagnostic reads them to report the weeks at fault.
 */
#include "placement/ContraintesSite.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "model/BaseXiKC.h"
#include "model/ParametresSite.h"
#include "model/ParametresTemps.h"
#include "model/TrajetsSites.h"
#include "placement/ContexteEvalCours.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// Weeks are numbered 1 to 52, while the arrays per week are indexed from 0; IndexSemaine makes the
// step between them.
constexpr int kNbSemaines = 52;

// Calls AFaire(w) for each week w (1..52) of the set, in order.
template <class F>
void PourChaqueSemaine(TypeDomaine ADomaine, F&& AFaire) {
  // Bit w of the mask stands for week w. Each turn takes the lowest set bit and then clears it: a
  // mask with bits 1 and 3 calls AFaire(1), then AFaire(3).
  for (uint64_t m = ADomaine.Masque(); m; m &= m - 1) AFaire(__builtin_ctzll(m));
}

// The week must be at least 1, since 0 would wrap round to a huge index.
size_t IndexSemaine(int ASemaine) { return static_cast<size_t>(ASemaine - 1); }

// A number outside the year gives the empty set.
TypeDomaine UneSemaine(int ASemaine) {
  TypeDomaine d;
  if (ASemaine >= 1 && ASemaine <= kNbSemaines) d.AjouterSemaine(ASemaine);
  return d;
}

// Sites constrain only teachers and class-like resources; a resource of another type or genre is
// refused.
bool GenreConcerne(const TRessourceEvaluee* ARessource) {
  const auto* r = dynamic_cast<const TRessourceEvalueeKC*>(ARessource);
  if (!r) return false;
  const G g = r->FContenu.Genre;
  return g == G::Professeur || g == G::Classe || g == G::TD || g == G::Option;
}

// A travel as (kind, value): kind 0 none, 1 places, 2 days, 3 coded weeks.
struct TypeTrajet {
  uint8_t Genre = 0;
  int64_t Valeur = 0;
};

// The direction counts: the travel from A to B is asked for separately from the one from B to A.
// The value is widened to 64 bits so that later sums of places or days don't overflow.
TypeTrajet TrajetEntreSites(TBaseXiKC* ABaseXi, uint32_t ASiteA, uint32_t ASiteB) {
  TypeTrajet t;
  int32_t valeur = 0;
  ABaseXi->RequetesSites()->GetDureeTrajet(ASiteA, ASiteB, t.Genre, valeur);
  t.Valeur = valeur;
  return t;
}

// Gives 0, meaning no travel, when the travel is expressed in another kind of unit.
int64_t ValeurSiGenre(const TypeTrajet& ATrajet, uint8_t AGenre) {
  return ATrajet.Genre == AGenre ? ATrajet.Valeur : 0;
}

}  // namespace

// Reduces a list of sites to one number per week: 0 for no site, the site's number when it is the
// only one, -1 when there are several. Site 5 on weeks 1 and 2 with site 7 on week 2 gives 5 for
// week 1 and -1 for week 2. Once at -1, a week stays there.
TypeSiteParSemaine SiteParSemaine(const TypeCardinalDomaineDynArray& ASites) {
  TypeSiteParSemaine r;
  for (const TypeCardinalDomaine& s : ASites) {
    r.Domaine.AjouterDomaine(s.Domaine);
    PourChaqueSemaine(s.Domaine, [&](int w) {
      int32_t& v = r.Sites[IndexSemaine(w)];
      v = v == 0 ? static_cast<int32_t>(s.Numero) : (v == static_cast<int32_t>(s.Numero) ? v : -1);
    });
  }
  return r;
}

// --- TContrainteSite

TContrainteSite::TContrainteSite(TContexteEval* AContexte, bool AContrainteMemeJour,
                                 const TypeCardinalDomaineDynArray* ASitesConcernes, TRessourceEvaluee* ARessource)
    : TContrainteCousins(AContexte, ARessource, AContrainteMemeJour),
      FSitesConcernes(ASitesConcernes ? *ASitesConcernes : GetSitesConcernesCoursEvalue(AContexte)) {}

// Only the concrete classes can be created this way; their Create functions are what the
// generators pass to _GenererContraintes.
std::unique_ptr<TContrainteSite> TContrainteSite::Create(TContexteEval*, TRessourceEvaluee*,
                                                         const TypeCardinalDomaineDynArray&) {
  throw EAbstractError("Classe abstraite, les dérivées doivent appeler CreateInterne");
}

// Null when the context is not a course evaluation, so callers test it before use.
TBaseXiKC* TContrainteSite::BaseXi() const {
  const auto* c = dynamic_cast<const TContexteEvalCours*>(FContexte);
  return c ? c->FBaseXi : nullptr;
}

// A failed request or a missing base gives an empty list, and sites without a week are dropped. An
// empty result therefore means that no site is to be taken into account.
TypeCardinalDomaineDynArray TContrainteSite::SitesDuCours(TBaseXiKC* ABaseXi, uint32_t ACours, TypeDomaine ADomaine) {
  TypeCardinalDomaineDynArray sites;
  if (!ABaseXi || !ABaseXi->RequetesSites()->GetDomainesParSite(ACours, ADomaine, sites, false)) return {};
  std::erase_if(sites, [](const TypeCardinalDomaine& s) { return s.Domaine.EstVide(); });
  return sites;
}

// Also empty when the management of sites is switched off, which makes _GenererContraintes create
// nothing.
TypeCardinalDomaineDynArray TContrainteSite::GetSitesConcernesCoursEvalue(TContexteEval* AContexte) {
  const auto* c = dynamic_cast<const TContexteEvalCours*>(AContexte);
  if (!c || !c->FBaseXi || !c->FBaseXi->ParametresSite()->EstActive()) return {};
  return SitesDuCours(c->FBaseXi, c->FCoursEvalue, c->FDomaineEvalue);
}

TypeDependancesCousinages TContrainteSite::DependancesGerees() const {
  return {TypeDependanceCousinage::cFixe, TypeDependanceCousinage::cSynchrone};
}

// The values are given in the order of the fields of TypePositions; changing one order without the
// other would mix up hours and lengths.
TContrainteSite::TypePositions TContrainteSite::Positions(const TCousinage* ACousinage) const {
  return {ACousinage->CoordCousin.Jour,
          ACousinage->CoordCousin.Horaire,
          ACousinage->DureeCousin,
          FContexte->FDureeEvaluee,
          FContexte->FGrilleEval.FCoordDebut.Horaire,
          FContexte->FGrilleEval.FCoordFin.Horaire};
}

// Besides answering, loads the cousin's sites for the contribution that follows. The list is
// cleared first so that a refused cousin doesn't leave the sites of the one before it.
bool TContrainteSite::AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
  FSitesDuCousin.clear();
  if (!TContrainteCousins::AccepterCousinage(ACousinage, ADependance)) return false;
  if (!GenreConcerne(ACousinage->RessourceEvaluee)) return false;
  // A same-day constraint looks only at the weeks of the same-day relation, the others at those of
  // all days.
  const TypeDomaine semaines =
      FContrainteMemeJour ? ACousinage->DomaineCousinageMemeJour : ACousinage->DomaineCousinageTousJours;
  FSitesDuCousin = SitesDuCours(BaseXi(), NumeroCousin(ACousinage), semaines);
  return !FSitesDuCousin.empty();
}

// --- Kind 11: travel

TContrainteSiteTrajet::TContrainteSiteTrajet(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                             const TypeCardinalDomaineDynArray* ASitesConcernes)
    : TContrainteSite(AContexte, true, ASitesConcernes, ARessource) {}

std::unique_ptr<TContrainteSite> TContrainteSiteTrajet::Create(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                               const TypeCardinalDomaineDynArray& ASitesConcernes) {
  return TContrainteCousins::Creer<TContrainteSiteTrajet>(AContexte, ARessource, &ASitesConcernes);
}

// Works out the travel needed in each week, then blocks the starts that leave too few places for
// it on either side of the cousin.
void TContrainteSiteTrajet::ContribuerCousinageFixe(TCousinage* ACousinage) {
  TBaseXiKC* base = BaseXi();
  if (!base) return;
  // Per week, the travel in places from the course to the cousin (before it)
  // and back (after it); 64 bits, as a travel may be as long as an Integer.
  std::array<int64_t, kNbSemaines> aller{}, retour{};
  TypeDomaine u;
  for (const TypeCardinalDomaine& s : FSitesDuCousin)
    for (const TypeCardinalDomaine& t : FSitesConcernes) {
      const TypeDomaine communes = s.Domaine * t.Domaine;
      // No travel is needed within one site, nor between sites that the two courses never use in
      // the same week.
      if (s.Numero == t.Numero || communes.EstVide()) continue;
      u.AjouterDomaine(communes);
      const TypeTrajet vers = TrajetEntreSites(base, t.Numero, s.Numero);
      const TypeTrajet depuis = TrajetEntreSites(base, s.Numero, t.Numero);
      PourChaqueSemaine(communes, [&](int w) {
        // Only travels counted in places matter here; the others leave 0, which makes the loops
        // below empty. Travels in days or weeks belong to TContrainteSiteTrajetLong.
        if (vers.Genre == 1) aller[IndexSemaine(w)] = vers.Valeur;
        if (depuis.Genre == 1) retour[IndexSemaine(w)] = depuis.Valeur;
      });
    }
  const TypePositions q = Positions(ACousinage);
  const int64_t cs = q.Horaire, cd = q.Duree, d = q.DureeEvaluee, premier = q.PremierHoraire,
                dernier = q.DernierHoraire;
  // With a cousin on places 10 and 11, a course of 2 places and a travel of 3 each way, starts 6
  // to 8 are blocked before it and 12 to 14 after it. Start 5 leaves places 7 to 9 free, and start
  // 15 leaves 12 to 14. The bounds are cut to the evaluation grid, so a very long travel doesn't
  // lengthen the loops.
  PourChaqueSemaine(u, [&](int w) {
    const TypeDomaine semaine = UneSemaine(w);
    // Start slots from which the course would end too late to reach the cousin.
    for (int64_t s = std::max(cs - d - aller[IndexSemaine(w)] + 1, premier); s <= cs - d; ++s)
      AjouterGenantSurPlace(CoordGrille(q.Jour, static_cast<TypeHoraire>(s)), ACousinage, semaine);
    // Start slots too early after the cousin to come back.
    for (int64_t s = cs + cd; s <= std::min(cs + cd + retour[IndexSemaine(w)] - 1, dernier); ++s)
      AjouterGenantSurPlace(CoordGrille(q.Jour, static_cast<TypeHoraire>(s)), ACousinage, semaine);
  });
}

// Reports each recorded cousin only on the weeks that its record shares with the diagnosed ones.
void TContrainteSiteTrajet::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  const TypeDomaine dd = ADiagCible.DomaineDiag();
  if (!FGenantsParPlace || dd.EstVide()) return;
  for (const TInfoPlace* i = FGenantsParPlace->GetInfo(ACoord); i; i = i->FInfoSuivante) {
    if (!i->Concerne(dd)) continue;
    if (const TCousinage* c = CousinageDeReference(i->Reference))
      ADiagCible.AjouterCousinageSurDomaine(TypeSymptome::_DSitesDureeTrajet, *c, i->Domaine * dd);
  }
}

// --- Kind 12: long travel

bool TypeInterdiction::Contient(const TypeCoordGrille& ACoord) const {
  // The ban is one continuous stretch of the week, so the hours matter only on its first and last
  // days: from day 1 place 5 to day 3 place 2, all of day 2 is banned.
  if (ACoord.Jour < JourDebut || ACoord.Jour > JourFin) return false;
  if (ACoord.Jour == JourDebut && ACoord.Horaire < HoraireDebut) return false;
  if (ACoord.Jour == JourFin && ACoord.Horaire > HoraireFin) return false;
  return true;
}

// Not a same-day constraint, as these travels reach other days and weeks; the cousin's sites are
// thus read over the weeks of all days.
TContrainteSiteTrajetLong::TContrainteSiteTrajetLong(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                     const TypeCardinalDomaineDynArray* ASitesConcernes)
    : TContrainteSite(AContexte, false, ASitesConcernes, ARessource) {}

std::unique_ptr<TContrainteSite> TContrainteSiteTrajetLong::Create(TContexteEval* AContexte,
                                                                   TRessourceEvaluee* ARessource,
                                                                   const TypeCardinalDomaineDynArray& ASitesConcernes) {
  return TContrainteCousins::Creer<TContrainteSiteTrajetLong>(AContexte, ARessource, &ASitesConcernes);
}

// Cousins outside the evaluated weeks are needed too, because a travel of several days can run
// from their week into an evaluated one.
TypeDependancesCousinages TContrainteSiteTrajetLong::DependancesGerees() const {
  using D = TypeDependanceCousinage;
  return {D::cFixe, D::cSynchrone, D::cHorsDomaine, D::cHorsDomaineSelf};
}

// Needs no treatment of its own: the bans are dated from the cousin's week, whether or not that
// week is evaluated.
void TContrainteSiteTrajetLong::ContribuerCousinageHorsDomaine(TCousinage* ACousinage, bool) {
  ContribuerCousinageFixe(ACousinage);
}

// Moves ANbJours from the cousin's day, then comes back towards it until it meets a working day.
// The result is a shift in weeks and a day of the grid. The base is used without a test, so
// callers must have checked it.
void TContrainteSiteTrajetLong::DecalerJour(int32_t AJourCousin, int64_t ANbJours, int64_t& ADecalageSemaines,
                                            int32_t& AJour) const {
  TBaseXiKC* base = BaseXi();
  const TJoursOuvres* ouvres = base->ParametresTemps()->GetJoursOuvres();
  // Days 0..6 from Monday; the cousin's day is a working day of the grid.
  const int64_t jourCousin = ouvres->IJourDansLaGrilleEnIJourKC(AJourCousin) - 1;
  const int64_t x = jourCousin + ANbJours;
  // Division rounded down, so that the day stays within 0 to 6 for negative shifts too: x = -1
  // gives week -1 and day 6, x = -7 gives week -1 and day 0.
  int64_t semaine = x >= 0 ? x / 7 : -((-x + 6) / 7);
  int64_t jour = x - 7 * semaine;
  // The step goes against the shift, so the search always ends at the cousin's own day at the
  // latest. From day 4 shifted by 2, with days 5 and 6 not worked, it passes 6 and 5 and stops at
  // 4.
  const int64_t pas = ANbJours >= 0 ? -1 : 1;
  while (!(semaine == 0 && jour == jourCousin) && !ouvres->EstUnJourOuvre(static_cast<int>(jour + 1))) {
    jour += pas;
    if (jour < 0) {
      jour = 6;
      --semaine;
    } else if (jour > 6) {
      jour = 0;
      ++semaine;
    }
  }
  ADecalageSemaines = semaine;
  AJour = ouvres->IJourKCEnIJourDansLaGrille(static_cast<int>(jour + 1), 1);
}

// Records one ban within a single week, with the days on which it doesn't apply because the
// evaluated resource has no link with the cousin's.
void TContrainteSiteTrajetLong::AjouterInterdiction(TCousinage* ACousinage, int32_t ASemaineCousin, int64_t ASemaine,
                                                    int32_t AJourDebut, TypeHoraire AHoraireDebut, int32_t AJourFin,
                                                    TypeHoraire AHoraireFin) {
  TypeInterdiction i;
  i.Semaine = static_cast<int32_t>(ASemaine);
  i.JourDebut = AJourDebut;
  i.HoraireDebut = AHoraireDebut;
  i.JourFin = AJourFin;
  i.HoraireFin = AHoraireFin;
  // The cousin is only pointed to, and CalculerDiagnostic dereferences it later, so it must live
  // as long as the list of bans.
  i.Cousinage = ACousinage;
  // The days on which the evaluated resource does not meet the cousin's.
  const auto* cousinage = dynamic_cast<const TCousinageKC*>(ACousinage);
  const TRessourceEvalueeKC* evaluee = cousinage ? cousinage->RessourceEvalueeKC() : nullptr;
  const TRessourceKC* cousine = cousinage ? cousinage->RessourceCousineKC() : nullptr;
  const auto* contexte = dynamic_cast<const TContexteEvalCours*>(FContexte);
  const TContexteMasterKC* master = contexte ? contexte->ContexteMasterKC() : nullptr;
  const int32_t jourCousin = ACousinage->CoordCousin.Jour;
  for (int32_t g = std::max(AJourDebut, 0); g <= std::min(AJourFin, 6); ++g) {
    // The same resource counts as linked to itself directly only on the cousin's day; for the
    // other days the master context has to confirm the link. Without that context, those other
    // days are excluded.
    const bool memeRessource = evaluee && cousine && evaluee->FNumero == cousine->FNumero && g == jourCousin;
    const bool liees = master && evaluee && cousine &&
                       master->SontLiees(evaluee->FNumero, g, i.Semaine, cousine->FNumero, jourCousin, ASemaineCousin);
    // One bit per day: a ban over days 1 to 3 with no link on day 3 sets the bit of value 8.
    if (!memeRessource && !liees) i.JoursExclus |= static_cast<uint8_t>(1u << g);
  }
  if (FInterdictions.size() == FInterdictions.capacity()) FInterdictions.reserve(FInterdictions.capacity() + 30);
  FInterdictions.push_back(i);
  // Kept equal to the size of the list, so a ban must be added through this method.
  FNbInterdictions = static_cast<int32_t>(FInterdictions.size());
}

// Turns each travel in days or weeks between a cousin's site and a site of the course into a
// stretch of banned time around the cousin, then cuts that stretch into weeks.
void TContrainteSiteTrajetLong::ContribuerCousinageFixe(TCousinage* ACousinage) {
  TBaseXiKC* base = BaseXi();
  if (!base) return;
  const int32_t jourCousin = ACousinage->CoordCousin.Jour;
  const TypeHoraire cs = ACousinage->CoordCousin.Horaire;
  const TypeHoraire premier = FContexte->FGrilleEval.FCoordDebut.Horaire;
  const TypeHoraire dernier = FContexte->FGrilleEval.FCoordFin.Horaire;
  for (const TypeCardinalDomaine& s : FSitesDuCousin)
    for (const TypeCardinalDomaine& t : FSitesConcernes) {
      // The weeks of the two sites are not compared here, because the course may be in another
      // week than the cousin; dansSite checks the week of each ban instead.
      if (s.Numero == t.Numero) continue;
      const TypeTrajet vers = TrajetEntreSites(base, t.Numero, s.Numero);
      const TypeTrajet depuis = TrajetEntreSites(base, s.Numero, t.Numero);
      const int64_t aj2 = ValeurSiGenre(vers, 2), as3 = ValeurSiGenre(vers, 3);
      const int64_t rj2 = ValeurSiGenre(depuis, 2), rs3 = ValeurSiGenre(depuis, 3);
      // Days before and after the cousin that the travels take.
      int64_t avant = aj2;
      // A travel of n weeks reaches back to day 0 of the week n - 1 weeks earlier. For a cousin on
      // day 2 and n = 1 this gives 3 days, that is a shift of 2 days back to day 0; n = 2 gives 10
      // days and day 0 of the week before. The longer of the two kinds wins.
      if (as3 > 0) avant = std::max(avant, jourCousin + 7 * as3 - 6);
      int64_t apres = rj2;
      // Towards the future, the stretch runs to day 5 of the week n - 1 weeks later: for a cousin
      // on day 2 and n = 1 it takes 4 days, a shift of 3 to day 5. From day 6 with n = 1 it gives
      // 0 and adds nothing.
      if (rs3 > 0) apres = std::max(apres, 7 * rs3 - jourCousin - 1);
      if (avant == 0 && apres == 0) continue;
      int64_t semaineFin = 0, semaineDebut = 0;
      int32_t jourFin = jourCousin, jourDebut = jourCousin;
      // These bounds serve the side without a travel. With a travel only before, the ban ends just
      // before the cousin; with one only after, it begins at the cousin's first place.
      TypeHoraire horaireFin = cs - 1, horaireDebut = cs;
      // The cousin's own day counts as the first day, hence the shift of one day less: a travel of
      // 1 day bans only the rest of that day.
      if (apres >= 1) {
        DecalerJour(jourCousin, apres - 1, semaineFin, jourFin);
        horaireFin = dernier;
      }
      if (avant >= 1) {
        DecalerJour(jourCousin, -(avant - 1), semaineDebut, jourDebut);
        horaireDebut = premier;
      }
      // The stretch is cut by week because a ban carries a single week. For a cousin of week 10
      // with a stretch from week 9 to week 11, week 9 is banned from jourDebut to day 6, week 10
      // whole, and week 11 from day 0 to jourFin.
      PourChaqueSemaine(s.Domaine, [&](int w) {
        const int64_t debut = w + semaineDebut;
        const int64_t fin = w + semaineFin;
        // A week counts only if it belongs to the year and the course is on this site then; this
        // also stops stretches that run past week 1 or 52.
        auto dansSite = [&](int64_t semaine) {
          return semaine >= 1 && semaine <= kNbSemaines && t.Domaine.Contient(static_cast<int>(semaine));
        };
        if (debut == fin) {
          if (dansSite(debut)) AjouterInterdiction(ACousinage, w, debut, jourDebut, horaireDebut, jourFin, horaireFin);
          return;
        }
        if (dansSite(debut)) AjouterInterdiction(ACousinage, w, debut, jourDebut, horaireDebut, 6, dernier);
        // Only the weeks of the year can hold a place: a travel of many
        // days is cut to them.
        for (int64_t semaine = std::max<int64_t>(debut + 1, 1); semaine < std::min<int64_t>(fin, kNbSemaines + 1);
             ++semaine)
          if (dansSite(semaine)) AjouterInterdiction(ACousinage, w, semaine, 0, premier, 6, dernier);
        if (dansSite(fin)) AjouterInterdiction(ACousinage, w, fin, 0, premier, jourFin, horaireFin);
      });
    }
}

void TContrainteSiteTrajetLong::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  const TypeDomaine dd = ADiagCible.DomaineDiag();
  for (const TypeInterdiction& i : FInterdictions) {
    // A ban is dated to one week, so it is reported only if that week is among those diagnosed.
    if (!dd.Contient(i.Semaine) || i.Semaine < 1 || i.Semaine > kNbSemaines) continue;
    // The day is tested before the shift, as the mask has bits only for days 0 to 6.
    if (ACoord.Jour >= 0 && ACoord.Jour <= 6 && ((i.JoursExclus >> ACoord.Jour) & 1u)) continue;
    if (!i.Contient(ACoord)) continue;
    ADiagCible.AjouterCousinageSurDomaine(TypeSymptome::_DSitesDureeTrajet, *i.Cousinage, UneSemaine(i.Semaine));
  }
}

// --- Kind 13: changes of site at the breaks only

TContrainteSitePauses::TContrainteSitePauses(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                             const TypeCardinalDomaineDynArray* ASitesConcernes)
    : TContrainteSite(AContexte, true, ASitesConcernes, ARessource) {}

TContrainteSitePauses::~TContrainteSitePauses() = default;

std::unique_ptr<TContrainteSite> TContrainteSitePauses::Create(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                               const TypeCardinalDomaineDynArray& ASitesConcernes) {
  return TContrainteCousins::Creer<TContrainteSitePauses>(AContexte, ARessource, &ASitesConcernes);
}

// Must run before the cousins contribute, because Noter compares their sites with FSiteParSemaine.
// A null distance table means that no cousin was noted on that side.
void TContrainteSitePauses::Initialiser() {
  TContrainteSite::Initialiser();
  FSiteParSemaine = SiteParSemaine(FSitesConcernes);
  FPauses.clear();
  FDistancesCousinHaut.reset();
  FDistancesCousinBas.reset();
  if (TBaseXiKC* base = BaseXi()) {
    TParametresSite* p = base->ParametresSite();
    for (int g = 0; g <= 2; ++g) {
      const auto genre = static_cast<TypeGenrePauseSite>(g);
      if (p->GetActivationPause(genre)) FPauses.push_back(p->GetPositionPause(genre));
    }
  }
}

// Keeps, for each week, the distance to the nearest cousin on one side, negative when that cousin
// is on another site. 0 means no cousin, so distances begin at 1. A same-site cousin at 3 stores
// 3, another site at 2 replaces it with -2, and a same-site cousin at 2 then changes nothing,
// since at equal distance the other site prevails.
void TContrainteSitePauses::Noter(std::unique_ptr<TIntegerParSemaineParPlace>& ADistances,
                                  const TypeCoordGrille& APlace, int32_t AEcart, uint32_t ASite, TypeDomaine ADomaine) {
  if (!ADistances) ADistances = std::make_unique<TIntegerParSemaineParPlace>(FContexte->FGrilleEval);
  TypeIntegerParSemaine v = ADistances->GetVals(APlace);
  PourChaqueSemaine(ADomaine, [&](int w) {
    int32_t& e = v[IndexSemaine(w)];
    const int32_t siteCours = FSiteParSemaine.Sites[IndexSemaine(w)];
    // A week in which the course itself has several sites, marked -1, counts as a change of site
    // whatever the cousin's site is.
    const bool autreSite = siteCours != static_cast<int32_t>(ASite) || siteCours == -1;
    const int32_t absolu = std::abs(e);
    if (e == 0 || AEcart < absolu || (AEcart == absolu && autreSite)) e = autreSite ? -AEcart : AEcart;
  });
  // The values were changed in a local copy, so they have to be written back.
  ADistances->SetVals(APlace, v);
}

// Notes the cousin for each start that doesn't overlap it, with a distance of 1 when the two
// courses touch. For a cousin on places 6 and 7 and a course of 2 places, start 2 gives 6 - 2 - 2
// + 1 = 3 above, and start 9 gives 9 - 7 = 2 below.
void TContrainteSitePauses::ContribuerCousinageFixe(TCousinage* ACousinage) {
  const TypePositions q = Positions(ACousinage);
  const int64_t cs = q.Horaire, cd = q.Duree, d = q.DureeEvaluee, premier = q.PremierHoraire,
                dernier = q.DernierHoraire;
  for (const TypeCardinalDomaine& site : FSitesDuCousin) {
    const TypeDomaine semaines = ACousinage->DomaineCousinageMemeJour * site.Domaine;
    if (semaines.EstVide()) continue;
    // The course before the cousin: the cousin lies after it.
    for (int64_t s = premier; s <= std::min(dernier, cs - d); ++s)
      Noter(FDistancesCousinHaut, CoordGrille(q.Jour, static_cast<TypeHoraire>(s)),
            static_cast<int32_t>(cs - s - d + 1), site.Numero, semaines);
    // The course after the cousin.
    for (int64_t s = std::max(premier, cs + cd); s <= dernier; ++s)
      Noter(FDistancesCousinBas, CoordGrille(q.Jour, static_cast<TypeHoraire>(s)),
            static_cast<int32_t>(s - (cs + cd - 1)), site.Numero, semaines);
  }
}

// For each side, takes the weeks whose nearest cousin is on another site, removes those with a
// break in between, and reports the rest. Farther cousins on that side are not considered, and
// both sides can each add a diagnosis.
void TContrainteSitePauses::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  const TypeDomaine dd = ADiagCible.DomaineDiag();
  const int64_t h = ACoord.Horaire;
  const int64_t d = FContexte->FDureeEvaluee;
  for (const bool haut : {true, false}) {
    const TIntegerParSemaineParPlace* distances = haut ? FDistancesCousinHaut.get() : FDistancesCousinBas.get();
    if (!distances) continue;
    const TypeIntegerParSemaine v = distances->GetVals(ACoord);
    // The weeks whose nearest cousin on that side is on another site.
    TypeDomaine b;
    PourChaqueSemaine(dd, [&](int w) {
      if (v[IndexSemaine(w)] <= -1) b.AjouterSemaine(w);
    });
    if (b.EstVide()) continue;
    // Those with a break between the two courses are allowed.
    TypeDomaine ok;
    for (const int32_t r : FPauses) {
      // Smallest distance at which the break at r, just before place r, lies between the courses.
      // With h = 2, d = 2 and r = 5 it is 2: a cousin starting at 5 is at distance 2 and is
      // allowed, one starting at 4 is at 1 and is not. Below, with h = 6 and r = 5, the cousin
      // must end at place 4 or earlier, again a distance of 2.
      int64_t ecartMin;
      if (haut && h + d - 1 < r)
        ecartMin = r - h - d + 1;
      else if (!haut && h >= r)
        ecartMin = h - r + 1;
      else
        continue;
      PourChaqueSemaine(b, [&](int w) {
        if (std::abs(int64_t{v[IndexSemaine(w)]}) >= ecartMin) ok.AjouterSemaine(w);
      });
    }
    b.EnleverDomaine(ok);
    if (b.EstVide()) continue;
    TypeElementDiagnostic e;
    e.InitPourRessource(TypeSymptome::_DSitesHeureTransition, FRessource, b);
    ADiagCible.Ajouter(e);
  }
}

// --- Kind 14: number of changes of site in a day

TContrainteSiteNbChangements::TContrainteSiteNbChangements(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                           const TypeCardinalDomaineDynArray* ASitesConcernes)
    : TContrainteSite(AContexte, true, ASitesConcernes, ARessource) {}

std::unique_ptr<TContrainteSite> TContrainteSiteNbChangements::Create(
    TContexteEval* AContexte, TRessourceEvaluee* ARessource, const TypeCardinalDomaineDynArray& ASitesConcernes) {
  return TContrainteCousins::Creer<TContrainteSiteNbChangements>(AContexte, ARessource, &ASitesConcernes);
}

// Gives the row for one start place and one hour of its day, in a flat table holding FNbHoraires
// rows per place: place 3 and hour 4 with 10 hours per day is row 34. Null when the place is
// outside the evaluation grid or the hour outside the day, so callers must test it.
TypeIntegerParSemaine* TContrainteSiteNbChangements::Ligne(const TypeCoordGrille& APlace, TypeHoraire AHoraire) {
  int32_t i;
  if (AHoraire < 0 || AHoraire >= FNbHoraires || !FContexte->FGrilleEval._Lineariser(APlace, i)) return nullptr;
  const size_t index = static_cast<size_t>(i) * static_cast<size_t>(FNbHoraires) + static_cast<size_t>(AHoraire);
  return index < FOccupation.size() ? &FOccupation[index] : nullptr;
}

// Prepares, for each possible start of the course, a picture of its day with the site of each hour
// and week, and writes the course's own site into it.
void TContrainteSiteNbChangements::Initialiser() {
  TContrainteSite::Initialiser();
  const TypeGrille& eval = FContexte->FGrilleEval;
  FNbHoraires = std::max(FContexte->GrilleMaster().FNbHoraires, 0);
  const int32_t nbPlaces = eval.EstVide() ? 0 : eval.NbCases();
  FOccupation.assign(static_cast<size_t>(nbPlaces) * static_cast<size_t>(FNbHoraires), TypeIntegerParSemaine{});
  const TypeSiteParSemaine sites = SiteParSemaine(FSitesConcernes);
  FDomaineAvecSite = sites.Domaine;
  TypeIterateurGrille it;
  it.Init(eval);
  while (it.MoveNext()) {
    const TypeCoordGrille p = it.Courante();
    // Only the first place of the course is marked. That is enough to count changes, since its
    // other places would repeat the same value and empty hours are skipped.
    if (TypeIntegerParSemaine* ligne = Ligne(p, p.Horaire))
      PourChaqueSemaine(FDomaineAvecSite, [&](int w) { (*ligne)[IndexSemaine(w)] = sites.Sites[IndexSemaine(w)]; });
  }
  const auto* r = dynamic_cast<const TRessourceEvalueeKC*>(FRessource);
  TBaseXiKC* base = BaseXi();
  FSeuil = r && base ? base->ParametresSite()->GetMaxChangementsParGenre(r->FContenu.Genre) : 0;
}

// Adds the cousin to the day as it would look for each start of the course. Starts outside the
// evaluation grid need no test here, because Ligne answers null for them.
void TContrainteSiteNbChangements::ContribuerCousinageFixe(TCousinage* ACousinage) {
  const TypePositions q = Positions(ACousinage);
  const int64_t cs = q.Horaire, cd = q.Duree, d = q.DureeEvaluee;
  for (int64_t s = 0; s <= int64_t{FNbHoraires} - d; ++s) {
    if (s + d - 1 >= cs && s <= cs + cd - 1) continue;  // overlaps the cousin
    const TypeCoordGrille p = CoordGrille(q.Jour, static_cast<TypeHoraire>(s));
    for (const TypeCardinalDomaine& site : FSitesDuCousin) {
      const auto numero = static_cast<int32_t>(site.Numero);
      for (int64_t t = cs; t <= cs + cd - 1; ++t) {
        TypeIntegerParSemaine* ligne = Ligne(p, static_cast<TypeHoraire>(t));
        if (!ligne) continue;
        PourChaqueSemaine(site.Domaine, [&](int w) {
          int32_t& e = (*ligne)[IndexSemaine(w)];
          // An hour shared by different sites in one week becomes -1, which differs from the site
          // numbers and so counts as a change next to them.
          e = e == 0 ? numero : (e == numero ? e : -1);
        });
      }
    }
  }
}

// Reads the day hour by hour for each evaluated week in which the course has a site, and counts
// the changes from one occupied hour to the next. Hours showing 5, 0, 7, 7, 5 make 2 changes, so a
// threshold of 1 is exceeded at the last one.
void TContrainteSiteNbChangements::CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace& ADiagCible) {
  TypeDomaine exces;
  PourChaqueSemaine(FContexte->FDomaineEvalue * FDomaineAvecSite, [&](int w) {
    int32_t precedent = 0;
    int32_t changements = 0;
    for (TypeHoraire t = 0; t < FNbHoraires; ++t) {
      const TypeIntegerParSemaine* ligne = Ligne(ACoord, t);
      if (!ligne) return;
      const int32_t v = (*ligne)[IndexSemaine(w)];
      // An empty hour keeps the previous site, so a gap between two courses on the same site is
      // not a change.
      if (v == 0) continue;
      if (precedent != 0 && v != precedent && ++changements > FSeuil) {
        exces.AjouterSemaine(w);
        // Leaves only this week's count; the other weeks are still examined.
        return;
      }
      precedent = v;
    }
  });
  if (exces.EstVide()) return;
  TypeElementDiagnostic e;
  e.InitPourRessource(TypeSymptome::_DSitesNbTransitions, FRessource, exces);
  ADiagCible.Ajouter(e);
}

// --- The kinds

TypeListeContraintes TMetaContrainteSite::_GenererContraintes(TContexteEval* AContexte,
                                                              TContrainteSiteClass AContrainteClass,
                                                              TypeEnsembleGenresRessource AGenres) {
  // The sites are read once and handed to each constraint. A course without sites gets none, and
  // only resources related by superposition and of a requested genre are kept.
  TypeListeContraintes l;
  const TypeCardinalDomaineDynArray sites = TContrainteSite::GetSitesConcernesCoursEvalue(AContexte);
  if (sites.empty()) return l;
  int32_t n = 0;
  for (TRessourceEvaluee* r : AContexte->RessourcesEvaluees()) {
    const auto* rk = dynamic_cast<const TRessourceEvalueeKC*>(r);
    if (r->GetCategorie() == TypeCategorieCousinage::cParSuperposition && rk && AGenres.Contient(rk->FContenu.Genre))
      TMetaContrainte::AjouterALaListe(AContrainteClass(AContexte, r, sites), l, n);
  }
  return l;
}

namespace {

const TypeEnsembleGenresRessource kGenresSite{G::Professeur, G::Classe, G::TD, G::Option};

TBaseXiKC* BaseDuContexte(TContexteEval* AContexte) {
  const auto* c = dynamic_cast<const TContexteEvalCours*>(AContexte);
  return c ? c->FBaseXi : nullptr;
}

TypeListeContraintes GenererSiteTrajet(TContexteEval* AContexte) {
  return TMetaContrainteSite::_GenererContraintes(AContexte, &TContrainteSiteTrajet::Create, kGenresSite);
}

TypeListeContraintes GenererSiteTrajetLong(TContexteEval* AContexte) {
  TBaseXiKC* base = BaseDuContexte(AContexte);
  // Nothing is created when ExisteTrajetNegatif answers false.
  if (!base || !base->RequetesSites()->ExisteTrajetNegatif()) return {};
  return TMetaContrainteSite::_GenererContraintes(AContexte, &TContrainteSiteTrajetLong::Create, kGenresSite);
}

TypeListeContraintes GenererSitePauses(TContexteEval* AContexte) {
  TBaseXiKC* base = BaseDuContexte(AContexte);
  // Breaks limit the changes of site only in the SurPauses mode of activation.
  if (!base || base->ParametresSite()->GetGenreActivation() != TypeGenreActivation::SurPauses) return {};
  return TMetaContrainteSite::_GenererContraintes(AContexte, &TContrainteSitePauses::Create, kGenresSite);
}

TypeListeContraintes GenererSiteNbChangements(TContexteEval* AContexte) {
  TBaseXiKC* base = BaseDuContexte(AContexte);
  if (!base) return {};
  TParametresSite* p = base->ParametresSite();
  // A day of n places holds at most n - 1 changes, so a maximum of n or more can't be exceeded and
  // its genres are left out: with 10 places, a maximum of 10 makes no constraint.
  const int32_t nbHoraires = AContexte->GrilleMaster().FNbHoraires;
  TypeEnsembleGenresRessource genres;
  if (p->GetMaxChangements(grsProfesseur) < nbHoraires) genres.Inclure(G::Professeur);
  // The pupils' maximum governs classes, tutorials and option groups alike.
  if (p->GetMaxChangements(grsEleve) < nbHoraires) {
    genres.Inclure(G::Classe);
    genres.Inclure(G::TD);
    genres.Inclure(G::Option);
  }
  if (genres.Vide()) return {};
  return TMetaContrainteSite::_GenererContraintes(AContexte, &TContrainteSiteNbChangements::Create, genres);
}

}  // namespace

const TMetaContrainte kMetaContrainteSiteTrajet{"SiteTrajet", &GenererSiteTrajet};
const TMetaContrainte kMetaContrainteSiteTrajetLong{"SiteTrajetLong", &GenererSiteTrajetLong};
const TMetaContrainte kMetaContrainteSitePauses{"SitePauses", &GenererSitePauses};
const TMetaContrainte kMetaContrainteSiteNbChangements{"SiteNbChangements", &GenererSiteNbChangements};

}  // namespace kc
