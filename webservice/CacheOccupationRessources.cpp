/*
 * Computes and keeps, per resource, the minutes its courses take, over all weeks and over the
 * displayed weeks, and for teachers the weighted minutes and the totals by sub-family. Queries go
 * through Entree, which computes a missing entry by walking the resource's course relations. A
 * cache that follows its base subscribes to table, parameter and network events, whose handlers
 * drop entries so that the next query computes them again. A request thread gets a private cache
 * instead, which follows nothing and lives until it is freed or replaced.
 */
#include "webservice/CacheOccupationRessources.h"

#include <algorithm>
#include <cmath>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/object/Progression.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DisponibilitesRessources.h"
#include "model/EvenementUtilitaire.h"
#include "model/Familles.h"
#include "model/Jours.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresTemps.h"
#include "model/PeriodesFeriees.h"
#include "model/Periodes.h"
#include "model/PublisherBase.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "model/SemaineEtPlace.h"
#include "model/services/Parametres_idl.h"
#include "platform/PartageLectures.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// Weeks 1 to 52, passed where a calculation must not be limited to the displayed period.
TypeDomaine Annee() {
  TypeDomaine d;
  d.AjouterIntervalle(1, 52);
  return d;
}

// The kinds of resource whose entries are dropped when one of their courses changes.
const TypeEnsembleGenresRessource kTousGenres{G::Professeur, G::Groupe, G::Classe, G::TD, G::Option, G::Salle};

// The sum is made in unsigned arithmetic, so a negative b still subtracts: 100 and -5 give 95 by
// wrap-around.
uint32_t Plus(uint32_t a, int32_t b) { return a + static_cast<uint32_t>(b); }

// The first `nombre` weeks (lowest numbers) of the domain.
TypeDomaine PremieresSemaines(TypeDomaine domaine, int32_t nombre) {
  TypeDomaine d;
  // From weeks 3, 5 and 9 with nombre at 2, this takes 3 and 5. A nombre of 0 takes none, and one
  // larger than the domain takes the whole domain.
  for (int s = 1; s <= 52 && nombre > 0; ++s)
    if (domaine.Contient(s)) {
      d.AjouterSemaine(s);
      --nombre;
    }
  return d;
}

// A value times the coefficient, to the nearest integer, halves to even.
int32_t Multiplier(int32_t valeur, double coefficient) {
  // With the default rounding mode, 5 times 0.5 gives 2 and 7 times 0.5 gives 4.
  return static_cast<int32_t>(static_cast<int64_t>(std::nearbyint(valeur * coefficient)));
}

// The cache a request thread made, for its base.
struct TCacheDuFil {
  TBaseXiKC* Base = nullptr;
  std::unique_ptr<TCacheOccupationRessources> Cache;
};
// One slot per thread, so no lock is needed; making a cache for another base on the same thread
// replaces the former one.
thread_local TCacheDuFil tCacheDuFil;

// A thread that is inside a shared read counts as a request thread. The answer decides whether the
// functions below work on the thread's own slot or on the object registered in the base.
bool SurFilDeRequete() { return platform::TPartageLectures::EnLecture(); }

}  // namespace

// --- the notice interface, answered for the cache

class TCacheOccupationRessources::TNotif
    : public TImplemente<TObjetInterfacable, INotifCacheOccupationRessources> {
 public:
  explicit TNotif(TCacheOccupationRessources* ACache) : TImplemente(true), FCache(ACache) {}
  void CacheOccupationAMettreAjour() override {
    // The pointer is null once the cache is destroyed, since a holder of the interface may outlive
    // it.
    if (FCache) FCache->CacheOccupationAMettreAjour();
  }
  TCacheOccupationRessources* FCache;
};

// What a course gives a teacher week by week and month by month.
struct TCacheOccupationRessources::TRepartition {
  // "Periode" stands for the displayed weeks and "Annee" for all the weeks the course and the
  // relation share. The weighted pair has passed through PondererSeances.
  int32_t MinutesPeriode = 0, MinutesPeriodePonderees = 0, MinutesAnnee = 0, MinutesAnneePonderees = 0;
  // Both arrays already hold session-weighted minutes; the "Pondere" ones have the T2 weighting
  // applied on top. This differs from the scalar fields above, where the plain ones are
  // unweighted.
  TypeFixedArrayOfValeurHebdomadaire Hebdomadaire, HebdomadairePondere;
  TFixedArrayOfValeurMensuelleKC Mensuel, MensuelPondere;
};

void TypeCumulFamille::Vider() {
  // Only the sums are reset. The element and rubric numbers stay, because Cumul sets them just
  // once, when it creates the entry.
  CumulPeriode = CumulPeriodePondere = CumulAnnuel = CumulAnnuelPondere = 0;
  CumulHebdomadaire.Vider();
  CumulHebdomadairePondere.Vider();
  CumulMensuel.Vider();
  CumulMensuelPondere.Vider();
}

// --- the base's cache

TCacheOccupationRessources* GetCacheOccupationRessources(TBaseXiKC* ABase) {
  if (!ABase) return nullptr;
  // A request thread never falls back on the base's cache: without one of its own for this very
  // base it gets null.
  if (SurFilDeRequete()) return tCacheDuFil.Base == ABase ? tCacheDuFil.Cache.get() : nullptr;
  return ABase->GetObjetParClasse<TCacheOccupationRessources>();
}

void EnregistrerCacheOccupationRessources(TBaseXiKC* ABase, TCacheOccupationRessources* ACache, bool AProprietaire) {
  // One cache per base: a former one must be freed first, as Creer does.
  if (ABase->GetObjetParClasse<TCacheOccupationRessources>())
    throw Exception("TCacheOccupationRessources : un cache est déjà enregistré pour cette base");
  // As owner, the base receives the pointer and frees the cache; otherwise it is given a reference
  // and the caller still has to free the object.
  if (AProprietaire)
    ABase->AjouterObjetParClasse(std::unique_ptr<TCacheOccupationRessources>(ACache));
  else
    ABase->AjouterObjetParClasse(*ACache);
}

void LibererCacheOccupationRessources(TBaseXiKC* ABase) {
  if (!ABase) return;
  // A request thread drops its own cache alone, and only when it was made for this base; the one
  // registered in the base is left to the others.
  if (SurFilDeRequete()) {
    if (tCacheDuFil.Base == ABase) {
      tCacheDuFil.Cache.reset();
      tCacheDuFil.Base = nullptr;
    }
    return;
  }
  ABase->LibererObjetParClasse<TCacheOccupationRessources>();
}

Intf<INotifCacheOccupationRessources> GetNotifCacheOccupationRessources(TGestionnaireInvocateursMultiples* AGestionnaire) {
  // The result is empty without a manager or without an invoker for this interface, so callers
  // must test it before they call through it.
  if (!AGestionnaire) return {};
  Intf<IInvocateurMultipleInterface> invocateur = AGestionnaire->GetInvocateurInterface<INotifCacheOccupationRessources>();
  return invocateur ? MultipleDe<INotifCacheOccupationRessources>(*invocateur) : Intf<INotifCacheOccupationRessources>();
}

TCacheOccupationRessources* TCacheOccupationRessources::Creer(TBaseXiKC* ABase, IProgression* AAttente,
                                                              bool ACompterCoursNonPlacables,
                                                              bool ACompterCoursNonPlaces, bool ACompterJoursFeries,
                                                              TypeDomaine ADomaine, TNetBase* AEvenementsBase) {
  // The former cache goes first, since registering a second one for the same base raises.
  LibererCacheOccupationRessources(ABase);
  if (SurFilDeRequete()) {
    // The last argument, ASuivre, is false: this cache subscribes to nothing and does not see
    // later changes of the base. AEvenementsBase is not used on this path.
    tCacheDuFil.Cache = std::make_unique<TCacheOccupationRessources>(
        ABase, AAttente, ACompterCoursNonPlacables, ACompterCoursNonPlaces, ACompterJoursFeries, ADomaine, false);
    tCacheDuFil.Base = ABase;
    return tCacheDuFil.Cache.get();
  }
  auto cache = std::make_unique<TCacheOccupationRessources>(ABase, AAttente, ACompterCoursNonPlacables,
                                                            ACompterCoursNonPlaces, ACompterJoursFeries, ADomaine,
                                                            true, AEvenementsBase);
  TCacheOccupationRessources* p = cache.get();
  // Ownership passes to the base here; p was taken before the release so that it can still be
  // returned.
  EnregistrerCacheOccupationRessources(ABase, cache.release(), true);
  return p;
}

TCacheOccupationRessources::TCacheOccupationRessources(TBaseXiKC* ABase, IProgression* AAttente,
                                                       bool ACompterCoursNonPlacables, bool ACompterCoursNonPlaces,
                                                       bool ACompterJoursFeries, TypeDomaine ADomaine, bool ASuivre,
                                                       TNetBase* AEvenementsBase)
    : FBase(ABase), FAttente(AAttente), FDomaineAffichage(ADomaine), FSuivre(ASuivre) {
  FOptions.CompterJoursFeries = ACompterJoursFeries;
  FOptions.CompterCoursNonPlaces = ACompterCoursNonPlaces;
  FOptions.CompterCoursNonPlacables = ACompterCoursNonPlacables;
  // A cache that does not follow the base stops here with its options set. The destructor tests
  // the same flag, so the two stay matched.
  if (!FSuivre) return;
  if (AEvenementsBase) {
    FNetBase = AEvenementsBase;
    FNetBase->GetInvocateurEvenementNetBase()->Ajouter(
        TEvenementNetBase(this, &TCacheOccupationRessources::SurEvenementNetBase));
  }
  FInvocateurs = FBase->GestionnaireInvocateurs();
  if (FInvocateurs) {
    if (Intf<IInvocateurMultipleInterface> invocateur =
            FInvocateurs->GetInvocateurInterface<INotifCacheOccupationRessources>()) {
      // The listener is a separate object that points back to this one, so its lifetime under
      // reference counting does not govern the cache's.
      FNotif = Intf<INotifCacheOccupationRessources>(Nouveau<TNotif>(this));
      AjouterEcouteur(*invocateur, FNotif);
    }
  }
  using T = TCacheOccupationRessources;
  // Binds one of the handlers to this object in the form the publisher expects.
  auto rappel = [this](void (T::*m)(TPublisher*, const std::vector<std::string>&, void*)) {
    return TypeCallbackNotification(this, m);
  };
  // The pairs are stored because Abonner walks the same list to subscribe and to unsubscribe; a
  // table added here is handled both ways. Weightings and subjects share a handler that reacts to
  // modifications and batches alone, while public holidays react to any changed record.
  FAbonnementsTables = {
      {FBase->XiRessource(), rappel(&T::SurRessource)},
      {FBase->XiCours(), rappel(&T::SurCours)},
      {FBase->XiDisponibiliteRessource(), rappel(&T::SurDisponibilite)},
      {FBase->XiRelationFamille(), rappel(&T::SurRelationFamille)},
      {FBase->XiJourFerie(), rappel(&T::SurToutVider)},
      {FBase->XiRelationCours(), rappel(&T::SurRelationCours)},
      {FBase->XiPonderation(), rappel(&T::SurModificationToutVider)},
      {FBase->XiMatiere(), rappel(&T::SurModificationToutVider)},
  };
  using P = TypeEvemementParametreUtilisateur;
  // These events carry the new value of the parameter in their argument, which the handler copies
  // before it empties the cache.
  FAbonnementsParametres = {
      {TEvenementUtilitaire::EvenementParametreUtilisateur(P::DomaineAffichage), rappel(&T::SurDomaineAffichage)},
      {TEvenementUtilitaire::EvenementParametreUtilisateur(P::OccupationCompterJoursFeries),
       rappel(&T::SurCompterJoursFeries)},
      {TEvenementUtilitaire::EvenementParametreUtilisateur(P::OccupationCompterCoursNonPlaces),
       rappel(&T::SurCompterCoursNonPlaces)},
      {TEvenementUtilitaire::EvenementParametreUtilisateur(P::OccupationCompterCoursNonPlacables),
       rappel(&T::SurCompterCoursNonPlacables)},
  };
  // Last, once both lists are filled: Abonner reads them.
  Abonner(true);
}

TCacheOccupationRessources::~TCacheOccupationRessources() {
  if (!FSuivre) return;
  DesabonnerNetBase();
  if (FNotif) {
    // The back pointer is cut before the listener is removed, so a notice that still reaches it
    // finds no cache to call.
    static_cast<TNotif*>(FNotif.get())->FCache = nullptr;
    if (Intf<IInvocateurMultipleInterface> invocateur =
            FInvocateurs->GetInvocateurInterface<INotifCacheOccupationRessources>())
      RetirerEcouteur(*invocateur, FNotif);
    FNotif = nullptr;
  }
  Abonner(false);
}

// The publisher is kept: the cache may be freed while the root is
// destroyed, when its accessors can no longer be called.
void TCacheOccupationRessources::Abonner(bool AAbonner) {
  // Looked up on subscribing only; unsubscribing uses the pointer kept from then.
  if (AAbonner) FPublisher = FBase->Publisher();
  if (!FPublisher) return;
  for (const TAbonnement& a : FAbonnementsTables) {
    if (AAbonner)
      FPublisher->AbonnerTable(a.Rappel, a.Table, cNotifGenerique, 0);
    else
      FPublisher->DesabonnerTable(a.Rappel, a.Table, cNotifGenerique, 0);
  }
  for (const auto& [evenement, rappel] : FAbonnementsParametres) {
    if (AAbonner)
      FPublisher->Abonner(rappel, evenement);
    else
      FPublisher->Desabonner(rappel, evenement);
  }
}

void TCacheOccupationRessources::DesabonnerNetBase() {
  // Makes a repeated call harmless: the destruction event and the destructor both come here.
  if (!FNetBase) return;
  FNetBase->GetInvocateurEvenementNetBase()->Retirer(
      TEvenementNetBase(this, &TCacheOccupationRessources::SurEvenementNetBase));
  FNetBase = nullptr;
}

// --- queries

const TypeOccupationRessource* TCacheOccupationRessources::Entree(uint32_t ANumero) {
  auto it = FOccupations.find(ANumero);
  if (it == FOccupations.end()) {
    CalculerOccupation(ANumero);
    // CalculerOccupation stores its result in the map, hence the second search. For an unknown
    // resource it stores nothing and the answer is null. The pointer leads into the map, so it
    // must not be kept across a call that may drop entries.
    it = FOccupations.find(ANumero);
  }
  return it == FOccupations.end() ? nullptr : &it->second;
}

bool TCacheOccupationRessources::GetOccupation(uint32_t ANumero, TypeOccupationRessource& AOccupation) {
  const TypeOccupationRessource* e = Entree(ANumero);
  if (!e) {
    // The caller's structure is reset, so no former values remain in it when the resource is
    // unknown.
    AOccupation.Init();
    return false;
  }
  AOccupation = *e;
  return true;
}

int32_t TCacheOccupationRessources::GetTauxOccupation1(uint32_t ANumero) {
  const TypeOccupationRessource* e = Entree(ANumero);
  // This is a sum of minutes over all the course weeks, not a percentage. An unknown resource
  // gives 0, as does one without courses; GetOccupation tells them apart.
  return e ? e->TauxOccupation1 : 0;
}
int32_t TCacheOccupationRessources::GetTauxOccupation2(uint32_t ANumero) {
  const TypeOccupationRessource* e = Entree(ANumero);
  // The same sum limited to the displayed weeks, which is why a change of FDomaineAffichage
  // empties the cache.
  return e ? e->TauxOccupation2 : 0;
}
bool TCacheOccupationRessources::GetOccupation1Arrondie(uint32_t ANumero) {
  const TypeOccupationRessource* e = Entree(ANumero);
  // True as soon as the duration of one counted course was reported as rounded.
  return e && e->Occupation1Arrondie;
}
bool TCacheOccupationRessources::GetOccupation2Arrondie(uint32_t ANumero) {
  const TypeOccupationRessource* e = Entree(ANumero);
  return e && e->Occupation2Arrondie;
}
int32_t TCacheOccupationRessources::GetOccupationPondere1(uint32_t ANumero) {
  const TypeOccupationRessource* e = Entree(ANumero);
  // Summed for teachers alone; SommerRelations skips the weighting for the other kinds of
  // resource.
  return e ? e->OccupationPondere1 : 0;
}

const TypeCumulFamille* TCacheOccupationRessources::CumulFamille(uint32_t ANumero, uint32_t ARubrique) const {
  // A plain search that computes nothing. Dropping an occupation leaves the totals in this map as
  // they were, so Entree must run first to bring them up to date.
  auto it = FCumulsFamille.find({ANumero, ARubrique});
  return it == FCumulsFamille.end() ? nullptr : &it->second;
}

std::unique_ptr<TFixedArrayOfValeurMensuelle> TCacheOccupationRessources::Mensuel(uint32_t ANumero,
                                                                                 TypeDomaineMensuel AFiltre,
                                                                                 uint32_t ARubrique, bool APondere) {
  // Called for its side effect: when the occupation was dropped, it computes the teacher's totals
  // again before they are read. The result is not needed.
  Entree(ANumero);
  auto r = std::make_unique<TFixedArrayOfValeurMensuelle>();
  if (const TypeCumulFamille* c = CumulFamille(ANumero, ARubrique))
    r->Ajouter(APondere ? c->CumulMensuelPondere : c->CumulMensuel, AFiltre);
  // The pointer is never null: without a total for this rubric the array has nothing added to it.
  return r;
}

void TCacheOccupationRessources::Hebdomadaire(uint32_t ANumero, TypeDomaine ADomaine,
                                              TypeFixedArrayOfValeurHebdomadaire& AValeurs, uint32_t ARubrique,
                                              bool APondere) {
  // As in Mensuel, this brings the totals up to date before the search below.
  Entree(ANumero);
  // The caller's array is emptied first, because Ajouter adds to what is there.
  AValeurs.Vider();
  if (const TypeCumulFamille* c = CumulFamille(ANumero, ARubrique))
    AValeurs.Ajouter(APondere ? c->CumulHebdomadairePondere : c->CumulHebdomadaire, ADomaine);
}

std::unique_ptr<TFixedArrayOfValeurMensuelle> TCacheOccupationRessources::GetCumulMensuel(uint32_t ANumero,
                                                                                         TypeDomaineMensuel AFiltre,
                                                                                         uint32_t ARubrique) {
  return Mensuel(ANumero, AFiltre, ARubrique, false);
}
std::unique_ptr<TFixedArrayOfValeurMensuelle> TCacheOccupationRessources::GetCumulMensuelPondere(
    uint32_t ANumero, TypeDomaineMensuel AFiltre, uint32_t ARubrique) {
  return Mensuel(ANumero, AFiltre, ARubrique, true);
}
std::unique_ptr<TFixedArrayOfValeurMensuelle> TCacheOccupationRessources::GetCumulMensuelT2Theorique(
    uint32_t ANumero, TypeDomaineMensuel AFiltre) {
  // Rubric 0 is where AjouterCumulsFamille puts the theoretical T2. Its coefficient is already
  // applied and only the plain arrays are filled, hence false for the weighted ones.
  return Mensuel(ANumero, AFiltre, 0, false);
}
void TCacheOccupationRessources::GetCumulHebdomadaire(uint32_t ANumero, TypeDomaine ADomaine,
                                                      TypeFixedArrayOfValeurHebdomadaire& AValeurs,
                                                      uint32_t ARubrique) {
  Hebdomadaire(ANumero, ADomaine, AValeurs, ARubrique, false);
}
void TCacheOccupationRessources::GetCumulHebdomadairePondere(uint32_t ANumero, TypeDomaine ADomaine,
                                                             TypeFixedArrayOfValeurHebdomadaire& AValeurs,
                                                             uint32_t ARubrique) {
  Hebdomadaire(ANumero, ADomaine, AValeurs, ARubrique, true);
}
void TCacheOccupationRessources::GetCumulHebdomadaireT2Theorique(uint32_t ANumero, TypeDomaine ADomaine,
                                                                 TypeFixedArrayOfValeurHebdomadaire& AValeurs) {
  // Rubric 0 again, read from the plain weekly array for the same reason as the monthly one.
  Hebdomadaire(ANumero, ADomaine, AValeurs, 0, false);
}

// --- computing

void TCacheOccupationRessources::CalculerOccupation(uint32_t ANumero) {
  const TypeRessource* r = FBase->XiRessource()->Donnees(ANumero);
  // Nothing is stored for an unknown number, which is how Entree comes to answer null.
  if (!r) return;
  TypeOccupationRessource occupation;
  // One empty set per week, for 52 weeks: no place is left out of the count.
  const std::vector<TypeEnsembleInteger> aucune(52);
  TRequetesSalles* salles = FBase->RequetesSalles();
  if (salles->EstGroupeDeSalles(ANumero)) {
    // The group and its rooms, ascending; a room does not count the places
    // the group's unavailabilities take.
    std::vector<uint32_t> elements = salles->GetSallesDuGroupe(ANumero);
    elements.push_back(ANumero);
    std::sort(elements.begin(), elements.end());
    // A room listed twice would have its minutes added twice. For a group 5 with rooms 7, 4 and 7,
    // the list becomes 4, 5, 7.
    elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
    const TypePlacesParSemaine indisponibles = FBase->RequetesDisponibilite()->GetPlacesIndisponiblesParSemaine(ANumero);
    for (uint32_t e : elements) {
      TypeOccupationRessource part;
      // The group's own relations are summed without any excluded place; the exclusion holds for
      // its rooms alone. The last argument is false, as rooms take no teacher weighting.
      SommerRelations(e, e == ANumero ? aucune : indisponibles, part, false);
      occupation.TauxOccupation1 += part.TauxOccupation1;
      occupation.TauxOccupation2 += part.TauxOccupation2;
      occupation.Occupation1Arrondie = occupation.Occupation1Arrondie || part.Occupation1Arrondie;
      occupation.Occupation2Arrondie = occupation.Occupation2Arrondie || part.Occupation2Arrondie;
    }
  } else {
    const bool professeur = r->Genre == G::Professeur;
    // The totals are built by adding, so what an earlier calculation left for this teacher must be
    // emptied first or it would count twice. The keys are ordered by resource, then rubric, so the
    // walk starts at rubric 0 and ends at the next resource.
    if (professeur)
      for (auto it = FCumulsFamille.lower_bound({ANumero, 0}); it != FCumulsFamille.end() && it->first.first == ANumero;
           ++it)
        it->second.Vider();
    SommerRelations(ANumero, aucune, occupation, professeur);
  }
  // Stored after the whole sum is made, over any former entry.
  FOccupations[ANumero] = occupation;
}

void TCacheOccupationRessources::SommerRelations(uint32_t ARessource, std::span<const TypeEnsembleInteger> APlaces,
                                                 TypeOccupationRessource& AOccupation, bool AProfesseur) {
  TXiRelationCours* relations = FBase->XiRelationCours();
  TXiCours* cours = FBase->XiCours();
  TRequetesCours* requetes = FBase->RequetesCours();
  for (uint32_t numero : relations->GetRelationsDeRessource(ARessource)) {
    const TypeRelationCours* rel = relations->Donnees(numero);
    const TypeCours* c = rel ? cours->Donnees(rel->NumeroCours) : nullptr;
    // A relation or a course that cannot be read is skipped, and so are parent courses and courses
    // whose persistence is not epBase; they add nothing to any sum below.
    if (!c || c->ParenteCours == TypeParenteCours::CoursPere || c->Persistance != TypePersistance::epBase) continue;
    const uint32_t numeroCours = rel->NumeroCours;
    // The weeks common to the relation and the course: a relation on weeks 1 to 10 and a course on
    // weeks 5 to 20 leave 5 to 10.
    const TypeDomaine w = rel->DomaineRelation * c->DomaineCours;
    bool arrondi2 = false, arrondi1 = false;
    // The same weeks cut down to the displayed ones: if w is 5 to 10 and weeks 1 to 8 are
    // displayed, m2 counts 5 to 8 and m1, below, counts 5 to 10.
    const int32_t m2 = requetes->GetDureeCoursEnMinutes(numeroCours, w * FDomaineAffichage, FOptions.CompterCoursNonPlaces,
                                                        FOptions.CompterCoursNonPlacables, FOptions.CompterJoursFeries,
                                                        arrondi2, APlaces);
    const int32_t m1 = requetes->GetDureeCoursEnMinutes(numeroCours, w, FOptions.CompterCoursNonPlaces,
                                                        FOptions.CompterCoursNonPlacables, FOptions.CompterJoursFeries,
                                                        arrondi1, APlaces);
    AOccupation.TauxOccupation2 += m2;
    AOccupation.TauxOccupation1 += m1;
    // The flags only ever go from false to true, so one rounded course marks the whole sum.
    AOccupation.Occupation2Arrondie = AOccupation.Occupation2Arrondie || arrondi2;
    AOccupation.Occupation1Arrondie = AOccupation.Occupation1Arrondie || arrondi1;
    // What follows is for teachers: the other resources have no weighted minutes and no totals by
    // sub-family.
    if (!AProfesseur) continue;
    TRepartition repartition;
    repartition.MinutesPeriode = m2;
    repartition.MinutesAnnee = m1;
    // The weeks passed must match the minutes passed: m2 goes with the displayed weeks, m1 with
    // the whole year.
    repartition.MinutesPeriodePonderees = PondererSeances(numeroCours, ARessource, m2, FDomaineAffichage);
    repartition.MinutesAnneePonderees = PondererSeances(numeroCours, ARessource, m1, Annee());
    AOccupation.OccupationPondere1 += repartition.MinutesAnneePonderees;
    // Fills the weekly and monthly arrays that the next call adds to the totals, so the order
    // matters. It gets w, not the displayed weeks: readers apply their own filter when they query.
    Repartir(numeroCours, w, ARessource, repartition);
    AjouterCumulsFamille(ARessource, numeroCours, repartition);
  }
}

// The weighting of the teacher's sessions (within and beyond the service
// quota); without the base's session cache, all by the first weighting.
int32_t TCacheOccupationRessources::PondererSeances(uint32_t ANumeroCours, uint32_t AProfesseur, int32_t AMinutes,
                                                    TypeDomaine ADomaine) {
  if (TCacheSeancesProfesseur* seances = GetCacheSeancesProfesseur(FBase))
    return seances->Ponderer(ANumeroCours, AProfesseur, AMinutes, ADomaine);
  // Reached without a session cache only. No minutes or no weeks weigh 0, whatever the course.
  if (AMinutes == 0 || ADomaine.EstVide()) return 0;
  const TypeCours* c = FBase->XiCours()->Donnees(ANumeroCours);
  if (!c) return 0;
  // The same weighting number is given in both positions, so the split between them has no effect
  // on the result.
  return CalculerDureePonderee(*FBase->XiPonderation(), AMinutes,
                               {c->NumeroPonderationAvantApport, 1, c->NumeroPonderationAvantApport, 0});
}

// The course's T2 weighting by the model's rule (a missing weighting or a
// denominator of 0 weighs 0).
int32_t TCacheOccupationRessources::PondererT2(uint32_t ANumeroCours, int32_t AMinutes) {
  const TypeCours* c = FBase->XiCours()->Donnees(ANumeroCours);
  if (!c) return 0;
  return CalculerDureePonderee(*FBase->XiPonderation(), AMinutes,
                               {c->NumeroPonderationT2, 1, c->NumeroPonderationT2, 0});
}

// The course's minutes week by week over the filter, and month by month for
// a placed course: a mobile course not placed spreads its sessions over its
// potential weeks, the remainder going one minute each to its first weeks.
void TCacheOccupationRessources::Repartir(uint32_t ANumeroCours, TypeDomaine AFiltre, uint32_t AProfesseur,
                                          TRepartition& AResultat) {
  const TypeCours* c = FBase->XiCours()->Donnees(ANumeroCours);
  if (!c) return;
  TParametresTemps* temps = FBase->ParametresTemps();
  const int32_t grille = temps->GetNombrePlacesGrille();
  const int32_t parHeure = temps->GetPlacesParHeure();
  // The duration is in grid places: 6 places at 4 per hour make 90 minutes. The division drops any
  // fraction, and a grid without places per hour gives 0.
  const int32_t seance = parHeure > 0 ? c->Duree * 60 / parHeure : 0;
  // A place at or past the end of the grid means that the course has no slot yet.
  const bool nonPlace = c->Place >= grille;
  const TDateTime premiereDate = temps->GetPremiereDate();
  const TDateTime lundiSemaine1 = TJourKC::DateDuJourKCEtDeLaSemaineNumero(1, 1, premiereDate);
  TypeDomaine f;
  int32_t minutes = seance, reste = 0;
  // Stays 1 for a course without a slot; a placed one gets its real day below.
  int jour = 1;
  if (!nonPlace) {
    // A placed course takes one full session in each of its weeks, with no remainder to spread.
    f = AFiltre * c->DomaineCours;
    jour = FBase->RequetesParametresTemps()->JourDePlace(c->Place);
    // Holidays are removed for the weekday of the course, so the day must be known first. Weeks
    // where that day is a holiday then get no minutes.
    if (!FOptions.CompterJoursFeries) f = f - DomaineJoursFeries(FBase, jour, f, premiereDate);
  } else if (c->CoursMobile) {
    f = AFiltre * c->DomainePotentiel;
    const int64_t semaines = c->DomainePotentiel.NombreSemaines();
    // Computed in 64 bits. Four sessions of 90 minutes over 7 potential weeks make 360, so 51
    // minutes a week with 3 left over: three weeks get 52 and four get 51, which is 360 again.
    const int64_t total = int64_t{seance} * c->NombreSemaines;
    // Without potential weeks both the share and the remainder are 0, which avoids a division by
    // zero.
    minutes = semaines > 0 ? static_cast<int32_t>(total / semaines) : 0;
    reste = semaines > 0 ? static_cast<int32_t>(total % semaines) : 0;
  } else {
    // Without a slot and not mobile, the course keeps its own weeks, a full session in each;
    // holidays are not removed, as no day is known.
    f = AFiltre * c->DomaineCours;
  }
  // The weeks that receive one minute more. With no remainder this is empty and the two blocks
  // guarded by it are skipped.
  const TypeDomaine p = PremieresSemaines(f, reste);
  TypeFixedArrayOfValeurHebdomadaire plusHebdo, plusHebdoPondere;
  TFixedArrayOfValeurMensuelleKC plusMensuel, plusMensuelPondere;
  if (!p.EstVide()) {
    // The extra minute is weighted together with the share, 52 minutes in the example and not 51
    // and 1 apart. f still includes the weeks of p at this point.
    const int32_t v = PondererSeances(ANumeroCours, AProfesseur, minutes + 1, f);
    const int32_t vPondere = PondererT2(ANumeroCours, v);
    plusHebdo.Remplir(v, p);
    plusHebdoPondere.Remplir(vPondere, p);
    plusMensuel.RemplirKC(v, p, nonPlace, jour, lundiSemaine1);
    plusMensuelPondere.RemplirKC(vPondere, p, nonPlace, jour, lundiSemaine1);
    // These weeks already have their full value, so they leave f; otherwise the share would be
    // added to them a second time.
    f = f - p;
  }
  const int32_t a = PondererSeances(ANumeroCours, AProfesseur, minutes, f);
  // The T2 weighting is applied to the minutes already weighted by session, not to the raw ones.
  const int32_t aPondere = PondererT2(ANumeroCours, a);
  AResultat.Hebdomadaire.Remplir(a, f);
  AResultat.HebdomadairePondere.Remplir(aPondere, f);
  AResultat.Mensuel.RemplirKC(a, f, nonPlace, jour, lundiSemaine1);
  AResultat.MensuelPondere.RemplirKC(aPondere, f, nonPlace, jour, lundiSemaine1);
  if (!p.EstVide()) {
    // The two sets of weeks have none in common, so no week is counted twice.
    AResultat.Hebdomadaire.Ajouter(plusHebdo, p);
    AResultat.HebdomadairePondere.Ajouter(plusHebdoPondere, p);
    // The months are added over their full range, since one month can hold weeks of both sorts.
    AResultat.Mensuel.Ajouter(plusMensuel, cDomaineMensuelComplet);
    AResultat.MensuelPondere.Ajouter(plusMensuelPondere, cDomaineMensuelComplet);
  }
}

TypeCumulFamille& TCacheOccupationRessources::Cumul(uint32_t ANumero, uint32_t ARubrique) {
  // Creates the total at its first use and finds it afterwards. Vider keeps the two numbers, so
  // they need no second setting.
  auto [it, nouveau] = FCumulsFamille.try_emplace({ANumero, ARubrique});
  if (nouveau) {
    it->second.NumeroElement = ANumero;
    it->second.NumeroRubrique = ARubrique;
  }
  return it->second;
}

// In apprenticeship-centre mode, the course's minutes go to the teacher's
// total of the sub-family of "CFA" its subject belongs to; T1 minutes also
// make the theoretical T2 (rubric 0), times the larger of the subject's
// coefficient and the teacher's status ratio.
void TCacheOccupationRessources::AjouterCumulsFamille(uint32_t AProfesseur, uint32_t ANumeroCours,
                                                      const TRepartition& R) {
  // Outside this mode no totals are made, and the queries by rubric return empty arrays.
  if (!FBase->ParametresConfiguration()->GetCFAActive()) return;
  const TypeCours* c = FBase->XiCours()->Donnees(ANumeroCours);
  const TypeMatiere* matiere = c ? FBase->XiMatiere()->Donnees(c->NumeroMatiere) : nullptr;
  if (!matiere) return;
  const uint32_t cfa = FBase->XiFamille()->GetFamilleCFA();
  // A number of 0 means there is no such family, hence nothing to classify the subject by.
  if (cfa == 0) return;
  TXiRelationFamille* relations = FBase->XiRelationFamille();
  const std::vector<uint32_t> liens = relations->GetRelationsFamilleElement(cfa, c->NumeroMatiere, GF_Matieres);
  if (liens.empty()) return;
  // Only the first relation is used, so a subject's minutes go to a single sub-family. A subject
  // without one was turned away just above.
  const uint32_t rubrique = relations->Donnees(liens.front())->NumeroSousFamille;
  TypeCumulFamille& total = Cumul(AProfesseur, rubrique);
  total.CumulPeriode = Plus(total.CumulPeriode, R.MinutesPeriode);
  total.CumulPeriodePondere = Plus(total.CumulPeriodePondere, R.MinutesPeriodePonderees);
  total.CumulAnnuel = Plus(total.CumulAnnuel, R.MinutesAnnee);
  total.CumulAnnuelPondere = Plus(total.CumulAnnuelPondere, R.MinutesAnneePonderees);
  // Adding over the whole year loses nothing: Repartir has already limited the arrays to the weeks
  // of the course and the relation.
  total.CumulHebdomadaire.Ajouter(R.Hebdomadaire, Annee());
  total.CumulHebdomadairePondere.Ajouter(R.HebdomadairePondere, Annee());
  total.CumulMensuel.Ajouter(R.Mensuel, cDomaineMensuelComplet);
  total.CumulMensuelPondere.Ajouter(R.MensuelPondere, cDomaineMensuelComplet);
  const uint32_t t1 = FBase->XiSousFamille()->GetSousFamilleT1();
  // The 0 test keeps a base without a T1 sub-family from matching a rubric 0, which is the key of
  // the theoretical total.
  if (t1 == 0 || rubrique != t1) return;
  // The coefficient is stored in ten-thousandths: 15000 is 1.5. Against a status ratio of 1.25, k
  // is 1.5 and 60 weighted minutes become 90.
  const double k = std::max(matiere->CoeffCCCA / 10000.0, FBase->RequetesProfesseurs()->GetRatioStatut(AProfesseur));
  TypeFixedArrayOfValeurHebdomadaire hebdo;
  // Every week is rounded by itself, and so is every month below, so the weekly and monthly sums
  // can differ by a few minutes.
  for (int s = 1; s <= 52; ++s) hebdo.SetValeur(s, Multiplier(R.HebdomadairePondere.GetValeur(s), k));
  TFixedArrayOfValeurMensuelle mensuel;
  // Thirteen months, not twelve: 52 weeks that start in the middle of a month reach into a
  // thirteenth.
  for (int m = 1; m <= 13; ++m) mensuel.SetValeurMensuelle(m, Multiplier(R.MensuelPondere.GetValeurMensuelle(m), k));
  // Only the plain weekly and monthly arrays are filled here, which is why the T2 queries read
  // those.
  TypeCumulFamille& theorique = Cumul(AProfesseur, 0);
  theorique.CumulHebdomadaire.Ajouter(hebdo, Annee());
  theorique.CumulMensuel.Ajouter(mensuel, cDomaineMensuelComplet);
}

// --- dropping entries

void TCacheOccupationRessources::Invalider(std::span<const uint32_t> ANumeros) {
  TXiRessource* ressources = FBase->XiRessource();
  for (uint32_t n : ANumeros) {
    // The teacher's totals by sub-family are not touched: the next CalculerOccupation empties and
    // rebuilds them.
    FOccupations.erase(n);
    if (ressources->GetGenre(n) != G::Salle) continue;
    // A group's sum includes its rooms, so a changed room makes the group's entry stale as well. A
    // parent of 0 means the room is in no group.
    if (const uint32_t groupe = FBase->RequetesRessources()->GetRessourceParente(n)) FOccupations.erase(groupe);
  }
}

// Empties the occupations alone. The totals by sub-family stay in their map until a query goes
// through Entree, which resets them before adding.
void TCacheOccupationRessources::CacheOccupationAMettreAjour() { FOccupations.clear(); }

void TCacheOccupationRessources::InvaliderRessourcesDuCours(uint32_t ANumeroCours) {
  // All weeks and all kinds are asked for, because a kept entry covers the whole year and not just
  // the displayed weeks.
  Invalider(FBase->RequetesCours()->GetRessourcesDuCours(ANumeroCours, Annee(), kTousGenres, false));
}

void TCacheOccupationRessources::SurEvenementNetBase(TNetBase*, TypeEvenementNetBase AEvenement) {
  if (AEvenement == evt_DestructionBase) {
    // The network base is being destroyed, so it is let go at once; the cache keeps its entries
    // and its other subscriptions.
    DesabonnerNetBase();
    return;
  }
  if (AEvenement != evt_FinLectureBase) return;
  // The base was read again: what was kept describes the former records.
  CacheOccupationAMettreAjour();
  // All resources are computed now rather than at the next query, so the cost of the new reading
  // is paid once and its progress can be shown.
  const std::vector<uint32_t> numeros = FBase->XiRessource()->GetNumerosArticles();
  if (FAttente) {
    FAttente->SetMessage(rs::CacheOccupationRessources_RS_CalculEnCours());
    FAttente->SetValeurMax(PasProgression(static_cast<int64_t>(numeros.size())));
  }
  for (uint32_t n : numeros) {
    // Computes and stores the entry; the returned pointer is not needed.
    Entree(n);
    if (FAttente) FAttente->Avancer(1);
  }
}

// A batch deletion of any table followed empties every entry: the records
// it removes are not named.
void TCacheOccupationRessources::SurRessource(TPublisher*, const std::vector<std::string>& AEvenement, void*) {
  const TypeEvenementTable e = TypeEvenementTable::Lire(AEvenement);
  // Tested before the record number, since a batch names none.
  if (e.Lot()) return CacheOccupationAMettreAjour();
  if (!e.ArticleChange()) return;
  if (e.Operation == cNotifAvantSuppression) {
    // The resource is about to go, so its own entry is removed directly. During a simulation it is
    // kept.
    if (!FBase->EstEnSimulation()) FOccupations.erase(e.Article);
  } else {
    const uint32_t numeros[] = {e.Article};
    // Goes through Invalider so that a changed room also drops the entry of its group.
    Invalider(numeros);
  }
}

void TCacheOccupationRessources::SurCours(TPublisher*, const std::vector<std::string>& AEvenement, void*) {
  const TypeEvenementTable e = TypeEvenementTable::Lire(AEvenement);
  if (e.Lot()) return CacheOccupationAMettreAjour();
  // Course changes made while the base simulates leave the entries alone.
  if (!e.ArticleChange() || FBase->EstEnSimulation()) return;
  InvaliderRessourcesDuCours(e.Article);
}

void TCacheOccupationRessources::SurDisponibilite(TPublisher*, const std::vector<std::string>& AEvenement, void*) {
  const TypeEvenementTable e = TypeEvenementTable::Lire(AEvenement);
  if (e.Lot()) return CacheOccupationAMettreAjour();
  if (!e.ArticleChange()) return;
  // The event names the unavailability record, not the resource, so the record is read to find
  // whose entry to drop. If it cannot be read, no entry goes.
  if (const TypeDisponibiliteRessource* d = FBase->XiDisponibiliteRessource()->Donnees(e.Article)) {
    const uint32_t numeros[] = {d->NumeroRessource};
    Invalider(numeros);
  }
}

// A subject joining or leaving a sub-family of "CFA" changes the totals of
// every resource of its courses (a parent course when all its children
// have the subject).
void TCacheOccupationRessources::SurRelationFamille(TPublisher*, const std::vector<std::string>& AEvenement, void*) {
  const TypeEvenementTable e = TypeEvenementTable::Lire(AEvenement);
  if (e.Lot()) return CacheOccupationAMettreAjour();
  if (!e.ArticleChange()) return;
  const TypeRelationFamille* r = FBase->XiRelationFamille()->Donnees(e.Article);
  // Relations of another family do not enter the totals, and outside the mode no totals exist, so
  // neither case needs anything dropped.
  if (!r || !FBase->ParametresConfiguration()->GetCFAActive() || r->NumeroFamille != FBase->XiFamille()->GetFamilleCFA())
    return;
  const uint32_t matiere = r->NumeroElement;
  TXiCours* cours = FBase->XiCours();
  // No index by subject is used: all courses are walked, which makes this the costliest of the
  // handlers for a single record.
  for (uint32_t n : cours->GetNumerosArticles()) {
    const TypeCours* c = cours->Donnees(n);
    if (!c || c->NumeroMatiere != matiere) continue;
    if (c->ParenteCours == TypeParenteCours::CoursPere) {
      // Stays true for a parent without children, whose resources are then dropped too. One child
      // with another subject, or one that cannot be read, is enough to leave the parent out.
      bool tous = true;
      for (uint32_t fils : FBase->RequetesCours()->GetCoursFils(n)) {
        const TypeCours* cf = cours->Donnees(fils);
        tous = tous && cf && cf->NumeroMatiere == matiere;
      }
      if (!tous) continue;
    }
    InvaliderRessourcesDuCours(n);
  }
}

void TCacheOccupationRessources::SurRelationCours(TPublisher*, const std::vector<std::string>& AEvenement, void*) {
  const TypeEvenementTable e = TypeEvenementTable::Lire(AEvenement);
  if (e.Lot()) return CacheOccupationAMettreAjour();
  if (!e.ArticleChange()) return;
  // Only the resource of this relation is affected; the other resources of the course keep their
  // entries.
  if (const TypeRelationCours* r = FBase->XiRelationCours()->Donnees(e.Article)) {
    const uint32_t numeros[] = {r->NumeroRessource};
    Invalider(numeros);
  }
}

void TCacheOccupationRessources::SurToutVider(TPublisher*, const std::vector<std::string>& AEvenement, void*) {
  const TypeEvenementTable e = TypeEvenementTable::Lire(AEvenement);
  // A public holiday can change the minutes of any course, so nothing finer than emptying
  // everything is tried.
  if (e.Lot() || e.ArticleChange()) CacheOccupationAMettreAjour();
}

void TCacheOccupationRessources::SurModificationToutVider(TPublisher*, const std::vector<std::string>& AEvenement,
                                                          void*) {
  const TypeEvenementTable e = TypeEvenementTable::Lire(AEvenement);
  // An added or singly deleted record empties nothing; a modification counts once it has been
  // made.
  if (e.Lot() || e.Operation == cNotifApresModification) CacheOccupationAMettreAjour();
}

void TCacheOccupationRessources::SurDomaineAffichage(TPublisher*, const std::vector<std::string>&, void* AArg) {
  // The cast is unchecked: whoever sends this event must pass the address of a TypeDomaine. With a
  // null argument the former weeks stay, yet the entries are still dropped.
  if (AArg) FDomaineAffichage = *static_cast<const TypeDomaine*>(AArg);
  CacheOccupationAMettreAjour();
}

void TCacheOccupationRessources::SurCompterJoursFeries(TPublisher*, const std::vector<std::string>&, void* AArg) {
  // The argument must point to a bool. The option is set before emptying, so that entries computed
  // afterwards use the new value.
  if (AArg) FOptions.CompterJoursFeries = *static_cast<const bool*>(AArg);
  CacheOccupationAMettreAjour();
}

void TCacheOccupationRessources::SurCompterCoursNonPlaces(TPublisher*, const std::vector<std::string>&, void* AArg) {
  // Same contract as for the holidays: a pointer to a bool, or null to keep the current option and
  // just empty the entries.
  if (AArg) FOptions.CompterCoursNonPlaces = *static_cast<const bool*>(AArg);
  CacheOccupationAMettreAjour();
}

void TCacheOccupationRessources::SurCompterCoursNonPlacables(TPublisher*, const std::vector<std::string>&,
                                                             void* AArg) {
  // This option also goes straight into GetDureeCoursEnMinutes, so both sums of all resources may
  // change and none can be kept.
  if (AArg) FOptions.CompterCoursNonPlacables = *static_cast<const bool*>(AArg);
  CacheOccupationAMettreAjour();
}

}  // namespace kc
