// The grid list's in-place creation and modification loops: the cells are
// edited one after the other through their columns' edit routines, the next
// cell given by ContinuerEdition. While a loop runs, EtatListe holds its
// value and the options allow editing; both come back on every way out,
// also when an edit routine raises.
#include <algorithm>

#include "ui/controls/list/ListeAbstraite.h"
#include "ui/controls/list/ListeChaines.h"

namespace kc::ui {

namespace edition_liste {

// Puts the list back at rest when a loop ends, however it ends: no loop
// state, the options as outside a loop, the clicked row repainted.
class TFinBoucle {
 public:
  TFinBoucle(TVespraStringList& liste, int ligne) : FListe(liste), FLigne(ligne) {}
  TFinBoucle(const TFinBoucle&) = delete;
  TFinBoucle& operator=(const TFinBoucle&) = delete;
  ~TFinBoucle() {
    FListe.EtatListe = 0;
    FListe.SetOptions(TListOptions((FListe.Options() & ~goEditing) | goRangeSelect));
    if (FLigne >= 0 && FLigne < FListe.RowCount()) FListe.InvaliderLigne(FLigne);
  }

 private:
  TVespraStringList& FListe;
  int FLigne;
};

// The state of one cell's edit, cleared afterwards in every case.
class TCelluleEnEdition {
 public:
  TCelluleEnEdition(TVespraStringList& liste, TListCoord cellule, bool suspendre)
      : FListe(liste), FSuspendre(suspendre) {
    if (FListe.PeindreCelluleEditee) FListe.DefinirCelluleBlanche(cellule);
    FListe.EnEdition = true;
    if (FSuspendre) {
      FListe.SuspendreBulles(false);
      FListe.CelluleEditee = cellule;
    }
  }
  TCelluleEnEdition(const TCelluleEnEdition&) = delete;
  TCelluleEnEdition& operator=(const TCelluleEnEdition&) = delete;
  ~TCelluleEnEdition() {
    if (FSuspendre) FListe.CelluleEditee = TListCoord{-1, -1};
    FListe.EnEdition = false;
    FListe.DefinirCelluleBlanche(TListCoord{-1, -1});
    if (FSuspendre) FListe.SuspendreBulles(true);
  }

 private:
  TVespraStringList& FListe;
  bool FSuspendre;
};

void OptionsDeBoucle(TVespraStringList& liste) {
  liste.SetOptions(TListOptions((liste.Options() & ~goRangeSelect) | goEditing));
}

}  // namespace edition_liste

void TVespraStringList::DemarrerCreation(TListCoord cellule) { EditionCreation(cellule); }

void TVespraStringList::DemarrerModification(TListCoord cellule) { EditionModification(cellule); }

void TVespraStringList::EditerCellule(TInfoColonne* colonne, int ACol, bool& AContinuerEdition,
                                      TypeToucheDeValidation& AToucheFinale, int ARow) {
  colonne->AppliquerProcedureEdition(ACol, ARow, AToucheFinale, AContinuerEdition);
}

bool TVespraStringList::ColonneEditable(int colonneGrille) const {
  const TInfoColonne* c = Colonne(NumColParRangAffiche(colonneGrille + 1));
  return c != nullptr && c->EditableAvecProcedureEdition();
}

void TVespraStringList::EditionCreation(TListCoord clic) {
  using namespace edition_liste;
  if (!RequeteCreation(clic.X, clic.Y)) {
    OnClick(this);
    return;
  }
  if (NombreColonnes() == 0) {
    // The grid's own editing takes over on the clicked cell.
    DefinirSelection(TypeEnsembleCardinal());
    EtatListe = EtatListeCreation;
    OptionsDeBoucle(*this);
    AllerACellule(clic.X, clic.Y, true);
    return;
  }
  const auto dansLaGrille = [this](TListCoord c) {
    return TListCoord{std::clamp(c.X, 0, std::max(0, ColCount() - 1)), std::clamp(c.Y, 0, std::max(0, RowCount() - 1))};
  };
  const TListCoord memorisee = dansLaGrille(Courante());
  TFinBoucle fin(*this, clic.Y);
  EtatListe = EtatListeCreation;
  OptionsDeBoucle(*this);
  bool continuer = true;
  while (continuer) {
    ViderSelection();
    bool edite = false;
    for (int k = 1; continuer && k >= 1 && k <= NombreColonnes();) {
      const int numero = OrdreCreation(k);
      TInfoColonne* colonne = Colonne(numero);
      if (colonne == nullptr) break;
      TListCoord decalage{1, 0};
      if (ColVisibleParNum(numero) && colonne->EditableAvecProcedureEdition()) {
        const TListCoord cellule{RangAfficheColParNum(numero) - 1, clic.Y};
        AllerACellule(cellule.X, cellule.Y, true);
        RendreCelluleVisible(cellule);
        TypeToucheDeValidation touche = tvRetour;
        {
          TCelluleEnEdition enEdition(*this, cellule, false);
          EditerCellule(colonne, cellule.X, continuer, touche, cellule.Y);
        }
        edite = true;
        if (continuer) ContinuerEdition(cellule, touche, decalage);
      }
      k += decalage.X;
    }
    if (!edite) break;
    if (continuer) continuer = TerminerCreation();
    const TListCoord retour = dansLaGrille(memorisee);
    AllerACellule(retour.X, retour.Y, true);
    RendreCelluleVisible(retour);
  }
  TerminerEdition();
}

void TVespraStringList::EditionModification(TListCoord clic) {
  using namespace edition_liste;
  if (!RequeteModification(clic.X, clic.Y)) return;
  Modification();
  if (NombreColonnes() == 0) {
    EtatListe = EtatListeModification;
    OptionsDeBoucle(*this);
    SelectionnerLigne(clic);
    AllerACellule(clic.X, clic.Y, true);
    RendreCelluleVisible(clic);
    return;
  }
  TFinBoucle fin(*this, clic.Y);
  EtatListe = EtatListeModification;
  OptionsDeBoucle(*this);
  // The grid column to edit: the clicked one, or the nearest editable one
  // after it (before it when none follows).
  int colonne = -1;
  if (RechercherColonneEditable) {
    for (int c = clic.X; c < ColCount() && colonne < 0; ++c)
      if (ColonneEditable(c)) colonne = c;
    for (int c = clic.X - 1; c >= 0 && colonne < 0; --c)
      if (ColonneEditable(c)) colonne = c;
  } else if (ColonneEditable(clic.X)) {
    colonne = clic.X;
  }
  TListCoord cellule{colonne, clic.Y};
  while (cellule.X >= 0) {
    AllerACellule(cellule.X, cellule.Y, true);
    TypeToucheDeValidation touche = tvRetour;
    bool continuer = false;
    {
      TCelluleEnEdition enEdition(*this, cellule, true);
      EditerCellule(Colonne(NumColParRangAffiche(cellule.X + 1)), cellule.X, continuer, touche, cellule.Y);
    }
    TListCoord suivante{-1, -1};
    if (continuer) {
      TListCoord d{0, 0};
      ContinuerEdition(cellule, touche, d);
      suivante = TListCoord{cellule.X + d.X, cellule.Y + d.Y};
      if (d.X == 1 || d.X == -1) {
        // Non-editable columns are skipped one by one, down to the first.
        while (suivante.X > 0 && suivante.X < ColCount() && !ColonneEditable(suivante.X)) suivante.X += d.X;
      }
      const bool dansLaGrille = suivante.X >= 0 && suivante.X < ColCount() && suivante.Y >= FixedRows() &&
                                suivante.Y < RowCount() && ColonneEditable(suivante.X);
      if (!dansLaGrille) suivante = {-1, -1};
    }
    if (suivante.X < 0) {
      TerminerEdition();
      break;
    }
    cellule = suivante;
    SelectionnerLigne(cellule);
    AllerACellule(cellule.X, cellule.Y, true);
    RendreSelectionVisible();
  }
}

}  // namespace kc::ui
