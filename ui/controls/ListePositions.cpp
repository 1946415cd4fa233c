/*
 * Keeps a doubly linked list whose nodes are addressed by position, counted from 1. Positions are
 * not stored: PositionDe, NoeudA and Compter walk from Premier, so their cost grows with the
 * length. Retirer and Inserer keep Premier and Dernier matching the two ends, both null when the
 * list is empty. Linked nodes are destroyed with the list; a node that was removed or extracted is
 * the caller's to delete.
 */
#include "ui/controls/ListePositions.h"

namespace kc::ui {

TListePositions* CreerListe() { return new TListePositions{}; }

void DetruireListe(TListePositions*& liste) {
  if (liste == nullptr) return;
  TNoeudPosition* noeud = liste->Premier;
  while (noeud != nullptr) {
    // Read before the delete, which takes the link away with the node.
    TNoeudPosition* suivant = noeud->Suivant;
    delete noeud;
    noeud = suivant;
  }
  delete liste;
  liste = nullptr;
}

TNoeudPosition* CreerNoeud() { return new TNoeudPosition{}; }

// A node that is not in this list is deleted all the same, so it must not be linked in another
// one.
void DetruireNoeud(TNoeudPosition* noeud, TListePositions* liste) {
  if (noeud == nullptr) return;
  Retirer(noeud, liste);
  delete noeud;
}

bool Contient(const TNoeudPosition* noeud, const TListePositions* liste) {
  return noeud != nullptr && PositionDe(noeud, liste) > 0;
}

void Retirer(TNoeudPosition* noeud, TListePositions* liste) {
  // The search also covers a null node or list, and keeps the ends of this list from being changed
  // by a node it does not hold.
  if (!Contient(noeud, liste)) return;
  if (noeud->Precedent != nullptr)
    noeud->Precedent->Suivant = noeud->Suivant;
  else
    liste->Premier = noeud->Suivant;
  if (noeud->Suivant != nullptr)
    noeud->Suivant->Precedent = noeud->Precedent;
  else
    liste->Dernier = noeud->Precedent;
  // Cleared so that the node can be inserted again. Removing the only node took both else
  // branches, leaving Premier and Dernier null.
  noeud->Suivant = nullptr;
  noeud->Precedent = nullptr;
}

// The node must not be linked already: its old neighbours are not updated.
void Inserer(TNoeudPosition* noeud, int position, TListePositions* liste) {
  if (noeud == nullptr || liste == nullptr) return;
  if (position == 1 || liste->Premier == nullptr) {
    noeud->Precedent = nullptr;
    noeud->Suivant = liste->Premier;
    if (liste->Premier != nullptr)
      liste->Premier->Precedent = noeud;
    else
      liste->Dernier = noeud;
    liste->Premier = noeud;
    return;
  }
  TNoeudPosition* place = NoeudA(position, liste);
  // No node at that position: 0, a negative number or one past the end all append. In a list of
  // two, position 5 makes the node third.
  if (place == nullptr) {
    noeud->Suivant = nullptr;
    noeud->Precedent = liste->Dernier;
    liste->Dernier->Suivant = noeud;
    liste->Dernier = noeud;
    return;
  }
  // Before a node that is not the first (position 1 was handled above).
  noeud->Suivant = place;
  noeud->Precedent = place->Precedent;
  place->Precedent->Suivant = noeud;
  place->Precedent = noeud;
}

TNoeudPosition* Extraire(int position, TListePositions* liste) {
  TNoeudPosition* noeud = NoeudA(position, liste);
  // Does nothing for a null node, so a position out of range gives null.
  Retirer(noeud, liste);
  return noeud;
}

int PositionDe(const TNoeudPosition* noeud, const TListePositions* liste) {
  if (noeud == nullptr || liste == nullptr) return 0;
  int position = 1;
  for (const TNoeudPosition* n = liste->Premier; n != nullptr; n = n->Suivant, ++position)
    if (n == noeud) return position;
  return 0;
}

TNoeudPosition* NoeudA(int position, const TListePositions* liste) {
  if (position < 1 || liste == nullptr) return nullptr;
  TNoeudPosition* n = liste->Premier;
  // In a list of two, position 3 steps past the second node and ends on null.
  for (int i = 1; n != nullptr && i < position; ++i) n = n->Suivant;
  return n;
}

int Compter(const TListePositions* liste) {
  int nombre = 0;
  if (liste != nullptr)
    for (const TNoeudPosition* n = liste->Premier; n != nullptr; n = n->Suivant) ++nombre;
  return nombre;
}

}  // namespace kc::ui
