/*
 * Builds a skinned frame around a string grid: the grid does the drawing and editing, while two
 * scroll panels, a sort strip, counter labels and a free text zone sit around it. Grid events come
 * in through relay methods, which bring the layout and scroll bounds up to date and pass most
 * events on to the form with this control as sender. DisposerControles is the one place that
 * positions the parts, and it must run after anything that shows, hides or resizes one. Colours
 * come from a single set held in FJeu and spread by AppliquerCouleurs. Sorting goes from a click
 * on the strip to a cursor, then to TrisChanges, which decides what the form is told.
 */
#include "ui/controls/list/SkinListe.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QAction>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVariant>

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/FlatBoutonImage.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/SmartSearch.h"
#include "ui/controls/dialogs/FicheSmartSearch.h"
#include "ui/controls/skin/BitmapChangeColor.h"
#include "ui/controls/skin/GestionCacheImages.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace skin_liste {

// A TColor keeps red in its low byte, then green, then blue, so 0x008000 becomes QColor(0, 128, 0)
// and 0x0000FF becomes pure red.
QPalette PaletteLabel(TColor fond, TColor texte) {
  QPalette p;
  p.setColor(QPalette::Window, QColor(fond & 0xFF, (fond >> 8) & 0xFF, (fond >> 16) & 0xFF));
  p.setColor(QPalette::WindowText, QColor(texte & 0xFF, (texte >> 8) & 0xFF, (texte >> 16) & 0xFF));
  return p;
}

void ColorerWidget(QWidget& w, TColor fond) {
  // A plain child QWidget does not paint its Window colour unless auto fill is on. The existing
  // palette is copied so that its other roles stay as they were.
  w.setAutoFillBackground(true);
  QPalette p = w.palette();
  p.setColor(QPalette::Window, QColor(fond & 0xFF, (fond >> 8) & 0xFF, (fond >> 16) & 0xFF));
  w.setPalette(p);
}

// The free zone's text: Arial 9 bold, black.
TFont PoliceZoneLibre() {
  // The label and the height test in TInfosZoneLibre::Actualiser both use this font, so what is
  // measured is what is drawn.
  TFont police;
  police.Name = "Arial";
  police.Size = 9;
  police.Style = fsBold;
  return police;
}

}  // namespace skin_liste

TNvSkinListe::TNvSkinListe(QWidget* parent) : TNvPanelArrondi(parent), TAvecSkinnable(this) {
  // Skin data reaches the control through this callback; event() feeds the same object with each
  // event the control receives.
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvSkinListe::AppliquerSkinData));
  SetParentCoinsArrondis(false);
  SetParentRayonCourbure(false);
  SetRayonCourbure(8);
  SetCoinsArrondis(Coins({akBasDroit}));
  FBandeTri = new QWidget(this);
  FBandeTri->hide();
  // Clicks on the strip and its resizes are handled in eventFilter, since the strip is a bare
  // QWidget.
  FBandeTri->installEventFilter(this);
  // The grid is held by FGrille and also has this control as Qt parent. Deleting it through
  // FGrille detaches it from the parent, so it is freed once.
  FGrille = CreerListe();
  FGrille->setParent(this);
  // The grid shows no bars of its own; those of the two panels stand in for them.
  FGrille->SetScrollBars(TScrollStyle::ssNone);
  // GetListeProprietaire relies on this flag together with the direct parent link to find the
  // frame from the grid.
  FGrille->AspectSkinne = true;
  // Read before any skin touches the grid, because AppliquerSkinData writes this value back each
  // time.
  CouleurTexteCreationSkin = FGrille->CouleurTexteCreation();
  FPanneauV = new TNvAscenseurVListe(this, this);
  FPanneauH = new TNvAscenseurHListe(this, this);
  FZoneLibre = std::make_unique<TInfosZoneLibre>(this);
  // Both counters wrap labels that live in the horizontal panel, so that panel has to exist first.
  FLibelleExtraction = std::make_unique<TInfosLibelle>(this, FPanneauH->LabelLarge());
  FLibelleSelection = std::make_unique<TInfosLibelle>(this, FPanneauH->LabelEtroit());
  FGrille->SurAfficherInfos = TSelectEvent(this, &TNvSkinListe::RelaisAfficherInfos);
  FGrille->viewport()->installEventFilter(this);
  FGrille->installEventFilter(this);
  FJeu = JeuCouleursOlive();
  FPanneauV->AfficherBouton(TypeBoutonListe::Copie, true);
  resize(FGrille->ColCount() * FGrille->DefaultColWidth(), FGrille->RowCount() * FGrille->DefaultRowHeight());
  FGrille->setFocusPolicy(Qt::NoFocus);
  FGrille->SetBorderStyle(TBorderStyle::bsNone);
  FGrille->OnTopLeftChanged = TNotifyEvent(this, &TNvSkinListe::RelaisTopLeftChanged);
  FGrille->OnRowCountChanged = TCountEvent(this, &TNvSkinListe::RelaisRowCountChanged);
  FGrille->OnColWidthsChanged = TSelectEvent(this, &TNvSkinListe::RelaisColWidthsChanged);
  FGrille->SurDecalageHorizontal = TDecalageEvent(this, &TNvSkinListe::RelaisDecalageHorizontal);
  FGrille->SurAccederCouleursFantome = TColorEvent(this, &TNvSkinListe::RelaisCouleursFantome);
  RelierEvenements();
  // Drops on any part reach the list (its parts take none themselves).
  setAcceptDrops(true);
  AppliquerCouleurs(FJeu);
  // AppliquerCouleurs has just set this to true. It goes back to false so that the static colour
  // queries give their unskinned answers until a set is applied again.
  FAvecSkin = false;
  DisposerControles();
}

TNvSkinListe* TNvSkinListe::GetListeProprietaire(const TVespraCustomAbstractList* AListe) {
  // The list must carry the skinned flag and be a direct child of a TNvSkinListe; a flagged list
  // placed in another widget gives null through the dynamic_cast.
  if (AListe == nullptr || !AListe->AspectSkinne) return nullptr;
  return dynamic_cast<TNvSkinListe*>(AListe->parentWidget());
}

TColor TNvSkinListe::GetCouleurLegereListe(const TVespraCustomAbstractList* AListe) {
  // Three answers are possible: white for a list without a frame, mid grey 0x808080 for a frame
  // not yet skinned, and the set's light colour otherwise.
  const TNvSkinListe* l = GetListeProprietaire(AListe);
  if (l == nullptr) return clWhite;
  return l->FAvecSkin ? l->FJeu.CouleurLegere : TColor(0x808080);
}

void TNvSkinListe::GetJeuxCouleursListe(const TVespraCustomAbstractList* AListe, TJeuxCouleurs& AJeu) {
  const TNvSkinListe* l = GetListeProprietaire(AListe);
  // An unskinned frame gets the same predefined set as a list without a frame, so AJeu is filled
  // in either case.
  AJeu = l != nullptr && l->FAvecSkin ? l->FJeu : JeuCouleursPredefini(TypeJeuCouleursPredefini::jcSouris);
}

TColor TNvSkinListe::GetCouleurSelectionListe(const TVespraCustomAbstractList* AListe) {
  return AListe != nullptr ? AListe->CouleurSelection() : clHighlight;
}

TNvSkinListe::~TNvSkinListe() {
  // RelaisRequeteDeplacement refuses moves once this is set, including one requested while the
  // grid is being torn down.
  FDestruction = true;
  // The grid's events point here: it goes first.
  FGrille.reset();
}

std::unique_ptr<TVespraStringList> TNvSkinListe::CreerListe() { return std::make_unique<TVespraStringList>(); }

// Spreads one colour set over the grid, panels, labels, strip, buttons, cursors and menu. It can
// be called again at will, as each part is recoloured from the set and not from its current
// colours.
void TNvSkinListe::AppliquerCouleurs(const TJeuxCouleurs& jeu) {
  using namespace skin_liste;
  // The set is stored before the parts are visited, because RecolorerBouton and RecolorerImage
  // read FJeu and not the parameter.
  FJeu = jeu;
  FAvecSkin = true;
  SetColor(jeu.CouleurMoyen1);
  FGrille->SetFixedColor(jeu.CouleurLight);
  FGrille->SetCouleurTexteFixe(jeu.CouleurFoncee);
  FGrille->Color = clWhite;
  FGrille->SetCouleurSelection(clHighlight);
  FGrille->SetCouleurFond(jeu.CouleurLight);
  FGrille->SetCouleurLignes(jeu.CouleurMoyen1);
  FGrille->SetCouleurLignesFixes(jeu.CouleurMoyen1);
  FGrille->SetCreateColor(clWhite);
  FPanneauV->SetColor(jeu.CouleurMoyen1);
  FPanneauH->SetColor(jeu.CouleurMoyen1);
  FPanneauH->LabelLarge()->setPalette(PaletteLabel(jeu.CouleurFoncee, clWhite));
  FPanneauH->LabelEtroit()->setPalette(PaletteLabel(0x808080, clWhite));
  ColorerWidget(*FBandeTri, jeu.CouleurLight);
  if (FZoneLibre) ColorerWidget(*FZoneLibre->Panneau(), jeu.CouleurLight);
  for (TNvFlatBoutonImage* b : FPanneauV->TousLesBoutons()) RecolorerBouton(*b);
  for (TCurseurTri* c : FCurseurs)
    if (c != nullptr) c->RecolorerImage();
  // The menu exists only after two sorts have been asked for. ConstruireMenuTris gives a new menu
  // these same four colours, so a change here has to be repeated there.
  if (FMenuTris != nullptr) {
    FMenuTris->SetColor(jeu.CouleurMoyen1);
    FMenuTris->SetBarColor(jeu.CouleurMoyen1);
    FMenuTris->SetSelectedBorderColor(jeu.CouleurMoyen1);
    FMenuTris->SetSelectedColor(jeu.CouleurFoncee);
  }
  FGrille->viewport()->update();
  update();
}

void TNvSkinListe::AppliquerSkinData(TNvbsSkinData* ASkinData) {
  if (ASkinData == nullptr) return;
  AppliquerCouleurs(ASkinData->SkinJeuxCouleurs());
  // These two come after AppliquerCouleurs, which resets the creation colour to white; in the
  // other order CouleurCreation would be lost.
  FGrille->SetCreateColor(CouleurCreation);
  FGrille->SetCouleurTexteCreation(CouleurTexteCreationSkin);
}

bool TNvSkinListe::event(QEvent* evenement) {
  // The skin object sees the event first, then normal handling goes on whatever it did with it.
  NvSkinInformations().TraiterEvenement(*evenement);
  return TNvPanelArrondi::event(evenement);
}

void TNvSkinListe::RecolorerBouton(TNvFlatBoutonImage& bouton) const {
  // Each button keeps the name of its picture: it is read again, then
  // recoloured from the base set, so that successive sets never compound.
  const QVariant nom = bouton.property("kcImage");
  // A button without a recorded picture name cannot be reloaded, so it is left as it is.
  if (!nom.isValid()) return;
  bouton.ChargerBitmapRessource(nom.toString().toStdString());
  // The freshly loaded picture is already in the base set's colours, so with that set there is
  // nothing more to do.
  if (FJeu.Nom == JeuCouleursOlive().Nom || bouton.Graphic() == nullptr) return;
  // The recolouring works on a copy, which is then handed back through SetImage, so the button's
  // own graphic is not altered in place.
  TBitmap copie;
  copie.Assign(*bouton.Graphic());
  RecolorerImage(copie);
  bouton.SetImage(&copie);
}

void TNvSkinListe::RecolorerImage(TBitmap& image) const {
  if (FJeu.Nom == JeuCouleursOlive().Nom) return;
  TBitmapChangeColor changeur;
  // The table pairs the colours of the base set with those of the current one, so the image passed
  // in must still be in base colours.
  AjouterCorrespondancesJeux(changeur, JeuCouleursOlive(), FJeu);
  changeur.ChangeImage(image);
}

// --- Layout ---------------------------------------------------------------------

void TNvSkinListe::resizeEvent(QResizeEvent* evenement) {
  TNvPanelArrondi::resizeEvent(evenement);
  // The grid's own resize (in the layout) brings its top-left cell back
  // when it lies beyond the largest one that still fills it.
  DisposerControles();
  // Bounds follow the layout, so they are worked out with the grid at its new size.
  FPanneauH->ActualiserBornes();
  FPanneauV->ActualiserBornes();
}

void TNvSkinListe::showEvent(QShowEvent* evenement) {
  TNvPanelArrondi::showEvent(evenement);
  FPanneauH->ActualiserBornes();
  FPanneauV->ActualiserBornes();
}

// Places the parts from the hidden flags alone. isHidden() tells whether a part itself was hidden,
// even while the window is not on screen, so the layout is already right before the first show.
void TNvSkinListe::DisposerControles() {
  // unique_ptr::reset empties FGrille before deleting the grid, so a layout requested during
  // destruction stops here.
  if (FGrille == nullptr || FPanneauV == nullptr || FPanneauH == nullptr) return;
  const int W = width();
  const int H = height();
  const bool avecV = !FPanneauV->isHidden();
  const bool avecH = !FPanneauH->isHidden();
  const bool avecBande = !FBandeTri->isHidden();
  const int v = avecV ? LargeurPanneau : 0;
  const int h = avecH ? LargeurPanneau : 0;
  const int b = avecBande ? HauteurBandeTri : 0;
  // Top of the grid. With a strip 20 high, t is 1 + 20 + 1 = 22: the strip fills rows 1 to 20, row
  // 21 separates, and the grid starts at 22. Without a strip t is 1, just inside the frame.
  const int t = 1 + b + (avecBande ? 1 : 0);
  FBandeTri->setGeometry(1, 1, W - 2, b);
  // The panel starts one pixel above the grid and ends where the horizontal one begins: with b =
  // 20 it runs from 21 over H - h - 21 pixels, down to H - h.
  FPanneauV->setGeometry(W - v, t - 1, v, H - h - (avecBande ? b + 1 : 0));
  FPanneauH->setGeometry(0, H - h, W - v, h);
  // From x = 1, a width of W - 18 leaves 17 pixels on the right for the panel, while W - 2 leaves
  // only the one-pixel frame. The height follows the same rule from t.
  FGrille->setGeometry(1, t, avecV ? W - 18 : W - 2, avecH ? H - t - 17 : H - t - 1);
  AppliquerRegleCoins();
  // Comes after setGeometry because the free zone is computed from the grid's client size.
  FZoneLibre->Actualiser();
  PlacerCurseurs();
}

void TNvSkinListe::PlacerCurseurs() {
  for (int i = 0; i < 2; ++i) {
    TCurseurTri* c = FCurseurs[i];
    // The cursor being dragged stays under the pointer.
    if (c == nullptr || c->Deplacement()) continue;
    TCurseurTri* autre = FCurseurs[1 - i];
    // With two sorts, the other cursor's column is barred during placement so that both do not
    // land on the same one. Index 1 - i swaps 0 and 1. Columns count from 1, so 0 bars nothing,
    // and the value is put back at once.
    c->ColonneExclue = FNombreTris == 2 && autre != nullptr ? autre->Colonne() : 0;
    c->PlacerSurColonne(c->Colonne());
    c->ColonneExclue = 0;
  }
}

void TNvSkinListe::AppliquerRegleCoins() {
  // The corner is rounded only when both panels show and meet there.
  const bool deux = !FPanneauV->isHidden() && !FPanneauH->isHidden();
  SetCoinsArrondis(deux ? Coins({akBasDroit}) : TCoinsArrondis(0));
}

TScrollStyle TNvSkinListe::ScrollBars() const {
  // Asks the bars and not the panels, since a panel can stay on screen for its buttons or labels
  // while its bar is hidden.
  const bool v = !FPanneauV->ScrollBar()->isHidden();
  const bool h = !FPanneauH->ScrollBar()->isHidden();
  return v && h ? TScrollStyle::ssBoth
         : v    ? TScrollStyle::ssVertical
         : h    ? TScrollStyle::ssHorizontal
                : TScrollStyle::ssNone;
}

void TNvSkinListe::SetScrollBars(TScrollStyle style) {
  FPanneauV->ScrollBar()->setVisible(style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth);
  FPanneauH->ScrollBar()->setVisible(style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth);
  // Once the bars are set, each panel works out again whether it should itself be shown.
  FPanneauV->ActualiserVisibilite();
  FPanneauH->ActualiserVisibilite();
}

int TNvSkinListe::GetLargeurHorsColonnes() const {
  // Everything in the width that is not a column. Five columns, one-pixel lines and a 17-pixel
  // panel give 1 + 4 + 17 = 22, or 26 with a single border; with the panel hidden it is 1 + 4 + 1
  // = 6.
  int largeur = 1;
  const int ligne = FGrille->CalculerInfosDessin().LargeurLigneV;
  if (FGrille->ColCount() > 0) largeur += ligne * (FGrille->ColCount() - 1);
  largeur += FPanneauV->isHidden() ? 1 : FPanneauV->width();
  if (BorderStyle() == TBorderStyle::bsSingle) largeur += 4;
  return largeur;
}

int TNvSkinListe::GetLargeurIdeale() const {
  int largeur = GetLargeurHorsColonnes();
  for (int c = 0; c < FGrille->ColCount(); ++c) largeur += FGrille->ColWidths(c);
  return largeur;
}

int TNvSkinListe::GetLargeurColIdealeParNum(int n) const {
  // Width that column n should take for the columns to fill the control exactly. For a control of
  // 400, an ideal width of 350 and a column of 80, it is 400 + 80 - 350 = 130. When the other
  // columns already overflow, the result can be negative.
  return width() + FGrille->LargeurColParNum(n) - GetLargeurIdeale();
}

int TNvSkinListe::GetLargeurColIdealeParNom(const std::string& nom) const {
  const int n = FGrille->NumColParNom(nom);
  // Column numbers start at 1, so a lower one means the name was not found, and 0 is returned as
  // the width.
  return n < 1 ? 0 : GetLargeurColIdealeParNum(n);
}

// --- Buttons, levels and sorts ------------------------------------------------------

bool TNvSkinListe::EstDeployee() const {
  // The state lives in the button alone: without that button the list counts as not deployed, and
  // the setter has no effect.
  const TNvFlatBoutonImage* b = FPanneauV->Bouton(TypeBoutonListe::Deploiement);
  return b != nullptr && b->GetDown();
}

void TNvSkinListe::SetEstDeployee(bool valeur) {
  if (TNvFlatBoutonImage* b = FPanneauV->Bouton(TypeBoutonListe::Deploiement)) b->SetDown(valeur);
}

bool TNvSkinListe::EstStatistique() const {
  const TNvFlatBoutonImage* b = FPanneauV->Bouton(TypeBoutonListe::Stat);
  return b != nullptr && b->GetDown();
}

void TNvSkinListe::SetEstStatistique(bool valeur) {
  if (TNvFlatBoutonImage* b = FPanneauV->Bouton(TypeBoutonListe::Stat)) b->SetDown(valeur);
}

void TNvSkinListe::SetNombreNiveaux(int n) {
  // A count out of range or equal to the current one is ignored, so existing level buttons are not
  // rebuilt for nothing.
  if (n < 0 || n > TNvAscenseurVListe::NombreNiveauxMax || n == FNombreNiveaux) return;
  FNombreNiveaux = n;
  // The old level buttons go before any new ones are made, so the two series never coexist.
  FPanneauV->LibererNiveaux();
  if (n == 0) {
    FPanneauV->AfficherSansCumul(false);
  } else {
    FPanneauV->CreerNiveaux(n);
  }
  FPanneauV->ActualiserLibellesNiveaux();
  SetNiveauCourant(std::min(1, n));
}

void TNvSkinListe::SetNiveauCourant(int v) {
  if (v < 0 || v > FNombreNiveaux || v == FNiveauCourant) return;
  // Level 0 belongs to the button without cumulation and can be chosen only while that button is
  // shown.
  if (v == 0 && !AvecBoutonSansCumul()) return;
  FNiveauCourant = v;
}

bool TNvSkinListe::AvecBoutonSansCumul() const {
  const TNvFlatBoutonImage* b = FPanneauV->BoutonSansCumul();
  return b != nullptr && !b->isHidden();
}

void TNvSkinListe::SetAvecBoutonSansCumul(bool avec) { FPanneauV->AfficherSansCumul(avec); }

void TNvSkinListe::SetNombreTris(int n) {
  // Out-of-range counts are brought back to the nearest limit: -1 becomes 0 and 5 becomes 2.
  n = std::clamp(n, 0, 2);
  FNombreTris = n;
  for (int i = 1; i <= 2; ++i) {
    if (i > n) {
      // A cursor no longer needed is hidden, not deleted, so its column and label are still there
      // if the count goes up again.
      if (FCurseurs[i - 1] != nullptr) FCurseurs[i - 1]->hide();
    } else {
      GetCurseurTri(i)->show();
    }
  }
  // The strip's visibility is set before the layout, which reads it to decide where the grid
  // starts.
  FBandeTri->setVisible(n > 0);
  DisposerControles();
  ConstruireMenuTris();
}

void TNvSkinListe::ConstruireMenuTris() {
  if (FMenuTris == nullptr) {
    // The menu is first built when there are two sorts to choose from. After that it is kept and
    // refilled even if the count drops, and SourisBande opens it only for two.
    if (FNombreTris != 2) return;
    FMenuTris = new TNvSkinPopupMenu(this);
    FMenuTris->AutoPopup = false;
    FMenuTris->SetDegrade(false);
    FMenuTris->SetBarWidth(10);
    FMenuTris->SetColor(FJeu.CouleurMoyen1);
    FMenuTris->SetBarColor(FJeu.CouleurMoyen1);
    FMenuTris->SetSelectedBorderColor(FJeu.CouleurMoyen1);
    FMenuTris->SetSelectedColor(FJeu.CouleurFoncee);
  }
  // QMenu::clear deletes the actions the menu owns, and their connections go with them, so
  // rebuilding does not add up handlers.
  FMenuTris->clear();
  for (int i = 1; i <= FNombreTris; ++i) {
    const std::string libelle = GetLibelleParNumTri(i);
    QAction* action = FMenuTris->addAction(
        QString::fromStdString(libelle.empty() ? rs::SkinListe_RS_Trier() : libelle));
    action->setData(i);
    connect(action, &QAction::triggered, this, [this, i] { ClicMenuTri(i); });
  }
}

void TNvSkinListe::ClicMenuTri(int numero) {
  // Moves the given cursor to the column last clicked on the strip, whose name SourisBande stored
  // in FNomColonneBande. The flag raised below lets TrisChanges tell a user's click from a
  // placement made by code.
  TCurseurTri* c = GetCurseurTri(numero);
  if (c == nullptr) return;
  // What the form's handler raises goes to the application's hook here,
  // not through the toolkit's frames.
  ActionUtilisateurTri = true;
  try {
    c->PlacerSurNom(FNomColonneBande);
  } catch (...) {
    // Lowered before the exception is passed on, so that a later placement by code is not taken
    // for a click.
    ActionUtilisateurTri = false;
    TransmettreException(std::current_exception());
  }
  ActionUtilisateurTri = false;
}

TCurseurTri* TNvSkinListe::GetCurseurTri(int n) {
  // Sorts are numbered 1 and 2. A cursor is created hidden on first request, so its column and
  // label can be set before SetNombreTris shows it.
  if (n < 1 || n > 2) return nullptr;
  if (FCurseurs[n - 1] == nullptr) {
    FCurseurs[n - 1] = new TCurseurTri(FBandeTri, n, this, "TriCurseur");
    FCurseurs[n - 1]->hide();
  }
  return FCurseurs[n - 1];
}

std::string TNvSkinListe::GetNomColParNumTri(int n) const {
  // Unlike GetCurseurTri, this creates nothing: a missing cursor, or one not on a column, gives an
  // empty name.
  if (n < 1 || n > 2 || FCurseurs[n - 1] == nullptr || FCurseurs[n - 1]->Colonne() <= 0) return {};
  return FGrille->NomColParNum(FCurseurs[n - 1]->Colonne());
}

std::string TNvSkinListe::GetLibelleParNumTri(int n) const {
  if (n < 1 || n > 2 || FCurseurs[n - 1] == nullptr) return {};
  return FCurseurs[n - 1]->Libelle();
}

void TNvSkinListe::SetNomColParNumTri(int n, const std::string& nom) {
  if (TCurseurTri* c = GetCurseurTri(n)) c->PlacerSurNom(nom);
}

void TNvSkinListe::SetLibelleParNumTri(int n, const std::string& texte) {
  if (TCurseurTri* c = GetCurseurTri(n)) {
    c->SetLibelle(texte);
    // The menu entries are copies of the labels, so they have to be made again.
    ConstruireMenuTris();
  }
}

// Decides what the form hears once a cursor has been placed: a sort, an inversion or nothing.
// Placing the other cursor from here can bring control back into this method, so the order of the
// tests matters.
void TNvSkinListe::TrisChanges(TCurseurTri* ACurseur, bool AForcer, int ANouvelle, int AAncienne) {
  if (FNombreTris == 0 || ACurseur == nullptr) return;
  // With a single sort, the second cursor may still exist but has no say.
  if (ACurseur->Numero() == 2 && FNombreTris == 1) return;
  // Dropped on the column it already had. AForcer rules this out, so a forced call ends in a sort
  // and not an inversion.
  const bool memeColonne = !AForcer && ANouvelle == AAncienne;
  const auto placee = [](const TCurseurTri* c) { return c != nullptr && c->Colonne() > 0; };
  // A sort needs a column under each cursor in use.
  bool triable = placee(FCurseurs[0]) && (FNombreTris < 2 || placee(FCurseurs[1]));
  if (FNombreTris == 2) {
    TCurseurTri* autre = FCurseurs[ACurseur->Numero() == 1 ? 1 : 0];
    // Swap case: cursor 1 goes from column 3 to 5, where cursor 2 already is, so cursor 2 is sent
    // to 3 with 5 barred. This call then stops at the next test, and the form is not told twice.
    if (autre != nullptr && autre->Colonne() == ANouvelle && ANouvelle != AAncienne) {
      // The other cursor takes the old column; its own notification is the
      // one the form hears.
      autre->ColonneExclue = ANouvelle;
      autre->PlacerSurColonne(AAncienne);
      autre->ColonneExclue = 0;
      triable = false;
    }
  }
  if (!triable && !memeColonne) return;
  // A user's click on the same column inverts the order. The same column set by code, or a new
  // column, asks for a sort.
  if (memeColonne && ActionUtilisateurTri)
    SurInverserTri(this, FTrisChanges);
  else
    SurTrierColonnes(this, FTrisChanges);
  ActionUtilisateurTri = false;
  update();
  FGrille->viewport()->update();
  // The sort may have carried the selected rows out of view.
  FGrille->RendreSelectionVisible();
}

int TNvSkinListe::DecalageBande() const {
  // Width of the columns scrolled off to the left, measured from the first column that can scroll
  // to the first one showing. Going through displayed ranks, which count from 1, explains the + 1.
  // With two 100-pixel columns scrolled off, it is 200.
  return FGrille->AbscisseColonne(FGrille->NomColParRangAffiche(FGrille->ColonneGauche() + 1)) -
         FGrille->AbscisseColonne(FGrille->NomColParRangAffiche(FGrille->FixedCols() + 1));
}

int TNvSkinListe::AbscisseBandeVersGrille(int x) const {
  // Fixed columns do not scroll, so an x over them is unchanged. With a fixed limit of 50 and an
  // offset of 200, 120 on the strip is 320 in the grid.
  return x < FGrille->CalculerInfosDessin().LimiteFixeX ? x : x + DecalageBande();
}

int TNvSkinListe::AbscisseGrilleVersBande(int x) const {
  // The reverse of AbscisseBandeVersGrille: 320 goes back to 120. A column scrolled off lands left
  // of the fixed limit, so 150 gives -50.
  return x < FGrille->CalculerInfosDessin().LimiteFixeX ? x : x - DecalageBande();
}

void TNvSkinListe::SetColVisibleParNom(const std::string& nom, bool visible) {
  FGrille->SetColVisibleParNom(nom, visible);
  DisposerControles();
  FPanneauH->ActualiserBornes();
}

std::string TNvSkinListe::HintCelluleSous(QPoint point) {
  const TListCoord cellule = FGrille->MouseCoord(point.x(), point.y());
  // Data row number, counted from 1 after the fixed rows: with two fixed rows, Y = 4 is row 3, and
  // a fixed row gives 0 or less.
  const int ligne = cellule.Y - FGrille->FixedRows() + 1;
  if (!FGrille->ShowHint || cellule.X < 0 || ligne <= 0) {
    AnnulerHint();
    return {};
  }
  // While the pointer stays in the same cell the current tip is kept, and the form's handlers are
  // not called at each mouse move.
  if (cellule.X == FDerniereCelluleHint.X && cellule.Y == FDerniereCelluleHint.Y)
    return FGrille->viewport()->toolTip().toStdString();
  std::string nom = FGrille->NomColParRangAffiche(cellule.X + 1);
  int retrait = 0;
  const std::string texte = SurAccederHint ? SurAccederHint(this, cellule.X + 1, ligne, nom, retrait) : std::string();
  const bool autorise = SurAutoriserHint && SurAutoriserHint(this, ligne, nom);
  // Unless the form allows it outright, a tip shows only for text that does not fit. A column of
  // 100 offers 96 pixels: a text of 90 with an indent of 10 needs 100 and gets a tip; without the
  // indent it does not.
  if (texte.empty() ||
      (!autorise && FGrille->ColWidths(cellule.X) - 4 >= EtendueTexte(FGrille->Font, texte).cx + retrait)) {
    AnnulerHint();
    return {};
  }
  FDerniereCelluleHint = cellule;
  FGrille->viewport()->setToolTip(QString::fromStdString(texte));
  return texte;
}

void TNvSkinListe::AnnulerHint() {
  FGrille->viewport()->setToolTip(QString());
  // No cell has these coordinates, so the next move over the grid asks for a hint again.
  FDerniereCelluleHint = TListCoord{-1, -1};
}

// Watches three objects: the grid's viewport for hints, the grid for keys and the strip for clicks
// and resizes. Except for F3 with the search button present, events go on to their normal
// handling.
bool TNvSkinListe::eventFilter(QObject* objet, QEvent* evenement) {
  if (FGrille && objet == FGrille->viewport()) {
    if (evenement->type() == QEvent::MouseMove)
      HintCelluleSous(static_cast<QMouseEvent*>(evenement)->position().toPoint());
    else if (evenement->type() == QEvent::Enter)
      AnnulerHint();
  } else if (FGrille && objet == FGrille.get() &&
             (evenement->type() == QEvent::KeyPress || evenement->type() == QEvent::KeyRelease)) {
    const int touche = static_cast<QKeyEvent*>(evenement)->key();
    const bool navigation = touche == Qt::Key_PageUp || touche == Qt::Key_PageDown || touche == Qt::Key_End ||
                            touche == Qt::Key_Home || touche == Qt::Key_Up || touche == Qt::Key_Down;
    if (evenement->type() == QEvent::KeyRelease) {
      // Navigation keys are reported as a press and release of the scroll bar, so a form that
      // reacts to scrolling needs no separate key handling.
      if (navigation) OnScrollBarMouseUp(this);
    } else if (navigation) {
      OnScrollBarMouseDown(this);
    } else if (touche == Qt::Key_F3 && AvecBouton(TypeBoutonListe::Recherche)) {
      try {
        OuvrirRecherche();
      } catch (...) {
        // Qt does not support exceptions crossing its event delivery, so they are handed to the
        // application's hook here.
        TransmettreException(std::current_exception());
      }
      return true;
    }
  }
  if (objet == FBandeTri) {
    if (evenement->type() == QEvent::Resize) {
      for (TCurseurTri* c : FCurseurs)
        if (c != nullptr) c->resize(c->width(), std::max(1, FBandeTri->height() - 2));
    } else if (evenement->type() == QEvent::MouseButtonRelease) {
      const auto* souris = static_cast<QMouseEvent*>(evenement);
      if (souris->button() == Qt::LeftButton)
        SourisBande(int(souris->position().x()), souris->globalPosition().toPoint());
    }
  }
  return TNvPanelArrondi::eventFilter(objet, evenement);
}

void TNvSkinListe::SourisBande(int x, QPoint global) {
  // The column is remembered because the menu's choice comes later, in ClicMenuTri, when the click
  // position is gone.
  FNomColonneBande = FGrille->NomColonneSousAbscisse(AbscisseBandeVersGrille(x));
  if (FNombreTris == 1) {
    ClicMenuTri(1);
  } else if (FNombreTris == 2 && FMenuTris != nullptr) {
    FMenuTris->Popup(global.x(), global.y());
  }
}

// --- Relays ----------------------------------------------------------------------------

void TNvSkinListe::RelaisTopLeftChanged(QObject*) {
  // Scrolling moves the columns under the strip and changes whether the free zone may show, hence
  // the full layout. The form is told last, once everything is in place.
  FGrille->viewport()->update();
  DisposerControles();
  FPanneauH->ActualiserPosition();
  FPanneauV->ActualiserPosition();
  OnTopLeftChanged(this);
}

void TNvSkinListe::RelierEvenements() {
  using L = TNvSkinListe;
  // The constructor connects a few other grid events itself, those for infos, scrolling, counts
  // and ghost colours among them, so both places have to be checked when an event is added.
  TVespraStringList& g = *FGrille;
  g.OnClick = TNotifyEvent(this, &L::RelaisClick);
  g.OnDblClick = TNotifyEvent(this, &L::RelaisDblClick);
  g.OnMouseEnter = TNotifyEvent(this, &L::RelaisMouseEnter);
  g.OnMouseLeave = TNotifyEvent(this, &L::RelaisMouseLeave);
  g.OnSelectCell = TSelectCellEvent(this, &L::RelaisSelectCell);
  g.OnRowMoved = TMovedEvent(this, &L::RelaisRowMoved);
  g.OnColumnMoved = TMovedEvent(this, &L::RelaisColumnMoved);
  g.SurTailleColonneChangee = TSizeEvent(this, &L::RelaisTailleColonneChangee);
  g.OnRowHeightsChanged = TSelectEvent(this, &L::RelaisRowHeightsChanged);
  g.OnPreTopLeftChanged = TTopLeftEvent(this, &L::RelaisPreTopLeftChanged);
  g.OnVespraHint = THintEvent(this, &L::RelaisVespraHint);
  g.SurSelection = TSelectEvent(this, &L::RelaisSelection);
  g.SurSuppression = TSelectEvent(this, &L::RelaisSuppression);
  g.SurModification = TColEvent(this, &L::RelaisModification);
  g.SurDeplacement = TDeplacementEvent(this, &L::RelaisDeplacement);
  g.SurCreation = TCreationEvent(this, &L::RelaisCreation);
  g.SurSauverPointeurs = TSelectEvent(this, &L::RelaisSauverPointeurs);
  g.SurRestaurerPointeurs = TSelectEvent(this, &L::RelaisRestaurerPointeurs);
  g.SurAccederAuPremier = TRequeteEvent(this, &L::RelaisAccederAuPremier);
  g.SurAvancer = TRequeteEvent(this, &L::RelaisAvancer);
  g.SurRequeteSelection = TRequeteEvent(this, &L::RelaisRequeteSelection);
  g.SurRequeteSuppression = TRequeteEvent(this, &L::RelaisRequeteSuppression);
  g.SurRequeteModification = TRequeteEvent(this, &L::RelaisRequeteModification);
  g.SurRequeteCreation = TRequeteEvent(this, &L::RelaisRequeteCreation);
  g.SurRequeteDeplacement = TRequeteEvent(this, &L::RelaisRequeteDeplacement);
  g.SurTerminerEdition = TVespraTerminerEditionProc(this, &L::RelaisTerminerEdition);
  g.OnDrawCell = TVespraDrawCellEvent(this, &L::RelaisDrawCell);
  g.SurContinuerEdition = TVespraContinuerEditionProc(this, &L::RelaisContinuerEdition);
  g.SurTerminerCreation = TVespraTerminerCreationProc(this, &L::RelaisTerminerCreation);
}

void TNvSkinListe::SetColCount(int n) {
  FGrille->SetColCount(n);
  FPanneauH->ActualiserBornes();
}

void TNvSkinListe::RelaisContinuerEdition(QObject*, TListCoord c, TypeToucheDeValidation touche,
                                          TListCoord& decalage) {
  // Here the handler receives the grid as sender, not this control. Without a handler, the grid's
  // own rule picks the next cell.
  if (SurContinuerEdition)
    SurContinuerEdition(FGrille.get(), c, touche, decalage);
  else
    FGrille->DecalageSuivantParDefaut(c, touche, decalage);
}

void TNvSkinListe::RelaisMouseEnter(QObject*) {
  AnnulerHint();
  OnMouseEnter(this);
}

void TNvSkinListe::RelaisColumnMoved(QObject*, int de, int vers) {
  // The layout and bounds are settled first, so the form's handler finds the cursors and the
  // scroll bar already matching the new column order.
  DisposerControles();
  FPanneauH->ActualiserBornes();
  OnColumnMoved(this, de, vers);
}

void TNvSkinListe::RelaisTailleColonneChangee(QObject*, int numero) {
  DisposerControles();
  FPanneauH->ActualiserBornes();
  SurTailleColonneChangee(this, numero);
}

void TNvSkinListe::RelaisRowHeightsChanged(QObject*) {
  DisposerControles();
  FPanneauV->ActualiserBornes();
  OnRowHeightsChanged(this);
}

bool TNvSkinListe::RelaisRequeteDeplacement(QObject*, TListCoord c) {
  // Nothing moves in a list that is going or not shown.
  if (FDestruction) return false;
  for (const QWidget* w = this; w != nullptr; w = w->parentWidget())
    if (w->isHidden()) return false;
  // Without a handler the move is allowed.
  return !SurRequeteDeplacement || SurRequeteDeplacement(this, c);
}

void TNvSkinListe::RelaisRowCountChanged(QObject*) {
  FPanneauV->ActualiserBornes();
  OnRowCountChanged(this);
  // The room left under the last row depends on the row count, so the free zone is worked out
  // again.
  FZoneLibre->Actualiser();
}

void TNvSkinListe::RelaisColWidthsChanged(QObject*) {
  DisposerControles();
  FPanneauH->ActualiserBornes();
  OnColWidthsChanged(this);
}

void TNvSkinListe::RelaisDecalageHorizontal(QObject*, int decalage) {
  // While the mouse is scrolling through the panel, the bar is what leads the grid, and writing to
  // it here would disturb the movement.
  if (FPanneauH->DefilementSouris) return;
  // Signals are held back so that setting the bar does not come back to the grid as a new scroll.
  const QSignalBlocker bloqueur(FPanneauH->ScrollBar());
  FPanneauH->ScrollBar()->setValue(decalage);
}

// --- Ghost, drag and context menu -----------------------------------------------------

void TNvSkinListe::CouleursFantomeParDefaut(QPoint pointEcran, TColor& fond, TColor& texte) const {
  // Over the grid the ghost takes the selection colour. Outside it is red when the list is in its
  // drag-to-delete state and green otherwise; 0x0000FF is red because the low byte holds it.
  texte = clWhite;
  const QWidget* client = FGrille->viewport();
  if (client->rect().contains(client->mapFromGlobal(pointEcran)))
    fond = FGrille->CouleurSelection();
  else
    fond = FGrille->EtatListe == EtatListeGlisserSuppression ? TColor(0x0000FF) : TColor(0x008000);
}

void TNvSkinListe::RelaisCouleursFantome(QObject*, TColor& fond, TColor& texte) {
  if (SurAccederCouleursFantome)
    SurAccederCouleursFantome(this, fond, texte);
  else
    CouleursFantomeParDefaut(QCursor::pos(), fond, texte);
}

QObject* TNvSkinListe::SourceGlisser(QObject* source) {
  // A drag begun in an inner part, such as the grid's viewport, is reported as coming from the
  // list itself, so forms can compare the source with this control.
  auto* widget = qobject_cast<QWidget*>(source);
  return widget != nullptr && isAncestorOf(widget) ? this : source;
}

bool TNvSkinListe::AccepterGlisser(QDropEvent& evenement) {
  // Starts as refused: unless the handler sets it, the drop is not accepted.
  bool accepte = false;
  const QPoint p = evenement.position().toPoint();
  OnDragOver(this, SourceGlisser(evenement.source()), p.x(), p.y(), accepte);
  if (accepte)
    evenement.acceptProposedAction();
  else
    evenement.ignore();
  return accepte;
}

void TNvSkinListe::dragEnterEvent(QDragEnterEvent* evenement) { AccepterGlisser(*evenement); }

void TNvSkinListe::dragMoveEvent(QDragMoveEvent* evenement) { AccepterGlisser(*evenement); }

void TNvSkinListe::dropEvent(QDropEvent* evenement) {
  const QPoint p = evenement->position().toPoint();
  OnDragDrop(this, SourceGlisser(evenement->source()), p.x(), p.y());
  evenement->acceptProposedAction();
}

TNvPopupMenu* TNvSkinListe::GetMenuContextuel() {
  // Created on first request and installed as the context menu at that moment only; a menu
  // assigned to PopupMenu later is not replaced by further calls.
  if (FMenuContextuel == nullptr) {
    FMenuContextuel = new TNvSkinPopupMenu(this);
    PopupMenu = FMenuContextuel;
  }
  return FMenuContextuel;
}

void TNvSkinListe::contextMenuEvent(QContextMenuEvent* evenement) {
  const bool clavier = evenement->reason() == QContextMenuEvent::Keyboard;
  // A request from the keyboard has no useful pointer position, so the control's top-left corner
  // is used.
  const QPoint point = clavier ? QPoint(0, 0) : evenement->pos();
  if (!rect().contains(point)) {
    evenement->ignore();
    return;
  }
  bool traite = false;
  // The form has the first word; if it sets traite, no menu is opened here.
  OnContextPopup(this, point, traite);
  if (traite) {
    evenement->accept();
    return;
  }
  const QWidget* client = FGrille->viewport();
  const QPoint dansGrille = client->mapFrom(this, point);
  if (PopupMenu != nullptr && PopupMenu->AutoPopup) {
    bool surSelection = false;
    // With the mouse, the menu opens only over a selected row. Rows are numbered from 1 after the
    // fixed ones: with one fixed row, Y = 3 is row 3.
    if (!clavier && client->rect().contains(dansGrille)) {
      const TListCoord cellule = FGrille->MouseCoord(dansGrille.x(), dansGrille.y());
      surSelection = cellule.Y >= FGrille->FixedRows() &&
                     FGrille->EstLigneSelectionnee(uint32_t(cellule.Y - FGrille->FixedRows() + 1));
    }
    if (clavier || surSelection) {
      PopupMenu->PopupComponent = this;
      const QPoint ecran = mapToGlobal(point);
      PopupMenu->Popup(ecran.x(), ecran.y());
    }
    // Accepted even if no menu opened, so a click beside the selection does not bring up the
    // parent's menu.
    evenement->accept();
    return;
  }
  // Taken by no menu: on to the parent only from inside the grid.
  if (client->rect().contains(dansGrille))
    evenement->ignore();
  else
    evenement->accept();
}

// --- Copy and search -------------------------------------------------------------------

std::vector<std::string> TNvSkinListe::ExporterLignes(char separateur) {
  std::vector<std::string> lignes;
  int nombreColonnes = 0;
  Intf<IFournisseurTexteRemplacementImage> fournisseur;
  // The image cache is an optional extension. When it is not registered, the provider stays empty
  // and a null pointer is passed for the image texts.
  if (Intf<IGestionCacheImages> cache = TSingletonDictionnaireExtensions::TryGet<IGestionCacheImages>())
    fournisseur = cache.Query<IFournisseurTexteRemplacementImage>();
  ExporterTexteListe(*FGrille, separateur, this, lignes, nullptr, nombreColonnes, SurAccederHint, fournisseur.get());
  return lignes;
}

void TNvSkinListe::CopierListe() {
  // An export handler covering several lists takes precedence. Otherwise the rows go out
  // tab-separated, each ended by CR LF, a form that spreadsheets can paste.
  std::string texte;
  if (GestionExportCSVMultiListes)
    GestionExportCSVMultiListes->ExporterTexte('\t', texte);
  else
    for (const std::string& ligne : ExporterLignes('\t')) texte += ligne + "\r\n";
  QGuiApplication::clipboard()->setText(QString::fromStdString(texte));
}

void TNvSkinListe::OuvrirRecherche() {
  const std::vector<std::string> lignes = ExporterLignes(' ');
  const int fixes = FGrille->FixedRows();
  // Exported indexes run one behind the grid's rows when there is a creation row. With two fixed
  // rows and creation, the search starts at index 1, which stands for grid row 2; with one fixed
  // row and no creation, index 1 is row 1.
  const bool avecCreation = fixes >= 2 && (FGrille->VespraOptions() & AvecCreation) != 0;
  const int premiere = avecCreation ? fixes - 1 : fixes;
  std::vector<TStringItem> elements;
  for (int i = premiere; i < int(lignes.size()); ++i) {
    const int ligne = avecCreation ? i + 1 : i;
    // The pointer field carries the row number itself, not an address; ResultatRecherche converts
    // it back.
    elements.push_back(TStringItem{lignes[i], reinterpret_cast<void*>(intptr_t(ligne))});
  }
  const QPoint origine = FGrille->mapToGlobal(QPoint(0, 0));
  // Centres a box of 500 by 60 over the grid. For a grid 800 wide with 22 outside the columns, the
  // left offset is (800 - 22 - 500) / 2 = 139.
  const int gauche = origine.x() + (FGrille->width() - GetLargeurHorsColonnes() - 500) / 2;
  const int haut = origine.y() + (FGrille->height() - 17 - 60) / 2;
  TSmartSearchSettings reglages;
  reglages.SetDefault();
  reglages.FInitText = Format("<%s>", {rs::SkinListe_RS_HintRechercher()});
  reglages.FDropDownCount = 12;
  reglages.FOnItemSelected = TNotifyEvent(this, &TNvSkinListe::ResultatRecherche);
  TStringItem resultat;
  TFicheSmartSearch::OuvrirFicheSmartSearch(elements, TRect{gauche, haut, gauche + 500, haut + 60}, resultat,
                                            reglages);
}

void TNvSkinListe::ResultatRecherche(QObject* Sender) {
  const auto* edit = dynamic_cast<TNvbsSkinSmartSearch*>(Sender);
  if (edit == nullptr) return;
  const int ligne = int(reinterpret_cast<intptr_t>(edit->ElementChoisi().FObject));
  // Zero is what a null pointer converts to, so the grid is left alone when the chosen element
  // carries no row.
  if (ligne == 0) return;
  FGrille->DefinirLigneHaut(ligne);
  FGrille->SelectionnerLigne(TListCoord{1, ligne});
}

void TNvSkinListe::RelaisAfficherInfos(QObject*) {
  // Only labels in automatic mode are rewritten, so a caption set by the form stays. The count
  // leaves out fixed rows: 12 rows with 2 fixed show 10.
  if (FLibelleExtraction->Visible() && FLibelleExtraction->Automatique)
    FLibelleExtraction->SetCaption(std::to_string(FGrille->RowCount() - FGrille->FixedRows()));
  if (FLibelleSelection->Visible() && FLibelleSelection->Automatique &&
      (FGrille->VespraOptions() & SansSelection) == 0)
    FLibelleSelection->SetCaption(std::to_string(FGrille->NombreLignesSelectionnees()));
  SurAfficherInfos(this);
}

void TNvSkinListe::ChangeScale(int M, int D) {
  if (D == 0) return;
  // Scales by M / D, rounded to the nearest: 17 at 5/4 gives (85 + 2) / 4 = 21, and 18 gives (90 +
  // 2) / 4 = 23. The product is taken in 64 bits so it cannot overflow an int.
  const auto echelle = [M, D](int v) { return int((int64_t(v) * M + (int64_t(D) / 2)) / D); };
  for (int c = 0; c < FGrille->ColCount(); ++c) FGrille->SetColWidths(c, echelle(FGrille->ColWidths(c)));
  for (int r = 0; r < FGrille->RowCount(); ++r) FGrille->SetRowHeights(r, echelle(FGrille->RowHeights(r)));
  DisposerControles();
}

TRestaurationVisibilite::~TRestaurationVisibilite() {
  // The control comes back when the last reference to this object is released, so the caller
  // decides how long it stays hidden by holding on to it.
  if (FVisible && FControle) FControle->show();
}

void TNvSkinListe::SupprimerToutesLesColonnes(bool ACacher, Intf<IRestaurationVisibilite>& ARestauration) {
  // Any earlier restoration is let go first, which may show the list again before its visibility
  // is tested.
  ARestauration = nullptr;
  // A list that was not visible gets no restoration object, so releasing it later cannot show a
  // list that was hidden beforehand.
  if (ACacher && isVisible()) {
    ARestauration = NouvelleInterface<IRestaurationVisibilite, TRestaurationVisibilite>(this, true);
    hide();
  }
  FGrille->SupprimerToutesLesColonnes();
  FPanneauH->ActualiserBornes();
}

// --- Counter labels --------------------------------------------------------------------

std::string TInfosLibelle::Caption() const { return FLabel->text().toStdString(); }

void TInfosLibelle::SetCaption(const std::string& texte) {
  FLabel->setText(QString::fromStdString(texte));
  // In automatic width the label follows its text with 10 pixels to spare, so 60 measured gives
  // 70. The panel is then laid out again around the new width.
  if (FAutosize) {
    FLabel->resize(EtendueTexte(TFont{}, texte).cx + 10, FLabel->height());
    FListeMere->PanneauH()->Disposer();
  }
}

int TInfosLibelle::Width() const { return FLabel->width(); }

void TInfosLibelle::SetWidth(int largeur) {
  // In automatic width the text decides, so a width given by the caller is ignored.
  if (FAutosize) return;
  FLabel->resize(largeur, FLabel->height());
  FListeMere->PanneauH()->Disposer();
}

bool TInfosLibelle::Visible() const { return !FLabel->isHidden(); }

void TInfosLibelle::SetVisible(bool visible) {
  FLabel->setVisible(visible);
  // The panel's own visibility may depend on its labels, so it is worked out again.
  FListeMere->PanneauH()->ActualiserVisibilite();
}

void TInfosLibelle::SetAutosize(bool valeur) {
  FAutosize = valeur;
  // Turning the mode off keeps the current width, which SetWidth can then change.
  if (!valeur) return;
  FLabel->resize(EtendueTexte(TFont{}, Caption()).cx, FLabel->height());
  FListeMere->PanneauH()->Disposer();
}

// --- Free zone -----------------------------------------------------------------------

TInfosZoneLibre::TInfosZoneLibre(TNvSkinListe* AListe) : FListeMere(AListe) {
  // Qt's parent links own both widgets: the panel goes with the list and the label with the panel.
  // The panel stays hidden until Actualiser finds room for it.
  FPanel = new QWidget(AListe);
  FPanel->hide();
  FLabel = new QLabel(FPanel);
  FLabel->setFont(VersQFont(skin_liste::PoliceZoneLibre()));
  FLabel->setWordWrap(true);
  FLabel->setAlignment(Qt::AlignCenter);
}

void TInfosZoneLibre::SetCaption(const std::string& texte) {
  if (texte == FCaption) return;
  FCaption = texte;
  FLabel->setText(QString::fromStdString(texte));
  Actualiser();
}

void TInfosZoneLibre::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  Actualiser();
}

void TInfosZoneLibre::Actualiser() {
  // Hidden first and shown again only if every condition below holds, so each early return leaves
  // the zone hidden.
  FPanel->hide();
  TVespraStringList* g = FListeMere->Grille();
  if (g == nullptr || !FVisible || FCaption.empty()) return;
  const TInfosDessinListe i = g->CalculerInfosDessin();
  // The space below the last row. QRect includes its second corner, hence the - 1: a client width
  // of 300 with a one-pixel line covers x from 1 to 299.
  const QRect zone(QPoint(i.LargeurLigneV, i.LimiteGrilleY + i.LargeurLigneH),
                   QPoint(i.LargeurClient - 1, i.HauteurClient - 1));
  const int hauteurTexte = EtendueTexte(skin_liste::PoliceZoneLibre(), FCaption).cy;
  // Shown only when the list is at its top and the text fits with a margin of 2 pixels above and
  // below; a text 40 high needs 44.
  if (g->LigneHaut() != g->FixedRows() || zone.height() < hauteurTexte + 4) return;
  // The zone is computed in the viewport's coordinates but the panel is a child of the list, so
  // its corner has to be converted.
  FPanel->setGeometry(QRect(g->viewport()->mapTo(FListeMere, zone.topLeft()), zone.size()));
  FLabel->setGeometry(2, 2, zone.width() - 4, zone.height() - 4);
  FPanel->show();
  // The panel and the grid are siblings, so it has to be brought to the front to be seen.
  FPanel->raise();
}

}  // namespace kc::ui
