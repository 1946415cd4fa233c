/*
 * Prepares what the evaluation of a course's places works on: where courses stand once some are
 * lifted out of the grid, and which resources the evaluated course uses. The master context
 * overlays a store of temporary placements on the records of the base, which it leaves unchanged,
 * and answers questions about links between resources. The evaluation context reads its course,
 * builds the evaluated resources from the relations, then receives cousinages one by one through
 * CreerCousinage. Rebrancher moves it to another course by building the new resources before the
 * old ones are freed, so that cousinages can pass between them.
 */
#include "placement/ContexteEvalCours.h"

#include <map>

#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/ModelesCours.h"
#include "model/RequetesEleves.h"
#include "model/RelationsCours.h"
#include "model/RequetesRessources.h"
#include "placement/CacheLiens.h"
#include "placement/Contraintes.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

bool SansSemaine(TypeDomaine d) { return d.Masque() == 0; }

constexpr int32_t kPremierBlocArene = 50;

}  // namespace

// --- TPlacementsParCours

TPlacementsParCours::TPlacementsParCours() : TAssociationCardinalObjet(true, true, false) {}

// The unchecked cast relies on the stored values being TAssociationCardinalDomaine objects, as
// those put in by GetOuCreer are.
TAssociationCardinalDomaine* TPlacementsParCours::Get(uint32_t ACours) const {
  return static_cast<TAssociationCardinalDomaine*>(GetValeur(ACours));
}

TAssociationCardinalDomaine* TPlacementsParCours::GetOuCreer(uint32_t ACours) {
  if (TAssociationCardinalDomaine* a = Get(ACours)) return a;
  TPossede<TAssociationCardinalDomaine> nouvelle(Nouveau<TAssociationCardinalDomaine>());
  // The local owner lets go after the store has taken the object, so a failure in SetValeur does
  // not leak it.
  SetValeur(ACours, nouvelle.get());
  return nouvelle.release();
}

// --- TPlacementsTemporaires

TPlacementsTemporaires::TPlacementsTemporaires() : FPlacementsParCours(Nouveau<TPlacementsParCours>()) {}

TPlacementsTemporaires::~TPlacementsTemporaires() = default;

TypeNumerosEtDomaines TPlacementsTemporaires::GetPlacementsExplicites(uint32_t ACours, TypeDomaine,
                                                                      TypeDomaine& ADomaineNonPlace,
                                                                      TypeDomaine& ADomaineTmp) const {
  TypeNumerosEtDomaines r;
  // Both results are reset before the lookup, so a course without temporary placement gives empty
  // weeks and not the caller's old values.
  ADomaineNonPlace = TypeDomaine();
  ADomaineTmp = TypeDomaine();
  const TAssociationCardinalDomaine* a = FPlacementsParCours->Get(ACours);
  if (!a) return r;
  for (const TypeCardinalDomaine& c : a->GetCouples()) {
    // Weeks of the pseudo-place count here too. With place 5 on weeks 1-3 and the pseudo-place on
    // 4-6, the list holds place 5 alone, ADomaineNonPlace is 4-6 and ADomaineTmp is 1-6.
    ADomaineTmp = ADomaineTmp + c.Domaine;
    if (c.Numero == TPlacementsParCours::kPlaceNonPlaceeTmp)
      ADomaineNonPlace = ADomaineNonPlace + c.Domaine;
    else
      r.push_back(TypeNumeroEtDomaine{c.Numero, c.Domaine, 0});
  }
  return r;
}

void TPlacementsTemporaires::Deposer(std::span<const uint32_t> AListeCours, TypeDomaine ADomaine) {
  for (uint32_t cours : AListeCours) {
    TAssociationCardinalDomaine* a = FPlacementsParCours->GetOuCreer(cours);
    // The removal must come first: done after the addition, it would also take the weeks just
    // given to the pseudo-place. Lifting the same weeks twice gives the same result as once.
    a->EnleverDomaine(ADomaine);
    a->AjouterDomaine(TPlacementsParCours::kPlaceNonPlaceeTmp, ADomaine);
  }
}

// --- TContexteMasterKC

namespace {

// Builds the grid as a value because the base class constructor needs it already initialised.
TypeGrille GrilleMaster(int32_t ANbJours, int32_t ANbHoraires) {
  TypeGrille g;
  g.InitMaster(ANbJours, ANbHoraires);
  return g;
}

}  // namespace

TContexteMasterKC::TContexteMasterKC(TBaseXiKC* ABaseXi, int32_t ANbJours, int32_t ANbHoraires,
                                     TypeDomaine ADomaineEvaluation,
                                     const TypePonderationsCalculateur& APonderationsCalculateur)
    : TContexteMaster(GrilleMaster(ANbJours, ANbHoraires), ADomaineEvaluation),
      FCacheLiens(GetCacheLiens(ABaseXi)),
      FBaseXi(ABaseXi),
      PonderationsCalculateur(APonderationsCalculateur) {}

// Setting no store frees the one made by Deposer, if there is one; a store handed in by a caller
// is left alone.
TContexteMasterKC::~TContexteMasterKC() { SetPlacementsTmp(nullptr); }

void TContexteMasterKC::SetPlacementsTmp(TPlacementsTemporaires* AVal) {
  // The owned store is freed before AVal is kept, so AVal must not be that same store.
  FPlacementsTmpPossede.reset();
  FPlacementsTmp = AVal;
  FControlerPlacementsTmp = false;
}

void TContexteMasterKC::Deposer(std::span<const uint32_t> AListeCours, TypeDomaine ADomaine) {
  if (AListeCours.empty() || SansSemaine(ADomaine)) return;
  // A store is made at the first lifting when none was set. Otherwise the courses are lifted in
  // the current store, so a caller that supplied it sees the change.
  if (!FPlacementsTmp) {
    FPlacementsTmpPossede = std::make_unique<TPlacementsTemporaires>();
    FPlacementsTmp = FPlacementsTmpPossede.get();
    FControlerPlacementsTmp = true;
  }
  FPlacementsTmp->Deposer(AListeCours, ADomaine);
}

TypeNumerosEtDomaines TContexteMasterKC::GetPlacements(uint32_t ACours, TypeDomaine ADomaine,
                                                       TypeDomaine& ADomaineNonPlace) const {
  TypeNumerosEtDomaines r;
  TypeDomaine nonPlaceTmp, tmp;
  // Temporary places come back with all their weeks, even those outside ADomaine; the course's own
  // place and the weeks not placed are cut to ADomaine below.
  if (FPlacementsTmp) r = FPlacementsTmp->GetPlacementsExplicites(ACours, ADomaine, nonPlaceTmp, tmp);
  TypeCours cours;
  FBaseXi->XiCours()->LireArticleExistant(ACours, cours);
  if (EstEtatPlace(cours.Etat)) {
    ADomaineNonPlace = nonPlaceTmp * ADomaine;
    // Weeks with a temporary entry replace those of the record. A course at place 12 on weeks
    // 1-10, lifted on 3-4 and asked for 1-5, gives place 12 on 1, 2 and 5, with 3-4 not placed.
    const TypeDomaine restant = (cours.DomaineCours - tmp) * ADomaine;
    if (!SansSemaine(restant)) r.push_back(TypeNumeroEtDomaine{static_cast<uint32_t>(cours.Place), restant, 0});
  } else {
    // A course without a placed state has no place to return from its record, so its potential
    // weeks within ADomaine are the ones not placed.
    ADomaineNonPlace = cours.DomainePotentiel * ADomaine;
  }
  return r;
}

bool TContexteMasterKC::IlExisteLien(uint32_t ARess1, uint32_t ARess2) const {
  return kc::IlExisteLien(FBaseXi, FCacheLiens, ARess1, ARess2);
}

TypeDomaine TContexteMasterKC::DomaineLien(uint32_t ARess1, int32_t AJour1, uint32_t ARess2, int32_t AJour2,
                                           TypeDomaine ADomaine,
                                           const TIntervalDatetimeDynArray& AIntervallesLien) const {
  if (IlExisteLien(ARess1, ARess2)) return ADomaine;
  // The grid's day 0 is day 1 for the interval computation. The intersection keeps the answer
  // within ADomaine.
  return ADomaine * FBaseXi->RequetesLiensPartie()->GetDomaineDansIntervalles(AIntervallesLien, AJour1 + 1, AJour2 + 1);
}

bool TContexteMasterKC::SontLiees(uint32_t ARess1, int32_t AJour1, int32_t ASemaine1, uint32_t ARess2,
                                  int32_t AJour2, int32_t ASemaine2) const {
  // The link is tested first, so common students are searched for only between resources without a
  // link.
  if (IlExisteLien(ARess1, ARess2)) return true;
  // No common student is looked for with an option on either side.
  // The grid's days count from 0, the base's date computation from 1.
  return FBaseXi->RequetesEleves()->ExisteEleveCommunAuxDates(ARess1, AJour1 + 1, ASemaine1, ARess2, AJour2 + 1,
                                                             ASemaine2);
}

// --- TContexteEvalCours

TContexteEvalCours::TContexteEvalCours(TContexteMasterKC* AContexteMaster, uint32_t ACours,
                                       TypeHoraire ADureeEvaluee, TypeDomaine ADomaineSelfGenantFixe)
    : TContexteEval(AContexteMaster, ACours, ADureeEvaluee),
      FBaseXi(AContexteMaster->FBaseXi),
      FAllocateurRessources(
          std::make_unique<TAllocateurRawObjects>(OperationsObjetMoteur<TRessourceKC>(), 0, kPremierBlocArene)),
      FAllocateurCousinages(
          std::make_unique<TAllocateurRawObjects>(OperationsObjetMoteur<TCousinageKC>(), 0, kPremierBlocArene)),
      FAllocateurRessourcesEvaluees(std::make_unique<TAllocateurRawObjects>(
          OperationsObjetMoteur<TRessourceEvalueeKC>(), 0, kPremierBlocArene)) {
  // The mapping must be ready before CreerRessourcesEvaluees, which fills it through
  // GetRessourceKC.
  FMappingRessources.Init(false);
  FBaseXi->XiCours()->LireArticleExistant(ACours, FContenuCoursEvalue);
  FDomaineModeleRessource = FDomaineEvalue;
  FDomaineSelfGenantFixe = ADomaineSelfGenantFixe;
  CreerRessourcesEvaluees();
  FEstRebranche = false;
}

TContexteEvalCours::~TContexteEvalCours() {
  // The lists hold bare pointers into the arenas, so they are emptied first. The arenas then go in
  // reverse order of dependence: cousinages refer to evaluated resources and to resources, and
  // evaluated resources are initialised from resources.
  FRessourcesEvaluees.clear();
  FCacheRessource = nullptr;
  FRessourcesKC.clear();
  FAllocateurCousinages.reset();
  FAllocateurRessourcesEvaluees.reset();
  FAllocateurRessources.reset();
}

TContexteMasterKC* TContexteEvalCours::ContexteMasterKC() const {
  // The cast is unchecked; it holds because the constructor accepts no other kind of master
  // context.
  return static_cast<TContexteMasterKC*>(ContexteMaster());
}

std::vector<TRessourceEvaluee*> TContexteEvalCours::RessourcesEvaluees() {
  return std::vector<TRessourceEvaluee*>(FRessourcesEvaluees.begin(), FRessourcesEvaluees.end());
}

TRessourceKC* TContexteEvalCours::GetRessourceKC(uint32_t ANumeroRessource) {
  // The last resource found is tried before the mapping, which saves the lookup when the same
  // number is asked for several times in a row.
  if (FCacheRessource && FCacheRessource->FNumero == ANumeroRessource) return FCacheRessource;
  uint32_t indice = 0;
  if (FMappingRessources.TryGetValue(ANumeroRessource, indice)) {
    FCacheRessource = FRessourcesKC[indice];
    return FCacheRessource;
  }
  const TypeRessource* contenu = FBaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!contenu) return nullptr;
  TRessourceKC* r = AllouerObjetMoteur<TRessourceKC>(*FAllocateurRessources);
  r->Initialiser(ANumeroRessource, *contenu);
  // The index is the size before the push: with three resources held, the new one gets 3. The list
  // may only grow, since removing an element would shift the indexes kept in the mapping.
  FMappingRessources.SetValue(ANumeroRessource, static_cast<uint32_t>(FRessourcesKC.size()));
  FRessourcesKC.push_back(r);
  FCacheRessource = r;
  return r;
}

TypeDomaine TContexteEvalCours::GetDomaineRessource(TypeDomaine ADomaine) const {
  const TypeDomaine potentiel = FContenuCoursEvalue.DomainePotentiel;
  // ADomaine restricts the potential weeks alone. With evaluated weeks 1-10, potential weeks 1-6
  // and ADomaine 4-8, the result is 7-10 plus 4-6, that is 4-10.
  return (FDomaineModeleRessource - potentiel) + (FDomaineModeleRessource * potentiel * ADomaine);
}

TRessourceEvalueeKC* TContexteEvalCours::NouvelleRessourceEvaluee(const TRessourceKC& ARessource,
                                                                  std::span<const uint32_t> ARelations,
                                                                  TypeDomaine ADomainePresence,
                                                                  TypeDomaine ADomainePresenceParEcho) {
  TRessourceEvalueeKC* e = AllouerObjetMoteur<TRessourceEvalueeKC>(*FAllocateurRessourcesEvaluees);
  e->Initialiser(ARessource, ARelations, ADomainePresence, ADomainePresenceParEcho);
  FRessourcesEvaluees.push_back(e);
  return e;
}

void TContexteEvalCours::CreerRessourcesEvaluees() {
  // A room group: the relations that bring it in (its own and its rooms'),
  // its own weeks, those of its rooms, and the evaluated rooms.
  struct TGroupe {
    std::vector<uint32_t> Relations;
    TypeDomaine Propre, Echo;
    std::vector<TRessourceEvalueeKC*> Salles;
  };
  // Room groups are gathered during the loop and created after it, because their weeks and
  // relations are complete only once all the relations have been seen. The ordered map makes them
  // follow the other resources by ascending number.
  std::map<uint32_t, TGroupe> groupes;  // by group number
  FRessourcesEvaluees.clear();
  TXiRelationCours* relations = FBaseXi->XiRelationCours();
  TXiRessource* ressources = FBaseXi->XiRessource();
  for (uint32_t relation : relations->GetRelationsDuCours(FCoursEvalue)) {
    const TypeRelationCours* rel = relations->Donnees(relation);
    if (!rel) continue;
    const uint32_t ressource = rel->NumeroRessource;
    const TypeDomaine semaines = rel->DomaineRelation;
    if (ressources->GetGenre(ressource) == G::Groupe) continue;
    TRessourceKC* r = GetRessourceKC(ressource);
    if (!r) continue;
    // A room group held directly by the course is not created here: its rooms may add weeks to the
    // same entry, and it must give a single evaluated resource.
    if (r->EstGroupeSalles()) {
      TGroupe& g = groupes[ressource];
      g.Relations.push_back(relation);
      g.Propre = g.Propre + semaines;
      continue;
    }
    TRessourceEvalueeKC* e = NouvelleRessourceEvaluee(*r, std::span<const uint32_t>(&relation, 1), semaines,
                                                      TypeDomaine());
    if (r->FContenu.Genre != G::Salle) continue;
    const uint32_t groupe = FBaseXi->RequetesSalles()->GetGroupeDeSalles(ressource);
    if (groupe == 0) continue;
    TGroupe& g = groupes[groupe];
    // The room's relation is also recorded for its group, which is thereby evaluated even if the
    // course does not hold the group itself.
    g.Relations.push_back(relation);
    g.Echo = g.Echo + semaines;
    g.Salles.push_back(e);
  }
  for (const auto& [numero, g] : groupes) {
    TRessourceKC* r = GetRessourceKC(numero);
    if (!r) continue;
    // The last argument keeps the weeks that come from the rooms alone. With own weeks 1-4 and
    // rooms on 3-8, the group is present on 1-8, of which 5-8 by its rooms.
    TRessourceEvalueeKC* e = NouvelleRessourceEvaluee(*r, g.Relations, g.Propre + g.Echo, g.Echo - g.Propre);
    // The group is declared to itself as well as its rooms, so it is in its own list even when no
    // room was found.
    e->DeclarerSalleReportGroupe(e);
    for (TRessourceEvalueeKC* salle : g.Salles) e->DeclarerSalleReportGroupe(salle);
  }
  FRessourcesEvaluees.shrink_to_fit();
}

TCousinageKC* TContexteEvalCours::CreerCousinage(TRessourceEvalueeKC* ARessourceEvaluee,
                                                 TRessourceKC* ARessourceCousine, uint32_t ANumeroRelation,
                                                 uint32_t ANumeroCours, TypeDomaine ADomaineCousinage,
                                                 const TIntervalDatetimeDynArray& AIntervallesLien,
                                                 const TypeCours& AContenuCours, TypeDependanceCousinage ADependance) {
  if (SansSemaine(ADomaineCousinage)) return nullptr;
  TContexteMasterKC* master = ContexteMasterKC();
  // A course that is not placed gets coordinates off the grid, which rules out the calculation by
  // day below.
  const TypeCoordGrille coord =
      EstEtatPlace(AContenuCours.Etat) ? master->PlaceEnCoord(AContenuCours.Place) : CoordHorsGrille();
  const G genre = ARessourceEvaluee->FContenu.Genre;
  const bool partieDeClasse = genre == G::Classe || genre == G::TD || genre == G::Option;
  // Weeks by day are worked out just for a class, a TD or an option, with a fixed or out of domain
  // dependence and a valid place. In the other cases the list stays empty and memeJour keeps all
  // the weeks of the cousinage.
  const bool parJour = partieDeClasse &&
                       (ADependance == TypeDependanceCousinage::cFixe ||
                        ADependance == TypeDependanceCousinage::cHorsDomaine) &&
                       !coord.EstInvalide();
  std::vector<TypeDomaine> domainesParJour;
  TypeDomaine memeJour = ADomaineCousinage;
  if (parJour) {
    const int32_t nbJours = master->FGrilleMaster.FNbJours;
    domainesParJour.reserve(static_cast<size_t>(nbJours));
    for (int32_t jour = 0; jour < nbJours; ++jour) {
      // For the same resource on the cousin course's own day all the weeks count, so no link is
      // looked up.
      if (ARessourceCousine->FNumero == ARessourceEvaluee->FNumero && jour == coord.Jour)
        domainesParJour.push_back(ADomaineCousinage);
      else
        domainesParJour.push_back(master->DomaineLien(ARessourceEvaluee->FNumero, jour, ARessourceCousine->FNumero,
                                                      coord.Jour, ADomaineCousinage, AIntervallesLien));
    }
    // The entry of the cousin course's own day: with day 2 it is the third one. A day beyond the
    // grid has no entry and gives no week, which avoids reading past the list.
    memeJour = coord.Jour < nbJours ? domainesParJour[static_cast<size_t>(coord.Jour)] : TypeDomaine();
  }
  TCousinageKC* k = AllouerObjetMoteur<TCousinageKC>(*FAllocateurCousinages);
  k->Initialiser(FBaseXi, ARessourceEvaluee, ARessourceCousine, ANumeroRelation, ANumeroCours, coord,
                 ADomaineCousinage, memeJour, domainesParJour, AContenuCours);
  // When the evaluated resource refuses the cousinage nothing refers to it, so it goes back to its
  // arena at once and the caller gets null.
  if (!ARessourceEvaluee->DeclarerCousinage(k, ADependance)) {
    FAllocateurCousinages->DetruireObjet(k);
    return nullptr;
  }
  return k;
}

void TContexteEvalCours::Rebrancher(uint32_t ANumeroEvalue, const TypeFiltreRessource& AFiltreRessource) {
  // The new course is read first: an absent one raises with the context as
  // it was.
  TypeCours contenu;
  FBaseXi->XiCours()->LireArticleExistant(ANumeroEvalue, contenu);
  // Taken before InitialiserEval receives the new number, because the transfer of cousinages below
  // needs both courses.
  const uint32_t ancienCours = FCoursEvalue;
  FEstRebranche = true;
  FGenantsDirects.reset();
  InitialiserEval(ANumeroEvalue, FDureeEvaluee);
  FContenuCoursEvalue = contenu;
  std::vector<TRessourceEvalueeKC*> anciennes;
  // The old resources are set aside because CreerRessourcesEvaluees empties the list, and they
  // must live until their cousinages have been offered to the new ones.
  anciennes.swap(FRessourcesEvaluees);
  // The old resources stay in their arena when the building raises.
  CreerRessourcesEvaluees();
  for (TRessourceEvalueeKC* o : anciennes) {
    // Without a filter nothing is transferred. For a resource the filter keeps, the search stops
    // at the first new one that accepts as its twin; in every case the old resource is then freed.
    if (AFiltreRessource && AFiltreRessource(o)) {
      for (TRessourceEvalueeKC* n : FRessourcesEvaluees)
        if (o->TransfererCousinagesSiJumelles(FBaseXi, ancienCours, ANumeroEvalue, n)) break;
    }
    o->FreeAvecCousinages(*FAllocateurRessourcesEvaluees, *FAllocateurCousinages);
  }
}

TRessourceEvalueeKC* RessourceEvalueeKCDe(TContrainte* AContrainte) {
  auto* cousins = dynamic_cast<TContrainteCousins*>(AContrainte);
  // A null constraint also ends here, since dynamic_cast gives null for it; the second test does
  // the same for a cousin constraint without resource.
  if (!cousins) throw EInvalidCast();
  auto* r = dynamic_cast<TRessourceEvalueeKC*>(cousins->FRessource);
  if (!r) throw EInvalidCast();
  return r;
}

}  // namespace kc
