/*
 * Turns day and slot coordinates into positions in flat arrays and keeps counters, week domains or
 * linked lists of entries at those positions. A grid is set by its two inclusive corners, and the
 * stores size their arrays from it once, so the copy of the grid they hold must stay in step with
 * the array. Reads and writes then go through _Lineariser, which rejects outside places before the
 * array is touched. The list stores draw their entries from an allocator they own, and the variant
 * by identifier depends on its lists staying sorted.
 */
#include "placement/GrilleEvaluation.h"

#include <algorithm>

namespace kc {

int TypeCoordGrille::Comparer(const TypeCoordGrille& ACoord) const {
  if (Jour != ACoord.Jour) return Jour < ACoord.Jour ? -1 : 1;
  if (Horaire != ACoord.Horaire) return Horaire < ACoord.Horaire ? -1 : 1;
  return 0;
}

TypeCoordGrille CoordGrille(int32_t AJour, TypeHoraire AHoraire) { return TypeCoordGrille{AJour, AHoraire}; }

TypeCoordGrille CoordHorsGrille() { return TypeCoordGrille{-1, -1}; }

void TypeGrille::InitMaster(int32_t ANbJours, int32_t ANbHoraires) {
  Init(CoordGrille(0, 0), CoordGrille(ANbJours - 1, ANbHoraires - 1));
}

void TypeGrille::Init(const TypeCoordGrille& ACoordDebut, const TypeCoordGrille& ACoordFin) {
  FCoordDebut = ACoordDebut;
  FCoordFin = ACoordFin;
  // Both corners belong to the grid, hence the + 1: days 0 to 4 make 5 days.
  FNbJours = FCoordFin.Jour - FCoordDebut.Jour + 1;
  FNbHoraires = FCoordFin.Horaire - FCoordDebut.Horaire + 1;
}

void TypeGrille::InitVide() {
  FCoordDebut = CoordGrille(0, 0);
  FCoordFin = CoordHorsGrille();
  FNbJours = 0;
  FNbHoraires = 0;
}

TypeGrille TypeGrille::PlageTouchee(const TypeCoordGrille& ACoordRef, TypeHoraire ADureeRef,
                                    TypeHoraire ADureeEtudiee) const {
  TypeGrille r;
  // An item starting at the lower bound ends exactly on the reference's first slot, and one
  // starting at the upper bound begins on its last. With a reference at slot 5 lasting 2 and a
  // studied duration of 3, the starts run from 3 to 6, before the limits of the grid cut them.
  const TypeHoraire debut = std::max(FCoordDebut.Horaire, ACoordRef.Horaire - ADureeEtudiee + 1);
  const TypeHoraire fin = std::min(FCoordFin.Horaire, ACoordRef.Horaire + ADureeRef - 1);
  if (!ContientJour(ACoordRef.Jour) || fin < debut)
    r.InitVide();
  else
    r.Init(CoordGrille(ACoordRef.Jour, debut), CoordGrille(ACoordRef.Jour, fin));
  return r;
}

int32_t NbPlacesCommunes(const TypeCoordGrille& ADebut1, const TypeCoordGrille& AFin1, const TypeCoordGrille& ADebut2,
                         const TypeCoordGrille& AFin2) {
  // Days are joined end to end, so a range may run over several days. For (0, 6) to (1, 1) against
  // (1, 0) to (1, 7) the width is 8, the ranges become 6 to 9 and 8 to 15, and 2 places are
  // shared. The 64-bit arithmetic keeps the product from overflowing.
  const int64_t largeur = int64_t{std::max(AFin1.Horaire, AFin2.Horaire)} + 1;
  auto lin = [largeur](const TypeCoordGrille& c) { return int64_t{c.Jour} * largeur + c.Horaire; };
  const int64_t n = std::min(lin(AFin1), lin(AFin2)) - std::max(lin(ADebut1), lin(ADebut2)) + 1;
  return n > 0 ? static_cast<int32_t>(n) : 0;
}

void TypeIterateurGrille::Init(const TypeGrille& AGrille) {
  TypeGrille vide;
  // The empty grid ends before it starts, so its Contient is false for any coordinate and nothing
  // is left out.
  vide.InitVide();
  Init(AGrille, vide);
}

void TypeIterateurGrille::Init(const TypeGrille& AGrille, const TypeGrille& AGrilleExclue) {
  FGrille = AGrille;
  FGrilleExclue = AGrilleExclue;
  // The current place is already the first one, but it counts as visited only after MoveNext has
  // accepted it.
  FCoordCourante = AGrille.FCoordDebut;
  FEtat = AGrille.EstVide() ? TypeEtat::Termine : TypeEtat::NonDemarre;
}

bool TypeIterateurGrille::MoveNext() {
  if (FEtat == TypeEtat::Termine) return false;
  // The first call tests the starting place without advancing, otherwise that place would be
  // skipped. When it is excluded, the loop below looks for the next one.
  if (FEtat == TypeEtat::NonDemarre) {
    FEtat = TypeEtat::EnCours;
    if (!FGrilleExclue.Contient(FCoordCourante)) return true;
  }
  for (;;) {
    if (FCoordCourante.Horaire < FGrille.FCoordFin.Horaire) {
      ++FCoordCourante.Horaire;
    } else if (FCoordCourante.Jour < FGrille.FCoordFin.Jour) {
      ++FCoordCourante.Jour;
      // A new day restarts at the grid's first slot, which need not be 0.
      FCoordCourante.Horaire = FGrille.FCoordDebut.Horaire;
    } else {
      // The coordinate stays on the last place of the grid, and later calls return false until
      // Init is called again.
      FEtat = TypeEtat::Termine;
      return false;
    }
    if (!FGrilleExclue.Contient(FCoordCourante)) return true;
  }
}

namespace {

// Emptiness is tested before the product is used: one negative count would convert to a huge size,
// and two negative counts would give a positive one.
size_t TailleStore(const TypeGrille& g) { return g.EstVide() ? 0 : static_cast<size_t>(g.NbCases()); }

}  // namespace

TIntegerParSemaineParPlace::TIntegerParSemaineParPlace(const TypeGrille& AGrille)
    : FGrille(AGrille), FVals(TailleStore(AGrille), TypeIntegerParSemaine{}) {}

void TIntegerParSemaineParPlace::Clear() { std::fill(FVals.begin(), FVals.end(), TypeIntegerParSemaine{}); }

TypeIntegerParSemaine TIntegerParSemaineParPlace::GetVals(const TypeCoordGrille& ACoord) const {
  int32_t i;
  return FGrille._Lineariser(ACoord, i) ? FVals[static_cast<size_t>(i)] : TypeIntegerParSemaine{};
}

void TIntegerParSemaineParPlace::SetVals(const TypeCoordGrille& ACoord, const TypeIntegerParSemaine& AModele) {
  int32_t i;
  if (FGrille._Lineariser(ACoord, i)) FVals[static_cast<size_t>(i)] = AModele;
}

void TIntegerParSemaineParPlace::Add(const TypeCoordGrille& ACoord, TypeDomaine ADomaine, int32_t AIncrement) {
  int32_t i;
  if (!FGrille._Lineariser(ACoord, i)) return;
  TypeIntegerParSemaine& v = FVals[static_cast<size_t>(i)];
  // Each turn takes the lowest set bit, then m &= m - 1 clears it. Bit w stands for week w and its
  // counter is at w - 1: a mask of binary 1010 increments indexes 0 and 2, weeks 1 and 3. Bit 0
  // must therefore be clear.
  for (uint64_t m = ADomaine.Masque(); m; m &= m - 1) v[static_cast<size_t>(__builtin_ctzll(m) - 1)] += AIncrement;
}

void TypeDomaineParPlace::Init(const TypeGrille& AGrille) {
  FGrille = AGrille;
  // Assigning replaces the former contents, so a store can be initialised again with another grid.
  FVals.assign(TailleStore(AGrille), TypeDomaine{});
}

TypeDomaine TypeDomaineParPlace::GetVal(const TypeCoordGrille& ACoord) const {
  int32_t i;
  return FGrille._Lineariser(ACoord, i) ? FVals[static_cast<size_t>(i)] : TypeDomaine{};
}

void TypeDomaineParPlace::SetVal(const TypeCoordGrille& ACoord, TypeDomaine ADomaine) {
  int32_t i;
  if (FGrille._Lineariser(ACoord, i)) FVals[static_cast<size_t>(i)] = ADomaine;
}

namespace {

// TInfoPlace is plain data: built zeroed, never destroyed one by one.
const TOperationsRecord kOperationsInfoPlace{
    sizeof(TInfoPlace),
    alignof(TInfoPlace),
    true,
    [](void* p) { ::new (p) TInfoPlace{}; },
    [](void*) {},
    [](const void* s, void* d) { *static_cast<TInfoPlace*>(d) = *static_cast<const TInfoPlace*>(s); },
    [](void* p) { *static_cast<TInfoPlace*>(p) = TInfoPlace{}; }};

constexpr int32_t kPremierBlocInfosPlace = 20;

}  // namespace

TInfosParPlace::TInfosParPlace(const TypeGrille& AGrille)
    : FGrille(AGrille),
      FAllocateur(std::make_unique<TAllocateurRawObjects>(kOperationsInfoPlace, 0, kPremierBlocInfosPlace)),
      FInfosLookup(TailleStore(AGrille)) {}

TInfosParPlace::~TInfosParPlace() = default;

// Fills an entry but neither links it nor counts it; the caller must do both.
TInfoPlace* TInfosParPlace::NouvelleInfo(int32_t AReference, TypeDomaine ADomaine) {
  auto* info = static_cast<TInfoPlace*>(FAllocateur->AllouerObjet());
  info->Reference = AReference;
  info->Domaine = ADomaine;
  return info;
}

void TInfosParPlace::AjouterReferenceSurDomaine(const TypeCoordGrille& ACoord, int32_t AReference,
                                                TypeDomaine ADomaine) {
  int32_t i;
  if (!FGrille._Lineariser(ACoord, i)) return;
  TypeInfosLookup& l = FInfosLookup[static_cast<size_t>(i)];
  TInfoPlace* info = NouvelleInfo(AReference, ADomaine);
  // The new entry takes over the old head before becoming the head, or the rest of the list would
  // be lost. A reference already present gets a second entry.
  info->FInfoSuivante = l.Premiere;
  l.Premiere = info;
  ++l.Nombre;
}

TInfoPlace* TInfosParPlace::GetInfo(const TypeCoordGrille& ACoord) const {
  int32_t i;
  return FGrille._Lineariser(ACoord, i) ? FInfosLookup[static_cast<size_t>(i)].Premiere : nullptr;
}

int32_t TInfosParPlace::NbInfos(const TypeCoordGrille& ACoord) const {
  int32_t i;
  return FGrille._Lineariser(ACoord, i) ? FInfosLookup[static_cast<size_t>(i)].Nombre : 0;
}

// The identifiers are course numbers: the lists are sorted by the reference
// read as unsigned.
TypeDomaine TDomaineParIdParPlace::AjouterDomaine(const TypeCoordGrille& ACoord, uint32_t AId, TypeDomaine ADomaine) {
  int32_t i;
  if (!FGrille._Lineariser(ACoord, i)) return ADomaine;
  TypeInfosLookup& l = FInfosLookup[static_cast<size_t>(i)];
  // Ends as the last entry with a smaller identifier, or null when the new one belongs at the
  // head.
  TInfoPlace* precedente = nullptr;
  for (TInfoPlace* e = l.Premiere; e; e = e->FInfoSuivante) {
    const auto ref = static_cast<uint32_t>(e->Reference);
    if (ref == AId) {
      // The existing entry is widened in place, so the length of the list does not change.
      e->Domaine = e->Domaine + ADomaine;
      return e->Domaine;
    }
    // With 3 and 7 in the list and 5 to add, the walk stops at 7 with precedente on 3, which gives
    // 3, 5, 7.
    if (ref > AId) break;
    precedente = e;
  }
  TInfoPlace* info = NouvelleInfo(static_cast<int32_t>(AId), ADomaine);
  if (precedente) {
    info->FInfoSuivante = precedente->FInfoSuivante;
    precedente->FInfoSuivante = info;
  } else {
    info->FInfoSuivante = l.Premiere;
    l.Premiere = info;
  }
  ++l.Nombre;
  return ADomaine;
}

TypeDomaine TDomaineParIdParPlace::GetDomaine(const TypeCoordGrille& ACoord, uint32_t AId) const {
  for (const TInfoPlace* e = GetInfo(ACoord); e; e = e->FInfoSuivante) {
    const auto ref = static_cast<uint32_t>(e->Reference);
    if (ref == AId) return e->Domaine;
    // Stopping early is right only because AjouterDomaine inserts in ascending order.
    if (ref > AId) break;
  }
  return TypeDomaine{};
}

TypeNumerosEtDomaines TDomaineParIdParPlace::GetNumerosEtDomaines(const TypeCoordGrille& ACoord) const {
  TypeNumerosEtDomaines r;
  r.reserve(static_cast<size_t>(NbInfos(ACoord)));
  for (const TInfoPlace* e = GetInfo(ACoord); e; e = e->FInfoSuivante)
    r.push_back(TypeNumeroEtDomaine{static_cast<uint32_t>(e->Reference), e->Domaine, 1});
  return r;
}

void TypeListeNumerosEtDomaines::Ajouter(uint32_t ANumero, TypeDomaine ADomaine, int32_t ANbOccurrences) {
  // The capacity goes 0, 10, 20, 30, then 130. The elements past FNbItems are default values, so
  // readers must stop at FNbItems and not at the vector's size.
  if (FNbItems >= static_cast<int32_t>(FItems.size())) FItems.resize(FItems.size() + (FNbItems <= 29 ? 10 : 100));
  FItems[static_cast<size_t>(FNbItems++)] = TypeNumeroEtDomaine{ANumero, ADomaine, ANbOccurrences};
}

}  // namespace kc
