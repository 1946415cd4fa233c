#pragma once
// TCurseurTri: a sort cursor of the skinned list, a small marker (a picture
// and an optional label) in the list's sort band, centred over the column
// the list is sorted by. Cursor 1 is the main sort, cursor 2 the second.
//  - The user drags it (left button) to another column, drops it back on
//    its own column to invert the sort, or double-clicks it to sort again;
//    the list then tells the form (TNvSkinListe::TrisChanges).
//  - A press while a cell is being edited only ends the edit.
//  - The pointer is hidden for the time of a drag (TMasquagePointeur), and
//    shown again on every end of it: release, loss of the window's
//    activation or of the mouse grab, hide, destruction, or a handler that
//    raises.
//  - Dragging against an end of the band with the horizontal bar shown
//    scrolls the grid one column per move.
#include <QWidget>
#include <memory>
#include <string>

#include "ui/controls/Graphique.h"

namespace kc::ui {

class TNvSkinListe;

// Hides the pointer (a blank override cursor) for its lifetime.
class TMasquagePointeur {
 public:
  TMasquagePointeur();
  ~TMasquagePointeur();
  TMasquagePointeur(const TMasquagePointeur&) = delete;
  TMasquagePointeur& operator=(const TMasquagePointeur&) = delete;
};

class TCurseurTri : public QWidget {
 public:
  // Its picture is the bitmap resource of that name, recoloured to the
  // list's colour set.
  TCurseurTri(QWidget* parent, int ANumero, TNvSkinListe* AListe, const std::string& ANomImage);
  ~TCurseurTri() override;

  static constexpr int Ecart = 3;
  int Numero() const { return FNumero; }
  // The column number it sits on, 0 for none.
  int Colonne() const { return FColonne; }
  // A column it must not take while it is placed, 0 for none.
  int ColonneExclue = 0;
  bool Deplacement() const { return FDeplacement; }
  const std::string& Libelle() const { return FLibelle; }
  void SetLibelle(const std::string& texte);
  const TBitmap& Image() const { return FImage; }
  // The picture read again and recoloured to the list's set.
  void RecolorerImage();

  // Left edge centring the picture over its column; the width is the
  // picture's, the gap and the label's.
  void Positionner();
  // Puts the cursor on column n (a hidden or excluded column: the nearest
  // visible one on its left, else on its right); a change, or any
  // placement by the user, is told to the list.
  void PlacerSurColonne(int n);
  // The column of that name; an unknown name changes nothing.
  void PlacerSurNom(const std::string& nom);
  // Ends a drag in progress: the pointer shown again.
  void TerminerDeplacement();

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  bool event(QEvent* evenement) override;

 private:
  int LargeurLibelle() const;
  // The picture's centre in band coordinates for a pointer at x (cursor
  // coordinates), kept inside the band.
  int CentreBorne(int x, bool defiler);

  TNvSkinListe* FListe;
  std::string FNomImage;
  TBitmap FImage;
  std::string FLibelle;
  int FNumero;
  int FColonne = 0;
  bool FDeplacement = false;
  int FDecalage = 0;
  std::unique_ptr<TMasquagePointeur> FMasquage;
};

}  // namespace kc::ui
