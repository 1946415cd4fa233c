#pragma once
// The skinned list's scroll-bar panels. TNvAscenseurListe holds one skinned
// scroll bar and drives the grid list of its TNvSkinListe: the bar's line and
// page steps become the grid's own scroll steps (code 0 line up, 1 line
// down, 2 page up, 3 page down, with the thumb value on the grid's scale),
// a thumb dragged by the user moves the grid's top-left cell at once, and
// the bar's range, page and position follow the grid's cells.
//  - The bar works on pixels of the scrolling cells: minimum 1, maximum the
//    scrolling size (at least 1), page the part of it shown (at least 1); the
//    position is the first pixel of the first scrolled cell shown. The bar
//    is enabled only when maximum - minimum >= page.
//  - TNvAscenseurHListe (bottom edge): two counter labels, extra buttons,
//    then the bar. TNvAscenseurVListe (right edge): the command buttons
//    stacked above the bar, each created on request.
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/PanneauBase.h"

class QLabel;
class QScrollBar;

namespace kc::ui {

class TNvSkinListe;
class TNvbsSkinScrollBar;
class TNvFlatBoutonImage;
class TVespraStringList;

class TNvAscenseurListe : public TPanneauBase {
 public:
  // AKind 0: horizontal bar, 1: vertical bar.
  TNvAscenseurListe(QWidget* parent, int AKind, TNvSkinListe* AListe);
  ~TNvAscenseurListe() override;

  bool Vertical() const { return FVertical; }
  TNvbsSkinScrollBar* ScrollBar() const { return FScrollBar; }
  // Buttons added by the list's users, placed after the panel's own.
  std::vector<TNvFlatBoutonImage*> BoutonsSupplementaires;
  // Set while the mouse holds the bar.
  bool DefilementSouris = false;

  // The bar's maximum and page as computed (minimum 1).
  int Max() const { return FMax; }
  int PageSize() const { return FPageSize; }
  // The bar's position (1 .. Max - PageSize + 1).
  int Position() const;

  // Places the panel's children.
  virtual void Disposer() = 0;
  // Sends a scroll step to the grid (see the header comment).
  virtual void Defiler(int ACode);
  // Range and page from the grid's cells, the top-left cell corrected first.
  virtual void ActualiserBornes();
  // The bar's position from the grid's top-left cell.
  virtual void ActualiserPosition();
  // The panel shown when something on it is.
  virtual void ActualiserVisibilite() = 0;

  // The scrolling cells' size (each with its line, none after the last) and
  // the part of the grid that shows them.
  int TailleDefilable() const;
  int TailleVisibleDefilable() const;

  // The bar's presses and releases (DefilementSouris, the list's events).
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 protected:
  void resizeEvent(QResizeEvent* evenement) override;
  TVespraStringList* Grille() const;
  TNvSkinListe* FListe;

 private:
  // The user moved the thumb: the grid's first scrolled cell follows.
  void PositionChangee(int position);
  void Action(int action);
  // In the bar's direction: the grid's line width and a cell's size.
  int LargeurLigne() const;
  int TailleCellule(int cellule) const;
  bool FVertical;
  TNvbsSkinScrollBar* FScrollBar;
  int FMax = 1;
  int FPageSize = 1;
  bool FEnReglage = false;
  bool FRelaisRelachement = false;
};

class TNvAscenseurHListe : public TNvAscenseurListe {
 public:
  TNvAscenseurHListe(QWidget* parent, TNvSkinListe* AListe);
  // The wide and the narrow counter labels.
  QLabel* LabelLarge() const { return FLabelLarge; }
  QLabel* LabelEtroit() const { return FLabelEtroit; }
  void Disposer() override;
  void ActualiserVisibilite() override;

 private:
  QLabel* FLabelLarge;
  QLabel* FLabelEtroit;
};

// The command buttons, by kind.
enum class TypeBoutonListe : uint8_t { Cle, Crayon, Poubelle, Plus, Deploiement, Stat, Copie, Recherche };

class TNvAscenseurVListe : public TNvAscenseurListe {
 public:
  static constexpr int NombreNiveauxMax = 5;
  static constexpr int TagSansCumul = 5;

  TNvAscenseurVListe(QWidget* parent, TNvSkinListe* AListe);
  void Disposer() override;
  void ActualiserVisibilite() override;

  // The button of that kind, or null.
  TNvFlatBoutonImage* Bouton(TypeBoutonListe type) const { return FBoutons[int(type)]; }
  // Creates and shows, or frees, the button.
  void AfficherBouton(TypeBoutonListe type, bool AVisible);
  bool BoutonVisible(TypeBoutonListe type) const;

  // Level buttons (tag t at index t), null when absent; the without-
  // cumulation button.
  TNvFlatBoutonImage* BoutonNiveau(int tag) const { return tag >= 0 && tag < NombreNiveauxMax ? FNiveaux[tag] : nullptr; }
  TNvFlatBoutonImage* BoutonSansCumul() const { return FSansCumul; }
  void LibererNiveaux();
  void CreerNiveaux(int nombre);
  // Each level button of tag t captioned NombreNiveaux - t; without levels
  // the without-cumulation button is turned off.
  void ActualiserLibellesNiveaux();
  // Refused (false) when showing it while the list has no level.
  bool AfficherSansCumul(bool AVisible);

  // All the panel's buttons that exist, extra ones included.
  std::vector<TNvFlatBoutonImage*> TousLesBoutons() const;

 private:
  TNvFlatBoutonImage* CreerBouton(const std::string& image);
  void ClicBouton(QObject* Sender);
  void ClicNiveau(QObject* Sender);
  TNvFlatBoutonImage* FBoutons[8] = {};
  TNvFlatBoutonImage* FNiveaux[NombreNiveauxMax] = {};
  TNvFlatBoutonImage* FSansCumul = nullptr;
};

}  // namespace kc::ui
