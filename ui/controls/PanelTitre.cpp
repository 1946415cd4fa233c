/*
 * Builds a title band from child widgets: an eliding label, an optional picture, a fixed set of
 * buttons, a toggle and named extra buttons. Changes to the caption, font, picture, buttons or
 * size lead to Arranger, which places the children from the right edge and may change the band's
 * own height, so it guards itself against re-entry. Clicks on the band's own buttons arrive in
 * Clic, which tells them apart by sender. SuivreSouris follows the child under the pointer and
 * drives two timers that show and hide a single hint bubble. The skinned bands at the end take
 * button pictures, colours and fonts from the skin data, and apply them again when the skin, the
 * title type or the active state changes.
 */
#include "ui/controls/PanelTitre.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <array>

#include "ui/base/CouleursQt.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/MonsieurFiche.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/UtilitairesAffichage.h"
#include "ui/controls/skin/ChargementGraphiques.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace {

using TBouton = TNvCustomPanelTitre::TBouton;

constexpr int TailleBouton = 18;
// An 18-pixel button and the 8 pixels between it and its right neighbour, or the band's edge.
constexpr int PasBouton = 26;
// The two tables below, FBoutons and the event table in Clic are indexed by the value of TBouton,
// so a change to that enumeration must be carried into each of them in the same order.
constexpr int NombreBoutons = 9;
// The band's bubbles: at most this wide, shown at most this long.
constexpr int LargeurMaxBulle = 250;
constexpr int PauseCacherHintMax = 2500;

// The picture's name of each button (maximise: see NomRestaurer).
constexpr std::array<const char*, NombreBoutons> NomsImagesTitre = {
    "CroixPourFermetureFenetre", "PleinEcranPourBandeauTitre", "FenetreTailleMaximiser",
    "OutilsPourBandeauTitre",    "MonsieurFiche",              "PunaisePourBandeauTitre",
    "ContactPourBandeauTitre",   "PhotoPourBandeauTitre",      "AssistantSaisieAppreciation"};
constexpr const char* NomRestaurer = "FenetreTaillePersonnalisee";

// The group of each toggle button (0: a plain button).
constexpr std::array<int, NombreBoutons> GroupesTitre = {0, 5, 0, 0, 0, 1, 3, 2, 4};

std::string Elider(const QFontMetrics& mesure, const std::string& texte, int largeur) {
  return mesure.elidedText(QString::fromStdString(texte), Qt::ElideRight, std::max(0, largeur)).toStdString();
}

}  // namespace

// ---------------------------------------------------------------- label

TEllipsisLabel::TEllipsisLabel(QWidget* parent) : QWidget(parent) {
  // Mouse events pass through to the band, so a double click on the caption is the band's, and
  // childAt in SuivreSouris does not return the label.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  Ajuster();
}

void TEllipsisLabel::SetCaption(const std::string& texte) {
  if (texte == FCaption) return;
  FCaption = texte;
  Ajuster();
  update();
}

void TEllipsisLabel::SetFont(const TFont& police) {
  if (police == FFont) return;
  FFont = police;
  Ajuster();
  update();
}

void TEllipsisLabel::SetWordWrap(bool couper) {
  if (couper == FWordWrap) return;
  FWordWrap = couper;
  Ajuster();
  update();
}

// Switching it on fits the label at once. Arranger relies on this to get the label's height for
// the width it has just set.
void TEllipsisLabel::SetAutoSize(bool ajuster) {
  FAutoSize = ajuster;
  Ajuster();
}

int TEllipsisLabel::LargeurCaption() const {
  return QFontMetrics(VersQFont(FFont)).horizontalAdvance(QString::fromStdString(FCaption));
}

int TEllipsisLabel::HauteurLigne() const { return QFontMetrics(VersQFont(FFont)).height(); }

// Greedy wrapping at spaces: a word joins the current line while the result fits. If "aa bb" fits
// but "aa bb cc" does not, the lines are "aa bb" and "cc". A word too wide by itself stays whole
// on its own line; LignesAffichees shortens it later. An empty caption gives one empty line, so
// callers can count on at least one.
std::vector<std::string> TEllipsisLabel::LignesCoupees(int largeur) const {
  const QFontMetrics mesure(VersQFont(FFont));
  if (!FWordWrap) return {FCaption};
  std::vector<std::string> lignes;
  std::string ligne;
  size_t debut = 0;
  while (debut <= FCaption.size()) {
    size_t fin = FCaption.find(' ', debut);
    if (fin == std::string::npos) fin = FCaption.size();
    const std::string mot = FCaption.substr(debut, fin - debut);
    const std::string essai = ligne.empty() ? mot : ligne + " " + mot;
    if (!ligne.empty() && mesure.horizontalAdvance(QString::fromStdString(essai)) > largeur) {
      lignes.push_back(ligne);
      ligne = mot;
    } else {
      ligne = essai;
    }
    debut = fin + 1;
  }
  lignes.push_back(ligne);
  return lignes;
}

std::vector<std::string> TEllipsisLabel::LignesAffichees() const {
  const QFontMetrics mesure(VersQFont(FFont));
  std::vector<std::string> lignes = LignesCoupees(width());
  // Whole lines that fit, and at least one even in a label lower than a line: a height of 30 with
  // lines of 14 shows 2. The inner max keeps the division from a zero line height.
  const size_t visibles = std::max<size_t>(1, static_cast<size_t>(height() / std::max(1, HauteurLigne())));
  bool tronque = false;
  if (lignes.size() > visibles) {
    lignes.resize(visibles);
    tronque = true;
  }
  // Wrapping does not bound the width, because of long single words and of captions that are not
  // wrapped, so each line is shortened here.
  for (std::string& ligne : lignes) ligne = Elider(mesure, ligne, width());
  // The last visible line of a cut text always shows that more follows.
  if (tronque && lignes.back().find("\u2026") == std::string::npos) {
    // The cut line may fit the width as it is, and eliding it alone would then add no mark. The
    // extra characters bring one in, and the last test adds it if the shortened text still came
    // back without one.
    std::string& derniere = lignes.back();
    derniere = Elider(mesure, derniere + "\u2026\u2026", width());
    if (derniere.find("\u2026") == std::string::npos) derniere += "\u2026";
  }
  return lignes;
}

// With wrapping the width is given and the height follows: three lines of 14 make 42. Without it
// both sides follow the caption, so a width set earlier is lost.
void TEllipsisLabel::Ajuster() {
  if (!FAutoSize) return;
  const int ligne = HauteurLigne();
  if (FWordWrap)
    resize(width(), ligne * static_cast<int>(LignesCoupees(width()).size()));
  else
    resize(LargeurCaption(), ligne);
}

void TEllipsisLabel::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.setFont(VersQFont(FFont));
  peintre.setPen(VersQColor(FFont.Color));
  const int ligne = HauteurLigne();
  int y = 0;
  for (const std::string& texte : LignesAffichees()) {
    peintre.drawText(QRect(0, y, width(), ligne), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(texte));
    y += ligne;
  }
}

// ---------------------------------------------------------------- picture

TImageBandeau::TImageBandeau(QWidget* parent) : QWidget(parent), FBitmap(std::make_unique<TBitmap>()) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(TailleBouton, TailleBouton);
}

// Takes ownership. The bitmap must not be null, since paintEvent dereferences it without a test;
// an empty one draws nothing.
void TImageBandeau::SetBitmap(std::unique_ptr<TBitmap> bitmap) {
  FBitmap = std::move(bitmap);
  update();
}

void TImageBandeau::paintEvent(QPaintEvent*) {
  if (FBitmap->Empty()) return;
  QPainter peintre(this);
  TCanvas canvas(peintre);
  canvas.Draw(0, 0, *FBitmap);
}

// ---------------------------------------------------------------- band

TNvCustomPanelTitre::TNvCustomPanelTitre(QWidget* parent)
    : TNvCustomPanelArrondi(parent),
      FTransmetteur(this),
      FSuiviActivation(this),
      FLabel(new TEllipsisLabel(this)),
      FTimerMontrerHint(new QTimer(this)),
      FTimerCacherHint(new QTimer(this)) {
  FTimerMontrerHint->setSingleShot(true);
  FTimerMontrerHint->setInterval(THintManager::kPauseHint);
  FTimerCacherHint->setSingleShot(true);
  // The shorter of the two delays wins, so the hint manager's value counts only while it is below
  // 2500.
  FTimerCacherHint->setInterval(std::min(THintManager::kPauseCacher, PauseCacherHintMax));
  QObject::connect(FTimerMontrerHint, &QTimer::timeout, this, [this] { SurPauseMontrerHint(); });
  QObject::connect(FTimerCacherHint, &QTimer::timeout, this, [this] { SurPauseCacherHint(); });
  Arrondi().SetLargeurBordure(0);
  TFont police;
  police.Name = "Arial";
  police.Size = 8;
  police.Color = clWhite;
  police.Style = fsBold;
  SetFont(police);
  SetColor(0x737373);
  FLabel->SetFont(police);
  FLabel->SetWordWrap(true);
  FLabel->move(8, 4);
}

TNvCustomPanelTitre::~TNvCustomPanelTitre() {
  // From here on Arranger returns at once. The bubble is destroyed in this body, before the
  // fields, because its hint data holds a pointer to FHintProprietes.
  FDestruction = true;
  FControleSurvole = nullptr;
  FBulle.reset();
}

// Takes a position in the band's coordinates and returns true when the pointer has entered or left
// an image button. The old child gets a Leave event and the new one an Enter event. Any change of
// child drops the bubble and both delays, and the show delay restarts only over a new child. Going
// from a button to the bare band returns true and starts nothing.
bool TNvCustomPanelTitre::SuivreSouris(int X, int Y) {
  // Stored even when the child stays the same, so the bubble opens at the latest position and not
  // where the pointer entered.
  FSouris = QPoint(X, Y);
  QWidget* trouve = rect().contains(FSouris) ? childAt(FSouris) : nullptr;
  if (trouve == FControleSurvole) return false;
  bool bouton = false;
  if (QWidget* ancien = FControleSurvole) {
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(ancien, &sortie);
    bouton = dynamic_cast<TNvFlatBoutonImage*>(ancien) != nullptr;
  }
  FTimerMontrerHint->stop();
  FTimerCacherHint->stop();
  FBulle.reset();
  FControleSurvole = trouve;
  if (!trouve) return bouton;
  const QPointF local = trouve->mapFrom(this, QPointF(FSouris));
  QEnterEvent entree(local, local, mapToGlobal(QPointF(FSouris)));
  QCoreApplication::sendEvent(trouve, &entree);
  FTimerMontrerHint->start();
  return bouton || dynamic_cast<TNvFlatBoutonImage*>(trouve) != nullptr;
}

void TNvCustomPanelTitre::SurPauseMontrerHint() {
  FTimerMontrerHint->stop();
  QWidget* controle = FControleSurvole;
  // The child may have been hidden or have lost its hint text during the delay, so it is tested
  // again here.
  if (!controle || !controle->isVisible() || controle->toolTip().isEmpty()) return;
  FTimerCacherHint->start();
  // HintWindowClass may name another bubble class. If it is null or makes something that is not a
  // THintWindow, the default bubble is used and the wrong object is deleted with `objet`;
  // otherwise release() hands it over to FBulle.
  std::unique_ptr<QObject> objet(HintWindowClass ? HintWindowClass->newInstance() : nullptr);
  if (qobject_cast<THintWindow*>(objet.get()))
    FBulle.reset(static_cast<THintWindow*>(objet.release()));
  else
    FBulle = std::make_unique<TNvHintBulle>();
  const std::string texte = controle->toolTip().toStdString();
  TRect rect = FBulle->CalcHintRect(LargeurMaxBulle, texte);
  const QPoint souris = mapToGlobal(FSouris);
  // CalcHintRect's rectangle is moved by the pointer's screen position: 0, 0, 100, 20 with the
  // pointer at 300, 200 becomes 300, 200, 400, 220.
  rect = Rect(souris.x() + rect.Left, souris.y() + rect.Top, souris.x() + rect.Right, souris.y() + rect.Bottom);
  auto data = std::make_unique<TNvHintData>();
  data->FProprietes = &FHintProprietes;
  data->FHintControl = controle;
  FBulle->ActivateHintData(rect, texte, std::move(data));
}

void TNvCustomPanelTitre::SurPauseCacherHint() {
  FTimerCacherHint->stop();
  FBulle.reset();
}

bool TNvCustomPanelTitre::PauseMontrerHintEnCours() const { return FTimerMontrerHint->isActive(); }
bool TNvCustomPanelTitre::PauseCacherHintEnCours() const { return FTimerCacherHint->isActive(); }
int TNvCustomPanelTitre::IntervallePauseMontrerHint() const { return FTimerMontrerHint->interval(); }
int TNvCustomPanelTitre::IntervallePauseCacherHint() const { return FTimerCacherHint->interval(); }

// The band is the Qt parent and deletes the button with itself. The explicit show() is needed
// because a child created after its parent is on screen stays hidden otherwise.
TNvFlatBoutonImage* TNvCustomPanelTitre::NouveauBouton() {
  auto* bouton = new TNvFlatBoutonImage(this);
  bouton->SetTransparent(true);
  bouton->resize(TailleBouton, TailleBouton);
  bouton->OnClick = TNotifyEvent(this, &TNvCustomPanelTitre::Clic);
  bouton->show();
  return bouton;
}

// The toggles: their group, the down state kept, every one may be up.
void TNvCustomPanelTitre::Grouper(TNvFlatBoutonImage* bouton, int groupe) {
  bouton->SetGroupIndex(groupe);
  bouton->SetAllowAllUp(true);
}

bool TNvCustomPanelTitre::Bouton(TBouton bouton) const { return FBoutons[static_cast<int>(bouton)] != nullptr; }

TNvFlatBoutonImage* TNvCustomPanelTitre::BoutonControle(TBouton bouton) const { return FBoutons[static_cast<int>(bouton)]; }

void TNvCustomPanelTitre::SetBouton(TBouton bouton, bool present) {
  // A reference to the slot, so that the deletions here and in RechargerImage leave it null and a
  // null slot means the button is absent.
  TNvFlatBoutonImage*& controle = FBoutons[static_cast<int>(bouton)];
  if (present == (controle != nullptr)) return;
  if (!present) {
    delete controle;
    controle = nullptr;
    if (bouton == TBouton::Maximiser) {
      delete FRestaurer;
      FRestaurer = nullptr;
    }
    Arranger();
    return;
  }
  controle = NouveauBouton();
  const int groupe = GroupesTitre[static_cast<int>(bouton)];
  if (groupe != 0) Grouper(controle, groupe);
  if (bouton == TBouton::Aide && !FHintBoutonAide.empty()) controle->setToolTip(QString::fromStdString(FHintBoutonAide));
  // FRestaurer exists exactly as long as the maximise button. Arranger and AfficherBoutonMaximiser
  // use it without a null test whenever that button is there, so the two must be created and
  // deleted together.
  if (bouton == TBouton::Maximiser) {
    FRestaurer = NouveauBouton();
    FRestaurer->SetImage(ChargerGraphic(ClassePngImage, NomRestaurer).get());
    FRestaurer->hide();
  }
  RechargerImage(bouton);
  // RechargerImage deletes a button that has no picture and lays the band out itself, so nothing
  // is left to do.
  if (!controle) return;
  Arranger();
}

// Does nothing for an absent button, so the skinned bands can call it for a whole list. It never
// creates one: a button removed for want of a picture stays away until SetBouton asks for it
// again.
void TNvCustomPanelTitre::RechargerImage(TBouton bouton) {
  TNvFlatBoutonImage*& controle = FBoutons[static_cast<int>(bouton)];
  if (!controle) return;
  std::unique_ptr<TGraphic> image = ChargerImageBouton(bouton);
  if (image) {
    controle->SetImage(image.get());
    return;
  }
  // Without its picture the button goes again.
  delete controle;
  controle = nullptr;
  if (bouton == TBouton::Maximiser) {
    delete FRestaurer;
    FRestaurer = nullptr;
  }
  Arranger();
}

// The maximise picture is a PNG; the others are bitmaps, which need the Transparent flag set.
std::unique_ptr<TGraphic> TNvCustomPanelTitre::ChargerImageBouton(TBouton bouton) {
  if (bouton == TBouton::Maximiser) return ChargerGraphic(ClassePngImage, NomsImagesTitre[static_cast<int>(bouton)]);
  std::unique_ptr<TGraphic> image = ChargerGraphic(ClasseBitmap, NomsImagesTitre[static_cast<int>(bouton)]);
  if (auto* bitmap = dynamic_cast<TBitmap*>(image.get())) bitmap->Transparent = true;
  return image;
}

// Shows one of the two buttons and hides the other: true shows maximise, false restore. Arranger
// gives both the same place, so the row keeps its length.
void TNvCustomPanelTitre::AfficherBoutonMaximiser(bool ANormal) {
  TNvFlatBoutonImage* maximiser = BoutonControle(TBouton::Maximiser);
  if (!maximiser) return;
  maximiser->setVisible(ANormal);
  FRestaurer->setVisible(!ANormal);
  Arranger();
}

bool TNvCustomPanelTitre::BoutonConfigurationEnabled() const {
  const TNvFlatBoutonImage* bouton = BoutonControle(TBouton::Configuration);
  return bouton && bouton->isEnabled();
}

void TNvCustomPanelTitre::SetBoutonConfigurationEnabled(bool actif) {
  if (TNvFlatBoutonImage* bouton = BoutonControle(TBouton::Configuration)) bouton->setEnabled(actif);
}

void TNvCustomPanelTitre::SetBasculeCours(bool present) {
  if (present == (FBascule != nullptr)) return;
  if (present) {
    FBascule = NouveauBouton();
    Grouper(FBascule, 1);
    // The button is down while FAfficherCoursSelection is false, the reverse of the flag.
    // SetAfficherCoursSelection keeps the same relation.
    FBascule->SetDown(!FAfficherCoursSelection);
  } else {
    delete FBascule;
    FBascule = nullptr;
  }
  Arranger();
}

void TNvCustomPanelTitre::SetAfficherCoursSelection(bool afficher) {
  FAfficherCoursSelection = afficher;
  if (FBascule) FBascule->SetDown(!afficher);
}

// An index below 0 or beyond the list appends: with two buttons, -1 and 5 both give position 2.
// Names are not checked for duplicates, and SupprimerBouton removes the first match. The list
// exists only while it has a button.
TNvFlatBoutonImage* TNvCustomPanelTitre::AjouterBouton(int AIndex, const std::string& ANom) {
  if (!FSupplementaires) FSupplementaires = std::make_unique<std::vector<std::pair<std::string, TNvFlatBoutonImage*>>>();
  auto* bouton = NouveauBouton();
  // Undoes the link to Clic, which has no event for extra buttons; the caller sets a handler on
  // the returned button.
  bouton->OnClick = {};
  const auto nombre = static_cast<int>(FSupplementaires->size());
  const int position = (AIndex < 0 || AIndex > nombre) ? nombre : AIndex;
  FSupplementaires->insert(FSupplementaires->begin() + position, {ANom, bouton});
  Arranger();
  return bouton;
}

void TNvCustomPanelTitre::SupprimerBouton(const std::string& ANom) {
  if (!FSupplementaires) return;
  auto it = std::find_if(FSupplementaires->begin(), FSupplementaires->end(),
                         [&ANom](const auto& element) { return element.first == ANom; });
  if (it == FSupplementaires->end()) return;
  delete it->second;
  FSupplementaires->erase(it);
  if (FSupplementaires->empty()) FSupplementaires.reset();
  Arranger();
}

std::vector<std::pair<std::string, TNvFlatBoutonImage*>> TNvCustomPanelTitre::BoutonsSupplementaires() const {
  return FSupplementaires ? *FSupplementaires : std::vector<std::pair<std::string, TNvFlatBoutonImage*>>{};
}

void TNvCustomPanelTitre::SetCaption(const std::string& texte) {
  FLabel->SetCaption(texte);
  Arranger();
}

// The width the caption needs on one line, from the band's left edge: a caption of 100 with the
// label at 8 gives 112.
int TNvCustomPanelTitre::LargeurTitre() const { return FLabel->LargeurCaption() + FLabel->x() + 4; }

void TNvCustomPanelTitre::SetVertAutoSize(bool suivre) {
  FVertAutoSize = suivre;
  Arranger();
}

void TNvCustomPanelTitre::SetVerticalAlignment(TAlignementVertical alignement) {
  FAlignementVertical = alignement;
  Arranger();
}

void TNvCustomPanelTitre::SetDegrade(bool degrade) {
  FDegrade = degrade;
  update();
}

void TNvCustomPanelTitre::SetCouleurDebutDegrade(TColor couleur) {
  FCouleurDebutDegrade = couleur;
  update();
}

void TNvCustomPanelTitre::SetCouleurFinDegrade(TColor couleur) {
  FCouleurFinDegrade = couleur;
  update();
}

void TNvCustomPanelTitre::SetHintBoutonAide(const std::string& hint) {
  // Kept even without a help button, since SetBouton gives this text to one created later.
  FHintBoutonAide = hint;
  if (TNvFlatBoutonImage* aide = BoutonControle(TBouton::Aide)) aide->setToolTip(QString::fromStdString(hint));
}

void TNvCustomPanelTitre::SetImage(const TGraphic* AGraphic) {
  if (AGraphic == nullptr || AGraphic->Empty()) {
    FImage.reset();
  } else {
    // The band makes its own object of the same graphic class, so the caller keeps ownership of
    // what it passed. Null or empty removes the picture.
    FImage = AGraphic->Classe().Creer();
    FImage->Assign(*AGraphic);
  }
  ConstruireImage();
}

void TNvCustomPanelTitre::SetImageTransparentColor(TColor couleur) {
  if (couleur == FImageTransparentColor) return;
  FImageTransparentColor = couleur;
  ConstruireImage();
}

// Rebuilds the displayed bitmap from FImage, which stays untouched. A new transparent colour can
// therefore be applied without asking the caller for the graphic again.
void TNvCustomPanelTitre::ConstruireImage() {
  if (!FImage) {
    delete FControleImage;
    FControleImage = nullptr;
    Arranger();
    return;
  }
  auto bitmap = std::make_unique<TBitmap>();
  // A PNG is turned into a bitmap with the transparent colour passed in, and the same colour is
  // then declared transparent below; the two must agree.
  if (const auto* png = dynamic_cast<const TNvPngImage*>(FImage.get()))
    png->InitTransparentBitmap(*bitmap, FImageTransparentColor);
  else
    bitmap->Assign(*FImage);
  bitmap->Transparent = true;
  bitmap->TransparentColor = FImageTransparentColor;
  if (!FControleImage) {
    FControleImage = new TImageBandeau(this);
    FControleImage->show();
  }
  FControleImage->SetBitmap(std::move(bitmap));
  FControleImage->resize(TailleBouton, TailleBouton);
  Arranger();
}

void TNvCustomPanelTitre::SetIdentifiantAide(const std::string& V) {
  FIdentifiantAide = V;
  SetHintBoutonAide(HintAideFiche(V));
}

void TNvCustomPanelTitre::Clic(QObject* Sender) {
  // With an identifier and a service available, the help sheet opens and OnAideClick is not
  // called. If either is missing, the click goes on to the event table.
  if (Sender == BoutonControle(TBouton::Aide) && !FIdentifiantAide.empty()) {
    if (const Intf<IMonsieurFiche> service = ServiceMonsieurFiche()) {
      service->AfficherFiche(FIdentifiantAide);
      return;
    }
  }
  if (Sender == FBascule) {
    // Flipped before the event, so the handler already reads the new value.
    FAfficherCoursSelection = !FAfficherCoursSelection;
    OnBasculeCoursClick(this);
    return;
  }
  if (Sender == FRestaurer) {
    OnMaximiserClick(this);
    return;
  }
  const std::array<TNotifyEvent*, NombreBoutons> evenements = {
      &OnFermerClick, &OnPleinEcranClick, &OnMaximiserClick, &OnConfigurationClick, &OnAideClick,
      &OnPunaiseClick, &OnContactClick, &OnPhotoClick, &OnAssistantClick};
  for (int i = 0; i < NombreBoutons; ++i)
    if (Sender == FBoutons[i]) (*evenements[i])(this);
}

void TNvCustomPanelTitre::Arranger() {
  // The resize and the height event further down can lead back here, and FArrangement makes such
  // calls return at once. Without a parent nothing is laid out; changeEvent calls again when the
  // parent changes.
  if (FDestruction || FArrangement || !parentWidget()) return;
  FArrangement = true;
  // The buttons from the right edge, 26 pixels apart.
  int x = width();
  std::vector<QWidget*> places;
  const auto placer = [&x, &places](QWidget* bouton) {
    // In a band 300 wide the first button goes to 274 and the next to 248. Afterwards x is the
    // left edge of the last one placed, or the full width when there is none.
    bouton->setGeometry(x - PasBouton, bouton->y(), TailleBouton, TailleBouton);
    x -= PasBouton;
    places.push_back(bouton);
  };
  for (int i = 0; i < NombreBoutons; ++i) {
    if (!FBoutons[i]) continue;
    placer(FBoutons[i]);
    // Takes the same place without using up a step, whichever of the two is visible.
    if (i == static_cast<int>(TBouton::Maximiser)) FRestaurer->setGeometry(FBoutons[i]->geometry());
  }
  // isVisibleTo answers as if the band were shown, so the layout is also right while the band is
  // still hidden.
  if (FBascule && FBascule->isVisibleTo(this)) placer(FBascule);
  if (FSupplementaires)
    for (const auto& [nom, bouton] : *FSupplementaires)
      if (bouton->isVisibleTo(this)) placer(bouton);
  if (FRestaurer) places.push_back(FRestaurer);
  // The picture at the left, the label after it.
  int gauche = 0;
  if (FControleImage) {
    FControleImage->setGeometry(8, FControleImage->y(), TailleBouton, TailleBouton);
    places.push_back(FControleImage);
    // The label then starts at 34 instead of 8.
    gauche = PasBouton;
  }
  // The label takes the room left of the buttons and of any other child.
  FLabel->SetAutoSize(false);
  FLabel->SetWordWrap(false);
  FLabel->move(gauche + 8, FLabel->y());
  // r becomes the leftmost edge among the buttons and any other visible child. With buttons down
  // to 248 and another child at 150, r is 150; with nothing left of the buttons, r equals x.
  int r = x;
  for (QObject* objet : children()) {
    auto* enfant = qobject_cast<QWidget*>(objet);
    if (enfant && enfant != FLabel && enfant != FControleImage && enfant->isVisibleTo(this)) r = std::min(r, enfant->x());
  }
  // The caption wraps only when no other child stands left of the buttons; beside one it stays on
  // a single line.
  FLabel->SetWordWrap(r == x);
  // Measured on one line against the whole band: a label at 8 with a caption of 310 overflows a
  // width of 300. The label then runs up to the buttons, and other children move below it. Without
  // overflow it stops at r.
  const bool debordement = width() < FLabel->x() + FLabel->LargeurCaption();
  if (!debordement) x = r;
  const int largeurLabel = std::max(0, x - gauche - 8);
  FLabel->resize(largeurLabel, FLabel->height());
  for (QObject* objet : children()) {
    auto* enfant = qobject_cast<QWidget*>(objet);
    if (!enfant || enfant == FLabel || enfant == FControleImage || !enfant->isVisibleTo(this)) continue;
    // The buttons are moved here too, but the loop over `places` sets their height again at the
    // end. Only the other children keep this position.
    enfant->move(enfant->x(), debordement ? FLabel->height() + 8 : (height() - enfant->height()) / 2);
  }
  // The height follows the caption.
  FLabel->SetAutoSize(true);
  // Without wrapping, automatic sizing has just widened the label to its whole caption, so its
  // width is put back. Only the height is kept from that step.
  FLabel->resize(largeurLabel, FLabel->height());
  if (FVertAutoSize || debordement) {
    // A label 14 high gives a band of 22, or of 42 when an unwrapped caption overflows and other
    // children sit below it. The band is never set below 22 here.
    const int marge = (debordement && !FLabel->WordWrap()) ? 28 : 8;
    const int hauteur = std::max(FLabel->height() + marge, 22);
    if (hauteur != height()) {
      const int ancienne = height();
      resize(width(), hauteur);
      // Called while FArrangement is still set, so a layout request made in response is ignored.
      SurHauteurChange(this, ancienne, hauteur);
    }
  }
  // Vertical places of the buttons and the label.
  const int h = height();
  const int hl = FLabel->height();
  int b = 0;
  int t = 0;
  // For a band 30 high and a label of 14, the buttons and the label go to 2 and 4 at the top, 6
  // and 8 in the centre, 10 and 12 at the bottom.
  switch (FAlignementVertical) {
    case TAlignementVertical::taAlignTop:
      b = std::min(2, h);
      t = std::min(4, h);
      break;
    case TAlignementVertical::taVerticalCenter:
      b = (h - TailleBouton) / 2;
      t = (h - hl) / 2;
      break;
    case TAlignementVertical::taAlignBottom:
      b = std::max(0, h - 20);
      t = std::max(0, h - hl - 4);
      break;
  }
  for (QWidget* bouton : places) bouton->move(bouton->x(), b);
  FLabel->move(FLabel->x(), t);
  FArrangement = false;
}

void TNvCustomPanelTitre::FontChanged() {
  FLabel->SetFont(Font());
  Arranger();
}

void TNvCustomPanelTitre::Paint(TCanvas& canvas) {
  TNvCustomPanelArrondi::Paint(canvas);
  if (FDegrade) {
    const std::array<TColor, 2> couleurs = {FCouleurDebutDegrade, FCouleurFinDegrade};
    TNvDessinerObjet::DrawGradient(canvas, ClientRect(), 1, couleurs, false);
  }
}

void TNvCustomPanelTitre::resizeEvent(QResizeEvent* evenement) {
  TNvCustomPanelArrondi::resizeEvent(evenement);
  Arranger();
}

void TNvCustomPanelTitre::changeEvent(QEvent* evenement) {
  TNvCustomPanelArrondi::changeEvent(evenement);
  if (evenement->type() == QEvent::EnabledChange) FSuiviActivation.Verifier(&FTransmetteur, true);
  if (evenement->type() == QEvent::ParentChange) Arranger();
}

void TNvCustomPanelTitre::mouseDoubleClickEvent(QMouseEvent* evenement) {
  // Without a handler, or for another mouse button, the event goes on to the base class.
  if (evenement->button() == Qt::LeftButton && OnDblClick) {
    evenement->accept();
    OnDblClick(this);
    return;
  }
  TNvCustomPanelArrondi::mouseDoubleClickEvent(evenement);
}

// ---------------------------------------------------------------- skinned bands

TNvSkinCustomPanelTitre::TNvSkinCustomPanelTitre(QWidget* parent)
    : TNvCustomPanelTitre(parent), TAvecSkinnable(this) {
  NvSkinInformations().SetOnInitialiseSkinData(TEventInitSkinData(this, &TNvSkinCustomPanelTitre::InitialiserSkinData));
  Arrondi().SetParentRayonCourbure(false);
  Arrondi().SetParentCoinsArrondis(false);
}

TNvSkinCustomPanelTitre::~TNvSkinCustomPanelTitre() = default;

bool TNvSkinCustomPanelTitre::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return TNvCustomPanelTitre::event(evenement);
}

// Until a skin is initialised, the ordinary pictures serve; the maximise button keeps its own in
// any case. A picture the skin lacks gives null, which makes RechargerImage remove the button.
std::unique_ptr<TGraphic> TNvSkinCustomPanelTitre::ChargerImageBouton(TBouton bouton) {
  if (bouton == TBouton::Maximiser || !NvSkinInformations().IsInitialized())
    return TNvCustomPanelTitre::ChargerImageBouton(bouton);
  const TBitmap* image = NvSkinInformations().GetNvSkinData()->GetImageParNom(NomsImagesTitre[static_cast<int>(bouton)]);
  if (!image) return nullptr;
  // The skin's bitmap is const, so the transparency flag is set on a copy.
  auto copie = std::make_unique<TBitmap>();
  copie->Assign(*image);
  copie->Transparent = true;
  return copie;
}

void TNvSkinCustomPanelTitre::InitialiserSkinData(TNvbsSkinData*) {
  // Maximise is left out because its picture does not come from the skin. Absent buttons are
  // passed over by RechargerImage.
  for (TBouton bouton : {TBouton::Aide, TBouton::Fermer, TBouton::Configuration, TBouton::PleinEcran, TBouton::Contact,
                         TBouton::Photo, TBouton::Punaise, TBouton::Assistant})
    RechargerImage(bouton);
}

// Replaces the name, size, colour and style and leaves the rest of the band's font as it was. The
// single SetFont at the end applies them together.
void TNvSkinCustomPanelTitre::PoliceDepuisSkin(TNvbsSkinData* ASkinData, int indice) {
  const TFont& source = ASkinData->GetPolice(indice);
  TFont police = Font();
  if (police.Name != source.Name) police.Name = source.Name;
  if (police.Size != source.Size) police.Size = source.Size;
  if (police.Color != source.Color) police.Color = source.Color;
  if (police.Style != source.Style) police.Style = source.Style;
  SetFont(police);
}

void TNvSkinPanelTitre::SetTypeTitre(EnumTypeTitre type) {
  FTypeTitre = type;
  // Before a skin is there the type is only stored, and InitialiserSkinData reads it when one
  // comes.
  if (NvSkinInformations().IsInitialized()) InitialiserSkinData(NvSkinInformations().GetNvSkinData());
}

void TNvSkinPanelTitre::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  TNvSkinCustomPanelTitre::InitialiserSkinData(ASkinData);
  const TJeuxCouleurs& jeu = ASkinData->SkinJeuxCouleurs();
  // The main title runs from the dark colour to the medium one. Other types get the same colour at
  // both ends, so their gradient looks flat.
  if (FTypeTitre == EnumTypeTitre::TT_Principal) {
    SetColor(jeu.CouleurFoncee);
    SetCouleurDebutDegrade(jeu.CouleurFoncee);
    SetCouleurFinDegrade(jeu.CouleurMoyen1);
    PoliceDepuisSkin(ASkinData, 3);
  } else {
    SetColor(jeu.CouleurMoyen1);
    SetCouleurDebutDegrade(jeu.CouleurMoyen1);
    SetCouleurFinDegrade(jeu.CouleurMoyen1);
    PoliceDepuisSkin(ASkinData, 5);
  }
  RechargerImage(TBouton::Aide);
  RechargerImage(TBouton::Fermer);
}

TNvSkinPanelTitreDlg::TNvSkinPanelTitreDlg(QWidget* parent) : TNvSkinCustomPanelTitre(parent) { SetDegrade(false); }

void TNvSkinPanelTitreDlg::SetActive(bool actif) {
  FActive = actif;
  if (NvSkinInformations().IsInitialized()) InitialiserSkinData(NvSkinInformations().GetNvSkinData());
}

void TNvSkinPanelTitreDlg::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  TNvSkinCustomPanelTitre::InitialiserSkinData(ASkinData);
  const TJeuxCouleurs& jeu = ASkinData->SkinJeuxCouleurs();
  if (FActive) {
    SetColor(jeu.CouleurFoncee);
    PoliceDepuisSkin(ASkinData, 3);
  } else {
    SetColor(jeu.CouleurMoyen1);
    const TFont& source = ASkinData->GetPolice(6);
    TFont police = Font();
    police.Name = source.Name;
    police.Size = source.Size;
    if (source.Color != police.Color) police.Color = jeu.CouleurLight;
    if (source.Style != police.Style) police.Style = source.Style;
    SetFont(police);
  }
  // Both ends follow the band's colour, so switching the gradient on for this band would still
  // paint a plain surface.
  SetCouleurDebutDegrade(Color());
  SetCouleurFinDegrade(Color());
}

}  // namespace kc::ui
