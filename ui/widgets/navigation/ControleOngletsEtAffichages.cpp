/*
 * Shows a strip of tabs in which the current, enabled tab widens after its caption to make room
 * for a row of image buttons, one per visible display of that tab. Activating a tab hides the old
 * buttons, rebuilds them off screen, then places them one after another. The buttons are children
 * of the strip, so the highlight around the pressed one is painted in two halves: the upper by the
 * tab, the lower by the strip. FBascule is set from activation until the pressed button is placed,
 * and both painters leave the highlight out meanwhile. Each button finds its display through Tag,
 * its index in the collection.
 */
#include "ui/widgets/navigation/ControleOngletsEtAffichages.h"

#include <QPointer>

#include <algorithm>

#include "core/base/MethodesMathematique.h"
#include "ui/controls/Graphique.h"

namespace kc::ui {

namespace {
// The colour set of the strip's work group (the fallback set without one).
TJeuxCouleurs JeuxDe(const TGroupeDeTravail* groupe) {
  TJeuxCouleurs jeux;
  if (groupe)
    groupe->GetJeuxCouleurs(jeux);
  else
    jeux = JeuCouleursSouris();
  return jeux;
}

int NombreAffichagesVisibles(const TOnglet* onglet) {
  return onglet && onglet->GetAffichages() ? onglet->GetAffichages()->NombreVisibles() : 0;
}
}  // namespace

// ---- a tab ----

TGraphicOnglet::TGraphicOnglet(TNvControleOngletsEtAffichages* AControle, TObjetAffichage* AObjet)
    : TGraphicTab(AControle, AObjet) {}

TOnglet* TGraphicOnglet::Onglet() const { return dynamic_cast<TOnglet*>(ObjetAffichage()); }

// The static cast holds because the constructor accepts no other kind of strip.
TNvControleOngletsEtAffichages* TGraphicOnglet::Bande() const {
  return static_cast<TNvControleOngletsEtAffichages*>(Controle());
}

// Each button takes 18 pixels plus a gap of 10, with 10 more before the first: three buttons add
// 54 + 40 = 94. PlacerBoutons steps by the same gaps, so the two must change together. Other tabs
// get a minimum width, 2 * 6 + 5 = 17 with the constructor's values.
int TGraphicOnglet::TailleNecessaire(int AMode) {
  const int base = TGraphicTab::TailleNecessaire(AMode);
  if (EstCourant() && isEnabled()) {
    const int n = NombreAffichagesVisibles(Onglet());
    return base + 18 * n + (n > 0 ? 10 * n + 10 : 0);
  }
  return std::max(base, 2 * Controle()->MargeTexte + Controle()->RayonCourbure);
}

// The current tab answers for its caption part only, so the widened area under the buttons does
// not count as the tab.
bool TGraphicOnglet::Contient(const QPoint& APoint) const {
  if (!EstCourant()) return TGraphicTab::Contient(APoint);
  const int largeur = const_cast<TGraphicOnglet*>(this)->TailleLibelle(Controle()->ModeLibelle());
  return QRect(0, 0, largeur, height()).contains(APoint);
}

TColor TGraphicOnglet::CouleurSurvol() const { return Controle()->CouleurNonSelectionne; }

QPoint TGraphicOnglet::PositionLibelle() const {
  QPoint p = TGraphicTab::PositionLibelle();
  if (!EstCourant() || !isEnabled()) p.ry() -= 1;
  return p;
}

QPoint TGraphicOnglet::PositionMenu() const { return mapToGlobal(QPoint(0, height() + 5)); }

void TGraphicOnglet::Dessiner(TCanvas& canvas) {
  TGraphicTab::Dessiner(canvas);
  TNvControleOngletsEtAffichages* bande = Bande();
  const TJeuxCouleurs jeux = JeuxDe(bande->GroupeDeTravail());
  canvas.Brush.Style = TBrushStyle::bsSolid;
  if (EstCourant() && isEnabled()) {
    if (bande->Bascule()) return;
    if (!ObjetAffichage()->Actif()) {
      canvas.Brush.Color = jeux.CouleurFoncee;
      canvas.FillRect(Rect(0, 0, 2, height()));
    }
    if (TNvFlatBoutonImageOptim* bouton = bande->BoutonCourant()) {
      // The button's position is in the strip's coordinates and must be converted to the tab's
      // before drawing here.
      const QPoint coin = mapFrom(bande, bouton->geometry().topLeft());
      canvas.Brush.Color = jeux.CouleurLight;
      canvas.FillRect(Rect(coin.x() - 4, coin.y() - 2, coin.x() + bouton->width() + 4, height()));
    }
    return;
  }
  // The separator is a light and a dark line on the left edge, so the first visible tab, at
  // position 0, needs none.
  const int position = ObjetAffichage()->PositionVisible();
  if (position <= 0) return;
  // No separator right after a current tab that is enabled.
  TCollectionAffichage* collection = ObjetAffichage()->Collection();
  TObjetAffichage* courant = collection ? collection->ObjetAffichageCourant() : nullptr;
  if (courant && courant->Actif() && courant->Visible() && courant->PositionVisible() == position - 1) return;
  canvas.Brush.Color = jeux.CouleurLight;
  canvas.FillRect(Rect(0, 0, 1, height()));
  canvas.Brush.Color = jeux.CouleurFoncee;
  canvas.FillRect(Rect(1, 0, 2, height()));
}

// ---- the strip ----

TNvControleOngletsEtAffichages::TNvControleOngletsEtAffichages(QWidget* AOwner)
    : TNvControleCollectionAffichage(AOwner) {
  Chevauchement = 0;
  MargeTexte = 6;
  RayonCourbure = 5;
  TNvControleCollectionAffichage::SetHauteurOnglet(21);
  // This starting height lasts until SetHauteurOnglet is called, which makes it the tab height
  // plus 18, so 39 for tabs of 21.
  setFixedHeight(54);
  // A virtual call made while the base class is being constructed cannot reach this override,
  // hence the call here.
  SetCouleursPolices();
}

// Overrides of this class are no longer reached once the base destructor runs, so the buttons are
// freed here.
TNvControleOngletsEtAffichages::~TNvControleOngletsEtAffichages() { LibererBoutons(); }

void TNvControleOngletsEtAffichages::SetHauteurOnglet(int AValeur) {
  TNvControleCollectionAffichage::SetHauteurOnglet(AValeur);
  setFixedHeight(AValeur + 18);
}

void TNvControleOngletsEtAffichages::SetCouleursPolices() { CouleursPolices(clWhite, 0x808080, clBlack); }

TGraphicTab* TNvControleOngletsEtAffichages::CreerOnglet(TObjetAffichage* AObjet) {
  return new TGraphicOnglet(this, AObjet);
}

// Group and colours are set before SetCollection, so whatever it builds or paints already finds
// them. Without a work group as owner the previous colours stay, and Paint draws no bands.
void TNvControleOngletsEtAffichages::SetOnglets(TOnglets* AOnglets) {
  FGroupe = AOnglets ? dynamic_cast<TGroupeDeTravail*>(AOnglets->Owner()) : nullptr;
  if (FGroupe) {
    const TJeuxCouleurs jeux = JeuxDe(FGroupe);
    PoliceInactif.Color = jeux.CouleurLegere;
    SetColor(jeux.CouleurMoyen1);
    CouleurNonSelectionne = jeux.CouleurMoyen1;
  }
  SetCollection(AOnglets);
}

void TNvControleOngletsEtAffichages::PageActivate(TGraphicTab* AOnglet, bool AImmediat) {
  TNvControleCollectionAffichage::PageActivate(AOnglet, AImmediat);
  FBascule = true;
  // The old buttons exist until CreerBoutons runs, so they are hidden first to keep them off
  // screen while the handler below works.
  for (TNvFlatBoutonImageOptim* bouton : FBoutons) bouton->hide();
  update();
  auto* onglet = dynamic_cast<TOnglet*>(AOnglet->ObjetAffichage());
  if (onglet && onglet->GetAffichages()) {
    if (TAffichage* affichage = onglet->GetAffichages()->AffichageCourant()) OnAffichageActivate(this, affichage);
  }
  CreerBoutons(AOnglet, AImmediat);
}

void TNvControleOngletsEtAffichages::LibererBoutons() {
  std::vector<TNvFlatBoutonImageOptim*> boutons;
  // The list is emptied before the first delete, so code run by a button's destruction finds no
  // half-freed list. Clearing FBoutonSurvol keeps Paint from using a freed button.
  boutons.swap(FBoutons);
  FBoutonSurvol = nullptr;
  for (TNvFlatBoutonImageOptim* bouton : boutons) delete bouton;
}

void TNvControleOngletsEtAffichages::InvaliderColonne(const TNvFlatBoutonImageOptim* ABouton) {
  // The 4 pixels on each side match the margin of the highlight drawn around the pressed button.
  if (ABouton) update(ABouton->x() - 4, 0, ABouton->width() + 8, height());
}

void TNvControleOngletsEtAffichages::CreerBoutons(TGraphicTab* AOnglet, bool AImmediat) {
  // This must come before the buttons are freed, since the column to repaint is read from the
  // pressed one.
  InvaliderColonne(BoutonCourant());
  LibererBoutons();
  auto* onglet = AOnglet ? dynamic_cast<TOnglet*>(AOnglet->ObjetAffichage()) : nullptr;
  if (!onglet || !onglet->GetAffichages()) return;
  TAffichages* affichages = onglet->GetAffichages();
  for (int i = 0; i < affichages->Nombre(); ++i) {
    TAffichage* affichage = affichages->GetItemFromIndex(i);
    if (!affichage || !affichage->Visible()) continue;
    auto* bouton = new TNvFlatBoutonImageOptim(this);
    bouton->SetGroupIndex(1);
    bouton->SetTransparent(affichage->Transparent);
    bouton->SetTransparentColor(affichage->CouleurTransparente);
    bouton->SetImage(affichage->GetImage());
    // Only the height is final here; x stays off the left edge until PlacerBoutons sets it.
    bouton->move(-20, AOnglet->y() + (AOnglet->height() + 5) / 2 - bouton->height() / 2 + 1);
    bouton->setToolTip(QString::fromStdString(affichage->Description()));
    bouton->SetDown(affichage->EstCourant());
    bouton->hide();
    // The index counts hidden displays too: if only displays 0 and 2 are visible, the tags are 0
    // and 2. BoutonClique and BoutonDeLAffichage rely on this.
    bouton->Tag = i;
    bouton->OnClick = TNotifyEvent(this, &TNvControleOngletsEtAffichages::BoutonClique);
    bouton->OnMouseEnter = TNotifyEvent(this, &TNvControleOngletsEtAffichages::BoutonEntree);
    bouton->OnMouseLeave = TNotifyEvent(this, &TNvControleOngletsEtAffichages::BoutonSortie);
    FBoutons.push_back(bouton);
  }
  PlacerBoutons(AOnglet, AImmediat);
}

void TNvControleOngletsEtAffichages::PlacerBoutons(TGraphicTab* AOnglet, bool AImmediat) {
  // Handling messages below can lead back here, and the nested call then returns at once. The flag
  // is static, so it covers all strips. When the strip or tab is disabled, the buttons stay
  // hidden.
  if (PlacementEnCours || !AOnglet || !isEnabled() || !AOnglet->isEnabled()) return;
  PlacementEnCours = true;
  // The destructor clears the flag on every way out, including the early return inside the loop.
  struct TFinPlacement {
    ~TFinPlacement() { PlacementEnCours = false; }
  } fin;
  QPointer<TGraphicTab> onglet = AOnglet;
  // The base version is named on purpose: it gives the width without the room for buttons. A tab
  // at x 40 needing 60 puts the first button at 110, and the next at 138 if the first is 18 wide.
  int x = AOnglet->x() + AOnglet->TGraphicTab::TailleNecessaire(ModeLibelle()) + 10;
  // The loop runs over a copy, because handling messages may change FBoutons. Comparing the two
  // lists touches pointers only, never a freed button.
  const std::vector<TNvFlatBoutonImageOptim*> boutons = FBoutons;
  for (TNvFlatBoutonImageOptim* bouton : boutons) {
    if (!AImmediat) {
      TMethodesMathematique::AttendreEnTraitantMessages(10);
      // The buttons may have been rebuilt meanwhile.
      if (!onglet || FBoutons != boutons) return;
    }
    bouton->move(x, bouton->y());
    bouton->raise();
    bouton->show();
    bouton->setEnabled(onglet->isEnabled());
    // Once the pressed button is in place, the highlight may be drawn again.
    if (bouton->GetDown()) {
      FBascule = false;
      InvaliderColonne(bouton);
    }
    x += bouton->width() + 10;
    // Painting at once makes each button appear before the next wait.
    if (!AImmediat) bouton->repaint();
  }
  update();
  if (onglet) onglet->update();
}

TNvFlatBoutonImageOptim* TNvControleOngletsEtAffichages::BoutonCourant() const {
  for (TNvFlatBoutonImageOptim* bouton : FBoutons)
    if (bouton->GetDown()) return bouton;
  return nullptr;
}

TNvFlatBoutonImageOptim* TNvControleOngletsEtAffichages::BoutonDeLAffichage(const TAffichage* AAffichage) const {
  if (!AAffichage) return nullptr;
  const int position = AAffichage->PositionDansCollection();
  for (TNvFlatBoutonImageOptim* bouton : FBoutons)
    if (bouton->Tag == position) return bouton;
  return nullptr;
}

void TNvControleOngletsEtAffichages::BoutonClique(QObject* ASender) {
  auto* bouton = static_cast<TNvFlatBoutonImageOptim*>(ASender);
  TOnglets* onglets = GetOnglets();
  TOnglet* onglet = onglets ? onglets->OngletCourant() : nullptr;
  TAffichage* affichage = onglet ? onglet->GetAffichages()->GetItemFromIndex(bouton->Tag) : nullptr;
  if (!affichage) return;
  // A refusal by QueryPageActivate skips Activer altogether; a failed Activer is treated in the
  // same way as a refusal.
  if (QueryPageActivate(affichage) && affichage->Activer(false, true)) {
    OnAffichageActivate(this, affichage);
  } else if (TNvFlatBoutonImageOptim* precedent = BoutonDeLAffichage(onglet->GetAffichages()->AffichageCourant())) {
    // The previous choice stays shown.
    precedent->SetDown(true);
  } else {
    // The current display has no button to go back to, so none stays pressed.
    bouton->SetDown(false);
  }
  FBoutonSurvol = nullptr;
  update();
  // The tab paints the upper half of the highlight and is a widget of its own, so it is asked to
  // repaint too.
  if (TGraphicTab* courant = OngletCourant()) courant->update();
}

void TNvControleOngletsEtAffichages::BoutonEntree(QObject* ASender) {
  auto* bouton = static_cast<TNvFlatBoutonImageOptim*>(ASender);
  // A pressed button already has its triangle from Paint, so it is not recorded as hovered.
  if (!bouton->GetDown()) FBoutonSurvol = bouton;
  update(bouton->x(), height() - 10, bouton->width(), 10);
}

void TNvControleOngletsEtAffichages::BoutonSortie(QObject* ASender) {
  auto* bouton = static_cast<TNvFlatBoutonImageOptim*>(ASender);
  update(bouton->x(), height() - 10, bouton->width(), 10);
  FBoutonSurvol = nullptr;
}

void TNvControleOngletsEtAffichages::LibererOnglets() {
  // The buttons are not children of the tabs and would outlive them if only the tabs were freed.
  LibererBoutons();
  TNvControleCollectionAffichage::LibererOnglets();
}

void TNvControleOngletsEtAffichages::ApresOrdreZ() {
  // Bringing the tabs to the front would leave the current one covering the buttons.
  for (TNvFlatBoutonImageOptim* bouton : FBoutons) bouton->raise();
}

// Another caption length moves the end of the caption, where the row of buttons begins.
void TNvControleOngletsEtAffichages::ModeLibelleChange() { PlacerBoutons(OngletCourant(), true); }

void TNvControleOngletsEtAffichages::Actualiser(bool AStructureInchangee) {
  TNvControleCollectionAffichage::Actualiser(AStructureInchangee);
  PlacerBoutons(OngletCourant(), true);
}

void TNvControleOngletsEtAffichages::EnabledChange() {
  TNvControleCollectionAffichage::EnabledChange();
  // Rebuilding while disabled leaves new buttons hidden, as PlacerBoutons returns early; enabling
  // again rebuilds and shows them.
  CreerBoutons(OngletCourant(), true);
}

void TNvControleOngletsEtAffichages::DessinerTriangle(TCanvas& canvas, const TNvFlatBoutonImageOptim& ABouton,
                                                     TColor ACouleur) {
  const int h = height();
  const int gauche = ABouton.x();
  canvas.Brush.Color = ACouleur;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Pen.Style = TPenStyle::psClear;
  // The triangle points down within the last 10 rows. For a button 18 wide at x 100 in a strip 54
  // high, the corners are (101, 44), (118, 44) and (109, 53).
  const TPoint points[3] = {{gauche + 1, h - 10}, {gauche + 18, h - 10}, {gauche + ABouton.width() / 2, h - 1}};
  canvas.Polygon(points, 3);
  canvas.Pen.Style = TPenStyle::psSolid;
}

void TNvControleOngletsEtAffichages::Paint(TCanvas& canvas) {
  TNvControleCollectionAffichage::Paint(canvas);
  if (!FGroupe) return;
  const TJeuxCouleurs jeux = JeuxDe(FGroupe);
  const int w = width();
  const int h = height();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = jeux.CouleurSombre;
  canvas.FillRect(Rect(0, h - 15, w, h));
  canvas.Brush.Color = jeux.CouleurLight;
  canvas.FillRect(Rect(5, h - 10, w - 5, h));
  if (FBascule) return;
  // A pressed button can exist while hidden, for instance in a disabled strip, and then gets no
  // highlight.
  if (TNvFlatBoutonImageOptim* courant = BoutonCourant(); courant && courant->isVisible()) {
    canvas.Brush.Color = jeux.CouleurLight;
    // This covers the dark band under the button and joins the tab's half of the highlight to the
    // light band: rows 39 to 49 at height 54.
    canvas.FillRect(Rect(courant->x() - 4, h - 15, courant->x() + courant->width() + 4, h - 5));
    DessinerTriangle(canvas, *courant, jeux.CouleurFoncee);
  }
  if (FBoutonSurvol) DessinerTriangle(canvas, *FBoutonSurvol, jeux.CouleurFoncee);
}

}  // namespace kc::ui
