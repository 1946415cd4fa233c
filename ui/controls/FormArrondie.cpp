/*
 * Lays out a frameless window as a band above a client widget, and turns mouse, key, show and
 * activation events into moves, resizes, closing and band repaints. Disposer is the single place
 * that positions both children; the setters that change a size, the band's height event and
 * resizeEvent all end in it. A press is classified by CodeZone, handed to the platform, and
 * followed by mouseMoveEvent only when the platform declines. Band changes go through
 * RedessinerBandeau, which gathers requests into one queued repaint. The skinned form reuses all
 * this with its own band type and takes its colours from the skin data.
 */
#include "ui/controls/FormArrondie.h"

#include <QApplication>
#include <QEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "ui/controls/BoutonSkin.h"
#include "ui/controls/CouleurActive.h"
#include "ui/controls/Hint.h"
#include "ui/controls/MonsieurFiche.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace {

constexpr TColor CouleurFonceeSouris = 0x737373;
constexpr TColor CouleurLightSouris = 0xF5F5F5;

}  // namespace

// The band, its buttons and the client give no edge; mouseMoveEvent counts on that, as it tests
// the four edges during a move by the band too.
Qt::Edges BordsZoneForme(TZoneForme zone) {
  switch (zone) {
    case TZoneForme::Gauche:
      return Qt::LeftEdge;
    case TZoneForme::Droite:
      return Qt::RightEdge;
    case TZoneForme::Haut:
      return Qt::TopEdge;
    case TZoneForme::Bas:
      return Qt::BottomEdge;
    case TZoneForme::BasDroite:
      return Qt::BottomEdge | Qt::RightEdge;
    default:
      return {};
  }
}

TNvPanelTitre* NouveauBandeauSimple(TColor couleur) {
  auto* plain = new TNvPanelTitre();
  TFont police = plain->Font();
  police.Size = 9;
  police.Style = fsBold;
  police.Color = clWhite;
  plain->SetFont(police);
  plain->SetColor(couleur);
  return plain;
}

TNvCustomFormArrondie::TNvCustomFormArrondie(QWidget* parent) : TNvCustomFormArrondie(parent, nullptr) {}

TNvCustomFormArrondie::TNvCustomFormArrondie(QWidget* parent, TNvCustomPanelTitre* titre)
    : TNvCustomPanelArrondi(parent), FTitre(titre), FClient(new QWidget(this)) {
  // Qt::Window keeps the form top-level even when it has a parent.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  TNvCustomArrondi& arrondi = Arrondi();
  arrondi.SetRayonCourbure(8);
  arrondi.SetParentRayonCourbure(false);
  arrondi.SetParentCoinsArrondis(false);
  arrondi.SetBordure(true);
  arrondi.SetLargeurBordure(2);
  arrondi.GetCouleurBordure()->SetCouleurActive(CouleurFonceeSouris);
  SetColor(CouleurLightSouris);
  // A subclass's band arrives without a parent, having been created before this form; from here on
  // FTitre is never null, which the other methods rely on.
  if (!FTitre) FTitre = NouveauBandeauSimple(CouleurFonceeSouris);
  FTitre->setParent(this);
  FTitre->SetBouton(TNvCustomPanelTitre::TBouton::Fermer, true);
  FTitre->SetVerticalAlignment(TAlignementVertical::taVerticalCenter);
  FTitre->SetVertAutoSize(true);
  FTitre->Arrondi().SetParentRayonCourbure(false);
  FTitre->Arrondi().SetParentCoinsArrondis(false);
  FTitre->OnFermerClick = TNotifyEvent(this, &TNvCustomFormArrondie::ClicFermer);
  FTitre->OnMaximiserClick = TNotifyEvent(this, &TNvCustomFormArrondie::ClicMaximiser);
  FTitre->OnAideClick = TNotifyEvent(this, &TNvCustomFormArrondie::ClicAide);
  FTitre->OnConfigurationClick = TNotifyEvent(this, &TNvCustomFormArrondie::ClicConfiguration);
  FTitre->SurHauteurChange = TChangementHauteurTitreEvent(this, &TNvCustomFormArrondie::HauteurTitreChange);
  // The mouse's moves over the band, its children included, come as hover
  // moves of the band.
  FTitre->setAttribute(Qt::WA_Hover);
  FTitre->installEventFilter(this);
  THintManager::DefinirHintsParProprietaire(FTitre, true);
  FTitre->show();
  resize(424, 211);
  Disposer();
}

TNvCustomFormArrondie::~TNvCustomFormArrondie() = default;

int TNvCustomFormArrondie::HauteurNonClient() const {
  // With a border of 4 and a band 20 high: 2 x 4 + 20 + 4 = 32. A hidden band counts for nothing,
  // so FAvecTitre must be up to date before the call.
  return 2 * FBorderWidth + (FAvecTitre ? FTitre->height() + 4 : 0);
}

void TNvCustomFormArrondie::SetTailleClient(int largeur, int hauteur) {
  resize(largeur + 2 * FBorderWidth, hauteur + HauteurNonClient());
  // Called explicitly because Qt holds back the resize event of a hidden widget until it is shown;
  // without it the client would keep its old geometry until then.
  Disposer();
}

void TNvCustomFormArrondie::Disposer() {
  if (FAvecTitre) {
    // The band stays 4 from the left, top and right whatever FBorderWidth is; only the client
    // follows the border width.
    FTitre->setGeometry(4, 4, std::max(0, width() - 8), FTitre->height());
    FTitre->Arranger();
  }
  FTitre->setVisible(FAvecTitre);
  // The band's height is read after Arranger, so a height changed there is taken into account.
  const int haut = FBorderWidth + (FAvecTitre ? FTitre->height() + 4 : 0);
  FClient->setGeometry(FBorderWidth, haut, std::max(0, width() - 2 * FBorderWidth),
                       std::max(0, height() - HauteurNonClient()));
  Arrondi().SetMAJRegion(true);
  RedessinerBandeau();
}

void TNvCustomFormArrondie::SetAvecTitre(bool avec) {
  if (avec == FAvecTitre) return;
  // Read before the flag changes, since HauteurNonClient depends on it. Hiding a band 20 high
  // makes the form 24 shorter.
  const int hauteurClient = FClient->height();
  FAvecTitre = avec;
  resize(width(), hauteurClient + HauteurNonClient());
  Disposer();
  update();
}

void TNvCustomFormArrondie::SetBorderWidth(int largeur) {
  // By default 2 + round(8 x 0.3 = 2.4) = 4, so a request for 1 gives 4. The form keeps its size:
  // a wider border is taken from the client.
  const int minimum = static_cast<int>(Arrondi().GetLargeurBordure()) +
                      static_cast<int>(std::lround(Arrondi().GetRayonCourbure() * 0.3));
  FBorderWidth = std::max(largeur, minimum);
  Disposer();
}

TNvFlatBoutonImage* TNvCustomFormArrondie::AjouterBoutonTitre(int AIndex, const std::string& ANom) {
  TNvFlatBoutonImage* bouton = FTitre->AjouterBouton(AIndex, ANom);
  RedessinerBandeau();
  return bouton;
}

void TNvCustomFormArrondie::SupprimerBoutonTitre(const std::string& ANom) {
  FTitre->SupprimerBouton(ANom);
  RedessinerBandeau();
}

TZoneForme TNvCustomFormArrondie::CodeZone(QPoint point) const {
  if (FAvecTitre && FTitre->geometry().contains(point)) {
    // childAt expects the band's own coordinates. A null child, meaning the bare band, fails the
    // cast and counts as Titre.
    QWidget* enfant = FTitre->childAt(point - FTitre->pos());
    return dynamic_cast<TNvFlatBoutonImage*>(enfant) ? TZoneForme::BoutonTitre : TZoneForme::Titre;
  }
  if (!FResizeable) return TZoneForme::Client;
  // The bottom-right grip: a scroll bar's width and height.
  const int cote = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Tested before the edges, otherwise the corner would be taken as Bas or Droite and resize in
  // one direction only.
  if (point.x() >= width() - cote && point.y() >= height() - cote) return TZoneForme::BasDroite;
  // The edges measured from the client area's origin, as the band and the
  // border put it: the band's height and 4 below the border.
  const int bandeau = FAvecTitre ? FTitre->height() + 4 : 0;
  const int cx = point.x() - FBorderWidth;
  const int cy = point.y() - FBorderWidth - bandeau;
  // With a border of 4, Bas is the last 3 rows and Droite the last 3 columns; Gauche is the first
  // 12 columns. Haut is the first 8 rows with a band, less what the band covers, and the first 12
  // without.
  if (std::abs(cy + bandeau - height()) <= 7) return TZoneForme::Bas;
  if (std::abs(cx - width()) <= 7) return TZoneForme::Droite;
  if (std::abs(cy + (FAvecTitre ? FTitre->height() + 8 : 0)) < 8) return TZoneForme::Haut;
  if (std::abs(cx) < 8) return TZoneForme::Gauche;
  return TZoneForme::Client;
}

int TNvCustomFormArrondie::PourcentageEchelle(QSize travail, QSize forme) {
  // A form without width or height needs no scaling (and would divide by zero).
  if (forme.width() <= 0 || forme.height() <= 0) return 100;
  // Integer division rounds down. A form of 1250 x 800 in 1000 x 700 gives min(80, 87) = 80. The
  // cap at 100 means a form is never enlarged.
  const int a = std::min(travail.width() * 100 / forme.width(), travail.height() * 100 / forme.height());
  return std::min(a, 100);
}

void TNvCustomFormArrondie::Echelonner(int pourcentage) {
  if (pourcentage >= 100 || pourcentage <= 0) return;
  const auto echelle = [pourcentage](int valeur) { return valeur * pourcentage / 100; };
  // The search covers all descendants, not just direct children; each geometry is relative to its
  // own parent, so nested widgets keep their proportions.
  for (QWidget* enfant : FClient->findChildren<QWidget*>()) {
    const QRect g = enfant->geometry();
    enfant->setGeometry(echelle(g.x()), echelle(g.y()), echelle(g.width()), echelle(g.height()));
    QFont police = enfant->font();
    // Qt gives a pixel size of -1 for a font set in points, hence the two branches. The floor of 1
    // is there because Qt refuses a pixel size of 0.
    if (police.pixelSize() > 0)
      police.setPixelSize(std::max(1, echelle(police.pixelSize())));
    else if (police.pointSizeF() > 0)
      police.setPointSizeF(police.pointSizeF() * pourcentage / 100.0);
    enfant->setFont(police);
  }
  // The client's size is scaled; the border and the band keep theirs.
  resize(echelle(FClient->width()) + 2 * FBorderWidth, echelle(FClient->height()) + HauteurNonClient());
  Disposer();
}

void TNvCustomFormArrondie::RedessinerBandeau() {
  if (FRedessinPoste) return;
  FRedessinPoste = true;
  // Queued with the form as context: Qt drops the call if the form is destroyed first.
  QMetaObject::invokeMethod(this, [this] { FaireRedessinBandeau(); }, Qt::QueuedConnection);
}

void TNvCustomFormArrondie::FaireRedessinBandeau() {
  // Cleared first, so that a request made during this repaint posts a new one. The window's state
  // is read now, not when the request was made.
  FRedessinPoste = false;
  ++FRedessins;
  FTitre->AfficherBoutonMaximiser(!isMaximized());
  FTitre->update();
}

void TNvCustomFormArrondie::ClicFermer(QObject*) {
  // The handler runs while the form is still open and must not delete it, since close() follows.
  OnBoutonFermerTitreClick(this);
  close();
}

void TNvCustomFormArrondie::ClicMaximiser(QObject*) {
  OnBoutonMaximiserTitreClick(this);
  // The state is tested after the event, so a handler that changes it also changes what happens
  // here.
  if (isMaximized())
    showNormal();
  else if (isMinimized())
    showNormal();
  else
    showMaximized();
  RedessinerBandeau();
}

void TNvCustomFormArrondie::SetDblClickTitreMaximiser(bool maximiser) {
  // Replaces whatever handler the band's double click had; the empty event is what
  // DblClickTitreMaximiser reads as false.
  FTitre->OnDblClick = maximiser ? TNotifyEvent(this, &TNvCustomFormArrondie::ClicMaximiser) : TNotifyEvent();
}

void TNvCustomFormArrondie::SetIdentifiantAide(const std::string& V) {
  FIdentifiantAide = V;
  FTitre->SetHintBoutonAide(HintAideFiche(V));
}

void TNvCustomFormArrondie::ClicAide(QObject*) {
  // The service is looked up at each click, and only when there is a topic. When it shows the
  // topic, OnBoutonAideTitreClick is not fired.
  const Intf<IMonsieurFiche> service = FIdentifiantAide.empty() ? nullptr : ServiceMonsieurFiche();
  if (service && FTitre->Bouton(TNvCustomPanelTitre::TBouton::Aide))
    service->AfficherFiche(FIdentifiantAide);
  else
    OnBoutonAideTitreClick(this);
  RedessinerBandeau();
}

void TNvCustomFormArrondie::ClicConfiguration(QObject*) {
  OnBoutonConfigutationTitreClick(this);
  RedessinerBandeau();
}

void TNvCustomFormArrondie::HauteurTitreChange(QObject*, int ancienne, int nouvelle) {
  // A hidden band takes no part in the form's height; SetAvecTitre adds its current height when it
  // comes back.
  if (!FAvecTitre) return;
  Arrondi().SetMAJRegion(true);
  resize(width(), height() + nouvelle - ancienne);
  Disposer();
}

void TNvCustomFormArrondie::resizeEvent(QResizeEvent* evenement) {
  TNvCustomPanelArrondi::resizeEvent(evenement);
  Disposer();
}

void TNvCustomFormArrondie::keyPressEvent(QKeyEvent* evenement) {
  // Qt passes on only the keys the focused control ignored, so a control that uses Escape itself
  // keeps the form open.
  if (evenement->key() == Qt::Key_Escape) {
    evenement->accept();
    close();
    return;
  }
  // Enter and accelerators that the focused control left, for the form's buttons.
  if (TraiterToucheDialogue(this, evenement)) return;
  TNvCustomPanelArrondi::keyPressEvent(evenement);
}

void TNvCustomFormArrondie::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton) return TNvCustomPanelArrondi::mousePressEvent(evenement);
  const TZoneForme zone = CodeZone(evenement->position().toPoint());
  if (zone == TZoneForme::Client || zone == TZoneForme::BoutonTitre)
    return TNvCustomPanelArrondi::mousePressEvent(evenement);
  // Null until the native window exists; the form then follows the mouse itself. When the platform
  // accepts, FZoneGlissee stays at Client and mouseMoveEvent does nothing special.
  QWindow* fenetre = windowHandle();
  const bool systeme = fenetre && (zone == TZoneForme::Titre ? fenetre->startSystemMove()
                                                               : fenetre->startSystemResize(BordsZoneForme(zone)));
  if (systeme) return;
  // The platform refused: the form follows the mouse's deltas itself.
  FZoneGlissee = zone;
  FDepartSouris = evenement->globalPosition().toPoint();
  FDepartGeometrie = geometry();
}

void TNvCustomFormArrondie::mouseMoveEvent(QMouseEvent* evenement) {
  if (FZoneGlissee == TZoneForme::Client) return TNvCustomPanelArrondi::mouseMoveEvent(evenement);
  // Measured from the press in screen coordinates, because the form moves under the mouse, and
  // applied to the starting geometry so that nothing accumulates. Dragging BasDroite by (30, 10)
  // turns 424 x 211 into 454 x 221.
  const QPoint d = evenement->globalPosition().toPoint() - FDepartSouris;
  QRect g = FDepartGeometrie;
  const Qt::Edges bords = BordsZoneForme(FZoneGlissee);
  if (FZoneGlissee == TZoneForme::Titre) g.translate(d);
  if (bords & Qt::LeftEdge) g.setLeft(g.left() + d.x());
  if (bords & Qt::RightEdge) g.setRight(g.right() + d.x());
  if (bords & Qt::TopEdge) g.setTop(g.top() + d.y());
  if (bords & Qt::BottomEdge) g.setBottom(g.bottom() + d.y());
  setGeometry(g);
}

void TNvCustomFormArrondie::mouseReleaseEvent(QMouseEvent* evenement) {
  // Client doubles as the mark for no drag in progress.
  FZoneGlissee = TZoneForme::Client;
  TNvCustomPanelArrondi::mouseReleaseEvent(evenement);
}

void TNvCustomFormArrondie::showEvent(QShowEvent* evenement) {
  TNvCustomPanelArrondi::showEvent(evenement);
  // A form embedded in another widget is neither scaled nor centred.
  if (!isWindow()) return;
  QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!ecran) return;
  const QRect travail = ecran->availableGeometry();
  Echelonner(PourcentageEchelle(travail.size(), size()));
  if (!FDejaMontree) {
    FDejaMontree = true;
    // Done after the scaling, which changes the size, and only once, so a later show keeps the
    // user's place. In a 1920 x 1040 area at (0, 0), 424 x 211 goes to (748, 414).
    move(travail.x() + (travail.width() - width()) / 2, travail.y() + (travail.height() - height()) / 2);
  }
}

bool TNvCustomFormArrondie::eventFilter(QObject* objet, QEvent* evenement) {
  // The band's events are only observed: each one still goes on to the base class.
  if (objet == FTitre && FAvecTitre) {
    const QEvent::Type type = evenement->type();
    if (type == QEvent::HoverMove || type == QEvent::HoverLeave) {
      const QPoint point = type == QEvent::HoverMove ? static_cast<QHoverEvent*>(evenement)->position().toPoint()
                                                     : QPoint(-1, -1);
      // A button's hover changed: the band is repainted at once.
      if (FTitre->SuivreSouris(point.x(), point.y())) FaireRedessinBandeau();
    }
  }
  return TNvCustomPanelArrondi::eventFilter(objet, evenement);
}

// ---------------------------------------------------------------- skinned form

TNvSkinFormArrondie::TNvSkinFormArrondie(QWidget* parent)
    : TNvCustomFormArrondie(parent, new TNvSkinPanelTitreDlg()), TAvecSkinnable(this) {
  // Bound to a virtual method, so a subclass's override receives the skin data.
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvSkinFormArrondie::InitialiserSkinData));
  setMinimumSize(100, 100);
}

TNvSkinFormArrondie::~TNvSkinFormArrondie() = default;

// The cast holds because the constructor supplies this band type and FTitre is private to the
// base.
TNvSkinPanelTitreDlg* TNvSkinFormArrondie::Titre() const { return static_cast<TNvSkinPanelTitreDlg*>(PanelTitre()); }

void TNvSkinFormArrondie::SetCaption(const std::string& texte) {
  Titre()->SetCaption(texte);
  // With no native title bar, the window title is what the system shows for the window, for
  // example in its task list.
  setWindowTitle(QString::fromStdString(texte));
  RedessinerBandeau();
}

void TNvSkinFormArrondie::SetImage(const TGraphic* AGraphic) {
  Titre()->SetImage(AGraphic);
  RedessinerBandeau();
}

void TNvSkinFormArrondie::SetBoutonTitre(TNvCustomPanelTitre::TBouton bouton, bool present) {
  Titre()->SetBouton(bouton, present);
  RedessinerBandeau();
}

void TNvSkinFormArrondie::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  SetColor(ASkinData->SkinJeuxCouleurs().CouleurLight);
  Arrondi().GetCouleurBordure()->SetCouleurActive(ASkinData->SkinJeuxCouleurs().CouleurFoncee);
  // Fired last, so a handler can replace the colours just set.
  OnPostInitSkinData(ASkinData);
}

bool TNvSkinFormArrondie::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return TNvCustomFormArrondie::event(evenement);
}

void TNvSkinFormArrondie::changeEvent(QEvent* evenement) {
  TNvCustomFormArrondie::changeEvent(evenement);
  // Other changes, such as the window title's, also arrive here; the comparison avoids a repaint
  // when the band already shows the right state.
  if (evenement->type() == QEvent::ActivationChange && Titre()->Active() != isActiveWindow()) {
    Titre()->SetActive(isActiveWindow());
    RedessinerBandeau();
  }
}

}  // namespace kc::ui
