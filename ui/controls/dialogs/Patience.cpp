/*
 * Shows a borderless waiting window with a message, a gauge and an optional interrupt button, and
 * disables the other windows while it is on screen. AfterConstruction starts the building: the
 * base class lays down the order and asks its subclass for the controls, the colours and the
 * layout. Progress values go into FValeurs, whose answer tells whether to repaint at once, after a
 * minimum delay or not at all. The factories at the end hand the window out as a counted
 * IProgression reference.
 */
#include "ui/controls/dialogs/Patience.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <chrono>

#include "app/langue/ChainesRessources.h"
#include "platform/BouclePrincipale.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/dialogs/DesactivationFenetres.h"
#include "ui/controls/dialogs/JaugeInfinie.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace patience {

// The main loop's clock in milliseconds, on 32 bits (a tick count): tests
// move it forward without waiting.
uint32_t TicksBoucle() {
  using namespace std::chrono;
  // The count wraps after 2^32 ms, about 49.7 days, so two readings may be compared only by their
  // unsigned difference.
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(platform::TBouclePrincipale::Instance().Maintenant().time_since_epoch()).count());
}

QFont PoliceFenetre() {
  TFont police;
  police.Name = "ARIAL";
  police.Size = 9;
  return VersQFont(police);
}

// The label as high as its text (wrapped at its fixed width), or as wide.
void Retailler(QLabel* libelle, const std::string& texte) {
  libelle->setText(QString::fromStdString(texte));
  // An empty wrapped text still gets the height of one line, so its row does not collapse.
  if (libelle->wordWrap())
    libelle->resize(libelle->width(),
                    texte.empty() ? libelle->fontMetrics().height() : libelle->heightForWidth(libelle->width()));
  else
    libelle->adjustSize();
}

// Copies the parent's font at this moment, so the window's font must be set before its labels are
// made. The parent owns the label.
QLabel* NouveauLibelle(QWidget* parent, const std::string& texte, bool largeurFixe) {
  auto* libelle = new QLabel(QString::fromStdString(texte), parent);
  libelle->setFont(parent->font());
  if (largeurFixe) {
    libelle->setWordWrap(true);
    libelle->setFixedWidth(TNvMerePatience::LargeurLibelles);
  }
  // Measured last, since the font and the fixed width decide where the text wraps.
  Retailler(libelle, texte);
  return libelle;
}

}  // namespace patience

// ---------------------------------------------------------------- base

std::string TNvMerePatience::TexteTraitementEnCours() { return rs::Patience_RS_TraitementEnCours(); }
std::string TNvMerePatience::TexteVeuillezPatienter() { return rs::Patience_RS_VeuillezPatienter(); }
std::string TNvMerePatience::TexteInutilise() { return rs::Patience_RS_Inutilise(); }

// Only stores the arguments. The controls come from virtual methods, which a base constructor
// could not reach in the subclass.
TNvMerePatience::TNvMerePatience(const std::string& texte, TypeOptionsProgression options)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      TImplemente(true),
      FTexteInitial(texte),
      FOptionsInitiales(options) {}

TNvMerePatience::~TNvMerePatience() {
  // The other windows come back even when the last reference goes while shown.
  FFenetresDesactivees.reset();
  if (FLogo) FLogo->clear();
}

void TNvMerePatience::AfterConstruction() {
  TImplemente::AfterConstruction();
  // The text and options kept by the constructor are used here, where the subclass's overrides can
  // be reached.
  Initialiser(FTexteInitial, FOptionsInitiales);
}

// The order matters: Preparer sets the border that the sizes below add, the font precedes the
// labels that copy it, and the controls must all exist before AppliquerOptions uses them.
void TNvMerePatience::Initialiser(const std::string& texte, TypeOptionsProgression options) {
  Preparer();
  setFont(patience::PoliceFenetre());
  // The window's life follows its references, so Qt must not delete it on closing.
  setAttribute(Qt::WA_DeleteOnClose, false);
  FInterrompu = false;
  FValeurs = TValeursProgression();
  FValeurs.SetOptions(options);
  FDernierRafraichissement = 0;
  FMessage = patience::NouveauLibelle(this, texte, true);
  FInfo = patience::NouveauLibelle(this, "", true);
  FVeuillezPatienter = patience::NouveauLibelle(this, TexteVeuillezPatienter(), false);
  FProgression = CreerControleProgression(options);
  FJauge = CreerJaugeInfinie();
  FLogo = new QLabel(this);
  FLogo->setScaledContents(true);
  FLogo->setPixmap(QPixmap(QStringLiteral(":/png/LogoNorvelFairePatienter")));
  FBouton = CreerBoutonInterrompre();
  // A starting size; with a border of 8 it is 416 x 96. AjusterTaille replaces it once the visible
  // parts are known.
  resize(400 + 2 * FLargeurBord, 80 + 2 * FLargeurBord);
  AppliquerOptions();
  Rafraichir();
  // Comes before the centring, which uses half of the final size. Later text changes resize the
  // window without centring it again.
  AjusterTaille();
  // Centred on the screen.
  if (QScreen* ecran = QGuiApplication::primaryScreen()) move(ecran->availableGeometry().center() - rect().center());
}

// The margins keep contentsRect inside the border, and the layout works in that rectangle.
void TNvMerePatience::SetLargeurBord(int largeur) {
  FLargeurBord = largeur;
  setContentsMargins(largeur, largeur, largeur, largeur);
}

QSize TNvMerePatience::TailleClient() const { return contentsRect().size(); }

void TNvMerePatience::AppliquerOptions() {
  const TypeOptionsProgression options = FValeurs.Options();
  if (options & progressionJaugeInfinie) {
    FJauge->SetStartAuto(true);
    FJauge->setVisible(true);
  } else {
    FJauge->setVisible(false);
    FJauge->SetStartAuto(false);
  }
  // The two gauges exclude each other. isHidden is read rather than isVisible, because children of
  // a window not yet shown are not visible even when they are meant to be.
  FProgression->setVisible(FJauge->isHidden());
  FInfo->setVisible((options & progressionTexteInfo) != 0);
  FBouton->setVisible((options & progressionInterruptible) != 0);
}

// With a message 300 x 60, a gauge 16 high and a button 25 high, h = 60 + 20 = 80 and p = 25, so
// the height is 109. The width is 300 + 25 + 80 + 8 = 413: the text, a square logo 109 wide and a
// gap of 4. The minimum inside the border is 400 x 80.
void TNvMerePatience::AjusterTaille() {
  int h = FMessage->height();
  for (QWidget* partie : {static_cast<QWidget*>(FInfo), static_cast<QWidget*>(FJauge), FProgression})
    if (!partie->isHidden()) h += partie->height() + 4;
  int p = FVeuillezPatienter->height();
  if (!FBouton->isHidden()) p = std::max(p, FBouton->height());
  int w = std::max(FMessage->width(), FInfo->width());
  w = std::max(w, (FBouton->isHidden() ? 0 : FBouton->width() + 4) + FVeuillezPatienter->width());
  const int hauteur = std::max(80, p + h + 4);
  const int largeur = std::max(400, w + p + h + 8);
  resize(largeur + 2 * FLargeurBord, hauteur + 2 * FLargeurBord);
  // Called outright because resize sends no event when the size is unchanged, and delays it while
  // the window is hidden.
  Disposer();
}

// The counter covers the refreshes that pass through here; the direct calls to Rafraichir made
// while building are not counted.
void TNvMerePatience::RafraichirMaintenant() {
  ++FRafraichissements;
  Rafraichir();
}

void TNvMerePatience::RafraichirSiNecessaire() {
  const uint32_t maintenant = patience::TicksBoucle();
  // The unsigned difference survives the clock's wrap: from 4294967290 to 10 it is 16 ms. A
  // difference equal to the delay is still skipped.
  if (static_cast<uint32_t>(maintenant - FDernierRafraichissement) <= DelaiRafraichissementMs) return;
  // Noted before painting and before events are processed, so a progress call made from an event
  // handler finds the delay running and does not refresh again at once.
  FDernierRafraichissement = maintenant;
  RafraichirMaintenant();
  // The interrupt button can be pressed meanwhile.
  if (FValeurs.Options() & (progressionInterruptible | progressionTraiterMessages))
    QCoreApplication::processEvents();
}

// Any other answer leaves the screen as it is.
void TNvMerePatience::AppliquerRafraichir(TValeursProgression::TRafraichir r) {
  if (r == TValeursProgression::TRafraichir::Immediat)
    RafraichirMaintenant();
  else if (r == TValeursProgression::TRafraichir::SiNecessaire)
    RafraichirSiNecessaire();
}

void TNvMerePatience::SetMessage(const std::string& texte) {
  patience::Retailler(FMessage, texte);
  AjusterTaille();
  // Painted at once, since a caller busy with its work may not return to the event loop for a
  // while.
  if (isVisible()) repaint();
}

void TNvMerePatience::SetTexteInfoProgression(const std::string& texte) {
  patience::Retailler(FInfo, texte);
  AjusterTaille();
  if (isVisible()) repaint();
}

std::string TNvMerePatience::Caption() const { return FMessage->text().toStdString(); }
std::string TNvMerePatience::TexteInfoProgression() const { return FInfo->text().toStdString(); }

// These setters store first and let FValeurs judge whether the change deserves a refresh.
void TNvMerePatience::SetValeur(uint32_t valeur) { AppliquerRafraichir(FValeurs.SetValeur(valeur)); }
void TNvMerePatience::SetValeurMin(uint32_t valeur) { AppliquerRafraichir(FValeurs.SetValeurMin(valeur)); }
void TNvMerePatience::SetValeurMax(uint32_t valeur) { AppliquerRafraichir(FValeurs.SetValeurMax(valeur)); }
void TNvMerePatience::Avancer(uint32_t pas) { AppliquerRafraichir(FValeurs.Avancer(pas)); }

void TNvMerePatience::SetOptions(TypeOptionsProgression options) {
  FValeurs.SetOptions(options);
  // Decides which parts are hidden, which AjusterTaille then reads to compute the size.
  AppliquerOptions();
  AjusterTaille();
  if (isVisible()) repaint();
}

void TNvMerePatience::Afficher() {
  // An interruption from an earlier showing must not carry over to this one.
  FInterrompu = false;
  show();
  repaint();
}

void TNvMerePatience::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // A further show event keeps the set already held, so the other windows are disabled once per
  // showing.
  if (!FFenetresDesactivees) FFenetresDesactivees = DesactiverFenetresQt(this);
}

void TNvMerePatience::hideEvent(QHideEvent* evenement) {
  QWidget::hideEvent(evenement);
  // Releasing the set gives the other windows back, whichever way the window was hidden.
  FFenetresDesactivees.reset();
}

// A close request from the user or the system is refused; the window leaves by being hidden or
// destroyed.
void TNvMerePatience::closeEvent(QCloseEvent* evenement) { evenement->ignore(); }

// The native handle is null until the window has been created on screen. The move itself is left
// to the window system.
void TNvMerePatience::mousePressEvent(QMouseEvent* evenement) {
  // Dragged from anywhere.
  if (evenement->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
  QWidget::mousePressEvent(evenement);
}

void TNvMerePatience::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  // A resize can arrive before the labels are built, and there is nothing to place then.
  if (FMessage) Disposer();
}

// ---------------------------------------------------------------- skinned

TNvCustomPatienceSkinnable::TNvCustomPatienceSkinnable(const std::string& texte, TypeOptionsProgression options,
                                                       TNvbsSkinData* skinData)
    : TNvMerePatience(texte, options), TAvecArrondi(this), TAvecSkinnable(this), FSkinInitial(skinData) {}

void TNvCustomPatienceSkinnable::Initialiser(const std::string& texte, TypeOptionsProgression options) {
  // Brings in the skin kept by the constructor, for which the base signature has no parameter.
  InitialiserSkin(texte, options, FSkinInitial);
}

void TNvCustomPatienceSkinnable::InitialiserSkin(const std::string& texte, TypeOptionsProgression options,
                                                 TNvbsSkinData* skinData) {
  // The controls are built before the skin is set, so they exist when it takes effect.
  TNvMerePatience::Initialiser(texte, options);
  if (skinData) NvSkinInformations().SetNvSkinData(skinData);
}

// The cast picks the right base subobject before the pointer becomes void*, and the added
// reference belongs to the caller. Other identifiers go to the base class.
bool TNvCustomPatienceSkinnable::ChercherInterface(const TGUID& iid, void** obj) {
  if (iid == IFichePatienceVcl::IID) {
    *obj = static_cast<IFichePatienceVcl*>(this);
    _AddRef();
    return true;
  }
  return TNvMerePatience::ChercherInterface(iid, obj);
}

// The unchecked casts hold because the factories below create exactly these types. A subclass that
// overrides one must return the same type or one derived from it.
TNvbsSkinGauge* TNvCustomPatienceSkinnable::Gauge() const { return static_cast<TNvbsSkinGauge*>(ControleProgression()); }
TNvbsSkinButton* TNvCustomPatienceSkinnable::Bouton() const {
  return static_cast<TNvbsSkinButton*>(BoutonInterrompre());
}

void TNvCustomPatienceSkinnable::SetCouleur(TColor couleur) {
  // Kept for paintEvent, while the palette carries the same colour down to the child controls.
  FCouleur = couleur;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, VersQColor(couleur));
  setPalette(palette);
  Arrondi().InvalidateNC();
  update();
}

// Runs before any child exists, so it may touch only the window and its outline.
void TNvCustomPatienceSkinnable::Preparer() {
  const TJeuxCouleurs souris = JeuCouleursSouris();
  TNvCustomArrondi& arrondi = Arrondi();
  arrondi.SetRayonCourbure(8);
  arrondi.SetParentRayonCourbure(false);
  arrondi.SetParentCoinsArrondis(false);
  arrondi.SetMAJRegion(true);
  arrondi.SetBordure(true);
  arrondi.SetLargeurBordure(2);
  arrondi.GetCouleurBordure()->SetCouleurActive(souris.CouleurFoncee);
  SetLargeurBord(8);
  // Matches the floor of AjusterTaille, 400 x 80, with the border of 8 on each side.
  setMinimumSize(416, 96);
  SetCouleur(souris.CouleurClaire);
}

QWidget* TNvCustomPatienceSkinnable::CreerControleProgression(TypeOptionsProgression) {
  auto* gauge = new TNvbsSkinGauge(this);
  // Just the height counts here: Disposer sets the width and keeps this height.
  gauge->resize(gauge->width(), 16);
  TFont police;
  police.Name = "Arial";
  police.Size = 11;  // a height of 14 pixels
  gauge->setFont(VersQFont(police));
  gauge->setTextVisible(false);
  gauge->setOrientation(Qt::Horizontal);
  gauge->SetNvCouleur(0x33FF33);
  return gauge;
}

TNvGaugeInfinie* TNvCustomPatienceSkinnable::CreerJaugeInfinie() {
  auto* jauge = new TNvGaugeInfinie(this);
  jauge->resize(jauge->width(), 16);
  // Stays stopped until AppliquerOptions finds the endless gauge among the options.
  jauge->SetStartAuto(false);
  jauge->SetCouleurFond(clWhite);
  jauge->SetNbImage(3);
  jauge->SetChangeCouleurPicture(true);
  jauge->SetCouleur(255);
  return jauge;
}

QWidget* TNvCustomPatienceSkinnable::CreerBoutonInterrompre() {
  auto* bouton = new TNvbsSkinButton(this);
  bouton->resize(bouton->width(), 25);
  bouton->SetAllowAllUp(true);
  bouton->SetCanFocused(true);
  bouton->SetCharteGraphique(true);
  bouton->SetGroupeAlignementIndex(-1);
  bouton->SetCaption(rs::BoiteDeDialogue_RS_Interrompre());
  // The click is received only when events are processed, which RafraichirSiNecessaire does for an
  // interruptible window during a long task.
  bouton->OnClick = TNotifyEvent(this, &TNvCustomPatienceSkinnable::ClicInterrompre);
  return bouton;
}

void TNvCustomPatienceSkinnable::ClicInterrompre(QObject*) { Interrompre(); }

void TNvCustomPatienceSkinnable::AppliquerOptions() {
  TNvMerePatience::AppliquerOptions();
  // The value as text, or the percentage.
  const TypeOptionsProgression options = Valeurs().Options();
  Gauge()->setTextVisible((options & (progressionTexteValeur | progressionPourcentage)) != 0);
  // The text's format depends on the options as well as on the values, so it is computed again
  // here.
  Rafraichir();
}

void TNvCustomPatienceSkinnable::Rafraichir() {
  TNvbsSkinGauge* gauge = Gauge();
  if (!gauge) return;
  const TValeursProgression& v = Valeurs();
  // QProgressBar counts in int: the 32-bit values are shown halved until they fit.
  int decalage = 0;
  while ((std::max(v.Max(), v.Valeur()) >> decalage) > static_cast<uint32_t>(INT32_MAX)) ++decalage;
  // Minimum, maximum and value share one shift, so the proportion stays: a maximum of 3000000000
  // with a value of 1000000000 becomes 1500000000 and 500000000. One halving is enough for 32
  // bits.
  const int min = static_cast<int>(v.Min() >> decalage), max = static_cast<int>(v.Max() >> decalage);
  const int valeur = static_cast<int>(v.Valeur() >> decalage);
  // The range goes before the value, because QProgressBar ignores a value outside its current
  // range. Unchanged numbers are not set again.
  if (gauge->minimum() != min) gauge->setMinimum(min);
  if (gauge->maximum() != max) gauge->setMaximum(max);
  if (gauge->value() != valeur) gauge->setValue(valeur);
  const TypeOptionsProgression options = v.Options();
  if (options & progressionTexteValeur) {
    // With a maximum of 200 and a value of 50 the remaining text is "150"; when the options also
    // ask for a countdown, the value itself, "50", is shown. The unshifted numbers are used.
    const bool restant = (options & progressionTexteRestant) && !(options & progressionDecompte);
    const uint32_t texte = restant ? v.Max() - v.Valeur() : v.Valeur();
    gauge->setFormat(QString::number(texte));
  } else {
    // QProgressBar replaces %p with the percentage it works out from the range and value.
    gauge->setFormat(QStringLiteral("%p%"));
  }
  if (isVisible()) gauge->repaint();
}

// The logo is a square as high as the client area, and everything else starts 4 pixels to its
// right: a client area at x = 8 and 80 high gives x0 = 92. Hidden rows take no height.
void TNvCustomPatienceSkinnable::Disposer() {
  Arrondi().SetMAJRegion(true);
  const QRect client = contentsRect();
  const int x0 = client.left() + client.height() + 4;
  LibelleMessage()->move(x0, client.top());
  Logo()->setGeometry(client.left(), client.top(), client.height(), client.height());
  // QRect's bottom is the last row inside, so 1 reaches the edge and 4 makes the gap.
  int y = LibelleMessage()->geometry().bottom() + 1 + 4;
  const int largeur = client.right() + 1 - x0;
  if (!LibelleInfo()->isHidden()) {
    LibelleInfo()->move(x0, y);
    y += LibelleInfo()->height() + 4;
  }
  for (QWidget* barre : {static_cast<QWidget*>(JaugeInfinie()), ControleProgression()}) {
    if (barre->isHidden()) {
      // A hidden bar is parked above the window but already gets its width, and y does not move.
      barre->setGeometry(x0, -100, largeur, barre->height());
    } else {
      barre->setGeometry(x0, y, largeur, barre->height());
      y += barre->height() + 4;
    }
  }
  LibelleVeuillezPatienter()->move(x0, y);
  if (!BoutonInterrompre()->isHidden())
    BoutonInterrompre()->move(x0 + LibelleVeuillezPatienter()->width() + 4, y);
  Arrondi().InvalidateNC();
}

bool TNvCustomPatienceSkinnable::event(QEvent* evenement) {
  // The skin support sees each event first; the normal handling follows in every case.
  NvSkinInformations().TraiterEvenement(*evenement);
  return TNvMerePatience::event(evenement);
}

void TNvCustomPatienceSkinnable::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvas canevas(peintre);
  canevas.Brush.Color = FCouleur;
  // The fill covers the whole surface, border included, so it must precede the rounded outline
  // drawn over it.
  canevas.FillRect(Rect(0, 0, width(), height()));
  Arrondi().AppliquerArrondis(true, canevas, FRegion, Rect(0, 0, width(), height()), true);
}

TNvSkinPatience::TNvSkinPatience(TNvbsSkinData* skinData, TypeOptionsProgression options, const std::string& texte)
    : TNvCustomPatienceSkinnable(texte, options, skinData) {}

void TNvSkinPatience::InitialiserSkin(const std::string& texte, TypeOptionsProgression options,
                                      TNvbsSkinData* skinData) {
  // Set before the base call, which may hand over the skin data. The direct call at the end may
  // repeat the work; it only sets colours, so the result is the same.
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvSkinPatience::AppliquerSkin));
  TNvCustomPatienceSkinnable::InitialiserSkin(texte, options, skinData);
  if (skinData) AppliquerSkin(skinData);
}

// Without a skin the grey colours set by Preparer remain.
void TNvSkinPatience::AppliquerSkin(TNvbsSkinData* skinData) {
  if (!skinData) return;
  SetCouleur(skinData->SkinJeuxCouleurs().CouleurLight);
  Arrondi().GetCouleurBordure()->SetCouleurActive(skinData->SkinJeuxCouleurs().CouleurFoncee);
  Arrondi().InvalidateNC();
}

// ---------------------------------------------------------------- factories

Intf<IProgression> InstancierProgressionSkinnee(const std::string& texte, TypeOptionsProgression options,
                                                TNvbsSkinData* skinData) {
  // The reference returned owns the window: when the last one goes, the window is destroyed and
  // the other windows come back.
  return Intf<IProgression>(static_cast<IProgression*>(Nouveau<TNvSkinPatience>(skinData, options, texte)));
}

Intf<IProgression> InstancierProgressionSkinneeParDefaut(TypeOptionsProgression options,
                                                         TNvbsSkinData* skinData) {
  return InstancierProgressionSkinnee(TNvMerePatience::TexteTraitementEnCours(), options, skinData);
}

TInstanciateurProgressionSkinnee::TInstanciateurProgressionSkinnee(Intf<IGestionSkin> gestionSkin)
    : TImplemente(true), FGestionSkin(std::move(gestionSkin)) {}

TInstanciateurProgressionSkinnee::~TInstanciateurProgressionSkinnee() = default;

void TInstanciateurProgressionSkinnee::Instancier(const std::string& texte, TypeOptionsProgression options,
                                                  Intf<IProgression>& progression) {
  // The skin is asked for at each call, so a new window follows the current one. Without a skin
  // manager the window keeps the grey colours.
  progression = InstancierProgressionSkinnee(texte, options, FGestionSkin ? FGestionSkin->GetSkinData(1) : nullptr);
}

}  // namespace kc::ui
