/*
 * Shows two kinds of waiting window around work the caller does: TFichePatience, with text, trace,
 * gauge and button, and the smaller TPatienter, used by Patienter for a single job. Both disable
 * the other windows when shown and give them back when hidden, by holding the pointer
 * DesactiverFenetresQt answers. FinDeTraitement keeps a visible fiche open in a local event loop,
 * which Interrompre ends. Patienter goes through a replaceable procedure, or runs the job bare
 * when there is no graphical application.
 */
#include "ui/controls/dialogs/FichePatience.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/controls/Arrondi.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/SkinMemo.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/dialogs/DesactivationFenetres.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace fiche_patience {

TFont Police(int taille, bool gras, TColor couleur = clBlack) {
  TFont police;
  police.Name = "Arial";
  police.Size = taille;
  police.Style = gras ? fsBold : 0;
  police.Color = couleur;
  return police;
}

// A panel of the fiche, the parent's colour, inner border `bordure`.
TPanneauBase* Panneau(QWidget* parent, int bordure) {
  auto* panneau = new TPanneauBase(parent);
  panneau->SetParentColor(true);
  auto* disposition = new QVBoxLayout(panneau);
  disposition->setContentsMargins(bordure, bordure, bordure, bordure);
  disposition->setSpacing(0);
  return panneau;
}

int LargeurTexte(const TFont& police, const std::string& texte) {
  return QFontMetrics(VersQFont(police)).horizontalAdvance(QString::fromStdString(texte));
}

TProcedurePatienter& ProcedurePatienter() {
  static TProcedurePatienter procedure;
  return procedure;
}

void PatienterParDefaut(const std::string& texte, const std::function<void()>& travail) {
  auto fenetre = std::make_unique<TPatienter>(texte);
  fenetre->show();
  // show only schedules the painting, and no event loop runs before the job: without this the
  // window could stay blank.
  fenetre->repaint();
  // The window goes whatever the job does.
  struct TFin {
    // A reference to the pointer declared above, which outlives this object. The destructor also
    // runs when the job throws, and the exception then goes on to the caller.
    std::unique_ptr<TPatienter>& Fenetre;
    ~TFin() {
      Fenetre->hide();
      Fenetre->ViderImage();
      Fenetre.reset();
    }
  } fin{fenetre};
  // Runs on this thread; the window stays as painted unless the job itself processes events.
  travail();
}

}  // namespace fiche_patience

// ---------------------------------------------------------------- TFichePatience

TFichePatience::TFichePatience(QWidget* parent) : TNvSkinFormArrondie(parent) {
  using fiche_patience::Panneau;
  SetCaption(rs::FichePatience_RS_Patientez());
  SetResizeable(true);
  SetFermer(true);
  SetAide(false);
  SetConfiguration(false);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // 100 wide at least; no height limit, so that the smallest client (51)
  // stays as the sizing rule makes it.
  setMinimumSize(100, 0);
  SetTailleClient(587, 450);

  auto* client = new QVBoxLayout(Client());
  client->setContentsMargins(0, 0, 0, 0);
  FPanelPere = Panneau(Client(), BordurePanelPere);
  client->addWidget(FPanelPere);
  auto* pere = static_cast<QVBoxLayout*>(FPanelPere->layout());

  FPanelTexte = new TPanneauBase(FPanelPere);
  FPanelTexte->SetParentColor(true);
  // The panels' heights of 41, 44 and 45 are fixed; Dimensionner adds the same 44 and 45, so they
  // must change together.
  FPanelTexte->setFixedHeight(41);
  FPanelTexte->SetFont(fiche_patience::Police(8, true));
  FPanelTexte->SetCaption(rs::FichePatience_RS_Chargement());
  pere->addWidget(FPanelTexte);

  FPanelTrace = Panneau(FPanelPere, 4);
  FMemo = new TNvSkinMemo(FPanelTrace);
  FMemo->setFont(VersQFont(fiche_patience::Police(8, false)));
  FMemo->setReadOnly(true);
  FMemo->Arrondi().SetParentRayonCourbure(false);
  FMemo->Arrondi().SetParentCoinsArrondis(false);
  FMemo->Arrondi().SetRayonCourbure(2);
  FMemo->Arrondi().SetCoinsArrondis(Coins({akHautGauche, akBasGauche, akHautDroit, akBasDroit}));
  FMemo->Arrondi().SetBordure(true);
  FMemo->Arrondi().SetLargeurBordure(1);
  FMemo->Arrondi().GetCouleurBordure()->SetCouleurActive(TColor(0xB3B3B3));
  FPanelTrace->layout()->addWidget(FMemo);
  // The one row with a stretch: the trace takes the height the fixed rows leave.
  pere->addWidget(FPanelTrace, 1);

  FPanelGauge = Panneau(FPanelPere, 4);
  // Borders of 4, a gauge of 16 and a gap of 2 leave 18 pixels for the percentage.
  FPanelGauge->setFixedHeight(44);
  FPanelGauge->layout()->setSpacing(2);
  FProgressBar = new TNvbsSkinGauge(FPanelGauge);
  FProgressBar->setFixedHeight(16);
  FProgressBar->setRange(0, 100);
  FProgressBar->setValue(0);
  FProgressBar->SetNvCouleur(TColor(0x33FF33));
  FProgressBar->setTextVisible(false);
  FPanelGauge->layout()->addWidget(FProgressBar);
  FPanelPourcent = new TPanneauBase(FPanelGauge);
  FPanelPourcent->SetParentColor(true);
  FPanelPourcent->SetCaption("0%");
  FPanelGauge->layout()->addWidget(FPanelPourcent);
  pere->addWidget(FPanelGauge);

  FPanelBouton = new TPanneauBase(FPanelPere);
  FPanelBouton->SetParentColor(true);
  FPanelBouton->setFixedHeight(45);
  auto* rangee = new QHBoxLayout(FPanelBouton);
  rangee->setContentsMargins(4, 4, 4, 4);
  FBouton = new TNvbsSkinButton(FPanelBouton);
  FBouton->SetCharteGraphique(false);
  FBouton->SetDefault(true);
  FBouton->SetCaption(rs::BoiteDeDialogue_RS_Interrompre());
  FBouton->OnClick = TNotifyEvent(this, &TFichePatience::InterrompreClick);
  // Anchored on all sides: the button fills its row.
  rangee->addWidget(FBouton);
  pere->addWidget(FPanelBouton);
}

TFichePatience::~TFichePatience() {
  FFenetresDesactivees.reset();
  if (FAttente) FAttente->quit();
}

// Outside FinDeTraitement there is no loop to end, so only the flag is set.
void TFichePatience::Interrompre() {
  FInterrompu = true;
  if (FAttente) FAttente->quit();
}

void TFichePatience::InterrompreClick(QObject*) { Interrompre(); }

// No line break is added: the caller supplies it. "a" then "b" gives "ab", or "ba" when FPrepend
// is set. The immediate repaint shows the line while the work keeps the event loop from running.
void TFichePatience::AjouterTrace(const std::string& texte) {
  const QString ancien = FMemo->toPlainText();
  const QString nouveau = QString::fromStdString(texte);
  FMemo->setPlainText(FPrepend ? nouveau + ancien : ancien + nouveau);
  FMemo->repaint();
}

std::string TFichePatience::Trace() const { return FMemo->toPlainText().toStdString(); }

void TFichePatience::FinDeTraitement() {
  FTermine = true;
  // An interruption asked for during the work would otherwise end the wait below at once.
  FInterrompu = false;
  // A fiche that could not be interrupted has its button disabled until now.
  FBouton->setEnabled(true);
  FBouton->SetCaption(rs::BoiteDeDialogue_RS_SCloseButton());
  AjouterTrace(rs::FichePatience_RS_FinTraitement() + "\n");
  if (!isVisible()) return;  // nobody could press the button
  QEventLoop attente;
  // The button and hideEvent both reach Interrompre through this pointer. If exec returns while
  // neither condition is met, the wait starts again.
  FAttente = &attente;
  while (!FInterrompu && isVisible()) attente.exec();
  // The loop dies with this call; a later Interrompre must not reach it.
  FAttente = nullptr;
}

void TFichePatience::Dimensionner() {
  // With button, gauge and trace the height is 51 + 45 + 44 + 300 = 440; with the gauge alone it
  // is 95.
  int hauteur = 51;
  if (FBouton->isEnabled()) hauteur += 45;
  if (!FPanelGauge->isHidden()) hauteur += 44;
  if (!FPanelTrace->isHidden()) hauteur += 300;
  const int texte = fiche_patience::LargeurTexte(FPanelTexte->Font(), FPanelTexte->Caption());
  // A long text widens the window beyond the minimum, which is 250 without the trace and 590 with
  // it.
  const int largeur = std::max(texte + 2 * BordurePanelPere + 10, FPanelTrace->isHidden() ? 250 : 590);
  SetTailleClient(largeur, hauteur);
}

void TFichePatience::showEvent(QShowEvent* evenement) {
  // Qt can send a second show event without a hide seen here. A new hold would then find nothing
  // enabled, and replacing the old one would enable the windows too early.
  if (!FFenetresDesactivees) FFenetresDesactivees = DesactiverFenetresQt(this);
  // Done at show time, when the captions and the choice of panels have been made.
  Dimensionner();
  TNvSkinFormArrondie::showEvent(evenement);
}

void TFichePatience::hideEvent(QHideEvent* evenement) {
  TNvSkinFormArrondie::hideEvent(evenement);
  FFenetresDesactivees.reset();
  // Without this, FinDeTraitement would go on waiting for a button nobody can see.
  Interrompre();
}

std::unique_ptr<TFichePatience> CreerFichePatience(TNvbsSkinData* skinData, const std::string& caption,
                                                   const std::string& texte, bool gauge, bool interruptible,
                                                   bool trace, bool prepend) {
  auto fiche = std::make_unique<TFichePatience>();
  if (skinData) fiche->NvSkinInformations().SetNvSkinData(skinData);
  fiche->SetCaption(caption);
  fiche->PanelTexte()->SetCaption(texte);
  fiche->PanelGauge()->setVisible(gauge);
  fiche->BtnInterrompre()->setEnabled(interruptible);
  // A trace needs the button row even without interruption, since FinDeTraitement turns the button
  // into the way to close.
  fiche->PanelBouton()->setVisible(trace || interruptible);
  fiche->SetTermine(!interruptible);
  fiche->PanelTrace()->setVisible(trace);
  fiche->SetPrepend(prepend);
  if (!interruptible) fiche->BtnInterrompre()->SetCaption(rs::BoiteDeDialogue_RS_SCloseButton());
  return fiche;
}

void AfficherMessageFichePatience(TNvbsSkinData* skinData, const std::string& caption, const std::string& titre,
                                  const std::string& message) {
  std::unique_ptr<TFichePatience> fiche = CreerFichePatience(skinData, caption, titre, false, false, true, false);
  // Shown first, because FinDeTraitement returns at once for a hidden fiche; once visible, the
  // call blocks until the user closes it.
  fiche->show();
  fiche->repaint();
  fiche->AjouterTrace(message + "\n");
  fiche->FinDeTraitement();
  fiche->hide();
}

// ---------------------------------------------------------------- TPatienter

void TGraphicPanel::ApresPaint(TCanvas& canvas) {
  // The base paints first, so an OnPaint handler draws over the panel.
  TPanneauBase::ApresPaint(canvas);
  ApresPeinture();
}

void TGraphicPanel::ApresPeinture() {
  if (OnPaint) OnPaint(this);
}

TPatienter::TPatienter(const std::string& texte, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setWindowTitle(QString::fromStdString(rs::FichePatience_RS_Patientez()));
  resize(172, 203);
  FPanel1 = new TPanneauBase(this);
  FPanel1->SetColor(clWhite);
  FImage = new QLabel(FPanel1);
  FImage->setAlignment(Qt::AlignCenter);
  FImage->setPixmap(QPixmap(QStringLiteral(":/png/ImagePatienter")));
  FTexte = new TGraphicPanel(FPanel1);
  FTexte->SetColor(TColor(0x800000));  // navy
  const TFont police = fiche_patience::Police(10, true, clWhite);
  FTexte->SetFont(police);
  FTexte->SetCaption(rs::Patienter_RS_Loading());
  // Placed by hand, as the resize event waits for the window to be shown and the band's width is
  // needed just below.
  Disposer();
  // The band's font measures the text.
  const int largeurTexte = fiche_patience::LargeurTexte(police, texte);
  // The band is 168 wide in a window of 172. A text of 200 widens the window to 216 and the band
  // to 212.
  if (FTexte->width() < largeurTexte + 4) {
    resize(largeurTexte + 16, height());
    Disposer();
  }
  FTexte->SetCaption(texte);
}

TPatienter::~TPatienter() { FFenetresDesactivees.reset(); }

void TPatienter::ViderImage() { FImage->clear(); }

void TPatienter::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Disposer();
}

void TPatienter::Disposer() {
  // The white panel inside its 2-pixel bevel; the band at its bottom.
  FPanel1->setGeometry(rect());
  const QRect interieur = FPanel1->rect().adjusted(2, 2, -2, -2);
  // QRect's bottom is the last row inside, hence the + 1. In a window 203 high the band runs from
  // 170 to 201 and the image gets the 168 rows above it.
  FTexte->setGeometry(interieur.left(), interieur.bottom() + 1 - 31, interieur.width(), 31);
  FImage->setGeometry(interieur.left(), interieur.top(), interieur.width(), interieur.height() - 31);
}

void TPatienter::showEvent(QShowEvent* evenement) {
  // Guarded against a repeated show event, as in TFichePatience.
  if (!FFenetresDesactivees) FFenetresDesactivees = DesactiverFenetresQt(this);
  QWidget::showEvent(evenement);
}

void TPatienter::hideEvent(QHideEvent* evenement) {
  QWidget::hideEvent(evenement);
  FFenetresDesactivees.reset();
}

// An empty procedure brings the default window back at the next Patienter.
void SetProcedurePatienter(TProcedurePatienter procedure) {
  fiche_patience::ProcedurePatienter() = std::move(procedure);
}

void Patienter(const std::string& texte, const std::function<void()>& travail) {
  TProcedurePatienter& procedure = fiche_patience::ProcedurePatienter();
  if (!procedure) {
    // Widgets need the application object. The procedure stays empty here, so a later call can
    // still choose the window.
    if (!ApplicationGraphiqueCreee()) {
      travail();
      return;
    }
    procedure = fiche_patience::PatienterParDefaut;
  }
  // The procedure must run the job itself; nothing after it does.
  procedure(texte, travail);
}

}  // namespace kc::ui
