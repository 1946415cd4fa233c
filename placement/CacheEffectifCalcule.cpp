/*
 * Keeps, for each class, TD or option, the periods during which its set of students stays the
 * same, and answers headcounts for a day or a set of weeks from them. The periods are derived from
 * the student membership relations and live in a table the cache owns. Notifications of the base
 * trigger a new computation for the resource concerned, or for everything when a parameter changes
 * or a base has been read. Batch deletions only record which resources are stale; these are
 * computed before their next answer or before reader threads start, since computing is left to the
 * main thread. Groupings have no periods and are summed from their linked resources.
 */
#include "placement/CacheEffectifCalcule.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <span>

#include "core/base/Exception.h"
#include "core/object/Progression.h"
#include "model/BaseXiKC.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresTemps.h"
#include "model/PublisherBase.h"
#include "model/RelationsCours.h"
#include "model/RequetesEleves.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "netbase/NetBase.h"
#include "platform/ThreadPrincipal.h"

namespace kc {

using G = TypeGenreRessource;

namespace {

// Drops the time of day, because periods are bounded by whole days: 45000.75 becomes 45000 and so
// still falls in a period whose last day is 45000.
TDateTime JourDe(TDateTime d) { return TDateTime(std::floor(d.Valeur())); }
// A date of 0 stands for no bound: a null entry means a member from the start, a null exit a
// member who does not leave.
bool EstNulle(TDateTime d) { return d.Valeur() == 0; }
TDateTime Decaler(TDateTime d, double jours) { return TDateTime(d.Valeur() + jours); }

// Computes what a batch deletion left pending before reader threads read:
// they never compute.
class THookPreparationEffectifs : public THookXi {
 public:
  THookPreparationEffectifs(TCustomXi* table, TCacheEffectifCalcule* cache) : THookXi(table), FCache(cache) {}
  // This hook has no state of its own to save, so undoing and confirming have nothing to do; only
  // the preparation below acts.
  std::unique_ptr<TEtatHookXi> SauverEtat() override { return nullptr; }
  void AnnulerEtat(TEtatHookXi*) override {}
  void ValiderEtat(TEtatHookXi*) override {}
  void PreparerLecturesPartagees() override { FCache->RecalculerEnAttenteDeLot(); }

 private:
  // Not owned: the cache owns the table that carries this hook.
  TCacheEffectifCalcule* FCache;
};

}  // namespace

// --- the period table

TXiEffectifCalcule::TXiEffectifCalcule(TBaseXiKC* ABase) : FBase(ABase) {
  // A resource has one article per period, so the same resource number occurs several times in
  // this index.
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
}

std::vector<uint32_t> TXiEffectifCalcule::PeriodesDeRessource(uint32_t ANumeroRessource) {
  return FIndexRessource->ListeNumerosDe(&TypeEffectifCalculeDuJour::NumeroRessource, ANumeroRessource);
}

// --- the cache

// What the cache subscribed to, kept at subscription: the cache goes while
// the base is destroyed.
struct TCacheEffectifCalcule::TAbonnements {
  TPublisherBaseXi* Publisher = nullptr;
  TParametresBase* Configuration = nullptr;
  TParametresBase* Temps = nullptr;
  TCustomXi* RelationsEleves_ = nullptr;
  TCustomXi* Ressources_ = nullptr;
  // The callbacks are kept so that unsubscribing presents the same ones that were subscribed.
  TypeCallbackNotification Parametre;
  TypeCallbackNotification RelationsEleves;
  TypeCallbackNotification Ressources;
  uint32_t AncienneRessource = 0;  // of a relation being modified
  // Resources whose memberships a batch deletion removed: computed again
  // before the next answer (no event follows the batch).
  TypeEnsembleCardinal ARecalculer;
};

TCacheEffectifCalcule* TCacheEffectifCalcule::Creer(TNetBase* ANetBase, TBaseXiKC* ABaseXi, IProgression* APatience) {
  // One cache per base: a second would answer from periods nobody updates.
  if (GetCacheEffectifCalcule(ABaseXi))
    throw Exception("TCacheEffectifCalcule : un cache est déjà enregistré pour cette base");
  // The base takes ownership; the caller gets a plain pointer and must not delete it.
  return ABaseXi->AjouterObjetParClasse(std::make_unique<TCacheEffectifCalcule>(ANetBase, ABaseXi, APatience));
}

TCacheEffectifCalcule::TCacheEffectifCalcule(TNetBase* ANetBase, TBaseXiKC* ABaseXi, IProgression* APatience)
    : FXiEffectifCalcule(std::make_unique<TXiEffectifCalcule>(ABaseXi)),
      FBaseXi(ABaseXi),
      FNetBase(ANetBase),
      FPatience(APatience),
      FAbonnements(std::make_unique<TAbonnements>()) {
  FXiEffectifCalcule->CreerHook<THookPreparationEffectifs>(this);
  TAbonnements& a = *FAbonnements;
  a.Publisher = FBaseXi->Publisher();
  a.Configuration = FBaseXi->ParametresConfiguration();
  a.Temps = FBaseXi->ParametresTemps();
  a.RelationsEleves_ = FBaseXi->XiRelationRessourceEleve();
  a.Ressources_ = FBaseXi->XiRessource();
  a.Parametre = TypeCallbackNotification(this, &TCacheEffectifCalcule::SurParametre);
  a.RelationsEleves = TypeCallbackNotification(this, &TCacheEffectifCalcule::SurRelationsEleves);
  a.Ressources = TypeCallbackNotification(this, &TCacheEffectifCalcule::SurRessources);
  // Subscribing comes after the pointers and callbacks are filled in, since AbonnerPublisher reads
  // them all from FAbonnements.
  AbonnerPublisher(true);
  // The net base is optional. Without one, the end of a base's reading does not reach the cache
  // and causes no rebuild.
  if (FNetBase)
    FNetBase->GetInvocateurEvenementNetBase()->Ajouter(
        TEvenementNetBase(this, &TCacheEffectifCalcule::SurEvenementBase));
}

TCacheEffectifCalcule::~TCacheEffectifCalcule() {
  // Works from the pointers saved at construction and asks the base for nothing, as the base may
  // already be partly destroyed.
  AbonnerPublisher(false);
  DesabonnerNetBase();
}

void TCacheEffectifCalcule::AbonnerPublisher(bool AAbonner) {
  TAbonnements& a = *FAbonnements;
  if (!a.Publisher) return;
  // One function does both directions, so each subscription has its matching removal; a new one
  // belongs here. A change of either parameter leads to SurParametre and a full rebuild.
  a.Publisher->GestionAbonnementParametreBase(AAbonner, a.Parametre, a.Configuration, "GESTELEVES",
                                              cNotifApresModification);
  a.Publisher->GestionAbonnementParametreBase(AAbonner, a.Parametre, a.Temps, "PREMDATE", cNotifApresModification);
  for (auto [table, rappel] : {std::pair{a.RelationsEleves_, &a.RelationsEleves}, std::pair{a.Ressources_, &a.Ressources}}) {
    if (AAbonner)
      a.Publisher->AbonnerTable(*rappel, table, cNotifGenerique, 0);
    else
      a.Publisher->DesabonnerTable(*rappel, table, cNotifGenerique, 0);
  }
}

void TCacheEffectifCalcule::DesabonnerNetBase() {
  if (!FNetBase) return;
  FNetBase->GetInvocateurEvenementNetBase()->Retirer(TEvenementNetBase(this, &TCacheEffectifCalcule::SurEvenementBase));
  // Cleared so that a second call does nothing: the destruction event unsubscribes first, then the
  // cache's destructor comes through here again.
  FNetBase = nullptr;
}

void TCacheEffectifCalcule::SurEvenementBase(TNetBase*, TypeEvenementNetBase AEvenement) {
  if (AEvenement == evt_FinLectureBase)
    ReconstruireTout();
  else if (AEvenement == evt_DestructionBase)
    DesabonnerNetBase();
}

void TCacheEffectifCalcule::SurParametre(TPublisher*, const std::vector<std::string>&, void*) { ReconstruireTout(); }

void TCacheEffectifCalcule::SurRelationsEleves(TPublisher*, const std::vector<std::string>& evenement, void* arg) {
  int32_t article = 0;
  const TypeOperation op = TPublisherStd::OpEtArticle(evenement, article);
  TXiRelationRessourceEleve* relations = FBaseXi->XiRelationRessourceEleve();
  // An event without a usable article number leaves rel null, and the cases below then have no
  // resource to compute.
  const TypeRelationRessourceEleve* rel = article > 0 ? relations->Donnees(static_cast<uint32_t>(article)) : nullptr;
  TAbonnements& a = *FAbonnements;
  switch (op) {
    case cNotifAvantModification:
      // Noted before the change, because afterwards the relation only shows its new resource and
      // the old one could no longer be found.
      a.AncienneRessource = rel ? rel->NumeroRessource : 0;
      break;
    case cNotifApresCreation:
    case cNotifApresModification:
      if (rel) {
        RecalculerRessource(rel->NumeroRessource);
        // A membership moved to another resource leaves the old one.
        if (op == cNotifApresModification && a.AncienneRessource && a.AncienneRessource != rel->NumeroRessource)
          RecalculerRessource(a.AncienneRessource);
      }
      a.AncienneRessource = 0;
      break;
    case cNotifAvantSuppression:
      // The relation can no longer be read once deleted, so its resource is noted now and computed
      // by the notification that follows the deletion.
      FXiEffectifCalcule->FRessourceEnAttente = rel ? rel->NumeroRessource : 0;
      break;
    case cNotifApresSuppression:
      RecalculerEnAttente();
      break;
    case cNotifAvantSuppressionBatch:
      // The relations of the batch are still readable at this point. Computing now would count
      // them as members, so their resources are only noted.
      if (arg)
        for (uint32_t numero : *static_cast<const std::span<const uint32_t>*>(arg))
          if (const TypeRelationRessourceEleve* r = relations->Donnees(numero)) a.ARecalculer.Add(r->NumeroRessource);
      // Makes the table ask for its preparation, which runs the hook, before shared reads begin.
      FXiEffectifCalcule->MarquerAPreparer();
      break;
    default:
      break;
  }
}

void TCacheEffectifCalcule::SurRessources(TPublisher*, const std::vector<std::string>& evenement, void* arg) {
  int32_t article = 0;
  const TypeOperation op = TPublisherStd::OpEtArticle(evenement, article);
  const uint32_t numero = static_cast<uint32_t>(std::max(article, 0));
  switch (op) {
    case cNotifApresCreation:
    case cNotifApresModification:
      // Other genres have no periods, so their changes need no computation.
      if (numero && EstClasseTDOuOption(numero)) RecalculerRessource(numero);
      break;
    case cNotifAvantSuppression:
      // After the deletion RecalculerRessource erases the periods of this number; as the resource
      // is gone, it builds no new ones.
      FXiEffectifCalcule->FRessourceEnAttente = numero;
      break;
    case cNotifApresSuppression:
      RecalculerEnAttente();
      break;
    case cNotifAvantSuppressionBatch:
      if (arg)
        for (uint32_t n : *static_cast<const std::span<const uint32_t>*>(arg)) FAbonnements->ARecalculer.Add(n);
      FXiEffectifCalcule->MarquerAPreparer();
      break;
    default:
      break;
  }
}

void TCacheEffectifCalcule::RecalculerEnAttente() {
  // The pending number is reset to 0 in the same step as it is read, so one deletion leads to one
  // computation.
  if (uint32_t r = std::exchange(FXiEffectifCalcule->FRessourceEnAttente, 0)) RecalculerRessource(r);
}

bool TCacheEffectifCalcule::GereEleves() const { return FBaseXi->ParametresConfiguration()->GetGestionParEleves(); }

bool TCacheEffectifCalcule::EstClasseTDOuOption(uint32_t R) const {
  const TypeRessource* r = FBaseXi->XiRessource()->Donnees(R);
  return r && (r->Genre == G::Classe || r->Genre == G::TD || r->Genre == G::Option);
}

// --- computation

void TCacheEffectifCalcule::ReconstruireTout() {
  // Emptied before the test on student management, so that switching it off leaves no periods
  // behind. A rebuild also covers the resources noted by batches, hence the cleared set.
  FXiEffectifCalcule->Vider();
  FAbonnements->ARecalculer.Clear();
  if (!GereEleves()) return;
  TXiRelationRessourceEleve* relations = FBaseXi->XiRelationRessourceEleve();
  std::vector<uint32_t> tous = relations->GetNumerosArticles();
  if (FPatience) FPatience->SetValeurMax(PasProgression(static_cast<int64_t>(tous.size())));
  ConstruirePeriodes(std::move(tous));
}

void TCacheEffectifCalcule::RecalculerEnAttenteDeLot() {
  for (uint32_t r : FAbonnements->ARecalculer.Items()) RecalculerRessource(r);
}

void TCacheEffectifCalcule::RecalculerRessource(uint32_t ANumeroRessource) {
  // Reader threads only read: what they ask was computed before they ran.
  if (!GereEleves() || !platform::EstThreadPrincipal()) return;
  TXiEffectifCalcule* t = FXiEffectifCalcule.get();
  // The numbers come as a separate list, so deleting articles does not disturb the loop. Old
  // periods must go first, or they would remain beside the new ones and a day could match both.
  for (uint32_t n : t->PeriodesDeRessource(ANumeroRessource)) t->Supprimer(n);
  FAbonnements->ARecalculer.Remove(ANumeroRessource);
  // A deleted resource, or one of another genre, stops here with no periods left.
  if (EstClasseTDOuOption(ANumeroRessource))
    ConstruirePeriodes(FBaseXi->XiRelationRessourceEleve()->GetRelationsDeRessourceEleves(ANumeroRessource));
}

void TCacheEffectifCalcule::ConstruirePeriodes(std::vector<uint32_t> ARelations) {
  TXiRelationRessourceEleve* relations = FBaseXi->XiRelationRessourceEleve();
  TParametresTemps* temps = FBaseXi->ParametresTemps();
  const std::vector<uint32_t> existantes = relations->NumerosExistants(ARelations);
  // Sorting by resource puts the relations of one resource side by side, which the grouping loop
  // below depends on. Numbers without a relation were dropped just before, so Donnees can be read
  // without a null test.
  const std::vector<uint32_t> triees = relations->FIndexRessource->TrierNumerosArticles(existantes, false);
  const TDateTime premiere = temps->GetPremiereDate();
  const TDateTime finAnnee = Decaler(temps->GetDerniereDate(), 1);
  size_t i = 0;
  while (i < triees.size()) {
    const uint32_t ressource = relations->Donnees(triees[i])->NumeroRessource;
    std::vector<const TypeRelationRessourceEleve*> groupe;
    for (; i < triees.size(); ++i) {
      const TypeRelationRessourceEleve* r = relations->Donnees(triees[i]);
      if (r->NumeroRessource != ressource) break;
      groupe.push_back(r);
    }
    // The days on which the membership changes, the day after the year last.
    std::set<TDateTime> changements;
    for (const TypeRelationRessourceEleve* r : groupe) {
      if (!EstNulle(r->DateEntree)) changements.insert(r->DateEntree);
      // The exit day still counts as a day of membership, so the set changes only on the day after
      // it.
      if (!EstNulle(r->DateSortie)) changements.insert(Decaler(r->DateSortie, 1));
    }
    changements.insert(finAnnee);
    TDateTime debut = premiere;
    // Each change closes the period before it. In a year of days 100 to 199, with student A
    // undated and student B present from 130 to 149, the changes are 130, 150 and 200. The periods
    // are 100 to 129 with A, 130 to 149 with A and B, and 150 to 199 with A.
    for (TDateTime c : changements) {
      TypeEffectifCalculeDuJour periode;
      periode.NumeroRessource = ressource;
      periode.DateEntree = debut;
      periode.DateSortie = Decaler(c, -1);
      // Period bounds are themselves entry days or days after an exit, so a membership that
      // overlaps a period covers all of it and testing the overlap is enough.
      for (const TypeRelationRessourceEleve* r : groupe)
        if ((EstNulle(r->DateEntree) || r->DateEntree <= periode.DateSortie) &&
            (EstNulle(r->DateSortie) || r->DateSortie >= debut))
          periode.ListeEtudiants.Add(r->NumeroEleve);
      FXiEffectifCalcule->Creer(periode);
      debut = c;
    }
    if (FPatience) FPatience->Avancer(PasProgression(static_cast<int64_t>(groupe.size())));
  }
}

// --- students and counts

TypeEnsembleCardinal TCacheEffectifCalcule::ListeEtudiantsAuJour(uint32_t ANumeroRessource, TDateTime ADate) {
  if (!GereEleves()) return {};
  const TypeRessource* r = FBaseXi->XiRessource()->Donnees(ANumeroRessource);
  // A grouping has no periods of its own; EffectifGroupement goes through its linked resources
  // instead.
  if (r && r->Genre == G::Groupe) return {};
  TXiEffectifCalcule* t = FXiEffectifCalcule.get();
  // A batch deletion may have left this resource's periods stale, so they are renewed before being
  // read.
  if (FAbonnements->ARecalculer.Contains(ANumeroRessource)) RecalculerRessource(ANumeroRessource);
  const TDateTime jour = JourDe(ADate);
  // Two passes: when no period covers the day, the resource is computed and the search repeated
  // once. A day still not covered gives an empty set. On a reader thread the computation does
  // nothing and the second pass reads the same periods.
  for (int essai = 0; essai < 2; ++essai) {
    for (uint32_t n : t->PeriodesDeRessource(ANumeroRessource)) {
      const TypeEffectifCalculeDuJour* p = t->Donnees(n);
      if ((EstNulle(p->DateEntree) || p->DateEntree <= jour) && (EstNulle(p->DateSortie) || p->DateSortie >= jour))
        return p->ListeEtudiants;
    }
    if (essai == 0) RecalculerRessource(ANumeroRessource);
  }
  return {};
}

TypeEnsembleCardinal TCacheEffectifCalcule::ListeEtudiantsSurDomaine(uint32_t ANumeroRessource, TypeDomaine ADomaine) {
  if (!GereEleves()) return {};
  const TypeRessource* r = FBaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (r && r->Genre == G::Groupe) return {};
  if (FAbonnements->ARecalculer.Contains(ANumeroRessource)) RecalculerRessource(ANumeroRessource);
  TXiEffectifCalcule* t = FXiEffectifCalcule.get();
  TRequetesEleves* eleves = FBaseXi->RequetesEleves();
  const TypeEffectifCalculeDuJour* meilleure = nullptr;
  for (uint32_t n : t->PeriodesDeRessource(ANumeroRessource)) {
    const TypeEffectifCalculeDuJour* p = t->Donnees(n);
    if ((eleves->GetDomaineDesDates(p->DateEntree, p->DateSortie) * ADomaine).EstVide()) continue;
    // Gives the students of the single largest period that meets the weeks, not the union of all
    // periods. With periods of 20, 24 and 22 students, the answer is the list of 24. On a tie the
    // first one met is kept.
    if (!meilleure || p->ListeEtudiants.Count() > meilleure->ListeEtudiants.Count()) meilleure = p;
  }
  return meilleure ? meilleure->ListeEtudiants : TypeEnsembleCardinal();
}

uint32_t TCacheEffectifCalcule::EffectifGroupement(uint32_t ANumeroGroupement, const TDateTime* ADate,
                                                   TypeDomaine ADomaine, TypeEnsembleCardinal& AEtudiants,
                                                   bool& AEffectifSaisiUtilise) {
  AEtudiants.Clear();
  AEffectifSaisiUtilise = false;
  const uint32_t groupement[] = {ANumeroGroupement};
  const std::vector<uint32_t> liees = FBaseXi->RequetesRessources()->GetRessourcesLiees(groupement);
  auto etudiants = [&](uint32_t R) {
    // A null ADate selects the weeks in ADomaine; otherwise ADomaine is ignored.
    return ADate ? ListeEtudiantsAuJour(R, *ADate) : ListeEtudiantsSurDomaine(R, ADomaine);
  };
  uint32_t effectif = 0;
  const bool gestionEffectif = FBaseXi->ParametresConfiguration()->GetGestionEffectif();
  TXiRessource* ressources = FBaseXi->XiRessource();
  for (uint32_t R : liees) {
    const TypeRessource* r = ressources->Donnees(R);
    // When gestionEffectif is on, a missing resource goes through to the student list, and r is
    // not read. When it is off, this test is what allows r->EffectifSaisi to be read next.
    if (!gestionEffectif && !r) continue;
    if (!gestionEffectif && r->EffectifSaisi != 0) {
      effectif += static_cast<uint32_t>(r->EffectifSaisi);
      AEffectifSaisiUtilise = true;
    } else {
      // A union, so a student who belongs to several linked resources counts once. Entered counts
      // are bare numbers and are simply added up.
      AEtudiants = AEtudiants + etudiants(R);
    }
  }
  // With an entered count of 30 and two other resources holding students {1, 2, 3} and {3, 4}, the
  // total is 30 + 4 = 34, AEtudiants holds 1 to 4 and AEffectifSaisiUtilise is true.
  return effectif + static_cast<uint32_t>(AEtudiants.Count());
}

uint32_t TCacheEffectifCalcule::Get(uint32_t ANumeroRessource, TDateTime ADate) {
  // Tested before the genre, so a grouping also counts 0 when students are not managed, whatever
  // counts were entered on its resources.
  if (!GereEleves()) return 0;
  const TypeRessource* r = FBaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (r && r->Genre == G::Groupe) {
    TypeEnsembleCardinal etudiants;
    bool saisi = false;
    return EffectifGroupement(ANumeroRessource, &ADate, TypeDomaine(), etudiants, saisi);
  }
  return static_cast<uint32_t>(ListeEtudiantsAuJour(ANumeroRessource, ADate).Count());
}

uint32_t TCacheEffectifCalcule::Get(uint32_t ANumeroRessource, TypeDomaine ADomaine) {
  if (!GereEleves()) return 0;
  const TypeRessource* r = FBaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (r && r->Genre == G::Groupe) {
    TypeEnsembleCardinal etudiants;
    bool saisi = false;
    // The null date makes EffectifGroupement count over the weeks. The student list and the flag
    // are required outputs that this caller drops.
    return EffectifGroupement(ANumeroRessource, nullptr, ADomaine, etudiants, saisi);
  }
  return static_cast<uint32_t>(ListeEtudiantsSurDomaine(ANumeroRessource, ADomaine).Count());
}

void TCacheEffectifCalcule::EffectifRessourceASommerPourCours(uint32_t ANumeroRessource, TypeDomaine ADomaine,
                                                              TypeEnsembleCardinal& AListeEtudiants,
                                                              int32_t& AEffectifSaisi) {
  AListeEtudiants.Clear();
  const TypeRessource* r = FBaseXi->XiRessource()->Donnees(ANumeroRessource);
  // The entered count is the default answer. The early returns below leave it in place with an
  // empty student list; an unknown resource gives 0 and an empty list.
  AEffectifSaisi = r ? r->EffectifSaisi : 0;
  if (!r) return;
  const bool genre = r->Genre == G::Groupe || r->Genre == G::Classe || r->Genre == G::TD || r->Genre == G::Option;
  // The entered count stands for a genre without students, for a class, TD or option when students
  // are not managed, and for a resource with a nonzero entered count when gestionEffectif is off.
  // A grouping is still summed without student management.
  if (!genre || (!GereEleves() && r->Genre != G::Groupe) ||
      (!FBaseXi->ParametresConfiguration()->GetGestionEffectif() && r->EffectifSaisi != 0))
    return;
  if (r->Genre == G::Groupe) {
    bool saisi = false;
    const uint32_t effectif = EffectifGroupement(ANumeroRessource, nullptr, ADomaine, AListeEtudiants, saisi);
    // As soon as one linked resource used an entered count, this is the whole total, students of
    // the list included: 34 in the example of EffectifGroupement. Otherwise it is 0 and the list
    // alone carries the headcount.
    AEffectifSaisi = saisi ? static_cast<int32_t>(effectif) : 0;
  } else {
    AEffectifSaisi = 0;
    AListeEtudiants = ListeEtudiantsSurDomaine(ANumeroRessource, ADomaine);
  }
}

TCacheEffectifCalcule* GetCacheEffectifCalcule(TBaseXiKC* ABase) {
  // A null base is accepted and gives null, so callers can pass on a base they may not have.
  return ABase ? ABase->GetObjetParClasse<TCacheEffectifCalcule>() : nullptr;
}

// --- the transaction's companion

TInfosTransactionCacheEffectifCalcule::TInfosTransactionCacheEffectifCalcule(TCacheEffectifCalcule* ACache)
    : TInfosTransactionSupplementaire(kNom), FCacheEffectifCalcule(ACache) {
  // Opened on the period table, so that undoing the base's changes also puts back the periods
  // computed from them. Without a cache nothing is opened.
  if (FCacheEffectifCalcule) FTransaction.Debuter(FCacheEffectifCalcule->XiEffectifCalcule());
}

TInfosTransactionCacheEffectifCalcule::~TInfosTransactionCacheEffectifCalcule() {
  // A transaction forgotten without its end keeps what was done.
  FTransaction.Commit();
}

// The destructor commits once more after this or after a Rollback, so FTransaction has to accept a
// second end.
void TInfosTransactionCacheEffectifCalcule::Commit() { FTransaction.Commit(); }

void TInfosTransactionCacheEffectifCalcule::Rollback(bool) { FTransaction.Rollback(); }

}  // namespace kc
