// Local courses and the room eligibility of booking requests.
#include "services/SupCoursLocal.h"

#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/xi/XiClientServeur.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"
#include "placement/EvaluationUtilitaire.h"
#include "services/SupDispo.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// The highest ident of an article stored in the base: local articles sit
// at the top of the ident index, the walk passes over them.
template <class T>
uint32_t PlusHautIdentStocke(TXiClientServeur<T>& ATable) {
  // The ranks follow ident order, so the first non-local record met from the end holds the highest
  // stored ident. With stored idents 1, 2 and 7 and local idents 4294967294 and 4294967295, ranks
  // 5 and 4 are passed over and rank 3 gives 7. A table holding only local articles gives 0, as
  // does one without an index.
  TIndexComparaison_* index = ATable.IndexIdent();
  if (!index) return 0;
  for (int32_t rang = index->NbArticles(); rang >= 1; --rang) {
    const T* r = ATable.Donnees(index->NumeroAuRang(rang));
    if (r && r->Persistance != TypePersistance::epLocale) return r->Ident;
  }
  return 0;
}

// Inserts the record directly with a free local ident counted down from
// AIdent (0: from the top), which receives it; 0 when nothing could be
// inserted.
template <class T>
uint32_t InsererLocal(TXiClientServeur<T>& ATable, T& ARecord, uint32_t& AIdent) {
  // AIdent works as a cursor between insertions. A first call with 0 takes 4294967295; the next
  // starts there, finds it held and takes 4294967294. The cursor moves only once the insertion has
  // succeeded.
  const uint32_t ident = IdentLocalLibre(ATable, AIdent == 0 ? kPremierIdentLocal : AIdent);
  if (ident == 0) return 0;
  ARecord.Ident = ident;
  ARecord.Persistance = TypePersistance::epLocale;
  const uint32_t n = ATable.Inserer(&ARecord);
  if (n != 0) AIdent = ident;
  return n;
}

bool EstClasseTDOuOption(G AGenre) { return AGenre == G::Classe || AGenre == G::TD || AGenre == G::Option; }

// Handles the one resource given. AjouterRelationLocale calls it for a group and then for each
// resource linked to that group.
bool AjouterRelationLocaleSeule(TBaseXiKC& ABase, uint32_t ANumeroCours, uint32_t ANumeroRessource,
                                const TypeDomaine& ADomaine, uint32_t& AIdent) {
  TXiRelationCours* relations = ABase.XiRelationCours();
  const TypeRessource* ressource = ABase.XiRessource()->Donnees(ANumeroRessource);
  if (!ABase.XiCours()->ArticleExiste(ANumeroCours) || !ressource) return false;
  if (EstClasseTDOuOption(ressource->Genre)) {
    // The sum of two domains is their union: a class held on weeks 1-4 and asked for on 3-6 ends
    // on 1-6, while asking for 2-3 changes nothing and skips the write. The change is made on a
    // copy of the record, which Remplacer then puts back.
    if (const uint32_t unique = relations->GetRelationUnique(ANumeroCours, ANumeroRessource)) {
      TypeRelationCours r = *relations->Donnees(unique);
      const TypeDomaine unie = r.DomaineRelation + ADomaine;
      if (unie != r.DomaineRelation) {
        r.DomaineRelation = unie;
        if (!relations->Remplacer(unique, &r)) return false;
      }
      AIdent = r.Ident;
      return true;
    }
  }
  TypeRelationCours r;
  relations->InitialiserArticle(r);
  r.NumeroCours = ANumeroCours;
  r.NumeroRessource = ANumeroRessource;
  r.DomaineRelation = ADomaine;
  // A pair that already has two relations gets its third with order number 3.
  r.NumeroOrdre = relations->NombreRelationsRessourceCours(ANumeroCours, ANumeroRessource) + 1;
  return InsererLocal(*relations, r, AIdent) != 0;
}

bool AjouterRessourcesLocales(TBaseXiKC& ABase, uint32_t ACoursLocal, std::span<const TypeRessourceLocale> ARessources,
                              uint32_t& AIdent) {
  // Stops at the first refusal. Relations already added stay on the course until the caller's
  // TGardeCoursLocal removes them together with it.
  for (const TypeRessourceLocale& r : ARessources)
    if (!AjouterRelationLocale(ABase, ACoursLocal, r.NumeroRessource, r.Domaine, AIdent)) return false;
  return true;
}

// The wishes and unavailabilities of the source met on the weeks, as local
// records of the copy: one per run of consecutive places of a genre.
bool CopierDisponibilitesLocales(TBaseXiKC& ABase, uint32_t ASource, uint32_t ACopie, const TypeDomaine& ASemaines) {
  TXiDisponibiliteCours* table = ABase.XiDisponibiliteCours();
  const int32_t places = ABase.ParametresTemps()->GetPlacesParSemaine();
  // One set serves both genres because LireDisponibilitesCours clears it before filling it. The
  // ident cursor below is shared too, since both genres go into the same table.
  TypeOccupation occupation = AllouerOccupationSemaine(ABase);
  uint32_t ident = 0;
  for (TypeGenreDisponibilite genre : {TypeGenreDisponibilite::GRVoeu, TypeGenreDisponibilite::GRDisponibilite}) {
    LireDisponibilitesCours(ABase, ASource, genre, occupation, &ASemaines);
    // Places 3, 4, 5 and 9 give two records, 3-5 and 9-9. Availabilities of the source that touch
    // or overlap have already merged in the set. Unlike EcrireDisponibilitesCours, this loop lets
    // a run cross from one day into the next.
    for (int32_t p = 0; p < places; ++p) {
      if (!occupation.Contient(p)) continue;
      int32_t fin = p;
      while (fin + 1 < places && occupation.Contient(fin + 1)) ++fin;
      TypeDisponibiliteCours d;
      table->InitialiserArticle(d);
      d.Genre = genre;
      d.NumeroCours = ACopie;
      d.PlaceDebut = p;
      d.PlaceFin = fin;
      d.DomaineDisponibilite = DomainePlein;
      if (InsererLocal(*table, d, ident) == 0) return false;
      // The loop's own increment then resumes just after the run.
      p = fin;
    }
  }
  return true;
}

// Removes the local course it holds unless told it is kept.
class TGardeCoursLocal {
 public:
  // Keeps a reference to the caller's variable, so it can be built while that is still 0 and sees
  // the ident given later. After a removal it sets the variable back to 0.
  TGardeCoursLocal(TBaseXiKC& ABase, uint32_t& ACours) : FBase(ABase), FCours(ACours) {}
  ~TGardeCoursLocal() {
    if (FCours != 0 && !FGarde) {
      // SupprimerCoursLocal catches its own exceptions, so none leaves this destructor while
      // another is already on its way.
      SupprimerCoursLocal(FBase, FCours);
      FCours = 0;
    }
  }
  TGardeCoursLocal(const TGardeCoursLocal&) = delete;
  TGardeCoursLocal& operator=(const TGardeCoursLocal&) = delete;
  void Garder() { FGarde = true; }

 private:
  TBaseXiKC& FBase;
  uint32_t& FCours;
  bool FGarde = false;
};

}  // namespace

template <class T>
uint32_t IdentLocalLibre(TXiClientServeur<T>& ATable, uint32_t ADepart) {
  // Found once, before the walk, so the loop needs one lookup per candidate.
  const uint32_t plancher = PlusHautIdentStocke(ATable);
  // The strict comparison keeps the unsigned counter from wrapping: with no stored article the
  // bound is 0 and the last value tried is 1.
  for (uint32_t v = ADepart; v > plancher; --v)
    if (ATable.NumeroDeIdent(v) == 0) return v;
  return 0;
}

// The template's body is in this .cpp, so another table type needs its own line here before other
// sources can link against it.
template uint32_t IdentLocalLibre<TypeCours>(TXiClientServeur<TypeCours>&, uint32_t);
template uint32_t IdentLocalLibre<TypeRelationCours>(TXiClientServeur<TypeRelationCours>&, uint32_t);
template uint32_t IdentLocalLibre<TypeDisponibiliteCours>(TXiClientServeur<TypeDisponibiliteCours>&, uint32_t);

bool AjouterRelationLocale(TBaseXiKC& ABase, uint32_t ANumeroCours, uint32_t ANumeroRessource,
                           const TypeDomaine& ADomaine, uint32_t& AIdent) {
  try {
    if (!AjouterRelationLocaleSeule(ABase, ANumeroCours, ANumeroRessource, ADomaine, AIdent)) return false;
    // The resources linked to a group are added one by one without looking for their own links, so
    // the expansion stops after one level.
    if (ABase.XiRessource()->GetGenre(ANumeroRessource) != G::Groupe) return true;
    const uint32_t groupe[] = {ANumeroRessource};
    for (uint32_t liee : ABase.RequetesRessources()->GetRessourcesLiees(groupe))
      if (!AjouterRelationLocaleSeule(ABase, ANumeroCours, liee, ADomaine, AIdent)) return false;
    return true;
  } catch (...) {
    return false;
  }
}

bool CopierCoursLocal(TBaseXiKC& ABase, uint32_t ANumeroCours, const TypeDomaine& ADomaineAffichage,
                      uint32_t& ACoursLocal, std::span<const TypeRessourceLocale> ARessources,
                      bool ACopierRelations) {
  // Cleared before the guard is built: on an exit before the insertion, such as an unknown source,
  // the guard then finds 0 and removes nothing.
  ACoursLocal = 0;
  TGardeCoursLocal garde(ABase, ACoursLocal);
  try {
    TXiCours* cours = ABase.XiCours();
    const TypeCours* source = cours->Donnees(ANumeroCours);
    if (!source) return false;
    TypeCours copie = *source;
    copie.NumeroCoursCopie = ANumeroCours;
    // The product of two domains is their intersection. A source on weeks 1-10 shown on weeks 5-20
    // gives a copy on weeks 5-10, with NombreSemaines 6.
    copie.DomainePotentiel = source->DomainePotentiel * ADomaineAffichage;
    const TypeDomaine semaines = source->DomaineCours * ADomaineAffichage;
    copie.NombreSemaines = semaines.NombreSemaines();
    // A mobile course has no fixed weeks yet: its copy keeps the number of weeks and the potential
    // weeks, but an empty DomaineCours.
    copie.DomaineCours = source->CoursMobile ? TypeDomaine{} : semaines;
    copie.ParenteCours = TypeParenteCours::CoursSimple;
    copie.Compactabilite = {};
    // The source's place is not carried over, so whoever evaluates the copy must supply one, as
    // SalleEligible does.
    copie.Place = ABase.ParametresTemps()->GetNombrePlacesGrille();
    copie.Etat = TypeEtatCours::APoser;
    uint32_t ident = 0;
    ACoursLocal = InsererLocal(*cours, copie, ident);
    if (ACoursLocal == 0) return false;
    uint32_t identRelation = 0;
    if (ACopierRelations) {
      TXiRelationCours* relations = ABase.XiRelationCours();
      // Two relations of the same class, on weeks 1-4 and 5-8, become a single one on 1-8, because
      // the second call finds the first and widens it. A relation with no week in the display
      // weeks is still copied, with an empty domain.
      for (uint32_t n : relations->GetRelationsDuCours(ANumeroCours)) {
        const TypeRelationCours r = *relations->Donnees(n);
        if (!AjouterRelationLocale(ABase, ACoursLocal, r.NumeroRessource, r.DomaineRelation * ADomaineAffichage,
                                   identRelation))
          return false;
      }
    }
    if (!AjouterRessourcesLocales(ABase, ACoursLocal, ARessources, identRelation)) return false;
    if (!CopierDisponibilitesLocales(ABase, ANumeroCours, ACoursLocal, ADomaineAffichage)) return false;
    // Reached only when every step has succeeded; any earlier return, or an exception, lets the
    // guard remove the partial copy.
    garde.Garder();
    return true;
  } catch (...) {
    return false;
  }
}

bool CreerCoursLocal(TBaseXiKC& ABase, uint32_t ANumeroMatiere, int32_t ADuree, uint32_t& ACoursLocal,
                     std::span<const TypeRessourceLocale> ARessources, const TypeDomaine& ADomaine) {
  ACoursLocal = 0;
  TGardeCoursLocal garde(ABase, ACoursLocal);
  try {
    TXiCours* cours = ABase.XiCours();
    TypeCours c;
    cours->InitialiserArticle(c);
    // The subject is not checked here. SalleEligible passes 0 when the base has no subject.
    c.NumeroMatiere = ANumeroMatiere;
    c.Duree = ADuree;
    c.CoursMobile = false;
    // The course is fixed, so the weeks it may take and those it takes are the same.
    c.DomainePotentiel = c.DomaineCours = ADomaine;
    c.NombreSemaines = ADomaine.NombreSemaines();
    uint32_t ident = 0;
    ACoursLocal = InsererLocal(*cours, c, ident);
    if (ACoursLocal == 0) return false;
    uint32_t identRelation = 0;
    if (!AjouterRessourcesLocales(ABase, ACoursLocal, ARessources, identRelation)) return false;
    garde.Garder();
    return true;
  } catch (...) {
    return false;
  }
}

bool SupprimerCoursLocal(TBaseXiKC& ABase, uint32_t ACoursLocal) {
  try {
    TXiCours* cours = ABase.XiCours();
    const TypeCours* c = cours->Donnees(ACoursLocal);
    if (!c || c->Persistance != TypePersistance::epLocale) return false;
    // The dependent records go first and the course last: if a removal raises midway, the course
    // is still there and the call can be repeated.
    TXiDisponibiliteCours* dispos = ABase.XiDisponibiliteCours();
    for (uint32_t n : dispos->FIndexCours->ListeNumerosDe(&TypeDisponibiliteCours::NumeroCours, ACoursLocal))
      if (dispos->Donnees(n)->Persistance == TypePersistance::epLocale) dispos->Supprimer(n);
    TXiRelationCours* relations = ABase.XiRelationCours();
    for (uint32_t n : relations->GetRelationsDuCours(ACoursLocal))
      if (relations->Donnees(n)->Persistance == TypePersistance::epLocale) relations->Supprimer(n);
    return cours->Supprimer(ACoursLocal);
  } catch (...) {
    return false;
  }
}

TypeDroitsDemandeReservation DroitsDemandeReservationCourants() {
  return {PeutDemanderReservation(), PeutDemanderReservationSalleOccupee()};
}

// The rights and the overlap computation come in as parameters, so the answer does not depend on
// who is connected.
bool SalleEligible(TBaseXiKC& ABase, uint32_t ANumeroCours, const TypeDomaine& ADomaineSalle, uint32_t ANumeroSalle,
                   int32_t APlace, int32_t ADuree, const TypeDroitsDemandeReservation& ADroits,
                   const TCalculSuperposition& ACalcul) {
  if (!ADroits.PeutDemander) return false;
  if (ADroits.MemeSiSalleOccupee || ANumeroSalle == 0) return true;
  const TypeRessourceLocale salle[] = {{ANumeroSalle, ADomaineSalle}};
  uint32_t local = 0;
  int32_t place = APlace, duree = ADuree;
  if (ANumeroCours != 0) {
    const TypeCours* c = ABase.XiCours()->Donnees(ANumeroCours);
    if (!c) return false;
    if (c->Etat == TypeEtatCours::EnEchec || c->Etat == TypeEtatCours::APoser || c->Etat == TypeEtatCours::NonPlacable)
      return true;
    // With a course given, its own place and duration replace APlace and ADuree. They are read
    // here from the source because the copy does not keep the place.
    place = c->Place;
    duree = c->Duree;
    // The relations are left out so that the room is the only resource on the copy; the course's
    // teachers or classes cannot make the room look occupied.
    if (!CopierCoursLocal(ABase, ANumeroCours, DomainePlein, local, salle, false)) return false;
  } else {
    const std::vector<uint32_t> matieres = ABase.XiMatiere()->GetNumerosArticles();
    const uint32_t matiere = matieres.empty() ? 0 : matieres.front();
    if (!CreerCoursLocal(ABase, matiere, ADuree, local, salle, ADomaineSalle)) return false;
  }
  // Garder is never called on this guard: it removes the local course on return and also when the
  // computation raises. The result is worked out before that removal.
  TGardeCoursLocal garde(ABase, local);
  TypeDomaine superposition;
  TypeSymptomes symptomes;
  // An empty std::function tests false, which selects the placement engine.
  if (ACalcul)
    ACalcul(ABase, local, superposition, symptomes, duree, place);
  else
    TEvaluationUtilitaire::GetDomaineDeSuperposition(&ABase, local, superposition, symptomes, duree, place);
  return superposition.EstVide();
}

}  // namespace kc
