#pragma once
// The week grid of the placement engine and the stores that keep one value
// per place of a grid.
//
// A place is a (day, slot) coordinate; the master grid of an evaluation
// starts at (0, 0) and numbers its places Jour x NbHoraires + Horaire. The
// out-of-grid coordinate is (-1, -1). Every per-place store positions its
// entries with TypeGrille::_Lineariser: a write outside its grid is ignored
// and a read there answers the neutral value (zeros, the empty domain,
// category 0, null).

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/xi/AllocateurObjets.h"
#include "model/Domaine.h"

namespace kc {

// The number of an hour slot within a day (0 = first slot); also a duration
// in slots.
using TypeHoraire = int32_t;

struct TypeCoordGrille {
  int32_t Jour = 0;
  TypeHoraire Horaire = 0;

  void Init(int32_t AJour, TypeHoraire AHoraire) {
    Jour = AJour;
    Horaire = AHoraire;
  }
  // The out-of-grid coordinate (both parts negative).
  bool EstInvalide() const { return Jour < 0 && Horaire < 0; }
  // By day, then by slot: -1, 0 or 1.
  int Comparer(const TypeCoordGrille& ACoord) const;
  friend bool operator==(const TypeCoordGrille&, const TypeCoordGrille&) = default;
};

TypeCoordGrille CoordGrille(int32_t AJour, TypeHoraire AHoraire);
// (-1, -1).
TypeCoordGrille CoordHorsGrille();

// A rectangle of places, both corners inclusive: days FCoordDebut.Jour to
// FCoordFin.Jour, and on each of them slots FCoordDebut.Horaire to
// FCoordFin.Horaire. The counts follow the corners (they are negative or zero
// when the grid is empty).
struct TypeGrille {
  TypeCoordGrille FCoordDebut;
  TypeCoordGrille FCoordFin{-1, -1};
  int32_t FNbJours = 0;
  int32_t FNbHoraires = 0;

  // (0, 0) to (ANbJours - 1, ANbHoraires - 1).
  void InitMaster(int32_t ANbJours, int32_t ANbHoraires);
  void Init(const TypeCoordGrille& ACoordDebut, const TypeCoordGrille& ACoordFin);
  void InitClone(const TypeGrille& AGrille) { Init(AGrille.FCoordDebut, AGrille.FCoordFin); }
  // (0, 0) to (-1, -1), no place.
  void InitVide();

  int32_t NbCases() const { return FNbHoraires * FNbJours; }
  bool EstVide() const { return FCoordFin.Jour < FCoordDebut.Jour || FCoordFin.Horaire < FCoordDebut.Horaire; }
  bool Contient(const TypeCoordGrille& ACoord) const {
    return ACoord.Jour >= FCoordDebut.Jour && ACoord.Jour <= FCoordFin.Jour && ACoord.Horaire >= FCoordDebut.Horaire &&
           ACoord.Horaire <= FCoordFin.Horaire;
  }
  bool ContientJour(int32_t AJour) const { return AJour >= FCoordDebut.Jour && AJour <= FCoordFin.Jour; }
  // The position of a place in a store of this grid (day by day, slot by
  // slot); false, I untouched, when the place lies outside.
  bool _Lineariser(const TypeCoordGrille& ACoord, int32_t& I) const {
    const int64_t j = int64_t{ACoord.Jour} - FCoordDebut.Jour;
    const int64_t h = int64_t{ACoord.Horaire} - FCoordDebut.Horaire;
    if (j < 0 || j >= FNbJours || h < 0 || h >= FNbHoraires) return false;
    I = static_cast<int32_t>(j * FNbHoraires + h);
    return true;
  }
  // The start slots, on the day of ACoordRef and within this grid, of an item
  // of ADureeEtudiee slots that would overlap one of ADureeRef slots starting
  // at ACoordRef; an empty grid when there is none or the day is outside.
  TypeGrille PlageTouchee(const TypeCoordGrille& ACoordRef, TypeHoraire ADureeRef, TypeHoraire ADureeEtudiee) const;
};

// The number of places shared by two ranges of consecutive places given by
// their first and last coordinates, laid out day after day on a line as wide
// as the larger last slot + 1.
int32_t NbPlacesCommunes(const TypeCoordGrille& ADebut1, const TypeCoordGrille& AFin1, const TypeCoordGrille& ADebut2,
                         const TypeCoordGrille& AFin2);

// Walks the places of a grid day by day and, within a day, slot by slot,
// leaving out those of the excluded grid. Init, then MoveNext before each
// read of FCoordCourante.
struct TypeIterateurGrille {
  enum class TypeEtat : uint8_t { NonDemarre, EnCours, Termine };

  TypeEtat FEtat = TypeEtat::Termine;
  TypeGrille FGrille;
  TypeGrille FGrilleExclue;
  TypeCoordGrille FCoordCourante;

  void Init(const TypeGrille& AGrille);  // excludes nothing
  void Init(const TypeGrille& AGrille, const TypeGrille& AGrilleExclue);
  bool MoveNext();
  const TypeCoordGrille& Courante() const { return FCoordCourante; }
};

// 52 counters, one per week 1 to 52 (index 0 is week 1).
using TypeIntegerParSemaine = std::array<int32_t, 52>;

// 52 counters per place.
class TIntegerParSemaineParPlace {
 public:
  explicit TIntegerParSemaineParPlace(const TypeGrille& AGrille);

  void Clear();
  // The counters of a place; 52 zeros outside the grid.
  TypeIntegerParSemaine GetVals(const TypeCoordGrille& ACoord) const;
  void SetVals(const TypeCoordGrille& ACoord, const TypeIntegerParSemaine& AModele);
  // Adds AIncrement to the counter of each week of ADomaine at the place.
  void Add(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, int32_t AIncrement);

  const TypeGrille& Grille() const { return FGrille; }

 private:
  TypeGrille FGrille;
  std::vector<TypeIntegerParSemaine> FVals;
};

// One domain per place.
struct TypeDomaineParPlace {
  TypeGrille FGrille;
  std::vector<TypeDomaine> FVals;

  // Every entry the empty domain.
  void Init(const TypeGrille& AGrille);
  // The empty domain outside the grid.
  TypeDomaine GetVal(const TypeCoordGrille& ACoord) const;
  void SetVal(const TypeCoordGrille& ACoord, TypeDomaine ADomaine);
};

// The rank of the problems the symptoms of a week cause at a place.
using TypeCategorieSymptome = uint8_t;

// One small plain value per place (a symptom category for the engine); the
// neutral value is the zero value.
template <class T = TypeCategorieSymptome>
struct TypeTrucParPlace {
  static_assert(std::is_trivially_copyable_v<T>);
  TypeGrille FGrille;
  std::vector<T> FVals;

  // Every entry zero.
  void Init(const TypeGrille& AGrille) {
    FGrille = AGrille;
    FVals.assign(static_cast<size_t>(AGrille.EstVide() ? 0 : AGrille.NbCases()), T{});
  }
  T GetVal(const TypeCoordGrille& ACoord) const {
    int32_t i;
    return FGrille._Lineariser(ACoord, i) ? FVals[static_cast<size_t>(i)] : T{};
  }
  void SetVal(const TypeCoordGrille& ACoord, T AValeur) {
    int32_t i;
    if (FGrille._Lineariser(ACoord, i)) FVals[static_cast<size_t>(i)] = AValeur;
  }
};
using TypeCategorieSymptomeParPlace = TypeTrucParPlace<TypeCategorieSymptome>;

// One entry of a per-place list. Entries come from their store's arena and
// are never freed one by one: the arena goes with the store.
class TInfoPlace {
 public:
  TInfoPlace* FInfoSuivante = nullptr;
  int32_t Reference = 0;
  TypeDomaine Domaine;

  // Domaine and ADomaine share a week.
  bool Concerne(TypeDomaine ADomaine) const { return !Domaine.EstDisjoint(ADomaine); }
};
static_assert(std::is_trivially_copyable_v<TInfoPlace> && std::is_trivially_destructible_v<TInfoPlace>);

// One singly linked list of entries per place, newest first, with its length.
class TInfosParPlace {
 public:
  explicit TInfosParPlace(const TypeGrille& AGrille);
  TInfosParPlace(const TInfosParPlace&) = delete;
  TInfosParPlace& operator=(const TInfosParPlace&) = delete;
  virtual ~TInfosParPlace();

  // Pushes a new entry at the head of the place's list; nothing outside.
  void AjouterReferenceSurDomaine(const TypeCoordGrille& ACoord, int32_t AReference, TypeDomaine ADomaine);
  // The first entry of the place's list; null when empty or outside.
  TInfoPlace* GetInfo(const TypeCoordGrille& ACoord) const;
  // The length of the place's list; 0 outside.
  int32_t NbInfos(const TypeCoordGrille& ACoord) const;

  const TypeGrille& Grille() const { return FGrille; }

 protected:
  struct TypeInfosLookup {
    TInfoPlace* Premiere = nullptr;
    int32_t Nombre = 0;
  };
  TInfoPlace* NouvelleInfo(int32_t AReference, TypeDomaine ADomaine);

  TypeGrille FGrille;
  std::unique_ptr<TAllocateurRawObjects> FAllocateur;
  std::vector<TypeInfosLookup> FInfosLookup;
};

struct TypeNumeroEtDomaine {
  uint32_t Numero = 0;
  TypeDomaine Domaine;
  int32_t NbOccurrences = 0;
  friend bool operator==(const TypeNumeroEtDomaine&, const TypeNumeroEtDomaine&) = default;
};
using TypeNumerosEtDomaines = std::vector<TypeNumeroEtDomaine>;

// Per place, at most one entry per identifier (a course number), kept in
// ascending order of identifier, holding the weeks recorded for it.
class TDomaineParIdParPlace : public TInfosParPlace {
 public:
  using TInfosParPlace::TInfosParPlace;

  // Merges ADomaine into the entry of AId (made at its sorted place when
  // absent) and returns the entry's weeks; outside the grid, ADomaine.
  TypeDomaine AjouterDomaine(const TypeCoordGrille& ACoord, uint32_t AId, TypeDomaine ADomaine);
  // The weeks of AId at the place; the empty domain when none.
  TypeDomaine GetDomaine(const TypeCoordGrille& ACoord, uint32_t AId) const;
  // The entries of the place in ascending identifier order, one occurrence
  // each; empty outside.
  TypeNumerosEtDomaines GetNumerosEtDomaines(const TypeCoordGrille& ACoord) const;
};

// A growing list of (number, weeks, occurrences); FItems' length is the
// capacity, FNbItems the elements in use.
struct TypeListeNumerosEtDomaines {
  TypeNumerosEtDomaines FItems;
  int32_t FNbItems = 0;

  void Clear() {
    FItems.clear();
    FNbItems = 0;
  }
  // Appends; a full array grows by 10 up to 29 elements, by 100 beyond.
  void Ajouter(uint32_t ANumero, TypeDomaine ADomaine, int32_t ANbOccurrences);
};

}  // namespace kc
