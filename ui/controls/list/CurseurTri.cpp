/*
 * A marker that the user drags along a band to choose a grid column for sorting. A press starts
 * the drag, moves go through CentreBorne, which keeps the marker in the band, and the release
 * turns the picture's centre into a column name for PlacerSurNom. PlacerSurColonne then settles on
 * a usable column, stores it in FColonne and reports the change to the list. Each way out of a
 * drag goes through TerminerDeplacement, which brings the pointer back.
 */
#include "ui/controls/list/CurseurTri.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "ui/base/ApplicationGraphique.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/list/GestionSaisies.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/list/SkinListe.h"

namespace kc::ui {

// Override cursors form a stack for the whole application, so each object must be destroyed once
// for the pointer to return.
TMasquagePointeur::TMasquagePointeur() { QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor)); }

TMasquagePointeur::~TMasquagePointeur() { QGuiApplication::restoreOverrideCursor(); }

namespace curseur_tri {

TFont PoliceLibelle() { return TFont{}; }

}  // namespace curseur_tri

TCurseurTri::TCurseurTri(QWidget* parent, int ANumero, TNvSkinListe* AListe, const std::string& ANomImage)
    : QWidget(parent), FListe(AListe), FNomImage(ANomImage), FNumero(ANumero) {
  RecolorerImage();
  resize(std::max(1, FImage.Width()), std::max(1, parent != nullptr ? parent->height() - 2 : FImage.Height()));
  move(x(), 1);
}

TCurseurTri::~TCurseurTri() = default;

// Reloads the resource each time, so a new colouring starts from the original picture and not from
// the last result.
void TCurseurTri::RecolorerImage() {
  FImage.ChargerRessource(FNomImage);
  FImage.Transparent = true;
  if (FListe != nullptr) FListe->RecolorerImage(FImage);
  update();
}

void TCurseurTri::SetLibelle(const std::string& texte) {
  FLibelle = texte;
  Positionner();
  update();
}

int TCurseurTri::LargeurLibelle() const {
  return FLibelle.empty() ? 0 : EtendueTexte(curseur_tri::PoliceLibelle(), FLibelle).cx;
}

void TCurseurTri::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.drawImage(0, (height() - FImage.Height()) / 2, FImage.PourDessin());
  if (!FLibelle.empty()) {
    const TFont police = curseur_tri::PoliceLibelle();
    peintre.setFont(VersQFont(police));
    const int hauteur = EtendueTexte(police, FLibelle).cy;
    peintre.drawText(FImage.Width() + Ecart, (height() - hauteur) / 2 + peintre.fontMetrics().ascent(),
                     QString::fromStdString(FLibelle));
  }
}

void TCurseurTri::Positionner() {
  if (FColonne <= 0 || FListe == nullptr) return;
  TVespraStringList& g = *FListe->Grille();
  const std::string nom = g.NomColParNum(FColonne);
  const int x = FListe->AbscisseGrilleVersBande(g.AbscisseColonne(nom));
  // Centres the picture, not the whole widget, on the column: at abscissa 100 with a width of 60,
  // a picture of 10 starts at 125. The label extends to the right.
  const int gauche = x + (g.LargeurColParNum(FColonne) - FImage.Width()) / 2;
  const int largeur = FImage.Width() + Ecart + LargeurLibelle();
  const int hauteur = std::max(1, FListe->BandeTri()->height() - 2);
  if (gauche != this->x() || largeur != width() || hauteur != height()) setGeometry(gauche, 1, largeur, hauteur);
}

void TCurseurTri::PlacerSurColonne(int n) {
  if (FListe == nullptr) return;
  TVespraStringList& g = *FListe->Grille();
  if (n <= 0 || n > g.NombreColonnes()) return;
  int trouve = n;
  if (n == ColonneExclue || !g.ColVisibleParNum(n)) {
    const auto libre = [&](int rang) {
      const int c = g.NumColParRang(rang);
      return c > 0 && c != ColonneExclue && g.ColVisibleParNum(c) ? c : 0;
    };
    // Looks from the column's own rank back to the first, then forward to the last. If rank 4 is
    // hidden and both 3 and 2 are usable, 3 is taken. With none usable, the marker keeps its
    // column.
    trouve = 0;
    const int rang = g.RangColParNum(n);
    for (int r = rang; r >= 1 && trouve == 0; --r) trouve = libre(r);
    for (int r = rang; r <= g.NombreColonnes() && trouve == 0; ++r) trouve = libre(r);
    if (trouve == 0) trouve = FColonne;
  }
  const int ancienne = FColonne;
  FColonne = trouve;
  Positionner();
  // An unchanged column is reported only when the user dropped the marker.
  if (!FListe->ActionUtilisateurTri && trouve == ancienne) return;
  FListe->AjouterTriChange(FNumero);
  FListe->TrisChanges(this, false, trouve, ancienne);
}

void TCurseurTri::PlacerSurNom(const std::string& nom) {
  if (FListe == nullptr) return;
  // A marker without a column yet leaves the recorded changes alone, so first placements of
  // several markers can add up.
  if (FColonne > 0) FListe->ViderTrisChanges();
  PlacerSurColonne(FListe->Grille()->NumColParNom(nom));
}

void TCurseurTri::TerminerDeplacement() {
  FDeplacement = false;
  FMasquage.reset();
}

// Converts x from the marker to the band and returns the picture's centre. At either edge, while
// dragging, each move also scrolls the grid by one step if the list has a horizontal bar.
int TCurseurTri::CentreBorne(int x, bool defiler) {
  const int h = FImage.Width() / 2;
  const int bande = parentWidget() != nullptr ? parentWidget()->width() : width();
  int centre = x + this->x() + FDecalage;
  const bool barre = FListe != nullptr && (FListe->ScrollBars() == TScrollStyle::ssHorizontal ||
                                           FListe->ScrollBars() == TScrollStyle::ssBoth);
  if (centre <= h) {
    centre = h + 1;
    if (defiler && barre) FListe->PanneauH()->Defiler(0);
  }
  if (centre - h > bande - width()) {
    centre = bande - width() + h - (defiler ? 1 : 0);
    if (defiler && barre) FListe->PanneauH()->Defiler(1);
  }
  return centre;
}

void TCurseurTri::mousePressEvent(QMouseEvent* evenement) {
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return;
  if (evenement->button() != Qt::LeftButton) return;
  // The picture's centre stays under the same point of the pointer.
  FDecalage = FImage.Width() / 2 - int(evenement->position().x());
  raise();
  FMasquage = std::make_unique<TMasquagePointeur>();
  FDeplacement = true;
}

void TCurseurTri::mouseMoveEvent(QMouseEvent* evenement) {
  if (!FDeplacement) return;
  // An exception must not cross Qt's event loop. The drag ends first, so the pointer is visible
  // again before the error is passed on.
  try {
    const int centre = CentreBorne(int(evenement->position().x()), true);
    const int gauche = centre - FImage.Width() / 2;
    if (gauche != x()) move(gauche, y());
  } catch (...) {
    TerminerDeplacement();
    TransmettreException(std::current_exception());
  }
}

void TCurseurTri::mouseReleaseEvent(QMouseEvent* evenement) {
  if (!FDeplacement) return;
  TerminerDeplacement();
  if (FListe == nullptr) return;
  TNvSkinListe& liste = *FListe;
  try {
    const int centre = CentreBorne(int(evenement->position().x()), false);
    const std::string nom = liste.Grille()->NomColonneSousAbscisse(liste.AbscisseBandeVersGrille(centre));
    // Makes PlacerSurColonne report even a drop on the same column. It is lowered on both paths,
    // or later placements by code would count as the user's.
    liste.ActionUtilisateurTri = true;
    PlacerSurNom(nom);
    liste.ActionUtilisateurTri = false;
  } catch (...) {
    liste.ActionUtilisateurTri = false;
    TransmettreException(std::current_exception());
  }
}

// Qt sends this in place of the second press, so no drag starts and the release that follows is
// ignored.
void TCurseurTri::mouseDoubleClickEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton || FListe == nullptr) return;
  try {
    FListe->ViderTrisChanges();
    FListe->AjouterTriChange(FNumero);
    FListe->TrisChanges(this, true, FColonne, FColonne);
  } catch (...) {
    TransmettreException(std::current_exception());
  }
}

// A marker hidden during a drag may get no release, and the pointer would stay blank in the whole
// application.
void TCurseurTri::hideEvent(QHideEvent* evenement) {
  TerminerDeplacement();
  QWidget::hideEvent(evenement);
}

bool TCurseurTri::event(QEvent* evenement) {
  switch (evenement->type()) {
    // Losing the mouse or the active window ends the drag without changing the column.
    case QEvent::UngrabMouse:
      TerminerDeplacement();
      break;
    case QEvent::ActivationChange:
      if (!isActiveWindow()) TerminerDeplacement();
      break;
    default: break;
  }
  return QWidget::event(evenement);
}

}  // namespace kc::ui
