#pragma once
// Block allocators: elements of one fixed size handed out from blocks that
// grow 10, 16, 25, 38... (n + n div 2 + 1) up to 256 KiB a block, given back
// into a recycling list (last given back, first reused). The raw-object allocator builds and
// destroys records inside its elements and can destroy all of them at once.

#include <cstddef>
#include <cstdint>

namespace kc {

class TAllocateurParBloc {
 public:
  // tailleElement is rounded up to the alignment (8).
  TAllocateurParBloc(size_t tailleElement, int32_t premierBloc);
  TAllocateurParBloc(const TAllocateurParBloc&) = delete;
  TAllocateurParBloc& operator=(const TAllocateurParBloc&) = delete;
  virtual ~TAllocateurParBloc();

  // An element (its content is undefined); raises std::bad_alloc.
  void* Allouer();
  // Gives an element back.
  void Rendre(void* element);
  // Releases every block; the next block has the first block's size again.
  virtual void Clear();
  // Grows each element by octets and returns the former size, which is the
  // word's offset inside the element. Only before the first allocation.
  size_t ReserverMot(size_t octets);

  int32_t NbElemsAlloues() const { return FNbElemsAlloues; }
  int32_t NbElementsProchaineAlloc() const { return FNbElementsProchaineAlloc; }
  size_t TailleElement() const { return FTailleBloc; }

 protected:
  struct TypeBlocMemoire {
    char* Adresse;  // the first element
    int32_t NbElems;
    TypeBlocMemoire* BlocPrecedent;
  };
  // Calls f(element) for every element ever handed out of every block (the
  // last block only up to its used part), given back or not.
  template <class F>
  void PourChaqueElement(F f) {
    for (TypeBlocMemoire* b = FDernierBloc; b; b = b->BlocPrecedent) {
      int32_t n = b == FDernierBloc ? b->NbElems - FNbElemsAvantNouvelleAlloc : b->NbElems;
      for (int32_t i = 0; i < n; ++i) f(b->Adresse + static_cast<size_t>(i) * FTailleBloc);
    }
  }

  TypeBlocMemoire* FDernierBloc = nullptr;
  int32_t FNbElemsAlloues = 0;
  size_t FTailleBloc;
  size_t FOffsetOwner = 0;  // 0: elements carry no owner word
  int32_t FNbElementsProchaineAlloc;
  int32_t FNbElemsAvantNouvelleAlloc = 0;
  void* FAddrRecyclage = nullptr;
  char* FAddrElementLibre = nullptr;

 private:
  void ReleaseBlocs();
};

// How to build, copy, reset and destroy one record type inside raw memory.
struct TOperationsRecord {
  size_t Taille;
  size_t Alignement;
  bool Trivial;                              // plain bytes: no constructor or destructor to run
  void (*Construire)(void* record);          // the empty record
  void (*Detruire)(void* record);
  void (*Copier)(const void* source, void* destination);
  void (*Reinitialiser)(void* record);       // back to the empty record
};

// Elements made of a header of tailleEntete bytes (zero-filled) followed by a
// record built with its constructor. When the record needs its destructor,
// each element carries an owner word so that the allocator can destroy every
// element still in use at once.
class TAllocateurRawObjects : public TAllocateurParBloc {
 public:
  TAllocateurRawObjects(const TOperationsRecord& ops, size_t tailleEntete, int32_t premierBloc);
  ~TAllocateurRawObjects() override;

  void* AllouerObjet();
  void DetruireObjet(void* objet);
  void DetruireTousLesObjets();
  void Clear() override;

  size_t TailleEntete() const { return FTailleEntete; }

 private:
  const TOperationsRecord& FOps;
  size_t FTailleEntete;
  bool FDestructeurNecessaire;
};

}  // namespace kc
