/*
 * Keeps a scroll bar and a grid in step in both directions, in pixels on the bar's side and in
 * cells on the grid's. User input goes from bar to grid: steps pass through Action and Defiler, a
 * dragged thumb through PositionChangee. The grid's state comes back through ActualiserBornes for
 * the range and ActualiserPosition for the value. Two flags keep these paths from feeding each
 * other: DefilementSouris marks value changes as the user's, FEnReglage marks those made by the
 * panel itself. The subclasses place labels or buttons before the bar, and their
 * ActualiserVisibilite shows or hides the panel, lays it out, then has the list place its
 * controls.
 */
#include "ui/controls/list/AscenseursListe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>

#include "app/langue/ChainesRessources.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/FlatBoutonImage.h"
#include "ui/controls/list/GestionSaisies.h"
#include "ui/controls/list/SkinListe.h"

namespace kc::ui {

// --- TNvAscenseurListe ----------------------------------------------------------

TNvAscenseurListe::TNvAscenseurListe(QWidget* parent, int AKind, TNvSkinListe* AListe)
    : TPanneauBase(parent), FListe(AListe), FVertical(AKind == 1) {
  FScrollBar = new TNvbsSkinScrollBar(FVertical ? Qt::Vertical : Qt::Horizontal, this);
  FScrollBar->setFocusPolicy(Qt::NoFocus);
  FScrollBar->SetSkinDataName(FVertical ? "vscrollbar" : "hscrollbar");
  // Set before the signals are connected, so this first change of range and value reaches neither
  // handler.
  FScrollBar->setRange(1, 1);
  FScrollBar->installEventFilter(this);
  connect(FScrollBar, &QScrollBar::actionTriggered, this, [this](int action) { Action(action); });
  connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int position) { PositionChangee(position); });
}

TNvAscenseurListe::~TNvAscenseurListe() = default;

TVespraStringList* TNvAscenseurListe::Grille() const { return FListe != nullptr ? FListe->Grille() : nullptr; }

int TNvAscenseurListe::Position() const { return FScrollBar->value(); }

void TNvAscenseurListe::resizeEvent(QResizeEvent* evenement) {
  TPanneauBase::resizeEvent(evenement);
  Disposer();
}

// A press raises DefilementSouris, which lets PositionChangee move the grid. The release is sent
// to the bar a second time from here, so that code can run after the bar has handled it.
bool TNvAscenseurListe::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FScrollBar) {
    if (evenement->type() == QEvent::MouseButtonPress) {
      DefilementSouris = true;
      if (FListe != nullptr) FListe->OnScrollBarMouseDown(this);
    } else if (evenement->type() == QEvent::MouseButtonRelease && !FRelaisRelachement) {
      // The bar finishes its own handling first; the position then follows
      // the cell reached.
      FRelaisRelachement = true;
      // This call comes back into the filter; FRelaisRelachement lets that inner pass go straight
      // to the bar instead of relaying again without end. DefilementSouris is still up, so a last
      // value change made by the release still moves the grid.
      QCoreApplication::sendEvent(FScrollBar, evenement);
      FRelaisRelachement = false;
      DefilementSouris = false;
      // The flag must be down by now, or ActualiserPosition would return at once and leave the
      // thumb between two cells.
      ActualiserPosition();
      if (FListe != nullptr) FListe->OnScrollBarMouseUp(this);
      // The bar has already had this release, so it must not get it a second time.
      return true;
    }
  }
  return TPanneauBase::eventFilter(objet, evenement);
}

// Qt emits actionTriggered once the slider position has moved but before the value follows, and
// applies the slider position when this returns. Thumb moves and jumps to either end have no code
// here and leave through the default case.
void TNvAscenseurListe::Action(int action) {
  int code = -1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = 0; break;
    case QAbstractSlider::SliderSingleStepAdd: code = 1; break;
    case QAbstractSlider::SliderPageStepSub: code = 2; break;
    case QAbstractSlider::SliderPageStepAdd: code = 3; break;
    default: return;
  }
  // Pressing an arrow or the trough has raised the flag too, but a step is not a drag. Left up, it
  // would block ActualiserPosition and let PositionChangee act on the value.
  DefilementSouris = false;
  // The step is the grid's: the bar's own move is put back, then the
  // position follows the cell reached.
  {
    const QSignalBlocker bloqueur(FScrollBar);
    // value() is still the old value at this point, so this cancels the bar's own step.
    FScrollBar->setSliderPosition(FScrollBar->value());
  }
  Defiler(code);
  ActualiserPosition();
}

void TNvAscenseurListe::Defiler(int ACode) {
  TVespraStringList* grille = Grille();
  if (grille == nullptr) return;
  const int position = Position();
  // Nothing to scroll when all cells fit. This also keeps the divisor FMax - FPageSize below from
  // being zero.
  if (FPageSize >= FMax) return;
  if (ACode != 0 && position + FPageSize - 1 >= FMax) return;
  const bool pixels = !FVertical && grille->ColCount() == 1;
  // A single column cannot be scrolled cell by cell, so its pixel position is passed as it is.
  // Otherwise the position is scaled: with FMax 100 and FPageSize 40, position 30 gives 30/60,
  // half of EchelleAscenseur. The last position, 61, would go past the scale, hence the min; the
  // 64-bit product avoids overflow on long lists.
  const int pouce = pixels ? position
                           : std::min<int>(TVespraCustomAbstractList::EchelleAscenseur,
                                           int(int64_t(position) * TVespraCustomAbstractList::EchelleAscenseur /
                                               (FMax - FPageSize)));
  grille->DefilerParCode(FVertical, ACode, pouce);
}

// Grille() is used without a null test here and in TailleCellule; callers must have checked it
// first.
int TNvAscenseurListe::LargeurLigne() const {
  const TInfosDessinListe i = Grille()->CalculerInfosDessin();
  return FVertical ? i.LargeurLigneH : i.LargeurLigneV;
}

int TNvAscenseurListe::TailleCellule(int cellule) const {
  return FVertical ? Grille()->RowHeights(cellule) : Grille()->ColWidths(cellule);
}

// Three scrolling rows of 20 pixels with a line of 1 give 3 * 21 - 1 = 62. With no scrolling cell
// the result stays 0, since the last line is taken off only if one was added.
int TNvAscenseurListe::TailleDefilable() const {
  const TVespraStringList* g = Grille();
  if (g == nullptr) return 0;
  const int ligne = LargeurLigne();
  const int premier = FVertical ? g->FixedRows() : g->FixedCols();
  const int nombre = FVertical ? g->RowCount() : g->ColCount();
  int taille = 0;
  for (int c = premier; c < nombre; ++c) taille += TailleCellule(c) + ligne;
  if (nombre > premier) taille -= ligne;
  return taille;
}

// A grid 100 pixels high with one fixed row of 20 and a line of 1 leaves 79. Fixed cells larger
// than the grid give 0, not a negative size.
int TNvAscenseurListe::TailleVisibleDefilable() const {
  const TVespraStringList* g = Grille();
  if (g == nullptr) return 0;
  const int ligne = LargeurLigne();
  const int fixes = FVertical ? g->FixedRows() : g->FixedCols();
  int taille = FVertical ? g->height() : g->width();
  for (int c = 0; c < fixes; ++c) taille -= TailleCellule(c) + ligne;
  return std::max(0, taille);
}

void TNvAscenseurListe::ActualiserBornes() {
  TVespraStringList* g = Grille();
  if (g == nullptr) return;
  // The grid brings back a top-left cell that lies beyond the last one
  // filling it.
  g->MettreAJourPlagesAscenseurs();
  // Both sizes are kept at 1 or more and the page never exceeds the maximum, so the range below
  // cannot be inverted. With 62 pixels to scroll and 41 shown, the bar runs from 1 to 22.
  FMax = std::max(1, TailleDefilable());
  FPageSize = std::max(1, std::min(FMax, TailleVisibleDefilable()));
  // setRange and setValue can both emit valueChanged; the flag stops PositionChangee from taking
  // that for a drag, even while the mouse holds the bar.
  FEnReglage = true;
  const int position = FScrollBar->value();
  FScrollBar->setRange(1, std::max(1, FMax - FPageSize + 1));
  FScrollBar->setPageStep(FPageSize);
  FScrollBar->setValue(position);
  FEnReglage = false;
  FScrollBar->setEnabled(FMax - 1 >= FPageSize);
}

// Adds up the cells hidden before the top-left one. With rows of 20 and a line of 1, a top row two
// past the first scrolling row gives 1 + 2 * 21 = 43. Nothing moves while the mouse holds the bar,
// as that would pull the thumb from under the pointer.
void TNvAscenseurListe::ActualiserPosition() {
  const TVespraStringList* g = Grille();
  if (g == nullptr || DefilementSouris) return;
  // A lone column scrolls by pixels, so its position cannot be worked out from the left column.
  if (!FVertical && g->ColCount() == 1) return;
  const int ligne = LargeurLigne();
  const int premier = FVertical ? g->FixedRows() : g->FixedCols();
  const int coin = FVertical ? g->LigneHaut() : g->ColonneGauche();
  int position = 1;
  for (int c = premier; c < coin; ++c) position += TailleCellule(c) + ligne;
  FEnReglage = true;
  FScrollBar->setValue(position);
  FEnReglage = false;
}

// Turns a pixel position into a cell and makes it the grid's first scrolled one. Changes not
// caused by the mouse are ignored, and so are those made while the grid is being edited.
void TNvAscenseurListe::PositionChangee(int position) {
  if (FEnReglage || !DefilementSouris) return;
  TVespraStringList* g = Grille();
  if (g == nullptr || g->EnEdition) return;
  if (!FVertical && g->ColCount() == 1) {
    // Lowered during the call so that a value change it may cause on the bar does not come back in
    // here, then raised again because the mouse still holds the bar.
    DefilementSouris = false;
    g->DefilerParCode(false, 5, position);
    DefilementSouris = true;
    return;
  }
  const int ligne = LargeurLigne();
  const int premier = FVertical ? g->FixedRows() : g->FixedCols();
  const int nombre = FVertical ? g->RowCount() : g->ColCount();
  // x is the first pixel of cellule. With rows of 20 and a line of 1, rows start at 1, 22 and 43;
  // position 30 stops the loop on the third, and the step back below gives the second, which holds
  // pixel 30.
  int x = 1;
  int cellule = premier;
  while (cellule < nombre && x < position) {
    x += TailleCellule(cellule) + ligne;
    ++cellule;
  }
  // The cell reached, less one unless the thumb is at the very end.
  if (position != FMax - FPageSize + 1) --cellule;
  // At position 1 the loop does not run and the step back would land on a fixed cell.
  cellule = std::max(premier, cellule);
  g->OnBeforeScroll(FScrollBar);
  if (FVertical)
    g->DefinirLigneHaut(cellule);
  else
    g->DefinirColonneGauche(cellule);
}

// --- TNvAscenseurHListe ----------------------------------------------------------

TNvAscenseurHListe::TNvAscenseurHListe(QWidget* parent, TNvSkinListe* AListe)
    : TNvAscenseurListe(parent, 0, AListe) {
  FLabelLarge = new QLabel(this);
  FLabelLarge->setAlignment(Qt::AlignCenter);
  FLabelLarge->resize(50, FLabelLarge->height());
  FLabelLarge->setAutoFillBackground(true);
  FLabelEtroit = new QLabel(this);
  FLabelEtroit->setAlignment(Qt::AlignCenter);
  FLabelEtroit->resize(20, FLabelEtroit->height());
  FLabelEtroit->setAutoFillBackground(true);
}

// Works from left to right, x being the next free pixel. With both labels at their initial widths
// of 20 and 50, x goes from 1 to 22, then 73, and without extra buttons the bar starts at 72. It
// takes the remaining width less one pixel.
void TNvAscenseurHListe::Disposer() {
  const int a = height() - 2;
  int x = 1;
  if (!FLabelEtroit->isHidden()) {
    FLabelEtroit->setGeometry(1, 1, FLabelEtroit->width(), a);
    x = FLabelEtroit->width() + 2;
  }
  if (!FLabelLarge->isHidden()) {
    FLabelLarge->setGeometry(x, 1, FLabelLarge->width(), a);
    x += FLabelLarge->width() + 1;
  }
  for (TNvFlatBoutonImage* b : BoutonsSupplementaires) {
    b->setGeometry(x, 1, a, a);
    x += b->width() + 1;
  }
  if (!ScrollBar()->isHidden()) ScrollBar()->setGeometry(x - 1, 0, width() - x, height() - 1);
}

void TNvAscenseurHListe::ActualiserVisibilite() {
  // isHidden reads each child's own state. isVisible would be false for all of them while the
  // panel is hidden, and the panel could then never come back.
  setVisible(!ScrollBar()->isHidden() || !FLabelLarge->isHidden() || !FLabelEtroit->isHidden());
  Disposer();
  if (FListe != nullptr) FListe->DisposerControles();
}

// --- TNvAscenseurVListe ----------------------------------------------------------

namespace {

// The table of these is indexed by int(type), so its rows must stay in the order of
// TypeBoutonListe.
struct DescriptionBoutonListe {
  const char* image;
  int groupe;
  bool toutesLevees;
};

// By TypeBoutonListe.
constexpr DescriptionBoutonListe kBoutonsListe[] = {
    {"ClefPourListe", 0, false},       {"CrayonPourListe", 1, false},  {"PoubellePourListe", 0, false},
    {"PlusPourListe", 0, false},       {"DeployerPourListe", 2, true}, {"BtnListeVide", 3, true},
    {"CopierPourListe", 0, false},     {"RecherchePourListe", 0, false},
};

// Indexed by level tag; it needs at least NombreNiveauxMax entries, as CreerNiveaux reads up to
// that many.
constexpr const char* kImagesNiveaux[] = {"CumulLight", "CumulClair", "CumulMoyen", "CumulFonce", "CumulSombre"};

TFont PoliceBoutonListe(int taille) {
  TFont police;
  police.Name = "Arial";
  police.Size = taille;
  police.Style = fsBold;
  police.Color = 0;
  return police;
}

}  // namespace

TNvAscenseurVListe::TNvAscenseurVListe(QWidget* parent, TNvSkinListe* AListe) : TNvAscenseurListe(parent, 1, AListe) {}

// The panel is the parent and owns the button. It has no place yet: a layout through Disposer must
// follow.
TNvFlatBoutonImage* TNvAscenseurVListe::CreerBouton(const std::string& image) {
  auto* bouton = new TNvFlatBoutonImage(this);
  // The picture's name, for the recolourings to come.
  bouton->setProperty("kcImage", QString::fromStdString(image));
  bouton->ChargerBitmapRessource(image);
  if (FListe != nullptr) FListe->RecolorerBouton(*bouton);
  bouton->show();
  return bouton;
}

void TNvAscenseurVListe::AfficherBouton(TypeBoutonListe type, bool AVisible) {
  // A reference to the slot, so that freeing or creating the button updates the table as well. A
  // button turned off is deleted, and whatever was set on it from outside is lost when it is
  // created again.
  TNvFlatBoutonImage*& bouton = FBoutons[int(type)];
  if (!AVisible) {
    delete bouton;
    bouton = nullptr;
  } else if (bouton == nullptr) {
    const DescriptionBoutonListe& d = kBoutonsListe[int(type)];
    bouton = CreerBouton(d.image);
    bouton->SetGroupIndex(d.groupe);
    if (d.toutesLevees) bouton->SetAllowAllUp(true);
    if (type == TypeBoutonListe::Stat) {
      bouton->SetFont(PoliceBoutonListe(9));
      bouton->SetCaption("%");
    } else if (type == TypeBoutonListe::Recherche) {
      bouton->SetFont(PoliceBoutonListe(8));
      bouton->setToolTip(QString::fromStdString(rs::SkinListe_RS_HintRechercher()));
    } else if (type == TypeBoutonListe::Copie) {
      bouton->SetFont(PoliceBoutonListe(8));
      bouton->setToolTip(QString::fromStdString(rs::SkinListe_RS_HintCopierListe()));
    }
    bouton->OnClick = TNotifyEvent(this, &TNvAscenseurVListe::ClicBouton);
  } else {
    bouton->show();
  }
  ActualiserVisibilite();
}

bool TNvAscenseurVListe::BoutonVisible(TypeBoutonListe type) const {
  const TNvFlatBoutonImage* b = FBoutons[int(type)];
  return b != nullptr && !b->isHidden();
}

void TNvAscenseurVListe::ClicBouton(QObject* Sender) {
  if (FListe == nullptr) return;
  TNvSkinListe& l = *FListe;
  if (Sender == FBoutons[int(TypeBoutonListe::Cle)]) {
    l.OnBoutonCleClick(&l);
  } else if (Sender == FBoutons[int(TypeBoutonListe::Crayon)]) {
    if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return;
    l.OnBoutonCrayonClick(&l);
    // The slot is read again after the event, because its handler may have removed the button
    // through AfficherBouton.
    if (TNvFlatBoutonImage* b = FBoutons[int(TypeBoutonListe::Crayon)]) b->SetDown(false);
  } else if (Sender == FBoutons[int(TypeBoutonListe::Poubelle)]) {
    l.OnBoutonPoubelleClick(&l);
  } else if (Sender == FBoutons[int(TypeBoutonListe::Plus)]) {
    l.OnBoutonPlusClick(&l);
  } else if (Sender == FBoutons[int(TypeBoutonListe::Deploiement)]) {
    if (l.OnBoutonDeploiementClick) {
      TSingletonGestionSaisies::SortirSiEnSaisie(false);
      l.OnBoutonDeploiementClick(&l);
    }
  } else if (Sender == FBoutons[int(TypeBoutonListe::Stat)]) {
    l.OnBoutonStatClick(&l);
  } else if (Sender == FBoutons[int(TypeBoutonListe::Recherche)]) {
    l.OuvrirRecherche();
  } else if (Sender == FBoutons[int(TypeBoutonListe::Copie)]) {
    // A handler set by the list's user replaces the built-in copy.
    if (l.SurCopierListe)
      l.SurCopierListe(&l);
    else
      l.CopierListe();
  }
}

void TNvAscenseurVListe::LibererNiveaux() {
  for (TNvFlatBoutonImage*& b : FNiveaux) {
    delete b;
    b = nullptr;
  }
}

// The old buttons go first, so a count of zero or less just clears them, and a count above
// NombreNiveauxMax is cut to it. Captions and places come with ActualiserLibellesNiveaux.
void TNvAscenseurVListe::CreerNiveaux(int nombre) {
  LibererNiveaux();
  for (int tag = 0; tag < std::min(nombre, NombreNiveauxMax); ++tag) {
    FNiveaux[tag] = CreerBouton(kImagesNiveaux[tag]);
    FNiveaux[tag]->resize(15, 15);
    FNiveaux[tag]->OnClick = TNotifyEvent(this, &TNvAscenseurVListe::ClicNiveau);
  }
}

// Tag 0 is the highest level: with three levels, tags 0, 1 and 2 select 3, 2 and 1, and the
// without-cumulation button selects 0. The level is set before the event, so its handler reads the
// new one.
void TNvAscenseurVListe::ClicNiveau(QObject* Sender) {
  if (FListe == nullptr) return;
  if (Sender != nullptr && Sender == FSansCumul) {
    FListe->SetNiveauCourant(0);
  } else {
    // Absent buttons are null in the table, so a null Sender would match them without the test.
    for (int tag = 0; tag < NombreNiveauxMax; ++tag)
      if (Sender != nullptr && Sender == FNiveaux[tag]) FListe->SetNiveauCourant(FListe->NombreNiveaux() - tag);
  }
  FListe->OnBoutonNiveauClick(FListe);
}

void TNvAscenseurVListe::ActualiserLibellesNiveaux() {
  const int n = FListe != nullptr ? FListe->NombreNiveaux() : 0;
  for (int tag = 0; tag < NombreNiveauxMax; ++tag) {
    TNvFlatBoutonImage* b = FNiveaux[tag];
    if (b == nullptr || b->isHidden()) continue;
    b->SetFont(PoliceBoutonListe(8));
    b->SetCaption(std::to_string(n - tag));
    b->update();
  }
  if (n == 0) AfficherSansCumul(false);
  ActualiserVisibilite();
}

// Unlike the command buttons, this one is hidden rather than deleted, so it stays in
// TousLesBoutons. Hiding is never refused, even when the button does not exist.
bool TNvAscenseurVListe::AfficherSansCumul(bool AVisible) {
  if (AVisible && (FListe == nullptr || FListe->NombreNiveaux() <= 0)) return false;
  if (FSansCumul != nullptr) {
    FSansCumul->setVisible(AVisible);
  } else if (AVisible) {
    FSansCumul = CreerBouton("CumulSans");
    FSansCumul->resize(15, 15);
    FSansCumul->OnClick = TNotifyEvent(this, &TNvAscenseurVListe::ClicNiveau);
  }
  ActualiserVisibilite();
  return true;
}

std::vector<TNvFlatBoutonImage*> TNvAscenseurVListe::TousLesBoutons() const {
  std::vector<TNvFlatBoutonImage*> tous;
  for (TNvFlatBoutonImage* b : FBoutons)
    if (b != nullptr) tous.push_back(b);
  for (TNvFlatBoutonImage* b : FNiveaux)
    if (b != nullptr) tous.push_back(b);
  if (FSansCumul != nullptr) tous.push_back(FSansCumul);
  for (TNvFlatBoutonImage* b : BoutonsSupplementaires) tous.push_back(b);
  return tous;
}

void TNvAscenseurVListe::ActualiserVisibilite() {
  // Levels keep the panel shown even when the bar and the command buttons are hidden.
  bool visible = !ScrollBar()->isHidden() || (FListe != nullptr && FListe->NombreNiveaux() > 0);
  for (TNvFlatBoutonImage* b : FBoutons) visible = visible || (b != nullptr && !b->isHidden());
  setVisible(visible);
  Disposer();
  if (FListe != nullptr) FListe->DisposerControles();
}

// Stacks square buttons downwards, y being the next free pixel. With a width of 18 the side is 16:
// the key sits at 1, the next button at 21 and the one after at 41. Hidden buttons take no room.
void TNvAscenseurVListe::Disposer() {
  const int a = width() - 2;
  const auto place = [&](TNvFlatBoutonImage* b, int& y, int ecart) {
    if (b == nullptr || b->isHidden()) return false;
    b->setGeometry(1, y, a, a);
    y += b->height() + ecart;
    return true;
  };
  int y = 1;
  if (TNvFlatBoutonImage* cle = FBoutons[int(TypeBoutonListe::Cle)]; cle != nullptr && !cle->isHidden()) {
    cle->setGeometry(1, 1, a, a);
    y = cle->height() + 5;
  }
  for (TypeBoutonListe t : {TypeBoutonListe::Crayon, TypeBoutonListe::Plus, TypeBoutonListe::Poubelle,
                            TypeBoutonListe::Deploiement, TypeBoutonListe::Stat})
    place(FBoutons[int(t)], y, 4);
  bool niveau = place(FSansCumul, y, 1);
  // Runs from the highest tag down, so the lowest level is on top. place must stay to the left of
  // ||: on the right it would be skipped once niveau is true, leaving the other buttons unplaced.
  for (int tag = NombreNiveauxMax - 1; tag >= 0; --tag) niveau = place(FNiveaux[tag], y, 1) || niveau;
  // Brings the gap of 1 after the last level button to the 4 used between command buttons.
  if (niveau) y += 3;
  for (TNvFlatBoutonImage* b : BoutonsSupplementaires) place(b, y, 1);
  place(FBoutons[int(TypeBoutonListe::Copie)], y, 4);
  place(FBoutons[int(TypeBoutonListe::Recherche)], y, 4);
  if (!ScrollBar()->isHidden()) ScrollBar()->setGeometry(0, y - 1, width() - 1, height() - y);
}

}  // namespace kc::ui
