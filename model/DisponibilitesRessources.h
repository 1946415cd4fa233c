#pragma once
// The availabilities of resources (an unavailability or a wish over a range
// of places of the week grid, on a set of weeks), the unavailable places of
// a resource week by week, and the place-selection grids: for every place
// of the week, whether a colour is present on every displayed week (full)
// or on some of them (hatched). In the grids filled from availabilities,
// colour 1 stands for unavailabilities and colour 2 for wishes.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "app/EnsembleInteger.h"
#include "core/base/EnumSet.h"
#include "core/xi/XiClientServeur.h"
#include "model/BaseXi.h"
#include "model/DemandesReservation.h"
#include "model/Domaine.h"
#include "model/Jours.h"
#include "model/ParametresTemps.h"
#include "model/RequetesRessources.h"
#include "model/Ressources.h"

namespace kc {

class TRequetesCours;

using TypeEnsembleGenresDisponibilite = EnumSet<TypeGenreDisponibilite, 0, 7>;

// --- availabilities of resources
struct TypeDisponibiliteRessource {
  uint32_t Ident = 0;
  TypeGenreDisponibilite Genre = TypeGenreDisponibilite::GRVoeu;
  uint32_t NumeroRessource = 0;
  int32_t PlaceDebut = 0;  // places of the week grid, both included
  int32_t PlaceFin = 0;
  TypeDomaine DomaineDisponibilite;
};
BOOST_DESCRIBE_STRUCT(TypeDisponibiliteRessource, (),
                      (Ident, Genre, NumeroRessource, PlaceDebut, PlaceFin, DomaineDisponibilite))

class TXiDisponibiliteRessource_Base : public TXiClientServeur<TypeDisponibiliteRessource> {
 public:
  explicit TXiDisponibiliteRessource_Base(TXiRessource* ressources);
  void DeclarerReferencements() override;

  // The resource's records, wishes first.
  std::vector<uint32_t> GetDisponibilitesDeRessource(uint32_t ressource);
  // Those whose weeks meet the domain and whose genre is among the genres.
  std::vector<uint32_t> GetDisponibilitesDeRessourceSelonGenres(uint32_t ressource, TypeDomaine domaine,
                                                                TypeEnsembleGenresDisponibilite genres);
  std::vector<uint32_t> GetDisponibilitesDeRessourceSurDomaine(uint32_t ressource, TypeDomaine domaine);
  // Adds the whole weeks of each record of the resource meeting the domain
  // and covering the place to the wishes or the unavailabilities (neither
  // is cleared first).
  void GetDomainesDisponibilitePlace(uint32_t ressource, int32_t place, TypeDomaine domaine, TypeDomaine& voeux,
                                     TypeDomaine& indisponibilites);
  // Clears both, then adds those of each resource.
  void GetDomainesDisponibilitePlaceRessources(std::span<const uint32_t> ressources, int32_t place,
                                               TypeDomaine domaine, TypeDomaine& voeux, TypeDomaine& indisponibilites);

  TXiRessource* FRessources;
  TIndexComparaison<TypeDisponibiliteRessource>* FIndexRessource;       // 1
  TIndexComparaison<TypeDisponibiliteRessource>* FIndexRessourceGenre;  // 2
};

class TXiDisponibiliteRessource : public TXiDisponibiliteRessource_Base {
 public:
  using TXiDisponibiliteRessource_Base::TXiDisponibiliteRessource_Base;
};

// The 52 sets of places of weeks 1 to 52 (element i for week i + 1).
using TypePlacesParSemaine = std::vector<TypeEnsembleInteger>;

class TRequetesDisponibilite : public TRequetesXi {
 public:
  TRequetesDisponibilite(TXiDisponibiliteRessource* disponibilites, TParametresTemps* temps)
      : FDisponibilites(disponibilites), FTemps(temps) {}

  // For each week, the places of the resource's unavailabilities on it
  // (places outside the grid kept as they are).
  TypePlacesParSemaine GetPlacesIndisponiblesParSemaine(uint32_t ressource);

  TXiDisponibiliteRessource* FDisponibilites;
  TParametresTemps* FTemps;
};

// --- selection grids

// One place of a grid.
struct TypeCacheCouleur {
  bool Couleur1Hachure = false;
  bool Couleur1Pleine = false;
  bool Couleur2Hachure = false;
  bool Couleur2Pleine = false;

  void Init() { *this = TypeCacheCouleur(); }
  // Per colour: full when full in both, hatched when hatched in either or
  // full in the second only.
  friend TypeCacheCouleur operator+(const TypeCacheCouleur& a, const TypeCacheCouleur& b);
  friend bool operator==(const TypeCacheCouleur&, const TypeCacheCouleur&) = default;
};
using TypeCacheCouleurDynArray = std::vector<TypeCacheCouleur>;

enum class TypeCouleurSelectionPlace : uint8_t { csp_Couleur1, csp_Couleur2 };

// A resource reference and the weeks it is asked on.
struct TypeRessourceExDomaine {
  TypeGenreRessourceEx Genre = ProfesseurEx;
  uint32_t Numero = 0;
  TypeDomaine Domaine;
};
using TypeRessourceExDomaineDynArray = std::vector<TypeRessourceExDomaine>;

class TSelectionPlace {
 public:
  // One all-False cell per place of the week; no week.
  explicit TSelectionPlace(TParametresTemps* temps);
  // A copy of the cells and weeks (CreatePourClone).
  TSelectionPlace(TParametresTemps* temps, TypeDomaine domaine, TypeCacheCouleurDynArray cellules);
  virtual ~TSelectionPlace() = default;

  // Copies cells, weeks and time parameters.
  virtual void Assign(const TSelectionPlace& autre);
  // A new grid holding a copy of the cells and weeks.
  virtual std::unique_ptr<TSelectionPlace> Cloner() const;
  // Full when the weeks are the grid's, else partial; the colours exclude
  // each other (see the .cpp).
  virtual void SetCouleur(int32_t place, TypeDomaine domaine, bool valeur, TypeCouleurSelectionPlace couleur);
  // The code of the cell of the product day's place: 0 colour 1 full, 1
  // colour 1 hatched, 2 colour 2 hatched and full, 3 colour 2 hatched,
  // -1 nothing.
  virtual int32_t GetCouleurIndispo(int jourKC, int32_t placeDuJour) const;
  // The same for a place of the week (none per day: the code is -1).
  int32_t GetCouleurIndispo(int32_t place) const;

  // All False outside 0 .. the last place of the week.
  TypeCacheCouleur GetCacheCouleur(int32_t place) const;
  TypeCacheCouleur GetCacheCouleur(int jourGrille, int32_t placeDuJour) const;
  // Same weeks and the same four flags at every place of the week.
  bool IdentiqueA(const TSelectionPlace& autre) const;

  TypeDomaine Domaine() const { return FDomaine; }
  void SetDomaine(TypeDomaine domaine) { FDomaine = domaine; }
  TParametresTemps* ParametresTemps() const { return FParametresTemps; }

 protected:
  // The cell of a place of the week; null outside.
  TypeCacheCouleur* Cellule(int32_t place);
  // Merges one item's cells into the grid: the first item's replace them,
  // the others are added.
  void Fusionner(const TypeCacheCouleurDynArray& cellules, bool premier);
  // One all-False cell per place of the week.
  TypeCacheCouleurDynArray CellulesVides() const;

  TParametresTemps* FParametresTemps;
  TypeCacheCouleurDynArray FTableauSelectionPlace;
  TypeDomaine FDomaine;
};

class TSelectionPlaceMemoire : public TSelectionPlace {
 public:
  // Weeks 1 to 52.
  explicit TSelectionPlaceMemoire(TParametresTemps* temps);
  using TSelectionPlace::TSelectionPlace;

  // The places whose colour 1 (2) is full.
  TypeEnsembleInteger GetPlaceCouleur1() const;
  TypeEnsembleInteger GetPlaceCouleur2() const;
};

class TVoeuxEtIndispo : public TSelectionPlaceMemoire {
 public:
  using TSelectionPlaceMemoire::TSelectionPlaceMemoire;
  std::unique_ptr<TSelectionPlace> Cloner() const override;
  // Colour 1 takes precedence over colour 2.
  void SetCouleur(int32_t place, TypeDomaine domaine, bool valeur, TypeCouleurSelectionPlace couleur) override;
};

class TVoeuxEtIndispoCours : public TVoeuxEtIndispo {
 public:
  TVoeuxEtIndispoCours(TParametresTemps* temps, TXiDisponibiliteCours* disponibilites, TRequetesCours* requetesCours);
  // Also the two references; EInvalidCast when the other is of another class.
  void Assign(const TSelectionPlace& autre) override;
  // The availabilities of each course (its parent's for a child), whatever
  // their weeks, merged; then weeks 1 to 52 (the displayed weeks are not
  // used).
  void RemplirVoeuxIndispoCours(std::span<const uint32_t> cours, TypeDomaine domaineAffichage);

  TRequetesCours* FRequetesCours;
  TXiDisponibiliteCours* FXiDisponibiliteCours;
};

class TVoeuxEtIndispoRessource : public TVoeuxEtIndispo {
 public:
  TVoeuxEtIndispoRessource(TParametresTemps* temps, TXiDisponibiliteRessource* disponibilites,
                           TRequetesRessources* requetesRessources);
  // Also the two references; EInvalidCast when the other is of another class.
  void Assign(const TSelectionPlace& autre) override;
  // The availabilities of each element on its weeks, merged, until an
  // element of number 0 or of a genre it does not fill; then the displayed
  // weeks.
  void RemplirVoeuxIndispoRessources(std::span<const TypeRessourceExDomaine> ressources, TypeDomaine domaineAffichage);

  TXiDisponibiliteRessource* FXiDisponibiliteRessource;
  TRequetesRessources* FRequetesRessources;
};

}  // namespace kc
