/*
 * Builds a frameless modal box, lays out its parts and turns the way it was closed into a modal
 * result. The constructors end in Initialiser, which creates the title band, the content panel,
 * then the button panel. Size changes lead to Redimensionner, which places the parts again;
 * FCalculLargeur and FCalculHauteur hold it back while a setter is resizing. Row clicks, Escape
 * and the band's close button record a kind in FBoutonFermeture and call close(), after which
 * ShowModal translates that kind. The skinned subclass adds colours and the band's active state.
 */
#include "ui/controls/dialogs/BoiteDeDialogue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStyle>
#include <QWindow>

#include <algorithm>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "ui/base/CouleursQt.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/PanelTitre.h"
#include "ui/controls/PanneauBase.h"
#include "ui/controls/skin/JeuxCouleurs.h"
#include "ui/controls/skin/SkinData.h"

namespace kc::ui {

namespace boite_de_dialogue {

// The default colours: CouleurFoncee goes to the outline and the plain band, CouleurClaire to the
// body. A skinned box replaces the body and outline colours afterwards.
TJeuxCouleurs Violette() { return JeuCouleursPredefini(TypeJeuCouleursPredefini::jcViolette); }

constexpr int HauteurRangeeBoutons = 30;

}  // namespace boite_de_dialogue

// The switch has no default, so a compiler with switch warnings can point out a kind added to the
// enum without a caption. The final return covers values outside the enum.
std::string CaptionBoutonBD(TNvBDBouton bouton) {
  switch (bouton) {
    case TNvBDBouton::NvBAucun:
      return {};
    case TNvBDBouton::NvBYes:
      return rs::BoiteDeDialogue_RS_SYesButton();
    case TNvBDBouton::NvBYesToAll:
      return rs::BoiteDeDialogue_RS_OuiTous();
    case TNvBDBouton::NvBNo:
      return rs::BoiteDeDialogue_RS_SNoButton();
    case TNvBDBouton::NvBNoToAll:
      return rs::BoiteDeDialogue_RS_NonTous();
    case TNvBDBouton::NvBCancel:
      return rs::BoiteDeDialogue_RS_Annuler();
    case TNvBDBouton::NvBOK:
      return rs::BoiteDeDialogue_RS_Valider();
    case TNvBDBouton::NvBRetry:
      return rs::BoiteDeDialogue_RS_Reessayer();
    case TNvBDBouton::NvBVoirDonnees:
      return rs::BoiteDeDialogue_RS_VoirDonnees();
    case TNvBDBouton::NvBExtraireDonnees:
      return rs::BoiteDeDialogue_RS_ExtraireDonnees();
    case TNvBDBouton::NvBFermer:
      return rs::BoiteDeDialogue_RS_SCloseButton();
    case TNvBDBouton::NvBCreer:
      return rs::BoiteDeDialogue_RS_Creer();
    case TNvBDBouton::NvBInterrompre:
      return rs::BoiteDeDialogue_RS_Interrompre();
    case TNvBDBouton::NvBExporter:
      return rs::BoiteDeDialogue_RS_Exporter();
    case TNvBDBouton::NvBRappErr:
      return rs::BoiteDeDialogue_RS_RappErr();
    case TNvBDBouton::NvBSuppression:
      return rs::BoiteDeDialogue_RS_ConfirmerSuppression();
  }
  return {};
}

// Several kinds share a result: NvBSuppression answers mrYes like NvBYes, and NvBExporter answers
// mrOk like NvBOK. A caller that must tell them apart reads BoutonFermeture() instead.
int BoutonVersModalResult(TNvBDBouton bouton) {
  switch (bouton) {
    case TNvBDBouton::NvBYes:
    case TNvBDBouton::NvBSuppression:
      return mrYes;
    case TNvBDBouton::NvBYesToAll:
      return mrYesToAll;
    case TNvBDBouton::NvBNo:
      return mrNo;
    case TNvBDBouton::NvBNoToAll:
      return mrNoToAll;
    case TNvBDBouton::NvBCancel:
      return mrCancel;
    case TNvBDBouton::NvBRetry:
      return mrRetry;
    case TNvBDBouton::NvBOK:
    case TNvBDBouton::NvBVoirDonnees:
    case TNvBDBouton::NvBExtraireDonnees:
    case TNvBDBouton::NvBFermer:
    case TNvBDBouton::NvBExporter:
    case TNvBDBouton::NvBRappErr:
      return mrOk;
    case TNvBDBouton::NvBAucun:
    case TNvBDBouton::NvBCreer:
    case TNvBDBouton::NvBInterrompre:
      return mrNone;
  }
  return mrNone;
}

// ---------------------------------------------------------------- construction

TNvCustomBoiteDeDialogue::TNvCustomBoiteDeDialogue(QWidget* AOwner, TNvBDBoutons ABoutons,
                                                   const std::string& ACaption, TNvbsSkinData* ASkinData,
                                                   TNvCustomFrameClass AClasseCadre)
    : TNvCustomBoiteDeDialogue(AOwner, ABoutons, ACaption, ASkinData, AClasseCadre, nullptr) {}

// A null ATitre makes Initialiser create a plain band. A band passed in is reparented to the box
// there, so Qt deletes it with the box.
TNvCustomBoiteDeDialogue::TNvCustomBoiteDeDialogue(QWidget* AOwner, TNvBDBoutons ABoutons,
                                                   const std::string& ACaption, TNvbsSkinData* ASkinData,
                                                   TNvCustomFrameClass AClasseCadre, TNvCustomPanelTitre* ATitre)
    : QDialog(AOwner), TAvecArrondi(this), TAvecSkinnable(this), FTitre(ATitre) {
  Initialiser(ABoutons, ACaption, ASkinData, AClasseCadre);
}

TNvCustomBoiteDeDialogue::~TNvCustomBoiteDeDialogue() {
  // Initialiser put this filter on the whole application, so it is taken off first, before the
  // object starts to come apart.
  qApp->removeEventFilter(this);
  FConstruite = false;
}

void TNvCustomBoiteDeDialogue::Initialiser(TNvBDBoutons ABoutons, const std::string& ACaption,
                                           TNvbsSkinData* ASkinData, TNvCustomFrameClass AClasseCadre) {
  const TJeuxCouleurs violette = boite_de_dialogue::Violette();
  // The outline.
  TNvCustomArrondi& arrondi = Arrondi();
  arrondi.SetRayonCourbure(8);
  // The outline follows no parent: with these two flags off, the radius of 8 set above is the
  // box's own.
  arrondi.SetParentRayonCourbure(false);
  arrondi.SetParentCoinsArrondis(false);
  arrondi.SetMAJRegion(true);
  arrondi.SetBordure(true);
  arrondi.SetLargeurBordure(2);
  arrondi.GetCouleurBordure()->SetCouleurActive(violette.CouleurFoncee);
  // No skin handler while the box is being built.
  NvSkinInformations().SetOnInitialiseSkinData({});

  // The window: frameless, 8-pixel border, the keys seen first.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);
  setContentsMargins(LargeurBord, LargeurBord, LargeurBord, LargeurBord);
  // A provisional size: the AjusterTailleAuCadre calls further down replace it with one derived
  // from the content.
  resize(424, 211);
  // Installed on the application because Qt delivers a key press to the focused child, which a
  // filter on the box alone would not see. The price is that eventFilter sees other windows'
  // events too and must check the target.
  qApp->installEventFilter(this);

  // The title band.
  if (FTitre == nullptr) {
    FTitre = NouveauBandeauSimple(violette.CouleurFoncee);
  } else {
    // The font is read, changed and written back so that a supplied band keeps its other font
    // attributes.
    TFont police = FTitre->Font();
    police.Size = 9;
    FTitre->SetFont(police);
  }
  // Reparenting hides a widget in Qt, hence the explicit show() once the band is set up.
  FTitre->setParent(this);
  FTitre->SetBouton(TNvCustomPanelTitre::TBouton::Aide, false);
  FTitre->SetBouton(TNvCustomPanelTitre::TBouton::Fermer, true);
  FTitre->SetBouton(TNvCustomPanelTitre::TBouton::Configuration, false);
  FTitre->SetBasculeCours(false);
  FTitre->SetDegrade(false);
  FTitre->SetVertAutoSize(true);
  FTitre->SetVerticalAlignment(TAlignementVertical::taVerticalCenter);
  FTitre->Arrondi().SetParentRayonCourbure(true);
  FTitre->Arrondi().SetParentCoinsArrondis(true);
  FTitre->OnFermerClick = TNotifyEvent(this, &TNvCustomBoiteDeDialogue::ClicFermerTitre);
  FTitre->OnAideClick = TNotifyEvent(this, &TNvCustomBoiteDeDialogue::ClicAideTitre);
  FTitre->OnConfigurationClick = TNotifyEvent(this, &TNvCustomBoiteDeDialogue::ClicConfigurationTitre);
  FTitre->SurHauteurChange = TChangementHauteurTitreEvent(this, &TNvCustomBoiteDeDialogue::HauteurTitreChange);
  FTitre->show();

  // The content panel: square corners, the box's colour.
  FContenu = new TNvCustomPanelArrondi(this);
  FContenu->Arrondi().SetParentRayonCourbure(false);
  FContenu->Arrondi().SetParentCoinsArrondis(false);
  // With no rounded corner BordureContenu() answers 0, so the content panel's border does not
  // count in the box's size by default.
  FContenu->Arrondi().SetCoinsArrondis(0);
  FContenu->SetParentColor(true);
  FContenu->show();

  SetColor(violette.CouleurClaire);
  SetCaption(ACaption);
  // Filled before SetBoutons, which copies both arrays into the buttons it creates. The captions
  // are looked up once here, so a box keeps the language it was built in.
  for (int k = 0; k < NombreBoutonsBD; ++k) {
    FBoutonActif[k] = k != 0;
    FCaptionBouton[k] = CaptionBoutonBD(static_cast<TNvBDBouton>(k));
  }

  // The button panel: plain, flat, the box's colour.
  FPanelBoutons = new TPanneauBase(this);
  FPanelBoutons->SetParentColor(true);
  FPanelBoutons->show();

  Redimensionner();
  // The skin goes in while no handler is attached, so the panel is adjusted by hand. It also has
  // to precede SetBoutons, which passes the current skin to each new button.
  if (ASkinData) {
    NvSkinInformations().SetNvSkinData(ASkinData);
    AjusterPanelBoutons();
  }
  NvSkinInformations().SetOnInitialiseSkinData(
      TEventInitSkinData(this, &TNvCustomBoiteDeDialogue::InitialiserSkinData));
  // From here on a height change of the band starts a resize pass; HauteurTitreChange ignores
  // earlier ones.
  FConstruite = true;

  if (ABoutons != 0)
    SetBoutons(ABoutons);
  else
    AjusterPanelBoutons();
  // SetClassOfCadre sizes the box itself once the frame exists. A class it refuses makes
  // EInvalidCast leave the constructor.
  if (AClasseCadre)
    SetClassOfCadre(AClasseCadre);
  else
    AjusterTailleAuCadre();

  // The grip: a vertical scroll bar's width by a horizontal one's height.
  FLargeurVScroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  FHauteurHScroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The earlier passes ran with both scroll bar sizes at 0, which gave an empty FGrip; this one
  // gives it its real extent.
  Redimensionner();
}

// The skin argument is not needed: AjusterPanelBoutons asks AvecSkin() and changes the gaps
// between the buttons. It also brings the box back to its content's size.
void TNvCustomBoiteDeDialogue::InitialiserSkinData(TNvbsSkinData*) { AjusterPanelBoutons(); }

bool TNvCustomBoiteDeDialogue::AvecSkin() { return NvSkinInformations().GetNvSkinData() != nullptr; }

// The colour is kept twice: paintEvent fills with FCouleur, while the palette's Window role is
// what child widgets inherit through Qt. Changing one without the other would let them differ.
void TNvCustomBoiteDeDialogue::SetColor(TColor couleur) {
  FCouleur = couleur;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, VersQColor(couleur));
  setPalette(palette);
  Arrondi().InvalidateNC();
  update();
}

// ---------------------------------------------------------------- caption and band

std::string TNvCustomBoiteDeDialogue::Caption() const { return FTitre->Caption(); }

// The band holds the caption and Caption() reads it back from there. The window title is set as
// well for the window system, since a frameless window shows no title bar of its own.
void TNvCustomBoiteDeDialogue::SetCaption(const std::string& ACaption) {
  FTitre->SetCaption(ACaption);
  setWindowTitle(QString::fromStdString(ACaption));
}

// The band is the sole holder of these button states; the box keeps no copy, so a change made
// directly through PanelTitre() is seen here too.
bool TNvCustomBoiteDeDialogue::Aide() const { return FTitre->Bouton(TNvCustomPanelTitre::TBouton::Aide); }
void TNvCustomBoiteDeDialogue::SetAide(bool present) { FTitre->SetBouton(TNvCustomPanelTitre::TBouton::Aide, present); }
bool TNvCustomBoiteDeDialogue::Configuration() const {
  return FTitre->Bouton(TNvCustomPanelTitre::TBouton::Configuration);
}
void TNvCustomBoiteDeDialogue::SetConfiguration(bool present) {
  FTitre->SetBouton(TNvCustomPanelTitre::TBouton::Configuration, present);
}
bool TNvCustomBoiteDeDialogue::BoutonFermerTitre() const {
  return FTitre->Bouton(TNvCustomPanelTitre::TBouton::Fermer);
}
void TNvCustomBoiteDeDialogue::SetBoutonFermerTitre(bool present) {
  FTitre->SetBouton(TNvCustomPanelTitre::TBouton::Fermer, present);
}

QWidget* TNvCustomBoiteDeDialogue::AjouterBoutonTitre(int AIndex, const std::string& ANom) {
  return FTitre->AjouterBouton(AIndex, ANom);
}

void TNvCustomBoiteDeDialogue::SupprimerBoutonTitre(const std::string& ANom) { FTitre->SupprimerBouton(ANom); }

void TNvCustomBoiteDeDialogue::HauteurTitreChange(QObject*, int, int) {
  if (FConstruite) Redimensionner();
}

// ---------------------------------------------------------------- the button row

void TNvCustomBoiteDeDialogue::SetBoutons(TNvBDBoutons ABoutons) {
  // The old buttons are deleted at once, so a pointer obtained from Bouton() before this call must
  // not be used after it. The set is emptied first and filled again once the slots are null.
  FBoutons = 0;
  for (int k = 0; k < NombreBoutonsBD; ++k) {
    FLargeurBouton[k] = 0;
    delete FBoutonControle[k];
    FBoutonControle[k] = nullptr;
  }
  // Clears bit 0, the bit of NvBAucun. For example NvBAucun with NvBYes is 3 and becomes 2, which
  // leaves NvBYes alone.
  FBoutons = ABoutons & ~TNvBDBoutons(1);
  if (FPanelBoutons == nullptr) return AjusterPanelBoutons();
  // isVisibleTo tells whether the panel would show if the box did, so the right state is restored
  // even when the box is not on screen yet. Plain isVisible() would answer false then.
  const bool visible = FPanelBoutons->isVisibleTo(this);
  FPanelBoutons->hide();
  TNvbsSkinData* skin = NvSkinInformations().GetNvSkinData();
  // Created in the kinds' order: the tab order follows the kinds.
  for (int k = 1; k < NombreBoutonsBD; ++k) {
    if (!Contient(FBoutons, static_cast<TNvBDBouton>(k))) continue;
    auto* bouton = new TNvbsSkinButton(FPanelBoutons);
    bouton->SetCharteGraphique(false);
    bouton->SetCaption(FCaptionBouton[k]);
    bouton->setEnabled(FBoutonActif[k]);
    if (skin) bouton->SetNvSkinData(skin);
    // The width is asked after the caption is set, since it depends on it. The result is also
    // stored in FLargeurBouton, from which AjusterPanelBoutons adds up the row.
    bouton->resize(bouton->LargeurCharteGraphique(), bouton->height());
    FLargeurBouton[k] = bouton->width();
    // All the kinds share one handler, which finds the kind again by comparing the sender with
    // FBoutonControle.
    bouton->OnClick = TNotifyEvent(this, &TNvCustomBoiteDeDialogue::ClicBouton);
    bouton->show();
    FBoutonControle[k] = bouton;
  }
  AjusterPanelBoutons();
  FPanelBoutons->setVisible(visible);
}

// Computes the row's width, makes it the box's minimum, then sizes the box to its content. Buttons
// of 80 and 90 pixels give 1 + 82 + 92 = 175 without a skin, hence a minimum of 191; with a skin
// they give 171 and 187.
void TNvCustomBoiteDeDialogue::AjusterPanelBoutons() {
  if (FPanelBoutons == nullptr) {
    setMinimumWidth(0);
    return AjusterTailleAuCadre();
  }
  int largeur = 0;
  if (FBoutons != 0) {
    largeur = 1;
    const bool skin = AvecSkin();
    for (int k = 1; k < NombreBoutonsBD; ++k)
      if (Contient(FBoutons, static_cast<TNvBDBouton>(k))) largeur += FLargeurBouton[k] + (skin ? 0 : 2);
  }
  FLargeurRangee = largeur;
  // The height must be set before the box is sized, because HauteurRangee() reads it from the
  // panel. The width is provisional when there are buttons: Redimensionner stretches the panel
  // across the client area.
  FPanelBoutons->resize(largeur, FBoutons != 0 ? boite_de_dialogue::HauteurRangeeBoutons : 0);
  // Set before AjusterTailleAuCadre because Qt's resize() respects the minimum. With a 175-pixel
  // row, a frame 100 wide asks for 116 and the box still gets 191.
  setMinimumWidth(largeur + 2 * LargeurBord);
  AjusterTailleAuCadre();
  PlacerBoutons();
}

// Goes from the highest kind down, moving leftwards from the right edge, so the kinds read in
// ascending order. In a 300-pixel panel without a skin, NvBNo 90 wide lands at 210, the cursor
// moves to 208, and NvBYes 80 wide lands at 128.
void TNvCustomBoiteDeDialogue::PlacerBoutons() {
  int curseur = FPanelBoutons ? FPanelBoutons->width() : ClientWidth();
  const bool skin = AvecSkin();
  for (int k = NombreBoutonsBD - 1; k >= 1; --k) {
    TNvbsSkinButton* bouton = FBoutonControle[k];
    if (bouton == nullptr) continue;
    bouton->move(curseur - bouton->width(), 0);
    curseur = bouton->x() - (skin ? 0 : 2);
  }
}

// The handler is stored by kind, not on the button, and SetBoutons leaves it alone. It can
// therefore be set before the kind is in the row and survives a rebuild of the row.
void TNvCustomBoiteDeDialogue::SetOnBoutonClick(TNvBDBouton ATypeBouton, const TNotifyEvent& AOnBoutonClick) {
  if (ATypeBouton == TNvBDBouton::NvBAucun) return;
  FOnBoutonClick[static_cast<int>(ATypeBouton)] = AOnBoutonClick;
}

// Slot 0 is never filled, so NvBAucun gives null like an absent kind.
TNvbsSkinButton* TNvCustomBoiteDeDialogue::Bouton(TNvBDBouton ATypeBouton) const {
  return FBoutonControle[static_cast<int>(ATypeBouton)];
}

void TNvCustomBoiteDeDialogue::DonnerFocusBouton(TNvBDBouton ATypeBouton) {
  if (TNvbsSkinButton* bouton = Bouton(ATypeBouton))
    bouton->setFocus();
  else if (FPanelBoutons)
    FPanelBoutons->setFocus();
}

// ---------------------------------------------------------------- sizes

// The band stands at the top of the client area.
int TNvCustomBoiteDeDialogue::HauteurTitre() const { return FTitre->height() + 4; }

int TNvCustomBoiteDeDialogue::HauteurRangee() const {
  return FBoutons != 0 && FPanelBoutons ? FPanelBoutons->height() + 4 : 0;
}

// Counted twice because the border stands on both sides, left and right or top and bottom.
int TNvCustomBoiteDeDialogue::BordureContenu() const {
  return FContenu->Arrondi().GetCoinsArrondis() != 0 ? 2 * FLargeurBordureContenu : 0;
}

int TNvCustomBoiteDeDialogue::ClientWidth() const { return width() - 2 * LargeurBord - BordureContenu(); }

// The inverse of ClientWidth(): 300 without a border asks for a box 316 wide. The flag silences
// the pass that resizeEvent would start; the explicit one afterwards is needed anyway, as Qt
// postpones the resize event of a hidden widget.
void TNvCustomBoiteDeDialogue::SetClientWidth(int valeur) {
  FCalculLargeur = true;
  resize(valeur + BordureContenu() + 2 * LargeurBord, height());
  FCalculLargeur = false;
  Redimensionner();
}

int TNvCustomBoiteDeDialogue::ClientHeight() const {
  return height() - 2 * LargeurBord - HauteurTitre() - HauteurRangee() - BordureContenu();
}

// Works like SetClientWidth, with the band and the button row added to the height. Redimensionner
// also calls it when the band's height has changed, so one pass can run inside another.
void TNvCustomBoiteDeDialogue::SetClientHeight(int valeur) {
  FCalculHauteur = true;
  resize(width(), valeur + HauteurTitre() + HauteurRangee() + BordureContenu() + 2 * LargeurBord);
  FCalculHauteur = false;
  Redimensionner();
}

void TNvCustomBoiteDeDialogue::SetLargeurBordureContenu(int largeur) {
  // A negative width counts as 0. The margins shrink the panel's contentsRect(), in which
  // Redimensionner lays the frame.
  FLargeurBordureContenu = std::max(0, largeur);
  FContenu->setContentsMargins(FLargeurBordureContenu, FLargeurBordureContenu, FLargeurBordureContenu,
                               FLargeurBordureContenu);
  Redimensionner();
}

void TNvCustomBoiteDeDialogue::AjusterTailleAuCadre() {
  if (FCadre) {
    // The frame keeps its own size (not aligned) while the box takes it.
    const QSize taille = FCadre->size();
    FCadreLibre = true;
    SetClientWidth(taille.width());
    SetClientHeight(taille.height());
    FCadreLibre = false;
  } else {
    SetClientWidth(300);
    SetClientHeight(100);
  }
  // FCadreLibre is now false, so this pass aligns the frame with the content area. If the row's
  // minimum width made the box wider than the frame, the frame is widened to fill it.
  Redimensionner();
}

// The old frame goes first, and FCadre is null before AjusterTailleAuCadre reads it, which brings
// the box to its frameless size. An empty class stops there.
void TNvCustomBoiteDeDialogue::SetClassOfCadre(TNvCustomFrameClass AClasse) {
  if (FCadre) {
    delete FCadre;
    FCadre = nullptr;
    FClasseCadre = {};
    AjusterTailleAuCadre();
  }
  if (!AClasse) return;
  TNvCustomFrame* cadre = AClasse.Creer(FContenu);
  // The check needs a live instance, so the frame is created first and deleted again if it does
  // not fit. A null from Creer also ends in the exception. A frame that passes is recorded only
  // then.
  if (dynamic_cast<TNvFrame*>(cadre) == nullptr) {
    delete cadre;
    throw EInvalidCast();
  }
  FCadre = cadre;
  FClasseCadre = AClasse;
  FCadre->show();
  AjusterTailleAuCadre();
}

void TNvCustomBoiteDeDialogue::Redimensionner() {
  // Nothing is placed while a setter is between its resize and its own pass, nor before the
  // content panel exists.
  if (FCalculHauteur || FCalculLargeur || FContenu == nullptr) return;
  const int largeurClient = width() - 2 * LargeurBord;
  const int hauteurClient = height() - 2 * LargeurBord;
  // The grip, from the client rectangle grown by the two borders.
  const int droite = largeurClient + LargeurBord, bas = hauteurClient + LargeurBord;
  // In client coordinates, which start 8 pixels inside the box. A box 316 wide has droite = 308; a
  // 16-pixel extent gives x from 292 to 307, that is 300 to 315 in the widget, flush with its
  // edge. QRect includes both corner points, hence the - 1.
  FGrip = QRect(QPoint(droite - FLargeurVScroll, bas - FHauteurHScroll), QPoint(droite - 1, bas - 1));
  Arrondi().SetMAJRegion(true);
  // The band across the top; its height change does not shrink the content.
  const int hauteurContenu = ClientHeight();
  const int hauteurAvant = FTitre->height();
  FTitre->setGeometry(LargeurBord, LargeurBord, std::max(0, largeurClient), FTitre->height());
  FTitre->Arranger();
  // hauteurContenu was measured with the band's old height. A band going from 24 to 40 pixels thus
  // makes the box 16 taller instead of taking 16 from the content. This runs a nested pass, so the
  // lines below read height() again.
  if (FTitre->height() != hauteurAvant) SetClientHeight(hauteurContenu);
  // The button row at the bottom, the content between.
  if (FPanelBoutons) {
    if (FBoutons != 0)
      FPanelBoutons->setGeometry(LargeurBord, height() - FPanelBoutons->height() - 12 + LargeurBord,
                                 std::max(0, width() - 2 * LargeurBord), FPanelBoutons->height());
    PlacerBoutons();
  }
  // With a 24-pixel band, a 30-pixel row and a box 178 high, haut is 32: the content runs from y =
  // 40 to 140 and the row from 144 to 174. The content is then 100 high, which agrees with
  // ClientHeight(). These offsets and the ones in HauteurTitre and HauteurRangee must change
  // together.
  const int haut = FTitre->height() + 4 + (FBoutons != 0 ? 4 : 0);
  const int hauteurRangee = FBoutons != 0 && FPanelBoutons ? FPanelBoutons->height() : 0;
  FContenu->setGeometry(LargeurBord, LargeurBord + haut, std::max(0, largeurClient),
                        std::max(0, height() - 2 * LargeurBord - haut - hauteurRangee));
  if (FCadre && !FCadreLibre) FCadre->setGeometry(FContenu->contentsRect());
  // The window's mask: the outline's rounded corners.
  const int r = Arrondi().GetRayonCourbure();
  const TCoinsArrondis coins = Arrondi().GetCoinsArrondis();
  QPainterPath chemin;
  // The corner squares added below overlap the rounded rectangle. Qt's default odd-even rule would
  // turn these overlaps into holes in the mask; the winding rule joins them.
  chemin.setFillRule(Qt::WindingFill);
  chemin.addRoundedRect(QRectF(rect()), r, r);
  const int w = width(), h = height();
  // Each corner missing from the set gets an r by r square that fills the rounding back in, so
  // that corner stays square.
  if (!(coins & (1u << akHautGauche))) chemin.addRect(0, 0, r, r);
  if (!(coins & (1u << akHautDroit))) chemin.addRect(w - r, 0, r, r);
  if (!(coins & (1u << akBasGauche))) chemin.addRect(0, h - r, r, r);
  if (!(coins & (1u << akBasDroit))) chemin.addRect(w - r, h - r, r, r);
  // (The offscreen platform of the tests has no window masks.)
  if (w > 0 && h > 0 && QGuiApplication::platformName() != QLatin1String("offscreen"))
    setMask(QRegion(chemin.simplified().toFillPolygon().toPolygon()));
  Arrondi().InvalidateNC();
}

// Returns without placing anything when the resize comes from SetClientWidth or SetClientHeight,
// which start their own pass afterwards.
void TNvCustomBoiteDeDialogue::resizeEvent(QResizeEvent* evenement) {
  QDialog::resizeEvent(evenement);
  Redimensionner();
}

void TNvCustomBoiteDeDialogue::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  TCanvas canevas(peintre);
  canevas.Brush.Color = FCouleur;
  // The background comes first because it covers the whole box, border included; the outline is
  // then drawn over it.
  canevas.FillRect(Rect(0, 0, width(), height()));
  Arrondi().AppliquerArrondis(true, canevas, FRegion, Rect(0, 0, width(), height()), true);
}

TZoneForme TNvCustomBoiteDeDialogue::ZoneRedimensionnement(QPoint APointClient) const {
  // Client everywhere means that mousePressEvent moves the box wherever it is pressed.
  if (!FResizeable) return TZoneForme::Client;
  const int x = APointClient.x(), y = APointClient.y();
  const int t = FTitre->isVisibleTo(this) ? 1 : 0;
  // The first match wins: the corner square is tested before the edges, so a press in it sizes
  // both directions.
  if (FGrip.contains(APointClient)) return TZoneForme::BasDroite;
  if (std::abs(y + t * (FTitre->height() + 4) - height()) < 8) return TZoneForme::Bas;
  if (std::abs(x - width()) < 8) return TZoneForme::Droite;
  if (std::abs(y + t * (FTitre->height() + 8)) < 8) return TZoneForme::Haut;
  if (std::abs(x) < 8) return TZoneForme::Gauche;
  return TZoneForme::Client;
}

// The search starts at the parent, so a box passed in finds the box around it, not itself.
// dynamic_cast is used because the class has no Q_OBJECT, which qobject_cast requires.
TNvCustomBoiteDeDialogue* TNvCustomBoiteDeDialogue::BoiteDeDialogueParente(QWidget* AControle) {
  for (QWidget* w = AControle ? AControle->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* boite = dynamic_cast<TNvCustomBoiteDeDialogue*>(w)) return boite;
  return nullptr;
}

// ---------------------------------------------------------------- closing

TNvBDBouton TNvCustomBoiteDeDialogue::BoutonEchap() const {
  for (TNvBDBouton b : {TNvBDBouton::NvBCancel, TNvBDBouton::NvBNoToAll, TNvBDBouton::NvBNo})
    if (Contient(FBoutons, b)) return b;
  // The answer does not depend on a close button being in the row. With NvBYes and NvBNo Escape
  // counts as NvBNo and gives mrNo; with NvBOK alone it counts as NvBFermer and gives mrOk.
  return TNvBDBouton::NvBFermer;
}

void TNvCustomBoiteDeDialogue::ClicBouton(QObject* Sender) {
  for (int k = 1; k < NombreBoutonsBD; ++k) {
    if (FBoutonControle[k] != Sender) continue;
    // The kind is recorded before the handler runs, so the handler can already read it through
    // BoutonFermeture(). The box then closes whatever the handler did, as it returns no answer.
    FBoutonFermeture = static_cast<TNvBDBouton>(k);
    if (Contient(FBoutons, FBoutonFermeture)) FOnBoutonClick[k](Sender);
    close();
    return;
  }
}

// Shared by the event filter, keyPressEvent and the band's close button. The handler set for the
// kind through SetOnBoutonClick is not run on this path.
void TNvCustomBoiteDeDialogue::FermerParEchap() {
  FBoutonFermeture = BoutonEchap();
  close();
}

// The event runs before the closing kind is recorded, and receives the box as its sender, not the
// band.
void TNvCustomBoiteDeDialogue::ClicFermerTitre(QObject*) {
  OnBoutonFermerTitreClick(this);
  FermerParEchap();
}

void TNvCustomBoiteDeDialogue::ClicAideTitre(QObject*) { OnBoutonAideTitreClick(this); }

void TNvCustomBoiteDeDialogue::ClicConfigurationTitre(QObject*) { OnBoutonConfigutationTitreClick(this); }

int TNvCustomBoiteDeDialogue::ShowModal() {
  // The answer of exec() is dropped: closing a QDialog through close() rejects it whichever button
  // was used. The kind recorded beforehand carries the real result.
  exec();
  return BoutonVersModalResult(FBoutonFermeture);
}

int TNvCustomBoiteDeDialogue::Afficher() { return ShowModal(); }

bool TNvCustomBoiteDeDialogue::event(QEvent* evenement) {
  NvSkinInformations().TraiterEvenement(*evenement);
  return QDialog::event(evenement);
}

// window() limits the application-wide filter to this box's own controls, so Escape in a box
// opened on top closes that one alone. Returning true stops the delivery, and keyPressEvent does
// not handle the same press again.
bool TNvCustomBoiteDeDialogue::eventFilter(QObject* objet, QEvent* evenement) {
  // The box sees Escape before the focused control does.
  if (evenement->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Escape) {
    // Qt also sends key events to QWindow objects; for those the cast gives null and the event
    // goes on its way.
    auto* widget = qobject_cast<QWidget*>(objet);
    if (widget && widget->window() == this && isVisible()) {
      evenement->accept();
      FermerParEchap();
      return true;
    }
  }
  return QDialog::eventFilter(objet, evenement);
}

void TNvCustomBoiteDeDialogue::keyPressEvent(QKeyEvent* evenement) {
  // Caught before QDialog::keyPressEvent, whose own Escape handling rejects the dialog without
  // recording a kind.
  if (evenement->key() == Qt::Key_Escape) return FermerParEchap();
  if (TraiterToucheDialogue(this, evenement)) return;
  QDialog::keyPressEvent(evenement);
}

void TNvCustomBoiteDeDialogue::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton) return QDialog::mousePressEvent(evenement);
  // The native window is needed because moving and sizing are handed to the window system, which
  // has no frame of its own to offer here. Without a handle the press does nothing.
  QWindow* fenetre = windowHandle();
  if (fenetre == nullptr) return;
  // Subtracting the border turns widget coordinates into the client coordinates of
  // ZoneRedimensionnement: the point (8, 8) becomes (0, 0).
  const TZoneForme zone =
      ZoneRedimensionnement(evenement->position().toPoint() - QPoint(LargeurBord, LargeurBord));
  if (zone != TZoneForme::Client)
    fenetre->startSystemResize(BordsZoneForme(zone));
  else
    fenetre->startSystemMove();
}

// ---------------------------------------------------------------- skinned box

TNvCustomSkinBoiteDeDialogue::TNvCustomSkinBoiteDeDialogue(QWidget* AOwner, TNvBDBoutons ABoutons,
                                                           const std::string& ACaption, TNvbsSkinData* ASkinData,
                                                           TNvCustomFrameClass AClasseCadre)
    : TNvBoiteDeDialogueGenerale(AOwner, ABoutons, ACaption, ASkinData, AClasseCadre, new TNvSkinPanelTitreDlg()) {
  // The base constructor took the skin before this class's handler was attached, so the colours
  // are applied by hand just below. Later skins arrive through the handler.
  NvSkinInformations().SetOnInitialiseSkinData(
      TEventInitSkinData(this, &TNvCustomSkinBoiteDeDialogue::InitialiserSkinData));
  if (ASkinData) AppliquerCouleursSkin(ASkinData);
}

// The static_cast holds because both constructors lead to the one that passes a
// TNvSkinPanelTitreDlg as the band, and the band is not replaced afterwards.
TNvSkinPanelTitreDlg* TNvCustomSkinBoiteDeDialogue::Titre() const {
  return static_cast<TNvSkinPanelTitreDlg*>(PanelTitre());
}

// ASkinData is dereferenced and must not be null; the constructor tests it before calling.
void TNvCustomSkinBoiteDeDialogue::AppliquerCouleursSkin(TNvbsSkinData* ASkinData) {
  SetColor(ASkinData->SkinJeuxCouleurs().CouleurLight);
  Arrondi().GetCouleurBordure()->SetCouleurActive(ASkinData->SkinJeuxCouleurs().CouleurFoncee);
  Arrondi().InvalidateNC();
}

// Replaces the base handler without calling it: the buttons are placed again in the panel as it
// stands, and the box is not resized to its content.
void TNvCustomSkinBoiteDeDialogue::InitialiserSkinData(TNvbsSkinData* ASkinData) {
  AppliquerCouleursSkin(ASkinData);
  PlacerBoutons();
}

bool TNvCustomSkinBoiteDeDialogue::event(QEvent* evenement) {
  // The base class goes first, so the skin and QDialog have handled the activation before the band
  // follows it. Its answer is returned unchanged.
  const bool traite = TNvBoiteDeDialogueGenerale::event(evenement);
  if (evenement->type() == QEvent::WindowActivate || evenement->type() == QEvent::WindowDeactivate) {
    const bool actif = evenement->type() == QEvent::WindowActivate;
    // Compared first so that the band is not set again to the state it already has.
    if (Titre()->Active() != actif) Titre()->SetActive(actif);
    update();
  }
  return traite;
}

}  // namespace kc::ui
