/*
 * Moves a base to a new first date, and keeps the weeks locked against change.
 * ModifierPremiereDate runs the change in one transaction and takes one of two paths. A shift of N
 * weeks renumbers the weeks stored in the tables, week w becoming w - N, and removes or clips what
 * leaves the year. With N at 0 a new year starts: the year's records are emptied, the marking
 * periods are dated again and, on request, courses, marking services and internships are cleared.
 * The steps share the base's tables and its TParametresTemps, whose new dates must be set before
 * the steps that read them.
 */
#include "services/ServiceParametresTemps.h"

#include <algorithm>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/Absences.h"
#include "model/AccesseursServices.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/Devoirs.h"
#include "model/DisponibilitesRessources.h"
#include "model/Horloge.h"
#include "model/LiensNotation.h"
#include "model/ListesReference.h"
#include "model/ParametresTemps.h"
#include "model/Periodes.h"
#include "model/PeriodesNotation.h"
#include "model/Professeurs.h"
#include "model/RelationsCours.h"
#include "model/RelationsDemandesReservation.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/SitesStatuts.h"
#include "model/Stages.h"
#include "model/services/AbsenceEleve_idl.h"
#include "model/services/Appel_idl.h"
#include "model/services/Cours_idl.h"
#include "model/services/DemandeReservation_idl.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/Eleve_idl.h"
#include "model/services/JoursFeries_idl.h"
#include "model/services/PeriodeNotation_idl.h"
#include "model/services/ServiceNotation_idl.h"
#include "model/services/Stage_idl.h"
#include "placement/BatchCours.h"
#include "placement/GestionDerniereOperationCours.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceAnnulationCours.h"
#include "services/ServiceCours.h"
#include "services/VerifierCours.h"

namespace kc {

namespace {

constexpr int kSemainesAnnee = 52;

// The service of interface I when this program runs it; null otherwise.
template <class I>
Intf<I> ServiceSiPresent(TBaseXiKC* b) {
  // The interface passed to GetServiceDeBase starts null and is returned as it comes back, so the
  // caller must test it before use.
  Intf<I> s;
  GetServiceDeBase(b, s);
  return s;
}

template <class I>
Intf<I> Requis(TBaseXiKC* b, const char* nom) {
  return ServiceDeBaseRequis<I>(b, nom);
}

// Raises when the base has no time parameters, where Cloturer returns quietly instead. The
// reference belongs to the base.
TParametresTemps& Temps(TBaseXiKC* b) {
  TParametresTemps* t = b->ParametresTemps();
  if (!t) LeverResultat<TResultatBaseContexteIncorrect>();
  return *t;
}

// Shifts the domain of every record of the table: a record keeping some
// week is written, another one handed to `vide` (deleted by default).
template <class R, class C, class F>
void DecalerTable(TXiClientServeur<R>& table, TypeDomaine C::*champ, int32_t N, F&& vide) {
  // The numbers are taken before the loop, while `vide` may delete records through a service that
  // takes others along, so existence is tested again for each number.
  for (uint32_t n : table.GetNumerosArticles()) {
    if (!table.ArticleExiste(n)) continue;
    R r;
    table.LireArticleExistant(n, r);
    // `champ` may be a member of R or of a base class of R, hence the separate parameter C.
    const TypeDomaine d = DecalerDomaine(r.*champ, N);
    if (d.EstVide()) {
      // `vide` receives the record as read, with its old weeks still in it. A record whose domain
      // was already empty before the shift comes here too.
      vide(n, r);
      continue;
    }
    // An unchanged domain is not written back, which spares a needless modification of the record.
    if (d.FValeur == (r.*champ).FValeur) continue;
    r.*champ = d;
    table.Modifier(n, r);
  }
}

template <class R, class C>
void DecalerTable(TXiClientServeur<R>& table, TypeDomaine C::*champ, int32_t N) {
  DecalerTable(table, champ, N, [&](uint32_t n, const R&) { table.SupprimerArticle(n); });
}

// Numbers in the index's order, reversed when asked.
std::vector<uint32_t> DansLOrdre(TIndexXi& index, bool inverse) {
  // A shift to lower weeks must move the lowest record first, and a shift to higher weeks the
  // highest first; callers therefore ask for the reverse order when N is negative.
  std::vector<uint32_t> n = index.TousLesNumeros();
  if (inverse) std::reverse(n.begin(), n.end());
  return n;
}

std::vector<uint32_t> Un(uint32_t n) { return {n}; }

}  // namespace

// Moves week w to week w - AN, as bit w of the value stands for week w. With AN = 3, weeks 1, 2, 5
// and 6 become 2 and 3, the first two falling off the low end; with AN = -3, week 5 becomes 8.
TypeDomaine DecalerDomaine(const TypeDomaine& ADomaine, int32_t AN) {
  // Weeks 1 to 55 of the stored bits.
  const uint64_t semaines = ADomaine.FValeur & 0x00FFFFFFFFFFFFFEull;
  // The bits outside weeks 1 to 55 were dropped before the shift, otherwise they could land on a
  // real week: bit 0 would become week 1 with AN = -1. Shifting a 64-bit value by 64 or more is
  // undefined in C++, so such distances give 0 directly.
  uint64_t d = 0;
  if (AN >= 0)
    d = AN < 64 ? semaines >> AN : 0;
  else
    d = -AN < 64 ? semaines << -AN : 0;
  // The mask is applied again after the shift, because a move to the left can push bits past the
  // last week it allows.
  return TypeDomaine(d & MasqueSemaines);
}

// Clips a range of dates to the year and returns false, with both arguments untouched, when
// nothing valid remains. For a year running from day 100 to day 463, 90 to 120 becomes 100 to 120,
// while 470 to 480 is refused.
bool BornerDatesAnnee(TDateTime& ADebut, TDateTime& AFin, TDateTime APremiere, TDateTime ADerniere) {
  // A default TDateTime means that the date is not set. Such a bound is neither tested nor clipped
  // and stays unset, so a range with no dates is accepted as it is.
  const TDateTime zero;
  const bool debut = ADebut != zero, fin = AFin != zero;
  if ((debut && ADebut > ADerniere) || (fin && AFin < APremiere)) return false;
  TDateTime d = ADebut, f = AFin;
  if (debut && d < APremiere) d = APremiere;
  if (fin && f > ADerniere) f = ADerniere;
  // Refuses a range whose end precedes its start, such as 300 to 200, even when both lie within
  // the year.
  if (fin && f < d) return false;
  ADebut = d;
  AFin = f;
  return true;
}

void TServiceParametresTemps::DeclarerService() {
  DeclarerServiceMetier<IServiceParametresTemps>([](IInfoServiceInvocable&) {});
}

// --- locked weeks and automatic closing

void TServiceParametresTemps::ModifierDomaineVerrouillage(const TypeDomaine& ADomaine) {
  ExigerAdministrateurSiExterieur("ModifierDomaineVerrouillage");
  Temps(BaseXiKC()).SetDomaineVerrouillage(ADomaine);
}

void TServiceParametresTemps::ModifierClotureAutomatique(bool AClotureAutomatique) {
  ExigerAdministrateurSiExterieur("ModifierClotureAutomatique");
  Temps(BaseXiKC()).SetClotureAutomatique(AClotureAutomatique);
}

// The rule on outside calls is applied here and not in Cloturer, which ModifierPremiereDate also
// uses after making its own check.
void TServiceParametresTemps::CloturerLesSemainesEcoulees() {
  ExigerAdministrateurSiExterieur("CloturerLesSemainesEcoulees");
  Cloturer();
}

// Locks the weeks before the current one and leaves the current week open: in week 10, weeks 1 to
// 9 are locked. In week 1, or before the year starts, nothing changes. Long after the year, in
// week 60 for instance, the limit of 52 applies.
void TServiceParametresTemps::Cloturer() {
  TParametresTemps* temps = BaseXiKC()->ParametresTemps();
  if (!temps) return;
  const int semaine = TMethodesCalendrier::NumeroSemaine(AujourdhuiModele(), temps->GetPremiereDate());
  if (semaine <= 0) return;
  TypeDomaine verrouillees = temps->GetDomaineVerrouillage();
  const int derniere = std::min(semaine - 1, kSemainesAnnee);
  if (derniere < 1) return;
  // The interval is added to the weeks already locked, so a later week locked by hand stays
  // locked.
  verrouillees.AjouterIntervalle(1, derniere);
  temps->SetDomaineVerrouillage(verrouillees);
}

// --- the first date

void TServiceParametresTemps::ModifierPremiereDate(TDateTime APremiereDate, int32_t ANombreSemainesDecalage,
                                                   bool ADepositionnerCours, bool ASupprimerCoursEtService,
                                                   bool ASupprimerStage) {
  // The right is checked before the transaction opens, so a refused call has changed nothing.
  ExigerAdministrateurSiExterieur("ModifierPremiereDate");
  TBaseXiKC* b = BaseXiKC();
  TParametresTemps& temps = Temps(b);
  const int32_t N = ANombreSemainesDecalage;
  ExecuterEnTransaction([&] {
    temps.SetPremiereDate(APremiereDate);
    // The old locked weeks must be copied before they are emptied on the next line: the shift puts
    // them back, moved by N, once the courses are done.
    const TypeDomaine verrouillees = temps.GetDomaineVerrouillage();
    temps.SetDomaineVerrouillage(DomaineVide);
    // Read after SetPremiereDate, so that both bounds are those of the new year; the holidays and
    // the class assignments of students are then cut to them.
    const TDateTime premiere = temps.GetPremiereDate(), derniere = temps.GetDerniereDate();
    Requis<IServiceJourFerie>(b, "IServiceJourFerie")->SupprimerHorsDates(premiere, derniere);
    SupprimerPromotionsHorsDates(premiere, derniere);
    if (N != 0) {
      // The order matters within the shift. Courses are moved before the empty ones are deleted
      // and the rest verified, and the weeks are locked again only after that verification.
      DecalerAbsences(N);
      DecalerAppels(N);
      DecalerCalendriers(N);
      DecalerCours(N);
      DecalerDemandesEtDisponibilites(N);
      DecalerQuotitesEtRelations(N);
      SupprimerCoursVidesEtVerifier();
      // With automatic closing, the locked weeks are worked out afresh from today's date and the
      // old ones are dropped; otherwise the old ones follow the shift.
      if (temps.GetClotureAutomatique())
        Cloturer();
      else
        temps.SetDomaineVerrouillage(DecalerDomaine(verrouillees, N));
      BornerNotation();
      DecalerAnnulations(N);
    } else {
      // On this path the locked weeks stay emptied, as neither branch of the automatic closing is
      // run.
      ViderAnnee();
      RepartirPeriodesNotation();
      ViderCoursEtStages(ADepositionnerCours, ASupprimerCoursEtService, ASupprimerStage);
    }
  });
}

void TServiceParametresTemps::SupprimerPromotionsHorsDates(TDateTime ADebut, TDateTime AFin) {
  Requis<IServiceEleve>(BaseXiKC(), "IServiceEleve")->SupprimerPromotionsAffecteesHorsDate(ADebut, AFin);
}

// --- a shift of N weeks

void TServiceParametresTemps::DecalerAbsences(int32_t N) {
  TBaseXiKC* b = BaseXiKC();
  TXiAbsenceEleve* absences = b->XiAbsenceEleve();
  // Fetched at the first deletion, so a shift that removes no absence does not ask for the
  // service.
  Intf<IServiceAbsenceEleve> service;
  // In the order of the (student, last week, last place) key, so that no
  // record moves onto a key another still holds.
  for (uint32_t n : DansLOrdre(*absences->FIndexEleveFin, N < 0)) {
    if (!absences->ArticleExiste(n)) continue;
    TypeAbsenceEleve a;
    absences->LireArticleExistant(n, a);
    // An absence spans several weeks and is clipped to the year, not dropped at once. With N = 4,
    // weeks 3 to 6 give -1 to 2, kept as 1 to 2, while weeks 2 to 4 end at 0 and the absence is
    // deleted. The 64-bit arithmetic keeps the unsigned week numbers from wrapping below zero.
    const int64_t debut = std::max<int64_t>(1, int64_t{a.SemaineDebut} - N);
    const int64_t fin = std::min<int64_t>(kSemainesAnnee, int64_t{a.SemaineFin} - N);
    if (debut > kSemainesAnnee || fin <= 0) {
      if (!service) service = Requis<IServiceAbsenceEleve>(b, "IServiceAbsenceEleve");
      service->Supprimer(n);
      continue;
    }
    a.SemaineDebut = static_cast<uint32_t>(debut);
    a.SemaineFin = static_cast<uint32_t>(fin);
    absences->Modifier(n, a);
  }
}

void TServiceParametresTemps::DecalerAppels(int32_t N) {
  TBaseXiKC* b = BaseXiKC();
  TXiAppel* appels = b->XiAppel();
  Intf<IServiceAppel> service = ServiceSiPresent<IServiceAppel>(b);
  // Same rule of order as for absences, here on the index by course and week: a roll call must not
  // take the week of one that has yet to move.
  for (uint32_t n : DansLOrdre(*appels->FIndexCoursSemaine, N < 0)) {
    if (!appels->ArticleExiste(n)) continue;
    TypeAppel a;
    appels->LireArticleExistant(n, a);
    const int64_t semaine = int64_t{a.Semaine} - N;
    // A roll call belongs to a single week, so it cannot be clipped: with N = 4, week 4 becomes 0
    // and the call is deleted, through its service when there is one, else directly in the table.
    if (semaine < 1 || semaine > kSemainesAnnee) {
      if (service)
        service->Supprimer(n);
      else
        appels->SupprimerArticle(n);
      continue;
    }
    a.Semaine = static_cast<uint32_t>(semaine);
    appels->Modifier(n, a);
  }
}

void TServiceParametresTemps::DecalerCalendriers(int32_t N) {
  TBaseXiKC* b = BaseXiKC();
  TXiCalendrier* calendriers = b->XiCalendrier();
  TXiPeriode* periodes = b->XiPeriode();
  for (uint32_t c : calendriers->GetNumerosArticles()) {
    // Turns false as soon as one period of the calendar loses all its weeks. The periods are
    // written in either case, even with an empty domain; the flag decides only about the
    // calendar's own record. A calendar without periods keeps it true.
    bool toutesGardees = true;
    for (uint32_t p : periodes->GetPeriodesDuCalendrier(c)) {
      TypePeriode periode;
      periodes->LireArticleExistant(p, periode);
      periode.Domaine = DecalerDomaine(periode.Domaine, N);
      toutesGardees = toutesGardees && !periode.Domaine.EstVide();
      periodes->Modifier(p, periode);
    }
    if (!toutesGardees) continue;
    TypeCalendrier lu;
    calendriers->LireArticleExistant(c, lu);
    // The record is rebuilt from its initial values and only the four fields below are carried
    // over, so anything else it held goes back to the initial value.
    TypeCalendrier calendrier;
    calendriers->InitialiserArticle(calendrier);
    calendrier.Ident = lu.Ident;
    calendrier.Libelle = lu.Libelle;
    calendrier.Proprietaire = lu.Proprietaire;
    calendrier.EstParDefaut = lu.EstParDefaut;
    calendriers->Modifier(c, calendrier);
  }
}

void TServiceParametresTemps::DecalerCours(int32_t N) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  // The reference is held until the method returns, so the modifications below are made while the
  // operation TO_CoursDecalageSemaine is set.
  Intf<INotifieurDebutFinOperationCours> operation = TOperationUtilisateur::SetOperation(
      TypeOperationUtilisateur::TO_CoursDecalageSemaine, b, b->XiCopieUtilisateur()->GetModifiantCourant());
  for (uint32_t n : cours->GetNumerosArticles()) {
    TypeCours c;
    cours->LireArticleExistant(n, c);
    // A parent course is left alone here: SupprimerCoursVidesEtVerifier rebuilds its domains from
    // its children once these have moved.
    if (c.ParenteCours == TypeParenteCours::CoursPere) continue;
    c.DomaineCours = DecalerDomaine(c.DomaineCours, N);
    c.DomainePotentiel = DecalerDomaine(c.DomainePotentiel, N);
    // For a placed or fixed course, the number of weeks must equal the weeks it occupies: on weeks
    // 1, 2, 5 and 6 with N = 3, it drops from 4 to 2. An unplaced mobile course keeps its number
    // unless fewer potential weeks remain, and a Superposable one keeps it regardless.
    const bool place = c.Etat == TypeEtatCours::Impose || c.Etat == TypeEtatCours::TjsPose ||
                       c.Etat == TypeEtatCours::Pose;
    if (!c.CoursMobile || place)
      c.NombreSemaines = c.DomaineCours.NombreSemaines();
    else if (c.Fractionnement != TypeGenreFractionnement::Superposable)
      c.NombreSemaines = std::min(c.NombreSemaines, c.DomainePotentiel.NombreSemaines());
    cours->Modifier(n, c);
  }
}

void TServiceParametresTemps::DecalerDemandesEtDisponibilites(int32_t N) {
  TBaseXiKC* b = BaseXiKC();
  TXiDemandeReservation* demandes = b->XiDemandeReservation();
  // The emptied requests are gathered during the loop and deleted afterwards in one call to the
  // service; until then they keep their old weeks in the table.
  std::vector<uint32_t> vides;
  DecalerTable(*demandes, &TypeDemandeReservation::DomaineDemande, N,
               [&](uint32_t n, const TypeDemandeReservation&) { vides.push_back(n); });
  if (!vides.empty())
    Requis<IServiceDemandeReservation>(b, "IServiceDemandeReservation")
        ->SupprimerTableau(vides, true, OOT_ContinuerSiErreur);
  DecalerTable(*b->XiRelationDemandeReservationHistoriqueCoursRessource(),
               &TypeRelationDemandeReservationHistoriqueCoursRessource::DomaineRessource, N);
  DecalerTable(*b->XiDisponibiliteRessource(), &TypeDisponibiliteRessource::DomaineDisponibilite, N);
}

void TServiceParametresTemps::DecalerQuotitesEtRelations(int32_t N) {
  TBaseXiKC* b = BaseXiKC();
  TXiQuotitesProfesseur* quotites = b->XiQuotitesProfesseur();
  for (uint32_t n : quotites->GetNumerosArticles()) {
    TypeQuotitesProfesseur q;
    quotites->LireArticleExistant(n, q);
    // Quotas hold a value per week, so they are moved one by one into a fresh array. With N = 2,
    // week 3 goes to week 1, the values of weeks 1 and 2 are lost, and weeks 51 and 52 keep what a
    // new array contains.
    TypeFixedArrayOfValeurHebdomadaire decalees;
    for (int j = 1; j <= kSemainesAnnee; ++j) {
      const int64_t k = int64_t{j} - N;
      if (k >= 1 && k <= kSemainesAnnee) decalees.SetValeur(static_cast<int>(k), q.Quotites.GetValeur(j));
    }
    if (decalees == q.Quotites) continue;
    q.Quotites = decalees;
    quotites->Modifier(n, q);
  }

  // An emptied course relation is deleted through the course service, fetched at the first need,
  // instead of directly in the table.
  Intf<IServiceCours> serviceCours;
  TXiRelationCours* relations = b->XiRelationCours();
  DecalerTable(*relations, &TypeRelationCours::DomaineRelation, N, [&](uint32_t n, const TypeRelationCours&) {
    if (!serviceCours) serviceCours = Requis<IServiceCours>(b, "IServiceCours");
    serviceCours->SupprimerRelationCours(n, true);
  });
  // Resources and statuses keep their weeks when none would remain.
  DecalerTable(*b->XiRessource(), &TypeRessource::DomaineModifie, N, [](uint32_t, const TypeRessource&) {});
  DecalerTable(*b->XiStatutProfesseur(), &TypeStatutProfesseur::DomaineApplication, N,
               [](uint32_t, const TypeStatutProfesseur&) {});
}

// Must run after DecalerCours, whose new domains and numbers of weeks it relies on. It deletes
// emptied courses, repairs the parents from the remaining children, compacts them, then verifies
// the whole table.
void TServiceParametresTemps::SupprimerCoursVidesEtVerifier() {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TXiRelationParenteCours* parentes = b->XiRelationParenteCours();
  Intf<IServiceCours> service = Requis<IServiceCours>(b, "IServiceCours");
  Intf<INotifieurDebutFinOperationCours> operation = TOperationUtilisateur::SetOperation(
      TypeOperationUtilisateur::TO_CoursDecalageSemaine, b, b->XiCopieUtilisateur()->GetModifiantCourant());
  // Parents are set aside and treated after the simple courses and children, since whether a
  // parent survives depends on the children left to it.
  std::vector<uint32_t> peres;
  {
    // The guard covers the deletions and the rebuilding of parents; the enclosing braces end it
    // before the compaction.
    TGardeBatchCours lot;
    for (uint32_t n : cours->GetNumerosArticles()) {
      if (!cours->ArticleExiste(n)) continue;
      const TypeCours* c = cours->Donnees(n);
      if (c->ParenteCours == TypeParenteCours::CoursPere) {
        peres.push_back(n);
        continue;
      }
      // The number of weeks alone is not enough: an unplaced Superposable course keeps its number
      // through the shift even when it has no potential week left, and the second test catches it.
      const bool vide = c->NombreSemaines == 0 || (c->CoursMobile && c->DomainePotentiel.EstVide()) ||
                        (!c->CoursMobile && c->DomaineCours.EstVide());
      if (vide) service->Supprimer(n);
    }
    for (uint32_t p : peres) {
      if (!cours->ArticleExiste(p)) continue;
      if (parentes->GetCoursFils(p).empty()) {
        service->Supprimer(p);
        continue;
      }
      // The parent's domains are rebuilt first, so that its relations are updated from the new
      // weeks and not the old.
      ReconstruireDomainesPere(b, p);
      service->MAJRelationsCoursPourPere(p);
    }
  }
  // Parents may have disappeared in the pass above, so the list is filtered again before the
  // compaction.
  std::vector<uint32_t> restants;
  for (uint32_t p : peres)
    if (cours->ArticleExiste(p)) restants.push_back(p);
  TCardinalDynArray compactes;
  if (!restants.empty()) service->CompacterTableau(restants, compactes, OOT_AnnulerSiErreur);
  // A single course that fails the check raises out of the transaction opened by
  // ModifierPremiereDate.
  for (uint32_t n : cours->GetNumerosArticles())
    if (!VerifierCours(b, n)) LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();
}

void TServiceParametresTemps::BornerNotation() {
  TBaseXiKC* b = BaseXiKC();
  TParametresTemps* temps = b->ParametresTemps();
  const TDateTime premiere = temps->GetPremiereDate(), derniere = temps->GetDerniereDate();
  Intf<IServiceDevoir> devoirs;
  // Shared by the two passes below, the one on dates and the one on refused periods. It tests
  // existence itself, because its callers work from lists of numbers taken beforehand.
  const auto supprimerDevoir = [&](uint32_t d) {
    if (!b->XiDevoir()->ArticleExiste(d)) return;
    if (!devoirs) devoirs = Requis<IServiceDevoir>(b, "IServiceDevoir");
    devoirs->Supprimer(d, false);
  };
  for (uint32_t d : b->XiDevoir()->GetNumerosArticles()) {
    const TypeDevoir* devoir = b->XiDevoir()->Donnees(d);
    if (devoir && (devoir->DateDevoir < premiere || devoir->DateDevoir > derniere)) supprimerDevoir(d);
  }

  TXiPeriodeNotation* periodes = b->XiPeriodeNotation();
  for (uint32_t p : periodes->GetNumerosArticles()) {
    if (!periodes->ArticleExiste(p)) continue;
    TypePeriodeNotation periode;
    periodes->LireArticleExistant(p, periode);
    // BornerDatesAnnee has already clipped the dates in the local copy, which is then written
    // back; a refused period goes on to be deleted below.
    if (BornerDatesAnnee(periode.DateDebut, periode.DateFin, premiere, derniere)) {
      periodes->Modifier(p, periode);
      continue;
    }
    // An invalid period goes with its assignments and appreciations; its
    // deletion takes it off its resources.
    for (uint32_t d : b->XiRelationDevoirRessourcePeriodeNotation()->GetDevoirsDePeriode(p, false)) supprimerDevoir(d);
    Intf<IServiceAppreciation> appreciations;
    for (uint32_t r : b->XiRelationPeriodeNotationServiceNotation()->GetRelationsDePeriode(p))
      for (uint32_t a : b->XiAppreciation()->GetAppreciationsDeRelation(r)) {
        if (!appreciations) appreciations = Requis<IServiceAppreciation>(b, "IServiceAppreciation");
        appreciations->Supprimer(a, false);
      }
    Requis<IServicePeriodeNotation>(b, "IServicePeriodeNotation")->Supprimer(Un(p), OOT_ContinuerSiErreur);
  }

  // Done after the periods, whose deletion may have removed some of these relations; the existence
  // test skips those.
  TXiRelationRessourcePeriodeNotation* relations = b->XiRelationRessourcePeriodeNotation();
  for (uint32_t r : relations->GetNumerosArticles()) {
    if (!relations->ArticleExiste(r)) continue;
    TypeRelationRessourcePeriodeNotation relation;
    relations->LireArticleExistant(r, relation);
    if (BornerDatesAnnee(relation.DateDebut, relation.DateFin, premiere, derniere)) {
      relations->Modifier(r, relation);
      continue;
    }
    // A resource's own dates that fall outside the year are not clipped but unset, start then end,
    // and the relation itself is kept. `relation` is a local copy, so its numbers stay usable
    // after the first call.
    Intf<IServicePeriodeNotation> service = Requis<IServicePeriodeNotation>(b, "IServicePeriodeNotation");
    service->ModifierDateDebutDeRessources(relation.NumeroPeriodeNotation, Un(relation.NumeroRessource), TDateTime(),
                                           OOT_ContinuerSiErreur);
    service->ModifierDateFinDeRessources(relation.NumeroPeriodeNotation, Un(relation.NumeroRessource), TDateTime(),
                                         OOT_ContinuerSiErreur);
  }
}

void TServiceParametresTemps::DecalerAnnulations(int32_t N) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationAnnulationCoursRessource* relations = b->XiRelationAnnulationCoursRessource();
  // A cancellation whose weeks all leave the year goes as an inside step:
  // neither the locked weeks nor the author's group hold it back.
  DecalerTable(*b->XiAnnulationCours(), &TypeAnnulationCours::DomaineAnnulation, N,
               [&](uint32_t n, const TypeAnnulationCours&) { SupprimerAnnulationEtRelations(b, n); });
  // Comes second, so that relations deleted along with their cancellation are no longer in the
  // table; those that lose their weeks while the cancellation stays are deleted here.
  DecalerTable(*relations, &TypeRelationAnnulationCoursRessource::DomaineRelation, N);
}

// --- a new year

void TServiceParametresTemps::ViderAnnee() {
  // Empties the records tied to the past year: requests, absences, roll calls, assignments and
  // appreciations. A service is looked up only when its table holds something, so an empty table
  // does not require one.
  TBaseXiKC* b = BaseXiKC();
  if (std::vector<uint32_t> demandes = b->XiDemandeReservation()->GetNumerosArticles(); !demandes.empty())
    Requis<IServiceDemandeReservation>(b, "IServiceDemandeReservation")
        ->SupprimerTableau(demandes, true, OOT_ContinuerSiErreur);
  if (std::vector<uint32_t> absences = b->XiAbsenceEleve()->GetNumerosArticles(); !absences.empty())
    Requis<IServiceAbsenceEleve>(b, "IServiceAbsenceEleve")->SupprimerTableau(absences, OOT_ContinuerSiErreur);
  if (std::vector<uint32_t> appels = b->XiAppel()->GetNumerosArticles(); !appels.empty()) {
    if (Intf<IServiceAppel> service = ServiceSiPresent<IServiceAppel>(b))
      service->SupprimerTableau(appels, OOT_ContinuerSiErreur);
    else
      for (uint32_t n : appels) b->XiAppel()->SupprimerArticle(n);
  }
  if (std::vector<uint32_t> devoirs = b->XiDevoir()->GetNumerosArticles(); !devoirs.empty()) {
    Intf<IServiceDevoir> service = Requis<IServiceDevoir>(b, "IServiceDevoir");
    // Existence is tested before each deletion, as the numbers were listed before the first one.
    for (uint32_t d : devoirs)
      if (b->XiDevoir()->ArticleExiste(d)) service->Supprimer(d, false);
  }
  if (std::vector<uint32_t> appreciations = b->XiAppreciation()->GetNumerosArticles(); !appreciations.empty()) {
    Intf<IServiceAppreciation> service = Requis<IServiceAppreciation>(b, "IServiceAppreciation");
    for (uint32_t a : appreciations)
      if (b->XiAppreciation()->ArticleExiste(a)) service->Supprimer(a, false);
  }
  TXiRelationRessourcePeriodeNotation* relations = b->XiRelationRessourcePeriodeNotation();
  for (uint32_t r : relations->GetNumerosArticles())
    ModifierArticle(*relations, r, false, [](TypeRelationRessourcePeriodeNotation& x) {
      // The marking periods of the resources are reopened and left to automatic closing, and their
      // own dates are unset.
      x.EstCloture = false;
      x.EstClotureAuto = true;
      x.DateDebut = TDateTime();
      x.DateFin = TDateTime();
    });
}

void TServiceParametresTemps::RepartirPeriodesNotation() {
  TBaseXiKC* b = BaseXiKC();
  TXiPeriodeNotation* periodes = b->XiPeriodeNotation();
  const std::vector<uint32_t> toutes = periodes->GetNumerosArticles();
  if (toutes.empty()) return;
  // Every period's dates unset at once: through the period service, a
  // start of 0 beside the end still set would overlap the calendar's other
  // periods and be refused.
  for (uint32_t p : toutes)
    ModifierArticle(*periodes, p, false, [](TypePeriodeNotation& x) {
      x.DateDebut = TDateTime();
      x.DateFin = TDateTime();
    });
  const double premiere = b->ParametresTemps()->GetPremiereDate().Valeur();
  for (uint32_t c : b->XiCalendrierNotation()->GetNumerosArticles()) {
    // The order of this list decides which period comes first in the year. A period that belongs
    // to none of the calendars keeps its dates unset.
    const std::vector<uint32_t> duCalendrier = periodes->GetPeriodesDuCalendrier(c);
    if (duCalendrier.empty()) continue;
    // 39 weeks shared out: each period ends 7K days after its start, the
    // next one starts the day after.
    const double jours = 7.0 * (39 / static_cast<int>(duCalendrier.size()));
    double debut = premiere;
    for (uint32_t p : duCalendrier) {
      ModifierArticle(*periodes, p, false, [&](TypePeriodeNotation& x) {
        x.DateDebut = TDateTime(debut);
        x.DateFin = TDateTime(debut + jours);
      });
      debut += jours + 1;
    }
  }
  // Last, because it needs the new dates: periods already over are closed at once when the new
  // year begins in the past.
  Requis<IServicePeriodeNotation>(b, "IServicePeriodeNotation")->CloturerPeriodesEcoulees();
}

void TServiceParametresTemps::ViderCoursEtStages(bool ADepositionnerCours, bool ASupprimerCoursEtService,
                                                 bool ASupprimerStage) {
  TBaseXiKC* b = BaseXiKC();
  // Each call's failure is left behind: the new year goes on without it.
  const auto sansEchec = [](auto&& appel) {
    // Only failures derived from Exception are absorbed; any other type still leaves the method
    // and the transaction around it.
    try {
      appel();
    } catch (const Exception&) {
    }
  };
  if (ADepositionnerCours) {
    // Imposed and TjsPose courses are unlocked before the general unplacing that follows, which
    // takes in the courses whatever their state.
    std::vector<uint32_t> bloques;
    for (uint32_t n : b->XiCours()->GetNumerosArticles()) {
      const TypeEtatCours e = b->XiCours()->Donnees(n)->Etat;
      if (e == TypeEtatCours::Impose || e == TypeEtatCours::TjsPose) bloques.push_back(n);
    }
    if (!bloques.empty())
      sansEchec([&] {
        Requis<IServiceCours>(b, "IServiceCours")->DeverrouillerTableau(bloques, OOT_ContinuerSiErreurRetourSucces);
      });
    // The two calls are guarded separately, so a failure to unlock does not prevent the unplacing.
    if (std::vector<uint32_t> tous = b->XiCours()->GetNumerosArticles(); !tous.empty())
      sansEchec([&] {
        TCardinalDynArray rendus;
        Requis<IServiceCours>(b, "IServiceCours")
            ->DepositionnerTableau(tous, true, DomainePlein, 0, rendus, OOT_ContinuerSiErreurRetourSucces);
      });
  }
  if (ASupprimerCoursEtService) {
    // The numbers are read again here instead of reusing an earlier list, so the deletion works on
    // the table as the unplacing left it.
    if (std::vector<uint32_t> tous = b->XiCours()->GetNumerosArticles(); !tous.empty())
      sansEchec([&] {
        Requis<IServiceCours>(b, "IServiceCours")
            ->SupprimerTableau(tous, DomainePlein, false, true, false, 0, OOT_ContinuerSiErreur);
      });
    // The marking services go after the courses, under a guard of their own: they are deleted even
    // when the deletion of the courses failed.
    if (std::vector<uint32_t> services = b->XiServiceNotation()->GetNumerosArticles(); !services.empty())
      sansEchec([&] {
        Requis<IServiceServiceNotation>(b, "IServiceServiceNotation")->Supprimer(services, OOT_ContinuerSiErreur);
      });
  }
  if (ASupprimerStage) {
    const std::vector<uint32_t> stages = b->XiStage()->GetNumerosArticles();
    if (stages.empty()) return;
    // With the service present, the whole list is handed to it and the method ends; the loop below
    // is the fallback.
    if (Intf<IServiceStage> service = ServiceSiPresent<IServiceStage>(b)) {
      sansEchec([&] { service->SupprimerTableau(stages, OOT_ContinuerSiErreur); });
      return;
    }
    // Without the internship service: an internship goes with its dates and
    // benefits; one holding documents (external files) stays.
    for (uint32_t s : stages) {
      if (!b->XiDocumentDeStage()->GetDocumentsDuStage(s).empty()) continue;
      // The guard and the transaction are set for one internship at a time, so a failure on one
      // lets the loop go on to the next.
      sansEchec([&] {
        ExecuterEnTransaction([&] {
          // Dates and benefits are deleted before the internship they refer to, while they can
          // still be found by its number.
          for (uint32_t d : b->XiDatesDeStage()->GetDatesDuStage(s)) b->XiDatesDeStage()->SupprimerArticle(d);
          TXiRelationStageAvantageEnNature* avantages = b->XiRelationStageAvantageEnNature();
          for (uint32_t r : avantages->GetRelationsDuStage(s)) avantages->SupprimerArticle(r);
          b->XiStage()->SupprimerArticle(s);
        });
      });
    }
  }
}

}  // namespace kc
