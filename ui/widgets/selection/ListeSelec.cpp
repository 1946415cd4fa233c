/*
 * Keeps a grid in step with a content object, which supplies lines, texts and states, while the
 * Coches and Decoches sets hold the user's choices on top of those states. SetContenu attaches and
 * fills the content, then builds the columns, applies the options and lays out. Later changes go
 * through Actualiser, which refills, or through Basculer and Cocher, which lead to
 * ChangementSelection, where the content may adjust the sets before the grid and the container
 * learn of them. FEnMiseEnPage and FSynchroSelection keep layout and selection from calling
 * themselves back.
 */
#include "ui/widgets/selection/ListeSelec.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/langue/ChainesRessources.h"
#include "core/base/MethodesMathematique.h"
#include "ui/controls/FlatBoutonImage.h"
#include "ui/controls/Hint.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/list/AscenseursListe.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/list/SkinListe.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"
#include "ui/widgets/NvLabel.h"
#include "ui/widgets/selection/ColonneListeSelec.h"
#include "ui/widgets/selection/VespraPanel.h"

namespace kc::ui {

// Settles options that exclude one another: check boxes replace the grid's own selection, so they
// add oslSansSelection and drop oslMultiSelection, and oslSuppression drops oslDeplacement. Code
// that tests Options relies on this having run.
TypeOptionsListeSelec NormaliserOptionsListeSelec(TypeOptionsListeSelec options) {
  if ((options & oslCoches) != 0) options = (options | oslSansSelection) & ~TypeOptionsListeSelec(oslMultiSelection);
  if ((options & oslSuppression) != 0) options &= ~TypeOptionsListeSelec(oslDeplacement);
  return options;
}

bool TContenuSelec::DessinerCoche(TListeSelec* liste, int ligne, const TRect& rect, TypeEtatCoche, TCanvas&) {
  if (!SansCoche(ligne)) return true;
  TRect r = rect;
  liste->DessinerCelluleSelec(-1, liste->RangeeDeLigne(ligne), r, 0);
  return false;
}

// This default does not touch the bool. SurAutoriserHintListe passes it in as false, so a content
// must override the method to have the hint authorised there.
void TContenuSelec::TexteBulle(TListeSelec* liste, int colonne, int ligne, bool&, std::string& texte) {
  if (ligne >= 0 || ligne == -1) {
    TypeFondCellule fond = cFondInchangeCellule;
    TexteCellule(liste, colonne, ligne, fond, texte);
  } else {
    TexteEntete(liste, colonne, texte);
  }
}

namespace liste_selec {

// Loaded by position into FImagesCoche, so the order must stay that of the enum below.
constexpr const char* NomsImagesCoche[5] = {"CocheGrise", "COCHEVERTE", "CocheGriseAvecCadre", "COCHEVERTEAVECCADRE",
                                            "CocheVideAvecCadre"};
// The first two images serve the lines, the three with a frame serve the global box in the header.
enum : int { ImgCocheGrise, ImgCocheVerte, ImgCocheGriseCadre, ImgCocheVerteCadre, ImgCocheVideCadre };

}  // namespace liste_selec

using namespace liste_selec;

// --- Construction ----------------------------------------------------------------

TListeSelec::TListeSelec(QWidget* owner, IContainerListeSelec* container) : TNvSkinFrame(owner), FContainer(container) {
  resize(226, 304);
  LibelleCreationCourt = LibelleCreationLong = rs::ListeSelec_RS_Nouveau();
  FPanelTri = new TVespraPanel(this);
  FPanelTri->setGeometry(0, 0, 226, 17);
  FPanelTri->SetCaption("");
  FBoutonPopupTri = new TNvFlatBoutonImage(FPanelTri);
  FBoutonPopupTri->ChargerBitmapRessource("ChoixFamille");
  FBoutonPopupTri->setGeometry(0, 0, 25, 17);
  FBoutonPopupTri->OnClick = TNotifyEvent(this, &TListeSelec::SurBoutonPopupTri);
  const TFont tahoma{"Tahoma", 8, clBlack, 0};
  FLabelPar = new TNvLabel(FPanelTri);
  FLabelPar->SetFont(tahoma);
  FLabelPar->SetColor(FPanelTri->Color());
  FLabelPar->SetAutoSize(true);
  // QRect::right() is the last pixel inside, so + 1 gives the outer edge and + 3 the gap: a button
  // 25 wide at 0 puts the label at 28.
  FLabelPar->move(FBoutonPopupTri->geometry().right() + 1 + 3, 1);
  FLabelTri = new TNvLabel(FPanelTri);
  FLabelTri->SetFont(tahoma);
  FLabelTri->SetTransparent(true);
  FLabelTri->SetAutoSize(true);
  // Also places FLabelTri, so both labels must exist by now.
  SetLibelleTri(rs::ListeSelec_RS_CumulPar());
  FPanelTri->hide();

  FPopupTri = new TNvSkinPopupMenu(this);
  FPopupTri->SetMenuItemHeight(21);
  FPopupTri->SetSeparatorHeight(21);
  FPopupTri->SetFlatMenu(true);
  FPopupTri->SetFontName("Arial");
  FPopupTri->SetFontSize(9);
  FPopupTri->SetRayonCourbure(8);

  FListeChoix = new TNvSkinListe(this);
  FListeChoix->setGeometry(0, 0, 226, 304);
  TVespraStringList* g = Grille();
  g->Font = TFont{"Arial", 8, clBlack, 0};
  g->SetColCount(1);
  g->SetRowCount(6);
  g->SetFixedRows(0);
  g->SetFixedCols(0);
  g->SetDefaultColWidth(150);
  g->SetDefaultRowHeight(18);
  g->SetOptions(TListOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                             goThumbTracking));
  g->SetFixedColor(0xE5FEFE);
  g->SetCreateColor(clWhite);
  FListeChoix->SetScrollBars(TScrollStyle::ssVertical);
  FListeChoix->LibelleSelection().SetVisible(false);
  FListeChoix->LibelleExtraction().SetVisible(false);
  g->SurSelection = TSelectEvent(this, &TListeSelec::SurSelectionGrille);
  g->SurRequeteSelection = TRequeteEvent(this, &TListeSelec::SurRequeteSelectionGrille);
  g->SurRequeteCreation = TRequeteEvent(this, &TListeSelec::SurRequeteCreationGrille);
  g->SurRequeteSuppression = TRequeteEvent(this, &TListeSelec::SurRequeteSuppressionGrille);
  g->SurSuppression = TSelectEvent(this, &TListeSelec::SurSuppressionGrille);
  g->SurRequeteDeplacement = TRequeteEvent(this, &TListeSelec::SurRequeteDeplacementGrille);
  g->SurAccederInfoFantome = TChaineEvent(this, &TListeSelec::SurInfoFantomeGrille);
  g->SurParseur = TParseurEvent(this, &TListeSelec::SurParseurGrille);
  g->OnDblClick = TNotifyEvent(this, &TListeSelec::SurDoubleClicGrille);
  g->SurDeplacement = TDeplacementEvent(this, &TListeSelec::SurDeplacementGrille);
  g->SurAccederCouleursFantome = TColorEvent(this, &TListeSelec::SurCouleursFantomeGrille);
  FListeChoix->SurAccederHint = TSurAccederHintEvent(this, &TListeSelec::SurAccederHintListe);
  FListeChoix->SurAutoriserHint = TSurAutoriserHintEvent(this, &TListeSelec::SurAutoriserHintListe);
  // Mouse events reach the viewport and keys may reach the grid itself, so eventFilter is
  // installed on both.
  g->viewport()->installEventFilter(this);
  g->installEventFilter(this);
  FListeChoix->SurTrierColonnes = TTrisChangesEvent(this, &TListeSelec::SurTrierColonnesListe);

  for (int i = 0; i < 5; ++i) FImagesCoche[i].ChargerRessource(NomsImagesCoche[i]);

  FTimerDefilement = new QTimer(this);
  // Single shot: each start pushes the deadline back, and FinDefilement runs once when the
  // scrolling has paused.
  FTimerDefilement->setSingleShot(true);
  QObject::connect(FTimerDefilement, &QTimer::timeout, this, [this] { FinDefilement(); });

  // One column of identifier 0 filling the grid.
  IdsColonnes.Assign({0});
  LargeursColonnes = {std::max(LargeurMinColonne, FListeChoix->width() - PartieFixe())};
  ConstruireColonnes();
}

TListeSelec::~TListeSelec() {
  // The bubble is created without a parent, so nothing else would free it here. FContenu is not
  // freed: it stays with whoever supplied it.
  delete FBulle;
  FBulle = nullptr;
  // The grid's events point here: it goes first.
  delete FListeChoix;
  FListeChoix = nullptr;
}

TVespraStringList* TListeSelec::Grille() const { return FListeChoix->Grille(); }

// --- Lines, rows, columns ----------------------------------------------------------

int TListeSelec::LigneDeRangee(int rangee) const { return rangee - Grille()->FixedRows(); }
int TListeSelec::RangeeDeLigne(int ligne) const { return ligne + Grille()->FixedRows(); }

// Headers are numbered upwards from the data, 0 being the nearest. With a creation row, line -2
// gives 0, line -3 gives 1 and the creation line gives -1; without one, line -1 gives 0. A
// negative result means that the line is no header.
int TListeSelec::EnteteDeLigne(int ligne) const {
  return (Options & oslCreation) != 0 ? -2 - ligne : -1 - ligne;
}

// The argument counts displayed columns from 0, the grid's ranks from 1. The answer is -1 for the
// check column and -2 for a column that is not a TColonneListeSelec.
int TListeSelec::IdDeColonneGrille(int colonneGrille) const {
  const TVespraStringList* g = Grille();
  auto* c = dynamic_cast<TColonneListeSelec*>(g->Colonne(g->NumColParRangAffiche(colonneGrille + 1)));
  return c ? c->Id : -2;
}

// Here -1 means that no displayed column has the identifier, whereas as an identifier -1 is the
// check column.
int TListeSelec::ColonneGrilleDeId(int id) const {
  const TVespraStringList* g = Grille();
  for (int i = 0; i < g->ColCount(); ++i)
    if (IdDeColonneGrille(i) == id) return i;
  return -1;
}

std::vector<int32_t> TListeSelec::VersVecteur(const TypeEnsembleInteger& e) const { return e.Items(); }

// --- Columns and sizes ---------------------------------------------------------------

int TListeSelec::PartieFixe() const {
  // The width that the columns cannot share: one separator for each entry of LargeursColonnes, the
  // side panel, 4 pixels for a single border and, in check mode, the check column with its
  // separator. AjusterColonnes subtracts it and LargeurTotale adds it.
  const TVespraStringList* g = Grille();
  const int ligne = g->ListLineWidth();
  int fixe = int(LargeursColonnes.size()) * ligne + TNvSkinListe::LargeurPanneau +
             (g->BorderStyle() == TBorderStyle::bsSingle ? 4 : 0);
  if ((Options & oslCoches) != 0) fixe += FImagesCoche[ImgCocheVerte].Width() + ligne + 2;
  return fixe;
}

int TListeSelec::LargeurTotale() const {
  int total = PartieFixe();
  // A negative width marks a column of fixed size, so the absolute value is what shows on screen.
  for (int l : LargeursColonnes) total += std::abs(l);
  return total;
}

// A width of 0, or one left out, keeps what the column at that position had, whatever its
// identifier. A negative width is fixed and a positive one stretches. Both are raised to
// LargeurMinColonne in size, with the sign kept.
void TListeSelec::SetColonnes(const std::vector<int32_t>& ids, const std::vector<int32_t>& largeurs) {
  IdsColonnes.Assign(std::span<const int32_t>(ids.data(), ids.size()));
  std::vector<int32_t> nouvelles(ids.size(), LargeurMinColonne);
  for (size_t i = 0; i < ids.size(); ++i) {
    const int32_t l = i < largeurs.size() ? largeurs[i] : 0;
    if (l == 0 && i < LargeursColonnes.size())
      nouvelles[i] = LargeursColonnes[i];
    else if (std::abs(l) < LargeurMinColonne)
      nouvelles[i] = l < 0 ? -LargeurMinColonne : LargeurMinColonne;
    else
      nouvelles[i] = l;
  }
  LargeursColonnes = nouvelles;
  int total = LargeurTotale();
  // The last stretchable column takes what is missing: with a minimum of 300 and a total of 260 it
  // gains 40. If the columns are all fixed, the widths stay as they are.
  if (total < minimumWidth()) {
    for (size_t i = LargeursColonnes.size(); i-- > 0;)
      if (LargeursColonnes[i] > 0) {
        LargeursColonnes[i] += minimumWidth() - total;
        break;
      }
  }
  auto estId = [&](int32_t id) { return IdsColonnes.IndexOf(id) >= 0; };
  // The sort columns must name existing columns. One that is gone is replaced by the first column;
  // the second sort then takes the first column that differs from it: with columns 3 and 5 and a
  // first sort on 3, it becomes 5.
  if (!estId(ColonneTri1)) ColonneTri1 = ids.empty() ? -1 : ids[0];
  if (!estId(ColonneTri2)) {
    if (ids.size() < 2)
      ColonneTri2 = -1;
    else
      ColonneTri2 = ids[0] == ColonneTri1 ? ids[1] : ids[0];
  }
  ConstruireColonnes();
  const bool ancien = FEnMiseEnPage;
  // While the flag is up, resizeEvent does not share the widths out again and so keeps those just
  // set. The former value is restored because the call may come from within a layout.
  FEnMiseEnPage = true;
  resize(LargeurTotale(), height());
  FEnMiseEnPage = ancien;
}

void TListeSelec::SetColonnesEditables(const std::vector<int32_t>& cellules, const std::vector<int32_t>& nouveau) {
  ColonnesEditables.Assign(std::span<const int32_t>(cellules.data(), cellules.size()));
  ColonnesNouveau.Assign(std::span<const int32_t>(nouveau.data(), nouveau.size()));
  ConstruireColonnes();
}

void TListeSelec::ConstruireColonnes() {
  TVespraStringList* g = Grille();
  // Removing the columns loses the sort, so the names of the two sort columns are saved here and
  // set again once the new columns exist.
  const std::string tri1 = FListeChoix->GetNomColParNumTri(1);
  const std::string tri2 = FListeChoix->GetNomColParNumTri(2);
  g->SupprimerToutesLesColonnes();
  if ((Options & oslCoches) != 0) {
    std::string titre;
    if (FContenu) FContenu->TitreColonne(this, -1, titre);
    g->AjouterColonne(std::make_unique<TColonneListeSelec>(this, -1, "Check",
                                                           FImagesCoche[ImgCocheVerte].Width() + 2, titre));
  }
  for (int i = 0; i < IdsColonnes.Count(); ++i) {
    const int id = IdsColonnes[i];
    std::string nom;
    if (FContenu) FContenu->NomColonne(id, nom);
    // Columns are found again by name, for the sort and for the hints, so one must exist and
    // differ between columns. The fallback joins class name and identifier: column 0 without
    // content is "TContenuSelec_0".
    if (nom.empty()) nom = std::string(FContenu ? FContenu->ClassName() : "TContenuSelec") + "_" + std::to_string(id);
    std::string titre;
    if (FContenu) FContenu->TitreColonne(this, id, titre);
    const int largeur = i < int(LargeursColonnes.size()) ? std::abs(LargeursColonnes[i]) : LargeurMinColonne;
    g->AjouterColonne(std::make_unique<TColonneListeSelec>(this, id, nom, largeur, titre));
  }
  // The content is called once its columns are in place and before the sort is restored.
  if (FContenu) FContenu->SurColonnesConstruites(this);
  if (!tri1.empty()) FListeChoix->SetNomColParNumTri(1, tri1);
  if (!tri2.empty()) FListeChoix->SetNomColParNumTri(2, tri2);
  FListeChoix->SurTrierColonnes = TTrisChangesEvent(this, &TListeSelec::SurTrierColonnesListe);
}

// Shares the given width among the stretchable columns in proportion to their present widths.
// Nothing changes if there are none, or if one would fall below LargeurMinColonne.
void TListeSelec::AjusterColonnes(int largeur) {
  int fixe = 0, total = 0;
  // Negative widths add up in fixe, positive ones in total.
  for (int l : LargeursColonnes) (l < 0 ? fixe : total) += std::abs(l);
  if (total <= 0) return;
  const int partieFixe = PartieFixe();
  // What the stretchable columns may use. Taking at least fixe before subtracting it keeps the
  // result from going below zero, and the list's minimum width counts even when a smaller width is
  // asked for.
  const int libre = std::max({largeur - partieFixe, minimumWidth() - partieFixe, fixe}) - fixe;
  std::vector<int32_t> nouvelles = LargeursColonnes;
  int reparti = 0, derniere = -1;
  for (size_t i = 0; i < nouvelles.size(); ++i) {
    if (nouvelles[i] <= 0) continue;
    nouvelles[i] = int32_t(std::lround(double(libre) * LargeursColonnes[i] / total));
    if (nouvelles[i] < LargeurMinColonne) return;  // every width kept
    reparti += nouvelles[i];
    derniere = int(i);
  }
  // The last stretchable column absorbs the rounding: three columns of 100 sharing 200 round to 67
  // each, 201 in all, so the last one ends at 66. It is then checked against the minimum once
  // more.
  nouvelles[derniere] += libre - reparti;
  if (nouvelles[derniere] < LargeurMinColonne) return;
  LargeursColonnes = nouvelles;
  ConstruireColonnes();
}

int TListeSelec::HauteurEntete(int entete) const {
  const int defaut = Grille()->DefaultRowHeight();
  // A factor of the default row height: 1.5 on 18 pixels gives 27. Zero or a negative factor gives
  // the default height. The index must lie within HauteursEntete.
  const double f = HauteursEntete[entete];
  if (f < 1.4e-45) return defaut;
  return int(std::floor(defaut * f + 1.4e-45));
}

int TListeSelec::HauteurCalculee() const {
  const TVespraStringList* g = Grille();
  int h = 0;
  for (int i = 0; i < NbEntetes(); ++i) h += HauteurEntete(i);
  if ((Options & oslCreation) != 0) h += g->DefaultRowHeight();
  const TScrollStyle barres = FListeChoix->ScrollBars();
  if (barres == TScrollStyle::ssHorizontal || barres == TScrollStyle::ssBoth) h += 16;
  const int courante = g->CouranteDefinie() ? LigneDeRangee(g->Courante().Y) : -1;
  const int lignes = std::max(NbLignesMin, std::min(NbLignes, std::max(NbLignesMax, courante + 1)));
  h += lignes * (g->DefaultRowHeight() + g->ListLineWidth());
  if (FAvecChoixTri) h += FPanelTri->height();
  return h + g->ListLineWidth();
}

void TListeSelec::MettreEnPage(int hauteurImposee, bool recalculerNbLignesMax) {
  // Resizing the list or calling the container may ask for another layout; such a call returns at
  // once.
  if (FEnMiseEnPage) return;
  FEnMiseEnPage = true;
  TVespraStringList* g = Grille();
  FPanelTri->setVisible(FAvecChoixTri);
  const int fixes = NbEntetes() + ((Options & oslCreation) != 0 ? 1 : 0);
  // At least one data row is kept, so an empty list shows a blank row. SurSelectionGrille discards
  // a selection of that row.
  g->SetRowCount(fixes + std::max(NbLignes, 1));
  g->SetFixedRows(fixes);
  if (NbLignes == 0) g->SetRowCount(fixes + 1);
  // Header 0 is the lowest one. With two headers and a creation row, fixes is 3: header 0 is row 1
  // and header 1 is row 0, which agrees with EnteteDeLigne.
  for (int i = 0; i < NbEntetes(); ++i) g->SetRowHeights(fixes - 1 - ((Options & oslCreation) != 0) - i, HauteurEntete(i));
  TListOptions o = g->Options();
  if ((Options & oslSansLignesVerticales) != 0)
    o &= ~TListOptions(goVertLine | goFixedVertLine);
  else
    o |= goVertLine | goFixedVertLine;
  g->SetOptions(o);
  if ((Options & oslCoches) == 0 && (Options & oslSansSelection) == 0) {
    TypeEnsembleCardinal s;
    // Grid rows count from 1 in this set, lines from 0. The flag raised below keeps
    // SurSelectionGrille from taking the write for a user's choice.
    for (int32_t l : Coches)
      if (l >= 0 && l < NbLignes) s.Add(uint32_t(l + 1));
    FSynchroSelection = true;
    g->DefinirSelection(s);
    FSynchroSelection = false;
  }
  int largeur = LargeurTotale();
  // A negative hauteurImposee asks for the computed height. The maximum is applied last, so it
  // wins over the minimum if the two cross.
  int hauteur = hauteurImposee >= 0 ? hauteurImposee : HauteurCalculee();
  hauteur = std::min(HauteurMax, std::max(HauteurMin, hauteur));
  largeur = std::min(LargeurMax, largeur);
  if (FContainer)
    FContainer->SurTaille(this, largeur, hauteur);
  else
    resize(largeur, hauteur);
  // Reads width() again, since the container is free to grant another width than the one proposed.
  if ((Options & oslLargeursFixes) == 0) AjusterColonnes(width());
  if (recalculerNbLignesMax) NbLignesMax = std::max(NbLignesMin, g->VisibleRowCount());
  FEnMiseEnPage = false;
  // Qt sends no resize event when the size is unchanged, yet the sort bar may have appeared or
  // gone, so the children are placed by a direct call. The flag is already down by then, otherwise
  // the columns would not follow.
  QResizeEvent e(size(), size());
  resizeEvent(&e);
}

void TListeSelec::resizeEvent(QResizeEvent* evenement) {
  TNvSkinFrame::resizeEvent(evenement);
  // isVisibleTo also counts the sort bar when the list itself is not shown yet; isVisible would
  // then answer false and leave no room for it.
  const int haut = FPanelTri->isVisibleTo(this) ? FPanelTri->height() : 0;
  FPanelTri->setGeometry(0, 0, width(), FPanelTri->height());
  FListeChoix->setGeometry(0, haut, width(), std::max(0, height() - haut));
  if (!FEnMiseEnPage && (Options & oslLargeursFixes) == 0 && FContenu) {
    // The flag keeps a size change during the adjustment from starting a second one.
    FEnMiseEnPage = true;
    AjusterColonnes(width());
    FEnMiseEnPage = false;
  }
}

void TListeSelec::SetLignesEntete(const std::vector<double>& facteurs) {
  // Just the number of rows is brought up to date here; the header heights are applied by the next
  // MettreEnPage.
  HauteursEntete = facteurs;
  TVespraStringList* g = Grille();
  const int fixes = NbEntetes() + ((Options & oslCreation) != 0 ? 1 : 0);
  g->SetRowCount(fixes + std::max(NbLignes, 1));
  g->SetFixedRows(fixes);
}

void TListeSelec::SetHauteurMin(int h) { HauteurMin = h; }
void TListeSelec::SetHauteurMax(int h) { HauteurMax = h; }
void TListeSelec::SetNbLignesMax(int n) { NbLignesMax = n; }

void TListeSelec::SetParametresRecherche(bool ordonnee, int debut, int colonne) {
  RechercheOrdonnee = ordonnee;
  RechercheDebut = debut;
  RechercheColonne = colonne;
}

void TListeSelec::Placer(QWidget* panel, int left, int top) {
  setParent(nullptr);
  move(left, top);
  setParent(panel);
  // Changing the parent hides a widget in Qt, so it must be shown again.
  show();
}

void TListeSelec::AppliquerStyleCompact(bool deuxAscenseurs) {
  // Lifts the floor that SetColonnes and AjusterColonnes take from the minimum width, so the list
  // can become narrower.
  setMinimumWidth(0);
  // The frame's own font at 9 points too (in pixels at 96 DPI, as TFont does).
  TFont police;
  police.Name = font().family().toStdString();
  police.Size = 9;
  setFont(VersQFont(police));
  TVespraStringList* g = Grille();
  g->SetDefaultRowHeight(19);
  g->Font.Size = 9;
  if (deuxAscenseurs) FListeChoix->SetScrollBars(TScrollStyle::ssBoth);
}

TColor TListeSelec::CouleurDeNiveau(int niveau) const {
  const TJeuxCouleurs& j = FListeChoix->JeuCouleurs();
  // The sign is ignored, so -2 and 2 share a colour, and from 4 on the darkest case serves.
  switch (std::abs(niveau)) {
    case 0: return j.CouleurLight;
    case 1: return j.CouleurClaire;
    case 2: return j.CouleurMoyen2;
    case 3: return j.CouleurFoncee;
    default: return j.CouleurSombre;
  }
}

// Replaces the bubble on display; an empty text simply closes it. The bubble has no parent: it is
// freed here, on a mouse release over the grid or by the destructor.
void TListeSelec::AfficherBulle(const std::string& texte) {
  delete FBulle;
  FBulle = nullptr;
  if (texte.empty()) return;
  FBulle = new TNvHintArrondiBlanc();
  const TRect r = FBulle->CalcHintRect(2 * width(), texte);
  const QPoint p = QCursor::pos();
  // The computed rectangle gives just the size, which is carried over to the cursor's position.
  FBulle->ActivateHint(Rect(p.x(), p.y(), p.x() + r.Right - r.Left, p.y() + r.Bottom - r.Top), texte);
}

void TListeSelec::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  TNvSkinFrame::InitialiserSkinData(ASkinData);
  if (!ASkinData) return;
  FBoutonPopupTri->ChargerBitmapRessource("ChoixFamille");
  FBoutonPopupTri->resize(25, 17);
  const TColor c = ASkinData->SkinJeuxCouleurs().CouleurMoyen1;
  FPanelTri->BevelOuterLightColor = c;
  FPanelTri->BevelOuterShadowColor = c;
  FPanelTri->update();
}

// --- Content ------------------------------------------------------------------------

void TListeSelec::StockerEnsembles(const std::vector<int32_t>& coches, const std::vector<int32_t>& decoches) {
  // The vectors are taken as given. A line present in both would read as checked, because
  // EtatLigne looks in Coches first.
  Coches.Clear();
  Decoches.Clear();
  for (int32_t l : coches) Coches.Add(l);
  for (int32_t l : decoches) Decoches.Add(l);
}

// Returns false for a null content or a failed fill; in the second case the content is attached
// all the same, but columns, options and layout are not redone.
bool TListeSelec::SetContenu(TContenuSelec* contenu, TypeOptionsListeSelec options) {
  Options = NormaliserOptionsListeSelec(options);
  FContenu = contenu;
  if (!FContenu) return false;
  FContenu->Attacher(this);
  // Set before Remplir, so that the content knows the sort when it supplies the lines.
  if (ColonneTri1 != -1) FContenu->SetTri(this, ColonneTri1, ColonneTri2);
  std::vector<int32_t> coches, decoches;
  int32_t nb = NbLignes;
  if (FContenu->Remplir(this, coches, decoches, nb, false)) return false;
  NbLignes = nb;
  StockerEnsembles(coches, decoches);
  EtatCocheGlobal = FContenu->EtatCocheGlobal(this);
  // The order matters: the columns take their names and titles from the content, and
  // AppliquerOptions walks the columns to set their hints before and after laying out.
  ConstruireColonnes();
  AppliquerOptions();
  return true;
}

// Hands the content back without freeing it. The list keeps its rows but has no content, the case
// that the tests on FContenu provide for.
TContenuSelec* TListeSelec::ExtraireContenu() { return std::exchange(FContenu, nullptr); }

bool TListeSelec::Actualiser(bool restaurer) {
  if (!FContenu) return false;
  // Embedded controls belong to rows that may move or vanish, so they are released before the
  // refill.
  RelacherControles();
  // The present sets go in and the content may rewrite them; they are stored only if Remplir
  // succeeds.
  std::vector<int32_t> coches = Coches.Items(), decoches = Decoches.Items();
  int32_t nb = NbLignes;
  if (FContenu->Remplir(this, coches, decoches, nb, restaurer)) return false;
  NbLignes = nb;
  StockerEnsembles(coches, decoches);
  // The result is not used here: ChangementLigne refreshes when it is true, and doing so here
  // would make Actualiser call itself.
  ChangementSelection(true);
  MettreEnPage();
  Grille()->InvaliderListe();
  return true;
}

void TListeSelec::AppliquerOptions() {
  TVespraStringList* g = Grille();
  // Clears just the flags that this method manages; the grid's other options are kept.
  TVespraOptions v = g->VespraOptions() & ~TVespraOptions(SansSelection | AvecMultiSelec | AvecModification |
                                                          AvecSuppression | AvecDeplacement | AvecCreation);
  if ((Options & oslSansSelection) != 0)
    v |= SansSelection;
  else if ((Options & oslMultiSelection) != 0)
    v |= AvecMultiSelec;
  // In check mode eventFilter takes the clicks and ClicCellule opens the edits, so the grid is not
  // given the right to edit.
  if ((Options & oslModification) != 0 && (Options & oslCoches) == 0) v |= AvecModification;
  if ((Options & oslSuppression) != 0) v |= AvecSuppression;
  if ((Options & oslDeplacement) != 0) v |= AvecDeplacement;
  if ((Options & oslCreation) != 0) {
    g->LibelleCreationCourt = LibelleCreationCourt;
    g->LibelleCreationLong = LibelleCreationLong;
    v |= AvecCreation;
  }
  g->SetVespraOptions(v);
  FListeChoix->SetAvecBouton(TypeBoutonListe::Crayon, (Options & oslBoutonCrayon) != 0);
  FListeChoix->SetAvecBouton(TypeBoutonListe::Poubelle, (Options & oslBoutonPoubelle) != 0);
  FListeChoix->SetAvecBouton(TypeBoutonListe::Deploiement, (Options & oslBoutonDeploiement) != 0);
  FListeChoix->OnBoutonCrayonClick = TNotifyEvent(this, &TListeSelec::SurBoutonCrayon);
  FListeChoix->OnBoutonPoubelleClick = TNotifyEvent(this, &TListeSelec::SurBoutonPoubelle);
  FListeChoix->OnBoutonDeploiementClick = TNotifyEvent(this, &TListeSelec::SurBoutonDeploiement);
  if ((Options & oslBoutonDeploiement) != 0) FListeChoix->SetEstDeployee(Deployee);
  MettreEnPage();
  bool avecBulles = false;
  for (int i = 0; i < g->ColCount(); ++i) {
    std::string titre;
    if (FContenu) FContenu->TitreColonne(this, IdDeColonneGrille(i), titre);
    if (!titre.empty()) {
      // Hint titles are numbered from 1, displayed columns from 0.
      g->DefinirHintTitre(i + 1, titre);
      avecBulles = true;
    }
  }
  if (avecBulles) g->ShowVespraHint = true;
  g->OnBeforeScroll = TNotifyEvent(this, &TListeSelec::SurAvantDefilementGrille);
  FListeChoix->OnScrollBarMouseUp = TNotifyEvent(this, &TListeSelec::SurAscenseurRelache);
  MettreAJourLibelleSelection();
}

// --- Check states --------------------------------------------------------------------

std::vector<int32_t> TListeSelec::GetSelection() {
  // Joins the lines in Coches to those the content holds as checked and the user has not
  // unchecked. If the content checks 2 and 5, with 7 in Coches and 5 in Decoches, the answer is 2
  // and 7.
  TypeEnsembleInteger s = Coches;
  if (FContenu)
    for (int l = 0; l < NbLignes; ++l)
      if (!Decoches.Contains(l) && !Coches.Contains(l) && FContenu->EtatCoche(this, l) == cEtatCoche) s.Add(l);
  return s.Items();
}

TypeEtatCoche TListeSelec::EtatLigne(int ligne) {
  // Header lines show the global box.
  if (ligne < 0 && EnteteDeLigne(ligne) >= 0) return EtatCocheGlobal;
  // The user's sets come before the content's own state, which shows through when the line is in
  // neither.
  if (Coches.Contains(ligne)) return cEtatCoche;
  if (Decoches.Contains(ligne)) return cEtatDecoche;
  return FContenu ? FContenu->EtatCoche(this, ligne) : cEtatDecoche;
}

void TListeSelec::Exclusivite(int ligne) {
  // Unchecks the lines that the content finds incompatible with this one. Mixed and pseudo-checked
  // lines are examined too, as only cEtatDecoche is passed over.
  if (!FContenu) return;
  for (int autre = 0; autre < NbLignes; ++autre) {
    if (autre == ligne) continue;
    const TypeEtatCoche e = EtatLigne(autre);
    if (e == cEtatDecoche) continue;
    if (FContenu->Compatibles(this, autre, ligne)) continue;
    FContenu->SurDecocheExclusive(this, autre);
    // Genre 0 does not call Exclusivite, so the two methods do not run in circles.
    Cocher(autre, 0);
    Grille()->InvaliderLigne(RangeeDeLigne(autre));
  }
}

// Genre 0 unchecks, 1 checks, and other values drop the user's choice so that the content's own
// state returns. The sets record only a departure from that state: checking a line the content
// already checks adds nothing to Coches.
void TListeSelec::Cocher(int ligne, int genre) {
  if (!FContenu) return;
  const TypeEtatCoche c = FContenu->EtatCoche(this, ligne);
  switch (genre) {
    case 0:
      Coches.Remove(ligne);
      if (c == cEtatCoche || c == cEtatMixte) Decoches.Add(ligne);
      break;
    case 1:
      Decoches.Remove(ligne);
      if (c != cEtatCoche) Coches.Add(ligne);
      Exclusivite(ligne);
      break;
    default:
      Coches.Remove(ligne);
      Decoches.Remove(ligne);
      Exclusivite(ligne);
      break;
  }
  ChangementLigne(ligne, genre == 1);
}

// Mode 0 is a single click, with notice and redraw for one line. Mode 1, used by SetSelection,
// skips Exclusivite. A line the content checks goes into Decoches on the first toggle and leaves
// it on the second, back in the content's own state.
void TListeSelec::Basculer(int ligne, int mode) {
  if (!FContenu) return;
  const TypeEtatCoche c = FContenu->EtatCoche(this, ligne);
  bool coche;
  if (Coches.Contains(ligne)) {
    Coches.Remove(ligne);
    if (c != cEtatDecoche) Decoches.Add(ligne);
    coche = false;
  } else if (Decoches.Contains(ligne)) {
    Decoches.Remove(ligne);
    // Leaving Decoches is enough if the content's state is not unchecked; otherwise the line must
    // enter Coches to show as checked.
    if (c == cEtatDecoche) Coches.Add(ligne);
    coche = true;
    if (mode != 1) Exclusivite(ligne);
  } else {
    switch (c) {
      case cEtatDecoche:
      case cEtatMixte:
        Coches.Add(ligne);
        coche = true;
        if (mode != 1) Exclusivite(ligne);
        break;
      case cEtatCoche:
        Decoches.Add(ligne);
        coche = false;
        break;
      default:
        return;  // pseudo states do not toggle
    }
  }
  if (mode == 0)
    ChangementLigne(ligne, coche);
  else
    ChangementSelection(coche);
}

void TListeSelec::SetSelection(const std::vector<int32_t>& lignes) {
  TypeEnsembleInteger voulues;
  for (int32_t l : lignes) voulues.Add(l);
  TypeEnsembleInteger actuelles;
  // A snapshot taken before the loop, because Basculer changes what GetSelection returns. Wanted
  // lines outside 0 to NbLignes - 1 are ignored.
  for (int32_t l : GetSelection()) actuelles.Add(l);
  bool change = false;
  for (int l = 0; l < NbLignes; ++l)
    if (voulues.Contains(l) != actuelles.Contains(l)) {
      Basculer(l, 1);
      change = true;
    }
  // Each toggle recomputes the global state through ChangementSelection; without a toggle it has
  // to be done here.
  if (!change && FContenu) EtatCocheGlobal = FContenu->EtatCocheGlobal(this);
  MettreAJourLibelleSelection();
  Grille()->InvaliderListe();
}

// Returns true if the content rewrote the sets, which tells the caller that more than the touched
// line may need a refresh.
bool TListeSelec::ChangementSelection(bool change) {
  if (!FContenu) return false;
  std::vector<int32_t> coches = Coches.Items(), decoches = Decoches.Items();
  const bool ajustee = FContenu->AjusterSelection(this, change, coches, decoches);
  if (ajustee) StockerEnsembles(coches, decoches);
  if ((Options & oslCoches) == 0 && (Options & oslSansSelection) == 0) {
    TypeEnsembleCardinal s;
    for (int32_t l : GetSelection())
      if (l >= 0 && l < NbLignes) s.Add(uint32_t(l + 1));
    // Keeps SurSelectionGrille from answering this write and calling back here.
    FSynchroSelection = true;
    Grille()->DefinirSelection(s);
    FSynchroSelection = false;
  }
  // Computed after the adjustment, so that the header box reflects the final sets, and before the
  // container is told.
  EtatCocheGlobal = FContenu->EtatCocheGlobal(this);
  if (FContainer && (Options & oslSansNotification) == 0) FContainer->SurChangementSelection(this);
  SurSelectionChangee();
  return ajustee;
}

void TListeSelec::ChangementLigne(int ligne, bool change) {
  // An adjustment by the content calls for a full refresh. Otherwise one row is redrawn, or the
  // whole list for a negative line, which has no data row.
  if (ChangementSelection(change))
    Actualiser(true);
  else if (ligne < 0)
    Grille()->InvaliderListe();
  else
    Grille()->InvaliderLigne(RangeeDeLigne(ligne));
  MettreAJourLibelleSelection();
}

void TListeSelec::MettreAJourLibelleSelection() {
  if ((Options & oslCoches) == 0) return;
  TInfosLibelle& l = FListeChoix->LibelleSelection();
  l.SetCaption(std::to_string(Coches.Count()));
}

// --- Drawing --------------------------------------------------------------------------

bool TListeSelec::CelluleEditable(int idColonne, int ligne) {
  if (!FContenu) return false;
  if ((Options & oslLectureSeule) != 0) return false;
  if (ligne >= 0 && FContenu->LigneNonEditable(this, ligne)) return false;
  TypeFondCellule fond = cFondInchangeCellule;
  std::string texte;
  // The background, not the text, gives the answer: the content marks a cell as not editable by
  // changing fond. Whether the column is in ColonnesEditables is left to the caller.
  FContenu->TexteCellule(this, idColonne, ligne, fond, texte);
  return fond == cFondInchangeCellule;
}

void TListeSelec::DessinerCelluleSelec(int id, int rangee, TRect& rect, TListVespraDrawState etat) {
  if (!FContenu) return;
  TVespraStringList* g = Grille();
  TCanvas* canvas = g->GetCanvasDeDessin();
  if (!canvas) return;
  const int ligne = LigneDeRangee(rangee);
  const bool selectionnee = (etat & gdSelected) != 0;
  // With oslCreation, line -1 is the creation row and is drawn as a cell, not as a header.
  const bool entete = ligne < 0 && !(ligne == -1 && (Options & oslCreation) != 0);
  if (id == -1 && (ligne >= 0 || entete)) {
    // The check column.
    canvas->Brush.Style = TBrushStyle::bsSolid;
    canvas->Brush.Color = entete ? g->FixedColor() : g->Color;
    canvas->FillRect(rect);
    int image = -1;
    if (entete) {
      LigneEnteteCoche = ligne;
      switch (EtatCocheGlobal) {
        case cEtatDecoche: image = ImgCocheVideCadre; break;
        case cEtatMixte:
        case cEtatPseudoMixte: image = ImgCocheGriseCadre; break;
        case cEtatCoche:
        case cEtatPseudoCoche: image = ImgCocheVerteCadre; break;
        default: break;
      }
      // Only the header nearest to the data carries the global box, the one that ClicCellule
      // reacts to.
      if (EnteteDeLigne(ligne) != 0) image = -1;
    } else {
      const TypeEtatCoche e = EtatLigne(ligne);
      // False means that the content has drawn the cell itself.
      if (!FContenu->DessinerCoche(this, ligne, rect, e, *canvas)) return;
      if (e == cEtatCoche || e == cEtatPseudoCoche) image = ImgCocheVerte;
      if (e == cEtatMixte || e == cEtatPseudoMixte) image = ImgCocheGrise;
    }
    if (image >= 0) {
      const TNvPngImage& p = FImagesCoche[image];
      // Centred both ways: an 18 pixel wide cell starting at 0 places a 12 pixel image at 3.
      canvas->Draw((rect.Left + rect.Right - p.Width()) / 2, (rect.Top + rect.Bottom - p.Height()) / 2, p);
    }
    return;
  }
  const bool centre0 = (Options & oslTexteCentre) != 0 || entete;
  bool centre = centre0;
  std::string texte;
  TFont police = g->Font;
  TBrush brosse;
  brosse.Style = TBrushStyle::bsSolid;
  TRect r = rect;
  if (!entete) {
    TypeFondCellule fond =
        (Options & oslLectureSeule) != 0 || (ligne >= 0 && FContenu->LigneNonEditable(this, ligne))
            ? cFondNonEditableCellule
            : cFondInchangeCellule;
    FContenu->TexteCellule(this, id, ligne, fond, texte);
    // The cell is covered by its neighbour's drawing; painting it would erase that.
    if (fond == cFondRecouvertCellule) return;
    if (fond == cFondNonEditableLigne) {
      const TRect l = RectLigne(ligne);
      r.Left = l.Left;
      r.Right = l.Right;
    }
    brosse.Color = ligne == -1 ? g->CreateColor() : (selectionnee ? g->CouleurSelection() : g->Color);
    // Three conditions together: the content left the background unchanged, the options allow
    // editing, and the column is in ColonnesEditables. An unselected data cell failing one of them
    // gets the light colour.
    const bool editable = fond == cFondInchangeCellule &&
                          ((Options & (oslModification | oslBoutonCrayon)) != 0) &&
                          ColonnesEditables.IndexOf(id) >= 0;
    if (!selectionnee && !editable && ligne >= 0) brosse.Color = TNvSkinListe::GetCouleurLegereListe(g);
    if (selectionnee) police.Color = clWhite;
    // Called after the defaults are set, so the content has the last word on font, brush, text,
    // rectangle and alignment. The creation row does not pass through it.
    if (ligne >= 0) FContenu->StyleCellule(this, id, ligne, selectionnee, police, brosse, texte, r, centre);
  } else {
    const int k = EnteteDeLigne(ligne);
    if ((Options & oslEnteteGras) != 0) police.Style |= fsBold;
    brosse.Color = g->FixedColor();
    if ((Options & oslSansTexteEntete) == 0) {
      // Header 0 gets its text from TexteEntete; those above it start empty and receive theirs
      // from StyleEntete.
      if (k == 0) FContenu->TexteEntete(this, id, texte);
      FContenu->StyleEntete(this, k, id, police, brosse, texte, r, centre);
    }
  }
  canvas->Brush = brosse;
  canvas->FillRect(r);
  canvas->Font = police;
  canvas->ModeFond = TModeFond::Transparent;
  TRect t = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom);
  // DT_NOPREFIX draws an ampersand as it stands instead of underlining the next letter.
  canvas->DrawText(t, texte, (centre ? DT_CENTER : DT_LEFT) | DT_SINGLELINE | DT_NOPREFIX);
  if (entete)
    DessinerEntete(EnteteDeLigne(ligne), id, *canvas, r);
  else if (ligne >= 0)
    FContenu->ApresCellule(this, id, ligne, selectionnee, *canvas, r);
}

void TListeSelec::DessinerEntete(int entete, int colonne, TCanvas& canvas, const TRect& rect) {
  if (FContenu) FContenu->ApresEntete(this, entete, colonne, canvas, rect);
}

TRect TListeSelec::RectCellule(int colonne, int ligne) {
  // Scrolled first, because the rectangle depends on the scroll position.
  RendreVisible(ligne);
  const int c = ColonneGrilleDeId(colonne);
  // A column that is not displayed gives -1, which falls back to the first one.
  TRect r = Grille()->RectangleCellule(std::max(c, 0), RangeeDeLigne(ligne));
  // The grid answers in viewport coordinates; the offset turns them into those of this frame.
  const QPoint o = Grille()->viewport()->mapTo(this, QPoint(0, 0));
  return Rect(r.Left + o.x(), r.Top + o.y(), r.Right + o.x(), r.Bottom + o.y());
}

void TListeSelec::RendreVisible(int ligne) {
  TVespraStringList* g = Grille();
  // Passing the present left column limits the scroll to the vertical direction.
  g->RendreCelluleVisible(TListCoord{g->ColonneGauche(), RangeeDeLigne(ligne)});
}

TRect TListeSelec::RectLigne(int ligne) {
  TVespraStringList* g = Grille();
  int premiere = 0;
  if ((Options & oslCoches) != 0 && !(FContenu && ligne >= 0 && !FContenu->SansCoche(ligne))) premiere = 1;
  const TRect a = g->RectangleCellule(premiere, RangeeDeLigne(ligne));
  const TRect b = g->RectangleCellule(g->ColCount() - 1, RangeeDeLigne(ligne));
  // In viewport coordinates, as the drawing needs, without the offset that RectCellule adds.
  return Rect(a.Left, a.Top, b.Right, b.Bottom);
}

// --- Sort bar ---------------------------------------------------------------------------

void TListeSelec::SetLibelleTri(const std::string& texte) {
  FLabelPar->SetCaption(texte);
  // The first label sizes itself to its caption, so the second must be moved after each change.
  FLabelTri->move(FLabelPar->geometry().right() + 1 + 3, FLabelPar->y());
}

void TListeSelec::SetChoixTri(const std::vector<std::string>& libelles, int numeroCourant,
                              TSurChoixTriListeSelec surChoix, const std::string& titre) {
  ViderMenuPopup(*FPopupTri);
  FLabelTri->SetCaption("");
  if (!titre.empty()) SetLibelleTri(titre);
  SurChoixTri = surChoix;
  for (size_t i = 0; i < libelles.size(); ++i) {
    auto* item = new TNvMenuItem(libelles[i], FPopupTri);
    // The position in libelles travels with the item; SurPopupTriClick passes it to SurChoixTri.
    item->setData(int(i));
    item->OnClick = TNotifyEvent(this, &TListeSelec::SurPopupTriClick);
    FPopupTri->addAction(item);
    // A numeroCourant outside the list leaves the label empty.
    if (int(i) == numeroCourant) FLabelTri->SetCaption(libelles[i]);
  }
  FAvecChoixTri = !libelles.empty();
  FPanelTri->setVisible(FAvecChoixTri);
  QResizeEvent e(size(), size());
  // Showing or hiding the bar does not change the list's size, so the children are placed by a
  // direct call.
  resizeEvent(&e);
}

void TListeSelec::SurBoutonPopupTri(QObject*) {
  const QPoint p = mapToGlobal(QPoint(0, FPanelTri->height()));
  FPopupTri->Popup(p.x(), p.y());
}

void TListeSelec::SurPopupTriClick(QObject* sender) {
  auto* item = dynamic_cast<TNvMenuItem*>(sender);
  if (!item) return;
  FLabelTri->SetCaption(item->Caption());
  if (SurChoixTri) SurChoixTri(this, item->data().toInt());
}

void TListeSelec::SurTrierColonnesListe(QObject*, uint8_t) {
  if (!FContenu) return;
  const TVespraStringList* g = Grille();
  // Turns a sort column's name into its identifier. An empty or unknown name, or the check column
  // with its -1, keeps the present value, so the content is not given -1 or -2 from this lookup.
  auto idDeNom = [&](const std::string& nom, int32_t actuel) {
    for (int i = 0; i < g->ColCount(); ++i)
      if (g->NomColParRangAffiche(i + 1) == nom) {
        const int id = IdDeColonneGrille(i);
        return id >= 0 ? id : actuel;
      }
    return actuel;
  };
  ColonneTri1 = idDeNom(FListeChoix->GetNomColParNumTri(1), ColonneTri1);
  ColonneTri2 = idDeNom(FListeChoix->GetNomColParNumTri(2), ColonneTri2);
  // The content learns the new sort first, so that the refresh below refills the lines in that
  // order.
  FContenu->SetTri(this, ColonneTri1, ColonneTri2);
  Actualiser(true);
}

}  // namespace kc::ui

namespace kc::ui {

void ViderMenuPopup(QMenu& menu) {
  // The items the menu owns are freed with it.
  menu.clear();
}

}  // namespace kc::ui
