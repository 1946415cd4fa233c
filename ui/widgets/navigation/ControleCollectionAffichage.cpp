/*
 * Shows a collection as a strip of overlapping tabs, each able to open a menu of the objects below
 * its own. Entering a tab starts the one timer shared by the strips, whose ticks open the menu
 * after a delay, close it once the cursor is away, or end the hover. A click or a menu choice
 * first asks QueryPageActivate, then activates the object, lays the strip out and reports through
 * PageActivate. SetCollection and Actualiser make the tabs from the collection, which the strip
 * does not free.
 */
#include "ui/widgets/navigation/ControleCollectionAffichage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <chrono>

#include "app/AdressesAffichage.h"
#include "platform/Casse.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/MenuItem.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/TexteDessin.h"

namespace kc::ui {

namespace navigation_onglets {

// A tab's menu: shown without a modal loop of its own, so that the hover
// timer, the strip and the rest of the window keep running while it is open.
class TMenuOnglet : public TNvPopupMenu {
 public:
  using TNvPopupMenu::TNvPopupMenu;

 protected:
  void ExecuterPopup(const QPoint& point) override { QMenu::popup(point); }
};

// The menu being closed: no longer counted as visible while it hides.
QPointer<QMenu> MenuEnFermeture;

// Owned by the application object. The pointer turns null when the timer is freed, so Existe()
// lets tabs and strips that go later leave it alone instead of making a new one.
QPointer<TUTabTimer> Minuteur;

int64_t HorlogeMonotone() {
  using namespace std::chrono;
  // Never 0, which stands for "never".
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + 1;
}

// Whether the screen point is on a visible menu window.
bool SurFenetreMenu(const QPoint& point) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && qobject_cast<QMenu*>(w) && w->geometry().contains(point)) return true;
  }
  return false;
}

}  // namespace navigation_onglets

using namespace navigation_onglets;

bool TNvControleCollectionAffichage::PlacementEnCours = false;
std::function<int64_t()> TUTabTimer::Horloge = HorlogeMonotone;

// ---- the hover timer ----

TUTabTimer::TUTabTimer(QObject* parent) : QTimer(parent) {
  setInterval(Intervalle);
  connect(this, &QTimer::timeout, this, &TUTabTimer::Tick);
}

TUTabTimer& TUTabTimer::Instance() {
  if (!Minuteur) Minuteur = new TUTabTimer(qApp);
  return *Minuteur;
}

bool TUTabTimer::Existe() { return !Minuteur.isNull(); }

QMenu* TUTabTimer::MenuVisible() {
  // A menu that is hiding may still be the active popup; leaving it out lets MenuFerme end the
  // hover through SourisSortie.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  return menu && menu != MenuEnFermeture ? menu : nullptr;
}

void TUTabTimer::Demarrer(TGraphicTab* AOnglet) {
  FOnglet = AOnglet;
  FTempsSurvol = 0;
  start();
}

void TUTabTimer::Arreter() {
  stop();
  FOnglet = nullptr;
  FTempsSurvol = 0;
}

// One step of the hover. An open menu is dealt with before the cursor's place on the tab, since
// the cursor may then rightly be on the menu. The cursor is read afresh at each tick, so a leave
// event that never came is made up for here.
void TUTabTimer::Tick() {
  if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
    stop();
    return;
  }
  TGraphicTab* onglet = FOnglet;
  if (!onglet) {
    stop();
    return;
  }
  if (onglet->FPresse || onglet->FEnDestruction) return;
  const QPoint curseur = QCursor::pos();
  const QPoint local = onglet->mapFromGlobal(curseur);
  if (QMenu* menu = MenuVisible()) {
    TNvControleCollectionAffichage* controle = onglet->Controle();
    const bool surControle = controle->isVisible() && controle->rect().contains(controle->mapFromGlobal(curseur));
    // The cursor may rest on the tab or just below it without closing the menu; the strip test
    // comes first because Contient and DansZoneMenu know nothing of the strip's own bounds.
    if (surControle && (onglet->Contient(local) || onglet->DansZoneMenu(local))) return;
    // Closed through Qt: no keystroke that could reach another window.
    if (!SurFenetreMenu(curseur)) menu->close();
    return;
  }
  if (!onglet->Contient(local)) {
    onglet->SourisSortie();
    return;
  }
  const int64_t maintenant = Horloge();
  // Shortly after a menu has closed, the next tab opens its own at the first tick, so going along
  // the strip needs no new wait. The zero test excludes the time before any closing has been
  // noted.
  if (FFermetureDernierMenu != 0 && maintenant - FFermetureDernierMenu < DelaiMenu) {
    onglet->OuvrirMenu();
    return;
  }
  FTempsSurvol += Intervalle;
  // If Intervalle were 100 and DelaiMenu 400, the fourth tick would open the menu. Later ticks may
  // call again: OuvrirMenu does nothing when a menu is open or the tab has none to show.
  if (FTempsSurvol >= DelaiMenu) onglet->OuvrirMenu();
}

// ---- a tab ----

TGraphicTab::TGraphicTab(TNvControleCollectionAffichage* AControle, TObjetAffichage* AObjet)
    : QWidget(AControle), FControle(AControle), FObjetAffichage(AObjet) {
  setAttribute(Qt::WA_Hover, false);
  setFocusPolicy(Qt::NoFocus);
}

TGraphicTab::~TGraphicTab() {
  FEnDestruction = true;
  if (TUTabTimer::Existe() && TUTabTimer::Instance().Onglet() == this) TUTabTimer::Instance().Arreter();
  if (FMenu) {
    // Closed without its closing handling: the tab (and maybe its strip) is
    // going away.
    QObject::disconnect(FMenu, nullptr, this, nullptr);
    FMenu->close();
    // The menu is a child of the strip, so deleting the tab alone would leave it behind.
    FMenu->deleteLater();
  }
}

std::string TGraphicTab::LibellePourMode(int AMode) const {
  if (AMode == 1 && !FObjetAffichage->LibelleCourt().empty()) return FObjetAffichage->LibelleCourt();
  return FObjetAffichage->Libelle();
}

int TGraphicTab::TailleNecessaire(int AMode) {
  return std::max(40, EtendueTexte(FControle->Font(), LibellePourMode(AMode)).cx + 2 * FControle->MargeTexte);
}

bool TGraphicTab::DansZoneMenu(const QPoint& APoint) const {
  // The five rows under the tab: for a height of 20, y from 20 to 24. PositionMenu puts the menu
  // at y = 20, so this band joins the two.
  return APoint.x() >= 0 && APoint.x() < width() && APoint.y() >= height() && APoint.y() < height() + 5;
}

bool TGraphicTab::Contient(const QPoint& APoint) const { return FRegion.contains(APoint); }

bool TGraphicTab::EstCourant() const { return FObjetAffichage->EstCourant(); }

void TGraphicTab::Cliquer() {
  if (!isEnabled() || !FControle->isEnabled()) return;
  if (EstCourant() && !CliquableSiCourant()) return;
  if (!FControle->QueryPageActivate(FObjetAffichage)) return;
  if (TUTabTimer::Existe()) TUTabTimer::Instance().Arreter();
  const bool active = FObjetAffichage->Activer(false, true);
  raise();
  if (active) {
    FControle->Disposer();
    FControle->PageActivate(this, false);
  }
}

TColor TGraphicTab::CouleurSurvol() const {
  return FControle->CouleursDesObjets ? FObjetAffichage->CouleurCourant() : FControle->CouleurCourante;
}

QPoint TGraphicTab::PositionLibelle() const {
  // "Ag" stands in for an empty caption so that there is still a line height. For a tab 20 high
  // and a text of 14 the top is 10 - 7 = 3.
  const int hauteurTexte = EtendueTexte(PoliceLibelle(), FLibelle.empty() ? "Ag" : FLibelle).cy;
  return {FControle->MargeTexte, height() / 2 - hauteurTexte / 2};
}

QPoint TGraphicTab::PositionMenu() const { return mapToGlobal(QPoint(0, height())); }

bool TGraphicTab::MenuAutorise() const {
  TCollectionAffichage* sous = FObjetAffichage->SousCollection();
  return isEnabled() && FControle->isEnabled() && sous && sous->NombreVisibles() > 0;
}

QRegion TGraphicTab::CreerRegion() const { return QRegion(0, 0, width(), height()); }

void TGraphicTab::RemplirMenu(QMenu& AMenu, TCollectionAffichage& ACollection, bool ARacine) {
  (void)ARacine;
  for (int i = 0; i < ACollection.Nombre(); ++i) {
    TObjetAffichage* objet = ACollection.GetItemFromIndex(i);
    if (!objet->Visible()) continue;
    std::string libelle = objet->Libelle();
    if (libelle.empty()) libelle = objet->ID() + " Oubli de la description !";
    TCollectionAffichage* sous = objet->SousCollection();
    QIcon icone;
    if (TBitmap* image = objet->Image()) icone = QIcon(QPixmap::fromImage(image->PourDessin()));
    // An object with visible children becomes a submenu filled by the same method and gets no
    // trigger connection here: only the innermost entries lead to ElementChoisi.
    if (sous && sous->NombreVisibles() > 0) {
      auto* sousMenu = new TNvSousMenu(QString::fromStdString(libelle), &AMenu);
      sousMenu->setIcon(icone);
      RemplirMenu(*sousMenu, *sous, false);
      QAction* action = AMenu.addMenu(sousMenu);
      action->setData(QVariant::fromValue(static_cast<void*>(objet)));
      continue;
    }
    auto* item = new TNvMenuItem(libelle, &AMenu);
    item->setIcon(icone);
    item->setData(QVariant::fromValue(static_cast<void*>(objet)));
    if (FControle->CocheSurMenuObjetCourant && objet->EstCourant()) {
      item->setCheckable(true);
      item->setChecked(true);
    }
    // The tab is the connection's context, so Qt drops the connection if the tab goes first. The
    // object is held as a plain pointer and must live as long as the menu.
    QObject::connect(item, &QAction::triggered, this, [this, objet] { ElementChoisi(objet); });
    AMenu.addAction(item);
  }
}

TNvPopupMenu* TGraphicTab::CreerMenu() {
  TCollectionAffichage* sous = FObjetAffichage->SousCollection();
  if (!sous || sous->NombreVisibles() == 0) return nullptr;
  auto* menu = new TMenuOnglet(FControle);
  try {
    menu->setObjectName(QString::fromStdString(FObjetAffichage->ID()));
    menu->SetDegrade(false);
    menu->SetFlatMenu(true);
    menu->SetMenuItemHeight(20);
    menu->SetBarWidth(26);
    menu->SetBarColor(FObjetAffichage->CouleurFond());
    menu->SetColor(FObjetAffichage->CouleurFond());
    menu->SetSelectedColor(FObjetAffichage->CouleurSelection());
    menu->SetSelectedBorderColor(FObjetAffichage->CouleurSelection());
    menu->SetSeparatorColor(FObjetAffichage->CouleurSelection());
    menu->SetBorderColor(FObjetAffichage->CouleurBordure());
    menu->SetCheckedColor(FObjetAffichage->CouleurBordure());
    RemplirMenu(*menu, *sous, true);
    menu->Loaded();
  } catch (...) {
    menu->deleteLater();
    if (TUTabTimer::Existe()) TUTabTimer::Instance().Arreter();
    return nullptr;
  }
  return menu;
}

void TGraphicTab::OuvrirMenu() {
  if (FMenu || !MenuAutorise()) return;
  TNvPopupMenu* menu = CreerMenu();
  if (!menu) return;
  // Set before Popup, because SourisSortie uses it to ignore a leave sent while the menu is
  // appearing. Popup does not wait for the menu to close; MenuFerme carries on from there.
  FMenu = menu;
  QObject::connect(menu, &QMenu::aboutToHide, this, &TGraphicTab::MenuFerme);
  const QPoint position = PositionMenu();
  menu->Popup(position.x(), position.y());
}

void TGraphicTab::MenuFerme() {
  QMenu* menu = FMenu;
  // Both pointers are changed before SourisSortie runs: with FMenu still set, or the menu still
  // counted as visible, it would return at once and the tab would stay hot.
  FMenu = nullptr;
  MenuEnFermeture = menu;
  if (!Contient(mapFromGlobal(QCursor::pos()))) SourisSortie();
  TUTabTimer& minuteur = TUTabTimer::Instance();
  // Even with the cursor still on the tab the hover stops here, so a closed menu does not reopen
  // by itself until the mouse enters a tab again.
  minuteur.Arreter();
  minuteur.NoterFermetureMenu();
  // Freed once its own handling (the item's trigger) is over.
  if (menu) menu->deleteLater();
}

void TGraphicTab::ElementChoisi(TObjetAffichage* AObjet) {
  if (!FControle->QueryPageActivate(FObjetAffichage)) return;
  // Ancestors are included so that the tab becomes current with the chosen object. The set of tabs
  // has not changed, hence true.
  if (AObjet->Activer(true, true)) FControle->Actualiser(true);
}

void TGraphicTab::SourisEntree() {
  if (!isEnabled() || !FControle->isEnabled()) return;
  for (TGraphicTab* autre : FControle->Onglets()) {
    // A tab can still be hot if its leave was ignored under an open menu. This comes before
    // Demarrer because SourisSortie stops the shared timer.
    if (autre != this && autre->FHot) autre->SourisSortie();
  }
  FHot = true;
  FControle->PageEnter(this);
  update();
  TUTabTimer::Instance().Demarrer(this);
}

void TGraphicTab::SourisSortie() {
  if (!isEnabled()) return;
  // Its own menu counts from the moment it is asked to show (the platform may
  // send the leave before the menu is the active popup).
  if (FMenu || TUTabTimer::MenuVisible()) return;
  if (TUTabTimer::Existe()) TUTabTimer::Instance().Arreter();
  if (!FHot) return;
  FHot = false;
  FControle->PageLeave(this);
  update();
}

TFont TGraphicTab::PoliceLibelle() const {
  TFont police = FControle->Font();
  if (EstCourant())
    police = FControle->PoliceCourant;
  else if (FHot)
    police = FControle->PoliceSurvol;
  if (!isEnabled() || !FControle->isEnabled()) {
    police.Style = 0;
    police.Color = FControle->PoliceInactif.Color;
  }
  return police;
}

void TGraphicTab::Dessiner(TCanvas& canvas) {
  TColor couleur = FControle->CouleurNonSelectionne;
  if (isEnabled() && FControle->isEnabled()) {
    if (EstCourant())
      couleur = FControle->CouleursDesObjets ? FObjetAffichage->CouleurCourant() : FControle->CouleurCourante;
    else if (FHot)
      couleur = CouleurSurvol();
  }
  canvas.Brush.Color = couleur;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  // QRect::right() and bottom() are the last pixels inside, while Rect is given the edge after
  // them: a width of 40 from 0 has right() 39 and so passes 40.
  for (const QRect& r : FRegion) canvas.FillRect(Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
  DessinerLibelle(canvas);
}

void TGraphicTab::DessinerLibelle(TCanvas& canvas) {
  canvas.Font = PoliceLibelle();
  canvas.ModeFond = TModeFond::Transparent;
  const QPoint p = PositionLibelle();
  canvas.TextOut(p.x(), p.y(), FLibelle);
}

void TGraphicTab::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  // Painted on a transparent image, so what lies outside the region lets the neighbouring tabs,
  // which overlap, show through.
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    TCanvas canvas(image);
    Dessiner(canvas);
  }
  QPainter ecran(this);
  ecran.drawImage(0, 0, image);
}

void TGraphicTab::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  MettreAJourRegion();
}

void TGraphicTab::enterEvent(QEnterEvent* evenement) {
  QWidget::enterEvent(evenement);
  SourisEntree();
}

void TGraphicTab::leaveEvent(QEvent* evenement) {
  QWidget::leaveEvent(evenement);
  SourisSortie();
}

void TGraphicTab::mousePressEvent(QMouseEvent* evenement) {
  // Holds back the hover menu, through Tick, until the button is released; Cliquer runs only if
  // the release is also inside the region.
  if (evenement->button() == Qt::LeftButton && Contient(evenement->position().toPoint())) FPresse = true;
}

void TGraphicTab::mouseReleaseEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton || !FPresse) return;
  FPresse = false;
  if (Contient(evenement->position().toPoint())) Cliquer();
}

void TGraphicTab::contextMenuEvent(QContextMenuEvent* evenement) {
  if (Contient(evenement->pos())) OuvrirMenu();
}

// ---- the strip ----

TNvControleCollectionAffichage::TNvControleCollectionAffichage(QWidget* AOwner) : TPanneauBase(AOwner) {
  TFont police = Font();
  police.Name = "Arial";
  police.Size = 9;
  SetFont(police);
  PoliceCourant = police;
  PoliceCourant.Style = fsBold;
  PoliceInactif = PoliceCourant;
  PoliceSurvol = PoliceCourant;
  SetCouleursPolices();
  SetHauteurOnglet(20);
}

TNvControleCollectionAffichage::~TNvControleCollectionAffichage() {
  if (TUTabTimer::Existe()) {
    TGraphicTab* onglet = TUTabTimer::Instance().Onglet();
    if (onglet && onglet->Controle() == this) TUTabTimer::Instance().Arreter();
  }
  // The tabs go while the strip is whole (they call it back).
  TNvControleCollectionAffichage::LibererOnglets();
}

void TNvControleCollectionAffichage::SetCouleursPolices() { CouleursPolices(clBlack, 0x808080, clWhite); }

void TNvControleCollectionAffichage::CouleursPolices(TColor ACourant, TColor AInactif, TColor ASurvol) {
  TFont police = Font();
  police.Color = clBlack;
  SetFont(police);
  PoliceCourant.Color = ACourant;
  PoliceInactif.Color = AInactif;
  PoliceSurvol.Color = ASurvol;
}

void TNvControleCollectionAffichage::SetHauteurOnglet(int AValeur) {
  FHauteurOnglet = AValeur;
  // Horizontal tabs sit 3 down from the top, so tabs of 20 make a strip of 23.
  setFixedHeight(AValeur + 3);
}

TGraphicTab* TNvControleCollectionAffichage::CreerOnglet(TObjetAffichage* AObjet) {
  return new TGraphicTab(this, AObjet);
}

TGraphicTab* TNvControleCollectionAffichage::NouvelOnglet(TObjetAffichage* AObjet) {
  TGraphicTab* onglet = CreerOnglet(AObjet);
  if (Orientation == OGT_Horizontal)
    onglet->setGeometry(0, 3, 40, FHauteurOnglet);
  else
    onglet->setGeometry(0, 0, width(), FHauteurOnglet);
  onglet->SetLibelle(AObjet->Libelle());
  onglet->setEnabled(AObjet->Actif() && isEnabled());
  onglet->MettreAJourRegion();
  onglet->show();
  return onglet;
}

void TNvControleCollectionAffichage::LibererOnglet(TGraphicTab* AOnglet) {
  AOnglet->FEnDestruction = true;
  delete AOnglet;
}

void TNvControleCollectionAffichage::LibererOnglets() {
  std::vector<TGraphicTab*> onglets;
  // The list is emptied first, so calls the tabs make while going find no tab half destroyed.
  onglets.swap(FOnglets);
  for (TGraphicTab* onglet : onglets) LibererOnglet(onglet);
}

TGraphicTab* TNvControleCollectionAffichage::OngletCourant() const {
  return FCollection ? GetGraphicsObjetAffichage(FCollection->ObjetAffichageCourant()) : nullptr;
}

void TNvControleCollectionAffichage::SetCollection(TCollectionAffichage* ACollection) {
  if (TUTabTimer::Existe()) TUTabTimer::Instance().Arreter();
  LibererOnglets();
  FCollection = ACollection;
  if (!FCollection) {
    update();
    return;
  }
  TObjetAffichage* courant = FCollection->ObjetAffichageCourant();
  const bool choisir = isEnabled() && !(courant && courant->Visible() && courant->Actif());
  bool premier = true;
  // From last to first, so FOnglets holds the tabs in reverse; Disposer counts on that order.
  for (int i = FCollection->Nombre() - 1; i >= 0; --i) {
    TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
    if (!objet->Visible()) continue;
    FOnglets.push_back(NouvelOnglet(objet));
    // The first one met is the last visible item: with A, B and a hidden C, B. It is stored
    // without Activer, so no acceptance is asked and OnActivation does not run.
    if (premier && choisir) FCollection->SetObjetAffichageCourant(objet);
    premier = false;
  }
  Disposer();
  TGraphicTab* onglet = OngletCourant();
  if (onglet && isEnabled()) PageActivate(onglet, true);
}

void TNvControleCollectionAffichage::Disposer() {
  const int disponible = Orientation == OGT_Horizontal ? width() : height();
  const int ancienMode = FModeLibelle;
  FModeLibelle = 1;
  // Mode 0 tries the full captions; mode 1, the short ones, stays when they do not fit. Tabs
  // needing 80, 60 and 70 with an overlap of 10 would total 5 + 80 + 50 + 60 = 195, so the strip
  // must be longer than 195, not equal.
  for (int mode = 0; mode <= 1; ++mode) {
    int total = 5;
    for (size_t i = 0; i < FOnglets.size(); ++i) {
      total += FOnglets[i]->TailleNecessaire(mode);
      if (i > 0) total -= Chevauchement;
    }
    if (mode == 0 && total < disponible) {
      FModeLibelle = 0;
      break;
    }
  }
  for (TGraphicTab* onglet : FOnglets) onglet->SetLibelle(onglet->LibellePourMode(FModeLibelle));
  auto taille = [this](TGraphicTab* onglet) { return std::max(40, onglet->TailleNecessaire(FModeLibelle)); };
  if (Orientation == OGT_Horizontal && Alignement == taLeftJustify) {
    // Read backwards, the list puts the collection's first item at the left. With a tab of 80 and
    // an overlap of 10 the next one starts at 75.
    int x = 5;
    for (auto it = FOnglets.rbegin(); it != FOnglets.rend(); ++it) {
      const int t = taille(*it);
      (*it)->setGeometry(x, 3, t, FHauteurOnglet);
      x += t - Chevauchement;
    }
  } else if (Orientation == OGT_Horizontal) {
    // Here the list is read forwards, so the last item touches the right margin. In a strip 300
    // wide, a tab of 80 covers 215 to 295, and the next ends at 225 if the overlap is 10.
    int x = width() - 5;
    for (TGraphicTab* onglet : FOnglets) {
      const int t = taille(onglet);
      x -= t;
      onglet->setGeometry(x, 3, t, FHauteurOnglet);
      x += Chevauchement;
    }
  } else {
    int y = 5;
    for (auto it = FOnglets.rbegin(); it != FOnglets.rend(); ++it) {
      const int t = taille(*it);
      (*it)->setGeometry(0, y, width(), t);
      y += t - Chevauchement;
    }
  }
  for (TGraphicTab* onglet : FOnglets) {
    onglet->MettreAJourRegion();
    // Each raise goes above the one before, so the collection's first item ends on top; the
    // current tab is then raised over them.
    onglet->raise();
    onglet->update();
  }
  if (TGraphicTab* courant = OngletCourant()) courant->raise();
  ApresOrdreZ();
  if (ancienMode != FModeLibelle) ModeLibelleChange();
  update();
}

void TNvControleCollectionAffichage::Actualiser(bool AStructureInchangee) {
  if (!FCollection) return;
  if (!AStructureInchangee) {
    std::vector<TGraphicTab*> anciens;
    // Tabs whose object is still there and visible are taken back from anciens instead of being
    // made again; what remains in it has no place any more and is freed after the loop.
    anciens.swap(FOnglets);
    for (int i = FCollection->Nombre() - 1; i >= 0; --i) {
      TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
      if (!objet->Visible()) continue;
      auto it = std::find_if(anciens.begin(), anciens.end(),
                             [objet](TGraphicTab* o) { return o->ObjetAffichage() == objet; });
      if (it != anciens.end()) {
        TGraphicTab* onglet = *it;
        anciens.erase(it);
        onglet->setEnabled(objet->Actif() && isEnabled());
        FOnglets.push_back(onglet);
      } else {
        FOnglets.push_back(NouvelOnglet(objet));
      }
    }
    for (TGraphicTab* onglet : anciens) LibererOnglet(onglet);
  }
  TGraphicTab* courant = OngletCourant();
  if (courant) courant->raise();
  Disposer();
  if (courant) PageActivate(courant, false);
  Disposer();
}

TGraphicTab* TNvControleCollectionAffichage::ActiverAdresse(const std::string& AAdresse, bool AForcer) {
  const std::vector<std::string> parties = SplitAdresse(AAdresse);
  if (parties.empty()) return nullptr;
  TGraphicTab* onglet = OngletParID(parties[0]);
  if (!onglet) return nullptr;
  TObjetAffichage* objet = onglet->ObjetAffichage();
  // The deeper parts of the address are not looked at when the tab is already current, unless
  // AForcer is given.
  if (FCollection && objet == FCollection->ObjetAffichageCourant() && !AForcer) return nullptr;
  TObjetAffichage* atteint = objet;
  for (size_t i = 1; i < parties.size(); ++i) {
    TCollectionAffichage* sous = atteint->SousCollection();
    if (!sous) break;
    TObjetAffichage* suivant = sous->GetItemFromID(parties[i]);
    // An unknown part falls back on the current item of that level; when there is none, the walk
    // stops at the last object reached.
    if (!suivant) suivant = sous->ObjetAffichageCourant();
    if (!suivant) break;
    atteint = suivant;
  }
  if (atteint->Activer(!atteint->EstCourant(), true)) {
    Disposer();
    PageActivate(onglet, true);
  }
  // Returned after a refusal too: it tells that the tab was found, not that it was activated.
  return onglet;
}

TGraphicTab* TNvControleCollectionAffichage::GetGraphicsObjetAffichage(const TObjetAffichage* AObjet) const {
  if (!AObjet) return nullptr;
  for (TGraphicTab* onglet : FOnglets)
    if (onglet->ObjetAffichage() == AObjet) return onglet;
  return nullptr;
}

TGraphicTab* TNvControleCollectionAffichage::OngletParID(const std::string& AID) const {
  const std::string cherche = platform::MajusculesSimples(AID);
  for (TGraphicTab* onglet : FOnglets)
    if (platform::MajusculesSimples(onglet->ObjetAffichage()->ID()) == cherche) return onglet;
  return nullptr;
}

bool TNvControleCollectionAffichage::QueryPageActivate(TObjetAffichage* AObjet) {
  if (PlacementEnCours) return false;
  if (!OnQueryPageActivate) return true;
  bool activer = true;
  OnQueryPageActivate(this, AObjet, activer);
  return activer;
}

void TNvControleCollectionAffichage::PageActivate(TGraphicTab* AOnglet, bool) {
  OnPageActivate(this, AOnglet->ObjetAffichage());
}

void TNvControleCollectionAffichage::PageEnter(TGraphicTab* AOnglet) { OnPageEnter(this, AOnglet->ObjetAffichage()); }

void TNvControleCollectionAffichage::PageLeave(TGraphicTab* AOnglet) { OnPageLeave(this, AOnglet->ObjetAffichage()); }

void TNvControleCollectionAffichage::EnabledChange() {
  for (TGraphicTab* onglet : FOnglets) onglet->setEnabled(isEnabled() && onglet->ObjetAffichage()->Actif());
  if (!isEnabled()) {
    // Stored directly, so no OnDesactivation is sent. Enabling the strip again does not bring the
    // item back.
    if (FCollection) FCollection->SetObjetAffichageCourant(nullptr);
    if (TUTabTimer::Existe()) TUTabTimer::Instance().Arreter();
  }
  Disposer();
}

void TNvControleCollectionAffichage::changeEvent(QEvent* evenement) {
  TPanneauBase::changeEvent(evenement);
  // Qt also sends this event when a parent is enabled or disabled, so the strip follows its
  // window.
  if (evenement->type() == QEvent::EnabledChange) EnabledChange();
}

void TNvControleCollectionAffichage::resizeEvent(QResizeEvent* evenement) {
  TPanneauBase::resizeEvent(evenement);
  Disposer();
}

}  // namespace kc::ui
