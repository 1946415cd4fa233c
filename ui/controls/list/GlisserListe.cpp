// The grid list's in-place loops' continuation and its drag: the drag-start
// timer, the ghost that follows the pointer while selected rows are dragged
// out of the list (delete) or onto it (move), and the hints suspended while
// a ghost is out.
#include <QMouseEvent>
#include <QToolTip>

#include <cstdlib>
#include <utility>

#include "ui/controls/Fantome.h"
#include "ui/controls/list/ListeAbstraite.h"

namespace kc::ui {

namespace glisser_liste {

constexpr TColor kRouge = 0x0000FF;   // RGB 255, 0, 0
constexpr TColor kVert = 0x008000;    // RGB 0, 128, 0
constexpr TColor kMarine = 0x800000;  // RGB 0, 0, 128
// The text of a ghost whose text is empty.
const char* const kTexteVide = "            ";

}  // namespace glisser_liste

// The timer starts itself: building it begins the countdown, and destroying it cancels it. It
// holds the press position and the cell, so the later drag start does not depend on where the
// pointer is by then.
TListTimer::TListTimer(TPoint pointEcran, TListCoord cellule, int delai, std::function<void()> surDeclenchement)
    : PointEcran(pointEcran), Cellule(cellule), FSurDeclenchement(std::move(surDeclenchement)) {
  setSingleShot(true);
  connect(this, &QTimer::timeout, this, &TListTimer::Declencher);
  start(delai);
}

// A timeout that comes once Arme is cleared does nothing, so a drag already started by pointer
// movement is not started again.
void TListTimer::Declencher() {
  if (!Arme) return;
  if (FSurDeclenchement) FSurDeclenchement();
}

// --- Continuation of the in-place loops ------------------------------------------

void TVespraCustomAbstractList::ContinuerEdition(TListCoord cellule, TypeToucheDeValidation touche,
                                                 TListCoord& decalage) {
  // A handler replaces the default rule entirely. It receives decalage as the caller left it,
  // because nothing is preset here.
  if (SurContinuerEdition)
    SurContinuerEdition(this, cellule, touche, decalage);
  else
    DecalageSuivantParDefaut(cellule, touche, decalage);
}

void TVespraCustomAbstractList::DecalageSuivantParDefaut(TListCoord, TypeToucheDeValidation touche,
                                                         TListCoord& decalage) const {
  // While a row is being created the edit must stay on that row, so the keys that advance go one
  // column right and the others give no move. Return, for example, gives {1, 0} here but {0, 1},
  // one row down, in an ordinary edit.
  if ((EtatListe & EtatListeCreation) != 0) {
    decalage = (touche == tvRetour || touche == tvTabulationAvant) ? TListCoord{1, 0} : TListCoord{0, 0};
    return;
  }
  switch (touche) {
    case tvRetour:
    case tvFlecheBas:
    case tvPageBas: decalage = {0, 1}; break;
    case tvTabulationArriere:
    case tvDebut:
    case tvFlecheGauche: decalage = {-1, 0}; break;
    case tvFlecheHaut:
    case tvPageHaut: decalage = {0, -1}; break;
    case tvTabulationAvant:
    case tvFin:
    case tvFlecheDroite: decalage = {1, 0}; break;
    default: decalage = {0, 0}; break;
  }
}

void TVespraCustomAbstractList::TerminerEdition() { SurTerminerEdition(this); }

// Without a handler the creation counts as accepted.
bool TVespraCustomAbstractList::TerminerCreation() { return SurTerminerCreation ? SurTerminerCreation(this) : true; }

// Both the cell left and the cell entered are repainted. The bounds test covers coordinates that
// lie outside the grid, such as a former cell whose row has since been removed.
void TVespraCustomAbstractList::DefinirCelluleBlanche(TListCoord cellule) {
  const TListCoord ancienne = std::exchange(FCelluleBlanche, cellule);
  if (ancienne == cellule) return;
  const auto repeindre = [this](TListCoord c) {
    if (c.X >= 0 && c.Y >= 0 && c.X < ColCount() && c.Y < RowCount()) InvaliderCellule(c.X, c.Y);
  };
  repeindre(ancienne);
  repeindre(cellule);
}

// --- Hints and ghost ----------------------------------------------------------------

void TVespraCustomAbstractList::SuspendreBulles(bool restaurer) {
  // Calls do not nest. The flag makes a second suspension return early; otherwise it would save
  // the already cleared ShowHint and the restore would leave hints off for good.
  if (restaurer) {
    if (!FBullesSuspendues) return;
    FBullesSuspendues = false;
    ShowHint = FShowHintSauve;
    return;
  }
  if (FBullesSuspendues) return;
  FBullesSuspendues = true;
  FShowHintSauve = ShowHint;
  ShowHint = false;
  setToolTip(QString());
  viewport()->setToolTip(QString());
  QToolTip::hideText();
}

// The mouse is released before FBulleTitre is cleared, since that flag tells whether there is a
// capture to give up. EtatListe is left alone because TerminerGlisser still reads it after this
// call.
void TVespraCustomAbstractList::FermerFantome() {
  if (FBulleTitre) viewport()->releaseMouse();
  LibererFantome(FFantome);
  FGlisser = false;
  FBulleTitre = false;
  SuspendreBulles(true);
}

// A move is green wherever the pointer is. Otherwise the ghost is navy over the viewport and red
// outside it, which shows that a release away from the list deletes.
void TVespraCustomAbstractList::CouleursFantome(TPoint pointEcran, TColor& fond, TColor& texte) const {
  texte = clWhite;
  if (EtatListe == EtatListeGlisserDeplacement) {
    fond = glisser_liste::kVert;
    return;
  }
  const QPoint client = viewport()->mapFromGlobal(QPoint(pointEcran.X, pointEcran.Y));
  fond = viewport()->rect().contains(client) ? glisser_liste::kMarine : glisser_liste::kRouge;
}

// --- Drag -----------------------------------------------------------------------------

void TVespraCustomAbstractList::ArmerGlisser(TPoint pointEcran, TListCoord cellule, int delai) {
  // Assigning a new timer destroys the previous one, so at most one drag start is pending.
  FMinuterie = std::make_unique<TListTimer>(pointEcran, cellule, delai, [this] { DebuterGlisser(); });
}

void TVespraCustomAbstractList::ColorerFantomeGlisser(TPoint pointEcran) {
  if (ShowVespraLigne && SurAccederInfoFantome) {
    const QPoint liste = mapFromGlobal(QPoint(pointEcran.X, pointEcran.Y));
    ColorerFantomeSelonPosition(*FFantome, pointEcran, TPoint{liste.x(), liste.y()}, width(), height());
    return;
  }
  TColor fond = 0;
  TColor texte = 0;
  CouleursFantome(pointEcran, fond, texte);
  // The handler runs between the computation of the default colours and their use on the ghost.
  SurAccederCouleursFantome(this, fond, texte);
  FFantome->Color = fond;
  FFantome->Font.Color = texte;
  PlacerFantome(*FFantome, pointEcran, false);
  FFantome->update();
}

void TVespraCustomAbstractList::DebuterGlisser() {
  // Spent in every case; the object itself goes at the release, the next
  // press or the list's end (the timeout may be the caller).
  if (!FMinuterie || !FMinuterie->Arme) return;
  // The timer is disarmed before the request handlers run, so a nested call returns at the test
  // above. The cell and point are copied out for the same reason: nothing below reads the timer
  // again.
  FMinuterie->stop();
  FMinuterie->Arme = false;
  const TListCoord c = FMinuterie->Cellule;
  const TPoint point = FMinuterie->PointEcran;
  // A refusal shows no ghost, and the timer stays spent until ArmerGlisser is called again.
  const bool accepte = (EtatListe == EtatListeGlisserSuppression && RequeteSuppression(c.X, c.Y)) ||
                       (EtatListe == EtatListeGlisserDeplacement && RequeteDeplacement(c.X, c.Y));
  if (accepte) {
    SuspendreBulles(false);
    FGlisser = true;
    LibererFantome(FFantome);
    FFantome = std::make_unique<TFantome>();
    TFantome& f = *FFantome;
    f.Caption = "Sélection";
    f.resize(DefaultColWidth() + (AspectSkinne ? 16 : 0), DefaultRowHeight());
    f.Font = Font;
    f.Font.Color = clWhite;
    f.Bulle = AspectSkinne;
    if (SurAccederInfoFantome) f.Caption = SurAccederInfoFantome(this, c.X, c.Y);
    // The blank text matters beyond looks: SuivreGlisser moves a plain ghost only while its
    // caption is not empty.
    if (f.Caption.empty()) f.Caption = glisser_liste::kTexteVide;
    // A window above all others: shown, it is in front.
    if (ShowVespraLigne && SurAccederInfoFantome) FCelluleFantome = c;
    // Colour and position are set before the ghost is shown, so it first appears under its final
    // look and place.
    ColorerFantomeGlisser(point);
    f.show();
  }
}

bool TVespraCustomAbstractList::SuivreGlisser(TPoint pointEcran, TPoint pointClient) {
  if (FMinuterie && FMinuterie->Arme && !FGlisser) {
    const TPoint depart = FMinuterie->PointEcran;
    // The drag starts before the delay ends once the pointer is more than 5 pixels away on either
    // axis: from X 100, a move to 105 waits and a move to 106 starts it. The move counts as
    // handled in both cases.
    if (std::abs(pointEcran.X - depart.X) > 5 || std::abs(pointEcran.Y - depart.Y) > 5) DebuterGlisser();
    return true;
  }
  if (!FGlisser || !FFantome) return false;
  if (ShowVespraLigne && SurAccederInfoFantome) {
    const TListCoord cellule = MouseCoord(pointClient.X, pointClient.Y);
    // The caption is asked for again only when the pointer enters another cell, not at each move.
    if (!(cellule == FCelluleFantome)) {
      FCelluleFantome = cellule;
      FFantome->hide();
      FFantome->Caption = SurAccederInfoFantome(this, cellule.X, cellule.Y);
      if (FFantome->Caption.empty()) FFantome->Caption = glisser_liste::kTexteVide;
      FFantome->show();
    }
    ColorerFantomeGlisser(pointEcran);
  } else if (!FFantome->Caption.empty()) {
    ColorerFantomeGlisser(pointEcran);
  }
  return true;
}

bool TVespraCustomAbstractList::TerminerGlisser(int bouton, uint32_t shift, TPoint pointClient, TPoint pointEcran) {
  // The timer goes first, so a release before the delay ends cancels the pending drag; the result
  // is then false and no drop takes place.
  if (FMinuterie) {
    FMinuterie->stop();
    FMinuterie.reset();
  }
  if (!FGlisser) return false;
  // The ghost is closed before the drop is carried out, so the handlers run with the mouse
  // released and the hints restored. EtatListe is cleared last because it selects the action.
  FermerFantome();
  if (EtatListe == EtatListeGlisserDeplacement) {
    Deplacement(bouton, shift, pointClient.X, pointClient.Y);
  } else if (EtatListe == EtatListeGlisserSuppression) {
    const QPoint liste = mapFromGlobal(QPoint(pointEcran.X, pointEcran.Y));
    if (!rect().contains(liste)) Suppression();
  }
  EtatListe = 0;
  return true;
}

}  // namespace kc::ui
