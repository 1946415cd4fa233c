#include "core/xi/AllocateurObjets.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/Memoire.h"

namespace kc {

namespace {
constexpr size_t kAlignement = 8;
// Blocks stop growing at this size (unless the first one is bigger): growth
// by half would otherwise leave up to a third of a large table's elements
// allocated and never used.
constexpr size_t kOctetsBlocMax = 256 * 1024;
size_t Arrondir(size_t n, size_t a) { return (n + a - 1) / a * a; }

// Large blocks are mapped ahead of use a window at a time
// (platform::PreparerPagesEcriture): a table read fills tens of thousands of
// elements in a row, each page of them a fault otherwise. At most one window
// of a block is mapped and not yet used.
constexpr uintptr_t kFenetrePreparee = 64 * 1024;
}  // namespace

TAllocateurParBloc::TAllocateurParBloc(size_t tailleElement, int32_t premierBloc)
    : FTailleBloc(Arrondir(tailleElement < sizeof(void*) ? sizeof(void*) : tailleElement, kAlignement)),
      FNbElementsProchaineAlloc(premierBloc < 1 ? 1 : premierBloc) {}

TAllocateurParBloc::~TAllocateurParBloc() { ReleaseBlocs(); }

void* TAllocateurParBloc::Allouer() {
  void* e;
  if (FAddrRecyclage) {
    e = FAddrRecyclage;
    std::memcpy(&FAddrRecyclage, e, sizeof(void*));
  } else {
    if (FNbElemsAvantNouvelleAlloc == 0) {
      int32_t n = FNbElementsProchaineAlloc;
      size_t entete = Arrondir(sizeof(TypeBlocMemoire), kAlignement);
      char* bloc = static_cast<char*>(std::malloc(entete + static_cast<size_t>(n) * FTailleBloc));
      if (!bloc) throw std::bad_alloc();
      auto* b = reinterpret_cast<TypeBlocMemoire*>(bloc);
      b->Adresse = bloc + entete;
      b->NbElems = n;
      b->BlocPrecedent = FDernierBloc;
      FDernierBloc = b;
      FAddrElementLibre = b->Adresse;
      FNbElemsAvantNouvelleAlloc = n;
      const int32_t plafond = static_cast<int32_t>(std::max<size_t>(1, kOctetsBlocMax / FTailleBloc));
      FNbElementsProchaineAlloc = std::min(n + n / 2 + 1, std::max(n, plafond));
    }
    e = FAddrElementLibre;
    FAddrElementLibre += FTailleBloc;
    --FNbElemsAvantNouvelleAlloc;
    // In a large block, the element that enters a new window maps it (the
    // first element of the block maps the first window).
    if (static_cast<size_t>(FDernierBloc->NbElems) * FTailleBloc >= kFenetrePreparee) {
      const auto debut = reinterpret_cast<uintptr_t>(e);
      const auto fin = reinterpret_cast<uintptr_t>(FAddrElementLibre);
      const bool premier = FNbElemsAvantNouvelleAlloc == FDernierBloc->NbElems - 1;
      if (premier || (debut - 1) / kFenetrePreparee != (fin - 1) / kFenetrePreparee) {
        const uintptr_t finBloc = fin + static_cast<uintptr_t>(FNbElemsAvantNouvelleAlloc) * FTailleBloc;
        const uintptr_t fenetre = premier ? debut : (fin - 1) / kFenetrePreparee * kFenetrePreparee;
        const uintptr_t finFenetre = std::min(finBloc, (fin - 1) / kFenetrePreparee * kFenetrePreparee + kFenetrePreparee);
        platform::PreparerPagesEcriture(reinterpret_cast<void*>(fenetre), finFenetre - fenetre);
      }
    }
  }
  ++FNbElemsAlloues;
  if (FOffsetOwner) {
    TAllocateurParBloc* self = this;
    std::memcpy(static_cast<char*>(e) + FOffsetOwner, &self, sizeof self);
  }
  return e;
}

void TAllocateurParBloc::Rendre(void* element) {
  if (!element) return;
  if (FOffsetOwner) std::memset(static_cast<char*>(element) + FOffsetOwner, 0, sizeof(void*));
  std::memcpy(element, &FAddrRecyclage, sizeof(void*));
  FAddrRecyclage = element;
  --FNbElemsAlloues;
}

void TAllocateurParBloc::ReleaseBlocs() {
  int32_t premier = FNbElementsProchaineAlloc;
  bool unBloc = false;
  while (FDernierBloc) {
    TypeBlocMemoire* p = FDernierBloc->BlocPrecedent;
    premier = FDernierBloc->NbElems;
    unBloc = true;
    std::free(FDernierBloc);
    FDernierBloc = p;
  }
  if (unBloc) FNbElementsProchaineAlloc = premier;
  FNbElemsAlloues = 0;
  FNbElemsAvantNouvelleAlloc = 0;
  FAddrRecyclage = nullptr;
  FAddrElementLibre = nullptr;
}

void TAllocateurParBloc::Clear() { ReleaseBlocs(); }

size_t TAllocateurParBloc::ReserverMot(size_t octets) {
  size_t ancien = FTailleBloc;
  FTailleBloc = Arrondir(FTailleBloc + octets, kAlignement);
  return ancien;
}

// ---------------------------------------------------------------------------

TAllocateurRawObjects::TAllocateurRawObjects(const TOperationsRecord& ops, size_t tailleEntete, int32_t premierBloc)
    : TAllocateurParBloc(Arrondir(tailleEntete, ops.Alignement > kAlignement ? ops.Alignement : kAlignement) +
                             ops.Taille,
                         premierBloc),
      FOps(ops),
      FTailleEntete(Arrondir(tailleEntete, ops.Alignement > kAlignement ? ops.Alignement : kAlignement)),
      FDestructeurNecessaire(!ops.Trivial) {
  if (FDestructeurNecessaire) FOffsetOwner = ReserverMot(sizeof(void*));
}

TAllocateurRawObjects::~TAllocateurRawObjects() { Clear(); }

void* TAllocateurRawObjects::AllouerObjet() {
  char* e = static_cast<char*>(Allouer());
  std::memset(e, 0, FTailleEntete);
  try {
    FOps.Construire(e + FTailleEntete);
  } catch (...) {
    Rendre(e);
    throw;
  }
  return e;
}

void TAllocateurRawObjects::DetruireObjet(void* objet) {
  if (!objet) return;
  if (FDestructeurNecessaire) FOps.Detruire(static_cast<char*>(objet) + FTailleEntete);
  Rendre(objet);
}

void TAllocateurRawObjects::DetruireTousLesObjets() {
  if (!FDestructeurNecessaire) return;
  PourChaqueElement([this](char* e) {
    void* owner;
    std::memcpy(&owner, e + FOffsetOwner, sizeof owner);
    if (owner == this) DetruireObjet(e);
  });
}

void TAllocateurRawObjects::Clear() {
  if (FNbElemsAlloues > 0) DetruireTousLesObjets();
  TAllocateurParBloc::Clear();
}

}  // namespace kc
