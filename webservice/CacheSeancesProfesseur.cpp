/*
 * Keeps a date-ordered list of sessions per teacher and derives weighted durations and costs from
 * it. Table notifications and base events empty the list, wholly or for one teacher, and
 * SeancesProfesseur fills it again on the next request. Costs run down one chain: CoutProfesseur
 * and CoutRessource loop over courses and call CoutCoursRessource, which takes its minutes from
 * DureePondereeCours, then Ponderer, then GetInfosPonderation, where the stored sessions are
 * walked against the quota. FVerrou guards only the map FSeances; the tables of the base are read
 * without it. AArrondi flags are accumulated along the chain and not reset, so the caller sets the
 * starting value.
 */
#include "webservice/CacheSeancesProfesseur.h"

#include <algorithm>
#include <iterator>

#include "core/base/Exception.h"
#include "core/base/MethodesMathematique.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ListesReference.h"
#include "model/ParametresTemps.h"
#include "model/Professeurs.h"
#include "model/PublisherBase.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/RequetesRessourcesCours.h"
#include "model/Ressources.h"

namespace kc {

namespace {

using G = TypeGenreRessource;
using E = TypeEtatCours;

bool EstPlace(const TypeCours& c) { return c.Etat == E::Impose || c.Etat == E::TjsPose || c.Etat == E::Pose; }

// A placed course counts by the weeks it occupies, any other course by the weeks it could occupy.
// The duration and cost methods intersect their domain with this one.
TypeDomaine SemainesDuCours(const TypeCours& c) { return EstPlace(c) ? c.DomaineCours : c.DomainePotentiel; }

// Covers weeks 1 to kDerniereSemaineStockee inclusive, the same range as the week loops below.
TypeDomaine ToutesSemaines() {
  TypeDomaine d;
  d.AjouterIntervalle(1, kDerniereSemaineStockee);
  return d;
}

// The minutes of one session of the course.
int32_t MinutesSeance(TBaseXiKC* base, const TypeCours& c) {
  // Duree is counted in places, so 3 places at 2 per hour give 3 * 60 / 2 = 90 minutes.
  // Multiplying first keeps the half hour that 3 / 2 would lose; any remaining fraction of a
  // minute is cut off. Without a positive number of places per hour the session weighs 0.
  const int32_t h = base->ParametresTemps()->GetPlacesParHeure();
  return h > 0 ? c.Duree * 60 / h : 0;
}

// The courses of the resource's relations that are not parents, each once.
std::vector<uint32_t> CoursDistincts(TBaseXiKC* base, uint32_t ressource) {
  // std::unique removes only neighbouring duplicates, hence the sort before it. A course linked to
  // the resource by several relations would otherwise be charged once per relation.
  std::vector<uint32_t> cours = base->XiRelationCours()->GetCoursNonPeresDeRessource(ressource);
  std::sort(cours.begin(), cours.end());
  cours.erase(std::unique(cours.begin(), cours.end()), cours.end());
  return cours;
}

// Compares dates alone, so sessions at the same moment are equivalent and their order is left to
// the stable sorts and the merge.
bool PlusTot(const TypeSeanceAvecDate& a, const TypeSeanceAvecDate& b) { return a.DateEtHeure < b.DateEtHeure; }

}  // namespace

TCacheSeancesProfesseur* GetCacheSeancesProfesseur(TBaseXiKC* ABase) {
  return ABase ? ABase->GetObjetParClasse<TCacheSeancesProfesseur>() : nullptr;
}

TCacheSeancesProfesseur* TCacheSeancesProfesseur::Creer(TBaseXiKC* ABase, TNetBase* ANetBase) {
  // One cache per base, because the lookup is by class. ABase must not be null here, although the
  // lookup itself accepts null.
  if (GetCacheSeancesProfesseur(ABase))
    throw Exception("TCacheSeancesProfesseur : un cache est déjà enregistré pour cette base");
  return ABase->AjouterObjetParClasse(std::make_unique<TCacheSeancesProfesseur>(ABase, ANetBase));
}

TCacheSeancesProfesseur::TCacheSeancesProfesseur(TBaseXiKC* ABase, TNetBase* ANetBase)
    : FBase(ABase),
      FRappelCours(this, &TCacheSeancesProfesseur::SurCours),
      FRappelRelations(this, &TCacheSeancesProfesseur::SurRelationsCours),
      FRappelRessources(this, &TCacheSeancesProfesseur::SurRessources) {
  // The three callbacks are built in the initializer list, since Abonner hands them to the
  // publisher.
  Abonner(true);
  FNetBase = ANetBase;
  if (FNetBase)
    FNetBase->GetInvocateurEvenementNetBase()->Ajouter(
        TEvenementNetBase(this, &TCacheSeancesProfesseur::SurEvenementNetBase));
}

TCacheSeancesProfesseur::~TCacheSeancesProfesseur() {
  // Both subscriptions point at this object, so they have to end before it does.
  DesabonnerNetBase();
  Abonner(false);
}

void TCacheSeancesProfesseur::DesabonnerNetBase() {
  // FNetBase doubles as the mark of being subscribed. After evt_DestructionBase has reset it, the
  // destructor's call returns here and does not touch the destroyed object.
  if (!FNetBase) return;
  FNetBase->GetInvocateurEvenementNetBase()->Retirer(
      TEvenementNetBase(this, &TCacheSeancesProfesseur::SurEvenementNetBase));
  FNetBase = nullptr;
}

void TCacheSeancesProfesseur::SurEvenementNetBase(TNetBase*, TypeEvenementNetBase AEvenement) {
  if (AEvenement == evt_DestructionBase) {
    // The NetBase is going away: its pointer is dropped now, while it can still be called to
    // unsubscribe.
    DesabonnerNetBase();
  } else if (AEvenement == evt_AvantLectureDonnees || AEvenement == evt_FinLectureBase) {
    // Cleared both before and after the reading: sessions built in between may come from
    // half-filled tables and must not outlive it.
    std::lock_guard garde(FVerrou);
    FSeances.clear();
  }
}

// The publisher and the tables are kept: the cache is freed while the root
// is destroyed, when its accessors can no longer be called.
void TCacheSeancesProfesseur::Abonner(bool AAbonner) {
  if (AAbonner) {
    FPublisher = FBase->Publisher();
    FTables = {FBase->XiCours(), FBase->XiRelationCours(), FBase->XiRessource()};
  }
  // Without a publisher there is nothing to subscribe to, and nothing to undo later.
  if (!FPublisher) return;
  // Paired by index with FTables: courses, relations, resources. Changing the order of one without
  // the other would send a table's events to the wrong callback, which would read the article
  // number as that of another kind of record.
  const TypeCallbackNotification* rappels[] = {&FRappelCours, &FRappelRelations, &FRappelRessources};
  for (size_t i = 0; i < FTables.size(); ++i) {
    if (AAbonner)
      FPublisher->AbonnerTable(*rappels[i], FTables[i], cNotifGenerique, 0);
    else
      FPublisher->DesabonnerTable(*rappels[i], FTables[i], cNotifGenerique, 0);
  }
}

TypeEvenementTable TypeEvenementTable::Lire(const std::vector<std::string>& AEvenement) {
  int32_t article = 0;
  TypeEvenementTable e;
  e.Operation = TPublisherStd::OpEtArticle(AEvenement, article);
  // A zero or negative article becomes 0, the value ArticleChange treats as no record; a plain
  // cast would turn a negative one into a large valid-looking number.
  e.Article = article > 0 ? static_cast<uint32_t>(article) : 0;
  return e;
}

uint32_t TCacheSeancesProfesseur::ArticleChange(const std::vector<std::string>& AEvenement) {
  const TypeEvenementTable e = TypeEvenementTable::Lire(AEvenement);
  if (e.Lot()) {
    // The guard ends with this block. The callers go on to OublierSeancesProfesseur, which takes
    // the same non-recursive mutex.
    std::lock_guard garde(FVerrou);
    FSeances.clear();
  }
  return e.ArticleChange() ? e.Article : 0;
}

// A change of a course, a course relation or a resource drops the sessions
// of the teachers concerned; a batch deletion drops every teacher's.
void TCacheSeancesProfesseur::SurCours(TPublisher*, const std::vector<std::string>& AEvenement, void*) {
  // The teachers are asked for over all stored weeks, so one who takes part in a single week is
  // found too. A deletion is announced beforehand, while the course's links can still be read.
  if (const uint32_t article = ArticleChange(AEvenement))
    for (uint32_t p : FBase->RequetesCours()->GetRessourcesDuCours(article, ToutesSemaines(),
                                                                    TypeEnsembleGenresRessource{G::Professeur}, false))
      OublierSeancesProfesseur(p);
}

void TCacheSeancesProfesseur::SurRelationsCours(TPublisher*, const std::vector<std::string>& AEvenement, void*) {
  // The relation is read to learn its resource. That resource may be a room or a class; erasing a
  // key that is not in the map does nothing.
  if (const uint32_t article = ArticleChange(AEvenement))
    if (const TypeRelationCours* r = FBase->XiRelationCours()->Donnees(article))
      OublierSeancesProfesseur(r->NumeroRessource);
}

void TCacheSeancesProfesseur::SurRessources(TPublisher*, const std::vector<std::string>& AEvenement, void*) {
  // The genre and the quota decide whether a teacher has sessions at all, so a change of the
  // record itself invalidates them.
  if (const uint32_t article = ArticleChange(AEvenement)) OublierSeancesProfesseur(article);
}

void TCacheSeancesProfesseur::OublierSeancesProfesseur(uint32_t ANumeroProfesseur) {
  std::lock_guard garde(FVerrou);
  FSeances.erase(ANumeroProfesseur);
}

bool TCacheSeancesProfesseur::SeancesChargees(uint32_t ANumeroProfesseur) const {
  std::lock_guard garde(FVerrou);
  return FSeances.count(ANumeroProfesseur) > 0;
}

// One session per week of each relation of the teacher to a placed course
// that is not a parent; none for a resource that is no teacher or whose
// quota is 0.
std::vector<TypeSeanceAvecDate> TCacheSeancesProfesseur::ConstruireSeances(uint32_t ANumeroProfesseur) {
  std::vector<TypeSeanceAvecDate> seances;
  // These are the same conditions under which GetInfosPonderation gives up the split, so a
  // resource refused here has no quota to walk.
  const TypeRessource* r = FBase->XiRessource()->Donnees(ANumeroProfesseur);
  if (!r || r->Genre != G::Professeur || r->QuotiteService == 0) return seances;
  TXiCours* cours = FBase->XiCours();
  TXiRelationCours* relations = FBase->XiRelationCours();
  for (uint32_t numero : relations->GetRelationsDeRessource(ANumeroProfesseur)) {
    const TypeRelationCours* rel = relations->Donnees(numero);
    const TypeCours* c = rel ? cours->Donnees(rel->NumeroCours) : nullptr;
    if (!c || !EstPlace(*c) || c->ParenteCours == TypeParenteCours::CoursPere) continue;
    // The weeks are those of the relation, not of the course: a teacher present in weeks 1 and 3
    // of a four-week course gets two sessions.
    for (int s = 1; s <= kDerniereSemaineStockee; ++s)
      if (rel->DomaineRelation.Contient(s))
        seances.push_back({FBase->RequetesCours()->GetDateCoursSemaine(rel->NumeroCours, s), rel->NumeroCours, s});
  }
  // Date order is what the quota walk and the merge in GetInfosPonderation rely on. Being stable,
  // the sort leaves simultaneous sessions in relation order.
  std::stable_sort(seances.begin(), seances.end(), PlusTot);
  return seances;
}

std::vector<TypeSeanceAvecDate> TCacheSeancesProfesseur::SeancesProfesseur(uint32_t ANumeroProfesseur) {
  {
    // This guard must end before the second one below, as the mutex cannot be locked twice by one
    // thread. The copy is made under the lock, so a later erase does not affect the caller.
    std::lock_guard garde(FVerrou);
    auto it = FSeances.find(ANumeroProfesseur);
    if (it != FSeances.end()) return it->second;
  }
  // Built without the lock, so other teachers' sessions stay readable meanwhile. Two threads may
  // build the same teacher at once; emplace then keeps the first list stored and each thread
  // returns its own.
  std::vector<TypeSeanceAvecDate> seances = ConstruireSeances(ANumeroProfesseur);
  std::lock_guard garde(FVerrou);
  // Nothing is kept for a teacher without sessions: built again next time.
  if (!seances.empty()) FSeances.emplace(ANumeroProfesseur, seances);
  return seances;
}

// Lists the sessions the course would have in every week of the domain, whoever teaches it.
// GetInfosPonderation uses it for a teacher not yet on the course.
std::vector<TypeSeanceAvecDate> TCacheSeancesProfesseur::SeancesDuCours(uint32_t ANumeroCours, TypeDomaine ADomaine) {
  std::vector<TypeSeanceAvecDate> seances;
  for (int s = 1; s <= kDerniereSemaineStockee; ++s)
    if (ADomaine.Contient(s)) seances.push_back({FBase->RequetesCours()->GetDateCoursSemaine(ANumeroCours, s), ANumeroCours, s});
  return seances;
}

void TCacheSeancesProfesseur::GetInfosPonderation(uint32_t ANumeroCours, uint32_t ANumeroProfesseur,
                                                  TypeInfosPonderation& AInfos, TypeDomaine ADomaine) {
  AInfos = TypeInfosPonderation{};
  const TypeCours* c = FBase->XiCours()->Donnees(ANumeroCours);
  if (!c) return;
  AInfos.NumeroPonderation1 = c->NumeroPonderationAvantApport;
  AInfos.NumeroPonderation2 = c->NumeroPonderationApresApport;
  // Stays empty when the teacher has no week of the course in the domain. That case does not
  // narrow the weeks below, and it triggers the simulated addition further down.
  const TypeDomaine d2 = ANumeroProfesseur ? FBase->RequetesCours()->GetDomaineRessourceDansCours(
                                                 ANumeroCours, ADomaine, ANumeroProfesseur)
                                           : ADomaine;
  TypeDomaine semaines = ADomaine * SemainesDuCours(*c);
  if (ANumeroProfesseur && !d2.EstVide()) semaines = semaines * d2;
  const int32_t n = semaines.NombreSemaines();
  const TypeRessource* prof = ANumeroProfesseur ? FBase->XiRessource()->Donnees(ANumeroProfesseur) : nullptr;
  // No split is needed or possible here: no teacher with a quota, a course without dates, or two
  // identical weightings. Every week then goes to the first weighting.
  if (!prof || prof->Genre != G::Professeur || prof->QuotiteService == 0 || !EstPlace(*c) ||
      AInfos.NumeroPonderation1 == AInfos.NumeroPonderation2) {
    AInfos.Nombre1 = n;
    AInfos.Nombre2 = 0;
    return;
  }
  // The walk reads a copy: a course the teacher does not teach is added
  // for this computation only.
  std::vector<TypeSeanceAvecDate> seances = SeancesProfesseur(ANumeroProfesseur);
  if (d2.EstVide()) {
    std::vector<TypeSeanceAvecDate> autres = SeancesDuCours(ANumeroCours, ADomaine);
    // std::merge needs both inputs sorted. On equal dates it takes from the first range, so the
    // teacher's own sessions use up the quota before the added ones.
    std::stable_sort(autres.begin(), autres.end(), PlusTot);
    std::vector<TypeSeanceAvecDate> toutes;
    std::merge(seances.begin(), seances.end(), autres.begin(), autres.end(), std::back_inserter(toutes), PlusTot);
    seances.swap(toutes);
  }
  TypeDomaine dans;
  int64_t somme = 0;
  for (const TypeSeanceAvecDate& s : seances) {
    // Tested before the session is added, so the one that crosses the quota still counts as
    // inside. With a quota of 300 and only this course at 120 minutes a session, the sums before
    // each are 0, 120, 240 and 360: three weeks are inside and the fourth is not, giving Nombre1 =
    // 3 and Nombre2 = 1 for n = 4.
    if (somme >= prof->QuotiteService) break;
    // Sessions of other courses only consume quota. Those of this course outside ADomaine do too,
    // without being counted. As a domain, dans holds a week once even if two sessions fall in it.
    if (s.NumeroCours == ANumeroCours && ADomaine.Contient(s.NumeroSemaine)) dans.AjouterSemaine(s.NumeroSemaine);
    if (const TypeCours* sc = FBase->XiCours()->Donnees(s.NumeroCours)) somme += MinutesSeance(FBase, *sc);
  }
  // dans is bounded by ADomaine alone, while n is also bounded by the course's weeks; the minimum
  // keeps Nombre2 from going below 0.
  AInfos.Nombre1 = std::min(dans.NombreSemaines(), n);
  AInfos.Nombre2 = n - AInfos.Nombre1;
}

int32_t TCacheSeancesProfesseur::Ponderer(uint32_t ANumeroCours, uint32_t ANumeroProfesseur, int32_t AMinutes,
                                          TypeDomaine ADomaine) {
  if (AMinutes == 0 || ADomaine.EstVide()) return 0;
  TypeInfosPonderation infos;
  GetInfosPonderation(ANumeroCours, ANumeroProfesseur, infos, ADomaine);
  return CalculerDureePonderee(*FBase->XiPonderation(), AMinutes, infos);
}

int32_t TCacheSeancesProfesseur::DureePondereeCours(uint32_t ANumeroCours, uint32_t ANumeroProfesseur, bool& AArrondi,
                                                    const TypeOptionsOccupation& AOptions, TypeDomaine ADomaine) {
  if (!FBase->XiCours()->Donnees(ANumeroCours)) return 0;
  bool arrondi = false;
  const int32_t minutes = FBase->RequetesCours()->GetDureeCoursEnMinutes(
      ANumeroCours, ADomaine, AOptions.CompterCoursNonPlaces, AOptions.CompterCoursNonPlacables,
      AOptions.CompterJoursFeries, arrondi);
  // Merged with the incoming value, so a rounding reported by an earlier course in a sum is not
  // lost.
  AArrondi = AArrondi || arrondi;
  return Ponderer(ANumeroCours, ANumeroProfesseur, minutes, ADomaine);
}

double TCacheSeancesProfesseur::CoutCoursRessource(uint32_t ANumeroCours, TypeDomaine ADomaine, bool& AArrondi,
                                                   const TypeOptionsOccupation& AOptions, uint32_t ANumeroProfesseur) {
  const TypeCours* c = FBase->XiCours()->Donnees(ANumeroCours);
  if (!c) return 0;
  TypeDomaine d4 = ADomaine * SemainesDuCours(*c);
  TXiRelationCours* relations = FBase->XiRelationCours();
  // When one single relation links the teacher to the course, its weeks narrow the domain further.
  if (const uint32_t unique = relations->GetRelationUnique(ANumeroCours, ANumeroProfesseur))
    d4 = d4 * relations->Donnees(unique)->DomaineRelation;
  const int32_t semaines = d4.NombreSemaines();
  // Also protects the division by semaines in the loop below.
  if (semaines == 0) return 0;
  const int32_t minutes = DureePondereeCours(ANumeroCours, ANumeroProfesseur, AArrondi, AOptions, d4);
  TRequetesProfesseurs* profs = FBase->RequetesProfesseurs();
  TXiCoutHoraire* couts = FBase->XiCoutHoraire();
  // Writes v only when a cost exists, and tells the caller whether it did. Promotion 0 asks for
  // the teacher's cost without any promotion.
  auto valeur = [&](uint32_t promotion, double& v) {
    const TypeCoutHoraire* cout = couts->Donnees(profs->GetCoutHoraire(ANumeroProfesseur, promotion));
    if (cout) v = cout->Valeur;
    return cout != nullptr;
  };
  double total = 0;
  for (int s = 1; s <= kDerniereSemaineStockee; ++s) {
    if (!d4.Contient(s)) continue;
    TypeDomaine semaine;
    semaine.AjouterSemaine(s);
    // The largest cost among the week's classes, TD and options; else the teacher's own.
    double coutSemaine = 0, v = 0;
    // Separates a cost of 0 that was found from no cost at all: a class priced at 0 does not fall
    // back on the teacher's own cost. A week with neither adds nothing.
    bool trouve = false;
    for (uint32_t promotion : FBase->RequetesCours()->GetRessourcesDuCours(
             ANumeroCours, semaine, TypeEnsembleGenresRessource{G::Classe, G::TD, G::Option}, false)) {
      if (!valeur(promotion, v)) continue;
      coutSemaine = trouve ? std::max(coutSemaine, v) : v;
      trouve = true;
    }
    // minutes covers all the weeks of d4 together. With 480 minutes over 4 weeks, each week
    // carries 480 / 60.0 / 4 = 2 hours; at a cost of 30 it adds 60, and a week at 40 adds 80.
    if (!trouve && valeur(0, v)) coutSemaine = v;
    // Minutes to hours, spread evenly over the weeks.
    total += minutes / 60.0 / semaines * coutSemaine;
  }
  return total;
}

double TCacheSeancesProfesseur::CoutProfesseur(uint32_t ANumeroProfesseur, TypeDomaine ADomaine, bool& AArrondi,
                                               const TypeOptionsOccupation& AOptions) {
  double total = 0;
  for (uint32_t cours : CoursDistincts(FBase, ANumeroProfesseur)) {
    const TypeCours* c = FBase->XiCours()->Donnees(cours);
    // Skips courses with no week in common with the domain before the costlier computation.
    if (!c || (SemainesDuCours(*c) * ADomaine).EstVide()) continue;
    total += CoutCoursRessource(cours, ADomaine, AArrondi, AOptions, ANumeroProfesseur);
  }
  return total;
}

double TCacheSeancesProfesseur::CoutRessource(uint32_t ANumeroRessource, TypeDomaine ADomaine, bool& AArrondi,
                                              const TypeOptionsOccupation& AOptions) {
  double total = 0;
  TRequetesCours* requetes = FBase->RequetesCours();
  for (uint32_t cours : CoursDistincts(FBase, ANumeroRessource)) {
    const TypeCours* c = FBase->XiCours()->Donnees(cours);
    if (!c || (SemainesDuCours(*c) * ADomaine).EstVide()) continue;
    // Only the weeks in which this resource attends the course are charged to it; rooms and
    // teachers are then looked up over d, not over ADomaine.
    const TypeDomaine d = requetes->GetDomaineRessourceDansCours(cours, ADomaine, ANumeroRessource);
    if (d.EstVide()) continue;
    for (uint32_t salle : requetes->GetRessourcesDuCours(cours, d, TypeEnsembleGenresRessource{G::Salle}, false)) {
      bool sansCout = false, arrondi = false;
      total += FBase->RequetesRessourcesCours()->GetCoutCoursDansSalle(cours, d, salle, sansCout,
                                                                       AOptions.CompterCoursNonPlaces,
                                                                       AOptions.CompterCoursNonPlacables,
                                                                       AOptions.CompterJoursFeries, arrondi);
      // The room query reports its rounding in a local flag, merged here so that one room does not
      // erase the flag of the one before.
      AArrondi = AArrondi || arrondi;
    }
    // Each teacher is charged in full and added to the rooms. CoutCoursRessource narrows d again
    // to the weeks of the course and of that teacher's relation.
    for (uint32_t prof : requetes->GetRessourcesDuCours(cours, d, TypeEnsembleGenresRessource{G::Professeur}, false))
      total += CoutCoursRessource(cours, d, AArrondi, AOptions, prof);
  }
  return total;
}

}  // namespace kc
