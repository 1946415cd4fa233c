#pragma once
// The course contexts of an evaluation. The master context of a placement
// request adds to the generic one the base, its cache of links between
// resources, the calculator's weightings and the courses lifted out of the
// grid during the request (temporary placements). The evaluation context of
// a course gives the course's evaluated resources (a room group gathers
// itself and those of its rooms the course holds), looks resources up once,
// creates the cousinages and, re-targeted to the next course, keeps the
// cousinages still valid.
//
// Every resource, evaluated resource and cousinage of an evaluation context
// comes from its three arenas, which release them all with the context.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/xi/AllocateurObjets.h"
#include "model/AssociationCardinalDomaine.h"
#include "model/AssociationCardinalObjet.h"
#include "model/Cours.h"
#include "model/Domaine.h"
#include "model/IntervallesDates.h"
#include "model/Ressources.h"
#include "placement/ContextesEvaluation.h"
#include "placement/Cousinages.h"
#include "placement/GrilleEvaluation.h"
#include "placement/MappingsMoteur.h"

namespace kc {

class TBaseXiKC;
class TCacheLiens;
class TContrainte;

enum class TypeGenrePonderationCalculateur : uint8_t {
  Esthetique,
  Regroupement,
  TrouProf,
  TrouClasse,
  JourneeLibre,
  DemiHeureStupide,
  VoeuRessource,
  VoeuCours,
  RegroupementMatiere
};
constexpr int kNbGenresPonderationCalculateur = 9;

// One weighting per genre, indexed by the genre's ordinal.
using TypePonderationsCalculateur = std::array<int32_t, kNbGenresPonderationCalculateur>;

// Course number to its temporary placements: place number to the weeks the
// course occupies there. The pseudo-place kPlaceNonPlaceeTmp holds the weeks
// on which the course is lifted out of the grid; it never leaves this store
// (a course's own no-place is its grid's number of places). Owns its values.
class TPlacementsParCours : public TAssociationCardinalObjet {
  KC_CLASSE(TPlacementsParCours, TAssociationCardinalObjet)

 public:
  static constexpr uint32_t kPlaceNonPlaceeTmp = 0xFFFFFFFFu;

  TPlacementsParCours();

  // The course's association, or null.
  TAssociationCardinalDomaine* Get(uint32_t ACours) const;
  // The course's association, made empty when absent.
  TAssociationCardinalDomaine* GetOuCreer(uint32_t ACours);

 protected:
  ~TPlacementsParCours() override = default;
};

class TPlacementsTemporaires {
 public:
  TPlacementsTemporaires();
  ~TPlacementsTemporaires();
  TPlacementsTemporaires(const TPlacementsTemporaires&) = delete;
  TPlacementsTemporaires& operator=(const TPlacementsTemporaires&) = delete;

  // The course's (place, weeks, 0) but the pseudo-place, in the
  // association's order; ADomaineNonPlace receives the weeks of the
  // pseudo-place and ADomaineTmp those of every entry. ADomaine filters
  // nothing.
  TypeNumerosEtDomaines GetPlacementsExplicites(uint32_t ACours, TypeDomaine ADomaine, TypeDomaine& ADomaineNonPlace,
                                                TypeDomaine& ADomaineTmp) const;
  // Lifts each course out of its places on the weeks given: the weeks leave
  // every place (places left without weeks go) and join the pseudo-place.
  void Deposer(std::span<const uint32_t> AListeCours, TypeDomaine ADomaine);

  TPossede<TPlacementsParCours> FPlacementsParCours;
};

class TContexteMasterKC : public TContexteMaster {
 public:
  TContexteMasterKC(TBaseXiKC* ABaseXi, int32_t ANbJours, int32_t ANbHoraires, TypeDomaine ADomaineEvaluation,
                    const TypePonderationsCalculateur& APonderationsCalculateur);
  ~TContexteMasterKC() override;

  void ActiverValeursPlaces() { FEvaluerValeursPlaces = true; }
  // Frees the current temporary placements when owned; AVal is not owned.
  void SetPlacementsTmp(TPlacementsTemporaires* AVal);
  TPlacementsTemporaires* PlacementsTmp() const { return FPlacementsTmp; }
  // Marks the courses as temporarily not placed on the weeks given; nothing
  // (no store made) for no course or no week.
  void Deposer(std::span<const uint32_t> AListeCours, TypeDomaine ADomaine);
  // Where the course is on the weeks of ADomaine: its temporary places, then
  // its own place on its weeks left; ADomaineNonPlace the weeks of ADomaine
  // on which it is not placed.
  TypeNumerosEtDomaines GetPlacements(uint32_t ACours, TypeDomaine ADomaine, TypeDomaine& ADomaineNonPlace) const;

  // Equal numbers, one the class of the other, or a manual link in the
  // base's cache.
  bool IlExisteLien(uint32_t ARess1, uint32_t ARess2) const;
  // The weeks of ADomaine on which the two resources hinder each other on
  // those days (0-based): all of them when linked, else those whose two days
  // lie in the periods of the link.
  TypeDomaine DomaineLien(uint32_t ARess1, int32_t AJour1, uint32_t ARess2, int32_t AJour2, TypeDomaine ADomaine,
                          const TIntervalDatetimeDynArray& AIntervallesLien) const;
  // Linked, or (no option among them) a student in both on those days.
  bool SontLiees(uint32_t ARess1, int32_t AJour1, int32_t ASemaine1, uint32_t ARess2, int32_t AJour2,
                 int32_t ASemaine2) const;

  TPlacementsTemporaires* FPlacementsTmp = nullptr;  // the store read
  std::unique_ptr<TPlacementsTemporaires> FPlacementsTmpPossede;  // the one made here (FControlerPlacementsTmp)
  TCacheLiens* FCacheLiens = nullptr;                // the base's, not owned
  TBaseXiKC* FBaseXi = nullptr;
  TypePonderationsCalculateur PonderationsCalculateur{};
};

class TContexteEvalCours : public TContexteEval {
 public:
  // Reads the course (raises when it does not exist) and builds its
  // evaluated resources. The master context must be a TContexteMasterKC.
  TContexteEvalCours(TContexteMasterKC* AContexteMaster, uint32_t ACours, TypeHoraire ADureeEvaluee,
                     TypeDomaine ADomaineSelfGenantFixe);
  ~TContexteEvalCours() override;

  // Re-targets the context to the course ANumeroEvalue; the evaluated
  // resources kept by the filter hand their cousinages to their twin among
  // the new ones.
  void Rebrancher(uint32_t ANumeroEvalue, const TypeFiltreRessource& AFiltreRessource) override;
  std::vector<TRessourceEvaluee*> RessourcesEvaluees() override;

  TContexteMasterKC* ContexteMasterKC() const;
  // The resource as a cousin, made once; null for a number without article
  // (nothing kept then).
  TRessourceKC* GetRessourceKC(uint32_t ANumeroRessource);
  // The evaluated weeks outside the course's potential weeks, and the
  // potential ones ADomaine keeps.
  TypeDomaine GetDomaineRessource(TypeDomaine ADomaine) const;
  // The cousinage, declared on the evaluated resource; null (nothing kept)
  // for no week or when the resource refuses it.
  TCousinageKC* CreerCousinage(TRessourceEvalueeKC* ARessourceEvaluee, TRessourceKC* ARessourceCousine,
                               uint32_t ANumeroRelation, uint32_t ANumeroCours, TypeDomaine ADomaineCousinage,
                               const TIntervalDatetimeDynArray& AIntervallesLien,
                               const TypeCours& AContenuCours, TypeDependanceCousinage ADependance);

  TypeDomaine FDomaineModeleRessource;
  TypeDomaine FDomaineSelfGenantFixe;
  TBaseXiKC* FBaseXi = nullptr;
  TypeCours FContenuCoursEvalue;
  std::unique_ptr<TAllocateurRawObjects> FAllocateurRessources;
  std::unique_ptr<TAllocateurRawObjects> FAllocateurCousinages;
  std::unique_ptr<TAllocateurRawObjects> FAllocateurRessourcesEvaluees;
  // Resource number to the index of its TRessourceKC in FRessourcesKC.
  TMappingCardinalCardinal FMappingRessources;
  std::vector<TRessourceKC*> FRessourcesKC;
  TRessourceKC* FCacheRessource = nullptr;
  std::vector<TRessourceEvalueeKC*> FRessourcesEvaluees;
  bool FEstRebranche = false;

 private:
  void CreerRessourcesEvaluees();
  TRessourceEvalueeKC* NouvelleRessourceEvaluee(const TRessourceKC& ARessource, std::span<const uint32_t> ARelations,
                                                TypeDomaine ADomainePresence, TypeDomaine ADomainePresenceParEcho);
};

// The resource of a cousin constraint as the product's evaluated resource;
// raises when it is of another class.
TRessourceEvalueeKC* RessourceEvalueeKCDe(TContrainte* AContrainte);


}  // namespace kc
