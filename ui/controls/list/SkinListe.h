#pragma once
// TNvSkinListe: the list of the administration windows. A rounded skinned
// panel holding one grid list without scroll bars of its own, surrounded by
// the two scroll-bar panels (AscenseursListe.h: a vertical one stacking the
// command buttons, a horizontal one with the two counter labels), with an
// optional band of sort cursors above the grid.
//  - Layout (DisposerControles), with W x H the list's size, v and h 17 when
//    the vertical or the horizontal panel shows (else 0), b 13 when the
//    sort band shows (else 0) and t = 1 + b + (1 with the band): band
//    (1, 1, W - 2, b); vertical panel (W - v, t - 1, v, H - h - band
//    height - 1 with the band); horizontal panel (0, H - h, W - v, h); grid
//    (1, t, W - 18 or W - 2, H - t - 17 or H - t - 1). The bottom-right
//    corner is rounded only while both panels show.
//  - ScrollBars shows the panels' bars, never the grid's.
//  - Levels: NombreNiveaux 0 to 5 (other values ignored) level buttons;
//    NiveauCourant accepts 0 <= v <= NombreNiveaux, v changed, and v > 0
//    only unless the without-cumulation button shows; that button is
//    refused without levels.
//  - NombreTris is clamped to 0 .. 2; the band shows above 0.
//  - CopierListe puts the grid's export on the clipboard, TAB between
//    items and CR LF after each line.
#include <QPointer>
#include <memory>
#include <string>

#include "core/object/ObjetInterfacable.h"
#include "ui/controls/PanelArrondi.h"
#include "ui/controls/list/AscenseursListe.h"
#include "ui/controls/list/CurseurTri.h"
#include "ui/controls/list/ExportListe.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"
#include "ui/controls/skin/JeuxCouleurs.h"

namespace kc::ui {

// The cursor numbers (1 and 2) changed by the last action, as bits 1 << n.
using TTrisChanges = uint8_t;
using TTrisChangesEvent = TPointeurMethode<void(QObject* Sender, TTrisChanges Changes)>;
// True shows the hint of data row ALigne in that column even when it fits.
using TSurAutoriserHintEvent = TPointeurMethode<bool(QObject* Sender, int ALigne, const std::string& ANomCol)>;

// The context menu asked for at MousePos (list coordinates); Handled set
// by a handler that took it.
using TContextPopupEvent = TPointeurMethode<void(QObject* Sender, QPoint MousePos, bool& Handled)>;
// A drag over the list at (X, Y) (list coordinates): Accept says whether a
// drop would be taken (false before the handler).
using TDragOverEvent = TPointeurMethode<void(QObject* Sender, QObject* Source, int X, int Y, bool& Accept)>;
using TDragDropEvent = TPointeurMethode<void(QObject* Sender, QObject* Source, int X, int Y)>;

class TNvSkinListe;

// Exports several lists as one text (no class of the program implements it;
// without one the copy exports the grid).
struct IGestionExportCSVMultiListes : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{319927A3-9A49-45B0-83EF-A3C4A8AD8A54}");
  // The exported lines, items separated by ASeparateur.
  virtual void ExporterTexte(char ASeparateur, std::string& ATexte) = 0;
};

// Held while a control must stay hidden; its release shows the control
// again when it was visible.
struct IRestaurationVisibilite : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{CF872633-D6C4-4C7F-9D33-D6E6A770DD31}");
};

class TRestaurationVisibilite : public TImplemente<TObjetInterfacable, IRestaurationVisibilite> {
 public:
  TRestaurationVisibilite(QWidget* AControle, bool AVisible) : FControle(AControle), FVisible(AVisible) {}
  ~TRestaurationVisibilite() override;

 private:
  QPointer<QWidget> FControle;
  bool FVisible;
};

// A counter label of the horizontal panel (LibelleExtraction: the data rows,
// LibelleSelection: the selected rows), written by the list at each
// SurAfficherInfos of its grid while Automatique and shown. With Autosize
// the label's width follows its text (+ 10 when set through SetCaption).
class TInfosLibelle {
 public:
  TInfosLibelle(TNvSkinListe* AListe, QLabel* ALabel) : FListeMere(AListe), FLabel(ALabel) {}
  std::string Caption() const;
  void SetCaption(const std::string& texte);
  int Width() const;
  // Ignored with Autosize.
  void SetWidth(int largeur);
  bool Visible() const;
  void SetVisible(bool visible);
  bool Automatique = true;
  bool Autosize() const { return FAutosize; }
  void SetAutosize(bool valeur);

 private:
  TNvSkinListe* FListeMere;
  QLabel* FLabel;
  bool FAutosize = false;
};

// The text shown in the grid's empty area under the last row: Arial 9 bold,
// centred both ways, only while the grid shows its first data row and the
// space is at least the text's height + 4.
class TInfosZoneLibre {
 public:
  explicit TInfosZoneLibre(TNvSkinListe* AListe);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& texte);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  void Actualiser();
  QWidget* Panneau() const { return FPanel; }
  QLabel* Label() const { return FLabel; }

 private:
  TNvSkinListe* FListeMere;
  QWidget* FPanel;
  QLabel* FLabel;
  std::string FCaption;
  bool FVisible = false;
};

class TNvSkinPopupMenu;

// Skinnable through its companion (NvSkinInformations): a skin data given
// to it, or found among its ancestors at its first paint, applies its
// colour set (AppliquerSkinData).
class TNvSkinListe : public TNvPanelArrondi, public TAvecSkinnable {
 public:
  static constexpr int LargeurPanneau = 17;
  static constexpr int HauteurBandeTri = 13;

  explicit TNvSkinListe(QWidget* parent = nullptr);
  ~TNvSkinListe() override;

  // --- Events ---------------------------------------------------------------
  TNotifyEvent OnBoutonCleClick;
  TNotifyEvent OnBoutonCrayonClick;
  TNotifyEvent OnBoutonPoubelleClick;
  TNotifyEvent OnBoutonPlusClick;
  TNotifyEvent OnBoutonDeploiementClick;
  TNotifyEvent OnBoutonStatClick;
  TNotifyEvent OnBoutonNiveauClick;
  // When set, the copy button calls it instead of copying.
  TNotifyEvent SurCopierListe;
  // A panel's bar pressed or released (Sender the panel).
  TNotifyEvent OnScrollBarMouseDown;
  TNotifyEvent OnScrollBarMouseUp;
  TNotifyEvent OnTopLeftChanged;
  TCountEvent OnRowCountChanged;
  TSelectEvent OnColWidthsChanged;
  TSurAccederHintEvent SurAccederHint;
  TSurAutoriserHintEvent SurAutoriserHint;
  // The colours of the grid's drag ghost (Sender the list); without a
  // handler CouleursFantomeParDefaut.
  TColorEvent SurAccederCouleursFantome;
  // The grid's events, relayed with the list as Sender. A request is
  // granted without a handler; a move (SurRequeteDeplacement) is refused
  // while the list is being destroyed or it or a parent is hidden.
  // OnColumnMoved, SurTailleColonneChangee and OnRowHeightsChanged come
  // after the layout and the panel's range.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TSelectCellEvent OnSelectCell;
  TMovedEvent OnRowMoved;
  TMovedEvent OnColumnMoved;
  TSizeEvent SurTailleColonneChangee;
  TSelectEvent OnRowHeightsChanged;
  TTopLeftEvent OnPreTopLeftChanged;
  THintEvent OnVespraHint;
  TVespraDrawCellEvent OnDrawCell;
  TSelectEvent SurSelection;
  TSelectEvent SurSuppression;
  TColEvent SurModification;
  TDeplacementEvent SurDeplacement;
  // False without a handler.
  TCreationEvent SurCreation;
  TSelectEvent SurSauverPointeurs;
  TSelectEvent SurRestaurerPointeurs;
  TRequeteEvent SurAccederAuPremier;
  TRequeteEvent SurAvancer;
  TRequeteEvent SurRequeteSelection;
  TRequeteEvent SurRequeteSuppression;
  TRequeteEvent SurRequeteModification;
  TRequeteEvent SurRequeteCreation;
  TRequeteEvent SurRequeteDeplacement;
  // With the grid as Sender; SurTerminerCreation true without a handler,
  // SurContinuerEdition the grid's own continuation.
  TVespraContinuerEditionProc SurContinuerEdition;
  TVespraTerminerEditionProc SurTerminerEdition;
  TVespraTerminerCreationProc SurTerminerCreation;
  // Before the list's own popup menu.
  TContextPopupEvent OnContextPopup;
  // Drags over the list or any of its parts, in the list's coordinates, the
  // source standing for the list when it is one of its parts.
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  // Used by the copy when set.
  Intf<IGestionExportCSVMultiListes> GestionExportCSVMultiListes;
  // The form sorts again (cursors moved, a double click) or inverts the sort
  // (a cursor dropped back on its own column).
  TTrisChangesEvent SurTrierColonnes;
  TTrisChangesEvent SurInverserTri;

  // --- Parts ------------------------------------------------------------------
  TVespraStringList* Grille() const { return FGrille.get(); }
  TNvAscenseurVListe* PanneauV() const { return FPanneauV; }
  TNvAscenseurHListe* PanneauH() const { return FPanneauH; }
  QWidget* BandeTri() const { return FBandeTri; }

  // --- Context menu -------------------------------------------------------------
  // The list's popup: a request from the keyboard opens it at the list's
  // top-left corner; one from the mouse only over a selected data row.
  // Requests it does not take go on to the parent only from inside the
  // grid's client area.
  TNvPopupMenu* PopupMenu = nullptr;
  // The context popup, created (a skinned popup) and made PopupMenu on the
  // first call.
  TNvPopupMenu* GetMenuContextuel();
  // Only stores the reference.
  void SetMenuContextuel(TNvPopupMenu* AMenu) { FMenuContextuel = AMenu; }

  // --- Drag -----------------------------------------------------------------------
  // The ghost's colours without a handler: the grid's CouleurSelection while
  // the point (screen) is over the grid's client area, else red during a
  // drag to delete and green otherwise; the text white.
  void CouleursFantomeParDefaut(QPoint pointEcran, TColor& fond, TColor& texte) const;
  // A drag's source as the list's handlers see it: the list itself for one
  // of its parts.
  QObject* SourceGlisser(QObject* source);

  // --- The grid's properties -----------------------------------------------------
  // Setting ColCount also refreshes the horizontal panel's range.
  int ColCount() const { return FGrille->ColCount(); }
  void SetColCount(int n);
  int RowCount() const { return FGrille->RowCount(); }
  void SetRowCount(int n) { FGrille->SetRowCount(n); }
  int FixedCols() const { return FGrille->FixedCols(); }
  void SetFixedCols(int n) { FGrille->SetFixedCols(n); }
  int FixedRows() const { return FGrille->FixedRows(); }
  void SetFixedRows(int n) { FGrille->SetFixedRows(n); }
  int DefaultColWidth() const { return FGrille->DefaultColWidth(); }
  void SetDefaultColWidth(int n) { FGrille->SetDefaultColWidth(n); }
  int DefaultRowHeight() const { return FGrille->DefaultRowHeight(); }
  void SetDefaultRowHeight(int n) { FGrille->SetDefaultRowHeight(n); }
  TListOptions Options() const { return FGrille->Options(); }
  void SetOptions(TListOptions options) { FGrille->SetOptions(options); }
  TVespraOptions VespraOptions() const { return FGrille->VespraOptions(); }
  void SetVespraOptions(TVespraOptions options) { FGrille->SetVespraOptions(options); }
  // The grid's state; the list itself stays enabled (its panels and band
  // keep working).
  bool Enabled() const { return FGrille->isEnabled(); }
  void SetEnabled(bool valeur) { FGrille->setEnabled(valeur); }

  // --- Layout -------------------------------------------------------------------
  void DisposerControles();
  TScrollStyle ScrollBars() const;
  void SetScrollBars(TScrollStyle style);
  // 1 + the columns' widths and lines (none after the last) + the vertical
  // panel's width when it shows (else 1) + 4 with a single border.
  int GetLargeurIdeale() const;
  int GetLargeurHorsColonnes() const;
  // The width column n must take for the list to fill its own width.
  int GetLargeurColIdealeParNum(int n) const;
  // 0 for an unknown name.
  int GetLargeurColIdealeParNom(const std::string& nom) const;
  // The grid's (bsNone once created).
  TBorderStyle BorderStyle() const { return FGrille->BorderStyle(); }
  void SetBorderStyle(TBorderStyle style) { FGrille->SetBorderStyle(style); }

  // --- Buttons ------------------------------------------------------------------
  bool AvecBouton(TypeBoutonListe type) const { return FPanneauV->BoutonVisible(type); }
  void SetAvecBouton(TypeBoutonListe type, bool avec) { FPanneauV->AfficherBouton(type, avec); }
  bool EstDeployee() const;
  void SetEstDeployee(bool valeur);
  bool EstStatistique() const;
  void SetEstStatistique(bool valeur);

  // --- Levels and sorts ---------------------------------------------------------
  int NombreNiveaux() const { return FNombreNiveaux; }
  void SetNombreNiveaux(int n);
  int NiveauCourant() const { return FNiveauCourant; }
  void SetNiveauCourant(int v);
  bool AvecBoutonSansCumul() const;
  void SetAvecBoutonSansCumul(bool avec);
  int NombreTris() const { return FNombreTris; }
  // Hides the cursors above n, shows the others, then rebuilds the sort
  // popup (created only for 2 cursors: one item per cursor).
  void SetNombreTris(int n);
  // Cursor 1 or 2, created on first use (null for another number).
  TCurseurTri* GetCurseurTri(int n);
  // Column name and label of cursor 1 or 2 (empty otherwise).
  std::string GetNomColParNumTri(int n) const;
  std::string GetLibelleParNumTri(int n) const;
  void SetNomColParNumTri(int n, const std::string& nom);
  void SetLibelleParNumTri(int n, const std::string& texte);
  TNvSkinPopupMenu* MenuTris() const { return FMenuTris; }
  // The column last clicked in the band.
  const std::string& NomColonneBande() const { return FNomColonneBande; }
  // Set while the user moves a cursor.
  bool ActionUtilisateurTri = false;
  // The cursors changed by the last action.
  TTrisChanges TrisChangesCourants() const { return FTrisChanges; }
  void AjouterTriChange(int numero) { FTrisChanges |= TTrisChanges(1u << numero); }
  void ViderTrisChanges() { FTrisChanges = 0; }
  // A cursor moved from column ancienne to nouvelle (AForcer: sort again):
  // dropped on the other cursor's column, the two swap and the form hears
  // of it once; dropped by the user on its own column, SurInverserTri;
  // otherwise SurTrierColonnes once the cursors sit on columns.
  void TrisChanges(TCurseurTri* ACurseur, bool AForcer, int ANouvelle, int AAncienne);
  // Band and grid abscissas (the scrolled columns shifted by the scroll).
  int AbscisseBandeVersGrille(int x) const;
  int AbscisseGrilleVersBande(int x) const;
  // Shows or hides a column, then lays the list out (cursors moved off a
  // hidden column).
  void SetColVisibleParNom(const std::string& nom, bool visible);

  TInfosZoneLibre& LibelleZoneLibre() { return *FZoneLibre; }
  TInfosLibelle& LibelleExtraction() { return *FLibelleExtraction; }
  TInfosLibelle& LibelleSelection() { return *FLibelleSelection; }
  // After the grid's own: the counters written, then the event.
  TSelectEvent SurAfficherInfos;

  // The hint of the data cell under a point of the grid's viewport: the
  // text (from SurAccederHint) when it does not fit its column (column
  // width - 4 < text width + indent) or SurAutoriserHint allows it; empty
  // otherwise, or outside the data cells, or while the grid shows no hint.
  // The grid's tool tip takes it (the hint manager shows the tool tip).
  std::string HintCelluleSous(QPoint point);
  // The last cell that showed a hint ((-1, -1) when none).
  TListCoord DerniereCelluleHint() const { return FDerniereCelluleHint; }

  // Every column width and row height of the grid times M / D (rounded).
  void ChangeScale(int M, int D);

  // Removes the grid's columns; with ACacher, a list shown is hidden first
  // and ARestauration shows it again when released (else null).
  void SupprimerToutesLesColonnes(bool ACacher, Intf<IRestaurationVisibilite>& ARestauration);

  // --- Commands -----------------------------------------------------------------
  void CopierListe();
  // The search window over the grid; a line chosen becomes the top row,
  // selected alone.
  void OuvrirRecherche();
  // The grid exported with that separator (the hint accessor and the image
  // text supplier answering picture cells).
  std::vector<std::string> ExporterLignes(char separateur);

  // The skin's colour set applied, then the creation row's colours
  // (CouleurCreation, CouleurTexteCreationSkin) written to the grid.
  void AppliquerSkinData(TNvbsSkinData* ASkinData);
  // The grid's CreateColor at each skin application (white).
  TColor CouleurCreation = clWhite;
  // The grid's CouleurTexteCreation at each skin application (the grid's
  // own when the list is made).
  TColor CouleurTexteCreationSkin = clBlack;

  // The colours of a set (the base set "Olive" until a skin applies).
  // The buttons' pictures (drawn in "Olive") are recoloured to it.
  void AppliquerCouleurs(const TJeuxCouleurs& jeu);
  const TJeuxCouleurs& JeuCouleurs() const { return FJeu; }
  // Whether a skin's set was applied (the base set alone until then).
  bool AvecSkin() const { return FAvecSkin; }

  // On a grid list whose owner is a skinned list (AspectSkinne set): that
  // list, else null; its skin's CouleurLegere (grey 128,128,128 before a
  // skin applies, white without a skinned owner); its colour set (else the
  // fallback set "Souris"); the grid's CouleurSelection.
  static TNvSkinListe* GetListeProprietaire(const TVespraCustomAbstractList* AListe);
  static TColor GetCouleurLegereListe(const TVespraCustomAbstractList* AListe);
  static void GetJeuxCouleursListe(const TVespraCustomAbstractList* AListe, TJeuxCouleurs& AJeu);
  static TColor GetCouleurSelectionListe(const TVespraCustomAbstractList* AListe);
  // The button's picture, drawn in "Olive", recoloured to the list's set.
  void RecolorerBouton(TNvFlatBoutonImage& bouton) const;
  // A picture drawn in "Olive" recoloured to the list's set.
  void RecolorerImage(TBitmap& image) const;

 protected:
  bool event(QEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;
  void dragEnterEvent(QDragEnterEvent* evenement) override;
  void dragMoveEvent(QDragMoveEvent* evenement) override;
  void dropEvent(QDropEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  // Creates the inner list (a descendant may create a subclass).
  virtual std::unique_ptr<TVespraStringList> CreerListe();

 private:
  void RelaisTopLeftChanged(QObject* Sender);
  void RelaisRowCountChanged(QObject* Sender);
  void RelaisColWidthsChanged(QObject* Sender);
  void RelaisDecalageHorizontal(QObject* Sender, int decalage);
  void AppliquerRegleCoins();
  // Both cursors back on their columns, each excluding the other's.
  void PlacerCurseurs();
  // The scrolled columns' shift: left of the first one shown less left of
  // the first non-fixed one.
  int DecalageBande() const;
  void ConstruireMenuTris();
  void ClicMenuTri(int numero);
  void SourisBande(int x, QPoint global);

  // A Qt child held here, so that it goes before the list's own parts.
  std::unique_ptr<TVespraStringList> FGrille;
  QWidget* FBandeTri = nullptr;
  TNvAscenseurVListe* FPanneauV = nullptr;
  TNvAscenseurHListe* FPanneauH = nullptr;
  int FNombreNiveaux = 0;
  int FNiveauCourant = 0;
  int FNombreTris = 0;
  TJeuxCouleurs FJeu;
  std::unique_ptr<TInfosZoneLibre> FZoneLibre;
  std::unique_ptr<TInfosLibelle> FLibelleExtraction;
  std::unique_ptr<TInfosLibelle> FLibelleSelection;
  void RelaisAfficherInfos(QObject* Sender);
  TListCoord FDerniereCelluleHint{-1, -1};
  void AnnulerHint();
  bool FAvecSkin = false;
  TCurseurTri* FCurseurs[2] = {};
  TNvSkinPopupMenu* FMenuTris = nullptr;
  TNvPopupMenu* FMenuContextuel = nullptr;
  void RelaisCouleursFantome(QObject* Sender, TColor& fond, TColor& texte);
  void RelierEvenements();
  void RelaisClick(QObject*) { OnClick(this); }
  void RelaisDblClick(QObject*) { OnDblClick(this); }
  void RelaisMouseEnter(QObject*);
  void RelaisMouseLeave(QObject*) { OnMouseLeave(this); }
  void RelaisSelectCell(QObject*, int c, int r, bool& possible) { OnSelectCell(this, c, r, possible); }
  void RelaisRowMoved(QObject*, int de, int vers) { OnRowMoved(this, de, vers); }
  void RelaisColumnMoved(QObject*, int de, int vers);
  void RelaisTailleColonneChangee(QObject*, int numero);
  void RelaisRowHeightsChanged(QObject*);
  void RelaisPreTopLeftChanged(QObject*, TListCoord a, TListCoord n) { OnPreTopLeftChanged(this, a, n); }
  std::string RelaisVespraHint(QObject*, int c, int r) { return OnVespraHint(this, c, r); }
  void RelaisSelection(QObject*) { SurSelection(this); }
  void RelaisSuppression(QObject*) { SurSuppression(this); }
  void RelaisModification(QObject*) { SurModification(this); }
  void RelaisDeplacement(QObject*, int b, uint32_t shift, int x, int y) { SurDeplacement(this, b, shift, x, y); }
  bool RelaisCreation(QObject*) { return SurCreation(this); }
  void RelaisSauverPointeurs(QObject*) { SurSauverPointeurs(this); }
  void RelaisRestaurerPointeurs(QObject*) { SurRestaurerPointeurs(this); }
  bool RelaisAccederAuPremier(QObject*, TListCoord c) { return SurAccederAuPremier(this, c); }
  bool RelaisAvancer(QObject*, TListCoord c) { return SurAvancer(this, c); }
  bool RelaisRequeteSelection(QObject*, TListCoord c) { return !SurRequeteSelection || SurRequeteSelection(this, c); }
  bool RelaisRequeteSuppression(QObject*, TListCoord c) {
    return !SurRequeteSuppression || SurRequeteSuppression(this, c);
  }
  bool RelaisRequeteModification(QObject*, TListCoord c) {
    return !SurRequeteModification || SurRequeteModification(this, c);
  }
  bool RelaisRequeteCreation(QObject*, TListCoord c) { return !SurRequeteCreation || SurRequeteCreation(this, c); }
  bool RelaisRequeteDeplacement(QObject*, TListCoord c);
  void RelaisDrawCell(QObject*, int c, int r, TRect& rect, TListVespraDrawState etat) {
    OnDrawCell(this, c, r, rect, etat);
  }
  void RelaisContinuerEdition(QObject*, TListCoord c, TypeToucheDeValidation touche, TListCoord& decalage);
  void RelaisTerminerEdition(QObject*) { SurTerminerEdition(FGrille.get()); }
  bool RelaisTerminerCreation(QObject*) { return !SurTerminerCreation || SurTerminerCreation(FGrille.get()); }
  bool FDestruction = false;
  bool AccepterGlisser(QDropEvent& evenement);
  std::string FNomColonneBande;
  TTrisChanges FTrisChanges = 0;
  // The data row a search chose.
  void ResultatRecherche(QObject* Sender);
  int FLigneRecherche = 0;
};

}  // namespace kc::ui
