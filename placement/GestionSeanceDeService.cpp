/*
 * Keeps a table of lessons, one row for each week of each placed course, with text keys that let
 * lessons of the same service be found together. A course's resources are read once, filtered week
 * by week and turned into keys. The table is rebuilt when the base has finished loading; later
 * course notifications only collect course numbers in FCoursModifies and leave the rows alone. A
 * companion object ties the rows and that set to a transaction, so that a rollback restores both.
 */
#include "placement/GestionSeanceDeService.h"

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/object/Progression.h"
#include "model/BaseXiKC.h"
#include "model/CardinalDomaine.h"
#include "model/Cours.h"
#include "model/MatieresPonderations.h"
#include "model/PublisherBase.h"
#include "model/RequetesCours.h"
#include "model/Ressources.h"
#include "netbase/NetBase.h"

namespace kc {

using G = TypeGenreRessource;

namespace {

// Courses that give lessons: not parents, placed.
bool DonneDesSeances(const TypeCours& c) {
  if (c.ParenteCours == TypeParenteCours::CoursPere) return false;
  // Placed is defined by exclusion: any state other than these three counts, including one added
  // to the enum later.
  return c.Etat != TypeEtatCours::EnEchec && c.Etat != TypeEtatCours::APoser && c.Etat != TypeEtatCours::NonPlacable;
}

// Builds a key that is equal for equal subjects and resources. Subject ident 12 with resources of
// idents 7 and 3 gives "M12", then the short genre name and 3, then the short genre name and 7.
// The genre is written because a class and a teacher may share an ident.
std::string Clef(TBaseXiKC* base, uint32_t identMatiere, const std::vector<uint32_t>& ressources) {
  TXiRessource* table = base->XiRessource();
  std::vector<const TypeRessource*> lues;
  lues.reserve(ressources.size());
  // Numbers without a record are left out of the key. The pointers belong to the table, which must
  // not change until the key is built.
  for (uint32_t n : ressources)
    if (const TypeRessource* r = table->Donnees(n)) lues.push_back(r);
  // Sorting by ident makes the key independent of the order of record numbers. Being stable, it
  // keeps the incoming order for equal idents.
  std::stable_sort(lues.begin(), lues.end(),
                   [](const TypeRessource* a, const TypeRessource* b) { return a->Ident < b->Ident; });
  std::string clef = "M" + std::to_string(identMatiere);
  for (const TypeRessource* r : lues) {
    clef += NomCourtGenreRessource(r->Genre);
    clef += std::to_string(r->Ident);
  }
  return clef;
}

}  // namespace

namespace {

// The subject's ident and the course's teachers and publics with their
// weeks, read once for all the course's weeks.
struct TRessourcesCours {
  uint32_t IdentMatiere = 0;
  TypeCardinalDomaineDynArray Ressources;
};

TRessourcesCours LireRessourcesCours(TBaseXiKC* base, uint32_t cours, TypeDomaine semaines) {
  TRessourcesCours r;
  const TypeCours* c = base->XiCours()->Donnees(cours);
  const TypeMatiere* m = c ? base->XiMatiere()->Donnees(c->NumeroMatiere) : nullptr;
  // A missing course or subject gives ident 0, and the key then starts with "M0".
  r.IdentMatiere = m ? m->Ident : 0;
  r.Ressources =
      base->RequetesCours()->GetRessourcesEtDomainesDuCours(cours, semaines, {G::Professeur, G::Classe, G::TD, G::Option});
  return r;
}

// The resources in the week, sorted without repetition: all, and the
// publics only.
void RessourcesDeLaSemaine(TBaseXiKC* base, const TRessourcesCours& rc, int32_t semaine,
                           TypeEnsembleCardinal& tous, TypeEnsembleCardinal& publics) {
  // The caller reuses both sets from one week to the next, so the previous week has to be cleared
  // out.
  tous.Clear();
  publics.Clear();
  TXiRessource* table = base->XiRessource();
  for (const TypeCardinalDomaine& x : rc.Ressources) {
    if (!x.Domaine.Contient(semaine)) continue;
    tous.Add(x.Numero);
    // Anything that isn't a teacher counts as a public. This holds because LireRessourcesCours
    // asks for teachers, classes, TD and options only.
    if (table->GetGenre(x.Numero) != G::Professeur) publics.Add(x.Numero);
  }
}

// Fills the three keys only; the course and week numbers are left to the caller.
void Clefs(TBaseXiKC* base, const TRessourcesCours& rc, const TypeEnsembleCardinal& tous,
           const TypeEnsembleCardinal& publics, TypeSeanceDeService& s) {
  const std::vector<uint32_t> avecProfs = tous.Items();
  s.ClefService = Clef(base, rc.IdentMatiere, avecProfs);
  // Ident 0 stands in for the subject, so lessons of different subjects with the same people share
  // this key.
  s.ClefMemesProfsMemesPublics = Clef(base, 0, avecProfs);
  // Teachers are left out, so the key stays the same when only the teacher differs.
  s.ClefMemeMatiereMemesPublics = Clef(base, rc.IdentMatiere, publics.Items());
}

}  // namespace

// Computes the keys for one course and week without touching the table. It doesn't check that the
// course is placed or takes place that week; with no resource that week, the keys are just the
// subject part.
void ClefsSeanceDeService(TBaseXiKC* ABase, uint32_t ANumeroCours, int32_t ASemaine, TypeSeanceDeService& ASeance) {
  TypeDomaine semaine;
  semaine.AjouterSemaine(ASemaine);
  const TRessourcesCours rc = LireRessourcesCours(ABase, ANumeroCours, semaine);
  TypeEnsembleCardinal tous, publics;
  RessourcesDeLaSemaine(ABase, rc, ASemaine, tous, publics);
  Clefs(ABase, rc, tous, publics, ASeance);
  ASeance.NumeroCours = ANumeroCours;
  ASeance.NumeroSemaine = ASemaine;
}

// --- the lesson table

struct TXiSeanceDeService::TAbonnement {
  // Kept so that the destructor unsubscribes with exactly the publisher, table and callback used
  // to subscribe.
  TPublisherBaseXi* Publisher = nullptr;
  TCustomXi* Cours = nullptr;
  TypeCallbackNotification Rappel;
};

TXiSeanceDeService::TXiSeanceDeService(TBaseXiKC* ABase, TNetBase* ANetBase, IProgression* AProgression)
    : FBase(ABase), FProgression(AProgression), FNetBase(ANetBase), FAbonnement(std::make_unique<TAbonnement>()) {
  FIndexClefService = DeclarerIndex(false, {"ClefService"});
  FIndexClefMemesProfsMemesPublics = DeclarerIndex(false, {"ClefMemesProfsMemesPublics"});
  FIndexClefMemeMatiereMemesPublics = DeclarerIndex(false, {"ClefMemeMatiereMemesPublics"});
  FIndexNumeroCours = DeclarerIndex(false, {"NumeroCours"});
  TAbonnement& a = *FAbonnement;
  a.Publisher = FBase->Publisher();
  a.Cours = FBase->XiCours();
  a.Rappel = TypeCallbackNotification(this, &TXiSeanceDeService::SurCours);
  if (a.Publisher) a.Publisher->AbonnerTable(a.Rappel, a.Cours, cNotifGenerique, 0);
  // Without a net base no event triggers the rebuild, so Reconstruire has to be called directly.
  if (FNetBase)
    FNetBase->GetInvocateurEvenementNetBase()->Ajouter(TEvenementNetBase(this, &TXiSeanceDeService::SurEvenementBase));
}

// Both subscriptions hold a pointer to this object, so they must be gone before it is.
TXiSeanceDeService::~TXiSeanceDeService() {
  TAbonnement& a = *FAbonnement;
  if (a.Publisher) a.Publisher->DesabonnerTable(a.Rappel, a.Cours, cNotifGenerique, 0);
  DesabonnerNetBase();
}

void TXiSeanceDeService::DesabonnerNetBase() {
  if (!FNetBase) return;
  FNetBase->GetInvocateurEvenementNetBase()->Retirer(TEvenementNetBase(this, &TXiSeanceDeService::SurEvenementBase));
  // Makes a second call harmless: after evt_DestructionBase the destructor comes through here
  // again and must not touch the destroyed net base.
  FNetBase = nullptr;
}

void TXiSeanceDeService::SurCours(TPublisher*, const std::vector<std::string>& evenement, void* arg) {
  int32_t article = 0;
  switch (TPublisherStd::OpEtArticle(evenement, article)) {
    case cNotifApresCreation:
    case cNotifApresModification:
    // Deletion is caught beforehand, while creation and modification are noted once done.
    case cNotifAvantSuppression:
      // The test comes before the cast, which would turn a negative number into a huge course
      // number.
      if (article > 0) FCoursModifies.Add(static_cast<uint32_t>(article));
      break;
    case cNotifAvantSuppressionBatch:
      // The publisher must pass a pointer to a span of course numbers; the cast can't check it. A
      // null argument is ignored.
      if (arg)
        for (uint32_t n : *static_cast<const std::span<const uint32_t>*>(arg)) FCoursModifies.Add(n);
      break;
    default:
      break;
  }
}

void TXiSeanceDeService::SurEvenementBase(TNetBase*, TypeEvenementNetBase AEvenement) {
  if (AEvenement == evt_FinLectureBase) {
    Reconstruire();
    // The new rows already reflect every course, so earlier changes are no longer pending.
    // Clearing comes last: if the rebuild throws, the set is kept.
    FCoursModifies.Clear();
  } else if (AEvenement == evt_DestructionBase) {
    DesabonnerNetBase();
  }
}

// Only adds rows. Calling it twice for a course without removing its rows in between would double
// its lessons.
void TXiSeanceDeService::AjouterSeancesDuCours(uint32_t ANumeroCours) {
  const TypeCours* c = FBase->XiCours()->Donnees(ANumeroCours);
  if (!c || !DonneDesSeances(*c)) return;
  const TypeDomaine semaines = c->DomaineCours;
  const TRessourcesCours rc = LireRessourcesCours(FBase, ANumeroCours, semaines);
  // The keys are built again only when the week's resources change.
  TypeSeanceDeService s;
  s.NumeroCours = ANumeroCours;
  TypeEnsembleCardinal tous, publics, tousAvant;
  bool premiere = true;
  for (int w = 1; w <= 52; ++w) {
    if (!semaines.Contient(w)) continue;
    RessourcesDeLaSemaine(FBase, rc, w, tous, publics);
    // Comparing the full set is enough, as the publics derive from it and the subject is the same
    // all year. With weeks 3, 4 and 5 and a class absent in week 5, the keys are built for 3,
    // reused for 4 and built again for 5, giving three rows.
    if (premiere || !(tous == tousAvant)) Clefs(FBase, rc, tous, publics, s);
    premiere = false;
    tousAvant = tous;
    s.NumeroSemaine = w;
    Creer(s);
  }
}

void TXiSeanceDeService::Reconstruire() {
  if (FProgression) FProgression->SetMessage(rs::GestionSeanceDeService_RS_GestionEnCours());
  // Emptied first: each reading of the base rebuilds from the courses, so
  // the lessons of an earlier reading are not kept twice.
  Vider();
  const std::vector<uint32_t> cours = FBase->XiCours()->GetNumerosArticles();
  if (FProgression) FProgression->SetValeurMax(PasProgression(static_cast<int64_t>(cours.size())));
  for (uint32_t n : cours) {
    AjouterSeancesDuCours(n);
    // Advances for courses that gave no lesson too, since the maximum was set from the number of
    // all courses.
    if (FProgression) FProgression->Avancer(1);
  }
}

// AClef must have the form made by Clef, for instance as filled in by ClefsSeanceDeService. The
// numbers returned are those of lesson rows, not of courses.
std::vector<uint32_t> TXiSeanceDeService::SeancesDuService(const std::string& AClef) {
  return FIndexClefService->ListeNumerosDe(&TypeSeanceDeService::ClefService, AClef);
}
std::vector<uint32_t> TXiSeanceDeService::SeancesMemesProfsMemesPublics(const std::string& AClef) {
  return FIndexClefMemesProfsMemesPublics->ListeNumerosDe(&TypeSeanceDeService::ClefMemesProfsMemesPublics, AClef);
}
std::vector<uint32_t> TXiSeanceDeService::SeancesMemeMatiereMemesPublics(const std::string& AClef) {
  return FIndexClefMemeMatiereMemesPublics->ListeNumerosDe(&TypeSeanceDeService::ClefMemeMatiereMemesPublics, AClef);
}
std::vector<uint32_t> TXiSeanceDeService::SeancesDuCours(uint32_t ANumeroCours) {
  return FIndexNumeroCours->ListeNumerosDe(&TypeSeanceDeService::NumeroCours, ANumeroCours);
}

// --- the manager

TGestionSeanceDeService* TGestionSeanceDeService::Creer(TBaseXiKC* ABaseXiKC, TNetBase* ANetBase,
                                                        IProgression* AProgression) {
  // Objects are found by class, so a second manager on the same base would be ambiguous. ABaseXiKC
  // must not be null here, although the lookup accepts null.
  if (GetGestionSeanceDeService(ABaseXiKC))
    throw Exception("TGestionSeanceDeService : un gestionnaire est déjà enregistré pour cette base");
  // The base takes ownership; the returned pointer is only borrowed.
  return ABaseXiKC->AjouterObjetParClasse(std::make_unique<TGestionSeanceDeService>(ABaseXiKC, ANetBase, AProgression));
}

TGestionSeanceDeService::TGestionSeanceDeService(TBaseXiKC* ABaseXiKC, TNetBase* ANetBase, IProgression* AProgression)
    : FBaseXiKC(ABaseXiKC), FXiSeanceDeService(std::make_unique<TXiSeanceDeService>(ABaseXiKC, ANetBase, AProgression)) {}

TGestionSeanceDeService* GetGestionSeanceDeService(TBaseXiKC* ABase) {
  return ABase ? ABase->GetObjetParClasse<TGestionSeanceDeService>() : nullptr;
}

// --- the transaction's companion

TInfosTransactionGestionSeanceDeService::TInfosTransactionGestionSeanceDeService(TGestionSeanceDeService* AGestion)
    : TInfosTransactionSupplementaire(kNom), FGestionSeanceDeService(AGestion) {
  if (!FGestionSeanceDeService) return;
  TXiSeanceDeService* t = FGestionSeanceDeService->XiSeanceDeService();
  FTransaction.Debuter(t);
  // The set of changed courses lies outside the table's rows, so it is copied here for Rollback.
  FCoursModifies = t->FCoursModifies;
  t->FCoursModifiesSauves = t->FCoursModifies;
}

// Also runs after an explicit Commit or Rollback, so it relies on ending FTransaction again having
// no effect.
TInfosTransactionGestionSeanceDeService::~TInfosTransactionGestionSeanceDeService() {
  // A transaction forgotten without its end keeps what was done.
  FTransaction.Commit();
}

void TInfosTransactionGestionSeanceDeService::Commit() { FTransaction.Commit(); }

void TInfosTransactionGestionSeanceDeService::Rollback(bool) {
  if (!FGestionSeanceDeService) return;
  FTransaction.Rollback();
  // With course 5 pending at the start and course 8 changed during the transaction, the set
  // returns to just 5. Otherwise it would still list a change that was undone.
  FGestionSeanceDeService->XiSeanceDeService()->FCoursModifies = FCoursModifies;
}

}  // namespace kc
