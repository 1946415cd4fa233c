#pragma once
// TListeSelec: the selection list of the administration windows. A skinned
// frame around one skinned list (ListeChoix), a sort bar (PanelTri:
// "Cumul par : " and the sort choice) and its popup. The list knows nothing
// of the data: a content (TContenuSelec, ContenuSelec.h) answers every text,
// state and decision, and the container (IContainerListeSelec) is told of
// selections, validations, edits and sizes.
//
// The selection is kept as overrides over the content's own states: Coches
// (lines checked or selected by the user) and Decoches (lines unchecked by
// the user); GetSelection is Coches plus the lines the content says checked
// that are not in Decoches.

#include <QPointer>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/EnsembleInteger.h"
#include "core/base/PointeurMethode.h"
#include "core/xi/Listes.h"
#include "ui/controls/Frame.h"
#include "ui/controls/Graphique.h"
#include "ui/widgets/selection/ContenuSelec.h"

class QMenu;
class QTimer;
class QWheelEvent;

namespace kc::ui {

class TNvSkinListe;
class TVespraStringList;
class TVespraPanel;
class TNvLabel;
class TNvFlatBoutonImage;
class TNvSkinPopupMenu;
class TNvHintArrondiBlanc;
class TColonneListeSelec;
struct TControleParesseux;

// Makes the control of a lazy cell, parented to the grid.
struct IFabriqueControleParesseux : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6C1D8E0B-3F52-4B8F-A6C4-52D0B5E7A913}");
  virtual QWidget* Creer(QWidget* grille) = 0;
};
// True keeps the control when the list releases the hidden ones.
struct IGardienControleParesseux : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{0F7A5B2C-91D4-4E36-8B1E-7C3A6D2F4E58}");
  virtual bool Garder(TControleParesseux* objet) = 0;
};
// A control a content embeds in a cell, created only when its cell is painted.
struct TControleParesseux {
  TRect Rect{};
  QPointer<QWidget> Controle;
  Intf<IFabriqueControleParesseux> Fabrique;
  Intf<IGardienControleParesseux> Gardien;
};
// Writes the creation, freeing and keeping of lazy controls to standard error.
extern bool TraceControlesParesseux;

// Empties a popup menu (its items freed).
void ViderMenuPopup(QMenu& menu);

using TSurChoixTriListeSelec = TPointeurMethode<void(TListeSelec* liste, int numero)>;
using TSurClicDroitListeSelec = TPointeurMethode<void(TListeSelec* liste, int ligne, int colonne)>;
using TFournirPopupMenuListeSelec =
    TPointeurMethode<QMenu*(TListeSelec* liste, const std::vector<int32_t>& coches, const std::vector<int32_t>& decoches)>;
using TFournirCurseurListeSelec =
    TPointeurMethode<Qt::CursorShape(TListeSelec* liste, int ligne, int colonne, Qt::CursorShape courant)>;

class TListeSelec : public TNvSkinFrame {
 public:
  TListeSelec(QWidget* owner, IContainerListeSelec* container);
  ~TListeSelec() override;

  // --- Parts --------------------------------------------------------------------
  TNvSkinListe* ListeChoix() const { return FListeChoix; }
  TVespraStringList* Grille() const;
  TVespraPanel* PanelTri() const { return FPanelTri; }
  TNvFlatBoutonImage* BoutonPopupTri() const { return FBoutonPopupTri; }
  TNvLabel* LabelPar() const { return FLabelPar; }
  TNvLabel* LabelTri() const { return FLabelTri; }
  TNvSkinPopupMenu* PopupTri() const { return FPopupTri; }
  TContenuSelec* Contenu() const { return FContenu; }
  IContainerListeSelec* Container() const { return FContainer.get(); }

  // --- State ----------------------------------------------------------------------
  int32_t NbLignes = 0;
  TypeEnsembleInteger Coches;
  TypeEnsembleInteger Decoches;
  int32_t HauteurMin = 0;
  int32_t LargeurMax = INT32_MAX;
  int32_t HauteurMax = INT32_MAX;
  TypeOptionsListeSelec Options = 0;
  TypeListeInteger ColonnesEditables;
  TypeListeInteger ColonnesNouveau;
  TypeListeInteger ColonnesEditablesClic;
  int32_t ColonneTri1 = -1;
  int32_t ColonneTri2 = -1;
  int32_t NbLignesMin = 2;
  // "Nouveau" both.
  std::string LibelleCreationCourt;
  std::string LibelleCreationLong;
  int32_t LargeurMinColonne = 10;
  bool RechercheOrdonnee = true;
  int32_t RechercheDebut = 0;
  int32_t RechercheColonne = -1;
  int32_t LigneEnteteCoche = -1;
  TypeEtatCoche EtatCocheGlobal = cEtatPseudoCoche;
  uint32_t TickDernierClic = 0;
  bool DoubleClicValide = false;
  bool DoubleClicAutorise = true;
  int32_t ColonneCourante = 0;
  int32_t LigneCourante = 0;
  std::string TexteFantome;
  bool Deployee = false;
  std::vector<double> HauteursEntete;
  int32_t NbLignesMax = 25;
  std::vector<int32_t> LargeursColonnes;
  TypeListeInteger IdsColonnes;

  TSurChoixTriListeSelec SurChoixTri;
  TSurClicDroitListeSelec SurClicDroit;
  TFournirPopupMenuListeSelec FournirPopupMenu;
  TFournirCurseurListeSelec FournirCurseur;

  // --- Operations -------------------------------------------------------------------
  // Detaches, moves to (left, top), takes the panel's anchors with a container,
  // and parents itself to the panel.
  void Placer(QWidget* panel, int left, int top);
  // One factor per header line (height Floor(default row height x factor)).
  void SetLignesEntete(const std::vector<double>& facteurs);
  // A positive width is a weight, a negative one a fixed width; below
  // LargeurMinColonne in absolute value it is raised keeping its sign; 0
  // keeps the old width at that position.
  void SetColonnes(const std::vector<int32_t>& ids, const std::vector<int32_t>& largeurs);
  void SetColonnesEditables(const std::vector<int32_t>& cellules, const std::vector<int32_t>& nouveau);
  bool SetContenu(TContenuSelec* contenu, TypeOptionsListeSelec options);
  TContenuSelec* ExtraireContenu();
  bool Actualiser(bool restaurer);
  std::vector<int32_t> GetSelection();
  void SetSelection(const std::vector<int32_t>& lignes);
  TypeEtatCoche EtatLigne(int ligne);
  // genre 0 uncheck, 1 check, 2 back to the content's state.
  void Cocher(int ligne, int genre);
  void SetChoixTri(const std::vector<std::string>& libelles, int numeroCourant, TSurChoixTriListeSelec surChoix,
                   const std::string& titre);
  void SetLibelleTri(const std::string& texte);
  void SetHauteurMin(int h);
  void SetHauteurMax(int h);
  void SetNbLignesMax(int n);
  void SetParametresRecherche(bool ordonnee, int debut, int colonne);
  TRect RectCellule(int colonne, int ligne);
  void RendreVisible(int ligne);
  TRect RectLigne(int ligne);
  void AppliquerStyleCompact(bool deuxAscenseurs);
  void AfficherBulle(const std::string& texte);
  TNvHintArrondiBlanc* Bulle() const { return FBulle; }
  TColor CouleurDeNiveau(int niveau) const;

  // --- Sizes --------------------------------------------------------------------------
  // Columns x line width + vertical panel width + border allowance (+ the
  // check column's picture width + line width + 2).
  int PartieFixe() const;
  int LargeurTotale() const;
  // Shares the width by weight (unless a weighted column would fall below
  // LargeurMinColonne: nothing changes).
  void AjusterColonnes(int largeur);
  // Sizes the list for its lines; hauteurImposee >= 0 replaces the height.
  void MettreEnPage(int hauteurImposee = -1, bool recalculerNbLignesMax = false);
  // The height MettreEnPage asks for (before the bounds).
  int HauteurCalculee() const;
  int HauteurEntete(int entete) const;

  // --- Lines and grid rows ------------------------------------------------------------
  int NbEntetes() const { return int(HauteursEntete.size()); }
  int LigneDeRangee(int rangee) const;
  int RangeeDeLigne(int ligne) const;
  // The header number of a negative line (-1 for the creation line).
  int EnteteDeLigne(int ligne) const;
  // The identifier at a grid column (-1 for the check column, -2 outside).
  int IdDeColonneGrille(int colonneGrille) const;
  int ColonneGrilleDeId(int id) const;

  // --- Interaction --------------------------------------------------------------------
  // The drop target under a point of the screen: a line of the grid (after
  // the last one outside the cells) with dansLaListe, -1 over another
  // control; false over the drag ghost or no control (no drop).
  bool CibleDepot(QPoint ecran, int& ligne, bool& dansLaListe) const;
  bool Valider();
  bool PeutValider();
  // True when an edit was accepted.
  bool ModifierCellule(int colonne, int ligne);
  void ModifierLigne();
  void CreerLigne();
  void SupprimerSelection();
  // The typed-text search: a grid row without check boxes, the line with.
  int Rechercher(const std::string& texte);
  // A click on a cell in check-box or no-selection mode (colonne: identifier,
  // -1 the check column).
  void ClicCellule(int ligne, int colonne, bool doubleClic);
  // Check toggling: mode 0 a click, mode 1 SetSelection.
  void Basculer(int ligne, int mode);
  // Lazy embedded controls (queued by the contents' cells).
  void RelacherControles();
  // Before a scroll: the controls released once, the timer (re)armed for 500 ms.
  void AvantDefilement();
  // A wheel step forwarded by the hosting window: a scroll step, the grid
  // gets the wheel, and the timer ends 50 ms later.
  void MoletteTransmise(QWheelEvent* evenement);
  // Queued by the contents' cells: create the control of a lazy object
  // (named "_" + numero + "_" + its class when numero >= 0), or move and
  // show it.
  void CreerControleParesseux(TControleParesseux* objet, int numero);
  void PlacerControleParesseux(TControleParesseux* objet);
  std::vector<TControleParesseux*> ControlesParesseux;
  void FinDefilement();
  bool EnDefilement() const { return FEnDefilement; }
  QTimer* TimerDefilement() const { return FTimerDefilement; }

  // --- For derived lists ----------------------------------------------------------------
  virtual void AppliquerOptions();
  virtual void SurSelectionChangee() {}
  virtual void DessinerEntete(int entete, int colonne, TCanvas& canvas, const TRect& rect);

  // The cell drawing of the columns.
  void DessinerCelluleSelec(int idColonne, int rangee, TRect& rect, TListVespraDrawState etat);
  // Whether a cell is editable (drawing and line edits).
  bool CelluleEditable(int idColonne, int ligne);
  const TNvPngImage& ImageCoche(int index) const { return FImagesCoche[index]; }

 protected:
  // The sort button's picture and the sort bar's bevels in CouleurMoyen1 of
  // the skin's colour set.
  void InitialiserSkinData(TNvbsSkinData* ASkinData) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void ConstruireColonnes();
  // True when the content asked to take its sets (and for a refresh).
  bool ChangementSelection(bool change);
  void ChangementLigne(int ligne, bool change);
  void Exclusivite(int ligne);
  void StockerEnsembles(const std::vector<int32_t>& coches, const std::vector<int32_t>& decoches);
  void SurSelectionGrille(QObject* sender);
  bool SurRequeteSelectionGrille(QObject* sender, TListCoord cellule);
  bool SurRequeteCreationGrille(QObject* sender, TListCoord cellule);
  bool SurRequeteSuppressionGrille(QObject* sender, TListCoord cellule);
  void SurSuppressionGrille(QObject* sender);
  bool SurRequeteDeplacementGrille(QObject* sender, TListCoord cellule);
  std::string SurInfoFantomeGrille(QObject* sender, int col, int row);
  void SurDeplacementGrille(QObject* sender, int bouton, uint32_t shift, int x, int y);
  void SurCouleursFantomeGrille(QObject* sender, TColor& fond, TColor& texte);
  std::string SurAccederHintListe(QObject* sender, int colonne, int ligne, std::string& nomCol, int& largeurSup);
  bool SurAutoriserHintListe(QObject* sender, int ligne, const std::string& nomCol);
  int SurParseurGrille(QObject* sender, const std::string& texte);
  void SurDoubleClicGrille(QObject* sender);
  void SurTrierColonnesListe(QObject* sender, uint8_t tris);
  void SurBoutonCrayon(QObject* sender);
  void SurBoutonPoubelle(QObject* sender);
  void SurBoutonDeploiement(QObject* sender);
  void SurBoutonPopupTri(QObject* sender);
  void SurPopupTriClick(QObject* sender);
  void SurAvantDefilementGrille(QObject* sender);
  void SurAscenseurRelache(QObject* sender);
  void MettreAJourLibelleSelection();
  std::vector<int32_t> VersVecteur(const TypeEnsembleInteger& e) const;
  template <class F>
  bool EssayerEdition(int genre, F&& f);

  TContenuSelec* FContenu = nullptr;
  Intf<IContainerListeSelec> FContainer;
  TNvSkinListe* FListeChoix = nullptr;
  TVespraPanel* FPanelTri = nullptr;
  TNvFlatBoutonImage* FBoutonPopupTri = nullptr;
  TNvLabel* FLabelPar = nullptr;
  TNvLabel* FLabelTri = nullptr;
  TNvSkinPopupMenu* FPopupTri = nullptr;
  TNvHintArrondiBlanc* FBulle = nullptr;
  QTimer* FTimerDefilement = nullptr;
  TNvPngImage FImagesCoche[5];
  bool FEnDefilement = false;
  bool FEnMiseEnPage = false;
  bool FAvecChoixTri = false;
  bool FEnEditionGrille = false;
  bool FEditionAcceptee = false;
  bool FSynchroSelection = false;
  // The modifiers of the grid's last mouse or key event.
  Qt::KeyboardModifiers FEtatTouches;
};

}  // namespace kc::ui
