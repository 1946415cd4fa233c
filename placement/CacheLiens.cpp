/*
 * Maintains a table of links between classes, TD groups and options, each with the date intervals
 * in which it holds. Manual links are copied from the base's own link table, automatic ones are
 * derived from students shared by two resources. Base notifications either edit a manual link at
 * once or go through Invalider, which takes resources out of the computed set; the queries call
 * CalculerRessource first, so such a resource is computed again on demand. CalculerTout rebuilds
 * everything in one transaction after a read of the base, a parameter change or an exclusive-mode
 * change. FCalculEnCours keeps these computations from nesting.
 */
#include "placement/CacheLiens.h"

#include <algorithm>
#include <cmath>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "clientserver/session/ModeExclusif.h"
#include "core/object/Progression.h"
#include "model/BaseXiKC.h"
#include "model/ModelesCours.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/PublisherBase.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/RequetesEleves.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "netbase/NetBase.h"
#include "platform/ThreadPrincipal.h"

namespace kc {

using G = TypeGenreRessource;

// --- lists of intervals by resource

std::vector<TypeCardinalArrayOfTInterval> TypeListeCardinalArrayOfInterval::Items() const {
  // Only the first FCount entries count: Reserver grows the storage ahead of need, so what lies
  // beyond them is filler.
  if (!FItems) return {};
  return {FItems->begin(), FItems->begin() + FCount};
}

// After this call the storage exists, belongs to this list alone and holds at least ACount
// entries. FCount is left as it was, and the storage never shrinks.
void TypeListeCardinalArrayOfInterval::Reserver(int32_t ACount) {
  // Copy before writing into storage another list shares.
  if (FItems && FItems.use_count() > 1) FItems = std::make_shared<std::vector<TypeCardinalArrayOfTInterval>>(*FItems);
  if (!FItems) FItems = std::make_shared<std::vector<TypeCardinalArrayOfTInterval>>();
  // Growth starts at 8 and then adds half each time: asking an empty list for 20 entries goes
  // through 8, 12 and 18 and stops at 27. Repeated single appends thus reallocate rarely.
  int32_t taille = static_cast<int32_t>(FItems->size());
  while (taille < ACount) taille = taille < 8 ? 8 : taille + taille / 2;
  if (static_cast<size_t>(taille) > FItems->size()) FItems->resize(static_cast<size_t>(taille));
}

void TypeListeCardinalArrayOfInterval::Append(const TypeCardinalArrayOfTInterval& AItem) {
  Reserver(FCount + 1);
  (*FItems)[static_cast<size_t>(FCount++)] = AItem;
}

void TypeListeCardinalArrayOfInterval::Append(const std::vector<TypeCardinalArrayOfTInterval>& AItems) {
  // Leaves before Reserver, so that appending nothing neither allocates nor splits storage shared
  // with another list.
  if (AItems.empty()) return;
  // Room for the whole batch is made once, so the loop below writes without any further growth.
  Reserver(FCount + static_cast<int32_t>(AItems.size()));
  for (const auto& i : AItems) (*FItems)[static_cast<size_t>(FCount++)] = i;
}

// Total order on interval lists: the shorter list comes first whatever its dates, then the first
// differing start or end decides. Positions are compared one to one, so the same intervals in
// another order count as different; CalculerLienAuto sorts its intervals before storing them.
int32_t TTraitsChamp<TIntervalDatetimeDynArray>::Comparer(const TIntervalDatetimeDynArray& a,
                                                         const TIntervalDatetimeDynArray& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].DateDebut != b[i].DateDebut) return a[i].DateDebut < b[i].DateDebut ? -1 : 1;
    if (a[i].DateFin != b[i].DateFin) return a[i].DateFin < b[i].DateFin ? -1 : 1;
  }
  return 0;
}

// --- the links table

namespace {

// Computes what was taken out of the computed set before reader threads
// read: they never compute.
class THookPreparationLiens : public THookXi {
 public:
  THookPreparationLiens(TCustomXi* table, TCacheLiens* cache) : THookXi(table), FCache(cache) {}
  // The hook keeps nothing to undo, hence the empty methods; the computed set is restored by
  // TInfosTransactionCacheLiens instead.
  std::unique_ptr<TEtatHookXi> SauverEtat() override { return nullptr; }
  void AnnulerEtat(TEtatHookXi*) override {}
  void ValiderEtat(TEtatHookXi*) override {}
  void PreparerLecturesPartagees() override { FCache->CalculerInvalidees(); }

 private:
  TCacheLiens* FCache;
};

// Brings a date down to its day, 45000.75 to 45000 for example. Applied to both bounds and to the
// date sought, it makes the last day of an interval count in full.
TDateTime JourDuLien(TDateTime d) { return TDateTime(std::floor(d.Valeur())); }

}  // namespace

TXiLiensCalcules::TXiLiensCalcules(TBaseXiKC* ABase, IProgression* AProgression)
    : FBase(ABase), FProgression(AProgression) {
  // EstLienAuto is part of the key, so one pair of resources can have a manual row and an
  // automatic row side by side.
  FIndexPaire = DeclarerIndex(true, {"NumeroRessource1", "NumeroRessource2", "EstLienAuto"});
  // A resource can stand on either side of a pair, so a search for its links needs one index for
  // each side.
  FIndexRessource1 = DeclarerIndex(false, {"NumeroRessource1", "EstLienAuto"});
  FIndexRessource2 = DeclarerIndex(false, {"NumeroRessource2", "EstLienAuto"});
  FIndexAuto = DeclarerIndex(false, {"EstLienAuto"});
}

// Rows are stored with the smaller number first, and the key is put in the same order here, so
// asking for (7, 3) or (3, 7) finds the same row. Callers take 0 as no link. Code that creates a
// row must keep to this order, or the row will not be found.
uint32_t TXiLiensCalcules::ChercherLien(uint32_t ANumero1, uint32_t ANumero2, bool AEstLienAuto) {
  TypeLienCalcule cle;
  cle.NumeroRessource1 = std::min(ANumero1, ANumero2);
  cle.NumeroRessource2 = std::max(ANumero1, ANumero2);
  cle.EstLienAuto = AEstLienAuto;
  return FIndexPaire->ChercherNumero(cle, 3);
}

// Gives the row numbers as a list of its own, sorted, which lets callers delete rows while they
// walk it. The first pass takes manual links, the second automatic ones, each only if asked for.
std::vector<uint32_t> TXiLiensCalcules::LiensDeRessource(uint32_t ANumero, bool AManuels, bool AAutos) {
  std::vector<uint32_t> r;
  for (int genre = 0; genre < 2; ++genre) {
    const bool autos = genre == 1;
    if (autos ? !AAutos : !AManuels) continue;
    TypeLienCalcule cle;
    cle.NumeroRessource1 = cle.NumeroRessource2 = ANumero;
    cle.EstLienAuto = autos;
    for (uint32_t n : FIndexRessource1->ListeNumeros(cle, 2)) r.push_back(n);
    // A row with the same resource on both sides would come out of both indexes; the test on the
    // first side keeps it from being listed twice.
    for (uint32_t n : FIndexRessource2->ListeNumeros(cle, 2))
      if (Donnees(n)->NumeroRessource1 != ANumero) r.push_back(n);
  }
  std::sort(r.begin(), r.end());
  return r;
}

// --- the cache

// What the cache subscribed to, kept at subscription: the cache goes while
// the base is destroyed, after its derived part.
struct TCacheLiens::TAbonnements {
  TPublisherBaseXi* Publisher = nullptr;
  TParametresBase* Configuration = nullptr;
  TParametresBase* Temps = nullptr;
  TCustomXi* LiensPartie_ = nullptr;
  TCustomXi* RelationsEleves_ = nullptr;
  TCustomXi* Ressources_ = nullptr;
  // The callbacks are stored because AbonnerPublisher hands the same ones over to subscribe and to
  // unsubscribe.
  TypeCallbackNotification Parametre;
  TypeCallbackNotification LiensPartie;
  TypeCallbackNotification RelationsEleves;
  TypeCallbackNotification Ressources;
};

TCacheLiens* TCacheLiens::Creer(TNetBase* ANetBase, IProgression* AProgression,
                                TGestionnaireInvocateursMultiples* AGestEvenementsAppli, TBaseXiKC* ABaseXi) {
  // One cache per base: a second would answer from links nobody updates.
  if (GetCacheLiens(ABaseXi)) throw Exception("TCacheLiens : un cache est déjà enregistré pour cette base");
  // The base becomes the owner and files the cache under its class, where GetCacheLiens finds it.
  // The pointer returned is for use only, not for deletion.
  return ABaseXi->AjouterObjetParClasse(std::make_unique<TCacheLiens>(ANetBase, AProgression, AGestEvenementsAppli, ABaseXi));
}

TCacheLiens::TCacheLiens(TNetBase* ANetBase, IProgression* AProgression,
                         TGestionnaireInvocateursMultiples* AGestEvenementsAppli, TBaseXiKC* ABaseXi)
    : FBaseXi(ABaseXi),
      FNetBase(ANetBase),
      FGestEvenementsAppli(AGestEvenementsAppli),
      FXiLiensCalcules(std::make_unique<TXiLiensCalcules>(ABaseXi, AProgression)),
      FAbonnements(std::make_unique<TAbonnements>()) {
  // The table must exist before the hook and the subscriptions, since the callbacks write to it.
  // No link is computed here: they come with a notification, a rebuild or the first query.
  FXiLiensCalcules->CreerHook<THookPreparationLiens>(this);
  Abonner();
}

TCacheLiens::~TCacheLiens() { Desabonner(); }

// The publisher, parameter sets, tables and callbacks are all stored before AbonnerPublisher is
// called, because it works from these stored values alone. The application events and the network
// base are optional.
void TCacheLiens::Abonner() {
  TAbonnements& a = *FAbonnements;
  a.Publisher = FBaseXi->Publisher();
  a.Configuration = FBaseXi->ParametresConfiguration();
  a.Temps = FBaseXi->ParametresTemps();
  a.LiensPartie_ = FBaseXi->XiLiensPartie();
  a.RelationsEleves_ = FBaseXi->XiRelationRessourceEleve();
  a.Ressources_ = FBaseXi->XiRessource();
  a.Parametre = TypeCallbackNotification(this, &TCacheLiens::SurParametre);
  a.LiensPartie = TypeCallbackNotification(this, &TCacheLiens::SurLiensPartie);
  a.RelationsEleves = TypeCallbackNotification(this, &TCacheLiens::SurRelationsEleves);
  a.Ressources = TypeCallbackNotification(this, &TCacheLiens::SurRessources);
  AbonnerPublisher(true);
  if (FGestEvenementsAppli)
    FGestEvenementsAppli->GetInvocateurDe<TEvenementChangementModeExclusif>()->Ajouter(
        {this, &TCacheLiens::SurChangementModeExclusif});
  if (FNetBase)
    FNetBase->GetInvocateurEvenementNetBase()->Ajouter(TEvenementNetBase(this, &TCacheLiens::SurEvenementBase));
}

// Subscribing and unsubscribing share this one list, so that a table or parameter added here is
// covered both ways. Does nothing without a publisher.
void TCacheLiens::AbonnerPublisher(bool AAbonner) {
  TAbonnements& a = *FAbonnements;
  if (!a.Publisher) return;
  // A change to one of these parameters, or to the first date below, can alter any link, so
  // SurParametre rebuilds everything. The notification comes after the modification, so the
  // rebuild reads the new values.
  for (const char* nom : {"LIENSAUTRESCLASSES", "GESTELEVES"})
    a.Publisher->GestionAbonnementParametreBase(AAbonner, a.Parametre, a.Configuration, nom, cNotifApresModification);
  a.Publisher->GestionAbonnementParametreBase(AAbonner, a.Parametre, a.Temps, "PREMDATE", cNotifApresModification);
  for (auto [table, rappel] : {std::pair{a.LiensPartie_, &a.LiensPartie}, std::pair{a.RelationsEleves_, &a.RelationsEleves},
                               std::pair{a.Ressources_, &a.Ressources}}) {
    if (AAbonner)
      a.Publisher->AbonnerTable(*rappel, table, cNotifGenerique, 0);
    else
      a.Publisher->DesabonnerTable(*rappel, table, cNotifGenerique, 0);
  }
}

void TCacheLiens::Desabonner() {
  AbonnerPublisher(false);
  if (FGestEvenementsAppli)
    FGestEvenementsAppli->GetInvocateurDe<TEvenementChangementModeExclusif>()->Retirer(
        {this, &TCacheLiens::SurChangementModeExclusif});
  DesabonnerNetBase();
}

// Clearing FNetBase makes a second call harmless. The network base may announce its destruction
// first, and the cache's destructor then comes through here again without touching an object that
// is gone.
void TCacheLiens::DesabonnerNetBase() {
  if (!FNetBase) return;
  FNetBase->GetInvocateurEvenementNetBase()->Retirer(TEvenementNetBase(this, &TCacheLiens::SurEvenementBase));
  FNetBase = nullptr;
}

void TCacheLiens::SurEvenementBase(TNetBase*, TypeEvenementNetBase AEvenement) {
  if (AEvenement == evt_FinLectureBase)
    CalculerTout();
  else if (AEvenement == evt_DestructionBase)
    DesabonnerNetBase();
}

// The arguments are ignored: whichever way the exclusive mode changes, the whole table is rebuilt.
void TCacheLiens::SurChangementModeExclusif(bool, TypeGenreProcess, int32_t, bool, TypeActionExclusive, int32_t,
                                            uint32_t) {
  CalculerTout();
}

void TCacheLiens::SurParametre(TPublisher*, const std::vector<std::string>&, void*) { CalculerTout(); }

// Manual links are updated at once rather than invalidated, as each one follows from a single row.
// A single deletion takes two steps: the pair is noted while the row can still be read, then its
// link is removed once the row has gone.
void TCacheLiens::SurLiensPartie(TPublisher*, const std::vector<std::string>& evenement, void* arg) {
  int32_t article = 0;
  const TypeOperation op = TPublisherStd::OpEtArticle(evenement, article);
  TXiLiensPartie* liens = FBaseXi->XiLiensPartie();
  const TypeLiensPartie* lien = article > 0 ? liens->Donnees(static_cast<uint32_t>(article)) : nullptr;
  switch (op) {
    case cNotifApresCreation:
    case cNotifApresModification:
      if (lien) AjouterLienManuel(lien->NumeroRessource1, lien->NumeroRessource2);
      break;
    case cNotifAvantSuppression:
      FNumeroRessource1 = lien ? lien->NumeroRessource1 : 0;
      FNumeroRessource2 = lien ? lien->NumeroRessource2 : 0;
      break;
    case cNotifApresSuppression:
      // Searches for the manual row only, so an automatic link between the same two resources
      // survives the deletion.
      if (FNumeroRessource1 || FNumeroRessource2)
        if (uint32_t n = FXiLiensCalcules->ChercherLien(FNumeroRessource1, FNumeroRessource2, false))
          FXiLiensCalcules->Supprimer(n);
      // Forgotten straight away, so that the pair cannot serve for a later deletion.
      FNumeroRessource1 = FNumeroRessource2 = 0;
      break;
    // A batch is handled entirely before the deletion, while each row can still be read for its
    // pair; no pair has to be remembered.
    case cNotifAvantSuppressionBatch:
      if (arg)
        for (uint32_t numero : *static_cast<const std::span<const uint32_t>*>(arg))
          if (const TypeLiensPartie* l = liens->Donnees(numero))
            if (uint32_t n = FXiLiensCalcules->ChercherLien(l->NumeroRessource1, l->NumeroRessource2, false))
              FXiLiensCalcules->Supprimer(n);
      break;
    default:
      break;
  }
}

// A membership change only invalidates; links are worked out later, when a query or the
// preparation of shared reads asks for them. That is why a deletion can be handled beforehand: the
// row still tells which resource it concerned, and the computation comes afterwards.
void TCacheLiens::SurRelationsEleves(TPublisher*, const std::vector<std::string>& evenement, void* arg) {
  int32_t article = 0;
  const TypeOperation op = TPublisherStd::OpEtArticle(evenement, article);
  TXiRelationRessourceEleve* relations = FBaseXi->XiRelationRessourceEleve();
  const TypeRelationRessourceEleve* rel = article > 0 ? relations->Donnees(static_cast<uint32_t>(article)) : nullptr;
  switch (op) {
    case cNotifAvantModification:
      // Keeps the resource as it was before the change. If a student's row moves from resource 12
      // to 15, the notification that follows shows only 15, yet the links of 12 are affected too.
      FAncienNoRessource = rel ? rel->NumeroRessource : 0;
      break;
    case cNotifApresCreation:
    case cNotifApresModification:
    case cNotifAvantSuppression: {
      if (!rel) break;
      Invalider(rel->NumeroRessource);
      // The earlier resource is invalidated only if the row really moved and that resource still
      // exists.
      if (op != cNotifAvantSuppression && FAncienNoRessource && FAncienNoRessource != rel->NumeroRessource &&
          FBaseXi->XiRessource()->Donnees(FAncienNoRessource))
        Invalider(FAncienNoRessource);
      // A new membership can create a link with any other resource of the same student. Those have
      // no row with this resource yet, so Invalider could not reach them through existing links.
      if (op == cNotifApresCreation)
        for (uint32_t r : relations->GetToutesRessourcesDeEleve(rel->NumeroEleve)) Invalider(r);
      if (op != cNotifAvantSuppression) FAncienNoRessource = 0;
      break;
    }
    case cNotifAvantSuppressionBatch:
      if (arg)
        for (uint32_t numero : *static_cast<const std::span<const uint32_t>*>(arg))
          if (const TypeRelationRessourceEleve* r = relations->Donnees(numero)) Invalider(r->NumeroRessource);
      break;
    default:
      break;
  }
}

// A change to a resource reaches its whole class, because the LiensSelonEleves switch of the class
// decides the automatic links among the class, its TD groups and its options. Deletions are
// ignored while the base is simulating.
void TCacheLiens::SurRessources(TPublisher*, const std::vector<std::string>& evenement, void* arg) {
  int32_t article = 0;
  const TypeOperation op = TPublisherStd::OpEtArticle(evenement, article);
  const uint32_t numero = static_cast<uint32_t>(std::max(article, 0));
  switch (op) {
    case cNotifApresCreation:
    case cNotifApresModification: {
      if (!numero) break;
      Invalider(numero);
      const uint32_t classe = FBaseXi->RequetesRessources()->GetRessourceOuClasse(numero);
      if (classe && FBaseXi->XiRessource()->GetGenre(classe) == G::Classe) {
        Invalider(classe);
        TypeEnsembleCardinal groupes;
        FBaseXi->RequetesClasses()->GetTDEtOptions(classe, groupes);
        for (uint32_t g : groupes.Items()) Invalider(g);
      }
      break;
    }
    case cNotifAvantSuppression:
      // Passing true removes the links at once, so that no row keeps pointing to a resource about
      // to disappear.
      if (numero && !FBaseXi->EstEnSimulation()) Invalider(numero, true);
      break;
    case cNotifAvantSuppressionBatch:
      if (arg && !FBaseXi->EstEnSimulation())
        for (uint32_t n : *static_cast<const std::span<const uint32_t>*>(arg)) Invalider(n, true);
      break;
    default:
      break;
  }
}

// --- computation

bool TCacheLiens::EstClasseTDOuOption(uint32_t R) const {
  // A number with no resource behind it gives false.
  const TypeRessource* r = FBaseXi->XiRessource()->Donnees(R);
  return r && (r->Genre == G::Classe || r->Genre == G::TD || r->Genre == G::Option);
}

// Marks the resource and the other end of each of its links as needing computation. With links 3-7
// and 7-9, invalidating 7 puts 3, 7 and 9 in FInvalidees and takes them out of the computed set.
// The rows stay until the next computation confirms or removes them, except when the resource is
// being deleted.
void TCacheLiens::Invalider(uint32_t ANumeroRessource, bool AEnSuppression) {
  TXiLiensCalcules* t = FXiLiensCalcules.get();
  t->FRessourcesCalculees.Remove(ANumeroRessource);
  FInvalidees.Add(ANumeroRessource);
  for (uint32_t n : t->LiensDeRessource(ANumeroRessource, true, true)) {
    const TypeLienCalcule* l = t->Donnees(n);
    for (uint32_t r : {l->NumeroRessource1, l->NumeroRessource2}) {
      t->FRessourcesCalculees.Remove(r);
      FInvalidees.Add(r);
    }
    // Comes last in the loop, since both ends of the link are read through l before its row goes.
    if (AEnSuppression) t->Supprimer(n);
  }
  // Signals that there is work waiting for THookPreparationLiens, which computes the resources
  // gathered in FInvalidees.
  t->MarquerAPreparer();
}

// Must run on the main thread with no computation under way, otherwise CalculerRessource returns
// at once. The loop walks a copy because CalculerRessource removes entries from FInvalidees as it
// goes; the final clearing drops those it skipped, such as resources of another kind.
void TCacheLiens::CalculerInvalidees() {
  const std::vector<uint32_t> invalidees = FInvalidees.Items();
  for (uint32_t r : invalidees) CalculerRessource(r);
  FInvalidees.Clear();
}

// Brings the links of one resource up to date, and costs little when they already are, so queries
// call it freely. A resource that no longer exists loses its remaining links; one that is neither
// class, TD nor option is left alone.
void TCacheLiens::CalculerRessource(uint32_t R) {
  // Reader threads only read: what they ask was computed before they ran.
  if (FCalculEnCours || !platform::EstThreadPrincipal()) return;
  TXiLiensCalcules* t = FXiLiensCalcules.get();
  if (t->FRessourcesCalculees.Contains(R)) return;
  const TypeRessource* r = FBaseXi->XiRessource()->Donnees(R);
  if (r && r->Genre != G::Classe && r->Genre != G::TD && r->Genre != G::Option) return;
  // While this is set, a query made during the computation answers from the table as it stands
  // instead of starting another one.
  FCalculEnCours = true;
  try {
    if (r) {
      t->FRessourcesCalculees.Add(R);
      CalculerLiensManuels(R);
      CalculerLiensAutomatiques(R);
    } else {
      SupprimerLiensDeRessource(R);
    }
    FInvalidees.Remove(R);
  } catch (...) {
    // Without this reset before the exception goes on, later computations would all be skipped.
    FCalculEnCours = false;
    throw;
  }
  FCalculEnCours = false;
}

void TCacheLiens::SupprimerLiensDeRessource(uint32_t R) {
  for (uint32_t n : FXiLiensCalcules->LiensDeRessource(R, true, true)) FXiLiensCalcules->Supprimer(n);
  FXiLiensCalcules->FRessourcesCalculees.Remove(R);
}

// Can be called again for the same pair with no effect, which lets notifications,
// CalculerLiensManuels and CalculerTout all use it. Zero numbers are refused.
void TCacheLiens::AjouterLienManuel(uint32_t A, uint32_t B) {
  if (!A || !B) return;
  TRequetesRessources* requetes = FBaseXi->RequetesRessources();
  // When the base does not manage its students, a link between resources with different parents is
  // not kept.
  if (!FBaseXi->ParametresConfiguration()->GetGestionParEleves() &&
      requetes->GetRessourceParente(A) != requetes->GetRessourceParente(B))
    return;
  if (FXiLiensCalcules->ChercherLien(A, B, false)) return;
  TypeLienCalcule lien;
  lien.NumeroRessource1 = std::min(A, B);
  lien.NumeroRessource2 = std::max(A, B);
  // A manual link has no dates of its own and holds for the whole year. The year's bounds are
  // copied into the row, so a change of the first date requires the full rebuild that SurParametre
  // runs.
  lien.IntervallesDates = FBaseXi->ParametresTemps()->GetIntervalleAnnee();
  lien.EstLienAuto = false;
  FXiLiensCalcules->Creer(lien);
}

// Adds what the base's table holds for the resource, notes the rows confirmed, then removes its
// other manual links. The numbers given by GetRessourcesLiees are rows of that table, not
// resources.
void TCacheLiens::CalculerLiensManuels(uint32_t R) {
  TXiLiensPartie* liens = FBaseXi->XiLiensPartie();
  TypeEnsembleCardinal confirmes;
  for (uint32_t numero : liens->GetRessourcesLiees(R)) {
    const TypeLiensPartie* l = liens->Donnees(numero);
    if (!l) continue;
    AjouterLienManuel(l->NumeroRessource1, l->NumeroRessource2);
    // The row is looked up after the call because AjouterLienManuel may have created it, found it
    // already there or refused it; only an existing row is confirmed.
    if (uint32_t n = FXiLiensCalcules->ChercherLien(l->NumeroRessource1, l->NumeroRessource2, false))
      confirmes.Add(n);
  }
  for (uint32_t n : FXiLiensCalcules->LiensDeRessource(R, true, false))
    if (!confirmes.Contains(n)) FXiLiensCalcules->Supprimer(n);
}

namespace {

// What decides the automatic links of a resource: its class, the class
// with its TD and options, the class's own switch.
struct TypeReglesAuto {
  uint32_t Classe = 0;
  TypeEnsembleCardinal MemeClasse;
  bool LiensClasse = false;
  bool AutresClasses = false;
};

TypeReglesAuto ReglesAuto(TBaseXiKC* base, uint32_t R) {
  TypeReglesAuto r;
  r.Classe = base->RequetesRessources()->GetRessourceOuClasse(R);
  base->RequetesClasses()->GetTDEtOptions(r.Classe, r.MemeClasse);
  // Adding the class itself makes a link with the class fall under the same switch as one with its
  // groups.
  r.MemeClasse.Add(r.Classe);
  const TypeRessource* classe = base->XiRessource()->Donnees(r.Classe);
  // If the class cannot be found, links within it are off.
  r.LiensClasse = classe && classe->LiensSelonEleves;
  r.AutresClasses = base->ParametresConfiguration()->GetLienSelonElevesAutresClasses();
  return r;
}

// The classes and TD groups of the resource's students, the resource's
// class, the class's own groups and the resource itself left out.
TypeEnsembleCardinal CandidatsAuto(TBaseXiKC* base, uint32_t R) {
  // For TD 11 of class 1 with a student in 1, 11, 12 and 21, the result is 12 and 21: 11 is the
  // resource itself and 1 its parent. Options are not in the kinds asked for, so they never become
  // candidates. A partner shared by several students appears once.
  TXiRelationRessourceEleve* relations = base->XiRelationRessourceEleve();
  TRequetesRessources* requetes = base->RequetesRessources();
  TypeEnsembleGenresRessource genres;
  genres.Inclure(G::Classe);
  genres.Inclure(G::TD);
  TypeEnsembleCardinal candidats;
  const uint32_t parent = requetes->GetRessourceParente(R);
  for (uint32_t eleve : base->XiRelationRessourceEleve()->GetElevesDeRessource(R).Items())
    for (uint32_t o : relations->GetRessourcesDeEleve(eleve, genres))
      if (o != R && o != parent && requetes->GetRessourceParente(o) != R) candidats.Add(o);
  return candidats;
}

}  // namespace

// Creates or refreshes the automatic link between R and O, and tells whether it holds. C is the
// set of R's class and its groups: if O is in it liensClasse decides, otherwise autresClasses
// does. On false, an earlier row is not touched here; CalculerLiensAutomatiques removes it as
// unconfirmed.
bool TCacheLiens::CalculerLienAuto(uint32_t R, uint32_t O, const TypeEnsembleCardinal& C, bool liensClasse,
                                   bool autresClasses) {
  const bool garde = C.Contains(O) ? liensClasse : autresClasses;
  if (!garde) return false;
  TRequetesEleves* eleves = FBaseXi->RequetesEleves();
  // Having a student in common is required before the shared periods are worked out.
  if (!eleves->ExisteEleveCommun(R, O, 0)) return false;
  TypeLienCalcule lien;
  lien.NumeroRessource1 = std::min(R, O);
  lien.NumeroRessource2 = std::max(R, O);
  lien.IntervallesDates = eleves->GetIntervallesDatePresenceEnCommunDesEtudiants(R, O, 0);
  std::sort(lien.IntervallesDates.begin(), lien.IntervallesDates.end());
  lien.EstLienAuto = true;
  // An existing row is replaced in place and keeps its number.
  if (uint32_t n = FXiLiensCalcules->ChercherLien(R, O, true))
    FXiLiensCalcules->Remplacer(n, &lien);
  else
    FXiLiensCalcules->Creer(lien);
  return true;
}

// Same confirm-then-remove method as for manual links. For an option, or when students are not
// managed, nothing is confirmed, so the loop at the end removes all automatic links of the
// resource.
void TCacheLiens::CalculerLiensAutomatiques(uint32_t R) {
  TypeEnsembleCardinal confirmes;
  const TypeRessource* r = FBaseXi->XiRessource()->Donnees(R);
  if (r && r->Genre != G::Option && FBaseXi->ParametresConfiguration()->GetGestionParEleves()) {
    const TypeReglesAuto regles = ReglesAuto(FBaseXi, R);
    for (uint32_t o : CandidatsAuto(FBaseXi, R).Items())
      if (CalculerLienAuto(R, o, regles.MemeClasse, regles.LiensClasse, regles.AutresClasses))
        confirmes.Add(FXiLiensCalcules->ChercherLien(R, o, true));
  }
  for (uint32_t n : FXiLiensCalcules->LiensDeRessource(R, false, true))
    if (!confirmes.Contains(n)) FXiLiensCalcules->Supprimer(n);
}

// Empties and refills the table inside a transaction, so a failure brings the former rows back
// before the exception goes on. Ignored if a computation is already running.
void TCacheLiens::CalculerTout() {
  if (FCalculEnCours) return;
  TXiLiensCalcules* t = FXiLiensCalcules.get();
  if (t->FProgression) t->FProgression->SetMessage(rs::CacheLiens_RS_CalculEnCours());
  FCalculEnCours = true;
  TypeTransactionXi transaction;
  transaction.Debuter(t);
  try {
    std::vector<uint32_t> anciens;
    // The numbers are copied first, because deleting rows would disturb a walk over the table
    // itself.
    for (uint32_t n : t->Numeros()) anciens.push_back(n);
    for (uint32_t n : anciens) t->Supprimer(n);
    t->FRessourcesCalculees.Clear();
    FInvalidees.Clear();
    TXiRessource* ressources = FBaseXi->XiRessource();
    std::vector<uint32_t> aCalculer;
    for (uint32_t n : ressources->Numeros()) {
      const TypeRessource* r = ressources->Donnees(n);
      if (!r || (r->Genre != G::Classe && r->Genre != G::TD && r->Genre != G::Option)) continue;
      // Marked as computed before the links are built, since the passes below cover all of these
      // resources. Options are marked too, though they are not queued for automatic links: their
      // manual links come from the next pass.
      t->FRessourcesCalculees.Add(n);
      if (r->Genre != G::Option) aCalculer.push_back(n);
    }
    TXiLiensPartie* liens = FBaseXi->XiLiensPartie();
    for (uint32_t n : liens->Numeros())
      if (const TypeLiensPartie* l = liens->Donnees(n)) AjouterLienManuel(l->NumeroRessource1, l->NumeroRessource2);
    if (FBaseXi->ParametresConfiguration()->GetGestionParEleves()) {
      if (t->FProgression) t->FProgression->SetValeurMax(PasProgression(static_cast<int64_t>(aCalculer.size())));
      // With resources 3 and 7, the link is made when R is 3 and skipped when R is 7. This relies
      // on candidates being mutual: CandidatsAuto excludes parent and child from both sides, and
      // options are neither queued nor candidates.
      for (uint32_t R : aCalculer) {
        const TypeReglesAuto regles = ReglesAuto(FBaseXi, R);
        // Each pair once: the rules give the same answer from either side.
        for (uint32_t o : CandidatsAuto(FBaseXi, R).Items())
          if (o > R) CalculerLienAuto(R, o, regles.MemeClasse, regles.LiensClasse, regles.AutresClasses);
        if (t->FProgression) t->FProgression->Avancer(1);
      }
    }
    transaction.Commit();
  } catch (...) {
    transaction.Rollback();
    FCalculEnCours = false;
    throw;
  }
  FCalculEnCours = false;
}

// --- queries

void TCacheLiens::Paire(uint32_t& a, uint32_t& b) const {
  if (a > b) std::swap(a, b);
}

// Turns the link's dates into a domain counted from the first date, then checks that it meets
// ADomaine. A manual link does not count here.
bool TCacheLiens::IlExisteUnLienAutoEntreLesRessourcesDansDomaine(uint32_t ANumeroRessource1,
                                                                  uint32_t ANumeroRessource2,
                                                                  const TypeDomaine& ADomaine) {
  const TIntervalDatetimeDynArray i = DatesValiditeDuLienAuto(ANumeroRessource1, ANumeroRessource2);
  if (i.empty()) return false;
  const TDateTime premiere = FBaseXi->ParametresTemps()->GetPremiereDate();
  return !(TMethodesDomaineKC::IntervallesDeDatesEnDomaine(i, premiere) * ADomaine).EstVide();
}

// Compares whole days, both bounds included: a link ending at 45010.5 still holds for a date of
// 45010.9.
bool TCacheLiens::IlExisteUnLienAutoEntreLesRessourcesALaDate(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2,
                                                              TDateTime ADate) {
  const TDateTime jour = JourDuLien(ADate);
  for (const TypeIntervalDateTime& i : DatesValiditeDuLienAuto(ANumeroRessource1, ANumeroRessource2))
    if (JourDuLien(i.DateDebut) <= jour && jour <= JourDuLien(i.DateFin)) return true;
  return false;
}

bool TCacheLiens::IlExisteUnLienManuelEntreLesRessources(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2) {
  // Either end may have been invalidated, so both are brought up to date before the search. On a
  // reader thread these calls do nothing and the table is read as it stands.
  CalculerRessource(ANumeroRessource1);
  CalculerRessource(ANumeroRessource2);
  return FXiLiensCalcules->ChercherLien(ANumeroRessource1, ANumeroRessource2, false) != 0;
}

// Either kind of link is enough, and dates play no part: an automatic link valid for a single week
// still gives true.
bool TCacheLiens::LesRessourcesSuivantesSontLiees(uint32_t ANumeroRessource1, uint32_t ANumeroRessource2) {
  CalculerRessource(ANumeroRessource1);
  CalculerRessource(ANumeroRessource2);
  return FXiLiensCalcules->ChercherLien(ANumeroRessource1, ANumeroRessource2, false) ||
         FXiLiensCalcules->ChercherLien(ANumeroRessource1, ANumeroRessource2, true);
}

TIntervalDatetimeDynArray TCacheLiens::GetIntervallesPartiesLiees(uint32_t ANumeroRessource1,
                                                                  uint32_t ANumeroRessource2) {
  CalculerRessource(ANumeroRessource1);
  CalculerRessource(ANumeroRessource2);
  // The manual link is tried first: it covers the whole year, so the dates of an automatic link
  // for the same pair would add nothing.
  for (bool autos : {false, true})
    if (uint32_t n = FXiLiensCalcules->ChercherLien(ANumeroRessource1, ANumeroRessource2, autos))
      return FXiLiensCalcules->Donnees(n)->IntervallesDates;
  return {};
}

TIntervalDatetimeDynArray TCacheLiens::DatesValiditeDuLienAuto(uint32_t ANumeroRessource1,
                                                               uint32_t ANumeroRessource2) {
  CalculerRessource(ANumeroRessource1);
  CalculerRessource(ANumeroRessource2);
  if (uint32_t n = FXiLiensCalcules->ChercherLien(ANumeroRessource1, ANumeroRessource2, true))
    return FXiLiensCalcules->Donnees(n)->IntervallesDates;
  return {};
}

// Previous contents of ANumeros are replaced. Being a set, it holds a partner once even when it is
// linked both manually and automatically.
void TCacheLiens::ListeRessourcesLieesDeRessourceNumero(uint32_t ANumeroRessource, bool AUniquementDansDiplome,
                                                        TypeEnsembleCardinal& ANumeros,
                                                        bool AUniquementHorsDiplome) {
  TypeListeCardinalArrayOfInterval liste;
  ListeRessourcesIntervallesDatesLiensDeRessource(ANumeroRessource, FBaseXi->ParametresTemps()->GetIntervalleAnnee(),
                                                  AUniquementDansDiplome, AUniquementHorsDiplome, liste);
  ANumeros.Clear();
  for (int32_t i = 0; i < liste.Count(); ++i) ANumeros.Add(liste[i].Numero);
}

// Gives each partner with its link dates cut down to the requested intervals: a link over days 10
// to 50, asked for 40 to 60, comes out as 40 to 50. A partner with both a manual and an automatic
// link appears twice.
void TCacheLiens::ListeRessourcesIntervallesDatesLiensDeRessource(uint32_t ANumeroRessource,
                                                                  const TIntervalDatetimeDynArray& AIntervallesDates,
                                                                  bool AUniquementDansDiplome,
                                                                  bool AUniquementHorsDiplome,
                                                                  TypeListeCardinalArrayOfInterval& AListe) {
  AListe.Clear();
  CalculerRessource(ANumeroRessource);
  TRequetesRessources* requetes = FBaseXi->RequetesRessources();
  const uint32_t parent = requetes->GetRessourceParente(ANumeroRessource);
  for (uint32_t n : FXiLiensCalcules->LiensDeRessource(ANumeroRessource, true, true)) {
    const TypeLienCalcule* l = FXiLiensCalcules->Donnees(n);
    const uint32_t autre = l->NumeroRessource1 == ANumeroRessource ? l->NumeroRessource2 : l->NumeroRessource1;
    // The two filters exclude each other: with both set, no partner passes and the list stays
    // empty.
    if (AUniquementDansDiplome || AUniquementHorsDiplome) {
      const bool memeDiplome = requetes->GetRessourceParente(autre) == parent;
      if (AUniquementDansDiplome && !memeDiplome) continue;
      if (AUniquementHorsDiplome && memeDiplome) continue;
    }
    // A link that does not meet the requested dates is left out altogether, rather than listed
    // with no interval.
    if (!UnIntervalleChevauche(l->IntervallesDates, AIntervallesDates)) continue;
    TypeCardinalArrayOfTInterval e;
    e.Init(autre, IntersecterIntervalles(l->IntervallesDates, AIntervallesDates));
    AListe.Append(e);
  }
}

// --- the base's cache

TCacheLiens* GetCacheLiens(TBaseXiKC* ABase) { return ABase ? ABase->GetObjetParClasse<TCacheLiens>() : nullptr; }

// Wider than a stored link: a resource goes with itself, and a group with its own class in either
// order. Beyond that only a manual link counts, not an automatic one. Without a base the class
// test is skipped, and without a cache the last answer is false.
bool IlExisteLien(TBaseXiKC* ABase, TCacheLiens* ACacheLiens, uint32_t ARess1, uint32_t ARess2) {
  if (ARess1 == ARess2) return true;
  if (ABase) {
    TRequetesRessources* requetes = ABase->RequetesRessources();
    if (requetes->GetRessourceOuClasse(ARess1) == ARess2 || requetes->GetRessourceOuClasse(ARess2) == ARess1)
      return true;
  }
  return ACacheLiens && ACacheLiens->IlExisteUnLienManuelEntreLesRessources(ARess1, ARess2);
}

TRequetesGestionLiensEleves* TRequetesGestionLiensEleves::Creer(TBaseXiKC* AXiB, TCacheLiens* ACacheLiens) {
  return AXiB->AjouterObjetParClasse(std::make_unique<TRequetesGestionLiensEleves>(AXiB, ACacheLiens));
}

// --- the transaction's companion

TInfosTransactionCacheLiens::TInfosTransactionCacheLiens(TCacheLiens* ACacheLiens)
    : TInfosTransactionSupplementaire(kNom), FCacheLiens(ACacheLiens) {
  // With a null cache no transaction is opened and no set is saved.
  if (!FCacheLiens) return;
  TXiLiensCalcules* t = FCacheLiens->XiLiensCalcules();
  FTransaction.Debuter(t);
  // The table's transaction covers its rows, while the computed set is a plain member beside them,
  // so it is copied here.
  FRessourcesCalculees = t->FRessourcesCalculees;
  t->FRessourcesCalculeesSauvees = t->FRessourcesCalculees;
}

TInfosTransactionCacheLiens::~TInfosTransactionCacheLiens() {
  // A transaction forgotten without its end keeps what was done.
  FTransaction.Commit();
}

void TInfosTransactionCacheLiens::Commit() { FTransaction.Commit(); }

// Rows and computed set go back together. Restoring the rows alone would leave a resource marked
// as computed although its links had just been undone.
void TInfosTransactionCacheLiens::Rollback(bool) {
  if (!FCacheLiens) return;
  FTransaction.Rollback();
  FCacheLiens->XiLiensCalcules()->FRessourcesCalculees = FRessourcesCalculees;
}

}  // namespace kc
