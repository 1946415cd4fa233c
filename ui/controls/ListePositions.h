#pragma once
// A doubly linked list addressed by positions counted from 1, as plain
// routines over a header and nodes that the routines allocate and free (the
// grid list keeps its column orders in two of them). A node carries an item
// that stays its caller's: freeing a node or a list never frees an item.
// A null list reads as an empty one and takes no node.

namespace kc::ui {

struct TNoeudPosition {
  void* Element = nullptr;
  TNoeudPosition* Suivant = nullptr;
  TNoeudPosition* Precedent = nullptr;
};

struct TListePositions {
  TNoeudPosition* Premier = nullptr;
  TNoeudPosition* Dernier = nullptr;
};

// A new empty list.
TListePositions* CreerListe();
// Frees every node (not their items) and the list; the reference becomes
// null. Nothing for a null list.
void DetruireListe(TListePositions*& liste);

// A new node, unlinked and without item.
TNoeudPosition* CreerNoeud();
// Unlinks the node from the list when it is in it, then frees it; nothing for
// a null node.
void DetruireNoeud(TNoeudPosition* noeud, TListePositions* liste);

// Whether the node is linked in this list.
bool Contient(const TNoeudPosition* noeud, const TListePositions* liste);
// Unlinks the node when it is in the list (its neighbours joined) and clears
// its links; nothing otherwise.
void Retirer(TNoeudPosition* noeud, TListePositions* liste);
// Links an unlinked node: first at position 1 or in an empty list; otherwise
// before the node now at the position, or last when there is none there (a
// position beyond the end, or below 1).
void Inserer(TNoeudPosition* noeud, int position, TListePositions* liste);
// Unlinks and returns the node at the position; null when there is none.
TNoeudPosition* Extraire(int position, TListePositions* liste);
// The node's position from 1; 0 when it is not in the list.
int PositionDe(const TNoeudPosition* noeud, const TListePositions* liste);
// The node at the position; null when there is none.
TNoeudPosition* NoeudA(int position, const TListePositions* liste);
int Compter(const TListePositions* liste);

}  // namespace kc::ui
