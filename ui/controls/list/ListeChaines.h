#pragma once
// The concrete grid list, TVespraStringList: named columns (TInfoColonne),
// each with a number (1-based, in order of addition), a unique name, a
// width, a print width and an allowed flag, and the drawing and editing of
// its cells. Two orders over them: by rank (all columns) and by display
// rank (the visible ones, which are the grid's columns: grid column i is
// display rank i + 1). The grid's ColCount and ColWidths are rebuilt from
// the visible columns whenever a column is added, moved, resized, shown or
// hidden; a width the user changes goes back to its column. Main thread
// only.

#include <memory>
#include <string>
#include <vector>

#include "ui/controls/list/GestionSaisies.h"
#include "ui/controls/list/ListeAbstraite.h"

namespace kc::ui {

class TVespraStringList;

using TVespraDrawCellProc = void (*)(TVespraStringList* AListe, int Col, int Row, TRect& Rect,
                                     TListVespraDrawState State);
using TVespraDrawCellProcObj =
    TPointeurMethode<void(TVespraStringList* AListe, int Col, int Row, TRect& Rect, TListVespraDrawState State)>;
using TVespraEditCellProc = void (*)(QObject* Sender, int Col, int Row, TypeToucheDeValidation& ToucheFinale,
                                     bool& ContinuerEdition);
using TVespraEditCellProcObj = TPointeurMethode<void(QObject* Sender, int Col, int Row,
                                                     TypeToucheDeValidation& ToucheFinale, bool& ContinuerEdition)>;

// A named column; descendants draw and edit its cells.
class TInfoColonne {
 public:
  TInfoColonne(std::string nom, int largeur, std::string defaultHintCelluleTitre);
  virtual ~TInfoColonne();
  TInfoColonne(const TInfoColonne&) = delete;
  TInfoColonne& operator=(const TInfoColonne&) = delete;

  bool FEditable = true;
  TVespraStringList* VespraStringList = nullptr;  // the owning list, once added
  std::string FDefaultHintCelluleTitre;
  std::string Nom;
  int Largeur = 0;
  // The width in millimetres for printing; 0 when unknown (a user resize
  // clears it).
  int LargeurMM = 0;
  int Numero = 0;
  // A column not allowed can never be made visible.
  bool Autorisee = true;

  virtual bool GetEditable() const { return FEditable; }
  virtual std::string HintCelluleTitre() const { return FDefaultHintCelluleTitre; }
  virtual void DessinerCellule(int ACol, int ARow, TRect& ARect, TListVespraDrawState AState);
  virtual void DessinerCelluleTitre(int ACol, int ARow, TRect& ARect, TListVespraDrawState AState);
  virtual void DessinerCelluleCreation(int ACol, int ARow, TRect& ARect, TListVespraDrawState AState);
  virtual void AppliquerProcedureEdition(int ACol, int ARow, TypeToucheDeValidation& AToucheFinale,
                                         bool& AContinuerEdition);
  virtual bool EditableAvecProcedureEdition() const { return GetEditable(); }
  // The list's drawing canvas (null outside a painting or an export).
  TCanvas* GetCanvasDeDessin() const;
};

// A column whose drawing and editing are routines: the plain routine when
// set, else the method, else nothing.
class TInfoColonneCallbacks : public TInfoColonne {
 public:
  using TInfoColonne::TInfoColonne;

  TVespraDrawCellProc ProcedureDrawCellTitre = nullptr;
  TVespraDrawCellProc ProcedureDrawCellCreation = nullptr;
  TVespraDrawCellProc ProcedureDrawCell = nullptr;
  TVespraEditCellProc ProcedureEdition = nullptr;
  TVespraDrawCellProcObj ProcedureDrawCellTitreObj;
  TVespraDrawCellProcObj ProcedureDrawCellCreationObj;
  TVespraDrawCellProcObj ProcedureDrawCellObj;
  TVespraEditCellProcObj ProcedureEditionObj;

  void DessinerCellule(int ACol, int ARow, TRect& ARect, TListVespraDrawState AState) override;
  void DessinerCelluleTitre(int ACol, int ARow, TRect& ARect, TListVespraDrawState AState) override;
  void DessinerCelluleCreation(int ACol, int ARow, TRect& ARect, TListVespraDrawState AState) override;
  void AppliquerProcedureEdition(int ACol, int ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;
  bool AvecProcedureEdition() const { return ProcedureEdition != nullptr || bool(ProcedureEditionObj); }
  bool EditableAvecProcedureEdition() const override { return GetEditable() && AvecProcedureEdition(); }
};

class TVespraStringList : public TVespraDrawAbstractList {
  Q_OBJECT

 public:
  explicit TVespraStringList(QWidget* parent = nullptr);
  ~TVespraStringList() override;

  // Cursor shown over a title cell with a hint (2, the right-click cursor
  // of the numbered cursors), and the one restored afterwards.
  int HintCursor = 2;
  int NormalCursor = 0;

  int NombreColonnes() const { return int(FColonnes.size()); }
  // The column of that number, or null.
  TInfoColonne* Colonne(int numero) const;

  // Numbers the column, makes it the list's, shows it last at the last
  // rank, rebuilds the grid; no right-fixed column is kept. Returns its
  // number.
  int AjouterColonne(std::unique_ptr<TInfoColonne> colonne);
  // A column of routines; an empty or already used name is shown as a
  // warning (the column is made all the same).
  std::unique_ptr<TInfoColonneCallbacks> CreerInfoColonneCallbacks(
      const std::string& nom, int largeur, const std::string& hint, TVespraDrawCellProc drawTitre,
      TVespraDrawCellProc drawCreation, TVespraDrawCellProc draw, TVespraEditCellProc edition,
      TVespraDrawCellProcObj drawTitreObj, TVespraDrawCellProcObj drawCreationObj, TVespraDrawCellProcObj drawObj,
      TVespraEditCellProcObj editionObj);
  int AjouterColonneAvecProcedures(const std::string& nom, int largeur, const std::string& hint,
                                   TVespraEditCellProc edition, TVespraDrawCellProc draw,
                                   TVespraDrawCellProc drawCreation, TVespraDrawCellProc drawTitre);
  int AjouterColonneAvecMethodes(const std::string& nom, int largeur, const std::string& hint,
                                 TVespraEditCellProcObj edition, TVespraDrawCellProcObj draw,
                                 TVespraDrawCellProcObj drawCreation, TVespraDrawCellProcObj drawTitre);
  // Frees every column and empties the orders; ColCount is left as it is.
  void SupprimerToutesLesColonnes();

  // -1 when none.
  int NumColParNom(const std::string& nom) const;
  int NumColParRang(int rang) const;
  int NumColParRangAffiche(int rangAffiche) const;
  int RangColParNom(const std::string& nom) const;
  int RangColParNum(int numero) const;
  // Moves the column to that rank (0: nothing); a visible column follows
  // among the visible ones it passed over. Rebuilds the grid in every case.
  void SetRangColParNum(int numero, int rang);
  int RangAfficheColParNum(int numero) const;

  int LargeurColParNum(int numero) const;
  void SetLargeurColParNum(int numero, int largeur);
  int LargeurColParNom(const std::string& nom) const;
  void SetLargeurColParNom(const std::string& nom, int largeur);
  std::string NomColParNum(int numero) const;
  std::string NomColParRangAffiche(int rangAffiche) const;
  bool ColVisibleParNum(int numero) const;
  // Shown right after the nearest visible column before it in rank order
  // (first when none); never when not allowed.
  void SetColVisibleParNum(int numero, bool visible);
  bool ColVisibleParNom(const std::string& nom) const;
  void SetColVisibleParNom(const std::string& nom, bool visible);
  bool ColDispoParNum(int numero) const;
  // Creation step min(pas, count) edits column numero.
  void DefinirOrdreCreation(int numero, int pas);
  int OrdreCreation(int pas) const;

  // Sets ColCount to the visible columns and copies their widths into the
  // grid in display order.
  void AppliquerColonnes();
  void ColonneDeplacee(int de, int vers) override;
  void LigneDeplacee(int de, int vers) override;
  // The grid's widths that differ from their columns' go back to them
  // (print width cleared, SurTailleColonneChangee), unless the grid is being
  // rebuilt from the columns.
  void LargeursColonnesChangees() override;
  // The user's move of grid column de to vers: the width follows, then
  // ColonneDeplacee.
  void DeplacerColonne(int de, int vers);

  // The visible column under the abscissa x of the list (frame included);
  // empty for x < 0 or no column; the last one beyond the end.
  std::string NomColonneSousAbscisse(int x) const;
  // The abscissa of the named column's left edge.
  int AbscisseColonne(const std::string& nom) const;
  bool ColonneAvecHintTitre(int rangAffiche) const;
  void DefinirHintTitre(int rangAffiche, const std::string& texte);
  // OnVespraHint's text when not empty, else the title hint of the column
  // at display rank ACol, else empty.
  std::string HintCellule(int ACol, int ARow) const;

  // Draws through the column at display rank colonne + 1: title, creation
  // or data cell.
  void DessinerCellule(int colonne, int ligne, TListVespraDrawState etat, TRect& rect) override;

  // The owning form or frame of sender when it is a grid list, else null.
  static QWidget* GetFicheParente(QObject* sender);

  // --- In-place loops (EditionListe.cpp) -------------------------------------
  // The creation loop from a click on the creation row: each column in the
  // creation order is edited on that row, element after element, while the
  // edits ask to go on and TerminerCreation agrees.
  void EditionCreation(TListCoord cellule);
  // The modification loop from a double click on a data row: the clicked
  // (or, with RechercherColonneEditable, the nearest) editable column, then
  // the cells ContinuerEdition points to.
  void EditionModification(TListCoord cellule);
  // The column's edit routine on that cell.
  void EditerCellule(TInfoColonne* colonne, int ACol, bool& AContinuerEdition, TypeToucheDeValidation& AToucheFinale,
                     int ARow);
  // Whether the column at that grid column is shown and has an edit routine.
  bool ColonneEditable(int colonneGrille) const;

  // --- Title hints (BullesListe.cpp), with ShowVespraHint ---------------------
  // Whether the row is a title row that shows hints: row 0, or a fixed row
  // that is not the creation row.
  bool LigneAvecBulleTitre(int ligne) const;
  // The right-button press on a cell: the hint ghost shown over a title
  // cell whose column has a hint or for which OnVespraHint gives a text.
  void AfficherBulleTitre(TListCoord cellule);
  // The pointer at a client point: the hint cursor and the ghost's text
  // follow the title cell under it; elsewhere the ghost is hidden.
  void SuivreBulleTitre(int x, int y);

 protected:
  void DemarrerCreation(TListCoord cellule) override;
  void DemarrerModification(TListCoord cellule) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::vector<std::unique_ptr<TInfoColonne>> FColonnes;
  std::vector<int> FOrdreRang;       // numbers by rank
  std::vector<int> FOrdreAffichage;  // visible numbers by display rank
  std::vector<int> FOrdreCreation;   // number edited at each creation step
  bool FGardeLargeurs = false;
  // Places the hint ghost for that title cell.
  void PlacerBulleTitre(TListCoord cellule);
};

}  // namespace kc::ui
